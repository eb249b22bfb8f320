/*
 * Reads one language's string table out of each package and answers lookups by string id and
 * package. RefreshPacks walks the packages, RefreshPackage takes each pack's byte size from the
 * table header, and StringPack::Load consumes or skips that pack's bytes, because the packs of a
 * table share one forward-moving reader. Lookups load nothing: they index the arrays the last
 * refresh left, so SetLanguage and SetPackNeeded change the texts only at the next RefreshPacks.
 * The free functions at the end reach the manager through the query held in TextHooks.
 */
#include "Lib3D/text/StringManager.h"

#include <new>

#include "Lib3D/text/TextHooks.h"
#include "core/Singleton.h"
#include "io/DataFault.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"

const str16::unit k_StringError[] = {'E', 'R', 'R', '!', '!', 0};
const str16::unit k_StringNotLoaded[] = {'!', '!', 'N', 'O', 'T', ' ', 'L', 'O', 'A', 'D', 'E', 'D', '!', '!', 0};
const char k_StringDebugText[] = "!!ERR!!";

namespace {

constexpr int k_UnitBytes = 2;
constexpr int k_MaxLanguage = k_StringTableCount - 1;
constexpr int k_RefreshReloads = 1;  // mode bit 0: read loaded packs again

bool IsLanguage(int language) { return language >= 0 && language <= k_MaxLanguage; }

}  // namespace

// --- StringPack --------------------------------------------------------------------------------------------

namespace {

// A pack's count and text size as the format allows them; a pack skipped is held to them too, since a wrong
// skip would put every later pack of the table out of step.
bool SizesFit(int32_t count, int32_t size) {
    // The size is a difference of two header entries, so it can come out negative. Count and size
    // must be zero together because each string takes at least its 0 unit.
    return count >= 0 && count <= k_StringsPerPack && size >= 0 && size <= k_StringPackMaxTextBytes &&
           size % k_UnitBytes == 0 && (count == 0) == (size == 0);
}

}  // namespace

int StringPack::Load(LZMAFile& reader, int32_t size, int mode) {
    const int32_t count = reader.readShort();
    if (!SizesFit(count, size)) return k_PackBadLayout;
    // A pack that is already loaded goes on to the skip even with k_LoadText, so the reader still
    // ends at the next pack's count.
    if (mode == k_LoadText && !m_bLoaded) return LoadText(reader, count, size);
    // For 3 strings and 20 bytes of text this passes 20 + 2 * 3 = 26 bytes.
    reader.skip(size + k_UnitBytes * count);
    return k_StringsOk;
}

// When an allocation fails the reader is left inside the pack, so the caller must give up the rest
// of the table.
int StringPack::LoadText(LZMAFile& reader, int32_t count, int32_t size) {
    if (count > 0) {
        m_pOffsets.reset(new (std::nothrow) uint16_t[static_cast<size_t>(count)]);
        if (!m_pOffsets) return k_PackNoOffsetMemory;
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
            m_pOffsets[i] = static_cast<uint16_t>(reader.readShort());
        const size_t units = static_cast<size_t>(size / k_UnitBytes);
        m_pText.reset(new (std::nothrow) str16::unit[units]);
        if (!m_pText) {
            Unload();
            return k_PackNoTextMemory;
        }
        for (size_t u = 0; u < units; ++u) m_pText[u] = static_cast<str16::unit>(reader.readShort());
    }
    // OffsetsFitText loops over m_nCount, so the count is set before the check; m_bLoaded follows
    // only after it, which keeps GetString away from unchecked offsets.
    m_nCount = count;
    if (!OffsetsFitText(size)) {
        Unload();
        return k_PackBadLayout;
    }
    m_bLoaded = true;
    return k_StringsOk;
}

// Every string takes at least its 0 unit, so the end offsets rise by whole units, the last one is the text's
// size, and the unit before each end offset is the 0 that ends that string.
bool StringPack::OffsetsFitText(int32_t size) const {
    // The texts "AB" and "C" take the units A B 0 C 0, 10 bytes, with end offsets 6 and 10: units
    // 2 and 4 are 0 and begin finishes at 10, the size.
    int32_t begin = 0;
    for (int32_t i = 0; i < m_nCount; ++i) {
        const int32_t end = m_pOffsets[static_cast<size_t>(i)];
        // Must come before the read below: it keeps end between 2 and size, so the unit index
        // stays inside m_pText.
        if (end <= begin || end > size || end % k_UnitBytes != 0) return false;
        if (m_pText[static_cast<size_t>(end / k_UnitBytes - 1)] != 0) return false;
        begin = end;
    }
    return begin == size;
}

void StringPack::Unload() {
    m_pOffsets.reset();
    m_pText.reset();
    m_nCount = 0;
    m_bLoaded = false;
}

// The pointer leads into m_pText and dangles once the pack is unloaded, which a refresh can do.
// With end offsets 6 and 10, index 1 begins at byte 6, unit 3.
const str16::unit* StringPack::GetString(int index) const {
    if (!m_bLoaded) return k_StringNotLoaded;
    if (index < 0 || index >= m_nCount) return k_StringError;
    const int32_t begin = index == 0 ? 0 : m_pOffsets[static_cast<size_t>(index - 1)];
    return &m_pText[static_cast<size_t>(begin / k_UnitBytes)];
}

// --- StringManager -----------------------------------------------------------------------------------------

StringManager::StringManager(int phoneLanguage) { SetLanguage(phoneLanguage); }

// Packs already loaded keep the former language until RefreshPacks runs with mode bit 0 set.
void StringManager::SetLanguage(int language) { m_nLanguage = IsLanguage(language) ? language : 0; }

void StringManager::SetPackNeeded(int pack, bool needed) {
    if (pack >= 0 && pack < k_RegistrationBytes) m_packNeeded[static_cast<size_t>(pack)] = needed ? 1 : 0;
}

bool StringManager::IsPackNeeded(int pack) const {
    return pack >= 0 && pack < k_RegistrationBytes && m_packNeeded[static_cast<size_t>(pack)] != 0;
}

const StringPack* StringManager::Pack(int pkg, int pack) const {
    if (pkg < 0 || pkg >= k_PackageSlots || pack < 0 || pack >= k_StringPackCount) return nullptr;
    const std::unique_ptr<PackArray>& packs = m_packs[static_cast<size_t>(pkg)];
    return packs ? &(*packs)[static_cast<size_t>(pack)] : nullptr;
}

int StringManager::RefreshPacks(int mode) { return RefreshPacks(mode, *CSingleton<GamePackageMgr>::GetInstance()); }

int StringManager::RefreshPacks(int mode, const GamePackageMgr& packages) {
    const int count = packages.GetPackageCount() < k_PackageSlots ? packages.GetPackageCount() : k_PackageSlots;
    for (int pkg = 0; pkg < count; ++pkg) {
        std::unique_ptr<PackArray>& packs = m_packs[static_cast<size_t>(pkg)];
        if (!packs) packs.reset(new (std::nothrow) PackArray());
        if (!packs) return k_StringsNoPackArray;
        CGamePackage* package = packages.GetPackage(pkg);
        LZMAFile* reader = package != nullptr ? package->GetStringsLZMAFile(m_nLanguage) : nullptr;
        if (reader == nullptr) {
            datafault::ReportPackageLibrary(pkg, LIB_STRINGS, "no table of language %d", m_nLanguage);
            // Packages before this one already hold their refreshed texts, while the later ones
            // keep what they had.
            return k_StringsNoReader;
        }
        // The table is closed before the result is examined, so a failing package does not leave
        // it open.
        const int result = RefreshPackage(pkg, *reader, mode);
        package->CloseStringsLZMA(m_nLanguage);
        if (result != k_StringsOk) {
            datafault::ReportPackageLibrary(pkg, LIB_STRINGS, "the texts of language %d do not fit their table",
                                            m_nLanguage);
            return result;
        }
    }
    return k_StringsOk;
}

// One language table: the header, then the four packs front to back, each loaded, kept or skipped.
int StringManager::RefreshPackage(int pkg, LZMAFile& reader, int mode) {
    if (reader.readShort() != k_StringTableHeaderCount) return k_StringsBadHeader;
    std::array<int32_t, k_StringTableHeaderCount> header{};
    for (int32_t& v : header) v = reader.readInt();
    PackArray& packs = *m_packs[static_cast<size_t>(pkg)];
    for (int k = 0; k < k_StringPackCount; ++k) {
        StringPack& pack = packs[static_cast<size_t>(k)];
        // Pack k lies between header entries 2k + 1 and 2k + 2: entries 1 and 2 for pack 0, 7 and
        // 8 for pack 3. Entry 0 is not used.
        const int32_t size = header[static_cast<size_t>(2 * k + 2)] - header[static_cast<size_t>(2 * k + 1)];
        int result = k_StringsOk;
        if (IsPackNeeded(k)) {
            if (mode & k_RefreshReloads) pack.Unload();
            result = pack.Load(reader, size, StringPack::k_LoadText);
        } else {
            pack.Unload();
            result = pack.Load(reader, size, StringPack::k_SkipText);
        }
        // Pack codes are translated because their values overlap the manager's: -1 would read as
        // k_StringsNoPackArray and -2 as k_StringsNoReader.
        if (result == k_PackNoOffsetMemory || result == k_PackNoTextMemory) return k_StringsNoMemory;
        if (result != k_StringsOk) return k_StringsBadPack;
    }
    return k_StringsOk;
}

const str16::unit* StringManager::GetString(int id, int pkg) const {
    if (id == -1) return nullptr;
    if (id < 0 || id >= k_StringIdCount) return k_StringError;
    // Id 2053 is 2 * 1024 + 5, so it asks pack 2 for index 5.
    const StringPack* pack = Pack(pkg, StringPackOf(id));
    if (pack == nullptr) return k_StringNotLoaded;
    return pack->GetString(StringIndexOf(id));
}

bool StringManager::TestString(int id) const {
    if (id < 0 || id >= k_StringIdCount) return false;
    const StringPack* pack = Pack(0, StringPackOf(id));
    // An unloaded pack has a count of 0, so its ids test false.
    return pack != nullptr && StringIndexOf(id) < pack->Count();
}

// --- Free functions ------------------------------------------------------------------------------------------

const str16::unit* GetStringShort(int id, int pkg) {
    const StringManager* strings = text::GameStrings();
    if (strings != nullptr) return strings->GetString(id, pkg);
    if (id == -1) return nullptr;
    return id < 0 || id >= k_StringIdCount ? k_StringError : k_StringNotLoaded;
}

// Callers must still read 16-bit units: the high byte of an ASCII character is 0 and would end a
// byte string early.
const char* GetString(int id, int pkg) { return reinterpret_cast<const char*>(GetStringShort(id, pkg)); }

bool TestString(int id) {
    const StringManager* strings = text::GameStrings();
    return strings != nullptr && strings->TestString(id);
}
