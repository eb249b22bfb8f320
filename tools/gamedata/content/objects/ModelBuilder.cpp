/*
 * Shapes become vertices in arrays shared by the whole object, plus a list of triangle corners for
 * the open group, which is turned into a display list when the group, the mesh or the record is
 * closed. Pivot rest positions decide how a mesh's vertices are stored, so pivots must be set
 * before the mesh that hangs on them is begun. After that the order is mesh, optional skinning,
 * group, then shapes. Bounds grow with the vertices and supply the sphere of an animation, so
 * animations belong after the shapes. Writing closes the last group and encodes the record.
 */
#include "content/objects/ModelBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/Shaders.h"

namespace {

constexpr float k_Pi = 3.14159265f;
constexpr uint8_t k_F32 = 4;
constexpr uint8_t k_Rgba8 = 5;

// The one vertex format of the package's animated objects, and the descriptor its tuples follow.
const std::vector<ObjectFormatEntry> k_Format = {
    {OBJ_ATTR_POSITION, 1, k_F32, 0}, {OBJ_ATTR_NORMAL, 0, k_F32, 0}, {OBJ_ATTR_COLOR, 1, k_Rgba8, 0},
    {OBJ_ATTR_TEX0, 1, k_F32, 0},     {OBJ_ATTR_TEX1, 1, k_F32, 0},
};
// The two texture entries here go with the two texture sets made in the constructor and the two
// texture indices Emit puts in a corner; change them together.
const std::vector<uint8_t> k_Descriptor = {OBJ_ATTR_MATRIX, OBJ_ATTR_POSITION, OBJ_ATTR_NORMAL,
                                           OBJ_ATTR_COLOR,  OBJ_ATTR_TEX0,     OBJ_ATTR_TEX1};

// Whether a shader draws the vertices' own colours. A group of another shader keeps white vertices: the renderer
// leaves the colour array as the last object set it until a shader switch turns it off, so colours there would
// show or not by the order things are drawn in.
bool DrawsVertexColours(int16_t shader) {
    // Built on the first call and kept. The shader number is the index into it, and a negative or
    // too large number counts as drawing no colours, so such groups stay white.
    static const std::vector<ShaderFileRecord> records = ShaderRecords();
    return shader >= 0 && static_cast<size_t>(shader) < records.size() &&
           records[static_cast<size_t>(shader)].vertexColors != 0;
}

}  // namespace

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A vector too short to divide by, such as the cross product of a triangle with two equal corners,
// gives +z instead of infinities or NaN.
Vec3 Normalised(Vec3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 1e-6f ? v * (1.0f / l) : Vec3{0, 0, 1};
}

// The number of pivots is fixed here; SetPivot fills them in but does not add any. Until set, a
// pivot has no parent and sits at zero.
ModelBuilder::ModelBuilder(uint16_t type, int pivotCount) {
    m_record.type = type;
    m_record.format = k_Format;
    m_record.descriptor = k_Descriptor;
    m_record.pivots.resize(static_cast<size_t>(pivotCount));
    m_pivotPositions.resize(static_cast<size_t>(pivotCount));
    m_pivotParents.assign(static_cast<size_t>(pivotCount), -1);
    m_record.texSets.resize(2);
}

// --- Meshes and groups -------------------------------------------------------------------------------------------

void ModelBuilder::SetMeshCount(int count) {
    // The flush comes before BeginMesh moves m_mesh and clears m_skinned, so pending corners still
    // go to the mesh they were made for, with its palette. The count can grow but not shrink:
    // asking for 2 when there are 5 leaves 5. Filler meshes hang on pivot 0 with an identity bind.
    FlushGroup();
    while (static_cast<int>(m_record.meshes.size()) < count) {
        ObjectMesh empty;
        empty.localPivots.push_back(ObjectLocalPivot{0, {}, {0, 0, 0, 1}});
        m_record.meshes.push_back(std::move(empty));
    }
}

void ModelBuilder::BeginMesh(int index, const std::string& name, int pivot) {
    SetMeshCount(index + 1);
    m_mesh = index;
    m_skinned = false;
    m_slot = 0;
    ObjectMesh& m = Mesh();
    m.name = name;
    m.localPivots = {ObjectLocalPivot{static_cast<int16_t>(pivot), {}, {0, 0, 0, 1}}};
    // Read once, here: a later SetPivot on this pivot or its ancestors would not move the origin
    // that AddVertex subtracts.
    m_meshOrigin = RestPosition(pivot);
}

// Call it after BeginMesh, which supplies the first pivot, and before any shape: vertices already
// added would have had the rigid origin subtracted, while the flush applies the skinned palette to
// the whole list. Example: with the second pivot at rest at z 30, a vertex at z 40 is stored as 40
// and its bind offset of −30 gives 10 relative to that pivot.
void ModelBuilder::SkinBetween(int second) {
    ObjectMesh& m = Mesh();
    const int16_t first = m.localPivots[0].globalPivot;
    // Skinned vertices stay in model space: each local pivot's bind matrix takes its pivot's rest place back out.
    const Vec3 a = RestPosition(first);
    const Vec3 b = RestPosition(second);
    m.localPivots = {ObjectLocalPivot{first, {-a.x, -a.y, -a.z}, {0, 0, 0, 1}},
                     ObjectLocalPivot{static_cast<int16_t>(second), {-b.x, -b.y, -b.z}, {0, 0, 0, 1}}};
    // Three weightings over the two local pivots: all first, half and half, all second. Their
    // order is what the slot numbers and the palette in FlushGroup refer to.
    m.meshPivots = {ObjectMeshPivot{{{0, 1.0f}}}, ObjectMeshPivot{{{0, 0.5f}, {1, 0.5f}}},
                    ObjectMeshPivot{{{1, 1.0f}}}};
    m_skinned = true;
    m_meshOrigin = {};
}

void ModelBuilder::BeginGroup(const GroupLook& surface) {
    FlushGroup();
    int material = -1;
    for (size_t i = 0; i < m_materialKeys.size(); ++i) {
        // Textures are not compared, because they are stored on the group: two groups with the
        // same shader and alpha but different textures share one material. The keys and the
        // record's materials run in parallel, so one index serves both.
        if (m_materialKeys[i].first == surface.shader && m_record.materials[i].alpha == surface.alpha) {
            material = static_cast<int>(i);
        }
    }
    if (material < 0) {
        material = static_cast<int>(m_record.materials.size());
        m_record.materials.push_back(ObjectMaterial{surface.shader, surface.alpha});
        m_materialKeys.emplace_back(surface.shader, surface.textures);
    }
    m_groupColours = DrawsVertexColours(surface.shader);
    ObjectGroup g;
    g.material = static_cast<int8_t>(material);
    g.textures = surface.textures;
    Mesh().groups.push_back(std::move(g));
}

// Turns the pending corners into one display list on the newest group of the current mesh, so a
// group must have been begun in that mesh before its first shape. With no corners nothing is
// added, and a group without shapes ends up without a list. Clearing the corners makes a second
// flush harmless.
void ModelBuilder::FlushGroup() {
    if (m_mesh < 0 || m_corners.empty()) {
        m_corners.clear();
        return;
    }
    ObjectMesh& m = Mesh();
    ObjectDList list;
    list.palette = m_skinned ? std::vector<int16_t>{0, 1, 2} : std::vector<int16_t>{0};
    list.list = ObjectDisplayList(m_record.descriptor, m_corners);
    m.groups.back().lists.push_back(std::move(list));
    m_corners.clear();
}

// Needs a mesh begun earlier, as m_mesh starts at −1. The reference holds until the mesh list
// grows.
ObjectMesh& ModelBuilder::Mesh() { return m_record.meshes[static_cast<size_t>(m_mesh)]; }

// --- Shapes ------------------------------------------------------------------------------------------------------

uint16_t ModelBuilder::AddVertex(Vec3 p, Vec3 n, Tint c, float u, float v) {
    // Bounds are taken in model space, before the mesh origin is subtracted, so they cover rigid
    // and skinned meshes alike.
    m_lo = {std::min(m_lo.x, p.x), std::min(m_lo.y, p.y), std::min(m_lo.z, p.z)};
    m_hi = {std::max(m_hi.x, p.x), std::max(m_hi.y, p.y), std::max(m_hi.z, p.z)};
    const Vec3 local = p - m_meshOrigin;
    // All arrays grow by one entry per vertex, which lets this single index address position,
    // normal, colour and both texture sets.
    const auto index = static_cast<uint16_t>(m_record.positions.size() / 3);
    m_record.positions.insert(m_record.positions.end(), {local.x, local.y, local.z});
    m_record.normals.insert(m_record.normals.end(), {n.x, n.y, n.z});
    const Tint shown = m_groupColours ? c : Tint{};
    m_record.colors.insert(m_record.colors.end(), {shown.r, shown.g, shown.b});
    for (auto& set : m_record.texSets) set.insert(set.end(), {u, v});  // set 1 starts as set 0; paint remaps it
    return index;
}

// Shapes are described counter-clockwise seen from outside in model space; the renderer's projection turns the
// picture over (model space is left-handed on screen), so the list stores each triangle the other way round.
void ModelBuilder::Emit(uint16_t a, uint16_t b, uint16_t c) {
    // The slot is copied into the corner here, so UseSlot must come before the shape it is for,
    // and all corners of a single shape call share one slot.
    for (uint16_t i : {a, c, b}) m_corners.push_back(ObjectCorner{m_slot, i, i, i, {i, i}});
}

// The three corners take u0 v1, u1 v1 and u1 v0, half of the rectangle. Vertices are new for each
// call, so neighbouring faces keep their own flat normals.
void ModelBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Tint colour, UvRect uv) {
    const Vec3 n = Normalised(Cross(b - a, c - a));
    const uint16_t i0 = AddVertex(a, n, colour, uv.u0, uv.v1);
    const uint16_t i1 = AddVertex(b, n, colour, uv.u1, uv.v1);
    const uint16_t i2 = AddVertex(c, n, colour, uv.u1, uv.v0);
    Emit(i0, i1, i2);
}

void ModelBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Tint colour, UvRect uv) {
    // Adds the cross products of both halves before normalising, so a bent quad gets a normal
    // weighted towards its larger half, and a quad with one collapsed half still takes the
    // direction of the other.
    const Vec3 n = Normalised(Cross(b - a, c - a) + Cross(c - a, d - a));
    const uint16_t i0 = AddVertex(a, n, colour, uv.u0, uv.v1);
    const uint16_t i1 = AddVertex(b, n, colour, uv.u1, uv.v1);
    const uint16_t i2 = AddVertex(c, n, colour, uv.u1, uv.v0);
    const uint16_t i3 = AddVertex(d, n, colour, uv.u0, uv.v0);
    Emit(i0, i1, i2);
    Emit(i0, i2, i3);
}

// Corners 0–3 go round the bottom and 4–7 lie above them in the same order. Each component of lo
// must be below that of hi, or faces turn inside out. On the four sides v1 is at the bottom and v0
// at the top.
void ModelBuilder::Box(Vec3 lo, Vec3 hi, Tint colour, UvRect uv) {
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(p[0], p[1], p[5], p[4], colour, uv);  // −y
    Quad(p[1], p[2], p[6], p[5], colour, uv);  // +x
    Quad(p[2], p[3], p[7], p[6], colour, uv);  // +y
    Quad(p[3], p[0], p[4], p[7], colour, uv);  // −x
    Quad(p[4], p[5], p[6], p[7], colour, uv);  // top
    Quad(p[3], p[2], p[1], p[0], colour, uv);  // bottom
}

void ModelBuilder::CylinderX(Vec3 centre, float radius, float width, int sides, Tint colour, UvRect tread, UvRect cap) {
    const float h = width / 2.0f;
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2.0f * k_Pi * static_cast<float>(s) / static_cast<float>(sides);
        const float a1 = 2.0f * k_Pi * static_cast<float>(s + 1) / static_cast<float>(sides);
        const Vec3 r0{0, std::cos(a0) * radius, std::sin(a0) * radius};
        const Vec3 r1{0, std::cos(a1) * radius, std::sin(a1) * radius};
        const float u0 = tread.u0 + (tread.u1 - tread.u0) * static_cast<float>(s) / static_cast<float>(sides);
        const float u1 = tread.u0 + (tread.u1 - tread.u0) * static_cast<float>(s + 1) / static_cast<float>(sides);
        Quad(centre + r0 + Vec3{-h, 0, 0}, centre + r0 + Vec3{h, 0, 0}, centre + r1 + Vec3{h, 0, 0},
             centre + r1 + Vec3{-h, 0, 0}, colour, {u0, tread.v0, u1, tread.v1});
        // The cap is a disc inscribed in its rectangle, with separate half-widths so that a
        // rectangle that is not square stretches it to an ellipse. For a cap of 0 to 1 the centre
        // is (0.5, 0.5) and angle 0 lands on (1, 0.5).
        const float cu = (cap.u0 + cap.u1) / 2.0f;
        const float cv = (cap.v0 + cap.v1) / 2.0f;
        const float ru = (cap.u1 - cap.u0) / 2.0f;
        const float rv = (cap.v1 - cap.v0) / 2.0f;
        for (const float side : {-1.0f, 1.0f}) {
            const Vec3 o = centre + Vec3{h * side, 0, 0};
            const Vec3 n{side, 0, 0};
            const uint16_t c0 = AddVertex(o, n, colour, cu, cv);
            const uint16_t c1 = AddVertex(o + r0, n, colour, cu + ru * std::cos(a0), cv + rv * std::sin(a0));
            const uint16_t c2 = AddVertex(o + r1, n, colour, cu + ru * std::cos(a1), cv + rv * std::sin(a1));
            // The same rim order seen from the other end runs the opposite way, so the −x cap
            // swaps its last two corners to agree with its normal.
            const std::array<uint16_t, 3> tri =
                side > 0 ? std::array<uint16_t, 3>{c0, c1, c2} : std::array<uint16_t, 3>{c0, c2, c1};
            Emit(tri[0], tri[1], tri[2]);
        }
    }
}

// The base is the centre of the lower end, which gets no cap; the top is a fan of triangles. Each
// facet repeats the whole uv rectangle rather than taking a slice of it.
void ModelBuilder::CylinderZ(Vec3 base, float radius, float height, int sides, Tint colour, UvRect uv) {
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2.0f * k_Pi * static_cast<float>(s) / static_cast<float>(sides);
        const float a1 = 2.0f * k_Pi * static_cast<float>(s + 1) / static_cast<float>(sides);
        const Vec3 r0{std::cos(a0) * radius, std::sin(a0) * radius, 0};
        const Vec3 r1{std::cos(a1) * radius, std::sin(a1) * radius, 0};
        const Vec3 up{0, 0, height};
        Quad(base + r0, base + r1, base + r1 + up, base + r0 + up, colour, uv);
        Triangle(base + up, base + r0 + up, base + r1 + up, colour, uv);
    }
}

// --- The object --------------------------------------------------------------------------------------------------

void ModelBuilder::SetPivot(int i, const std::string& name, int8_t parent1, int8_t parent2, Vec3 position) {
    ObjectPivot& p = m_record.pivots[static_cast<size_t>(i)];
    p.name = name;
    p.parent1 = parent1;
    p.parent2 = parent2;
    m_pivotPositions[static_cast<size_t>(i)] = position;
    // The rest position is relative to the second parent, so that is the one RestPosition follows.
    m_pivotParents[static_cast<size_t>(i)] = parent2;
}

// Sums positions up the chain of second parents, leaving out pivot 0. With pivot 2 at (0, 0, 10)
// under pivot 1 at (0, 5, 0) under pivot 0 at (0, 0, 20), the result is (0, 5, 10). The walk ends
// because parents have lower numbers than their children.
Vec3 ModelBuilder::RestPosition(int pivot) const {
    Vec3 p{};
    for (int i = pivot; i >= 0; i = m_pivotParents[static_cast<size_t>(i)]) {
        if (i != 0) p = p + m_pivotPositions[static_cast<size_t>(i)];  // the root's own place is the object's
    }
    return p;
}

void ModelBuilder::AddPlaceholder(const std::string& name, int16_t pivot, Vec3 position) {
    // The position is stored as given; unlike the vertices of a rigid mesh, the pivot's rest
    // position is not subtracted.
    m_record.placeholders.push_back(ObjectPlaceholder{name, pivot, {position.x, position.y, position.z}, {0, 0, 0, 1}});
}

Vec3 ModelBuilder::Centre() const { return (m_lo + m_hi) * 0.5f; }

// Half the diagonal of the bounding box, which reaches every vertex but may be larger than the
// tightest sphere. A box of 6 by 8 by 0 gives 5.
float ModelBuilder::Radius() const {
    const Vec3 d = (m_hi - m_lo) * 0.5f;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool ModelBuilder::AddAnimation(int16_t frames, const std::vector<PivotKeys>& pivots) {
    AnimationRecord record;
    record.frames = frames;
    // Writes position then rotation for each pivot of the object, so pivot i owns channels 2i and
    // 2i + 1. Pivots beyond the given list, or with empty keys, hold their rest position or no
    // rotation; with 3 pivots the sphere follows as channels 6 and 7.
    for (size_t i = 0; i < m_record.pivots.size(); ++i) {
        const Vec3 rest = m_pivotPositions[i];
        PivotKeys keys = i < pivots.size() ? pivots[i] : PivotKeys{};
        if (keys.positions.empty()) keys.positions = {rest.x, rest.y, rest.z};
        if (keys.rotations.empty()) keys.rotations = {0, 0, 0, 1};
        const auto spline = [](uint8_t type, int dim, const std::vector<float>& v) {
            const int n = static_cast<int>(v.size()) / dim;
            // The degree must stay below the number of keys: 6 position floats are 2 keys, which
            // allow degree 1 at most.
            return SplineChannel(type, std::min(k_AnimMaxDegree, n - 1), dim, v);
        };
        record.channels.push_back(keys.positions.size() == 3 ? ConstChannel(keys.positions)
                                                             : spline(ANIM_CURVE_BSPLINE, 3, keys.positions));
        record.channels.push_back(keys.rotations.size() == 4 ? ConstChannel(keys.rotations)
                                                             : spline(ANIM_CURVE_EXP_QUAT, 4, keys.rotations));
    }
    // The animated bounding sphere, which the player reads after the object's own channels.
    const Vec3 c = Centre();
    // Constant for the whole animation and taken from the shapes added so far, so shapes added
    // later would not be covered.
    record.channels.push_back(ConstChannel({c.x, c.y, c.z}));
    record.channels.push_back(ConstChannel({Radius()}));
    Bytes bytes;
    // The record is touched only after encoding succeeds, so a refused animation leaves the object
    // as it was.
    if (!EncodeAnimation(record, bytes)) return false;
    m_record.animations.push_back(std::move(bytes));
    return true;
}

bool ModelBuilder::Write(Bytes& out) {
    // The last group has no following group or mesh to close it; without this its triangles would
    // be missing from the record.
    FlushGroup();
    return WriteAnimatedObject(m_record, out);
}
