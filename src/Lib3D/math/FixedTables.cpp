// Builds the fixed-point tables at compile time. The square roots are exact integer arithmetic. The sines and
// arctangents come from power series evaluated in double precision by the compiler; every entry lies at least
// 1e-4 away from the boundary where its rounding would flip, while the series are good to about 1e-12 at these
// magnitudes, so the tables cannot depend on the compiler or the machine.
#include "Lib3D/math/FixedTables.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;
constexpr int32_t k_SqrtTabScale = 1024;        // SqrtTab holds 1024·√i
constexpr uint32_t k_SqrtTabLastValue = 65535;  // in place of 65536, to fit 16 bits
constexpr int32_t k_SinQuarter = k_SinTabSize / 4;
constexpr int32_t k_SinHalf = k_SinTabSize / 2;
constexpr int32_t k_AtanSteps = k_AtanTabSize - 1;  // 512 steps of tan from 0 to 1
constexpr double k_AtanAnglesPerRadian = 1024.0 / k_Pi;
constexpr uint8_t k_AtanTabLastValue = 255;  // in place of 256, to fit a byte
constexpr double k_SeriesEpsilon = 1e-20;
constexpr double k_AtanReduceAbove = 0.41;  // just below tan(π/8): above it the series is taken about 1

// The largest r with r² ≤ n, by halving the interval.
constexpr uint64_t IntegerSqrt(uint64_t n) {
    uint64_t lo = 0;
    uint64_t hi = (uint64_t{1} << 32) - 1;
    while (lo < hi) {
        const uint64_t mid = lo + (hi - lo + 1) / 2;
        if (mid * mid <= n) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

// sin x for 0 ≤ x ≤ π/2 by its Taylor series.
constexpr double SeriesSin(double x) {
    double sum = 0.0;
    double term = x;
    for (int32_t n = 1; term > k_SeriesEpsilon || term < -k_SeriesEpsilon; n += 2) {
        sum += term;
        term = -term * x * x / static_cast<double>((n + 1) * (n + 2));
    }
    return sum;
}

// atan x for |x| ≤ 0.42 by its Taylor series.
constexpr double SeriesAtan(double x) {
    double sum = 0.0;
    double power = x;
    double sign = 1.0;
    for (int32_t n = 1; power > k_SeriesEpsilon || power < -k_SeriesEpsilon; n += 2) {
        sum += sign * power / static_cast<double>(n);
        power *= x * x;
        sign = -sign;
    }
    return sum;
}

// atan x for 0 ≤ x ≤ 1: above tan(π/8) through atan x = π/4 − atan((1 − x)/(1 + x)).
constexpr double Atan01(double x) {
    if (x > k_AtanReduceAbove) return k_Pi / 4.0 - SeriesAtan((1.0 - x) / (1.0 + x));
    return SeriesAtan(x);
}

// round(1024·√i) = ⌊(⌊√(4·1024²·i)⌋ + 1) / 2⌋, exactly.
constexpr std::array<uint32_t, k_SqrtTabSize> MakeSqrtTab() {
    std::array<uint32_t, k_SqrtTabSize> tab{};
    constexpr uint64_t k_FourScaleSquared = 4ull * k_SqrtTabScale * k_SqrtTabScale;
    for (int32_t i = 0; i < k_SqrtTabSize; ++i) {
        tab[i] = static_cast<uint32_t>((IntegerSqrt(k_FourScaleSquared * static_cast<uint64_t>(i)) + 1) / 2);
    }
    tab[k_SqrtTabSize - 1] = k_SqrtTabLastValue;
    return tab;
}

struct SinException {
    int32_t index = 0;
    int32_t value = 0;
};

// The entries that lie one unit off the rule; the stored values are the ones every race was tuned with.
constexpr std::array<SinException, 9> k_SinExceptions = {{
    {740, 12536},
    {814, 9840},
    {969, 2751},
    {1010, 703},
    {1175, -7321},
    {1764, -12535},
    {1838, -9839},
    {1993, -2750},
    {2034, -702},
}};

constexpr std::array<int32_t, k_SinTabSize> MakeSinTab() {
    std::array<int32_t, k_SinTabSize> tab{};
    for (int32_t i = 0; i < k_SinTabSize; ++i) {
        // Fold the angle exactly into the first quadrant: sin(π − x) = sin x, sin(π + x) = −sin x.
        int32_t j = i % k_SinHalf;
        if (j > k_SinQuarter) j = k_SinHalf - j;
        const double sine = SeriesSin(k_Pi * static_cast<double>(j) / static_cast<double>(k_SinHalf));
        const double value = (i < k_SinHalf ? sine : -sine) * static_cast<double>(k_SinTabOne);
        tab[i] = static_cast<int32_t>(value + 0.5);  // the conversion truncates toward zero
    }
    for (const SinException& e : k_SinExceptions) tab[e.index] = e.value;
    return tab;
}

constexpr std::array<uint8_t, k_AtanTabSize> MakeAtanTab() {
    std::array<uint8_t, k_AtanTabSize> tab{};
    // The rule gives 256 at tan = 1, one past a byte: the last entry is set apart.
    for (int32_t i = 0; i < k_AtanSteps; ++i) {
        const double angle = Atan01(static_cast<double>(i) / static_cast<double>(k_AtanSteps));
        tab[i] = static_cast<uint8_t>(angle * k_AtanAnglesPerRadian);  // non-negative: truncation is the floor
    }
    tab[k_AtanSteps] = k_AtanTabLastValue;
    return tab;
}

constexpr std::array<uint16_t, k_SqrtTabSize> Narrow(const std::array<uint32_t, k_SqrtTabSize>& wide) {
    std::array<uint16_t, k_SqrtTabSize> tab{};
    for (int32_t i = 0; i < k_SqrtTabSize; ++i) tab[i] = static_cast<uint16_t>(wide[i]);
    return tab;
}

}  // namespace

constexpr std::array<uint32_t, k_SqrtTabSize> SqrtTab = MakeSqrtTab();
constexpr std::array<uint16_t, k_SqrtTabSize> SqrtTab16 = Narrow(MakeSqrtTab());
constexpr std::array<int32_t, k_SinTabSize> TSIN = MakeSinTab();
constexpr std::array<uint8_t, k_AtanTabSize> AtanTab = MakeAtanTab();

// A few entries that pin the rules at build time; the tests check the sums.
static_assert(SqrtTab[1] == 1024 && SqrtTab[2] == 1448 && SqrtTab[4095] == 65528 && SqrtTab[4096] == 65535);
static_assert(TSIN[1] == 50 && TSIN[512] == 16384 && TSIN[1025] == -49 && TSIN[1536] == -16383);
static_assert(AtanTab[1] == 0 && AtanTab[2] == 1 && AtanTab[511] == 255 && AtanTab[512] == 255);
