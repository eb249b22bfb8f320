// Vector3d, Vector2d and Quat. Sums and products are single precision in the order written; the few places that
// take sines or arcs in double precision say so.
#include "Lib3D/math/Vector.h"

#include <cmath>

#include "Lib3D/math/QuatBlend.h"
#include "core/LittleEndian.h"
#include "core/Random.h"

namespace {

// Does the float vector and quaternion arithmetic that the header does not inline: lengths,
// scaling to unit length, planar line and segment tests, and rotations. Both Normalize methods
// take their factor from NormalizeFactor, and SegIntersect passes its two parameters through
// InUnitInterval. Quaternion rotation is composed from the product operators and the conjugate,
// while Lerp gets its weights from QuatBlend and rescales the mix. No state is kept here between
// calls; SetRand alone depends on something outside its arguments, the random generator.
constexpr float k_NormalizeMinLength = 1e-5f;  // shorter vectors are not blown up to unit length
constexpr float k_SegmentTolerance = 1e-6f;    // parallel below this determinant; ends widened by this much

// The factor Normalize multiplies by: 1 / L, or L itself for a near-zero length.
float NormalizeFactor(float length) { return length > k_NormalizeMinLength ? 1.0f / length : length; }

// The slack is in units of the parameter, not of distance: on a segment 100 long, 1e-6 lets a hit
// lie about 0.0001 beyond an end.
bool InUnitInterval(float t) { return t >= -k_SegmentTolerance && t <= 1.0f + k_SegmentTolerance; }

}  // namespace

// --- Vector3d ----------------------------------------------------------------------------------------------------

Vector3d::Vector3d(const Vector2d& v) : x(v.x), y(v.y), z(0.0f) {}

Vector3d& Vector3d::operator+=(const Vector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vector3d& Vector3d::operator-=(const Vector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

Vector3d& Vector3d::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

float Vector3d::Length() const { return std::sqrt(LengthSq()); }

void Vector3d::Normalize() { *this *= NormalizeFactor(Length()); }

Vector3d Vector3d::Normalized() const { return *this / Length(); }

void Vector3d::CrossProduct(const Vector3d& a, const Vector3d& b) {
    // Built in a local because this may be a or b: writing x directly would change an operand that
    // y and z still read.
    const Vector3d c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    *this = c;
}

void Vector3d::InitFromRot(float a, float b, float c) {
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    x = sa * cc * sb - ca * sc;
    y = ca * cc + sa * sb * sc;
    z = cb * sa;
    // The three components already have unit length by their formula, so this only removes
    // rounding.
    Normalize();
}

void Vector3d::SetRand(float lo, float hi) {
    // Three separate statements fix the order of the draws, so the same generator sequence gives
    // the same vector.
    x = getRand(lo, hi);
    y = getRand(lo, hi);
    z = getRand(lo, hi);
}

void Vector3d::ReverseEndian() {
    x = ReverseEndianF32(x);
    y = ReverseEndianF32(y);
    z = ReverseEndianF32(z);
}

float Vector3d::PointLineDistance(const Vector3d& a, const Vector3d& b, const Vector3d& p) {
    // Positive when p is to the left of the direction a to b in XY. With a = (0,0,0), b = (2,0,0),
    // p = (1,3,0) the cross term is 6, and 6 / 2 gives 3. The points a and b must differ, since
    // their distance is the divisor.
    const float cross = (b.x - a.x) * p.y - (b.y - a.y) * p.x + a.x * b.y - b.x * a.y;
    return cross / (b - a).Length();
}

void Vector3d::PointSegmentDistance(const Vector3d& a, const Vector3d& b, const Vector3d& p, Vector3d& out) {
    const Vector3d fromA = p - a;
    out = fromA.Dot(a - b) >= 0.0f ? fromA : p - b;
}

// --- Vector2d ----------------------------------------------------------------------------------------------------

float Vector2d::Length() const { return std::sqrt(x * x + y * y); }

void Vector2d::Normalize() {
    const float f = NormalizeFactor(Length());
    x *= f;
    y *= f;
}

void Vector2d::Swap(Vector2d& other) {
    const Vector2d kept = *this;
    *this = other;
    other = kept;
}

float Vector2d::Cross(const Vector2d& a, const Vector2d& b) { return a.x * b.y - a.y * b.x; }

float Vector2d::AngleBetween(const Vector2d& a, const Vector2d& b) {
    // Sine and cosine terms both carry the factor |a||b|, so neither vector needs unit length:
    // (1,0) to (0,2) gives atan2(2, 0), a quarter turn.
    return std::atan2(a.x * b.y - b.x * a.y, a.x * b.x + a.y * b.y);
}

void Vector2d::RotateAsPoint(Vector2d& v, float angle) {
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    // Both results are computed before v is written, because ry still needs the old x.
    const float rx = static_cast<float>(v.x * c - v.y * s);
    const float ry = static_cast<float>(v.y * c + v.x * s);
    v.x = rx;
    v.y = ry;
}

void Vector2d::Translate(Vector2d& v, const Vector2d& d) {
    v.x += d.x;
    v.y += d.y;
}

int Vector2d::SegIntersect(const Vector2d& p1, const Vector2d& p2, const Vector2d& q1, const Vector2d& q2,
                           Vector2d& out) {
    // Determinant of p1 + t(p2 - p1) = q1 + u(q2 - q1). It grows with both segment lengths as well
    // as the sine of their angle, so the parallel test depends on scale too.
    const float den = (p2.x - p1.x) * (q1.y - q2.y) - (q1.x - q2.x) * (p2.y - p1.y);
    if (std::fabs(den) < k_SegmentTolerance) {
        return 0;
    }
    // For (0,0)-(4,0) against (1,-2)-(1,2), den is -16, t is -4 / -16 = 0.25 and u is -8 / -16 =
    // 0.5; t is the smaller, so the point is (0,0) + (4,0) * 0.25 = (1,0).
    const float t = ((q1.y - q2.y) * (q1.x - p1.x) - (q1.x - q2.x) * (q1.y - p1.y)) / den;  // along p1-p2
    if (!InUnitInterval(t)) {
        return 0;
    }
    const float u = ((p2.x - p1.x) * (q1.y - p1.y) - (p2.y - p1.y) * (q1.x - p1.x)) / den;  // along q1-q2
    if (!InUnitInterval(u)) {
        return 0;
    }
    // The point is taken from the segment on which it lies nearer the start.
    out = std::fabs(t) < std::fabs(u) ? p1 + (p2 - p1) * t : q1 + (q2 - q1) * u;
    return 1;
}

// --- Quat --------------------------------------------------------------------------------------------------------

Quat::Quat(const Vector3d& axis, float angle) {
    // Dividing by the axis length here makes the result a unit quaternion: axis (0,0,2) with a
    // quarter turn gives s = 0.354, hence z = 0.707 and w = 0.707.
    const float s = std::sin(angle * 0.5f) / axis.Length();
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = std::cos(angle * 0.5f);
}

Quat Quat::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
}

Quat Quat::operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
}

Quat operator/(const Quat& q, float s) { return {q.x / s, q.y / s, q.z / s, q.w / s}; }

// Order matters: passed to rotate, a * b turns by b first and then by a.
Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,  //
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,  //
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,  //
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat operator*(const Quat& q, const Vector3d& v) { return q * Quat(v.x, v.y, v.z, 0.0f); }

Quat operator*(const Vector3d& v, const Quat& q) { return Quat(v.x, v.y, v.z, 0.0f) * q; }

Vector3d Quat::rotate(const Vector3d& v) const {
    // Assumes a unit quaternion; any other also scales the vector by the squared module.
    const Quat r = *this * v * ~*this;
    return {r.x, r.y, r.z};
}

Quat Quat::rotate(const Quat& p) const { return *this * p * ~*this; }

float Quat::Module() const { return std::sqrt(x * x + y * y + z * z + w * w); }

float Quat::getYaw() const { return std::asin(-2.0f * (x * y - w * z)); }

float Quat::getRoll() const { return std::atan2(2.0f * (w * y + x * z), x * x + w * w - z * z - y * y); }

float Quat::getPitch() const { return std::atan2(2.0f * (w * x + y * z), w * w - x * x - z * z + y * y); }

void Quat::Lerp(bool spherical, const Quat& q1, const Quat& q2, float t, Quat& out) {
    float d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    Quat to = q2;
    if (d < 0.0f) {  // the other sign of q2 is the same rotation along the shorter arc
        to = Quat(-q2.x, -q2.y, -q2.z, -q2.w);
        d = -d;
    }
    // From (0,0,0,1) to (0,0,-0.707,-0.707), d is -0.707, so the target is negated. A spherical
    // blend at t = 0.5 then weights both by 0.541 and gives (0,0,0.383,0.924), an eighth of a
    // turn.
    const QuatBlendWeights w = QuatBlend(spherical, d, t);
    Quat mixed(w.first * q1.x + w.second * to.x, w.first * q1.y + w.second * to.y, w.first * q1.z + w.second * to.z,
               w.first * q1.w + w.second * to.w);
    mixed /= mixed.Module();
    out = mixed;
}
