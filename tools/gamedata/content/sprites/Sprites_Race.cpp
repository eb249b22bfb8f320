// The sprites of a race: the HUD atlas, weather drops, police arrows, pause menu, takedown banners, medals and
// countdown, stat panel, award rows, trophies, result captions and the track maps of the minimap.
#include <cmath>

#include "content/sprites/SpriteSet.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;

PieceDraw Disc(const Rgba& c) {
    return [c](cairo_t* cr, double w, double h) {
        // The radius stays 1 short of the box so that the outline isn't clipped: in an 8 × 8 dot
        // it is 3, and the stroke reaches 3.6 of 4.
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * k_Pi);
        SetColour(cr, c);
        cairo_fill_preserve(cr);
        SetColour(cr, k_Outline);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    };
}

// A round touch button; `fade` dims the whole button (an empty nitro tank).
PieceDraw Control(Icon icon, bool lit, double angle = 0, double fade = 1) {
    return [icon, lit, angle, fade](cairo_t* cr, double w, double h) {
        // The button is drawn into a group and then painted once with `fade`. Fading each shape by
        // itself would let the disc show through the icon and the ring.
        cairo_push_group(cr);
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1.5, 0, 2 * k_Pi);
        cairo_set_source_rgba(cr, lit ? 1.0 : 0.05, lit ? 0.69 : 0.07, lit ? 0.1 : 0.10, 0.55);
        cairo_fill_preserve(cr);
        SetColour(cr, k_White);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Centres an icon of half the box. The group saves and restores the Cairo state, so this
        // shift is undone before the paint below.
        cairo_translate(cr, w * 0.25, h * 0.25);
        DrawIconTurned(cr, icon, w * 0.5, h * 0.5, k_White, angle);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, fade);
    };
}

// A rounded square touch button with a pictogram.
PieceDraw SquareControl(Icon icon, bool lit, double angle = 0) {
    return [icon, lit, angle](cairo_t* cr, double w, double h) {
        RoundRect(cr, 1.5, 1.5, w - 3, h - 3, std::min(w, h) / 5);
        cairo_set_source_rgba(cr, lit ? 1.0 : 0.05, lit ? 0.69 : 0.07, lit ? 0.1 : 0.10, 0.55);
        cairo_fill_preserve(cr);
        SetColour(cr, k_White);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The icon stays square in an oblong button: at 72 × 56 its side is 33.6 and it starts at
        // (19.2, 11.2).
        const double s = std::min(w, h) * 0.6;
        cairo_translate(cr, (w - s) / 2, (h - s) / 2);
        DrawIconTurned(cr, icon, s, s, k_White, angle);
    };
}

// A pedal: a round button of radius 26 centred at x = centreX of the piece, at its bottom, so that it stays clear
// of the nitro button above it.
PieceDraw Pedal(bool lit, double centreX, Icon icon = Icon::Pedal, double angle = 0) {
    return [lit, centreX, icon, angle](cairo_t* cr, double, double h) {
        const double r = 26;
        // The circle ends 2 above the bottom edge. In a piece 80 high the centre is at y = 52, and
        // at 96 high it is at 68, so extra height only adds clear space on top.
        const double cy = h - r - 2;
        cairo_arc(cr, centreX, cy, r, 0, 2 * k_Pi);
        cairo_set_source_rgba(cr, lit ? 1.0 : 0.05, lit ? 0.69 : 0.07, lit ? 0.1 : 0.10, 0.55);
        cairo_fill_preserve(cr);
        SetColour(cr, k_White);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The icon box is 1.1 r wide, so going back 0.55 r from the centre centres it: 28.6 wide,
        // starting 14.3 to the left and above.
        cairo_translate(cr, centreX - r * 0.55, cy - r * 0.55);
        DrawIconTurned(cr, icon, r * 1.1, r * 1.1, k_White, angle);
    };
}

// The steering wheel seen from the driver's seat, its top marked so that its turn shows.
PieceDraw Wheel(bool lit) {
    return [lit](cairo_t* cr, double w, double h) {
        const double cx = w / 2;
        const double cy = h / 2;
        const double r = std::min(w, h) / 2 - 4;
        cairo_set_line_width(cr, r * 0.16);
        // A stroke 0.16 r wide along radius 0.92 r gives a rim from 0.84 r to r. For the 160 × 160
        // wheel r is 76.
        cairo_arc(cr, cx, cy, r - r * 0.08, 0, 2 * k_Pi);
        cairo_set_source_rgba(cr, 0.12, 0.13, 0.15, 0.85);
        cairo_stroke(cr);
        cairo_set_line_width(cr, r * 0.12);
        // Spokes at 90, 210 and 330 degrees. With y pointing down, the first goes straight down
        // and the other two up to the left and right. They end at 0.9 r, inside the rim's width,
        // so no gap shows.
        for (const double a : {k_Pi * 0.5, k_Pi * 1.1666, k_Pi * 1.8333}) {
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + (r - r * 0.1) * std::cos(a), cy + (r - r * 0.1) * std::sin(a));
        }
        cairo_stroke(cr);
        // The hub comes after the spokes to cover the point where they meet.
        cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * k_Pi);
        SetColour(cr, lit ? k_Amber : Rgba{0.25, 0.27, 0.3, 1});
        cairo_fill(cr);
        cairo_set_line_width(cr, r * 0.16);
        // From -100.8 to -79.2 degrees, centred on the top. Radius and width are those of the rim,
        // so the mark covers it exactly.
        cairo_arc(cr, cx, cy, r - r * 0.08, -k_Pi * 0.56, -k_Pi * 0.44);
        SetColour(cr, k_Amber);
        cairo_stroke(cr);
    };
}

SpritePart Part(int module, int ox = 0, int oy = 0) {
    SpritePart p;
    p.index = module;
    p.ox = ox;
    p.oy = oy;
    return p;
}

}  // namespace

// Adds all modules, then 72 frames, then three animations. The frames use the indices that Module
// returned, but the numbers in the comments below hold only while modules are neither inserted nor
// reordered, so new ones belong at the end.
bool Hud(SheetBuilder& b) {
    // Modules first, in an order that fixes the ones the race code names by number.
    const int dial = b.Module(96, 96, [](cairo_t* cr, double w, double h) {  // 0 the dial face
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * k_Pi);
        SetColour(cr, k_PanelFill);
        cairo_fill(cr);
    });
    const int ticks = b.Module(96, 96, [](cairo_t* cr, double w, double h) {  // 1 its scale
        for (int i = 0; i <= 12; ++i) {
            // Thirteen ticks, 22.5 degrees apart, over 270 degrees. With y pointing down, tick 0
            // is at 135 degrees, lower left, tick 6 at the top and tick 12 at the lower right.
            const double a = k_Pi * 0.75 + i * k_Pi * 1.5 / 12;
            cairo_move_to(cr, w / 2 + 38 * std::cos(a), h / 2 + 38 * std::sin(a));
            cairo_line_to(cr, w / 2 + 45 * std::cos(a), h / 2 + 45 * std::sin(a));
        }
        SetColour(cr, k_White);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The stroke above has cleared the path, so no line joins the last tick to this arc. The
        // arc spans the same angles as the ticks.
        cairo_arc(cr, w / 2, h / 2, 46, k_Pi * 0.75, k_Pi * 2.25);
        SetColour(cr, k_Amber);
        cairo_stroke(cr);
    });
    const int nitroFrame = b.Module(80, 12, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 0, k_Amber); });  // 2
    const int cap = b.Module(16, 16, Disc(k_Amber));                                                              // 3
    const int nitroFill = b.Module(80, 12, [](cairo_t* cr, double w, double h) {
        Bar(cr, w, h, 1, {0.3, 0.7, 1.0, 1});
    });                                                                       // 4
    const int needle = b.Module(6, 40, [](cairo_t* cr, double w, double h) {  // 5 the needle, pointing up
        // The tip is at the top middle and the base on the bottom edge, so that frame 9 can set
        // the base on the dial's centre.
        cairo_move_to(cr, w / 2, 0);
        cairo_line_to(cr, w - 1, h);
        cairo_line_to(cr, 1, h);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1.0, 0.25, 0.1);
        cairo_fill(cr);
    });
    // 6-15 the driving controls; a lit piece is the pressed look. Frame 14 is the pause button, which is also the
    // pressed look of the first style's left steering button.
    const int brake = b.Module(100, 80, Pedal(false, 50));                          // 6
    const int brakeLit = b.Module(100, 80, Pedal(true, 50));                        // 7
    // Centred at x = 36 with radius 26, the button covers 10-62 and leaves the right of the 100
    // wide piece clear.
    const int gas = b.Module(100, 96, Pedal(false, 36, Icon::Arrow, -k_Pi / 2));    // 8 its right edge off screen
    const int gasLit = b.Module(100, 96, Pedal(true, 36, Icon::Arrow, -k_Pi / 2));  // 9
    const int left = b.Module(60, 60, Control(Icon::Arrow, false, k_Pi));           // 10
    const int nitroLit = b.Module(46, 46, Control(Icon::Flame, true));              // 11
    const int right = b.Module(60, 60, Control(Icon::Arrow, false));                // 12
    const int rightLit = b.Module(60, 60, Control(Icon::Arrow, true));              // 13
    const int pause = b.Module(44, 44, Control(Icon::Pause, false));                // 14
    const int nitro = b.Module(46, 46, Control(Icon::Flame, false));                // 15
    const int dotPlayer = b.Module(8, 8, Disc(k_Amber));                            // 16
    const int dotRival = b.Module(8, 8, Disc({0.9, 0.2, 0.2, 1}));                  // 17
    const int dotPolice = b.Module(8, 8, Disc({0.3, 0.5, 1.0, 1}));                 // 18
    const int flashLandscape = b.Module(480, 48, [](cairo_t* cr, double, double) {
        // The paint has no path, so it fills the whole clipped module with translucent white.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_paint(cr);
    });  // 19
    const int flashPortrait = b.Module(48, 320, [](cairo_t* cr, double, double) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_paint(cr);
    });  // 20
    int panels[8] = {};
    static const int k_PanelW[] = {70, 60, 90, 90, 120, 80, 100, 64};
    // The widths differ because the frame loop below hands these panels out by f % 8.
    for (int i = 0; i < 8; ++i) panels[i] = b.Module(k_PanelW[i], 28, PanelPiece(5));  // 21-28
    int boxPieces[9] = {};                                                             // 29-37 a 3 × 3 message box
    for (int i = 0; i < 9; ++i)
        boxPieces[i] = b.Module(12, 12, [i](cairo_t* cr, double w, double h) {
            cairo_rectangle(cr, 0, 0, w, h);
            SetColour(cr, k_PanelFill);
            cairo_fill(cr);
            cairo_set_line_width(cr, 2);
            SetColour(cr, k_Amber);
            // Pieces run row by row, and each draws just the box edges it touches: piece 0 the top
            // and left, piece 8 the bottom and right, piece 4 none. A line of width 2 centred 1
            // inside the edge stays whole within the clip.
            if (i < 3) {
                cairo_move_to(cr, 0, 1);
                cairo_line_to(cr, w, 1);
            }
            if (i >= 6) {
                cairo_move_to(cr, 0, h - 1);
                cairo_line_to(cr, w, h - 1);
            }
            if (i % 3 == 0) {
                cairo_move_to(cr, 1, 0);
                cairo_line_to(cr, 1, h);
            }
            if (i % 3 == 2) {
                cairo_move_to(cr, w - 1, 0);
                cairo_line_to(cr, w - 1, h);
            }
            cairo_stroke(cr);
        });
    // 38-42 the on-screen steering wheel: landscape, touched, its hub, portrait, portrait touched.
    b.Module(160, 160, Wheel(false));
    // The indices of 38-42 are dropped: these modules are in no frame of this sprite, so their
    // place in the module order is all that identifies them.
    b.Module(160, 160, Wheel(true));
    b.Module(40, 40, Disc(k_PanelFill));
    b.Module(140, 140, Wheel(false));
    b.Module(140, 140, Wheel(true));
    const int banner = b.Module(300, 40, PanelPiece(6));                        // 43 the zone message
    const int segment = b.Module(14, 10, [](cairo_t* cr, double w, double h) {  // 44 a police meter segment
        RoundRect(cr, 1, 1, w - 2, h - 2, 2);
        cairo_set_source_rgb(cr, 0.3, 0.5, 1.0);
        cairo_fill(cr);
    });

    // 45 on: the rest of the race buttons.
    const int nitroEmpty = b.Module(46, 46, Control(Icon::Flame, false, 0, 0.25));
    // The square buttons are modules 46-49, plain before lit, left before right.
    const int squareLeft = b.Module(72, 56, SquareControl(Icon::Arrow, false, k_Pi));
    const int squareLeftLit = b.Module(72, 56, SquareControl(Icon::Arrow, true, k_Pi));
    const int squareRight = b.Module(72, 56, SquareControl(Icon::Arrow, false));
    const int squareRightLit = b.Module(72, 56, SquareControl(Icon::Arrow, true));
    const int topBar = b.Module(224, 46, PanelPiece(6));
    const int replayMark = b.Module(24, 24, Disc({0.9, 0.1, 0.1, 1}));
    int music[8] = {};
    static const Icon k_MusicIcons[] = {Icon::Arrow, Icon::Play, Icon::Arrow, Icon::Music};
    static const int k_MusicW[] = {50, 50, 56, 100};
    static const int k_MusicH[] = {20, 20, 20, 45};
    // i / 2 picks the kind of button and an odd i its lit look. So i = 5 is the lit form of kind
    // 2, an arrow 56 × 20; kind 0 has its arrow turned by half.
    for (int i = 0; i < 8; ++i)
        music[i] = b.Module(k_MusicW[i / 2], k_MusicH[i / 2],
                            SquareControl(k_MusicIcons[i / 2], i % 2 == 1, i / 2 == 0 ? k_Pi : 0));
    // Draws nothing, so the module is transparent and contributes just its size, 150 × 75.
    const int wheelArea = b.Module(150, 75, [](cairo_t*, double, double) {});
    const int wheelAreaPortrait = b.Module(110, 70, [](cairo_t*, double, double) {});

    // Frames 0-71.
    const auto controlFrame = [&](int f) {
        // Gives the module of those frames that are one control at the frame's origin; -1 leaves
        // the frame to the branches of the loop below.
        switch (f) {
            case 0:
                return brake;
            case 1:
                return brakeLit;
            case 4:
                return gas;
            case 5:
                return gasLit;
            case 13:
                return left;
            case 14:
                return pause;
            case 15:
                return right;
            case 16:
                return rightLit;
            case 18:
                return topBar;
            case 20:
                return replayMark;
            case 21:
                return squareLeft;
            case 22:
                return squareLeftLit;
            case 23:
                return squareRight;
            case 24:
                return squareRightLit;
            case 25:
                return nitro;
            case 26:
                return nitroEmpty;
            case 27:
                return nitroLit;
            case 35:
                return music[0];
            case 36:
                return music[1];
            case 39:
                return music[2];
            case 40:
                return music[3];
            case 41:
                return music[4];
            case 42:
                return music[5];
            case 44:
                return music[6];
            case 45:
                return music[7];
            case 67:
                return wheelArea;
            case 68:
                return wheelAreaPortrait;
            default:
                return -1;
        }
    };
    // Each pass adds exactly one frame, whichever branch it takes, and that is what makes f the
    // frame's index. A branch that added none or two would shift all later frames.
    for (int f = 0; f < 72; ++f) {
        if (const int module = controlFrame(f); module >= 0) {
            b.FrameOfModule(module);
        } else if (f == 8) {
            // The idle dial. The 80 wide nitro bar at x = 8 is centred under the 96 wide face, and
            // the 16 × 16 cap at (40, 40) sits on its centre (48, 48).
            b.Frame({Part(dial), Part(ticks), Part(nitroFrame, 8, 80), Part(cap, 40, 40)});
        } else if (f == 9) {
            // The dial in use adds the nitro fill at the same offset as its frame, and the needle.
            // At (45, 8) the needle's tip is at (48, 8) and its base at y = 48, the dial's centre.
            b.Frame({Part(dial), Part(ticks), Part(nitroFrame, 8, 80), Part(nitroFill, 8, 80), Part(cap, 40, 40),
                     Part(needle, 45, 8)});
        } else if (f == 10) {
            // An offset of minus half the 8 × 8 dot puts its centre on the frame's origin, so that
            // a position given for the frame is the dot's middle.
            b.FrameOfModule(dotPlayer, -4, -4);
        } else if (f == 11) {
            b.FrameOfModule(dotRival, -4, -4);
        } else if (f == 12) {
            b.FrameOfModule(flashLandscape);
        } else if (f == 17) {
            b.FrameOfModule(flashPortrait);
        } else if (f == 47) {
            std::vector<SpritePart> parts = {Part(panels[4])};
            // Five segments 21 apart, at x = 8, 29, 50, 71 and 92; the last ends at 106 in the 120
            // wide panel. y = 9 centres their height of 10 in 28.
            for (int s = 0; s < 5; ++s) parts.push_back(Part(segment, 8 + 21 * s, 9));
            b.Frame(parts);
        } else if (f >= 48 && f <= 56) {
            b.FrameOfModule(boxPieces[f - 48]);
        } else if (f >= 57 && f <= 60) {
            b.FrameOfModule(banner);
        } else if (f == 19 || f == 37 || f == 38) {
            b.FrameOfModule(dotPolice, -4, -4);
        } else {
            // Frames with no piece of their own get a panel by number: frame 30 takes panel 6, 100
            // wide.
            b.FrameOfModule(panels[f % 8]);
        }
    }
    // The zone message: slides in from the left, holds, slides out to the right.
    std::vector<SpriteStep> intro, outro;
    // x runs -240, -180, -120, -60, 0, so the banner ends at rest where the hold begins; the sixth
    // step lands on 0.
    for (int i = 0; i < 6; ++i) intro.push_back(SpriteStep{57, 1, -300 + 60 * (i + 1), 0, 0});
    // Starts at 60, one step on from the hold, and ends at 360, past the banner's own width of
    // 300.
    for (int i = 0; i < 6; ++i) outro.push_back(SpriteStep{57, 1, 60 * (i + 1), 0, 0});
    b.Anim(intro);
    // The three become animations 0, 1 and 2 in order of entry, with the hold, a single step of
    // 50, in the middle.
    b.Anim({SpriteStep{57, 50, 0, 0, 0}});
    b.Anim(outro);
    return true;
}

bool SpeedStreak(SheetBuilder& b) {
    b.FrameOf(64, 4, [](cairo_t* cr, double w, double h) {
        // The streak goes from transparent at the left end to opaque white at the right.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // cairo_set_source holds its own reference, so this one must be released or the pattern
        // would leak.
        cairo_pattern_destroy(g);
    });
    return true;
}

bool Weather(SheetBuilder& b, bool snow) {
    for (int i = 0; i < 4; ++i) {
        // Four sizes: 12, 18, 24 and 30.
        const int side = 12 + 6 * i;
        b.FrameOf(side, side, [snow](cairo_t* cr, double w, double h) {
            if (snow) {
                cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * k_Pi);
                // The white fades to nothing at half the width, so the flake has a soft rim
                // instead of a hard circle.
                cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
                cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            } else {
                // The drop sits low in its box: at 12 × 12 the radius is 4.2 around y = 7.2, which
                // ends at 11.4, inside the clip even with the stroke's half pixel.
                cairo_arc(cr, w / 2, h * 0.6, w * 0.35, 0, 2 * k_Pi);
                cairo_set_source_rgba(cr, 0.75, 0.85, 1.0, 0.35);
                cairo_fill_preserve(cr);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        });
    }
    return true;
}

bool PoliceArrows(SheetBuilder& b) {
    // Eight headings, 45 degrees apart, starting a quarter turn back from the unturned arrow; d =
    // 2 is the unturned one.
    for (int d = 0; d < 8; ++d)
        b.FrameOf(32, 32, IconPiece(Icon::Arrow, {0.3, 0.55, 1.0, 1}, false, -k_Pi / 2 + d * k_Pi / 4));
    // Frame 8, after the eight arrows.
    b.FrameOf(32, 32, IconPiece(Icon::Siren, {0.3, 0.55, 1.0, 1}, true));
    return true;
}

bool PauseMenu(SheetBuilder& b) {
    // The parts' offsets are the positions on the 480 × 320 screen.
    b.Frame({Part(b.Module(300, 220, PanelPiece(10)), 90, 50)});
    static const Icon k_Icons[] = {Icon::Play, Icon::Arrow, Icon::Gear, Icon::Home};
    // Row i adds three frames after the panel: plain 1 + 3i, lit 2 + 3i and icon 3 + 3i. Row 2 has
    // frames 7-9 at y = 172. The icon, 28 high and 4 below the button's top, is centred in its
    // height of 36.
    for (int i = 0; i < 4; ++i) {
        b.Frame({Part(b.Module(220, 36, ButtonPiece(false)), 130, 80 + 46 * i)});
        b.Frame({Part(b.Module(220, 36, ButtonPiece(true)), 130, 80 + 46 * i)});
        b.Frame({Part(b.Module(28, 28, IconPiece(k_Icons[i], k_White)), 138, 84 + 46 * i)});
    }
    // Frames 13 and 14. At x = 432 the 40 wide button leaves 8 to the right edge of the 480 wide
    // screen.
    b.Frame({Part(b.Module(40, 40, Control(Icon::Pause, false)), 432, 8)});
    b.Frame({Part(b.Module(40, 40, Control(Icon::Pause, true)), 432, 8)});
    return true;
}

bool TakedownBanners(SheetBuilder& b) {
    // Fifteen banners; every third one (1, 4, 7, 10, 13) wider than the one before, for bigger chains.
    for (int a = 0; a < 15; ++a) {
        // Every three banners the base grows by 20, and the middle one of each three gets 10 more:
        // 160, 170, 160, then 180, 190, 180, up to 240 for the last.
        const int w = 160 + 20 * (a / 3) + (a % 3 == 1 ? 10 : 0);
        const int frame = b.FrameOf(w, 36, [a](cairo_t* cr, double w, double h) {
            Panel(cr, w, h, 6, a % 2 == 0 ? k_Amber : Rgba{1.0, 0.3, 0.2, 1}, 2);
            cairo_translate(cr, 8, 6);
            DrawIcon(cr, Icon::Bolt, 24, 24, k_Amber);
        });
        std::vector<SpriteStep> steps;
        // Drops in from above, y = -30, -20, -10, 0, and then rests for 20. One frame and one
        // animation are added per pass, so banner a is frame a and animation a.
        for (int i = 0; i < 4; ++i) steps.push_back(SpriteStep{frame, 1, 0, -30 + 10 * i, 0});
        steps.push_back(SpriteStep{frame, 20, 0, 0, 0});
        b.Anim(steps);
    }
    return true;
}

PieceDraw MedalPiece(const Rgba& c, const std::string& n) {
    return [c, n](cairo_t* cr, double w, double h) {
        // The radius is 2 short of the box, which leaves the outline of width 2 clear of the clip.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * k_Pi);
        SetColour(cr, c);
        cairo_fill_preserve(cr);
        SetColour(cr, k_Outline);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        CentredText(cr, n, Face::SansBold, 24, w, h);
    };
}

bool PlaceMedals(SheetBuilder& b) {
    // Modules 3-6 are the countdown "3", "2", "1", "GO", between the first three medals and the others.
    const Rgba colours[] = {k_Gold, k_Silver, k_Bronze, k_Grey};
    // Holds the module of each place, since the countdown splits the medals: places 1-3 are
    // modules 0-2 and places 4-8 are modules 7-11.
    int medal[8] = {};
    for (int place = 0; place < 3; ++place)
        medal[place] = b.Module(48, 48, MedalPiece(colours[place], std::to_string(place + 1)));
    static const char* const k_Count[] = {"3", "2", "1", "GO"};
    // c[1] is the terminating zero for a single digit, so the test picks out "GO", which gets a
    // wider module and amber. An entry must not be empty, or c[1] would lie past its end.
    for (const char* c : k_Count)
        b.Module(c[1] != 0 ? 150 : 90, 90, LabelPiece(c, Face::SansBold, 72, c[1] != 0 ? k_Amber : k_White));
    for (int place = 3; place < 8; ++place)
        medal[place] = b.Module(48, 48, MedalPiece(colours[3], std::to_string(place + 1)));
    // Frames 0-7 are places 1-8 without a break; the countdown modules are in no frame and keep
    // their module numbers 3-6.
    for (int m : medal) b.FrameOfModule(m);
    b.FrameOf(320, 180, PanelPiece(10));              // 8 the tutorial window
    b.FrameOf(100, 32, ButtonPiece(true, "OK", 14));  // 9 its button
    return true;
}

bool StatPanel(SheetBuilder& b) {
    // Frame 0: a panel and its rows (parts 0-17); frame 1: the tuning grid (parts 0-11).
    std::vector<SpritePart> rows = {Part(b.Module(260, 200, PanelPiece(8)))};
    const int row = b.Module(240, 14, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 0, k_Amber); });
    // Seventeen parts share the one row module, so the atlas holds the bar once.
    for (int i = 1; i < 18; ++i) rows.push_back(Part(row, 10, 6 + 11 * i));
    b.Frame(rows);
    std::vector<SpritePart> grid = {Part(b.Module(260, 160, PanelPiece(8)))};
    const int cell = b.Module(56, 40, ButtonPiece(false));
    // Four columns, filled row by row, 6 apart both ways. Cell 6 is in column 1 of row 1, at (70,
    // 54).
    for (int i = 1; i < 12; ++i) grid.push_back(Part(cell, 8 + 62 * ((i - 1) % 4), 8 + 46 * ((i - 1) / 4)));
    b.Frame(grid);
    // Fills frames 2 and 3, so that the next panel is frame 4.
    FillFrames(b, 4);
    b.FrameOf(200, 40, PanelPiece(6));  // 4
    static const Icon k_Kits[] = {Icon::Gear,  Icon::Bolt,   Icon::Flame,  Icon::Wheel, Icon::Wrench,
                                  Icon::Pedal, Icon::Shield, Icon::Target, Icon::Drift, Icon::Road};
    for (int type = 0; type < 10; ++type)
        for (int level = 0; level < 3; ++level) {
            // Levels 0, 1 and 2 are bronze, silver and gold. Kit 2 at level 1 is frame 5 + 6 + 1 =
            // 12.
            const Rgba c = level == 0 ? k_Bronze : level == 1 ? k_Silver : k_Gold;
            b.FrameOf(44, 44, IconPiece(k_Kits[type], c, true));  // 5 + 3 type + level
        }
    // The kits end at frame 34; blanks at 35 and 36 bring the first bar to 37.
    FillFrames(b, 37);
    b.FrameOf(120, 10, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 1, k_Amber); });              // 37
    b.FrameOf(120, 10, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 0, k_Amber); });              // 38
    b.FrameOf(120, 10, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 1, {0.3, 0.85, 0.3, 1}); });  // 39
    b.FrameOf(120, 10, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 1, {0.9, 0.25, 0.2, 1}); });  // 40
    b.FrameOf(120, 10, [](cairo_t* cr, double w, double h) { Bar(cr, w, h, 0.5, k_Grey); });             // 41
    return true;
}

bool AwardRows(SheetBuilder& b) {
    // Award i has its open row at frame 2i and its locked row at 2i + 1, so award 3 uses 6 and 7,
    // and the rows end at 33.
    for (int i = 0; i < 17; ++i)
        for (int locked = 0; locked < 2; ++locked)
            b.FrameOf(300, 36, [locked, i](cairo_t* cr, double w, double h) {
                Panel(cr, w, h, 6, locked ? k_Grey : k_Amber);
                cairo_translate(cr, 6, 4);
                DrawIcon(cr, locked ? Icon::Lock : (i % 2 ? Icon::Star : Icon::Trophy), 28, 28,
                         locked ? k_Grey : k_Gold);
            });
    // Adds a blank frame 34, so that the edges land on 35 and 36.
    FillFrames(b, 35);
    b.FrameOf(8, 36, PanelPiece(3));  // 35, 36 the row edges
    b.FrameOf(8, 36, PanelPiece(3));
    return true;
}

bool Trophies(SheetBuilder& b) {
    const Rgba colours[] = {k_Gold, k_Silver, k_Bronze, {0.35, 0.35, 0.38, 1}, {0.3, 0.6, 0.95, 1}};
    for (int a = 0; a < 5; ++a) {
        const Rgba c = colours[a];
        // Entries 0-2 are cups, told apart by colour, 3 is a cross and 4 a shield, the same order
        // as the captions in ResultCaptions.
        const Icon icon = a == 3 ? Icon::Cross : a == 4 ? Icon::Shield : Icon::Trophy;
        const int small = b.FrameOf(64, 64, IconPiece(icon, c));
        const int large = b.FrameOf(96, 96, IconPiece(icon, c));
        // The small picture shows for 2, then the large one for 30. The offset of 16 is half of 96
        // - 64, so both have the same centre and the trophy seems to grow in place. Trophy a has
        // frames 2a and 2a + 1 and animation a.
        b.Anim({SpriteStep{small, 2, 16, 16, 0}, SpriteStep{large, 30, 0, 0, 0}});
    }
    return true;
}

bool ResultCaptions(SheetBuilder& b, int language) {
    // Languages 0-5: English, French, German, Italian, Spanish, Japanese; captions of trophies 0-4.
    static const char* const k_Captions[6][5] = {
        {"1ST PLACE", "2ND PLACE", "3RD PLACE", "RACE LOST", "PASSED"},
        {"1ER", "2E", "3E", "PERDU", "RÉUSSI"},
        {"1. PLATZ", "2. PLATZ", "3. PLATZ", "VERLOREN", "BESTANDEN"},
        {"1° POSTO", "2° POSTO", "3° POSTO", "PERSO", "SUPERATO"},
        {"1.ER PUESTO", "2.º PUESTO", "3.ER PUESTO", "PERDIDO", "APROBADO"},
        {"1位", "2位", "3位", "敗北", "合格"},
    };
    // The Japanese captions are set in the wide face, the other languages in the bold one.
    const Face face = language == 5 ? Face::Wide : Face::SansBold;
    for (int f = 0; f < 5; ++f)
        b.FrameOf(220, 40, LabelPiece(k_Captions[language % 6][f], face, 26, f == 3 ? k_Grey : k_Amber));
    return true;
}

bool TrackMap(SheetBuilder& b, int city) {
    // One module, centred on the frame's origin: the minimap draws the loop around the car.
    constexpr int k_Side = 140;
    const int m = b.Module(k_Side, k_Side, [city](cairo_t* cr, double w, double h) {
        const auto loop = CityLoop(city);
        for (size_t i = 0; i < loop.size(); ++i) {
            // City 0's first point (0.93, 0.5) goes to (14.96, 70): on the left here, but on the
            // right of the city card. The loop's centre stays at (70, 70).
            const double x = 6 + (1 - loop[i][0]) * (w - 12), y = 6 + loop[i][1] * (h - 12);  // mirrored in x
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_set_line_width(cr, 6);
        // Keeps the path, so that the narrower white line runs along the middle of the dark one
        // and stays readable on light ground.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    // Half the side back on both axes puts the loop's centre on the frame's origin.
    b.FrameOfModule(m, -k_Side / 2, -k_Side / 2);
    return true;
}
