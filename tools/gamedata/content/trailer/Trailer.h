// The intro trailer's pictures: 20 s at 25 frames a second, cut to the beat of the title theme. The logo
// builds up, car silhouettes pass at speed, the twelve cities flash by with their names, and the logo closes.
#pragma once

#include <cairo.h>

#include "content/trailer/Fonts.h"

constexpr int k_TrailerWidth = 480;
constexpr int k_TrailerHeight = 320;
constexpr int k_TrailerFps = 25;

class TrailerPainter {
public:
    bool Init();  // loads the fonts
    int FrameCount() const;
    void DrawFrame(cairo_t* cr, int frame) const;

private:
    GeneratorFonts m_fonts{};
};
