/*
 * Turns a track description into static object records, each with bounds, and with placements that
 * put them in the scene. For each piece a PieceBuilder gathers groups and quads, and its Write
 * appends the record, bounds and counts to the output together; the function that made the piece
 * then adds its placement. BuildTrackPieces hands out consecutive ids in a fixed order: road,
 * buildings, blocks, props, trees, reflections, lamp light, water, tunnels. Most vertices are
 * baked in world coordinates and placed at the origin, save for props that keep their own matrix.
 * SampleTrack describes a small loop to feed it, and BuildPropPiece makes a single prop at the
 * origin.
 */
#include "content/TrackPieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "content/textures/Scenery.h"
#include "formats/StaticObjectWriter.h"
#include "ids/ShaderIds.h"
#include "ids/TextureIds.h"

namespace {

using Vec3 = std::array<float, 3>;
using Uv = std::array<float, 2>;

constexpr float k_Pi = 3.14159265f;
// Lengths count 64 units to the metre: 512 is 8 m here, and the 384 of a two-storey facade is 6 m.
constexpr float k_RoadTile = 512.0f;  // the asphalt repeats every 8 m along the road
constexpr float k_KerbRise = 6.0f;
constexpr float k_WindowBay = 256.0f;     // the facade texture's width: four windows
constexpr float k_StoreyHeight = 384.0f;  // its height: two storeys of 3 m
constexpr float k_SetBackShare = 0.7f;    // the top storey's footprint, of the building's
constexpr float k_SetBackHeight = 384.0f;
constexpr uint8_t k_Opaque = 255;
constexpr uint8_t k_WaterAlpha = 170;
// The types written into placements. Pieces of type k_TypeOwnMatrix are modelled round the origin
// and carry a position and heading; the other four types hold world coordinates and are placed at
// 0, 0, 0 without a turn.
constexpr uint8_t k_TypePlain = 0;
constexpr uint8_t k_TypeRoad = 1;
constexpr uint8_t k_TypeReflectionAdd = 2;
constexpr uint8_t k_TypeReflectionBlend = 3;
constexpr uint8_t k_TypeOwnMatrix = 4;

struct Rgba {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = k_Opaque;
};
constexpr Rgba k_Lit{255, 255, 255, k_Opaque};
constexpr Rgba k_Shade{176, 176, 184, k_Opaque};  // the foot of a wall, baked darker

// One piece under construction: every vertex its own position, colour and coordinates. Every piece carries both
// texture sets (alike), so all of them share one vertex format and the renderer's few format slots stay free.
class PieceBuilder {
public:
    // Shapes are modelled round the origin and stand, turned by heading about z, at (x, y) of the world.
    void StandAt(float x, float y, float heading) {
        // Affects the quads added from here on, not those already stored, so one builder can stand
        // at several places in turn. The last place also decides what the collision Box below
        // answers.
        m_x = x;
        m_y = y;
        m_cos = std::cos(heading);
        m_sin = std::sin(heading);
    }
    // Answers an index and not a reference, because adding a further group may move the vector's
    // storage while the index stays right.
    int Group(uint8_t shader, std::vector<StaticStage> stages) {
        StaticGroup g;
        g.shader = shader;
        g.stages = std::move(stages);
        m_rec.groups.push_back(std::move(g));
        return static_cast<int>(m_rec.groups.size()) - 1;
    }

    // A quad a b c d (counter-clockwise seen from its front) as two triangles.
    void Quad(int group, const std::array<Vec3, 4>& p, const std::array<Uv, 4>& uv, Rgba low, Rgba high) {
        // Taken before the four vertices go in, so it is the number of the first of them. Vertex
        // numbers are 16-bit, which limits one piece to 65536 vertices, or 16384 quads.
        const auto first = static_cast<uint16_t>(m_rec.positions.size() / 3);
        for (size_t k = 0; k < 4; ++k) {
            // Turned about z first, then moved. The z passes through unchanged, so StandAt never
            // lifts a shape: its corners must already hold the final height.
            const Vec3 w{m_x + m_cos * p[k][0] - m_sin * p[k][1], m_y + m_sin * p[k][0] + m_cos * p[k][1], p[k][2]};
            m_rec.positions.insert(m_rec.positions.end(), w.begin(), w.end());
            // The colours go by the order of the corners, not by their height: a and b take low, c
            // and d take high. A wall with a dark foot must therefore list its lower edge first.
            const Rgba c = k < 2 ? low : high;
            m_rec.colors.insert(m_rec.colors.end(), {c.r, c.g, c.b, c.a});
            m_tex.insert(m_tex.end(), uv[k].begin(), uv[k].end());
        }
        auto& corners = m_rec.groups[static_cast<size_t>(group)].corners;
        // Both triangles share the diagonal a-c. Positions, colours and texture coordinates grow
        // in step, one entry a vertex, so a single number serves them all; adding to one array
        // without the others would shift every later quad.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const auto v = static_cast<uint16_t>(first + k);
            ObjectCorner c;
            c.position = v;
            c.color = v;
            c.tex = {v, v};
            corners.push_back(c);
        }
        m_triangles += 2;
    }

    // A box's four sides (u by k_WindowBay, v by k_StoreyHeight over the side) and its top.
    void Box(int sides, int top, Vec3 lo, Vec3 hi, float uScale, float vScale) {
        // The four corners run counter-clockwise seen from above, so that each side, built from
        // one corner to the next, faces outward. Their z is a placeholder; the sides take their
        // heights from lo and hi.
        const Vec3 c[4] = {{lo[0], lo[1], 0}, {hi[0], lo[1], 0}, {hi[0], hi[1], 0}, {lo[0], hi[1], 0}};
        for (int s = 0; s < 4; ++s) {
            const Vec3& a = c[s];
            const Vec3& b = c[(s + 1) % 4];
            const float len = std::hypot(b[0] - a[0], b[1] - a[1]);
            // Rounded to whole repeats so that a facade ends on a full texture at the corner: a
            // side of 1000 over 256 is 3.9 and gets 4, a height of 1100 over 384 is 2.86 and gets
            // 3. The lower limit of 1 matters for thin parts, as a 16-unit side over 128 would
            // round to 0 and smear one column of texels.
            const float u = std::max(1.0f, std::round(len / uScale));
            const float v = std::max(1.0f, std::round((hi[2] - lo[2]) / vScale));
            Quad(sides,
                 {Vec3{a[0], a[1], lo[2]}, Vec3{b[0], b[1], lo[2]}, Vec3{b[0], b[1], hi[2]}, Vec3{a[0], a[1], hi[2]}},
                 {Uv{0, 0}, Uv{u, 0}, Uv{u, v}, Uv{0, v}}, k_Shade, k_Lit);
        }
        // A negative group leaves the box open at the top. The top stretches its texture once over
        // the whole face, whatever its size, and no underside is drawn.
        if (top >= 0) {
            Quad(top,
                 {Vec3{lo[0], lo[1], hi[2]}, Vec3{hi[0], lo[1], hi[2]}, Vec3{hi[0], hi[1], hi[2]},
                  Vec3{lo[0], hi[1], hi[2]}},
                 {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Lit, k_Lit);
        }
    }

    // Finishes the piece and appends it to out. Nothing is appended when the record cannot be
    // written, so records, bounds and recordVertices keep matching indexes. The placement is left
    // to the caller, who adds it after a success.
    bool Write(uint16_t id, bool collision, const std::array<float, 10>& box, TrackPieceSet& out) {
        m_rec.texSets = {m_tex, m_tex};
        m_rec.collision = collision;
        m_rec.box = box;
        ObjectRecord r;
        r.id = id;
        if (!WriteStaticObject(m_rec, r.bytes)) {
            std::fprintf(stderr, "track piece %d cannot be written\n", id);
            return false;
        }
        out.records.push_back(std::move(r));
        out.bounds.push_back(Bounds());
        out.recordVertices.push_back(static_cast<int>(m_rec.positions.size() / 3));
        out.vertices += static_cast<int>(m_rec.positions.size() / 3);
        out.triangles += m_triangles;
        return true;
    }

    // The box floats of a shape modelled round the origin from lo to hi: the corners taken back by the heading
    // from where the shape stands, so that turning them by the quaternion puts the box round it.
    std::array<float, 10> Box(Vec3 lo, Vec3 hi) const {
        // The reader turns the corners by the quaternion about the origin, so the place must be
        // turned back beforehand. For a shape at (100, 0) with a heading of 90 degrees this gives
        // (0, -100), which the quarter turn brings back to (100, 0).
        const float cx = m_cos * m_x + m_sin * m_y;  // R(−heading) × (x, y)
        const float cy = -m_sin * m_x + m_cos * m_y;
        // A quaternion holds half the angle. For a turn about z its x and y are 0, and z and w are
        // the sine and cosine of that half; a heading of 90 degrees gives 0.707 for both.
        const float half = 0.5f * std::atan2(m_sin, m_cos);
        return {cx + lo[0], cy + lo[1], lo[2], cx + hi[0], cy + hi[1], hi[2], 0, 0, std::sin(half), std::cos(half)};
    }

private:
    // A sphere round the vertices: the centre of their axis-aligned box and half its diagonal. It
    // holds every vertex without being the tightest sphere; a flat box of 600 by 800 gets a radius
    // of 500. A piece without vertices gets the default bounds.
    PieceBounds Bounds() const {
        const std::vector<float>& p = m_rec.positions;
        if (p.empty()) return {};
        Vec3 lo{p[0], p[1], p[2]};
        Vec3 hi = lo;
        for (size_t i = 0; i + 2 < p.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[i + k]);
                hi[k] = std::max(hi[k], p[i + k]);
            }
        }
        const float dx = hi[0] - lo[0];
        const float dy = hi[1] - lo[1];
        const float dz = hi[2] - lo[2];
        return {0.5f * (lo[0] + hi[0]), 0.5f * (lo[1] + hi[1]), 0.5f * (lo[2] + hi[2]),
                0.5f * std::sqrt(dx * dx + dy * dy + dz * dz)};
    }

    // The starting values are no move and no turn, so pieces that never call StandAt, such as the
    // road and the water, pass world coordinates straight through.
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_cos = 1.0f;
    float m_sin = 0.0f;
    StaticObjectRecord m_rec;
    // Kept outside the record until Write copies it into both texture sets.
    std::vector<float> m_tex;
    int m_triangles = 0;
};

// The stage list of a group with a single texture. A stage holds its texture id as a signed 16-bit
// number, so ids must stay below 32768.
std::vector<StaticStage> One(uint16_t texture, uint16_t wrap = k_WrapRepeat) {
    return {StaticStage{static_cast<int16_t>(texture), wrap}};
}

// --- The road ----------------------------------------------------------------------------------------------------

// The point of a cross-section at an offset to the right of its centre (negative: to the left).
Vec3 Across(const TrackSection& s, float offset, float rise = 0.0f) {
    // The offset moves the point level along the section's right vector, so a cross-section has no
    // banking; height comes from the section's z and the rise alone.
    return {s.x + s.rightX * offset, s.y + s.rightY * offset, s.z + rise};
}

// One strip of the road between two sections, from offset a to b (a left of b), with its texture running along.
void Strip(PieceBuilder& b, int group, const TrackSection& s0, const TrackSection& s1, float a, float c, float rise,
           float v0, float v1, float uWidth) {
    // Here a is the left edge and c the right one. A positive uWidth repeats the texture across at
    // that width, so a strip of 256 over 512 shows half of it; 0 stretches one copy over the strip
    // whatever its width, as the kerbs want.
    const float u = uWidth > 0.0f ? (c - a) / uWidth : 1.0f;
    // Right edge forward, then left edge back: counter-clockwise seen from above, so the strip
    // faces up as long as a is less than c.
    b.Quad(group, {Across(s0, c, rise), Across(s1, c, rise), Across(s1, a, rise), Across(s0, a, rise)},
           {Uv{u, v0}, Uv{u, v1}, Uv{0, v1}, Uv{0, v0}}, k_Lit, k_Lit);
}

// The open ground on either side beyond the wall at offset sw, as wide as each section says, its far edge lower.
void Aprons(PieceBuilder& b, int group, const TrackSection& s0, const TrackSection& s1, float sw, float v0, float v1) {
    constexpr float k_ApronDrop = -48.0f;
    // The ground needs a width at both sections; where one end has none, that stretch is left out
    // and does not taper to a point. The two sides are judged apart.
    if (s0.apronRight > 0.0f && s1.apronRight > 0.0f) {
        const float u = s0.apronRight / k_RoadTile;
        b.Quad(group,
               {Across(s0, sw + s0.apronRight, k_ApronDrop), Across(s1, sw + s1.apronRight, k_ApronDrop),
                Across(s1, sw, k_KerbRise), Across(s0, sw, k_KerbRise)},
               {Uv{u, v0}, Uv{u, v1}, Uv{0, v1}, Uv{0, v0}}, k_Lit, k_Lit);
    }
    if (s0.apronLeft > 0.0f && s1.apronLeft > 0.0f) {
        // On this side u is largest at the wall and 0 at the far edge, the reverse of the right
        // side, so the texture runs the same way across the road on both.
        const float u = s0.apronLeft / k_RoadTile;
        b.Quad(group,
               {Across(s0, -sw, k_KerbRise), Across(s1, -sw, k_KerbRise), Across(s1, -sw - s1.apronLeft, k_ApronDrop),
                Across(s0, -sw - s0.apronLeft, k_ApronDrop)},
               {Uv{u, v0}, Uv{u, v1}, Uv{0, v1}, Uv{0, v0}}, k_Lit, k_Lit);
    }
}

// The pieces of one strip of sections from `first`: the next section of the last is the first again on a
// closed loop, and an open strip ends at its last section.
bool RoadPiece(const TrackDescription& t, const std::vector<TrackSection>& strip, bool closed, size_t first,
               uint16_t id, TrackPieceSet& out) {
    const int city = t.city;
    PieceBuilder b;
    // The groups are made once and shared by all sections of the piece. The rail's texture is
    // clamped because it shows exactly once a section, while the others repeat.
    const int road = b.Group(SHADER_WORLD_OPAQUE, One(k_TexRoadLanes));
    const int kerb = b.Group(SHADER_WORLD_OPAQUE, One(k_TexKerb));
    const int shoulder = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_GROUND)));
    const int wall = b.Group(SHADER_WORLD_OPAQUE, One(k_TexGuardRail, k_WrapClamp));
    const size_t n = strip.size();
    // The distance along the road in repeats of the asphalt. It starts again at 0 in each piece,
    // so it grows only with the length of one piece.
    float v = 0.0f;
    for (size_t k = 0; k < static_cast<size_t>(t.sectionsPerRoadPiece) && first + k < n; ++k) {
        // The last section of an open strip has no next one to reach. On a closed loop the
        // remainder below joins it to section 0: of 96 sections, a piece that starts at 88 with 8
        // a piece ends with the stretch from 95 to 0.
        if (!closed && first + k + 1 >= n) break;
        const TrackSection& s0 = strip[first + k];
        const TrackSection& s1 = strip[(first + k + 1) % n];
        // One marked section removes both stretches that touch it, the one leading to it and the
        // one leaving it. The texture distance stands still meanwhile and resumes where it
        // stopped.
        if (s0.gap || s1.gap) continue;
        // Measured level, without the slope: a step of 256 units moves the texture on by half a
        // repeat.
        const float step = std::hypot(s1.x - s0.x, s1.y - s0.y) / k_RoadTile;
        // The widths and the wall height come from the first section of the stretch and hold up to
        // the next; only the aprons read both ends.
        const float r = s0.roadHalfWidth;
        const float kw = r + s0.kerbWidth;
        const float sw = kw + s0.shoulderWidth;
        Strip(b, road, s0, s1, -r, r, 0.0f, v, v + step, 2.0f * r);
        Strip(b, kerb, s0, s1, -kw, -r, k_KerbRise, v, v + step, 0.0f);
        Strip(b, kerb, s0, s1, r, kw, k_KerbRise, v, v + step, 0.0f);
        Strip(b, shoulder, s0, s1, -sw, -kw, k_KerbRise, v, v + step, k_RoadTile);
        Strip(b, shoulder, s0, s1, kw, sw, k_KerbRise, v, v + step, k_RoadTile);
        Aprons(b, shoulder, s0, s1, sw, v, v + step);
        // A height of 0 means no wall. Otherwise both edges of the shoulder get one, standing at
        // the height of the raised kerb and following the slope of the road.
        if (s0.wallHeight > 0.0f) {
            for (float side : {-sw, sw}) {
                const Vec3 a0 = Across(s0, side, k_KerbRise);
                const Vec3 a1 = Across(s1, side, k_KerbRise);
                const float h = s0.wallHeight;
                b.Quad(wall, {a0, a1, Vec3{a1[0], a1[1], a1[2] + h}, Vec3{a0[0], a0[1], a0[2] + h}},
                       {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Shade, k_Lit);
            }
        }
        v += step;
    }
    if (!b.Write(id, false, {}, out)) return false;
    // The vertices are world coordinates already, so the piece goes in at the origin; a position
    // here would move it twice.
    out.placements.push_back({id, 0, 0, 0, 0, k_TypeRoad, false});
    return true;
}

// --- Buildings ---------------------------------------------------------------------------------------------------

// The groups a building draws with, each made when a building first needs it, so that a block of buildings
// shares them and a piece holds no empty group.
class BuildingGroups {
public:
    BuildingGroups(PieceBuilder& b, int city) : m_b(b), m_city(city) {}

    int Facade() { return Make(m_facade, SHADER_WORLD_OPAQUE, One(CityTexture(m_city, CITY_TEX_FACADE))); }
    int FacadeLow() { return Make(m_facadeLow, SHADER_WORLD_OPAQUE, One(CityTexture(m_city, CITY_TEX_FACADE_LOW))); }
    // The car paint shader lays the second texture over the first. With the gloss preset the
    // facade keeps 160 of 255 parts and the sky gets the other 95.
    int Glass() {
        return Make(m_glass, SHADER_CAR_PAINT_GLOSS,
                    {StaticStage{static_cast<int16_t>(CityTexture(m_city, CITY_TEX_FACADE)), k_WrapRepeat},
                     StaticStage{static_cast<int16_t>(CityTexture(m_city, CITY_TEX_SKY)), k_WrapClamp}});
    }
    int Roof() { return Make(m_roof, SHADER_WORLD_OPAQUE, One(CityTexture(m_city, CITY_TEX_ROOF))); }
    int Rock() { return Make(m_rock, SHADER_WORLD_OPAQUE, One(k_TexCanyonRock)); }

private:
    // A group number of -1 stands for not made yet. Later calls answer the stored number and
    // ignore the shader and stages passed.
    int Make(int& group, uint8_t shader, std::vector<StaticStage> stages) {
        if (group < 0) group = m_b.Group(shader, std::move(stages));
        return group;
    }

    // Held by reference: the builder must outlive this object, and the group numbers are good for
    // that one builder.
    PieceBuilder& m_b;
    int m_city = 0;
    int m_facade = -1;
    int m_facadeLow = -1;
    int m_glass = -1;
    int m_roof = -1;
    int m_rock = -1;
};

// Adds one building standing where it is described; answers its top.
float AddBuilding(PieceBuilder& b, BuildingGroups& g, const TrackBuilding& h) {
    // The place stays set after the return; BuildingPiece relies on it to get the collision box of
    // the same building.
    b.StandAt(h.x, h.y, h.heading);
    const Vec3 lo{-0.5f * h.width, -0.5f * h.depth, h.z};
    const Vec3 hi{0.5f * h.width, 0.5f * h.depth, h.z + h.height};
    // Rock comes first and ends here, so the glass and set-back flags have no effect on it. Its
    // texture is spread four times as wide and high as a facade's, 1024 by 1536 units a repeat.
    if (h.rock) {
        const int rock = g.Rock();
        b.Box(rock, rock, lo, hi, 4.0f * k_WindowBay, 4.0f * k_StoreyHeight);
        return hi[2];
    }
    // Glass wins over height. Among the rest, a building below 1000 gets the low facade and one of
    // exactly 1000 the tall one.
    const int facade = h.glassTower ? g.Glass() : (h.height < 1000.0f ? g.FacadeLow() : g.Facade());
    const int roof = g.Roof();
    b.Box(facade, roof, lo, hi, k_WindowBay, k_StoreyHeight);
    float top = hi[2];
    if (h.setBackRoof) {
        // Half the share, since the corners lie on both sides of the centre: a width of 1000 gives
        // -350 to 350, a storey 700 wide.
        const float s = k_SetBackShare * 0.5f;
        top += k_SetBackHeight;
        b.Box(facade, roof, {-s * h.width, -s * h.depth, hi[2]}, {s * h.width, s * h.depth, top}, k_WindowBay,
              k_StoreyHeight);
    }
    return top;
}

bool BuildingPiece(const TrackDescription& t, const TrackBuilding& h, uint16_t id, TrackPieceSet& out) {
    PieceBuilder b;
    BuildingGroups groups(b, t.city);
    const float top = AddBuilding(b, groups, h);
    // One box over the full footprint up to the very top, so the free space beside a set-back
    // storey counts as solid as well: a building of 1500 with that storey is 1884 high to a
    // collision.
    const Vec3 lo{-0.5f * h.width, -0.5f * h.depth, h.z};
    if (!b.Write(id, true, b.Box(lo, {0.5f * h.width, 0.5f * h.depth, top}), out)) return false;
    out.placements.push_back({id, 0, 0, 0, 0, k_TypePlain, true});
    return true;
}

// Many buildings in one record and so one object to place. A record has a single collision box,
// which could not follow several buildings, so the piece is written without collision.
bool BlockPiece(const TrackDescription& t, const std::vector<TrackBuilding>& block, uint16_t id, TrackPieceSet& out) {
    PieceBuilder b;
    BuildingGroups groups(b, t.city);
    for (const TrackBuilding& h : block) AddBuilding(b, groups, h);
    if (!b.Write(id, false, {}, out)) return false;
    out.placements.push_back({id, 0, 0, 0, 0, k_TypePlain, false});
    return true;
}

// --- Roadside props ----------------------------------------------------------------------------------------------

struct PropShape {
    // The corners are in the prop's own frame, before StandAt. The flag says whether the record
    // gets collision; the visible bounds come from the vertices and not from this box.
    Vec3 lo;
    Vec3 hi;
    bool collides = true;
};

// Draws the prop where the builder stands and answers its shape for the caller to pass on. A prop
// reaches out along its own +x or faces along y, so the heading given to StandAt decides what it
// looks at.
PropShape BuildProp(RoadsideKind kind, int city, PieceBuilder& b) {
    switch (kind) {
        case RoadsideKind::Lamp: {
            const int metal = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_PROP)));
            b.Box(metal, metal, {-8, -8, 0}, {8, 8, 448}, 64, 448);       // the pole
            // The arm and head reach along +x, so a lamp's heading must point at the road. The
            // head runs from 72 to 120, with its middle at 96; LightPoolPiece repeats that 96 and
            // must change with it.
            b.Box(metal, metal, {-8, -8, 432}, {96, 8, 448}, 128, 16);    // the arm over the road
            b.Box(metal, metal, {72, -16, 416}, {120, 16, 436}, 48, 20);  // the lamp head
            return {{-8, -16, 0}, {120, 16, 448}};
        }
        case RoadsideKind::Tree: {
            const int leaves = b.Group(SHADER_WORLD_OPAQUE, One(k_TexTree));  // alpha: drawn as a cutout
            // Two upright quads crossed at a right angle, each 320 wide, so that the tree shows a
            // face from any side.
            for (float a : {0.0f, 0.5f * k_Pi}) {
                const float cx = 160.0f * std::cos(a);
                const float cy = 160.0f * std::sin(a);
                b.Quad(leaves, {Vec3{-cx, -cy, 0}, Vec3{cx, cy, 0}, Vec3{cx, cy, 480}, Vec3{-cx, -cy, 480}},
                       {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Lit, k_Lit);
            }
            return {{-24, -24, 0}, {24, 24, 480}, false};
        }
        case RoadsideKind::Bollard: {
            const int stripes = b.Group(SHADER_WORLD_OPAQUE, One(k_TexChevrons));
            b.Box(stripes, stripes, {-12, -12, 0}, {12, 12, 64}, 48, 64);
            return {{-12, -12, 0}, {12, 12, 64}};
        }
        case RoadsideKind::Palm:
        case RoadsideKind::Pine:
        case RoadsideKind::Vines:
        case RoadsideKind::Bush: {
            struct Foliage {
                uint16_t texture;
                float half;
                float height;
            };
            const Foliage f = kind == RoadsideKind::Palm   ? Foliage{k_TexSunsetPalm, 192.0f, 768.0f}
                              : kind == RoadsideKind::Pine ? Foliage{k_TexAlpinePine, 192.0f, 640.0f}
                              : kind == RoadsideKind::Bush ? Foliage{k_TexBush, 112.0f, 144.0f}
                                                           : Foliage{k_TexVineRow, 320.0f, 128.0f};
            const uint16_t texture = f.texture;
            const float half = f.half;
            const float height = f.height;
            const int leaves = b.Group(SHADER_WORLD_OPAQUE, One(texture, k_WrapClamp));
            // A row of vines is one flat panel along its heading; the other plants get a second
            // panel across the first.
            const int crossings = kind == RoadsideKind::Vines ? 1 : 2;
            for (int k = 0; k < crossings; ++k) {
                const float a = 0.5f * k_Pi * static_cast<float>(k);
                const float cx = half * std::cos(a);
                const float cy = half * std::sin(a);
                b.Quad(leaves, {Vec3{-cx, -cy, 0}, Vec3{cx, cy, 0}, Vec3{cx, cy, height}, Vec3{-cx, -cy, height}},
                       {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Lit, k_Lit);
            }
            // Of these plants only the palm stops a car, and with a trunk of 48 by 48 units, far
            // narrower than its 384 of leaves.
            return {{-24, -24, 0}, {24, 24, height}, kind == RoadsideKind::Palm};
        }
        case RoadsideKind::Sign: {
            const int post = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_PROP)));
            const int face = b.Group(SHADER_WORLD_OPAQUE, One(k_TexChevrons));
            b.Box(post, post, {-6, -6, 0}, {6, 6, 160}, 12, 160);
            b.Quad(face, {Vec3{-96, -8, 160}, Vec3{96, -8, 160}, Vec3{96, -8, 256}, Vec3{-96, -8, 256}},
                   {Uv{0, 0}, Uv{2, 0}, Uv{2, 1}, Uv{0, 1}}, k_Lit, k_Lit);
            // The back runs from +x to -x, which turns its face to +y and keeps the pattern from
            // reading mirrored.
            b.Quad(face, {Vec3{96, 8, 160}, Vec3{-96, 8, 160}, Vec3{-96, 8, 256}, Vec3{96, 8, 256}},
                   {Uv{0, 0}, Uv{2, 0}, Uv{2, 1}, Uv{0, 1}}, k_Lit, k_Lit);
            return {{-96, -8, 0}, {96, 8, 256}};
        }
        case RoadsideKind::Ramp: {
            // A wedge rising along +y to 96 units over 512, 320 wide, with its high end faced.
            const int deck = b.Group(SHADER_WORLD_OPAQUE, One(k_TexRamp));
            const int sides = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_PROP)));
            // The deck climbs 96 over 512, about 10.6 degrees, and shows its texture twice along
            // the way. It gets no collision box, since an upright box would stand at its full
            // height already at the foot.
            b.Quad(deck, {Vec3{-160, -256, 0}, Vec3{160, -256, 0}, Vec3{160, 256, 96}, Vec3{-160, 256, 96}},
                   {Uv{0, 0}, Uv{1, 0}, Uv{1, 2}, Uv{0, 2}}, k_Lit, k_Lit);
            b.Quad(sides, {Vec3{-160, 256, 0}, Vec3{160, 256, 0}, Vec3{160, 256, 96}, Vec3{-160, 256, 96}},
                   {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Shade, k_Lit);
            return {{-160, -256, 0}, {160, 256, 96}, false};
        }
        case RoadsideKind::Landmark: {
            // The city's landmark painted on a great board over a plinth, seen from both sides.
            const int plinth = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_ROOF)));
            const int face = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_LANDMARK), k_WrapClamp));
            b.Box(plinth, plinth, {-900, -60, 0}, {900, 60, 160}, 256, 160);
            b.Quad(face, {Vec3{-800, -8, 160}, Vec3{800, -8, 160}, Vec3{800, -8, 1760}, Vec3{-800, -8, 1760}},
                   {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Lit, k_Lit);
            b.Quad(face, {Vec3{800, 8, 160}, Vec3{-800, 8, 160}, Vec3{-800, 8, 1760}, Vec3{800, 8, 1760}},
                   {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Lit, k_Lit);
            return {{-900, -60, 0}, {900, 60, 1760}, false};
        }
        case RoadsideKind::Billboard: {
            const int posts = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_PROP)));
            const int panel = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(city, CITY_TEX_LANDMARK), k_WrapClamp));
            b.Box(posts, posts, {-200, -6, 0}, {-188, 6, 256}, 12, 256);
            b.Box(posts, posts, {188, -6, 0}, {200, 6, 256}, 12, 256);
            // A single panel between the posts' tops and 512, facing -y in the prop's frame.
            b.Quad(panel, {Vec3{-256, 0, 256}, Vec3{256, 0, 256}, Vec3{256, 0, 512}, Vec3{-256, 0, 512}},
                   {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Lit, k_Lit);
            return {{-256, -6, 0}, {256, 6, 512}};
        }
    }
    return {};
}

// --- Reflections and water -----------------------------------------------------------------------------------------

// The buildings mirrored under the road for the wet-road pass, blended; placed at the origin.
bool ReflectionPiece(const TrackDescription& t, uint16_t id, TrackPieceSet& out) {
    PieceBuilder b;
    const int mirrored = b.Group(SHADER_REFLECTION_BLEND, One(CityTexture(t.city, CITY_TEX_FACADE)));
    // Copied so that the buildings of the blocks can be added; the description itself stays
    // unchanged.
    std::vector<TrackBuilding> all = t.buildings;
    for (const auto& block : t.blocks) all.insert(all.end(), block.begin(), block.end());
    for (const TrackBuilding& h : all) {
        const float c = std::cos(h.heading);
        const float s = std::sin(h.heading);
        const float hx = 0.5f * h.width;
        const float hy = 0.5f * h.depth;
        const Vec3 corners[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
        for (int k = 0; k < 4; ++k) {
            // The same turn and move as StandAt, done here for each corner, so the builder itself
            // stays at the origin.
            const auto place = [&](const Vec3& p, float z) {
                return Vec3{h.x + c * p[0] - s * p[1], h.y + s * p[0] + c * p[1], z};
            };
            const Vec3& a = corners[k];
            const Vec3& e = corners[(k + 1) % 4];
            // Each wall hangs from the building's foot down by its height: a foot at 0 and a
            // height of 1100 give 0 to -1100. Flipping a wall upside down would turn its face
            // inward, so its two ends are swapped as well. The lit colour goes to the foot, so the
            // image darkens with depth. Roofs and set-back storeys are left out.
            b.Quad(mirrored, {place(e, h.z), place(a, h.z), place(a, h.z - h.height), place(e, h.z - h.height)},
                   {Uv{1, 0}, Uv{0, 0}, Uv{0, 1}, Uv{1, 1}}, k_Lit, k_Shade);
        }
    }
    if (!b.Write(id, false, {}, out)) return false;
    out.placements.push_back({id, 0, 0, 0, 0, k_TypeReflectionBlend, false});
    return true;
}

// The pools of lamp light on the wet road, added; placed at the origin.
bool LightPoolPiece(const TrackDescription& t, uint16_t id, TrackPieceSet& out) {
    PieceBuilder b;
    const int glow = b.Group(SHADER_REFLECTION_ADD, One(k_TexHeadlightGlow, k_WrapClamp));
    // Starts from the pools the description lists itself, then adds one for each lamp prop, under
    // the middle of its head.
    std::vector<std::array<float, 2>> heads = t.lampPools;
    for (const TrackRoadside& r : t.roadside) {
        if (r.kind == RoadsideKind::Lamp)
            heads.push_back({r.x + 96.0f * std::cos(r.heading), r.y + 96.0f * std::sin(r.heading)});
    }
    for (const auto& [cx, cy] : heads) {
        // A square of 320 units lying 2 above zero height, so that it does not fight with a road
        // surface at 0 for the same depth. The sections' z is not consulted.
        b.Quad(glow,
               {Vec3{cx - 160, cy - 160, 2}, Vec3{cx + 160, cy - 160, 2}, Vec3{cx + 160, cy + 160, 2},
                Vec3{cx - 160, cy + 160, 2}},
               {Uv{0, 0}, Uv{1, 0}, Uv{1, 1}, Uv{0, 1}}, k_Lit, k_Lit);
    }
    if (!b.Write(id, false, {}, out)) return false;
    out.placements.push_back({id, 0, 0, 0, 0, k_TypeReflectionAdd, false});
    return true;
}

bool WaterPiece(const TrackWater& w, uint16_t id, TrackPieceSet& out) {
    PieceBuilder b;
    const int water = b.Group(SHADER_PARTICLE_BLEND, One(k_TexWater));
    // The particle shader takes vertex colours and blends by alpha, so this tints the water and
    // lets a third of the ground below show through; 170 of 255 is two thirds.
    const Rgba sea{200, 220, 235, k_WaterAlpha};
    // One repeat every 1024 units, not rounded: a basin 2560 wide shows two and a half. The first
    // corner must be the lower one on both axes for the surface to face up.
    const float u = (w.x1 - w.x0) / 1024.0f;
    const float v = (w.y1 - w.y0) / 1024.0f;
    b.Quad(water, {Vec3{w.x0, w.y0, w.z}, Vec3{w.x1, w.y0, w.z}, Vec3{w.x1, w.y1, w.z}, Vec3{w.x0, w.y1, w.z}},
           {Uv{0, 0}, Uv{u, 0}, Uv{u, v}, Uv{0, v}}, sea, sea);
    if (!b.Write(id, false, {}, out)) return false;
    out.placements.push_back({id, 0, 0, 0, 0, k_TypePlain, false});
    return true;
}

// A quad seen from both sides.
void TwoSided(PieceBuilder& b, int group, const std::array<Vec3, 4>& p, const std::array<Uv, 4>& uv) {
    b.Quad(group, p, uv, k_Shade, k_Lit);
    // Taking the corners backwards turns the face round. The two colours swap too, so each corner
    // keeps the shade it has on the front.
    b.Quad(group, {p[3], p[2], p[1], p[0]}, {uv[3], uv[2], uv[1], uv[0]}, k_Lit, k_Shade);
}

Vec3 Raised(Vec3 p, float h) { return {p[0], p[1], p[2] + h}; }

// Every tunnel of the loop in one piece: its walls stand on the road's walls, its roof spans them, and a band
// of wall over each mouth closes it above the opening.
bool TunnelPiece(const TrackDescription& t, uint16_t id, TrackPieceSet& out) {
    constexpr float k_MouthBand = 192.0f;
    PieceBuilder b;
    const int wall = b.Group(SHADER_WORLD_OPAQUE, One(k_TexTunnelWall));
    const int roof = b.Group(SHADER_WORLD_OPAQUE, One(CityTexture(t.city, CITY_TEX_ROOF)));
    const size_t n = t.sections.size();
    const float h = t.tunnelHeight;
    for (const auto& [first, last] : t.tunnels) {
        // The tunnel covers the stretches from first up to last, so last is the section of the far
        // mouth. It may exceed the section count to cross the start of the loop: 94 to 98 of 96
        // covers 94, 95, 0 and 1 and ends at section 2.
        for (size_t k = first; k < last; ++k) {
            const TrackSection& s0 = t.sections[k % n];
            const TrackSection& s1 = t.sections[(k + 1) % n];
            const float sw = s0.roadHalfWidth + s0.kerbWidth + s0.shoulderWidth;
            for (const float side : {-sw, sw}) {
                const Vec3 a0 = Across(s0, side, k_KerbRise);
                const Vec3 a1 = Across(s1, side, k_KerbRise);
                // The walls start at the kerb's rise and so end 6 above the roof, which leaves no
                // slit between the two.
                TwoSided(b, wall, {a0, a1, Raised(a1, h), Raised(a0, h)}, {Uv{0, 0}, Uv{1, 0}, Uv{1, 2}, Uv{0, 2}});
            }
            TwoSided(b, roof,
                     {Raised(Across(s0, -sw), h), Raised(Across(s1, -sw), h), Raised(Across(s1, sw), h),
                      Raised(Across(s0, sw), h)},
                     {Uv{0, 0}, Uv{1, 0}, Uv{1, 2}, Uv{0, 2}});
        }
        for (const size_t mouth : {first, last}) {
            const TrackSection& s = t.sections[mouth % n];
            const float sw = s.roadHalfWidth + s.kerbWidth + s.shoulderWidth;
            // The band hangs from the roof line down, so the free opening is the tunnel height
            // less 192, and the tunnel must be higher than that.
            const Vec3 l = Raised(Across(s, -sw), h - k_MouthBand);
            const Vec3 r = Raised(Across(s, sw), h - k_MouthBand);
            TwoSided(b, wall, {l, r, Raised(r, k_MouthBand), Raised(l, k_MouthBand)},
                     {Uv{0, 0}, Uv{4, 0}, Uv{4, 1}, Uv{0, 1}});
        }
    }
    if (!b.Write(id, false, {}, out)) return false;
    out.placements.push_back({id, 0, 0, 0, 0, k_TypePlain, false});
    return true;
}

}  // namespace

// Clears out first. On false it holds the pieces made up to the failure, so the caller should drop
// it. Ids follow the order of the steps below: adding one building moves the id of everything
// after it.
bool BuildTrackPieces(const TrackDescription& t, uint16_t firstId, TrackPieceSet& out) {
    out = TrackPieceSet{};
    // Wider than the 16-bit ids, so that counting past the last one cannot wrap round to a low id
    // before the test sees it.
    uint32_t id = firstId;
    const auto next = [&]() -> int {
        // The last id itself may still be used; -1 tells the caller that none is left.
        if (id > k_ObjTrackPieceLast) {
            std::fprintf(stderr, "track pieces of city %d pass object id %d\n", t.city, k_ObjTrackPieceLast);
            return -1;
        }
        return static_cast<int>(id++);
    };
    const auto strip = [&](const std::vector<TrackSection>& sections, bool closed) {
        // An open strip needs a following section to draw, so no piece starts at its last one: 9
        // sections at 8 a piece make one piece, while a closed loop of 9 makes a second for the
        // stretch back to the start. Adding 1 on the left, and not subtracting it from the
        // unsigned size, keeps an empty strip out. The step must be above 0 or the loop would not
        // advance.
        for (size_t s = 0; s + (closed ? 0 : 1) < sections.size(); s += static_cast<size_t>(t.sectionsPerRoadPiece)) {
            const int i = next();
            if (i < 0 || !RoadPiece(t, sections, closed, s, static_cast<uint16_t>(i), out)) return false;
        }
        return true;
    };
    if (!strip(t.sections, true)) return false;
    for (const auto& branch : t.branches) {
        if (!strip(branch, false)) return false;
    }
    for (const TrackBuilding& h : t.buildings) {
        const int i = next();
        if (i < 0 || !BuildingPiece(t, h, static_cast<uint16_t>(i), out)) return false;
    }
    for (const auto& block : t.blocks) {
        const int i = next();
        if (i < 0 || !BlockPiece(t, block, static_cast<uint16_t>(i), out)) return false;
    }
    // A prop that stands in the way is a piece of its own, for its collision box; the trees share one piece.
    for (const TrackRoadside& r : t.roadside) {
        if (r.kind == RoadsideKind::Tree) continue;
        const int i = next();
        if (i < 0) return false;
        PieceBuilder b;
        // A prop with its own matrix stays at the origin and its placement carries the position
        // and heading; doing both would turn and move it twice. Its collision box is then in the
        // prop's own frame as well.
        if (!r.ownMatrix) b.StandAt(r.x, r.y, r.heading);
        const PropShape shape = BuildProp(r.kind, t.city, b);
        if (!b.Write(static_cast<uint16_t>(i), shape.collides, b.Box(shape.lo, shape.hi), out)) return false;
        if (r.ownMatrix) {
            out.placements.push_back(
                {static_cast<uint16_t>(i), r.x, r.y, 0, r.heading, k_TypeOwnMatrix, shape.collides});
        } else {
            out.placements.push_back({static_cast<uint16_t>(i), 0, 0, 0, 0, k_TypePlain, shape.collides});
        }
    }
    // Tested first so that a track without trees uses up no id and writes no empty piece. The
    // shapes BuildProp answers are not needed, as the shared piece has no collision.
    if (std::any_of(t.roadside.begin(), t.roadside.end(),
                    [](const TrackRoadside& r) { return r.kind == RoadsideKind::Tree; })) {
        const int i = next();
        if (i < 0) return false;
        PieceBuilder b;
        for (const TrackRoadside& r : t.roadside) {
            if (r.kind != RoadsideKind::Tree) continue;
            b.StandAt(r.x, r.y, r.heading);
            BuildProp(r.kind, t.city, b);
        }
        if (!b.Write(static_cast<uint16_t>(i), false, {}, out)) return false;
        out.placements.push_back({static_cast<uint16_t>(i), 0, 0, 0, 0, k_TypePlain, false});
    }
    if (!t.buildings.empty() || !t.blocks.empty()) {
        const int i = next();
        if (i < 0 || !ReflectionPiece(t, static_cast<uint16_t>(i), out)) return false;
    }
    // The same two sources that LightPoolPiece reads; a new source of light must be added in both
    // places.
    if (!t.lampPools.empty() || std::any_of(t.roadside.begin(), t.roadside.end(),
                                            [](const TrackRoadside& r) { return r.kind == RoadsideKind::Lamp; })) {
        const int i = next();
        if (i < 0 || !LightPoolPiece(t, static_cast<uint16_t>(i), out)) return false;
    }
    for (const TrackWater& w : t.water) {
        const int i = next();
        if (i < 0 || !WaterPiece(w, static_cast<uint16_t>(i), out)) return false;
    }
    if (!t.tunnels.empty()) {
        const int i = next();
        if (i < 0 || !TunnelPiece(t, static_cast<uint16_t>(i), out)) return false;
    }
    return true;
}

// One prop alone, at the origin and unturned. It appends to out without clearing it, adds no
// placement and does not test the id against the last one allowed.
bool BuildPropPiece(RoadsideKind kind, int city, uint16_t id, TrackPieceSet& out) {
    PieceBuilder b;
    const PropShape shape = BuildProp(kind, city, b);
    return b.Write(id, shape.collides, b.Box(shape.lo, shape.hi), out);
}

TrackDescription SampleTrack() {
    TrackDescription t;
    t.city = 0;  // Harborline: blue sea, orange cranes, warehouses on the quay
    // A rounded rectangle: two straights of 6400 units joined by half circles of radius 2400, 48 sections.
    constexpr int k_Sections = 96;
    constexpr float k_Straight = 6400.0f;
    constexpr float k_Radius = 2400.0f;
    const float perimeter = 2.0f * k_Straight + 2.0f * k_Pi * k_Radius;
    for (int i = 0; i < k_Sections; ++i) {
        // The distance along the loop. The perimeter is about 27880 units, so the sections lie
        // some 290 apart.
        float d = perimeter * static_cast<float>(i) / k_Sections;
        TrackSection s;
        float dirX = 1.0f;
        float dirY = 0.0f;
        if (d < k_Straight) {
            s.x = d - 0.5f * k_Straight;
            s.y = -k_Radius;
        } else if ((d -= k_Straight) < k_Pi * k_Radius) {
            const float a = d / k_Radius - 0.5f * k_Pi;
            s.x = 0.5f * k_Straight + k_Radius * std::cos(a);
            s.y = k_Radius * std::sin(a);
            dirX = -std::sin(a);
            dirY = std::cos(a);
        } else if ((d -= k_Pi * k_Radius) < k_Straight) {
            s.x = 0.5f * k_Straight - d;
            s.y = k_Radius;
            dirX = -1.0f;
        } else {
            d -= k_Straight;
            const float a = d / k_Radius + 0.5f * k_Pi;
            s.x = -0.5f * k_Straight + k_Radius * std::cos(a);
            s.y = k_Radius * std::sin(a);
            dirX = -std::sin(a);
            dirY = std::cos(a);
        }
        // The loop runs counter-clockwise, so right is outward all the way round: on the first
        // straight, heading +x, it is (0, -1).
        s.rightX = dirY;  // the direction turned a quarter clockwise about z
        s.rightY = -dirX;
        s.wallHeight = (i % 12) < 6 ? 72.0f : 0.0f;  // guard rails on the bends' outsides
        t.sections.push_back(s);
    }
    // Two rows of buildings inside the loop and one outside each straight, five a row: warehouses and offices
    // of varied heights, every other one with a set-back top storey, and a glass tower at the loop's east end.
    constexpr float k_Rows[] = {-1100.0f, 1100.0f, -4100.0f, 4100.0f};
    constexpr float k_Heights[] = {1100, 1500, 900, 2100, 1300, 700, 1700, 1000, 2500, 1200};
    int k = 0;
    for (float y : k_Rows) {
        for (int column = 0; column < 5; ++column, ++k) {
            TrackBuilding h;
            h.x = -2400.0f + 1200.0f * static_cast<float>(column);
            h.y = y;
            // The remainders vary the sizes without chance, so every run gives the same track:
            // widths of 1000, 1100 and 1200 in turn and two depths. The ten heights come round
            // twice over the 20 buildings.
            h.width = 1000.0f + 100.0f * static_cast<float>(k % 3);
            h.depth = 900.0f + 100.0f * static_cast<float>(k % 2);
            h.height = k_Heights[k % 10];
            h.setBackRoof = k % 2 == 1;
            t.buildings.push_back(h);
        }
    }
    t.buildings.push_back({4100.0f, 0.0f, 0.0f, 1100.0f, 1100.0f, 3800.0f, true, true});
    // Lamps every fourth section on the outside, trees and bollards between, two billboards on the straights.
    for (size_t i = 0; i < t.sections.size(); ++i) {
        const TrackSection& s = t.sections[i];
        // The middle of the outer shoulder.
        const float out = s.roadHalfWidth + s.kerbWidth + 0.5f * s.shoulderWidth;
        // Points the prop's +x against the right vector, back to the road, which is where a lamp's
        // arm must reach. On the first straight that is a quarter turn, towards +y.
        const float heading = std::atan2(-s.rightY, -s.rightX);  // facing the road
        TrackRoadside r;
        r.x = s.x + s.rightX * out;
        r.y = s.y + s.rightY * out;
        r.heading = heading;
        // Of the 96 sections, 24 get a lamp; those halfway between take turns, 12 trees and 12
        // bollards. Odd sections get nothing.
        if (i % 4 == 0) {
            r.kind = RoadsideKind::Lamp;
        } else if (i % 4 == 2) {
            r.kind = i % 8 == 2 ? RoadsideKind::Tree : RoadsideKind::Bollard;
        } else {
            continue;
        }
        t.roadside.push_back(r);
    }
    t.roadside.push_back({RoadsideKind::Billboard, -1600, -3400, 0.5f * k_Pi});
    t.roadside.push_back({RoadsideKind::Billboard, 1800, 3400, -0.5f * k_Pi, true});  // the scene may turn it
    t.water.push_back({-4000, -9000, 5000, -5000, -40});  // the harbour basin south of the quay road
    return t;
}
