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
