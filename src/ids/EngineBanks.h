// The engine banks of library 4 as the car's sound presets play them: per engine family the idle and top rpm,
// and per bank sample its sound id, the rpm at which it plays at pitch 1.0 and the rpm range in which it is
// heard. The sample-game generator records each sample at its reference rpm from this table, and the presets
// configure the engine sound model from it, so a recording and its playback cannot drift apart.
//
// An id above 1000 is the second voice of sample id − 1000 (k_SecondVoiceOffset): the same recording on a
// channel of its own. A bank may also name one id twice (the four-cylinder turbo's top samples); the generator
// records the first row of an id.
#pragma once

#include <cstdint>
#include <span>

#include "ids/SoundIds.h"
#include "ids/Vehicles.h"

struct EngineSampleRow {
    int32_t id = 0;
    int32_t referenceRpm = 0;
    int32_t rangeStart = 0;
    int32_t rangeEnd = 0;
};

struct EngineBankTable {
    int32_t idleRpm = 0;
    int32_t maxRpm = 0;
    std::span<const EngineSampleRow> on{};   // throttle on
    std::span<const EngineSampleRow> off{};  // throttle off
    int32_t rumbleId = -1;                   // −1: none
    int32_t rumbleReferenceRpm = 0;          // pitch 1.0 rpm when the rumble's pitch follows the rpm, else 0
    int32_t startUpId = -1;                  // −1: the family has no start-up sample
    int32_t whistleId = -1;                  // −1: no turbo whistle
};

// clang-format off
inline constexpr EngineSampleRow k_FourOnBank[] = {
    {27, 2000, 0, 2803}, {30, 3000, 2183, 4135}, {28, 4500, 3486, 5700}, {29, 6500, 4960, 6985},
    {26, 8018, 6428, 8720}, {1026, 8725, 8715, 8725}};
inline constexpr EngineSampleRow k_FourOffBank[] = {
    {20, 1000, 0, 1908}, {25, 3000, 1309, 3456}, {23, 4500, 2966, 4269}, {29, 6500, 3847, 5859},
    {22, 8000, 5119, 8700}, {1022, 8725, 8675, 8725}};

inline constexpr EngineSampleRow k_FourTurboOnBank[] = {
    {39, 1500, 0, 1872}, {44, 2332, 1464, 2840}, {41, 3000, 2405, 3881}, {42, 4000, 3336, 4974},
    {43, 6000, 4492, 5992}, {38, 7020, 5571, 7475}, {38, 6800, 7450, 7500}};
inline constexpr EngineSampleRow k_FourTurboOffBank[] = {
    {32, 1000, 0, 1349}, {37, 1300, 1029, 2108}, {34, 3000, 1806, 4206}, {35, 5000, 3336, 5982},
    {33, 7000, 5270, 7475}, {33, 6800, 7450, 7500}};

inline constexpr EngineSampleRow k_BikeOnBank[] = {
    {54, 3000, 0, 3843}, {57, 4000, 2954, 5303}, {55, 5500, 4477, 7789}, {56, 8500, 6569, 10394},
    {53, 11500, 9073, 12975}, {1053, 11500, 12950, 13000}};
inline constexpr EngineSampleRow k_BikeOffBank[] = {
    {45, 1250, 0, 2098}, {48, 3000, 1541, 3936}, {52, 4000, 3221, 5532}, {49, 5500, 4743, 7732},
    {50, 8500, 6674, 9802}, {47, 11500, 8395, 12975}, {1047, 11500, 12950, 13000}};

inline constexpr EngineSampleRow k_V6OnBank[] = {
    {66, 1070, 0, 2226}, {69, 2000, 1566, 3352}, {67, 3000, 2777, 4813}, {68, 4500, 4080, 6416},
    {65, 6000, 5627, 7185}, {1065, 6580, 7160, 7210}};
inline constexpr EngineSampleRow k_V6OffBank[] = {
    {58, 900, 0, 1633}, {64, 2400, 1144, 2954}, {61, 3000, 2385, 4116}, {62, 4500, 3407, 5976},
    {60, 6000, 5138, 7185}, {1060, 6580, 7160, 7210}};

inline constexpr EngineSampleRow k_V6TurboOnBank[] = {
    {93, 2000, 0, 2662}, {96, 3000, 2060, 3787}, {94, 3944, 3132, 4981}, {95, 5000, 4311, 6703},
    {92, 6500, 5775, 7275}, {1092, 6580, 7250, 7300}};
inline constexpr EngineSampleRow k_V6TurboOffBank[] = {
    {85, 800, 0, 1600}, {91, 1455, 852, 2600}, {88, 3000, 2000, 4400}, {89, 5000, 3400, 6172},
    {87, 6500, 5363, 7275}, {1087, 6580, 7250, 7300}};

inline constexpr EngineSampleRow k_V8OnBank[] = {
    {107, 1500, 0, 2264}, {111, 2314, 1686, 3263}, {108, 3360, 2684, 4321}, {109, 5168, 3701, 5248},
    {110, 5868, 4845, 6233}, {106, 6208, 5770, 7075}, {1106, 6210, 7050, 7100}};
inline constexpr EngineSampleRow k_V8OffBank[] = {
    {98, 780, 0, 1759}, {100, 3000, 1266, 3119}, {105, 3876, 2471, 4031}, {101, 4644, 3627, 4991},
    {102, 5376, 4575, 6073}, {104, 6024, 5541, 7075}, {1104, 6210, 7050, 7100}};

inline constexpr EngineSampleRow k_V12OnBank[] = {
    {80, 2000, 0, 2380}, {83, 3000, 1869, 3725}, {81, 4500, 3287, 5326}, {82, 6500, 4626, 6914},
    {79, 8000, 6165, 7975}, {1079, 7522, 7950, 8000}};
inline constexpr EngineSampleRow k_V12OffBank[] = {
    {71, 1000, 0, 1694}, {74, 2335, 1260, 2979}, {78, 3000, 2612, 3768}, {75, 4500, 3382, 5138},
    {76, 6500, 4516, 6738}, {73, 8000, 6049, 7975}, {1073, 7522, 7950, 8000}};

// By engine family (eENGINE_FAMILY).
inline constexpr EngineBankTable k_EngineBankTables[] = {
    {1000,  8725, k_FourOnBank,      k_FourOffBank,      -1,  0,    SOUND_ENGINE_FOUR_START, -1},
    {1000,  7500, k_FourTurboOnBank, k_FourTurboOffBank, 36,  0,    -1, -1},
    {1250, 13000, k_BikeOnBank,      k_BikeOffBank,      51,  0,    -1, -1},
    { 900,  7210, k_V6OnBank,        k_V6OffBank,        63,  6670, SOUND_ENGINE_V6_START, -1},
    { 800,  7300, k_V6TurboOnBank,   k_V6TurboOffBank,   90,  4669, -1, SOUND_ENGINE_V6_TURBO_WHISTLE},
    { 780,  7100, k_V8OnBank,        k_V8OffBank,        103, 0,    SOUND_ENGINE_V8_LAST, -1},
    {1000,  8000, k_V12OnBank,       k_V12OffBank,       77,  0,    SOUND_ENGINE_V12_START, -1},
};
// clang-format on
constexpr int k_EngineBankTableCount = sizeof(k_EngineBankTables) / sizeof(k_EngineBankTables[0]);
static_assert(k_EngineBankTableCount == ENGINE_V12 + 1);

// The table of a family; a family outside the table takes the last (V12) row, as the car table's does.
constexpr const EngineBankTable& EngineBanksOf(int family) {
    return k_EngineBankTables[family >= 0 && family < k_EngineBankTableCount ? family : k_EngineBankTableCount - 1];
}

// The recording a bank row plays: its id, or the first voice's for a second voice.
constexpr int EngineSampleOf(int id) { return id > k_SecondVoiceOffset ? id - k_SecondVoiceOffset : id; }

// The turbo whistle's pitch 1.0 turbo rpm: 0.3 of the family's top rpm, where the model places it.
constexpr int32_t k_WhistlePitchRpmPerMille = 300;
constexpr int32_t WhistlePitchRpm(int family) {
    return EngineBanksOf(family).maxRpm * k_WhistlePitchRpmPerMille / 1000;
}
