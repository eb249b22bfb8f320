// Desktop input: the left mouse button is finger 0, the arrow keys press the pad directions and tilt the
// emulated accelerometer, Enter selects, Escape goes back, Space and C are the race's nitro and camera keys. Focus
// changes pause and resume; the pointer merely leaving the window does not.
#include <SDL.h>

#include <algorithm>

#include "platform/Platform.h"
#include "platform/common/Events.h"
#include "platform/common/KeyTilt.h"
#include "platform/desktop/Desktop.h"

namespace platform {

namespace {

constexpr int k_Axes = 3;
constexpr int k_MouseFinger = 0;

// The key table, as the README lists it. An arrow also tilts the phone towards its direction on the picture.
struct KeyBinding {
    SDLKey sym;
    Key key;
};

constexpr KeyBinding k_KeyTable[] = {
    {SDLK_LEFT, KEY_LEFT},   {SDLK_RIGHT, KEY_RIGHT},   {SDLK_UP, KEY_UP},
    {SDLK_DOWN, KEY_DOWN},   {SDLK_RETURN, KEY_SELECT}, {SDLK_KP_ENTER, KEY_SELECT},
    {SDLK_ESCAPE, KEY_BACK}, {SDLK_SPACE, KEY_SPACE},   {SDLK_c, KEY_C},
};
constexpr int k_KeyCount = static_cast<int>(sizeof k_KeyTable / sizeof k_KeyTable[0]);

struct InputState {
    bool held[k_KeyCount] = {};
    bool fingerDown = false;
    bool redraw = false;
    SDL_Joystick* joystick = nullptr;
};

InputState s_input;

const KeyBinding* Binding(SDLKey sym, int& index) {
    for (index = 0; index < k_KeyCount; ++index)
        if (k_KeyTable[index].sym == sym) return &k_KeyTable[index];
    return nullptr;
}

void QueueKey(EventType type, Key key) {
    Event event;
    event.type = type;
    event.key = key;
    QueueEvent(event);
}

void OnKey(const SDL_KeyboardEvent& key, bool down) {
    int index = 0;
    const KeyBinding* binding = Binding(key.keysym.sym, index);
    if (!binding || s_input.held[index] == down) return;
    s_input.held[index] = down;
    KeyTiltHold(binding->key, down);
    QueueKey(down ? EVENT_KEY_DOWN : EVENT_KEY_UP, binding->key);
}

// A window without focus gets no key releases: let go of everything held.
void ReleaseAll() {
    for (int i = 0; i < k_KeyCount; ++i) {
        if (!s_input.held[i]) continue;
        s_input.held[i] = false;
        QueueKey(EVENT_KEY_UP, k_KeyTable[i].key);
    }
    KeyTiltReleaseAll();
    s_input.fingerDown = false;
}

void OnActive(const SDL_ActiveEvent& active) {
    if (!(active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) return;  // the pointer alone left or came back
    if (!active.gain) ReleaseAll();
    Event event;
    event.type = EVENT_ACTIVE;
    event.gain = active.gain ? 1 : 0;
    QueueEvent(event);
}

void QueueFinger(EventType type, int windowX, int windowY) {
    const int px = std::clamp(windowX / desktop::k_WindowScale, 0, k_PictureWidth - 1);
    const int py = std::clamp(windowY / desktop::k_WindowScale, 0, k_PictureHeight - 1);
    Event event;
    event.type = type;
    event.finger = k_MouseFinger;
    PictureToSurface(px, py, event.x, event.y);
    QueueEvent(event);
}

void OnButton(const SDL_MouseButtonEvent& button, bool down) {
    if (button.button != SDL_BUTTON_LEFT || s_input.fingerDown == down) return;  // wheel and other buttons
    s_input.fingerDown = down;
    QueueFinger(down ? EVENT_MOUSE_BUTTON_DOWN : EVENT_MOUSE_BUTTON_UP, button.x, button.y);
}

void OnMotion(const SDL_MouseMotionEvent& motion) {
    if (s_input.fingerDown) QueueFinger(EVENT_MOUSE_MOTION, motion.x, motion.y);
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_ACTIVEEVENT:
            OnActive(event.active);
            break;
        case SDL_KEYDOWN:
            OnKey(event.key, true);
            break;
        case SDL_KEYUP:
            OnKey(event.key, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            OnButton(event.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            OnButton(event.button, false);
            break;
        case SDL_MOUSEMOTION:
            OnMotion(event.motion);
            break;
        case SDL_VIDEOEXPOSE:
            s_input.redraw = true;
            break;
        case SDL_QUIT: {
            Event quit;
            quit.type = EVENT_QUIT;
            QueueEvent(quit);
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool PollEvent(Event& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
    return TakeEvent(out);
}

// The arrow keys are an accelerometer of their own, so there always is one; a real joystick 0 adds to it.
bool JoystickOpen() {
    desktop::OpenJoystick();
    return true;
}

int32_t JoystickAxis(int axis) {
    if (axis < 0 || axis >= k_Axes) return 0;
    int32_t value = KeyTiltAxis(axis);
    if (s_input.joystick && axis < SDL_JoystickNumAxes(s_input.joystick)) {
        SDL_JoystickUpdate();
        value += SDL_JoystickGetAxis(s_input.joystick, axis);
    }
    return std::clamp(value, k_JoystickAxisMin, k_JoystickAxisMax);
}

namespace desktop {

void StepTilt() { KeyTiltStep(); }

bool TakeRedrawRequest() {
    const bool redraw = s_input.redraw;
    s_input.redraw = false;
    return redraw;
}

// A machine without a joystick plays with the keys alone.
void OpenJoystick() {
    if (s_input.joystick) return;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 || SDL_NumJoysticks() < 1) return;
    s_input.joystick = SDL_JoystickOpen(0);
}

void CloseJoystick() {
    if (s_input.joystick) SDL_JoystickClose(s_input.joystick);
    s_input = InputState{};
}

}  // namespace desktop

}  // namespace platform
