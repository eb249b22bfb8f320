// The AI's escort of the player's car (AI state 4), where the car is moved by a desired velocity toward a station
// beside or ahead of the player instead of by its input mask, the leash that keeps it near, and the AI state
// changes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "core/Random.h"
#include "ids/AiTables.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"

namespace {

constexpr int32_t k_ProductLimit = 45000;  // VectorPartNotInSameDirection scales its products below this

constexpr int32_t k_EscortMinPlayerSpeed = 100;
constexpr int32_t k_EscortMaxSpeedGap = 50;
constexpr int32_t k_EscortReach = 400;      // approach → alongside
constexpr int32_t k_EscortSideFrames = 30;  // side by side → side swipe
constexpr int32_t k_EscortSwipeFrames = 500;
constexpr int32_t k_EscortLostBehind = 200;  // cut-in or swipe falls back to the approach
constexpr int32_t k_EscortAheadBrake = -250;
constexpr int32_t k_EscortAheadReset = -500;
constexpr int32_t k_EscortAheadSpeedGap = 49;
constexpr int32_t k_EscortBrakeStep = 5;
constexpr int32_t k_EscortSideGap = 20;
constexpr int32_t k_EscortSwipeAhead = -20;
constexpr int32_t k_EscortSwipeOverlap = 50;
constexpr int32_t k_EscortLeadSteps = -20;
constexpr int32_t k_EscortLeadMax = 100;
constexpr int32_t k_EscortFollowMin = 20;
constexpr int64_t k_EscortDotLarge = 524288;
constexpr int32_t k_EscortChangeSwipe = 120;
constexpr int32_t k_EscortChange = 300;
constexpr int32_t k_EscortHeadingClamp = 40;
constexpr int32_t k_HalfTurn = 1024;
constexpr int32_t k_FullTurn = 2048;
constexpr int32_t k_One = 4096;

constexpr int32_t k_NeutralDrawChances = 3;  // of 11: the neutral-state draw is 1

int64_t Dot(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

int32_t IntoWindow(int32_t angle, int32_t centre) {
    while (angle < centre - k_HalfTurn) angle += k_FullTurn;
    while (angle > centre + k_HalfTurn) angle -= k_FullTurn;
    return angle;
}

// v × n >> 12 per component.
Vector4s Scaled(const Vector4s& v, int32_t n) {
    return Vector4s(static_cast<int32_t>((static_cast<int64_t>(v.x) * n) >> 12),
                    static_cast<int32_t>((static_cast<int64_t>(v.y) * n) >> 12),
                    static_cast<int32_t>((static_cast<int64_t>(v.z) * n) >> 12));
}

// v shortened to at most length n.
Vector4s Shortened(Vector4s v, int32_t n) {
    if (v.SafeLength() > n) v.SafeResize(n);
    return v;
}

}  // namespace

Vector4s VectorPartNotInSameDirection(const Vector4s& a, Vector4s b) {
    int64_t dot = Dot(a, b);
    int64_t bb = Dot(b, b);
    while (dot > k_ProductLimit) {
        dot >>= 1;
        bb >>= 1;
    }
    while (std::abs(b.x) > k_ProductLimit || std::abs(b.y) > k_ProductLimit || std::abs(b.z) > k_ProductLimit) {
        b.x >>= 1;
        b.y >>= 1;
        b.z >>= 1;
        bb >>= 1;
    }
    if (bb == 0) return a;
    return Vector4s(a.x - static_cast<int32_t>(dot * b.x / bb), a.y - static_cast<int32_t>(dot * b.y / bb),
                    a.z - static_cast<int32_t>(dot * b.z / bb), a.w);
}

// The escort: a station relative to the player's car by sub-state, led by the player's acceleration, reached by
// blending this car's velocity into the player's and steering toward it.
void CCar::UpdateAIDesiredVelocity(const RoadStruct* road, CMultiArray<CCar*>& cars) {
    static_cast<void>(road);
    static_cast<void>(cars);
    CCar* p = g_carRace.playerCar;
    if (p == nullptr) return;
    CCar& player = *p;
    ++m_escortSteps;
    ++m_escortFrames;
    if ((m_collisionFlags & COLLISION_AXIS_A_PLUS) != 0) return;

    const int32_t d = GetDistanceAheadOfCar(&player);
    Vector4s forward;
    Vector4s right;
    player.GetCarForwardAndRight3dShifted12(forward, right);
    const int64_t vv = std::max<int64_t>(Dot(player.m_velocity, player.m_velocity), 1);

    const bool closeIn =
        m_escortState == ESCORT_CUT_IN || m_escortState == ESCORT_SIDE_BY_SIDE || m_escortState == ESCORT_SIDE_SWIPE;
    m_escortTotalFrames = closeIn ? m_escortTotalFrames + 1 : 0;
    const int32_t playerSpeed = player.GetSpeed();
    if (m_escortTotalFrames > carsvc::Fps() * carsvc::AiParam(AI_PARAM_ESCORT_SECONDS) || player.IsDrifting() ||
        playerSpeed < k_EscortMinPlayerSpeed || std::abs(playerSpeed - GetSpeed()) > k_EscortMaxSpeedGap) {
        SwitchAIState(k_AiStateNeutral);
        m_escortAllowed = 0;
        return;
    }
    const int32_t behind = -d;
    UpdateEscortState(player, behind);

    if (behind < k_EscortAheadBrake && playerSpeed > k_EscortMinPlayerSpeed &&
        std::abs(playerSpeed - GetSpeed()) <= k_EscortAheadSpeedGap) {
        m_desiredVelocity = m_velocity - Shortened(m_velocity, k_EscortBrakeStep);
        m_stateFlags |= CAR_STATE_BRAKING;
        if (behind < k_EscortAheadReset && m_escortState != ESCORT_APPROACH) {
            m_escortState = ESCORT_APPROACH;
            m_escortFrames = 0;
        }
        return;
    }

    // The station: lateral u, longitudinal w (positive behind the player).
    const Vector4s toPlayer = player.m_position - m_position;
    int32_t side = Dot(right, toPlayer) > 0 ? -1 : 1;
    if ((m_collisionFlags & COLLISION_WALL) != 0) side = -m_borderSide;
    int32_t u = 0;
    int32_t w = 0;
    switch (m_escortState) {
        case ESCORT_CUT_IN:
            w = -player.GetLengthFront() - GetLengthRear();
            break;
        case ESCORT_SIDE_BY_SIDE:
            u = side * (player.GetHalfWidth() + 5 * GetHalfWidth());
            break;
        case ESCORT_SIDE_SWIPE:
            w = k_EscortSwipeAhead;
            u = side * (GetHalfWidth() + player.GetHalfWidth() - k_EscortSwipeOverlap);
            break;
        default:
            u = k_EscortSideGap * side;
            break;
    }
    Vector4s lead(player.m_smoothAcceleration.x * k_EscortLeadSteps, player.m_smoothAcceleration.y * k_EscortLeadSteps,
                  player.m_smoothAcceleration.z * k_EscortLeadSteps);
    const int32_t leadLength = lead.SafeLength();
    if (leadLength > k_EscortLeadMax)
        lead = Vector4s(lead.x * k_EscortLeadMax, lead.y * k_EscortLeadMax, lead.z * k_EscortLeadMax) / leadLength;
    u += lead.x;
    w += lead.z;

    Vector4s wanted = toPlayer + Scaled(right, u) - Scaled(forward, w);
    if (Dot(wanted, GetCarForwardShifted12()) < 0) {
        wanted = Vector4s();
        m_stateFlags |= CAR_STATE_BRAKING;
    }
    if (m_escortState == ESCORT_CUT_IN && d > 0 &&
        VectorPartNotInSameDirection(wanted, player.m_velocity).SafeLength() < player.GetHalfWidth()) {
        wanted = Vector4s();
        m_stateFlags |= CAR_STATE_BRAKING;
    }

    const int64_t dot = Dot(player.m_velocity, m_velocity);
    int64_t k = std::abs(dot) >= k_EscortDotLarge ? dot / vv * k_One : dot * k_One / vv;
    if (k < k_EscortFollowMin) return;
    k = std::min<int64_t>(k, k_One);
    const int32_t k32 = static_cast<int32_t>(k);
    Vector4s base = m_velocity;
    const bool loose = (player.m_stateFlags & CAR_STATE_AIRBORNE) != 0 ||
                       (m_stateFlags & (CAR_STATE_AIRBORNE | CAR_STATE_TOUCHED_CAR)) != 0 ||
                       (m_collisionFlags & COLLISION_AXIS_A_PLUS) != 0;
    if (!loose) {
        base = Vector4s(m_velocity.x * (k_One - k32) / k_One + player.m_velocity.x * k32 / k_One,
                        m_velocity.y * (k_One - k32) / k_One + player.m_velocity.y * k32 / k_One,
                        m_velocity.z * (k_One - k32) / k_One + player.m_velocity.z * k32 / k_One);
    }
    const Vector4s change =
        Shortened(wanted - base, m_escortState == ESCORT_SIDE_SWIPE ? k_EscortChangeSwipe : k_EscortChange);
    m_desiredVelocity = base + change;
    m_grip = k_One;

    const int32_t playerYaw = player.m_rotation.y;
    int32_t a = IntoWindow(CarYawFacing(wanted), playerYaw);
    a = std::clamp(a, playerYaw - k_EscortHeadingClamp, playerYaw + k_EscortHeadingClamp);
    const int32_t yaw = m_rotation.y;
    a = IntoWindow(a, yaw);
    const int64_t ww = Dot(wanted, wanted);
    int32_t turned = yaw;
    if (ww > 100)
        turned = (a + 3 * yaw) / 4;
    else if (ww > 16)
        turned = (a + 7 * yaw) / 8;
    else if (ww > 0)
        turned = (a + 15 * yaw) / 16;
    if (ww > 0) SetRotation(Vector4s(m_rotation.x, turned, m_rotation.z));
}

// The escort's sub-state changes (behind: how far this car lies behind the player).
void CCar::UpdateEscortState(CCar& player, int32_t behind) {
    if (m_escortState == ESCORT_APPROACH) {
        if (std::abs(behind) < k_EscortReach) {
            m_escortState = ESCORT_ALONGSIDE;
            m_escortFrames = 0;
        }
    } else if (m_escortState == ESCORT_ALONGSIDE) {
        if (m_escortFrames > 2 * carsvc::Fps()) {
            m_escortState = getRand(0, 3) == 0 ? ESCORT_CUT_IN : ESCORT_SIDE_BY_SIDE;
            m_escortFrames = 0;
        }
    } else if (m_escortState == ESCORT_SIDE_BY_SIDE) {
        if (m_escortFrames > k_EscortSideFrames) {
            m_escortState = ESCORT_SIDE_SWIPE;
            m_escortFrames = 0;
        }
    } else if (m_escortState == ESCORT_SIDE_SWIPE) {
        const CCarBase* collider =
            m_contact.collidingCar != nullptr ? m_contact.collidingCar : m_contact.lastCollidingCar;
        const int32_t contactFrames = m_contact.collidingCar != nullptr ? 0 : m_contact.framesSinceCarContact;
        if (collider == &player && m_escortFrames > k_EscortSwipeFrames && m_escortFrames > contactFrames) {
            m_escortState = ESCORT_SIDE_BY_SIDE;
            m_escortFrames = 0;
        }
    }
    if ((m_escortState == ESCORT_CUT_IN || m_escortState == ESCORT_SIDE_SWIPE) && behind > k_EscortLostBehind) {
        m_escortState = ESCORT_APPROACH;
        m_escortFrames = 0;
    }
}

// The leash: an escorting car stays within a distance of the player that is short beside it, 2000 units ahead of
// it and longer the more the player runs over this car's top speed (KeepOnLeash, which the police's leash shares).
void CCar::UpdateAIPositionConstraints(const RoadStruct* road, CMultiArray<CCar*>& cars) {
    static_cast<void>(road);
    static_cast<void>(cars);
    CCar* p = g_carRace.playerCar;
    if (p == nullptr || g_carRace.startCountdown > 0) return;
    KeepOnLeash(*p);
}

void CCar::SwitchAIState(int s) {
    if (s == m_aiState) return;
    ExitAIState();
    m_aiState = s;
    m_aiStateTime = carsvc::NowMs();
    EnterAIState();
}

// Entering the neutral state draws a 3-in-11 chance that nothing reads.
void CCar::EnterAIState() {
    if (m_aiState == k_AiStateNeutral) m_aiNeutralDraw = getRandInGame(0, 10) < k_NeutralDrawChances ? 1 : 0;
}

// Leaving the catch-up near the player slows a car that is faster than the player to the player's speed (at
// least half its top speed), and its last step to the length of the player's.
void CCar::ExitAIState() {
    CCar* p = g_carRace.playerCar;
    if (m_aiState != k_AiStateCatchUp || p == nullptr || m_playerPosition > PLAYER_POS_CLOSE_BEHIND) return;
    CCar& player = *p;
    if (GetSpeed() <= player.GetSpeed()) return;
    int32_t speed = player.GetMaxSpeed() / 2;
    if (player.GetSpeed() > speed) {
        speed = player.GetSpeed();
        m_gearCursor = m_gearCursor * 3 / 4;
    }
    m_targetSpeed = speed;
    m_speedMagnitude = speed;
    if (!(m_position == m_lastGroundPosition)) {
        Vector4s step = m_position - m_lastGroundPosition;
        step.SafeResize((player.m_position - player.m_prevPosition).SafeLength());
        m_prevPosition = m_position - step;
    }
}

const char* CCar::DEBUG_GetAIState(int state) {
    switch (state) {
        case k_AiStateWaitForStart:
            return "AI_WAIT_FOR_START";
        case k_AiStateWaitForPlayer:
            return "AI_STATE_WAIT_FOR_PLAYER";
        case k_AiStateCatchUp:
            return "AI_STATE_CATCHUP_WITH_PLAYER";
        case k_AiStateNeutral:
            return "AI_STATE_NEUTRAL";
        case k_AiStateFollow:
            return "AI_STATE_FOLLOW";
        case k_AiStateRaceBeginning:
            return "AI_STATE_RACE_BEGINING";
        default:
            return "NOT KNOWN";
    }
}
