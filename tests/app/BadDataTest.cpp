// The whole program, headless, on damaged copies of its data: a film that cannot play ends at once, a damaged
// library of the package is named and stops the start, numbers out of range in the settings fall back, and a
// FIFO or a device in place of a file is refused instead of hanging the start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "ids/Movies.h"
#include "ids/PackageLibs.h"
#include "support/HeadlessDriver.h"
#include "support/PackageBytes.h"

namespace {

constexpr int k_Frames = 60;            // the intro film runs for seconds; the menu loader takes 21 frames
constexpr int k_TimeLimitSeconds = 30;  // a run that hangs is killed here
constexpr size_t k_DamagedTableBytes = 64;

std::string GameFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(z5test::ReadFileBytes(std::string(Z5_GAME_DIR) + "/" + name, bytes)) << name;
    return std::string(bytes.begin(), bytes.end());
}

z5test::HeadlessResult RunOn(const z5test::GameFolderCopy& folder, std::vector<int> saves = {}) {
    z5test::HeadlessRun run;
    run.frames = k_Frames;
    run.appdir = folder.Path();
    run.saves = std::move(saves);
    run.timeoutSeconds = k_TimeLimitSeconds;
    return z5test::RunHeadless(run);
}

// The loading screen's skyline is drawn over a black picture: any bright pixel says the intro is over.
bool ShowsMoreThanBlack(const z5test::Image* frame) {
    if (frame == nullptr) return false;
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            const z5test::Rgba p = frame->Pixel(x, y);
            if (p.r + p.g + p.b > 3 * 64) return true;
        }
    }
    return false;
}

}  // namespace

// No tap: the game must move on from a film that cannot play by itself, as after a film that ended.
TEST(BadData, AFilmThatCannotPlayEndsTheIntroAtOnce) {
    const std::string film = k_MovieFiles[MOVIE_INTRO];
    const std::string bytes = GameFile(film);
    const struct {
        const char* what;
        std::optional<std::string> bytes;
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"cut", bytes.substr(0, bytes.size() / 3)},
        {"garbled", std::string(4096, '\x5a')},
    };
    for (const auto& c : cases) {
        const z5test::GameFolderCopy folder({{film, c.bytes}});
        ASSERT_TRUE(folder.Ok());
        const z5test::HeadlessResult result = RunOn(folder, {k_Frames});
        EXPECT_TRUE(result.ExitedWith(0)) << c.what << ": " << result.Describe();
        EXPECT_NE(result.err.find(film), std::string::npos) << c.what << ": " << result.Describe();
        EXPECT_TRUE(ShowsMoreThanBlack(result.Frame(k_Frames))) << c.what << ": still on the black intro";
    }
}

// Each library the start-up reads, its table zeroed: one line naming the file and the library, status 1.
TEST(BadData, ADamagedRequiredLibraryIsNamedAndStopsTheStart) {
    const std::string package = GameFile(k_MainPackageFile);
    for (const int library : {LIB_CONFIG, LIB_SOUNDS, LIB_SPRITES, LIB_TEXTURES, LIB_STRINGS}) {
        std::string damaged = package;
        const auto [start, end] = z5test::LibraryBytes(package, library);
        std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(start), std::min(k_DamagedTableBytes, end - start),
                    '\0');
        const z5test::GameFolderCopy folder({{k_MainPackageFile, damaged}});
        ASSERT_TRUE(folder.Ok());
        const z5test::HeadlessResult result = RunOn(folder);
        EXPECT_TRUE(result.ExitedWith(1)) << "library " << library << ": " << result.Describe();
        EXPECT_NE(result.err.find(k_MainPackageFile), std::string::npos) << library << ": " << result.Describe();
        const std::string named = library == LIB_CONFIG ? "configuration" : "library " + std::to_string(library);
        EXPECT_NE(result.err.find(named), std::string::npos) << library << ": " << result.Describe();
    }
}

// Numbers no int can hold are named and replaced by the built-in value; the game runs on.
TEST(BadData, SettingsOutOfRangeFallBackToTheBuiltInValues) {
    for (const char* line : {"VIEW_RES_X 1e30", "VIEW_RES_Y nan", "VIEW_RES_X -1e20", "VIEW_RES_Y inf"}) {
        const z5test::GameFolderCopy folder({{k_SettingsFile, GameFile(k_SettingsFile) + "\n" + line + "\n"}});
        ASSERT_TRUE(folder.Ok());
        const z5test::HeadlessResult result = RunOn(folder);
        EXPECT_TRUE(result.ExitedWith(0)) << line << ": " << result.Describe();
        const std::string key(line, std::string(line).find(' '));
        EXPECT_NE(result.err.find(k_SettingsFile), std::string::npos) << line << ": " << result.Describe();
        EXPECT_NE(result.err.find(key), std::string::npos) << line << ": " << result.Describe();
    }
}

// A FIFO nobody writes and an endless device: the settings and the film fall back, the package stops the start,
// and a save file is kept aside as a bad one while a new profile starts.
TEST(BadData, AFifoOrADeviceInPlaceOfAFileIsRefused) {
    const std::string recordFile = std::string(k_MainPackageFile) + ".sav";
    const struct {
        std::string file;
        bool fifo;
        int status;
    } cases[] = {
        {k_ProfileFile, true, 0},
        {recordFile, true, 0},
        {recordFile, false, 0},
        {k_SettingsFile, true, 0},
        {k_SettingsFile, false, 0},
        {k_MovieFiles[MOVIE_INTRO], true, 0},
        {k_MovieFiles[MOVIE_INTRO], false, 0},
        {k_MainPackageFile, true, 1},
        {k_AiConfigFile, false, 1},
    };
    for (const auto& c : cases) {
        const z5test::GameFolderCopy folder;
        ASSERT_TRUE(folder.Ok());
        folder.Remove(c.file);
        const std::string path = folder.File(c.file);
        ASSERT_EQ(c.fifo ? mkfifo(path.c_str(), 0600) : symlink("/dev/zero", path.c_str()), 0) << c.file;
        const z5test::HeadlessResult result = RunOn(folder);
        const std::string what = c.file + (c.fifo ? " as a FIFO" : " as /dev/zero");
        EXPECT_TRUE(result.ExitedWith(c.status)) << what << ": " << result.Describe();
        EXPECT_NE(result.err.find(c.file), std::string::npos) << what << ": " << result.Describe();
        if (c.file == k_ProfileFile || c.file == recordFile) {
            EXPECT_FALSE(result.timedOut) << what;
            EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << what << ": " << result.Describe();
            EXPECT_EQ(access(folder.File(c.file + ".bad").c_str(), F_OK), 0) << what << ": not kept aside";
        }
    }
}

// The desktop build on a machine without an X display: one plain line that points at the headless build, status 1,
// and nothing drawn into the terminal by a text-mode fall-back.
TEST(BadData, TheDesktopBuildWithoutADisplaySaysSo) {
    const char* had = std::getenv("DISPLAY");
    const std::optional<std::string> saved = had != nullptr ? std::optional<std::string>(had) : std::nullopt;
    for (const char* display : {static_cast<const char*>(nullptr), "", ":97"}) {
        if (display != nullptr) {
            setenv("DISPLAY", display, 1);
        } else {
            unsetenv("DISPLAY");
        }
        z5test::HeadlessRun run;
        run.executable = Z5_DESKTOP_EXE;
        run.timeoutSeconds = k_TimeLimitSeconds;
        const z5test::HeadlessResult result = z5test::RunHeadless(run);
        const std::string what = display != nullptr ? std::string("DISPLAY=") + display : "no DISPLAY";
        EXPECT_TRUE(result.ExitedWith(1)) << what << ": " << result.Describe();
        EXPECT_EQ(result.err.rfind("No X display: ", 0), 0u) << what << ": " << result.err;
        EXPECT_NE(result.err.find("headless"), std::string::npos) << what << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << what << ": " << result.err;
        EXPECT_EQ(result.out, "") << what;
    }
    if (saved) {
        setenv("DISPLAY", saved->c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}
