// Each city's world as its race loads it, seen from above the start line down the road: the sky dome, the static
// world's buckets in the race's order and the animated placed objects, every object taken as visible. The frames
// are saved as city_<c>_world.png with a contact sheet of the twelve (city_worlds.png) for looking at; the test
// asks that each frame is filled and that the cities differ at a glance.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Lib3D/render/Camera.h"
#include "RaceFixture.h"
#include "ids/ShaderIds.h"
#include "platform/common/Picture.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_Cities = 12;
constexpr int k_SheetColumns = 4;
constexpr int k_Thumb = 2;  // a frame's pixels to one of the sheet's, each way
constexpr float k_EyeHeight = 420.0f;

Vector3d RenderPoint(const Vector4s& car) {
    return Vector3d(-static_cast<float>(car.x), static_cast<float>(car.z), static_cast<float>(car.y));
}

}  // namespace

class CityFramesTest : public RaceTest {
protected:
    // The loaded scene from the eye: sky, static world, then the animated objects that are not hidden.
    Surface DrawWorld(Scene& scene, const Vector3d& eye) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lib->BeginRendering();
        lib->InvaliadateRenderState();
        const CMatrix& view = lib->GetCamera()->m_viewMtx;
        if (scene.m_pSkyObject != nullptr) {
            auto& sky = static_cast<StaticSceneObject&>(*scene.m_pSkyObject);
            sky.m_worldMatrix.LoadIdentity();
            sky.m_worldMatrix.SetTranslation(eye.x, eye.y, eye.z - 500.0f);
            sky.m_viewMatrix.SetMult(&view, &sky.m_worldMatrix);
            lib->m_settings.forcedShader = SHADER_SKY_REFLECTION;
            sky.Render(0u);
            lib->m_settings.forcedShader = -1;
        }
        std::vector<StaticWorldObject*> objects;
        for (auto& o : scene.m_sceneObjects) {
            o->m_visible = !o->m_hidden;
            o->m_viewMatrix.SetMult(&view, &o->m_worldMatrix);
            objects.push_back(o.get());
        }
        scene.m_renderGroup.OrderRenderGroups(objects.data(), static_cast<int>(objects.size()));
        for (int bucket : {BUCKET_ROAD, BUCKET_REFLECTION_BLEND, BUCKET_REFLECTION_ADD, BUCKET_OPAQUE, BUCKET_BLENDED})
            scene.m_renderGroup.RenderGroups(bucket, false);
        for (auto& o : scene.m_sceneObjects) {
            if (o->m_hidden || o->m_pAniMgr == nullptr || o->GetBatchMesh() != nullptr) continue;
            if (o->IsVisible()) o->Render(0u);
        }
        lib->EndRendering();
        return Surface::Read();
    }
};

TEST_F(CityFramesTest, EveryCityShowsItsOwnWorld) {
    const int sheetWidth = k_SheetColumns * platform::k_PictureWidth / k_Thumb;
    const int sheetHeight = (k_Cities / k_SheetColumns) * platform::k_PictureHeight / k_Thumb;
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetWidth * sheetHeight * 4), 255);
    std::vector<std::array<double, 3>> means;
    for (int city = 0; city < k_Cities; ++city) {
        GS_LoadGame* loader = LoadRace({.sceneId = city + 1, .city = city});
        ASSERT_NE(loader, nullptr) << city;
        Scene& scene = *game->m_pScene;
        ASSERT_NE(scene.m_pMap, nullptr);
        const RoadStruct& road = *scene.m_pMap->GetRoad();
        ASSERT_GT(road.m_mainCount, 20);
        const Vector3d from = RenderPoint(road.m_sections[2].Centre());
        const Vector3d to = RenderPoint(road.m_sections[14].Centre());
        const Vector3d eye(from.x, from.y, from.z + k_EyeHeight);
        LookFrom(eye, Vector3d(to.x, to.y, to.z + 120.0f));
        const Surface s = DrawWorld(scene, eye);
        s.SavePicture("city_" + std::to_string(city) + "_world.png");

        std::array<double, 3> sum{};
        int filled = 0;
        for (int y = 0; y < platform::k_PictureHeight; ++y) {
            for (int x = 0; x < platform::k_PictureWidth; ++x) {
                const uint8_t* p = s.Picture(x, y);
                filled += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
                for (int c = 0; c < 3; ++c) sum[static_cast<size_t>(c)] += p[c];
                if (x % k_Thumb != 0 || y % k_Thumb != 0) continue;
                const int sx = (city % k_SheetColumns) * platform::k_PictureWidth / k_Thumb + x / k_Thumb;
                const int sy = (city / k_SheetColumns) * platform::k_PictureHeight / k_Thumb + y / k_Thumb;
                for (int c = 0; c < 3; ++c) sheet[static_cast<size_t>((sy * sheetWidth + sx) * 4 + c)] = p[c];
            }
        }
        const double pixels = platform::k_PictureWidth * platform::k_PictureHeight;
        EXPECT_GT(filled, pixels * 0.9) << "city " << city << ": sky, road and buildings fill the frame";
        means.push_back({sum[0] / pixels, sum[1] / pixels, sum[2] / pixels});
    }
    platform::WritePng("city_worlds.png", sheetWidth, sheetHeight, sheet.data());
    for (int a = 0; a < k_Cities; ++a) {
        for (int b = a + 1; b < k_Cities; ++b) {
            const auto& p = means[static_cast<size_t>(a)];
            const auto& q = means[static_cast<size_t>(b)];
            const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                       (p[2] - q[2]) * (p[2] - q[2]));
            EXPECT_GT(d, 4.0) << "cities " << a << " and " << b << " look alike";
        }
    }
}
