// The tables of the generated sample game: library 0 of "package_demo.bar", "gamecfg.bar" and "ia.bar" load
// into what the generator's content tables hold, through the loader's own rules: scene ids and variant indices
// numbered from 1, the music id replaced, kits locked until the unlock trees open them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Shell.h"
#include "config/CProperty.h"
#include "content/AiDrivers.h"
#include "content/GameConfig.h"
#include "core/Singleton.h"
#include "ids/SoundIds.h"
#include "ids/StringIds.h"
#include "io/GamePackageMgr.h"
#include "scene/PointSystem.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"

#ifndef Z5_GAME_DIR
#define Z5_GAME_DIR ""
#endif

namespace {

// The game folder as the application folder and a game over it, both put back however the test ends.
struct SampleGame {
    // Members are initialised in the order they are declared, so savedPath takes the old pointer
    // before the body overwrites _thePath, and game is already built by then, while the old path
    // was still set. That is why Restart follows the assignment. _thePath borrows the buffer of
    // path, so path must not be changed, and this object must not be moved, while the game runs.
    explicit SampleGame(const std::string& dir) : path(dir), savedPath(_thePath) {
        _thePath = path.data();
        game.Restart("test");
    }
    // The body runs before the members are destroyed, so Reset has to be called here for the game
    // to go while _thePath still names the sample folder. Restoring the pointer afterwards also
    // means it no longer refers to path when that string is freed.
    ~SampleGame() {
        game.Reset();
        _thePath = savedPath;
    }
    std::string path;
    char* savedPath = nullptr;
    ScopedGame game{"test"};
};

// The loaded game over the generated folder; null (the test then skips) when the sample game was not made.
class SampleGameTables : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in here returns at once, and GoogleTest then leaves out the test
    // body, so the tests can use game without a null check. Each test gets a fixture of its own
    // and so loads the tables afresh.
    void SetUp() override {
        const std::string dir = Z5_GAME_DIR;
        for (const char* name : {"package_demo.bar", "gamecfg.bar", "ia.bar"}) {
            if (dir.empty() || !std::filesystem::exists(dir + "/" + name)) {
                GTEST_SKIP() << "the sample game has not been generated: " << name;
            }
        }
        // This comes before the two Init calls so that they run with _thePath already set to the
        // sample folder.
        sample = std::make_unique<SampleGame>(dir);
        game = sample->game.get();
        ASSERT_EQ(CSingleton<GamePackageMgr>::GetInstance()->Init(), 0);
        ASSERT_EQ(game->InitGame(), 0);
    }

    std::unique_ptr<SampleGame> sample;
    // Borrowed from sample, which owns the game; valid only as long as sample is.
    Game* game = nullptr;
};

}  // namespace

TEST_F(SampleGameTables, ScenesAreTheGeneratorsCities) {
    const Library0Data content = Library0();
    const PackageTables& t = game->m_tables;
    // Fatal on purpose: the loop below indexes the loaded scenes by the generator's count, so a
    // shorter table would be read past its end.
    ASSERT_EQ(t.scenes.size(), content.scenes.size());
    EXPECT_EQ(t.package0SceneCount, static_cast<int32_t>(content.scenes.size()));
    int32_t eu = 0;
    int32_t us = 0;
    for (size_t i = 0; i < content.scenes.size(); ++i) {
        const SceneFile& made = content.scenes[i];
        const SceneInfo& loaded = t.scenes[i];
        SCOPED_TRACE("scene " + std::to_string(i));
        // Counted from 1 while i counts from 0: the third scene, i = 2, must have 3 both as its
        // sceneId and as its variantIndex.
        const auto place = static_cast<int32_t>(i + 1);
        EXPECT_EQ(loaded.packageId, 0);
        EXPECT_EQ(loaded.pictureSpriteId, made.pictureSpriteId);
        EXPECT_EQ(loaded.pictureFrame, made.pictureFrame);
        EXPECT_EQ(loaded.regionKey, made.regionKey);
        EXPECT_EQ(loaded.nameStringId, made.nameStringId);
        EXPECT_EQ(loaded.minimapSpriteId, made.minimapSpriteId);
        EXPECT_EQ(loaded.spare8to11, made.spare8to11);
        // Compared with a constant and not with the record in made, because the loader puts the
        // same music id in every one of these scenes.
        EXPECT_EQ(loaded.musicId, MUSIC_RACE_FIRST);
        EXPECT_EQ(loaded.sceneId, place);
        EXPECT_EQ(loaded.variantIndex, place);
        EXPECT_EQ(loaded.spare14, made.spare14);
        EXPECT_EQ(loaded.driftTarget, made.driftTarget);
        EXPECT_EQ(loaded.timeLimit, made.timeLimit);
        EXPECT_EQ(loaded.cashTarget, made.cashTarget);
        EXPECT_EQ(loaded.takedownTarget, made.takedownTarget);
        EXPECT_EQ(loaded.bustsLimit, made.bustsLimit);
        EXPECT_EQ(loaded.spareBytes, made.spareBytes);
        for (size_t slot = 0; slot < made.slots.size(); ++slot) {
            EXPECT_EQ(loaded.eventSlots[slot].raceType, made.slots[slot].raceType) << "slot " << slot;
            EXPECT_EQ(loaded.eventSlots[slot].spare2, made.slots[slot].spare2) << "slot " << slot;
            EXPECT_EQ(loaded.eventSlots[slot].spare3, made.slots[slot].spare3) << "slot " << slot;
        }
        // The regions are counted again from the generator's records, to be held against the
        // loader's own totals after the loop. A scene with some other region key adds to neither.
        eu += made.regionKey == k_StrRegionEU ? 1 : 0;
        us += made.regionKey == k_StrRegionUS ? 1 : 0;
    }
    EXPECT_EQ(t.regionCountEU, eu);
    EXPECT_EQ(t.regionCountUS, us);

    // The file keeps tenths of a render unit.
    ASSERT_EQ(t.mapOffsets.size(), content.mapOffsets.size());
    for (size_t i = 0; i < content.mapOffsets.size(); ++i) {
        const std::array<double, 4>& made = content.mapOffsets[i].renderUnits;
        const TMapOffsets& loaded = t.mapOffsets[i];
        // The order must match renderUnits: the two extents, then the two centres, x before z in
        // each pair.
        const float got[] = {loaded.extentX, loaded.extentZ, loaded.centreX, loaded.centreZ};
        for (size_t k = 0; k < made.size(); ++k) {
            // The expected value goes through the same rounding as the file: 12.34 becomes 123.4,
            // rounds to 123 and is expected back as 12.3. Comparing with the unrounded number
            // would fail for anything finer than a tenth.
            EXPECT_FLOAT_EQ(got[k], static_cast<float>(std::round(made[k] * 10.0)) / 10.0f) << i << " " << k;
        }
    }
}

TEST_F(SampleGameTables, CarTablesAreTheGeneratorsCars) {
    const Library0Data content = Library0();
    const PackageTables& t = game->m_tables;
    ASSERT_EQ(t.cars.size(), content.playerCars.size());
    EXPECT_EQ(t.package0CarCount, static_cast<int32_t>(content.playerCars.size()));
    for (size_t i = 0; i < content.playerCars.size(); ++i) {
        const PlayerCarFile& made = content.playerCars[i];
        const CarInfo_Player& loaded = t.cars[i];
        SCOPED_TRACE("car " + std::to_string(i));
        EXPECT_EQ(loaded.packageId, 0);
        EXPECT_EQ(loaded.modelId, made.modelId);
        EXPECT_EQ(loaded.animObjectId, made.objectId);
        EXPECT_EQ(loaded.nameStringId, made.nameStringId);
        EXPECT_EQ(loaded.carClass, made.carClass);
        EXPECT_EQ(loaded.spare5to14, made.spare5to14);
        EXPECT_EQ(loaded.engineFamily, made.engineFamily);
        EXPECT_EQ(loaded.price, made.price);
        EXPECT_EQ(loaded.sellValue, made.sellValue);
        EXPECT_EQ(loaded.carType, made.carType);
    }
    // Police and traffic cars share one record layout, so one loop checks both. The members are
    // references into content and t, which outlive the array, and nothing is copied.
    const struct {
        const char* what;
        const std::vector<GenericCarFile>& made;
        const std::vector<CarInfo_Generic>& loaded;
    } generic[] = {{"police", content.policeCars, t.policeCars}, {"traffic", content.trafficCars, t.trafficCars}};
    for (const auto& list : generic) {
        // A mismatch here ends the whole test, so wrong police cars also keep the traffic cars
        // from being checked.
        ASSERT_EQ(list.loaded.size(), list.made.size()) << list.what;
        for (size_t i = 0; i < list.made.size(); ++i) {
            EXPECT_EQ(list.loaded[i].packageId, 0) << list.what << " " << i;
            EXPECT_EQ(list.loaded[i].recordIndex, list.made[i].recordIndex) << list.what << " " << i;
            EXPECT_EQ(list.loaded[i].animObjectId, list.made[i].objectId) << list.what << " " << i;
        }
    }
}

TEST_F(SampleGameTables, ProgressionScoringAndDriversAreTheGenerators) {
    const GameCfgData content = GameConfig();
    const GameConfigTables& c = game->m_gameCfg;
    // The count is kept apart from the values, so it is asserted before the elements are compared;
    // the same pattern repeats for the tables below.
    ASSERT_EQ(c.pointEventCount, static_cast<int32_t>(content.eventValues.size()));
    for (size_t i = 0; i < content.eventValues.size(); ++i) EXPECT_EQ(c.pointEvents[i], content.eventValues[i]) << i;
    ASSERT_EQ(c.crimeThresholdCount, static_cast<int32_t>(content.crimeThresholds.size()));
    for (size_t i = 0; i < content.crimeThresholds.size(); ++i) {
        EXPECT_EQ(c.crimeThresholds[i], content.crimeThresholds[i]) << i;
    }
    ASSERT_EQ(c.placeRewardCount, static_cast<int32_t>(content.placeRewards.size()));
    for (size_t i = 0; i < content.placeRewards.size(); ++i) EXPECT_EQ(c.placeRewards[i], content.placeRewards[i]);
    ASSERT_EQ(c.girlCount, static_cast<int32_t>(content.girls.size()));
    for (size_t i = 0; i < content.girls.size(); ++i) EXPECT_EQ(c.girls[i], content.girls[i]) << "girl " << i;
    ASSERT_EQ(c.kitCount, content.kits.size());
    for (size_t i = 0; i < content.kits.size(); ++i) {
        // A copy, so that only unlockLevel departs from what the generator wrote and the rest of
        // the kit is still compared as made.
        TUNING_KIT locked = content.kits[i];
        locked.unlockLevel = 100;  // every kit starts locked, whatever the file says
        EXPECT_EQ(c.kits[i], locked) << "kit " << i;
    }
    for (size_t i = 0; i < content.completionThresholds.size(); ++i) {
        EXPECT_EQ(c.completionThresholds[i], content.completionThresholds[i]) << "level " << i;
    }
    EXPECT_EQ(c.completionTree, content.completionTree);
    EXPECT_EQ(c.eventsWonTree, content.eventsWonTree);
    EXPECT_EQ(c.aiParams, content.aiParams);
    ASSERT_EQ(c.moneyOverrideCount, static_cast<int32_t>(content.moneyOverrides.size()));
    for (size_t i = 0; i < content.moneyOverrides.size(); ++i)
        EXPECT_EQ(c.moneyOverrides[i], content.moneyOverrides[i]);

    EXPECT_EQ(game->m_ai.records, AiDriverRecords());
    // Compares addresses, not contents: firstRecord has to point into the records the game itself
    // holds, and a pointer to an equal copy would fail.
    EXPECT_EQ(game->m_ai.firstRecord, &game->m_ai.records[0]);
}

// Every event the player scores is charged to the crime points, so the first half-minute's driving of an
// ordinary race must not call the police on its own: top speed (300), the lead (50) and two drifts of 38 steps
// (38 × 10 + 100 + 100 each) come to 1510 points. Two near passes (150 each), a traffic wreck (200) and a
// takedown (500) on top make 2510, past the first threshold.
TEST_F(SampleGameTables, ThePoliceJoinAnOrdinaryRaceAfterAFewOffences) {
    CCar player{0};
    player.m_stateFlags = CAR_STATE_LOCAL;
    g_carRace = RaceContext{};
    // The global race context now points at a local variable, so it has to be cleared before the
    // test returns. The checks in this test are EXPECTs for that reason too: a failed ASSERT would
    // return early and leave the pointer dangling.
    g_carRace.playerCar = &player;
    PointSystem& points = *game->m_pPointSystem;
    points.ManageEvent(POINT_EVENT_TOP_SPEED, player, 1);
    points.ManageEvent(POINT_EVENT_TOOK_LEAD, player, 1);
    // The total stands at 350 before the loop, 930 after the first drift and 1510 after the
    // second. Both end events are sent for each drift, and each adds its own 100.
    for (int drift = 0; drift < 2; ++drift) {
        for (int step = 0; step < 38; ++step) points.ManageEvent(POINT_EVENT_DRIFT_FRAME, player, 1);
        points.ManageEvent(POINT_EVENT_DRIFT_END, player, 1);
        points.ManageEvent(POINT_EVENT_DRIFT_END_SHORT, player, 1);
    }
    EXPECT_EQ(player.m_crimePoints, 1510);
    EXPECT_EQ(player.m_crimeLevel, 0);
    // The takedown must stay last: it is the event that is expected to raise the level.
    const ePOINT_EVENT offences[] = {POINT_EVENT_NEAR_MISS_ONCOMING, POINT_EVENT_CLOSE_OVERTAKE,
                                     POINT_EVENT_TRAFFIC_WRECK, POINT_EVENT_TAKEDOWN};
    for (const ePOINT_EVENT e : offences) {
        // Checked before each event, so the level must still be 0 at 1510, 1660, 1810 and 2010
        // points. Only the takedown, which brings 2510, may raise it, so the first threshold has
        // to lie above 2010 and no higher than 2510.
        EXPECT_EQ(player.m_crimeLevel, 0) << e;
        points.ManageEvent(e, player, 1);
    }
    EXPECT_EQ(player.m_crimePoints, 2510);
    EXPECT_EQ(player.m_crimeLevel, 1);
    g_carRace = RaceContext{};
}
