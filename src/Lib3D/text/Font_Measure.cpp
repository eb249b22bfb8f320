// Sizes of texts in a font: the widest line and the height of all lines. 16-bit texts are read as whole units in
// a wide-character font and as low bytes in a Latin one; 8-bit texts know no upper-case folding and take the
// low byte of module widths.
#include <algorithm>

#include "Lib3D/text/FontMaps.h"
#include "Lib3D/text/FontText.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/StringManager.h"

namespace {

using namespace fonttext;

template <typename Char>
void Measure(const Sprite& font, const Char* text, int first, int last, int* w, int* h, bool eightBit) {
    const int length = Length(text);
    first = std::max(first, 0);
    last = std::min(last, length - 1);
    const TextReading reading = eightBit ? TextReading::LowBytes : FontReading(font);
    const bool wide = !eightBit && font.m_wideFont != 0;
    int width = 0;
    int widest = 0;
    int height = font.getModuleH(0);
    for (int i = first; i <= last; ++i) {
        const int c = ReadUnit(text, i, reading);
        if (IsControlCode(c)) {
            if (wide) width += k_WideControlWidth;
        } else if (c == ' ') {
            width += font.SpaceAdvance();
        } else if (c == '\n') {
            widest = std::max(widest, width);
            width = 0;
            height += font.LineHeight();
        } else if (c == '\r') {
        } else if (c == '\\' || c <= k_LastLowCode) {
            width += font.GlyphAdvance(fontmaps::k_ReplacementGlyph, eightBit);
        } else {
            int glyph = eightBit ? Sprite::GetMapChar(c) : font.GetModuleByChar(c);
            if (!font.HasGlyph(glyph)) glyph = fontmaps::k_ReplacementGlyph;
            width += font.GlyphAdvance(glyph, eightBit);
        }
    }
    widest = std::max(widest, width);
    // The first glyph's offset stands at the front of every advance; the line does not begin with it.
    if (widest > 0) widest -= font.FirstGlyphOffset();
    if (w != nullptr) *w = widest;
    if (h != nullptr) *h = height;
}

}  // namespace

void Sprite::GetStringSize(const unsigned short* text, int* w, int* h, int first, int last) const {
    Measure(*this, text, first, last, w, h, false);
}

void Sprite::GetStringSize(const unsigned short* text, int* w, int* h) const {
    Measure(*this, text, 0, Length(text) - 1, w, h, false);
}

void Sprite::GetStringSize(int id, int* w, int* h) const { GetStringSize(GetStringShort(id, 0), w, h); }

void Sprite::GetStringSize(int id, int* w, int* h, int first, int last) const {
    GetStringSize(GetStringShort(id, 0), w, h, first, last);
}

void Sprite::GetStringSize(const char* text, int* w, int* h, int first, int last) const {
    Measure(*this, text, first, last, w, h, true);
}

void Sprite::GetStringSize(const char* text, int* w, int* h) const {
    Measure(*this, text, 0, Length(text) - 1, w, h, true);
}
