// The renderer's own vocabulary: colours, vertex attribute formats, fog, blending and texture codes. Callers
// speak these to Lib3D, which maps them onto OpenGL ES 1.1. The numbers are stored in data files and shared
// with the generator, so they never change.
#pragma once

#include <cstdint>
#include <cstring>

// Four bytes r, g, b, a in that memory order; passed and compared as one 32-bit word.
struct GXColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    uint32_t Word() const {
        uint32_t word = 0;
        std::memcpy(&word, this, sizeof word);
        return word;
    }
    bool operator==(const GXColor& other) const { return Word() == other.Word(); }
};
static_assert(sizeof(GXColor) == 4, "a colour is one 32-bit word");

// A vertex attribute of a format record.
enum _GXAttr : int32_t {
    GX_ATTR_POSITION = 9,
    GX_ATTR_COLOR0 = 11,
    GX_ATTR_TEXCOORD0 = 13,  // sets 0 to 7 are 13 to 20
    GX_ATTR_TEXCOORD7 = 20,
    GX_ATTR_END = 255,  // ends a format list
};

// Component count; its meaning depends on the attribute.
enum _GXCompCnt : int32_t {
    GX_COUNT_POS_XY = 0,
    GX_COUNT_POS_XYZ = 1,
    GX_COUNT_CLR_RGBA = 1,
    GX_COUNT_TEX_ST = 1,
};

enum _GXCompType : int32_t {
    GX_TYPE_S16 = 3,
    GX_TYPE_F32 = 4,
    GX_TYPE_RGBA8 = 5,
};

// One attribute of a vertex format: four 32-bit fields; of the fraction bits only the low byte counts.
struct GXVtxAttrFmtList {
    int32_t attr = GX_ATTR_END;
    int32_t cnt = 0;
    int32_t type = 0;
    int32_t frac = 0;
};

// A registered vertex format: an id from Lib3D::RegisterVtxFmt (1 to 7).
using GXVtxFmt = int32_t;

enum _GXFogType : int32_t {
    GX_FOG_NONE = 0,
    GX_FOG_LINEAR = 2,
    GX_FOG_EXP = 4,
    GX_FOG_EXP2 = 5,
};

enum _GXBlendMode : int32_t {
    GX_BLEND_OFF = 0,
    GX_BLEND_ON = 1,
};

// Copy formats of Lib3D::CopyTexFromEFB.
enum _GXTexFmt : int32_t {
    GX_TEXFMT_COLOR = 1,   // colour and depth
    GX_TEXFMT_DEPTH = 17,  // depth only
};

enum _GXTexWrapMode : int32_t {
    GX_WRAP_CLAMP = 0,
    GX_WRAP_REPEAT = 1,  // any non-zero value repeats
};
