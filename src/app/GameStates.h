// Game states: the base every screen derives from (the intro movie, the loaders, the race, each menu and each
// pop-up), its touch rectangles, the menu base with its item list and selection, and the empty error state. The
// stack that owns the states is on Game (Game_StateStack.cpp); the touch input (input/TouchScreen.cpp) calls the
// top state's touch handlers.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "core/TIArray.h"
#include "ids/StateKinds.h"
#include "platform/Platform.h"

class Game;

// The landscape picture the states lay their rectangles out in.
constexpr int OS_SCREEN_W = platform::k_PictureWidth;   // 480
constexpr int OS_SCREEN_H = platform::k_PictureHeight;  // 320

// --- Touch rectangles -----------------------------------------------------------------------------------------

// One touch rectangle of a state; the state owns it.
struct RectEntry {
    RectEntry() = default;
    // The four corners are stored as they are given (inclusive on all sides); the motion fields are cleared.
    RectEntry(int id, int x0, int y0, int x1, int y1);
    void Init(int id, int x0, int y0, int x1, int y1);

    // Inclusive on all four sides: x0 ≤ x ≤ x1 and y0 ≤ y ≤ y1.
    bool Contains(int x, int y) const;
    // True, with that finger's position, when one of the fingers down at the last handled touch event lies inside.
    bool IsSelected(int& x, int& y) const;

    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float restX = 0.0f;  // the x0 that scrolling eases toward; x0 itself at rest
    int32_t lastX = 0;   // last touch position seen inside
    int32_t lastY = 0;
    int32_t dragDX = 0;  // movement accumulated since the last speed update
    int32_t dragDY = 0;
    int32_t id = -1;      // the caller's id; −1 marks a state's empty entry
    int32_t time = 0;     // ms of the last touch event inside
    float speedX = 0.0f;  // pixels per second
    float speedY = 0.0f;
    uint8_t touched = 0;  // a current touch lies inside
    uint8_t left = 0;     // the touch that was inside is gone (moved out, or lifted on the border)
    int32_t offsetX = 0;  // where inside the rectangle the last press landed
    int32_t offsetY = 0;
    uint8_t flag = 0;  // cleared by Init and on release
};

// --- The base state -------------------------------------------------------------------------------------------

class gxGameState {
public:
    gxGameState();           // the owner is g_pMainGameClass
    virtual ~gxGameState();  // deletes every rectangle, then the list
    gxGameState(const gxGameState&) = delete;
    gxGameState& operator=(const gxGameState&) = delete;

    virtual bool isKindOf(int kind);  // eSTATE_KIND; the base answers none
    virtual int Create();             // 0 on success; a negative answer is only traced by the stack
    virtual void Release();
    virtual void Update() = 0;
    virtual void Render();
    virtual void Resume();  // uncovered by a pop with resume
    // The race hooks of the frame loop; only the race state overrides them.
    virtual void ForceTerminate();
    virtual void UpdateSlowMotion();
    virtual void ResetSlowMotion();
    virtual void UpdateCarsConstFPS();
    virtual void SavePositionConstFPS();
    virtual void updateReplay(bool afterUpdate);
    virtual void SwitchOrientation();
    virtual void DoAction(int action, int value);
    // Touch handlers, called with the event in CTouchScreen's current-touch fields.
    virtual void ProcessOnMouseButtonDown();
    virtual void ProcessOnMouseButtonUp();
    virtual void ProcessOnMouseDrag();
    virtual void ProcessOnMousePinch();
    virtual void OnMouseEnter(int id, bool pressed);
    virtual void OnMouseLeave(int id);
    virtual void OnMouseAction(int id);
    virtual void OnMouseDrag(int id, int a, int b, int c);

    void SetGame(Game* game) { m_pGame = game; }
    Game* GetGame() const { return m_pGame; }

    // Rectangles. Every operation by id acts on the first rectangle with that id, in list order, and answers
    // false or null when there is none. States reserve their rectangles first (CreateRects or
    // gxMenu::CreateItems): a reserved list never grows. CreateRects(0) deletes the rectangles and frees the
    // list, so CreateRects(0) then CreateRects(n) replaces it by an empty one of room n.
    bool CreateRects(int n);
    // Bounds (x, y) to (x + w − 1, y + h − 1); false, adding nothing, when the list is full.
    bool AddRectangle(int id, int x, int y, int w, int h);
    bool RemoveRectangle(int id);
    void RemoveAllRectangles();
    bool AdjustRectangle(int id, int x, int y, int w, int h);  // also rest x = x
    bool AdjustRectangle(int id, const int bounds[4]);         // x0, y0, x1, y1
    bool ScrollRectangle(int id, int dx);                      // rest x = x0 + dx
    bool isScrollingRectangle(int id);                         // rest x ≠ x0
    bool UpdateScrollRectangle(int id);                        // one easing step of x0 toward rest x
    bool HideRectangle(int id);                                // moves x0 two screen widths right: no point can hit it
    bool UnhideRectangle(int id);
    bool isHiddenRectangle(int id);
    RectEntry* FindRect(int id);
    RectEntry* FindRect(int x, int y);  // the first rectangle containing the point, else the empty entry (id −1)
    RectEntry* RectAt(int i);           // null outside the list
    int RectCount() const { return m_rects.Count(); }
    RectEntry* GetLastRect() const { return m_pLastRect; }
    int GetLastX() const { return m_nLastX; }
    int GetLastY() const { return m_nLastY; }

protected:
    // Adds the finger positions inside r to its drag and speed (shared by release and move).
    void TrackTouchesInside(RectEntry& r, int now);

    Game* m_pGame = nullptr;
    TIArray<RectEntry*, RectEntry*> m_rects;  // the rectangles are owned by the state
    RectEntry m_emptyRect;                    // id −1, zero bounds
    RectEntry* m_pLastRect = nullptr;         // the last pressed rectangle
    uint8_t m_bPressByte = 0;                 // cleared by every press and release
    int32_t m_nLastX = 0;
    int32_t m_nLastY = 0;
};

// --- Menus ----------------------------------------------------------------------------------------------------

// One row of a menu table. The menus define the meaning of the fields after flags; the base uses the slot (the
// item id: also its touch rectangle's id and the action reported) and the flags.
struct MenuItem {
    int32_t slot = 0;
    int32_t stringId = 0;
    uint32_t flags = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t frames[4] = {};  // normal, pressed or selected, icon, selected icon
};
static_assert(sizeof(MenuItem) == 24, "menu tables are rows of six 32-bit fields");

constexpr uint32_t MENU_ITEM_DISABLED = 0x2000000;  // takes no focus, skipped by the pad, taps ignored
constexpr int32_t k_MenuFlagHorizontal = 0x1;       // the direction keys of a horizontal menu
constexpr int32_t k_MenuTapActionFlag = 0x4000;     // ORed into the flags of an action queued by a tap
constexpr int k_MenuSelectSample = 156;

class gxMenu : public gxGameState {
public:
    explicit gxMenu(int flags);
    ~gxMenu() override;

    void Update() override;  // the pad: direction keys and select
    void DoAction(int action, int value) override;
    void OnMouseEnter(int id, bool pressed) override;
    void OnMouseLeave(int id) override;
    void OnMouseAction(int id) override;
    virtual void OnMenuUp();    // selection back one, wrapping, skipping disabled items (one turn at most)
    virtual void OnMenuDown();  // selection forward one, the same
    virtual void OnMenuLeft();
    virtual void OnMenuRight();
    virtual void OnBack();  // pops this state (deleting it) with resume

    // Item count n: reserves n rectangles (−1 when that fails, an existing smaller list included) and allocates
    // n items (−2 when that fails); 0 on success and for n = 0, which leaves no items.
    int CreateItems(int n);
    void SetSelectedItem(int i);
    void PaintSoftButtons();

    int GetSelectedItem() const { return m_nSelected; }
    int GetPendingItem() const { return m_nPending; }
    int GetItemCount() const { return m_nItemCount; }
    MenuItem* GetItem(int i);  // null outside the items

protected:
    bool IsDisabled(int i) const;

    int32_t m_nSelected = 0;
    int32_t m_nSelectedTab = -1;  // the menus' selected tab
    int32_t m_nPending = -1;      // the item pressed and not yet released
    int32_t m_nItemCount = 0;
    std::unique_ptr<MenuItem[]> m_items;
    int32_t m_nMenuFlags = 0;
};

// --- The error state ------------------------------------------------------------------------------------------

// The empty state a failed load leaves on top until the platform quits. Game owns the one instance; the stack
// never deletes it.
class GS_Error : public gxGameState {
public:
    void Update() override;
    void Render() override;
};
