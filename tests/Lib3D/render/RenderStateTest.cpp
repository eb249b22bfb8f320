// The render-state cache: a setter reaches OpenGL only with a change, forgetting makes it reach OpenGL again,
// texture units bind once while the cache is valid, texture matrices leave the active unit where the cache
// says, and fog takes its interval in fractions of the far clip.
#include "Lib3D/render/Texture.h"
#include "RenderFixture.h"

namespace {

using glspy::Count;

class RenderState : public RenderTest {};

TEST_F(RenderState, BlendingReachesOpenGlOnlyWhenItChanges) {
    lib->SetBlending(GX_BLEND_ON, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lib->SetBlending(GX_BLEND_ON, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(Count("glEnable", GL_BLEND), 1);
    EXPECT_EQ(Count("glBlendFunc"), 1);

    lib->InvaliadateRenderState();
    lib->SetBlending(GX_BLEND_ON, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(Count("glEnable", GL_BLEND), 2);
    EXPECT_EQ(Count("glBlendFunc"), 2);

    // A mode that is neither off nor on changes the cache and sends nothing.
    glspy::Clear();
    lib->SetBlending(static_cast<_GXBlendMode>(2), GL_ONE, GL_ONE);
    EXPECT_TRUE(glspy::Calls().empty());
    EXPECT_EQ(lib->m_state.blendMode, 2);
    EXPECT_EQ(lib->m_state.blendSrc, GL_ONE);
    lib->SetBlending(GX_BLEND_OFF, GL_ONE, GL_ONE);
    EXPECT_EQ(Count("glDisable", GL_BLEND), 1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(RenderState, DepthAlphaAndCullingSendOnlyWhatChanged) {
    lib->SetDepthTest(1, GL_LEQUAL, 1);
    glspy::Clear();
    lib->SetDepthTest(1, GL_LEQUAL, 0);  // the mask alone
    EXPECT_EQ(Count("glDepthMask"), 1);
    EXPECT_EQ(glspy::Calls().size(), 1u);
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);

    glspy::Clear();
    lib->SetAlphaTest(GL_ALWAYS, 0);
    lib->SetAlphaTest(GL_ALWAYS, 0);
    EXPECT_EQ(Count("glDisable", GL_ALPHA_TEST), 1);
    EXPECT_EQ(glspy::Calls().size(), 1u);
    lib->SetAlphaTest(GL_GREATER, 51);
    ASSERT_EQ(Count("glAlphaFunc"), 1);
    EXPECT_NEAR(glspy::Named("glAlphaFunc")[0].args[1], 0.2, 1e-6);  // 51 / 255
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));

    const struct {
        int mode;
        bool enabled;
        GLenum face;
    } cullings[] = {
        {1, true, GL_FRONT}, {2, true, GL_BACK}, {3, true, GL_FRONT_AND_BACK}, {0, false, GL_BACK}, {7, false, 0}};
    for (const auto& c : cullings) {
        glspy::Clear();
        lib->SetCulling(c.mode);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.enabled) << c.mode;
        if (c.enabled) {
            GLint face = 0;
            glGetIntegerv(GL_CULL_FACE_MODE, &face);
            EXPECT_EQ(face, static_cast<GLint>(c.face)) << c.mode;
        }
        EXPECT_FALSE(glspy::Calls().empty()) << c.mode;
    }
    glspy::Clear();
    lib->SetCulling(7);
    EXPECT_TRUE(glspy::Calls().empty());
}

TEST_F(RenderState, ClientArraysAreCachedButTextureCoordinatesAlwaysSent) {
    lib->EnableClientStateVertexArray(true);
    lib->EnableClientStateVertexArray(true);
    lib->EnableClientStateNormalArray(false);  // already off
    lib->EnableClientStateTextureCoordArray(true);
    lib->EnableClientStateTextureCoordArray(true);
    EXPECT_EQ(Count("glEnableClientState", GL_VERTEX_ARRAY), 1);
    EXPECT_EQ(Count("glDisableClientState", GL_NORMAL_ARRAY), 0);
    EXPECT_EQ(Count("glEnableClientState", GL_TEXTURE_COORD_ARRAY), 2);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
}

// A flat strip switches the client arrays through the cache, so the cache and OpenGL agree after it; a strip of
// fewer than three positions is no triangle and draws nothing.
TEST_F(RenderState, AFlatStripLeavesTheClientArraysAsTheCacheSays) {
    lib->EnableClientStateColorArray(true);
    const float strip[4 * 3] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    glspy::Clear();
    lib->DrawFlatStrip(strip, 4, {0.5f, 0.25f, 1.0f, 1.0f});
    EXPECT_EQ(Count("glDisableClientState", GL_COLOR_ARRAY), 1);
    EXPECT_EQ(lib->m_state.colorArray, 0);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    ASSERT_EQ(glspy::Named("glColor4f").size(), 1u);
    EXPECT_EQ(glspy::Named("glColor4f")[0].args, (std::vector<double>{0.5, 0.25, 1.0, 1.0}));
    ASSERT_EQ(glspy::Named("glDrawArrays").size(), 1u);
    EXPECT_EQ(glspy::Named("glDrawArrays")[0].args, (std::vector<double>{GL_TRIANGLE_STRIP, 0, 4}));

    glspy::Clear();
    lib->DrawFlatStrip(strip, 2, {1, 1, 1, 1});
    lib->DrawFlatStrip(nullptr, 4, {1, 1, 1, 1});
    EXPECT_EQ(Count("glDrawArrays"), 0);
}

TEST_F(RenderState, MaterialColoursStartAsInit3DWritesThem) {
    GLfloat ambient[4] = {-1, -1, -1, -1};
    GLfloat diffuse[4] = {-1, -1, -1, -1};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ambient[i], 0.0f);
        EXPECT_EQ(diffuse[i], 1.0f);
    }
    const GXColor grey{128, 128, 128, 255};
    lib->SetMtlClr(0, grey);
    lib->SetMtlClr(0, grey);
    EXPECT_EQ(Count("glMaterialfv"), 1);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_NEAR(diffuse[0], 128.0f / 255.0f, 1e-6);
}

// Textures are told apart by their address only; these stand in for two loaded textures.
struct TwoTextures {
    Texture a{0, 0};
    Texture b{0, 0};
    Texture* A() { return &a; }
    Texture* B() { return &b; }
};

TEST_F(RenderState, UnitsBindOnceWhileTheCacheIsValid) {
    TwoTextures t;
    lib->m_settings.boundTextureCacheValid = 0;
    lib->EnableTexMap(0, t.A(), 0);
    lib->EnableTexMap(0, t.A(), 0);
    EXPECT_EQ(Count("glBindTexture"), 2);
    EXPECT_EQ(Count("glActiveTexture"), 1);  // the unit is active from the first call on

    glspy::Clear();
    lib->m_settings.boundTextureCacheValid = 1;
    lib->EnableTexMap(0, t.A(), 0);
    lib->EnableTexMap(0, t.A(), 0);
    EXPECT_EQ(Count("glBindTexture"), 0);
    lib->EnableTexMap(0, t.B(), 0);
    EXPECT_EQ(Count("glBindTexture"), 1);

    // A disabled unit is selected and enabled again by the next binding.
    lib->DisableTexMap(0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glspy::Clear();
    lib->EnableTexMap(0, t.B(), 0);
    EXPECT_EQ(Count("glActiveTexture", GL_TEXTURE0), 1);
    EXPECT_EQ(Count("glEnable", GL_TEXTURE_2D), 1);
    EXPECT_EQ(Count("glBindTexture"), 1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    const struct {
        int used;
        int disabledUnits;
    } unused[] = {{0, 2}, {1, 1}, {2, 0}};
    for (const auto& c : unused) {
        glspy::Clear();
        lib->DisableUnusedTexMap(c.used);
        EXPECT_EQ(Count("glDisable", GL_TEXTURE_2D), c.disabledUnits) << c.used;
    }
}

TEST_F(RenderState, TextureMatrixOfAnotherUnitLeavesTheActiveUnitInStep) {
    TwoTextures t;
    lib->m_settings.boundTextureCacheValid = 1;
    lib->EnableTexMap(0, t.A(), 0);
    lib->TranslateTexMatrix(0.25f, 0.5f, 0.0f, 1);

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    glActiveTexture(GL_TEXTURE1);
    GLfloat m[16] = {};
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_EQ(m[12], 0.25f);  // the translation, column-major
    EXPECT_EQ(m[13], 0.5f);
    glActiveTexture(GL_TEXTURE0);

    // The next binding on unit 0 needs no unit change and lands on unit 0.
    glspy::Clear();
    lib->EnableTexMap(0, t.B(), 0);
    EXPECT_EQ(Count("glActiveTexture"), 0);
    EXPECT_EQ(Count("glBindTexture"), 1);

    lib->RestoreTexMatrix(1);
    glActiveTexture(GL_TEXTURE1);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_EQ(m[12], 0.0f);
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(RenderState, FogIntervalIsAFractionOfTheFarClip) {
    lib->SetFogInterval(0.5f, 1.0f);
    lib->SetFogType(GX_FOG_LINEAR);
    lib->SetFogColor(255, 0, 51);
    GLfloat start = 0;
    GLfloat end = 0;
    GLfloat colour[4] = {};
    GLint mode = 0;
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_COLOR, colour);
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(start, 10000.0f);
    EXPECT_EQ(end, 20000.0f);
    EXPECT_EQ(mode, GL_LINEAR);
    EXPECT_NEAR(colour[2], 0.2f, 1e-6);
    EXPECT_EQ(colour[3], 1.0f);

    const struct {
        _GXFogType type;
        GLint mode;
    } types[] = {{GX_FOG_EXP, GL_EXP}, {GX_FOG_EXP2, GL_EXP2}, {static_cast<_GXFogType>(3), GL_EXP2}};
    for (const auto& c : types) {
        lib->SetFogType(c.type);  // 3 sends nothing: the mode stays
        glGetIntegerv(GL_FOG_MODE, &mode);
        EXPECT_EQ(mode, c.mode) << c.type;
        EXPECT_EQ(lib->m_fog.type, c.type);
    }
}

}  // namespace
