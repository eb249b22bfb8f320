// The mission data read back from blocks laid out by hand: every field of a waypoint, its lists and points, the
// categories and scripts; and blocks whose counts, tags, links or script ids do not fit, each failing with its
// section's code and leaving no half-read table behind.
#include <gtest/gtest.h>

#include <vector>

#include "io/LZMAFile.h"
#include "io/TestFiles.h"
#include "scene/GameResource.h"
#include "scene/MissionBytes.h"

namespace {

using namespace missiontest;

constexpr const char* k_File = "mission.bin";

int LoadFrom(const TestAppFolder& folder, const std::vector<uint8_t>& bytes, CGameResource& mission) {
    folder.Write(k_File, bytes);
    LZMAFile* file = LZMAFile::Open(k_File);
    const int result = mission.Load(file);
    LZMAFile::Close(file);
    return result;
}

// Waypoint 0: a circle trigger at (100, 200, 5) running script 1, with parameters, a link to waypoint 1 and a
// point 10 units above it; waypoint 1 a rectangle; waypoint 2 a second waypoint of id 40.
std::vector<Waypoint> ThreeWaypoints() {
    Waypoint a{.id = 40, .script = 1, .type = 2, .x = 100, .y = 200, .z = 5, .flags = 4, .shape = 1, .radius = 50};
    a.params = {3, -1, 9};
    a.links = {1};
    a.points = {{7, 0, 0, 10}};
    Waypoint b{.id = 41, .type = 7, .x = -30, .flags = 1, .shape = 2, .radius = 20, .depth = 8};
    Waypoint c{.id = 40, .type = 5};
    return {a, b, c};
}

std::vector<Script> TwoScripts() { return {{{{101, {}}}}, {{{300, {1, 0}}, {205, {990}}}}}; }

TEST(MissionData, ReadsAHandLaidBlock) {
    TestAppFolder folder;
    CGameResource mission;
    ASSERT_EQ(LoadFrom(folder, Block(ThreeWaypoints(), TwoScripts()), mission), 0);

    ASSERT_EQ(mission.GetWaypointCount(), 3);
    const WAYPOINT* w = mission.GetWaypoint(0);
    EXPECT_EQ(w->id, 40);
    EXPECT_EQ(w->scriptId, 1);
    EXPECT_EQ(w->type, WAYPOINT_TRIGGER);
    EXPECT_EQ(w->position.x, 100.0f);
    EXPECT_EQ(w->position.y, 200.0f);
    EXPECT_EQ(w->initialFlags, 4);
    EXPECT_EQ(w->flags, 4);
    EXPECT_FALSE(w->fired);
    EXPECT_EQ(w->areaShape, WAYPOINT_AREA_CIRCLE);
    EXPECT_EQ(w->radius, 50.0f);
    ASSERT_EQ(w->paramCount, 3);
    EXPECT_EQ(w->Param(1), -1);
    EXPECT_EQ(w->Param(3), 0);  // past the count
    ASSERT_EQ(w->linkCount, 1);
    EXPECT_EQ(w->links[0], 1);
    ASSERT_EQ(w->pointCount, 1);
    EXPECT_EQ(w->points[0].value, 7);
    EXPECT_EQ(w->points[0].position.z, 15.0f);  // 10 above the waypoint at 5
    EXPECT_EQ(mission.GetWaypoint(1)->halfDepth, 8.0f);
    EXPECT_EQ(mission.GetWaypoint(1)->linkCount, 0);  // a path reaching it ends there

    EXPECT_EQ(mission.WaypointById(40), mission.GetWaypoint(0));  // the first of two with that id
    EXPECT_EQ(mission.WaypointById(99), nullptr);

    ASSERT_EQ(mission.GetCategoryCount(), 1);
    EXPECT_EQ(mission.GetCategory(0)->id, 7);
    EXPECT_EQ(mission.GetCategory(0)->items[1], 2);

    ASSERT_EQ(mission.GetScriptCount(), 2);
    const SCRIPT* s = mission.GetScript(1);
    EXPECT_EQ(s->id, 101);
    ASSERT_EQ(s->actionCount, 2);
    EXPECT_EQ(s->actions[0].code, SCRIPT_WAYPOINT_SWITCH);
    EXPECT_EQ(s->actions[1].Param(0), 990);
    EXPECT_EQ(s->actions[1].Param(1), 0);  // past the action's own count
    EXPECT_EQ(mission.GetScriptID(s), 1);
    EXPECT_EQ(mission.GetScriptID(nullptr), -1);
}

TEST(MissionData, RefusesBlocksThatDoNotFit) {
    const std::vector<uint8_t> good = Block(ThreeWaypoints(), TwoScripts());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good;
        b[0] = 'x';
        cases.push_back({"no 'be' tag", b, k_MissionBadHeader});
    }
    {
        std::vector<uint8_t> b = good;
        SetHeaderCount(b, COUNT_SCRIPTS, -2);
        cases.push_back({"a negative count", b, k_MissionBadHeader});
    }
    {
        std::vector<uint8_t> b = good;
        SetHeaderCount(b, COUNT_WAYPOINT_PARAMS, 2);  // waypoint 0 alone holds three
        cases.push_back({"parameters beyond the header's total", b, k_MissionBadWaypoints});
    }
    {
        std::vector<uint8_t> b = good;
        SetHeaderCount(b, COUNT_ACTION_PARAMS, 1);
        cases.push_back({"action parameters beyond the header's total", b, k_MissionBadScripts});
    }
    {
        std::vector<uint8_t> b = good;
        SetHeaderCount(b, COUNT_ITEMS_PER_CATEGORY, 3);  // the category holds two; its 'sc' tag is read as an item
        cases.push_back({"categories longer than the file's", b, k_MissionBadCategories});
    }
    {
        std::vector<Waypoint> w = ThreeWaypoints();
        w[0].links = {3};
        cases.push_back({"a link to a waypoint past the table", Block(w, TwoScripts()), k_MissionBadWaypoints});
    }
    {
        std::vector<Waypoint> w = ThreeWaypoints();
        w[2].script = 2;
        cases.push_back({"a script past the table", Block(w, TwoScripts()), k_MissionBadWaypoints});
    }
    {
        std::vector<uint8_t> b = good;
        b.resize(b.size() - 8);  // into the last script's actions
        cases.push_back({"a block cut short", b, k_MissionBadScripts});
    }
    TestAppFolder folder;
    for (const Case& c : cases) {
        CGameResource mission;
        EXPECT_EQ(LoadFrom(folder, c.bytes, mission), c.code) << c.what;
        EXPECT_EQ(mission.GetWaypointCount(), 0) << c.what;
        EXPECT_EQ(mission.GetScriptCount(), 0) << c.what;
    }
}

// Every cut and every byte set to 0xff either loads or fails with a code; a load that succeeds offers only links
// and script ids inside its tables.
TEST(MissionData, DamagedBlocksNeverReadPastTheirTables) {
    const std::vector<uint8_t> good = Block(ThreeWaypoints(), TwoScripts());
    TestAppFolder folder;
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
        std::vector<uint8_t> spoilt = good;
        spoilt[at] = 0xff;
        for (const std::vector<uint8_t>* bytes : {&cut, &spoilt}) {
            CGameResource mission;
            const int result = LoadFrom(folder, *bytes, mission);
            EXPECT_LE(result, 0) << at;
            for (int i = 0; i < mission.GetWaypointCount(); ++i) {
                const WAYPOINT* w = mission.GetWaypoint(i);
                EXPECT_LT(w->scriptId, mission.GetScriptCount()) << at;
                for (int k = 0; k < w->linkCount; ++k) EXPECT_LT(w->links[k], mission.GetWaypointCount()) << at;
            }
        }
    }
}

TEST(MissionData, LoosePackReadsOnlyTheEntriesItHas) {
    TestAppFolder folder;
    CGameResource mission;
    EXPECT_EQ(mission.LoadMissions(0), k_MissionNoFile);  // no "missionslib.bar"
    const std::vector<uint8_t> block = Block(ThreeWaypoints(), TwoScripts());
    folder.Write(k_LooseMissionsFile, OffsetTable({block, block}, true));
    EXPECT_EQ(mission.LoadMissions(2), k_MissionNoFile);
    EXPECT_EQ(mission.LoadMissions(1), 0);
    EXPECT_EQ(mission.GetWaypointCount(), 3);
}

}  // namespace
