// The AI driver of a car: once a step it turns the AI state the race scene's director chose into a target speed,
// a lane and a steering heading, builds the car input mask from them and drives the ordinary driving step with it.
// Every decision is measured against the local player's car. The steps run in one order and draw nothing at
// random, so a replay repeats them exactly.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "ids/AiTables.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_StuckCheckPeriod = 64;  // race steps between two stuck checks
constexpr int32_t k_StuckMinFrames = 150;
constexpr int32_t k_StuckMaxMove = 99;
constexpr int32_t k_StuckRacePhase = 3;
constexpr int32_t k_StuckRespawnGap = 500;  // a stuck car this near the player is not respawned
constexpr int32_t k_StuckRespawnLateral = 3072;
constexpr int32_t k_PlayerDistancePeriod = 5;
constexpr int32_t k_LaneSwitchSteps = 7;  // a new lane takes over on the step after this many
constexpr int32_t k_CurveBrakeCosine = 3191;
constexpr int32_t k_BrakeLightFrames = 10;
constexpr int32_t k_SteerDeadBand = 8;
constexpr int32_t k_HalfTurn = 1024;
constexpr int32_t k_FullTurn = 2048;

// The speed limit walk: the heading change over the next 15000 units gives the speed of a bend.
constexpr int32_t k_LimitWalkDistance = 15000;
constexpr int32_t k_LimitSharpBend = 511;
constexpr int32_t k_LimitBaseKmh = 120;
constexpr int32_t k_LimitRangeKmh = 200;
constexpr int32_t k_LimitNoBraking = 99999;
constexpr int32_t k_LimitBrakeUnits = 150;  // braking distance a km/h over the limit

// The position classes' distances.
constexpr int32_t k_PositionNear = 1000;
constexpr int32_t k_PositionClose = 2500;
constexpr int32_t k_PositionFar = 4000;

// The lane scan.
constexpr int32_t k_LaneScanDistance = 5999;
constexpr int32_t k_PlayerLaneDistance = 10000;

// Target speeds: the player's top speed grows with the career, the wall scrape gives the player 40 % more.
constexpr int32_t k_CompletionDivisor = 5;
constexpr int32_t k_WallScrapeBoost = 40;
constexpr int32_t k_NitroShowMargin = 10;
constexpr int32_t k_AiNitroLevel = 2;
constexpr int32_t k_PlayerNitroHigh = 2;  // a player's nitro level above this caps the AI
constexpr int32_t k_CutOffStation = 200;
constexpr int32_t k_StationBand = 49;

// The personalities.
constexpr int32_t k_PerkContacts = 2;
constexpr uint32_t k_PerkSkillDelayMs = 30000;
constexpr uint32_t k_PerkTopTwoMs = 20000;
constexpr int32_t k_PerkTakedowns = 3;
constexpr int16_t k_PerkTableStep = 10;
constexpr int32_t k_MaxSkill = 2;

constexpr uint32_t k_FlagsClearedOnRelease = CAR_STATE_BRAKING | CAR_STATE_FORCED_BRAKE;

// The ground distance the lane scan measures: ISqrt((dx >> 4)² + (dz >> 4)²) × 16, the sum kept in 32 bits.
int32_t ScanDistance(const Vector4s& a, const Vector4s& b) {
    const int64_t dx = (a.x - b.x) >> 4;
    const int64_t dz = (a.z - b.z) >> 4;
    const int64_t sum = std::min<int64_t>(dx * dx + dz * dz, std::numeric_limits<uint32_t>::max());
    return Lib3D_NameSpace::ISqrt(static_cast<uint32_t>(sum)) * 16;
}

// Section indices of two cars compared across the lap seam: the lower is raised by a lap when they lie half a
// lap or more apart.
void FoldHalfLap(const RoadStruct& road, int32_t& a, int32_t& b) {
    const int32_t n = road.m_mainCount;
    if (2 * std::abs(a - b) < n) return;  // at least half a lap, also on a lap of an odd section count
    if (a < b)
        a += n;
    else
        b += n;
}

// An angle brought into centre − 1024 .. centre + 1024 by whole turns.
int32_t IntoWindow(int32_t angle, int32_t centre) {
    while (angle < centre - k_HalfTurn) angle += k_FullTurn;
    while (angle > centre + k_HalfTurn) angle -= k_FullTurn;
    return angle;
}

void Brake(int& mask, uint32_t& flags) {
    mask = (mask & ~CAR_INPUT_ACCELERATE) | CAR_INPUT_BRAKE;
    flags |= CAR_STATE_BRAKING;
}

}  // namespace

// A car's yaw y faces the road heading y + 1024 (UpdateDirectionVector): both turn the same way, half a turn apart.
int32_t CarYawFacing(const Vector4s& v) {
    return (Lib3D_NameSpace::GetYOrient(Vector4s(), v) + k_HalfTurn) & (k_FullTurn - 1);
}
int32_t RoadHeadingOfYaw(int32_t yaw) { return (yaw + k_HalfTurn) & (k_FullTurn - 1); }

// Step 1: the AI's driving step.
void CCar::UpdateAIBeforeCollisions(const RoadStruct* road, CMultiArray<CCar*>& cars) {
    if (m_frozen != 0) {
        ComputeWheelPositionAndLanes(road);
        UpdateDirectionVector();
        return;
    }
    if ((m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0) return;
    m_aiCars = &cars;
    UpdateAIPerks();
    m_playerPosition = ComputePlayerPosition();
    int mask = 0;
    const bool stuck = CheckAIStuck(road, cars);

    const CCar* player = g_carRace.playerCar != nullptr ? g_carRace.playerCar : this;
    if (m_playerDistanceCountdown == 0) {
        m_playerDistanceCountdown = k_PlayerDistancePeriod;
        m_playerDistance = Vector4s::DistanceBetween(m_position, player->m_position);
    } else {
        --m_playerDistanceCountdown;
    }
    UpdateAILane(mask);
    m_aiCars = nullptr;

    ComputeAITargetSpeed();
    if (m_gearChangeCountdown == 0 && GetSpeed() < m_targetSpeed && m_anim.states[k_AnimForcedBrake] == k_AnimIdle)
        mask |= CAR_INPUT_ACCELERATE;

    if (g_carRace.raceDriving != 0) {
        const int32_t curvature = GetNextSectionCar(1)->curvature;
        if (std::abs(curvature) <= k_CurveBrakeCosine && GetSpeed() > m_speed120 &&
            m_playerPosition != PLAYER_POS_NEAR && m_playerPosition != PLAYER_POS_AHEAD) {
            Brake(mask, m_stateFlags);
        } else if ((mask & CAR_INPUT_BRAKE) == 0) {
            m_stateFlags &= ~k_FlagsClearedOnRelease;
        }
    }
    if (m_finished != 0 && !IsPlayerCar() && g_carRace.raceDriving != 0) {
        mask = (mask & ~(CAR_INPUT_ACCELERATE | CAR_INPUT_REVERSE | CAR_INPUT_EXTRA_ACCEL)) | CAR_INPUT_BRAKE;
        m_stateFlags |= CAR_STATE_BRAKING;
        m_brakeLightFrames = k_BrakeLightFrames;
    }
    BrakeAIForSpeedLimit(mask);

    if ((m_stateFlags & CAR_STATE_AIRBORNE) == 0) SteerAI(mask, stuck, road);
    m_lastMask = mask;
    UpdateBeforeCollisions(mask, road, cars);
}

// Step 4: every 64 race steps a car that has hardly moved is stuck; far from the player it is put back on the
// road. True when the car was found stuck this step.
bool CCar::CheckAIStuck(const RoadStruct* road, CMultiArray<CCar*>& cars) {
    const int32_t frames = m_clocks.raceTime.m_frames;
    if (frames % k_StuckCheckPeriod != 0 || g_carRace.startCountdown > 0) return false;
    const Vector4s d = m_position - m_stuckCheckPosition;
    const bool still = std::abs(d.x) <= k_StuckMaxMove && std::abs(d.y) <= k_StuckMaxMove &&
                       std::abs(d.z) <= k_StuckMaxMove && d.Length() <= k_StuckMaxMove;
    const bool stuck = frames > k_StuckMinFrames && still && g_carRace.racePhase > k_StuckRacePhase;
    if (stuck && g_carRace.playerCar != nullptr) {
        const int32_t ahead = GetDistanceAheadOfCar(g_carRace.playerCar);
        if (ahead < -k_StuckRespawnGap || ahead > k_StuckRespawnGap) {
            SafeRespawn(k_StuckRespawnLateral, road, cars);
            SetInitialVelocity(Vector4s());
        }
    }
    m_stuckCheckPosition = m_position;
    return stuck;
}

// Step 6: a new lane choice takes over only after it has been asked for eight steps running.
void CCar::UpdateAILane(int& mask) {
    const int lane = GetAiOptimalLane(mask);
    if (m_aiCurrentLane == k_AiLaneUnset) {
        m_aiLaneSwitchFrames = 0;
        m_aiCurrentLane = lane;
        m_aiLane = lane;
    } else if (lane == m_aiCurrentLane) {
        m_aiLaneSwitchFrames = 0;
        m_aiLane = lane;
    } else if (++m_aiLaneSwitchFrames > k_LaneSwitchSteps) {
        m_aiCurrentLane = lane;
        m_aiLane = lane;
    } else {
        m_aiLane = m_aiCurrentLane;
    }
}

// Step 10: the sharpest heading change within 15000 units ahead sets a speed limit; the car brakes when its
// braking distance to that bend is short for the speed it is over the limit. The walk starts at the next section
// and fetches it once more before it moves on, so its length counts twice.
void CCar::BrakeAIForSpeedLimit(int& mask) {
    const int32_t yaw = m_rotation.y;
    const int32_t heading = RoadHeadingOfYaw(yaw);
    int32_t i = 1;
    int32_t walked = 0;
    int32_t largest = 0;
    int32_t brakeDistance = k_LimitNoBraking;
    int32_t limit = k_LimitBaseKmh;
    // A road of zero-length sections ends the walk after a few laps instead of never.
    const int32_t maxSteps = 4 * std::max(m_road->m_totalCount, 1) + 4;
    const RoadSection* s = GetNextSectionCar(1);
    for (;;) {
        int32_t diff = (heading - s->heading) & (k_FullTurn - 1);
        if (diff > k_HalfTurn) diff -= k_FullTurn;
        diff = std::abs(diff);
        if (diff > largest) {
            brakeDistance = static_cast<int32_t>(static_cast<float>(walked) * m_brakeDistancePerc);
            if (diff > k_LimitSharpBend) {
                limit = k_LimitBaseKmh;
                break;
            }
            largest = diff;
        }
        walked += s->length;
        s = GetNextSectionCar(i);
        if (walked >= k_LimitWalkDistance || i > maxSteps) {
            limit = k_LimitBaseKmh + ((k_LimitSharpBend + 1 - largest) * k_LimitRangeKmh >> 9);
            break;
        }
        ++i;
    }
    if (g_carRace.raceDriving == 0) return;
    const float kmh = m_fSpeed * static_cast<float>(9 * carsvc::Fps()) / 160.0f;
    if (brakeDistance < k_LimitBrakeUnits * static_cast<int32_t>(kmh - static_cast<float>(limit)))
        Brake(mask, m_stateFlags);
}

// Steps 12 to 14: the heading toward the lane's point on the next section (the road's edge when stuck), the
// police chase on top, and the steering bits that turn toward it.
void CCar::SteerAI(int& mask, bool stuck, const RoadStruct* road) {
    Vector2s target;
    if (stuck) {
        const RoadSection* section = GetSection();
        const Vector4s& p = section->points[m_borderSide == -1 ? 2 : 6];
        target = Vector2s(p.x - m_position.x, p.z - m_position.z);
    } else {
        const RoadSection* next = GetNextSectionCar(1);
        const Vector4s& centre = next->points[k_PointCentre];
        if (m_aiLane >= -2 && m_aiLane <= 2 && m_aiLane != 0) {
            const Vector4s& side = next->points[static_cast<size_t>(k_PointCentre - m_aiLane)];
            target = Vector2s((centre.x + side.x) / 2 - m_position.x, (centre.z + side.z) / 2 - m_position.z);
        } else {
            target = Vector2s(centre.x - m_position.x, centre.z - m_position.z);
        }
    }
    if (m_isPolice != 0 && !IsLocalCar()) mask |= UpdateAICop(target, road);

    if (target.x != 0 || target.y != 0) {
        target.SafeNormalize();
        const int32_t yaw = m_rotation.y;
        const int32_t a = IntoWindow(CarYawFacing(Vector4s(target.x, 0, target.y)), yaw);
        const int32_t wanted = m_turnRate * (a - yaw) / 32;
        if (wanted - m_yawDelta > k_SteerDeadBand)
            mask |= CAR_INPUT_LEFT;
        else if (m_yawDelta - wanted > k_SteerDeadBand)
            mask |= CAR_INPUT_RIGHT;
    }
    if ((m_stateFlags & CAR_STATE_WRONG_WAY) != 0) {
        mask &= ~k_CarInputSteerBits;
        const Vector4s f = GetCarForwardShifted12();
        const int64_t c = static_cast<int64_t>(m_contact.staticContact[0]) * f.z -
                          static_cast<int64_t>(m_contact.staticContact[1]) * f.x;
        mask |= c < 0 ? CAR_INPUT_RIGHT : CAR_INPUT_LEFT;
    }
}

// The position class against the player's car: by straight distance on one section, else by the road between
// the two sections (no lap wrap).
int CCar::ComputePlayerPosition() {
    if (m_finished != 0) return PLAYER_POS_BEHIND;
    const CCar* player = g_carRace.playerCar != nullptr ? g_carRace.playerCar : this;
    const int32_t a = m_section;
    const int32_t b = player->m_section;
    int32_t r = 0;
    int position = PLAYER_POS_FAR_BEHIND;
    if (a == b) {
        r = (m_position - player->m_position).SafeLength();
        position = r < k_PositionNear    ? PLAYER_POS_NEAR
                   : r < k_PositionClose ? PLAYER_POS_CLOSE_BEHIND
                   : r < k_PositionFar   ? PLAYER_POS_BEHIND
                                         : PLAYER_POS_FAR_BEHIND;
    } else {
        const int32_t last = std::min(std::max(a, b), m_road->m_totalCount);
        for (int32_t i = std::max(std::min(a, b), 0); i < last; ++i) r += m_road->GetSection(i)->length;
        position = r < k_PositionNear    ? PLAYER_POS_NEAR
                   : a > b               ? PLAYER_POS_AHEAD
                   : r < k_PositionClose ? PLAYER_POS_CLOSE_BEHIND
                   : r < k_PositionFar   ? PLAYER_POS_BEHIND
                                         : PLAYER_POS_FAR_BEHIND;
    }
    m_playerRoadDistance = r;
    return position;
}

// The target speed of the AI state: bands around the player's speed (A) and around the AI's own top speed (B),
// both scaled by the car's rank, so that the leader runs a little faster than the pack.
int CCar::ComputeAITargetSpeed() {
    CCar& player = g_carRace.playerCar != nullptr ? *g_carRace.playerCar : *this;
    const int32_t n = g_carRace.opponents + 1;
    const int32_t k = m_isPolice != 0 && !IsPlayerCar() ? 0 : m_place - 1;
    const int32_t rank = n > 0 ? (n - k) * 100 / n : 100;
    const int32_t ps = player.GetSpeed();
    const int32_t psRef = (player.m_collisionFlags & COLLISION_WALL) != 0 ? ps + ps * k_WallScrapeBoost / 100 : ps;
    const int32_t c = carsvc::CompletionPercent() / k_CompletionDivisor;
    const int32_t pTop = player.m_maxSpeed + player.m_maxSpeed * c / 100;
    const int32_t aiTop = pTop + pTop * m_aiSpeedBonus / 100;
    const int32_t pRef = psRef + psRef * c / 100;
    const int32_t a = Blend(95, 99, rank) * pRef / 100;
    const int32_t b = Blend(95, 100, rank) * aiTop / 100;
    const int32_t cruise = Blend(88, 93, rank) * b / 100;
    const float raised =
        static_cast<float>(b) * (1.0f + static_cast<float>(carsvc::AiParam(AI_PARAM_SPEED_BONUS_PERCENT)) / 100.0f);

    switch (m_aiState) {
        case k_AiStateWaitForPlayer:
            m_targetSpeed = std::max(Blend(80, 90, rank) * a / 100, Blend(81, 86, rank) * b / 100);
            break;
        case k_AiStateCatchUp:
            m_targetSpeed = std::max(Blend(107, 112, rank) * a / 100, Blend(91, 96, rank) * b / 100);
            break;
        case k_AiStateNeutral:
            m_targetSpeed = std::max(cruise, Blend(95, 99, rank) * a / 100);
            if (GetSpeed() > m_targetSpeed) m_stateFlags &= ~k_FlagsClearedOnRelease;
            break;
        case k_AiStateFollow:
            m_targetSpeed = ComputeAIFollowSpeed(player, ps, static_cast<int32_t>(raised));
            break;
        case k_AiStateEscort:
            if (m_place < player.m_place) m_targetSpeed = static_cast<int32_t>(raised);
            break;
        case k_AiStateRaceBeginning:
            m_targetSpeed = player.m_maxSpeed * Blend(70, 130, rank) / 100;
            break;
        case k_AiStateRaceEnd:
            m_targetSpeed = std::max(cruise, Blend(95, 99, rank) * a / 100);
            break;
        case k_AiStateCopChase:
            m_targetSpeed = ComputeAIChaseSpeed(player, ps, b);
            break;
        default:
            break;
    }

    if (m_aiState != k_AiStateRaceBeginning && !IsLocalCar()) {
        if (m_CrashFrame == -1 && m_crashEndFrames == 0 && GetSpeed() > player.m_maxSpeed + k_NitroShowMargin) {
            m_aiNitroShown = 1;
            m_nitroLevel = k_AiNitroLevel;
        } else {
            m_nitroLevel = 0;
        }
    }
    return 0;
}

// State 3: the player's speed, a few per cent over it while behind and under it while ahead, the more the farther
// apart (up to AI parameter 38); a slow player is passed at the raised top speed.
int32_t CCar::ComputeAIFollowSpeed(CCar& player, int32_t ps, int32_t raised) {
    if (ps < 2 * player.GetMaxSpeed() / 3) return raised;
    const int32_t range = carsvc::AiParam(AI_PARAM_FOLLOW_DISTANCE);
    const float g = static_cast<float>(Vector4s::DistanceBetween(m_lastGroundPosition, player.m_lastGroundPosition));
    // Without a follow distance the distance plays no part.
    const float x = range > 0 ? std::min(g, static_cast<float>(range)) *
                                    static_cast<float>(carsvc::AiParam(AI_PARAM_SPEED_BONUS_PERCENT)) /
                                    static_cast<float>(range)
                              : 0.0f;
    float f = 1.0f;
    if (m_playerPosition >= PLAYER_POS_AHEAD)
        f = x < 3.0f ? 0.97f : 1.0f - x / 100.0f;
    else if (m_playerPosition != PLAYER_POS_NEAR)
        f = x < 5.0f ? 1.05f : 1.0f + x / 100.0f;
    int32_t speed = static_cast<int32_t>(static_cast<float>(ps) * f);
    if (speed > player.m_maxSpeed && player.m_nitroLevel > k_PlayerNitroHigh)
        speed = static_cast<int32_t>(static_cast<float>(ps) * 0.97f);
    return speed;
}

// State 7: the police keep station on the chased car (200 units ahead of it while cutting it off), faster the
// farther they lie behind the station, up to four times AI parameter 35 per cent.
int32_t CCar::ComputeAIChaseSpeed(CCar& player, int32_t ps, int32_t b) {
    int32_t ref = ps;
    if (m_playerPosition < PLAYER_POS_CLOSE_BEHIND) ref = std::max(ref, b / 2);
    const CCar* chased = m_chaseTarget != nullptr ? m_chaseTarget : &player;
    const int32_t e = (m_copState == COP_CHASE_CUTOFF ? k_CutOffStation : 0) - GetDistanceAheadOfCar(chased);
    int32_t speed = ref;
    if (std::abs(e) > k_StationBand) {
        const int32_t range = carsvc::AiParam(AI_PARAM_FOLLOW_DISTANCE);
        const float x = range > 0 ? static_cast<float>(std::min(std::abs(e), range)) * 4.0f *
                                        static_cast<float>(carsvc::AiParam(AI_PARAM_SPEED_BONUS_PERCENT)) /
                                        static_cast<float>(range)
                                  : 0.0f;
        float f = 1.0f;
        if (e > k_StationBand)
            f = x < 15.0f ? 1.15f : 1.0f + x / 100.0f;
        else
            f = x < 5.0f ? 0.95f : 1.0f - x / 100.0f;
        speed = static_cast<int32_t>(static_cast<float>(ref) * f);
    }
    if (m_copState == COP_CHASE_GOTAWAY)
        speed = std::min(speed, player.m_maxSpeed);
    else if (speed > player.m_maxSpeed && player.m_nitroLevel > k_PlayerNitroHigh)
        speed = static_cast<int32_t>(static_cast<float>(ref) * 0.95f);
    return speed;
}

// The lane scan: what blocks the lanes ahead (the road's closed lanes, the nearest rival on this section, the
// traffic within 6000 units) and the player's lane.
void CCar::GetAiOpponentsLane(int& obstacles, int& opponents, int& traffic, int& playerLane) {
    obstacles = 0;
    opponents = 0;
    traffic = 0;
    playerLane = k_AiLaneNone;
    const CMultiArray<CCar*>* cars = m_aiCars;
    bool opponentFound = false;
    if (cars != nullptr) {
        int32_t nearest = std::numeric_limits<int32_t>::max();
        for (int32_t i = 1; i < cars->Size(); ++i) {
            const CCar* other = (*cars)[i];
            if (other == nullptr || other == this || other->m_section != m_section) continue;
            const int32_t d = ScanDistance(other->m_position, m_position);
            if (d >= nearest) continue;
            nearest = d;
            opponentFound = true;
            opponents = other->m_aiLane == -1  ? k_AiLaneBitLeft
                        : other->m_aiLane == 0 ? k_AiLaneBitCentre
                        : other->m_aiLane == 1 ? k_AiLaneBitRight
                                               : 0;
        }
    }

    bool obstacleFound = false;
    const int32_t maxSteps = 4 * std::max(m_road->m_totalCount, 1) + 4;
    const RoadSection* s = GetSection();
    int32_t walked = 0;
    for (int32_t i = 0; i <= maxSteps; ++i) {
        obstacles |= static_cast<uint16_t>(s->attribute) & (k_AiLaneBitLeft | k_AiLaneBitCentre | k_AiLaneBitRight);
        if (obstacles != 0) {
            obstacleFound = true;
            break;
        }
        walked += s->length;
        if (walked > k_LaneScanDistance) break;
        s = GetNextSectionCar(i);
    }

    bool trafficFound = false;
    if (g_carRace.trafficRunning != 0 && g_carRace.traffic != nullptr) {
        StaticArray<CTrafficCar>& vehicles = *g_carRace.traffic;
        for (int32_t i = 0; i < vehicles.Size(); ++i) {
            const CTrafficCar& t = vehicles[i];
            if ((t.m_flags & k_TrafficNotCollidable) != 0) continue;
            int32_t ts = t.m_section;
            int32_t mine = m_section;
            FoldHalfLap(*m_road, ts, mine);
            if (ts < mine || ScanDistance(t.m_position, m_position) > k_LaneScanDistance) continue;
            traffic |= (t.m_flags & k_TrafficOncoming) != 0 ? k_AiLaneBitCentre : k_AiLaneBitLeft;
            trafficFound = true;
        }
    }

    const CCar* player = g_carRace.playerCar;
    if (player != nullptr && m_playerRoadDistance < k_PlayerLaneDistance) playerLane = player->m_placement.roadSide;
    if (!obstacleFound) obstacles = k_AiLaneNone;
    if (!opponentFound) opponents = k_AiLaneNone;
    if (!trafficFound) traffic = k_AiLaneNone;
}

// The lane to steer for: the right lane when free, else the left, else the centre; never the player's lane while
// behind it, the lane held while it stays free, and at the start the car's own lane while no traffic is near.
int CCar::GetAiOptimalLane(int& mask) {
    static_cast<void>(mask);
    int obstacles = 0;
    int opponents = 0;
    int traffic = 0;
    int playerLane = 0;
    GetAiOpponentsLane(obstacles, opponents, traffic, playerLane);
    if (m_aiState == k_AiStateRaceBeginning) {
        opponents = k_AiLaneNone;
        playerLane = k_AiLaneNone;
    }
    bool freeLeft = true;
    bool freeRight = true;
    bool freeCentre = true;
    if (opponents != k_AiLaneNone) {
        freeLeft = (opponents & k_AiLaneBitLeft) == 0;
        freeRight = (opponents & k_AiLaneBitRight) == 0;
    }
    if (traffic != k_AiLaneNone) {
        if ((traffic & k_AiLaneBitLeft) != 0) freeRight = false;
        if ((traffic & k_AiLaneBitCentre) != 0) freeLeft = false;
    }
    const CCar* player = g_carRace.playerCar != nullptr ? g_carRace.playerCar : this;
    int32_t a = m_section;
    int32_t b = player->m_section;
    FoldHalfLap(*m_road, a, b);
    if (obstacles != k_AiLaneNone) {
        freeCentre = (obstacles & k_AiLaneBitCentre) == 0;
        if ((obstacles & k_AiLaneBitLeft) != 0) freeLeft = false;
        if ((obstacles & k_AiLaneBitRight) != 0) freeRight = false;
    }
    if (playerLane != k_AiLaneNone && g_carRace.raceOver == 0 && a < b) {
        if (playerLane == -1) freeLeft = false;
        if (playerLane == 0) freeCentre = false;
        if (playerLane == 1) freeRight = false;
    }

    int lane = 0;
    bool avoid = false;
    if (freeRight && a < b && player->m_placement.edgeSide == 1) {
        lane = freeLeft ? -1 : 1;
        avoid = freeLeft;
    } else if (freeRight) {
        lane = 1;
    } else if (freeLeft) {
        lane = -1;
    } else if (freeCentre) {
        lane = 0;
    } else {
        return playerLane == -1 || playerLane == 0 ? 1 : -1;
    }
    if (!avoid) {
        if ((m_aiCurrentLane == -1 && freeLeft) || (m_aiCurrentLane == 0 && freeCentre) ||
            (m_aiCurrentLane == 1 && freeRight))
            lane = m_aiCurrentLane;
    }
    if (g_carRace.aiRacePhase == 0 && traffic == k_AiLaneNone) lane = m_aiDefaultLane;
    return lane;
}

// The personality of an AI car over the race (race time in ms); the skill class it changes feeds nothing else.
void CCar::UpdateAIPerks() {
    if (IsPlayerCar()) return;
    const uint32_t t = static_cast<uint32_t>(m_clocks.raceTime.m_frames) * 1000u / static_cast<uint32_t>(carsvc::Fps());
    auto& latch = m_aiLatches.latches;
    auto& times = m_aiLatches.times;
    switch (m_aiPersonality) {
        case 0:
            if (m_carContacts > k_PerkContacts) latch[k_PerkContactMark] = 1;
            break;
        case 1:
            if (latch[k_PerkTableAdjusted] == 0 && g_pMainGameClass != nullptr && m_aiSkill >= 0 &&
                m_aiSkill <= k_MaxSkill) {
                auto& table = g_pMainGameClass->m_ai.levelTable;
                table[static_cast<size_t>(m_aiSkill) * 3] -= k_PerkTableStep;
                table[static_cast<size_t>(m_aiSkill) * 3 + 2] += k_PerkTableStep;
            }
            latch[k_PerkTableAdjusted] = 1;
            break;
        case 2:
            ShiftSkillForAWhile(t, k_PerkRaised, k_PerkRaisedAt, std::min(m_aiSkill + 1, k_MaxSkill),
                                latch[k_PerkSwitched] == 0);
            break;
        case 3:
            ShiftSkillForAWhile(t, k_PerkLowered, k_PerkLoweredAt, std::max(m_aiSkill - 1, 0), true);
            break;
        case 4:
            if (m_place > 2) times[k_PerkTopTwoSince] = t;
            if (t - times[k_PerkTopTwoSince] > k_PerkTopTwoMs || m_takedowns > k_PerkTakedowns) {
                m_aiPersonality = 2;
                latch[k_PerkSwitched] = 1;
            }
            break;
        default:
            break;
    }
}

// Personalities 2 and 3: once past 30 s of race time the skill class becomes `shifted`; 30 s later the saved class
// returns when `restore` holds.
void CCar::ShiftSkillForAWhile(uint32_t t, size_t latch, size_t time, int32_t shifted, bool restore) {
    if (m_aiLatches.latches[latch] == 0) {
        if (t <= k_PerkSkillDelayMs) return;
        m_aiLatches.latches[latch] = 1;
        m_aiLatches.times[time] = t;
        m_aiSkillSaved = m_aiSkill;
        m_aiSkill = shifted;
    } else if (restore && t > m_aiLatches.times[time] + k_PerkSkillDelayMs) {
        m_aiSkill = m_aiSkillSaved;
    }
}
