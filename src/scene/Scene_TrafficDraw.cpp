// The traffic's display matrices and its drawing: each vehicle is drawn on the road's slope at its own yaw,
// tilted by its forced-brake dip and side bounce and turned by its crash or push clip, in the paint colour of the
// slot that placed it.
#include <algorithm>
#include <cmath>

#include "Lib3D/math/Vector.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "app/Game.h"
#include "config/CProperty.h"
#include "scene/CarSceneObject.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr float k_Pi = 3.14159265358979f;
constexpr float k_AngleToRadians = 2.0f * k_Pi / 2048.0f;
constexpr int k_Turn = 2048;
constexpr float k_QuatUnit = 65536.0f;
constexpr float k_ClipPivotHeight = 50.0f;  // a crash or push clip turns the vehicle about a point this high
constexpr float k_DrawDistance2 = 1.0e8f;   // squared: 10000 units
constexpr int k_RenderFlagsLit = 0x8001;    // brake lights and headlights
constexpr float k_UnusedKmhFactor = 540.0f / 160.0f;
constexpr int k_DriftMarkFlags = static_cast<int>(0x80000400u);  // both drift bits: a crashing vehicle skids
constexpr float k_DriftMarkKmh = 50.0f;

float Radians(int angle) { return static_cast<float>(angle) * k_AngleToRadians; }

bool Replaying(const Game* game) { return game != nullptr && game->IsReplay(); }

// A clip's rotation about a pivot k_ClipPivotHeight up, multiplied onto the pose.
void ApplyClipRotation(CMatrix& pose, float x, float y, float z, float w) {
    CMatrix rotation;
    rotation.SetQuaternion(x, y, z, w);
    CMatrix clip;
    clip.DefTranslate(0.0f, 0.0f, k_ClipPivotHeight);
    clip.Mult(&rotation);
    clip.Translate(0.0f, 0.0f, -k_ClipPivotHeight);
    pose.Mult(&clip);
}

}  // namespace

void Scene::UpdateTrafficCarsMatrices(unsigned char) {
    if (!m_trafficExists) return;
    const int count = std::min(m_traffic.cars.Size(), static_cast<int>(m_traffic.matrices.size()));
    for (int i = 0; i < count; ++i) BuildTrafficMatrix(i);
}

void Scene::BuildTrafficMatrix(int i) {
    CTrafficCar& v = m_traffic.cars[i];
    TrafficVehicle& extra = m_traffic.vehicles[static_cast<size_t>(i)];
    const bool replay = Replaying(m_pGame);
    // The road's slope under the vehicle: blended from the section behind over the first half of a section.
    CMatrix road;
    const int f = v.m_placement.inSectionPos;
    if (v.m_road != nullptr && f < k_Turn) {
        const RoadSection* previous = v.GetPrevSectionCar(1);
        const RoadSection* current = v.GetSection();
        int pitchA = previous->pitch;
        int pitchB = current->pitch;
        int headingA = previous->heading;
        int headingB = current->heading;
        CMap::InterpolationModulo(pitchA, pitchB, k_Turn);
        CMap::InterpolationModulo(headingA, headingB, k_Turn);
        const int pitch = (pitchA * (k_Turn - f) + pitchB * f) / k_Turn;
        const int heading = (headingA * (k_Turn - f) + headingB * f) / k_Turn;
        road.DefRotateZ(Radians(heading));
        road.RotateX(Radians(pitch));
        road.RotateZ(-Radians(heading));
    } else if (v.m_road != nullptr) {
        road = v.GetSection()->orientation;
    }
    // TODO: the road's Euler angles to rotation channel 2 of traffic slot i while recording, and rebuilt from it
    // during a replay (Game::RecordRotation), once the race recorder exists
    int yaw = v.m_yaw;
    // TODO: the yaw to rotation channel 0 while recording, and read back during a replay after the start, once
    // the race recorder exists

    const Vector4s p = replay ? v.m_position : v.m_renderPositionInt;
    int tiltA = 0;
    int tiltC = 0;
    if (v.m_anim.states[k_AnimForcedBrake] != k_AnimIdle) {
        v.UpdateForcedBrakeAnim(0, yaw, 0);
        tiltA = -static_cast<int>(v.m_anim.landingBrake[k_PitchAnimated]);
    }
    if (v.m_anim.states[k_AnimBounce] != k_AnimIdle) v.UpdateBounceAnim(tiltA, tiltC, yaw);
    CMatrix pose;
    pose.Mult(&road);
    pose.RotateZ(Radians(yaw));
    pose.RotateX(-Radians(tiltA));
    pose.RotateY(Radians(tiltC));
    pose.SetTranslation(static_cast<float>(-p.x), static_cast<float>(p.z), static_cast<float>(p.y));

    // TODO: during a replay the crash comes from Game::IsReplayCrashing and Game::GetCrashQuat, and is saved while
    // recording (Game::SaveCrashQuat), once the race recorder exists
    if (v.m_CrashFrame != -1) {
        Quat4s q;
        v.GetCrashQuat(q);
        const float qx = static_cast<float>(q.y) / k_QuatUnit;
        const float qy = static_cast<float>(q.x) / k_QuatUnit;
        const float qz = static_cast<float>(q.w) / k_QuatUnit;
        const float qw = static_cast<float>(q.z) / k_QuatUnit;
        ApplyClipRotation(pose, qx, qy, qz, qw);
        const Quat turn(qx, qy, qz, qw);
        extra.crashYaw = static_cast<int>(static_cast<float>(yaw) + turn.getYaw() * k_Turn / (2.0f * k_Pi));
        // TODO: the crash yaw to rotation channel 1 while recording, read back during a replay, once the race
        // recorder exists
    }
    if (v.m_pushFrame != -1) {
        Quat4s q;
        v.GetPushQuat(q);
        ApplyClipRotation(pose, static_cast<float>(q.x) / k_QuatUnit, static_cast<float>(q.y) / k_QuatUnit,
                          static_cast<float>(q.z) / k_QuatUnit, static_cast<float>(q.w) / k_QuatUnit);
    }
    m_traffic.matrices[static_cast<size_t>(i)] = pose;
    if (m_pGame == nullptr || m_pGame->m_slowMotion.divisor == 0) {
        v.m_renderPosition = {static_cast<float>(v.m_position.x), static_cast<float>(v.m_position.y),
                              static_cast<float>(v.m_position.z)};
        v.m_renderPositionInt = v.m_position;
        v.m_slowMotionStart = v.m_renderPosition;
    }
}

// --- Drawing ----------------------------------------------------------------------------------------------------

void Scene::PreRenderTraffic() {
    if (!m_trafficExists || g_pLib3D == nullptr) return;
    const CMatrix& view = g_pLib3D->GetCamera()->m_viewMtx;
    const int count = std::min({static_cast<int>(m_carBodies.traffic.size()),
                                static_cast<int>(m_traffic.matrices.size()), m_traffic.cars.Size()});
    for (int i = 0; i < count; ++i) {
        TrafficSceneObject* body = m_carBodies.traffic[static_cast<size_t>(i)].get();
        if (body == nullptr) continue;
        const CMatrix& matrix = m_traffic.matrices[static_cast<size_t>(i)];
        body->m_worldMatrix = matrix;
        body->IsVisible();
        body->m_bodyViewMatrix.SetMult(&view, &matrix);
        body->m_bodyMatrix = matrix;
        // TODO: during a replay the recorder says whether the vehicle crashes (Game::IsReplayCrashing), once the
        // race recorder exists
        const CTrafficCar& v = m_traffic.cars[i];
        if (v.m_CrashFrame != -1 || v.m_crashEndFrames > 0) {
            body->UpdateCarTireTrails(k_DriftMarkFlags, k_DriftMarkKmh, 1, 255);
        }
    }
}

void Scene::RenderTrafficCars() {
    if (!m_trafficExists || g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    lib.EnableClientStateColorArray(false);
    const int rate = m_pGame != nullptr ? m_pGame->m_clock.logicalRate : 25;
    const int count = std::min(m_traffic.cars.Size(), static_cast<int>(m_carBodies.traffic.size()));
    for (int i = 0; i < count; ++i) {
        const CTrafficCar& v = m_traffic.cars[i];
        const TRAFFIC_DISTRIB* slot = m_traffic.vehicles[static_cast<size_t>(i)].occupiedSlot;
        TrafficSceneObject* body = m_carBodies.traffic[static_cast<size_t>(i)].get();
        if (body == nullptr || slot == nullptr || (slot->flags & k_SlotWithdrawn) != 0) continue;
        if (!body->m_visible || body->GetCameraDistance2() > k_DrawDistance2 || (v.m_flags & k_TrafficInactive) != 0) {
            continue;
        }
        lib.m_matrices.position[0].PushMatrix();
        // TODO: while recording, traffic parameter 1 of slot i := the colour index (Game::RecordParameter), and
        // during a replay the recorded one (Game::GetReplayParameter), once the race recorder exists
        const int colour = slot->colourIndex;
        if (colour < v.m_traffic.colourCount) {
            const std::array<float, 3>& paint = v.m_traffic.colours[static_cast<size_t>(colour)];
            Shader::staticForcedR = paint[0] / 255.0f;
            Shader::staticForcedG = paint[1] / 255.0f;
            Shader::staticForcedB = paint[2] / 255.0f;
        } else {
            Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = 1.0f;  // a record without paint
        }
        Shader::staticForcedA = 1.0f;
        const bool wrecked = (slot->flags & k_SlotWrecked) != 0;
        body->RenderCar(wrecked ? 0 : k_RenderFlagsLit, static_cast<float>(rate) * k_UnusedKmhFactor);
        lib.m_matrices.position[0].PopMatrix();
    }
    Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = Shader::staticForcedA = 1.0f;
}

void Scene::RenderTrafficShadows() {
    if (!m_trafficExists || g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    lib.EnableClientStateColorArray(false);
    const bool replay = Replaying(m_pGame);
    const Vector3d sun = SunPosition();
    const int count = std::min(m_traffic.cars.Size(), static_cast<int>(m_carBodies.traffic.size()));
    for (int i = 0; i < count; ++i) {
        const CTrafficCar& v = m_traffic.cars[i];
        const TRAFFIC_DISTRIB* slot = m_traffic.vehicles[static_cast<size_t>(i)].occupiedSlot;
        TrafficSceneObject* body = m_carBodies.traffic[static_cast<size_t>(i)].get();
        if (body == nullptr || slot == nullptr || (slot->flags & k_SlotWithdrawn) != 0) continue;
        if ((!body->m_visible && !replay) || body->GetCameraDistance2() > k_DrawDistance2 ||
            (v.m_flags & k_TrafficInactive) != 0) {
            continue;
        }
        lib.m_matrices.position[0].PushMatrix();
        body->RenderTrafficShadow(sun, 0);
        lib.m_matrices.position[0].PopMatrix();
    }
}
