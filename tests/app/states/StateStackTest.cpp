// The state stack on Game: ownership, order of calls, the error state and the skip-swap flag.
#include <gtest/gtest.h>

#include "TestStates.h"

namespace {

// Drives the game's state stack through pushes, pops, changes and clears, and checks the outcome
// mainly by the order of calls. Each LoggingState appends its create, release, resume and delete
// to the fixture's log, which a test compares whole, so a missing, extra or reordered call fails
// it. Tests clear the log after their setup pushes when only the later calls matter. The base
// fixture's destructor empties the stack while the log still exists, because deleting a state
// writes to it.
class StateStack : public ::testing::Test, protected GameFixtureBase {
protected:
    // The stack owns the state, so the returned pointer is only for comparisons and dangles once
    // the state is popped, replaced or refused by a full stack.
    LoggingState* Push(const char* name, int kind = STATE_KIND_NONE) {
        auto* s = new LoggingState(name, log, kind);
        game.PushState(std::unique_ptr<gxGameState>(s));
        return s;
    }
};

TEST_F(StateStack, PushCreatesAndPopReleasesDeletesAndResumesBelow) {
    LoggingState* a = Push("A");
    Push("B");
    EXPECT_EQ(game.CurrentState(), game.m_stack.states[1]);
    EXPECT_EQ(game.ParentState(), a);
    // With false, A gets no resume: the log goes straight from B.delete to C.create. The later pop
    // with true adds the single A.resume.
    game.PopState(false);
    Push("C");
    game.PopState(true);
    EXPECT_EQ(log, (CallLog{"A.create", "B.create", "B.release", "B.delete", "C.create", "C.release", "C.delete",
                            "A.resume"}));
    EXPECT_EQ(game.CurrentState(), a);
    EXPECT_EQ(game.ParentState(), nullptr);
}

TEST_F(StateStack, ChangeReplacesTopWithoutResumingBelow) {
    Push("A");
    Push("B");
    log.clear();
    auto* c = new LoggingState("C", log);
    game.ChangeState(std::unique_ptr<gxGameState>(c));
    EXPECT_EQ(log, (CallLog{"B.release", "B.delete", "C.create"}));
    EXPECT_EQ(game.CurrentState(), c);
    EXPECT_EQ(game.m_stack.top, 1);
}

TEST_F(StateStack, ChangeToNullWithThreeStackedLeavesTheErrorStateAlone) {
    Push("A");
    Push("B");
    Push("C");
    log.clear();
    // The top is dropped as in any change, so B is not resumed after C goes. The rest is then
    // cleared with resume, which is why A is resumed just before its own release.
    game.ChangeState(nullptr);
    EXPECT_EQ(log, (CallLog{"C.release", "C.delete", "B.release", "B.delete", "A.resume", "A.release", "A.delete"}));
    EXPECT_EQ(game.m_stack.top, 0);
    EXPECT_EQ(game.CurrentState(), game.m_stack.errorState.get());
    EXPECT_EQ(errorDeaths, 0);
}

TEST_F(StateStack, PushingNullClearsWithResumeAndPushesTheErrorState) {
    Push("A");
    Push("B");
    log.clear();
    game.PushState(nullptr);
    EXPECT_EQ(log, (CallLog{"B.release", "B.delete", "A.resume", "A.release", "A.delete"}));
    EXPECT_EQ(game.m_stack.top, 0);
    EXPECT_EQ(game.CurrentState(), game.m_stack.errorState.get());
}

// The stack holds only a borrowed pointer to the error state, which m_stack.errorState owns. Pop,
// change and clear each remove it here, and the death count must stay 0 throughout.
TEST_F(StateStack, TheErrorStateIsNeverDeletedAndCanBePushedAgain) {
    Push("A");
    game.SetExitErrorMode();
    EXPECT_EQ(game.CurrentState(), game.m_stack.errorState.get());
    EXPECT_EQ(game.ParentState(), game.m_stack.states[0]);
    game.PopState(true);
    game.SetExitErrorMode();
    game.ChangeState(std::make_unique<LoggingState>("B", log));
    game.SetExitErrorMode();
    game.ClearStateStack(true);
    EXPECT_EQ(errorDeaths, 0);
    EXPECT_EQ(game.m_stack.top, -1);
    game.SetExitErrorMode();
    EXPECT_EQ(game.CurrentState(), game.m_stack.errorState.get());
}

TEST_F(StateStack, EveryChangeSkipsThatFramesSwap) {
    const struct {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the game and log are
        // passed in.
        void (*op)(Game&, CallLog&);
    } cases[] = {
        {"push", [](Game& g, CallLog& l) { g.PushState(std::make_unique<LoggingState>("P", l)); }},
        {"pop", [](Game& g, CallLog&) { g.PopState(true); }},
        {"change", [](Game& g, CallLog& l) { g.ChangeState(std::make_unique<LoggingState>("X", l)); }},
        {"clear", [](Game& g, CallLog&) { g.ClearStateStack(false); }},
        {"error mode", [](Game& g, CallLog&) { g.SetExitErrorMode(); }},
    };
    for (const auto& c : cases) {
        Push("A");
        Push("B");
        // The two pushes have already set the flag; zeroing it ties the 1 checked below to the
        // operation under test.
        game.m_stack.skipSwap = 0;
        c.op(game, log);
        EXPECT_EQ(game.m_stack.skipSwap, 1) << c.what;
        game.ClearStateStack(false);
    }
}

TEST_F(StateStack, AFailedCreateLeavesTheStateOnTheStack) {
    auto* bad = new LoggingState("Bad", log, STATE_KIND_LOAD_GAME, -1);
    game.PushState(std::unique_ptr<gxGameState>(bad));
    EXPECT_EQ(game.CurrentState(), bad);
    // Bad is released although its Create returned -1, so a state's Release has to cope with a
    // creation that failed.
    game.ChangeState(std::make_unique<LoggingState>("Worse", log, STATE_KIND_NONE, -5));
    EXPECT_EQ(game.m_stack.top, 0);
    EXPECT_EQ(log, (CallLog{"Bad.create", "Bad.release", "Bad.delete", "Worse.create"}));
}

TEST_F(StateStack, IsStateActiveLooksThroughTheWholeStack) {
    Push("Menu", STATE_KIND_MAIN_MENU);
    Push("Loader", STATE_KIND_LOAD_GAME);
    // Puts the error state on top, so both kinds must be found below the current state.
    game.SetExitErrorMode();
    EXPECT_TRUE(game.IsStateActive(STATE_KIND_MAIN_MENU));
    EXPECT_TRUE(game.IsStateActive(STATE_KIND_LOAD_GAME));
    EXPECT_FALSE(game.IsStateActive(STATE_KIND_RUN));
    EXPECT_FALSE(game.IsStateActive(STATE_KIND_NONE));  // the error state answers no kind
    game.ClearStateStack(false);
    EXPECT_FALSE(game.IsStateActive(STATE_KIND_MAIN_MENU));
    EXPECT_EQ(game.CurrentState(), nullptr);
}

TEST_F(StateStack, APushOntoAFullStackIsRefusedAndWritesNothing) {
    for (int i = 0; i < k_StateStackSize; ++i) {
        Push(("S" + std::to_string(i)).c_str());
    }
    const auto before = game.m_stack.states;
    GS_Error* const errorState = game.m_stack.errorState.get();
    log.clear();
    game.m_stack.skipSwap = 0;
    game.PushState(std::make_unique<LoggingState>("Extra", log));
    // A second refused push, this time of the error state, which must be neither deleted nor
    // exchanged.
    game.SetExitErrorMode();
    EXPECT_EQ(log, (CallLog{"Extra.delete"}));  // handed over with the push, so deleted; never created
    EXPECT_EQ(game.m_stack.skipSwap, 0);        // the stack did not change: the frame is presented
    EXPECT_EQ(game.m_stack.top, k_StateStackSize - 1);
    EXPECT_EQ(game.m_stack.states, before);
    EXPECT_EQ(game.m_stack.errorState.get(), errorState);
    EXPECT_EQ(errorDeaths, 0);
}

TEST_F(StateStack, PopAndChangeOnAnEmptyStackDoNothing) {
    game.m_stack.skipSwap = 0;
    game.PopState(true);
    game.ChangeState(std::make_unique<LoggingState>("Orphan", log));
    EXPECT_EQ(game.m_stack.top, -1);
    EXPECT_EQ(game.m_stack.skipSwap, 0);
    EXPECT_EQ(log, (CallLog{"Orphan.delete"}));  // never put on the stack, so not leaked either
    EXPECT_EQ(game.CurrentState(), nullptr);
    EXPECT_EQ(game.ParentState(), nullptr);
}

TEST(FakeTime, AddsTheDigitsBelowTheLeadingOneModTen) {
    const struct {
        // For 1234 the digits after the 1 sum to 9, giving 1243; for 1999 they sum to 27, so 7 is
        // added, giving 2006.
        unsigned in, out;
    } cases[] = {{0, 0},       {7, 7},       {40, 40},         {95, 100},
                 {1234, 1243}, {1999, 2006}, {4294967295u, 2u}};  // the last: 53 mod 10 = 3 more, wrapping around
    for (const auto& c : cases) {
        EXPECT_EQ(Game::FakeTime(c.in), c.out) << c.in;
    }
}

}  // namespace
