// The scalar fixed-point maths of the simulation side: number conventions, 32-bit wrapping products, table
// square roots, sines, arctangents, angle folding and interpolation. Everything here is integer and bit-exact
// (the float interpolations aside): the driving model, the road map and the replays rely on every result.
//
// Conventions: 12-bit fixed point (4096 = 1.0); a product is formed in 32-bit two's complement and shifted right
// arithmetically by 12; divisions truncate toward zero; an angle has 2048 units a turn and any integer is a valid
// angle (a table index is the angle masked with 0x7ff).
#pragma once

#include <cstdint>

#include "Lib3D/math/FixedTables.h"

struct Vector4s;

constexpr int32_t k_FixedShift = 12;
constexpr int32_t k_FixedOne = 1 << k_FixedShift;  // 4096 = 1.0
constexpr int32_t k_FixedHalf = k_FixedOne / 2;    // added before the shift of the rounding rotations
constexpr int32_t k_AngleTurn = 2048;              // angle units a full turn
constexpr int32_t k_AngleMask = k_AngleTurn - 1;
constexpr int32_t k_AngleHalfTurn = k_AngleTurn / 2;     // 180 degrees
constexpr int32_t k_AngleQuarterTurn = k_AngleTurn / 4;  // 90 degrees
constexpr int32_t k_Quotient12Limit = 0x80000;           // from here a << 12 could overflow: divide first
constexpr int32_t k_SafeFactorLimit = 46340;             // the largest n with n² below 2^31

namespace Lib3D_NameSpace {

// --- 32-bit arithmetic ----------------------------------------------------------------------------------------

// The 32-bit two's-complement product and sum: a wrap on overflow is part of the results.
constexpr int32_t Mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A 12-bit fixed-point product: (a·b) >> 12, rounding toward minus infinity.
constexpr int32_t FixMul(int32_t a, int32_t b) { return Mul32(a, b) >> k_FixedShift; }

// |v| as unsigned, so that the most negative int has a magnitude too.
constexpr uint32_t Magnitude(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

// --- Table lookups --------------------------------------------------------------------------------------------

// sin and cos of an angle in 12-bit fixed point: TSIN / 4, the division truncating toward zero, so
// Sin12(512) = 4096 and Sin12(1536) = −4095.
inline int32_t Sin12(int32_t angle) { return TSIN[angle & k_AngleMask] / 4; }
inline int32_t Cos12(int32_t angle) { return TSIN[(angle + k_AngleQuarterTurn) & k_AngleMask] / 4; }

// √x as an integer from SqrtTab. Each range drops the low bits of x that the table cannot index: no
// interpolation, so ISqrt(65535) = 255 and ISqrt(0xFFFFFFFF) = 65528.
inline int32_t ISqrt(uint32_t x) {
    if (x < k_SqrtRange1) return static_cast<int32_t>(SqrtTab[x] >> 10);
    if (x < k_SqrtRange2) return static_cast<int32_t>(SqrtTab[x >> 4] >> 8);
    if (x < k_SqrtRange3) return static_cast<int32_t>(SqrtTab[x >> 12] >> 4);
    return static_cast<int32_t>(SqrtTab[x >> 20]);
}

int32_t ISqrt4(uint32_t x);  // 16·√x
int32_t ISqrt8(uint32_t x);  // 256·√x
int32_t ISqrtI(uint32_t x);  // √x, interpolated between table entries in the two upper ranges

// The direction of (x, y): 0 along +x, 512 along +y, in [0, 2048]. Not masked: a vector just below the +x axis
// gives 2048. |x| and |y| must stay below 2^22.
int32_t Atan2i(int32_t x, int32_t y);

// Heading of the step from `from` to `to` in the ground plane: 0 along +z, 512 along +x, 1024 along −z.
int32_t GetYOrient(const Vector4s& from, const Vector4s& to);
// Climb of that step: 0 level, 512 straight up, 1536 up to 2048 for a descent.
int32_t GetXOrient(const Vector4s& from, const Vector4s& to);

// The turn from a to b folded into −1023..1024.
constexpr int32_t AngleDiff(int32_t a, int32_t b) {
    const int32_t d = Sub32(b, a) & k_AngleMask;
    return d > k_AngleHalfTurn ? d - k_AngleTurn : d;
}

// 0 for n ≤ 0, else the bit length of n (1 → 1, 2 and 3 → 2, 4 → 3).
int32_t Log2(int32_t n);

// --- Interpolation --------------------------------------------------------------------------------------------

// x mapped linearly from [from, to] onto [a, b], not clamped; `from` itself when from equals to.
int32_t InterpolateInt(int32_t a, int32_t b, int32_t from, int32_t x, int32_t to);
// The same, clamped: x on the far side of `from` gives a, beyond `to` gives b.
int32_t InterpolateIntLimited(int32_t a, int32_t b, int32_t from, int32_t x, int32_t to);
float InterpolateFloat(float a, float b, float from, float x, float to);
float InterpolateFloatLimited(float a, float b, float from, float x, float to);
// a + ((10·t·(b − a)) >> 10): t is a percentage-like weight, 100 giving about 0.98 of the way.
int32_t InterpolateInt(int32_t a, int32_t b, int32_t t);

// --- Quotients and roots --------------------------------------------------------------------------------------

// a/b in 12-bit fixed point without overflow: (a / b) << 12 for |a| ≥ 0x80000, else (a << 12) / b.
constexpr int32_t Quotient12(int32_t a, int32_t b) {
    if (Magnitude(a) >= static_cast<uint32_t>(k_Quotient12Limit)) return Mul32(a / b, k_FixedOne);
    return Mul32(a, k_FixedOne) / b;
}

// A non-negative root of a·t² + b·t + c = 0 in 12-bit fixed point, or −1 when there is none.
int32_t PositiveQuadraticRoot12(int32_t a, int32_t b, int32_t c);

// s·M / 4096 where s is a 12-bit value and M a magnitude, ordered so that no product leaves 32 bits: shared by
// the safe lengths and the quadratic root.
constexpr int32_t ScaleBack12(int32_t s, int32_t m) {
    if (Magnitude(s) > static_cast<uint32_t>(k_SafeFactorLimit)) return Mul32(s >> k_FixedShift, m);
    if (m > k_SafeFactorLimit) return Mul32(s, m >> k_FixedShift);
    return Mul32(s, m) >> k_FixedShift;
}

}  // namespace Lib3D_NameSpace
