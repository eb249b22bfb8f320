// LibEffects: the bloom post-process. The 3D pass is drawn into an off-screen target; the part of the picture
// above a threshold is taken out at half resolution, blurred twice at a quarter and laid back over the picture
// (added, or multiplied in). The renderer owns the one object (Lib3D::PostProcess); the race scene and the
// garage's car view write its settings, call Begin before their 3D pass and Render after it, before the 2D layer.
//
// The targets are OpenGL ES framebuffer objects (the OES extension), whose functions come through
// eglGetProcAddress. Without them, or when the driver does not call a target complete, the effect stays off: Begin
// and Render then do nothing and the 3D pass draws straight to the screen, as with the flags at 0.
//
// Sections follow the source files: LibEffects.cpp (settings, Begin, Render and its passes), LibEffects_Targets.cpp
// (the framebuffer functions and the render targets), LibEffects_Extras.cpp (what is offered beside the bloom: the
// luminance pass, saving texture units, TGA screenshots and TGA textures).
#pragma once

#include <GLES/gl.h>

#include <array>
#include <cstdint>
#include <memory>

// --- Constants -------------------------------------------------------------------------------------------------

constexpr int32_t k_BloomAllowed = 2;       // bit of LibEffects::m_flags: the game allows the effect
constexpr int32_t k_BloomModeAdd = 2;       // the glow, tinted, is added to the picture
constexpr int32_t k_BloomModeMultiply = 4;  // (glow + tint)² replaces the picture
constexpr int32_t k_BloomDefaultMode = k_BloomModeAdd;
constexpr uint8_t k_BloomDefaultGlow = 204;      // 0.8
constexpr uint8_t k_BloomDefaultThreshold = 51;  // 0.2
constexpr uint8_t k_BloomDefaultScene = 204;
constexpr float k_BloomDefaultBlurRadius = 1.0f;  // in texels of the blurred target

// The layouts a target is drawn in; bit 1 of the layout argument of draw picks the screen part.
constexpr int k_LayoutWhole = 0;
constexpr int k_LayoutScreenPart = 2;

// --- Data, by concern ------------------------------------------------------------------------------------------

// The settings record the users hand over (the race scene's script action builds one; its defaults are these).
struct BloomSettings {
    uint8_t glowR = k_BloomDefaultGlow;
    uint8_t thresholdR = k_BloomDefaultThreshold;
    uint8_t glowG = k_BloomDefaultGlow;
    uint8_t thresholdG = k_BloomDefaultThreshold;
    uint8_t glowB = k_BloomDefaultGlow;
    uint8_t thresholdB = k_BloomDefaultThreshold;
    float blurRadius = k_BloomDefaultBlurRadius;
    int32_t mode = k_BloomDefaultMode;
    int32_t extra = 0;  // carried into the live settings; nothing reads it
    uint8_t sceneR = k_BloomDefaultScene;
    uint8_t sceneG = k_BloomDefaultScene;
    uint8_t sceneB = k_BloomDefaultScene;
    uint8_t drawScene = 1;
    uint8_t drawGlow = 1;
    const char* name = "noname";
    uint8_t bloomOn = 1;
};

// Three colour bytes.
struct BloomRgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// What Begin and Render read. The garage's car view writes the colours and the mode directly; the switches keep
// what the last race scene gave them (all off before the first race).
struct BloomLive {
    BloomRgb glow{k_BloomDefaultGlow, k_BloomDefaultGlow, k_BloomDefaultGlow};
    BloomRgb threshold{k_BloomDefaultThreshold, k_BloomDefaultThreshold, k_BloomDefaultThreshold};
    BloomRgb scene{k_BloomDefaultScene, k_BloomDefaultScene, k_BloomDefaultScene};
    int32_t mode = k_BloomDefaultMode;
    int32_t extra = 0;
    float blurRadius = k_BloomDefaultBlurRadius;
    uint8_t drawScene = 0;
    uint8_t drawGlow = 0;
    uint8_t bloomOn = 0;
};

// The OES framebuffer-object functions, looked up once; `available` only when every one was found and the
// context names the extension.
struct FramebufferApi {
    bool available = false;
    void(GL_APIENTRY* genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void(GL_APIENTRY* deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void(GL_APIENTRY* bindFramebuffer)(GLenum, GLuint) = nullptr;
    GLenum(GL_APIENTRY* checkFramebufferStatus)(GLenum) = nullptr;
    void(GL_APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    void(GL_APIENTRY* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    void(GL_APIENTRY* getFramebufferAttachmentParameteriv)(GLenum, GLenum, GLenum, GLint*) = nullptr;
    void(GL_APIENTRY* genRenderbuffers)(GLsizei, GLuint*) = nullptr;
    void(GL_APIENTRY* deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
    void(GL_APIENTRY* bindRenderbuffer)(GLenum, GLuint) = nullptr;
    void(GL_APIENTRY* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;

    // The functions of the current context, looked up on the first call.
    static const FramebufferApi& Get();
};

// One texture unit as saveTUStates keeps it: texturing, the bound texture, the whole environment.
struct TexUnitState {
    static constexpr int k_EnvInts = 15;   // the mode, the two combine functions, six sources, six operands
    static constexpr int k_EnvFloats = 2;  // the two scales
    uint8_t enabled = 0;
    GLint texture = 0;
    std::array<GLint, k_EnvInts> envInts{};
    std::array<GLfloat, k_EnvFloats> envFloats{};
    std::array<GLfloat, 4> envColor{};
};

class LibEffects {
public:
    // One off-screen target: a colour texture with a depth renderbuffer on a framebuffer of its own.
    class RenderTargetGroup {
    public:
        // A corner of a quad drawn with identity matrices: position in clip space, texture coordinates.
        struct QuadVertex {
            float x = 0.0f;
            float y = 0.0f;
            float u = 0.0f;
            float v = 0.0f;
        };
        using Quad = std::array<QuadVertex, 4>;  // a triangle strip

        RenderTargetGroup() = default;
        ~RenderTargetGroup() { Destroy(); }
        RenderTargetGroup(const RenderTargetGroup&) = delete;
        RenderTargetGroup& operator=(const RenderTargetGroup&) = delete;

        // The framebuffer, a w × h depth renderbuffer and a w × h texture of the format (no pixels, nearest
        // filtering) as its colour; the bindings found are put back. True when the driver calls it complete;
        // otherwise what was made is deleted again and the target is left empty.
        bool create(int32_t w, int32_t h, GLenum format);
        void Destroy();  // deletes the texture, the framebuffer and the renderbuffer
        bool Exists() const { return m_framebuffer != 0; }

        // This target, blurred by radius texels, into the bound target (see LibEffects.cpp).
        void RenderBlurred(int layout, float radius) const;
        // Offered, not used by the game: a DOT3 luminance pass of this target (see LibEffects_Extras.cpp).
        void RenderLuminance(int layout, float x) const;
        // Draws the quad in a layout: bit 1 of layout picks the screen part.
        void Draw(int layout) const;
        void DrawQuad(const Quad& quad) const;
        const Quad& Layout(int layout) const;
        void SetLinearFiltering() const;

        GLuint m_texture = 0;
        int32_t m_width = 0;
        int32_t m_height = 0;
        GLenum m_format = GL_RGBA;
        Quad m_whole{};       // the whole target on the whole viewport
        Quad m_screenPart{};  // the 320 × 480 at its bottom left on the whole viewport
        GLuint m_framebuffer = 0;
        GLuint m_depthBuffer = 0;

    private:
        void FillLayouts();
    };

    // The five targets, in the order they are kept.
    enum Target : int {
        k_TargetScene,      // 512 × 512: the 3D pass
        k_TargetBlur1,      // 128 × 128
        k_TargetBlur2,      // 128 × 128: the glow laid over the picture
        k_TargetSpare,      // 128 × 128: made, never drawn to
        k_TargetThreshold,  // 256 × 256: the picture less the threshold
        k_TargetCount,
    };

    LibEffects() = default;
    ~LibEffects() = default;
    LibEffects(const LibEffects&) = delete;
    LibEffects& operator=(const LibEffects&) = delete;

    // --- LibEffects.cpp: settings, Begin, Render ----------------------------------------------------------------
    void Init();      // the live settings' first values, flags 0, no targets
    void Shutdown();  // deletes the targets

    // Copies a record over the settings record, field by field, and derives the live settings from it.
    void SetSettings(const BloomSettings& settings);
    void ApplySettings();  // the settings record into the live settings

    // True when Begin and Render act: the game allows the effect, the settings ask for it, and the targets can be
    // (or have been) made.
    bool IsActive() const;
    // Redirects the coming 3D pass into the scene target.
    void Begin();
    // Runs the passes and draws the picture with its glow on the screen; the OpenGL state is left as found.
    void Render();

    // With a target: its framebuffer and a viewport of its size. Without: the screen's framebuffer (found by
    // Begin) and the 320 × 480 viewport.
    void BeginRenderTargetGroup(const RenderTargetGroup* target);
    void EndRenderTargetGroup(const RenderTargetGroup*) {}

    const RenderTargetGroup* GetTarget(Target t) const { return m_targets[t].get(); }
    int32_t GetTargetWidth() const { return m_targetWidth; }
    int32_t GetTargetHeight() const { return m_targetHeight; }

    // --- LibEffects_Extras.cpp: offered, not used by the game ---------------------------------------------------
    void saveTUStates();  // units 0 and 1
    void restoreTUSetup();
    // The viewport as an uncompressed 32-bit TGA file; false when it cannot be written.
    bool TakeScreenShot(const char* path) const;
    // An uncompressed 24- or 32-bit TGA as a new linear-filtered RGB or RGBA texture, its name into image; 1, or 0
    // (image untouched) when the file cannot be read or is of another kind.
    static int LoadTGA(GLuint& image, const char* path);

    // --- Data -----------------------------------------------------------------------------------------------
    BloomSettings m_settings;
    std::array<TexUnitState, 2> m_savedUnits{};
    BloomLive m_live;
    int32_t m_targetWidth = 0;  // set by BeginRenderTargetGroup
    int32_t m_targetHeight = 0;
    float m_targetAspect = 0.0f;  // width / height
    int32_t m_flags = 0;
    std::array<std::unique_ptr<RenderTargetGroup>, k_TargetCount> m_targets{};
    GLint m_savedFramebuffer = 0;     // what Begin found bound: 0 is the window's
    GLint m_savedDepthBuffer = 0;     // its depth renderbuffer; none for the window's
    GLenum m_targetFormat = GL_RGBA;  // the colour format of every target
    uint8_t m_unusable = 0;           // the targets could not be made: the effect stays off until Init

private:
    bool MakeTargets();
    void SaveScreenFramebuffer();
    void RunPasses();
    void ThresholdPass();
    void BlurPass(Target from, Target into);
    void ScreenPass();
};

// The steps the passes are made of, on the texture units and their combiners.
namespace bloom {

void enableTexture(int unit, GLuint name);
void disableTexture(int unit);
void setupSubtract();               // texture − colour
void setupModulateByColor();        // texture × colour
void setupAddColor();               // texture + colour
void setupReplaceKeepColorAlpha();  // the texture's colour with the primary colour's alpha
void draw(const LibEffects::RenderTargetGroup& target, int layout);

}  // namespace bloom
