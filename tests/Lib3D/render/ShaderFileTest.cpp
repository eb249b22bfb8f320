// "shaderSettings.bar" read by the shader manager: every field of a record laid out by hand, the files it
// refuses with one line naming the file, and the fallback of ids outside the file.
#include <algorithm>

#include "ShaderFixture.h"
#include "ids/ShaderIds.h"
#include "support/HeadlessDriver.h"

namespace {

class ShaderFileLoad : public ShaderTest {};

// Record 8: every optional part present. Culling 3, no vertex colours, colour (255, 128, 0, 51), two stages;
// states less-than depth, alpha ≥ reference 0x1ff (its low byte 255 counts), additive blending; lit, with a
// material on face byte 1 (back) and shininess 20; stage 0 a combiner with scales 2 and −1 and a constant;
// stage 1 switched off.
std::vector<uint8_t> FullRecord() {
    Bytes b;
    b.U8(3).U8(0).U8(1).U8(255).U8(128).U8(0).U8(51).U8(2);
    States(b, {1, GL_LESS, 1, GL_GEQUAL, 0x1ff, 1, GL_ONE, GL_ONE});
    b.U8(1);                                                       // lighting
    b.U8(1).U8(1).U8(20);                                          // material, face 1, shininess
    b.U8(51).U8(51).U8(51).U8(255);                                // ambient
    b.U8(255).U8(0).U8(0).U8(255);                                 // diffuse
    b.U8(0).U8(255).U8(0).U8(255);                                 // specular
    b.U8(0).U8(0).U8(255).U8(255);                                 // emission
    b.I32(GL_COMBINE).U8(1).U8(1);                                 // stage 0: mode, texture map, coordinate set
    b.I32s({GL_INTERPOLATE, GL_ADD});                              // combine RGB, combine alpha
    b.I32s({GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT});                // sources RGB
    b.I32s({GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA});  // operands RGB
    b.I32s({GL_TEXTURE, GL_PRIMARY_COLOR, GL_CONSTANT});           // sources alpha
    b.I32s({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA});  // operands alpha
    b.U8(2).U8(0xff);                                              // scales 2 and −1
    b.U8(1).U8(255).U8(255).U8(255).U8(204);                       // constant colour
    b.I32(GL_DECAL).U8(255).U8(0).U8(1).U8(1).U8(0);               // stage 1: off, no combiner, no constant
    return b.data();
}

void ExpectColor(const ColorF& c, float r, float g, float b, float a, const char* what) {
    EXPECT_FLOAT_EQ(c[0], r) << what;
    EXPECT_FLOAT_EQ(c[1], g) << what;
    EXPECT_FLOAT_EQ(c[2], b) << what;
    EXPECT_FLOAT_EQ(c[3], a) << what;
}

TEST_F(ShaderFileLoad, ReadsEveryFieldOfARecord) {
    ASSERT_EQ(LoadFile(ShaderFile({{8, FullRecord()}})), 0);
    EXPECT_EQ(Mgr().GetShaderCount(), 57);
    const Shader& s = *Mgr().GetShader(8);
    EXPECT_EQ(s.m_culling, 3);
    EXPECT_EQ(s.m_vertexColors, 0);
    EXPECT_EQ(s.m_hasColor, 1);
    ExpectColor(s.m_color, 1.0f, 128 / 255.0f, 0.0f, 0.2f, "colour");
    EXPECT_EQ(s.m_depthTest, 1);
    EXPECT_EQ(s.m_depthFunc, GL_LESS);
    EXPECT_EQ(s.m_depthMask, 1);
    EXPECT_EQ(s.m_alphaFunc, GL_GEQUAL);
    EXPECT_EQ(s.m_alphaRef, 0x1ff);
    EXPECT_EQ(s.m_blendMode, 1);
    EXPECT_EQ(s.m_blendSrc, GL_ONE);
    EXPECT_EQ(s.m_blendDst, GL_ONE);
    EXPECT_EQ(s.m_nLighting, 1);
    EXPECT_EQ(s.m_bLightingSuppressed, 0);

    ASSERT_NE(s.m_pMaterial, nullptr);
    EXPECT_EQ(s.m_pMaterial->face, GL_BACK);
    EXPECT_EQ(s.m_pMaterial->shininess, 20);
    ExpectColor(s.m_pMaterial->ambient, 0.2f, 0.2f, 0.2f, 1.0f, "ambient");
    ExpectColor(s.m_pMaterial->diffuse, 1.0f, 0.0f, 0.0f, 1.0f, "diffuse");
    ExpectColor(s.m_pMaterial->specular, 0.0f, 1.0f, 0.0f, 1.0f, "specular");
    ExpectColor(s.m_pMaterial->emission, 0.0f, 0.0f, 1.0f, 1.0f, "emission");

    ASSERT_EQ(s.GetTexMapNum(), 2);
    const TexEnvCombine& c = s.m_stages[0];
    EXPECT_EQ(c.mode, GL_COMBINE);
    EXPECT_EQ(c.texMap, 1);
    EXPECT_EQ(c.texCoord, 1);
    EXPECT_EQ(c.combineRgb, GL_INTERPOLATE);
    EXPECT_EQ(c.combineAlpha, GL_ADD);
    EXPECT_EQ(c.srcRgb, (std::array<int32_t, 3>{GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT}));
    EXPECT_EQ(c.operandRgb, (std::array<int32_t, 3>{GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA}));
    EXPECT_EQ(c.srcAlpha, (std::array<int32_t, 3>{GL_TEXTURE, GL_PRIMARY_COLOR, GL_CONSTANT}));
    EXPECT_EQ(c.operandAlpha, (std::array<int32_t, 3>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA}));
    EXPECT_EQ(c.rgbScale, 2.0f);
    EXPECT_EQ(c.alphaScale, -1.0f);
    EXPECT_EQ(c.hasConstant, 1);
    ExpectColor(c.constant, 1.0f, 1.0f, 1.0f, 0.8f, "stage constant");
    const TexEnvCombine& off = s.m_stages[1];
    EXPECT_EQ(off.mode, GL_DECAL);
    EXPECT_EQ(off.texMap, 255);
    EXPECT_EQ(off.combineRgb, GL_MODULATE);  // no combiner in the file: the defaults stay
    EXPECT_EQ(off.hasConstant, 0);

    // The records around it are read from the right place.
    const Shader& next = *Mgr().GetShader(9);
    EXPECT_EQ(next.m_depthFunc, GL_LEQUAL);
    EXPECT_EQ(next.GetTexMapNum(), 0);
    EXPECT_EQ(next.m_pMaterial, nullptr);
}

// Each refused file: the loader's code and one line on standard error naming the file; no shader is left.
TEST_F(ShaderFileLoad, RefusesMissingCutShortAndMiscountedFiles) {
    std::vector<uint8_t> plainCut = ShaderFile({});
    plainCut.pop_back();  // 57 records no longer fit
    Bytes oneStage;
    oneStage.U8(0).U8(0).U8(0).U8(1);
    States(oneStage, RecordStates{});
    oneStage.U8(0).U8(0).I32(GL_MODULATE).U8(0).U8(0).U8(1).U8(1).U8(0);
    std::vector<uint8_t> cutShort = ShaderFile({{56, oneStage.data()}});
    cutShort.pop_back();  // the stage's constant-colour byte
    Bytes nineStages;
    nineStages.U8(0).U8(0).U8(0).U8(9);
    States(nineStages, RecordStates{});
    nineStages.U8(0).U8(0);
    std::vector<uint8_t> tooFew = ShaderFile({}, 56);
    std::vector<uint8_t> countTooLarge = ShaderFile({});
    countTooLarge[0] = 58;  // 58 records do not fit 4 + 57 × 38 bytes
    std::vector<uint8_t> negative = ShaderFile({});
    negative[3] = 0x80;

    const struct {
        const char* what;
        std::optional<std::vector<uint8_t>> file;
        int code;
        const char* says;
    } cases[] = {
        {"missing", std::nullopt, -1, "Cannot read required file \"shaderSettings.bar\"\n"},
        {"empty", std::vector<uint8_t>{}, -2, "\"shaderSettings.bar\": cut short before the shader count\n"},
        {"count cut short", std::vector<uint8_t>{57, 0}, -2, "cut short before the shader count"},
        {"negative count", negative, -2, "does not fit"},
        {"count beyond the bytes", countTooLarge, -2, "shader count 58 does not fit the file's 2170 bytes"},
        {"too few records", tooFew, -2, "56 shader records, the game names ids up to 56"},
        {"last byte gone", plainCut, -2, "shader count 57 does not fit the file's 2169 bytes"},
        {"last stage cut short", cutShort, -2, "\"shaderSettings.bar\": shader record 56 is cut short\n"},
        {"nine stages", ShaderFile({{3, nineStages.data()}}), -2, "shader record 3 has 9 texture stages, more than 8"},
    };
    for (const auto& c : cases) {
        TestAppFolder own;  // the application folder of this case alone
        if (c.file) own.Write("shaderSettings.bar", *c.file);
        ShaderMgr mgr(*lib);
        testing::internal::CaptureStderr();
        const int code = mgr.LoadShaders();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("shaderSettings.bar"), std::string::npos) << c.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(mgr.GetShaderCount(), 0) << c.what;
        EXPECT_EQ(mgr.GetShader(2), nullptr) << c.what;
        mgr.SetShader(2);  // nothing to apply, nothing to crash
        EXPECT_EQ(mgr.GetCurrentShader(), nullptr) << c.what;
    }

    // The renderer turns any of them into its shader code, and a good file then loads.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadFile(cutShort), k_Init3DErrShaders);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(LoadFile(ShaderFile({})), 0);
}

TEST_F(ShaderFileLoad, IdsOutsideTheFileFallBackToShaderTwo) {
    ASSERT_EQ(LoadFile(ShaderFile({})), 0);
    const struct { int id, valid; } cases[] = {{-1, 2}, {0, 0}, {2, 2}, {56, 56}, {57, 2}, {1000, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mgr().ValidateShader(c.id), c.valid) << c.id;
        EXPECT_EQ(Mgr().GetShader(c.id), Mgr().GetShader(c.valid)) << c.id;
    }
    Mgr().SetShader(57);
    EXPECT_EQ(Mgr().GetCurrentShaderId(), 2);
    EXPECT_EQ(Mgr().GetCurrentShader(), Mgr().GetShader(2));
    EXPECT_EQ(Mgr().GetShader(2)->m_nId, 2);
}

// The generated game's file: it loads, every record applies without an OpenGL error, and the records the code
// relies on do what it expects of them.
TEST_F(ShaderFileLoad, TheSampleGameFileKeepsTheRolesTheCodeReliesOn) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(z5test::ReadFileBytes(std::string(Z5_GAME_DIR) + "/shaderSettings.bar", bytes));
    ASSERT_EQ(LoadFile(bytes), 0);
    ASSERT_EQ(Mgr().GetShaderCount(), 57);
    for (int id = 0; id < Mgr().GetShaderCount(); ++id) {
        Mgr().SetShader(id);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "shader " << id;
    }

    for (int id : {SHADER_2D_UNTEXTURED, SHADER_2D_TEXTURED}) {
        const Shader& s = *Mgr().GetShader(id);
        EXPECT_EQ(s.m_vertexColors, 1) << id;
        EXPECT_EQ(s.m_depthTest, 0) << id;
        EXPECT_EQ(s.m_blendMode, 1) << id;
        EXPECT_EQ(s.m_blendSrc, GL_SRC_ALPHA) << id;
        EXPECT_EQ(s.m_blendDst, GL_ONE_MINUS_SRC_ALPHA) << id;
        EXPECT_EQ(s.m_nLighting, 0) << id;
        EXPECT_EQ(s.GetTexMapNum(), id == SHADER_2D_TEXTURED ? 1 : 0) << id;
    }
    const Shader& opaque = *Mgr().GetShader(SHADER_DEFAULT);
    EXPECT_EQ(opaque.m_depthTest, 1);
    EXPECT_EQ(opaque.m_depthMask, 1);
    EXPECT_EQ(opaque.m_blendMode, 0);
    EXPECT_EQ(opaque.m_hasColor, 0);  // the tint colours it
    EXPECT_EQ(opaque.m_vertexColors, 0);
    EXPECT_EQ(opaque.GetTexMapNum(), 1);
    for (int id : {SHADER_CAR_PAINT, SHADER_CAR_PAINT_GLOSS}) {
        const Shader& s = *Mgr().GetShader(id);
        EXPECT_NE(s.m_nLighting, 0) << id;
        EXPECT_NE(s.m_pMaterial, nullptr) << id;
        EXPECT_EQ(s.GetTexMapNum(), 2) << id;
        EXPECT_EQ(s.GetTexCoord(1, 2), 1) << id;  // the sphere map's coordinates
    }
    for (int id : {SHADER_REFLECTION_BLEND, SHADER_REFLECTION_ADD}) {
        EXPECT_EQ(Mgr().GetShader(id)->m_hasColor, 1) << id;  // its alpha is the reflections' fade
        EXPECT_EQ(Mgr().GetShader(id)->m_blendMode, 1) << id;
    }
    EXPECT_EQ(Mgr().GetShader(SHADER_WORLD_CUTOUT)->m_alphaFunc, GL_GREATER);
    EXPECT_EQ(Mgr().GetShader(SHADER_WORLD_OPAQUE)->m_alphaFunc, GL_ALWAYS);
    for (int id : {0, 3, 5, 40}) {  // unnamed: copies of the default
        const Shader& s = *Mgr().GetShader(id);
        EXPECT_EQ(s.m_culling, opaque.m_culling) << id;
        EXPECT_EQ(s.m_depthMask, opaque.m_depthMask) << id;
        EXPECT_EQ(s.m_blendMode, opaque.m_blendMode) << id;
        EXPECT_EQ(s.GetTexMapNum(), opaque.GetTexMapNum()) << id;
    }
}

// Start-up needs the file: without it, or with it cut short, one line names it and the program ends with 1.
TEST(ShaderStartUp, AMissingOrCutShortFileStopsTheGame) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(z5test::ReadFileBytes(std::string(Z5_GAME_DIR) + "/shaderSettings.bar", bytes));
    bytes.resize(bytes.size() / 2);
    const struct {
        const char* what;
        std::optional<std::string> file;
    } cases[] = {{"missing", std::nullopt}, {"cut short", std::string(bytes.begin(), bytes.end())}};
    for (const auto& c : cases) {
        const z5test::GameFolderCopy folder({{"shaderSettings.bar", c.file}});
        ASSERT_TRUE(folder.Ok());
        z5test::HeadlessRun run;
        run.frames = 20;
        run.appdir = folder.Path();
        const z5test::HeadlessResult result = z5test::RunHeadless(run);
        EXPECT_TRUE(result.ExitedWith(1)) << c.what << ": " << result.Describe();
        EXPECT_NE(result.err.find("shaderSettings.bar"), std::string::npos) << c.what << ": " << result.Describe();
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.what << ": " << result.Describe();
    }
}

}  // namespace
