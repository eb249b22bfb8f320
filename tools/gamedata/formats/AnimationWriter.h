// Animation records of the animated objects: a frame count, one pool of floats and a curve a channel. The curve
// of a channel is a constant, a B-spline (plain, or over quaternions: mapped, seen from an offset, or in the
// exponential form), or one of the two rotations the pivot evaluation makes itself (look-at, copied rotation).
//
// Record: int16 frames, int32 k, k floats (the pool), int16 c, c type bytes, then per channel its header: for
// look-at four bytes (flags, aim axis, up axis, up source), for a copied rotation none, else int8 degree, int8
// dimension, uint16 control count. The pool holds, channel by channel: a constant's values; a B-spline's n + p + 1
// knots then n × d control values (the offset's d values after them for type 4).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

enum AnimCurveType : uint8_t {
    ANIM_CURVE_CONST = 1,
    ANIM_CURVE_BSPLINE = 2,
    ANIM_CURVE_QUAT = 3,         // control four-vectors mapped onto unit quaternions
    ANIM_CURVE_QUAT_OFFSET = 4,  // the same seen from an offset rotation
    ANIM_CURVE_LOOK_AT = 5,
    ANIM_CURVE_COPY_ROT = 6,
    ANIM_CURVE_EXP_QUAT = 7,  // control quaternions chained in the exponential form
};
constexpr int k_AnimMaxDegree = 3;
constexpr int k_AnimMaxDimension = 4;

struct CurveChannel {
    uint8_t type = ANIM_CURVE_CONST;
    int8_t degree = 0;
    int8_t dimension = 1;
    std::vector<float> knots;         // B-splines: control count + degree + 1, non-decreasing
    std::vector<float> controls;      // control count × dimension; a constant's values
    std::vector<float> offset;        // type 4: dimension values
    std::array<uint8_t, 4> lookAt{};  // type 5: flags, aim axis, up axis, up source
};

struct AnimationRecord {
    int16_t frames = 1;
    std::vector<CurveChannel> channels;
};

// The encoded record; false (after a line on standard error) for a record the game refuses: no frame, no
// channel, more than four values a channel, a degree above 3, fewer controls than degree + 1, knots that do not fit or
// decrease.
bool EncodeAnimation(const AnimationRecord& record, Bytes& out);

// --- Channels -----------------------------------------------------------------------------------------------

CurveChannel ConstChannel(const std::vector<float>& values);
// A B-spline of the given type through `controls` (dimension values each) over a clamped uniform knot vector:
// it starts at the first control point and ends at the last.
CurveChannel SplineChannel(uint8_t type, int degree, int dimension, const std::vector<float>& controls);
CurveChannel LookAtChannel(uint8_t flags, uint8_t aimAxis, uint8_t upAxis, uint8_t upSource);
CurveChannel CopyRotationChannel();

// --- Rotations ------------------------------------------------------------------------------------------------

// The unit quaternion (x, y, z, w) of a turn by `radians` about a unit axis.
std::array<float, 4> AxisAngleQuat(float ax, float ay, float az, float radians);
// The control four-vector whose mapped quaternion (type 3) is that turn: (−sin(θ/4)·axis, cos(θ/4)).
std::array<float, 4> MappedQuatControl(float ax, float ay, float az, float radians);
