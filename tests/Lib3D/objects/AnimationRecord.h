// Animation records laid out by hand for the curve, channel and player tests: each channel as the record stores
// it (type byte, four-byte header, its floats in the shared pool).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Lib3D/objects/Curve.h"
#include "io/TestFiles.h"

inline Bytes& F(Bytes& b, std::initializer_list<float> values) {
    for (float v : values) {
        b.I32(std::bit_cast<int32_t>(v));
    }
    return b;
}

// One channel as the record lays it out: its type byte, its header and its pool floats.
struct ChannelSpec {
    uint8_t type = CURVE_CONST;
    int8_t degree = 0;
    int8_t dimension = 1;
    uint16_t count = 0;
    std::vector<float> pool;  // knots, controls (and offset) or constant values
    std::array<uint8_t, 4> lookAt{0, 2, 1, 0};
};

inline std::vector<uint8_t> Record(int16_t frames, const std::vector<ChannelSpec>& channels, int poolAdjust = 0) {
    Bytes b;
    b.I16(frames);
    int pool = 0;
    for (const auto& c : channels) pool += static_cast<int>(c.pool.size());
    b.I32(pool + poolAdjust);
    for (const auto& c : channels) {
        for (float v : c.pool) F(b, {v});
    }
    b.I16(static_cast<int32_t>(channels.size()));
    for (const auto& c : channels) b.U8(c.type);
    for (const auto& c : channels) {
        if (c.type == CURVE_LOOK_AT) {
            for (uint8_t v : c.lookAt) b.U8(v);
        } else if (c.type != CURVE_COPY_ROT) {
            b.U8(static_cast<uint8_t>(c.degree)).U8(static_cast<uint8_t>(c.dimension)).I16(c.count);
        }
    }
    return b.data();
}
