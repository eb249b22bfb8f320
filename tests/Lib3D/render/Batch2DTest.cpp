// The 2D batcher on the real context: rectangles land exactly on their turned rectangle of the portrait
// surface, lines lie over the quads of their batch, a batch draws once at its 128th primitive or when the
// texture changes, module alpha comes from the paint flags, the clip is mapped like the viewport, and the race
// scene's locked 2D pass reuses the matrices in place.
#include "Lib3D/render/Texture.h"
#include "RenderFixture.h"
#include "workloads/Batch2DWorkload.h"

namespace {

using glspy::Count;

class Batch2D : public RenderTest {};

constexpr uint32_t k_Red = 0xffff0000;
constexpr uint32_t k_Green = 0xff00ff00;

// Every surface pixel: red exactly inside the landscape rectangle (x, y, w, h), which lands on surface columns
// 320 − y − h to 319 − y and rows x to x + w − 1; white (the frame's clear) elsewhere.
void ExpectOnlyRectRed(const Surface& s, int x, int y, int w, int h) {
    int wrong = 0;
    for (int sy = 0; sy < platform::k_SurfaceHeight; ++sy) {
        for (int sx = 0; sx < platform::k_SurfaceWidth; ++sx) {
            const bool inside = sx >= 320 - y - h && sx < 320 - y && sy >= x && sy < x + w;
            const bool ok = inside ? s.Is(sx, sy, 255, 0, 0) : s.Is(sx, sy, 255, 255, 255);
            if (!ok && ++wrong <= 5) {
                ADD_FAILURE() << "surface " << sx << "," << sy << (inside ? " not red" : " not white");
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "rectangle " << x << "," << y << " " << w << "x" << h;
}

TEST_F(Batch2D, FillRectCoversExactlyItsRectangleOfThePortraitSurface) {
    const struct {
        int x, y, w, h;
        bool byClip;
    } cases[] = {
        {10, 20, 100, 50, false}, {0, 0, 40, 20, false},   {470, 310, 10, 10, false},
        {0, 0, 480, 320, false},  {10, 20, 100, 50, true},  // the whole picture filled through that clip
        {0, 0, 40, 20, true},
    };
    for (const auto& c : cases) {
        BeginFrame();
        lib->setColor(k_Red);
        if (c.byClip) {
            lib->SetClip(c.x, c.y, c.w, c.h);
            lib->fillRect(0, 0, 480, 320);
            lib->SetClip(0, 0, 480, 320);
        } else {
            lib->fillRect(c.x, c.y, c.w, c.h);
        }
        ExpectOnlyRectRed(EndFrame(), c.x, c.y, c.w, c.h);
    }
}

TEST_F(Batch2D, ClipMapsOntoTheScissorBoxLikeTheViewport) {
    const struct {
        int x, y, w, h;
        GLint box[4];
    } cases[] = {{0, 0, 480, 320, {0, 0, 320, 480}}, {10, 20, 100, 50, {250, 370, 50, 100}}};
    for (const auto& c : cases) {
        lib->SetClip(c.x, c.y, c.w, c.h);
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(box[i], c.box[i]) << c.x << "," << c.y << " [" << i << "]";
        EXPECT_EQ(lib->GetClip().x, static_cast<uint32_t>(c.x));
        EXPECT_EQ(lib->GetClip().h, static_cast<uint32_t>(c.h));
    }
    // What was queued is drawn before the box moves.
    lib->fillRect(0, 0, 10, 10);
    lib->SetClip(0, 0, 240, 160);
    EXPECT_EQ(Count("glDrawArrays"), 1);
}

// A horizontal landscape line at y = 100 runs down the surface between columns 219 and 220.
TEST_F(Batch2D, LinesLieOverTheQuadsOfTheirBatch) {
    BeginFrame();
    lib->setColor(k_Green);
    lib->draw2DLine(50, 100, 150, 100);
    lib->setColor(k_Red);
    lib->fillRect(40, 90, 120, 20);  // queued after the line, over it
    lib->Flush2D();
    ASSERT_EQ(Count("glDrawArrays"), 2);
    EXPECT_EQ(glspy::Named("glDrawArrays")[0].args[0], GL_TRIANGLES);
    EXPECT_EQ(glspy::Named("glDrawArrays")[1].args[0], GL_LINES);
    const Surface s = EndFrame();
    for (int sy = 55; sy < 145; ++sy) {
        EXPECT_TRUE(s.Is(219, sy, 0, 255, 0) || s.Is(220, sy, 0, 255, 0)) << sy;
    }
    EXPECT_TRUE(s.Is(215, 100, 255, 0, 0));
    EXPECT_TRUE(s.Is(225, 100, 255, 0, 0));
}

TEST_F(Batch2D, ABatchDrawsOnceAtItsHundredTwentyEighthPrimitive) {
    const struct {
        bool lines;
        GLenum mode;
        int vertices;
    } kinds[] = {{false, GL_TRIANGLES, 768}, {true, GL_LINES, 256}};
    for (const auto& k : kinds) {
        BeginFrame();
        glspy::Clear();
        lib->setColor(k_Green);
        const auto add = [&](int i) { k.lines ? lib->draw2DLine(i, 0, i, 10) : lib->fillRect(i, 0, 1, 10); };
        for (int i = 0; i < 127; ++i) add(i);
        EXPECT_EQ(Count("glDrawArrays"), 0);
        add(127);
        ASSERT_EQ(Count("glDrawArrays"), 1);
        EXPECT_EQ(glspy::Named("glDrawArrays")[0].args[0], k.mode);
        EXPECT_EQ(glspy::Named("glDrawArrays")[0].args[2], k.vertices);
        add(128);  // the start of the next batch
        EXPECT_EQ(k.lines ? lib->m_2d.lineCount : lib->m_2d.quadCount, 1);
        lib->Flush2D();
        EXPECT_EQ(Count("glDrawArrays"), 2);
        EndFrame();
    }
}

TEST_F(Batch2D, ATextureChangeFlushesAndTheSameKeyBatches) {
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    lib->Set2DTexture(5, 0, 0);
    lib->paint2DModule(0, 0, 8, 12, 0, uv, 0xffffff);
    lib->Set2DTexture(5, 0, 0);
    lib->paint2DModule(8, 0, 8, 12, 0, uv, 0xffffff);
    EXPECT_EQ(Count("glDrawArrays"), 0);
    lib->fillRect(0, 20, 10, 10);  // no texture: another key
    ASSERT_EQ(Count("glDrawArrays"), 1);
    EXPECT_EQ(glspy::Named("glDrawArrays")[0].args[2], 12);  // both modules in one draw
    lib->Set2DTexture(6, 1, 0);
    EXPECT_EQ(Count("glDrawArrays"), 2);
    EXPECT_EQ(lib->m_2d.textureKey, (6 << 8) | 1);
    lib->Set2DTexture(6, 1, 3);  // a new package alone does not flush
    lib->Set2DTexture(k_NoTexture2D, k_NoFrame2D, 0);
    EXPECT_EQ(lib->m_2d.textureKey, -1);
    EXPECT_EQ(Count("glDrawArrays"), 2);

    // DrawTexture flushes at once, with the source rectangle as coordinates and v running up from 0.
    Texture standIn(0, 0);
    Texture* t = &standIn;
    glspy::Clear();
    lib->DrawTexture(t, 0, 0, 480, 320, 0, 0, 480, 320, 512, 512, 144);
    EXPECT_EQ(Count("glDrawArrays"), 1);
    EXPECT_EQ(Count("glBindTexture"), 1);
    const float* coords = lib->m_2d.quadTexCoords.get();
    const float expected[12] = {0, 0.625f, 0.9375f, 0.625f, 0.9375f, 0, 0, 0, 0, 0.625f, 0.9375f, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(coords[i], expected[i]) << i;
    EXPECT_EQ(lib->m_2d.quadColors[3], 111);  // 255 − 144
}

TEST_F(Batch2D, ModuleAlphaComesFromBitsSixteenToTwentyThreeOfTheFlags) {
    const float uv[8] = {};
    const struct {
        int flags;
        uint8_t alpha;
        int g;
    } cases[] = {{0, 255, 0}, {0x00800000, 127, 128}, {0x01800003, 127, 128}};  // flips and bit 24 play no part
    for (const auto& c : cases) {
        BeginFrame();
        lib->paint2DModule(100, 100, 20, 20, c.flags, uv, 0xff0000);
        EXPECT_EQ(lib->m_2d.quadColors[3], c.alpha);
        const Surface s = EndFrame();
        const uint8_t* p = s.Picture(110, 110);
        EXPECT_EQ(p[0], 255);  // red over white
        EXPECT_NEAR(p[1], c.g, 1) << c.flags;
        EXPECT_NEAR(p[2], c.g, 1);
    }
}

TEST_F(Batch2D, QueuedPrimitivesKeepCornerOrderAndColourBytes) {
    lib->setColor(0x80102030);
    lib->fill2DQuad(1, 2, 3, 4, 5, 6, 7, 8);
    const int16_t corners[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 5, 6};  // c0 c1 c2, c3 c0 c2
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lib->m_2d.quadPositions[i], corners[i]) << i;
    const uint8_t rgba[4] = {0x10, 0x20, 0x30, 0x80};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lib->m_2d.quadColors[20 + i], rgba[i]);  // vertex 5

    lib->fillArc(100, 100, 20, 10, 0.0f, 3.14159265f, 5);  // five rounds down to four triangles: two slots
    EXPECT_EQ(lib->m_2d.quadCount, 3);
    EXPECT_EQ(lib->m_2d.quadPositions[12], 120);  // the first arc point, at angle 0
    EXPECT_EQ(lib->m_2d.quadPositions[13], 100);
    lib->draw2DRect(0, 0, 10, 10);
    EXPECT_EQ(lib->m_2d.lineCount, 4);
    lib->Flush2D();
    EXPECT_EQ(lib->m_2d.quadCount, 0);
    EXPECT_EQ(lib->m_2d.lineCount, 0);

    // The end of a frame flushes quads; lines alone wait for the next flush.
    BeginFrame();
    lib->draw2DLine(0, 0, 10, 10);
    EndFrame();
    EXPECT_EQ(lib->m_2d.lineCount, 1);
}

// The race scene opens the 2D space itself around its HUD and locks it: each flush then draws with the
// matrices in place and leaves the depth state alone.
TEST_F(Batch2D, LockedPassReusesTheMatricesInPlace) {
    BeginFrame();
    lib->Begin2DRendering();
    lib->m_settings.lock2DPass = 1;
    const int depth = lib->m_matrices.projection.Depth();
    glspy::Clear();
    lib->setColor(k_Red);
    lib->fillRect(10, 20, 100, 50);
    lib->Flush2D();
    EXPECT_EQ(Count("glDrawArrays"), 1);
    EXPECT_EQ(Count("glEnable", GL_DEPTH_TEST) + Count("glDisable", GL_DEPTH_TEST), 0);
    EXPECT_EQ(lib->m_matrices.projection.Depth(), depth);
    lib->End2DRendering();  // still locked: nothing
    EXPECT_EQ(lib->m_matrices.projection.Depth(), depth);
    lib->m_settings.lock2DPass = 0;
    lib->End2DRendering();
    EXPECT_EQ(lib->m_state.depthTest, 1);
    ExpectOnlyRectRed(EndFrame(), 10, 20, 100, 50);
}

// A menu-like picture to look at: coloured panels at the corners, a frame of lines, a half-transparent band.
TEST_F(Batch2D, SampleScreenForLooking) {
    BeginFrame();
    lib->setColor(k_Red);
    lib->fillRect(0, 0, 60, 40);  // top left
    lib->setColor(k_Green);
    lib->fillRect(420, 0, 60, 40);  // top right
    lib->setColor(0xff0000ff);
    lib->fillRect(0, 280, 60, 40);  // bottom left
    lib->setColor(0x80000000);
    lib->fillRect(0, 140, 480, 40);
    lib->setColor(0xff000000);
    lib->draw2DRect(100, 60, 280, 200);
    lib->draw2DLine(100, 60, 380, 260);
    const Surface s = EndFrame();
    s.SavePicture("Lib3D_2d.png");
    EXPECT_TRUE(s.Is(319, 0, 255, 0, 0));    // the picture's top left is the surface's top right
    EXPECT_TRUE(s.Is(319, 479, 0, 255, 0));  // its top right the surface's bottom right
    EXPECT_TRUE(s.Is(0, 0, 0, 0, 255));      // its bottom left the surface's top left
}

// 600 tiles flush four times at 128 and once at the change to the font; 1040 glyphs eight times and once at
// the end.
TEST_F(Batch2D, BenchmarkFrameFillsThePictureInFourteenDraws) {
    BeginFrame();
    EXPECT_EQ(DrawBatch2DWorkload(*lib), 1640);
    EXPECT_EQ(Count("glDrawArrays"), 14);
    const Surface s = EndFrame();
    s.SavePicture("Lib3D_batch2d_bench.png");
    EXPECT_TRUE(s.Is(319, 0, 0xff, 0xff, 0xff));  // a white glyph over the first tile
    EXPECT_TRUE(s.Is(0, 479, 0x20, 0x30, 0x40));  // the last tile, below the text
}

}  // namespace
