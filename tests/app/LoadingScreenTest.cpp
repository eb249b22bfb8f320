// The loading screen, headless: the menu loader after the intro draws its background and progress bar.
#include <gtest/gtest.h>

#include "support/HeadlessDriver.h"

namespace {

constexpr int k_LoaderFrame = 8;  // the intro is tapped away at frame 3; the menu loader runs from frame 4
constexpr int k_BarX = 102;       // where the bar is painted; it is 276 × 16
constexpr int k_BarY = 250;
constexpr int k_BarW = 276;
constexpr int k_BarH = 16;

bool Flat(const z5test::Rgba& p, uint8_t v) { return p.r == v && p.g == v && p.b == v; }

TEST(LoadingScreen, MenuLoaderDrawsTheBarOverTheBackground) {
    const z5test::GameFolderCopy folder;
    ASSERT_TRUE(folder.Ok());
    z5test::HeadlessRun run;
    run.frames = 12;
    run.appdir = folder.Path();
    run.taps.push_back({3, 240, 160, 1});
    run.saves.push_back(k_LoaderFrame);
    const z5test::HeadlessResult result = z5test::RunHeadless(run);
    ASSERT_TRUE(result.ExitedWith(0)) << result.Describe();
    const z5test::Image* frame = result.Frame(k_LoaderFrame);
    ASSERT_NE(frame, nullptr) << result.Describe();

    // The bar's filled left end, its empty middle and the background above it: none is the cleared surface.
    const int midY = k_BarY + k_BarH / 2;
    const int points[][2] = {{k_BarX + 8, midY}, {k_BarX + k_BarW / 2, midY}, {k_BarX + k_BarW / 2, k_BarY - 40}};
    for (const auto& pt : points) {
        const z5test::Rgba p = frame->Pixel(pt[0], pt[1]);
        EXPECT_FALSE(Flat(p, 255) || Flat(p, 0)) << "(" << pt[0] << ", " << pt[1] << ")";
    }
    // The fill is drawn from the left: its start differs from the bar's empty right end.
    EXPECT_NE(frame->Pixel(k_BarX + 8, midY), frame->Pixel(k_BarX + k_BarW - 12, midY));
}

}  // namespace
