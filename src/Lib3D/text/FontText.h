// What the text functions of the fonts share: the colour codes, the characters with a meaning of their own, and
// reading a character of a 16-bit or 8-bit text. Used only by the Font_*.cpp files.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/text/Sprite.h"
#include "ids/SpriteIds.h"

namespace fonttext {

// Colour codes inside a text: 1-4 pick a colour of k_FontColors (0 is white), 255 restores the colour saved
// before; code 5 and 0 are control codes that do nothing.
constexpr int k_ColourCodeFirst = 1;
constexpr int k_ColourCodeLast = 4;
constexpr int k_ControlCodeLast = 5;
constexpr int k_CodeOrange = 2;  // the only colour code of DrawString and the 8-bit texts
constexpr int k_CodeRestore = 255;
inline constexpr std::array<int32_t, 5> k_FontColors = {
    static_cast<int32_t>(0xFFFFFFFF),  // white
    static_cast<int32_t>(0xFFFF0000),  // red
    static_cast<int32_t>(0xFFFD6500),  // orange
    static_cast<int32_t>(0xFFA0A0A0),  // grey
    static_cast<int32_t>(0xFF7AD8FF),  // light blue
};
// The font that stays white under the orange code (the wide font of the banners).
constexpr int k_FontWithoutOrange = k_FontWideText;
// A wide-character font measures control codes as this many pixels.
constexpr int k_WideControlWidth = 5;

constexpr int k_ForcedBreak = '^';  // ends a wrapped line; drawn as '-'
constexpr int k_WideBreak = '|';    // a break point of wide-character text, never drawn there
constexpr int k_WideSkipped = '~';  // never drawn in wide-character text
constexpr int k_LastLowCode = 32;   // codes up to here are controls, breaks or the space

inline bool IsControlCode(int c) { return c == k_CodeRestore || (c >= 0 && c <= k_ControlCodeLast); }

inline int Length(const unsigned short* text) {
    int n = 0;
    if (text != nullptr) {
        while (text[n] != 0) ++n;
    }
    return n;
}
inline int Length(const char* text) {
    int n = 0;
    if (text != nullptr) {
        while (text[n] != 0) ++n;
    }
    return n;
}

inline int ReadUnit(const unsigned short* text, int i, TextReading r) {
    return r == TextReading::FullUnits ? text[i] : (text[i] & 0xff);
}
inline int ReadUnit(const char* text, int i, TextReading) { return static_cast<unsigned char>(text[i]); }

// How a font reads its 16-bit texts when measuring and drawing whole strings.
inline TextReading FontReading(const Sprite& font) {
    return font.m_wideFont != 0 ? TextReading::FullUnits : TextReading::LowBytes;
}

}  // namespace fonttext
