// The after-collision step of a driven car: settle it on the road, decide whether wall or border contact wrecks
// it, keep the wrong-way flags, steer it off a wall, shift the gear cursor and report new sections.
#include <cstdint>
#include <cstdlib>

#include "app/Game.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_PositionFarBehind = 3;  // position classes up to this: the player is 1000 units or more ahead
constexpr int32_t k_WallContactGrip = 4096;
constexpr int32_t k_ShakeMax = 0xC000;
constexpr int32_t k_ShakeRefreshFrames = 4;
constexpr int32_t k_ContactMask = COLLISION_WALL | COLLISION_STATIC | COLLISION_BORDER;  // 0xB000
constexpr int32_t k_WallPush = 8;
constexpr int32_t k_WallSteerKick = 409;
constexpr int32_t k_WallSteerTurn = 1024;
constexpr int32_t k_WallSteerLimit = 2048;
constexpr int32_t k_DriftExitContactFrames = 10;
constexpr int32_t k_AxisCosine30 = 3547;  // 4096 × cos 30°: the impulse lies within 30° of the car's axis
constexpr int32_t k_ExemptScene = 0;      // the scene whose shortcut walls 316-355 never wreck by impact
constexpr int32_t k_ExemptFirst = 316;
constexpr int32_t k_ExemptLast = 355;
constexpr int32_t k_ScrapeSample = 138;
constexpr int32_t k_WallCrashSample = 140;
constexpr int32_t k_SamplePriority = 2;
constexpr int32_t k_LaneUnset = 999;
constexpr int32_t k_DeathZoneKind = k_SectionKindDeathZone;

int32_t SceneId() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_params.sceneId : 0; }

// The sums are taken in 64 bits, because a single product such as 60000 × 60000 would already
// overflow 32.
int64_t Dot3(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

// Leaves the height out, so that hills do not affect whether the car faces or moves along the
// road.
int64_t DotXZ(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.z) * b.z;
}

// Contacts last many steps; without the check the sample would start over in each of them.
void StartSampleOnce(int id) {
    if (!carsvc::IsSamplePlaying(id)) carsvc::PlaySample(id, k_SamplePriority, 100);
}

}  // namespace

void CCar::UpdateAfterCollisions(const RoadStruct* road, CMultiArray<CCar*>& cars) {
    (void)cars;
    UpdateCarPositionSounds();
    if ((m_stateFlags & CAR_STATE_TOUCHED_CAR) != 0) m_grip = k_WallContactGrip;
    // Kept before UpdateSectionAndGroundY, which may move m_section; the comparison near the end
    // needs the section from before this step.
    const int oldSection = m_section;
    UpdateSectionAndGroundY(road, true);
    UpdateRotation();
    if (m_scene.scriptDriven == 0) UpdateVelocity();

    // This is still the flag of the step before, as it is set anew only after the crash decisions.
    // A car driving the wrong way can be wrecked even when it is far behind the player.
    const bool wrongWay = (m_stateFlags & CAR_STATE_WRONG_WAY) != 0;
    if (m_aiState != k_AiStateCatchUp && (m_playerPosition > k_PositionFarBehind || wrongWay))
        UpdateCrashDecisions(road);

    const Vector4s r = GetRoadVectorUnderCar();
    // A car standing exactly across the road gives 0 and counts as facing the wrong way. The test
    // of the movement below is strict instead, so a car with no movement at all is not against the
    // road.
    if (DotXZ(m_forward, r) <= 0)
        m_stateFlags |= CAR_STATE_WRONG_WAY;
    else
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_WRONG_WAY);

    const bool moving = m_velocity.x != 0 || m_velocity.y != 0 || m_velocity.z != 0;
    // A car stopped dead by a collision has no direction of its own, so the last one noted while
    // m_fSpeed was positive stands in for it.
    const Vector4s d = moving ? m_velocity : m_velocityBeforeCollision;
    if (m_fSpeed > 0.0f) m_velocityBeforeCollision = d;
    m_speedCopy = static_cast<int32_t>(m_fSpeed);
    if (DotXZ(d, r) < 0)
        m_stateFlags |= CAR_STATE_AGAINST_ROAD;
    else
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_AGAINST_ROAD);

    if (m_CrashFrame == -1 && m_crashEndFrames == 0) {
        // The rise in the direction of travel: centres at 120 and then 150 give 30, and -30 for a
        // car moving against the road. During a crash the last value stays.
        m_roadSlope = GetSection()->Centre().y - GetPrevSectionCar(1)->Centre().y;
        if ((m_stateFlags & CAR_STATE_AGAINST_ROAD) != 0) m_roadSlope = -m_roadSlope;
        m_prevPosition.y = m_position.y;
    }

    if (m_shake.frames != 0) --m_shake.frames;
    if (m_shake.secondCountdown != 0) --m_shake.secondCountdown;
    // Impact lengths of 300 and 100 give a strength of 40000; from a total of 492 on the cap of
    // 0xC000 applies.
    int32_t shake = (m_contact.wallImpact.Length() + m_contact.carImpact.Length()) * 100;
    if (shake > k_ShakeMax) shake = k_ShakeMax;
    // A stronger hit takes over at once, a weaker one only when the running shake has at most 4
    // frames left. With no impact by then the strength falls to 0. At 30 frames a second a shake
    // lasts 22 frames.
    if (m_shake.frames <= k_ShakeRefreshFrames || m_shake.strength < shake) {
        m_shake.strength = shake;
        m_shake.frames = carsvc::Fps() * 3 / 4;
    }

    if ((m_collisionFlags & k_ContactMask) != 0) SteerOffTheWall(road);

    if (m_section != oldSection) {
        UpdateLap(road);
        UpdateNewSectionEvent(m_section);
    }
    ShiftGearCursor();

    // Corrects by one turn at most, which is enough as long as the yaw changes by less than a turn
    // in a step.
    if (m_rotation.y >= k_AngleTurn)
        m_rotation.y -= k_AngleTurn;
    else if (m_rotation.y < 0)
        m_rotation.y += k_AngleTurn;

    // Done here and not at set-up, since roadSide is known only after ComputeRoadFactor has run in
    // this step. It happens once, as roadSide is -1, 0 or 1 and so cannot bring the marker back.
    if (m_aiDefaultLane == k_LaneUnset) m_aiDefaultLane = IsLocalCar() ? 0 : m_placement.roadSide;
}

// --- Crash decisions ----------------------------------------------------------------------------------------------

void CCar::CountCrash() {
    // Both callers count before they call CrashBegin. While a crash plays or its end frames run, a
    // further contact adds neither penalty nor crash.
    if (m_CrashFrame != -1 || m_crashEndFrames != 0) return;
    m_penalty += carsvc::PenaltyValue(PENALTY_FIFTH);
    if (m_penalty > k_PenaltyMax) m_penalty = k_PenaltyMax;
    if (IsPlayerCar()) ++g_carRace.crashCounter;
}

void CCar::UpdateCrashDecisions(const RoadStruct* road) {
    // For causes that need no measure of the impact. The wall contacts at the end go through
    // CrashFromWallContact instead, which also credits a culprit.
    const auto crashNow = [this]() {
        CountCrash();
        CrashBegin(m_contact.collidingCar);
        m_grip = k_WallContactGrip;
        m_stateFlags |= CAR_STATE_CRASHED;
        if (IsPlayerCar()) UpdateCarDestroyedSounds();
    };
    if ((m_collisionFlags & COLLISION_IMPASSABLE) != 0) {
        // TODO: a pending scripted camera animation of the scene plays (with its script) instead of the crash.
        crashNow();
        m_collisionFlags &= ~COLLISION_IMPASSABLE;
    }
    if ((m_collisionFlags & COLLISION_FALL) != 0 && m_position.y < m_prevPosition.y) {
        m_collisionFlags &= ~COLLISION_FALL;
        crashNow();
    }
    const bool airborne = (m_stateFlags & CAR_STATE_AIRBORNE) != 0;
    // A death zone can be jumped: it acts only on a car that is on the ground.
    if (GetSection()->kind == k_DeathZoneKind && !airborne) ActivateCrash(road);

    if ((m_collisionFlags & k_ContactMask) == 0) {
        m_contact.contactFrames = 0;
        if (IsPlayerCar() && carsvc::IsSamplePlaying(k_ScrapeSample)) carsvc::StopSample(k_ScrapeSample);
        return;
    }

    CCarBase* other = m_contact.collidingCar != nullptr ? m_contact.collidingCar : m_contact.lastCollidingCar;
    CCar* culprit = other != nullptr ? other->CastToCCar() : nullptr;
    const int fps = carsvc::Fps();
    // How long a past touch still makes the other car responsible: at 30 frames a second 10 steps
    // for the local car and 30 for the rest.
    const int recent = IsLocalCar() ? fps / 3 : fps;
    const bool counts =
        culprit != nullptr && (m_contact.collidingCar != nullptr || m_contact.framesSinceCarContact < recent);
    // A hard contact means that another car is involved or the border itself was hit. It selects
    // the threshold and the way the impact is measured below.
    const bool hard = counts || (m_collisionFlags & COLLISION_BORDER) != 0;

    // Tested before the count goes up, so a drift ends on the twelfth contact step in a row; brief
    // scrapes leave it running.
    if (m_contact.contactFrames > k_DriftExitContactFrames) ExitDrift();
    ++m_contact.contactFrames;
    m_contact.borderContactFrames = hard && !airborne ? m_contact.borderContactFrames + 1 : 0;

    // Staying pressed against the wall wrecks the car without any strong impact: at 30 frames a
    // second after more than 30 such steps for the local car and more than 15 for the others.
    bool crash = m_contact.borderContactFrames > (IsLocalCar() ? fps : fps / 2);
    if (!crash) {
        const bool exempt = !road->IsMainTrack(m_section) && SceneId() == k_ExemptScene && m_section >= k_ExemptFirst &&
                            m_section <= k_ExemptLast;
        const int threshold = GetBorderCrashThreshold(hard);
        const Vector4s& w = m_contact.wallImpact;
        if (!exempt && threshold != k_Never && !(w == Vector4s())) {
            const int64_t length = w.Length();
            const int64_t along = std::llabs(Dot3(w, m_forward));
            // m_forward is 4096 long, so along is length × 4096 × the cosine. For a length of 500,
            // a head-on hit gives 2048000 against a bound of 1773500 and passes; at 45 degrees it
            // is about 1448000 and fails.
            const bool axial = along >= length * k_AxisCosine30;
            bool strong = false;
            // A hard contact uses the full impact length: 400 at 30 frames a second gives 400 × 30
            // × 9 / 160 = 675. The other branch uses only the part along the car, which still
            // carries the factor 4096, so the threshold is multiplied by it too.
            if (hard)
                strong = std::llabs(length * fps * 9 / 160) >= threshold && (!IsLocalCar() || axial);
            else
                strong =
                    std::llabs(Dot3(w, m_forward) * fps * 9 / 160) >= static_cast<int64_t>(threshold) * 4096 && axial;
            // Near a junction with a shortcut an impact alone does not wreck the car; the long
            // contact above still can.
            crash = strong && !IsShortcutEdgeAround();
        }
    }
    if (crash && airborne && m_position.y <= m_prevPosition.y) crash = false;
    if (crash && g_carRace.slowMotionCar != nullptr) crash = false;

    if (!crash) {
        if (IsPlayerCar()) StartSampleOnce(k_ScrapeSample);
        return;
    }
    CrashFromWallContact(hard, culprit);
}

void CCar::CrashFromWallContact(bool hard, CCar* culprit) {
    if (m_CrashFrame != -1 || m_crashEndFrames != 0) return;
    if ((m_collisionFlags & COLLISION_BORDER) != 0) m_contact.borderContactFrames = 0;
    // Only a hard contact credits a takedown. A car that hits a wall on its own names no culprit,
    // even if it touched another car earlier.
    if (hard && culprit != nullptr) {
        culprit->m_stateFlags |= CAR_STATE_TOOK_DOWN;
        culprit->NotifyTakeDown(*this);
    }
    CountCrash();
    if (IsPlayerCar()) StartSampleOnce(k_WallCrashSample);
    CrashBegin(m_contact.collidingCar);
    m_grip = k_WallContactGrip;
    m_stateFlags |= CAR_STATE_CRASHED;
    if (IsPlayerCar()) UpdateCarDestroyedSounds();
}

// --- Wall contact and gears ---------------------------------------------------------------------------------------

void CCar::SteerOffTheWall(const RoadStruct* road) {
    (void)road;
    const Vector4s& cur = GetSection()->Centre();
    const Vector4s& prev = GetPrevSectionCar(1)->Centre();
    // The sign tells on which side of the road's direction the contact lies. For a road running
    // along z from 0 to 100, a contact of (5, 0) gives 5 × -100 = -500, hence side 1.
    const int64_t c = static_cast<int64_t>(m_contact.staticContact[0]) * (prev.z - cur.z) +
                      static_cast<int64_t>(m_contact.staticContact[1]) * (cur.x - prev.x);
    const int side = c < 0 ? 1 : 0;
    const int against = (m_stateFlags & CAR_STATE_AGAINST_ROAD) != 0 ? 1 : 0;
    if (GetSpeed() > m_speed120) m_effectCounter = side == against ? -k_WallPush : k_WallPush;
    // The kick depends on the side alone, the larger turn below also on the direction of travel.
    // From 0, side 1 along the road ends at 409 + 1024 = 1433, but against the road at 409 - 1024
    // = -615. A car without forward speed gets just the kick.
    m_steering += side == 1 ? k_WallSteerKick : -k_WallSteerKick;
    if (m_fSpeed <= 0.0f) return;
    const bool reversing = (m_stateFlags & CAR_STATE_REVERSING) != 0;
    if (side == against) {
        // Checked before the turn is taken off, so the steering may pass the limit by one turn
        // step, from -2048 to -3072, but is not driven further by this line.
        if (!(m_steering < -k_WallSteerLimit)) m_steering -= k_WallSteerTurn;
        m_stateFlags |= reversing ? CAR_STATE_CONTACT_SIDE_B : CAR_STATE_CONTACT_SIDE_A;
    } else {
        if (!(m_steering > k_WallSteerLimit)) m_steering += k_WallSteerTurn;
        m_stateFlags |= reversing ? CAR_STATE_CONTACT_SIDE_A : CAR_STATE_CONTACT_SIDE_B;
    }
}

void CCar::ShiftGearCursor() {
    if (m_gearCursor > m_gears[static_cast<size_t>(m_gear)].length) {
        ++m_gear;
        if (m_gear >= m_topGear) {
            m_gear = m_topGear;
            m_gearChangeCountdown = 0;
            m_gearCursor = m_gears[static_cast<size_t>(m_gear)].length;
        } else {
            m_gearCursor = 0;
        }
    } else if (m_gearCursor < 0) {
        // Below first gear the car comes to rest: the gear stays 1 and the speed becomes 0.
        // Otherwise the cursor enters the lower gear at its upper end, so gear 3 with a cursor of
        // -1 becomes gear 2 at that gear's full length.
        --m_gear;
        if (m_gear <= 0) {
            m_gearCursor = 0;
            m_gearChangeCountdown = 0;
            m_gear = 1;
            m_fSpeed = 0.0f;
        } else {
            m_gearCursor = m_gears[static_cast<size_t>(m_gear)].length;
        }
    }
}

// --- Rotation from contacts ------------------------------------------------------------------------------------

void CCar::UpdateRotationByCollisions() {
    // In flight the wheels have no hold on the road, so contacts do not turn the car here.
    if ((m_stateFlags & CAR_STATE_AIRBORNE) != 0) return;
    const bool wrongWay = (m_stateFlags & CAR_STATE_WRONG_WAY) != 0;
    const bool reversing = (m_stateFlags & CAR_STATE_REVERSING) != 0;
    if ((m_collisionFlags & COLLISION_WALL) != 0) {
        // The shift takes out the 4096 of m_forward, leaving the impact along the car in plain
        // units. Up to 4 it turns the car by 5 a step, above that by 10.
        const int64_t along = (Dot3(m_contact.wallImpact, m_forward)) >> k_FixedShift;
        const int step = std::llabs(along) <= 4 ? 5 : 10;
        // Away from the wall: border side 1 is the edge through point 1, and a larger yaw turns the nose away from
        // it toward point 7 (side -1); driving the wrong way the other way round.
        int turn = 0;
        if (!wrongWay)
            turn = m_borderSide == -1 ? -step : (m_borderSide == 1 ? step : 0);
        else
            turn = m_borderSide == -1 ? step : -step;
        if (reversing) turn = -turn;
        m_rotation.y += turn;
    }
    const bool atSide = (m_collisionFlags & (COLLISION_AXIS_B_MINUS | COLLISION_AXIS_B_PLUS)) != 0;
    if (atSide && (m_contact.collidingCar != nullptr || m_contact.lastCollidingCar != nullptr)) {
        // Each condition that holds mirrors the turn once, so only their parity counts. A contact
        // on the plus side alone gives 1 and turns by 30; the same contact while reversing gives 2
        // and turns by -30.
        const int odd = ((m_collisionFlags & COLLISION_AXIS_B_PLUS) != 0 ? 1 : 0) +
                        ((m_collisionFlags & COLLISION_AXIS_A_MINUS) != 0 ? 1 : 0) + (wrongWay ? 1 : 0) +
                        (reversing ? 1 : 0);
        m_rotation.y += (odd % 2) != 0 ? 30 : -30;
    }
}
