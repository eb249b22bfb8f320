// The base game state with its touch rectangles and touch handlers, the menu base and the error state.
#include "app/GameStates.h"

#include <cmath>

#include "app/Game.h"
#include "app/GameServices.h"
#include "audio/SoundManager.h"
#include "input/GamePad.h"
#include "input/TouchScreen.h"

namespace {

constexpr int k_BorderPixels = 3;     // a release this close to an edge lifts the finger off the rectangle
constexpr float k_ScrollSnap = 0.5f;  // closer than this, x0 snaps to its rest
constexpr int k_MsPerSecond = 1000;

int NowMs() { return GetCurrentTimeMiliseconds(); }

// Each finger down at the last handled event, as a point.
template <typename F>
void ForEachTouch(F&& f) {
    const int count = CTouchScreen::s_mouseCount;
    // The k_MaxTouches bound caps the index into s_mouseItems whatever the touch count says.
    for (int i = 0; i < count && i < k_MaxTouches; ++i) {
        f(CTouchScreen::s_mouseItems[i].x, CTouchScreen::s_mouseItems[i].y);
    }
}

}  // namespace

// --- RectEntry ------------------------------------------------------------------------------------------------

RectEntry::RectEntry(int rectId, int left, int top, int right, int bottom) { Init(rectId, left, top, right, bottom); }

void RectEntry::Init(int rectId, int left, int top, int right, int bottom) {
    *this = RectEntry{};
    id = rectId;
    x0 = static_cast<float>(left);
    y0 = static_cast<float>(top);
    x1 = static_cast<float>(right);
    y1 = static_cast<float>(bottom);
    // A new rectangle rests where it stands. A rest of 0 would make every new rectangle ease toward the left
    // edge on the next scroll update; the menus rely on a rectangle that nobody scrolled staying put.
    restX = x0;
}

// The comparison is made in float because x0 takes fractional values while a rectangle scrolls:
// with x0 at 70.5, pixel 70 is outside and pixel 71 inside.
bool RectEntry::Contains(int x, int y) const {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return x0 <= fx && fx <= x1 && y0 <= fy && fy <= y1;
}

// The first finger in the touch array that lies inside wins; x and y are left untouched when the
// answer is false.
bool RectEntry::IsSelected(int& x, int& y) const {
    const int count = CTouchScreen::s_tMouseCount;
    for (int i = 0; i < count && i < k_MaxTouches; ++i) {
        const MouseItem& touch = CTouchScreen::s_mouseItems[i];
        if (Contains(touch.x, touch.y)) {
            x = touch.x;
            y = touch.y;
            return true;
        }
    }
    return false;
}

// --- gxGameState: life and the base operations ----------------------------------------------------------------

gxGameState::gxGameState() : m_pGame(g_pMainGameClass) {}

// The list holds plain pointers, so the rectangles have to be deleted here, while the list still
// knows them.
gxGameState::~gxGameState() { RemoveAllRectangles(); }

// These defaults do nothing, so a state overrides only the operations it needs; Update is the one
// that each concrete state has to supply.
bool gxGameState::isKindOf(int) { return false; }
int gxGameState::Create() { return 0; }
void gxGameState::Release() {}
void gxGameState::Render() {}
void gxGameState::Resume() {}
void gxGameState::ForceTerminate() {}
void gxGameState::UpdateSlowMotion() {}
void gxGameState::ResetSlowMotion() {}
void gxGameState::UpdateCarsConstFPS() {}
void gxGameState::SavePositionConstFPS() {}
void gxGameState::updateReplay(bool) {}
void gxGameState::SwitchOrientation() {}
void gxGameState::DoAction(int, int) {}
void gxGameState::ProcessOnMousePinch() {}
void gxGameState::OnMouseEnter(int, bool) {}
void gxGameState::OnMouseLeave(int) {}
void gxGameState::OnMouseAction(int) {}
void gxGameState::OnMouseDrag(int, int, int, int) {}

// --- gxGameState: rectangles ----------------------------------------------------------------------------------

bool gxGameState::CreateRects(int n) {
    if (n == 0) {
        RemoveAllRectangles();  // the list forgets its pointers: the rectangles go first
    }
    return m_rects.Resize(n);
}

bool gxGameState::AddRectangle(int id, int x, int y, int w, int h) {
    // The corners are inclusive, hence the − 1: x = 10 with w = 100 covers pixels 10 to 109. Until
    // the list has accepted the pointer, rect owns the entry, so the failing path leaks nothing.
    auto rect = std::make_unique<RectEntry>(id, x, y, x + w - 1, y + h - 1);
    if (!m_rects.Add(rect.get())) {
        return false;  // the list is full: the new rectangle goes with rect
    }
    rect.release();  // the list holds it now; the destructor deletes it
    return true;
}

bool gxGameState::RemoveRectangle(int id) {
    for (int i = 0; i < m_rects.Count(); ++i) {
        if (m_rects[i]->id == id) {
            // GetLastRect hands this pointer out, so it is cleared before the delete rather than
            // left pointing at freed memory.
            if (m_pLastRect == m_rects[i]) {
                m_pLastRect = nullptr;
            }
            delete m_rects[i];
            m_rects.RemoveAt(i);
            return true;
        }
    }
    return false;
}

void gxGameState::RemoveAllRectangles() {
    for (int i = 0; i < m_rects.Count(); ++i) {
        delete m_rects[i];
    }
    m_rects.Clear();
    m_pLastRect = nullptr;
}

bool gxGameState::AdjustRectangle(int id, int x, int y, int w, int h) {
    RectEntry* r = FindRect(id);
    if (r == nullptr) {
        return false;
    }
    r->x0 = static_cast<float>(x);
    r->y0 = static_cast<float>(y);
    r->x1 = static_cast<float>(x + w - 1);
    r->y1 = static_cast<float>(y + h - 1);
    // Moving the rest along with x0 ends a scroll in progress; otherwise the next
    // UpdateScrollRectangle would pull the rectangle back toward its old target.
    r->restX = r->x0;
    return true;
}

bool gxGameState::AdjustRectangle(int id, const int bounds[4]) {
    RectEntry* r = FindRect(id);
    if (r == nullptr || bounds == nullptr) {
        return false;
    }
    // Unlike the overload above, this one takes the right and bottom edges as they are, without
    // the − 1, and leaves restX alone, so isScrollingRectangle answers true afterwards if the new
    // x0 differs from it.
    r->x0 = static_cast<float>(bounds[0]);
    r->y0 = static_cast<float>(bounds[1]);
    r->x1 = static_cast<float>(bounds[2]);
    r->y1 = static_cast<float>(bounds[3]);
    return true;
}

bool gxGameState::ScrollRectangle(int id, int dx) {
    RectEntry* r = FindRect(id);
    if (r == nullptr) {
        return false;
    }
    // The target is measured from where the rectangle stands now, not from its previous rest, so
    // calls made during a scroll don't add up. From x0 = 100, dx = −50 sets the rest to 50; one
    // step later x0 is 85, and the same call then sets it to 35.
    r->restX = r->x0 + static_cast<float>(dx);
    return true;
}

bool gxGameState::isScrollingRectangle(int id) {
    const RectEntry* r = FindRect(id);
    return r != nullptr && r->restX != r->x0;
}

// Moving left covers 30 % of the gap a step, moving right 5 %; a rectangle parked off the right edge jumps.
bool gxGameState::UpdateScrollRectangle(int id) {
    RectEntry* r = FindRect(id);
    if (r == nullptr) {
        return false;
    }
    const float c = r->x0;
    const float rest = r->restX;
    const float screen = static_cast<float>(OS_SCREEN_W);
    // Both positions are beyond the right edge, so there is no visible movement to ease and the
    // rest is taken at once.
    if (c > screen && rest > screen) {
        r->x0 = rest;
    } else if (std::fabs(rest - c) <= k_ScrollSnap) {
        // Each easing step covers only a share of the gap, so the last half pixel is closed by
        // assignment. That makes x0 exactly equal to restX, which isScrollingRectangle needs
        // before it answers false.
        r->x0 = rest;
    } else if (rest < c) {
        // With x0 = 100 and a rest of 0 this gives 70, then 49. The branch below is slower: from 0
        // toward 100 it gives 5, then 9.75.
        r->x0 = (3.0f * rest + 7.0f * c) / 10.0f;
    } else {
        r->x0 = (rest + 19.0f * c) / 20.0f;
    }
    return true;
}

bool gxGameState::HideRectangle(int id) {
    RectEntry* r = FindRect(id);
    if (r == nullptr) {
        return false;
    }
    // The test keeps a second call from shifting the rectangle again: x0 = 100 becomes 1060, which
    // is no longer below 480. Only x0 moves, so it passes x1 and Contains fails for every point.
    // UnhideRectangle takes the same 960 off.
    if (r->x0 < static_cast<float>(OS_SCREEN_W)) {
        r->x0 += static_cast<float>(2 * OS_SCREEN_W);
    }
    // The rest follows the jump, so a later scroll update doesn't ease the hidden rectangle back
    // into the picture. This also drops any scroll that was under way.
    r->restX = r->x0;
    return true;
}

bool gxGameState::UnhideRectangle(int id) {
    RectEntry* r = FindRect(id);
    if (r == nullptr) {
        return false;
    }
    if (r->x0 > static_cast<float>(OS_SCREEN_W)) {
        r->x0 -= static_cast<float>(2 * OS_SCREEN_W);
    }
    r->restX = r->x0;
    return true;
}

bool gxGameState::isHiddenRectangle(int id) {
    const RectEntry* r = FindRect(id);
    return r != nullptr && r->x0 > static_cast<float>(OS_SCREEN_W);
}

RectEntry* gxGameState::FindRect(int id) {
    for (int i = 0; i < m_rects.Count(); ++i) {
        if (m_rects[i]->id == id) {
            return m_rects[i];
        }
    }
    return nullptr;
}

// Where rectangles overlap, the one added first wins. The answer is never null: a miss gives the
// address of m_emptyRect, and callers compare against that address.
RectEntry* gxGameState::FindRect(int x, int y) {
    for (int i = 0; i < m_rects.Count(); ++i) {
        if (m_rects[i]->Contains(x, y)) {
            return m_rects[i];
        }
    }
    return &m_emptyRect;
}

RectEntry* gxGameState::RectAt(int i) { return i >= 0 && i < m_rects.Count() ? m_rects[i] : nullptr; }

// --- gxGameState: touch handlers ------------------------------------------------------------------------------

void gxGameState::TrackTouchesInside(RectEntry& r, int now) {
    ForEachTouch([&](int x, int y) {
        if (!r.Contains(x, y)) {
            return;
        }
        // Movement is measured from the last position seen inside, which a press sets to its own
        // point, so the first move after a press counts from where the finger landed.
        r.dragDX += x - r.lastX;
        r.dragDY += y - r.lastY;
        r.lastX = x;
        r.lastY = y;
        r.touched = 1;
        // No time has passed when two events share a millisecond, or when a second finger is
        // handled in the same call; skipping the division avoids a zero divisor and keeps the
        // previous speed. A drag of 12 pixels over 40 ms gives 300 pixels per second.
        if (now != r.time) {
            const float elapsed = static_cast<float>(now - r.time);
            r.speedX = static_cast<float>(r.dragDX * k_MsPerSecond) / elapsed;
            r.speedY = static_cast<float>(r.dragDY * k_MsPerSecond) / elapsed;
        }
        r.time = now;
    });
}

void gxGameState::ProcessOnMouseButtonDown() {
    const int x = CTouchScreen::s_tMouseX;
    const int y = CTouchScreen::s_tMouseY;
    RectEntry* r = FindRect(x, y);
    // A press outside the rectangles changes nothing, so m_pLastRect and the last press position
    // keep their earlier values.
    if (r == &m_emptyRect) {
        return;
    }
    m_bPressByte = 0;
    r->left = 0;
    r->touched = 1;
    r->lastX = x;
    r->lastY = y;
    r->dragDX = 0;
    r->dragDY = 0;
    r->speedX = 0.0f;
    r->speedY = 0.0f;
    r->time = NowMs();
    // The grab point is kept relative to the corner: a press at x = 130 on a rectangle with x0 =
    // 100 stores 30.
    r->offsetX = static_cast<int>(static_cast<float>(x) - r->x0);
    r->offsetY = static_cast<int>(static_cast<float>(y) - r->y0);
    m_pLastRect = r;
    m_nLastX = x;
    m_nLastY = y;
    // The handler is called last, so it sees the entry, m_pLastRect and the last position already
    // updated for this press.
    OnMouseEnter(r->id, true);
}

// A release inside a rectangle but within its border (3 pixels) marks the finger as having left it.
void gxGameState::ProcessOnMouseButtonUp() {
    const int x = CTouchScreen::s_tMouseX;
    const int y = CTouchScreen::s_tMouseY;
    const int now = NowMs();
    for (int i = 0; i < m_rects.Count(); ++i) {
        RectEntry& r = *m_rects[i];
        r.flag = 0;
        r.left = 0;
        r.touched = 0;
        TrackTouchesInside(r, now);
        // For a rectangle spanning x 10 to 109 the inner part is 13 to 106. A release at x = 11
        // therefore sets left, yet it still lies inside the rectangle, so the loop further down
        // reports its action as well.
        const bool inInner =
            x >= static_cast<int>(r.x0 + k_BorderPixels) && x <= static_cast<int>(r.x1 - k_BorderPixels) &&
            y >= static_cast<int>(r.y0 + k_BorderPixels) && y <= static_cast<int>(r.y1 - k_BorderPixels);
        if (r.Contains(x, y) && !inInner) {
            r.left = 1;
        }
    }
    // The press state is cleared before the handler runs, so GetLastRect already answers null
    // inside OnMouseAction.
    m_pLastRect = nullptr;
    m_bPressByte = 0;
    for (int i = 0; i < m_rects.Count(); ++i) {
        if (m_rects[i]->Contains(x, y)) {
            // Only the first rectangle under the release reports an action. Returning straight
            // after the call means that a handler which changes the rectangle list doesn't disturb
            // this loop.
            OnMouseAction(m_rects[i]->id);
            return;
        }
    }
}

void gxGameState::ProcessOnMouseDrag() {
    const int now = NowMs();
    for (int i = 0; i < m_rects.Count(); ++i) {
        RectEntry& r = *m_rects[i];
        // The old state has to be read before touched is cleared, since TrackTouchesInside sets it
        // again only if a finger is still inside. left thus marks just the move event on which the
        // finger went out; the next one clears it.
        const bool wasTouched = r.touched != 0;
        r.left = 0;
        r.touched = 0;
        TrackTouchesInside(r, now);
        if (wasTouched && r.touched == 0) {
            r.left = 1;
        }
    }
}

// --- gxMenu ---------------------------------------------------------------------------------------------------

namespace {

// The pad keys that move a menu, by the menu's orientation: vertical (flag bit 0 clear) and horizontal.
struct MenuKeyMap {
    int32_t back;     // OnMenuUp
    int32_t forward;  // OnMenuDown
    int32_t left;     // OnMenuLeft
    int32_t right;    // OnMenuRight
};
// Indexed by the orientation bit: entry 0 is the vertical menu, entry 1 the horizontal one, where
// left and right move the selection and up and down go to OnMenuLeft and OnMenuRight.
constexpr MenuKeyMap k_MenuKeyMaps[2] = {
    {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT},
    {PAD_KEY_LEFT, PAD_KEY_RIGHT, PAD_KEY_UP, PAD_KEY_DOWN},
};

}  // namespace

gxMenu::gxMenu(int flags) : m_nMenuFlags(flags) {}

gxMenu::~gxMenu() = default;

int gxMenu::CreateItems(int n) {
    // The old items go first and the count is set only at the end, so each failure leaves an empty
    // menu that GetItem answers null for. With n ≤ 0 the rectangles already present stay.
    m_items.reset();
    m_nItemCount = 0;
    if (n <= 0) {
        return 0;
    }
    if (!CreateRects(n)) {
        return -1;
    }
    m_items.reset(new (std::nothrow) MenuItem[static_cast<size_t>(n)]);
    if (!m_items) {
        return -2;
    }
    m_nItemCount = n;
    return 0;
}

// The index is stored unchecked; GetItem and the menu moves cope with one out of range. Dropping
// the pending item means that a press still held down does nothing when it is released.
void gxMenu::SetSelectedItem(int i) {
    m_nSelected = i;
    m_nPending = -1;
}

void gxMenu::PaintSoftButtons() {}

MenuItem* gxMenu::GetItem(int i) { return m_items && i >= 0 && i < m_nItemCount ? &m_items[i] : nullptr; }

// There is no range check here: the caller must pass an index within existing items.
bool gxMenu::IsDisabled(int i) const { return (m_items[i].flags & MENU_ITEM_DISABLED) != 0; }

void gxMenu::Update() {
    const GamePadManager* pads = m_pGame != nullptr ? m_pGame->m_pGamePadManager.get() : nullptr;
    const int pressed = pads != nullptr ? pads->GetKeysPressed() : 0;
    // pressed is a bit mask, so several keys can arrive in one frame. Within each pair the first
    // key wins, while one key from each pair can act in the same update.
    const MenuKeyMap& keys = k_MenuKeyMaps[(m_nMenuFlags & k_MenuFlagHorizontal) != 0 ? 1 : 0];
    if (pressed & keys.back) {
        OnMenuUp();
    } else if (pressed & keys.forward) {
        OnMenuDown();
    }
    if (pressed & keys.left) {
        OnMenuLeft();
    } else if (pressed & keys.right) {
        OnMenuRight();
    }
    // Select comes after the direction keys, so it acts on the selection they have just moved. The
    // action runs at once here, whereas a tap queues it.
    if (pressed & PAD_KEY_SELECT) {
        SoundManager::SampleStart(k_MenuSelectSample, false, 0, 0, k_EffectPriority);
        if (const MenuItem* item = GetItem(m_nSelected)) {
            DoAction(item->slot, static_cast<int>(item->flags));
        }
    }
}

void gxMenu::DoAction(int, int) {}

// The rectangle's id is matched to an item's slot, and the item's index is what becomes pending.
// Pressing a disabled item leaves the pending one as it was.
void gxMenu::OnMouseEnter(int id, bool) {
    for (int i = 0; i < m_nItemCount && m_items; ++i) {
        if (m_items[i].slot == id) {
            if (!IsDisabled(i)) {
                m_nPending = i;
            }
            return;
        }
    }
}

void gxMenu::OnMouseLeave(int) {}

// The pending item decides, not the rectangle's id: a first tap selects an item, a second one on the selected
// item queues its action for the next frame.
void gxMenu::OnMouseAction(int) {
    if (GetItem(m_nPending) == nullptr) {
        m_nPending = -1;
        return;
    }
    // The index is copied and the member cleared first, so one press is used up by one release.
    // With item 0 selected, a tap on item 2 selects it, and another tap on it queues its slot with
    // 0x4000 added to the flags.
    const int pending = m_nPending;
    m_nPending = -1;
    if (pending == m_nSelected) {
        if (m_pGame != nullptr) {
            m_pGame->PushDelayedAction(m_items[pending].slot,
                                       static_cast<int>(m_items[pending].flags | k_MenuTapActionFlag));
        }
        return;
    }
    if (!IsDisabled(pending)) {
        m_nSelected = pending;
    }
}

void gxMenu::OnMenuUp() {
    if (!m_items || m_nItemCount <= 0) {
        return;
    }
    int sel = m_nSelected;
    for (int tries = 0; tries < m_nItemCount; ++tries) {
        // A selection outside the items also wraps to the last one. With four items, 0 goes to 3,
        // and on to 2 if 3 is disabled. If all are disabled, the four tries run 3, 2, 1, 0 and end
        // where they began.
        sel = (sel <= 0 || sel >= m_nItemCount) ? m_nItemCount - 1 : sel - 1;
        if (!IsDisabled(sel)) {
            break;
        }
    }
    m_nSelected = sel;
}

void gxMenu::OnMenuDown() {
    if (!m_items || m_nItemCount <= 0) {
        return;
    }
    int sel = m_nSelected;
    for (int tries = 0; tries < m_nItemCount; ++tries) {
        // The mirror of OnMenuUp: the last item, or an index out of range on either side, leads to
        // item 0, and the bounded loop ends even when no item can take the focus.
        sel = (sel < 0 || sel >= m_nItemCount - 1) ? 0 : sel + 1;
        if (!IsDisabled(sel)) {
            break;
        }
    }
    m_nSelected = sel;
}

void gxMenu::OnMenuLeft() {}
void gxMenu::OnMenuRight() {}

void gxMenu::OnBack() {
    if (m_pGame != nullptr) {
        m_pGame->PopState(true);  // deletes this state: nothing may follow
    }
}

// --- GS_Error -------------------------------------------------------------------------------------------------

void GS_Error::Update() {}
void GS_Error::Render() {}
