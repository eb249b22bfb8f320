// The animated object's player on a test clock: frames after a time at two speeds, play-once and loop ends, the
// queue, the pivot hierarchy (two parents, look-at, copied rotation), placeholders, the animated sphere and box,
// and the values kept for the blend. Objects are assembled from hand-laid animation records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/objects/AnimationRecord.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"

namespace {

int32_t g_nowMs = 0;

ChannelSpec Const3(float x, float y, float z) { return {CURVE_CONST, 0, 3, 0, {x, y, z}}; }
ChannelSpec Const1(float v) { return {CURVE_CONST, 0, 1, 0, {v}}; }
ChannelSpec ConstQuat(float x, float y, float z, float w) { return {CURVE_CONST, 0, 4, 0, {x, y, z, w}}; }
const ChannelSpec k_Identity = ConstQuat(0, 0, 0, 1);
const float k_Half = std::sqrt(0.5f);
const ChannelSpec k_TurnZ = ConstQuat(0, 0, k_Half, k_Half);  // a quarter turn about z

struct PivotSpec {
    int16_t parent1 = -1;
    int16_t parent2 = -1;
    ChannelSpec position = Const3(0, 0, 0);
    ChannelSpec rotation = k_Identity;
};

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedHooks = g_objectsHooks;
        g_nowMs = 0;
        g_objectsHooks.gameTimeMs = [] { return g_nowMs; };
    }
    void TearDown() override { g_objectsHooks = m_savedHooks; }

    // Every animation carries each pivot's two channels, the sphere's centre (1, 2, 3) and radius 5, then extra.
    std::vector<uint8_t> Anim(int16_t frames, const std::vector<PivotSpec>& pivots,
                              const std::vector<ChannelSpec>& extra = {}) {
        std::vector<ChannelSpec> channels;
        for (const PivotSpec& p : pivots) {
            channels.push_back(p.position);
            channels.push_back(p.rotation);
        }
        channels.push_back(Const3(1, 2, 3));
        channels.push_back(Const1(5));
        channels.insert(channels.end(), extra.begin(), extra.end());
        return Record(frames, channels);
    }

    std::unique_ptr<AniObj_v4> Make(const std::vector<PivotSpec>& pivots,
                                    const std::vector<std::vector<uint8_t>>& records) {
        auto obj = std::make_unique<AniObj_v4>(ANIOBJ_TYPE_ANIM_MTL);
        obj->m_globalPivots.resize(pivots.size());
        for (size_t i = 0; i < pivots.size(); ++i) {
            obj->m_globalPivots[i].parent1 = pivots[i].parent1;
            obj->m_globalPivots[i].parent2 = pivots[i].parent2;
        }
        obj->m_globalComputed.assign(1, 0);
        obj->m_nChannelCount = 2 * static_cast<int32_t>(pivots.size());
        for (const auto& bytes : records) {
            m_folder.Write("anim.bin", bytes);
            std::unique_ptr<LZMAFile> in(LZMAFile::Open("anim.bin"));
            auto a = std::make_unique<gxAnimation>();
            EXPECT_GT(a->load(in.get(), &obj->m_channelOffsets), 0);
            obj->m_animations.push_back(std::move(a));
        }
        obj->m_nAnimCount = static_cast<int32_t>(records.size());
        return obj;
    }

    TestAppFolder m_folder;
    ObjectsHooks m_savedHooks;
};

const std::vector<PivotSpec> k_OnePivot{{}};

TEST_F(Player, FrameAfterATimeAtItsSpeedAndAtTheEnd) {
    auto obj = Make(k_OnePivot, {Anim(60, k_OnePivot)});
    const struct {
        int speed;
        bool loop;
        int32_t ms;
        float frame;
        int32_t mode;
    } cases[] = {
        {100, false, 1000, 30.0f, ANIM_PLAY_ONCE},  // 30 frames a second
        {50, false, 1000, 15.0f, ANIM_PLAY_ONCE},
        {100, false, 2000, 60.0f, ANIM_STOPPED},  // a play-once animation holds its last frame
        {100, false, 3000, 60.0f, ANIM_STOPPED},
        {100, true, 2500, 15.0f, ANIM_LOOP},  // 75 frames wrap to 15
    };
    for (const auto& c : cases) {
        AniMgr_v4 player(obj.get());
        ASSERT_EQ(player.Init(), 0);
        g_nowMs = 0;
        player.SetAnim(0, c.loop, c.speed);
        if (c.ms > 2000 && !c.loop) {
            g_nowMs = 2000;  // stopped at the end once, the clock no longer moves it
            player.UpdateAnim();
        }
        g_nowMs = c.ms;
        player.UpdateAnim();
        EXPECT_FLOAT_EQ(player.GetCrtFrame(), c.frame) << c.speed << " " << c.ms;
        EXPECT_EQ(player.PlayMode(), c.mode) << c.speed << " " << c.ms;
        EXPECT_FLOAT_EQ(player.NormalisedTime(), c.frame / 60.0f);
    }
    AniMgr_v4 player(obj.get());
    ASSERT_EQ(player.Init(), 0);
    player.SetAnim(0, true, 100);
    g_nowMs = 100;
    player.UpdateAnim();
    EXPECT_EQ(player.GetBoundingCenter()[2], 3.0f);
    EXPECT_EQ(player.GetBoundingRadius(), 5.0f);
    player.SetAnim(1, false, 100);  // the animation count: nothing changes
    EXPECT_EQ(player.GetCrtAnim(), 0);
    EXPECT_EQ(player.PlayMode(), ANIM_LOOP);
    player.SetFrame(12.0f);
    EXPECT_FLOAT_EQ(player.NormalisedTime(), 0.2f);
}

TEST_F(Player, QueuedAnimationsFollowTheCurrentOne) {
    // A 60 frames (2 s), B 30 (1 s), C 10.
    auto obj = Make(k_OnePivot, {Anim(60, k_OnePivot), Anim(30, k_OnePivot), Anim(10, k_OnePivot)});
    {
        AniMgr_v4 player(obj.get());
        ASSERT_EQ(player.Init(), 0);
        player.SetAnim(0, true, 100);
        g_nowMs = 100;
        player.QueueAnim(1, true);
        EXPECT_EQ(player.PlayMode(), ANIM_PLAY_ONCE);  // A finishes instead of looping
        EXPECT_EQ(player.GetLastAnimInQueue(), 1);
        g_nowMs = 2000;
        player.UpdateAnim();
        EXPECT_EQ(player.GetCrtAnim(), 1);
        EXPECT_EQ(player.PlayMode(), ANIM_LOOP);  // the last entry keeps its own flag
        EXPECT_TRUE(player.QueueEmpty());
        g_nowMs = 3500;
        player.UpdateAnim();
        EXPECT_FLOAT_EQ(player.GetCrtFrame(), 15.0f);
    }
    {
        AniMgr_v4 player(obj.get());
        ASSERT_EQ(player.Init(), 0);
        g_nowMs = 0;
        player.SetAnim(0, true, 100);
        player.QueueAnim(1, true);
        player.QueueAnim(2, false);
        EXPECT_EQ(player.GetLastAnimInQueue(), 2);
        g_nowMs = 2000;
        player.UpdateAnim();
        EXPECT_EQ(player.GetCrtAnim(), 1);
        EXPECT_EQ(player.PlayMode(), ANIM_PLAY_ONCE);  // more wait behind it: once, whatever its flag
        g_nowMs = 3000;
        player.UpdateAnim();
        EXPECT_EQ(player.GetCrtAnim(), 2);
        EXPECT_EQ(player.PlayMode(), ANIM_PLAY_ONCE);
        EXPECT_EQ(player.GetLastAnimInQueue(), 2);  // an empty queue answers the current animation
    }
    {
        AniMgr_v4 player(obj.get());
        ASSERT_EQ(player.Init(), 0);
        g_nowMs = 0;
        player.SetAnim(2, false, 100);
        g_nowMs = 1000;
        player.UpdateAnim();
        ASSERT_EQ(player.PlayMode(), ANIM_STOPPED);
        player.QueueAnim(1, true);  // nothing plays: it starts at once
        EXPECT_EQ(player.GetCrtAnim(), 1);
        EXPECT_TRUE(player.QueueEmpty());
    }
}

// Pivot 0 stands at (10, 0, 0). Pivot 1 turns a quarter about z. Pivot 2 takes its rotation from pivot 1 and
// its position (0, 5, 0) in pivot 0's frame: (10, 5, 0), not pivot 1's (5, 0, 0). Pivot 3 looks at the camera
// (the identity without a renderer) from (10, 0, 0) with x as its aim and the world z up. Pivot 4 copies pivot 1's
// rotation and stands at (0, 0, 7) in pivot 0's frame.
TEST_F(Player, PivotHierarchyLookAtAndCopiedRotation) {
    const std::vector<PivotSpec> pivots{
        {-1, -1, Const3(10, 0, 0), k_Identity},
        {0, 0, Const3(0, 0, 0), k_TurnZ},
        {1, 0, Const3(0, 5, 0), k_Identity},
        {-1, 0, Const3(0, 0, 0), {CURVE_LOOK_AT, 0, 0, 0, {}, {0x1, 0, 2, 2}}},
        {1, 0, Const3(0, 0, 7), {CURVE_COPY_ROT, 0, 0, 0, {}}},
    };
    auto obj = Make(pivots, {Anim(30, pivots)});
    gxPCH__ seat;
    seat.id = 2;
    seat.position = {1, 0, 0};
    obj->m_placeholders.push_back(seat);
    AniMgr_v4 player(obj.get());
    ASSERT_EQ(player.Init(), 0);
    player.SetAnim(0, true, 100);
    player.UpdateAnim();
    player.ClearComputedPivots();
    player.ComputeBasePivot();
    for (int i = 1; i < 5; ++i) player.ComputeGlobalPivot(i);

    const struct {
        int pivot;
        int element;
        float value;
    } cases[] = {
        {0, 3, 10}, {1, 1, -1}, {1, 4, 1},  {1, 3, 10}, {2, 0, 0},  {2, 1, -1}, {2, 3, 10}, {2, 7, 5},
        {3, 0, -1}, {3, 5, -1}, {3, 10, 1}, {3, 3, 10}, {4, 1, -1}, {4, 3, 10}, {4, 11, 7},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(obj->m_globalPivots[static_cast<size_t>(c.pivot)].matrix.m[static_cast<size_t>(c.element)], c.value,
                    1e-5f)
            << "pivot " << c.pivot << " element " << c.element;
    }

    CMatrix out;
    player.ComputePCH(0, &out, false);  // pivot 2 × the seat's frame: (10, 5, 0) + the turned (1, 0, 0)
    EXPECT_NEAR(out.m[3], 10.0f, 1e-5f);
    EXPECT_NEAR(out.m[7], 6.0f, 1e-5f);
    player.ComputeRelativePCH(0, &out, false);
    EXPECT_EQ(out.m[3], 1.0f);
    player.ComputeRelativePCH(1, &out, false);  // beyond the count: unchanged
    EXPECT_EQ(out.m[3], 1.0f);
    player.GetLocalPivotMtx(2, out);  // its own values alone
    EXPECT_NEAR(out.m[0], 1.0f, 1e-6f);
    EXPECT_EQ(out.m[7], 5.0f);
}

// Asked to compute pivots, a mesh range computes global pivots first + 1 to end whatever the mesh count: here an
// object without meshes, whose range 0 to 2 still computes pivots 1 and 2 (pivot 0 with them, as their parent).
TEST_F(Player, MeshRangeComputesThePivotsOfItsRange) {
    const std::vector<PivotSpec> pivots{{}, {0, 0}, {0, 0}, {0, 0}};
    auto obj = Make(pivots, {Anim(30, pivots)});
    AniMgr_v4 player(obj.get());
    ASSERT_EQ(player.Init(), 0);
    player.SetAnim(0, true, 100);
    player.ClearComputedPivots();
    player.RenderMeshRange(0, 2, true);
    EXPECT_TRUE(obj->IsGlobalComputed(1));
    EXPECT_TRUE(obj->IsGlobalComputed(2));
    EXPECT_FALSE(obj->IsGlobalComputed(3));
}

TEST_F(Player, BoxesNeedTheirChannelsAndASwitchKeepsTheOutgoingValues) {
    // Animation 1 carries the box corners after the sphere and stands pivot 0 elsewhere.
    const std::vector<PivotSpec> still{{-1, -1, Const3(4, 5, 6), k_Identity}};
    const std::vector<PivotSpec> moved{{-1, -1, Const3(0, 0, 0), k_Identity}};
    auto obj = Make(still, {Anim(30, still), Anim(30, moved, {Const3(-1, -2, -3), Const3(1, 2, 3)})});
    AniMgr_v4 player(obj.get());
    ASSERT_EQ(player.Init(), 0);
    ASSERT_EQ(player.SavedValues().size(), 17u);  // 3 + 4 + 3 + 1 + 3 + 3
    float lo[3] = {};
    float hi[3] = {};
    player.SetAnim(0, true, 100);
    EXPECT_EQ(player.ComputeBoundingBox(lo, hi), 0);
    g_nowMs = 200;
    player.SetAnim(1, true, 100);
    EXPECT_EQ(player.SavedValues()[0], 4.0f);  // pivot 0's position in the outgoing animation
    EXPECT_EQ(player.SavedValues()[6], 1.0f);  // and its rotation's w
    EXPECT_EQ(player.BlendWeight(), 1.0f);     // shown unblended at once
    EXPECT_EQ(player.ComputeBoundingBox(lo, hi), 1);
    EXPECT_EQ(lo[2], -3.0f);
    EXPECT_EQ(hi[0], 1.0f);

    // The object's collision box, without one of its own: the cube round the first animation's sphere, centre
    // (1, 2, 3) and radius 5, unrotated.
    float q[4] = {};
    obj->GetCollisionBox(lo, hi, q);
    EXPECT_EQ((std::array<float, 3>{lo[0], lo[1], lo[2]}), (std::array<float, 3>{-4, -3, -2}));
    EXPECT_EQ((std::array<float, 3>{hi[0], hi[1], hi[2]}), (std::array<float, 3>{6, 7, 8}));
    EXPECT_EQ(q[3], 1.0f);
}

}  // namespace
