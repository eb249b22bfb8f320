// The picture as a player sees it: the portrait surface read back, laid over the movie layer and turned upright
// into 480 × 320 RGBA. Both variants present through it, the desktop to its window, the headless to its frames.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

constexpr int k_BytesPerPixel = 4;  // RGBA, 8 bits each
constexpr int k_SurfaceBytes = k_BytesPerPixel * 320 * 480;
constexpr int k_PictureBytes = k_BytesPerPixel * 480 * 320;

// Lays the surface over the movie layer (or over black without one) and turns it upright. `surface` is as
// glReadPixels gives it: 320 × 480 RGBA, bottom row first. `movie` is null or an upright 480 × 320 RGBA picture.
// The surface's alpha says how much of it covers the movie: the game clears to transparent black while a movie
// plays and keeps alpha 1 otherwise. The result is opaque.
void ComposePicture(const uint8_t* surface, const uint8_t* movie, uint8_t* picture);

// Reads the current surface (the game's context must be current) and composes it with the movie layer that the
// movie player shows at this moment. `picture` is resized to k_PictureBytes.
void ReadShownPicture(std::vector<uint8_t>& picture);

}  // namespace platform
