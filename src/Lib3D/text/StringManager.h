// The localized texts: every package carries one string table a language in library 15, each of four packs of up
// to 1024 UTF-16 texts. The StringManager (owned by Game) loads the packs of the current language from every
// registered package and hands texts out by a 12-bit string id (pack = id >> 10, index = id & 0x3ff). A lookup is
// two array reads; the texts stay in the loaded pack.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/text/String16.h"
#include "ids/StringIds.h"

class LZMAFile;
class GamePackageMgr;

// What a lookup answers when it has no text: an id outside 0-4095 or beyond its pack's count, or a pack (or a
// whole package) that is not loaded.
extern const str16::unit k_StringError[];      // "ERR!!"
extern const str16::unit k_StringNotLoaded[];  // "!!NOT LOADED!!"
extern const char k_StringDebugText[];         // "!!ERR!!"

// Results of StringPack::Load and StringManager::RefreshPacks.
constexpr int k_StringsOk = 0;
constexpr int k_StringsNoPackArray = -1;  // RefreshPacks: the four packs of a package could not be made
constexpr int k_StringsNoReader = -2;     // RefreshPacks: the package has no table for the language
constexpr int k_StringsBadHeader = -3;    // RefreshPacks: the table's count is not 9
constexpr int k_StringsNoMemory = -4;     // RefreshPacks: the header could not be held
constexpr int k_StringsBadPack = -5;      // RefreshPacks: a pack's count, offsets or size disagree with its text
constexpr int k_PackNoOffsetMemory = -1;  // Load: the end offsets could not be allocated
constexpr int k_PackNoTextMemory = -2;    // Load: the text could not be allocated
constexpr int k_PackBadLayout = -3;       // Load: refused, nothing kept

// One pack of one language: the string count, the end offsets (entry i: the byte where string i + 1 begins) and
// the text. Both arrays are null while the pack is not loaded; the count is that of the loaded text (0 else).
class StringPack {
public:
    enum LoadMode { k_LoadText = 1, k_SkipText = 2 };

    StringPack() = default;
    virtual ~StringPack() = default;
    StringPack(const StringPack&) = delete;
    StringPack& operator=(const StringPack&) = delete;

    // Reads the int16 count and, with k_LoadText and nothing loaded, the end offsets and `size` bytes of text;
    // otherwise skips them, keeping what is loaded. A count above 1024 or a size that is odd or above 65535 is
    // refused (k_PackBadLayout) whether the pack is read or skipped; end offsets that do not rise, overrun the
    // text or leave a string without its 0 unit are refused too. A refused pack keeps nothing it read.
    int Load(LZMAFile& reader, int32_t size, int mode);
    void Unload();

    bool IsLoaded() const { return m_bLoaded; }
    int32_t Count() const { return m_nCount; }
    // The text of string index (0 ≤ index < Count()); "!!NOT LOADED!!" when the pack is not loaded and "ERR!!"
    // for an index outside the count.
    const str16::unit* GetString(int index) const;

private:
    int LoadText(LZMAFile& reader, int32_t count, int32_t size);
    bool OffsetsFitText(int32_t size) const;

    int32_t m_nCount = 0;
    std::unique_ptr<uint16_t[]> m_pOffsets{};
    std::unique_ptr<str16::unit[]> m_pText{};
    bool m_bLoaded = false;
};

class StringManager {
public:
    static constexpr int k_PackageSlots = 15;  // packages past the 15th carry no strings
    static constexpr int k_RegistrationBytes = 10;

    // The language starts as the phone's (0 when it is outside 0-5; the platform reports −1).
    explicit StringManager(int phoneLanguage);
    virtual ~StringManager() = default;
    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

    // Loads the registered packs of the current language from every registered package and unloads the others;
    // with mode bit 0 set a loaded pack is read again (a language change), without it kept. Stops at the first
    // failing package: 0 or one of k_StringsNoPackArray .. k_StringsBadPack.
    int RefreshPacks(int mode);
    int RefreshPacks(int mode, const GamePackageMgr& packages);

    // The text of string id in package pkg: null for −1, "ERR!!" for an id outside 0-4095 or past its pack's
    // count, "!!NOT LOADED!!" for a pack or package without loaded text.
    const str16::unit* GetString(int id, int pkg) const;
    // True for an id within 0-4095 whose index is below the count of its pack in package 0.
    bool TestString(int id) const;

    int Language() const { return m_nLanguage; }
    void SetLanguage(int language);  // outside 0-5 becomes 0
    void SetPackNeeded(int pack, bool needed);
    bool IsPackNeeded(int pack) const;
    const StringPack* Pack(int pkg, int pack) const;  // null when the package has no packs yet

    void FreeAllPack() { m_packNeeded.fill(0); }
    const char* GetDebugString(int) const { return k_StringDebugText; }
    void FreeAllData() {}
    void Package_Register(int) {}
    void Package_UnRegister(int) {}
    void LockStrings() {}
    void UnlockStrings() {}

private:
    using PackArray = std::array<StringPack, k_StringPackCount>;
    int RefreshPackage(int pkg, LZMAFile& reader, int mode);

    int32_t m_nLanguage = 0;
    std::array<uint8_t, k_RegistrationBytes> m_packNeeded{};
    std::array<std::unique_ptr<PackArray>, k_PackageSlots> m_packs{};
};

// The texts of the game's string manager (reached through Game), in the forms the drawing code takes. Without a
// manager every pack answers "!!NOT LOADED!!".
const str16::unit* GetStringShort(int id, int pkg);
const char* GetString(int id, int pkg);  // the same text typed as bytes
bool TestString(int id);
