// The standing road blocks as the picture shows them: each car's display matrix from its yaw, its display angles
// and the side bounce a hit gives it, its visibility test, and its body drawn as a police car with its lights on.
#include "Lib3D/render/Lib3D.h"
#include "app/Game.h"
#include "scene/CarSceneObject.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

namespace {

constexpr float k_AngleToRadians = 6.2831855f / 2048.0f;

float Radians(int angle) { return static_cast<float>(angle) * k_AngleToRadians; }

}  // namespace

void Scene::UpdateBlockingCarsMatrices(unsigned char) {
    if (!RoadBlocksOn()) return;
    const bool normalSpeed = m_pGame->m_slowMotion.divisor == 0;
    for (int g = 0; g < k_RoadBlockGroups; ++g) {
        for (int i = 0; i < m_roadBlocks.usedCounts[static_cast<size_t>(g)]; ++i) {
            CCar& car = *BlockingCar(g, i);
            // 1. The side bounce of a hit tilts the car on the ground.
            m_groundRotation.LoadIdentity();
            if (car.m_anim.states[k_AnimBounce] != k_AnimIdle) {
                int a = 0;
                int b = 0;
                int c = 0;
                car.UpdateBounceAnim(a, b, c);
                m_groundRotation.RotateX(Radians(a));
                m_groundRotation.RotateY(Radians(c));
                m_groundRotation.RotateZ(Radians(b));
            }
            // 2.
            const Vector4s p = car.m_renderPositionInt;
            int dx = 0;
            int dy = car.m_rotation.y;
            int dz = 0;
            Vector4s offset{};
            int value = 0;
            m_poseDisplay.LoadIdentity();
            car.ComputeDisplayCarAngle(dx, dy, dz, offset, value, true);
            // 3. TODO: while recording, (dx, dy, dz) to rotation channel 0 of vehicle slot race car count + 7 +
            // 10 × group + index (Game::RecordRotation), read back during a replay (Game::GetReplayRotation), once
            // the race recorder exists.
            // 4.
            m_poseDisplay.Mult(&m_groundRotation);
            m_poseDisplay.RotateZ(Radians(dy));
            m_poseDisplay.RotateX(-Radians(dx));
            m_poseDisplay.RotateY(Radians(dz));
            m_poseDisplay.SetTranslation(static_cast<float>(-p.x), static_cast<float>(p.z),
                                         static_cast<float>(p.y + offset.y));
            // 5.
            m_roadBlocks.matrices[static_cast<size_t>(g * k_RoadBlocksPerGroup + i)] = m_poseDisplay;
            // 6.
            if (normalSpeed) {
                car.m_renderPositionInt = car.m_position;
                car.m_renderPosition = {static_cast<float>(car.m_position.x), static_cast<float>(car.m_position.y),
                                        static_cast<float>(car.m_position.z)};
                car.m_slowMotionStart = car.m_renderPosition;
            }
        }
    }
}

void Scene::PreRenderBlockingCars() {
    if (!RoadBlocksOn()) return;
    for (int g = 0; g < k_RoadBlockGroups; ++g) {
        for (int i = 0; i < m_roadBlocks.usedCounts[static_cast<size_t>(g)]; ++i) {
            CarSceneObject* object = BlockingCarObject(g, i);
            if (object == nullptr) continue;
            object->m_worldMatrix = m_roadBlocks.matrices[static_cast<size_t>(g * k_RoadBlocksPerGroup + i)];
            object->IsVisible();
        }
    }
}

void Scene::RenderBlockingCars() {
    if (!RoadBlocksOn() || g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    for (int g = 0; g < k_RoadBlockGroups; ++g) {
        for (int i = 0; i < m_roadBlocks.usedCounts[static_cast<size_t>(g)]; ++i) {
            CarSceneObject* object = BlockingCarObject(g, i);
            if (object == nullptr || !object->m_visible) continue;
            lib.m_matrices.position[0].PushMatrix();
            object->RenderCop(k_RenderFlagHeadlights, BlockingCar(g, i));
            lib.m_matrices.position[0].PopMatrix();
        }
    }
}
