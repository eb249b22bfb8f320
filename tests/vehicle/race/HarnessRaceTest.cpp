// Headless races on every city through the race harness: the player's car (the harness's path follower) and five
// AI opponents over three laps of an escape race, the police called at its start, a lane of oncoming traffic
// with a jump truck in it; and the same race twice, step for step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ids/Cities.h"
#include "support/RaceHarness.h"

namespace {

constexpr int k_Opponents = 5;
constexpr int k_MaxSteps = 25 * 60 * 8;  // eight minutes of race
constexpr int k_TrafficCount = 8;
constexpr int32_t k_TrafficLane = -420;  // left of the centre line, beside the player's grid line
constexpr int32_t k_TrafficSpeed = 30;

struct Outcome {
    int steps = 0;
    int busts = 0;
    int escapes = 0;
    int nearPasses = 0;
    int takedowns = 0;
    int drifts = 0;
    uint32_t checksum = 0;
};

Outcome RunRace(RaceHarness& race, int city, uint32_t seed) {
    Outcome o;
    EXPECT_EQ(race.Setup(city, k_Opponents, k_RaceTypeEscape, seed), ROADMAP_OK);
    race.AddTraffic(k_TrafficCount, k_TrafficLane, k_TrafficSpeed, true);
    race.Traffic()[k_TrafficCount / 2].m_trafficState->kind = k_TrafficKindJumpTruck;
    o.steps = race.RunToFinish(k_MaxSteps);
    const RaceEventRecorder& rec = race.Recorder();
    o.busts = rec.Count(POINT_EVENT_BUSTED);
    o.escapes = rec.Count(POINT_EVENT_COPS_ESCAPED);
    o.nearPasses = rec.Count(POINT_EVENT_NEAR_MISS_ONCOMING) + rec.Count(POINT_EVENT_CLOSE_OVERTAKE);
    o.takedowns = rec.Count(POINT_EVENT_TAKEDOWN) + rec.Count(POINT_EVENT_TAKEDOWN_TRIPLE) +
                  rec.Count(POINT_EVENT_COP_TAKEDOWN) + rec.Count(POINT_EVENT_COP_TAKEDOWN_EXTRA);
    o.drifts = rec.Count(POINT_EVENT_DRIFT_END);
    o.checksum = race.Checksum();
    return o;
}

TEST(HarnessRace, EveryCityRacesThreeLapsWithThePoliceAfterThePlayer) {
    Outcome total;
    for (int city = 0; city < k_CityCount; ++city) {
        RaceHarness race;
        if (!race.Ready()) GTEST_SKIP() << "the sample game has not been generated";
        const Outcome o = RunRace(race, city, 1234u + static_cast<uint32_t>(city));
        const std::vector<int>& finish = race.FinishSteps();
        const auto [first, last] = std::minmax_element(finish.begin() + 1, finish.end());
        std::printf(
            "city %2d: %5d steps, rivals finish %5d..%5d, %3d place changes, %2d cops called, %d busts, %d "
            "escapes, %2d near passes, %d takedowns, %2d drifts\n",
            city, o.steps, *first, *last, race.PlaceChanges(), race.CopsSpawned(), o.busts, o.escapes, o.nearPasses,
            o.takedowns, o.drifts);
        EXPECT_GE(finish[0], 0) << "city " << city << ": the player neither finishes nor is busted out";
        for (size_t i = 1; i < finish.size(); ++i) EXPECT_GE(finish[i], 0) << "city " << city << ": rival " << i;
        EXPECT_GT(race.PlaceChanges(), 0) << "city " << city;
        EXPECT_GT(race.CopsSpawned(), 0) << "city " << city;
        EXPECT_GT(o.busts + o.escapes, 0) << "city " << city << ": the police neither bust nor lose the player";
        total.nearPasses += o.nearPasses;
        total.takedowns += o.takedowns;
        total.drifts += o.drifts;
    }
    EXPECT_GT(total.nearPasses, 0);
    EXPECT_GT(total.takedowns, 0);
    EXPECT_GT(total.drifts, 0);
}

TEST(HarnessRace, TheSameSeedRunsTheSameRace) {
    RaceHarness a;
    if (!a.Ready()) GTEST_SKIP() << "the sample game has not been generated";
    const Outcome first = RunRace(a, 2, 99u);
    RaceHarness b;
    const Outcome second = RunRace(b, 2, 99u);
    EXPECT_EQ(first.steps, second.steps);
    EXPECT_EQ(first.checksum, second.checksum);
}

}  // namespace
