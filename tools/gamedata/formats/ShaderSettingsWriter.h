// "shaderSettings.bar": the renderer's shader presets. Little-endian: int32 record count, then the records back to
// back, record i being shader id i:
//   u8 culling (0 none, 1 front, 2 back, 3 both), u8 vertex colours, u8 has colour [4 × u8 r, g, b, a],
//   u8 stage count S,
//   8 × int32: depth test on, depth function, depth write mask, alpha function, alpha reference, blend mode
//              (0 off, 1 on), blend source, blend destination (functions and factors are OpenGL enums),
//   u8 lighting, u8 has material [u8 face (2 both, 1 back, else front), u8 shininess, then ambient, diffuse,
//              specular and emission as 4 × u8 each],
//   S stages: int32 environment mode, u8 texture map (255 switches the stage off), u8 coordinate set,
//             [only for GL_COMBINE: 14 × int32 combine RGB, combine alpha, sources 0-2 RGB, operands 0-2 RGB,
//             sources 0-2 alpha, operands 0-2 alpha], i8 RGB scale, i8 alpha scale,
//             u8 has constant colour [4 × u8].
#pragma once

#include <GLES/gl.h>

#include <array>
#include <optional>
#include <vector>

#include "formats/ByteWriter.h"

using Rgba8 = std::array<uint8_t, 4>;

struct ShaderFileStage {
    int32_t mode = GL_MODULATE;
    uint8_t texMap = 0;
    uint8_t texCoord = 0;
    int32_t combineRgb = GL_MODULATE;  // this and the rest of the combiner are written only for GL_COMBINE
    int32_t combineAlpha = GL_MODULATE;
    std::array<int32_t, 3> srcRgb{GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
    std::array<int32_t, 3> operandRgb{GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA};
    std::array<int32_t, 3> srcAlpha{GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
    std::array<int32_t, 3> operandAlpha{GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA};
    int8_t rgbScale = 1;
    int8_t alphaScale = 1;
    std::optional<Rgba8> constant{};
};

struct ShaderFileMaterial {
    uint8_t face = 2;
    uint8_t shininess = 0;
    Rgba8 ambient{};
    Rgba8 diffuse{};
    Rgba8 specular{};
    Rgba8 emission{};
};

struct ShaderFileRecord {
    uint8_t culling = 0;
    uint8_t vertexColors = 0;
    std::optional<Rgba8> color{};
    int32_t depthTest = 0;
    int32_t depthFunc = GL_LEQUAL;
    int32_t depthMask = 0;
    int32_t alphaFunc = GL_ALWAYS;
    int32_t alphaRef = 0;
    int32_t blendMode = 0;
    int32_t blendSrc = GL_ONE;
    int32_t blendDst = GL_ZERO;
    uint8_t lighting = 0;
    std::optional<ShaderFileMaterial> material{};
    std::vector<ShaderFileStage> stages{};
};

// The file's bytes; false, with a line on standard error naming the record, when it has more stages than the
// renderer's texture units (k_MaxShaderStages), which the loader refuses.
bool WriteShaderSettings(const std::vector<ShaderFileRecord>& records, Bytes& out);
