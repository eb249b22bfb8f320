// What the effects need from the race and the game, declared here so that the effects room reaches nothing above
// it: the object an emitter follows, the mesh a spark is drawn with, and a few questions about the game (is the
// pause menu up, is the player's car in the air, what is the game clock). The race scene and the game fill them in;
// a hook left empty answers "no" or 0.
#pragma once

#include <cstdint>
#include <memory>

class CMatrix;
class Vector3d;

// An object an emitter group is attached to (a car body, a placed prop): its world matrix and, when its player is
// the animated kind, the matrices of its placeholders.
class EmitterParent {
public:
    virtual ~EmitterParent() = default;
    virtual const CMatrix& EmitterWorldMatrix() const = 0;
    // The placeholder's matrix relative to the parent object. False when the parent's player is not the animated
    // kind (a display-list prop has no placeholders) or the index is not one of its placeholders: the emitter then
    // sits at the parent's origin.
    virtual bool EmitterPlaceholderMatrix(int placeholder, CMatrix& out) = 0;
};

// One of the four shared meshes spark debris is drawn with: a scene object of the race that is placed by a
// position and a matrix, tested for visibility and drawn.
class SparkMesh {
public:
    virtual ~SparkMesh() = default;
    virtual int ObjectId() const = 0;
    virtual void SetPosition(const Vector3d& position) = 0;
    virtual CMatrix& Matrix() = 0;  // the world matrix drawing uses
    virtual bool IsVisible() = 0;   // sets the object's visible flag and level of detail
    virtual void Render() = 0;
};

struct EffectsHooks {
    bool (*pauseMenuActive)() = nullptr;    // a pause menu state is on the state stack
    bool (*playerCarAirborne)() = nullptr;  // the player's car exists and is in the air
    int32_t (*gameTimeMs)() = nullptr;      // the game clock in milliseconds (slowed by slow motion)
    // A mesh of package 0 for spark debris, loaded from the object of that id; null when it cannot be made.
    std::unique_ptr<SparkMesh> (*makeSparkMesh)(int objectId) = nullptr;
};
extern EffectsHooks g_effectsHooks;

bool EffectsPauseMenuActive();
bool EffectsPlayerCarAirborne();
int32_t EffectsGameTimeMs();

// Billboards the general particle library drew, for the game's statistics.
extern int32_t g_effectsBillboardCount;
