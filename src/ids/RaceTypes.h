// The twelve sets of race rules, 1-12, kept by Game and copied into the road map. Event slots store type − 1.
#pragma once

enum eRACE_TYPE : int {
    RACE_TYPE_NORMAL = 1,
    RACE_TYPE_LAST_MAN = 2,
    RACE_TYPE_POINTS = 3,
    RACE_TYPE_GHOST = 4,
    RACE_TYPE_DUEL = 5,
    RACE_TYPE_DRIFT = 6,
    RACE_TYPE_VIGILANTE = 7,
    RACE_TYPE_ESCAPE = 8,
    RACE_TYPE_TIME_TRIAL = 9,
    RACE_TYPE_CASH = 10,
    RACE_TYPE_TEST_DRIVE = 11,
    RACE_TYPE_ACADEMY = 12,
};
constexpr int k_RaceTypeCount = 12;
