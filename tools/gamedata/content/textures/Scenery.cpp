/*
 * Paints the scenery pictures in code and wraps them as texture records: the shared road and
 * foliage set first, then a set for each city, then the extras that single cities have. Noise
 * functions fill a Picture pixel by pixel, vector functions hand a lambda to Draw, and Over lays
 * such a drawing on a noise base. City pictures take their colours from one row of k_Looks, picked
 * by city id, and vary further through seeds and branches on that id. The random numbers come from
 * small generators seeded with constants or the city id, so the same pictures can be made again.
 * SceneryTextures is the way in, and no state is kept between calls.
 */
#include "content/textures/Scenery.h"

#include <cmath>

#include "content/Polygon.h"
#include "content/textures/Picture.h"
#include "ids/Cities.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;

// --- Surfaces drawn pixel by pixel ---------------------------------------------------------------------------

// A tiling surface: base colour varied by two octaves of noise and a grain of `grain`.
Picture Surface(int side, Rgb base, Rgb speck, double grain, uint32_t seed, int cells = 8) {
    // Alpha is set to 255 here for the whole square, because the loop below writes only the three
    // colour bytes.
    Picture p = Plain(side, side, 0, 0, 0, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Noise coordinates run from 0 up to `cells` across the picture, and the same count is
            // passed as the period, so the right edge meets the left. With side 128 and 8 cells, a
            // cell is 16 pixels wide, and the second octave, at four times the rate and period,
            // has 4-pixel cells.
            const double u = static_cast<double>(x) * cells / side;
            const double v = static_cast<double>(y) * cells / side;
            const double n = 0.65 * TileNoise(u, v, cells, seed) + 0.35 * TileNoise(u * 4, v * 4, cells * 4, seed + 1);
            // The grain has 2-pixel cells and a period of side / 2. That is an integer division,
            // so `side` has to be even for the grain to wrap as the two octaves do.
            const double fine = TileNoise(x * 0.5, y * 0.5, side / 2, seed + 2);
            // The octave weights add up to 1. The grain is centred on zero, so it roughens the
            // surface without shifting its average, and the clamp keeps a strong grain from
            // pushing the mix past either colour.
            const Rgb c = Mix(base, speck, std::clamp(n + (fine - 0.5) * grain, 0.0, 1.0));
            uint8_t* out = p.At(x, y);
            out[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 1.0) * 255);
            out[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 1.0) * 255);
            out[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 1.0) * 255);
        }
    }
    return p;
}

// Paints a picture's pixels over with a Cairo drawing.
Picture Over(const Picture& under, const CairoDraw& draw) {
    // The overlay is drawn at the base's own size, so one byte index serves both pictures in the
    // loop.
    Picture top = Draw(under.width, under.height, draw);
    Picture out = under;
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        const double a = top.rgba[i + 3] / 255.0;
        for (size_t c = 0; c < 3; ++c) {
            // This is the blend for straight alpha, where the overlay's colour is not yet
            // multiplied by its alpha. A base byte of 60 under 240 at alpha 153 has a = 0.6 and
            // gives 24 + 144 = 168. Where nothing was drawn a is 0 and the base stays; the base's
            // own alpha is never touched.
            out.rgba[i + c] = static_cast<uint8_t>(std::lround(out.rgba[i + c] * (1 - a) + top.rgba[i + c] * a));
        }
    }
    return out;
}

// --- The cities' palettes ----------------------------------------------------------------------------------------

struct CityLook {
    // Sky fades from the first to the second, and Landmark fills its backdrop with skyHorizon, so
    // a landmark matches the bottom of its city's sky.
    Rgb skyTop, skyHorizon;
    // `window` is the colour of a lit pane; Facade darkens it for the unlit ones.
    Rgb wall, window;
    double litWindows = 0.3;  // share of windows lit
    Rgb ground, groundSpeck;
    // Shop awnings and most props take their colour from this too, so a change reaches beyond the
    // landmark.
    Rgb accent;  // the landmark's colour
    // Chooses stars and a moon over a sun and clouds in Sky, and adds the glow round lit windows
    // in Facade.
    bool night = false;
};

// Rows are found by position: AddCity reads k_Looks[c], while Sky, Landmark and Prop compare the
// same c with the CITY_ ids. The order here must therefore follow those ids, and within a row the
// values must follow the order of CityLook's fields.
const CityLook k_Looks[k_CityCount] = {
    // Harborline: blue sea sky, white and concrete, orange cranes.
    {{0.20, 0.50, 0.90},
     {0.75, 0.88, 1.00},
     {0.85, 0.84, 0.80},
     {0.35, 0.55, 0.75},
     0.1,
     {0.42, 0.42, 0.44},
     {0.30, 0.30, 0.32},
     {0.95, 0.50, 0.10},
     false},
    // Old Quarter: ochre walls, cobbles.
    {{0.45, 0.65, 0.90},
     {0.95, 0.90, 0.80},
     {0.80, 0.60, 0.30},
     {0.25, 0.18, 0.12},
     0.1,
     {0.55, 0.50, 0.45},
     {0.35, 0.30, 0.27},
     {0.20, 0.45, 0.55},
     false},
    // Neon Bay: black, magenta and cyan.
    {{0.02, 0.01, 0.06},
     {0.20, 0.05, 0.25},
     {0.10, 0.09, 0.14},
     {1.00, 0.20, 0.85},
     0.5,
     {0.08, 0.08, 0.10},
     {0.20, 0.25, 0.35},
     {0.10, 0.95, 1.00},
     true},
    // Canyon Run: red rock under a hard sky.
    {{0.25, 0.45, 0.85},
     {0.95, 0.80, 0.60},
     {0.70, 0.35, 0.20},
     {0.30, 0.15, 0.10},
     0.0,
     {0.75, 0.45, 0.28},
     {0.55, 0.28, 0.15},
     {0.60, 0.22, 0.12},
     false},
    // Alpine Pass: snow and pine.
    {{0.40, 0.60, 0.90},
     {0.92, 0.95, 1.00},
     {0.55, 0.38, 0.25},
     {0.95, 0.85, 0.55},
     0.3,
     {0.92, 0.94, 0.97},
     {0.72, 0.78, 0.86},
     {0.15, 0.35, 0.22},
     false},
    // Riverside: overcast, grey stone bridges.
    {{0.55, 0.58, 0.62},
     {0.80, 0.81, 0.82},
     {0.58, 0.56, 0.52},
     {0.22, 0.27, 0.32},
     0.2,
     {0.40, 0.40, 0.40},
     {0.30, 0.31, 0.32},
     {0.45, 0.44, 0.41},
     false},
    // Industria: rust and sodium light.
    {{0.30, 0.22, 0.20},
     {0.85, 0.55, 0.30},
     {0.45, 0.25, 0.15},
     {1.00, 0.70, 0.25},
     0.4,
     {0.30, 0.27, 0.24},
     {0.45, 0.30, 0.20},
     {0.70, 0.35, 0.15},
     false},
    // Sunset Strip: pink sky and palms.
    {{0.45, 0.25, 0.60},
     {1.00, 0.60, 0.55},
     {0.95, 0.80, 0.75},
     {1.00, 0.85, 0.50},
     0.4,
     {0.45, 0.40, 0.42},
     {0.60, 0.50, 0.50},
     {1.00, 0.45, 0.55},
     false},
    // Fjordholm: slate water in fog.
    {{0.60, 0.65, 0.70},
     {0.82, 0.85, 0.87},
     {0.65, 0.20, 0.15},
     {0.95, 0.90, 0.70},
     0.3,
     {0.35, 0.40, 0.42},
     {0.25, 0.30, 0.33},
     {0.30, 0.38, 0.45},
     false},
    // Midtown: glass towers.
    {{0.25, 0.45, 0.80},
     {0.80, 0.88, 0.95},
     {0.55, 0.70, 0.80},
     {0.85, 0.95, 1.00},
     0.5,
     {0.38, 0.38, 0.40},
     {0.28, 0.28, 0.30},
     {0.35, 0.60, 0.80},
     false},
    // Vineyard Hills: green vine rows, warm stone.
    {{0.35, 0.60, 0.95},
     {0.90, 0.95, 0.85},
     {0.90, 0.82, 0.65},
     {0.30, 0.25, 0.18},
     0.0,
     {0.55, 0.42, 0.28},
     {0.35, 0.50, 0.20},
     {0.30, 0.55, 0.20},
     false},
    // Midnight Loop: a storm.
    {{0.10, 0.10, 0.16},
     {0.30, 0.32, 0.40},
     {0.30, 0.30, 0.35},
     {0.90, 0.90, 0.75},
     0.3,
     {0.20, 0.20, 0.23},
     {0.12, 0.12, 0.15},
     {0.75, 0.80, 1.00},
     true},
};

// --- Buildings -----------------------------------------------------------------------------------------------

Picture Facade(const CityLook& look, int city, bool low) {
    // The wall is painted first, then windows row by row, then the floor lines on top. A tall
    // front has 5 rows of 4 or 5 windows, by the city's parity; a low one has 3 columns, with one
    // row of windows above a row of shopfronts.
    return Draw(128, 128, [&look, city, low](cairo_t* cr, double w, double h) {
        SetRgb(cr, low ? Mix(look.wall, {1, 1, 1}, 0.15) : look.wall);
        cairo_paint(cr);
        const int cols = low ? 3 : 4 + city % 2;
        const int rows = low ? 2 : 5;
        const double cw = w / cols;
        const double ch = h / rows;
        // The seed depends only on the city and the kind of front, so a building keeps the same
        // lit windows from run to run while tall and low fronts differ.
        uint32_t seed = 17u * static_cast<uint32_t>(city) + (low ? 5u : 1u);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // The generator steps before the shopfront branch, so those cells use up a number
                // too.
                seed = seed * 1103515245u + 12345u;
                // The upper bits are used because the low bits of a generator like this repeat
                // after a few steps. The remainder is 0 to 99, so litWindows = 0.3 lights the
                // values 0 to 29, and 0.0 lights none.
                const bool lit = ((seed >> 16) % 100) < look.litWindows * 100;
                const Rgb glass = lit ? look.window : Mix(look.window, {0.05, 0.06, 0.08}, 0.75);
                // Margins of 0.18 and a width of 0.64 add up to a full cell, which centres the
                // window. With 4 columns a cell is 32 pixels and the pane spans 5.76 to 26.24, so
                // no window or frame is cut at the picture's sides.
                const double wx = c * cw + cw * 0.18;
                const double wy = r * ch + ch * 0.2;
                if (low && r == rows - 1) {  // a shopfront: one wide window under an awning
                    SetRgb(cr, Mix(look.window, {1, 1, 1}, 0.3), 0.9);
                    cairo_rectangle(cr, c * cw + 4, wy, cw - 8, ch * 0.75);
                    cairo_fill(cr);
                    SetRgb(cr, look.accent);
                    cairo_rectangle(cr, c * cw + 2, wy - 6, cw - 4, 6);
                    cairo_fill(cr);
                    continue;
                }
                // The frame is a larger, darker rectangle laid down first; the pane then covers
                // all but a 2-pixel rim.
                SetRgb(cr, Scale(look.wall, 0.7));
                cairo_rectangle(cr, wx - 2, wy - 2, cw * 0.64 + 4, ch * 0.6 + 4);
                cairo_fill(cr);
                SetRgb(cr, glass);
                cairo_rectangle(cr, wx, wy, cw * 0.64, ch * 0.6);
                cairo_fill(cr);
                if (look.night && lit) {  // light spilling round the frame
                    // The glow reaches 3 pixels out against the frame's 2, so it tints the pane,
                    // the frame and one pixel of wall. It has to come after both to show.
                    SetRgb(cr, look.window, 0.25);
                    cairo_rectangle(cr, wx - 3, wy - 3, cw * 0.64 + 6, ch * 0.6 + 6);
                    cairo_fill(cr);
                }
            }
        }
        SetRgb(cr, Scale(look.wall, 0.55));  // a floor line a storey
        // Starting at 1 leaves the top edge without a line. Each line straddles its row boundary:
        // with 5 rows the first covers 24.6 to 26.6. The rectangles gather in one path and are
        // filled together below.
        for (int r = 1; r < rows; ++r) {
            cairo_rectangle(cr, 0, r * ch - 1, w, 2);
        }
        cairo_fill(cr);
    });
}

// A dark noise base in two shades of the wall colour, with the parapet and the box laid over it.
// The seeds start at 300, apart from the ground's at 100, so roof and ground of a city do not
// share a pattern.
Picture Roof(const CityLook& look, int city) {
    Picture p = Surface(64, Scale(look.wall, 0.5), Scale(look.wall, 0.35), 0.5, 300u + static_cast<uint32_t>(city), 4);
    return Over(p, [&look](cairo_t* cr, double w, double h) {
        SetRgb(cr, Scale(look.wall, 0.8));
        cairo_set_line_width(cr, 3);
        // A stroke is centred on its path, so a 3-pixel line set 1.5 in fills exactly the outer 3
        // pixels and none of it is lost.
        cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);  // the parapet
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.55, 0.56, 0.58);  // an air-conditioning box
        cairo_rectangle(cr, w * 0.55, h * 0.2, w * 0.25, h * 0.2);
        cairo_fill(cr);
    });
}

// --- Sky domes -------------------------------------------------------------------------------------------------

Picture Sky(const CityLook& look, int city) {
    // Layers go from back to front: gradient, stars, then either the storm, which returns early,
    // or the sun and clouds, or the moon. Midnight Loop is a night city, so it gets stars under
    // its clouds but never reaches the moon.
    return Draw(256, 128, [&look, city](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, look.skyTop.r, look.skyTop.g, look.skyTop.b);
        cairo_pattern_add_color_stop_rgb(g, 1, look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        uint32_t seed = 99u + static_cast<uint32_t>(city);
        const auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves a 24-bit number, and dividing by 2^24 puts it in the
            // range 0 up to but not including 1. Every call moves the shared seed on, so an added
            // or removed draw changes everything painted after it.
            return (seed >> 8) / 16777216.0;
        };
        if (look.night) {
            for (int i = 0; i < 60; ++i) {
                cairo_set_source_rgba(cr, 1, 1, 1, 0.4 + 0.6 * next());
                // The factor 0.6 keeps stars out of the lower part of the picture, near the
                // horizon.
                cairo_rectangle(cr, next() * w, next() * h * 0.6, 1, 1);
                cairo_fill(cr);
            }
        }
        if (city == CITY_MIDNIGHT_LOOP) {  // storm clouds and a bolt
            for (int i = 0; i < 14; ++i) {
                cairo_set_source_rgba(cr, 0.05, 0.05, 0.08, 0.5);
                cairo_arc(cr, next() * w, 20 + next() * 40, 14 + next() * 20, 0, 2 * k_Pi);
                cairo_fill(cr);
            }
            cairo_set_source_rgb(cr, 0.85, 0.9, 1.0);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 170, 10);
            // Eight points, at y = 10, 24 and so on to 108, each moving x by at most 10 from the
            // last. The bolt can thus stray no further than 90 to 250 and stays inside the
            // 256-pixel width.
            for (double y = 10, x = 170; y < h - 10; y += 14) cairo_line_to(cr, x += (next() - 0.5) * 20, y);
            cairo_stroke(cr);
            return;
        }
        if (!look.night) {  // the sun, low for the dusk cities
            const bool low = city == CITY_SUNSET_STRIP || city == CITY_INDUSTRIA;
            const double sy = low ? h * 0.8 : h * 0.25;
            // The centre is at y = 102.4 for the two dusk cities and at 32 for the others.
            cairo_pattern_t* sun = cairo_pattern_create_radial(w * 0.7, sy, 2, w * 0.7, sy, 28);
            cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 0.9, 1);
            cairo_pattern_add_color_stop_rgba(sun, 0.35, 1, 0.95, 0.7, 0.9);
            // The outermost stop must be fully transparent. A gradient carries its last colour on
            // beyond its radius, and the paint below covers the whole picture, so any alpha here
            // would tint the entire sky.
            cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.9, 0.6, 0);
            cairo_set_source(cr, sun);
            cairo_paint(cr);
            cairo_pattern_destroy(sun);
            const int clouds = city == CITY_RIVERSIDE || city == CITY_FJORDHOLM ? 20 : 5;
            for (int i = 0; i < clouds; ++i) {
                cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.25 * next());
                const double cx = next() * w;
                const double cy = 15 + next() * 55;
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                // The path takes on the scale as it is built, so the circle becomes an ellipse 2.5
                // times as wide as high. The path is not part of the saved state: the restore ends
                // the scaling for the next cloud, and the fill still finds the ellipse.
                cairo_scale(cr, 2.5, 1);
                cairo_arc(cr, 0, 0, 6 + next() * 8, 0, 2 * k_Pi);
                cairo_restore(cr);
                cairo_fill(cr);
            }
        } else {  // a moon
            cairo_set_source_rgba(cr, 0.95, 0.95, 1, 0.9);
            cairo_arc(cr, w * 0.2, h * 0.25, 8, 0, 2 * k_Pi);
            cairo_fill(cr);
        }
    });
}

// --- Landmarks and props ---------------------------------------------------------------------------------------

void Lattice(cairo_t* cr, double x0, double y0, double x1, double y1, double step) {
    // Adds a box and slanted braces to one path and strokes it in the caller's colour and line
    // width. The last brace can pass x1 when the width is no multiple of `step`: from 20 to 34 by
    // 8 the braces run 20 to 28 and 28 to 36. `step` must be above zero or the loop does not end.
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    for (double x = x0; x < x1; x += step) {
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x + step, y1);
    }
    cairo_stroke(cr);
}

// The backdrop, the accent colour and a 3-pixel line are set before the switch, and cases lean on
// them: Canyon Run draws its mesa in that accent, and the cranes and the mast use that line width.
// A case that changes the colour first has to set the accent again before using it.
Picture Landmark(const CityLook& look, int city) {
    return Draw(128, 128, [&look, city](cairo_t* cr, double w, double h) {
        SetRgb(cr, look.skyHorizon);
        cairo_paint(cr);
        SetRgb(cr, look.accent);
        cairo_set_line_width(cr, 3);
        switch (city) {
            case CITY_HARBORLINE:  // a gantry crane over the water
                cairo_set_source_rgb(cr, 0.15, 0.35, 0.6);
                cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
                cairo_fill(cr);
                SetRgb(cr, look.accent);
                Lattice(cr, 20, 30, 34, h * 0.8, 8);
                Lattice(cr, 86, 30, 100, h * 0.8, 8);
                Lattice(cr, 4, 22, 124, 34, 10);
                break;
            case CITY_OLD_QUARTER:  // a bell tower over the canal
                cairo_set_source_rgb(cr, 0.75, 0.55, 0.3);
                cairo_rectangle(cr, 48, 20, 32, h - 20);
                cairo_fill(cr);
                Polygon(cr, {{44, 22}, {64, 0}, {84, 22}});
                cairo_set_source_rgb(cr, 0.2, 0.15, 0.1);
                cairo_arc(cr, 64, 40, 8, 0, 2 * k_Pi);
                cairo_fill(cr);
                SetRgb(cr, look.accent);
                cairo_rectangle(cr, 0, h * 0.85, w, h * 0.15);
                cairo_fill(cr);
                break;
            case CITY_NEON_BAY:  // a tower of neon tubes
                cairo_set_source_rgb(cr, 0.03, 0.02, 0.06);
                cairo_paint(cr);
                for (int i = 0; i < 6; ++i) {
                    cairo_set_source_rgb(cr, i % 2 ? 1.0 : 0.1, i % 2 ? 0.2 : 0.95, i % 2 ? 0.85 : 1.0);
                    // Each bar starts 3 further in and is 6 narrower, so all stay centred on x =
                    // 64 while the tower tapers: the first spans 30 to 98, the last 45 to 83. The
                    // colours alternate, cyan on even bars and magenta on odd ones.
                    cairo_rectangle(cr, 30 + i * 3, 10 + i * 18, 68 - i * 6, 4);
                    cairo_fill(cr);
                }
                break;
            case CITY_CANYON_RUN:  // a mesa
                // The corners at y = h put the foot of the mesa on the picture's bottom edge; the
                // see-through bars that follow darken it into strata.
                Polygon(cr, {{0, h}, {10, 50}, {30, 40}, {90, 38}, {110, 55}, {128, h}});
                cairo_set_source_rgba(cr, 0.3, 0.1, 0.05, 0.5);
                for (int i = 0; i < 5; ++i) cairo_rectangle(cr, 10, 60 + i * 12, 108, 3);
                cairo_fill(cr);
                break;
            case CITY_ALPINE_PASS:  // a peak with snow
                cairo_set_source_rgb(cr, 0.45, 0.5, 0.58);
                Polygon(cr, {{0, h}, {64, 10}, {128, h}});
                cairo_set_source_rgb(cr, 0.97, 0.98, 1.0);
                Polygon(cr, {{40, 48}, {64, 10}, {88, 48}, {72, 42}, {64, 52}, {54, 42}});
                break;
            case CITY_RIVERSIDE:  // stone arches
                cairo_set_source_rgb(cr, 0.3, 0.34, 0.38);
                cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
                cairo_fill(cr);
                SetRgb(cr, look.accent);
                cairo_rectangle(cr, 0, 40, w, 24);
                cairo_fill(cr);
                for (int i = 0; i < 3; ++i) {
                    // The piers stop at the waterline, h * 0.8, so they do not cover the water
                    // painted before them.
                    cairo_rectangle(cr, 6 + i * 44, 64, 18, h * 0.8 - 64);
                    cairo_fill(cr);
                }
                break;
            case CITY_INDUSTRIA:  // chimneys with smoke
                for (int i = 0; i < 3; ++i) {
                    SetRgb(cr, look.accent);
                    // The height h runs past the bottom edge, where the surface clips it, so
                    // chimneys with different tops all reach the ground. The smoke is centred on
                    // the shaft: 20 + 14 / 2 = 27.
                    cairo_rectangle(cr, 20 + i * 36, 30 + i * 10, 14, h);
                    cairo_fill(cr);
                    cairo_set_source_rgba(cr, 0.5, 0.45, 0.4, 0.6);
                    cairo_arc(cr, 27 + i * 36, 22 + i * 10, 10, 0, 2 * k_Pi);
                    cairo_fill(cr);
                }
                break;
            case CITY_SUNSET_STRIP:  // a billboard
                cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
                cairo_rectangle(cr, 60, 70, 8, h - 70);
                cairo_fill(cr);
                SetRgb(cr, look.accent);
                cairo_rectangle(cr, 10, 20, 108, 52);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 1, 0.95, 0.6);
                // Angles from pi to 2 pi are the upper half, since y grows downwards here. The
                // fill closes the arc with a straight chord, which gives a half sun resting at y =
                // 60 on the board.
                cairo_arc(cr, 64, 60, 22, k_Pi, 2 * k_Pi);
                cairo_fill(cr);
                break;
            case CITY_FJORDHOLM:  // a lighthouse in fog
                cairo_set_source_rgb(cr, 0.35, 0.42, 0.48);
                cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
                Polygon(cr, {{52, h * 0.8}, {58, 30}, {70, 30}, {76, h * 0.8}});
                cairo_set_source_rgb(cr, 0.75, 0.15, 0.1);
                for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 54, 45 + i * 20, 20, 6);
                cairo_fill(cr);
                cairo_set_source_rgba(cr, 1, 1, 0.8, 0.8);
                cairo_arc(cr, 64, 26, 6, 0, 2 * k_Pi);
                cairo_fill(cr);
                break;
            case CITY_MIDTOWN:  // glass towers
                for (int i = 0; i < 4; ++i) {
                    SetRgb(cr, Mix(look.accent, {1, 1, 1}, 0.1 * i));
                    // Tops alternate between y = 10 and y = 40, and each tower is mixed a little
                    // further towards white than the one before, which keeps neighbours apart.
                    cairo_rectangle(cr, 4 + i * 31, 10 + (i % 2) * 30, 27, h);
                    cairo_fill(cr);
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
                    cairo_rectangle(cr, 8 + i * 31, 10 + (i % 2) * 30, 4, h);
                    cairo_fill(cr);
                }
                break;
            case CITY_VINEYARD_HILLS:  // rolling hills of rows
                SetRgb(cr, look.accent);
                // Only the caps of these large circles fall inside the picture: the first peaks at
                // 150 - 90 = 60 and the second at 170 - 90 = 80. The second is painted later, so
                // it stands in front.
                cairo_arc(cr, 30, 150, 90, 0, 2 * k_Pi);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 0.2, 0.4, 0.15);
                cairo_arc(cr, 110, 170, 90, 0, 2 * k_Pi);
                cairo_fill(cr);
                break;
            // Any city without a case of its own ends up here as well, so a new city shows the
            // mast until it is given one.
            default:  // Midnight Loop: a radio mast with a warning light
                cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
                Lattice(cr, 56, 10, 72, h, 6);
                cairo_set_source_rgb(cr, 1, 0.1, 0.1);
                cairo_arc(cr, 64, 8, 4, 0, 2 * k_Pi);
                cairo_fill(cr);
                break;
        }
    });
}

// One opaque square in three tones of a single body colour. Harborline has a fixed colour; the
// others blend their accent with their wall.
Picture Prop(const CityLook& look, int city) {
    return Draw(64, 64, [&look, city](cairo_t* cr, double w, double h) {
        const Rgb container = {0.8, 0.25, 0.15};  // Harborline's stacks are shipping containers
        const Rgb body = city == CITY_HARBORLINE ? container : Mix(look.accent, look.wall, 0.4);
        SetRgb(cr, body);
        cairo_paint(cr);
        SetRgb(cr, Scale(body, 0.7));  // ribbing, as containers, kiosks and bins have
        // Ribs start at x = 3, 9 and so on to 63. The last would be cut by the edge, but the
        // 3-pixel border stroked afterwards covers it.
        for (double x = 3; x < w; x += 6) cairo_rectangle(cr, x, 0, 2, h);
        cairo_fill(cr);
        SetRgb(cr, Scale(body, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
        cairo_stroke(cr);
    });
}

// --- Shared surfaces -------------------------------------------------------------------------------------------

Picture Asphalt() { return Surface(128, {0.24, 0.24, 0.25}, {0.36, 0.36, 0.37}, 0.9, 1); }

// The base uses the same colours, grain and seed as Asphalt, so its pixels are identical and the
// marked and bare roads match where they meet. Change the arguments in both places together.
Picture RoadLanes() {
    const Picture road = Surface(128, {0.24, 0.24, 0.25}, {0.36, 0.36, 0.37}, 0.9, 1);
    return Over(road, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 0.95, 0.95, 0.9, 0.9);
        cairo_rectangle(cr, 4, 0, 4, h);  // edge lines
        cairo_rectangle(cr, w - 8, 0, 4, h);
        // The dashes cover y = 8 to 56 and 72 to 120. The gap between them is 16, and the 8 left
        // at the bottom plus the 8 at the top make the same 16 across the seam, so the line
        // repeats evenly.
        cairo_rectangle(cr, w / 2 - 2, 8, 4, h / 2 - 16);  // a dashed centre line, tiling in v
        cairo_rectangle(cr, w / 2 - 2, h / 2 + 8, 4, h / 2 - 16);
        cairo_fill(cr);
    });
}

// Four bands of 16 pixels, red on even and white on odd. An even count means the last is white and
// the next repeat starts red, so the pattern never doubles a colour.
Picture Kerb() {
    return Draw(64, 64, [](cairo_t* cr, double w, double h) {
        for (int i = 0; i < 4; ++i) {
            cairo_set_source_rgb(cr, i % 2 ? 0.95 : 0.8, i % 2 ? 0.95 : 0.1, i % 2 ? 0.95 : 0.1);
            cairo_rectangle(cr, 0, i * h / 4, w, h / 4);
            cairo_fill(cr);
        }
    });
}

// Slabs of 32 pixels over a noise base. Joints are drawn only on the near side of each slab, at 0,
// 32, 64 and 96, so a repeat does not put two joints side by side.
Picture Pavement() {
    const Picture base = Surface(128, {0.62, 0.61, 0.58}, {0.5, 0.5, 0.48}, 0.5, 4);
    return Over(base, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.6);
        cairo_set_line_width(cr, 1);
        // A 1-pixel line centred on 0.5 fills exactly one pixel column; on a whole number it would
        // smear over two.
        for (double x = 0.5; x < w; x += 32) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h);
        }
        for (double y = 0.5; y < h; y += 32) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        // One stroke for the whole grid: the joints are see-through, and separate strokes would
        // darken every crossing twice.
        cairo_stroke(cr);
    });
}

// The light and the joints run the full width, so they carry on unbroken from one repeat to the
// next along the wall.
Picture TunnelWall() {
    const Picture base = Surface(128, {0.5, 0.48, 0.44}, {0.35, 0.33, 0.3}, 0.6, 7);
    return Over(base, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 1.0, 0.85, 0.4);  // a strip light
        cairo_rectangle(cr, 0, 10, w, 6);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.4);
        for (double y = 32; y < h; y += 32) cairo_rectangle(cr, 0, y, w, 2);
        cairo_fill(cr);
    });
}

Picture GuardRail() {
    return Draw(128, 64, [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.86, 0.88);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.5, 0.52, 0.55);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.76, 0.78);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
        // Bolts sit at x = 14 and 78. The next in line would be 142, which is 14 in the following
        // repeat, so the spacing of 64 holds across the seam.
        for (double x = 14; x < w; x += 64) {
            cairo_arc(cr, x, h / 2, 3, 0, 2 * k_Pi);
            // Filling inside the loop clears the path. Otherwise the next arc would be joined to
            // this one by a line.
            cairo_fill(cr);
        }
    });
}

// Eight squares a side, an even number, so the check pattern goes on correctly when the picture
// repeats.
Picture StartLine() {
    return Draw(64, 64, [](cairo_t* cr, double, double) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const double v = (x + y) % 2 ? 0.95 : 0.08;
                cairo_set_source_rgb(cr, v, v, v);
                cairo_rectangle(cr, x * 8, y * 8, 8, 8);
                cairo_fill(cr);
            }
        }
    });
}

Picture Chevrons() {
    return Draw(64, 64, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Chevrons start at -16, 16 and 48, a step that goes twice into the width. The last runs
        // to 78, 14 past the right edge, and the first, whose tip is at 14, supplies that missing
        // part on the left, so the row repeats without a break.
        for (double x = -16; x < w; x += 32)
            Polygon(cr, {{x, 0}, {x + 14, 0}, {x + 30, h / 2}, {x + 14, h}, {x, h}, {x + 16, h / 2}});
    });
}

// Four cells instead of the usual eight give 32-pixel swells, twice as broad as the patches on the
// road.
Picture Water() {
    Picture p = Surface(128, {0.1, 0.3, 0.5}, {0.35, 0.6, 0.75}, 0.6, 13, 4);
    return p;
}

Picture Crate() {
    return Draw(64, 64, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.62, 0.45, 0.25);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.42, 0.28, 0.14);
        // A 6-pixel stroke centred 3 in fills the outer 6 pixels. The frame and the diagonal brace
        // share one path, so they merge where they meet.
        cairo_set_line_width(cr, 6);
        cairo_rectangle(cr, 3, 3, w - 6, h - 6);
        cairo_move_to(cr, 3, 3);
        cairo_line_to(cr, w - 3, h - 3);
        cairo_stroke(cr);
    });
}

Picture Ramp() {
    return Draw(64, 64, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.9, 0.75, 0.1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        // Each stripe leans right by the full height, so the loop begins at -h; starting at 0
        // would leave the upper left corner bare. The step of 16 divides the width of 64, so the
        // stripes join up sideways.
        for (double x = -h; x < w; x += 16) Polygon(cr, {{x, h}, {x + 8, h}, {x + 8 + h, 0}, {x + h, 0}});
    });
}

// --- Foliage (RGBA4444 with alpha) ---------------------------------------------------------------------------

Picture Tree(Rgb leaf) {
    // No background is painted: the uncovered part stays transparent and gives the tree its
    // outline. The trunk comes first so that the leaves hide its top.
    return Draw(128, 128, [leaf](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.35, 0.22, 0.12);
        cairo_rectangle(cr, w / 2 - 5, h * 0.55, 10, h * 0.45);
        cairo_fill(cr);
        uint32_t seed = 5;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // One random step gives both values: the upper 24 bits become the angle and bits 4 to
            // 11 a distance of 0 to 36.
            const double a = (seed >> 8) / 16777216.0 * 2 * k_Pi;
            const double r = ((seed >> 4) & 0xff) / 255.0 * 36;
            const double shade = 0.7 + 0.3 * std::sin(a);
            SetRgb(cr, Scale(leaf, shade));
            // At most 36 + 14 = 50 to either side of x = 64, and less in height because of the
            // 0.8, so the crown stays clear of the picture's edges.
            cairo_arc(cr, w / 2 + r * std::cos(a), h * 0.38 + r * std::sin(a) * 0.8, 14, 0, 2 * k_Pi);
            cairo_fill(cr);
        }
    });
}

// Seven overlapping discs, each a little lighter than the last, on a cycle of three heights that
// breaks up the outline.
Picture Bush() {
    return Draw(64, 64, [](cairo_t* cr, double w, double h) {
        for (int i = 0; i < 7; ++i) {
            cairo_set_source_rgb(cr, 0.15 + 0.03 * i, 0.4 + 0.04 * i, 0.12);
            cairo_arc(cr, 10 + i * 7, h - 18 - (i % 3) * 6, 12, 0, 2 * k_Pi);
            cairo_fill(cr);
        }
        // The drawing does not need the width, but the lambda must accept it; the cast stops a
        // warning about an unused parameter.
        static_cast<void>(w);
    });
}

Picture Pine() {
    return Draw(64, 128, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
        cairo_rectangle(cr, w / 2 - 3, h - 20, 6, 20);
        cairo_fill(cr);
        for (int tier = 0; tier < 4; ++tier) {
            // Tiers start 24 apart and are 34 high, so each lies 10 pixels over the one above,
            // hiding its lower edge. The fourth has a half width of 28 and ends at y = 110, which
            // covers the top of the trunk at 108.
            const double top = 4 + tier * 24;
            const double half = 10 + tier * 6;
            cairo_set_source_rgb(cr, 0.08, 0.28 + 0.03 * tier, 0.14);
            Polygon(cr, {{w / 2, top}, {w / 2 + half, top + 34}, {w / 2 - half, top + 34}});
            cairo_set_source_rgb(cr, 0.95, 0.97, 1.0);  // snow on the boughs
            Polygon(cr, {{w / 2, top}, {w / 2 + half * 0.4, top + 12}, {w / 2 - half * 0.4, top + 12}});
        }
    });
}

// The trunk's curve ends at the point where all seven fronds begin, w / 2 and h * 0.25; move both
// together or the crown comes loose.
Picture Palm() {
    return Draw(128, 128, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.45, 0.32, 0.2);
        cairo_set_line_width(cr, 7);
        cairo_move_to(cr, w / 2 + 8, h);
        cairo_curve_to(cr, w / 2 + 4, h * 0.6, w / 2 - 6, h * 0.4, w / 2, h * 0.25);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.12, 0.45, 0.2);
        cairo_set_line_width(cr, 6);
        for (int i = 0; i < 7; ++i) {
            // The angles go from pi to 2 pi in seven steps, left to right over the top. The fronds
            // rise first and then all droop to y = 68, with tips between x = 8 and 120, inside the
            // picture.
            const double a = k_Pi + i * k_Pi / 6;
            cairo_move_to(cr, w / 2, h * 0.25);
            cairo_curve_to(cr, w / 2 + 30 * std::cos(a), h * 0.25 + 20 * std::sin(a), w / 2 + 52 * std::cos(a),
                           h * 0.25 + 10 * std::sin(a) + 22, w / 2 + 56 * std::cos(a), h * 0.25 + 36);
            cairo_stroke(cr);
        }
    });
}

// Posts first, then leaves over them, then grapes over the leaves, on a transparent ground. The
// leaf positions and tints come from the index alone, through a sine and two remainders of
// different length, so the row looks uneven without a random generator.
Picture VineRow() {
    return Draw(128, 64, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.4, 0.3, 0.2);
        for (double x = 8; x < w; x += 40) cairo_rectangle(cr, x, h * 0.3, 3, h * 0.7);
        cairo_fill(cr);
        for (int i = 0; i < 30; ++i) {
            cairo_set_source_rgb(cr, 0.2 + 0.01 * (i % 7), 0.45 + 0.02 * (i % 5), 0.15);
            cairo_arc(cr, 4 + i * 4.2, h * 0.45 + 6 * std::sin(i * 1.7), 7, 0, 2 * k_Pi);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.35, 0.1, 0.3);  // grapes
        for (int i = 0; i < 8; ++i) {
            cairo_arc(cr, 10 + i * 15, h * 0.62, 3, 0, 2 * k_Pi);
            cairo_fill(cr);
        }
    });
}

// --- Textures only some cities have --------------------------------------------------------------------------

// Frame f of four of the neon sign: an arrow whose segments light one after another.
Picture NeonFrame(int f) {
    return Draw(64, 64, [f](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.03, 0.02, 0.05);
        cairo_paint(cr);
        for (int seg = 0; seg < 4; ++seg) {
            // Frame 0 lights the first segment and frame 3 all four. A frame beyond 3 would look
            // just like frame 3.
            const bool lit = seg <= f;
            // Unlit segments keep an alpha of 0.18, so the whole arrow stays faintly visible in
            // every frame.
            cairo_set_source_rgba(cr, seg % 2 ? 0.1 : 1.0, seg % 2 ? 0.95 : 0.2, seg % 2 ? 1.0 : 0.85,
                                  lit ? 1.0 : 0.18);
            // The last segment starts at 6 + 3 * 13 = 45 and its tip is at 63, just inside the 64
            // pixels.
            const double x = 6 + seg * 13;
            Polygon(cr, {{x, h * 0.25},
                         {x + 8, h * 0.25},
                         {x + 18, h * 0.5},
                         {x + 8, h * 0.75},
                         {x, h * 0.75},
                         {x + 10, h * 0.5}});
        }
        static_cast<void>(w);
    });
}

Picture Skyline() {
    return Draw(256, 128, [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.02, 0.01, 0.06);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.25, 0.05, 0.3);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        uint32_t seed = 3;
        for (double x = 0; x < w;) {
            seed = seed * 1664525u + 1013904223u;
            // The top 5 bits give 0 to 31, so a building is 12 to 43 wide; the 6 bits used next
            // make it 30 to 93 high. The width is never zero, so the outer loop always moves on.
            const double bw = 12 + (seed >> 27);
            const double bh = 30 + ((seed >> 20) & 63);
            cairo_set_source_rgb(cr, 0.05, 0.04, 0.09);
            cairo_rectangle(cr, x, h - bh, bw, bh);
            cairo_fill(cr);
            for (double y = h - bh + 4; y < h - 4; y += 6) {
                for (double wx = x + 2; wx < x + bw - 3; wx += 4) {
                    seed = seed * 1664525u + 1013904223u;
                    // The top three bits hold 0 to 7, and 0 to 2 leave the window dark, so about
                    // five in eight are lit. The colour is taken from the next bit down, which the
                    // test does not look at.
                    if ((seed >> 29) < 3) continue;
                    const bool pink = (seed >> 28) & 1;
                    cairo_set_source_rgba(cr, pink ? 1.0 : 0.2, pink ? 0.3 : 0.9, 1.0, 0.8);
                    cairo_rectangle(cr, wx, y, 2, 2);
                    cairo_fill(cr);
                }
            }
            // The extra pixel leaves a strip of sky between neighbours. The last building may run
            // over the right edge and is cut there.
            x += bw + 1;
        }
    });
}

// Built like Surface but with bands in place of a blend of two colours. Both noise calls span
// exactly one period, 128 / 16 = 8 and 128 / 4 = 32, so the rock tiles both ways.
Picture CanyonRock() {
    Picture p = Plain(128, 128, 0, 0, 0, 255);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Strata bands bent by noise, with cracks of darker rock.
            const double bend = TileNoise(x / 16.0, y / 16.0, 8, 21) * 10;
            // A band is 16 rows high and goes 8 times into the picture, so top and bottom meet.
            // The bend moves the wave up or down by noise, which makes the layers waver.
            const double band = 0.5 + 0.5 * std::sin((y + bend) * 2 * k_Pi / 16.0);
            const double grit = TileNoise(x / 4.0, y / 4.0, 32, 22);
            // One brightness scales all three channels, so the hue stays the same. With band = 1
            // and grit = 0.5, k is 0.85 and the red byte is 0.78 * 0.85 * 255, cut to 169.
            const double k = 0.6 + 0.25 * band + 0.2 * (grit - 0.5);
            uint8_t* out = p.At(x, y);
            out[0] = static_cast<uint8_t>(std::clamp(0.78 * k, 0.0, 1.0) * 255);
            out[1] = static_cast<uint8_t>(std::clamp(0.40 * k, 0.0, 1.0) * 255);
            out[2] = static_cast<uint8_t>(std::clamp(0.24 * k, 0.0, 1.0) * 255);
        }
    }
    return p;
}

// Appends one texture for each of the seven roles, with ids from CityTexture. `c` indexes k_Looks
// unchecked, so it must lie between 0 and k_CityCount - 1.
void AddCity(int c, std::vector<TextureImage>& out) {
    const CityLook& look = k_Looks[c];
    const auto seed = static_cast<uint32_t>(100 + c);
    out.push_back(RgbaTexture(CityTexture(c, CITY_TEX_FACADE), Facade(look, c, false)));
    out.push_back(RgbaTexture(CityTexture(c, CITY_TEX_FACADE_LOW), Facade(look, c, true)));
    out.push_back(RgbaTexture(CityTexture(c, CITY_TEX_GROUND), Surface(128, look.ground, look.groundSpeck, 0.8, seed)));
    out.push_back(RgbaTexture(CityTexture(c, CITY_TEX_SKY), Sky(look, c)));
    out.push_back(RgbaTexture(CityTexture(c, CITY_TEX_LANDMARK), Landmark(look, c)));
    out.push_back(RgbaTexture(CityTexture(c, CITY_TEX_PROP), Prop(look, c)));
    out.push_back(RgbaTexture(CityTexture(c, CITY_TEX_ROOF), Roof(look, c)));
}

}  // namespace

// The foliage goes through Rgba4444Texture because its shape lives in the alpha channel; the other
// shared pictures are opaque.
std::vector<TextureImage> SceneryTextures() {
    std::vector<TextureImage> out = {
        RgbaTexture(k_TexAsphalt, Asphalt()),
        RgbaTexture(k_TexRoadLanes, RoadLanes()),
        RgbaTexture(k_TexKerb, Kerb()),
        RgbaTexture(k_TexPavement, Pavement()),
        RgbaTexture(k_TexGrass, Surface(128, {0.22, 0.42, 0.15}, {0.35, 0.55, 0.2}, 1.0, 2)),
        RgbaTexture(k_TexDirt, Surface(128, {0.45, 0.33, 0.2}, {0.6, 0.46, 0.3}, 1.0, 3)),
        RgbaTexture(k_TexTunnelWall, TunnelWall()),
        RgbaTexture(k_TexGuardRail, GuardRail()),
        RgbaTexture(k_TexStartLine, StartLine()),
        Rgba4444Texture(k_TexTree, Tree({0.2, 0.5, 0.18})),
        Rgba4444Texture(k_TexBush, Bush()),
        RgbaTexture(k_TexChevrons, Chevrons()),
        RgbaTexture(k_TexWater, Water()),
        RgbaTexture(k_TexCrate, Crate()),
        RgbaTexture(k_TexRamp, Ramp()),
    };
    for (int c = 0; c < k_CityCount; ++c) AddCity(c, out);
    // The last id is included, hence <=. Adding an int to a 16-bit id gives an int, so the sum is
    // cast back.
    for (int f = 0; f <= k_TexNeonSignLast - k_TexNeonSignFirst; ++f) {
        out.push_back(RgbaTexture(static_cast<uint16_t>(k_TexNeonSignFirst + f), NeonFrame(f)));
    }
    out.push_back(PvrtcTexture(k_TexNeonSkyline, Skyline(), true));
    out.push_back(PvrtcTexture(k_TexCanyonRock, CanyonRock(), false));
    out.push_back(Rgba4444Texture(k_TexAlpinePine, Pine()));
    out.push_back(Rgba4444Texture(k_TexSunsetPalm, Palm()));
    out.push_back(Rgba4444Texture(k_TexVineRow, VineRow()));
    return out;
}
