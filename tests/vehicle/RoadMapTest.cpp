// The road map file: its versions, what is derived at load, the shortcut links and gates, and bad files.
#include <gtest/gtest.h>

#include "RoadFixture.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/RoadMap.h"

using namespace road_fixture;

namespace {

int Load(CMap& map, const std::vector<uint8_t>& lib) { return map.LoadFromLibrary(lib.data(), lib.size(), 0); }

}  // namespace

TEST(RoadMap, LoadsAStraightVersion7Road) {
    std::vector<Section> road = Straight(6);
    road[2].surfaceA = 3;
    road[2].surfaceB = 4;
    road[2].attribute = -2;
    road[2].kind = k_SectionKindDeathZone;
    CMap map;
    ASSERT_EQ(Load(map, Version7(road, {}, {{0, 0, 100, 200, 0x85}})), ROADMAP_OK);
    const RoadStruct& r = *map.GetRoad();
    ASSERT_EQ(r.m_mainCount, 6);
    ASSERT_EQ(r.m_totalCount, 6);
    const RoadSection& s = r.GetSectionRef(2);
    EXPECT_EQ(s.points[0], Vector4s(-1024, 64, 1024));  // stored in eighths, scaled back
    EXPECT_EQ(s.points[8], Vector4s(1024, 64, 1024));
    EXPECT_EQ(s.surfaceA, 3);
    EXPECT_EQ(s.surfaceB, 4);
    EXPECT_EQ(s.attribute, -2);
    EXPECT_EQ(s.kind, k_SectionKindDeathZone);
    EXPECT_EQ(s.shortcutFirst, -1);
    EXPECT_EQ(s.crossing, -1);
    EXPECT_EQ(s.length, 512);
    EXPECT_EQ(s.curvature, 4096);  // straight on
    // Midpoint (0, 48) in sixteenths against the walls (±64, 64) and (±64, 32): 16 × ISqrt(64² + 16²) = 1040.
    EXPECT_EQ(s.halfWidth, 1040);
    // Strip 0 is flat at y = 64: normal straight up, d = −4096 × 64.
    EXPECT_EQ(s.planeA[PLANE_NX][0], 0);
    EXPECT_EQ(s.planeA[PLANE_NY][0], 4096);
    EXPECT_EQ(s.planeA[PLANE_NZ][0], 0);
    EXPECT_EQ(s.planeA[PLANE_D][0], -262144);
    EXPECT_EQ(r.m_slowdownWall, 64);
    EXPECT_EQ(r.m_slowdownOffRoad, 12);
    EXPECT_EQ(r.m_slowdownSeparator, 4);
    // The box's kind byte 0x85: kind 5, disabled from version 6 on.
    ASSERT_EQ(map.m_mapBoxCount, 1);
    EXPECT_EQ(map.m_bodyKinds[0], 5);
    EXPECT_TRUE(map.m_bodies[0]->IsDisabled());
}

TEST(RoadMap, RightAngleTurnHasCurvatureZero) {
    // Centres (0,0), (0,512), (512,512): the turn at section 1 is a right angle.
    std::vector<Section> road = {Across(0, 64, 0), Across(0, 64, 512), Across(512, 64, 512), Across(512, 64, 2048)};
    road[2] = Section();
    for (int k = 0; k < 9; ++k) road[2].points[k] = {512, 64, 512 + 1024 - 256 * k};
    CMap map;
    ASSERT_EQ(Load(map, Version7(road)), ROADMAP_OK);
    EXPECT_EQ(map.GetRoad()->GetSectionRef(0).curvature, 0);
}

TEST(RoadMap, OlderVersionsReadTheirOwnLayouts) {
    const std::vector<Section> road = Straight(6);
    road_fixture::Bytes v0;  // a first value of 51 or more is the point count: version 0, no shortcuts, no boxes
    v0.U16(54);
    v0.Points(road);
    v0.Attributes(road, 1);

    road_fixture::Bytes v4;  // a version with a second value of 51 or more: no shortcuts either
    v4.U16(4);
    v4.U16(54);
    v4.Points(road);
    v4.Attributes(road, 1);
    v4.U16(1);
    v4.Box(0, 0, 100, 200, 64, 0x85);

    std::vector<Section> marked = road;
    for (Section& s : marked) {
        s.surfaceA = 1;
        s.surfaceB = 2;
        s.attribute = 3;
        s.kind = 2;
    }
    road_fixture::Bytes v5;  // three-byte attributes (kind 0); bit 7 of a box kind does not disable yet
    v5.U16(5);
    v5.U16(0);
    v5.I32(54);
    v5.U16(54);
    v5.Points(marked);
    v5.Attributes(marked, 3);
    v5.U16(1);
    v5.Box(0, 0, 100, 200, 64, 0x85);

    const struct {
        const char* name;
        std::vector<uint8_t> lib;
        int boxes;
        uint8_t surfaceA;
        int8_t attribute;
    } cases[] = {
        {"version 0", v0.Library(), 0, 0, 0},
        {"version 4", v4.Library(), 1, 0, 0},
        {"version 5", v5.Library(), 1, 1, 3},
    };
    for (const auto& c : cases) {
        CMap map;
        ASSERT_EQ(Load(map, c.lib), ROADMAP_OK) << c.name;
        const RoadStruct& r = *map.GetRoad();
        EXPECT_EQ(r.m_totalCount, 6) << c.name;
        EXPECT_EQ(r.m_shortcutCount, 0) << c.name;
        EXPECT_EQ(map.m_mapBoxCount, c.boxes) << c.name;
        EXPECT_EQ(r.GetSectionRef(1).surfaceA, c.surfaceA) << c.name;
        EXPECT_EQ(r.GetSectionRef(1).attribute, c.attribute) << c.name;
        EXPECT_EQ(r.GetSectionRef(1).kind, 0) << c.name;
        if (c.boxes > 0) {
            EXPECT_EQ(map.m_bodyKinds[0], 5) << c.name;
            // Version 4 has no disable bit either: a box is disabled only from version 6 on.
            EXPECT_FALSE(map.m_bodies[0]->IsDisabled()) << c.name;
        }
    }
}

TEST(RoadMap, ShortcutLinksStepsAndGates) {
    CMap map;
    ASSERT_EQ(Load(map, RoadWithShortcut()), ROADMAP_OK);
    const RoadStruct& r = *map.GetRoad();
    ASSERT_EQ(r.m_shortcutCount, 1);
    ASSERT_EQ(r.m_totalCount, 20);
    EXPECT_EQ(r.m_shortcutFirst[0], 16);
    EXPECT_EQ(r.m_shortcutCounts[0], 4);
    // The junctions: first ↔ main 3, last ↔ main 10.
    EXPECT_EQ(r.GetSectionRef(16).crossing, 3);
    EXPECT_EQ(r.GetSectionRef(3).crossing, 16);
    EXPECT_EQ(r.GetSectionRef(19).crossing, 10);
    EXPECT_EQ(r.GetSectionRef(10).crossing, 19);
    EXPECT_EQ(r.GetSectionRef(17).shortcutFirst, 16);
    EXPECT_EQ(r.GetSectionRef(17).shortcutLast, 19);
    EXPECT_EQ(r.GetSectionRef(17).crossing, -1);

    const struct {
        int from, n, next, prev;
    } steps[] = {
        {18, 1, 10, 17},                  // from the second-to-last shortcut section forward onto the exit crossing
        {16, 1, 17, 2},                   // back from the first: one before the entry crossing
        {17, 3, 11, 1},  {15, 1, 0, 14},  // the main loop wraps
        {0, 2, 2, 14},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(r.GetNextSectionIndex(s.from, s.n), s.next) << s.from << "+" << s.n;
        EXPECT_EQ(r.GetPrevSectionIndex(s.from, s.n), s.prev) << s.from << "-" << s.n;
    }

    // Box 2 lies nearer the shortcut's first section, so it is the entry gate. Its long half axis (550 − 8)
    // runs along z through (600, 2050).
    const ShortcutGate& g = r.m_gates[0];
    EXPECT_EQ(g.entryBox, 2);
    EXPECT_EQ(g.exitBox, 1);
    EXPECT_EQ(g.entryP, Vector4s(600, 64, 1508));
    EXPECT_EQ(g.entryQ, Vector4s(600, 64, 2592));
    EXPECT_EQ(g.exitP, Vector4s(600, 64, 4008));
    EXPECT_EQ(g.exitQ, Vector4s(600, 64, 5092));
    // The shortcut (x = 3000) lies on side 0 of the lines; wall 0 (x = −1024) on side 1, wall 8 on side 0.
    EXPECT_EQ(g.entryInsideSide, 0);
    EXPECT_EQ(g.entryWallSide, 1);
    EXPECT_EQ(g.entryOneSided, 0);
    EXPECT_EQ(g.exitInsideSide, 0);
    EXPECT_EQ(g.exitOneSided, 0);
}

TEST(RoadMap, EqualGateDistancesKeepTheFirstBoxAsEntry) {
    Shortcut cut;
    cut.sections = {Across(0, 64, 1536), Across(3000, 64, 2560), Across(3000, 64, 4096), Across(0, 64, 5120)};
    cut.gateA = 2;
    cut.gateB = 1;
    // Both boxes centred 1000 units from the first section's centre, on either side.
    CMap map;
    ASSERT_EQ(Load(map, Version7(Straight(16), {cut}, {{590, 2436, 610, 2636, 0}, {590, 436, 610, 636, 0}})),
              ROADMAP_OK);
    EXPECT_EQ(map.GetRoad()->m_gates[0].entryBox, 2);
    EXPECT_EQ(map.GetRoad()->m_gates[0].exitBox, 1);
}

TEST(RoadMap, GateNumbersOfZeroLeaveTheShortcutWithoutGates) {
    Shortcut cut;
    cut.sections = {Across(0, 64, 1536), Across(3000, 64, 2560), Across(3000, 64, 4096), Across(0, 64, 5120)};
    CMap map;
    ASSERT_EQ(Load(map, Version7(Straight(16), {cut}, {{590, 1500, 610, 2600, 0}})), ROADMAP_OK);
    const ShortcutGate& g = map.GetRoad()->m_gates[0];
    EXPECT_EQ(g.entryBox, 0);
    EXPECT_EQ(g.entryP, g.entryQ);
    EXPECT_EQ(map.GetRoad()->GetSectionRef(16).crossing, 3);  // still linked
}

TEST(RoadMap, BadMapsFailWithTheirCode) {
    const std::vector<uint8_t> good = RoadWithShortcut();
    const auto truncated = [&](size_t keep) { return std::vector<uint8_t>(good.begin(), good.begin() + keep); };
    const auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    constexpr size_t v = 8;  // the variant's first byte
    Shortcut tiny;
    tiny.sections = {Across(0, 64, 1536), Across(0, 64, 5120)};
    std::vector<Section> repeated = Straight(6);
    repeated[3].points[5] = repeated[3].points[4];
    const struct {
        const char* name;
        std::vector<uint8_t> lib;
        int code;
    } cases[] = {
        {"empty", {}, ROADMAP_TRUNCATED},
        {"no variant", {0, 0}, ROADMAP_BAD_OFFSET},
        {"offset past the end", patched(2, {0xff, 0xff, 0, 0}), ROADMAP_BAD_OFFSET},
        {"negative offset", patched(2, {0, 0, 0, 0x80}), ROADMAP_BAD_OFFSET},
        {"header cut", truncated(v + 5), ROADMAP_TRUNCATED},
        {"sections cut", truncated(v + 10 + 100), ROADMAP_TRUNCATED},
        {"gates cut", truncated(good.size() - 3), ROADMAP_TRUNCATED},
        {"huge total", patched(v + 4, {0xff, 0xff, 0xff, 0x7f}), ROADMAP_BAD_COUNT},
        {"main above total", patched(v + 4, {9, 0, 0, 0}), ROADMAP_BAD_COUNT},
        {"empty main loop", patched(v + 8, {0, 0}), ROADMAP_BAD_COUNT},
        {"negative total", patched(v + 4, {0, 0, 0, 0x80}), ROADMAP_BAD_COUNT},
        {"gate past the boxes", patched(good.size() - 4, {3, 0, 0, 0}), ROADMAP_BAD_GATE},
        {"two-section shortcut", Version7(Straight(16), {tiny}), ROADMAP_BAD_COUNT},
        {"repeated point", Version7(repeated), ROADMAP_REPEATED_POINT},
    };
    for (const auto& c : cases) {
        CMap map;
        EXPECT_EQ(Load(map, c.lib), c.code) << c.name;
    }
}

TEST(RoadMap, SearchesTheNearestSection) {
    CMap map;
    ASSERT_EQ(Load(map, RoadWithShortcut()), ROADMAP_OK);
    const RoadStruct& r = *map.GetRoad();
    // (8, 64, 2100) lies 50 (in eighths, squared) from section 4's centre: not within 100 / 64, but nearest.
    EXPECT_EQ(r.SearchNearestSection(8, 2100, 64, 0, 15, 100), 4);
    EXPECT_EQ(r.SearchNearestSection(0, 2048, 64, 0, 15, 100), 4);  // exact: returned at once
    EXPECT_EQ(r.SearchNearestSection(0, 2048, 64, 6, 15, 100), 6);  // nearest of the range
    EXPECT_EQ(r.SearchNearestSection(0, 0, 0, 5, 4, 100), -1);
    EXPECT_EQ(r.SearchCrossingSectionIndex(19), 10);
}

TEST(RoadMap, DamagedMapsLoadOrFailButNeverCrash) {
    // Every cut and every byte set to 0x00, 0x7f or 0xff: the loader answers a code and reads nothing past the
    // bytes it has (the sanitizer build checks the reads).
    const std::vector<uint8_t> good = RoadWithShortcut();
    int failed = 0;
    for (size_t keep = 0; keep < good.size(); ++keep) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        CMap map;
        failed += Load(map, cut) < 0;
    }
    EXPECT_EQ(failed, static_cast<int>(good.size()));  // every cut map is refused
    for (size_t at = 0; at < good.size(); ++at) {
        for (const uint8_t value : {uint8_t{0x00}, uint8_t{0x7f}, uint8_t{0xff}}) {
            std::vector<uint8_t> bad = good;
            bad[at] = value;
            CMap map;
            const int code = Load(map, bad);
            EXPECT_TRUE(code == ROADMAP_OK || code < 0) << at;
        }
    }
}
