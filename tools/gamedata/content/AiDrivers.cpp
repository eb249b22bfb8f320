#include "content/AiDrivers.h"

#include "ids/AiTables.h"

namespace {

// Rivals may run up to 10 % over their car's pace; they catch up from 6400 units behind (100 m), wait when
// 3200 units ahead and follow at 2560; an escort lasts 8 s.
constexpr int16_t k_SpeedBonusPercent = 10;
constexpr int16_t k_CatchUpDistance = 6400;
constexpr int16_t k_WaitDistance = 3200;
constexpr int16_t k_FollowDistance = 2560;
constexpr int16_t k_EscortSeconds = 8;

// What the error penalty (0-4096) adds for each mistake, and how fast it fades per driving step.
constexpr int16_t k_PenaltyWallScrape = 40;
constexpr int16_t k_PenaltyOffRoad = 20;
constexpr int16_t k_PenaltyBorderHit = 10;
constexpr int16_t k_PenaltyCarContact = 60;
constexpr int16_t k_PenaltyCrashDamage = 1024;
constexpr int16_t k_PenaltyDecay = 2;

// A driver record, by group: skill (pace %, cornering %, braking %, nitro use %, aggression %), driving
// (reaction ms, look-ahead sections, overtake distance, lane change steps, brake distance %, recovery steps,
// draft %, side push %), penalties, and pace keeping (rubber band near, far, mistakes per thousand). Record 0 is
// the reference driver; records 1-9 run from a Sunday driver to the champion.
struct DriverProfile {
    std::array<int16_t, 5> skill{};
    std::array<int16_t, 8> driving{};
    std::array<int16_t, 3> pace{};
};

const DriverProfile k_Drivers[k_AiRecords] = {
    {{90, 85, 85, 60, 50}, {250, 6, 320, 12, 100, 40, 8, 50}, {100, 115, 12}},  // reference
    {{78, 70, 75, 30, 20}, {420, 4, 480, 20, 130, 60, 4, 30}, {100, 125, 40}},  // Sunday driver
    {{81, 74, 78, 40, 30}, {380, 4, 440, 18, 122, 55, 5, 35}, {100, 123, 34}},
    {{84, 77, 80, 45, 35}, {340, 5, 400, 16, 116, 50, 6, 40}, {100, 121, 28}},
    {{86, 80, 82, 50, 40}, {300, 5, 370, 14, 110, 46, 6, 45}, {100, 119, 22}},
    {{89, 83, 84, 55, 48}, {270, 6, 340, 13, 104, 42, 7, 50}, {100, 117, 17}},
    {{92, 86, 87, 62, 55}, {240, 6, 310, 12, 98, 38, 8, 55}, {100, 114, 12}},
    {{94, 89, 89, 70, 62}, {210, 7, 290, 11, 94, 34, 9, 60}, {100, 112, 8}},
    {{97, 92, 92, 78, 70}, {180, 7, 270, 10, 90, 30, 10, 65}, {100, 110, 5}},
    {{100, 95, 95, 85, 80}, {150, 8, 250, 9, 86, 26, 12, 70}, {100, 108, 2}},  // champion
};

}  // namespace

std::array<int16_t, k_AiParams> AiParameters() {
    std::array<int16_t, k_AiParams> p{};
    p[AI_PARAM_SPEED_BONUS_PERCENT] = k_SpeedBonusPercent;
    p[AI_PARAM_CATCHUP_DISTANCE] = k_CatchUpDistance;
    p[AI_PARAM_WAIT_DISTANCE] = k_WaitDistance;
    p[AI_PARAM_FOLLOW_DISTANCE] = k_FollowDistance;
    p[AI_PARAM_ESCORT_SECONDS] = k_EscortSeconds;
    return p;
}

std::array<AiRecord, k_AiRecords> AiDriverRecords() {
    const std::array<int16_t, 6> penalties = {k_PenaltyWallScrape, k_PenaltyOffRoad,     k_PenaltyBorderHit,
                                              k_PenaltyCarContact, k_PenaltyCrashDamage, k_PenaltyDecay};
    std::array<AiRecord, k_AiRecords> records{};
    for (int i = 0; i < k_AiRecords; ++i) {
        AiRecord& r = records[static_cast<size_t>(i)];
        const DriverProfile& d = k_Drivers[i];
        for (size_t k = 0; k < d.skill.size(); ++k) r[AI_GROUP_SKILL0 + k] = d.skill[k];
        for (size_t k = 0; k < d.driving.size(); ++k) r[AI_GROUP_DRIVING0 + k] = d.driving[k];
        for (size_t k = 0; k < penalties.size(); ++k) r[AI_PENALTY_WALL_SCRAPE + k] = penalties[k];
        for (size_t k = 0; k < d.pace.size(); ++k) r[AI_GROUP_PACE0 + k] = d.pace[k];
    }
    return records;
}
