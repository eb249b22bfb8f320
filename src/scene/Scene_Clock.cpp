// The race clock's side in the scene: the slow-motion factor that stretches one 40-ms logic step over several
// drawn frames, the crash slow motion that drives it, the car positions saved after every step, and where the
// cars are drawn between steps: interpolated between their last two steps at normal speed, stepped linearly
// from where they were drawn to where the latest step put them in slow motion. The frame loop decides how many
// steps a frame runs; the in-race state forwards its race hooks here.
#include <cmath>
#include <cstdint>

#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "app/Game.h"
#include "core/Debug.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

namespace {

constexpr float k_HeldRamp = -1.0f;         // a factor of exactly −1 holds the ramp
constexpr int32_t k_CrashSlowSteps = 24;    // counted frames of crash slow motion before the ramp back
constexpr int32_t k_RampBackFrames = 10;    // frames of that ramp back to normal speed
constexpr int32_t k_RampBackSettled = 9;    // counted frames after which the ramp back has finished
constexpr float k_StepWeight = 0.025f;      // 1 / 40 ms
constexpr int32_t k_StepMsForWeights = 40;  // the weights of the two saved positions add up to one step

std::array<float, 3> AsFloats(const Vector4s& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

Vector4s Truncated(const std::array<float, 3>& v) {
    return Vector4s(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]));
}

// Every race car and police car, then every traffic vehicle, in that order.
template <class Fn>
void ForEachVehicle(CMultiArray<CCar*>& cars, Fn&& fn) {
    for (int i = 0; i < cars.Size(); ++i) {
        if (cars[i] != nullptr) fn(*cars[i], true);
    }
    if (g_carRace.traffic != nullptr) {
        StaticArray<CTrafficCar>& traffic = *g_carRace.traffic;
        for (int i = 0; i < traffic.Size(); ++i) fn(traffic[i], false);
    }
}

void SavePositions(CCarBase& car) {
    car.m_renderPrevPosition = car.m_stepPosition;
    car.m_stepPosition = AsFloats(car.m_position);
}

// The race camera in frame mode when the in-race state asks for it, then the display matrices from the drawn
// positions: without them the cars would be drawn where the last step left them.
void FollowDrawnCars(Scene& scene) {
    if (scene.m_cameraUpdate != 0) {
        scene.UpdateCamera(true);
        if (g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr) g_pLib3D->GetCamera()->update();
    }
    scene.UpdateCarsMatrices(1);
    scene.UpdateTrafficCarsMatrices(1);
    scene.UpdateBlockingCarsMatrices(1);
}

}  // namespace

// --- The slow-motion factor ---------------------------------------------------------------------------------------

void Scene::ChangeLogicalFPS(int target, int frames) {
    const int n = frames == 0 ? 1 : frames;
    m_timing.slowMotionStart = m_timing.slowMotionFactor;
    m_timing.slowMotionTarget = static_cast<float>(target);
    m_timing.slowMotionStep = (m_timing.slowMotionTarget - m_timing.slowMotionFactor) / static_cast<float>(n);
}

void Scene::ResetLogicalFPS() { ChangeLogicalFPS(0, 1); }

void Scene::UpdateLogicalFPS() {
    SceneTiming& t = m_timing;
    if (t.slowMotionFactor == k_HeldRamp || t.slowMotionStart == t.slowMotionTarget) return;
    if (std::fabs(t.slowMotionTarget - t.slowMotionFactor) >= std::fabs(t.slowMotionStep)) {
        t.slowMotionFactor += t.slowMotionStep;
    } else {
        t.slowMotionFactor = t.slowMotionTarget;
        t.slowMotionStart = t.slowMotionTarget;  // the ramp ends
    }
    if (m_pGame != nullptr) m_pGame->m_slowMotion.divisor = static_cast<int32_t>(t.slowMotionFactor);
}

// The crash slow motion runs about 25 counted frames, ramps back to normal speed over 10 frames and then lets go
// of the car that started it, and of the link between that car and its partner.
void Scene::UpdateCrashSlowMotion() {
    CCar* car = g_carRace.slowMotionCar;
    if (car == nullptr) return;
    ++g_carRace.slowMotionSteps;
    if (m_timing.slowMotionFactor != m_timing.slowMotionTarget) return;  // a ramp is in progress
    if (g_carRace.slowMotionSteps > k_CrashSlowSteps) {
        ChangeLogicalFPS(0, k_RampBackFrames);
        g_carRace.slowMotionSteps = 0;
        return;
    }
    if (m_timing.slowMotionTarget != 0.0f || g_carRace.slowMotionSteps <= k_RampBackSettled) return;
    ChangeLogicalFPS(0, 1);
    if (car->m_collisionPartner != nullptr) car->m_collisionPartner->m_collisionPartner = nullptr;
    car->m_collisionPartner = nullptr;
    g_carRace.slowMotionSteps = 0;
    g_carRace.slowMotionCar = nullptr;
}

// --- Car positions between steps ------------------------------------------------------------------------------

void Scene::SaveCarPositionsConstFPS() {
    ForEachVehicle(m_cars, [](CCarBase& car, bool) { SavePositions(car); });
}

// At normal speed the simulation runs up to one step ahead of real time: a = simulated − real time is how far,
// and the cars are drawn that far back from their latest step towards the one before.
void Scene::UpdateCarsConstFPS() {
    const int32_t r = m_pGame != nullptr ? m_pGame->m_race.raceTime : 0;
    const int32_t u = m_pGame != nullptr ? m_pGame->m_race.simulatedTime : 0;
    const int32_t a = u - r;
    const int32_t b = r + k_StepMsForWeights - u;
    bool first = true;
    ForEachVehicle(m_cars, [&](CCarBase& car, bool) {
        if (first && (a < 0 || b < 0))
            debug_out("TIMPU NU E BUN!!!! r: %ld, u: %ld\n", static_cast<long>(r), static_cast<long>(u));
        first = false;
        for (size_t k = 0; k < 3; ++k) {
            const float p =
                (static_cast<float>(a) * car.m_renderPrevPosition[k] + static_cast<float>(b) * car.m_stepPosition[k]) *
                k_StepWeight;
            car.m_renderPosition[k] = p;
            car.m_slowMotionStart[k] = p;
        }
        car.m_renderPositionInt = Truncated(car.m_renderPosition);
    });
    FollowDrawnCars(*this);
}

// A slow-motion stretch starts where the cars were drawn and reaches the latest step's positions in `divisor`
// frames.
void Scene::ResetCarsInSlowMotion() {
    const int32_t divisor = m_pGame != nullptr ? m_pGame->m_slowMotion.divisor : 0;
    const float k = divisor == 0 ? 1.0f : 1.0f / static_cast<float>(divisor);
    ForEachVehicle(m_cars, [k](CCarBase& car, bool) {
        car.m_slowMotionStart = car.m_renderPosition;
        car.m_renderPositionInt = Truncated(car.m_renderPosition);
        car.m_renderPosition = AsFloats(car.m_position);
        for (size_t i = 0; i < 3; ++i) {
            car.m_slowMotionIncrement[i] = (car.m_renderPosition[i] - car.m_slowMotionStart[i]) * k;
        }
    });
}

void Scene::UpdateCarsInSlowMotion() {
    ForEachVehicle(m_cars, [](CCarBase& car, bool driven) {
        for (size_t i = 0; i < 3; ++i) car.m_slowMotionStart[i] += car.m_slowMotionIncrement[i];
        car.m_renderPositionInt = Truncated(car.m_slowMotionStart);
        if (driven) static_cast<CCar&>(car).UpdateNitroEmitters();
    });
    FollowDrawnCars(*this);
    UpdateCrashSlowMotion();
    if (m_pSparkPool != nullptr) m_pSparkPool->Update();
}
