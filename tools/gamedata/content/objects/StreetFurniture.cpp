/*
 * Builds the small roadside props as one record each, from boxes, quads and a cylinder.
 * StreetFurnitureObjects walks k_Pieces, prepares a fresh ModelBuilder with one pivot and one open
 * mesh, and lets the piece's shape function fill that mesh. The shape functions only open groups
 * and add faces, so they depend on the mesh having been begun for them. Sizes are in model units
 * with z up and the ground at z = 0.
 */
#include "content/objects/StreetFurniture.h"

#include "content/objects/ModelBuilder.h"
#include "content/textures/Scenery.h"
#include "ids/ObjectIds.h"
#include "ids/ShaderIds.h"
#include "ids/TextureIds.h"

namespace {

constexpr uint16_t k_TypeMaterials = 98;
constexpr int k_BarrelSides = 10;

const GroupLook k_Planks{SHADER_DEFAULT, {static_cast<int16_t>(k_TexCrate)}};
const GroupLook k_Metal{SHADER_DEFAULT, {static_cast<int16_t>(k_TexGuardRail)}};
const GroupLook k_Stripes{SHADER_DEFAULT, {static_cast<int16_t>(k_TexChevrons)}};
const GroupLook k_Painted{SHADER_DEFAULT, {static_cast<int16_t>(k_TexPlainWhite)}};
const UvRect k_Whole{0, 0, 1, 1};
const Tint k_White{255, 255, 255};

using Shape = void (*)(ModelBuilder& b);

void Crate(ModelBuilder& b) {
    b.BeginGroup(k_Planks);
    b.Box({-48, -48, 0}, {48, 48, 96}, k_White, k_Whole);
}

void Barrel(ModelBuilder& b) {
    b.BeginGroup(k_Planks);
    b.CylinderZ({0, 0, 0}, 36, 80, k_BarrelSides, {200, 150, 110}, {0, 0, 2, 1});
}

void Bench(ModelBuilder& b) {
    b.BeginGroup(k_Planks);
    b.Box({-80, -20, 24}, {80, 20, 32}, k_White, {0, 0, 2, 0.25f});  // the seat
    b.Box({-80, 14, 32}, {80, 20, 64}, k_White, {0, 0, 2, 0.25f});   // the back
    b.BeginGroup(k_Metal);
    // x is the left edge of an 8 unit wide leg, so the pair covers -70 to -62 and 62 to 70 and
    // stays symmetrical.
    for (float x : {-70.0f, 62.0f}) b.Box({x, -18, 0}, {x + 8, 18, 24}, k_White, k_Whole);
}

void MarketStall(ModelBuilder& b) {
    b.BeginGroup(k_Planks);
    b.Box({-128, -64, 0}, {128, 64, 72}, k_White, {0, 0, 2, 1});  // the counter
    for (float x : {-124.0f, 116.0f}) b.Box({x, -60, 72}, {x + 8, -52, 192}, k_White, k_Whole);
    b.BeginGroup(k_Stripes);
    b.Quad({-144, -96, 180}, {144, -96, 180}, {144, 80, 208}, {-144, 80, 208}, k_White, {0, 0, 3, 1});  // awning
}

void FencePanel(ModelBuilder& b) {
    b.BeginGroup(k_Planks);
    // Boards 56 wide at a spacing of 64 leave gaps of 8; the rail is thicker in y (8 against 6),
    // so it stands out on both faces.
    for (float x : {-96.0f, -32.0f, 32.0f}) b.Box({x, -6, 0}, {x + 56, 6, 96}, k_White, {0, 0, 0.5f, 1});
    b.Box({-96, -8, 60}, {96, 8, 72}, {180, 140, 100}, k_Whole);  // the rail
}

void PalletStack(ModelBuilder& b) {
    b.BeginGroup(k_Planks);
    for (int k = 0; k < 4; ++k) {
        // Each pallet is 12 high on a spacing of 16, which leaves a gap of 4; the fourth ends at
        // 60.
        const float z = 16.0f * static_cast<float>(k);
        b.Box({-64, -48, z}, {64, 48, z + 12}, k_White, {0, 0, 1, 0.2f});
    }
}

void MetalBin(ModelBuilder& b) {
    b.BeginGroup(k_Metal);
    b.Box({-24, -24, 0}, {24, 24, 76}, {120, 140, 120}, k_Whole);
    b.BeginGroup(k_Painted);
    b.Box({-26, -26, 76}, {26, 26, 82}, {60, 70, 60}, k_Whole);  // the lid
}

void NewspaperBox(ModelBuilder& b) {
    b.BeginGroup(k_Painted);
    b.Box({-20, -18, 24}, {20, 18, 72}, {30, 90, 170}, k_Whole);
    b.BeginGroup(k_Metal);
    b.Box({-4, -4, 0}, {4, 4, 24}, k_White, k_Whole);  // the post
}

void SurveyPeg(ModelBuilder& b) {
    b.BeginGroup(k_Stripes);
    b.Box({-4, -4, 0}, {4, 4, 48}, k_White, {0, 0, 0.2f, 1});
}

struct Piece {
    uint16_t id = 0;
    Shape shape = nullptr;
};

constexpr Piece k_Pieces[] = {
    {k_ObjCrate, Crate},
    {k_ObjBarrel, Barrel},
    {k_ObjBench, Bench},
    {k_ObjMarketStall, MarketStall},
    {k_ObjFencePanel, FencePanel},
    {k_ObjPalletStack, PalletStack},
    {k_ObjSurveyMarker, SurveyPeg},
    {k_ObjMetalBin, MetalBin},
    {k_ObjNewspaperBox, NewspaperBox},
};

}  // namespace

bool StreetFurnitureObjects(std::vector<ObjectRecord>& out) {
    for (const Piece& p : k_Pieces) {
        ModelBuilder b(k_TypeMaterials, 1);
        b.SetPivot(0, "", -1, -1, {});
        b.BeginMesh(0, "", 0);
        p.shape(b);
        ObjectRecord r;
        r.id = p.id;
        // On failure the records of earlier pieces stay in the caller's vector.
        if (!b.AddAnimation(1, {}) || !b.Write(r.bytes)) return false;
        out.push_back(std::move(r));
    }
    return true;
}
