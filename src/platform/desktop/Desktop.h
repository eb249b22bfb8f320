// The desktop variant's units between themselves: the window that shows the picture and the input that comes
// from it.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::desktop {

constexpr int k_WindowScale = 2;  // the 480 × 320 picture at twice its size
constexpr int k_WindowWidth = 480 * k_WindowScale;
constexpr int k_WindowHeight = 320 * k_WindowScale;

// The window's own OpenGL ES context: shows a picture, then hands the current context back to the game.
bool OpenPresenter(EGLDisplay display, EGLNativeWindowType window, std::string& error);
void ShowPicture(const std::vector<uint8_t>& picture);
void ClosePresenter();

// Input: the arrow keys ease the emulated tilt once a frame; an uncovered window asks for the picture again.
void StepTilt();
bool TakeRedrawRequest();
void OpenJoystick();
void CloseJoystick();

}  // namespace platform::desktop
