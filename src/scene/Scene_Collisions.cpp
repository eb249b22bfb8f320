// The collision phase of a logic step: which cars the vehicle code collides with each other, with the traffic and
// with the road-side objects, and the scene's own jump ramps and breakable objects. Pairs of the car list collide
// once, the earlier car first; an AI car far from the player's car sits the step out, so the far end of the
// field costs nothing.
#include <algorithm>
#include <cstdint>

#include "Lib3D/math/FixedPoint.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Lib3D.h"
#include "app/Game.h"
#include "audio/SoundManager.h"
#include "ids/PointEvents.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_ReachStep = 16;  // the distance is measured in sixteenths, so its square stays in 32 bits
constexpr float k_CarPointRadius = 10.0f;
constexpr int k_SmashEventEvery = 10;
constexpr int k_ObjectHitPriority = 2;
constexpr int32_t k_LapEndSections = 100;  // a car past this section stands just before the finish line
constexpr int32_t k_LastQuarter = 3;

// 16 × √((dx/16)² + (dz/16)²), the horizontal distance between two cars.
int32_t HorizontalDistance(const Vector4s& a, const Vector4s& b) {
    const int64_t dx = (a.x - b.x) / k_ReachStep;
    const int64_t dz = (a.z - b.z) / k_ReachStep;
    const int64_t sum = std::min<int64_t>(dx * dx + dz * dz, UINT32_MAX);
    return k_ReachStep * Lib3D_NameSpace::ISqrt(static_cast<uint32_t>(sum));
}

// The sound id of a dynamic object: the first of its `sounds` list, −1 without one.
int16_t ObjectSoundId(const ObjAttributes& a) {
    return a.soundCount > 0 ? static_cast<int16_t>(a.sounds[0]) : static_cast<int16_t>(-1);
}

}  // namespace

// --- Cars against cars, traffic, road blocks and the road side ---------------------------------------------------

bool Scene::CollidesThisStep(CCar& a, CCar* player, bool& ahead) {
    ahead = false;
    if (player != nullptr && !a.IsLocalCar() && HorizontalDistance(a.m_position, player->m_position) > k_CollisionReach)
        return false;
    if (!a.IsCarCollidable()) return false;
    if (&a == player) {
        ahead = true;
    } else if (player != nullptr) {
        const Vector4s forward = player->GetCarForwardShifted12();
        const int64_t dot = static_cast<int64_t>(forward.x) * (a.m_position.x - player->m_position.x) +
                            static_cast<int64_t>(forward.y) * (a.m_position.y - player->m_position.y) +
                            static_cast<int64_t>(forward.z) * (a.m_position.z - player->m_position.z);
        ahead = dot > 0;
    }
    return true;
}

void Scene::VisitCarCollisionPairs(const std::function<void(CCar& a, CCar* b, bool ahead)>& visit) {
    CCar* player = GetPlayerCar();
    for (int i = 0; i < m_cars.Size(); ++i) {
        CCar* a = m_cars[i];
        bool ahead = false;
        if (a == nullptr || !CollidesThisStep(*a, player, ahead)) continue;
        for (int j = i + 1; j < m_cars.Size(); ++j) {
            CCar* b = m_cars[j];
            if (b != nullptr && b->IsCarCollidable()) visit(*a, b, ahead);
        }
        visit(*a, nullptr, ahead);
    }
}

void Scene::UpdateCarCollisions() {
    const RoadStruct* road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
    StaticArray<CTrafficCar>& traffic = m_traffic.cars;
    for (int i = 0; i < traffic.Size(); ++i) traffic[i].ClearCollision();
    for (int i = 0; i < m_cars.Size(); ++i) {
        if (m_cars[i] != nullptr) m_cars[i]->ClearCollision();
    }
    const bool withTraffic = m_trafficExists && traffic.Size() > 0;
    VisitCarCollisionPairs([&](CCar& a, CCar* b, bool ahead) {
        if (b != nullptr) {
            a.CollideWithCar(b, ahead);
            return;
        }
        if (withTraffic) a.CollideWithTrafic(traffic, road, true);
        ForEachCollidableBlockingCar([&](CCar& block) { a.CollideWithCar(&block, ahead); });
    });
    // The road blocks against each other, each pair in both orders.
    ForEachCollidableBlockingCar([&](CCar& block) {
        ForEachCollidableBlockingCar([&](CCar& other) {
            if (&other != &block) block.CollideWithCar(&other, true);
        });
    });
    if (m_pMap != nullptr) m_pMap->CollideCarsWithBGObjects(m_cars);
    CollideCarsWithDynamicObjects();
}

// --- Jump ramps and breakable objects ----------------------------------------------------------------------------

void Scene::CollideCarsWithDynamicObjects() {
    const RoadStruct* road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
    CCar* player = GetPlayerCar();
    for (int c = 0; c < m_cars.Size(); ++c) {
        CCar* car = m_cars[c];
        if (car == nullptr) continue;
        const Vector3d point(static_cast<float>(-car->m_position.x), static_cast<float>(car->m_position.z),
                             static_cast<float>(car->m_position.y));
        for (int k = 0; k < m_animatedObjects.Size(); ++k) {
            auto* object = dynamic_cast<StaticSceneObject*>(m_animatedObjects[k]);
            if (object == nullptr) continue;
            const ObjAttributes& a = object->m_attributes;
            const float radius = object->m_pAniMgr ? object->m_pAniMgr->GetBoundingRadius() : 0.0f;
            if (a.jumpObject) {
                const bool grounded = (car->m_stateFlags & (CAR_STATE_AIRBORNE | CAR_STATE_REVERSING)) == 0;
                if (Lib3D::IsIntersectionOccurs(point, object->GetTranslation(), k_CarPointRadius, radius) &&
                    grounded && car->GetSpeed() > car->m_speed60 && road != nullptr) {
                    car->m_jump.jumpScale = k_RampJumpScale;
                    car->InitJump(road, static_cast<float>(a.jumpAngle));
                }
            }
            if (a.destroyable && object->GetCrtAnim() != k_ObjectSmashedAnim && car == player &&
                Lib3D::IsIntersectionOccurs(point, object->GetTranslation(), k_CarPointRadius, radius)) {
                TriggerSoundForObjectCollision(ObjectSoundId(a));
                if (car->m_eventCounters[0][POINT_EVENT_RESERVED_1] % k_SmashEventEvery == 0)
                    car->NotifyEvent(POINT_EVENT_OBJECT_SMASHED, 1);
                object->SetAnim(k_ObjectSmashedAnim, false, 100);
                if (m_pGame != nullptr) m_pGame->IncAchievementCrtStatus(k_SmashAchievement);
                if (object->m_destroyScript != -1) RunScript(object->m_destroyScript);
            }
        }
    }
}

void Scene::TriggerSoundForObjectCollision(int id) {
    if (id != k_ObjectHitSoundId) return;
    if (SoundManager::SamplePlaying(k_SampleObjectHit) == 1) return;
    SoundManager::SampleStart(k_SampleObjectHit, false, k_ObjectHitPriority);
}

// --- Lap quadrants -------------------------------------------------------------------------------------------------

void Scene::ResetCarsQuadrant() {
    for (int i = 0; i < m_cars.Size(); ++i) {
        CCar* car = m_cars[i];
        if (car == nullptr) continue;
        const bool nearFinish = car->m_section > k_LapEndSections || car->GetPrevSectionIndexCar(1) > k_LapEndSections;
        car->m_lapQuarter = nearFinish ? k_LastQuarter : 0;
        car->m_lapQuarterState = nearFinish ? -1 : 0;
    }
}
