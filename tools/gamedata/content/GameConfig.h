// The configuration tables as their writers take them: "gamecfg.bar" and library 0 of the data package, put
// together from the content units.
#pragma once

#include "formats/GameCfgWriter.h"
#include "formats/Library0Writer.h"

GameCfgData GameConfig();
Library0Data Library0();
