// The kinds of item an unlock-tree record of "gamecfg.bar" names, each as {kind, a, b}.
#pragma once

enum eUNLOCK_ITEM : int {
    UNLOCK_ITEM_CAR = 1,         // a = car model; owned from the start when its record has threshold 0
    UNLOCK_ITEM_TUNING_KIT = 2,  // a = kit type, b = level: the kit at table index 3a + b
    UNLOCK_ITEM_DECAL = 3,       // a = decal
    UNLOCK_ITEM_RIMS = 4,        // a = rims set
    UNLOCK_ITEM_CITY_EVENT = 5,  // a = city, b = event slot
};
