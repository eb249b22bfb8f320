// The benchmark's static world: a grid of 80 × 50 quads over the landscape picture at depth 1000, each quad two
// triangles with the whole checker texture on it. Object k holds grid rows 5k to 5k + 4; its four groups take
// a hundred quads each, and alternate between two texture ids.
#include "workloads/StaticWorldWorkload.h"

#include <GLES/gl.h>

#include <array>
#include <cstring>
#include <vector>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/StaticWorld.h"
#include "ids/ShaderIds.h"

namespace {

constexpr int k_Columns = 80;
constexpr int k_Rows = 50;
constexpr int k_Objects = 10;
// Integer division: the rows must split evenly among the objects, or the remainder would be left
// out of the grid.
constexpr int k_RowsPerObject = k_Rows / k_Objects;  // 5
constexpr int k_GroupsPerObject = 4;
constexpr int k_QuadsPerGroup = k_Columns * k_RowsPerObject / k_GroupsPerObject;  // 100
constexpr int k_TrianglesPerQuad = 2;
constexpr int k_CornersPerQuad = 4;
constexpr int k_IndicesPerQuad = 6;
constexpr int k_Triangles = k_Columns * k_Rows * k_TrianglesPerQuad;
// Guards the divisions above: 80 × 50 × 2 = 8000 triangles, and 100 × 4 = 80 × 5 quads per object.
// Changing the grid means changing the 8000 here too.
static_assert(k_Triangles == 8000 && k_QuadsPerGroup * k_GroupsPerObject == k_Columns * k_RowsPerObject);

constexpr float k_Depth = -1000.0f;
// 1000 × tan 25° = 466.3077, half the width seen at that depth; the half height is two thirds of
// it, for a 3:2 picture.
constexpr float k_HalfWidth = 466.3077f;  // the picture's half extents at depth 1000 (field of view 50°)
constexpr float k_HalfHeight = 310.8718f;
constexpr int16_t k_TextureIds[] = {20, 21};  // alternating by group
constexpr float k_FixedOne = 65532.0f;        // texture coordinates as the batch keeps them (16.16)

constexpr int k_CheckerSize = 64;
constexpr int k_CheckerCell = 8;
constexpr uint8_t k_CheckerLight = 230;
constexpr uint8_t k_CheckerDark = 60;
constexpr int k_Rgba = 4;

// x, y and z must stay first and side by side: the copy below passes the address of x as a
// three-float vector.
struct GridVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int32_t u = 0;
    int32_t v = 0;
};

// Rows 5k to 5k + 4 of the grid.
class GridMesh : public StaticWorldMesh {
public:
    // Builds the geometry once. Each object gets 400 quads, so 1600 vertices and 2400 indices,
    // well within 16-bit indices.
    explicit GridMesh(int object) {
        const float cellW = 2.0f * k_HalfWidth / k_Columns;
        const float cellH = 2.0f * k_HalfHeight / k_Rows;
        for (int row = object * k_RowsPerObject; row < (object + 1) * k_RowsPerObject; ++row) {
            for (int column = 0; column < k_Columns; ++column) {
                // Rows run downwards from the top edge: row 15, the first of object 3, has its top
                // at 310.87 - 15 × 12.43 = 124.35.
                AddQuad(-k_HalfWidth + column * cellW, k_HalfHeight - row * cellH, cellW, cellH);
            }
        }
        // Quads were added row by row, so each group of 100 covers one full row of 80 and a
        // quarter of another.
        for (int g = 0; g < k_GroupsPerObject; ++g) {
            gxGroup& group = m_groups[static_cast<size_t>(g)];
            group.stageTexIds[0] = k_TextureIds[g % 2];
            group.stageCount = 1;
            group.shaderId = SHADER_WORLD_OPAQUE;
            group.triangleCount = k_QuadsPerGroup * k_TrianglesPerQuad;
            group.vertexCount = k_QuadsPerGroup * k_CornersPerQuad;
            group.commandCount = 1;
            constexpr int k_GroupIndices = k_QuadsPerGroup * k_IndicesPerQuad;
            // The start and end of the group's single command, counted in indices: group 2 covers
            // 1200 up to 1800. The ranges follow each other without gaps and together use all
            // 2400.
            group.commandOffsets = {g * k_GroupIndices, (g + 1) * k_GroupIndices};
        }
    }

    int32_t GetType() const override { return k_ObjTypeDisplayList; }
    int32_t GetVertexCount() const override { return static_cast<int32_t>(m_vertices.size()); }
    int32_t GetIndexCount() const override { return static_cast<int32_t>(m_indices.size()); }
    int32_t GetMeshGroupCount() const override { return k_GroupsPerObject; }
    gxGroup* GetMeshGroup(int group) override { return &m_groups[static_cast<size_t>(group)]; }
    int32_t GetRenderFlagsEx() const override { return k_RenderPositions | k_RenderTexCoord0; }
    // Writes into buffers the caller owns, which must have room for GetVertexCount vertices of
    // k_BigBufferStride bytes and for GetIndexCount indices.
    void CopyVBufferAndIdxBuffer(uint8_t* vertices, uint16_t* indices, const CMatrix* matrix) override {
        constexpr uint32_t k_White = 0xffffffff;
        for (const GridVertex& v : m_vertices) {
            float p[3] = {v.x, v.y, v.z};
            // The first argument receives the result. With a null matrix the untransformed
            // position loaded above is written instead.
            if (matrix != nullptr) matrix->TransformVector(p, &v.x);
            const int32_t uv[2] = {v.u, v.v};
            std::memcpy(vertices, p, sizeof p);
            // Every byte is 0xff, so the colour is white whatever the channel or byte order.
            std::memcpy(vertices + k_BigBufferColorOffset, &k_White, sizeof k_White);
            std::memcpy(vertices + k_BigBufferTexCoord0Offset, uv, sizeof uv);
            vertices += k_BigBufferStride;
        }
        // The indices are copied as they stand, counted from this mesh's own first vertex.
        std::memcpy(indices, m_indices.data(), m_indices.size() * sizeof(uint16_t));
    }
    Vector3d GetBoundingCenter() const override { return Vector3d(0.0f, 0.0f, k_Depth); }
    float GetBoundingRadius() const override { return k_HalfWidth; }
    void ClearGLBuffers() override {}

private:
    // x and y name the top left corner; the quad extends right by w and down by h.
    void AddQuad(float x, float y, float w, float h) {
        // Taken before the pushes, so it is the index of the quad's first corner. It is 16 bits
        // wide, which limits a mesh to 65536 vertices.
        const auto first = static_cast<uint16_t>(m_vertices.size());
        const int32_t one = static_cast<int32_t>(k_FixedOne);
        m_vertices.push_back({x, y, k_Depth, 0, 0});
        m_vertices.push_back({x + w, y, k_Depth, one, 0});
        m_vertices.push_back({x + w, y - h, k_Depth, one, one});
        m_vertices.push_back({x, y - h, k_Depth, 0, one});
        // Two triangles share the diagonal from corner 0 to corner 2, both clockwise as the camera
        // sees them. A quad starting at vertex 8 gives 8, 9, 10 and 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            m_indices.push_back(static_cast<uint16_t>(first + k));
        }
    }

    std::vector<GridVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::array<gxGroup, k_GroupsPerObject> m_groups{};
};

// A placed object at the world's origin, always visible.
class GridObject : public StaticWorldObject {
public:
    explicit GridObject(int object) : m_mesh(object) {}

    StaticWorldMesh* GetBatchMesh() override { return &m_mesh; }
    // No texture comes from the object: Draw binds the checker itself, and the two ids in the
    // groups serve only to tell them apart.
    Texture* GetGroupStageTex(int, int) override { return nullptr; }
    const CMatrix& GetWorldMatrix() const override { return m_world; }
    const CMatrix& GetAnimatedMatrix() const override { return m_world; }
    uint8_t GetObjectType() const override { return STATIC_OBJ_PLAIN; }
    int32_t GetSceneIndex() const override { return 0; }
    bool IsVisibleFlagSet() const override { return true; }
    void SetVisibleFlag(bool) override {}
    // The squared distance to the picture's centre, 1,000,000, the same for all ten objects.
    float GetCameraDistance2() const override { return k_Depth * k_Depth; }
    void SetBatchBounds(const Vector3d&, float) override {}
    void Render() override {}

private:
    GridMesh m_mesh;
    CMatrix m_world;
};

// Needs a current context. The texture is left bound on the active unit, and the caller owns the
// returned name.
GLuint MakeChecker() {
    std::vector<uint8_t> pixels(static_cast<size_t>(k_CheckerSize * k_CheckerSize * k_Rgba));
    for (int y = 0; y < k_CheckerSize; ++y) {
        for (int x = 0; x < k_CheckerSize; ++x) {
            // Cells whose column and row add up to an even number are light: pixel (8, 0) is in
            // cell (1, 0) and dark, pixel (8, 8) in cell (1, 1) and light.
            const bool light = ((x / k_CheckerCell) + (y / k_CheckerCell)) % 2 == 0;
            uint8_t* p = &pixels[static_cast<size_t>((y * k_CheckerSize + x) * k_Rgba)];
            p[0] = p[1] = p[2] = light ? k_CheckerLight : k_CheckerDark;
            p[3] = UINT8_MAX;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, k_CheckerSize, k_CheckerSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Must be set: GL's default minifying filter expects mipmaps, and with just level 0 uploaded
    // the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

}  // namespace

// The placed pointers refer to objects held by unique_ptr, so they stay valid as the vectors grow.
// On destruction the group goes first and the objects last.
struct StaticWorldWorkload::World {
    std::vector<std::unique_ptr<GridObject>> objects;
    std::vector<StaticWorldObject*> placed;
    gxRenderGroup group;
    GLuint texture = 0;
};

StaticWorldWorkload::StaticWorldWorkload(Lib3D& renderer) : m_renderer(renderer), m_world(std::make_unique<World>()) {
    for (int k = 0; k < k_Objects; ++k) {
        m_world->objects.push_back(std::make_unique<GridObject>(k));
        m_world->placed.push_back(m_world->objects.back().get());
    }
    // The group is set up once all ten objects are in the list, since it receives a bare pointer
    // and a count.
    m_world->group.Init(m_world->placed.data(), static_cast<int>(m_world->placed.size()));
    m_world->texture = MakeChecker();
}

// The renderer must still be alive and its context current here, as this calls into both.
StaticWorldWorkload::~StaticWorldWorkload() {
    m_renderer.DisableUnusedTexMap(0);
    glDeleteTextures(1, &m_world->texture);
}

// Without shader records the frame's state is set here: depth test, the checker on unit 0, a white colour.
int StaticWorldWorkload::Draw() {
    World& w = *m_world;
    m_renderer.SetDepthTest(1, GL_LEQUAL, 1);
    m_renderer.SetBlending(GX_BLEND_OFF, GL_ONE, GL_ZERO);
    // Comes before the direct GL calls, so that it can't undo the texture set up on unit 0.
    m_renderer.DisableUnusedTexMap(0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, w.texture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Read after the state is set and just before the batch is drawn, so the difference covers the
    // grid alone: 8000 triangles when every group is drawn.
    const int before = m_renderer.m_perf.triangles;
    w.group.OrderRenderGroups(w.placed.data(), static_cast<int>(w.placed.size()));
    // All groups carry the same shader id, yet all five buckets are called, so the cost of a call
    // with little or nothing to draw is part of the measurement.
    for (int bucket : {BUCKET_ROAD, BUCKET_REFLECTION_BLEND, BUCKET_REFLECTION_ADD, BUCKET_OPAQUE, BUCKET_BLENDED}) {
        w.group.RenderGroups(bucket, false);
    }
    return m_renderer.m_perf.triangles - before;
}
