// Building the animated objects of the sample game from shapes: boxes, lofts through cross-sections, cylinders
// and quads become mesh groups over one object's shared arrays, with the one vertex format every animated
// object of the package uses (position, normal, colour and two texture sets), so the renderer keeps a single
// format for them all.
//
// Model space is the render space of objects: x across, y along (the nose towards −y), z up, 64 units a metre.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/AnimationWriter.h"
#include "formats/ObjectWriter.h"

constexpr float k_UnitsPerMetre = 64.0f;

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Normalised(Vec3 v);

struct Tint {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
};

// A texture rectangle: (u0, v0) to (u1, v1) of a texture's coordinates.
struct UvRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

// What a group draws with: its material (shader) and up to four stage textures.
struct GroupLook {
    int16_t shader = 2;
    std::vector<int16_t> textures;
    float alpha = 1.0f;
};

class ModelBuilder {
public:
    ModelBuilder(uint16_t type, int pivotCount);

    // --- Meshes and their groups -----------------------------------------------------------------------------
    // Opens mesh `index` (meshes in between stay empty), on one local pivot of global pivot `pivot`.
    void BeginMesh(int index, const std::string& name, int pivot);
    // Opens a group of the current mesh; its material is shared with every group of the same surface.
    void BeginGroup(const GroupLook& surface);

    // --- Shapes into the current group ----------------------------------------------------------------------
    // A quad a b c d (counter-clockwise seen from outside), one colour, mapped onto uv (a at u0 v1, c at u1 v0).
    // Colours reach the vertices only in groups whose shader draws vertex colours; elsewhere they stay white.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Tint colour, UvRect uv);
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Tint colour, UvRect uv);
    // An axis-aligned box from lo to hi, every face in one colour over uv.
    void Box(Vec3 lo, Vec3 hi, Tint colour, UvRect uv);
    // A cylinder along x: centre, radius, width, `sides` facets, the tread over tread uv, the caps over cap uv.
    void CylinderX(Vec3 centre, float radius, float width, int sides, Tint colour, UvRect tread, UvRect cap);
    // A cylinder along z (an upright post or drum).
    void CylinderZ(Vec3 base, float radius, float height, int sides, Tint colour, UvRect uv);

    // --- The object ---------------------------------------------------------------------------------------------
    // Pivot i: its parents (both lower, or −1 for the root) and its rest position relative to the second parent.
    // Rigid meshes are given in model space and stored relative to their pivot's rest position.
    void SetPivot(int i, const std::string& name, int8_t parent1, int8_t parent2, Vec3 position);
    void AddPlaceholder(const std::string& name, int16_t pivot, Vec3 position);
    void SetMeshCount(int count);  // trailing empty meshes up to count
    // Makes the current mesh skinned between its pivot and global pivot `second`: palette slot 0 follows the
    // first, slot 2 the second, slot 1 both halfway. Corners take the slot set by UseSlot.
    void SkinBetween(int second);
    void UseSlot(uint8_t slot) { m_slot = slot; }
    // Animations: each a list of (position, rotation) channels a pivot; the builder adds the bounding sphere.
    struct PivotKeys {
        std::vector<float> positions;  // 3 a key (one key: a constant)
        std::vector<float> rotations;  // 4 a key (x, y, z, w)
    };
    bool AddAnimation(int16_t frames, const std::vector<PivotKeys>& pivots);  // false: refused

    // The record; false when a count does not fit the format.
    bool Write(Bytes& out);
    // Centre and radius of everything added so far.
    Vec3 Centre() const;
    float Radius() const;
    AnimatedObjectRecord& Record() { return m_record; }

private:
    uint16_t AddVertex(Vec3 p, Vec3 n, Tint c, float u, float v);
    void Emit(uint16_t a, uint16_t b, uint16_t c);
    ObjectMesh& Mesh();
    Vec3 RestPosition(int pivot) const;
    void FlushGroup();

    AnimatedObjectRecord m_record;
    std::vector<Vec3> m_pivotPositions;
    std::vector<std::pair<int16_t, std::vector<int16_t>>> m_materialKeys;  // (shader, textures) of each material
    std::vector<ObjectCorner> m_corners;                                   // of the open group
    std::vector<int8_t> m_pivotParents;                                    // second parents, for the rest positions
    Vec3 m_meshOrigin;  // subtracted from the corners of a rigid mesh
    int m_mesh = -1;
    bool m_skinned = false;
    bool m_groupColours = false;  // the open group's shader draws vertex colours
    uint8_t m_slot = 0;
    Vec3 m_lo{1e9f, 1e9f, 1e9f};
    Vec3 m_hi{-1e9f, -1e9f, -1e9f};
};
