/*
 * Draws side views of vehicles facing left, and speed streaks, from outlines held as fractions of
 * the vehicle's size. DrawVehicle saves the cairo state, sends bikes to DrawBike and other styles
 * to DrawCar, then restores the state. Both scale their points through Outline and paint from back
 * to front, beam first and lamps last. The helpers share one cairo path: a plain fill or stroke
 * empties it, and the arcs rely on that, since a leftover point would be joined to them by a line.
 */
#include "content/trailer/Silhouettes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double k_Pi = 3.14159265358979323846;

struct Pt {
    double x = 0.0;  // 0 front … 1 rear
    double y = 0.0;  // 0 ground … 1 roof
};

// Wheel sizes and places are fractions of the length, but a point's y is a fraction of the roof
// height: a saloon 200 long has a roof height of 68 and wheels of radius 15. The tables below fill
// the fields by position, so reordering fields changes what they mean.
struct Shape {
    double heightRatio = 0.35;  // roof height / length
    std::vector<Pt> body{};
    std::vector<Pt> glass{};
    double wheelFront = 0.17;
    double wheelRear = 0.80;
    double wheelRadius = 0.085;  // of the length
};

// Body outlines by family: a city hatch is tall and short, a saloon three boxes, a coupé all bonnet, a muscle
// car high at the rear, a wedge low and flat, a pickup a cab and a bed.
const Shape k_CityHatch{0.42,
                        {{0.0, 0.18},
                         {0.02, 0.42},
                         {0.18, 0.52},
                         {0.34, 0.58},
                         {0.46, 0.96},
                         {0.86, 0.98},
                         {0.97, 0.80},
                         {1.0, 0.45},
                         {0.99, 0.16}},
                        {{0.37, 0.60}, {0.48, 0.90}, {0.84, 0.91}, {0.93, 0.62}},
                        0.17,
                        0.80,
                        0.09};
const Shape k_Saloon{0.34,
                     {{0.0, 0.20},
                      {0.02, 0.50},
                      {0.24, 0.58},
                      {0.36, 0.62},
                      {0.46, 0.95},
                      {0.72, 0.97},
                      {0.82, 0.66},
                      {0.98, 0.62},
                      {1.0, 0.30},
                      {0.99, 0.18}},
                     {{0.39, 0.64}, {0.48, 0.90}, {0.71, 0.91}, {0.79, 0.66}},
                     0.17,
                     0.79,
                     0.075};
const Shape k_Coupe{
    0.31,
    {{0.0, 0.22}, {0.02, 0.45}, {0.40, 0.58}, {0.55, 0.95}, {0.75, 0.96}, {0.92, 0.66}, {1.0, 0.55}, {1.0, 0.22}},
    {{0.57, 0.62}, {0.60, 0.90}, {0.74, 0.91}, {0.86, 0.66}},
    0.16,
    0.80,
    0.075};
const Shape k_Muscle{
    0.34,
    {{0.0, 0.25}, {0.01, 0.55}, {0.36, 0.62}, {0.50, 0.96}, {0.74, 0.97}, {0.86, 0.72}, {1.0, 0.74}, {1.0, 0.25}},
    {{0.53, 0.66}, {0.56, 0.90}, {0.72, 0.91}, {0.82, 0.70}},
    0.16,
    0.80,
    0.085};
const Shape k_Wedge{
    0.25,
    {{0.0, 0.25}, {0.02, 0.38}, {0.42, 0.65}, {0.56, 0.98}, {0.78, 0.95}, {1.0, 0.72}, {1.0, 0.30}, {0.97, 0.20}},
    {{0.48, 0.68}, {0.58, 0.92}, {0.76, 0.90}, {0.88, 0.72}},
    0.17,
    0.81,
    0.075};
const Shape k_Pickup{
    0.40,
    {{0.0, 0.20}, {0.02, 0.52}, {0.28, 0.58}, {0.36, 0.97}, {0.60, 0.98}, {0.62, 0.62}, {1.0, 0.62}, {1.0, 0.20}},
    {{0.38, 0.62}, {0.43, 0.90}, {0.58, 0.90}, {0.58, 0.62}},
    0.16,
    0.80,
    0.09};

// Police cars borrow the saloon, and the light bar in DrawCar is placed for that roof. DrawVehicle
// sends bikes elsewhere, so the saloon is only their fallback. With no default label, a compiler
// can warn when a new style is left out.
const Shape& ShapeOf(BodyStyle style) {
    switch (style) {
        case BodyStyle::CityHatch:
            return k_CityHatch;
        case BodyStyle::Coupe:
            return k_Coupe;
        case BodyStyle::Muscle:
            return k_Muscle;
        case BodyStyle::Wedge:
            return k_Wedge;
        case BodyStyle::Pickup:
            return k_Pickup;
        case BodyStyle::Saloon:
        case BodyStyle::Police:
        case BodyStyle::Bike:
            break;
    }
    return k_Saloon;
}

const Rgb k_Body{0.04, 0.04, 0.06};
const Rgb k_Glass{0.16, 0.20, 0.28};
const Rgb k_Tyre{0.02, 0.02, 0.02};
const Rgb k_Rim{0.55, 0.57, 0.62};
const Rgb k_Beam{1.0, 0.95, 0.80};
const Rgb k_TailLight{1.0, 0.12, 0.08};
const Rgb k_PoliceRed{1.0, 0.1, 0.1};
const Rgb k_PoliceBlue{0.15, 0.35, 1.0};

void SetRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Leaves a closed path and paints nothing; the caller fills or strokes it. y is flipped because
// cairo's grows downward: point 0.46, 0.95 with x 50, ground 300, length 200 and height 68 lands
// on 142, 235.4.
void Outline(cairo_t* cr, const std::vector<Pt>& pts, double x, double groundY, double length, double height) {
    cairo_new_path(cr);
    for (const Pt& p : pts) cairo_line_to(cr, x + p.x * length, groundY - p.y * height);
    cairo_close_path(cr);
}

void Wheel(cairo_t* cr, double cx, double cy, double r, double turn) {
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * k_Pi);
    SetRgb(cr, k_Tyre);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.62, 0.0, 2.0 * k_Pi);
    SetRgb(cr, k_Rim);
    cairo_fill(cr);
    SetRgb(cr, k_Tyre);
    // At least 1 pixel, so the spokes stay visible on small wheels. They end at 0.6 r, just inside
    // the rim's 0.62 r.
    cairo_set_line_width(cr, std::max(1.0, r * 0.12));
    for (int s = 0; s < 5; ++s) {
        const double a = turn + s * 2.0 * k_Pi / 5.0;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6);
    }
    cairo_stroke(cr);
}

// A soft cone of light ahead of the front.
void Beam(cairo_t* cr, double x, double y, double reach, double strength) {
    if (strength <= 0.0) return;
    // The front faces left, so the light runs toward smaller x. At reach 180 the cone opens from 9
    // pixels high at the lamp to 46.8 at its far end.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x - reach, y);
    cairo_pattern_add_color_stop_rgba(p, 0.0, k_Beam.r, k_Beam.g, k_Beam.b, 0.55 * strength);
    cairo_pattern_add_color_stop_rgba(p, 1.0, k_Beam.r, k_Beam.g, k_Beam.b, 0.0);
    cairo_move_to(cr, x, y - reach * 0.02);
    cairo_line_to(cr, x - reach, y - reach * 0.12);
    cairo_line_to(cr, x - reach, y + reach * 0.14);
    cairo_line_to(cr, x, y + reach * 0.03);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A glow with no solid disc: it fades from 0.9 opacity at the centre to nothing at 3 r.
void Lamp(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0.0, x, y, r * 3.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, c.r, c.g, c.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, y, r * 3.0, 0.0, 2.0 * k_Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

void DrawCar(cairo_t* cr, BodyStyle style, double x, double groundY, double length, const VehicleLook& look) {
    const Shape& s = ShapeOf(style);
    const double h = s.heightRatio * length;
    const double r = s.wheelRadius * length;
    // Painted first so the body covers the root of the beam; 0.4 h is also the height of the front
    // lamp below.
    Beam(cr, x + 0.01 * length, groundY - 0.4 * h, length * 0.9, look.beams);

    Outline(cr, s.body, x, groundY, length, h);
    SetRgb(cr, k_Body);
    cairo_fill_preserve(cr);
    SetRgb(cr, look.rim, 0.85);
    cairo_set_line_width(cr, std::max(1.0, length * 0.008));
    cairo_stroke(cr);
    Outline(cr, s.glass, x, groundY, length, h);
    SetRgb(cr, k_Glass);
    cairo_fill(cr);

    Wheel(cr, x + s.wheelFront * length, groundY - r, r, look.wheelTurn);
    Wheel(cr, x + s.wheelRear * length, groundY - r, r, look.wheelTurn);
    Lamp(cr, x + length * 0.99, groundY - 0.45 * h, length * 0.012, k_TailLight);
    Lamp(cr, x + length * 0.015, groundY - 0.4 * h, length * 0.012, k_Beam);

    if (style == BodyStyle::Police) {
        // 0.97 h is about the saloon's roof line, so the bar sits on it from 0.56 to 0.68 of the
        // length. Its lamps lie at a quarter and three quarters of the bar and swap colours with
        // lightBarRed.
        const double barY = groundY - 0.97 * h;
        const double barX = x + 0.56 * length;
        cairo_rectangle(cr, barX, barY - length * 0.03, length * 0.12, length * 0.03);
        SetRgb(cr, k_Body);
        cairo_fill(cr);
        Lamp(cr, barX + length * 0.03, barY - length * 0.015, length * 0.014,
             look.lightBarRed ? k_PoliceRed : k_PoliceBlue);
        Lamp(cr, barX + length * 0.09, barY - length * 0.015, length * 0.014,
             look.lightBarRed ? k_PoliceBlue : k_PoliceRed);
    }
}

// A faired sports bike with its rider tucked in.
void DrawBike(cairo_t* cr, double x, double groundY, double length, const VehicleLook& look) {
    const double r = 0.17 * length;
    // The unit for y is half the length here, not the full height, so the rider's points go above
    // 1 and the helmet's centre lies at 1.48 h.
    const double h = 0.5 * length;
    Beam(cr, x + 0.05 * length, groundY - 0.62 * h, length * 1.1, look.beams);
    const std::vector<Pt> fairing = {{0.06, 0.62}, {0.16, 0.92}, {0.30, 0.98}, {0.50, 0.86}, {0.74, 0.84},
                                     {0.95, 0.80}, {0.90, 0.60}, {0.62, 0.45}, {0.36, 0.40}, {0.14, 0.44}};
    const std::vector<Pt> rider = {{0.36, 0.98}, {0.30, 1.25}, {0.40, 1.42}, {0.56, 1.30},
                                   {0.70, 1.02}, {0.78, 0.70}, {0.62, 0.66}, {0.52, 0.90}};
    Outline(cr, rider, x, groundY, length, h);
    SetRgb(cr, k_Body);
    cairo_fill_preserve(cr);
    SetRgb(cr, look.rim, 0.7);
    cairo_set_line_width(cr, std::max(1.0, length * 0.01));
    cairo_stroke(cr);
    cairo_arc(cr, x + 0.30 * length, groundY - 1.48 * h, 0.075 * length, 0.0, 2.0 * k_Pi);  // helmet
    SetRgb(cr, k_Body);
    cairo_fill_preserve(cr);
    SetRgb(cr, look.rim, 0.9);
    cairo_stroke(cr);
    // The wheels go between rider and fairing, so that the fairing overlaps their tops.
    Wheel(cr, x + 0.16 * length, groundY - r, r, look.wheelTurn);
    Wheel(cr, x + 0.84 * length, groundY - r, r, look.wheelTurn);
    Outline(cr, fairing, x, groundY, length, h);
    SetRgb(cr, k_Body);
    cairo_fill_preserve(cr);
    SetRgb(cr, look.rim, 0.85);
    // Stroked at the line width Wheel last set for its spokes, so moving the wheel calls changes
    // this edge.
    cairo_stroke(cr);
    Lamp(cr, x + 0.07 * length, groundY - 0.68 * h, length * 0.015, k_Beam);
    Lamp(cr, x + 0.95 * length, groundY - 0.74 * h, length * 0.014, k_TailLight);
}

}  // namespace

// x is the front end of either kind. A bike gets 0.62 of the given length, so 200 draws one 124
// long. cairo_save does not cover the current path, so the caller should have none pending.
void DrawVehicle(cairo_t* cr, BodyStyle style, double x, double groundY, double length, const VehicleLook& look) {
    cairo_save(cr);
    if (style == BodyStyle::Bike)
        DrawBike(cr, x, groundY, length * 0.62, look);
    else
        DrawCar(cr, style, x, groundY, length, look);
    cairo_restore(cr);
}

void DrawSpeedStreaks(cairo_t* cr, double x, double groundY, double length, double height, const Rgb& colour,
                      unsigned seed) {
    cairo_save(cr);
    // The same seed gives the same streaks. Each one takes two steps of the sequence, first for
    // its height above the ground, then for its length.
    unsigned state = seed * 2654435761u + 1u;
    for (int i = 0; i < 9; ++i) {
        state = state * 1664525u + 1013904223u;
        const double y = groundY - height * double(state >> 8) / double(1u << 24);
        state = state * 1664525u + 1013904223u;
        // Lengths run from 0.4 to just under 1.0 of `length`. The gradient is made anew for each
        // streak so that it fades out exactly at that streak's end.
        const double len = length * (0.4 + 0.6 * double(state >> 8) / double(1u << 24));
        cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + len, y);
        cairo_pattern_add_color_stop_rgba(p, 0.0, colour.r, colour.g, colour.b, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1.0, colour.r, colour.g, colour.b, 0.0);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 1.0 + (i % 3));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
}
