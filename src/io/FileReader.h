// IFileReadI: one open file of the application folder with its read cache. Every loader reads through it,
// most of them wrapped in an LZMAFile (LZMAFile.h). The cache is refilled in whole 32-byte blocks; seeking only
// drops it. Positions reported by FTell count from the base of the last FSeek.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "core/Debug.h"  // ReportMissingFile, ReportBadFile

constexpr int k_SmallReadCache = 4096;   // bytes; the usual cache
constexpr int k_LargeReadCache = 65536;  // while the menus load, where many sprites and textures come in a row
constexpr int k_ReadCacheBlock = 32;     // refills transfer whole blocks of this size

class IFileReadI {
public:
    IFileReadI() = default;
    ~IFileReadI();
    IFileReadI(const IFileReadI&) = delete;
    IFileReadI& operator=(const IFileReadI&) = delete;

    // A reader over the named file of the application folder; null when it cannot be opened or the cache cannot
    // be allocated. The bool is not used.
    static IFileReadI* Open(const char* name, bool unused = false);
    static void Close(IFileReadI*& file);  // releases, deletes and nulls; nothing for null

    // Opens "<_thePath>/<name>" (the name alone when the folder is empty), measures it, positions at 0 and
    // allocates the cache. 0, or −1 when the path is too long, the file cannot be opened or the cache allocated.
    int OpenResource(const char* name, bool unused = false);
    void Release();  // closes the file and frees the cache

    unsigned Read(void* dst, unsigned n);       // bytes copied: fewer than n only at the end of the file
    int Skip(int n);                            // n ≤ 0 does nothing; lands exactly n bytes on; 0
    int FSeek(unsigned offset, unsigned base);  // file at offset + base, FTell() then offset; fseek's result
    int FTell() const;
    int fileSize() const { return m_nSize; }
    uint16_t ReadU16();        // little-endian; missing bytes read as 0
    void SetCacheSize(int) {}  // the cache size is chosen at open

    int GetCacheSize() const { return m_nCacheSize; }
    bool IsOpen() const { return m_pFile != nullptr; }

    // 65536 while the large-cache query answers true, 4096 otherwise (also while no query is set). The game sets
    // the query: it answers true while the menus load, where many sprites and textures come in a row.
    static int ChooseCacheSize();
    using LargeCacheQuery = bool (*)();
    static void SetLargeCacheQuery(LargeCacheQuery query) { s_largeCacheQuery = query; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void FillCache();

    int32_t m_nSize = 0;        // file length in bytes
    int32_t m_nReadOffset = 0;  // next byte to hand out, within the cache
    int32_t m_nCacheSize = 0;
    std::unique_ptr<uint8_t[]> m_pCache;
    int32_t m_nBytesLeft = 0;    // bytes of the cache not yet handed out
    int32_t m_nEndPosition = 0;  // just after the cache's last byte, from the base of the last seek
    std::unique_ptr<std::FILE, FileCloser> m_pFile;

    static inline LargeCacheQuery s_largeCacheQuery = nullptr;
};
