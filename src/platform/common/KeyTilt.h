// The arrow keys as an accelerometer: the phone rests face up, so axis 2 reads gravity through its back, and a
// held arrow tilts it towards its direction on the picture, by a fifth of the axis range, reached in four frames
// and let go as fast. With gravity in the reading, a tilt's angle is proportional and a let-go arrow reads level;
// without it any trace of a tilt would read as a full 90°. Both variants feed it their key presses, so a player
// (or a script) steers the race's tilt with the arrows exactly as on the desktop.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform {

constexpr int32_t k_KeyTilt = 12000;       // joystick units a held arrow tilts by
constexpr int32_t k_TiltStep = 3000;       // per frame
constexpr int32_t k_RestGravity = -32767;  // axis 2 of the phone at rest: 1 g through its back

void KeyTiltHold(Key key, bool held);  // keys other than the arrows are ignored
void KeyTiltReleaseAll();
void KeyTiltStep();             // once a frame: each axis one step towards the held arrows' target
int32_t KeyTiltAxis(int axis);  // the reading now (gravity on axis 2), 0 outside axes 0-2
void KeyTiltReset();            // nothing held, the phone at rest

}  // namespace platform
