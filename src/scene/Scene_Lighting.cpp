// The atmosphere of a race: the distance fog with its scripted ramp, the sun that lights the cars, the lightmap's
// tint of each car, the scripted car lights and paint materials, the fade-in of the reflections and the shadow
// colour.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Light.h"
#include "Lib3D/render/Shader.h"
#include "app/Game.h"
#include "config/CProperty.h"
#include "ids/Cities.h"
#include "ids/ShaderIds.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

namespace {

// Fog: linear over this share of the far distance without a scripted fog, exponential with one.
constexpr float k_FogNear = 0.7f;
constexpr float k_FogFarClear = 0.98f;
constexpr float k_FogFarThick = 0.95f;
constexpr float k_FogDensityUnit = 1e-5f;
constexpr float k_FogOff = -1.0f;

// The sun of a scene without lights: high in the south-east.
constexpr std::array<float, 3> k_DefaultSun = {58000.0f, -98300.0f, 120000.0f};

// A lightmap colour at or above this in any channel counts as lit.
constexpr int k_LitChannel = 200;
constexpr float k_TintBoost = 0.2f;  // added to every channel of the lightmap tint, but on the night scenes

// The reflections fade in from the renderer's start value toward this alpha.
constexpr float k_ReflectionAlphaTarget = 0.8f;
constexpr float k_ReflectionAlphaRate = 0.01f;
constexpr float k_ReflectionAlphaSnap = 0.0002f;

constexpr int k_CarLightComponents = 4;  // ambient, diffuse, specular, emission
constexpr GLenum k_LightParameters[k_CarLightComponents] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, 0};
constexpr int k_ComponentAmbient = 0;
constexpr int k_ComponentEmission = 3;
constexpr int k_MaxLights = 8;

constexpr std::array<int, 2> k_PaintShaders = {SHADER_CAR_PAINT, SHADER_CAR_PAINT_GLOSS};

Shader* ShaderOf(int id) {
    return g_pLib3D != nullptr && g_pLib3D->m_pShaderMgr != nullptr ? g_pLib3D->m_pShaderMgr->GetShader(id) : nullptr;
}

// The next of the two reflection alphas: 1 % of the way to the target, snapped when it is close.
float EaseReflection(float a) {
    float next = a + (k_ReflectionAlphaTarget - a) * k_ReflectionAlphaRate;
    if (std::fabs(next - k_ReflectionAlphaTarget) <= k_ReflectionAlphaSnap) next = k_ReflectionAlphaTarget;
    return next;
}

}  // namespace

// --- The fog ramp -------------------------------------------------------------------------------------------------

void Scene::ResetLighting() {
    m_lighting.fogStart = k_FogOff;
    m_lighting.fogTarget = k_FogOff;
    m_lighting.fogCurrent = k_FogOff;
    m_lighting.fogStep = k_FogOff;
    m_mission.fogDensity = 1.0f;
}

void Scene::StartFOG(int frames) {
    SceneLighting& l = m_lighting;
    if (l.fogCurrent == k_FogOff) l.fogCurrent = 0.0f;
    l.fogStart = l.fogCurrent;
    l.fogTarget = static_cast<float>(frames);
    l.fogStep = l.fogTarget >= l.fogCurrent ? 1.0f : -1.0f;  // toward the target from either side
}

void Scene::StopFOG(int frames) {
    SceneLighting& l = m_lighting;
    l.fogStart = l.fogCurrent;
    l.fogTarget = 0.0f;
    l.fogStep = frames != 0 ? -l.fogCurrent / static_cast<float>(frames) : -l.fogCurrent;
}

void Scene::UpdateFOG() {
    SceneLighting& l = m_lighting;
    if (l.fogCurrent == k_FogOff) return;
    if (l.fogStart == l.fogTarget) {
        if (l.fogCurrent == 0.0f) ResetLighting();
        return;
    }
    if (std::fabs(l.fogTarget - l.fogCurrent) >= std::fabs(l.fogStep)) {
        l.fogCurrent += l.fogStep;
    } else {
        l.fogCurrent = l.fogTarget;
        l.fogStart = l.fogTarget;
    }
}

int Scene::GetFOGPercentage() const {
    const SceneLighting& l = m_lighting;
    if (l.fogStep > 0.0f && l.fogStart != l.fogTarget) {
        const float span = std::fabs(std::trunc(l.fogTarget - l.fogStart));
        return span != 0.0f ? static_cast<int>(std::fabs(l.fogCurrent - l.fogStart) * 100.0f / span) : 100;
    }
    return l.fogStart != 0.0f ? static_cast<int>(100.0f * l.fogCurrent / l.fogStart) : 0;
}

void Scene::ApplyFrameFog() {
    if (g_pLib3D == nullptr) return;
    Lib3D& lib = *g_pLib3D;
    const std::array<uint8_t, 3>& base = m_presentation.sceneColourA;
    // TODO: the rain of the weather manager (its enabled byte and intensity), once the weather exists.
    const bool raining = false;
    if (m_lighting.fogCurrent == k_FogOff && !raining) {
        lib.SetFogColor(base[0], base[1], base[2]);
        lib.SetFogType(GX_FOG_LINEAR);
        lib.SetFogInterval(k_FogNear, k_FogFarClear);
        glFogf(GL_FOG_DENSITY, k_FogDensityUnit);
    } else {
        lib.SetFogInterval(k_FogNear, k_FogFarThick);
        const int p = GetFOGPercentage();
        const std::array<uint8_t, 3>& thick = m_presentation.sceneColourB;
        std::array<uint8_t, 3> colour{};
        for (size_t i = 0; i < colour.size(); ++i) {
            colour[i] = static_cast<uint8_t>(base[i] - (base[i] - thick[i]) * p / 100);
        }
        lib.SetFogColor(colour[0], colour[1], colour[2]);
        const float d = m_mission.fogDensity * k_FogDensityUnit;
        glFogf(GL_FOG_DENSITY, d * static_cast<float>(p) / 10.0f + d);
        lib.SetFogType(GX_FOG_EXP);
    }
    lib.EnableFog();
}

// --- The sun, car lights and paint materials ------------------------------------------------------------------

void Scene::SetLights() {
    if (g_pLib3D == nullptr) return;
    const float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    g_pLib3D->SetLightModelAmbient(ambient);
    std::array<float, 3> sun = k_DefaultSun;
    if (!m_lights.empty()) {
        if (auto* omni = dynamic_cast<LightOmni*>(m_lights[0].get()); omni != nullptr) {
            const float* p = omni->getPos();
            sun = {p[0], p[1], p[2]};
        }
    }
    std::array<float, 3> car{};
    if (const CCar* player = GetPlayerCar(); player != nullptr) {
        car = {-static_cast<float>(player->m_position.x), static_cast<float>(player->m_position.z),
               static_cast<float>(player->m_position.y)};
    }
    std::array<float, 4> direction = {sun[0] - car[0], sun[1] - car[1], sun[2] - car[2], 0.0f};
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (length > 0.0f) {
        for (int i = 0; i < 3; ++i) direction[static_cast<size_t>(i)] /= length;
    } else {
        direction = {0.0f, 0.0f, 1.0f, 0.0f};  // a car at the sun: lit from straight above
    }
    // OpenGL takes the position through the model-view matrix: the camera's view makes it a world direction.
    PosMtxStack& modelView = g_pLib3D->m_matrices.position[0];
    const CCamera* camera = g_pLib3D->GetCamera();
    if (camera != nullptr) {
        modelView.PushMatrix(&camera->m_viewMtx, 0);
        modelView.LoadCrtMtxInGPU();
    }
    glLightfv(GL_LIGHT0, GL_POSITION, direction.data());
    glEnable(GL_LIGHT0);
    if (camera != nullptr) {
        modelView.PopMatrix();
        modelView.LoadCrtMtxInGPU();
    }
}

void Scene::SetCarLight(int light, int component, float r, float g, float b) {
    if (light == GL_LIGHT0 && component == k_ComponentAmbient) m_lighting.carAmbient = {r, g, b};
    if (component < 0 || component >= k_CarLightComponents || light < GL_LIGHT0 || light >= GL_LIGHT0 + k_MaxLights) {
        return;
    }
    // A light has no emission: that component, like any other name OpenGL would refuse, sends nothing.
    const GLenum name = k_LightParameters[component];
    if (name == 0) return;
    const float colour[4] = {r, g, b, 1.0f};
    glLightfv(static_cast<GLenum>(light), name, colour);
}

void Scene::SetCarMaterial(int component, float r, float g, float b) {
    if (component < 0 || component >= k_CarLightComponents) return;
    if (component == k_ComponentEmission) m_lighting.carEmission = {r, g, b};
    for (const int id : k_PaintShaders) {
        Shader* shader = ShaderOf(id);
        if (shader == nullptr || !shader->m_pMaterial) continue;
        Material& m = *shader->m_pMaterial;
        ColorF* colours[k_CarLightComponents] = {&m.ambient, &m.diffuse, &m.specular, &m.emission};
        ColorF& c = *colours[component];
        c[0] = r;
        c[1] = g;
        c[2] = b;
    }
}

void Scene::EnableCarLights(bool on) { m_lighting.carLights = on; }

void Scene::SetShadowColor(float r, float g, float b, float a) {
    const float channels[4] = {r, g, b, a};
    for (size_t i = 0; i < 4; ++i) {
        m_presentation.shadowColour[i] = static_cast<uint8_t>(std::clamp(channels[i], 0.0f, 255.0f));
    }
}

// --- The tint of each car ---------------------------------------------------------------------------------------

void Scene::UpdateCarColor(int carIndex) {
    if (carIndex < 0 || carIndex >= m_cars.Size()) return;
    const CCar* car = m_cars[carIndex];
    if (car == nullptr) return;
    const GXColor colour = GetLightmapPaletteColor(GetLightmapColorUnderCar(car->m_position));
    const bool night = m_sceneId == CITY_NEON_BAY + 1 || m_sceneId == CITY_MIDNIGHT_LOOP + 1;
    const float boost = night ? 0.0f : k_TintBoost;
    const auto lightmapTint = [&] {
        Shader::staticForcedR = static_cast<float>(colour.r) / 255.0f + boost;
        Shader::staticForcedG = static_cast<float>(colour.g) / 255.0f + boost;
        Shader::staticForcedB = static_cast<float>(colour.b) / 255.0f + boost;
        Shader::staticForcedA = 1.0f;
    };
    if (car != GetPlayerCar()) {
        lightmapTint();
        return;
    }
    const bool dark = (colour.r < k_LitChannel && colour.g < k_LitChannel && colour.b < k_LitChannel) ||
                      (_SHOW_LIGHTS != nullptr && *_SHOW_LIGHTS == 0);
    // The paint shaders light the player's car only under car lights in the dark; elsewhere their lighting is
    // suppressed and the forced colour tints the car.
    if (!m_lighting.carLights) {
        for (const int id : k_PaintShaders) {
            if (Shader* s = ShaderOf(id); s != nullptr) s->m_bLightingSuppressed = 1;
        }
        lightmapTint();
        return;
    }
    for (const int id : k_PaintShaders) {
        if (Shader* s = ShaderOf(id); s != nullptr) s->m_bLightingSuppressed = dark ? 0 : 1;
    }
    Shader::staticForcedR = m_lighting.carAmbient[0] + m_lighting.carEmission[0];
    Shader::staticForcedG = m_lighting.carAmbient[1] + m_lighting.carEmission[1];
    Shader::staticForcedB = m_lighting.carAmbient[2] + m_lighting.carEmission[2];
    Shader::staticForcedA = 1.0f;
}

// --- Reflections ----------------------------------------------------------------------------------------------

void Scene::UpdateReflectionAlpha() {
    if (g_pLib3D == nullptr) return;
    std::array<float, 2>& alpha = g_pLib3D->m_settings.reflectionAlpha;
    if (alpha[0] != k_ReflectionAlphaTarget) alpha[0] = EaseReflection(alpha[0]);
    alpha[1] = EaseReflection(alpha[0]);
    if (Shader* blend = ShaderOf(SHADER_REFLECTION_BLEND); blend != nullptr) blend->m_color[3] = alpha[1];
    if (Shader* add = ShaderOf(SHADER_REFLECTION_ADD); add != nullptr) add->m_color[3] = alpha[0];
}
