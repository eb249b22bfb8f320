// The scene object tree on its own: placed-object attributes, power-ups, self-destroying objects and the
// object lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RaceFixture.h"
#include "app/Game.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"

namespace {

// A placed object without a model: enough for its attributes and movement.
class Placed : public StaticSceneObject {
public:
    Placed() : StaticSceneObject(0, 0) {}
};

TEST(SceneObjects, AttributeTextSetsWhatItNames) {
    const struct {
        const char* text;
        int jumpAngle;
        bool destroyable;
        bool invisible;
        int particleCount;
        int firstParticle;
    } cases[] = {
        {"jump_angle=45", -256, false, false, 0, 0},
        {" jump_angle \t= 30\r", -170, false, false, 0, 0},
        {"destroyable=all", 0, true, false, 0, 0},
        {"destroyable=player", 0, true, false, 0, 0},
        {"destroyable=some", 0, false, false, 0, 0},
        {"invisible", 0, false, false, 0, 0},                       // no '=': ignored
        {"invisible=true\nInvisible=false", 0, false, true, 0, 0},  // names are case-sensitive
        {"particles=1,2\nparticles=3", 0, false, false, 1, 3},
        {"particles=7,8,9,10,11,12,13", 0, false, false, 5, 7},  // lists stop at five
        {"particles=x", 0, false, false, 1, 0},                  // a malformed number reads as 0
    };
    for (const auto& c : cases) {
        Placed o;
        o.ParseObjectAttributes(c.text);
        EXPECT_EQ(o.m_attributes.jumpAngle, c.jumpAngle) << c.text;
        EXPECT_EQ(o.m_attributes.destroyable, c.destroyable) << c.text;
        EXPECT_EQ(o.m_attributes.invisible, c.invisible) << c.text;
        EXPECT_EQ(o.m_attributes.particleCount, c.particleCount) << c.text;
        EXPECT_EQ(o.m_attributes.particles[0], c.firstParticle) << c.text;
    }
}

// Lines, names and values past their limits are cut there, never read or written beyond.
TEST(SceneObjects, OverlongAttributeTextIsCutAtItsLimits) {
    const std::string longName(400, 'n');
    const std::string text = longName + "=true\nsounds=" + std::string(600, '4') + "\nbillboard=true";
    Placed o;
    o.ParseObjectAttributes(text.c_str());
    EXPECT_TRUE(o.m_attributes.billboard);
    EXPECT_EQ(o.m_attributes.soundCount, 1);

    char name[k_AttributeNameMax + 1] = {0};
    char value[k_AttributeValueMax + 1] = {0};
    SceneObject::ParseLineAttribute((std::string(150, 'a') + "=" + std::string(300, 'b')).c_str(), name, value);
    EXPECT_EQ(std::string(name), std::string(k_AttributeNameMax, 'a'));
    EXPECT_EQ(std::string(value), std::string(k_AttributeValueMax, 'b'));
}

// A spawned object takes over the lists and flags of its original, but not billboard or crash on landing.
TEST(SceneObjects, CopiedAttributesLeaveTheDrawingFlags) {
    Placed original;
    original.ParseObjectAttributes(
        "particles=4\nsounds=9\ncollision=static\nbillboard=true\nactivate_crash_on_landing=true");
    ObjAttributes copy;
    copy = original.m_attributes;
    EXPECT_EQ(copy.particleCount, 1);
    EXPECT_EQ(copy.sounds[0], 9);
    EXPECT_TRUE(copy.staticCollision);
    EXPECT_FALSE(copy.billboard);
    EXPECT_FALSE(copy.crashOnLanding);
}

// A scene with nothing loaded, published through the game.
class EmptySceneTest : public testing::Test {
protected:
    void SetUp() override { game->m_pScene = std::make_unique<Scene>(); }
    Scene& scene() { return *game->m_pScene; }
    ScopedGame game;
};

// An object that asks to be destroyed is gone after its Update, which says so; the others stay in order.
TEST_F(EmptySceneTest, AnUpdateThatDestroysItsObjectReturnsAtOnce) {
    auto* first = new Placed();
    auto* second = new Placed();
    scene().m_spawnedObjects.Add(first);
    scene().m_spawnedObjects.Add(second);
    first->m_destroyRequest = true;
    EXPECT_TRUE(first->Update());
    ASSERT_EQ(scene().m_spawnedObjects.Count(), 1);
    EXPECT_EQ(scene().m_spawnedObjects[0], second);
    EXPECT_FALSE(second->Update());
    // One not among the spawned objects is never deleted by its request.
    Placed placed;
    placed.m_destroyRequest = true;
    EXPECT_FALSE(placed.Update());
}

// A power-up whose object cannot be loaded is never available and is never tested or picked.
TEST_F(EmptySceneTest, APowerupThatDidNotLoadStaysUnavailable) {
    CPowerup powerup;
    Vector3d at(10.0f, 20.0f, 0.0f);
    powerup.Spawn(POWERUP_TYPE_NITRO_1, 0, &at);
    EXPECT_FALSE(powerup.m_available);
    powerup.Respawn(true);
    EXPECT_FALSE(powerup.m_available);
    EXPECT_FALSE(powerup.Update());
    powerup.Render(0u);
}

TEST_F(EmptySceneTest, PowerupsPickAndComeBackByType) {
    const struct {
        int type;
        int objectId;
        bool backUnforced;
    } cases[] = {
        {POWERUP_TYPE_NITRO_1, 500, true},
        {POWERUP_TYPE_TOKEN_A, 502, false},
        {POWERUP_TYPE_EMPTY, 506, true},
        {POWERUP_TYPE_TOKEN_B, 503, false},
        {99, 500, true},
    };
    for (const auto& c : cases) {
        CPowerup p;
        p.m_powerupType = c.type;
        p.m_loaded = true;  // as if its object had loaded
        EXPECT_EQ(p.GetAnmByType(), c.objectId) << c.type;
        const int before = game->GetAchievementCrtStatus(7);
        p.m_available = false;
        p.Pick(nullptr, nullptr);
        EXPECT_EQ(game->GetAchievementCrtStatus(7), before + 1) << c.type;
        p.Respawn(false);
        EXPECT_EQ(p.m_available, c.backUnforced) << c.type;
        p.Respawn(true);
        EXPECT_TRUE(p.m_available) << c.type;
    }
}

// The scene's step over its spawned objects: one that destroys itself leaves the list, and the object that moves
// into its place still takes its step.
TEST_F(RaceTest, ASelfDestroyingSpawnedObjectLetsTheNextOneStep) {
    ASSERT_NE(LoadRace({.sceneId = 3, .city = 2}), nullptr);
    Scene& scene = *game->m_pScene;
    ASSERT_GT(scene.m_animatedObjects.Size(), 0);
    const int animatedId = scene.m_animatedObjects[0]->ObjectId();  // a kind the step updates
    scene.DestroyAllSpawnedObjects();
    auto* first = new StaticSceneObject(animatedId, 0);
    auto* second = new StaticSceneObject(animatedId, 1);
    scene.m_spawnedObjects.Add(first);
    scene.m_spawnedObjects.Add(second);
    first->m_destroyRequest = true;
    second->SetAcceleration(3, 30.0f);
    scene.UpdateSpawnedObjects();
    ASSERT_EQ(scene.m_spawnedObjects.Count(), 1);
    EXPECT_EQ(scene.m_spawnedObjects[0], second);
    EXPECT_EQ(second->m_accelerationSteps, 2);
    EXPECT_FLOAT_EQ(second->GetMoveSpeed(), 10.0f);
}

// Driven over in a race, a repair power-up mends the player's own body: 25 % and 50 % of a zone's full 300.
TEST_F(RaceTest, ARepairPowerupMendsThePlayersBody) {
    ASSERT_NE(LoadRace({.sceneId = 3, .city = 2}), nullptr);
    Scene& scene = *game->m_pScene;
    ASSERT_FALSE(scene.m_powerups.empty());
    ASSERT_NE(scene.m_carBodies.player, nullptr);
    const CCar& car = *scene.GetPlayerCar();
    const Vector3d under(-static_cast<float>(car.m_position.x), static_cast<float>(car.m_position.z),
                         static_cast<float>(car.m_position.y));
    scene.m_race.startCountdown = 0;
    const struct {
        int type;
        int zoneAfter;
    } cases[] = {{POWERUP_TYPE_DAMAGE_1, 300 - 75}, {POWERUP_TYPE_DAMAGE_2, 300 - 150}};
    for (const auto& c : cases) {
        CPowerup& powerup = *scene.m_powerups[0];
        powerup.m_powerupType = c.type;
        powerup.m_available = true;
        powerup.SetPosition(under);
        LookFrom(Vector3d(under.x, under.y - 600.0f, under.z + 300.0f), under);
        scene.m_carBodies.player->m_damageZones.fill(300);
        powerup.Update();
        EXPECT_FALSE(powerup.m_available) << c.type;
        for (int zone : scene.m_carBodies.player->m_damageZones) EXPECT_EQ(zone, c.zoneAfter) << c.type;
    }
}

// Far to near by default, near to far when ascending; insertion by position walks from the head.
TEST(SceneObjects, ObjectListsKeepTheirOrder) {
    Placed a, b, c, d;
    a.m_cameraDistance2 = 10.0f;
    b.m_cameraDistance2 = 30.0f;
    c.m_cameraDistance2 = 20.0f;
    ObjectList far;
    for (Placed* o : {&a, &b, &c}) far.InsertObjectWithSort(o, false);
    EXPECT_EQ(far.head, &b);
    EXPECT_EQ(b.m_pNext, &c);
    EXPECT_EQ(c.m_pNext, &a);
    EXPECT_EQ(far.tail, &a);

    ObjectList near;
    for (Placed* o : {&a, &b, &c}) near.InsertObjectWithSort(o, true);
    EXPECT_EQ(near.head, &a);
    EXPECT_EQ(a.m_pNext, &c);
    EXPECT_EQ(c.m_pNext, &b);

    near.count = 3;
    near.InsertObjectInListOnPosition(&d, 2);  // after the first link from the head: a, c, d, b
    EXPECT_EQ(c.m_pNext, &d);
    EXPECT_EQ(d.m_pNext, &b);
}

}  // namespace
