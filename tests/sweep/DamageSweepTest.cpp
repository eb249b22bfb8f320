// Every library of the main package and every configuration file through a handful of damages: each run either
// names the damaged file and ends with status 1, or runs on to its last frame with status 0. None may hang (a
// time limit on each run), crash or trip a sanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ids/PackageLibs.h"
#include "support/HeadlessDriver.h"
#include "support/PackageBytes.h"

namespace {

constexpr int k_Frames = 40;            // past the intro film, the start-up and the menu loader
constexpr int k_TimeLimitSeconds = 60;  // a run that hangs is killed here
constexpr int k_RunsAtOnce = 3;
constexpr uint32_t k_RandomSeed = 20261229;
// Read as an int16 or an int32 count, far beyond anything the file holds.
constexpr char k_HugeCount[] = {'\xff', '\x7f', '\xff', '\x7f'};

enum class Damage { Zeroed, Cut, Random, HugeCount };
constexpr Damage k_Damages[] = {Damage::Zeroed, Damage::Cut, Damage::Random, Damage::HugeCount};

const char* DamageName(Damage d) {
    switch (d) {
        case Damage::Zeroed:
            return "zeroed";
        case Damage::Cut:
            return "cut";
        case Damage::Random:
            return "random bytes";
        case Damage::HugeCount:
            return "huge count";
    }
    return "?";
}

// The bytes [start, end) of file damaged; a cut ends the whole file halfway through them.
std::string Damaged(std::string file, size_t start, size_t end, Damage damage) {
    switch (damage) {
        case Damage::Zeroed:
            std::fill(file.begin() + start, file.begin() + end, '\0');
            break;
        case Damage::Cut:
            file.resize(start + (end - start) / 2);
            break;
        case Damage::Random: {
            std::mt19937 random(k_RandomSeed + static_cast<uint32_t>(start));
            for (size_t i = start; i < end; ++i) file[i] = static_cast<char>(random());
            break;
        }
        case Damage::HugeCount:
            std::copy_n(k_HugeCount, std::min(sizeof k_HugeCount, end - start), file.begin() + start);
            break;
    }
    return file;
}

std::string GameFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(z5test::ReadFileBytes(std::string(Z5_GAME_DIR) + "/" + name, bytes)) << name;
    return std::string(bytes.begin(), bytes.end());
}

// What the start-up reads and checks: damage there is always named, whether the game stops or falls back. The
// other libraries are first read by a race, and "ia.bar" is ten records of plain values with nothing to check.
constexpr int k_LibrariesReadAtStart[] = {LIB_CONFIG, LIB_SOUNDS, LIB_SPRITES, LIB_TEXTURES, LIB_STRINGS};

struct SweepCase {
    std::string what;
    std::string file;
    std::string bytes;
    bool readAtStart = false;
};

struct SweepOutcome {
    std::string what;
    std::string file;
    bool readAtStart = false;
    z5test::HeadlessResult result;
};

SweepOutcome RunCase(const SweepCase& c) {
    const std::map<std::string, std::optional<std::string>> changes = {{c.file, c.bytes}};
    const z5test::GameFolderCopy folder(changes);
    z5test::HeadlessRun run;
    run.frames = k_Frames;
    run.appdir = folder.Path();
    run.timeoutSeconds = k_TimeLimitSeconds;
    return {c.what, c.file, c.readAtStart, folder.Ok() ? z5test::RunHeadless(run) : z5test::HeadlessResult{}};
}

std::vector<SweepCase> Cases() {
    std::vector<SweepCase> cases;
    const std::string package = GameFile(k_MainPackageFile);
    for (int library = 0; library < k_PackageLibCount; ++library) {
        const auto [start, end] = z5test::LibraryBytes(package, library);
        EXPECT_LE(start, end) << "library " << library;
        // An empty library (no content of that kind yet) can only be cut away with everything after it.
        const bool readAtStart =
            std::count(std::begin(k_LibrariesReadAtStart), std::end(k_LibrariesReadAtStart), library);
        for (const Damage d : start < end ? std::vector<Damage>(std::begin(k_Damages), std::end(k_Damages))
                                          : std::vector<Damage>{Damage::Cut}) {
            // A cut ends the package's table too, which the start-up always checks.
            cases.push_back(
                {std::string(k_MainPackageFile) + " library " + std::to_string(library) + " " + DamageName(d),
                 k_MainPackageFile, Damaged(package, start, end, d), readAtStart || d == Damage::Cut});
        }
    }
    for (const char* name : {k_SettingsFile, k_GameConfigFile, k_AiConfigFile, k_ShaderSettingsFile}) {
        const std::string file = GameFile(name);
        for (const Damage d : k_Damages) {
            cases.push_back({std::string(name) + " " + DamageName(d), name, Damaged(file, 0, file.size(), d),
                             std::string(name) != k_AiConfigFile || d == Damage::Cut});
        }
    }
    return cases;
}

}  // namespace

TEST(DamageSweep, EveryFileNamedAndStoppedOrRunOnNeverHungOrCrashed) {
    const std::vector<SweepCase> cases = Cases();
    std::vector<SweepOutcome> outcomes;
    for (size_t first = 0; first < cases.size(); first += k_RunsAtOnce) {
        std::vector<std::future<SweepOutcome>> running;
        for (size_t i = first; i < std::min(cases.size(), first + k_RunsAtOnce); ++i) {
            running.push_back(std::async(std::launch::async, RunCase, std::cref(cases[i])));
        }
        for (auto& r : running) outcomes.push_back(r.get());
    }
    for (const SweepOutcome& o : outcomes) {
        const z5test::HeadlessResult& r = o.result;
        ASSERT_TRUE(r.started) << o.what;
        EXPECT_FALSE(r.timedOut) << o.what << ": hung";
        EXPECT_EQ(r.signal, 0) << o.what << ": " << r.Describe();
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << o.what << ": " << r.Describe();
        EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << o.what << ": " << r.Describe();
        const bool stopped = r.ExitedWith(1) && r.err.find(o.file) != std::string::npos;
        EXPECT_TRUE(stopped || r.ExitedWith(0)) << o.what << ": " << r.Describe();
        if (o.readAtStart) {
            EXPECT_NE(r.err.find(o.file), std::string::npos) << o.what << ": ran on, saying nothing";
        }
    }
}
