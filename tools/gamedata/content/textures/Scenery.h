// The scenery textures (ids 1001-19999): the roads, verges and trees every city shares (1001-1099), and each
// city's own facades, ground, sky, landmark and roadside prop in 2000 + 1000 c … 2999 + 1000 c, each city in its
// palette. Neon Bay's sign is a flip-book of consecutive ids; Canyon Run's rock and Neon Bay's skyline ship as
// PVRTC; foliage is RGBA4444 with alpha.
#pragma once

#include <cstdint>
#include <vector>

struct TextureImage;  // formats/TextureWriter.h; the ids here serve readers that write no textures

// Shared scenery.
constexpr uint16_t k_TexAsphalt = 1001;
constexpr uint16_t k_TexRoadLanes = 1002;
constexpr uint16_t k_TexKerb = 1003;
constexpr uint16_t k_TexPavement = 1004;
constexpr uint16_t k_TexGrass = 1005;
constexpr uint16_t k_TexDirt = 1006;
constexpr uint16_t k_TexTunnelWall = 1007;
constexpr uint16_t k_TexGuardRail = 1008;
constexpr uint16_t k_TexStartLine = 1009;
constexpr uint16_t k_TexTree = 1010;  // RGBA4444, alpha
constexpr uint16_t k_TexBush = 1011;  // RGBA4444, alpha
constexpr uint16_t k_TexChevrons = 1012;
constexpr uint16_t k_TexWater = 1013;
constexpr uint16_t k_TexCrate = 1014;
constexpr uint16_t k_TexRamp = 1015;

// A city's own textures: CityTexture(c, slot).
constexpr uint16_t k_TexCityBase = 2000;
constexpr uint16_t k_TexCityStride = 1000;
enum eCITY_TEXTURE : uint16_t {
    CITY_TEX_FACADE = 0,
    CITY_TEX_FACADE_LOW = 1,  // a low building or shopfront
    CITY_TEX_GROUND = 2,
    CITY_TEX_SKY = 3,  // the sky dome, 256 × 128, horizon at the bottom
    CITY_TEX_LANDMARK = 4,
    CITY_TEX_PROP = 5,
    CITY_TEX_ROOF = 6,
};
constexpr int k_CityTextureSlots = 7;
constexpr uint16_t CityTexture(int city, int slot) {
    return static_cast<uint16_t>(k_TexCityBase + k_TexCityStride * city + slot);
}

// Textures only some cities have.
constexpr uint16_t k_TexNeonSignFirst = CityTexture(2, 10);  // four frames, a flip-book
constexpr uint16_t k_TexNeonSignLast = CityTexture(2, 13);
constexpr uint16_t k_TexNeonSkyline = CityTexture(2, 20);  // PVRTC 2 bits a pixel
constexpr uint16_t k_TexCanyonRock = CityTexture(3, 20);   // PVRTC 4 bits a pixel
constexpr uint16_t k_TexAlpinePine = CityTexture(4, 30);   // RGBA4444 foliage
constexpr uint16_t k_TexSunsetPalm = CityTexture(7, 30);
constexpr uint16_t k_TexVineRow = CityTexture(10, 30);

std::vector<TextureImage> SceneryTextures();
