// Game: the 17 achievements. Most count up or are set by the race, the summary and the purchases; the last four
// are conditions over the whole profile. Races of the academy leave the career achievements alone.
#include "app/Game.h"
#include "ids/RaceTypes.h"
#include "profile/SaveFile.h"

namespace {

// Targets of the counted achievements; 13 and 15 depend on the package and are filled in by TargetOf.
constexpr int32_t k_Targets[k_AchievementCount] = {
    1, 1, 1, 5, 1000, 407, 200, 100, 6, 50, 1000000, 20, 5000000, 0, k_Girls, 0, k_CountedAchievements};

// The other methods test an id here before indexing m_achievements, so an id outside the table is
// ignored or answered with false or 0.
bool IsValid(int id) { return id >= 0 && id < k_AchievementCount; }

// In the academy the career achievements neither count nor unlock.
bool IsFrozen(const Game& game, int id) {
    const bool career = id == ACHIEVEMENT_CAREER_EVENT_WON || id == ACHIEVEMENT_UNUSED_1 || id >= ACHIEVEMENT_SUMMARY_8;
    return career && game.m_params.raceType == RACE_TYPE_ACADEMY;
}

// For the cars and the cities the target follows the size of package 0: with 10 cars it is 9, one
// fewer than the table holds. CheckUnlockCondition repeats both expressions, so a change here
// belongs there too.
int32_t TargetOf(const Game& game, int id) {
    if (id == ACHIEVEMENT_ALL_CARS) return game.m_tables.package0CarCount - 1;
    if (id == ACHIEVEMENT_ALL_CITIES) return game.m_tables.package0SceneCount;
    return k_Targets[id];
}

}  // namespace

// An invalid id gives false, the same answer as an unlocked achievement.
bool Game::IsAchievementLocked(int id) const {
    return IsValid(id) && (m_achievements[id].flags & k_AchievementLocked) != 0;
}

bool Game::IsAchievementNewUnlocked(int id) const {
    return IsValid(id) && (m_achievements[id].flags & k_AchievementNew) != 0;
}

int Game::GetSpeedDemonCrtValue() const { return m_achievements[ACHIEVEMENT_SPEED_DEMON].current; }

bool Game::CanAchievementBeUnlocked(int id) const { return IsValid(id) && !IsFrozen(*this, id); }

// The count is not capped and runs on past the target; unlocking is left to UpdateAchievements.
void Game::IncAchievementCrtStatus(int id) {
    if (CanAchievementBeUnlocked(id)) ++m_achievements[id].current;
}

void Game::SetAchievementCrtStatus(int id, int value) {
    if (CanAchievementBeUnlocked(id)) m_achievements[id].current = value;
}

// Progress as shown to the player. The speed is stored in km/h and converted here, so a stored 407
// reads as 250 in mph. For the four profile-wide achievements the stored counter is ignored and
// the value is worked out afresh.
int Game::GetAchievementCrtStatus(int id) {
    switch (id) {
        case ACHIEVEMENT_SPEED_DEMON:
            return GetSpeedValue(m_achievements[id].current);
        case ACHIEVEMENT_ALL_CARS:
            return GetUnlockedCarsCount();
        case ACHIEVEMENT_ALL_GIRLS:
            return GetUnlockedGirlsCount();
        case ACHIEVEMENT_ALL_CITIES:
            return GetUnlockedCitiesCount();
        case ACHIEVEMENT_ALL_ACHIEVEMENTS: {
            int held = 0;
            // Counts conditions that hold now, while CheckUnlockCondition looks at the locked
            // flags; the number can therefore be complete before the flags have caught up.
            for (int i = 0; i < k_CountedAchievements; ++i) held += CheckUnlockCondition(i) ? 1 : 0;
            return held;
        }
        default:
            return IsValid(id) ? m_achievements[id].current : 0;
    }
}

int Game::GetAchievementTargetStatus(int id) {
    if (!IsValid(id)) return 0;
    const int target = m_achievements[id].target;
    return id == ACHIEVEMENT_SPEED_DEMON ? GetSpeedValue(target) : target;
}

void Game::ResetAchievementsNewFlags() {
    if (m_params.raceType == RACE_TYPE_ACADEMY) return;
    for (Achievement& a : m_achievements) a.flags &= ~k_AchievementNew;
}

void Game::ResetAchievementsNewMenuFlags() {
    if (m_params.raceType == RACE_TYPE_ACADEMY) return;
    for (Achievement& a : m_achievements) a.flags &= ~k_AchievementNewInMenu;
}

// Targets are copied from the tables as they stand at this call, so package 0 has to be loaded
// first.
void Game::ResetAchievements() {
    for (int id = 0; id < k_AchievementCount; ++id) {
        m_achievements[id] = Achievement{k_AchievementLocked, 0, TargetOf(*this, id), 0};
    }
}

bool Game::CheckUnlockCondition(int id) {
    switch (id) {
        case ACHIEVEMENT_ALL_CARS:
            return GetUnlockedCarsCount() >= m_tables.package0CarCount - 1;
        case ACHIEVEMENT_ALL_GIRLS:
            return GetUnlockedGirlsCount() >= k_Girls;
        case ACHIEVEMENT_ALL_CITIES:
            return GetUnlockedCitiesCount() >= m_tables.package0SceneCount;
        case ACHIEVEMENT_ALL_ACHIEVEMENTS:
            for (int i = 0; i < k_CountedAchievements; ++i) {
                // The counted range must leave out this achievement itself; it would find its own
                // lock and never open.
                if (IsAchievementLocked(i)) return false;
            }
            return true;
        default:
            // Both sides are raw stored values, so the chosen speed unit has no effect on
            // unlocking.
            return IsValid(id) && m_achievements[id].current >= m_achievements[id].target;
    }
}

// Each frame of a menu: a new achievement flashes for a while; a locked one whose condition holds unlocks.
void Game::UpdateAchievements() {
    // Ascending order matters: when the last counted achievement unlocks in this pass, the one for
    // holding them all sees its flag already cleared and opens in the same frame.
    for (int id = 0; id < k_AchievementCount; ++id) {
        Achievement& a = m_achievements[id];
        // Expiry comes before unlocking, so a fresh unlock gets its first highlight count in the
        // next call. The menu mark is not timed and stays until ResetAchievementsNewMenuFlags.
        if ((a.flags & k_AchievementNew) != 0 && ++a.highlightFrames >= k_AchievementHighlightFrames) {
            a.highlightFrames = 0;
            a.flags &= ~k_AchievementNew;
        }
        if ((a.flags & k_AchievementLocked) != 0 && CheckUnlockCondition(id)) {
            a.flags = (a.flags & ~k_AchievementLocked) | k_AchievementNew | k_AchievementNewInMenu;
        }
    }
}

// Saving and loading share VisitSavedAchievements, which keeps the two layouts in step.
int Game::SaveAchievements(FILE* file) {
    savefile::Writer out(file);
    VisitSavedAchievements(out, m_achievements);
    return out.Result();
}

int Game::LoadAchievements(FILE* file) {
    savefile::Reader in(file);
    VisitSavedAchievements(in, m_achievements);
    return in.Bytes();
}
