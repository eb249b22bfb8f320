// The Game object's own small rules: device strings, slow-motion queries, orientation turns and focus changes.
#include "AppFixture.h"
#include "Lib3D/math/Matrix.h"
#include "ids/RaceTypes.h"
#include "ids/StateKinds.h"

namespace {

TEST(Game, DeviceStringNamesTheDeviceType) {
    // The match is on the whole string: a trailing space, an empty string and an unlisted device
    // each give type 0.
    const struct {
        const char* device;
        int type;
    } cases[] = {{"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPod1,1", 4},
                 {"iPod2,1", 5},   {"iPhone3,1", 0}, {"", 0},          {"iPhone1,1 ", 0}};
    Game game("iPhone1,1");
    for (const auto& c : cases) {
        game.SetDeviceTypeString(c.device);
        EXPECT_EQ(game.m_nDeviceType, c.type) << c.device;
    }
    game.SetDeviceTypeString(nullptr);
    EXPECT_EQ(game.m_nDeviceType, 0);
}

TEST(Game, ConstructionSetsTheStartValues) {
    Game game("iPhone1,1");
    EXPECT_EQ(game.m_nOrientation, 3);
    EXPECT_EQ(game.m_race.raceLast, -1);
    EXPECT_EQ(game.m_params.sceneId, 1);
    EXPECT_EQ(game.m_params.raceType, RACE_TYPE_NORMAL);
    EXPECT_EQ(game.m_params.laps, 3);
    EXPECT_EQ(game.m_params.opponents, 5);
    EXPECT_EQ(game.m_stack.top, -1);
    // The game clock starts at the platform's tick count rather than at 0; the comparison needs
    // both readings to fall on the same tick.
    EXPECT_EQ(game.m_clock.gameTime, static_cast<int32_t>(platform::Ticks()));
}

// Slow motion counts only while divisor and countdown are both non-zero; otherwise the share is 0
// and no update is skipped. The share is (divisor − countdown + 1) / divisor, so it grows as the
// countdown falls: 4 and 2 give 3 / 4 = 0.75, and a countdown of 1 gives 1.
TEST(Game, SlowMotionQueries) {
    const struct {
        int divisor;
        int countdown;
        float perc;
        bool skip;
    } cases[] = {{0, 0, 0.0f, false},       {3, 0, 0.0f, false}, {0, 2, 0.0f, false},
                 {3, 3, 1.0f / 3.0f, true}, {3, 1, 1.0f, true},  {4, 2, 0.75f, true}};
    Game game("iPhone1,1");
    for (const auto& c : cases) {
        game.m_slowMotion.divisor = c.divisor;
        game.m_slowMotion.countdown = c.countdown;
        EXPECT_FLOAT_EQ(game.GetSlowMotionFramePerc(), c.perc) << c.divisor << "/" << c.countdown;
        EXPECT_EQ(game.SlowMotionSkipUpdate(), c.skip) << c.divisor << "/" << c.countdown;
    }
    game.StartSlowMotion();
    EXPECT_EQ(game.m_slowMotion.active, 1);
    // Ending clears divisor and countdown along with the flag; with both at 0 the queries answer
    // as in the first row.
    game.EndSlowMotion();
    EXPECT_EQ(game.m_slowMotion.active, 0);
    EXPECT_EQ(game.m_slowMotion.divisor, 0);
    EXPECT_EQ(game.m_slowMotion.countdown, 0);
}

// Orientation 3: a landscape point (x, y) of the 2D space lands on the portrait surface at (320 − y, x); 3D
// turns by −90°, so (1, 0) goes to (0, −1).
TEST(Game, OrientationTurnsMatrices) {
    Game game("iPhone1,1");
    // With the offset, (100, 300) becomes (320 − 300, 100) = (20, 100), and the origin shows the
    // shift of 320 alone. Without it only the turn is left.
    const struct {
        bool offset;
        float in[3];
        float out[3];
    } cases[] = {{true, {100, 300, 0}, {20, 100, 0}},
                 {true, {0, 0, 0}, {320, 0, 0}},
                 {false, {1, 0, 0}, {0, -1, 0}},
                 {false, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& c : cases) {
        CMatrix m;
        game.ApplyOrientationRot(m, c.offset);
        float p[3] = {};
        m.TransformVector(p, c.in);
        EXPECT_NEAR(p[0], c.out[0], 1e-3f) << c.in[0] << "," << c.in[1];
        EXPECT_NEAR(p[1], c.out[1], 1e-3f) << c.in[0] << "," << c.in[1];
    }
    // Orientation 0 leaves the matrix as constructed, even with the offset asked for.
    game.m_nOrientation = 0;
    CMatrix unchanged;
    game.ApplyOrientationRot(unchanged, true);
    EXPECT_EQ(unchanged.m, CMatrix().m);
}

TEST_F(AppTest, PauseAndResumeMarkTheGameOnce) {
    GamePause();
    GamePause();
    EXPECT_EQ(game->m_bWasSuspended, 1);
    // Cleared by hand so that a second suspension would show. Clearing it does not let the next
    // GamePause through, so the paused state is kept apart from this flag.
    game->m_bWasSuspended = 0;
    GamePause();  // still paused: no second suspension
    EXPECT_EQ(game->m_bWasSuspended, 0);
    // Only a resume lets the next pause suspend the game again.
    GameResume();
    GamePause();
    EXPECT_EQ(game->m_bWasSuspended, 1);
    GameResume();
}

// Without a scene no race is running, so a resume over the race state opens no pause menu.
TEST_F(AppTest, ResumeOverARaceWithoutAScene) {
    Probe race;
    Push(race, STATE_KIND_RUN);
    game->Resume();
    EXPECT_EQ(game->m_bPauseOnResume, 0);
}

}  // namespace
