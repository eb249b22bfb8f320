// The career's progress on Game: the city-event locks, the completion level from the level points, the events
// won, the two unlock trees of "gamecfg.bar", the unlock levels of cars, decals, rims and kits, the girls and
// their bonuses, and the purchases of cars and tuning kits with the profile's money.
//
// The trees come from a file, so every item is checked against the table it names before it is applied: an item
// naming a city, slot, kit or car model outside its table is passed over.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Game.h"
#include "config/CProperty.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "ids/Cities.h"
#include "ids/RaceTypes.h"
#include "ids/TuningKits.h"
#include "ids/UnlockItems.h"
#include "profile/Achievements.h"
#include "profile/CGameSettings.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

// Turns the points and events won in the profile into open city events, kit levels and owned cars,
// and answers the menus' questions about what is locked. UpdateEventsWon and UpdateCompletionLevel
// store the two counters; UpdateTracksUnlocking then applies the trees from those stored values,
// so it has to run after them. City-event locks and kit unlock levels are kept in m_progress and
// m_gameCfg, while decal and rim levels are looked up in the trees on each query. The unlock-all
// switch overrides the lock queries without touching the stored locks. Purchases change the
// profile in memory first and save it afterwards.
static_assert(k_CareerCities == k_ProfileCities && k_CareerCities == k_CityCount);
// LockIndex gives one offset that is used both in the lock table here and in the profile's
// m_timesPlayed, so the two tables must agree in size.
static_assert(k_CityEventLocks == k_ProfileCityEvents);
static_assert(k_MaxTuningKits == k_ProfileKitsPerCar);

namespace {

constexpr uint8_t k_EventOpen = 0;
constexpr uint8_t k_NewCityMark = 1;

constexpr int k_NotUnlocked = 100;                 // the unlock level of an item that no reached record names
// Below zero on purpose of the comparison: the tests in IsDecalLocked and IsRimsLocked ask whether
// a counter is less than the unlock level, and −1 makes them answer open, even at completion level
// −1.
constexpr int k_UnlockedByEventsWon = -1;          // what some unlock-level queries answer for an events-won match
constexpr int k_OwnedCarsTableSize = 100;          // GetOwnedCarsCount
constexpr int32_t k_ArcadeMoneyLimit = 210000000;  // for points and money alike
constexpr int k_PercentPerUnit = 100;
constexpr int k_GirlBonuses = 4;
constexpr int k_UnlockedDecalsCounted = 15;  // GetUnlockedDecals looks at decals 0-14
constexpr int k_DecalSlots = 50;             // IsDecalLocked answers for decals 0-49
constexpr int k_FirstKitIcon = 5;            // icon frame of kit type 0, level 0; three frames a type
constexpr int k_NoSlot = -1;
constexpr int k_NoKit = -1;
constexpr int k_NoString = -1;

// The car that the last achievement (all the others) unlocks, by car-table index.
constexpr int k_AchievementCarIndex = 28;

// BuyCarModel's answer when the money does not cover the price or the model has no owned flag; the save's own
// answers are 0 and −1.
constexpr int k_BuyRefused = -2;

// Callers pass the tree as a plain int. Completion thresholds are compared with the completion
// level, events-won thresholds with the number of events won, so values from the two trees are not
// in the same unit.
enum eUNLOCK_TREE : int { UNLOCK_TREE_COMPLETION = 0, UNLOCK_TREE_EVENTS_WON = 1 };

// Names and short tips of the race types 1-12, in race-type order.
struct RaceTypeTexts {
    int name = 0;
    int shortTip = 0;
};
constexpr int k_StrUnknownRaceType = 1540;
// Indexed by race type minus RACE_TYPE_NORMAL. The rows whose short tip is 1540 share the string
// of an unknown race type.
constexpr std::array<RaceTypeTexts, k_RaceTypeCount> k_RaceTypeTexts = {{
    {1383, 3112},
    {1385, 3126},
    {1387, 1540},
    {1394, 1540},
    {1392, 3124},
    {1396, 3120},
    {1398, 3116},
    {1400, 3118},
    {1389, 3122},
    {1402, 3114},
    {1404, 1540},
    {1390, 3122},
}};

// The name of each kit type, with the category it belongs to.
struct KitTypeName {
    // Compared with the category the caller asks under, so that a type looked up in the wrong
    // category gets no name.
    int category = 0;
    int name = 0;
};
// The row number is the kit type: 0-3 are engine, 4-7 handling, 8-9 boost. Reordering the rows
// would rename the kits.
constexpr std::array<KitTypeName, k_TuningKitTypeCount> k_KitTypeNames = {{
    {TUNING_CATEGORY_ENGINE, 1586},
    {TUNING_CATEGORY_ENGINE, 1587},
    {TUNING_CATEGORY_ENGINE, 1588},
    {TUNING_CATEGORY_ENGINE, 1589},
    {TUNING_CATEGORY_HANDLING, 1590},
    {TUNING_CATEGORY_HANDLING, 1594},
    {TUNING_CATEGORY_HANDLING, 1221},
    {TUNING_CATEGORY_HANDLING, 1593},
    {TUNING_CATEGORY_BOOST, 1597},
    {TUNING_CATEGORY_BOOST, 1598},
}};

CGameSettings& Profile() { return *CSingleton<CGameSettings>::GetInstance(); }

bool IsCareerCity(int city) { return city >= 0 && city < k_CareerCities; }
bool IsProfileCarModel(int model) { return model >= 0 && model < k_ProfileCarModels; }  // has an owned flag
bool IsEventSlot(int slot) { return slot >= 0 && slot < k_SceneEventSlots; }
// Checks nothing itself: a slot past the end would land in the next city's row, so city and slot
// must be in range before this is called.
int LockIndex(int city, int slot) { return city * k_SceneEventSlots + slot; }

// The items of a record that the loader kept, never more than the record holds.
int ItemCount(const UnlockRecord& record) {
    // A negative count becomes 0 and one larger than the array becomes the array's size, so loops
    // over the items stay inside the record.
    return std::clamp<int32_t>(record.itemCount, 0, static_cast<int32_t>(record.items.size()));
}

// The threshold of the first record of the tree that `reached` accepts and that holds an item `names` accepts.
template <typename Reached, typename Names>
std::optional<int32_t> FirstThreshold(const std::vector<UnlockRecord>& tree, Reached&& reached, Names&& names) {
    // File order decides, not the lowest threshold: if records with thresholds 5 and then 2 both
    // name an item and the counter is 6, the answer is 5. A record that is not reached is stepped
    // over rather than ending the search, so the thresholds need not ascend.
    for (const UnlockRecord& record : tree) {
        if (!reached(record.threshold)) continue;
        for (int i = 0; i < ItemCount(record); ++i)
            if (names(record.items[static_cast<size_t>(i)])) return record.threshold;
    }
    return std::nullopt;
}

// For queries that want the level an item waits for, whether or not it has been reached.
auto Always() {
    return [](int32_t) { return true; };
}
// Inclusive, so a record counts as reached at exactly its threshold. The counter is copied when
// the predicate is made and does not follow later changes.
auto UpTo(int32_t reachedValue) {
    return [reachedValue](int32_t threshold) { return threshold <= reachedValue; };
}
// Matches on the first number alone, as cars, decals and rims need.
auto Item(int type, int a) {
    return [type, a](const UnlockItem& item) { return item.type == type && item.a == a; };
}
// Matches on both numbers: city and slot for a city event, type and level for a tuning kit.
auto Item(int type, int a, int b) {
    return [type, a, b](const UnlockItem& item) { return item.type == type && item.a == a && item.b == b; };
}

// Reads the stored locks only, without the unlock-all switch. A city outside the table counts as
// locked.
bool AllCityEventsLocked(const ProgressionState& progress, int city) {
    if (!IsCareerCity(city)) return true;
    for (int slot = 0; slot < k_SceneEventSlots; ++slot)
        if (progress.cityEventLocks[static_cast<size_t>(LockIndex(city, slot))] == k_EventOpen) return false;
    return true;
}

// Opens the city event of an unlock-tree item (a city, b slot). A city of package 0 that had no open slot
// gets its new-city mark, unless everything shows as open anyway.
void OpenCityEvent(ProgressionState& progress, const UnlockItem& item, int sceneCount, bool unlockAll) {
    const int city = item.a;
    const int slot = item.b;
    if (!IsCareerCity(city) || !IsEventSlot(slot)) return;
    // This test has to come before the slot is opened, because afterwards the city would no longer
    // be fully locked and would never get its mark. It also keeps repeated passes over the tree
    // from marking the city again, since by then it has an open slot.
    if (city < sceneCount && !unlockAll && AllCityEventsLocked(progress, city))
        progress.newCityMarks[static_cast<size_t>(city)] = k_NewCityMark;
    progress.cityEventLocks[static_cast<size_t>(LockIndex(city, slot))] = k_EventOpen;
}

void SetKitUnlockLevel(GameConfigTables& config, int kitType, int kitLevel, int32_t unlockLevel) {
    // The level is checked on its own because the check on the index below only shows that it lies
    // in the table, not that it belongs to this kit type.
    if (kitLevel < 0 || kitLevel >= k_TuningKitLevels) return;
    const int index = TuningKitIndex(kitType, kitLevel);
    if (index < 0 || index >= config.kitCount) return;
    config.kits[static_cast<size_t>(index)].unlockLevel = unlockLevel;
}

// Decals and rims: the first reached completion record gives its threshold; then a reached events-won record
// gives its threshold when asked for it, else −1.
int ReachedUnlockLevel(const GameConfigTables& config, int itemType, int item, bool eventsWonThreshold) {
    // Only reached records count, unlike in getCarUnlockLevel: at level 5, an item named solely by
    // a completion record of threshold 8 answers 100, not 8. From level 8 on it answers 8.
    const CGameSettings& profile = Profile();
    const auto names = Item(itemType, item);
    if (const auto level = FirstThreshold(config.completionTree, UpTo(profile.m_nCompletionLevel), names))
        return *level;
    if (const auto won = FirstThreshold(config.eventsWonTree, UpTo(profile.m_nEventsWon), names))
        return eventsWonThreshold ? *won : k_UnlockedByEventsWon;
    return k_NotUnlocked;
}

SceneInfo* SceneRecord(PackageTables& tables, int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The pointer returned leads into the table itself, so writes through it are kept, and it
    // is good only until the vector is resized.
    if (index < 0 || static_cast<size_t>(index) >= tables.scenes.size()) return nullptr;
    return &tables.scenes[static_cast<size_t>(index)];
}

}  // namespace

// --- Cities and events -----------------------------------------------------------------------------------------

bool Game::IsUnlockAll() const { return _CHEAT_UNLOCK_ALL != nullptr && *_CHEAT_UNLOCK_ALL != 0; }

void Game::ResetCityEventLocks() { m_progress.cityEventLocks = NewGameCityEventLocks(); }

// Kit unlock levels are not saved: they come from the trees, so a new game must not keep the old career's.
void Game::RelockTuningKits() {
    // Afterwards the kits stay at the locked level until the trees are applied again through
    // UpdateTracksUnlocking or the two UnlockItems methods.
    for (TUNING_KIT& kit : m_gameCfg.kits) {
        kit.unlockLevel = k_TuningKitLockedLevel;
    }
}

bool Game::IsCityLocked(int city) {
    // A scene outside package 0 is reported as not locked, the opposite of isCityEventLocked,
    // which reports an unknown city or slot as locked.
    if (city < 0 || city >= m_tables.package0SceneCount) return false;
    if (IsUnlockAll()) return false;
    return AllCityEventsLocked(m_progress, city);
}

bool Game::isCityEventLocked(int city, int slot) {
    // Tested before the range check, so with everything unlocked even a city outside the career
    // table reads as open. Callers that go on to index a table must check the range themselves.
    if (IsUnlockAll()) return false;
    if (!IsCareerCity(city) || !IsEventSlot(slot)) return true;
    return m_progress.cityEventLocks[static_cast<size_t>(LockIndex(city, slot))] != k_EventOpen;
}

int Game::GetUnlockedCitiesCount() {
    int count = 0;
    for (int city = 0; city < m_tables.package0SceneCount; ++city)
        if (!IsCityLocked(city)) ++count;
    return count;
}

int Game::GetUnlockedCityEventsCount(int city) {
    int count = 0;
    for (int slot = 0; slot < k_SceneEventSlots; ++slot)
        if (!isCityEventLocked(city, slot)) ++count;
    return count;
}

// Opens slot 0 alone, and only in a city with no open slot; false means that nothing changed. It
// goes by the stored locks, so the unlock-all switch does not stop it, and it sets no new-city
// mark.
bool Game::DoUnlockCity(int city) {
    if (!IsCareerCity(city) || city >= m_tables.package0SceneCount || !AllCityEventsLocked(m_progress, city))
        return false;
    m_progress.cityEventLocks[static_cast<size_t>(LockIndex(city, 0))] = k_EventOpen;
    return true;
}

// The first slot with that race type wins if a city holds it twice. Scenes of every package are
// accepted here, so UpdateEventsWon still has to check that the city belongs to the career.
int Game::GetSlotIdxForCityEventTypePair(int city, int raceType) {
    if (city < 0 || static_cast<size_t>(city) >= m_tables.scenes.size()) return k_NoSlot;
    const SceneInfo& scene = m_tables.scenes[static_cast<size_t>(city)];
    for (int slot = 0; slot < k_SceneEventSlots; ++slot)
        if (scene.eventSlots[static_cast<size_t>(slot)].raceType == raceType) return slot;
    return k_NoSlot;
}

int Game::GetTypeForCityEventSlotPair(int city, int slot) {
    // 0 stands for no event, as it lies below the race types 1-12.
    if (city < 0 || static_cast<size_t>(city) >= m_tables.scenes.size() || !IsEventSlot(slot)) return 0;
    return m_tables.scenes[static_cast<size_t>(city)].eventSlots[static_cast<size_t>(slot)].raceType;
}

// Picks the first open slot that was never played. With slots 0-2 open and 0 and 2 played, the
// answer is 1; once 1 has been played too, it is 2. With no open slot it is −1.
int Game::GetNextEventSlotToPlay(int city) {
    const CGameSettings& profile = Profile();
    for (int slot = 0; slot < k_SceneEventSlots; ++slot) {
        if (isCityEventLocked(city, slot)) continue;
        // The career check guards the index into m_timesPlayed: with everything unlocked, a city
        // outside the table gets this far and is answered with its first slot.
        if (!IsCareerCity(city) || profile.m_timesPlayed[static_cast<size_t>(LockIndex(city, slot))] == 0) return slot;
    }
    // Every open slot has been played: the furthest one.
    for (int slot = k_SceneEventSlots - 1; slot >= 0; --slot)
        if (!isCityEventLocked(city, slot)) return slot;
    return k_NoSlot;
}

// Answers from the trees and the profile's counters, not from the stored locks. A record that is
// not reached yet gives the same 100 as an item that no record names.
int Game::getEventUnlockLevel(int city, int slot, int tree) {
    const CGameSettings& profile = Profile();
    switch (tree) {
        case UNLOCK_TREE_COMPLETION:
            return FirstThreshold(m_gameCfg.completionTree, UpTo(profile.m_nCompletionLevel),
                                  Item(UNLOCK_ITEM_CITY_EVENT, city, slot))
                .value_or(k_NotUnlocked);
        case UNLOCK_TREE_EVENTS_WON:
            return FirstThreshold(m_gameCfg.eventsWonTree, UpTo(profile.m_nEventsWon),
                                  Item(UNLOCK_ITEM_CITY_EVENT, city, slot))
                .value_or(k_NotUnlocked);
        default:
            return k_NotUnlocked;
    }
}

int Game::GetUnlockedBy(int) { return -1; }

int Game::getRaceTypeStringID(int raceType, bool) {
    // The upper bound is inclusive because race types count from 1: type 12 is valid and uses row
    // 11.
    if (raceType < RACE_TYPE_NORMAL || raceType > k_RaceTypeCount) return k_StrUnknownRaceType;
    return k_RaceTypeTexts[static_cast<size_t>(raceType - RACE_TYPE_NORMAL)].name;
}

int Game::getEventTipShort(int raceType) {
    if (raceType < RACE_TYPE_NORMAL || raceType > k_RaceTypeCount) return k_StrUnknownRaceType;
    return k_RaceTypeTexts[static_cast<size_t>(raceType - RACE_TYPE_NORMAL)].shortTip;
}

// --- Completion level and events won --------------------------------------------------------------------------

int Game::GetCompletionPercent() {
    const int32_t points = Profile().m_nPoints;
    int reached = 0;
    // Despite its name this yields a level, the index of the last threshold reached. With
    // thresholds 0, 100, 300 and 150 points, two are reached and the level is 1; with fewer points
    // than the first threshold it is −1. Counting stops at the first threshold not reached, so the
    // thresholds have to ascend.
    while (reached < k_CompletionLevels && m_gameCfg.completionThresholds[static_cast<size_t>(reached)] <= points)
        ++reached;
    return reached - 1;
}

bool Game::UpdateCompletionLevel() {
    CGameSettings& profile = Profile();
    // The old level is read before it is overwritten so that the answer is true only on a rise.
    // The level can also fall when points are lost, while m_nBestLevel keeps the highest one seen.
    const int32_t before = profile.m_nCompletionLevel;
    const int32_t level = GetCompletionPercent();
    profile.m_nBestLevel = std::max(profile.m_nBestLevel, level);
    profile.m_nCompletionLevel = level;
    return level > before;
}

bool Game::UpdateEventsWon() {
    const int city = m_params.city;
    const int slot = GetSlotIdxForCityEventTypePair(city, m_params.raceType);
    if (slot == k_NoSlot || !IsCareerCity(city)) return false;
    CGameSettings& profile = Profile();
    // Each city slot counts once: winning it again returns false and leaves m_nEventsWon alone,
    // which keeps the counter in step with the won flags.
    if (profile.IsEventWon(city, slot)) return false;
    profile.SetEventWon(city, slot);
    ++profile.m_nEventsWon;
    return true;
}

int Game::UpdateTracksUnlocking(int, int) {
    // The order settles a kit that both trees have reached: this pass sets its level to 0, then
    // the completion pass overwrites that with its own threshold. The kit stays open, because that
    // threshold is at or below the current level.
    UnlockItemsForEventsWon();
    UnlockItemsForCompletionLevel(Profile().m_nCompletionLevel, false);
    return 1;
}

void Game::UnlockItemsForCompletionLevel(int level, bool) {
    // Level 0 is a new game: the cars of the reached records are the starting cars.
    const bool startingCars = level == 0;
    for (const UnlockRecord& record : m_gameCfg.completionTree) {
        // Each reached record is applied again, not just those of the newest level, so a jump from
        // level 2 to 5 also applies records 3 and 4. Repeating a pass is harmless: the locks and
        // levels are set to the same values.
        if (record.threshold > level) continue;
        for (int i = 0; i < ItemCount(record); ++i) {
            const UnlockItem& item = record.items[static_cast<size_t>(i)];
            switch (item.type) {
                case UNLOCK_ITEM_CAR:
                    // Only at level 0 do car items give ownership; at higher levels they are
                    // passed over and cars come from BuyCarModel.
                    if (startingCars && IsProfileCarModel(item.a)) Profile().SetCarOwned(item.a, true);
                    break;
                case UNLOCK_ITEM_CITY_EVENT:
                    OpenCityEvent(m_progress, item, m_tables.package0SceneCount, IsUnlockAll());
                    break;
                case UNLOCK_ITEM_TUNING_KIT:
                    // Stores the record's threshold rather than the level reached. A kit with
                    // threshold 3 opened at level 5 therefore locks again if the level drops to 2.
                    SetKitUnlockLevel(m_gameCfg, item.a, item.b, record.threshold);
                    break;
                default:  // decals and rims: their locks are worked out when asked
                    break;
            }
        }
    }
}

void Game::UnlockItemsForEventsWon() {
    const int32_t won = Profile().m_nEventsWon;
    for (const UnlockRecord& record : m_gameCfg.eventsWonTree) {
        if (record.threshold > won) continue;
        for (int i = 0; i < ItemCount(record); ++i) {
            const UnlockItem& item = record.items[static_cast<size_t>(i)];
            if (item.type == UNLOCK_ITEM_CITY_EVENT)
                OpenCityEvent(m_progress, item, m_tables.package0SceneCount, IsUnlockAll());
            // The level is 0 and not the record's threshold because IsTuningKitLocked compares it
            // with the completion level, and this threshold counts events won.
            if (item.type == UNLOCK_ITEM_TUNING_KIT) SetKitUnlockLevel(m_gameCfg, item.a, item.b, 0);
        }
    }
}

// Looks at one city per call, and `found` carries over between calls: once it is true, further
// calls leave the outputs as they are. The return value is 1 on every path, so the result must be
// read from `found`.
int Game::TraverseUnlockTree(int city, int& outCity, int& outSlot, bool& found) {
    if (found) {
        debug_out("DATA ALREADY FOUND. RETURNING\n");
        return 1;
    }
    debug_out("PROCESSING NODE %d\n", city);
    if (!IsCareerCity(city)) return 1;
    const CGameSettings& profile = Profile();
    for (int slot = 0; slot < k_SceneEventSlots; ++slot) {
        // Only the play count matters here; whether the slot is locked is not asked.
        if (profile.m_timesPlayed[static_cast<size_t>(LockIndex(city, slot))] != 0) continue;
        outCity = city;
        outSlot = slot;
        found = true;
        debug_out("FOUND track: %d event: %d\n", city, slot);
        break;
    }
    return 1;
}

// --- Unlock levels ----------------------------------------------------------------------------------------------

int Game::getCarUnlockLevel(int model, bool skipCompletionTree) {
    // The car tied to the last achievement is open at level 0 once that achievement is earned;
    // until then the trees decide, as for other cars.
    if (GetCarIndex(model) == k_AchievementCarIndex && !IsAchievementLocked(ACHIEVEMENT_ALL_ACHIEVEMENTS)) return 0;
    // Reached or not: the menus show the level a car waits for.
    if (!skipCompletionTree)
        if (const auto level = FirstThreshold(m_gameCfg.completionTree, Always(), Item(UNLOCK_ITEM_CAR, model)))
            return *level;
    // The events-won threshold itself is returned only to callers that skipped the completion
    // tree. Others get −1, so that a number of wins is not mistaken for a completion level.
    if (const auto won = FirstThreshold(m_gameCfg.eventsWonTree, Always(), Item(UNLOCK_ITEM_CAR, model)))
        return skipCompletionTree ? *won : k_UnlockedByEventsWon;
    return k_NotUnlocked;
}

int Game::getDecalUnlockLevel(int decal, bool eventsWonThreshold) {
    // Decal 0 needs no record in the trees. A caller asking for the events-won threshold still
    // goes through the lookup.
    if (decal == 0 && !eventsWonThreshold) return 0;
    return ReachedUnlockLevel(m_gameCfg, UNLOCK_ITEM_DECAL, decal, eventsWonThreshold);
}

int Game::getRimsUnlockLevel(int rims) {
    // Rims 0 need no record in the trees and are open from level 0.
    if (rims == 0) return 0;
    return ReachedUnlockLevel(m_gameCfg, UNLOCK_ITEM_RIMS, rims, false);
}

// Works from the trees, whereas IsTuningKitLocked reads the level stored in the kit itself.
int Game::getTuningUnlockValue(int kitType, int kitLevel, int tree) {
    const CGameSettings& profile = Profile();
    switch (tree) {
        case UNLOCK_TREE_COMPLETION:
            return FirstThreshold(m_gameCfg.completionTree, UpTo(profile.m_nCompletionLevel),
                                  Item(UNLOCK_ITEM_TUNING_KIT, kitType, kitLevel))
                .value_or(k_NotUnlocked);
        case UNLOCK_TREE_EVENTS_WON:
            return FirstThreshold(m_gameCfg.eventsWonTree, UpTo(profile.m_nEventsWon),
                                  Item(UNLOCK_ITEM_TUNING_KIT, kitType, kitLevel))
                .value_or(k_NotUnlocked);
        default:
            return k_NotUnlocked;
    }
}

bool Game::IsDecalLocked(int decal) {
    if (IsUnlockAll() || decal < 0 || decal >= k_DecalSlots) return false;
    return Profile().m_nEventsWon < getDecalUnlockLevel(decal, false);
}

int Game::GetUnlockedDecals() {
    int count = 0;
    for (int decal = 0; decal < k_UnlockedDecalsCounted; ++decal)
        if (!IsDecalLocked(decal)) ++count;
    return count;
}

bool Game::IsRimsLocked(int rims) {
    if (IsUnlockAll()) return false;
    // Rims with threshold 6 answer 100 at level 4, so they are locked; at level 6 they answer 6,
    // and 6 is not less than 6, so they are open.
    return Profile().m_nCompletionLevel < getRimsUnlockLevel(rims);
}

bool Game::IsTuningKitLocked(int category, int kitType, int n) {
    if (IsUnlockAll()) return false;
    const TUNING_KIT* kit = GetTuningKit(category, kitType, n);
    // A kit that does not exist counts as locked. The level compared is the one the last pass over
    // the trees stored.
    return kit == nullptr || Profile().m_nCompletionLevel < kit->unlockLevel;
}

// --- Cars -------------------------------------------------------------------------------------------------------

bool Game::IsCarLocked(int, int) { return false; }
bool Game::IsCarModelOwned(int, int) { return true; }
int Game::GetUnlockedCarsCount() { return std::max(m_tables.package0CarCount, 0); }
int Game::GetOwnedCarsCount() { return k_OwnedCarsTableSize; }

int Game::getCarModelPrice(int model, bool free) {
    if (free) return 0;
    return GetCarBuyPrice(GetCarIndex(model));
}

// A model without an owned flag in the profile cannot be bought: the money would buy nothing.
bool Game::CanBuyCarModel(int model, int) {
    const CGameSettings& profile = Profile();
    // The range check comes first because the owned flag is looked up by model. Money equal to the
    // price is enough.
    return IsProfileCarModel(model) && !profile.IsCarOwned(model) && getCarModelPrice(model, false) <= profile.m_nMoney;
}

int Game::BuyCarModel(int model, bool free) {
    // A free request answers 0 without setting the owned flag, charging or saving.
    if (free) return 0;
    CGameSettings& profile = Profile();
    const int price = getCarModelPrice(model, false);
    // Refused before anything is changed, so the flag, the money and the achievement total stay as
    // they were. Ownership is not tested here; CanBuyCarModel is the method that turns down an
    // owned car.
    if (!IsProfileCarModel(model) || price > profile.m_nMoney) return k_BuyRefused;
    profile.SetCarOwned(model, true);
    profile.m_nMoney -= price;
    SetAchievementCrtStatus(ACHIEVEMENT_MONEY_SPENT, GetAchievementCrtStatus(ACHIEVEMENT_MONEY_SPENT) + price);
    // Saving comes last so that the flag, the money and the achievement total are in place. The
    // purchase stands in memory whatever the save answers.
    return SaveData(false);
}

int Game::GetCarType(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_tables.cars.size()) return 0;
    return m_tables.cars[static_cast<size_t>(index)].carType;
}

// --- Tuning kits ------------------------------------------------------------------------------------------------

int Game::GetTuningCategoryKitsCount(eTUNING_CATEGORY category) {
    int count = 0;
    for (int i = 0; i < m_gameCfg.kitCount; ++i)
        if (m_gameCfg.kits[static_cast<size_t>(i)].category == category) ++count;
    return count;
}

int Game::GetTuningCategoryTypesCount(eTUNING_CATEGORY category) {
    // Marks types instead of counting kits, so the levels of one type count once: engine kits of
    // types 0, 0, 0 and 1 give 2.
    std::array<bool, k_TuningKitTypeCount> seen{};
    for (int i = 0; i < m_gameCfg.kitCount; ++i) {
        const TUNING_KIT& kit = m_gameCfg.kits[static_cast<size_t>(i)];
        // The range check on the type protects the index into `seen`, since the type comes from
        // the kit table.
        if (kit.category == category && kit.type >= 0 && kit.type < k_TuningKitTypeCount)
            seen[static_cast<size_t>(kit.type)] = true;
    }
    return static_cast<int>(std::count(seen.begin(), seen.end(), true));
}

int Game::GetTuningKitIndex(int category, int kitType, int n) {
    // A negative n would only be counted further down below and would never match 0.
    if (n < 0) return k_NoKit;
    for (int i = 0; i < m_gameCfg.kitCount; ++i) {
        const TUNING_KIT& kit = m_gameCfg.kits[static_cast<size_t>(i)];
        // n drops only on a kit that matches category and type, because && stops early otherwise.
        // With n = 1 and matches at 4 and 9, the first match lowers n to 0 and the second returns
        // 9.
        if (kit.category == category && kit.type == kitType && n-- == 0) return i;
    }
    return k_NoKit;
}

// Points into the kit table itself, so a change through the pointer changes the kit for everyone;
// nullptr means there is no such kit.
TUNING_KIT* Game::GetTuningKit(int category, int kitType, int n) {
    const int index = GetTuningKitIndex(category, kitType, n);
    return index == k_NoKit ? nullptr : &m_gameCfg.kits[static_cast<size_t>(index)];
}

int Game::GetTuningKitUnlockLevel(int index) {
    if (index < 0 || index >= m_gameCfg.kitCount) return k_NotUnlocked;
    return m_gameCfg.kits[static_cast<size_t>(index)].unlockLevel;
}

int Game::GetIconForTuningKit(int, int kitType, int kitLevel) {
    // Type 2, level 1 gives 5 + 3 × 2 + 1 = 12. Neither number is checked here.
    return k_FirstKitIcon + k_TuningKitLevels * kitType + kitLevel;
}

int Game::GetTuningTypeNameStringIdx(int category, int kitType) {
    if (kitType < 0 || kitType >= k_TuningKitTypeCount) return k_NoString;
    const KitTypeName& entry = k_KitTypeNames[static_cast<size_t>(kitType)];
    return entry.category == category ? entry.name : k_NoString;
}

bool Game::BuyTuningKit(int model, int category, int kitType, int n) {
    const int index = GetTuningKitIndex(category, kitType, n);
    if (index == k_NoKit) return false;
    CGameSettings& profile = Profile();
    KitMark* mark = profile.GetKitMark(model, index);
    const int32_t price = m_gameCfg.kits[static_cast<size_t>(index)].price;
    // Covers a kit mark that the profile does not have, a kit already owned and too little money,
    // all before any change. The unlock level is not consulted, so a caller that cares asks
    // IsTuningKitLocked first.
    if (mark == nullptr || mark->owned != 0 || price > profile.m_nMoney) return false;
    // Buying only marks the kit as owned; fitting it takes a separate call to EquipTuningKit.
    mark->owned = 1;
    profile.m_nMoney -= price;
    SaveData(false);
    return true;
}

bool Game::EquipTuningKit(int model, int category, int kitType, int n) {
    const int index = GetTuningKitIndex(category, kitType, n);
    if (index == k_NoKit) return false;
    CGameSettings& profile = Profile();
    KitMark* chosen = profile.GetKitMark(model, index);
    // Checked before the loop clears the marks, so a refused call leaves the present kit fitted.
    if (chosen == nullptr || chosen->owned == 0) return false;
    // One kit of a type is fitted at a time.
    for (int i = 0; i < m_gameCfg.kitCount; ++i) {
        const TUNING_KIT& kit = m_gameCfg.kits[static_cast<size_t>(i)];
        if (kit.category != category || kit.type != kitType) continue;
        if (KitMark* mark = profile.GetKitMark(model, i)) mark->equipped = 0;
    }
    // Has to follow the loop, which clears the chosen kit's own mark along with the others.
    // Nothing is saved here.
    chosen->equipped = 1;
    return true;
}

// --- Girls --------------------------------------------------------------------------------------------------------

int Game::getGirlUnlockLevel(int girl) {
    // The answer for an unknown girl is 100, which IsGirlUnlocked then compares like any other
    // level.
    if (girl < 0 || girl >= k_Girls) return k_NotUnlocked;
    return m_gameCfg.girls[static_cast<size_t>(girl)].unlockLevel;
}

bool Game::IsGirlUnlocked(int girl) {
    if (IsUnlockAll()) return true;
    // The level is worked out afresh from the points, so a girl can open before
    // UpdateCompletionLevel has stored the new level.
    return getGirlUnlockLevel(girl) <= GetCompletionPercent();
}

int Game::GetUnlockedGirlsCount() {
    int count = 0;
    for (int girl = 0; girl < k_Girls; ++girl)
        if (IsGirlUnlocked(girl)) ++count;
    return count;
}

float Game::GetGirlBonus(int bonus) {
    const int girl = Profile().m_nSelectedGirl;
    // A selection outside the table, such as a negative one, gives no bonus instead of reading
    // past the array.
    if (girl < 0 || girl >= k_Girls || bonus < 0 || bonus >= k_GirlBonuses) return 0.0f;
    // Bonuses are stored as whole percents: 25 becomes 0.25. The cast comes before the division,
    // as an integer division would turn anything below 100 into 0.
    return static_cast<float>(m_gameCfg.girls[static_cast<size_t>(girl)].bonus[static_cast<size_t>(bonus)]) /
           k_PercentPerUnit;
}

// --- Money and scene records --------------------------------------------------------------------------------------

int Game::GetPlayerMoney() { return Profile().m_nMoney; }

void Game::LimitArcadeMoney() {
    CGameSettings& profile = Profile();
    // Only the top is cut: 250000000 becomes 210000000, and smaller amounts are left alone.
    profile.m_nPoints = std::min(profile.m_nPoints, k_ArcadeMoneyLimit);
    profile.m_nMoney = std::min(profile.m_nMoney, k_ArcadeMoneyLimit);
}

void Game::SetCrtScene_BestTime(int ms) {
    // Unsigned: a time that wrapped negative never beats a real one.
    if (SceneInfo* scene = SceneRecord(m_tables, GetSceneIndex(m_params.sceneId)))
        if (static_cast<uint32_t>(ms) < static_cast<uint32_t>(scene->bestTime)) scene->bestTime = ms;
}

void Game::SetCrtScene_BestScore(int score) {
    if (SceneInfo* scene = SceneRecord(m_tables, GetSceneIndex(m_params.sceneId)))
        if (static_cast<uint32_t>(score) > static_cast<uint32_t>(scene->bestScore)) scene->bestScore = score;
}

void Game::SetCrtScene_ShortcutUnlocked(int shortcut, bool unlocked) {
    SceneInfo* scene = SceneRecord(m_tables, GetSceneIndex(m_params.sceneId));
    // An unknown scene or shortcut is ignored here, and GetCrtScene_ShortcutUnlocked reads it as
    // not unlocked.
    if (scene == nullptr || shortcut < 0 || shortcut >= k_SceneShortcutFlags) return;
    scene->shortcutFlags[static_cast<size_t>(shortcut)] = unlocked ? 1 : 0;
}

bool Game::GetCrtScene_ShortcutUnlocked(int shortcut) {
    const SceneInfo* scene = SceneRecord(m_tables, GetSceneIndex(m_params.sceneId));
    if (scene == nullptr || shortcut < 0 || shortcut >= k_SceneShortcutFlags) return false;
    return scene->shortcutFlags[static_cast<size_t>(shortcut)] != 0;
}

void Game::Refresh_ScenesSprites(int oldScene, int newScene) {
    // An index outside the table counts as package 0, the package that needs no picture changes,
    // so callers may pass an index such as −1 for no scene.
    const auto packageOf = [this](int scene) {
        return (scene >= 0 && static_cast<size_t>(scene) < m_tables.scenes.size())
                   ? m_tables.scenes[static_cast<size_t>(scene)].packageId
                   : 0;
    };
    const int oldPackage = packageOf(oldScene);
    const int newPackage = packageOf(newScene);
    if (oldPackage == newPackage) return;
    // Package 0's city pictures stay loaded with the menus; only other packages' pictures come and go.
    if (newPackage != 0) {
        // TODO: SetSpriteNeeded(new scene's picture sprite, true, newPackage), then refresh newPackage's sprites,
        //       once the sprite packs exist
    }
    if (oldPackage != 0) {
        // TODO: SetSpriteNeeded(old scene's picture sprite, false, oldPackage), then refresh oldPackage's
        //       sprites, once the sprite packs exist
    }
}

// --- Race result --------------------------------------------------------------------------------------------------

int Game::GameRankByType() {
    // 0 means no place: the race type is unknown, there is no scene, or the scene has no player
    // car.
    if (m_params.raceType < RACE_TYPE_NORMAL || m_params.raceType > k_RaceTypeCount || m_pScene == nullptr) return 0;
    const CCar* player = m_pScene->GetPlayerCar();
    return player != nullptr ? player->m_place : 0;
}

bool Game::GameWonByType() {
    if (m_pScene == nullptr) return false;
    bool finished = false;
    bool won = false;
    int place = 0;
    // The call fills three results, of which only `won` is used. Without a scene the method has
    // already answered false.
    m_pScene->isGameFinished(finished, won, place);
    return won;
}
