// Race scoring: what each race event pays in money and nitro, the crime levels of a police chase, the money
// for each finishing place, and the race types that pay some events differently.
#pragma once

#include <array>
#include <vector>

#include "config/GameTables.h"
#include "ids/PointEvents.h"

const std::array<PointEventValues, k_PointEventCount>& EventValues();
std::vector<uint16_t> CrimeThresholds();
std::vector<int32_t> PlaceRewards();  // places 1-8
std::vector<MoneyOverride> MoneyOverrides();
