// Little-endian fields, the write-then-rename save and the bad files kept aside.
#include "profile/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "core/LittleEndian.h"

namespace savefile {

namespace {

constexpr int k_MaxBadCopies = 100;  // after that many bad files the next one replaces the oldest
constexpr const char* k_TempSuffix = ".tmp";
constexpr const char* k_BadSuffix = ".bad";

bool Exists(const std::string& path) {
    struct stat info = {};
    return lstat(path.c_str(), &info) == 0;
}

std::string BadCopyName(const char* path, int n) {
    std::string aside = std::string(path) + k_BadSuffix;
    if (n > 0) aside += std::to_string(n);
    return aside;
}

// The copy changed longest ago (the first of equals), which a new bad file replaces once every name is taken.
std::string OldestBadCopy(const char* path) {
    std::string oldest;
    struct timespec oldestTime = {};
    for (int n = 0; n < k_MaxBadCopies; ++n) {
        const std::string name = BadCopyName(path, n);
        struct stat info = {};
        if (lstat(name.c_str(), &info) != 0) continue;
        const struct timespec t = info.st_mtim;
        if (oldest.empty() || t.tv_sec < oldestTime.tv_sec ||
            (t.tv_sec == oldestTime.tv_sec && t.tv_nsec < oldestTime.tv_nsec)) {
            oldest = name;
            oldestTime = t;
        }
    }
    return oldest;
}

// Rejected files that could not be moved aside: each is named once, and no save may cover it.
std::set<std::string>& StuckFiles() {
    static std::set<std::string> stuck;
    return stuck;
}

}  // namespace

// --- Writer ---------------------------------------------------------------------------------------------------

void Writer::Raw(const uint8_t* bytes, int n) {
    if (!m_ok) return;
    if (m_file == nullptr || std::fwrite(bytes, 1, static_cast<size_t>(n), m_file) != static_cast<size_t>(n)) {
        m_ok = false;
        return;
    }
    m_bytes += n;
}

void Writer::I16(int16_t v) {
    uint8_t bytes[sizeof(v)] = {};
    le::StoreI16(bytes, v);
    Raw(bytes, sizeof(bytes));
}

void Writer::I32(int32_t v) {
    uint8_t bytes[sizeof(v)] = {};
    le::StoreI32(bytes, v);
    Raw(bytes, sizeof(bytes));
}

void Writer::F32(float v) {
    uint8_t bytes[sizeof(v)] = {};
    le::StoreF32(bytes, v);
    Raw(bytes, sizeof(bytes));
}

// --- Reader ---------------------------------------------------------------------------------------------------

bool Reader::Raw(uint8_t* bytes, int n) {
    if (!m_ok) return false;
    if (m_file == nullptr || std::fread(bytes, 1, static_cast<size_t>(n), m_file) != static_cast<size_t>(n)) {
        m_ok = false;
        return false;
    }
    m_bytes += n;
    return true;
}

void Reader::U8(uint8_t& v) {
    uint8_t b = 0;
    if (Raw(&b, 1)) v = b;
}

void Reader::I8(int8_t& v) {
    uint8_t b = 0;
    if (Raw(&b, 1)) v = static_cast<int8_t>(b);
}

void Reader::I16(int16_t& v) {
    uint8_t bytes[sizeof(v)] = {};
    if (Raw(bytes, sizeof(bytes))) v = le::LoadI16(bytes);
}

void Reader::I32(int32_t& v) {
    uint8_t bytes[sizeof(v)] = {};
    if (Raw(bytes, sizeof(bytes))) v = le::LoadI32(bytes);
}

void Reader::F32(float& v) {
    uint8_t bytes[sizeof(v)] = {};
    if (Raw(bytes, sizeof(bytes))) v = le::LoadF32(bytes);
}

// --- AtomicFile -----------------------------------------------------------------------------------------------

AtomicFile::AtomicFile(const char* path) : m_path(path), m_tempPath(std::string(path) + k_TempSuffix) {
    // The temporary is always made afresh: whatever stands at its name (a killed save's file, a FIFO that would
    // block the open, a link that would lead the bytes elsewhere) goes first, and O_EXCL makes the file our own.
    if (unlink(m_tempPath.c_str()) != 0 && errno != ENOENT) return;
    const int fd = open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return;
    m_file = fdopen(fd, "wb");
    if (m_file == nullptr) {
        close(fd);
        unlink(m_tempPath.c_str());
    }
}

AtomicFile::~AtomicFile() { Abandon(); }

int AtomicFile::Commit() {
    if (m_file == nullptr) return -1;
    // Every step can be the one that meets a full disk; the old file is replaced only after all of them.
    const bool written = std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed || std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        std::remove(m_tempPath.c_str());
        return -1;
    }
    return 0;
}

void AtomicFile::Abandon() {
    if (m_file == nullptr) return;
    std::fclose(m_file);
    m_file = nullptr;
    std::remove(m_tempPath.c_str());
}

// --- Bad files ------------------------------------------------------------------------------------------------

std::string KeepAside(const char* path) {
    std::string aside;
    for (int n = 0; n < k_MaxBadCopies && aside.empty(); ++n) {
        if (!Exists(BadCopyName(path, n))) aside = BadCopyName(path, n);
    }
    if (aside.empty()) aside = OldestBadCopy(path);  // every name taken: the oldest copy gives way
    return !aside.empty() && std::rename(path, aside.c_str()) == 0 ? aside : std::string();
}

void RejectFile(const char* path, const char* fault, const char* consequence) {
    const std::string aside = KeepAside(path);
    if (!aside.empty()) {
        StuckFiles().erase(path);
        std::fprintf(stderr, "%s: %s; %s, the file is kept as %s\n", path, fault, consequence, aside.c_str());
        return;
    }
    const int error = errno;
    if (!StuckFiles().insert(path).second) return;
    std::fprintf(stderr, "%s: %s; %s, the file could not be kept aside (%s) and is not saved over\n", path, fault,
                 consequence, std::strerror(error));
}

bool MayReplace(const char* path) {
    if (StuckFiles().count(path) == 0) return true;
    if (!Exists(path)) {
        StuckFiles().erase(path);
        return true;
    }
    const std::string aside = KeepAside(path);
    if (aside.empty()) return false;
    StuckFiles().erase(path);
    std::fprintf(stderr, "%s: the file that could not be loaded is kept as %s\n", path, aside.c_str());
    return true;
}

void ReportNotSaved(const char* path, int error) {
    std::fprintf(stderr, "%s: not saved (%s); the file keeps the last saved progress\n", path,
                 error != 0 ? std::strerror(error) : "write failed");
}

void RemoveStaleTemporary(const char* path) {
    // Anything but a folder: a FIFO or a link at the temporary's name is no more a save than a cut file is.
    const std::string temp = std::string(path) + k_TempSuffix;
    struct stat info = {};
    if (lstat(temp.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(temp.c_str());
}

long FileSize(FILE* file) {
    struct stat info = {};
    if (file == nullptr || fstat(fileno(file), &info) != 0) return -1;
    return static_cast<long>(info.st_size);
}

}  // namespace savefile
