// "shaderSettings.bar" pinned by bytes laid out by hand: a record with every optional part, then a plain one
// whose only stage is switched off.
#include <gtest/gtest.h>

#include "formats/ShaderSettingsWriter.h"
#include "ids/ShaderIds.h"

namespace {

ShaderFileRecord EverythingRecord() {
    ShaderFileRecord r;
    r.culling = 2;
    r.vertexColors = 1;
    r.color = Rgba8{1, 2, 3, 4};
    r.depthTest = 1;
    r.depthFunc = GL_LEQUAL;
    r.depthMask = 1;
    r.alphaFunc = GL_GREATER;
    r.alphaRef = 128;
    r.blendMode = 1;
    r.blendSrc = GL_SRC_ALPHA;
    r.blendDst = GL_ONE_MINUS_SRC_ALPHA;
    r.lighting = 1;
    r.material = ShaderFileMaterial{2, 40, {10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}, {40, 41, 42, 43}};
    ShaderFileStage s;
    s.mode = GL_COMBINE;
    s.texMap = 1;
    s.texCoord = 1;
    s.combineRgb = GL_INTERPOLATE;
    s.srcRgb = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT};
    s.alphaScale = -1;
    s.constant = Rgba8{255, 255, 255, 200};
    r.stages = {s};
    return r;
}

TEST(ShaderSettingsWriter, LaysOutRecordsFieldByField) {
    ShaderFileRecord plain;
    ShaderFileStage off;
    off.texMap = 255;
    plain.stages = {off};
    Bytes out;
    ASSERT_TRUE(WriteShaderSettings({EverythingRecord(), plain}, out));
    const Bytes expected = {
        0x02, 0x00, 0x00, 0x00,  // two records
        // record 0
        0x02, 0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0x01,  // back culling, vertex colours, colour, one stage
        0x01, 0x00, 0x00, 0x00, 0x03, 0x02, 0x00, 0x00,  // depth on, GL_LEQUAL
        0x01, 0x00, 0x00, 0x00, 0x04, 0x02, 0x00, 0x00,  // depth written, GL_GREATER
        0x80, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // reference 128, blending on
        0x02, 0x03, 0x00, 0x00, 0x03, 0x03, 0x00, 0x00,  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
        0x01, 0x01, 0x02, 0x28,                          // lit, material on both faces, shininess 40
        10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, 40, 41, 42, 43,  // ambient, diffuse, specular, emission
        0x70, 0x85, 0x00, 0x00, 0x01, 0x01,                              // stage: GL_COMBINE, texture map 1, set 1
        0x75, 0x85, 0x00, 0x00, 0x00, 0x21, 0x00, 0x00,                  // GL_INTERPOLATE, alpha GL_MODULATE
        0x78, 0x85, 0x00, 0x00, 0x02, 0x17, 0x00, 0x00, 0x76, 0x85, 0x00, 0x00,  // previous, texture, constant
        0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00,  // colour, colour, alpha
        0x02, 0x17, 0x00, 0x00, 0x78, 0x85, 0x00, 0x00, 0x76, 0x85, 0x00, 0x00,  // alpha: texture, previous, constant
        0x02, 0x03, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00,  // alpha operands
        0x01, 0xff, 0x01, 0xff, 0xff, 0xff, 0xc8,                                // scales 1 and −1, constant colour
        // record 1
        0x00, 0x00, 0x00, 0x01,                                                  // no culling, no colours, one stage
        0x00, 0x00, 0x00, 0x00, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // depth off
        0x07, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // GL_ALWAYS, 0
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // blending off, GL_ONE, GL_ZERO
        0x00, 0x00,                                                              // unlit, no material
        0x00, 0x21, 0x00, 0x00, 0xff, 0x00, 0x01, 0x01, 0x00,  // GL_MODULATE, switched off, no combiner
    };
    EXPECT_EQ(out, expected);
}

// The loader refuses a record with more stages than texture units, so the writer must not make one.
TEST(ShaderSettingsWriter, RefusesMoreStagesThanTheLoaderTakes) {
    ShaderFileRecord r;
    r.stages.resize(k_MaxShaderStages);
    Bytes out;
    EXPECT_TRUE(WriteShaderSettings({r}, out));
    r.stages.resize(k_MaxShaderStages + 1);
    EXPECT_FALSE(WriteShaderSettings({r}, out));
}

}  // namespace
