// The scene's life: construction, the reset before every start, the loading operations the race loader calls
// and the teardown.
#include "scene/Scene.h"

#include <algorithm>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/render/Light.h"
#include "app/Game.h"
#include "audio/SoundManager.h"
#include "config/CfgFile.h"
#include "ids/CfgKeys.h"
#include "ids/RaceTypes.h"
#include "platform/Platform.h"
#include "profile/CGameSettings.h"
#include "scene/GameResource.h"
#include "scene/PointSystem.h"
#include "scene/SceneLibrary.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_FullRepair = 10000;  // more than any damage zone holds

// Every race-car and police car body that is loaded.
template <class Fn>
void ForEachCarBody(SceneCarBodies& bodies, Fn&& fn) {
    for (auto& body : bodies.raceCars) {
        if (body != nullptr) fn(*body);
    }
    for (auto& body : bodies.cops) {
        if (body != nullptr) fn(*body);
    }
}

// The AI cars' engine sound ids, by grid slot.
constexpr std::array<int32_t, k_RaceCarSlots> k_CarSoundIds = {114, 115, 115, 113, 114, 115, 115, 115};
constexpr float k_CarVolumeFactor = 0.7f;
constexpr int k_LastManCarCount = 4;  // the race type that drops cars counts down from this many
constexpr int k_PlacedLibrary = 1;
constexpr float k_AmbientNone = -1.0f;
constexpr int k_MoneyQueueMargin = 8;  // the money labels' right edge, in from the picture's
constexpr int k_MoneyQueueTop = 64;    // below the HUD's top row

}  // namespace

// The HUD's screen layout at the 480 × 320 picture.
int32_t Scene::TEXT_WIN_X = platform::k_PictureWidth / 4;
int32_t Scene::TEXT_CUP_X = 3 * platform::k_PictureWidth / 4;
int32_t Scene::ICON_CUP_X = platform::k_PictureWidth / 2;
int32_t Scene::NITRO_BAR_CENTER_X = platform::k_PictureWidth / 2 - 71;
int32_t Scene::MENU_MONEY_Y = platform::k_PictureHeight - 10;
int32_t Scene::kMUSICBOX_PANEL_APPARITION_OFFS_X = platform::k_PictureWidth - 100;

Scene* CurrentScene() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_pScene.get() : nullptr; }

// --- Construction -----------------------------------------------------------------------------------------------

Scene::Scene()
    : m_pMission(std::make_unique<CGameResource>()),
      m_ghostPositions(k_GhostRecordSteps),
      m_ghostOrientations(k_GhostRecordSteps) {
    for (int i = 0; i < k_RaceCarSlots; ++i) {
        m_sounds.carSoundIds[static_cast<size_t>(i)] = k_CarSoundIds[static_cast<size_t>(i)];
        m_sounds.carChannels[static_cast<size_t>(i)] = -1;
        m_sounds.carVolumeFactors[static_cast<size_t>(i)] = k_CarVolumeFactor;
    }
    m_sounds.listenerA = 0.0f;
    m_sounds.listenerB = 1.0f;
    m_sounds.listenerC = 50.0f;
    m_pParticleManager = std::make_unique<ParticleManager>();
    m_pCamera = std::make_unique<CGameCamera>(this);
    m_pGame = g_pMainGameClass;
    ResetScene();
    for (int i = 0; i < k_CarSlots; ++i) {
        m_displayMatrices[static_cast<size_t>(i)] = &m_displayMatrixStore[static_cast<size_t>(i)];
        m_bodyMatrices[static_cast<size_t>(i)] = &m_bodyMatrixStore[static_cast<size_t>(i)];
    }
    ResetMatrixViews();
    m_visibility = VisibilityLists{};
    m_visibility.precomputed = CFG::Get(CFG_PRECOMPUTED_CAMERA_VISIBILITY) != 0.0f;
    m_spawnedObjects.Resize(k_SpawnedObjectRoom);
}

Scene::~Scene() {
    m_sounds.ambientPlaying.fill(0);
    m_renderGroup.Clean();  // the batch reads the placed objects: it goes before them
    m_sceneObjects.clear();
    DestroyAllSpawnedObjects();
    m_spawnedObjects.Resize(0);
    m_visibility = VisibilityLists{};
    m_pSkyObject.reset();
    m_pRoadReflection.reset();
    // TODO: the weather manager is deleted here once the weather exists
    if (g_pSparkPool == m_pSparkPool.get()) {
        g_pSparkPool = nullptr;
    }
    m_pSparkPool.reset();
    m_lightmap = TrackLightmap{};
    m_carBodies = SceneCarBodies{};  // the race-car, police, ghost and traffic bodies
    m_lights.clear();
    if (g_carRace.map == m_pMap.get()) {
        g_carRace.map = nullptr;
    }
    if (g_carRace.scene == this) {
        g_carRace.scene = nullptr;
    }
    m_pMap.reset();
    // TODO: the minimap is deleted here once it exists
    DeleteCars();
    m_animatedObjects.Resize(0);
    m_powerups.clear();
    m_pCamera.reset();
    // TODO: the nav line is deleted here once it exists
    DestroyBlockingCars();
    if (m_trafficExists) {
        m_carBodies.traffic.clear();
        m_traffic.matrices.clear();
        TraficDeinit();
    }
    m_pMoneyQueue.reset();
    // TODO: the cut-scene library is deleted here once it exists
    m_pParticleManager.reset();
    CParticleEmitterPool::Destroy();
    m_pMission.reset();
}

void Scene::ResetMatrixViews() {
    const int raceCars = std::clamp(m_race.raceCarCount, 0, k_RaceCarSlots);
    const bool police = m_pGame == nullptr || m_pGame->m_params.noPolice == 0;
    m_displayMatrixView = CMultiArray<CMatrix*>(m_displayMatrices.data(), raceCars,
                                                m_displayMatrices.data() + k_RaceCarSlots, police ? k_CopSlots : 0);
    m_bodyMatrixView = CMultiArray<CMatrix*>(m_bodyMatrices.data(), raceCars, m_bodyMatrices.data() + k_RaceCarSlots,
                                             police ? k_CopSlots : 0);
}

// --- Reset ------------------------------------------------------------------------------------------------------

void Scene::ResetScene() {
    SoundManager::stopAllMusics(0);
    if (m_pGame != nullptr) {
        m_pGame->m_race.raceLast = -1;  // the race clock restarts at the next frame
    }
    ResetFeatureState();
    ResetSparkPool();
    DeleteCars();
    ResetFrameUpdate();  // the race-start sound pending again, the speed strips idle
    ResetRaceRecords();
    ResetIdleValues();
    ResetCamera();
    ResetStartSequence();
    DestroyAllSpawnedObjects();
    RestartAnimatedObjects();
    ResetMovableObjects();
    ClearEffects();
    InitCarPhysiscs();
    // A restart builds the vehicles and their slots again; the bodies and matrices of the load stay.
    if (m_trafficExists && !m_sceneObjects.empty()) {
        TraficDeinit();
        TraficInit(false);
    }
    RepairAndRespawn();
    ResetWaypoints();
    if (m_pGame != nullptr && m_pGame->m_pPointSystem) {
        m_pGame->m_pPointSystem->ClearEvents();
    }
}

void Scene::ResetFeatureState() {
    m_sounds.copSirenBase = 145;
    m_sounds.copSirenStarted = false;
    m_presentation.skyObjectId = 999;
    m_presentation.crashFlash = 2;
    m_presentation.thunderCounter = -1;
    m_race.logicSteps = 0;
    m_race.logicStepsSinceStart = 0;
    m_race.playerSkillPoints = 0;
    m_race.skillPointMessage = 0;
    m_race.racePoints = 0;
    m_presentation.shadowColour = {128, 128, 128, 170};
    m_presentation.phoneRotation = 1.5707964f;
    g_carRace.raceDriving = 1;
    m_cameraFrame = SceneCameraFrame{};
    if (m_pCamera != nullptr) m_pCamera->m_baseView = carsvc::Profile().m_nCameraView;
}

void Scene::ResetSparkPool() {
    if (!m_pSparkPool) {
        m_pSparkPool = std::make_unique<CParticlePool>();
    } else {
        m_pSparkPool->Cleanup();
        m_pSparkPool->Init();
    }
    g_pSparkPool = m_pSparkPool.get();
}

void Scene::DeleteCars() {
    g_carRace.playerCar = nullptr;
    g_carRace.followedCar = nullptr;
    g_carRace.policeSlots.fill(nullptr);
    for (auto& cop : m_copOwners) cop.reset();
    for (auto& car : m_raceCarOwners) car.reset();
    m_cops.fill(nullptr);
    m_raceCars.fill(nullptr);
    m_cars = CMultiArray<CCar*>();
    DestroyBlockingCars();  // the speed strips are set idle by ResetFrameUpdate
    InitGhost();
}

void Scene::ResetRaceRecords() {
    m_race.pointsHighest = 0;
    m_race.pointsLowest = 30000;
    // TODO: the skill-point message of Game (−1, −1, 0, 0) once the HUD messages exist
    m_presentation.sceneColourA = {200, 200, 200};
    m_presentation.sceneColourB = {80, 80, 80};
    m_sounds.ambientPlaying.fill(0);
    m_sounds.ambientDistance.fill(k_AmbientNone);
}

void Scene::ResetIdleValues() {
    m_timing = SceneTiming{};
    m_carInput = CarStepInput{};
    g_carRace.slowMotionCar = nullptr;
    g_carRace.slowMotionSteps = 0;
    ResetLighting();
    g_carRace.crashSlowMotionCountdown = -1;
    if (m_pGame != nullptr) {
        m_pGame->m_clock.logicalRate = k_LogicalRate;
    }
    m_presentation.roadValueA = 3;
    m_presentation.roadValueB = 0;
    // The cars read the road values from the race context: each race starts them afresh (the sections the player's
    // car has been in are forgotten when the cars are set up).
    g_carRace.shortcutPolicy = m_presentation.roadValueA;
    g_carRace.shortcutLapThreshold = m_presentation.roadValueB;
    g_carRace.knockedObjects = 0;
    m_presentation.zoneMessage = -1;
}

void Scene::ResetCamera() {
    if (m_pCamera != nullptr) {
        m_pCamera->ResetMovement();
        m_pCamera->RestoreBaseView();
        m_pCamera->SetShake(0.0f, 1);
        m_pCamera->m_shakeOffset = Vector4s();
    }
    if (m_pGame != nullptr) {
        m_pGame->EndSlowMotion();
    }
    ResetDelayedScripts();
    m_director = SceneDirector{};
    m_render.fadeFrames = 0;
    m_render.fadeAlpha = 0.0f;
    m_render.fadeStep = 0.0f;
    m_render.fadeRequest = 2;
}

void Scene::ResetStartSequence() {
    m_race.raceEndState = 0;
    m_race.startStage = 0;
    const int rate = m_pGame != nullptr ? m_pGame->m_clock.logicalRate : k_LogicalRate;
    m_race.startCountdown = StartCountdownSteps(rate);
    m_race.startSoundPlayed = false;
    ResetRaceRules();
    g_carRace.startCountdown = m_race.startCountdown;
    g_carRace.racePhase = k_RacePhaseStart;
    if (m_pCamera != nullptr) m_pCamera->SetView(CAMERA_VIEW_INTRO);
}

void Scene::RestartAnimatedObjects() {
    for (SceneObject* object : m_animatedObjects) {
        auto* placed = static_cast<StaticSceneObject*>(object);
        if (placed->m_pAniMgr) {
            placed->m_pAniMgr->SetAnim(0, true, 100);
        }
    }
}

// Movable objects back where the track file placed them, whole and collidable.
void Scene::ResetMovableObjects() {
    if (!m_pMap) {
        return;
    }
    if (m_pGame != nullptr && m_pGame->m_params.raceType == RACE_TYPE_LAST_MAN) {
        m_pMap->m_carsInRace = k_LastManCarCount;
    }
    for (int i = 0; i < m_pMap->m_movableCount; ++i) {
        CCollidableBody* body = m_pMap->m_movables[static_cast<size_t>(i)].get();
        if (body == nullptr) {
            continue;
        }
        body->m_active = 1;
        body->m_collidable = 1;
        body->m_flightFrame = 0;
        body->m_flightOffset = {};
        if (body->m_objectIndex < 0 || body->m_objectIndex >= static_cast<int>(m_sceneObjects.size())) {
            continue;
        }
        StaticSceneObject& object = *m_sceneObjects[static_cast<size_t>(body->m_objectIndex)];
        object.m_hidden = object.m_attributes.invisible;
        object.SetQuat(object.m_spawnQuat[0], object.m_spawnQuat[1], object.m_spawnQuat[2], object.m_spawnQuat[3]);
        object.SetTranslation(object.m_spawnPosition[0], object.m_spawnPosition[1], object.m_spawnPosition[2]);
    }
}

// Every emitter group goes, then the track's own come back: they are started only at load, and a restart keeps
// the track.
void Scene::ClearEffects() {
    if (m_pParticleManager) {
        m_pParticleManager->RemoveAllEmitters();
    }
    // The player's wheel emitters went with the rest: their groups go back to the pool for others to take.
    m_frameUpdate.wheelEmitters.fill(nullptr);
    m_frameUpdate.wheelEmitterKind = -1;
    ForEachCarBody(m_carBodies, [](CarSceneObject& body) {
        body.ClearSmoke();
        body.ClearTrails();
    });
    if (g_pTrailManager != nullptr) {
        g_pTrailManager->Reset();
    }
    if (m_pParticleManager && !m_trackEmitters.empty()) {
        AddTrackEmitters();
    }
}

void Scene::RepairAndRespawn() {
    for (auto& powerup : m_powerups) powerup->Respawn(false);
    ForEachCarBody(m_carBodies, [](CarSceneObject& body) { body.ReduceDamage(k_FullRepair); });
    m_texAnim.Clean();
}

void Scene::ResetWaypoints() {
    if (!m_pMission) {
        return;
    }
    for (int i = 0; i < m_pMission->GetWaypointCount(); ++i) {
        WAYPOINT* w = m_pMission->GetWaypoint(i);
        w->fired = false;
        w->flags = w->initialFlags;
    }
}

// --- Loading ----------------------------------------------------------------------------------------------------

int Scene::LoadScene(int sceneId) {
    m_sceneId = sceneId;
    // TODO: the cut-scene library is made and initialised from the scene's package here (a negative result is
    // returned) once the cut-scenes exist
    if (const int r = LoadPhysicsMap(sceneId); r != 0) {
        return r;
    }
    SceneLibrary library;
    if (library.Open(sceneId, k_PlacedLibrary) != 0) {
        return k_SceneErrNoLibrary;
    }
    m_texAnim.Clean();
    m_loadedCutScenes = 0;
    m_currentCutScene = -1;
    m_presentation.cameraUpdateA = 0;
    m_presentation.cameraUpdateB = 0;
    if (const int r = LoadSceneFromFile(sceneId, library); r != 0) {
        library.Close();
        return r;
    }
    if (const int r = LoadLightmap(sceneId); r != 0) {
        return r;
    }
    if (const int r = LoadParticleEmitters(sceneId); r != 0) {
        return r;
    }
    InitCheckPoints();
    // TODO: the weather manager, Init(500, 75, 0, 3) and SetWeatherType(1), once the weather exists
    ResetStartSequence();
    m_presentation.cameraUpdateA = 0;
    m_presentation.cameraUpdateB = 0;
    m_pMoneyQueue = std::make_unique<CMoneyQueue>(platform::k_PictureWidth - k_MoneyQueueMargin, k_MoneyQueueTop);
    if (m_pGame != nullptr && m_pGame->m_pPointSystem) {
        m_pGame->m_pPointSystem->SetScoreMultiplier(1);
    }
    if (g_pTrailManager != nullptr) {
        g_pTrailManager->Reset();
    }
    if (m_pSparkPool) {
        m_pSparkPool->Init();
    }
    m_race.takedownImpact = static_cast<int32_t>(CFG::Get(CFG_MINIM_IMPACT_TO_TAKEDOWN));
    g_carRace.takedownImpact = m_race.takedownImpact;
    // TODO: the skill-point message of Game cleared, once the HUD messages exist
    return 0;
}

int Scene::LoadPhysicsMap(int sceneId) {
    const int opponents = m_pGame != nullptr ? std::clamp(m_pGame->m_params.opponents, 0, k_MaxOpponents) : 0;
    m_race.raceCarCount = opponents + 1;
    m_pMap = std::make_unique<CMap>();
    m_pMap->m_scene = this;
    Vector4s start{};
    Vector4s* startPosition = nullptr;
    if (const WAYPOINT* w = m_mission.indexes.start; w != nullptr) {
        start = Vector4s(static_cast<int32_t>(-w->position.x), static_cast<int32_t>(w->position.z),
                         static_cast<int32_t>(w->position.y));
        startPosition = &start;
    }
    if (const int r = m_pMap->Init(sceneId, m_raceCars.data(), m_race.raceCarCount, 0, 0, startPosition); r != 0) {
        return r;
    }
    m_race.playerSkillPoints = 0;
    if (m_pGame != nullptr) {
        m_pMap->SetupRace(m_pGame->m_params.raceType, m_pGame->m_params.laps, opponents);
    }
    g_carRace.map = m_pMap.get();
    ResetMatrixViews();
    InitCarPhysiscs();
    if (m_grid.carInitError != 0) {
        return m_grid.carInitError;
    }
    TraficInit(true);
    // TODO: the minimap, CMiniMap::Init(road of the map, 0, scene id, the profile's minimap style), once it exists
    if (m_pGame != nullptr && m_pGame->m_pPointSystem) {
        m_pGame->m_pPointSystem->RefreshFont();
    }
    return 0;
}

void Scene::BuildStaticWorld() {
    std::vector<StaticWorldObject*> objects;
    objects.reserve(m_sceneObjects.size());
    for (const auto& object : m_sceneObjects) objects.push_back(object.get());
    m_renderGroup.Init(objects.data(), static_cast<int>(objects.size()));
    m_renderGroup.ConvertTexCoordToshort();
}

int Scene::GetParticlesEffectByMaterial(int material) { return material == k_MaterialDust ? k_EffectRoadDust : -1; }

int Scene::ObjectIdAt(int objectIndex) const {
    if (objectIndex < 0 || objectIndex >= static_cast<int>(m_sceneObjects.size())) {
        return -1;
    }
    return m_sceneObjects[static_cast<size_t>(objectIndex)]->ObjectId();
}

// --- Objects ----------------------------------------------------------------------------------------------------

void Scene::DestroyAllSpawnedObjects() {
    for (int i = m_spawnedObjects.Count() - 1; i >= 0; --i) {
        SceneObject* object = m_spawnedObjects[i];
        m_spawnedObjects.RemoveAt(i);
        delete object;
    }
}

bool Scene::DestroyAnimatedObject(CGameObject* object) {
    for (int i = 0; i < m_spawnedObjects.Count(); ++i) {
        SceneObject* spawned = m_spawnedObjects[i];
        if (static_cast<CGameObject*>(spawned) == object) {
            m_spawnedObjects.RemoveAt(i);
            delete spawned;
            return true;
        }
    }
    return false;
}

void Scene::RespawnPowerups() {
    // TODO: while a replay is being recorded, replay frame event 4 (value 1) first, once the recorder exists
    for (auto& powerup : m_powerups) powerup->Respawn(false);
}
