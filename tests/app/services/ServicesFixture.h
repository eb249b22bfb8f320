// A Game published as g_pMainGameClass, and a reader of 16-bit texts for the service tests.
#pragma once

#include <string>

#include "app/Game.h"
#include "support/ScopedGame.h"

class ServicesFixtureBase {
protected:
    ScopedGame scopedGame;
    Game& game = *scopedGame;
};

// The 16-bit text as 8-bit characters; units above 255 show as '#'.
inline std::string Narrow(const unsigned short* text) {
    std::string s;
    for (; *text != 0; ++text) s.push_back(*text < 256 ? static_cast<char>(*text) : '#');
    return s;
}
