/*
 * Turns a vehicle's body measurements into a finished model record for player cars, police cars
 * and traffic. VehicleObject looks up the body and the Look of a record and lets a VehicleBuilder
 * assemble pivots, meshes, placeholders and one animation before writing the bytes. The part
 * methods share one ModelBuilder, whose current mesh and group receive the faces that follow, so a
 * part opens both before it adds geometry. Most parts take their position from the body's
 * stations, cross sections ordered from nose to tail, so a change of body moves them along with
 * it.
 */
#include "content/objects/VehicleModels.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/cars/CarBody.h"
#include "content/objects/ModelBuilder.h"
#include "content/textures/CarBodies.h"
#include "content/textures/RaceTextures.h"
#include "ids/ShaderIds.h"
#include "ids/TextureIds.h"
#include "ids/Vehicles.h"

namespace {

// Records are numbered in this order: player 0-29, police 30-32, traffic 33-40. LookOf and
// VehicleObjectId both split the range by these counts, so they have to agree on the order.
constexpr int k_PlayerRecords = 30;
constexpr int k_PoliceRecords = 3;
constexpr int k_TrafficRecords = 8;
constexpr int16_t k_AnimFrames = 30;
constexpr float k_GlassHeight = 0.2f;         // metres between shoulder and roof that read as windows
constexpr float k_BikeMachineHeight = 0.62f;  // of the hull's height: the seat and tank
constexpr float k_BikeMachineWidth = 0.6f;
constexpr float k_SeatedHeight = 0.95f;  // metres from a seated figure's seat to the top of its head
// The shadow's half extents as shares of the body's width and length, and its height over the road (units).
constexpr float k_ShadowWidthShare = 0.8f;
constexpr float k_ShadowLengthShare = 0.64f;
constexpr float k_ShadowLift = 3.0f;

// The meshes of the layout.
enum VehicleMesh : int {
    MESH_BODY = 0,
    MESH_BODY_LOW = 1,
    MESH_WHEEL = 2,      // 2-5 (a bike: 2 front, 3 rear, 4 fork)
    MESH_WHEEL_LOW = 6,  // 6-9
    MESH_EXTRA = 10,     // spoiler, police light bar, transporter ramp
    MESH_GLOW = 11,
    MESH_BEAM_LEFT = 12,
    MESH_BEAM_RIGHT = 13,
    MESH_EXTRA_LOW = 15,
    MESH_LIGHTS = 17,
    MESH_BRAKE = 18,
    MESH_MIRRORS = 20,
    MESH_EXHAUSTS = 21,
    MESH_DAMAGE_FIRST = 24,  // 24-33
    MESH_SHADOW = 34,
};

// The layout of the police and traffic bodies: fewer meshes, the shadow and lights low in the list, one set of
// wheels on the spinning pivots.
enum ServiceMesh : int {
    SERVICE_BODY = 0,
    SERVICE_SECOND_BODY = 1,  // traffic: the windows and trim
    SERVICE_SHADOW = 2,
    SERVICE_LIGHTS = 3,  // lamps, and the police light bar
    SERVICE_BRAKE = 4,
    SERVICE_HEADLIGHTS = 5,  // glow and beams
    SERVICE_WHEEL = 6,       // 6-9
    SERVICE_EXTRA = 10,      // traffic: the transporter's ramp
};
// One more than the highest mesh index in use: police end with the wheels at 6-9, while traffic
// also has SERVICE_EXTRA at 10.
constexpr int k_PoliceMeshes = 10;
constexpr int k_TrafficMeshes = 11;

// The two wheel ranges hold four pivots each, 3-6 and 7-10, and are addressed by adding the wheel
// number to the first.
enum VehiclePivot : int { PIVOT_BASE = 0, PIVOT_BODY = 1, PIVOT_STEER = 2, PIVOT_WHEEL = 3, PIVOT_WHEEL_LOW = 7 };

enum class Kind { Player, Police, Traffic };

// What sets a record apart besides its body. The meaning of model depends on kind, because it
// counts from 0 within each kind; the tints stay unused for player cars, whose colour comes from
// their texture.
struct Look {
    Kind kind = Kind::Player;
    int model = 0;  // player model, police type − 1 or traffic kind
    Tint upper;     // untextured bodies: the colours of their panels
    Tint lower;
};

// Muted traffic paint: sedan beige, SUV grey, hatchback sage, van off-white, taxi yellow, pickup brick, bus red,
// transporter slate.
const Tint k_TrafficColours[k_TrafficRecords] = {{196, 180, 150}, {128, 132, 136}, {150, 162, 140}, {214, 212, 204},
                                                 {236, 190, 40},  {140, 70, 56},   {190, 40, 36},   {96, 104, 116}};
const Tint k_PoliceWhite = {240, 242, 246};
const Tint k_PoliceBlue = {24, 40, 96};
const Tint k_White = {255, 255, 255};
const Tint k_Black = {20, 20, 22};
const Tint k_Chrome = {200, 204, 210};

// Converts a rectangle in texture pixels to texture coordinates. The vertical axis flips, so v0
// comes from y1 and v1 from y0: a rectangle from y 0 to a quarter of the side becomes v 0.75 to 1.
UvRect Uv(const BodyRect& r) {
    const auto s = static_cast<float>(k_CarBodySide);
    return {static_cast<float>(r.x0) / s, 1.0f - static_cast<float>(r.y1) / s, static_cast<float>(r.x1) / s,
            1.0f - static_cast<float>(r.y0) / s};
}

// Body space (metres, x right, y up, z back) into model space (x across, y along, z up, units).
Vec3 M(float x, float y, float z) { return {x * k_UnitsPerMetre, z * k_UnitsPerMetre, y * k_UnitsPerMetre}; }

// Assembles one vehicle. The ModelBuilder keeps gathering geometry, so an instance serves for a
// single Build call.
class VehicleBuilder {
public:
    VehicleBuilder(const struct CarBody& body, const Look& look)
        : m_body(body), m_look(look), m_b(101, k_VehiclePivots), m_stations(DrawnStations(body)) {}

    // Parts go in first, then the mesh count, the placeholders, the animation and the write. The
    // result is false when the animation is refused, in which case Write is not reached, or when
    // Write itself fails.
    bool Build(Bytes& out) {
        Pivots();
        if (m_look.kind == Kind::Player) {
            Body(MESH_BODY, "body", PaintSurface(), 1, MESH_BODY);
            Body(MESH_BODY_LOW, "body_low", LowSurface(), 2, MESH_BODY_LOW);
            Wheels();
            Extra();
            // The braces fill LightMeshes by position: lamps, glow, left beam, right beam, brake.
            Lights({MESH_LIGHTS, MESH_GLOW, MESH_BEAM_LEFT, MESH_BEAM_RIGHT, MESH_BRAKE});
            Details();
            DamageParts();
            Shadow(MESH_SHADOW);
            // The count is the same for each player record although some indices stay unopened,
            // such as 14, or 10 and 15 on a car without a wing. Mesh numbers therefore mean the
            // same part on each car.
            m_b.SetMeshCount(k_VehicleMeshes);
            Placeholders();
        } else {
            const bool traffic = m_look.kind == Kind::Traffic;
            // Traffic gets its dark windows in a mesh of their own. Police pass the body mesh
            // again, so their dark faces become a second group of the same mesh.
            Body(SERVICE_BODY, "body", PaintSurface(), 1, traffic ? SERVICE_SECOND_BODY : SERVICE_BODY);
            ServiceWheels();
            // The glow and both beams share one index here, so they belong to a single headlight
            // mesh, where a player car has three. The light bar added below likewise goes to the
            // lamps' index.
            Lights({SERVICE_LIGHTS, SERVICE_HEADLIGHTS, SERVICE_HEADLIGHTS, SERVICE_HEADLIGHTS, SERVICE_BRAKE});
            if (traffic) {
                Extra(SERVICE_EXTRA);
            } else {
                LightBar(SERVICE_LIGHTS);
            }
            Shadow(SERVICE_SHADOW);
            m_b.SetMeshCount(traffic ? k_TrafficMeshes : k_PoliceMeshes);
            if (traffic) {
                ContactPlaceholders();
            } else {
                Placeholders();
            }
        }
        return m_b.AddAnimation(k_AnimFrames, {}) && m_b.Write(out);
    }

private:
    bool Bike() const { return m_body.family == BodyFamily::Bike; }
    // Each player car owns a run of textures, spaced by the stride and selected by its object id.
    // Within the run, k = 0 is the painted body and k = 1 the lamps.
    int16_t BodyTexture(int k) const {
        return static_cast<int16_t>(k_TexCarBodyBase + k_TexCarBodyStride * PlayerCarObjectId(m_look.model) + k);
    }
    // Police and traffic bodies wear a texture of their own in the same bands, tinted by their panel colours.
    int16_t ServiceTexture() const {
        // Police textures come first and traffic follows: police models 0-2 use slots 0-2, and
        // traffic kind 7 uses slot 3 + 7 = 10.
        const int k = m_look.kind == Kind::Police ? m_look.model : k_PoliceRecords + m_look.model;
        return static_cast<int16_t>(k_TexServiceBodyFirst + k_TexServiceBodyStride * k);
    }
    GroupLook PaintSurface() const {
        if (m_look.kind != Kind::Player) return {SHADER_TRAFFIC_BODY, {ServiceTexture()}};
        // The sportier classes take the glossier paint.
        const int16_t shader = m_body.family == BodyFamily::Wedge ? SHADER_CAR_PAINT_GLOSS : SHADER_CAR_PAINT;
        return {shader, {BodyTexture(0), static_cast<int16_t>(k_TexPlainWhite)}};
    }
    GroupLook LowSurface() const {
        if (m_look.kind != Kind::Player) return {SHADER_TRAFFIC_BODY, {ServiceTexture()}};
        return {SHADER_RACE_LOW_DETAIL, {BodyTexture(0)}};
    }
    GroupLook Plain() const { return {SHADER_DEFAULT, {static_cast<int16_t>(k_TexPlainWhite)}}; }
    // A player car is tinted white because its paint is already in the texture; the other kinds
    // get their colour from here.
    Tint PanelColour(bool upper) const {
        if (m_look.kind == Kind::Player) return k_White;
        return upper ? m_look.upper : m_look.lower;
    }

    void Pivots() {
        m_b.SetPivot(PIVOT_BASE, "base", -1, -1, {});
        m_b.SetPivot(PIVOT_BODY, "body", 0, 0, {});
        // A bike steers about its front hub, so the fork turns around the wheel; a car's steering
        // pivot stays at the origin. A bike's body therefore needs at least one wheel.
        m_b.SetPivot(PIVOT_STEER, "steer", 0, 0, Bike() ? WheelCentre(0) : Vec3{});
        for (int w = 0; w < 4; ++w) {
            // Four pivots of each set are filled even when the body has fewer wheels; the spare
            // ones sit at the origin. The detailed and low wheels of one corner share the same
            // centre.
            const Vec3 c = w < static_cast<int>(m_body.wheels.size()) ? WheelCentre(w) : Vec3{};
            m_b.SetPivot(PIVOT_WHEEL + w, "wheel" + std::to_string(w), 0, 0, c);
            m_b.SetPivot(PIVOT_WHEEL_LOW + w, "wheel_low" + std::to_string(w), 0, 0, c);
        }
    }
    // w has to be below the number of wheels, as the index is not checked here; callers that loop
    // to four test it first.
    Vec3 WheelCentre(int w) const {
        const WheelPlacement& p = m_body.wheels[static_cast<size_t>(w)];
        return M(p.x, p.y, p.z);
    }

    // The silhouette lofted through the stations: lower flanks, upper flanks (windows where the cabin rises),
    // roof, underside, and the nose and tail faces. `step` skips stations for the low-detail body. A player car
    // finds all of it on its body texture; the untextured bodies take their windows (and the police their
    // lower flanks) in a second, dark group.
    void Body(int mesh, const char* name, const GroupLook& surface, int step, int darkMesh) {
        m_b.BeginMesh(mesh, name, PIVOT_BODY);
        const auto& st = m_stations;
        std::vector<size_t> used;
        for (size_t i = 0; i < st.size(); i += static_cast<size_t>(step)) used.push_back(i);
        // The tail station is kept whatever the step, so the low body is as long as the full one.
        // With six stations and a step of 2 the list is 0, 2, 4 and then 5; with five it is 0, 2,
        // 4 and nothing is added. The body needs at least one station.
        if (used.back() != st.size() - 1) used.push_back(st.size() - 1);
        const float front = st.front().z;
        // The floor of 0.01 keeps the division in `along` from dividing by zero when nose and tail
        // share the same z.
        const float length = std::max(st.back().z - front, 0.01f);
        const UvRect side = Uv(k_BodySidePanel);
        const UvRect top = Uv(k_BodyTopPanel);
        const UvRect glass = Uv(k_BodyGlass);
        const UvRect trim = Uv(k_BodyTrim);
        // Maps a distance along the car to u within a panel: the nose gives u0, the tail u1, and a
        // station halfway between gives the middle. Uneven station spacing thus does not stretch
        // the picture.
        const auto along = [&](const UvRect& r, float z) { return r.u0 + (r.u1 - r.u0) * (z - front) / length; };
        const bool player = m_look.kind == Kind::Player;
        // The first pass draws the painted faces and the second the dark ones, so each surface
        // needs just one group. A player car stops after the first.
        for (const bool dark : {false, true}) {
            if (dark && player) break;
            if (dark && darkMesh != mesh) m_b.BeginMesh(darkMesh, "trim", PIVOT_BODY);
            m_b.BeginGroup(dark ? GroupLook{SHADER_DEFAULT, {static_cast<int16_t>(k_TexCarShared)}} : surface);
            for (size_t k = 0; k + 1 < used.size(); ++k) {
                const BodyStation& a = st[used[k]];
                const BodyStation& b = st[used[k + 1]];
                const std::array<Vec3, 6> ra = Ring(a);
                const std::array<Vec3, 6> rb = Ring(b);
                // Both ends need glass height, so the sloping pieces where the cabin begins and
                // ends stay bodywork. A belt at 0.9 and a top at 1.4 leave 0.5, which counts; a
                // bonnet station with only 0.1 does not.
                const bool cabin = a.top - a.belt > k_GlassHeight && b.top - b.belt > k_GlassHeight;
                const float ua = along(side, a.z);
                const float ub = along(side, b.z);
                const UvRect lower{ua, side.v0, ub, side.v1 - (side.v1 - side.v0) * 0.15f};
                const UvRect upper = cabin ? UvRect{ua, glass.v0, ub, glass.v1} : UvRect{ua, top.v0, ub, top.v1};
                const UvRect roof{along(top, a.z), top.v0, along(top, b.z), top.v1};
                const UvRect under{trim.u0 + 0.5f * (trim.u1 - trim.u0), trim.v0, trim.u1, trim.v1};
                const bool window = !player && cabin;
                const bool policeLower = m_look.kind == Kind::Police;
                // A point on the centre line inside this piece, from which Outward tells which way
                // a face should look.
                const Vec3 axis = M(0, (a.bottom + a.top) / 2.0f, (a.z + b.z) / 2.0f);
                // Each entry is one strip between ring corners i and j: left lower, left upper,
                // roof, right upper, right lower, underside. The last value names the pass that
                // draws it, so a strip appears once over the two passes. For a player car both
                // conditions are false, which puts all six in the first pass.
                for (const auto& [i, j, uv, hi, inDark] :
                     {std::tuple{0, 1, lower, false, policeLower}, std::tuple{1, 2, upper, true, window},
                      std::tuple{2, 3, roof, true, false}, std::tuple{3, 4, upper, true, window},
                      std::tuple{4, 5, lower, false, policeLower}, std::tuple{5, 0, under, false, false}}) {
                    if (inDark != dark) continue;
                    Outward(ra[static_cast<size_t>(i)], rb[static_cast<size_t>(i)], rb[static_cast<size_t>(j)],
                            ra[static_cast<size_t>(j)], axis, PanelColour(hi), uv);
                }
            }
            // The end faces belong to the painted group, which is still the open one in this pass.
            if (!dark) {
                Cap(st.front(), Uv(k_BodyFrontFace), -1.0f);
                Cap(st.back(), Uv(k_BodyRearFace), 1.0f);
            }
        }
    }
    // The six corners of a cross section, from the left bottom over the roof to the right bottom:
    // 0 and 5 at the bottom, 1 and 4 at the belt, 2 and 3 at the top. Body and Cap rely on this
    // numbering. The bottom is drawn in to 92 percent, so a half width of 0.9 m becomes 0.828 m
    // there.
    std::array<Vec3, 6> Ring(const BodyStation& s) const {
        const float bottomHalf = s.halfWidth * 0.92f;
        return {M(-bottomHalf, s.bottom, s.z), M(-s.halfWidth, s.belt, s.z), M(-s.topHalfWidth, s.top, s.z),
                M(s.topHalfWidth, s.top, s.z), M(s.halfWidth, s.belt, s.z),  M(bottomHalf, s.bottom, s.z)};
    }
    // A quad turned so its face looks away from `inside`.
    void Outward(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Tint colour, UvRect uv) {
        // The normals of the quad's two triangles are summed, so a quad with one collapsed edge
        // still has a direction from its other triangle. If that direction points towards
        // `inside`, the corners are given in reverse. In the reversed list a and d are still the
        // outer pair, which in Body are the two corners of the front station.
        const Vec3 n = Cross(b - a, c - a) + Cross(c - a, d - a);
        const Vec3 mid = (a + c) * 0.5f - inside;
        if (n.x * mid.x + n.y * mid.y + n.z * mid.z >= 0.0f) {
            m_b.Quad(a, b, c, d, colour, uv);
        } else {
            m_b.Quad(d, c, b, a, colour, uv);
        }
    }
    // Closes one end with two quads, bottom to belt and belt to top, both showing the whole of uv.
    // `outside` is -1 for the nose and 1 for the tail; subtracting it puts the reference point one
    // metre into the car, so a nose at z = -2 is judged from z = -1.
    void Cap(const BodyStation& s, const UvRect& uv, float outside) {
        const std::array<Vec3, 6> r = Ring(s);
        const Vec3 inside = M(0, (s.bottom + s.top) / 2.0f, s.z - outside);
        Outward(r[0], r[1], r[4], r[5], inside, PanelColour(false), uv);
        Outward(r[1], r[2], r[3], r[4], inside, PanelColour(true), uv);
    }

    void Wheels() {
        const int wheels = static_cast<int>(m_body.wheels.size());
        const GroupLook tyre{SHADER_DEFAULT, {static_cast<int16_t>(k_TexCarShared)}};
        for (int lod = 0; lod < 2; ++lod) {
            for (int w = 0; w < wheels; ++w) {
                const WheelPlacement& p = m_body.wheels[static_cast<size_t>(w)];
                // Build calls this for player cars only, for which the test puts detailed wheel w
                // on pivot 3 + w and the low one on 7 + w.
                const int pivot = (m_look.kind == Kind::Player) == (lod == 0) ? PIVOT_WHEEL + w : PIVOT_WHEEL_LOW + w;
                m_b.BeginMesh((lod == 0 ? MESH_WHEEL : MESH_WHEEL_LOW) + w, lod == 0 ? "wheel" : "wheel_low", pivot);
                m_b.BeginGroup(tyre);
                m_b.CylinderX(WheelCentre(w), p.radius * k_UnitsPerMetre, p.width * k_UnitsPerMetre, lod == 0 ? 14 : 8,
                              k_White, {0.0f, 0.5f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 0.5f});
            }
        }
        // The fork takes the mesh index of a third wheel, which is free because a bike has two.
        if (Bike()) {
            // The fork: two legs from the front hub up to the bars, and the bars across.
            m_b.BeginMesh(MESH_WHEEL + 2, "fork", PIVOT_STEER);
            m_b.BeginGroup(Plain());
            const Vec3 hub = WheelCentre(0);
            // The bars sit at three quarters of the body's full height, not of the reduced
            // stations the machine is drawn from: 1.2 m gives 0.9 m.
            const float top = m_body.height * 0.75f * k_UnitsPerMetre;
            for (const float side : {-1.0f, 1.0f}) {
                m_b.Box(hub + Vec3{side * 5.0f - 1.5f, 8.0f, -1.5f},
                        Vec3{hub.x + side * 5.0f + 1.5f, hub.y + 14.0f, top}, k_Chrome, {0, 0, 1, 1});
            }
            m_b.Box(Vec3{-22.0f, hub.y + 12.0f, top}, Vec3{22.0f, hub.y + 16.0f, top + 3.0f}, k_Black, {0, 0, 1, 1});
        }
    }

    // One set of wheels, on the spinning pivots the police and traffic drawing turns.
    void ServiceWheels() {
        const GroupLook tyre{SHADER_DEFAULT, {static_cast<int16_t>(k_TexCarShared)}};
        // The limit of four keeps the wheels within mesh indices 6-9; a fifth would land on
        // SERVICE_EXTRA.
        for (int w = 0; w < static_cast<int>(m_body.wheels.size()) && w < 4; ++w) {
            const WheelPlacement& p = m_body.wheels[static_cast<size_t>(w)];
            m_b.BeginMesh(SERVICE_WHEEL + w, "wheel", PIVOT_WHEEL_LOW + w);
            m_b.BeginGroup(tyre);
            m_b.CylinderX(WheelCentre(w), p.radius * k_UnitsPerMetre, p.width * k_UnitsPerMetre, 12, k_White,
                          {0.0f, 0.5f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 0.5f});
        }
    }

    // A traffic body's placeholders: the four wheel contact points.
    void ContactPlaceholders() {
        for (int w = 0; w < 4; ++w) {
            // Four points are added whatever the number of wheels, in wheel order and at road
            // height, so a point's position in the list identifies its wheel.
            const Vec3 c = w < static_cast<int>(m_body.wheels.size()) ? WheelCentre(w) : Vec3{};
            m_b.AddPlaceholder("contact", PIVOT_BASE, {c.x, c.y, 0.0f});
        }
    }

    // The police light bar on the roof: its lamps glow in their own colours.
    void LightBar(int mesh) {
        // The middle is taken by station count, not by length: with seven stations it is the
        // fourth. The bar rests on the top of that station.
        const BodyStation& mid = m_stations[m_stations.size() / 2];
        m_b.BeginMesh(mesh, "light_bar", PIVOT_BODY);
        m_b.BeginGroup({SHADER_GLOW_ADD, {static_cast<int16_t>(k_TexPlainWhite)}});
        const float z = mid.top * k_UnitsPerMetre;
        const float y = mid.z * k_UnitsPerMetre;
        m_b.Box({-36.0f, y - 8.0f, z}, {-2.0f, y + 8.0f, z + 9.0f}, {220, 30, 30}, {0, 0, 1, 1});
        m_b.Box({2.0f, y - 8.0f, z}, {36.0f, y + 8.0f, z + 9.0f}, {30, 60, 230}, {0, 0, 1, 1});
    }

    // Sport and super cars carry a rear wing, the transporter its loading ramp; a service body has its one extra
    // part at `serviceMesh`.
    void Extra(int serviceMesh = -1) {
        const BodyStation& rear = m_stations.back();
        // A player car gets the same part twice, once for each level of detail, with the flag
        // choosing the surface. A service body gets a single entry.
        const std::vector<std::pair<int, bool>> parts =
            serviceMesh >= 0 ? std::vector<std::pair<int, bool>>{{serviceMesh, false}}
                             : std::vector<std::pair<int, bool>>{{MESH_EXTRA, false}, {MESH_EXTRA_LOW, true}};
        for (const auto& [mesh, shaderLow] : parts) {
            // Traffic kind 7 is the transporter, the last entry of k_TrafficColours. Vehicles that
            // match neither branch open no mesh here.
            if (m_look.kind == Kind::Traffic && m_look.model == 7) {
                m_b.BeginMesh(mesh, "ramp", PIVOT_BODY);
                m_b.BeginGroup(Plain());
                const float back = rear.z * k_UnitsPerMetre;
                const float deck = rear.belt * k_UnitsPerMetre;
                const float half = rear.halfWidth * k_UnitsPerMetre * 0.9f;
                // The ramp falls from belt height at the tail to 2 units over the road, 3.2 m
                // further back.
                m_b.Quad({-half, back, deck}, {half, back, deck}, {half, back + 3.2f * k_UnitsPerMetre, 2.0f},
                         {-half, back + 3.2f * k_UnitsPerMetre, 2.0f}, {150, 150, 156}, {0, 0, 1, 1});
            } else if (m_look.kind == Kind::Player && !Bike() &&
                       (m_body.family == BodyFamily::Wedge || m_body.family == BodyFamily::Muscle ||
                        m_body.family == BodyFamily::Coupe)) {
                m_b.BeginMesh(mesh, "wing", PIVOT_BODY);
                m_b.BeginGroup(shaderLow ? LowSurface() : PaintSurface());
                const float y = (rear.z - 0.25f) * k_UnitsPerMetre;
                const float z = (rear.top + 0.12f) * k_UnitsPerMetre;
                const float half = rear.halfWidth * k_UnitsPerMetre * 0.95f;
                m_b.Box({-half, y - 10.0f, z}, {half, y + 6.0f, z + 3.0f}, k_White, Uv(k_BodyTopPanel));
                // Two struts at 60 percent of the wing's half width fill the 0.12 m between the
                // tail's top and the wing.
                for (const float side : {-1.0f, 1.0f}) {
                    m_b.Box({side * half * 0.6f - 2.0f, y - 4.0f, rear.top * k_UnitsPerMetre},
                            {side * half * 0.6f + 2.0f, y + 2.0f, z}, k_White, Uv(k_BodyTrim));
                }
            }
        }
    }

    // Mesh indices for the parts that Lights makes. Several may be equal, as on the service
    // bodies.
    struct LightMeshes {
        int lamps;
        int glow;
        int beamLeft;
        int beamRight;
        int brake;
    };
    void Lights(const LightMeshes& meshes) {
        const BodyStation& nose = m_stations.front();
        const BodyStation& tail = m_stations.back();
        const float lampZ = (nose.bottom + nose.belt) / 2.0f * k_UnitsPerMetre + 4.0f;
        const float lampX = nose.halfWidth * 0.7f * k_UnitsPerMetre;
        // Half a unit in front of the nose face, and likewise behind the tail, so that the lamps
        // do not share a plane with the body and flicker against it.
        const float noseY = nose.z * k_UnitsPerMetre - 0.5f;
        const float tailY = tail.z * k_UnitsPerMetre + 0.5f;
        const float tailX = tail.halfWidth * 0.7f * k_UnitsPerMetre;
        const float tailZ = (tail.bottom + tail.belt) / 2.0f * k_UnitsPerMetre + 6.0f;
        const float r = Bike() ? 5.0f : 7.0f;
        // A bike has the single side 0, which cancels the sideways offset and leaves one lamp on
        // the centre line.
        const std::vector<float> sides = Bike() ? std::vector<float>{0.0f} : std::vector<float>{-1.0f, 1.0f};

        m_b.BeginMesh(meshes.lamps, "lights", PIVOT_BODY);
        m_b.BeginGroup(m_look.kind == Kind::Player ? GroupLook{SHADER_DEFAULT, {BodyTexture(1)}} : Plain());
        for (float s : sides) {
            m_b.Quad({s * lampX - r, noseY, lampZ - r}, {s * lampX + r, noseY, lampZ - r},
                     {s * lampX + r, noseY, lampZ + r}, {s * lampX - r, noseY, lampZ + r}, {250, 248, 230},
                     {0.0f, 0.5f, 0.5f, 1.0f});
            // The corners run from +x to -x, the reverse of the headlamp, so that the tail lamp
            // faces backwards.
            m_b.Quad({s * tailX + r, tailY, tailZ - r}, {s * tailX - r, tailY, tailZ - r},
                     {s * tailX - r, tailY, tailZ + r}, {s * tailX + r, tailY, tailZ + r}, {220, 40, 30},
                     {0.5f, 0.5f, 1.0f, 1.0f});
        }
        m_b.BeginMesh(meshes.glow, "glow", PIVOT_BODY);
        m_b.BeginGroup({SHADER_GLOW_ADD, {static_cast<int16_t>(k_TexHeadlightGlow)}});
        for (float s : sides) {
            // The glow reaches 2.5 times the lamp's half size, 17.5 units on a car and 12.5 on a
            // bike, and lies one unit in front of the lamp.
            const float g = 2.5f * r;
            m_b.Quad({s * lampX - g, noseY - 1.0f, lampZ - g}, {s * lampX + g, noseY - 1.0f, lampZ - g},
                     {s * lampX + g, noseY - 1.0f, lampZ + g}, {s * lampX - g, noseY - 1.0f, lampZ + g}, k_White,
                     {0, 0, 1, 1});
        }
        const float reach = 12.0f * k_UnitsPerMetre;
        for (int b = 0; b < 2; ++b) {
            // A bike still gets both beams, laid over each other on the centre line, so both beam
            // indices are filled.
            const float s = Bike() ? 0.0f : (b == 0 ? -1.0f : 1.0f);
            m_b.BeginMesh(b == 0 ? meshes.beamLeft : meshes.beamRight, "beam", PIVOT_BODY);
            m_b.BeginGroup({SHADER_HEADLIGHT_BEAMS, {static_cast<int16_t>(k_TexHeadlightGlow)}});
            // The beam widens from r to 5r on each side while it drops from lamp height to 1 unit
            // over the road, 12 m ahead. On a car that is 14 units wide at the lamp and 70 at the
            // far end.
            m_b.Quad({s * lampX - r, noseY, lampZ}, {s * lampX + r, noseY, lampZ},
                     {s * lampX + 5.0f * r, noseY - reach, 1.0f}, {s * lampX - 5.0f * r, noseY - reach, 1.0f}, k_White,
                     {0, 0, 1, 1});
        }
        m_b.BeginMesh(meshes.brake, "brake", PIVOT_BODY);
        m_b.BeginGroup({SHADER_GLOW_ADD, {static_cast<int16_t>(k_TexBrakeGlow)}});
        for (float s : sides) {
            const float g = 2.0f * r;
            m_b.Quad({s * tailX + g, tailY + 1.0f, tailZ - g}, {s * tailX - g, tailY + 1.0f, tailZ - g},
                     {s * tailX - g, tailY + 1.0f, tailZ + g}, {s * tailX + g, tailY + 1.0f, tailZ + g}, k_White,
                     {0, 0, 1, 1});
        }
    }

    // Mirrors at the front of the cabin, exhaust tips under the tail.
    void Details() {
        const BodyStation& tail = m_stations.back();
        // The third station stands for the front of the cabin; a body with fewer stations falls
        // back to its last one.
        const BodyStation& a = m_stations[std::min<size_t>(2, m_stations.size() - 1)];
        m_b.BeginMesh(MESH_MIRRORS, "mirrors", PIVOT_BODY);
        m_b.BeginGroup(m_look.kind == Kind::Player ? PaintSurface() : Plain());
        const float mx = a.halfWidth * k_UnitsPerMetre;
        const float mz = a.belt * k_UnitsPerMetre + 6.0f;
        const float my = a.z * k_UnitsPerMetre;
        for (const float s : {-1.0f, 1.0f}) {
            // The sign decides which edge touches the body, so that the lower x comes first on
            // both sides: -mx - 8 to -mx on the left, mx to mx + 8 on the right.
            m_b.Box({s > 0 ? mx : -mx - 8.0f, my, mz}, {s > 0 ? mx + 8.0f : -mx, my + 5.0f, mz + 5.0f},
                    PanelColour(true), Uv(k_BodyTrim));
        }
        m_b.BeginMesh(MESH_EXHAUSTS, "exhausts", PIVOT_BODY);
        m_b.BeginGroup(Plain());
        const float ey = tail.z * k_UnitsPerMetre;
        const float ez = (tail.bottom + 0.08f) * k_UnitsPerMetre;
        for (const float s : {-1.0f, 1.0f}) {
            const float ex = s * tail.halfWidth * 0.5f * k_UnitsPerMetre;
            // The tip starts 10 units inside the tail and sticks out by 2.
            m_b.Box({ex - 3.0f, ey - 10.0f, ez - 3.0f}, {ex + 3.0f, ey + 2.0f, ez + 3.0f}, k_Chrome, {0, 0, 1, 1});
        }
    }

    // Ten panels shown once the car is dented: bumpers, bonnet, boot, doors, rear wings, roof and front wing.
    // The bumpers, the roof and the front wing carry the decal as a second stage.
    void DamageParts() {
        const auto& st = m_stations;
        const BodyStation& nose = st.front();
        const BodyStation& tail = st.back();
        const BodyStation& mid = st[st.size() / 2];
        const float u = k_UnitsPerMetre;
        struct Panel {
            Vec3 lo;
            Vec3 hi;
            bool decal;
        };
        const float hw = mid.halfWidth * u;
        // The position in this table is the damage mesh number: entry i becomes mesh 24 + i, so
        // the left door at 4 is mesh 28. Entries therefore cannot be reordered on their own.
        // Lengths follow the stations: with the nose at -2 m and the middle at 0, the bonnet runs
        // back to 30 percent of that distance, -1.4 m.
        const Panel panels[10] = {
            {{-nose.halfWidth * u, nose.z * u - 3.0f, nose.bottom * u},
             {nose.halfWidth * u, nose.z * u + 6.0f, nose.belt * u * 0.8f},
             true},
            {{-tail.halfWidth * u, tail.z * u - 6.0f, tail.bottom * u},
             {tail.halfWidth * u, tail.z * u + 3.0f, tail.belt * u * 0.8f},
             true},
            {{-hw * 0.8f, nose.z * u + 6.0f, nose.belt * u},
             {hw * 0.8f, nose.z * u + 0.3f * (mid.z - nose.z) * u, nose.belt * u + 3.0f},
             false},
            {{-hw * 0.8f, tail.z * u - 0.3f * (tail.z - mid.z) * u, tail.belt * u},
             {hw * 0.8f, tail.z * u - 6.0f, tail.belt * u + 3.0f},
             false},
            {{-hw - 1.0f, mid.z * u - 0.5f * u, mid.bottom * u + 4.0f},
             {-hw + 2.0f, mid.z * u + 0.5f * u, mid.belt * u},
             false},
            {{hw - 2.0f, mid.z * u - 0.5f * u, mid.bottom * u + 4.0f},
             {hw + 1.0f, mid.z * u + 0.5f * u, mid.belt * u},
             false},
            {{-hw - 1.0f, mid.z * u + 0.6f * u, mid.bottom * u + 4.0f},
             {-hw + 2.0f, tail.z * u - 0.4f * u, mid.belt * u},
             false},
            {{hw - 2.0f, mid.z * u + 0.6f * u, mid.bottom * u + 4.0f},
             {hw + 1.0f, tail.z * u - 0.4f * u, mid.belt * u},
             false},
            {{-mid.topHalfWidth * u, mid.z * u - 0.4f * u, mid.top * u},
             {mid.topHalfWidth * u, mid.z * u + 0.4f * u, mid.top * u + 1.5f},
             true},
            {{-hw - 1.0f, nose.z * u + 0.3f * u, mid.bottom * u + 4.0f},
             {-hw + 2.0f, mid.z * u - 0.6f * u, mid.belt * u},
             true},
        };
        for (int i = 0; i < 10; ++i) {
            m_b.BeginMesh(MESH_DAMAGE_FIRST + i, "damage" + std::to_string(i), PIVOT_BODY);
            GroupLook s = panels[i].decal ? GroupLook{SHADER_DECAL, {0, static_cast<int16_t>(k_TexNoDecal)}}
                                          : GroupLook{SHADER_DAMAGE, {0}};
            // Replaces the 0 in the first slot with the vehicle's own body texture, and has to
            // happen before the group is begun with this look.
            s.textures[0] = m_look.kind == Kind::Player ? BodyTexture(0) : ServiceTexture();
            m_b.BeginGroup(s);
            m_b.Box(panels[i].lo, panels[i].hi, PanelColour(i >= 8), Uv(k_BodySidePanel));
        }
    }

    // The dark patch on the road under the car, a little wider and longer than the body, lifted just clear of
    // the road surface so that the road's depth does not swallow it.
    void Shadow(int mesh) {
        m_b.BeginMesh(mesh, "shadow", PIVOT_BASE);
        m_b.BeginGroup({SHADER_CAR_SHADOW, {static_cast<int16_t>(k_TexCarShadow)}});
        // The shares apply to half extents, so the patch measures 1.6 times the body's width and
        // 1.28 times its length. A body 2 m wide gets a shadow 3.2 m across.
        const float hx = m_body.width * k_ShadowWidthShare * k_UnitsPerMetre;
        const float hy = m_body.length * k_ShadowLengthShare * k_UnitsPerMetre;
        const float z = k_ShadowLift;
        m_b.Quad({-hx, -hy, z}, {hx, -hy, z}, {hx, hy, z}, {-hx, hy, z}, k_White, {0, 0, 1, 1});
    }

    // 0-1 exhausts (police: the strobes), 2-5 wheel contacts, 6-9 nitro flames, 10 under-body sparks, 11 smoke,
    // 12-15 wheel sparks, 16 seat, 17 roof.
    void Placeholders() {
        // A placeholder's number is its place in the order of the calls below. Each loop therefore
        // adds a fixed count, and adding or dropping one would shift the numbers of those after
        // it.
        const auto& st = m_stations;
        const BodyStation& tail = st.back();
        const BodyStation& mid = st[st.size() / 2];
        const float u = k_UnitsPerMetre;
        const float ty = tail.z * u;
        const float tz = (tail.bottom + 0.08f) * u;
        for (const float s : {-1.0f, 1.0f}) {
            if (m_look.kind == Kind::Police) {
                m_b.AddPlaceholder("strobe", PIVOT_BODY, {s * 20.0f, mid.z * u, mid.top * u + 10.0f});
            } else {
                m_b.AddPlaceholder("exhaust", PIVOT_BODY, {s * tail.halfWidth * 0.5f * u, ty, tz});
            }
        }
        for (int w = 0; w < 4; ++w) {
            // A bike's two spare contacts go to the origin instead of being left out, which keeps
            // the nitro flames at 6.
            const Vec3 c = w < static_cast<int>(m_body.wheels.size()) ? WheelCentre(w) : Vec3{};
            m_b.AddPlaceholder("contact", PIVOT_BASE, {c.x, c.y, 0.0f});
        }
        for (int n = 0; n < 4; ++n) {
            // Even numbers go left and odd ones right, so the four flames form two pairs, each
            // pair at the same exhaust.
            const float s = n % 2 == 0 ? -1.0f : 1.0f;
            m_b.AddPlaceholder("nitro", PIVOT_BODY, {s * tail.halfWidth * 0.5f * u, ty + 4.0f, tz});
        }
        m_b.AddPlaceholder("sparks", PIVOT_BASE, {0.0f, mid.z * u, 2.0f});
        m_b.AddPlaceholder("smoke", PIVOT_BASE, {0.0f, ty, 4.0f});
        for (int w = 0; w < 4; ++w) {
            const Vec3 c = w < static_cast<int>(m_body.wheels.size()) ? WheelCentre(w) : Vec3{};
            m_b.AddPlaceholder("wheel_sparks", PIVOT_BASE, {c.x, c.y + 8.0f, 2.0f});
        }
        // A rider sits on top of the machine; a driver low enough in the cabin that the head stays under the roof.
        const float seat = Bike() ? mid.top : std::max(mid.bottom, std::min(mid.belt, mid.top - k_SeatedHeight));
        // With a bottom of 0.2, a belt of 0.9 and a top of 1.4, the seat height is 1.4 - 0.95 =
        // 0.45 m; a top of 1.1 would give 0.15, which is raised to the floor at 0.2. A driver sits
        // left of centre by 35 percent of the width, 0.63 m in a body 1.8 m wide, and a rider on
        // the centre line.
        m_b.AddPlaceholder("seat", PIVOT_BODY, {Bike() ? 0.0f : -0.35f * m_body.width * u, mid.z * u, seat * u});
        m_b.AddPlaceholder("roof", PIVOT_BODY, {0.0f, mid.z * u, mid.top * u});
    }

    // A bike's hull reaches up to the rider's head; the drawn machine is the tank, seat and fairing below it,
    // slimmer than the hull and clear of the wheels.
    static std::vector<BodyStation> DrawnStations(const struct CarBody& body) {
        // Works on a copy, so the body's own stations keep their full size; other families get
        // them unchanged.
        std::vector<BodyStation> stations = body.stations;
        if (body.family != BodyFamily::Bike) return stations;
        for (BodyStation& s : stations) {
            // The top is reduced first because the belt is then held to the new top. A top of 1.6
            // m becomes 0.992 m and a belt of 1.0 m becomes 0.62 m.
            s.top *= k_BikeMachineHeight;
            s.belt = std::min(s.belt * k_BikeMachineHeight, s.top);
            // Lifts the underside to at least 90 percent of the wheel radius, 0.27 m for a 0.3 m
            // wheel.
            s.bottom = std::max(s.bottom, body.wheelRadius * 0.9f);
            s.halfWidth *= k_BikeMachineWidth;
            s.topHalfWidth *= k_BikeMachineWidth;
        }
        return stations;
    }

    // Held by reference, so the body has to live as long as the builder.
    const struct CarBody& m_body;
    Look m_look;
    ModelBuilder m_b;
    std::vector<BodyStation> m_stations{};
};

// Splits the record number into a kind and a model counted from 0 within it: record 31 is police
// model 1, record 35 traffic kind 2. The record has to be below VehicleRecordCount, since the
// traffic branch uses the remainder as an index into k_TrafficColours.
Look LookOf(int record) {
    Look look;
    if (record < k_PlayerRecords) {
        look.kind = Kind::Player;
        look.model = record;
    } else if (record < k_PlayerRecords + k_PoliceRecords) {
        look.kind = Kind::Police;
        look.model = record - k_PlayerRecords;
        look.upper = k_PoliceWhite;
        look.lower = k_PoliceBlue;
    } else {
        look.kind = Kind::Traffic;
        look.model = record - k_PlayerRecords - k_PoliceRecords;
        look.upper = k_TrafficColours[look.model];
        look.lower = k_TrafficColours[look.model];
    }
    return look;
}

}  // namespace

int VehicleRecordCount() { return k_PlayerRecords + k_PoliceRecords + k_TrafficRecords; }

// Uses the same ranges as LookOf, so a record's id and its look describe the same vehicle. Police
// and traffic ids run on from their first id: record 31 gives k_ObjectPolice0 + 1.
uint16_t VehicleObjectId(int record) {
    if (record < k_PlayerRecords) return static_cast<uint16_t>(PlayerCarObjectId(record));
    if (record < k_PlayerRecords + k_PoliceRecords)
        return static_cast<uint16_t>(k_ObjectPolice0 + record - k_PlayerRecords);
    return static_cast<uint16_t>(k_ObjectTraffic0 + record - k_PlayerRecords - k_PoliceRecords);
}

// The id is set before the build, so it is filled in even when the result is false.
bool VehicleObject(int record, ObjectRecord& out) {
    VehicleBuilder builder(BodyOfRecord(record), LookOf(record));
    out.id = VehicleObjectId(record);
    return builder.Build(out.bytes);
}
