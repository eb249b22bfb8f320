// The AI drivers: the 47 AI parameters of "gamecfg.bar" and the ten driver records of "ia.bar", whose first
// record also holds the error penalties every car uses.
#pragma once

#include <array>
#include <cstddef>

#include "config/GameTables.h"

std::array<int16_t, k_AiParams> AiParameters();
std::array<AiRecord, k_AiRecords> AiDriverRecords();
