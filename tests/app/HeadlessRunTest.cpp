// The whole program, headless: from the start through the intro and the menu loader to a quit, and the start-up
// refusing to run without its required files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/HeadlessDriver.h"

namespace {

// A tap at frame 5 ends the intro; the menu loader takes 21 frames after it; the rest is room to spare.
constexpr int k_FramesToTheMenuLoaderEnd = 80;

z5test::HeadlessRun RunToTheMenuLoaderEnd(const std::string& appdir) {
    z5test::HeadlessRun run;
    run.frames = k_FramesToTheMenuLoaderEnd;
    run.seed = 1000;
    run.appdir = appdir;
    run.taps.push_back({5, 240, 160, 1});
    // Keys reach the shell's key table: the pad keys and back, which the loaders ignore.
    run.keys.push_back({3, "select", 2});
    run.keys.push_back({40, "down", 3});
    run.keys.push_back({50, "back", 1});
    run.focus.push_back({60, false});  // in the background for ten frames
    run.focus.push_back({70, true});
    return run;
}

TEST(HeadlessRun, StartsPlaysTheIntroLoadsTheMenusAndQuits) {
    const z5test::GameFolderCopy folder;
    ASSERT_TRUE(folder.Ok());
    const z5test::HeadlessResult result = z5test::RunHeadless(RunToTheMenuLoaderEnd(folder.Path()));
    EXPECT_TRUE(result.ExitedWith(0)) << result.Describe();
    EXPECT_EQ(result.err, "") << result.Describe();
}

TEST(HeadlessRun, MissingSettingsFileKeepsTheDefaults) {
    const z5test::GameFolderCopy folder({{"Zentrix5.cfg", std::nullopt}});
    ASSERT_TRUE(folder.Ok());
    const z5test::HeadlessResult result = z5test::RunHeadless(RunToTheMenuLoaderEnd(folder.Path()));
    EXPECT_TRUE(result.ExitedWith(0)) << result.Describe();
    EXPECT_NE(result.err.find("Error: readconfig"), std::string::npos) << result.Describe();
}

// Without a required file the game has no text or tables: one line naming the file, status 1.
TEST(HeadlessRun, MissingRequiredFileStopsWithOneLineNamingIt) {
    for (const char* file : {"package_demo.bar", "gamecfg.bar", "ia.bar"}) {
        const z5test::GameFolderCopy folder({{file, std::nullopt}});
        ASSERT_TRUE(folder.Ok());
        z5test::HeadlessRun run;
        run.frames = 20;
        run.appdir = folder.Path();
        const z5test::HeadlessResult result = z5test::RunHeadless(run);
        EXPECT_TRUE(result.ExitedWith(1)) << file << ": " << result.Describe();
        EXPECT_NE(result.err.find(file), std::string::npos) << file << ": " << result.Describe();
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << file << ": " << result.Describe();
    }
}

}  // namespace

// A race asked for on the command line must name a scene, a race type, laps and opponents within their ranges;
// anything else stops the program at once with status 2 and one line.
TEST(HeadlessRun, MalformedRaceOptionStopsWithStatusTwo) {
    for (const char* value : {"13,1,1,0", "1,0,1,0", "1,13,1,0", "1,1,10,0", "1,1,1,8", "1,1,1", "1,1,1,0,", "x"}) {
        z5test::HeadlessRun run;
        run.frames = 5;
        run.extraArgs = {"--race", value};
        const z5test::HeadlessResult result = z5test::RunHeadless(run);
        EXPECT_TRUE(result.ExitedWith(2)) << value << ": " << result.Describe();
        EXPECT_NE(result.err.find("--race needs SCENE,TYPE,LAPS,OPPONENTS"), std::string::npos) << value;
    }
}
