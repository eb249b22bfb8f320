// The headless driver itself: a run that hangs is killed at its time limit, and a game folder copy changes only
// what it is told to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/HeadlessDriver.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next line uses them.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(HeadlessDriver, RunPastItsTimeLimitIsKilledWithItsChildren) {
    const z5test::TempFolder folder;
    const std::string program = folder.File("hangs.sh");
    // The shell normally starts sleep as a child that inherits standard error; left alive, it
    // would hold that open for 60 seconds.
    WriteFile(program, "#!/bin/sh\necho started >&2\nsleep 60\n");
    // The script is executed directly, and a newly written file has no execute permission.
    chmod(program.c_str(), 0755);
    z5test::HeadlessRun run;
    run.executable = program;
    run.appdir = folder.Path();
    run.timeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    const z5test::HeadlessResult result = z5test::RunHeadless(run);
    // The wide margin over the 1-second limit allows for a slow machine but stays well below the
    // 60 seconds of the sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.ExitedWith(0));
    // What was written before the kill is still collected.
    EXPECT_EQ(result.err, "started\n");
}

TEST(HeadlessDriver, GameFolderCopyChangesOnlyWhatItIsTold) {
    const z5test::TempFolder source;
    WriteFile(source.File("kept.bar"), "kept");
    WriteFile(source.File("gone.bar"), "gone");
    WriteFile(source.File("cut.bar"), "the whole file");
    WriteFile(source.File("data.sav"), "profile");
    std::string copyPath;
    {
        // A name paired with nullopt is left out of the copy, and one paired with text gets that
        // text as its whole content.
        const z5test::GameFolderCopy copy({{"gone.bar", std::nullopt}, {"cut.bar", std::string("the")}}, false,
                                          source.Path());
        ASSERT_TRUE(copy.Ok());
        // Kept outside the block, because the path is needed once the copy is destroyed.
        copyPath = copy.Path();
        EXPECT_EQ(ReadFile(copy.File("kept.bar")), "kept");
        EXPECT_TRUE(fs::is_symlink(copy.File("kept.bar")));
        EXPECT_FALSE(fs::exists(copy.File("gone.bar")));
        EXPECT_EQ(ReadFile(copy.File("cut.bar")), "the");
        EXPECT_FALSE(fs::exists(copy.File("data.sav"))) << "a run starts without a profile";

        copy.Write("kept.bar", "changed");  // a written file replaces the link, not the original
        EXPECT_EQ(ReadFile(source.File("kept.bar")), "kept");
        EXPECT_EQ(ReadFile(source.File("cut.bar")), "the whole file");

        const z5test::GameFolderCopy withSaves({}, true, source.Path());
        // The profile is a real file, not a link, so a run that writes it leaves the source's
        // profile alone.
        EXPECT_FALSE(fs::is_symlink(withSaves.File("data.sav")));
        EXPECT_EQ(ReadFile(withSaves.File("data.sav")), "profile");
    }
    EXPECT_FALSE(fs::exists(copyPath)) << "removed afterwards";
    // Removing the copy deletes its links without following them into the source folder.
    EXPECT_TRUE(fs::exists(source.File("gone.bar")));
}

}  // namespace
