/*
 * Gathers the texture groups into one list for the pack and works out the ids of the car body
 * textures. PackTextures starts from the basic set and moves each further group onto its end,
 * while PaintMasks draws the car bodies again and keeps only their zones. Both call CarBody with
 * the same model numbers and flags, so a mask and its picture come from the same drawing call.
 */
#include "content/textures/TexturePack.h"

#include "content/textures/CarBodies.h"
#include "content/textures/Picture.h"
#include "content/textures/RaceTextures.h"
#include "content/textures/Scenery.h"
#include "ids/TextureIds.h"
#include "ids/Vehicles.h"

namespace {

void Append(std::vector<TextureImage>& out, std::vector<TextureImage> more) {
    for (TextureImage& t : more) out.push_back(std::move(t));
}

std::vector<TextureImage> CarTextures() {
    std::vector<TextureImage> out;
    for (int model = 0; model < k_PlayerCarCount; ++model) {
        const int object = PlayerCarObjectId(model);
        out.push_back(RgbaTexture(CarBodyTextureId(object, 0), CarBody(model, false).picture));
        out.push_back(RgbaTexture(CarBodyTextureId(object, 1), CarLights(model)));
        out.push_back(RgbaTexture(CarBodyTextureId(object, 2), CarCabin(model)));
        out.push_back(RgbaTexture(CarMenuBodyTextureId(object), CarBody(model, true).picture));
    }
    return out;
}

}  // namespace

// The cast to 16 bits wraps silently, so base, stride times object id and i must together stay at
// or below 65535.
uint16_t CarBodyTextureId(int objectId, int i) {
    return static_cast<uint16_t>(k_TexCarBodyBase + k_TexCarBodyStride * objectId + i);
}

uint16_t CarMenuBodyTextureId(int objectId) {
    return static_cast<uint16_t>(k_TexMenuBodyBase + k_TexCarBodyStride * objectId);
}

std::vector<TextureImage> PackTextures() {
    std::vector<TextureImage> out = BasicTextures();
    Append(out, SceneryTextures());
    Append(out, CarTextures());
    Append(out, RaceSetTextures());
    Append(out, ServiceBodyTextures());
    Append(out, PickupTextures());
    Append(out, GarageTextures());
    Append(out, DecalTextures());
    Append(out, SwapTargets());
    return out;
}

CarPaintMasks PaintMasks() {
    CarPaintMasks masks;
    for (int model = 0; model < k_PlayerCarCount; ++model) {
        masks.race.push_back(CarBody(model, false).zones);
        masks.menu.push_back(CarBody(model, true).zones);
    }
    return masks;
}
