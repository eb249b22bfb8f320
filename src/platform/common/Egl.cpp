// EGL configurations, contexts and the game's pbuffer surface.
#include "platform/common/Egl.h"

#include "platform/Platform.h"

namespace platform {

namespace {

// Finds EGL configurations with exactly 8 bits per colour channel and builds the game's pbuffer
// and context on the first one that works. OpenGameSurface walks the list from EsConfigs, which
// AddConfigs fills in two passes, and tries surface, context and make-current on each entry in
// turn. CloseTarget clears up after a failed try as well as at the end, so it copes with a target
// that is only partly filled. The display must be initialised beforehand and is not terminated
// here.
constexpr EGLint k_ColourBits = 8;
constexpr EGLint k_DepthBits = 24;
constexpr EGLint k_StencilBits = 8;
constexpr EGLint k_FallbackDepthBits = 16;
constexpr EGLint k_EsVersion = 1;

// A failed query leaves value at 0, which HasRgba8888 then counts as a mismatch.
EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

bool HasRgba8888(EGLDisplay display, EGLConfig config) {
    return Attribute(display, config, EGL_RED_SIZE) == k_ColourBits &&
           Attribute(display, config, EGL_GREEN_SIZE) == k_ColourBits &&
           Attribute(display, config, EGL_BLUE_SIZE) == k_ColourBits &&
           Attribute(display, config, EGL_ALPHA_SIZE) == k_ColourBits;
}

// EGL treats the sizes as minimums, so a configuration with 10-bit red would match too;
// HasRgba8888 drops it. The rest are appended in EGL's own order, behind what out already holds.
void AddConfigs(EGLDisplay display, EGLint surfaceBit, EGLint depth, EGLint stencil, std::vector<EGLConfig>& out) {
    const EGLint wanted[] = {
        EGL_SURFACE_TYPE, surfaceBit,   EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_RED_SIZE,   k_ColourBits,
        EGL_GREEN_SIZE,   k_ColourBits, EGL_BLUE_SIZE,       k_ColourBits,      EGL_ALPHA_SIZE, k_ColourBits,
        EGL_DEPTH_SIZE,   depth,        EGL_STENCIL_SIZE,    stencil,           EGL_NONE};
    EGLint count = 0;
    // The first call only counts the matches, so that found can be sized before the second call
    // fills it.
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) return;
    std::vector<EGLConfig> found(static_cast<size_t>(count));
    if (!eglChooseConfig(display, wanted, found.data(), count, &count)) return;
    found.resize(static_cast<size_t>(count));
    for (EGLConfig config : found)
        if (HasRgba8888(display, config)) out.push_back(config);
}

}  // namespace

const char* EglErrorName(EGLint error) {
    switch (error) {
        case EGL_SUCCESS:
            return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:
            return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE:
            return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP:
            return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW:
            return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE:
            return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST:
            return "EGL_CONTEXT_LOST";
        default:
            return "unknown EGL error";
    }
}

std::vector<EGLConfig> EsConfigs(EGLDisplay display, EGLint surfaceBit) {
    std::vector<EGLConfig> configs;
    AddConfigs(display, surfaceBit, k_DepthBits, k_StencilBits, configs);
    // Depth 16 is a minimum as well, so configurations of the first pass can turn up again; the
    // repeats stand behind and cost only another try.
    AddConfigs(display, surfaceBit, k_FallbackDepthBits, 0, configs);
    return configs;
}

EGLContext CreateEsContext(EGLDisplay display, EGLConfig config) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, k_EsVersion, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

bool OpenGameSurface(EGLDisplay display, EglTarget& target, std::string& error) {
    target.display = display;
    // The bound API is per thread and decides which kind of context eglCreateContext makes.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = std::string("no OpenGL ES in EGL: ") + EglErrorName(eglGetError());
        return false;
    }
    const EGLint size[] = {EGL_WIDTH, k_SurfaceWidth, EGL_HEIGHT, k_SurfaceHeight, EGL_NONE};
    for (EGLConfig config : EsConfigs(display, EGL_PBUFFER_BIT)) {
        target.surface = eglCreatePbufferSurface(display, config, size);
        if (target.surface == EGL_NO_SURFACE) continue;
        target.context = CreateEsContext(display, config);
        if (target.context != EGL_NO_CONTEXT &&
            eglMakeCurrent(display, target.surface, target.surface, target.context)) {
            target.config = config;
            return true;
        }
        CloseTarget(target);
        // CloseTarget has reset the display too; without this line the next failed try would
        // return early from CloseTarget and leak its surface.
        target.display = display;
    }
    error = std::string("no OpenGL ES 1.1 surface of 320 x 480 with 8-bit RGBA: ") + EglErrorName(eglGetError());
    return false;
}

void CloseTarget(EglTarget& target) {
    if (target.display == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context that is still current, so it is let go first.
    if (eglGetCurrentContext() == target.context)
        eglMakeCurrent(target.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (target.context != EGL_NO_CONTEXT) eglDestroyContext(target.display, target.context);
    if (target.surface != EGL_NO_SURFACE) eglDestroySurface(target.display, target.surface);
    // Back to the defaults, so a second call returns at once.
    target = EglTarget{};
}

// A non-null result does not prove that the driver supports the function; EGL may return an
// address for unknown names.
void* GetProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace platform
