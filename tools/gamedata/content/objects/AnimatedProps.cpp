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

// An animation of explicit channels: per pivot (position, rotation), then the bounding sphere: the builder's
// unless the caller gives one (for parts added past the builder).
bool AddLoop(ModelBuilder& b, int16_t frames, std::vector<CurveChannel> pivotChannels, Vec3 centre = {},
             float radius = 0.0f) {
    AnimationRecord rec;
    rec.frames = frames;
    rec.channels = std::move(pivotChannels);
    const Vec3 c = radius > 0.0f ? centre : b.Centre();
    rec.channels.push_back(ConstChannel({c.x, c.y, c.z}));
    rec.channels.push_back(ConstChannel({radius > 0.0f ? radius : b.Radius()}));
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
    const GroupLook steel{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}};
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

// Pivot 0 the foot of the pole, 1 its top, 2 the cloth's tip. The cloth is one sheet skinned between pivots 1
// and 2: its five columns of vertices follow blends of the two from all top to all tip, so it bends smoothly as
// they turn.
constexpr int k_ClothColumns = 5;

// The cloth as its own skinned mesh of shared vertices, each column on the mesh pivot of its blend.
void AddCloth(ModelBuilder& b, int16_t texture, float pole, float length, float height) {
    AnimatedObjectRecord& rec = b.Record();
    ObjectMesh cloth;
    cloth.localPivots = {ObjectLocalPivot{1, {0, 0, -pole}, {0, 0, 0, 1}},
                         ObjectLocalPivot{2, {-length, 0, -pole}, {0, 0, 0, 1}}};
    for (int k = 0; k < k_ClothColumns; ++k) {
        const float tip = static_cast<float>(k) / (k_ClothColumns - 1);
        cloth.meshPivots.push_back(ObjectMeshPivot{{{0, 1.0f - tip}, {1, tip}}});
    }
    const auto first = static_cast<uint16_t>(rec.positions.size() / 3);
    for (int k = 0; k < k_ClothColumns; ++k) {
        const float u = static_cast<float>(k) / (k_ClothColumns - 1);
        for (int row = 0; row < 2; ++row) {
            rec.positions.insert(rec.positions.end(), {u * length, 0.0f, pole - height * static_cast<float>(1 - row)});
            rec.normals.insert(rec.normals.end(), {0.0f, -1.0f, 0.0f});
            rec.colors.insert(rec.colors.end(), {255, 255, 255});
            for (auto& set : rec.texSets) set.insert(set.end(), {u, static_cast<float>(row)});
        }
    }
    std::vector<ObjectCorner> corners;
    for (int k = 0; k + 1 < k_ClothColumns; ++k) {
        const auto v = [&](int column, int row) {
            const auto i = static_cast<uint16_t>(first + 2 * column + row);
            return ObjectCorner{static_cast<uint8_t>(column), i, i, i, {i, i}};
        };
        for (const ObjectCorner& c : {v(k, 0), v(k + 1, 0), v(k + 1, 1), v(k, 0), v(k + 1, 1), v(k, 1)}) {
            corners.push_back(c);
        }
    }
    rec.materials.push_back(ObjectMaterial{SHADER_WORLD_OPAQUE, 1.0f});  // drawn from both sides
    ObjectGroup group;
    group.material = static_cast<int8_t>(rec.materials.size() - 1);
    group.textures = {texture};
    ObjectDList list;
    for (int k = 0; k < k_ClothColumns; ++k) list.palette.push_back(static_cast<int16_t>(k));
    list.list = ObjectDisplayList(rec.descriptor, corners);
    group.lists.push_back(std::move(list));
    cloth.groups.push_back(std::move(group));
    rec.meshes.push_back(std::move(cloth));
}

bool Flag(uint16_t id, int city, ObjectRecord& out) {
    constexpr float k_Pole = 720.0f;
    constexpr float k_Cloth = 384.0f;
    constexpr float k_ClothHeight = 224.0f;
    ModelBuilder b(98, 3);
    b.SetPivot(0, "", -1, -1, {});
    b.SetPivot(1, "", 0, 0, {0, 0, k_Pole});
    b.SetPivot(2, "", 1, 1, {k_Cloth, 0, 0});
    b.BeginMesh(0, "", 0);
    b.BeginGroup(GroupLook{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}});
    b.CylinderZ({0, 0, 0}, 10, k_Pole + 16, 6, Tint{200, 200, 205}, {});
    b.SetMeshCount(1);  // the pole's group is complete
    AddCloth(b, static_cast<int16_t>(CityTexture(city, CITY_TEX_LANDMARK)), k_Pole, k_Cloth, k_ClothHeight);
    // 2 s: the top sways ±12° in the gust and the tip answers a quarter period later, ±35°.
    const auto sway = [&](float deg) { return MappedQuatControl(0, 0, 1, deg * k_Deg); };
    const CurveChannel top =
        SplineChannel(ANIM_CURVE_QUAT, 2, 4, Flat({sway(-12), sway(12), sway(-12), sway(12), sway(-12)}));
    const CurveChannel tip = Turning(0, 0, 1, {0, 35, 0, -35, 0}, 2);
    // The sphere round pole and cloth, wherever the cloth swings: centred halfway up the pole, reaching its tip.
    const Vec3 centre{0, 0, 0.5f * k_Pole};
    const float radius = std::hypot(k_Cloth, 0.5f * k_Pole);
    return AddLoop(b, 60, {At({}), k_NoTurn, At({0, 0, k_Pole}), top, At({k_Cloth, 0, 0}), tip}, centre, radius) &&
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
    const GroupLook body{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}};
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

// --- The helicopter -----------------------------------------------------------------------------------------------

// Pivot 0 the airframe, 1 the main rotor's hub, 2 the tail rotor's; both rotors spin, the main one about z and the
// tail one about x, five and twenty turns a second being a blur anyway: one turn in nine and in three frames.
bool Helicopter(uint16_t id, int city, ObjectRecord& out) {
    const Vec3 mainHub{0, 0, 300};
    const Vec3 tailHub{24, 760, 190};
    ModelBuilder b(101, 3);
    b.SetPivot(0, "airframe", -1, -1, {});
    b.SetPivot(1, "rotor", 0, 0, mainHub);
    b.SetPivot(2, "tail rotor", 0, 0, tailHub);
    const GroupLook paint{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}};
    const Tint red{200, 40, 30};
    b.BeginMesh(0, "airframe", 0);
    b.BeginGroup(paint);
    b.Box({-110, -260, 40}, {110, 180, 260}, red, {});              // the cabin
    b.Box({-36, 180, 150}, {36, 780, 230}, red, {});                // the tail boom
    b.Box({-12, 720, 150}, {12, 800, 330}, red, {});                // the fin
    b.Box({-140, -200, 0}, {-120, 160, 16}, Tint{60, 60, 60}, {});  // the skids
    b.Box({120, -200, 0}, {140, 160, 16}, Tint{60, 60, 60}, {});
    b.BeginMesh(1, "rotor", 1);
    b.BeginGroup(paint);
    const Tint blade{40, 40, 44};
    b.Box({-700, -20, 296}, {700, 20, 304}, blade, {});
    b.Box({-20, -700, 296}, {20, 700, 304}, blade, {});
    b.BeginMesh(2, "tail rotor", 2);
    b.BeginGroup(paint);
    b.Box({20, 760 - 110, 186}, {28, 760 + 110, 194}, blade, {});
    b.Box({20, 756, 190 - 110}, {28, 764, 190 + 110}, blade, {});
    b.AddPlaceholder("downwash", 0, {0, 0, 0});
    return AddLoop(b, 9,
                   {At({}), k_NoTurn, At(mainHub), Turning(0, 0, 1, {0, 120, 240, 360}), At(tailHub),
                    Turning(1, 0, 0, {0, 120, 240, 360})}) &&
           (out.id = id, b.Write(out.bytes));
}

// --- A breakable fence ------------------------------------------------------------------------------------------

// Pivot 0 the footing, 1-4 the four boards. Animation 0 is the fence standing; animation 1 (played once when a car
// smashes through) throws the boards up and away, tumbling, until they lie on the ground.
constexpr int k_Boards = 4;

bool Fence(uint16_t id, int city, ObjectRecord& out) {
    constexpr float k_BoardWidth = 120.0f;
    constexpr float k_BoardHeight = 96.0f;
    ModelBuilder b(98, 1 + k_Boards);
    b.SetPivot(0, "", -1, -1, {});
    std::vector<Vec3> rest;
    for (int k = 0; k < k_Boards; ++k) {
        const Vec3 at{(static_cast<float>(k) - 1.5f) * k_BoardWidth, 0, 48};
        rest.push_back(at);
        b.SetPivot(1 + k, "", 0, 0, at);
    }
    const GroupLook wood{SHADER_DEFAULT, {static_cast<int16_t>(CityTexture(city, CITY_TEX_PROP))}};
    b.BeginMesh(0, "", 0);
    b.BeginGroup(wood);
    b.Box({-250, -6, 0}, {-238, 6, 110}, Tint{110, 80, 50}, {});  // the end posts stay
    b.Box({238, -6, 0}, {250, 6, 110}, Tint{110, 80, 50}, {});
    for (int k = 0; k < k_Boards; ++k) {
        b.BeginMesh(1 + k, "", 1 + k);
        b.BeginGroup(wood);
        const Vec3& c = rest[static_cast<size_t>(k)];
        b.Box({c.x - 0.5f * k_BoardWidth + 4, -4, c.z - 0.5f * k_BoardHeight},
              {c.x + 0.5f * k_BoardWidth - 4, 4, c.z + 0.5f * k_BoardHeight}, Tint{170, 120, 70}, {0, 0, 1, 1});
    }
    std::vector<CurveChannel> standing{At({}), k_NoTurn};
    std::vector<CurveChannel> smashed{At({}), k_NoTurn};
    for (int k = 0; k < k_Boards; ++k) {
        const Vec3& c = rest[static_cast<size_t>(k)];
        standing.push_back(At(c));
        standing.push_back(k_NoTurn);
        // Up and away from the car (it comes from −y), then down onto the ground 3-5 m beyond.
        const float away = 200.0f + 64.0f * static_cast<float>(k);
        smashed.push_back(
            SplineChannel(ANIM_CURVE_BSPLINE, 2, 3,
                          {c.x, c.y, c.z, c.x * 1.3f, c.y + away, c.z + 160, c.x * 1.6f, c.y + 2 * away, 6}));
        smashed.push_back(Turning(k % 2 == 0 ? 1.0f : 0.0f, k % 2 == 0 ? 0.0f : 1.0f, 0, {0, 150, 270}, 2));
    }
    return AddLoop(b, 1, standing) && AddLoop(b, 30, smashed) && (out.id = id, b.Write(out.bytes));
}

// --- A jump ramp ----------------------------------------------------------------------------------------------

// A steel wedge over one half of the carriageway, rising along +y to its lip; it stands still (one frame). The
// scene launches a car that reaches its bounding sphere, so the sphere is the wedge's own: a car on the wedge's
// half of the road takes off over its deck.
bool JumpRamp(uint16_t id, int city, ObjectRecord& out) {
    constexpr float k_HalfWidth = 300.0f;
    constexpr float k_HalfLength = 200.0f;
    constexpr float k_Lip = 120.0f;
    ModelBuilder b(98, 1);
    b.SetPivot(0, "", -1, -1, {});
    b.BeginMesh(0, "", 0);
    b.BeginGroup(GroupLook{SHADER_DEFAULT, {static_cast<int16_t>(k_TexRamp)}});
    const Vec3 lowLeft{-k_HalfWidth, -k_HalfLength, 0};
    const Vec3 lowRight{k_HalfWidth, -k_HalfLength, 0};
    const Vec3 highLeft{-k_HalfWidth, k_HalfLength, k_Lip};
    const Vec3 highRight{k_HalfWidth, k_HalfLength, k_Lip};
    const Vec3 footLeft{-k_HalfWidth, k_HalfLength, 0};
    const Vec3 footRight{k_HalfWidth, k_HalfLength, 0};
    const Tint steel{215, 215, 210};
    const Tint shade{120, 110, 100};
    b.Quad(lowLeft, lowRight, highRight, highLeft, steel, {0, 0, 1, 2});  // the deck
    b.Quad(footRight, footLeft, highLeft, highRight, shade, {});          // the lip's face
    b.Triangle(lowRight, footRight, highRight, shade, {0, 0, 1, 0.5f});   // the sides
    b.Triangle(footLeft, lowLeft, highLeft, shade, {0, 0, 1, 0.5f});
    (void)city;
    const Vec3 centre{0, 0, 0.5f * k_Lip};
    const float radius = std::sqrt(k_HalfWidth * k_HalfWidth + k_HalfLength * k_HalfLength + 0.25f * k_Lip * k_Lip);
    return AddLoop(b, 1, {At({}), k_NoTurn}, centre, radius) && (out.id = id, b.Write(out.bytes));
}

}  // namespace

bool AnimatedPropObjects(std::vector<ObjectRecord>& out) {
    using Maker = bool (*)(uint16_t, int, ObjectRecord&);
    const struct {
        uint16_t id;
        int city;
        Maker make;
    } props[] = {
        {k_ObjHarbourCrane, 0, Crane},
        {k_ObjDockCrane, 6, Crane},
        {k_ObjTownFlag, 1, Flag},
        {k_ObjPassFlag, 4, Flag},
        {k_ObjWindmill, 10, [](uint16_t id, int city, ObjectRecord& r) { return Rotor(id, city, true, r); }},
        {k_ObjExhaustFan, 6, [](uint16_t id, int city, ObjectRecord& r) { return Rotor(id, city, false, r); }},
        {k_ObjHelicopter, 8, Helicopter},
        {k_ObjMarketFence, 1, Fence},
        {k_ObjJumpRamp, 0, JumpRamp},
    };
    for (const auto& p : props) {
        ObjectRecord record;
        if (!p.make(p.id, p.city, record)) {
            std::fprintf(stderr, "animated prop %d does not fit\n", p.id);
            return false;
        }
        out.push_back(std::move(record));
    }
    return true;
}
