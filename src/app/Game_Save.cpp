// Game: "data.sav" and the per-package record files in the save folder.
//
// A save never touches the old file until the new one is complete on disk: it is written beside it, flushed,
// synced and renamed over it; a save that fails says so on standard error and leaves the old file. A file that
// cannot be loaded (wrong magic, too short) is reported with one line on standard error and renamed aside, so
// that the next save cannot cover it; the game then goes on as new. The records are read whatever became of the
// profile, so that a save after a lost or damaged profile never writes empty best times over kept ones.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Lib3D/text/StringManager.h"
#include "app/Game.h"
#include "app/Shell.h"
#include "core/Debug.h"
#include "core/RegularFile.h"
#include "core/Singleton.h"
#include "ids/PackageLibs.h"
#include "io/GamePackageMgr.h"
#include "profile/CGameSettings.h"
#include "profile/SaveFile.h"

namespace {

constexpr int32_t k_ProfileMagic = 0x77770058;
constexpr int32_t k_ErasedMagic = 0;                  // what ResetData leaves: a file no load accepts
constexpr long k_ProfileFileSize = 14778;             // the magic and every profile field
constexpr const char* k_RecordFileFormat = "%s.sav";  // after the package's file name
constexpr long k_RecordHeaderSize = 4;                // int32 count
constexpr long k_RecordSize = 22;                     // variant index, best time, best score, 10 shortcut flags
// What follows from a file that cannot be loaded, in its line on standard error.
constexpr const char* k_NewProfile = "a new profile starts";
constexpr const char* k_RecordsNotLoaded = "its best times are not loaded";

CGameSettings& Profile() { return *CSingleton<CGameSettings>::GetInstance(); }

// One scene's line of a package record file.
struct SceneRecord {
    int32_t variantIndex = 0;
    int32_t bestTime = k_NoBestTime;
    int32_t bestScore = 0;
    std::array<uint8_t, k_SceneShortcutFlags> shortcutFlags{};
};

template <typename IO, typename Record>
void VisitRecord(IO& io, Record& r) {
    io.I32(r.variantIndex);
    io.I32(r.bestTime);
    io.I32(r.bestScore);
    io.U8s(r.shortcutFlags);
}

// The record file of a package: its file name without folders, with ".sav", in the save folder.
bool RecordPath(int package, char* path) {
    const CGamePackage* pkg = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(package);
    if (pkg == nullptr) return false;
    const char* name = pkg->GetName();
    const char* slash = std::strrchr(name, '/');
    char fileName[k_MaxPath] = {};
    std::snprintf(fileName, sizeof(fileName), k_RecordFileFormat, slash != nullptr ? slash + 1 : name);
    GetSaveFilePath(path, fileName);
    return true;
}

// Opens a saved file for reading; null when it is missing or refused. A file that is there but cannot be read as
// one (a FIFO that would block the start, a device, a folder, a file the player may not read) is rejected like a
// damaged one, so that no save replaces it unread.
FILE* OpenSaved(const char* path, const char* consequence) {
    FILE* file = regularfile::OpenForReading(path, "rb");
    if (file == nullptr && errno != ENOENT && errno != ENOTDIR) {
        savefile::RejectFile(path, errno == EINVAL ? regularfile::RefusalReason(errno) : std::strerror(errno),
                             consequence);
    }
    return file;
}

// Null when the open profile file can be loaded, positioned after its magic; else what is wrong with it.
const char* ProfileFault(FILE* file) {
    if (savefile::FileSize(file) < k_ProfileFileSize) return "too short";
    int32_t magic = 0;
    savefile::Reader in(file);
    in.I32(magic);
    return magic == k_ProfileMagic ? nullptr : "not a profile";
}

// Writes the magic and the profile; 0 or −1.
int WriteProfile(FILE* file) {
    savefile::Writer out(file);
    out.I32(k_ProfileMagic);
    if (!out.Ok()) return -1;
    return Profile().Save(file) < 0 ? -1 : 0;
}

// Writes "data.sav" through a temporary file; 0, or −1 after the line that says it was not saved.
int SaveProfile(const char* path) {
    errno = 0;
    if (!savefile::MayReplace(path)) {
        savefile::ReportNotSaved(path, errno);
        return -1;
    }
    savefile::AtomicFile out(path);
    if (out.File() == nullptr || WriteProfile(out.File()) != 0 || out.Commit() != 0) {
        savefile::ReportNotSaved(path, errno);
        return -1;
    }
    return 0;
}

}  // namespace

// --- The profile ----------------------------------------------------------------------------------------------

int Game::SaveData(bool profileOnly) {
    if (m_save.loadAttempted == 0) return 0;
    m_save.savePending = 0;
    char path[k_MaxPath] = {};
    GetSaveFilePath(path, k_ProfileFile);
    if (SaveProfile(path) != 0) {
        // TODO: tell the player that the progress was not saved, once the menus exist to say it.
        return -1;  // the old file, if any, is as it was
    }
    return profileOnly ? 0 : SavePackages();
}

int Game::LoadData(bool, bool languageOnly) {
    m_save.loadAttempted = 1;
    char path[k_MaxPath] = {};
    GetSaveFilePath(path, k_ProfileFile);
    savefile::RemoveStaleTemporary(path);
    FILE* file = OpenSaved(path, k_NewProfile);
    if (file == nullptr) {
        LoadPackages();  // no profile yet (a first start, or a lost or refused file): the best times still count
        return -1;
    }
    if (const char* fault = ProfileFault(file)) {
        std::fclose(file);
        savefile::RejectFile(path, fault, k_NewProfile);
        LoadPackages();
        return -1;
    }
    Profile().Load(file, languageOnly);
    std::fclose(file);
    if (m_pStringManager != nullptr) {
        m_pStringManager->SetLanguage(Profile().m_nLanguage);  // −1, not chosen yet, reads as 0
        m_pStringManager->RefreshPacks(1);
    }
    LoadPackages();
    return 0;
}

int Game::LoadTheLanguage() { return LoadData(true, true); }

int Game::ResetData() {
    char path[k_MaxPath] = {};
    GetSaveFilePath(path, k_ProfileFile);
    savefile::AtomicFile out(path);
    savefile::Writer erased(out.File());
    erased.I32(k_ErasedMagic);
    if (out.File() == nullptr || !erased.Ok() || out.Commit() != 0) {
        savefile::ReportNotSaved(path, errno);
        return -1;
    }
    Profile().Reset();
    return 0;
}

// --- Package record files -------------------------------------------------------------------------------------

int Game::SavePackage(int package) {
    char path[k_MaxPath] = {};
    if (!RecordPath(package, path)) return -1;
    errno = 0;
    int32_t count = 0;
    for (const SceneInfo& scene : m_tables.scenes) {
        if (scene.packageId == package) ++count;
    }
    savefile::AtomicFile file(path);
    savefile::Writer out(file.File());
    out.I32(count);
    for (SceneInfo& scene : m_tables.scenes) {
        if (scene.packageId == package) VisitRecord(out, scene);
    }
    if (!savefile::MayReplace(path) || !out.Ok() || file.Commit() != 0) {
        savefile::ReportNotSaved(path, errno);
        return -1;
    }
    return 0;
}

int Game::LoadPackage(int package) {
    char path[k_MaxPath] = {};
    if (!RecordPath(package, path)) return -1;
    savefile::RemoveStaleTemporary(path);
    FILE* file = OpenSaved(path, k_RecordsNotLoaded);
    if (file == nullptr) return -1;
    savefile::Reader in(file);
    int32_t count = -1;
    in.I32(count);
    const long size = savefile::FileSize(file);
    if (!in.Ok() || count < 0 || size < k_RecordHeaderSize + k_RecordSize * static_cast<long>(count)) {
        std::fclose(file);
        savefile::RejectFile(path, "too short", k_RecordsNotLoaded);
        return -1;
    }
    std::vector<SceneRecord> records(static_cast<size_t>(count));
    for (SceneRecord& record : records) VisitRecord(in, record);
    std::fclose(file);
    for (const SceneRecord& record : records) {
        for (SceneInfo& scene : m_tables.scenes) {
            if (scene.packageId != package || scene.variantIndex != record.variantIndex) continue;
            scene.bestTime = record.bestTime;
            scene.bestScore = record.bestScore;
            scene.shortcutFlags = record.shortcutFlags;
        }
    }
    return 0;
}

int Game::SavePackages() {
    const int count = CSingleton<GamePackageMgr>::GetInstance()->GetPackageCount();
    int result = 0;
    for (int package = 0; package < count; ++package) {
        if (SavePackage(package) != 0) result = -1;
    }
    return result;
}

int Game::LoadPackages() {
    const int count = CSingleton<GamePackageMgr>::GetInstance()->GetPackageCount();
    int result = 0;
    for (int package = 0; package < count; ++package) {
        if (LoadPackage(package) != 0) result = -1;  // one missing file keeps no other package's times unread
    }
    return result;
}
