// The AI director on small fixed situations worked out by hand: the race phase from the player's progress and the
// states it gives the rivals, one step of the middle phase over five rivals, and the police roles by crime level
// and by the side the police come from.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_Rivals = 5;
constexpr int32_t k_CatchUp = 3000;  // the configuration's AI distances 36, 37 and 38
constexpr int32_t k_Wait = 2000;
constexpr int32_t k_Follow = 500;
constexpr int k_Sections = 100;
constexpr int32_t k_SectionLength = 512;

class AIDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        game->m_params.opponents = k_Rivals;
        game->m_params.laps = 3;
        game->m_gameCfg.aiParams[36] = k_CatchUp;
        game->m_gameCfg.aiParams[37] = k_Wait;
        game->m_gameCfg.aiParams[38] = k_Follow;
        scene.m_pMap = std::make_unique<CMap>();
        scene.m_pMap->m_playerIndex = 0;
        // A straight main track along +z, one section every 512 units.
        RoadStruct& road = *scene.m_pMap->GetRoad();
        road.m_sections.resize(k_Sections);
        road.m_mainCount = k_Sections;
        road.m_totalCount = k_Sections;
        for (int k = 0; k < k_Sections; ++k) {
            RoadSection& s = road.GetSectionRef(k);
            for (Vector4s& p : s.points) p = Vector4s(0, 0, k * k_SectionLength);
            s.length = k_SectionLength;
        }
        for (size_t i = 0; i < cars.size(); ++i) {
            cars[i] = std::make_unique<CCar>(static_cast<int>(i));
            cars[i]->m_road = &road;
            scene.m_raceCars[i] = cars[i].get();
        }
        for (size_t i = 0; i < cops.size(); ++i) {
            cops[i] = std::make_unique<CCar>(k_Rivals + 1 + static_cast<int>(i));
            cops[i]->m_road = &road;
            cops[i]->m_isPolice = 1;
            cops[i]->m_stateFlags |= CAR_STATE_OUT_OF_RACE;  // parked until a test calls it in
            scene.m_cops[i] = cops[i].get();
        }
        g_carRace.playerCar = cars[0].get();
    }
    void TearDown() override { g_carRace.playerCar = nullptr; }

    CCar& Player() { return *cars[0]; }
    CCar& Rival(int n) { return *cars[static_cast<size_t>(n)]; }

    // Police car i chasing the player from (x, z), on the section under it, its roles as given.
    CCar& Chasing(int i, int32_t x, int32_t z, std::array<uint8_t, 3> roles = {}) {
        CCar& cop = *cops[static_cast<size_t>(i)];
        cop.m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_OUT_OF_RACE);
        cop.m_aiState = k_AiStateCopChase;
        cop.m_copState = COP_CHASE_START;
        cop.m_chaseTarget = &Player();
        cop.m_position = Vector4s(x, 0, z);
        cop.m_section = z / k_SectionLength;
        cop.m_prevSection = cop.m_section - 1;
        cop.m_copRoles = roles;
        return cop;
    }
    void PlayerAt(int section) {
        Player().m_section = section;
        Player().m_prevSection = section - 1;
        Player().m_position = Vector4s(0, 0, section * k_SectionLength);
    }

    ScopedGame game;
    std::array<std::unique_ptr<CCar>, k_Rivals + 1> cars;
    std::array<std::unique_ptr<CCar>, k_CopSlots> cops;
    Scene scene;  // after the game and before the cars go
};

using Roles = std::array<uint8_t, 3>;
constexpr Roles k_Smash{1, 0, 0};
constexpr Roles k_Align{0, 1, 0};
constexpr Roles k_CutOff{0, 0, 1};
constexpr Roles k_None{0, 0, 0};

}  // namespace

TEST_F(AIDirectorTest, TheRaceStartsWithEveryRivalInTheRaceBeginningState) {
    Rival(3).m_aiNitroRequest = 7;
    scene.InitRaceAI();
    for (int n = 1; n <= k_Rivals; ++n) EXPECT_EQ(Rival(n).m_aiState, k_AiStateRaceBeginning) << n;
    EXPECT_EQ(Rival(3).m_aiNitroRequest, 0);
    EXPECT_EQ(Player().m_aiState, 0) << "the player's car is no rival";
}

// With 100 sections and 3 laps: the start lasts to section 10 of the first lap (or until the line is crossed),
// the final phase begins past section 90 of the last lap; each change puts every rival into the phase's state.
TEST_F(AIDirectorTest, ThePhaseFollowsThePlayersLapAndSection) {
    struct Case {
        int laps, section, quadrantState, phase, rivalState;
    };
    const Case cases[] = {
        {0, 10, 0, 0, k_AiStateRaceBeginning},  {0, 11, 0, 1, k_AiStateNeutral},
        {0, 95, -1, 0, k_AiStateRaceBeginning},  // before the start line: still the start
        {1, 95, 0, 1, k_AiStateNeutral},        {2, 90, 0, 1, k_AiStateNeutral},
        {2, 91, 0, 2, k_AiStateNeutral},        {3, 2, 0, 1, k_AiStateNeutral},  // over the line after the last lap
    };
    for (const Case& c : cases) {
        scene.m_director.racePhase = -1;
        for (int n = 1; n <= k_Rivals; ++n) Rival(n).m_aiState = k_AiStateWaitForStart;
        Player().m_laps = c.laps;
        Player().m_section = c.section;
        Player().m_lapQuarterState = c.quadrantState;
        scene.UpdateAIStrategy();
        EXPECT_EQ(scene.m_director.racePhase, c.phase) << c.laps << " laps, section " << c.section;
        EXPECT_EQ(g_carRace.aiRacePhase, c.phase);
        // The rivals stand level with the player, so the middle phase's own step changes nothing.
        for (int n = 1; n <= k_Rivals; ++n) EXPECT_EQ(Rival(n).m_aiState, c.rivalState) << c.section << " rival " << n;
    }
    // No change of phase: a rival keeps the state it was given since.
    Rival(1).m_aiState = k_AiStateRaceEnd;
    scene.UpdateAIStrategy();
    EXPECT_EQ(Rival(1).m_aiState, k_AiStateRaceEnd);
}

// One middle-phase step, the player in place 3. Rival 1 (neutral, ahead, 2500 away) may follow later and waits;
// rival 2 (neutral, behind, 400 away, may follow) starts following; rival 3 would follow too but one already
// does; rival 4 catching up comes within 3000 and turns neutral; rival 5 is a bike and never follows.
TEST_F(AIDirectorTest, AMiddleStepMovesTheRivalsByPlaceAndDistance) {
    scene.m_director.racePhase = 1;
    Player().m_laps = 1;
    Player().m_section = 50;
    Player().m_place = 3;
    struct Setup {
        int state, place;
        int32_t distance;
        uint8_t mayFollow;
    };
    const Setup setups[k_Rivals] = {
        {k_AiStateNeutral, 1, 2500, 0}, {k_AiStateNeutral, 4, 400, 1}, {k_AiStateNeutral, 5, 300, 1},
        {k_AiStateCatchUp, 6, 2900, 0}, {k_AiStateNeutral, 2, 100, 1},
    };
    for (int n = 1; n <= k_Rivals; ++n) {
        const Setup& s = setups[n - 1];
        Rival(n).m_aiState = s.state;
        Rival(n).m_place = s.place;
        Rival(n).m_playerRoadDistance = s.distance;
        Rival(n).m_escortAllowed = s.mayFollow;
    }
    Rival(5).m_stateFlags |= CAR_STATE_BIKE;
    scene.UpdateAIStrategy();
    EXPECT_EQ(Rival(1).m_aiState, k_AiStateWaitForPlayer);
    EXPECT_EQ(Rival(1).m_escortAllowed, 1) << "once the follow distance away it may follow later";
    EXPECT_EQ(Rival(2).m_aiState, k_AiStateFollow);
    EXPECT_EQ(Rival(3).m_aiState, k_AiStateNeutral);
    EXPECT_EQ(Rival(4).m_aiState, k_AiStateNeutral);
    EXPECT_EQ(Rival(5).m_aiState, k_AiStateNeutral);

    // The follower falls 1600 behind (beyond 500 + 1000) and lets go; in that step nobody else starts, since the
    // followers were counted before it let go. The next step rival 3 follows.
    Rival(2).m_playerRoadDistance = 1600;
    scene.UpdateAIStrategy();
    EXPECT_EQ(Rival(2).m_aiState, k_AiStateNeutral);
    EXPECT_EQ(Rival(3).m_aiState, k_AiStateNeutral);
    scene.UpdateAIStrategy();
    EXPECT_EQ(Rival(3).m_aiState, k_AiStateFollow);
}

// Each state's way out at its distance, one rival at a time beside the player in place 3 (place 1 is ahead of
// the player, place 4 behind), the other rivals in a state the middle phase leaves alone. The distances are
// 3000 to catch up, 2000 to wait and 500 to follow, which lets go 1000 farther.
TEST_F(AIDirectorTest, EachStateLeavesAtItsOwnDistanceOrPlace) {
    struct Case {
        int state, place;
        int32_t distance;
        uint8_t mayFollow;
        int expected;
    };
    const Case cases[] = {
        {k_AiStateWaitForPlayer, 1, 2000, 1, k_AiStateWaitForPlayer},  // ahead and not yet within 2000
        {k_AiStateWaitForPlayer, 1, 1999, 0, k_AiStateNeutral},
        {k_AiStateWaitForPlayer, 1, 1999, 1, k_AiStateFollow},
        {k_AiStateWaitForPlayer, 4, 9000, 0, k_AiStateNeutral},  // the player went past
        {k_AiStateCatchUp, 4, 3000, 1, k_AiStateCatchUp},        // behind and not yet within 3000
        {k_AiStateCatchUp, 4, 2999, 0, k_AiStateNeutral},
        {k_AiStateCatchUp, 1, 9000, 1, k_AiStateFollow},  // it got past the player
        {k_AiStateNeutral, 4, 3001, 0, k_AiStateCatchUp},
        {k_AiStateNeutral, 4, 3000, 0, k_AiStateNeutral},
        {k_AiStateNeutral, 1, 2001, 0, k_AiStateWaitForPlayer},
        {k_AiStateNeutral, 1, 2000, 0, k_AiStateNeutral},
        {k_AiStateNeutral, 4, 499, 1, k_AiStateFollow},
        {k_AiStateNeutral, 4, 499, 0, k_AiStateNeutral},
        {k_AiStateFollow, 4, 1500, 0, k_AiStateFollow},
        {k_AiStateFollow, 4, 1501, 0, k_AiStateNeutral},
        {k_AiStateEscort, 1, 1501, 0, k_AiStateNeutral},
    };
    scene.m_director.racePhase = 1;
    Player().m_laps = 1;
    Player().m_section = 50;
    Player().m_place = 3;
    for (int n = 2; n <= k_Rivals; ++n) Rival(n).m_aiState = k_AiStateRaceBeginning;
    for (const Case& c : cases) {
        Rival(1).m_aiState = c.state;
        Rival(1).m_place = c.place;
        Rival(1).m_playerRoadDistance = c.distance;
        Rival(1).m_escortAllowed = c.mayFollow;
        scene.UpdateAIStrategy();
        EXPECT_EQ(Rival(1).m_aiState, c.expected)
            << "from state " << c.state << " in place " << c.place << " at " << c.distance;
    }
}

TEST_F(AIDirectorTest, InTheFinalStretchNoRivalChangesState) {
    scene.m_director.racePhase = 2;
    Player().m_laps = 2;
    Player().m_section = 95;
    Player().m_place = 3;
    Rival(1).m_aiState = k_AiStateNeutral;
    Rival(1).m_place = 1;
    Rival(1).m_playerRoadDistance = 9000;
    Rival(2).m_aiState = k_AiStateFollow;
    Rival(2).m_playerRoadDistance = 9000;
    scene.UpdateAIStrategy();
    EXPECT_EQ(Rival(1).m_aiState, k_AiStateNeutral);
    EXPECT_EQ(Rival(2).m_aiState, k_AiStateFollow);
}

// The player on section 50 (z = 25600). Police cars of slots 0-3 chase from 512 behind, 512 ahead, 1024 behind
// and 1024 ahead along the road; slot 4 is parked with a role left over; slot 5 has busted the player.
TEST_F(AIDirectorTest, PoliceRolesFollowTheQuotasOfTheCrimeLevel) {
    PlayerAt(50);
    struct Case {
        int level;
        std::array<Roles, 4> roles;
    };
    const Case cases[] = {
        {0, {k_None, k_None, k_None, k_None}},     {1, {k_Align, k_None, k_None, k_None}},
        {2, {k_Align, k_Align, k_None, k_None}},   {3, {k_Smash, k_Align, k_None, k_None}},
        {4, {k_Smash, k_Align, k_CutOff, k_None}}, {5, {k_Smash, k_Smash, k_CutOff, k_None}},
    };
    for (const Case& c : cases) {
        Player().m_crimeLevel = c.level;
        Chasing(0, 0, 49 * k_SectionLength);
        Chasing(1, 0, 51 * k_SectionLength);
        Chasing(2, 0, 48 * k_SectionLength);
        Chasing(3, 0, 52 * k_SectionLength);
        cops[4]->m_copRoles = k_Smash;
        Chasing(5, 0, 49 * k_SectionLength).m_copState = COP_CHASE_BUSTED;
        scene.UpdateAICopsStrategy();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(cops[i]->m_copRoles, c.roles[i]) << "level " << c.level << " cop " << i;
        EXPECT_EQ(cops[4]->m_copRoles, k_Smash) << "a parked police car is left alone";
        EXPECT_EQ(cops[5]->m_copRoles, k_None) << "a police car that has busted the player gets no role";
        EXPECT_EQ(scene.m_director.copRoadDistances[0], 512);
        EXPECT_EQ(scene.m_director.copRoadDistances[1], -512);
        EXPECT_EQ(scene.m_director.chasingCops[4], nullptr);
    }
}

// A held role stays while its quota has room, in slot order; a police car more than 1000 along the road from its
// target loses its role, and the room it leaves goes to the first car without a role.
TEST_F(AIDirectorTest, HeldRolesKeepTheirPlaceUntilTheQuotaOrTheDistanceTakesThem) {
    PlayerAt(50);
    Player().m_crimeLevel = 1;  // one align
    Chasing(0, 0, 49 * k_SectionLength, k_Smash);
    Chasing(1, 0, 51 * k_SectionLength, k_Align);
    scene.UpdateAICopsStrategy();
    EXPECT_EQ(cops[0]->m_copRoles, k_None) << "no smash at crime level 1, and the one align is held";
    EXPECT_EQ(cops[1]->m_copRoles, k_Align);

    Chasing(1, 0, 53 * k_SectionLength, k_Align);  // 1536 ahead
    scene.UpdateAICopsStrategy();
    EXPECT_EQ(cops[0]->m_copRoles, k_Align);
    EXPECT_EQ(cops[1]->m_copRoles, k_None);
}

// Three police cars within 200 of the player: two close behind on the same side and one just ahead. Of the two
// behind only the nearer keeps the smash; the one ahead comes from the other side and cuts off.
TEST_F(AIDirectorTest, OfTwoClosePoliceCarsOnOneSideOnlyTheNearerSmashes) {
    PlayerAt(50);
    const int32_t z = 50 * k_SectionLength;
    Player().m_crimeLevel = 5;
    Chasing(0, 100, z - 150);  // 150 behind along the road, 180 away
    Chasing(1, 0, z - 190);    // 190 behind, straight behind
    Chasing(2, 0, z + 150);    // 150 ahead
    scene.UpdateAICopsStrategy();
    EXPECT_EQ(scene.m_director.copRoadDistances[0], 150);
    EXPECT_EQ(scene.m_director.copRoadDistances[1], 190);
    EXPECT_EQ(scene.m_director.copRoadDistances[2], -150);
    EXPECT_EQ(cops[0]->m_copRoles, k_Smash);
    EXPECT_EQ(cops[1]->m_copRoles, k_None);
    EXPECT_EQ(cops[2]->m_copRoles, k_CutOff);
    EXPECT_EQ(scene.m_director.chasingCops[1], nullptr);
    EXPECT_EQ(scene.m_director.chasingCops[2], cops[2].get());
}
