// Texture packs: registering a package's table, flag-and-refresh loading, cleans, and the flip-books.
#include "Lib3D/render/TexturesLibrary.h"

#include <algorithm>
#include <new>

#include "Lib3D/render/Texture.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "io/DataFault.h"
#include "io/FileReader.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "platform/Platform.h"

// Keeps one pack of texture entries for each registered package, found by id through a binary
// search. Callers set flags on entries, and a refresh then brings the entries into line: flagged
// ones load their own Texture, the others drop theirs and point at a shared placeholder. Cleans
// free textures and reset flags, except for entries marked to stay loaded. CTexAnim builds on this
// for package 0: it flags and loads a run of ids, then moves the textures from entry to entry as
// time passes, so that an id shows a different image. It reaches the library through this pointer,
// which may be null.
TexturesLibrary* g_pTexLib = nullptr;

namespace {

constexpr int32_t k_TableCountBytes = 2;
constexpr int32_t k_TableEntryBytes = 6;  // int32 offset, u16 id

// Null until a hook is set; TexturesPumpSound then does nothing, so loading works without sound.
SoundPumpHook s_soundPump = nullptr;

}  // namespace

void SetTexturesSoundPump(SoundPumpHook pump) { s_soundPump = pump; }

void TexturesPumpSound() {
    if (s_soundPump != nullptr) s_soundPump();
}

// The placeholder is not loaded, so it has no OpenGL name and GetName gives 0 for it.
TexturesLibrary::TexturesLibrary() : m_pPlaceholder(new (std::nothrow) Texture(-1, 0)) {}

TexturesLibrary::~TexturesLibrary() { FreeAllData(); }

// --- Packs -------------------------------------------------------------------------------------------------------

namespace {

// The table of library 9 of one package, read field by field into a new pack.
int ReadPack(CGamePackage& package, TexturePack& pack) {
    IFileReadI* file = package.GetFile(LIB_TEXTURES);
    if (file == nullptr) return k_TexLibBadPack;
    const int32_t libStart = package.GetLibOffset(LIB_TEXTURES);
    // Bytes from the start of the library to the end of the file, the bound for the offsets
    // checked below.
    const int32_t available = file->fileSize() - libStart;
    LZMAFile reader;
    reader.OpenAttached(file);
    const int32_t n = reader.readShort();
    // Offsets in the table count from its end. For n = 10 the table takes 2 + 6 × 10 = 62 bytes,
    // and an offset of 0 means byte 62 of the library.
    const int32_t dataStart = k_TableCountBytes + k_TableEntryBytes * n;
    // Checked before the allocation, so a false count cannot ask for more entries than the file
    // has bytes to describe.
    if (n < k_TexPackMinTable || dataStart > available) {
        reader.CloseAttached();
        return k_TexLibBadPack;
    }
    std::unique_ptr<CTextureInfo[]> entries(new (std::nothrow) CTextureInfo[static_cast<size_t>(n - 1)]);
    if (!entries) {
        reader.CloseAttached();
        return k_TexLibBadPack;
    }
    for (int32_t k = 0; k < n; ++k) {
        const int32_t offset = reader.readInt();
        const auto id = static_cast<uint16_t>(reader.readShort());
        // The last entry is read but not kept: with n = 10, entries 0 to 8 are stored.
        if (k < n - 1) {
            entries[k].m_nOffset = offset + dataStart;
            entries[k].m_nId = id;
        }
    }
    // The last stored entry locates the block of sizes, one byte for each texture before it. With
    // n = 10 that is entry 8, with sizes for entries 0 to 7.
    const int32_t sizeBlock = entries[n - 2].m_nOffset;
    const int32_t textures = n - 2;
    // The block must lie beyond the table and leave room for all its bytes. Subtracting on the
    // right avoids the overflow that adding to a huge offset could cause.
    if (sizeBlock < dataStart || sizeBlock > available - textures) {
        reader.CloseAttached();
        return k_TexLibBadPack;
    }
    reader.fseek(static_cast<unsigned>(sizeBlock), static_cast<unsigned>(libStart));
    for (int32_t k = 0; k < textures; ++k) {
        entries[k].m_nSize = static_cast<uint8_t>(reader.readChar());
    }
    reader.CloseAttached();
    // The pack is filled only once everything has been read, so a failed read leaves it as it
    // came.
    pack.m_nCount = n - 1;
    pack.m_pEntries = std::move(entries);
    return 0;
}

}  // namespace

int TexturesLibrary::Package_Register(int pkg) {
    // A package that is already registered is left alone and counts as success, so repeated calls
    // do not reload its table.
    if (pkg < GetPackCount()) return 0;
    std::unique_ptr<TexturePack> pack(new (std::nothrow) TexturePack());
    if (!pack) return k_TexLibBadPack;
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(pkg);
    int result = k_TexLibBadPack;
    // A pack's position in m_packs is its package number, so a table is read only for the next
    // number in turn.
    if (package != nullptr && pkg == GetPackCount()) {
        result = ReadPack(*package, *pack);
    }
    if (result != 0) {
        datafault::ReportPackageLibrary(pkg, LIB_TEXTURES, "bad table of textures");
        // A pack with a bad table still takes its place, with no entries. Lookups in it find
        // nothing, and the next package keeps its own number.
        pack->m_nCount = 0;
        pack->m_pEntries.reset();
    }
    m_packs.push_back(std::move(pack));
    debug_out("TexLib - Pack registered - textures num: %d\n", m_packs.back()->m_nCount);
    return result;
}

void TexturesLibrary::Package_UnRegister(int pkg) {
    if (pkg < 0 || pkg >= GetPackCount()) return;
    m_packs[static_cast<size_t>(pkg)].reset();
    m_packs.pop_back();
}

void TexturesLibrary::FreeAllData() {
    // Runs from the last pack down, so the pack being freed is the one at the end of the list. The
    // placeholder goes last because entries point at it without owning it.
    for (int pkg = GetPackCount() - 1; pkg >= 0; --pkg) {
        Package_UnRegister(pkg);
    }
    m_pPlaceholder.reset();
}

TexturePack* TexturesLibrary::GetPack(int pkg) const {
    if (pkg < 0 || pkg >= GetPackCount()) return nullptr;
    return m_packs[static_cast<size_t>(pkg)].get();
}

CTextureInfo* TexturesLibrary::Entry(int index, int pkg) const {
    TexturePack* pack = GetPack(pkg);
    // The shared bounds check for entry access: a failed search gives −1, which ends here as null,
    // so lookups can be chained without a test between them.
    if (pack == nullptr || index < 0 || index >= pack->m_nCount) return nullptr;
    return &pack->m_pEntries[index];
}

// --- Lookup and flags --------------------------------------------------------------------------------------------

int TexturesLibrary::Search(int id, int pkg, int& lastProbed) const {
    // Set at once so that an absent or empty pack leaves index 0 behind and not an unset value.
    lastProbed = 0;
    const TexturePack* pack = GetPack(pkg);
    if (pack == nullptr) return -1;
    int lo = 0;
    int hi = pack->m_nCount - 1;
    // Needs the ids in ascending order. Among the ids 10, 20, 30, 40, a search for 25 probes index
    // 1, then index 2, and ends with −1 and lastProbed 2.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        lastProbed = mid;
        const int here = pack->m_pEntries[mid].m_nId;
        if (here == id) return mid;
        if (here < id) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

int TexturesLibrary::GetTexIdx(int id, int pkg) const {
    int probed = 0;
    return Search(id, pkg, probed);
}

int TexturesLibrary::GetTexIdSafe(int id, int pkg) const {
    int probed = 0;
    const int found = Search(id, pkg, probed);
    // A missing id gives the entry probed last, a near neighbour and not necessarily the nearest.
    // For an empty pack the result is 0, which Entry still refuses.
    return found >= 0 ? found : probed;
}

CTextureInfo* TexturesLibrary::GetTexture(uint16_t id, int pkg) { return Entry(GetTexIdx(id, pkg), pkg); }

int TexturesLibrary::GetTexFlags(uint16_t id, uint8_t mask, int pkg) const {
    const CTextureInfo* e = Entry(GetTexIdx(id, pkg), pkg);
    return e != nullptr ? (e->m_nFlags & mask) : 0;
}

int TexturesLibrary::SetTexFlags(uint16_t id, uint8_t bits, int pkg) {
    const int index = GetTexIdx(id, pkg);
    CTextureInfo* e = Entry(index, pkg);
    if (e == nullptr) return -1;
    // Adds to the flags already there and loads nothing; the texture appears at the next refresh
    // that covers the entry. The index is returned so that callers can refresh just that entry.
    e->m_nFlags = static_cast<uint8_t>(e->m_nFlags | bits);
    return index;
}

int TexturesLibrary::ClearTexFlags(uint16_t id, int pkg) {
    const int index = GetTexIdx(id, pkg);
    CTextureInfo* e = Entry(index, pkg);
    if (e == nullptr) return -1;
    // Resets all flags and not only the load bits. The texture itself stays until a refresh or a
    // clean frees it.
    e->m_nFlags = 0;
    return index;
}

void TexturesLibrary::KeepTextureLoaded(int index, int pkg, bool keep) {
    // The mark protects an entry from CleanRange only; LoadTexture does not look at it, so a
    // refresh still frees an entry that is not flagged as needed.
    if (CTextureInfo* e = Entry(index, pkg); e != nullptr) e->m_bKeepLoaded = keep ? 1 : 0;
}

int TexturesLibrary::NeedLoad(int index, int pkg) const {
    const CTextureInfo* e = Entry(index, pkg);
    // The masked bits must equal k_TexFlagNeeded exactly; a non-zero result is not enough.
    if (e == nullptr || (e->m_nFlags & k_TexFlagLoadMask) != k_TexFlagNeeded) return 0;
    return e->m_pTexture == nullptr || e->m_pTexture == m_pPlaceholder.get() ? 1 : 0;
}

// --- Loading and freeing -------------------------------------------------------------------------------------------

void TexturesLibrary::FreeEntry(CTextureInfo& e) {
    // Owner and plain pointer are cleared together, so m_pTexture does not point at a deleted
    // texture.
    e.m_pOwned.reset();
    e.m_pTexture = nullptr;
}

int TexturesLibrary::LoadTexture(int index, int pkg, bool keepData) {
    CTextureInfo* e = Entry(index, pkg);
    if (e == nullptr) return k_TexLibBadIndex;
    // Refreshing an entry that is not needed is how its memory is given back: its own texture is
    // freed and the placeholder stands in for it.
    if ((e->m_nFlags & k_TexFlagLoadMask) != k_TexFlagNeeded) {
        FreeEntry(*e);
        e->m_pTexture = m_pPlaceholder.get();
        return 0;
    }
    // Makes a repeated refresh cheap. It also means that keepData has no effect on a texture
    // loaded earlier without it.
    if (e->HasOwnTexture()) return 0;
    e->m_pOwned.reset(new (std::nothrow) Texture(index, pkg));
    // Set before the load and its result, so the entry refers to its own texture from here on, or
    // to null when the allocation failed.
    e->m_pTexture = e->m_pOwned.get();
    if (!e->m_pOwned) return k_TexErrNames;
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(pkg);
    LZMAFile* reader = package != nullptr ? package->GetTexturesLZMAFile(index) : nullptr;
    const int loaded = reader != nullptr ? e->m_pOwned->Load(reader, keepData) : k_TexLibLoadFailed;
    // Closed whatever the load returned, before the result is looked at.
    if (package != nullptr) package->CloseTexturesLZMA(index);
    if (loaded < 0) {
        // Drawn as its empty name, the texture would leave a blank screen with nothing said.
        datafault::ReportPackageLibrary(pkg, LIB_TEXTURES, "texture %d does not load (error %d)", index, loaded);
        return k_TexLibLoadFailed;
    }
    return 0;
}

void TexturesLibrary::RefreshRange(int first, int end, int pkg, bool keepData) {
    const TexturePack* pack = GetPack(pkg);
    if (pack == nullptr) return;
    // The range is half open and clamped to the pack, so callers may pass bounds beyond either
    // end.
    first = std::max(first, 0);
    end = std::min(end, pack->m_nCount);
    for (int i = first; i < end; ++i) {
        // Counted from first, so the hook is called on the first entry and then at regular
        // intervals, wherever the range begins.
        if ((i - first) % k_TexSoundPumpEvery == 0) TexturesPumpSound();
        // The result is not used: an entry that fails is reported by LoadTexture, and the rest of
        // the range still loads.
        LoadTexture(i, pkg, keepData);
    }
}

void TexturesLibrary::RefreshPackage(int pkg) {
    if (const TexturePack* pack = GetPack(pkg); pack != nullptr) RefreshRange(0, pack->m_nCount, pkg, false);
}

void TexturesLibrary::Refresh() {
    for (int pkg = 0; pkg < GetPackCount(); ++pkg) RefreshPackage(pkg);
}

void TexturesLibrary::CleanRange(int first, int last, int pkg) {
    const TexturePack* pack = GetPack(pkg);
    if (pack == nullptr) return;
    first = std::max(first, 0);
    // Unlike RefreshRange, last is itself cleaned, so the clamp is to the last valid index.
    last = std::min(last, pack->m_nCount - 1);
    for (int i = first; i <= last; ++i) {
        if ((i - first) % k_TexSoundPumpEvery == 0) TexturesPumpSound();
        CTextureInfo& e = pack->m_pEntries[i];
        // Skipped entries keep their flags as well as their texture, so a later refresh still sees
        // them as needed.
        if (e.m_bKeepLoaded != 0) continue;
        FreeEntry(e);
        // Without this the next refresh would load the texture straight back.
        e.m_nFlags = 0;
    }
}

void TexturesLibrary::Clean() {
    for (int pkg = 0; pkg < GetPackCount(); ++pkg) {
        if (const TexturePack* pack = GetPack(pkg); pack != nullptr) CleanRange(0, pack->m_nCount - 1, pkg);
    }
}

void TexturesLibrary::CleanHSV(int first, int end, int pkg) {
    for (int i = std::max(first, 0); i < end; ++i) {
        CTextureInfo* e = Entry(i, pkg);
        // The index only grows, so after the first one outside the pack the rest are outside too.
        if (e == nullptr) break;
        if (e->HasOwnTexture()) e->m_pOwned->CleanHSV();
    }
}

void TexturesLibrary::SwapTextures(int a, int b, int pkg) {
    CTextureInfo* ea = Entry(a, pkg);
    CTextureInfo* eb = Entry(b, pkg);
    if (ea == nullptr || eb == nullptr) return;
    // Both pointers must move together, or an entry would point at a texture that the other entry
    // owns and may free. Ids, offsets and flags stay where they are, so looking up the same id now
    // finds the other image.
    std::swap(ea->m_pTexture, eb->m_pTexture);
    std::swap(ea->m_pOwned, eb->m_pOwned);
}

// --- Flip-books ------------------------------------------------------------------------------------------------------

int CTexAnim::AddAnim(int first, int last, int period) {
    // A period of zero or less is refused because Update divides by it.
    if (m_nCount >= k_MaxRecords || period <= 0 || last < first || g_pTexLib == nullptr) return 0;
    Record& r = m_records[static_cast<size_t>(m_nCount)];
    r = Record{first, last, period, 0, 0};
    for (int id = first; id <= last; ++id) {
        // The flags must be set before the refresh below, which would otherwise put placeholders
        // in these entries.
        g_pTexLib->SetTexFlags(static_cast<uint16_t>(id), k_TexFlagNeeded, 0);
    }
    // Ids 100 to 103 at entries 5 to 8 span 3 both ways, so the cycle is 4. Were another id to lie
    // between them, the spans would differ and the cycle would stay 0.
    const int firstIndex = g_pTexLib->GetTexIdx(first, 0);
    const int lastIndex = g_pTexLib->GetTexIdx(last, 0);
    g_pTexLib->RefreshRange(firstIndex, lastIndex + 1, 0, false);
    // One pass moves every slot down by one; when the ids fill consecutive entries, a full turn is as many
    // passes as there are slots, and whole turns after a long pause are skipped.
    if (firstIndex >= 0 && lastIndex - firstIndex == last - first) r.cycle = last - first + 1;
    ++m_nCount;
    return 1;
}

void CTexAnim::Rotate(const Record& r) {
    const TexturePack* pack = g_pTexLib->GetPack(0);
    if (pack == nullptr) return;
    // Swapping neighbours in turn carries the first texture to the end: A B C D becomes B A C D,
    // then B C A D, then B C D A. Ids missing from the pack are passed over.
    for (int id = r.first; id < r.last; ++id) {
        const int e = g_pTexLib->GetTexIdx(id, 0);
        if (e >= 0 && e + 1 < pack->m_nCount) g_pTexLib->SwapTextures(e, e + 1, 0);
    }
}

void CTexAnim::Update() {
    const auto now = platform::Ticks();
    const auto dt = static_cast<int32_t>(now - m_nLastUpdate);
    // Stored before the null check, so time spent without a library does not pile up and is not
    // played back later.
    m_nLastUpdate = now;
    if (g_pTexLib == nullptr) return;
    for (int32_t k = 0; k < m_nCount; ++k) {
        Record& r = m_records[static_cast<size_t>(k)];
        // A clock that steps backwards counts as no time passed.
        r.elapsed += std::max(dt, 0);
        if (r.elapsed <= r.period) continue;
        // Passes while more than a period is left over.
        const int32_t passes = (r.elapsed - 1) / r.period;
        // With a period of 100, an elapsed time of 250 gives 2 passes and leaves 50, while exactly
        // 200 gives 1 pass and leaves 100, which waits for the next update.
        r.elapsed -= passes * r.period;
        // With a cycle of 4, 10 passes need only 2 rotations, as the first 8 bring the textures
        // back to where they were. A cycle of 0 means unknown, so each pass is carried out.
        const int32_t turns = r.cycle > 0 ? passes % r.cycle : passes;
        for (int32_t i = 0; i < turns; ++i) Rotate(r);
    }
}

void CTexAnim::Clean() {
    // Forgets the records but leaves the textures loaded, flagged and in the order that the last
    // rotation gave them. Restarting the clock keeps the time before this call out of the next
    // update.
    m_nCount = 0;
    m_nLastUpdate = platform::Ticks();
}
