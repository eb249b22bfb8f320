// Sprites from hand-laid records: the loader refuses records whose indices lead nowhere or loop, modules take
// their corner texture coordinates from the flips and the quarter turn, frame modules land where their offsets
// put them under every transform, frame rectangles and animation players follow their ticks and repeats.
#include <algorithm>

#include "SpriteFixture.h"

namespace {

// Atlas 64 × 32; module 0 at (8, 4) of 16 × 8: uL 0.125, vT (32 − 4) / 32 = 0.875, du 0.25, dv 0.25.
constexpr float k_UL = 0.125f, k_UR = 0.375f, k_VT = 0.875f, k_VB = 0.625f;

SpriteRecord OneModule(int ox, int oy, int recordFlags = 0) {
    SpriteRecord r;
    r.modules = {{8, 4, 16, 8}, {0, 0, 6, 10}};
    r.fmodules = {{0, ox, oy, recordFlags}};
    r.frames = {{1, 0}};
    return r;
}

class Sprites : public SpriteRenderTest {};

TEST_F(Sprites, LoaderRefusesRecordsThatLeadNowhereOrLoop) {
    const auto base = [] {
        SpriteRecord r;
        r.modules = {{0, 0, 4, 4}, {4, 0, 4, 4}};
        r.fmodules = {{0, 0, 0, 0}, {1, 0, 0, 0}};
        r.frames = {{1, 0}, {1, 1}};
        r.aframes = {{0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}};
        r.anims = {{2, 0}};
        return r;
    };
    // Frames 0..depth, each placing the next; the last places a module.
    const auto chain = [](int depth) {
        SpriteRecord r;
        r.modules = {{0, 0, 4, 4}};
        for (int f = 0; f <= depth; ++f) {
            r.fmodules.push_back(f < depth ? SpriteRecord::FModule{f + 1, 0, 0, 0x10} : SpriteRecord::FModule{});
            r.frames.push_back({1, f});
        }
        return r;
    };
    struct Case {
        const char* what;
        SpriteRecord record;
        int result;
    };
    std::vector<Case> cases;
    cases.push_back({"well formed", base(), 0});
    cases.push_back({"no modules",
                     [&] {
                         SpriteRecord r = base();
                         r.modules.clear();
                         return r;
                     }(),
                     -1});
    cases.push_back({"module 2 of 2",
                     [&] {
                         SpriteRecord r = base();
                         r.fmodules[1].index = 2;
                         return r;
                     }(),
                     -14});
    cases.push_back({"frame 2 of 2",
                     [&] {
                         SpriteRecord r = base();
                         r.fmodules[1] = {2, 0, 0, 0x10};
                         return r;
                     }(),
                     -14});
    cases.push_back({"frame past the list",
                     [&] {
                         SpriteRecord r = base();
                         r.frames[1] = {2, 1};
                         return r;
                     }(),
                     -14});
    cases.push_back({"aframe of frame 2",
                     [&] {
                         SpriteRecord r = base();
                         r.aframes[1].frame = 2;
                         return r;
                     }(),
                     -14});
    cases.push_back({"anim past the list",
                     [&] {
                         SpriteRecord r = base();
                         r.anims[0] = {2, 1};
                         return r;
                     }(),
                     -14});
    cases.push_back({"frame places itself",
                     [&] {
                         SpriteRecord r = base();
                         r.fmodules[1] = {1, 0, 0, 0x10};
                         return r;
                     }(),
                     -15});
    cases.push_back({"0 -> 1 -> 0",
                     [&] {
                         SpriteRecord r = base();
                         r.fmodules = {{1, 0, 0, 0x10}, {0, 0, 0, 0x10}};
                         return r;
                     }(),
                     -15});
    cases.push_back({"nested four deep", chain(4), 0});
    cases.push_back({"nested five deep", chain(5), -16});
    for (const Case& c : cases) {
        Sprite s;
        EXPECT_EQ(files.Load(s, c.record), c.result) << c.what;
        EXPECT_EQ(s.GetModuleCount() > 0, c.result == 0) << c.what << ": a refused record keeps nothing";
    }
}

TEST_F(Sprites, ModuleCornersTakeTheirTextureCoordinatesFromFlipsAndTurn) {
    using UV = std::array<float, 8>;
    const struct {
        unsigned flags;
        int w, h;
        UV uv;  // top-left, top-right, bottom-right, bottom-left
    } cases[] = {
        {0, 16, 8, {k_UL, k_VT, k_UR, k_VT, k_UR, k_VB, k_UL, k_VB}},
        {1, 16, 8, {k_UR, k_VT, k_UL, k_VT, k_UL, k_VB, k_UR, k_VB}},
        {2, 16, 8, {k_UL, k_VB, k_UR, k_VB, k_UR, k_VT, k_UL, k_VT}},
        {3, 16, 8, {k_UR, k_VB, k_UL, k_VB, k_UL, k_VT, k_UR, k_VT}},
        {4, 8, 16, {k_UL, k_VB, k_UL, k_VT, k_UR, k_VT, k_UR, k_VB}},
        {7, 8, 16, {k_UL, k_VB, k_UL, k_VT, k_UR, k_VT, k_UR, k_VB}},  // the turn ignores the flips
    };
    Sprite s;
    ASSERT_EQ(files.Load(s, OneModule(0, 0)), 0);
    for (const auto& c : cases) {
        Drop();
        s.PaintModule(0, 30, 40, 0, 0, c.flags);
        ASSERT_EQ(QuadCount(), 1);
        const QueuedQuad q = Quad(0);
        EXPECT_EQ(q.x, 30);
        EXPECT_EQ(q.y, 40);
        EXPECT_EQ(q.w, c.w) << c.flags;
        EXPECT_EQ(q.h, c.h) << c.flags;
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(q.uv[i], c.uv[i]) << "flags " << c.flags << " [" << i << "]";
    }
}

// Module 0 (16 × 8) placed at offset (5, 3) in frame 0, the frame painted at (100, 50).
TEST_F(Sprites, FrameModulesLandWhereTheirOffsetsPutThemUnderEveryTransform) {
    const struct {
        unsigned flags;
        int recordFlags;
        int x, y, w, h;
        float topLeftU;  // the flips that reach the texture
    } cases[] = {
        {0, 0, 105, 53, 16, 8, k_UL}, {1, 0, 79, 53, 16, 8, k_UR},   // 100 − 5, pulled back by the width
        {2, 0, 105, 39, 16, 8, k_UL},                                // 50 − 3 − 8
        {3, 0, 79, 39, 16, 8, k_UR},  {4, 0, 103, 55, 8, 16, k_UL},  // the turn swaps the offsets: x + oy, y + ox
        {5, 0, 103, 29, 8, 16, k_UL},                                // 50 − 5 − 16
        {6, 0, 89, 55, 8, 16, k_UL},                                 // 100 − 3 − 8
        {0, 1, 105, 53, 16, 8, k_UR},  // the record's own flip mirrors the texture, not the offsets
        {1, 1, 79, 53, 16, 8, k_UL},   // both flips cancel on the texture
    };
    for (const auto& c : cases) {
        Sprite s;
        ASSERT_EQ(files.Load(s, OneModule(5, 3, c.recordFlags)), 0);
        Drop();
        s.PaintFrame(0, 100, 50, c.flags);
        ASSERT_EQ(QuadCount(), 1);
        const QueuedQuad q = Quad(0);
        EXPECT_EQ(q.x, c.x) << c.flags << "/" << c.recordFlags;
        EXPECT_EQ(q.y, c.y) << c.flags << "/" << c.recordFlags;
        EXPECT_EQ(q.w, c.w) << c.flags;
        EXPECT_EQ(q.h, c.h) << c.flags;
        EXPECT_FLOAT_EQ(q.uv[0], c.topLeftU) << c.flags << "/" << c.recordFlags;
    }
}

TEST_F(Sprites, NestedFramesHighIndicesStretchingAndColour) {
    SpriteRecord r;
    for (int m = 0; m < 300; ++m) r.modules.push_back({0, 0, 2, 2});
    r.modules[0] = {8, 4, 16, 8};
    r.modules[1] = {0, 0, 5, 2};
    r.modules[257] = {0, 0, 11, 13};
    r.fmodules = {{0, 5, 3, 0}, {0, 10, 20, 0x10}, {257, 0, 0, 0}};
    r.frames = {{1, 0}, {1, 1}, {1, 2}};
    Sprite s;
    ASSERT_EQ(files.Load(s, r), 0);

    // Frame 1 places frame 0 at (10, 20); mirrored, frame 0 is painted mirrored at (−10, 20).
    Drop();
    s.PaintFrame(1, 0, 0, 0);
    s.PaintFrame(1, 0, 0, 1);
    ASSERT_EQ(QuadCount(), 2);
    EXPECT_EQ(Quad(0).x, 15);
    EXPECT_EQ(Quad(0).y, 23);
    EXPECT_EQ(Quad(1).x, -31);  // −10 − 5 − 16

    // Bits 6-7 of the record's flags reach module 257.
    Drop();
    s.PaintFrame(2, 0, 0, 0);
    EXPECT_EQ(Quad(0).w, 11);
    EXPECT_EQ(Quad(0).h, 13);
    EXPECT_EQ(s.GetFrameModuleWidth(2, 0), 11);

    // Offset 3, scale 1.5, width 5: int(12) − int(4.5) = 8 wide; always white.
    s.m_color = static_cast<int32_t>(0xff102030);
    Drop();
    s.PaintStretchedModule(1, 0, 0, 1.5f, 1.5f, 0, 3, 0);
    EXPECT_EQ(Quad(0).w, 8);
    EXPECT_EQ(Quad(0).h, 3);
    EXPECT_EQ(Quad(0).rgba, (std::array<uint8_t, 4>{255, 255, 255, 255}));

    // The sprite colour tints painted modules; bits 16-23 of the flags are the transparency.
    Drop();
    s.PaintModule(0, 0, 0, 0, 0, 0x400000);
    EXPECT_EQ(Quad(0).rgba, (std::array<uint8_t, 4>{0x10, 0x20, 0x30, 191}));
}

TEST_F(Sprites, FrameRectangleBoundsEveryModule) {
    SpriteRecord r;
    r.modules = {{0, 0, 16, 8}, {0, 0, 6, 10}};
    r.fmodules = {{0, -4, 2, 0}, {1, 10, -3, 0}};
    r.frames = {{2, 0}, {0, 0}};
    Sprite s;
    ASSERT_EQ(files.Load(s, r), 0);
    // Modules span x −4..16 and y −3..7: 20 × 10.
    const struct {
        unsigned flags;
        int ox, oy;
        std::array<int, 4> rect;
    } cases[] = {
        {0, 0, 0, {96, 47, 116, 57}}, {1, 0, 0, {84, 47, 104, 57}},  // dx = minX + width = 16
        {2, 0, 0, {96, 43, 116, 53}},                                // dy = minY + height = 7
        {4, 0, 0, {97, 46, 117, 56}},                                // dx = −minY, dy = −minX
        {0, 2, 1, {94, 46, 114, 56}},
    };
    for (const auto& c : cases) {
        std::array<int, 4> rect{};
        s.ComputeFrameRect(rect.data(), 0, 100, 50, c.flags, c.ox, c.oy);
        EXPECT_EQ(rect, c.rect) << c.flags << " " << c.ox;
    }
    int w = 0, h = 0;
    s.ComputeFrameSize(0, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    std::array<int, 4> empty{};
    s.ComputeFrameRect(empty.data(), 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(empty, (std::array<int, 4>{1000, 1000, 1000, 1000}));
}

// Animation 0: frame 0 for 2 ticks, then frame 1 for 1 tick (offset (−3, 4)): a pass is 3 ticks.
SpriteRecord Animated() {
    SpriteRecord r;
    r.modules = {{0, 0, 4, 4}, {0, 0, 6, 6}};
    r.fmodules = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    r.frames = {{1, 0}, {1, 1}};
    r.aframes = {{0, 2, 7, -2, 0}, {1, 1, -3, 4, 0}};
    r.anims = {{2, 0}};
    return r;
}

TEST_F(Sprites, AnimationsPlayTheirRepeatsAndHoldTheLastFrame) {
    Sprite s;
    ASSERT_EQ(files.Load(s, Animated()), 0);
    const struct {
        int plays;
        std::vector<int> frames;  // UpdateAnimation's answers, tick by tick
        int doneAfter;            // ticks until IsAnimationDone
    } cases[] = {
        {1, {0, 1, 1, 1}, 3},
        {2, {0, 1, 1, 1}, 3},  // two plays are one pass, too
        {3, {0, 1, 0, 0, 1, 1, 1}, 6},
        {0, {0, 1, 0, 0, 1, 0}, 255 * 3},  // 255 passes
    };
    for (const auto& c : cases) {
        Sprite::SetCurrentAnimation(3, 0, c.plays);
        EXPECT_FALSE(s.IsAnimationDone(3));
        const int ticks = std::max(c.doneAfter, static_cast<int>(c.frames.size()));
        for (int tick = 1; tick <= ticks; ++tick) {
            const int frame = s.UpdateAnimation(3);
            if (tick <= static_cast<int>(c.frames.size())) {
                EXPECT_EQ(frame, c.frames[static_cast<size_t>(tick - 1)]) << c.plays << " tick " << tick;
            }
            ASSERT_EQ(s.IsAnimationDone(3), tick >= c.doneAfter) << c.plays << " tick " << tick;
        }
        EXPECT_EQ(Sprite::GetCurrentAnimationFrame(3), 1) << c.plays;
    }
    EXPECT_EQ(s.GetAFrameX(0, 1), 65533);
    EXPECT_EQ(s.GetAFrameY(0, 1), 4);
    EXPECT_EQ(s.GetAnimationLength(0), 3);
}

TEST_F(Sprites, AnimationSlotsPaintTheirFrameAndRefuseSlotsOutsideTheForty) {
    Sprite s;
    ASSERT_EQ(files.Load(s, Animated()), 0);
    Sprite::SetCurrentAnimation(0, 0, 1);
    Drop();
    EXPECT_EQ(s.PaintCurrentAnimation(0, 50, 60, 0), 0);
    EXPECT_EQ(Quad(0).x, 50);  // the animation frame's own offsets only count with 0x20
    s.PaintAFrame(0, 0, 50, 60, 0x20, 1, 1);
    EXPECT_EQ(Quad(1).x, 56);  // 50 + 7 − 1
    EXPECT_EQ(Quad(1).y, 57);  // 60 − 2 − 1
    s.PaintAFrame(0, 0, 50, 60, 0x21, 0, 0);
    EXPECT_EQ(Quad(2).x, 39);  // 50 − 7, mirrored: pulled back by the width 4
    for (const int slot : {-1, 40, 99}) {
        Sprite::SetCurrentAnimation(slot, 0, 1);
        EXPECT_EQ(s.PaintCurrentAnimation(slot, 0, 0, 0), -1) << slot;
        EXPECT_EQ(s.UpdateAnimation(slot), -1) << slot;
        EXPECT_TRUE(s.IsAnimationDone(slot)) << slot;
    }
    // A slot playing an animation the sprite does not have is a slot without animation.
    Sprite::SetCurrentAnimation(5, 7, 1);
    EXPECT_EQ(s.UpdateAnimation(5), -1);
    EXPECT_EQ(Sprite::computeCorection(0.5f, 0.5f, 1.0f), 1);  // int(1) − int(0.5) − int(0.5)
}

}  // namespace
