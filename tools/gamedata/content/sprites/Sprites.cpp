/*
 * Turns a sprite id into finished art. BuildInterfaceSprite checks the range and starts an empty
 * SheetBuilder, Build picks the function that fills it, and Finish packs and draws the result.
 * Build tries single ids first, then the id ranges, and gives what is left a blank frame.
 */
#include "content/sprites/Sprites.h"

#include <cstdio>

#include "content/sprites/SpriteSet.h"
#include "ids/SpriteIds.h"

namespace {

constexpr int k_GalleryFirst = 72;
constexpr int k_CaptionFirst = 77;
constexpr int k_CaptionLast = 82;
constexpr int k_TrackMapLast = 95;

bool Build(int id, SheetBuilder& b) {
    switch (id) {
        case k_SpriteButtonSet2:
            return ButtonSet(b, 6);
        case k_SpriteSplash:
            return Splash(b);
        case 2:
            return MenuSprite(b);
        case 3:
            return Hud(b);
        case 6:
            return SpeedStreak(b);
        case 8:
            return InfoPictures(b);
        case 9:
            return Weather(b, false);
        case 15:
            return PopUpPanel(b);
        case 17:
            return Portraits(b);
        case SPRITE_MENU:
            return MenuSprite(b);
        case 27:
            return Decorations(b, 0);
        case k_SpriteStartupDecoration:
            return Decorations(b, 3);
        case 45:
            return Weather(b, true);
        case 50:
            return PoliceArrows(b);
        case 56:
            return HueStrip(b);
        case 57:
            return PauseMenu(b);
        case k_SpriteLoadingScreen:
            return LoadingScreen(b);
        case 61:
            return TakedownBanners(b);
        case 64:
            return PlaceMedals(b);
        case 68:
            return StatPanel(b);
        case 70:
            return AwardRows(b);
        case 71:
            return Trophies(b);
        default:
            break;
    }
    // Ids 72-76 become gallery numbers 0-4.
    if (id >= k_GalleryFirst && id < k_CaptionFirst) return Gallery(b, id - k_GalleryFirst);
    // Ids 77-82 become languages 0-5, so 79 is language 2, German.
    if (id >= k_CaptionFirst && id <= k_CaptionLast) return ResultCaptions(b, id - k_CaptionFirst);
    // The city is the distance from the first map id, so the map ids must stay in city order
    // without gaps.
    if (id >= SPRITE_TRACK_MAP0 && id <= k_TrackMapLast) return TrackMap(b, id - SPRITE_TRACK_MAP0);
    // Ids no screen draws: one transparent module, so that the index is still valid.
    FillFrames(b, 1);
    return true;
}

}  // namespace

bool BuildInterfaceSprite(int spriteId, SpriteArt& out) {
    if (spriteId < 0 || spriteId >= k_PackageSpriteCount) {
        std::fprintf(stderr, "sprites: no sprite %d in the package\n", spriteId);
        return false;
    }
    SheetBuilder b;
    // Finish is skipped when Build fails, which leaves `out` untouched.
    return Build(spriteId, b) && b.Finish(out);
}
