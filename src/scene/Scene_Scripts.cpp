// The scene's scripts: RunScript runs one script's actions in order within the call, each action found in one
// table by its code; the delayed-script queue and the script message box. Indices of waypoints, cars and scripts
// that the actions name are checked once when the mission data loads (ValidateScriptActions): a bad action is
// reported and skipped from then on, and every action checks its index again before using it.
#include <array>
#include <cmath>
#include <cstdlib>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "config/CfgFile.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "ids/CfgKeys.h"
#include "scene/GameCamera.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr float k_DegToRad = 0.017453292f;
constexpr float k_TurnRadians = 6.2831855f;
constexpr float k_HalfPi = 1.5707964f;
constexpr float k_CameraSpeedUnit = 100.0f;  // the camera actions' speeds are hundreds of render units a second
constexpr float k_NormalGravity = 9.81f;
constexpr int k_BloomParams = 12;
constexpr float k_BloomUnit = 1000.0f;  // action 520's colours and blur are thousandths
constexpr int k_CarMaterialSlots = 4;   // colour index of action 491

// Script degrees as angle units (2048 a turn).
int DegreesToAngle(int degrees) {
    return static_cast<int>(static_cast<float>(degrees) * k_DegToRad * static_cast<float>(k_AngleTurn) / k_TurnRadians);
}

float DegreesToRadians(int degrees) { return static_cast<float>(degrees) * k_DegToRad; }

uint8_t BloomByte(int thousandths) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<float>(thousandths) / k_BloomUnit * 255.0f));
}

// A waypoint position in car units: car x = −x, car y = z, car z = y.
Vector4s CarUnits(const Vector3d& p) {
    return {static_cast<int32_t>(-p.x), static_cast<int32_t>(p.z), static_cast<int32_t>(p.y)};
}

// --- Lookups --------------------------------------------------------------------------------------------------------

WAYPOINT* Wp(Scene& scene, int index) { return scene.m_pMission ? scene.m_pMission->GetWaypoint(index) : nullptr; }

// OBJ(i): the first spawned object placed at waypoint i.
SceneObject* SpawnedAt(Scene& scene, int waypoint) {
    WAYPOINT* w = Wp(scene, waypoint);
    return w != nullptr ? scene.GetObjectBySpawnWaypoint(w) : nullptr;
}

// The race car or cop whose spawn waypoint is waypoint i.
CCar* CarSpawnedAt(Scene& scene, int waypoint) {
    const WAYPOINT* w = Wp(scene, waypoint);
    if (w == nullptr) return nullptr;
    for (int i = 0; i < scene.m_cars.Size(); ++i) {
        CCar* car = scene.m_cars[i];
        if (car != nullptr && car->m_scene.spawnWaypoint == w) return car;
    }
    return nullptr;
}

// CAR(i): the drawn body of that car.
CGameObject* CarBodyAt(Scene& scene, int waypoint) {
    const WAYPOINT* w = Wp(scene, waypoint);
    if (w == nullptr) return nullptr;
    return scene.GetCarSceneObjectBySpawnWaypoint(w);
}

CCar* RaceCar(Scene& scene, int slot) {
    return slot >= 0 && slot < k_RaceCarSlots ? scene.m_raceCars[static_cast<size_t>(slot)] : nullptr;
}

bool IsReplay() { return g_pMainGameClass != nullptr && g_pMainGameClass->IsReplay(); }

// --- The moving-object actions, shared by spawned objects and car bodies (actions 376-381, 465-470) -------------

void MoveTo(CGameObject* o, WAYPOINT* w) {
    if (o == nullptr || w == nullptr) return;
    o->SetNextWaypoint(w);
    o->SetTargetPosition(w->position);
    o->ComputeTargetPosSpeed();
}

void LookAt(CGameObject* o, const WAYPOINT* w) {
    if (o != nullptr && w != nullptr) o->SetLookAt(w->position);
}

void TurnTo(CGameObject* o, const WAYPOINT* w) {
    if (o == nullptr || w == nullptr) return;
    o->SetTargetLookAt(w->position);
    o->ComputeTargetLookAtSpeed();
}

void SetTurnSpeed(CGameObject* o, int steps) {
    if (o != nullptr) o->SetLookAtSpeed(static_cast<float>(steps == 0 ? 1 : steps));
}

void SetPlayerGravity(Scene& scene, float gravity) {
    CCar* car = scene.GetPlayerCar();
    if (car != nullptr && (car->m_stateFlags & CAR_STATE_AIRBORNE) == 0) car->m_gravity = gravity;
}

// --- The actions, by code -------------------------------------------------------------------------------------------

using Action = void (*)(Scene&, const SCRIPT_ACTION&);

void MessageSet(Scene&, const SCRIPT_ACTION& a) {
    (void)a;
    // TODO: Message_Set(p0, p1, p2) of the HUD messages, which shows the script message box.
}

void MessageDisable(Scene& s, const SCRIPT_ACTION&) { s.Message_Disable(); }

void WeatherStart(Scene& s, const SCRIPT_ACTION& a) {
    const int chance = getRandInGame(1, 99);
    // TODO: no weather may be active already; the weather manager tells.
    if (chance >= a.Param(2)) return;
    const int rate = g_pMainGameClass != nullptr ? g_pMainGameClass->m_clock.logicalRate : k_LogicalRate;
    const int duration = getRandInGame(rate * a.Param(3), rate * a.Param(4));
    (void)duration;
    // TODO: CWeatherManager::SetWeatherType(p0) and Enable(rate × p1, duration).
    if (a.Param(5) > 0) {
        WAYPOINT* w = Wp(s, a.Param(0));
        if (w != nullptr) w->flags |= k_WaypointDisabled;
    }
}

void WeatherStop(Scene&, const SCRIPT_ACTION& a) {
    (void)a;
    // TODO: CWeatherManager::Disable(p0).
}

std::array<uint8_t, 3> ColourBytes(const SCRIPT_ACTION& a) {
    return {static_cast<uint8_t>(a.Param(0)), static_cast<uint8_t>(a.Param(1)), static_cast<uint8_t>(a.Param(2))};
}

void FogColourBad(Scene& s, const SCRIPT_ACTION& a) { s.m_presentation.sceneColourB = ColourBytes(a); }
void FogColourClear(Scene& s, const SCRIPT_ACTION& a) { s.m_presentation.sceneColourA = ColourBytes(a); }
void FogDensity(Scene& s, const SCRIPT_ACTION& a) { s.m_mission.fogDensity = static_cast<float>(a.Param(0)); }
void SkyObject(Scene& s, const SCRIPT_ACTION& a) { s.m_presentation.skyObjectId = a.Param(0); }

void FogStart(Scene& s, const SCRIPT_ACTION& a) { s.StartFOG(a.Param(0)); }

void FogStop(Scene& s, const SCRIPT_ACTION& a) { s.StopFOG(a.Param(0)); }

void WaypointSwitch(Scene& s, const SCRIPT_ACTION& a) {
    WAYPOINT* w = Wp(s, a.Param(0));
    if (w == nullptr) return;
    if (a.Param(1) == 0) {
        w->flags |= k_WaypointDisabled;
    } else {
        w->flags &= ~k_WaypointDisabled;
        w->fired = false;
    }
}

void PlacedObjectAnim(Scene& s, const SCRIPT_ACTION& a) {
    StaticSceneObject* o = s.GetObjectById(a.Param(0));
    if (o != nullptr) o->SetAnim(a.Param(1), a.Param(3) != 0, a.Param(2));
}

void SpawnedObjectAnim(Scene& s, const SCRIPT_ACTION& a) {
    SceneObject* o = SpawnedAt(s, a.Param(0));
    if (o != nullptr) o->SetAnim(a.Param(1), a.Param(3) != 0, a.Param(2));
}

void SlowMotion(Scene& s, const SCRIPT_ACTION& a) {
    if (IsReplay()) return;
    s.ChangeLogicalFPS(a.Param(0), a.Param(1));
}

void ClearShake(CGameCamera& camera) {
    camera.m_shakeAmplitude = 0.0f;
    camera.m_shakeStep = 0.0f;
    camera.m_shakeFrames = 0;
    camera.m_shakeOffset = Vector4s();
}

// The scripted pitch and yaw offsets and distance over p2 frames, from the player's own view.
void CameraMovement(Scene& s, const SCRIPT_ACTION& a) {
    if (!s.m_pCamera) return;
    s.m_pCamera->SetCameraMovementPY(DegreesToAngle(a.Param(0)), DegreesToAngle(a.Param(1)), a.Param(2), a.Param(3));
    s.m_pCamera->RestoreBaseView();
    ClearShake(*s.m_pCamera);
    s.m_cameraFrame.restoreBaseView = true;
}

// A trackside camera at WP(p0) aiming at WP(p1); −1 leaves the place to the camera and the aim on the car.
void CameraFixedPoint(Scene& s, const SCRIPT_ACTION& a) {
    if (!s.m_pCamera) return;
    s.m_cameraFrame.restoreBaseView = false;
    s.m_pCamera->SetView(CAMERA_VIEW_FIXED_POINT);
    s.m_pCamera->m_fixedPositionWaypoint = a.Param(0) >= 0 ? Wp(s, a.Param(0)) : nullptr;
    s.m_pCamera->m_fixedTargetWaypoint = a.Param(1) >= 0 ? Wp(s, a.Param(1)) : nullptr;
    s.m_cameraFrame.fixedPointZoom = a.Param(2) != 0;
}

void ShortcutRule(Scene& s, const SCRIPT_ACTION& a) {
    s.m_presentation.roadValueA = a.Param(0);
    s.m_presentation.roadValueB = a.Param(1);
    g_carRace.shortcutPolicy = a.Param(0);
    g_carRace.shortcutLapThreshold = a.Param(1);
}

// The field of view toward p0 degrees (added to the normal one when p1 ≠ 0) in p2 frames.
void CameraFov(Scene& s, const SCRIPT_ACTION& a) {
    SceneCameraFrame& f = s.m_cameraFrame;
    const float target = static_cast<float>(a.Param(0));
    const int frames = a.Param(2) == 0 ? 1 : a.Param(2);
    f.fovOverride = target;
    f.fovOverrideAdditive = a.Param(1) != 0;
    f.fovRate = std::fabs(target - f.fovCurrent) / static_cast<float>(frames);
}

void ZoneMessage(Scene&, const SCRIPT_ACTION& a) {
    (void)a;
    // TODO: the zone message p1 of the HUD messages (the reverse text from zone p0 − 1's script).
}

void Gravity(Scene& s, const SCRIPT_ACTION& a) { SetPlayerGravity(s, static_cast<float>(a.Param(0)) / 100.0f); }
void GravityNormal(Scene& s, const SCRIPT_ACTION&) { SetPlayerGravity(s, k_NormalGravity); }

// The count takes effect at the next distribution of the slots.
void TrafficCount(Scene& s, const SCRIPT_ACTION& a) {
    if (a.Param(0) < CFG::Get(CFG_TRAFFIC_CAR_MAX)) s.m_traffic.count = a.Param(0);
}

void TrafficMax(Scene& s, const SCRIPT_ACTION&) {
    s.m_traffic.count = static_cast<int32_t>(CFG::Get(CFG_TRAFFIC_CAR_MAX));
}

void DrivingSwitch(Scene&, const SCRIPT_ACTION& a) { g_carRace.controlsEnabled = a.Param(0) != 0 ? 1 : 0; }

void SlowSpeedCrash(Scene& s, const SCRIPT_ACTION& a) {
    s.m_frameUpdate.crashBelowKmh = a.Param(0) != 0 ? a.Param(1) : -1;
}

void ForcePosition(Scene& s, const SCRIPT_ACTION& a) {
    if (IsReplay()) return;
    CCar* car = s.GetPlayerCar();
    const WAYPOINT* to = Wp(s, a.Param(0));
    const WAYPOINT* next = Wp(s, a.Param(1));
    if (car == nullptr || to == nullptr || next == nullptr) return;
    car->ForcePosition(CarUnits(to->position), CarUnits(next->position));
    s.m_timing.crashSlowMotion = -1;
    g_carRace.crashSlowMotionCountdown = -1;
    s.ChangeLogicalFPS(0, 0);
    s.m_frameUpdate.respawnRequest = 1;
}

void CarBrakeDistance(Scene& s, const SCRIPT_ACTION& a) {
    CCar* car = RaceCar(s, a.Param(0));
    if (car != nullptr) car->SetCarBrakeDistancePerc(static_cast<float>(a.Param(1)) / 10.0f);
}

void CarSpareValue(Scene& s, const SCRIPT_ACTION& a) {
    if (RaceCar(s, a.Param(0)) != nullptr) s.m_mission.carScriptValues[static_cast<size_t>(a.Param(0))] = a.Param(1);
}

void TextureAnim(Scene& s, const SCRIPT_ACTION& a) { s.m_texAnim.AddAnim(a.Param(0), a.Param(1), a.Param(2)); }

void RoadBank(Scene& s, const SCRIPT_ACTION& a) { s.m_cameraFrame.roadBanking = a.Param(0) != 0; }

void ObjectSpawn(Scene&, const SCRIPT_ACTION& a) {
    (void)a;
    // TODO: Scene::SpawnAnimatedObject(p1) placed at WP(p0), which becomes its spawn waypoint.
}

void ObjectPosition(Scene& s, const SCRIPT_ACTION& a) {
    SceneObject* o = SpawnedAt(s, a.Param(0));
    const WAYPOINT* w = Wp(s, a.Param(1));
    if (o != nullptr && w != nullptr) o->SetPosition(w->position);
}

void ObjectMoveTo(Scene& s, const SCRIPT_ACTION& a) { MoveTo(SpawnedAt(s, a.Param(0)), Wp(s, a.Param(1))); }

void ObjectMoveSpeed(Scene& s, const SCRIPT_ACTION& a) {
    SceneObject* o = SpawnedAt(s, a.Param(0));
    if (o != nullptr) o->SetMoveSpeed(static_cast<float>(a.Param(1)));
}

void ObjectLookAt(Scene& s, const SCRIPT_ACTION& a) { LookAt(SpawnedAt(s, a.Param(0)), Wp(s, a.Param(1))); }
void ObjectTurnTo(Scene& s, const SCRIPT_ACTION& a) { TurnTo(SpawnedAt(s, a.Param(0)), Wp(s, a.Param(1))); }
void ObjectTurnSpeed(Scene& s, const SCRIPT_ACTION& a) { SetTurnSpeed(SpawnedAt(s, a.Param(0)), a.Param(1)); }

void ObjectDestroy(Scene& s, const SCRIPT_ACTION& a) {
    SceneObject* o = SpawnedAt(s, a.Param(0));
    if (o != nullptr) o->m_destroyRequest = true;
}

void ObjectDestroyScript(Scene& s, const SCRIPT_ACTION& a) {
    // Every spawned object is a StaticSceneObject (SpawnAnimatedObject makes only those).
    auto* o = static_cast<StaticSceneObject*>(SpawnedAt(s, a.Param(0)));
    if (o != nullptr) o->m_destroyScript = a.Param(1);
}

void DelayNextStep(Scene& s, const SCRIPT_ACTION& a) { s.AddDelayedScript(1, a.Param(0)); }
void DelayRandom(Scene& s, const SCRIPT_ACTION& a) { s.AddDelayedScript(1, getRand(a.Param(0), a.Param(1))); }
void DelaySteps(Scene& s, const SCRIPT_ACTION& a) { s.AddDelayedScript(a.Param(0), a.Param(1)); }

// --- The scripted race camera (actions 431-439) ---------------------------------------------------------------

CGameCamera* Camera(Scene& s) { return s.m_pCamera.get(); }

void CameraPosition(Scene& s, const SCRIPT_ACTION& a) {
    const WAYPOINT* w = Wp(s, a.Param(0));
    if (Camera(s) != nullptr && w != nullptr) Camera(s)->SetPosition(w->position);
}

void CameraMoveTo(Scene& s, const SCRIPT_ACTION& a) { MoveTo(Camera(s), Wp(s, a.Param(0))); }

void CameraMoveSpeed(Scene& s, const SCRIPT_ACTION& a) {
    if (Camera(s) != nullptr) Camera(s)->SetMoveSpeed(static_cast<float>(a.Param(0)) * k_CameraSpeedUnit);
}

void CameraLookAt(Scene& s, const SCRIPT_ACTION& a) { LookAt(Camera(s), Wp(s, a.Param(0))); }
void CameraTurnTo(Scene& s, const SCRIPT_ACTION& a) { TurnTo(Camera(s), Wp(s, a.Param(0))); }
void CameraTurnSpeed(Scene& s, const SCRIPT_ACTION& a) { SetTurnSpeed(Camera(s), a.Param(0)); }

// Placed at once: at WP(p0) (running its script), looking at WP(p1), or else turned to p2 degrees (absolute, a
// quarter turn less, when p3 = 0; relative otherwise).
void CameraPlace(Scene& s, const SCRIPT_ACTION& a) {
    CGameCamera* cam = Camera(s);
    if (cam == nullptr) return;
    if (a.Param(0) >= 0) {
        WAYPOINT* w = Wp(s, a.Param(0));
        if (w == nullptr) return;
        cam->SetPosition(w->position);
        cam->ExecWaypointScript(w);
    }
    if (a.Param(1) >= 0) {
        LookAt(cam, Wp(s, a.Param(1)));
    } else if (a.Param(2) >= 0) {
        const bool absolute = a.Param(3) == 0;
        cam->SetYaw(DegreesToRadians(a.Param(2)) - (absolute ? k_HalfPi : 0.0f), absolute);
    }
}

// Moved: toward WP(p0), turning to WP(p1) or else to p2 degrees (absolute, a quarter turn more, when p5 = 0), at
// p3 hundred units a second (reached over p6 steps when p6 ≥ 2) and turning in p4 steps.
void CameraMove(Scene& s, const SCRIPT_ACTION& a) {
    CGameCamera* cam = Camera(s);
    if (cam == nullptr) return;
    if (a.Param(0) >= 0) MoveTo(cam, Wp(s, a.Param(0)));
    if (a.Param(1) >= 0) {
        TurnTo(cam, Wp(s, a.Param(1)));
    } else if (a.Param(2) >= 0) {
        const bool absolute = a.Param(5) == 0;
        cam->SetTargetYaw(DegreesToRadians(a.Param(2)) + (absolute ? k_HalfPi : 0.0f), absolute);
        cam->ComputeTargetLookAtSpeed();
    }
    if (a.Param(3) > 0) {
        const float speed = static_cast<float>(a.Param(3)) * k_CameraSpeedUnit;
        if (a.Param(6) < 2) {
            cam->SetMoveSpeed(speed);
            cam->ComputeTargetPosSpeed();
        } else {
            cam->SetAcceleration(a.Param(6), speed);
        }
    }
    if (a.Param(4) > 0) {
        cam->SetLookAtSpeed(static_cast<float>(a.Param(4)));
        cam->ComputeTargetLookAtSpeed();
    }
}

void CameraShake(Scene& s, const SCRIPT_ACTION& a) {
    if (Camera(s) != nullptr) Camera(s)->SetShake(static_cast<float>(a.Param(0)), a.Param(1));
}

// The start sequence runs out at its next step.
void ShortStart(Scene& s, const SCRIPT_ACTION&) { s.m_race.startCountdown = 1; }

void CrashZone(Scene& s, const SCRIPT_ACTION& a) {
    const WAYPOINT* w = Wp(s, a.Param(0));
    if (w == nullptr || !s.m_pMap) return;
    for (int slot = 0; slot < k_RaceCarSlots; ++slot) {
        CCar* car = RaceCar(s, slot);
        if (car == nullptr) continue;
        if (Scene::IsInsideWaypointArea(-car->m_position.x, car->m_position.z, w))
            car->ActivateCrash(s.m_pMap->GetRoad());
    }
}

void CarScripted(Scene& s, const SCRIPT_ACTION& a) {
    CCar* car = CarSpawnedAt(s, a.Param(0));
    if (car != nullptr) car->m_scene.scriptDriven = a.Param(1) != 0 ? 1 : 0;
}

void CarPut(Scene& s, const SCRIPT_ACTION& a) {
    CCar* car = CarSpawnedAt(s, a.Param(0));
    const WAYPOINT* w = Wp(s, a.Param(1));
    if (car == nullptr || w == nullptr) return;
    car->m_position = CarUnits(w->position);
    CGameObject* body = CarBodyAt(s, a.Param(0));
    if (body == nullptr) return;
    body->SetPosition(w->position);
    body->SetTargetPosition(w->position);
}

void CarMoveTo(Scene& s, const SCRIPT_ACTION& a) { MoveTo(CarBodyAt(s, a.Param(0)), Wp(s, a.Param(1))); }

void CarMoveSpeed(Scene& s, const SCRIPT_ACTION& a) {
    CGameObject* body = CarBodyAt(s, a.Param(0));
    if (body != nullptr) body->SetMoveSpeed(static_cast<float>(a.Param(1)));
}

void CarLookAt(Scene& s, const SCRIPT_ACTION& a) { LookAt(CarBodyAt(s, a.Param(0)), Wp(s, a.Param(1))); }
void CarTurnTo(Scene& s, const SCRIPT_ACTION& a) { TurnTo(CarBodyAt(s, a.Param(0)), Wp(s, a.Param(1))); }
void CarTurnSpeed(Scene& s, const SCRIPT_ACTION& a) { SetTurnSpeed(CarBodyAt(s, a.Param(0)), a.Param(1)); }

void CarFollowGround(Scene& s, const SCRIPT_ACTION& a) {
    CGameObject* body = CarBodyAt(s, a.Param(0));
    if (body != nullptr) body->SetFollowGroundRotation(a.Param(1) != 0);
}

void Nothing(Scene&, const SCRIPT_ACTION&) {}

void CarLights(Scene& s, const SCRIPT_ACTION& a) { s.EnableCarLights(a.Param(0) != 0); }

float ColourUnit(int byte) { return static_cast<float>(byte) / 255.0f; }

void CarMaterial(Scene& s, const SCRIPT_ACTION& a) {
    if (a.Param(0) < 0 || a.Param(0) >= k_CarMaterialSlots) return;
    s.SetCarMaterial(a.Param(0), ColourUnit(a.Param(1)), ColourUnit(a.Param(2)), ColourUnit(a.Param(3)));
}

void CarLight(Scene& s, const SCRIPT_ACTION& a) {
    s.SetCarLight(a.Param(0), a.Param(1), ColourUnit(a.Param(2)), ColourUnit(a.Param(3)), ColourUnit(a.Param(4)));
}

void ShadowColour(Scene& s, const SCRIPT_ACTION& a) {
    s.SetShadowColor(static_cast<float>(a.Param(0)), static_cast<float>(a.Param(1)), static_cast<float>(a.Param(2)),
                     static_cast<float>(a.Param(3)));
}

void CutsceneLoad(Scene&, const SCRIPT_ACTION& a) {
    (void)a;
    // TODO: Scene::LoadCamAnim(p0) of the cut-scenes.
}

void CutscenePlay(Scene& s, const SCRIPT_ACTION& a) {
    const CCar* player = s.GetPlayerCar();
    const bool bike = player != nullptr && (player->m_stateFlags & CAR_STATE_BIKE) != 0;
    if (a.Param(3) == k_CutsceneForCars && bike) return;
    if (a.Param(3) == k_CutsceneForBikes && !bike) return;
    // TODO: Scene::PlayCamAnim(p0, p2 ≠ 0) of the cut-scenes.
}

void CutsceneStop(Scene&, const SCRIPT_ACTION&) {
    // TODO: Scene::StopCamAnim() of the cut-scenes.
}

void RiderWave(Scene& s, const SCRIPT_ACTION&) {
    if (s.m_carBodies.player != nullptr) s.m_carBodies.player->ForceDriverState(BIKER_WAVE);
}

void ArmRespawnCutscene(Scene& s, const SCRIPT_ACTION& a) {
    // TODO: ignored while a cut-scene plays (the current one exists and is below its frame count).
    RespawnCutscene& arm = s.m_mission.respawnCutscene;
    arm.armed = true;
    arm.cutscene = a.Param(0);
    arm.stored1 = a.Param(1);
    arm.stored2 = a.Param(2);
    arm.flag = a.Param(3) != 0;
    arm.script = a.Param(4);
}

void Bloom(Scene& s, const SCRIPT_ACTION& a) {
    BloomSettings& b = s.m_mission.bloom;
    b.glowR = BloomByte(a.Param(0));
    b.thresholdR = BloomByte(a.Param(3));
    b.glowG = BloomByte(a.Param(1));
    b.thresholdG = BloomByte(a.Param(4));
    b.glowB = BloomByte(a.Param(2));
    b.thresholdB = BloomByte(a.Param(5));
    b.blurRadius = static_cast<float>(a.Param(9)) / k_BloomUnit;
    b.mode = a.Param(10);
    b.sceneR = static_cast<uint8_t>(a.Param(6));
    b.sceneG = static_cast<uint8_t>(a.Param(7));
    b.sceneB = static_cast<uint8_t>(a.Param(8));
    b.drawScene = 1;
    b.drawGlow = 1;
    b.name = "noname";
    b.bloomOn = 1;
    static_assert(k_BloomParams == 12, "p11 has no effect");
}

// What each parameter of an action names, checked once at load: 'w' a waypoint, 'o' a waypoint or −1, 'c' a race
// car slot, 's' a script, 'p' a script or −1, 'm' a car material slot 0-3; '.' anything.
struct ActionEntry {
    int16_t code = 0;
    Action run = nullptr;
    const char* params = "";
};

const ActionEntry k_Actions[] = {
    {SCRIPT_MESSAGE_SET, MessageSet, ""},
    {SCRIPT_MESSAGE_DISABLE, MessageDisable, ""},
    {SCRIPT_WEATHER_START, WeatherStart, ""},
    {SCRIPT_WEATHER_STOP, WeatherStop, ""},
    {SCRIPT_FOG_COLOUR_BAD, FogColourBad, ""},
    {SCRIPT_FOG_COLOUR_CLEAR, FogColourClear, ""},
    {SCRIPT_FOG_DENSITY, FogDensity, ""},
    {SCRIPT_SKY_OBJECT, SkyObject, ""},
    {SCRIPT_FOG_START, FogStart, ""},
    {SCRIPT_FOG_STOP, FogStop, ""},
    {SCRIPT_WAYPOINT_SWITCH, WaypointSwitch, "w"},
    {SCRIPT_PLACED_OBJECT_ANIM, PlacedObjectAnim, ""},
    {SCRIPT_SPAWNED_OBJECT_ANIM, SpawnedObjectAnim, "w"},
    {SCRIPT_SLOW_MOTION, SlowMotion, ""},
    {SCRIPT_CAMERA_MOVEMENT, CameraMovement, ""},
    {SCRIPT_CAMERA_FIXED_POINT, CameraFixedPoint, "oo"},
    {SCRIPT_SHORTCUT_RULE, ShortcutRule, ""},
    {SCRIPT_CAMERA_FOV, CameraFov, ""},
    {SCRIPT_ZONE_MESSAGE, ZoneMessage, ""},
    {SCRIPT_GRAVITY, Gravity, ""},
    {SCRIPT_GRAVITY_NORMAL, GravityNormal, ""},
    {SCRIPT_TRAFFIC_COUNT, TrafficCount, ""},
    {SCRIPT_TRAFFIC_MAX, TrafficMax, ""},
    {SCRIPT_DRIVING_SWITCH, DrivingSwitch, ""},
    {SCRIPT_SLOW_SPEED_CRASH, SlowSpeedCrash, ""},
    {SCRIPT_FORCE_POSITION, ForcePosition, "ww"},
    {SCRIPT_CAR_BRAKE_DISTANCE, CarBrakeDistance, "c"},
    {SCRIPT_CAR_SPARE_VALUE, CarSpareValue, "c"},
    {SCRIPT_TEXTURE_ANIM, TextureAnim, ""},
    {SCRIPT_ROAD_BANK, RoadBank, ""},
    {SCRIPT_OBJECT_SPAWN, ObjectSpawn, "w"},
    {SCRIPT_OBJECT_POSITION, ObjectPosition, "ww"},
    {SCRIPT_OBJECT_MOVE_TO, ObjectMoveTo, "ww"},
    {SCRIPT_OBJECT_MOVE_SPEED, ObjectMoveSpeed, "w"},
    {SCRIPT_OBJECT_LOOK_AT, ObjectLookAt, "ww"},
    {SCRIPT_OBJECT_TURN_TO, ObjectTurnTo, "ww"},
    {SCRIPT_OBJECT_TURN_SPEED, ObjectTurnSpeed, "w"},
    {SCRIPT_OBJECT_DESTROY, ObjectDestroy, "w"},
    {SCRIPT_OBJECT_DESTROY_SCRIPT, ObjectDestroyScript, "wp"},
    {SCRIPT_DELAY_NEXT_STEP, DelayNextStep, "s"},
    {SCRIPT_DELAY_RANDOM, DelayRandom, "ss"},
    {SCRIPT_DELAY_STEPS, DelaySteps, ".s"},
    {SCRIPT_CAMERA_POSITION, CameraPosition, "w"},
    {SCRIPT_CAMERA_MOVE_TO, CameraMoveTo, "w"},
    {SCRIPT_CAMERA_MOVE_SPEED, CameraMoveSpeed, ""},
    {SCRIPT_CAMERA_LOOK_AT, CameraLookAt, "w"},
    {SCRIPT_CAMERA_TURN_TO, CameraTurnTo, "w"},
    {SCRIPT_CAMERA_TURN_SPEED, CameraTurnSpeed, ""},
    {SCRIPT_CAMERA_PLACE, CameraPlace, "oo"},
    {SCRIPT_CAMERA_MOVE, CameraMove, "oo"},
    {SCRIPT_CAMERA_SHAKE, CameraShake, ""},
    {SCRIPT_SHORT_START, ShortStart, ""},
    {SCRIPT_CRASH_ZONE, CrashZone, "w"},
    {SCRIPT_CAR_SCRIPTED, CarScripted, "w"},
    {SCRIPT_CAR_PUT, CarPut, "ww"},
    {SCRIPT_CAR_MOVE_TO, CarMoveTo, "ww"},
    {SCRIPT_CAR_MOVE_SPEED, CarMoveSpeed, "w"},
    {SCRIPT_CAR_LOOK_AT, CarLookAt, "ww"},
    {SCRIPT_CAR_TURN_TO, CarTurnTo, "ww"},
    {SCRIPT_CAR_TURN_SPEED, CarTurnSpeed, "w"},
    {SCRIPT_CAR_FOLLOW_GROUND, CarFollowGround, "w"},
    {SCRIPT_NOTHING, Nothing, ""},
    {SCRIPT_CAR_LIGHTS, CarLights, ""},
    {SCRIPT_CAR_MATERIAL, CarMaterial, "m"},
    {SCRIPT_CAR_LIGHT, CarLight, ""},
    {SCRIPT_SHADOW_COLOUR, ShadowColour, ""},
    {SCRIPT_CUTSCENE_LOAD, CutsceneLoad, ""},
    {SCRIPT_CUTSCENE_PLAY, CutscenePlay, ""},
    {SCRIPT_CUTSCENE_STOP, CutsceneStop, ""},
    {SCRIPT_RIDER_WAVE, RiderWave, ""},
    {SCRIPT_RESPAWN_CUTSCENE, ArmRespawnCutscene, "....p"},
    {SCRIPT_BLOOM, Bloom, ""},
};

const ActionEntry* FindAction(int code) {
    for (const ActionEntry& e : k_Actions)
        if (e.code == code) return &e;
    return nullptr;
}

bool ParamFits(char kind, int value, int waypoints, int scripts) {
    switch (kind) {
        case 'w':
            return value >= 0 && value < waypoints;
        case 'o':
            return value == -1 || (value >= 0 && value < waypoints);
        case 'c':
            return value >= 0 && value < k_RaceCarSlots;
        case 's':
            return value >= 0 && value < scripts;
        case 'p':
            return value == -1 || (value >= 0 && value < scripts);
        case 'm':
            return value >= 0 && value < k_CarMaterialSlots;
        default:
            return true;
    }
}

}  // namespace

// --- Running scripts --------------------------------------------------------------------------------------------

void Scene::RunScript(int script) {
    SCRIPT* s = m_pMission ? m_pMission->GetScript(script) : nullptr;
    if (s == nullptr) return;
    for (int i = 0; i < s->actionCount; ++i) {
        const SCRIPT_ACTION& action = s->actions[i];
        const ActionEntry* entry = FindAction(action.code);
        if (entry == nullptr) {
            debug_out("Unknown script action %d, in script ID %d!\n", action.code, s->id);
            continue;
        }
        entry->run(*this, action);
    }
}

// Checks the indices every action names against the mission data; an action that names a missing waypoint, car,
// script or material slot gets one line and becomes a no-op, so the scripts run on without it. An unknown code
// gets its line here, once, rather than at every run.
void ValidateScriptActions(CGameResource& mission) {
    const int waypoints = mission.GetWaypointCount();
    const int scripts = mission.GetScriptCount();
    for (int si = 0; si < scripts; ++si) {
        SCRIPT* s = mission.GetScript(si);
        for (int ai = 0; ai < s->actionCount; ++ai) {
            SCRIPT_ACTION& action = s->actions[ai];
            const ActionEntry* entry = FindAction(action.code);
            if (entry == nullptr) {  // kept: the script skips it with a trace each time it runs
                S_Print("mission data: script %d, action %d: unknown code %d", si, ai, action.code);
                continue;
            }
            for (int p = 0; entry->params[p] != '\0'; ++p) {
                if (ParamFits(entry->params[p], action.Param(p), waypoints, scripts)) continue;
                S_Print("mission data: script %d, action %d (code %d): parameter %d = %d names nothing; skipped", si,
                        ai, action.code, p, action.Param(p));
                action.code = SCRIPT_NOTHING;
                break;
            }
        }
    }
}

// --- Delayed scripts ----------------------------------------------------------------------------------------------

void Scene::AddDelayedScript(int steps, int script) {
    if (steps <= 0) return;  // a slot with no steps left is free: the script would never run
    for (DelayedScript& slot : m_mission.delayed) {
        if (slot.stepsLeft != 0) continue;
        slot.stepsLeft = steps;
        slot.script = script;
        return;
    }
}

void Scene::UpdateDelayedScripts() {
    for (size_t i = 0; i < m_mission.delayed.size(); ++i) {
        DelayedScript& slot = m_mission.delayed[i];
        if (slot.stepsLeft <= 0) continue;
        if (--slot.stepsLeft == 0 && slot.script >= 0) RunScript(slot.script);
    }
}

void Scene::ResetDelayedScripts() { m_mission.delayed.fill(DelayedScript{}); }

// --- The script message box -----------------------------------------------------------------------------------

void Scene::Message_Disable() { m_mission.messageBox = ScriptMessageBox{}; }

void Scene::Message_Update() {
    ScriptMessageBox& box = m_mission.messageBox;
    if (!box.visible || box.time <= 0) return;
    if (--box.time == 0) box.visible = false;
}

bool Scene::IsRaceOver() const {
    const CCar* player = GetPlayerCar();
    return player != nullptr && player->m_finished != 0;
}

// --- Objects the scripts address ------------------------------------------------------------------------------------

StaticSceneObject* Scene::GetObjectById(int index) {
    for (const std::unique_ptr<StaticSceneObject>& o : m_sceneObjects) {
        if (o && static_cast<int>((o->m_idWord & k_ObjectIndexMask) >> k_ObjectIndexShift) == index) return o.get();
    }
    return nullptr;
}

SceneObject* Scene::GetObjectBySpawnWaypoint(const WAYPOINT* w) {
    for (int i = 0; i < m_spawnedObjects.Count(); ++i) {
        SceneObject* o = m_spawnedObjects[i];
        if (o != nullptr && o->GetSpawnWaypoint() == w) return o;
    }
    return nullptr;
}
