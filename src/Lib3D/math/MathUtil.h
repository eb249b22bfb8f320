// Angle helpers of the render world: folding and differences of angles in degrees, and the heading and pitch of
// a direction in radians. The scene, the race camera and the interface use them; the physics has its own integer
// angles.
#pragma once

#include "Lib3D/math/Vector.h"

namespace MathUtil {

constexpr float k_Pi = 3.14159265f;
constexpr float k_DegToRad = 0.017453292f;

// a folded into [−180, 180] by whole turns.
float NormAngleDEG(float a);
float AddAngleDEG(float a, float b);  // a + b, folded

// The angle of the direction (x, y) counter-clockwise from −y, less a, in degrees (double precision):
// 90 + atan2(y, x) in degrees − a, brought below 360 by whole turns and then below 180 by one more. Values
// below −180 are left as they are.
float AngleDiffInDegrees(float y, float x, float a);

// The heading from `from` to `to` in the XY plane, radians: 0 towards −y, π/2 towards +x, −π/2 towards −x
// and ±π towards +y.
float YawAngle(const Vector3d& from, const Vector3d& to);

// The angle between v and its projection on the XY plane, radians, negative when v points down (−z).
float PitchAngle(Vector3d v);
float PitchAngle(const Vector3d& from, const Vector3d& to);  // of to − from

}  // namespace MathUtil
