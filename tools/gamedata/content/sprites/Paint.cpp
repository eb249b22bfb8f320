/*
 * Draws the interface's building blocks with Cairo: panels, buttons, bars, outlined text and
 * pictograms. The shape helpers append to the current path, and the public functions then paint
 * that path, often twice, with a preserving call first so that the second pass still has it. Text
 * goes through a cache of font faces that is filled on first use. An icon is built in two steps:
 * one function lays out its path and says whether it is to be stroked or filled, and another
 * paints the dark outline and then the colour.
 */
#include "content/sprites/Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double k_Pi = 3.14159265358979323846;

// Debian's fonts-dejavu-core and fonts-ipafont-gothic.
const char* FaceFile(Face face) {
    switch (face) {
        case Face::Sans:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case Face::SansBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case Face::MonoBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
        case Face::Wide:
            return "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
    }
    return "";
}

// Must cover the enumerators of Face, since FontFace indexes its cache by them: Sans is 0 and Wide
// is 3. A new face needs this raised and a case in FaceFile.
constexpr int k_FaceCount = 4;

}  // namespace

// Opens a face on its first use and returns the cached one afterwards. A failure leaves the slot
// null, so a later call tries again.
cairo_font_face_t* FontFace(Face face) {
    static FT_Library library = nullptr;
    static cairo_font_face_t* faces[k_FaceCount] = {};
    const int i = static_cast<int>(face);
    if (faces[i] != nullptr) return faces[i];
    if (library == nullptr && FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(library, FaceFile(face), 0, &ft) != 0) {
        std::fprintf(stderr, "fonts: cannot open %s\n", FaceFile(face));
        return nullptr;
    }
    // The Cairo face refers to the FreeType face without owning it, so `ft` has to stay open as
    // long as the cached face is in use.
    faces[i] = cairo_ft_font_face_create_for_ft_face(ft, 0);
    return faces[i];
}

void SetColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Appends the outline without painting it. The radius is held to half the shorter side so that the
// corner arcs cannot overlap: 40 by 10 with a radius of 8 uses 5, which gives round ends.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to whatever point the path
    // had reached.
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, as y points down; Cairo adds the straight
    // sides between one arc and the next.
    cairo_arc(cr, x + w - r, y + r, r, -k_Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, k_Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, k_Pi / 2, k_Pi);
    cairo_arc(cr, x + r, y + r, r, k_Pi, 3 * k_Pi / 2);
    cairo_close_path(cr);
}

void Panel(cairo_t* cr, double w, double h, double radius, const Rgba& edge, double edgeWidth) {
    // Half of a stroke falls outside its path, so the path moves in by that half plus half a
    // pixel. An edge of 1.5 gives an inset of 1.25, and the stroke ends 0.5 inside the box.
    const double inset = edgeWidth / 2 + 0.5;
    RoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
    SetColour(cr, k_PanelFill);
    if (edgeWidth <= 0) {
        cairo_fill(cr);
        return;
    }
    // Keeps the path, which the edge is stroked along.
    cairo_fill_preserve(cr);
    SetColour(cr, edge);
    cairo_set_line_width(cr, edgeWidth);
    cairo_stroke(cr);
}

void Button(cairo_t* cr, double w, double h, bool lit) {
    // The corner radius follows the height up to a limit: a button 18 high gets 6, one 30 high
    // gets 8.
    RoundRect(cr, 1.5, 1.5, w - 3, h - 3, std::min(8.0, h / 3));
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    if (lit) {
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.80, 0.30, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, k_AmberDark.r, k_AmberDark.g, k_AmberDark.b, 0.95);
    } else {
        cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.18, 0.22, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.04, 0.05, 0.07, 0.85);
    }
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Drops this function's own reference; the context holds another for as long as the pattern is
    // its source.
    cairo_pattern_destroy(g);
    SetColour(cr, lit ? k_White : k_Amber);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Paints a full-length dark track, then the filled part on top of it, inset by one more pixel so
// that the track shows as a rim.
void Bar(cairo_t* cr, double w, double h, double fraction, const Rgba& fill) {
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    SetColour(cr, k_PanelFill);
    cairo_fill(cr);
    // Zero or less leaves the track bare, and anything above 1 counts as full. With w = 103, a
    // fraction of 0.5 fills 50 units. For a very short fill RoundRect reduces the radius: with h =
    // 13 and a width of 4, it drops from 5 to 2.
    if (fraction > 0) {
        RoundRect(cr, 1.5, 1.5, (w - 3) * std::min(1.0, fraction), h - 3, (h - 3) / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        // Lighter at the top and darker at the bottom than the given colour; the lightened
        // channels are capped at 1.
        cairo_pattern_add_color_stop_rgba(g, 0, std::min(1.0, fill.r + 0.25), std::min(1.0, fill.g + 0.25),
                                          std::min(1.0, fill.b + 0.25), fill.a);
        cairo_pattern_add_color_stop_rgba(g, 1, fill.r * 0.7, fill.g * 0.7, fill.b * 0.7, fill.a);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

// Places the text by its advance width, turns it into a path, and paints the outline before the
// fill. The saved state gives the caller back its font, source and line settings.
void OutlinedText(cairo_t* cr, const std::string& utf8, Face face, double size, double x, double y, Align align,
                  const Rgba& fill, double outline) {
    cairo_save(cr);
    cairo_set_font_face(cr, FontFace(face));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    double at = x;
    // With x = 100 and an advance of 40, centred text starts at 80 and right-aligned text at 60.
    if (align == Align::Centre) at = x - e.x_advance / 2;
    if (align == Align::Right) at = x - e.x_advance;
    cairo_move_to(cr, at, y);
    cairo_text_path(cr, utf8.c_str());
    // The stroke lies half inside the letters, and the fill painted afterwards covers that half.
    // An outline of 2 therefore shows as a rim 1 wide, and the letters keep their weight.
    if (outline > 0) {
        SetColour(cr, k_Outline);
        cairo_set_line_width(cr, outline);
        // Round joins keep sharp letter corners from growing spikes.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The baseline comes from the font's ascent and descent, not from the ink of this text, so labels
// with and without descenders line up. In a box 40 high, an ascent of 15 and a descent of 5 put
// the baseline at 20 + 5 = 25.
void CentredText(cairo_t* cr, const std::string& utf8, Face face, double size, double w, double h, const Rgba& fill) {
    cairo_save(cr);
    cairo_set_font_face(cr, FontFace(face));
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_restore(cr);
    OutlinedText(cr, utf8, face, size, w / 2, h / 2 + (fe.ascent - fe.descent) / 2, Align::Centre, fill);
}

namespace {

// Appends a closed polygon whose points are fractions of the box. x scales with w and y with h, so
// the shape stretches in a box that is not square.
void Poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, double w, double h) {
    bool first = true;
    for (const auto& [px, py] : pts) {
        if (first)
            cairo_move_to(cr, px * w, py * h);
        else
            cairo_line_to(cr, px * w, py * h);
        first = false;
    }
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * k_Pi);
}

// Alternates outer points with inner ones at 0.45 of the radius, starting straight up. Five points
// make ten corners, 36 degrees apart.
void Star(cairo_t* cr, double cx, double cy, double r, int points) {
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -k_Pi / 2 + i * k_Pi / points;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// The shapes in a unit box; strokes are in units of the box's smaller side.
void IconPath(cairo_t* cr, Icon icon, double w, double h, double& stroke) {
    // Radii and line widths scale with the shorter side, so circles stay round in an oblong box.
    const double s = std::min(w, h);
    const double cx = w / 2, cy = h / 2;
    // Zero tells DrawIcon to fill the path; a positive width tells it to stroke. The choice holds
    // for the whole icon, so one icon cannot mix solid and line parts.
    stroke = 0;
    switch (icon) {
        case Icon::Arrow:
            Poly(cr, {{0.15, 0.35}, {0.55, 0.35}, {0.55, 0.15}, {0.9, 0.5}, {0.55, 0.85}, {0.55, 0.65}, {0.15, 0.65}},
                 w, h);
            break;
        case Icon::Lock:
            // As the lock is a stroked icon, its body appears as a frame. The shackle is the upper
            // half circle, from pi to 2 pi with y pointing down.
            RoundRect(cr, 0.2 * w, 0.45 * h, 0.6 * w, 0.45 * h, s * 0.06);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, 0.45 * h, 0.2 * s, k_Pi, 2 * k_Pi);
            stroke = 0.1 * s;
            break;
        case Icon::Medal:
            // The disc and both ribbons run clockwise, so the default winding rule fills their
            // overlap instead of cutting it out. Skull and Plus rely on the same thing.
            Circle(cr, cx, cy * 1.1, 0.33 * s);
            Poly(cr, {{0.3, 0.0}, {0.45, 0.0}, {0.55, 0.3}, {0.4, 0.3}}, w, h);
            Poly(cr, {{0.55, 0.0}, {0.7, 0.0}, {0.6, 0.3}, {0.45, 0.3}}, w, h);
            break;
        case Icon::Star:
            Star(cr, cx, cy, 0.45 * s, 5);
            break;
        case Icon::Check:
            cairo_move_to(cr, 0.18 * w, 0.52 * h);
            cairo_line_to(cr, 0.42 * w, 0.75 * h);
            cairo_line_to(cr, 0.82 * w, 0.25 * h);
            stroke = 0.14 * s;
            break;
        case Icon::Cross:
            cairo_move_to(cr, 0.2 * w, 0.2 * h);
            cairo_line_to(cr, 0.8 * w, 0.8 * h);
            cairo_move_to(cr, 0.8 * w, 0.2 * h);
            cairo_line_to(cr, 0.2 * w, 0.8 * h);
            stroke = 0.14 * s;
            break;
        case Icon::Trophy:
            Poly(cr,
                 {{0.25, 0.12},
                  {0.75, 0.12},
                  {0.7, 0.45},
                  {0.56, 0.58},
                  {0.56, 0.75},
                  {0.7, 0.88},
                  {0.3, 0.88},
                  {0.44, 0.75},
                  {0.44, 0.58},
                  {0.3, 0.45}},
                 w, h);
            break;
        case Icon::Car:
            Poly(cr,
                 {{0.05, 0.62},
                  {0.1, 0.45},
                  {0.3, 0.42},
                  {0.42, 0.28},
                  {0.68, 0.28},
                  {0.8, 0.42},
                  {0.95, 0.48},
                  {0.95, 0.62}},
                 w, h);
            Circle(cr, 0.27 * w, 0.65 * h, 0.1 * s);
            Circle(cr, 0.75 * w, 0.65 * h, 0.1 * s);
            break;
        case Icon::Flag:
            cairo_rectangle(cr, 0.18 * w, 0.1 * h, 0.07 * w, 0.82 * h);
            // A chequered cloth of three rows by four columns, in which the squares with an even r
            // + c are drawn. It starts at 0.25 w, where the pole ends.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    if ((r + c) % 2 == 0)
                        cairo_rectangle(cr, (0.25 + c * 0.15) * w, (0.12 + r * 0.13) * h, 0.15 * w, 0.13 * h);
            break;
        case Icon::Clock:
            Circle(cr, cx, cy, 0.38 * s);
            cairo_move_to(cr, cx, cy - 0.25 * s);
            cairo_line_to(cr, cx, cy);
            cairo_line_to(cr, cx + 0.18 * s, cy + 0.1 * s);
            stroke = 0.09 * s;
            break;
        case Icon::Siren:
            Poly(cr, {{0.25, 0.75}, {0.3, 0.35}, {0.5, 0.22}, {0.7, 0.35}, {0.75, 0.75}}, w, h);
            cairo_rectangle(cr, 0.15 * w, 0.75 * h, 0.7 * w, 0.12 * h);
            break;
        case Icon::Wrench:
            cairo_move_to(cr, 0.25 * w, 0.78 * h);
            cairo_line_to(cr, 0.62 * w, 0.4 * h);
            Circle(cr, 0.68 * w, 0.32 * h, 0.16 * s);
            stroke = 0.14 * s;
            break;
        case Icon::Flame:
            Poly(cr, {{0.5, 0.05}, {0.72, 0.4}, {0.78, 0.7}, {0.5, 0.95}, {0.22, 0.7}, {0.3, 0.45}, {0.42, 0.55}}, w,
                 h);
            break;
        case Icon::Coin:
            Circle(cr, cx, cy, 0.4 * s);
            break;
        case Icon::Gear:
            Star(cr, cx, cy, 0.45 * s, 8);
            Circle(cr, cx, cy, 0.15 * s);
            // Makes the inner circle a hole; under the winding rule it would be filled, because it
            // runs the same way as the star. The rule stays set on the context until DrawIcon
            // restores it.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            break;
        case Icon::Camera:
            RoundRect(cr, 0.1 * w, 0.3 * h, 0.8 * w, 0.5 * h, 0.05 * s);
            cairo_rectangle(cr, 0.35 * w, 0.2 * h, 0.3 * w, 0.12 * h);
            break;
        case Icon::Music:
            Circle(cr, 0.32 * w, 0.72 * h, 0.13 * s);
            Circle(cr, 0.72 * w, 0.64 * h, 0.13 * s);
            Poly(cr,
                 {{0.4, 0.72},
                  {0.4, 0.2},
                  {0.85, 0.1},
                  {0.85, 0.64},
                  {0.8, 0.64},
                  {0.8, 0.25},
                  {0.45, 0.32},
                  {0.45, 0.72}},
                 w, h);
            break;
        case Icon::Speaker:
            Poly(cr, {{0.15, 0.38}, {0.35, 0.38}, {0.6, 0.15}, {0.6, 0.85}, {0.35, 0.62}, {0.15, 0.62}}, w, h);
            break;
        case Icon::Pause:
            cairo_rectangle(cr, 0.25 * w, 0.2 * h, 0.17 * w, 0.6 * h);
            cairo_rectangle(cr, 0.58 * w, 0.2 * h, 0.17 * w, 0.6 * h);
            break;
        case Icon::Play:
            Poly(cr, {{0.28, 0.18}, {0.82, 0.5}, {0.28, 0.82}}, w, h);
            break;
        case Icon::Home:
            Poly(cr, {{0.5, 0.12}, {0.9, 0.5}, {0.78, 0.5}, {0.78, 0.88}, {0.22, 0.88}, {0.22, 0.5}, {0.1, 0.5}}, w, h);
            break;
        case Icon::Person:
            Circle(cr, cx, 0.3 * h, 0.16 * s);
            Poly(cr, {{0.2, 0.9}, {0.28, 0.55}, {0.72, 0.55}, {0.8, 0.9}}, w, h);
            break;
        case Icon::Tilt:
            RoundRect(cr, 0.2 * w, 0.3 * h, 0.6 * w, 0.4 * h, 0.06 * s);
            cairo_move_to(cr, 0.1 * w, 0.2 * h);
            cairo_line_to(cr, 0.9 * w, 0.8 * h);
            stroke = 0.06 * s;
            break;
        case Icon::Wheel:
            Circle(cr, cx, cy, 0.4 * s);
            Circle(cr, cx, cy, 0.08 * s);
            // One bar across and one spoke down from the hub, which makes three spokes.
            cairo_move_to(cr, cx - 0.4 * s, cy);
            cairo_line_to(cr, cx + 0.4 * s, cy);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy + 0.4 * s);
            stroke = 0.09 * s;
            break;
        case Icon::Pedal:
            RoundRect(cr, 0.3 * w, 0.1 * h, 0.4 * w, 0.8 * h, 0.08 * s);
            break;
        case Icon::Drift:
            cairo_move_to(cr, 0.15 * w, 0.8 * h);
            cairo_curve_to(cr, 0.3 * w, 0.2 * h, 0.7 * w, 0.8 * h, 0.85 * w, 0.2 * h);
            stroke = 0.12 * s;
            break;
        case Icon::Ghost:
            Poly(cr,
                 {{0.2, 0.9},
                  {0.2, 0.4},
                  {0.35, 0.15},
                  {0.65, 0.15},
                  {0.8, 0.4},
                  {0.8, 0.9},
                  {0.65, 0.78},
                  {0.5, 0.9},
                  {0.35, 0.78}},
                 w, h);
            break;
        case Icon::Target:
            Circle(cr, cx, cy, 0.4 * s);
            Circle(cr, cx, cy, 0.22 * s);
            Circle(cr, cx, cy, 0.05 * s);
            stroke = 0.08 * s;
            break;
        case Icon::Shield:
            Poly(cr, {{0.5, 0.08}, {0.85, 0.2}, {0.8, 0.6}, {0.5, 0.92}, {0.2, 0.6}, {0.15, 0.2}}, w, h);
            break;
        case Icon::Bolt:
            Poly(cr, {{0.58, 0.05}, {0.25, 0.55}, {0.48, 0.55}, {0.4, 0.95}, {0.75, 0.42}, {0.52, 0.42}}, w, h);
            break;
        case Icon::Road:
            Poly(cr, {{0.38, 0.05}, {0.62, 0.05}, {0.9, 0.95}, {0.1, 0.95}}, w, h);
            break;
        case Icon::Skull:
            Circle(cr, cx, 0.42 * h, 0.32 * s);
            cairo_rectangle(cr, 0.35 * w, 0.6 * h, 0.3 * w, 0.25 * h);
            break;
        case Icon::Heart:
            // Two mirrored curves, from the bottom tip to the notch and back. The control points
            // at -0.1 w and 1.1 w lie outside the box, but the curves themselves reach only to
            // about 0.17 w and 0.83 w.
            cairo_move_to(cr, cx, 0.85 * h);
            cairo_curve_to(cr, -0.1 * w, 0.45 * h, 0.25 * w, 0.0, cx, 0.3 * h);
            cairo_curve_to(cr, 0.75 * w, 0.0, 1.1 * w, 0.45 * h, cx, 0.85 * h);
            break;
        case Icon::Dot:
            Circle(cr, cx, cy, 0.4 * s);
            break;
        case Icon::Plus:
            cairo_rectangle(cr, 0.42 * w, 0.15 * h, 0.16 * w, 0.7 * h);
            cairo_rectangle(cr, 0.15 * w, 0.42 * h, 0.7 * w, 0.16 * h);
            break;
        case Icon::Minus:
            cairo_rectangle(cr, 0.15 * w, 0.42 * h, 0.7 * w, 0.16 * h);
            break;
    }
}

}  // namespace

// Paints the path twice, dark and wider first, then in the colour. The current path should be
// empty on entry, since cairo_save does not set it aside and leftovers would be painted along with
// the icon.
void DrawIcon(cairo_t* cr, Icon icon, double w, double h, const Rgba& colour) {
    cairo_save(cr);
    double stroke = 0;
    IconPath(cr, icon, w, h, stroke);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, k_Outline);
    // The extra 2.5 shows as 1.25 on each side of a stroked icon: a check in a box of 32 has a
    // line of 4.48 over one of 6.98. For a filled icon the stroke is 0, and the fill covers the
    // inner half of the outline.
    cairo_set_line_width(cr, stroke + 2.5);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour);
    if (stroke > 0) {
        cairo_set_line_width(cr, stroke);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Cairo applies the last transform to the points first: the box's centre moves to the origin,
// turns there and moves back. A positive angle turns clockwise on the screen. An oblong box turned
// this way can reach beyond its own bounds.
void DrawIconTurned(cairo_t* cr, Icon icon, double w, double h, const Rgba& colour, double angle) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -w / 2, -h / 2);
    DrawIcon(cr, icon, w, h, colour);
    cairo_restore(cr);
}
