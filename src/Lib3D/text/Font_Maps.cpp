// Characters to glyphs, and the metrics of a glyph. A font is a sprite whose frame 0 holds one frame module a
// glyph: the glyph's record places it, and the module named by the glyph's own record of the frame-module list
// gives its size. Module 0 is the space and sets the line height.
#include <algorithm>

#include "Lib3D/text/FontMaps.h"
#include "Lib3D/text/FontText.h"
#include "Lib3D/text/Sprite.h"

namespace {

constexpr int k_LowerFirst = 'a';
constexpr int k_LowerLast = 'z';
constexpr int k_LowerAccentFirst = 224;  // 'à'
constexpr int k_LowerAccentLast = 252;   // 'ü'
constexpr int k_CaseShift = 32;          // a lower-case code less this is its upper-case code
constexpr int k_LatinLast = 255;

bool IsLowerCase(int ch) {
    return (ch >= k_LowerFirst && ch <= k_LowerLast) || (ch >= k_LowerAccentFirst && ch <= k_LowerAccentLast);
}

const SpriteFModule k_NoRecord{};

// The accented letters of French with their base letters, as Latin-1 codes: è é ê î ô â à ù û, then their
// capitals È É Ê Î Ô Â À Ù Û. The capital-only copy folds the last eight.
struct Accent {
    uint8_t code = 0;
    char base = 0;
};
constexpr Accent k_FrAccentChars[] = {
    {232, 'e'}, {233, 'e'}, {234, 'e'}, {238, 'i'}, {244, 'o'}, {226, 'a'}, {224, 'a'}, {249, 'u'}, {251, 'u'},
    {200, 'E'}, {201, 'E'}, {202, 'E'}, {206, 'I'}, {212, 'O'}, {194, 'A'}, {192, 'A'}, {217, 'U'}, {219, 'U'},
};
constexpr size_t k_CapitalOnlyAccents = 8;

// Accent-folded copies of the Latin map, made at start-up; no text function reads them.
std::array<uint16_t, fontmaps::k_LatinCodes> g_frCharMap{};
std::array<uint16_t, fontmaps::k_LatinCodes> g_frCapitalCharMap{};

}  // namespace

int Sprite::GetModuleByChar(int ch) const {
    if (m_wideFont != 0) {
        const auto& list = fontmaps::k_WideCodeList;
        const auto at = std::lower_bound(list.begin(), list.end(), ch);
        return at != list.end() && *at == ch ? static_cast<int>(at - list.begin()) : fontmaps::k_NoGlyph;
    }
    // Units past Latin-1 reach a Latin font only in text of the wide-character language.
    if (ch < 0 || ch > k_LatinLast) return fontmaps::k_ReplacementGlyph;
    if (m_upperCase != 0 && IsLowerCase(ch)) ch -= k_CaseShift;
    return fontmaps::k_LatinGlyphOf[static_cast<size_t>(ch)];
}

int Sprite::ModuleOfGlyph(int glyph) const { return glyph >= 0 && glyph < m_nFModules ? m_fmodules[glyph].Index() : 0; }

int Sprite::GlyphAdvance(int glyph, bool lowByteWidth) const {
    const bool hasFrame = m_nFrames > 0;
    const int first = hasFrame ? m_frameFirst[0] : 0;
    const SpriteFModule& f0 = hasFrame && first < m_nFModules ? m_fmodules[first] : k_NoRecord;
    const int at = first + glyph;
    const SpriteFModule& fg = hasFrame && glyph >= 0 && at < m_nFModules ? m_fmodules[at] : k_NoRecord;
    const int m = ModuleOfGlyph(glyph);
    int w = ValidModule(m) ? m_moduleW[m] : 0;
    if (lowByteWidth) w &= 0xff;
    return m_glyphSpacing + f0.ox + w - fg.ox;
}

int Sprite::FirstGlyphOffset() const {
    if (m_nFrames == 0 || m_frameFirst[0] >= m_nFModules) return 0;
    return m_fmodules[m_frameFirst[0]].ox;
}

int Sprite::SpaceAdvance() const { return m_glyphSpacing + m_moduleW[0] + FirstGlyphOffset(); }

int Sprite::LineHeight() const { return m_moduleH[0] + m_lineSpacing; }

// A glyph this font can paint: its record inside frame 0's list and its module inside the module list.
bool Sprite::HasGlyph(int glyph) const {
    if (glyph < 0 || glyph >= m_nFModules) return false;
    if (m_nFrames == 0 || m_frameFirst[0] + glyph >= m_nFModules) return false;
    return ValidModule(ModuleOfGlyph(glyph));
}

void Sprite::InitFrCharMaps() {
    g_frCharMap = fontmaps::k_LatinGlyphOf;
    g_frCapitalCharMap = fontmaps::k_LatinGlyphOf;
    for (size_t i = 0; i < std::size(k_FrAccentChars); ++i) {
        const Accent& a = k_FrAccentChars[i];
        const uint16_t glyph = fontmaps::k_LatinGlyphOf[static_cast<unsigned char>(a.base)];
        g_frCharMap[a.code] = glyph;
        if (i >= std::size(k_FrAccentChars) - k_CapitalOnlyAccents) g_frCapitalCharMap[a.code] = glyph;
    }
}

bool Sprite::FontHasCharacter(int ch) const {
    if (ch == '\n' || ch == '\r' || ch == ' ') return true;
    if (ch < 0 || ch >= m_nFModules) return false;
    const int m = m_fmodules[ch].Index();
    return ValidModule(m) && m_moduleW[m] != 0 && m_moduleH[m] != 0;
}

// Bit 0 of bits[0] (the space) and the bit of the module of every glyph the 8-bit text draws.
void Sprite::FillUsedChars(uint32_t* bits, const char* text) const {
    constexpr int k_BitsPerWord = 32;
    bits[0] |= 1u;
    for (int i = 0; text != nullptr && text[i] != 0; ++i) {
        const int ch = static_cast<unsigned char>(text[i]);
        if (ch <= fonttext::k_LastLowCode) continue;
        const int m = ModuleOfGlyph(fontmaps::k_LatinGlyphOf[static_cast<size_t>(ch)]);
        bits[m / k_BitsPerWord] |= 1u << (m % k_BitsPerWord);
    }
}

int Sprite::GetMapChar(int i) {
    return i >= 0 && i < fontmaps::k_LatinCodes ? fontmaps::k_LatinGlyphOf[static_cast<size_t>(i)] : 0;
}

bool Sprite::IsCharacterSupported(int ch) {
    if (ch > k_LatinLast) return false;
    return ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '.' ||
           ch == '@' || ch == '-' || ch == '_' || ch == '\'';
}
