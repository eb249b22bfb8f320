// The OpenGL call record of the renderer's tests, built into this program too, with the indexed draws the object
// renderers make.
#include "../render/GlSpy.cpp"

Z5_SPY(glDrawElements, (GLenum m, GLsizei n, GLenum t, const void* i), (m, n, t, i), {D(m), D(n), D(t)})
