// The twelve cities of the sample game, all in package 0. City c is scene id c + 1 and the per-scene directory
// entry c + 1 (its variant index); its name is string k_StrCityName0 + c.
#pragma once

enum eCITY : int {
    CITY_HARBORLINE = 0,
    CITY_OLD_QUARTER = 1,
    CITY_NEON_BAY = 2,
    CITY_CANYON_RUN = 3,
    CITY_ALPINE_PASS = 4,
    CITY_RIVERSIDE = 5,
    CITY_INDUSTRIA = 6,
    CITY_SUNSET_STRIP = 7,
    CITY_FJORDHOLM = 8,
    CITY_MIDTOWN = 9,
    CITY_VINEYARD_HILLS = 10,
    CITY_MIDNIGHT_LOOP = 11,
};
constexpr int k_CityCount = 12;

constexpr int SceneIdOfCity(int city) { return city + 1; }
