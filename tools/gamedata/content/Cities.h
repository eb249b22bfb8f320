// The twelve cities: region, the race types of their four event slots, the size of their tracks and the targets
// of their races. Each track's road map is built to the lap length and bounding box given here.
#pragma once

#include <array>
#include <cstdint>

#include "config/GameTables.h"
#include "ids/Cities.h"

struct CityContent {
    int32_t regionKey = 0;  // k_RegionKeyUS or k_RegionKeyEU
    std::array<int32_t, k_SceneEventSlots> slotRaceTypes{};
    int32_t lapLengthMetres = 0;
    // The track's bounding box in metres (x across, z along the map); its centre is where it sits in the world.
    float extentXMetres = 0.0f;
    float extentZMetres = 0.0f;
    float centreXMetres = 0.0f;
    float centreZMetres = 0.0f;
    int32_t driftTarget = 0;  // points
    int32_t cashTarget = 0;   // dollars
    int32_t takedownTarget = 0;
    int32_t bustsLimit = 0;
};

const std::array<CityContent, k_CityCount>& Cities();

// The time trial's limit: three laps at 80 % of the slowest starting car's top speed as it drives, plus 15 %.
int32_t TimeLimitSeconds(const CityContent& city);

constexpr int k_WorldUnitsPerMetre = 64;  // render units are world units
constexpr int k_CareerLaps = 3;
