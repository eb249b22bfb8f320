// Jumps: the crests and humps that throw a car into the air, the take-off, the ballistic flight above the road
// and the landing.
#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "ids/PointEvents.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_CrestDrop = 450;  // centre heights stepping more than this between sections make a crest
constexpr int32_t k_CrestFlat = 224;  // ... when the step before or after stays within this
constexpr int32_t k_ProbeDrop = 50;   // the ground 116 units ahead lies this much below the ground 232 ahead
constexpr int k_NearCrestProbe = 3;
constexpr int k_FarCrestProbe = 30;
constexpr int32_t k_JumpScaleMain = 30;
constexpr int32_t k_JumpScaleShortcut = 50;
constexpr int32_t k_SectionEndPos = 4049;  // a slow take-off waits for the section's end (or start)
constexpr int32_t k_SectionStartPos = 50;
constexpr int32_t k_FastJumpScene = 5;  // the scene whose shortcut ramp launches at a fixed angle
constexpr float k_FastRampAngle = 0.30679616f;
constexpr float k_FastRampFlightPitch = -100.0f;
constexpr float k_MaxLaunchAngle = 1.0f;
constexpr float k_MaxFlightGroundPitch = 0.9f;
constexpr float k_MaxLaunchSpeed = 30.0f;  // m/s
constexpr float k_KmhToMetresPerSecond = 0.2777f;
constexpr float k_StepsPerSecond = 25.0f;  // the flight clock runs at 3 × 25 frames a second
constexpr float k_FlightTimeScale = 3.0f;
constexpr float k_FirstFlightTime = 0.0001f;
// No real flight height is expected this low, so the first flight step, which compares against it,
// normally does not count as falling and cannot land the car at once.
constexpr int32_t k_JumpHeightUnset = -999;
constexpr int32_t k_PlayerLift = 20;  // the drawn body rides above the ground at speed, in flight too
constexpr int32_t k_OtherLift = 25;
constexpr int32_t k_LandingSoundFrames = 9;  // more airborne frames than this sound a landing
constexpr int32_t k_LongJumpFrames = 19;     // and more than this are a long jump
constexpr int32_t k_LandingSample = 130;
constexpr int32_t k_LandingPriority = 2;
constexpr int32_t k_LandingResetFrames = 5;
constexpr float k_RisingPitchStep = 4.0f;
constexpr float k_FallingPitchStep = 8.0f;
// A full turn is 2048 angle units, so 512 units are a quarter turn, about 1.57 radians.
constexpr float k_AngleToRadians = 2.0f * 3.14159265f / 2048.0f;

int32_t SceneId() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_params.sceneId : 0; }

}  // namespace

// --- Take-off ---------------------------------------------------------------------------------------------------

void CCarBase::DetectJumpStart(const RoadStruct* road, int yCur, int yPrev, int yPrevB, int yNext) {
    CCar& car = *CastToCCar();
    SetWheelGroundHeights(road);
    // A crest remembered before the countdown or a reverse is dropped here, so it cannot fire
    // later.
    if (g_carRace.startCountdown > 0 || (car.m_stateFlags & CAR_STATE_REVERSING) != 0) {
        m_jump.jumpPending = 0;
        return;
    }
    const int g2 = ComputeForwardGroundY(road, 2);
    const int g1 = ComputeForwardGroundY(road, 1);
    // The ground 348 and 3480 units ahead is probed as well; no rule of the take-off reads it.
    [[maybe_unused]] const int g3 = ComputeForwardGroundY(road, k_NearCrestProbe);
    [[maybe_unused]] const int g30 = ComputeForwardGroundY(road, k_FarCrestProbe);
    // Integer arithmetic: with a maximum of 1000 the car counts as fast from 601 on.
    const bool fast = GetSpeed() > GetMaxSpeed() * 3 / 5;
    // True when the ground falls away in front: heights of 300 at 116 units and 240 at 232 units
    // differ by 60 and pass.
    const bool dropAhead = g1 - g2 > k_ProbeDrop;

    if (m_jump.jumpPending == 0) {
        // Heights 1000, 1000, 500 for yPrevB, yPrev and yCur pass the first test: a step of 500
        // down after a step of 0. The second takes a climb of more than 450 that flattens out
        // behind it. The flatness tests are one-sided, so a negative step passes them too.
        const bool crest = (yPrev - yCur > k_CrestDrop && yPrevB - yPrev <= k_CrestFlat) ||
                           (yCur - yPrev > k_CrestDrop && yNext - yCur <= k_CrestFlat);
        if (crest) {
            // Until InitJump overwrites it with radians, this holds a pitch in angle units, and
            // only its sign matters: negative is nose up and waits for the section's end, positive
            // waits for its start.
            m_jump.launchAngle = m_anim.rotationFilter[0];
            if (dropAhead) {
                if (!fast) {
                    // A slow car does not leave the ground yet; the position test further down
                    // launches it near the edge of the section.
                    m_jump.jumpPending = 1;
                } else {
                    m_jump.jumpScale = k_JumpScaleMain;
                    InitJump(road, 0.0f);
                }
            }
        } else if (dropAhead) {
            // Without a crest the drop alone launches the car. The scale multiplies the whole
            // flight curve, so off the main track the same speed and angle throw the car 5/3 as
            // high.
            m_jump.jumpScale = road->IsMainTrack(m_section) ? k_JumpScaleMain : k_JumpScaleShortcut;
            InitJump(road, 0.0f);
            m_jump.jumpPending = 0;
        }
    }

    // A slow car gets one check per section; a crest still pending in a section already checked is
    // dropped. Landing resets the stored section to -1, which opens the same section again.
    if (m_jump.lastJumpCheckSection == static_cast<float>(m_section) && !fast) {
        m_jump.jumpPending = 0;
        return;
    }
    const int pos = m_placement.inSectionPos;
    // A fast car launches wherever it is in the section. The section is marked as checked below
    // even when no jump was pending.
    if ((m_jump.launchAngle < 0.0f && pos > k_SectionEndPos) ||
        (m_jump.launchAngle > 0.0f && pos <= k_SectionStartPos) || fast) {
        if (m_jump.jumpPending != 0) {
            m_jump.jumpScale = k_JumpScaleMain;
            InitJump(road, 0.0f);
            m_jump.jumpPending = 0;
        }
        m_jump.lastJumpCheckSection = static_cast<float>(m_section);
    }
}

// Freezes all that UpdateJumpY needs for the flight: origin, start step, angle, speed and roll. An
// angle of 0 means the pitch of the ground under the car; any other value replaces that pitch.
void CCarBase::InitJump(const RoadStruct* road, float angle) {
    CCar* car = CastToCCar();
    if (car == nullptr) return;  // only driven cars jump; a jump truck sets the flag itself
    int pitch = 0;
    int roll = 0;
    int third = 0;
    ComputeGroundRotMtx(pitch, roll, third);
    if (angle == 0.0f) angle = static_cast<float>(pitch);
    const bool fastRamp = !road->IsMainTrack(m_section) && GetSpeed() > GetMaxSpeed() * 3 / 5 && pitch >= 0 &&
                          SceneId() == k_FastJumpScene;
    if (fastRamp) {
        // The angle and the flight pitch belong together: a pitch of -100 units is 100 × 2π / 2048
        // = 0.30679616 radians of climb, so a change to one needs the other.
        m_jump.launchAngle = k_FastRampAngle;
        m_jump.flightPitch = k_FastRampFlightPitch;
        m_jump.flightPitchCopy = static_cast<int32_t>(k_FastRampFlightPitch);
    } else {
        // Nose up is a negative pitch, hence the sign change that makes a climb a positive launch
        // angle.
        m_jump.launchAngle = -angle * k_AngleToRadians;
        // One radian is about 326 units. A steeper reading is replaced by the last display pitch,
        // which ComputeCarRotation refreshes only from ground that climbs at less than 0.9
        // radians.
        if (m_jump.launchAngle > k_MaxLaunchAngle) {
            angle = m_jump.displayPitch;
            m_jump.launchAngle = -angle * k_AngleToRadians;
        }
        m_jump.flightPitch = angle;
        m_jump.flightPitchCopy = static_cast<int32_t>(angle);
    }
    m_jump.launchAngleCopy = m_jump.launchAngle;
    // Body and flight curve start from the same ground height, so the first step of the flight
    // shows no jump in y.
    m_position.y = m_lastGroundPosition.y;
    m_jump.takeOffPosition = m_lastGroundPosition;
    m_jump.takeOffFrame = carsvc::LogicStep();
    m_jump.jumpHeight = k_JumpHeightUnset;
    // A speed of 60 at 25 frames a second gives 13500 / 160 = 84 km/h, then about 23.3 m/s. The
    // cap takes hold from 109 km/h.
    const int kmh = GetSpeed() * carsvc::Fps() * 9 / 160;
    m_jump.launchSpeed = std::min(static_cast<float>(kmh) * k_KmhToMetresPerSecond, k_MaxLaunchSpeed);
    m_jump.takeOffRoll = roll;
    m_jump.wrongWayAtTakeOff = (car->m_stateFlags & CAR_STATE_WRONG_WAY) != 0 ? 1 : 0;
    // From here on ComputeCarRotation draws the flight pitch and the take-off roll instead of the
    // ground's angles.
    car->m_stateFlags |= CAR_STATE_AIRBORNE;
    car->m_launch.airborneFrames = 0;
}

// --- Flight and landing -----------------------------------------------------------------------------------------

void CCarBase::UpdateJumpY(const RoadStruct* road) {
    CCar& car = *CastToCCar();
    // Five steps after the take-off t is 5 / 25 × 3 = 0.6.
    float t = static_cast<float>(carsvc::LogicStep() - m_jump.takeOffFrame) / k_StepsPerSecond * k_FlightTimeScale;
    if (t == 0.0f) t = k_FirstFlightTime;
    // Plain ballistics times the jump scale. With a launch speed of 20, an angle of 0.307 and t =
    // 0.6 the climb term is 20 × 0.302 × 0.6 = 3.6, at scale 30 about 109 units before gravity is
    // taken off.
    const float h = static_cast<float>(m_jump.takeOffPosition.y) +
                    static_cast<float>(m_jump.jumpScale) *
                        (-0.5f * m_gravity * t * t + m_jump.launchSpeed * std::sin(m_jump.launchAngle) * t);
    // Kept before the overwrite, since the landing test needs to know whether the curve is
    // falling.
    const int32_t previousJumpHeight = m_jump.jumpHeight;
    m_jump.jumpHeight = static_cast<int32_t>(h);

    ComputeWheelPositionAndLanes(road);
    SetWheelGroundHeights(road);
    int lift = 0;
    if (m_topSpeed != 0) {
        const float ratio = static_cast<float>(m_speedMagnitude) / static_cast<float>(m_topSpeed);
        lift = static_cast<int>(static_cast<float>(car.IsPlayerCar() ? k_PlayerLift : k_OtherLift) * ratio);
    }
    // The middle of the lowest and the highest wheel's ground plus the speed lift: 100 and 140
    // with a lift of 10 give 130. The wheel positions must be refreshed first, as above.
    m_groundY = (m_wheels.positions[static_cast<size_t>(m_wheels.lowest)].y +
                 m_wheels.positions[static_cast<size_t>(m_wheels.highest)].y) /
                    2 +
                lift;

    int pitch = 0;
    int roll = 0;
    int third = 0;
    ComputeGroundRotMtx(pitch, roll, third);
    // Only climbs are limited, because downhill pitch is positive; 0.9 radians are about 293
    // units.
    if (-static_cast<float>(pitch) * k_AngleToRadians > k_MaxFlightGroundPitch)
        pitch = static_cast<int>(m_jump.displayPitch);
    m_anim.rotationFilter[0] = static_cast<float>(pitch);

    int32_t height = static_cast<int32_t>(h);
    if (h < static_cast<float>(m_groundY)) {
        // Being under the road ends the flight only while the curve falls. A rising car, or one on
        // its first step, is held on the surface instead.
        if (h < static_cast<float>(previousJumpHeight)) {
            const int frames = car.m_launch.airborneFrames;
            if (car.IsPlayerCar() && frames > k_LandingSoundFrames && !carsvc::IsSamplePlaying(k_LandingSample))
                carsvc::PlaySample(k_LandingSample, k_LandingPriority, 100);
            if (car.IsLocalCar() && frames > k_LongJumpFrames) car.NotifyEvent(POINT_EVENT_LONG_JUMP, 1);
            car.m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_AIRBORNE);
            m_displayResetFrames = k_LandingResetFrames;
            m_jump.lastJumpCheckSection = -1.0f;
            m_anim.landingBrake[k_PitchStep] = -1.0f;
            // ComputeCarRotation reads -1 in its filter as not set.
            for (int i = 0; i < 3; ++i) m_anim.rotationFilter[static_cast<size_t>(i)] = -1.0f;
            height = m_groundY;
            car.m_stateFlags |= CAR_STATE_LANDED;
            m_anim.states[k_AnimLanding] = 0;
            m_jump.landingPitch = static_cast<float>(pitch);
        } else {
            // Lifts the whole remaining curve by the shortfall: ground at 130 and a curve at 120
            // raise the origin by 10, so the climb goes on from the road surface.
            if (m_jump.launchAngle > 0.0f)
                m_jump.takeOffPosition.y += static_cast<int32_t>(static_cast<float>(m_groundY) - h);
            height = m_groundY;
            // The next step must compare with the height really held, not with the one under the
            // road.
            m_jump.jumpHeight = m_groundY;
        }
    }
    m_position.y = height;
    // Positive is nose down, so the nose sinks by 4 units a step while the car climbs and by 8
    // otherwise; from -100 it takes 25 climbing steps to come level.
    m_jump.flightPitch += m_prevPosition.y < height ? k_RisingPitchStep : k_FallingPitchStep;
    m_jump.flightPitchCopy = static_cast<int32_t>(m_jump.flightPitch);
    // The landing step has already cleared the flag and is not counted.
    if ((car.m_stateFlags & CAR_STATE_AIRBORNE) != 0) ++car.m_launch.airborneFrames;
}
