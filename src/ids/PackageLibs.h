// The sixteen numbered libraries of a ".bar" data package, and the file names the game looks for in its folder.
#pragma once

enum ePACKAGE_LIB : int {
    LIB_CONFIG = 0,  // scenes, map offsets, car tables
    LIB_SCENES = 1,  // placed objects, lights, nav line
    LIB_OBJECTS = 2,
    LIB_CAR_DATA = 3,
    LIB_SOUNDS = 4,
    LIB_DECALS = 5,
    LIB_LIGHTMAPS = 6,
    LIB_MISSIONS = 7,
    LIB_SPRITES = 8,
    LIB_TEXTURES = 9,  // a nested wide table, one entry per texture
    LIB_EMITTERS = 10,
    LIB_VISIBILITY = 11,
    LIB_ROAD_MAPS = 12,
    LIB_ANIMATIONS = 13,
    LIB_CAR_MODELS = 14,
    LIB_STRINGS = 15,  // a nested narrow table: languages × string packs
};
constexpr int k_PackageLibCount = 16;

inline constexpr const char* k_MainPackageFile = "package_demo.bar";
inline constexpr const char* k_SettingsFile = "Zentrix5.cfg";
inline constexpr const char* k_GameConfigFile = "gamecfg.bar";
inline constexpr const char* k_AiConfigFile = "ia.bar";
inline constexpr const char* k_ShaderSettingsFile = "shaderSettings.bar";
inline constexpr const char* k_ProfileFile = "data.sav";
