// Game's services that keep state or read its tables: interpolation, career set-up, recorder flags, replay
// events, music choice, orientation, and the car and scene tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ServicesFixture.h"
#include "app/GameServices.h"
#include "app/GameStates.h"
#include "config/GameTables.h"
#include "core/Random.h"

namespace {

// Exercises the parts of Game that remember something between calls or look things up in its
// tables. The tests set the input fields in m_services, m_params or m_tables directly, call the
// method, and check both its answer and the state it leaves behind. Where a refusal matters, a
// second call or a look at the raw field shows that nothing was changed. Tests with random draws
// seed the generator first. A few static helpers and the replay field reader need no Game and use
// plain tests.
class GameServices : public ::testing::Test, protected ServicesFixtureBase {};

TEST_F(GameServices, IncreaseNrCountsFromStartToEnd) {
    const int steps[] = {0, 25, 50, 75, 100, 100};
    // Four frames take five calls to reach the end, because the first call gives the start value.
    // Further calls with the same pair stay at the end.
    for (int expected : steps) EXPECT_EQ(game.increaseNr(0, 100, 4), expected);

    // A new pair starts over; the first call answers the start.
    EXPECT_EQ(game.increaseNr(10, 20, 2), 10);
    // The position is kept in the game between calls and belongs to the pair, so two tweens called
    // in turn would restart one another.
    EXPECT_EQ(game.increaseNr(10, 20, 2), 15);
    EXPECT_EQ(game.increaseNr(10, 20, 2), 20);

    EXPECT_EQ(game.increaseNr(5, 9, 0), 9);  // no frames: the end at once
    // The pair -1, -1 is a reset, not a tween: it answers 0 and leaves increaseLeft at -1, so the
    // next call starts afresh even with a pair used before.
    EXPECT_EQ(game.increaseNr(-1, -1, 7), 0);
    EXPECT_EQ(game.m_services.increaseLeft, -1);
    // A counting down tween: 100 → 0 over 3 truncates the whole value toward zero (66.7 shows 66), as a
    // counting up one does.
    EXPECT_EQ(game.increaseNr(100, 0, 3), 100);
    // The value is computed whole and then cut. Subtracting a cut step of 33 from 100 would give
    // 67 instead.
    EXPECT_EQ(game.increaseNr(100, 0, 3), 66);
    EXPECT_EQ(game.increaseNr(100, 0, 3), 33);
    EXPECT_EQ(game.increaseNr(100, 0, 3), 0);
    // Large amounts do not overflow the product.
    game.increaseNr(-1, -1, 0);
    // This first call only answers the start value, 0; the next one is a quarter of the way along.
    game.increaseNr(0, 2000000000, 4);
    EXPECT_EQ(game.increaseNr(0, 2000000000, 4), 500000000);
}

TEST_F(GameServices, CareerPropsFollowTheRaceType) {
    // Types 9 and 0 stand for the default of 5 opponents and 3 laps. Type 5 is the one listed with
    // a different lap count, and 8, 11 and 12 race without opponents.
    const struct {
        int raceType, opponents, laps;
    } cases[] = {{1, 5, 3}, {2, 3, 3}, {5, 1, 2}, {8, 0, 3}, {11, 0, 3}, {12, 0, 3}, {9, 5, 3}, {0, 5, 3}};
    for (const auto& c : cases) {
        game.m_params.raceType = c.raceType;
        // -7 is no valid result, so a type for which InitCareerProps failed to write one of the
        // fields would be noticed.
        game.m_params.opponents = -7;
        game.m_params.laps = -7;
        game.InitCareerProps();
        EXPECT_EQ(game.m_params.opponents, c.opponents) << "race type " << c.raceType;
        EXPECT_EQ(game.m_params.laps, c.laps) << "race type " << c.raceType;
    }
}

TEST_F(GameServices, RecordingStopsForAReplayAndCannotStartDuringOne) {
    game.StartRecordRace();
    EXPECT_TRUE(game.IsRecordingRace());

    // StartReplay writes a trace to stderr. It is captured and compared exactly, including the
    // leading space and the missing line end.
    testing::internal::CaptureStderr();
    game.StartReplay();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), " Game::StartReplay(");
    EXPECT_TRUE(game.IsReplay());
    EXPECT_FALSE(game.IsRecordingRace());

    game.StartRecordRace();
    EXPECT_FALSE(game.IsRecordingRace());
    // The raw field is checked as well, so the refused start is known to have stored nothing,
    // rather than being hidden by IsRecordingRace while the replay runs.
    EXPECT_EQ(game.m_services.recording, 0);

    game.EndReplay();
    EXPECT_FALSE(game.IsReplay());
    game.StartRecordRace();
    EXPECT_TRUE(game.IsRecordingRace());
    game.EndRecordRace();
    EXPECT_FALSE(game.IsRecordingRace());
}

TEST(ReplayEvents, RanksTakeFourBitsACarForEightCarsOnly) {
    // Car 0 has the lowest four bits and car 7 the highest, so the digits read from the right give
    // ranks 1 to 8. The top bit is set, which makes the packed value negative: car 7 must still
    // read 8, not a sign-extended -8.
    const int32_t packed = static_cast<int32_t>(0x87654321u);
    for (int car = 0; car < 8; ++car) {
        int rank = -1;
        EXPECT_TRUE(services::ReplayRankField(packed, car, rank));
        EXPECT_EQ(rank, car + 1) << "car " << car;
    }
    int untouched = 42;
    // Car 8 would need a shift by 32 bits, which is undefined for a 32-bit value, so the range has
    // to be checked before shifting. A refused car leaves the output argument as it was.
    EXPECT_FALSE(services::ReplayRankField(packed, 8, untouched));
    EXPECT_FALSE(services::ReplayRankField(packed, 31, untouched));
    EXPECT_FALSE(services::ReplayRankField(packed, -1, untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(GameServices, ReplayEventsWithUnknownViewsOrSoundsAreSkippedWithALine) {
    // Views 0 to 7 and sounds 0 to 193 are accepted, and the values just outside are reported. A
    // rank value of -1 is simply a word with every bit set, so it draws no line.
    const struct {
        int type, value;
        bool reported;
    } cases[] = {
        {services::REPLAY_EVENT_CAMERA_VIEW, 7, false}, {services::REPLAY_EVENT_CAMERA_VIEW, 8, true},
        {services::REPLAY_EVENT_CAMERA_VIEW, -1, true}, {services::REPLAY_EVENT_SOUND, 193, false},
        {services::REPLAY_EVENT_SOUND, 194, true},      {services::REPLAY_EVENT_SOUND, -5, true},
        {services::REPLAY_EVENT_CAR_RANKS, -1, false},  {3, 1000, false},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        game.ActivateFrameEvents(c.type, c.value);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(!err.empty(), c.reported) << c.type << " " << c.value << ": " << err;
    }
}

TEST_F(GameServices, MusicPlaysEveryTrackOnceARoundAndNeverRepeatsAcrossRounds) {
    // The seed makes a run repeatable, but the checks hold for whatever order the tracks are drawn
    // in.
    setRand(1);
    std::set<int> round;
    int last = -1;
    for (int i = 0; i < 14; ++i) {
        last = game.GetNextMusicToPlay();
        round.insert(last);
    }
    // Fourteen draws giving fourteen different ids, the lowest 6 and the highest 19, means every
    // track from 6 to 19 came up once.
    EXPECT_EQ(round.size(), 14u);
    EXPECT_EQ(*round.begin(), 6);
    EXPECT_EQ(*round.rbegin(), 19);

    for (int trial = 0; trial < 20; ++trial) {
        // 0x3fff has the 14 track bits set, so the next call must open a new round. Afterwards the
        // mask holds just the new track: track 9 would leave 1 << 3 = 8. A single draw could miss
        // a repeat by luck, hence the 20 trials.
        game.m_services.playedMusicMask = 0x3fff;
        game.m_services.currentMusic = last;
        const int next = game.GetNextMusicToPlay();
        EXPECT_NE(next, last);
        EXPECT_EQ(game.m_services.playedMusicMask, 1 << (next - 6));
        last = next;
    }
}

// Counts the two calls SetOrientation makes on the current state, so that a missing or doubled
// call shows.
class OrientationState : public gxGameState {
public:
    void Update() override {}
    void SwitchOrientation() override { ++switches; }
    void Resume() override { ++resumes; }
    int switches = 0;
    int resumes = 0;
};

TEST_F(GameServices, OrientationReachesTheCurrentStateUnlessLocked) {
    // The game takes ownership on the push. The raw pointer is only for reading the counters and
    // must not be used once the stack is cleared below.
    auto* state = new OrientationState;
    game.PushState(std::unique_ptr<gxGameState>(state));

    game.SetOrientation(1);
    EXPECT_EQ(game.GetOrientation(), 1);
    EXPECT_EQ(state->switches, 1);
    EXPECT_EQ(state->resumes, 1);
    EXPECT_FALSE(game.IsPortrait());

    // With the lock on, SetOrientation neither stores the value nor tells the state, so the
    // orientation stays 1 and the counters stand still.
    game.m_services.orientationLock = 1;
    game.SetOrientation(2);
    EXPECT_EQ(game.GetOrientation(), 1);
    EXPECT_EQ(state->switches, 1);
    EXPECT_TRUE(game.IsPortrait());  // the lock answers for orientations 1 and 3

    game.m_services.orientationLock = 0;
    game.SetOrientation(2);
    EXPECT_TRUE(game.IsPortrait());
    game.ClearStateStack(false);
    game.SetOrientation(3);  // no state: only stored
    EXPECT_EQ(game.GetOrientation(), 3);
}

TEST_F(GameServices, BloomAndModelByDevice) {
    // Only devices 0 and 3 have bloom, and only 3 counts as a 3GS, so neither answer can be
    // derived from the other.
    const struct {
        int device;
        bool bloom, is3GS;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, false},
                 {3, true, true},  {4, false, false}, {5, false, false}};
    for (const auto& c : cases) {
        game.m_nDeviceType = c.device;
        EXPECT_EQ(game.ActivateBloomEffect(), c.bloom) << "device " << c.device;
        EXPECT_EQ(game.IsIphone3GS(), c.is3GS) << "device " << c.device;
    }
}

TEST_F(GameServices, CarTableAccessorsStayInsideTheTable) {
    CarInfo_Player a;
    a.modelId = 7;
    a.animObjectId = 8;
    a.price = 1000;
    a.sellValue = 600;
    CarInfo_Player b;
    b.modelId = 9;
    game.m_tables.cars = {a, b, b};

    EXPECT_EQ(game.GetCarCount(), 3);
    EXPECT_EQ(game.GetCarIndex(9), 1);  // the first match
    // No match gives 0, which is also the index of the first car. A caller cannot tell the two
    // apart from the result alone.
    EXPECT_EQ(game.GetCarIndex(5), 0);  // none
    EXPECT_EQ(game.GetCarModel(0), 7);
    EXPECT_EQ(game.GetCarAnmObject(0), 8);
    EXPECT_EQ(game.GetCarBuyPrice(0), 1000);
    EXPECT_EQ(game.GetCarBuySell(0), 600);
    // Index 3 is one past the last car and -1 lies before the first; both read as 0 instead of
    // touching the vector.
    EXPECT_EQ(game.GetCarModel(3), 0);
    EXPECT_EQ(game.GetCarBuyPrice(-1), 0);
}

TEST_F(GameServices, RandomEuSceneWalksTheSceneList) {
    const int keys[] = {k_RegionKeyUS, k_RegionKeyEU, k_RegionKeyUS, k_RegionKeyEU, k_RegionKeyEU};
    for (int key : keys) {
        SceneInfo s;
        s.regionKey = key;
        game.m_tables.scenes.push_back(s);
    }
    // The count is kept apart from the scene list and has to agree with it: the EU scenes are at
    // 1, 3 and 4. A draw of 2 means the second of them, index 3; counting from 0 would end at
    // index 4.
    game.m_tables.regionCountEU = 3;
    setRand(0);  // raw 15470, 15470 mod 3 = 2: the second EU scene
    EXPECT_EQ(game.GetRandomSceneIdx_EU(), 3);
    // The seed is the state after exactly one generator step, so drawing more often would shift
    // later random results.
    EXPECT_EQ(g_nRandomSeed, 1013904223u);

    game.m_tables.regionCountEU = 0;  // no EU scene: index 0, no division
    EXPECT_EQ(game.GetRandomSceneIdx_EU(), 0);
}

TEST(GameTables, StringAndPoliceIdsMapOnlyTheirRanges) {
    // Strings 1226 to 1237 map to cities 1 to 12 by subtracting 1225. The neighbours on both sides
    // give -1.
    const struct { int string, city; } cities[] = {{1225, -1}, {1226, 1}, {1237, 12}, {1238, -1}};
    for (const auto& c : cities) EXPECT_EQ(Game::GetCityIdFromString(c.string), c.city) << c.string;
    const struct { int type, model; } cops[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, -1}};
    for (const auto& c : cops) EXPECT_EQ(Game::GetModelForCopType(c.type), c.model) << c.type;
    EXPECT_EQ(Game::GetCarIdFromString(1290), 5);
}

TEST(GameTables, CurveAccelBendsTheInput) {
    // The four values fit 1.5·x − x²/8192. The square is subtracted for either sign, so the curve
    // is not symmetric: 4096 stays 4096 while -4096 becomes -8192. It peaks at 6144 and falls
    // beyond that.
    EXPECT_EQ(Game::CurveAccel(0.0f), 0.0f);
    EXPECT_EQ(Game::CurveAccel(4096.0f), 4096.0f);    // 6144 − 2048
    EXPECT_EQ(Game::CurveAccel(8192.0f), 4096.0f);    // 12288 − 8192
    EXPECT_EQ(Game::CurveAccel(-4096.0f), -8192.0f);  // −6144 − 2048
}

}  // namespace
