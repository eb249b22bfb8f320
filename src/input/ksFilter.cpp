// One biquad section of a fourth-order Butterworth low-pass, in single precision.
#include "input/ksFilter.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int k_FilterOrder = 4;
constexpr int k_PassThroughSamples = 2;  // the history is not filled before these

}  // namespace

void ksFilter::init(float fc, float fs, int n) {
    const float pi = std::numbers::pi_v<float>;
    const float k = std::tan(pi * fc / fs);
    const float c = std::cos(pi * static_cast<float>(2 * n + 1) / static_cast<float>(2 * k_FilterOrder));
    const float k2 = k * k;
    const float g = 1.0f + 2.0f * c * k + k2;
    m_b0 = k2 / g;
    m_b1 = 2.0f * k2 / g;
    m_b2 = k2 / g;
    m_a1 = 2.0f * (k2 - 1.0f) / g;
    m_a2 = (1.0f - 2.0f * c * k + k2) / g;
    m_samples = 0;
}

float ksFilter::filter(float x) {
    float y = x;
    if (m_samples >= k_PassThroughSamples) {
        y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    }
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    if (m_samples < k_PassThroughSamples) {
        ++m_samples;  // only whether the history is full matters; the count stops there
    }
    return y;
}
