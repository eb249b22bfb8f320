// The bloom post-process through its own calls on the headless context's real framebuffer objects: a picture of a
// dark background and one bright square is drawn between Begin and Render, and the screen is read back.
//
// The picture: background (40, 40, 40) and, at landscape (140, 60) size 200 × 200, the square (150, 100, 60).
// Worked by hand for the middle of the square, far from its edges, where every pass sees a flat colour: the
// threshold pass leaves square − threshold (clamped at 0); each blur draws black and adds two taps of 0.4, so it
// keeps 0.8; the screen shows scene × scene colour / 255, then (mode 2) + glow colour / 255 × 0.64 × (square −
// threshold), or (mode 4) (0.64 × (square − threshold) + glow colour)² / 255 in place of the scene. Each pass
// rounds to 8 bits, so values are checked to within 2.
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Lib3D/render/LibEffects.h"
#include "RenderFixture.h"

namespace {

constexpr uint32_t k_Background = 0xff282828;  // 40, 40, 40
constexpr uint32_t k_Square = 0xff96643c;      // 150, 100, 60
constexpr int k_SquareX = 140;
constexpr int k_SquareY = 60;
constexpr int k_SquareSize = 200;
constexpr int k_MiddleX = 240;  // the square's middle in the landscape picture
constexpr int k_MiddleY = 160;
constexpr int k_FarX = 20;  // background far from the square
constexpr int k_FarY = 20;
constexpr int k_Tolerance = 2;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

bool Near(const uint8_t* p, const Rgb& want) {
    return std::abs(p[0] - want.r) <= k_Tolerance && std::abs(p[1] - want.g) <= k_Tolerance &&
           std::abs(p[2] - want.b) <= k_Tolerance;
}

std::string Show(const uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

GLint Bound(GLenum what) {
    GLint v = -1;
    glGetIntegerv(what, &v);
    return v;
}

class Bloom : public RenderTest {
protected:
    LibEffects& Fx() { return *lib->PostProcess(); }

    // The whole frame as the race scene draws it: Begin, the picture, Render.
    Surface Frame() {
        BeginFrame();
        Fx().Begin();
        DrawPicture();
        Fx().Render();
        return EndFrame();
    }
    void DrawPicture() {
        lib->Begin2DRendering();
        lib->setColor(k_Background);
        lib->fillRect(0, 0, 480, 320);
        lib->setColor(k_Square);
        lib->fillRect(k_SquareX, k_SquareY, k_SquareSize, k_SquareSize);
        lib->Flush2D();
        lib->End2DRendering();
    }
    void TurnOn(const BloomSettings& s) {
        Fx().m_flags = k_BloomAllowed;
        Fx().SetSettings(s);
    }
};

BloomSettings Settings(uint8_t threshold, uint8_t glow, uint8_t scene, int32_t mode, uint8_t drawScene) {
    BloomSettings s;
    s.thresholdR = s.thresholdG = s.thresholdB = threshold;
    s.glowR = s.glowG = s.glowB = glow;
    s.sceneR = s.sceneG = s.sceneB = scene;
    s.mode = mode;
    s.drawScene = drawScene;
    return s;
}

TEST_F(Bloom, BrightensWhatPassesTheThreshold) {
    const struct {
        const char* name;
        BloomSettings settings;
        Rgb middle;
        Rgb far;
    } cases[] = {
        // 150 − 50 = 100 → 80 → 64; 100 − 50 = 50 → 40 → 32; 60 − 50 = 10 → 8 → 6.
        {"glow added at full strength", Settings(50, 255, 255, k_BloomModeAdd, 1), {214, 132, 66}, {40, 40, 40}},
        {"black glow adds nothing", Settings(50, 0, 255, k_BloomModeAdd, 1), {150, 100, 60}, {40, 40, 40}},
        {"nothing passes a white threshold", Settings(255, 255, 255, k_BloomModeAdd, 1), {150, 100, 60}, {40, 40, 40}},
        {"glow alone over black", Settings(50, 255, 255, k_BloomModeAdd, 0), {64, 32, 6}, {0, 0, 0}},
        // 150 × 128 / 255 = 75, 100 → 50, 60 → 30, 40 → 20.
        {"scene tinted to half", Settings(50, 255, 128, k_BloomModeAdd, 1), {139, 82, 36}, {20, 20, 20}},
        // (64 + 50)² / 255 = 51, (32 + 50)² / 255 = 26, (6 + 50)² / 255 = 12, 50² / 255 = 10.
        {"mode 4 squares glow plus colour", Settings(50, 50, 255, k_BloomModeMultiply, 1), {51, 26, 12}, {10, 10, 10}},
    };
    for (const auto& c : cases) {
        TurnOn(c.settings);
        const Surface s = Frame();
        const uint8_t* middle = s.Picture(k_MiddleX, k_MiddleY);
        const uint8_t* far = s.Picture(k_FarX, k_FarY);
        EXPECT_TRUE(Near(middle, c.middle)) << c.name << ": middle " << Show(middle);
        EXPECT_TRUE(Near(far, c.far)) << c.name << ": background " << Show(far);
        const BloomSettings& b = c.settings;
        if (b.glowR == 255 && b.thresholdR == 50 && b.drawScene == 1 && b.sceneR == 255) {
            s.SavePicture("Lib3D_bloom.png");
            // The blur's taps lie to one side: the glow spills a few pixels past the square's right edge.
            const uint8_t* spill = s.Picture(k_SquareX + k_SquareSize + 4, k_MiddleY);
            EXPECT_GT(spill[0], 40 + 10) << Show(spill);
        }
    }
}

TEST_F(Bloom, ThresholdAndGlowWorkChannelByChannel) {
    BloomSettings s = Settings(0, 255, 255, k_BloomModeAdd, 1);
    s.thresholdR = 150;  // red 150 − 150: nothing
    s.thresholdG = 50;   // green 100 − 50 = 50 → 32
    s.thresholdB = 255;  // blue nothing
    s.glowG = 128;       // 32 × 128 / 255 = 16
    TurnOn(s);
    const Surface frame = Frame();  // the pixels live as long as the surface read back
    const uint8_t* middle = frame.Picture(k_MiddleX, k_MiddleY);
    EXPECT_TRUE(Near(middle, {150, 116, 60})) << Show(middle);
}

// Without glow and with a white scene colour the picture comes back exactly: the scene target's screen part lands
// on the screen texel for pixel, upright and unmirrored.
TEST_F(Bloom, WithoutGlowThePictureComesBackPixelForPixel) {
    BeginFrame();
    DrawPicture();
    lib->setColor(0xffff0000);
    lib->fillRect(10, 10, 30, 15);  // a mark at the top left of the landscape picture
    lib->Flush2D();
    const Surface plain = EndFrame();

    TurnOn(Settings(50, 0, 255, k_BloomModeAdd, 1));
    BeginFrame();
    Fx().Begin();
    DrawPicture();
    lib->Begin2DRendering();
    lib->setColor(0xffff0000);
    lib->fillRect(10, 10, 30, 15);
    lib->Flush2D();
    lib->End2DRendering();
    Fx().Render();
    const Surface bloomed = EndFrame();

    int differing = 0;
    for (int y = 0; y < platform::k_SurfaceHeight; ++y) {
        for (int x = 0; x < platform::k_SurfaceWidth; ++x) {
            const uint8_t* a = plain.At(x, y);
            const uint8_t* b = bloomed.At(x, y);
            if ((a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) && ++differing <= 3) {
                ADD_FAILURE() << "surface " << x << "," << y << ": " << Show(a) << " became " << Show(b);
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(bloomed.Is(platform::k_SurfaceWidth - 1 - 15, 20, 255, 0, 0));  // landscape (20, 15)
}

TEST_F(Bloom, OffByFlagsOrSettingsTouchesNoOpenGlState) {
    const struct {
        int32_t flags;
        uint8_t bloomOn;
    } cases[] = {{0, 1}, {k_BloomAllowed, 0}};
    for (const auto& c : cases) {
        BloomSettings s = Settings(50, 255, 255, k_BloomModeAdd, 1);
        s.bloomOn = c.bloomOn;
        Fx().SetSettings(s);
        Fx().m_flags = c.flags;
        BeginFrame();
        glspy::Clear();
        Fx().Begin();
        EXPECT_EQ(glspy::Calls().size(), 0u) << "Begin, flags " << c.flags;
        EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING_OES), 0);
        DrawPicture();
        glspy::Clear();
        Fx().Render();
        EXPECT_EQ(glspy::Calls().size(), 0u) << "Render, flags " << c.flags;
        const Surface surface = EndFrame();
        EXPECT_TRUE(surface.Is(platform::k_SurfaceWidth - 1 - k_MiddleY, k_MiddleX, 150, 100, 60));
        EXPECT_EQ(Fx().GetTarget(LibEffects::k_TargetScene), nullptr);
    }
}

TEST_F(Bloom, FirstBeginMakesFiveTargetsAndRenderPutsTheStateBack) {
    TurnOn(Settings(50, 255, 255, k_BloomModeAdd, 1));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);  // what the renderer believes unit 0 holds

    BeginFrame();
    while (glGetError() != GL_NO_ERROR) {
    }
    Fx().Begin();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "nothing is asked of the window's framebuffer";
    EXPECT_EQ(Bound(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture)) << "making the targets rebinds nothing";
    const struct {
        LibEffects::Target target;
        int32_t size;
    } sizes[] = {{LibEffects::k_TargetScene, 512},
                 {LibEffects::k_TargetBlur1, 128},
                 {LibEffects::k_TargetBlur2, 128},
                 {LibEffects::k_TargetSpare, 128},
                 {LibEffects::k_TargetThreshold, 256}};
    std::vector<GLuint> names;
    for (const auto& t : sizes) {
        const LibEffects::RenderTargetGroup* g = Fx().GetTarget(t.target);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_width, t.size);
        EXPECT_EQ(g->m_height, t.size);
        EXPECT_NE(g->m_texture, 0u);
        names.push_back(g->m_framebuffer);
    }
    EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING_OES), static_cast<GLint>(names[0]));  // the 3D pass goes there
    DrawPicture();

    // State the passes switch off, and must find again afterwards.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glEnable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE1);
    while (glGetError() != GL_NO_ERROR) {
    }
    Fx().Render();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the window's framebuffer takes no renderbuffer";
    EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING_OES), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 480);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Bound(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Bound(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));  // the frame's
    EXPECT_EQ(Bound(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(lib->m_state.depthTest, -1) << "the renderer's cache is told to forget";
    EndFrame();

    Frame();  // a later frame makes none
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Fx().GetTarget(sizes[i].target)->m_framebuffer, names[i]);
    }
    glDeleteTextures(1, &texture);
}

// A colour format the driver cannot draw into gives incomplete targets: the effect stays off and the 3D pass
// draws to the screen.
TEST_F(Bloom, AnIncompleteTargetLeavesTheBloomOff) {
    LibEffects::RenderTargetGroup group;
    EXPECT_FALSE(group.create(64, 64, GL_LUMINANCE));
    EXPECT_FALSE(group.Exists());
    EXPECT_EQ(group.m_texture, 0u);
    EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING_OES), 0);

    TurnOn(Settings(50, 255, 255, k_BloomModeAdd, 1));
    Fx().m_targetFormat = GL_LUMINANCE;
    const Surface s = Frame();
    EXPECT_FALSE(Fx().IsActive());
    EXPECT_EQ(Fx().GetTarget(LibEffects::k_TargetScene), nullptr);
    EXPECT_TRUE(s.Is(platform::k_SurfaceWidth - 1 - k_MiddleY, k_MiddleX, 150, 100, 60)) << "drawn unbloomed";
    EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING_OES), 0);
}

// --- What is offered beside the bloom ----------------------------------------------------------------------------

TEST_F(Bloom, ScreenshotIsATrueColourTgaBottomRowFirst) {
    BeginFrame();
    lib->Begin2DRendering();
    lib->setColor(0xffff0000);
    lib->fillRect(0, 0, 480, 320);
    lib->Flush2D();
    lib->End2DRendering();
    const std::string path = "Lib3D_bloom_shot.tga";
    ASSERT_TRUE(Fx().TakeScreenShot(path.c_str()));
    EndFrame();

    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    uint8_t head[22] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    // Type 2, 320 × 480 (0x140, 0x1e0), 32 bits; then the first pixel, blue, green, red, alpha.
    const uint8_t want[22] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x01, 0xe0, 0x01, 32, 0, 0, 0, 255, 255};
    for (int i = 0; i < 22; ++i) EXPECT_EQ(head[i], want[i]) << "byte " << i;
}

TEST_F(Bloom, TgaLoadsAsATextureWithRedAndBlueInPlace) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int loaded;
    } cases[] = {
        // 2 × 1, 24 bits: pixels (B, G, R) 10, 20, 30 and 40, 50, 60.
        {"24 bits", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 10, 20, 30, 40, 50, 60}, 1},
        {"run-length coded", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 10, 20, 30, 40, 50, 60}, 0},
        {"16 bits", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 16, 0, 10, 20, 30, 40}, 0},
        {"cut short", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 10, 20, 30}, 0},
    };
    const FramebufferApi& api = FramebufferApi::Get();
    for (const auto& c : cases) {
        const std::string path = "Lib3D_bloom_load.tga";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        GLuint image = 0;
        ASSERT_EQ(LibEffects::LoadTGA(image, path.c_str()), c.loaded) << c.name;
        if (c.loaded == 0) {
            EXPECT_EQ(image, 0u) << c.name;
            continue;
        }
        // Read the texture back through a framebuffer.
        GLuint fb = 0;
        api.genFramebuffers(1, &fb);
        api.bindFramebuffer(GL_FRAMEBUFFER_OES, fb);
        api.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, image, 0);
        ASSERT_EQ(api.checkFramebufferStatus(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
        uint8_t pixels[8] = {};
        glReadPixels(0, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        const uint8_t want[8] = {30, 20, 10, 255, 60, 50, 40, 255};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i], want[i]) << c.name << " byte " << i;
        api.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
        api.deleteFramebuffers(1, &fb);
        glDeleteTextures(1, &image);
    }
    GLuint image = 0;
    EXPECT_EQ(LibEffects::LoadTGA(image, "no such file.tga"), 0);
}

}  // namespace
