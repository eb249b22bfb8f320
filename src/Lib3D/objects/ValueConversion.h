// Floats read from object data, or evaluated from its curves, turned into the integers the buffers and materials
// hold. A value beyond the integer's range saturates and NaN reads as 0, so bad data gives a wrong colour or
// coordinate, never undefined arithmetic.
#pragma once

#include <cstdint>
#include <limits>

// v clamped to 0 .. 255 and truncated.
inline uint8_t ClampedByte(float v) {
    if (!(v > 0.0f)) {
        return 0;  // also NaN
    }
    return v >= 255.0f ? uint8_t{255} : static_cast<uint8_t>(v);
}

// v truncated toward zero, saturated at the int32 range.
inline int32_t TruncatedInt32(float v) {
    constexpr float k_Above = 2147483648.0f;  // 2^31: the first float past INT32_MAX
    if (v != v) {
        return 0;
    }
    if (v >= k_Above) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v < -k_Above) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}
