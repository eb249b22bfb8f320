// The weights of a quaternion blend, shared by the float quaternions and the 12-bit fixed-point ones: the
// spherical blend follows the arc between the two, and falls back to the straight mix when the arc is too short
// for its sines to be accurate.
#pragma once

#include <cmath>

struct QuatBlendWeights {
    float first = 1.0f;  // of the quaternion at t = 0
    float second = 0.0f;
};

// 1 − cos of the arc below which a spherical blend mixes linearly.
constexpr float k_SlerpMinArc = 0.01f;

// cosArc: the dot product of the two unit quaternions, already made non-negative (the shorter arc).
inline QuatBlendWeights QuatBlend(bool spherical, float cosArc, float t) {
    QuatBlendWeights w{1.0f - t, t};
    if (spherical && 1.0f - cosArc > k_SlerpMinArc) {
        const double arc = std::acos(static_cast<double>(cosArc));
        const double sinArc = std::sin(arc);
        w.first = static_cast<float>(std::sin((1.0 - t) * arc) / sinArc);
        w.second = static_cast<float>(std::sin(t * arc) / sinArc);
    }
    return w;
}
