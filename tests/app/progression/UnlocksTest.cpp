// The completion level, the city-event locks, the two unlock trees and the unlock-level queries, on small
// tables made by hand.
#include <gtest/gtest.h>

#include <array>

#include "ProgressionFixture.h"
#include "ids/RaceTypes.h"
#include "ids/TuningKits.h"

namespace {

// The lock table of a new game: only slot 0 of cities 0 and 1 open.
std::array<uint8_t, k_CityEventLocks> NewGameLocks() {
    // Entry city × 4 + slot holds 1 for locked and 0 for open, so entry 4 is slot 0 of city 1.
    // Tests copy this table, open the slots they expect and compare the whole of it, which makes a
    // stray unlock elsewhere fail too.
    std::array<uint8_t, k_CityEventLocks> locks{};
    locks.fill(1);
    locks[0] = 0;
    locks[4] = 0;
    return locks;
}

// --- Completion level -------------------------------------------------------------------------------------------

TEST_F(ProgressionTest, CompletionLevelCountsTheThresholdsThePointsReach) {
    // The level is the index of the last threshold reached, −1 before the first: 2149 points still
    // give level 0 and 2150 give level 1. SetThresholds fills the remaining levels with the
    // largest int32_t, so even 2000000000 points stay at level 3.
    SetThresholds({500, 2150, 4600, 7350});
    const struct {
        int32_t points;
        int level;
    } cases[] = {{0, -1}, {499, -1}, {500, 0}, {2149, 0}, {2150, 1}, {7349, 2}, {7350, 3}, {2000000000, 3}};
    for (const auto& c : cases) {
        profile.m_nPoints = c.points;
        EXPECT_EQ(game.GetCompletionPercent(), c.level) << c.points << " points";
    }

    // Counting stops at the first threshold not reached, even when a later one is.
    SetThresholds({500, 9000, 4600});
    // 5000 points pass 500 but not 9000, so the level stays 0 although the 4600 behind it is
    // covered.
    profile.m_nPoints = 5000;
    EXPECT_EQ(game.GetCompletionPercent(), 0);

    // All 49 reached: level 48.
    for (int level = 0; level < k_CompletionLevels; ++level) game.m_gameCfg.completionThresholds[level] = 100 * level;
    // The thresholds run 0, 100, … 4800, so 4800 points meet the last one exactly; the count must
    // stop at the end of the table.
    profile.m_nPoints = 4800;
    EXPECT_EQ(game.GetCompletionPercent(), 48);
}

TEST_F(ProgressionTest, UpdateCompletionLevelKeepsTheBestLevelReached) {
    SetThresholds({500, 2150, 4600, 7350});
    // The steps share one profile and depend on their order. The current level follows the points
    // down, 4600 → 600 → 100 giving 2, 0, −1, while the best level stays at 2 until 7350 points
    // lift both to 3. Reaching the same level a second time reports no rise.
    const struct {
        int32_t points;
        bool wentUp;
        int level, best;
    } steps[] = {{4600, true, 2, 2}, {4600, false, 2, 2}, {600, false, 0, 2}, {100, false, -1, 2}, {7350, true, 3, 3}};
    for (const auto& s : steps) {
        profile.m_nPoints = s.points;
        EXPECT_EQ(game.UpdateCompletionLevel(), s.wentUp) << s.points << " points";
        EXPECT_EQ(profile.m_nCompletionLevel, s.level) << s.points << " points";
        EXPECT_EQ(profile.m_nBestLevel, s.best) << s.points << " points";
    }
}

TEST_F(ProgressionTest, GirlsUnlockByCompletionLevelAndGiveTheSelectedGirlsBonus) {
    SetThresholds({500, 2150, 4600, 7350});
    // Two girls share level 3, so 7350 points take the count from two straight to four. Level 30
    // is out of reach with the four thresholds set here, so girl 4 opens through the unlock-all
    // flag alone.
    const int32_t levels[k_Girls] = {0, 1, 3, 3, 30};
    for (int g = 0; g < k_Girls; ++g) game.m_gameCfg.girls[g].unlockLevel = levels[g];
    // Bonuses are whole percentages indexed by bonus type: 15 at index 2 is returned as 0.15. An
    // index past the four values gives 0.
    game.m_gameCfg.girls[1].bonus = {0, 20, 15, 0};

    const struct {
        int32_t points;
        int unlocked;
    } cases[] = {{0, 0}, {500, 1}, {2150, 2}, {7350, 4}};
    for (const auto& c : cases) {
        profile.m_nPoints = c.points;
        EXPECT_EQ(game.GetUnlockedGirlsCount(), c.unlocked) << c.points << " points";
    }
    profile.m_nPoints = 0;  // level −1: even a girl of level 0 waits
    EXPECT_FALSE(game.IsGirlUnlocked(0));
    SetUnlockAll(true);
    EXPECT_TRUE(game.IsGirlUnlocked(4));
    EXPECT_EQ(game.GetUnlockedGirlsCount(), 5);
    // The unlock level is the table's own value whatever the flag says, and 100 stands for a girl
    // who does not exist.
    EXPECT_EQ(game.getGirlUnlockLevel(4), 30);
    EXPECT_EQ(game.getGirlUnlockLevel(5), 100);

    profile.m_nSelectedGirl = 1;
    EXPECT_FLOAT_EQ(game.GetGirlBonus(2), 0.15f);
    EXPECT_FLOAT_EQ(game.GetGirlBonus(1), 0.2f);
    EXPECT_FLOAT_EQ(game.GetGirlBonus(4), 0.0f);
    // Both sides of the valid range 0–4 count as no girl selected and must not index the table.
    for (int none : {-1, 5}) {
        profile.m_nSelectedGirl = none;
        EXPECT_FLOAT_EQ(game.GetGirlBonus(1), 0.0f) << "girl " << none;
    }
}

// --- Cities and events ------------------------------------------------------------------------------------------

TEST_F(ProgressionTest, ANewGameOpensTheFirstEventOfTwoCities) {
    // The fixture's constructor has already reset the locks, so this is the state each test starts
    // from.
    EXPECT_EQ(game.m_progress.cityEventLocks, NewGameLocks());
    EXPECT_EQ(game.GetUnlockedCitiesCount(), 2);
    EXPECT_EQ(game.GetNextEventSlotToPlay(0), 0);
    EXPECT_EQ(game.GetUnlockedCityEventsCount(0), 1);
    EXPECT_FALSE(game.IsCityLocked(1));
    EXPECT_TRUE(game.IsCityLocked(2));
    EXPECT_FALSE(game.IsCityLocked(12));  // beyond the scene count
    EXPECT_TRUE(game.isCityEventLocked(0, 1));
    EXPECT_EQ(game.GetFirstUnlockedCityId(), 0);
    EXPECT_EQ(game.GetLastUnlockedCityId(), 1);

    // The flag changes the answers of the queries: all 12 cities count as open, and city 5, with
    // nothing played, offers slot 0.
    SetUnlockAll(true);
    EXPECT_EQ(game.GetUnlockedCitiesCount(), 12);
    EXPECT_FALSE(game.IsCityLocked(2));
    EXPECT_FALSE(game.isCityEventLocked(5, 3));
    EXPECT_EQ(game.GetNextEventSlotToPlay(5), 0);
    EXPECT_EQ(game.GetFirstUnlockedCityId(), 0);
    EXPECT_EQ(game.GetLastUnlockedCityId(), 11);
}

TEST_F(ProgressionTest, FirstAndLastOpenCityAndUnlockingACity) {
    // The new-game slots have to be closed first, or cities 0 and 1 would hide the answers for a
    // career with nothing open. First and last city both fall back to 0 then, the same value as a
    // real city 0; only the count and the slot's −1 tell the cases apart.
    LockEverything();
    EXPECT_EQ(game.GetUnlockedCitiesCount(), 0);
    EXPECT_EQ(game.GetFirstUnlockedCityId(), 0);
    EXPECT_EQ(game.GetLastUnlockedCityId(), 0);
    EXPECT_EQ(game.GetNextEventSlotToPlay(3), -1);

    // One open slot of any number opens a city: city 4 counts through slot 2 alone. Cities 5 and 6
    // between the two stay locked, so the count is 2 and not the width of the range.
    Open(4, 2);
    Open(7, 0);
    EXPECT_EQ(game.GetFirstUnlockedCityId(), 4);
    EXPECT_EQ(game.GetLastUnlockedCityId(), 7);
    EXPECT_EQ(game.GetUnlockedCitiesCount(), 2);

    // Unlocking opens slot 0 and succeeds only for a city whose four slots are all locked. City 4
    // is refused although its slot 0 is still closed, because slot 2 is open; city 12 is past the
    // last one.
    EXPECT_TRUE(game.DoUnlockCity(3));
    EXPECT_EQ(Lock(3, 0), 0);
    EXPECT_FALSE(game.DoUnlockCity(3));  // no longer fully locked
    EXPECT_FALSE(game.DoUnlockCity(4));
    EXPECT_FALSE(game.DoUnlockCity(12));
}

TEST_F(ProgressionTest, NextEventIsTheFirstOpenOneNeverPlayedElseTheHighestOpen) {
    Open(0, 1);
    Open(0, 3);  // city 0: slots 0, 1 and 3 open
    // With 1, 1, 0, 0 the answer is slot 3: slot 2 was never played either, but it is locked and
    // passed over. Once slots 0, 1 and 3 have all been played the highest open one is offered, and
    // plays recorded for the locked slot 2 change nothing.
    const struct {
        std::array<uint8_t, 4> played;
        int slot;
    } cases[] = {{{0, 0, 0, 0}, 0}, {{1, 0, 0, 0}, 1}, {{1, 1, 0, 0}, 3}, {{1, 1, 0, 1}, 3}, {{1, 1, 5, 1}, 3}};
    for (const auto& c : cases) {
        for (int s = 0; s < 4; ++s) profile.m_timesPlayed[static_cast<size_t>(s)] = c.played[static_cast<size_t>(s)];
        EXPECT_EQ(game.GetNextEventSlotToPlay(0), c.slot)
            << int(c.played[0]) << int(c.played[1]) << int(c.played[2]) << int(c.played[3]);
    }

    Open(1, 1);  // city 1: slots 0 and 1 open, both played
    // Play counts use the same city × 4 + slot index as the locks, so 4 and 5 are slots 0 and 1 of
    // city 1. The number of plays does not matter beyond being non-zero.
    profile.m_timesPlayed[4] = 2;
    profile.m_timesPlayed[5] = 3;
    EXPECT_EQ(game.GetNextEventSlotToPlay(1), 1);
}

TEST_F(ProgressionTest, WinningAnEventCountsItOnce) {
    SetCities({{RACE_TYPE_NORMAL, RACE_TYPE_TIME_TRIAL, RACE_TYPE_TEST_DRIVE, RACE_TYPE_LAST_MAN},
               {RACE_TYPE_NORMAL, RACE_TYPE_DRIFT, RACE_TYPE_DUEL, RACE_TYPE_ACADEMY},
               {RACE_TYPE_CASH, RACE_TYPE_NORMAL, RACE_TYPE_VIGILANTE, RACE_TYPE_NORMAL}});
    // The slot is not given directly: it is found by looking for the race type among the city's
    // four slots, so city and race type have to be set together.
    game.m_params.city = 1;
    game.m_params.raceType = RACE_TYPE_DUEL;  // slot 2 of city 1
    EXPECT_TRUE(game.UpdateEventsWon());
    EXPECT_TRUE(profile.IsEventWon(1, 2));
    EXPECT_EQ(profile.m_nEventsWon, 1);
    // The event is already marked as won, so repeating it neither reports a win nor raises the
    // counter that the events-won tree is measured against.
    EXPECT_FALSE(game.UpdateEventsWon());
    EXPECT_EQ(profile.m_nEventsWon, 1);

    game.m_params.raceType = RACE_TYPE_POINTS;  // no such event in city 1
    EXPECT_FALSE(game.UpdateEventsWon());
    EXPECT_EQ(profile.m_nEventsWon, 1);

    // A race type in two slots: the first one is recorded.
    game.m_params.city = 2;
    game.m_params.raceType = RACE_TYPE_NORMAL;
    EXPECT_TRUE(game.UpdateEventsWon());
    EXPECT_TRUE(profile.IsEventWon(2, 1));
    EXPECT_FALSE(profile.IsEventWon(2, 3));
    EXPECT_EQ(profile.m_nEventsWon, 2);

    // The lookups take the city as a zero-based index, and a type missing from the city gives −1
    // just as a missing scene does.
    EXPECT_EQ(game.GetSlotIdxForCityEventTypePair(2, 7), 2);
    EXPECT_EQ(game.GetSlotIdxForCityEventTypePair(2, 6), -1);
    EXPECT_EQ(game.GetSlotIdxForCityEventTypePair(3, 1), -1);  // no such scene
    EXPECT_EQ(game.GetTypeForCityEventSlotPair(0, 3), 2);
}

// --- The unlock trees -------------------------------------------------------------------------------------------

class UnlockTreesTest : public ProgressionTest {
protected:
    static constexpr int32_t k_BeyondTable = 77;  // entries past the kit count, so a write there shows

    // All entries get the marker before SetKits writes the first eight; in the other order the
    // marker would overwrite their level of 100.
    UnlockTreesTest() {
        for (TUNING_KIT& kit : game.m_gameCfg.kits) kit.unlockLevel = k_BeyondTable;
        // Eight kits, index 3 × type + level: types 0 and 1 complete, type 2 only levels 0 and 1.
        constexpr int k_Engine = TUNING_CATEGORY_ENGINE;
        SetKits({{k_Engine, KIT_INTAKE, 1},
                 {k_Engine, KIT_INTAKE, 1},
                 {k_Engine, KIT_INTAKE, 1},
                 {k_Engine, KIT_EXHAUST, 1},
                 {k_Engine, KIT_EXHAUST, 1},
                 {k_Engine, KIT_EXHAUST, 1},
                 {k_Engine, KIT_ECU, 1},
                 {k_Engine, KIT_ECU, 1}});
    }

    // The unlock level of each of the 30 kit entries: the eight kits at 100 but those given.
    std::array<int32_t, k_MaxTuningKits> KitLevels(std::initializer_list<std::pair<int, int32_t>> set) const {
        // KitLevels({{3, 0}}), for example, is 0 at entry 3, 100 at the other entries up to 7 and
        // 77 from entry 8 on.
        std::array<int32_t, k_MaxTuningKits> levels{};
        levels.fill(k_BeyondTable);
        for (int i = 0; i < 8; ++i) levels[static_cast<size_t>(i)] = 100;
        for (const auto& [kit, level] : set) levels[static_cast<size_t>(kit)] = level;
        return levels;
    }
    // Reads every entry, not just the first kitCount, so that a write past the eight kits is seen.
    std::array<int32_t, k_MaxTuningKits> KitLevelsNow() const {
        std::array<int32_t, k_MaxTuningKits> levels{};
        for (size_t i = 0; i < levels.size(); ++i) levels[i] = game.m_gameCfg.kits[i].unlockLevel;
        return levels;
    }
    // Models come out in ascending order, so the expected lists must be sorted too.
    std::vector<int> OwnedModels() const {
        std::vector<int> owned;
        for (int model = 0; model < k_ProfileCarModels; ++model)
            if (profile.IsCarOwned(model)) owned.push_back(model);
        return owned;
    }
    std::vector<int> MarkedCities() const {
        std::vector<int> marked;
        for (int city = 0; city < k_CareerCities; ++city)
            if (game.m_progress.newCityMarks[static_cast<size_t>(city)]) marked.push_back(city);
        return marked;
    }
    // The bad items would hit real entries if only the computed index were checked: CityEvent(3,
    // 4) gives 3 × 4 + 4 = 16, which is slot 0 of city 4. Valid items follow them in the same
    // record, so skipping one must not end the record. The record of level 8 is out of reach for
    // both tests that use this tree.
    void SetCompletionTree() {
        game.m_gameCfg.completionTree = {
            // Items naming a model, kit, city or slot outside the tables come first and are passed over.
            Record(0, {Car(100), Car(-1), Kit(2, 2), Kit(0, 3), Kit(-1, 1), CityEvent(12, 0), CityEvent(-1, 2),
                       CityEvent(3, 4), Car(2), Car(7), CityEvent(2, 0), Kit(1, 0), Decal(3), Rims(1)}),
            Record(3, {Kit(0, 2), CityEvent(2, 1), CityEvent(3, 2), Car(9)}),
            Record(5, {Kit(2, 1)}),
            Record(8, {Kit(0, 1), CityEvent(4, 0), Car(11)}),
        };
    }
    // Two wins reach the first two records but not the third. With six scenes, cities 6 and 7 have
    // entries in the lock table but lie outside the package. Callers get the win count from here
    // as well.
    void SetEventsWonTree() {
        game.m_tables.package0SceneCount = 6;
        game.m_gameCfg.eventsWonTree = {
            Record(0, {CityEvent(0, 1), Decal(0), Car(4)}),
            Record(2, {CityEvent(5, 0), Kit(1, 1), CityEvent(7, 0), Kit(2, 2), CityEvent(12, 3)}),
            Record(4, {CityEvent(6, 3), Kit(0, 0)}),
        };
        profile.m_nEventsWon = 2;
    }
};

TEST_F(UnlockTreesTest, CompletionTreeAtLevelZeroGivesTheStartingCars) {
    SetCompletionTree();
    // Only the record with threshold 0 applies. Kit(1, 0) is entry 3 × 1 + 0 = 3, and its unlock
    // level becomes that threshold.
    game.UnlockItemsForCompletionLevel(0, false);

    EXPECT_EQ(OwnedModels(), (std::vector<int>{2, 7}));
    auto locks = NewGameLocks();
    locks[2 * 4 + 0] = 0;
    EXPECT_EQ(game.m_progress.cityEventLocks, locks);
    EXPECT_EQ(MarkedCities(), (std::vector<int>{2}));
    EXPECT_EQ(KitLevelsNow(), KitLevels({{3, 0}}));
}

TEST_F(UnlockTreesTest, CompletionTreeAtALaterLevelSetsKitsToTheirRecordsThreshold) {
    SetCompletionTree();
    // Every record up to level 5 applies, not just the one that matches it: those of 0, 3 and 5.
    // City 2 gets an event from two of them but is marked once.
    game.UnlockItemsForCompletionLevel(5, false);

    EXPECT_EQ(OwnedModels(), std::vector<int>{});  // cars come from the tree only in a new game
    auto locks = NewGameLocks();
    locks[2 * 4 + 0] = 0;
    locks[2 * 4 + 1] = 0;
    locks[3 * 4 + 2] = 0;
    EXPECT_EQ(game.m_progress.cityEventLocks, locks);
    EXPECT_EQ(MarkedCities(), (std::vector<int>{2, 3}));
    // Kit 1 is named only by the record of level 8 and stays at 100.
    EXPECT_EQ(KitLevelsNow(), KitLevels({{3, 0}, {2, 3}, {7, 5}}));
}

TEST_F(UnlockTreesTest, EventsWonTreeOpensEventsAndKitsButMarksOnlyNewCitiesOfThePackage) {
    SetEventsWonTree();
    game.UnlockItemsForEventsWon();

    auto locks = NewGameLocks();
    locks[0 * 4 + 1] = 0;
    locks[5 * 4 + 0] = 0;
    locks[7 * 4 + 0] = 0;
    EXPECT_EQ(game.m_progress.cityEventLocks, locks);
    // City 0 had an open slot already; city 7 lies beyond the six scenes.
    EXPECT_EQ(MarkedCities(), (std::vector<int>{5}));
    // Unlike the completion tree, this one sets the kit to 0 and not to its record's threshold of
    // 2, because wins and completion levels are different scales. Kit(2, 2) would be entry 8, past
    // the eight kits, and is left alone.
    EXPECT_EQ(KitLevelsNow(), KitLevels({{4, 0}}));
    EXPECT_EQ(OwnedModels(), std::vector<int>{});
}

TEST_F(UnlockTreesTest, WithUnlockAllTheTreesOpenEventsWithoutNewCityMarks) {
    SetEventsWonTree();
    // The flag has to be on while the tree is applied. Lock() and MarkedCities() read the tables
    // themselves, so the checks show what was really written and not what the flag makes the
    // queries answer.
    SetUnlockAll(true);
    game.UnlockItemsForEventsWon();
    SetUnlockAll(false);

    EXPECT_EQ(Lock(5, 0), 0);
    EXPECT_EQ(Lock(7, 0), 0);
    EXPECT_EQ(MarkedCities(), std::vector<int>{});
}

TEST_F(UnlockTreesTest, UpdateTracksUnlockingAppliesBothTrees) {
    // Each tree has one record exactly at the profile's value and one just above it, so the limit
    // is inclusive. Level 3 comes from the profile: the zeros passed in the call would not reach
    // the first completion record.
    game.m_gameCfg.completionTree = {Record(3, {CityEvent(4, 1)}), Record(4, {CityEvent(4, 2)})};
    game.m_gameCfg.eventsWonTree = {Record(0, {CityEvent(5, 2)}), Record(1, {CityEvent(5, 3)})};
    profile.m_nCompletionLevel = 3;
    profile.m_nEventsWon = 0;
    EXPECT_EQ(game.UpdateTracksUnlocking(0, 0), 1);

    auto locks = NewGameLocks();
    locks[4 * 4 + 1] = 0;
    locks[5 * 4 + 2] = 0;
    EXPECT_EQ(game.m_progress.cityEventLocks, locks);
}

// --- Unlock-level queries ---------------------------------------------------------------------------------------

TEST_F(ProgressionTest, CarUnlockLevelComesFromTheFirstRecordNamingTheCar) {
    game.m_tables.cars.resize(30);
    for (size_t i = 0; i < game.m_tables.cars.size(); ++i) game.m_tables.cars[i].modelId = static_cast<int32_t>(i);
    game.m_gameCfg.completionTree = {Record(0, {Car(0)}), Record(4, {Car(3)})};
    game.m_gameCfg.eventsWonTree = {Record(2, {Car(3), Car(6)}), Record(5, {Car(6)})};
    profile.m_nCompletionLevel = 0;  // reached or not, the record counts

    // Model 3 is in both trees and gets 4 from the completion tree, or 2 when that tree is
    // skipped. Model 6 is named only by events-won records: −1 says so while the completion tree
    // is included, and skipping it gives 2, the first of its two records. A model in no record
    // gets 100.
    const struct {
        int model;
        bool skipCompletionTree;
        int level;
    } cases[] = {{0, false, 0},  {0, true, 100}, {3, false, 4},   {3, true, 2},
                 {6, false, -1}, {6, true, 2},   {9, false, 100}, {28, false, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(game.getCarUnlockLevel(c.model, c.skipCompletionTree), c.level)
            << "model " << c.model << (c.skipCompletionTree ? " without" : " with") << " the completion tree";

    // Model 28 is in neither tree; its level depends on this achievement and drops from 100 to 0
    // once the flags are clear.
    game.m_achievements[ACHIEVEMENT_ALL_ACHIEVEMENTS].flags = 0;  // unlocked
    EXPECT_EQ(game.getCarUnlockLevel(28, false), 0);
}

TEST_F(ProgressionTest, DecalRimKitAndEventUnlockLevelsCountOnlyReachedRecords) {
    game.m_gameCfg.completionTree = {Record(2, {Decal(4), Rims(2), Kit(1, 2), CityEvent(3, 1)}), Record(6, {Decal(5)})};
    game.m_gameCfg.eventsWonTree = {Record(0, {Decal(0)}), Record(1, {Decal(1), Rims(3), Kit(1, 2), CityEvent(3, 1)}),
                                    Record(3, {Decal(2), Decal(4)}), Record(5, {CityEvent(4, 0)})};
    // These values reach the completion record of level 2 and the events-won records of 0 and 1;
    // the later records must be treated as if they named nothing.
    profile.m_nCompletionLevel = 2;
    profile.m_nEventsWon = 1;

    // Without the flag, −1 means that a reached events-won record names the decal, as for decal 1;
    // with the flag its threshold of 1 comes back. Decal 2 gives 100 and not −1, since its record
    // needs three wins. Decal 0 is 0 either way.
    const struct {
        int decal;
        bool eventsWonThreshold;
        int level;
    } decals[] = {{0, false, 0},   {0, true, 0},  {1, false, -1},  {1, true, 1},
                  {2, false, 100}, {4, false, 2}, {5, false, 100}, {9, true, 100}};
    for (const auto& c : decals)
        EXPECT_EQ(game.getDecalUnlockLevel(c.decal, c.eventsWonThreshold), c.level)
            << "decal " << c.decal << " flag " << c.eventsWonThreshold;
    // Locked while won is below the level: decal 4's level is a completion level, compared with won all the same.
    const struct {
        int decal;
        bool locked;
    } decalLocks[] = {{0, false}, {1, false}, {2, true}, {4, true}, {5, true}, {50, false}, {-1, false}};
    // With one win, decal 4 stays locked because its level 2 is above 1, although completion level
    // 2 has been reached. Ids outside the decal range, 50 and −1, answer not locked.
    for (const auto& c : decalLocks) EXPECT_EQ(game.IsDecalLocked(c.decal), c.locked) << "decal " << c.decal;
    // Decals 0 and 1 are the two whose level one win covers.
    EXPECT_EQ(game.GetUnlockedDecals(), 2);

    // Rims 0 are at level 0 without being named in a record. Rims 3 come from a reached events-won
    // record and so give −1, the same convention as for decals.
    EXPECT_EQ(game.getRimsUnlockLevel(0), 0);
    EXPECT_EQ(game.getRimsUnlockLevel(2), 2);
    EXPECT_EQ(game.getRimsUnlockLevel(3), -1);
    EXPECT_EQ(game.getRimsUnlockLevel(4), 100);
    EXPECT_FALSE(game.IsRimsLocked(2));
    EXPECT_TRUE(game.IsRimsLocked(4));

    // The last argument picks the tree, 0 for completion and 1 for events won, so the same kit
    // gives 2 or 1. The kit table is empty in this test: the answer comes from the records alone.
    EXPECT_EQ(game.getTuningUnlockValue(1, 2, 0), 2);
    EXPECT_EQ(game.getTuningUnlockValue(1, 2, 1), 1);
    EXPECT_EQ(game.getTuningUnlockValue(1, 2, 2), 100);  // no such tree
    EXPECT_EQ(game.getTuningUnlockValue(0, 0, 0), 100);
    EXPECT_EQ(game.getEventUnlockLevel(3, 1, 0), 2);
    EXPECT_EQ(game.getEventUnlockLevel(3, 1, 1), 1);
    EXPECT_EQ(game.getEventUnlockLevel(4, 0, 1), 100);  // its record needs five wins

    // Lowering the level takes back what the record gave: the rims that were open at level 2 lock
    // again, as their level is worked out anew from the reached records on each query.
    profile.m_nCompletionLevel = 1;  // the completion record of level 2 is out of reach now
    EXPECT_EQ(game.getEventUnlockLevel(3, 1, 0), 100);
    EXPECT_TRUE(game.IsRimsLocked(2));
    SetUnlockAll(true);
    EXPECT_FALSE(game.IsRimsLocked(2));
    EXPECT_FALSE(game.IsDecalLocked(2));
}

TEST_F(ProgressionTest, RaceTypeTextsHaveAFallback) {
    // Name and tip fall back separately: the points race has a name of its own but the fallback
    // text 1540 as its tip. Type 0 and a type past the last one get the fallback for both.
    const struct {
        int raceType, name, tip;
    } cases[] = {{RACE_TYPE_NORMAL, 1383, 3112},     {RACE_TYPE_POINTS, 1387, 1540},  {RACE_TYPE_DRIFT, 1396, 3120},
                 {RACE_TYPE_TIME_TRIAL, 1389, 3122}, {RACE_TYPE_ACADEMY, 1390, 3122}, {0, 1540, 1540},
                 {k_RaceTypeCount + 1, 1540, 1540}};
    for (const auto& c : cases) {
        EXPECT_EQ(game.getRaceTypeStringID(c.raceType, true), c.name) << "race type " << c.raceType;
        EXPECT_EQ(game.getEventTipShort(c.raceType), c.tip) << "race type " << c.raceType;
    }
}

}  // namespace
