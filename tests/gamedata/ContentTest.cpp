// The sample game's tables checked for the mistakes that would spoil play: a city with a race type twice,
// levels that do not rise, an item no tree opens, a count over its cap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "content/Cars.h"
#include "content/Cities.h"
#include "content/GameConfig.h"
#include "content/Progression.h"
#include "content/Settings.h"
#include "formats/CfgWriter.h"
#include "ids/CfgKeys.h"
#include "ids/RaceTypes.h"
#include "ids/TuningKits.h"
#include "ids/UnlockItems.h"

namespace {

// Says whether winning a slot of this race type is possible at all. The city test adds the results
// up, and that total bounds the thresholds of the events-won tree.
bool Winnable(int raceType) {
    return raceType != RACE_TYPE_POINTS && raceType != RACE_TYPE_GHOST && raceType != RACE_TYPE_TEST_DRIVE &&
           raceType != RACE_TYPE_ACADEMY;
}

// {kind, a, b} → the threshold of every record naming it.
std::multimap<std::tuple<int, int, int>, int> Items(const std::vector<UnlockRecord>& tree) {
    // A multimap keeps repeated keys, so count() shows an item that two records open; a plain map
    // would merge them and hide the mistake.
    std::multimap<std::tuple<int, int, int>, int> items;
    for (const UnlockRecord& r : tree)
        for (int i = 0; i < r.itemCount; ++i)
            items.insert({{r.items[i].type, r.items[i].a, r.items[i].b}, r.threshold});
    return items;
}

}  // namespace

TEST(Content, CitiesOfferDistinctEventsAndFilledTargets) {
    int winnable = 0;
    for (const CityContent& c : Cities()) {
        // The set drops repeats: slots holding types 1, 2, 2, 3 would leave a size of 3 and fail.
        std::set<int> types(c.slotRaceTypes.begin(), c.slotRaceTypes.end());
        EXPECT_EQ(types.size(), 4u) << "a race type twice in one city";
        for (int t : c.slotRaceTypes) winnable += Winnable(t);
        EXPECT_TRUE(c.regionKey == k_RegionKeyEU || c.regionKey == k_RegionKeyUS);
        EXPECT_GE(c.driftTarget, 12000);
        EXPECT_LE(c.driftTarget, 25000);
        EXPECT_GE(c.cashTarget, 4000);
        EXPECT_LE(c.cashTarget, 9000);
        EXPECT_GE(c.takedownTarget, 4);
        EXPECT_LE(c.takedownTarget, 6);
        EXPECT_EQ(c.bustsLimit, 3);
        EXPECT_GE(c.lapLengthMetres, 1800);
        EXPECT_LE(c.lapLengthMetres, 3800);
        EXPECT_GT(c.extentXMetres, 0.0f);
        EXPECT_GT(c.extentZMetres, 0.0f);
        // The track map draws a world unit per 1/1000 pixel and must fit 140 pixels.
        EXPECT_LE(c.extentXMetres * k_WorldUnitsPerMetre, 140000.0f);
    }
    // Pinned exactly, so moving one slot between a winnable and an unwinnable type fails here.
    // Recheck the highest events-won threshold, 23, when this number changes.
    EXPECT_EQ(winnable, 41);
    // Harborline: 3 × 2400 m at 80 % of 230 km/h × 65 % (33.22 m/s) is 216.7 s; plus 15 %, 249.2 s.
    EXPECT_EQ(TimeLimitSeconds(Cities()[CITY_HARBORLINE]), 250);
}

TEST(Content, CarsVaryInEveryClassAndFamily) {
    int perClass[k_CarClassCount] = {};
    int perFamily[k_EngineFamilyCount] = {};
    int64_t prices = 0;
    for (const PlayerCarContent& car : PlayerCars()) {
        // Class and family index the counters directly, so each must stay below the matching count
        // constant.
        ++perClass[car.carClass];
        ++perFamily[car.engineFamily];
        prices += car.price;
        // Comparing two truths checks both directions: a bike with a car engine fails, and so does
        // a car with the bike engine.
        EXPECT_EQ(CarType(car) == CAR_TYPE_BIKE, car.engineFamily == ENGINE_BIKE);
    }
    for (int n : perClass) EXPECT_GE(n, 5);
    for (int n : perFamily) EXPECT_GE(n, 3);
    EXPECT_GT(prices, 1000000);                                // the spending award can be reached
    for (int police = 0; police < k_PoliceCarCount; ++police)  // the police sound like entries 0-2
        EXPECT_LE(PlayerCars()[police].engineFamily, ENGINE_FOUR_TURBO);
    EXPECT_EQ(PoliceCars()[2].objectId, PoliceCars()[0].objectId + 2);
}

TEST(Content, CompletionLevelsRiseAndTheTreeOpensEverything) {
    const std::vector<int32_t> t = CompletionThresholds();
    // ASSERT ends the test on a wrong size, before the fixed indexes below could read past the
    // end.
    ASSERT_EQ(t.size(), size_t(k_CompletionLevels));
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 2150);
    EXPECT_EQ(t[48], 441600);
    // Equal neighbours fail too, since a level that costs nothing more than the one before would
    // be passed at once.
    for (size_t l = 1; l < t.size(); ++l) EXPECT_GT(t[l], t[l - 1]) << "level " << l;

    const std::vector<UnlockRecord> tree = CompletionTree();
    const auto items = Items(tree);
    for (int model = 0; model < k_PlayerCarCount; ++model) {
        // The secret car must be absent from this tree, while each other car appears exactly once.
        const int expected = model == k_SecretCar ? 0 : 1;
        EXPECT_EQ(items.count({UNLOCK_ITEM_CAR, model, 0}), size_t(expected)) << "car " << model;
    }
    // Threshold 0 is met from the start. The tree's thresholds run on a small scale (33 and 37
    // below), unlike the values in t, which reach 441600.
    for (int model : {0, 1, 3}) EXPECT_EQ(items.find({UNLOCK_ITEM_CAR, model, 0})->second, 0);
    for (int type = 0; type < k_TuningKitTypeCount; ++type)
        for (int level = 0; level < k_TuningKitLevels; ++level)
            EXPECT_EQ(items.count({UNLOCK_ITEM_TUNING_KIT, type, level}), 1u) << "kit " << type << "/" << level;
    EXPECT_EQ(items.find({UNLOCK_ITEM_TUNING_KIT, KIT_INJECTORS, 2})->second, 33);
    EXPECT_EQ(items.find({UNLOCK_ITEM_RIMS, 18, 0})->second, 37);
    // Strictly rising also means no threshold has two records, so items opened together must share
    // one record and its item cap.
    for (size_t r = 1; r < tree.size(); ++r) EXPECT_GT(tree[r].threshold, tree[r - 1].threshold);
}

TEST(Content, WinsOpenCitiesSlotBySlot) {
    const std::vector<UnlockRecord> tree = EventsWonTree();
    const auto items = Items(tree);
    // From city 1 on, these cases fit 2 × (city − 1) + slot: city 2, slot 3 gives 2 + 3 = 5, and
    // city 11, slot 3 gives 20 + 3 = 23.
    const struct { int city, slot, wins; } cases[] = {{0, 0, 0}, {1, 3, 3}, {2, 0, 2}, {2, 3, 5}, {11, 3, 23}};
    for (const auto& c : cases) {
        // Stops unless there is exactly one match, so the find() below has an entry to
        // dereference.
        ASSERT_EQ(items.count({UNLOCK_ITEM_CITY_EVENT, c.city, c.slot}), 1u);
        EXPECT_EQ(items.find({UNLOCK_ITEM_CITY_EVENT, c.city, c.slot})->second, c.wins) << c.city << "/" << c.slot;
    }
    EXPECT_EQ(items.find({UNLOCK_ITEM_DECAL, 0, 0})->second, 0);
    EXPECT_EQ(items.find({UNLOCK_ITEM_DECAL, 18, 0})->second, 18);
    EXPECT_EQ(tree.back().threshold, 23);  // within the 41 events that can be won
}

TEST(Content, EveryTableFitsItsCap) {
    const GameCfgData d = GameConfig();
    EXPECT_EQ(d.eventValues.size(), size_t(k_PointEventRows));
    EXPECT_EQ(d.crimeThresholds.size(), size_t(k_CrimeLevels));
    EXPECT_EQ(d.placeRewards.size(), size_t(k_PlaceRewards));
    EXPECT_EQ(d.girls.size(), size_t(k_Girls));
    EXPECT_EQ(d.kits.size(), size_t(k_MaxTuningKits));
    EXPECT_EQ(d.completionThresholds.size(), size_t(k_CompletionLevels));
    // Overrides may be fewer than their cap, whereas the tables above must fill theirs exactly.
    EXPECT_LE(d.moneyOverrides.size(), size_t(k_MaxMoneyOverrides));
    for (const auto* tree : {&d.completionTree, &d.eventsWonTree})
        for (const UnlockRecord& r : *tree) EXPECT_LE(r.itemCount, k_MaxUnlockItems);
    EXPECT_NE(d.aiParams[38], 0);  // the follow distance divides
    Bytes bytes;
    // The writer returns false for a count over its cap or a value beyond an int16, so this also
    // covers ranges not compared above.
    EXPECT_TRUE(WriteGameCfg(d, bytes));
    Library0Data lib0 = Library0();
    EXPECT_EQ(lib0.scenes.size(), size_t(k_CityCount));
    EXPECT_EQ(lib0.mapOffsets.size(), size_t(k_CityCount));
    EXPECT_EQ(lib0.playerCars.size(), size_t(k_PlayerCarCount));
}

// The settings file read the way the game reads it: every key once, in order, the nitro lasting seconds; the
// lower-case leftover names no key.
TEST(Content, SettingsFileNamesEveryKeyInOrder) {
    const std::string text = WriteCfg(SettingsFileLines());
    std::vector<std::string> keys;
    std::map<std::string, float> values;
    size_t start = 0;
    // Each line must end in a newline, the last included: without one, find() gives npos, and npos
    // + 1 wraps round to 0, restarting the scan.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '/') continue;
        // One byte more than the 511 characters sscanf may store, for the terminating zero.
        char key[512] = {};
        float value = 0.0f;
        ASSERT_EQ(std::sscanf(line.c_str(), "%511s %f", key, &value), 2) << line;
        // The vector keeps order and repeats for the checks on sequence; the map serves lookups by
        // name and holds only the last value of a repeated key.
        keys.push_back(key);
        values[key] = value;
    }
    // The extra one is the lower-case leftover, which must come last. A wrong count stops here,
    // before keys is indexed.
    ASSERT_EQ(keys.size(), size_t(CFG_KEY_COUNT + 1));
    for (int k = 0; k < CFG_KEY_COUNT; ++k) EXPECT_EQ(keys[size_t(k)], k_CfgKeys[k].key);
    EXPECT_EQ(keys.back(), "minimap_style");
    EXPECT_EQ(values["NITRO_LV1_TIME"], 40.0f);
    EXPECT_EQ(values["NITRO_LV3_TIME"], 60.0f);
    // Map keys are case-sensitive, so the value of minimap_style cannot stand in for this one.
    EXPECT_EQ(values["MINIMAP_STYLE"], 1.0f);
    // The f suffix matters: the parsed float equals 0.002f, but not the double 0.002.
    EXPECT_EQ(values["MOUSE_SEN"], 0.002f);
    // Checked on the raw text because sscanf ignores the space before the newline.
    EXPECT_NE(text.find("NITRO_CAPACITY 1000 \n"), std::string::npos);
}
