// The 17 achievements of the profile: what each record holds and the ids the race, the summary and the menus
// advance. The Game operations over them are in app/Game_Achievements.cpp; flags and current values are saved
// with the profile, targets always come from code.
#pragma once

#include <array>
#include <cstdint>

enum eACHIEVEMENT : int {
    ACHIEVEMENT_CAREER_EVENT_WON = 0,
    ACHIEVEMENT_UNUSED_1 = 1,  // nothing advances it
    ACHIEVEMENT_POINT_EVENT_26 = 2,
    ACHIEVEMENT_RIVAL_CRASHES = 3,
    ACHIEVEMENT_CAR_COUNTER = 4,  // set from a per-car counter by the point system
    ACHIEVEMENT_SPEED_DEMON = 5,  // top speed, km/h
    ACHIEVEMENT_OBJECTS_SMASHED = 6,
    ACHIEVEMENT_POWERUPS = 7,
    ACHIEVEMENT_SUMMARY_8 = 8,  // set by the race summary
    ACHIEVEMENT_TRAFFIC_CRASHES = 9,
    ACHIEVEMENT_MONEY_SPENT = 10,  // on cars
    ACHIEVEMENT_POLICE_CRASHES = 11,
    ACHIEVEMENT_RACE_MONEY = 12,
    ACHIEVEMENT_ALL_CARS = 13,  // conditions: unlocked cars, girls, cities, achievements
    ACHIEVEMENT_ALL_GIRLS = 14,
    ACHIEVEMENT_ALL_CITIES = 15,
    ACHIEVEMENT_ALL_ACHIEVEMENTS = 16,
};
constexpr int k_AchievementCount = 17;
constexpr int k_CountedAchievements = 16;  // 0-15, what the last one counts

// Flags of a record.
constexpr int32_t k_AchievementLocked = 0x1;
constexpr int32_t k_AchievementNew = 0x2;
constexpr int32_t k_AchievementNewInMenu = 0x4;

constexpr int32_t k_AchievementHighlightFrames = 50;  // a new achievement flashes this long in the menus

struct Achievement {
    int32_t flags = k_AchievementLocked;
    int32_t current = 0;
    int32_t target = 0;
    int32_t highlightFrames = 0;
};

using AchievementTable = std::array<Achievement, k_AchievementCount>;

// The saved part of the records, in file order: {flags, current} each. IO is a savefile::Writer or Reader.
template <typename IO, typename Table>
void VisitSavedAchievements(IO& io, Table& table) {
    for (auto& record : table) {
        io.I32(record.flags);
        io.I32(record.current);
    }
}
