// Every city's race as the game's frames draw it from a test state on top of the loaded race: once before the start, in
// the intro view the camera takes until the start sequence runs (half-way through its approach from high behind the
// grid), and once from the chase view behind the grid (chosen here, as the start logic will choose it), the cars posed
// on their grid places. The frames are saved as race_<c>_intro.png and race_<c>_chase.png with contact sheets of the
// twelve (race_intro.png, race_chase.png) for looking at; the test asks that each frame is filled and that the player's
// car stands ahead of the eye.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Lib3D/render/Camera.h"
#include "RaceFixture.h"
#include "app/GameStates.h"
#include "platform/common/Picture.h"
#include "scene/GameCamera.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"

namespace {

constexpr int k_Cities = 12;
constexpr int k_SheetColumns = 4;
constexpr int k_Thumb = 2;  // a frame's pixels to one of the sheet's, each way
constexpr int k_ChaseSettleFrames = 40;

struct Sheet {
    Sheet()
        : width(k_SheetColumns * platform::k_PictureWidth / k_Thumb),
          height((k_Cities / k_SheetColumns) * platform::k_PictureHeight / k_Thumb),
          pixels(static_cast<size_t>(width * height * 4), 255) {}
    void Put(int city, const Surface& s) {
        for (int y = 0; y < platform::k_PictureHeight; y += k_Thumb) {
            for (int x = 0; x < platform::k_PictureWidth; x += k_Thumb) {
                const uint8_t* p = s.Picture(x, y);
                const int sx = (city % k_SheetColumns) * platform::k_PictureWidth / k_Thumb + x / k_Thumb;
                const int sy = (city / k_SheetColumns) * platform::k_PictureHeight / k_Thumb + y / k_Thumb;
                for (int c = 0; c < 3; ++c) pixels[static_cast<size_t>((sy * width + sx) * 4 + c)] = p[c];
            }
        }
    }
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

// The share of the picture that is not left black.
double FilledShare(const Surface& s) {
    int filled = 0;
    for (int y = 0; y < platform::k_PictureHeight; ++y) {
        for (int x = 0; x < platform::k_PictureWidth; ++x) {
            const uint8_t* p = s.Picture(x, y);
            filled += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
        }
    }
    return filled / static_cast<double>(platform::k_PictureWidth * platform::k_PictureHeight);
}

}  // namespace

class RaceFramesTest : public RaceTest {
protected:
    // The player's car lies in the picture: its position projects inside the frame, in front of the camera.
    static bool CarInView(Scene& scene, Lib3D& renderer) {
        CCar* car = scene.GetPlayerCar();
        if (car == nullptr) return false;
        const Vector3d p(-static_cast<float>(car->m_position.x), static_cast<float>(car->m_position.z),
                         static_cast<float>(car->m_position.y));
        float v[3] = {p.x, p.y, p.z};
        renderer.GetCamera()->m_viewMtx.TransformVector(v);
        return v[2] < 0.0f;  // ahead of the eye
    }
};

TEST_F(RaceFramesTest, EveryCityDrawsItsGridInTheIntroAndChaseViews) {
    Sheet intro;
    Sheet chase;
    for (int city = 0; city < k_Cities; ++city) {
        GS_LoadGame* loader = LoadRace({.sceneId = city + 1, .city = city});
        ASSERT_NE(loader, nullptr) << city;
        Scene& scene = *game->m_pScene;
        ASSERT_NE(scene.m_pCamera, nullptr);
        CGameCamera& camera = *scene.m_pCamera;
        scene.UpdateCarsMatrices(0);
        EXPECT_EQ(camera.m_view, CAMERA_VIEW_INTRO) << "the race starts in the intro view";
        game->ChangeState(std::make_unique<RaceViewState>(scene));

        // Half-way through the intro's approach from high behind the grid.
        const int t = 2 * carsvc::Fps();
        while (camera.m_introFrame <= t / 6) Frame();
        EXPECT_TRUE(CarInView(scene, *lib)) << city;
        const Surface before = Surface::Read();
        before.SavePicture("race_" + std::to_string(city) + "_intro.png");
        intro.Put(city, before);

        // The chase view behind the grid, settled.
        scene.m_cameraFrame.raceStarted = true;
        camera.SetView(CAMERA_VIEW_CHASE_1);
        for (int i = 0; i < k_ChaseSettleFrames; ++i) Frame();
        EXPECT_TRUE(CarInView(scene, *lib)) << city;
        const Surface behind = Surface::Read();
        behind.SavePicture("race_" + std::to_string(city) + "_chase.png");
        chase.Put(city, behind);

        EXPECT_GT(FilledShare(before), 0.9) << "city " << city;
        EXPECT_GT(FilledShare(behind), 0.9) << "city " << city << ": sky, road, buildings and cars fill the frame";
    }
    platform::WritePng("race_intro.png", intro.width, intro.height, intro.pixels.data());
    platform::WritePng("race_chase.png", chase.width, chase.height, chase.pixels.data());
}
