// The debug properties: their order and defaults, the published pointers and the editor's stepping rules.
#include <gtest/gtest.h>

#include <cstring>

#include "config/CProperty.h"

namespace {

// Every test leaves the table as the program starts with it.
class Properties : public testing::Test {
protected:
    // A test may write values or empty the table. Releasing and registering again brings back the
    // 85 properties with their defaults, and the current category is set by hand because it is
    // static and outlives the test.
    void TearDown() override {
        CProperty::ReleaseMemory();
        CProperty::s_currentCategory = PROPERTY_CAT_DISPLAY;
        CProperty::RegisterAll();
    }
};

}  // namespace

// The rows sit mostly at the edges of runs of related keys (13/14, 49/50, 75/76, 78/79), so a
// property inserted, removed or moved shows up as a wrong key at the next edge.
TEST_F(Properties, RegisteredInOrderWithTheirDefaults) {
    ASSERT_EQ(CProperty::s_numProps, 85);
    const struct {
        int index;
        const char* key;
        int32_t category, def, step, minimum, maximum;
    } cases[] = {
        {0, "GENOFF_X0", 2, 0, 1, -640, 640},          {13, "GENOFF_Y6", 2, 0, 1, -480, 480},
        {14, "SHOW_PROFILE", 2, 1, 1, 0, 1},           {49, "SHOW_SKYBOX_REFLECTION", 2, 1, 1, 0, 1},
        {50, "UPDATE_PARTICLES", 2, 1, 1, 0, 1},       {75, "UPDATE_TRAFFIC_CARS", 2, 1, 1, 0, 1},
        {76, "CHEAT_UNLOCK_ALL", 3, 0, 1, 0, 1},       {77, "CHEAT_LEVEL", 3, 1, 1, 1, 50},
        {78, "CHEAT_MONEY", 3, 1, 10000, 0, 30000000}, {79, "EDIT_CONST_X", 0, 180, 1, 0, 480},
        {81, "EDIT_CONST_DY", 0, 15, 1, 0, 100},       {83, "LIGHT_Y", 0, -98300, 10000, -500000, 500000},
        {84, "LIGHT_Z", 0, 0, 10000, -500000, 500000},
    };
    for (const auto& c : cases) {
        // GetProp gives null for an index outside 0 to 84, hence the assertion before the pointer
        // is used.
        const CProperty* p = CProperty::GetProp(c.index);
        ASSERT_NE(p, nullptr) << c.index;
        EXPECT_STREQ(p->key, c.key);
        EXPECT_EQ(p->category, c.category) << c.key;
        EXPECT_EQ(p->value, c.def) << c.key;
        EXPECT_EQ(p->def, c.def) << c.key;
        EXPECT_EQ(p->step, c.step) << c.key;
        EXPECT_EQ(p->minimum, c.minimum) << c.key;
        EXPECT_EQ(p->maximum, c.maximum) << c.key;
    }
    EXPECT_STREQ(CProperty::GetProp(40)->description, "Show car transparent");
    EXPECT_EQ(CProperty::GetProp(85), nullptr);
    EXPECT_EQ(CProperty::GetProp(-1), nullptr);
}

TEST_F(Properties, PublishedUnderTheirKeys) {
    // The published pointer is the address of the property's own value, not a copy, so a change to
    // the property is seen through it at once.
    EXPECT_EQ(_SHOW_CARS, &s_Const_SHOW_CARS->value);
    EXPECT_EQ(*_SHOW_CARS, 1);
    EXPECT_EQ(*_UPDATE_PHYSICS, 1);
    EXPECT_EQ(*_CHEAT_UNLOCK_ALL, 0);
    EXPECT_EQ(*_LIGHT_X, 58000);
    s_Const_GENOFF_X3->value = 12;
    s_Const_GENOFF_Y3->value = -7;
    EXPECT_EQ(CProperty::GetGenericOffsetX(3), 12);
    EXPECT_EQ(CProperty::GetGenericOffsetY(3), -7);
    // The offsets are seven pairs, 0 to 6, in properties 0 to 13; pair 7 has no property and reads
    // as 0.
    EXPECT_EQ(CProperty::GetGenericOffsetX(7), 0);
    CProperty::ResetOffsets();
    EXPECT_EQ(CProperty::GetGenericOffsetX(3), 0);
    EXPECT_EQ(CProperty::GetGenericOffsetY(3), 0);

    // Releasing nulls the published pointers, so they must be read afresh after the next
    // registration.
    CProperty::ReleaseMemory();
    EXPECT_EQ(CProperty::s_numProps, 0);
    EXPECT_EQ(_SHOW_CARS, nullptr);
    CProperty::RegisterAll();
    ASSERT_NE(_SHOW_CARS, nullptr);
    EXPECT_EQ(*_SHOW_CARS, 1);
}

TEST_F(Properties, CategoriesCycle) {
    CProperty::s_currentCategory = PROPERTY_CAT_CHEATS;
    // The four categories form a ring: 3 steps on to 0, and 0 steps back to 3.
    EXPECT_EQ(CProperty::NextCategory(), 0);
    EXPECT_STREQ(CProperty::GetCurrentCategoryName(), "Property Display");
    EXPECT_EQ(CProperty::PrevCategory(), 3);
    EXPECT_STREQ(CProperty::GetCurrentCategoryName(), "Cheats");
    CProperty::s_currentCategory = 9;
    EXPECT_STREQ(CProperty::GetCurrentCategoryName(), "Property Display");
}

TEST_F(Properties, StepsWithinACategoryAndClamps) {
    CProperty::s_currentCategory = PROPERTY_CAT_CHEATS;
    // This also makes 76 the current property, from which the following steps count. With true
    // they stay in the category; with false they walk the whole table.
    EXPECT_EQ(CProperty::GoToFirstProperty(), 76);
    EXPECT_EQ(CProperty::NextProperty(true), 77);
    EXPECT_EQ(CProperty::NextProperty(true), 78);
    EXPECT_EQ(CProperty::NextProperty(true), 76);  // wraps past the display properties
    EXPECT_EQ(CProperty::PrevProperty(true), 78);
    EXPECT_EQ(CProperty::NextProperty(false), 79);
    // Ends on 78, CHEAT_MONEY, which IncCurrent and DecCurrent change below.
    EXPECT_EQ(CProperty::PrevProperty(false), 78);

    s_Const_CHEAT_MONEY->value = 29995000;
    // 29995000 + 10000 would pass the maximum, so the result is clamped to 30000000; likewise 5000
    // − 10000 stops at 0.
    EXPECT_EQ(CProperty::IncCurrent(), 30000000);
    EXPECT_EQ(CProperty::IncCurrent(), 30000000);
    s_Const_CHEAT_MONEY->value = 5000;
    EXPECT_EQ(CProperty::DecCurrent(), 0);
    // Inc and Dec take an index and leave the current property out of it; 77 is CHEAT_LEVEL, whose
    // minimum is 1.
    EXPECT_EQ(CProperty::Inc(77), 2);
    EXPECT_EQ(CProperty::Dec(77), 1);
    EXPECT_EQ(CProperty::Dec(77), 1);
    EXPECT_EQ(CProperty::Inc(500), 0);

    // No property is in category 1: the first is property 0, and stepping comes back to where it started.
    CProperty::s_currentCategory = PROPERTY_CAT_GENERAL;
    EXPECT_EQ(CProperty::GoToFirstProperty(), 0);
    EXPECT_EQ(CProperty::NextProperty(true), 0);
    EXPECT_EQ(CProperty::PrevProperty(true), 0);
    // Without the category filter, stepping back from 0 wraps to the last property.
    EXPECT_EQ(CProperty::PrevProperty(false), 84);
}
