// A scene's record in library 1: its placed objects (object id, position, orientation, kind byte and attribute
// text), its lights (a type byte each, then their records in order) and its nav line (cubic Bezier segments along
// the track). Positions are render space, floats little-endian.
//
//   uint16 object count (1-65535), then per object: uint16 id, 3 floats position, 4 floats quaternion x y z w,
//   one kind byte (low nibble the kind, high nibble flags), int16 text length L, L bytes of text;
//   uint8 light count (0-255), the type bytes, then per light the colour r g b a and
//     omni: position (3 floats); spot: position, direction, cut-off degrees, angle and distance attenuation
//     (3 + 3 + 1 + 3 + 3 floats); specular: direction, attenuation (3 + 3 floats);
//   int16 nav segment count, then 48 bytes a segment: control points P0-P3, x y z each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ByteWriter.h"

constexpr int k_TrackAttributeTextMax = 583;  // bytes of one object's attribute text
constexpr uint8_t k_PlacedFlagStaticCollision = 0x10;

struct PlacedObject {
    uint16_t objectId = 0;
    std::array<float, 3> position{};
    std::array<float, 4> orientation{0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t kind = 0;        // 0-6
    uint8_t flags = 0;       // high nibble: k_PlacedFlagStaticCollision
    std::string attributes;  // lines of name=value, '\n' between
};

enum class TrackLightType : uint8_t { Omni = 0, Spot = 1, Specular = 2 };

struct TrackLight {
    TrackLightType type = TrackLightType::Omni;
    std::array<uint8_t, 4> color{255, 255, 255, 255};
    std::array<float, 3> position{};
    std::array<float, 3> direction{0.0f, 0.0f, -1.0f};
    float cutoffDegrees = 45.0f;
    std::array<float, 3> attenuationA{1.0f, 0.0f, 0.0f};  // spot: across the cone; specular: its one triple
    std::array<float, 3> attenuationD{1.0f, 0.0f, 0.0f};  // spot: over distance
};

using NavSegment = std::array<std::array<float, 3>, 4>;  // P0-P3

struct TrackFile {
    std::vector<PlacedObject> objects;
    std::vector<TrackLight> lights;
    std::vector<NavSegment> navLine;
};

// The record's bytes; false (a line on standard error) for no objects or more than 65535, a kind or flags outside
// their nibble, an attribute text over 583 bytes, more than 255 lights or more nav segments than an int16 counts.
bool WriteTrackFile(const TrackFile& track, Bytes& out);
