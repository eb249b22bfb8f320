// The renderer core: vertex formats, the landscape viewport on the portrait surface, the frustum test at the
// picture's edge, the perspective with its portrait turn and far-clip levels, billboards and fog drawn on the
// real context, and the small services.
#include <cmath>
#include <numbers>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/render/Camera.h"
#include "RenderFixture.h"

namespace {

using Fmt = GXVtxAttrFmtList;
constexpr Fmt k_End{};

class RendererCore : public RenderTest {};

TEST_F(RendererCore, VertexFormatsReuseCoveringRecordsAndRefuseAnEighth) {
    EXPECT_EQ(lib->m_formats.format2D, 1);
    EXPECT_EQ(lib->m_formats.formatBillboard, 2);
    const Fmt positionXy[] = {{GX_ATTR_POSITION, GX_COUNT_POS_XY, GX_TYPE_S16, 0}, k_End};
    EXPECT_EQ(lib->RegisterVtxFmt(positionXy), 1);
    const Fmt positionXyz[] = {{GX_ATTR_POSITION, GX_COUNT_POS_XYZ, GX_TYPE_F32, 0}, k_End};
    EXPECT_EQ(lib->RegisterVtxFmt(positionXyz), 2);
    const Fmt fracHighBits[] = {{GX_ATTR_POSITION, GX_COUNT_POS_XY, GX_TYPE_S16, 0x100}, k_End};
    EXPECT_EQ(lib->RegisterVtxFmt(fracHighBits), 1);  // only the low byte of the fraction counts

    // Five new formats fill records 3 to 7; the next one is refused, a covered one still found.
    for (int i = 0; i < 5; ++i) {
        const Fmt fixed[] = {{GX_ATTR_POSITION, GX_COUNT_POS_XYZ, GX_TYPE_S16, i + 1}, k_End};
        EXPECT_EQ(lib->RegisterVtxFmt(fixed), 3 + i);
    }
    const Fmt eighth[] = {{GX_ATTR_POSITION, GX_COUNT_POS_XYZ, GX_TYPE_S16, 9}, k_End};
    EXPECT_EQ(lib->RegisterVtxFmt(eighth), -1);
    const Fmt fifth[] = {{GX_ATTR_POSITION, GX_COUNT_POS_XYZ, GX_TYPE_S16, 3}, k_End};
    EXPECT_EQ(lib->RegisterVtxFmt(fifth), 5);

    const Fmt empty[] = {k_End};
    const Fmt colour[] = {{GX_ATTR_COLOR0, GX_COUNT_CLR_RGBA, GX_TYPE_RGBA8, 0}, k_End};
    EXPECT_EQ(Lib3D::IsVtxSubFormat(empty, colour), 1);
    EXPECT_EQ(Lib3D::IsVtxSubFormat(colour, empty), 0);
    EXPECT_EQ(Lib3D::IsVtxSubFormat(colour, positionXy), 0);

    _GXCompCnt cnt = GX_COUNT_POS_XY;
    _GXCompType type = GX_TYPE_S16;
    uint8_t frac = 7;
    lib->GetVtxAttrFmt(2, GX_ATTR_POSITION, &cnt, &type, &frac);
    EXPECT_EQ(cnt, GX_COUNT_POS_XYZ);
    EXPECT_EQ(type, GX_TYPE_F32);
    EXPECT_EQ(frac, 0);
    lib->GetVtxAttrFmt(3, GX_ATTR_COLOR0, &cnt, &type, &frac);  // absent: nothing written
    EXPECT_EQ(cnt, GX_COUNT_POS_XYZ);
    type = GX_TYPE_S16;
    lib->GetVtxAttrFmt(1, GX_ATTR_TEXCOORD7, &cnt, &type, nullptr);
    EXPECT_EQ(type, GX_TYPE_F32);
}

TEST_F(RendererCore, LandscapeViewportLandsTurnedOnThePortraitSurface) {
    const struct {
        int x, y, w, h;
        GLint gx, gy, gw, gh;
    } cases[] = {
        {0, 0, 480, 320, 0, 0, 320, 480},
        {10, 20, 100, 50, 250, 370, 50, 100},
        {0, 0, 240, 160, 160, 240, 160, 240},  // the top-left quarter: the surface's top-right
    };
    for (const auto& c : cases) {
        lib->SetViewport(c.x, c.y, c.w, c.h);
        GLint v[4] = {};
        glGetIntegerv(GL_VIEWPORT, v);
        EXPECT_EQ(v[0], c.gx) << c.x << "," << c.y;
        EXPECT_EQ(v[1], c.gy);
        EXPECT_EQ(v[2], c.gw);
        EXPECT_EQ(v[3], c.gh);
    }
}

// fov 50°: c = tan 25° = 0.466308. At depth 1000 the picture reaches x = ±466.3 (its long side) and y = ±310.9
// (× aspect 2/3). The side planes lie wider: x planes (0.819438, 0, −0.573167) cut at x = ±699.5, y planes
// (0, 0.906308, −0.422618) at y = ±466.3.
TEST_F(RendererCore, SphereInFrustumAtThePictureEdgeAndTheClipPlanes) {
    const struct {
        float x, y, z, r;
        int inside;
    } cases[] = {
        {0, 0, -20, 5, 0},       {0, 0, -100, 1, 1},         // in front of the near plane / well inside
        {0, 0, -31, 0.5f, 0},    {0, 0, -31, 1.5f, 1},       // near plane at −32
        {0, 0, -20001, 0.5f, 0}, {0, 0, -20000.5f, 1, 1},    // far plane at −20000
        {466, 0, -1000, 1, 1},   {-466, 0, -1000, 1, 1},     // the picture's right and left edges
        {466, 310, -1000, 1, 1}, {-466, -310, -1000, 1, 1},  // its corners
        {800, 0, -1000, 1, 0},   {-800, 0, -1000, 1, 0},     // 82.4 beyond an x plane
        {800, 0, -1000, 100, 1},                             // ... straddling it
        {0, 500, -1000, 1, 0},   {0, -500, -1000, 1, 0},     // 30.5 beyond a y plane
        {0, 500, -1000, 40, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lib->SphereInFrustum(Vector3d(c.x, c.y, c.z), c.r), c.inside) << c.x << "," << c.y << "," << c.z;
    }
    lib->PushFarClip(k_FarClipReflection);
    EXPECT_EQ(lib->SphereInFrustum(Vector3d(0, 0, -10002), 1), 0);
    lib->PopFarClip();
    EXPECT_EQ(lib->SphereInFrustum(Vector3d(0, 0, -10002), 1), 1);
}

TEST_F(RendererCore, IntersectionSumsTheSquaredRadii) {
    const Vector3d a(0, 0, 0);
    const Vector3d b(3, 4, 0);                                 // 5 apart
    EXPECT_EQ(Lib3D::IsIntersectionOccurs(a, b, 3, 3), 0);     // 9 + 9 < 25, though the spheres overlap
    EXPECT_EQ(Lib3D::IsIntersectionOccurs(a, b, 3, 4.1f), 1);  // 9 + 16.81 > 25
}

std::array<GLfloat, 16> Projection() {
    std::array<GLfloat, 16> m{};
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
}

// A perspective of near 32 and far f has, in OpenGL's column order, element 10 = (f + 32) / (32 − f) and
// element 14 = 2·32·f / (32 − f); the quarter turn about z leaves the depth row alone.
TEST_F(RendererCore, FarClipLevelsPushAndPopTheProjection) {
    lib->BeginRendering();
    EXPECT_EQ(lib->m_matrices.projection.Depth(), 0);
    EXPECT_EQ(lib->m_matrices.position[0].Depth(), 0);
    const std::array<GLfloat, 16> standard = Projection();
    EXPECT_NEAR(standard[10], -1.0032051f, 1e-6);
    EXPECT_NEAR(standard[14], -64.10256f, 1e-3);

    lib->PushFarClip(10000.0f);
    EXPECT_EQ(lib->m_matrices.projection.Depth(), 1);
    EXPECT_EQ(lib->GetFarClip(), 10000.0f);
    const std::array<GLfloat, 16> reflection = Projection();
    EXPECT_NEAR(reflection[10], -1.0064205f, 1e-6);
    EXPECT_NEAR(reflection[14], -64.20546f, 1e-3);

    lib->PopFarClip();
    EXPECT_EQ(lib->m_matrices.projection.Depth(), 0);
    EXPECT_EQ(lib->GetFarClip(), k_FarClip);
    EXPECT_EQ(Projection(), standard);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    lib->EndRendering();
    EXPECT_EQ(lib->m_matrices.projection.Depth(), -1);
    EXPECT_EQ(lib->m_matrices.position[0].Depth(), -1);
}

// Draws a camera-space triangle list in one colour, with the model-view at identity.
void DrawCameraSpace(Lib3D& lib, const std::vector<GLfloat>& xyz, GLubyte r, GLubyte g, GLubyte b) {
    const CMatrix identity;
    lib.SetPaletteMtx(0, &identity, false);
    lib.DisableUnusedTexMap(0);
    lib.EnableClientStateColorArray(false);
    lib.EnableClientStateTextureCoordArray(false);
    lib.EnableClientStateVertexArray(true);
    glColor4ub(r, g, b, 255);
    glVertexPointer(3, GL_FLOAT, 0, xyz.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(xyz.size() / 3));
}

bool Near(const uint8_t* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// A camera-space rectangle over the upper right of the view: x 0 to 466 (the right half), y 0 to 311 (the top
// half) at depth 1000. Upright, it fills the top-right quarter of the landscape picture.
TEST_F(RendererCore, PerspectiveIsTurnedOntoThePortraitSurface) {
    BeginFrame();
    lib->SetDepthTest(0, GL_ALWAYS, 1);
    const float x = 466.3077f;
    const float y = 310.8718f;
    DrawCameraSpace(*lib, {0, 0, -1000, x, 0, -1000, x, y, -1000, 0, 0, -1000, x, y, -1000, 0, y, -1000}, 255, 0, 0);
    const Surface s = EndFrame();
    s.SavePicture("Lib3D_perspective.png");

    const struct {
        int px, py;
        bool red;
    } cases[] = {
        {245, 5, true},  {475, 5, true},    {475, 155, true}, {245, 155, true},   // the top-right quarter
        {235, 5, false}, {245, 165, false}, {5, 5, false},    {475, 315, false},  // and nowhere else
    };
    for (const auto& c : cases) {
        const uint8_t* p = s.Picture(c.px, c.py);
        EXPECT_TRUE(c.red ? Near(p, 255, 0, 0, 0) : Near(p, 255, 255, 255, 0)) << c.px << "," << c.py;
    }
}

// A quad filling the view at depth 1000 in red; linear fog over 0 to f·20000 mixes in (1 − 1000 / (f·20000)).
TEST_F(RendererCore, FogMixesItsColourByDistance) {
    const struct {
        bool on;
        float end;
        uint8_t fr, fg, fb;
        int r, g, b;
    } cases[] = {
        {false, 0.1f, 0, 0, 255, 255, 0, 0},  {true, 0.1f, 0, 0, 255, 128, 0, 128},  // halfway to the fog's end
        {true, 0.05f, 0, 0, 255, 0, 0, 255},                                         // at its end
        {true, 0.1f, 0, 255, 0, 128, 128, 0},                                        // another colour
        {true, 1.0f, 0, 0, 255, 242, 0, 13},                                         // 1000 of 20000: 5 %
    };
    for (const auto& c : cases) {
        BeginFrame();
        lib->SetFogType(GX_FOG_LINEAR);
        lib->SetFogInterval(0.0f, c.end);
        lib->SetFogColor(c.fr, c.fg, c.fb);
        c.on ? lib->EnableFog() : lib->DisableFog();
        lib->SetDepthTest(1, GL_LEQUAL, 1);
        const float h = 2000;
        DrawCameraSpace(*lib, {-h, -h, -1000, h, -h, -1000, h, h, -1000, -h, -h, -1000, h, h, -1000, -h, h, -1000}, 255,
                        0, 0);
        lib->DisableFog();
        const Surface s = EndFrame();
        if (c.on && c.end == 0.1f && c.fb == 255) s.SavePicture("Lib3D_fog.png");
        EXPECT_TRUE(Near(s.Picture(240, 160), c.r, c.g, c.b, 2))
            << c.end << ": " << int(s.Picture(240, 160)[0]) << "," << int(s.Picture(240, 160)[1]) << ","
            << int(s.Picture(240, 160)[2]);
    }
}

// The camera 1000 before the origin looking along +y (z up); a billboard 200 wide and 100 high at the origin
// faces it. The picture spans 2·1000·tan 25° = 932.6 units across 480 pixels and 621.7 up 320, so the sprite
// covers 102.9 × 51.5 pixels about the centre.
TEST_F(RendererCore, BillboardFacesTheCameraAtItsSize) {
    const struct {
        float w, h;
        bool byDistance;
    } cases[] = {{200, 100, false}, {0.2f, 0.1f, true}};
    for (const auto& c : cases) {
        BeginFrame();
        CCamera* camera = lib->GetCamera();
        camera->setPos(0, -1000, 0, k_IParamJump, 0);
        camera->LookAt(0, 0, 0);
        camera->update();
        lib->SetPaletteMtx(0, &camera->m_viewMtx, false);
        lib->SetDepthTest(0, GL_ALWAYS, 1);
        lib->DisableUnusedTexMap(0);
        lib->drawBillboard(GXColor{0, 0, 255, 255}, Vector3d(0, 0, 0), c.w, c.h, c.byDistance, 0, 0, 1, 1, 0);
        const Surface s = EndFrame();
        if (!c.byDistance) s.SavePicture("Lib3D_billboard.png");
        const struct {
            int px, py;
            bool blue;
        } probes[] = {{240, 160, true},  {190, 136, true},  {289, 184, true},  // inside the corners
                      {186, 160, false}, {294, 160, false}, {240, 132, false}, {240, 188, false}};
        for (const auto& p : probes) {
            const uint8_t* pixel = s.Picture(p.px, p.py);
            EXPECT_TRUE(p.blue ? Near(pixel, 0, 0, 255, 0) : Near(pixel, 255, 255, 255, 0))
                << p.px << "," << p.py << (c.byDistance ? " by distance" : "");
        }
    }
}

TEST_F(RendererCore, PaletteMatricesBlendOnTheProcessor) {
    CMatrix shift;
    shift.DefTranslate(10, 0, 0);
    CMatrix turn;
    turn.DefRotateZ(std::numbers::pi_v<float> / 2);  // x → y
    lib->SetPaletteMtx(1, &shift, true);
    lib->SetPaletteMtx(2, &turn, true);
    const float positions[] = {1, 0, 0, 1, 0, 0};
    const float normals[] = {1, 0, 0, 1, 0, 0};
    const uint8_t slots[] = {1, 2, 2, 200};  // vertex 0: half shifted, half turned; vertex 1: turned, a bad slot
    const float weights[] = {0.5f, 0.5f, 1.0f, 1.0f};
    float outP[6] = {};
    float outN[6] = {};
    SkinJob job;
    job.count = 2;
    job.influences = 2;
    job.slots = slots;
    job.weights = weights;
    job.positions = positions;
    job.normals = normals;
    job.outPositions = outP;
    job.outNormals = outN;
    lib->SkinVertices(job);
    EXPECT_NEAR(outP[0], 5.5f, 1e-5);  // (11, 0, 0) / 2 + (0, 1, 0) / 2
    EXPECT_NEAR(outP[1], 0.5f, 1e-5);
    EXPECT_NEAR(outN[0], 0.5f, 1e-5);  // the shift leaves the normal
    EXPECT_NEAR(outN[1], 0.5f, 1e-5);
    EXPECT_NEAR(outP[3], 0.0f, 1e-5);
    EXPECT_NEAR(outP[4], 1.0f, 1e-5);

    // Unskinned, slot 0 goes straight into the current OpenGL matrix; other slots do nothing.
    lib->SetMatrixMode(k_MatrixModeModelView);
    lib->SetPaletteMtx(0, &shift, false);
    lib->SetPaletteMtx(3, &turn, false);
    GLfloat m[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[12], 10.0f);
    EXPECT_EQ(m[1], 0.0f);
}

TEST_F(RendererCore, SmallServices) {
    EXPECT_NEAR(InvSqrt(4.0f), 0.5f, 0.001f);
    EXPECT_NEAR(InvSqrt(0.01f), 10.0f, 0.02f);

    // Turned a quarter about z (x → y) and moved: the light along x is −y in the object's space.
    CMatrix m;
    m.DefRotateZ(std::numbers::pi_v<float> / 2);
    m.SetTranslation(5, 6, 7);
    const Vector3d packed = Lib3D::ComputeDOT3Light(&m, Vector3d(2, 0, 0));
    EXPECT_NEAR(packed.x, 0.5f, 1e-5);
    EXPECT_NEAR(packed.y, 0.0f, 1e-5);
    EXPECT_NEAR(packed.z, 0.5f, 1e-5);

    const struct {
        const char* name;
        int supported;
    } extensions[] = {{"GL_OES_framebuffer_object", 1},
                      {"GL_KHR_no_error", 1},  // inside and at the end of the string
                      {"GL_OES_framebuffer", 0},
                      {"GL_OES_texture", 0},  // only the start of a word
                      {"GL_IMG_texture_compression_pvrtc", 0},
                      {"", 0},
                      {"GL_OES_mapbuffer GL_OES_fixed_point", 0}};
    for (const auto& e : extensions) {
        EXPECT_EQ(Lib3D::gltIsExtSupported(e.name), e.supported) << e.name;
    }

    lib->setForcedColor(10, 300, 0, 255);
    EXPECT_EQ(lib->m_settings.forcedColorOn, 1);
    EXPECT_EQ(lib->m_settings.forcedColor, (GXColor{10, 255, 0, 255}));
    lib->setForcedColor(10, 20, -1, 255);
    EXPECT_EQ(lib->m_settings.forcedColorOn, 0);
    lib->setForcedColor(std::nanf(""), 20, 30, 255);  // a NaN component reads as 0, never an undefined cast
    EXPECT_EQ(lib->m_settings.forcedColor, (GXColor{0, 20, 30, 255}));

    CMatrix scaled;
    scaled.DefScale(2, 2, 2);
    lib->SetNormalMtx(4, &scaled, 0.5f);
    EXPECT_EQ(lib->m_matrices.normal[4].m[0], 1.0f);
    lib->SetNormalMtx(4, &scaled, 1.0f);
    EXPECT_EQ(lib->m_matrices.normal[4].m[0], 2.0f);
    lib->SetPostTexMatrix(2, &scaled);
    EXPECT_EQ(lib->GetPostTexMatrix(70), &lib->m_matrices.postTexture[2]);
    EXPECT_EQ(lib->GetPostTexMatrix(70)->m[5], 2.0f);
    EXPECT_EQ(g_far_clip_reflection(), 10000.0f);
}

}  // namespace
