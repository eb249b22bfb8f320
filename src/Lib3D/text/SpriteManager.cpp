// The sprite packs of the registered packages. The pack's stream is compressed, so a refresh reads it once,
// front to back: every record starts at its own offset, whatever the record before it consumed.
#include "Lib3D/text/SpriteManager.h"

#include <new>

#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/Sprite.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "io/DataFault.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"

namespace {

constexpr int k_GeneralPackage = 0;

// Sprite j draws from texture id j + 1; its pack entry is j.
uint16_t AtlasId(int sprite) { return static_cast<uint16_t>(sprite + 1); }

struct AtlasSize {
    int32_t width = 1;
    int32_t height = 1;
};

AtlasSize AtlasOf(int sprite, int pkg) {
    const TexturePack* pack = g_pTexLib != nullptr ? g_pTexLib->GetPack(pkg) : nullptr;
    if (pack == nullptr || sprite >= pack->m_nCount) {
        debug_out("SprLib - no atlas size for sprite %d of package %d\n", sprite, pkg);
        return AtlasSize{};
    }
    const CTextureInfo& e = pack->m_pEntries[sprite];
    return AtlasSize{e.SizeWidth(), e.SizeHeight()};
}

// The font settings that package 0's fonts take from their ids.
void ApplyFontSettings(Sprite& sprite, int id, int pkg) {
    if (pkg != k_GeneralPackage) return;
    if (id >= k_FontWideHeading && id <= k_FontWideSmall) sprite.m_wideFont = 1;
    if (id == k_FontWideSmall) sprite.m_glyphSpacing = k_SpacedWideFontSpacing;
    if (id == k_FontBanner) sprite.m_lineSpacing = k_BannerFontLineSpacing;
}

}  // namespace

SpritePack::SpritePack() = default;
SpritePack::~SpritePack() = default;

SpriteManager::SpriteManager() = default;
SpriteManager::~SpriteManager() { FreeAllData(); }

// --- Registration ------------------------------------------------------------------------------------------------

// Packages register in order, so a pack's place in the list is its package id.
int SpriteManager::Package_Register(int pkg) {
    if (pkg < GetPackCount()) return 0;
    if (pkg > GetPackCount()) return k_SpriteRefreshNoPack;
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(pkg);
    if (package == nullptr) return k_SpriteRefreshNoPack;
    LZMAFile* reader = package->GetLZMAFile(LIB_SPRITES);
    const int result = Package_Register(reader);
    package->CloseLZMA(LIB_SPRITES);
    if (result != 0) datafault::ReportPackageLibrary(pkg, LIB_SPRITES, "bad table of sprites");
    return result;
}

int SpriteManager::Package_Register(LZMAFile* reader) {
    std::unique_ptr<SpritePack> pack(new (std::nothrow) SpritePack());
    if (!pack) return k_SpriteRefreshNoPack;
    const int header = pack->header.LoadHeader(reader, 0);
    if (header != 0) return header;
    pack->count = pack->header.lastIndex;
    if (pack->count > 0) {
        pack->sprites.reset(new (std::nothrow) CSpriteInfo[static_cast<size_t>(pack->count)]);
        if (!pack->sprites) return k_SpriteRefreshNoPack;
    }
    debug_out("SprLib - Pack registered - sprites num:  %d\n", pack->count);
    m_packs.push_back(std::move(pack));
    return 0;
}

// Only the last pack leaves the list; an earlier one is freed in place, so later ids stay where they are.
void SpriteManager::Package_UnRegister(int pkg) {
    if (pkg < 0 || pkg >= GetPackCount()) return;
    m_packs[static_cast<size_t>(pkg)].reset();
    if (pkg == GetPackCount() - 1) m_packs.pop_back();
}

void SpriteManager::FreeAllData() {
    while (!m_packs.empty()) m_packs.pop_back();
}

// --- Queries -----------------------------------------------------------------------------------------------------

SpritePack* SpriteManager::PackOf(int pkg) const {
    return pkg >= 0 && pkg < GetPackCount() ? m_packs[static_cast<size_t>(pkg)].get() : nullptr;
}

CSpriteInfo* SpriteManager::InfoOf(int id, int pkg) const {
    SpritePack* pack = PackOf(pkg);
    if (pack == nullptr || id < 0 || id >= pack->count) {
        debug_out("SprLib - no sprite %d in package %d\n", id, pkg);
        return nullptr;
    }
    return &pack->sprites[id];
}

Sprite* SpriteManager::GetSprite(int id, int pkg) const {
    const CSpriteInfo* info = InfoOf(id, pkg);
    return info != nullptr ? info->sprite.get() : nullptr;
}

void SpriteManager::SetSpriteNeeded(int id, bool needed, int pkg) {
    CSpriteInfo* info = InfoOf(id, pkg);
    if (info != nullptr) info->needed = needed ? 1 : 0;
}

bool SpriteManager::GetSpriteNeeded(int id, int pkg) const {
    const CSpriteInfo* info = InfoOf(id, pkg);
    return info != nullptr && info->needed != 0;
}

int SpriteManager::Package_GetSpritesNum(int pkg) const {
    const SpritePack* pack = PackOf(pkg);
    return pack != nullptr ? pack->count : 0;
}

// --- Refresh -----------------------------------------------------------------------------------------------------

// Flags the atlases of the needed sprites, clears those of the others and frees the sprites no longer needed.
// True when a needed sprite is still to be loaded.
bool SpriteManager::FlagAtlases(int pkg) {
    SpritePack& pack = *PackOf(pkg);
    bool toLoad = false;
    for (int j = 0; j < pack.count; ++j) {
        CSpriteInfo& info = pack.sprites[j];
        if (g_pTexLib != nullptr) g_pTexLib->SetTexFlags(AtlasId(j), k_TexFlagNeeded, pkg);
        if (info.needed == 0) {
            if (g_pTexLib != nullptr) g_pTexLib->ClearTexFlags(AtlasId(j), pkg);
            info.sprite.reset();
        } else if (!info.sprite) {
            toLoad = true;
        }
    }
    return toLoad;
}

int SpriteManager::LoadNeededSprites(int pkg, LZMAFile& reader) {
    SpritePack& pack = *PackOf(pkg);
    const int tableStart = reader.ftell();
    const auto skipTo = [&reader, tableStart](int offset) {
        const int ahead = tableStart + offset - reader.ftell();
        if (ahead > 0) reader.skip(ahead);
        return ahead >= 0;
    };
    for (int j = 0; j < pack.count; ++j) {
        CSpriteInfo& info = pack.sprites[j];
        if (info.needed == 0 || info.sprite) continue;
        skipTo(pack.header.offsets[j]);
        info.sprite.reset(new (std::nothrow) Sprite());
        if (!info.sprite) return k_SpriteRefreshLoadFailed;
        const AtlasSize atlas = AtlasOf(j, pkg);
        int result = info.sprite->loadSprite(&reader, j, atlas.width, atlas.height, pkg);
        // A record that reads past the start of the next one is garbled, however well its indices checked.
        if (result == 0 && !skipTo(pack.header.offsets[j + 1])) result = k_SpriteErrBadIndex;
        if (result != 0) {
            // Nothing half-loaded is handed out: the entry stays empty and the next refresh tries again.
            debug_out(" !!! error loadSprite returned %d !!! %d\n", result, j);
            datafault::ReportPackageLibrary(pkg, LIB_SPRITES, "sprite %d does not load (error %d)", j, result);
            info.sprite.reset();
            return k_SpriteRefreshLoadFailed;
        }
        if (g_pTexLib != nullptr) g_pTexLib->SetTexFlags(AtlasId(j), k_TexFlagNeeded, pkg);
        ApplyFontSettings(*info.sprite, j, pkg);
    }
    return 0;
}

// Without sprites to load the atlases are refreshed whatever refreshTextures says: only a pass that loaded
// sprites leaves the atlases to the caller (the race loader loads them in its own steps).
int SpriteManager::Package_RefreshSprites(int pkg, bool refreshTextures) {
    const SpritePack* pack = PackOf(pkg);
    if (pack == nullptr) return k_SpriteRefreshNoPack;
    const bool toLoad = FlagAtlases(pkg);
    if (toLoad) {
        CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(pkg);
        LZMAFile* reader = package != nullptr ? package->GetLZMAFile(LIB_SPRITES) : nullptr;
        if (reader == nullptr) {
            datafault::ReportPackageLibrary(pkg, LIB_SPRITES, "the library cannot be read");
            return k_SpriteRefreshNoReader;
        }
        const int loaded = LoadNeededSprites(pkg, *reader);
        package->CloseLZMA(LIB_SPRITES);
        if (loaded != 0) return loaded;
        if (!refreshTextures) return 0;
    }
    if (g_pTexLib != nullptr) g_pTexLib->RefreshRange(0, pack->count, pkg, false);
    return 0;
}

int SpriteManager::Refresh_All(bool refreshTextures) {
    int result = 0;
    for (int pkg = 0; pkg < GetPackCount(); ++pkg) {
        const int r = Package_RefreshSprites(pkg, refreshTextures);
        if (r != 0) result = r;
    }
    return result;
}

void SpriteManager::Package_FreeAllSprites(int pkg) {
    SpritePack* pack = PackOf(pkg);
    if (pack == nullptr) return;
    for (int j = 0; j < pack->count; ++j) {
        pack->sprites[j].sprite.reset();
        pack->sprites[j].needed = 0;
        if (g_pTexLib != nullptr) g_pTexLib->ClearTexFlags(AtlasId(j), pkg);
    }
}
