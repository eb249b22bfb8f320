#include "content/trailer/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>

#include <cstdio>
#include FT_FREETYPE_H

namespace {

constexpr const char* k_FontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* k_BoldFile = "DejaVuSans-Bold.ttf";
constexpr const char* k_RegularFile = "DejaVuSans.ttf";

bool OpenFace(FT_Library library, const char* file, FT_Face& face, cairo_font_face_t*& cairoFace) {
    char path[512] = {};
    std::snprintf(path, sizeof path, "%s%s", k_FontFolder, file);
    if (FT_New_Face(library, path, 0, &face) != 0) {
        std::fprintf(stderr, "cannot open the font %s (Debian package fonts-dejavu-core)\n", path);
        return false;
    }
    cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo may hold the face in its caches after we let it go, so it closes the FreeType face itself.
    static const cairo_user_data_key_t k_FaceKey = {};
    const cairo_status_t status = cairo_font_face_set_user_data(cairoFace, &k_FaceKey, face,
                                                                [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    if (status != CAIRO_STATUS_SUCCESS) {
        FT_Done_Face(face);
        return false;
    }
    return true;
}

}  // namespace

// The FreeType library stays open to the end of the process: the faces that cairo may still cache need it.
GeneratorFonts::~GeneratorFonts() {
    if (m_bold) cairo_font_face_destroy(m_bold);
    if (m_regular) cairo_font_face_destroy(m_regular);
}

bool GeneratorFonts::Load() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "cannot start FreeType\n");
        return false;
    }
    m_library = library;
    FT_Face bold = nullptr, regular = nullptr;
    return OpenFace(library, k_BoldFile, bold, m_bold) && OpenFace(library, k_RegularFile, regular, m_regular);
}

void UseFont(cairo_t* cr, cairo_font_face_t* face, double size, double slant) {
    cairo_set_font_face(cr, face);
    cairo_matrix_t m;
    cairo_matrix_init(&m, size, 0.0, -slant * size, size, 0.0, 0.0);
    cairo_set_font_matrix(cr, &m);
}
