// CGameCamera: the race camera. A scene object of the race world that places a camera in road coordinates for the
// current camera view (the intro fly-around, the chase views, the crash view, a trackside fixed point, the
// interior) with its blends between views, its smoothing, shake, scripted movement and the road's walls. The scene
// makes one with itself; Scene::UpdateCamera (Scene_RenderCamera.cpp) chooses the view each frame, runs Update and
// turns the result into the renderer's camera.
//
// Units: road coordinates (int32, 64 a metre, y up; drawn at (−x, z, y)), angles 2048 a turn with a positive pitch
// looking up, fractions 4096 = 1. The car values the camera reads come from the car record's camera block:
// placement 0-1 the first chase (distance, height) pair, 2-3 the second, 4 the distance addition, 5 the height
// addition, 6 the chase height addition, 7-8 the wobble amount and rate, 9 the top speed (km/h) of the speed
// shake; view value 0 the interior height; the two shake angles bound the collision jitter.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/math/FixedVector.h"
#include "scene/SceneObject.h"

class CCarBase;
class CCar;
class RoadStruct;
class Scene;
struct WAYPOINT;

// The camera views.
enum eCAMERA_VIEW : int32_t {
    CAMERA_VIEW_INTRO = 0,
    CAMERA_VIEW_COOL = 1,
    CAMERA_VIEW_CRASH = 2,
    CAMERA_VIEW_FIXED_POINT = 3,
    CAMERA_VIEW_INTERIOR = 4,
    CAMERA_VIEW_CHASE_1 = 5,
    CAMERA_VIEW_CHASE_2 = 6,
    CAMERA_VIEW_FREE = 7,
};

// Camera input of Update.
constexpr int k_CameraInputNone = 0;
constexpr int k_CameraInputNextView = 2;
constexpr int k_CameraInputPreviousView = 3;

constexpr int k_CameraBlendFrames = 10;  // a view change blends over this many frames and locks the view keys
constexpr int k_CameraIntroHoldFrames = 25;

// The camera's configuration values with their built-in defaults (floating-point keys of the configuration file).
struct CameraConfig {
    float ingameFov = 55.0f;
    float advance1 = 5000.0f;
    float advance2 = 5000.0f;
    float interiorHeight = -20.0f;
    float highSpeedStart = 70.0f;
    float highSpeedStartP = 80.0f;
    float highSpeedFovRate = 0.2f;
    float highSpeedDistAdd = 0.0f;
    float nitroFovRate = 0.2f;
    float launchDistance = 100.0f;
    float launchSpeed = 20.0f;
    float brakeSpeed = 60.0f;
    float shakeTotal = 6.0f;
    float shakeV = 50.0f;
    float shakeH = 30.0f;
    float shakeHiSpeed = 100.0f;
    std::array<float, 3> nitroFov{5.0f, 5.0f, 5.0f};  // levels 1-3
};
// The values of the configuration file, or the defaults where it lacks them.
CameraConfig LoadCameraConfig();

// One scripted movement ramp; −1 in every field when inactive (the distance percent rests at 100).
struct CameraRamp {
    float start = -1.0f;
    float target = -1.0f;
    float current = -1.0f;
    float step = -1.0f;
    bool Active() const { return target != -1.0f; }
};

class CGameCamera : public CGameObject {
public:
    explicit CGameCamera(Scene* scene = nullptr);  // the scene it serves; null for a camera of its own
    ~CGameCamera() override;

    // One frame. input: k_CameraInput*; the three trailing ints are unused (0 from every caller).
    void Update(bool interpolated, const RoadStruct* road, CCarBase* car, int input, int, int, int);
    void SetView(int view);
    void RestoreBaseView();
    void SetShake(float amplitude, int frames);  // frames below 2: at once, stopping any ramp
    void SetCameraMovementPY(int pitch, int yaw, int frames, int distancePercent);  // 0 frames: at once
    void UpdateCameraMovement();
    void ResetMovement();
    void SkipIntro();
    bool IsCameraMovingTowardsSection(int section) const;
    void SetNewFixedPointLocation(CCarBase* car);
    void InitCrashAnimation(CCarBase* car);
    void UpdateShake(CCarBase* car, Vector4s& angles, Vector4s& offset);
    void UpdateCameraBobbing();  // no caller in a race

    // Per-view placements.
    void UpdateCamera_Intro(CCarBase* car);
    void UpdateCamera_Cool(CCarBase* car, int section, int previousSection, int nextSection, int, int);
    void UpdateCamera_Crash(CCarBase* car);
    void UpdateCamera_FixedPoint(CCarBase* car);
    void UpdateCamera_Interior(CCarBase* car);
    bool UpdateCamera_Anim(CCarBase* car);  // a cut-scene drives the camera; true while one runs
    void UpdateCamera_Heli() {}

    // The pieces of Update that the frame's arithmetic rests on.
    void UpdateBlend(const Vector4s& car);  // the output position of this frame, and the blend's count-down
    void SmoothChase();                     // the chase values against their previous copies
    static int32_t SmoothValue(int32_t previous, int32_t value, int32_t weight);  // (w·previous + value) / (w + 1)
    static int32_t FoldAngle(int32_t a);                                          // into (−1024, 1024]

    // --- Data -----------------------------------------------------------------------------------------------------
    Scene* m_pScene = nullptr;  // borrowed
    CameraConfig m_config;

    int32_t m_view = CAMERA_VIEW_CHASE_1;
    int32_t m_previousView = -1;
    int32_t m_baseView = CAMERA_VIEW_CHASE_1;

    Vector4s m_cameraPos{};
    Vector4s m_target{};
    int32_t m_pitch = 0;
    int32_t m_yaw = 0;
    int32_t m_roll = 0;
    Vector4s m_previousPos{};
    int32_t m_rememberedHeight = 0;

    int32_t m_blendCounter = -1;  // 10 while the view blend runs; −1 idle
    int32_t m_holdCounter = 0;    // frames the output follows the camera exactly
    Vector4s m_outputPos{};       // what the render camera uses
    Vector4s m_relativeOffset{};  // output minus output target when the blend started
    Vector4s m_outputTarget{};

    float m_shakeAmplitude = 0.0f;
    float m_shakeStep = 0.0f;
    int32_t m_shakeFrames = 0;
    Vector4s m_shakeOffset{};

    CameraRamp m_pitchRamp;
    CameraRamp m_yawRamp;
    CameraRamp m_distanceRamp{-1.0f, -1.0f, 100.0f, -1.0f};

    int32_t m_dampedRoadAngle = 0;
    // Pitch, yaw, roll, distance and height of the chase view, with the copies of the previous frame.
    std::array<int32_t, 5> m_smoothed{};
    std::array<int32_t, 5> m_smoothedPrevious{};
    int32_t m_smoothedView = -1;

    int32_t m_swing = 0;  // +1 or −1 while reversing or in the intro, else 0

    WAYPOINT* m_fixedPositionWaypoint = nullptr;  // scripted fixed point and target; borrowed, null when not set
    WAYPOINT* m_fixedTargetWaypoint = nullptr;
    Vector4s m_fixedLocation{};
    int32_t m_fixedCooldown = 0;
    int32_t m_fixedReferenceDistance = 200;

    float m_crashAngle = 0.0f;  // radians
    int32_t m_introFrame = 0;
    int32_t m_launchReferenceSpeed = 0;
    bool m_decelerating = false;
    bool m_accelerating = false;

    bool m_cutScene = false;
    std::array<float, 3> m_cutScenePosition{};  // render coordinates
    std::array<float, 3> m_cutSceneTarget{};

    int32_t m_driftRollOffset = 0;
    int32_t m_carSection = -1;
    int32_t m_steeringLook = 0;
    Vector4s m_lookDirection{};  // 4096 = 1
    bool m_wasDrifting = false;
    std::array<int32_t, 2> m_bobbing{};

private:
    void ChangeViewOnInput(int input);
    void UpdateLookDirection(CCarBase* car);
    void ConstrainToRoad(CCarBase* car, const RoadStruct* road);
    void KeepAboveMinimumHeight(CCarBase* car, int radius);
    int32_t SectionRoadAngle(CCarBase* car) const;
    void DampRoadAngle(int32_t angle);
    Vector4s OrientationForward() const;                        // the unit view direction of the angles
    Vector4s Oriented(const Vector4s& v, int32_t pitch) const;  // v turned by yaw, roll and the given pitch
    int32_t FieldOfViewCurrent() const;                         // of the scene, else the configured one
    int32_t m_ramRadius = 65;                                   // the height radius of the last wall test
    bool m_interpolated = false;                                // this frame lies between logic steps
};

// Moves b by whole turns (±2048) until it lies within half a turn (1024) of a; a is left as it is.
void ConstrainAgle(int32_t& a, int32_t& b);

// The unit ground vector of a yaw (4096 = 1), the way a car faces at that yaw.
Vector4s CameraYawDirection(int32_t yaw);
