// Small hand-made static worlds on the real context: display-list objects made of flat quads in the landscape
// picture's place, placed objects around them, and a shader file of our own so that each shader's effect on the
// picture is known.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Lib3D/render/StaticWorld.h"
#include "RenderFixture.h"
#include "app/Shell.h"
#include "ids/ShaderIds.h"

namespace sw {

// Shader ids of the test file: every record draws vertex colours with blending and the depth test off, except
// these.
constexpr int k_ShaderPlain = SHADER_DEFAULT;         // 2
constexpr int k_ShaderWorld = SHADER_WORLD_OPAQUE;    // 4
constexpr int k_ShaderConstantColor = 5;              // no vertex colours: the shader-wide tint, white
constexpr int k_ShaderNever = 9;                      // depth test on, GL_NEVER: draws nothing
constexpr int k_ShaderBlend = SHADER_PARTICLE_BLEND;  // 15: blends (source alpha, one minus source alpha)
constexpr float k_Depth = -1000.0f;                   // where the quads lie in front of the camera

// At depth 1000 the picture spans x ±466.3077 and y ±310.8718 (field of view 50° across its long side).
inline float ViewX(float px, float depth = k_Depth) { return (px - 240.0f) / 240.0f * 466.3077f * -depth / 1000.0f; }
inline float ViewY(float py, float depth = k_Depth) { return (160.0f - py) / 160.0f * 310.8718f * -depth / 1000.0f; }

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

// "shaderSettings.bar": the count, then each record field by field (no colour, no stage, no lighting).
inline std::vector<uint8_t> ShaderFileBytes() {
    std::vector<uint8_t> out;
    auto u8 = [&](int v) { out.push_back(static_cast<uint8_t>(v)); };
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    };
    i32(k_MinShaderRecords);
    for (int id = 0; id < k_MinShaderRecords; ++id) {
        u8(0);                                    // no culling
        u8(id == k_ShaderConstantColor ? 0 : 1);  // vertex colours
        u8(0);                                    // no colour of its own
        u8(0);                                    // no stage
        i32(id == k_ShaderNever ? 1 : 0);         // depth test
        i32(id == k_ShaderNever ? GL_NEVER : GL_LEQUAL);
        i32(1);  // depth writes
        i32(GL_ALWAYS);
        i32(0);
        i32(id == k_ShaderBlend ? 1 : 0);
        i32(id == k_ShaderBlend ? GL_SRC_ALPHA : GL_ONE);
        i32(id == k_ShaderBlend ? GL_ONE_MINUS_SRC_ALPHA : GL_ZERO);
        u8(0);  // no lighting
        u8(0);  // no material
    }
    return out;
}

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Rgba color;
    float u = 0.0f;
    float v = 0.0f;
};

// A display-list object: one mesh group a quad, each drawn as one index range of six.
class Mesh : public StaticWorldMesh {
public:
    int32_t type = k_ObjTypeDisplayList;
    int32_t renderFlags = k_RenderPositions | k_RenderColors | k_RenderTexCoord0;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<gxGroup> groups;
    Vector3d centre;
    float radius = 0.0f;
    int cleared = 0;

    // A quad over the landscape rectangle (px, py, w, h) at a depth, as a group with that shader and texture.
    void AddQuad(float px, float py, float w, float h, Rgba c, int shader, int16_t texture = 0, float depth = k_Depth) {
        AddQuadAt({{ViewX(px, depth), ViewY(py, depth), depth, c},
                   {ViewX(px + w, depth), ViewY(py, depth), depth, c},
                   {ViewX(px + w, depth), ViewY(py + h, depth), depth, c},
                   {ViewX(px, depth), ViewY(py + h, depth), depth, c}},
                  shader, texture);
    }
    void AddQuadAt(const std::vector<Vertex>& corners, int shader, int16_t texture) {
        const auto first = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        AddGroup(first, shader, texture);
    }
    // A group drawing the quad whose corners start at vertex `first`.
    void AddGroup(uint16_t first, int shader, int16_t texture) {
        const auto start = static_cast<int32_t>(indices.size());
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(first + k));
        gxGroup g;
        g.stageTexIds[0] = texture;
        g.stageCount = 1;
        g.shaderId = static_cast<uint8_t>(shader);
        g.triangleCount = 2;
        g.vertexCount = 4;
        g.commandCount = 1;
        g.commandOffsets = {start, start + 6};
        groups.push_back(g);
    }

    int32_t GetType() const override { return type; }
    int32_t GetVertexCount() const override { return static_cast<int32_t>(vertices.size()); }
    int32_t GetIndexCount() const override { return static_cast<int32_t>(indices.size()); }
    int32_t GetMeshGroupCount() const override { return static_cast<int32_t>(groups.size()); }
    gxGroup* GetMeshGroup(int g) override { return &groups[static_cast<size_t>(g)]; }
    int32_t GetRenderFlagsEx() const override { return renderFlags; }
    // The 32-byte layout: position (through the matrix), colour, texture set 0 as int(65532 × value).
    void CopyVBufferAndIdxBuffer(uint8_t* out, uint16_t* idx, const CMatrix* m) override {
        for (const Vertex& v : vertices) {
            float p[3] = {v.x, v.y, v.z};
            if (m != nullptr) m->TransformVector(p, &v.x);
            const int32_t uv[2] = {static_cast<int32_t>(v.u * 65532.0f), static_cast<int32_t>(v.v * 65532.0f)};
            std::memcpy(out, p, sizeof p);
            std::memcpy(out + 12, &v.color, 4);
            std::memcpy(out + 16, uv, sizeof uv);
            out += 32;
        }
        std::memcpy(idx, indices.data(), indices.size() * sizeof(uint16_t));
    }
    Vector3d GetBoundingCenter() const override { return centre; }
    float GetBoundingRadius() const override { return radius; }
    void ClearGLBuffers() override { ++cleared; }
};

// A placed object of the scene.
class Object : public StaticWorldObject {
public:
    Mesh mesh;
    CMatrix world;
    CMatrix animated;
    uint8_t type = STATIC_OBJ_PLAIN;
    int32_t sceneIndex = 0;
    bool visible = true;
    float distance2 = 0.0f;
    Vector3d position{-1.0f, -1.0f, -1.0f};
    float radius = -1.0f;  // −1: the batch wrote no bounds
    int renders = 0;

    StaticWorldMesh* GetBatchMesh() override { return &mesh; }
    Texture* GetGroupStageTex(int, int) override { return nullptr; }
    const CMatrix& GetWorldMatrix() const override { return world; }
    const CMatrix& GetAnimatedMatrix() const override { return animated; }
    uint8_t GetObjectType() const override { return type; }
    int32_t GetSceneIndex() const override { return sceneIndex; }
    bool IsVisibleFlagSet() const override { return visible; }
    void SetVisibleFlag(bool v) override { visible = v; }
    float GetCameraDistance2() const override { return distance2; }
    void SetBatchBounds(const Vector3d& p, float r) override {
        position = p;
        radius = r;
    }
    void Render() override { ++renders; }
};

}  // namespace sw

class StaticWorldTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Each test runs in a process of its own, several at once: the file is written aside and renamed into
        // place, so a reader never meets it half written.
        static char folder[] = "staticworld_app";
        mkdir(folder, 0755);
        const std::vector<uint8_t> bytes = sw::ShaderFileBytes();
        const std::string aside = std::string(folder) + "/shaderSettings." + std::to_string(getpid());
        std::FILE* f = std::fopen(aside.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ASSERT_EQ(std::rename(aside.c_str(), "staticworld_app/shaderSettings.bar"), 0);
        char* saved = _thePath;
        _thePath = folder;
        ASSERT_EQ(lib->Init3DShaders(), 0);
        _thePath = saved;
        gxRenderGroup::s_xx_total = 0;
    }

    // Init with these objects, in this order.
    void Build(std::vector<sw::Object*> objects) {
        placed.assign(objects.begin(), objects.end());
        group.Init(placed.data(), static_cast<int>(placed.size()));
    }
    // One frame of the given bucket calls, after the frame's ordering.
    Surface DrawBuckets(std::initializer_list<int> buckets) {
        BeginFrame();
        group.OrderRenderGroups(placed.data(), static_cast<int>(placed.size()));
        for (int b : buckets) group.RenderGroups(b, false);
        return EndFrame();
    }
    // A bucket's list in order.
    std::vector<const gxRenderItem*> List(int bucket) const {
        std::vector<const gxRenderItem*> out;
        for (const gxRenderItem* i = group.ListHead(bucket); i != nullptr; i = i->next) out.push_back(i);
        return out;
    }

    std::vector<StaticWorldObject*> placed;
    gxRenderGroup group;
};

inline bool NearRgb(const uint8_t* p, int r, int g, int b, int tolerance = 2) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

inline std::string ShowRgb(const uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}
