// The scene lights: their records, what each kind sends to OpenGL, and the spot light's fall-off curves.
#include "Lib3D/render/Light.h"

#include <GLES/gl.h>

#include <cmath>
#include <iterator>

#include "Lib3D/math/MathUtil.h"
#include "config/CProperty.h"
#include "io/LZMAFile.h"

namespace {

// Maps a colour byte onto OpenGL's 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2.
constexpr float k_ByteToUnit = 1.0f / 255.0f;
constexpr std::array<float, 4> k_OmniAmbient{0.5f, 0.5f, 0.5f, 1.0f};
constexpr std::array<float, 4> k_OmniSpecular{0.8f, 0.8f, 0.8f, 1.0f};

// The GL_LIGHTi names are consecutive, so index 2 gives GL_LIGHT2. The index must stay below the
// number of lights OpenGL offers, which is at least 8.
GLenum LightOf(int index) { return static_cast<GLenum>(GL_LIGHT0 + index); }

std::array<float, 4> Diffuse(const GXColor& c) {
    return {c.r * k_ByteToUnit, c.g * k_ByteToUnit, c.b * k_ByteToUnit, c.a * k_ByteToUnit};
}

// A triple sent as a colour with alpha 0.
std::array<float, 4> AsColor(const LightVec3& v) { return {v[0], v[1], v[2], 0.0f}; }

void ReadVec3(LZMAFile* file, LightVec3& v) {
    for (float& x : v) x = file->readFloat();
}

// The property, or the fallback once the properties are released.
float PropertyOr(const int32_t* property, float fallback) {
    // Properties are whole numbers, so they place a light in steps of 1; the fallback keeps its
    // fraction.
    return property != nullptr ? static_cast<float>(*property) : fallback;
}

// Angle attenuation across the cut-off cone, from c = cos(cut-off) and e = 1 − c.
using AttenCurve = LightVec3 (*)(float c, float e);
// The index is the type given to setAttenA. Read a triple as a0 + a1·x + a2·x², with x the cosine
// of the angle from the axis: x is c at the cone's edge and 1 on the axis. Curves 2 to 6 divide by
// e, so they need a cut-off other than 0.
constexpr AttenCurve k_AngleCurves[] = {
    [](float, float) -> LightVec3 {
        return {1.0f, 0.0f, 0.0f};
    },
    [](float c, float) -> LightVec3 {
        // Almost a step at the edge: 0 at x = c and already 1 at x = c + 0.001.
        return {-1000.0f * c, 1000.0f, 0.0f};
    },
    [](float c, float e) -> LightVec3 {
        // A straight ramp: a 60 degree cut-off has c = e = 0.5 and gives -1, 2, 0, which is 0 at
        // the edge and 1 on the axis.
        return {-c / e, 1.0f / e, 0.0f};
    },
    [](float c, float e) -> LightVec3 {
        return {0.0f, -c / e, 1.0f / e};
    },
    [](float c, float e) -> LightVec3 {
        // Rises fast inside the edge and flattens towards the axis: c = 0.5 gives -3, 8, -4, so x
        // = 0.75 already yields 0.75.
        return {(c - 2.0f) * c / (e * e), 2.0f / (e * e), -1.0f / (e * e)};
    },
    [](float c, float e) -> LightVec3 {
        // A ring: c = 0.5 gives -8, 24, -16, which is 0 at the edge and on the axis and 1 halfway,
        // at x = 0.75.
        return {-4.0f * c / (e * e), (4.0f + 4.0f * c) / (e * e), -4.0f / (e * e)};
    },
    [](float c, float e) -> LightVec3 {
        return {1.0f - 2.0f * c * c / (e * e), 4.0f * c / (e * e), -2.0f / (e * e)};
    },
};

// Distance attenuation reaching distance d, from a = 0.9·d and r = 1 − 0.9 (both in single precision).
using DistanceCurve = LightVec3 (*)(float d, float a, float r);
// Read as k0 + k1·x + k2·x², curves 1 to 3 all come to 1 / 0.9 at x = d and differ only in how
// they get there. With d = 10, a is 9 and r about 0.1, so curve 1 gives 1 + 10 · 0.1 / 9 = 1.111.
// They divide by a, so d must not be 0.
constexpr DistanceCurve k_DistanceCurves[] = {
    [](float, float, float) -> LightVec3 {
        return {1.0f, 0.0f, 0.0f};
    },
    [](float, float a, float r) -> LightVec3 {
        return {1.0f, r / a, 0.0f};
    },
    [](float d, float a, float r) -> LightVec3 {
        return {1.0f, (r / 2.0f) / a, (r / 2.0f) / (d * a)};
    },
    [](float d, float a, float r) -> LightVec3 {
        return {1.0f, 0.0f, r / (d * a)};
    },
};
constexpr float k_DistanceReach = 0.9f;

template <typename Table>
bool InTable(const Table& table, int type) {
    // The lower bound matters as much as the upper one, since a negative type would index before
    // the table.
    return type >= 0 && type < static_cast<int>(std::size(table));
}

}  // namespace

// --- Light -------------------------------------------------------------------------------------------------

std::unique_ptr<Light> Light::Create(int type) {
    switch (type) {
        case LIGHT_TYPE_OMNI:
            return std::make_unique<LightOmni>();
        case LIGHT_TYPE_SPOT:
            return std::make_unique<LightSpot>();
        case LIGHT_TYPE_SPECULAR:
            return std::make_unique<LightSpecular>();
        default:
            return nullptr;
    }
}

int Light::load(LZMAFile* file) {
    m_color.r = static_cast<uint8_t>(file->readChar());
    m_color.g = static_cast<uint8_t>(file->readChar());
    m_color.b = static_cast<uint8_t>(file->readChar());
    m_color.a = static_cast<uint8_t>(file->readChar());
    return 0;
}

void Light::Disable(int index) { glDisable(LightOf(index)); }

// --- LightOmni ---------------------------------------------------------------------------------------------

int LightOmni::load(LZMAFile* file) {
    Light::load(file);
    m_pos[0] = file->readFloat();
    m_pos[1] = file->readFloat();
    m_pos[2] = file->readFloat();
    return 0;
}

void LightOmni::Enable(int index, const CMatrix*, const CMatrix*) {
    // The w of 1 makes this a point light for OpenGL; 0 would make it directional.
    const std::array<float, 4> position{PropertyOr(_LIGHT_X, m_pos[0]), PropertyOr(_LIGHT_Y, m_pos[1]),
                                        PropertyOr(_LIGHT_Z, m_pos[2]), 1.0f};
    const GLenum light = LightOf(index);
    // OpenGL transforms the position by the model-view matrix current at this call, so the wanted
    // view has to be loaded before Enable.
    glLightfv(light, GL_POSITION, position.data());
    glLightfv(light, GL_DIFFUSE, Diffuse(m_color).data());
    glLightfv(light, GL_AMBIENT, k_OmniAmbient.data());
    glLightfv(light, GL_SPECULAR, k_OmniSpecular.data());
    glEnable(light);
}

// --- LightSpot ---------------------------------------------------------------------------------------------

int LightSpot::load(LZMAFile* file) {
    // The base parts come first in the record, so this call has to precede the spot's own reads.
    LightOmni::load(file);
    ReadVec3(file, m_dir);
    m_cutoff = file->readFloat();
    ReadVec3(file, m_attenA);
    ReadVec3(file, m_attenD);
    return 0;
}

void LightSpot::Enable(int index, const CMatrix*, const CMatrix*) {
    const GLenum light = LightOf(index);
    // Position and direction both pass through the current model-view matrix here, so moving the
    // camera calls for another Enable.
    glLightfv(light, GL_POSITION, m_pos.data());
    glLightf(light, GL_SPOT_CUTOFF, m_cutoff);
    glLightfv(light, GL_SPOT_DIRECTION, m_dir.data());
    glLightfv(light, GL_SPECULAR, AsColor(m_attenD).data());
    glLightfv(light, GL_AMBIENT, AsColor(m_attenA).data());
    glLightfv(light, GL_DIFFUSE, Diffuse(m_color).data());
    glEnable(light);
}

void LightSpot::setAttenA(int type) {
    if (!InTable(k_AngleCurves, type)) {
        m_attenA = {};
        return;
    }
    // The curve is worked out from the cut-off as it is now; after a change of m_cutoff the triple
    // stays old until this is called again.
    const float c = std::cos(m_cutoff * MathUtil::k_DegToRad);
    m_attenA = k_AngleCurves[type](c, 1.0f - c);
}

void LightSpot::setAttenD(int type, float d) {
    if (!InTable(k_DistanceCurves, type)) {
        m_attenD = {};
        return;
    }
    const float a = k_DistanceReach * d;
    const float r = 1.0f - k_DistanceReach;
    m_attenD = k_DistanceCurves[type](d, a, r);
}

// --- LightSpecular -----------------------------------------------------------------------------------------

int LightSpecular::load(LZMAFile* file) {
    // Though the values are never sent, the whole record must be read to leave the file at what
    // follows it.
    Light::load(file);
    ReadVec3(file, m_dir);
    ReadVec3(file, m_atten);
    return 0;
}
