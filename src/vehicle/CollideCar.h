// The collision tests of the vehicles: cars against the road's borders and steep steps, the camera's sphere
// against the road, the ground height on the road's strip planes, cars against world bodies and against each
// other (the swept box test every contact goes through). All static; everything is integer fixed point except
// the few float steps each function names.
#pragma once

#include <cstdint>

#include "Lib3D/math/FixedVector.h"

class CCarBase;
class CCar;
class CCollisionBody;
struct RoadSection;
class RoadStruct;

class CCollideCar {
public:
    // --- Sphere tests ------------------------------------------------------------------------------------------
    // Whether spheres (c1, r1) and (c2, r2) overlap; each axis is tested first so that the squares stay small.
    static bool TestSpheres(const Vector4s& c1, int r1, const Vector4s& c2, int r2);
    // 1 with d2 = |c2 − c1|² − r² (0 or negative) when the points are within r, else 0 with d2 untouched.
    static int TestDistance2(const Vector4s& c1, const Vector4s& c2, int r, int& d2);

    // --- Road strips ---------------------------------------------------------------------------------------------
    // Lane 1..6 of p between the cross-sections of a (the previous section) and b (the current one).
    static int ComputeLaneForPosition(Vector2s p, const RoadSection* a, const RoadSection* b);
    // Height of the strip plane (A when second is 0, else B) of the section at (x, z).
    static int GetGroundY(int x, int z, const RoadSection* section, const RoadSection* unused, int strip, int second);

    // --- Road borders --------------------------------------------------------------------------------------------
    // The car's outline against one border line A-B (points given as (z, x)); depth gets the deepest
    // penetration. 3 rear middle beyond the line, 2 front middle, 1 another point, 0 none.
    static int CollideCarWithPlane(CCarBase* car, Vector2s& a, Vector2s& b, int& depth, bool left, bool withMiddles);
    // The car against the lane separators and the road edges between prev and section; pushes it off the edges.
    static void CollideCarWithBorders(CCarBase& car, const RoadSection& section, const RoadSection& prev);
    // 1 when the car would touch the left edge `steps` steps ahead, or touches the right edge now.
    static int WillCollideWithWall(CCarBase& car, const RoadSection& section, const RoadSection& prev, int steps);
    // The local car on a step too steep to drive: a forced crash, and the safe section to respawn on.
    static void CollideCarWithImpassableRoad(CCarBase* car);

    // --- The camera's sphere ------------------------------------------------------------------------------------
    static int CollideSphereWithBorders(Vector4s& centre, int radius, const RoadSection& section,
                                        const RoadSection& prev, Vector2s& normal);
    static int CollideSphereWithImpassableRoad(Vector4s& centre, int radius, int section, Vector2s& normal);
    static int ConstrainSphereToRoad(CCarBase* car, Vector4s& centre, int radius, int unused, const RoadStruct* road,
                                     int section, bool borders);

    // --- World bodies -------------------------------------------------------------------------------------------
    // 1 when the car's box touches the body; with apply set the car is put out of it and stopped there.
    static int CollideCarWithStaticCollider(CCarBase& car, CCollisionBody& body, bool apply, bool checkHeight);
    // A launch off a jump object facing `direction`; a car coming at it from the side hits it as a wall.
    static int JumpCarWithStaticCollider(CCar& car, CCollisionBody& body, Vector4s direction);

    // --- Boxes and cars -----------------------------------------------------------------------------------------
    // The swept box test in the ground plane: 1 on contact with the separation shares, the contact point, both
    // side flag sets and the separating axis filled; 0 when the boxes are apart (outputs then undefined).
    static int CollideBodies(const CCollisionBody& a, const Vector4s& va, int sa, const CCollisionBody& b,
                             const Vector4s& vb, int sb, Vector4s& pushA, Vector4s& pushB, Vector4s& contact,
                             int& flagsA, int& flagsB, Vector4s& axis, int unused1, int unused2, bool unused3);
    // A driven car a against another car or a traffic vehicle b: 1 when they touched and were pushed apart.
    static int CollideCars(CCarBase& a, CCarBase& b, unsigned int mask);

    // --- Section tests and tracking (road map side) ---------------------------------------------------------
    // Declared here with the rest of the class; defined with the road map and the navigation.
    static int CheckPoint2DPosition(Vector2s p, Vector2s a, Vector2s b);
    // Side of p against the line a-b in (x, z): 2 on it, 1 and 0 the two sides; Ex shifts each difference right
    // by shift first (32 or more acts as 31).
    static int CheckPoint2DPositionEx(Vector2s p, Vector2s a, Vector2s b, int shift);
    static int UpdateSection(CCarBase* car, const RoadStruct* road, const Vector4s& p, int& section, bool commit);
    static void RecomputeSection(CCarBase* body, const RoadStruct* road, const Vector4s& pos, int& section,
                                 bool commit);
};
