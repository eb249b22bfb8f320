#include "content/Progression.h"

#include <cstddef>
#include <map>

#include "content/Cars.h"
#include "ids/Cities.h"
#include "ids/TuningKits.h"
#include "ids/UnlockItems.h"

namespace {

// One kit type over its three levels.
struct KitType {
    int32_t category = 0;
    std::array<std::array<int32_t, k_TuningEffectCount>, k_TuningKitLevels> effects{};
    std::array<int32_t, k_TuningKitLevels> prices{};
    std::array<int32_t, k_TuningKitLevels> unlockLevels{};  // completion levels
};

constexpr int32_t k_KitRecordMark = 1;  // the last word of every kit record

// Effect columns: gear length, brake, handling, top speed, nitro capacity (× 500), nitro efficiency.
const std::array<KitType, k_TuningKitTypeCount> k_KitTypes = {{
    {TUNING_CATEGORY_ENGINE,
     {{{-4, 0, 0, 0, 0, 0}, {-8, 0, 0, 0, 0, 0}, {-12, 0, 0, 0, 0, 0}}},
     {2000, 9000, 28000},
     {1, 10, 24}},  // intake
    {TUNING_CATEGORY_ENGINE,
     {{{-3, 0, 0, 2, 0, 0}, {-6, 0, 0, 4, 0, 0}, {-9, 0, 0, 6, 0, 0}}},
     {3000, 11000, 32000},
     {2, 12, 26}},  // exhaust
    {TUNING_CATEGORY_ENGINE,
     {{{0, 0, 0, 3, 0, 0}, {0, 0, 0, 6, 0, 0}, {0, 0, 0, 10, 0, 0}}},
     {4000, 13000, 36000},
     {3, 14, 28}},  // ECU
    {TUNING_CATEGORY_ENGINE,
     {{{-6, 0, 0, 0, 0, 0}, {-10, 0, 0, 0, 0, 0}, {-15, 0, 0, 0, 0, 0}}},
     {5000, 15000, 40000},
     {4, 16, 30}},  // gearbox
    {TUNING_CATEGORY_HANDLING,
     {{{0, 0, 5, 0, 0, 0}, {0, 0, 10, 0, 0, 0}, {0, 0, 15, 0, 0, 0}}},
     {2000, 8000, 25000},
     {1, 11, 25}},  // tyres
    {TUNING_CATEGORY_HANDLING,
     {{{0, 0, 4, 0, 0, 0}, {0, 0, 8, 0, 0, 0}, {0, 0, 12, 0, 0, 0}}},
     {3000, 10000, 28000},
     {2, 13, 27}},  // suspension
    // The brake column shows on the garage's brake bar; the car loader clears it, so brakes drive as handling.
    {TUNING_CATEGORY_HANDLING,
     {{{0, 5, 3, 0, 0, 0}, {0, 10, 6, 0, 0, 0}, {0, 15, 9, 0, 0, 0}}},
     {3000, 10000, 28000},
     {3, 15, 29}},  // brakes
    {TUNING_CATEGORY_HANDLING,
     {{{0, 0, 2, 1, 0, 0}, {0, 0, 5, 2, 0, 0}, {0, 0, 8, 3, 0, 0}}},
     {4000, 12000, 32000},
     {5, 17, 31}},  // chassis
    {TUNING_CATEGORY_BOOST,
     {{{0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 3, 0}}},
     {4000, 14000, 38000},
     {6, 18, 32}},  // nitro tank
    {TUNING_CATEGORY_BOOST,
     {{{0, 0, 0, 0, 0, 10}, {0, 0, 0, 0, 0, 20}, {0, 0, 0, 0, 0, 30}}},
     {5000, 16000, 40000},
     {7, 19, 33}},  // injectors
}};

// Each girl opens with a completion level; bonuses are money, nitro capacity, top speed and a spare, in %.
const GirlInfo k_GirlTable[k_Girls] = {
    {2, {10, 0, 0, 0}},    // the reporter
    {6, {0, 20, 0, 0}},    // the mechanic
    {12, {0, 0, 5, 0}},    // the racer
    {20, {5, 0, 0, 0}},    // the police officer; she also halves the busted penalty
    {30, {10, 10, 5, 0}},  // the champion
};

constexpr int32_t k_ThresholdLinear = 2000;
constexpr int32_t k_ThresholdQuadratic = 150;

// Rims sets 1-18 open at completion levels 3, 5, … 37.
constexpr int32_t k_RimsFirstLevel = 3;
constexpr int32_t k_RimsLevelStep = 2;

// Cities 0 and 1 are open from the start; city c ≥ 2 opens its first slot after 2c − 2 wins, so a new city
// comes every two wins, and each further slot one win later.
constexpr int k_StarterCities = 2;
constexpr int32_t k_WinsPerCity = 2;

UnlockItem Item(int32_t kind, int32_t a, int32_t b = 0) { return UnlockItem{kind, a, b}; }

// Gathers items by threshold, then lays them out as records in rising order, at most 32 items a record (a
// threshold with more spills into a second record of the same threshold).
class TreeBuilder {
public:
    void Add(int32_t threshold, UnlockItem item) { m_items[threshold].push_back(item); }

    std::vector<UnlockRecord> Records() const {
        std::vector<UnlockRecord> records;
        for (const auto& [threshold, items] : m_items) {
            for (size_t i = 0; i < items.size(); ++i) {
                if (i % k_MaxUnlockItems == 0) records.push_back(UnlockRecord{threshold});
                UnlockRecord& r = records.back();
                r.items[static_cast<size_t>(r.itemCount++)] = items[i];
            }
        }
        return records;
    }

private:
    std::map<int32_t, std::vector<UnlockItem>> m_items{};
};

}  // namespace

std::vector<TUNING_KIT> TuningKits() {
    std::vector<TUNING_KIT> kits;
    for (int type = 0; type < k_TuningKitTypeCount; ++type) {
        const KitType& t = k_KitTypes[static_cast<size_t>(type)];
        for (int level = 0; level < k_TuningKitLevels; ++level) {
            TUNING_KIT k;
            k.category = t.category;
            k.type = type;
            k.effects = t.effects[static_cast<size_t>(level)];
            k.price = t.prices[static_cast<size_t>(level)];
            k.unlockLevel = t.unlockLevels[static_cast<size_t>(level)];
            k.spare10 = k_KitRecordMark;
            kits.push_back(k);
        }
    }
    return kits;
}

std::vector<GirlInfo> Girls() { return std::vector<GirlInfo>(std::begin(k_GirlTable), std::end(k_GirlTable)); }

// T(0) = 0 and T(L) = 2000·L + 150·L²: 2150 points for level 1, 441600 for level 48.
std::vector<int32_t> CompletionThresholds() {
    std::vector<int32_t> t;
    for (int32_t level = 0; level < k_CompletionLevels; ++level)
        t.push_back(k_ThresholdLinear * level + k_ThresholdQuadratic * level * level);
    return t;
}

// Level 0 gives the three starting cars; then the cars, kits and rims at the levels they open.
std::vector<UnlockRecord> CompletionTree() {
    TreeBuilder tree;
    for (int model = 0; model < k_PlayerCarCount; ++model) {
        const int32_t level = PlayerCars()[static_cast<size_t>(model)].unlockLevel;
        if (level != k_UnlockedByAchievement) tree.Add(level, Item(UNLOCK_ITEM_CAR, model));
    }
    const std::vector<TUNING_KIT> kits = TuningKits();
    for (size_t i = 0; i < kits.size(); ++i) {
        const int32_t level = static_cast<int32_t>(i) % k_TuningKitLevels;
        tree.Add(kits[i].unlockLevel, Item(UNLOCK_ITEM_TUNING_KIT, kits[i].type, level));
    }
    for (int32_t set = 1; set <= k_RimsSets; ++set)
        tree.Add(k_RimsFirstLevel + k_RimsLevelStep * (set - 1), Item(UNLOCK_ITEM_RIMS, set));
    return tree.Records();
}

// Wins open the cities slot by slot and a decal each.
std::vector<UnlockRecord> EventsWonTree() {
    TreeBuilder tree;
    for (int city = 0; city < k_CityCount; ++city) {
        const int32_t first = city < k_StarterCities ? 0 : k_WinsPerCity * city - k_WinsPerCity;
        for (int32_t slot = 0; slot < k_SceneEventSlots; ++slot)
            tree.Add(first + slot, Item(UNLOCK_ITEM_CITY_EVENT, city, slot));
    }
    for (int32_t decal = 0; decal < k_Decals; ++decal) tree.Add(decal, Item(UNLOCK_ITEM_DECAL, decal));
    return tree.Records();
}
