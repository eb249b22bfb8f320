// The three lookup tables of the fixed-point maths: square roots, sines and the first-octant arctangent.
// They are built at compile time by integer arithmetic and our own series, never by the library's sqrt, sin or
// atan, so every build holds the same bits: the driving model and the replays depend on each entry.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t k_SqrtTabSize = 4097;  // entries 0..4096
constexpr int32_t k_SinTabSize = 2048;   // one entry per angle unit of a full turn
constexpr int32_t k_AtanTabSize = 513;   // tan 0..1 in steps of 1/512
constexpr int32_t k_SinTabOne = 16384;   // TSIN scale: 16384 = 1.0

// The four ranges of the table square roots: x below 2^12 indexes SqrtTab directly, below 2^16 by x >> 4,
// below 2^24 by x >> 12, and from there by x >> 20.
constexpr uint32_t k_SqrtRange1 = 0x1000u;
constexpr uint32_t k_SqrtRange2 = 0x10000u;
constexpr uint32_t k_SqrtRange3 = 0x1000000u;

// SqrtTab[i] = 1024·√i rounded; entry 4096 holds 65535 so that the table also fits 16 bits.
extern const std::array<uint32_t, k_SqrtTabSize> SqrtTab;

// The same values in 16 bits, read by the interpolating square root of the KSMath unit.
extern const std::array<uint16_t, k_SqrtTabSize> SqrtTab16;

// TSIN[i] = 16384·sin(2πi/2048) + 0.5 truncated toward zero (so the negative half sits one unit nearer zero than
// a rounded sine), with nine entries that lie one unit off that rule: four a unit below it on the positive half,
// one a unit below and four a unit above (nearer zero) on the negative half.
extern const std::array<int32_t, k_SinTabSize> TSIN;

// AtanTab[i] = floor(atan(i/512)·1024/π), in angle units (2048 a turn); entry 512 holds 255, not 256.
extern const std::array<uint8_t, k_AtanTabSize> AtanTab;
