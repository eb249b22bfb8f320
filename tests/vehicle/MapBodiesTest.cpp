// The bodies of placed objects and the per-step body pass, against stand-ins for the scene's objects.
#include <gtest/gtest.h>

#include <memory>

#include "vehicle/Car.h"
#include "vehicle/CollideCar.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/MapSceneObject.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

// A placed object with a 200 × 100 × 40 model box, unrotated, standing at render (1000, 2000, 30).
class StandInObject : public IMapSceneObject {
public:
    // The matrix places the 200 × 100 × 40 model box at render x 900 to 1100, y 1950 to 2050 and z
    // 30 to 70. The expected bodies in the tests below are worked out from these numbers.
    StandInObject(uint32_t flags, bool ramp) : m_flags(flags), m_ramp(ramp) {
        m_matrix.LoadIdentity();
        m_matrix.DefTranslate(1000.0f, 2000.0f, 30.0f);
    }
    uint32_t GetPlacedFlags() const override { return m_flags; }
    bool HasRampByte() const override { return m_ramp; }
    void GetModelBox(Vector3d& first, Vector3d& second) const override {
        first = Vector3d(-100.0f, -50.0f, 0.0f);
        second = Vector3d(100.0f, 50.0f, 40.0f);
    }
    Quat GetModelQuaternion() const override { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    const CMatrix& GetObjectMatrix() const override { return m_matrix; }
    // Repeats the translation put into m_matrix by the constructor; change both together, or the
    // object would report two different places.
    Vector3d GetTranslation() const override { return {1000.0f, 2000.0f, 30.0f}; }
    bool PassesOverAirborneCars() const override { return false; }
    // Keeps the pointer so that a test can reach the body; it stays null for an object that is
    // given none.
    void SetCollisionBody(CStaticCollisionBody* body) override { m_body = body; }
    void OnBodyCollided(int carIndex, float distance) override {
        m_hitBy = carIndex;
        m_distance = distance;
    }

    CStaticCollisionBody* m_body = nullptr;
    // -1 means not hit, since 0 is a valid car index.
    int m_hitBy = -1;
    float m_distance = -1.0f;

private:
    uint32_t m_flags = 0;
    bool m_ramp = false;
    CMatrix m_matrix;
};

class StandInScene : public IMapScene {
public:
    // Only index 0 has an id, so a body must be added with object index 0 to get the id of the
    // case under test.
    int ObjectIdAt(int objectIndex) const override { return objectIndex == 0 ? m_id : 0; }
    int m_id = 0;
};

// A 400 × 160 car standing still at p, heading along +z.
std::unique_ptr<CCar> CarAt(const Vector4s& p) {
    auto car = std::make_unique<CCar>(0);
    car->m_mesh = std::make_unique<CMesh>();
    car->m_mesh->m_lengthFront = 200;
    car->m_mesh->m_lengthRear = 200;
    car->m_mesh->m_halfWidth = 80;
    car->m_mesh->m_height = 100;
    car->UpdateDirectionVector();
    car->m_position = p;
    // With both positions equal the car has no displacement in this step, so any overlap comes
    // from where it was placed.
    car->m_prevPosition = p;
    return car;
}

class MapBodies : public ::testing::Test {
protected:
    // g_carRace is global: a startCountdown left over from one test would keep cars from colliding
    // in the next.
    void SetUp() override { g_carRace = RaceContext(); }
    void TearDown() override { g_carRace = RaceContext(); }
    CMap map;
};

}  // namespace

TEST_F(MapBodies, PlacedObjectsBecomeStaticAndRampBodies) {
    StandInObject plain(k_PlacedStaticCollision, false);
    StandInObject ramp(0, true);
    StandInObject scenery(0, false);  // neither flag: no body
    IMapSceneObject* objects[] = {&plain, &scenery, &ramp};
    map.AddStaticCollisionBodies(objects, 3);
    ASSERT_EQ(map.m_bodyCount, 2);
    EXPECT_EQ(map.m_mapBoxCount, 0);
    EXPECT_EQ(scenery.m_body, nullptr);

    // Top corners (physics): (−1100, 70, 2050), (−900, 70, 2050), (−1100, 70, 1950), (−900, 70, 1950).
    const CStaticCollisionBody& a = *plain.m_body;
    EXPECT_EQ(a.m_bodyType, BODY_TYPE_OBJECT);
    EXPECT_EQ(a.m_centre, Vector4s(-1000, 30, 2000));  // y is the object's height
    // Physics x is minus render x, physics y is render z and physics z is render y. The model's y
    // side therefore runs along +z with half extent 50, and its x side along -x with half extent
    // 100, each less the margin.
    EXPECT_EQ(a.m_axisA, Vector4s(0, 0, 4096));
    EXPECT_EQ(a.m_extentA, 50 - k_BoxExtentMargin);
    EXPECT_EQ(a.m_axisB, Vector4s(-4096, 0, 0));
    EXPECT_EQ(a.m_extentB, 100 - k_BoxExtentMargin);
    EXPECT_EQ(a.m_height, 20);
    EXPECT_EQ(a.m_objectIndex, 0);
    EXPECT_EQ(a.m_owner, &plain);

    // The ramp's low edge (corners 0 and 2, x = −1100) sits 40 below its top edge (x = −900, y = 70).
    const auto& r = static_cast<const CRampCollisionBody&>(*ramp.m_body);
    EXPECT_EQ(r.m_bodyType, BODY_TYPE_RAMP);
    EXPECT_EQ(r.m_rampHeight, 40);
    EXPECT_EQ(r.m_topHeight, 70);
    // The index is the object's place in the array passed in, not the body's number: the skipped
    // scenery still takes up index 1.
    EXPECT_EQ(r.m_objectIndex, 2);
    EXPECT_NEAR(r.GetGroundY(-900, 2000), 70, 1);
    EXPECT_NEAR(r.GetGroundY(-1100, 2000), 30, 1);
    // Halfway between the edges gives halfway between 30 and 70; z 1960 instead of 2000 changes
    // nothing, as the slope runs along x only.
    EXPECT_NEAR(r.GetGroundY(-1000, 1960), 50, 1);
    EXPECT_EQ(map.m_bodyKinds.size(), 2u);

    // Called again with nothing selected, the map-box count still follows the bodies that exist.
    map.AddStaticCollisionBodies(objects + 1, 1);
    // The first call added two bodies yet left this at 0, and this one adds none yet gives 2: it
    // counts the bodies present before the call's own.
    EXPECT_EQ(map.m_mapBoxCount, 2);
}

TEST_F(MapBodies, MovableBodiesStopAt1023) {
    for (int i = 0; i < k_MaxMovableBodies; ++i) ASSERT_EQ(map.AddCollidableBody(i, 4), 1);
    // A full list refuses the body by returning 0 and leaves the count as it was.
    EXPECT_EQ(map.AddCollidableBody(k_MaxMovableBodies, 4), 0);
    EXPECT_EQ(map.m_movableCount, k_MaxMovableBodies);
    EXPECT_EQ(map.m_movables[5]->m_objectIndex, 5);
    EXPECT_EQ(map.m_movables[5]->m_value, 4);
}

TEST_F(MapBodies, KnockedObjectsAskForTheirHitSound) {
    StandInScene scene;
    map.m_scene = &scene;
    const struct {
        int id;
        int sound;
    } cases[] = {{1540, k_HitSoundWood},
                 {2448, k_HitSoundWood},
                 {2680, k_HitSoundMetal},
                 {2689, k_HitSoundMetal},
                 {1542, k_HitSoundPlain}};
    for (const auto& c : cases) {
        // A new map for each case, as a body that has been knocked away is no longer collidable.
        CMap m;
        m.m_scene = &scene;
        scene.m_id = c.id;
        ASSERT_EQ(m.AddCollidableBody(0, 4), 1);
        // The box spans about z 110 to 190 and x -40 to 40, inside the car's front half (z up to
        // 200, x -80 to 80), so they overlap from the start.
        m.m_movables[0]->SetBox(Vector4s(0, 0, 150), Vector4s(4096, 0, 0), Vector4s(0, 0, 4096), 40, 40);
        std::unique_ptr<CCar> car = CarAt(Vector4s(0, 0, 0));
        CCar* list[] = {car.get()};
        const CMultiArray<CCar*> cars(list, 1, nullptr, 0);

        g_carRace.startCountdown = 3;  // before the start nothing collides
        m.m_hitSoundId = 0;
        m.CollideCarsWithBGObjects(cars);
        EXPECT_EQ(m.m_hitSoundId, 0) << c.id;
        EXPECT_EQ(m.m_movables[0]->m_collidable, 1) << c.id;

        g_carRace.startCountdown = 0;
        // Car and box have not been moved since the pass above; only the countdown differs, so it
        // alone held the collision back.
        m.CollideCarsWithBGObjects(cars);
        EXPECT_EQ(m.m_hitSoundId, c.sound) << c.id;
        EXPECT_EQ(m.m_movables[0]->m_collidable, 0) << c.id;  // knocked away: it flies from now on
    }
    EXPECT_EQ(CMap::IsWoodenObject(1758), 1);
    EXPECT_EQ(CMap::IsWoodenObject(1542), 0);
}

TEST_F(MapBodies, CarsHitPlacedObjectBodies) {
    StandInObject plain(k_PlacedStaticCollision, false);
    IMapSceneObject* objects[] = {&plain};
    map.AddStaticCollisionBodies(objects, 1);
    // The car's front (z up to 1900 + 200) reaches into the body (z from 1950).
    std::unique_ptr<CCar> car = CarAt(Vector4s(-1000, 30, 1900));
    CCar* list[] = {nullptr, car.get()};
    const CMultiArray<CCar*> cars(list, 1, list + 1, 1);  // an empty race slot, then a police car
    map.CollideCarsWithBGObjects(cars);
    EXPECT_EQ(map.m_hitSoundId, k_HitSoundPlain);
    // The index runs on across both lists: the empty race slot is skipped but still counts as 0,
    // which makes the police car 1.
    EXPECT_EQ(plain.m_hitBy, 1);
    EXPECT_NE(car->m_collisionFlags & COLLISION_STATIC, 0);
    EXPECT_LT(car->m_position.z, 1900);  // put out of the body

    // A disabled body lets the car through.
    plain.m_hitBy = -1;
    plain.m_body->m_enabled = 0;
    car->m_position = car->m_prevPosition = Vector4s(-1000, 30, 1900);
    // The car was put back by hand, so its collision body from the first pass no longer matches
    // its position; clearing the flag marks it as not yet built.
    car->m_collisionBodyBuilt = 0;
    map.CollideCarsWithBGObjects(cars);
    EXPECT_EQ(plain.m_hitBy, -1);
}
