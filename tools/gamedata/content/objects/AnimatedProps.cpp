#include "content/objects/AnimatedProps.h"

#include <cmath>
#include <cstdio>

#include "content/objects/ModelBuilder.h"
#include "content/textures/Scenery.h"
#include "formats/AnimationWriter.h"
#include "ids/ShaderIds.h"

namespace {

constexpr float k_Pi = 3.14159265f;
constexpr float k_Deg = k_Pi / 180.0f;

std::vector<float> Flat(std::initializer_list<std::array<float, 4>> quats) {
    std::vector<float> out;
    for (const auto& q : quats) out.insert(out.end(), q.begin(), q.end());
    return out;
}

// An animation of explicit channels: per pivot (position, rotation), then the builder's bounding sphere.
bool AddLoop(ModelBuilder& b, int16_t frames, std::vector<CurveChannel> pivotChannels) {
    AnimationRecord rec;
    rec.frames = frames;
    rec.channels = std::move(pivotChannels);
    const Vec3 c = b.Centre();
    rec.channels.push_back(ConstChannel({c.x, c.y, c.z}));
    rec.channels.push_back(ConstChannel({b.Radius()}));
    Bytes bytes;
    if (!EncodeAnimation(rec, bytes)) return false;
    b.Record().animations.push_back(std::move(bytes));
    return true;
}

CurveChannel At(Vec3 p) { return ConstChannel({p.x, p.y, p.z}); }
const CurveChannel k_NoTurn = ConstChannel({0, 0, 0, 1});

// A turn about an axis through angles (degrees) at even times, slerped span by span (degree 1) so that a full
// spin keeps one speed.
CurveChannel Turning(float ax, float ay, float az, std::initializer_list<float> degrees, int degree = 1) {
    std::vector<float> controls;
    for (float d : degrees) {
        const auto q = AxisAngleQuat(ax, ay, az, d * k_Deg);
        controls.insert(controls.end(), q.begin(), q.end());
    }
    return SplineChannel(ANIM_CURVE_EXP_QUAT, degree, 4, controls);
}

// --- Cranes --------------------------------------------------------------------------------------------------------

// Pivot 0 the base, 1 the tower's top (the slewing ring), 2 the jib turning on it, 3 the hook: it takes the jib's
// turn (first parent) and rides along it (second parent), so one animated position moves it out and down.
bool Crane(uint16_t id, int city, ObjectRecord& out) {
    constexpr float k_Tower = 2400.0f;
    ModelBuilder b(101, 4);
    b.SetPivot(0, "base", -1, -1, {});
    b.SetPivot(1, "slew", 0, 0, {0, 0, k_Tower});
    b.SetPivot(2, "jib", 1, 1, {});
    b.SetPivot(3, "hook", 2, 2, {900, 0, -700});
    const Surface steel{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}};
    const Tint orange{235, 120, 30};
    b.BeginMesh(0, "tower", 0);
    b.BeginGroup(steel);
    b.Box({-160, -160, 0}, {160, 160, k_Tower}, orange, {0, 0, 1, 8});
    b.Box({-320, -320, 0}, {320, 320, 96}, orange, {});  // the portal foot
    b.BeginMesh(1, "jib", 2);
    b.BeginGroup(steel);
    b.Box({-700, -80, k_Tower}, {2200, 80, k_Tower + 160}, orange, {0, 0, 6, 1});
    b.Box({-700, -180, k_Tower - 120}, {-420, 180, k_Tower + 120}, Tint{90, 90, 96}, {});  // the counterweight
    b.Box({-120, -120, k_Tower + 160}, {120, 120, k_Tower + 480}, orange, {});             // the cab
    b.BeginMesh(2, "hook", 3);
    b.BeginGroup(steel);
    b.Box({900 - 8, -8, k_Tower - 700}, {900 + 8, 8, k_Tower}, Tint{40, 40, 40}, {});  // the cable
    b.Box({900 - 64, -64, k_Tower - 800}, {900 + 64, 64, k_Tower - 700}, Tint{250, 200, 40}, {});
    b.AddPlaceholder("cab", 2, {0, 0, k_Tower + 320});
    // 20 s: the jib slews from −50° to +50° and back while the hook runs out, drops and comes back.
    const CurveChannel hookPath = SplineChannel(
        ANIM_CURVE_BSPLINE, 3, 3, {900, 0, -700, 1500, 0, -700, 1900, 0, -1600, 1500, 0, -900, 900, 0, -700});
    return AddLoop(b, 600,
                   {At({}), k_NoTurn, At({0, 0, k_Tower}), k_NoTurn, At({}), Turning(0, 0, 1, {-50, 50, -50}, 2),
                    hookPath, k_NoTurn}) &&
           (out.id = id, b.Write(out.bytes));
}

// --- Flags ---------------------------------------------------------------------------------------------------------

// Pivot 0 the foot of the pole, 1 its top, 2 the cloth's tip. The cloth is skinned between pivots 1 and 2: its
// columns near the pole follow the top, the middle both halfway, the tip the tip, so it bends as they turn.
bool Flag(uint16_t id, int city, ObjectRecord& out) {
    constexpr float k_Pole = 720.0f;
    constexpr float k_Cloth = 384.0f;
    constexpr float k_ClothHeight = 224.0f;
    ModelBuilder b(98, 3);
    b.SetPivot(0, "", -1, -1, {});
    b.SetPivot(1, "", 0, 0, {0, 0, k_Pole});
    b.SetPivot(2, "", 1, 1, {k_Cloth, 0, 0});
    b.BeginMesh(0, "", 0);
    b.BeginGroup(Surface{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}});
    b.CylinderZ({0, 0, 0}, 10, k_Pole + 16, 6, Tint{200, 200, 205}, {});
    b.BeginMesh(1, "", 1);
    b.SkinBetween(2);
    b.BeginGroup(Surface{SHADER_WORLD_OPAQUE, {static_cast<int16_t>(CityTexture(city, CITY_TEX_LANDMARK))}});
    const Tint cloth;
    constexpr int k_Columns = 4;
    for (int k = 0; k < k_Columns; ++k) {
        const float x0 = k_Cloth * static_cast<float>(k) / k_Columns;
        const float x1 = k_Cloth * static_cast<float>(k + 1) / k_Columns;
        // Slot by column: 0 at the pole, 1 across the middle, 2 at the tip.
        b.UseSlot(static_cast<uint8_t>(k == 0 ? 0 : (k == k_Columns - 1 ? 2 : 1)));
        const UvRect uv{static_cast<float>(k) / k_Columns, 0, static_cast<float>(k + 1) / k_Columns, 1};
        b.Quad({x0, 0, k_Pole - k_ClothHeight}, {x1, 0, k_Pole - k_ClothHeight}, {x1, 0, k_Pole}, {x0, 0, k_Pole},
               cloth, uv);
    }
    // 2 s: the top sways ±12° in the gust and the tip answers a quarter period later, ±35°.
    const auto sway = [&](float deg) { return MappedQuatControl(0, 0, 1, deg * k_Deg); };
    const CurveChannel top =
        SplineChannel(ANIM_CURVE_QUAT, 2, 4, Flat({sway(-12), sway(12), sway(-12), sway(12), sway(-12)}));
    const CurveChannel tip = Turning(0, 0, 1, {0, 35, 0, -35, 0}, 2);
    return AddLoop(b, 60, {At({}), k_NoTurn, At({0, 0, k_Pole}), top, At({k_Cloth, 0, 0}), tip}) &&
           (out.id = id, b.Write(out.bytes));
}

// --- Turning rotors ------------------------------------------------------------------------------------------------

// Pivot 0 the base, 1 the hub; the blades (mesh 1) turn about the hub's axis at one speed.
bool Rotor(uint16_t id, int city, bool windmill, ObjectRecord& out) {
    const float height = windmill ? 1100.0f : 240.0f;
    const float blade = windmill ? 640.0f : 150.0f;
    ModelBuilder b(98, 2);
    b.SetPivot(0, "", -1, -1, {});
    b.SetPivot(1, "", 0, 0, {0, windmill ? -120.0f : 0.0f, height});
    const Surface body{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}};
    b.BeginMesh(0, "", 0);
    b.BeginGroup(body);
    if (windmill) {
        b.CylinderZ({0, 0, 0}, 220, height + 120, 8, Tint{230, 225, 210}, {0, 0, 2, 3});
    } else {
        b.Box({-200, -200, 0}, {200, 200, height - 40}, Tint{120, 120, 125}, {});
    }
    b.BeginMesh(1, "", 1);
    b.BeginGroup(body);
    const Vec3 hub{0, windmill ? -120.0f : 0.0f, height};
    const Tint sail{windmill ? uint8_t{240} : uint8_t{70}, 240, 240};
    for (int k = 0; k < 4; ++k) {
        const float a = 0.5f * k_Pi * static_cast<float>(k);
        const float c = std::cos(a);
        const float s = std::sin(a);
        const float w = 0.18f * blade;
        // Windmill sails stand in the x-z plane and turn about y; the fan lies flat and turns about z.
        const auto at = [&](float along, float across) {
            return windmill ? hub + Vec3{c * along - s * across, 0, s * along + c * across}
                            : hub + Vec3{c * along - s * across, s * along + c * across, 0};
        };
        b.Quad(at(40, -w), at(blade, -w), at(blade, w), at(40, w), sail, {});
        b.Quad(at(40, w), at(blade, w), at(blade, -w), at(40, -w), sail, {});  // the back face
    }
    const CurveChannel spin = windmill ? Turning(0, 1, 0, {0, 120, 240, 360}) : Turning(0, 0, 1, {0, 120, 240, 360});
    return AddLoop(b, windmill ? 180 : 30, {At({}), k_NoTurn, At(hub), spin}) && (out.id = id, b.Write(out.bytes));
}

}  // namespace

bool AnimatedPropObjects(std::vector<ObjectRecord>& out) {
    struct Made {
        uint16_t id;
        bool ok;
        ObjectRecord record;
    };
    Made made[] = {{k_ObjHarbourCrane, false, {}}, {k_ObjDockCrane, false, {}}, {k_ObjTownFlag, false, {}},
                   {k_ObjPassFlag, false, {}},     {k_ObjWindmill, false, {}},  {k_ObjExhaustFan, false, {}}};
    made[0].ok = Crane(k_ObjHarbourCrane, 0, made[0].record);
    made[1].ok = Crane(k_ObjDockCrane, 6, made[1].record);
    made[2].ok = Flag(k_ObjTownFlag, 1, made[2].record);
    made[3].ok = Flag(k_ObjPassFlag, 4, made[3].record);
    made[4].ok = Rotor(k_ObjWindmill, 10, true, made[4].record);
    made[5].ok = Rotor(k_ObjExhaustFan, 6, false, made[5].record);
    for (Made& m : made) {
        if (!m.ok) {
            std::fprintf(stderr, "animated prop %d does not fit\n", m.id);
            return false;
        }
        out.push_back(std::move(m.record));
    }
    return true;
}
