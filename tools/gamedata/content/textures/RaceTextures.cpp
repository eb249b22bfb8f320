/*
 * Paints the textures for cars, race effects, decals, the garage, service vehicles and pick-ups,
 * and turns them into pack entries. Each painter in the unnamed namespace returns one finished
 * Picture: most hand Draw a lambda that works on a Cairo context, while CarShadow and Puff start
 * from Plain and set the alpha texel by texel. The builder functions at the end call the painters,
 * pair the results with texture ids and return them as lists. Painters keep no state between
 * calls, so builders can run in any order, but inside a builder the loop index or running counter
 * decides which picture gets which id.
 */
#include "content/textures/RaceTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/textures/CarBodies.h"
#include "content/textures/Picture.h"
#include "ids/TextureIds.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;

// A soft round spot of one colour: alpha falls from `core` at the centre to 0 at the edge.
Picture Glow(int side, Rgb colour, double core, double hardness = 1.0) {
    // The lambda captures by value, so the colour and both strengths are copies that hold for as
    // long as Draw keeps the function.
    return Draw(side, side, [=](cairo_t* cr, double w, double h) {
        // Both circles share the centre and the outer one touches the picture's sides. Cairo pads
        // a gradient with its last stop, so the corners beyond the circle take alpha 0.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, core);
        // Hardness moves this middle stop outward: 1.0 puts 60% of the core alpha at 0.3 of the
        // radius, 2.0 puts it at 0.6, which gives a wider bright middle. Keep hardness below about
        // 3.3, or the stop reaches the rim and the fade to 0 is lost.
        cairo_pattern_add_color_stop_rgba(g, 0.3 * hardness, colour.r, colour.g, colour.b, core * 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        // The context took its own reference in cairo_set_source, so this only gives up ours.
        // Every gradient created in these painters needs the same release.
        cairo_pattern_destroy(g);
    });
}

// The shadow under a car: dark and even under the body, with a soft rim. The rounded-square outline (a
// superellipse of power 4) fills the corners of the quad, which is stretched over the car's footprint.
Picture CarShadow(int side) {
    constexpr double k_SolidUpTo = 0.8;
    Picture p = Plain(side, side, 0, 0, 0, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance from the centre line, taken at the texel's middle and scaled so that the
            // picture's edge is 1. For side 64, x = 0 and x = 63 both give 0.984, so the shadow is
            // symmetric.
            const double u = std::fabs((x + 0.5) * 2.0 / side - 1.0);
            const double v = std::fabs((y + 0.5) * 2.0 / side - 1.0);
            // On an axis d is simply u or v, but on the diagonal it is 1.19 × u, so the body stays
            // solid to u = 0.67 there and fades out by 0.84. A circle would end at 0.71.
            const double d = std::pow(std::pow(u, 4.0) + std::pow(v, 4.0), 0.25);
            const double t = std::clamp((d - k_SolidUpTo) / (1.0 - k_SolidUpTo), 0.0, 1.0);
            // A smoothstep from opaque at d = 0.8 to clear at d = 1: d = 0.9 gives t = 0.5 and an
            // alpha of about 128. Only alpha is written, because Plain already left the colour
            // black.
            p.At(x, y)[3] = static_cast<uint8_t>(std::lround(255.0 * (1.0 - t * t * (3.0 - 2.0 * t))));
        }
    }
    return p;
}

// Adds the outline of the text to the current path, centred on (cx, cy), and paints nothing. The
// caller sets a colour and fills or strokes afterwards, so any earlier path must have been
// consumed first or it is painted along with the text.
void Text(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the inked box rather than the advance width. With width 10, x_bearing 1 and cx 16
    // the origin lands at 10 and the ink covers 11 to 21, whose middle is 16. The vertical bearing
    // is normally negative, as the ink rises above the baseline.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
}

// Appends one closed outline to the current path without painting it, so a caller can gather
// several polygons and fill them together, as the chevrons in Decal do.
void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    // Closing joins the last point to the first, which gives a stroked outline a proper corner
    // there.
    cairo_close_path(cr);
}

// Place numbers 1-8, one a column of 32 pixels, white with a dark outline.
// The places 1-8 floated over the rivals: a square cell each, the figure small in its middle, since the race
// draws a cell at a fixed share of the view whatever the car's distance.
Picture PlaceNumbers() {
    return Draw(256, 32, [](cairo_t* cr, double, double h) {
        for (int i = 0; i < 8; ++i) {
            // The figure's centre is the middle of its 32-pixel cell: 16 for the first, 240 for
            // the eighth.
            Text(cr, std::to_string(i + 1), i * 32 + 16, h / 2, 13);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_set_line_width(cr, 2);
            // The dark stroke goes down first and keeps the path, then the white fill covers the
            // stroke's inner half. One pixel of the 2-pixel line stays visible outside the figure,
            // so the thin strokes of the digits are not eaten away. The fill then clears the path
            // for the next figure.
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
    });
}

// One sheet with three regions: tread in the top half, a tyre's sidewall at bottom left and the
// underbody at bottom right. Later shapes cover earlier ones, so the order of the fills matters.
Picture TyresAndUnderbody() {
    return Draw(128, 128, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.14, 0.14, 0.15);  // opaque throughout: no pixel of it is drawn blended
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);  // tread across the top half
        cairo_rectangle(cr, 0, 0, w, h / 2);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.18, 0.18, 0.18);
        // Each tread block is a chevron 4 pixels thick whose point reaches 4 pixels to the right
        // at a quarter of the height. A step of 8 leaves 4-pixel grooves, and because 128 is a
        // multiple of 8 the pattern continues across the left and right edges.
        for (double x = 0; x < w; x += 8) {
            Polygon(cr, {{x, 4}, {x + 4, 4}, {x + 8, h / 4}, {x + 4, h / 2 - 4}, {x, h / 2 - 4}, {x + 4, h / 4}});
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);  // sidewall, bottom left
        cairo_arc(cr, w / 4, h * 0.75, w / 4 - 2, 0, 2 * k_Pi);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.7, 0.7, 0.72);
        // The rim, 16 pixels in radius, is painted over the middle of the 30-pixel tyre disc.
        cairo_arc(cr, w / 4, h * 0.75, w / 8, 0, 2 * k_Pi);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.21);  // underbody, bottom right
        cairo_rectangle(cr, w / 2, h / 2, w / 2, h / 2);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_rectangle(cr, w * 0.7, h / 2, 8, h / 2);  // exhaust
        cairo_fill(cr);
    });
}

// A vertical streak 3 pixels wide in the middle of a clear picture, fading in from nothing at the
// top to 0.8 alpha at the bottom. The clear sides keep filtering from cutting the streak off hard.
Picture RainDrop() {
    return Draw(16, 64, [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 0.85, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.85, 1, 0.8);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, w / 2 - 1.5, 0, 3, h);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
}

// Three lines through the centre, 60 degrees apart, make the six arms. Their 13-pixel reach leaves
// a clear border inside the 32-pixel picture.
Picture Snowflake() {
    return Draw(32, 32, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 3; ++i) {
            const double a = i * k_Pi / 3;
            cairo_move_to(cr, w / 2 - 13 * std::cos(a), h / 2 - 13 * std::sin(a));
            cairo_line_to(cr, w / 2 + 13 * std::cos(a), h / 2 + 13 * std::sin(a));
        }
        // All three lines are stroked as one path, so the crossing is covered once. Separate
        // strokes at 0.95 alpha would build up to a more opaque spot in the middle.
        cairo_stroke(cr);
    });
}

// A puff of smoke or dust: overlapping soft blobs, varied by seed. Every texel keeps the puff's colour, the blobs
// only shape the alpha, so filtering toward the transparent edge fades the puff instead of darkening it.
Picture Puff(Rgb colour, uint32_t seed, double alpha) {
    constexpr int k_Side = 64;
    constexpr int k_Blobs = 6;
    constexpr double k_Radius = 18.0;
    double cx[k_Blobs] = {};
    double cy[k_Blobs] = {};
    uint32_t s = seed;
    for (int i = 0; i < k_Blobs; ++i) {
        // One generator step per blob. Unsigned arithmetic wraps by definition, so a given seed
        // yields the same puff on every run.
        s = s * 1664525u + 1013904223u;
        // The two top bytes of the state place the blob within 10 pixels of the centre on each
        // axis. With a radius of 18 it reaches at most 28 pixels out of the 32 available, so the
        // outer 4 pixels stay transparent and no blob is cut off at the border.
        cx[i] = k_Side / 2 + ((s >> 24) / 255.0 - 0.5) * 20;
        cy[i] = k_Side / 2 + (((s >> 16) & 0xff) / 255.0 - 0.5) * 20;
    }
    // The channels must lie in 0 to 1, since they are scaled and truncated to a byte: 0.85 becomes
    // 216. Alpha starts at 0 and is the only channel the loop below changes.
    Picture p = Plain(k_Side, k_Side, static_cast<uint8_t>(colour.r * 255), static_cast<uint8_t>(colour.g * 255),
                      static_cast<uint8_t>(colour.b * 255), 0);
    for (int y = 0; y < k_Side; ++y) {
        for (int x = 0; x < k_Side; ++x) {
            // Each blob laid over the others: a radial ramp from alpha at its centre to 0 at its radius.
            double a = 0.0;
            for (int i = 0; i < k_Blobs; ++i) {
                const double d = std::hypot(x + 0.5 - cx[i], y + 0.5 - cy[i]) / k_Radius;
                const double blob = d < 1.0 ? alpha * (1.0 - d) : 0.0;
                // The usual "over" rule for alpha: two blobs of 0.5 give 0.75, never more than 1
                // as long as alpha is at most 1. The result equals one minus the product of the
                // blobs' clear parts, so the order of the blobs does not matter.
                a = blob + a * (1.0 - blob);
            }
            p.At(x, y)[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return p;
}

// One frame of a flickering flame. The base and the gradient are the same in every frame and only
// the tip moves sideways.
Picture Flame(int frame) {
    return Draw(64, 64, [frame](cairo_t* cr, double w, double h) {
        // Frames 0 to 3 lean by -4.5, -1.5, 1.5 and 4.5 pixels, evenly spread about the upright
        // position.
        const double lean = (frame - 1.5) * 3;
        // The small inner circle sits lower than the outer one, so the hot core lies near the foot
        // of the flame and the colour runs from pale yellow through orange to a clear red.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.7, 2, w / 2, h * 0.6, 28);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 0.6, 0.1, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.1, 0, 0);
        cairo_set_source(cr, g);
        cairo_move_to(cr, w * 0.2, h * 0.85);
        // The first curve climbs the left side to the tip, the second comes down the right, and
        // closing the path makes the flat foot. The control points next to the tip share its x, so
        // both sides arrive there vertically and form a sharp point.
        cairo_curve_to(cr, w * 0.15, h * 0.4, w / 2 + lean, h * 0.2, w / 2 + lean, h * 0.05);
        cairo_curve_to(cr, w / 2 + lean, h * 0.25, w * 0.9, h * 0.4, w * 0.8, h * 0.85);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
}

// Rays of equal length spread evenly round the centre and stroked as a single path. With no rays
// the loop is skipped and the picture stays transparent.
Picture Spark(int rays) {
    return Draw(32, 32, [rays](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 1, 0.85, 0.4, 1);
        cairo_set_line_width(cr, 1.5);
        for (int i = 0; i < rays; ++i) {
            // The product with k_Pi is formed first, in double, so dividing by the integer count
            // loses nothing: with 8 rays, i = 1 gives 45 degrees.
            const double a = 2 * k_Pi * i / rays;
            cairo_move_to(cr, w / 2, h / 2);
            cairo_line_to(cr, w / 2 + 14 * std::cos(a), h / 2 + 14 * std::sin(a));
        }
        cairo_stroke(cr);
    });
}

// A horizontal band 6 pixels high in a 16-pixel picture. It fades in from a clear tail on the
// left, reaches the given colour at 80% of the length and ends in an opaque white head on the
// right.
Picture Streak(Rgb colour) {
    return Draw(64, 16, [colour](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.8, colour.r, colour.g, colour.b, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, 0, h / 2 - 3, w, 6);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
}

// Bars 3 pixels high with a 1-pixel clear gap between them, and a clear margin of 3 pixels on both
// sides so the mark's long edges filter softly.
Picture TyreMark(double alpha, Rgb colour) {
    return Draw(32, 64, [=](cairo_t* cr, double w, double h) {
        for (double y = 0; y < h; y += 4) {
            // Sine of the row number, in radians, makes the bars uneven. The factor stays between
            // 0.4 and 1, so an alpha of 0.8 varies from 0.32 to 0.8.
            cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha * (0.7 + 0.3 * std::sin(y)));
            cairo_rectangle(cr, 3, y, w - 6, 3);
            cairo_fill(cr);
        }
    });
}

Picture FlareDisc(int i) {
    // One tint per disc, so i must be 0 to 3; widening the lens flare id range needs more entries
    // here. Being static, the table can be used in the lambda without a capture.
    static const Rgb k_Tints[] = {{1, 0.95, 0.8}, {0.6, 0.8, 1}, {0.8, 1, 0.7}, {1, 0.7, 0.9}};
    return Draw(64, 64, [i](cairo_t* cr, double w, double h) {
        const Rgb c = k_Tints[i];
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2 - 1);
        const double ring = i == 1 ? 0.85 : 0.0;  // disc 1 is a ring
        // Disc 1 is almost clear in the middle, peaks at 0.6 alpha at 85% of the radius and drops
        // to 0 at the rim. The others start at 0.7, fall to 0.3 at 70% of the radius and end at 0
        // as well.
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, ring > 0 ? 0.05 : 0.7);
        cairo_pattern_add_color_stop_rgba(g, ring > 0 ? ring : 0.7, c.r, c.g, c.b, ring > 0 ? 0.6 : 0.3);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    });
}

// --- Decals ----------------------------------------------------------------------------------------------

// Decal d (0-18): racing numbers, stars, bolts, flames, chequers, chevrons, a target; white with a dark edge on
// transparent, so they sit on any paint.
Picture Decal(int d) {
    return Draw(64, 64, [d](cairo_t* cr, double w, double h) {
        const double cx = w / 2;
        const double cy = h / 2;
        // The remainder picks the motif and the quotient, further down, the colour. So decal 9 is
        // motif 2, the bolt, in the second colour. Apart from the roundel, each case only builds a
        // path and leaves the painting to the shared code after the switch.
        const int kind = d % 7;
        switch (kind) {
            case 0: {  // a racing number in a roundel
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_arc(cr, cx, cy, 28, 0, 2 * k_Pi);
                cairo_fill(cr);
                // Integer division comes first, so decals 0, 7 and 14 read 7, 10 and 13.
                Text(cr, std::to_string(d / 7 * 3 + 7), cx, cy, 32);
                cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
                cairo_fill(cr);
                // The roundel has painted itself in its own two colours, so it leaves before the
                // shared fill and outline.
                return;
            }
            case 1:  // a star
                for (int i = 0; i < 10; ++i) {
                    const double a = -k_Pi / 2 + i * k_Pi / 5;
                    // Points alternate between the outer and inner radius in steps of 36 degrees.
                    // The first is at -90 degrees, which is upward because y grows downward: (32,
                    // 4).
                    const double r = i % 2 ? 12 : 28;
                    if (i == 0)
                        cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
                    else
                        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
                }
                cairo_close_path(cr);
                break;
            case 2:  // a lightning bolt
                Polygon(cr, {{36, 2}, {14, 36}, {30, 36}, {24, 62}, {50, 24}, {34, 24}});
                break;
            case 3:  // flames licking back
                // Each tongue leaves the left side, comes to a point at x = 62 and returns 10
                // pixels below its start. The next one lies 14 pixels lower.
                for (int i = 0; i < 3; ++i) {
                    cairo_move_to(cr, 2, 20 + i * 14);
                    cairo_curve_to(cr, 30, 10 + i * 14, 40, 24 + i * 14, 62, 14 + i * 14);
                    cairo_curve_to(cr, 44, 30 + i * 14, 30, 24 + i * 14, 2, 30 + i * 14);
                    cairo_close_path(cr);
                }
                break;
            case 4:  // a chequered flag
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                        if ((x + y) % 2 == 0) cairo_rectangle(cr, 8 + x * 12, 8 + y * 12, 12, 12);
                cairo_rectangle(cr, 6, 6, 52, 2);
                break;
            case 5:  // chevrons
                for (int i = 0; i < 3; ++i)
                    Polygon(cr, {{6 + i * 18, 8},
                                 {16 + i * 18, 8},
                                 {28 + i * 18, 32},
                                 {16 + i * 18, 56},
                                 {6 + i * 18, 56},
                                 {18 + i * 18, 32}});
                break;
            default:  // a target
                cairo_arc(cr, cx, cy, 28, 0, 2 * k_Pi);
                // Drawn backwards, against the outer circle, so that under Cairo's default winding
                // rule the two cancel and the middle of the ring stays open. With a plain
                // cairo_arc the whole disc would be filled.
                cairo_arc_negative(cr, cx, cy, 20, 2 * k_Pi, 0);
                // Without a new sub-path Cairo would draw a line from the ring to the start of the
                // inner disc.
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, 10, 0, 2 * k_Pi);
                break;
        }
        // Each family in its own colour across the set: white, amber, red.
        const double tone = d / 7;
        // The tone comes from an integer division, so comparing the double for equality is exact.
        // Decals 0 to 6 get white, 7 to 13 (1, 0.7, 0.1) and 14 to 20 (1, 0.2, 0.1).
        cairo_set_source_rgb(cr, 1.0, tone == 1 ? 0.7 : (tone == 2 ? 0.2 : 1.0), tone == 0 ? 1.0 : 0.1);
        // Here the outline is stroked over the fill, so the dark edge lies half inside the shape,
        // unlike the place numbers, where the fill comes last.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.05, 0.05, 0.05, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
}

// --- Garage --------------------------------------------------------------------------------------------------

Picture GarageRoom(int i) {
    return Draw(128, 128, [i](cairo_t* cr, double w, double h) {
        // Each case paints the whole square first, so these pictures are opaque. An index above 10
        // falls through to the hazard stripes.
        switch (i) {
            case 0:  // epoxy floor with a painted bay line
                cairo_set_source_rgb(cr, 0.32, 0.33, 0.35);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 0.95, 0.7, 0.1);
                cairo_rectangle(cr, 0, h - 10, w, 6);
                cairo_fill(cr);
                break;
            case 1:  // block wall
                cairo_set_source_rgb(cr, 0.55, 0.56, 0.6);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 0.42, 0.43, 0.47);
                // Every second course starts 16 pixels further right, half a block: the course at
                // y = 0 has joints at 0, 32, 64 and 96, the one at y = 16 at 16, 48, 80 and 112.
                for (double y = 0; y < h; y += 16)
                    for (double x = ((static_cast<int>(y) / 16) % 2) * 16.0; x < w; x += 32) {
                        cairo_rectangle(cr, x, y, 31, 1);
                        cairo_rectangle(cr, x, y, 1, 16);
                    }
                cairo_fill(cr);
                break;
            case 2:  // roller door
                cairo_set_source_rgb(cr, 0.7, 0.7, 0.72);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 0.5, 0.5, 0.52);
                for (double y = 0; y < h; y += 8) cairo_rectangle(cr, 0, y, w, 2);
                cairo_fill(cr);
                break;
            case 3:  // ceiling with a strip lamp
                cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 1, 1, 0.95);
                cairo_rectangle(cr, 20, h / 2 - 4, w - 40, 8);
                cairo_fill(cr);
                break;
            case 4:  // tool board
                cairo_set_source_rgb(cr, 0.65, 0.5, 0.3);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
                // The remainders vary the tools: tops alternate between 20 and 30, and lengths
                // cycle through 50, 60 and 70. The lowest foot is at 100, well inside the board.
                for (int k = 0; k < 6; ++k) cairo_rectangle(cr, 10 + k * 19, 20 + (k % 2) * 10, 6, 50 + (k % 3) * 10);
                cairo_fill(cr);
                break;
            case 5:  // tyre stack
                cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 0.22, 0.22, 0.22);
                for (double y = 0; y < h; y += 32) cairo_rectangle(cr, 0, y, w, 4);
                cairo_fill(cr);
                break;
            case 6:  // a poster in the game's amber
                cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 1.0, 0.7, 0.15);
                Text(cr, "Z5", w / 2, h / 2, 52);
                cairo_fill(cr);
                break;
            case 7:  // shelves
                cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
                cairo_paint(cr);
                for (int k = 0; k < 4; ++k) {
                    cairo_set_source_rgb(cr, 0.7, 0.7, 0.72);
                    cairo_rectangle(cr, 0, 28 + k * 32, w, 4);
                    cairo_fill(cr);
                    cairo_set_source_rgb(cr, 0.2 + 0.15 * k, 0.3, 0.6 - 0.1 * k);
                    // The box's foot, 8 + 20 + 32k, is exactly the shelf's top edge at 28 + 32k,
                    // so change the two together. Boxes step 20 pixels right per shelf and shift
                    // from blue towards red.
                    cairo_rectangle(cr, 12 + k * 20, 8 + k * 32, 20, 20);
                    cairo_fill(cr);
                }
                break;
            case 8:  // turntable plate
                cairo_set_source_rgb(cr, 0.25, 0.25, 0.27);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 0.45, 0.45, 0.48);
                cairo_set_line_width(cr, 2);
                for (double r = 8; r < w / 2; r += 10) {
                    // Each ring is stroked on its own, because a second arc added to the same path
                    // would be joined to the first by a line.
                    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * k_Pi);
                    cairo_stroke(cr);
                }
                break;
            case 9:  // window to the street at night
                cairo_set_source_rgb(cr, 0.05, 0.07, 0.15);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 1, 0.8, 0.4);
                for (int k = 0; k < 10; ++k) cairo_rectangle(cr, 6 + k * 12, 70 + (k % 3) * 8, 3, 3);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 0.4, 0.4, 0.42);
                cairo_set_line_width(cr, 6);
                // A 6-pixel line centred 3 pixels in covers exactly the outer 6 pixels. The frame
                // and the middle bar come after the lights, so they cover any light behind them.
                cairo_rectangle(cr, 3, 3, w - 6, h - 6);
                cairo_move_to(cr, w / 2, 0);
                cairo_line_to(cr, w / 2, h);
                cairo_stroke(cr);
                break;
            case 10:  // workbench top
                cairo_set_source_rgb(cr, 0.5, 0.36, 0.2);
                cairo_paint(cr);
                cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.5);
                for (double y = 3; y < h; y += 7) cairo_rectangle(cr, 0, y, w, 1);
                cairo_fill(cr);
                break;
            default:  // hazard stripes
                cairo_set_source_rgb(cr, 0.95, 0.75, 0.1);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
                // Stripes rise to the right at 45 degrees, shifted by the full height between foot
                // and top, so they must start at -h to cover the upper left corner. The period of
                // 32 divides both sides of the picture, so the pattern tiles.
                for (double x = -h; x < w; x += 32) {
                    Polygon(cr, {{x, h}, {x + 16, h}, {x + 16 + h, 0}, {x + h, 0}});
                    cairo_fill(cr);
                }
                break;
        }
    });
}

// Tuning button b (0-20): a rounded plate with a level mark, in three families of seven.
Picture TuningButton(int b) {
    return Draw(64, 64, [b](cairo_t* cr, double w, double h) {
        const int family = b / 7;
        // Number of bright bars, 0 to 6. Button 9, for instance, has family 1 and level 2: a blue
        // plate with two bright bars and four faint ones.
        const int level = b % 7;
        const Rgb plate = family == 0 ? Rgb{0.85, 0.55, 0.1} : family == 1 ? Rgb{0.2, 0.5, 0.8} : Rgb{0.35, 0.65, 0.3};
        cairo_new_sub_path(cr);
        // The four corner arcs run clockwise from the top left, and Cairo adds the straight sides
        // itself by joining each arc to the end of the one before. The plate spans 2 to 62, which
        // leaves room for the outline.
        cairo_arc(cr, 12, 12, 10, k_Pi, 1.5 * k_Pi);
        cairo_arc(cr, w - 12, 12, 10, 1.5 * k_Pi, 2 * k_Pi);
        cairo_arc(cr, w - 12, h - 12, 10, 0, 0.5 * k_Pi);
        cairo_arc(cr, 12, h - 12, 10, 0.5 * k_Pi, k_Pi);
        cairo_close_path(cr);
        SetRgb(cr, plate);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            cairo_set_source_rgba(cr, 1, 1, 1, k < level ? 1.0 : 0.3);
            // Top and height change by the same 4 pixels per bar, so every bar stands on row h -
            // 12. The first is 6 pixels high, the sixth 26.
            cairo_rectangle(cr, 10 + k * 8, h - 18 - k * 4, 6, 6 + k * 4);
            cairo_fill(cr);
        }
    });
}

// A red and a blue lens, each 28 by 24 pixels, on an opaque dark housing that shows as a 4-pixel
// gap between them.
Picture RoofLight() {
    return Draw(64, 32, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.17);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        cairo_rectangle(cr, 2, 4, w / 2 - 4, h - 8);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.3, 0.95);
        cairo_rectangle(cr, w / 2 + 2, 4, w / 2 - 4, h - 8);
        cairo_fill(cr);
    });
}

// White lettering between two amber edge lines on a dark, slightly transparent ground. The text
// colour is set after Text, which only builds the path.
Picture Banner() {
    return Draw(256, 64, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 0.05, 0.05, 0.07, 0.85);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1.0, 0.7, 0.15);
        cairo_rectangle(cr, 0, 0, w, 4);
        cairo_rectangle(cr, 0, h - 4, w, 4);
        cairo_fill(cr);
        Text(cr, "NEW CAR", w / 2, h / 2, 34);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    });
}

Picture Curtain() {
    return Draw(128, 128, [](cairo_t* cr, double w, double h) {
        for (double x = 0; x < w; x += 16) {
            // Each 16-pixel fold has a gradient of its own, dark at both ends and bright in the
            // middle. Neighbouring folds meet in the same dark red, and so do the left and right
            // edges of the picture.
            cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + 16, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.02, 0.05);
            cairo_pattern_add_color_stop_rgb(g, 0.5, 0.6, 0.08, 0.12);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.25, 0.02, 0.05);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, x, 0, 16, h);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    });
}

// --- Police and traffic bodies ----------------------------------------------------------------------------------

void FillRect(cairo_t* cr, const BodyRect& r, double grey) {
    // x1 and y1 are the far edges, not the size. The call leaves the grey as the current colour,
    // so a caller must set its own before drawing details.
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_fill(cr);
}

// Body k in the bands of a car body texture, in greys (and the lights' own colours) that the body's panel
// colours tint: door seams, handles and a rubbing strip along the flanks; bonnet and boot seams from above (the
// police with their roof number); grille and headlights at the front; tail lights and the number plate behind.
Picture ServiceBody(int k) {
    const bool police = k < 3;
    return Draw(k_CarBodySide, k_CarBodySide, [k, police](cairo_t* cr, double, double) {
        // The flank details below use fixed rows (8, 26, 60, 82) and the streak on the glass fixed
        // rows 208 to 240, while the roof, front and rear details are offset from their band's y0.
        // Moving the side or glass band therefore means adjusting those numbers by hand.
        const BodyRect side = k_BodySidePanel;
        const BodyRect top = k_BodyTopPanel;
        FillRect(cr, side, 0.93);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.47);
        for (const double x : {92.0, 152.0}) cairo_rectangle(cr, x, 8, 1.5, 66);  // door seams
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
        for (const double x : {126.0, 182.0}) cairo_rectangle(cr, x, 26, 10, 3);  // door handles
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.62, 0.62, 0.64);
        cairo_rectangle(cr, 0, 60, side.x1, 5);  // rubbing strip
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.72, 0.72, 0.74);
        cairo_rectangle(cr, 0, 82, side.x1, side.y1 - 82);  // sills
        cairo_fill(cr);

        FillRect(cr, top, 0.95);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.52);
        for (const double x : {70.0, 196.0}) cairo_rectangle(cr, x, top.y0 + 6, 1.5, 52);  // bonnet and boot
        cairo_fill(cr);
        // Bodies 0 to 2 read 12, 19 and 26. The x of 133 lies about midway between the bonnet and
        // boot seams at 70 and 196, so the number sits on the roof between them.
        if (police) {
            // The roof number the helicopter reads, across the middle of the roof.
            Text(cr, std::to_string(12 + 7 * k), 133, (top.y0 + top.y1) / 2.0, 34);
            cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
            cairo_fill(cr);
        }

        const BodyRect front = k_BodyFrontFace;
        FillRect(cr, front, 0.85);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
        // The front face uses the columns 0 to 127 and the rear 128 to 255. Details are mirrored
        // about each half's middle: the grille and headlights about 64, the tail lights and number
        // plate about 192.
        cairo_rectangle(cr, 36, front.y0 + 12, 56, 18);  // grille
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1.0, 0.97, 0.84);
        for (const double x : {8.0, 100.0}) cairo_rectangle(cr, x, front.y0 + 10, 20, 14);  // headlights
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.37);
        cairo_rectangle(cr, 0, front.y1 - 10, 128, 10);  // bumper
        cairo_fill(cr);

        const BodyRect rear = k_BodyRearFace;
        FillRect(cr, rear, 0.85);
        cairo_set_source_rgb(cr, 0.85, 0.08, 0.06);
        for (const double x : {134.0, 226.0}) cairo_rectangle(cr, x, rear.y0 + 10, 24, 12);  // tail lights
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.16);
        cairo_rectangle(cr, 170, rear.y0 + 24, 44, 14);  // the plate's frame
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.98, 0.98, 0.95);
        // The pale plate is inset 2 pixels on each side, so the dark rectangle drawn before it
        // remains visible as the frame.
        cairo_rectangle(cr, 172, rear.y0 + 26, 40, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.37);
        cairo_rectangle(cr, 128, rear.y1 - 8, 128, 8);
        cairo_fill(cr);

        FillRect(cr, k_BodyGlass, 0.22);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        Polygon(cr, {{40, 208}, {70, 208}, {50, 240}, {20, 240}});  // a reflection streak
        cairo_fill(cr);
        const BodyRect trim = k_BodyTrim;
        // The trim band is split at column 128, so geometry that wants chrome must take its
        // texture coordinates from the left part, and rubber from the right.
        FillRect(cr, {trim.x0, trim.y0, 128, trim.y1}, 0.8);   // chrome
        FillRect(cr, {128, trim.y0, trim.x1, trim.y1}, 0.12);  // rubber
    });
}

// --- Pick-ups ------------------------------------------------------------------------------------------------------

void Shade(cairo_t* cr, Rgb c, double v) { cairo_set_source_rgb(cr, c.r * v, c.g * v, c.b * v); }

// A nitro canister's wrap: blue metal with two highlights round the can, dark rings and a white label.
Picture Canister(bool big) {
    return Draw(64, 64, [big](cairo_t* cr, double w, double h) {
        const Rgb blue{0.16, 0.42, 0.92};
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            // The cosine runs through two full turns round the can, so the stops alternate between
            // about 0.97 and 0.63 of the blue. The first and last are equal, which hides the seam
            // where the wrap meets itself.
            const double v = 0.8 + 0.2 * std::cos(4.0 * k_Pi * t - 0.6);
            cairo_pattern_add_color_stop_rgb(g, t, blue.r * v, blue.g * v, blue.b * v);
        }
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        Shade(cr, blue, 0.4);
        // The two rings lie 6 pixels from the top and from the bottom, so the wrap looks balanced.
        cairo_rectangle(cr, 0, 6, w, 3);
        cairo_rectangle(cr, 0, h - 9, w, 3);
        cairo_fill(cr);
        Text(cr, "N2O", w / 2, h / 2, big ? 20 : 16);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    });
}

// A token's face: its metal, a darker rim and a bright five-pointed star.
Picture TokenFace(Rgb metal) {
    return Draw(64, 64, [metal](cairo_t* cr, double w, double h) {
        Shade(cr, metal, 0.9);
        cairo_paint(cr);
        Shade(cr, metal, 0.6);
        cairo_set_line_width(cr, 4);
        // A 4-pixel line at radius 27 covers radii 25 to 29, well clear of the star, whose points
        // reach only 20.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 5, 0, 2 * k_Pi);
        cairo_stroke(cr);
        cairo_new_path(cr);
        for (int i = 0; i < 10; ++i) {
            const double a = -k_Pi / 2 + i * k_Pi / 5;
            const double r = i % 2 == 0 ? 20.0 : 8.0;
            if (i == 0)
                cairo_move_to(cr, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a));
            else
                cairo_line_to(cr, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a));
        }
        cairo_close_path(cr);
        // A factor above 1 may push a channel past 1, as with a red of 0.94, which becomes 1.034.
        // Cairo clamps it to 1, so the star is slightly brighter than the face.
        Shade(cr, metal, 1.1);
        cairo_fill(cr);
    });
}

// A repair box's side: green riveted panel with the white cross; the big one has hazard stripes along its foot.
Picture RepairPanel(bool big) {
    return Draw(64, 64, [big](cairo_t* cr, double w, double h) {
        const Rgb green = big ? Rgb{0.24, 0.8, 0.36} : Rgb{0.16, 0.64, 0.3};
        Shade(cr, green, 1.0);
        cairo_paint(cr);
        Shade(cr, green, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_rectangle(cr, 4, 4, w - 8, h - 8);
        cairo_stroke(cr);
        for (const double x : {8.0, w - 8}) {
            for (const double y : {8.0, h - 8}) {
                // Each rivet is filled at once, so that no connecting line forms between one arc
                // and the next.
                cairo_arc(cr, x, y, 2, 0, 2 * k_Pi);
                cairo_fill(cr);
            }
        }
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
        cairo_rectangle(cr, w / 2 - 6, 14, 12, h - 28);
        cairo_rectangle(cr, 14, h / 2 - 6, w - 28, 12);
        cairo_fill(cr);
        // The foot strip is painted last and covers the lower edge of the panel's border.
        if (big) {
            cairo_set_source_rgb(cr, 0.95, 0.75, 0.1);
            cairo_rectangle(cr, 0, h - 8, w, 8);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            // Stripes 6 pixels wide lean 8 pixels to the right over the strip's 8 rows. Starting
            // at -8 lets the first one reach the strip's upper left corner.
            for (double x = -8; x < w; x += 12) Polygon(cr, {{x, h}, {x + 6, h}, {x + 14, h - 8}, {x + 8, h - 8}});
            cairo_fill(cr);
        }
    });
}

// The empty crate: four planks with their grain and gaps, and a diagonal brace.
Picture CratePlanks() {
    return Draw(64, 64, [](cairo_t* cr, double w, double h) {
        const Rgb wood{0.66, 0.48, 0.27};
        for (int p = 0; p < 4; ++p) {
            // Planks alternate between 0.92 and 1.0 of the wood colour, so neighbours can be told
            // apart. Each takes 15 of its 16 rows, and the last row of the first three becomes a
            // dark gap.
            Shade(cr, wood, 0.92 + 0.08 * (p % 2));
            cairo_rectangle(cr, 0, p * 16, w, 15);
            cairo_fill(cr);
            Shade(cr, wood, 0.75);  // the grain
            for (int g = 0; g < 3; ++g) cairo_rectangle(cr, 0, p * 16 + 3 + g * 4, w, 1);
            cairo_fill(cr);
        }
        Shade(cr, wood, 0.4);
        for (int p = 1; p < 4; ++p) cairo_rectangle(cr, 0, p * 16 - 1, w, 1);
        cairo_fill(cr);
        Shade(cr, wood, 1.1);
        // The brace runs from the lower left corner to the upper right and comes last, so that it
        // lies over the grain and the gaps.
        Polygon(cr, {{0, h - 8}, {8, h}, {w, 8}, {w - 8, 0}});
        cairo_fill(cr);
    });
}

}  // namespace

// Flat 8 by 8 pictures: opaque white, fully transparent and opaque mid-grey. Being uniform, they
// give the same colour wherever they are sampled.
std::vector<TextureImage> BasicTextures() {
    return {RgbaTexture(k_TexPlainWhite, Plain(8, 8, 255, 255, 255, 255)),
            RgbaTexture(k_TexNoDecal, Plain(8, 8, 0, 0, 0, 0)),
            RgbaTexture(k_TexSmallPlain, Plain(8, 8, 128, 128, 128, 255))};
}

std::vector<TextureImage> RaceSetTextures() {
    std::vector<TextureImage> out = {
        RgbaTexture(k_TexCarShadow, CarShadow(64)),
        RgbaTexture(k_TexPlaceNumbers, PlaceNumbers()),
        RgbaTexture(k_TexHeadlightGlow, Glow(64, {1.0, 0.95, 0.8}, 1.0)),
        RgbaTexture(k_TexBrakeGlow, Glow(32, {1.0, 0.1, 0.05}, 1.0)),
        RgbaTexture(k_TexCarShared, TyresAndUnderbody()),
        RgbaTexture(k_TexRainDrop, RainDrop()),
        RgbaTexture(k_TexSnowflake, Snowflake()),
    };
    // 30900-30920: smoke 0-5, dust 6-9, flame frames 10-13, sparks 14-16, streaks 17-20.
    uint16_t id = k_TexParticleFirst;
    // The running id makes the order and the loop counts part of the layout: one more smoke puff
    // would move dust, flames, sparks and streaks up by one. Each puff has a different seed, 11 to
    // 16 for smoke and 31 to 34 for dust, so the shapes vary.
    for (int i = 0; i < 6; ++i)
        out.push_back(RgbaTexture(id++, Puff({0.85, 0.85, 0.85}, 11u + static_cast<uint32_t>(i), 0.5)));
    for (int i = 0; i < 4; ++i)
        out.push_back(RgbaTexture(id++, Puff({0.7, 0.55, 0.35}, 31u + static_cast<uint32_t>(i), 0.45)));
    for (int i = 0; i < 4; ++i) out.push_back(RgbaTexture(id++, Flame(i)));
    // The three sparks have 6, 8 and 10 rays.
    for (int i = 0; i < 3; ++i) out.push_back(RgbaTexture(id++, Spark(6 + 2 * i)));
    const Rgb streaks[] = {{0.3, 0.6, 1.0}, {1.0, 0.5, 0.1}, {1, 1, 1}, {1.0, 0.2, 0.2}};
    for (const Rgb& c : streaks) out.push_back(RgbaTexture(id++, Streak(c)));
    out.push_back(RgbaTexture(k_TexTyreMark, TyreMark(0.8, {0.05, 0.05, 0.05})));
    out.push_back(RgbaTexture(k_TexWetMark, TyreMark(0.35, {0.15, 0.17, 0.2})));
    out.push_back(RgbaTexture(k_TexSparkGlow, Glow(32, {1.0, 0.8, 0.3}, 1.0)));
    // The last id is included, so the count is the difference plus one. It must not exceed the
    // four tints FlareDisc has.
    for (int i = 0; i <= k_TexLensFlareLast - k_TexLensFlareFirst; ++i) {
        out.push_back(RgbaTexture(static_cast<uint16_t>(k_TexLensFlareFirst + i), FlareDisc(i)));
    }
    return out;
}

std::vector<TextureImage> DecalTextures() {
    std::vector<TextureImage> out;
    // The decal's index is also its offset from the first id, so renumbering the motifs in Decal
    // changes what existing ids show.
    for (int d = 0; d < k_DecalCount; ++d)
        out.push_back(RgbaTexture(static_cast<uint16_t>(k_TexDecalFirst + d), Decal(d)));
    return out;
}

std::vector<TextureImage> GarageTextures() {
    std::vector<TextureImage> out;
    for (int i = 0; i < k_GarageRoomTextures; ++i)
        out.push_back(RgbaTexture(static_cast<uint16_t>(k_TexGarageFirst + i), GarageRoom(i)));
    out.push_back(RgbaTexture(k_TexSirenGlow, Glow(64, {0.3, 0.5, 1.0}, 1.0)));
    out.push_back(RgbaTexture(k_TexRoofLightGlow, Glow(64, {1.0, 0.2, 0.15}, 1.0)));
    // Hardness 2.0 puts the middle stop at 0.6 of the radius with an alpha of 0.48, which makes
    // this spot broader than the other glows, though its centre is only 0.8 opaque.
    out.push_back(RgbaTexture(k_TexNewCarSpot, Glow(128, {1.0, 0.97, 0.85}, 0.8, 2.0)));
    out.push_back(RgbaTexture(k_TexNewCarCurtain, Curtain()));
    // The podium reuses the turntable picture, drawn again under an id of its own.
    out.push_back(RgbaTexture(k_TexNewCarPodium, GarageRoom(8)));
    out.push_back(RgbaTexture(k_TexNewCarBanner, Banner()));
    // The range is inclusive, and TuningButton expects 0 to 20. A button's position in it decides
    // both its family and its level.
    for (int b = 0; b <= k_TexTuningButtonLast - k_TexTuningButtonFirst; ++b) {
        out.push_back(RgbaTexture(static_cast<uint16_t>(k_TexTuningButtonFirst + b), TuningButton(b)));
    }
    out.push_back(RgbaTexture(k_TexRoofLight, RoofLight()));
    return out;
}

std::vector<TextureImage> ServiceBodyTextures() {
    std::vector<TextureImage> out;
    // Ids advance by the stride rather than by one, so body k is found at the first id plus k
    // strides. The first three are the police bodies, as ServiceBody decides by k alone.
    for (int k = 0; k < k_ServiceBodies; ++k) {
        out.push_back(
            RgbaTexture(static_cast<uint16_t>(k_TexServiceBodyFirst + k_TexServiceBodyStride * k), ServiceBody(k)));
    }
    return out;
}

std::vector<TextureImage> PickupTextures() {
    // The position in this list fixes the id, so keep the order in step with the id list. If
    // k_PickupTextures grows without a new painter here, the extra elements are default pictures
    // with no size and no pixels.
    const Picture pictures[k_PickupTextures] = {Canister(false),
                                                Canister(true),
                                                TokenFace({0.94, 0.72, 0.22}),
                                                TokenFace({0.78, 0.8, 0.84}),
                                                RepairPanel(false),
                                                RepairPanel(true),
                                                CratePlanks()};
    std::vector<TextureImage> out;
    for (int k = 0; k < k_PickupTextures; ++k) {
        out.push_back(RgbaTexture(static_cast<uint16_t>(k_TexPickupFirst + k), pictures[k]));
    }
    return out;
}

// Reserves the ids and sizes of the swap slots without painting anything, one group of consecutive
// ids per slot.
std::vector<TextureImage> SwapTargets() {
    // Each slot takes a car's three body textures in turn; the sizes are those of the textures swapped in.
    const int sides[k_SwapTexturesPerSlot] = {k_CarBodySide, 64, 64};
    std::vector<TextureImage> out;
    for (int slot = 0; slot < k_SwapSlots; ++slot) {
        for (int i = 0; i < k_SwapTexturesPerSlot; ++i) {
            // Slots lie one after another: with three textures per slot, slot 2 and texture 1 give
            // the first id plus 7.
            const auto id = static_cast<uint16_t>(k_TexSwapTargetFirst + slot * k_SwapTexturesPerSlot + i);
            out.push_back(EmptySlot(id, sides[i], sides[i]));
        }
    }
    return out;
}
