// The headless variant: an EGL pbuffer without a display, a virtual clock, a scripted player and frames saved on
// request. The same shell loop and game run on it, as fast as the processor allows, and a run with the same seed
// and script repeats exactly.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"
#include "platform/common/Audio.h"
#include "platform/common/Egl.h"
#include "platform/common/Events.h"
#include "platform/common/Folders.h"
#include "platform/common/KeyTilt.h"
#include "platform/common/MovieLayer.h"
#include "platform/common/Picture.h"
#include "platform/common/Png.h"
#include "platform/headless/Headless.h"
#include "platform/headless/Script.h"

namespace platform {

namespace {

constexpr int k_BadOptionsStatus = 2;

struct HeadlessState {
    headless::Script script;
    std::string error;
    std::string appDir;
    uint32_t now = 0;  // the virtual clock, ms
    int frame = 0;     // EndFrame calls so far
    bool keepPictures = false;
    bool sdlStarted = false;
    EglTarget target;
    int32_t axes[3] = {0, 0, 0};
    std::vector<uint8_t> shown = std::vector<uint8_t>(k_PictureBytes, 0);
};

HeadlessState s_state;

uint32_t VirtualClock() { return s_state.now; }

void PaintShownBlack() {
    for (size_t i = 0; i < s_state.shown.size(); i += k_BytesPerPixel) {
        std::fill_n(s_state.shown.begin() + static_cast<std::ptrdiff_t>(i), 3, 0);
        s_state.shown[i + 3] = 255;
    }
}

const char* ProgramName(int argc, char** argv) {
    if (argc < 1 || !argv[0]) return "headless";
    const char* slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

bool SavesToCome() {
    return std::any_of(s_state.script.saves.begin(), s_state.script.saves.end(),
                       [](const headless::ScriptedSave& save) { return save.frame > s_state.frame; });
}

// Reading back costs a copy of the surface; without a reader, finishing the frame keeps timings honest.
void Present() {
    if (s_state.keepPictures || SavesToCome())
        ReadShownPicture(s_state.shown);
    else
        glFinish();
}

void SaveFrame() {
    for (const headless::ScriptedSave& save : s_state.script.saves)
        if (save.frame == s_state.frame)
            WritePng(save.path.c_str(), k_PictureWidth, k_PictureHeight, s_state.shown.data());
}

void QueueTouch(EventType type, const headless::ScriptedTap& tap) {
    Event event;
    event.type = type;
    PictureToSurface(tap.x, tap.y, event.x, event.y);
    event.finger = 0;
    QueueEvent(event);
}

// A key goes down and up as the window's does: the arrows also tilt the accelerometer while held.
void QueueKey(EventType type, Key key) {
    KeyTiltHold(key, type == EVENT_KEY_DOWN);
    Event event;
    event.type = type;
    event.key = key;
    QueueEvent(event);
}

// This frame's part of the script, releases before presses so that a new tap can follow one that ends.
void QueueScriptedEvents() {
    const headless::Script& script = s_state.script;
    const int frame = s_state.frame;
    for (const headless::ScriptedFocus& focus : script.focus) {
        if (focus.frame != frame) continue;
        Event event;
        event.type = EVENT_ACTIVE;
        event.gain = focus.gain;
        QueueEvent(event);
    }
    for (const headless::ScriptedTilt& tilt : script.tilts)
        if (tilt.frame == frame) std::copy(std::begin(tilt.axes), std::end(tilt.axes), s_state.axes);
    for (const headless::ScriptedKey& key : script.keys)
        if (key.frame + key.hold == frame) QueueKey(EVENT_KEY_UP, key.key);
    for (const headless::ScriptedTap& tap : script.taps)
        if (tap.frame + tap.hold == frame) QueueTouch(EVENT_MOUSE_BUTTON_UP, tap);
    for (const headless::ScriptedKey& key : script.keys)
        if (key.frame == frame) QueueKey(EVENT_KEY_DOWN, key.key);
    for (const headless::ScriptedTap& tap : script.taps)
        if (tap.frame == frame) QueueTouch(EVENT_MOUSE_BUTTON_DOWN, tap);
    if (frame == script.frames) {
        Event quit;
        quit.type = EVENT_QUIT;
        QueueEvent(quit);
    }
}

EGLDisplay SurfacelessDisplay() {
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

bool Init(int argc, char** argv) {
    s_state = HeadlessState{};
    KeyTiltReset();
    if (!headless::ParseScript(argc, argv, s_state.script, s_state.error)) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(argc, argv), s_state.error.c_str());
        std::exit(k_BadOptionsStatus);
    }
    s_state.now = s_state.script.seed;
    s_state.appDir = s_state.script.appDir.empty() ? RunningExecutableFolder() : s_state.script.appDir;
    PaintShownBlack();
    ClearEvents();
    SetMovieClock(VirtualClock);
    UseSilentAudioDriver();
    if (SDL_Init(SDL_INIT_NOPARACHUTE) < 0) {
        s_state.error = std::string("SDL error: ") + SDL_GetError();
        return false;
    }
    s_state.sdlStarted = true;
    if (!StartAudio(false)) {
        s_state.error = std::string("SDL error: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool OpenSurface() {
    const EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        s_state.error = std::string("no surfaceless EGL display: ") + EglErrorName(eglGetError());
        return false;
    }
    if (!OpenGameSurface(display, s_state.target, s_state.error)) {
        eglTerminate(display);
        return false;
    }
    return true;
}

void SetCaption(const char* /*caption*/) {}

// The display stays initialised: a later Init gets the same one back, and terminating it unloads a driver that
// loses memory on the way out, which the sanitizer builds would report as ours.
void Shutdown() {
    CloseTarget(s_state.target);
    eglReleaseThread();
    ClearEvents();
    if (s_state.sdlStarted) SDL_Quit();
    s_state.sdlStarted = false;
}

const char* LastError() { return s_state.error.c_str(); }

void EndFrame(bool present) {
    ++s_state.frame;
    AdvanceMovie();
    KeyTiltStep();
    if (present) Present();
    SaveFrame();
    QueueScriptedEvents();
}

bool PollEvent(Event& out) { return TakeEvent(out); }

uint32_t Ticks() { return s_state.now; }
void Delay(uint32_t ms) { s_state.now += ms; }

// The scripted accelerometer stands in for the phone's, so there always is one.
bool JoystickOpen() { return true; }

int32_t JoystickAxis(int axis) {
    if (axis < 0 || axis >= 3) return 0;
    return std::clamp(s_state.axes[axis] + KeyTiltAxis(axis), k_JoystickAxisMin, k_JoystickAxisMax);
}

const char* ExecutableFolder() { return s_state.appDir.c_str(); }

namespace headless {

void KeepShownPictures(bool keep) { s_state.keepPictures = keep; }
const std::vector<uint8_t>& ShownPicture() { return s_state.shown; }
int FramesEnded() { return s_state.frame; }

}  // namespace headless

}  // namespace platform
