// The accelerometer's low-pass sections.
#include <gtest/gtest.h>

#include "input/ksFilter.h"

namespace {

// The tests drive the two second-order sections of a low-pass filter through set-up, sample by
// sample filtering and a repeated set-up, comparing computed values within this tolerance.
constexpr float k_Tolerance = 1e-5f;

// The expected values are those of a fourth-order Butterworth low-pass at a cutoff-to-rate ratio
// of 4/30, split in two sections.
TEST(ksFilter, TheRacesTwoSectionsHaveTheirButterworthCoefficients) {
    const struct {
        int n;
        float b0, b1, a1, a2;
    } cases[] = {{0, 0.098089f, 0.196178f, -0.793478f, 0.185834f}, {1, 0.128804f, 0.257608f, -1.041944f, 0.557160f}};
    for (const auto& c : cases) {
        ksFilter f;
        f.init(4.0f, 30.0f, c.n);
        EXPECT_NEAR(f.m_b0, c.b0, k_Tolerance) << c.n;
        EXPECT_NEAR(f.m_b1, c.b1, k_Tolerance) << c.n;
        // b2 equals b0, so the table has no column for it.
        EXPECT_NEAR(f.m_b2, c.b0, k_Tolerance) << c.n;
        EXPECT_NEAR(f.m_a1, c.a1, k_Tolerance) << c.n;
        EXPECT_NEAR(f.m_a2, c.a2, k_Tolerance) << c.n;
    }
}

TEST(ksFilter, TheFirstTwoSamplesPassThroughThenTheSectionFilters) {
    ksFilter f;
    f.init(4.0f, 30.0f, 0);
    EXPECT_EQ(f.filter(0.75f), 0.75f);
    EXPECT_EQ(f.filter(-2.0f), -2.0f);
    ksFilter g;
    g.init(4.0f, 30.0f, 0);
    // Two zeros use up the pass-through and leave an all-zero history.
    g.filter(0.0f);
    g.filter(0.0f);
    EXPECT_NEAR(g.filter(1.0f), 0.098089f, k_Tolerance);  // b0
    // b0 + b1 − a1 · 0.098089 = 0.098089 + 0.196178 + 0.077831
    EXPECT_NEAR(g.filter(1.0f), 0.372098f, k_Tolerance);
    f.init(4.0f, 30.0f, 1);  // a new set-up passes two samples through again
    EXPECT_EQ(f.filter(5.0f), 5.0f);
}

// Gain at rest is 1: for section 1, 4 · 0.128804 = 0.515216 = 1 − 1.041944 + 0.557160.
TEST(ksFilter, ASteadyInputComesOutUnchanged) {
    ksFilter f;
    f.init(4.0f, 30.0f, 1);
    float y = 0.0f;
    for (int i = 0; i < 200; ++i) {
        y = f.filter(0.5f);
    }
    EXPECT_NEAR(y, 0.5f, k_Tolerance);
}

}  // namespace
