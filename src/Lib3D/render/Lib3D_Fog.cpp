// Fog: not cached, every call reaches OpenGL; the values are kept for reading back. The interval is given in
// fractions of the standard far clip (20000), whatever far clip is pushed at the time.
#include <GLES/gl.h>

#include "Lib3D/render/Lib3D.h"

namespace {

constexpr float k_ByteToUnit = 1.0f / 255.0f;

struct FogMode {
    _GXFogType type;
    GLenum mode;
};
constexpr FogMode k_FogModes[] = {{GX_FOG_LINEAR, GL_LINEAR}, {GX_FOG_EXP, GL_EXP}, {GX_FOG_EXP2, GL_EXP2}};

}  // namespace

void Lib3D::EnableFog() { glEnable(GL_FOG); }

void Lib3D::DisableFog() { glDisable(GL_FOG); }

void Lib3D::SetFogType(_GXFogType t) {
    m_fog.type = t;
    for (const FogMode& m : k_FogModes) {
        if (m.type == t) {
            glFogf(GL_FOG_MODE, static_cast<GLfloat>(m.mode));
            return;
        }
    }
}

void Lib3D::SetFogInterval(float start, float end) {
    m_fog.start = start;
    m_fog.end = end;
    glFogf(GL_FOG_START, k_FarClip * start);
    glFogf(GL_FOG_END, k_FarClip * end);
}

void Lib3D::SetFogColor(uint8_t r, uint8_t g, uint8_t b) {
    m_fog.r = r;
    m_fog.g = g;
    m_fog.b = b;
    const GLfloat color[4] = {r * k_ByteToUnit, g * k_ByteToUnit, b * k_ByteToUnit, 1.0f};
    glFogfv(GL_FOG_COLOR, color);
}
