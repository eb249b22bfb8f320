// The in-race state: its buttons and their layout by control mode, the step that turns touches and tilt into pad
// keys before the scene's step, the pause and music-box paths, and the frame that draws the scene and the
// controls over it.
#include "app/GS_Run.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "app/Shell.h"
#include "audio/SoundManager.h"
#include "config/CProperty.h"
#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "ids/CfgKeys.h"
#include "ids/RaceTypes.h"
#include "ids/StateKinds.h"
#include "input/GamePad.h"
#include "input/KeyQueue.h"
#include "input/TouchScreen.h"
#include "profile/CGameSettings.h"
#include "scene/GameCamera.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int W = OS_SCREEN_W;
constexpr int H = OS_SCREEN_H;

// One row of the button table: flags, the normal and the pressed frame of the interface sprite, the string id.
struct ButtonRow {
    uint32_t flags;
    uint8_t normal;
    uint8_t pressed;
    int32_t stringId;
};
// The row index is the button id, which Create also uses as item, slot and rectangle number, so
// rows cannot be reordered on their own. The frames are starting values: SetButtonFrames later
// overwrites those of nitro, the brakes, gas and steering.
constexpr ButtonRow k_Buttons[k_RunButtons] = {
    {0, 0, 0, 0},                     // 0 wheel, drawn by its own code
    {0, 25, 26, 0},                   // 1 nitro, its frames chosen every step
    {k_RunButtonOwnDraw, 0, 0, 0},    // 2 no action
    {k_RunButtonOwnDraw, 0, 1, 0},    // 3 brake, right
    {k_RunButtonOwnDraw, 4, 5, 0},    // 4 gas
    {0, 14, 14, 0},                   // 5 pause
    {k_RunButtonOwnDraw, 13, 14, 0},  // 6 steer left
    {k_RunButtonOwnDraw, 15, 16, 0},  // 7 steer right
    {k_RunButtonOwnDraw, 14, 14, 0},  // 8 camera view
    {k_RunButtonOwnDraw, 0, 1, 0},    // 9 brake, left
    {0, 35, 36, 0},                   // 10 music box: previous
    {0, 39, 40, 0},                   // 11 music box: play
    {0, 41, 42, 0},                   // 12 music box: next
    {0, 44, 45, 1551},                // 13 music box: open and stop the race music
    {0, 14, 14, 0},                   // 14 music box: open
    {k_RunButtonOwnDraw, 0, 0, 0},    // 15 inert area
};

// Frames the layout measures.
constexpr int k_FrameBrake = 0;
constexpr int k_FrameGas = 4;
constexpr int k_FrameSteerLeft = 13;
constexpr int k_FramePauseArea = 18;
constexpr int k_FrameReplayMark = 20;
constexpr int k_FrameNitro = 25;
constexpr int k_FrameNitroEmpty = 26;
constexpr int k_FrameNitroPressed = 27;
constexpr int k_FrameWheel = 67;
constexpr int k_FrameWheelPortrait = 68;
// Modules of the drawn wheel: landscape normal and touched, portrait normal and touched.
constexpr int k_ModuleWheel = 38;
constexpr int k_ModuleWheelTouched = 39;
constexpr int k_ModuleWheelPortrait = 41;
constexpr int k_ModuleWheelPortraitTouched = 42;

constexpr int k_NitroEmptyReserve = 200;  // at or below it the nitro button shows its empty look
constexpr int k_EndTapDelaySteps = 10;    // touches of the first end steps are discarded
constexpr int k_AutoGasSpeed = 12800;     // 80 km/h as 12800 / (9 × logic steps a second)
constexpr int k_AutoGasDriftSteps = 12;   // the gas stays latched this many steps after a drift
// The interface tutorials a race start queues, the first shown last: wheel, tilt with the gas pedal, tilt with the
// automatic gas, steering buttons.
constexpr int k_ControlTutorials[4][2] = {{3158, 3156}, {3150, 3148}, {3154, 3152}, {3162, 3160}};
constexpr int k_PauseSample = 157;
constexpr int k_StrSkipIntro = 1548;
constexpr int k_StrTapToContinue = 20;
constexpr int k_HintFont = 66;
constexpr int k_HintPeriodMs = 900;
constexpr int k_HintShownMs = 600;
constexpr int k_ReplayMarkPeriod = 16;
constexpr int k_ReplayMarkShownLast = 6;
constexpr float k_FilterCutOff = 4.0f;
constexpr float k_FilterRate = 30.0f;

// Holds edges, not an origin and a size. The default box has zero width and height, which is what
// BoxOf returns when nothing can be measured.
struct FrameBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
};

Sprite* InterfaceSprite() { return CSingleton<SpriteManager>::GetInstance()->GetSprite(k_RunInterfaceSprite, 0); }

// The bounding box of a frame placed at (0, 0); empty for a frame the sprite does not have.
FrameBox BoxOf(int frame) {
    // With the sprite missing, a button measured from it gets no size beyond the fixed margins its
    // layout adds, until a later InitialiseButtons measures again.
    FrameBox box;
    const Sprite* sprite = InterfaceSprite();
    if (sprite == nullptr || frame < 0 || frame >= sprite->GetFrameCount()) return box;
    int rect[4] = {0, 0, 0, 0};
    sprite->ComputeFrameRect(rect, frame, 0, 0, 0, 0, 0);
    box.x0 = rect[0];
    box.y0 = rect[1];
    box.x1 = rect[2];
    box.y1 = rect[3];
    return box;
}

GamePad* Pad() { return GamePadManager::GetInstance()->GetGamePad(0); }
void PressKey(int key) { Pad()->KeyboardKeyPressed(key); }
void ReleaseKey(int key) { Pad()->KeyboardKeyReleased(key); }
void QueueKey(int key) { CSingleton<CKeyQueue>::GetInstance()->AddKeyToQueue(key); }

CGameSettings& Settings() { return *CSingleton<CGameSettings>::GetInstance(); }

// The start cut-scene camera runs: the pedals and nitro ignore touches, and a touch skips it.
bool IntroRunning(const Scene& scene) {
    return scene.m_pCamera != nullptr && scene.m_pCamera->m_view == CAMERA_VIEW_INTRO;
}

// A property that does not exist counts as on, so a null pointer does not hide the interface.
bool On(const int32_t* property) { return property == nullptr || *property != 0; }

// Every state other than k_EndRacing counts as ended, including the first steps after the finish.
bool Ended(const Scene& scene) { return scene.m_race.raceEndState != Scene::k_EndRacing; }

}  // namespace

// Gives the angle between one device axis and the plane of the other two; the orientation picks
// the axis. Only the ratio matters, not the scale of the readings: a = 1, b = 0, c = 1 in
// orientation 0 gives atan2(1, 1), about 0.785 or 45 degrees. The square root is not negative, so
// the result stays within plus or minus 90 degrees. Any other orientation returns false and leaves
// angle untouched.
bool RunTiltAngle(int orientation, float a, float b, float c, float& angle) {
    if (orientation == 0 || orientation == 2) {
        angle = std::atan2(a, std::sqrt(b * b + c * c));
        return true;
    }
    if (orientation == 1 || orientation == 3) {
        angle = std::atan2(b, std::sqrt(a * a + c * c));
        return true;
    }
    return false;
}

GS_Run::GS_Run(bool unused) : gxMenu(k_MenuFlagHorizontal), m_bUnused(unused ? 1 : 0) {
    // Makes the first Update that runs to its end lay the buttons out once more, after Create has
    // already done so.
    if (m_pGame != nullptr) m_pGame->m_bControlsChanged = 1;
}

bool GS_Run::isKindOf(int kind) { return kind == STATE_KIND_RUN; }

int GS_Run::Create() {
    m_nStepCounter = 0;
    m_nCreateTime[0] = GetCurrentTimeMiliseconds();
    m_nCreateTime[1] = GetCurrentTimeMiliseconds();
    if (g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr) {
        // A still view over the city until the race camera takes over at the first step.
        CCamera* camera = g_pLib3D->GetCamera();
        camera->setPos(-11300.0f, -9100.0f, 1000.0f, k_IParamJump, 0);
        camera->LookAt(-11300.0f, 7350.0f, 200.0f);
        camera->MoveFrontBack(-11500.0f);
    }
    // Items and rectangles must exist before Resume and InitialiseButtons below, which only move,
    // hide and relabel them.
    if (CreateItems(k_RunButtons) != 0) return -1;
    for (int id = 0; id < k_RunButtons; ++id) {
        MenuItem& item = *GetItem(id);
        item.slot = id;
        item.stringId = k_Buttons[id].stringId;
        item.flags = k_Buttons[id].flags;
        item.frames[0] = k_Buttons[id].normal;
        item.frames[1] = k_Buttons[id].pressed;
        AddRectangle(id, 0, 0, 0, 0);
    }
    m_bControlsEnabled = 1;
    Resume();
    // Resume returns at once when there is no game, and then this call is what places the buttons.
    // With a game the layout simply runs twice, which gives the same result.
    InitialiseButtons();
    m_nSelected = -1;
    OnMenuDown();
    if (m_pGame != nullptr) {
        if (m_pGame->m_pScene != nullptr) m_pGame->m_pScene->m_cameraUpdate = 1;
        m_nOrientation = m_pGame->m_nOrientation;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis owns two filters in a row: x has 0 and 1, y has 2 and 3, z has 4 and 5.
        // UpdateSteering passes a reading through the first and its result through the second, so
        // the pairing here and there must agree.
        m_filters[static_cast<size_t>(2 * axis)].init(k_FilterCutOff, k_FilterRate, 0);
        m_filters[static_cast<size_t>(2 * axis + 1)].init(k_FilterCutOff, k_FilterRate, 1);
    }
    if (m_pGame != nullptr && m_pGame->m_pScene != nullptr) {
        // A scene without an entry in the table creates no music here, but PlayMusic is called all
        // the same.
        const int index = Game::GetSceneIndex(m_pGame->m_pScene->m_sceneId);
        if (index >= 0 && static_cast<size_t>(index) < m_pGame->m_tables.scenes.size())
            m_pGame->CreateMusic(m_pGame->m_tables.scenes[static_cast<size_t>(index)].musicId);
        m_pGame->PlayMusic(false, false);
    }
    return 0;
}

void GS_Run::Resume() {
    if (m_pGame == nullptr) return;
    // Orientation and settings are read afresh, so what changed while another state was on top
    // takes effect in the new layout.
    m_nOrientation = m_pGame->m_nOrientation;
    InitialiseButtons();
    m_pGame->m_bInRaceMenu = 0;
}

void GS_Run::ForceTerminate() {}
void GS_Run::DoAction(int, int) {}
void GS_Run::OnMouseAction(int) {}
void GS_Run::UpdateGameFps() {}

void GS_Run::SwitchOrientation() {
    if (m_pGame == nullptr) return;
    m_nOrientation = m_pGame->m_nOrientation;
    if (m_pGame->m_pScene != nullptr) m_pGame->m_pScene->InitSpeedEffectStrips();
    // The wheel is measured from a different frame in portrait, so its touch area has to be
    // computed again after a turn.
    InitialiseButtons();
}

void GS_Run::ProcessOnMouseButtonDown() {
    // The camera is told of every press, wherever it lands, and the press then goes on to the base
    // class, so the same touch can still reach a button.
    if (m_pGame != nullptr && m_pGame->m_pScene != nullptr && m_pGame->m_pScene->m_pCamera != nullptr)
        m_pGame->m_pScene->m_pCamera->SkipIntro();
    gxGameState::ProcessOnMouseButtonDown();
}

// --- The frame loop's race hooks ----------------------------------------------------------------------------

void GS_Run::UpdateSlowMotion() {
    if (m_pGame == nullptr || m_pGame->m_pScene == nullptr) return;
    m_pGame->m_pScene->UpdateCarsInSlowMotion();
    m_pGame->m_pScene->UpdateSpawnedObjects();
    // Called here as well as in Update, so pause and music-box presses are also acted on in a
    // slow-motion step.
    UpdateIngameKeys();
}

void GS_Run::ResetSlowMotion() {
    if (m_pGame != nullptr && m_pGame->m_pScene != nullptr) m_pGame->m_pScene->ResetCarsInSlowMotion();
}

void GS_Run::UpdateCarsConstFPS() {
    if (m_pGame != nullptr && m_pGame->m_pScene != nullptr) m_pGame->m_pScene->UpdateCarsConstFPS();
}

void GS_Run::SavePositionConstFPS() {
    if (m_pGame != nullptr && m_pGame->m_pScene != nullptr) m_pGame->m_pScene->SaveCarPositionsConstFPS();
}

void GS_Run::updateReplay(bool afterUpdate) {
    if (m_pGame == nullptr || m_pGame->m_pScene == nullptr) return;
    // TODO: Scene::updateReplay(afterUpdate), once the replay playback exists
    (void)afterUpdate;
}

// --- Buttons --------------------------------------------------------------------------------------------------

void GS_Run::DisableButton(int index) { AdjustRectangle(index, -1, -1, -1, -1); }

void GS_Run::SetButtonFrames(int id, int normal, int pressed) {
    MenuItem* item = GetItem(id);
    if (item == nullptr) return;
    // Frames are stored as bytes, so both numbers must stay within 0-255.
    item->frames[0] = static_cast<uint8_t>(normal);
    item->frames[1] = static_cast<uint8_t>(pressed);
}

void GS_Run::ShowButton(int id, bool shown) {
    if (shown)
        UnhideRectangle(id);
    else
        HideRectangle(id);
}

// Builds the whole layout from the current settings and may be called at any time once the items
// exist. All controls are placed first and those the mode does not use are taken away at the end;
// the other way round, the placing calls would bring them back.
void GS_Run::InitialiseButtons() {
    const CGameSettings& settings = Settings();
    const int mode = settings.m_nControlMode;
    const bool autoGas = settings.m_bAutoAccel != 0;
    const bool portrait = m_pGame != nullptr && m_pGame->IsPortrait();

    const FrameBox pause = BoxOf(k_FramePauseArea);
    // The touch area is a quarter of the frame's width and 10 units higher than the frame: a frame
    // of 200 by 40 gives 50 by 50.
    AdjustRectangle(RUN_BUTTON_PAUSE, 0, 0, pause.w() / 4, pause.h() + 10);
    const FrameBox wheel = BoxOf(portrait ? k_FrameWheelPortrait : k_FrameWheel);
    // The area is 40 wider and higher than the wheel and starts at x = -5. Its lower edge lies at
    // H - 20 + 40 = H + 20, below the screen, so touches at the very bottom still count.
    AdjustRectangle(RUN_BUTTON_WHEEL, -5, H - 20 - wheel.h(), wheel.w() + 40, wheel.h() + 40);
    AdjustRectangle(RUN_BUTTON_INERT, W - 96, 5, 96, 50);

    AdjustRectangle(RUN_BUTTON_MUSIC_PREV, 215, 32, 50, 20);
    AdjustRectangle(RUN_BUTTON_MUSIC_PLAY, 271, 32, 50, 20);
    AdjustRectangle(RUN_BUTTON_MUSIC_NEXT, 326, 32, 56, 20);
    AdjustRectangle(RUN_BUTTON_MUSIC_OPEN_STOP, 146, 2, 100, 45);
    for (int id = RUN_BUTTON_MUSIC_PREV; id <= RUN_BUTTON_MUSIC_OPEN_STOP; ++id)
        SetButtonFrames(id, k_Buttons[id].normal, k_Buttons[id].pressed);
    for (int id = RUN_BUTTON_MUSIC_PREV; id <= RUN_BUTTON_MUSIC_OPEN_STOP; ++id) HideRectangle(id);

    AdjustRectangle(RUN_BUTTON_CAMERA, W / 2 - 35, H / 2 + 35, 70, 70);

    const FrameBox steer = BoxOf(k_FrameSteerLeft);
    AdjustRectangle(RUN_BUTTON_STEER_LEFT, 0, H - 80 - steer.h(), steer.w(), steer.h());
    AdjustRectangle(RUN_BUTTON_STEER_RIGHT, W - steer.w(), H - 80 - steer.h(), steer.w(), steer.h());

    const FrameBox nitro = BoxOf(k_FrameNitro);
    // In mode 1 the right brake is hidden, and automatic gas removes the gas pedal as well. That
    // frees the lower right corner, so nitro moves down from H - 100 to H - 55 and 5 units to the
    // left.
    const bool lowNitro = autoGas && mode == CONTROL_MODE_1;
    const int nitroX = lowNitro ? W - 35 : W - 30;
    const int nitroY = lowNitro ? H - 55 : H - 100;
    AdjustRectangle(RUN_BUTTON_NITRO, nitroX - nitro.w(), nitroY, nitro.w(), nitro.h());

    const bool secondStyle = settings.m_flags[PROFILE_FLAG_RACE_BUTTONS] != 0;
    SetButtonFrames(RUN_BUTTON_STEER_LEFT, secondStyle ? 21 : 13, secondStyle ? 22 : 14);
    SetButtonFrames(RUN_BUTTON_STEER_RIGHT, secondStyle ? 23 : 15, secondStyle ? 24 : 16);

    const FrameBox brake = BoxOf(k_FrameBrake);
    SetButtonFrames(RUN_BUTTON_BRAKE_RIGHT, 0, 1);
    SetButtonFrames(RUN_BUTTON_BRAKE_LEFT, 0, 1);
    AdjustRectangle(RUN_BUTTON_BRAKE_RIGHT, W - brake.w(), H - brake.h(), brake.w(), brake.h());
    AdjustRectangle(RUN_BUTTON_BRAKE_LEFT, 0, H - brake.h(), brake.w(), brake.h());
    if (mode == CONTROL_MODE_0) {
        HideRectangle(RUN_BUTTON_GAS);
        HideRectangle(RUN_BUTTON_BRAKE_RIGHT);
        HideRectangle(RUN_BUTTON_BRAKE_LEFT);
    } else {
        const FrameBox gas = BoxOf(k_FrameGas);
        SetButtonFrames(RUN_BUTTON_GAS, 4, 5);
        AdjustRectangle(RUN_BUTTON_GAS, W + 29 - brake.w(), H - gas.h(), gas.w(), gas.h());
    }
    // Has the last word on the right brake: modes 0 and 2 show it and mode 1 hides it, whatever
    // the branch above did.
    ShowButton(RUN_BUTTON_BRAKE_RIGHT, mode != CONTROL_MODE_1);

    // Touches were taken against the old positions; if they stayed, a finger resting on a moved
    // button would go on pressing it.
    for (int i = 0; i < RectCount(); ++i) RectAt(i)->touched = 0;

    if (mode == CONTROL_MODE_0) {
        DisableButton(RUN_BUTTON_STEER_LEFT);
        DisableButton(RUN_BUTTON_STEER_RIGHT);
    } else if (mode == CONTROL_MODE_1) {
        DisableButton(RUN_BUTTON_WHEEL);
        DisableButton(RUN_BUTTON_STEER_LEFT);
        DisableButton(RUN_BUTTON_STEER_RIGHT);
    } else if (mode == CONTROL_MODE_2) {
        DisableButton(RUN_BUTTON_WHEEL);
    }
}

// --- The logic step -------------------------------------------------------------------------------------------

void GS_Run::Update() {
    ++m_nStepCounter;
    if (g_pLib3D != nullptr) g_pLib3D->m_settings.boundTextureCacheValid = 1;
    if (m_pGame == nullptr || m_pGame->m_pScene == nullptr) return;
    Scene& scene = *m_pGame->m_pScene;
    CCar* player = scene.GetPlayerCar();

    // The request is used up even when a tutorial is open or the race has ended, so it cannot open
    // the pause menu at some later moment. When the menu does open, the rest of the step is left
    // out and the scene does not advance.
    if (m_pGame->m_bPauseOnResume != 0) {
        m_pGame->m_bPauseOnResume = 0;
        if (m_pGame->m_nTutorialState == -1 && !Ended(scene)) {
            OpenPauseMenu();
            return;
        }
    }

    // Without a player car the reserve counts as 0. A reserve of exactly 200 still has the empty
    // look, whose normal and pressed frames are the same, so a touch then changes nothing on
    // screen; 201 brings back the normal pair.
    const int reserve = player != nullptr ? static_cast<int>(player->m_nitro) : 0;
    if (reserve <= k_NitroEmptyReserve)
        SetButtonFrames(RUN_BUTTON_NITRO, k_FrameNitroEmpty, k_FrameNitroEmpty);
    else
        SetButtonFrames(RUN_BUTTON_NITRO, k_FrameNitro, k_FrameNitroPressed);

    scene.m_cameraUpdate = 1;

    // A replay hides everything and then brings back pause and camera, at every step, so a new
    // layout cannot leave driving controls visible. UpdateLiveControls does not run here, which is
    // why the camera key is pressed and let go in this branch.
    if (m_pGame->IsReplay() && !Ended(scene)) {
        for (int id = 0; id < k_RunButtons; ++id) HideRectangle(id);
        UnhideRectangle(RUN_BUTTON_PAUSE);
        UnhideRectangle(RUN_BUTTON_CAMERA);
        const RectEntry* camera = FindRect(RUN_BUTTON_CAMERA);
        if (camera != nullptr && camera->touched != 0)
            PressKey(PAD_KEY_CAMERA);
        else
            ReleaseKey(PAD_KEY_CAMERA);
    } else if (!Ended(scene)) {
        // Besides the scene's step, this return skips UpdateIngameKeys and the layout below. A
        // pause request and m_bControlsChanged therefore wait until the tutorial is over.
        if (m_pGame->m_nTutorialState != -1) return;  // a tutorial pop-up holds the race
        UpdateLiveControls(scene);
    } else {
        EndOfRaceTaps();
    }

    // Runs after the touches and before the scene's step, so the gas it presses already counts in
    // this step.
    LatchAutomaticGas(scene, player);

    scene.Update();
    if (g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr) g_pLib3D->GetCamera()->update();
    UpdateIngameKeys();

    // Left to the end because InitialiseButtons clears all touched flags; done earlier, it would
    // lose the touches of this step.
    if (m_pGame->m_bControlsChanged != 0) {
        InitialiseButtons();
        m_pGame->m_bControlsChanged = 0;
    }
    m_nControlMode = Settings().m_nControlMode;
}

void GS_Run::UpdateLiveControls(Scene& scene) {
    const CGameSettings& settings = Settings();
    const int mode = settings.m_nControlMode;
    const bool autoGas = settings.m_bAutoAccel != 0;

    if (scene.m_race.startStage == 1) {
        const int row = mode == CONTROL_MODE_0 ? 0 : mode == CONTROL_MODE_1 ? (autoGas ? 2 : 1) : 3;
        // TODO: Game::StartInterfaceTutorial(k_ControlTutorials[row][0]), then with [row][1], once the interface
        // tutorials exist
        (void)k_ControlTutorials[row];
    }

    // Visibility is set again at every step on top of what InitialiseButtons left, so a change of
    // mode or of automatic gas shows at once. Positions wait for the next layout.
    ShowButton(RUN_BUTTON_WHEEL, mode == CONTROL_MODE_0);
    ShowButton(RUN_BUTTON_GAS, !autoGas);
    if (mode == CONTROL_MODE_1) HideRectangle(RUN_BUTTON_BRAKE_RIGHT);
    if (mode == CONTROL_MODE_0) HideRectangle(RUN_BUTTON_BRAKE_LEFT);
    if (mode == CONTROL_MODE_2) UnhideRectangle(RUN_BUTTON_BRAKE_RIGHT);

    const bool intro = IntroRunning(scene);
    // Turns each rectangle's touched flag into a pad key. Both brakes give the same key, so either
    // side of the screen will do. Pedals and nitro are ignored during the intro, while camera and
    // music buttons are not.
    for (int i = 0; i < RectCount(); ++i) {
        const RectEntry& r = *RectAt(i);
        if (r.touched != 0) {
            switch (r.id) {
                case RUN_BUTTON_NITRO:
                    if (!intro) PressKey(PAD_KEY_NITRO);
                    break;
                case RUN_BUTTON_BRAKE_RIGHT:
                case RUN_BUTTON_BRAKE_LEFT:
                    if (!intro) QueueKey(PAD_KEY_BRAKE);
                    break;
                case RUN_BUTTON_GAS:
                    // With automatic gas the touch is ignored, since LatchAutomaticGas works the
                    // key.
                    if (!autoGas && !intro) QueueKey(PAD_KEY_GAS);
                    break;
                case RUN_BUTTON_STEER_LEFT:
                    if (mode == CONTROL_MODE_2) QueueKey(PAD_KEY_STEER_LEFT);
                    break;
                case RUN_BUTTON_STEER_RIGHT:
                    if (mode == CONTROL_MODE_2) QueueKey(PAD_KEY_STEER_RIGHT);
                    break;
                case RUN_BUTTON_CAMERA:
                    PressKey(PAD_KEY_CAMERA);
                    break;
                case RUN_BUTTON_MUSIC_PREV:
                    PressKey(PAD_KEY_MUSIC_PREV);
                    break;
                case RUN_BUTTON_MUSIC_PLAY:
                    PressKey(PAD_KEY_MUSIC_PLAY);
                    break;
                case RUN_BUTTON_MUSIC_NEXT:
                    PressKey(PAD_KEY_MUSIC_NEXT);
                    break;
                case RUN_BUTTON_MUSIC_OPEN_STOP:
                    PressKey(PAD_KEY_MUSIC_BOX_STOP);
                    break;
                case RUN_BUTTON_MUSIC_OPEN:
                    PressKey(PAD_KEY_MUSIC_BOX);
                    break;
                default:
                    break;
            }
        } else {
            // Holds the counterpart of each PressKey above. Brake, gas and steering are missing
            // because they are queued anew at every touched step. A button newly given a PressKey
            // needs its release here too, or its key stays down after the finger lifts.
            switch (r.id) {
                case RUN_BUTTON_NITRO:
                    ReleaseKey(PAD_KEY_NITRO);
                    break;
                case RUN_BUTTON_CAMERA:
                    ReleaseKey(PAD_KEY_CAMERA);
                    break;
                case RUN_BUTTON_MUSIC_PREV:
                    ReleaseKey(PAD_KEY_MUSIC_PREV);
                    break;
                case RUN_BUTTON_MUSIC_PLAY:
                    ReleaseKey(PAD_KEY_MUSIC_PLAY);
                    break;
                case RUN_BUTTON_MUSIC_NEXT:
                    ReleaseKey(PAD_KEY_MUSIC_NEXT);
                    break;
                case RUN_BUTTON_MUSIC_OPEN_STOP:
                    ReleaseKey(PAD_KEY_MUSIC_BOX_STOP);
                    break;
                case RUN_BUTTON_MUSIC_OPEN:
                    ReleaseKey(PAD_KEY_MUSIC_BOX);
                    break;
                default:
                    break;
            }
        }
    }
    UpdateSteering(scene);
}

void GS_Run::UpdateSteering(Scene& scene) {
    const int mode = Settings().m_nControlMode;
    if (mode == CONTROL_MODE_1) {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        GetAccelerometerParams(&x, &y, &z);
        const float a = m_filters[1].filter(m_filters[0].filter(x));
        const float b = m_filters[3].filter(m_filters[2].filter(y));
        const float c = m_filters[5].filter(m_filters[4].filter(z));
        float angle = 0.0f;
        // An orientation outside 0-3 leaves the scene's last tilt in place.
        if (RunTiltAngle(m_pGame->m_nOrientation, a, b, c, angle)) scene.m_carInput.tilt = angle;
    } else if (mode == CONTROL_MODE_0) {
        RectEntry* wheel = FindRect(RUN_BUTTON_WHEEL);
        if (wheel != nullptr) {
            int x = 0;
            int y = 0;
            if (wheel->IsSelected(x, y)) {
                // The value -1 means there is no earlier touch, so the first touched step reports
                // no movement and the wheel does not jump to the finger. Touches at x = 100 and
                // then 112 give dx = 0 and then 12. Lifting the finger restores -1, so the next
                // touch starts from its own position.
                const int dx = m_nLastWheelX == -1 ? 0 : x - m_nLastWheelX;
                const int dy = m_nLastWheelY == -1 ? 0 : y - m_nLastWheelY;
                scene.UpdateWheelPosition(dx, dy, true);
                m_nLastWheelX = x;
                m_nLastWheelY = y;
            } else {
                m_nLastWheelX = -1;
                m_nLastWheelY = -1;
                // The scene is called at every step in this mode, also without a touch position,
                // then with zero movement.
                scene.UpdateWheelPosition(0, 0, wheel->touched != 0);
            }
        }
    }
    // Cleared in every control mode, not only the wheel's. The steering above works from touch
    // positions and does not read these fields.
    if (RectEntry* wheel = FindRect(RUN_BUTTON_WHEEL); wheel != nullptr) {
        wheel->dragDX = 0;
        wheel->dragDY = 0;
    }
}

// After the race has ended: the buttons go, and a tap (once the first end steps are over) continues.
void GS_Run::EndOfRaceTaps() {
    const Scene& scene = *m_pGame->m_pScene;
    for (int id = 0; id < k_RunButtons; ++id) HideRectangle(id);
    const int state = scene.m_race.raceEndState;
    // Drops the touches of a player who is still steering or braking at the finish, so that they
    // do not count as the tap that continues. With the limit at 10, counter values 0 to 9 discard
    // and 10 lets a tap through.
    if ((state == 1 || state == 2) && scene.m_rules.endCounter < k_EndTapDelaySteps) CTouchScreen::ClearEvents();
    if (CTouchScreen::s_mouseCount > 0) {
        // The events are removed before the key is sent, so one tap is not taken again at the next
        // step.
        CTouchScreen::ClearEvents();
        PressKey(PAD_KEY_CONTINUE);
        // Let go in the same step, because the branch that releases keys for untouched buttons no
        // longer runs once the race has ended.
        ReleaseKey(PAD_KEY_CONTINUE);
    }
}

// The automatic acceleration keeps the gas down from the ground below 80 km/h or just after a drift.
void GS_Run::LatchAutomaticGas(Scene& scene, CCar* player) {
    // This method only presses the gas and never lets it go: above the limit the key keeps the
    // state it has. OpenPauseMenu is where the latch is released.
    if (Settings().m_bAutoAccel == 0 || IntroRunning(scene) || player == nullptr) return;
    if ((player->m_stateFlags & CAR_STATE_AIRBORNE) != 0) return;
    // At least 1, since the rate is a divisor in the next line.
    const int fps = std::max(carsvc::Fps(), 1);
    // The limit is a speed per step, so it falls as the rate rises: at 30 steps a second it is
    // 12800 / 270 = 47, at 60 it is 12800 / 540 = 23, both rounded down.
    const int slow = k_AutoGasSpeed / (9 * fps);
    if (player->m_fSpeed < static_cast<float>(slow) || player->m_steerHoldFrames <= k_AutoGasDriftSteps)
        PressKey(PAD_KEY_GAS);
}

void GS_Run::UpdateIngameKeys() {
    if (m_pGame == nullptr) return;
    CCar* player = m_pGame->m_pScene != nullptr ? m_pGame->m_pScene->GetPlayerCar() : nullptr;
    // During a crash nothing below is acted on. A keyboard pause request stays set meanwhile and
    // is served by the first call after the crash.
    if (player != nullptr && player->m_CrashFrame != -1) return;
    for (int id = RUN_BUTTON_MUSIC_PREV; id <= RUN_BUTTON_MUSIC_OPEN_STOP; ++id) UpdateScrollRectangle(id);

    const int pressed = m_pGame->m_pGamePadManager != nullptr ? m_pGame->m_pGamePadManager->GetKeysPressed() : 0;
    if ((pressed & PAD_KEY_MUSIC_BOX) != 0) OpenMusicBox(false);
    if ((pressed & PAD_KEY_MUSIC_BOX_STOP) != 0) OpenMusicBox(true);

    for (int i = 0; i < RectCount(); ++i) {
        RectEntry& r = *RectAt(i);
        if (r.touched != 0 && r.id == RUN_BUTTON_PAUSE) {
            // Cleared before the menu opens; a flag left set would open it again at the next step.
            r.touched = 0;
            OpenPauseMenu();
            return;
        }
    }
    // The keyboard's pause is a tap on the pause button: it does nothing while the button is hidden.
    if (m_bPauseRequested != 0) {
        // Used up even when the button is hidden, so an ignored request does not open the menu
        // once the button is back.
        m_bPauseRequested = 0;
        if (!isHiddenRectangle(RUN_BUTTON_PAUSE)) OpenPauseMenu();
    }
}

// Filters the keys a keyboard release may let go. With automatic acceleration the gas bit is taken
// out, so releasing gas and brake together lets go of the brake only and the latched gas stays
// down.
int GS_Run::KeysLetGoByKeyboard(int keys) const { return Settings().m_bAutoAccel != 0 ? keys & ~PAD_KEY_GAS : keys; }

void GS_Run::OpenMusicBox(bool stopMusic) {
    ++m_nMusicBoxOpened;
    // TODO: push a new GS_MusicBoxMenu and mute the player's engine (Scene::MuteEngineSound), once the music box
    // and the scene sounds exist
    if (stopMusic) m_pGame->StopMusic(true);
}

// The pause path: sounds stop, the gas key is let go and the pause menu comes on top.
void GS_Run::OpenPauseMenu() {
    ++m_nPauseMenuOpened;
    // TODO: mute the player's engine (Scene::MuteEngineSound), once the scene sounds exist
    SoundManager::stopAllSfx(0);
    SoundManager::stopAllMusics(0);
    // Must follow the two stop calls, which would otherwise silence the pause sample as well.
    SoundManager::SampleStartIfNotPlaying(k_PauseSample, false, 0, 0);
    // Needed for the ways in that do not pass through the touch loop, such as the pause on resume
    // and the keyboard.
    if (RectEntry* pause = FindRect(RUN_BUTTON_PAUSE); pause != nullptr) pause->touched = 0;
    // The automatic gas may have latched this key, and nothing else in the step would let it go.
    ReleaseKey(PAD_KEY_GAS);
    // TODO: PushState(new GS_IngameMenu), once the pause menu exists
}

// --- The frame ------------------------------------------------------------------------------------------------

void GS_Run::Render() {
    if (m_pGame == nullptr || m_pGame->m_pScene == nullptr || g_pLib3D == nullptr) return;
    Scene& scene = *m_pGame->m_pScene;
    Lib3D& lib = *g_pLib3D;
    Game::s_texture_size = 0;
    scene.Render();
    lib.m_settings.forcedShader = -1;

    const int raceType = scene.m_pMap != nullptr ? scene.m_pMap->m_raceType : m_pGame->m_params.raceType;
    // Covers more than the pedals: DrawControls then stops before the brakes, gas, steering
    // buttons and wheel, and leaves pause, nitro and the music buttons.
    const bool pedalsHidden = raceType == RACE_TYPE_GHOST && scene.m_runView.ghostDriver == 0;
    Sprite* sprite = InterfaceSprite();

    lib.Begin2DRendering();
    if (scene.m_runView.cutSceneHud == 0) {
        if (!m_pGame->IsReplay()) {
            if (On(_SHOW_INTERFACE) && CFG::Get(CFG_VIEW_SHOW_IGMINTF) != 0.0f && !IntroRunning(scene) &&
                sprite != nullptr) {
                // The scissor test is on only around the controls. It is switched off below even
                // when they were not drawn, so the hint is not clipped.
                glEnable(GL_SCISSOR_TEST);
                if (g_carRace.slowMotionCar == nullptr) DrawControls(scene, *sprite, pedalsHidden);
            }
            glDisable(GL_SCISSOR_TEST);
            // TODO: Game::PaintAndUpdateInterfaceTutorial(); when it reports the last tutorial closed, the step
            // counter becomes 4, once the interface tutorials exist
        } else if (sprite != nullptr) {
            DrawReplayControls(*sprite);
        }
    }
    // Outside the cut-scene test above, so the hint can still appear while the controls are
    // suppressed.
    DrawHint(scene);
    if (scene.m_runView.cutSceneHud == 0) CProperty::DrawEditableProperties();
    lib.End2DRendering();
}

// Button id at its rectangle's top-left corner, in the pressed or normal frame of item frameOf.
void GS_Run::PaintButton(Sprite& sprite, int id, int frameOf) {
    // Position and touched state come from rectangle id, the picture from item frameOf, so one
    // button can borrow another's frames. A missing rectangle, item or frame draws nothing.
    const RectEntry* r = FindRect(id);
    const MenuItem* item = GetItem(frameOf);
    if (r == nullptr || item == nullptr) return;
    const int frame = r->touched != 0 ? item->frames[1] : item->frames[0];
    if (frame < sprite.GetFrameCount()) sprite.PaintFrame(frame, static_cast<int>(r->x0), static_cast<int>(r->y0), 0);
}

void GS_Run::DrawControls(Scene& scene, Sprite& sprite, bool pedalsHidden) {
    const CGameSettings& settings = Settings();
    const int mode = settings.m_nControlMode;
    const auto paint = [&](int id, int frameOf) { PaintButton(sprite, id, frameOf); };
    // Starts at 1 because the wheel's row has no own-draw flag although the code at the end draws
    // it; from 0 its table frame would be painted as well.
    for (int id = 1; id < k_RunButtons; ++id) {
        const MenuItem* item = GetItem(id);
        if (item != nullptr && (item->flags & k_RunButtonOwnDraw) == 0) paint(id, id);
    }
    if (pedalsHidden) return;
    paint(RUN_BUTTON_BRAKE_RIGHT, RUN_BUTTON_BRAKE_RIGHT);
    // The left brake is drawn at its own place with the right brake's frames.
    paint(RUN_BUTTON_BRAKE_LEFT, RUN_BUTTON_BRAKE_RIGHT);
    if (settings.m_bAutoAccel == 0) paint(RUN_BUTTON_GAS, RUN_BUTTON_GAS);
    if (mode == CONTROL_MODE_2) {
        paint(RUN_BUTTON_STEER_LEFT, RUN_BUTTON_STEER_LEFT);
        paint(RUN_BUTTON_STEER_RIGHT, RUN_BUTTON_STEER_RIGHT);
    }
    if (mode == CONTROL_MODE_0) {
        const RectEntry* wheel = FindRect(RUN_BUTTON_WHEEL);
        if (wheel == nullptr) return;
        const bool portrait = m_pGame->IsPortrait();
        const bool touched = wheel->touched != 0;
        const int module = portrait ? (touched ? k_ModuleWheelPortraitTouched : k_ModuleWheelPortrait)
                                    : (touched ? k_ModuleWheelTouched : k_ModuleWheel);
        if (module >= sprite.GetModuleCount()) return;
        // The middle of the touch area, not of the wheel's frame: for a frame 120 wide the area
        // runs from -5 to 155, so the centre is 75.
        const int centreX = static_cast<int>((wheel->x0 + wheel->x1) / 2.0f);
        // A wheel angle of pi / 2 draws the module without rotation, and a larger angle turns it
        // the negative way.
        sprite.PaintRotatedModule(module, centreX, H - 10,
                                  std::numbers::pi_v<float> / 2.0f - scene.m_carInput.wheelAngle);
    }
}

void GS_Run::DrawReplayControls(Sprite& sprite) {
    // Painted by name because the camera button has the own-draw flag, and DrawControls has no
    // call for it: during live driving its area reacts to touch but is not drawn.
    PaintButton(sprite, RUN_BUTTON_PAUSE, RUN_BUTTON_PAUSE);
    PaintButton(sprite, RUN_BUTTON_CAMERA, RUN_BUTTON_CAMERA);
    // The mark blinks with the displayed frames: remainders 0 to 6 show it, 7 frames out of every
    // 16.
    if (k_FrameReplayMark < sprite.GetFrameCount() &&
        m_pGame->m_clock.displayFrameCounter % k_ReplayMarkPeriod <= k_ReplayMarkShownLast) {
        const FrameBox mark = BoxOf(k_FrameReplayMark);
        // Aligned to the right with a margin of 5: a mark 60 wide starts at W - 65.
        sprite.PaintFrame(k_FrameReplayMark, W - 5 - mark.w(), 5, 0);
    }
}

// "Tap to skip" while the start can still be skipped, "tap to continue" once the race has just ended.
void GS_Run::DrawHint(Scene& scene) {
    const bool skippable = IntroRunning(scene);
    if (!skippable && !Ended(scene)) return;
    // Shown for the first 600 ms of every 900: at 1000 ms the remainder is 100 and the text is
    // drawn, at 1500 ms it is 600 and the text is gone.
    if (GetCurrentTimeMiliseconds() % k_HintPeriodMs >= k_HintShownMs) return;
    Sprite* font = m_pGame->getFontSpr(k_HintFont);
    if (font == nullptr) return;
    // Only k_EndJustEnded selects the continue text; the intro and any later end state use the
    // skip text.
    const int text = scene.m_race.raceEndState == Scene::k_EndJustEnded ? k_StrTapToContinue : k_StrSkipIntro;
    font->DrawString(text, W / 2, H - 30, k_AnchorHCenter | k_AnchorVCenter, 0);
}
