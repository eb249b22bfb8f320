// Shader questions of the object kinds, answered from the renderer's presets when they are loaded.
#include "Lib3D/objects/ObjectShaders.h"

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"

namespace {

constexpr int k_FallbackShader = 2;

ShaderMgr* LoadedPresets() {
    if (g_pLib3D == nullptr || !g_pLib3D->m_pShaderMgr || g_pLib3D->m_pShaderMgr->GetShaderCount() == 0) {
        return nullptr;
    }
    return g_pLib3D->m_pShaderMgr.get();
}

}  // namespace

int ObjectShaderId(int id) {
    if (ShaderMgr* presets = LoadedPresets()) {
        return presets->ValidateShader(id);
    }
    return id >= 0 ? id : k_FallbackShader;
}

bool ObjectShaderBlends(int id) {
    ShaderMgr* presets = LoadedPresets();
    const Shader* s = presets != nullptr ? presets->GetShader(id) : nullptr;
    return s != nullptr && s->m_blendMode != GX_BLEND_OFF;
}
