// The text workloads of the benchmark: package 0's sprites and strings loaded, and a page of wrapped text drawn.
#include "workloads/TextWorkload.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/StringManager.h"
#include "core/Singleton.h"
#include "ids/StringIds.h"

namespace {

constexpr int k_Package = 0;
constexpr int k_PageX = 16;
constexpr int k_PageY = 12;
constexpr int k_PageWidth = 480 - 2 * k_PageX;
constexpr int k_WrapCapacity = 1 + 2 * 64;  // the line count and up to 64 lines

// Some 600 characters of running text, with a hard line break and a colour code, as help and briefing pages
// have them.
constexpr const char k_Page[] =
    "Race through the city at night and keep clear of the traffic: every car you pass close by fills the "
    "nitro gauge, and every wall you touch empties a part of it. Tap the right side of the screen to brake "
    "and the left side to fire the nitro when the gauge glows.\n"
    "\002Checkpoints\377 add time to the clock. Miss one and the next is further away than it looks, so "
    "take the short cuts you know and leave the others to the police. A clean lap without a crash earns a "
    "bonus at the finish line, and the best three laps of a season open the next city with its new cars, "
    "its new rivals and a longer list of events to win before the last race of the year.";

// The page as 16-bit units, made once.
const unsigned short* PageText() {
    static const std::array<unsigned short, sizeof k_Page> text = [] {
        std::array<unsigned short, sizeof k_Page> units{};
        for (size_t i = 0; i < sizeof k_Page; ++i) units[i] = static_cast<unsigned char>(k_Page[i]);
        return units;
    }();
    return text.data();
}

int SpriteCount(const SpriteManager& sprites) {
    return std::min(sprites.Package_GetSpritesNum(k_Package), k_TextWorkloadSprites);
}

}  // namespace

int LoadTextWorkloadPackage(StringManager& strings) {
    SpriteManager& sprites = *CSingleton<SpriteManager>::GetInstance();
    const int count = SpriteCount(sprites);
    for (int id = 0; id < count; ++id) sprites.SetSpriteNeeded(id, true, k_Package);
    if (const int r = sprites.Package_RefreshSprites(k_Package, true); r != 0) return r;
    for (int pack = 0; pack < k_StringPackCount; ++pack) strings.SetPackNeeded(pack, true);
    return strings.RefreshPacks(1);
}

void UnloadTextWorkloadSprites() {
    SpriteManager& sprites = *CSingleton<SpriteManager>::GetInstance();
    const int count = SpriteCount(sprites);
    for (int id = 0; id < count; ++id) sprites.SetSpriteNeeded(id, false, k_Package);
    sprites.Package_RefreshSprites(k_Package, true);
}

int DrawTextWorkload(Sprite& font) {
    std::array<int16_t, k_WrapCapacity> wrap{};
    font.WrapText(PageText(), wrap.data(), k_WrapCapacity, k_PageWidth);
    font.DrawWrap(PageText(), wrap.data(), k_PageX, k_PageY, 0, -1, 0, 0);
    return wrap[0];
}
