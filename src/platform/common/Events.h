// The event queue both variants deliver through: what the variant reads from its input (SDL or a script) and
// what the program posts itself (user events), oldest first.
#pragma once

#include "platform/Platform.h"

namespace platform {

// Appends an event. A finger released while a movie plays also ends the movie, as a tap on the phone's movie
// player does: the end notice follows the release.
void QueueEvent(const Event& event);
bool TakeEvent(Event& out);
void ClearEvents();

}  // namespace platform
