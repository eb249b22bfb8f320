// The shared event queue and the user events.
#include "platform/common/Events.h"

#include <deque>

#include "platform/Cinema.h"
#include "platform/common/MovieLayer.h"

namespace platform {

namespace {

// Events join at the back and leave from the front, and user events share the same queue, so they
// keep their place among the input.
std::deque<Event> s_events;

}  // namespace

void QueueEvent(const Event& event) {
    s_events.push_back(event);
    if (event.type == EVENT_MOUSE_BUTTON_UP && IsMovieRunning()) PushUserEvent(k_CinemaEndEvent);
}

// With nothing queued, out keeps its old contents.
bool TakeEvent(Event& out) {
    if (s_events.empty()) return false;
    out = s_events.front();
    s_events.pop_front();
    return true;
}

void ClearEvents() { s_events.clear(); }

void PushUserEvent(int32_t code) {
    Event event;
    event.type = EVENT_USER;
    event.code = code;
    s_events.push_back(event);
}

}  // namespace platform
