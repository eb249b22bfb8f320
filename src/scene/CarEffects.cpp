// What a car body shows of its vehicle's state besides the body itself: tyre marks and tyre smoke at the wheels,
// spark debris when it scrapes a wall, the ground or another car, the damage zones and the damaged body parts, the
// visual wheel suspension and the shadow mesh. The render passes call these once a drawn frame; none of them
// changes the simulation, so a race repeats bit for bit however often it is drawn.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "app/Game.h"
#include "app/GameStates.h"
#include "config/CProperty.h"
#include "core/Random.h"
#include "ids/ShaderIds.h"
#include "ids/StateKinds.h"
#include "profile/CGameSettings.h"
#include "scene/CarSceneObject.h"
#include "scene/GameCamera.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_Wheels = 4;
constexpr int k_BikeWheels = 2;
constexpr int k_FirstRearWheel = 2;
constexpr int k_CarContactPlaceholder = 2;  // wheels 0-3 of race and police models at placeholders 2-5
constexpr int k_SmokePlaceholder = 8;       // rear wheel w smokes at placeholder w + 8
constexpr int k_UnderBodyPlaceholders[2] = {10, 11};
constexpr int k_LeftSparkPlaceholder = 12;
constexpr int k_RightSparkPlaceholder = 13;
constexpr int k_WheelSparkPlaceholders[4] = {12, 13, 14, 15};
constexpr int32_t k_MarkHeightLimit = 30;  // a contact point farther above the road lays no mark
constexpr uint32_t k_TrailWhite = 0xFFFFFFu;

constexpr int k_DamageMax = 300;
constexpr int k_DamagePerSide = 5;
constexpr int k_DamagePerScrape = 1;
constexpr int k_CarShadowMesh = 34;
constexpr int k_CopShadowMesh = 2;
constexpr int k_ShadowMaxLod = 2;
constexpr int k_NitroStreaksAhead = 200;  // units in front of the camera

// Collision and state bits the effects read.
constexpr int32_t k_CollisionWallScrape = 0x1000;
constexpr int32_t k_CollisionSides = 0xF;
constexpr uint32_t k_FlagBrake = 0x1;
constexpr uint32_t k_FlagAirborne = 0x8;
constexpr uint32_t k_FlagCrashed = 0x40;
constexpr uint32_t k_FlagDriftLow = 0x400;
constexpr uint32_t k_FlagDriftHigh = 0x80000000u;
constexpr uint32_t k_FlagBike = 0x4000000;
constexpr uint32_t k_FlagForcedBrake = 0x8000000;

// The damage parts: mesh, the zone and level that damage it, and whether the part carries the decal.
struct DamagePart {
    int mesh;
    int zone;
    int level;
    bool decal;
};
constexpr DamagePart k_DamageParts[] = {
    {24, 0, 100, true},  {28, 0, 300, false}, {25, 1, 100, true},  {29, 1, 300, false}, {26, 2, 100, false},
    {30, 2, 200, false}, {33, 2, 300, true},  {27, 3, 100, false}, {31, 3, 200, false}, {32, 3, 300, true},
};
constexpr int k_RearDamageMesh = 31;  // also damaged when both front zones are

// Spark debris: the scrape kind and the four kinds of a contact.
constexpr int k_SparkMesh = 510;
constexpr int k_ScrapeLifeMs = 500;
constexpr float k_UnderBodyDrift = 0.2f;
struct DebrisKind {
    int mesh;
    int lifeMs;
    int maxDelayMs;
    float spreadXY;
    float upMin;
    float upMax;
    float scaleMin;
    float scaleMax;
    bool scalePerAxis;
    float gravity;
    float scaleFactor;  // 0: not set
    float spin;         // on two axes
};
constexpr DebrisKind k_DebrisKinds[4] = {
    {511, 1000, 100, 100.0f, 50.0f, 200.0f, 1.0f, 3.0f, false, -981.0f, 0.7f, 1.0f},
    {512, 3000, 200, 250.0f, 200.0f, 600.0f, 0.0f, 2.0f, true, -981.0f, 0.0f, 1.0f},
    {513, 1000, 200, 20.0f, 0.0f, 30.0f, 4.0f, 6.0f, false, 0.0f, 0.0f, 0.3f},
    {511, 300, 200, 20.0f, 0.0f, 20.0f, 8.0f, 30.0f, false, -98.0f, 0.8f, 1.0f},
};
constexpr float k_DebrisStartAngle = 5.0f;
constexpr int k_ImpactMedium = 40;
constexpr int k_ImpactHard = 100;

bool On(const int32_t* property) { return property == nullptr || *property != 0; }

bool TopIsRace() {
    const Game* game = g_pMainGameClass;
    gxGameState* top = game != nullptr ? game->CurrentState() : nullptr;
    return top != nullptr && top->isKindOf(STATE_KIND_RUN);
}

ParticleManager* SceneParticles() {
    Scene* scene = CurrentScene();
    return scene != nullptr ? scene->m_pParticleManager.get() : nullptr;
}

// The start cut-scene: the race camera plays its animation in the intro view.
bool StartCutSceneRuns() {
    const Scene* scene = CurrentScene();
    return scene != nullptr && scene->m_pCamera != nullptr && scene->m_pCamera->m_cutScene &&
           scene->m_pCamera->m_view == CAMERA_VIEW_INTRO;
}

// The vehicle a body draws: a race car, a police car or a traffic vehicle of the current scene.
CCarBase* VehicleOf(const CarSceneObject* body) {
    Scene* scene = CurrentScene();
    if (scene == nullptr) return nullptr;
    for (size_t i = 0; i < scene->m_carBodies.raceCars.size(); ++i) {
        if (scene->m_carBodies.raceCars[i].get() == body) return scene->m_raceCars[i];
    }
    for (size_t i = 0; i < scene->m_carBodies.cops.size(); ++i) {
        if (scene->m_carBodies.cops[i].get() == body) return scene->m_cops[i];
    }
    const int traffic = std::min(static_cast<int>(scene->m_carBodies.traffic.size()), scene->m_traffic.cars.Size());
    for (int i = 0; i < traffic; ++i) {
        if (scene->m_carBodies.traffic[static_cast<size_t>(i)].get() == body) return &scene->m_traffic.cars[i];
    }
    return nullptr;
}

// n spark pieces, divided by the slow-motion divisor when there is one.
int SlowMotionCount(int n) {
    const int d = carsvc::SlowMotionDivisor();
    return d != 0 ? n / d : n;
}

float Rand(float a, float b) { return getRand(a, b); }

}  // namespace

// --- Tyre marks and smoke -----------------------------------------------------------------------------------------

bool CarSceneObject::PlaceholderInWorld(int placeholder, Vector3d& out) {
    CMatrix relative;
    if (!EmitterPlaceholderMatrix(placeholder, relative)) {
        m_worldMatrix.GetTranslation(out);
        return false;
    }
    m_workMatrix.SetMult(&m_worldMatrix, &relative);
    m_workMatrix.GetTranslation(out);
    return true;
}

void CarSceneObject::UpdateCarTireTrails(int flags, float, int wheelMask, int alpha) {
    CCarBase* vehicle = VehicleOf(this);
    const uint32_t f = static_cast<uint32_t>(flags);
    // 1.
    const int wheels = (f & k_FlagBike) != 0 ? k_BikeWheels : k_Wheels;
    // 2.
    const bool brakeMarks = carsvc::Profile().m_bStrongerBrakes == 0;
    const bool braking = (f & (k_FlagBrake | k_FlagForcedBrake)) != 0;
    const bool drifting = (f & (k_FlagDriftLow | k_FlagDriftHigh)) != 0;
    const bool inClip = vehicle != nullptr &&
                        (vehicle->m_CrashFrame != -1 || vehicle->m_pushFrame != -1 || vehicle->m_crashEndFrames > 0);
    const bool noMarks = inClip || (f & (k_FlagCrashed | k_FlagAirborne)) != 0;
    const bool scripted = StartCutSceneRuns();
    std::array<bool, k_Wheels> mark{};
    bool any = false;
    for (int w = 0; w < wheels; ++w) {
        bool m = (braking && brakeMarks) || (w >= k_FirstRearWheel && wheelMask != 0) || drifting;
        if (noMarks) m = false;
        if (scripted) m = m_scriptedTyreMarks != 0;
        mark[static_cast<size_t>(w)] = m;
        any = any || m;
    }
    // 3. A wheel that lays no mark gives its trail back and loses its smoke: removed while the race state is on
    // top, merely forgotten otherwise.
    ParticleManager* particles = SceneParticles();
    const bool racing = TopIsRace();
    const auto letGo = [&](int w) {
        CTrail*& trail = m_trails[static_cast<size_t>(w)];
        if (trail != nullptr && g_pTrailManager != nullptr) g_pTrailManager->FreeTrail(trail);
        trail = nullptr;
        ParticleEmitterGroup*& smoke = m_smokeGroups[static_cast<size_t>(w)];
        if (smoke != nullptr && racing && particles != nullptr) particles->RemoveEmitter(smoke);
        smoke = nullptr;
    };
    for (int w = 0; w < k_Wheels; ++w) {
        if (!mark[static_cast<size_t>(w)]) letGo(w);
    }
    // 4.
    if (!any || vehicle == nullptr || g_pTrailManager == nullptr) return;
    const RoadStruct* road = vehicle->m_road;
    if (road == nullptr) return;
    vehicle->ComputeWheelPositionAndLanes(road);
    const bool reversing =
        vehicle->CastToCCar() != nullptr && (vehicle->CastToCCar()->m_stateFlags & CAR_STATE_REVERSING) != 0;
    for (int w = 0; w < wheels; ++w) {
        if (!mark[static_cast<size_t>(w)]) continue;
        Vector3d p;
        PlaceholderInWorld(m_trafficBody != 0 ? w : w + k_CarContactPlaceholder, p);
        const int32_t g = vehicle->GetGroundUnderWheel(road, w, -static_cast<int>(p.x), static_cast<int>(p.y));
        if (std::abs(static_cast<int32_t>(p.z) - g) > k_MarkHeightLimit) {
            // No mark in the air, and no trail kept: the mark laid on landing must not reach back to the take-off.
            mark[static_cast<size_t>(w)] = false;
            letGo(w);
            continue;
        }
        CTrail*& trail = m_trails[static_cast<size_t>(w)];
        if (trail == nullptr) trail = g_pTrailManager->AllocTrail(true);
        if (trail == nullptr) continue;
        trail->m_nColour = static_cast<uint32_t>(alpha) << 24 | k_TrailWhite;
        trail->Update(p, Vector3d(0.0f, 0.0f, 1.0f), false);
        ParticleEmitterGroup*& smoke = m_smokeGroups[static_cast<size_t>(w)];
        if (w >= k_FirstRearWheel && smoke == nullptr && !reversing && particles != nullptr) {
            smoke = particles->AddEmitter(EFFECT_TYRE_SMOKE, this, w + k_SmokePlaceholder);
        }
    }
}

void CarSceneObject::ClearTrails() {
    for (CTrail*& trail : m_trails) {
        if (trail != nullptr && g_pTrailManager != nullptr) g_pTrailManager->FreeTrail(trail);
        trail = nullptr;
    }
}

void CarSceneObject::ClearSmoke() {
    m_smokeGroups.fill(nullptr);
    m_sparkGroups.fill(nullptr);
    m_nitroSpeedGroup = nullptr;
}

void CarSceneObject::RemoveSparksEmitters() {
    ParticleManager* particles = SceneParticles();
    for (ParticleEmitterGroup*& group : m_sparkGroups) {
        if (group != nullptr && particles != nullptr) particles->RemoveEmitter(group);
        group = nullptr;
    }
}

void CarSceneObject::RemoveSmokeEmitters() {
    ParticleManager* particles = SceneParticles();
    for (ParticleEmitterGroup*& group : m_smokeGroups) {
        if (group != nullptr && particles != nullptr) particles->RemoveEmitter(group);
        group = nullptr;
    }
}

// --- Spark debris -------------------------------------------------------------------------------------------------

namespace {

// A scrape spark at p: a short streak flying along the road.
void LaunchScrapeSpark(CParticlePool& pool, const Vector3d& p, const Vector3d& road, bool alongRoad) {
    CParticle3D* piece = pool.GetFreeParticle();
    if (piece == nullptr) return;
    Vector3d at(p.x, p.y, p.z + Rand(-20.0f, 20.0f));
    piece->Init(k_ScrapeLifeMs, k_SparkMesh, -getRand(0, k_ScrapeLifeMs - 1));
    piece->SetPos(at);
    piece->m_scale = Vector3d(1.0f, 2.0f, 1.0f);
    piece->m_acceleration = Vector3d(0.0f, 0.0f, 0.0f);
    if (alongRoad) {
        const float factor = Rand(50.0f, 200.0f);
        piece->m_velocity = Vector3d(road.x * factor, road.y * factor, road.z * factor + Rand(0.0f, 50.0f) * factor);
    } else {
        piece->m_velocity = Vector3d(road.x * k_UnderBodyDrift, road.y * k_UnderBodyDrift, road.z * k_UnderBodyDrift);
    }
}

void LaunchDebris(CParticlePool& pool, const Vector3d& p, int kind) {
    const DebrisKind& k = k_DebrisKinds[kind];
    CParticle3D* piece = pool.GetFreeParticle();
    if (piece == nullptr) return;
    piece->Init(k.lifeMs, k.mesh, -getRand(0, k.maxDelayMs));
    piece->SetPos(Vector3d(p.x, p.y, p.z + Rand(-20.0f, 20.0f)));
    piece->m_velocity = Vector3d(Rand(-k.spreadXY, k.spreadXY), Rand(-k.spreadXY, k.spreadXY), Rand(k.upMin, k.upMax));
    if (k.scalePerAxis) {
        piece->m_scale =
            Vector3d(Rand(k.scaleMin, k.scaleMax), Rand(k.scaleMin, k.scaleMax), Rand(k.scaleMin, k.scaleMax));
    } else {
        const float s = Rand(k.scaleMin, k.scaleMax);
        piece->m_scale = Vector3d(s, s, s);
    }
    piece->m_acceleration = Vector3d(0.0f, 0.0f, k.gravity);
    if (k.scaleFactor != 0.0f) piece->m_fScaleFactor = k.scaleFactor;
    piece->m_fRotSpeedX = Rand(-k.spin, k.spin);
    piece->m_fRotSpeedY = Rand(-k.spin, k.spin);
    piece->m_fRotX = Rand(-k_DebrisStartAngle, k_DebrisStartAngle);
    piece->m_fRotY = Rand(-k_DebrisStartAngle, k_DebrisStartAngle);
}

}  // namespace

void CarSceneObject::UpdateSparksEffects() {
    Scene* scene = CurrentScene();
    if (scene == nullptr || scene->m_pSparkPool == nullptr) return;
    if (!m_visible && !m_potentiallyVisible) return;
    if (scene->m_pCamera != nullptr && scene->m_pCamera->m_view == CAMERA_VIEW_INTERIOR) return;
    CCarBase* vehicle = VehicleOf(this);
    CCar* car = vehicle != nullptr ? vehicle->CastToCCar() : nullptr;
    if (car == nullptr || car->m_road == nullptr) return;
    CParticlePool& pool = *scene->m_pSparkPool;
    const int v = car->GetSpeed();
    // 1. The scrape and contact marks of this step, read from its collision flags. They are kept here and not in
    // the car's state, which the drawing must not change.
    const bool scraping = (car->m_collisionFlags & k_CollisionWallScrape) != 0;
    const bool contact = (car->m_collisionFlags & k_CollisionSides) != 0;
    // 2.
    const RoadStruct& road = *car->m_road;
    if (!road.IsValidIndex(car->m_section)) return;
    const int section = car->m_section;
    const Vector4s& a = road.GetSection(section)->Centre();
    const Vector4s& b = road.GetNextSection(section, 1)->Centre();
    Vector3d r(-static_cast<float>(b.x - a.x), static_cast<float>(b.z - a.z), static_cast<float>(b.y - a.y));
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (length > 0.0f) r = Vector3d(r.x / length, r.y / length, r.z / length);
    // 3.
    if ((car->m_stateFlags & CAR_STATE_AIRBORNE) != 0) return;
    Vector3d p;
    if (scraping) {
        bool left = car->m_borderSide == 1;
        if ((car->m_stateFlags & CAR_STATE_WRONG_WAY) != 0) left = !left;
        PlaceholderInWorld(left ? k_LeftSparkPlaceholder : k_RightSparkPlaceholder, p);
        const int n = SlowMotionCount(2 * (v / 10 + 3));
        for (int i = 0; i < n; ++i) LaunchScrapeSpark(pool, p, r, true);
    }
    if ((car->m_stateFlags & CAR_STATE_LANDED) != 0) {
        const int n = SlowMotionCount(2 * (v / 30 + 5));
        for (int placeholder : k_UnderBodyPlaceholders) {
            PlaceholderInWorld(placeholder, p);
            for (int i = 0; i < n; ++i) {
                // Moved along the car's own x by up to 40.
                float shift[3] = {Rand(0.0f, 40.0f), 0.0f, 0.0f};
                m_worldMatrix.RotateVector(shift);
                LaunchScrapeSpark(pool, Vector3d(p.x + shift[0], p.y + shift[1], p.z + shift[2]), r, false);
            }
        }
    }
    if (contact && !scraping) {
        CCarBase* other = car->m_contact.collidingCar;
        const bool aligned = car->AreCarsAlignedForParalelSideImpact(other);
        const int impact = car->m_impactSpeed;
        for (int placeholder : k_WheelSparkPlaceholders) {
            PlaceholderInWorld(placeholder, p);
            if (aligned) {
                const int n = SlowMotionCount(2 * (v / 10 + 5));
                for (int i = 0; i < n; ++i) LaunchScrapeSpark(pool, p, r, true);
                continue;
            }
            const int n = SlowMotionCount(2 * (v / 20));
            std::array<int, 4> counts{};
            if (impact < k_ImpactMedium || (other == nullptr && !carsvc::IsReplay())) {
                counts = {n, 0, 0, 0};
            } else if (impact < k_ImpactHard) {
                counts = {2 * n, n / 2, 0, 0};
            } else {
                counts = {n / 4, n / 2, n / 2, n / 4};
            }
            for (int kind = 0; kind < 4; ++kind) {
                for (int i = 0; i < counts[static_cast<size_t>(kind)]; ++i) LaunchDebris(pool, p, kind);
            }
        }
    }
}

// The streaks of nitro ahead of the camera while the car's nitro burns.
void CarSceneObject::UpdateNitroSpeedEffect() {
    CCarBase* vehicle = VehicleOf(this);
    CCar* car = vehicle != nullptr ? vehicle->CastToCCar() : nullptr;
    ParticleManager* particles = SceneParticles();
    if (car == nullptr || particles == nullptr) return;
    if (car->m_nitroBurnFrames <= 0) {
        if (m_nitroSpeedGroup != nullptr) particles->RemoveEmitter(m_nitroSpeedGroup);
        m_nitroSpeedGroup = nullptr;
        return;
    }
    if (g_pLib3D == nullptr || g_pLib3D->GetCamera() == nullptr) return;
    const CMatrix& view = g_pLib3D->GetCamera()->m_viewMtx;
    // The camera's forward is the third row of its view matrix, negated; its position the inverse translation.
    Vector3d forward(-view.m[8], -view.m[9], -view.m[10]);
    Vector3d eye(-(view.m[0] * view.m[3] + view.m[4] * view.m[7] + view.m[8] * view.m[11]),
                 -(view.m[1] * view.m[3] + view.m[5] * view.m[7] + view.m[9] * view.m[11]),
                 -(view.m[2] * view.m[3] + view.m[6] * view.m[7] + view.m[10] * view.m[11]));
    const Vector3d at(eye.x + forward.x * k_NitroStreaksAhead, eye.y + forward.y * k_NitroStreaksAhead,
                      eye.z + forward.z * k_NitroStreaksAhead);
    if (m_nitroSpeedGroup == nullptr) m_nitroSpeedGroup = particles->AddEmitter(EFFECT_NITRO_STREAKS, at);
    if (m_nitroSpeedGroup != nullptr) m_nitroSpeedGroup->m_position = at;
}

// --- Damage -------------------------------------------------------------------------------------------------------

void CarSceneObject::UpdateDamage(CCar* car) {
    if (car == nullptr) return;
    const int32_t sides = car->m_collisionFlags;
    if ((sides & COLLISION_AXIS_B_MINUS) != 0) m_damageZones[0] += k_DamagePerSide;
    if ((sides & COLLISION_AXIS_B_PLUS) != 0) m_damageZones[1] += k_DamagePerSide;
    if ((sides & COLLISION_AXIS_A_PLUS) != 0) m_damageZones[2] += k_DamagePerSide;
    if ((sides & COLLISION_AXIS_A_MINUS) != 0) m_damageZones[3] += k_DamagePerSide;
    if ((car->m_stateFlags & CAR_STATE_CONTACT_SIDE_A) != 0) m_damageZones[0] += k_DamagePerScrape;
    if ((car->m_stateFlags & CAR_STATE_CONTACT_SIDE_B) != 0) m_damageZones[1] += k_DamagePerScrape;
    for (int32_t& zone : m_damageZones) zone = std::min(zone, k_DamageMax);
}

void CarSceneObject::ReduceDamage(int amount) {
    for (int32_t& zone : m_damageZones) zone = std::max(0, zone - amount);
}

int CarSceneObject::DamageShader(bool decal, bool damaged) {
    static constexpr int k_Shaders[4] = {0, SHADER_DECAL, SHADER_DAMAGE, SHADER_DAMAGE_DECAL};
    if (!decal && !damaged) return -1;
    return k_Shaders[(decal ? 1 : 0) + (damaged ? 2 : 0)];
}

void CarSceneObject::RenderDamageElement(int mesh, bool decal, bool damaged) {
    const int shader = DamageShader(decal, damaged);
    if (shader < 0 || !m_pAniMgr || g_pLib3D == nullptr) return;
    g_pLib3D->m_settings.forcedShader = shader;
    m_pAniMgr->RenderMeshRange(mesh, mesh + 1, true);  // a mesh the model lacks draws nothing
}

void CarSceneObject::RenderDamage() {
    if (g_pLib3D == nullptr) return;
    const int32_t saved = g_pLib3D->m_settings.forcedShader;
    const bool hasDecal = m_aspect.m_look.decal >= 0;
    const auto& z = m_damageZones;
    for (const DamagePart& part : k_DamageParts) {
        bool damaged = z[static_cast<size_t>(part.zone)] >= part.level;
        if (part.mesh == k_RearDamageMesh) damaged = damaged || (z[0] >= 100 && z[1] >= 100);
        RenderDamageElement(part.mesh, part.decal && hasDecal, damaged);
    }
    g_pLib3D->m_settings.forcedShader = saved < 0 ? -1 : saved;
}

// --- Visual suspension ------------------------------------------------------------------------------------------

void CarSceneObject::SetTargetFakeWheelSuspension(int wheel, int offset) {
    if (wheel < 0 || wheel >= k_Wheels) return;
    m_suspensionTarget[static_cast<size_t>(wheel)] = offset;
}

void CarSceneObject::UpdateFakeWheelsSuspensions() {
    for (size_t w = 0; w < m_suspension.size(); ++w) {
        if (m_suspension[w] < m_suspensionTarget[w]) {
            ++m_suspension[w];
        } else if (m_suspension[w] > m_suspensionTarget[w]) {
            --m_suspension[w];
        }
    }
}

// --- Shadows --------------------------------------------------------------------------------------------------------

void CarSceneObject::RenderShadowMesh(int mesh) {
    if (!m_visible || m_lod > k_ShadowMaxLod || !m_pAniMgr || g_pLib3D == nullptr) return;
    CAniMgr& anim = *m_pAniMgr;
    BeginModel(m_bodyViewMatrix);
    anim.EvalMorphs();
    anim.SendBuffersToGPU(false, 0, 1);
    if (On(_SHOW_CARS_SHADOWS_NEON)) {
        const int32_t saved = g_pLib3D->m_settings.forcedShader;
        g_pLib3D->m_settings.forcedShader = SHADER_CAR_SHADOW;
        anim.RenderMeshRange(mesh, mesh + 1, false);
        g_pLib3D->m_settings.forcedShader = saved < 0 ? -1 : saved;
    }
    EndModel();
}

void CarSceneObject::RenderCarShadow(Vector3d, int) { RenderShadowMesh(k_CarShadowMesh); }
void CarSceneObject::RenderCopShadow(Vector3d, int) { RenderShadowMesh(k_CopShadowMesh); }
void CarSceneObject::RenderTrafficShadow(Vector3d, int) { RenderShadowMesh(k_CopShadowMesh); }

// A flat shadow of the body squashed onto the ground plane along the light, in the scene's shadow colour.
void CarSceneObject::RenderCarShadowProjected(int, Vector3d light, int, bool) {
    Scene* scene = CurrentScene();
    if (scene == nullptr || !m_visible || !m_pAniMgr || g_pLib3D == nullptr || light.z == 0.0f) return;
    Vector3d at;
    m_worldMatrix.GetTranslation(at);
    // Projection onto the plane z = ground height along the light direction l: p' = p − l × (p.z − h) / l.z.
    CMatrix projection;
    projection.m[2] = -light.x / light.z;
    projection.m[6] = -light.y / light.z;
    projection.m[10] = 0.0f;
    projection.m[3] = light.x / light.z * at.z;
    projection.m[7] = light.y / light.z * at.z;
    projection.m[11] = at.z;
    CMatrix world;
    world.SetMult(&projection, &m_worldMatrix);
    CMatrix modelView;
    modelView.SetMult(&g_pLib3D->GetCamera()->m_viewMtx, &world);
    const auto& colour = scene->m_presentation.shadowColour;
    Shader::staticForcedR = static_cast<float>(colour[0]) / 255.0f;
    Shader::staticForcedG = static_cast<float>(colour[1]) / 255.0f;
    Shader::staticForcedB = static_cast<float>(colour[2]) / 255.0f;
    Shader::staticForcedA = static_cast<float>(colour[3]) / 255.0f;
    BeginModel(modelView);
    m_pAniMgr->EvalMorphs();
    m_pAniMgr->SendBuffersToGPU(false, 0, 1);
    const int32_t saved = g_pLib3D->m_settings.forcedShader;
    g_pLib3D->m_settings.forcedShader = SHADER_CAR_SHADOW;
    m_pAniMgr->RenderMeshRange(k_CarMeshBody, k_CarMeshBody + 1, false);
    g_pLib3D->m_settings.forcedShader = saved < 0 ? -1 : saved;
    EndModel();
    Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = Shader::staticForcedA = 1.0f;
}

// The light direction in the body's own frame as a colour: each component from −1..1 to 0..1.
void CarSceneObject::ComputeDOT3Light(int, Vector3d light) {
    Vector3d at;
    m_worldMatrix.GetTranslation(at);
    float d[3] = {light.x - at.x, light.y - at.y, light.z - at.z};
    // The inverse of the rotation is its transpose.
    const auto& m = m_worldMatrix.m;
    float local[3] = {m[0] * d[0] + m[4] * d[1] + m[8] * d[2], m[1] * d[0] + m[5] * d[1] + m[9] * d[2],
                      m[2] * d[0] + m[6] * d[1] + m[10] * d[2]};
    const float length = std::sqrt(local[0] * local[0] + local[1] * local[1] + local[2] * local[2]);
    if (length > 0.0f) {
        for (float& c : local) c /= length;
    }
    glColor4f(local[0] * 0.5f + 0.5f, local[1] * 0.5f + 0.5f, local[2] * 0.5f + 0.5f, 1.0f);
}
