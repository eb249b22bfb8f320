#include "content/objects/GameModels.h"

#include <cmath>
#include <iterator>
#include <string>

#include "content/objects/ModelBuilder.h"
#include "content/textures/RaceTextures.h"
#include "content/textures/Scenery.h"
#include "formats/AnimationWriter.h"
#include "ids/ObjectIds.h"
#include "ids/ShaderIds.h"
#include "ids/TextureIds.h"

namespace {

constexpr float k_Pi = 3.14159265f;
constexpr uint16_t k_TypeMaterials = 98;
constexpr uint16_t k_TypeNamed = 101;
constexpr uint16_t k_TypeParticles = 95;
constexpr int k_RiderAnimations = 17;
constexpr int k_RiderStartAnimation = 7;
constexpr int16_t k_GarageLoopFrames = 300;  // ten seconds a turn of the turntable
constexpr int16_t k_SpinFrames = 60;

const GroupLook k_Plain{SHADER_DEFAULT, {static_cast<int16_t>(k_TexPlainWhite)}};
// The garage room's own textures: an epoxy floor, block walls, a roller door, a ceiling of strip lamps, the
// turntable's plate, a poster and a tool board.
GroupLook GarageLook(int texture) { return {SHADER_DEFAULT, {static_cast<int16_t>(k_TexGarageFirst + texture)}}; }
const GroupLook k_Floor = GarageLook(0);
const GroupLook k_Walls = GarageLook(1);
const GroupLook k_RollerDoor = GarageLook(2);
const GroupLook k_Ceiling = GarageLook(3);
const GroupLook k_ToolBoard = GarageLook(4);
const GroupLook k_Poster = GarageLook(6);
const GroupLook k_Turntable = GarageLook(8);
const GroupLook k_Glow{SHADER_GLOW_ADD, {static_cast<int16_t>(k_TexHeadlightGlow)}};
const UvRect k_Whole{0, 0, 1, 1};

bool Finish(ModelBuilder& b, uint16_t id, std::vector<ObjectRecord>& out) {
    ObjectRecord r;
    r.id = id;
    if (!b.Write(r.bytes)) return false;
    out.push_back(std::move(r));
    return true;
}

std::vector<float> Turn(float ax, float ay, float az, const std::vector<float>& degrees) {
    std::vector<float> keys;
    for (float d : degrees) {
        const std::array<float, 4> q = AxisAngleQuat(ax, ay, az, d * k_Pi / 180.0f);
        keys.insert(keys.end(), q.begin(), q.end());
    }
    return keys;
}

// --- Figures -----------------------------------------------------------------------------------------------------

// A figure of boxes, origin at the seat: the torso is skinned between the hips and the chest so it bends with
// the chest's lean; head and arms follow the chest, the legs the hips.
enum FigurePivot : int { FIG_BASE, FIG_HIPS, FIG_CHEST, FIG_HEAD, FIG_ARM_LEFT, FIG_ARM_RIGHT, FIG_PIVOTS };

// What a figure wears, as textures of the shared set: its suit, and its helmet or face.
struct Outfit {
    uint16_t suit = k_TexPlainWhite;
    uint16_t head = k_TexPlainWhite;
};

GroupLook Wearing(uint16_t texture) { return {SHADER_DEFAULT, {static_cast<int16_t>(texture)}}; }

void BuildFigure(ModelBuilder& b, const Outfit& look, bool bike) {
    const float u = k_UnitsPerMetre;
    b.SetPivot(FIG_BASE, "base", -1, -1, {});
    b.SetPivot(FIG_HIPS, "hips", 0, 0, {0, 0, 0.05f * u});
    // The chest turns about the waist, so the back bends above it; the neck and shoulders ride on the chest.
    b.SetPivot(FIG_CHEST, "chest", FIG_HIPS, FIG_HIPS, {0, 0, 0.22f * u});
    b.SetPivot(FIG_HEAD, "head", FIG_CHEST, FIG_CHEST, {0, -0.02f * u, 0.37f * u});
    b.SetPivot(FIG_ARM_LEFT, "arm_l", FIG_CHEST, FIG_CHEST, {-0.2f * u, 0, 0.3f * u});
    b.SetPivot(FIG_ARM_RIGHT, "arm_r", FIG_CHEST, FIG_CHEST, {0.2f * u, 0, 0.3f * u});

    b.BeginMesh(0, "torso", FIG_HIPS);
    b.SkinBetween(FIG_CHEST);
    b.BeginGroup(Wearing(look.suit));
    const float w = 0.17f * u;
    const float d = 0.11f * u;
    const float levels[3] = {0.05f * u, 0.27f * u, 0.62f * u};
    for (uint8_t slot = 0; slot < 3; ++slot) {
        // Three bands from the hips up; the middle band follows both pivots, so the back curves.
        b.UseSlot(slot);
        const float z0 = slot == 0 ? 0.0f : levels[slot - 1];
        b.Box({-w, -d, z0}, {w, d, levels[slot]}, {}, k_Whole);
    }
    b.BeginMesh(1, "head", FIG_HEAD);
    b.BeginGroup(Wearing(look.head));
    b.Box({-0.12f * u, -0.13f * u, 0.64f * u}, {0.12f * u, 0.13f * u, 0.92f * u}, {}, k_Whole);
    if (bike) {
        b.BeginGroup(Wearing(k_TexAsphalt));  // the visor
        b.Box({-0.1f * u, -0.14f * u, 0.74f * u}, {0.1f * u, -0.12f * u, 0.83f * u}, {}, k_Whole);
    }
    for (int arm = 0; arm < 2; ++arm) {
        const float s = arm == 0 ? -1.0f : 1.0f;
        b.BeginMesh(2 + arm, arm == 0 ? "arm_l" : "arm_r", arm == 0 ? FIG_ARM_LEFT : FIG_ARM_RIGHT);
        b.BeginGroup(Wearing(look.suit));
        // Reaching forward and down to the bars or the wheel.
        b.Box({s * 0.2f * u - 0.05f * u, -0.5f * u, 0.45f * u}, {s * 0.2f * u + 0.05f * u, 0.02f * u, 0.62f * u}, {},
              k_Whole);
    }
    b.BeginMesh(4, "legs", FIG_HIPS);
    b.BeginGroup(Wearing(look.suit));
    for (const float s : {-1.0f, 1.0f}) {
        b.Box({s * 0.12f * u - 0.07f * u, -0.45f * u, -0.05f * u}, {s * 0.12f * u + 0.07f * u, 0.05f * u, 0.12f * u},
              {}, k_Whole);
        b.Box({s * 0.12f * u - 0.06f * u, -0.5f * u, -0.45f * u}, {s * 0.12f * u + 0.06f * u, -0.38f * u, 0.0f}, {},
              k_Whole);
    }
    b.SetMeshCount(5);
}

// The rider's poses: animation k leans the chest forward and to the side by its own amounts (the tuck of 7 is
// the riding pose the game starts with; 11 is kept though nothing plays it).
bool Rider(std::vector<ObjectRecord>& out) {
    ModelBuilder b(k_TypeNamed, FIG_PIVOTS);
    BuildFigure(b, {k_TexAsphalt, k_TexPlainWhite}, true);  // dark leathers, a white helmet
    b.AddPlaceholder("seat", FIG_BASE, {});
    for (int k = 0; k < k_RiderAnimations; ++k) {
        const float forward = k == k_RiderStartAnimation ? 35.0f : 10.0f + 3.0f * static_cast<float>(k);
        const float side = static_cast<float>((k % 5) - 2) * 8.0f;
        std::vector<ModelBuilder::PivotKeys> pivots(FIG_PIVOTS);
        // The pose is held from the first frame, with a slight rock forward and back.
        // A turn about x brings the chest forward over the tank, towards −y.
        std::vector<float> lean = Turn(1, 0, 0, {forward, forward + 4.0f, forward});
        const std::vector<float> sway = Turn(0, 1, 0, {side, side * 0.5f, side});
        for (size_t i = 0; i < lean.size(); i += 4) {
            // Forward lean, then the side sway on top of it (both small: their product stays a turn).
            float q[4];
            const float* a = &lean[i];
            const float* c = &sway[i];
            q[0] = a[3] * c[0] + a[0] * c[3] + a[1] * c[2] - a[2] * c[1];
            q[1] = a[3] * c[1] + a[1] * c[3] + a[2] * c[0] - a[0] * c[2];
            q[2] = a[3] * c[2] + a[2] * c[3] + a[0] * c[1] - a[1] * c[0];
            q[3] = a[3] * c[3] - a[0] * c[0] - a[1] * c[1] - a[2] * c[2];
            for (int j = 0; j < 4; ++j) lean[i + static_cast<size_t>(j)] = q[j];
        }
        pivots[FIG_CHEST].rotations = lean;
        if (!b.AddAnimation(30, pivots)) return false;
    }
    return Finish(b, k_ObjBikeRider, out);
}

// The driver sways with the wheel: arms and chest a few degrees each way.
bool Driver(std::vector<ObjectRecord>& out) {
    ModelBuilder b(k_TypeNamed, FIG_PIVOTS);
    BuildFigure(b, {k_TexTunnelWall, k_TexPavement}, false);
    b.AddPlaceholder("seat", FIG_BASE, {});
    std::vector<ModelBuilder::PivotKeys> pivots(FIG_PIVOTS);
    pivots[FIG_CHEST].rotations = Turn(0, 1, 0, {0.0f, 6.0f, 0.0f, -6.0f, 0.0f});
    pivots[FIG_ARM_LEFT].rotations = Turn(1, 0, 0, {0.0f, 8.0f, 0.0f, -8.0f, 0.0f});
    pivots[FIG_ARM_RIGHT].rotations = Turn(1, 0, 0, {0.0f, -8.0f, 0.0f, 8.0f, 0.0f});
    return b.AddAnimation(60, pivots) && Finish(b, k_ObjCarDriver, out);
}

// --- Garage --------------------------------------------------------------------------------------------------------

// A showroom: dark tiled floor, a turntable that turns once every ten seconds, three walls, and a light on the
// ceiling sweeping round. The car stands on the turntable at the origin.
bool Garage(std::vector<ObjectRecord>& out) {
    enum : int { BASE, TABLE, SWEEP, PIVOTS };
    const float u = k_UnitsPerMetre;
    ModelBuilder b(k_TypeNamed, PIVOTS);
    b.SetPivot(BASE, "base", -1, -1, {});
    b.SetPivot(TABLE, "turntable", 0, 0, {});
    b.SetPivot(SWEEP, "sweep", 0, 0, {0, 0, 4.2f * u});
    b.BeginMesh(0, "room", BASE);
    b.BeginGroup(k_Floor);
    const float room = 12.0f * u;
    const float h = 5.0f * u;
    for (int i = -4; i < 4; ++i) {
        for (int j = -4; j < 4; ++j) {
            const float x0 = static_cast<float>(i) * room / 4.0f;
            const float y0 = static_cast<float>(j) * room / 4.0f;
            const Tint tile = (i + j) % 2 == 0 ? Tint{120, 124, 132} : Tint{98, 102, 110};
            b.Quad({x0, y0, 0}, {x0 + room / 4.0f, y0, 0}, {x0 + room / 4.0f, y0 + room / 4.0f, 0},
                   {x0, y0 + room / 4.0f, 0}, tile, k_Whole);
        }
    }
    // Four walls facing in (the near one a roller door), a poster and a tool board on the far wall, and the
    // ceiling.
    const Vec3 corner[4] = {{room, -room, 0}, {-room, -room, 0}, {-room, room, 0}, {room, room, 0}};
    const Tint walls[4] = {{150, 154, 166}, {136, 140, 152}, {150, 154, 166}, {136, 140, 152}};
    for (int k = 0; k < 4; ++k) {
        b.BeginGroup(k == 0 ? k_RollerDoor : k_Walls);
        const Vec3 a = corner[k];
        const Vec3 c = corner[(k + 1) % 4];
        b.Quad(a, c, c + Vec3{0, 0, h}, a + Vec3{0, 0, h}, walls[k], k == 0 ? UvRect{0, 0, 4, 1} : UvRect{0, 0, 8, 2});
    }
    const float far = room - 2.0f;
    b.BeginGroup(k_Poster);
    b.Quad({-5.0f * u, far, 1.6f * u}, {-3.4f * u, far, 1.6f * u}, {-3.4f * u, far, 3.8f * u},
           {-5.0f * u, far, 3.8f * u}, {255, 255, 255}, k_Whole);
    b.BeginGroup(k_ToolBoard);
    b.Quad({3.0f * u, far, 1.5f * u}, {5.6f * u, far, 1.5f * u}, {5.6f * u, far, 3.2f * u}, {3.0f * u, far, 3.2f * u},
           {255, 255, 255}, k_Whole);
    b.BeginGroup(k_Ceiling);
    b.Quad({-room, room, h}, {room, room, h}, {room, -room, h}, {-room, -room, h}, {200, 200, 206}, {0, 0, 3, 3});
    b.BeginGroup(k_Plain);
    // An amber stripe along the far wall: the menus' accent colour.
    b.Quad({-room, room - 1.0f, 1.1f * u}, {room, room - 1.0f, 1.1f * u}, {room, room - 1.0f, 1.25f * u},
           {-room, room - 1.0f, 1.25f * u}, {240, 160, 30}, k_Whole);
    b.BeginMesh(1, "turntable", TABLE);
    b.BeginGroup(k_Turntable);
    b.CylinderZ({0, 0, 0}, 3.2f * u, 0.06f * u, 32, {200, 204, 214}, k_Whole);
    b.BeginGroup(k_Plain);
    b.Box({-0.15f * u, -3.0f * u, 0.06f * u}, {0.15f * u, 3.0f * u, 0.065f * u}, {240, 160, 30}, k_Whole);
    b.BeginMesh(2, "sweep", SWEEP);
    b.BeginGroup(k_Glow);
    b.Quad({-0.4f * u, -3.0f * u, -0.05f * u}, {0.4f * u, -3.0f * u, -0.05f * u}, {0.4f * u, 3.0f * u, -0.05f * u},
           {-0.4f * u, 3.0f * u, -0.05f * u}, {255, 240, 210}, k_Whole);
    b.SetMeshCount(3);
    b.AddPlaceholder("car", TABLE, {0, 0, 0.065f * u});
    std::vector<ModelBuilder::PivotKeys> pivots(PIVOTS);
    pivots[TABLE].rotations = Turn(0, 0, 1, {0.0f, 90.0f, 180.0f, 270.0f, 360.0f});
    pivots[SWEEP].rotations = Turn(0, 0, 1, {0.0f, -120.0f, -240.0f, -360.0f});
    return b.AddAnimation(k_GarageLoopFrames, pivots) && Finish(b, k_ObjGarageRoom, out);
}

// Three plates for the engine, handling and boost kits, side by side, each showing the first button of its family
// (the menus put the level's button in its place).
bool TuningButtons(std::vector<ObjectRecord>& out) {
    const float u = k_UnitsPerMetre;
    ModelBuilder b(k_TypeMaterials, 1);
    b.SetPivot(0, "", -1, -1, {});
    constexpr int k_ButtonsPerFamily = 7;
    for (int k = 0; k < 3; ++k) {
        b.BeginMesh(k, "", 0);
        b.BeginGroup(Wearing(static_cast<uint16_t>(k_TexTuningButtonFirst + k_ButtonsPerFamily * k)));
        const float x = (static_cast<float>(k) - 1.0f) * 1.2f * u;
        b.Box({x - 0.5f * u, -0.1f * u, 0}, {x + 0.5f * u, 0.1f * u, 0.6f * u}, {}, k_Whole);
    }
    return b.AddAnimation(1, {}) && Finish(b, k_ObjTuningButtons, out);
}

// --- Race objects ----------------------------------------------------------------------------------------------

constexpr float U = k_UnitsPerMetre;

void NitroBottle(ModelBuilder& b, float scale) {
    b.CylinderZ({0, 0, 0.45f * U * scale}, 0.16f * U * scale, 0.7f * U * scale, 12, {40, 110, 230}, k_Whole);
    b.CylinderZ({0, 0, 1.15f * U * scale}, 0.06f * U * scale, 0.12f * U * scale, 8, {200, 204, 210}, k_Whole);
}
void SmallNitro(ModelBuilder& b) { NitroBottle(b, 0.8f); }
void BigNitro(ModelBuilder& b) { NitroBottle(b, 1.2f); }

void Token(ModelBuilder& b) {
    const float r = 0.35f * U;
    const Tint face{255, 255, 255};
    for (int s = 0; s < 16; ++s) {
        const float a0 = 2.0f * k_Pi * static_cast<float>(s) / 16.0f;
        const float a1 = 2.0f * k_Pi * static_cast<float>(s + 1) / 16.0f;
        const Vec3 c{0, 0, 0.8f * U};
        const Vec3 p0{std::cos(a0) * r, 0, 0.8f * U + std::sin(a0) * r};
        const Vec3 p1{std::cos(a1) * r, 0, 0.8f * U + std::sin(a1) * r};
        b.Triangle(c, p1, p0, face, k_Whole);
        b.Triangle(c + Vec3{0, 4, 0}, p0 + Vec3{0, 4, 0}, p1 + Vec3{0, 4, 0}, face, k_Whole);
        b.Quad(p0, p1, p1 + Vec3{0, 4, 0}, p0 + Vec3{0, 4, 0}, face, k_Whole);
    }
}

void RepairBox(ModelBuilder& b) {
    b.Box({-0.35f * U, -0.25f * U, 0.5f * U}, {0.35f * U, 0.25f * U, 0.9f * U}, {40, 170, 80}, k_Whole);
    b.Box({-0.08f * U, -0.26f * U, 0.6f * U}, {0.08f * U, 0.26f * U, 0.8f * U}, {240, 240, 240}, k_Whole);
    b.Box({-0.2f * U, -0.26f * U, 0.66f * U}, {0.2f * U, 0.26f * U, 0.74f * U}, {240, 240, 240}, k_Whole);
}

void Crate(ModelBuilder& b) {
    b.Box({-0.4f * U, -0.4f * U, 0.4f * U}, {0.4f * U, 0.4f * U, 1.2f * U}, {150, 110, 60}, k_Whole);
}

// What each pick-up is: its shape, the texture its body wears (its own, at 21500 + its place) and the colour of its
// glow (none for the empty crate).
constexpr uint16_t PickupTexture(int k) { return static_cast<uint16_t>(k_TexPickupFirst + k); }

struct Pickup {
    void (*shape)(ModelBuilder&);
    uint16_t texture;
    Tint glow;
    bool glows;
};
const Pickup k_Pickups[] = {
    {SmallNitro, PickupTexture(0), {40, 90, 200}, true},  // 500 small nitro
    {BigNitro, PickupTexture(1), {60, 120, 255}, true},   // 501 big nitro
    {Token, PickupTexture(2), {200, 150, 30}, true},      // 502 token A
    {Token, PickupTexture(3), {150, 156, 170}, true},     // 503 token B
    {RepairBox, PickupTexture(4), {40, 180, 70}, true},   // 504 repair
    {RepairBox, PickupTexture(5), {60, 220, 90}, true},   // 505 big repair
    {Crate, PickupTexture(6), {0, 0, 0}, false},          // 506 the empty crate
};

// A pick-up spinning about its upright axis above a glow on the road.
bool Spinning(uint16_t id, const Pickup& p, std::vector<ObjectRecord>& out) {
    ModelBuilder b(k_TypeMaterials, 2);
    b.SetPivot(0, "", -1, -1, {});
    b.SetPivot(1, "", 0, 0, {0, 0, 0.8f * k_UnitsPerMetre});
    b.BeginMesh(0, "", 1);
    b.BeginGroup({SHADER_DEFAULT, {static_cast<int16_t>(p.texture)}});
    p.shape(b);
    b.BeginMesh(1, "", 0);
    if (p.glows) {
        b.BeginGroup(k_Glow);
        const float g = 0.7f * k_UnitsPerMetre;
        b.Quad({-g, -g, 1.0f}, {g, -g, 1.0f}, {g, g, 1.0f}, {-g, g, 1.0f}, p.glow, k_Whole);
    }
    std::vector<ModelBuilder::PivotKeys> pivots(2);
    pivots[1].rotations = Turn(0, 0, 1, {0.0f, 90.0f, 180.0f, 270.0f, 360.0f});
    return b.AddAnimation(k_SpinFrames, pivots) && Finish(b, id, out);
}

bool Powerups(std::vector<ObjectRecord>& out) {
    for (size_t k = 0; k < std::size(k_Pickups); ++k) {
        if (!Spinning(static_cast<uint16_t>(k_ObjPowerupFirst + k), k_Pickups[k], out)) return false;
    }
    return true;
}

// Sparks and debris: a glowing streak, a bent metal shard, a glass splinter and a plastic chip; the spark pool
// throws them.
bool Sparks(std::vector<ObjectRecord>& out) {
    const Tint colours[4] = {{255, 210, 120}, {150, 150, 158}, {180, 220, 230}, {40, 40, 44}};
    for (int k = 0; k < 4; ++k) {
        ModelBuilder b(k_TypeMaterials, 1);
        b.SetPivot(0, "", -1, -1, {});
        b.BeginMesh(0, "", 0);
        b.BeginGroup(k == 0 ? k_Glow : k_Plain);
        const float s = (k == 0 ? 0.3f : 0.08f) * U;
        if (k == 0) {
            // Two crossed glowing strips along the flight, so that the streak shows from above and from the side.
            const float w = 0.04f * U;
            b.Quad({-w, -s, 0}, {w, -s, 0}, {w, s, 0}, {-w, s, 0}, colours[k], k_Whole);
            b.Quad({0, -s, -w}, {0, s, -w}, {0, s, w}, {0, -s, w}, colours[k], k_Whole);
        } else {
            b.Triangle({-s, 0, 0}, {s, -s * 0.4f, 0}, {0, s, s * 0.3f}, colours[k], k_Whole);
            b.Triangle({-s, 0, 0}, {0, s, s * 0.3f}, {s, -s * 0.4f, 0}, colours[k], k_Whole);
        }
        if (!b.AddAnimation(1, {}) || !Finish(b, static_cast<uint16_t>(k_ObjSparkFirst + k), out)) return false;
    }
    return true;
}

// The road reflection: a wide plane under the world, drawn in the reflection pass with the blended shader.
bool Reflection(std::vector<ObjectRecord>& out) {
    ModelBuilder b(k_TypeMaterials, 1);
    b.SetPivot(0, "", -1, -1, {});
    b.BeginMesh(0, "", 0);
    b.BeginGroup({SHADER_REFLECTION_BLEND, {static_cast<int16_t>(k_TexPlainWhite)}});
    const float e = 400.0f * U;
    b.Quad({-e, -e, 0}, {e, -e, 0}, {e, e, 0}, {-e, e, 0}, {120, 130, 150}, {0, 0, 40, 40});
    return b.AddAnimation(1, {}) && Finish(b, k_ObjRoadReflection, out);
}

const std::vector<ParticleSystemEntry> k_Particles = {
    {30800, "dust on sand"},  {30801, "spare dust"},    {30802, "spare"},
    {30803, "nitro level 1"}, {30804, "nitro level 2"}, {30805, "nitro level 3"},
    {30806, "spare"},         {30807, "nitro streaks"}, {30808, "tyre smoke"},
};

ParticleBodyFn g_particleBodies = nullptr;

}  // namespace

bool FigureObjects(std::vector<ObjectRecord>& out) { return Rider(out) && Driver(out); }

bool GarageObjects(std::vector<ObjectRecord>& out) { return Garage(out) && TuningButtons(out); }

bool RaceObjects(std::vector<ObjectRecord>& out) { return Powerups(out) && Sparks(out) && Reflection(out); }

const std::vector<ParticleSystemEntry>& ParticleSystemEntries() { return k_Particles; }

void SetParticleBodies(ParticleBodyFn bodies) { g_particleBodies = bodies; }

void ParticleObjects(std::vector<ObjectRecord>& out) {
    for (const ParticleSystemEntry& e : k_Particles) {
        ByteWriter w;
        w.U16(k_TypeParticles);
        // TODO: the particle systems' bodies come from the effects generator through SetParticleBodies
        if (g_particleBodies != nullptr) w.Append(g_particleBodies(e.id));
        out.push_back(ObjectRecord{e.id, w.Take()});
    }
}
