/*
 * Writes the scenes, map offsets and cars one after another into a single stream. There are no
 * section offsets, so a reader finds each section only by having read the ones before it, and any
 * change of field order or width shifts all that follows. List lengths are checked up front, scene
 * and map values while writing, and the output is set only at the end.
 */
#include "formats/Library0Writer.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ids/RaceTypes.h"

namespace {

constexpr double k_MapOffsetScale = 10.0;  // the file keeps tenths of a render unit

bool CountFits(const char* list, size_t count) {
    if (count <= std::numeric_limits<uint16_t>::max()) return true;
    std::fprintf(stderr, "library 0: %zu %s, more than a uint16 counts\n", count, list);
    return false;
}

bool WriteScene(const SceneFile& s, ByteWriter& w) {
    // The order of these lists is the file order; moving a name moves the value in the file.
    for (int32_t v :
         {s.pictureSpriteId, s.pictureFrame, s.regionKey, s.nameStringId, s.minimapSpriteId, s.bestTime, s.bestScore})
        w.I32(v);
    for (int32_t v : s.spare8to11) w.I32(v);
    for (int32_t v :
         {s.musicId, s.sceneId, s.spare14, s.driftTarget, s.timeLimit, s.cashTarget, s.takedownTarget, s.bustsLimit})
        w.I32(v);
    for (uint8_t b : s.spareBytes) w.U8(b);
    // Written once for the scene and shared by all its slots; it must match the number of int32
    // written for a slot below.
    w.U16(k_SceneSlotValues);
    for (const SceneEventFile& slot : s.slots) {
        if (slot.raceType < RACE_TYPE_NORMAL || slot.raceType > k_RaceTypeCount) {
            std::fprintf(stderr, "library 0: race type %d is not one of 1-%d\n", slot.raceType, k_RaceTypeCount);
            return false;
        }
        // Types count from 1 in the data and from 0 in the file, so 12 is stored as 11. The check
        // above keeps the result from going negative.
        w.I32(slot.raceType - 1);
        w.I32(slot.spare2);
        w.I32(slot.spare3);
    }
    return true;
}

bool WriteMapOffsets(const MapOffsetsFile& m, ByteWriter& w) {
    for (double v : m.renderUnits) {
        // Rounds to the nearest tenth, halves away from zero: −0.25 becomes −2.5 and is stored as
        // −3.
        const double stored = std::round(v * k_MapOffsetScale);
        // The negated test also refuses NaN, for which every comparison is false. It must come
        // before the cast, which is undefined for a value out of range.
        if (!(std::fabs(stored) <= std::numeric_limits<int32_t>::max())) {
            std::fprintf(stderr, "library 0: map offset %g does not fit an int32\n", v);
            return false;
        }
        w.I32(static_cast<int32_t>(stored));
    }
    return true;
}

void WritePlayerCar(const PlayerCarFile& c, ByteWriter& w) {
    w.I32(c.modelId);
    // Only player cars are shifted by one; WriteGenericCars stores its object ids unchanged.
    w.I32(c.objectId - 1);
    w.I32(c.nameStringId);
    w.I32(c.carClass);
    for (int32_t v : c.spare5to14) w.I32(v);
    w.I32(c.engineFamily);
    w.I32(c.price);
    w.I32(c.sellValue);
    w.I32(c.carType);
}

// Relies on WriteLibrary0 having checked the length, since the count is narrowed here without a
// test.
void WriteGenericCars(const std::vector<GenericCarFile>& cars, ByteWriter& w) {
    w.U16(static_cast<uint16_t>(cars.size()));
    for (const GenericCarFile& c : cars) {
        w.I32(c.recordIndex);
        w.I32(c.objectId);
    }
}

}  // namespace

bool WriteLibrary0(const Library0Data& data, Bytes& out) {
    if (!CountFits("scenes", data.scenes.size()) || !CountFits("map offsets", data.mapOffsets.size()) ||
        !CountFits("player cars", data.playerCars.size()) || !CountFits("police cars", data.policeCars.size()) ||
        !CountFits("traffic cars", data.trafficCars.size()))
        return false;
    ByteWriter w;
    w.U16(static_cast<uint16_t>(data.scenes.size()));
    for (const SceneFile& s : data.scenes)
        if (!WriteScene(s, w)) return false;
    w.U16(static_cast<uint16_t>(data.mapOffsets.size()));
    for (const MapOffsetsFile& m : data.mapOffsets)
        if (!WriteMapOffsets(m, w)) return false;
    w.U16(static_cast<uint16_t>(data.playerCars.size()));
    for (const PlayerCarFile& c : data.playerCars) WritePlayerCar(c, w);
    WriteGenericCars(data.policeCars, w);
    WriteGenericCars(data.trafficCars, w);
    out = w.Take();
    return true;
}
