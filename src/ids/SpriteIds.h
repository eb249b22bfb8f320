// Sprites of package 0 (library 8) and the frames of them that tables name. Sprite j draws from texture j + 1.
#pragma once

enum eSPRITE : int {
    SPRITE_MENU = 21,        // the menu sprite: city cards, race-type icons, title
    SPRITE_TRACK_MAP0 = 84,  // + city: the track map of the minimap, 84-95
};

constexpr int k_MenuFrameCityBackground = 14;  // the common background behind a city card
constexpr int k_MenuFrameCityMap0 = 140;       // + city: the city's 200 × 110 map card, 140-151

constexpr int CityMapFrame(int city) { return k_MenuFrameCityMap0 + city; }
constexpr int TrackMapSprite(int city) { return SPRITE_TRACK_MAP0 + city; }

// Sprites and fonts the start-up and the menu loader ask for by number.
constexpr int k_SpriteButtonSet2 = 0;          // the menu buttons
constexpr int k_SpriteSplash = 1;              // frames 0-2 by language
constexpr int k_SpriteStartupDecoration = 28;  // loaded at start-up and kept for the menus
constexpr int k_SpriteLoadingScreen = 59;      // loading screen and menu background
constexpr int k_MenuSpriteLast = 83;           // the menu loader's sprites are 0 .. this
constexpr int k_FontBanner = 10;               // HUD banners; line spacing 5
constexpr int k_FontSmallText = 13;
constexpr int k_FontWideHeading = 39;  // 39-41: the wide-character fonts of language 5
constexpr int k_FontWideText = 40;
constexpr int k_FontWideSmall = 41;  // glyph spacing 2
constexpr int k_FontSplash = 65;     // the splash line and event descriptions
constexpr int k_FontHeading = 66;
constexpr int k_FontSecondary = 67;
