// The texture library (g_pTexLib): one TexturePack a registered package, read from the package's library 9.
// Textures are addressed as (texture id, package id); callers flag what a screen or race needs and refresh a
// range, which loads the flagged entries once and puts the shared placeholder into the others; cleans free
// what is not kept loaded. CTexAnim cycles pack slots of package 0 as the flip-books of a race.
//
// Library 9 (little-endian): int16 n, then n entries {int32 offset from the end of the table, u16 texture id},
// then the entries' data. Entries 0 .. n − 3 are textures in ascending id order, entry n − 2 is the size block
// (one byte a texture: low nibble log2 of its width, high nibble log2 of its height), entry n − 1 closes the
// table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Texture;

// Results of LoadTexture and Package_Register besides 0.
constexpr int k_TexLibLoadFailed = -22;  // Texture::Load failed; the failed texture stays in the entry
constexpr int k_TexLibBadIndex = -23;    // index outside the pack
constexpr int k_TexLibBadPack = -30;     // no such package, or a table the pack cannot be read from

constexpr uint8_t k_TexFlagNeeded = 0x1;
constexpr uint8_t k_TexFlagLoadMask = 0x3;   // loading requires these two bits to read exactly "needed"
constexpr int32_t k_TexPackMinTable = 3;     // at least one texture, the size block and the closing entry
constexpr int32_t k_TexSoundPumpEvery = 10;  // refreshes and cleans keep the music going every this many entries

// One pack entry. The first field is the Texture the renderer binds: null, the library's placeholder, or the
// entry's own texture (then also held by m_pOwned).
struct CTextureInfo {
    Texture* m_pTexture = nullptr;
    uint8_t m_bKeepLoaded = 0;  // protects the entry from every clean
    int32_t m_nOffset = 0;      // its data, from the start of library 9
    uint16_t m_nId = 0;
    uint8_t m_nFlags = 0;  // bit 0 needed
    uint8_t m_nSize = 0;   // from the size block
    std::unique_ptr<Texture> m_pOwned;

    int32_t SizeWidth() const { return 1 << (m_nSize & 0xf); }
    int32_t SizeHeight() const { return 1 << (m_nSize >> 4); }
    bool HasOwnTexture() const { return m_pOwned != nullptr; }
};

struct TexturePack {
    int32_t m_nCount = 0;  // n − 1 of the table: the textures and the size block
    std::unique_ptr<CTextureInfo[]> m_pEntries;
};

class TexturesLibrary {
public:
    TexturesLibrary();
    virtual ~TexturesLibrary();
    TexturesLibrary(const TexturesLibrary&) = delete;
    TexturesLibrary& operator=(const TexturesLibrary&) = delete;

    // Reads the table and size block of package pkg (its registration index) and appends its pack; 0, or
    // nothing when pkg is registered already. A package out of order, a table of fewer than three entries or
    // one whose size block is missing gets an empty pack (so later packages keep their ids) and
    // k_TexLibBadPack.
    int Package_Register(int pkg);
    void Package_UnRegister(int pkg);  // the last registered pack only
    void FreeAllData();                // every pack, last first, then the placeholder

    int GetTexIdx(int id, int pkg) const;            // pack index by binary search, −1 when absent
    int GetTexIdSafe(int id, int pkg) const;         // as GetTexIdx, an absent id giving the last index probed
    CTextureInfo* GetTexture(uint16_t id, int pkg);  // null when absent
    int GetTexFlags(uint16_t id, uint8_t mask, int pkg) const;
    int SetTexFlags(uint16_t id, uint8_t bits, int pkg);  // ORs bits in; the index, or −1
    int ClearTexFlags(uint16_t id, int pkg);              // the index, or −1
    void KeepTextureLoaded(int index, int pkg, bool keep);
    int NeedLoad(int index, int pkg) const;  // 1 when needed and holding null or the placeholder

    // Loads a needed entry once, or puts the placeholder into an entry not needed; 0, k_TexLibLoadFailed or
    // k_TexLibBadIndex.
    int LoadTexture(int index, int pkg, bool keepData);
    void RefreshRange(int first, int end, int pkg, bool keepData);  // indices first .. end − 1
    void RefreshPackage(int pkg);
    void Refresh();
    void CleanRange(int first, int last, int pkg);  // first .. last inclusive, clamped to the pack
    void Clean();
    void CleanHSV(int first, int end, int pkg);  // kept paint data of indices first .. end − 1
    void SwapTextures(int a, int b, int pkg);    // nothing unless both are indices of the pack
    void SwapTextures(int a, int ignored, int b, int pkg) {
        static_cast<void>(ignored);
        SwapTextures(a, b, pkg);
    }

    void DebugShowLoadedTextures() {}
    void PrepareLoading(int) {}
    void DoneLoading(int) {}

    TexturePack* GetPack(int pkg) const;  // null for a package without a pack
    int GetPackCount() const { return static_cast<int>(m_packs.size()); }
    Texture* GetPlaceholder() const { return m_pPlaceholder.get(); }

private:
    CTextureInfo* Entry(int index, int pkg) const;  // null outside the pack
    int Search(int id, int pkg, int& lastProbed) const;
    static void FreeEntry(CTextureInfo& e);

    std::vector<std::unique_ptr<TexturePack>> m_packs;  // by package id
    std::unique_ptr<Texture> m_pPlaceholder;
};

extern TexturesLibrary* g_pTexLib;

// Lets the sound manager stream music during long loads: calls the pump the game sets (nothing while none is set).
void TexturesPumpSound();
using SoundPumpHook = void (*)();
void SetTexturesSoundPump(SoundPumpHook pump);

// The texture flip-books of a race (owned by the scene): each record rotates the textures of the ids first ..
// last of package 0 by one slot every period.
class CTexAnim {
public:
    struct Record {
        int32_t first = 0;  // texture ids
        int32_t last = 0;
        int32_t period = 0;   // ms, above 0
        int32_t elapsed = 0;  // ms
        int32_t cycle = 0;    // slots of one full turn when the ids lie in consecutive entries, else 0
    };
    static constexpr int32_t k_MaxRecords = 20;

    CTexAnim() = default;
    // Flags the ids first .. last as needed in package 0, loads their entries and appends the record; 1, or 0
    // (nothing done) when the list is full, the period is not above 0 or last is below first.
    int AddAnim(int first, int last, int period);
    // Rotates every record once for each whole period that has passed since the last call.
    void Update();
    void Clean();  // no records; the clock restarts now

    std::array<Record, k_MaxRecords> m_records{};
    int32_t m_nCount = 0;
    uint32_t m_nLastUpdate = 0;  // ms

private:
    static void Rotate(const Record& r);
};
