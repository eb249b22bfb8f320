// The sky domes and the animated props as the game loads and plays them: every record builds, domes carry a
// reflection group, every animation uses the curve types its channels' roles allow, cranes slew, flags bend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3D/objects/AnimatedPlayer.h"
#include "RecordFile.h"
#include "content/objects/AnimatedProps.h"
#include "content/objects/SkyDomes.h"
#include "core/LittleEndian.h"
#include "ids/ShaderIds.h"

namespace {

int32_t g_nowMs = 0;

std::unique_ptr<AniObj_v4> Build(const ObjectRecord& r) {
    auto obj = std::make_unique<AniObj_v4>(le::LoadU16(r.bytes.data()));
    RecordFile file(Bytes(r.bytes.begin() + 2, r.bytes.end()));
    const int result =
        obj->Load(file.File(), nullptr, 0, nullptr, 0, nullptr, 0, false, static_cast<int>(r.bytes.size()) - 2, 0);
    EXPECT_EQ(result, 0) << "object " << r.id;
    return result == 0 ? std::move(obj) : nullptr;
}

// Positions are constants or B-splines, rotations quaternion curves or constants of four.
void ExpectCurveTypesByRole(const AniObj_v4& obj, uint16_t id) {
    for (int a = 0; a < obj.m_nAnimCount; ++a) {
        const gxAnimation* anim = obj.GetAnimation(a);
        for (size_t p = 0; p < obj.m_globalPivots.size(); ++p) {
            const int position = anim->CurveType(static_cast<int>(2 * p));
            const int rotation = anim->CurveType(static_cast<int>(2 * p + 1));
            EXPECT_TRUE(position == CURVE_CONST || position == CURVE_BSPLINE) << id << " pivot " << p;
            EXPECT_TRUE(rotation == CURVE_CONST || rotation == CURVE_BSPLINE_QUAT ||
                        rotation == CURVE_BSPLINE_QUAT_OFFSET || rotation == CURVE_BSPLINE_EXP_QUAT)
                << id << " pivot " << p;
        }
        EXPECT_GE(anim->FrameCount(), 1);
    }
}

class SceneryObjects : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_objectsHooks;
        g_objectsHooks.gameTimeMs = [] { return g_nowMs; };
        g_nowMs = 0;
    }
    void TearDown() override { g_objectsHooks = m_saved; }
    ObjectsHooks m_saved;
};

}  // namespace

TEST_F(SceneryObjects, DomesLoadWithAReflectionGroupAndCoverEveryCity) {
    std::vector<ObjectRecord> domes;
    ASSERT_TRUE(SkyDomeObjects(domes));
    ASSERT_EQ(domes.size(), 10u);
    for (const ObjectRecord& r : domes) {
        auto obj = Build(r);
        ASSERT_NE(obj, nullptr);
        bool reflective = false;
        for (int g = 0; g < obj->GetMeshGroupCount(0); ++g) {
            const int s = obj->GetMeshGroupShader(0, g);
            reflective = reflective || s == SHADER_REFLECTION_BLEND || s == SHADER_REFLECTION_ADD;
        }
        EXPECT_TRUE(reflective) << "dome " << r.id;
        ExpectCurveTypesByRole(*obj, r.id);
    }
    for (int city = 0; city < 12; ++city) {
        EXPECT_GE(SkyDomeOfCity(city), k_ObjSkyDomeFirst);
        EXPECT_LE(SkyDomeOfCity(city), 999);
    }
}

TEST_F(SceneryObjects, PropsLoopCranesSlewFlagsBendAndFencesBreak) {
    std::vector<ObjectRecord> props;
    ASSERT_TRUE(AnimatedPropObjects(props));
    for (const ObjectRecord& r : props) {
        auto obj = Build(r);
        ASSERT_NE(obj, nullptr);
        ExpectCurveTypesByRole(*obj, r.id);
        AniMgr_v4 player(obj.get());
        ASSERT_EQ(player.Init(), 0);
        g_nowMs = 0;
        player.SetAnim(0, true, 100);
        // Two moments of the loop: a pivot that moves is somewhere else.
        const auto pose = [&](int32_t ms, int pivot) {
            g_nowMs = ms;
            player.UpdateAnim();
            player.ClearComputedPivots();
            player.ComputeBasePivot();
            player.ComputeGlobalPivot(pivot);
            return obj->m_globalPivots[static_cast<size_t>(pivot)].matrix;
        };
        if (r.id == k_ObjHarbourCrane) {
            const CMatrix early = pose(2500, 3);
            const CMatrix late = pose(10000, 3);
            EXPECT_GT(std::fabs(early.m[7] - late.m[7]), 500.0f);  // the hook swung round with the jib
            EXPECT_GT(player.GetBoundingRadius(), 1000.0f);
        }
        if (r.id == k_ObjTownFlag) {
            EXPECT_EQ(obj->m_meshes[1].meshPivots.size(), 5u);  // skinned: five blends from the pole top to the tip
            EXPECT_NE(obj->m_meshes[1].skinned, 0);
            const CMatrix a = pose(500, 2);
            const CMatrix b = pose(1500, 2);
            EXPECT_GT(std::fabs(a.m[1] - b.m[1]), 0.2f);  // the tip turned a different way
        }
        if (r.id == k_ObjMarketFence) {
            EXPECT_EQ(obj->m_nAnimCount, 2);
            EXPECT_NEAR(pose(500, 1).m[7], 0.0f, 1e-3f);  // standing: the board in the fence's line
            g_nowMs = 1000;
            player.SetAnim(1, false, 100);  // smashed through
            const CMatrix thrown = pose(3000, 1);
            EXPECT_EQ(player.PlayMode(), ANIM_STOPPED);  // played once, the boards lie where they fell
            EXPECT_GT(thrown.m[7], 300.0f);
            EXPECT_LT(thrown.m[11], 20.0f);
        }
        if (r.id == k_ObjWindmill) {
            const CMatrix a = pose(0, 1);
            const CMatrix b = pose(1000, 1);  // a third of a turn later (6 s a turn)
            EXPECT_NEAR(b.m[0], std::cos(60.0f * 3.14159265f / 180.0f), 0.02f);
            EXPECT_NEAR(a.m[0], 1.0f, 1e-4f);
        }
    }
}
