// Pieces that several interface sprites share: frames filled up to a count, buttons, panels, pictograms,
// labels, and the city palettes and track loops of the map cards and the minimap.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/sprites/Paint.h"
#include "content/sprites/SheetBuilder.h"

// Frames up to `count`, each a transparent 4 × 4 module, so that every frame index below it is valid.
void FillFrames(SheetBuilder& b, int count);
// A frame of one module drawn by `draw`, placed at frame index `frame` (earlier missing frames are filled).
int FrameAt(SheetBuilder& b, int frame, int w, int h, PieceDraw draw);
// A frame of several modules side by side (or at given offsets); `parts` modules are drawn by `draw(i, ...)`.
int FrameOfParts(SheetBuilder& b, int frame, int parts, int w, int h,
                 const std::function<void(int part, cairo_t*, double, double)>& draw, bool stacked = false);

PieceDraw ButtonPiece(bool lit, const std::string& label = "", double labelSize = 13);
PieceDraw PanelPiece(double radius = 6, const Rgba& edge = k_Amber);
PieceDraw IconPiece(Icon icon, const Rgba& colour, bool onPanel = false, double angle = 0);
PieceDraw LabelPiece(const std::string& text, Face face, double size, const Rgba& fill = k_White);

// City c's look: ground, water or sky, road and accent, for the map cards.
struct CityPalette {
    Rgba ground, water, road, accent;
};
const CityPalette& PaletteOf(int city);
constexpr int k_CityCount = 12;

// City c's loop as points on the unit square, centre (0.5, 0.5); the same loop on the map card and the minimap.
std::vector<std::array<double, 2>> CityLoop(int city);
