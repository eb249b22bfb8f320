// Touch rectangles of a state and the base touch handlers, driven through the touch input as the frame loop does.
#include <gtest/gtest.h>

#include "TestStates.h"
#include "input/TouchScreen.h"
#include "platform/Platform.h"

namespace {

// Tests the list of touch rectangles a state carries, and the default handlers that react to
// presses, moves and releases. Events given to CTouchScreen reach the state on top of the game's
// stack within the same call, so a test can check the rectangle's fields right after sending one.
// LoggingState records the enter and action calls, which shows which rectangle was chosen. The
// touch queue is static and is therefore cleared around every test. Other tests use the list
// directly, without any touch.
class Rectangles : public ::testing::Test, protected GameFixtureBase {
protected:
    Rectangles() {
        CTouchScreen::ClearEvents();
        // The game owns the state after the push; this pointer lasts as long as the state stays on
        // the stack.
        state = new LoggingState("S", log);
        game.PushState(std::unique_ptr<gxGameState>(state));
        log.clear();
    }
    ~Rectangles() override { CTouchScreen::ClearEvents(); }

    // A finger put down and lifted at picture points (the queue's coordinates).
    void Tap(int x, int y) {
        CTouchScreen::PadTouchEvent(x, y, 0);
        CTouchScreen::PadUntouchEvent(x, y, 0);
    }

    LoggingState* state = nullptr;
};

TEST_F(Rectangles, FindRectTakesTheFirstMatchInListOrderWithInclusiveEdges) {
    ASSERT_TRUE(state->CreateRects(3));
    ASSERT_TRUE(state->AddRectangle(1, 10, 10, 20, 20));  // 10..29
    ASSERT_TRUE(state->AddRectangle(2, 0, 0, 100, 100));  // 0..99, under the first
    ASSERT_TRUE(state->AddRectangle(3, 0, 0, 100, 100));
    // A rectangle at 10 with width 20 ends at 29, and that pixel still belongs to it. At 30 the
    // larger rectangle 2 takes over. Rectangle 3 has the same bounds as 2 but comes later, so it
    // is not found.
    const struct {
        int x, y, id;
    } cases[] = {{10, 10, 1}, {29, 29, 1}, {30, 29, 2},   {29, 30, 2},
                 {9, 10, 2},  {99, 99, 2}, {100, 50, -1}, {-1, 0, -1}};
    for (const auto& c : cases) {
        // A point that hits nothing gives an entry with id -1, not null, so the result can be read
        // without a check. The search by id does return null when nothing is found.
        EXPECT_EQ(state->FindRect(c.x, c.y)->id, c.id) << c.x << "," << c.y;
    }
    // FindRect takes an id and RectAt a position: id 3 sits at position 2.
    EXPECT_EQ(state->FindRect(3), state->RectAt(2));
    EXPECT_EQ(state->FindRect(4), nullptr);
    EXPECT_EQ(state->RectAt(3), nullptr);
}

TEST_F(Rectangles, AReservedListNeverGrows) {
    ASSERT_TRUE(state->CreateRects(3));
    for (int id = 0; id < 3; ++id) {
        EXPECT_TRUE(state->AddRectangle(id, 0, 0, 10, 10));
    }
    EXPECT_FALSE(state->AddRectangle(3, 0, 0, 10, 10));
    EXPECT_EQ(state->RectCount(), 3);
    // Asking for more than the array holds fails, while asking for fewer succeeds and keeps it.
    // The room for all rectangles must therefore be reserved before the first one is added.
    EXPECT_FALSE(state->CreateRects(4));  // an existing array is not enlarged
    EXPECT_TRUE(state->CreateRects(2));

    LoggingState unreserved("U", log);
    EXPECT_TRUE(unreserved.AddRectangle(0, 0, 0, 10, 10));  // gets an array of one
    EXPECT_FALSE(unreserved.AddRectangle(1, 0, 0, 10, 10));
    EXPECT_EQ(unreserved.RectCount(), 1);
}

TEST_F(Rectangles, RemoveKeepsTheOrderAndAdjustMovesTheBounds) {
    ASSERT_TRUE(state->CreateRects(3));
    state->AddRectangle(1, 0, 0, 10, 10);
    state->AddRectangle(2, 20, 0, 10, 10);
    state->AddRectangle(3, 40, 0, 10, 10);
    EXPECT_TRUE(state->RemoveRectangle(2));
    EXPECT_FALSE(state->RemoveRectangle(2));
    ASSERT_EQ(state->RectCount(), 2);
    // The later entries move up in order. Order matters because the first match wins a touch.
    EXPECT_EQ(state->RectAt(0)->id, 1);
    EXPECT_EQ(state->RectAt(1)->id, 3);

    EXPECT_TRUE(state->AdjustRectangle(3, 100, 50, 20, 10));
    const RectEntry* r = state->FindRect(3);
    EXPECT_EQ(r->x0, 100.0f);
    EXPECT_EQ(r->y0, 50.0f);
    EXPECT_EQ(r->x1, 119.0f);
    EXPECT_EQ(r->y1, 59.0f);
    // The rest position moves together with x0. If it kept the old value, the rectangle would
    // count as scrolling and ease back.
    EXPECT_EQ(r->restX, 100.0f);
    // This form takes left, top, right and bottom, not a size. The y1 check tells them apart: read
    // as a height, 4 would give 2 + 4 − 1 = 5, whereas x1 would be 3 either way.
    const int bounds[4] = {1, 2, 3, 4};
    EXPECT_TRUE(state->AdjustRectangle(1, bounds));
    EXPECT_EQ(state->FindRect(1)->x1, 3.0f);
    EXPECT_EQ(state->FindRect(1)->y1, 4.0f);
    EXPECT_FALSE(state->AdjustRectangle(9, 0, 0, 1, 1));
    state->RemoveAllRectangles();
    EXPECT_EQ(state->RectCount(), 0);
}

TEST_F(Rectangles, ScrollingEasesLeftFasterThanRightAndSnaps) {
    ASSERT_TRUE(state->CreateRects(1));
    state->AddRectangle(1, 100, 0, 50, 50);
    RectEntry* r = state->FindRect(1);
    EXPECT_FALSE(state->isScrollingRectangle(1));

    // Scrolling shifts only the rest position, from 100 to 0. The rectangle itself moves in the
    // updates, here by 30 percent of the remaining way.
    state->ScrollRectangle(1, -100);  // rest 0: (3·0 + 7·100) / 10
    EXPECT_TRUE(state->isScrollingRectangle(1));
    state->UpdateScrollRectangle(1);
    EXPECT_FLOAT_EQ(r->x0, 70.0f);

    // The fields are set by hand to test a move to the right alone, which covers just a twentieth
    // of the distance per update.
    r->x0 = 0.0f;
    r->restX = 100.0f;  // (100 + 19·0) / 20
    state->UpdateScrollRectangle(1);
    EXPECT_FLOAT_EQ(r->x0, 5.0f);

    // Half a pixel away, the position is set to the target. Easing alone would give 10.025 and
    // never quite arrive, so isScrollingRectangle would stay true.
    r->x0 = 10.0f;
    r->restX = 10.5f;
    state->UpdateScrollRectangle(1);
    EXPECT_EQ(r->x0, 10.5f);
    EXPECT_FALSE(state->isScrollingRectangle(1));

    r->x0 = 600.0f;
    // Easing would give 615 here. Nobody can see the move, so it is done in one step.
    r->restX = 900.0f;  // both beyond the right edge: a jump
    state->UpdateScrollRectangle(1);
    EXPECT_EQ(r->x0, 900.0f);
}

TEST_F(Rectangles, AHiddenRectangleCanBeHitByNoPoint) {
    ASSERT_TRUE(state->CreateRects(1));
    state->AddRectangle(1, 10, 10, 100, 100);
    EXPECT_FALSE(state->isHiddenRectangle(1));
    EXPECT_TRUE(state->HideRectangle(1));
    EXPECT_TRUE(state->isHiddenRectangle(1));
    // Hiding adds 960 to both x0 and restX. Were the rest position left at 10, scrolling updates
    // would bring the rectangle back.
    EXPECT_EQ(state->FindRect(1)->x0, 970.0f);
    EXPECT_EQ(state->FindRect(1)->restX, 970.0f);
    // 970 and 1000 lie inside the shifted bounds and still miss, so being moved away is not what
    // protects it: the point search has to skip hidden rectangles.
    for (int x : {10, 50, 109, 970, 1000}) {
        EXPECT_EQ(state->FindRect(x, 50)->id, -1) << x;
    }
    // A second shift would put it at 1930, and one unhide would then no longer restore it to 10.
    state->HideRectangle(1);  // already hidden: stays
    EXPECT_EQ(state->FindRect(1)->x0, 970.0f);
    EXPECT_TRUE(state->UnhideRectangle(1));
    EXPECT_EQ(state->FindRect(1)->x0, 10.0f);
    EXPECT_EQ(state->FindRect(50, 50)->id, 1);
    EXPECT_FALSE(state->isHiddenRectangle(7));
}

TEST_F(Rectangles, APressMarksTheRectangleUnderTheFinger) {
    ASSERT_TRUE(state->CreateRects(2));
    state->AddRectangle(1, 100, 50, 40, 40);
    state->AddRectangle(2, 0, 0, 10, 10);
    // Only the press is sent, without a release, because the release would clear touched.
    CTouchScreen::PadTouchEvent(110, 65, 0);
    const RectEntry* r = state->FindRect(1);
    EXPECT_EQ(r->touched, 1);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->lastX, 110);
    EXPECT_EQ(r->lastY, 65);
    // The offset is the finger's place within the rectangle: 110 − 100 and 65 − 50.
    EXPECT_EQ(r->offsetX, 10);
    EXPECT_EQ(r->offsetY, 15);
    EXPECT_EQ(state->GetLastRect(), r);
    EXPECT_EQ(state->GetLastX(), 110);
    EXPECT_EQ(state->GetLastY(), 65);
    EXPECT_EQ(state->FindRect(2)->touched, 0);
    CTouchScreen::PadTouchEvent(300, 300, 1);  // on no rectangle: nothing
    EXPECT_EQ(log, (CallLog{"S.enter 1"}));
}

TEST_F(Rectangles, AReleaseOnTheBorderSetsLeftAndActsOnTheFirstRectangleOnly) {
    ASSERT_TRUE(state->CreateRects(2));
    state->AddRectangle(1, 0, 0, 100, 100);  // 0..99; the inner part is 3..96
    state->AddRectangle(2, 0, 0, 100, 100);
    const struct {
        int x, y;
        // left is 1 when the finger lifts within 3 pixels of an edge, so 2 and 97 set it while 3
        // and 96 do not. The action is still called in both cases; a handler that cares has to
        // look at left itself.
        uint8_t left;
    } cases[] = {{50, 50, 0}, {3, 50, 0}, {96, 96, 0}, {2, 50, 1}, {97, 50, 1}, {50, 99, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        log.clear();
        Tap(c.x, c.y);
        EXPECT_EQ(state->FindRect(1)->left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(state->FindRect(1)->touched, 0);
        EXPECT_EQ(log, (CallLog{"S.enter 1", "S.action 1"})) << c.x << "," << c.y;
    }
    // The release forgets the last rectangle, so GetLastRect is only useful between press and
    // release.
    EXPECT_EQ(state->GetLastRect(), nullptr);
    log.clear();
    Tap(200, 200);
    // The last case, at 0,0, left the flag at 1. A tap outside every rectangle clears it, though
    // no handler is called.
    EXPECT_EQ(state->FindRect(1)->left, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(Rectangles, DraggingAccumulatesAndLeavingSetsLeft) {
    ASSERT_TRUE(state->CreateRects(1));
    state->AddRectangle(1, 0, 0, 100, 100);
    CTouchScreen::PadTouchEvent(10, 10, 0);
    // The speed divides by the time between the two events, so the clock must advance by exactly
    // 100 ms for the expected 200 and 100 pixels per second.
    platform::Delay(100);
    CTouchScreen::PadMoveEvent(30, 20, 0);
    RectEntry* r = state->FindRect(1);
    EXPECT_EQ(r->touched, 1);
    EXPECT_EQ(r->dragDX, 20);
    EXPECT_EQ(r->dragDY, 10);
    EXPECT_EQ(r->lastX, 30);
    EXPECT_FLOAT_EQ(r->speedX, 200.0f);  // 20 pixels in 100 ms
    EXPECT_FLOAT_EQ(r->speedY, 100.0f);
    // x = 150 is past the right edge at 99. Leaving ends the touch and sets left, although the
    // finger is still down.
    CTouchScreen::PadMoveEvent(150, 20, 0);
    EXPECT_EQ(r->touched, 0);
    EXPECT_EQ(r->left, 1);
    // left marks only the move that crossed the edge, so a handler has to read it before the next
    // event.
    CTouchScreen::PadMoveEvent(160, 20, 0);  // was not touched: left is not set again
    EXPECT_EQ(r->left, 0);
}

}  // namespace
