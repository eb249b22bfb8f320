// The look of the interface in one place: the faces, the amber accent, translucent dark panels, white text with
// a dark outline, and the simple pictograms the menus and the HUD are drawn from.
#pragma once

#include <cairo.h>

#include <string>

enum class Face { Sans, SansBold, MonoBold, Wide };

// A Cairo face from Debian's free fonts (DejaVu, IPA Gothic); null, after a line on standard error, when its
// file is missing. Faces live until the program ends.
cairo_font_face_t* FontFace(Face face);

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};
inline constexpr Rgba k_Amber{1.0, 0.69, 0.10, 1.0};
inline constexpr Rgba k_AmberDark{0.62, 0.38, 0.02, 1.0};
inline constexpr Rgba k_White{1.0, 1.0, 1.0, 1.0};
inline constexpr Rgba k_Outline{0.04, 0.05, 0.07, 1.0};
inline constexpr Rgba k_PanelFill{0.05, 0.07, 0.10, 0.78};
inline constexpr Rgba k_Grey{0.55, 0.57, 0.60, 1.0};
inline constexpr Rgba k_Gold{1.0, 0.82, 0.25, 1.0};
inline constexpr Rgba k_Silver{0.80, 0.83, 0.88, 1.0};
inline constexpr Rgba k_Bronze{0.78, 0.48, 0.24, 1.0};

void SetColour(cairo_t* cr, const Rgba& c);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A translucent dark panel with an accent edge; `edge` 0 leaves the edge out.
void Panel(cairo_t* cr, double w, double h, double radius = 6, const Rgba& edge = k_Amber, double edgeWidth = 1.5);
// A button face: dark, or amber when lit.
void Button(cairo_t* cr, double w, double h, bool lit);
// A horizontal gradient bar filled to `fraction`.
void Bar(cairo_t* cr, double w, double h, double fraction, const Rgba& fill);

enum class Align { Left, Centre, Right };
// Text in the fill colour with a dark outline; y is the baseline.
void OutlinedText(cairo_t* cr, const std::string& utf8, Face face, double size, double x, double y, Align align,
                  const Rgba& fill = k_White, double outline = 2.0);
// Text centred in the box (0, 0) - (w, h).
void CentredText(cairo_t* cr, const std::string& utf8, Face face, double size, double w, double h,
                 const Rgba& fill = k_White);

// Pictograms drawn into the box (0, 0) - (w, h), in the colour given.
enum class Icon {
    Arrow,  // pointing right; turn the frame to point elsewhere
    Lock,
    Medal,
    Star,
    Check,
    Cross,
    Trophy,
    Car,
    Flag,
    Clock,
    Siren,
    Wrench,
    Flame,
    Coin,
    Gear,
    Camera,
    Music,
    Speaker,
    Pause,
    Play,
    Home,
    Person,
    Tilt,
    Wheel,
    Pedal,
    Drift,
    Ghost,
    Target,
    Shield,
    Bolt,
    Road,
    Skull,
    Heart,
    Dot,
    Plus,
    Minus,
};
void DrawIcon(cairo_t* cr, Icon icon, double w, double h, const Rgba& colour);
// The same turned by `angle` radians about the box's centre.
void DrawIconTurned(cairo_t* cr, Icon icon, double w, double h, const Rgba& colour, double angle);
