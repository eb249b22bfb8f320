// The cars' display pose: the vehicle simulation's integer world (positions in world units, angles in 2048ths
// of a turn, crash clips as 16.16 quaternions) turned into the two float matrices each race car and police car is
// drawn with. The picture adds what the simulation lacks: the ground and body rotations, the display angles, the
// visual suspension and body lean, the crash and push clip rotations and, in slow motion, angles blended between
// two steps. Cars driven by a script or a cut-scene take their pose from their body's movement instead.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Lib3D/math/MathUtil.h"
#include "app/Game.h"
#include "config/CProperty.h"
#include "profile/CGameSettings.h"
#include "scene/CarSceneObject.h"
#include "scene/GameCamera.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr float k_TwoPi = 6.2831855f;
constexpr float k_QuarterTurn = 1.5707964f;
constexpr int32_t k_FullTurn = 2048;
constexpr int32_t k_HalfTurn = 1024;
constexpr float k_ClipPivotHeight = 50.0f;  // crash and push clips turn the body about this point above its origin
constexpr float k_ClipQuatOne = 65536.0f;
constexpr int64_t k_FarApartSquared = 25000000;  // 5000 units
constexpr float k_LeanFull = 32.0f;
constexpr float k_LeanSlowBase = 20.0f;
constexpr float k_LeanSlowRange = 12.0f;
constexpr int k_LeanFullSpeed = 100;
constexpr float k_WheelLeanRange = 1.3089969f;  // 75°: the on-screen wheel turned this far leans fully
constexpr float k_SuspensionPitch = 100.0f;
constexpr float k_SuspensionRoll = 35.0f;
constexpr int k_SuspensionAirborne = -10;

bool On(const int32_t* property) { return property == nullptr || *property != 0; }

float Radians(int32_t angle) { return static_cast<float>(angle) * k_TwoPi / static_cast<float>(k_FullTurn); }

int32_t AngleOfRadians(float radians) {
    return static_cast<int32_t>(radians * static_cast<float>(k_FullTurn) / k_TwoPi);
}

// A render position (x, y, z) in the simulation's world: (−x, z, y), truncated.
Vector4s SimulationOf(const Vector3d& p) {
    return Vector4s(static_cast<int32_t>(-p.x), static_cast<int32_t>(p.z), static_cast<int32_t>(p.y));
}
Vector3d RenderOf(const Vector4s& p) {
    return Vector3d(-static_cast<float>(p.x), static_cast<float>(p.z), static_cast<float>(p.y));
}

// The drawn position is the simulation's at normal speed.
void ResetRenderPosition(CCar& car) {
    car.m_renderPosition = {static_cast<float>(car.m_position.x), static_cast<float>(car.m_position.y),
                            static_cast<float>(car.m_position.z)};
    car.m_renderPositionInt = car.m_position;
}

bool NormalSpeed() { return carsvc::SlowMotionDivisor() == 0; }

// The stored angles of a car and this frame's: in a clip the stored ones are drawn; in slow motion the drawn ones
// move from the stored toward the new by the frame's share of the step, and the last frame before a step keeps
// them; at normal speed the new ones are drawn and kept.
void BlendWithStored(std::array<int32_t, 3>& angles, std::array<int32_t, 3>& stored, bool inClip) {
    if (inClip) {
        angles = stored;
        return;
    }
    const Game* game = g_pMainGameClass;
    const bool slowMotion = game != nullptr && game->m_slowMotion.divisor != 0;
    if (slowMotion) {
        const float p = game->GetSlowMotionFramePerc();
        for (size_t k = 0; k < 3; ++k) angles[k] = Scene::BlendAngle(stored[k], angles[k], p);
        if (game->m_slowMotion.countdown == 1) stored = angles;
        return;
    }
    stored = angles;
}

// D × T(0, 0, h) × R(q) × T(0, 0, −h): the clip's rotation about a point h above the car's origin. A crash clip's
// 16.16 quaternion (x, y, z, w) turns the body as (y, x, w, z), a push clip's as it stands.
void TurnAboutClipPivot(CMatrix& d, const Quat4s& q, bool crash) {
    const float x = static_cast<float>(q.x) / k_ClipQuatOne;
    const float y = static_cast<float>(q.y) / k_ClipQuatOne;
    const float z = static_cast<float>(q.z) / k_ClipQuatOne;
    const float w = static_cast<float>(q.w) / k_ClipQuatOne;
    CMatrix clip;
    clip.DefTranslate(0.0f, 0.0f, k_ClipPivotHeight);
    CMatrix rotation;
    if (crash) {
        rotation.SetQuaternion(y, x, w, z);
    } else {
        rotation.SetQuaternion(x, y, z, w);
    }
    clip.Mult(&rotation);
    clip.Translate(0.0f, 0.0f, -k_ClipPivotHeight);
    d.Mult(&clip);
}

}  // namespace

int32_t Scene::BlendAngle(int32_t stored, int32_t fresh, float p) {
    int32_t difference = (fresh - stored) % k_FullTurn;
    if (difference > k_HalfTurn) difference -= k_FullTurn;
    if (difference < -k_HalfTurn) difference += k_FullTurn;
    return stored + static_cast<int32_t>(p * static_cast<float>(difference));
}

bool Scene::MovedFarApart(const Vector4s& a, const Vector4s& b) {
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    const int64_t dz = static_cast<int64_t>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz > k_FarApartSquared;
}

void Scene::UpdateCarsMatrices(unsigned char interpolated) {
    const int count = std::min({m_cars.Size(), m_displayMatrixView.Size(), m_bodyMatrixView.Size()});
    for (int i = 0; i < count; ++i) {
        CCar* car = m_cars[i];
        if (car == nullptr || m_displayMatrixView[i] == nullptr || m_bodyMatrixView[i] == nullptr) continue;
        // TODO: while the intro camera plays a cut-scene that is not camera-only, the cut-scene poses the cars
        // (UpdateCarMatrices_Forced), once the cut-scenes exist.
        if (car->m_scene.scriptDriven != 0 && i < m_carBodies.all.Size() && m_carBodies.all[i] != nullptr) {
            UpdateCarMatrices_Script(i, interpolated);
        } else {
            UpdateCarMatrices_Auto(i, interpolated);
        }
    }
}

void Scene::UpdateCarMatrices_Auto(int i, unsigned char interpolated) {
    CCar& car = *m_cars[i];
    CarDisplayPose& pose = m_carPoses[static_cast<size_t>(i)];
    // 1.
    m_groundRotation.LoadIdentity();
    m_bodyRotation.LoadIdentity();
    car.UpdateSuspensions();
    // 2.
    const bool inClip = car.m_CrashFrame != -1 || car.m_pushFrame != -1;
    // 3.
    std::array<int32_t, 3> g{};
    std::array<int32_t, 3> b{};
    if (On(_UPDATE_CARS_MATRICES_ROTATION)) car.ComputeCarRotation(g[0], g[1], g[2], b[0], b[1], b[2]);
    if (On(_UPDATE_CARS_MATRICES_BALANCE)) car.ComputeCarBalance(g[0], g[1], g[2]);
    // 4.
    BlendWithStored(g, pose.storedGround, inClip);
    // 5.
    // TODO: while recording, Game::RecordRotation of the ground angles (channel 1) and the body angles (channel 2);
    // during a replay both read back with Game::GetReplayRotation, once the race recorder exists.
    // 6.
    if (On(_UPDATE_CARS_MATRICES_ROTATION2)) {
        m_groundRotation.RotateX(Radians(g[0]));
        m_groundRotation.RotateY(Radians(g[1]));
        m_groundRotation.RotateZ(Radians(g[2]));
        m_bodyRotation.RotateX(Radians(b[0]));
        m_bodyRotation.RotateY(Radians(b[1]));
        m_bodyRotation.RotateZ(Radians(b[2]));
    }
    // 7.
    std::array<int32_t, 3> d{};
    Vector4s offset{};
    int32_t extra = 0;
    if (On(_UPDATE_CARS_MATRICES_DISPLAY))
        car.ComputeDisplayCarAngle(d[0], d[1], d[2], offset, extra, interpolated != 0);
    if (On(_UPDATE_CARS_MATRICES_FAKE_SUSPENSIONS)) UpdateFakeWheelsSuspensions(i, d[0], d[2]);
    // 8.
    BlendWithStored(d, pose.storedDisplay, inClip);
    // 9.
    // TODO: while recording, Game::RecordRotation of the display angles (channel 0) and Game::RecordParameter of
    // the pitch order (8) and the display height (9); during a replay they are read back and the car's rotation is
    // set from channel 0, once the race recorder exists.
    const float h = static_cast<float>(offset.y);
    // 10.
    const bool replay = carsvc::IsReplay();
    const Vector4s p = replay ? car.m_position : car.m_renderPositionInt;
    // 11.
    if (On(_UPDATE_CARS_MATRICES_RENDER_ANGLE)) {
        m_poseDisplay.LoadIdentity();
        m_poseDisplay.RotateZ(Radians(d[1]));
        if (pose.pitchOrder == 0) {
            m_poseDisplay.RotateX(-Radians(d[0]));
            m_poseSecond.SetMult(&m_poseDisplay, &m_bodyRotation);
        } else {
            m_poseSecond.SetMult(&m_poseDisplay, &m_bodyRotation);
            m_poseDisplay.RotateX(-Radians(d[0]));
        }
        m_poseDisplay.RotateY(Radians(d[2]));
        m_poseDisplay.Mult(&m_groundRotation);
        const Vector3d at = RenderOf(p);
        m_poseDisplay.SetTranslation(at.x, at.y, at.z + h);
        m_poseSecond.SetTranslation(at.x, at.y, at.z + h);
    }
    // 12. The clips turn the display matrix only.
    if (On(_UPDATE_CARS_MATRICES_ANIMS)) {
        // TODO: during a replay the recorder says whether the car crashes (Game::IsReplayCrashing) and gives the
        // clip's rotation (Game::GetCrashQuat); while recording it is saved (Game::SaveCrashQuat), once the race
        // recorder exists.
        Quat4s q;
        if (car.m_CrashFrame != -1) {
            car.GetCrashQuat(q);
            TurnAboutClipPivot(m_poseDisplay, q, true);
        }
        if (car.m_pushFrame != -1) {
            car.GetPushQuat(q);
            TurnAboutClipPivot(m_poseDisplay, q, false);
        }
    }
    // 13.
    if (On(_UPDATE_CARS_MATRICES_UPDATE)) {
        *m_displayMatrixView[i] = m_poseDisplay;
        *m_bodyMatrixView[i] = m_poseSecond;
    }
    // 14.
    if (NormalSpeed()) ResetRenderPosition(car);
}

void Scene::UpdateCarMatrices_Script(int i, unsigned char) {
    CCar& car = *m_cars[i];
    CarSceneObject& object = *m_carBodies.all[i];
    CarDisplayPose& pose = m_carPoses[static_cast<size_t>(i)];
    // 1.
    const Vector3d simulated = RenderOf(car.m_position);
    if (!pose.synced || simulated.x != pose.syncedPosition.x || simulated.y != pose.syncedPosition.y ||
        simulated.z != pose.syncedPosition.z) {
        object.SetPosition(simulated);
        object.ComputeTargetPosSpeed();
        pose.syncedPosition = simulated;
        pose.synced = true;
    }
    // 2.
    object.Update();
    car.m_prevPosition = car.m_position;
    car.m_position = SimulationOf(object.m_position);
    // 3.
    if (!object.GetFollowGroundRotation()) {
        object.m_worldMatrix.RotateZ(k_QuarterTurn);
    } else {
        int32_t pitch = 0;
        int32_t roll = 0;
        int32_t third = 0;
        car.ComputeGroundRotMtx(pitch, roll, third);
        m_groundRotation.LoadIdentity();
        m_groundRotation.RotateX(Radians(pitch));
        m_groundRotation.RotateY(Radians(roll));
        car.m_rotation.y = AngleOfRadians(MathUtil::YawAngle(object.m_position, object.m_lookAt));
        // The display yaw follows the movement alone, without a remembered drift.
        car.m_drift.rememberedDisplacement = 0;
        std::array<int32_t, 3> d{};
        Vector4s offset{};
        int32_t extra = 0;
        car.ComputeDisplayCarAngle(d[0], d[1], d[2], offset, extra, false);
        CMatrix& m = object.m_worldMatrix;
        m.LoadIdentity();
        m.RotateZ(Radians(d[1]));
        m.RotateX(-Radians(d[0]));
        m.RotateY(Radians(d[2]));
        m.Mult(&m_groundRotation);
        m.SetTranslation(object.m_position.x, object.m_position.y, object.m_position.z + static_cast<float>(offset.y));
    }
    // 4.
    *m_displayMatrixView[i] = object.m_worldMatrix;
    *m_bodyMatrixView[i] = object.m_worldMatrix;
    if (NormalSpeed()) ResetRenderPosition(car);
}

void Scene::UpdateCarMatrices_Forced(CarSceneObject* object, Vector3d position, Quat rotation) {
    if (object == nullptr) return;
    int i = -1;
    for (int k = 0; k < m_carBodies.all.Size() && k < m_cars.Size(); ++k) {
        if (m_carBodies.all[k] == object) i = k;
    }
    if (i < 0 || m_cars[i] == nullptr) return;
    CCar& car = *m_cars[i];
    CarDisplayPose& pose = m_carPoses[static_cast<size_t>(i)];
    // 1.
    object->SetPosition(position);
    pose.syncedPosition = position;
    pose.synced = true;
    object->ComputeTargetPosSpeed();
    object->Update();
    // 2.
    const Vector4s placed = SimulationOf(object->m_position);
    const bool far = MovedFarApart(car.m_position, placed);
    car.m_position = placed;
    car.m_prevPosition = placed;
    ResetRenderPosition(car);
    const RoadStruct* road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
    if (far && road != nullptr) {
        int section = car.m_section;
        CCollideCar::RecomputeSection(&car, road, placed, section, true);
    }
    // 3.
    const float q0 = rotation.x;
    const float q1 = rotation.y;
    const float q2 = rotation.z;
    const float q3 = rotation.w;
    const float yaw = std::atan2(2.0f * (q0 * q1 + q2 * q3), 1.0f - 2.0f * (q1 * q1 + q3 * q3));
    const int32_t yawUnits = AngleOfRadians(yaw) & (k_FullTurn - 1);
    if (!object->GetFollowGroundRotation()) {
        object->SetQuat(rotation.x, rotation.y, rotation.z, rotation.w);
        object->SetTranslation(object->m_position.x, object->m_position.y, object->m_position.z);
    } else {
        int32_t pitch = 0;
        int32_t roll = 0;
        int32_t third = 0;
        car.ComputeGroundRotMtx(pitch, roll, third);
        CMatrix& m = object->m_worldMatrix;
        m.LoadIdentity();
        m.RotateX(Radians(pitch));
        m.RotateY(Radians(roll));
        m.RotateZ(yaw);
        if (road != nullptr) car.UpdateSectionAndGroundY(road, false);
        m.SetTranslation(object->m_position.x, object->m_position.y, static_cast<float>(car.m_groundY));
    }
    car.m_rotation.y = yawUnits;
    // 4.
    if (i < m_displayMatrixView.Size() && m_displayMatrixView[i] != nullptr)
        *m_displayMatrixView[i] = object->m_worldMatrix;
    if (i < m_bodyMatrixView.Size() && m_bodyMatrixView[i] != nullptr) *m_bodyMatrixView[i] = object->m_worldMatrix;
}

void Scene::UpdateFakeWheelsSuspensions(int i, int& pitch, int& roll) {
    CCar& car = *m_cars[i];
    if ((car.m_stateFlags & CAR_STATE_BIKE) != 0) return;
    CarDisplayPose& pose = m_carPoses[static_cast<size_t>(i)];
    const bool inClip = car.m_CrashFrame != -1 || car.m_pushFrame != -1;
    const float p = Radians(pitch);
    const float r = Radians(roll);
    int value = 0;
    if (!inClip) {
        if (pose.pitchOrder == 0) {
            // 1. The body leans into the turn.
            float target = 0.0f;
            const int speed = car.GetSpeed();
            const int mode = carsvc::Profile().m_nControlMode;
            if (speed > 0) {
                if (car.IsPlayerCar() && (mode == CONTROL_MODE_0 || mode == CONTROL_MODE_1)) {
                    const float size = std::fabs(m_carInput.wheelAngle - k_QuarterTurn) / k_WheelLeanRange * k_LeanFull;
                    target = car.m_steerInput > 0 ? size : (car.m_steerInput < 0 ? -size : 0.0f);
                } else {
                    const float size = speed >= k_LeanFullSpeed
                                           ? k_LeanFull
                                           : k_LeanSlowBase + k_LeanSlowRange * static_cast<float>(speed) / 100.0f;
                    if ((car.m_lastMask & CAR_INPUT_LEFT) != 0) target = size;
                    if ((car.m_lastMask & CAR_INPUT_RIGHT) != 0) target = -size;
                }
            }
            if (pose.leanOff != 0) target = 0.0f;
            pose.leanTarget = target;
            pose.lean = (target + 7.0f * pose.lean) / 8.0f;
        } else {
            // 2.
            value = car.m_gearChangeCountdown < 1 ? 0 : static_cast<int>(std::sin(p) * k_SuspensionPitch);
        }
        // 3.
        value += static_cast<int>(std::sin(r) * k_SuspensionRoll);
        value -= static_cast<int>(std::sin(p) * k_SuspensionPitch);
    }
    // 4.
    if (inClip) value = 0;
    if ((car.m_stateFlags & CAR_STATE_AIRBORNE) != 0) value = k_SuspensionAirborne;
    if (i < m_carBodies.all.Size() && m_carBodies.all[i] != nullptr) {
        for (int w = 0; w < 4; ++w) m_carBodies.all[i]->SetTargetFakeWheelSuspension(w, value);
    }
}

// --- The bodies' effects as the cars ask for them -------------------------------------------------------------

void Scene::RemoveCarSparks(CCar& car) {
    for (int i = 0; i < m_cars.Size(); ++i) {
        if (m_cars[i] == &car && GetCarBody(i) != nullptr) GetCarBody(i)->RemoveSparksEmitters();
    }
}

void Scene::RelieveCarDamage(CCar& car, int amount) {
    for (int i = 0; i < m_cars.Size(); ++i) {
        if (m_cars[i] == &car && GetCarBody(i) != nullptr) GetCarBody(i)->ReduceDamage(amount);
    }
}
