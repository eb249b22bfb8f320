// Five AI rivals race the player's car (the harness's path follower) three laps on every city. The test stands in
// for the race scene's opponent director: it starts the rivals in the race-beginning state, then keeps them
// neutral, has them wait for a player left behind and catch up with a player ahead, and hands out the places;
// a jump is launched where the scene's jump objects stand before each city's rock step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <vector>

#include "ids/AiTables.h"
#include "ids/Cities.h"
#include "support/DrivingHarness.h"
#include "vehicle/RaceContext.h"

namespace {

constexpr int k_Laps = 3;
constexpr int k_MaxSteps = 12000;
constexpr int k_StartSteps = 100;  // 4 s of race beginning
constexpr std::array<int, 6> k_GridRecords = {11, 0, 21, 3, 28, 7};
constexpr int k_JumpBeforeStep = 2;
constexpr float k_RockJumpAngle = -200.0f;

struct RaceResult {
    std::vector<int> finishSteps;  // per car, the step its third lap ended (−1: never)
    int placeChanges = 0;
    int waitSteps = 0;     // rival steps spent waiting for the player
    int catchUpSteps = 0;  // and catching up with it
    uint32_t digest = 2166136261u;
};

int RockStep(const RoadStruct& road) {
    for (int i = 0; i < road.m_mainCount; ++i)
        if (CCarBase::IsSectionImpassable(road, i)) return i;
    return -1;
}

// The places by sections driven, the leader first; a tie keeps the grid order.
void HandOutPlaces(DrivingHarness& h) {
    std::vector<size_t> order(h.Cars().size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return h.SectionsDriven(a) > h.SectionsDriven(b); });
    for (size_t place = 0; place < order.size(); ++place)
        h.Cars()[order[place]]->m_place = static_cast<int32_t>(place) + 1;
}

// The director's state for rival i: the gap to the player in road units (sections driven × the mean section).
void Direct(DrivingHarness& h, size_t i, int step, int meanSection) {
    CCar& car = *h.Cars()[i];
    if (step < k_StartSteps) {
        car.SwitchAIState(k_AiStateRaceBeginning);
        return;
    }
    const Game* game = g_pMainGameClass;
    const int catchUp = game->m_gameCfg.aiParams[AI_PARAM_CATCHUP_DISTANCE];
    const int wait = game->m_gameCfg.aiParams[AI_PARAM_WAIT_DISTANCE];
    const int ahead = (h.SectionsDriven(i) - h.SectionsDriven(0)) * meanSection;
    if (ahead < -catchUp)
        car.SwitchAIState(k_AiStateCatchUp);
    else if (ahead > wait)
        car.SwitchAIState(k_AiStateWaitForPlayer);
    else
        car.SwitchAIState(k_AiStateNeutral);
}

RaceResult Race(DrivingHarness& h, int city) {
    RaceResult r;
    if (h.LoadCity(city) != ROADMAP_OK) return r;
    for (size_t slot = 0; slot < k_GridRecords.size(); ++slot)
        if (h.AddGridCar(k_GridRecords[slot], static_cast<int>(slot), slot == 0) == nullptr) return r;
    const RoadStruct& road = h.Road();
    int length = 0;
    for (int s = 0; s < road.m_mainCount; ++s) length += road.GetSectionRef(s).length;
    const int meanSection = length / road.m_mainCount;
    const int rock = RockStep(road);
    g_carRace.opponents = static_cast<int32_t>(k_GridRecords.size()) - 1;
    h.m_aiDrives = true;
    r.finishSteps.assign(h.Cars().size(), -1);
    std::vector<int> lastPlaces(h.Cars().size(), 0);
    for (int step = 0; step < k_MaxSteps; ++step) {
        if (step == k_StartSteps) g_carRace.aiRacePhase = 1;
        HandOutPlaces(h);
        bool all = true;
        for (size_t i = 0; i < h.Cars().size(); ++i) {
            CCar& car = *h.Cars()[i];
            if (r.finishSteps[i] < 0 && h.LapsDone(i) >= k_Laps) r.finishSteps[i] = step;
            all = all && r.finishSteps[i] >= 0;
            if (step > k_StartSteps && car.m_place != lastPlaces[i]) ++r.placeChanges;
            lastPlaces[i] = car.m_place;
            if (rock >= 0 && car.m_section == rock - k_JumpBeforeStep && (car.m_stateFlags & CAR_STATE_AIRBORNE) == 0)
                h.LaunchJump(car, k_RockJumpAngle);
            if (i == 0) continue;
            Direct(h, i, step, meanSection);
            r.waitSteps += car.m_aiState == k_AiStateWaitForPlayer;
            r.catchUpSteps += car.m_aiState == k_AiStateCatchUp;
        }
        if (all) break;
        h.Step();
        r.digest = (r.digest ^ h.Checksum()) * 16777619u;
    }
    return r;
}

}  // namespace

TEST(AiRace, RivalsRaceThreeLapsOnEveryCity) {
    DrivingHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the sample game has not been generated";
    int waitSteps = 0;
    int catchUpSteps = 0;
    for (int city = 0; city < k_CityCount; ++city) {
        const RaceResult r = Race(h, city);
        waitSteps += r.waitSteps;
        catchUpSteps += r.catchUpSteps;
        ASSERT_EQ(r.finishSteps.size(), k_GridRecords.size()) << "city " << city;
        const auto [first, last] = std::minmax_element(r.finishSteps.begin() + 1, r.finishSteps.end());
        std::printf("city %2d: player %5d steps, rivals %5d..%5d, %d place changes, %d waiting, %d catching up\n", city,
                    r.finishSteps[0], *first, *last, r.placeChanges, r.waitSteps, r.catchUpSteps);
        for (size_t i = 1; i < r.finishSteps.size(); ++i)
            EXPECT_GE(r.finishSteps[i], 0) << "city " << city << ": rival " << i << " did not finish";
        EXPECT_GT(r.placeChanges, 0) << "city " << city;
    }
    EXPECT_GT(waitSteps, 0);
    EXPECT_GT(catchUpSteps, 0);
    // The same race again repeats step for step.
    const uint32_t again = Race(h, CITY_HARBORLINE).digest;
    EXPECT_EQ(Race(h, CITY_HARBORLINE).digest, again);
}

// A finished rival brakes to a stop while the race-driving switch is set; with the switch clear it keeps driving.
TEST(AiRace, AFinishedRivalStopsWhileTheRaceDrives) {
    DrivingHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the sample game has not been generated";
    ASSERT_EQ(h.LoadCity(CITY_HARBORLINE), ROADMAP_OK);
    ASSERT_NE(h.AddGridCar(k_GridRecords[0], 0, true), nullptr);
    CCar* rival = h.AddGridCar(k_GridRecords[1], 1);
    ASSERT_NE(rival, nullptr);
    h.m_aiDrives = true;
    rival->SwitchAIState(k_AiStateNeutral);
    for (int step = 0; step < 50; ++step) h.Step();
    ASSERT_GT(rival->GetSpeed(), 0);
    EXPECT_NE(rival->m_lastMask & CAR_INPUT_ACCELERATE, 0);

    rival->m_finished = 1;
    g_carRace.raceDriving = 0;
    h.Step();
    EXPECT_NE(rival->m_lastMask & CAR_INPUT_ACCELERATE, 0);
    g_carRace.raceDriving = 1;
    h.Step();
    EXPECT_EQ(rival->m_lastMask & (CAR_INPUT_ACCELERATE | CAR_INPUT_BRAKE), CAR_INPUT_BRAKE);
    EXPECT_EQ(rival->m_brakeLightFrames, 10);
    for (int step = 0; step < 400 && rival->GetSpeed() > 0; ++step) h.Step();
    EXPECT_EQ(rival->GetSpeed(), 0);
}
