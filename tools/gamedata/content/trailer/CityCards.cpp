/*
 * Paints one trailer card: a zoomed, slowly sliding city scene with the city's name on top.
 * DrawCityCard builds a Canvas, picks the city's painter from k_Painters and then draws the
 * caption outside the zoom. Each painter starts with Sky, which covers the whole canvas, and later
 * calls paint over earlier ones, so the order of calls is the depth order. The Canvas carries the
 * drift and the dice; the dice are seeded from the city on each call, so the same city and
 * progress give the same picture.
 */
#include "content/trailer/CityCards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "content/Polygon.h"
#include "content/text/Names.h"
#include "content/trailer/Silhouettes.h"
#include "ids/Cities.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;

// A repeatable sequence of numbers 0-1, one sequence a city.
class Dice {
public:
    explicit Dice(unsigned seed) : m_state(seed * 747796405u + 2891336453u) {}
    double Next() {
        // Keeps the top 24 of 32 bits, since the low bits of such a generator repeat quickly. The
        // largest result is 16777215 / 16777216, so 1.0 itself never comes out.
        m_state = m_state * 1664525u + 1013904223u;
        return double(m_state >> 8) / double(1u << 24);
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    unsigned m_state = 1;
};

struct Canvas {
    cairo_t* cr = nullptr;
    double w = 0.0;
    double h = 0.0;
    // Painters subtract all of it or only a share, which gives depth: at 30 pixels the containers
    // move 30, the cranes 18 and the mountains 9.
    double drift = 0.0;  // pixels the skyline has slid by, for a touch of motion
    Dice dice{0};
};

void Rgb3(cairo_t* cr, double r, double g, double b, double a = 1.0) { cairo_set_source_rgba(cr, r, g, b, a); }

// The gradient ends at the horizon but the rectangle covers the whole canvas; below the horizon
// cairo carries on with the last colour. It hides whatever was there, so it must come first.
void Sky(const Canvas& c, Rgb top, Rgb bottom, double horizon) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, horizon);
    cairo_pattern_add_color_stop_rgb(p, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, bottom.r, bottom.g, bottom.b);
    cairo_set_source(c.cr, p);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
}

void Band(const Canvas& c, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, bottom.r, bottom.g, bottom.b);
    cairo_set_source(c.cr, p);
    cairo_rectangle(c.cr, 0, y0, c.w, y1 - y0);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
}

// `glow` is a multiple of the radius: with r 18 and glow 5 the halo fades out 90 pixels from the
// centre. The halo starts inside the disc, so no ring shows between the two.
void Sun(const Canvas& c, double x, double y, double r, Rgb colour, double glow) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.5, x, y, r * glow);
    cairo_pattern_add_color_stop_rgba(p, 0.0, colour.r, colour.g, colour.b, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1.0, colour.r, colour.g, colour.b, 0.0);
    cairo_set_source(c.cr, p);
    cairo_paint(c.cr);
    cairo_pattern_destroy(p);
    Rgb3(c.cr, colour.r, colour.g, colour.b);
    cairo_arc(c.cr, x, y, r, 0, 2 * k_Pi);
    cairo_fill(c.cr);
}

// A row of box buildings with lit windows, from x0 to x1 standing on baseY.
void Buildings(Canvas& c, double baseY, double minH, double maxH, Rgb wall, Rgb window, double lit, double x0 = -20,
               double x1 = -1) {
    // A negative x1, the default, stands for 20 pixels past the right edge. The last building may
    // overrun x1, as the loop tests only where it starts.
    if (x1 < 0) x1 = c.w + 20;
    double x = x0 - c.drift;
    while (x < x1) {
        // The dice are used in a fixed order: width, height, set-back, windows. An extra draw
        // changes every building after it and any later row in the same scene.
        const double bw = c.dice.Between(24, 58);
        const double bh = c.dice.Between(minH, maxH);
        Rgb3(c.cr, wall.r, wall.g, wall.b);
        cairo_rectangle(c.cr, x, baseY - bh, bw - 2, bh);
        cairo_fill(c.cr);
        // A building of 60 pixels or less takes no number here. The top overlaps the wall by one
        // pixel so no seam shows, and relies on the wall colour still being set.
        if (bh > 60 && c.dice.Next() < 0.4) {  // a set-back top
            cairo_rectangle(c.cr, x + bw * 0.2, baseY - bh - bh * 0.12, bw * 0.55, bh * 0.12 + 1);
            cairo_fill(c.cr);
        }
        // A building 30 wide and 30 high gets columns at x + 4, 11 and 18 and rows 24 and 15 above
        // the base: six places, each lit with probability `lit`.
        for (double wy = baseY - bh + 6; wy < baseY - 6; wy += 9)
            for (double wx = x + 4; wx < x + bw - 8; wx += 7)
                if (c.dice.Next() < lit) {
                    Rgb3(c.cr, window.r, window.g, window.b, 0.85);
                    cairo_rectangle(c.cr, wx, wy, 3, 4);
                    cairo_fill(c.cr);
                }
        x += bw;
    }
}

// A polygon in one colour.
void Shape(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, Rgb colour, double alpha = 1.0) {
    Rgb3(cr, colour.r, colour.g, colour.b, alpha);
    Polygon(cr, pts);
}

// The twelve looks ----------------------------------------------------------------------------------------

void Harborline(Canvas& c) {
    Sky(c, {0.25, 0.55, 0.90}, {0.80, 0.90, 0.98}, c.h * 0.62);
    Sun(c, c.w * 0.8, c.h * 0.18, 18, {1.0, 0.97, 0.85}, 5);
    Band(c, c.h * 0.55, c.h * 0.70, {0.10, 0.40, 0.70}, {0.05, 0.25, 0.50});
    Band(c, c.h * 0.70, c.h, {0.55, 0.55, 0.55}, {0.35, 0.35, 0.38});
    const Rgb containers[] = {{0.80, 0.25, 0.15}, {0.15, 0.45, 0.70}, {0.90, 0.65, 0.10}, {0.20, 0.55, 0.35}};
    for (int i = 0; i < 14; ++i) {
        // (i * 7) % 3 gives 0, 1, 2, 0…, so the stacks run 1, 2, 3, 1… high.
        const double x = 10 + i * 34 - c.drift, stack = 1 + (i * 7) % 3;
        for (int s = 0; s < stack; ++s) {
            const Rgb& k = containers[(i + s) % 4];
            Rgb3(c.cr, k.r, k.g, k.b);
            cairo_rectangle(c.cr, x, c.h * 0.70 - 14 * (s + 1), 32, 13);
            cairo_fill(c.cr);
        }
    }
    for (int i = 0; i < 3; ++i) {  // gantry cranes, orange
        const double x = 70 + i * 150 - c.drift * 0.6, top = c.h * 0.18 + i * 10;
        Rgb3(c.cr, 0.95, 0.45, 0.10);
        cairo_set_line_width(c.cr, 4);
        cairo_move_to(c.cr, x, c.h * 0.70);
        cairo_line_to(c.cr, x, top);
        cairo_move_to(c.cr, x + 40, c.h * 0.70);
        cairo_line_to(c.cr, x + 40, top);
        cairo_move_to(c.cr, x - 50, top);
        cairo_line_to(c.cr, x + 110, top);
        cairo_stroke(c.cr);
    }
}

void OldQuarter(Canvas& c) {
    Sky(c, {0.95, 0.70, 0.40}, {1.0, 0.88, 0.65}, c.h * 0.7);
    for (int i = 0; i < 12; ++i) {
        // The heights look irregular without using the dice: (i * 37) % 50 gives 0, 37, 24, 11…,
        // so the houses stand 70, 107, 94, 81… pixels high.
        const double x = -10 + i * 44 - c.drift, bh = 70 + (i * 37) % 50, base = c.h * 0.74;
        const Rgb wall = i % 2 ? Rgb{0.80, 0.58, 0.30} : Rgb{0.72, 0.48, 0.25};
        Rgb3(c.cr, wall.r, wall.g, wall.b);
        cairo_rectangle(c.cr, x, base - bh, 42, bh);
        cairo_fill(c.cr);
        Shape(c.cr, {{x - 3, base - bh}, {x + 21, base - bh - 24}, {x + 45, base - bh}}, {0.55, 0.22, 0.12});
        for (int wdw = 0; wdw < 3; ++wdw) {
            Rgb3(c.cr, 0.30, 0.18, 0.10);
            cairo_rectangle(c.cr, x + 7 + wdw * 12, base - bh + 14, 6, 10);
            cairo_fill(c.cr);
        }
    }
    const double sx = c.w * 0.62 - c.drift * 0.5;  // the church spire
    Rgb3(c.cr, 0.60, 0.40, 0.22);
    cairo_rectangle(c.cr, sx, c.h * 0.30, 26, c.h * 0.44);
    cairo_fill(c.cr);
    Shape(c.cr, {{sx - 4, c.h * 0.30}, {sx + 13, c.h * 0.06}, {sx + 30, c.h * 0.30}}, {0.35, 0.40, 0.42});
    Band(c, c.h * 0.74, c.h, {0.15, 0.35, 0.38}, {0.05, 0.20, 0.25});  // the canal
}

void NeonBay(Canvas& c) {
    Sky(c, {0.02, 0.0, 0.06}, {0.30, 0.02, 0.30}, c.h * 0.72);
    double x = -10 - c.drift;
    while (x < c.w + 20) {
        const double bw = c.dice.Between(30, 60), bh = c.dice.Between(80, 200), base = c.h * 0.72;
        Rgb3(c.cr, 0.04, 0.03, 0.08);
        cairo_rectangle(c.cr, x, base - bh, bw - 3, bh);
        cairo_fill(c.cr);
        const bool cyan = c.dice.Next() < 0.5;
        Rgb3(c.cr, cyan ? 0.1 : 1.0, cyan ? 0.95 : 0.15, cyan ? 1.0 : 0.85);
        cairo_set_line_width(c.cr, 2);
        // The sign ends 3 + 0.12 bh below the roof and the upright tube starts at 0.2 bh. For the
        // lowest block, 80 high, that is 12.6 against 16, so they do not touch.
        cairo_rectangle(c.cr, x + 3, base - bh + 3, bw - 9, bh * 0.12);
        cairo_stroke(c.cr);
        cairo_move_to(c.cr, x + bw * 0.5, base - bh * 0.8);
        cairo_line_to(c.cr, x + bw * 0.5, base - 8);
        cairo_stroke(c.cr);
        x += bw;
    }
    Band(c, c.h * 0.72, c.h, {0.20, 0.02, 0.22}, {0.02, 0.02, 0.05});  // wet street
    for (int i = 0; i < 20; ++i) {
        Rgb3(c.cr, i % 2 ? 1.0 : 0.1, i % 2 ? 0.2 : 0.9, 1.0, 0.25);
        cairo_rectangle(c.cr, i * 26 - c.drift, c.h * 0.74 + (i % 3) * 6, 3, 40);
        cairo_fill(c.cr);
    }
}

void CanyonRun(Canvas& c) {
    Sky(c, {0.85, 0.40, 0.20}, {1.0, 0.75, 0.45}, c.h * 0.65);
    // The rock takes no drift; only the zoom in DrawCityCard moves it. Its fixed x values end at
    // 490, so a canvas wider than that would show its cut edge.
    Shape(c.cr,
          {{-10, c.h * 0.66},
           {40, c.h * 0.35},
           {150, c.h * 0.33},
           {180, c.h * 0.55},
           {260, c.h * 0.52},
           {290, c.h * 0.30},
           {420, c.h * 0.28},
           {440, c.h * 0.50},
           {490, c.h * 0.48},
           {490, c.h * 0.70}},
          {0.60, 0.22, 0.12});
    Shape(c.cr,
          {{-10, c.h * 0.75},
           {100, c.h * 0.52},
           {200, c.h * 0.50},
           {230, c.h * 0.66},
           {340, c.h * 0.62},
           {380, c.h * 0.48},
           {490, c.h * 0.47},
           {490, c.h * 0.78}},
          {0.45, 0.15, 0.08});
    Band(c, c.h * 0.74, c.h, {0.80, 0.50, 0.28}, {0.55, 0.30, 0.15});
}

void AlpinePass(Canvas& c) {
    Sky(c, {0.55, 0.70, 0.90}, {0.90, 0.95, 1.0}, c.h * 0.6);
    for (int m = 0; m < 4; ++m) {
        const double px = -40 + m * 150 - c.drift * 0.3, top = c.h * (0.12 + 0.08 * (m % 2)), base = c.h * 0.72;
        Shape(c.cr, {{px - 120, base}, {px, top}, {px + 130, base}}, {0.45, 0.50, 0.58});
        Shape(c.cr, {{px - 38, top + 45}, {px, top}, {px + 40, top + 45}, {px + 12, top + 38}, {px - 8, top + 50}},
              {0.97, 0.98, 1.0});
    }
    Band(c, c.h * 0.72, c.h, {0.92, 0.95, 1.0}, {0.75, 0.82, 0.92});
    for (int t = 0; t < 16; ++t) {  // pines
        const double x = t * 31 - c.drift, base = c.h * 0.80 + (t % 3) * 8;
        Shape(c.cr, {{x - 10, base}, {x, base - 38}, {x + 10, base}}, {0.08, 0.25, 0.15});
    }
}

void Riverside(Canvas& c) {
    Sky(c, {0.55, 0.58, 0.62}, {0.78, 0.80, 0.82}, c.h * 0.6);
    Buildings(c, c.h * 0.6, 40, 110, {0.42, 0.44, 0.48}, {0.95, 0.90, 0.70}, 0.15);
    Band(c, c.h * 0.6, c.h, {0.35, 0.42, 0.48}, {0.20, 0.25, 0.30});
    // A stone bridge: the deck and piers as one band, its arches cut out in the river's shade.
    const double deck = c.h * 0.54, springing = deck + 46;
    Rgb3(c.cr, 0.58, 0.56, 0.52);
    cairo_rectangle(c.cr, 0, deck, c.w, springing - deck);
    cairo_fill(c.cr);
    for (int a = 0; a < 6; ++a) {
        cairo_new_path(c.cr);
        // y grows downward, so π to 2π traces the upper half of the circle. The crown lies 46 - 34
        // = 12 pixels under the deck's top, and centres 96 apart leave piers 28 wide.
        cairo_arc(c.cr, a * 96 + 40 - c.drift * 0.3, springing, 34, k_Pi, 2 * k_Pi);
        cairo_close_path(c.cr);
        Rgb3(c.cr, 0.22, 0.27, 0.32);
        cairo_fill(c.cr);
    }
    Rgb3(c.cr, 0.45, 0.44, 0.41);  // the parapet
    cairo_rectangle(c.cr, 0, deck - 6, c.w, 6);
    cairo_fill(c.cr);
}

void Industria(Canvas& c) {
    Sky(c, {0.45, 0.22, 0.10}, {0.95, 0.60, 0.25}, c.h * 0.7);
    for (int ch = 0; ch < 4; ++ch) {  // chimneys and their smoke
        const double x = 60 + ch * 115 - c.drift * 0.5;
        Rgb3(c.cr, 0.25, 0.15, 0.10);
        cairo_rectangle(c.cr, x, c.h * 0.18, 14, c.h * 0.6);
        cairo_fill(c.cr);
        for (int p = 0; p < 6; ++p) {
            // Each puff is fainter, larger, higher and farther right than the last: opacity falls
            // from 0.35 to 0.10 while the radius grows from 8 to 23.
            Rgb3(c.cr, 0.55, 0.50, 0.48, 0.35 - p * 0.05);
            cairo_arc(c.cr, x + 7 + p * 9, c.h * 0.16 - p * 8, 8 + p * 3, 0, 2 * k_Pi);
            cairo_fill(c.cr);
        }
    }
    for (int w = 0; w < 8; ++w) {  // warehouses with saw-tooth roofs
        const double x = w * 64 - c.drift, base = c.h * 0.76;
        Rgb3(c.cr, 0.40, 0.22, 0.14);
        cairo_rectangle(c.cr, x, base - 50, 62, 50);
        cairo_fill(c.cr);
        for (int t = 0; t < 3; ++t)
            Shape(c.cr, {{x + t * 20, base - 50}, {x + t * 20 + 20, base - 66}, {x + t * 20 + 20, base - 50}},
                  {0.35, 0.18, 0.10});
    }
    Band(c, c.h * 0.76, c.h, {0.30, 0.22, 0.18}, {0.15, 0.10, 0.08});
}

// The trunk ends at x + 4, and the fronds must start from that same point. The colour and line
// width stay changed for the caller.
void Palm(cairo_t* cr, double x, double base, double height) {
    Rgb3(cr, 0.12, 0.04, 0.10);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x + 6, base - height * 0.5, x - 4, base - height * 0.8, x + 4, base - height);
    cairo_stroke(cr);
    for (int f = 0; f < 6; ++f) {
        // The angles fan from -0.1π to -0.9π, the upper half of the circle. The first control
        // point lifts the frond along its angle, while the end lies 25 pixels below the crown, so
        // each one droops.
        const double a = -k_Pi * (0.1 + f * 0.16);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, x + 4, base - height);
        cairo_curve_to(cr, x + 4 + std::cos(a) * 25, base - height + std::sin(a) * 25, x + 4 + std::cos(a) * 40,
                       base - height + std::sin(a) * 10 + 18, x + 4 + std::cos(a) * 45, base - height + 25);
        cairo_stroke(cr);
    }
}

void SunsetStrip(Canvas& c) {
    Sky(c, {0.55, 0.20, 0.55}, {1.0, 0.55, 0.35}, c.h * 0.72);
    Sun(c, c.w * 0.5, c.h * 0.55, 60, {1.0, 0.80, 0.35}, 3);
    // This is the bottom colour of the sky gradient, so the stripes look like gaps in the sun.
    // They are 124 wide against a disc of 120, and thicken from 2 to 6 pixels at a pitch of 9.
    Rgb3(c.cr, 1.0, 0.55, 0.35);  // the sun's stripes
    for (int s = 0; s < 5; ++s) {
        cairo_rectangle(c.cr, c.w * 0.5 - 62, c.h * 0.50 + s * 9, 124, 2 + s);
        cairo_fill(c.cr);
    }
    Buildings(c, c.h * 0.74, 20, 50, {0.25, 0.08, 0.22}, {1.0, 0.75, 0.45}, 0.25);
    Band(c, c.h * 0.74, c.h, {0.25, 0.08, 0.20}, {0.10, 0.03, 0.08});
    for (int p = 0; p < 6; ++p) Palm(c.cr, 20 + p * 88 - c.drift, c.h * 0.80, 100 + (p % 2) * 30);
}

void Fjordholm(Canvas& c) {
    Sky(c, {0.35, 0.42, 0.48}, {0.70, 0.75, 0.78}, c.h * 0.6);
    Shape(c.cr, {{-10, c.h * 0.2}, {90, c.h * 0.25}, {170, c.h * 0.6}, {-10, c.h * 0.62}}, {0.22, 0.26, 0.30});
    Shape(c.cr, {{490, c.h * 0.15}, {380, c.h * 0.22}, {300, c.h * 0.6}, {490, c.h * 0.62}}, {0.18, 0.22, 0.26});
    Band(c, c.h * 0.6, c.h, {0.28, 0.35, 0.40}, {0.15, 0.20, 0.24});
    // Painted after the water so the houses stand in front of its edge. Under 30 pixels high, they
    // never reach the set-back test in Buildings.
    Buildings(c, c.h * 0.62, 14, 30, {0.60, 0.20, 0.15}, {1.0, 0.9, 0.6}, 0.3, 150, 330);
    for (int f = 0; f < 3; ++f) {  // fog banks drifting over the water
        cairo_pattern_t* p = cairo_pattern_create_linear(0, c.h * (0.45 + f * 0.1), 0, c.h * (0.55 + f * 0.1));
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0.9, 0.92, 0.95, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.9, 0.92, 0.95, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 0.9, 0.92, 0.95, 0.0);
        cairo_set_source(c.cr, p);
        cairo_rectangle(c.cr, 0, c.h * (0.45 + f * 0.1), c.w, c.h * 0.1);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
    }
}

void Midtown(Canvas& c) {
    Sky(c, {0.05, 0.15, 0.35}, {0.35, 0.55, 0.80}, c.h * 0.8);
    // The paler back row comes first and the front row covers part of it. Both use the same dice,
    // so the second row carries on the sequence instead of repeating the first one's outlines.
    Buildings(c, c.h * 0.82, 60, 150, {0.12, 0.20, 0.32}, {0.75, 0.85, 1.0}, 0.35);
    Buildings(c, c.h * 0.86, 120, 250, {0.08, 0.13, 0.22}, {0.85, 0.92, 1.0}, 0.5);
    Band(c, c.h * 0.86, c.h, {0.10, 0.12, 0.16}, {0.04, 0.05, 0.07});
}

void VineyardHills(Canvas& c) {
    Sky(c, {0.50, 0.70, 0.95}, {1.0, 0.90, 0.65}, c.h * 0.55);
    cairo_move_to(c.cr, 0, c.h * 0.52);
    cairo_curve_to(c.cr, c.w * 0.3, c.h * 0.38, c.w * 0.6, c.h * 0.62, c.w, c.h * 0.45);
    cairo_line_to(c.cr, c.w, c.h);
    cairo_line_to(c.cr, 0, c.h);
    cairo_close_path(c.cr);
    Rgb3(c.cr, 0.35, 0.55, 0.20);
    cairo_fill(c.cr);
    Rgb3(c.cr, 0.15, 0.35, 0.10);  // vine rows running to the horizon
    cairo_set_line_width(c.cr, 3);
    for (int r = -8; r <= 8; ++r) {
        // Rows are 6 pixels apart at the far end and 70 at the bottom, which gives the
        // perspective: row 8 runs from 48 to 560 right of the centre. Only the near end takes the
        // drift, so the rows swing about their far ends.
        cairo_move_to(c.cr, c.w * 0.5 + r * 6, c.h * 0.55);
        cairo_line_to(c.cr, c.w * 0.5 + r * 70 - c.drift, c.h);
    }
    cairo_stroke(c.cr);
    Rgb3(c.cr, 0.90, 0.85, 0.75);  // a farmhouse on the hill
    cairo_rectangle(c.cr, c.w * 0.72, c.h * 0.40, 34, 20);
    cairo_fill(c.cr);
    Shape(c.cr, {{c.w * 0.72 - 4, c.h * 0.40}, {c.w * 0.72 + 17, c.h * 0.34}, {c.w * 0.72 + 38, c.h * 0.40}},
          {0.65, 0.25, 0.15});
}

void MidnightLoop(Canvas& c) {
    Sky(c, {0.02, 0.02, 0.08}, {0.18, 0.15, 0.30}, c.h * 0.7);
    for (int k = 0; k < 7; ++k) {  // storm clouds
        Rgb3(c.cr, 0.12, 0.12, 0.20, 0.8);
        cairo_arc(c.cr, k * 80 - c.drift * 0.4, c.h * 0.12 + (k % 2) * 12, 50, 0, 2 * k_Pi);
        cairo_fill(c.cr);
    }
    Rgb3(c.cr, 0.85, 0.90, 1.0);  // lightning
    cairo_set_line_width(c.cr, 3);
    cairo_move_to(c.cr, c.w * 0.68, c.h * 0.16);
    cairo_line_to(c.cr, c.w * 0.64, c.h * 0.32);
    cairo_line_to(c.cr, c.w * 0.69, c.h * 0.34);
    cairo_line_to(c.cr, c.w * 0.62, c.h * 0.55);
    cairo_stroke(c.cr);
    Buildings(c, c.h * 0.70, 40, 120, {0.05, 0.05, 0.10}, {1.0, 0.85, 0.50}, 0.2);
    Band(c, c.h * 0.70, c.h, {0.05, 0.05, 0.10}, {0.01, 0.01, 0.03});
    for (int l = 0; l < 40; ++l) {  // the ring road's lamps sweeping round
        // The angle runs from 0.05π to about 0.93π on a flat ellipse, 260 by 60, so the row of
        // lamps rises to 60 pixels above the ellipse's centre line.
        const double a = k_Pi * (0.05 + l * 0.0225);
        Rgb3(c.cr, 1.0, 0.75, 0.35, 0.9);
        cairo_arc(c.cr, c.w * 0.5 + std::cos(a) * 260, c.h * 0.95 - std::sin(a) * 60, 1.8, 0, 2 * k_Pi);
        cairo_fill(c.cr);
    }
}

using Painter = void (*)(Canvas&);
// Indexed by city id, so the order must match the ids. A list that is too short would still
// compile and leave null painters at its end.
const Painter k_Painters[k_CityCount] = {Harborline, OldQuarter,  NeonBay,   CanyonRun, AlpinePass,    Riverside,
                                         Industria,  SunsetStrip, Fjordholm, Midtown,   VineyardHills, MidnightLoop};

std::string Upper(const char* text) {
    std::string s(text);
    // toupper is undefined for negative values other than EOF, so the byte goes through unsigned
    // char first.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

void Caption(cairo_t* cr, const GeneratorFonts& fonts, const std::string& text, double cx, double baseline) {
    UseFont(cr, fonts.Bold(), 44, 0.18);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the ink rather than the origin: with bearing 2, width 100 and cx 240 the text starts
    // at 188 and its ink runs from 190 to 290.
    const double x = cx - (e.x_bearing + e.width / 2);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    Rgb3(cr, 0.05, 0.04, 0.06, 0.9);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes first and keeps the path; the fill then covers its inner half, leaving 3
    // pixels of dark edge around the letters.
    cairo_stroke_preserve(cr);
    Rgb3(cr, 1.0, 1.0, 1.0);
    cairo_fill(cr);
    Rgb3(cr, 1.0, 0.70, 0.15);  // the amber underline of the game's menus
    cairo_rectangle(cr, x, baseline + 8, e.width, 4);
    cairo_fill(cr);
}

}  // namespace

void DrawCityCard(cairo_t* cr, const GeneratorFonts& fonts, int city, double width, double height, double progress) {
    if (city < 0 || city >= k_CityCount) return;
    cairo_save(cr);
    const double zoom = 1.08 - 0.08 * progress;  // a slow push out over the moment
    // Scales about the picture's centre: at progress 0 a scene 480 wide becomes 518.4, 19.2 past
    // each side, and at 1 it fits exactly. Above 1 it would no longer reach the edges.
    cairo_translate(cr, width / 2, height / 2);
    cairo_scale(cr, zoom, zoom);
    cairo_translate(cr, -width / 2, -height / 2);
    Canvas canvas{cr, width, height, 30.0 * progress, Dice(static_cast<unsigned>(city) + 1u)};
    k_Painters[city](canvas);
    cairo_restore(cr);
    cairo_save(cr);
    // Drawn after the restore, so the name keeps its size while the scene zooms. The second save
    // and restore keep the caption's font and line settings from the caller.
    Caption(cr, fonts, Upper(CityName(city)), width / 2, height * 0.86);
    cairo_restore(cr);
}
