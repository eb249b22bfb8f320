// The three fixed-point tables, pinned by their sums and their edge entries.
//
// The sums come from a separate evaluation in 60-digit decimal arithmetic, not from our generator: π by Machin's
// formula (16·atan(1/5) − 4·atan(1/239)), sine and arctangent by their Taylor series (the arctangent above 0.41
// through π/4 − atan((1 − x)/(1 + x))), square roots by exact decimal square root; each entry then as the rules
// say: SqrtTab (int)(1024·√i + 0.5) with 65535 last, TSIN (int)(16384·sin(2πi/2048) + 0.5) truncated toward zero
// with the nine listed entries replaced, AtanTab floor(atan(i/512)·1024/π) with 255 last.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "Lib3D/math/FixedTables.h"

namespace {

template <typename Table>
int64_t Sum(const Table& t) {
    int64_t sum = 0;
    for (const auto v : t) sum += v;
    return sum;
}

}  // namespace

TEST(FixedTables, SumsMatchAnIndependentEvaluation) {
    EXPECT_EQ(Sum(SqrtTab), 178989511);
    EXPECT_EQ(Sum(SqrtTab16), 178989511);
    EXPECT_EQ(Sum(AtanTab), 73111);
    // The signed sum is small (the halves nearly cancel), so the sum of magnitudes pins the values too.
    EXPECT_EQ(Sum(TSIN), 1022);
    int64_t magnitudes = 0;
    for (const int32_t v : TSIN) magnitudes += std::abs(v);
    EXPECT_EQ(magnitudes, 21360422);
}

TEST(FixedTables, SqrtEdgeEntries) {
    // 1024·√2 = 1448.15; 1024·√4095 = 65528.0 (4095 = 64² − 1); 1024·√4096 = 65536, stored as 65535.
    const struct {
        int32_t i;
        uint32_t value;
    } cases[] = {{0, 0}, {1, 1024}, {2, 1448}, {16, 4096}, {25, 5120}, {4095, 65528}, {4096, 65535}};
    for (const auto& c : cases) {
        EXPECT_EQ(SqrtTab[c.i], c.value) << c.i;
        EXPECT_EQ(SqrtTab16[c.i], c.value) << c.i;
    }
}

TEST(FixedTables, SineEdgeEntriesAndTheNineExceptions) {
    // 16384·sin(π/1024) = 50.27: 50 on the positive side, −50.27 + 0.5 = −49.77 truncates to −49 on the other.
    // 16384·sin(π/4) = 11585.24.
    const struct {
        int32_t i;
        int32_t value;
    } cases[] = {{0, 0},
                 {1, 50},
                 {256, 11585},
                 {512, 16384},
                 {1024, 0},
                 {1025, -49},
                 {1536, -16383},
                 {2047, -49},
                 // Each of these lies one unit off the rule: 740-1175 one below it, 1764-2034 one above.
                 {740, 12536},
                 {814, 9840},
                 {969, 2751},
                 {1010, 703},
                 {1175, -7321},
                 {1764, -12535},
                 {1838, -9839},
                 {1993, -2750},
                 {2034, -702}};
    for (const auto& c : cases) EXPECT_EQ(TSIN[c.i], c.value) << c.i;
}

TEST(FixedTables, ArctangentEdgeEntries) {
    // atan(1/512)·1024/π = 0.64; atan(2/512)·1024/π = 1.27; atan(0.5)·1024/π = 151.12;
    // atan(140/512)·1024/π = 87.0001, the entry nearest its rounding boundary; atan(511/512)·1024/π = 255.68.
    const struct {
        int32_t i;
        uint8_t value;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {140, 87}, {256, 151}, {511, 255}, {512, 255}};
    for (const auto& c : cases) EXPECT_EQ(AtanTab[c.i], c.value) << c.i;
}
