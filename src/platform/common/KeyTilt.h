// The arrow keys as an accelerometer: a held arrow tilts the phone towards its direction on the picture, by a
// fifth of the axis range, reached in four frames and let go as fast. Both variants feed it their key presses, so
// a player (or a script) steers the race's tilt with the arrows exactly as on the desktop.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform {

constexpr int32_t k_KeyTilt = 12000;  // joystick units a held arrow tilts by
constexpr int32_t k_TiltStep = 3000;  // per frame

void KeyTiltHold(Key key, bool held);  // keys other than the arrows are ignored
void KeyTiltReleaseAll();
void KeyTiltStep();             // once a frame: each axis one step towards the held arrows' target
int32_t KeyTiltAxis(int axis);  // the tilt now, 0 outside axes 0-2
void KeyTiltReset();            // nothing held, no tilt

}  // namespace platform
