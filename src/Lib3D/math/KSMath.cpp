// The lookup-table trigonometry objects and the interpolating square root.
#include "Lib3D/math/KSMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Lib3D/math/FixedTables.h"

// Answers trigonometric calls from tables that Init fills through the standard library. CMath
// works in radians and floats, CMathInt in 4096 angle units a turn with 16.16 values. Init must
// run before the lookups, and again after Cleanup; while the tables are empty a lookup yields 0.
// The integer square root stands apart: it interpolates in the compile-time SqrtTab16 and needs no
// Init.
CMath* CMath::g_mathObject = nullptr;

namespace {

constexpr double k_TwoPi = 6.28318530717958647692;
constexpr int32_t k_IndexMask = k_MathTableSize - 1;
constexpr int32_t k_HalfTable = k_MathTableSize / 2;
constexpr float k_IndexPerRadian = 651.8986f;  // 4096 / 2π
constexpr float k_IndexPerUnit = static_cast<float>(k_HalfTable);
constexpr float k_RoundBias = 12582912.0f;  // 1.5·2^23
constexpr float k_EightPi = static_cast<float>(4.0 * k_TwoPi);
constexpr double k_IntTrigScale = 65536.0;
constexpr double k_IntAnglePerRadian = k_MathTableSize / k_TwoPi;
constexpr int32_t k_IntAsinShift = 5;  // 65536 >> 5 = 2048: a unit sine spans half the table

// The square-root mantissa table: floats in [2, 4) for the first half, [1, 2) for the second.
constexpr int32_t k_MantissaHalf = k_MathSqrtMantissaSize / 2;
constexpr uint32_t k_MantissaShift = 16;
constexpr uint32_t k_MantissaMidBit = 0x8000u;
constexpr uint32_t k_MantissaMask = 0x7FFFFFu;
constexpr uint32_t k_BitsOfTwo = 0x40000000u;
constexpr uint32_t k_BitsOfOne = 0x3F800000u;
constexpr uint32_t k_BitsOfTwoPowMinus64 = 0x1F800000u;
constexpr uint32_t k_BitsOfTwoPowMinus63 = 0x20000000u;

// The nearest index of x·scale + offset, wrapped to the table: adding 1.5·2^23 leaves the rounded integer in the
// low bits of the float.
int32_t RoundedIndex(float x, float scale, float offset) {
    // Floats from 2^23 to 2^24 are spaced exactly 1 apart, so the addition itself rounds, and the
    // factor 1.5 leaves room for negative values. The bias is a multiple of 4096, so it vanishes
    // under the mask: −1 becomes 4095. The scaled value must stay within ±2^22; beyond that the
    // low bits no longer hold the integer.
    const float biased = x * scale + offset + k_RoundBias;
    return static_cast<int32_t>(std::bit_cast<uint32_t>(biased) & static_cast<uint32_t>(k_IndexMask));
}

// Only an empty table is caught here; the index must already be wrapped or clamped by the caller.
float Lookup(const std::vector<float>& table, int32_t index) {
    return table.empty() ? 0.0f : table[static_cast<size_t>(index)];
}

int32_t LookupInt(const std::vector<int32_t>& table, int32_t index) {
    return table.empty() ? 0 : table[static_cast<size_t>(index)];
}

// A float table value as an integer, truncated and held within the int32 range (tan grows without bound).
int32_t ToInt(double v) {
    constexpr double k_Max = static_cast<double>(std::numeric_limits<int32_t>::max());
    constexpr double k_Min = static_cast<double>(std::numeric_limits<int32_t>::min());
    // Converting an out-of-range double to an integer is undefined, so the clamp comes first. At
    // index 1024 the tangent is about 1.6e16 and is stored as 2147483647.
    return static_cast<int32_t>(std::clamp(v, k_Min, k_Max));
}

double TurnAngle(int32_t i) { return k_TwoPi * i / k_MathTableSize; }
// Covers −1 up to just under 1: index 0 is −1, 2048 is 0 and 4095 is about 0.9995.
double UnitArgument(int32_t i) { return 2.0 * i / k_MathTableSize - 1.0; }
double RatioArgument(int32_t i) { return static_cast<double>(i) / k_MathTableSize; }

}  // namespace

// --- CMath ----------------------------------------------------------------------------------------------------

void CMath::Init() {
    m_count = k_MathTableSize;
    m_sin.assign(k_MathTableSize, 0.0f);
    m_cos.assign(k_MathTableSize, 0.0f);
    m_tan.assign(k_MathTableSize, 0.0f);
    m_asin.assign(k_MathTableSize, 0.0f);
    m_acos.assign(k_MathTableSize, 0.0f);
    m_atan.assign(k_MathTableSize, 0.0f);
    for (int32_t i = 0; i < k_MathTableSize; ++i) {
        m_sin[i] = static_cast<float>(std::sin(TurnAngle(i)));
        m_cos[i] = static_cast<float>(std::cos(TurnAngle(i)));
        m_tan[i] = static_cast<float>(std::tan(TurnAngle(i)));
        m_asin[i] = static_cast<float>(std::asin(UnitArgument(i)));
        m_acos[i] = static_cast<float>(std::acos(UnitArgument(i)));
        m_atan[i] = static_cast<float>(std::atan(RatioArgument(i)));
    }
    m_sqrtMantissa.assign(k_MathSqrtMantissaSize, 0u);
    for (int32_t i = 0; i < k_MathSqrtMantissaSize; ++i) {
        const bool upper = i < k_MantissaHalf;  // [2, 4)
        // The mid bit places each sample in the centre of the 65536 mantissas that share an index:
        // entry 0 is 0x40008000, or 2.0078125.
        const uint32_t bits =
            (static_cast<uint32_t>(i) << k_MantissaShift) | k_MantissaMidBit | (upper ? k_BitsOfTwo : k_BitsOfOne);
        const float root = std::sqrt(std::bit_cast<float>(bits));
        // Roots of values in [1, 4) lie in [1, 2), so their exponent is constant; the mask drops
        // it and the sum puts in 2^−64 or 2^−63.
        m_sqrtMantissa[i] =
            (std::bit_cast<uint32_t>(root) & k_MantissaMask) + (upper ? k_BitsOfTwoPowMinus64 : k_BitsOfTwoPowMinus63);
    }
    m_twoPi = static_cast<float>(k_TwoPi);
    m_eightPi = k_EightPi;
    m_zero = 0.0f;
    m_roundBias = k_RoundBias;
}

void CMath::Cleanup() {
    m_count = 0;
    for (std::vector<float>* table : {&m_sin, &m_cos, &m_tan, &m_asin, &m_acos, &m_atan}) {
        // Clearing alone keeps the capacity; the shrink asks for the memory back. The empty table
        // then makes Lookup return 0.
        table->clear();
        table->shrink_to_fit();
    }
    m_sqrtMantissa.clear();
    m_sqrtMantissa.shrink_to_fit();
}

float CMath::Sin(float x) const { return Lookup(m_sin, RoundedIndex(x, k_IndexPerRadian, 0.0f)); }
float CMath::Cos(float x) const { return Lookup(m_cos, RoundedIndex(x, k_IndexPerRadian, 0.0f)); }
float CMath::Tan(float x) const { return Lookup(m_tan, RoundedIndex(x, k_IndexPerRadian, 0.0f)); }
float CMath::Asin(float x) const { return Lookup(m_asin, RoundedIndex(x, k_IndexPerUnit, k_IndexPerUnit)); }
float CMath::Acos(float x) const { return Lookup(m_acos, RoundedIndex(x, k_IndexPerUnit, k_IndexPerUnit)); }
float CMath::Atan(float) const { return 0.0f; }
float CMath::Atan2(float, float) const { return 0.0f; }
float CMath::Sqrt(float x) { return std::sqrt(x); }

// --- CMathInt -------------------------------------------------------------------------------------------------

void CMathInt::Init() {
    for (std::vector<int32_t>* table : {&m_sin, &m_cos, &m_tan, &m_asin, &m_acos, &m_atan}) {
        table->assign(k_MathTableSize, 0);
    }
    for (int32_t i = 0; i < k_MathTableSize; ++i) {
        // Truncation toward zero keeps both signs alike: index 1 gives 100.53 and stores 100,
        // index 4095 stores −100.
        m_sin[i] = ToInt(std::sin(TurnAngle(i)) * k_IntTrigScale);
        m_cos[i] = ToInt(std::cos(TurnAngle(i)) * k_IntTrigScale);
        m_tan[i] = ToInt(std::tan(TurnAngle(i)) * k_IntTrigScale);
        m_asin[i] = ToInt(std::asin(UnitArgument(i)) * k_IntAnglePerRadian);
        m_acos[i] = ToInt(std::acos(UnitArgument(i)) * k_IntAnglePerRadian);
        m_atan[i] = ToInt(std::atan(RatioArgument(i)) * k_IntAnglePerRadian);
    }
}

void CMathInt::Cleanup() {
    for (std::vector<int32_t>* table : {&m_sin, &m_cos, &m_tan, &m_asin, &m_acos, &m_atan}) {
        table->clear();
        table->shrink_to_fit();
    }
}

// The mask wraps whole turns and negative angles: −1 reads entry 4095.
int32_t CMathInt::Sin(int32_t angle) const { return LookupInt(m_sin, angle & k_IndexMask); }
int32_t CMathInt::Cos(int32_t angle) const { return LookupInt(m_cos, angle & k_IndexMask); }
int32_t CMathInt::Tan(int32_t angle) const { return LookupInt(m_tan, angle & k_IndexMask); }

// v = 65536 would index one past the table: the index is held to the last entry.
int32_t CMathInt::Asin(int32_t v) const {
    // A value of 32768, one half, reads entry 1024 + 2048 = 3072 and returns 341, a twelfth of a
    // turn.
    return LookupInt(m_asin, std::clamp((v >> k_IntAsinShift) + k_HalfTable, 0, k_IndexMask));
}
int32_t CMathInt::Acos(int32_t v) const {
    return LookupInt(m_acos, std::clamp((v >> k_IntAsinShift) + k_HalfTable, 0, k_IndexMask));
}
int32_t CMathInt::Atan(int32_t) const { return 0; }
int32_t CMathInt::Atan2(int32_t, int32_t) const { return 0; }
uint32_t CMathInt::Sqrt(uint32_t x) { return FSqrtI(x); }

// --- Interpolating square root --------------------------------------------------------------------------------

uint32_t Interpolate(const uint16_t* table, uint32_t shift, uint32_t x) {
    const uint32_t i = x >> shift;
    const uint32_t low = x & ((1u << shift) - 1u);
    // An exact entry needs no neighbour. Otherwise i + 1 is read, so the table needs one entry
    // past the largest i: 4096 for i = 4095.
    if (low == 0) return table[i];
    return table[i] + ((low * (static_cast<uint32_t>(table[i + 1]) - table[i])) >> shift);
}

uint32_t FSqrtI(uint32_t x) {
    const uint16_t* tab = SqrtTab16.data();
    if (x < k_SqrtRange1) return tab[x] >> 10;
    // Each range undoes the table's factor 1024 against its own index shift: here √(x/16)·1024 =
    // 256·√x, hence >> 8. For x = 5000, entry 312 holds 18087, interpolation adds 14, and 18101 >>
    // 8 = 70.
    if (x < k_SqrtRange2) return Interpolate(tab, 4, x) >> 8;
    if (x < k_SqrtRange3) return Interpolate(tab, 12, x) >> 4;
    return Interpolate(tab, 20, x);
}
