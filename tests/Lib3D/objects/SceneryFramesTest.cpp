// The generated scenery drawn headless from the game folder's package: the harbour block's static world seen from
// the road, a crane slewing and a flag whose skinned cloth bends. Each frame is saved beside the tests for looking
// at, and checked by a few pixels.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/objects/DisplayListObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "app/Shell.h"
#include "core/Singleton.h"
#include "ids/Cities.h"
#include "ids/ObjectIds.h"
#include "ids/ShaderIds.h"
#include "io/GamePackageMgr.h"
#include "support/HeadlessGl.h"
#include "support/LibraryObjects.h"
#include "workloads/StaticWorldScene.h"

namespace {

int32_t g_nowMs = 0;
constexpr uint8_t k_Clear[3] = {40, 60, 90};  // a dusky blue behind everything, so that what is drawn shows

int Difference(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

bool IsClear(const uint8_t* p) { return Difference(p, k_Clear) < 6; }

class SceneryFrames : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (HasFatalFailure()) return;
        m_savedPath = _thePath;
        _thePath = m_gameDir.data();
        m_savedHooks = g_objectsHooks;
        g_objectsHooks.gameTimeMs = [] { return g_nowMs; };
        ASSERT_EQ(lib->Init3DShaders(), 0);
        // Without a game the registry leaves the configuration library alone.
        ASSERT_EQ(game.WithoutGame(
                      [] { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register("package_demo.bar"); }),
                  0);
        m_textures = std::make_unique<TexturesLibrary>();
        g_pTexLib = m_textures.get();
        ASSERT_EQ(m_textures->Package_Register(0), 0);
        ASSERT_EQ(m_objects.Package_Register(0), 0);
    }
    void TearDown() override {
        m_objects.FreeAllData();
        g_pTexLib = nullptr;
        m_textures.reset();
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        g_objectsHooks = m_savedHooks;
        _thePath = m_savedPath;
        HeadlessGlTest::TearDown();
    }

    void BeginFrame() {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(k_Clear[0] / 255.0f, k_Clear[1] / 255.0f, k_Clear[2] / 255.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lib->BeginRendering();
        lib->InvaliadateRenderState();
    }
    Surface EndFrame(const char* name) {
        lib->EndRendering();
        Surface s = Surface::Read();
        s.SavePicture(std::string(name) + ".png");
        return s;
    }
    // An animated object drawn as a scene object draws itself: its world matrix under the camera's view.
    void DrawAnimated(AniMgr_v4& player, const CMatrix& world) { DrawPlayerAt(*lib, player, world); }

    // One animated prop at the origin, at game time ms, alone in its frame.
    Surface DrawProp(AniMgr_v4& player, int32_t ms, const char* name) {
        g_nowMs = ms;
        player.UpdateAnim();
        BeginFrame();
        DrawAnimated(player, CMatrix());
        return EndFrame(name);
    }

    std::unique_ptr<AniMgr_v4> Prop(uint16_t id) { return LoadLibraryPlayer(m_objects, *m_textures, id); }

    std::string m_gameDir = Z5_GAME_DIR;
    char* m_savedPath = nullptr;
    ObjectsHooks m_savedHooks;
    std::unique_ptr<TexturesLibrary> m_textures;
    ObjectsLibrary m_objects;
};

}  // namespace

// From Harborline's start straight, 2 m over the road, looking along it: road below, the quay's buildings on the
// left, and the day dome above, drawn first as the race's sky pass draws it (the sky shader forced, 5 m below the
// eye). The city's pieces are batched once each where they were modelled.
TEST_F(SceneryFrames, HarbourBlockFromTheRoad) {
    StaticWorldScene scene;
    ASSERT_GT(scene.Build(m_objects, 0, TrackPieceFirstOfCity(CITY_HARBORLINE), TrackPieceLastOfCity(CITY_HARBORLINE)),
              20);
    EXPECT_LE(scene.Vertices(), 60000);
    auto dome = Prop(k_ObjSkyDomeDefault);
    ASSERT_NE(dome, nullptr);
    const Vector3d eye(-31200, 56, 418);               // road section 4
    scene.LookFrom(eye, Vector3d(-30248, 3720, 380));  // section 12
    BeginFrame();
    const Surface empty = EndFrame("nothing");
    BeginFrame();
    CMatrix skyAt;
    skyAt.SetTranslation(eye.x, eye.y, eye.z - 500.0f);
    lib->m_settings.forcedShader = SHADER_SKY_REFLECTION;
    DrawAnimated(*dome, skyAt);
    lib->m_settings.forcedShader = -1;
    const int triangles = scene.Draw();
    const Surface s = EndFrame("harbour_block_from_the_road");
    std::printf("static world: %d vertices, %d triangles drawn\n", scene.Vertices(), triangles);
    EXPECT_GT(triangles, 1000);
    const auto drawnAt = [&](int x, int y) { return Difference(s.Picture(x, y), empty.Picture(x, y)) > 20; };
    EXPECT_TRUE(drawnAt(240, 300)) << "the road under the camera";
    EXPECT_TRUE(drawnAt(40, 100)) << "the warehouses left of the road";
    EXPECT_TRUE(drawnAt(440, 100)) << "the shop row right of it";
    EXPECT_TRUE(drawnAt(240, 10)) << "the dome's sky above";
}

TEST_F(SceneryFrames, CraneSlewsAndFlagBends) {
    auto crane = Prop(k_ObjHarbourCrane);
    ASSERT_NE(crane, nullptr);
    LookFrom(Vector3d(-2600, -3800, 1500), Vector3d(300, 0, 1700));
    const Surface a = DrawProp(*crane, 2500, "crane_at_2500ms");
    const Surface b = DrawProp(*crane, 10000, "crane_at_10000ms");
    int changed = 0;
    int drawn = 0;
    for (int y = 0; y < 320; y += 4) {
        for (int x = 0; x < 480; x += 4) {
            drawn += IsClear(a.Picture(x, y)) ? 0 : 1;
            changed += Difference(a.Picture(x, y), b.Picture(x, y)) > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 200);   // the crane fills part of the picture
    EXPECT_GT(changed, 40);  // and its jib stands elsewhere 7.5 s later

    auto flag = Prop(k_ObjTownFlag);
    ASSERT_NE(flag, nullptr);
    LookFrom(Vector3d(250, -750, 1150), Vector3d(200, 0, 560));
    const Surface c = DrawProp(*flag, 500, "flag_at_500ms");
    const Surface d = DrawProp(*flag, 1500, "flag_at_1500ms");
    int bent = 0;
    for (int y = 0; y < 320; y += 2) {
        for (int x = 240; x < 480; x += 2) bent += Difference(c.Picture(x, y), d.Picture(x, y)) > 30 ? 1 : 0;
    }
    EXPECT_GT(bent, 40);  // the cloth's tip swung the other way
}

// The paint menus' swap: every stage showing the crane's steel texture shows the chevrons in this instance, the
// object keeps its own ids, the old texture is no longer asked for and the new one is.
TEST_F(SceneryFrames, ReplacingAColourTextureRepointsOnlyItsStages) {
    auto crane = Prop(k_ObjHarbourCrane);
    ASSERT_NE(crane, nullptr);
    const int steel = crane->GetMeshGroupTextureId(0, 0);
    constexpr uint16_t k_Chevrons = 1012;
    CTextureInfo* chevrons = m_textures->GetTexture(k_Chevrons, 0);
    ASSERT_NE(chevrons, nullptr);
    crane->ReplaceColorTexture(steel, k_Chevrons, true);
    EXPECT_EQ(crane->GetMeshGroupTextureId(0, 0), steel);
    for (const auto& mesh : crane->TextureTable()) {
        for (const GroupTexSlots& slots : mesh) {
            EXPECT_EQ(slots[0], &chevrons->m_pTexture);
            EXPECT_EQ(slots[1], nullptr);  // a one-stage group's other slots stay empty
        }
    }
    EXPECT_EQ(m_textures->GetTexture(static_cast<uint16_t>(steel), 0)->m_nFlags & k_TexFlagNeeded, 0);
    EXPECT_NE(chevrons->m_nFlags & k_TexFlagNeeded, 0);
}

// The first warehouse drawn by its own player looks as it does from the static world batch: the object's own
// interleaved buffer (stride, colour and coordinate offsets) and the batch's copy of it agree. The player draws
// it itself, so the batch leaves the object's buffers in place.
TEST_F(SceneryFrames, AWarehouseDrawnByItselfLooksAsInTheBatch) {
    // Harborline's first block of buildings, after the thirteen pieces of its loop and the one of its shortcut.
    constexpr uint16_t k_FirstBuilding = TrackPieceFirstOfCity(CITY_HARBORLINE) + 14;
    ASSERT_EQ(m_objects.LoadObject(k_FirstBuilding, 0), 0);
    std::unique_ptr<CAniMgr> player = CAniMgr::LoadAni(m_objects.GetObjAnim(k_FirstBuilding, 0));
    ASSERT_NE(player, nullptr);
    auto& own = static_cast<CAniMgrDLists&>(*player);
    own.DrawsItself();
    own.SetTextures();
    StaticWorldScene scene;
    ASSERT_EQ(scene.Build(m_objects, 0, k_FirstBuilding, k_FirstBuilding), 1);
    LookFrom(Vector3d(-26672, 5672, 500), Vector3d(-28316, 6102, 800));  // from road section 20, outward

    BeginFrame();
    scene.Draw();
    const Surface batched = EndFrame("warehouse_batched");
    BeginFrame();
    PosMtxStack& modelView = lib->m_matrices.position[0];
    modelView.PushMatrix(&lib->GetCamera()->m_viewMtx, 0);
    modelView.LoadCrtMtxInGPU();
    own.SendBuffersToGPU(false, 0, 1);
    own.RenderMesh(0, 0);
    own.ClearBuffersFromGPU();
    modelView.PopMatrix();
    const Surface alone = EndFrame("warehouse_alone");

    int drawn = 0;
    int differ = 0;
    for (int y = 0; y < 320; y += 2) {
        for (int x = 0; x < 480; x += 2) {
            drawn += IsClear(batched.Picture(x, y)) ? 0 : 1;
            differ += Difference(batched.Picture(x, y), alone.Picture(x, y)) > 48 ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 4000);  // the warehouse fills much of the picture
    EXPECT_LT(differ, drawn / 30);
}
