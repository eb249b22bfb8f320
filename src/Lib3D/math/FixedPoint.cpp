// Scalar fixed-point functions: the square-root variants, the arctangent by octant, interpolation and the
// quadratic root. The rounding of each step is kept exactly: the vehicle code depends on it.
#include "Lib3D/math/FixedPoint.h"

#include <algorithm>
#include <bit>

#include "Lib3D/math/FixedVector.h"

namespace Lib3D_NameSpace {

namespace {

constexpr int32_t k_AtanIndexShift = 9;  // a ratio (small << 9) / large indexes AtanTab's 0..512
constexpr int32_t k_LerpWeightScale = 10;
constexpr int32_t k_LerpWeightShift = 10;

// The common part of the integer interpolations: x already mirrored for a > b, and from ≠ to.
int32_t InterpolateMirrored(int32_t lo, int32_t hi, int32_t from, int32_t x, int32_t to) {
    return Add32(lo, Mul32(Sub32(hi, lo), Sub32(x, from)) / Sub32(to, from));
}

float InterpolateMirroredFloat(float lo, float hi, float from, float x, float to) {
    return lo + (hi - lo) * (x - from) / (to - from);
}

}  // namespace

int32_t ISqrt4(uint32_t x) {
    if (x < k_SqrtRange1) return static_cast<int32_t>(SqrtTab[x] >> 6);
    if (x < k_SqrtRange2) return static_cast<int32_t>(SqrtTab[x >> 4] >> 4);
    if (x < k_SqrtRange3) return static_cast<int32_t>(SqrtTab[x >> 12]);
    return static_cast<int32_t>(SqrtTab[x >> 20] << 4);
}

int32_t ISqrt8(uint32_t x) {
    if (x < k_SqrtRange1) return static_cast<int32_t>(SqrtTab[x] >> 2);
    if (x < k_SqrtRange2) return static_cast<int32_t>(SqrtTab[x >> 4]);
    if (x < k_SqrtRange3) return static_cast<int32_t>(SqrtTab[x >> 12] << 4);
    return static_cast<int32_t>(SqrtTab[x >> 20] << 8);
}

// The interpolation weight keeps only the low 8 bits of the 12 dropped in the third range and the low 16 of the
// 20 in the fourth, so the result never gets far past the lower entry. Nothing in the game calls this form; the
// KSMath unit's FSqrtI is the one that interpolates over all the dropped bits.
int32_t ISqrtI(uint32_t x) {
    constexpr uint32_t k_Weight3Mask = 0xFFu;
    constexpr uint32_t k_Weight4Mask = 0xFFFFu;
    if (x < k_SqrtRange2) return ISqrt(x);
    if (x < k_SqrtRange3) {
        const uint32_t i = x >> 12;
        const uint32_t e = SqrtTab[i];
        return static_cast<int32_t>((e + (((x & k_Weight3Mask) * (SqrtTab[i + 1] - e)) >> 12)) >> 4);
    }
    const uint32_t i = x >> 20;
    const uint32_t e = SqrtTab[i];
    return static_cast<int32_t>(e + (((x & k_Weight4Mask) * (SqrtTab[i + 1] - e)) >> 20));
}

int32_t Atan2i(int32_t x, int32_t y) {
    if (x == 0) return y >= 0 ? k_AngleQuarterTurn : k_AngleQuarterTurn * 3;
    const auto ratio = [](int32_t small, int32_t large) { return AtanTab[(small << k_AtanIndexShift) / large]; };
    if (x > 0 && y >= 0) {
        return x >= y ? ratio(y, x) : k_AngleQuarterTurn - ratio(x, y);
    }
    if (x < 0 && y >= 0) {
        const int32_t n = -x;
        return y <= n ? k_AngleHalfTurn - ratio(y, n) : k_AngleQuarterTurn + ratio(n, y);
    }
    if (x < 0) {
        const int32_t n = -x;
        const int32_t m = -y;
        return n >= m ? k_AngleHalfTurn + ratio(m, n) : k_AngleQuarterTurn * 3 - ratio(n, m);
    }
    const int32_t m = -y;
    return x >= m ? k_AngleTurn - ratio(m, x) : k_AngleQuarterTurn * 3 + ratio(x, m);
}

int32_t GetYOrient(const Vector4s& from, const Vector4s& to) {
    return Atan2i(Sub32(to.z, from.z), Sub32(to.x, from.x));
}

int32_t GetXOrient(const Vector4s& from, const Vector4s& to) {
    const int32_t dx = Sub32(to.x, from.x);
    const int32_t dz = Sub32(to.z, from.z);
    const int32_t h = ISqrt(static_cast<uint32_t>(Add32(Mul32(dx, dx), Mul32(dz, dz))));
    return Atan2i(h, Sub32(to.y, from.y));
}

int32_t Log2(int32_t n) {
    if (n <= 0) return 0;
    return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(n)));
}

int32_t InterpolateInt(int32_t a, int32_t b, int32_t from, int32_t x, int32_t to) {
    if (from == to) return from;
    if (a > b) x = Sub32(Add32(from, to), x);
    return InterpolateMirrored(std::min(a, b), std::max(a, b), from, x, to);
}

int32_t InterpolateIntLimited(int32_t a, int32_t b, int32_t from, int32_t x, int32_t to) {
    if (from == to) return from;
    const int32_t lo = std::min(a, b);
    const int32_t hi = std::max(a, b);
    if (a > b) x = Sub32(Add32(from, to), x);
    if (x < from) return lo;
    if (x > to) return hi;
    return InterpolateMirrored(lo, hi, from, x, to);
}

float InterpolateFloat(float a, float b, float from, float x, float to) {
    if (from == to) return from;
    if (a > b) x = from + to - x;
    return InterpolateMirroredFloat(std::min(a, b), std::max(a, b), from, x, to);
}

float InterpolateFloatLimited(float a, float b, float from, float x, float to) {
    if (from == to) return from;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    if (a > b) x = from + to - x;
    if (x < from) return lo;
    if (x > to) return hi;
    return InterpolateMirroredFloat(lo, hi, from, x, to);
}

int32_t InterpolateInt(int32_t a, int32_t b, int32_t t) {
    return Add32(a, Mul32(Mul32(k_LerpWeightScale, t), Sub32(b, a)) >> k_LerpWeightShift);
}

int32_t PositiveQuadraticRoot12(int32_t a, int32_t b, int32_t c) {
    if (a == 0) {
        if (b == 0) return -1;
        return Quotient12(-c, b);
    }
    const int32_t m = static_cast<int32_t>(std::max({Magnitude(a), Magnitude(b), Magnitude(c)}));
    const int32_t an = Quotient12(a, m);
    const int32_t bn = Quotient12(b, m);
    const int32_t cn = Quotient12(c, m);
    const int32_t discriminant = Sub32(Mul32(bn, bn), Mul32(4, Mul32(an, cn)));
    if (discriminant < 0) return -1;
    int32_t s = ScaleBack12(ISqrt(static_cast<uint32_t>(discriminant)), m);
    // Of (−b ± s) / 2a take the root that is non-negative: "sign" is the sign bit, so zero counts as positive.
    if ((a < 0) == (Mul32(an, cn) < 0)) s = -s;
    const int32_t r = Sub32(s, b);
    if ((r < 0) != (a < 0)) return -1;
    return Quotient12(r, Mul32(2, a));
}

}  // namespace Lib3D_NameSpace
