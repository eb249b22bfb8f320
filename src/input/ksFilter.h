// One second-order low-pass section; two in cascade (n = 0, then n = 1) make the fourth-order Butterworth filter
// the race runs each accelerometer axis through.
#pragma once

#include <cstdint>

class ksFilter {
public:
    ksFilter() = default;  // not set up: init first

    // Section n (0 or 1) of a fourth-order Butterworth low-pass with cut-off fc at sample rate fs (both in Hz).
    void init(float fc, float fs, int n);
    // The filtered sample; the first two samples after init pass through unchanged.
    float filter(float x);

    float m_x1 = 0.0f;  // x[n−1]
    float m_x2 = 0.0f;  // x[n−2]
    float m_y1 = 0.0f;  // y[n−1]
    float m_y2 = 0.0f;  // y[n−2]
    float m_b0 = 0.0f;
    float m_b1 = 0.0f;
    float m_b2 = 0.0f;
    float m_a1 = 0.0f;
    float m_a2 = 0.0f;
    int32_t m_samples = 0;
};
