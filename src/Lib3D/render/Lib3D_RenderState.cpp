// The cached setters: each compares with the shadow copy and reaches OpenGL only with a change. Drawing code
// changes OpenGL state only through these and the shaders, so the copy stays true.
#include <GLES/gl.h>

#include "Lib3D/render/Lib3D.h"

namespace {

constexpr int32_t k_DepthMaskBits = 0xff;
constexpr float k_ByteToUnit = 1.0f / 255.0f;

struct CullingRule {
    int32_t mode;
    GLenum face;
};
// A mode not listed here, such as 0, turns culling off in SetCulling.
constexpr CullingRule k_CullingRules[] = {{1, GL_FRONT}, {2, GL_BACK}, {3, GL_FRONT_AND_BACK}};

void SetCapability(GLenum cap, bool on) {
    if (on) {
        glEnable(cap);
    } else {
        glDisable(cap);
    }
}

void SetClientState(GLenum array, bool on) {
    if (on) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

void SendMaterial(GLenum what, const GXColor& c) {
    const GLfloat rgba[4] = {c.r * k_ByteToUnit, c.g * k_ByteToUnit, c.b * k_ByteToUnit, c.a * k_ByteToUnit};
    glMaterialfv(GL_FRONT_AND_BACK, what, rgba);
}

}  // namespace

// Test, mask and function are compared one by one, so changing one sends just that one. The raw
// integers are compared: going from 1 to 2 in enable repeats a glEnable that changes nothing.
void Lib3D::SetDepthTest(int enable, int func, int mask) {
    RenderStateCache& s = m_state;
    if (enable != s.depthTest) {
        SetCapability(GL_DEPTH_TEST, enable != 0);
        s.depthTest = enable;
    }
    if (mask != s.depthMask) {
        // Just the low byte decides, so 0x100 turns depth writing off, while the cache keeps the
        // full value for the next comparison.
        glDepthMask(static_cast<GLboolean>(mask & k_DepthMaskBits));
        s.depthMask = mask;
    }
    if (func != s.depthFunc) {
        glDepthFunc(static_cast<GLenum>(func));
        s.depthFunc = func;
    }
}

void Lib3D::SetBlending(_GXBlendMode mode, int src, int dst) {
    RenderStateCache& s = m_state;
    // The three values form one key. Switching off records the factors without sending them, which
    // is harmless: switching on again is a change of mode and so always sends glBlendFunc.
    if (mode == s.blendMode && src == s.blendSrc && dst == s.blendDst) {
        return;
    }
    s.blendMode = mode;
    s.blendSrc = src;
    s.blendDst = dst;
    if (mode == GX_BLEND_OFF) {
        glDisable(GL_BLEND);
    } else if (mode == GX_BLEND_ON) {
        glEnable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(src), static_cast<GLenum>(dst));
    }
}

void Lib3D::SetAlphaTest(int func, uint8_t ref) {
    RenderStateCache& s = m_state;
    if (func == s.alphaFunc && ref == s.alphaRef) {
        return;
    }
    s.alphaFunc = func;
    s.alphaRef = ref;
    // GL_ALWAYS passes every fragment, so the test is disabled instead. The reference is then only
    // recorded; leaving GL_ALWAYS changes the function, which sends it again. A byte of 51 goes
    // out as 0.2.
    if (func == GL_ALWAYS) {
        glDisable(GL_ALPHA_TEST);
    } else {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(static_cast<GLenum>(func), ref * k_ByteToUnit);
    }
}

void Lib3D::SetCulling(int mode) {
    if (mode == m_state.culling) {
        return;
    }
    m_state.culling = mode;
    // The first matching rule ends the method, so the disable below is reached only by modes
    // outside the table.
    for (const CullingRule& rule : k_CullingRules) {
        if (rule.mode == mode) {
            glEnable(GL_CULL_FACE);
            glCullFace(rule.face);
            return;
        }
    }
    glDisable(GL_CULL_FACE);
}

// The unit picks the cache entry only; glTexEnvi acts on the unit OpenGL has active, so the caller
// must have made the same one active. A unit outside the cache is sent every time.
void Lib3D::SetTexEnvMode(int unit, int mode) {
    const bool cached = unit >= 0 && unit < k_TexEnvUnits;
    if (cached) {
        if (m_state.texEnvMode[unit] == mode) {
            return;
        }
        m_state.texEnvMode[unit] = mode;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}

void Lib3D::SetClearColor(const GXColor& c) {
    if (c == m_state.clearColor) {
        return;
    }
    m_state.clearColor = c;
    glClearColor(c.r * k_ByteToUnit, c.g * k_ByteToUnit, c.b * k_ByteToUnit, c.a * k_ByteToUnit);
}

void Lib3D::EnableLighting(bool on) {
    if (static_cast<uint8_t>(on) == m_state.lighting) {
        return;
    }
    m_state.lighting = on;
    SetCapability(GL_LIGHTING, on);
}

// Not cached; the pointer must give four floats.
void Lib3D::SetLightModelAmbient(const float rgba[4]) { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba); }

// --- Client arrays -------------------------------------------------------------------------------------------

void Lib3D::EnableClientStateVertexArray(bool on) {
    // Only the on/off switch is cached, not the array's address, so a batch still has to call
    // glVertexPointer itself, as drawBillboard does. The colour and normal switches work the same
    // way.
    if (static_cast<uint8_t>(on) != m_state.vertexArray) {
        m_state.vertexArray = on;
        SetClientState(GL_VERTEX_ARRAY, on);
    }
}

void Lib3D::EnableClientStateColorArray(bool on) {
    if (static_cast<uint8_t>(on) != m_state.colorArray) {
        m_state.colorArray = on;
        SetClientState(GL_COLOR_ARRAY, on);
    }
}

void Lib3D::EnableClientStateNormalArray(bool on) {
    if (static_cast<uint8_t>(on) != m_state.normalArray) {
        m_state.normalArray = on;
        SetClientState(GL_NORMAL_ARRAY, on);
    }
}

// Sent every time: the switch belongs to the client-active unit, which the cache does not follow.
void Lib3D::EnableClientStateTextureCoordArray(bool on) {
    // The value is recorded but never compared here. Choose the unit with
    // SetClientActiveTextureARB first, otherwise the switch lands on whichever unit was selected
    // last.
    m_state.texCoordArray = on;
    SetClientState(GL_TEXTURE_COORD_ARRAY, on);
}

// This selects the unit for texture coordinate arrays only; glActiveTexture, which governs binding
// and texture environment, is separate state and stays as it was.
void Lib3D::SetClientActiveTextureARB(int unitEnum) { glClientActiveTexture(static_cast<GLenum>(unitEnum)); }

// --- Material colours ----------------------------------------------------------------------------------------

void Lib3D::SetAmbClr(int channel, const GXColor& c) {
    // The range check and the comparison live here. SendAmbClr has neither: it always stores and,
    // for channel 0, always sends, so a direct caller must pass a valid channel. SetMtlClr and
    // SendMtlClr divide the work alike.
    if (channel >= 0 && channel < k_MaterialChannels && !(c == m_materials.ambient[channel])) {
        SendAmbClr(channel, c);
    }
}

void Lib3D::SetMtlClr(int channel, const GXColor& c) {
    if (channel >= 0 && channel < k_MaterialChannels && !(c == m_materials.diffuse[channel])) {
        SendMtlClr(channel, c);
    }
}

// OpenGL ES 1.1 keeps one material for both faces and refuses a face of its own, so channel 0 (the front
// faces) is sent for both and channel 1 (the back faces) is only kept.
void Lib3D::SendAmbClr(int channel, const GXColor& c) {
    m_materials.ambient[channel] = c;
    if (channel == 0) {
        SendMaterial(GL_AMBIENT, c);
    }
}

void Lib3D::SendMtlClr(int channel, const GXColor& c) {
    m_materials.diffuse[channel] = c;
    if (channel == 0) {
        SendMaterial(GL_DIFFUSE, c);
    }
}

// --- Forgetting ----------------------------------------------------------------------------------------------

void Lib3D::InvaliadateRenderState() {
    // Sends nothing itself: -1 matches no real setting, so the next call of each setter reaches
    // OpenGL. alphaRef can be 0 because the impossible alphaFunc alone forces a mismatch.
    // Lighting, clear colour, client arrays and materials keep their copies, so those setters go
    // on skipping repeats.
    RenderStateCache& s = m_state;
    s.depthTest = -1;
    s.depthFunc = -1;
    s.depthMask = -1;
    s.blendMode = -1;
    s.blendSrc = -1;
    s.blendDst = -1;
    s.alphaFunc = -1;
    s.alphaRef = 0;
    s.culling = -1;
    s.texEnvMode.fill(-1);
}
