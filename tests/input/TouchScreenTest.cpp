// Finger events: the mapping onto the picture, the fingers down, and the calls into the top state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameStates.h"
#include "input/TouchScreen.h"
#include "support/ScopedGame.h"

namespace {

// Records every touch handler call with the current-touch fields it sees.
class TouchState : public gxGameState {
public:
    // The state writes into the fixture's log through a reference, so the log must outlive it.
    explicit TouchState(std::vector<std::string>& log) : m_log(log) {}
    void Update() override {}
    void ProcessOnMouseButtonDown() override { Note("down"); }
    void ProcessOnMouseButtonUp() override { Note("up"); }
    void ProcessOnMouseDrag() override { Note("drag"); }
    void ProcessOnMousePinch() override { m_log.push_back("pinch " + std::to_string(CTouchScreen::s_tMousePinch)); }

private:
    // An entry reads like "down 100,300 n1": the call, the position and the finger count. A down
    // already counts its own finger, while an up no longer does, so the last finger's release
    // gives n0.
    void Note(const char* what) {
        m_log.push_back(std::string(what) + " " + std::to_string(CTouchScreen::s_tMouseX) + "," +
                        std::to_string(CTouchScreen::s_tMouseY) + " n" + std::to_string(CTouchScreen::s_tMouseCount));
    }
    std::vector<std::string>& m_log;
};

class TouchScreen : public ::testing::Test {
protected:
    // The queue length is static and would carry over from an earlier test. The state is pushed in
    // the body, when log has been constructed.
    TouchScreen() {
        CTouchScreen::s_MouseEvenQueueLength = 0;
        game.PushState(std::make_unique<TouchState>(log));
    }
    // The finger list and the queue length are static too, so both are emptied for the next test.
    // The state comes off the stack here because log, declared last, is the first member
    // destroyed.
    ~TouchScreen() override {
        CTouchScreen::ClearEvents();
        CTouchScreen::s_MouseEvenQueueLength = 0;
        game.ClearStateStack(false);
    }

    ScopedGame scopedGame;
    // Must stay below scopedGame, since members are initialised in the order they are declared.
    Game& game = *scopedGame;
    std::vector<std::string> log;
};

TEST_F(TouchScreen, ASurfaceTouchReachesTheStateInPictureCoordinates) {
    // The expected points fit a quarter turn, picture x = surface y and picture y = 320 − surface
    // x: (20, 100) becomes (100, 300) and (30, 110) becomes (110, 290).
    CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_DOWN, 20, 100, 0);
    CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_MOVE, 30, 110, 0);
    CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_UP, 30, 110, 0);
    EXPECT_TRUE(log.empty());  // nothing before the frame handles the queue
    CTouchScreen::ProcessMouseEventQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"down 100,300 n1", "drag 110,290 n1", "up 110,290 n0"}));
    EXPECT_EQ(CTouchScreen::s_MouseEvenQueueLength, 0);
    EXPECT_EQ(game.m_nTapMarker, 2);
    EXPECT_EQ(game.m_nLastReleaseX, 110);
    EXPECT_EQ(game.m_nLastReleaseY, 290);
    EXPECT_EQ(CTouchScreen::s_tMouseDX, 0);  // a release has no movement
}

TEST_F(TouchScreen, ASecondDownForAFingerAlreadyDownActsAsAMove) {
    // Called directly, without the queue, the Pad functions take picture coordinates as they are.
    CTouchScreen::PadTouchEvent(100, 100, 3);
    CTouchScreen::PadTouchEvent(110, 95, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"down 100,100 n1", "drag 110,95 n1"}));
    EXPECT_EQ(CTouchScreen::s_mouseCount, 1);
    // The step since the finger's previous event: 110 − 100 and 95 − 100.
    EXPECT_EQ(CTouchScreen::s_tMouseDX, 10);
    EXPECT_EQ(CTouchScreen::s_tMouseDY, -5);
    CTouchScreen::PadMoveEvent(130, 100, 3);
    // The total counts from where the finger first went down at (100, 100), so x gives 130 − 100
    // and y is back at 0.
    EXPECT_EQ(CTouchScreen::s_tMouseTotalDX, 30);
    EXPECT_EQ(CTouchScreen::s_tMouseTotalDY, 0);
}

TEST_F(TouchScreen, AReleaseOrMoveOfAFingerNotDownDoesNothing) {
    CTouchScreen::PadUntouchEvent(5, 5, 0);  // no fingers at all
    CTouchScreen::PadTouchEvent(100, 100, 0);
    log.clear();
    // Cleared after the valid touch, so that any change below comes from the unknown finger.
    game.m_nTapMarker = 0;
    CTouchScreen::PadUntouchEvent(5, 5, 1);
    CTouchScreen::PadMoveEvent(5, 5, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(game.m_nTapMarker, 0);
    // -1 means that the event's finger was not found in the list.
    EXPECT_EQ(CTouchScreen::s_tCrtMouse, -1);
    EXPECT_EQ(CTouchScreen::s_mouseCount, 1);
}

TEST_F(TouchScreen, TwoFingersPinchByTheChangeOfTheirDistanceAndOneFingerDrags) {
    CTouchScreen::PadTouchEvent(100, 100, 0);
    CTouchScreen::PadTouchEvent(200, 100, 1);  // 100 apart
    EXPECT_FLOAT_EQ(CTouchScreen::s_tOldPinchdist, 100.0f);
    log.clear();
    CTouchScreen::PadMoveEvent(250, 100, 1);  // 150 apart
    // The change counts from the previous move, not from the first touch: 192.09 − 150 is logged
    // as 42.
    CTouchScreen::PadMoveEvent(100, 220, 0);  // √(150² + 120²) ≈ 192.09 apart
    CTouchScreen::PadUntouchEvent(250, 100, 1);
    // With one finger left, a move is a drag again.
    CTouchScreen::PadMoveEvent(90, 220, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"pinch 50", "pinch 42", "up 250,100 n1", "drag 90,220 n1"}));
}

TEST_F(TouchScreen, APinchEventIsHandledAtOnceAndNeverQueued) {
    // The change of distance travels in the y argument and is not mapped like a position. It is
    // negative when the fingers close in.
    CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_PINCH, 0, -12, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"pinch -12"}));
    EXPECT_EQ(CTouchScreen::s_MouseEvenQueueLength, 0);
}

TEST_F(TouchScreen, TheQueueAndTheFingerListKeepTheirLimits) {
    // Every event has its own finger id, so each one that is kept adds a finger when the queue is
    // processed.
    for (int i = 0; i < k_MaxMouseEvents + 5; ++i) {
        CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_DOWN, 10, 10, i);
    }
    EXPECT_EQ(CTouchScreen::s_MouseEvenQueueLength, k_MaxMouseEvents);
    CTouchScreen::ProcessMouseEventQueue();
    EXPECT_EQ(CTouchScreen::s_mouseCount, k_MaxMouseEvents);

    // These ids start with the five the full queue turned away. Had they been kept in place of
    // earlier ones, they would count as moves here and leave the list short.
    for (int finger = k_MaxMouseEvents; finger < k_MaxTouches; ++finger) {
        CTouchScreen::PadTouchEvent(20, 20, finger);
    }
    EXPECT_EQ(CTouchScreen::s_mouseCount, k_MaxTouches);
    log.clear();
    CTouchScreen::PadTouchEvent(40, 50, 999);  // a 61st finger: not recorded, the state still hears of it
    EXPECT_EQ(CTouchScreen::s_mouseCount, k_MaxTouches);
    EXPECT_EQ(CTouchScreen::s_tCrtMouse, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"down 40,50 n60"}));
}

TEST_F(TouchScreen, RemovingAFingerKeepsTheOrderOfTheOthers) {
    CTouchScreen::AddTouch(1, 1, 10);
    CTouchScreen::AddTouch(2, 2, 11);
    CTouchScreen::AddTouch(3, 3, 12);
    // Returns the index the finger had, or -1 when it is not in the list.
    EXPECT_EQ(CTouchScreen::RemoveTouch(11), 1);
    EXPECT_EQ(CTouchScreen::RemoveTouch(11), -1);
    // Finger 12 moves down from index 2 to 1, and its coordinates move with it.
    EXPECT_EQ(CTouchScreen::GetTouchIndex(12), 1);
    EXPECT_EQ(CTouchScreen::s_mouseItems[1].x, 3);
    CTouchScreen::ClearEvents();
    EXPECT_EQ(CTouchScreen::GetTouchIndex(10), -1);
}

}  // namespace
