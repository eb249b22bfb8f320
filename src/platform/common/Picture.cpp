// The one place where the portrait surface is turned upright.
#include "platform/common/Picture.h"

#include <GLES/gl.h>

#include "platform/Platform.h"
#include "platform/common/MovieLayer.h"

namespace platform {

// The game draws its landscape point (x, y) at the surface point (320 − y, x); these are that map and its inverse.
void PictureToSurface(int px, int py, int& sx, int& sy) {
    sx = k_SurfaceWidth - py;
    sy = px;
}

void SurfaceToPicture(int sx, int sy, int& px, int& py) {
    px = sy;
    py = k_SurfaceWidth - sx;
}

namespace {

constexpr int k_Opaque = 255;

// The surface pixel a picture pixel shows: the pixel spans the points (px..px+1, py..py+1), whose image on the
// surface has its top-left corner at the image of the picture point (px, py + 1).
void SurfacePixelOf(int px, int py, int& sx, int& sy) { PictureToSurface(px, py + 1, sx, sy); }

uint8_t Blend(uint32_t over, uint32_t under, uint32_t alpha) {
    return static_cast<uint8_t>((over * alpha + under * (k_Opaque - alpha) + k_Opaque / 2) / k_Opaque);
}

}  // namespace

void ComposePicture(const uint8_t* surface, const uint8_t* movie, uint8_t* picture) {
    for (int py = 0; py < k_PictureHeight; ++py) {
        for (int px = 0; px < k_PictureWidth; ++px) {
            int sx = 0;
            int sy = 0;
            SurfacePixelOf(px, py, sx, sy);
            const int readRow = k_SurfaceHeight - 1 - sy;  // glReadPixels gives the bottom row first
            const uint8_t* over = surface + (readRow * k_SurfaceWidth + sx) * k_BytesPerPixel;
            uint8_t* out = picture + (py * k_PictureWidth + px) * k_BytesPerPixel;
            const uint8_t* under = movie ? movie + (py * k_PictureWidth + px) * k_BytesPerPixel : nullptr;
            for (int c = 0; c < 3; ++c) out[c] = Blend(over[c], under ? under[c] : 0, over[3]);
            out[3] = k_Opaque;
        }
    }
}

void ReadShownPicture(std::vector<uint8_t>& picture) {
    static std::vector<uint8_t> surface(k_SurfaceBytes);  // kept between frames: read back every frame
    glReadPixels(0, 0, k_SurfaceWidth, k_SurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, surface.data());
    picture.resize(k_PictureBytes);
    ComposePicture(surface.data(), MovieLayerPicture(), picture.data());
}

}  // namespace platform
