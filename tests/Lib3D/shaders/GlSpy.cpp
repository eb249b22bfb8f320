// The OpenGL call record of the renderer's tests, built into this program too.
#include "../render/GlSpy.cpp"
