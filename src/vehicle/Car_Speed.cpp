// The longitudinal driving model: the speed is read from the gear table at the gear cursor, a position inside the
// current gear. The throttle moves the cursor forward and shifts up at the gear's end; brakes, engine braking,
// road slowdown and collisions move it back and shift down. The nitro's three levels, the brake-intensity ramp,
// the sliding limit, the error penalty and the nitro exhaust effects live here too.
#include <algorithm>
#include <cmath>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "ids/CfgKeys.h"
#include "profile/CGameSettings.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_StandRevRpm = 3300;        // the automatic throttle stops revving here during the countdown
constexpr int32_t k_StartPhaseRev = 2;         // the engine may rev from this race phase on
constexpr float k_SlipstreamGain = 430080.0f;  // 5 % more than 4096 × 100
constexpr int32_t k_BrakePower = 180;
constexpr int32_t k_BrakePowerStrong = 220;
constexpr int32_t k_BrakeRelease = 4;
constexpr int32_t k_BrakeReleaseFloor = 5;
constexpr int32_t k_ForcedBrakeCopFactor = 100;
constexpr float k_BrakeSpeedCap = 300.0f;
constexpr int32_t k_GripRain = 80;
constexpr int32_t k_GripGravel = 60;
constexpr int32_t k_GripGrass = 70;
constexpr int32_t k_GripSand = 40;
constexpr int32_t k_SlideGrip = 140;
constexpr int32_t k_SlideRain = 85;
constexpr int32_t k_GroundContact = 10;  // height above the ground below which a car touches it
constexpr int32_t k_BlockedSpeed = -10;  // slower than its wheels by this much: the car pushes against something
constexpr int32_t k_SlideSpeedMargin = 10;
constexpr int32_t k_NitroPressGapMs = 100;
constexpr int32_t k_NitroRefuseLock = 40;
constexpr int32_t k_ExhaustEffect0 = 30802;  // + level 1-3
constexpr int32_t k_FiveUpdates = 5;
constexpr int32_t k_ContactGap = 10;
constexpr int32_t k_WallPush = 8;

// Handling option words under which rain takes no grip.
constexpr int16_t k_HandlingRainProofA = 5;
constexpr int16_t k_HandlingRainProofB = 2;

// Surfaces A of the road map.
constexpr uint8_t k_SurfaceGrass = 1;
constexpr uint8_t k_SurfaceSand = 3;
constexpr uint8_t k_SurfaceGravel = 4;

// Sounds.
constexpr int k_SoundNitroRefused = 116;
constexpr int k_SoundNitroLevel1 = 117;  // + level − 1
constexpr int k_SoundNitroTail = 160;
constexpr int k_PriorityNitro = 2;
constexpr int k_PriorityEffect = 4;

// The per-level nitro keys, by level − 1.
struct NitroKeys {
    int use = 0;
    int time = 0;
    int boostSpeed = 0;
    int boostAccel = 0;
    int shakeIntensity = 0;
    int shakeTime = 0;
};
// Row order must match the nitro levels and the order inside a row must match NitroKeys, since
// KeysOf finds a row by level − 1 alone.
constexpr std::array<NitroKeys, 3> k_NitroKeys = {{
    {CFG_NITRO_LV1_USE, CFG_NITRO_LV1_TIME, CFG_NITRO_LV1_BOOST_SPD, CFG_NITRO_LV1_BOOST_ACC,
     CFG_CAMERA_SHAKE_NITRO_LV1_I, CFG_CAMERA_SHAKE_NITRO_LV1_T},
    {CFG_NITRO_LV2_USE, CFG_NITRO_LV2_TIME, CFG_NITRO_LV2_BOOST_SPD, CFG_NITRO_LV2_BOOST_ACC,
     CFG_CAMERA_SHAKE_NITRO_LV2_I, CFG_CAMERA_SHAKE_NITRO_LV2_T},
    {CFG_NITRO_LV3_USE, CFG_NITRO_LV3_TIME, CFG_NITRO_LV3_BOOST_SPD, CFG_NITRO_LV3_BOOST_ACC,
     CFG_CAMERA_SHAKE_NITRO_LV3_I, CFG_CAMERA_SHAKE_NITRO_LV3_T},
}};

bool IsNitroLevel(int level) { return level >= 1 && level <= 3; }
// The level must be 1 to 3. Level 0, meaning no nitro, would wrap to a huge index, so callers test
// IsNitroLevel or bound the level first.
const NitroKeys& KeysOf(int level) { return k_NitroKeys[static_cast<size_t>(level - 1)]; }

// The brake-intensity step; a configured value below 1 steps by 1.
int BrakeDelta() { return std::max(1, carsvc::CfgInt(CFG_BRAKE_INTENSITY_DELTA)); }

// The handling word comes from the one shared profile, whichever car is asking, so it decides the
// rain grip of other cars as well.
bool RainTakesGrip() {
    const int16_t handling = carsvc::Profile().m_nHandling;
    return g_carRace.rainActive != 0 && handling != k_HandlingRainProofA && handling != k_HandlingRainProofB;
}

// The x of the acceleration curve: the cursor's place in the gear, 0..4096; 0 for a gear of no length.
float GearFraction(int32_t cursor, int32_t length) {
    if (length <= 0) return 0.0f;
    // Only the upper end is capped. A cursor of 300 in a gear of length 400 gives 3072.
    return std::min(static_cast<float>(cursor) / static_cast<float>(length) * 4096.0f, 4096.0f);
}

}  // namespace

// --- Penalty ------------------------------------------------------------------------------------------------

void CCar::PenalizeError(int kind) {
    m_penalty = std::min(m_penalty + carsvc::PenaltyValue(kind), k_PenaltyMax);
    // The penalty grows for every car and kind, but the error count takes only these two kinds,
    // and only from the local car.
    if (IsLocalCar() && (kind == PENALTY_CAR_CONTACT || kind == PENALTY_FIFTH)) ++g_carRace.errorCount;
}

// --- Gearbox ------------------------------------------------------------------------------------------------

void CCar::UpdateAcceleration(int mask) {
    // A running frontal state freezes gear, cursor and engine speed alike; UpdateDriveSpeed stops
    // on the same test.
    if (m_frontal.IsRunning()) return;
    if (g_carRace.startCountdown > 0) {
        if (g_carRace.racePhase < k_StartPhaseRev) return;
        if (carsvc::Profile().m_bAutoAccel != 0 && m_rpm > k_StandRevRpm) return;
    }
    const int fps = carsvc::Fps();
    // During a gear change the throttle is ignored. The countdown is run down in
    // UpdateEngineBraking, so that must be called each update or the car would never accept the
    // throttle again.
    if (m_gearChangeCountdown == 0 && (mask & CAR_INPUT_ACCELERATE) != 0) AdvanceGearCursor(mask, fps);
    if (m_throttleState == 1)
        m_stateFlags |= CAR_STATE_ACCELERATING;
    else
        m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_ACCELERATING);
    // Brakes and slowdowns subtract from the cursor without looking at the gear, so the downshift
    // is settled here. The car lands at the very end of the lower gear and whatever went below
    // zero is dropped; in first gear the cursor just stops at 0.
    if (m_gearCursor < 0) {
        if (m_gear <= 1) {
            m_gearCursor = 0;
        } else {
            --m_gear;
            m_gearCursor = CurrentGear().length;
            m_gearChangeCountdown = 0;
        }
    }
    // Needed even without throttle, because UpdateEngineBraking can push the cursor forward on a
    // negative slope and so past the gear's end.
    KeepCursorInGear();
    UpdateEngineRpm();
}

// Step 3 of the gearbox: the throttle moves the cursor and shifts up at the gear's end.
void CCar::AdvanceGearCursor(int mask, int fps) {
    float nitro = 1.0f;
    if (IsLocalCar() && IsNitroLevel(m_nitroLevel)) nitro = carsvc::Cfg(KeysOf(m_nitroLevel).boostAccel);
    // Low gears fill faster: gear 1 gives 5 × 0.1 + 0.5 = 1.0, gear 6 and above give 0.5. The
    // nitro factor multiplies this.
    const float f = (static_cast<float>(std::max(6 - m_gear, 0)) * 0.1f + 0.5f) * nitro;
    // At 30 frames a second the plain step is 4096 / 30 = 136 and the slipstream step 430080 /
    // 3000 = 143. Dividing by the frame rate keeps acceleration per second roughly the same at any
    // rate.
    const int32_t step =
        IsLocalCar() && m_slipstream != 0 ? static_cast<int32_t>(k_SlipstreamGain) / (fps * 100) : 4096 / fps;
    m_gearCursor = static_cast<int32_t>(static_cast<float>(m_gearCursor) + static_cast<float>(step) * f);
    // Added after the gear and nitro factors, so this push is the same in every gear: 68 per
    // update at 30 frames a second.
    if ((mask & CAR_INPUT_EXTRA_ACCEL) != 0) m_gearCursor += 4096 / (2 * fps);
    m_throttleState = 1;
    const int32_t length = CurrentGear().length;
    // Where no upshift is allowed, the cursor waits at the gear's end. The countdown case lets the
    // engine rev without the car leaving its gear.
    if (m_gear >= m_topGear || (m_stateFlags & CAR_STATE_REVERSING) != 0 || g_carRace.startCountdown > 0) {
        m_gearCursor = std::min(m_gearCursor, length);
    } else if (m_gearCursor > length) {
        ++m_gear;
        // The overshoot is dropped, so a new gear starts from 0. Throttle state 0 makes
        // UpdateAcceleration clear the accelerating flag in this same update.
        m_gearCursor = 0;
        m_throttleState = 0;
        m_gearChangeCountdown = m_gearChangeFrames + 4;
    }
}

// Step 6: a cursor past either end of its gear moves to the next or previous gear.
void CCar::KeepCursorInGear() {
    if (m_gearCursor > CurrentGear().length) {
        if (m_gear >= m_topGear) {
            m_gear = m_topGear;
            m_gearCursor = CurrentGear().length;
            m_gearChangeCountdown = 0;
        } else {
            // Unlike the shift in AdvanceGearCursor, this one starts no countdown, so the throttle
            // is not interrupted.
            ++m_gear;
            m_gearCursor = 0;
        }
    } else if (m_gearCursor < 0) {
        --m_gear;
        if (m_gear < 1) {
            m_gear = 1;
            m_gearCursor = 0;
            m_gearChangeCountdown = 0;
            m_fSpeed = 0.0f;
        } else {
            m_gearCursor = CurrentGear().length;
        }
    }
}

// Step 7: the engine follows the acceleration curve through the gear and falls over a gear change.
void CCar::UpdateEngineRpm() {
    const GearRow& gear = CurrentGear();
    if (m_gearChangeCountdown == 0) {
        const float y = Game::CurveAccel(GearFraction(m_gearCursor, std::max(gear.length, 1)));
        m_rpm = static_cast<int32_t>(static_cast<float>(gear.rpmStart) +
                                     y * static_cast<float>(gear.rpmEnd - gear.rpmStart) / 4096.0f);
    } else {
        // The countdown works as a weight that shrinks to 0. With a total of 10 frames, a previous
        // gear ending at 7000 rpm and this one starting at 4000, the engine shows 7000 at 10, 5500
        // at 5 and 4300 at 1, then meets the curve's start. It relies on the countdown being set
        // to the same m_gearChangeFrames + 4.
        const GearRow& previous = m_gears[static_cast<size_t>(std::max(m_gear - 1, 0))];
        m_rpm = gear.rpmStart + m_gearChangeCountdown * (previous.rpmEnd - gear.rpmStart) / (m_gearChangeFrames + 4);
    }
}

const GearRow& CCar::CurrentGear() const {
    // Only the index is clamped; m_gear itself stays as it is.
    return m_gears[static_cast<size_t>(std::clamp(m_gear, 0, k_CarMaxGears - 1))];
}

// Turns gear and cursor into m_fSpeed, so anything that should change the speed lastingly has to
// move the cursor; a value written straight into m_fSpeed is replaced on the next run. While the
// frontal state runs or the controls are off, the last speed stays.
void CCar::UpdateDriveSpeed() {
    if (m_frontal.IsRunning() || g_carRace.controlsEnabled == 0) return;
    const GearRow& gear = CurrentGear();
    const GearRow& below = m_gears[static_cast<size_t>(std::max(m_gear - 1, 0))];
    const float x = GearFraction(m_gearCursor, gear.length);
    // Each gear covers the span from the lower gear's end speed to its own. From 100 to 140 with
    // the cursor halfway, x is 2048, the curve gives 2560, and the speed is 100 + 2560 × 40 / 4096
    // = 125.
    float speed = static_cast<float>(below.endSpeed) +
                  Game::CurveAccel(x) * static_cast<float>(gear.endSpeed - below.endSpeed) / 4096.0f;
    // A top gear that ends at speed 0 leaves the speed caps without a scale: the car stands.
    const float toMaxSpeed = m_topSpeed > 0 ? static_cast<float>(m_maxSpeed) / static_cast<float>(m_topSpeed) : 0.0f;
    if (IsLocalCar()) {
        if (IsNitroLevel(m_nitroLevel)) {
            const float girl = g_pMainGameClass != nullptr ? g_pMainGameClass->GetGirlBonus(1) : 0.0f;
            speed *= carsvc::Cfg(KeysOf(m_nitroLevel).boostSpeed) + m_nitroEfficiency + girl;
        }
        speed = m_topSpeed > 0 ? speed * static_cast<float>(m_maxSpeed) / static_cast<float>(m_topSpeed) : 0.0f;
        // Both caps apply only without nitro, which is what lets a boosted car pass its maximum
        // speed.
        if (m_nitroLevel == 0) {
            speed = std::min(speed, static_cast<float>(m_maxSpeed));
            speed = std::min(speed, static_cast<float>(GetMaxSpeed()));
        }
    } else if (m_aiState == k_AiStateRaceBeginning) {
        // Police cars get the plain scaling at the start, the other cars a bonus by place.
        if (m_isPolice != 0) {
            speed *= toMaxSpeed;
        } else if (m_gear < 6 && m_gearboxEnabled != 0) {
            const int32_t cars = g_carRace.opponents + 1;
            // The share grows towards the front. With 7 opponents there are 8 cars: place 8 gives
            // t = 100 / 8 = 12 and a bonus of 6 %, place 1 gives t = 100 and the full 50 %.
            const int32_t t = ((cars - m_place) * 100 + 100) / cars;
            const int32_t bonus = Blend(0, 50, t);
            speed = m_topSpeed > 0 ? speed * static_cast<float>(m_maxSpeed + m_maxSpeed * bonus / 100) /
                                         static_cast<float>(m_topSpeed)
                                   : 0.0f;
        }
        // Reaching gear 6 ends the start bonus for good as far as this method goes: dropping back
        // to gear 5 does not bring it back.
        if (m_gear > 5) m_gearboxEnabled = 0;
    }
    if ((m_stateFlags & CAR_STATE_REVERSING) != 0) {
        speed = -speed;
        // A reversing car whose speed works out to 0 still creeps backwards once the cursor has
        // left the gear's start.
        if (speed == 0.0f && m_gearCursor > 0) speed = -1.0f;
    }
    m_fSpeed = speed;
    if (speed >= 0.0f) m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_SPEED_NOT_NEGATIVE);
}

int CCar::Blend(int a, int b, int t) {
    if (t <= 0) return a;
    if (t < 100) return a + t * (b - a) / 100;
    return b;
}

int CCar::Limit(int lo, int x, int hi) { return std::clamp(x, lo, hi); }

// Moves the cursor, never the gear, to where UpdateDriveSpeed would read this speed before its
// scaling and caps. In a gear from 100 to 140, speed 125 gives y = 2560, a root of 4096 and x =
// 2048, so half the gear's length. Speeds outside the gear land on its nearer end.
void CCar::SetTimeCursorByDriveSpeed(int speed) {
    // The inverse of the acceleration curve y = 1.5x − x²/8192 on 0..4096: x = 6144 − √(6144² − 8192y).
    const GearRow& gear = CurrentGear();
    const GearRow& below = m_gears[static_cast<size_t>(std::max(m_gear - 1, 0))];
    const int32_t span = gear.endSpeed - below.endSpeed;
    if (span <= 0) {
        m_gearCursor = 0;
        return;
    }
    // The clamp also keeps the root real: at y = 4096 it is still 2048, which gives x = 4096, the
    // gear's end.
    const double y = std::clamp(static_cast<double>(speed - below.endSpeed) * 4096.0 / span, 0.0, 4096.0);
    const double x = 6144.0 - std::sqrt(6144.0 * 6144.0 - 8192.0 * y);
    m_gearCursor = static_cast<int32_t>(x * gear.length / 4096.0);
}

int CCar::CheckForTunnelAround(const RoadStruct*, int, int) { return 0; }

// --- Brakes -------------------------------------------------------------------------------------------------

void CCar::UpdateBraking(int mask) {
    const int32_t limit = GetMaxBrakeIntensity();
    // Also guards the divisions by the limit below. A limit of 0, as in the catch-up state, skips
    // the release too, so the intensity stays where it was.
    if (limit == 0) return;
    const CGameSettings& profile = carsvc::Profile();
    int32_t power = profile.m_bStrongerBrakes != 0 ? k_BrakePowerStrong : k_BrakePower;
    const bool forced = (m_stateFlags & CAR_STATE_FORCED_BRAKE) != 0;
    // A forced brake acts as if the pedal were down, drops straight to first gear and skips the
    // ramp by starting at the configured maximum.
    if (forced) {
        m_gear = 1;
        mask |= CAR_INPUT_BRAKE;
        m_brakeIntensity = carsvc::CfgInt(CFG_MAX_BRAKE_INTENSITY);
    }
    if (profile.m_bBrakeDistance != 0) power = m_brakeDistance * power / 100;
    m_brakePower = power;
    const int fps = carsvc::Fps();
    if ((mask & CAR_INPUT_BRAKE) == 0) {
        // Released brakes fade by 4 an update, and a remainder under 5 counts as none: 12 goes to
        // 8, then to 0.
        m_brakeIntensity -= k_BrakeRelease;
        if (m_brakeIntensity < k_BrakeReleaseFloor) m_brakeIntensity = 0;
    } else {
        // Braking cancels the local player's nitro, except in the race-beginning state.
        if (IsLocalCar() && m_nitroLevel != 0 && m_aiState != k_AiStateRaceBeginning) {
            m_nitroLevel = 0;
            StopNitroAudio();
        }
        if (m_brakeIntensity < limit) m_brakeIntensity += BrakeDelta();
        // The deceleration follows the ramp: intensity 50 of a limit of 100 with m_brakeDecel 80
        // gives 40, or 20 while sliding.
        int32_t decel = m_slide.amount != 0 ? m_brakeIntensity * m_brakeDecel / (2 * limit)
                                            : m_brakeIntensity * m_brakeDecel / limit;
        if (m_isPolice != 0 && !IsPlayerCar() && forced) decel = k_ForcedBrakeCopFactor * m_brakeDecel;
        // Power is a percentage. Power 180 with deceleration 40 gives 72, and 72 × 256 / 30 takes
        // 614 off the cursor at 30 frames a second. The cursor may go negative here;
        // UpdateAcceleration then shifts down.
        m_gearCursor -= ((power * decel) / 100) * 256 / fps;
        m_throttleState = -1;
    }
    if ((mask & CAR_INPUT_EXTRA_DECEL) != 0) {
        m_gearCursor -= (m_brakeDecel * 256) / fps;
        m_throttleState = -1;
    }
}

int CCar::GetMaxBrakeIntensity() {
    if (m_aiState == k_AiStateCatchUp) return 0;
    const float v = std::min(m_fSpeed, k_BrakeSpeedCap);
    const int fps = carsvc::Fps();
    // The limit falls with speed. At 30 frames a second a speed of 100 gives 168, so x = 100 − 56
    // = 44 on a dry road and 44 × 80 / 100 = 35 in rain.
    const int32_t kmh = static_cast<int32_t>(v * 9.0f * static_cast<float>(fps) / 160.0f);
    int32_t grip = 100;
    if (RainTakesGrip()) {
        grip = k_GripRain;
    } else if ((m_collisionFlags & COLLISION_OFF_ROAD) != 0 && m_road != nullptr) {
        // Rain is tested first, so surfaces count only when it takes no grip.
        const uint8_t surface = GetSection()->surfaceA;
        if (surface == k_SurfaceGravel)
            grip = k_GripGravel;
        else if (surface == k_SurfaceGrass)
            grip = k_GripGrass;
        else if (surface == k_SurfaceSand)
            grip = k_GripSand;
    }
    const int32_t x = (100 - kmh / 3) * grip / 100;
    const int32_t intensity = Lib3D_NameSpace::InterpolateInt(carsvc::CfgInt(CFG_MIN_BRAKE_INTENSITY),
                                                              carsvc::CfgInt(CFG_MAX_BRAKE_INTENSITY), 0, x, 100);
    // Rounded down to a whole number of steps, so a ramp from 0 in UpdateBraking lands exactly on
    // the limit.
    return intensity - intensity % BrakeDelta();
}

int CCar::GetMaxSliding() {
    const int32_t grip = carsvc::Profile().m_bGrip != 0 ? k_SlideGrip : 100;
    int32_t surface = 100;
    if (RainTakesGrip()) {
        surface = k_SlideRain;
    } else if ((m_collisionFlags & COLLISION_OFF_ROAD) != 0 && m_road != nullptr) {
        const uint8_t a = GetSection()->surfaceA;
        if (a == k_SurfaceGravel || a == k_SurfaceSand)
            surface = k_GripGravel;
        else if (a == k_SurfaceGrass)
            surface = k_GripGrass;
    }
    // Both factors are percentages: a base of 200 with the grip option on grass gives 140 × 70 /
    // 100 = 98, then 196.
    return m_maxSliding * ((grip * surface) / 100) / 100;
}

void CCar::UpdateEngineBraking(int mask) {
    const int fps = carsvc::Fps();
    const bool onGround = m_position.y - m_groundY < k_GroundContact;
    if (onGround && (m_gear > 1 || m_gearCursor > 25600 / fps)) {
        // The velocity projected on the forward vector; the shift by 12 removes that vector's 4096
        // scale, so the result compares directly with m_fSpeed.
        const int32_t along =
            (m_velocity.x * m_forward.x + m_velocity.y * m_forward.y + m_velocity.z * m_forward.z) >> 12;
        int32_t v = static_cast<int32_t>(static_cast<float>(along) - m_fSpeed);
        // The flip makes one test serve both directions. Reversing at −80 while really moving at
        // −50 gives 30, flipped to −30, which counts as blocked.
        if ((m_stateFlags & CAR_STATE_REVERSING) != 0) v = -v;
        if (v < k_BlockedSpeed) {
            m_gearCursor -= (m_brakeDecel * 512) / fps;
        }
    }
    // Placed after the blocked test, so a car pushing against something loses cursor even during a
    // shift, while engine braking and slope wait.
    if (m_gearChangeCountdown > 0) {
        --m_gearChangeCountdown;
        return;
    }
    if ((mask & (CAR_INPUT_ACCELERATE | CAR_INPUT_BRAKE | CAR_INPUT_REVERSE)) == 0) {
        if (m_gearCursor >= 0 && m_gear > 0) {
            int32_t e = m_engineBraking;
            // The halvings add up: 40 becomes 20 with side velocity and 10 if also in first gear.
            if (m_drift.sideVelocity != 0) e /= 2;
            if (m_gear == 1) e /= 2;
            m_gearCursor -= (e * 256) / fps;
            m_throttleState = 0;
        }
    } else if (m_roadSlope < 0) {
        // Subtracting a negative slope moves the cursor forward: −300 at 30 frames a second adds
        // 40. It applies only with a pedal input held.
        m_gearCursor -= (m_roadSlope * 4) / fps;
    }
}

void CCar::UpdateRoadSlowdown(const RoadStruct* road) {
    m_roadSlowdownWord = 0;
    // Divides the losses below, so cars other than the local one lose half as much.
    const int32_t k = IsLocalCar() ? 1 : 2;
    if (m_gearChangeCountdown > 0) return;
    const int fps = carsvc::Fps();
    if ((m_collisionFlags & COLLISION_ON_ROAD) == 0 && road != nullptr) {
        // −1 stands for no contact, so a road may configure a slowdown of 0. Being off the road
        // takes precedence over walls and borders, and one update charges at most one penalty.
        int32_t amount = -1;
        if ((m_collisionFlags & COLLISION_OFF_ROAD) != 0) {
            m_penalty += carsvc::PenaltyValue(PENALTY_OFF_ROAD);
            amount = road->m_slowdownOffRoad;
        } else if ((m_collisionFlags & (COLLISION_WALL | COLLISION_BORDER)) != 0) {
            m_penalty += carsvc::PenaltyValue(PENALTY_WALL);
            amount = road->m_slowdownWall;
        } else if ((m_collisionFlags & COLLISION_BORDER_400) != 0) {
            m_penalty += carsvc::PenaltyValue(PENALTY_SEPARATOR);
            amount = road->m_slowdownSeparator;
        }
        m_penalty = std::min(m_penalty, k_PenaltyMax);
        // The penalty above counts at any speed, but the drag stops at m_speed120, so it does not
        // bring a car to a halt. An amount of 60 at 30 frames a second costs the local car 512.
        if (amount >= 0 && GetSpeed() > m_speed120) {
            m_roadSlowdownWord = amount;
            m_gearCursor -= (amount * 256) / fps / k;
        }
    }
    if (m_slide.amount != 0 && GetSpeed() > m_speed120 + k_SlideSpeedMargin) {
        const int32_t scale = m_drift.sideVelocity != 0 ? 256 : 128;
        m_gearCursor -= (m_roadSlowdown * scale) / fps / k;
    }
}

// --- Nitro --------------------------------------------------------------------------------------------------

int CCar::UpdateNitro(int mask) {
    if (g_carRace.startCountdown > 0) return mask;
    if (m_nitroRefuseFrames > 0) --m_nitroRefuseFrames;
    // A burn that runs out stops its sample but leaves m_nitroSoundOn set, so the silence is
    // noticed here and the tail plays. StopNitroAudio clears the flag, so a burn cut short by
    // braking has no tail.
    if (m_nitroSoundOn != 0 && !IsNitroSoundPlaying()) {
        m_nitroSoundOn = 0;
        carsvc::PlaySample(k_SoundNitroTail, k_PriorityEffect, 100);
    }
    if ((mask & CAR_INPUT_NITRO) != 0 && (m_stateFlags & CAR_STATE_REVERSING) == 0) FireNitro();
    if (m_nitroFrames != 0) {
        --m_nitroFrames;
        ++m_nitroBurnFrames;
        if (m_nitroFrames == 0) {
            // Must come before the level is cleared, because the sample number is derived from it.
            if (IsNitroLevel(m_nitroLevel)) carsvc::StopSample(k_SoundNitroLevel1 + m_nitroLevel - 1);
            m_nitroBurnFrames = 0;
            m_nitroLevel = 0;
        }
    }
    if (m_nitroLevel != 0) {
        if (!IsLocalCar() && m_nitroFrames == 0) ++m_nitroBurnFrames;
        // The burn holds the throttle down only through the returned mask, so the caller has to
        // pass that on to the gearbox.
        if (IsLocalCar()) mask |= CAR_INPUT_ACCELERATE;
    }
    return mask;
}

// Step 3 of the nitro: one press buys the next level when the tank holds its cost.
void CCar::FireNitro() {
    const int32_t now = carsvc::FrameStartMs();
    const int32_t previous = m_nitroPressTime;
    // Stored even when the press is then refused, so a held button or presses under 100 ms apart
    // keep pushing the limit on. Presses at 1000, 1080 and 1160 ms count once; one at 1300 counts
    // again.
    m_nitroPressTime = now;
    if (IsLocalCar() && previous != 0 && now - previous < k_NitroPressGapMs) return;
    const int level = m_nitroLevel;
    float cost = 0.0f;
    int32_t time = 1;
    if (level >= 0 && level < 3) {
        cost = carsvc::Cfg(KeysOf(level + 1).use);
        time = carsvc::CfgInt(KeysOf(level + 1).time);
    }
    if (m_nitro >= cost && level < m_nitroMaxLevel) {
        m_nitroLevel = level + 1;
        // Time left from the level before is kept: 20 frames left plus 60 bought burn for 80.
        m_nitroFrames += time;
        m_nitroBurnFrames = 0;
        m_nitro -= cost;
        if (IsLocalCar()) {
            // Silences the lower level's sample before the new one starts. It also clears
            // m_nitroSoundOn, which therefore has to be set afterwards.
            StopNitroAudio();
            if (IsNitroLevel(m_nitroLevel))
                carsvc::PlaySample(k_SoundNitroLevel1 + m_nitroLevel - 1, k_PriorityNitro, 100);
            m_nitroSoundOn = 1;
            EndDriftForNitro();
            if (g_carRace.scene != nullptr && IsNitroLevel(m_nitroLevel)) {
                // The camera jolts to the level's intensity and settles over the level's time.
                const NitroKeys& keys = KeysOf(m_nitroLevel);
                g_carRace.scene->ShakeCamera(carsvc::Cfg(keys.shakeIntensity), 0);
                g_carRace.scene->ShakeCamera(0.0f, static_cast<int>(carsvc::Cfg(keys.shakeTime)));
            }
        }
    } else if (level < m_nitroMaxLevel && IsLocalCar() && m_nitroRefuseFrames == 0) {
        // Keeps the refusal sound from repeating on each update while the button is held;
        // UpdateNitro counts the lock down. At the maximum level a press is ignored silently.
        m_nitroRefuseFrames = k_NitroRefuseLock;
        carsvc::StopSample(k_SoundNitroRefused);
        carsvc::PlaySample(k_SoundNitroRefused, k_PriorityEffect, 100);
    }
}

// A nitro firing cuts a drift short.
void CCar::EndDriftForNitro() {
    // The displacement is saved and the drift's end reported before the fields are cleared, since
    // both steps depend on the state wiped below.
    if (m_drift.sideDisplacement != 0) m_drift.rememberedDisplacement = m_drift.sideDisplacement * 2;
    if (IsDrifting()) NotifyDriftEnd();
    m_slide.amount = 0;
    m_drift.sideDisplacement = 0;
    m_drift.sideVelocity = 0;
    m_stateFlags &= ~k_CarStateDrifting;
}

void CCar::UpdateNitroEmitters() {
    // A cut scene shows its own exhaust level, independent of the nitro really burning.
    const int32_t shown = g_carRace.cutSceneCamera != 0 ? m_cutSceneExhaustLevel : m_nitroLevel;
    const size_t exhausts = IsBike() ? 1 : m_nitroExhaust.size();
    for (size_t slot = 0; slot < exhausts; ++slot) {
        NitroExhaust& exhaust = m_nitroExhaust[slot];
        if (exhaust.level == shown) continue;
        if (shown == 0) {
            // TODO: ParticleManager::RemoveEmitter(exhaust.group), once the particle system exists.
            exhaust.group = nullptr;
            exhaust.level = 0;
        } else {
            exhaust.level = shown;
            // TODO: AddEmitter(k_ExhaustEffect0 + shown, the car's scene object, slot) when the slot has no group,
            // else LoadEmitter(k_ExhaustEffect0 + shown), then Update() k_FiveUpdates times, once the particle
            // system and the car's scene object exist.
            (void)k_ExhaustEffect0;
            (void)k_FiveUpdates;
        }
    }
}

void CCar::CleanEmitters() {
    for (NitroExhaust& exhaust : m_nitroExhaust) {
        // TODO: ParticleManager::RemoveEmitter(exhaust.group), once the particle system exists.
        exhaust.group = nullptr;
    }
}

void CCar::StopNitroAudio() {
    m_nitroSoundOn = 0;
    // All three samples are checked because m_nitroLevel no longer tells which is playing:
    // UpdateBraking has already zeroed it and FireNitro has already raised it.
    for (int level = 1; level <= 3; ++level) {
        const int id = k_SoundNitroLevel1 + level - 1;
        if (carsvc::IsSamplePlaying(id)) carsvc::StopSample(id);
    }
}

void CCar::AddNitro(float v) { m_nitro = std::min(m_nitro + v, static_cast<float>(m_nitroCapacity)); }

// The configured length of the current level, not the frames left.
int CCar::GetNitroTimeTotal() const {
    return IsNitroLevel(m_nitroLevel) ? carsvc::CfgInt(KeysOf(m_nitroLevel).time) : 0;
}

// --- Contacts -----------------------------------------------------------------------------------------------

void CCar::DoCollisionEffects() {
    // Lasting contact with the same car is charged once; another car, or a gap of more than 10
    // frames, makes it a new error.
    if (m_contact.collidingCar != m_contact.lastCollidingCar || m_contact.framesSinceCarContact > k_ContactGap) {
        m_penalty = std::min(m_penalty + carsvc::PenaltyValue(PENALTY_CAR_CONTACT), k_PenaltyMax);
        if (IsLocalCar()) ++g_carRace.errorCount;
    }
    const bool sideB = (m_collisionFlags & COLLISION_AXIS_B_PLUS) != 0;
    // The sign gives the side of the push, and without the plus flag it is negative even if the
    // minus flag is unset too.
    if (GetSpeed() > m_speed120) m_effectCounter = sideB ? k_WallPush : -k_WallPush;
    if (sideB) m_stateFlags |= CAR_STATE_CONTACT_SIDE_B | CAR_STATE_CONTACT_MARK_B;
    if ((m_collisionFlags & COLLISION_AXIS_B_MINUS) != 0)
        m_stateFlags |= CAR_STATE_CONTACT_SIDE_A | CAR_STATE_CONTACT_MARK_A;
}
