// What the physics map needs of the race scene around it: of each placed object, its flags, its model's box and
// base rotation, its place in the world and the answers to a body contact; of the scene, the object id at an
// index of its object list. The race scene implements both; the tests stand in for them.
#pragma once

#include <cstdint>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"

class CStaticCollisionBody;

constexpr uint32_t k_PlacedStaticCollision = 0x10;  // placed-object flag: the object blocks cars

class IMapSceneObject {
public:
    virtual ~IMapSceneObject() = default;

    virtual uint32_t GetPlacedFlags() const = 0;
    virtual bool HasRampByte() const = 0;
    // The two corners of the model's local box, in the order the model stores them, and its base rotation.
    virtual void GetModelBox(Vector3d& first, Vector3d& second) const = 0;
    virtual Quat GetModelQuaternion() const = 0;
    virtual const CMatrix& GetObjectMatrix() const = 0;
    virtual Vector3d GetTranslation() const = 0;      // render space
    virtual bool PassesOverAirborneCars() const = 0;  // the object's pass-over byte

    // The object keeps its body and disables it (m_enabled) while the object is out of play.
    virtual void SetCollisionBody(CStaticCollisionBody* body) = 0;
    // Car j of the race's car list touched the object's body at a ground distance between the centres.
    virtual void OnBodyCollided(int carIndex, float distance) = 0;
};

class IMapScene {
public:
    virtual ~IMapScene() = default;
    virtual int ObjectIdAt(int objectIndex) const = 0;
};
