// Named entries of the two AI tables: the 47 AI parameters of "gamecfg.bar" and the 22 values of an "ia.bar"
// record, of which the cars read the penalty group of record 0.
#pragma once

enum eAI_PARAM : int {
    AI_PARAM_SPEED_BONUS_PERCENT = 35,  // %
    AI_PARAM_CATCHUP_DISTANCE = 36,     // world units
    AI_PARAM_WAIT_DISTANCE = 37,        // world units
    AI_PARAM_FOLLOW_DISTANCE = 38,      // world units; 0: the follow and chase speeds leave the distance out
    AI_PARAM_ESCORT_SECONDS = 40,       // s
};

// An "ia.bar" record: four groups of 5, 8, 6 and 3 int16.
enum eAI_RECORD_VALUE : int {
    AI_GROUP_SKILL0 = 0,          // 0-4
    AI_GROUP_DRIVING0 = 5,        // 5-12
    AI_PENALTY_WALL_SCRAPE = 13,  // 13-18: what the error penalty adds, record 0 only is read
    AI_PENALTY_OFF_ROAD = 14,
    AI_PENALTY_BORDER_HIT = 15,  // a contact of collision flag 0x400
    AI_PENALTY_CAR_CONTACT = 16,
    AI_PENALTY_CRASH_DAMAGE = 17,
    AI_PENALTY_DECAY = 18,  // per driving step
    AI_GROUP_PACE0 = 19,    // 19-21
};
constexpr int k_AiRecordGroupSizes[4] = {5, 8, 6, 3};
