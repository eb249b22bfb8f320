// The faces the generator draws text with: Debian's free DejaVu fonts (package fonts-dejavu-core), loaded
// through FreeType so the same text always gives the same pixels.
#pragma once

#include <cairo.h>

class GeneratorFonts {
public:
    GeneratorFonts() = default;
    ~GeneratorFonts();
    GeneratorFonts(const GeneratorFonts&) = delete;
    GeneratorFonts& operator=(const GeneratorFonts&) = delete;

    bool Load();  // false with a line on standard error when a font is missing

    cairo_font_face_t* Bold() const { return m_bold; }
    cairo_font_face_t* Regular() const { return m_regular; }

private:
    void* m_library = nullptr;  // FT_Library
    cairo_font_face_t* m_bold = nullptr;
    cairo_font_face_t* m_regular = nullptr;
};

// Selects `face` at `size` pixels, leaning right by `slant` (0 upright, 0.2 a sporty italic).
void UseFont(cairo_t* cr, cairo_font_face_t* face, double size, double slant = 0.0);
