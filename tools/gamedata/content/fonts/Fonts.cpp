#include "content/fonts/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Lib3D/text/FontMaps.h"
#include "content/sprites/Paint.h"
#include "ids/SpriteIds.h"

namespace {

struct FontStyle {
    int spriteId = 0;
    Face face = Face::Sans;
    double sizePx = 13;  // the em size
    Rgba fill{};
    bool wide = false;
};

constexpr Rgba k_GlyphGrey{0.86, 0.87, 0.88, 1.0};
constexpr Rgba k_SecondaryGrey{0.62, 0.64, 0.67, 1.0};

// Roles: body text 12-14 px, headings 18-22 px, the HUD's numbers larger.
const FontStyle k_Fonts[] = {
    {k_FontBanner, Face::SansBold, 20, k_GlyphGrey, false},     // HUD banners, race panel, loss text
    {k_FontSmallText, Face::Sans, 10, k_GlyphGrey, false},      // small body text, hints, descriptions
    {47, Face::SansBold, 30, k_GlyphGrey, false},               // big place, lap and gear
    {49, Face::SansBold, 15, k_GlyphGrey, false},               // the small "/n"
    {60, Face::SansBold, 22, k_GlyphGrey, false},               // speedometer
    {62, Face::Sans, 14, k_GlyphGrey, false},                   // menu text
    {63, Face::SansBold, 13, k_GlyphGrey, false},               // progress numbers
    {k_FontSplash, Face::Sans, 13, k_GlyphGrey, false},         // splash line, event descriptions
    {k_FontHeading, Face::SansBold, 19, k_White, false},        // headings, names, buttons
    {k_FontSecondary, Face::Sans, 13, k_SecondaryGrey, false},  // secondary and locked text
    {69, Face::SansBold, 15, k_GlyphGrey, false},               // menu lists
    {k_FontWideHeading, Face::Wide, 18, k_White, true},
    {k_FontWideText, Face::Wide, 15, k_GlyphGrey, true},
    {k_FontWideSmall, Face::Wide, 12, k_GlyphGrey, true},
};

constexpr int k_Pad = 1;              // room for the outline on every side of a glyph
constexpr double k_OutlineWidth = 2;  // stroked on the outline of the path: one pixel outside
constexpr uint16_t k_NoCode = 0xffff;

const FontStyle* StyleOf(int id) {
    for (const FontStyle& f : k_Fonts)
        if (f.spriteId == id) return &f;
    return nullptr;
}

std::string Utf8(uint32_t code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xc0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        s += static_cast<char>(0xe0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (code & 0x3f));
    }
    return s;
}

// The character each Latin glyph shows: the first code that maps to it, '»' for the quotes glyph; glyphs that no
// code reaches stay blank.
std::array<uint16_t, fontmaps::k_LatinGlyphs> LatinCharacters() {
    std::array<uint16_t, fontmaps::k_LatinGlyphs> chars;
    chars.fill(k_NoCode);
    for (int code = ' '; code < fontmaps::k_LatinCodes; ++code) {
        const uint16_t g = fontmaps::k_LatinGlyphOf[static_cast<size_t>(code)];
        if ((g != fontmaps::k_NoGlyph || code == ' ') && chars[g] == k_NoCode) chars[g] = static_cast<uint16_t>(code);
    }
    chars[fontmaps::k_LatinGlyphOf[187]] = 187;
    return chars;
}

std::vector<uint16_t> GlyphCharacters(const FontStyle& style) {
    if (style.wide) return std::vector<uint16_t>(fontmaps::k_WideCodeList.begin(), fontmaps::k_WideCodeList.end());
    const auto latin = LatinCharacters();
    return std::vector<uint16_t>(latin.begin(), latin.end());
}

// A scratch context for measuring with the style's face, size and whole-pixel metrics.
struct Measure {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Measure() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

void UseFace(cairo_t* cr, const FontStyle& style) {
    cairo_set_font_face(cr, FontFace(style.face));
    cairo_set_font_size(cr, style.sizePx);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

}  // namespace

bool IsFontSprite(int spriteId) { return StyleOf(spriteId) != nullptr; }

bool BuildFont(int spriteId, SpriteArt& out) {
    const FontStyle* style = StyleOf(spriteId);
    if (style == nullptr || FontFace(style->face) == nullptr) return false;
    Measure m;
    UseFace(m.cr, *style);
    cairo_font_extents_t fe;
    cairo_font_extents(m.cr, &fe);
    const double ascent = std::ceil(fe.ascent);
    const int cellH = static_cast<int>(ascent + std::ceil(fe.descent)) + 2 * k_Pad;

    SheetBuilder b;
    SpriteFrameDef glyphs;
    const std::vector<uint16_t> chars = GlyphCharacters(*style);
    for (size_t g = 0; g < chars.size(); ++g) {
        const uint16_t code = chars[g];
        const bool blank = code == k_NoCode || code == ' ';
        const std::string text = blank ? std::string(" ") : Utf8(code);
        cairo_text_extents_t te;
        cairo_text_extents(m.cr, text.c_str(), &te);
        const int w = static_cast<int>(std::lround(te.x_advance)) + (blank ? 0 : 2 * k_Pad);
        const FontStyle s = *style;
        const int module = b.Module(w, cellH, [s, text, blank, ascent](cairo_t* cr, double, double) {
            if (blank) return;
            UseFace(cr, s);
            cairo_move_to(cr, k_Pad, k_Pad + ascent);
            cairo_text_path(cr, text.c_str());
            SetColour(cr, k_Outline);
            cairo_set_line_width(cr, k_OutlineWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
            SetColour(cr, s.fill);
            cairo_fill(cr);
        });
        SpritePart part;
        part.index = module;
        glyphs.parts.push_back(part);
    }
    // Frame 0 lists the glyphs in order. A frame counts its parts in a byte, so the 905 glyphs of a wide font
    // run on through frames 1-3; the text functions read glyph g as part g from frame 0's first part.
    for (size_t first = 0; first < glyphs.parts.size(); first += k_SpriteMaxParts) {
        const size_t end = std::min(glyphs.parts.size(), first + k_SpriteMaxParts);
        b.Sheet().frames.push_back(SpriteFrameDef{{glyphs.parts.begin() + static_cast<std::ptrdiff_t>(first),
                                                   glyphs.parts.begin() + static_cast<std::ptrdiff_t>(end)}});
    }
    return b.Finish(out);
}
