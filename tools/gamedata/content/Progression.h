// The career's progression: tuning kits, the girls and their bonuses, the points for each completion level and
// the two unlock trees (by completion level and by events won).
#pragma once

#include <vector>

#include "config/GameTables.h"

std::vector<TUNING_KIT> TuningKits();  // 30 kits, index 3 × type + level
std::vector<GirlInfo> Girls();
std::vector<int32_t> CompletionThresholds();  // levels 0-48
std::vector<UnlockRecord> CompletionTree();
std::vector<UnlockRecord> EventsWonTree();

constexpr int k_RimsSets = 18;  // sets 1-18; set 0 is always open
constexpr int k_Decals = 19;    // decals 0-18
