// The texture pack's fixed-role textures outside scenery and car bodies: the plain and transparent squares, the
// race set (shadow, place numbers, glows), the shared tyre texture, the decals, weather, particles, tyre marks
// and lens flares, the police and traffic bodies, the pick-ups, the garage room and its screens, and the empty
// swap targets that car bodies load into.
#pragma once

#include <cstdint>
#include <vector>

struct TextureImage;  // formats/TextureWriter.h; the ids here serve readers that write no textures

constexpr int k_DecalCount = 19;                // decals 0-18 at k_TexDecalFirst + decal
constexpr uint16_t k_TexParticleFirst = 30900;  // smoke, dust, flame, spark and streak textures
constexpr uint16_t k_TexParticleLast = 30920;
constexpr uint16_t k_TexTyreMark = 30921;
constexpr uint16_t k_TexWetMark = 30922;
constexpr uint16_t k_TexSparkGlow = 30923;
constexpr uint16_t k_TexLensFlareFirst = 30930;  // four discs
constexpr uint16_t k_TexLensFlareLast = 30933;

constexpr uint16_t k_TexGarageFirst = 22000;  // the room: floor, walls, ceiling, lamps, shelves, posters
constexpr int k_GarageRoomTextures = 12;
constexpr uint16_t k_TexNewCarSpot = 22034;  // the new-car screen: spotlight, curtain, podium, banner
constexpr uint16_t k_TexNewCarCurtain = 22035;
constexpr uint16_t k_TexNewCarPodium = 22036;
constexpr uint16_t k_TexNewCarBanner = 22039;
constexpr uint16_t k_TexTuningButtonFirst = 22090;  // object 600's buttons
constexpr uint16_t k_TexTuningButtonLast = 22110;

constexpr uint16_t k_TexServiceBodyFirst = 21100;  // police and traffic bodies: body k (0-10) at + 10 k
constexpr int k_TexServiceBodyStride = 10;
constexpr int k_ServiceBodies = 11;           // police 0-2, then traffic 0-7
constexpr uint16_t k_TexPickupFirst = 21500;  // the pick-ups' bodies, one a pick-up object 500-506
constexpr int k_PickupTextures = 7;

constexpr int k_SwapSlots = 8;  // grid slots 0-7, three textures each
constexpr int k_SwapTexturesPerSlot = 3;

std::vector<TextureImage> BasicTextures();        // 1000, 23999, 50999
std::vector<TextureImage> RaceSetTextures();      // 20805-20807, 20811, 21000, 30001-30002, 30900-30933
std::vector<TextureImage> DecalTextures();        // 24000-24018
std::vector<TextureImage> GarageTextures();       // 22000-23000
std::vector<TextureImage> ServiceBodyTextures();  // 21100-21200
std::vector<TextureImage> PickupTextures();       // 21500-21506
std::vector<TextureImage> SwapTargets();          // 40000-40023, format 512
