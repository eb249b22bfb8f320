// The AI director above each car's own driving AI: it sets the states and role flags the vehicle AI reads.
// The opponent director splits the race into a start, a middle and a final phase by the player's progress and
// moves each rival between waiting for the player, catching up with the player, racing neutrally and following
// the player; at most one rival follows at a time. The police director hands the chasing police cars their chase
// roles (smash, align, cut-off) within quotas that grow with the player's crime level. Both run once a logic step
// before the cars move, also during replays and the start countdown.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/Game.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

// The AI distances of the game configuration (world units).
constexpr int k_CatchUpDistanceParam = 36;
constexpr int k_WaitDistanceParam = 37;
constexpr int k_FollowDistanceParam = 38;
constexpr int32_t k_FollowRelease = 1000;  // a follower lets go this much beyond the follow distance

constexpr int32_t k_PhaseStart = 0;
constexpr int32_t k_PhaseMiddle = 1;
constexpr int32_t k_PhaseFinal = 2;
constexpr int32_t k_NotYetOverTheLine = -1;  // the quadrant lap count before the start line is crossed

constexpr int32_t k_RoleReach = 1000;     // a police car farther along the road from its target holds no role
constexpr int32_t k_SameSideReach = 200;  // police cars this near their target compete for the smash
constexpr int k_HighestCrimeLevel = 5;

int64_t Dot(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

bool HoldsRole(const CCar& cop) {
    return cop.m_copRoles[k_CopRoleSmash] != 0 || cop.m_copRoles[k_CopRoleAlign] != 0 ||
           cop.m_copRoles[k_CopRoleCutOff] != 0;
}

bool Chases(const CCar* cop) {
    return cop != nullptr && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0 && cop->m_aiState == k_AiStateCopChase;
}

}  // namespace

const std::array<Scene::CopRoleQuota, 6> Scene::cop_behaviors = {{
    {0, 0, 0},
    {0, 1, 0},
    {0, 2, 0},
    {1, 1, 0},
    {1, 1, 1},
    {2, 0, 1},
}};

bool Scene::IsOpponent(const CCar* car) const {
    if (car == nullptr || car == GetPlayerCar()) return false;
    const int opponents = m_pGame != nullptr ? m_pGame->m_params.opponents : g_carRace.opponents;
    const int last = std::clamp(opponents, 0, k_RaceCarSlots - 1);
    for (int slot = 0; slot <= last; ++slot) {
        if (m_raceCars[static_cast<size_t>(slot)] == car) return true;
    }
    return false;
}

// --- The opponents ------------------------------------------------------------------------------------------------

void Scene::InitRaceAI() {
    for (CCar* car : m_raceCars) {
        if (!IsOpponent(car)) continue;
        car->SwitchAIState(k_AiStateRaceBeginning);
        car->m_aiNitroRequest = 0;
    }
}

void Scene::UpdateAIStrategy() {
    const CCar* player = GetPlayerCar();
    if (player == nullptr || m_pMap == nullptr) return;
    const int n = m_pMap->GetRoad()->m_mainCount;
    const int laps = m_pGame != nullptr ? m_pGame->m_params.laps : 0;
    int32_t phase = k_PhaseFinal;
    if (player->m_laps == 0 && (player->m_section <= n / 10 || player->m_lapQuarterState == k_NotYetOverTheLine)) {
        phase = k_PhaseStart;
    } else if (player->m_laps < laps - 1 || player->m_section <= 9 * n / 10) {
        phase = k_PhaseMiddle;
    }
    if (phase != m_director.racePhase) {
        m_director.racePhase = phase;
        g_carRace.aiRacePhase = phase;  // the rivals' lane choice keeps to its grid lane at the start
        InitAIPhase();
    }
    switch (phase) {
        case k_PhaseStart:
            UpdateAIPhaseBegin();
            break;
        case k_PhaseMiddle:
            UpdateAIPhaseMidway();
            break;
        default:
            UpdateAIPhaseEnd();
            break;
    }
}

void Scene::InitAIPhase() {
    const int32_t state = m_director.racePhase == k_PhaseStart ? k_AiStateRaceBeginning : k_AiStateNeutral;
    for (CCar* car : m_raceCars) {
        if (IsOpponent(car)) car->SwitchAIState(state);
    }
}

// In the final stretch the rivals race on in the states they hold.
void Scene::UpdateAIPhaseEnd() {
    for (CCar* car : m_raceCars) {
        if (IsOpponent(car) && car->m_aiState == k_AiStateRaceEnd) car->SwitchAIState(k_AiStateRaceEnd);
    }
}

void Scene::UpdateAIGeneral() {
    const CCar* player = GetPlayerCar();
    if (player == nullptr) return;
    const int32_t catchUp = carsvc::AiParam(k_CatchUpDistanceParam);
    const int32_t wait = carsvc::AiParam(k_WaitDistanceParam);
    const int32_t follow = carsvc::AiParam(k_FollowDistanceParam);
    int following = 0;
    for (const CCar* car : m_raceCars) {
        if (IsOpponent(car) && (car->m_aiState == k_AiStateFollow || car->m_aiState == k_AiStateEscort)) ++following;
    }
    for (CCar* car : m_raceCars) {
        if (!IsOpponent(car)) continue;
        CCar& c = *car;
        const bool followAllowed = c.m_escortAllowed != 0 && following == 0 && !c.IsBike();
        const int32_t d = c.m_playerRoadDistance;
        const bool ahead = c.m_place < player->m_place;
        const auto followOrNeutral = [&]() {
            if (followAllowed) {
                c.SwitchAIState(k_AiStateFollow);
                ++following;
            } else {
                c.SwitchAIState(k_AiStateNeutral);
            }
        };
        switch (c.m_aiState) {
            case k_AiStateWaitForPlayer:
                if (c.m_place > player->m_place || d < wait) followOrNeutral();
                break;
            case k_AiStateCatchUp:
                if (ahead || d < catchUp) followOrNeutral();
                break;
            case k_AiStateNeutral:
                if (d < follow && followAllowed) {
                    c.SwitchAIState(k_AiStateFollow);
                    ++following;
                } else if (d >= follow) {
                    c.m_escortAllowed = 1;
                }
                if (ahead) {
                    if (d > wait) c.SwitchAIState(k_AiStateWaitForPlayer);
                } else if (d > catchUp) {
                    c.SwitchAIState(k_AiStateCatchUp);
                }
                break;
            case k_AiStateFollow:
            case k_AiStateEscort:
                if (d > follow + k_FollowRelease) c.SwitchAIState(k_AiStateNeutral);
                break;
            default:
                break;
        }
    }
}

// --- The police ---------------------------------------------------------------------------------------------------

void Scene::UpdateAICopsStrategy() {
    const CCar* player = GetPlayerCar();
    const int level = player != nullptr ? std::clamp(player->m_crimeLevel, 0, k_HighestCrimeLevel) : 0;
    const CopRoleQuota& quota = cop_behaviors[static_cast<size_t>(level)];
    CopRoleQuota used{};
    SceneDirector& d = m_director;
    d.chasingCops.fill(nullptr);
    for (size_t i = 0; i < static_cast<size_t>(k_CopSlots); ++i) {
        CCar* cop = m_cops[i];
        if (!Chases(cop) || cop->m_chaseTarget == nullptr) continue;
        d.chasingCops[i] = cop;
        d.copRoadDistances[i] = -cop->GetDistanceAheadOfCar(cop->m_chaseTarget);
        if (std::abs(d.copRoadDistances[i]) > k_RoleReach) {
            cop->m_copRoles = {};
        } else {
            for (size_t r = 0; r < static_cast<size_t>(k_CopRoles); ++r) {
                if (cop->m_copRoles[r] == 0) continue;
                if (used[r] < quota[r]) {
                    ++used[r];
                } else {
                    cop->m_copRoles[r] = 0;
                }
            }
        }
        d.copToTarget[i] = cop->m_chaseTarget->m_position - cop->m_position;
    }
    for (CCar* cop : m_cops) {
        if (!Chases(cop) || cop->m_copState == COP_CHASE_BUSTED || cop->m_copState == COP_CHASE_GOTAWAY ||
            HoldsRole(*cop)) {
            continue;
        }
        cop->m_copRoles = {};
        for (size_t r = 0; r < static_cast<size_t>(k_CopRoles); ++r) {
            if (used[r] < quota[r]) {
                ++used[r];
                cop->m_copRoles[r] = 1;
                break;
            }
        }
    }
    // Of two close police cars coming from the same side only the nearer one smashes.
    for (size_t i = 0; i < static_cast<size_t>(k_CopSlots); ++i) {
        if (d.chasingCops[i] == nullptr || std::abs(d.copRoadDistances[i]) > k_SameSideReach) continue;
        for (size_t j = 0; j < static_cast<size_t>(k_CopSlots); ++j) {
            if (j == i || d.chasingCops[j] == nullptr || std::abs(d.copRoadDistances[j]) > k_SameSideReach) continue;
            if (Dot(d.copToTarget[i], d.copToTarget[j]) > 0 &&
                Dot(d.copToTarget[j], d.copToTarget[j]) > Dot(d.copToTarget[i], d.copToTarget[i])) {
                d.chasingCops[j]->m_copRoles[k_CopRoleSmash] = 0;
                d.chasingCops[j] = nullptr;
            }
        }
    }
}
