#include "platform/common/KeyTilt.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

constexpr int k_Axes = 3;

struct ArrowTilt {
    Key key;
    int pictureDx;  // the picture direction the arrow tilts towards (x right, y down)
    int pictureDy;
};
constexpr ArrowTilt k_Arrows[] = {
    {KEY_LEFT, -1, 0},
    {KEY_RIGHT, 1, 0},
    {KEY_UP, 0, -1},
    {KEY_DOWN, 0, 1},
};
constexpr int k_ArrowCount = static_cast<int>(sizeof k_Arrows / sizeof k_Arrows[0]);

struct TiltState {
    bool held[k_ArrowCount] = {};
    int32_t tilt[k_Axes] = {0, 0, 0};
};
TiltState s_tilt;

// The accelerometer lies in the surface's frame: an arrow's picture direction is turned onto the surface as
// points are, and the difference of two turned points is the turned direction.
void Target(int32_t target[k_Axes]) {
    std::fill(target, target + k_Axes, 0);
    int originX = 0;
    int originY = 0;
    PictureToSurface(0, 0, originX, originY);
    for (int i = 0; i < k_ArrowCount; ++i) {
        if (!s_tilt.held[i]) continue;
        int sx = 0;
        int sy = 0;
        PictureToSurface(k_Arrows[i].pictureDx, k_Arrows[i].pictureDy, sx, sy);
        target[0] += (sx - originX) * k_KeyTilt;
        target[1] += (sy - originY) * k_KeyTilt;
    }
}

}  // namespace

void KeyTiltHold(Key key, bool held) {
    for (int i = 0; i < k_ArrowCount; ++i)
        if (k_Arrows[i].key == key) s_tilt.held[i] = held;
}

void KeyTiltReleaseAll() { std::fill(std::begin(s_tilt.held), std::end(s_tilt.held), false); }

void KeyTiltStep() {
    int32_t target[k_Axes] = {};
    Target(target);
    for (int axis = 0; axis < k_Axes; ++axis)
        s_tilt.tilt[axis] += std::clamp(target[axis] - s_tilt.tilt[axis], -k_TiltStep, k_TiltStep);
}

int32_t KeyTiltAxis(int axis) {
    if (axis < 0 || axis >= k_Axes) return 0;
    return s_tilt.tilt[axis] + (axis == 2 ? k_RestGravity : 0);
}

void KeyTiltReset() { s_tilt = TiltState{}; }

}  // namespace platform
