// Library 0 of a data package, the package configuration, in three sections:
//   scenes       uint16 n; per scene 19 int32 (the fields of SceneFile in order), 12 bytes, uint16 e = 3 and
//                four event slots of e int32: race type − 1, then two kept values
//   map offsets  uint16 n; per scene 4 int32: extent x, extent z, centre x, centre z in render units × 10
//   cars         uint16 n; per player car 18 int32 (object id stored − 1); uint16 n police and uint16 n traffic
//                cars of 2 int32: car data record, object id
// Callers speak in game terms (race types 1-12, object ids, render units); the writer applies the encodings.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "config/GameTables.h"
#include "formats/ByteWriter.h"

constexpr int k_SceneSlotValues = 3;  // e: the int32 of one event slot

struct SceneEventFile {
    int32_t raceType = 0;  // 1-12
    int32_t spare2 = 0;
    int32_t spare3 = 0;
};

// One scene as the file holds it: file values 1-19, in order.
struct SceneFile {
    int32_t pictureSpriteId = 0;
    int32_t pictureFrame = 0;
    int32_t regionKey = 0;
    int32_t nameStringId = 0;
    int32_t minimapSpriteId = 0;
    int32_t bestTime = 0;  // replaced on load
    int32_t bestScore = 0;
    std::array<int32_t, 4> spare8to11{};
    int32_t musicId = 0;  // replaced on load
    int32_t sceneId = 0;  // replaced on load
    int32_t spare14 = 0;
    int32_t driftTarget = 0;
    int32_t timeLimit = 0;  // seconds
    int32_t cashTarget = 0;
    int32_t takedownTarget = 0;
    int32_t bustsLimit = 0;
    std::array<uint8_t, 12> spareBytes{};
    std::array<SceneEventFile, k_SceneEventSlots> slots{};
};

struct MapOffsetsFile {
    std::array<double, 4> renderUnits{};  // extent x, extent z, centre x, centre z
};

// One player car as the file holds it: file values 1-18.
struct PlayerCarFile {
    int32_t modelId = 0;
    int32_t objectId = 0;  // the body's object id; stored − 1
    int32_t nameStringId = 0;
    int32_t carClass = 0;
    std::array<int32_t, 10> spare5to14{};
    int32_t engineFamily = 0;
    int32_t price = 0;
    int32_t sellValue = 0;
    int32_t carType = 0;
};

struct GenericCarFile {
    int32_t recordIndex = 0;
    int32_t objectId = 0;
};

struct Library0Data {
    std::vector<SceneFile> scenes{};
    std::vector<MapOffsetsFile> mapOffsets{};
    std::vector<PlayerCarFile> playerCars{};
    std::vector<GenericCarFile> policeCars{};
    std::vector<GenericCarFile> trafficCars{};
};

// false, with a line on standard error, when a race type is outside 1-12, a map offset does not fit an int32
// or a list is longer than a uint16 counts.
bool WriteLibrary0(const Library0Data& data, Bytes& out);
