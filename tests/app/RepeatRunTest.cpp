// A run that repeats: the headless program, started twice with the same seed and the same script, shows the same
// frames byte for byte, from the intro through the menu loader and past it. Every time source of the game is the
// platform clock, so anything that reads another (the wall clock, an address, a stale global) shows here as the
// first frame where the two runs part.
#include <gtest/gtest.h>

#include <string>

#include "support/HeadlessDriver.h"

namespace {

// The intro, the menu loader and the quiet screen after it; every frame is compared.
constexpr int k_Frames = 45;

z5test::HeadlessRun Script(const std::string& appdir) {
    z5test::HeadlessRun run;
    run.frames = k_Frames;
    run.seed = 4242;
    run.appdir = appdir;
    run.taps.push_back({6, 300, 120, 2});  // ends the intro
    run.keys.push_back({30, "down", 2});
    run.taps.push_back({38, 100, 250, 1});
    run.tilts.push_back({20, {6000, -3000, 0}});
    for (int frame = 1; frame <= k_Frames; ++frame) run.saves.push_back(frame);
    return run;
}

TEST(RepeatRun, SameSeedAndScriptGiveTheSameFramesByteForByte) {
    z5test::HeadlessResult runs[2];
    for (z5test::HeadlessResult& result : runs) {
        const z5test::GameFolderCopy folder;  // each run from a fresh folder: no profile saved by the other
        ASSERT_TRUE(folder.Ok());
        result = z5test::RunHeadless(Script(folder.Path()));
        ASSERT_TRUE(result.ExitedWith(0)) << result.Describe();
    }
    const z5test::HeadlessRun script = Script("");
    for (int frame : script.saves) {
        ASSERT_EQ(runs[0].pngs.count(frame), 1u) << "frame " << frame << " was not saved";
        ASSERT_EQ(runs[1].pngs.count(frame), 1u) << "frame " << frame << " was not saved";
        ASSERT_TRUE(runs[0].pngs.at(frame) == runs[1].pngs.at(frame)) << "the runs part at frame " << frame;
    }
}

}  // namespace
