// Library 2, the object library: the pack table over the records, and the record of the animated kinds (98 with
// materials, 101 with names too). Geometry is written as display lists of triangle-list commands whose tuples
// follow the record's vertex descriptor.
//
// Pack table: int16 n (objects + 1), then n rows of (int32 offset from the end of the table, uint16 id), ids
// ascending, the last row the end of the last record with id 65535. A record is its uint16 type code and body.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ByteWriter.h"

// --- The pack -------------------------------------------------------------------------------------------------

struct ObjectRecord {
    uint16_t id = 0;
    Bytes bytes;  // type code and body
};

// The end row's id; no object has it.
constexpr uint16_t k_ObjectEndRowId = 0xFFFF;

// The library of the records in ascending id order; false (after a line on standard error) for an id that
// repeats or is the end row's.
bool WriteObjectLibrary(std::vector<ObjectRecord> records, Bytes& out);

// --- Display lists --------------------------------------------------------------------------------------------

// Descriptor attributes the writer knows how to fill, each with a 16-bit index except the matrix byte.
enum ObjectAttr : uint8_t {
    OBJ_ATTR_MATRIX = 0,  // one byte, three times the palette slot
    OBJ_ATTR_POSITION = 9,
    OBJ_ATTR_NORMAL = 10,
    OBJ_ATTR_COLOR = 11,
    OBJ_ATTR_TEX0 = 13,
    OBJ_ATTR_TEX1 = 14,
    OBJ_ATTR_END = 255,
};
constexpr uint8_t k_ObjInputIndex16 = 3;
constexpr uint8_t k_ObjInputByte = 1;  // the matrix index: any non-zero type is one byte

// One corner of a triangle: its palette slot and an index into each attribute array.
struct ObjectCorner {
    uint8_t slot = 0;
    uint16_t position = 0;
    uint16_t normal = 0;
    uint16_t color = 0;
    std::array<uint16_t, 2> tex{};
};

// The triangles as triangle-list commands (at most 65535 corners each); each tuple holds the fields the descriptor
// lists, in the tuple's fixed order (matrix, position, normal, colour, texture sets).
Bytes ObjectDisplayList(const std::vector<uint8_t>& descriptor, const std::vector<ObjectCorner>& corners);

// --- The animated record --------------------------------------------------------------------------------------

struct ObjectFormatEntry {
    uint8_t attr = OBJ_ATTR_END;
    uint8_t count = 0;
    uint8_t type = 0;
    uint8_t frac = 0;
};

struct ObjectMaterial {
    int16_t shader = 2;
    float alpha = 1.0f;
};

struct ObjectDList {
    std::vector<int16_t> palette;  // at most 9 mesh pivots
    Bytes list;
};

struct ObjectGroup {
    int8_t material = 0;
    std::vector<int16_t> textures;  // at most 4 stages
    std::vector<ObjectDList> lists;
};

struct ObjectLocalPivot {
    int16_t globalPivot = 0;
    std::array<float, 3> translation{};
    std::array<float, 4> rotation{0, 0, 0, 1};  // x, y, z, w
};

struct ObjectMeshPivot {
    std::vector<std::pair<int16_t, float>> influences;  // (local pivot, weight), at most 30
};

struct ObjectMesh {
    std::string name;
    std::vector<ObjectGroup> groups;
    std::vector<ObjectLocalPivot> localPivots;
    std::vector<ObjectMeshPivot> meshPivots;  // empty: one a local pivot
};

struct ObjectPivot {
    std::string name;
    int8_t parent1 = -1;  // lower indices than its own
    int8_t parent2 = -1;
};

struct ObjectPlaceholder {
    std::string name;
    int16_t pivot = 0;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{0, 0, 0, 1};
};

struct ObjectAnimatable {
    int16_t element = 0;
    int16_t channel = 0;
};

struct AnimatedObjectRecord {
    uint16_t type = 101;
    std::vector<ObjectFormatEntry> format;                      // without the end entry
    std::vector<uint8_t> descriptor;                            // attributes with 16-bit indices (the matrix a byte)
    std::vector<ObjectMaterial> materials;                      // types 98 and 101
    std::vector<ObjectMesh> meshes;                             // at most 255
    std::array<std::vector<ObjectAnimatable>, 12> animatables;  // positions, colours, sets 0-7, normals, second
    std::vector<ObjectPivot> pivots;                            // at most 255
    std::vector<ObjectPlaceholder> placeholders;                // at most 255
    std::vector<float> positions;                               // three a position
    std::vector<uint8_t> colors;                                // RGB
    std::vector<std::vector<float>> texSets;  // two floats a coordinate, at most 8, none empty before a full one
    std::vector<float> normals;               // three a normal
    std::vector<Bytes> animations;            // encoded animation records, at least one
};

// The record with its type code; false (after a line on standard error) when a count does not fit its field.
bool WriteAnimatedObject(const AnimatedObjectRecord& object, Bytes& out);
