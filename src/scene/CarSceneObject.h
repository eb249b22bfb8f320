// CarSceneObject: the drawn body of a car — the race cars, police cars, road-block cars and the ghost car of a race
// (owned by the scene) and the display car of the garage (owned by Game). It loads the car model, gives the car its
// own copies of the body textures recoloured from its look (CCarAspect), spins and steers the wheels, keeps a level
// of detail and draws the body, wheels, lights, damage parts, the driver or rider and the vigilante roof light.
// TrafficSceneObject is the same for a traffic vehicle.
//
// Sections follow the source files: CarSceneObject.cpp (life, loading, the look, level of detail, wheel pivots,
// reflections, driver and roof light), CarSceneObject_Render.cpp (the drawing of every kind of car).
//
// Units: the render world in floats; speeds in km/h; steering in radians against the caller's half pi.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"
#include "ids/ShaderIds.h"
#include "ids/TextureIds.h"
#include "profile/CCarAspect.h"
#include "scene/SceneObject.h"

class CCar;
class CTrail;

// --- Model layout -----------------------------------------------------------------------------------------------

// Meshes of a race-car model.
constexpr int k_CarMeshBody = 0;
constexpr int k_CarMeshBodyLow = 1;
constexpr int k_CarMeshWheelsFirst = 2;  // 2..5 (bikes 2..4)
constexpr int k_CarMeshWheelsFirstEnd = 6;
constexpr int k_BikeMeshWheelsFirstEnd = 5;
constexpr int k_CarMeshWheelsSecond = 6;  // 6..9
constexpr int k_CarMeshWheelsSecondEnd = 10;
constexpr int k_CarMeshExtra = 10;  // drawn on the ghost car
constexpr int k_CarMeshLightGlow = 11;
constexpr int k_CarMeshHeadlightBeamA = 12;
constexpr int k_CarMeshHeadlightBeamB = 13;
constexpr int k_CarMeshExtraLow = 15;
constexpr int k_CarMeshLights = 17;
constexpr int k_CarMeshBrakeLight = 18;
constexpr int k_CarMeshDetails = 20;
constexpr int k_CarMeshDetailsNoBike = 21;
constexpr int k_CarMeshesWithGlow = 10;    // a model with more meshes than this has the glow and the beams
constexpr int k_CarMeshesWithBrake = 14;   // ... more than this, the brake light
constexpr int k_CarPivotCache = 35;        // rest matrices kept
constexpr int k_CarReflectiveMeshes = 35;  // mesh indices of the reflective-mesh list

// Meshes of police, road-block and traffic models.
constexpr int k_CopMeshBody = 0;
constexpr int k_CopMeshSecondBody = 1;  // traffic
constexpr int k_CopMeshLights = 3;
constexpr int k_CopMeshBrakeLights = 4;
constexpr int k_CopMeshHeadlights = 5;
constexpr int k_CopMeshExtra = 10;  // traffic

// Pivots and placeholders.
constexpr int k_PivotBase = 0;
constexpr int k_PivotBody = 1;
constexpr int k_PivotLastWheel = 10;
constexpr int k_PlaceholderDriverSeat = 16;
constexpr int k_PlaceholderRoofLight = 17;

// Texture ids (of the car's package unless a name says package 0), beside those of ids/TextureIds.h: the model's
// body textures k_TexCarBodyBase + k_TexCarBodyStride × model object id + i, the car's own copies
// k_TexSwapTargetFirst + 3 × texture slot + i, the menu variant k_TexMenuBodyBase + 10 × model object id, the
// decals k_TexDecalFirst + decal id (package 0).
constexpr int k_TexCarBodyParts = 3;
constexpr int k_TexPackageRangeFirst = 20000;  // the package's car, police and garage textures
constexpr int k_TexPackageRangeLast = 22999;

// Objects.
constexpr int k_ObjectRider = 70;
constexpr int k_ObjectDriver = 79;
constexpr int k_ObjectRoofLight = 290;
constexpr int k_RiderStartAnim = 7;

// LoadCar's result when the car models library (the paint masks) cannot be opened.
constexpr int k_CarLoadNoMasks = 1;

// Shaders the car drawing forces.
constexpr int k_ShaderCarDetails = SHADER_DEFAULT;
constexpr int k_ShaderGhost = SHADER_GHOST_CAR;
constexpr int k_ShaderBillboard = SHADER_GLOW_ADD;
constexpr int k_ShaderHeadlightBeams = SHADER_HEADLIGHT_BEAMS;
constexpr int k_ShaderRaceWheelsA = SHADER_RACE_LOW_DETAIL_GLASS;  // A: second wheel set and low detail
constexpr int k_ShaderRaceWheelsB = SHADER_RACE_LOW_DETAIL;        // B: first wheel set and the low body
constexpr int k_ShaderMenuWheelsA = SHADER_MENU_LOW_DETAIL_GLASS;
constexpr int k_ShaderMenuWheelsB = SHADER_MENU_LOW_DETAIL;
constexpr int k_ShaderTraffic = SHADER_TRAFFIC_BODY;

// Render flags (the car state flags as the render pass passes them).
constexpr int k_RenderFlagBrake = 0x1;
constexpr int k_RenderFlagHeadlights = 0x8000;
constexpr int k_RenderFlagBike = 0x4000000;
constexpr int k_RenderFlagForcedBrake = 0x8000000;

// Object state flags.
constexpr uint32_t k_CarObjectPlayer = 0x1;  // the player's car and the ghost car: level of detail 0, reflections

constexpr int k_CarLevelsOfDetail = 5;  // 0..4; above 3 is not drawn

// The rider's states (bikes).
enum EBikerStates : int32_t {
    BIKER_STOPPED = 0,
    BIKER_RIDING = 1,
    BIKER_LEAN_BACK = 2,  // pitch below −40
    BIKER_LEAN_FORWARD = 3,
    BIKER_LEAN_LEFT = 4,  // roll above 80
    BIKER_LEAN_RIGHT = 5,
    BIKER_WAVE = 6,  // forced by a script
};

// --- CarSceneObject ---------------------------------------------------------------------------------------------

class CarSceneObject : public StaticSceneObject {
public:
    CarSceneObject(int objectId, int index);
    ~CarSceneObject() override;

    Vector3d GetUPVector() override;  // the second row of the model's base pivot matrix

    // --- CarSceneObject.cpp: loading and the look -----------------------------------------------------------------
    // 0, k_ObjErrNotInLibrary, k_ObjErrNoPlayer, or k_CarLoadNoMasks when library 14 cannot be opened (the textures
    // of the remaining parts are then not prepared).
    int LoadCar(int modelObjectId, int textureSlot, int model, CCarAspect* aspect, int package);
    int LoadCopCar(int modelObjectId, int copIndex);  // the model load's result
    // Copies the look and applies each change bit of the given aspect, clearing it there. The bool is not read.
    void SetAspect(CCarAspect* aspect, bool unused);
    void CleanTextures();  // the six body textures of the car
    bool IsBike() const;
    void ForceDriverState(EBikerStates state) { m_forcedRiderState = state; }
    void RefreshBaseTexture();  // the first copy again from the model's texture (no caller)

    // --- Level of detail, wheels and reflections ----------------------------------------------------------------
    void UpdateLOD();
    void ComputePivotsCar(float kmh, float steering, float halfPi, bool animateWheels);
    void ComputePivotsCop(int kmh);
    void ComputePivotsTraffic(int kmh);  // as the police cars, with the traffic pivots (no caller)
    void UpdateRotationAngles(float front, float rear, float unused);  // no caller
    void UpdateReflectionCoordinates();

    // --- Driver, rider and roof light ---------------------------------------------------------------------------
    void LoadDriver();
    void UpdateDriverState(float steering);
    void RenderDriver();
    void LoadNinoNino();
    void RenderNinoNino();

    // --- CarSceneObject_Render.cpp --------------------------------------------------------------------------------
    void RenderCar(Vector3d light, unsigned int unused, float kmh, float steering, float halfPi, int renderFlags);
    void RenderGhostCar(Vector3d light, unsigned int unused, float kmh, float steering, float halfPi, int renderFlags);
    void RenderCop(int renderFlags, CCar* car);
    void RenderCar(int renderFlags, float unused);  // a traffic vehicle
    void RenderCarTransparentObjects(Vector3d light, unsigned int unused, float a, float b, float c, int renderFlags);

    // --- Data -----------------------------------------------------------------------------------------------------
    CCarAspect m_aspect;
    Vector3d m_previousTranslation{};  // at the previous wheel update, for the wheel spin
    bool m_pivotCacheValid = false;
    std::array<CMatrix, k_CarPivotCache> m_restMatrices;  // the pivots' own matrices, read once
    std::array<CTrail*, 4> m_trails{};                    // tyre marks, borrowed from the trail manager
    int32_t m_modelObjectId = 0;
    uint32_t m_stateFlags = 0;  // k_CarObjectPlayer; bit 0 also marks the ghost body
    int32_t m_lod = 0;          // 0..4
    std::array<int32_t, k_CarReflectiveMeshes> m_reflectiveMeshes{};
    int32_t m_reflectiveMeshCount = -1;  // −1 until first built
    int32_t m_riderState = BIKER_STOPPED;
    int32_t m_forcedRiderState = -1;  // −1 none
    std::unique_ptr<StaticSceneObject> m_pRider;
    std::unique_ptr<StaticSceneObject> m_pRoofLight;
    std::array<int32_t, 4> m_suspension{};  // current visual suspension offsets, render units
    std::array<int32_t, 4> m_suspensionTarget{};
    std::array<float, 4> m_wheelSpin{};  // radians
    CMatrix m_bodyViewMatrix;            // camera view × body matrix, written each frame by the render pass
    CMatrix m_bodyMatrix;
    CMatrix* m_pDisplayMatrix = nullptr;  // borrowed: the car's display matrices
    CMatrix* m_pDisplayBodyMatrix = nullptr;
    CMatrix m_workMatrix;
    float m_scriptedSteering = 0.0f;  // cut-scene actions
    uint8_t m_scriptedHeadlights = 0;
    uint8_t m_scriptedBrakeLights = 0;
    int32_t m_textureSlot = 0;  // base textures 40000 + 3 × slot + i
    int32_t m_model = 0;        // car table index
    int32_t m_package = 0;
    std::array<int32_t, 4> m_damageZones{};  // 0..300
    uint8_t m_trafficBody = 0;

private:
    CCar* DrivenCar() const;  // the scene's car of this race-car or police body; null for any other body
    void PrepareBodyTexture(int part, bool menuVariant);
    int AttachPaintMask(int baseIndex, bool menuVariant);  // 0, or k_CarLoadNoMasks
    void RebuildWheelPivots(const std::array<int, 4>& pivots, bool steer, bool spin, bool lift, float steering,
                            float halfPi, float movement, float sign);
    float TakeMovement();                       // distance moved since the last call; the previous translation follows
    void BeginModel(const CMatrix& modelView);  // pushed and loaded, pivots from the base pivot
    void EndModel();                            // buffers cleared, the matrix popped
    void RenderNearDetail(int shaderA, int shaderB);
    void RenderMiddleDetail(int shaderA, int shaderB);
    void RenderCopStrobes(CCar& car);
    void GlowBillboard(int textureId, int placeholder);
};

class TrafficSceneObject : public CarSceneObject {
public:
    TrafficSceneObject(int objectId, int index);
    ~TrafficSceneObject() override = default;
};
