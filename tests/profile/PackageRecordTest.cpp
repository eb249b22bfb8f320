// The per-package record files: best time, best score and shortcut flags of each scene of a package, matched
// back to the scenes by variant index.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "ProfileFixture.h"

namespace {

constexpr const char* k_PackageFile = "city.bar";
constexpr const char* k_RecordFile = "city.bar.sav";

SceneInfo SceneRecordOf(int package, int variant, int32_t bestTime, int32_t bestScore) {
    SceneInfo s;
    s.packageId = package;
    s.variantIndex = variant;
    s.bestTime = bestTime;
    s.bestScore = bestScore;
    return s;
}

}  // namespace

// A registered package of sixteen empty libraries (id 0) and three scenes, two of them in it.
class PackageRecordTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        folder.Write(k_PackageFile, Package({}));
        // Registered without the game, so the package's own tables are not read.
        ASSERT_EQ(
            game.WithoutGame([] { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register(k_PackageFile); }),
            0);
        game->m_tables.scenes = {SceneRecordOf(0, 1, 61000, 500), SceneRecordOf(7, 1, 1, 2),
                                 SceneRecordOf(0, 2, k_NoBestTime, 0)};
        game->m_tables.scenes[0].shortcutFlags[9] = 1;
    }

    void Forget() {
        for (SceneInfo& s : game->m_tables.scenes) {
            s.bestTime = 5;
            s.bestScore = 6;
            s.shortcutFlags = {};
        }
    }
};

TEST_F(PackageRecordTest, OneRecordASceneOfThePackageInSceneOrder) {
    ASSERT_EQ(game->SavePackages(), 0);
    const std::vector<uint8_t> want =
        Bytes().I32(2).I32s({1, 61000, 500}).Fill(9, 0).U8(1).I32s({2, 0x3fffffff, 0}).Fill(10, 0).data();
    EXPECT_EQ(ReadFile(folder.PathOf(k_RecordFile)), want);

    Forget();
    ASSERT_EQ(game->LoadPackages(), 0);
    EXPECT_EQ(game->m_tables.scenes[0].bestTime, 61000);
    EXPECT_EQ(game->m_tables.scenes[0].bestScore, 500);
    EXPECT_EQ(game->m_tables.scenes[0].shortcutFlags[9], 1);
    EXPECT_EQ(game->m_tables.scenes[2].bestTime, 0x3fffffff);
    EXPECT_EQ(game->m_tables.scenes[1].bestTime, 5) << "a scene of another package";
}

TEST_F(PackageRecordTest, RecordsOfNoSceneAndShortFilesChangeNothing) {
    folder.Write(k_RecordFile, Bytes().I32(1).I32s({9, 100, 200}).Fill(10, 1).data());
    Forget();
    EXPECT_EQ(game->LoadPackage(0), 0);
    EXPECT_EQ(game->m_tables.scenes[0].bestTime, 5);
    EXPECT_EQ(game->m_tables.scenes[2].bestScore, 6);

    // Two records promised, one and a half there: nothing is applied and the file is kept aside.
    const std::vector<uint8_t> shortFile = Bytes().I32(2).I32s({1, 100, 200}).Fill(10, 1).I32(2).data();
    folder.Write(k_RecordFile, shortFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(game->LoadPackage(0), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(k_RecordFile), std::string::npos) << err;
    EXPECT_EQ(game->m_tables.scenes[0].bestTime, 5);
    EXPECT_EQ(ReadFile(folder.PathOf("city.bar.sav.bad")), shortFile);

    EXPECT_EQ(game->LoadPackages(), -1) << "a missing record file";
}

TEST_F(PackageRecordTest, AFailedRecordSaveKeepsTheOldFile) {
    ASSERT_EQ(game->SavePackages(), 0);
    const std::vector<uint8_t> old = ReadFile(folder.PathOf(k_RecordFile));
    game->m_tables.scenes[0].bestTime = 59000;
    for (const rlim_t limit : {0, 4, 20, 47}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit size = {limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            _exit(game->SavePackage(0) == -1 ? 3 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << limit;
        EXPECT_EQ(ReadFile(folder.PathOf(k_RecordFile)), old) << limit;
    }
}

TEST_F(PackageRecordTest, AFullSaveWritesTheProfileAndTheRecords) {
    game->m_save.loadAttempted = 1;
    ASSERT_EQ(game->SaveData(false), 0);
    EXPECT_EQ(ReadFile(folder.PathOf(k_RecordFile)).size(), 4u + 2 * 22);
    EXPECT_EQ(SavedBytes().size(), k_SavedProfileSize);
    game->m_tables.scenes[0].bestScore = 1;
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(game->m_tables.scenes[0].bestScore, 500) << "the profile load reads the records too";
}

// Whatever became of "data.sav", the records are read before the next save writes them again.
TEST_F(PackageRecordTest, RecordsSurviveAMissingOrDamagedProfile) {
    ASSERT_EQ(game->SavePackages(), 0);
    const std::vector<uint8_t> records = ReadFile(folder.PathOf(k_RecordFile));
    for (const bool damaged : {false, true}) {
        std::remove(SavePath().c_str());
        if (damaged) folder.Write("data.sav", {1, 2, 3});
        Forget();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(), -1) << damaged;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(game->m_tables.scenes[0].bestTime, 61000) << (damaged ? "damaged" : "missing") << " profile";
        ASSERT_EQ(game->SaveData(false), 0);
        EXPECT_EQ(ReadFile(folder.PathOf(k_RecordFile)), records) << (damaged ? "damaged" : "missing") << " profile";
    }
}

// A save killed before its rename leaves "<file>.tmp": the next load removes it and reads the whole file.
TEST_F(PackageRecordTest, ALoadRemovesTheTemporariesOfAKilledSave) {
    game->m_save.loadAttempted = 1;
    ASSERT_EQ(game->SaveData(false), 0);
    folder.Write("data.sav.tmp", {1, 2});
    folder.Write("city.bar.sav.tmp", {3});
    Forget();
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(game->m_tables.scenes[0].bestScore, 500);
    EXPECT_FALSE(FileExists(folder.PathOf("data.sav.tmp")));
    EXPECT_FALSE(FileExists(folder.PathOf("city.bar.sav.tmp")));
}

// A full disk: each file that could not be written is named on standard error, and the old ones stay. (The
// records are not written after a profile that failed, so they are tried on their own.)
TEST_F(PackageRecordTest, AFailedSaveNamesEachFileNotSaved) {
    game->m_save.loadAttempted = 1;
    ASSERT_EQ(game->SaveData(false), 0);
    const std::vector<uint8_t> profile = SavedBytes();
    const ChildResult result = RunInChild([this] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit size = {0, 0};
        setrlimit(RLIMIT_FSIZE, &size);
        return game->SaveData(false) == -1 && game->SavePackages() == -1 ? 3 : 0;
    });
    EXPECT_EQ(result.status, 3);
    for (const std::string& file : {SavePath(), folder.PathOf(k_RecordFile)}) {
        const std::string line = file + ": not saved (";
        EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
    }
    EXPECT_EQ(SavedBytes(), profile);
}

// Files in the way that are no whole save: a FIFO where the profile, a record file or a temporary would be, and a
// profile the player may not read. None holds up the load or the save (the child is stopped after a time limit),
// and no saved file is replaced unread: each is kept aside as a bad one.
TEST_F(PackageRecordTest, FilesThatCannotBeReadAreKeptAsideAndHoldUpNothing) {
    constexpr unsigned k_TimeLimitSeconds = 10;
    constexpr uid_t k_Nobody = 65534;
    enum class Made { Fifo, FifoAfterLoad, Unreadable };
    const struct {
        std::string file;
        Made made;
        bool keptAside;
    } cases[] = {
        {"data.sav", Made::Fifo, true},       {k_RecordFile, Made::Fifo, true},
        {"data.sav.tmp", Made::Fifo, false},  {std::string(k_RecordFile) + ".tmp", Made::FifoAfterLoad, false},
        {"data.sav", Made::Unreadable, true},
    };
    for (const auto& c : cases) {
        const std::string path = folder.PathOf(c.file.c_str());
        if (c.made == Made::Fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << c.file;
        }
        if (c.made == Made::Unreadable) {
            folder.Write(c.file.c_str(), {1, 2, 3});
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
            ASSERT_EQ(chmod(folder.PathOf("").c_str(), 0777), 0);
        }
        const ChildResult result = RunInChild([&] {
            alarm(k_TimeLimitSeconds);
            const bool asNobody = c.made == Made::Unreadable && getuid() == 0;
            if (asNobody && (setgid(k_Nobody) != 0 || setuid(k_Nobody) != 0)) return 9;
            Load();
            if (c.made == Made::FifoAfterLoad && mkfifo(path.c_str(), 0600) != 0) return 8;
            return game->SaveData(false) == 0 ? 3 : 0;
        });
        chmod(folder.PathOf("").c_str(), 0700);
        ASSERT_EQ(result.status, 3) << c.file << " held up the load or the save:\n" << result.err;
        if (c.keptAside) {
            EXPECT_EQ(access((path + ".bad").c_str(), F_OK), 0) << c.file << ": not kept aside\n" << result.err;
            EXPECT_NE(result.err.find(path + ": "), std::string::npos) << result.err;
        }
        EXPECT_EQ(SavedBytes().size(), k_SavedProfileSize) << c.file;
        EXPECT_EQ(ReadFile(folder.PathOf(k_RecordFile)).size(), 4u + 2 * 22) << c.file;
        for (const std::string& name : {c.file, c.file + ".bad", std::string("data.sav"), std::string(k_RecordFile)})
            std::filesystem::remove(folder.PathOf(name.c_str()));
    }
}
