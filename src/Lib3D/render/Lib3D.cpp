// The renderer's life, its frame bracket and its small services.
#include "Lib3D/render/Lib3D.h"

#include <GLES/gl.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "Lib3D/render/Camera.h"
#include "Lib3D/render/LibEffects.h"
#include "Lib3D/render/Shader.h"

// The renderer comes up in stages. The constructor prepares the matrix stacks and the field of
// view, Init3D needs a live OpenGL context and builds the buffers, vertex formats and shader
// manager, and Init3DShaders works only after that. Each frame then runs between BeginRendering
// and EndRendering, which share the scissor state and the matrix stacks. The post-process object
// is made on demand and may be absent.
Lib3D* g_pLib3D = nullptr;  // created by the shell, deleted by Game::FreeAppData
RenderCounters g_renderCounters;

namespace {

constexpr int32_t k_InvSqrtMagic = 0x5f375a86;
constexpr GXColor k_InitialAmbient{0, 0, 0, 0};
constexpr GXColor k_InitialMaterial{255, 255, 255, 255};
constexpr float k_ColorByteMax = 255.0f;

}  // namespace

float g_far_clip_reflection() { return k_FarClipReflection; }
float g_far_clip_transparent() { return k_FarClipTransparent; }

// Approximates 1 / sqrt(x) for positive x. Shifting the bits right halves the exponent and the
// subtraction negates it, which gives a first guess that one Newton step refines. For x = 4 the
// guess is about 0.483 and the result about 0.499, so don't expect an exact value.
float InvSqrt(float x) {
    const int32_t bits = std::bit_cast<int32_t>(x);
    const float y = std::bit_cast<float>(k_InvSqrtMagic - (bits >> 1));
    return y * (1.5f - 0.5f * x * y * y);
}

// --- Life ----------------------------------------------------------------------------------------------------

Lib3D::Lib3D() : m_pCamera(std::make_unique<CCamera>()) {
    m_matrices.projection.InitMatrixStack(k_ProjStackCapacity, 0);
    m_matrices.position[0].InitMatrixStack(k_ModelViewCapacity, 0);
    for (int i = 1; i < k_PosStacks; ++i) {
        m_matrices.position[i].InitMatrixStack(k_PosStackCapacity, i);
    }
    for (int j = 0; j < k_TexStacks; ++j) {
        m_matrices.texture[j].InitMatrixStack(k_TexStackCapacity, k_TexStackIdBase + k_TexMatrixIdStep * j);
    }
    // This points into the object itself, at the stack that serves as the current one from the
    // start.
    m_matrices.current = &m_matrices.position[0];
    SetFOV(k_DefaultFovDeg, k_DefaultAspect);
}

Lib3D::~Lib3D() { DestroyPostProcess(); }

namespace {

void ResetPostTexMatrices(std::array<CMatrix, k_PostTexMatrices>& matrices) {
    for (CMatrix& m : matrices) {
        m.LoadIdentity();
    }
}

}  // namespace

int Lib3D::Init3D() {
    glFrontFace(GL_CW);  // the meshes wind their front faces clockwise
    // A buffer failure is passed on unchanged before any later setup runs, so the caller must
    // treat every non-zero result as a failed start.
    const int buffers = Alloc2DBuffers();
    if (buffers != 0) {
        return buffers;
    }
    ResetVtxFormats();
    InitGX();
    Register2DVtxFmt();
    RegisterBillboardFmt();
    ResetPostTexMatrices(m_matrices.postTexture);
    m_pShaderMgr.reset(new (std::nothrow) ShaderMgr(*this));
    if (!m_pShaderMgr) {
        return k_Init3DErrShaderMgr;
    }
    for (int channel = 0; channel < k_MaterialChannels; ++channel) {
        SendAmbClr(channel, k_InitialAmbient);
        SendMtlClr(channel, k_InitialMaterial);
    }
    m_textures.active = -1;
    // A failed allocation here does not fail Init3D; PostProcess() tries again when the object is
    // next asked for.
    CreatePostProcess();
    return 0;
}

int Lib3D::Init3DShaders() {
    // A null manager means that Init3D has not succeeded, and it gives the same error as a failed
    // shader setup.
    if (!m_pShaderMgr || m_pShaderMgr->InitShaders() != 0) {
        return k_Init3DErrShaders;
    }
    return 0;
}

void Lib3D::CreatePostProcess() {
    m_pPostProcess.reset(new (std::nothrow) LibEffects());
    if (m_pPostProcess) {
        m_pPostProcess->Init();
    }
}

// Callers must check for null, since the allocation can fail here too. After DestroyPostProcess
// the next call builds a fresh object.
LibEffects* Lib3D::PostProcess() {
    if (!m_pPostProcess) {
        CreatePostProcess();
    }
    return m_pPostProcess.get();
}

void Lib3D::DestroyPostProcess() {
    if (m_pPostProcess) {
        // Shutdown runs while the object still exists, and the reset then leaves null, so a second
        // call does nothing.
        m_pPostProcess->Shutdown();
    }
    m_pPostProcess.reset();
}

void Lib3D::ReInit() { m_2d.color = 0; }

// --- Frame bracket -------------------------------------------------------------------------------------------

void Lib3D::BeginRendering() {
    ResetPerfCounters();
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    // glClear is limited by the scissor box, so the clear comes before the test is enabled.
    // EndRendering disables it again, which lets the next frame clear the whole surface.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);  // on for the whole frame; SetClip moves the box
    // The far plane returns to its default before ApplyFOV runs, so a value changed during the
    // last frame does not carry over.
    m_projection.farClip = k_FarClip;
    ApplyFOV();
}

void Lib3D::EndRendering() {
    if (m_2d.quadCount > 0) {
        // Queued quads are drawn while the scissor test and the frame's matrices are still in
        // place; the pops below would take those matrices away.
        Flush2D();  // lines alone wait for the next flush that has quads, or the next frame's
    }
    SetMatrixMode(k_MatrixModeProjection);
    m_matrices.projection.PopMatrix();
    SetMatrixMode(k_MatrixModeModelView);
    m_matrices.position[0].PopMatrix();
    glDisable(GL_SCISSOR_TEST);
}

void Lib3D::ResetPerfCounters() { m_perf = PerfCounters{}; }

// --- Small services ------------------------------------------------------------------------------------------

namespace {

// A forced colour component clamped to 0 .. 255; NaN and negative values read as 0.
uint8_t ColorByte(float value) {
    // Written as a negated test because each comparison with NaN is false, so NaN also ends up
    // here.
    if (!(value > 0.0f)) {
        return 0;
    }
    // The limit is applied before the cast, as converting an out-of-range float is undefined. 300
    // becomes 255, and 127.9 is cut to 127.
    return static_cast<uint8_t>(std::min(value, k_ColorByteMax));
}

}  // namespace

void Lib3D::setForcedColor(float r, float g, float b, float a) {
    // One negative component is enough to switch forcing off, and the stored colour then stays as
    // it was. Components run from 0 to 255, so 1.0 means nearly black, not full intensity.
    if (r < 0.0f || g < 0.0f || b < 0.0f || a < 0.0f) {
        m_settings.forcedColorOn = 0;
        return;
    }
    m_settings.forcedColor = GXColor{ColorByte(r), ColorByte(g), ColorByte(b), ColorByte(a)};
    m_settings.forcedColorOn = 1;
}

void Lib3D::SetColorMask(bool color, bool alpha) { glColorMask(color, color, color, alpha); }

void Lib3D::CopyTexFromEFB(Texture* t, int, int, _GXTexFmt fmt) {
    EnableTexMap(0, t, 0);
    if (fmt == GX_TEXFMT_COLOR) {
        // Waits until all earlier drawing has finished before the colour and depth it produced are
        // cleared.
        glFinish();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (fmt == GX_TEXFMT_DEPTH) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

int Lib3D::gltIsExtSupported(const char* name) {
    if (name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr) {
        return 0;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) {
        return 0;
    }
    const size_t length = std::strlen(name);
    // A plain substring hit is not enough: GL_OES_draw is found inside GL_OES_draw_texture, but
    // the character after it is an underscore, so the search moves on by one character. Reading
    // at[length] stays inside the string, because a match ends at the terminator at the latest.
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) {
            return 1;
        }
    }
    return 0;
}
