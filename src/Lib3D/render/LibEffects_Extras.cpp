// What the post-process offers beside the bloom, none of it used by the game: a DOT3 luminance pass, saving and
// restoring texture units 0 and 1, the viewport saved as a TGA file and a TGA file loaded as a texture.
#include <GLES/gl.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "Lib3D/render/LibEffects.h"
#include "core/LittleEndian.h"
#include "core/RegularFile.h"

namespace {

// --- Texture units ---------------------------------------------------------------------------------------------

constexpr GLenum k_EnvIntNames[TexUnitState::k_EnvInts] = {
    GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,  GL_COMBINE_ALPHA,  GL_SRC0_RGB,       GL_SRC1_RGB,
    GL_SRC2_RGB,         GL_SRC0_ALPHA,   GL_SRC1_ALPHA,     GL_SRC2_ALPHA,     GL_OPERAND0_RGB,
    GL_OPERAND1_RGB,     GL_OPERAND2_RGB, GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA,
};
constexpr GLenum k_EnvFloatNames[TexUnitState::k_EnvFloats] = {GL_RGB_SCALE, GL_ALPHA_SCALE};

GLenum Unit(size_t unit) { return static_cast<GLenum>(GL_TEXTURE0 + unit); }

// --- Luminance -------------------------------------------------------------------------------------------------

// The dot product of (texture − ½) with (colour − ½), times 4: with the weights below that is twice the
// texture's luminance less a constant.
constexpr GLfloat k_LuminanceConstant[4] = {1.0f, 1.0f, 1.0f, 0.5f};
constexpr float k_LuminanceGrey = 0.667f;
constexpr float k_LuminanceWeights[3] = {0.646f, 0.794f, 0.557f};
constexpr float k_LuminanceAlpha = 0.5f;

// --- TGA files -------------------------------------------------------------------------------------------------

// An uncompressed true-colour image: no identification field, no colour map, type 2; then width, height
// (little-endian u16), bits a pixel and the descriptor. Pixels are B, G, R (, A), bottom row first.
constexpr int k_TgaHeaderBytes = 18;
constexpr uint8_t k_TgaTrueColour = 2;
constexpr int k_TgaTypeAt = 2;
constexpr int k_TgaWidthAt = 12;
constexpr int k_TgaHeightAt = 14;
constexpr int k_TgaBitsAt = 16;
constexpr int k_TgaPrefixBytes = 12;  // the bytes before the size, all zero but the type
constexpr uint8_t k_TgaBits24 = 24;
constexpr uint8_t k_TgaBits32 = 32;
constexpr int k_BitsPerByte = 8;
constexpr int k_RgbaBytes = 4;

void PutU16(std::vector<uint8_t>& out, int32_t value) {
    uint8_t bytes[2] = {};
    le::StoreU16(bytes, static_cast<uint16_t>(value));
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

int32_t GetU16(const std::vector<uint8_t>& in, int at) { return le::LoadU16(in.data() + at); }

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
    std::FILE* file = regularfile::OpenForReading(path, "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t chunk[4096] = {};
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        out.insert(out.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return true;
}

bool IsTrueColourPrefix(const std::vector<uint8_t>& in) {
    for (int i = 0; i < k_TgaPrefixBytes; ++i) {
        const uint8_t expected = i == k_TgaTypeAt ? k_TgaTrueColour : 0;
        if (in[static_cast<size_t>(i)] != expected) {
            return false;
        }
    }
    return true;
}

}  // namespace

// --- Texture units -----------------------------------------------------------------------------------------------

// The renderer's caches are not told: a caller pairs the two around state it changes itself.
void LibEffects::saveTUStates() {
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (size_t unit = 0; unit < m_savedUnits.size(); ++unit) {
        TexUnitState& s = m_savedUnits[unit];
        glActiveTexture(Unit(unit));
        s.enabled = glIsEnabled(GL_TEXTURE_2D) != GL_FALSE ? 1 : 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        for (size_t i = 0; i < s.envInts.size(); ++i) {
            glGetTexEnviv(GL_TEXTURE_ENV, k_EnvIntNames[i], &s.envInts[i]);
        }
        for (size_t i = 0; i < s.envFloats.size(); ++i) {
            glGetTexEnvfv(GL_TEXTURE_ENV, k_EnvFloatNames[i], &s.envFloats[i]);
        }
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, s.envColor.data());
    }
    glActiveTexture(static_cast<GLenum>(active));
}

void LibEffects::restoreTUSetup() {
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (size_t unit = 0; unit < m_savedUnits.size(); ++unit) {
        const TexUnitState& s = m_savedUnits[unit];
        glActiveTexture(Unit(unit));
        if (s.enabled != 0) {
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture));
        for (size_t i = 0; i < s.envInts.size(); ++i) {
            glTexEnvi(GL_TEXTURE_ENV, k_EnvIntNames[i], s.envInts[i]);
        }
        for (size_t i = 0; i < s.envFloats.size(); ++i) {
            glTexEnvf(GL_TEXTURE_ENV, k_EnvFloatNames[i], s.envFloats[i]);
        }
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, s.envColor.data());
    }
    glActiveTexture(static_cast<GLenum>(active));
}

// --- Luminance ---------------------------------------------------------------------------------------------------

// x blends the colour from grey (0) to the luminance weights (1).
void LibEffects::RenderTargetGroup::RenderLuminance(int layout, float x) const {
    bloom::enableTexture(0, m_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, k_LuminanceConstant);
    const float grey = (1.0f - x) * k_LuminanceGrey;
    glColor4f(grey + x * k_LuminanceWeights[0], grey + x * k_LuminanceWeights[1], grey + x * k_LuminanceWeights[2],
              k_LuminanceAlpha);
    Draw(layout);
}

// --- TGA files ---------------------------------------------------------------------------------------------------

bool LibEffects::TakeScreenShot(const char* path) const {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int32_t w = viewport[2];
    const int32_t h = viewport[3];
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * k_RgbaBytes);
    glReadPixels(viewport[0], viewport[1], w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    std::vector<uint8_t> out;
    out.reserve(k_TgaHeaderBytes + pixels.size());
    for (int i = 0; i < k_TgaPrefixBytes; ++i) {
        out.push_back(i == k_TgaTypeAt ? k_TgaTrueColour : 0);
    }
    PutU16(out, w);
    PutU16(out, h);
    out.push_back(k_TgaBits32);
    out.push_back(0);  // descriptor: bottom row first
    for (size_t p = 0; p < pixels.size(); p += k_RgbaBytes) {
        out.push_back(pixels[p + 2]);
        out.push_back(pixels[p + 1]);
        out.push_back(pixels[p]);
        out.push_back(pixels[p + 3]);
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

int LibEffects::LoadTGA(GLuint& image, const char* path) {
    std::vector<uint8_t> in;
    if (!ReadWholeFile(path, in) || in.size() < static_cast<size_t>(k_TgaHeaderBytes) || !IsTrueColourPrefix(in)) {
        return 0;
    }
    const int32_t w = GetU16(in, k_TgaWidthAt);
    const int32_t h = GetU16(in, k_TgaHeightAt);
    const uint8_t bits = in[k_TgaBitsAt];
    if ((bits != k_TgaBits24 && bits != k_TgaBits32) || w == 0 || h == 0) {
        return 0;
    }
    const size_t bytesPerPixel = bits / k_BitsPerByte;
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * bytesPerPixel;
    if (in.size() < k_TgaHeaderBytes + size) {
        return 0;
    }
    std::vector<uint8_t> pixels(in.begin() + k_TgaHeaderBytes, in.begin() + k_TgaHeaderBytes + static_cast<long>(size));
    for (size_t p = 0; p < pixels.size(); p += bytesPerPixel) {
        std::swap(pixels[p], pixels[p + 2]);  // B, G, R into R, G, B
    }
    const GLenum format = bits == k_TgaBits32 ? GL_RGBA : GL_RGB;
    GLint bound = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGenTextures(1, &image);
    glBindTexture(GL_TEXTURE_2D, image);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // 24-bit rows need not fill whole words
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));  // the renderer's cache of the unit stays true
    return 1;
}
