// GS_Run: the state that hosts a running race. Each logic step it turns the touches on its on-screen buttons and
// the phone's tilt (or the on-screen wheel) into pad keys and a steering value, runs the scene's step and the view
// camera, and watches the pause and music-box buttons; each frame it draws the scene, then its touch controls. It
// forwards the frame loop's slow-motion, interpolation and replay hooks to the scene. It owns no world data.
#pragma once

#include <array>
#include <cstdint>

#include "app/GameStates.h"
#include "input/ksFilter.h"

class Scene;
class Sprite;
class CCar;

// The 16 buttons; a button's id is its menu item's slot and its touch rectangle's id.
enum eRUN_BUTTON : int32_t {
    RUN_BUTTON_WHEEL = 0,  // the on-screen steering wheel (control mode 0): dragging steers
    RUN_BUTTON_NITRO = 1,
    RUN_BUTTON_NONE = 2,  // no action
    RUN_BUTTON_BRAKE_RIGHT = 3,
    RUN_BUTTON_GAS = 4,
    RUN_BUTTON_PAUSE = 5,
    RUN_BUTTON_STEER_LEFT = 6,  // control mode 2
    RUN_BUTTON_STEER_RIGHT = 7,
    RUN_BUTTON_CAMERA = 8,
    RUN_BUTTON_BRAKE_LEFT = 9,
    RUN_BUTTON_MUSIC_PREV = 10,
    RUN_BUTTON_MUSIC_PLAY = 11,
    RUN_BUTTON_MUSIC_NEXT = 12,
    RUN_BUTTON_MUSIC_OPEN_STOP = 13,  // opens the music box and stops the race music
    RUN_BUTTON_MUSIC_OPEN = 14,
    RUN_BUTTON_INERT = 15,  // an area that takes touches and does nothing
};
constexpr int k_RunButtons = 16;
constexpr uint32_t k_RunButtonOwnDraw = 0x01000000;  // the generic drawing loop skips the button

// Sprite 3 of package 0: the interface sprite the controls are drawn from.
constexpr int k_RunInterfaceSprite = 3;

// Which way the tilt is read for the Game's orientation: 0 and 2 read the x axis against y and z, 1 and 3 the y
// axis against x and z; other orientations give no angle (false).
bool RunTiltAngle(int orientation, float a, float b, float c, float& angle);

class GS_Run : public gxMenu {
public:
    explicit GS_Run(bool unused);
    ~GS_Run() override = default;

    bool isKindOf(int kind) override;
    int Create() override;
    void Update() override;
    void Render() override;
    void Resume() override;
    void ForceTerminate() override;
    void UpdateSlowMotion() override;
    void ResetSlowMotion() override;
    void UpdateCarsConstFPS() override;
    void SavePositionConstFPS() override;
    void updateReplay(bool afterUpdate) override;
    void SwitchOrientation() override;
    void DoAction(int action, int value) override;
    void ProcessOnMouseButtonDown() override;
    void OnMouseAction(int id) override;

    void InitialiseButtons();
    void UpdateIngameKeys();
    void DisableButton(int index);
    void UpdateGameFps();

    // The keyboard's pause key: the next UpdateIngameKeys opens the pause menu as the pause button does.
    void RequestPause() { m_bPauseRequested = 1; }
    // The pad keys a key let go on the keyboard releases: all of them, except the gas while the automatic
    // acceleration keeps it latched.
    int KeysLetGoByKeyboard(int keys) const;

    // --- State ------------------------------------------------------------------------------------------------
    std::array<ksFilter, 6> m_filters{};  // x, x, y, y, z, z: two cascaded sections an axis
    int32_t m_nLastWheelX = -1;           // the finger on the wheel at the previous step; −1 none
    int32_t m_nLastWheelY = -1;
    uint8_t m_bUnused = 0;
    uint8_t m_bControlsEnabled = 0;
    int32_t m_nStepCounter = 0;
    int32_t m_nCreateTime[2] = {0, 0};  // taken at creation, not read
    int32_t m_nOrientation = 0;         // the Game's orientation as last stored
    int32_t m_nControlMode = 0;         // the control mode of the last step, not read
    uint8_t m_bPauseRequested = 0;
    int32_t m_nPauseMenuOpened = 0;  // times the pause path ran: the pause menu that would be on top
    int32_t m_nMusicBoxOpened = 0;   // times the music-box path ran

private:
    void OpenPauseMenu();
    void OpenMusicBox(bool stopMusic);
    void UpdateLiveControls(Scene& scene);
    void UpdateSteering(Scene& scene);
    void EndOfRaceTaps();
    void LatchAutomaticGas(Scene& scene, CCar* player);
    void DrawControls(Scene& scene, Sprite& sprite, bool pedalsHidden);
    void DrawReplayControls(Sprite& sprite);
    void PaintButton(Sprite& sprite, int id, int frameOf);
    void DrawHint(Scene& scene);
    void SetButtonFrames(int id, int normal, int pressed);
    void ShowButton(int id, bool shown);
};
