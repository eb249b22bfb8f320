// Lib3D: the one renderer (g_pLib3D), over the OpenGL ES 1.1 context of the surface. main creates it once the
// surface exists and calls Init3D and Init3DShaders; Game deletes it at the end. Every drawing subsystem goes
// through it: the frame bracket, the perspective turned for the screen orientation, the frustum test, the
// matrix stacks, the vertex-format registry, billboards, a shadow copy of the OpenGL state that skips calls
// whose value is already set, texture binding, fog, and the 2D batcher of the menus and the HUD.
//
// Sections follow the source files: Lib3D.cpp (life, frame bracket, small services), Lib3D_Projection.cpp
// (projection, far clip, viewport, culling tests), Lib3D_Matrices.cpp (palette, normal and post-texture
// matrices, the DOT3 light), Lib3D_VtxFmt.cpp (vertex formats), Lib3D_Billboard.cpp, Lib3D_RenderState.cpp
// (the cached setters), Lib3D_Fog.cpp, Lib3D_Textures.cpp (texture units and texture matrices), Lib3D_2D.cpp
// (the 2D batcher).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"
#include "Lib3D/render/GXTypes.h"
#include "Lib3D/render/MtxStack.h"

class CCamera;
class LibEffects;  // the bloom post-process
class ShaderMgr;   // the shader presets of "shaderSettings.bar"
class Texture;     // one OpenGL texture of a texture pack

// --- Constants -------------------------------------------------------------------------------------------------

constexpr float k_NearClip = 32.0f;
constexpr float k_FarClip = 20000.0f;             // also the unit of the fog interval
constexpr float k_FarClipReflection = 10000.0f;   // the reflection passes
constexpr float k_FarClipTransparent = 19600.0f;  // offered; nothing uses it
constexpr float k_DefaultFovDeg = 50.0f;          // across the long side of the landscape picture
constexpr float k_DefaultAspect = 0.6666667f;     // height / width of the render target
constexpr int32_t k_RenderTargetWidth = 480;      // the landscape picture
constexpr int32_t k_RenderTargetHeight = 320;

constexpr int32_t k_MatrixModeModelView = 0;
constexpr int32_t k_MatrixModeProjection = 1;
constexpr int k_ProjStackCapacity = 8;
constexpr int k_PosStacks = 9;  // the model-view stack and the eight skinning positions
constexpr int k_ModelViewCapacity = 16;
constexpr int k_PosStackCapacity = 1;
constexpr int k_NormalMatrices = 9;
constexpr int k_TexStacks = 10;
constexpr int k_TexStackCapacity = 2;
constexpr int k_TexStackIdBase = 30;  // texture stack j has the identifier 30 + 3j
constexpr int k_PostTexMatrices = 10;
constexpr int k_PostTexIdBase = 64;  // GetPostTexMatrix(64 + 3i) is post-texture matrix i
constexpr int k_TexMatrixIdStep = 3;
constexpr int k_PaletteMatrices = 9;  // the palette slots a skinned display list may fill

constexpr int k_VtxFmtRecords = 8;   // record 0 is never used: ids 1 to 7
constexpr int k_VtxFmtEntries = 29;  // per record, the end entry included

constexpr int k_TextureUnits = 8;
constexpr int k_TexEnvUnits = 2;  // units whose environment mode is cached
constexpr int k_ForcedStages = 4;
constexpr int k_MaterialChannels = 2;  // 0 front faces, 1 back faces

constexpr int k_Batch2DQuads = 128;
constexpr int k_Batch2DLines = 128;
constexpr int k_VertsPerQuad = 6;  // two triangles: c0 c1 c2 and c3 c0 c2
constexpr int k_VertsPerLine = 2;
constexpr int32_t k_NoTextureKey = -1;  // Set2DTexture(0xffffff, 255, ...): no texture
constexpr int32_t k_NoTexture2D = 0xffffff;
constexpr int32_t k_NoFrame2D = 255;

// Codes of Init3D and Init3DShaders.
constexpr int k_Init3DErrPositions = -10;  // quad or line positions
constexpr int k_Init3DErrColors = -11;     // quad or line colours
constexpr int k_Init3DErrTexCoords = -12;  // quad texture coordinates
constexpr int k_Init3DErrShaderMgr = -100;
constexpr int k_Init3DErrShaders = -101;

// The far clip of the reflection passes, and of transparent objects (not used).
float g_far_clip_reflection();
float g_far_clip_transparent();

// Fast reciprocal square root: one Newton step from a guess made on the bits of x.
float InvSqrt(float x);

// --- Data, by concern ------------------------------------------------------------------------------------------

// Fields that other subsystems write directly; the renderer only gives them their first values.
struct RenderSettings {
    int32_t forcedShader = -1;  // 0 or more: replaces the shader of whatever is drawn (2D flush, meshes, world)
    std::array<Texture*, k_ForcedStages> forcedTextures{};  // per stage, bound instead of the mesh's own
    int32_t renderPassFilter = 0;  // 0, 1 or 2: which object groups the current pass draws (race scene)
    std::array<float, 2> reflectionAlpha{0.3f, 0.3f};  // eased by the race scene into its reflection shaders
    uint8_t lock2DPass = 0;              // the race scene's own 2D layer: Begin/End2DRendering leave matrices and depth
    uint8_t boundTextureCacheValid = 0;  // 0: EnableTexMap always rebinds (the texture loader clears it)
    GXColor forcedColor;                 // set by setForcedColor; read when a shader is applied
    uint8_t forcedColorOn = 0;
};

// The vertex-format registry: eight records of attribute lists ended by GX_ATTR_END.
struct VertexFormatTable {
    std::array<std::array<GXVtxAttrFmtList, k_VtxFmtEntries>, k_VtxFmtRecords> records{};
    int32_t count = 1;             // records in use, the unused record 0 included
    GXVtxFmt format2D = 0;         // the 2D batch (1)
    GXVtxFmt formatBillboard = 0;  // billboards (2)
};

// The matrix stacks and the matrices kept beside them.
struct MatrixState {
    ProjMtxStack projection;
    int32_t mode = k_MatrixModeModelView;
    std::array<CMatrix, k_NormalMatrices> normal;
    std::array<PosMtxStack, k_PosStacks> position;     // [0] is the model-view stack
    GenericMtxStack* current = nullptr;                // the projection stack or the model-view stack
    std::array<float, k_MatrixElements> loadBuffer{};  // a matrix on its way to glLoadMatrixf
    CMatrix perspective;  // the 3D projection; Begin2DRendering borrows the slot for its own matrices
    std::array<TexMtxStack, k_TexStacks> texture;
    std::array<CMatrix, k_PostTexMatrices> postTexture;
    std::array<float, k_MatrixElements> shear{};  // kept for callers; nothing reads it
    uint8_t shearValid = 0;
};

// The processor's matrix palette. OpenGL here has no palette extension, so skinned meshes are blended on the
// processor (SkinVertices) with the matrices that SetPaletteMtx keeps here, and drawn with the model-view
// as it stands.
struct SkinPalette {
    std::array<CMatrix, k_PaletteMatrices> matrices;
};

// One vertex buffer to blend: `count` vertices, each naming `influences` palette slots and weights.
struct SkinJob {
    int32_t count = 0;
    int32_t influences = 1;
    const uint8_t* slots = nullptr;    // influences bytes a vertex
    const float* weights = nullptr;    // influences floats a vertex
    const float* positions = nullptr;  // x, y, z at positionStride bytes apart
    int32_t positionStride = 0;        // 0: tightly packed
    const float* normals = nullptr;    // optional, likewise
    int32_t normalStride = 0;
    float* outPositions = nullptr;  // x, y, z a vertex, packed
    float* outNormals = nullptr;    // written when normals is given
};

// Field of view, render target, frustum side planes and far clip.
struct ProjectionState {
    float fovDeg = k_DefaultFovDeg;
    float aspect = k_DefaultAspect;  // height / width
    float fovRad = 0.0f;
    int32_t renderTargetWidth = k_RenderTargetWidth;
    int32_t renderTargetHeight = k_RenderTargetHeight;
    Vector3d yPlanes;  // (0, vy, vz): the top and bottom planes, mirrored by the sign of y
    Vector3d xPlanes;  // (hx, 0, hz): the left and right planes
    float farClip = k_FarClip;
};

// The shadow copy of the OpenGL state; −1 is "not known", so the next setter always reaches OpenGL.
struct RenderStateCache {
    int32_t depthTest = -1;
    int32_t depthFunc = -1;
    int32_t depthMask = -1;
    int32_t blendMode = -1;
    int32_t blendSrc = -1;
    int32_t blendDst = -1;
    int32_t alphaFunc = -1;
    uint8_t alphaRef = 0;
    int32_t culling = -1;  // 0 none, 1 front, 2 back, 3 both
    std::array<int32_t, k_TexEnvUnits> texEnvMode{-1, -1};
    GXColor clearColor;
    uint8_t lighting = 0;
    uint8_t vertexArray = 0;
    uint8_t colorArray = 0;
    uint8_t normalArray = 0;
    uint8_t texCoordArray = 0;  // stored, never compared
};

// Ambient and diffuse colours of the two material channels, as Init3D and the shaders last wrote them.
struct MaterialColours {
    std::array<GXColor, k_MaterialChannels> ambient{};
    std::array<GXColor, k_MaterialChannels> diffuse{};
};

// Texture units: which is active (with texturing enabled on it) and what each holds.
struct TextureUnitCache {
    int32_t active = -1;  // none
    std::array<const Texture*, k_TextureUnits> bound{};
    std::array<int32_t, k_TextureUnits> names{-1, -1, -1, -1, -1, -1, -1, -1};
};

// Fog as last sent; for reading back.
struct FogState {
    int32_t type = GX_FOG_NONE;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    float start = 0.0f;  // fractions of k_FarClip
    float end = 0.0f;
};

// A landscape rectangle (x, y, w, h): viewports and the scissor box.
struct ClipRect {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t w = 0;
    uint32_t h = 0;
};

// The 2D batch: up to 128 quads and 128 lines of the landscape picture, drawn at a flush.
struct Batch2D {
    uint32_t color = 0;  // 0xAARRGGBB of fills and lines
    int32_t quadCount = 0;
    std::unique_ptr<int16_t[]> quadPositions;  // x, y a vertex
    std::unique_ptr<uint8_t[]> quadColors;     // r, g, b, a a vertex
    std::unique_ptr<float[]> quadTexCoords;    // u, v a vertex
    int32_t lineCount = 0;
    std::unique_ptr<int16_t[]> linePositions;
    std::unique_ptr<uint8_t[]> lineColors;
    int32_t textureKey = k_NoTextureKey;  // texture id << 8 | frame
    int32_t texturePackage = 0;
    Texture* directTexture = nullptr;  // replaces the key while set (DrawTexture)
    ClipRect clip;
};

// Drawn triangles and vertices of the frame; the static world and the object renderers add to them.
struct PerfCounters {
    int32_t triangles = 0;
    int32_t vertices = 0;
    int32_t indices = 0;  // the particle pass counts what it draws by indices
};

class Lib3D {
public:
    // --- Lib3D.cpp: life, frame bracket, small services -------------------------------------------------------
    Lib3D();
    ~Lib3D();
    Lib3D(const Lib3D&) = delete;
    Lib3D& operator=(const Lib3D&) = delete;

    // The OpenGL state, the 2D arrays, the formats and the shader manager; 0 or a k_Init3DErr code.
    int Init3D();
    int Init3DShaders();  // the shader records; 0 or k_Init3DErrShaders

    void CreatePostProcess();
    LibEffects* PostProcess();  // made first when missing
    void DestroyPostProcess();
    void Terminate() { DestroyPostProcess(); }
    void ReInit();  // clears the 2D colour

    // Opens and closes one drawn frame around a state's drawing.
    void BeginRendering();
    void EndRendering();
    void ResetPerfCounters();

    // r, g, b, a in 0-255; any negative value switches the forced colour off.
    void setForcedColor(float r, float g, float b, float a);
    void SetColorMask(bool color, bool alpha);
    // Binds t on stage 0 and clears what a copy of that format would take; no copy is made. Nothing calls it.
    void CopyTexFromEFB(Texture* t, int x, int y, _GXTexFmt fmt);
    // 1 when the extension string holds name as a whole blank-separated word; 0 for an empty name or one
    // with a blank.
    static int gltIsExtSupported(const char* name);
    CCamera* GetCamera() const { return m_pCamera.get(); }

    // Offered to the renderer's callers; they do nothing.
    void InitVI() {}
    void DbgPerfs() {}
    void SaveGX() {}
    void RestoreGX() {}
    void DBG_BeginRendering() {}
    void DBG_EndRendering() {}
    void DrawTexture(Texture*, int, int, int, int, int) {}
    void CreateSurface() {}

    // --- Lib3D_Projection.cpp: projection, far clip, viewport, culling tests ---------------------------------
    // Stores the field of view (degrees) and the aspect (height / width) and derives the frustum side planes.
    void SetFOV(float fovDeg, float aspect);
    // The perspective of the stored field of view, turned for the orientation, as the only projection level;
    // the model-view stack reset to one identity level.
    void ApplyFOV();
    void PushFarClip(float farClip);  // one projection level with that far plane
    void PopFarClip();
    void SetMatrixMode(int mode);  // 0 model-view, 1 projection; other values are only stored
    // A rectangle of the landscape picture, mapped onto the portrait surface.
    void SetViewport(int x, int y, int w, int h);
    float GetAspectRatio() const;
    void SetRendertargetWidth(int w) { m_projection.renderTargetWidth = w; }
    void SetRendertargetHeight(int h) { m_projection.renderTargetHeight = h; }
    int GetRendertargetWidth() const { return m_projection.renderTargetWidth; }
    int GetRendertargetHeight() const { return m_projection.renderTargetHeight; }
    void SynchronizeRenderTargetDimensions();
    float GetFarClip() const { return m_projection.farClip; }

    // 1 when a camera-space sphere (the camera looks down −z) may be seen, 0 when it lies wholly outside.
    int SphereInFrustum(const Vector3d& c, float r) const;
    // 1 when ra² + rb² exceeds |a − b|²: the squared radii are summed, as the scene's tests expect.
    // TODO: the overload on two StaticSceneObjects (their positions and bounding radii) with the race scene.
    static int IsIntersectionOccurs(const Vector3d& a, const Vector3d& b, float ra, float rb);

    // --- Lib3D_Matrices.cpp: palette, normal and post-texture matrices, the DOT3 light ----------------------
    // Skinned (select): m becomes palette matrix index, for SkinVertices. Otherwise index 0 loads the transpose
    // of m into the current OpenGL matrix and other indices do nothing.
    void SetPaletteMtx(int index, const CMatrix* m, bool select);
    void SkinVertices(const SkinJob& job) const;
    void SetNormalMtx(int slot, const CMatrix* m, float scale);  // the 3×3 part, times scale below 0.9999
    void SetPostTexMatrix(int i, const CMatrix* m);
    CMatrix* GetPostTexMatrix(int id);         // post-texture matrix (id − 64) / 3
    void SetShearMatrixFloat(const float* m);  // null marks it invalid
    // The light direction in the object space of m's rotation, normalised and packed as 0.5 + 0.5·v.
    static Vector3d ComputeDOT3Light(const CMatrix* m, Vector3d light);

    // --- Lib3D_VtxFmt.cpp: vertex formats ---------------------------------------------------------------------
    // The id (1 to 7) of the first record that covers list, else of a new record holding it; −1 when the table
    // is full or list has no end within a record.
    int RegisterVtxFmt(const GXVtxAttrFmtList* list);
    static int IsVtxSubFormat(const GXVtxAttrFmtList* a, const GXVtxAttrFmtList* b);
    // Writes the count, type and fraction of attr in format fmt through the pointers that are not null;
    // nothing when the format lacks it.
    void GetVtxAttrFmt(GXVtxFmt fmt, _GXAttr attr, _GXCompCnt* cnt, _GXCompType* type, uint8_t* frac) const;
    int Register2DVtxFmt();
    int RegisterBillboardFmt();

    // --- Lib3D_Billboard.cpp: camera-facing quads, flat strips -------------------------------------------------
    // A quad w × h centred at p facing the camera's eye (z up), scaled by the distance when asked, in colour
    // c with texture coordinates (tx0, ty0) to (tx1, ty1). The caller sets the shader and texture first.
    void drawBillboard(GXColor c, const Vector3d& p, float w, float h, bool scaleByDistance, float tx0, float ty0,
                       float tx1, float ty1, float unused);
    // A triangle strip of vertexCount positions (x, y, z each) in one colour (r, g, b, a from 0 to 1), without
    // texture coordinates or vertex colours, in the current matrices: the shape of a debugging aid.
    void DrawFlatStrip(const float* positions, int vertexCount, const std::array<float, 4>& rgba);

    // --- Lib3D_RenderState.cpp: the cached setters ------------------------------------------------------------
    void SetDepthTest(int enable, int func, int mask);
    void SetBlending(_GXBlendMode mode, int src, int dst);
    void SetAlphaTest(int func, uint8_t ref);
    void SetCulling(int mode);
    void SetTexEnvMode(int unit, int mode);  // on the active unit; unit picks the cache entry
    void SetClearColor(const GXColor& c);
    void EnableLighting(bool on);
    void SetLightModelAmbient(const float rgba[4]);  // the scene ambient that lights add to; sent every time
    void EnableClientStateVertexArray(bool on);
    void EnableClientStateColorArray(bool on);
    void EnableClientStateNormalArray(bool on);
    void EnableClientStateTextureCoordArray(bool on);  // sent every time
    void SetClientActiveTextureARB(int unitEnum);      // GL_TEXTURE0 + n, sent every time
    void SetAmbClr(int channel, const GXColor& c);
    void SetMtlClr(int channel, const GXColor& c);
    // Forgets depth, blending, alpha test, culling and the environment modes, so that the next setters reach
    // OpenGL; the race scene and the garage call it when they start drawing.
    void InvaliadateRenderState();

    // --- Lib3D_Fog.cpp ----------------------------------------------------------------------------------------
    void EnableFog();
    void DisableFog();
    void SetFogType(_GXFogType t);
    void SetFogInterval(float start, float end);  // fractions of k_FarClip
    void SetFogColor(uint8_t r, uint8_t g, uint8_t b);

    // --- Lib3D_Textures.cpp: texture units and texture matrices ----------------------------------------------
    void EnableTexMap(int unit, Texture* t, int frame);
    void DisableTexMap(int unit);
    void DisableUnusedTexMap(int used);  // 0: units 1 and 0; 1: unit 1; 2 or more: none
    void TempBindTexture2D(int name);    // for the texture loader, on the active unit
    void RestoreTexMatrix(int unit);
    void TranslateTexMatrix(float x, float y, float z, int unit);
    void RotateTexMatrix(float unused0, float unused1, float angleDeg, int unit);  // about the texture's centre

    // --- Lib3D_2D.cpp: the 2D batcher -------------------------------------------------------------------------
    // Callers draw in the 480 × 320 landscape picture, origin top left, y down.
    void setColor(uint32_t argb) { m_2d.color = argb; }
    void fillRect(int x, int y, int w, int h);
    void fill2DQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
    void draw2DLine(int x0, int y0, int x1, int y1);
    void draw2DRect(int x, int y, int w, int h);
    void fillArc(int cx, int cy, int rx, int ry, float a0, float a1, int n);
    // A textured quad; rgb 0xRRGGBB, alpha 255 − bits 16-23 of flags, uv the u, v of corners c0 to c3.
    void paint2DModule(int x, int y, int w, int h, int flags, const float* uv, int rgb);
    void paint2DModuleCoords(const int16_t* corners, int flags, const float* uv);
    void Set2DTexture(int tex, int frame, int package);
    void Set2DTexture(Texture* t);
    void Flush2D();
    void Begin2DRendering();
    void End2DRendering();
    void SetClip(int x, int y, int w, int h);
    const ClipRect& GetClip() const { return m_2d.clip; }
    void InitGX();
    // One textured quad drawn at once: source rectangle (sx0, sy0)-(sx1, sy1) of a texW × texH texture.
    void DrawTexture(Texture* t, int x, int y, int w, int h, int sx0, int sy0, int sx1, int sy1, int texW, int texH,
                     int transparency);

    // --- Data ---------------------------------------------------------------------------------------------------
    RenderSettings m_settings;
    std::unique_ptr<LibEffects> m_pPostProcess;  // made by Init3D (CreatePostProcess)
    VertexFormatTable m_formats;
    MatrixState m_matrices;
    SkinPalette m_palette;
    MaterialColours m_materials;
    TextureUnitCache m_textures;
    std::unique_ptr<ShaderMgr> m_pShaderMgr;  // made by Init3D, filled by Init3DShaders
    ProjectionState m_projection;
    Batch2D m_2d;
    std::unique_ptr<CCamera> m_pCamera;
    PerfCounters m_perf;
    RenderStateCache m_state;
    FogState m_fog;

public:
    // The game owns the screen's orientation: it sets the query and the matrix turn for it.
    using OrientationQuery = int (*)();
    using OrientationTurn = void (*)(CMatrix& m, bool withScreenOffset);
    static void SetOrientationHooks(OrientationQuery query, OrientationTurn turn) {
        s_orientationQuery = query;
        s_orientationTurn = turn;
    }

private:
    // Orientation of the game's screen, and the turn of a matrix for it. The game owns the orientation and sets
    // the two hooks; without them the orientation is 0 and nothing is turned.
    static int Orientation();
    static void TurnForOrientation(CMatrix& m, bool withScreenOffset);
    static ClipRect ToSurface(int x, int y, int w, int h);  // a landscape rectangle on the portrait surface
    void BuildPerspective(float farClip);
    void ResetVtxFormats();
    int Alloc2DBuffers();
    void SendModelViewTop();
    void SendAmbClr(int channel, const GXColor& c);
    void SendMtlClr(int channel, const GXColor& c);
    void BindTexMap(int unit, const Texture* t, int32_t name);
    void BeginTextureMatrix(int unit);
    void EndTextureMatrix(int unit);
    Texture* Current2DTexture(int& frame) const;
    void AppendQuad(const int16_t* corners, const uint8_t* rgba, const float* uv);
    void AppendLine(int x0, int y0, int x1, int y1);
    void CountQuad();
    void DrawQuads();
    void DrawLines();
    void Apply2DShader(bool textured);

private:
    static inline OrientationQuery s_orientationQuery = nullptr;
    static inline OrientationTurn s_orientationTurn = nullptr;
};

extern Lib3D* g_pLib3D;

// What the renderer counts for the debug statistics: glDrawElements calls and bytes of the textures bound, both
// since the game last cleared them.
struct RenderCounters {
    int32_t drawElementsCalls = 0;
    int32_t textureBytesBound = 0;
};
extern RenderCounters g_renderCounters;

// Draws an OpenGL texture name as Lib3D::DrawTexture does (the bloom effect of the game object).
void DrawTexture(int glName, int x, int y, int w, int h, int sx0, int sy0, int sx1, int sy1, int texW, int texH,
                 int transparency);
