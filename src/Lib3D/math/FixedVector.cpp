// The integer vectors, the quaternion blend and the ray and triangle tests.
#include "Lib3D/math/FixedVector.h"

#include <algorithm>
#include <cmath>

#include "Lib3D/math/QuatBlend.h"

using namespace Lib3D_NameSpace;

namespace {

// Keeps vector arithmetic in 32-bit integers; only the quaternion code goes through floating
// point. The plain lengths square the components directly and so need short vectors, while the
// Safe variants divide by the largest component first and scale the root back. The triangle tests
// run in stages: two sign tests against the plane, then RayPlaneInter for the hit point, then
// three edge functions on a 2D projection. No state survives a call: results go into the object,
// the return value or an out parameter.
constexpr int32_t k_RayFixedShift = 16;     // the ray parameter t is 16.16 fixed point
// One less than a half sends an exact half down: (32768 + 32767) >> 16 = 0, while 32769 gives 1.
constexpr int32_t k_RayRoundHalf = 0x7FFF;  // just under one half of 16.16, added before the shift
constexpr int32_t k_RayMidShift = 8;        // the middle precision tier shifts by 8 on each side
// Adding 255 makes the shift by 8 round up: 1 to 256 give 1, 257 gives 2, and −255 to 0 give 0,
// which cannot serve as a divisor.
constexpr int32_t k_RayMidRound = (1 << k_RayMidShift) - 1;
constexpr int32_t k_RayCoarseFrom = 1 << 23;  // from here num << 8 could overflow
constexpr int32_t k_RayMidFrom = 1 << 15;     // from here num << 16 could overflow
constexpr int32_t k_NoHit = 0x7FFFFFFF;
constexpr int32_t k_DistanceShift = 4;  // DistanceBetween works at 1/16 resolution
constexpr double k_QuatOneSquared = static_cast<double>(k_QuatOne) * k_QuatOne;

// The result carries the scales of both operands: two unit vectors at 4096 give up to 2^24, so a
// caller that wants a 12-bit value shifts it itself.
int32_t Dot32(const Vector4s& a, const Vector4s& b) {
    return Add32(Add32(Mul32(a.x, b.x), Mul32(a.y, b.y)), Mul32(a.z, b.z));
}

// The 12-bit value (a·cos + b·sin + 2048) >> 12 of the rounding rotations.
int32_t RotateTerm(int32_t a, int32_t cosine, int32_t b, int32_t sine) {
    return Add32(Add32(Mul32(a, cosine), Mul32(b, sine)), k_FixedHalf) >> k_FixedShift;
}

// The resized component of SafeResize: the order of product and quotient keeps each step within 32 bits.
int32_t SafeResizeComponent(int32_t c, int32_t n, int32_t length) {
    if (Magnitude(c) > static_cast<uint32_t>(k_SafeFactorLimit)) return Mul32(n, c / length);
    if (Magnitude(n) > static_cast<uint32_t>(k_SafeFactorLimit)) return Mul32(c, n / length);
    // With both factors within the limit the product comes first, so only one truncation occurs: c
    // = 3, n = 100, length = 5 gives 300 / 5 = 60.
    return Mul32(n, c) / length;
}

// A zero length would divide by zero; it only comes of a zero vector (or a 32-bit overflow of the squares), and
// a divisor of 1 leaves a zero vector zero.
int32_t NonZero(int32_t length) { return length == 0 ? 1 : length; }

// The 2D edge function of p against the edge p0 → p1 in the plane of axes u and v.
int32_t EdgeSide(const Vector4s& p0, const Vector4s& p1, const Vector4s& p, const AxisPair& axes) {
    const int32_t u = axes[0];
    const int32_t v = axes[1];
    // Twice the signed area of p0, p1, p: with p0 = (0, 0) and p1 = (10, 0), the point (0, 5)
    // gives 50, (0, −5) gives −50 and a point on the line gives 0.
    return Sub32(Mul32(Sub32(p1.Get(u), p0.Get(u)), Sub32(p.Get(v), p0.Get(v))),
                 Mul32(Sub32(p1.Get(v), p0.Get(v)), Sub32(p.Get(u), p0.Get(u))));
}

// Whether a point of the triangle's plane lies inside it (edges included), for either winding.
bool InsideTriangle(const Vector4s& a, const Vector4s& b, const Vector4s& c, const Vector4s& normal,
                    const Vector4s& p) {
    // Dropping the normal's largest axis gives the projection with the greatest area; another
    // choice could flatten the triangle to a line, where all three edge functions are 0.
    const AxisPair& axes = Vector4s::GetReciprocalAxis(normal.GetMainAxis());
    const int32_t e1 = EdgeSide(a, b, p, axes);
    const int32_t e2 = EdgeSide(b, c, p, axes);
    const int32_t e3 = EdgeSide(c, a, p, axes);
    return (e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0);
}

// The shared front of the two triangle tests: the start must face the plane (unless both sides count), the end
// must lie beyond it, and the line must meet it.
bool CrossesPlane(const Vector4s& a, const Vector4s& normal, const Vector4s& origin, const Vector4s& dir,
                  bool bothSides, Vector4s& hit) {
    const bool front = Dot32(normal, origin - a) >= 0;
    if (!front && !bothSides) return false;
    const bool endFront = Dot32(normal, origin + dir - a) >= 0;
    // A value of 0 counts as front, so a segment that lies in the plane, or comes from the front
    // and ends exactly on it, does not cross. One that starts on the plane and ends behind it
    // does.
    if (endFront == front) return false;
    return RayPlaneInter(a, normal, origin, dir, hit) != 0;
}

}  // namespace

// --- Vector4s -------------------------------------------------------------------------------------------------

int32_t Vector4s::Length() const { return ISqrt(static_cast<uint32_t>(Dot32(*this, *this))); }

int32_t Vector4s::SafeLength() const {
    const int32_t m = static_cast<int32_t>(std::max({Magnitude(x), Magnitude(y), Magnitude(z)}));
    // The direct path also takes the zero vector, so m is never 0 when it becomes the divisor
    // below.
    if (m < k_SafeLength3Limit) return Length();
    const Vector4s unit(Quotient12(x, m), Quotient12(y, m), Quotient12(z, m));
    return ScaleBack12(unit.Length(), m);
}

void Vector4s::Normalize() {
    // The limit changes the direction as well as the size: (70000, 35000, 0) is normalised as
    // (35000, 35000, 0). It must come before Length, which squares the components.
    if (x > k_NormalizeClampAbove) x = k_NormalizeClamp;
    if (y > k_NormalizeClampAbove) y = k_NormalizeClamp;
    if (z > k_NormalizeClampAbove) z = k_NormalizeClamp;
    const int32_t length = NonZero(Length());
    // Division truncates toward zero, so the result can fall slightly short of 4096: (3, 4, 0) has
    // length 5 and becomes (2457, 3276, 0).
    x = Mul32(x, k_FixedOne) / length;
    y = Mul32(y, k_FixedOne) / length;
    z = Mul32(z, k_FixedOne) / length;
}

int32_t Vector4s::SafeNormalize() {
    const int32_t length = SafeLength();
    if (length == 0) return 0;
    x = Quotient12(x, length);
    y = Quotient12(y, length);
    z = Quotient12(z, length);
    return 1;
}

// The product is formed before the division, so n times each component must fit 32 bits as well.
// (3, 4, 0) resized to 10 gives 30 / 5 = 6 and 40 / 5 = 8; a negative n reverses the vector.
void Vector4s::Resize(int32_t n) {
    const int32_t length = NonZero(Length());
    x = Mul32(n, x) / length;
    y = Mul32(n, y) / length;
    z = Mul32(n, z) / length;
}

int32_t Vector4s::SafeResize(int32_t n) {
    const int32_t length = SafeLength();
    if (length == 0) return 0;
    x = SafeResizeComponent(x, n, length);
    y = SafeResizeComponent(y, n, length);
    z = SafeResizeComponent(z, n, length);
    return 1;
}

void Vector4s::Scale(int32_t s) {
    x = FixMul(x, s);
    y = FixMul(y, s);
    z = FixMul(z, s);
}

// One shift keeps the product of two 12-bit unit vectors at 12 bits: 4096·4096 >> 12 = 4096. The
// shift rounds down, so swapping the operands may give a component that differs by one besides its
// sign.
Vector4s Vector4s::CrossShift(const Vector4s& v) const {
    return {Sub32(Mul32(y, v.z), Mul32(z, v.y)) >> k_FixedShift, Sub32(Mul32(z, v.x), Mul32(x, v.z)) >> k_FixedShift,
            Sub32(Mul32(x, v.y), Mul32(y, v.x)) >> k_FixedShift};
}

void Vector4s::GetProjection(const Vector4s& a, const Vector4s& dir) {
    // The object serves as the work space for the direction, so a must not be this same object:
    // its values would be overwritten before the dot product reads them.
    x = dir.x;
    y = dir.y;
    z = dir.z;
    Normalize();
    // With dir normalised, d is the signed length of a along it: a = (100, 50, 0) on the x axis
    // gives 409600 >> 12 = 100, and the projection is (100, 0, 0).
    const int32_t d = Dot32(*this, a) >> k_FixedShift;
    x = FixMul(x, d);
    y = FixMul(y, d);
    z = FixMul(z, d);
}

Vector4s Vector4s::GetReflexion(const Vector4s& a, const Vector4s& dir) const {
    Vector4s p;
    p.GetProjection(a, dir);
    // Keeps the part of a along dir and negates the rest: (3, 4, 0) about the x axis gives (3, −4,
    // 0).
    return {Sub32(Mul32(2, p.x), a.x), Sub32(Mul32(2, p.y), a.y), Sub32(Mul32(2, p.z), a.z)};
}

void Vector4s::SelfRotateY(int32_t angle) {
    const int32_t c = Cos12(angle);
    const int32_t s = Sin12(angle);
    // Both results need the old x and z, so neither is stored until both are formed. With sine
    // 4096 and cosine 0, (0, 0, 100) turns to (100, 0, 0).
    const int32_t nx = RotateTerm(x, c, z, s);
    const int32_t nz = RotateTerm(z, c, x, -s);
    x = nx;
    z = nz;
}

Vector4s Vector4s::GetRotatedY(int32_t angle) const {
    Vector4s v(x, y, z);
    v.SelfRotateY(angle);
    return v;
}

// To gather a bounding box, start from one of the points: a zero start would hold the minimum at 0
// for points that are all positive.
void Vector4s::GetMin(const Vector4s* v) {
    x = std::min(x, v->x);
    y = std::min(y, v->y);
    z = std::min(z, v->z);
}

void Vector4s::GetMax(const Vector4s* v) {
    x = std::max(x, v->x);
    y = std::max(y, v->y);
    z = std::max(z, v->z);
}

int32_t Vector4s::GetMainAxis() const {
    int32_t axis = 0;
    uint32_t best = Magnitude(x);
    if (Magnitude(y) > best) {
        axis = 1;
        best = Magnitude(y);
    }
    if (Magnitude(z) > best) axis = 2;
    return axis;
}

int32_t Vector4s::LinIndex(int32_t i, int32_t j, int32_t k) const {
    // In a grid with y = 4 and z = 5, cell (1, 2, 3) is 3 + 2·5 + 1·4·5 = 33. The indices are not
    // checked against the sizes.
    return Add32(k, Add32(Mul32(j, z), Mul32(Mul32(i, y), z)));
}

const Vector4s& Vector4s::NullVector() { return kNullvector; }

int32_t Vector4s::DistanceBetween(const Vector4s& a, const Vector4s& b) {
    // Each coordinate is shifted before subtracting, so the grid line matters: 0 and 15 count as
    // the same place, 15 and 16 as one step, which returns 16.
    const int32_t dx = Sub32(a.x >> k_DistanceShift, b.x >> k_DistanceShift);
    const int32_t dz = Sub32(a.z >> k_DistanceShift, b.z >> k_DistanceShift);
    return Mul32(ISqrt(static_cast<uint32_t>(Add32(Mul32(dx, dx), Mul32(dz, dz)))), 1 << k_DistanceShift);
}

Vector4s& Vector4s::operator+=(const Vector4s& v) {
    x = Add32(x, v.x);
    y = Add32(y, v.y);
    z = Add32(z, v.z);
    return *this;
}

Vector4s& Vector4s::operator-=(const Vector4s& v) {
    x = Sub32(x, v.x);
    y = Sub32(y, v.y);
    z = Sub32(z, v.z);
    return *this;
}

Vector4s operator+(const Vector4s& a, const Vector4s& b) { return {Add32(a.x, b.x), Add32(a.y, b.y), Add32(a.z, b.z)}; }

Vector4s operator-(const Vector4s& a, const Vector4s& b) { return {Sub32(a.x, b.x), Sub32(a.y, b.y), Sub32(a.z, b.z)}; }

Vector4s operator-(const Vector4s& a) { return {Sub32(0, a.x), Sub32(0, a.y), Sub32(0, a.z)}; }

// d must not be 0. Truncation differs from a shift for negatives: −7 / 2 is −3, while −7 >> 1 is
// −4.
Vector4s operator/(const Vector4s& v, int32_t d) { return {v.x / d, v.y / d, v.z / d}; }

// --- Vector2s -------------------------------------------------------------------------------------------------

int32_t Vector2s::Length() const { return ISqrt(static_cast<uint32_t>(Length2())); }

int32_t Vector2s::Length2() const { return Add32(Mul32(x, x), Mul32(y, y)); }

int32_t Vector2s::SafeLength() const {
    const int32_t m = static_cast<int32_t>(std::max(Magnitude(x), Magnitude(y)));
    if (m < k_SafeLength2Limit) return Length();
    const Vector2s unit(Quotient12(x, m), Quotient12(y, m));
    return ScaleBack12(unit.Length(), m);
}

void Vector2s::Normalize() {
    const int32_t length = NonZero(Length());
    x = Mul32(x, k_FixedOne) / length;
    y = Mul32(y, k_FixedOne) / length;
}

int32_t Vector2s::SafeNormalize() {
    const int32_t length = SafeLength();
    if (length == 0) return 0;
    x = Quotient12(x, length);
    y = Quotient12(y, length);
    return 1;
}

void Vector2s::Resize(int32_t n) {
    const int32_t length = NonZero(Length());
    x = Mul32(n, x) / length;
    y = Mul32(n, y) / length;
}

int32_t Vector2s::SafeResize(int32_t n) {
    const int32_t length = SafeLength();
    if (length == 0) return 0;
    x = SafeResizeComponent(x, n, length);
    y = SafeResizeComponent(y, n, length);
    return 1;
}

void Vector2s::SelfRotate(int32_t angle) {
    const int32_t c = Cos12(angle);
    const int32_t s = Sin12(angle);
    const int32_t nx = RotateTerm(x, c, y, s);
    const int32_t ny = RotateTerm(y, c, x, -s);
    x = nx;
    y = ny;
}

Vector2s Vector2s::GetRotated(int32_t angle) const {
    Vector2s v = *this;
    v.SelfRotate(angle);
    return v;
}

int32_t Vector2s::RightSide(const Vector2s& a, const Vector2s& b) {
    return Sub32(Mul32(a.x, b.y), Mul32(a.y, b.x)) <= 0 ? 1 : 0;
}

int32_t Vector2s::Intersect(const Vector2s& p1, const Vector2s& p2, const Vector2s& q1, const Vector2s& q2) {
    const Vector2s p = p2 - p1;
    const Vector2s q = q2 - q1;
    const Vector2s start = p1 - q1;
    const int32_t den = Sub32(Mul32(q.y, p.x), Mul32(p.y, q.x));
    // Parallel segments stop here, so two that overlap on one line also return 0, as does a
    // segment of zero length.
    if (den == 0) return 0;
    const int32_t ua = Sub32(Mul32(q.x, start.y), Mul32(q.y, start.x));
    const int32_t ub = Sub32(Mul32(p.x, start.y), Mul32(p.y, start.x));
    // The segments meet when ua/den and ub/den both lie in 0..1; testing against the range between
    // 0 and den avoids the division and serves either sign. (0, 0)-(10, 0) and (5, −5)-(5, 5) give
    // den = 100 and ua = ub = 50, a hit at both midpoints.
    const int32_t lo = std::min(0, den);
    const int32_t hi = std::max(0, den);
    return (ua >= lo && ua <= hi && ub >= lo && ub <= hi) ? 1 : 0;
}

Vector2s operator+(const Vector2s& a, const Vector2s& b) { return {Add32(a.x, b.x), Add32(a.y, b.y)}; }

Vector2s operator-(const Vector2s& a, const Vector2s& b) { return {Sub32(a.x, b.x), Sub32(a.y, b.y)}; }

Vector2s operator/(const Vector2s& v, int32_t d) { return {v.x / d, v.y / d}; }

// --- Quat4s ---------------------------------------------------------------------------------------------------

void Quat4s::Normalize() {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fz = static_cast<float>(z);
    const float fw = static_cast<float>(w);
    const float length = std::sqrt(fx * fx + fy * fy + fz * fz + fw * fw);
    if (length == 0.0f) return;
    const float scale = static_cast<float>(k_QuatOne) / length;
    x = static_cast<int32_t>(fx * scale);
    y = static_cast<int32_t>(fy * scale);
    z = static_cast<int32_t>(fz * scale);
    w = static_cast<int32_t>(fw * scale);
}

void Quat4s::Lerp(bool spherical, const Quat4s& q1, const Quat4s& q2, float t, Quat4s& out) {
    // One product of two unit components is already 65536² = 2^32, hence the 64-bit sum.
    const int64_t dot64 = int64_t{q1.x} * q2.x + int64_t{q1.y} * q2.y + int64_t{q1.z} * q2.z + int64_t{q1.w} * q2.w;
    float dot = static_cast<float>(static_cast<double>(dot64) / k_QuatOneSquared);
    Quat4s other = q2;
    // q and −q stand for the same rotation, so a negative dot product means the other sign of q2
    // is nearer; flipping it gives the shorter arc.
    if (dot < 0.0f) {
        other = {-q2.x, -q2.y, -q2.z, -q2.w};
        dot = -dot;
    }
    const QuatBlendWeights w = QuatBlend(spherical, dot, t);
    const auto blend = [w](int32_t a, int32_t b) {
        return static_cast<int32_t>(w.first * static_cast<float>(a) + w.second * static_cast<float>(b));
    };
    // All four components are computed before out is assigned, so out may be q1 or q2 itself.
    out = {blend(q1.x, other.x), blend(q1.y, other.y), blend(q1.z, other.z), blend(q1.w, other.w)};
    // Weights that add to 1 cut across the arc: halfway between two perpendicular unit quaternions
    // the length is only about 0.707 before this step.
    out.Normalize();
}

// --- Ray and triangle tests -----------------------------------------------------------------------------------

int32_t RayPlaneInter(const Vector4s& point, const Vector4s& normal, const Vector4s& origin, const Vector4s& dir,
                      Vector4s& out) {
    int32_t den = Dot32(normal, dir);
    if (den == 0) return 0;
    int32_t num = Dot32(normal, origin - point);
    // Negating both leaves the quotient unchanged and makes num non-negative, so the precision
    // tiers can be chosen by num alone.
    if (num < 0) {
        num = -num;
        den = -den;
    }
    // t = −num/den in 16.16, at the finest precision num allows without overflow. A nearly parallel line can
    // leave a coarse divisor of 0: no usable hit then.
    int32_t t = 0;
    if (num >= k_RayCoarseFrom) {
        const int32_t divisor = Add32(den, k_RayRoundHalf) >> k_RayFixedShift;
        if (divisor == 0) return 0;
        t = -num / divisor;
    } else if (num >= k_RayMidFrom) {
        // For num = 40960 and den = −81920 the divisor is −81665 >> 8 = −320, and t = −10485760 /
        // −320 = 32768, one half in 16.16.
        const int32_t divisor = Add32(den, k_RayMidRound) >> k_RayMidShift;
        if (divisor == 0) return 0;
        t = -(num << k_RayMidShift) / divisor;
    } else {
        t = -(num << k_RayFixedShift) / den;
    }
    // The product d·t must fit 32 bits: near t = 65536, the far end of the segment, that means
    // components of dir below 32768.
    const auto along = [t](int32_t start, int32_t d) {
        return Add32(start, Add32(Mul32(d, t), k_RayRoundHalf) >> k_RayFixedShift);
    };
    out.x = along(origin.x, dir.x);
    out.y = along(origin.y, dir.y);
    out.z = along(origin.z, dir.z);
    return 1;
}

int32_t RaytriangleIntersect(const Vector4s& a, const Vector4s& b, const Vector4s& c, const Vector4s& normal,
                             const Vector4s& origin, const Vector4s& dir, bool bothSides) {
    Vector4s hit;
    if (!CrossesPlane(a, normal, origin, dir, bothSides, hit)) return 0;
    return InsideTriangle(a, b, c, normal, hit) ? 1 : 0;
}

int32_t FindRaytriangleIntersectionPoint(const Vector4s& a, const Vector4s& b, const Vector4s& c,
                                         const Vector4s& normal, const Vector4s& origin, Vector4s& end,
                                         bool bothSides) {
    // The direction is taken before end is overwritten with the hit.
    const Vector4s dir = end - origin;
    Vector4s hit;
    if (!CrossesPlane(a, normal, origin, dir, bothSides, hit)) return k_NoHit;
    const Vector4s toHit = hit - origin;
    const int32_t distance2 = Dot32(toHit, toHit);
    // Since a hit shortens the segment, calling this over a list of triangles with the same end
    // leaves the nearest hit in it.
    if (distance2 >= Dot32(dir, dir)) return k_NoHit;
    if (!InsideTriangle(a, b, c, normal, hit)) return k_NoHit;
    end.x = hit.x;
    end.y = hit.y;
    end.z = hit.z;
    return distance2;
}

int32_t PointRayDist2(const Vector4s& origin, const Vector4s& dir, const Vector4s& p) {
    const Vector4s d = p - origin;
    const int32_t distance2 = Dot32(d, d);
    const int32_t dirLength2 = Dot32(dir, dir);
    if (dirLength2 == 0) return distance2;  // a point, not a line: the distance to it
    const int32_t along = Dot32(dir, d);
    // Pythagoras on the line: dir = (10, 0, 0) and p − origin = (3, 4, 0) give 25 − 30² / 100 =
    // 16. The square needs |along| of at most 46340 to fit 32 bits.
    return Sub32(distance2, Mul32(along, along) / dirLength2);
}
