// "Zentrix5.cfg": which lines set a value, the defaults, and a missing file.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../io/TestFiles.h"
#include "config/CfgFile.h"

namespace {

class Settings : public testing::Test {
protected:
    void SetUp() override { CFG::ResetDefaults(); }
    void TearDown() override { CFG::ResetDefaults(); }

    TestAppFolder m_folder;
};

}  // namespace

TEST_F(Settings, ReadsOnlyWellFormedLines) {
    const struct {
        const char* line;
        float capacity;
    } cases[] = {
        {"  NITRO_CAPACITY 1500", 1500},
        {"\tNITRO_CAPACITY\t1500\r\n", 1500},
        {"NITRO_CAPACITY\v1500", 1500},  // any white space ends the key word
        {"NITRO_CAPACITY -2.5e3", -2500},
        {"/NITRO_CAPACITY 1500", 1000},
        {"//NITRO_CAPACITY 1500", 1000},
        {"", 1000},
        {"\r\n", 1000},
        {"nitro_capacity 1500", 1000},  // keys are case-sensitive
        {"NITRO_CAPACITYX 1500", 1000},
        {"NITRO_CAPACITY", 1000},  // a key needs its number
        {"NITRO_CAPACITY abc", 1000},
    };
    for (const auto& c : cases) {
        CFG::ResetDefaults();
        m_folder.WriteText("Zentrix5.cfg", c.line);
        EXPECT_EQ(CFG::Parse(), 1);
        EXPECT_EQ(CFG::Get(CFG_NITRO_CAPACITY), c.capacity) << '"' << c.line << '"';
    }
}

TEST_F(Settings, LaterLinesWinAndTheLastLineNeedsNoBreak) {
    m_folder.WriteText("Zentrix5.cfg",
                       "// tuning\n"
                       "\n"
                       "CAMERA_INGAME_FOV 60\n"
                       "NITRO_CAPACITY 1200\n"
                       "NITRO_CAPACITY\n"  // no number: 1200 stays
                       "CAMERA_INGAME_FOV 65\n"
                       "NEAR_COLLISION_EVENT_COOLDOWN_TIME 450");
    EXPECT_EQ(CFG::Parse(), 1);
    EXPECT_EQ(CFG::Get(CFG_CAMERA_INGAME_FOV), 65.0f);
    EXPECT_EQ(CFG::Get(CFG_NITRO_CAPACITY), 1200.0f);
    EXPECT_EQ(CFG::Get(CFG_NEAR_COLLISION_EVENT_COOLDOWN_TIME), 450.0f);
    EXPECT_EQ(CFG::Get(CFG_MOUSE_SEN), 0.002f);  // untouched keys keep their defaults
}

// A key word longer than the key buffer names no key, even when its tail looks like a number; a line longer than
// the line buffer is read in pieces, each taken as a line.
TEST_F(Settings, LongWordsAndLongLines) {
    const std::string longWord(600, 'K');
    const std::string padding(1100, ' ');
    m_folder.WriteText("Zentrix5.cfg", longWord + " 1500\n" + "CAMERA_INGAME_FOV" + padding + "70\n" +
                                           std::string(1023, '#') + "NITRO_CAPACITY 1300\n");
    EXPECT_EQ(CFG::Parse(), 1);
    EXPECT_EQ(CFG::Get(CFG_CAMERA_INGAME_FOV), 55.0f);  // its number fell into the next piece
    EXPECT_EQ(CFG::Get(CFG_NITRO_CAPACITY), 1300.0f);   // the second piece of the line
}

TEST_F(Settings, MissingFileKeepsTheDefaults) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(CFG::Parse(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: readconfig\n");  // a line of its own
    EXPECT_EQ(CFG::Get(CFG_CAMERA_INGAME_FOV), 55.0f);
    EXPECT_EQ(CFG::Get(CFG_MINIMAP_STYLE), 0.0f);
    EXPECT_EQ(CFG::Get(CFG_VIEW_RES_X), 480.0f);
    EXPECT_EQ(CFG::Get(CFG_CAMERA_INTERIOR_HEIGHT), -20.0f);
    EXPECT_EQ(CFG::Get(CFG_MENU_END_ANIM_TIME), 12.0f);
}

// A value as an int within bounds; one outside (also just past the int range, where a float rounds INT_MAX up)
// gives the built-in value brought into the bounds, named once on standard error.
TEST_F(Settings, IntegerValuesOutsideTheirBoundsFallBack) {
    constexpr int k_Max = std::numeric_limits<int>::max();
    constexpr int k_Min = std::numeric_limits<int>::min();
    const struct {
        const char* line;
        int lo;
        int hi;
        int want;
    } cases[] = {
        {"VIEW_RES_X 100", 1, 4096, 100},         {"VIEW_RES_X 5000", 1, 4096, 480},
        {"VIEW_RES_X 2147483648", 0, k_Max, 480}, {"VIEW_RES_X -2147483648", k_Min, 0, k_Min},
        {"VIEW_RES_X -2147483904", k_Min, 0, 0},  {"VIEW_RES_X 300", 1, 200, 200},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CFG::ParseLine(c.line)) << c.line;
        testing::internal::CaptureStderr();
        EXPECT_EQ(CFG::GetInt(CFG_VIEW_RES_X, c.lo, c.hi), c.want) << c.line;
        testing::internal::GetCapturedStderr();
    }
}
