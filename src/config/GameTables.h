// The tables the game reads once at start-up from library 0 of each package, "gamecfg.bar" and "ia.bar", kept by
// Game until exit. Plain records; the loaders are in Game_Config.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One career event of a city: its race type, and the slot's second and third int32, kept as read and read by
// nothing.
struct SceneEventSlot {
    int32_t raceType = 0;  // the file value + 1
    int32_t spare2 = 0;
    int32_t spare3 = 0;
};

constexpr int32_t k_NoBestTime = 0x3fffffff;
constexpr int k_SceneEventSlots = 4;
constexpr int k_SceneShortcutFlags = 10;

// One city track of a package's scene list; scene id s is element s − 1. The spare fields are file values kept
// as read that nothing reads.
struct SceneInfo {
    int32_t packageId = 0;
    int32_t pictureSpriteId = 0;          // file value 1
    int32_t pictureFrame = 0;             // 2
    int32_t regionKey = 0;                // 3: k_RegionKeyEU or k_RegionKeyUS
    int32_t nameStringId = 0;             // 4
    int32_t minimapSpriteId = 0;          // 5
    int32_t bestTime = k_NoBestTime;      // file value 6 is replaced; later by the package save
    int32_t bestScore = 0;                // 7
    std::array<int32_t, 4> spare8to11{};  // file values 8-11
    int32_t musicId = 6;                  // file value 12 is replaced; the race loader draws the track
    int32_t sceneId = 0;                  // 1-based place in the whole scene list
    int32_t variantIndex = 0;             // 1-based place within its package's list (not in the file)
    int32_t spare14 = 0;                  // file value 14
    int32_t driftTarget = 0;              // 15: race type 6, points needed
    int32_t timeLimit = 0;                // 16: race type 9, seconds
    int32_t cashTarget = 0;               // 17: race type 10
    int32_t takedownTarget = 0;           // 18: race type 7
    int32_t bustsLimit = 0;               // 19: race type 8
    std::array<uint8_t, k_SceneShortcutFlags> shortcutFlags{};
    std::array<uint8_t, 12> spareBytes{};  // the twelve bytes after file value 19
    std::array<SceneEventSlot, k_SceneEventSlots> eventSlots{};
};

constexpr int32_t k_RegionKeyEU = 1239;
constexpr int32_t k_RegionKeyUS = 1238;

// Extent and centre of a track in render units, each a file int32 / 10; nothing reads them.
struct TMapOffsets {
    float extentX = 0.0f;
    float extentZ = 0.0f;
    float centreX = 0.0f;
    float centreZ = 0.0f;
};

// One buyable car model; the car index is its place in the car table.
struct CarInfo_Player {
    int32_t packageId = 0;
    int32_t modelId = 0;                   // file value 1: record index in the car data
    int32_t animObjectId = 0;              // file value 2 + 1
    int32_t nameStringId = 0;              // 3
    int32_t carClass = 0;                  // 4
    std::array<int32_t, 10> spare5to14{};  // file values 5-14, kept as read; nothing reads them
    int32_t engineFamily = 0;              // 15: the engine sound bank
    int32_t price = 0;                     // 16
    int32_t sellValue = 0;                 // 17
    int32_t carType = 0;                   // 18: 0 bike, 1 car
};

// A police or traffic car.
struct CarInfo_Generic {
    int32_t packageId = 0;
    int32_t recordIndex = 0;   // file value 1: its record in the car data
    int32_t animObjectId = 0;  // file value 2, as stored
};

// "gamecfg.bar"
constexpr int k_PointEventRows = 31;
constexpr int k_CrimeLevels = 5;
constexpr int k_PlaceRewards = 8;  // money for places 1-8
constexpr int k_Girls = 5;
constexpr int k_MaxTuningKits = 30;
constexpr int k_CompletionLevels = 49;
constexpr int k_MaxUnlockItems = 32;
constexpr int k_AiParams = 47;
constexpr int k_MaxMoneyOverrides = 84;

// One row of the point system's event values: columns 0 and 1, then columns 2 and 3, kept as read and read by
// nothing.
struct PointEventValues {
    int32_t money = 0;
    int32_t nitro = 0;
    int32_t spare2 = 0;
    int32_t spare3 = 0;

    friend bool operator==(const PointEventValues&, const PointEventValues&) = default;
};

struct GirlInfo {
    int32_t unlockLevel = 0;
    std::array<int32_t, 4> bonus{};  // percentages

    friend bool operator==(const GirlInfo&, const GirlInfo&) = default;
};

// A kit's unlock level as "gamecfg.bar" loads it, before the unlock trees lower it.
constexpr int32_t k_TuningKitLockedLevel = 100;

struct TUNING_KIT {
    int32_t category = 0;
    int32_t type = 0;
    std::array<int32_t, 6> effects{};
    int32_t price = 0;
    int32_t unlockLevel = 0;  // 100 on load; lowered by the unlock trees
    int32_t spare10 = 0;      // word 10 of the record, kept as read; nothing reads it

    friend bool operator==(const TUNING_KIT&, const TUNING_KIT&) = default;
};

struct UnlockItem {
    int32_t type = 0;  // 1 car, 2 tuning kit, 5 city event, others by the progression rules
    int32_t a = 0;
    int32_t b = 0;

    friend bool operator==(const UnlockItem&, const UnlockItem&) = default;
};

struct UnlockRecord {
    int32_t threshold = 0;
    int32_t itemCount = 0;
    std::array<UnlockItem, k_MaxUnlockItems> items{};

    friend bool operator==(const UnlockRecord&, const UnlockRecord&) = default;
};

// The money value of a point event in one race mode, in place of the event table's column 0.
struct MoneyOverride {
    int32_t raceMode = 0;
    int32_t event = 0;
    int32_t money = 0;

    friend bool operator==(const MoneyOverride&, const MoneyOverride&) = default;
};

// "ia.bar": ten records of 22 int16 in groups of 5, 8, 6 and 3.
constexpr int k_AiRecords = 10;
constexpr int k_AiRecordValues = 22;
using AiRecord = std::array<int16_t, k_AiRecordValues>;

constexpr int k_CurveSize = 4097;  // 12-bit fixed point, 0..4096
