// The sample cities' jump ramps and breakable fences as a race loads them: the placed animated objects take their
// ramp and breakable fields from their attributes, a car that reaches Canyon Run's rock step at racing speed flies
// off the ramps at its foot and lands on the rock beyond, and the player's car smashes a fence across a shortcut
// once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Lib3D/objects/ObjectsLibrary.h"
#include "RaceFixture.h"
#include "ids/ObjectIds.h"
#include "ids/PointEvents.h"
#include "input/GamePad.h"
#include "scene/GameCamera.h"
#include "scene/SceneObject.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_CanyonRun = 3;
constexpr int k_OldQuarter = 1;
constexpr int k_SmashedAnim = 1;
constexpr int k_FrameStepsIntoFlight = 7;  // near the top of the flight
constexpr float k_SideViewDistance = 1100.0f;
constexpr float k_SideViewHeight = 60.0f;
constexpr int k_ChaseSettleFrames = 30;
constexpr int32_t k_WellClear = 60;
constexpr int k_RacingSpeed = 80;  // car units a step: 112 km/h

// int(degrees × −0.017453292 × 2048 / 6.2831855), worked out by hand.
constexpr int32_t k_Angle15 = -85;
constexpr int32_t k_Angle45 = -256;

std::vector<StaticSceneObject*> PlacedOfId(Scene& scene, int id) {
    std::vector<StaticSceneObject*> out;
    for (int i = 0; i < scene.m_animatedObjects.Size(); ++i) {
        auto* o = static_cast<StaticSceneObject*>(scene.m_animatedObjects[i]);
        if (o != nullptr && o->ObjectId() == id) out.push_back(o);
    }
    return out;
}

int RockStep(const RoadStruct& road) {
    for (int i = 0; i < road.m_mainCount; ++i) {
        if (CCarBase::IsSectionImpassable(road, i)) return i;
    }
    return -1;
}

// The car rolling along `along` at `speed` car units a step, turned that way, its gearbox in the gear of that
// speed.
void Roll(CCar& car, Vector4s along, int speed) {
    int32_t best = 0;
    int64_t bestDot = INT64_MIN;
    for (int32_t yaw = 0; yaw < 2048; ++yaw) {
        car.m_rotation.y = yaw;
        car.UpdateDirectionVector();
        const int64_t dot =
            static_cast<int64_t>(car.m_forward.x) * along.x + static_cast<int64_t>(car.m_forward.z) * along.z;
        if (dot > bestDot) {
            bestDot = dot;
            best = yaw;
        }
    }
    car.m_rotation.y = best;
    car.UpdateDirectionVector();
    // The gearbox runs at the car's top speed; the local car's drive is scaled down to its working top speed.
    const int drive = car.m_maxSpeed > 0 ? speed * car.m_topSpeed / car.m_maxSpeed : speed;
    car.m_gear = 1;
    while (car.m_gear + 1 < k_CarMaxGears && car.m_gears[static_cast<size_t>(car.m_gear)].endSpeed < drive &&
           car.m_gears[static_cast<size_t>(car.m_gear + 1)].endSpeed > 0) {
        ++car.m_gear;
    }
    car.SetTimeCursorByDriveSpeed(drive);
    car.m_fSpeed = static_cast<float>(speed);
    along.SafeResize(speed);
    car.SetInitialVelocity(along);
}

// Past the start signal, the player's car put down at `from` and rolling toward `to` at racing speed.
CCar& PlayerRollingPast(Scene& scene, const Vector4s& from, const Vector4s& to) {
    scene.m_race.startStage = Scene::k_StageGo;
    scene.m_race.startCountdown = 0;
    g_carRace.startCountdown = 0;
    g_carRace.racePhase = k_RacePhaseRacing;
    CCar& player = *scene.GetPlayerCar();
    player.ForcePosition(from, to);
    player.m_position = from;  // where it was put, not where a respawn would set it down
    Roll(player, to - from, k_RacingSpeed);
    return player;
}

}  // namespace

TEST_F(RaceTest, CanyonRunsRampsLaunchACarOverTheRockStep) {
    ASSERT_NE(LoadRace({.sceneId = k_CanyonRun + 1, .city = k_CanyonRun, .opponents = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    const std::vector<StaticSceneObject*> ramps = PlacedOfId(scene, k_ObjJumpRamp);
    ASSERT_EQ(ramps.size(), 3u) << "one on the road a third of the way round, two across the rock step's foot";
    int steep = 0;
    for (const StaticSceneObject* r : ramps) {
        EXPECT_TRUE(r->m_attributes.jumpObject);
        EXPECT_TRUE(r->m_attributes.crashOnLanding);
        EXPECT_FALSE(r->m_attributes.destroyable);
        ASSERT_NE(r->m_pAniMgr, nullptr);
        EXPECT_GT(r->m_pAniMgr->GetBoundingRadius(), 300.0f);
        if (r->m_attributes.jumpAngle == k_Angle45)
            ++steep;
        else
            EXPECT_EQ(r->m_attributes.jumpAngle, k_Angle15);
    }
    EXPECT_EQ(steep, 2);

    // The player's car on the centre line, where the two ramps meet, four sections before the step at 112 km/h
    // with the gas held (the step lies on a straight).
    const RoadStruct& road = *scene.m_pMap->GetRoad();
    const int step = RockStep(road);
    ASSERT_GT(step, 10);
    CCar& player =
        PlayerRollingPast(scene, road.GetSectionRef(step - 4).Centre(), road.GetSectionRef(step - 3).Centre());
    if (game->m_pGamePadManager == nullptr) {
        game->m_pGamePadManager.reset(GamePadManager::GetInstance());
        game->m_pGamePadManager->Init();
    }
    game->m_pGamePadManager->GetGamePad(0)->KeyboardKeyPressed(PAD_KEY_GAS);
    game->m_pGamePadManager->Update();
    bool flew = false;
    bool crashed = false;
    int past = -1;
    for (int n = 0; n < 200 && past < 0; ++n) {
        ++game->m_clock.logicStepCounter;  // as the frame loop counts each step
        scene.UpdateCars();
        const int at = road.ConvertIndexToMainTrack(player.m_section);
        const bool airborne = (player.m_stateFlags & CAR_STATE_AIRBORNE) != 0;
        flew = flew || airborne;
        crashed = crashed || player.m_CrashFrame != -1;
        if (!airborne && at > step + 1 && at < step + 10) past = n;
    }
    game->m_pGamePadManager->ResetKeys();
    EXPECT_TRUE(flew) << "the car takes off before the step";
    EXPECT_FALSE(crashed) << "and clears it without wrecking";
    EXPECT_GE(past, 0) << "it drives on beyond the step, back on the ground";
}

TEST_F(RaceTest, ThePlayersCarSmashesAShortcutFenceOnce) {
    ASSERT_NE(LoadRace({.sceneId = k_OldQuarter + 1, .city = k_OldQuarter, .opponents = 1}), nullptr);
    Scene& scene = *game->m_pScene;
    std::vector<StaticSceneObject*> fences;
    for (StaticSceneObject* f : PlacedOfId(scene, k_ObjMarketFence)) {
        if (f->m_attributes.destroyable && !f->m_hidden) fences.push_back(f);
    }
    ASSERT_GE(fences.size(), 2u);
    StaticSceneObject& fence = *fences[0];
    EXPECT_EQ(fence.m_attributes.sounds[0], Scene::k_ObjectHitSoundId);
    EXPECT_EQ(fence.m_attributes.sounds[1], -1) << "the smashed fence has no sound of its own";
    ASSERT_EQ(fence.GetNumAnims(), 2);

    const Vector3d at = fence.GetTranslation();
    CCar& player = *scene.GetPlayerCar();
    CCar* rival = nullptr;
    for (int i = 0; i < scene.m_cars.Size(); ++i) {
        if (scene.m_cars[i] != nullptr && scene.m_cars[i] != &player) rival = scene.m_cars[i];
    }
    ASSERT_NE(rival, nullptr);
    const Vector4s onFence(static_cast<int32_t>(-at.x), static_cast<int32_t>(at.z), static_cast<int32_t>(at.y));
    rival->m_position = onFence;
    scene.CollideCarsWithDynamicObjects();
    EXPECT_EQ(fence.GetCrtAnim(), 0) << "a rival drives through it";

    player.m_position = onFence;
    const int before = player.m_eventCounters[0][POINT_EVENT_OBJECT_SMASHED];
    for (int n = 0; n < 3; ++n) scene.CollideCarsWithDynamicObjects();
    EXPECT_EQ(fence.GetCrtAnim(), k_SmashedAnim);
    EXPECT_EQ(player.m_eventCounters[0][POINT_EVENT_OBJECT_SMASHED] - before, 1) << "smashed once, not each step";
    EXPECT_EQ(fences[1]->GetCrtAnim(), 0) << "the other fence still stands";
}

// A frame of a jump: the player's car driven off Harborline's pier ramp, followed by the chase camera, and at the
// top of its flight seen from the verge with the ramp behind it. Saved as race_ramp_jump.png for looking at.
TEST_F(RaceTest, AFrameOfTheCarInTheAirOffARamp) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    const RoadStruct& road = *scene.m_pMap->GetRoad();
    const int ramp = static_cast<int>(0.3f * static_cast<float>(road.m_mainCount));  // its lip's section
    // In the middle of the ramp's half of the road, four sections before it.
    const RoadSection& a = road.GetSectionRef(ramp - 4);
    const Vector4s from((a.points[3].x + a.points[4].x) / 2, a.points[4].y, (a.points[3].z + a.points[4].z) / 2);
    CCar& player = PlayerRollingPast(scene, from, from + (road.GetSectionRef(ramp - 3).Centre() - a.Centre()));
    scene.m_cameraFrame.raceStarted = true;
    scene.m_pCamera->SetView(CAMERA_VIEW_CHASE_1);
    // The game's frames draw the race, the chase camera settling behind the car before it drives off; then a
    // frame after each step, the cars drawn where the step put them.
    game->ChangeState(std::make_unique<RaceViewState>(scene));
    for (int i = 0; i < k_ChaseSettleFrames; ++i) Frame();
    int airborneSteps = 0;
    for (int n = 0; n < 200 && airborneSteps < k_FrameStepsIntoFlight; ++n) {
        ++game->m_clock.logicStepCounter;  // as the frame loop counts each step
        scene.UpdateCars();
        scene.SaveCarPositionsConstFPS();
        scene.SaveCarPositionsConstFPS();
        scene.UpdateCarsConstFPS();
        scene.UpdateCarsMatrices(1);
        Frame();
        if ((player.m_stateFlags & CAR_STATE_AIRBORNE) != 0) ++airborneSteps;
    }
    ASSERT_EQ(airborneSteps, k_FrameStepsIntoFlight);
    // The same moment from the verge, low, looking across at the car and the ramp behind it.
    const Vector3d car(-static_cast<float>(player.m_position.x), static_cast<float>(player.m_position.z),
                       static_cast<float>(player.m_position.y));
    const StaticSceneObject* nearest = nullptr;
    for (const StaticSceneObject* r : PlacedOfId(scene, k_ObjJumpRamp)) {
        if (nearest == nullptr || (r->GetTranslation() - car).Length() < (nearest->GetTranslation() - car).Length())
            nearest = r;
    }
    ASSERT_NE(nearest, nullptr);
    const Vector3d lip = nearest->GetTranslation();
    const Vector3d middle((car.x + lip.x) * 0.5f, (car.y + lip.y) * 0.5f, (car.z + lip.z) * 0.5f);
    const RoadSection& at = road.GetSectionRef(ramp);
    const Vector3d across(static_cast<float>(at.points[3].x - at.points[5].x),
                          static_cast<float>(at.points[5].z - at.points[3].z), 0.0f);
    const float length = std::sqrt(across.x * across.x + across.y * across.y);
    const Vector3d eye(middle.x + across.x / length * k_SideViewDistance,
                       middle.y + across.y / length * k_SideViewDistance,
                       static_cast<float>(player.m_groundY) + k_SideViewHeight);
    LookFrom(eye, middle);
    lib->BeginRendering();
    scene.Render();
    lib->EndRendering();
    Surface::Read().SavePicture("race_ramp_jump.png");
    EXPECT_TRUE((player.m_stateFlags & CAR_STATE_AIRBORNE) != 0);
    EXPECT_GT(player.m_position.y, player.m_groundY + k_WellClear) << "well clear of the ground";
}
