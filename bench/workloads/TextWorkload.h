// The benchmark's text work, on package 0 as the generated game folder has it:
//   pack_load   every sprite 0-95 of package 0 with its atlas texture, then the four string packs of the
//               manager's language, read again
//   text        a page of a few hundred characters wrapped to the picture's width and drawn in a font
// The caller registers the package, makes the texture library and the renderer, and does the timing.
#pragma once

class Sprite;
class StringManager;

constexpr int k_TextWorkloadSprites = 96;  // sprites 0-95 of package 0

// Loads the sprites with their atlases and reads the string packs; 0, or the first failing step's code.
int LoadTextWorkloadPackage(StringManager& strings);
// Frees those sprites and puts the placeholder back into their atlases, so that the next load does it all.
void UnloadTextWorkloadSprites();

// A wrapped page: laid out with WrapText and drawn with DrawWrap in font. Between BeginRendering and
// EndRendering; returns the number of lines drawn.
int DrawTextWorkload(Sprite& font);
