// Steering and drift: the steering value of one step on the ground and in the air, the drift of the local car
// (entry, soft and hard ends, the side motion), the frontal collision that slows a car over a few steps, the
// direction vectors and the step of a replayed car.
#include <algorithm>
#include <cstdlib>

#include "Lib3D/math/FixedPoint.h"
#include "app/Shell.h"
#include "core/Random.h"
#include "ids/CfgKeys.h"
#include "profile/CGameSettings.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

// Turns the button mask or the analog input into m_steering, where positive means left, and
// filters it into a slow value and a display value. UpdateDrift has to run before UpdateTurning in
// a step, because the drifting flag it sets or clears decides the limit that GetMaxTurning hands
// to the steering. The drift keeps its state in m_drift, and the side velocity and displacement
// built there move the car later in the same step. A frontal collision is a separate countdown in
// m_frontal that shortens the desired velocity until it clears itself. The direction vectors must
// be rebuilt after a rotation change, since the next step drives along m_forward.
constexpr int32_t k_GainBrake = 160;
constexpr int32_t k_GainStraight = 40;
constexpr int32_t k_GainSliding = 80;
constexpr int32_t k_SlideForGain = 33;
constexpr int32_t k_PitchFlat = 20;
constexpr int32_t k_PitchSteep = 50;
constexpr int32_t k_PitchFold = 1023;
constexpr int32_t k_ReturnRate = 1400;
constexpr int32_t k_ReturnRateSliding = 1000;
// Lies above both the button limit 3072 and the drift limit 2048, so only steering with the 4096
// limit can count hold frames.
constexpr int32_t k_FullLockValue = 4086;
constexpr int32_t k_FullLockCounterMax = 28;
constexpr int32_t k_WallLookAhead = 4;
constexpr int32_t k_DriftLimit = 2048;
constexpr int32_t k_SteerLimitDigital = 3072;
constexpr int32_t k_SteerLimit = 4096;
constexpr uint8_t k_ControlModeButtons = 2;

// Drift.
constexpr int32_t k_DriftSteerEntry = 1024;
constexpr int32_t k_DriftBalanceEntry = 5;
constexpr int32_t k_DriftBrakeHeldEntry = 4;
constexpr int32_t k_DriftSpeedPercent = 40;  // of 120 km/h: 48 km/h
// Speed units here are 160 / (9 fps) per km/h, so 5600 / 160 gives the 35 km/h. At 30 fps the loss
// is 5600 / 270, about 20.7 units.
constexpr float k_DriftSpeedLoss = 5600.0f;  // / (9 fps): 35 km/h
constexpr uint32_t k_DriftCounterSteerMs = 1000;
constexpr float k_DriftPhoneTurn = 0.5235988f;
constexpr int32_t k_DriftCounterSteer = 3072;
constexpr int32_t k_DriftInTurnLimit = 60;
constexpr int32_t k_DriftInTurnLimitRain = 30;
constexpr int32_t k_DriftHardEnd = 30;
constexpr int32_t k_DriftSideKick = 3;
constexpr int32_t k_DriftLaneMinimum = 18;

// Grip lost at a road edge.
constexpr int32_t k_GripLostOffset = 341;
constexpr int k_GripKickMin = 21;
constexpr int k_GripKickMax = 42;

// Sounds.
constexpr int k_SoundBrakeScreech = 125;
constexpr int k_SoundDriftStart = 126;
constexpr int k_PriorityDrift = 2;

constexpr int16_t k_HandlingRainProofA = 5;
constexpr int16_t k_HandlingRainProofB = 2;

bool RainTakesGrip() {
    const int16_t handling = carsvc::Profile().m_nHandling;
    return g_carRace.rainActive != 0 && handling != k_HandlingRainProofA && handling != k_HandlingRainProofB;
}

// The drift sound of a drift that goes on: started again when it is not playing.
void KeepDriftSound() {
    if (!carsvc::IsSamplePlaying(k_SoundDriftStart)) carsvc::PlaySample(k_SoundDriftStart, k_PriorityDrift, 100);
}

// A drift that starts cuts the brake screech short.
void StartDriftSound() {
    // When the drift sound already runs, the function leaves before the stop, so the screech is
    // not touched either.
    if (carsvc::IsSamplePlaying(k_SoundDriftStart)) return;
    carsvc::StopSample(k_SoundBrakeScreech);
    carsvc::PlaySample(k_SoundDriftStart, k_PriorityDrift, 100);
}

int32_t Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

// The limit can drop in the middle of a turn: a car steering at 4000 that starts to drift is cut
// to 2048. The control mode comes from the player's profile for every car, AI cars included.
int CCar::GetMaxTurning() const {
    if (IsDrifting()) return k_DriftLimit;
    return carsvc::Profile().m_nControlMode == k_ControlModeButtons ? k_SteerLimitDigital : k_SteerLimit;
}

// The analog input drives the local car unless a ghost race took the car away from the player.
bool CCar::SteersAnalog() const {
    // A finished local car falls back to the button path, so from then on its steering follows the
    // mask and no longer m_steerInput.
    if (!IsLocalCar() || m_finished != 0 || carsvc::Profile().m_nControlMode >= k_ControlModeButtons) return false;
    return !(g_carRace.raceType == k_RaceTypeGhost && g_carRace.playerControl == 0);
}

// Below 120 km/h the steering never rests exactly at full lock.
void CCar::KeepOffFullLockWhenSlow() {
    // The driving step takes a steering of at least GetMaxTurning() as full lock, which lets the
    // slide grow and sets CAR_STATE_FULL_LOCK. Stopping one short, 4095 instead of 4096, keeps a
    // slow car out of those tests.
    if (GetSpeed() >= m_speed120) return;
    const int32_t limit = GetMaxTurning();
    if (m_steering == -limit) m_steering = 1 - limit;
    if (m_steering == limit) m_steering = limit - 1;
}

void CCar::UpdateTurning(int mask) {
    if (g_carRace.controlsEnabled == 0) return;
    if (IsLocalCar() && m_finished != 0) m_steerRate = m_steerRateBase;
    const int32_t k = DigitalSteeringGain(mask);
    const int32_t limit = GetMaxTurning();
    if (SteersAnalog()) {
        m_steering = std::clamp(m_steerInput, -limit, limit);
        KeepOffFullLockWhenSlow();
    } else {
        // The step closes half of its gap to push each time. On a flat road the gain 40 makes push
        // 2.5 times the steer rate, so from rest the first step is half of that and the second
        // three quarters.
        const float push = static_cast<float>(m_steerRate) * static_cast<float>(k) / 16.0f;
        if ((mask & CAR_INPUT_LEFT) != 0) {
            m_steerStep = static_cast<int32_t>((static_cast<float>(m_steerStep) + push) / 2.0f);
            m_steering += m_steerStep;
            if (m_steering > limit) m_steering = limit;
            if (GetSpeed() < m_speed120 && m_steering == limit) m_steering = limit - 1;
        } else if ((mask & CAR_INPUT_RIGHT) != 0) {
            m_steerStep = static_cast<int32_t>((static_cast<float>(m_steerStep) - push) / 2.0f);
            m_steering += m_steerStep;
            if (m_steering < -limit) m_steering = -limit;
            if (GetSpeed() < m_speed120 && m_steering == -limit) m_steering = 1 - limit;
        } else {
            // With no button held the wheel runs back by a fixed amount: 3000 goes to 1600, then
            // 200, then 0. While the drift still moves the car sideways it returns more slowly, by
            // 1000 a step.
            const int32_t rate = m_drift.sideVelocity != 0 ? k_ReturnRateSliding : k_ReturnRate;
            if (std::abs(m_steering) < rate) {
                m_steering = 0;
                m_steerStep = 0;
            } else {
                // The step is pushed against the present steering while the wheel returns, so it
                // no longer carries the old turn on when a button is pressed again.
                const float back = m_steering < 0 ? 4.0f * push : -4.0f * push;
                m_steering -= Sign(m_steering) * rate;
                m_steerStep = static_cast<int32_t>((static_cast<float>(m_steerStep) + back) / 4.0f);
            }
        }
    }
    // YawChange reads this counter above 13 and scales the turn by 2 * frames + 74 percent: 14
    // frames give 102 and the cap of 28 gives 130. Raising the cap therefore makes a long full
    // lock turn harder.
    if (IsLocalCar() && m_finished == 0) {
        if (std::abs(m_steering) > k_FullLockValue && !IsDrifting())
            m_steerHoldFrames = std::min(m_steerHoldFrames + 1, k_FullLockCounterMax);
        else
            m_steerHoldFrames = 0;
    }
    // Runs before the filters, so the wall lean works with the display steering of the previous
    // step.
    AnticipateWall();
    UpdateSteeringFilters();
}

// Step 2 of the steering: how fast the buttons turn the wheel.
int32_t CCar::DigitalSteeringGain(int mask) const {
    if ((mask & CAR_INPUT_BRAKE) != 0) return k_GainBrake;
    // An AI car takes its gain from the slide alone; the road pitch below affects only the local
    // car.
    if (!IsLocalCar()) return std::abs(m_slide.amount) < k_SlideForGain ? k_GainStraight : k_GainSliding;
    int32_t pitch = m_road != nullptr ? GetSection()->pitch : 0;
    bool downhill = false;
    // Pitch wraps at 2048, so values above 1023 are slopes the other way: 2010 becomes 38
    // downhill, and 2038 becomes 10, which counts as flat.
    if (pitch > k_PitchFold) {
        pitch = 2048 - pitch;
        downhill = true;
    }
    if (pitch < k_PitchFlat) return k_GainStraight;
    // The factor 5 turns the start value 8 into the flat gain 40, so the gain does not jump at
    // pitch 20. By pitch 50 it reaches 80 downhill or 20 uphill, and steeper roads are held there.
    return 5 * Lib3D_NameSpace::InterpolateInt(8, downhill ? 16 : 4, k_PitchFlat, std::min(pitch, k_PitchSteep),
                                               k_PitchSteep);
}

// Step 6: the display leans away from a wall the car is about to touch.
void CCar::AnticipateWall() {
    if (m_road == nullptr) return;
    if ((m_collisionFlags & COLLISION_WALL) != 0) {
        m_wallWord = -m_displaySteering;
        return;
    }
    const int32_t count = m_road->m_totalCount;
    // Adding count before the remainder keeps the index from going negative: section 0 of 100
    // gives 99. An empty road gives 0 and avoids the division by zero.
    const int32_t previous = count > 0 ? (m_section - 1 + count) % count : 0;
    if (CCollideCar::WillCollideWithWall(*this, m_road->GetSectionRef(m_section), m_road->GetSectionRef(previous),
                                         k_WallLookAhead) != 0)
        m_wallWord = (m_wallWord * 3 - m_displaySteering) / 4;
    else
        m_wallWord = 0;
}

void CCar::UpdateSteeringFilters() {
    // Integer division stops this filter short of its target: with the steering held at 4096 it
    // climbs to 4081 and stays there. Code that compares it with full lock must allow for that.
    m_slowSteering = (m_slowSteering * 15 + m_steering) / 16;
    // A product below 1 means the two values have opposite signs or one is zero. The display then
    // blends by a quarter instead of an eighth, so 800 against a steering of -800 drops to 400 in
    // one step.
    if (m_displaySteering * m_steering < 1)
        m_displaySteering = (m_displaySteering * 3 + m_steering) / 4;
    else
        m_displaySteering = (m_displaySteering * 7 + m_steering) / 8;
}

// Replaces UpdateTurning while the car is airborne, and leaves the steering of other cars as it
// was. The display steering and the wall lean are not updated in the air.
void CCar::UpdateTurningInFlight(int mask) {
    if (!IsLocalCar() || g_carRace.controlsEnabled == 0) return;
    if (m_finished != 0) m_steerRate = m_steerRateBase;
    const int32_t factor = carsvc::CfgInt(CFG_IN_FLIGHT_TURN_FACTOR);
    const int32_t limit = GetMaxTurning();
    if (SteersAnalog()) {
        m_steering = std::clamp(m_steerInput, -limit, limit);
    } else if ((mask & CAR_INPUT_LEFT) != 0) {
        m_steerStep = (m_steerStep + (m_steerRate * factor) / 16) / 2;
        m_steering = std::min(m_steering + m_steerStep, limit);
    } else if ((mask & CAR_INPUT_RIGHT) != 0) {
        m_steerStep = (m_steerStep - (m_steerRate * factor) / 16) / 2;
        m_steering = std::max(m_steering + m_steerStep, -limit);
    } else {
        // Unlike on the ground, releasing the buttons centres the wheel in a single step.
        m_steering = 0;
        m_steerStep = 0;
    }
    KeepOffFullLockWhenSlow();
    m_steerHoldFrames = 0;
    m_slowSteering = (m_slowSteering * 15 + m_steering) / 16;
}

// --- Drift --------------------------------------------------------------------------------------------------

void CCar::UpdateDrift(int& mask) {
    // During a crash clip or its end hold the drift is left alone; UpdateCrashStep clears the
    // drifting flag itself.
    if (m_CrashFrame != -1 || m_crashEndFrames != 0) return;
    // The functions that end a drift clear the flag but leave the direction, so it is dropped here
    // on the next step.
    if (!IsDrifting()) m_drift.direction = 0;
    // In the air only the sounds stop. The flag and the counters stay, so a drift carries on after
    // landing.
    if ((m_stateFlags & CAR_STATE_AIRBORNE) != 0) {
        carsvc::StopSample(k_SoundDriftStart);
        carsvc::StopSample(k_SoundBrakeScreech);
        return;
    }
    // A bike does not drift: it only keeps the drift sound.
    if (!IsBike()) {
        // The driving step sends no bike here, but the replay step does not check, so the test is
        // needed. A soft end leaves at once: the side motion keeps its two thirds for this step,
        // and the drift sound stops on the next one.
        if (!DriftSteps(mask)) return;
        UpdateDriftSideMotion();
    }
    if (IsDrifting())
        KeepDriftSound();
    else
        carsvc::StopSample(k_SoundDriftStart);
}

// Steps 4 to 7: entry, continuation and the ends of a drift; false when a soft end returned.
bool CCar::DriftSteps(int mask) {
    const int fps = carsvc::Fps();
    const float speed = m_fSpeed;
    const float slowest = static_cast<float>(m_speed120 * k_DriftSpeedPercent / 100);
    // Counts up while drifting and down otherwise. From 0 it takes six steps to pass the entry
    // threshold of 5, which keeps a new drift from starting directly after ExitDrift.
    m_drift.balance += IsDrifting() ? 1 : -1;
    const bool brakes = (mask & CAR_INPUT_BRAKE) != 0;
    const bool entry =
        brakes && (std::abs(m_steering) > k_DriftSteerEntry || m_drift.direction != 0) && speed > slowest;
    // The brake press must be fresh. The driving step counts the held frames before it calls
    // UpdateDrift, so a drift can begin only in the first four braking steps.
    if (!IsDrifting() && std::abs(m_drift.balance) > k_DriftBalanceEntry && entry &&
        m_brakeHeldFrames <= k_DriftBrakeHeldEntry) {
        // Steering left gives direction -1 and steering right gives 1. The side velocity and the
        // counter-steer button are both chosen by this sign.
        StartDrift(m_steering > 0 ? -1 : 1);
        m_drift.lanes.count = 0;
        // No section has the index -1, so the first section of the drift is recorded even if the
        // last drift ended in the same one.
        m_drift.lanes.lastSection = -1;
        m_drift.lanes.minimum = k_DriftLaneMinimum;
        m_drift.lanes.maximum = 0;
        m_drift.counterSteerCounter = 0;
        m_drift.inTurnCounter /= 2;
        m_drift.balance = 0;
        m_drift.entrySpeed = static_cast<int32_t>(speed);
    } else if (brakes && m_drift.balance > k_DriftBalanceEntry) {
        ExitDrift();
        return true;
    }
    if (!IsDrifting()) return true;

    const uint32_t now = carsvc::NowMs();
    const int counterBit = m_drift.direction == 1 ? CAR_INPUT_LEFT : CAR_INPUT_RIGHT;
    // The time moves along on every step in which the opposite button is up, so now minus it is
    // how long the button has been held without a break. The unsigned subtraction stays right when
    // the clock wraps.
    if ((mask & counterBit) == 0) m_drift.counterSteerTime = now;
    const bool tooSlow = speed < slowest;
    const bool lostSpeed =
        static_cast<float>(m_drift.entrySpeed) - speed > k_DriftSpeedLoss / static_cast<float>(9 * fps);
    const bool heldTooLong = now - m_drift.counterSteerTime > k_DriftCounterSteerMs;
    const bool phoneTurned =
        std::abs(static_cast<int32_t>(static_cast<float>(GetPhoneOrientationAngle()) - m_drift.phoneAngle)) >
        k_DriftPhoneTurn;
    if (tooSlow || lostSpeed || heldTooLong || phoneTurned) {
        EndDriftSoftly();
        return false;
    }
    ++m_drift.frameCounter;
    RecordDriftLane();
    CountDriftSteering();
    const int32_t inTurnLimit = RainTakesGrip() ? k_DriftInTurnLimitRain : k_DriftInTurnLimit;
    // Enough steering into the turn, 60 steps net or 30 in rain, restarts all three counters; the
    // drift itself goes on.
    if (m_drift.inTurnCounter >= inTurnLimit) {
        m_drift.frameCounter = 0;
        m_drift.inTurnCounter = 0;
        m_drift.counterSteerCounter = 0;
    }
    if (m_drift.counterSteerCounter > k_DriftHardEnd) {
        NotifyDriftEnd();
        m_stateFlags &= ~k_CarStateDrifting;
        m_drift.sideVelocity = m_drift.sideVelocity * 2 / 3;
        m_drift.sideDisplacement = m_drift.sideDisplacement * 2 / 3;
        m_drift.frameCounter = 0;
        m_drift.inTurnCounter = 0;
        m_drift.counterSteerCounter = 0;
    }
    return true;
}

// The start of a drift in direction ±1, from the brake or from a road edge: its times and the drifting flags.
void CCar::StartDrift(int32_t direction) {
    const uint32_t now = carsvc::NowMs();
    m_drift.direction = direction;
    m_drift.startTime = now;
    m_drift.counterSteerTime = now;
    m_drift.phoneAngle = static_cast<float>(GetPhoneOrientationAngle());
    m_stateFlags |= k_CarStateDrifting;
    StartDriftSound();
}

// Step 6c: the lane segment of each section the drift crosses; a full record keeps its last entry.
void CCar::RecordDriftLane() {
    DriftLaneRecord& lanes = m_drift.lanes;
    if (m_section == lanes.lastSection || m_road == nullptr) return;
    const int32_t segment = GetSegmentIdx(m_road);
    // Leaves before lastSection is updated, so a section without a valid segment is tried again on
    // the next step.
    if (segment == -1) return;
    if (lanes.count < k_DriftLaneSlots) {
        lanes.slots[static_cast<size_t>(lanes.count)] = segment;
        if (lanes.count > 0) {
            // The extremes are kept over sums of neighbouring entries: segments 2, 3, 5 give the
            // sums 5 and 8, so minimum 5 and maximum 8. They start at 18 and 0 so that the first
            // sum can replace them.
            const int32_t sum = segment + lanes.slots[static_cast<size_t>(lanes.count - 1)];
            lanes.minimum = std::min(lanes.minimum, sum);
            lanes.maximum = std::max(lanes.maximum, sum);
        }
        ++lanes.count;
    }
    lanes.lastSection = m_section;
}

// Step 6d: steering into the turn and against it.
void CCar::CountDriftSteering() {
    const int32_t dir = m_drift.direction;
    const bool intoTurn = dir == 1 ? m_steering < -k_DriftSteerEntry : m_steering > k_DriftSteerEntry;
    m_drift.inTurnCounter += intoTurn ? 1 : -1;
    const bool against = dir == 1 ? m_steering > k_DriftCounterSteer : m_steering < -k_DriftCounterSteer;
    if (against) {
        ++m_drift.counterSteerCounter;
    } else {
        // Each kick of 3 is followed by the 15/16 decay in UpdateDriftSideMotion. From rest the
        // side velocity runs 2, 4, 6 and settles at 30.
        m_drift.sideVelocity += k_DriftSideKick * dir;
        --m_drift.counterSteerCounter;
    }
    m_drift.inTurnCounter = std::max(m_drift.inTurnCounter, 0);
    m_drift.counterSteerCounter = std::max(m_drift.counterSteerCounter, 0);
}

// The side motion is cut to two thirds rather than cleared, 90 to 60, so the car glides out of the
// drift. NotifyDriftEnd comes first, while the flag and the counters still describe the drift.
void CCar::EndDriftSoftly() {
    NotifyDriftEnd();
    m_stateFlags &= ~k_CarStateDrifting;
    m_drift.frameCounter = 0;
    m_drift.inTurnCounter = 0;
    m_drift.sideVelocity = m_drift.sideVelocity * 2 / 3;
    m_drift.sideDisplacement = m_drift.sideDisplacement * 2 / 3;
    m_drift.counterSteerCounter = 0;
}

// Step 8: the side motion decays after a drift and follows the side velocity during one.
void CCar::UpdateDriftSideMotion() {
    DriftState& d = m_drift;
    if (!IsDrifting()) {
        d.counterSteerCounter = 0;
        d.frameCounter = 0;
    }
    // Division truncates toward zero, so the velocity does reach exactly 0 once a drift is over.
    // The slower wheel return, the grip check and ShiftSideways all test it against 0.
    d.sideVelocity = d.sideVelocity * 15 / 16;
    d.sideDisplacement = d.sideDisplacement * 15 / 16;
    if (IsDrifting()) d.sideDisplacement += d.sideVelocity;
    // A second, stronger damping that depends on speed: 160 has decayed to 150 above, then becomes
    // 75 at up to 120 km/h or 131 when faster.
    d.sideDisplacement = GetSpeed() <= m_speed120 ? d.sideDisplacement / 2 : d.sideDisplacement * 7 / 8;
    const int32_t k = m_driftSideFactor / 16;
    // A soft limit: a quarter of the excess over k is removed each step. With k = 100 a
    // displacement of 140 becomes 130.
    if (d.sideDisplacement > k)
        d.sideDisplacement = (3 * d.sideDisplacement + k) / 4;
    else if (d.sideDisplacement < -k)
        d.sideDisplacement = (3 * d.sideDisplacement - k) / 4;
}

// The abrupt end: all side motion and the slide go to 0 at once. Twice the displacement is
// remembered first, so that line must stay above the clearing, and a displacement of 0 leaves the
// older memory in place.
void CCar::ExitDrift() {
    if (IsDrifting()) NotifyDriftEnd();
    if (m_drift.sideDisplacement != 0) m_drift.rememberedDisplacement = m_drift.sideDisplacement * 2;
    m_drift.frameCounter = 0;
    m_drift.inTurnCounter = 0;
    m_drift.counterSteerCounter = 0;
    m_stateFlags &= ~k_CarStateDrifting;
    m_drift.balance = 0;
    m_slide.amount = 0;
    m_drift.sideDisplacement = 0;
    m_drift.sideVelocity = 0;
}

void CCar::CheckForGripLost() {
    if (carsvc::Profile().m_bGrip != 0) return;
    const int32_t l = m_wheels.lanes[0];
    const int32_t r = m_wheels.lanes[1];
    // Both front entries in lanes 3 to 4 arm the latch. Losing grip at an edge disarms it, so the
    // car must come back to these lanes before it can happen again.
    if (l >= 3 && l <= 4 && r >= 3 && r <= 4) {
        m_gripLostLatch = 1;
        return;
    }
    // An edge counts only while the two wheels are in different lanes. With 1 and 2 the left edge
    // applies: side velocity and direction are negative and the steer offset is +341.
    const bool leftEdge = (l == 1 || l == 6) && l != r;
    const bool rightEdge = (r == 1 || r == 6) && r != l;
    if (!(leftEdge || rightEdge) || m_gripLostLatch == 0 || GetSpeed() < m_speed120 || m_drift.sideVelocity != 0 ||
        IsDrifting())
        return;
    // Drawn only after every condition has passed. Moving it up would change how many random
    // numbers the race uses.
    const int32_t kick = getRandInGame(k_GripKickMin, k_GripKickMax);
    m_drift.sideVelocity = leftEdge ? -kick : kick;
    StartDrift(leftEdge ? -1 : 1);
    m_gripLostSteerOffset = leftEdge ? k_GripLostOffset : -k_GripLostOffset;
    m_gripLostLatch = 0;
}

// --- Frontal collision, direction, replay ---------------------------------------------------------------------

void CCarBase::InitFrontalCollision(int threshold, int) {
    // A collision that is already running is not restarted, so repeated contact cannot refill the
    // countdown.
    if (m_frontal.IsRunning()) return;
    const int32_t total = std::max(m_velocity.SafeLength(), 1);
    m_frontal.total = total;
    m_frontal.remaining = total;
    m_frontal.threshold = threshold;
    // The minimum of 1 makes the countdown move even for a nearly standing car.
    m_frontal.quarter = std::max(total / 4, 1);
}

void CCar::UpdateFrontalCollisionVelocity(const RoadStruct*, CMultiArray<CCar*>&) {
    FrontalCollision& f = m_frontal;
    // The cut shrinks by a tenth each step. A total of 400 leaves 300, 210, 129 and 57 after cuts
    // of 100, 90, 81 and 72.
    f.remaining -= f.quarter;
    f.quarter = std::max(f.quarter * 9 / 10, 1);
    const int32_t length = m_desiredVelocity.SafeLength();
    // Rescales the desired velocity to the remaining length while keeping its direction; a zero
    // length gives factor 0 instead of a division by zero. VelocityWithGrip skips its grip limit
    // while the collision runs, so the car takes this velocity in full.
    const float factor = length != 0 ? static_cast<float>(f.remaining) / static_cast<float>(length) : 0.0f;
    m_desiredVelocity = Vector4s(static_cast<int32_t>(static_cast<float>(m_desiredVelocity.x) * factor),
                                 static_cast<int32_t>(static_cast<float>(m_desiredVelocity.y) * factor),
                                 static_cast<int32_t>(static_cast<float>(m_desiredVelocity.z) * factor));
    // Tested after the scaling, so the step that ends the collision still uses its own reduced
    // velocity.
    if (f.remaining < f.threshold || m_desiredVelocity == Vector4s()) {
        f.total = -1;
        f.remaining = -1;
    }
}

void CCarBase::SetVelocity(float v) {
    m_velocity = Vector4s(0, 0, static_cast<int32_t>(v));
    // The previous position is moved back by one step of the new velocity, so position minus
    // previous position agrees with it. The velocity points along world z whatever the car's yaw
    // is.
    m_prevPosition = m_position - m_velocity;
    m_speedMagnitude = m_velocity.SafeLength();
}

void CCarBase::UpdateDirectionVector() {
    // The order yaw, pitch, roll matters, because rotations do not commute; another order would
    // tilt the vectors of a car on a slope.
    m_rotMatrix.DefRotateY(m_rotation.y);
    m_rotMatrix.RotateX(m_rotation.x);
    m_rotMatrix.RotateZ(m_rotation.z);
    // The matrix is stored axis by axis: e0-e2 is where the body's +x (its right) points in the world, e6-e8 its
    // +z (its back, the mesh faces -z). So a yaw y faces the road heading y + 1024, the same turn as the traffic's
    // rotated forward, and a larger yaw turns the car to its left.
    const auto& e = m_rotMatrix.e;
    m_right = Vector4s(e[0], e[1], e[2]);
    m_forward = Vector4s(-e[6], -e[7], -e[8]);
}

// Repeats the parts of the driving step that keep drift, wheels, brake lights and nitro current,
// without steering or moving the car.
void CCar::UpdateReplayCarParameters(int mask, const RoadStruct* road, CMultiArray<CCar*>&) {
    UpdateNitroEmitters();
    UpdateDrift(mask);
    if (IsLocalCar()) UpdateDriftTyreLoop();
    if ((m_stateFlags & CAR_STATE_AIRBORNE) == 0) m_stepFlags &= ~k_StepFlagAirborne;
    ComputeWheelPositionAndLanes(road);
    if ((mask & CAR_INPUT_BRAKE) != 0 && g_carRace.controlsEnabled != 0) {
        m_brakeLightFrames = 10;
        m_stateFlags |= CAR_STATE_BRAKING;
    } else {
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_BRAKING | CAR_STATE_FORCED_BRAKE);
    }
    mask = UpdateNitro(mask);
    if (g_carRace.startCountdown <= 0) {
        // TODO: speed = replay parameter 2 of this car's index (Game::GetReplayParameter) and the speed magnitude
        // its integer, once the race recorder exists.
    }
    UpdateCarPositionSounds();
}
