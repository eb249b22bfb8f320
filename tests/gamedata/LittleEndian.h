// Reading back the generator's bytes in tests: little-endian values at a byte position.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<size_t>(i));
    int32_t s = 0;
    std::memcpy(&s, &v, sizeof s);
    return s;
}

inline int16_t I16At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)));
}
