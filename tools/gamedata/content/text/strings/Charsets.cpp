// The characters the fonts carry, read from the glyph maps the font generator and the game share: a Latin font
// has 155 glyphs (space, '!' to '}', a few signs and the Latin-1 letters but Æ, Ð, ×, Ø, Ý, Þ, æ, ð, ÷, ø); a
// wide font has the 905 codes of its list.
#include <algorithm>
#include <iterator>

#include "Lib3D/text/FontMaps.h"
#include "content/text/strings/Strings.h"

namespace {

constexpr char16_t k_ColourRed = 1;
constexpr char16_t k_ColourLightBlue = 4;
constexpr char16_t k_ColourRestore = 255;

bool IsTextCode(char16_t unit) {
    return (unit >= k_ColourRed && unit <= k_ColourLightBlue) || unit == k_ColourRestore || unit == u'\n';
}

}  // namespace

bool DrawableInLatin(char16_t unit) {
    if (IsTextCode(unit)) return true;
    if (unit >= fontmaps::k_LatinCodes) return false;
    return unit == u' ' || fontmaps::k_LatinGlyphOf[unit] != fontmaps::k_NoGlyph;
}

bool DrawableInWide(char16_t unit) {
    return IsTextCode(unit) ||
           std::any_of(std::begin(fontmaps::k_WideRuns), std::end(fontmaps::k_WideRuns),
                       [unit](const fontmaps::WideRun& r) { return unit >= r.first && unit <= r.last; });
}
