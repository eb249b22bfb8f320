// The frame loop: logic steps of a race from real time, slow motion, delayed actions, resume and drawing.
#include "AppFixture.h"
#include "core/Singleton.h"
#include "ids/StateKinds.h"
#include "input/KeyQueue.h"

namespace {

TEST_F(AppTest, FirstRaceFrameRunsOneStepInHookOrder) {
    Probe race;
    Push(race, STATE_KIND_RUN);
    const int32_t gameTime = game->m_clock.gameTime;

    Frame(0);

    EXPECT_EQ(race.updates, 1);
    EXPECT_EQ(game->m_clock.logicStepCounter, 1);
    EXPECT_EQ(game->m_race.accumulator, 0);
    EXPECT_EQ(game->m_race.simulatedTime, 40);
    EXPECT_EQ(game->m_clock.gameTime, gameTime + 40);
    const std::vector<std::string> order = {"replay0", "update", "replay1", "save", "cars", "resetSlow", "render"};
    EXPECT_EQ(race.calls, order);
    EXPECT_TRUE(race.drewWhileRenderActive);
    EXPECT_FALSE(game->IsRenderActive());
}

// Each row is one frame after the previous one; the accumulator carries what a step did not use.
TEST_F(AppTest, RaceStepsFollowTheGapSinceTheLastFrame) {
    Probe race;
    Push(race, STATE_KIND_RUN);
    Frame(0);  // the clock starts; one step

    const struct {
        uint32_t gap;
        int steps;
        int32_t accumulator;
        int32_t raceTime;
    } frames[] = {
        {800, 20, 0, 800},                   // the longest gap that is simulated
        {801, 0, 0, 800},                    // dropped: the race time does not move
        {39, 0, 39, 839},  {41, 2, 0, 880},  // 39 + 41 = 80
        {0, 0, 0, 880},
    };
    for (const auto& f : frames) {
        const int before = race.updates;
        Frame(f.gap);
        EXPECT_EQ(race.updates - before, f.steps) << "gap " << f.gap;
        EXPECT_EQ(game->m_race.accumulator, f.accumulator) << "gap " << f.gap;
        EXPECT_EQ(game->m_race.raceTime, f.raceTime) << "gap " << f.gap;
    }
    EXPECT_EQ(game->m_race.simulatedTime, 40 * 23);
    EXPECT_EQ(race.renders, 6);
}

// Divisor 3: three in-between frames, then one full step; 40 / 3 = 13 ms of game time each frame; the display
// counter moves once a cycle.
TEST_F(AppTest, SlowMotionRunsOneStepEveryFourFrames) {
    Probe race;
    Push(race, STATE_KIND_RUN);
    game->m_slowMotion.divisor = 3;
    const int32_t displayFrames = game->m_clock.displayFrameCounter;

    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int frame = 1; frame <= 4; ++frame) {
            const int32_t gameTime = game->m_clock.gameTime;
            const int updates = race.updates;
            const int slow = race.slowMotionUpdates;
            Frame(40);
            const bool full = frame == 4;
            EXPECT_EQ(race.updates - updates, full ? 1 : 0) << "cycle " << cycle << " frame " << frame;
            EXPECT_EQ(race.slowMotionUpdates - slow, full ? 0 : 1) << "cycle " << cycle << " frame " << frame;
            EXPECT_EQ(game->m_clock.gameTime - gameTime, 13) << "cycle " << cycle << " frame " << frame;
        }
    }
    EXPECT_EQ(game->m_clock.displayFrameCounter - displayFrames, 2);
    EXPECT_EQ(game->m_clock.logicStepCounter, 2);
    EXPECT_EQ(race.renders, 8);
}

// In slow motion a race state that takes itself off the stack is not drawn, yet its frame ends as any frame does:
// the frame rate, the key release and the tap countdown. Only the normal-speed step loop ends a frame early.
TEST_F(AppTest, ASlowMotionStateThatLeavesTheStackStillEndsItsFrame) {
    const struct {
        const char* when;
        int framesBefore;  // divisor 3: three in-between frames, then the one step
        bool inStep;
    } cases[] = {{"an in-between frame", 0, false}, {"the slow-motion step", 3, true}};
    for (const auto& c : cases) {
        game.Restart();
        Probe race;
        Probe next;
        ProbeState* state = Push(race, STATE_KIND_RUN);
        Frame(40);  // at normal speed, so that the frame rate has a frame before it
        game->m_slowMotion.divisor = 3;
        for (int i = 0; i < c.framesBefore; ++i) Frame(40);
        const auto leave = [&] { game->ChangeState(std::make_unique<ProbeState>(next, STATE_KIND_NONE)); };
        if (c.inStep) {
            state->onUpdate = [&](int) { leave(); };
        } else {
            state->onSlowMotion = leave;
        }
        const int rendersBefore = race.renders;
        game->m_nTapMarker = 2;
        game->m_clock.frameRate = 0;

        Frame(40);

        EXPECT_EQ(race.calls.back(), c.inStep ? "update" : "slow") << c.when;  // no call after it left
        EXPECT_EQ(race.renders, rendersBefore) << c.when;
        EXPECT_EQ(next.renders, 0) << c.when;
        EXPECT_EQ(game->m_nTapMarker, 1) << c.when;
        EXPECT_EQ(game->m_clock.frameRate, 25) << c.when;
    }
}

// A state pushed by a logic step ends the frame: no further step, no drawing, no key release, no tap countdown.
// The next frame, with the new state on top, does all of that.
TEST_F(AppTest, StackChangeInsideTheSteppingLoopEndsTheFrame) {
    Probe race;
    Probe menu;
    ProbeState* state = Push(race, STATE_KIND_RUN);
    Frame(0);
    state->onUpdate = [&](int n) {
        if (n == 3) {
            game->PushState(std::make_unique<ProbeState>(menu, STATE_KIND_INGAME_MENU));
        }
    };
    CKeyQueue* keys = CSingleton<CKeyQueue>::GetInstance();
    keys->AddKeyToQueue(0x10);
    game->m_nTapMarker = 2;

    Frame(200);  // room for five steps; the second one pushes

    EXPECT_EQ(race.updates, 3);
    EXPECT_EQ(race.renders, 1);  // the first frame's
    EXPECT_EQ(game->m_race.accumulator, 120);
    EXPECT_EQ(game->m_nTapMarker, 2);
    EXPECT_EQ(keys->GetKeyPressedMask(), 0x10);

    Frame(40);
    EXPECT_EQ(menu.updates, 1);
    EXPECT_EQ(menu.renders, 1);
    EXPECT_EQ(game->m_nTapMarker, 1);
    EXPECT_EQ(keys->GetKeyPressedMask(), 0);
    EXPECT_EQ(race.updates, 3);  // covered: the race is not stepped
}

TEST_F(AppTest, StateThatLeavesTheStackInAStepGetsNoFurtherCall) {
    Probe race;
    Probe next;
    ProbeState* state = Push(race, STATE_KIND_RUN);
    state->onUpdate = [&](int) { game->ChangeState(std::make_unique<ProbeState>(next, STATE_KIND_NONE)); };

    Frame(0);

    const std::vector<std::string> calls = {"replay0", "update"};
    EXPECT_EQ(race.calls, calls);
    EXPECT_EQ(next.updates, 0);
    EXPECT_EQ(next.renders, 0);
}

TEST_F(AppTest, OutsideARaceTheStateUpdatesOnceWhateverTheTime) {
    Probe menu;
    Push(menu, STATE_KIND_MAIN_MENU);
    game->m_slowMotion.divisor = 2;
    for (uint32_t gap : {0u, 40u, 2000u}) {
        Frame(gap);
    }
    EXPECT_EQ(menu.updates, 3);
    EXPECT_EQ(menu.renders, 3);
    EXPECT_EQ(menu.slowMotionUpdates, 0);
    EXPECT_EQ(game->m_clock.logicStepCounter, 0);
}

TEST_F(AppTest, DelayedActionsRunNewestFirstAndAFiftyFirstIsDropped) {
    Probe menu;
    Push(menu, STATE_KIND_MAIN_MENU);
    for (int i = 0; i < 51; ++i) {
        game->PushDelayedAction(i, 1000 + i);
    }
    EXPECT_EQ(game->m_delayedActions.count, 50);

    Frame(40);

    ASSERT_EQ(menu.actions.size(), 50u);
    EXPECT_EQ(menu.actions.front(), std::make_pair(49, 1049));
    EXPECT_EQ(menu.actions.back(), std::make_pair(0, 1000));
    EXPECT_EQ(game->m_delayedActions.count, 0);
}

TEST_F(AppTest, DelayedActionThatChangesTheTopDropsTheRest) {
    Probe menu;
    Probe next;
    ProbeState* state = Push(menu, STATE_KIND_MAIN_MENU);
    state->onAction = [&](int id) {
        if (id == 2) {
            game->PushState(std::make_unique<ProbeState>(next, STATE_KIND_NONE));
        }
    };
    for (int id : {1, 2, 3}) {
        game->PushDelayedAction(id, 0);
    }

    Frame(40);

    const std::vector<std::pair<int, int>> ran = {{3, 0}, {2, 0}};
    EXPECT_EQ(menu.actions, ran);
    EXPECT_EQ(next.updates, 1);  // the new top is this frame's state
    EXPECT_EQ(next.renders, 1);
    EXPECT_EQ(menu.updates, 0);
    EXPECT_EQ(game->m_delayedActions.count, 0);
}

TEST_F(AppTest, ActionQueuedByAnActionRunsNextFrame) {
    Probe menu;
    ProbeState* state = Push(menu, STATE_KIND_MAIN_MENU);
    state->onAction = [&](int id) {
        if (id == 1) {
            game->PushDelayedAction(9, 0);
        }
    };
    game->PushDelayedAction(1, 0);

    Frame(40);
    ASSERT_EQ(menu.actions.size(), 1u);
    Frame(40);
    ASSERT_EQ(menu.actions.size(), 2u);
    EXPECT_EQ(menu.actions[1].first, 9);
}

TEST_F(AppTest, ResumeReleasesFingersOnlyOnceTheMovieIsGone) {
    Probe movie;
    Push(movie, STATE_KIND_TRAILER_MOVIE);
    CTouchScreen::AddTouch(100, 100, 0);
    game->Suspend();
    game->Resume();

    Frame(40);
    EXPECT_EQ(CTouchScreen::s_mouseCount, 1);
    EXPECT_EQ(game->m_bWasSuspended, 1);

    Probe menu;
    game->ChangeState(std::make_unique<ProbeState>(menu, STATE_KIND_MAIN_MENU));
    Frame(40);
    EXPECT_EQ(CTouchScreen::s_mouseCount, 0);
    EXPECT_EQ(game->m_bWasSuspended, 0);
    EXPECT_EQ(game->m_nTapMarker, 1);  // the release marks a tap; the frame's end lowers it
}

TEST_F(AppTest, EmptyStackFrameDoesNothing) {
    game->PushDelayedAction(1, 2);
    game->m_nTapMarker = 2;
    const FrameClock clock = game->m_clock;

    Frame(40);

    EXPECT_EQ(game->m_clock.displayFrameCounter, clock.displayFrameCounter);
    EXPECT_EQ(game->m_clock.frameStart, clock.frameStart);
    EXPECT_EQ(game->m_delayedActions.count, 1);
    EXPECT_EQ(game->m_nTapMarker, 2);
}

TEST_F(AppTest, FrameRateIsTheInverseOfTheFrameTime) {
    Probe menu;
    Push(menu, STATE_KIND_MAIN_MENU);
    Frame(40);
    Frame(40);
    EXPECT_EQ(game->m_clock.frameRate, 25);
    Frame(0);
    EXPECT_EQ(game->m_clock.frameRate, 0);
    Frame(300);
    EXPECT_EQ(game->m_clock.frameRate, 3);
}

}  // namespace
