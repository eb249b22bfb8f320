// The platform shell: start-up, the paced main loop, presenting and events, movies, the application folder, the
// clock and the accelerometer sample. Every call to the phone's system goes through src/platform.
#include "app/Shell.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Lib3D/render/FrameSurface.h"
#include "Lib3D/render/Lib3D.h"
#include "app/GS_Run.h"
#include "app/Game.h"
#include "app/GameStates.h"
#include "core/Debug.h"
#include "ids/Movies.h"
#include "ids/RaceTypes.h"
#include "ids/StateKinds.h"
#include "input/GamePad.h"
#include "input/TouchScreen.h"
#include "io/DataFault.h"
#include "platform/Cinema.h"
#include "platform/Pdl.h"
#include "platform/Platform.h"

int g_nSysTickLast = 0;
uint8_t isPause = 0;
uint8_t quit = 0;
float a_x = 0.0f;
float a_y = 0.0f;
float a_z = 0.0f;
uint8_t isMoviePlaying = 0;
uint8_t isMoviePaused = 0;
const char* g_aMovies[k_MovieCount] = {k_MovieFiles[0], k_MovieFiles[1], k_MovieFiles[2],
                                       k_MovieFiles[3], k_MovieFiles[4], k_MovieFiles[5]};
int g_nCrtMovie = MOVIE_INTRO;

namespace {

constexpr const char* k_DeviceString = "iPhone1,1";
constexpr const char* k_WindowCaption = "SDL Device Emulator";
constexpr int k_PhoneOrientation = 3;            // the phone held sideways, as the game draws
constexpr float k_AxisScale = 32768.0f;          // joystick axis units per g
constexpr int k_MovieUrlBytes = k_MaxPath + 64;  // "file://", the folder, '/' and the longest movie name

// The desktop keys. In the menus the arrows and Enter are pad keys held while the key is held and Escape is the
// back key. A race has its own binding, so that the arrows do not press the menu bits (which the race reads as
// steering, gas and brake): Left and Right steer only through the tilt the platform makes from them, Up is the
// gas, Down the brake (reverse at a standstill), Space nitro, C the next camera view, Enter the tap that
// continues after the finish, and Escape pauses.
enum class KeyAction { Pad, Back, Pause };
struct KeyBinding {
    platform::Key key;
    int32_t padKeys;  // 0: not a pad key
    KeyAction action;
};
constexpr KeyBinding k_MenuKeyBindings[] = {
    {platform::KEY_UP, PAD_KEY_UP, KeyAction::Pad},         {platform::KEY_DOWN, PAD_KEY_DOWN, KeyAction::Pad},
    {platform::KEY_LEFT, PAD_KEY_LEFT, KeyAction::Pad},     {platform::KEY_RIGHT, PAD_KEY_RIGHT, KeyAction::Pad},
    {platform::KEY_SELECT, PAD_KEY_SELECT, KeyAction::Pad}, {platform::KEY_BACK, 0, KeyAction::Back},
};
constexpr KeyBinding k_RaceKeyBindings[] = {
    {platform::KEY_UP, PAD_KEY_GAS, KeyAction::Pad},
    {platform::KEY_DOWN, PAD_KEY_BRAKE, KeyAction::Pad},
    {platform::KEY_LEFT, 0, KeyAction::Pad},
    {platform::KEY_RIGHT, 0, KeyAction::Pad},
    {platform::KEY_SPACE, PAD_KEY_NITRO, KeyAction::Pad},
    {platform::KEY_C, PAD_KEY_CAMERA, KeyAction::Pad},
    {platform::KEY_SELECT, PAD_KEY_CONTINUE, KeyAction::Pad},
    {platform::KEY_BACK, 0, KeyAction::Pause},
};
constexpr int k_KeyCount = platform::KEY_C + 1;

// The pad keys each platform key pressed when it went down, so that its release lets go of those even when the
// binding changed in between (a key held from the menus into the race).
int32_t s_heldPadKeys[k_KeyCount] = {};

int s_nMouseDist = 0;  // nothing measures it

GS_Run* RaceOnTop() {
    gxGameState* top = g_pMainGameClass != nullptr ? g_pMainGameClass->CurrentState() : nullptr;
    return top != nullptr && top->isKindOf(STATE_KIND_RUN) ? static_cast<GS_Run*>(top) : nullptr;
}

const KeyBinding* FindKeyBinding(platform::Key key, bool race) {
    const auto find = [key](const auto& table) -> const KeyBinding* {
        for (const KeyBinding& b : table) {
            if (b.key == key) {
                return &b;
            }
        }
        return nullptr;
    };
    return race ? find(k_RaceKeyBindings) : find(k_MenuKeyBindings);
}

// --- Start-up steps ---------------------------------------------------------------------------------------

void InitPhoneServices() {
    PDL_ScreenTimeoutEnable(0);
    PDL_SetOrientation(k_PhoneOrientation);
    PDL_NotifyMusicPlaying(1);
}

// The application folder is the executable's own, so the program may be started by any path.
void SetApplicationFolder() {
    const char* folder = platform::ExecutableFolder();
    if (folder == nullptr) {
        folder = "";
    }
    const size_t length = std::strlen(folder);
    _thePath = new char[length + 1];
    std::memcpy(_thePath, folder, length + 1);
    char logPath[k_MaxPath] = {};
    GetSaveFilePath(logPath, k_DebugLogFile);
    SetDebugLogPath(logPath);
}

void FreeApplicationFolder() {
    delete[] _thePath;
    _thePath = nullptr;
}

// Deletes the game and with it everything it holds, the renderer included. Nothing is saved here.
void ReleaseGame() {
    delete g_pMainGameClass;
    g_pMainGameClass = nullptr;
}

// Leaves the phone's services as the program found them.
void ShutDownPlatform() {
    FreeApplicationFolder();
    PDL_BannerMessagesEnable(1);
    PDL_Quit();
    platform::Shutdown();
}

// The renderer and its shaders; false ends start-up with status 1. A failed Init3D says nothing; a missing or
// damaged "shaderSettings.bar" is named by its loader, in the one line a missing required file gets.
bool InitRenderer() {
    g_pLib3D = new Lib3D;
    if (g_pLib3D->Init3D() < 0) {
        return false;
    }
    return g_pLib3D->Init3DShaders() >= 0;
}

// --- The main loop --------------------------------------------------------------------------------------

bool MovieStateOnTop() {
    gxGameState* top = g_pMainGameClass != nullptr ? g_pMainGameClass->CurrentState() : nullptr;
    return top != nullptr && top->isKindOf(STATE_KIND_TRAILER_MOVIE);
}

// The surface is cleared opaque and alpha writes are masked off, so it hides the movie layer; over the movie
// state nothing is cleared, and frame_done clears to transparent while the movie plays.
void PrepareFrameSurface() {
    render::UnmaskColourWrites();
    if (MovieStateOnTop()) {
        return;
    }
    render::ClearOpaqueHideMovie();
}

// The menu loader goes on loading after the start-up routine: a required library it finds damaged has been
// named on standard error, and the loop ends after that frame so that main answers 1 (a phone would leave the
// error state on screen; here a player or a script is told at once). True when it ended so.
bool RunMainLoop() {
    while (!quit) {
        if (datafault::Seen()) {
            return true;
        }
        SampleAccelerometer();
        if (isPause) {
            platform::Delay(1);
        } else {
            PrepareFrameSurface();
            MainUpdate();
        }
        frame_done();
    }
    return false;
}

// --- Presenting and events ------------------------------------------------------------------------------

void PresentFrame() {
    if (isPause) {
        platform::EndFrame(false);
        return;
    }
    if (isMoviePlaying) {
        render::ClearTransparent();
    }
    Game* game = g_pMainGameClass;
    if (game != nullptr && game->m_stack.skipSwap) {
        game->m_stack.skipSwap = 0;  // the frame in which the stack changed is never shown
        platform::EndFrame(false);
        return;
    }
    platform::EndFrame(true);
}

void OnActiveEvent(const platform::Event& e) {
    PDL_NotifyMusicPlaying(1);
    if (g_pMainGameClass == nullptr) {
        return;
    }
    if (e.gain != 0) {
        GameResume();
        isPause = 0;
    } else {
        GamePause();
        isPause = 1;
    }
}

bool AcceptsInput() { return g_pMainGameClass != nullptr && !isPause; }

void OnMouseEvent(int type, const platform::Event& e) {
    if (AcceptsInput()) {
        CTouchScreen::AddMouseEventToQueue(type, e.x, e.y, e.finger);
    }
}

void OnBackKey() {
    gxMenu* menu = dynamic_cast<gxMenu*>(g_pMainGameClass->CurrentState());
    if (menu != nullptr) {
        menu->OnBack();
    }
}

// The pad the keyboard presses: player 1's; null before the game has made its pads.
GamePad* KeyboardPad() {
    GamePadManager* pads = g_pMainGameClass != nullptr ? g_pMainGameClass->m_pGamePadManager.get() : nullptr;
    return pads != nullptr ? pads->GetGamePad(0) : nullptr;
}

// A key let go while the game is in the background still lets go of what it pressed, so that none stays held.
void OnKeyEvent(const platform::Event& e) {
    const bool down = e.type == platform::EVENT_KEY_DOWN;
    if (e.key <= platform::KEY_NONE || e.key >= k_KeyCount || g_pMainGameClass == nullptr ||
        (down && !AcceptsInput())) {
        return;
    }
    GamePad* pad = KeyboardPad();
    int32_t& held = s_heldPadKeys[e.key];
    GS_Run* race = RaceOnTop();
    if (!down) {
        const int32_t released = race != nullptr ? race->KeysLetGoByKeyboard(held) : held;
        if (pad != nullptr && released != 0) {
            pad->KeyboardKeyReleased(released);
        }
        held = 0;
        return;
    }
    const KeyBinding* binding = FindKeyBinding(e.key, race != nullptr);
    if (binding == nullptr) {
        return;
    }
    switch (binding->action) {
        case KeyAction::Back:
            OnBackKey();
            return;
        case KeyAction::Pause:
            race->RequestPause();
            return;
        case KeyAction::Pad:
            break;
    }
    if (pad != nullptr && binding->padKeys != 0) {
        pad->KeyboardKeyPressed(binding->padKeys);
        held |= binding->padKeys;
    }
}

// Every step the race lets go of the keys of its untouched buttons (nitro and camera among them), so a key held on
// the keyboard is pressed again after each frame: it stays held, and a held key is not a new press.
void PressHeldRaceKeys() {
    if (!AcceptsInput() || RaceOnTop() == nullptr) {
        return;
    }
    GamePad* pad = KeyboardPad();
    if (pad == nullptr) {
        return;
    }
    for (int key = platform::KEY_NONE + 1; key < k_KeyCount; ++key) {
        const KeyBinding* binding = FindKeyBinding(static_cast<platform::Key>(key), true);
        const int32_t keys = binding != nullptr ? s_heldPadKeys[key] & binding->padKeys : 0;
        if (keys != 0) {
            pad->KeyboardKeyPressed(keys);
        }
    }
}

void OnUserEvent(const platform::Event& e) {
    if (e.code != k_CinemaEndEvent) {
        return;
    }
    CIN_Stop();
    CIN_DeInit();
    isMoviePlaying = 0;
    isMoviePaused = 0;
}

void HandleEvent(const platform::Event& e) {
    switch (e.type) {
        case platform::EVENT_ACTIVE:
            OnActiveEvent(e);
            break;
        case platform::EVENT_MOUSE_MOTION:
            OnMouseEvent(MOUSE_EVENT_MOVE, e);
            break;
        case platform::EVENT_MOUSE_BUTTON_DOWN:
            OnMouseEvent(MOUSE_EVENT_DOWN, e);
            break;
        case platform::EVENT_MOUSE_BUTTON_UP:
            OnMouseEvent(MOUSE_EVENT_UP, e);
            break;
        case platform::EVENT_KEY_DOWN:
        case platform::EVENT_KEY_UP:
            OnKeyEvent(e);
            break;
        case platform::EVENT_QUIT:
            quit = 1;
            break;
        case platform::EVENT_USER:
            OnUserEvent(e);
            break;
        default:
            break;
    }
}

// Start-up from the GL state to the intro, then the loop until quit. The exit status: 0 after a quit, 1 when
// a start-up step failed (it has said why), −1 when the game could not start.
int StartAndRun() {
    if (InitGL() == 0) {
        std::fprintf(stderr, "Error: InitGL()");
        return 1;
    }
    if (!InitRenderer() || StartupLoadRoutine(nullptr) < 0) {
        return 1;
    }
    if (g_pMainGameClass->StartGame() < 0) {
        return -1;
    }
    g_nSysTickLast = static_cast<int>(GetTimeMS());
    return RunMainLoop() ? 1 : 0;
}

}  // namespace

// --- The process ------------------------------------------------------------------------------------------

namespace {

constexpr int k_BadOptionStatus = 2;
CommandLineRace s_commandLineRace;

// Four numbers separated by commas, each within its range.
bool ParseRace(const char* text, CommandLineRace& race) {
    int values[4] = {};
    const int mins[4] = {1, 1, 1, 0};
    const int maxs[4] = {k_CareerCities, k_RaceTypeCount, 9, 7};
    const char* at = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *at++ != ',') return false;
        if (*at < '0' || *at > '9') return false;
        int v = 0;
        while (*at >= '0' && *at <= '9' && v <= maxs[i]) v = v * 10 + (*at++ - '0');
        if (v < mins[i] || v > maxs[i]) return false;
        values[i] = v;
    }
    if (*at != '\0') return false;
    race.asked = true;
    race.sceneId = values[0];
    race.raceType = values[1];
    race.laps = values[2];
    race.opponents = values[3];
    return true;
}

}  // namespace

const CommandLineRace& GetCommandLineRace() { return s_commandLineRace; }

bool TakeCommandLineRace(int& argc, char** argv) {
    s_commandLineRace = CommandLineRace{};
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--race") != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= argc || !ParseRace(argv[i + 1], s_commandLineRace)) {
            std::fprintf(stderr,
                         "--race needs SCENE,TYPE,LAPS,OPPONENTS (scene 1-%d, type 1-%d, laps 1-9, "
                         "opponents 0-7)\n",
                         k_CareerCities, k_RaceTypeCount);
            return false;
        }
        ++i;
    }
    if (kept < argc) argv[kept] = nullptr;  // argv[argc] is the list's end
    argc = kept;
    return true;
}

int ShellMain(int argc, char** argv) {
    if (!TakeCommandLineRace(argc, argv)) {
        return k_BadOptionStatus;
    }
    if (!platform::Init(argc, argv)) {
        std::fprintf(stderr, "%s\n", platform::LastError());
        return 1;
    }
    InitPhoneServices();
    if (!platform::OpenSurface()) {
        std::fprintf(stderr, "%s\n", platform::LastError());
        PDL_Quit();
        platform::Shutdown();
        return 1;
    }
    platform::SetCaption(k_WindowCaption);
    SetApplicationFolder();
    g_pMainGameClass = new Game(k_DeviceString);
    platform::JoystickOpen();

    const int status = StartAndRun();
    ReleaseGame();
    ShutDownPlatform();
    return status;
}

void SampleAccelerometer() {
    a_x = static_cast<float>(platform::JoystickAxis(0)) / k_AxisScale;
    a_y = -static_cast<float>(platform::JoystickAxis(1)) / k_AxisScale;
    a_z = static_cast<float>(platform::JoystickAxis(2)) / k_AxisScale;
}

int InitGL() {
    render::InitSurfaceState();
    return 1;
}

// Waits in 1-ms sleeps until the frame interval has passed since the last update began, then runs one frame.
// The interval is read on every check, so a loader that drops it to 1 ms takes effect at once; a late frame
// starts at once and is not caught up.
void MainUpdate() {
    Game* game = g_pMainGameClass;
    if (game == nullptr) {
        return;
    }
    int now = static_cast<int>(GetTimeMS());
    while (g_nSysTickLast + game->m_clock.frameInterval - now > 0) {
        platform::Delay(1);
        now = static_cast<int>(GetTimeMS());
    }
    g_nSysTickLast = now;
    game->TimerCallback();
}

void frame_done() {
    PresentFrame();
    platform::Event e;
    while (platform::PollEvent(e)) {
        HandleEvent(e);
    }
    PressHeldRaceKeys();
}

// --- Time, paths and sensors ----------------------------------------------------------------------------

unsigned GetTimeMS() { return platform::Ticks(); }

void GetSaveFilePath(char* out, const char* name) {
    if (_thePath == nullptr || _thePath[0] == '\0') {
        std::snprintf(out, k_MaxPath, "%s", name);
    } else {
        std::snprintf(out, k_MaxPath, "%s/%s", _thePath, name);
    }
}

void GetAccelerometerParams(float* x, float* y, float* z) {
    *x = a_x;
    *y = a_y;
    *z = a_z;
}

int GetPhoneOrientationAngle() { return 0; }

int UpdatePhoneOrientation(void*, int* out) {
    if (out != nullptr && g_pMainGameClass != nullptr) {
        *out = g_pMainGameClass->GetOrientation();
    }
    return 0;
}

// --- Movies -----------------------------------------------------------------------------------------------

// A film that cannot be loaded or started ends at once, as a finished one does: the playing flag stays clear, so
// the movie state moves on at its next update instead of waiting on a black screen for an end event that would
// never come. (The player's results used to go unexamined.)
int LoadMovie(const char* url) {
    CIN_Init();
    const int loaded = CIN_LoadCIN(url);
    if (loaded != 0) {
        CIN_DeInit();
    }
    return loaded;
}

void PlayMovie() {
    if (CIN_Play() != 0) {
        isMoviePlaying = 0;
        isMoviePaused = 0;
        return;
    }
    isMoviePlaying = 1;
    isMoviePaused = 0;
}

void PauseMovie() {
    CIN_Pause();
    isMoviePaused = 1;
}

void ResumeMovie() {
    CIN_Play();
    isMoviePaused = 0;
}

void StopMovie() {
    if (!isMoviePlaying) {
        return;
    }
    CIN_Stop();
    CIN_DeInit();
    isMoviePlaying = 0;
    isMoviePaused = 0;
}

bool IsMoviePlaying() { return isMoviePlaying != 0; }
bool IsMoviePaused() { return isMoviePaused != 0; }

// Plays movie g_nCrtMovie from the application folder. Without a folder, with an index outside the movie table
// or with a folder too long for the URL, no movie starts and the movie state moves on at its next update.
void StartMovieOnMainThread() {
    if (_thePath == nullptr || _thePath[0] == '\0' || g_nCrtMovie < 0 || g_nCrtMovie >= k_MovieCount) {
        isMoviePlaying = 0;
        return;
    }
    char url[k_MovieUrlBytes] = {};
    const int length = std::snprintf(url, sizeof url, "file://%s/%s", _thePath, g_aMovies[g_nCrtMovie]);
    if (length < 0 || length >= static_cast<int>(sizeof url)) {
        std::fprintf(stderr, "Movie path too long: %s/%s\n", _thePath, g_aMovies[g_nCrtMovie]);
        isMoviePlaying = 0;
        return;
    }
    if (LoadMovie(url) != 0) {
        isMoviePlaying = 0;
        return;
    }
    PlayMovie();
}

// --- Offered, no flow calls these -------------------------------------------------------------------------

void GetDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second) {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    *year = local.tm_year + 1900;
    *month = local.tm_mon;
    *day = local.tm_mday;
    *hour = local.tm_hour;
    *minute = local.tm_min;
    *second = local.tm_sec;
}

bool checkFile(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    const bool nonEmpty = std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) > 0;
    std::fclose(file);
    return nonEmpty;
}

int GetPhoneRotLeftRight() { return 0; }
int GetPhoneRotSpeedLeftRight() { return 0; }
int GetPhoneRotFwdBack() { return 0; }
int GetPhoneRotSpeedFwdBack() { return 0; }
int GetMouseDist() { return s_nMouseDist; }

void* proc_loader(void*, const char* name) { return platform::GetProcAddress(name); }
