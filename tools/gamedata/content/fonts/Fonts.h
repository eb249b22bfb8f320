// The bitmap fonts of package 0: each is a sprite whose frame 0 places glyph g's module g at the origin, in the
// game's glyph order (155 Latin glyphs; 905 for the wide-character fonts). Glyphs are light grey with a dark
// outline so that the text colour codes and tints show; module 0 is the space and gives the line height.
#pragma once

#include "content/sprites/SheetBuilder.h"

bool IsFontSprite(int spriteId);

// The font's sprite; false when the id is no font or a face is missing.
bool BuildFont(int spriteId, SpriteArt& out);
