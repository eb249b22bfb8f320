// The degree helpers. AngleDiffInDegrees works in double precision; the rest in single.
#include "Lib3D/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float k_HalfTurnDeg = 180.0f;
constexpr float k_TurnDeg = 360.0f;
constexpr double k_QuarterTurnDeg = 90.0;
constexpr double k_RadToDegDouble = 57.29578;
// Beyond this many degrees whole turns are taken off in one step first: folding by single turns would take
// too long, and for a huge angle a − 360 is a again and would never end.
constexpr float k_FoldStepLimitDeg = k_TurnDeg * 1024.0f;

}  // namespace

namespace MathUtil {

float NormAngleDEG(float a) {
    if (std::fabs(a) > k_FoldStepLimitDeg) {
        a = std::fmod(a, k_TurnDeg);  // exact; an infinite angle becomes NaN and falls through the loops
    }
    while (a > k_HalfTurnDeg) {
        a -= k_TurnDeg;
    }
    while (a < -k_HalfTurnDeg) {
        a += k_TurnDeg;
    }
    return a;
}

float AddAngleDEG(float a, float b) { return NormAngleDEG(a + b); }

float AngleDiffInDegrees(float y, float x, float a) {
    const double turn = k_TurnDeg;
    double b = k_QuarterTurnDeg + std::atan2(static_cast<double>(y), static_cast<double>(x)) * k_RadToDegDouble -
               static_cast<double>(a);
    if (b > turn) {
        b -= std::trunc(b / turn) * turn;
    }
    if (b > k_HalfTurnDeg) {
        b -= turn;
    }
    return static_cast<float>(b);
}

float YawAngle(const Vector3d& from, const Vector3d& to) {
    const float heading = AngleDiffInDegrees(to.x - from.x, to.y - from.y, 0.0f);
    return AngleDiffInDegrees(0.0f, -1.0f, heading) * k_DegToRad;
}

float PitchAngle(Vector3d v) {
    Vector3d flat(v.x, v.y, 0.0f);
    v.Normalize();
    flat.Normalize();
    // Rounding can carry the dot product of two unit vectors a hair past 1, where acos has no value.
    const float pitch = std::acos(std::clamp(v.Dot(flat), -1.0f, 1.0f));
    return v.z < 0.0f ? -pitch : pitch;
}

float PitchAngle(const Vector3d& from, const Vector3d& to) { return PitchAngle(to - from); }

}  // namespace MathUtil
