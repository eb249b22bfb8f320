// Following positions on the road: section tracking of a car, the switch through a shortcut's gates, the
// section searches and the main-track place of shortcut sections. The road is the fixture's straight loop of 16
// sections 512 apart with the shortcut 16-19 from main section 3 to main section 10.
#include <gtest/gtest.h>

#include "RoadFixture.h"
#include "vehicle/Car.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> lib = road_fixture::RoadWithShortcut();
        ASSERT_EQ(map.LoadFromLibrary(lib.data(), lib.size(), 0), ROADMAP_OK);
        car.m_road = road();
        g_carRace = RaceContext();
    }
    void TearDown() override { g_carRace = RaceContext(); }
    const RoadStruct* road() const { return map.GetRoad(); }
    void Place(int prev, int cur, int next) {
        car.m_prevSection = prev;
        car.m_section = cur;
        car.m_nextSection = next;
    }

    CMap map;
    CCar car{0};
};

}  // namespace

TEST_F(Navigation, TracksTheSectionAheadOfTheCar) {
    // Section s's boundary is the line z = 512 s; a car at z = 2000 lies before boundary 4.
    Place(2, 3, 4);
    int out = -7;
    CCollideCar::UpdateSection(&car, road(), Vector4s(0, 64, 2000), out, false);
    EXPECT_EQ(out, 4);
    EXPECT_EQ(car.m_section, 3);  // only asked: the indices stay
    EXPECT_EQ(car.m_prevSection, 2);
    // Asked with the car's own current index as the out value, the answer is what is left in it.
    CCollideCar::UpdateSection(&car, road(), Vector4s(0, 64, 2000), car.m_section, false);
    EXPECT_EQ(car.m_section, 4);
    EXPECT_EQ(car.m_prevSection, 2);
    EXPECT_EQ(car.m_nextSection, 4);

    // Two boundaries crossed in one step advance the car by two, and back again.
    Place(1, 2, 3);
    out = -7;
    CCollideCar::UpdateSection(&car, road(), Vector4s(0, 64, 2000), out, true);
    EXPECT_EQ(car.m_section, 4);
    EXPECT_EQ(car.m_prevSection, 3);
    EXPECT_EQ(car.m_nextSection, 5);
    EXPECT_EQ(out, -7);  // no shortcut switch: the out value is left alone
    CCollideCar::UpdateSection(&car, road(), Vector4s(0, 64, 1100), out, true);
    EXPECT_EQ(car.m_section, 3);
    EXPECT_EQ(car.m_prevSection, 2);
    EXPECT_EQ(car.m_nextSection, 4);
}

TEST_F(Navigation, SwitchesThroughTheGates) {
    // On the main side of the entry line (x < 600) the car stays on the main loop.
    Place(3, 4, 5);
    int out = 4;
    CCollideCar::UpdateSection(&car, road(), Vector4s(0, 64, 2000), out, true);
    EXPECT_EQ(car.m_section, 4);

    // Past the entry line, toward the shortcut: one section into it (the first stands for main section 3).
    CCollideCar::UpdateSection(&car, road(), Vector4s(800, 64, 2000), out, true);
    EXPECT_EQ(out, 17);
    EXPECT_EQ(car.m_section, 17);
    EXPECT_EQ(car.m_nextSection, 18);
    EXPECT_EQ(car.m_prevSection, 16);

    // In the shortcut's last section, back across the exit line: onto the exit crossing, main section 10.
    Place(18, 19, road()->GetNextSectionIndex(19, 1));
    CCollideCar::UpdateSection(&car, road(), Vector4s(400, 64, 5000), out, true);
    EXPECT_EQ(out, 10);
    EXPECT_EQ(car.m_section, 10);
    EXPECT_EQ(car.m_nextSection, 11);
    EXPECT_EQ(car.m_prevSection, 9);
}

TEST_F(Navigation, TheShortcutRuleDecidesForEveryCarButThePlayers) {
    const struct {
        int policy;
        int laps;
        bool marked;
        int section;
    } cases[] = {
        {SHORTCUT_POLICY_NONE, 0, true, 4},           {SHORTCUT_POLICY_CLOSED, 0, true, 4},
        {SHORTCUT_POLICY_ALL, 0, false, 17},          {9, 0, false, 17},
        {SHORTCUT_POLICY_FOLLOW_PLAYER, 0, false, 4}, {SHORTCUT_POLICY_FOLLOW_PLAYER, 0, true, 17},
        {SHORTCUT_POLICY_LATE_LAPS, 1, false, 4},     {SHORTCUT_POLICY_LATE_LAPS, 2, false, 17},
    };
    for (const auto& c : cases) {
        g_carRace = RaceContext();
        g_carRace.shortcutPolicy = c.policy;
        g_carRace.shortcutLapThreshold = 2;
        if (c.marked) g_carRace.sectionMarks.assign(20, 1);
        car.m_laps = c.laps;
        Place(3, 4, 5);
        int out = 4;
        CCollideCar::UpdateSection(&car, road(), Vector4s(800, 64, 2000), out, true);
        EXPECT_EQ(car.m_section, c.section) << "policy " << c.policy << ", laps " << c.laps;
    }
    // The player's car switches whatever the rule, and marks the section it is tracked into.
    g_carRace = RaceContext();
    g_carRace.shortcutPolicy = SHORTCUT_POLICY_NONE;
    g_carRace.playerCar = &car;
    Place(3, 4, 5);
    int out = 4;
    CCollideCar::UpdateSection(&car, road(), Vector4s(800, 64, 2000), out, true);
    EXPECT_EQ(car.m_section, 17);
    ASSERT_GT(g_carRace.sectionMarks.size(), 17u);
    EXPECT_EQ(g_carRace.sectionMarks[17], 1);
}

TEST_F(Navigation, RecomputesFromTheNearestRoadEdge) {
    // Point 7 of section 4 (768, 2048) is the nearest; the car's current index becomes the one after it and
    // the walk accepts it, since the previous index (3) is behind the car.
    Place(0, 0, 0);
    int out = -1;
    CCollideCar::RecomputeSection(&car, road(), Vector4s(0, 64, 2000), out, true);
    EXPECT_EQ(out, 4);
    EXPECT_EQ(car.m_section, 5);
    EXPECT_EQ(car.m_prevSection, 3);
    EXPECT_EQ(car.m_nextSection, 5);
}

TEST_F(Navigation, WalksStopOnRoadsThatNeverHoldThePoint) {
    // The fixture's straight loop jumps back from its last section to its first, so a point far behind the start
    // lies behind every boundary: the walk is capped at the section count and ends on a real section.
    Place(2, 3, 4);
    int out = -1;
    CCollideCar::UpdateSection(&car, road(), Vector4s(0, 64, -90000), out, false);
    EXPECT_TRUE(road()->IsValidIndex(out));
    // Nearest to the loop's last section: the current index after it wraps onto the loop instead of running
    // past the array (the walk only asks here, so the indices stay as the search set them).
    CCollideCar::RecomputeSection(&car, road(), Vector4s(0, 64, 7800), out, false);
    EXPECT_TRUE(road()->IsValidIndex(out));
    EXPECT_EQ(car.m_section, 0);
    EXPECT_EQ(car.m_prevSection, 14);
}

TEST_F(Navigation, FindsTheSectionAndLaneOfAPoint) {
    Vector4s p(0, 64, 2000);  // between the boundaries of sections 3 and 4
    EXPECT_TRUE(map.IsPointInRoadSection(p, 3, 1));
    EXPECT_FALSE(map.IsPointInRoadSection(p, 4, 0));
    Vector4s wide(900, 64, 2000);  // past the road edge: only the loose test holds
    EXPECT_TRUE(map.IsPointInRoadSection(wide, 3, 0));
    EXPECT_FALSE(map.IsPointInRoadSection(wide, 3, 1));
    EXPECT_EQ(map.GetRoadSectionForPosition(p, -1, 0), 3);
    EXPECT_EQ(map.GetRoadSectionForPosition(p, 3, 1), 3);
    EXPECT_EQ(map.GetRoadSectionForPosition(p, 6, 1), 3);   // searched from 3 behind the hint
    EXPECT_EQ(map.GetRoadSectionForPosition(p, 19, 1), 3);  // the search wraps over the array
    EXPECT_EQ(map.GetRoadSectionForPosition(Vector4s(0, 64, -9000), 7, 1), 7);
    EXPECT_EQ(map.GetRoadSectionForPositionMainTrack(p, 0, 1), 3);

    // Render space: the ground point (100, 2000) is the render point (−100, 2000).
    const Vector4s render(-100, 2000, 64);
    EXPECT_EQ(map.GetCarRoadSectionForPosition(render, 1, 0), 4);  // (section 0 spans the loop's wrap here)
    EXPECT_EQ(map.GetCarRoadSectionForPosition(render, 5, 3), -1);
    EXPECT_EQ(map.GetRoadLaneForPosition(render, 4), 4);  // x = 100 lies between points 4 (0) and 5 (256)
    // Across the straight road the eight strips lie 256 apart from x = −1024; past the walls there is none.
    const struct {
        int x, lane;
    } lanes[] = {{-1100, -1}, {-1000, 0}, {-700, 1}, {-300, 2}, {-10, 3},
                 {10, 4},     {300, 5},   {700, 6},  {1000, 7}, {1100, -1}};
    for (const auto& l : lanes) EXPECT_EQ(map.GetRoadLaneForPosition(Vector4s(-l.x, 2000, 64), 4), l.lane) << l.x;
    EXPECT_EQ(map.GetRoadLaneForPosition(render, 9), -1);
    EXPECT_EQ(map.PointShortcutSectionOnMainTrack(17, render), 4);
    EXPECT_EQ(map.PointShortcutSectionOnMainTrack(7, render), 7);

    Vector4s lane;
    map.GetLanePosition(lane, 4, 2);  // points 2 (−512) and 3 (−256) at z = 2048
    EXPECT_EQ(lane, Vector4s(384, 2048, 64));
    map.GetLanePosition(lane, 4, 9);  // points 3 and 4
    EXPECT_EQ(lane, Vector4s(128, 2048, 64));
}

TEST_F(Navigation, ShortcutSectionsOnTheMainTrack) {
    const RoadStruct& r = *road();
    // Section 17 counts as crossing 3 + 1 + 1.
    EXPECT_EQ(r.GetSectionDiff(17, 2), 3);
    EXPECT_EQ(r.GetSectionDiff(2, 17), -3);
    EXPECT_EQ(r.GetSectionDiffEx(15, 0), 1);
    EXPECT_EQ(r.GetSectionDiffEx(5, 0), 5);
    EXPECT_EQ(r.ConvertIndexToMainTrack(9), 9);
    // Section 17's centre (3000, 2560) lies 3943.8 from the exit junction's (0, 5120); main sections are 512
    // apart, so the walk back from 10 stops at the first section at least that far: 2 (4096).
    EXPECT_EQ(r.ConvertIndexToMainTrack(17), 2);
    EXPECT_EQ(r.ConvertIndexToMainTrack(18), 3);  // 3169.9: section 3 at 3584
    EXPECT_EQ(r.ConvertIndexToMainTrack2(17), 4);

    EXPECT_EQ(map.GetShortcutsNum(), 1);
    EXPECT_EQ(map.GetShortcutForSection(17), 0);
    EXPECT_EQ(map.GetShortcutForSection(4), -1);
    EXPECT_EQ(map.GetShortcutStartSectionIdx(0), 16);
    EXPECT_EQ(map.GetShortcutEndSectionIdx(0), 19);
    EXPECT_EQ(map.GetShortcutCenterSection(0), 18);

    const struct {
        int from, n, lapBefore, to, lapAfter;
    } laps[] = {
        {15, 2, 0, 1, 1},   // past the end to above 0: a lap more
        {15, 1, 0, 0, 0},   // onto 0 itself: not yet
        {1, -2, 1, 15, 0},  // back past the line
        {18, 1, 0, 10, 0},  // through the exit junction
    };
    for (const auto& c : laps) {
        int lap = c.lapBefore;
        EXPECT_EQ(r.GetSectionIndexAndLap(c.from, lap, c.n), c.to) << c.from << " by " << c.n;
        EXPECT_EQ(lap, c.lapAfter) << c.from << " by " << c.n;
    }
}

TEST(RoadGeometry, PointInPolyAndInterpolation) {
    const int xs[4] = {0, 10, 10, 0};
    const int ys[4] = {0, 0, 10, 10};
    const struct {
        int x, y, inside;
    } points[] = {{5, 5, 1}, {15, 5, 0}, {-1, 5, 0}, {0, 5, 1}, {10, 5, 0}, {5, 10, 0}, {5, 0, 1}};
    for (const auto& p : points) EXPECT_EQ(PointInPoly(p.x, p.y, xs, ys, 4), p.inside) << p.x << "," << p.y;
    EXPECT_EQ(PointInPoly(5, 5, xs, ys, 0), 0);

    const struct { int a, b, a2, b2; } pairs[] = {{2, 15, 2, -1}, {15, 2, -1, 2}, {5, 7, 5, 7}, {7, 5, 7, 5}};
    for (const auto& c : pairs) {
        int a = c.a;
        int b = c.b;
        CMap::InterpolationModulo(a, b, 16);
        EXPECT_EQ(a, c.a2);
        EXPECT_EQ(b, c.b2);
    }
}
