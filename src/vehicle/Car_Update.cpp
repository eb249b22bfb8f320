// The driving step: one fixed logic step of a driven car before the collisions. Its sub-steps run in one order,
// and the early returns (a frozen car, a crash clip, a busted hold) skip the rest of the step; a replay and every
// race test rely on the order, so UpdateBeforeCollisions only calls the steps by name.
#include <algorithm>
#include <cstdlib>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "ids/PointEvents.h"
#include "vehicle/Car.h"
#include "vehicle/CarAnim.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_PartnerFrames = 39;  // steps a car-versus-car link holds the slow motion
constexpr int32_t k_GearDropRpmPercent = 70;
constexpr int32_t k_RpmIdleFall = 60;
constexpr int32_t k_RpmFloor = 3000;
constexpr int32_t k_RpmFloorFirstGear = 10;
constexpr int32_t k_RpmFollowGap = 500;
constexpr int32_t k_RpmRise = 150;
constexpr int32_t k_GearCapTrigger = 95;  // % of the first gear's length
constexpr int32_t k_GearCapValue = 80;
constexpr int32_t k_CrashCursorDrop = 65536;  // / fps a step while a crash runs
constexpr int32_t k_CrashEndNoticeFrames = 6;
constexpr int32_t k_CrashEndHoldSteps = 220;  // an AI car waits this long on its clip's last frame
constexpr int32_t k_BrakeLightFrames = 10;
constexpr int32_t k_TurnBrakeSlide = 15;
constexpr int32_t k_GroundContact = 10;
constexpr int32_t k_GripGain = 40960;  // / fps a step on the ground
constexpr int32_t k_GripStepScale = 500;
constexpr int32_t k_SlipstreamFar = 2500;
constexpr int32_t k_SlipstreamSide = 100;
constexpr int32_t k_DriftSteerGain = 2457;
constexpr uint32_t k_DriftHalfGainMs = 1000;
constexpr float k_TurnGainMidSpeed = 24000.0f;  // / (9 fps): 150 km/h
constexpr float k_TurnGainTopSpeed = 56000.0f;  // / (9 fps): 350 km/h
constexpr int32_t k_CopChaseStart = 1;
constexpr int k_SoundDriftLoop = 129;
constexpr int k_PriorityDriftLoop = 4;

int32_t Curve(int32_t i) {
    const Game* game = g_pMainGameClass;
    if (game == nullptr) return 0;
    const int32_t a = std::min(std::abs(i), k_CurveSize - 1);
    const int32_t v = game->m_ai.steeringCurve[static_cast<size_t>(a)];
    return i < 0 ? -v : v;
}

int32_t Square(int32_t i) {
    const Game* game = g_pMainGameClass;
    if (game == nullptr) return 0;
    return game->m_ai.squareCurve[static_cast<size_t>(std::clamp(i, 0, k_CurveSize - 1))];
}

// The three turning gains: int((value / 10) × 2048 / 720 × 3 × 0.5) of the game's turning constants 90, 60, 55.
float TurningGain(int i) {
    constexpr int k_FirstTurningConstant = 2;
    const int32_t value = carsvc::CarConstant(k_FirstTurningConstant + i);
    return static_cast<float>(static_cast<int32_t>(static_cast<float>(value) / 10.0f * 2048.0f / 720.0f * 3.0f * 0.5f));
}

int32_t Dot12(const Vector4s& a, const Vector4s& b) { return (a.x * b.x + a.y * b.y + a.z * b.z) >> 12; }

}  // namespace

void CCar::UpdateBeforeCollisions(int mask, const RoadStruct* road, CMultiArray<CCar*>& cars) {
    if (m_displayResetFrames > 0) {
        --m_displayResetFrames;
        for (size_t i = 0; i < 3; ++i) m_anim.rotationFilter[i] = -1.0f;
    } else {
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_LANDED);
    }
    UpdateNitroEmitters();
    if (m_frozen != 0) {
        ComputeWheelPositionAndLanes(road);
        UpdateDirectionVector();
        return;
    }
    if (m_collisionPartner != nullptr) {
        if (++m_collisionPartnerFrames > k_PartnerFrames) {
            ChangeRaceLogicalFPS(0, 10);  // back to normal speed over 10 frames
            m_collisionPartner = nullptr;
            g_carRace.slowMotionCar = nullptr;
            g_carRace.slowMotionSteps = 0;
        }
    } else {
        m_collisionPartnerFrames = 0;
    }
    if (IsLocalCar() && g_carRace.racePhase == k_RacePhaseStart)
        mask &= ~(CAR_INPUT_ACCELERATE | CAR_INPUT_EXTRA_ACCEL);
    UpdateDisplayedRpm(mask);
    CountStepClocks();
    if (m_gearCapFrames != 0) {
        --m_gearCapFrames;
        const int32_t first = m_gears[1].length;
        if (m_gearCursor > first * k_GearCapTrigger / 100) m_gearCursor = first * k_GearCapValue / 100;
    }
    if (IsLocalCar() && g_carRace.crashSlowMotionCountdown != -1) {
        if (g_carRace.crashSlowMotionCountdown == 0) {
            ChangeRaceLogicalFPS(0, 1);
            // TODO: Scene::StopCamAnim(), once the cut-scenes exist.
            g_carRace.crashEndNotice = 0;
            g_carRace.crashSlowMotionCountdown = -1;
            FinishCrashAnimation();
            return;
        }
        --g_carRace.crashSlowMotionCountdown;
    }
    if (m_respawnHold > 0) --m_respawnHold;
    if (!UpdateCrashStep(mask, road)) return;
    m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_CRASHED);
    if (!UpdateBustedHold(cars)) return;

    if ((mask & CAR_INPUT_BRAKE) != 0 && g_carRace.controlsEnabled != 0) {
        m_brakeLightFrames = k_BrakeLightFrames;
        m_stateFlags |= CAR_STATE_BRAKING;
    } else {
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_BRAKING | CAR_STATE_FORCED_BRAKE);
    }
    if (GetSpeed() == 0) mask &= ~CAR_INPUT_BRAKE;
    if (g_carRace.controlsEnabled != 0 && std::abs(m_steering) >= GetMaxTurning() &&
        std::abs(m_slide.amount) >= GetMaxSliding())
        m_stateFlags |= CAR_STATE_BRAKING;
    m_brakeHeldFrames = (mask & CAR_INPUT_BRAKE) != 0 ? m_brakeHeldFrames + 1 : 0;

    const bool drives = IsLocalCar() && m_finished == 0 && !IsBike() &&
                        !(g_carRace.raceType == k_RaceTypeGhost && g_carRace.playerControl == 0);
    if (drives) {
        UpdateDrift(mask);
    } else {
        if (IsDrifting()) NotifyDriftEnd();
        m_drift.frameCounter = 0;
        m_drift.inTurnCounter = 0;
        m_drift.counterSteerCounter = 0;
        m_stateFlags &= ~k_CarStateDrifting;
        m_drift.sideDisplacement = 0;
        m_drift.sideVelocity = 0;
    }
    if (IsLocalCar()) UpdateDriftTyreLoop();

    if ((mask & CAR_INPUT_REVERSE) != 0) {
        mask = (mask & ~CAR_INPUT_REVERSE) | CAR_INPUT_ACCELERATE;
        m_stateFlags |= CAR_STATE_REVERSING;
    } else if (m_fSpeed < 0.0f) {
        m_stateFlags |= CAR_STATE_REVERSING;
        if ((mask & CAR_INPUT_ACCELERATE) != 0) mask = (mask & ~CAR_INPUT_ACCELERATE) | CAR_INPUT_BRAKE;
    } else {
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_REVERSING);
    }

    if ((m_stateFlags & CAR_STATE_AIRBORNE) == 0) {
        m_stepFlags &= ~k_StepFlagAirborne;
        ComputeWheelPositionAndLanes(road);
        UpdateTurning(mask);
    } else {
        mask &= ~(CAR_INPUT_BRAKE | CAR_INPUT_EXTRA_DECEL);
        m_stepFlags |= k_StepFlagAirborne;
        ComputeWheelPositionAndLanes(road);
        UpdateTurningInFlight(mask);
    }

    UpdateBraking(mask);
    UpdateEngineBraking(mask);
    UpdateRoadSlowdown(road);
    if (m_aiNitroRequest != 0) {
        m_aiNitroRequest = 0;
        mask |= CAR_INPUT_NITRO;
        m_aiNitroRequestTime = static_cast<int32_t>(carsvc::NowMs());
    }
    mask = UpdateNitro(mask);
    UpdateAcceleration(mask);
    UpdateSlipstream();
    if (g_carRace.startCountdown <= 0) {
        UpdateDriveSpeed();
        // TODO: record int(m_fSpeed) as replay parameter 2 of this car's index in cars (Game::RecordParameter)
        // while the start countdown is not above 0, once the race recorder exists.
    }
    m_slipstream = 0;
    const int32_t speed = static_cast<int32_t>(m_fSpeed);
    m_desiredVelocity = Vector4s(m_forward.x * speed / 4096, m_forward.y * speed / 4096, m_forward.z * speed / 4096);
    if (m_frontal.IsRunning())
        UpdateFrontalCollisionVelocity(road, cars);
    else if (!IsPlayerCar() && m_aiState == k_AiStateEscort)
        UpdateAIDesiredVelocity(road, cars);

    const Vector4s stepVelocity = VelocityWithGrip();
    UpdateTurnRate(mask);
    if (IsLocalCar()) UpdateAccelPitchAndSlide(mask);
    const int32_t limit = GetMaxTurning();
    if (m_steering > limit) m_steering = limit;
    if (m_steering < -limit) m_steering = -GetMaxTurning();
    m_yawDelta = YawChange();
    m_rotation.y += m_fSpeed < 0.0f ? -m_yawDelta : m_yawDelta;
    Move(stepVelocity);
    if (IsLocalCar()) {
        if (m_drift.sideVelocity != 0) ShiftSideways();
    } else if (m_aiState == k_AiStateEscort) {
        UpdateAIPositionConstraints(road, cars);
    }
    if (m_CrashFrame == -1 && m_crashEndFrames == 0) UpdateRotationByCollisions();
    m_rotation.y &= 2047;
    UpdateDirectionVector();
    m_collisionBodyBuilt = 0;
    if (m_finished != 0) m_engineSoundState = 2;
}

// Step 5: the tachometer follows the engine; while it lags far behind the throttle does not pull.
void CCar::UpdateDisplayedRpm(int& mask) {
    if (m_gear < m_prevGear) {
        m_displayRpm = CurrentGear().rpmEnd * k_GearDropRpmPercent / 100;
    } else if ((mask & (CAR_INPUT_ACCELERATE | CAR_INPUT_REVERSE)) == 0) {
        m_displayRpm = std::min(m_displayRpm - k_RpmIdleFall, m_rpm);
        m_displayRpm = std::max(m_displayRpm, m_gear == 1 ? k_RpmFloorFirstGear : k_RpmFloor);
    } else if (m_rpm - m_displayRpm <= k_RpmFollowGap || m_gearChangeCountdown > 0) {
        m_displayRpm = (m_displayRpm * 6 + m_rpm * 10) / 16;
    } else {
        mask &= ~CAR_INPUT_ACCELERATE;
        m_displayRpm += k_RpmRise;
    }
    m_prevGear = m_gear;
}

// Step 6: the counters every step moves.
void CCar::CountStepClocks() {
    if (m_brakeLightFrames > 0) --m_brakeLightFrames;
    if (m_finished == 0 && g_carRace.racePhase == k_RacePhaseRacing) {
        ++m_clocks.raceTime.m_frames;
        ++m_clocks.currentLap.m_frames;  // the second of the five clocks: UpdateLap copies it at each lap
    }
    m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_TOUCHED_CAR);
    if (m_effectCounter > 0) --m_effectCounter;
    if (m_effectCounter < 0) ++m_effectCounter;
    m_penalty = std::max(m_penalty - carsvc::PenaltyValue(PENALTY_DECAY), 0);
}

// Step 10: a push clip plays on; a crash clip takes the car over. False when the step ends here.
bool CCar::UpdateCrashStep(int& mask, const RoadStruct* road) {
    if (m_CrashFrame == -1 && m_crashEndFrames == 0) {
        if (m_pushFrame != -1) UpdatePush();
        return true;
    }
    m_frontal.total = -1;
    m_frontal.remaining = -1;
    m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_LANDED);
    m_nitroLevel = 0;
    m_pushFrame = -1;
    for (size_t i = 0; i < 3; ++i) m_anim.states[i] = k_AnimIdle;
    m_steering = 0;
    m_slide.amount = 0;
    m_drift.sideVelocity = 0;
    m_displayResetFrames = 0;
    mask = CAR_INPUT_BRAKE;
    // TODO: remove the spark emitters of the car's scene object (CarSceneObject::RemoveSparksEmitters), once the
    // scene objects exist.
    m_gearCursor -= k_CrashCursorDrop / carsvc::Fps();
    if (m_gearCursor < 0) {
        if (m_gear > 1) {
            --m_gear;
            m_gearCursor = CurrentGear().length;
        } else {
            m_gearCursor = 0;
        }
    }
    UpdateDriveSpeed();
    if (IsDrifting()) NotifyDriftEnd();
    m_stateFlags &= ~(k_CarStateDrifting | static_cast<uint32_t>(CAR_STATE_AIRBORNE));
    m_launch.launched = 0;
    m_launch.verticalSpeed = 0;
    m_launch.airborneFrames = 0;
    m_ghostFrames = 0;
    m_drift.sideDisplacement = 0;
    m_drift.sideVelocity = 0;
    ComputeWheelPositionAndLanes(road);
    UpdateCrash();
    const CCarAnim* clip = CCarAnim::GetAnim(m_CrashAnimIndex);
    const int32_t last = clip != nullptr ? clip->LastFrame() : 0;
    if (m_CrashFrame != -1 && m_CrashFrame >= last) ++m_crashEndFrames;
    if (m_CrashFrame != -1 && m_crashEndFrames == 0) {
        if (IsLocalCar() && m_CrashFrame == last - k_CrashEndNoticeFrames) g_carRace.crashEndNotice = 1;
        m_collisionBodyBuilt = 0;
        return false;
    }
    if (!IsLocalCar() && m_crashEndFrames < k_CrashEndHoldSteps && m_crashEndFrames != 0) {
        m_collisionBodyBuilt = 0;
        return false;
    }
    m_crashEndFrames = 0;
    ChangeRaceLogicalFPS(0, 1);
    FinishCrashAnimation();
    return true;
}

// Step 11: a busted car stands still until its hold runs out, then the chase starts again. False while it stands.
bool CCar::UpdateBustedHold(CMultiArray<CCar*>& cars) {
    if ((m_stateFlags & CAR_STATE_BUSTED) == 0) return true;
    if (--m_copStateFrames > 0) {
        SetInitialVelocity(Vector4s());
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_FORCED_BRAKE | CAR_STATE_NITRO | CAR_STATE_ACCELERATING |
                                               CAR_STATE_AIRBORNE | CAR_STATE_BRAKING);
        m_gear = 1;
        m_nitroLevel = 0;
        m_fSpeed = 0.0f;
        m_throttleState = 0;
        m_brakeIntensity = 0;
        m_accelPitch = 0;
        m_steering = 0;
        m_slide.amount = 0;
        m_drift.sideVelocity = 0;
        m_gearCursor = 0;
        m_launch.launched = 0;
        m_launch.verticalSpeed = 0;
        m_launch.airborneFrames = 0;
        m_ghostFrames = 0;
        return false;
    }
    m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_BUSTED | CAR_STATE_CRASHED);
    m_copState = k_CopChaseStart;
    if (m_road != nullptr) m_rotation = Vector4s(0, CarYawFacing(GetRoadVectorUnderCar()), 0);
    WithdrawScenePolice();
    for (int32_t i = 0; i < cars.Size(); ++i)
        if (cars[i] != nullptr) cars[i]->ClearCollision();
    return true;
}

// Step 16: the tyre loop of the local car's drift.
void CCar::UpdateDriftTyreLoop() {
    if (IsDrifting() && (m_stateFlags & CAR_STATE_AIRBORNE) == 0) {
        if (!carsvc::IsSamplePlaying(k_SoundDriftLoop))
            carsvc::PlaySample(k_SoundDriftLoop, k_PriorityDriftLoop, 50, true);
    } else {
        carsvc::StopSample(k_SoundDriftLoop);
    }
}

// Step 21: a car just ahead of the local car at speed gives it a slipstream.
void CCar::UpdateSlipstream() {
    CCar* player = g_carRace.playerCar;
    if (player == nullptr || player == this) return;
    if (GetSpeed() < m_speed120 || player->GetSpeed() < player->m_speed120) return;
    const Vector4s d = m_position - player->m_position;
    const int32_t ahead = Dot12(d, player->m_forward);
    const int32_t side = Dot12(d, player->m_right);
    if (ahead >= 1 && ahead < k_SlipstreamFar && std::abs(side) < k_SlipstreamSide) player->m_slipstream = 1;
}

// Step 25: the velocity turns toward the desired one as fast as the grip allows.
Vector4s CCar::VelocityWithGrip() {
    const int fps = carsvc::Fps();
    if (m_position.y - m_groundY < k_GroundContact)
        m_grip = std::min(m_grip + k_GripGain / fps, k_GripFull);
    else
        m_grip = 0;
    Vector4s dv = m_desiredVelocity - m_velocity;
    const uint32_t squared = static_cast<uint32_t>(dv.x * dv.x + dv.y * dv.y + dv.z * dv.z);
    const int32_t length = 16 * Lib3D_NameSpace::ISqrt8(squared);
    const int32_t limit = m_grip * k_GripStepScale / (fps * fps);
    if (length != 0 && !m_frontal.IsRunning() && limit < length) {
        dv = Vector4s(static_cast<int32_t>(static_cast<int64_t>(dv.x) * limit / length),
                      static_cast<int32_t>(static_cast<int64_t>(dv.y) * limit / length),
                      static_cast<int32_t>(static_cast<int64_t>(dv.z) * limit / length));
    }
    return m_velocity + dv;
}

// Step 26: how strongly the steering turns the car at this speed and gear.
void CCar::UpdateTurnRate(int mask) {
    const int32_t speed = GetSpeed();
    const int32_t rate0 = m_gears[0].turnRate;
    const GearRow& gear = CurrentGear();
    if ((m_stateFlags & CAR_STATE_REVERSING) != 0) {
        m_turnRate = m_speed120 > 0 ? -rate0 * speed / (2 * m_speed120) : 0;
    } else if (m_gear < 2) {
        if (speed < m_speed120) {
            m_turnRate = speed < 1 ? 0 : rate0 * speed / m_speed120;
        } else {
            // A first gear that ends at or below 120 km/h turns at its own rate past that speed.
            const int32_t span = gear.endSpeed - m_speed120;
            m_turnRate = span > 0 ? rate0 + (gear.turnRate - rate0) * (speed - m_speed120) / span : gear.turnRate;
        }
    } else {
        const GearRow& below = m_gears[static_cast<size_t>(m_gear - 1)];
        m_turnRate =
            gear.length < 1 ? 0 : below.turnRate + m_gearCursor * (gear.turnRate - below.turnRate) / gear.length;
        if ((mask & CAR_INPUT_ACCELERATE) == 0) m_turnRate = m_turnRate * 10 / 8;
    }
}

// Step 26 for the local car: the body pitch of acceleration and braking, and the slide that widens the turn.
void CCar::UpdateAccelPitchAndSlide(int mask) {
    if (m_throttleState != 1) m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_ACCEL_PITCH_LIMIT);
    const bool reversing = (m_stateFlags & CAR_STATE_REVERSING) != 0;
    int32_t& pitch = m_accelPitch;
    if (GetSpeed() == 0 || (m_stateFlags & CAR_STATE_ACCEL_PITCH_LIMIT) != 0) {
        if (pitch < 0)
            pitch = pitch >= -3 ? 0 : pitch + 4;
        else if (pitch > 0)
            pitch = pitch == 1 ? 0 : pitch - 2;
    } else {
        const int32_t lim = (7 - m_gear) * 6 + 4;
        if (m_throttleState < 0) {
            pitch += reversing ? 6 : -6;
            pitch = std::clamp(pitch, -lim, lim);
        } else if (m_throttleState > 0) {
            pitch += reversing ? -6 : 6;
            if (pitch >= lim || pitch <= -lim) {
                pitch = std::clamp(pitch, -lim, lim);
                m_stateFlags |= CAR_STATE_ACCEL_PITCH_LIMIT;
            }
        }
    }

    int32_t& s = m_slide.amount;
    const int32_t maxSlide = GetMaxSliding();
    const int32_t limit = GetMaxTurning();
    const bool steers = (s != 0 && (mask & k_CarInputSteerBits) != 0) || std::abs(m_steering) >= limit;
    if (steers && GetSpeed() > m_speed120) {
        if (m_steering < 1) {
            s -= m_slide.step;
            if (s > 0) s -= m_slide.step;
        } else {
            s += m_slide.step;
            if (s < 0) s += m_slide.step;
        }
    } else if (s >= m_slide.decay) {
        s -= m_slide.decay;
        m_rotation.y += m_slide.decay / 2;
    } else if (s <= -m_slide.decay) {
        s += m_slide.decay;
        m_rotation.y -= m_slide.decay / 2;
    } else {
        s = 0;
    }
    if (std::abs(s) > maxSlide) s = s < 0 ? -std::max(maxSlide, 0) : std::max(maxSlide, 0);
    // With no sliding limit there is no slide offset (the fraction below would be 0 / 0).
    if (maxSlide > 0) {
        const int32_t magnitude = (maxSlide * Square(std::abs(s) * 4096 / maxSlide)) >> 12;
        m_slide.offset = s < 0 ? -magnitude : magnitude;
    } else {
        m_slide.offset = 0;
    }
    m_turnRate = ((std::abs(m_slide.offset) + 256) * m_turnRate * 16) >> 12;
    if (s == 0 && m_brakeIntensity > k_TurnBrakeSlide) {
        s = 1;
        m_turnRate = ((GetMaxSliding() + 256) * m_turnRate * 16) >> 12;
    }
    if (std::abs(m_steering) >= limit)
        m_stateFlags |= CAR_STATE_FULL_LOCK;
    else
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_FULL_LOCK);
}

// Step 28: the yaw change of this step from the steering curve, the drift and the speed.
int32_t CCar::YawChange() {
    int32_t sc = Curve(m_steering);
    const int32_t p = IsLocalCar() && m_steerHoldFrames > 13 ? m_steerHoldFrames * 2 + 74 : 100;
    const bool drifting = IsDrifting();
    int32_t t = -(2 * m_drift.direction * Curve(drifting ? k_DriftSteerGain : 0)) / 3;
    if (IsLocalCar() && drifting && carsvc::NowMs() - m_drift.startTime < k_DriftHalfGainMs) t /= 2;
    if (drifting && std::abs(t) * 120 / 100 < std::abs(sc) && (sc > 0) != (t > 0) && sc != 0 && t != 0)
        sc = std::abs(t) * 120 * (sc > 0 ? 1 : -1) / 100;
    if (m_finished != 0)
        return static_cast<int32_t>(static_cast<int64_t>(p) * (static_cast<int64_t>(m_turnRate) * sc + t) / 409600);
    // 150 and 350 km/h in speed units, kept as fractions.
    const float nineFps = static_cast<float>(9 * carsvc::Fps());
    const float slow = k_TurnGainMidSpeed / nineFps;
    const float fast = k_TurnGainTopSpeed / nineFps;
    float f = m_fSpeed < slow
                  ? Lib3D_NameSpace::InterpolateFloatLimited(TurningGain(0), TurningGain(1), 0.0f, m_fSpeed, slow)
                  : Lib3D_NameSpace::InterpolateFloatLimited(TurningGain(1), TurningGain(2), slow, m_fSpeed, fast);
    if (GetSpeed() < 1) f = 0.0f;
    return static_cast<int32_t>(static_cast<float>(sc + t) * f / 4096.0f) * p * 65 / 10000;
}

// Step 29: the car moves by this step's velocity; a finished AI car rolls on for a while and then stands.
void CCar::Move(const Vector4s& stepVelocity) {
    Vector4s v = stepVelocity;
    if ((m_stateFlags & CAR_STATE_AIRBORNE) != 0) v.y = 0;
    if (m_finished == 0 || IsLocalCar()) {
        m_position += v;
        if (IsLocalCar() && IsDrifting()) NotifyEvent(POINT_EVENT_DRIFT_FRAME, 1);
        return;
    }
    const int32_t rollSteps = ((g_carRace.carCount - m_place) + 1) * carsvc::Fps();
    if (m_finishFrames < rollSteps) {
        ++m_finishFrames;
        m_position += v;
    }
}

// Step 30: the drift pushes the local car sideways.
void CCar::ShiftSideways() {
    const int32_t d = m_drift.sideDisplacement * m_driftSideFactor / 4096;
    m_position.x += m_forward.z * d / 65536;
    m_position.y -= m_forward.y * d / 65536;
    m_position.z -= m_forward.x * d / 65536;
}
