/*
 * Serialises a scene's objects, lights and nav line, in that order, into one record.
 * WriteTrackFile checks the three counts before it writes, and WriteObject checks each object as
 * its turn comes. The bytes gather in a local writer and reach the output only at the end, so a
 * failure midway leaves the output untouched.
 */
#include "formats/TrackFileWriter.h"

#include <cstdio>
#include <limits>

namespace {

constexpr size_t k_MaxObjects = std::numeric_limits<uint16_t>::max();
constexpr size_t k_MaxLights = std::numeric_limits<uint8_t>::max();
constexpr size_t k_MaxNavSegments = std::numeric_limits<int16_t>::max();

bool Fail(const char* what, size_t index) {
    std::fprintf(stderr, "track file: %s (%zu)\n", what, index);
    return false;
}

template <size_t N>
void Floats(ByteWriter& w, const std::array<float, N>& values) {
    for (const float v : values) w.F32(v);
}

bool WriteObject(ByteWriter& w, const PlacedObject& o, size_t index) {
    // Kind and flags share one byte, so neither may reach into the other's nibble: flags 0x10 with
    // kind 3 give 0x13.
    if (o.kind > 0x0f) return Fail("an object's kind passes its nibble", index);
    if ((o.flags & 0x0f) != 0) return Fail("an object's flags lie outside the high nibble", index);
    if (o.attributes.size() > static_cast<size_t>(k_TrackAttributeTextMax))
        return Fail("an object's attribute text is longer than 583 bytes", index);
    w.U16(o.objectId);
    Floats(w, o.position);
    Floats(w, o.orientation);
    w.U8(static_cast<uint8_t>(o.flags | o.kind));
    // The text goes out without a terminator, so this length alone marks where the next object
    // starts.
    w.I16(static_cast<int16_t>(o.attributes.size()));
    for (const char c : o.attributes) w.U8(static_cast<uint8_t>(c));
    return true;
}

// Writes only the fields the type uses, so records differ in length: 16 bytes for omni, 56 for
// spot and 28 for specular. The type itself is not written here.
void WriteLight(ByteWriter& w, const TrackLight& l) {
    for (const uint8_t c : l.color) w.U8(c);
    switch (l.type) {
        case TrackLightType::Omni:
            Floats(w, l.position);
            break;
        case TrackLightType::Spot:
            Floats(w, l.position);
            Floats(w, l.direction);
            w.F32(l.cutoffDegrees);
            Floats(w, l.attenuationA);
            Floats(w, l.attenuationD);
            break;
        case TrackLightType::Specular:
            Floats(w, l.direction);
            Floats(w, l.attenuationA);
            break;
    }
}

}  // namespace

bool WriteTrackFile(const TrackFile& track, Bytes& out) {
    if (track.objects.empty() || track.objects.size() > k_MaxObjects)
        return Fail("a track holds 1 to 65535 objects", track.objects.size());
    if (track.lights.size() > k_MaxLights) return Fail("a track holds at most 255 lights", track.lights.size());
    if (track.navLine.size() > k_MaxNavSegments) return Fail("too many nav segments", track.navLine.size());
    ByteWriter w;
    w.U16(static_cast<uint16_t>(track.objects.size()));
    for (size_t i = 0; i < track.objects.size(); ++i) {
        if (!WriteObject(w, track.objects[i], i)) return false;
    }
    w.U8(static_cast<uint8_t>(track.lights.size()));
    if (!track.lights.empty()) {
        // All the types come before the first record, since a record's length cannot be told
        // without its type.
        for (const TrackLight& l : track.lights) w.U8(static_cast<uint8_t>(l.type));
        for (const TrackLight& l : track.lights) WriteLight(w, l);
    }
    // Written even when there are no segments, as a plain 0.
    w.I16(static_cast<int16_t>(track.navLine.size()));
    for (const NavSegment& s : track.navLine) {
        for (const auto& p : s) Floats(w, p);
    }
    out = w.Take();
    return true;
}
