// The bodies of a race's placed objects: a static or ramp body for every collidable or ramp object, a movable
// body for every object a car can knock away, and the per-step pass of every race and police car against them.
#include <algorithm>
#include <array>
#include <cmath>

#include "Lib3D/math/FixedPoint.h"
#include "ids/PointEvents.h"
#include "vehicle/Car.h"
#include "vehicle/CollideCar.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/MapSceneObject.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

using namespace Lib3D_NameSpace;

namespace {

constexpr int32_t k_MetalObjectA = 2680;  // the metal bins
constexpr int32_t k_MetalObjectB = 2689;
constexpr int32_t k_SmashEventEvery = 10;  // a knocked object is reported once every ten hits
constexpr std::array<int32_t, 15> k_WoodenObjects = {1540, 1541, 1543, 1544, 1545, 1546, 1554, 1758,
                                                     1857, 1859, 1998, 2431, 2432, 2447, 2448};

// An object gets a body when its placed flag 0x10 is set or it has a ramp byte.
// AddStaticCollisionBodies runs this test twice, once to count and once to build, so both passes
// must pick the same objects.
bool Selected(const IMapSceneObject& o) {
    return (o.GetPlacedFlags() & k_PlacedStaticCollision) != 0 || o.HasRampByte();
}

// The four top corners of the object's model box in physics space: rotated by the model's base rotation, then
// placed by the object's matrix; render (x, y, z) is physics (−x, z, y), truncated.
std::array<Vector4s, 4> TopCorners(const IMapSceneObject& o, const Vector3d& low, const Vector3d& high) {
    const Quat q = o.GetModelQuaternion();
    CMatrix rotation;
    rotation.SetQuaternion(q.x, q.y, q.z, q.w);
    std::array<Vector4s, 4> corners{};
    for (int u = 0; u < 4; ++u) {
        // The order is fixed by u: corner 0 is (high x, high y), 1 (low x, high y), 2 (high x, low
        // y) and 3 (low x, low y), all at high z. RampBody relies on it when it lowers corners 0
        // and 2.
        const float local[3] = {(u % 2) != 0 ? low.x : high.x, u >= 2 ? low.y : high.y, high.z};
        float rotated[3] = {0.0f, 0.0f, 0.0f};
        rotation.TransformVector(rotated, local);
        float world[3] = {0.0f, 0.0f, 0.0f};
        o.GetObjectMatrix().TransformVector(world, rotated);
        // A world point (10.7, 20.2, 5.9) becomes physics (−10, 5, 20), each part cut towards
        // zero.
        corners[static_cast<size_t>(u)] =
            Vector4s(static_cast<int32_t>(-world[0]), static_cast<int32_t>(world[2]), static_cast<int32_t>(world[1]));
    }
    return corners;
}

std::unique_ptr<CStaticCollisionBody> StaticBody(const IMapSceneObject& o, const std::array<Vector4s, 4>& c,
                                                 const Vector3d& low, const Vector3d& high) {
    auto body = std::make_unique<CStaticCollisionBody>();
    body->SetBoxFromVertices(c[0], c[1], c[2], c[3]);
    body->m_bodyType = BODY_TYPE_OBJECT;
    // The four vertices all lie on the top face, so the vertical centre and half height are filled
    // in separately: the centre from the object's render z, which is physics y, and the half
    // height from the model box. A box from z −10 to 30 gives 20.
    body->m_centre.y = static_cast<int32_t>(o.GetTranslation().z);
    body->m_height = static_cast<int32_t>((high.z - low.z) * 0.5f);
    return body;
}

std::unique_ptr<CStaticCollisionBody> RampBody(std::array<Vector4s, 4> c, const Vector3d& low, const Vector3d& high) {
    auto ramp = std::make_unique<CRampCollisionBody>();
    const int32_t h = static_cast<int32_t>(std::fabs(high.z - low.z));
    ramp->m_rampHeight = h;
    // The box is built while all four corners still stand at the top. Only then do 0 and 2 drop by
    // h, which leaves corners 1 and 3 as the top edge of the slope and 0 and 2 as its foot. The
    // array is a copy, so the caller's corners keep their height.
    ramp->SetBoxFromVertices(c[0], c[1], c[2], c[3]);
    c[0].y -= h;
    c[2].y -= h;
    ramp->m_slopeAngle = Atan2i(2 * ramp->m_extentA, h);
    ramp->m_topHeight = c[1].y;
    // One edge runs down the slope and the other along its top, both from corner 1, so their cross
    // product is the normal of the sloping face.
    Vector4s s = c[0] - c[1];
    Vector4s t = c[3] - c[1];
    s.Normalize();
    t.Normalize();
    const Vector4s n = s.CrossShift(t);
    ramp->m_planeA = n.x;
    // A zero B becomes 1, so solving the plane for the height, y = −(Ax + Cz + D) / B, cannot
    // divide by zero.
    ramp->m_planeB = n.y != 0 ? n.y : 1;
    ramp->m_planeC = n.z;
    // D is chosen so that Ax + By + Cz + D is zero at corner 1, which puts the plane through the
    // top of the ramp.
    ramp->m_planeD =
        -Add32(Add32(Mul32(ramp->m_planeA, c[1].x), Mul32(ramp->m_planeB, c[1].y)), Mul32(ramp->m_planeC, c[1].z));
    ramp->m_bodyType = BODY_TYPE_RAMP;
    return ramp;
}

// A car rising after a launch off a jump object passes over every body.
bool RisingFromLaunch(const CCar& car) { return car.m_launch.launched != 0 && car.m_launch.verticalSpeed > 0; }

float GroundDistance(const Vector4s& a, const Vector4s& b) {
    // Converting before subtracting and squaring avoids integer overflow on large coordinates. The
    // height difference is left out on purpose of a ground distance.
    const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float dz = static_cast<float>(a.z) - static_cast<float>(b.z);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Returns 0 and adds nothing once k_MaxMovableBodies slots are taken. Only the low eight bits of
// value are kept, so 300 is stored as 44.
int CMap::AddCollidableBody(int objectIndex, int value) {
    if (m_movableCount >= k_MaxMovableBodies) return 0;
    auto body = std::make_unique<CCollidableBody>();
    body->m_objectIndex = objectIndex;
    body->m_value = static_cast<uint8_t>(value);
    body->m_active = 1;
    body->m_collidable = 1;
    m_movables[static_cast<size_t>(m_movableCount)] = std::move(body);
    ++m_movableCount;
    return 1;
}

void CMap::AddStaticCollisionBodies(IMapSceneObject* const* objects, int count) {
    // Everything below this index is a plain map box and everything from it on a placed object's
    // body, which CollideCarsWithBGObjects uses to decide its cast. The map's boxes must therefore
    // be in before this call, and a second call would move the border past the bodies of the
    // first.
    m_mapBoxCount = m_bodyCount;
    int selected = 0;
    for (int o = 0; o < count; ++o)
        if (objects[o] != nullptr && Selected(*objects[o])) ++selected;
    if (selected == 0) return;
    m_bodies.reserve(m_bodies.size() + static_cast<size_t>(selected));
    m_bodyKinds.reserve(m_bodyKinds.size() + static_cast<size_t>(selected));
    for (int o = 0; o < count; ++o) {
        IMapSceneObject* object = objects[o];
        if (object == nullptr || !Selected(*object)) continue;
        Vector3d low;
        Vector3d high;
        object->GetModelBox(low, high);
        const std::array<Vector4s, 4> corners = TopCorners(*object, low, high);
        // The ramp byte wins over the static flag: an object with both becomes a ramp.
        std::unique_ptr<CStaticCollisionBody> body =
            object->HasRampByte() ? RampBody(corners, low, high) : StaticBody(*object, corners, low, high);
        body->m_objectIndex = o;
        body->m_owner = object;
        // The object gets a plain pointer while m_bodies takes ownership on the next line. Moving
        // the unique_ptr or growing the vector does not move the body itself, so the pointer holds
        // as long as the entry does.
        object->SetCollisionBody(body.get());
        m_bodies.push_back(std::move(body));
        m_bodyKinds.push_back(0);
        ++m_bodyCount;
    }
}

// Runs once per step: fixed bodies first, then movable ones. Each contact overwrites m_hitSoundId,
// so the last one decides the sound. During the start countdown nothing runs, flying objects
// included.
void CMap::CollideCarsWithBGObjects(const CMultiArray<CCar*>& cars) {
    if (g_carRace.startCountdown > 0) return;
    m_hitSoundId = k_HitSoundPlain;
    for (int i = 0; i < m_bodyCount; ++i) {
        CCollisionBody& body = *m_bodies[static_cast<size_t>(i)];
        CStaticCollisionBody* placed = i >= m_mapBoxCount ? static_cast<CStaticCollisionBody*>(&body) : nullptr;
        if (placed != nullptr && placed->m_enabled == 0) continue;
        for (int j = 0; j < cars.Size(); ++j) {
            CCar* car = cars[j];
            if (car == nullptr || RisingFromLaunch(*car)) continue;
            // Read before the collision call, so the pass-over test and the fall test below work
            // from the same state.
            const bool airborne = (car->m_stateFlags & CAR_STATE_AIRBORNE) != 0;
            if (placed != nullptr && airborne && placed->m_owner != nullptr &&
                placed->m_owner->PassesOverAirborneCars())
                continue;
            if (CCollideCar::CollideCarWithStaticCollider(*car, body, true, true) == 0) continue;
            m_hitSoundId = k_HitSoundPlain;
            if (placed == nullptr) continue;
            if (placed->m_owner != nullptr)
                placed->m_owner->OnBodyCollided(j, GroundDistance(body.m_centre, car->m_collisionBody.m_centre));
            // Only an airborne car that is lower than in its previous position counts as falling
            // onto the object; one still climbing does not.
            if (airborne && car->m_position.y < car->m_prevPosition.y) car->m_collisionFlags |= COLLISION_FALL;
        }
    }
    for (int k = 0; k < m_movableCount; ++k) {
        CCollidableBody& body = *m_movables[static_cast<size_t>(k)];
        if (body.m_active == 0) continue;
        // A body that is no longer collidable only moves itself and is not tested against cars.
        if (body.m_collidable == 0) {
            body.Update();  // flying
            continue;
        }
        for (int j = 0; j < cars.Size(); ++j) {
            CCar* car = cars[j];
            if (car == nullptr || RisingFromLaunch(*car)) continue;
            if (CCollideCar::CollideCarWithStaticCollider(*car, body, false, false) == 0) continue;
            // The remainder is zero at counts 0, 10 and 20, so counts 1 to 9 report nothing.
            if (car->m_eventCounters[0][POINT_EVENT_RESERVED_1] % k_SmashEventEvery == 0)
                car->NotifyEvent(POINT_EVENT_OBJECT_SMASHED, 1);
            // Without a scene the id is 0, which is in neither list, and the plain sound results.
            const int id = m_scene != nullptr ? m_scene->ObjectIdAt(body.m_objectIndex) : 0;
            if (id == k_MetalObjectA || id == k_MetalObjectB)
                m_hitSoundId = k_HitSoundMetal;
            else if (IsWoodenObject(id) != 0)
                m_hitSoundId = k_HitSoundWood;
            else
                m_hitSoundId = k_HitSoundPlain;
            body.Collide(car);
        }
    }
}

int CMap::IsWoodenObject(int objectId) {
    return std::find(k_WoodenObjects.begin(), k_WoodenObjects.end(), objectId) != k_WoodenObjects.end() ? 1 : 0;
}
