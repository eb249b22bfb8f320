// The record of a static display-list object (type 97): the scenery that the static world batch copies. One mesh
// of mesh groups, each a shader, up to four textured stages and one display list of triangles over the record's
// arrays: positions, optional colours and up to two texture-coordinate sets.
//
// Body, after the uint16 type code: int16 positions, int16 0, int16 groups; bounding centre (3 floats) and
// radius; for a collision object the byte 255 and ten floats (lower corner, upper corner, rotation x, y, z, w);
// the vertex format list (4-byte entries ended by attribute 255); positions; per texture set uint16 n and n pairs;
// colours: uint16 n and n × 4 bytes; the vertex descriptor (int8 k, k pairs of attribute and input type 3); per
// group: uint8 shader, uint8 stages, per stage int16 texture id and int16 wrap, int32 list length and the list.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"
#include "formats/ObjectWriter.h"

constexpr uint16_t k_StaticObjectType = 97;
constexpr int k_StaticObjectMaxStages = 4;
constexpr uint16_t k_WrapRepeat = 0;  // the two low bits clear
constexpr uint16_t k_WrapClamp = 3;

struct StaticStage {
    int16_t texture = -1;
    uint16_t wrap = k_WrapRepeat;
};

struct StaticGroup {
    uint8_t shader = 2;
    std::vector<StaticStage> stages;    // at most 4
    std::vector<ObjectCorner> corners;  // three a triangle; tex[0] and tex[1] index the two sets
};

struct StaticObjectRecord {
    std::vector<float> positions;             // three a position
    std::vector<uint8_t> colors;              // RGBA; empty: none
    std::vector<std::vector<float>> texSets;  // two floats a coordinate, at most 2 sets
    std::vector<StaticGroup> groups;
    bool collision = false;       // the 255 marker and the box follow
    std::array<float, 10> box{};  // lower corner, upper corner, quaternion
};

// The bounding sphere of the positions: the centre of their box and the farthest position from it.
void StaticObjectSphere(const std::vector<float>& positions, std::array<float, 3>& centre, float& radius);

// The record with its type code; false (after a line on standard error) when the object cannot be drawn: no
// positions, a count beyond its field, a corner naming an element the arrays lack, more than four stages, or
// more than 65536 distinct vertices.
bool WriteStaticObject(const StaticObjectRecord& object, Bytes& out);
