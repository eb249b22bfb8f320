// The builders of the interface sprites, one a sprite or a family of them; Sprites.cpp says which id gets which.
#pragma once

#include "content/sprites/SpriteKit.h"

bool LoadingScreen(SheetBuilder& b);
bool Splash(SheetBuilder& b);
bool ButtonSet(SheetBuilder& b, int pairs);
bool Decorations(SheetBuilder& b, int variant);
bool PopUpPanel(SheetBuilder& b);
bool Portraits(SheetBuilder& b);
bool Gallery(SheetBuilder& b, int girl);
bool InfoPictures(SheetBuilder& b);
bool HueStrip(SheetBuilder& b);

bool MenuSprite(SheetBuilder& b);  // sprite 21, and sprite 2 with the same frame numbering

bool Hud(SheetBuilder& b);
bool SpeedStreak(SheetBuilder& b);
bool Weather(SheetBuilder& b, bool snow);
bool PoliceArrows(SheetBuilder& b);
bool PauseMenu(SheetBuilder& b);
bool TakedownBanners(SheetBuilder& b);
bool PlaceMedals(SheetBuilder& b);
bool StatPanel(SheetBuilder& b);
bool AwardRows(SheetBuilder& b);
bool Trophies(SheetBuilder& b);
bool ResultCaptions(SheetBuilder& b, int language);
bool TrackMap(SheetBuilder& b, int city);
