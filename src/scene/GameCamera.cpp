// The race camera: its views, blends, smoothing, shake, scripted movement and the road's walls.
#include "scene/GameCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Lib3D/math/CMatrix44.h"
#include "Lib3D/math/FixedPoint.h"
#include "Lib3D/math/FixedTables.h"
#include "config/CfgFile.h"
#include "core/Random.h"
#include "ids/CfgKeys.h"
#include "profile/CGameSettings.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

using namespace Lib3D_NameSpace;

namespace {

// Angles count 2048 to a turn, so 512 is 90 degrees. Because this is a power of two, a mask with
// k_Turn − 1 wraps any angle, negative ones included.
constexpr int32_t k_Turn = 2048;
constexpr int32_t k_HalfTurn = 1024;
constexpr int32_t k_QuarterTurn = 512;
// Directions and shares are fixed-point numbers with 4096 as 1, so a product of two such values is
// divided by k_One once.
constexpr int32_t k_One = 4096;
constexpr int32_t k_IntroLookAhead = 5000;
constexpr int32_t k_InteriorLookAhead = 10000;
constexpr int32_t k_WallSphereRadius = 75;
constexpr int32_t k_FixedPointStep = 300;  // of 4096: a section's share walked a step
constexpr int32_t k_FixedPointMinDistance = 3001;
// Larger than the minimum distance on purpose of the arithmetic: a point chosen just past 3001 is
// not already far enough away to be replaced.
constexpr int32_t k_FixedPointRelocateDistance = 3500;
constexpr int32_t k_FixedPointCooldown = 50;
constexpr int32_t k_CrashOffsetXY = 300;
constexpr int32_t k_CrashOffsetZ = 500;
constexpr int32_t k_JumpStateNoRoadAngle = 50;
constexpr float k_FovPi = 3.1415f;

// When lo is above hi the result is lo, because the lower bound is applied last.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Height is left out. The squares need 64 bits, since a difference above 46340 already overflows
// 32.
int64_t Horizontal2(const Vector4s& a, const Vector4s& b) {
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dz = static_cast<int64_t>(a.z) - b.z;
    return dx * dx + dz * dz;
}

int32_t Horizontal(const Vector4s& a, const Vector4s& b) {
    return static_cast<int32_t>(std::sqrt(static_cast<double>(Horizontal2(a, b))));
}

// v × n >> 12 per component, in 64 bits.
Vector4s Scaled(const Vector4s& v, int64_t n) {
    // Division rounds towards zero, so small negative components vanish: −1 × 2048 / 4096 is 0.
    return Vector4s(static_cast<int32_t>(v.x * n / k_One), static_cast<int32_t>(v.y * n / k_One),
                    static_cast<int32_t>(v.z * n / k_One));
}

// The car's position: the interpolated display position between steps, else its physics position.
Vector4s CarPosition(const CCarBase& car, bool interpolated) {
    if (!interpolated) return car.m_position;
    return Vector4s(static_cast<int32_t>(car.m_renderPosition[0]), static_cast<int32_t>(car.m_renderPosition[1]),
                    static_cast<int32_t>(car.m_renderPosition[2]));
}

// Frame 0 already counts as crashing, so a car that is not crashing must hold a negative
// m_CrashFrame.
bool IsCrashing(const CCarBase& car) { return car.m_CrashFrame >= 0 || car.m_crashEndFrames > 0; }
bool MovesBackwards(const CCarBase& car) { return car.m_fSpeed < 0.0f; }
bool Accelerating(const CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr && (c->m_stateFlags & CAR_STATE_ACCELERATING) != 0;
}
// Cars that are not a CCar have no state flags. They read as 0, so the tests built on this are
// false for them.
uint32_t StateFlags(const CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr ? c->m_stateFlags : 0u;
}
bool Airborne(const CCarBase& car) { return (StateFlags(car) & CAR_STATE_AIRBORNE) != 0; }
int32_t Placement(const CCarBase& car, int i) {
    const CCar* c = car.CastToCCar();
    return c != nullptr ? c->m_camera.placement[static_cast<size_t>(i)] : 0;
}
// Acceleration time cursor over the first gear's span, 4096 = 1 (0 for a car without gears).
int32_t FirstGearShare(const CCarBase& car) {
    if (car.m_firstGearLength <= 0) return 0;
    // Example: a cursor of 500 over a length of 2000 gives 1024, a quarter. The share is not
    // capped here, so callers that need at most 1 limit it themselves.
    return static_cast<int32_t>(static_cast<int64_t>(car.m_gearCursor) * k_One / car.m_firstGearLength);
}
// The angle between where the car faces and where it moves, while it drifts.
int32_t DriftAngle(const CCarBase& car) {
    const CCar* c = car.CastToCCar();
    if (c == nullptr || !c->IsDrifting()) return 0;
    // Without horizontal movement there is no direction to compare with, and the angle is 0.
    if (c->m_velocity.x == 0 && c->m_velocity.z == 0) return 0;
    const int32_t moving = Atan2i(c->m_velocity.z, c->m_velocity.x);
    const Vector4s f = CameraYawDirection(c->m_rotation.y);
    // The sign is dropped, so a drift to the left and one to the right move the camera alike.
    return std::abs(AngleDiff(Atan2i(f.z, f.x), moving));
}
// A render-world point in road coordinates: render (x, y, z) is road (−x, z, y).
Vector4s RoadPoint(const Vector3d& p) {
    return Vector4s(static_cast<int32_t>(-p.x), static_cast<int32_t>(p.z), static_cast<int32_t>(p.y));
}
bool IsMainTrack(const CCarBase& car, const RoadStruct* road) {
    // The section comes from the car and the road from the caller, so both must belong to the same
    // road.
    return road != nullptr && road->IsMainTrack(car.m_section);
}

}  // namespace

// As the car's forward vector: a yaw y faces the road heading y + 1024.
Vector4s CameraYawDirection(int32_t yaw) { return Vector4s(-Sin12(yaw), 0, -Cos12(yaw)); }

// The constructor calls this once and keeps the result, so a value changed in the configuration
// later does not reach a camera that already exists.
CameraConfig LoadCameraConfig() {
    CameraConfig c;
    c.ingameFov = CFG::Get(CFG_CAMERA_INGAME_FOV);
    c.advance1 = CFG::Get(CFG_CAMERA_INGAME_ADVANCE1);
    c.advance2 = CFG::Get(CFG_CAMERA_INGAME_ADVANCE2);
    c.interiorHeight = CFG::Get(CFG_CAMERA_INTERIOR_HEIGHT);
    c.highSpeedStart = CFG::Get(CFG_CAMERA_HIGHSPEED_START);
    c.highSpeedStartP = CFG::Get(CFG_CAMERA_HIGHSPEED_STARTP);
    c.highSpeedFovRate = CFG::Get(CFG_CAMERA_HIGHSPEED_FOVRATE);
    c.highSpeedDistAdd = CFG::Get(CFG_CAMERA_HIGHSPEED_DISTADD);
    c.nitroFovRate = CFG::Get(CFG_CAMERA_NITRO_FOVRATE);
    c.launchDistance = CFG::Get(CFG_CAMERA_LAUNCH_DISTANCE);
    c.launchSpeed = CFG::Get(CFG_CAMERA_LAUNCH_SPEED);
    c.brakeSpeed = CFG::Get(CFG_CAMERA_BRAKE_SPEED);
    c.shakeTotal = CFG::Get(CFG_CAMERA_SHAKE_TOTAL);
    c.shakeV = CFG::Get(CFG_CAMERA_SHAKE_V);
    c.shakeH = CFG::Get(CFG_CAMERA_SHAKE_H);
    c.shakeHiSpeed = CFG::Get(CFG_CAMERA_SHAKE_HISPEED);
    c.nitroFov = {CFG::Get(CFG_NITRO_LV1_FOV), CFG::Get(CFG_NITRO_LV2_FOV), CFG::Get(CFG_NITRO_LV3_FOV)};
    return c;
}

// --- Life and views ---------------------------------------------------------------------------------------------

CGameCamera::CGameCamera(Scene* scene) : m_pScene(scene), m_config(LoadCameraConfig()) {
    m_view = carsvc::Profile().m_nCameraView;
    m_baseView = m_view;
}

CGameCamera::~CGameCamera() = default;

// Player views are remembered as the base view; the crash, intro and other special views are not,
// which is what lets RestoreBaseView return to the player's choice afterwards.
void CGameCamera::SetView(int view) {
    const bool playback = carsvc::IsReplay();
    if (!playback && m_view == CAMERA_VIEW_CRASH && view != CAMERA_VIEW_CRASH) {
        ChangeRaceLogicalFPS(9, 10);  // the slow-motion ramp out of the crash view
    }
    m_view = view;
    // TODO: replay frame event 1 with the view while a race is recorded, once the recorder exists
    if (view >= k_FirstPlayerCameraView && view <= k_LastPlayerCameraView) {
        m_baseView = view;
        // Views replayed from a recording must not overwrite the player's saved preference.
        if (!playback) carsvc::Profile().m_nCameraView = view;
    }
}

// A stored view outside the player range is replaced by the default in the profile and the base
// view together. The view is assigned directly, so the slow-motion ramp in SetView does not run.
void CGameCamera::RestoreBaseView() {
    CGameSettings& profile = carsvc::Profile();
    if (profile.m_nCameraView < k_FirstPlayerCameraView || profile.m_nCameraView > k_LastPlayerCameraView) {
        profile.m_nCameraView = k_DefaultCameraView;
        m_baseView = k_DefaultCameraView;
    }
    // TODO: replay frame event 1 with the base view while a race is recorded, once the recorder exists
    m_view = m_baseView;
}

// Fewer than two frames set the amplitude at once. Otherwise only the step is stored, and
// UpdateShake adds it frame by frame while the car is on the ground.
void CGameCamera::SetShake(float amplitude, int frames) {
    if (frames < 2) {
        m_shakeAmplitude = amplitude;
        m_shakeFrames = 0;
        m_shakeStep = 0.0f;
        return;
    }
    // Example: going from 0 to 12 in 4 frames adds 3 a frame.
    m_shakeStep = (amplitude - m_shakeAmplitude) / static_cast<float>(frames);
    m_shakeFrames = frames;
}

// --- Scripted movement ------------------------------------------------------------------------------------------

void CGameCamera::SetCameraMovementPY(int pitch, int yaw, int frames, int distancePercent) {
    // A ramp still running continues from where it is, so a new move does not jump; an idle one
    // starts from 0.
    const auto start = [](CameraRamp& r, float target) {
        r.start = r.Active() ? r.current : 0.0f;
        r.current = r.start;
        r.target = target;
    };
    start(m_pitchRamp, static_cast<float>(pitch));
    start(m_yawRamp, static_cast<float>(yaw));
    m_distanceRamp.start = m_distanceRamp.current;
    m_distanceRamp.target = static_cast<float>(distancePercent);
    if (frames <= 0) {
        // No frames to spread the move over: the camera stands at the targets at once.
        for (CameraRamp* r : {&m_pitchRamp, &m_yawRamp, &m_distanceRamp}) {
            r->step = 0.0f;
            r->current = r->target;
        }
        // One update at once lets a target of 0 degrees or 100 percent release its ramp in the
        // same call.
        UpdateCameraMovement();
        return;
    }
    for (CameraRamp* r : {&m_pitchRamp, &m_yawRamp, &m_distanceRamp}) {
        // Example: from 100 to 50 percent in 25 frames is −2 a frame.
        r->step = (r->target - r->current) / static_cast<float>(frames);
    }
}

void CGameCamera::UpdateCameraMovement() {
    const auto advance = [](CameraRamp& r) {
        if (!r.Active()) return false;
        const float next = r.current + r.step;
        // The test depends on the direction of the step, so an overshoot lands on the target: 95
        // with a step of 10 towards 100 gives 100. A ramp already there keeps reporting arrival.
        const bool arrived = r.step == 0.0f || (r.step > 0.0f ? next >= r.target : next <= r.target);
        r.current = arrived ? r.target : next;
        return arrived;
    };
    for (CameraRamp* r : {&m_pitchRamp, &m_yawRamp}) {
        // Arriving at 0 clears the ramp and gives the angle back to the view. Any other target
        // leaves it active, and the camera holds that angle.
        if (advance(*r) && r->current == 0.0f) *r = CameraRamp{};
    }
    // 100 percent is the normal distance, so the ramp is released there. current keeps its 100
    // because UpdateCamera_Cool multiplies by it even when no move is running.
    if (advance(m_distanceRamp) && m_distanceRamp.current == 100.0f) {
        m_distanceRamp.start = -1.0f;
        m_distanceRamp.target = -1.0f;
    }
}

void CGameCamera::ResetMovement() {
    m_pitchRamp = CameraRamp{};
    m_yawRamp = CameraRamp{};
    // The idle distance must be 100 and not 0, or the chase camera would sit inside the car.
    m_distanceRamp = CameraRamp{-1.0f, -1.0f, 100.0f, -1.0f};
}

// The view itself stays as it is; the caller has to change it. Outside the intro the call does
// nothing.
void CGameCamera::SkipIntro() {
    if (m_view != CAMERA_VIEW_INTRO) return;
    // TODO: a playing camera animation is skipped to its end, reset and dropped with sample 156, once the
    // cut-scenes exist
    // TODO: the countdown stage becomes 1 once the start banners exist
    m_holdCounter = k_CameraIntroHoldFrames;
    // A ramp of one frame takes effect immediately, so the shake stops here.
    SetShake(0.0f, 1);
    m_cutScene = false;
    if (m_pScene != nullptr) m_pScene->SetFade(-1.0f, 0.0f, 5);
    if (m_pScene != nullptr) m_pScene->ResetCarsQuadrant();
}

// --- Update -----------------------------------------------------------------------------------------------------

void CGameCamera::Update(bool interpolated, const RoadStruct* road, CCarBase* car, int input, int, int, int) {
    // Without a car nothing moves: the position, the ramps and the counters all keep their values.
    if (car == nullptr) return;
    m_interpolated = interpolated;
    const Vector4s carPos = CarPosition(*car, interpolated);
    // 1. The previous frame.
    m_previousPos = m_cameraPos;
    // Copied before the views write new values, because SmoothChase averages the new ones with
    // these.
    m_smoothedPrevious = m_smoothed;
    m_driftRollOffset = 0;
    // 2. The swing of the look-back and the intro.
    if (MovesBackwards(*car) || m_view == CAMERA_VIEW_INTRO) {
        // The side is drawn once and kept until the car stops reversing or the intro ends. A draw
        // each frame would flip the camera from side to side.
        if (m_swing == 0) m_swing = getRand(0, 1) == 0 ? 1 : -1;
    } else {
        m_swing = 0;
    }
    // 3, 4, 5.
    UpdateCameraMovement();
    // Input comes before the entry tests below, so a view chosen in this frame is also set up in
    // this frame.
    ChangeViewOnInput(input);
    // The set-up of a view runs only on its first frame, found by comparing with m_previousView,
    // which is not updated until the end of Update.
    if (m_view == CAMERA_VIEW_FIXED_POINT && m_previousView != CAMERA_VIEW_FIXED_POINT) SetNewFixedPointLocation(car);
    if (m_view == CAMERA_VIEW_CRASH && m_previousView != CAMERA_VIEW_CRASH) InitCrashAnimation(car);
    if (m_view == CAMERA_VIEW_INTRO && m_previousView != CAMERA_VIEW_INTRO) m_introFrame = 0;
    // 6.
    UpdateLookDirection(car);
    // 7.
    m_carSection = car->m_section;
    switch (m_view) {
        case CAMERA_VIEW_INTRO:
            UpdateCamera_Intro(car);
            break;
        case CAMERA_VIEW_CRASH:
            UpdateCamera_Crash(car);
            break;
        case CAMERA_VIEW_FIXED_POINT:
            UpdateCamera_FixedPoint(car);
            break;
        case CAMERA_VIEW_INTERIOR:
            UpdateCamera_Interior(car);
            break;
        // The free view is left alone: no view routine, no road walls and no height limit, so
        // whoever owns it places the camera.
        case CAMERA_VIEW_FREE:
            break;
        default:
            UpdateCamera_Cool(car, car->m_section, car->m_prevSection, car->m_nextSection, 0, 0);
            break;
    }
    // 8.
    m_yaw &= k_Turn - 1;
    const bool drifting = car->CastToCCar() != nullptr && car->CastToCCar()->IsDrifting();
    // The end of a drift, of the intro or of a crash would make the camera jump, so each starts a
    // blend from the last output position.
    if ((m_wasDrifting && !drifting) || (m_previousView == CAMERA_VIEW_INTRO && m_view != CAMERA_VIEW_INTRO) ||
        (m_previousView == CAMERA_VIEW_CRASH && m_view != CAMERA_VIEW_CRASH)) {
        m_blendCounter = k_CameraBlendFrames;
    }
    // 9, 10.
    if (m_view != CAMERA_VIEW_FREE) {
        // The walls come first, then the height, because pushing the camera sideways changes its
        // distance to the car and so the lowest height allowed.
        ConstrainToRoad(car, road);
        // A camera standing at a placed waypoint keeps its pitch and height.
        if (m_fixedPositionWaypoint == nullptr) {
            if (m_view == CAMERA_VIEW_INTERIOR || car->CastToCCar() == nullptr) {
                // From inside, or with a car that is not a CCar, the pitch stays between the car's
                // own and 64 units more, about 11 degrees.
                m_pitch = Clamp(m_pitch, car->m_rotation.x, car->m_rotation.x + 64);
            } else {
                KeepAboveMinimumHeight(car, m_ramRadius);
            }
        }
    }
    // 11.
    m_pitch &= k_Turn - 1;
    // The pitch ends up signed, between −1023 and 1024: a stored 1948 becomes −100.
    if (m_pitch > k_HalfTurn) m_pitch -= k_Turn;
    // 12.
    UpdateBlend(carPos);
    // 13.
    m_wasDrifting = drifting;
    // Written last, since the entry tests, the view routines and the blend test all need the view
    // of the frame before.
    m_previousView = m_view;
}

void CGameCamera::ChangeViewOnInput(int input) {
    // −1 means that no blend is running. Input during a blend is dropped, so holding the button
    // cannot restart the blend each frame.
    if (carsvc::IsReplay() || m_blendCounter >= 0) return;
    if (input != k_CameraInputNextView && input != k_CameraInputPreviousView) return;
    // The views form a ring: one past the last is the first, and one before the first is the last.
    int view = m_view + (input == k_CameraInputNextView ? 1 : -1);
    if (view > k_LastPlayerCameraView) view = k_FirstPlayerCameraView;
    if (view < k_FirstPlayerCameraView) view = k_LastPlayerCameraView;
    SetView(view);
    m_blendCounter = k_CameraBlendFrames;
}

void CGameCamera::UpdateLookDirection(CCarBase* car) {
    // The shift divides by 1024: a steering of 64 with a turn rate of 512 looks 32 units to the
    // side.
    m_steeringLook = (car->m_steering * car->m_turnRate) >> 10;
    // The crash and free views keep the direction they had when they began.
    if (m_view == CAMERA_VIEW_CRASH || m_view == CAMERA_VIEW_FREE) return;
    m_lookDirection = CameraYawDirection(car->m_rotation.y + m_steeringLook);
    if (m_view == CAMERA_VIEW_CHASE_1 || m_view == CAMERA_VIEW_CHASE_2) {
        // These are the raw chase targets, level pitch and the car's yaw; SmoothChase later draws
        // them towards the previous frame's values.
        m_smoothed[0] = 0;
        m_smoothed[1] = car->m_rotation.y;
    }
}

void CGameCamera::ConstrainToRoad(CCarBase* car, const RoadStruct* road) {
    const int32_t m = std::max(0, -m_pitch);
    // The radius grows as the camera looks down: 65 at level pitch, 102 at −256 and 140 at −512.
    // KeepAboveMinimumHeight uses the same value.
    m_ramRadius = (140 * m + 65 * (512 - m)) / 512;
    bool borders = false;
    if (m_view == CAMERA_VIEW_CRASH) {
        borders = true;
    } else if (m_view == CAMERA_VIEW_CHASE_1 || m_view == CAMERA_VIEW_CHASE_2) {
        const CCar* player = g_carRace.playerCar;
        // In the chase views the borders depend on the player's car, whichever car is followed,
        // and hold only while it is in a section of the main part of the road.
        borders = player != nullptr && road != nullptr && player->m_section < road->m_mainCount;
    }
    // Away from the road there is no section to take walls from, and the position stands.
    if (road == nullptr || !road->IsValidIndex(car->m_section)) return;
    CCollideCar::ConstrainSphereToRoad(car, m_cameraPos, k_WallSphereRadius, m_ramRadius, road, car->m_section,
                                       borders);
}

// The lowest height falls with the squared distance from the car. For a standing car and radius 65
// it is 65 above the car right over it, 50 at distance 32, and the car's own height at 65.
void CGameCamera::KeepAboveMinimumHeight(CCarBase* car, int radius) {
    const int32_t horizontalSpeed = Horizontal(car->m_velocity, Vector4s());
    // Speed widens the zone: at a horizontal speed of 90 and radius 65, k is 185.
    const int32_t k = horizontalSpeed * 4 / 3 + radius;
    // k divides twice below, so zero must not get through.
    if (k <= 0) return;
    const int64_t d = Horizontal2(m_cameraPos, car->m_position) / k;
    const int64_t minimum = car->m_position.y + (radius + car->m_velocity.y * 3 / 2) * (k - d) / k;
    if (m_cameraPos.y < minimum) m_cameraPos.y = static_cast<int32_t>(minimum);
}

void CGameCamera::UpdateBlend(const Vector4s& car) {
    if (m_blendCounter < 1) {
        m_outputPos = m_cameraPos;
        m_outputTarget = car;
        // 0 lasts one call and then becomes −1, the idle value that lets ChangeViewOnInput take
        // input again.
        if (m_blendCounter == 0) m_blendCounter = -1;
        return;
    }
    // On the first frame of a blend the outputs still hold the previous frame, so this must be
    // read before they are written.
    if (m_blendCounter == k_CameraBlendFrames) m_relativeOffset = m_outputPos - m_outputTarget;
    if (m_holdCounter == 0) {
        // The old offset is added to the car's present position, so the starting point of the
        // blend travels with the car and is not left behind on the road.
        const Vector4s span = m_relativeOffset + car - m_cameraPos;
        // The first frame shows the old place and the share of the span shrinks with the counter:
        // halfway through, half of it is left.
        m_outputPos = m_cameraPos + Vector4s(span.x * m_blendCounter / k_CameraBlendFrames,
                                             span.y * m_blendCounter / k_CameraBlendFrames,
                                             span.z * m_blendCounter / k_CameraBlendFrames);
    } else {
        m_outputPos = m_cameraPos;
        // Held frames show the camera's own position and use up blend frames too, as both counters
        // fall.
        --m_holdCounter;
    }
    m_outputTarget = car;
    --m_blendCounter;
}

// --- Angles -----------------------------------------------------------------------------------------------------

int32_t CGameCamera::FoldAngle(int32_t a) {
    // Example: 1500 becomes −548, while 1024 stays 1024.
    a &= k_Turn - 1;
    return a > k_HalfTurn ? a - k_Turn : a;
}

// b is moved by whole turns until it is within half a turn of a, so an average of the two takes
// the short way round. With a = 10, b = 2040 becomes −8.
void ConstrainAgle(int32_t& a, int32_t& b) {
    while (b - a > k_HalfTurn) b -= k_Turn;
    while (a - b > k_HalfTurn) b += k_Turn;
}

int32_t CGameCamera::SmoothValue(int32_t previous, int32_t value, int32_t weight) {
    // With weight 7, going from 0 to 80 gives 10 at first. Integer division can stop short of the
    // goal: 93 towards 100 stays at 93.
    return (weight * previous + value) / (weight + 1);
}

void CGameCamera::SmoothChase() {
    if (m_smoothedView != m_view) return;  // a new view takes its values as they are
    for (int i : {0, 1}) {
        // Without this, a yaw passing from 2047 to 0 would swing the camera through nearly a full
        // turn.
        ConstrainAgle(m_smoothed[static_cast<size_t>(i)], m_smoothedPrevious[static_cast<size_t>(i)]);
        m_smoothed[static_cast<size_t>(i)] =
            SmoothValue(m_smoothedPrevious[static_cast<size_t>(i)], m_smoothed[static_cast<size_t>(i)], 7);
    }
    // The distance follows more slowly than the angles: a sixteenth of the way each time against
    // an eighth.
    m_smoothed[3] = SmoothValue(m_smoothedPrevious[3], m_smoothed[3], 15);
}

// The road's slope under the car, the angle the camera's pitch follows.
int32_t CGameCamera::SectionRoadAngle(CCarBase* car) const {
    const RoadStruct* road = car->m_road;
    return road != nullptr && road->IsValidIndex(car->m_section) ? FoldAngle(road->GetSectionRef(car->m_section).pitch)
                                                                 : 0;
}

// Each call closes a sixteenth of the gap, so the speed of the damping depends on how often it is
// called: from 0 towards 160 the first result is 10.
void CGameCamera::DampRoadAngle(int32_t angle) { m_dampedRoadAngle = (angle + 15 * m_dampedRoadAngle) / 16; }

// Turns a vector from camera space into the world with the current yaw and roll and the pitch
// given. The sums are 64-bit because the matrix entries already carry a factor of 4096.
Vector4s CGameCamera::Oriented(const Vector4s& v, int32_t pitch) const {
    CMatrix44 r;
    r.DefRotateY(m_yaw);
    r.RotateZ(m_roll);
    r.RotateX(-pitch);  // the matrices' positive x turn looks down
    const auto& e = r.e;
    return Vector4s(static_cast<int32_t>((static_cast<int64_t>(e[0]) * v.x + static_cast<int64_t>(e[3]) * v.y +
                                          static_cast<int64_t>(e[6]) * v.z) /
                                         k_One),
                    static_cast<int32_t>((static_cast<int64_t>(e[1]) * v.x + static_cast<int64_t>(e[4]) * v.y +
                                          static_cast<int64_t>(e[7]) * v.z) /
                                         k_One),
                    static_cast<int32_t>((static_cast<int64_t>(e[2]) * v.x + static_cast<int64_t>(e[5]) * v.y +
                                          static_cast<int64_t>(e[8]) * v.z) /
                                         k_One));
}

// The result has length 4096, so Scaled(forward, n) is a step of n units along the view.
Vector4s CGameCamera::OrientationForward() const { return Oriented(Vector4s(0, 0, -k_One), m_pitch); }

// The angle is returned in thousandths, so 60 degrees is 60000. Until the scene has a positive
// value the configured one is used.
int32_t CGameCamera::FieldOfViewCurrent() const {
    if (m_pScene != nullptr && m_pScene->m_cameraFrame.fovCurrent > 0.0f) {
        return static_cast<int32_t>(m_pScene->m_cameraFrame.fovCurrent * 1000.0f);
    }
    return static_cast<int32_t>(m_config.ingameFov * 1000.0f);
}

// --- Views ------------------------------------------------------------------------------------------------------

void CGameCamera::UpdateCamera_Intro(CCarBase* car) {
    if (UpdateCamera_Anim(car)) return;
    const int32_t n = m_introFrame++;
    const int32_t t = 2 * carsvc::Fps();
    // At least 1, because it divides below. At 30 steps a second t is 60 and t3 is 20: the
    // approach takes frames 0 to 20 and the swing frames 21 to 83.
    const int32_t t3 = std::max(1, t / 3);
    const int32_t distanceAdd = Placement(*car, 4);
    const int32_t heightAdd = Placement(*car, 5);
    m_pitch = car->m_rotation.x;
    m_yaw = car->m_rotation.y;
    m_roll = 0;
    int32_t distance = 0;
    int32_t height = 0;
    int32_t yawOffset = 0;
    if (n <= t3) {
        const int32_t f = n * k_One / t3;
        // The approach comes from 1500 units behind the car down to 150, while the height falls
        // from 145 to 70, both plus the car's own additions.
        distance = 1500 + (150 + distanceAdd - 1500) * f / k_One;
        height = (145 + heightAdd) + ((70 + heightAdd) - (145 + heightAdd)) * f / k_One;
    } else if (n <= t + 3 + t3) {
        const int32_t f = (n - t3) * k_One / std::max(1, t);
        // The swing starts half a turn away, in front of the car, and comes round to the back on
        // the side given by m_swing.
        yawOffset = m_swing * (k_HalfTurn - k_HalfTurn * f / k_One);
        distance = 150 - 140 * f / k_One + distanceAdd;
        height = 70 - 45 * f / k_One + heightAdd;
    } else {
        return;  // later frames leave the camera where it is
    }
    const Vector4s carPos = car->m_position;
    const Vector4s ahead = CameraYawDirection(m_yaw + yawOffset);
    m_cameraPos = carPos - Scaled(ahead, distance);
    m_cameraPos.y = carPos.y + height;
    // m_lookDirection has length 4096, so the target lies 5000 units ahead of the car, turned by
    // the steering.
    m_target = carPos + Scaled(m_lookDirection, k_IntroLookAhead);
}

// Distance and height are built up first, then smoothed, and only then are the angles fixed,
// because shake, forward direction and position are all worked out from the final pitch and yaw.
void CGameCamera::UpdateCamera_Cool(CCarBase* car, int section, int, int, int, int) {
    // 1.
    if (UpdateCamera_Anim(car)) return;
    // 2.
    if (m_previousView != m_view) {
        const RoadSection* s = car->m_road != nullptr && car->m_road->IsValidIndex(section)
                                   ? &car->m_road->GetSectionRef(section)
                                   : nullptr;
        // A new view takes the present slope undamped, otherwise the pitch would drift in from a
        // value left by the previous view.
        m_dampedRoadAngle = s != nullptr ? FoldAngle(s->pitch) : 0;
        m_pitch = car->m_rotation.x;
        m_yaw = car->m_rotation.y - 1536;
        m_roll = car->m_rotation.z;
    }
    // 3.
    int32_t distance = 0;
    int32_t height = 0;
    if (m_view == CAMERA_VIEW_CHASE_1) {
        distance = Placement(*car, 0);
        height = Placement(*car, 1);
    } else if (m_view == CAMERA_VIEW_CHASE_2) {
        distance = Placement(*car, 2);
        height = Placement(*car, 3);
    }
    // 4. Pull back on launch and under braking.
    const CCar* player = g_carRace.playerCar;
    // The speed is that of the player's car, even when the camera follows another one.
    const float s = player != nullptr ? std::fabs(player->m_fSpeed) : 0.0f;
    if (s == 0.0f) {
        m_decelerating = false;
        m_accelerating = false;
    }
    // The reference speed follows the real one, and either change sets its flag. Both flags then
    // stay set until the speed is exactly 0, so the pull-back does not flicker between frames.
    if (s < static_cast<float>(m_launchReferenceSpeed)) {
        m_decelerating = true;
        m_launchReferenceSpeed = static_cast<int32_t>(s);
    }
    if (s > static_cast<float>(m_launchReferenceSpeed)) {
        m_accelerating = true;
        m_launchReferenceSpeed = static_cast<int32_t>(s);
    }
    if (m_decelerating || m_accelerating) {
        // When both flags are set, the braking speed decides.
        const float kmh = m_decelerating ? m_config.brakeSpeed : m_config.launchSpeed;
        // The configured speed is turned back into the car's units: 90 at 30 steps a second gives
        // 90 × 160 / 270, about 53.3.
        const float threshold = kmh * 160.0f / static_cast<float>(carsvc::Fps() * 9);
        // Below the threshold the extra distance grows in proportion to the speed, above it the
        // full distance is added. A threshold of 0 skips the division.
        if (threshold > 0.0f && s < threshold) {
            distance += static_cast<int32_t>(m_config.launchDistance * s / threshold);
        } else {
            distance += static_cast<int32_t>(m_config.launchDistance);
        }
    }
    // 5. The road's angle under the car.
    int32_t angle = SectionRoadAngle(car);
    const uint32_t flags = StateFlags(*car);
    // Driven the other way, an uphill section is a downhill one.
    if ((flags & CAR_STATE_WRONG_WAY) != 0) angle = -angle;
    if (Airborne(*car) && car->m_jump.jumpScale == k_JumpStateNoRoadAngle) angle = 0;
    if (MovesBackwards(*car) && !Accelerating(*car)) {
        // Both cases below turn the slope's sign over as the view swings back: a slope of 80 gives
        // 80, 0 and −80 at shares 0, one half and 1. The cap stops it from going beyond −80.
        const int32_t q = std::min(FirstGearShare(*car), k_One);
        if ((flags & CAR_STATE_AGAINST_ROAD) != 0) {
            angle = 2 * angle * (k_One - q) / k_One - angle;
        } else {
            angle += -2 * angle * q / k_One;
        }
    }
    // Interpolated frames leave the damping alone; counting them would make it faster at a higher
    // display rate.
    if (!m_interpolated) DampRoadAngle(angle);
    // 6. The same screen size of the car as the field of view widens.
    const float configured = m_config.ingameFov;
    const float current = static_cast<float>(FieldOfViewCurrent()) / 1000.0f;
    const float toRadians = k_FovPi / 180.0f;
    // A wider view brings the camera closer: with 45 degrees configured and 50 in use, a distance
    // of 300 becomes about 252.
    float d = static_cast<float>(distance) * std::tan(configured * toRadians) / std::tan(current * toRadians);
    // The widening also adds distance: a tenth wider adds a tenth of highSpeedDistAdd. A
    // configured 0 would divide by zero and adds nothing.
    if (configured != 0.0f) d += (current - configured) / configured * m_config.highSpeedDistAdd;
    distance = static_cast<int32_t>(d) + Placement(*car, 4);
    // 7. Drift.
    const int32_t drift = DriftAngle(*car);
    if ((m_view == CAMERA_VIEW_CHASE_1 || m_view == CAMERA_VIEW_CHASE_2) && drift != 0) {
        // Example: a drift angle of 64 gives a roll offset of −50 and moves the camera 64 units
        // further back.
        m_driftRollOffset = -(drift * 100) / 128;
        distance += drift;
    }
    // 8.
    m_smoothed[2] = 0;
    // Slot 3 is smoothed and read back below; slot 4 only records the height, which is used as it
    // is.
    m_smoothed[3] = distance;
    m_smoothed[4] = height;
    SmoothChase();
    distance = m_smoothed[3];
    // 9. Angles.
    if (m_pitchRamp.Active()) {
        // A scripted pitch replaces the road's slope. Adding 4096, two whole turns, makes a
        // negative angle positive without changing its direction.
        m_pitch = m_smoothed[0] + static_cast<int32_t>(m_pitchRamp.current < 0.0f ? m_pitchRamp.current + 4096.0f
                                                                                  : m_pitchRamp.current);
    } else {
        m_pitch = m_smoothed[0] + m_dampedRoadAngle;
        m_pitchRamp.current = static_cast<float>(m_dampedRoadAngle);
    }
    m_yaw = m_smoothed[1];
    if (m_yawRamp.Active()) {
        m_yaw += static_cast<int32_t>(m_yawRamp.current < 0.0f ? m_yawRamp.current + 4096.0f : m_yawRamp.current);
    }
    m_roll = 0;
    // 10.
    Vector4s angles(m_pitch, m_yaw, m_roll);
    m_shakeOffset = Vector4s();
    // The shake stops when the player's car has finished; without a player's car it still runs.
    if (player == nullptr || !player->m_finished) UpdateShake(car, angles, m_shakeOffset);
    m_pitch = angles.x;
    m_yaw = angles.y;
    // 11. Looking back while reversing.
    if (!m_pitchRamp.Active() && !m_yawRamp.Active() && MovesBackwards(*car) && !Accelerating(*car) &&
        car->m_firstGearLength > 0) {
        // The view turns with the cursor, up to half a turn at the end of the first gear: half the
        // length gives 512 units, a quarter turn. A scripted angle prevents it.
        m_yaw += car->m_gearCursor * m_swing * k_HalfTurn / car->m_firstGearLength;
    }
    // 12, 13.
    const Vector4s shake = Oriented(m_shakeOffset, m_pitch);
    const Vector4s forward = OrientationForward();
    const Vector4s carPos = car->m_position;
    const int32_t percent = static_cast<int32_t>(m_distanceRamp.current);
    // During a crash the position is kept and only the target follows the car.
    if (!IsCrashing(*car)) {
        // The same shake goes into position and target, so the picture moves without turning. The
        // scripted percentage scales the distance and the look-ahead, but not the height.
        m_cameraPos = carPos + shake - Scaled(forward, static_cast<int64_t>(distance) * percent / 100);
        m_cameraPos.y += height + Placement(*car, 6);
        float advance = 0.0f;
        if (m_view == CAMERA_VIEW_CHASE_1) advance = m_config.advance1;
        if (m_view == CAMERA_VIEW_CHASE_2) advance = m_config.advance2;
        m_target = carPos + shake + Scaled(forward, static_cast<int64_t>(advance) * percent / 100);
    } else {
        m_target = carPos;
    }
    // 14.
    if (Airborne(*car)) {
        m_smoothedView = m_view;
    } else if (!(m_smoothedView == m_view && m_dampedRoadAngle != 0)) {
        // Marks the view as settled, so SmoothChase starts to average from the next frame on. The
        // height is remembered when the view is new or the damped slope is 0.
        m_smoothedView = m_view;
        m_rememberedHeight = m_cameraPos.y;
    }
}

void CGameCamera::InitCrashAnimation(CCarBase*) {
    // A random angle from 0 to 180 degrees, kept in radians.
    m_crashAngle = static_cast<float>(getRand(0, 180)) * 3.1415927f / 180.0f;
}

void CGameCamera::UpdateCamera_Crash(CCarBase* car) {
    // The offset is along the world's axes, so the camera does not turn with the spinning car.
    m_cameraPos = car->m_position + Vector4s(k_CrashOffsetXY, k_CrashOffsetXY, k_CrashOffsetZ);
    const CCarBase* cause = car->m_collisionPartner;
    // With a partner in the collision the camera looks at the midpoint between the two cars.
    m_target = cause != nullptr ? (car->m_position + cause->m_position) / 2 : car->m_position;
    // −1 matches no view, so the next chase view takes its first values unsmoothed.
    m_smoothedView = -1;
}

void CGameCamera::UpdateCamera_FixedPoint(CCarBase* car) {
    if (m_fixedPositionWaypoint != nullptr) {
        m_cameraPos = RoadPoint(m_fixedPositionWaypoint->position);
    } else {
        --m_fixedCooldown;
        // Both must hold: the cooldown has run out and the car is 3500 units away. The cooldown
        // alone would move the camera while the car is still near.
        if (m_fixedCooldown <= 0 && Horizontal(m_fixedLocation, car->m_position) >= k_FixedPointRelocateDistance) {
            SetNewFixedPointLocation(car);
        }
        m_cameraPos = m_fixedLocation;
    }
    if (m_fixedTargetWaypoint != nullptr) {
        m_target = RoadPoint(m_fixedTargetWaypoint->position);
    } else {
        m_target = car->m_position + Vector4s(0, 50, 0);
    }
}

void CGameCamera::SetNewFixedPointLocation(CCarBase* car) {
    const RoadStruct* road = car->m_road;
    const int32_t side = car->m_placement.roadSide < 0 ? 1 : -1;
    // Lane 4 is the middle, and the draw goes 0 to 2 lanes to the side opposite in sign to
    // roadSide: 4 to 6 for a negative one, otherwise 2 to 4.
    const int32_t lane = 4 + getRand(0, 2) * side;
    m_fixedCooldown = k_FixedPointCooldown;
    m_fixedReferenceDistance = getRand(200, 350);
    if (road == nullptr || !road->IsValidIndex(car->m_section) || road->m_totalCount <= 0) {
        // Without a usable road the car's own position has to do, until the cooldown and the
        // distance allow another try.
        m_fixedLocation = car->m_position;
        return;
    }
    // Walk ahead of the car a share of a section at a time; one pass over the road at most, so a road that is
    // nowhere far enough from the car still ends the walk.
    int32_t section = car->m_section;
    int32_t share = car->m_placement.inSectionPos;
    Vector4s point = road->GetSectionRef(section).points[static_cast<size_t>(lane)];
    // Example: 100 sections give 409600 / 300 + 1 = 1366 steps.
    const int64_t steps = static_cast<int64_t>(road->m_totalCount) * k_One / k_FixedPointStep + 1;
    for (int64_t i = 0; i < steps; ++i) {
        share += k_FixedPointStep;
        // A share past 4096 moves on to the next section and carries the rest over, so the steps
        // stay even across section borders.
        while (share >= k_One) {
            share -= k_One;
            section = road->GetNextSectionIndex(section, 1);
        }
        const Vector4s& a = road->GetSectionRef(section).points[static_cast<size_t>(lane)];
        const Vector4s& b =
            road->GetSectionRef(road->GetNextSectionIndex(section, 1)).points[static_cast<size_t>(lane)];
        // The point lies on the line between the same lane's points in two neighbouring sections,
        // so the lane index must be valid in both.
        point = a + Scaled(b - a, share);
        if (Horizontal(point, car->m_position) >= k_FixedPointMinDistance) break;
    }
    m_fixedLocation = point;
    // The further from the middle, the higher: 150 at lane 4, 220 one lane off and 290 two lanes
    // off.
    m_fixedLocation.y += 150 + 70 * std::abs(lane - 4);
}

// The interior view has no smoothing of distance or yaw; only the slope is damped, and the car's
// displayed pose is added to yaw and roll.
void CGameCamera::UpdateCamera_Interior(CCarBase* car) {
    CCar* c = car->CastToCCar();
    // 1.
    if (m_previousView != m_view) m_dampedRoadAngle = SectionRoadAngle(car);
    // 2.
    m_cameraPos = car->m_position;
    m_pitch = car->m_rotation.x;
    m_yaw = car->m_rotation.y;
    m_roll = car->m_rotation.z;
    if (c != nullptr) {
        m_pitch += static_cast<int32_t>(c->m_jump.displayPitch);
        m_roll += 4 * c->m_anim.displayPose.z;
        m_yaw += c->m_anim.displayPose.y;
    }
    // 3.
    const uint32_t flags = StateFlags(*car);
    int32_t angle = SectionRoadAngle(car);
    const bool braking = (flags & CAR_STATE_BRAKING) != 0 && car->m_fSpeed != 0.0f;
    const bool launching = Accelerating(*car) && std::fabs(car->m_fSpeed) < 50.0f;
    // In the air, while braking and at a slow launch the car's body leaves the road's slope, so
    // the view follows the body.
    if (Airborne(*car) || braking || launching) angle = car->m_rotation.x;
    angle = FoldAngle(angle);
    // The two changes of sign cancel out: a car that reverses while facing the wrong way sees the
    // slope unchanged.
    if ((flags & CAR_STATE_WRONG_WAY) != 0) angle = -angle;
    if ((flags & CAR_STATE_REVERSING) != 0) angle = -angle;
    if (!m_interpolated) DampRoadAngle(angle);  // as the chase view: once a logic step, whatever the display rate
    m_pitch = m_dampedRoadAngle;
    // 4. Looking back.
    int32_t back = 0;
    int32_t up = 0;
    if (MovesBackwards(*car) && !Accelerating(*car) && car->m_firstGearLength > 0) {
        // The turn is complete at 60 percent of the first gear. With a length of 1000, a cursor of
        // 300 gives one half: 75 back, 30 up and a quarter turn.
        const int32_t span = car->m_firstGearLength * 60 / 100;
        const int32_t q = span > 0 ? std::min(car->m_gearCursor * k_One / span, k_One) : k_One;
        back = 150 * q / k_One;
        up = 60 * q / k_One;
        m_yaw += m_swing * (k_HalfTurn * q / k_One);
    }
    // 5.
    const Vector4s forward = OrientationForward();
    m_target = car->m_position + Scaled(forward, k_InteriorLookAhead);
    m_cameraPos = car->m_position - Scaled(forward, back);
    // A CCar brings its own eye height; the configured one serves the others.
    const int32_t height = c != nullptr ? c->m_camera.views[0] : static_cast<int32_t>(m_config.interiorHeight);
    m_cameraPos.y += height + up;
}

bool CGameCamera::UpdateCamera_Anim(CCarBase*) {
    // TODO: the scene's current camera animation drives the camera while it has frames left (its position and
    // target, the shake, the cut-scene byte, the countdown stage raised to 5, SkipIntro at its end), once the
    // cut-scenes exist
    m_cutScene = false;
    // false tells the intro and chase views to place the camera themselves.
    return false;
}

// --- Shake ------------------------------------------------------------------------------------------------------

void CGameCamera::UpdateShake(CCarBase* car, Vector4s& angles, Vector4s& offset) {
    CCar* c = car->CastToCCar();
    if (c == nullptr) return;
    // The seed is the race frame, so the same frame gives the same shake however often it is
    // worked out, and the game's own random sequence is not used up.
    uint32_t state = static_cast<uint32_t>(c->m_clocks.raceTime.m_frames) ^ 0x132fau;
    const auto next = [&state]() {
        // Callers use the bits from 16 up, because the low bits of such a generator repeat after a
        // few steps.
        state = state * 1664525u + 1013904223u;
        return state;
    };
    const int32_t fps = std::max(1, carsvc::Fps());
    // It turns strengths into amounts for one step: 22 at 30 steps a second, 45 at 60, so a higher
    // rate shakes less each step.
    const int32_t divisor = std::max(1, 3 * fps / 4);
    // 1.
    if (!Airborne(*car)) {
        // The ramp moves only on the ground; in the air it waits and then continues.
        if (m_shakeFrames > 0) {
            m_shakeAmplitude += m_shakeStep;
            --m_shakeFrames;
            // A ramp that ends at 3 or less is taken as the end of the shake, so no faint tremble
            // remains.
            if (m_shakeFrames == 0 && m_shakeAmplitude <= 3.0f) m_shakeAmplitude = 0.0f;
        }
        float intensity = m_shakeAmplitude;
        const float v = std::fabs(c->m_fSpeed) * static_cast<float>(fps) * 9.0f / 160.0f;
        const float top = static_cast<float>(c->m_camera.placement[9]);
        const float t = m_config.highSpeedStartP * top / 100.0f;
        // top > t also keeps the divisor below positive.
        if (top > t && v > t) {
            // It rises from 0 at the threshold to the full shakeHiSpeed at the top speed.
            const float s = m_config.shakeHiSpeed * (v - t) / (top - t);
            // The stronger one leads: an amplitude of 2 with s = 8 gives 8, and 8 with s = 4 gives
            // 9.
            intensity = m_shakeAmplitude < s ? s : m_shakeAmplitude + s / 4.0f;
        }
        const float a = m_config.shakeTotal / 10000.0f * intensity;
        // A strength of 10 gives whole numbers from −10 to 9 before scaling. Zero or less is
        // tested below, since it cannot serve as a modulus.
        const int32_t h = static_cast<int32_t>(m_config.shakeH);
        const int32_t w = static_cast<int32_t>(m_config.shakeV);
        offset.x =
            h > 0 ? static_cast<int32_t>(static_cast<float>(static_cast<int32_t>((next() >> 16) % (2u * h)) - h) * a)
                  : 0;
        offset.y =
            w > 0 ? static_cast<int32_t>(static_cast<float>(static_cast<int32_t>((next() >> 16) % (2u * w)) - w) * a)
                  : 0;
    }
    // 2. The jitter of the car's collisions.
    const int32_t jitter = c->m_shake.strength;
    if (jitter != 0) {
        const int32_t limitX = static_cast<int32_t>(c->m_camera.shakeAngles[0]);
        const int32_t limitY = static_cast<int32_t>(c->m_camera.shakeAngles[1]);
        // The draw runs from −16 to 15: a strength of 44 at 30 steps a second gives at most 32
        // units, before the car's own limit cuts it.
        const int32_t jx = jitter * (static_cast<int32_t>((next() >> 16) & 31) - 16) / divisor;
        const int32_t jy = jitter * (static_cast<int32_t>((next() >> 16) & 15) - 8) / divisor;
        angles.x += Clamp(jx, -std::abs(limitX), std::abs(limitX));
        angles.y += Clamp(jy, -std::abs(limitY), std::abs(limitY));
    }
    // 3. The wobble of the main track.
    const int32_t amount = c->m_camera.placement[7];
    const int32_t rate = c->m_camera.placement[8];
    // The wobble needs both of its values and a car on the ground. It follows the frame number
    // alone, without a random draw.
    if (IsMainTrack(*car, car->m_road) && amount != 0 && rate != 0 && !Airborne(*car)) {
        const int32_t frames = c->m_clocks.raceTime.m_frames;
        const int64_t wave = TSIN[static_cast<size_t>((frames * 1571 + 512) & (k_Turn - 1))] / 4;
        // The rate stops counting at 8192, where eight times it reaches the cap.
        const int64_t scale = (static_cast<int64_t>(amount) * std::min(rate * 8, 65536)) >> 12;
        angles.y += static_cast<int32_t>((wave * scale / divisor) >> 12);
    }
}

void CGameCamera::UpdateCameraBobbing() {
    const CCar* player = g_carRace.playerCar;
    if (player == nullptr) return;
    const float top = static_cast<float>(player->m_topSpeed);
    // Below the configured share of the top speed the bobbing is cleared at once, without fading.
    if (std::fabs(player->m_fSpeed) < m_config.highSpeedStart * top / 100.0f) {
        m_bobbing = {0, 0};
        return;
    }
    // Each value goes one step towards 0 and, on reaching it, takes a new one from 1 to 3 with a
    // random sign. At speed it is therefore never left at 0.
    for (int32_t& b : m_bobbing) {
        if (b > 0) --b;
        if (b < 0) ++b;
        if (b == 0) b = (std::rand() % 3 + 1) * (std::rand() % 2 == 0 ? 1 : -1);
    }
}

// Uses the camera's movement since the last Update, so it is meaningful only after that call.
bool CGameCamera::IsCameraMovingTowardsSection(int section) const {
    const CCar* player = g_carRace.playerCar;
    const RoadStruct* road = player != nullptr ? player->m_road : nullptr;
    if (road == nullptr || !road->IsValidIndex(section)) return false;
    const RoadSection& c = road->GetSectionRef(section);
    // For a heading of half a turn or more the previous section is used, which reverses the
    // direction that the movement is compared with.
    const int n =
        c.heading >= k_HalfTurn ? road->GetPrevSectionIndex(section, 1) : road->GetNextSectionIndex(section, 1);
    if (!road->IsValidIndex(n)) return false;
    const Vector4s along = road->GetSectionRef(n).Centre() - c.Centre();
    const Vector4s moved = m_cameraPos - m_previousPos;
    const int64_t cross = static_cast<int64_t>(moved.x) * along.z - static_cast<int64_t>(moved.z) * along.x;
    // Only the side counts, not the amount. A camera that has not moved gives 0 and so false.
    return cross < 0;
}
