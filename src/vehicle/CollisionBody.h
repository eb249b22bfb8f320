// The oriented collision boxes of a race: map boxes from the road map file, the bodies of placed objects (static
// and ramp), the movable objects a car knocks away, and every car's own box. Positions are world units (64 a
// metre, y up), axes 12-bit unit vectors (4096 = 1). CollisionBody.cpp builds the shapes and flies a knocked
// object; the tests of a car against a body live with the car's collisions.
#pragma once

#include <cstdint>

#include "Lib3D/math/FixedVector.h"

class CCar;
class IMapSceneObject;

// Body kinds of m_bodyType.
enum eCOLLISION_BODY_TYPE : int16_t {
    BODY_TYPE_BOX = 0,  // map boxes, cars, movable objects
    BODY_TYPE_RAMP = 1,
    BODY_TYPE_OBJECT = 2,  // a placed object's static body
};

constexpr int32_t k_BoxExtentMargin = 8;  // SetBox takes this off each half extent, keeping at least 1

// The map owns its bodies through base pointers, so the destructor is virtual; nothing else is.
class CCollisionBody {
public:
    CCollisionBody() = default;
    virtual ~CCollisionBody() = default;
    CCollisionBody(const CCollisionBody&) = default;
    CCollisionBody& operator=(const CCollisionBody&) = default;

    // centre and axes as given; each extent less the margin, at least 1; radius √(eA² + eB²) of the reduced ones.
    void SetBox(const Vector4s& centre, const Vector4s& axisA, const Vector4s& axisB, int extentA, int extentB);
    // The box of four corners: centre their mean, axis A toward the middle of edge c0-c1, axis B toward the
    // middle of edge c0-c2 (in floats, truncated when stored). c3 enters the centre only.
    void SetBoxFromVertices(const Vector4s& c0, const Vector4s& c1, const Vector4s& c2, const Vector4s& c3);

    bool IsDisabled() const { return m_radius == 0; }

    Vector4s m_centre{};
    Vector4s m_axisA{};
    Vector4s m_axisB{};
    int32_t m_extentA = 0;
    int32_t m_extentB = 0;
    int32_t m_height = 0;  // half height: the top is m_centre.y + m_height
    int32_t m_radius = 0;  // bounding radius of the sphere pre-test; 0 disables the body
    int16_t m_bodyType = BODY_TYPE_BOX;
};

// The body of a placed scene object.
class CStaticCollisionBody : public CCollisionBody {
public:
    CStaticCollisionBody() = default;

    IMapSceneObject* m_owner = nullptr;  // borrowed: the scene owns its objects
    int32_t m_objectIndex = -1;          // index in the scene's object list
    uint8_t m_enabled = 1;
};

// A placed ramp: the plane a·x + b·y + c·z + d = 0 (a, b, c 12-bit, b never 0) rising to its top edge.
class CRampCollisionBody : public CStaticCollisionBody {
public:
    CRampCollisionBody() = default;

    // The height of the ramp plane at (x, z), truncating toward zero.
    int32_t GetGroundY(int32_t x, int32_t z) const;

    int32_t m_planeA = 0;
    int32_t m_planeB = 1;
    int32_t m_planeC = 0;
    int32_t m_planeD = 0;
    int32_t m_rampHeight = 0;
    int32_t m_slopeAngle = 0;  // 2048 units a turn
    int32_t m_topHeight = 0;   // y of the high edge
};

// A movable placed object: it rests (collidable) until a car hits it, then flies for a number of steps and
// stays where it landed (inactive).
class CCollidableBody : public CCollisionBody {
public:
    CCollidableBody() = default;

    // The car knocks the body away (with the car's collisions).
    void Collide(CCar* car);
    // One step of the flight: the offset from the rest position along the flight direction and up a parabola.
    void Update();

    Vector4s m_flightOffset{};
    Vector4s m_restPosition{};  // set by the scene
    Vector4s m_flightDirection{};
    int32_t m_flightFrame = 0;
    int32_t m_horizontalSpeed = 0;
    int32_t m_launchVerticalSpeed = 0;
    int32_t m_flightDuration = 0;  // steps
    int32_t m_objectIndex = -1;    // index in the scene's object list
    uint8_t m_value = 0;           // given by the scene; 3 = not counted as knocked
    uint8_t m_collidable = 1;
    uint8_t m_active = 1;
};
