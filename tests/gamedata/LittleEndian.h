// Reading back the generator's bytes in tests: little-endian values at a byte position, checked against the
// buffer's end (at() throws past it, which fails the test).
#pragma once

#include <cstdint>
#include <vector>

#include "core/LittleEndian.h"

inline int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
    static_cast<void>(b.at(at + 3));
    return le::LoadI32(b.data() + at);
}

inline int16_t I16At(const std::vector<uint8_t>& b, size_t at) {
    static_cast<void>(b.at(at + 1));
    return le::LoadI16(b.data() + at);
}
