// The characters the fonts carry. A Latin font has 155 glyphs (space, '!' to 'z', a few signs and the Latin-1
// letters but Æ, Ð, ×, Ø, Ý, Þ, æ, ð, ÷, ø); a wide font has the 905 codes of its list, in ascending order.
#include <algorithm>
#include <array>

#include "content/text/strings/Strings.h"

namespace {

struct Range {
    char16_t first = 0;
    char16_t last = 0;
};

constexpr char16_t k_ColourRed = 1;
constexpr char16_t k_ColourLightBlue = 4;
constexpr char16_t k_ColourRestore = 255;

bool IsTextCode(char16_t unit) {
    return (unit >= k_ColourRed && unit <= k_ColourLightBlue) || unit == k_ColourRestore || unit == u'\n';
}

constexpr Range k_Latin[] = {
    {32, 125}, {161, 161}, {169, 170}, {176, 176}, {186, 188}, {191, 197}, {199, 207},
    {209, 214}, {217, 220}, {223, 229}, {231, 239}, {241, 246}, {249, 252},
};

// The wide fonts' list.
constexpr Range k_Wide[] = {
    {32, 34}, {36, 60}, {62, 90}, {92, 92}, {95, 95}, {97, 122}, {124, 124}, {126, 126}, {161, 161}, {164, 164},
    {169, 169}, {191, 194}, {196, 196}, {198, 207}, {209, 212}, {214, 214}, {217, 220}, {223, 226}, {228, 228},
    {230, 239}, {241, 244}, {246, 246}, {249, 252}, {8220, 8221}, {8230, 8230}, {8482, 8482}, {12289, 12290},
    {12293, 12293}, {12300, 12301}, {12354, 12354}, {12356, 12356}, {12358, 12358}, {12360, 12360},
    {12362, 12385}, {12387, 12400}, {12402, 12403}, {12405, 12406}, {12408, 12409}, {12411, 12412},
    {12414, 12420}, {12422, 12429}, {12431, 12431}, {12434, 12435}, {12449, 12481}, {12483, 12484},
    {12486, 12491}, {12493, 12525}, {12527, 12527}, {12531, 12532}, {12539, 12540},
    // The kanji the texts use, each one of the list.
    {19968, 19968}, {20013, 20013}, {20102, 20102}, {20154, 20154}, {20301, 20301}, {20840, 20840},
    {21069, 21069}, {22823, 22823}, {24180, 24180}, {24230, 24230}, {26032, 26032}, {26085, 26085},
    {26178, 26178}, {26412, 26412}, {32066, 32066}, {35486, 35486}, {36895, 36895}, {38918, 38918},
    {65281, 65281}, {65297, 65299}, {65306, 65306}, {65311, 65311}, {65377, 65377}, {65381, 65381},
    {65392, 65392}, {65394, 65394}, {65398, 65398}, {65404, 65405}, {65411, 65411}, {65425, 65425},
    {65431, 65431}, {65437, 65437},
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char16_t unit) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [unit](const Range& r) { return unit >= r.first && unit <= r.last; });
}

}  // namespace

bool DrawableInLatin(char16_t unit) { return IsTextCode(unit) || InRanges(k_Latin, unit); }

bool DrawableInWide(char16_t unit) { return IsTextCode(unit) || InRanges(k_Wide, unit); }
