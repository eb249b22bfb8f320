/*
 * Collects drawing callbacks and sprite definitions, then packs the drawings into one atlas and
 * renders them. Modules, frames and animations are numbered in the order they are added, and the
 * returned indices are what later parts and steps refer to. Nothing is drawn until Finish, which
 * tries atlas sizes, runs each callback inside its own rectangle and converts Cairo's
 * premultiplied pixels to straight RGBA. Saving to PNG makes the opposite conversion.
 */
#include "content/sprites/SheetBuilder.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr int k_Gap = 1;  // transparent pixels between modules, so linear filtering stays inside one
// The sides double from 8 to 2048, so they are powers of two: nine sizes each way.
constexpr int k_MinAtlasSide = 8;
constexpr int k_MaxAtlasSide = 2048;
constexpr int k_ChannelMax = 255;

struct Placement {
    int x = 0, y = 0;
};

// Shelves, tallest modules first; false when they overflow the atlas.
bool PackShelves(const std::vector<SpriteModuleRect>& sizes, const std::vector<size_t>& order, int atlasW, int atlasH,
                 std::vector<Placement>& at) {
    // Placements are stored by module index, not by packing order, so they line up with `sizes`.
    at.assign(sizes.size(), Placement{});
    int x = 0, y = 0, shelfH = 0;
    for (size_t i : order) {
        const int w = sizes[i].w, h = sizes[i].h;
        if (w > atlasW) return false;
        // In an atlas 32 wide, a module of 20 leaves x at 21, and one of 12 would end at 33, so it
        // opens a new shelf. If the first shelf is 16 high, the new one starts at y = 17.
        if (x + w > atlasW) {
            x = 0;
            y += shelfH + k_Gap;
            shelfH = 0;
        }
        if (y + h > atlasH) return false;
        at[i] = Placement{x, y};
        x += w + k_Gap;
        shelfH = std::max(shelfH, h);
    }
    return true;
}

// Cairo's premultiplied native-endian ARGB words into straight R, G, B, A bytes.
Bytes StraightRgba(cairo_surface_t* surface, int w, int h) {
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Bytes out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Divides the alpha back out, rounding to nearest: a channel of 64 at alpha 128
            // becomes (16320 + 64) / 128 = 128. A clear pixel has no colour to recover and gives
            // 0, which also avoids the division.
            const auto un = [a](uint32_t c) {
                return static_cast<uint8_t>(a == 0 ? 0
                                                   : std::min<uint32_t>(k_ChannelMax, (c * k_ChannelMax + a / 2) / a));
            };
            o[0] = un((p >> 16) & 0xff);
            o[1] = un((p >> 8) & 0xff);
            o[2] = un(p & 0xff);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

}  // namespace

// Keeps the callback for Finish, so whatever it captures by reference must live until then. Sizes
// below 1 are raised to 1.
int SheetBuilder::Module(int w, int h, PieceDraw draw) {
    m_pieces.push_back(Piece{std::max(1, w), std::max(1, h), std::move(draw)});
    return static_cast<int>(m_pieces.size()) - 1;
}

int SheetBuilder::Frame(std::vector<SpritePart> parts) {
    m_sheet.frames.push_back(SpriteFrameDef{std::move(parts)});
    return static_cast<int>(m_sheet.frames.size()) - 1;
}

int SheetBuilder::FrameOfModule(int module, int ox, int oy) {
    SpritePart part;
    part.index = module;
    part.ox = ox;
    part.oy = oy;
    return Frame({part});
}

int SheetBuilder::Anim(std::vector<SpriteStep> steps) {
    m_sheet.anims.push_back(SpriteAnimDef{std::move(steps)});
    return static_cast<int>(m_sheet.anims.size()) - 1;
}

// The pieces and definitions stay in the builder, so a failure or a second call loses nothing.
bool SheetBuilder::Finish(SpriteArt& out) {
    std::vector<SpriteModuleRect> sizes;
    for (const Piece& p : m_pieces) sizes.push_back(SpriteModuleRect{0, 0, p.w, p.h});
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A stable sort keeps modules of equal height in the order they were added, so the same input
    // gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&sizes](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });

    // The smallest area that holds them all; of equal areas the squarer one.
    int bestW = 0, bestH = 0;
    std::vector<Placement> best, trial;
    for (int w = k_MinAtlasSide; w <= k_MaxAtlasSide; w *= 2) {
        for (int h = k_MinAtlasSide; h <= k_MaxAtlasSide; h *= 2) {
            const long area = static_cast<long>(w) * h;
            const long bestArea = static_cast<long>(bestW) * bestH;
            // A bestW of 0 means that nothing has fitted yet. Of equal areas, 32 by 128 is tried
            // first with a difference of 96, 64 by 64 then replaces it with 0, and 128 by 32 is
            // skipped.
            if (bestW != 0 && (area > bestArea || (area == bestArea && std::abs(w - h) >= std::abs(bestW - bestH))))
                continue;
            if (PackShelves(sizes, order, w, h, trial)) {
                bestW = w;
                bestH = h;
                best = trial;
            }
        }
    }
    if (bestW == 0) {
        std::fprintf(stderr, "sprite atlas: %zu modules fit no atlas of %d × %d\n", sizes.size(), k_MaxAtlasSide,
                     k_MaxAtlasSide);
        return false;
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bestW, bestH);
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const Piece& p = m_pieces[i];
        cairo_save(cr);
        // Moves the origin to the module's corner, and the clip below keeps a drawing from
        // spilling into its neighbours.
        cairo_translate(cr, best[i].x, best[i].y);
        cairo_rectangle(cr, 0, 0, p.w, p.h);
        cairo_clip(cr);
        cairo_new_path(cr);
        if (p.draw) p.draw(cr, p.w, p.h);
        cairo_restore(cr);
    }
    cairo_destroy(cr);

    out.sheet = m_sheet;
    // The rectangles are known only after packing. They are written in piece order, so the module
    // indices held by the frames stay valid.
    out.sheet.modules.clear();
    for (size_t i = 0; i < m_pieces.size(); ++i)
        out.sheet.modules.push_back(SpriteModuleRect{best[i].x, best[i].y, m_pieces[i].w, m_pieces[i].h});
    out.atlasWidth = bestW;
    out.atlasHeight = bestH;
    out.rgba = StraightRgba(surface, bestW, bestH);
    cairo_surface_destroy(surface);
    return true;
}

bool SaveAtlasPng(const SpriteArt& art, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, art.atlasWidth, art.atlasHeight);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < art.atlasHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < art.atlasWidth; ++x) {
            const uint8_t* p =
                &art.rgba[(static_cast<size_t>(y) * static_cast<size_t>(art.atlasWidth) + static_cast<size_t>(x)) * 4];
            const uint32_t a = p[3];
            // Cairo expects colours already multiplied by alpha: 128 at alpha 128 is stored as 64.
            const auto pre = [a](uint32_t c) { return (c * a + k_ChannelMax / 2) / k_ChannelMax; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    // Tells Cairo that the pixels were changed behind its back, before it reads them for the PNG.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}
