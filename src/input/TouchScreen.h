// Fingers: the shell queues the platform's finger events here, once a frame the queue is handled in order, the
// list of fingers down is kept and the top game state's touch handlers are called with the event in the
// current-touch fields. Positions are in the 480 × 320 landscape picture.
#pragma once

#include <array>
#include <cstdint>

enum eMOUSE_EVENT : int32_t {
    MOUSE_EVENT_DOWN = 0,
    MOUSE_EVENT_UP = 1,
    MOUSE_EVENT_MOVE = 2,
    MOUSE_EVENT_PINCH = 3,  // handled at once, never queued
};

constexpr int k_MaxMouseEvents = 50;  // a frame's events beyond these are dropped
constexpr int k_MaxTouches = 60;      // fingers beyond these are not recorded

struct MouseEvent {
    int32_t type = MOUSE_EVENT_DOWN;
    int32_t x = 0;
    int32_t y = 0;
    int32_t finger = 0;
};

struct MouseItem {
    int32_t x = 0;
    int32_t y = 0;
    int32_t finger = 0;
};

// What the fingers reach above the input room: the top game state's touch handlers and the game's tap marker.
// The game sets the query; while it answers null the fingers are still tracked and nothing more is called.
class TouchReceiver {
public:
    virtual ~TouchReceiver() = default;
    virtual void ButtonDown() = 0;
    virtual void Drag() = 0;
    virtual void Pinch() = 0;
    virtual void Released(int x, int y) = 0;  // a finger lifted at (x, y): the tap marker, before ButtonUp
    virtual void ButtonUp() = 0;
};
using TouchReceiverQuery = TouchReceiver* (*)();
void SetTouchReceiverQuery(TouchReceiverQuery query);

class CTouchScreen {
public:
    // From the shell: (x, y) on the 320 × 480 surface. A pinch (y = the pinch value) reaches the top state at once;
    // the other kinds are queued in picture coordinates (y, 320 − x).
    static void AddMouseEventToQueue(int type, int x, int y, int finger);
    // Once a frame: handles the queued events in order and empties the queue.
    static void ProcessMouseEventQueue();

    static void PadTouchEvent(int x, int y, int finger);    // a finger already down is handled as a move
    static void PadMoveEvent(int x, int y, int finger);     // one finger drags, two or more pinch
    static void PadUntouchEvent(int x, int y, int finger);  // sets the tap marker and the last release position

    static int AddTouch(int x, int y, int finger);  // its index, −1 when 60 are down
    static int RemoveTouch(int finger);             // its former index, −1 when it was not down
    static int GetTouchIndex(int finger);
    static void ClearEvents();                // forgets every finger
    static void DisableTouchesTillUntouch();  // ignores move events from now on

    static std::array<MouseEvent, k_MaxMouseEvents> s_MouseEventQueue;
    static int32_t s_MouseEvenQueueLength;
    static std::array<MouseItem, k_MaxTouches> s_mouseItems;  // fingers down, in the order they went down
    static int16_t s_mouseCount;
    static int16_t s_tCrtMouse;  // index of the event's finger, −1 when it was not found
    static int16_t s_tMouseX;    // position of the event being handled
    static int16_t s_tMouseY;
    static int16_t s_tMouseCount;  // fingers down when the event was handled
    static int16_t s_tMouseDX;     // movement of the event (0 for presses and releases, 0 each frame)
    static int16_t s_tMouseDY;
    static int16_t s_tMouseTotalDX;  // movement since the finger went down
    static int16_t s_tMouseTotalDY;
    static int16_t s_tMousePinch;  // change of the distance of the first two fingers
    static float s_tOldPinchdist;
    static uint8_t s_bMouseMoveDisabled;

private:
    static float FirstTwoFingersDistance();
};
