// Texture units and texture matrices. The cache knows which unit is active with texturing enabled on it and
// which texture and OpenGL name each unit holds; while the bound-texture cache is marked valid, binding what a
// unit already holds costs nothing.
#include <GLES/gl.h>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Texture.h"

namespace {

// The OpenGL name of a texture's frame, 0 when it has none.
int32_t TextureName(const Texture* t, int frame) { return t != nullptr ? t->GetName(frame) : 0; }

GLenum Unit(int unit) { return static_cast<GLenum>(GL_TEXTURE0 + unit); }

}  // namespace

// --- Units ---------------------------------------------------------------------------------------------------

void Lib3D::EnableTexMap(int unit, Texture* t, int frame) {
    const int32_t name = TextureName(t, frame);
    const bool held = m_settings.boundTextureCacheValid != 0 && unit >= 0 && unit < k_TextureUnits &&
                      m_textures.bound[unit] == t && m_textures.names[unit] == name;
    if (t != nullptr && !held) {
        g_renderCounters.textureBytesBound += t->m_nDataSize;  // bytes bound this frame
    }
    BindTexMap(unit, t, name);
}

void Lib3D::BindTexMap(int unit, const Texture* t, int32_t name) {
    if (unit < 0 || unit >= k_TextureUnits) {
        return;
    }
    TextureUnitCache& c = m_textures;
    if (m_settings.boundTextureCacheValid != 0 && c.bound[unit] == t && c.names[unit] == name) {
        return;
    }
    c.bound[unit] = t;
    c.names[unit] = name;
    if (c.active != unit) {
        glActiveTexture(Unit(unit));
        glEnable(GL_TEXTURE_2D);
        c.active = unit;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
}

// The unit is left active but marked as none, so the next EnableTexMap selects it and enables texturing again.
void Lib3D::DisableTexMap(int unit) {
    if (unit < 0 || unit >= k_TextureUnits) {
        return;
    }
    m_textures.bound[unit] = nullptr;
    glActiveTexture(Unit(unit));
    m_textures.active = -1;
    glDisable(GL_TEXTURE_2D);
}

void Lib3D::DisableUnusedTexMap(int used) {
    if (used == 0) {
        DisableTexMap(1);
        DisableTexMap(0);
    } else if (used == 1) {
        DisableTexMap(1);
    }
}

void Lib3D::TempBindTexture2D(int name) {
    m_textures.bound[0] = nullptr;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
}

// --- Texture matrices ----------------------------------------------------------------------------------------

void Lib3D::BeginTextureMatrix(int unit) {
    glActiveTexture(Unit(unit));
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
}

// Back to the model-view, and back to the unit the cache holds active, so that the binding that follows lands
// where the cache says.
void Lib3D::EndTextureMatrix(int unit) {
    SetMatrixMode(k_MatrixModeModelView);
    if (m_textures.active >= 0 && m_textures.active != unit) {
        glActiveTexture(Unit(m_textures.active));
    }
}

void Lib3D::RestoreTexMatrix(int unit) {
    BeginTextureMatrix(unit);
    EndTextureMatrix(unit);
}

void Lib3D::TranslateTexMatrix(float x, float y, float z, int unit) {
    BeginTextureMatrix(unit);
    glTranslatef(x, y, z);
    EndTextureMatrix(unit);
}

void Lib3D::RotateTexMatrix(float, float, float angleDeg, int unit) {
    constexpr float k_Centre = 0.5f;
    BeginTextureMatrix(unit);
    glTranslatef(k_Centre, k_Centre, 0.0f);
    glRotatef(-angleDeg, 0.0f, 0.0f, 1.0f);
    glTranslatef(-k_Centre, -k_Centre, 0.0f);
    EndTextureMatrix(unit);
}
