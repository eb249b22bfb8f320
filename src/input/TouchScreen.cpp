// Finger events: the per-frame queue, the fingers down, and the calls into the top state's touch handlers.
#include "input/TouchScreen.h"

#include <cmath>

#include "platform/Platform.h"

std::array<MouseEvent, k_MaxMouseEvents> CTouchScreen::s_MouseEventQueue = {};
int32_t CTouchScreen::s_MouseEvenQueueLength = 0;
std::array<MouseItem, k_MaxTouches> CTouchScreen::s_mouseItems = {};
int16_t CTouchScreen::s_mouseCount = 0;
int16_t CTouchScreen::s_tCrtMouse = -1;
int16_t CTouchScreen::s_tMouseX = 0;
int16_t CTouchScreen::s_tMouseY = 0;
int16_t CTouchScreen::s_tMouseCount = 0;
int16_t CTouchScreen::s_tMouseDX = 0;
int16_t CTouchScreen::s_tMouseDY = 0;
int16_t CTouchScreen::s_tMouseTotalDX = 0;
int16_t CTouchScreen::s_tMouseTotalDY = 0;
int16_t CTouchScreen::s_tMousePinch = 0;
float CTouchScreen::s_tOldPinchdist = 0.0f;
uint8_t CTouchScreen::s_bMouseMoveDisabled = 0;

namespace {

TouchReceiverQuery s_receiverQuery = nullptr;

// Asks anew at each event instead of keeping a pointer, so a change of receiver between two events
// takes effect at once.
TouchReceiver* Receiver() { return s_receiverQuery != nullptr ? s_receiverQuery() : nullptr; }

}  // namespace

void SetTouchReceiverQuery(TouchReceiverQuery query) { s_receiverQuery = query; }

// --- The queue ------------------------------------------------------------------------------------------------

void CTouchScreen::AddMouseEventToQueue(int type, int x, int y, int finger) {
    // Tested before the pinch case, so a full queue drops pinches too.
    if (s_MouseEvenQueueLength >= k_MaxMouseEvents) {
        return;
    }
    if (type == MOUSE_EVENT_PINCH) {
        s_tMousePinch = static_cast<int16_t>(y);
        if (TouchReceiver* receiver = Receiver()) {
            receiver->Pinch();
        }
        return;
    }
    // The landscape picture's x is the surface's y, and its y is the surface height (320) minus the surface's x.
    MouseEvent& e = s_MouseEventQueue[static_cast<size_t>(s_MouseEvenQueueLength++)];
    e.type = type;
    // For example, surface (100, 50) becomes picture (50, 220).
    e.x = y;
    e.y = platform::k_SurfaceWidth - x;
    e.finger = finger;
}

void CTouchScreen::ProcessMouseEventQueue() {
    // Cleared even when the queue is empty, so a frame without moves reads as no movement.
    s_tMouseDX = 0;
    s_tMouseDY = 0;
    // A handler may queue more events (a pinch never is); they are handled in this pass too.
    for (int i = 0; i < s_MouseEvenQueueLength && i < k_MaxMouseEvents; ++i) {
        const MouseEvent e = s_MouseEventQueue[static_cast<size_t>(i)];
        switch (e.type) {
            case MOUSE_EVENT_DOWN:
                PadTouchEvent(e.x, e.y, e.finger);
                break;
            case MOUSE_EVENT_UP:
                PadUntouchEvent(e.x, e.y, e.finger);
                break;
            case MOUSE_EVENT_MOVE:
                PadMoveEvent(e.x, e.y, e.finger);
                break;
            default:
                break;
        }
    }
    // Emptied only after the loop: an event queued by a handler goes behind the waiting ones and
    // overwrites none of them.
    s_MouseEvenQueueLength = 0;
}

// --- The three events -----------------------------------------------------------------------------------------

void CTouchScreen::PadTouchEvent(int x, int y, int finger) {
    // A second entry for the same finger would outlive its release, since RemoveTouch takes out
    // only the first match.
    if (GetTouchIndex(finger) >= 0) {
        PadMoveEvent(x, y, finger);
        return;
    }
    // With the list full the index is −1, yet the fields are set and ButtonDown is still called,
    // so a handler must check s_tCrtMouse before using it as an index.
    const int index = AddTouch(x, y, finger);
    s_tMouseX = static_cast<int16_t>(x);
    s_tMouseY = static_cast<int16_t>(y);
    s_tMouseCount = s_mouseCount;
    // One pair of totals serves all fingers: each new finger restarts it, and moves of any finger
    // add to it.
    s_tMouseTotalDX = 0;
    s_tMouseTotalDY = 0;
    s_tCrtMouse = static_cast<int16_t>(index);
    if (TouchReceiver* receiver = Receiver()) {
        receiver->ButtonDown();
    }
}

void CTouchScreen::PadMoveEvent(int x, int y, int finger) {
    if (s_bMouseMoveDisabled != 0 || s_mouseCount <= 0) {
        return;
    }
    const int index = GetTouchIndex(finger);
    if (index < 0) {
        return;
    }
    MouseItem& item = s_mouseItems[static_cast<size_t>(index)];
    // Measured from the finger's last recorded position, so this must come before item.x and
    // item.y are overwritten. From (100, 50) to (110, 45) gives dx = 10 and dy = −5.
    const int dx = x - item.x;
    const int dy = y - item.y;
    s_tMouseTotalDX = static_cast<int16_t>(s_tMouseTotalDX + dx);
    s_tMouseTotalDY = static_cast<int16_t>(s_tMouseTotalDY + dy);
    s_tMouseDX = static_cast<int16_t>(dx);
    s_tMouseDY = static_cast<int16_t>(dy);
    s_tMouseX = static_cast<int16_t>(x);
    s_tMouseY = static_cast<int16_t>(y);
    item.x = x;
    item.y = y;
    s_tCrtMouse = static_cast<int16_t>(index);
    TouchReceiver* receiver = Receiver();
    if (s_mouseCount == 1) {
        if (receiver != nullptr) {
            receiver->Drag();
        }
        return;
    }
    // Reads the list, so the moved finger's new position must already be stored. If the first two
    // fingers were 100 apart and are now 103.7, the pinch is 3: the cast drops the fraction, and
    // the next change is measured from 103.7. A third finger's move gives 0.
    const float distance = FirstTwoFingersDistance();
    s_tMousePinch = static_cast<int16_t>(static_cast<int>(distance - s_tOldPinchdist));
    s_tOldPinchdist = distance;
    if (receiver != nullptr) {
        receiver->Pinch();
    }
}

void CTouchScreen::PadUntouchEvent(int x, int y, int finger) {
    if (s_mouseCount <= 0) {
        return;
    }
    // The finger leaves the list before the handlers run, so with two down ButtonUp sees a count
    // of 1. The index is the finger's former place, which the next finger may have taken over.
    const int index = RemoveTouch(finger);
    s_tCrtMouse = static_cast<int16_t>(index);
    if (index < 0) {
        return;  // that finger was not down
    }
    s_tMouseDX = 0;
    s_tMouseDY = 0;
    // Fetched once, so Released and ButtonUp reach the same receiver. During Released the position
    // and count fields still hold the values of an earlier event; the new position comes only in
    // its arguments.
    TouchReceiver* receiver = Receiver();
    if (receiver != nullptr) {
        receiver->Released(x, y);
    }
    s_tMouseCount = s_mouseCount;
    s_tMouseX = static_cast<int16_t>(x);
    s_tMouseY = static_cast<int16_t>(y);
    if (receiver != nullptr) {
        receiver->ButtonUp();
    }
}

// --- The fingers down -----------------------------------------------------------------------------------------

int CTouchScreen::AddTouch(int x, int y, int finger) {
    if (s_mouseCount >= k_MaxTouches) {
        return -1;
    }
    const int index = s_mouseCount;
    s_mouseItems[static_cast<size_t>(index)] = MouseItem{x, y, finger};
    ++s_mouseCount;
    // Sets the starting distance when the second finger lands; otherwise the first pinch would be
    // measured against a distance left from an earlier gesture.
    if (s_mouseCount == 2) {
        s_tOldPinchdist = FirstTwoFingersDistance();
    }
    return index;
}

int CTouchScreen::RemoveTouch(int finger) {
    const int index = GetTouchIndex(finger);
    if (index < 0) {
        return -1;
    }
    // Closes the gap and keeps the order of touch: removing index 0 of three moves 1 to 0 and 2 to
    // 1, then slot 2 is blanked.
    for (int i = index; i + 1 < s_mouseCount; ++i) {
        s_mouseItems[static_cast<size_t>(i)] = s_mouseItems[static_cast<size_t>(i + 1)];
    }
    --s_mouseCount;
    s_mouseItems[static_cast<size_t>(s_mouseCount)] = MouseItem{};
    return index;
}

int CTouchScreen::GetTouchIndex(int finger) {
    // Stops at the count, because blank slots hold finger 0 and would otherwise match a real
    // finger 0.
    for (int i = 0; i < s_mouseCount && i < k_MaxTouches; ++i) {
        if (s_mouseItems[static_cast<size_t>(i)].finger == finger) {
            return i;
        }
    }
    return -1;
}

// The old entries stay in the array but are out of reach, as lookups stop at the count. Later
// moves and releases of those fingers are ignored until they go down again.
void CTouchScreen::ClearEvents() { s_mouseCount = 0; }

// Nothing clears it again: only a test or a debug flow would set it.
void CTouchScreen::DisableTouchesTillUntouch() { s_bMouseMoveDisabled = 1; }

// Needs at least two fingers in the list. Fingers at (0, 0) and (30, 40) are 50 apart.
float CTouchScreen::FirstTwoFingersDistance() {
    const float dx = static_cast<float>(s_mouseItems[1].x - s_mouseItems[0].x);
    const float dy = static_cast<float>(s_mouseItems[1].y - s_mouseItems[0].y);
    return std::sqrt(dx * dx + dy * dy);
}
