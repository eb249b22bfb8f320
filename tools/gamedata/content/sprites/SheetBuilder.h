// Building one sprite and its atlas: pieces are drawn with Cairo into modules of a given size, frames and
// animations are put together from them, and Finish packs the modules into the smallest power-of-two atlas with
// a transparent pixel between neighbours.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/ByteWriter.h"
#include "formats/SpriteWriter.h"

// Draws a piece into the box (0, 0) - (w, h) of the current Cairo target; the box is clipped.
using PieceDraw = std::function<void(cairo_t* cr, double w, double h)>;

// A finished sprite: its record's content and its atlas, straight (not premultiplied) RGBA rows top-down.
struct SpriteArt {
    SpriteSheet sheet;
    int atlasWidth = 0;
    int atlasHeight = 0;
    Bytes rgba;
};

class SheetBuilder {
public:
    int Module(int w, int h, PieceDraw draw);  // its module index
    int Frame(std::vector<SpritePart> parts);  // its frame index
    int FrameOfModule(int module, int ox = 0, int oy = 0);
    int FrameOf(int w, int h, PieceDraw draw) { return FrameOfModule(Module(w, h, std::move(draw))); }
    int Anim(std::vector<SpriteStep> steps);  // its animation index

    int ModuleCount() const { return static_cast<int>(m_pieces.size()); }
    int FrameCount() const { return static_cast<int>(m_sheet.frames.size()); }
    int ModuleW(int m) const { return m_pieces[static_cast<size_t>(m)].w; }
    int ModuleH(int m) const { return m_pieces[static_cast<size_t>(m)].h; }
    SpriteSheet& Sheet() { return m_sheet; }

    // Packs and draws; false, with a line on standard error, when the modules fit no atlas up to 2048 × 2048.
    bool Finish(SpriteArt& out);

private:
    struct Piece {
        int w = 0, h = 0;
        PieceDraw draw;
    };
    std::vector<Piece> m_pieces;
    SpriteSheet m_sheet;
};

// The atlas as a PNG file, to look at.
bool SaveAtlasPng(const SpriteArt& art, const std::string& path);
