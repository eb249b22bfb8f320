// Small hand-made scenes drawn through the shaders and read back pixel by pixel: blending and the alpha test as
// shader records set them, and a lit quad brighter facing the sun than turned away from it.
#include "Lib3D/render/Light.h"
#include "ShaderFixture.h"
#include "config/CProperty.h"

namespace {

// Record ids of the file these scenes load; the others are plain.
constexpr int k_Blended = 3;
constexpr int k_Cutout = 5;
constexpr int k_Additive = 9;
constexpr int k_Lit = 10;
constexpr int k_Opaque = 4;

std::vector<uint8_t> Record(uint8_t vertexColors, const RecordStates& states, bool lit = false) {
    Bytes b;
    b.U8(0).U8(vertexColors).U8(0).U8(0);
    States(b, states);
    b.U8(lit ? 1 : 0);
    if (!lit) return b.U8(0).data();
    b.U8(1).U8(2).U8(0);                                    // material on both faces, shininess 0
    b.U8(51).U8(51).U8(51).U8(255);                         // ambient 0.2
    b.U8(153).U8(153).U8(153).U8(255);                      // diffuse 0.6
    b.U8(0).U8(0).U8(0).U8(255).U8(0).U8(0).U8(0).U8(255);  // no specular, no emission
    return b.data();
}

class Frames : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        ASSERT_EQ(LoadFile(ShaderFile({
                      {k_Blended, Record(1, {1, GL_LEQUAL, 0, GL_ALWAYS, 0, 1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA})},
                      {k_Cutout, Record(1, {1, GL_LEQUAL, 1, GL_GREATER, 128, 0, GL_ONE, GL_ZERO})},
                      {k_Additive, Record(1, {1, GL_LEQUAL, 0, GL_ALWAYS, 0, 1, GL_ONE, GL_ONE})},
                      {k_Lit, Record(0, RecordStates{}, true)},
                  })),
                  0);
    }

    // The frame as the shell and the frame loop open it (opaque, alpha writes masked off, cleared white), with
    // plain matrices: positions are clip space.
    void BeginFrame() {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        lib->BeginRendering();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    Frame EndFrame() {
        lib->EndRendering();
        return Frame::Read();
    }

    // Band k of four across the surface's height: a column of the landscape picture.
    void DrawBand(int band, GXColor c) {
        const float y0 = -1.0f + 0.5f * static_cast<float>(band);
        const float y1 = y0 + 0.5f;
        const GLfloat positions[] = {-1, y0, 0, 1, y0, 0, 1, y1, 0, -1, y0, 0, 1, y1, 0, -1, y1, 0};
        GXColor colors[6];
        for (GXColor& v : colors) v = c;
        lib->EnableClientStateVertexArray(true);
        glVertexPointer(3, GL_FLOAT, 0, positions);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    // The middle of band k: surface column 160, row 60 + 120k counted from the bottom as glReadPixels gives it.
    static const uint8_t* BandPixel(const Frame& f, int band) {
        return &f.bytes[((60 + 120 * band) * platform::k_SurfaceWidth + 160) * 4];
    }

    static void ExpectPixel(const uint8_t* p, int r, int g, int b, const char* what) {
        EXPECT_NEAR(p[0], r, 1) << what;
        EXPECT_NEAR(p[1], g, 1) << what;
        EXPECT_NEAR(p[2], b, 1) << what;
    }
};

TEST_F(Frames, BlendingAndTheAlphaTestShowInThePixels) {
    BeginFrame();
    Mgr().SetShader(k_Blended);
    DrawBand(0, {255, 0, 0, 128});  // half red over white
    Mgr().SetShader(k_Cutout);
    DrawBand(1, {0, 0, 255, 100});  // at or below 128: dropped
    DrawBand(2, {0, 0, 255, 200});  // drawn whole, blending off
    Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = 0.2f;
    Mgr().SetShader(k_Opaque);  // the tint, as the plain record has no colours of its own
    DrawBand(3, {0, 0, 0, 255});
    Mgr().SetShader(k_Additive);
    DrawBand(3, {100, 50, 0, 255});  // added to the grey
    const Frame f = EndFrame();
    f.SavePicture("Lib3D_shaders_blend.png");

    ExpectPixel(BandPixel(f, 0), 255, 127, 127, "blended");
    ExpectPixel(BandPixel(f, 1), 255, 255, 255, "alpha-tested away");
    ExpectPixel(BandPixel(f, 2), 0, 0, 255, "alpha-tested through");
    ExpectPixel(BandPixel(f, 3), 151, 101, 51, "tint, then added");
}

// Omni light 0 at the sun's properties, 1000 units in front of the quads. Lit colour = global ambient 0.2 ×
// material ambient 0.2 + light ambient 0.5 × 0.2 + diffuse 1 × material diffuse 0.6 × n·l: 0.74 (189) facing
// the light, 0.14 (36) turned away, and 0.04 (10) with the light switched off.
TEST_F(Frames, ALitQuadIsBrighterFacingTheLight) {
    CProperty::RegisterAll();
    const int32_t saved[3] = {*_LIGHT_X, *_LIGHT_Y, *_LIGHT_Z};
    *_LIGHT_X = 0;
    *_LIGHT_Y = 0;
    *_LIGHT_Z = 1000;
    BeginFrame();
    LightOmni sun;
    sun.Enable(0, nullptr, nullptr);
    Mgr().SetShader(k_Lit);
    lib->EnableClientStateNormalArray(false);
    glNormal3f(0.0f, 0.0f, 1.0f);
    DrawBand(0, {});
    glNormal3f(0.0f, 0.0f, -1.0f);
    DrawBand(1, {});
    sun.Disable(0);
    glNormal3f(0.0f, 0.0f, 1.0f);
    DrawBand(2, {});
    const Frame f = EndFrame();
    *_LIGHT_X = saved[0];
    *_LIGHT_Y = saved[1];
    *_LIGHT_Z = saved[2];
    f.SavePicture("Lib3D_shaders_lit.png");

    ExpectPixel(BandPixel(f, 0), 189, 189, 189, "facing the light");
    ExpectPixel(BandPixel(f, 1), 36, 36, 36, "turned away");
    ExpectPixel(BandPixel(f, 2), 10, 10, 10, "light off");
    ExpectPixel(BandPixel(f, 3), 255, 255, 255, "not drawn");
}

}  // namespace
