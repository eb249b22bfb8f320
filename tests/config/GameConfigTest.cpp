// The tables of Game: library 0 of a package, "gamecfg.bar", "ia.bar" and the constants of InitGame, each
// pinned with bytes laid out by hand, and what a short or garbled file does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../io/TestFiles.h"
#include "Lib3D/effects/CTrail.h"
#include "app/Game.h"
#include "config/CProperty.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "io/GamePackageMgr.h"
#include "scene/PointSystem.h"
#include "support/ScopedGame.h"

namespace {

class GameTables : public testing::Test {
protected:
    int Register(const char* name) { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register(name); }

    TestAppFolder m_folder;
    ScopedGame m_game{"test"};
};

// A scene record: file values base + 1 .. base + 19 (value 3 the region key), 12 bytes 0x50.., e = perSlot and
// four event slots {type, 100 + slot, 200 + slot, then 900s beyond three}.
void SceneRecord(Bytes& out, int base, int region, const int (&types)[4], int perSlot = 3) {
    for (int k = 1; k <= 19; ++k) {
        out.I32(k == 3 ? region : base + k);
    }
    for (int b = 0; b < 12; ++b) {
        out.U8(0x50 + b);
    }
    out.I16(perSlot);
    for (int slot = 0; slot < 4; ++slot) {
        const int values[] = {types[slot], 100 + slot, 200 + slot};
        for (int j = 0; j < perSlot; ++j) {
            out.I32(j < 3 ? values[j] : 900 + j);
        }
    }
}

// Library 0 of the main package: one scene, one map offset, one player car, one police car, no traffic.
std::vector<uint8_t> MainConfigLibrary() {
    Bytes lib;
    lib.I16(1);
    SceneRecord(lib, 1000, 1239, {0, 8, 10, 1});
    lib.I16(1).I32s({125, -30, 0, 7});
    lib.I16(1).I32s({5, 5, 1290, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 25000, 12500, 1});
    lib.I16(1).I32s({30, 80});
    lib.I16(0);
    return lib.data();
}

// A second package: two scenes (slots of four and of two values), one traffic car.
std::vector<uint8_t> SecondConfigLibrary() {
    Bytes lib;
    lib.I16(2);
    SceneRecord(lib, 2000, 1238, {1, 2, 3, 4}, 4);
    SceneRecord(lib, 3000, 1239, {5, 6, 7, 11}, 2);
    lib.I16(0);
    lib.I16(0);
    lib.I16(0);
    lib.I16(1).I32s({40, 91});
    return lib.data();
}

// "gamecfg.bar": a table of two entries whose first offset is 4, so the data starts at 2 + 6 × 2 + 4 = 18. The
// event rows, crime thresholds, values, completion thresholds and the items of one tree record each hold one
// entry more than their table has room for, so the reader must pass over it.
std::vector<uint8_t> GameConfigFile() {
    Bytes f;
    f.I16(2).I32(4).I16(0).I32(4).I16(0).I32(0);  // 14 bytes of table, 4 bytes before the data
    f.U8(32);
    for (int i = 0; i < 32; ++i) {
        f.I16(i * 10).I16(i).I16(-i).I16(i == 31 ? 9999 : 7);
    }
    f.U8(6).I16(500).I16(1500).I16(3000).I16(6000).I16(10000).I16(65535);
    f.U8(9).I32s({11, -12, 13, 14, 15, 16, 17, 18, 19});
    f.U8(1).U8(2).U8(10).U8(0).U8(200).U8(0);
    f.U8(2).I32s({0, 1, -4, 0, 0, 0, 0, 0, 2000, 5, 1});
    f.I32s({2, 9, 10, 0, 0, 0, 0, 30, 40000, 33, 1});
    f.U8(50);
    for (int level = 0; level < 50; ++level) {
        f.I32(level * 100);
    }
    f.I32(2);  // completion-level tree
    f.I32(0).I32(3).I32s({1, 0, 0, 1, 1, 0, 1, 3, 0});
    f.I32(5).I32(33);
    for (int item = 0; item < 33; ++item) {
        f.I32s({2, item, item % 3});
    }
    f.I32(1).I32(1).I32(1).I32s({5, 2, 0});  // events-won tree
    for (int k = 0; k < 47; ++k) {
        f.I16(k == 38 ? 2560 : -k);
    }
    f.I32(2).I32s({7, 24, 1000, 10, 0, 300});
    return f.data();
}

// "ia.bar": ten records of 22 int16; record r holds r × 100 + k at entry k.
std::vector<uint8_t> AiFile(size_t bytes = 440) {
    Bytes f;
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 22; ++k) {
            f.I16(r * 100 + k);
        }
    }
    std::vector<uint8_t> out = f.data();
    out.resize(bytes);
    return out;
}

}  // namespace

TEST_F(GameTables, ConfigLibraryRecords) {
    m_folder.Write("a.bar", Package({MainConfigLibrary()}));
    m_folder.Write("b.bar", Package({SecondConfigLibrary()}));
    ASSERT_EQ(Register("a.bar"), 0);
    ASSERT_EQ(Register("b.bar"), 0);
    const PackageTables& t = m_game->m_tables;
    ASSERT_EQ(t.scenes.size(), 3u);

    const SceneInfo& first = t.scenes[0];
    EXPECT_EQ(first.packageId, 0);
    EXPECT_EQ(first.pictureSpriteId, 1001);
    EXPECT_EQ(first.pictureFrame, 1002);
    EXPECT_EQ(first.regionKey, 1239);
    EXPECT_EQ(first.nameStringId, 1004);
    EXPECT_EQ(first.minimapSpriteId, 1005);
    EXPECT_EQ(first.bestTime, 0x3fffffff);
    EXPECT_EQ(first.bestScore, 1007);
    EXPECT_EQ(first.spare8to11[3], 1011);
    EXPECT_EQ(first.musicId, 6);
    EXPECT_EQ(first.sceneId, 1);
    EXPECT_EQ(first.variantIndex, 1);
    EXPECT_EQ(first.spare14, 1014);
    EXPECT_EQ(first.driftTarget, 1015);
    EXPECT_EQ(first.timeLimit, 1016);
    EXPECT_EQ(first.cashTarget, 1017);
    EXPECT_EQ(first.takedownTarget, 1018);
    EXPECT_EQ(first.bustsLimit, 1019);
    EXPECT_EQ(first.spareBytes[11], 0x5b);
    EXPECT_EQ(first.shortcutFlags[0], 0);
    EXPECT_EQ(first.eventSlots[0].raceType, RACE_TYPE_NORMAL);  // stored as race type − 1
    EXPECT_EQ(first.eventSlots[2].raceType, RACE_TYPE_TEST_DRIVE);
    EXPECT_EQ(first.eventSlots[2].spare2, 102);
    EXPECT_EQ(first.eventSlots[3].spare3, 203);

    // The second package's scenes: their own variant indices, scene ids going on from the first package.
    EXPECT_EQ(t.scenes[1].packageId, 1);
    EXPECT_EQ(t.scenes[1].variantIndex, 1);
    EXPECT_EQ(t.scenes[1].sceneId, 2);
    EXPECT_EQ(t.scenes[1].eventSlots[3].raceType, RACE_TYPE_DUEL);
    EXPECT_EQ(t.scenes[1].eventSlots[3].spare3, 203);  // the fourth value of each slot was passed over
    EXPECT_EQ(t.scenes[2].variantIndex, 2);
    EXPECT_EQ(t.scenes[2].sceneId, 3);
    EXPECT_EQ(t.scenes[2].pictureSpriteId, 3001);
    EXPECT_EQ(t.scenes[2].eventSlots[3].raceType, RACE_TYPE_ACADEMY);
    EXPECT_EQ(t.scenes[2].eventSlots[3].spare2, 103);
    EXPECT_EQ(t.scenes[2].eventSlots[3].spare3, 0);  // two values a slot: the third is 0

    // Package 0's counts only.
    EXPECT_EQ(t.package0SceneCount, 1);
    EXPECT_EQ(t.regionCountEU, 1);
    EXPECT_EQ(t.regionCountUS, 0);
    EXPECT_EQ(t.package0CarCount, 1);

    ASSERT_EQ(t.mapOffsets.size(), 1u);
    EXPECT_EQ(t.mapOffsets[0].extentX, 12.5f);
    EXPECT_EQ(t.mapOffsets[0].extentZ, -3.0f);
    EXPECT_EQ(t.mapOffsets[0].centreZ, 0.7f);

    ASSERT_EQ(t.cars.size(), 1u);
    EXPECT_EQ(t.cars[0].modelId, 5);
    EXPECT_EQ(t.cars[0].animObjectId, 6);
    EXPECT_EQ(t.cars[0].nameStringId, 1290);
    EXPECT_EQ(t.cars[0].carClass, 2);
    EXPECT_EQ(t.cars[0].engineFamily, 3);
    EXPECT_EQ(t.cars[0].price, 25000);
    EXPECT_EQ(t.cars[0].sellValue, 12500);
    EXPECT_EQ(t.cars[0].carType, 1);
    ASSERT_EQ(t.policeCars.size(), 1u);
    EXPECT_EQ(t.policeCars[0].recordIndex, 30);
    EXPECT_EQ(t.policeCars[0].animObjectId, 80);
    ASSERT_EQ(t.trafficCars.size(), 1u);
    EXPECT_EQ(t.trafficCars[0].packageId, 1);
    EXPECT_EQ(t.trafficCars[0].animObjectId, 91);

    EXPECT_EQ(m_game->Package_LoadConfig(2), -1);  // not registered: ignored
    EXPECT_EQ(t.scenes.size(), 3u);
}

// Library 0 claims two scenes and holds one; the library after it would give the reader bytes to spare.
TEST_F(GameTables, ShortConfigLibraryIsReportedAndLeavesNoRecord) {
    Bytes lib;
    lib.I16(2);
    SceneRecord(lib, 1000, 1239, {0, 0, 0, 0});
    m_folder.Write("short.bar", Package({lib.data(), std::vector<uint8_t>(500, 0)}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Register("short.bar"), -2);
    const std::string err = testing::internal::GetCapturedStderr();
    // The package carries no sprites either, which has its own line; library 0 is named once.
    const std::string line = "\"short.bar\": configuration library truncated at byte ";
    const size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << err;
    EXPECT_TRUE(m_game->m_tables.scenes.empty());
    EXPECT_EQ(m_game->m_tables.regionCountEU, 0);
}

TEST_F(GameTables, GameConfigTablesAreCappedAndKitsStartLocked) {
    m_folder.Write("gamecfg.bar", GameConfigFile());
    ASSERT_EQ(m_game->LoadConfigFiles(), 0);
    const GameConfigTables& c = m_game->m_gameCfg;
    EXPECT_EQ(c.pointEventCount, 31);
    EXPECT_EQ(c.pointEvents[30].money, 300);
    EXPECT_EQ(c.pointEvents[30].nitro, 30);
    EXPECT_EQ(c.pointEvents[30].spare2, -30);
    EXPECT_EQ(c.pointEvents[30].spare3, 7);
    EXPECT_EQ(c.crimeThresholdCount, 5);
    EXPECT_EQ(c.crimeThresholds[4], 10000);
    EXPECT_EQ(c.placeRewardCount, 8);
    EXPECT_EQ(c.placeRewards[1], -12);
    EXPECT_EQ(c.placeRewards[7], 18);
    EXPECT_EQ(c.girlCount, 1);
    EXPECT_EQ(c.girls[0].unlockLevel, 2);
    EXPECT_EQ(c.girls[0].bonus[0], 10);
    EXPECT_EQ(c.girls[0].bonus[2], 200);
    ASSERT_EQ(c.kitCount, 2);
    EXPECT_EQ(c.kits[0].effects[0], -4);
    EXPECT_EQ(c.kits[0].price, 2000);
    EXPECT_EQ(c.kits[0].unlockLevel, 100);
    EXPECT_EQ(c.kits[0].spare10, 1);
    EXPECT_EQ(c.kits[1].category, 2);
    EXPECT_EQ(c.kits[1].type, 9);
    EXPECT_EQ(c.kits[1].effects[5], 30);
    EXPECT_EQ(c.kits[1].unlockLevel, 100);
    EXPECT_EQ(c.completionThresholds[48], 4800);
    ASSERT_EQ(c.completionTree.size(), 2u);
    EXPECT_EQ(c.completionTree[0].itemCount, 3);
    EXPECT_EQ(c.completionTree[0].items[2].a, 3);
    EXPECT_EQ(c.completionTree[1].threshold, 5);
    EXPECT_EQ(c.completionTree[1].itemCount, 32);
    EXPECT_EQ(c.completionTree[1].items[31].a, 31);
    EXPECT_EQ(c.completionTree[1].items[31].b, 1);
    ASSERT_EQ(c.eventsWonTree.size(), 1u);
    EXPECT_EQ(c.eventsWonTree[0].threshold, 1);
    EXPECT_EQ(c.eventsWonTree[0].items[0].type, 5);
    EXPECT_EQ(c.eventsWonTree[0].items[0].a, 2);
    EXPECT_EQ(c.aiParams[37], -37);
    EXPECT_EQ(c.aiParams[38], 2560);
    EXPECT_EQ(c.aiParams[46], -46);
    EXPECT_EQ(c.moneyOverrideCount, 2);
    EXPECT_EQ(c.moneyOverrides[1].raceMode, 10);
    EXPECT_EQ(c.moneyOverrides[1].money, 300);

    // The point system made for the file holds its rows and its five thresholds.
    const PointSystem* points = m_game->m_pPointSystem.get();
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetPoints(30, PointSystem::TYPE_MONEY), 300);
    EXPECT_EQ(points->GetPoints(30, PointSystem::TYPE_NITRO), 30);
    EXPECT_EQ(points->GetPoints(30, PointSystem::TYPE_VALUE_2), -30);
    ASSERT_EQ(points->GetCrimeThresholdCount(), 5);
    EXPECT_EQ(points->GetCrimeThreshold(0), 500);
    EXPECT_EQ(points->GetCrimeThreshold(4), 10000);
}

TEST_F(GameTables, BadGameConfigIsReportedAndChangesNothing) {
    const std::vector<uint8_t> good = GameConfigFile();
    const size_t trees = 18 + 1 + 32 * 8 + 1 + 12 + 1 + 36 + 1 + 5 + 1 + 88 + 1 + 200;  // the first tree's count
    std::vector<uint8_t> negativeTree = good;
    negativeTree[trees + 3] = 0xFF;  // record count −16777214
    std::vector<uint8_t> hugeTree = good;
    hugeTree[trees + 2] = 0x7F;  // more records than the file could hold
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"one byte", std::vector<uint8_t>(good.begin(), good.begin() + 1), "truncated at byte 0"},
        {"table only", std::vector<uint8_t>(good.begin(), good.begin() + 18), "truncated at byte 18"},
        {"inside a kit", std::vector<uint8_t>(good.begin(), good.begin() + 340), "truncated at byte"},
        {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated at byte"},
        {"no table entries", {0x00, 0x00, 0x05}, "no table entries"},
        {"negative tree count", negativeTree, "bad count"},
        {"impossible tree count", hugeTree, "truncated at byte"},
    };
    for (const auto& c : cases) {
        m_folder.Write("gamecfg.bar", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_game->LoadConfigFiles(), -2) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind(std::string("\"gamecfg.bar\": ") + c.reason, 0), 0u) << c.what << ": " << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what;
        EXPECT_EQ(m_game->m_gameCfg.kitCount, 0) << c.what;
        EXPECT_TRUE(m_game->m_gameCfg.completionTree.empty()) << c.what;
    }
}

TEST_F(GameTables, InitGameFillsTheConstantTables) {
    m_folder.Write("ia.bar", AiFile());
    m_folder.Write("gamecfg.bar", GameConfigFile());
    m_game->m_garage.carSlot = 3;
    CTrailManager trails;
    g_pTrailManager = &trails;
    ASSERT_EQ(m_game->InitGame(), 0);
    g_pTrailManager = nullptr;
    // 32 tyre-mark trails of 60 points: shader 23, texture 30921, points living 450 steps, 20 wide, no second
    // texture, a new point every 15 units.
    ASSERT_EQ(trails.TrailCount(), 32);
    const CTrail& trail = *trails.Trail(31);
    EXPECT_EQ(trail.m_nPointCount, 60);
    EXPECT_EQ(trail.m_nShader, 23);
    EXPECT_EQ(trail.m_nTexture, 30921);
    EXPECT_EQ(trail.m_nPointLife, 450);
    EXPECT_EQ(trail.m_fWidth, 20.0f);
    EXPECT_EQ(trail.m_nTexture2, -1);
    EXPECT_EQ(trail.m_nMinDistanceSq, 15 * 15);
    const AiTables& ai = m_game->m_ai;
    ASSERT_EQ(ai.firstRecord, &ai.records[0]);
    EXPECT_EQ(ai.records[0][13], 13);  // the penalty values of the cars
    EXPECT_EQ(ai.records[0][18], 18);
    EXPECT_EQ(ai.records[9][21], 921);
    EXPECT_EQ(ai.levelTable, (std::array<int16_t, 9>{85, 0, 90, 80, 0, 50, 78, 0, 30}));
    EXPECT_EQ(ai.carConstants, (std::array<int32_t, 5>{70, 70, 90, 60, 55}));
    const struct {
        int i;
        int steering;
        int square;
    } curve[] = {{0, 0, 0},          {1024, 768, 256},   {2047, 2046, 1023},
                 {2048, 2048, 1024}, {3072, 3328, 2304}, {4096, 4096, 4096}};
    for (const auto& p : curve) {
        EXPECT_EQ(ai.steeringCurve[p.i], p.steering) << p.i;
        EXPECT_EQ(ai.squareCurve[p.i], p.square) << p.i;
    }
    EXPECT_EQ(m_game->m_gameCfg.kitCount, 2);
    EXPECT_EQ(m_game->m_garage.carSlot, 0);
}

TEST_F(GameTables, InitGameNeedsBothTableFiles) {
    const struct {
        const char* what;
        bool ai;
        size_t aiBytes;
        bool gameCfg;
        int result;
        const char* message;
    } cases[] = {
        {"no ia.bar", false, 0, true, -40, "Cannot read required file \"ia.bar\"\n"},
        {"short ia.bar", true, 439, true, -40, "\"ia.bar\": truncated at byte 438\n"},
        {"no gamecfg.bar", true, 440, false, -41, "Cannot read required file \"gamecfg.bar\"\n"},
    };
    for (const auto& c : cases) {
        TestAppFolder folder;
        if (c.ai) {
            folder.Write("ia.bar", AiFile(c.aiBytes));
        }
        if (c.gameCfg) {
            folder.Write("gamecfg.bar", GameConfigFile());
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_game->InitGame(), c.result) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
    }
}
