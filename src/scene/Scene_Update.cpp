// The frame update: one logic step of the world around the cars (power-ups, spawned and placed animated objects
// with their looping sounds, texture animations, fog, the tunnel state), then either the start sequence or the car
// step, the triggers, the camera, the display matrices, the ghost, checkpoints, trails and messages, the speed
// strips and the end of the race. The speed strips are the radial streaks drawn over the picture with nitro.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/math/FixedPoint.h"
#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Light.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "app/Game.h"
#include "audio/SoundManager.h"
#include "config/CProperty.h"
#include "config/CfgFile.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "ids/CfgKeys.h"
#include "ids/RaceTypes.h"
#include "input/GamePad.h"
#include "platform/Platform.h"
#include "profile/CGameSettings.h"
#include "scene/GameCamera.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_PadNextCar = 0x2000;  // the pad key that moves the followed car on
constexpr int k_StartSoundCar = 159;  // + 2 × scene id; the bike's sound is the next one
constexpr int k_StartSoundBike = 160;
constexpr int k_SoundPriority = 4;
constexpr int k_FirstLoopSound = 152;  // the looping object sounds
constexpr int k_LastLoopSound = 193;
// The starting distance of a sound that no object carries this step. It must stay above
// k_SoundReach, or the volume loop would start sounds that have no source.
constexpr float k_SoundFar = 9999999.0f;
constexpr float k_SoundReach = 10000.0f;  // farther objects are not heard
constexpr int k_RainPercentOn = 30;
constexpr uint32_t k_CarLightsInRain = 0x8000;
constexpr int k_ThunderFlashes = 6;
constexpr int k_ThunderFlashesKind0 = 3;
constexpr int k_TunnelHeightReach = 400;
constexpr int32_t k_TunnelHeightCheck = 0x1;  // waypoint flag: the car's height must be near the waypoint's
constexpr int k_LeftHalfLane = 3;             // wheels in lanes above it read the section's other surface byte
constexpr int k_SurfaceDust = 3;
constexpr int k_WheelDustEmitter = 30800;
constexpr int k_WheelContactPlaceholder = 2;  // wheel w touches the road at placeholder w + 2 of the body
constexpr int k_SpriteSpeedStrip = 6;
constexpr float k_RingTop = 40.0f;  // the rings' centre sits this far above the picture's centre
constexpr float k_SnapDistance = 0.0002f;
constexpr double k_StripSlice = 2.0 * 3.14159265358979323846 / 192.0;  // 1.875°
constexpr float k_Pi = 3.14159265f;

// A switch that has no property counts as on, so a step is skipped only when its property exists
// and holds 0.
bool On(int32_t* property) { return property == nullptr || *property != 0; }

// Package 0 is the fallback when there is no game or the scene id has no entry in the scene table.
// The index is tested for below 0 before the cast to size_t, which would turn a negative one into
// a huge number.
int PackageOfScene(const Game* game, int sceneId) {
    const int index = Game::GetSceneIndex(sceneId);
    if (game == nullptr || index < 0 || static_cast<size_t>(index) >= game->m_tables.scenes.size()) return 0;
    return game->m_tables.scenes[static_cast<size_t>(index)].packageId;
}

// Gives −1 when the object, the library or the model is absent, so callers can compare the result
// with the types they want without testing for null themselves.
int AnimatedTypeOf(SceneObject* object, int package) {
    if (object == nullptr || g_pObjLib == nullptr) return -1;
    CAniObj* model = g_pObjLib->GetObjAnim(static_cast<unsigned short>(object->ObjectId()), package);
    return model != nullptr ? model->GetType() : -1;
}

// The ambient sound of an object's current animation: its entry, or entry 0 past the list; −1 none.
int CurrentAnimationSound(SceneObject& object) {
    // The bound check comes first because the animation number indexes a list of
    // k_AttributeListMax entries. An animation outside the list borrows the sound of entry 0 and
    // is not silent for that reason.
    const ObjAttributes& a = object.m_attributes;
    int anim = object.GetCrtAnim();
    if (anim < 0 || anim >= k_AttributeListMax) anim = 0;
    return a.sounds[static_cast<size_t>(anim)];
}

}  // namespace

// The observer is optional. Update calls this just before the work of a step, so the last step
// reported is the one in progress; steps that are switched off or skipped are mostly not reported.
void Scene::NoteUpdateStep(eSCENE_UPDATE_STEP step) {
    if (m_updateObserver) m_updateObserver(step);
}

bool Scene::IsDynamicObjectType(int type) { return type == ANIOBJ_TYPE_ANIM_MTL || type == ANIOBJ_TYPE_ANIM_NAMED; }

// Integer arithmetic throughout: multiplying before dividing keeps the precision, and the result
// is cut towards zero. For example, a value of 100 at 30 steps a second gives 100 × 30 × 9 / 160 =
// 168, not 168.75.
int Scene::PlayerKmh(int value) const { return value * carsvc::Fps() * 9 / 160; }

void Scene::ResetFrameUpdate() {
    // Arms the start sound; the next Update plays it and clears the flag, so it sounds once for
    // each reset.
    m_frameUpdate.raceStartSoundPending = 1;
    // −1 means that no request is pending, here and in finishCrashRequest; Update puts both back
    // to −1 when it carries them out.
    m_frameUpdate.crashBelowKmh = -1;
    m_frameUpdate.finishCrashRequest = -1;
    m_frameUpdate.respawnRequest = 0;
    m_frameUpdate.inTunnel = 0;
    // Also frees the strips left from before the reset and takes the picture size again.
    InitSpeedEffectStrips();
}

// --- One step ---------------------------------------------------------------------------------------------------

void Scene::Update() {
    CCar* player = GetPlayerCar();

    NoteUpdateStep(UPDATE_STEP_ACHIEVEMENTS);
    if (m_pGame != nullptr) m_pGame->UpdateAchievements();

    if (m_frameUpdate.raceStartSoundPending != 0) {
        NoteUpdateStep(UPDATE_STEP_START_SOUND);
        const bool bike = player != nullptr && (player->m_stateFlags & CAR_STATE_BIKE) != 0;
        // Scenes take sounds in pairs, the car's first. Scene id 3 gives 159 + 6 = 165 for a car
        // and 160 + 6 = 166 for a bike. Without a player car the car's sound is used.
        SoundManager::SampleStart((bike ? k_StartSoundBike : k_StartSoundCar) + 2 * m_sceneId, false, 0, 0,
                                  k_SoundPriority);
        m_frameUpdate.raceStartSoundPending = 0;
    }

    NoteUpdateStep(UPDATE_STEP_POWERUPS);
    UpdatePowerups();
    NoteUpdateStep(UPDATE_STEP_FOG);
    UpdateFOG();
    NoteUpdateStep(UPDATE_STEP_SPARK_DEBRIS);
    if (m_pSparkPool) m_pSparkPool->Update();
    NoteUpdateStep(UPDATE_STEP_OBJECT_SOUNDS);
    UpdateAnimatedObjectsSounds();

    // In slow motion the slow-motion frames update the spawned objects instead.
    if (m_timing.slowMotionFactor == 0.0f && On(_UPDATE_SPAWNED_OBJECTS)) {
        NoteUpdateStep(UPDATE_STEP_SPAWNED_OBJECTS);
        UpdateSpawnedObjects();
    }
    NoteUpdateStep(UPDATE_STEP_ROAD_BLOCKS);
    UpdateBlockages();
    NoteUpdateStep(UPDATE_STEP_DELAYED_SCRIPTS);
    UpdateDelayedScripts();
    if (On(_UPDATE_TEX_ANIM)) {
        NoteUpdateStep(UPDATE_STEP_TEXTURE_ANIMATIONS);
        m_texAnim.Update();
    }

    NoteUpdateStep(UPDATE_STEP_CRASH_REQUESTS);
    // A pending crash waits, step after step, until the player is slower than the limit, then
    // happens once. With a limit of 50 a car at 50 km/h drives on and one at 49 crashes. The speed
    // tested is the one from before this step's car update.
    if (player != nullptr && m_frameUpdate.crashBelowKmh != -1 &&
        PlayerKmh(player->GetSpeed()) < m_frameUpdate.crashBelowKmh) {
        player->CrashBegin(player);
        player->m_stateFlags |= CAR_STATE_CRASHED;
        m_frameUpdate.crashBelowKmh = -1;
    }
    // Any value but −1 is a request. It is cleared even when there is no player car, so it can't
    // carry over to a car that appears later.
    if (m_frameUpdate.finishCrashRequest != -1) {
        m_frameUpdate.finishCrashRequest = -1;
        debug_out("1 - FinishCrashAnimation()\n");
        if (player != nullptr) player->FinishCrashAnimation();
    }

    NoteUpdateStep(UPDATE_STEP_MUSIC);
    if (m_pGame != nullptr) {
        // Creating and playing exclude each other within a step, so music created here is asked to
        // play in a later step at the earliest. If the scene has no table entry nothing is
        // created, and the lookup is tried again next step.
        if (m_pGame->m_services.currentMusic < 0) {
            const int index = Game::GetSceneIndex(m_sceneId);
            if (index >= 0 && static_cast<size_t>(index) < m_pGame->m_tables.scenes.size())
                m_pGame->CreateMusic(m_pGame->m_tables.scenes[static_cast<size_t>(index)].musicId);
        } else if (m_race.raceEndState == k_EndRacing) {
            m_pGame->PlayMusic(false, true);
        }
    }

    if (On(_UPDATE_WEATHER_MANAGER)) {
        NoteUpdateStep(UPDATE_STEP_WEATHER);
        // TODO: CWeatherManager::Update(), the rain, snow and thunder, once the weather exists.
    }
    if (On(_UPDATE_CHECK_CAR_IN_TUNEL)) {
        NoteUpdateStep(UPDATE_STEP_TUNNEL);
        CheckPlayerCarInTunnel();
    }
    if (On(_UPDATE_CAR_PARTICLES)) {
        NoteUpdateStep(UPDATE_STEP_WHEEL_SURFACES);
        UpdatePlayerCarParticles();
    }

    // While the countdown is above 0, UpdateRaceStart stands in for the whole other branch: cars,
    // triggers, camera, matrices, ghost, checkpoints, trails, messages, strips and end of race.
    // Whatever of these the start sequence needs, it has to do itself.
    if (m_race.startCountdown > 0) {
        NoteUpdateStep(UPDATE_STEP_RACE_START);
        UpdateRaceStart();
    } else {
        if (On(_UPDATE_PHYSICS)) {
            NoteUpdateStep(UPDATE_STEP_CARS);
            // The cars are stepped before the triggers, camera and matrices, so that those work
            // from this step's positions. Moving this call below them would leave them one step
            // behind the cars.
            UpdatePhysics();
        }
        if (On(_UPDATE_TRIGGERS)) {
            NoteUpdateStep(UPDATE_STEP_TRIGGERS);
            UpdateTriggers();
        }
        const GamePadManager* pad = m_pGame != nullptr ? m_pGame->m_pGamePadManager.get() : nullptr;
        if (pad != nullptr && (pad->GetKeysPressed() & k_PadNextCar) != 0) {
            NoteUpdateStep(UPDATE_STEP_FOLLOWED_CAR);
            GetNextCar();
        }
        if (On(_UPDATE_CAMERA) && m_cameraUpdate != 0) {
            NoteUpdateStep(UPDATE_STEP_CAMERA);
            UpdateCamera(false);
        }
        if (On(_UPDATE_CARS_MATRICES)) {
            NoteUpdateStep(UPDATE_STEP_CAR_MATRICES);
            // The switch for the car matrices also governs the two calls after it: turning it off
            // stops the traffic and blocking cars' matrices too, whatever the traffic switch says.
            UpdateCarsMatrices(1);
            if (On(_UPDATE_TRAFFIC_CARS)) UpdateTrafficCarsMatrices(1);
            UpdateBlockingCarsMatrices(1);
        }
        // The map is tested because the race type is read from it; without a map no ghost is
        // recorded.
        if (m_pMap != nullptr && m_pMap->m_raceType == RACE_TYPE_GHOST) {
            NoteUpdateStep(UPDATE_STEP_GHOST);
            UpdateGhostRecording();
        }
        if (On(_UPDATE_CHECK_POINTS)) {
            NoteUpdateStep(UPDATE_STEP_CHECKPOINTS);
            UpdateCheckPoints();
        }
        if (On(_UPDATE_TRAILS) && g_pTrailManager != nullptr) {
            NoteUpdateStep(UPDATE_STEP_TRAILS);
            g_pTrailManager->Update();
        }
        if (On(_UPDATE_MESSAGE)) {
            NoteUpdateStep(UPDATE_STEP_MESSAGES);
            Message_Update();
            // TODO: Zone_Message_Update(), the zone messages, once the HUD messages exist.
        }
        if (On(_UPDATE_HIGH_SPEED_EFFECT)) {
            NoteUpdateStep(UPDATE_STEP_SPEED_STRIPS);
            UpdateHighSpeedEffect();
        }
        NoteUpdateStep(UPDATE_STEP_END_OF_RACE);
        UpdateEndOfRace();
    }
    NoteUpdateStep(UPDATE_STEP_REPLAY_END);
    // Outside the countdown test, so a replay can also be ended while the start sequence runs.
    EndFinishedReplay();
}

// --- The world around the cars ----------------------------------------------------------------------------------

void Scene::UpdateSpawnedObjects() {
    const int package = PackageOfScene(m_pGame, m_sceneId);
    // An object that destroys itself leaves the list, and the next one moves into its place.
    for (int i = 0; i < m_spawnedObjects.Count();) {
        SceneObject* object = m_spawnedObjects[i];
        // The order of the tests matters: Update is called only on a non-null object of a dynamic
        // type, and other objects stay in the list untouched. After a true result the pointer must
        // not be used again, and i stays put so that the object moved into this place is not
        // skipped.
        const bool gone = object != nullptr && IsDynamicObjectType(AnimatedTypeOf(object, package)) && object->Update();
        if (!gone) ++i;
    }
}

void Scene::UpdatePowerups() {
    for (const std::unique_ptr<CPowerup>& p : m_powerups) {
        if (p) p->Update();
    }
}

void Scene::CheckPlayerCarInTunnel() {
    // Worked out afresh each step: without a player car, or outside all tunnels, the flag stays 0.
    m_frameUpdate.inTunnel = 0;
    const CCar* player = GetPlayerCar();
    if (player == nullptr) return;
    const MissionIndexes& x = m_mission.indexes;
    for (int i = 0; i < x.tunnelCount; ++i) {
        const WAYPOINT* w = x.tunnels[static_cast<size_t>(i)];
        // The car's x is negated because waypoints use the opposite sign on that axis. The car's z
        // is matched with the waypoint's y, and its height, y, with the waypoint's z.
        if (w == nullptr || !IsInsideWaypointArea(-player->m_position.x, player->m_position.z, w)) continue;
        // Separates a tunnel from a road above or below it. With the flag set and the waypoint at
        // height 700, a car at 1000 is 300 away and counts as inside; one at 1100 is 400 away and
        // does not.
        if ((w->flags & k_TunnelHeightCheck) != 0 &&
            std::fabs(static_cast<float>(player->m_position.y) - w->position.z) >= k_TunnelHeightReach)
            continue;
        m_frameUpdate.inTunnel = 1;
    }
}

// Only the dust of surface 3 rises from the wheels: a wheel on it raises dust at its contact point, and an
// emitter of another effect is taken away.
void Scene::UpdatePlayerCarParticles() {
    const CCar* player = GetPlayerCar();
    const RoadStruct* road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
    if (player == nullptr || road == nullptr) return;
    for (size_t w = 0; w < m_frameUpdate.wheelEmitters.size(); ++w) {
        const int section = player->m_wheels.sections[w];
        // A wheel without a valid section keeps the emitter it has, since its surface can't be
        // read.
        if (!road->IsValidIndex(section)) continue;
        const RoadSection* s = road->GetSection(section);
        const int surface = player->m_wheels.lanes[w] > k_LeftHalfLane ? s->surfaceB : s->surfaceA;
        const int wanted = surface == k_SurfaceDust ? k_WheelDustEmitter : -1;
        // A reference to the stored pointer, so the assignments below change the wheel's own entry
        // and the next step finds them.
        ParticleEmitterGroup*& emitter = m_frameUpdate.wheelEmitters[w];
        if (emitter != nullptr && emitter->getParticuleParamsID() != wanted) {
            if (m_pParticleManager) m_pParticleManager->RemoveEmitter(emitter);
            // Cleared right after the removal, so the removed emitter is never read again and the
            // test below can add a new one in the same step.
            emitter = nullptr;
        }
        if (emitter == nullptr && wanted != -1 && m_pParticleManager && m_carBodies.player != nullptr) {
            emitter = m_pParticleManager->AddEmitter(wanted, m_carBodies.player,
                                                     static_cast<int>(w) + k_WheelContactPlaceholder);
        }
    }
}

void Scene::UpdateNearestSun() {
    // Each omni light overwrites the vector, so the last one in the list decides it. Without any,
    // the vector keeps its former value.
    for (const std::unique_ptr<Light>& light : m_lights) {
        auto* sun = dynamic_cast<LightOmni*>(light.get());
        if (sun == nullptr || sun->getType() != LIGHT_TYPE_OMNI) continue;
        const float* p = sun->getPos();
        m_sunVector = Vector3d(p[0], p[1], p[2]);
    }
}

void Scene::UpdateAnimatedObjectsSounds() {
    std::array<float, k_AmbientSoundIds>& distance = m_sounds.ambientDistance;
    // Distances are rebuilt each step, so a sound whose objects have gone falls back to the far
    // value and is stopped below.
    distance.fill(k_SoundFar);
    const Vector3d eye =
        g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr ? g_pLib3D->GetCamera()->GetPos() : Vector3d{};
    const auto hear = [&](SceneObject& object, const Vector3d& at) {
        const int id = CurrentAnimationSound(object);
        if (id < 0 || id >= k_AmbientSoundIds) return;  // −1 none; others name no sound
        const Vector3d d{at.x - eye.x, at.y - eye.y, at.z - eye.z};
        // Objects that share a sound share one voice, and the nearest sets its distance: at 3000
        // and 1200 units, 1200 is kept.
        distance[static_cast<size_t>(id)] = std::min(distance[static_cast<size_t>(id)], d.Length());
    };
    for (int i = 0; i < m_animatedObjects.Size(); ++i) {
        SceneObject* object = m_animatedObjects[i];
        if (object == nullptr) continue;
        Vector3d at{};
        object->GetTranslation(at);
        // A placed object exactly at the origin is left out of the sounds. Spawned objects below
        // get no such test.
        if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) continue;
        hear(*object, at);
    }
    const int package = PackageOfScene(m_pGame, m_sceneId);
    for (int i = 0; i < m_spawnedObjects.Count(); ++i) {
        SceneObject* object = m_spawnedObjects[i];
        // Only one of the two dynamic types is heard among the spawned objects; the placed ones
        // above are not filtered by type.
        if (object == nullptr || AnimatedTypeOf(object, package) != ANIOBJ_TYPE_ANIM_MTL) continue;
        Vector3d at{};
        object->GetTranslation(at);
        hear(*object, at);
    }
    const int effects = CSingleton<CGameSettings>::GetInstance()->m_nSfxVolume;
    for (int id = k_FirstLoopSound; id <= k_LastLoopSound; ++id) {
        const size_t k = static_cast<size_t>(id);
        if (distance[k] < k_SoundReach) {
            // The sample is started as a loop once, on coming into reach; ambientPlaying stops it
            // from being started again on the following steps, which only adjust its volume.
            if (m_sounds.ambientPlaying[k] == 0) SoundManager::SampleStart(id, true, 0, 0, k_SoundPriority);
            m_sounds.ambientPlaying[k] = 1;
            // The volume falls in a straight line to 0 at 10000 units, so a sound has faded out
            // before it is stopped. With the effects setting at 50 and a distance of 2000, percent
            // is 50 × (100 − 20) / 100 = 40, and 0.4 is passed on.
            const float percent = static_cast<float>(effects) * (100.0f - distance[k] / 100.0f) / 100.0f;
            SoundManager::setVolumeSoundId(id, 0, percent / 100.0f);
        } else if (m_sounds.ambientPlaying[k] != 0) {
            SoundManager::SampleStop(id);
            m_sounds.ambientPlaying[k] = 0;
        }
    }
}

void Scene::StartThunderEffect(int kind) {
    m_frameUpdate.thunderKind = kind;
    m_presentation.thunderCounter = kind == 0 ? k_ThunderFlashesKind0 : k_ThunderFlashes;
}

// The rain's strength in per cent of a full downpour.
int Scene::RainPercent() const {
    // TODO: the weather manager's intensity × 100 / (11 × fps), once the weather exists; until then it is dry.
    return 0;
}

bool Scene::IsRainActiveOnLevel() const { return RainPercent() > k_RainPercentOn; }

void Scene::ShouldCarLightsBeOn() { m_render.carRenderFlags = RainPercent() > k_RainPercentOn ? k_CarLightsInRain : 0; }

// Without a game there is no tween to advance, so the target value is returned at once.
int Scene::increaseNr(int from, int to, int frames) {
    // The game keeps the one tween state that the nitro bar reads.
    return m_pGame != nullptr ? m_pGame->increaseNr(from, to, frames) : to;
}

// Blends the four bytes separately, so no byte carries into the next. Half-way from 0 to 255 gives
// 0 + 127 = 127, and from 255 to 0 gives 255 − 127 = 128, as the division cuts towards zero. The
// clamp keeps a percentage outside 0 to 100 from spilling over.
unsigned Scene::InterpolateColor(unsigned a, unsigned b, int percent) {
    unsigned out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xffu);
        const int cb = static_cast<int>((b >> shift) & 0xffu);
        const int c = std::clamp(ca + percent * (cb - ca) / 100, 0, 255);
        out |= static_cast<unsigned>(c) << shift;
    }
    return out;
}

float Scene::InterpolateTo(float a, float b, float t) {
    const float v = a + (b - a) * t;
    // A value that repeatedly closes part of the gap would only creep towards b; the snap ends it.
    // From 0 to 1 with t = 0.5, the gap after 13 calls is about 0.00012, so b itself is returned.
    return std::fabs(v - b) < k_SnapDistance ? b : v;
}

// --- The speed strips -------------------------------------------------------------------------------------------

void Scene::GetIntersectionWithRectangle(int ring, float angle, short& x, short& y) const {
    const SpeedStrips& s = m_speedStrips;
    const float w = static_cast<float>(s.screenWidth);
    const float h = static_cast<float>(s.screenHeight);
    const float c = std::atan(w / h);
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const auto hx = static_cast<float>(s.halfWidth[static_cast<size_t>(ring)]);
    const auto hy = static_cast<float>(s.halfHeight[static_cast<size_t>(ring)]);
    float px = 0.0f;
    float py = 0.0f;
    // Angle 0 points right and grows anticlockwise, because y runs down the picture. The right
    // side lies across 0 and so takes both ends of the turn. Each branch measures the angle from
    // its own side's axis, which keeps the tangent away from its poles.
    if (angle <= c || angle >= 2.0f * k_Pi - c) {
        px = cx + hx;
        py = cy - hx * std::tan(angle) - k_RingTop;
    } else if (angle <= k_Pi - c) {
        px = cx + hy * std::tan(k_Pi / 2.0f - angle);
        py = cy - k_RingTop - hy;
    } else if (angle <= k_Pi + c) {
        px = cx - hx;
        py = cy - hx * std::tan(k_Pi - angle);
    } else {
        px = cx - hy * std::tan(3.0f * k_Pi / 2.0f - angle);
        py = cy + hy;
    }
    x = static_cast<short>(static_cast<int>(px));
    y = static_cast<short>(static_cast<int>(py));
}

const Scene::StripQuad& Scene::GetBoostStripeCoords(int strip, int ring, int length, bool /*unused*/) {
    // Near the edge a strip is shortened, not drawn past the outermost ring: with 10 rings, ring 8
    // and length 4 would end at ring 9.
    const int outer = std::min(ring + length, k_SpeedRings - 1);
    // Each strip is one slice wide and starts three slices after the one before, leaving two
    // slices empty. Strip 1 covers 5.625° to 7.5°.
    const auto upper = static_cast<float>(3.0 * strip * k_StripSlice + k_StripSlice);
    const auto lower = static_cast<float>(3.0 * strip * k_StripSlice);
    // The quad is rewritten in the shared table at every call, and the reference returned points
    // into it: a later call for the same strip and ring changes what the caller sees. The corners
    // go round the outline: inner upper, outer upper, outer lower, inner lower.
    StripQuad& q = m_speedStrips.quads[static_cast<size_t>(strip * (k_SpeedRings - 1) + ring)];
    GetIntersectionWithRectangle(ring, upper, q[0], q[1]);
    GetIntersectionWithRectangle(outer, upper, q[2], q[3]);
    GetIntersectionWithRectangle(outer, lower, q[4], q[5]);
    GetIntersectionWithRectangle(ring, lower, q[6], q[7]);
    return q;
}

void Scene::InitSpeedEffectStrips() {
    SpeedStrips& s = m_speedStrips;
    s.screenWidth = g_pLib3D != nullptr ? g_pLib3D->GetRendertargetWidth() : platform::k_PictureWidth;
    s.screenHeight = g_pLib3D != nullptr ? g_pLib3D->GetRendertargetHeight() : platform::k_PictureHeight;
    // A size of 0 would leave the rings without extent and make the division of width by height
    // invalid, so the platform's picture size is used.
    if (s.screenWidth <= 0 || s.screenHeight <= 0) {
        s.screenWidth = platform::k_PictureWidth;
        s.screenHeight = platform::k_PictureHeight;
    }
    for (size_t r = 0; r < k_SpeedRings; ++r) {
        // The rings must be sized before the quads below are computed, since those read these half
        // sizes. A ring share of 0.5 on a picture 800 wide gives a half width of 200.
        s.halfWidth[r] = static_cast<int32_t>(k_RingPercent[r] * static_cast<float>(s.screenWidth) * 0.5f);
        s.halfHeight[r] = static_cast<int32_t>(k_RingPercent[r] * static_cast<float>(s.screenHeight) * 0.5f);
    }
    s.active = 0;
    s.ring.fill(k_SpeedStripFree);
    s.steps.fill(0);
    for (int k = 0; k < k_SpeedStrips; ++k) {
        // Stops one ring short of the last, which has no ring outside it to end on.
        for (int p = 0; p < k_SpeedRings - 1; ++p) GetBoostStripeCoords(k, p, k_SpeedStripStored, false);
    }
}

void Scene::UpdateHighSpeedEffect() {
    SpeedStrips& s = m_speedStrips;
    const CCar* player = GetPlayerCar();
    const bool racing = m_race.raceEndState == k_EndRacing;
    const int speed = player != nullptr ? PlayerKmh(const_cast<CCar*>(player)->GetSpeed()) : 0;
    const int top = player != nullptr ? PlayerKmh(player->m_topSpeed) : 0;
    const float startShare = CFG::Get(CFG_CAMERA_HIGHSPEED_START);
    // The configured start is a percentage of the top speed. With 90 and a top speed of 200 km/h,
    // the extra view angle applies from 181 km/h. It is set outright each step and so drops to 0
    // as soon as the condition fails.
    m_cameraFrame.speedFovAdd = racing && static_cast<float>(speed) > startShare * static_cast<float>(top) / 100.0f
                                    ? CFG::Get(CFG_CAMERA_HIGHSPEED_FOVADD)
                                    : 0.0f;
    const int nitro = player != nullptr ? player->m_nitroLevel : 0;
    if (racing && nitro > 0) {
        const int wanted = Lib3D_NameSpace::InterpolateInt(7, 10, 0, speed, top);
        // A car far above its top speed would want more strips than there are: the search for a free one then
        // stops at the last.
        for (int n = wanted - s.active; n > 0 && s.active < k_SpeedStrips; --n) {
            int k = getRand(0, k_SpeedStrips - 1);
            while (s.ring[static_cast<size_t>(k)] != k_SpeedStripFree) k = getRand(0, k_SpeedStrips - 1);
            // New strips start spread over rings −1 to k_SpeedRingLast − 1, so they don't all move
            // out in step.
            s.ring[static_cast<size_t>(k)] = getRand(0, k_SpeedRingLast) - 1;
            s.steps[static_cast<size_t>(k)] = 0;
            ++s.active;
        }
    }
    for (size_t k = 0; k < k_SpeedStrips; ++k) {
        if (s.ring[k] == k_SpeedStripFree) continue;
        ++s.steps[k];
        // Strips move every second step, faster with more nitro: at level 3 a strip on ring 0
        // jumps to ring 5. With the nitro gone no new ones are added, and the remaining strips
        // still run outwards by 2 until they are freed.
        if (s.steps[k] % 2 == 0) s.ring[k] += nitro + 2;
        if (s.ring[k] > k_SpeedRingLast) {
            s.ring[k] = k_SpeedStripFree;
            --s.active;
        }
    }
}

void Scene::RenderHighSpeedEffect() {
    if (m_timing.slowMotionFactor != 0.0f || CFG::Get(CFG_VIEW_SHOW_IGMINTF) == 0.0f) return;
    if (m_pCamera != nullptr && m_pCamera->m_view == CAMERA_VIEW_INTRO) return;
    Sprite* sprite = CSingleton<SpriteManager>::GetInstance()->GetSprite(k_SpriteSpeedStrip, 0);
    if (sprite == nullptr) return;
    const CCar* player = GetPlayerCar();
    const int nitro = player != nullptr ? player->m_nitroLevel : 0;
    // Higher nitro levels draw denser strips. Strips still running after the nitro has ended fall
    // to the last case, 255, the highest transparency used here.
    const unsigned transparency = nitro == 1 ? 120u : nitro == 2 ? 45u : nitro == 3 ? 0u : 255u;
    for (int k = 0; k < k_SpeedStrips; ++k) {
        const int ring = m_speedStrips.ring[static_cast<size_t>(k)];
        if (ring < 0) continue;  // free, or still at ring −1 just before the first ring
        // Recomputes the quad with the drawn length, replacing the one that InitSpeedEffectStrips
        // stored for this strip and ring.
        const StripQuad& q = GetBoostStripeCoords(k, ring, k_SpeedStripDrawn, false);
        sprite->PaintModuleSkewed(0, q.data(), transparency << k_PaintTransparencyShift);
    }
}
