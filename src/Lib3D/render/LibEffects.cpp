// The bloom's settings, Begin and Render. Render runs four passes of whole-target quads drawn with identity
// matrices: the threshold pass (the scene less the threshold colour, clamped at 0) at 256 × 256, two blur passes
// at 128 × 128, then on the screen the scene tinted by the scene colour and the second blur over it.
//
// Render changes the OpenGL state directly and puts it back as it found it. What the renderer caches (client
// arrays, texture units, depth, blending and the environment modes) is switched through it or forgotten at the
// end, so the next setters reach OpenGL again.
#include "Lib3D/render/LibEffects.h"

#include <GLES/glext.h>

#include <cstddef>
#include <iterator>

#include "Lib3D/render/Lib3D.h"
#include "platform/Platform.h"

namespace {

constexpr float k_ByteToUnit = 1.0f / 255.0f;
constexpr GLfloat k_Transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// The blur: the source drawn black first, then two taps of 0.4 each at these offsets (in units of the radius
// over the source's size), added. A flat bright area keeps 0.8 of its strength after one blur, 0.64 after two.
constexpr float k_BlurTapWeight = 0.4f;
struct BlurTap {
    float du = 0.0f;
    float dv = 0.0f;
};
constexpr BlurTap k_BlurTaps[] = {{1.5f, 0.5f}, {-0.5f, 1.5f}};

// The capabilities Render switches off for its passes and puts back afterwards. The scissor box belongs to the
// screen, so the off-screen passes run without it and the screen pass with it.
constexpr GLenum k_PassCaps[] = {GL_BLEND,        GL_LIGHTING,  GL_DEPTH_TEST, GL_FOG,
                                 GL_STENCIL_TEST, GL_CULL_FACE, GL_ALPHA_TEST, GL_SCISSOR_TEST};
constexpr size_t k_ScissorCap = 7;
static_assert(k_PassCaps[k_ScissorCap] == GL_SCISSOR_TEST);

// How the glow meets the picture, by mode; other modes keep the blending and combiner as they are.
struct GlowRule {
    int32_t mode = 0;
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE;
    void (*setup)() = nullptr;
};
constexpr GlowRule k_GlowRules[] = {
    {k_BloomModeAdd, GL_ONE, GL_ONE, bloom::setupModulateByColor},       // picture + glow × colour
    {k_BloomModeMultiply, GL_SRC_COLOR, GL_ZERO, bloom::setupAddColor},  // (glow + colour)²
};

void Color(const BloomRgb& c, float alpha) {
    glColor4f(c.r * k_ByteToUnit, c.g * k_ByteToUnit, c.b * k_ByteToUnit, alpha);
}

void ClearColorBuffer() {
    glClearColor(k_Transparent[0], k_Transparent[1], k_Transparent[2], k_Transparent[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The OpenGL state Render puts back: the capabilities, blending, depth writes, the active unit, the matrix mode
// and the clear colour.
struct SavedPassState {
    std::array<GLboolean, std::size(k_PassCaps)> caps{};
    GLint activeUnit = GL_TEXTURE0;
    GLint blendSrc = GL_ONE;
    GLint blendDst = GL_ZERO;
    GLboolean depthMask = GL_TRUE;
    GLint matrixMode = GL_MODELVIEW;
    std::array<GLfloat, 4> clearColor{};

    void Save() {
        for (size_t i = 0; i < caps.size(); ++i) {
            caps[i] = glIsEnabled(k_PassCaps[i]);
        }
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        glGetIntegerv(GL_BLEND_SRC, &blendSrc);
        glGetIntegerv(GL_BLEND_DST, &blendDst);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor.data());
    }
    void RestoreCap(size_t i) const {
        if (caps[i] != GL_FALSE) {
            glEnable(k_PassCaps[i]);
        } else {
            glDisable(k_PassCaps[i]);
        }
    }
    void Restore() const {
        for (size_t i = 0; i < caps.size(); ++i) {
            RestoreCap(i);
        }
        glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
        glDepthMask(depthMask);
        glActiveTexture(static_cast<GLenum>(activeUnit));
        glMatrixMode(static_cast<GLenum>(matrixMode));
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    }
};

void DisablePassCaps() {
    glDepthMask(GL_FALSE);
    for (GLenum cap : k_PassCaps) {
        glDisable(cap);
    }
}

// Identity projection, model-view and texture matrix of unit 0 for the passes.
void PushIdentityMatrices() {
    glActiveTexture(GL_TEXTURE0);
    for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glPushMatrix();
        glLoadIdentity();
    }
}

void PopMatrices() {
    glActiveTexture(GL_TEXTURE0);
    for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glPopMatrix();
    }
}

// The renderer's caches after the passes: the units it believes bound are not, and depth, blending and the
// environment modes were set behind it.
void ResyncRenderer(Lib3D& lib) {
    glActiveTexture(GL_TEXTURE0);
    lib.DisableUnusedTexMap(0);
    lib.SetClientActiveTextureARB(GL_TEXTURE0);
    lib.EnableClientStateTextureCoordArray(false);
    lib.InvaliadateRenderState();
}

// A texture combiner of the active unit: colour and alpha functions of the texture and the primary colour.
struct Combiner {
    GLint rgb = GL_MODULATE;
    GLint alpha = GL_MODULATE;
    GLint alphaSource = GL_TEXTURE;  // the first alpha argument
};

void SetCombiner(const Combiner& c) {
    const struct {
        GLenum name;
        GLint value;
    } env[] = {
        {GL_TEXTURE_ENV_MODE, GL_COMBINE}, {GL_COMBINE_RGB, c.rgb},           {GL_SRC0_RGB, GL_TEXTURE},
        {GL_OPERAND0_RGB, GL_SRC_COLOR},   {GL_SRC1_RGB, GL_PRIMARY_COLOR},   {GL_OPERAND1_RGB, GL_SRC_COLOR},
        {GL_COMBINE_ALPHA, c.alpha},       {GL_SRC0_ALPHA, c.alphaSource},    {GL_OPERAND0_ALPHA, GL_SRC_ALPHA},
        {GL_SRC1_ALPHA, GL_PRIMARY_COLOR}, {GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
    };
    for (const auto& e : env) {
        glTexEnvi(GL_TEXTURE_ENV, e.name, e.value);
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
}

GLenum Unit(int unit) { return static_cast<GLenum>(GL_TEXTURE0 + unit); }

}  // namespace

// --- The steps of the passes -----------------------------------------------------------------------------------

namespace bloom {

void enableTexture(int unit, GLuint name) {
    glActiveTexture(Unit(unit));
    g_pLib3D->SetClientActiveTextureARB(static_cast<int>(Unit(unit)));
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
}

void disableTexture(int unit) {
    glActiveTexture(Unit(unit));
    glDisable(GL_TEXTURE_2D);
    g_pLib3D->SetClientActiveTextureARB(static_cast<int>(Unit(unit)));
    g_pLib3D->EnableClientStateTextureCoordArray(false);
}

void setupSubtract() { SetCombiner({GL_SUBTRACT, GL_MODULATE, GL_TEXTURE}); }
void setupModulateByColor() { SetCombiner({GL_MODULATE, GL_MODULATE, GL_TEXTURE}); }
void setupAddColor() { SetCombiner({GL_ADD, GL_MODULATE, GL_TEXTURE}); }
void setupReplaceKeepColorAlpha() { SetCombiner({GL_REPLACE, GL_REPLACE, GL_PRIMARY_COLOR}); }

void draw(const LibEffects::RenderTargetGroup& target, int layout) { target.Draw(layout); }

}  // namespace bloom

// --- Settings ----------------------------------------------------------------------------------------------------

void LibEffects::Init() {
    m_live = BloomLive{};
    m_flags = 0;
    m_unusable = 0;
    for (auto& t : m_targets) {
        t.reset();
    }
}

void LibEffects::Shutdown() {
    for (auto& t : m_targets) {
        t.reset();
    }
}

void LibEffects::SetSettings(const BloomSettings& settings) {
    BloomSettings& s = m_settings;
    s.glowR = settings.glowR;
    s.thresholdR = settings.thresholdR;
    s.glowG = settings.glowG;
    s.thresholdG = settings.thresholdG;
    s.glowB = settings.glowB;
    s.thresholdB = settings.thresholdB;
    s.blurRadius = settings.blurRadius;
    s.mode = settings.mode;
    s.extra = settings.extra;
    s.sceneR = settings.sceneR;
    s.sceneG = settings.sceneG;
    s.sceneB = settings.sceneB;
    s.drawScene = settings.drawScene;
    s.drawGlow = settings.drawGlow;
    s.name = settings.name;
    s.bloomOn = settings.bloomOn;
    ApplySettings();
}

void LibEffects::ApplySettings() {
    const BloomSettings& s = m_settings;
    BloomLive& l = m_live;
    l.glow = BloomRgb{s.glowR, s.glowG, s.glowB};
    l.threshold = BloomRgb{s.thresholdR, s.thresholdG, s.thresholdB};
    l.scene = BloomRgb{s.sceneR, s.sceneG, s.sceneB};
    l.mode = s.mode;
    l.extra = s.extra;
    l.blurRadius = s.blurRadius;
    l.drawScene = s.drawScene;
    l.drawGlow = s.drawGlow;
    l.bloomOn = s.bloomOn;
}

bool LibEffects::IsActive() const {
    return m_flags != 0 && m_live.bloomOn != 0 && m_unusable == 0 && g_pLib3D != nullptr;
}

// --- Begin -----------------------------------------------------------------------------------------------------

void LibEffects::Begin() {
    if (!IsActive()) {
        return;
    }
    SaveScreenFramebuffer();
    if (!MakeTargets()) {
        return;
    }
    const RenderTargetGroup& scene = *m_targets[k_TargetScene];
    FramebufferApi::Get().bindFramebuffer(GL_FRAMEBUFFER_OES, scene.m_framebuffer);
    // Depth writes on before the clear: a clear leaves the depth buffer alone while they are off, and the 2D
    // layer of the previous frame leaves them off.
    g_pLib3D->SetDepthTest(1, GL_LEQUAL, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The window's framebuffer is 0 and has no attachment to ask about. A second Begin before Render finds the
// scene target bound and keeps what the first one found.
void LibEffects::SaveScreenFramebuffer() {
    const FramebufferApi& api = FramebufferApi::Get();
    if (!api.available) {
        return;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    const RenderTargetGroup* scene = m_targets[k_TargetScene].get();
    if (scene != nullptr && static_cast<GLuint>(bound) == scene->m_framebuffer) {
        return;
    }
    m_savedFramebuffer = bound;
    m_savedDepthBuffer = 0;
    if (m_savedFramebuffer == 0) {
        return;
    }
    GLint type = GL_NONE_OES;
    api.getFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES,
                                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &type);
    if (type == GL_RENDERBUFFER_OES) {
        api.getFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES,
                                                GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_OES, &m_savedDepthBuffer);
    }
}

void LibEffects::BeginRenderTargetGroup(const RenderTargetGroup* target) {
    const FramebufferApi& api = FramebufferApi::Get();
    if (!api.available) {
        return;
    }
    if (target != nullptr) {
        m_targetWidth = target->m_width;
        m_targetHeight = target->m_height;
        api.bindFramebuffer(GL_FRAMEBUFFER_OES, target->m_framebuffer);
    } else {
        m_targetWidth = platform::k_SurfaceWidth;
        m_targetHeight = platform::k_SurfaceHeight;
        api.bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(m_savedFramebuffer));
        if (m_savedFramebuffer != 0 && m_savedDepthBuffer != 0) {
            api.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                        static_cast<GLuint>(m_savedDepthBuffer));
        }
    }
    m_targetAspect = static_cast<float>(m_targetWidth) / static_cast<float>(m_targetHeight);
    glViewport(0, 0, m_targetWidth, m_targetHeight);
}

// --- Render ----------------------------------------------------------------------------------------------------

void LibEffects::Render() {
    if (!IsActive() || !m_targets[k_TargetScene]) {
        return;
    }
    SavedPassState saved;
    saved.Save();
    DisablePassCaps();
    g_pLib3D->EnableClientStateColorArray(false);
    g_pLib3D->EnableClientStateNormalArray(false);
    PushIdentityMatrices();
    ThresholdPass();
    BlurPass(k_TargetThreshold, k_TargetBlur1);
    BlurPass(k_TargetBlur1, k_TargetBlur2);
    saved.RestoreCap(k_ScissorCap);
    ScreenPass();
    PopMatrices();
    glDisable(GL_COLOR_LOGIC_OP);
    ResyncRenderer(*g_pLib3D);
    saved.Restore();
    glActiveTexture(GL_TEXTURE0);
    g_pLib3D->SetClientActiveTextureARB(GL_TEXTURE0);
}

void LibEffects::ThresholdPass() {
    const RenderTargetGroup& scene = *m_targets[k_TargetScene];
    BeginRenderTargetGroup(m_targets[k_TargetThreshold].get());
    ClearColorBuffer();
    Color(m_live.threshold, 1.0f);
    bloom::disableTexture(1);
    bloom::enableTexture(0, scene.m_texture);
    bloom::setupSubtract();
    bloom::draw(scene, k_LayoutWhole);
}

void LibEffects::BlurPass(Target from, Target into) {
    BeginRenderTargetGroup(m_targets[into].get());
    ClearColorBuffer();
    m_targets[from]->RenderBlurred(k_LayoutWhole, m_live.blurRadius);
}

void LibEffects::ScreenPass() {
    BeginRenderTargetGroup(nullptr);
    ClearColorBuffer();
    bloom::disableTexture(1);
    if (m_live.drawScene != 0) {
        const RenderTargetGroup& scene = *m_targets[k_TargetScene];
        Color(m_live.scene, 1.0f);
        bloom::enableTexture(0, scene.m_texture);
        bloom::setupModulateByColor();
        glDisable(GL_BLEND);
        bloom::draw(scene, k_LayoutScreenPart);
    }
    if (m_live.drawGlow != 0) {
        const RenderTargetGroup& glow = *m_targets[k_TargetBlur2];
        glEnable(GL_BLEND);
        bloom::enableTexture(0, glow.m_texture);
        glow.SetLinearFiltering();
        for (const GlowRule& rule : k_GlowRules) {
            if (rule.mode == m_live.mode) {
                glBlendFunc(rule.src, rule.dst);
                Color(m_live.glow, 1.0f);
                rule.setup();
            }
        }
        bloom::draw(glow, k_LayoutScreenPart);
    }
}

// The source drawn black over the bound target, then two shifted taps of it added at 0.4 each.
void LibEffects::RenderTargetGroup::RenderBlurred(int layout, float radius) const {
    const float du = radius / static_cast<float>(m_width);
    const float dv = radius / static_cast<float>(m_height);
    bloom::enableTexture(0, m_texture);
    bloom::setupModulateByColor();
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_BLEND);
    bloom::draw(*this, layout);
    SetLinearFiltering();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    bloom::setupReplaceKeepColorAlpha();
    glColor4f(1.0f, 1.0f, 1.0f, k_BlurTapWeight);
    for (const BlurTap& tap : k_BlurTaps) {
        Quad shifted = Layout(layout);
        for (QuadVertex& v : shifted) {
            v.u += tap.du * du;
            v.v += tap.dv * dv;
        }
        DrawQuad(shifted);
    }
    bloom::disableTexture(1);
    glActiveTexture(GL_TEXTURE0);
}
