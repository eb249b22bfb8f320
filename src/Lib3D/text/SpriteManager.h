// SpriteManager (CSingleton<SpriteManager>::GetInstance()): one sprite pack a registered package, the sprites
// of package library 8. Callers mark the sprites a screen or a race needs and refresh: the refresh loads what is
// needed and not loaded, frees what is no longer needed, and keeps the atlas textures' flags in step (sprite j
// draws from texture id j + 1 of its package).
//
// Library 8: int16 n (1..1023), n int32 offsets from the end of that table, then the records of sprites
// 0 .. n − 2 (offset n − 1 marks the end of the last one).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ids/SpriteIds.h"
#include "io/FileHeader.h"

class LZMAFile;
class Sprite;

// Font settings the loader gives sprites of package 0.
constexpr int k_SpacedWideFontSpacing = 2;  // pixels after every glyph of k_FontWideSmall
constexpr int k_BannerFontLineSpacing = 5;  // pixels between the lines of k_FontBanner

// Refresh results besides 0.
constexpr int k_SpriteRefreshNoPack = -1;    // the package has no registered pack
constexpr int k_SpriteRefreshNoReader = -2;  // library 8 could not be opened
constexpr int k_SpriteRefreshLoadFailed = -3;

struct CSpriteInfo {
    std::unique_ptr<Sprite> sprite;  // null while not loaded
    uint8_t needed = 0;
};

struct SpritePack {
    SpritePack();
    ~SpritePack();
    SpritePack(const SpritePack&) = delete;
    SpritePack& operator=(const SpritePack&) = delete;

    int32_t count = 0;  // n − 1 of the table
    std::unique_ptr<CSpriteInfo[]> sprites;
    FileHeader header;
};

class SpriteManager {
public:
    SpriteManager();
    ~SpriteManager();  // FreeAllData
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // Once a package, in package order: reads its offset table and appends a pack with nothing loaded or
    // needed. 0, or the header's or the allocation's error (no pack appended).
    int Package_Register(int pkg);
    // Appends the pack of a table read from reader (positioned at the table). The same results.
    int Package_Register(LZMAFile* reader);
    void Package_UnRegister(int pkg);  // frees the pack and shortens the list by one slot
    void FreeAllData();                // every pack, last first

    // Ids and packages are checked: null, false or 0 outside the registered packs.
    Sprite* GetSprite(int id, int pkg) const;
    void SetSpriteNeeded(int id, bool needed, int pkg);
    bool GetSpriteNeeded(int id, int pkg) const;
    int Package_GetSpritesNum(int pkg) const;
    int GetPackCount() const { return static_cast<int>(m_packs.size()); }

    // Loads the needed sprites that are not loaded, frees the others and flags their atlases; then, when asked,
    // loads the flagged atlases. 0 or a k_SpriteRefresh code.
    int Package_RefreshSprites(int pkg, bool refreshTextures);
    int Refresh_GeneralPackage(bool refreshTextures) { return Package_RefreshSprites(0, refreshTextures); }
    int Refresh_All(bool refreshTextures);
    void Package_FreeAllSprites(int pkg);

    // One forward pass over library 8 (reader at the table's start) loading the needed sprites that are not
    // loaded; each record is read from its own offset. 0 or k_SpriteRefreshLoadFailed (the sprites after the
    // failed one stay unloaded).
    int LoadNeededSprites(int pkg, LZMAFile& reader);

private:
    SpritePack* PackOf(int pkg) const;
    CSpriteInfo* InfoOf(int id, int pkg) const;
    bool FlagAtlases(int pkg);

    std::vector<std::unique_ptr<SpritePack>> m_packs;
};
