// The tables of the generated sample game: library 0 of "package_demo.bar", "gamecfg.bar" and "ia.bar" load,
// and their counts are those the sample game is made with.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Shell.h"
#include "config/CProperty.h"
#include "core/Singleton.h"
#include "io/GamePackageMgr.h"
#include "support/ScopedGame.h"

#ifndef Z5_GAME_DIR
#define Z5_GAME_DIR ""
#endif

namespace {

// The game folder as the application folder and a game over it, both put back however the test ends.
struct SampleGame {
    explicit SampleGame(const std::string& dir) : path(dir), savedPath(_thePath) {
        _thePath = path.data();
        game.Restart("test");
    }
    ~SampleGame() {
        game.Reset();
        _thePath = savedPath;
    }
    std::string path;
    char* savedPath = nullptr;
    ScopedGame game{"test"};
};

}  // namespace

TEST(SampleGameTables, LoadWithTheirCounts) {
    const std::string dir = Z5_GAME_DIR;
    for (const char* name : {"package_demo.bar", "gamecfg.bar", "ia.bar"}) {
        if (dir.empty() || !std::filesystem::exists(dir + "/" + name)) {
            GTEST_SKIP() << "the sample game has not been generated: " << name;
        }
    }
    SampleGame sample(dir);
    Game* game = sample.game.get();

    ASSERT_EQ(CSingleton<GamePackageMgr>::GetInstance()->Init(), 0);
    ASSERT_EQ(game->InitGame(), 0);

    const PackageTables& t = game->m_tables;
    EXPECT_EQ(t.scenes.size(), 12u);
    EXPECT_EQ(t.package0SceneCount, 12);
    EXPECT_EQ(t.mapOffsets.size(), 12u);
    EXPECT_EQ(t.cars.size(), 30u);
    EXPECT_EQ(t.package0CarCount, 30);
    EXPECT_EQ(t.policeCars.size(), 3u);
    EXPECT_EQ(t.trafficCars.size(), 8u);
    EXPECT_EQ(t.regionCountEU, 6);
    EXPECT_EQ(t.regionCountUS, 6);
    if (t.scenes.size() == 12u) {
        const SceneInfo& harborline = t.scenes[0];
        EXPECT_EQ(harborline.sceneId, 1);
        EXPECT_EQ(harborline.variantIndex, 1);
        EXPECT_EQ(harborline.nameStringId, 1226);
        EXPECT_EQ(harborline.regionKey, 1238);
        EXPECT_EQ(harborline.minimapSpriteId, 84);
        EXPECT_EQ(harborline.eventSlots[0].raceType, 1);
        EXPECT_EQ(harborline.eventSlots[1].raceType, 9);
        EXPECT_EQ(harborline.eventSlots[2].raceType, 11);
        EXPECT_EQ(harborline.eventSlots[3].raceType, 2);
        EXPECT_EQ(t.scenes[11].nameStringId, 1237);
    }
    if (t.cars.size() == 30u) {
        EXPECT_EQ(t.cars[0].animObjectId, 1);
        EXPECT_EQ(t.cars[15].modelId, 15);
        EXPECT_EQ(t.cars[15].animObjectId, 16);
        EXPECT_EQ(t.cars[15].price, 95000);
        EXPECT_EQ(t.cars[15].sellValue, 47500);
        EXPECT_EQ(t.cars[15].engineFamily, 3);
    }

    const GameConfigTables& c = game->m_gameCfg;
    EXPECT_EQ(c.pointEventCount, 31);
    EXPECT_EQ(c.crimeThresholdCount, 5);
    EXPECT_EQ(c.crimeThresholds, (std::array<int32_t, 5>{500, 1500, 3000, 6000, 10000}));
    EXPECT_EQ(c.valueCount, 8);
    EXPECT_EQ(c.girlCount, 5);
    EXPECT_EQ(c.girls[2].unlockLevel, 12);
    EXPECT_EQ(c.kitCount, 30);
    EXPECT_EQ(c.kits[29].unlockLevel, 100);
    EXPECT_EQ(c.completionThresholds[0], 0);
    EXPECT_EQ(c.completionThresholds[1], 2150);
    EXPECT_EQ(c.completionThresholds[48], 441600);
    ASSERT_FALSE(c.completionTree.empty());
    EXPECT_EQ(c.completionTree[0].threshold, 0);
    EXPECT_FALSE(c.eventsWonTree.empty());
    EXPECT_EQ(c.aiParams[35], 10);
    EXPECT_EQ(c.aiParams[36], 6400);
    EXPECT_EQ(c.aiParams[37], 3200);
    EXPECT_EQ(c.aiParams[38], 2560);
    EXPECT_EQ(c.aiParams[40], 8);
    EXPECT_EQ(c.moneyOverrideCount, 6);

    // The penalties of the cars: wall scrape, off-road, contact 0x400, car contact, crash damage, decay.
    const AiRecord& penalties = *game->m_ai.firstRecord;
    EXPECT_EQ(penalties[13], 40);
    EXPECT_EQ(penalties[14], 20);
    EXPECT_EQ(penalties[15], 10);
    EXPECT_EQ(penalties[16], 60);
    EXPECT_EQ(penalties[17], 1024);
    EXPECT_EQ(penalties[18], 2);
}
