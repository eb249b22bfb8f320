// The generated vehicle bodies drawn headless from the game folder's package, each on the garage's turntable in
// the garage light, painted, and turned a little further than the one before: a contact sheet of the 30 cars, the
// 3 police and the 8 traffic bodies, and pixel checks that each body drew over the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Light.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/SpriteManager.h"
#include "app/Shell.h"
#include "core/Singleton.h"
#include "ids/ObjectIds.h"
#include "ids/PackageLibs.h"
#include "ids/TextureIds.h"
#include "ids/Vehicles.h"
#include "io/FileReader.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "support/HeadlessGl.h"
#include "workloads/ObjectsWorkload.h"

namespace {

constexpr int k_Cars = 30;
constexpr int k_Police = 3;
constexpr int k_Traffic = 8;
constexpr int k_Columns = 6;
constexpr int k_TileW = platform::k_PictureWidth / 2;
constexpr int k_TileH = platform::k_PictureHeight / 2;
constexpr int32_t k_CarBodyMaskSide = 128;  // half the 256-pixel body texture

uint16_t VehicleId(int i) {
    if (i < k_Cars) return static_cast<uint16_t>(PlayerCarObjectId(i));
    if (i < k_Cars + k_Police) return static_cast<uint16_t>(k_ObjectPolice0 + i - k_Cars);
    return static_cast<uint16_t>(k_ObjectTraffic0 + i - k_Cars - k_Police);
}

class VehicleFrames : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (HasFatalFailure()) return;
        m_savedPath = _thePath;
        _thePath = m_gameDir;
        ASSERT_EQ(lib->Init3DShaders(), 0);
        g_pTexLib = new TexturesLibrary();
        g_pObjLib = new ObjectsLibrary();
        // The game's registration hook hands the package to the object library too.
        ASSERT_EQ(CSingleton<GamePackageMgr>::GetInstance()->Init(), 0);
    }
    void TearDown() override {
        delete g_pObjLib;
        g_pObjLib = nullptr;
        CSingleton<SpriteManager>::GetInstance()->FreeAllData();
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        delete g_pTexLib;
        g_pTexLib = nullptr;
        _thePath = m_savedPath;
        HeadlessGlTest::TearDown();
    }

    char m_gameDir[sizeof(Z5_GAME_DIR)] = Z5_GAME_DIR;
    char* m_savedPath = nullptr;
};

// One frame of the garage room with `body` (or the room alone for 0) turned by `turn`, read back upright; a
// figure given by its object and animation sits on the body's seat.
std::vector<uint8_t> DrawInGarage(Lib3D& lib, uint16_t body, float turn, float reach, uint16_t figure = 0,
                                  int pose = 0) {
    ObjectsWorkload scene(lib);
    // The shadow, body, wheels, lights and extra part of each layout: the race cars' and the shorter one of the
    // police and traffic.
    const bool service = body >= k_ObjectPolice0 && body < k_ObjectTraffic0 + k_Traffic;
    const std::vector<int> shown = service ? std::vector<int>{2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10}
                                           : std::vector<int>{34, 0, 2, 3, 4, 5, 10, 17, 20, 21};
    EXPECT_EQ(scene.AddUse(k_ObjGarageRoom, 0, CMatrix()), 0);
    if (body != 0) {
        CMatrix turned;
        turned.DefRotateZ(turn);
        EXPECT_EQ(scene.AddUse(body, 0, turned, shown), 1) << body;
        if (figure != 0) {
            // The seat placeholder (16) of the body, in the body's frame.
            const auto* carObject = static_cast<AniObj_v4*>(g_pObjLib->GetObjAnim(body, 0));
            const std::array<float, 3>& seat = carObject->m_placeholders[16].position;
            CMatrix onSeat;
            onSeat.DefTranslate(seat[0], seat[1], seat[2]);
            CMatrix placed;
            placed.SetMult(&turned, &onSeat);
            const int use = scene.AddUse(figure, 0, placed);
            EXPECT_EQ(use, 2) << figure;
            scene.Player(use)->SetAnim(pose, true, 100);
        }
    }
    const TexturePack* pack = g_pTexLib->GetPack(0);
    g_pTexLib->RefreshRange(0, pack != nullptr ? pack->m_nCount : 0, 0, false);
    scene.LookAt(-330.0f * reach, -420.0f * reach, 190.0f * reach, 0.0f, 0.0f, 40.0f * reach);
    lib.BeginRendering();
    lib.SetPaletteMtx(0, &scene.View(), false);  // the lamp is placed in the world
    LightOmni lamp;
    lamp.setPos(-600.0f, -900.0f, 900.0f);
    lamp.Enable(0, nullptr, nullptr);
    scene.Draw();
    lib.EndRendering();
    const Surface frame = Surface::Read();
    std::vector<uint8_t> picture(platform::k_PictureBytes);
    platform::ComposePicture(frame.bytes.data(), nullptr, picture.data());
    return picture;
}

// Paints player car `model` as the garage does: its body texture reloaded with its data kept, given its paint
// zones from library 14, and the main zone turned from hue 300 to `hue` (the trim keeps its own).
void PaintCar(int model, float hue) {
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(0);
    const int index = g_pTexLib->GetTexIdx(k_TexCarBodyBase + k_TexCarBodyStride * PlayerCarObjectId(model), 0);
    if (package == nullptr || index < 0) return;
    CPackage masks;
    IFileReadI* file = package->GetFile(LIB_CAR_MODELS);
    if (file == nullptr || masks.Bind(file, true) != 0) return;
    std::vector<uint8_t> mask(static_cast<size_t>(std::max(masks.GetLibSize(model), 0)));
    masks.FSeekLibData(model);
    file->Read(mask.data(), static_cast<unsigned>(mask.size()));
    masks.UnBindPackageFile();
    CTextureInfo& entry = g_pTexLib->GetPack(0)->m_pEntries[static_cast<size_t>(index)];
    entry.m_pOwned.reset();
    entry.m_pTexture = nullptr;
    g_pTexLib->LoadTexture(index, 0, true);
    if (entry.m_pTexture == nullptr) return;
    entry.m_pTexture->SetMask(mask.data(), k_CarBodyMaskSide, static_cast<int32_t>(mask.size()));
    entry.m_pTexture->AlterHSV(hue, 0.0f, 1.0f, static_cast<float>(k_PaintZoneMainHue));
}

int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t p = 0; p + 3 < a.size(); p += 4) {
        n += std::abs(a[p] - b[p]) + std::abs(a[p + 1] - b[p + 1]) + std::abs(a[p + 2] - b[p + 2]) > 24 ? 1 : 0;
    }
    return n;
}

TEST_F(VehicleFrames, EveryBodyOnTheTurntable) {
    const int count = k_Cars + k_Police + k_Traffic;
    const int rows = (count + k_Columns - 1) / k_Columns;
    std::vector<uint8_t> sheet(static_cast<size_t>(k_Columns * k_TileW * rows * k_TileH * 4), 0);
    const std::vector<uint8_t> room = DrawInGarage(*lib, 0, 0.0f, 1.0f);
    const std::vector<uint8_t> farRoom = DrawInGarage(*lib, 0, 0.0f, 1.7f);
    // The room itself shows: its floor and walls are not the white the frame is cleared to.
    const uint8_t* floor = &room[static_cast<size_t>((300 * platform::k_PictureWidth + 240) * 4)];
    EXPECT_LT(floor[0], 200);
    for (int i = 0; i < count; ++i) {
        // Traffic is tinted by its kind's colour as the race tints it; the rest shows its own.
        const float tint[k_Traffic][3] = {{0.77f, 0.7f, 0.59f},  {0.5f, 0.52f, 0.53f},  {0.59f, 0.64f, 0.55f},
                                          {0.84f, 0.83f, 0.8f},  {0.93f, 0.75f, 0.16f}, {0.55f, 0.27f, 0.22f},
                                          {0.75f, 0.16f, 0.14f}, {0.38f, 0.41f, 0.45f}};
        const int kind = i - k_Cars - k_Police;
        Shader::staticForcedR = kind >= 0 ? tint[kind][0] : 1.0f;
        Shader::staticForcedG = kind >= 0 ? tint[kind][1] : 1.0f;
        Shader::staticForcedB = kind >= 0 ? tint[kind][2] : 1.0f;
        const bool long_ = i >= count - 2;  // the bus and the transporter need the eye further back
        if (i < k_Cars) {
            // Each car in its own colour, the hues of neighbours far apart.
            ObjectsWorkload preload(*lib);
            preload.AddUse(VehicleId(i), 0, CMatrix());
            const TexturePack* pack = g_pTexLib->GetPack(0);
            g_pTexLib->RefreshRange(0, pack != nullptr ? pack->m_nCount : 0, 0, false);
            PaintCar(i, static_cast<float>((i * 137) % 360));
        }
        const std::vector<uint8_t> picture =
            DrawInGarage(*lib, VehicleId(i), 0.6f + 0.25f * static_cast<float>(i), long_ ? 1.7f : 1.0f);
        // The body covers a good part of the picture over the room: a bike a few per cent, a bus a third.
        EXPECT_GT(DifferingPixels(picture, long_ ? farRoom : room), platform::k_PictureWidth * 5) << VehicleId(i);

        const int tx = (i % k_Columns) * k_TileW;
        const int ty = (i / k_Columns) * k_TileH;
        for (int y = 0; y < k_TileH; ++y) {
            for (int x = 0; x < k_TileW; ++x) {
                const uint8_t* p = &picture[static_cast<size_t>(((2 * y) * platform::k_PictureWidth + 2 * x) * 4)];
                uint8_t* q = &sheet[static_cast<size_t>(((ty + y) * k_Columns * k_TileW + tx + x) * 4)];
                std::copy(p, p + 4, q);
                q[3] = 255;
            }
        }
        g_pObjLib->Clean();
    }
    Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = 1.0f;
    platform::WritePng("vehicle_bodies.png", k_Columns * k_TileW, rows * k_TileH, sheet.data());
}

// The seven pick-ups in a row on the garage floor, each spinning from its own start: every one shows over the
// room.
TEST_F(VehicleFrames, PickupsStandInARow) {
    const std::vector<uint8_t> room = DrawInGarage(*lib, 0, 0.0f, 1.0f);
    ObjectsWorkload scene(*lib);
    ASSERT_EQ(scene.AddUse(k_ObjGarageRoom, 0, CMatrix()), 0);
    for (uint16_t id = k_ObjPowerupFirst; id <= k_ObjPowerupLast; ++id) {
        CMatrix place;
        place.DefTranslate(static_cast<float>(id - k_ObjPowerupFirst - 3) * 70.0f, 0.0f, 0.0f);
        ASSERT_GT(scene.AddUse(id, 0, place), 0) << id;
    }
    const TexturePack* pack = g_pTexLib->GetPack(0);
    g_pTexLib->RefreshRange(0, pack != nullptr ? pack->m_nCount : 0, 0, false);
    scene.LookAt(-330.0f, -420.0f, 190.0f, 0.0f, 0.0f, 40.0f);
    lib->BeginRendering();
    const int triangles = scene.Draw();
    lib->EndRendering();
    const Surface frame = Surface::Read();
    std::vector<uint8_t> picture(platform::k_PictureBytes);
    platform::ComposePicture(frame.bytes.data(), nullptr, picture.data());
    EXPECT_GT(triangles, 7 * 12);
    EXPECT_GT(DifferingPixels(picture, room), 7 * 300);
    platform::WritePng("pickups.png", platform::k_PictureWidth, platform::k_PictureHeight, picture.data());
}

// A car's driver sits in the cabin: its figure, 59 units (0.92 m) from the seat (placeholder 16) to the top of its
// head, ends below the roof (placeholder 17) of every car. A bike's rider sits on the machine's top, the roof's
// height.
TEST_F(VehicleFrames, EveryDriversHeadStaysUnderTheRoof) {
    constexpr float k_HeadAboveSeat = 59.0f;
    for (int model = 0; model < k_Cars; ++model) {
        const auto id = static_cast<unsigned short>(PlayerCarObjectId(model));
        ASSERT_EQ(g_pObjLib->LoadObject(id, 0), 0) << model;
        const auto* body = static_cast<AniObj_v4*>(g_pObjLib->GetObjAnim(id, 0));
        ASSERT_NE(body, nullptr) << model;
        ASSERT_GT(body->m_placeholders.size(), 17u) << model;
        const float seat = body->m_placeholders[16].position[2];
        const float roof = body->m_placeholders[17].position[2];
        if (seat == roof) continue;  // a rider
        EXPECT_LE(seat + k_HeadAboveSeat, roof) << "car " << model;
    }
}

// The rider sits on the bike; its riding tuck (animation 7) bends the skinned back further over the tank than
// the upright pose of animation 0, so the two pictures differ, and both differ from the bike alone.
TEST_F(VehicleFrames, RiderBendsOverTheBike) {
    const uint16_t bike = static_cast<uint16_t>(PlayerCarObjectId(3));
    const std::vector<uint8_t> alone = DrawInGarage(*lib, bike, 1.2f, 0.8f);
    const std::vector<uint8_t> upright = DrawInGarage(*lib, bike, 1.2f, 0.8f, k_ObjBikeRider, 0);
    const std::vector<uint8_t> tucked = DrawInGarage(*lib, bike, 1.2f, 0.8f, k_ObjBikeRider, 7);
    EXPECT_GT(DifferingPixels(upright, alone), 2000);
    EXPECT_GT(DifferingPixels(tucked, upright), 200);
    platform::WritePng("rider_tucked.png", platform::k_PictureWidth, platform::k_PictureHeight, tucked.data());
}

}  // namespace
