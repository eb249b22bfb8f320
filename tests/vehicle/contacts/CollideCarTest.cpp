// Collisions worked out by hand: sphere tests, the lanes and ground height of a straight road, a car against the
// road's left edge, the camera's sphere, the swept box test, a car-versus-car push, a knocked object's flight and
// the convex hull of a mesh.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestCar.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"
#include "vehicle/CollideCar.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/ConvexHull.h"

namespace {

using contact_test::RaceTest;
using contact_test::Section;
using contact_test::ShapeCar;

TEST(SphereTests, OverlapAndSquaredDistance) {
    EXPECT_TRUE(CCollideCar::TestSpheres({0, 0, 0}, 3, {4, 0, 3}, 2));   // 5 apart, radii sum 5
    EXPECT_FALSE(CCollideCar::TestSpheres({0, 0, 0}, 3, {4, 1, 3}, 2));  // √26 apart
    EXPECT_FALSE(CCollideCar::TestSpheres({0, 0, 0}, 1, {0, 9, 0}, 1));  // apart in height alone
    int d2 = 99;
    EXPECT_EQ(CCollideCar::TestDistance2({0, 0, 0}, {0, 3, 0}, 5, d2), 1);
    EXPECT_EQ(d2, -16);
    d2 = 99;
    EXPECT_EQ(CCollideCar::TestDistance2({0, 0, 0}, {4, 0, 4}, 5, d2), 0);  // 5.66 apart
    EXPECT_EQ(d2, 99);
}

// Lanes run between the cross-section points: lane k between points k and k + 1, points 256 apart from x = −1024.
TEST(RoadStrips, LanesOfAStraightRoad) {
    const RoadSection before = Section(0);
    const RoadSection current = Section(512);
    const struct { int x, lane; } cases[] = {{-600, 1}, {-400, 2}, {-100, 3}, {0, 3}, {100, 4}, {300, 5}, {600, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(CCollideCar::ComputeLaneForPosition(Vector2s(c.x, 256), &current, &before), c.lane) << c.x;
    }
}

TEST(RoadStrips, GroundHeightTruncatesTowardZero) {
    RoadSection s = Section(0);
    s.planeB[PLANE_NX][2] = 0;
    s.planeB[PLANE_NY][2] = 4096;
    s.planeB[PLANE_NZ][2] = -410;
    s.planeB[PLANE_D][2] = -4096 * 64;
    EXPECT_EQ(CCollideCar::GetGroundY(0, 1000, &s, nullptr, 2, 1), 164);   // 672144 / 4096 = 164.1
    EXPECT_EQ(CCollideCar::GetGroundY(0, -1000, &s, nullptr, 2, 1), -36);  // −147856 / 4096 = −36.1
    EXPECT_EQ(CCollideCar::GetGroundY(0, 1000, &s, nullptr, 2, 0), 0);     // plane A of that strip is empty
}

// --- The road's borders -----------------------------------------------------------------------------------------

class Borders : public RaceTest {
protected:
    void SetUp() override { ShapeCar(car, 100, 100, 50, 40, Vector4s(-768, 64, 256)); }
    CCar car{0};
    RoadSection before = Section(0);
    RoadSection current = Section(512);
};

// The rear corners reach 2 × 50 to each side: with the car's centre on the left edge (x = −768) they are 100
// beyond it. The push is depth + 2 along the wall's normal; the previous position moves too.
TEST_F(Borders, ACarOverTheLeftEdgeIsPushedBackKeepingItsVelocity) {
    car.m_prevPosition = Vector4s(-768, 64, 236);
    CCollideCar::CollideCarWithBorders(car, current, before);
    EXPECT_EQ(car.m_position, Vector4s(-666, 64, 256));
    EXPECT_EQ(car.m_prevPosition, Vector4s(-666, 64, 236));
    EXPECT_EQ(car.m_collisionFlags, COLLISION_WALL);
    EXPECT_EQ(car.m_borderSide, 1);
    EXPECT_EQ(car.m_borderDepth, 16);  // the separator at point 3 is 612 deep: 612 / 16, at most 16
    EXPECT_EQ(car.m_contact.staticContact[0], 512);
    EXPECT_EQ(car.m_contact.staticContact[1], 0);
}

TEST_F(Borders, CornersBeforeTheLineCountOnlyDuringTheStartCountdown) {
    car.m_position = car.m_prevPosition = Vector4s(-768, 64, -200);  // every outline point lies before z = 0
    Vector2s a(0, -768);                                             // (z, x) of the previous section's point 1
    Vector2s b(512, -768);
    int depth = -1;
    EXPECT_EQ(CCollideCar::CollideCarWithPlane(&car, a, b, depth, true, true), 0);
    EXPECT_EQ(depth, 0);
    g_carRace.startCountdown = 3;
    EXPECT_EQ(CCollideCar::CollideCarWithPlane(&car, a, b, depth, true, true), 1);
    EXPECT_EQ(depth, 100);
    Vector2s same = a;  // two coinciding wall points make no line
    EXPECT_EQ(CCollideCar::CollideCarWithPlane(&car, a, same, depth, true, true), 0);
}

TEST_F(Borders, LookAheadTestsTheLeftEdgeAheadAndTheRightEdgeNow) {
    car.m_position = Vector4s(-740, 64, 256);  // 28 inside the left edge, half width 50
    EXPECT_EQ(CCollideCar::WillCollideWithWall(car, current, before, 0), 1);
    car.m_position = Vector4s(-700, 64, 256);
    car.m_velocity = Vector4s(-20, 0, 0);
    EXPECT_EQ(CCollideCar::WillCollideWithWall(car, current, before, 0), 0);
    EXPECT_EQ(CCollideCar::WillCollideWithWall(car, current, before, 3), 1);  // 3 steps on: 8 inside
    car.m_position = Vector4s(730, 64, 256);
    EXPECT_EQ(CCollideCar::WillCollideWithWall(car, current, before, 0), 1);
}

TEST(CameraSphere, IsPushedOffTheLeftEdgeWithAUnitNormal) {
    Vector4s c(-758, 80, 256);  // 10 inside the edge, radius 20
    Vector2s normal;
    EXPECT_EQ(CCollideCar::CollideSphereWithBorders(c, 20, Section(512), Section(0), normal), 1);
    EXPECT_EQ(c, Vector4s(-748, 80, 256));
    EXPECT_EQ(normal, Vector2s(4096, 0));
    Vector4s middle(0, 80, 256);
    EXPECT_EQ(CCollideCar::CollideSphereWithBorders(middle, 20, Section(512), Section(0), normal), 0);
}

// --- Boxes ------------------------------------------------------------------------------------------------------

CCollisionBody Box(const Vector4s& centre, int extentA, int extentB) {
    CCollisionBody b;
    b.m_centre = centre;
    b.m_axisA = Vector4s(4096, 0, 0);
    b.m_axisB = Vector4s(0, 0, 4096);
    b.m_extentA = extentA;
    b.m_extentB = extentB;
    b.m_radius = 1;
    return b;
}

// What the swept box test gives back.
struct Swept {
    int result = 0;
    Vector4s pushA, pushB, contact, axis;
    int flagsA = 0;
    int flagsB = 0;
};

Swept Sweep(const CCollisionBody& a, const Vector4s& va, int sa, const CCollisionBody& b, const Vector4s& vb, int sb) {
    Swept s;
    s.result = CCollideCar::CollideBodies(a, va, sa, b, vb, sb, s.pushA, s.pushB, s.contact, s.flagsA, s.flagsB, s.axis,
                                          0, 0, false);
    return s;
}

TEST(SweptBoxes, BoxesTakeTheMarginOffTheirExtents) {
    CCollisionBody small;
    small.SetBox({0, 0, 0}, {4096, 0, 0}, {0, 0, 4096}, 8, 5);
    EXPECT_EQ(small.m_extentA, 1);
    EXPECT_EQ(small.m_extentB, 1);
    EXPECT_EQ(small.m_radius, 1);
    CCollisionBody rect;  // a 200 × 100 rectangle: half extents 100 and 50, less 8
    rect.SetBoxFromVertices({100, 0, 50}, {100, 0, -50}, {-100, 0, 50}, {-100, 0, -50});
    EXPECT_EQ(rect.m_centre, Vector4s(0, 0, 0));
    EXPECT_EQ(rect.m_axisA, Vector4s(4096, 0, 0));
    EXPECT_EQ(rect.m_axisB, Vector4s(0, 0, 4096));
    EXPECT_EQ(rect.m_extentA, 92);
    EXPECT_EQ(rect.m_extentB, 42);
    EXPECT_EQ(rect.m_radius, 101);  // √(92² + 42²) = 101.1
    CCollisionBody flat;            // c0 and c1 opposite: no edge middle for axis A, which turns a quarter from B
    flat.SetBoxFromVertices({100, 0, 50}, {-100, 0, -50}, {100, 0, -50}, {-100, 0, 50});
    EXPECT_EQ(flat.m_axisB, Vector4s(4096, 0, 0));
    EXPECT_EQ(flat.m_axisA.x, 0);
    EXPECT_NEAR(std::abs(flat.m_axisA.z), 4096, 1);
    EXPECT_EQ(flat.m_extentA, 1);
}

// a (extents 100 × 50) moves 20 along +x into a resting box at x = 190. Along x the boxes were 10 apart a step
// ago (depth −10, the smallest; b's own x axis ties and the earlier axis wins): a goes back by the 10 of overlap
// and 8 of margin, takes all of it, and is hit on its + side by b's − corner.
TEST(SweptBoxes, SeparateAlongTheAxisOfSmallestEarlierDepth) {
    const CCollisionBody a = Box({0, 0, 0}, 100, 50);
    const CCollisionBody b = Box({190, 0, 0}, 100, 50);
    const Swept s = Sweep(a, {20, 0, 0}, 4096, b, {}, 0);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(s.pushA, Vector4s(-18, 0, 0));
    EXPECT_EQ(s.pushB, Vector4s(0, 0, 0));
    EXPECT_EQ(s.axis, Vector4s(-4096, 0, 0));
    EXPECT_EQ(s.flagsA, COLLISION_AXIS_A_PLUS);
    EXPECT_EQ(s.flagsB, COLLISION_AXIS_A_MINUS | COLLISION_AXIS_B_MINUS);
    EXPECT_EQ(s.contact, Vector4s(90, 0, -50));

    const CCollisionBody apart = Box({0, 0, 200}, 100, 50);  // 200 apart along z, 100 of reach
    EXPECT_EQ(Sweep(a, {20, 0, 0}, 4096, apart, {}, 0).result, 0);
}

TEST(SweptBoxes, ADisabledBodyNeverCollides) {
    CCar car{0};
    ShapeCar(car, 100, 100, 50, 40, Vector4s(0, 64, 0));
    CCollisionBody body = Box({0, 64, 0}, 100, 100);
    body.m_radius = 0;
    EXPECT_EQ(CCollideCar::CollideCarWithStaticCollider(car, body, true, false), 0);
    body.m_radius = 150;
    EXPECT_EQ(CCollideCar::CollideCarWithStaticCollider(car, body, false, false), 1);
    EXPECT_EQ(car.m_position, Vector4s(0, 64, 0));  // asked only: nothing moves
}

// Both boxes 5000 each way along x and z, b 9988 ahead in z, b moving 8550 faster in x. Along x the depth 1450
// weighs by |(10008 − 8550, 0, 0)|² to 3 082 357 800, past the int32 range; along z the depth 12 weighs by
// |(−8550, 0, −20)|² to 877 234 800. The product in 64 bits keeps z the smaller, so z separates the boxes.
TEST(SweptBoxes, MotionWeightedDepthsCompareInSixtyFourBits) {
    const Swept s = Sweep(Box({0, 0, 0}, 5000, 5000), {1, 0, 1}, 4096, Box({0, 0, 9988}, 5000, 5000), {8551, 0, 1}, 0);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(s.axis, Vector4s(0, 0, -4096));
    EXPECT_EQ(s.pushA, Vector4s(0, 0, -20));  // separation 12 + 8 of margin, all of it a's
    EXPECT_EQ(s.flagsA, COLLISION_AXIS_B_PLUS);
}

// The car (box 92 ahead and behind, 42 wide) drives 20 a step into a body 130 ahead that reaches 50 toward it:
// 12 of overlap, 8 of margin. It is put back by 20 and stopped there, hit on its front by the body's near side.
TEST(SweptBoxes, ACarStopsAgainstAWorldBody) {
    CCar car{0};
    ShapeCar(car, 100, 100, 50, 40, Vector4s(0, 64, 0));
    car.m_prevPosition = Vector4s(0, 64, -20);
    CCollisionBody body = Box({0, 64, 130}, 100, 50);
    body.m_radius = 150;
    ASSERT_EQ(CCollideCar::CollideCarWithStaticCollider(car, body, true, false), 1);
    EXPECT_EQ(car.m_position, Vector4s(0, 64, -20));
    EXPECT_EQ(car.m_prevPosition, car.m_position);
    EXPECT_EQ(car.m_collisionFlags,
              COLLISION_AXIS_A_PLUS | COLLISION_STATIC | (COLLISION_AXIS_A_MINUS | COLLISION_AXIS_B_MINUS) << 4);
    EXPECT_EQ(car.m_contact.staticContact[1], -4096);
    EXPECT_EQ(car.m_collisionBodyBuilt, 0);
}

// Two cars 100 long each way and 50 wide (boxes 92 × 42 after the margin), the driven one moving 20 a step into
// one standing 180 ahead: 12 to separate along the forward axis, a quarter (3) for the driven car and three
// quarters (9) for the other, whose velocity stays 0.
class CarHits : public RaceTest {};

TEST_F(CarHits, CarsShareAPushAQuarterToThreeQuarters) {
    CCar a{0};
    CCar b{1};
    ShapeCar(a, 100, 100, 50, 40, Vector4s(0, 64, 0));
    ShapeCar(b, 100, 100, 50, 40, Vector4s(0, 64, 180));
    a.m_prevPosition = Vector4s(0, 64, -20);
    a.m_speedMagnitude = 20;
    a.m_maxSpeed = b.m_maxSpeed = 100;
    ASSERT_EQ(CCollideCar::CollideCars(a, b, 12), 1);
    EXPECT_EQ(a.m_position, Vector4s(0, 64, -3));
    EXPECT_EQ(a.m_prevPosition, Vector4s(0, 64, -20));
    EXPECT_EQ(b.m_position, Vector4s(0, 64, 189));
    EXPECT_EQ(b.m_prevPosition, b.m_position);  // pushed, not sped up
    EXPECT_EQ(a.m_collisionFlags, COLLISION_AXIS_A_PLUS | (COLLISION_AXIS_A_MINUS | COLLISION_AXIS_B_MINUS) << 4);
    EXPECT_EQ(b.m_collisionFlags, COLLISION_AXIS_A_MINUS | COLLISION_AXIS_B_MINUS | COLLISION_AXIS_A_PLUS << 4);
    EXPECT_EQ(a.m_collisionPartner, &b);
    EXPECT_EQ(b.m_collisionPartner, &a);
    EXPECT_EQ(a.m_impactSpeed, 20);
    EXPECT_EQ(CCollideCar::CollideCars(a, b, 3), 0);  // both low mask bits: no collision
}

// The hit car takes a push velocity along a's forward: (20 − 0) / 100 of the full push 70, 14 long; a top speed
// of 0 for a gives no share of it, and the push keeps its least length, 10.
TEST_F(CarHits, APushVelocityWithoutATopSpeedKeepsItsLeastLength) {
    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    const uint8_t percent = profile.m_nMaxSpeedPercent;
    profile.m_nMaxSpeedPercent = 100;
    const struct {
        int32_t topSpeed;
        int32_t push;
    } cases[] = {{100, 14}, {0, 10}};
    for (const auto& c : cases) {
        CCar a{0};
        CCar b{1};
        ShapeCar(a, 100, 100, 50, 40, Vector4s(0, 64, 0));
        ShapeCar(b, 100, 100, 50, 40, Vector4s(0, 64, 180));
        a.m_prevPosition = Vector4s(0, 64, -20);
        a.m_speedMagnitude = 20;
        a.m_maxSpeed = c.topSpeed;
        b.m_maxSpeed = 100;
        b.m_jump.pushVelocityLatch = 1;
        ASSERT_EQ(CCollideCar::CollideCars(a, b, 12), 1) << c.topSpeed;
        EXPECT_EQ(b.m_push.pushVelocity, Vector4s(0, 0, c.push)) << c.topSpeed;
    }
    profile.m_nMaxSpeedPercent = percent;
}

TEST_F(CarHits, ACarContactLinksAndMarksBothCars) {
    CCar a{0};
    CCar b{1};
    ShapeCar(a, 100, 100, 50, 40, Vector4s(0, 64, 0));
    ShapeCar(b, 100, 100, 50, 40, Vector4s(0, 64, 400));  // out of reach: nothing happens
    a.m_prevPosition = Vector4s(0, 64, -20);
    a.m_stateFlags = CAR_STATE_LOCAL;
    a.m_maxSpeed = b.m_maxSpeed = 100;
    a.CollideWithCar(&b, true);
    EXPECT_EQ(a.m_stateFlags & CAR_STATE_TOUCHED_CAR, 0u);
    b.m_position = b.m_prevPosition = Vector4s(0, 64, 180);
    b.m_collisionBodyBuilt = 0;
    a.CollideWithCar(&b, true);
    EXPECT_EQ(b.m_position, Vector4s(0, 64, 189));  // the push of the hit
    EXPECT_NE(a.m_stateFlags & CAR_STATE_TOUCHED_CAR, 0u);
    EXPECT_NE(b.m_stateFlags & CAR_STATE_TOUCHED_CAR, 0u);
    EXPECT_EQ(a.m_contact.collidingCar, &b);
    EXPECT_EQ(b.m_contact.collidingCar, &a);
    EXPECT_EQ(a.m_carContacts, 1);  // counted for the local car
}

// v = 50 of a top speed of 100: horizontal factor 100, lift 50, flight 20 steps.
TEST_F(CarHits, AKnockedObjectFliesItsDurationThenRests) {
    CCar car{0};
    car.m_position = Vector4s(0, 0, 0);
    car.m_speedMagnitude = 50;
    car.m_topSpeed = 100;
    CCollidableBody body;
    body.m_restPosition = Vector4s(30, 0, 40);
    body.Collide(&car);
    EXPECT_EQ(body.m_collidable, 0);
    EXPECT_EQ(body.m_flightDirection, Vector4s(30, 0, 40));
    EXPECT_EQ(body.m_horizontalSpeed, 100);
    EXPECT_EQ(body.m_launchVerticalSpeed, 50);
    EXPECT_EQ(body.m_flightDuration, 20);
    for (int t = 1; t <= 19; ++t) body.Update();
    EXPECT_EQ(body.m_active, 1);
    body.Update();
    EXPECT_EQ(body.m_active, 0);
    EXPECT_EQ(body.m_flightOffset.y, 50 * 20 - 5 * 20 * 20 / 2);

    CCollidableBody still;  // a car on the rest point itself: the object flies the way the car faces
    car.m_forward = Vector4s(0, 0, 4096);
    car.m_topSpeed = 0;  // and a zero top speed gives no flight rather than a division by zero
    still.Collide(&car);
    EXPECT_EQ(still.m_flightDirection, Vector4s(0, 0, 4096));
    EXPECT_EQ(still.m_flightDuration, 0);
}

// --- Convex hull ------------------------------------------------------------------------------------------------

std::unique_ptr<CMesh> MeshOf(const std::vector<Vector4s>& points) {
    auto mesh = std::make_unique<CMesh>();
    Vector4sArray v;
    v.m_data = std::make_shared<std::vector<Vector4s>>(points);
    v.m_count = static_cast<int16_t>(points.size());
    mesh->SetVertices(v);
    EXPECT_EQ(v.ShareCount(), 2);  // the mesh shares the array
    return mesh;
}

TEST(ConvexHull, KeepsTheOutlineOfTheSliceInOrder) {
    // A square in (x, y) with a point inside and a point on an edge; z picks the slice.
    const auto owned = MeshOf({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 0}, {5, 0, 0}, {50, 50, 99}});
    const CMesh& mesh = *owned;
    const CConvexHull hull(mesh, CConvexHull::PLANE_XY, 5, -5);
    EXPECT_EQ(hull.Indices(), (std::vector<int32_t>{0, 1, 2, 3}));
    CConvexHull cut(mesh, CConvexHull::PLANE_XY, -5, 5);
    EXPECT_EQ(cut.TestConstraint(mesh, CConvexHull::PLANE_YZ, 0, 4), 2);  // x in 0..4: corners 0 and 3
    cut.ApplyContraints(mesh, CConvexHull::PLANE_YZ, 0, 4);
    EXPECT_EQ(cut.Indices(), (std::vector<int32_t>{0, 3}));

    const CConvexHull empty(mesh, CConvexHull::PLANE_XY, 200, 300);
    EXPECT_EQ(empty.Count(), 0);
    const auto column = MeshOf({{3, 0, 0}, {3, 4, 0}, {3, 9, 0}});  // one u for every point
    EXPECT_EQ(CConvexHull(*column, CConvexHull::PLANE_XY, 0, 0).Indices(), (std::vector<int32_t>{0, 2}));
    const auto dot = MeshOf({{3, 4, 0}, {3, 4, 0}});
    EXPECT_EQ(CConvexHull(*dot, CConvexHull::PLANE_XY, 0, 0).Count(), 1);
}

}  // namespace
