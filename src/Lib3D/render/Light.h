// Scene lights: the race scene reads them from its scene file (a type byte each, then the record that load
// reads) and enables them as OpenGL lights GL_LIGHT0 + index. Omni lights are the sun: they shine from the
// LIGHT_X, LIGHT_Y, LIGHT_Z properties, not from their own position, so the sun can be moved while tuning.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/render/GXTypes.h"

class CMatrix;
class LZMAFile;

// The type byte of a light record.
enum eLIGHT_TYPE : int {
    LIGHT_TYPE_OMNI = 0,
    LIGHT_TYPE_SPOT = 1,
    LIGHT_TYPE_SPECULAR = 2,
};

using LightVec3 = std::array<float, 3>;

class Light {
public:
    Light() = default;
    virtual ~Light() = default;
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // The light of a record's type byte; null for any other value.
    static std::unique_ptr<Light> Create(int type);

    // Reads the record after the type byte: here the colour, four bytes r, g, b, a. 0.
    virtual int load(LZMAFile* file);
    // Switches OpenGL light GL_LIGHT0 + index on with this light's values; the matrices are not used.
    virtual void Enable(int index, const CMatrix* view, const CMatrix* viewInverseTransposed) = 0;
    virtual void Disable(int index);
    virtual int getType() const = 0;

    void setColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_color = GXColor{r, g, b, a}; }

    GXColor m_color{255, 255, 255, 255};
};

// A point light; enabled at the properties' position with a grey ambient and a bright specular part.
class LightOmni : public Light {
public:
    int load(LZMAFile* file) override;  // the colour, then the position (3 floats)
    void Enable(int index, const CMatrix* view, const CMatrix* viewInverseTransposed) override;
    int getType() const override { return LIGHT_TYPE_OMNI; }
    virtual float* getPos() { return m_pos.data(); }  // x, y, z, w

    void setPos(float x, float y, float z) { m_pos = {x, y, z, 1.0f}; }

    std::array<float, 4> m_pos{0.0f, 0.0f, 0.0f, 1.0f};
};

// A spot light at its own position. Its two attenuation triples go to OpenGL as its ambient (angle) and
// specular (distance) colours, as the scene files expect.
class LightSpot : public LightOmni {
public:
    // The colour, position (3 floats), direction (3), cut-off in degrees (1), angle attenuation (3) and
    // distance attenuation (3).
    int load(LZMAFile* file) override;
    void Enable(int index, const CMatrix* view, const CMatrix* viewInverseTransposed) override;
    int getType() const override { return LIGHT_TYPE_SPOT; }

    void setDir(float x, float y, float z) { m_dir = {x, y, z}; }
    void setAttenA(float a0, float a1, float a2) { m_attenA = {a0, a1, a2}; }
    void setAttenD(float k0, float k1, float k2) { m_attenD = {k0, k1, k2}; }
    // The angle attenuation of a fall-off curve 0-6 across the cut-off cone; 0, 0, 0 for any other type.
    void setAttenA(int type);
    // The distance attenuation of a fall-off curve 0-3 reaching distance d; 0, 0, 0 for any other type.
    void setAttenD(int type, float d);

    LightVec3 m_dir{0.0f, 0.0f, -1.0f};
    LightVec3 m_attenA{};
    LightVec3 m_attenD{};
    float m_cutoff = 0.0f;  // degrees
};

// A directional highlight; kept from the scene file, never sent to OpenGL.
class LightSpecular : public Light {
public:
    int load(LZMAFile* file) override;  // the colour, direction (3 floats), attenuation (3)
    void Enable(int, const CMatrix*, const CMatrix*) override {}
    int getType() const override { return LIGHT_TYPE_SPECULAR; }

    void setDir(float x, float y, float z) { m_dir = {x, y, z}; }
    void setAtten(float a0, float a1, float a2) { m_atten = {a0, a1, a2}; }
    void setShininess(float s) { m_atten = {s / 2.0f, 0.0f, 1.0f - s / 2.0f}; }

    LightVec3 m_dir{0.0f, 0.0f, -1.0f};
    LightVec3 m_atten{};
};
