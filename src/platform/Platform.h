// What a phone gives the game, and nothing of the game itself: a 320 × 480 OpenGL ES 1.1 surface, fingers and
// keys as events, three accelerometer axes, a millisecond clock, the application folder and a movie layer below
// the surface (Cinema.h). Two variants implement it: desktop (an SDL window) and headless (tests and benchmark).
#pragma once

#include <cstdint>

namespace platform {

constexpr int k_SurfaceWidth = 320;  // the portrait surface the game draws on
constexpr int k_SurfaceHeight = 480;
constexpr int k_PictureWidth = 480;  // the same picture turned upright (landscape), as a player sees it
constexpr int k_PictureHeight = 320;

// Event kinds; the values are those of the phone's SDL event types, which the shell's table names.
enum EventType : int32_t {
    EVENT_NONE = 0,
    EVENT_ACTIVE = 1,  // focus or activity changed: gain 0 = lost, 1 = regained
    EVENT_KEY_DOWN = 2,
    EVENT_KEY_UP = 3,
    EVENT_MOUSE_MOTION = 4,
    EVENT_MOUSE_BUTTON_DOWN = 5,
    EVENT_MOUSE_BUTTON_UP = 6,
    EVENT_QUIT = 12,
    EVENT_USER = 24,
};

// Keys the desktop and the headless scripts can press.
enum Key : int32_t { KEY_NONE = 0, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SELECT, KEY_BACK, KEY_SPACE, KEY_C };

struct Event {
    EventType type = EVENT_NONE;
    int32_t gain = 0;  // EVENT_ACTIVE
    int32_t x = 0;     // mouse events: a surface point (1-320, 0-479), see PictureToSurface
    int32_t y = 0;
    int32_t finger = 0;  // mouse events: the finger index
    Key key = KEY_NONE;  // key events
    int32_t code = 0;    // EVENT_USER
};

// Start-up and shut-down. Init brings up timers and audio (audio falls back to a silent driver when the machine
// has none); OpenSurface creates the OpenGL ES 1.1 context and makes the 320 × 480 surface current.
// Both return false with a reason in LastError(). The headless Init reads its script from the command line and
// ends the process with status 2 and a line on standard error when an option is malformed.
bool Init(int argc, char** argv);
bool OpenSurface();
void SetCaption(const char* caption);
void Shutdown();
const char* LastError();

// Ends one frame: with present, the surface (over the movie layer while a movie plays) is turned upright and
// shown; without, the last shown picture stays. The shell calls it once every pass of its loop (present false
// while paused or when the swap is skipped): the headless variant counts frames here and plays its script.
void EndFrame(bool present);

// Events: fingers, keys, focus, quit and user events, oldest first; false when none is pending.
bool PollEvent(Event& out);
void PushUserEvent(int32_t code);

// The clock: milliseconds since Init. Delay waits. Headless, the clock is virtual: it starts at the --seed value
// (so the seed selects the run of every generator seeded from it) and only Delay advances it, by exactly ms.
uint32_t Ticks();
void Delay(uint32_t ms);

// The accelerometer as three joystick axes, each −32768..32767; 0 when there is no joystick. JoystickOpen opens
// it and says whether there is one: both variants always have one, as the arrow keys tilt it in both (a real
// joystick 0 adds to them on the desktop, the script's tilt in a headless run). At rest the phone lies face up:
// axis 2 reads gravity through its back.
constexpr int32_t k_JoystickAxisMin = -32768;
constexpr int32_t k_JoystickAxisMax = 32767;
bool JoystickOpen();
int32_t JoystickAxis(int axis);

// For the sound manager when opening the mixer fails: closes the audio device, switches SDL to its silent dummy
// driver and starts the audio subsystem again, so the game runs on without sound. False when even that fails.
bool FallBackToSilentAudio();

// A GL extension entry point of the current context's driver; null when it has none.
void* GetProcAddress(const char* name);

// The folder of the running executable, without a trailing slash (headless: --appdir replaces it).
const char* ExecutableFolder();

// The one place that turns the portrait surface upright: surface point → landscape picture point and back. The
// game draws its landscape point (x, y) at the surface point (320 − y, x) (orientation 3); these undo that, for the
// picture shown and for fingers mapped back onto the surface. Both take top-left origins and map points, so a
// tap on picture point (x, y) reaches the surface at (320 − y, x) and the game reads it back as (x, y) exactly;
// the picture pixel (x, y) shows the surface pixel (319 − y, x), the one whose corner PictureToSurface(x, y + 1) is.
void SurfaceToPicture(int sx, int sy, int& px, int& py);
void PictureToSurface(int px, int py, int& sx, int& sy);

}  // namespace platform
