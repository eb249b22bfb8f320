// Ids of the localized strings that tables name (pack = id >> 10, index = id & 0x3ff). The region keys of the
// scene table are string ids too: k_RegionKeyUS and k_RegionKeyEU of config/GameTables.h.
#pragma once

constexpr int k_StrCityName0 = 1226;  // + city, 1226-1237
constexpr int k_StrRegionUS = 1238;
constexpr int k_StrRegionEU = 1239;
constexpr int k_StrCarName0 = 1285;     // + car model id, 1285-1314
constexpr int k_StrPoliceDriver0 = 66;  // + police type − 1: the drivers of the standard, SUV and hatchback cars

constexpr int CityNameStringId(int city) { return k_StrCityName0 + city; }
constexpr int CarNameStringId(int model) { return k_StrCarName0 + model; }

// The string tables of package library 15: one entry a language (0-5), each of four packs of up to 1024 UTF-16
// texts. A table starts with k_StringTableHeaderCount, then that many int32 values: value 2k + 1 is where the text
// of pack k starts and value 2k + 2 where it ends (bytes from the start of the table); value 0 is not read.
constexpr int k_StringTableCount = 6;
constexpr int k_StringPackCount = 4;
constexpr int k_StringsPerPack = 1024;
constexpr int k_StringIdCount = k_StringPackCount * k_StringsPerPack;  // ids 0-4095
constexpr int k_StringPackShift = 10;                                  // pack = id >> 10
constexpr int k_StringIndexMask = k_StringsPerPack - 1;                // index = id & 0x3ff
constexpr int k_StringTableHeaderCount = 2 * k_StringPackCount + 1;    // 9
constexpr int k_StringPackMaxTextBytes = 0xFFFF;                       // the end offsets are u16

constexpr int StringPackOf(int id) { return id >> k_StringPackShift; }
constexpr int StringIndexOf(int id) { return id & k_StringIndexMask; }
