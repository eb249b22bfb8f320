// Wrapped text: breaking a text into lines no wider than a width, and drawing those lines. The 16-bit forms read
// the text as the current language asks: whole units in the wide-character language, low bytes otherwise,
// whatever the font. The 8-bit forms (numbers and labels) share the same walk with the rules of the 8-bit
// strings; see Sprite.h. Inside 16-bit wrapped text the colour codes 1-4 pick a colour and 255 restores the one
// before; code 5, like 0, does nothing. A Latin font meets units past Latin-1 only in the wide-character
// language, and draws them as '?'.
//
// The wrap array: entry 0 the line count L; for line j = 1..L entry 2j − 1 the index where the line ends
// (exclusive: its '\n', or just after a forced break or after the spaces of a soft break) and entry 2j its
// width. Indices are read modulo 4096.
#include <algorithm>
#include <array>
#include <type_traits>

#include "Lib3D/text/FontMaps.h"
#include "Lib3D/text/FontText.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/TextHooks.h"
#include "core/Debug.h"

namespace {

using namespace fonttext;

constexpr int k_WrapIndexMask = 0xfff;
constexpr int k_FirstSkippedCode = 6;  // 6..31 but '\n' have no width in wrapped text
constexpr int k_LastSkippedCode = 31;

template <typename Char>
constexpr bool k_EightBit = std::is_same_v<Char, char>;

int LineEnd(const int16_t* array, int line) { return array[2 * line + 1] & k_WrapIndexMask; }
int LineWidth(const int16_t* array, int line) { return array[2 * line + 2]; }

// Writes lines into the array while they fit its capacity.
class WrapLines {
public:
    WrapLines(int16_t* array, int capacity) : m_array(array), m_capacity(capacity) {}
    bool Add(int end, int width) {
        if (2 * (m_lines + 1) >= m_capacity) return false;
        ++m_lines;
        m_array[2 * m_lines - 1] = static_cast<int16_t>(end);
        m_array[2 * m_lines] = static_cast<int16_t>(width);
        m_array[0] = static_cast<int16_t>(m_lines);
        return true;
    }

private:
    int16_t* m_array = nullptr;
    int m_capacity = 0;
    int m_lines = 0;
};

}  // namespace

TextReading Sprite::WrapReading() {
    const bool wide = text::WrapLanguage() == text::k_WideLanguage;
    return wide ? TextReading::FullUnits : TextReading::LowBytes;
}

void Sprite::WrapText(const unsigned short* text, int16_t* array, int capacity, int maxWidth) const {
    WrapTextAs(text, array, capacity, maxWidth, WrapReading());
}

void Sprite::WrapTextAs(const unsigned short* text, int16_t* array, int capacity, int maxWidth, TextReading r) const {
    WrapTextOf(text, array, capacity, maxWidth, r);
}

void Sprite::WrapText(const char* text, int16_t* array, int capacity, int maxWidth) const {
    WrapTextOf(text, array, capacity, maxWidth, TextReading::LowBytes);
}

// Measures glyph by glyph. A space (or, in a wide-character font, '|') that still fits is a break point; one
// that overflows ends the line after its run of break characters. A glyph that overflows ends the line at the
// last break point and the word is measured again on the next line. A line without a break point never breaks.
// An 8-bit text is wrapped as in a Latin font whatever the font.
template <typename Char>
void Sprite::WrapTextOf(const Char* text, int16_t* array, int capacity, int maxWidth, TextReading r) const {
    constexpr bool eightBit = k_EightBit<Char>;
    if (array == nullptr || capacity < 1) return;
    array[0] = 0;
    const int length = Length(text);
    const bool wide = !eightBit && m_wideFont != 0;
    const int breakRun = wide ? k_WideBreak : ' ';
    const int space = SpaceAdvance();
    WrapLines lines(array, capacity);
    int lineWidth = 0;
    int wordWidth = 0;
    int lineStart = 0;
    int lastBreak = 0;
    bool mayBreak = false;
    const auto newLine = [&](int start) {
        lineWidth = 0;
        wordWidth = 0;
        mayBreak = false;
        lineStart = start;
    };
    int i = 0;
    while (i < length) {
        const int c = ReadUnit(text, i, r);
        if (IsControlCode(c)) {
            if (!eightBit) lineWidth += m_glyphSpacing + (wide ? k_WideControlWidth : 0);
            ++i;
        } else if (c == ' ' || (wide && c == k_WideBreak)) {
            lineWidth += space;
            if (lineWidth <= maxWidth) {
                lastBreak = i;
                wordWidth = 0;
                mayBreak = true;
                ++i;
                continue;
            }
            for (int back = i; back >= lineStart && ReadUnit(text, back, r) == breakRun; --back) lineWidth -= space;
            int end = i;
            while (end < length && ReadUnit(text, end, r) == breakRun) ++end;
            if (end == lineStart) end = i + 1;  // a line always moves on
            if (!lines.Add(end, lineWidth)) return;
            newLine(end);
            i = end;
        } else if ((wide && c == k_WideSkipped) || (c >= k_FirstSkippedCode && c <= k_LastSkippedCode && c != '\n') ||
                   (eightBit && c == '\\')) {
            ++i;
        } else if (c == '\n') {
            if (!lines.Add(i, lineWidth)) return;
            ++i;
            newLine(i);
        } else if (!eightBit && c == k_ForcedBreak) {
            const int dash = wide ? GetModuleByChar('-') : GetMapChar('-');
            if (!lines.Add(i + 1, lineWidth + GlyphAdvance(dash))) return;
            ++i;
            newLine(i);
        } else {
            int glyph = 0;
            if (eightBit) {
                glyph = GetMapChar(c) & 0xff;
                if (!HasGlyph(glyph)) glyph = fontmaps::k_ReplacementGlyph;
            } else {
                glyph = GetModuleByChar(c);
                const int glyphs = wide ? m_nFModules : (m_nFrames > 0 ? m_frameCount[0] : 0);
                if (glyph >= glyphs) {
                    debug_out("Character not available: %d\n", c);
                    glyph = fontmaps::k_NoGlyph;
                } else if (!HasGlyph(glyph)) {
                    debug_out("Character module not available: %d, %d\n", c, ModuleOfGlyph(glyph));
                    glyph = fontmaps::k_NoGlyph;
                }
            }
            const int advance = GlyphAdvance(glyph, eightBit);
            lineWidth += advance;
            wordWidth += advance;
            if (lineWidth > maxWidth && mayBreak) {
                if (!lines.Add(lastBreak + 1, lineWidth - space - wordWidth)) return;
                i = lastBreak + 1;
                newLine(i);
                continue;
            }
            ++i;
        }
    }
    if (lineWidth != 0) lines.Add(length, lineWidth);
}

void Sprite::DrawWrap(const unsigned short* text, const int16_t* array, int x, int y, int firstLine, int lineCount,
                      int anchor, unsigned flags) {
    DrawWrapAs(text, array, x, y, firstLine, lineCount, anchor, flags, WrapReading());
}

void Sprite::DrawWrapAs(const unsigned short* text, const int16_t* array, int x, int y, int firstLine, int lineCount,
                        int anchor, unsigned flags, TextReading r) {
    DrawWrapOf(text, array, x, y, firstLine, lineCount, anchor, flags, r);
}

void Sprite::DrawWrap(const char* text, const int16_t* array, int x, int y, int firstLine, int lineCount, int anchor,
                      unsigned flags) {
    DrawWrapOf(text, array, x, y, firstLine, lineCount, anchor, flags, TextReading::LowBytes);
}

// The colour codes of one line carry into the next; the colour at entry comes back at the end, and the colour
// the lines reached becomes the saved colour.
template <typename Char>
void Sprite::DrawWrapOf(const Char* text, const int16_t* array, int x, int y, int firstLine, int lineCount, int anchor,
                        unsigned flags, TextReading r) {
    if (text == nullptr || array == nullptr) return;
    const int total = array[0];
    firstLine = std::max(firstLine, 0);
    if (lineCount < 0 || firstLine + lineCount > total) lineCount = std::max(total - firstLine, 0);
    const int lineHeight = LineHeight();
    if ((anchor & k_AnchorBottom) != 0) {
        y -= lineCount * lineHeight;
    } else if ((anchor & k_AnchorVCenter) != 0) {
        y -= (lineCount * lineHeight - m_lineSpacing) >> 1;
    }
    const int32_t entryColor = m_color;
    for (int line = firstLine; line < firstLine + lineCount; ++line) {
        int start = line == 0 ? 0 : LineEnd(array, line - 1);
        if (text[start] == '\n') ++start;
        const int width = LineWidth(array, line);
        int lineX = x;
        if ((anchor & k_AnchorRight) != 0) {
            lineX -= width;
        } else if ((anchor & k_AnchorHCenter) != 0) {
            lineX -= width / 2;
        }
        DrawSubStringOf(text, lineX, y, 0, start, LineEnd(array, line), flags, r);
        y += lineHeight;
    }
    m_savedColor = m_color;
    m_color = entryColor;
}

void Sprite::DrawSubString(const unsigned short* text, int x, int y, int anchor, int start, int end, unsigned flags) {
    DrawSubStringAs(text, x, y, anchor, start, end, flags, WrapReading());
}

void Sprite::DrawSubStringAs(const unsigned short* text, int x, int y, int anchor, int start, int end, unsigned flags,
                             TextReading r) {
    DrawSubStringOf(text, x, y, anchor, start, end, flags, r);
}

void Sprite::DrawSubString(const char* text, int x, int y, int anchor, int start, int end, unsigned flags) {
    DrawSubStringOf(text, x, y, anchor, start, end, flags, TextReading::LowBytes);
}

template <typename Char>
void Sprite::DrawSubStringOf(const Char* text, int x, int y, int anchor, int start, int end, unsigned flags,
                             TextReading r) {
    constexpr bool eightBit = k_EightBit<Char>;
    if (text == nullptr) return;
    if (anchor != 0) {
        // The block is placed by the size of characters start..end, one more than is drawn (the measure
        // stops at the text's end).
        int w = 0;
        int h = 0;
        GetStringSize(text, &w, &h, start, end);
        if ((anchor & k_AnchorRight) != 0) {
            x -= w;
        } else if ((anchor & k_AnchorHCenter) != 0) {
            x -= w / 2;
        }
        if ((anchor & k_AnchorBottom) != 0) {
            y -= h;
        } else if ((anchor & k_AnchorVCenter) != 0) {
            y -= h / 2;
        }
    }
    const bool wide = !eightBit && m_wideFont != 0;
    const int startX = x;
    for (int i = start; i < end; ++i) {
        int c = ReadUnit(text, i, r);
        if (c == k_ForcedBreak) c = '-';  // in 8-bit text too, though its wrap gives '^' its own width
        if (c == k_CodeRestore) {
            m_color = m_savedColor;
        } else if (eightBit && c == k_CodeOrange) {
            if (m_spriteIndex != k_FontWithoutOrange) {
                m_savedColor = m_color;
                m_color = k_FontColors[k_CodeOrange];
            }
        } else if (!eightBit && c >= k_ColourCodeFirst && c <= k_ColourCodeLast) {
            m_savedColor = m_color;
            m_color = k_FontColors[static_cast<size_t>(c)];
        } else if (IsControlCode(c) || (wide && (c == k_WideSkipped || c == k_WideBreak))) {
        } else if (c == ' ') {
            if (eightBit || i != start) x += SpaceAdvance();
        } else if (c == '\n') {
            x = startX;
            y += LineHeight();
        } else if (c == '\\' || c <= k_LastLowCode) {
        } else if (eightBit) {
            int glyph = GetMapChar(c);
            if (!HasGlyph(glyph)) glyph = fontmaps::k_ReplacementGlyph;
            if (!HasGlyph(glyph)) continue;
            PaintFModule(0, glyph, x, y, flags);
            x += GlyphAdvance(glyph, true);
        } else {
            int glyph = GetModuleByChar(c);
            if (glyph >= m_nFModules) glyph = fontmaps::k_ReplacementGlyph;
            if (!HasGlyph(glyph)) {
                debug_out("Character module not available: c = %d, m = %d\n", c, ModuleOfGlyph(glyph));
                glyph = fontmaps::k_NoGlyph;
            }
            if (!HasGlyph(glyph)) continue;
            PaintFModule(0, glyph, x, y, flags);
            x += GlyphAdvance(glyph);
        }
    }
}

void Sprite::GetWrapTextSize(const unsigned short* text, const int16_t* array, int firstLine, int lineCount, int* w,
                             int* h) const {
    int widest = 0;
    int height = 0;
    const int total = array != nullptr && text != nullptr ? array[0] : 0;
    firstLine = std::max(firstLine, 0);
    if (lineCount < 0 || firstLine + lineCount > total) lineCount = std::max(total - firstLine, 0);
    for (int line = firstLine; line < firstLine + lineCount; ++line) {
        // As DrawWrap does: the '\n' that ended the line before belongs to no line, so it adds no height.
        int start = line == 0 ? 0 : LineEnd(array, line - 1);
        if (text[start] == '\n') ++start;
        int lw = 0;
        int lh = 0;
        GetStringSize(text, &lw, &lh, start, LineEnd(array, line) - 1);
        widest = std::max(widest, lw);
        height += lh;
    }
    if (total > 1) height += m_lineSpacing * (total - 1);
    if (w != nullptr) *w = widest;
    if (h != nullptr) *h = height;
}

void Sprite::DrawWrappedPage(const char* text, int x, int y, int maxWidth, int anchor) {
    std::array<int16_t, k_WrappedPageEntries> array{};
    WrapText(text, array.data(), k_WrappedPageEntries, maxWidth);
    DrawWrap(text, array.data(), x, y, 0, -1, anchor, 0);
}
