// The effects one by one, each a stereo sound at any level; Effects.cpp gives each its id and loudness.
// Internal to content/sounds.
#pragma once

#include "content/sounds/Dsp.h"

namespace sfx {

// Nitro and pick-ups (Effects_Nitro.cpp).
Stereo NitroRefused();
Stereo NitroBurn(int level);  // 1-3
Stereo NitroTail();
Stereo PickupNitro(bool big);
Stereo PickupToken(bool second);
Stereo PickupRepair();

// Tyres and the road (Effects_Road.cpp).
Stereo BrakeScreech();
Stereo DriftStart();
Stereo DriftLoop();
Stereo KerbCobblesLoop();
Stereo KerbAsphaltLoop();
Stereo Landing();
Stereo LaunchWheelspin();

// Collisions (Effects_Impacts.cpp).
Stereo Wreck(int variant);   // 0-1
Stereo Impact(int variant);  // 0-2
Stereo ObjectHit();
Stereo WallScrape();
Stereo ConeHit();
Stereo WallCrash();
Stereo MetalObject();
Stereo WoodenObject();

// The world around the race (Effects_World.cpp).
Stereo FinishLine();
Stereo SirenStart();
Stereo SirenWailLoop();
Stereo SirenYelpLoop();
Stereo WrongWayHorn();
Stereo Whoosh(int variant);  // 0-2
Stereo PassBy();
Stereo FountainLoop();
Stereo CraneMotorLoop();
Stereo CrowdLoop();
Stereo CrowdCheer();

// Menus (Effects_Menu.cpp).
Stereo MenuBack();
Stereo MenuChange();
Stereo MenuSelect();
Stereo RaceButton();
Stereo MenuRefused();
Stereo PaintApplied();

}  // namespace sfx
