// A car data library of one record laid out byte by byte, with the values the car tests work from. Each field
// can be changed before Bytes() lays the library out, and Cut() shortens it to test truncated files.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vehicle/Car.h"

struct CarRecordBytes {
    struct Gear {
        uint16_t kmh = 0;
        uint16_t lengthPct = 0;
        uint16_t rpmStart = 0;
        uint16_t rpmEnd = 0;
        uint16_t turn = 0;
    };
    int16_t recordCount = 1;
    int32_t offset = 0;
    int8_t gearCount = 3;
    std::vector<Gear> gears = {{0, 100, 1000, 1000, 720}, {120, 150, 1000, 6000, 360}, {240, 200, 3000, 7000, 180}};
    uint8_t brakeDecel = 50;
    uint8_t roadSlowdown = 40;
    uint16_t slidingBase = 40;  // × 5 / 2 = 100
    uint16_t driftSide = 900;   // × 2 / 3 = 600
    uint16_t steering = 75;     // / 150 × 4096 = 2048
    float launchGravity = 3.0f;
    uint8_t gearChangeFrames = 3;
    std::array<float, 2> shake = {45.7f, -10.2f};  // 45 × 2048 / 360 = 256, 10 × 2048 / 360 = 56.89
    int32_t mass = 1200;
    uint8_t carClass = 2;
    int32_t colourRows = 1;
    uint16_t vertexCount = 8;
    // A box in the file's half units: x ±25, y 0..20, z −60..50 (doubled: front 120, rear 100, half width 50,
    // height 40).
    std::vector<std::array<int16_t, 3>> vertices = {{-25, 0, -60}, {25, 0, -60}, {-25, 20, -60}, {25, 20, -60},
                                                    {-25, 0, 50},  {25, 0, 50},  {-25, 20, 50},  {25, 20, 50}};

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        auto u8 = [&](uint8_t v) { b.push_back(v); };
        auto u16 = [&](uint16_t v) {
            u8(static_cast<uint8_t>(v));
            u8(static_cast<uint8_t>(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(static_cast<uint16_t>(v));
            u16(static_cast<uint16_t>(v >> 16));
        };
        auto f32 = [&](float v) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            u32(bits);
        };
        u16(static_cast<uint16_t>(recordCount));
        u32(static_cast<uint32_t>(offset));
        u16(0);  // the index entry's two spare bytes
        u8(static_cast<uint8_t>(gearCount));
        for (const Gear& g : gears) {
            u16(g.kmh);
            u16(g.lengthPct);
            u16(g.rpmStart);
            u16(g.rpmEnd);
            u16(g.turn);
        }
        for (int i = 0; i < 6; ++i) u8(0);
        u8(brakeDecel);
        u8(roadSlowdown);
        for (int i = 0; i < 4; ++i) u8(0);
        u16(slidingBase);
        u16(driftSide);
        u16(steering);
        u16(100);
        for (uint16_t v : {28, 100, 30, 40}) u16(v);
        for (int i = 1; i <= 13; ++i) u16(static_cast<uint16_t>(i * 10));
        f32(1.0f);
        f32(launchGravity);
        u8(gearChangeFrames);
        u8(0);
        f32(shake[0]);
        f32(shake[1]);
        u32(static_cast<uint32_t>(mass));
        u8(carClass);
        for (int i = 0; i < 16; ++i) u8(static_cast<uint8_t>(10 + i));
        u32(static_cast<uint32_t>(colourRows));
        u32(1);
        u32(1);
        for (int r = 0; r < colourRows && r < 16; ++r)
            for (int i = 0; i < 12; ++i) f32(static_cast<float>(r * 12 + i));
        u16(vertexCount);
        for (const auto& v : vertices)
            for (int16_t c : v) u16(static_cast<uint16_t>(c));
        return b;
    }
};

// Settings of the human-driven car of the tests: record 0 of package 0 on section 0.
inline CCarSettings TestCarSettings() {
    CCarSettings s;
    s.recordIndex = 0;
    s.startSection = 0;
    s.human = 1;
    s.inRace = 1;
    return s;
}
