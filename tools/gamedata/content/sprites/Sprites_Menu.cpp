// The menu sprite (21) and the in-race menu sprite (2), which shares its frame numbering: title, buttons,
// options, slide bar, race-type pictograms, medals, city map cards, arrows, plates and panel buttons.
#include <cmath>

#include "content/sprites/SpriteSet.h"
#include "ids/RaceTypes.h"
#include "ids/SpriteIds.h"

namespace {

// Frames 0-262; a frame drawn past 262 needs a larger count here.
constexpr int k_MenuFrames = 263;
constexpr double k_Quarter = 3.14159265358979323846 / 2;

// Pictograms of race types 1-12 in order; the academy shares the padlock with the lock icon.
const Icon k_RaceTypeIcons[] = {Icon::Flag,   Icon::Skull, Icon::Star,  Icon::Ghost, Icon::Person, Icon::Drift,
                                Icon::Shield, Icon::Siren, Icon::Clock, Icon::Coin,  Icon::Car,    Icon::Lock};

// Tuning kit pictograms by kit type.
const Icon k_KitIcons[] = {Icon::Gear,  Icon::Bolt,   Icon::Flame,  Icon::Wheel, Icon::Wrench,
                           Icon::Pedal, Icon::Shield, Icon::Target, Icon::Drift, Icon::Road};

// Calls `piece` twice, putting the plain look at `first` and the lit one right after it, so a pair
// takes two indices and loops over pairs step by 2.
void Pair(SheetBuilder& b, int first, int w, int h, const std::function<PieceDraw(bool lit)>& piece) {
    FrameAt(b, first, w, h, piece(false));
    FrameAt(b, first + 1, w, h, piece(true));
}

PieceDraw RoundIcon(Icon icon, bool lit, double angle = 0) {
    return [icon, lit, angle](cairo_t* cr, double w, double h) {
        // The margin of 1.5 keeps the 1.5 wide stroke inside the clipped box: at 40 × 40 the
        // radius is 18.5 and the ring reaches 19.25.
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1.5, 0, 6.2832);
        SetColour(cr, lit ? k_Amber : k_PanelFill);
        cairo_fill_preserve(cr);
        SetColour(cr, lit ? k_White : k_Amber);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // 0.22 on both sides of 0.56 centres the pictogram; at 40 × 40 it is 22.4 wide and starts
        // at 8.8.
        cairo_translate(cr, w * 0.22, h * 0.22);
        DrawIconTurned(cr, icon, w * 0.56, h * 0.56, k_White, angle);
    };
}

void CityCard(cairo_t* cr, double w, double h, int city) {
    const CityPalette& p = PaletteOf(city);
    SetColour(cr, p.ground);
    cairo_paint(cr);
    // Water or sky along one edge, blocks of the town, then the loop of the track.
    cairo_rectangle(cr, 0, city % 2 == 0 ? h * 0.75 : 0, w, h * 0.25);
    // Even cities have the strip at the bottom, odd ones at the top; on a card 110 high it is 27.5
    // high.
    SetColour(cr, p.water);
    cairo_fill(cr);
    // The seed depends on the city alone, so a card comes out the same on each run. The arithmetic
    // is unsigned, where overflow wraps by definition.
    unsigned r = 977u * static_cast<unsigned>(city + 1);
    for (int i = 0; i < 28; ++i) {
        r = r * 1103515245u + 12345u;
        // The size is cut to a whole number for the remainder, so the card must be at least 1 × 1.
        // Blocks are 8-18 wide and 6-12 high, and those that start near the right or bottom edge
        // are clipped.
        const double x = (r >> 8) % static_cast<unsigned>(w), y = (r >> 4) % static_cast<unsigned>(h);
        cairo_rectangle(cr, x, y, 8 + (r % 11), 6 + (r % 7));
        Rgba c = p.ground;
        c.r *= 0.8;
        c.g *= 0.8;
        c.b *= 0.8;
        SetColour(cr, c);
        cairo_fill(cr);
    }
    const auto loop = CityLoop(city);
    for (size_t i = 0; i < loop.size(); ++i) {
        // Maps the unit square into the card with margins of 10 and 8. On a 200 × 110 card the
        // centre goes to (100, 55), and city 0's first point (0.93, 0.5) to (177.4, 55).
        const double x = 10 + loop[i][0] * (w - 20), y = 8 + loop[i][1] * (h - 16);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, k_Outline);
    cairo_set_line_width(cr, 6);
    // Keeps the path for the accent line, which is half as wide and leaves 1.5 of outline on
    // either side.
    cairo_stroke_preserve(cr);
    SetColour(cr, p.accent);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The half-pixel inset lets a line of width 1 cover whole pixels instead of being blurred over
    // two.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    SetColour(cr, k_Amber);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Title(SheetBuilder& b) {
    FrameAt(b, 0, 300, 70, [](cairo_t* cr, double w, double h) {
        OutlinedText(cr, "ZENTRIX", Face::SansBold, 44, w / 2 - 18, h * 0.72, Align::Centre, k_White, 4);
        OutlinedText(cr, "5", Face::SansBold, 56, w / 2 + 106, h * 0.78, Align::Centre, k_Amber, 4);
    });
    for (int f = 1; f <= 13; ++f) FrameAt(b, f, 170, 36, ButtonPiece(f % 2 == 0));
    // This index must lie in 14-16: a lower one would still land at 14, after the buttons, and a
    // higher one would push the pair at 17 out of place.
    FrameAt(b, k_MenuFrameCityBackground, 220, 130, PanelPiece(8));
}

void Buttons(SheetBuilder& b) {
    Pair(b, 17, 140, 36, [](bool lit) { return ButtonPiece(lit); });
    static const Icon k_Round[] = {Icon::Arrow, Icon::Arrow, Icon::Home, Icon::Gear, Icon::Play};
    // Frames 25-29. The first two share the arrow, and the half turn makes the first point the
    // opposite way.
    for (int i = 0; i < 5; ++i) FrameAt(b, 25 + i, 40, 40, RoundIcon(k_Round[i], false, i == 0 ? 2 * k_Quarter : 0));
    // A tick box: frame 32 is empty, frame 33 ticked.
    Pair(b, 32, 24, 24, [](bool lit) {
        return [lit](cairo_t* cr, double w, double h) {
            Panel(cr, w, h, 4);
            if (lit) DrawIcon(cr, Icon::Check, w, h, k_Amber);
        };
    });
    Pair(b, 38, 32, 32, [](bool lit) { return RoundIcon(Icon::Arrow, lit, 2 * k_Quarter); });
    Pair(b, 40, 32, 32, [](bool lit) { return RoundIcon(Icon::Arrow, lit); });
}

void Options(SheetBuilder& b) {
    static const Icon k_OptionIcons[] = {Icon::Speaker, Icon::Music, Icon::Tilt, Icon::Camera};
    // Option i takes frames 44 + 2i and 45 + 2i, so the camera, i = 3, has 50 and 51.
    for (int i = 0; i < 4; ++i) Pair(b, 44 + 2 * i, 44, 44, [i](bool lit) { return RoundIcon(k_OptionIcons[i], lit); });
    for (int f = 52; f <= 63; f += 2) Pair(b, f, 300, 32, [](bool lit) { return ButtonPiece(lit); });
    // Five pairs, frames 66-75; the skipped 64 and 65 are filled with blanks.
    for (int f = 66; f <= 74; f += 2) Pair(b, f, 200, 36, [](bool lit) { return ButtonPiece(lit); });
    FrameAt(b, 76, 180, 10, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 0, k_Amber); });  // slide bar
    FrameAt(b, 77, 16, 24, [](cairo_t* cr, double w, double h) {                                  // its knob
        RoundRect(cr, 1, 1, w - 2, h - 2, 4);
        SetColour(cr, k_Amber);
        cairo_fill_preserve(cr);
        SetColour(cr, k_Outline);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    FrameAt(b, 78, 180, 10, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 1, k_Amber); });
    FrameAt(b, 82, 24, 28, IconPiece(Icon::Lock, k_White));
}

void RaceIcons(SheetBuilder& b) {
    for (int t = RACE_TYPE_NORMAL; t <= RACE_TYPE_ACADEMY; ++t) {
        // Race types count from 1 but the table from 0. Type 3 takes the star and goes to frames
        // 92 and 93.
        const Icon icon = k_RaceTypeIcons[t - 1];
        Pair(b, 88 + 2 * (t - 1), 40, 40, [icon](bool lit) { return RoundIcon(icon, lit); });
    }
    const Rgba medals[] = {k_Gold, k_Silver, k_Bronze};
    for (int m = 0; m < 3; ++m) FrameAt(b, 113 + m, 28, 36, IconPiece(Icon::Medal, medals[m]));
    FrameAt(b, 116, 40, 18, [](cairo_t* cr, double w, double h) {
        RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 5);
        SetColour(cr, k_Amber);
        cairo_fill(cr);
        CentredText(cr, "NEW", Face::SansBold, 10, w, h);
    });
    Pair(b, 117, 24, 24, [](bool lit) { return IconPiece(Icon::Star, lit ? k_Amber : k_Grey); });
    for (int k = 0; k < 10; ++k) {
        const Icon icon = k_KitIcons[k];
        // Kit k has frames 119 + 2k and 120 + 2k; the last kit ends at 138, so the city cards must
        // come after that.
        Pair(b, 119 + 2 * k, 36, 36, [icon](bool lit) { return RoundIcon(icon, lit); });
    }
}

void CityCards(SheetBuilder& b) {
    // CityMapFrame must rise with c and stay within 139-161, between the kit icons and the pair at
    // 162, or the cards and what follows them would shift.
    for (int c = 0; c < k_CityCount; ++c)
        FrameAt(b, CityMapFrame(c), 200, 110, [c](cairo_t* cr, double w, double h) { CityCard(cr, w, h, c); });
    Pair(b, 162, 40, 40, [](bool lit) { return RoundIcon(Icon::Shield, lit); });  // the academy's own icon
    for (int d = 0; d < 4; ++d)
        Pair(b, 165 + 2 * d, 32, 32, [d](bool lit) {
            // Quarter turns for d = 0-3 are 2, 0, 3 and 1, so the first two arrows are opposites
            // and so are the last two.
            return RoundIcon(Icon::Arrow, lit, (d == 0 ? 2 : d == 1 ? 0 : d == 2 ? 3 : 1) * k_Quarter);
        });
    for (int f = 173; f <= 178; ++f) FrameAt(b, f, 180, 28, PanelPiece(5, f % 2 == 0 ? k_Grey : k_Amber));
    for (int f = 179; f <= 181; ++f) {
        // 179 is the plain button, 180 the lit one, and 181 a plain one with its pictogram greyed.
        const bool lit = f == 180;
        FrameAt(b, f, 140, 44, [lit, f](cairo_t* cr, double w, double h) {
            Button(cr, w, h, lit);
            cairo_translate(cr, w / 2 - 12, h / 2 - 12);
            DrawIcon(cr, Icon::Play, 24, 24, f == 181 ? k_Grey : k_White);
        });
    }
    for (int f = 186; f <= 188; ++f) FrameAt(b, f, 240, 40, PanelPiece(6));
}

void PanelsAndExtras(SheetBuilder& b) {
    Pair(b, 219, 100, 32, [](bool lit) { return ButtonPiece(lit); });
    Pair(b, 221, 28, 28, [](bool lit) {
        return [lit](cairo_t* cr, double w, double h) {
            // The radius leaves room for the wider lit ring: at 28 × 28 it is 11.5, and a stroke
            // of 3 reaches 13 of the 14 available.
            cairo_arc(cr, w / 2, h / 2, w / 2 - 2.5, 0, 6.2832);
            SetColour(cr, k_White);
            cairo_fill_preserve(cr);
            SetColour(cr, lit ? k_Amber : k_Outline);
            cairo_set_line_width(cr, lit ? 3 : 1.5);
            cairo_stroke(cr);
        };
    });
    // A 29-part gauge: parts 0-8 its frame pieces, parts 9-28 twenty segments.
    FrameOfParts(b, 231, 29, 10, 16, [](int part, cairo_t* cr, double w, double h) {
        if (part < 9) {
            cairo_rectangle(cr, 0, 0, w, h);
            SetColour(cr, k_PanelFill);
            cairo_fill(cr);
            return;
        }
        // The segment is inset by 1 on each side, so neighbours 10 apart show a gap of 2. The
        // first segment, part 9, starts at x = 90.
        RoundRect(cr, 1, 2, w - 2, h - 4, 2);
        SetColour(cr, k_Amber);
        cairo_fill(cr);
    });
    static const Icon k_Extras[] = {Icon::Coin, Icon::Clock, Icon::Trophy, Icon::Car,
                                    Icon::Flag, Icon::Star,  Icon::Person, Icon::Wrench};
    for (int i = 0; i < 8; ++i) FrameAt(b, 232 + i, 28, 28, IconPiece(k_Extras[i], i == 0 ? k_Gold : k_White));
    FrameAt(b, 258, 300, 30, PanelPiece(4));
    for (int f = 259; f <= 262; ++f) FrameAt(b, f, 120, 32, ButtonPiece(f % 2 == 0));
}

}  // namespace

// The helpers must run in this order, because frames are appended and each helper starts above the
// last index of the one before: Buttons ends at 41, Options at 82, RaceIcons at 138 and CityCards
// at 188.
bool MenuSprite(SheetBuilder& b) {
    Title(b);
    Buttons(b);
    Options(b);
    RaceIcons(b);
    CityCards(b);
    PanelsAndExtras(b);
    FillFrames(b, k_MenuFrames);
    return true;
}
