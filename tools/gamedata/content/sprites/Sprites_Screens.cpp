// Full-screen pictures and panels: the loading screen, the splash, the pop-up panel, the info pictures, the
// portraits and galleries, and the buttons and decorations of the menus.
#include <cmath>

#include "content/sprites/SpriteSet.h"
#include "ids/SpriteIds.h"

namespace {

constexpr int k_ScreenW = 480;
constexpr int k_ScreenH = 320;
constexpr int k_BarX = 102;  // where the loading state draws the bar, and so its width: centred on the screen
// 480 - 2 * 102 = 276. Both margins come off the width, so raising k_BarX by 1 narrows the bar by
// 2.
constexpr int k_BarW = k_ScreenW - 2 * k_BarX;
constexpr int k_BarH = 16;

// Night city under an amber dusk: a skyline, street lights and speed lines.
void Backdrop(cairo_t* cr, double w, double h, unsigned seed) {
    // The warmest stop sits at 0.8 of the height, which is the line the buildings stand on, so the
    // glow lies right behind their feet.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.03, 0.04, 0.08);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.10, 0.08, 0.12);
    cairo_pattern_add_color_stop_rgb(sky, 0.8, 0.42, 0.22, 0.05);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.08, 0.06, 0.05);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The caller's seed starts a generator that wraps around as unsigned arithmetic does, so the
    // same seed and size paint the same picture on each run. Each call of next() moves it on: a
    // draw added or removed below changes everything painted after it.
    unsigned r = seed * 2654435761u + 12345u;
    const auto next = [&r]() {
        r = r * 1664525u + 1013904223u;
        // The shift drops the low 8 bits, the least random ones in a generator of this kind. The
        // 24 bits left, divided by 2^24, give a value from 0 up to but not including 1.
        return static_cast<double>(r >> 8) / static_cast<double>(1u << 24);
    };
    // Buildings start 14 to 40 pixels apart and are 18 to 48 wide, so some cover part of the one
    // before, windows included, and others leave sky between them. Starting at -10 lets the left
    // edge cut the first one.
    for (double x = -10; x < w; x += 14 + 26 * next()) {
        const double bw = 18 + 30 * next(), bh = h * (0.18 + 0.35 * next());
        cairo_rectangle(cr, x, h * 0.8 - bh, bw, bh);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
        cairo_fill(cr);
        // Each window position takes one draw, lit or not, and their number follows the building's
        // size. Another height therefore changes the rest of the skyline too, even with the same
        // seed.
        for (double wy = h * 0.8 - bh + 5; wy < h * 0.78; wy += 7)
            for (double wx = x + 3; wx < x + bw - 4; wx += 6)
                if (next() < 0.3) {
                    cairo_rectangle(cr, wx, wy, 2.5, 3);
                    cairo_set_source_rgba(cr, 1.0, 0.75, 0.35, 0.55);
                    cairo_fill(cr);
                }
    }
    // The speed lines keep between 0.82 and 0.98 of the height, below the buildings. One that
    // starts near the right edge runs out of the picture and is cut off there.
    for (int i = 0; i < 10; ++i) {
        const double y = h * (0.82 + 0.16 * next());
        const double x = w * next();
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 60 + 120 * next(), y);
        cairo_set_source_rgba(cr, k_Amber.r, k_Amber.g, k_Amber.b, 0.35 + 0.4 * next());
        cairo_set_line_width(cr, 1 + 2 * next());
        cairo_stroke(cr);
    }
}

// The offsets are fractions of size, so the word and the larger digit keep their spacing at any
// scale. With size 30 and cx 241 the word is centred at 230.5, and the digit, drawn at size 39, at
// 311.5 with its baseline 3 lower.
void Logo(cairo_t* cr, double cx, double baseline, double size) {
    OutlinedText(cr, "ZENTRIX", Face::SansBold, size, cx - size * 0.35, baseline, Align::Centre, k_White, 4);
    OutlinedText(cr, "5", Face::SansBold, size * 1.3, cx + size * 2.35, baseline + size * 0.1, Align::Centre, k_Amber,
                 4);
}

}  // namespace

// The order of the calls is the order of the frames: backdrop with logo, empty bar, gloss with
// rim, bar filling, panel. A picture inserted between them renumbers those after it.
bool LoadingScreen(SheetBuilder& b) {
    b.FrameOf(k_ScreenW + 2, k_ScreenH + 2, [](cairo_t* cr, double w, double h) {
        Backdrop(cr, w, h, 59);
        Logo(cr, w / 2, 42, 30);
    });
    b.FrameOf(k_BarW, k_BarH, [](cairo_t* cr, double w, double h) {
        // The half-pixel inset lays the one-pixel stroke exactly over the outermost pixels. On
        // whole coordinates it would blur across two rows, with half of it outside the frame.
        RoundRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
        SetColour(cr, k_PanelFill);
        // cairo_fill would clear the path; the preserving form keeps it for the stroke that
        // follows.
        cairo_fill_preserve(cr);
        SetColour(cr, k_Amber);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    // Only gloss and rim are painted, without a fill, so that the middle leaves visible what lies
    // under this frame.
    b.FrameOf(k_BarW, k_BarH, [](cairo_t* cr, double w, double h) {
        RoundRect(cr, 2, 2, w - 4, h / 2 - 2, h / 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
        cairo_fill(cr);
        RoundRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
        SetColour(cr, k_Amber);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    b.FrameOf(k_BarW, k_BarH, [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 1, k_AmberDark.r, k_AmberDark.g, k_AmberDark.b);
        // An inset of 1.5 ends the filling half a pixel inside the bar's one-pixel rim. The radius
        // is half of its own height, (16 - 3) / 2 = 6.5, which makes both ends full half circles.
        RoundRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    b.FrameOf(440, 194, PanelPiece(10));
    return true;
}

bool Splash(SheetBuilder& b) {
    // Frames by language: 0 English and Japanese, 1 German, Italian and Spanish, 2 French.
    static const char* const k_Lines[] = {"STREET RACING", "STRASSENRENNEN · CORSE · CARRERAS", "COURSES DE RUE"};
    for (int f = 0; f < 3; ++f) {
        const std::string line = k_Lines[f];
        // The lambda carries its own copy of the text, so it does not depend on the loop's
        // variables, whenever it is run.
        b.FrameOf(k_ScreenW, k_ScreenH, [line](cairo_t* cr, double w, double h) {
            Backdrop(cr, w, h, 1);
            // The dark band spans 0.30 to 0.62 of the height, 96 to 198 out of 320, and has to
            // enclose both baselines, 160 and 189. It goes on after the backdrop and before the
            // text to keep the words readable over the lit windows.
            cairo_rectangle(cr, 0, h * 0.30, w, h * 0.32);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
            cairo_fill(cr);
            Logo(cr, w / 2, h * 0.50, 44);
            OutlinedText(cr, line, Face::SansBold, 14, w / 2, h * 0.59, Align::Centre, k_Amber);
        });
    }
    return true;
}

// The icons follow the buttons, so their first frame is 2 * pairs and moves when pairs changes.
// With 4 pairs the widths are 160, 120, 200 and again 160; frames 0 to 7 are buttons and 8 to 15
// icons.
bool ButtonSet(SheetBuilder& b, int pairs) {
    // Pairs of (normal, lit) in three widths, then round icon buttons.
    static const int k_Widths[] = {160, 120, 200};
    for (int i = 0; i < pairs; ++i) {
        const int w = k_Widths[i % 3];
        b.FrameOf(w, 40, ButtonPiece(false));
        b.FrameOf(w, 40, ButtonPiece(true));
    }
    static const Icon k_Icons[] = {Icon::Play,  Icon::Pause, Icon::Home,  Icon::Gear,
                                   Icon::Arrow, Icon::Cross, Icon::Check, Icon::Music};
    for (Icon icon : k_Icons) b.FrameOf(40, 40, IconPiece(icon, k_White, true));
    return true;
}

// Six frames in a fixed order, of which only the spinner ring depends on variant.
bool Decorations(SheetBuilder& b, int variant) {
    b.FrameOf(24, 24, [](cairo_t* cr, double w, double h) {  // a corner bracket
        cairo_move_to(cr, 2, h - 2);
        cairo_line_to(cr, 2, 2);
        cairo_line_to(cr, w - 2, 2);
        SetColour(cr, k_Amber);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    b.FrameOf(200, 6, [](cairo_t* cr, double w, double h) {  // a separator fading at its ends
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        // The three stops share one colour and differ in opacity alone, so the ends fade out
        // instead of darkening.
        cairo_pattern_add_color_stop_rgba(g, 0, k_Amber.r, k_Amber.g, k_Amber.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, k_Amber.r, k_Amber.g, k_Amber.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, k_Amber.r, k_Amber.g, k_Amber.b, 0);
        cairo_rectangle(cr, 0, h / 2 - 1, w, 2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    b.FrameOf(12, 12, IconPiece(Icon::Dot, k_Amber));
    b.FrameOf(12, 12, IconPiece(Icon::Dot, k_Grey));
    b.FrameOf(32, 32, [variant](cairo_t* cr, double w, double h) {  // a spinner segment ring
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265 / 4;
            cairo_move_to(cr, w / 2 + 8 * std::cos(a), h / 2 + 8 * std::sin(a));
            cairo_line_to(cr, w / 2 + 14 * std::cos(a), h / 2 + 14 * std::sin(a));
            // Opacity climbs around the ring from 0.2 to 0.9 in steps of 0.1, and variant turns
            // the starting point. With variant 3, spoke 5 is the faintest, as (5 + 3) % 8 is 0,
            // and spoke 4 the brightest. The formula expects variant to be 0 or more.
            cairo_set_source_rgba(cr, k_Amber.r, k_Amber.g, k_Amber.b, 0.2 + 0.1 * ((i + variant) % 8));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    });
    b.FrameOf(64, 20, PanelPiece(4));
    return true;
}

bool PopUpPanel(SheetBuilder& b) {
    b.FrameOf(360, 200, PanelPiece(10));
    b.FrameOf(120, 36, ButtonPiece(false));
    b.FrameOf(120, 36, ButtonPiece(true));
    return true;
}

namespace {

// A stylised portrait: a silhouette with her own hair and top colours on a soft backdrop.
void Portrait(cairo_t* cr, double w, double h, int girl, int pose) {
    // This table and k_Top are both indexed by girl % 5, so each needs five entries, in the same
    // order of girls. A number of 5 or more starts again at the first colours.
    static const Rgba k_Hair[] = {{0.95, 0.80, 0.35, 1},
                                  {0.15, 0.10, 0.08, 1},
                                  {0.70, 0.20, 0.10, 1},
                                  {0.85, 0.30, 0.60, 1},
                                  {0.10, 0.12, 0.25, 1}};
    static const Rgba k_Top[] = {{0.15, 0.55, 0.95, 1},
                                 {0.90, 0.15, 0.20, 1},
                                 {0.20, 0.70, 0.35, 1},
                                 {0.95, 0.60, 0.10, 1},
                                 {0.60, 0.30, 0.85, 1}};
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    // The pose shifts the red of one corner and the girl the green of the other, so pictures with
    // the same silhouette still differ.
    cairo_pattern_add_color_stop_rgb(g, 0, 0.12 + 0.05 * pose, 0.10, 0.18);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.35, 0.20 + 0.04 * girl, 0.10);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Poses put the figure left, centre or right, at 0.42, 0.50 or 0.58 of the width. The scale s
    // fits both frame shapes: 96 by 128 gives min(96, 96) = 96, and 200 by 150 gives min(200,
    // 112.5) = 112.5.
    const double cx = w * (0.5 + 0.08 * ((pose % 3) - 1)), s = std::min(w, h * 0.75);
    // With y pointing down, the angles from pi to 2 pi trace the upper half circle. The rectangle
    // starts at the arc's centre line and is as wide as the arc, so one fill joins them into a
    // single shape. The face is painted later, on top of it.
    cairo_arc(cr, cx, h * 0.36, s * 0.30, 3.14159, 2 * 3.14159);  // hair
    cairo_rectangle(cr, cx - s * 0.30, h * 0.36, s * 0.60, s * 0.45);
    SetColour(cr, k_Hair[girl % 5]);
    cairo_fill(cr);
    cairo_arc(cr, cx, h * 0.40, s * 0.22, 0, 2 * 3.14159);  // face
    cairo_set_source_rgb(cr, 0.93, 0.76, 0.62);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.5, h);
    // The curve does not reach its control points at 0.7 of the height: the shoulders peak at
    // 0.775, about 99 in a frame 128 high.
    cairo_curve_to(cr, cx - s * 0.45, h * 0.7, cx + s * 0.45, h * 0.7, cx + s * 0.5, h);
    SetColour(cr, k_Top[girl % 5]);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    SetColour(cr, k_Amber);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace

bool Portraits(SheetBuilder& b) {
    for (int girl = 0; girl < 5; ++girl)
        b.FrameOf(96, 128, [girl](cairo_t* cr, double w, double h) { Portrait(cr, w, h, girl, 0); });
    return true;
}

// Poses 1 to 4 leave pose 0 to the small portraits. Poses 1 and 4 both stand in the centre and
// differ only in the backdrop.
bool Gallery(SheetBuilder& b, int girl) {
    for (int pose = 0; pose < 4; ++pose)
        b.FrameOf(200, 150, [girl, pose](cairo_t* cr, double w, double h) { Portrait(cr, w, h, girl, pose + 1); });
    return true;
}

bool InfoPictures(SheetBuilder& b) {
    b.FrameOf(200, 120, [](cairo_t* cr, double w, double h) {  // tilt to steer
        Panel(cr, w, h, 8);
        // Moving the origin by 0.25 and 0.15 centres a box of 0.5 by 0.7: 100 by 84, starting at
        // (50, 18), in a frame of 200 by 120.
        cairo_translate(cr, w * 0.25, h * 0.15);
        DrawIcon(cr, Icon::Tilt, w * 0.5, h * 0.7, k_White);
    });
    b.FrameOf(200, 120, [](cairo_t* cr, double w, double h) {  // touch the pedals
        Panel(cr, w, h, 8);
        cairo_translate(cr, w * 0.12, h * 0.2);
        DrawIcon(cr, Icon::Pedal, w * 0.3, h * 0.6, k_Grey);
        // Translations add up: the second pedal starts at 0.12 + 0.45 = 0.57 of the width, 114 out
        // of 200, and keeps the vertical shift already made.
        cairo_translate(cr, w * 0.45, 0);
        DrawIcon(cr, Icon::Pedal, w * 0.3, h * 0.6, k_Amber);
    });
    return true;
}

bool HueStrip(SheetBuilder& b) {
    // Painted in hue 300 at rising value, so that the paint recolouring turns it into any hue.
    b.FrameOf(256, 16, [](cairo_t* cr, double w, double h) {
        // Red equals blue and exceeds green at each stop, and so at each blend between them, which
        // holds the hue at 300 along the whole strip. After 0.6 the colour grows paler instead of
        // brighter.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.0, 0.30);
        cairo_pattern_add_color_stop_rgb(g, 0.6, 1.0, 0.0, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.6, 1.0);
        RoundRect(cr, 0, 0, w, h, 4);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    b.FrameOf(12, 24, [](cairo_t* cr, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 3);
        // The marker's fill and its dark rim keep red equal to blue as well, so both have the hue
        // of the strip.
        cairo_set_source_rgb(cr, 1.0, 0.0, 1.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.25, 0.0, 0.25);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    return true;
}
