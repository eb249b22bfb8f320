// The interface sprites of package 0 other than the fonts: menus, HUD, loading screen, splash, pictures and
// track maps. Each id of the pack gets a sprite, so that every sprite index the game names is valid.
#pragma once

#include "content/sprites/SheetBuilder.h"

constexpr int k_PackageSpriteCount = 96;  // sprites 0-95 of package 0

// The sprite `spriteId` (0-95, not a font); false when it cannot be built.
bool BuildInterfaceSprite(int spriteId, SpriteArt& out);
