// The AI driver: target speeds by state, position classes, the lane hold, the state changes, personalities, the
// escort's leash and the perpendicular part of a vector, each with values worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../RoadFixture.h"
#include "core/Random.h"
#include "ids/AiTables.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_Unreached = 1000000000;

// A player's car and an AI rival in a race of six cars, with the sample AI values 35 (10 %) and 38 (2560 units)
// and the career at completion level `completion`.
class AiTest : public ::testing::Test {
protected:
    void SetUp() override {
        game->m_gameCfg.aiParams[AI_PARAM_SPEED_BONUS_PERCENT] = 10;
        game->m_gameCfg.aiParams[AI_PARAM_FOLLOW_DISTANCE] = 2560;
        SetCompletion(-1);
        g_carRace = RaceContext{};
        g_carRace.playerCar = &player;
        g_carRace.opponents = 5;
        player.m_stateFlags = CAR_STATE_LOCAL;
        player.m_maxSpeed = 200;
        player.m_speedMagnitude = 150;
        player.m_place = 4;
        ai.m_place = 3;  // rank (6 − 2) × 100 / 6 = 66 %
        ai.m_aiSpeedBonus = 10;
    }
    void TearDown() override { g_carRace = RaceContext{}; }

    // The first `level + 1` completion thresholds are reached with no points.
    void SetCompletion(int level) {
        auto& t = game->m_gameCfg.completionThresholds;
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<int32_t>(i) <= level ? 0 : k_Unreached;
    }

    ScopedGame game;
    CCar player{0};
    CCar ai{1};
};

// With ps = 150, P.m_maxSpeed = 200, rank 66 %: A = 97 × 150 / 100 = 145, B = 98 × 220 / 100 = 215 and
// C = 91 × 215 / 100 = 195.
TEST_F(AiTest, TargetSpeedByState) {
    struct Row {
        int state;
        int position;  // m_playerPosition
        int target;
    };
    const Row rows[] = {
        {0, 4, 180},   // max(86 × 145 / 100 = 124, 84 × 215 / 100 = 180)
        {1, 4, 202},   // max(110 × 145 / 100 = 159, 94 × 215 / 100 = 202)
        {2, 4, 195},   // max(C, 97 × 145 / 100 = 140)
        {3, 4, 150},   // level with the player: its speed
        {3, 2, 162},   // behind, 2048 apart: x = 2048 × 10 / 2560 = 8, 150 × 1.08
        {3, 5, 138},   // ahead: 150 × 0.92
        {4, 4, 236},   // ahead of the player in rank: B × 1.1
        {5, 4, 218},   // 200 × (70 + 66 × 60 / 100) / 100
        {6, 4, 195},   // as state 2
        {-1, 4, 777},  // waiting for the start: unchanged
    };
    for (const Row& r : rows) {
        ai.m_aiState = r.state;
        ai.m_playerPosition = r.position;
        ai.m_targetSpeed = 777;
        ai.m_lastGroundPosition = Vector4s(0, 0, 0);
        player.m_lastGroundPosition = Vector4s(0, 0, 2048);
        EXPECT_EQ(ai.ComputeAITargetSpeed(), 0);
        EXPECT_EQ(ai.m_targetSpeed, r.target) << "state " << r.state << " position " << r.position;
    }
}

TEST_F(AiTest, TargetSpeedFollowsTheCareerRankAndThePlayersNitro) {
    // Completion 10: the player's reference grows 2 %: A = 97 × 153 / 100 = 148, B = 98 × 224 / 100 = 219.
    SetCompletion(10);
    ai.m_aiState = 0;
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_targetSpeed, 183);  // max(86 × 148 / 100 = 127, 84 × 219 / 100 = 183)
    SetCompletion(-1);

    // A slow player (below 2/3 of its top speed) is passed at B × 1.1 = 236.
    ai.m_aiState = 3;
    ai.m_playerPosition = 2;
    player.m_speedMagnitude = 100;
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_targetSpeed, 236);

    // Following a fast player on nitro level 3: 195 × 1.08 = 210 is above its top speed, so 195 × 0.97 = 189.
    player.m_speedMagnitude = 195;
    player.m_nitroLevel = 3;
    ai.m_lastGroundPosition = Vector4s(0, 0, 0);
    player.m_lastGroundPosition = Vector4s(0, 0, 2048);
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_targetSpeed, 189);

    // The escort keeps its speed while it is not ahead of the player in rank.
    ai.m_aiState = 4;
    ai.m_place = 5;
    ai.m_targetSpeed = 321;
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_targetSpeed, 321);
}

// Without a follow distance (AI parameter 38 = 0) the distance plays no part: 1.05 behind, 0.97 ahead.
TEST_F(AiTest, FollowWithoutAFollowDistance) {
    game->m_gameCfg.aiParams[AI_PARAM_FOLLOW_DISTANCE] = 0;
    ai.m_aiState = 3;
    ai.m_playerPosition = 2;
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_targetSpeed, 157);  // 150 × 1.05
    ai.m_playerPosition = 5;
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_targetSpeed, 145);  // 150 × 0.97
}

TEST_F(AiTest, FasterThanThePlayerShowsNitro) {
    ai.m_aiState = 2;
    ai.m_speedMagnitude = 211;  // above 200 + 10
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_nitroLevel, 2);
    EXPECT_EQ(ai.m_aiNitroShown, 1);
    ai.m_speedMagnitude = 210;
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_nitroLevel, 0);
    ai.m_aiState = 5;  // not at the start
    ai.m_speedMagnitude = 300;
    ai.m_nitroLevel = 1;
    ai.ComputeAITargetSpeed();
    EXPECT_EQ(ai.m_nitroLevel, 1);
}

// Leaving the catch-up near the player: the higher of the player's speed and half its top speed.
TEST_F(AiTest, LeavingTheCatchUpSlowsDownToThePlayer) {
    struct Row {
        int playerSpeed;
        int speed;
        int cursor;
    };
    for (const Row& r : {Row{80, 100, 4000}, Row{150, 150, 3000}}) {
        ai.m_aiState = 1;
        ai.m_playerPosition = 3;
        ai.m_speedMagnitude = 190;
        ai.m_gearCursor = 4000;
        player.m_speedMagnitude = r.playerSpeed;
        ai.m_position = Vector4s(0, 0, 1000);
        ai.m_lastGroundPosition = Vector4s(0, 0, 900);
        player.m_position = Vector4s(0, 0, 0);
        player.m_prevPosition = Vector4s(0, 0, -60);
        ai.SwitchAIState(2);
        EXPECT_EQ(ai.m_aiState, 2);
        EXPECT_EQ(ai.m_speedMagnitude, r.speed);
        EXPECT_EQ(ai.m_targetSpeed, r.speed);
        EXPECT_EQ(ai.m_gearCursor, r.cursor);
        EXPECT_EQ(ai.m_prevPosition, Vector4s(0, 0, 940));  // its last step as long as the player's
    }
    // Level with the player (class 4) the catch-up ends without a change.
    ai.m_aiState = 1;
    ai.m_playerPosition = 4;
    ai.m_speedMagnitude = 190;
    ai.SwitchAIState(0);
    EXPECT_EQ(ai.m_speedMagnitude, 190);
}

// Entering the neutral state takes one in-game draw, whatever else happens; other states take none.
TEST_F(AiTest, EnteringNeutralDrawsOnce) {
    setRandInGame(1234);
    getRandInGame(0, 10);
    const int second = getRandInGame(0, 1000);
    setRandInGame(1234);
    ai.SwitchAIState(0);
    ai.SwitchAIState(0);  // the same state: nothing
    ai.SwitchAIState(2);
    EXPECT_EQ(getRandInGame(0, 1000), second);
    EXPECT_EQ(std::string(CCar::DEBUG_GetAIState(2)), "AI_STATE_NEUTRAL");
    EXPECT_EQ(std::string(CCar::DEBUG_GetAIState(7)), "NOT KNOWN");
}

// Personality 2 raises the skill class after 30 s and gives it back 30 s later; personality 4 becomes 2 for good
// after 20 s in the top two, and then keeps the raised class.
TEST_F(AiTest, Personalities) {
    ai.m_aiPersonality = 2;
    ai.m_aiSkill = 1;
    const int fps = 25;
    ai.m_clocks.raceTime.m_frames = 30 * fps;
    ai.UpdateAIPerks();
    EXPECT_EQ(ai.m_aiSkill, 1);  // 30000 ms is not above 30000
    ai.m_clocks.raceTime.m_frames = 30 * fps + 1;
    ai.UpdateAIPerks();
    EXPECT_EQ(ai.m_aiSkill, 2);
    ai.m_clocks.raceTime.m_frames = 61 * fps;
    ai.UpdateAIPerks();
    EXPECT_EQ(ai.m_aiSkill, 1);

    CCar rival{2};
    rival.m_aiPersonality = 4;
    rival.m_aiSkill = 0;
    rival.m_place = 3;
    rival.m_clocks.raceTime.m_frames = 5 * fps;
    rival.UpdateAIPerks();  // the timer restarts at 5 s
    rival.m_place = 2;
    rival.m_clocks.raceTime.m_frames = 25 * fps;
    rival.UpdateAIPerks();
    EXPECT_EQ(rival.m_aiPersonality, 4);  // 20000 ms is not above 20000
    rival.m_clocks.raceTime.m_frames = 25 * fps + 1;
    rival.UpdateAIPerks();
    EXPECT_EQ(rival.m_aiPersonality, 2);
    for (int s : {31, 70}) {
        rival.m_clocks.raceTime.m_frames = s * fps;
        rival.UpdateAIPerks();
    }
    EXPECT_EQ(rival.m_aiSkill, 1);

    // Personality 1 moves the level table's row once.
    const auto before = game->m_ai.levelTable;
    rival.m_aiPersonality = 1;
    rival.UpdateAIPerks();
    rival.UpdateAIPerks();
    EXPECT_EQ(game->m_ai.levelTable[3], before[3] - 10);
    EXPECT_EQ(game->m_ai.levelTable[5], before[5] + 10);
}

// The leash around the player (at the origin facing +z, speed 100) of a car 1000 units behind it at speed 50:
// beside and behind it the limit is max(300, 1000 − min(500, 500)) = 500, stretched by 5000 × the player's excess
// over this car's top speed; a car without a top speed gets no stretch. A car pulled in lands at 500 units along
// its direction from the player, a unit further with the rounding of the 12-bit direction (0, 0, −4097).
TEST_F(AiTest, LeashAroundThePlayer) {
    struct Row {
        int maxSpeed;
        int z;  // after the leash
    };
    for (const Row& r : {Row{0, -501}, Row{50, -1000}, Row{200, -501}}) {
        player.m_position = Vector4s(0, 0, 0);
        player.m_forward = Vector4s(0, 0, 4096);
        player.m_speedMagnitude = 100;
        player.m_velocity = Vector4s(0, 0, 100);
        ai.m_maxSpeed = r.maxSpeed;
        ai.m_speedMagnitude = 50;
        ai.m_position = Vector4s(0, 0, -1000);
        CMultiArray<CCar*> none(nullptr, 0, nullptr, 0);
        ai.UpdateAIPositionConstraints(nullptr, none);
        EXPECT_EQ(ai.m_position, Vector4s(0, 0, r.z)) << "top speed " << r.maxSpeed;
    }
    EXPECT_EQ(ai.m_velocity, Vector4s(0, 0, 100));  // moved: the player's velocity
}

TEST(VectorPartNotInSameDirection, PerpendicularPart) {
    struct Row {
        Vector4s a;
        Vector4s b;
        Vector4s part;
    };
    const Row rows[] = {
        {{300, 400, 0}, {100, 0, 0}, {0, 400, 0}},
        {{300, 400, 0}, {1000, 0, 0}, {0, 400, 0}},   // dot 300000 halved to 37500, bb to 125000
        {{-30000, 0, 0}, {30000, 0, 0}, {0, 0, 0}},   // dot −9 × 10^8: its products need 64 bits
        {{-20000, 0, 0}, {90000, 0, 0}, {0, 0, 0}},   // b halved below 45000
        {{1000, 500, 7}, {0, 0, 0}, {1000, 500, 7}},  // no direction: a itself
    };
    for (const Row& r : rows) EXPECT_EQ(VectorPartNotInSameDirection(r.a, r.b), r.part) << r.a.x << " " << r.b.x;
}

// Cars on a straight road of sections 512 long, along +z.
class AiRoadTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        const std::vector<uint8_t> lib = road_fixture::Version7(road_fixture::Straight(12));
        ASSERT_EQ(map.LoadFromLibrary(lib.data(), lib.size(), 0), ROADMAP_OK);
        g_carRace.map = &map;
        for (CCar* car : {&player, &ai}) car->m_road = map.GetRoad();
    }
    void Place(CCar& car, int section, int z) {
        car.m_section = section;
        car.m_nextSection = section + 1;
        car.m_prevSection = section - 1;
        car.m_position = Vector4s(0, 64, z);
    }

    CMap map;
};

// The escort ends when the player drops below speed 100, when the two speeds differ by more than 50, or after
// AI parameter 40 (8 s) × 25 steps in sub-states 2-4; alongside for 2 s it draws its next sub-state.
TEST_F(AiRoadTest, EscortEndsAndChoosesItsApproach) {
    game->m_gameCfg.aiParams[AI_PARAM_ESCORT_SECONDS] = 8;
    struct Row {
        int playerSpeed;
        int speed;
        int escortState;
        int totalFrames;  // before the step
        bool ends;
    };
    const Row rows[] = {
        {150, 150, ESCORT_SIDE_BY_SIDE, 0, false},   {99, 99, ESCORT_SIDE_BY_SIDE, 0, true},
        {150, 201, ESCORT_SIDE_BY_SIDE, 0, true},    {150, 200, ESCORT_SIDE_BY_SIDE, 0, false},
        {150, 150, ESCORT_SIDE_BY_SIDE, 199, false}, {150, 150, ESCORT_SIDE_BY_SIDE, 200, true},
        {150, 150, ESCORT_APPROACH, 500, false},  // the count runs only in sub-states 2-4
    };
    CMultiArray<CCar*> none(nullptr, 0, nullptr, 0);
    for (const Row& r : rows) {
        Place(player, 4, 2048 + 200);
        Place(ai, 4, 2048);
        player.m_speedMagnitude = r.playerSpeed;
        ai.m_speedMagnitude = r.speed;
        ai.m_aiState = k_AiStateEscort;
        ai.m_escortAllowed = 1;
        ai.m_escortState = r.escortState;
        ai.m_escortTotalFrames = r.totalFrames;
        ai.m_escortFrames = 0;
        ai.UpdateAIDesiredVelocity(map.GetRoad(), none);
        EXPECT_EQ(ai.m_aiState, r.ends ? k_AiStateNeutral : k_AiStateEscort)
            << r.playerSpeed << " " << r.speed << " " << r.totalFrames;
        EXPECT_EQ(ai.m_escortAllowed, r.ends ? 0 : 1);
    }

    setRand(99);
    const int draw = getRand(0, 3);
    setRand(99);
    ai.m_aiState = k_AiStateEscort;
    ai.m_escortState = ESCORT_ALONGSIDE;
    ai.m_escortFrames = 50;  // the step makes it 51, above 2 s
    ai.UpdateAIDesiredVelocity(map.GetRoad(), none);
    EXPECT_EQ(ai.m_escortState, draw == 0 ? ESCORT_CUT_IN : ESCORT_SIDE_BY_SIDE);
    EXPECT_EQ(ai.m_escortFrames, 0);
}

// Every 64 race steps past 150 a car that has moved no more than 99 units is stuck; within 500 units of the
// player it stays where it is (and steers for the road's edge instead).
TEST_F(AiRoadTest, StuckCheck) {
    struct Row {
        int frames;
        int moved;  // since the last check, along z
        int phase;  // the race phase
        bool stuck;
    };
    const Row rows[] = {
        {192, 99, 6, true}, {192, 100, 6, false}, {128, 0, 6, false}, {191, 0, 6, false}, {192, 0, 3, false},
    };
    CMultiArray<CCar*> none(nullptr, 0, nullptr, 0);
    for (const Row& r : rows) {
        Place(ai, 4, 2048);
        Place(player, 4, 2348);
        ai.m_stuckCheckPosition = Vector4s(0, 64, 2048 - r.moved);
        ai.m_clocks.raceTime.m_frames = r.frames;
        g_carRace.racePhase = r.phase;
        EXPECT_EQ(ai.CheckAIStuck(map.GetRoad(), none), r.stuck) << r.frames << " " << r.moved << " " << r.phase;
        EXPECT_EQ(ai.m_position, Vector4s(0, 64, 2048));  // near the player: never respawned
        EXPECT_EQ(ai.m_stuckCheckPosition, r.frames % 64 == 0 ? ai.m_position : Vector4s(0, 64, 2048 - r.moved));
    }
}

TEST_F(AiRoadTest, PositionClasses) {
    struct Row {
        int aiSection;
        int playerSection;
        int aiZ;
        int position;
        int distance;
    };
    const Row rows[] = {
        {3, 3, 1208, 4, 256},  // one section, 256 apart
        {2, 5, 0, 3, 1536},    // three sections behind the player
        {5, 2, 0, 5, 1536},    // three sections ahead
        {2, 3, 0, 4, 512},     // near, whichever is ahead
        {1, 6, 0, 2, 2560},    // five behind
        {0, 8, 0, 1, 4096},    // eight behind
    };
    for (const Row& r : rows) {
        Place(ai, r.aiSection, r.aiZ);
        Place(player, r.playerSection, 1464);
        EXPECT_EQ(ai.ComputePlayerPosition(), r.position) << r.aiSection << " " << r.playerSection;
        EXPECT_EQ(ai.m_playerRoadDistance, r.distance);
    }
    ai.m_finished = 1;
    EXPECT_EQ(ai.ComputePlayerPosition(), 2);
}

// A lane closed ahead sends the car to the right lane, but only on the eighth step in a row that asks for it; a
// step on which the held lane is free again starts the count afresh.
TEST_F(AiRoadTest, NewLaneOnTheEighthStep) {
    g_carRace.playerCar = nullptr;
    g_carRace.aiRacePhase = 1;
    Place(ai, 2, 1024);
    ai.m_aiCurrentLane = -1;
    ai.m_aiLane = -1;
    RoadStruct& road = map.m_road;
    auto close = [&](bool closed) {
        for (int i = 0; i < road.m_totalCount; ++i) road.GetSectionRef(i).attribute = closed ? k_AttrLaneBlockLeft : 0;
    };
    int mask = 0;
    close(true);
    for (int step = 1; step <= 5; ++step) ai.UpdateAILane(mask);
    close(false);
    ai.UpdateAILane(mask);
    EXPECT_EQ(ai.m_aiLaneSwitchFrames, 0);
    close(true);
    for (int step = 1; step <= 7; ++step) {
        ai.UpdateAILane(mask);
        EXPECT_EQ(ai.m_aiLane, -1) << step;
    }
    ai.UpdateAILane(mask);
    EXPECT_EQ(ai.m_aiLane, 1);
    EXPECT_EQ(ai.m_aiCurrentLane, 1);
    EXPECT_EQ(mask, 0);

    // At the start of the race the car keeps its own lane while no traffic is near.
    g_carRace.aiRacePhase = 0;
    ai.m_aiDefaultLane = -1;
    EXPECT_EQ(ai.GetAiOptimalLane(mask), -1);
}

// Behind the player, the player's lane is not free: the rival takes the other side.
TEST_F(AiRoadTest, KeepsOutOfThePlayersLane) {
    g_carRace.aiRacePhase = 1;
    Place(ai, 2, 1024);
    Place(player, 4, 2048);
    player.m_placement.roadSide = 1;
    player.m_placement.edgeSide = -1;
    ai.m_aiCurrentLane = 1;
    ai.m_playerRoadDistance = 1024;
    int mask = 0;
    EXPECT_EQ(ai.GetAiOptimalLane(mask), -1);
    // When the player keeps to its right edge, the rival goes left of it even from a free right lane.
    player.m_placement.roadSide = 0;
    player.m_placement.edgeSide = 1;
    EXPECT_EQ(ai.GetAiOptimalLane(mask), -1);
    // Once ahead of the player it holds its lane.
    Place(ai, 6, 3072);
    EXPECT_EQ(ai.GetAiOptimalLane(mask), 1);
    // On a lap of 13 sections, six sections ahead is less than half a lap: still ahead, not a lap behind.
    CMap odd;
    const std::vector<uint8_t> lib = road_fixture::Version7(road_fixture::Straight(13));
    ASSERT_EQ(odd.LoadFromLibrary(lib.data(), lib.size(), 0), ROADMAP_OK);
    ASSERT_EQ(odd.GetRoad()->m_mainCount, 13);
    g_carRace.map = &odd;
    for (CCar* car : {&player, &ai}) car->m_road = odd.GetRoad();
    player.m_placement.roadSide = 1;
    player.m_placement.edgeSide = -1;
    Place(player, 2, 1024);
    Place(ai, 8, 4096);
    EXPECT_EQ(ai.GetAiOptimalLane(mask), 1);
    Place(ai, 9, 4608);  // seven ahead: the other way round the player is ahead
    EXPECT_EQ(ai.GetAiOptimalLane(mask), -1);
}

}  // namespace
// The yaw a car steers for faces where it aims: the forward vector of yaw y gives back y, and a road running
// along that forward vector has the road heading of y.
TEST(AiHeading, YawFacingADirection) {
    for (int yaw : {0, 300, 512, 1024, 1536, 2000}) {
        CCar c(0);
        c.m_rotation = Vector4s(0, yaw, 0);
        c.UpdateDirectionVector();
        EXPECT_NEAR(CarYawFacing(Vector4s(c.m_forward.x * 4, 0, c.m_forward.z * 4)), yaw, 1) << yaw;
        const int heading = Lib3D_NameSpace::GetYOrient(Vector4s(), c.m_forward);
        EXPECT_NEAR(RoadHeadingOfYaw(yaw), heading, 1) << yaw;
    }
}

// A car that stands up after a bust faces along the road, here a road running along +x.
TEST(AiHeading, ABustedCarStandsFacingAlongTheRoad) {
    std::vector<road_fixture::Section> sections;
    for (int i = 0; i < 12; ++i) {
        road_fixture::Section s;
        for (int k = 0; k < 9; ++k) s.points[k] = {512 * i, 64, 1024 - 256 * k};
        sections.push_back(s);
    }
    const std::vector<uint8_t> lib = road_fixture::Version7(sections);
    CMap map;
    ASSERT_EQ(map.LoadFromLibrary(lib.data(), lib.size(), 0), ROADMAP_OK);
    CCar car(1);
    car.m_road = map.GetRoad();
    car.m_section = 4;
    car.m_prevSection = 3;
    car.m_nextSection = 5;
    car.m_stateFlags = CAR_STATE_BUSTED;
    car.m_copStateFrames = 1;
    CMultiArray<CCar*> none(nullptr, 0, nullptr, 0);
    EXPECT_TRUE(car.UpdateBustedHold(none));
    car.UpdateDirectionVector();
    EXPECT_GT(car.m_forward.x, 4000);
    g_carRace = RaceContext{};
}

namespace {

// A car facing +z on section 2 of `sections`, at speed `kmh` (as the speed limit walk converts it).
struct LimitProbe {
    explicit LimitProbe(const std::vector<road_fixture::Section>& sections) {
        const std::vector<uint8_t> lib = road_fixture::Version7(sections);
        loaded = map.LoadFromLibrary(lib.data(), lib.size(), 0) == ROADMAP_OK;
        car.m_road = map.GetRoad();
        car.m_section = 2;
        car.m_prevSection = 1;
        car.m_nextSection = 3;
        car.m_rotation = Vector4s(0, 1024, 0);
        car.m_brakeDistancePerc = 1.5f;
    }
    bool Brakes(float kmh) {
        car.m_fSpeed = kmh * 160.0f / 225.0f;
        int mask = CAR_INPUT_ACCELERATE;
        car.BrakeAIForSpeedLimit(mask);
        return mask == CAR_INPUT_BRAKE;
    }
    CMap map;
    CCar car{1};
    bool loaded = false;
};

}  // namespace

// On a straight road the walk finds no bend: the limit is 120 + 512 × 200 / 512 = 320 km/h with no braking
// distance (99999), so only a car over 320 + 666 km/h brakes.
TEST(AiSpeedLimit, StraightRoad) {
    LimitProbe probe(road_fixture::Straight(40));
    ASSERT_TRUE(probe.loaded);
    EXPECT_FALSE(probe.Brakes(986.0f));  // 150 × 666 = 99900
    EXPECT_TRUE(probe.Brakes(987.5f));   // 150 × 667 = 100050
    g_carRace.raceDriving = 0;
    EXPECT_FALSE(probe.Brakes(987.5f));
    g_carRace = RaceContext{};
}

// A right-angle bend into section 5: the walk reaches it after the next section twice and section 4
// (3 × 512 units), so the braking distance is 1536 × 1.5 = 2304 against 150 units a km/h over 120.
TEST(AiSpeedLimit, BendAheadCountsTheNextSectionTwice) {
    std::vector<road_fixture::Section> sections = road_fixture::Straight(5);
    for (int i = 5; i < 40; ++i) {
        road_fixture::Section s;
        for (int k = 0; k < 9; ++k) s.points[k] = {512 * (i - 4), 64, 2048 + 1024 - 256 * k};
        sections.push_back(s);
    }
    LimitProbe probe(sections);
    ASSERT_TRUE(probe.loaded);
    EXPECT_FALSE(probe.Brakes(135.5f));  // 150 × 15 = 2250
    EXPECT_TRUE(probe.Brakes(136.5f));   // 150 × 16 = 2400
}
