// The road maps of the twelve cities, loaded as a race loads them (variant c + 1 of library 12), checked for
// what the game's driving needs of them: a closed loop of evenly spaced sections, shortcuts with working gates,
// the crests, the humps and the one impassable step where they belong, death zones only on the two gap
// shortcuts, roadworks and off-road stretches.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/cities/RoadGeometry.h"
#include "ids/Cities.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_JumpDrop = 220;  // a centre drop this large in one section launches a fast car

struct CityExpectations {
    int city;
    int shortcuts;
    int jumpDrops;  // crests and hump descents on the main loop
    int humps;
    bool deathZone;
    bool impassable;
    bool roadworks;
};

const CityExpectations k_Expect[k_CityCount] = {
    {CITY_HARBORLINE, 1, 1, 0, false, false, false},     {CITY_OLD_QUARTER, 1, 1, 0, true, false, false},
    {CITY_NEON_BAY, 1, 1, 0, false, false, false},       {CITY_CANYON_RUN, 1, 2, 1, false, true, false},
    {CITY_ALPINE_PASS, 1, 1, 0, false, false, false},    {CITY_RIVERSIDE, 1, 1, 0, false, false, true},
    {CITY_INDUSTRIA, 1, 1, 0, false, false, true},       {CITY_SUNSET_STRIP, 1, 1, 0, false, false, false},
    {CITY_FJORDHOLM, 1, 1, 0, false, false, false},      {CITY_MIDTOWN, 1, 1, 0, false, false, true},
    {CITY_VINEYARD_HILLS, 2, 2, 1, false, false, false}, {CITY_MIDNIGHT_LOOP, 1, 1, 0, true, false, false},
};

}  // namespace

TEST(RoadMapContent, EveryCityLoadsADrivableRoad) {
    Bytes library;
    ASSERT_TRUE(RoadMapLibrary(library));
    for (const CityExpectations& e : k_Expect) {
        SCOPED_TRACE(e.city);
        CMap map;
        ASSERT_EQ(map.LoadFromLibrary(library.data(), library.size(), e.city + 1), ROADMAP_OK);
        const RoadStruct& r = *map.GetRoad();
        EXPECT_GE(r.m_mainCount, 180);
        EXPECT_LE(r.m_mainCount, 360);
        int drops = 0;
        int humps = 0;
        int impassable = 0;
        int roadworks = 0;
        for (int i = 0; i < r.m_mainCount; ++i) {
            const RoadSection& s = r.GetSectionRef(i);
            EXPECT_GE(s.length, 410) << i;  // 420-640 along the curve, a little less as the crow flies
            EXPECT_LE(s.length, 640) << i;
            const int step = s.Centre().y - r.GetPrevSection(i, 1)->Centre().y;
            const int nextStep = r.GetNextSection(i, 1)->Centre().y - s.Centre().y;
            if (-step > k_JumpDrop) ++drops;
            if (step > 450 && nextStep <= 224 && step < 600) ++humps;
            if (s.pitch > 284 && s.pitch < 2048 - 284) ++impassable;
            if ((s.attribute & 0x7) != 0) ++roadworks;
            EXPECT_NE(s.kind, k_SectionKindDeathZone) << i;
        }
        EXPECT_EQ(drops, e.jumpDrops);
        EXPECT_EQ(humps, e.humps);
        EXPECT_EQ(impassable, e.impassable ? 1 : 0);
        EXPECT_EQ(roadworks > 0, e.roadworks);

        ASSERT_EQ(r.m_shortcutCount, e.shortcuts);
        int deathZones = 0;
        for (int k = 0; k < r.m_shortcutCount; ++k) {
            const int first = r.m_shortcutFirst[static_cast<size_t>(k)];
            const int count = r.m_shortcutCounts[static_cast<size_t>(k)];
            EXPECT_GE(count, 6);
            EXPECT_LE(count, 40);
            EXPECT_TRUE(r.IsMainTrack(r.GetSectionRef(first).crossing));
            EXPECT_TRUE(r.IsMainTrack(r.GetSectionRef(first + count - 1).crossing));
            const ShortcutGate& g = r.m_gates[static_cast<size_t>(k)];
            EXPECT_GT(g.entryBox, 0);
            EXPECT_GT(g.exitBox, 0);
            EXPECT_EQ(g.entryOneSided, 0);
            EXPECT_EQ(g.exitOneSided, 0);
            for (int i = first; i < first + count; ++i) deathZones += r.GetSectionRef(i).kind == k_SectionKindDeathZone;
        }
        EXPECT_EQ(deathZones > 0, e.deathZone);

        EXPECT_GE(map.m_mapBoxCount, 20);
        EXPECT_LE(map.m_mapBoxCount, 60);
        int disabled = 0;
        for (int b = 0; b < map.m_mapBoxCount; ++b) disabled += map.m_bodies[static_cast<size_t>(b)]->IsDisabled();
        EXPECT_EQ(disabled, 1);
    }
}

TEST(RoadMapContent, NamedShortcutsAndSurfaces) {
    RoadMapData harborline;
    RoadMapData vineyard;
    RoadMapData canyon;
    ASSERT_TRUE(BuildCityRoadMap(CITY_HARBORLINE, harborline));
    ASSERT_TRUE(BuildCityRoadMap(CITY_VINEYARD_HILLS, vineyard));
    ASSERT_TRUE(BuildCityRoadMap(CITY_CANYON_RUN, canyon));
    EXPECT_EQ(harborline.shortcuts[0].sections.size(), 9u);  // the warehouse shortcut
    EXPECT_EQ(vineyard.shortcuts[0].sections.size(), 25u);   // the hill cut
    bool surfaces[5] = {};
    for (const RoadMapSection& s : canyon.mainLoop) {
        surfaces[s.surfaceA] = true;
        EXPECT_EQ(s.surfaceA, s.surfaceB);
    }
    EXPECT_TRUE(surfaces[0] && surfaces[1] && surfaces[3] && surfaces[4]);
}
