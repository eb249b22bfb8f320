// "gamecfg.bar": the progression and scoring tables. The file opens like a wide package table whose entries are
// the ten blocks below, in the order the game reads them straight through from the first one:
//   event values   uint8 n, n × 4 int16 (money, nitro and two spare columns)
//   crime levels   uint8 n, n × uint16
//   place rewards  uint8 n, n × int32 (money for places 1 …)
//   girls          uint8 n, n × 5 bytes (unlock level, four bonus percentages)
//   kits           uint8 n, n × 11 int32 (TUNING_KIT field order)
//   thresholds     uint8 n, n × int32 (completion levels 0 …)
//   two trees      int32 records, each int32 threshold, int32 n, n × {int32 kind, a, b}
//   AI parameters  47 int16
//   overrides      int32 n, n × {int32 race mode, int32 event, int32 money}
#pragma once

#include <array>
#include <vector>

#include "config/GameTables.h"
#include "formats/ByteWriter.h"

struct GameCfgData {
    std::vector<PointEventValues> eventValues{};  // at most k_PointEventRows; every column fits an int16
    std::vector<uint16_t> crimeThresholds{};      // at most k_CrimeLevels
    std::vector<int32_t> placeRewards{};          // at most k_PlaceRewards
    std::vector<GirlInfo> girls{};                // at most k_Girls; level and bonuses 0-255
    std::vector<TUNING_KIT> kits{};               // at most k_MaxTuningKits
    std::vector<int32_t> completionThresholds{};  // at most k_CompletionLevels
    std::vector<UnlockRecord> completionTree{};   // itemCount at most k_MaxUnlockItems
    std::vector<UnlockRecord> eventsWonTree{};
    std::array<int16_t, k_AiParams> aiParams{};
    std::vector<MoneyOverride> moneyOverrides{};  // at most k_MaxMoneyOverrides
};

constexpr int k_GameCfgBlockCount = 10;

// The file's bytes; false, with a line on standard error naming the table, when a count or value does not fit.
bool WriteGameCfg(const GameCfgData& data, Bytes& out);
