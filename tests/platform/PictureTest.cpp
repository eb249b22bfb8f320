// The turn between the portrait surface and the upright picture, and the composition over the movie layer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/common/Picture.h"

namespace {

using platform::PictureToSurface;
using platform::SurfaceToPicture;

// Checks the quarter turn between the landscape picture and the portrait surface in two forms. The
// first tests map single points there and back; the later ones compose whole pictures from surface
// bytes stored bottom row first, with and without a movie behind them. Points and pixels differ by
// one across the surface's width: picture point (0, 0) is surface point (320, 0), while picture
// pixel (0, 0) is surface pixel (319, 0).
TEST(Turn, CornersOfThePictureLandWhereTheGameDrawsThem) {
    // The game draws landscape (x, y) at surface (320 − y, x).
    const struct {
        int px, py, sx, sy;
    } cases[] = {{0, 0, 320, 0}, {479, 0, 320, 479}, {0, 319, 1, 0}, {479, 319, 1, 479}, {240, 160, 160, 240}};
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so an output left unwritten fails.
        int sx = -1;
        int sy = -1;
        PictureToSurface(c.px, c.py, sx, sy);
        EXPECT_EQ(sx, c.sx) << c.px << "," << c.py;
        EXPECT_EQ(sy, c.sy) << c.px << "," << c.py;
        int px = -1;
        int py = -1;
        SurfaceToPicture(c.sx, c.sy, px, py);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
}

TEST(Turn, EveryPicturePointComesBack) {
    for (int py = 0; py < platform::k_PictureHeight; ++py) {
        for (int px = 0; px < platform::k_PictureWidth; ++px) {
            int sx = 0;
            int sy = 0;
            int bx = 0;
            int by = 0;
            PictureToSurface(px, py, sx, sy);
            SurfaceToPicture(sx, sy, bx, by);
            // ASSERT stops at the first mismatch instead of reporting one for nearly every point.
            ASSERT_EQ(bx, px);
            ASSERT_EQ(by, py);
        }
    }
}

// A surface as glReadPixels gives it: bottom row first.
struct ReadSurface {
    // Transparent black, so a pixel that is never set shows whatever lies behind the surface.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(platform::k_SurfaceBytes, 0);
    void Set(int sx, int sy, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        // Takes sy from the top and flips it to the stored order: (319, 0) goes to row 479 and is
        // the last pixel of the buffer. The position is not checked, so it has to lie on the
        // surface.
        uint8_t* p = &bytes[((platform::k_SurfaceHeight - 1 - sy) * platform::k_SurfaceWidth + sx) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
};

const uint8_t* PicturePixel(const std::vector<uint8_t>& picture, int px, int py) {
    return &picture[(py * platform::k_PictureWidth + px) * 4];
}

TEST(Compose, SurfacePixelsTurnUprightWithoutMirroring) {
    ReadSurface surface;
    surface.Set(319, 0, 255, 0, 0, 255);    // the portrait's top-right: the picture's top-left
    surface.Set(319, 479, 0, 255, 0, 255);  // portrait bottom-right: picture top-right
    surface.Set(0, 0, 0, 0, 255, 255);      // portrait top-left: picture bottom-left
    // Filled with 7, a value no case expects, so bytes that ComposePicture leaves alone show up.
    std::vector<uint8_t> picture(platform::k_PictureBytes, 7);
    platform::ComposePicture(surface.bytes.data(), nullptr, picture.data());

    const struct {
        // Three different corners tell a turn from a mirror image. The fourth was never set and
        // comes out black, as does (1, 0), which shows that the red does not spread to its
        // neighbour.
        int px, py;
        uint8_t r, g, b;
    } cases[] = {{0, 0, 255, 0, 0}, {479, 0, 0, 255, 0}, {0, 319, 0, 0, 255}, {479, 319, 0, 0, 0}, {1, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        const uint8_t* p = PicturePixel(picture, c.px, c.py);
        EXPECT_EQ(p[0], c.r) << c.px << "," << c.py;
        EXPECT_EQ(p[1], c.g) << c.px << "," << c.py;
        EXPECT_EQ(p[2], c.b) << c.px << "," << c.py;
        // The picture is opaque even where the surface has alpha 0 and there is no movie.
        EXPECT_EQ(p[3], 255) << c.px << "," << c.py;
    }
}

TEST(Compose, SurfaceAlphaSaysHowMuchOfTheMovieShows) {
    ReadSurface surface;
    // Picture pixels (0, 0), (1, 0), (2, 0) are surface pixels (319, 0), (319, 1), (319, 2).
    surface.Set(319, 0, 200, 100, 0, 255);   // opaque: the surface only
    surface.Set(319, 1, 0, 0, 0, 0);         // transparent: the movie only
    surface.Set(319, 2, 255, 255, 255, 51);  // a fifth of white over the movie
    std::vector<uint8_t> movie(platform::k_PictureBytes, 0);
    for (size_t i = 0; i < movie.size(); i += 4) {
        movie[i] = 100;
        movie[i + 3] = 255;
    }
    std::vector<uint8_t> picture(platform::k_PictureBytes, 0);
    platform::ComposePicture(surface.bytes.data(), movie.data(), picture.data());

    const struct {
        // For the third pixel the surface weighs 51 / 255 = 0.2 and the movie 0.8: red is 51 + 80
        // = 131, green and blue are 51 + 0. The surface colour is thus multiplied by its alpha
        // during composition, not beforehand.
        int px;
        uint8_t r, g, b;
    } cases[] = {{0, 200, 100, 0}, {1, 100, 0, 0}, {2, 131, 51, 51}};
    for (const auto& c : cases) {
        const uint8_t* p = PicturePixel(picture, c.px, 0);
        EXPECT_EQ(p[0], c.r) << c.px;
        EXPECT_EQ(p[1], c.g) << c.px;
        EXPECT_EQ(p[2], c.b) << c.px;
    }
}

}  // namespace
