// Strings and pages: a text drawn line by line, each line placed by its own measured width. DrawString knows
// only two colour codes: 2 turns the text orange (not in font 40, the banner font, which keeps its white) and
// 255 restores the colour before; the colour at entry comes back at the end. The 8-bit forms draw numbers and
// labels: no upper-case folding, the low byte of module widths, and '?' for the codes below 33.
#include <algorithm>

#include "Lib3D/text/FontMaps.h"
#include "Lib3D/text/FontText.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/StringManager.h"

namespace {

using namespace fonttext;

int PlaceX(int x, int width, int anchor) {
    if ((anchor & k_AnchorRight) != 0) return x - width;
    if ((anchor & k_AnchorHCenter) != 0) return x - width / 2;
    return x;
}

// Width of the line that starts at from: up to its '\n' or to last. The first line of a range stops at last; a
// line after a '\n' is measured to its own '\n' (last = the text's end), so a line drawn in part stands where
// the whole line would.
template <typename Char>
int LineWidthFrom(const Sprite& font, const Char* text, int from, int last) {
    int end = from;
    while (end <= last && text[end] != '\n') ++end;
    int w = 0;
    font.GetStringSize(text, &w, nullptr, from, end - 1);
    return w;
}

int GlyphOf(const Sprite& font, int c, bool eightBit) {
    int glyph = 0;
    if (!eightBit) {
        glyph = font.GetModuleByChar(c);
    } else if (c == '\\' || c <= k_LastLowCode) {
        glyph = fontmaps::k_ReplacementGlyph;
    } else {
        glyph = Sprite::GetMapChar(c);
    }
    return font.HasGlyph(glyph) ? glyph : fontmaps::k_ReplacementGlyph;
}

template <typename Char>
void DrawText(Sprite& font, const Char* text, int x, int y, int anchor, int first, int last, unsigned flags,
              bool eightBit) {
    const int length = Length(text);
    first = std::max(first, 0);
    last = std::min(last, length - 1);
    if (first > last) return;
    const TextReading reading = eightBit ? TextReading::LowBytes : FontReading(font);
    const bool wide = !eightBit && font.m_wideFont != 0;
    const int w = LineWidthFrom(font, text, first, last);
    const int h = font.getModuleH(0);  // the height of one line
    const int startX = x;
    x = PlaceX(startX, w, anchor);
    if ((anchor & k_AnchorBottom) != 0) {
        y -= h;
    } else if ((anchor & k_AnchorVCenter) != 0) {
        y -= h / 2;
    }
    const int32_t entryColor = font.m_color;
    for (int i = first; i <= last; ++i) {
        const int c = ReadUnit(text, i, reading);
        if (c == k_CodeRestore) {
            font.m_color = font.m_savedColor;
        } else if (c == k_CodeOrange) {
            if (font.m_spriteIndex != k_FontWithoutOrange) {
                font.m_savedColor = font.m_color;
                font.m_color = k_FontColors[k_CodeOrange];
            }
        } else if (IsControlCode(c) || (wide && (c == k_WideSkipped || c == k_WideBreak)) || c == '\r') {
        } else if (c == ' ') {
            x += font.SpaceAdvance();
        } else if (c == '\n') {
            y += font.LineHeight();
            x = PlaceX(startX, LineWidthFrom(font, text, i + 1, length - 1), anchor);
        } else {
            const int glyph = GlyphOf(font, c, eightBit);
            if (!font.HasGlyph(glyph)) continue;
            font.PaintFModule(0, glyph, x, y, flags);
            x += font.GlyphAdvance(glyph, eightBit);
        }
    }
    font.m_savedColor = font.m_color;
    font.m_color = entryColor;
}

// The lines of a page as one block: the block is placed by its line count, each line by its own size.
template <typename Char>
void DrawLines(Sprite& font, const Char* text, int x, int y, int anchor, unsigned flags) {
    const int length = Length(text);
    const int breaks = static_cast<int>(std::count(text, text + length, static_cast<Char>('\n')));
    if ((anchor & k_AnchorBottom) != 0) {
        y -= breaks * font.LineHeight();
    } else if ((anchor & k_AnchorVCenter) != 0) {
        y -= breaks * font.LineHeight() / 2;
    }
    int start = 0;
    while (start <= length) {
        int end = start;
        while (end < length && text[end] != '\n') ++end;
        font.DrawString(text, x, y, anchor, start, end - 1, flags);
        y += font.LineHeight();
        start = end + 1;
    }
}

}  // namespace

void Sprite::DrawString(const unsigned short* text, int x, int y, int anchor, int first, int last, unsigned flags) {
    if (text == nullptr) return;
    DrawText(*this, text, x, y, anchor, first, last, flags, false);
}

void Sprite::DrawString(const unsigned short* text, int x, int y, int anchor, unsigned flags) {
    DrawString(text, x, y, anchor, 0, Length(text) - 1, flags);
}

void Sprite::DrawString(int id, int x, int y, int anchor, unsigned flags) {
    DrawString(GetStringShort(id, 0), x, y, anchor, flags);
}

void Sprite::DrawString(int id, int x, int y, int anchor, int first, int last, unsigned) {
    DrawString(GetStringShort(id, 0), x, y, anchor, first, last, 0);
}

void Sprite::DrawPage(const unsigned short* text, int x, int y, int anchor, unsigned flags) {
    if (text == nullptr) return;
    DrawLines(*this, text, x, y, anchor, flags);
}

void Sprite::DrawPage(int id, int x, int y, int anchor, unsigned flags) {
    DrawPage(GetStringShort(id, 0), x, y, anchor, flags);
}

void Sprite::DrawString(const char* text, int x, int y, int anchor, int first, int last, unsigned flags) {
    if (text == nullptr) return;
    DrawText(*this, text, x, y, anchor, first, last, flags, true);
}

void Sprite::DrawString(const char* text, int x, int y, int anchor, unsigned flags) {
    DrawString(text, x, y, anchor, 0, Length(text) - 1, flags);
}

void Sprite::DrawPage(const char* text, int x, int y, int anchor, unsigned flags) {
    if (text == nullptr) return;
    DrawLines(*this, text, x, y, anchor, flags);
}
