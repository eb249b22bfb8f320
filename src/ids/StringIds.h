// Ids of the localized strings that tables name (pack = id >> 10, index = id & 0x3ff). The region keys of the
// scene table are string ids too: k_RegionKeyUS and k_RegionKeyEU of config/GameTables.h.
#pragma once

constexpr int k_StrCityName0 = 1226;  // + city, 1226-1237
constexpr int k_StrRegionUS = 1238;
constexpr int k_StrRegionEU = 1239;
constexpr int k_StrCarName0 = 1285;   // + car model id, 1285-1314

constexpr int CityNameStringId(int city) { return k_StrCityName0 + city; }
constexpr int CarNameStringId(int model) { return k_StrCarName0 + model; }
