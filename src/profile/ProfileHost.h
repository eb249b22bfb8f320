// What the profile asks of the game it belongs to. A few of the fields in "data.sav" are the game's (the visual
// option, option bytes, city-event locks, two kept ints, the achievements), and a new game or a load resets or
// recomputes the game's side. The game sets the host query; while it answers null (a profile handled on its own)
// scratch copies with a new game's values stand in and the game's steps are skipped.
#pragma once

#include <array>
#include <cstdint>

#include "profile/Achievements.h"

constexpr int k_ProfileCityEvents = 48;      // city × 4 + slot
constexpr int k_ProfileGameOptionBytes = 3;  // the game's option bytes after the visual option
constexpr int k_ProfileGameKeptInts = 2;
constexpr uint8_t k_ProfileDefaultVisualOption = 2;  // the visual quality a new game starts with

// The game's fields in the file, borrowed.
struct ProfileGameFields {
    uint8_t& visualOption;
    std::array<uint8_t, k_ProfileGameOptionBytes>& optionBytes;
    std::array<uint8_t, k_ProfileCityEvents>& cityEventLocks;
    std::array<int32_t, k_ProfileGameKeptInts>& keptInts;
    AchievementTable& achievements;
};

class ProfileHost {
public:
    virtual ~ProfileHost() = default;

    virtual ProfileGameFields SavedFields() = 0;

    // A new game: the scene records, the achievements, the city-event locks (slot 0 of cities 0 and 1 open) and
    // the tuning kits locked again.
    virtual void ResetGameRecords() = 0;
    // The unlock trees for a completion level and for the events won (also marks the starting cars owned).
    virtual void ApplyUnlocks(int completionLevel) = 0;
    virtual void ResetGarage() = 0;        // the garage's slot and looks for a new career
    virtual void ResetVisualOption() = 0;  // a new game's visual quality

    // A load.
    virtual void ApplyVolumes(int music, int sfx) = 0;
    virtual int CarCount() const = 0;  // cars of the car table, for checking the car slot
    virtual void SetGarageCarSlot(int slot) = 0;
    virtual int CompletionPercent() = 0;
    virtual void ResetAchievements() = 0;  // targets from code before the file's flags and values are read
};

using ProfileHostQuery = ProfileHost* (*)();
void SetProfileHostQuery(ProfileHostQuery query);
ProfileHost* CurrentProfileHost();  // null while no query is set or it answers null
