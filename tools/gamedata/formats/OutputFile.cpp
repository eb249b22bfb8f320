/*
 * Reads whole files and writes outputs only when their bytes differ from what is on disk. New
 * content goes to a temporary or finished file first and is then renamed onto the target, so a
 * write that fails midway leaves the old target in place.
 */
#include "formats/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadWholeFile(const std::string& path, Bytes& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    // After an error the buffer holds the part already read.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A file that is absent or cannot be read counts as different.
static bool SameAsFile(const std::string& path, const Bytes& bytes) {
    Bytes old;
    return ReadWholeFile(path, old) && old == bytes;
}

bool WriteFileIfChanged(const std::string& path, const Bytes& bytes) {
    if (SameAsFile(path, bytes)) return true;
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s: %s\n", temp.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes, so a full disk may show only here; its result must be checked
    // before the rename.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool WriteFileIfChanged(const std::string& path, const std::string& text) {
    return WriteFileIfChanged(path, Bytes(text.begin(), text.end()));
}

bool ReplaceFileIfChanged(const std::string& finishedPath, const std::string& path) {
    Bytes fresh;
    if (!ReadWholeFile(finishedPath, fresh)) {
        std::fprintf(stderr, "cannot read %s\n", finishedPath.c_str());
        return false;
    }
    // The finished file is consumed on success either way, but stays if the rename fails.
    if (SameAsFile(path, fresh)) {
        std::remove(finishedPath.c_str());
        return true;
    }
    if (std::rename(finishedPath.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot move %s over %s: %s\n", finishedPath.c_str(), path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
