/*
 * Adds frames to a SheetBuilder at chosen indices and makes the PieceDraw closures that the sprite
 * builders share. The builder is the shared state: it appends, so a frame's index is the count of
 * frames before it, and callers must ask for indices in rising order. The closures hold copies of
 * their arguments, because the builder keeps them and draws later, in Finish.
 */
#include "content/sprites/SpriteKit.h"

#include <cmath>

namespace {

constexpr int k_BlankSide = 4;
constexpr double k_Pi = 3.14159265358979323846;

}  // namespace

// The filler frames of one call share one blank module, and none is made when nothing is missing.
// With 3 frames and a count of 6, one module serves frames 3, 4 and 5.
void FillFrames(SheetBuilder& b, int count) {
    if (b.FrameCount() >= count) return;
    const int blank = b.Module(k_BlankSide, k_BlankSide, nullptr);
    while (b.FrameCount() < count) b.FrameOfModule(blank);
}

// The new frame lands at `frame` only if no more than `frame` frames exist; otherwise it goes at
// the end, and the returned index tells where.
int FrameAt(SheetBuilder& b, int frame, int w, int h, PieceDraw draw) {
    FillFrames(b, frame);
    return b.FrameOf(w, h, std::move(draw));
}

int FrameOfParts(SheetBuilder& b, int frame, int parts, int w, int h,
                 const std::function<void(int, cairo_t*, double, double)>& draw, bool stacked) {
    FillFrames(b, frame);
    std::vector<SpritePart> list;
    for (int i = 0; i < parts; ++i) {
        SpritePart p;
        // `draw` is copied into the closure, since the reference parameter may be gone by the time
        // the module is drawn.
        p.index = b.Module(w, h, [draw, i](cairo_t* cr, double pw, double ph) { draw(i, cr, pw, ph); });
        p.ox = stacked ? 0 : i * w;
        p.oy = stacked ? i * h : 0;
        list.push_back(p);
    }
    return b.Frame(std::move(list));
}

PieceDraw ButtonPiece(bool lit, const std::string& label, double labelSize) {
    return [lit, label, labelSize](cairo_t* cr, double w, double h) {
        Button(cr, w, h, lit);
        if (!label.empty()) CentredText(cr, label, Face::SansBold, labelSize, w, h);
    };
}

PieceDraw PanelPiece(double radius, const Rgba& edge) {
    return [radius, edge](cairo_t* cr, double w, double h) { Panel(cr, w, h, radius, edge); };
}

PieceDraw IconPiece(Icon icon, const Rgba& colour, bool onPanel, double angle) {
    return [icon, colour, onPanel, angle](cairo_t* cr, double w, double h) {
        if (onPanel) Panel(cr, w, h, std::min(w, h) / 5);
        // On a panel the margin follows the shorter side: a 44 × 44 piece gets 7.92, leaving 28.16
        // for the icon.
        const double inset = onPanel ? std::min(w, h) * 0.18 : 1.5;
        cairo_translate(cr, inset, inset);
        DrawIconTurned(cr, icon, w - 2 * inset, h - 2 * inset, colour, angle);
    };
}

PieceDraw LabelPiece(const std::string& text, Face face, double size, const Rgba& fill) {
    return [text, face, size, fill](cairo_t* cr, double w, double h) { CentredText(cr, text, face, size, w, h, fill); };
}

const CityPalette& PaletteOf(int city) {
    // Harborline, Old Quarter, Neon Bay, Canyon Run, Alpine Pass, Riverside, Industria, Sunset Strip, Fjordholm,
    // Midtown, Vineyard Hills, Midnight Loop.
    static const CityPalette k_Palettes[k_CityCount] = {
        {{0.80, 0.74, 0.58, 1}, {0.15, 0.45, 0.80, 1}, {0.30, 0.30, 0.33, 1}, {1.00, 0.50, 0.10, 1}},
        {{0.78, 0.62, 0.36, 1}, {0.25, 0.45, 0.50, 1}, {0.45, 0.40, 0.35, 1}, {0.90, 0.75, 0.40, 1}},
        {{0.06, 0.05, 0.10, 1}, {0.10, 0.05, 0.25, 1}, {0.25, 0.25, 0.35, 1}, {1.00, 0.10, 0.80, 1}},
        {{0.70, 0.30, 0.18, 1}, {0.45, 0.18, 0.10, 1}, {0.40, 0.33, 0.30, 1}, {1.00, 0.75, 0.40, 1}},
        {{0.92, 0.94, 0.97, 1}, {0.20, 0.40, 0.28, 1}, {0.35, 0.37, 0.40, 1}, {0.30, 0.60, 0.95, 1}},
        {{0.52, 0.54, 0.56, 1}, {0.30, 0.40, 0.48, 1}, {0.28, 0.28, 0.30, 1}, {0.85, 0.85, 0.80, 1}},
        {{0.45, 0.30, 0.20, 1}, {0.25, 0.25, 0.28, 1}, {0.22, 0.20, 0.20, 1}, {1.00, 0.65, 0.15, 1}},
        {{0.95, 0.62, 0.65, 1}, {0.55, 0.30, 0.60, 1}, {0.35, 0.28, 0.35, 1}, {0.20, 0.75, 0.40, 1}},
        {{0.50, 0.56, 0.58, 1}, {0.28, 0.36, 0.42, 1}, {0.30, 0.32, 0.34, 1}, {0.85, 0.90, 0.95, 1}},
        {{0.55, 0.65, 0.75, 1}, {0.20, 0.30, 0.45, 1}, {0.25, 0.27, 0.32, 1}, {0.60, 0.90, 1.00, 1}},
        {{0.45, 0.62, 0.30, 1}, {0.35, 0.50, 0.20, 1}, {0.55, 0.45, 0.32, 1}, {0.60, 0.20, 0.40, 1}},
        {{0.10, 0.10, 0.16, 1}, {0.18, 0.20, 0.30, 1}, {0.30, 0.30, 0.36, 1}, {0.75, 0.85, 1.00, 1}},
    };
    // City numbers from 12 up wrap round, 12 giving row 0; a negative one would index before the
    // table.
    return k_Palettes[city % k_CityCount];
}

std::vector<std::array<double, 2>> CityLoop(int city) {
    constexpr int k_Points = 48;
    std::vector<std::array<double, 2>> pts;
    const double a2 = 0.10 + 0.02 * (city % 4), a3 = 0.05 + 0.015 * (city % 3), phase = city * 0.9;
    for (int i = 0; i < k_Points; ++i) {
        const double t = 2 * k_Pi * i / k_Points;
        // A circle bent by a two-lobed and a three-lobed wave. For city 0 the first point has r =
        // 0.43 and lies at (0.93, 0.5). The first point isn't repeated at the end, so callers
        // close the path.
        const double r = 0.38 + a2 * std::sin(2 * t + phase) + a3 * std::cos(3 * t - phase);
        pts.push_back({0.5 + r * std::cos(t), 0.5 + r * 0.9 * std::sin(t)});
    }
    return pts;
}
