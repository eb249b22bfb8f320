// The menu base: item moves, the pad, taps and the queued action.
#include <gtest/gtest.h>

#include "TestStates.h"
#include "input/GamePad.h"
#include "input/TouchScreen.h"

namespace {

// A menu of items with ids 0..n−1, each with a 40 × 40 rectangle side by side from x = 0.
class TestMenu : public gxMenu {
public:
    // The log is held by reference, so it must outlive the menu.
    TestMenu(int flags, CallLog& log) : gxMenu(flags), m_log(log) {}

    // CreateItems must run first, since GetItem has nothing to return before it. Item, slot and
    // rectangle share the index i, which is how a tap on a rectangle finds its item. The function
    // returns void because ASSERT_EQ leaves it with a plain return.
    void Build(std::initializer_list<uint32_t> flags) {
        ASSERT_EQ(CreateItems(static_cast<int>(flags.size())), 0);
        int i = 0;
        for (uint32_t f : flags) {
            MenuItem* item = GetItem(i);
            item->slot = i;
            item->flags = f;
            AddRectangle(i, i * 40, 0, 40, 40);
            ++i;
        }
    }
    // Only records the call. An action that runs at once therefore appears in the log, while one
    // put in the delayed queue does not.
    void DoAction(int action, int value) override {
        m_log.push_back("action " + std::to_string(action) + " " + std::to_string(value));
    }
    void OnMenuUp() override {
        m_log.push_back("up");
        // The base call does the actual move. Without it the log would fill but the selection
        // would stay put.
        gxMenu::OnMenuUp();
    }
    void OnMenuDown() override {
        m_log.push_back("down");
        gxMenu::OnMenuDown();
    }
    // Left and right are logged without calling the base, as the tests only ask which handler the
    // pad reached.
    void OnMenuLeft() override { m_log.push_back("left"); }
    void OnMenuRight() override { m_log.push_back("right"); }

private:
    CallLog& m_log;
};

// Puts a TestMenu on the game's stack with a pad manager and an empty touch queue. The game owns
// the menu; the pointer here is for access only. Touch events are static, so they are cleared
// before and after a test to keep one test's fingers out of the next.
class Menu : public ::testing::Test, protected GameFixtureBase {
protected:
    Menu() {
        CTouchScreen::ClearEvents();
        game.m_pGamePadManager.reset(GamePadManager::GetInstance());  // the game deletes it
        menu = new TestMenu(0, log);
        game.PushState(std::unique_ptr<gxGameState>(menu));
        // Drops anything logged by the push, so a test sees only its own calls.
        log.clear();
    }
    ~Menu() override { CTouchScreen::ClearEvents(); }

    void Tap(int x, int y) {
        CTouchScreen::PadTouchEvent(x, y, 0);
        CTouchScreen::PadUntouchEvent(x, y, 0);
    }
    // One pad update with these keys newly pressed, then the menu's update.
    void PressKeys(TestMenu& m, int keys) {
        GamePad* pad = game.m_pGamePadManager->GetGamePad(0);
        // All keys are released and two updates pass before the press. Otherwise a key held since
        // the previous call would not count as newly pressed, and the menu would ignore it.
        pad->KeyboardKeyReleased(~0);
        game.m_pGamePadManager->Update();
        game.m_pGamePadManager->Update();
        pad->KeyboardKeyPressed(keys);
        game.m_pGamePadManager->Update();
        // The menu reads the pad in its own Update, so this has to follow the pad manager's.
        m.Update();
    }

    TestMenu* menu = nullptr;
};

TEST_F(Menu, MovesWrapAndSkipDisabledItems) {
    menu->Build({0, MENU_ITEM_DISABLED, MENU_ITEM_DISABLED, 0});
    menu->SetSelectedItem(0);
    // Only items 0 and 3 are enabled. Down from 0 passes over 1 and 2 to reach 3, and the next one
    // wraps round to 0; up does the same backwards.
    const struct {
        bool down;
        int selected;
    } steps[] = {{true, 3}, {true, 0}, {false, 3}, {false, 0}, {false, 3}};
    for (const auto& s : steps) {
        if (s.down) {
            menu->OnMenuDown();
        } else {
            menu->OnMenuUp();
        }
        EXPECT_EQ(menu->GetSelectedItem(), s.selected);
    }
}

TEST_F(Menu, AllDisabledItemsStopAfterOneTurn) {
    // With no enabled item a search for the next one would never finish. It has to give up after
    // one turn and keep the old selection.
    menu->Build({MENU_ITEM_DISABLED, MENU_ITEM_DISABLED, MENU_ITEM_DISABLED});
    menu->SetSelectedItem(1);
    menu->OnMenuUp();
    EXPECT_EQ(menu->GetSelectedItem(), 1);
    menu->OnMenuDown();
    EXPECT_EQ(menu->GetSelectedItem(), 1);
}

TEST_F(Menu, WithNoItemsNothingMoves) {
    menu->SetSelectedItem(0);
    menu->OnMenuUp();
    menu->OnMenuDown();
    PressKeys(*menu, PAD_KEY_SELECT);
    menu->OnMouseEnter(0, true);
    menu->OnMouseAction(0);
    EXPECT_EQ(menu->GetSelectedItem(), 0);
    EXPECT_EQ(menu->GetPendingItem(), -1);
    EXPECT_EQ(game.m_delayedActions.count, 0);
    // Both entries come from the direct calls above, so the pad's select added nothing.
    EXPECT_EQ(log, (CallLog{"up", "down"}));  // select with no items runs no action
}

TEST_F(Menu, TheFirstTapSelectsAndTheSecondQueuesTheAction) {
    menu->Build({0x10, 0x20, 0x40 | MENU_ITEM_DISABLED});
    menu->SetSelectedItem(0);
    // Item 1 covers x from 40 to 79. Item 0 is selected at this point, so the tap only moves the
    // selection.
    Tap(45, 10);  // item 1
    EXPECT_EQ(menu->GetSelectedItem(), 1);
    EXPECT_EQ(game.m_delayedActions.count, 0);
    Tap(45, 10);
    ASSERT_EQ(game.m_delayedActions.count, 1);
    EXPECT_EQ(game.m_delayedActions.entries[0].id, 1);
    // The queued value is the item's flags with 0x4000 added, unlike the pad's select, which
    // passes the flags alone.
    EXPECT_EQ(game.m_delayedActions.entries[0].value, 0x20 | 0x4000);
    EXPECT_EQ(menu->GetPendingItem(), -1);

    // A disabled item neither takes the selection nor queues an action; the count of 1 is left
    // from the tap before.
    Tap(85, 10);  // the disabled item 2
    EXPECT_EQ(menu->GetSelectedItem(), 1);
    EXPECT_EQ(game.m_delayedActions.count, 1);
    EXPECT_TRUE(log.empty());  // the action runs next frame, through the queue
}

TEST_F(Menu, ThePadMovesByTheMenusOrientationAndSelectRunsTheSelectedItem) {
    // This menu is not on the stack and has no items. That is enough for the direction cases,
    // because PressKeys calls its Update directly.
    TestMenu horizontal(k_MenuFlagHorizontal, log);
    // The pair along the menu's orientation maps to up and down, the other pair to left and right.
    // Within a pair the first key wins, as up does over down, but both pairs are handled in one
    // update: left, right and down together give "down" and then "left".
    const struct {
        TestMenu* m;
        int keys;
        CallLog calls;
    } cases[] = {
        {menu, PAD_KEY_UP, {"up"}},
        {menu, PAD_KEY_DOWN, {"down"}},
        {menu, PAD_KEY_UP | PAD_KEY_DOWN, {"up"}},
        {menu, PAD_KEY_LEFT, {"left"}},
        {menu, PAD_KEY_RIGHT, {"right"}},
        {menu, PAD_KEY_LEFT | PAD_KEY_RIGHT | PAD_KEY_DOWN, {"down", "left"}},
        {&horizontal, PAD_KEY_LEFT, {"up"}},
        {&horizontal, PAD_KEY_RIGHT, {"down"}},
        {&horizontal, PAD_KEY_UP, {"left"}},
        {&horizontal, PAD_KEY_DOWN, {"right"}},
        {menu, PAD_KEY_SELECT, {"action 1 32"}},
    };
    menu->Build({0x10, 0x20, 0x40});
    menu->SetSelectedItem(1);
    for (const auto& c : cases) {
        // The up and down cases really move the selection, so it is put back to 1 each time. The
        // select case depends on that: it expects item 1 with flags 0x20, which is 32.
        c.m->SetSelectedItem(1);
        log.clear();
        PressKeys(*c.m, c.keys);
        EXPECT_EQ(log, c.calls) << c.keys;
    }
}

TEST_F(Menu, CreateItemsReportsWhatFailed) {
    // Zero items is a success, not an error, and leaves GetItem with null to return.
    EXPECT_EQ(menu->CreateItems(0), 0);
    EXPECT_EQ(menu->GetItemCount(), 0);
    EXPECT_EQ(menu->GetItem(0), nullptr);
    ASSERT_TRUE(menu->CreateRects(2));
    EXPECT_EQ(menu->CreateItems(3), -1);  // the rectangle list is smaller
    EXPECT_EQ(menu->GetItemCount(), 0);
    // The failed call left the menu usable: two items fit the two reserved rectangles.
    EXPECT_EQ(menu->CreateItems(2), 0);
    EXPECT_EQ(menu->GetItemCount(), 2);
    EXPECT_NE(menu->GetItem(1), nullptr);
}

TEST_F(Menu, BackPopsTheMenu) {
    game.PushState(std::make_unique<TestMenu>(0, log));
    // OnBack goes to the top menu and removes it, so no pointer to it is kept for use afterwards.
    static_cast<gxMenu*>(game.CurrentState())->OnBack();
    EXPECT_EQ(game.CurrentState(), menu);
}

}  // namespace
