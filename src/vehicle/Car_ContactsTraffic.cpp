// A driven car against the traffic: close passes that pay out as near misses and close overtakes, the shove
// and wreck marks of the traffic animation, the traffic hit and wreck events, and the jump truck that carries a
// car over its back.
#include <algorithm>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "core/Debug.h"
#include "ids/CfgKeys.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"

namespace {

constexpr int32_t k_PassCooldown = 4;  // steps; the scene counts the player's car's value down
constexpr int32_t k_AheadOfPlayer = 5;
constexpr int32_t k_BehindPlayer = 2;
constexpr int32_t k_PayoutDistance = 500;
constexpr int32_t k_RecontactFrames = 10;
constexpr int64_t k_Cos30Squared24 = 14529495;  // cos 30° × 2^24
constexpr int32_t k_TruckReach = 120;           // the car is put this far along the truck
constexpr int32_t k_TruckLift = 20;
constexpr int32_t k_TruckClearance = 50;
constexpr int32_t k_TruckGhostFrames = 18;
constexpr int32_t k_TruckJumpScale = 30;
constexpr float k_KmhToMetresPerSecond = 0.2777f;
constexpr float k_MaxLaunchSpeed = 30.0f;
constexpr int32_t k_ImpactCap = 110;
constexpr int32_t k_ImpactBase = 32;
constexpr int32_t k_ImpactShift = 6;
constexpr int32_t k_ImpactMax = 7;
constexpr int k_ImpactBitsShift = 5;
constexpr uint8_t k_ClipNibble = 0x0f;
constexpr int32_t k_NitroGodLevel = 3;
// The traffic vehicle's faces in the car's collision flags (its side bits shifted up by 4).
constexpr int32_t k_TheirFront = COLLISION_AXIS_A_PLUS << 4;
constexpr int32_t k_TheirBack = COLLISION_AXIS_A_MINUS << 4;
constexpr int32_t k_TheirSideMinus = COLLISION_AXIS_B_MINUS << 4;
constexpr int32_t k_TheirSidePlus = COLLISION_AXIS_B_PLUS << 4;

int64_t Dot3(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

bool InCrashClip(const CCarBase& v) { return v.m_CrashFrame != -1; }

}  // namespace

void CCar::CollideWithTrafic(StaticArray<CTrafficCar>& traffic, const RoadStruct* /*road*/, bool allowWrecks) {
    for (int32_t i = 0; i < traffic.Size(); ++i) {
        CTrafficCar& t = traffic[i];
        if ((t.m_flags & k_TrafficNotCollidable) != 0) continue;
        bool oncoming = false;
        bool overtake = false;
        if (m_trafficPass.cooldown == 0 && i != m_trafficPass.index) DetectTrafficPass(t, i, oncoming, overtake);
        if (!t.IsCarCollidable()) continue;
        if (m_pushFrame != -1) t.UpdatePush();

        const int32_t saved = m_collisionFlags;
        m_collisionFlags = 0;
        if (CCollideCar::CollideCars(*this, t, 0) == 0) {
            m_collisionFlags = saved;
            if (oncoming) t.m_nearMissOncoming = 1;
            if (overtake) t.m_nearMissOvertake = 1;
            if (InCrashClip(t) || TouchedRecently(IsLocalCar() ? t.m_lastContactTime : 0)) {
                t.m_nearMissOncoming = 0;
                t.m_nearMissOvertake = 0;
            }
            PayTrafficPass(t);
            continue;
        }

        const int32_t contact = m_collisionFlags;
        ExitDrift();
        m_collisionFlags = contact | saved;
        if (IsLocalCar() && g_carRace.events != nullptr) g_carRace.events->ResetTimeExpMultipliers();
        if (IsPlayerCar()) PlayImpactSound();
        if (CarryOverJumpTruck(t, contact)) continue;

        m_contact.collidingCar = &t;
        m_stateFlags |= CAR_STATE_TOUCHED_CAR;
        const Vector4s velocityBefore = t.m_velocity;
        if (allowWrecks) DoCrashEffects(&t);
        if (!InCrashClip(*this) || (m_stateFlags & CAR_STATE_CRASHED) != 0) {
            DoCollisionEffects();
        } else {
            CountCrash();
            m_grip = k_FixedOne;
            m_stateFlags |= CAR_STATE_CRASHED;
        }
        if (IsLocalCar()) MarkTrafficAnimation(t, contact, velocityBefore);
        PayTrafficPass(t);
    }
}

// A traffic vehicle passing within two front lengths: an oncoming or overtake candidate by the table of the
// two directions, or nothing (and the next pass may be looked for at once).
void CCar::DetectTrafficPass(CTrafficCar& t, int i, bool& oncoming, bool& overtake) {
    int d2 = 0;
    const int32_t r = static_cast<int32_t>(2.0f * static_cast<float>(GetLengthFront()));
    if (CCollideCar::TestDistance2(m_position, t.m_position, r, d2) == 0) return;
    m_trafficPass.cooldown = k_PassCooldown;
    m_trafficPass.index = i;
    m_stateFlags |= CAR_STATE_CLOSE_PASS;
    if (static_cast<int64_t>(d2) >= static_cast<int64_t>(r) * r) return;
    const int k = t.ComputePlayerPositionFrontBehind();
    const bool trafficOncoming = (t.m_flags & k_TrafficOncoming) != 0;
    const bool wrongWay = (m_stateFlags & CAR_STATE_WRONG_WAY) != 0;
    const bool faster = GetSpeed() > t.GetSpeed();
    if (trafficOncoming != wrongWay) {
        // Meeting it head to head.
        oncoming = k == (wrongWay ? k_AheadOfPlayer : k_BehindPlayer);
        t.m_flags |= k_TrafficPassedOpposite;
    } else {
        overtake = k == (wrongWay ? k_AheadOfPlayer : k_BehindPlayer) && faster;
    }
    if (!oncoming && !overtake) {
        m_trafficPass.cooldown = 0;
        m_trafficPass.index = -1;
    }
}

// A fast car running into the back of a jump truck along its heading is thrown over it: the car faces the
// truck's way, sits on its back and flies from there, not collidable for a moment. Answers whether the contact
// ends there (also when the car is in the air already).
bool CCar::CarryOverJumpTruck(CTrafficCar& t, int32_t contactFlags) {
    if (t.m_trafficState == nullptr || t.m_trafficState->kind != k_TrafficKindJumpTruck) return false;
    if ((t.m_flags & k_TrafficNoJumpLaunch) != 0 || GetSpeed() <= m_speed60) return false;
    if ((contactFlags & (COLLISION_AXIS_A_PLUS | k_TheirBack)) == 0) return false;
    const Vector4s truckForward = t.GetCarForwardShifted12();
    if (Dot3(GetCarForwardShifted12(), truckForward) <= k_Cos30Squared24) return false;
    if ((m_stateFlags & CAR_STATE_AIRBORNE) != 0) return true;

    SetRotation(Vector4s(m_rotation.x, CarYawFacing(t.m_velocity), m_rotation.z));
    m_position =
        m_prevPosition + t.m_velocity +
        Vector4s((truckForward.x * k_TruckReach) >> k_FixedShift, (truckForward.y * k_TruckReach) >> k_FixedShift,
                 (truckForward.z * k_TruckReach) >> k_FixedShift);
    if (m_position.y + k_TruckLift >= m_groundY) {
        m_position.y = m_groundY + k_TruckClearance;
    } else {
        m_position.y += k_TruckLift;
    }
    m_stateFlags |= CAR_STATE_AIRBORNE;
    m_ghostFrames = k_TruckGhostFrames;
    m_launch.airborneFrames = 0;
    m_launch.verticalSpeed = 0;
    // The flight starts here, level off the truck's back, so that it never runs on the values of a former jump
    // (a first carry has none).
    m_jump.takeOffFrame = carsvc::LogicStep();
    m_jump.takeOffPosition = m_position;
    const int kmh = GetSpeed() * carsvc::Fps() * 9 / 160;
    m_jump.launchSpeed = std::min(static_cast<float>(kmh) * k_KmhToMetresPerSecond, k_MaxLaunchSpeed);
    m_jump.launchAngle = 0.0f;
    m_jump.launchAngleCopy = 0.0f;
    m_jump.jumpScale = k_TruckJumpScale;
    m_launch.gravity = m_launch.gravityCopy;
    debug_out("#99 JUMPTRUCK activated.\n");
    return true;
}

// The local car's contact marks the traffic vehicle's animation record once: a shove with its direction bits,
// or a wreck with its direction, crash clip and impact strength; then the hit and wreck events.
void CCar::MarkTrafficAnimation(CTrafficCar& t, int32_t contactFlags, const Vector4s& velocityBefore) {
    uint8_t& flags = t.m_traffic.animRecord[k_TrafficAnimFlags];
    const bool fresh = (flags & k_TrafficAnimBusy) == 0;
    const auto startForcedBrake = [this]() {
        m_anim.states[k_AnimForcedBrake] = 0;
        m_anim.landingBrake[k_PitchStep] = k_AnimFreshStart;
    };
    if (fresh && !InCrashClip(t)) {
        startForcedBrake();
        debug_out("#44 set TRAFFIC_GLOBAL_ANIM_PUSHED\n");
        if ((contactFlags & k_TheirSideMinus) != 0) flags |= k_TrafficAnimSideMinus;
        if ((contactFlags & k_TheirSidePlus) != 0) flags |= k_TrafficAnimSidePlus;
        if ((flags & k_TrafficAnimSideMinus) == 0) {
            if ((contactFlags & k_TheirBack) != 0) flags |= k_TrafficAnimBackward | k_TrafficAnimSidePlus;
            if ((contactFlags & k_TheirFront) != 0) flags |= k_TrafficAnimForward | k_TrafficAnimSidePlus;
        }
        debug_out("Traffic is pushed!\n");
    } else if (fresh) {
        flags |= k_TrafficAnimWrecked;
        if (m_anim.states[k_AnimForcedBrake] == k_AnimIdle) startForcedBrake();
        const Vector4s m = t.m_velocity - velocityBefore;
        flags |= Dot3(m, t.GetCarForwardShifted12()) > 0 ? k_TrafficAnimForward : k_TrafficAnimBackward;
        flags |= Dot3(m, t.GetCarRightShifted12()) > 0 ? k_TrafficAnimSidePlus : k_TrafficAnimSideMinus;
        t.m_traffic.animRecord[k_TrafficAnimByte3] = 0;
        const int32_t strength =
            std::clamp(((std::min(m.Length(), k_ImpactCap) + k_ImpactBase) * carsvc::Fps() * 9 / 160) >> k_ImpactShift,
                       0, k_ImpactMax);
        t.m_traffic.animRecord[k_TrafficAnimWreck] =
            static_cast<uint8_t>((t.m_CrashAnimIndex & k_ClipNibble) | (strength << k_ImpactBitsShift));
        if (InCrashClip(*this)) return;
        if (m_contact.lastCollidingCar != &t || m_contact.framesSinceCarContact > k_RecontactFrames) {
            const bool nitroWreck = m_nitroLevel == k_NitroGodLevel && m_fSpeed >= static_cast<float>(GetMaxSpeed());
            NotifyEvent(nitroWreck ? POINT_EVENT_TRAFFIC_WRECK_NITRO : POINT_EVENT_TRAFFIC_WRECK, 1);
            UpdateCarDestroyedSounds();
        }
    }
    if (!InCrashClip(*this) && !InCrashClip(t) && (flags & k_TrafficAnimWrecked) == 0 &&
        (flags & k_TrafficAnimScene) != 0) {
        NotifyEvent(POINT_EVENT_TRAFFIC_HIT, 1);
        t.m_lastContactTime = carsvc::NowMs();
    }
}

// The pass marks on a traffic vehicle pay out to the player's car once it is far enough from it.
void CCar::PayTrafficPass(CTrafficCar& t) {
    if (!IsPlayerCar() || (m_position - t.m_position).SafeLength() < k_PayoutDistance) return;
    PayNearPass(t);
}
