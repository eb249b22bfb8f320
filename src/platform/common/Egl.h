// EGL set-up both variants share: an OpenGL ES 1.1 context on a 320 × 480 pbuffer, the surface the game draws on.
#pragma once

#include <EGL/egl.h>

#include <string>
#include <vector>

namespace platform {

struct EglTarget {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

// "EGL_BAD_ALLOC" and so on, for error lines.
const char* EglErrorName(EGLint error);

// Configurations with 8-bit red, green, blue and alpha for OpenGL ES 1.x on the given surface kind
// (EGL_PBUFFER_BIT, EGL_WINDOW_BIT), best first: 24-bit depth and 8-bit stencil where there are such.
std::vector<EGLConfig> EsConfigs(EGLDisplay display, EGLint surfaceBit);

// An OpenGL ES 1.1 context of the config; EGL_NO_CONTEXT on failure.
EGLContext CreateEsContext(EGLDisplay display, EGLConfig config);

// The game's surface on an initialised display: pbuffer, context, made current. False with the reason in error.
bool OpenGameSurface(EGLDisplay display, EglTarget& target, std::string& error);

// Releases the context and surface (not the display).
void CloseTarget(EglTarget& target);

}  // namespace platform
