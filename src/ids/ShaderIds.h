// Shader ids: the records of "shaderSettings.bar" that the game's code names. The game selects them with
// ShaderMgr::SetShader; the generator writes a record for each, and every id below the highest one (unnamed ids
// copy the default shader). The loader refuses a file that stops short of the highest named id.
#pragma once

#include <iterator>

enum eSHADER : int {
    SHADER_TRAFFIC_BODY = 1,
    SHADER_DEFAULT = 2,          // opaque, one texture; also what ValidateShader gives for an unknown id
    SHADER_WORLD_OPAQUE = 4,     // scenery; becomes SHADER_WORLD_CUTOUT on textures with alpha
    SHADER_CAR_PAINT = 6,        // two stages: body texture, then the sphere-mapped reflection mixed in
    SHADER_CAR_PAINT_GLOSS = 7,  // the same with the reflection added
    SHADER_2D_UNTEXTURED = 11,   // the 2D batch: vertex colours, blending, no depth
    SHADER_2D_TEXTURED = 12,
    SHADER_SKY_REFLECTION = 14,  // the sky box of the reflection pass
    SHADER_PARTICLE_BLEND = 15,
    SHADER_GHOST_CAR = 17,
    SHADER_CAR_SHADOW = 18,
    SHADER_DOT3_LIGHT = 19,  // the flickering light: a normal map lit by the current colour
    SHADER_TYRE_MARKS = 23,
    SHADER_GLOW_ADD = 24,          // light glows and flashes, 3D billboards and 2D alike
    SHADER_REFLECTION_BLEND = 26,  // its colour's alpha is the renderer's second reflection alpha
    SHADER_PLACE_NUMBERS = 29,
    SHADER_WORLD_CUTOUT = 31,    // alpha-tested
    SHADER_REFLECTION_ADD = 32,  // its colour's alpha is the renderer's first reflection alpha
    SHADER_HEADLIGHT_BEAMS = 39,
    SHADER_PARTICLE_ADD = 43,
    SHADER_RACE_LOW_DETAIL = 46,  // the far car of a race: body, then its glass
    SHADER_RACE_LOW_DETAIL_GLASS = 47,
    SHADER_DAMAGE_DECAL = 49,  // a damaged part carrying the decal: two stages
    SHADER_RAIN = 51,
    SHADER_DAMAGE = 53,           // a damaged part
    SHADER_DECAL = 54,            // an undamaged part carrying the decal
    SHADER_MENU_LOW_DETAIL = 55,  // the same pair for the menus' car views
    SHADER_MENU_LOW_DETAIL_GLASS = 56,
};

// Every named id, ascending; the generator checks its content against this list.
inline constexpr eSHADER k_NamedShaders[] = {
    SHADER_TRAFFIC_BODY,     SHADER_DEFAULT,
    SHADER_WORLD_OPAQUE,     SHADER_CAR_PAINT,
    SHADER_CAR_PAINT_GLOSS,  SHADER_2D_UNTEXTURED,
    SHADER_2D_TEXTURED,      SHADER_SKY_REFLECTION,
    SHADER_PARTICLE_BLEND,   SHADER_GHOST_CAR,
    SHADER_CAR_SHADOW,       SHADER_DOT3_LIGHT,
    SHADER_TYRE_MARKS,       SHADER_GLOW_ADD,
    SHADER_REFLECTION_BLEND, SHADER_PLACE_NUMBERS,
    SHADER_WORLD_CUTOUT,     SHADER_REFLECTION_ADD,
    SHADER_HEADLIGHT_BEAMS,  SHADER_PARTICLE_ADD,
    SHADER_RACE_LOW_DETAIL,  SHADER_RACE_LOW_DETAIL_GLASS,
    SHADER_DAMAGE_DECAL,     SHADER_RAIN,
    SHADER_DAMAGE,           SHADER_DECAL,
    SHADER_MENU_LOW_DETAIL,  SHADER_MENU_LOW_DETAIL_GLASS,
};

// The fewest records a shader file may hold: one past the highest named id.
inline constexpr int k_MinShaderRecords = SHADER_MENU_LOW_DETAIL_GLASS + 1;

// The shader id for an invalid one.
inline constexpr int k_FallbackShader = SHADER_DEFAULT;

// The most texture stages a record may have: the renderer's texture units.
inline constexpr int k_MaxShaderStages = 8;

constexpr bool NamedShadersAscend() {
    for (auto it = std::begin(k_NamedShaders) + 1; it != std::end(k_NamedShaders); ++it) {
        if (it[-1] >= it[0]) return false;
    }
    return std::end(k_NamedShaders)[-1] + 1 == k_MinShaderRecords;
}
static_assert(NamedShadersAscend(), "named shader ids ascend, and the last one sets the least record count");
