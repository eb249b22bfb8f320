// The desktop variant: an SDL window of 960 × 640 without SDL's own OpenGL, EGL on its X11 window, the real
// clock, and SDL's audio with a silent fall-back.
#include <EGL/egl.h>
#include <GLES/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/Audio.h"
#include "platform/common/Egl.h"
#include "platform/common/Events.h"
#include "platform/common/Folders.h"
#include "platform/common/MovieLayer.h"
#include "platform/common/Picture.h"
#include "platform/desktop/Desktop.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL and the GL loader unload the X11 extension and driver modules they opened before the leak checker runs at
// exit; what those system libraries keep is then reported in an unknown module, which no suppression can name.
// In the sanitizer build they stay loaded to the end, and the leak checker's built-in list names them.
extern "C" int dlclose(void*) { return 0; }
#endif

namespace platform {

namespace {

struct DesktopState {
    std::string error;
    std::string appDir;
    bool sdlStarted = false;
    EglTarget game;
    std::vector<uint8_t> picture;  // the last shown picture, kept to draw again when the window is uncovered
};

DesktopState s_state;

uint32_t RealClock() { return SDL_GetTicks(); }

bool X11Window(EGLNativeDisplayType& display, EGLNativeWindowType& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    display = reinterpret_cast<EGLNativeDisplayType>(info.info.x11.display);
    window = static_cast<EGLNativeWindowType>(info.info.x11.window);
    return true;
}

bool OpenEgl(EGLNativeDisplayType nativeDisplay, EGLNativeWindowType window) {
    const EGLDisplay display = eglGetDisplay(nativeDisplay);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        s_state.error = std::string("no EGL on the X11 display: ") + EglErrorName(eglGetError());
        return false;
    }
    if (OpenGameSurface(display, s_state.game, s_state.error) && desktop::OpenPresenter(display, window, s_state.error))
        return true;
    CloseTarget(s_state.game);
    eglTerminate(display);
    return false;
}

std::string SdlError() { return std::string("SDL error: ") + SDL_GetError(); }

constexpr const char* k_HeadlessHint = "the headless build (Zentrix5-headless) runs without one";

// The window is an X11 window, so only SDL's X11 driver will do: any other would fall back to drawing text into
// the terminal and fail later. Without a display to reach the start ends here, saying so plainly.
bool StartVideo() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        s_state.error = std::string("No X display: DISPLAY is not set; ") + k_HeadlessHint;
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) < 0) {
        s_state.error = std::string("No X display: DISPLAY=") + display + " cannot be reached (" + SDL_GetError() +
                        "); " + k_HeadlessHint;
        return false;
    }
    return true;
}

}  // namespace

bool Init(int /*argc*/, char** /*argv*/) {
    s_state = DesktopState{};
    s_state.appDir = RunningExecutableFolder();
    ClearEvents();
    SetMovieClock(RealClock);
    if (!StartVideo()) return false;
    s_state.sdlStarted = true;
    if (!StartAudio(true)) {
        s_state.error = SdlError();
        return false;
    }
    return true;
}

bool OpenSurface() {
    if (!SDL_SetVideoMode(desktop::k_WindowWidth, desktop::k_WindowHeight, 0, 0)) {
        s_state.error = SdlError();
        return false;
    }
    EGLNativeDisplayType display = nullptr;
    EGLNativeWindowType window = 0;
    if (!X11Window(display, window)) {
        s_state.error = "the window is not an X11 window";
        return false;
    }
    return OpenEgl(display, window);
}

void SetCaption(const char* caption) { SDL_WM_SetCaption(caption, nullptr); }

void Shutdown() {
    const EGLDisplay display = s_state.game.display;
    desktop::ClosePresenter();
    CloseTarget(s_state.game);
    if (display != EGL_NO_DISPLAY) eglTerminate(display);
    desktop::CloseJoystick();
    ClearEvents();
    if (s_state.sdlStarted) SDL_Quit();
    s_state.sdlStarted = false;
}

const char* LastError() { return s_state.error.c_str(); }

void EndFrame(bool present) {
    AdvanceMovie();
    desktop::StepTilt();
    const bool redraw = desktop::TakeRedrawRequest();
    if (present)
        ReadShownPicture(s_state.picture);
    else if (!redraw || s_state.picture.empty())
        return;
    desktop::ShowPicture(s_state.picture);
}

uint32_t Ticks() { return SDL_GetTicks(); }
void Delay(uint32_t ms) { SDL_Delay(ms); }

const char* ExecutableFolder() { return s_state.appDir.c_str(); }

}  // namespace platform
