// The drawing of car bodies: race and menu cars by level of detail, the ghost car, police and road-block cars
// with their strobes, traffic vehicles, and the transparent light meshes.
#include <algorithm>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "app/Game.h"
#include "config/CProperty.h"
#include "ids/StateKinds.h"
#include "scene/CarSceneObject.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"

namespace {

// Example: a glow texture 64 texels wide is drawn 96 units wide by GlowBillboard.
constexpr float k_GlowScale = 1.5f;  // a light billboard is this many times its texture's size
constexpr int k_CarStateCrashed = 0x40;
// Speeds become display units as speed × steps a second × 9 / 160, the same conversion the race
// camera uses.
constexpr int k_KmhNumerator = 9;
constexpr int k_KmhDenominator = 160;
constexpr int k_Strobes = 2;

// A switch that was never registered, so a null pointer, counts as on; only a registered zero
// hides a part.
bool On(const int* property) { return property == nullptr || *property != 0; }

// The cast to AniObj_v4 holds only for the four animated types, so another type or a missing
// object counts as 0 meshes. Meshes then draws nothing, and GlowBillboard returns before it
// touches the object.
int MeshCount(CAniMgr* manager) {
    CAniObj* object = manager != nullptr ? manager->GetAniObj() : nullptr;
    if (object == nullptr) return 0;
    const int type = object->GetType();
    const bool animated = type == ANIOBJ_TYPE_ANIM_94 || type == ANIOBJ_TYPE_ANIM_96 || type == ANIOBJ_TYPE_ANIM_MTL ||
                          type == ANIOBJ_TYPE_ANIM_NAMED;
    return animated ? static_cast<int>(static_cast<AniObj_v4*>(object)->m_meshes.size()) : 0;
}

// Meshes first .. end − 1, cut to what the model has.
void Meshes(CAniMgr& manager, int first, int end, bool computePivots) {
    end = std::min(end, MeshCount(&manager));
    // A model with fewer meshes than the range asks for draws the ones it has, or none, so callers
    // can name optional parts without checking first.
    if (first < end) manager.RenderMeshRange(first, end, computePivots);
}
void Mesh(CAniMgr& manager, int mesh, bool computePivots = false) { Meshes(manager, mesh, mesh + 1, computePivots); }

// The renderer's forced shader while a part is drawn, given back afterwards (a negative value as −1).
class ForcedShader {
public:
    ForcedShader() : m_saved(g_pLib3D->m_settings.forcedShader) {}
    // The value goes back at the end of the scope, so a part must be drawn while the guard lives.
    // Calling Set twice on one guard still restores what was there before the first.
    ~ForcedShader() { g_pLib3D->m_settings.forcedShader = m_saved < 0 ? -1 : m_saved; }
    // A copy would write the saved value back a second time, at the end of some other scope.
    ForcedShader(const ForcedShader&) = delete;
    ForcedShader& operator=(const ForcedShader&) = delete;
    void Set(int shader) const { g_pLib3D->m_settings.forcedShader = shader; }

private:
    int m_saved = -1;
};

// A forced shader wins over the fallback. 0 is a real shader number here, so only negative values
// mean that nothing is forced.
void CurrentShader(int fallback) {
    Lib3D& lib = *g_pLib3D;
    if (lib.m_pShaderMgr == nullptr) return;
    const int forced = lib.m_settings.forcedShader;
    lib.m_pShaderMgr->SetShader(forced >= 0 ? forced : fallback);
}

// These are statics shared by the shaders, so the white stays in force for later draws until
// something writes them again.
void ForceWhite() {
    Shader::staticForcedR = 1.0f;
    Shader::staticForcedG = 1.0f;
    Shader::staticForcedB = 1.0f;
    Shader::staticForcedA = 1.0f;
}

bool MenuOnStack() { return g_pMainGameClass != nullptr && g_pMainGameClass->IsStateActive(STATE_KIND_MAIN_MENU); }

PosMtxStack& ModelView() { return g_pLib3D->m_matrices.position[0]; }

}  // namespace

// The model drawn in this model-view: its pivots start again from the base pivot.
void CarSceneObject::BeginModel(const CMatrix& modelView) {
    // Each BeginModel needs one EndModel, which pops this matrix. A return between the two would
    // leave the stack one deep and shift later models.
    ModelView().PushMatrix(&modelView, 0);
    ModelView().LoadCrtMtxInGPU();
    m_pAniMgr->ClearComputedPivots();
    m_pAniMgr->ComputeBasePivot();
}

// The buffers were sent for this model alone, so a later pass over the same car has to send them
// again.
void CarSceneObject::EndModel() {
    m_pAniMgr->ClearBuffersFromGPU();
    ModelView().PopMatrix();
}

// --- Race and menu cars -------------------------------------------------------------------------------------------

void CarSceneObject::RenderCar(Vector3d, unsigned int, float kmh, float steering, float halfPi, int renderFlags) {
    // The brake and headlight flags have no effect on the solid parts; RenderCarTransparentObjects
    // reads them for the light meshes.
    static_cast<void>(renderFlags);
    UpdateLOD();
    // Levels 0 to 3 are drawn, anything above is too far. The test comes after UpdateLOD so that
    // it sees the level of this frame.
    if (!m_visible || m_lod > 3 || !m_pAniMgr || g_pLib3D == nullptr) return;
    UpdateDriverState(steering);
    RenderDriver();
    CAniMgr& anim = *m_pAniMgr;
    BeginModel(m_bodyViewMatrix);
    // From level 2 on the moving pivots are not computed, and the wheels are drawn with the base
    // pivot alone.
    if (m_lod <= 1) ComputePivotsCar(kmh, steering, halfPi, true);
    // Morphs are evaluated before the buffers go to the GPU, otherwise the car would be drawn with
    // its earlier shape.
    anim.EvalMorphs();
    anim.SendBuffersToGPU(false, 0, 1);
    if ((m_stateFlags & k_CarObjectPlayer) != 0) UpdateReflectionCoordinates();
    CurrentShader(0);
    const bool menu = MenuOnStack();
    // The menu and the race each have their own pair of shaders. The pair is chosen once here and
    // handed to whichever detail routine draws the level.
    const int shaderA = menu ? k_ShaderMenuWheelsA : k_ShaderRaceWheelsA;
    const int shaderB = menu ? k_ShaderMenuWheelsB : k_ShaderRaceWheelsB;
    if (m_lod <= 1) {
        RenderNearDetail(shaderA, shaderB);
    } else {
        RenderMiddleDetail(shaderA, shaderB);
    }
    EndModel();
    // Called after EndModel, when the car's matrix is already off the stack.
    RenderNinoNino();
}

// Levels 0 and 1: details, chassis, lights, damage and wheels, each behind its switch.
void CarSceneObject::RenderNearDetail(int shaderA, int shaderB) {
    CAniMgr& anim = *m_pAniMgr;
    const bool bike = IsBike();
    if (On(_SHOW_CARS_DETAILS)) {
        const ForcedShader forced;
        forced.Set(k_ShaderCarDetails);
        Mesh(anim, k_CarMeshDetails);
        if (!bike) Mesh(anim, k_CarMeshDetailsNoBike);
    }
    if (On(_SHOW_CARS_CHASSIS)) {
        const ForcedShader forced;
        // Level 0 draws the body with the shader already in effect; only level 1 replaces it with
        // the wheel shader.
        if (m_lod == 1) forced.Set(shaderA);
        Mesh(anim, k_CarMeshBody);
    }
    if (On(_SHOW_CARS_LIGHTS)) {
        Mesh(anim, k_CarMeshLights);
        // The glow exists only on models with enough meshes. It asks for its pivots to be computed
        // during the draw, unlike the plain lights.
        if (MeshCount(&anim) > k_CarMeshesWithGlow) Mesh(anim, k_CarMeshLightGlow, true);
    }
    if (On(_SHOW_CARS_DAMAGE)) {
        RenderDamage();
    }
    if (On(_SHOW_CARS_WHEELS)) {
        ForceWhite();
        const ForcedShader forced;
        forced.Set(shaderB);
        // A bike has its own end for the first wheel range, so the meshes after it are not drawn
        // as wheels.
        Meshes(anim, k_CarMeshWheelsFirst, bike ? k_BikeMeshWheelsFirstEnd : k_CarMeshWheelsFirstEnd, false);
        forced.Set(shaderA);
        Meshes(anim, k_CarMeshWheelsSecond, k_CarMeshWheelsSecondEnd, false);
    }
}

// Level 2: the low body with both wheel sets and the low extra part; level 3: the low body alone.
void CarSceneObject::RenderMiddleDetail(int shaderA, int shaderB) {
    CAniMgr& anim = *m_pAniMgr;
    if (m_lod == 2) {
        {
            // The inner scope ends before the extra part is drawn, so that part gets the earlier
            // shader back.
            const ForcedShader forced;
            forced.Set(shaderB);
            Mesh(anim, k_CarMeshBodyLow);
            Meshes(anim, k_CarMeshWheelsFirst, IsBike() ? k_BikeMeshWheelsFirstEnd : k_CarMeshWheelsFirstEnd, false);
            forced.Set(shaderA);
            Meshes(anim, k_CarMeshWheelsSecond, k_CarMeshWheelsSecondEnd, false);
        }
        Mesh(anim, k_CarMeshExtraLow);
        return;
    }
    const ForcedShader forced;
    forced.Set(shaderB);
    Mesh(anim, k_CarMeshBodyLow);
}

// The ghost ignores m_visible and the detail switches: past the distance test, its body, details
// and wheels are drawn with one shader.
void CarSceneObject::RenderGhostCar(Vector3d, unsigned int, float kmh, float steering, float halfPi, int) {
    UpdateLOD();
    if (m_lod > 3 || !m_pAniMgr || g_pLib3D == nullptr) return;
    // The distance has already been tested, so from here the ghost is a near car at any level from
    // 0 to 3. Later readers of m_lod see 1 as well.
    m_lod = 1;
    CAniMgr& anim = *m_pAniMgr;
    BeginModel(m_bodyViewMatrix);
    ComputePivotsCar(kmh, steering, halfPi, true);
    anim.EvalMorphs();
    anim.SendBuffersToGPU(false, 0, 1);
    {
        const ForcedShader forced;
        forced.Set(k_ShaderGhost);
        Mesh(anim, k_CarMeshDetails);
        Mesh(anim, k_CarMeshBody);
        Meshes(anim, k_CarMeshWheelsFirst, k_CarMeshWheelsFirstEnd, false);
        Meshes(anim, k_CarMeshWheelsSecond, k_CarMeshWheelsSecondEnd, false);
        Mesh(anim, k_CarMeshExtraLow);
        Mesh(anim, k_CarMeshExtra, true);
    }
    EndModel();
}

// --- Police, road-block and traffic cars ----------------------------------------------------------------------

void CarSceneObject::RenderCop(int renderFlags, CCar* car) {
    if (!m_pAniMgr || g_pLib3D == nullptr || g_pLib3D->GetCamera() == nullptr) return;
    CAniMgr& anim = *m_pAniMgr;
    // The model-view is built here from the camera and the car's world matrix, and does not use
    // m_bodyViewMatrix.
    m_workMatrix.SetMult(&g_pLib3D->GetCamera()->m_viewMtx, &m_worldMatrix);
    BeginModel(m_workMatrix);
    if (m_lod <= 1 && car != nullptr) {
        // Example: 30 steps a second and a speed of 80 give 270 × 80 / 160 = 135.
        ComputePivotsCop(static_cast<int>(static_cast<float>(carsvc::Fps() * k_KmhNumerator) * car->m_fSpeed /
                                          static_cast<float>(k_KmhDenominator)));
    }
    anim.SendBuffersToGPU(false, 0, 1);
    Mesh(anim, k_CopMeshBody);
    Meshes(anim, k_CarMeshWheelsSecond, k_CarMeshWheelsSecondEnd, false);
    if ((renderFlags & (k_RenderFlagBrake | k_RenderFlagForcedBrake)) != 0) Mesh(anim, k_CopMeshBrakeLights);
    if ((renderFlags & k_RenderFlagHeadlights) != 0) Mesh(anim, k_CopMeshHeadlights, true);
    Mesh(anim, k_CopMeshLights, true);
    EndModel();
    // Strobes come after EndModel because GlowBillboard pushes a matrix of its own. A crashed car
    // shows none, and neither does a call without a car.
    if (car != nullptr && (car->m_stateFlags & k_CarStateCrashed) == 0) RenderCopStrobes(*car);
}

// Strobe i uses the i-th texture from k_TexSirenGlow and placeholder i, so the texture numbers and
// the model's first placeholders must keep the same order.
void CarSceneObject::RenderCopStrobes(CCar& car) {
    const Game* game = g_pMainGameClass;
    for (int i = 0; i < k_Strobes; ++i) {
        CStrobe& strobe = car.m_strobes[static_cast<size_t>(i)];
        // While the lights are frozen a strobe keeps its last state, so one that was lit stays
        // lit. Otherwise it advances once for each draw.
        if (game == nullptr || game->m_grid.lightsFrozen == 0) strobe.UpdateStrobe();
        if (strobe.m_on != 0) GlowBillboard(k_TexSirenGlow + i, i);
    }
}

// A white camera-facing glow of a package-0 texture at a placeholder of the model, placed by the object matrix.
void CarSceneObject::GlowBillboard(int textureId, int placeholder) {
    Lib3D& lib = *g_pLib3D;
    auto* player = static_cast<AniMgr_v4*>(m_pAniMgr.get());
    CTextureInfo* info = g_pTexLib != nullptr ? g_pTexLib->GetTexture(static_cast<uint16_t>(textureId), 0) : nullptr;
    // MeshCount is tested first because it also covers a null manager and a type without
    // placeholders; only after that may Object() be followed.
    if (MeshCount(m_pAniMgr.get()) == 0 || info == nullptr || info->m_pTexture == nullptr ||
        lib.GetCamera() == nullptr || placeholder >= static_cast<int>(player->Object()->m_placeholders.size())) {
        return;
    }
    CMatrix frame;
    player->ComputeRelativePCH(placeholder, &frame, false);
    CMatrix placed;
    placed.SetMult(&m_worldMatrix, &frame);
    Vector3d at;
    placed.GetTranslation(at);
    // The position is already in world space, so the view matrix alone goes on the stack. Using
    // the car's model-view would apply its placement twice.
    ModelView().PushMatrix(&lib.GetCamera()->m_viewMtx, 0);
    ModelView().LoadCrtMtxInGPU();
    const ForcedShader forced;
    forced.Set(k_ShaderBillboard);
    CurrentShader(k_ShaderBillboard);
    lib.EnableTexMap(0, info->m_pTexture, 0);
    const Texture& t = *info->m_pTexture;
    lib.drawBillboard(GXColor{255, 255, 255, 255}, at, k_GlowScale * static_cast<float>(t.m_nWidth),
                      k_GlowScale * static_cast<float>(t.m_nHeight), false, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    ModelView().PopMatrix();
}

// Traffic cars get no level test and no moving pivots here; the caller decides whether they are
// drawn.
void CarSceneObject::RenderCar(int renderFlags, float) {
    if (!m_pAniMgr || g_pLib3D == nullptr || g_pLib3D->GetCamera() == nullptr) return;
    CAniMgr& anim = *m_pAniMgr;
    m_workMatrix.SetMult(&g_pLib3D->GetCamera()->m_viewMtx, &m_worldMatrix);
    BeginModel(m_workMatrix);
    anim.SendBuffersToGPU(false, 0, 1);
    CurrentShader(k_ShaderTraffic);
    {
        const ForcedShader forced;
        forced.Set(k_ShaderRaceWheelsB);
        Mesh(anim, k_CopMeshBody);
        // The colour turns white only after the main body, which therefore keeps the tint set
        // before; the parts that follow are drawn untinted.
        ForceWhite();
        if (g_pLib3D->m_pShaderMgr != nullptr) g_pLib3D->m_pShaderMgr->SetShader(k_ShaderTraffic);
        forced.Set(k_ShaderRaceWheelsB);
        Mesh(anim, k_CopMeshExtra);
        forced.Set(k_ShaderRaceWheelsA);
        Mesh(anim, k_CopMeshSecondBody);
        if ((renderFlags & (k_RenderFlagBrake | k_RenderFlagForcedBrake)) != 0) Mesh(anim, k_CopMeshBrakeLights);
        if ((renderFlags & k_RenderFlagHeadlights) != 0) Mesh(anim, k_CopMeshHeadlights, true);
        Mesh(anim, k_CopMeshLights, true);
        Meshes(anim, k_CarMeshWheelsSecond, k_CarMeshWheelsSecondEnd, false);
    }
    EndModel();
}

// A separate pass that relies on the m_lod and m_bodyViewMatrix left by earlier work, as it calls
// no UpdateLOD. BeginModel clears the pivots and the buffers are sent again.
void CarSceneObject::RenderCarTransparentObjects(Vector3d, unsigned int, float, float, float, int renderFlags) {
    if (!m_visible || m_lod > 3 || !m_pAniMgr || g_pLib3D == nullptr) return;
    CAniMgr& anim = *m_pAniMgr;
    BeginModel(m_bodyViewMatrix);
    anim.SendBuffersToGPU(false, 0, 1);
    if (m_lod <= 1) {
        const int meshes = MeshCount(&anim);
        if ((renderFlags & (k_RenderFlagBrake | k_RenderFlagForcedBrake)) != 0 && meshes > k_CarMeshesWithBrake) {
            Mesh(anim, k_CarMeshBrakeLight);
        }
        if (meshes > k_CarMeshesWithGlow && (renderFlags & k_RenderFlagHeadlights) != 0) {
            const ForcedShader forced;
            forced.Set(k_ShaderHeadlightBeams);
            // The end of a range is exclusive, so the + 1 takes beam B in. The beams compute their
            // pivots as they are drawn.
            Meshes(anim, k_CarMeshHeadlightBeamA, k_CarMeshHeadlightBeamB + 1, true);
        }
    }
    EndModel();
}
