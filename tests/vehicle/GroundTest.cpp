// Ground following, jumps and the after-collision step on the fixture's straight roads, against values worked
// out by hand: heights under the wheels, the ground pitch, the place along a section, a jump's arc and landing,
// the velocity and push decay, impacts, the border-contact crash timer, the gear cursor and the road queries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RoadFixture.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

using namespace road_fixture;

namespace {

class Ground : public ::testing::Test {
protected:
    void SetUp() override { g_carRace = RaceContext(); }
    void TearDown() override { g_carRace = RaceContext(); }

    // Loads a road; false when it does not load.
    bool Load(const std::vector<uint8_t>& lib) { return map.LoadFromLibrary(lib.data(), lib.size(), 0) == ROADMAP_OK; }
    const RoadStruct* road() const { return map.GetRoad(); }

    // A 400 × 160 car at (x, y, z) facing +z (along the road), in the section whose boundary lies ahead of it.
    std::unique_ptr<CCar> CarAt(int x, int y, int z) {
        auto car = std::make_unique<CCar>(0);
        car->m_mesh = std::make_unique<CMesh>();
        car->m_mesh->m_lengthFront = 200;
        car->m_mesh->m_lengthRear = 200;
        car->m_mesh->m_halfWidth = 80;
        car->m_mesh->m_height = 100;
        car->m_road = road();
        for (int yaw = 0; yaw < 2048; yaw += 512) {  // the quarter turn whose forward is +z
            car->m_rotation = Vector4s(0, yaw, 0);
            car->UpdateDirectionVector();
            if (car->m_forward.z > 4000) break;
        }
        car->m_position = car->m_prevPosition = car->m_lastGroundPosition = Vector4s(x, y, z);
        car->m_section = z / 512 + 1;
        car->m_prevSection = car->m_section - 1;
        car->m_nextSection = car->m_section + 1;
        return car;
    }

    CMap map;
};

// A straight road climbing 64 units a section: section i at height 64 + 64 i.
std::vector<Section> Climbing(int n) {
    std::vector<Section> r;
    for (int i = 0; i < n; ++i) r.push_back(Across(0, 64 + 64 * i, 512 * i));
    return r;
}

}  // namespace

TEST_F(Ground, WheelsFollowTheStripPlanes) {
    ASSERT_TRUE(Load(Version7(Climbing(12))));
    std::unique_ptr<CCar> car = CarAt(0, 0, 2000);
    ASSERT_GT(car->m_forward.z, 4000);
    car->UpdateGroundY(road());
    // Front wheels at z = 2200 lie on the strip from section 4 (z 2048, y 320) to section 5 (z 2560, y 384):
    // 320 + 152 / 8 = 339; the rear wheels at z = 1800: 256 + 264 / 8 = 289. No top speed: no lift.
    EXPECT_EQ(car->m_wheels.sections[0], 5);
    EXPECT_EQ(car->m_wheels.sections[2], 4);
    EXPECT_NEAR(car->m_wheels.positions[0].y, 339, 1);
    EXPECT_NEAR(car->m_wheels.positions[1].y, 339, 1);
    EXPECT_NEAR(car->m_wheels.positions[2].y, 289, 1);
    EXPECT_NEAR(car->m_groundY, (339 + 289) / 2, 1);
    EXPECT_EQ(car->m_position.y, car->m_groundY);
    // The first wheel position seen is taken over as the previous one, before the ground sets its height.
    EXPECT_EQ(car->m_wheels.previous[0], Vector4s(car->m_wheels.positions[0].x, 0, car->m_wheels.positions[0].z));

    // The ground pitch over the left wheels: a rise of 50 over 400, 7.1° = 40 angle units, nose up.
    int pitch = 0;
    int roll = 0;
    int third = 0;
    car->ComputeGroundRotMtx(pitch, roll, third);
    EXPECT_NEAR(pitch, -40, 2);
    EXPECT_EQ(roll, 0);

    // At half its top speed another car rides 25 × 0.5 = 12 units above the ground.
    car->m_topSpeed = 100;
    car->m_speedMagnitude = 50;
    car->UpdateGroundY(road());
    EXPECT_NEAR(car->m_position.y, (339 + 289) / 2 + 12, 1);
}

TEST_F(Ground, RoadFactorPlacesTheCarAlongAndAcross) {
    ASSERT_TRUE(Load(Version7(Straight(12))));
    std::unique_ptr<CCar> car = CarAt(100, 64, 2000);
    // From section 3 (z 1536) the car is 464 of 512 along: 464 × 4096 / 512 = 3712; nearer point 7 than 1.
    car->ComputeRoadFactor();
    EXPECT_EQ(car->m_placement.inSectionPos, 3712);
    EXPECT_EQ(car->m_placement.edgeSide, -1);
    EXPECT_EQ(car->m_placement.roadSide, -1);
    // Two sections whose measuring points coincide give no length to divide by: the start of the section.
    map.m_road.GetSectionRef(4).points[5] = map.m_road.GetSectionRef(3).points[5];
    car->ComputeRoadFactor();
    EXPECT_EQ(car->m_placement.inSectionPos, 0);
}

TEST_F(Ground, JumpFliesItsArcAndLands) {
    ScopedGame game;
    ASSERT_TRUE(Load(Version7(Straight(30))));
    std::unique_ptr<CCar> car = CarAt(0, 64, 2000);
    car->UpdateGroundY(road());
    car->m_lastGroundPosition = car->m_position;
    car->m_speedMagnitude = 64;  // 64 × 25 × 9 / 160 = 90 km/h: 24.993 m/s
    game->m_clock.logicStepCounter = 0;
    car->InitJump(road(), -100.0f);  // 100 angle units nose up: 0.3068 rad
    EXPECT_NE(car->m_stateFlags & CAR_STATE_AIRBORNE, 0u);
    EXPECT_NEAR(car->m_jump.launchAngle, 0.30680f, 1e-4f);
    EXPECT_NEAR(car->m_jump.launchSpeed, 24.993f, 1e-3f);
    EXPECT_EQ(car->m_jump.jumpHeight, -999);
    EXPECT_EQ(car->m_jump.takeOffPosition.y, 64);

    // h = 64 + 30 (−4.905 t² + 24.993 sin(0.3068) t), t = 0.12 s a step: 89 after one step, 146 after five;
    // below the road again after 13 steps (t = 1.56: 59).
    const struct {
        int frame;
        int height;
    } arc[] = {{1, 89}, {5, 146}, {12, 84}};
    int frame = 0;
    for (const auto& a : arc) {
        for (; frame < a.frame; ++frame) {
            game->m_clock.logicStepCounter = frame + 1;
            car->UpdateJumpY(road());
        }
        EXPECT_EQ(car->m_position.y, a.height) << a.frame;
        EXPECT_NE(car->m_stateFlags & CAR_STATE_AIRBORNE, 0u) << a.frame;
    }
    game->m_clock.logicStepCounter = 13;
    car->UpdateJumpY(road());
    EXPECT_EQ(car->m_stateFlags & CAR_STATE_AIRBORNE, 0u);
    EXPECT_NE(car->m_stateFlags & CAR_STATE_LANDED, 0u);
    EXPECT_EQ(car->m_position.y, 64);
    EXPECT_EQ(car->m_launch.airborneFrames, 12);
    EXPECT_EQ(car->m_jump.lastJumpCheckSection, -1.0f);
    EXPECT_EQ(car->m_anim.states[k_AnimLanding], 0);
}

TEST_F(Ground, VelocityFollowsThePositionAndPushesDecay) {
    ASSERT_TRUE(Load(Version7(Straight(12))));
    std::unique_ptr<CCar> car = CarAt(0, 64, 2000);
    car->m_prevPosition = Vector4s(0, 0, 0);
    car->m_position = Vector4s(10, 0, 20);
    car->m_push.prevStepVelocity = Vector4s(4, 0, 8);
    car->m_push.pushVelocity = Vector4s(100, 0, -50);
    car->m_smoothAcceleration = Vector4s(80, 0, 0);
    car->UpdateVelocity();
    EXPECT_EQ(car->m_rawAcceleration, Vector4s(150, 0, 300));   // 25 × ((10, 0, 20) − (4, 0, 8))
    EXPECT_EQ(car->m_smoothAcceleration, Vector4s(88, 0, 37));  // (7 × 80 + 150) / 8, 300 / 8
    EXPECT_EQ(car->m_velocity, Vector4s(110, 0, -30));          // the displacement plus the push
    EXPECT_NEAR(car->m_speedMagnitude, 114, 1);                 // √13000
    EXPECT_EQ(car->m_prevPosition, car->m_position);
    EXPECT_EQ(car->m_push.pushVelocity, Vector4s(80, 0, -40));  // a driven car keeps 80 %
    EXPECT_EQ(car->m_push.prevStepVelocity, Vector4s(110, 0, -30));

    // A teleport keeps the last good speed and previous position.
    car->m_position = Vector4s(50000, 0, 20);
    car->UpdateVelocity();
    EXPECT_NEAR(car->m_speedMagnitude, 114, 1);
    EXPECT_EQ(car->m_prevPosition, Vector4s(10, 0, 20));
}

TEST_F(Ground, ImpactsSumAndSaturate) {
    ASSERT_TRUE(Load(Version7(Straight(12))));
    std::unique_ptr<CCar> car = CarAt(0, 64, 2000);
    car->NoteWallImpact(Vector4s(10000, 0, 0), Vector4s(4096, 0, 0));  // above 9999: ignored
    EXPECT_EQ(car->m_contact.wallImpact, Vector4s());
    car->NoteWallImpact(Vector4s(300, 0, -2000), Vector4s(0, 0, 4096));
    EXPECT_EQ(car->m_contact.wallImpact, Vector4s(0, 0, -2000));
    car->NoteWallImpact(Vector4s(0, 0, -500), Vector4s(0, 0, 4096));  // saturated at 1000: ignored
    EXPECT_EQ(car->m_contact.wallImpact, Vector4s(0, 0, -2000));
    car->NoteCarImpact(Vector4s(10000, 0, 0), Vector4s(4096, 0, 0));  // no impulse limit for cars
    EXPECT_EQ(car->m_contact.carImpact, Vector4s(10000, 0, 0));

    CCar other(1);
    car->m_contact.collidingCar = &other;
    car->m_contact.framesSinceCarContact = 7;
    car->m_collisionFlags = COLLISION_WALL;
    car->m_stateFlags = CAR_STATE_CONTACT_SIDE_A | CAR_STATE_AIRBORNE;
    car->ClearCollision();
    EXPECT_EQ(car->m_contact.lastCollidingCar, &other);
    EXPECT_EQ(car->m_contact.collidingCar, nullptr);
    EXPECT_EQ(car->m_contact.framesSinceCarContact, 0);
    EXPECT_EQ(car->m_collisionFlags, 0);
    EXPECT_EQ(car->m_contact.wallImpact, Vector4s());
    EXPECT_EQ(car->m_stateFlags, static_cast<uint32_t>(CAR_STATE_AIRBORNE));
    car->ClearCollision();
    EXPECT_EQ(car->m_contact.framesSinceCarContact, 1);
}

TEST_F(Ground, BorderContactWrecksAfterItsTimer) {
    ASSERT_TRUE(Load(Version7(Straight(40))));
    const struct {
        bool local;
        int steps;
    } cases[] = {{true, 26}, {false, 13}};  // fps + 1 and fps / 2 + 1 at 25 steps a second
    for (const auto& c : cases) {
        std::unique_ptr<CCar> car = CarAt(0, 64, 8000);
        if (c.local) car->m_stateFlags |= CAR_STATE_LOCAL;
        int steps = 0;
        while ((car->m_stateFlags & CAR_STATE_CRASHED) == 0 && steps < 100) {
            car->m_collisionFlags = COLLISION_BORDER;
            car->UpdateCrashDecisions(road());
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << (c.local ? "local" : "other");
        EXPECT_EQ(car->m_contact.borderContactFrames, 0);  // a border crash starts the timer again
    }
}

// A wall contact steers the car off the wall: going along +z, a push toward +x means the wall at -x, and the
// steering goes up by 409 + 1024 (a larger yaw turns the nose toward +x, away); against the road the turn flips.
TEST_F(Ground, AWallContactSteersTheCarOffTheWall) {
    ASSERT_TRUE(Load(Version7(Straight(40))));
    const struct {
        int32_t pushX;
        bool againstRoad;
        int32_t steering;
    } cases[] = {{4096, false, 1433}, {-4096, false, -1433}, {4096, true, -615}, {-4096, true, 615}};
    for (const auto& c : cases) {
        std::unique_ptr<CCar> car = CarAt(0, 64, 8000);
        car->m_fSpeed = 10.0f;
        car->m_contact.staticContact = {c.pushX, 0};
        if (c.againstRoad) car->m_stateFlags |= CAR_STATE_AGAINST_ROAD;
        car->SteerOffTheWall(road());
        EXPECT_EQ(car->m_steering, c.steering) << c.pushX << c.againstRoad;
    }
}

TEST_F(Ground, GearCursorShiftsAtItsEnds) {
    ASSERT_TRUE(Load(Version7(Straight(12))));
    const struct {
        int gear, cursor, gearAfter, cursorAfter;
        bool stopped;
    } cases[] = {
        {1, 101, 2, 0, false},    // past first gear's end: second gear from its start
        {2, 201, 3, 300, false},  // into the top gear: held at its end
        {1, -1, 1, 0, true},      // below first gear: standing in first
        {3, -5, 2, 200, false},   // below third: second gear from its end
        {2, 150, 2, 150, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CCar> car = CarAt(0, 64, 2000);
        car->m_gears[1].length = 100;
        car->m_gears[2].length = 200;
        car->m_gears[3].length = 300;
        car->m_topGear = 3;
        car->m_gear = c.gear;
        car->m_gearCursor = c.cursor;
        car->m_fSpeed = 30.0f;
        car->ShiftGearCursor();
        EXPECT_EQ(car->m_gear, c.gearAfter) << c.gear << "/" << c.cursor;
        EXPECT_EQ(car->m_gearCursor, c.cursorAfter) << c.gear << "/" << c.cursor;
        EXPECT_EQ(car->m_fSpeed == 0.0f, c.stopped) << c.gear << "/" << c.cursor;
    }
}

TEST_F(Ground, RoadQueries) {
    ASSERT_TRUE(Load(RoadWithShortcut(40)));  // junctions at main 3 and 10, shortcut 40-43
    std::unique_ptr<CCar> car = CarAt(0, 64, 2000);
    const struct {
        int x, segment;
    } lines[] = {{-2000, 0}, {-100, 4}, {0, 5}, {2000, 9}};  // the nine lines run at x = −1024 + 256 k
    for (const auto& l : lines) {
        car->m_position.x = l.x;
        EXPECT_EQ(car->GetSegmentIdx(road()), l.segment) << l.x;
    }
    EXPECT_EQ(car->GetSegmentIdx(nullptr), -1);

    const struct {
        int section;
        bool edge;
    } edges[] = {{17, true}, {18, false}, {25, false}, {0, true}, {43, true}};
    for (const auto& e : edges) {
        car->m_section = e.section;
        EXPECT_EQ(car->IsShortcutEdgeAround(), e.edge) << e.section;
    }

    car->m_section = 9;
    car->m_prevSection = 8;
    car->m_nextSection = 10;
    EXPECT_TRUE(car->IgnoreCrossing());
    EXPECT_EQ(car->GetRoadVectorUnderCar(), Vector4s(0, 0, 512));
    car->m_section = 6;
    car->m_prevSection = 5;
    car->m_nextSection = 7;
    EXPECT_FALSE(car->IgnoreCrossing());

    // A pitch strictly between 284 and 1764 is too steep to drive.
    const struct {
        int16_t pitch;
        bool steep;
    } pitches[] = {{284, false}, {285, true}, {1763, true}, {1764, false}, {0, false}};
    for (const auto& p : pitches) {
        map.m_road.GetSectionRef(5).pitch = p.pitch;
        EXPECT_EQ(CCarBase::IsSectionImpassable(*road(), 5), p.steep) << p.pitch;
    }
}

namespace {
bool s_cameraHeadsForStep = false;  // what the stand-in camera answers
}  // namespace

TEST_F(Ground, TheCameraSphereStopsAtASteepStepTheCameraHeadsFor) {
    ASSERT_TRUE(Load(Version7(Straight(16))));
    map.m_road.GetSectionRef(5).pitch = 500;            // too steep to drive
    std::unique_ptr<CCar> player = CarAt(0, 64, 1000);  // in section 2
    player->m_stateFlags |= CAR_STATE_LOCAL;
    g_carRace.playerCar = player.get();
    g_carRace.camera.trackedPosition = Vector4s(0, 200, 1100);  // section 3
    g_carRace.camera.movingTowardsSection = [](int s) { return s_cameraHeadsForStep && s == 5; };
    // The sphere at z = 3000 lies in section 6, the camera in 3: section 5 between them is steep. Heading for it,
    // the sphere is held behind its previous section's boundary (z = 2048): pen = 952 + 20 along (0, −1).
    const struct {
        bool heading;
        int result;
        int z;
    } cases[] = {{true, 1, 2028}, {false, 0, 3000}};
    for (const auto& c : cases) {
        s_cameraHeadsForStep = c.heading;
        Vector4s centre(0, 200, 3000);
        Vector2s normal(7, 7);
        EXPECT_EQ(CCollideCar::CollideSphereWithImpassableRoad(centre, 20, 6, normal), c.result) << c.heading;
        EXPECT_EQ(centre.z, c.z) << c.heading;
        if (c.heading) {
            EXPECT_EQ(normal, Vector2s(0, -4096));
        }
    }
}

TEST_F(Ground, SlowCarsWaitAtACrestForTheSectionsEnd) {
    // Flat at 64 up to section 5, then 364 lower: the ground 116 ahead of z = 2700 lies 82 above the ground
    // 232 ahead, so the road drops away in front of the car.
    std::vector<Section> sections = Straight(12);
    for (int i = 6; i < 12; ++i) sections[static_cast<size_t>(i)] = Across(0, -300, 512 * i);
    ASSERT_TRUE(Load(Version7(sections)));
    const auto crestStep = [this](CCar& car, int inSection) {
        car.m_placement.inSectionPos = inSection;
        car.ComputeWheelPositionAndLanes(road());
        car.DetectJumpStart(road(), 0, 500, 500, 0);  // the centre fell 500 after a flat section: a crest
    };
    const auto airborne = [](const CCar& car) { return (car.m_stateFlags & CAR_STATE_AIRBORNE) != 0; };

    std::unique_ptr<CCar> slow = CarAt(0, 64, 2700);
    slow->m_maxSpeed = 100;
    slow->m_speedMagnitude = 40;  // below 3/5 of the top speed
    crestStep(*slow, 3000);
    EXPECT_FALSE(airborne(*slow));
    EXPECT_EQ(slow->m_jump.jumpPending, 1);
    crestStep(*slow, 4050);  // past 4049 with the nose down (launch angle −1.0): the take-off
    EXPECT_TRUE(airborne(*slow));
    EXPECT_EQ(slow->m_jump.jumpPending, 0);
    EXPECT_EQ(slow->m_jump.lastJumpCheckSection, static_cast<float>(slow->m_section));
    slow->m_stateFlags = 0;
    crestStep(*slow, 4050);  // the same section never launches twice while slow
    EXPECT_FALSE(airborne(*slow));
    EXPECT_EQ(slow->m_jump.jumpPending, 0);

    std::unique_ptr<CCar> fast = CarAt(0, 64, 2700);
    fast->m_maxSpeed = 100;
    fast->m_speedMagnitude = 80;
    crestStep(*fast, 3000);  // a fast car leaves at once
    EXPECT_TRUE(airborne(*fast));
    EXPECT_EQ(fast->m_jump.jumpScale, 30);

    std::unique_ptr<CCar> waiting = CarAt(0, 64, 2700);
    waiting->m_maxSpeed = 100;
    waiting->m_speedMagnitude = 80;
    g_carRace.startCountdown = 2;  // nothing jumps before the start
    crestStep(*waiting, 3000);
    EXPECT_FALSE(airborne(*waiting));
}

TEST_F(Ground, AJumpLeavesTheGroundOnTheStepOfItsCheck) {
    ScopedGame game;
    // The road of the crest test: the ground 116 ahead of z = 2700 lies 82 above the ground 232 ahead.
    std::vector<Section> sections = Straight(12);
    for (int i = 6; i < 12; ++i) sections[static_cast<size_t>(i)] = Across(0, -300, 512 * i);
    ASSERT_TRUE(Load(Version7(sections)));
    std::unique_ptr<CCar> car = CarAt(0, 500, 2000);
    car->m_maxSpeed = 100;
    car->m_speedMagnitude = 80;  // fast: above 3/5 of the top speed
    game->m_clock.logicStepCounter = 40;
    car->UpdateGroundY(road());  // a grounded step keeps where the car stands
    EXPECT_EQ(car->m_lastGroundPosition, Vector4s(0, 64, 2000));

    car->m_position.z = 2700;
    car->UpdateSectionAndGroundY(road(), true);
    ASSERT_NE(car->m_stateFlags & CAR_STATE_AIRBORNE, 0u);
    EXPECT_EQ(car->m_jump.takeOffFrame, 40);
    EXPECT_EQ(car->m_jump.takeOffPosition, Vector4s(0, 64, 2000));
    // The flight's first step ran on the step of the check: one airborne frame, and the curve taken at
    // t = 0.0001 s, within a unit of the take-off height (the ground under the car is far lower).
    EXPECT_EQ(car->m_launch.airborneFrames, 1);
    EXPECT_NEAR(car->m_jump.jumpHeight, 64, 1);
    EXPECT_EQ(car->m_position.y, car->m_jump.jumpHeight);
}

TEST_F(Ground, DeathZonesWreckCarsOnTheGround) {
    std::vector<Section> sections = Straight(40);
    sections[16].kind = k_SectionKindDeathZone;
    ASSERT_TRUE(Load(Version7(sections)));
    const struct {
        bool airborne;
        bool wrecked;
    } cases[] = {{false, true}, {true, false}};  // a car flying over the zone lives on
    for (const auto& c : cases) {
        std::unique_ptr<CCar> car = CarAt(0, 64, 7900);  // in section 16
        ASSERT_EQ(car->m_section, 16);
        if (c.airborne) car->m_stateFlags |= CAR_STATE_AIRBORNE;
        car->UpdateCrashDecisions(road());
        EXPECT_EQ(car->m_CrashFrame != -1, c.wrecked) << (c.airborne ? "airborne" : "on the ground");
    }
}
