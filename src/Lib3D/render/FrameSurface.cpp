// The shell's GL clears and the context's start-up state.
#include "Lib3D/render/FrameSurface.h"

#include <GLES/gl.h>

namespace render {

// These calls set fixed OpenGL ES state on the current context, which must exist first.
void InitSurfaceState() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void UnmaskColourWrites() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }

void ClearOpaqueHideMovie() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear obeys the colour mask, so alpha is cleared before its writes are masked off.
    // UnmaskColourWrites must run before a later clear can change alpha again.
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void ClearTransparent() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace render

// Reading the error also resets it.
int dbg_gx_error() { return static_cast<int>(glGetError()); }
