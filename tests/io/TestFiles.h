// Temporary application folders and little-endian byte layouts for the reader and loader tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Shell.h"
#include "ids/PackageLibs.h"

// A fresh folder that is the application folder while the object lives.
class TestAppFolder {
public:
    TestAppFolder() {
        char pattern[] = "/tmp/z5-io-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made != nullptr ? made : "";
        m_saved = _thePath;
        _thePath = m_path.data();
    }
    ~TestAppFolder() {
        _thePath = m_saved;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    void Write(const char* name, const std::vector<uint8_t>& bytes) const {
        std::FILE* f = std::fopen(PathOf(name).c_str(), "wb");
        if (f != nullptr) {
            if (!bytes.empty()) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            }
            std::fclose(f);
        }
    }
    void WriteText(const char* name, const std::string& text) const {
        Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string PathOf(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    char* m_saved = nullptr;
};

// Bytes laid out field by field, little-endian.
class Bytes {
public:
    Bytes& U8(uint32_t v) {
        m_data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& I16(int32_t v) { return U8(v & 0xff).U8((v >> 8) & 0xff); }
    Bytes& I32(int64_t v) {
        const auto u = static_cast<uint32_t>(v);
        return U8(u & 0xff).U8((u >> 8) & 0xff).U8((u >> 16) & 0xff).U8(u >> 24);
    }
    Bytes& I32s(std::initializer_list<int64_t> values) {
        for (int64_t v : values) {
            I32(v);
        }
        return *this;
    }
    Bytes& Fill(size_t n, uint8_t v) {
        m_data.insert(m_data.end(), n, v);
        return *this;
    }
    Bytes& Append(const std::vector<uint8_t>& more) {
        m_data.insert(m_data.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<uint8_t>& data() const { return m_data; }
    size_t size() const { return m_data.size(); }

private:
    std::vector<uint8_t> m_data;
};

// An offset table over the given entries: int16 count, then per entry its int32 offset from the end of the
// table (plus, in a wide table, an int16 id), then the entries one after the other. firstOffset shifts every
// offset, which the reader must subtract again.
inline std::vector<uint8_t> OffsetTable(const std::vector<std::vector<uint8_t>>& entries, bool wide = false,
                                        int32_t firstOffset = 0) {
    Bytes out;
    out.I16(static_cast<int32_t>(entries.size()));
    int64_t offset = firstOffset;
    for (size_t k = 0; k < entries.size(); ++k) {
        out.I32(offset);
        if (wide) {
            out.I16(static_cast<int32_t>(1000 + k));
        }
        offset += static_cast<int64_t>(entries[k].size());
    }
    for (const auto& e : entries) {
        out.Append(e);
    }
    return out.data();
}

// A data package of sixteen libraries; libraries not given are empty.
inline std::vector<uint8_t> Package(std::vector<std::vector<uint8_t>> libraries) {
    libraries.resize(k_PackageLibCount);
    return OffsetTable(libraries);
}

// A pattern whose byte at position p is distinct from its neighbours: (p * 7 + p / 256) & 0xff.
inline uint8_t PatternByte(size_t p) { return static_cast<uint8_t>((p * 7 + p / 256) & 0xff); }

inline std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t p = 0; p < n; ++p) {
        out[p] = PatternByte(p);
    }
    return out;
}
