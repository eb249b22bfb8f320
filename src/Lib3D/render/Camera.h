// CCamera: the renderer's one view camera. Lib3D owns it for the program's life; the race scene, the start of a
// race and the garage's car view place it. The eye lives in three interpolated values (IPARAM), the orientation
// in a quaternion taken from a look-at; update() turns both into the view matrix and its inverse.
#pragma once

#include <cstdint>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"

// IPARAM modes.
constexpr int32_t k_IParamGlide = 1;      // move toward the value over several updates
constexpr int32_t k_IParamJump = 2;       // take the value at once
constexpr int k_IParamSpeedScale = 1024;  // a glide lasts 1024 / speed updates
constexpr int k_IParamDefaultSteps = 16;  // ... or this many at speed 0

// One interpolated float: set() asks for a value, update() moves toward it once per logic step.
struct IPARAM {
    // With k_IParamJump the value changes at once; otherwise a glide starts at the current value, and with
    // k_IParamGlide it covers the distance in 1024 / speed steps (16 at speed 0; a speed above 1024 or below 0
    // glides in a single step).
    void set(float value, int mode, int speed);
    // 1 while a glide still runs after this step, else 0. A jump leaves everything as it is and answers 0.
    int update();

    float m_fValue = 0.0f;
    float m_fPrevValue = 0.0f;  // before the last update (or jump)
    int32_t m_nMode = 0;
    uint8_t m_bActive = 0;  // a glide runs
    float m_fStart = 0.0f;
    float m_fTarget = 0.0f;
    float m_fStep = 0.0f;       // added per update
    float m_fPrevStart = 0.0f;  // the start before the last set; kept, not read
    float m_fRequested = 0.0f;  // the last value asked for; kept, not read
};

class CCamera {
public:
    CCamera();

    // The eye, through the three parameters; the game always jumps (mode 2, speed 0).
    void setPos(float x, float y, float z, int mode, int speed);
    void setPos(const Vector3d& p, int mode, int speed);
    void setX(float x, int mode, int speed);
    void setY(float y, int mode, int speed);
    void setZ(float z, int mode, int speed);
    Vector3d GetPos() const;  // the current eye

    // Turns the camera from the current eye toward target. The first form normalises the caller's up vector
    // in place; the second looks with up (0, 0, 1). Both keep the target, neither keeps the up vector.
    void LookAt(const Vector3d& target, Vector3d& up);
    void LookAt(float x, float y, float z);

    // One logic step of the three parameters, then the matrices.
    void update();
    // view = rotation of the orientation × translation by −eye; world = its inverse.
    void updateMatrix();

    // Free-camera moves: eye and target shift together and the camera looks at the target again.
    void TranslateOnAxis(const Vector3d& axis, float d);
    void MoveFrontBack(float d);          // along the view direction
    void Strafecamera(float d);           // sideways, along view × up
    void Rotate(Vector3d axis, float a);  // the view direction about an axis through the eye
    void TurnLeftRight(float a);          // about +z
    void LookUpDown(float a);             // about the sideways axis

    CMatrix m_viewMtx;      // world to camera; the first member, read by the drawing code
    uint8_t m_bMoving = 0;  // a position parameter glided in the last update
    IPARAM m_x;
    IPARAM m_y;
    IPARAM m_z;
    Quat m_orientation;  // (0, 0, 0, 0) until the first look-at, which SetQuaternion takes as no turn
    Vector3d m_target;   // the last look-at point
    Vector3d m_up{0.0f, 0.0f, 1.0f};
    int32_t m_nUnused = 0;
    CMatrix m_worldMtx;  // camera to world
    CMatrix m_workMtx;   // where LookAt(target, up) builds its look-at
};
