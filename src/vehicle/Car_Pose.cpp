// The drawn pose of a car, once a drawn frame: the wheels' suspension springs (whose offsets also tilt the ground
// plane the ground following measures), the filtered body pitch and roll with the landing bounce, the forced-brake
// dip and the side bounce on top, and the pose correction from acceleration, braking, drift and a bike's lean.
// Nothing here moves the car.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "vehicle/Car.h"
#include "vehicle/CarServices.h"

namespace {

constexpr float k_KickMax = 5.0f;
constexpr float k_KickEdgeLane = 5.0f;  // the least kick of a wheel crossing onto a strip next to an edge
constexpr int32_t k_EdgeLaneLeft = 1;
constexpr int32_t k_EdgeLaneRight = 6;
constexpr float k_OffsetLimit = 100000.0f;
constexpr float k_PeakBounce = -60.0f;  // percent of the peak kept, turned over, when the spring settles
// Share of the kick left after each frame: 5, 1.5, 0.45.
constexpr float k_KickDecay = 3.0f / 10.0f;
constexpr float k_KickPairValue = 2.0f;
constexpr float k_SteepPitchRadians = 0.9f;
constexpr int32_t k_FullTurn = 2048;
// Weights of the pose filter: the fast one takes 60 percent of the new ground angle each frame,
// the slow one a twentieth.
constexpr float k_FastFilterNew = 6.0f, k_FastFilterOld = 4.0f, k_FastFilterSum = 10.0f;
constexpr float k_SlowFilterOld = 19.0f, k_SlowFilterSum = 20.0f;
// A filter value of exactly -1 is read as unset and is replaced by the ground angle.
constexpr float k_NotSet = -1.0f;

// Landing bounce.
constexpr float k_LandStepUp = 20.0f, k_LandStepDown = -40.0f, k_LandSecondStep = 5.0f;
// Falls below 700 units add nothing to the bounce, and those above 2200 give the full 100 percent.
constexpr int32_t k_LandFallMin = 700, k_LandFallMax = 2200;
constexpr float k_LandFirstReach = 40.0f, k_LandClose = 5.0f;
// Forced-brake dip.
constexpr float k_BrakeStep = 10.0f, k_BrakeSecondStep = 4.0f;
constexpr float k_BrakeDipPlayer = 20.0f, k_BrakeDipOther = 40.0f;
constexpr float k_BrakeClose = 10.0f, k_BrakeSettle = 4.0f;
// Side bounce and balance swing.
constexpr float k_BounceClose = 1.0f;
constexpr float k_SwingFirstClose = 15.0f, k_SwingClose = 10.0f;

// Bike pose.
constexpr int32_t k_PoseDivisor = 3500;
constexpr int32_t k_SideVelocityRange = 128;
constexpr int32_t k_WobbleSteerLimit = 1999;
constexpr int32_t k_WobbleGroundHeight = 10;
constexpr int32_t k_WobbleGoal = 256;
constexpr int32_t k_WobbleGoalDivisor = 32;
constexpr int32_t k_WobbleBrake = 16;
constexpr int32_t k_WobbleBrakeSpeed = 99;
constexpr int32_t k_DriftRollMin = 16;
constexpr int32_t k_LeanDivisor = 131072;
constexpr int k_PitchScaleConstant = 0;  // the game's two pose scales (car constants 0 and 1), over 50
constexpr int k_RollScaleConstant = 1;
constexpr int32_t k_PoseScaleBase = 50;

// Zero counts as positive.
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Moves a value by |step| toward target.
void MoveToward(float& value, float target, float step) {
    // The step is not cut at the target, so the value can overshoot. Callers therefore test for
    // closeness before they move, with a window at least as wide as the step; a much narrower one
    // could be jumped over for ever.
    value += value < target ? std::fabs(step) : -std::fabs(step);
}

// Halves the distance of value to target.
void HalfWay(float& value, float target) { value = (target * 5.0f + value * 5.0f) / 10.0f; }

}  // namespace

// --- Suspension springs -----------------------------------------------------------------------------------------

void CCarBase::UpdateSuspensions() {
    const CCar* car = CastToCCar();
    // Bikes keep their offsets untouched. A car that is not a CCar gives a null pointer here and
    // still has its springs updated.
    if (car != nullptr && (car->m_stateFlags & CAR_STATE_BIKE) != 0) return;
    std::array<float, k_CarWheels>& offset = m_anim.suspension[k_SuspensionOffset];
    std::array<float, k_CarWheels>& kick = m_anim.suspension[k_SuspensionKick];
    const int32_t max = GetMaxSpeed();
    int g = 50;
    int h = 50;
    if (max > 0) {
        // Weight in percent of the spring against the old offset: 50 at a standstill, 40 at half
        // speed and 30 at full speed, so a fast car's wheels follow more slowly.
        g = static_cast<int>((1.0f - static_cast<float>(GetSpeed()) / static_cast<float>(max)) * 20.0f + 30.0f);
        h = 100 - g;
    }
    for (size_t i = 0; i < k_CarWheels; ++i) {
        const int32_t lane = m_wheels.lanes[i];
        int32_t& prevLane = m_pose.prevWheelLane[i];
        // A kick comes only when the wheel changes lane and one of the two lanes is an edge strip;
        // driving along the strip adds none.
        if (lane != prevLane) {
            const bool edge = lane == k_EdgeLaneLeft || lane == k_EdgeLaneRight || prevLane == k_EdgeLaneLeft ||
                              prevLane == k_EdgeLaneRight;
            if (edge) {
                // The rise of the wheel since the last frame, but at least 5. With the clamp to 5
                // further down, a wheel at rest ends up with exactly 5 however high the step is.
                kick[i] +=
                    std::max(k_KickEdgeLane, static_cast<float>(m_wheels.positions[i].y - m_wheels.previous[i].y));
            }
            prevLane = lane;
        }
        // Must follow the kick, which needs the previous height.
        m_wheels.previous[i] = m_wheels.positions[i];
        if (std::fabs(kick[i]) > k_KickMax) kick[i] = k_KickMax * Sign(kick[i]);
        float& peak = m_pose.kickPeak[i];
        // The peak remembers the strongest kick while the kick itself dies away. The kick is cut
        // to a whole number for the comparison, so small remains do not replace a peak that has
        // nearly settled.
        if (std::fabs(peak) < static_cast<float>(std::abs(static_cast<int>(kick[i])))) peak = kick[i];
        float& smoothed = m_pose.smoothedKick[i];
        // From rest a kick of 5 gives 4.5 here, a spring of 9 and, at half speed, an offset of 9 ×
        // 40 / 100 = 3.6; the next frame brings it to 5.76.
        smoothed = (peak * 90.0f + smoothed * 10.0f) / 100.0f;
        const int spring = static_cast<int>(2.0f * smoothed);
        offset[i] = (static_cast<float>(spring * g) + static_cast<float>(h) * offset[i]) / 100.0f;
        if (offset[i] < -k_OffsetLimit || offset[i] > k_OffsetLimit) offset[i] = 0.0f;
        // When the offset has caught up with the spring the peak is turned over and weakened,
        // which makes the wheel swing: 5, -3, then 1.8, which is under 2 and becomes 0.
        if (std::fabs(static_cast<float>(spring) - offset[i]) < 2.0f) {
            peak = peak * k_PeakBounce / 100.0f;
            if (std::fabs(peak) < 2.0f) peak = 0.0f;
        }
        // Comes last, so the full kick has already reached the peak.
        kick[i] *= k_KickDecay;
    }
    // The test is for exact equality, which holds when both wheels were clamped on the same frame:
    // each is then at 5 × 0.3 = 1.5, and the first of the pair is set to 2.
    if (kick[0] != 0.0f && kick[0] == kick[3]) kick[0] = k_KickPairValue;
    if (kick[1] != 0.0f && kick[1] == kick[2]) kick[1] = k_KickPairValue;
}

// --- Body rotation ----------------------------------------------------------------------------------------------

void CCarBase::ComputeCarRotation(int& p, int& r, int& t, int& gp, int& gr, int& gt) {
    // Four sources feed the drawn angles p, r and t, in this order of priority: flight, landing
    // bounce, forced-brake dip and the filtered ground. gp, gr and gt hand back the ground angles,
    // or the flight angles in the air.
    std::array<float, 6>& filter = m_anim.rotationFilter;
    const CCar* car = CastToCCar();
    int rawPitch = 0;
    int rawRoll = 0;
    int rawThird = 0;
    if (car == nullptr || (car->m_stateFlags & CAR_STATE_AIRBORNE) != 0) {
        // The flight pitch comes from InitJump and UpdateJumpY. The raw angles stay 0 on this path
        // and are stored as such at the end.
        p = m_jump.flightPitchCopy;
        r = m_jump.takeOffRoll;
        t = 0;
        gp = p;
        gr = r;
        gt = t;
    } else {
        ComputeGroundRotMtx(gp, gr, gt);
        const float radians = -static_cast<float>(gp) * 2.0f * std::numbers::pi_v<float> / k_FullTurn;
        // Only steep climbs are refused, as nose up is negative: a pitch of -300 is 0.92 radians
        // and is replaced by the last accepted one, while downhill ground passes at once.
        if (radians < k_SteepPitchRadians) {
            m_jump.displayPitch = static_cast<float>(gp);
        } else {
            gp = static_cast<int>(m_jump.displayPitch);
        }
        rawPitch = gp;
        rawRoll = gr;
        rawThird = gt;
        // The landing comes first because both animations work in the same landingBrake array.
        // Roll and third angle follow the ground unfiltered meanwhile.
        if (m_anim.states[k_AnimLanding] != k_AnimIdle) {
            UpdateLandAnim(gp, gr, gt);
            p = static_cast<int>(m_anim.landingBrake[k_PitchAnimated]);
            r = gr;
            t = gt;
        } else if (m_anim.states[k_AnimForcedBrake] != k_AnimIdle) {
            UpdateForcedBrakeAnim(gp, gr, gt);
            p = static_cast<int>(m_anim.landingBrake[k_PitchAnimated]);
            r = gr;
            t = gt;
        } else {
            const std::array<int, 3> ground = {gp, gr, gt};
            const std::array<float, k_CarWheels>& kick = m_anim.suspension[k_SuspensionKick];
            // Steering or a fresh wheel kick makes the body follow closely: from 10 towards 20 the
            // fast filter goes to 16, the slow one to 10.5.
            const bool fast =
                m_steering != 0 || std::any_of(kick.begin(), kick.end(), [](float k) { return k > 0.0f; });
            std::array<int, 3> out{};
            for (size_t k = 0; k < 3; ++k) {
                const auto g = static_cast<float>(ground[k]);
                if (filter[k] == k_NotSet) filter[k] = g;
                filter[k] = fast ? (g * k_FastFilterNew + filter[k] * k_FastFilterOld) / k_FastFilterSum
                                 : (g + filter[k] * k_SlowFilterOld) / k_SlowFilterSum;
                out[k] = static_cast<int>(filter[k]);
            }
            p = out[0];
            r = out[1];
            t = out[2];
        }
    }
    // Stored whichever source was used, so when a flight or an animation ends the filter goes on
    // from the angle last drawn.
    filter[0] = static_cast<float>(p);
    filter[1] = static_cast<float>(r);
    filter[2] = static_cast<float>(t);
    filter[3] = static_cast<float>(rawPitch);
    filter[4] = static_cast<float>(rawRoll);
    filter[5] = static_cast<float>(rawThird);
}

void CCarBase::UpdateLandAnim(int gp, int, int) {
    std::array<float, 4>& a = m_anim.landingBrake;
    int32_t& state = m_anim.states[k_AnimLanding];
    float& value = a[k_PitchAnimated];
    float& target = a[k_PitchTarget];
    float& step = a[k_PitchStep];
    const auto ground = static_cast<float>(gp);
    // Three stages: swing past the ground angle, swing to the other side, return to the ground.
    // One stage is handled per call, and a change of stage does not move the value on that frame.
    switch (state) {
        case 0: {
            // Whoever starts the animation must set the step to this mark as well as the state to
            // 0; otherwise the direction and strength of the last landing are used again.
            if (step == k_AnimFreshStart) {
                step = value < ground ? k_LandStepUp : k_LandStepDown;
                // The drop from the take-off height: 1450 units give (1450 - 700) × 100 / 1500 =
                // 50 percent. Landing higher than the take-off counts the same, because of the
                // absolute value.
                const int32_t fall = std::abs(m_jump.takeOffPosition.y - m_position.y);
                a[k_PitchStrength] =
                    fall < k_LandFallMin
                        ? 0.0f
                        : (fall <= k_LandFallMax
                               ? static_cast<float>((fall - k_LandFallMin) * 100 / (k_LandFallMax - k_LandFallMin))
                               : 100.0f);
            }
            const float strength = a[k_PitchStrength];
            // Worked out anew on each frame of this stage, so the target follows the ground. At a
            // strength of 50 it lies 35 units off.
            target = ground + Sign(step) * (strength * 10.0f / 100.0f + 30.0f);
            if (std::fabs(value - target) < k_LandFirstReach) {
                state = 1;
                // The counter-swing is 50 × 0.3 + 20 = 35 units at that strength, to the side
                // opposite the first step.
                const float second = strength * 30.0f / 100.0f + 20.0f;
                if (step < 0.0f) {
                    step = k_LandSecondStep;
                    target = ground + second;
                } else {
                    step = -k_LandSecondStep;
                    target = ground - second;
                }
            } else {
                MoveToward(value, target, step);
            }
            break;
        }
        case 1:
            if (std::fabs(value - target) < k_LandClose) {
                state = 2;
                // From here the target is the ground angle of this frame and no longer follows the
                // slope.
                target = ground;
                step = step < 0.0f ? k_LandSecondStep : -k_LandSecondStep;
            } else {
                MoveToward(value, target, step);
            }
            break;
        case 2:
            if (std::fabs(value - target) < k_LandClose) {
                // The value may still be up to 5 units off; the pose filter takes over from there.
                state = k_AnimIdle;
            } else {
                MoveToward(value, target, step);
            }
            break;
        default:
            break;
    }
}

void CCarBase::UpdateForcedBrakeAnim(int gp, int, int) {
    std::array<float, 4>& a = m_anim.landingBrake;
    int32_t& state = m_anim.states[k_AnimForcedBrake];
    float& value = a[k_PitchAnimated];
    float& target = a[k_PitchTarget];
    float& step = a[k_PitchStep];
    const auto ground = static_cast<float>(gp);
    if (state == 0) {
        // As with the landing, the starter must set this mark together with state 0.
        if (step == k_AnimFreshStart) {
            step = k_BrakeStep;
            const CCar* car = CastToCCar();
            const float dip = car != nullptr && car->IsPlayerCar() ? k_BrakeDipPlayer : k_BrakeDipOther;
            const int32_t max = GetMaxSpeed();
            const float f = max > 0 ? static_cast<float>(GetSpeed()) / static_cast<float>(max) : 1.0f;
            value = ground;
            // For the player's car at full speed the dip is 1 × 20 / 100 + 20 = 20.2 units, nose
            // down; speed changes it by a fraction of a unit only.
            target = ground + f * dip / 100.0f + dip;
        }
        if (std::fabs(value - target) < k_BrakeClose) {
            state = 1;
            step = k_BrakeSecondStep;
            target = ground;
        } else {
            // Covers 30 percent of the remaining way each frame: 20.2, 14.1, 9.9, and then the dip
            // is near enough to turn back.
            value = (target * 3.0f + value * 7.0f) / 10.0f;
        }
    } else if (state == 1) {
        step = k_BrakeSecondStep;
        // The way back ends within 4 units of the ground angle taken when the dip turned.
        if (std::fabs(value - target) >= k_BrakeSettle) {
            value = (target * 3.0f + value * 7.0f) / 10.0f;
        } else {
            state = k_AnimIdle;
        }
    }
}

// --- Balance and side bounce ------------------------------------------------------------------------------------

void CCarBase::ComputeCarBalance(int& p, int& r, int& t) {
    std::array<int32_t, 3>& acc = m_anim.balanceAccumulators;
    std::array<int32_t, 3>& prev = m_pose.balanceInputs;
    const std::array<int, 3> in = {p, r, t};
    for (size_t k = 0; k < 3; ++k) {
        // The accumulators gather the changes of the angles, not the angles: a roll going from 0
        // to 40 and staying there leaves 40, halved at the end of each frame to 20, 10, 5.
        acc[k] += in[k] - prev[k];
        prev[k] = in[k];
    }
    if (m_anim.states[k_AnimLanding] != k_AnimIdle || m_anim.states[k_AnimForcedBrake] != k_AnimIdle) {
        // During a landing or brake animation the roll moves by a tenth of the way a frame: from 0
        // with an input of 50 it shows 5. The accumulators are halved a second time on such
        // frames.
        m_pose.balanceRoll = (m_pose.balanceRoll * 9 + r) / 10;
        r = m_pose.balanceRoll;
        for (int32_t& v : acc) v /= 2;
    }
    // Runs after the easing, so the bounce starts from the eased roll and then replaces it.
    if (m_anim.states[k_AnimBounce] != k_AnimIdle) UpdateBounceAnim(p, r, t);
    for (int32_t& v : acc) v /= 2;
}

void CCarBase::UpdateBounceAnim(int&, int& r, int&) {
    std::array<float, 4>& s = m_anim.balanceBounce;
    int32_t& state = m_anim.states[k_AnimBounce];
    float& value = s[k_SwingValue];
    float& target = s[k_SwingTarget];
    float& step = s[k_SwingStep];
    const float amplitude = s[k_SwingAmplitude];
    const auto secondStep = [&] {
        // Reads the sign of the old step and returns the opposite one, so it must be called before
        // step is overwritten.
        const int k = step < 0.0f ? 1 : -1;
        return static_cast<float>(static_cast<int>(amplitude * 20.0f + 10.0f) * k);
    };
    switch (state) {
        case 0:
            if (step == k_AnimFreshStart) {
                // The side is read from the collision flags on the first frame only; later changes
                // of the flags do not turn the bounce round.
                const float direction = (m_collisionFlags & COLLISION_AXIS_B_MINUS) != 0 ? -1.0f : 1.0f;
                value = static_cast<float>(r);
                // The size of the step is not used for the movement, which goes by halves; its
                // sign picks the side.
                step = static_cast<float>(static_cast<int>(amplitude * 35.0f + 15.0f)) * direction;
                target = static_cast<float>(r) + Sign(step) * (amplitude * 30.0f / 100.0f + 30.0f);
            }
            // At amplitude 1 the first swing is 30.3 units and the distance falls 15.2, 7.6, 3.8,
            // 1.9, 0.9, so the stage ends after five moves.
            if (std::fabs(value - target) >= k_BounceClose) {
                HalfWay(value, target);
            } else {
                state = 1;
                step = secondStep();
                target = static_cast<float>(r) + Sign(step) * (amplitude * 15.0f / 100.0f + 20.0f);
            }
            break;
        case 1:
            if (std::fabs(value - target) >= k_BounceClose) {
                HalfWay(value, target);
            } else {
                state = 2;
                target = static_cast<float>(r);
                step = secondStep();
            }
            break;
        case 2:
            if (std::fabs(value - target) >= k_BounceClose) {
                HalfWay(value, target);
            } else {
                state = k_AnimIdle;
            }
            break;
        default:
            break;
    }
    // The animated value replaces the incoming roll on each frame, including the one that ends the
    // bounce.
    r = static_cast<int>(value);
}

void CCarBase::UpdateBalanceAnim(int&, int& r, int&) {
    // The same array serves UpdateBounceAnim, so the two must not run at the same time or each
    // would overwrite the other's value and target.
    std::array<float, 4>& s = m_anim.balanceBounce;
    int32_t& state = m_anim.states[k_AnimBalance];
    float& value = s[k_SwingValue];
    float& target = s[k_SwingTarget];
    float& step = s[k_SwingStep];
    float& amplitude = s[k_SwingAmplitude];
    const auto rf = static_cast<float>(r);
    switch (state) {
        case 0:
            if (step == k_AnimFreshStart) {
                // The direction comes from the roll change gathered by ComputeCarBalance, which is
                // then cleared so that it does not count twice.
                int32_t& rollAccumulator = m_anim.balanceAccumulators[1];
                step = rollAccumulator > 0 ? k_SwingFirstClose : -k_SwingFirstClose;
                rollAccumulator = 0;
                value = rf;
                const int32_t max = GetMaxSpeed();
                // At half speed the amplitude is 0.5, and the first swing goes to 0.5 × 0.5 + 30 =
                // 30.25 units from the roll.
                amplitude = max > 0 ? static_cast<float>(GetSpeed()) / static_cast<float>(max) : 0.0f;
                target = rf + Sign(step) * (amplitude * 50.0f / 100.0f + 30.0f);
            }
            // Step and window are both 15, so the value cannot jump over the window: 30.25, 15.25,
            // 0.25, then the next stage.
            if (std::fabs(value - target) < k_SwingFirstClose) {
                state = 1;
                step = step > 0.0f ? -k_SwingClose : k_SwingClose;
                target = rf + Sign(step) * (amplitude * 30.0f / 100.0f + 40.0f);
            } else {
                MoveToward(value, target, step);
            }
            break;
        case 1:
            if (std::fabs(value - target) < k_SwingClose) {
                state = 2;
                target = rf;
            } else {
                MoveToward(value, target, step);
            }
            break;
        case 2:
            if (std::fabs(value - target) < k_SwingClose) {
                state = k_AnimIdle;
                // The side marker is released together with the state.
                m_anim.states[k_AnimBalanceSide] = 0;
            } else {
                MoveToward(value, target, step);
            }
            break;
        default:
            break;
    }
    r = static_cast<int>(value);
}

// --- Pose correction --------------------------------------------------------------------------------------------

namespace {

// The drawn yaw: the slide and the drift's side displacement, or the displacement remembered when a drift was cut
// off, which eases away by a fifth a frame.
int32_t DisplayYaw(CCar& car) {
    // Changes the car: each call shrinks the remembered displacement, so it must be called only
    // once a drawn frame.
    int32_t& remembered = car.m_drift.rememberedDisplacement;
    if (remembered == 0) return car.m_slide.amount + car.m_rotation.y - 2 * car.m_drift.sideDisplacement;
    const int32_t yaw = car.m_slide.amount + car.m_rotation.y - remembered;
    // Integer division brings it fully to 0: 100, 80, 64 and so on down to 4, 3, 2, 1, 0. After
    // that the live drift is used again.
    remembered = remembered * 8 / 10;
    return yaw;
}

// Nose up under acceleration, down under braking; a sideways slide keeps less of both.
int32_t AccelerationPitch(const CCar& car, int32_t pitchScale) {
    // The brake is ignored while the car reverses.
    const int32_t brake = (car.m_stateFlags & CAR_STATE_REVERSING) != 0 ? 0 : car.m_brakeIntensity;
    const int32_t a = car.m_accelPitch * pitchScale / k_PoseDivisor;
    const int32_t b = pitchScale * brake / k_PoseDivisor;
    const int32_t v = car.m_drift.sideVelocity;
    if (v == 0) return a - b;
    // A side velocity of 32 keeps 96 / 128, three quarters of both parts; 128 removes them
    // entirely.
    const int32_t keep = k_SideVelocityRange - std::abs(v);
    return a * keep / k_SideVelocityRange - keep * b / k_SideVelocityRange;
}

// A bike's nose lifts under an early nitro burn and dips under hard braking at low speed, then swings back.
int32_t NoseWobble(CCar& car, int32_t steer) {
    // n is the current lift and u its change per frame; both are kept on the car between frames.
    int32_t& n = car.m_noseWobble;
    int32_t& u = car.m_noseWobbleSpeed;
    const bool low = car.m_position.y - car.m_groundY < k_WobbleGroundHeight;
    // Hard steering, a crash or a car more than a few units above the ground gives no new push,
    // but a wobble already under way goes on.
    if (std::abs(steer) <= k_WobbleSteerLimit && car.m_CrashFrame == -1 && car.m_crashEndFrames == 0 && low) {
        int32_t goal = 0;
        // The burn counts as early for 8 × level² frames: 32 at level 2. The push is 8 at rest and
        // fades as n nears 256; braking pushes the other way towards -256.
        if (car.m_nitroLevel >= 1 && car.m_nitroBurnFrames < 8 * car.m_nitroLevel * car.m_nitroLevel) {
            goal = (k_WobbleGoal - n) / k_WobbleGoalDivisor;
        } else if (car.m_brakeIntensity >= k_WobbleBrake && car.GetSpeed() <= k_WobbleBrakeSpeed) {
            goal = (-n - k_WobbleGoal) / k_WobbleGoalDivisor;
        }
        if (goal != 0) u = (goal + u) / 2;
    }
    if (n == 0) {
        // At rest the speed becomes the first displacement, so with a speed of 0 the nose stays
        // still.
        n = u;
        return n;
    }
    // The pull back to level acts only near the ground.
    if (low) u += n > 0 ? -1 : 1;
    // The move would reach or pass level, so it stops there and bounces back with a quarter of the
    // speed: n = 5 and u = -8 give n = 0 and u = 2. Speeds under 4 end the wobble.
    if (((u < 0) != (n < 0)) && u != 0 && std::abs(u) >= std::abs(n)) {
        n = 0;
        u = -(u / 4);
    } else {
        n += u;
    }
    return n;
}

// The roll of a drift, from the yaw change over the side displacement.
int32_t DriftRoll(const CCar& car, int32_t rollScale) {
    const int32_t side = car.m_drift.sideDisplacement;
    // Besides dropping tiny drifts, this keeps side / 16 at 1 or more, so the division below
    // cannot be by zero.
    if (std::abs(side) <= k_DriftRollMin) return 0;
    return rollScale * ((-2 * car.m_yawDelta) / std::abs(side / 16)) / 2048;
}

// A bike leans into the turn, more with speed up to half its top speed; a top speed below 2 gives no lean.
int32_t BikeLean(CCar& car, int32_t steer, int32_t rollScale) {
    // A steer of 2000 with a scale of 1000 gives 14000000 / 131072 = 106; at half of the half top
    // speed that becomes 53.
    int32_t lean = steer * rollScale * 7 / k_LeanDivisor;
    const int32_t half = car.m_maxSpeed / 2;
    lean = half > 0 ? lean * std::min(car.GetSpeed(), half) / half : 0;
    // Stored before ComputeDisplayCarAngle applies the car constant, so it differs from the drawn
    // roll.
    car.m_bikeLean = lean;
    return lean;
}

}  // namespace

void CCar::ComputeDisplayCarAngle(int& pitch, int& yaw, int& roll, Vector4s& offset, int& extra, bool) {
    pitch = 0;
    roll = 0;
    extra = 0;
    // Comes before the return for flight, so a remembered drift also eases away in the air. Pitch
    // and roll corrections are 0 there.
    yaw = DisplayYaw(*this);
    if ((m_stateFlags & CAR_STATE_AIRBORNE) != 0) return;
    const int32_t pitchScale = m_camera.views[2];  // the record's two display-pose values
    const int32_t rollScale = m_camera.views[3];
    const bool bike = (m_stateFlags & CAR_STATE_BIKE) != 0;
    const int32_t steer = m_slowSteering + m_displaySteering;
    pitch = AccelerationPitch(*this, pitchScale);
    if (bike) {
        const int32_t wobble = NoseWobble(*this, steer);
        pitch += wobble;
        // Added to the caller's offset, which must therefore be set beforehand. A wobble of 64 or
        // -64 raises the body by 8 either way.
        offset.y += std::abs(wobble / 8);
    }
    roll = DriftRoll(*this, rollScale);
    if (bike) roll += BikeLean(*this, steer, rollScale);
    // A constant of 50 leaves the angle as it is, 100 doubles it and 0 removes it. Multiplying
    // first keeps the integer division from losing small angles.
    pitch = carsvc::CarConstant(k_PitchScaleConstant) * pitch / k_PoseScaleBase;
    roll = carsvc::CarConstant(k_RollScaleConstant) * roll / k_PoseScaleBase;
}
