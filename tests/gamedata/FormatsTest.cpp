// Each format pinned by a few bytes laid out by hand, so a reader and the writer cannot share a mistake.
#include <gtest/gtest.h>

#include <cstdio>

#include "formats/BarWriter.h"
#include "formats/CfgWriter.h"
#include "formats/GameCfgWriter.h"
#include "formats/IaWriter.h"
#include "formats/Library0Writer.h"
#include "ids/CfgKeys.h"
#include "ids/RaceTypes.h"

namespace {

Bytes Serialised(const BarTable& t) {
    Bytes out;
    EXPECT_TRUE(t.Serialise(out));
    return out;
}

}  // namespace

TEST(BarWriter, NarrowWideAndNestedTables) {
    BarTable narrow(BarKind::Narrow);
    narrow.Add({0xAA, 0xBB});
    narrow.Add({0xCC});
    // int16 N = 2, offsets 0 and 2, then the entries: entry 1 starts at 2 + 4·2 + 2 = 12.
    EXPECT_EQ(Serialised(narrow), (Bytes{0x02, 0x00, 0, 0, 0, 0, 0x02, 0, 0, 0, 0xAA, 0xBB, 0xCC}));

    BarTable wide(BarKind::Wide);
    wide.Add({0xDD}, 7);
    const Bytes inner = Serialised(wide);
    EXPECT_EQ(inner, (Bytes{0x01, 0x00, 0, 0, 0, 0, 0x07, 0x00, 0xDD}));

    BarTable outer(BarKind::Narrow);
    outer.Add({});
    outer.Add(inner);
    outer.Add(Serialised(BarTable(BarKind::Wide)));  // an empty nested table is just its count
    const Bytes all = Serialised(outer);
    const Bytes expected = {0x03, 0x00, 0, 0, 0, 0, 0,    0,    0,    0,    9,   0, 0, 0,  // N, offsets 0, 0, 9
                            0x01, 0x00, 0, 0, 0, 0, 0x07, 0x00, 0xDD, 0x00, 0x00};         // entries 1 and 2
    EXPECT_EQ(all, expected);
}

TEST(CfgWriter, WritesLinesAndNumbersThatReadBackExactly) {
    const std::vector<CfgLine> lines = {
        {CfgLine::Kind::Comment, "tuning"},
        {CfgLine::Kind::Blank},
        {CfgLine::Kind::Setting, "NITRO_CAPACITY", 1500.0f, true},
        {CfgLine::Kind::Setting, "MOUSE_SEN", 0.002f},
        {CfgLine::Kind::Setting, "GOTAWAY_SPEED_DURATION", 100000.0f},
        {CfgLine::Kind::Setting, "CAMERA_INTERIOR_HEIGHT", -20.0f},
    };
    EXPECT_EQ(WriteCfg(lines),
              "// tuning\n\nNITRO_CAPACITY 1500 \nMOUSE_SEN 0.002\nGOTAWAY_SPEED_DURATION 100000\n"
              "CAMERA_INTERIOR_HEIGHT -20\n");

    // Every default reads back through the game's "%f" as the very same float.
    for (const CfgKeyDefault& k : k_CfgKeys) {
        float back = 0.0f;
        ASSERT_EQ(std::sscanf(FormatCfgNumber(k.value).c_str(), "%f", &back), 1) << k.key;
        EXPECT_EQ(back, k.value) << k.key;
    }
}

TEST(Library0Writer, LaysOutSceneCarAndOffsetRecords) {
    Library0Data d;
    SceneFile s;
    s.pictureSpriteId = 21;
    s.pictureFrame = 140;
    s.regionKey = 1238;
    s.bustsLimit = 3;
    s.spareBytes[0] = 0x5A;
    s.slots = {{{RACE_TYPE_NORMAL, 0, 0},
                {RACE_TYPE_TIME_TRIAL, 0, 0},
                {RACE_TYPE_TEST_DRIVE, 0, 0},
                {RACE_TYPE_ACADEMY, 0, 0}}};
    d.scenes.push_back(s);
    d.mapOffsets.push_back(MapOffsetsFile{{12.34, -1.0, 0.0, 64.0}});
    PlayerCarFile car;
    car.modelId = 4;
    car.objectId = 5;
    d.playerCars.push_back(car);
    d.policeCars.push_back(GenericCarFile{30, 80});
    Bytes b;
    ASSERT_TRUE(WriteLibrary0(d, b));

    const Bytes head = {0x01, 0x00, 21, 0, 0, 0, 140, 0, 0, 0, 0xD6, 0x04, 0, 0};  // count 1, values 1-3
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 14), head);
    EXPECT_EQ(b[2 + 18 * 4], 3);       // value 19, the busts limit
    EXPECT_EQ(b[2 + 19 * 4], 0x5A);    // then the twelve bytes
    const size_t e = 2 + 19 * 4 + 12;  // uint16 e = 3, then slots stored as race type − 1
    EXPECT_EQ(Bytes(b.begin() + e, b.begin() + e + 2), (Bytes{3, 0}));
    EXPECT_EQ(b[e + 2], 0);
    EXPECT_EQ(b[e + 2 + 12], 8);
    EXPECT_EQ(b[e + 2 + 24], 10);
    EXPECT_EQ(b[e + 2 + 36], 11);

    const size_t offsets = e + 2 + 48;  // uint16 count, then render units × 10
    EXPECT_EQ(Bytes(b.begin() + offsets, b.begin() + offsets + 6), (Bytes{1, 0, 123, 0, 0, 0}));
    EXPECT_EQ(b[offsets + 6], 0xF6);   // −10
    EXPECT_EQ(b[offsets + 14], 0x80);  // 640 = 0x280
    EXPECT_EQ(b[offsets + 15], 0x02);

    const size_t cars = offsets + 2 + 16;
    EXPECT_EQ(Bytes(b.begin() + cars, b.begin() + cars + 10), (Bytes{1, 0, 4, 0, 0, 0, 4, 0, 0, 0}));  // id − 1
    const size_t police = cars + 2 + 18 * 4;
    EXPECT_EQ(Bytes(b.begin() + police, b.end()), (Bytes{1, 0, 30, 0, 0, 0, 80, 0, 0, 0, 0, 0}));
}

TEST(Library0Writer, RefusesARaceTypeOutsideTheRules) {
    Library0Data d;
    d.scenes.push_back(SceneFile{});  // race type 0 in every slot
    Bytes b;
    EXPECT_FALSE(WriteLibrary0(d, b));
}

TEST(GameCfgWriter, OpensWithAWideTableOfItsTenBlocks) {
    GameCfgData d;
    d.eventValues.push_back(PointEventValues{150, 50, 0, 0});
    d.crimeThresholds = {500};
    Bytes b;
    ASSERT_TRUE(WriteGameCfg(d, b));
    // N = 10; block 0 (1 + 8 bytes) at offset 0, block 1 (1 + 2 bytes) at 9, block 2 at 12.
    const Bytes head = {10, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 20), head);
    const size_t tables = 2 + 6 * 10;
    const Bytes first = {1, 150, 0, 50, 0, 0, 0, 0, 0, 1, 0xF4, 0x01, 0};  // events, crime, no values
    EXPECT_EQ(Bytes(b.begin() + tables, b.begin() + tables + 13), first);
    // values, girls, kits, thresholds (a count byte each), two empty trees, 47 AI int16, no overrides.
    EXPECT_EQ(b.size(), tables + 13 + 3 + 4 + 4 + 47 * 2 + 4);
}

TEST(GameCfgWriter, RefusesCountsOverTheirCaps) {
    GameCfgData crimes;
    crimes.crimeThresholds.assign(k_CrimeLevels + 1, 100);
    GameCfgData tree;
    tree.completionTree.push_back(UnlockRecord{0, k_MaxUnlockItems + 1});
    GameCfgData big;
    big.eventValues.push_back(PointEventValues{40000, 0, 0, 0});  // beyond an int16
    for (const GameCfgData* d : {&crimes, &tree, &big}) {
        Bytes b;
        EXPECT_FALSE(WriteGameCfg(*d, b));
    }
}

TEST(IaWriter, TenRecordsOf44Bytes) {
    AiRecordTable records{};
    records[0][13] = 40;
    records[0][17] = 1024;
    records[9][21] = -2;
    const Bytes b = WriteIa(records);
    ASSERT_EQ(b.size(), 440u);
    EXPECT_EQ(Bytes(b.begin() + 26, b.begin() + 28), (Bytes{40, 0}));
    EXPECT_EQ(Bytes(b.begin() + 34, b.begin() + 36), (Bytes{0x00, 0x04}));
    EXPECT_EQ(Bytes(b.end() - 2, b.end()), (Bytes{0xFE, 0xFF}));
}
