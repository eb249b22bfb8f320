// Ids of the effects the game names by number: the particle systems of package 0 (objects of type 95), the
// textures their blocks draw with, the tyre-mark texture and the four spark-debris meshes. The game and the
// generator share them.
#pragma once

#include <cstdint>

// Particle systems (object ids of package 0).
enum eEFFECT_OBJECT : int32_t {
    EFFECT_ROAD_DUST = 30800,    // the dust of road surface 3
    EFFECT_WATER_SPRAY = 30801,  // spray off a wet road
    EFFECT_SPARK_SHOWER = 30802,
    EFFECT_NITRO_1 = 30803,  // the exhaust flames of nitro levels 1 to 3: EFFECT_NITRO_BASE + level
    EFFECT_NITRO_2 = 30804,
    EFFECT_NITRO_3 = 30805,
    EFFECT_STEAM = 30806,
    EFFECT_NITRO_STREAKS = 30807,  // the speed streaks past the camera while nitro burns
    EFFECT_TYRE_SMOKE = 30808,
};
constexpr int32_t EFFECT_NITRO_BASE = 30802;
constexpr int32_t k_EffectFirst = EFFECT_ROAD_DUST;
constexpr int32_t k_EffectLast = EFFECT_TYRE_SMOKE;

// Particle textures of package 0: six smoke puffs, four dust puffs, four flame frames, three sparks and four
// streaks (blue, orange, white, red).
constexpr int32_t TEX_PARTICLE_SMOKE = 30900;
constexpr int32_t TEX_PARTICLE_DUST = 30906;
constexpr int32_t TEX_PARTICLE_FLAME = 30910;
constexpr int32_t TEX_PARTICLE_SPARK = 30914;
constexpr int32_t TEX_PARTICLE_STREAK = 30917;
constexpr int32_t TEX_PARTICLE_FIRST = 30900;
constexpr int32_t TEX_PARTICLE_LAST = 30920;
constexpr int32_t TEX_TYRE_MARK = 30921;

// The meshes spark debris is drawn with (objects of package 0).
constexpr int k_SparkMeshCount = 4;
constexpr int32_t k_SparkMeshIds[k_SparkMeshCount] = {510, 511, 512, 513};
