// Scene: the world of one race. The race loader of Game creates it on the heap and drives its loading one step a
// frame; a restart keeps it and calls ResetScene; it is deleted when the next race loads, when the menus load
// again and at the end of the program. It owns the placed, animated and spawned objects, the power-ups, the
// effects, the lights and lightmap, the mission data, the visibility lists, the physics map and the race cars and
// police cars with their display matrices.
//
// Units: the render world in floats, vehicles in world units (64 a metre); a vehicle position (x, y, z) is drawn
// at (−x, z, y). Times in logic steps of 40 ms unless a name says otherwise.
//
// Sections follow the source files: Scene.cpp (construction, reset, teardown, loading), Scene_Grid.cpp (the grid
// and the police cars), then the track files, the mission data and the scripts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Lib3D/math/FixedVector.h"
#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"
#include "Lib3D/render/GXTypes.h"
#include "Lib3D/render/StaticWorld.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/TIArray.h"
#include "ids/Vehicles.h"
#include "scene/CarSceneObject.h"
#include "scene/GameCamera.h"
#include "scene/SceneMission.h"
#include "scene/SceneObject.h"
#include "vehicle/CarArrays.h"
#include "vehicle/MapSceneObject.h"
#include "vehicle/RaceContext.h"

class Game;
class RoadStruct;
class CCar;
class CCarBase;
class CMap;
class CParticlePool;
class ParticleManager;
class ParticleEmitterGroup;
class Light;
class CGameResource;
class Texture;
class LZMAFile;
class SceneLibrary;
class CMoneyQueue;
struct WAYPOINT;

// --- Sizes ------------------------------------------------------------------------------------------------------

constexpr int k_RaceCarSlots = 8;  // race cars: the opponents are clamped so that the player and 7 rivals fit
constexpr int k_MaxOpponents = k_RaceCarSlots - 1;
constexpr int k_CopSlots = 7;
constexpr int k_CarSlots = k_RaceCarSlots + k_CopSlots;
constexpr int k_SpawnedObjectRoom = 256;
constexpr int k_AmbientSoundIds = 194;
constexpr int k_GhostRecordSteps = 4800;
constexpr int k_SpawnSlots = 6;  // spawn waypoints of a grid
constexpr int k_AiSkillClasses = 3;

// Codes of the loading operations (each names the step that failed).
// Track files. Library 1:
constexpr int k_TrackErrNoObjects = -1;    // no objects, or no track file
constexpr int k_TrackErrObjectArray = -2;  // more objects than the file holds records for
constexpr int k_TrackErrBadRecord = -4;    // a record runs past the file or its attribute text passes 583 bytes
constexpr int k_TrackErrObjects = -5;      // the lights, or an object of the object library, failed
constexpr int k_TrackErrObjectLoad = -6;   // a placed object's own load failed
constexpr int k_TrackErrNavLine = -9;
constexpr int k_AttributeTextMax = 583;  // bytes of one placed object's attribute text
constexpr int k_LightsErrNoArray = -1;
constexpr int k_LightsErrNoTypes = -2;    // the type bytes run past the file
constexpr int k_LightsErrTruncated = -3;  // the records run past the file
// Libraries 6, 10 and 11:
constexpr int k_TrackFileErrNoLibrary = -1;  // the library, or the scene's entry in it, cannot be opened
constexpr int k_TrackFileErrTruncated = -2;  // a count or size runs past the scene's data
constexpr int k_TrackFileErrBadIndex = -3;   // a row start or object index outside what exists
constexpr int k_SceneErrNoLibrary = -1;      // library 1 of the scene's package cannot be opened
constexpr int k_CarsErrLoad = -7;            // a car body did not load

// The road material whose particles rise behind a car, and their effect.
constexpr int k_MaterialDust = 3;
constexpr int k_EffectRoadDust = 30800;

// --- Race state by concern (each owned by the feature that uses it; these are the values construction, loading
// and reset give them) ---------------------------------------------------------------------------------------------

// The AI cars' engine sounds and the listener.
struct SceneSoundState {
    std::array<int32_t, k_RaceCarSlots> carSoundIds{};
    std::array<int32_t, k_RaceCarSlots> carChannels{};
    std::array<float, k_RaceCarSlots> carVolumeFactors{};
    float listenerA = 0.0f;
    float listenerB = 1.0f;
    float listenerC = 50.0f;
    int32_t copSirenBase = 145;
    bool copSirenStarted = false;
    std::array<uint8_t, k_AmbientSoundIds> ambientPlaying{};  // per ambient sound id
    std::array<float, k_AmbientSoundIds> ambientDistance{};   // the nearest object playing it; −1 none
};

// The start sequence, the end of the race and the logic-step counters.
struct SceneRaceState {
    int32_t raceEndState = 0;  // 0 racing
    int32_t startStage = 0;
    int32_t startCountdown = 0;  // logic steps; 2r + 2 + 2r / 3 at a rate r
    bool startSoundPlayed = false;
    int32_t logicSteps = 0;
    int32_t logicStepsSinceStart = 0;
    int32_t playerSkillPoints = 0;
    int32_t skillPointMessage = 0;
    int32_t racePoints = 0;
    int32_t pointsHighest = 0;     // the points race's highest value
    int32_t pointsLowest = 30000;  // and its lowest
    int32_t takedownImpact = 80;   // the impact that takes a car down
    int32_t raceCarCount = 1;      // opponents + 1
};

// What the picture and the scripts set around the race.
struct ScenePresentation {
    int32_t skyObjectId = 999;
    int32_t crashFlash = 2;
    int32_t thunderCounter = -1;
    std::array<uint8_t, 4> shadowColour{128, 128, 128, 170};
    float phoneRotation = 1.5707964f;  // π / 2
    std::array<uint8_t, 3> sceneColourA{200, 200, 200};
    std::array<uint8_t, 3> sceneColourB{80, 80, 80};
    int32_t roadValueA = 3;  // the two road values of the road-bank script action
    int32_t roadValueB = 0;
    int32_t zoneMessage = -1;
    int32_t cameraUpdateA = 0;  // two values of the camera update that a load clears
    int32_t cameraUpdateB = 0;
};

// The fog and slow-motion values a reset brings back to idle. The slow-motion factor ramps from its start to its
// target by its step once a frame; its integer part n is the game's slow-motion divisor (one logic step every
// n + 1 frames). A factor of exactly −1 holds the ramp.
struct SceneTiming {
    float slowMotionFactor = 0.0f;  // 0 normal speed
    float slowMotionStart = 1.0f;
    float slowMotionTarget = -1.0f;
    float slowMotionStep = 0.0f;
    int32_t crashSlowMotion = -1;  // −1 idle
    float fogPercent = 0.0f;
    float fogTarget = 0.0f;
};

// What the player steers with between steps (Scene_CarStep.cpp).
constexpr int k_RollHistory = 16;
struct CarStepInput {
    float tilt = 0.0f;              // radians, written each step by the in-race state
    float wheelAngle = 1.5707964f;  // radians, π / 2 straight ahead; the on-screen wheel turns in 15°..165°
    float rangeStandstill = 80.0f;  // per cent of full steering at standstill
    float rangeTopSpeed = 68.0f;    // and at the car's top speed
    int32_t cameraRoll = 0;         // the tilt steering of two steps ago, read by the race camera
    std::array<int32_t, k_RollHistory> rollHistory{};
    int32_t reverseDelay = 0;  // steps left before the brake key turns into reverse
};

// The phases of a live car step, in the order they run.
enum eCAR_STEP_PHASE : int32_t {
    CAR_STEP_TRAFFIC = 0,
    CAR_STEP_CRASH_SLOW_MOTION,
    CAR_STEP_BEFORE_COLLISIONS,
    CAR_STEP_COLLISIONS,
    CAR_STEP_RECORD_INPUT,
    CAR_STEP_AFTER_COLLISIONS,
    CAR_STEP_CRIME_AND_POINTS,
    CAR_STEP_LEAD,
    CAR_STEP_RANKS_AND_SOUNDS,
    CAR_STEP_COOLDOWNS,
    CAR_STEP_END_CHECKS,
};

// The visibility lists of the camera sections.
struct VisibilityLists {
    int32_t sectionCount = 0;
    std::vector<std::vector<int32_t>> lists;  // per section, the placed objects that may be seen from it
    bool precomputed = true;                  // the configuration's switch for using them
};

// The lightmap of the track: a palette (256 × blue, green, red, unused) and its rows of runs.
struct TrackLightmap {
    std::vector<uint8_t> palette;
    std::vector<uint8_t> data;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> rowStarts;  // per row, the offset of its first run in data
};

// The grid: spawn waypoints by slot and the AI skill classes handed out.
struct GridState {
    int32_t spawnCount = 0;
    std::array<WAYPOINT*, k_SpawnSlots> spawns{};  // borrowed from the mission data
    std::array<int32_t, k_AiSkillClasses> skillCounts{};
    int32_t carInitError = 0;  // the first car that would not load, 0 none
};

// The scripted fog ramp and the car lighting a script sets (Scene_Lighting.cpp). The fog's base colour, fog colour
// and density factor are the script-set m_presentation.sceneColourA, sceneColourB and m_mission.fogDensity; the
// shadow colour is m_presentation.shadowColour.
struct SceneLighting {
    // Frames of fog build-up; −1 in current: no scripted fog.
    float fogStart = -1.0f;
    float fogTarget = -1.0f;
    float fogCurrent = -1.0f;
    float fogStep = -1.0f;
    bool carLights = false;              // the player's car takes the scripted light colours
    std::array<float, 3> carAmbient{};   // light 0's ambient colour, 0-1
    std::array<float, 3> carEmission{};  // the paint shaders' emission colour, 0-1
};

// The drawn car bodies (Scene_Cars.cpp): race-car slots, police cars, the ghost and the traffic.
struct SceneCarBodies {
    std::array<std::unique_ptr<CarSceneObject>, k_RaceCarSlots> raceCars;
    std::array<std::unique_ptr<CarSceneObject>, k_CopSlots> cops;
    std::array<CarSceneObject*, k_RaceCarSlots> raceCarViews{};  // the same, borrowed, for the view
    std::array<CarSceneObject*, k_CopSlots> copViews{};
    CMultiArray<CarSceneObject*> all;  // race cars over the race car count, then the cops (none without police)
    CarSceneObject* player = nullptr;  // borrowed: the body of the player's slot
    std::unique_ptr<CarSceneObject> ghost;
    std::vector<std::unique_ptr<TrafficSceneObject>> traffic;
    bool ghostRunStarted = false;
};

// The race camera's frame values (Scene_RenderCamera.cpp): field of view, roll and what chooses the view.
struct SceneCameraFrame {
    float fovTarget = 0.0f;  // degrees; 0 until the first frame
    float fovCurrent = 0.0f;
    float nitroFovCurrent = 0.0f;
    float nitroFovTarget = 0.0f;
    float fovRate = 0.0f;
    float fovOverride = -1.0f;  // a script's one-shot field of view, −1 none
    bool fovOverrideAdditive = false;
    float speedFovAdd = 0.0f;  // from the speed effects
    bool fixedPointZoom = false;
    bool roadBanking = false;
    float smoothedRoll = 0.0f;  // radians
    int32_t smoothedTilt = 0;   // phone rotation, 4096 a quarter turn
    float smoothedTiltRadians = 0.0f;
    int32_t followedCar = -1;  // the race car that camera and HUD follow; −1 the player's car
    bool restoreBaseView = false;
    bool raceStarted = false;
    CCar* takedownCar = nullptr;  // borrowed
};

// The picture's state between frames (Scene_Render.cpp).
struct SceneRenderState {
    bool drawHud = true;
    int32_t fadeFrames = 0;
    float fadeAlpha = 0.0f;  // 0 clear .. 255 black
    float fadeStep = 0.0f;
    int32_t fadeRequest = 2;         // 0 fade out, 1 fade to black, 2 none
    Texture* rankTexture = nullptr;  // borrowed from the texture library
    uint32_t carRenderFlags = 0;     // OR-ed into every race car's render flags: 0x8000 lights in the rain
    Vector3d lightPosition{};        // the sun, its height tripled, for the cars and shadows
    std::vector<int32_t> ghostTimesMs = std::vector<int32_t>(k_GhostRecordSteps);
    int32_t ghostSamples = 0;  // recorded ghost samples
    int32_t ghostSample = 0;
    float ghostFraction = 0.0f;       // between the ghost sample and the next
    std::array<float, 2> savedFov{};  // field of view and aspect at the frame's start
};

// --- The scene --------------------------------------------------------------------------------------------------

class Scene final : public IMapScene, public RaceSceneServices {
public:
    // --- Scene.cpp: construction, reset, teardown and loading ---------------------------------------------------
    Scene();  // an empty world, reset
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void ResetScene();                // back to the state before the start countdown, the loaded track kept
    int LoadScene(int sceneId);       // 0 or the failing step's negative code
    int LoadPhysicsMap(int sceneId);  // 0, or the road map's code
    static int GetParticlesEffectByMaterial(int material);
    // The static-world batch over the placed objects (the race loader's last step).
    void BuildStaticWorld();
    int ObjectIdAt(int objectIndex) const override;

    // The HUD's screen-layout values, from the picture size at program start.
    static int32_t TEXT_WIN_X;
    static int32_t TEXT_CUP_X;
    static int32_t ICON_CUP_X;
    static int32_t NITRO_BAR_CENTER_X;
    static int32_t MENU_MONEY_Y;
    static int32_t kMUSICBOX_PANEL_APPARITION_OFFS_X;

    // --- Scene_Grid.cpp: the grid and the police cars -------------------------------------------------------------
    int InitCarPhysiscs();  // 0 without a road map, else 1
    // Brings a parked police car of the type (a POLICE_ type; else a standard one) into the chase behind the car
    // with CCar::RespawnBehindCar(car, a, b): true when one came, else the type waits as the car's pending type.
    bool BringCopBehind(CCar* car, int a, int b, int copType);
    void SpawnCopBehind(CCar* car, int a, int b, int copType) override { BringCopBehind(car, a, b, copType); }
    int GetActiveCopsByType(int type) override;  // police cars of the type in the race now
    CCar* GetPlayerCar() const;

    // --- Objects ------------------------------------------------------------------------------------------------
    void DestroyAllSpawnedObjects();  // last first
    // Removes a spawned object from the scene and deletes it; false (nothing done) for an object not spawned.
    bool DestroyAnimatedObject(CGameObject* object);
    void RespawnPowerups() override;  // every power-up back but the tokens

    // --- Scene_Scripts.cpp, Scene_Waypoints.cpp: the mission's scripts, triggers, zones and checkpoints ---------
    void RunScript(int script);  // an index outside the script table runs nothing
    void AddDelayedScript(int steps, int script);
    void UpdateDelayedScripts();
    void ResetDelayedScripts();
    void Message_Disable();
    void Message_Update();
    bool IsRaceOver() const;
    StaticSceneObject* GetObjectById(int index);               // the first placed object of that index
    SceneObject* GetObjectBySpawnWaypoint(const WAYPOINT* w);  // the first spawned object placed there
    int LoadSceneScripts(int sceneId);  // 0; −1 the mission data failed; −2 no start-up script
    int FindStartUpScript();
    void InitSpawnPositions();
    void InitTunnelWaypoints();
    void InitZoneMessageWaypoints();
    static bool IsInsideWaypointArea(int x, int y, const WAYPOINT* w);  // (x, y) on the render world's ground
    bool CheckTrigger(int waypoint);
    int UpdateTriggers();
    void CheckMissionTrigger(int waypoint);
    void InitCheckPoints();
    void UpdateCheckPoints();
    int RunStartupSceneScript();        // 0, or −2 without a start-up script
    int InitSkyboxAndRoadReflection();  // 0, or −212 when either object cannot be loaded
    CarSceneObject* GetCarSceneObjectBySpawnWaypoint(const WAYPOINT* w);
    MissionState m_mission;

    // --- Data: what the scene owns --------------------------------------------------------------------------------
    CTexAnim m_texAnim;                                              // the flip-book textures
    gxRenderGroup m_renderGroup;                                     // the static-world batch
    std::vector<std::unique_ptr<StaticSceneObject>> m_sceneObjects;  // placed objects, from library 1
    StaticArray<SceneObject*> m_animatedObjects;                     // borrowed: the placed objects of type 98 or 101
    TIArray<SceneObject*> m_spawnedObjects;                          // owned one by one; room k_SpawnedObjectRoom
    int32_t m_spawnCount = 0;
    std::vector<std::unique_ptr<CPowerup>> m_powerups;
    ObjectList m_objectListA;  // nothing fills them; the draw-order pass empties them
    ObjectList m_objectListB;
    std::unique_ptr<CParticlePool> m_pSparkPool;
    std::unique_ptr<ParticleManager> m_pParticleManager;
    std::unique_ptr<SceneObject> m_pSkyObject;
    std::unique_ptr<SceneObject> m_pRoadReflection;
    std::vector<std::unique_ptr<Light>> m_lights;  // from library 1
    TrackLightmap m_lightmap;                      // library 6
    std::unique_ptr<CGameResource> m_pMission;     // waypoints, scripts, categories, cut-scene records
    VisibilityLists m_visibility;                  // library 11
    std::unique_ptr<CMap> m_pMap;

    // The race cars (slot 0 the first grid place) and the police cars; the car list sees them as one range:
    // the race cars, then the police cars unless the race has police switched off.
    std::array<std::unique_ptr<CCar>, k_RaceCarSlots> m_raceCarOwners;
    std::array<std::unique_ptr<CCar>, k_CopSlots> m_copOwners;
    std::array<CCar*, k_RaceCarSlots> m_raceCars{};
    std::array<CCar*, k_CopSlots> m_cops{};
    CMultiArray<CCar*> m_cars;

    // Two display matrices a car (the display matrix and the body matrix with roll and pitch).
    std::array<CMatrix, k_CarSlots> m_displayMatrixStore;
    std::array<CMatrix, k_CarSlots> m_bodyMatrixStore;
    std::array<CMatrix*, k_CarSlots> m_displayMatrices{};
    std::array<CMatrix*, k_CarSlots> m_bodyMatrices{};
    CMultiArray<CMatrix*> m_displayMatrixView;
    CMultiArray<CMatrix*> m_bodyMatrixView;

    // The ghost recordings and the scratch matrices.
    std::vector<Vector3d> m_ghostPositions;
    std::vector<Quat> m_ghostOrientations;
    std::array<CMatrix, 5> m_placingMatrices;
    std::array<CMatrix, 12> m_scratchMatrices;

    Game* m_pGame = nullptr;  // borrowed: the one game

    // --- Data: race state ---------------------------------------------------------------------------------------
    int32_t m_sceneId = 0;
    SceneSoundState m_sounds;
    SceneRaceState m_race;
    ScenePresentation m_presentation;
    SceneTiming m_timing;
    GridState m_grid;
    int32_t m_loadedCutScenes = 0;
    int32_t m_currentCutScene = -1;
    bool m_trafficExists = false;
    bool m_uvShiftPending = false;  // an object's UV shift changed: the batch refreshes its coordinates

    // --- Race scoring: the money labels of the picture's right edge (made with each track; nothing fills them) ---
    std::unique_ptr<CMoneyQueue> m_pMoneyQueue;

private:
    // Scene.cpp: the steps of a reset, in order.
    void ResetFeatureState();
    void ResetSparkPool();
    void DeleteCars();
    void ResetRaceRecords();
    void ResetIdleValues();
    void ResetCamera();
    void ResetStartSequence();
    void RestartAnimatedObjects();
    void ResetMovableObjects();
    void ClearEffects();
    void RepairAndRespawn();
    void ResetWaypoints();
    void ResetMatrixViews();

    // Scene_Grid.cpp.
    void InitRaceCar(int slot);
    const WAYPOINT* GridSpawn(int slot) const;
    void InitCop(int index);
    int DrawSkillClass(int slot);
    bool StartPose(int slot, Vector4s& position, Vector4s& rotation, int& section) const;

public:
    // --- Scene_TrackFiles.cpp: the track files (placed objects and lights, lightmap, emitters, visibility) -------
    // Library 1 from the scene's data: the placed objects, their models, animated objects, power-ups and collision
    // bodies, and the lights; the library is closed after its last block. 0 or a k_TrackErr code.
    int LoadSceneFromFile(int sceneId, SceneLibrary& file);
    int loadLights(SceneLibrary& file);  // 0 or a k_LightsErr code; a type that makes no light takes no slot
    void EnableLights();                 // every light on, over a grey ambient (no caller in a race)
    void DisableLights();
    int LoadLightmap(int sceneId);             // library 6; 0 or a k_TrackFileErr code
    int LoadParticleEmitters(int sceneId);     // library 10, added to the particle manager; 0 or a k_TrackFileErr code
    int LoadVisibility(int sceneId);           // library 11, after the placed objects; 0 or a k_TrackFileErr code
    void AddTrackEmitters();                   // the track's emitter groups again (a reset removes every group)
    int GetLightmapColor(int x, int y) const;  // the palette index at column x of row y, both clamped to the map
    int GetLightmapColorUnderCar(const Vector4s& carPosition) const;  // over the track's bounding box
    GXColor GetLightmapPaletteColor(int index) const;                 // white for an index outside the palette

    // An emitter group the track starts at load: from library 10 or an object's particles attribute.
    struct TrackEmitter {
        int32_t particleSystem = 0;
        Vector3d position{};
    };
    std::vector<TrackEmitter> m_trackEmitters;

public:
    // --- Scene_Cars.cpp: the race cars' models, colours and drawn bodies -----------------------------------------
    void InitCarModels();  // the rivals take models of the class of human slot 0's car
    void InitCarColors();  // each rival slot a colour of its car that the slots before it do not wear
    int GetAvailableUnusedColor(int slot);
    int LoadCars(int step);  // one loading step 0..19; 0, or k_CarsErrLoad when a body does not load
    CarSceneObject* GetCarBody(int carIndex) const;  // by car list index; null outside it or before its load
    SceneCarBodies m_carBodies;

    // --- Scene_CarPose.cpp: the cars' display pose -------------------------------------------------------------
    // What the picture keeps of each car of the car list between frames (angles in 2048ths of a turn).
    struct CarDisplayPose {
        std::array<int32_t, 3> storedGround{};   // the ground angles of the last whole step
        std::array<int32_t, 3> storedDisplay{};  // and the display angles
        int32_t pitchOrder = 0;                  // non-zero: the body rotation comes before the display pitch
        float leanTarget = 0.0f;                 // body lean, render units
        float lean = 0.0f;                       // smoothed toward the target, an eighth a frame
        uint8_t leanOff = 0;                     // no body lean
        Vector3d syncedPosition{};               // the car's position last handed to its scripted movement
        bool synced = false;
    };
    // Every car of the car list: from the simulation, or from its body's scripted movement. Non-zero
    // `interpolated`: a frame between logic steps.
    void UpdateCarsMatrices(unsigned char interpolated);
    void UpdateCarMatrices_Auto(int i, unsigned char interpolated);
    void UpdateCarMatrices_Script(int i, unsigned char interpolated);
    // A cut-scene track places the body (render position, rotation) and the car follows it.
    void UpdateCarMatrices_Forced(CarSceneObject* object, Vector3d position, Quat rotation);
    void UpdateFakeWheelsSuspensions(int i, int& pitch, int& roll);  // the body's suspension target and lean
    // p × fresh + (1 − p) × stored, turning the shorter way round (the difference folded into ±1024).
    static int32_t BlendAngle(int32_t stored, int32_t fresh, float p);
    // More than 5000 units apart (the squared distance, in 64 bits, above 25000000).
    static bool MovedFarApart(const Vector4s& a, const Vector4s& b);
    void RemoveCarSparks(CCar& car) override;  // CarEffects: the body's spark emitters
    void RelieveCarDamage(CCar& car, int amount) override;
    std::array<CarDisplayPose, k_CarSlots> m_carPoses{};
    CMatrix m_groundRotation;  // work matrices of the pose
    CMatrix m_bodyRotation;
    CMatrix m_poseDisplay;
    CMatrix m_poseSecond;

    // --- Scene_Lighting.cpp: fog, the sun on the cars, car lights and materials, reflections, shadow colour ----
    void ResetLighting();          // the fog ramp idle (a scene reset)
    void StartFOG(int frames);     // script action 210
    void StopFOG(int frames);      // script action 220
    void UpdateFOG();              // once a logic step
    int GetFOGPercentage() const;  // 0-100 of the scripted fog
    void ApplyFrameFog();          // the fog of this frame: default, scripted or rain
    void SetLights();              // the sun as OpenGL light 0, from the player's car
    void SetCarLight(int light, int component, float r, float g, float b);  // component 0-3: ambient .. emission
    void SetCarMaterial(int component, float r, float g, float b);          // of the car-paint shaders 6 and 7
    void EnableCarLights(bool on);
    void SetShadowColor(float r, float g, float b, float a);
    void UpdateCarColor(int carIndex);  // before a race car or police car is drawn
    void UpdateReflectionAlpha();       // once a frame before the reflection buckets
    SceneLighting m_lighting;

public:
    // --- Scene_RenderCamera.cpp, Scene_Render.cpp: the race camera and the picture of a race ---------------------
    void UpdateCamera(bool interpolated);  // the render camera from the game camera; false on logic steps
    void ResetGameCamera();                // a respawn: the scripted movement back, the player's view again
    void UpdateCameraBobbing();
    void Render();  // one frame of the race: the 3D passes, the post-process and the 2D layer
    void PreRenderCollidable();
    void SortObjectsDrawOrder();
    int GetCurrentVisibilitySection() const;
    void RenderSkyBox(bool reflectionPass);
    void PreRenderCars();
    void RenderCars(unsigned char unused);
    void RenderCarsTransparentObjects(unsigned char unused);
    void RenderAnimatedObjects();
    void RenderCarRanks();
    void RenderPowerups();
    Texture* GetRankTexture();
    static void ResetGPUBuffers();
    void SetFade(float from, float to, int frames);
    void RenderScreenFade();
    Vector3d SunPosition() const;  // light 0's position, or a default sun high in the south-east
    // What the cars ask of the race camera.
    bool CameraTrackedPosition(Vector4s& out) override;
    bool IsCameraMovingTowardsSection(int section) override;
    void ShakeCamera(float amplitude, int frames) override;
    void ResetRaceCamera() override { ResetGameCamera(); }
    std::unique_ptr<CGameCamera> m_pCamera;
    SceneCameraFrame m_cameraFrame;
    SceneRenderState m_render;

public:
    // --- The in-race state's view of the race: what the race state reads to choose what it draws -------------
    struct RunView {
        uint8_t cutSceneHud = 0;  // the HUD drew a cut-scene caption instead of the race interface this frame
        uint8_t ghostDriver = 0;  // race type 4: the AI drives the player's car while this is clear
    };
    RunView m_runView;

public:
    // --- Scene_Clock.cpp: the race clock's slow motion and where the cars are drawn between logic steps ----------
    void ChangeLogicalFPS(int target, int frames) override;  // a ramp of the slow-motion factor; 0 frames count as 1
    void ResetLogicalFPS();                                  // back to normal speed at the next frame
    void UpdateLogicalFPS();                                 // once a race frame, before its steps
    void UpdateCrashSlowMotion();                            // once a logic step and once a slow-motion frame
    void SaveCarPositionsConstFPS();
    void UpdateCarsConstFPS();     // normal speed: the cars between their last two steps
    void ResetCarsInSlowMotion();  // after a frame that ran a full step
    void UpdateCarsInSlowMotion();
    uint8_t m_cameraUpdate = 0;  // set by the in-race state: the race camera follows the drawn cars

    // --- Scene_AIDirector.cpp, Scene_RoadBlocks*.cpp: the AI director and the road blocks of escape races ----
    // The opponent director moves the rivals between waiting for, catching up with, racing beside and following
    // the player by the race's phase; the police director hands the chasing police their roles; in an escape race
    // parked police cars stand as road blocks at the road-block waypoints near the player.
    static constexpr int k_RoadBlockGroups = 3;      // waypoint types 18, 19 and 20
    static constexpr int k_RoadBlocksPerGroup = 10;  // car k is index k mod 10 of group k / 10
    static constexpr int k_RoadBlockCars = k_RoadBlockGroups * k_RoadBlocksPerGroup;
    static constexpr int k_ActiveRoadBlocks = 10;      // the road blocks standing at once
    static constexpr int32_t k_RoadBlockReach = 9999;  // a road block stands while the player is this near
    static constexpr int k_RoadBlockErrModel = -7;     // the body's model did not load
    static constexpr int k_CopRoles = 3;               // smash, align, cut-off
    using CopRoleQuota = std::array<int32_t, k_CopRoles>;
    static const std::array<CopRoleQuota, 6> cop_behaviors;  // the roles handed out, by the player's crime level

    struct SceneDirector {
        int32_t racePhase = -1;  // 0 start, 1 middle, 2 final; −1 until the first step after a reset
        // The police director's work tables, one entry a police slot, cleared at every call.
        std::array<CCar*, k_CopSlots> chasingCops{};  // borrowed
        std::array<int32_t, k_CopSlots> copRoadDistances{};
        std::array<Vector4s, k_CopSlots> copToTarget{};
    };
    struct SceneRoadBlocks {
        // Allocated for an escape race only, by InitBlockingCars; car k, its body and its matrix move together.
        std::vector<std::unique_ptr<CCar>> cars;
        std::vector<std::unique_ptr<CarSceneObject>> objects;
        std::vector<CMatrix> matrices;
        std::array<int32_t, k_RoadBlockGroups> usedCounts{};    // a group's cars below this count stand on the road
        std::array<int32_t, k_RoadBlockGroups> usableCounts{};  // cars of a group whose body and record loaded
        std::array<WAYPOINT*, k_ActiveRoadBlocks> active{};     // borrowed from the mission data
        std::array<int32_t, k_ActiveRoadBlocks> activeCar{};    // the index in its group of each standing car
        int32_t activeCount = 0;
        std::vector<uint8_t> carData;  // the car data library, held only while the cars are made
    };

    void InitRaceAI();
    void UpdateAIStrategy();
    void InitAIPhase();
    void UpdateAIGeneral();
    void UpdateAIPhaseBegin() {}
    void UpdateAIPhaseMidway() { UpdateAIGeneral(); }
    void UpdateAIPhaseEnd();
    void UpdateAICopsStrategy();
    bool IsOpponent(const CCar* car) const;  // a race car in slots 0 to the opponent count, not the player's
    void InitBlockingCars();
    int LoadBlockingCarMesh(int slot, int group);  // 0, or k_RoadBlockErrModel
    void UpdateBlockages();
    void RemoveBlockingCarByWaypointIndex(int index, bool keepSlot);
    void UpdateBlockingCarsMatrices(unsigned char unused);
    void PreRenderBlockingCars();  // each standing road block takes its matrix and its visibility test
    void RenderBlockingCars();
    void DestroyBlockingCars();
    bool RoadBlocksOn() const;                      // an escape race whose road-block cars exist
    CCar* BlockingCar(int group, int index) const;  // a standing road block; null past the group's count
    CarSceneObject* BlockingCarObject(int group, int index) const;
    // Every standing road block that collides this step, group by group.
    void ForEachCollidableBlockingCar(const std::function<void(CCar&)>& fn);
    SceneDirector m_director;
    SceneRoadBlocks m_roadBlocks;

private:
    void PlaceBlockingCar(WAYPOINT& w, int entry);
    void SettleBlockingCars();

public:
    // --- Scene_CarStep.cpp: one logic step of the race's vehicles ------------------------------------------------
    void UpdatePhysics();
    void UpdateCars();
    void UpdateCarsReplay();
    void ProcessPhoneRotationAngle();
    void UpdateWheelPosition(int dx, int dy, bool dragging);  // the on-screen wheel; dy is not used
    static float GetTurningCorrection(float a, float m);      // sin(a / m × quarter turn) × m
    static float GetAssistedTurning(float v) { return v; }
    void Debug_ToggleRain();
    // The player's input mask of this step from the pad keys and the steering mode (steps 1 to 8 of the mask).
    int BuildPlayerInputMask(CCar& player);
    int SteeringRange(const CCar& player) const;  // full steering scaled between standstill and top speed
    CarStepInput m_carInput;
    // Told of each phase of a live car step as it starts, in order (the replay recorder and the tests).
    std::function<void(eCAR_STEP_PHASE)> m_carStepObserver;

private:
    void PlayerBrakes(CCar& player, int& mask);  // the brake bit: reverse delay, brake efficiency, skid sample
    void DriveFirstPass(CCar* player, const RoadStruct* road);
    void DriveSecondPass(CCar* player, const RoadStruct* road);
    void FinishPlayerStep(CCar& player);  // crime level, point messages, the lead event
    void NoteCarStepPhase(eCAR_STEP_PHASE phase);

private:
    int ReadPlacedObjects(int sceneId, SceneLibrary& file, int package);
    void StartAttributeEmitters(StaticSceneObject& object, const std::array<float, 3>& position);
    void ApplyKindRules(StaticSceneObject& object, int index, int package);
    int LoadPlacedModels(int sceneId, int package);
    void CollectAnimatedObjects(int package);
    void SpawnPowerups();
    void PlaceMovableBoxes(int package);

public:
    // --- Scene_Traffic.cpp, Scene_TrafficDraw.cpp: two-way traffic ----------------------------------------------
    // Every main-track section has one slot a direction; a slot carries a vehicle id and a distance travelled from
    // its own section (4096ths of a section). Only slots within k_TrafficNearSections of the generation point put
    // their vehicle on the road; a vehicle stands where the last such slot bearing its id placed it.
    struct TRAFFIC_DISTRIB {
        uint8_t vehicleId = 0;    // 1-based index into the traffic cars; 0 an empty slot
        uint8_t colourIndex = 0;  // into that vehicle's colour table
        uint8_t flags = 0;        // k_Slot* bits
        uint8_t clipFrame = 0;    // of the running crash or push clip
        uint8_t impact = 0;       // bits 0-3 the crash clip, bits 5-7 an impact level 0..7
        int32_t pushStartFraction = 0;
        int32_t pushStartSection = 0;
        int32_t position = 0;  // 4096ths of a section from the slot's own section
        int32_t previousPosition = 0;
    };
    static constexpr uint8_t k_SlotWrecked = 0x01;  // crash clip running
    static constexpr uint8_t k_SlotPushed = 0x02;   // push clip running
    static constexpr uint8_t k_SlotBusy = 0x3f;     // wrecked, pushed and the four impact side bits
    static constexpr uint8_t k_SlotWithdrawn = 0x40;
    // The traffic state word (CTrafficCar::m_flags); other bits belong to the contacts.
    static constexpr int32_t k_TrafficInactive = 0x1;  // not drawn, recorded or collidable
    static constexpr int32_t k_TrafficOncomingHeading = 0x2;
    static constexpr int32_t k_TrafficOncomingLane = 0x4;
    static constexpr int32_t k_TrafficMaxCars = 20;  // the recorder keeps 20 traffic slots
    static constexpr int32_t k_TrafficNearSections = 30;
    static constexpr int32_t k_TrafficPlayerLead = 10;  // the generation point lies this far behind the player
    static constexpr int32_t k_TrafficLaneWithRoad = 1024;
    static constexpr int32_t k_TrafficLaneOncoming = 3072;

    // What the scene keeps of each vehicle besides CTrafficCar.
    struct TrafficVehicle {
        TRAFFIC_DISTRIB* occupiedSlot = nullptr;  // the slot it was last placed from
        bool loaded = false;                      // its car record was read; an unread vehicle never drives
        int32_t crashYaw = 0;                     // 2048ths of a turn, from the crash clip's rotation
    };
    struct SceneTraffic {
        int32_t count = 0;  // TRAFFIC_CAR_MAX: half drive with the road, half against it
        StaticArray<CTrafficCar> cars;
        std::vector<TrafficVehicle> vehicles;   // one a traffic car
        StaticArray<TRAFFIC_DISTRIB> withRoad;  // one slot a main-track section
        StaticArray<TRAFFIC_DISTRIB> oncoming;
        std::vector<CMatrix> matrices;  // the pose each vehicle is drawn with; kept across restarts
        int32_t baseSpacing = 60;       // sections
        uint32_t seed = 0;              // of the traffic generator, from the in-race generator
        uint8_t advance = 0;            // 0 while a near wreck holds the far slots still
        int32_t soundId = -1;           // the sound each pass-by channel last started
        int32_t secondSoundId = -1;
    };

    void TraficInit(bool first);
    void GenerateTrafficAroundPlayer(const CCar* player, const RoadStruct* road);  // the car step's generation
    void InitializeTrafficState();
    void TraficGenerate(int playerSection, const RoadStruct& road);
    Vector4s CalculateTrafficPosition(const CTrafficCar* car, bool noSmoothing, int fraction, int slotFlags, int frame,
                                      const Vector4s& p0, const Vector4s& p1, const Vector4s& p2, const Vector4s& p3,
                                      int impactLevel);
    void SetTrafficRotation(CTrafficCar* car, int section, int fraction);
    int GetSectionOffsetByPosition(CCarBase* car, Vector4s position, int& section, bool forward);
    void UpdateTrafficCarsMatrices(unsigned char unused);
    void PreRenderTraffic();  // each body takes its matrix and its visibility test
    void RenderTrafficCars();
    void RenderTrafficShadows();
    void TraficDeinit();
    void TraficReInitForReplay();
    // The section distance around the main loop of n sections, and one section's ground length (>> 4, at least 1).
    static int TrafficLoopDistance(int from, int to, int n);
    static int TrafficSectionLength(const RoadStruct& road, int a, int b);
    // Of car record `record` of the car data: the mass factor, the class, at most 16 paints and the collision
    // mesh. False, with a line on standard error, when the record is not there whole.
    static bool LoadTrafficRecord(CTrafficCar& car, int record, const std::vector<uint8_t>& carData);
    SceneTraffic m_traffic;  // the traffic-on flag is m_trafficExists

    // --- Scene_Collisions.cpp: cars against each other, traffic, road-side objects, ramps and breakables --------
    static constexpr int32_t k_CollisionReach = 32000;  // an AI car farther from the player's collides with nobody
    static constexpr int k_ObjectSmashedAnim = 1;       // a breakable in this animation is smashed
    static constexpr int k_RampJumpScale = 50;          // a ramp's jump flies as high as a shortcut's
    static constexpr int k_ObjectHitSoundId = 201;      // the one object sound id with a collision sound
    static constexpr int k_SampleObjectHit = 137;
    static constexpr int k_SmashAchievement = 6;
    void UpdateCarCollisions();            // the collision phase of a live step
    void CollideCarsWithDynamicObjects();  // ramps and breakables; live and replay steps
    void TriggerSoundForObjectCollision(int id);
    void ResetCarsQuadrant();  // each car just before or past the finish line, from its section
    // The car pairs of a step in the order they collide: (a, b, ahead) for each pair, then (a, null, ahead) where
    // a's traffic and road-block collisions follow.
    void VisitCarCollisionPairs(const std::function<void(CCar& a, CCar* b, bool ahead)>& visit);
    // Whether car a collides this step (near enough to the player's car, or human-driven, and collidable), and
    // whether it counts as ahead of the player's car.
    bool CollidesThisStep(CCar& a, CCar* player, bool& ahead);

private:
    bool LoadTrafficCar(int i, const std::vector<uint8_t>& carData);
    void DistributeTraffic(StaticArray<TRAFFIC_DISTRIB>& slots, bool oncoming);
    void GenerateTrafficSlot(TRAFFIC_DISTRIB& slot, int k, bool withRoad, int playerSection, const RoadStruct& road,
                             bool& wreck);
    bool PushTrafficCar(CTrafficCar& v, TRAFFIC_DISTRIB& slot, bool withRoad, const RoadStruct& road);
    bool WreckTrafficCar(CTrafficCar& v, TRAFFIC_DISTRIB& slot, const RoadStruct& road);
    void PlaceTrafficCar(CTrafficCar& v, TRAFFIC_DISTRIB& slot, int s, const RoadStruct& road);
    void PlayTrafficPassSounds(const CTrafficCar& v);
    void BuildTrafficMatrix(int i);

public:
    // --- Scene_RaceRules.cpp: the race rules, the places, the start sequence and the end of the race ----------
    // Start stages (m_race.startStage): 0 the intro, 1 a short pause, 2-4 the countdown, 6 GO (5 is not used).
    static constexpr int32_t k_StageIntro = 0;
    static constexpr int32_t k_StageCountdown = 2;
    static constexpr int32_t k_StageLastCount = 4;
    static constexpr int32_t k_StageGo = 6;
    // End-of-race states (m_race.raceEndState); 2 is never entered.
    static constexpr int32_t k_EndRacing = 0;
    static constexpr int32_t k_EndJustEnded = 1;
    static constexpr int32_t k_EndHandOverDue = 3;
    static constexpr int32_t k_EndHandedOver = 4;
    static constexpr size_t k_RaceTextSize = 128;  // units of the loss reason and the skill-point message
    enum eRACE_HAND_OVER : int32_t { HAND_OVER_NONE = 0, HAND_OVER_END_RACE_SCREEN, HAND_OVER_RACE_SUMMARY };
    using RaceText = std::array<uint16_t, k_RaceTextSize>;
    // A text of the race from a format whose "%s" take the numbers (at most two) as the game writes them; cut to
    // the buffer, always ended.
    static void FormatRaceText(RaceText& out, const uint16_t* format, const int* numbers, int count);

    struct SceneRaceRules {
        int32_t stageTimeMs = 0;                           // when the current start stage began
        int32_t endCounter = 0;                            // steps in end state 1; held at 100000 while racing
        std::array<int32_t, k_RaceCarSlots> placeTable{};  // entry p − 1: the race car in place p
        RaceText lossReason{};       // why the race was lost; drawn by the HUD and the race summary
        int32_t lastSeenLaps = -1;   // the player's laps at the last evaluation
        uint8_t lapCompleted = 0;    // the evaluation that saw the laps change
        uint8_t winLatch = 0;        // a target race won: both above frozen
        int32_t raceDriftTotal = 0;  // drift points credited to the followed car
        int32_t skillMessageFrames = 0;
        RaceText skillMessage{};
        uint8_t raceOverTrophy = 0;
        eRACE_HAND_OVER handOver = HAND_OVER_NONE;            // the screen the end of the race hands over to
        std::array<int32_t, k_RaceCarSlots> roadDistances{};  // from the followed car to each race car
    };
    // The ghost of race type 4: the lap being recorded, and the best lap played back beside the player.
    struct SceneGhost {
        int32_t recordCount = 0;
        int32_t playbackIndex = 0;
        int32_t bestLapMs = 0x7FFFFFFF;  // none yet
        std::vector<Vector3d> recordedPositions = std::vector<Vector3d>(k_GhostRecordSteps);
        std::vector<Quat> recordedOrientations = std::vector<Quat>(k_GhostRecordSteps);
        std::vector<int32_t> recordedTimesMs = std::vector<int32_t>(k_GhostRecordSteps);
        std::vector<Vector3d> playbackPositions = std::vector<Vector3d>(k_GhostRecordSteps);
        std::vector<Quat> playbackOrientations = std::vector<Quat>(k_GhostRecordSteps);
        std::vector<int32_t> playbackTimesMs = std::vector<int32_t>(k_GhostRecordSteps);
    };

    // The race type's rule for the player's car: finished and won as the rule decides, place 1 for a win and 4
    // for a loss where the rule says so; with no rule, false, false and the car's place.
    bool isGameFinished(bool& finished, bool& won, int& place);
    bool isGameFinished();
    bool AllOpponentsHaveFinishedRace() const;  // every car of the list but the player's and the police
    void ComputeRanks();
    void UpdateRaceEndChecks();  // once a step after the sounds (the car step)
    void UpdateEndOfRace();      // the end-of-race state machine, at the end of every frame update
    void EndFinishedReplay();    // a replay whose recording has ended hands over to the end-race screen
    void UpdateRaceStart();      // one step of the start sequence, while the start counter is above 0
    void UpdatePlayerSkillPoints();
    void ResetRaceRules();  // the scene reset: places, texts, latches, the end counter
    void InitGhost();
    void UpdateGhostRecording();                            // once a logic step
    void GhostLapCompleted(bool best, int lapMs) override;  // the recording restarts; a best lap is kept
    void InterpolateGhostCar(int i, float t);               // between playback entries i and i + 1
    void GetNextCar();                                      // the followed car: the next race or police car in the race
    int ComputeDistanceOnRoadBetween(CCar* a, CCar* b);     // world units along the road from a to b
    int ComputeSectionLength(int section);
    int ComputeSectionLengthFromCar(int section, Vector4s position, bool forward);
    void ComputeDistanceToCars();
    SceneRaceRules m_rules;
    SceneGhost m_ghost;

private:
    void EliminateLastCar();
    void CloseRace(CCar& player);
    void HandOver();
    void StartGo(CCar* player);
    void ResetCarClocksAtStart();
    void LoseRace(int& place, int textId, const int* numbers, int count);
    int FollowedCarIndex() const;

public:
    // --- Scene_Update.cpp: one logic step of the world around the cars, and the speed strips --------------------
    // The steps of Update in the order they run (the recorder and the tests are told of each one).
    enum eSCENE_UPDATE_STEP : int32_t {
        UPDATE_STEP_ACHIEVEMENTS = 0,
        UPDATE_STEP_START_SOUND,
        UPDATE_STEP_POWERUPS,
        UPDATE_STEP_FOG,
        UPDATE_STEP_SPARK_DEBRIS,
        UPDATE_STEP_OBJECT_SOUNDS,
        UPDATE_STEP_SPAWNED_OBJECTS,
        UPDATE_STEP_ROAD_BLOCKS,
        UPDATE_STEP_DELAYED_SCRIPTS,
        UPDATE_STEP_TEXTURE_ANIMATIONS,
        UPDATE_STEP_CRASH_REQUESTS,
        UPDATE_STEP_MUSIC,
        UPDATE_STEP_WEATHER,
        UPDATE_STEP_TUNNEL,
        UPDATE_STEP_WHEEL_SURFACES,
        UPDATE_STEP_RACE_START,
        UPDATE_STEP_CARS,
        UPDATE_STEP_TRIGGERS,
        UPDATE_STEP_FOLLOWED_CAR,
        UPDATE_STEP_CAMERA,
        UPDATE_STEP_CAR_MATRICES,
        UPDATE_STEP_GHOST,
        UPDATE_STEP_CHECKPOINTS,
        UPDATE_STEP_TRAILS,
        UPDATE_STEP_MESSAGES,
        UPDATE_STEP_SPEED_STRIPS,
        UPDATE_STEP_END_OF_RACE,
        UPDATE_STEP_REPLAY_END,
    };
    static constexpr int k_SpeedStrips = 80;
    static constexpr int k_SpeedRings = 32;
    static constexpr int k_SpeedRingLast = 30;     // a strip beyond this ring is free again
    static constexpr int k_SpeedStripFree = -2;    // ring position of a free strip
    static constexpr int k_SpeedStripStored = 50;  // the length every stored quad is made with
    static constexpr int k_SpeedStripDrawn = 10;   // the length a strip is drawn with
    static constexpr int k_SpeedStripCorners = 8;  // x, y of four corners
    static constexpr float k_RingPercent[k_SpeedRings] = {
        0.25f, 0.26f, 0.27f, 0.29f, 0.3f, 0.31f, 0.33f, 0.34f, 0.36f, 0.37f, 0.39f, 0.41f, 0.42f, 0.44f, 0.46f, 0.48f,
        0.51f, 0.53f, 0.55f, 0.58f, 0.6f, 0.63f, 0.66f, 0.69f, 0.72f, 0.75f, 0.79f, 0.82f, 0.86f, 0.9f,  0.94f, 1.0f};
    using StripQuad = std::array<int16_t, k_SpeedStripCorners>;

    // The radial strips drawn over the picture at high speed with nitro.
    struct SpeedStrips {
        int32_t active = 0;
        std::array<int32_t, k_SpeedStrips> ring{};   // k_SpeedStripFree, or −1..30
        std::array<int32_t, k_SpeedStrips> steps{};  // steps since the strip started
        std::array<int32_t, k_SpeedRings> halfWidth{};
        std::array<int32_t, k_SpeedRings> halfHeight{};
        std::vector<StripQuad> quads = std::vector<StripQuad>(k_SpeedStrips * (k_SpeedRings - 1));
        int32_t screenWidth = 0;  // the picture the rings were sized for
        int32_t screenHeight = 0;
    };
    // What the frame update keeps between steps.
    struct SceneFrameUpdate {
        uint8_t raceStartSoundPending = 1;  // the first step after a reset plays the race-start sound
        int32_t crashBelowKmh = -1;         // a script's crash-below-speed threshold; −1 off
        int32_t finishCrashRequest = -1;    // a script's finish-crash request; −1 off
        uint8_t respawnRequest = 0;         // a script put the player's car down elsewhere; nothing reads it yet
        uint8_t inTunnel = 0;
        int32_t thunderKind = 0;
        std::array<ParticleEmitterGroup*, 4> wheelEmitters{};  // borrowed from the particle manager
        int32_t wheelEmitterKind = -1;                         // the effect those emitters run
    };

    void Update();            // one logic step of the race
    void ResetFrameUpdate();  // the scene reset: the start sound pending again, requests off, strips idle
    void UpdateSpawnedObjects();
    void UpdatePowerups();
    void CheckPlayerCarInTunnel();
    void UpdatePlayerCarParticles();
    void UpdateAnimatedObjectsSounds();
    void StartThunderEffect(int kind);
    bool IsRainActiveOnLevel() const;
    void ShouldCarLightsBeOn();
    int increaseNr(int from, int to, int frames);  // the nitro bar's integer tween
    void InitSpeedEffectStrips();
    void UpdateHighSpeedEffect();
    void RenderHighSpeedEffect();
    const StripQuad& GetBoostStripeCoords(int strip, int ring, int length, bool unused);
    void GetIntersectionWithRectangle(int ring, float angle, short& x, short& y) const;
    static unsigned InterpolateColor(unsigned a, unsigned b, int percent);  // per byte of 0xAARRGGBB
    static float InterpolateTo(float a, float b, float t);                  // snapped to b within 0.0002
    // Spawned or placed animated objects of these types have animations and looping sounds.
    static bool IsDynamicObjectType(int type);
    // The sun: the position of the last omni light of the track (nothing reads it yet).
    void UpdateNearestSun();
    Vector3d m_sunVector{};
    SceneFrameUpdate m_frameUpdate;
    SpeedStrips m_speedStrips;
    std::function<void(eSCENE_UPDATE_STEP)> m_updateObserver;

private:
    void NoteUpdateStep(eSCENE_UPDATE_STEP step);
    int RainPercent() const;
    int PlayerKmh(int value) const;
};

// The start countdown at a logical rate r: 2r + 2 + 2r / 3 steps (68 at 25).
constexpr int StartCountdownSteps(int rate) { return 2 * rate + 2 + (2 * rate) / 3; }

// The scene of the game now, or null (no race loaded).
Scene* CurrentScene();
