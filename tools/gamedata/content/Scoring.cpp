#include "content/Scoring.h"

#include "ids/RaceTypes.h"

namespace {

// Money (dollars, paid by the race summary) and nitro (tank units, given at once) per event. The drift rows:
// every drift step feeds the drift meter with its money value, so at 10 a step a four-second drift is worth the
// 1000 points of the drift award, and a drift race's target a dozen to two dozen of them. The drift-end rows rise with
// the drift's length; reaching one edge pays 200 (the car code doubles it), both edges 400, and every drift end a base
// 100. Rows the car code never sends stay at zero.
const std::array<PointEventValues, k_PointEventCount> k_EventValues = {{
    {150, 50},    //  0 near miss with an oncoming car
    {0, 0},       //  1 never sent
    {10, 0},      //  2 drift step: drift meter points
    {100, 0},     //  3 short drift
    {200, 0},     //  4 long drift
    {300, 0},     //  5 very long drift
    {400, 0},     //  6 drift from edge to edge
    {200, 0},     //  7 drift to one edge
    {100, 0},     //  8 any drift end
    {500, 200},   //  9 takedown
    {1500, 300},  // 10 triple takedown
    {50, 20},     // 11 traffic hit
    {200, 60},    // 12 traffic wreck
    {250, 100},   // 13 long jump
    {1000, 0},    // 14 cops escaped
    {750, 200},   // 15 cop takedown
    {1500, 300},  // 16 cop takedown after three
    {-500, 0},    // 17 busted
    {0, 0},       // 18 never sent
    {-100, 0},    // 19 wrecked
    {0, 0},       // 20 never sent
    {300, 0},     // 21 top speed
    {20, 10},     // 22 object smashed
    {50, 0},      // 23 took the lead
    {200, 0},     // 24 lap in the lead
    {400, 100},   // 25 traffic wreck at full nitro
    {1000, 100},  // 26 shortcut found
    {300, 50},    // 27 carom
    {150, 50},    // 28 close overtake
    {500, 0},     // 29 point token A
    {500, 0},     // 30 point token B
}};

}  // namespace

const std::array<PointEventValues, k_PointEventCount>& EventValues() { return k_EventValues; }

// Crime points at which the chase gets hotter, one police car more or a faster one at each. Every scored event
// adds its money to the crime points, the drifts of a lap too, so the first level waits for a few near misses,
// wrecks or takedowns on top of the first half-minute's driving, and the last for a long race driven hard.
std::vector<uint16_t> CrimeThresholds() { return {2500, 6000, 10000, 15000, 22000}; }

std::vector<int32_t> PlaceRewards() { return {5000, 3200, 2200, 1400, 900, 600, 400, 200}; }

// What a race type is about pays more: takedowns in a vigilante race, shaking the police off in an escape, and
// risky driving in a cash race.
std::vector<MoneyOverride> MoneyOverrides() {
    return {
        {RACE_TYPE_VIGILANTE, POINT_EVENT_TAKEDOWN, 1000},     {RACE_TYPE_ESCAPE, POINT_EVENT_COPS_ESCAPED, 2500},
        {RACE_TYPE_CASH, POINT_EVENT_NEAR_MISS_ONCOMING, 300}, {RACE_TYPE_CASH, POINT_EVENT_CLOSE_OVERTAKE, 300},
        {RACE_TYPE_CASH, POINT_EVENT_TRAFFIC_WRECK, 500},      {RACE_TYPE_CASH, POINT_EVENT_OBJECT_SMASHED, 60},
    };
}
