// One drawn frame of a race: the 3D passes in their fixed order (sky, road, reflections, opaque world, tyre marks,
// cars with their shadows, animated props, place numbers, car glass and lights, power-ups, the transparent world,
// particles, sparks), the bloom post-process and the 2D layer with the screen fade.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/LibEffects.h"
#include "Lib3D/render/Light.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "app/Game.h"
#include "app/GameStates.h"
#include "config/CProperty.h"
#include "ids/ShaderIds.h"
#include "ids/StateKinds.h"
#include "ids/TextureIds.h"
#include "profile/CGameSettings.h"
#include "scene/CarSceneObject.h"
#include "scene/GameCamera.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr float k_Pi = 3.14159f;
constexpr float k_HalfPi = 1.5707964f;
constexpr float k_SideFarClip = 20000.0f;
constexpr float k_SkyDrop = 500.0f;
// Compared with the length of a difference of two car positions, which are in the game's own axes,
// not with scene coordinates. It limits shadows of cars that are not local; the local car's shadow
// is drawn whatever the distance.
constexpr int32_t k_ShadowRange = 2000;
constexpr float k_RankRange = 8000.0f;
constexpr float k_RankNear = 1000.0f;
constexpr float k_RankSize = 0.2f;
constexpr float k_RankHeight = 150.0f;
constexpr int k_RankColumns = 8;
constexpr int32_t k_DirtCounterMax = 1200;
// Applied equally to all three axes, so it shrinks the squared distances without changing which
// power-up is farther.
constexpr float k_PowerupSortScale = 0.04f;
// These bits are masked out of the car's state flags before drawing, and CAR_STATE_BRAKING is then
// set again from the brake intensity or the brake light frames. The lights therefore follow those
// values and not the raw state.
constexpr uint32_t k_RenderFlagsDropped = CAR_STATE_BRAKING | CAR_STATE_FORCED_BRAKE;
constexpr int32_t k_GroundDirt = 1;
constexpr int32_t k_GroundGrass = 6;
constexpr int32_t k_TrailNitroFrames = 20;
constexpr int32_t k_TrailSlowSpeed = 50;
constexpr uint32_t k_WholeScreenFade = 0xff000000u;

// A display switch whose property pointer is null counts as on, so an unregistered switch leaves
// its pass drawn.
bool On(int32_t* property) { return property == nullptr || *property != 0; }

bool TopIsKind(const Game* game, int kind) {
    gxGameState* top = game != nullptr ? game->CurrentState() : nullptr;
    return top != nullptr && top->isKindOf(kind);
}

bool IsCop(const CCar& car) { return car.m_isPolice != 0; }
// Crash frame 0 already counts as crashing, so a car outside a crash must hold a negative frame.
// The end frames extend the state after the crash frame has gone negative.
bool Crashing(const CCar& car) { return car.m_CrashFrame >= 0 || car.m_crashEndFrames > 0; }

// Scales a speed per frame by the frame rate. At 30 frames per second a speed of 100 gives 30 * 9
// * 100 / 160 = 168.75. The sign is kept, so a car with negative speed yields a negative result.
float Kmh(const CCar& car) { return static_cast<float>(carsvc::Fps()) * 9.0f * car.m_fSpeed / 160.0f; }

// The whole picture as viewport and scissor box.
void WholeScreen(Lib3D& lib) {
    lib.SetViewport(0, 0, lib.GetRendertargetWidth(), lib.GetRendertargetHeight());
    lib.SetClip(0, 0, lib.GetRendertargetWidth(), lib.GetRendertargetHeight());
}

// The sun of a scene without lights: high in the south-east.
const Vector3d k_DefaultSun(58000.0f, -98300.0f, 120000.0f);

Vector3d TranslationOf(const StaticSceneObject& o) {
    Vector3d t;
    o.m_worldMatrix.GetTranslation(t);
    return t;
}

}  // namespace

// Looks at the first light and no further: if that one is not an omni light, the default is used
// even when a later one is. The position is read from the light on each call, so a moved light
// takes effect at once.
Vector3d Scene::SunPosition() const {
    if (!m_lights.empty()) {
        if (const auto* omni = dynamic_cast<const LightOmni*>(m_lights[0].get()); omni != nullptr) {
            return Vector3d(omni->m_pos[0], omni->m_pos[1], omni->m_pos[2]);
        }
    }
    return k_DefaultSun;
}

// --- The frame --------------------------------------------------------------------------------------------------

void Scene::Render() {
    if (g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    CCamera* camera = lib.GetCamera();
    // 1.
    g_effectsBillboardCount = 0;
    // The passes may change the projection, so field of view and aspect are kept here and handed
    // back to SetFOV at the end of the frame.
    m_render.savedFov = {lib.m_projection.fovDeg, lib.m_projection.aspect};
    // Opaque black for the full-target fill below. That fill comes after the effects' Begin and is
    // flushed before the first 3D pass, so it lies under the whole picture.
    lib.setColor(k_WholeScreenFade);
    // 2. The post-process bracket.
    LibEffects* effects = lib.PostProcess();
    if (effects != nullptr && m_mission.bloom.bloomOn != 0) {
        if (m_pGame != nullptr && m_pGame->ActivateBloomEffect()) {
            effects->m_flags |= 2;
        } else {
            effects->m_flags = 0;
        }
        effects->SetSettings(m_mission.bloom);
        effects->ApplySettings();
    }
    if (effects != nullptr) effects->Begin();
    lib.fillRect(0, 0, lib.GetRendertargetWidth(), lib.GetRendertargetHeight());
    lib.Flush2D();
    // 3.
    lib.m_matrices.position[0].PushMatrix(&camera->m_viewMtx, 0);
    // 4, 5.
    ApplyFrameFog();
    lib.EnableFog();
    // Must run before SortObjectsDrawOrder: it moves the knocked-over props and hides those that
    // are finished, and the visibility tests there should see this frame's placement.
    PreRenderCollidable();
    // 6.
    Game::s_used_shaders.fill(0);
    Game::s_draw_elemenst_call = 0;
    // 7.
    SortObjectsDrawOrder();
    lib.m_matrices.position[0].LoadCrtMtxInGPU();
    // 8.
    if (On(_SHOW_CARS) && !TopIsKind(m_pGame, STATE_KIND_INGAME_MENU)) PreRenderCars();
    // 9.
    if (On(_UPDATE_PARTICLES) && m_pParticleManager) m_pParticleManager->Update();
    // 10.
    if (On(_SHOW_SKYBOX)) RenderSkyBox(false);
    // 11.
    std::vector<StaticWorldObject*> placed;
    // The list borrows raw pointers from m_sceneObjects, which keeps ownership. It is rebuilt each
    // frame, after the visibility tests, so the grouping works on current objects and current
    // results.
    placed.reserve(m_sceneObjects.size());
    for (auto& o : m_sceneObjects) placed.push_back(o.get());
    m_renderGroup.OrderRenderGroups(placed.data(), static_cast<int>(placed.size()));
    // 12.
    if (On(_SHOW_ROAD)) m_renderGroup.RenderGroups(BUCKET_ROAD, false);
    ResetGPUBuffers();
    UpdateReflectionAlpha();
    // 13.
    if (On(_SHOW_SKYBOX_REFLECTION)) {
        // Reflections are drawn without fog. It is switched back on straight after them because
        // the opaque world and the later passes rely on it until the particles are done.
        lib.DisableFog();
        if (On(_SHOW_REFLECTION_BLEND)) m_renderGroup.RenderGroups(BUCKET_REFLECTION_BLEND, false);
        if (On(_SHOW_REFLECTION_ADD)) m_renderGroup.RenderGroups(BUCKET_REFLECTION_ADD, false);
        lib.EnableFog();
    }
    // 14.
    if (On(_SHOW_OPAQUE)) m_renderGroup.RenderGroups(BUCKET_OPAQUE, false);
    ResetGPUBuffers();
    // 15 - 22.
    if (On(_SHOW_TRAILS) && g_pTrailManager != nullptr) g_pTrailManager->Render();
    // Also computes m_render.lightPosition, which the glass and light pass reads afterwards.
    // Moving that pass ahead of this one would light it with the previous frame's position.
    if (On(_SHOW_CARS)) RenderCars(1);
    if (On(_SHOW_ANIMATED_OBJECTS)) RenderAnimatedObjects();
    if (On(_SHOW_CARS_RANKS)) RenderCarRanks();
    if (On(_SHOW_TRANSPARENT_OBJECTS)) RenderCarsTransparentObjects(1);
    // Has to come before the blended group: it inserts the transparent power-up items into
    // m_renderGroup, and the blended pass is the last group pass of the frame, so items inserted
    // later would miss it.
    if (On(_SHOW_POWERUPS)) RenderPowerups();
    if (On(_SHOW_TRANSPARENT_GROUP)) m_renderGroup.RenderGroups(BUCKET_BLENDED, false);
    if (On(_SHOW_PARTICLES) && m_pParticleManager) m_pParticleManager->Render();
    // 23.
    lib.DisableFog();
    // TODO: Game's pause-menu-on-the-stack byte (Game::IsStateActive(6)) for the 3D rain, with the weather
    // 24.
    if (m_pCamera == nullptr || !m_pCamera->m_cutScene) {
        // TODO: CWeatherManager::Render(not paused), the 3D rain, once the weather exists
    }
    // 25.
    if (m_pSparkPool) m_pSparkPool->Render();
    ResetGPUBuffers();
    // Matches the view matrix pushed near the top of the frame. The passes in between must leave
    // the stack balanced, or this would remove someone else's entry.
    lib.m_matrices.position[0].PopMatrix();
    // 26.
    WholeScreen(lib);
    if (effects != nullptr) effects->Render();
    // 27. The 2D layer.
    lib.Begin2DRendering();
    lib.m_settings.lock2DPass = 1;
    // The HUD switch covers the interface alone. The fade below sits outside it and is drawn last,
    // so it darkens the HUD too and still works when the HUD is hidden.
    if (m_render.drawHud && On(_SHOW_INTERFACE)) {
        // The speed strips open the racing HUD.
        RenderHighSpeedEffect();
        // TODO: the rest of the in-race HUD, banners and messages in their order (and the cases that draw a
        // banner instead of the racing HUD), once the HUD exists
    }
    RenderScreenFade();
    lib.m_settings.lock2DPass = 0;
    lib.End2DRendering();
    // 28.
    WholeScreen(lib);
    lib.SetFOV(m_render.savedFov[0], m_render.savedFov[1]);
    // The scissor test is turned off directly through GL, past the library. The library's
    // remembered render state is dropped right after, so the next frame does not trust stale
    // values.
    glDisable(GL_SCISSOR_TEST);
    lib.InvaliadateRenderState();
}

void Scene::ResetGPUBuffers() {
    if (g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    lib.EnableClientStateVertexArray(false);
    lib.EnableClientStateNormalArray(false);
    lib.EnableClientStateColorArray(false);
    // Counts down so that unit 0 is the active client unit when the loop ends, which is what code
    // setting up a single texture expects.
    for (int unit : {2, 1, 0}) {
        lib.SetClientActiveTextureARB(GL_TEXTURE0 + unit);
        lib.EnableClientStateTextureCoordArray(false);
    }
    // With no buffer bound, GL reads vertex and index pointers as client memory addresses. If a
    // buffer stayed bound, the next draw from plain arrays would have its addresses taken as
    // offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// --- Screen fade ------------------------------------------------------------------------------------------------

void Scene::SetFade(float from, float to, int frames) {
    // A start of zero or less means "carry on from the present alpha", so a new fade can take over
    // from a half-finished one without a jump. A fade therefore cannot be made to restart from 0
    // through this argument.
    if (from > 0.0f) m_render.fadeAlpha = from;
    m_render.fadeFrames = frames;
    // The step is worked out from the alpha just settled above. From 0 to 255 in 5 frames it is 51
    // per frame. Zero frames would divide by zero, so that case gets no step and the target is set
    // directly below.
    m_render.fadeStep = frames != 0 ? (to - m_render.fadeAlpha) / static_cast<float>(frames) : 0.0f;
    if (frames == 0) m_render.fadeAlpha = to;
}

void Scene::RenderScreenFade() {
    SceneRenderState& r = m_render;
    // A running fade is finished before a request is looked at, so a request made meanwhile waits
    // in fadeRequest until the frame count reaches zero.
    if (r.fadeFrames > 0) {
        --r.fadeFrames;
        r.fadeAlpha += r.fadeStep;
    } else if (r.fadeRequest != 2) {
        // Request 0 clears the screen and request 1 blackens it, both over 5 frames from the
        // current alpha. The value 2 then marks the request as taken, which stops the fade from
        // being started again each frame.
        if (r.fadeRequest == 0) SetFade(0.0f, 0.0f, 5);
        if (r.fadeRequest == 1) SetFade(0.0f, 255.0f, 5);
        r.fadeRequest = 2;
        // Takes the first step in the same frame as the request. Fading out from 0, the alphas
        // drawn are 51, 102, 153, 204 and 255, the first of them right now.
        if (r.fadeFrames > 0) {
            --r.fadeFrames;
            r.fadeAlpha += r.fadeStep;
        }
    }
    // Alpha of 1 or less draws nothing, which also keeps small or negative rounding leftovers of
    // the steps away from the unsigned cast. The cap at 255 keeps the shifted value within the top
    // byte, leaving the colour black.
    if (r.fadeAlpha > 1.0f && g_pLib3D != nullptr) {
        const uint32_t alpha = static_cast<uint32_t>(std::min(255.0f, r.fadeAlpha));
        g_pLib3D->setColor(alpha << 24);
        g_pLib3D->fillRect(0, 0, g_pLib3D->GetRendertargetWidth(), g_pLib3D->GetRendertargetHeight());
        g_pLib3D->Flush2D();
    }
}

// --- World ------------------------------------------------------------------------------------------------------

void Scene::PreRenderCollidable() {
    if (!m_pMap) return;
    const bool racing = TopIsKind(m_pGame, STATE_KIND_RUN);
    for (int i = 0; i < m_pMap->m_movableCount; ++i) {
        const CCollidableBody* body = m_pMap->m_movables[static_cast<size_t>(i)].get();
        // A body without a scene object, or with an index past the list, has nothing to move.
        if (body == nullptr || body->m_objectIndex < 0 ||
            body->m_objectIndex >= static_cast<int>(m_sceneObjects.size())) {
            continue;
        }
        StaticSceneObject& object = *m_sceneObjects[static_cast<size_t>(body->m_objectIndex)];
        if (body->m_active == 0) {
            object.m_hidden = true;  // its flight has ended
            continue;
        }
        // Bodies that can still be hit keep the placement they have. Those past this point are
        // active but no longer collidable, which means they have been knocked into flight.
        if (body->m_collidable != 0) continue;  // at rest
        if (racing) {
            // There is no LoadIdentity, so the turns add to the orientation of the last frame and
            // the prop tumbles: 11.25 degrees about X and Y and 45 about Z per frame. The
            // translation is cleared first and set again below. Outside the racing state the
            // tumble stops.
            object.m_worldMatrix.SetTranslation(0.0f, 0.0f, 0.0f);
            object.m_worldMatrix.RotateX(k_Pi / 16.0f);
            object.m_worldMatrix.RotateY(k_Pi / 16.0f);
            object.m_worldMatrix.RotateZ(k_Pi / 4.0f);
        }
        const Vector4s p = body->m_restPosition + body->m_flightOffset;
        // Converts game axes to scene axes: x is negated, and y and z change places because height
        // is y in the game and z in the scene. A game position (100, 20, 300) becomes (-100, 300,
        // 20).
        object.m_worldMatrix.SetTranslation(-static_cast<float>(p.x), static_cast<float>(p.z), static_cast<float>(p.y));
    }
}

int Scene::GetCurrentVisibilitySection() const {
    // Without a map, camera or player the answer is 0, which is a usable section number: if
    // visibility lists exist, the caller will apply list 0.
    if (!m_pMap || m_pCamera == nullptr) return 0;
    CCar* player = GetPlayerCar();
    if (player == nullptr) return 0;
    int section = 0;
    CCollideCar::UpdateSection(player, m_pMap->GetRoad(), m_pCamera->m_outputPos, section, false);
    return section;
}

void Scene::SortObjectsDrawOrder() {
    if (m_sceneObjects.empty() || g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    const int count = static_cast<int>(m_sceneObjects.size());
    // 1. The camera's section lists the objects it may see; a section past the lists has none, so every object
    // may be seen from it.
    const int section = GetCurrentVisibilitySection();
    const bool haveLists = m_visibility.precomputed && !m_visibility.lists.empty() && section >= 0 &&
                           section < static_cast<int>(m_visibility.lists.size());
    // Without usable lists all objects start as possibly visible; with them all start as not
    // visible and the section's list turns its own back on. Indices outside the object list are
    // skipped.
    for (auto& o : m_sceneObjects) o->m_potentiallyVisible = !haveLists;
    if (haveLists) {
        for (int32_t index : m_visibility.lists[static_cast<size_t>(section)]) {
            if (index >= 0 && index < count) m_sceneObjects[static_cast<size_t>(index)]->m_potentiallyVisible = true;
        }
    }
    // 2. The visibility tests, the reflections against their shorter far clip.
    for (auto& o : m_sceneObjects) {
        const bool reflection = o->m_kind == PLACED_KIND_REFLECTION_ADD || o->m_kind == PLACED_KIND_REFLECTION_BLEND;
        // The shorter clip is pushed and popped around each reflection object, so the ordinary
        // objects tested between them keep the normal far clip.
        if (reflection) lib.PushFarClip(g_far_clip_reflection());
        o->IsVisible2();
        if (reflection) lib.PopFarClip();
    }
}

void Scene::RenderSkyBox(bool reflectionPass) {
    if (g_pLib3D == nullptr || m_pSkyObject == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    auto& sky = static_cast<StaticSceneObject&>(*m_pSkyObject);
    // 1.
    const Vector3d eye = lib.GetCamera()->GetPos();
    lib.m_settings.renderPassFilter = 0;
    CAniObj* object = sky.m_pAniMgr != nullptr ? sky.m_pAniMgr->GetAniObj() : nullptr;
    bool reflective = false;
    if (object != nullptr) {
        const int meshes = object->m_nMeshCount;
        for (int m = 0; m < meshes && !reflective; ++m) {
            for (int g = 0; g < object->GetMeshGroupCount(m); ++g) {
                const int shader = object->GetMeshGroupShader(m, g);
                if (shader == SHADER_REFLECTION_BLEND || shader == SHADER_REFLECTION_ADD) reflective = true;
            }
        }
    }
    // A sky with reflective mesh groups is split over two passes: filter 1 for the normal pass and
    // 2 for the reflection pass. A sky without them keeps filter 0 and is drawn whole in the
    // normal pass, so its reflection pass returns here with nothing to restore.
    if (reflective) lib.m_settings.renderPassFilter = reflectionPass ? 2 : 1;
    if (reflectionPass && !reflective) return;
    // 2.
    sky.m_worldMatrix.LoadIdentity();
    // Centred on the camera each frame and lowered by k_SkyDrop, so the sky moves with the viewer
    // and driving brings it no closer.
    sky.m_worldMatrix.SetTranslation(eye.x, eye.y, eye.z - k_SkyDrop);
    sky.IsVisible();
    // 3. The road's reflection turned toward the sun.
    if (m_pRoadReflection != nullptr) {
        auto& reflection = static_cast<StaticSceneObject&>(*m_pRoadReflection);
        const Vector3d sun = SunPosition();
        const float heading = std::atan2(sun.y - eye.y, sun.x - eye.x);
        reflection.m_worldMatrix.LoadIdentity();
        reflection.m_worldMatrix.RotateZ(heading);
        reflection.m_worldMatrix.SetTranslation(eye.x, eye.y, eye.z - k_SkyDrop);
        reflection.IsVisible();
    }
    // 4.
    if (reflectionPass) glDisable(GL_FOG);
    const int32_t savedShader = lib.m_settings.forcedShader;
    if (lib.m_settings.renderPassFilter != 2) lib.m_settings.forcedShader = SHADER_SKY_REFLECTION;
    sky.Render(0u);
    // The sky shader is forced for this draw alone. A negative saved value is put back as -1, the
    // plain "nothing forced" setting.
    lib.m_settings.forcedShader = savedShader < 0 ? -1 : savedShader;
    lib.m_settings.renderPassFilter = 0;
    glEnable(GL_FOG);
}

// --- Cars -------------------------------------------------------------------------------------------------------

void Scene::PreRenderCars() {
    if (g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    const CMatrix& view = lib.GetCamera()->m_viewMtx;
    // 1. The cars' lights come on in the rain.
    ShouldCarLightsBeOn();
    CCar* player = GetPlayerCar();
    const bool racing = TopIsKind(m_pGame, STATE_KIND_RUN);
    // 2.
    const int count = std::min(m_cars.Size(), m_carBodies.all.Size());
    for (int i = 0; i < count; ++i) {
        CCar* car = m_cars[i];
        CarSceneObject* body = m_carBodies.all[i];
        // Cars, bodies and display matrices are parallel lists read with the same index, so a car
        // lacking an entry in one of them is left out.
        if (car == nullptr || body == nullptr || i >= m_displayMatrixView.Size()) continue;
        lib.m_matrices.position[0].PushMatrix();
        const float kmh = Kmh(*car);
        body->m_worldMatrix = *m_displayMatrixView[i];
        body->m_bodyMatrix = *m_bodyMatrixView[i];
        body->m_bodyViewMatrix.SetMult(&view, &body->m_bodyMatrix);
        body->IsVisible();
        const bool interior = car == player && m_pCamera != nullptr && m_pCamera->m_view == CAMERA_VIEW_INTERIOR;
        // True when reversing with the gear cursor at 30 percent of the first gear's length or
        // more; for a length of 200 that is from 60. The test multiplies both sides to stay in
        // whole numbers, and a length of 0 is ruled out.
        const bool lookingBack =
            car->m_fSpeed < 0.0f && car->m_firstGearLength > 0 && car->m_gearCursor * 10 >= car->m_firstGearLength * 3;
        // Applied after IsVisible so that it has the last word. The player's own body is hidden in
        // the interior view unless the car is reversing as above. The later passes skip the
        // bodies, shadows, place numbers and glass of cars hidden here.
        if (!car->ShouldUpdateAndRender() || (car->m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0 ||
            (interior && !lookingBack)) {
            body->m_visible = false;
        }
        uint32_t flags = car->m_stateFlags & ~k_RenderFlagsDropped;
        if (car->m_brakeIntensity > car->GetMaxBrakeIntensity() / 2) flags |= CAR_STATE_BRAKING;
        if (car == player) {
            for (size_t w = 0; w < body->m_wheelDirt.size(); ++w) {
                const int32_t ground = car->m_wheels.lanes[w];
                if (ground == k_GroundDirt || ground == k_GroundGrass) {
                    // Counts frames a wheel has spent on the two dirtying grounds, up to the cap.
                    // Nothing here lowers it, so dirt stays when the wheel returns to another
                    // ground.
                    body->m_wheelDirt[w] = std::min(body->m_wheelDirt[w] + 1, k_DirtCounterMax);
                }
            }
            body->m_stateFlags |= k_CarObjectPlayer;
        } else {
            body->m_stateFlags &= ~k_CarObjectPlayer;
        }
        // Tyre marks.
        int mask = 0;
        int alpha = 255;
        const bool nitroBurst = car->m_nitroBurnFrames > 0 && car->m_nitroBurnFrames <= k_TrailNitroFrames;
        const int speed = car->GetSpeed();
        const bool launching = car->m_gear <= 2 && (car->m_stateFlags & CAR_STATE_ACCELERATING) != 0 && speed != 0 &&
                               speed < k_TrailSlowSpeed;
        if (Crashing(*car) || nitroBurst || launching) {
            mask = 0xffff;
            if (!nitroBurst) {
                const int32_t lowest = car->m_sound.idleRpm;
                const int32_t range = std::max(1, car->m_sound.rangeRpm);
                const int32_t half = range / 2;
                // Full strength up to half the rev range, then weaker. With an idle of 1000, a
                // range of 8000 and 7000 rpm, the car is 6000 above idle, so alpha is 255 + (4000
                // - 6000) * 255 / 8000 = 192. A nitro burst skips this and stays at 255.
                if (car->m_rpm - lowest > half) alpha = 255 + (half - (car->m_rpm - lowest)) * 255 / range;
            }
        }
        // Called for hidden cars as well, and with mask 0 when there is nothing to mark, so the
        // trail code hears about each car every time.
        body->UpdateCarTireTrails(static_cast<int>(flags), kmh, mask, alpha);
        if (racing) body->UpdateEffects();
        body->UpdateFakeWheelsSuspensions();
        lib.m_matrices.position[0].PopMatrix();
    }
    // 3. The ghost between its two samples around the player's race time.
    if (m_pGame != nullptr && m_pGame->m_params.raceType == k_RaceTypeGhost && m_render.ghostSamples > 0 &&
        player != nullptr && m_carBodies.ghost != nullptr) {
        const int32_t t = player->m_clocks.raceTime.GetTimeInMilliSeconds();
        const int samples = std::min(m_render.ghostSamples, k_GhostRecordSteps);
        const auto& times = m_render.ghostTimesMs;
        int first = -1;
        for (int i = 0; i < samples; ++i) {
            if (times[static_cast<size_t>(i)] > t) {
                first = i;
                break;
            }
        }
        // The sample before the first later one starts the interval. For times 0, 100, 200 and t =
        // 150, the first later is index 2, so the ghost lies between 1 and 2 at fraction 0.5. When
        // no sample is later, the old interval is kept and the clamp holds the fraction at 1.
        if (first >= 0) m_render.ghostSample = std::max(0, first - 1);
        const int a = m_render.ghostSample;
        const int b = std::min(a + 1, samples - 1);
        const int32_t span = times[static_cast<size_t>(b)] - times[static_cast<size_t>(a)];
        // Two samples at the same time (or the last one) leave the ghost on the first.
        m_render.ghostFraction =
            span > 0 ? std::clamp(static_cast<float>(t - times[static_cast<size_t>(a)]) / span, 0.0f, 1.0f) : 0.0f;
        InterpolateGhostCar(m_render.ghostSample, m_render.ghostFraction);
        m_carBodies.ghost->IsVisible();
        m_carBodies.ghost->m_stateFlags |= k_CarObjectPlayer;
    }
    // 4, 5.
    PreRenderTraffic();
    PreRenderBlockingCars();
}

void Scene::RenderCars(unsigned char) {
    if (g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    // 1.
    const Vector3d sun = SunPosition();
    // Tripling the height makes the light steeper than the real sun direction. The default sun's z
    // of 120000 becomes 360000. Shadows, bodies and the later glass pass share this position.
    m_render.lightPosition = Vector3d(sun.x, sun.y, sun.z * 3.0f);
    SetLights();
    CCar* player = GetPlayerCar();
    const int count = std::min(m_cars.Size(), m_carBodies.all.Size());
    // 2. Shadows.
    if (On(_SHOW_CARS_SHADOWS)) {
        for (int i = 0; i < count; ++i) {
            CCar* car = m_cars[i];
            CarSceneObject* body = m_carBodies.all[i];
            if (car == nullptr || body == nullptr || !body->m_visible) continue;
            if (!car->IsLocalCar() && player != nullptr &&
                (car->m_position - player->m_position).SafeLength() > k_ShadowRange) {
                continue;
            }
            const Vector3d translation = TranslationOf(*body);
            Vector3d toSun(m_render.lightPosition.x - translation.x, m_render.lightPosition.y - translation.y,
                           m_render.lightPosition.z - translation.z);
            CMatrix& turn = m_scratchMatrices[0];
            turn.LoadIdentity();
            // Turns the world direction to the light back by the car's heading, giving it in the
            // car's own frame. The rotation counts 1024 units per half turn, so 512 becomes a turn
            // of -90 degrees.
            turn.RotateZ(-(static_cast<float>(car->m_rotation.y) * k_Pi / 1024.0f));
            float local[3] = {toSun.x, toSun.y, toSun.z};
            turn.TransformVector(local);
            lib.m_matrices.position[0].PushMatrix();
            const Vector3d direction(local[0], local[1], local[2]);
            // Police cars driven by others have their own shadow routine, used even when airborne.
            // Other cars lose the shadow in the air, and a crashing car of either sort gets none.
            if (IsCop(*car) && !car->IsLocalCar() && !Crashing(*car)) {
                body->RenderCopShadow(direction, 0);
            } else if ((car->m_stateFlags & CAR_STATE_AIRBORNE) == 0 && !Crashing(*car)) {
                body->RenderCarShadow(direction, 0);
            }
            lib.m_matrices.position[0].PopMatrix();
        }
        // Comes before the body loop, so all shadows are down before the first car is drawn over
        // them.
        RenderTrafficShadows();
    }
    // 3. Bodies.
    for (int i = 0; i < count; ++i) {
        CCar* car = m_cars[i];
        CarSceneObject* body = m_carBodies.all[i];
        if (car == nullptr || body == nullptr || !body->m_visible || (car->m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0) {
            continue;
        }
        lib.m_matrices.position[0].PushMatrix();
        uint32_t flags = car->m_stateFlags & ~k_RenderFlagsDropped;
        if (car->m_brakeLightFrames != 0) flags |= CAR_STATE_BRAKING;
        float steering = 0.0f;
        if (car == player && (car->m_stateFlags & CAR_STATE_BIKE) == 0) {
            if ((car->m_stateFlags & k_CarStateDrifting) != 0) {
                // Steering angles are in radians and reach 60 degrees. A drift turns the wheels
                // fully to its side; otherwise 4096 is full lock, so 2048 gives 30 degrees. Bikes
                // and cars other than the player's stay at 0.
                steering = car->m_drift.direction == 1 ? 1.0471976f : -1.0471976f;
            } else {
                steering = static_cast<float>(car->m_steering) * 1.0471976f / 4096.0f;
            }
        }
        // In a cut scene the scripted angle replaces the computed one for all cars, the player's
        // included.
        if (m_pCamera != nullptr && m_pCamera->m_cutScene) steering = body->m_scriptedSteering;
        UpdateCarColor(i);
        if (!IsCop(*car) || car->IsLocalCar()) {
            body->UpdateDamage(car);
            body->RenderCar(m_render.lightPosition, 4, Kmh(*car), steering, k_HalfPi,
                            static_cast<int>(flags | m_render.carRenderFlags));
        } else {
            body->RenderCop(0, car);
        }
        // The forced colour is shared static state. It goes back to white after each car so that
        // one car's tint does not carry over to what is drawn next.
        Shader::staticForcedR = 1.0f;
        Shader::staticForcedG = 1.0f;
        Shader::staticForcedB = 1.0f;
        Shader::staticForcedA = 1.0f;
        lib.m_matrices.position[0].PopMatrix();
    }
    // 4.
    if (m_pGame != nullptr && m_pGame->m_params.raceType == k_RaceTypeGhost && m_render.ghostSamples > 0 &&
        m_carBodies.ghost != nullptr) {
        lib.m_matrices.position[0].PushMatrix();
        m_carBodies.ghost->RenderGhostCar(m_render.lightPosition, 4, 0.0f, 0.0f, k_HalfPi, 0);
        lib.m_matrices.position[0].PopMatrix();
    }
    // 5.
    if (On(_SHOW_CARS_TRAFFIC)) RenderTrafficCars();
    RenderBlockingCars();
}

void Scene::RenderCarsTransparentObjects(unsigned char) {
    if (g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    const int count = std::min(m_cars.Size(), m_carBodies.all.Size());
    for (int i = 0; i < count; ++i) {
        CCar* car = m_cars[i];
        CarSceneObject* body = m_carBodies.all[i];
        // Out-of-race cars need no test here because PreRenderCars has already made them
        // invisible.
        if (car == nullptr || body == nullptr || !body->m_visible || (IsCop(*car) && !car->IsLocalCar())) continue;
        lib.m_matrices.position[0].PushMatrix();
        uint32_t flags = car->m_stateFlags & ~k_RenderFlagsDropped;
        if (car->m_brakeLightFrames != 0) flags |= CAR_STATE_BRAKING;
        if (body->m_scriptedHeadlights != 0) flags |= CAR_STATE_HEADLIGHTS;
        if (body->m_scriptedBrakeLights != 0) flags |= CAR_STATE_BRAKING;
        body->RenderCarTransparentObjects(m_render.lightPosition, 4, Kmh(*car), m_presentation.phoneRotation - k_HalfPi,
                                          k_HalfPi, static_cast<int>(flags | m_render.carRenderFlags));
        lib.m_matrices.position[0].PopMatrix();
    }
}

// --- Props, place numbers, power-ups ------------------------------------------------------------------------------

void Scene::RenderAnimatedObjects() {
    CCar* player = GetPlayerCar();
    // Returns whether the object was drawn. The spawned list ignores the answer, while the placed
    // list stops on it. Both lists must hold StaticSceneObject instances, as the cast is
    // unchecked. Billboards are turned to the player's car, not the camera, with the position
    // converted to scene axes.
    const auto draw = [player](SceneObject* o) {
        auto* s = static_cast<StaticSceneObject*>(o);
        if (s->m_pAniMgr == nullptr || s->m_pAniMgr->GetAniObj() == nullptr) return false;
        const int type = s->m_pAniMgr->GetAniObj()->GetType();
        if ((type != ANIOBJ_TYPE_ANIM_MTL && type != ANIOBJ_TYPE_ANIM_NAMED) || !s->IsVisible()) return false;
        if (s->m_attributes.billboard && player != nullptr) {
            s->SetLookAt(Vector3d(-static_cast<float>(player->m_position.x), static_cast<float>(player->m_position.z),
                                  static_cast<float>(player->m_position.y)));
        }
        s->Render(0u);
        return true;
    };
    for (int i = 0; i < m_spawnedObjects.Count(); ++i) {
        if (m_spawnedObjects[i] != nullptr) draw(m_spawnedObjects[i]);
    }
    for (int i = 0; i < m_animatedObjects.Size(); ++i) {
        SceneObject* o = m_animatedObjects[i];
        if (o == nullptr || !draw(o)) break;  // the placed list ends at its first object not drawn
    }
}

Texture* Scene::GetRankTexture() {
    // Looked up on first use and kept. A failed lookup leaves the pointer null, so the next call
    // tries again.
    if (m_render.rankTexture == nullptr && g_pTexLib != nullptr) {
        CTextureInfo* info = g_pTexLib->GetTexture(k_TexPlaceNumbers, 0);
        m_render.rankTexture = info != nullptr ? info->m_pTexture : nullptr;
    }
    return m_render.rankTexture;
}

void Scene::RenderCarRanks() {
    if (g_pLib3D == nullptr || (m_pCamera != nullptr && m_pCamera->m_cutScene) ||
        carsvc::Profile().m_bShowCarRanks == 0) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    // 1.
    lib.m_matrices.position[0].PushMatrix(&lib.GetCamera()->m_viewMtx, 0);
    lib.m_matrices.position[0].LoadCrtMtxInGPU();
    const int32_t savedShader = lib.m_settings.forcedShader;
    lib.m_settings.forcedShader = SHADER_PLACE_NUMBERS;
    if (lib.m_pShaderMgr != nullptr) lib.m_pShaderMgr->SetShader(SHADER_PLACE_NUMBERS);
    lib.EnableTexMap(0, GetRankTexture(), 0);
    // 2.
    CCar* player = GetPlayerCar();
    const int count = std::min(m_cars.Size(), m_carBodies.all.Size());
    for (int i = 0; i < count; ++i) {
        CCar* car = m_cars[i];
        CarSceneObject* body = m_carBodies.all[i];
        if (car == nullptr || body == nullptr || !body->m_visible || car == player ||
            (IsCop(*car) && !car->IsLocalCar())) {
            continue;
        }
        Vector3d p = TranslationOf(*body);
        p.z += k_RankHeight;
        const float d = std::sqrt(body->m_cameraDistance2);
        if (d > k_RankRange) continue;
        // Full size up to 1000 units, then shrinking in a straight line. At 8000, the farthest
        // drawn, it is 0.2 * (1 - 7000 / 14000) = 0.1, half the size, after which the number
        // disappears.
        const float size = d <= k_RankNear ? k_RankSize : k_RankSize * (1.0f - (d - k_RankNear) / 14000.0f);
        // The texture holds the numbers in 8 equal columns. Place 3 uses the strip from 0.25 to
        // 0.375. The clamp keeps the strip inside the texture: place 0 shows 1 and place 12 shows
        // 8.
        const int place = std::clamp(car->m_place, 1, k_RankColumns);
        lib.drawBillboard(GXColor{255, 255, 255, 255}, p, size, size, true,
                          static_cast<float>(place - 1) / k_RankColumns, 1.0f,
                          static_cast<float>(place) / k_RankColumns, 0.0f, 0.0f);
    }
    // 3.
    lib.m_settings.forcedShader = savedShader;
    lib.m_matrices.position[0].PopMatrix();
}

void Scene::RenderPowerups() {
    if (m_powerups.empty() || g_pLib3D == nullptr) return;
    const Vector3d eye = g_pLib3D->GetCamera()->GetPos();
    // 1. Farthest first, by neighbour swaps until a pass swaps nothing; the order is kept for the next frame.
    const auto distance2 = [&eye](const CPowerup& p) {
        const Vector3d at = TranslationOf(p);
        const float dx = (at.x - eye.x) * k_PowerupSortScale;
        const float dy = (at.y - eye.y) * k_PowerupSortScale;
        const float dz = (at.z - eye.z) * k_PowerupSortScale;
        return dx * dx + dy * dy + dz * dz;
    };
    // The strict comparison leaves equally distant items alone; swapping them would keep the loop
    // running for ever. As the list stays nearly sorted between frames, few passes are usually
    // needed.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < m_powerups.size(); ++i) {
            if (distance2(*m_powerups[i]) < distance2(*m_powerups[i + 1])) {
                std::swap(m_powerups[i], m_powerups[i + 1]);
                swapped = true;
            }
        }
    }
    // 2.
    for (auto& p : m_powerups) {
        if (!p->m_available || !p->IsVisible()) continue;
        // Transparent items are queued for the blended group drawn later, with the power-up
        // keeping ownership, so it must outlive that pass. The others are drawn at once, and the
        // GPU buffers are reset after each so that their arrays do not leak into the next draw.
        if (p->m_transparentItem != nullptr) {
            m_renderGroup.InsertItem(p->m_transparentItem.get());
        } else {
            p->Render(0u);
            ResetGPUBuffers();
        }
    }
}
