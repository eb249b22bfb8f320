// Applying a shader on the real context: its states go through the render-state cache and are applied once,
// its colour comes from the record, the forced colour or the tint, its lighting obeys the suppressed byte, and
// its stages send only what their combiner uses.
#include "ShaderFixture.h"

namespace {

using glspy::Count;

class ShaderState : public ShaderTest {
protected:
    static std::vector<uint8_t> BlendRecord() {
        Bytes b;
        b.U8(2).U8(1).U8(0).U8(0);  // back culling, vertex colours, no colour, no stages
        States(b, {1, GL_LEQUAL, 0, GL_GREATER, 0x180, 1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
        b.U8(0).U8(0);
        return b.data();
    }
};

GLint Integer(GLenum what) {
    GLint v = -1;
    glGetIntegerv(what, &v);
    return v;
}

GLfloat Float(GLenum what) {
    GLfloat v = -1.0f;
    glGetFloatv(what, &v);
    return v;
}

TEST_F(ShaderState, SetShaderAppliesItsStatesThroughTheCacheOnce) {
    ASSERT_EQ(LoadFile(ShaderFile({{3, BlendRecord()}})), 0);
    // Blending as the record has it is already set: the shader sends no blending of its own.
    lib->SetBlending(GX_BLEND_ON, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glspy::Clear();
    Mgr().SetShader(3);
    EXPECT_EQ(Count("glBlendFunc"), 0);
    EXPECT_EQ(Count("glEnable", GL_BLEND), 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GL_GREATER);
    EXPECT_NEAR(Float(GL_ALPHA_TEST_REF), 128 / 255.0, 1e-6);  // the low byte of 0x180
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(lib->m_state.alphaFunc, GL_GREATER);
    EXPECT_EQ(lib->m_state.alphaRef, 128);
    EXPECT_EQ(lib->m_state.culling, 2);
    EXPECT_EQ(Mgr().GetCurrentShaderId(), 3);
    EXPECT_EQ(Mgr().GetShader(3)->m_nId, 3);

    // The current shader again: nothing, even after the cache was forgotten.
    glspy::Clear();
    Mgr().SetShader(3);
    lib->InvaliadateRenderState();
    Mgr().SetShader(3);
    EXPECT_TRUE(glspy::Calls().empty());

    // Another shader puts back its own states, and the first one comes back whole.
    Mgr().SetShader(4);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    glspy::Clear();
    Mgr().SetShader(3);
    EXPECT_EQ(Count("glBlendFunc"), 1);
    EXPECT_EQ(Count("glEnable", GL_ALPHA_TEST), 1);
    EXPECT_EQ(Count("glCullFace"), 1);
}

TEST_F(ShaderState, ColourComesFromTheRecordTheForcedColourOrTheTint) {
    const struct {
        const char* what;
        bool ownColor, vertexColors, forced;
        std::optional<ColorF> sent;
    } cases[] = {
        {"own colour", true, false, false, ColorF{1.0f, 0.6f, 0.0f, 0.2f}},
        {"own colour, forced", true, false, true, ColorF{0.0f, 1.0f, 0.2f, 1.0f}},
        {"own colour and vertex colours, forced", true, true, true, ColorF{0.0f, 1.0f, 0.2f, 1.0f}},
        {"neither: the tint", false, false, true, ColorF{0.5f, 0.25f, 0.75f, 1.0f}},
        {"vertex colours alone", false, true, true, std::nullopt},
    };
    Shader::staticForcedR = 0.5f;
    Shader::staticForcedG = 0.25f;
    Shader::staticForcedB = 0.75f;
    for (const auto& c : cases) {
        Shader s;
        s.m_hasColor = c.ownColor;
        s.m_color = {1.0f, 0.6f, 0.0f, 0.2f};
        s.m_vertexColors = c.vertexColors;
        if (c.forced) {
            lib->setForcedColor(0, 255, 51, 255);  // 0-255 a channel
        } else {
            lib->setForcedColor(-1, -1, -1, -1);
        }
        glspy::Clear();
        s.Set(*lib);
        EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE, c.vertexColors) << c.what;
        const std::vector<glspy::Call> sent = glspy::Named("glColor4f");
        if (!c.sent) {
            EXPECT_TRUE(sent.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.what;
        GLfloat current[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, current);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(sent[0].args[k], (*c.sent)[k], 1e-6) << c.what << " component " << k;
            EXPECT_NEAR(current[k], (*c.sent)[k], 1e-6) << c.what << " component " << k;
        }
    }
}

TEST_F(ShaderState, LightingObeysTheRecordAndTheSuppressedByte) {
    Shader s;
    s.m_nLighting = 1;
    s.m_pMaterial = std::make_unique<Material>();
    s.m_pMaterial->face = GL_FRONT;  // stored only: both faces get it
    s.m_pMaterial->ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    s.m_pMaterial->diffuse = {1.0f, 0.0f, 0.0f, 1.0f};
    s.m_pMaterial->specular = {0.0f, 1.0f, 0.0f, 1.0f};
    s.m_pMaterial->emission = {0.0f, 0.0f, 1.0f, 1.0f};
    s.m_pMaterial->shininess = 200;  // more than OpenGL takes
    s.Set(*lib);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const struct {
        GLenum what;
        ColorF value;
    } colours[] = {{GL_AMBIENT, {0.2f, 0.2f, 0.2f, 1.0f}},
                   {GL_DIFFUSE, {1.0f, 0.0f, 0.0f, 1.0f}},
                   {GL_SPECULAR, {0.0f, 1.0f, 0.0f, 1.0f}},
                   {GL_EMISSION, {0.0f, 0.0f, 1.0f, 1.0f}}};
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        for (const auto& c : colours) {
            GLfloat v[4] = {};
            glGetMaterialfv(face, c.what, v);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], c.value[k], 1e-6) << face << " " << c.what;
        }
        GLfloat shininess = 0.0f;
        glGetMaterialfv(face, GL_SHININESS, &shininess);
        EXPECT_EQ(shininess, 128.0f);
    }
    // The renderer's material cache follows, so its own setters still know what OpenGL holds.
    EXPECT_EQ(lib->m_materials.ambient[0], (GXColor{51, 51, 51, 255}));
    EXPECT_EQ(lib->m_materials.diffuse[1], (GXColor{255, 0, 0, 255}));

    glspy::Clear();
    s.m_bLightingSuppressed = 1;
    s.Set(*lib);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(Count("glMaterialfv"), 0);

    s.m_bLightingSuppressed = 0;
    s.m_pMaterial.reset();  // lit without a material: the material stays as it is
    glspy::Clear();
    s.Set(*lib);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(Count("glMaterialfv"), 0);
}

// Which glTexEnvi calls a stage makes on its unit.
TEST_F(ShaderState, StagesSendOnlyWhatTheirCombinerUses) {
    using Pairs = std::vector<std::pair<int, int>>;
    const std::pair<int, int> mode = {GL_TEXTURE_ENV_MODE, GL_COMBINE};
    const std::pair<int, int> alpha = {GL_COMBINE_ALPHA, GL_ADD};
    const std::pair<int, int> src0 = {GL_SRC0_RGB, GL_TEXTURE}, op0 = {GL_OPERAND0_RGB, GL_SRC_COLOR};
    const std::pair<int, int> src1 = {GL_SRC1_RGB, GL_PREVIOUS}, op1 = {GL_OPERAND1_RGB, GL_ONE_MINUS_SRC_COLOR};
    const std::pair<int, int> src2 = {GL_SRC2_RGB, GL_CONSTANT}, op2 = {GL_OPERAND2_RGB, GL_SRC_ALPHA};
    const struct {
        const char* what;
        int32_t mode, combineRgb;
        uint8_t texMap;
        Pairs sent;
    } cases[] = {
        {"switched off", GL_COMBINE, GL_INTERPOLATE, 255, {}},
        {"modulate", GL_MODULATE, GL_MODULATE, 0, {{GL_TEXTURE_ENV_MODE, GL_MODULATE}}},
        {"replace", GL_COMBINE, GL_REPLACE, 1, {mode, {GL_COMBINE_RGB, GL_REPLACE}, alpha, src0, op0}},
        {"add", GL_COMBINE, GL_ADD, 0, {mode, {GL_COMBINE_RGB, GL_ADD}, alpha, src0, op0, src1, op1}},
        {"dot3 rgba", GL_COMBINE, GL_DOT3_RGBA, 0, {mode, {GL_COMBINE_RGB, GL_DOT3_RGBA}, src0, op0, src1, op1}},
        {"interpolate",
         GL_COMBINE,
         GL_INTERPOLATE,
         0,
         {mode, {GL_COMBINE_RGB, GL_INTERPOLATE}, alpha, src0, op0, src1, op1, src2, op2}},
    };
    for (const auto& c : cases) {
        TexEnvCombine stage;
        stage.mode = c.mode;
        stage.combineRgb = c.combineRgb;
        stage.combineAlpha = GL_ADD;
        stage.srcRgb = {GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
        stage.operandRgb = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA};
        stage.srcAlpha = {GL_PRIMARY_COLOR, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR};  // kept, never sent
        stage.texMap = c.texMap;
        lib->InvaliadateRenderState();  // so that the mode is sent in every case
        glspy::Clear();
        stage.Apply(*lib, 1);
        EXPECT_EQ(glspy::TexEnvi(), c.sent) << c.what;
        if (c.texMap == 255) {
            EXPECT_TRUE(glspy::Calls().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(Count("glActiveTexture"), 1) << c.what;
        EXPECT_EQ(Count("glActiveTexture", GL_TEXTURE1), 1) << c.what;
        GLint sentMode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &sentMode);
        EXPECT_EQ(sentMode, c.mode) << c.what;
    }

    // A constant colour goes with the stage; after a shader's stages the unit the texture cache holds active
    // is selected again.
    Shader s;
    s.m_stages.resize(2);
    s.m_nStages = 2;
    s.m_stages[1].ColorConstant(1.0f, 0.5f, 0.25f, 0.8f);
    lib->m_textures.active = 0;
    glspy::Clear();
    s.Set(*lib);
    const std::vector<glspy::Call> constants = glspy::Named("glTexEnvfv");
    ASSERT_EQ(constants.size(), 1u);
    EXPECT_EQ(constants[0].args[1], GL_TEXTURE_ENV_COLOR);
    EXPECT_FLOAT_EQ(static_cast<float>(constants[0].args[5]), 0.8f);
    const std::vector<glspy::Call> units = glspy::Named("glActiveTexture");
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[1].args[0], GL_TEXTURE1);
    EXPECT_EQ(units[2].args[0], GL_TEXTURE0);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(ShaderState, StageQueriesAnswerWithinTheStagesInUse) {
    Shader s;
    s.m_stages.resize(2);
    s.m_stages[0].texMap = 0;
    s.m_stages[0].texCoord = 0;
    s.m_stages[1].texMap = 3;
    s.m_stages[1].texCoord = 1;
    s.m_nStages = 2;
    const struct {
        int stage, n, texMap, texCoord;
    } cases[] = {{0, 2, 0, 0}, {1, 4, 3, 1}, {1, 2, 1, 1}, {1, 1, 0, -1}, {2, 3, 2, -1}, {-1, 2, 1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.GetTexMap(c.stage, c.n), c.texMap) << c.stage << "," << c.n;
        EXPECT_EQ(s.GetTexCoord(c.stage, c.n), c.texCoord) << c.stage << "," << c.n;
    }
    // The garage draws a car dull with one stage: the second one is gone for the queries and for Set.
    s.m_nStages = 1;
    EXPECT_EQ(s.GetTexMapNum(), 1);
    EXPECT_EQ(s.GetTexMap(1, 5), 4);
    EXPECT_EQ(s.GetTexCoord(1, 5), -1);
    glspy::Clear();
    s.Set(*lib);
    EXPECT_EQ(Count("glActiveTexture", GL_TEXTURE1), 0);
}

}  // namespace
