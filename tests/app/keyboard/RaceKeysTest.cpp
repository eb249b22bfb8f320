// The keyboard in a race, through the whole program headless: the driver sends key events as the window does, a
// race started from the command line runs one lap of the first city, and the race's own key binding and the
// arrows' tilt decide whether the car gets round. The race has ended when its controls are gone from the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/HeadlessDriver.h"

namespace {

constexpr int k_LapFrames = 2900;   // room for the intro, both loaders and one lap of city 1 on the automatic gas
constexpr int k_RacingFrame = 500;  // past the start, before a held key can have put the car into a barrier
constexpr int k_PauseCentre = 22;   // the pause button, a 44 × 44 ring drawn at the top-left corner
constexpr double k_PauseRing = 20.5;

// The share of 32 points round the pause button's ring that are drawn white.
double PauseRingShown(const z5test::Image& frame) {
    int white = 0;
    for (int i = 0; i < 32; ++i) {
        const double a = i * 2 * 3.14159265358979 / 32;
        bool found = false;
        for (double r = k_PauseRing - 1.5; r <= k_PauseRing + 1.5 && !found; r += 0.5) {
            const z5test::Rgba p = frame.Pixel(static_cast<int>(std::lround(k_PauseCentre + r * std::cos(a))),
                                               static_cast<int>(std::lround(k_PauseCentre + r * std::sin(a))));
            found = p.r > 200 && p.g > 200 && p.b > 200;
        }
        white += found ? 1 : 0;
    }
    return white / 32.0;
}

// One lap of city 1 without rivals, the loading screens tapped away, keys added by the caller; frames k_RacingFrame
// and the last one are saved.
z5test::HeadlessRun LapRun(const std::string& appdir) {
    z5test::HeadlessRun run;
    run.frames = k_LapFrames;
    run.seed = 4242;
    run.appdir = appdir;
    run.extraArgs = {"--race", "1,1,1,0"};
    for (int frame = 5; frame <= 405; frame += 40) run.taps.push_back({frame, 240, 100, 1});
    run.saves = {k_RacingFrame, k_LapFrames};
    run.timeoutSeconds = 280;
    return run;
}

struct LapResult {
    double racing = 0;     // the pause ring's share at k_RacingFrame
    double last = 0;       // and at the last frame
    double lastDrawn = 0;  // the share of the last frame that is not black: the race is still drawn
};

double DrawnShare(const z5test::Image& frame) {
    int drawn = 0;
    for (int y = 0; y < frame.height; y += 4) {
        for (int x = 0; x < frame.width; x += 4) {
            const z5test::Rgba p = frame.Pixel(x, y);
            drawn += (p.r | p.g | p.b) > 16 ? 1 : 0;
        }
    }
    return drawn / static_cast<double>((frame.width / 4) * (frame.height / 4));
}

LapResult RunLap(const z5test::HeadlessRun& run) {
    const z5test::HeadlessResult result = z5test::RunHeadless(run);
    EXPECT_TRUE(result.ExitedWith(0)) << result.Describe();
    LapResult lap;
    if (const z5test::Image* f = result.Frame(k_RacingFrame)) lap.racing = PauseRingShown(*f);
    if (const z5test::Image* f = result.Frame(k_LapFrames)) {
        lap.last = PauseRingShown(*f);
        lap.lastDrawn = DrawnShare(*f);
    }
    return lap;
}

}  // namespace

// Up for the gas, Space for nitro, C through the camera views and back, short Left and Right corrections and an
// Escape (the race's pause, not the menus' back, which would take the race off the stack): the car gets round and
// the race ends.
TEST(RaceKeys, TheKeysDriveTheCarRoundALap) {
    const z5test::GameFolderCopy folder;
    ASSERT_TRUE(folder.Ok());
    z5test::HeadlessRun run = LapRun(folder.Path());
    run.keys = {{420, "up", 2400}, {700, "space", 3},  {1300, "space", 3}, {900, "c", 1},
                {960, "c", 1},     {1020, "c", 1},     {800, "left", 2},   {1100, "right", 2},
                {1600, "left", 2}, {1800, "right", 2}, {1000, "back", 1}};
    const LapResult lap = RunLap(run);
    EXPECT_GT(lap.racing, 0.8) << "the race controls show while racing";
    EXPECT_LT(lap.last, 0.5) << "the race has ended: its controls are gone";
    EXPECT_GT(lap.lastDrawn, 0.9) << "the race is still on the screen";
}

// Down is the brake in a race (the menus' down key would press the race's steer-right bit instead), and a held
// Left tilts the phone into a full turn: either keeps the car from getting round.
TEST(RaceKeys, DownBrakesAndLeftSteers) {
    const z5test::GameFolderCopy folder;
    ASSERT_TRUE(folder.Ok());
    for (const char* key : {"down", "left"}) {
        z5test::HeadlessRun run = LapRun(folder.Path());
        run.keys = {{420, key, 2400}};
        const LapResult lap = RunLap(run);
        EXPECT_GT(lap.racing, 0.8) << key;
        EXPECT_GT(lap.last, 0.8) << key << ": the race is still on";
    }
}
