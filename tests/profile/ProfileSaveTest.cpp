// "data.sav": its layout pinned at hand-picked offsets, a save reloaded in a fresh process, index fields that are
// checked on load, files that cannot be loaded, and saves cut short by a full disk or a crash.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ProfileFixture.h"
#include "app/Shell.h"

namespace {

// The parent sets this variable before it replaces the forked child with a new run of the test
// program. The environment survives that step, so the folder that holds the saved profile reaches
// the new process without any shared memory.
constexpr const char* k_ChildFolderVariable = "Z5_PROFILE_CHILD_FOLDER";
// Written by the child into the parent's application folder, with one "name = value" line for each
// entry of SavedFields.
constexpr const char* k_ChildListing = "fields.txt";

// An expected run of bytes in a saved file. The length of bytes sets how much is compared, so a
// pin can cover part of a field or run across the border between two, and what only labels a
// failure.
struct BytePin {
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* what;
};

}  // namespace

// SetUp has just initialised the profile and nothing changes it before the save, so the pins
// describe a new game's values. A look takes 49 bytes, four colour groups of three floats and one
// decal byte: slot 0 starts at 6522, its decal is at 6570 and slot 1 starts at 6571. Eighty such
// slots end at 10442, where the second looks begin.
TEST_F(ProfileTest, ANewGameIsSavedInItsFixedLayout) {
    ASSERT_EQ(Save(), 0);
    const std::vector<uint8_t> b = SavedBytes();
    // The size has to hold before the pins are compared, since each one slices the vector by
    // offset and would run past the end of a shorter file.
    ASSERT_EQ(b.size(), k_SavedProfileSize);
    const BytePin pins[] = {
        {0, {0x58, 0x00, 0x77, 0x77}, "magic"},
        {4, {0xFF, 0xFF, 0xFF, 0xFF}, "language not chosen"},
        {8, {100, 0, 0, 0, 100, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 50, 0, 0, 0}, "effects, music, master, engine"},
        {24, {1, 1, 0, 0, 0, 0, 0}, "control mode, then the race aids after the performance settings"},
        {35, {3, 0}, "handling in races"},
        {37, {100, 0, 0, 0}, "tilt"},
        {45, {0, 0, 0, 0, 0, 0}, "flag bytes"},
        {59, {5, 0, 0, 0, 1}, "camera view, show ranks"},
        {64, {2, 0, 0, 0}, "visual option"},
        {218, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, "the two kept ints"},
        {226, {0xFF, 0xFF, 0xFF, 0xFF}, "no girl"},
        {426, {255, 255}, "first best ranks"},
        {473, {255, 0}, "last best rank, first times played"},
        {6522, {0x00, 0x00, 0x80, 0xBF}, "slot 0 empty: hue -1.0"},
        {6570, {0xFF, 0x00, 0x00, 0x80, 0xBF}, "slot 0 no decal, slot 1 empty"},
        {10442, {0, 0, 0, 0}, "second looks untouched"},
        {14362, {0, 1, 1, 1, 0, 1, 1, 1, 1}, "city locks: slot 0 of cities 0 and 1 open"},
        {14420, {0, 1, 0}, "car 11 newly available"},
        {14518, {1, 0, 0, 0, 0, 0, 0, 0}, "achievement 0 locked, at 0"},
        {14646, {1, 0, 0, 0}, "achievement 16 locked"},
        {14654, {0, 0, 0, 0}, "no tutorial seen"},
        {14774, {0, 0, 0, 0}, "minimap off"},
    };
    for (const BytePin& pin : pins) {
        const std::vector<uint8_t> got(b.begin() + pin.offset, b.begin() + pin.offset + pin.bytes.size());
        EXPECT_EQ(got, pin.bytes) << pin.what << " at " << pin.offset;
    }
}

// Changes bytes in a real save by hand and loads the result, so the reading side is checked
// against fixed offsets and not merely against what the writing side produces.
TEST_F(ProfileTest, LoadsFieldsFromTheirOffsets) {
    ASSERT_EQ(Save(), 0);
    std::vector<uint8_t> b = SavedBytes();
    PutI32(b, 4, 2);             // language
    PutI32(b, 12, 35);           // music volume
    b[24] = 0;                   // control mode
    b[45] = 1;                   // race buttons; the other five flags saved as 0
    PutI32(b, 59, 4);            // camera view
    // Four different bytes make a wrong byte order visible: they are stored as 04 03 02 01 and
    // must read back as 16909060.
    PutI32(b, 176, 0x01020304);  // money
    PutI32(b, 214, 12);          // car slot
    PutI32(b, 226, 4);           // girl
    const uint8_t hue200_5[] = {0x00, 0x80, 0x48, 0x43};
    // Slot 5 starts at 6522 + 5 * 49 = 6767 and its decal byte follows 48 bytes of colours, at
    // 6815. The four bytes are the little-endian float 0x43488000, which is exactly 200.5, so the
    // test can compare it without a tolerance.
    std::memcpy(&b[6522 + 5 * 49], hue200_5, 4);  // slot 5, first hue 200.5
    b[6522 + 5 * 49 + 48] = 3;                    // slot 5 decal
    // The locks are one byte each with four slots to a city, so index 5 is 1 * 4 + 1. Index 6
    // keeps its saved 1 and shows below that only this lock changed.
    b[14362 + 5] = 0;                             // city 1, slot 1 open
    // An achievement takes eight bytes, flags and then current value, so number 5 has its flags at
    // 14558 and its value at 14562. Its target is not among them.
    PutI32(b, 14518 + 5 * 8, 0);                  // achievement 5 flags
    PutI32(b, 14518 + 5 * 8 + 4, 250);            // and current value
    PutI32(b, 14654, 2);                          // two tutorials seen
    PutI32(b, 14658, 3005);
    PutI32(b, 14662, 3007);
    PutI32(b, 14774, 1);  // minimap
    folder.Write("data.sav", b);

    // Clears the profile and the Game in memory, so the values checked below can only have come
    // from the file.
    StartFresh();
    ASSERT_EQ(Load(), 0);
    const CGameSettings& s = Profile();
    EXPECT_EQ(s.m_nLanguage, 2);
    EXPECT_EQ(s.m_nMusicVolume, 35);
    EXPECT_EQ(s.m_nControlMode, 0);
    EXPECT_EQ(s.m_flags, (std::array<uint8_t, 6>{1, 1, 1, 1, 1, 1})) << "flags 2-6 always read back as set";
    EXPECT_EQ(s.m_nCameraView, 4);
    EXPECT_EQ(s.m_nMoney, 16909060);
    EXPECT_EQ(s.m_nCarSlot, 12);
    // The car slot is saved once, at 214, and the load has to copy it into the garage as well.
    EXPECT_EQ(game->m_garage.carSlot, 12);
    EXPECT_EQ(s.m_nSelectedGirl, 4);
    CCarAspect look;
    ASSERT_TRUE(look.LoadFrom(5));
    EXPECT_EQ(look.m_look.colours[0].hue, 200.5f);
    EXPECT_EQ(look.m_look.decal, 3);
    EXPECT_EQ(game->m_progress.cityEventLocks[5], 0);
    EXPECT_EQ(game->m_progress.cityEventLocks[6], 1);
    EXPECT_FALSE(game->IsAchievementLocked(5));
    EXPECT_EQ(game->GetSpeedDemonCrtValue(), 250);
    EXPECT_EQ(game->GetAchievementTargetStatus(5), 407) << "targets come from code";
    EXPECT_TRUE(s.wasTutorialSeen(3007));
    EXPECT_FALSE(s.wasTutorialSeen(0)) << "only the counted ids";
    EXPECT_EQ(s.m_nMinimapStyle, 1);
}

// Run in a child process by the round trip below: load the folder's profile afresh and list its fields.
TEST_F(ProfileTest, DISABLED_ChildLoadsAndListsTheProfile) {
    const char* childFolder = std::getenv(k_ChildFolderVariable);
    ASSERT_NE(childFolder, nullptr);
    std::string path = childFolder;
    // Points the application folder at the parent's, in place of the one this fixture made for
    // itself. _thePath refers to the characters inside path, so path must stay alive and unchanged
    // while the load uses it.
    _thePath = path.data();
    ASSERT_EQ(Load(), 0);
    const std::string listing = Listing(SavedFields(Profile(), *game));
    std::FILE* out = std::fopen((path + "/" + k_ChildListing).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(listing.data(), 1, listing.size(), out);
    std::fclose(out);
}

// A plain fork would inherit the profile already in memory and could hide a field that is never
// loaded. The child therefore executes the test program again and starts with new statics, and the
// two processes compare listings through a file.
TEST_F(ProfileTest, AProfileReloadedInAFreshProcessEqualsTheSavedOne) {
    MakeMidCareer(Profile(), *game);
    ASSERT_EQ(Save(), 0);
    ASSERT_EQ(SavedBytes().size(), k_SavedProfileSize);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Both this variable and the redirected standard output have to be set up before execl,
        // which keeps them but discards everything else in the child's memory.
        setenv(k_ChildFolderVariable, _thePath, 1);
        freopen("/dev/null", "w", stdout);  // the child's own test report
        execl("/proc/self/exe", "test_profile", "--gtest_filter=ProfileTest.DISABLED_ChildLoadsAndListsTheProfile",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        // Reached only if execl fails. Leaving with _exit keeps the copied process from carrying
        // on with the parent's remaining tests, and the nonzero status fails the check below.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not load the profile";

    // ReadFile gives an empty vector for a missing file, so a child that wrote no listing fails at
    // the first getline and not silently.
    const std::vector<uint8_t> text = ReadFile(folder.PathOf(k_ChildListing));
    std::istringstream reloaded(std::string(text.begin(), text.end()));
    for (const auto& [name, value] : SavedFields(Profile(), *game)) {
        std::string line;
        ASSERT_TRUE(std::getline(reloaded, line)) << "the reloaded profile ends before " << name;
        EXPECT_EQ(line, name + " = " + value);
    }
}

// Each case changes one field in a copy of a good save and states what the load must make of it.
// Values on both sides of a limit are used: with 30 cars, slot 29 is kept and slot 30 becomes 0.
// The file has room for 29 tutorial ids, (14774 - 14658) / 4, so a count of 29 is kept and 30
// becomes 0.
TEST_F(ProfileTest, FieldsUsedAsIndicesFallBackWhenOutOfRange) {
    ASSERT_EQ(Save(), 0);
    const std::vector<uint8_t> base = SavedBytes();
    struct Case {
        const char* what;
        size_t offset;
        // The control mode is a single byte at 24. Writing four bytes there would also overwrite
        // the race aids that follow it.
        int size;  // 1 or 4 bytes
        int32_t saved;
        int32_t loaded;
        int32_t (*field)(const CGameSettings&);
    };
    const Case cases[] = {
        {"language", 4, 4, 9, -1, [](const CGameSettings& s) { return s.m_nLanguage; }},
        {"language", 4, 4, -2, -1, [](const CGameSettings& s) { return s.m_nLanguage; }},
        {"language", 4, 4, 5, 5, [](const CGameSettings& s) { return s.m_nLanguage; }},
        {"control mode", 24, 1, 3, 1, [](const CGameSettings& s) { return int32_t{s.m_nControlMode}; }},
        {"control mode", 24, 1, 2, 2, [](const CGameSettings& s) { return int32_t{s.m_nControlMode}; }},
        {"speed unit", 41, 4, 2, 0, [](const CGameSettings& s) { return s.m_nSpeedUnit; }},
        {"camera view", 59, 4, 3, 5, [](const CGameSettings& s) { return s.m_nCameraView; }},
        {"camera view", 59, 4, 7, 5, [](const CGameSettings& s) { return s.m_nCameraView; }},
        {"car slot", 214, 4, 30, 0, [](const CGameSettings& s) { return s.m_nCarSlot; }},
        {"car slot", 214, 4, -1, 0, [](const CGameSettings& s) { return s.m_nCarSlot; }},
        {"car slot", 214, 4, 29, 29, [](const CGameSettings& s) { return s.m_nCarSlot; }},
        {"girl", 226, 4, 5, -1, [](const CGameSettings& s) { return s.m_nSelectedGirl; }},
        {"girl", 226, 4, 4, 4, [](const CGameSettings& s) { return s.m_nSelectedGirl; }},
        {"tutorial count", 14654, 4, 30, 0, [](const CGameSettings& s) { return s.m_nTutorialsSeen; }},
        {"tutorial count", 14654, 4, 29, 29, [](const CGameSettings& s) { return s.m_nTutorialsSeen; }},
        {"minimap", 14774, 4, 3, 0, [](const CGameSettings& s) { return s.m_nMinimapStyle; }},
        {"minimap", 14774, 4, 2, 2, [](const CGameSettings& s) { return s.m_nMinimapStyle; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = base;
        if (c.size == 1) {
            b[c.offset] = static_cast<uint8_t>(c.saved);
        } else {
            PutI32(b, c.offset, c.saved);
        }
        folder.Write("data.sav", b);
        StartFresh();
        ASSERT_EQ(Load(), 0);
        EXPECT_EQ(c.field(Profile()), c.loaded) << c.what << " saved as " << c.saved;
        // Checked in every case, because the garage holds its own copy of the slot and must not
        // keep a number that the profile has rejected.
        EXPECT_LT(game->m_garage.carSlot, k_TestCarCount);
    }
}

// The files are cut from a mid-career save so that a partial load would show: its money is -98765
// and its language 3, while a new profile has 0 and -1. The file that is one byte short matters
// most, as every field but the last is complete in it.
TEST_F(ProfileTest, AFileThatCannotBeLoadedIsKeptAsideAndANewProfileStarts) {
    MakeMidCareer(Profile(), *game);
    ASSERT_EQ(Save(), 0);
    const std::vector<uint8_t> good = SavedBytes();
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[3] = 0x78;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool languageOnly;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"only the magic", {good.begin(), good.begin() + 4}, false},
        {"one byte short", {good.begin(), good.end() - 1}, false},
        {"wrong magic", wrongMagic, false},
        {"wrong magic, at the start-up language load", wrongMagic, true},
    };
    for (const Case& c : cases) {
        StartFresh();
        folder.Write("data.sav", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(game->LoadData(true, c.languageOnly), -1) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("data.sav"), std::string::npos) << c.what << ": " << err;
        // Counting line ends catches a second message about the same file.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": one line";
        EXPECT_EQ(Profile().m_nLanguage, -1) << c.what;
        EXPECT_EQ(Profile().m_nMoney, 0) << c.what;
        EXPECT_EQ(ReadFile(folder.PathOf("data.sav.bad")), c.bytes) << c.what << ": kept aside";

        // The next save writes a new profile and leaves the bad file alone.
        EXPECT_EQ(game->SaveData(true), 0) << c.what;
        EXPECT_EQ(SavedBytes().size(), k_SavedProfileSize) << c.what;
        EXPECT_EQ(ReadFile(folder.PathOf("data.sav.bad")), c.bytes) << c.what;
        // Frees the name for the next case, whose bad file would otherwise be kept under a
        // numbered name.
        std::remove(folder.PathOf("data.sav.bad").c_str());
    }
}

// Both files are shorter than the four-byte magic. The first takes the plain .bad name and the
// second must move on to .bad1.
TEST_F(ProfileTest, ASecondBadFileDoesNotCoverTheFirst) {
    folder.Write("data.sav", {1, 2, 3});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(), -1);
    folder.Write("data.sav", {4, 5});
    EXPECT_EQ(Load(), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(folder.PathOf("data.sav.bad")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFile(folder.PathOf("data.sav.bad1")), (std::vector<uint8_t>{4, 5}));
}

// With every name from .bad to .bad99 taken, the copy changed longest ago gives way to the new bad file.
TEST_F(ProfileTest, AHundredBadCopiesMakeRoomByReplacingTheOldest) {
    constexpr int k_Copies = 100;
    constexpr int k_Oldest = 37;
    for (int n = 0; n < k_Copies; ++n) {
        // Number 0 has no digits, so the names run from "data.sav.bad" through "data.sav.bad1" to
        // "data.sav.bad99". Each file holds its own number as its one byte, which tells afterwards
        // which copy was replaced.
        const std::string name = "data.sav.bad" + (n > 0 ? std::to_string(n) : std::string());
        folder.Write(name.c_str(), {static_cast<uint8_t>(n)});
        // The times are set by hand because files written this quickly could share one. The oldest
        // sits in the middle of the numbering, so choosing the first or the last name would fail
        // the test.
        const time_t changed = n == k_Oldest ? 1000000 : 2000000 + n;
        const timespec stamp[2] = {{changed, 0}, {changed, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, folder.PathOf(name.c_str()).c_str(), stamp, 0), 0);
    }
    folder.Write("data.sav", {9, 9, 9});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kept as " + folder.PathOf("data.sav.bad37")), std::string::npos) << err;
    EXPECT_EQ(ReadFile(folder.PathOf("data.sav.bad37")), (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_EQ(ReadFile(folder.PathOf("data.sav.bad36")), (std::vector<uint8_t>{36}));
    // The bad file was moved and not copied, so nothing is left under its old name.
    EXPECT_FALSE(FileExists(SavePath()));
}

// A folder the player cannot write: the bad file stays, one line says it could not be kept aside however often
// it is loaded, and no save covers it.
TEST_F(ProfileTest, ABadFileThatCannotBeMovedIsNamedOnceAndNotSavedOver) {
    constexpr uid_t k_Nobody = 65534;
    const std::vector<uint8_t> bad = {1, 2, 3};
    folder.Write("data.sav", bad);
    // Without write permission on the folder, no entry in it can be renamed or created, while the
    // file itself can still be opened through it.
    ASSERT_EQ(chmod(folder.PathOf("").c_str(), 0555), 0);
    const ChildResult result = RunInChild([this] {
        // Root is not held back by permission bits, so a child running as root gives up its rights
        // first. The group has to change before the user, because afterwards the process may no
        // longer change it. Status 9 tells a failed switch apart from a wrong answer, which gives
        // 0.
        if (getuid() == 0 && (setgid(k_Nobody) != 0 || setuid(k_Nobody) != 0)) return 9;
        const bool refused = Load() == -1 && game->LoadData(true, false) == -1 && game->SaveData(true) == -1;
        return refused ? 3 : 0;
    });
    // Restores access whatever the child answered, so that the folder can be used and cleaned up
    // again.
    chmod(folder.PathOf("").c_str(), 0700);
    EXPECT_EQ(result.status, 3) << result.err;
    const std::string line = SavePath() + ": too short; a new profile starts, the file could not be kept aside";
    const size_t at = result.err.find(line);
    EXPECT_NE(at, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(line, at + 1), std::string::npos) << "named twice:\n" << result.err;
    EXPECT_NE(result.err.find(SavePath() + ": not saved ("), std::string::npos) << result.err;
    EXPECT_EQ(SavedBytes(), bad);
}

// SaveData answers 0 in both states, so only the file shows whether it wrote anything. Finding no
// file makes the load answer -1, yet it counts as an attempt and the next save goes through.
TEST_F(ProfileTest, NothingIsSavedBeforeALoadWasAttempted) {
    EXPECT_EQ(game->SaveData(false), 0);
    EXPECT_FALSE(FileExists(SavePath()));
    EXPECT_EQ(Load(), -1) << "no file yet: a first start, and no line about it";
    EXPECT_EQ(game->SaveData(false), 0);
    EXPECT_EQ(SavedBytes().size(), k_SavedProfileSize);
}

// A save stopped at every field boundary and around the stream buffer's flushes, once by a full disk (the write
// fails and the save answers -1) and once by a crash (the process dies in the write): "data.sav" stays the old
// profile and loads.
TEST_F(ProfileTest, AnInterruptedSaveLeavesTheOldProfile) {
    Profile().m_nMoney = 1111;
    ASSERT_EQ(Save(), 0);
    const std::vector<uint8_t> old = SavedBytes();
    MakeMidCareer(Profile(), *game);

    // All limits are below the full 14778 bytes, the last by a single byte, so no save in the loop
    // can finish.
    const rlim_t limits[] = {0,    1,    4,    8,     24,    31,    35,    37,    41,    45,    51,    59,   63,   64,
                             68,   168,  172,  184,   214,   218,   226,   230,   234,   426,   474,   522,  4095, 4096,
                             4097, 6522, 8192, 10442, 12288, 14362, 14410, 14510, 14518, 14654, 14774, 14777};
    for (const bool crash : {false, true}) {
        for (const rlim_t limit : limits) {
            // The child inherits the mid-career profile and the loadAttempted mark set by the
            // first Save. The size limit and signal setting die with it, so each round starts from
            // the same state.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const rlimit noCore = {0, 0};
                setrlimit(RLIMIT_CORE, &noCore);
                // Writing past the file size limit raises SIGXFSZ. If it is ignored, the write
                // fails with an error that SaveData must report; if it is left at its default, the
                // process is killed in the middle of the write. The default action may also dump
                // core, hence the zero core limit above.
                signal(SIGXFSZ, crash ? SIG_DFL : SIG_IGN);
                const rlimit size = {limit, limit};
                setrlimit(RLIMIT_FSIZE, &size);
                _exit(game->SaveData(true) == -1 ? 3 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (crash) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "limit " << limit;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "limit " << limit;
                // Only checked for the failed write, where SaveData still runs and can remove its
                // temporary file. A killed process has no chance to do so.
                EXPECT_FALSE(FileExists(SavePath() + ".tmp")) << "limit " << limit;
            }
            EXPECT_EQ(SavedBytes(), old) << (crash ? "crash" : "full disk") << " at " << limit;
        }
    }

    // Taken from memory before StartFresh wipes it, as the reference for the complete save at the
    // end.
    const auto midCareer = SavedFields(Profile(), *game);
    StartFresh();
    ASSERT_EQ(Load(), 0) << "a temporary file left by a crash is no obstacle";
    EXPECT_EQ(Profile().m_nMoney, 1111);
    MakeMidCareer(Profile(), *game);
    ASSERT_EQ(game->SaveData(true), 0);
    StartFresh();
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Listing(SavedFields(Profile(), *game)), Listing(midCareer));
}

// Without a Game the profile still writes and reads every field, Game's own with a new game's values.
TEST(ProfileWithoutGame, SaveAndLoadCountTheirBytes) {
    CGameSettings s;
    EXPECT_EQ(s.Save(nullptr), -1);
    EXPECT_EQ(s.Load(nullptr, false), -1);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    s.m_nLanguage = 4;
    s.m_nMoney = 5;
    EXPECT_EQ(s.Save(file), 14774) << "the file less its magic";
    std::rewind(file);
    CGameSettings back;
    EXPECT_EQ(back.Load(file, true), 0);
    EXPECT_EQ(back.m_nLanguage, 4);
    EXPECT_EQ(back.m_nMoney, 0) << "only the language";
    // The language-only load has already moved the stream, so the full load needs it back at the
    // start.
    std::rewind(file);
    EXPECT_EQ(back.Load(file, false), 14774);
    EXPECT_EQ(back.m_nMoney, 5);
    std::fclose(file);
}
