// The framebuffer-object functions and the bloom's render targets. Each target is a framebuffer of its own with a
// colour texture and a 24-bit depth renderbuffer; the texture is what the later passes read.
#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <new>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/LibEffects.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t k_SceneTargetSize = 512;
constexpr int32_t k_BlurTargetSize = 128;
constexpr int32_t k_ThresholdTargetSize = 256;

// The screen's part of a target: the 320 × 480 at the bottom left of the 512 × 512 scene target, the same
// fraction of the smaller ones.
constexpr float k_ScreenPartU = static_cast<float>(platform::k_SurfaceWidth) / k_SceneTargetSize;   // 0.625
constexpr float k_ScreenPartV = static_cast<float>(platform::k_SurfaceHeight) / k_SceneTargetSize;  // 0.9375
static_assert(k_ScreenPartU == 0.625f && k_ScreenPartV == 0.9375f);

struct TargetSize {
    LibEffects::Target target = LibEffects::k_TargetScene;
    int32_t size = 0;
};
constexpr TargetSize k_TargetSizes[] = {
    {LibEffects::k_TargetScene, k_SceneTargetSize},         {LibEffects::k_TargetBlur1, k_BlurTargetSize},
    {LibEffects::k_TargetBlur2, k_BlurTargetSize},          {LibEffects::k_TargetSpare, k_BlurTargetSize},
    {LibEffects::k_TargetThreshold, k_ThresholdTargetSize},
};

constexpr char k_FramebufferExtension[] = "GL_OES_framebuffer_object";

template <typename Fn>
bool Find(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(eglGetProcAddress(name));
    return fn != nullptr;
}

FramebufferApi LoadApi() {
    FramebufferApi api;
    const bool found[] = {
        Find(api.genFramebuffers, "glGenFramebuffersOES"),
        Find(api.deleteFramebuffers, "glDeleteFramebuffersOES"),
        Find(api.bindFramebuffer, "glBindFramebufferOES"),
        Find(api.checkFramebufferStatus, "glCheckFramebufferStatusOES"),
        Find(api.framebufferTexture2D, "glFramebufferTexture2DOES"),
        Find(api.framebufferRenderbuffer, "glFramebufferRenderbufferOES"),
        Find(api.getFramebufferAttachmentParameteriv, "glGetFramebufferAttachmentParameterivOES"),
        Find(api.genRenderbuffers, "glGenRenderbuffersOES"),
        Find(api.deleteRenderbuffers, "glDeleteRenderbuffersOES"),
        Find(api.bindRenderbuffer, "glBindRenderbufferOES"),
        Find(api.renderbufferStorage, "glRenderbufferStorageOES"),
    };
    api.available = Lib3D::gltIsExtSupported(k_FramebufferExtension) != 0;
    for (bool f : found) {
        api.available = api.available && f;
    }
    return api;
}

// The bindings a target's creation passes through, put back afterwards.
struct SavedBindings {
    GLint framebuffer = 0;
    GLint renderbuffer = 0;
    GLint texture = 0;

    void Save() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &renderbuffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    }
    void Restore(const FramebufferApi& api) const {
        api.bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
        api.bindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(renderbuffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    }
};

}  // namespace

// Looked up on the first call, which Begin makes with the context current.
const FramebufferApi& FramebufferApi::Get() {
    static const FramebufferApi api = LoadApi();
    return api;
}

// --- Targets -----------------------------------------------------------------------------------------------------

bool LibEffects::RenderTargetGroup::create(int32_t w, int32_t h, GLenum format) {
    const FramebufferApi& api = FramebufferApi::Get();
    Destroy();
    if (!api.available) {
        return false;
    }
    SavedBindings saved;
    saved.Save();
    m_width = w;
    m_height = h;
    m_format = format;
    api.genFramebuffers(1, &m_framebuffer);
    api.bindFramebuffer(GL_FRAMEBUFFER_OES, m_framebuffer);
    api.genRenderbuffers(1, &m_depthBuffer);
    api.bindRenderbuffer(GL_RENDERBUFFER_OES, m_depthBuffer);
    api.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT24_OES, w, h);
    api.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, m_depthBuffer);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The blur's shifted taps read past the edges; clamped, the screen's border glows from the picture's edge
    // rather than from the far side of the target.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = api.checkFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    saved.Restore(api);
    if (!complete) {
        Destroy();
        return false;
    }
    FillLayouts();
    return true;
}

void LibEffects::RenderTargetGroup::Destroy() {
    if (m_texture != 0) {
        glDeleteTextures(1, &m_texture);
        m_texture = 0;
    }
    const FramebufferApi& api = FramebufferApi::Get();
    if (m_framebuffer != 0) {
        api.deleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    if (m_depthBuffer != 0) {
        api.deleteRenderbuffers(1, &m_depthBuffer);
        m_depthBuffer = 0;
    }
}

void LibEffects::RenderTargetGroup::FillLayouts() {
    m_whole = Quad{
        {{-1.0f, -1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}};
    m_screenPart = m_whole;
    for (QuadVertex& v : m_screenPart) {
        v.u *= k_ScreenPartU;
        v.v *= k_ScreenPartV;
    }
}

const LibEffects::RenderTargetGroup::Quad& LibEffects::RenderTargetGroup::Layout(int layout) const {
    return (layout & k_LayoutScreenPart) != 0 ? m_screenPart : m_whole;
}

void LibEffects::RenderTargetGroup::Draw(int layout) const { DrawQuad(Layout(layout)); }

// Through the renderer's client-array cache, so that its next draws set their own arrays again.
void LibEffects::RenderTargetGroup::DrawQuad(const Quad& quad) const {
    constexpr GLsizei k_Stride = sizeof(QuadVertex);
    constexpr int k_Components = 2;
    g_pLib3D->EnableClientStateVertexArray(true);
    glVertexPointer(k_Components, GL_FLOAT, k_Stride, &quad[0].x);
    g_pLib3D->SetClientActiveTextureARB(GL_TEXTURE0);
    g_pLib3D->EnableClientStateTextureCoordArray(true);
    glTexCoordPointer(k_Components, GL_FLOAT, k_Stride, &quad[0].u);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(quad.size()));
}

// Binds the target's texture on the active unit.
void LibEffects::RenderTargetGroup::SetLinearFiltering() const {
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// --- The targets of the effect -------------------------------------------------------------------------------

// Missing targets are made; when one of them cannot be, all are deleted and the effect stays off.
bool LibEffects::MakeTargets() {
    if (!FramebufferApi::Get().available) {
        m_unusable = 1;
        return false;
    }
    for (const TargetSize& t : k_TargetSizes) {
        std::unique_ptr<RenderTargetGroup>& slot = m_targets[t.target];
        if (slot) {
            continue;
        }
        slot.reset(new (std::nothrow) RenderTargetGroup());
        if (!slot || !slot->create(t.size, t.size, m_targetFormat)) {
            Shutdown();
            m_unusable = 1;
            return false;
        }
    }
    return true;
}
