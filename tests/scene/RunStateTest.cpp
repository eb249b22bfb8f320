// The in-race state on a loaded race: the tap after loading starts it, the frame loop runs it to its end, the
// buttons are laid out by control mode, and its steps take the pause, tutorial, end-of-race and gas paths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "RaceFixture.h"
#include "app/GS_Run.h"
#include "app/Game.h"
#include "app/Shell.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "input/GamePad.h"
#include "input/TouchScreen.h"
#include "platform/Platform.h"
#include "platform/common/Events.h"
#include "platform/common/KeyTilt.h"
#include "profile/CGameSettings.h"
#include "scene/GameCamera.h"
#include "support/HeadlessGl.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"

namespace {

struct Bounds {
    int x0, y0, x1, y1;
};

// A finger put down on a picture point, as the shell queues it.
void FingerDown(int x, int y) {
    int sx = 0;
    int sy = 0;
    platform::PictureToSurface(x, y, sx, sy);
    CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_DOWN, sx, sy, 0);
}
void FingerUp(int x, int y) {
    int sx = 0;
    int sy = 0;
    platform::PictureToSurface(x, y, sx, sy);
    CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_UP, sx, sy, 0);
}

// A key going down or up as the window sends it: the shell reads it at the end of the frame.
void Key(platform::Key key, bool down) {
    platform::Event e;
    e.type = down ? platform::EVENT_KEY_DOWN : platform::EVENT_KEY_UP;
    e.key = key;
    platform::QueueEvent(e);
    frame_done();
}

}  // namespace

class RunStateTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        if (HasFatalFailure()) return;
        m_settings = *CSingleton<CGameSettings>::GetInstance();
    }
    void TearDown() override {
        *CSingleton<CGameSettings>::GetInstance() = m_settings;
        a_x = a_y = a_z = 0.0f;
        RaceTest::TearDown();
    }

    GS_Run* Run() const {
        gxGameState* top = game->CurrentState();
        return top != nullptr && top->isKindOf(STATE_KIND_RUN) ? static_cast<GS_Run*>(top) : nullptr;
    }

    // Loads the race, then taps the loading screen away: the race state is on top after the tap's frames.
    GS_Run* StartRun(const z5test::RaceStart& race) {
        GS_LoadGame* loader = LoadRace(race);
        if (loader == nullptr) return nullptr;
        FingerDown(240, 160);
        Frame();
        FingerUp(240, 160);
        Frame();
        for (int i = 0; i < 3 && Run() == nullptr; ++i) Frame();
        return Run();
    }

    Bounds Rect(GS_Run& run, int id) {
        const RectEntry* r = run.FindRect(id);
        return Bounds{static_cast<int>(r->x0), static_cast<int>(r->y0), static_cast<int>(r->x1),
                      static_cast<int>(r->y1)};
    }

    int HeldKeys() const { return game->m_pGamePadManager->GetKeys(); }

    // A race without rivals, started and run until the start signal has gone and the intro camera has let go;
    // null when it did not get there.
    GS_Run* StartPastGo() {
        z5test::RaceStart race;
        race.opponents = 0;
        GS_Run* run = StartRun(race);
        if (run == nullptr) return nullptr;
        const Scene& scene = *game->m_pScene;
        for (int i = 0; i < 2000 && (scene.m_pCamera->m_view == CAMERA_VIEW_INTRO || scene.m_race.startCountdown > 0);
             ++i)
            Frame();
        return scene.m_race.startCountdown == 0 ? run : nullptr;
    }

    CGameSettings m_settings;
};

// The tap after loading starts the race; the frame loop takes it through the countdown, the player's car drives
// off on the automatic gas, the time runs out and the race hands over; after an end, touches of its first steps are
// dropped and a later one is the tap that continues.
TEST_F(RunStateTest, RaceRunsFromTheTapToItsEnd) {
    z5test::RaceStart race;
    race.raceType = RACE_TYPE_TIME_TRIAL;
    race.opponents = 0;
    GS_LoadGame* loader = LoadRace(race);
    ASSERT_NE(loader, nullptr);
    for (SceneInfo& info : game->m_tables.scenes) info.timeLimit = 4;  // seconds of racing before the loss
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Run(), nullptr) << "the loaded race waits for a tap";
    GS_Run* run = StartRun(race);
    ASSERT_NE(run, nullptr);
    Scene& scene = *game->m_pScene;
    CCar* player = scene.GetPlayerCar();
    ASSERT_NE(player, nullptr);
    const Vector4s start = player->m_position;

    int frames = 0;
    for (; frames < 1500 && scene.m_race.raceEndState == Scene::k_EndRacing && Run() != nullptr; ++frames) Frame();
    ASSERT_NE(Run(), nullptr);
    ASSERT_NE(scene.m_race.raceEndState, Scene::k_EndRacing) << "after " << frames << " frames";
    EXPECT_EQ(scene.m_race.startCountdown, 0) << "the start sequence ran to GO";
    EXPECT_NE(scene.m_pCamera->m_view, CAMERA_VIEW_INTRO) << "the countdown released the camera";
    const int64_t dx = player->m_position.x - start.x;
    const int64_t dz = player->m_position.z - start.z;
    EXPECT_GT(dx * dx + dz * dz, int64_t{64 * 20} * (64 * 20)) << "the automatic gas drove the car over 20 m";
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(scene.m_race.raceEndState, Scene::k_EndHandedOver);
    EXPECT_EQ(scene.m_rules.handOver, Scene::HAND_OVER_END_RACE_SCREEN) << "a lost race outside the career";
    EXPECT_NE(Run(), nullptr) << "the race state stays until the end-race screen takes over";

    // Once ended, touches of the end's first steps are dropped and a later one is the tap that continues.
    for (const auto& [counter, continues] : {std::pair{5, false}, std::pair{10, true}}) {
        scene.m_race.raceEndState = Scene::k_EndJustEnded;
        scene.m_rules.endCounter = counter;
        game->m_pGamePadManager->GetGamePad(0)->KeyboardKeyReleased(PAD_KEY_CONTINUE);
        game->m_pGamePadManager->Update();
        FingerDown(240, 160);
        CTouchScreen::ProcessMouseEventQueue();
        run->Update();
        game->m_pGamePadManager->Update();
        EXPECT_EQ((HeldKeys() & PAD_KEY_CONTINUE) != 0, continues) << "end counter " << counter;
        EXPECT_EQ(CTouchScreen::s_mouseCount, 0) << "end counter " << counter;
        EXPECT_TRUE(run->isHiddenRectangle(RUN_BUTTON_PAUSE));
    }
}

// The layout of each control mode, worked out from the interface sprite's frame sizes: the pause area's frame
// 224 × 46, the wheel's 150 × 75, the steering buttons' 60 × 60, nitro 46 × 46, brake 100 × 80 and gas 100 × 96.
TEST_F(RunStateTest, ButtonsAreLaidOutByControlMode) {
    z5test::RaceStart race;
    race.opponents = 0;
    GS_Run* run = StartRun(race);
    ASSERT_NE(run, nullptr);
    CGameSettings& settings = *CSingleton<CGameSettings>::GetInstance();
    const Bounds disabled{-1, -1, -3, -3};
    const int hidden = 2 * 480;

    struct Case {
        int mode;
        int autoGas;
        Bounds wheel, left, right, nitro, brakeRight, brakeLeft, gas;
    };
    const Case cases[] = {
        // Tilt with the automatic gas: no wheel or steering buttons, nitro low, the right brake hidden.
        {1,
         1,
         disabled,
         disabled,
         disabled,
         {399, 265, 444, 310},
         {380 + hidden, 240, 479, 319},
         {0, 240, 99, 319},
         {409, 224, 508, 319}},
        // Tilt with gas: the nitro button moves up.
        {1,
         0,
         disabled,
         disabled,
         disabled,
         {404, 220, 449, 265},
         {380 + hidden, 240, 479, 319},
         {0, 240, 99, 319},
         {409, 224, 508, 319}},
        // The wheel: no steering buttons; the gas and both brakes hidden, then the right brake shown.
        {0,
         1,
         {-5, 225, 184, 339},
         disabled,
         disabled,
         {404, 220, 449, 265},
         {380, 240, 479, 319},
         {hidden, 240, 99, 319},
         {0 + hidden, 0, -1, -1}},
        // Steering buttons above the pedals.
        {2,
         0,
         disabled,
         {0, 180, 59, 239},
         {420, 180, 479, 239},
         {404, 220, 449, 265},
         {380, 240, 479, 319},
         {0, 240, 99, 319},
         {409, 224, 508, 319}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " automatic gas " << c.autoGas);
        settings.m_nControlMode = static_cast<uint8_t>(c.mode);
        settings.m_bAutoAccel = static_cast<uint8_t>(c.autoGas);
        run->InitialiseButtons();
        const auto expect = [&](int id, const Bounds& b) {
            const Bounds r = Rect(*run, id);
            EXPECT_EQ(r.x0, b.x0) << "button " << id;
            EXPECT_EQ(r.y0, b.y0) << "button " << id;
            EXPECT_EQ(r.x1, b.x1) << "button " << id;
            EXPECT_EQ(r.y1, b.y1) << "button " << id;
        };
        expect(RUN_BUTTON_PAUSE, {0, 0, 55, 55});
        expect(RUN_BUTTON_INERT, {384, 5, 479, 54});
        expect(RUN_BUTTON_CAMERA, {205, 195, 274, 264});
        expect(RUN_BUTTON_WHEEL, c.wheel);
        expect(RUN_BUTTON_STEER_LEFT, c.left);
        expect(RUN_BUTTON_STEER_RIGHT, c.right);
        expect(RUN_BUTTON_NITRO, c.nitro);
        expect(RUN_BUTTON_BRAKE_RIGHT, c.brakeRight);
        expect(RUN_BUTTON_BRAKE_LEFT, c.brakeLeft);
        if (c.mode != 0) expect(RUN_BUTTON_GAS, c.gas);
        EXPECT_TRUE(run->isHiddenRectangle(RUN_BUTTON_MUSIC_OPEN_STOP));
    }

    // The control options set the flag; the next step lays the buttons out for the new mode.
    settings.m_nControlMode = CONTROL_MODE_2;
    settings.m_bAutoAccel = 0;
    game->m_bControlsChanged = 1;
    run->Update();
    EXPECT_EQ(game->m_bControlsChanged, 0);
    EXPECT_EQ(Rect(*run, RUN_BUTTON_STEER_LEFT).y0, 180);
}

// The tilt is read against the axes the orientation turns up: atan2(a, √(b² + c²)) for 0 and 2, atan2(b, √(a² +
// c²)) for 1 and 3, nothing for any other.
TEST(RunTilt, AngleByOrientation) {
    struct Case {
        int orientation;
        float a, b, c;
        bool read;
        float angle;
    };
    const Case cases[] = {
        {0, 0.5f, 0.3f, 0.4f, true, 0.7853982f},      // atan2(0.5, 0.5)
        {2, -0.6f, 0.0f, 0.8f, true, -0.6435011f},    // atan2(−0.6, 0.8)
        {3, 0.5f, 0.3f, 0.4f, true, 0.4381490f},      // atan2(0.3, √0.41)
        {1, 0.0f, -0.366f, 0.0f, true, -1.5707964f},  // a held arrow with nothing else: full turn
        {4, 0.5f, 0.3f, 0.4f, false, 0.0f},          {-1, 0.5f, 0.3f, 0.4f, false, 0.0f},
    };
    for (const Case& c : cases) {
        float angle = 0.0f;
        EXPECT_EQ(RunTiltAngle(c.orientation, c.a, c.b, c.c, angle), c.read) << "orientation " << c.orientation;
        EXPECT_NEAR(angle, c.angle, 1e-5f) << "orientation " << c.orientation;
    }
}

// One step of the race state around its scene step: the steady tilt passes the filters unchanged, the gas is
// latched, the pause path lets it go, a return from the background pauses only a running race without a tutorial,
// and a tutorial holds the race.
TEST_F(RunStateTest, StepOrderOfPauseTutorialAndGas) {
    GS_Run* run = StartPastGo();
    ASSERT_NE(run, nullptr);
    Scene& scene = *game->m_pScene;

    // Tilt: the filters' DC gain is 1, so a held tilt is read whole; orientation 3 reads y against x and z.
    a_x = 0.0f;
    a_y = 0.3f;
    a_z = -0.4f;
    for (int i = 0; i < 60; ++i) run->Update();
    EXPECT_NEAR(scene.m_carInput.tilt / (CSingleton<CGameSettings>::GetInstance()->m_nTiltSensitivity / 100.0f),
                0.6435011f, 1e-3f);  // atan2(0.3, 0.4)
    Frame();
    EXPECT_NE(HeldKeys() & PAD_KEY_GAS, 0) << "the automatic gas is latched";

    // Back from the background: the next step opens the pause menu instead of stepping the race.
    const Vector4s before = scene.GetPlayerCar()->m_position;
    const auto moved = [&] {
        return scene.GetPlayerCar()->m_position.x != before.x || scene.GetPlayerCar()->m_position.z != before.z;
    };
    game->m_bPauseOnResume = 1;
    run->Update();
    EXPECT_EQ(run->m_nPauseMenuOpened, 1);
    EXPECT_FALSE(moved()) << "the step ended at the pause";
    EXPECT_EQ(game->m_bPauseOnResume, 0);
    game->m_pGamePadManager->Update();  // the last step's latch and the release meet in one update: held once more
    game->m_pGamePadManager->Update();
    EXPECT_EQ(HeldKeys() & PAD_KEY_GAS, 0) << "the pause lets the gas go";

    // A tutorial pop-up holds the race, and a return from the background does not pause over it.
    game->m_nTutorialState = 0;
    game->m_bPauseOnResume = 1;
    run->Update();
    run->Update();
    EXPECT_EQ(run->m_nPauseMenuOpened, 1);
    EXPECT_FALSE(moved()) << "the race stands still under the tutorial";
    game->m_nTutorialState = -1;
    run->Update();
    run->Update();
    EXPECT_TRUE(moved());

    // The pause button: the first touched rectangle with its id opens the menu; the keyboard's request does the same.
    run->FindRect(RUN_BUTTON_PAUSE)->touched = 1;
    run->UpdateIngameKeys();
    EXPECT_EQ(run->m_nPauseMenuOpened, 2);
    EXPECT_EQ(run->FindRect(RUN_BUTTON_PAUSE)->touched, 0);
    run->RequestPause();
    run->UpdateIngameKeys();
    EXPECT_EQ(run->m_nPauseMenuOpened, 3);
    run->UpdateIngameKeys();
    EXPECT_EQ(run->m_nPauseMenuOpened, 3);
}

// The nitro button's look follows the reserve: empty at 200 and below; a touch during the intro skips it and
// presses nothing.
TEST_F(RunStateTest, NitroLookAndTouchesDuringTheIntro) {
    z5test::RaceStart race;
    race.opponents = 0;
    GS_Run* run = StartRun(race);
    ASSERT_NE(run, nullptr);
    Scene& scene = *game->m_pScene;
    CCar* player = scene.GetPlayerCar();
    ASSERT_EQ(scene.m_pCamera->m_view, CAMERA_VIEW_INTRO);

    const MenuItem* nitro = run->GetItem(RUN_BUTTON_NITRO);
    for (const auto& [reserve, normal, pressed] : {std::tuple{200.9f, 26, 26}, std::tuple{201.0f, 25, 27}}) {
        player->m_nitro = reserve;
        run->Update();
        EXPECT_EQ(nitro->frames[0], normal) << reserve;
        EXPECT_EQ(nitro->frames[1], pressed) << reserve;
    }

    const RectEntry* button = run->FindRect(RUN_BUTTON_NITRO);
    const int x = static_cast<int>(button->x0) + 10;
    const int y = static_cast<int>(button->y0) + 10;
    FingerDown(x, y);
    CTouchScreen::ProcessMouseEventQueue();
    EXPECT_NE(scene.m_pCamera->m_holdCounter, 0) << "the touch skipped the intro";
    EXPECT_EQ(button->touched, 1);
    scene.m_pCamera->m_view = CAMERA_VIEW_INTRO;  // still flying in when the step reads the buttons
    run->Update();
    game->m_pGamePadManager->Update();
    EXPECT_EQ(HeldKeys() & PAD_KEY_NITRO, 0) << "nitro ignores touches while the intro camera runs";
    FingerUp(x, y);
    CTouchScreen::ProcessMouseEventQueue();
}

// The on-screen wheel turns by the finger's movement since the last step: nothing at the first step the finger is
// on it, then a 30-pixel drag to the right at sensitivity 50 pushes 30 × 3 and turns it 75° × 90 / 100 = 67.5°
// clockwise, from straight ahead (90°) to 22.5°.
TEST_F(RunStateTest, TheWheelTurnsByTheDragSinceTheLastStep) {
    CGameSettings& settings = *CSingleton<CGameSettings>::GetInstance();
    settings.m_nControlMode = CONTROL_MODE_0;
    settings.m_nTiltSensitivity = 50;
    z5test::RaceStart race;
    race.opponents = 0;
    GS_Run* run = StartRun(race);
    ASSERT_NE(run, nullptr);
    Scene& scene = *game->m_pScene;
    const Bounds wheel = Rect(*run, RUN_BUTTON_WHEEL);
    EXPECT_EQ(wheel.x0, -5);
    EXPECT_EQ(wheel.y0, 225);

    FingerDown(100, 260);
    CTouchScreen::ProcessMouseEventQueue();
    run->Update();
    EXPECT_EQ(run->m_nLastWheelX, 100);
    EXPECT_NEAR(scene.m_carInput.wheelAngle, 1.5707964f, 1e-6f) << "no movement yet";
    int sx = 0;
    int sy = 0;
    platform::PictureToSurface(130, 260, sx, sy);
    CTouchScreen::AddMouseEventToQueue(MOUSE_EVENT_MOVE, sx, sy, 0);
    CTouchScreen::ProcessMouseEventQueue();
    run->Update();
    EXPECT_NEAR(scene.m_carInput.wheelAngle, 0.3926991f, 1e-5f);
    FingerUp(130, 260);
    CTouchScreen::ProcessMouseEventQueue();
    run->Update();
    EXPECT_EQ(run->m_nLastWheelX, -1) << "the finger left the wheel";
}

// The keyboard through the shell's race binding, with the default controls (tilt, automatic gas): letting go of Up
// leaves the automatic gas latched (with the gas pedal it lets go), a held Space stays held although the step
// lets go of the keys of untouched buttons until it is let go (also in the background), and Escape pauses only
// while the pause button is there to tap.
TEST_F(RunStateTest, TheKeyboardDrivesTheDefaultControls) {
    GS_Run* run = StartPastGo();
    ASSERT_NE(run, nullptr);
    Scene& scene = *game->m_pScene;
    CGameSettings& settings = *CSingleton<CGameSettings>::GetInstance();
    ASSERT_EQ(settings.m_nControlMode, CONTROL_MODE_1);

    // The pad's own updates, without a race step that might latch the gas again.
    for (const auto& [autoGas, heldAfterUp] : {std::pair{1, true}, std::pair{0, false}}) {
        settings.m_bAutoAccel = static_cast<uint8_t>(autoGas);
        Frame();
        Key(platform::KEY_UP, true);
        Key(platform::KEY_UP, false);
        game->m_pGamePadManager->Update();
        EXPECT_NE(HeldKeys() & PAD_KEY_GAS, 0) << "automatic gas " << autoGas;
        game->m_pGamePadManager->Update();
        EXPECT_EQ((HeldKeys() & PAD_KEY_GAS) != 0, heldAfterUp) << "automatic gas " << autoGas;
    }
    settings.m_bAutoAccel = 1;

    Key(platform::KEY_SPACE, true);
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_NE(HeldKeys() & PAD_KEY_NITRO, 0) << "frame " << i << " of a held Space";
        frame_done();
    }
    isPause = 1;  // let go while the game is in the background
    Key(platform::KEY_SPACE, false);
    isPause = 0;
    Frame();
    frame_done();
    Frame();
    EXPECT_EQ(HeldKeys() & PAD_KEY_NITRO, 0);

    const int opened = run->m_nPauseMenuOpened;
    Key(platform::KEY_BACK, true);
    Key(platform::KEY_BACK, false);
    Frame();
    EXPECT_EQ(run->m_nPauseMenuOpened, opened + 1) << "Escape pauses the race";
    scene.m_race.raceEndState = Scene::k_EndHandedOver;
    Key(platform::KEY_BACK, true);
    Key(platform::KEY_BACK, false);
    run->Update();
    EXPECT_EQ(run->m_nPauseMenuOpened, opened + 1) << "the race has ended: its pause button is gone";
    scene.m_race.raceEndState = Scene::k_EndRacing;
    run->Update();
    EXPECT_EQ(run->m_nPauseMenuOpened, opened + 1) << "the dropped request does not pause later";
}

// During a crash slow motion the touch controls are not drawn: the pause button's corner looks as without them.
TEST_F(RunStateTest, NoControlsAreDrawnInACrashSlowMotion) {
    GS_Run* run = StartPastGo();
    ASSERT_NE(run, nullptr);
    const auto pauseCorner = [&] {
        g_pLib3D->BeginRendering();
        run->Render();
        g_pLib3D->EndRendering();
        const Surface s = Surface::Read();
        std::vector<uint8_t> corner;
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x) corner.insert(corner.end(), s.Picture(x, y), s.Picture(x, y) + 3);
        return corner;
    };
    const std::vector<uint8_t> racing = pauseCorner();
    EXPECT_TRUE(pauseCorner() == racing) << "the same race draws the same corner";
    g_carRace.slowMotionCar = game->m_pScene->GetPlayerCar();
    const std::vector<uint8_t> slowMotion = pauseCorner();
    g_carRace.slowMotionCar = nullptr;
    EXPECT_TRUE(slowMotion != racing) << "the controls are drawn over the crash slow motion";
}

// The arrows tilt the phone lying face up, so the race reads a held Left as atan2(12000, 32767) = 0.35105 rad (20.1°,
// short of the 24° of full lock) and, once it is let go and the filters have settled, as level.
TEST_F(RunStateTest, AnArrowTiltsTheRaceInProportionAndLevelOnceLetGo) {
    GS_Run* run = StartPastGo();
    ASSERT_NE(run, nullptr);
    const Scene& scene = *game->m_pScene;
    const float sensitivity = static_cast<float>(CSingleton<CGameSettings>::GetInstance()->m_nTiltSensitivity) / 100.0f;
    platform::KeyTiltReset();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            platform::KeyTiltStep();
            SampleAccelerometer();
            Frame();
        }
        return std::fabs(scene.m_carInput.tilt) / sensitivity;
    };
    platform::KeyTiltHold(platform::KEY_LEFT, true);
    EXPECT_NEAR(frames(40), 0.35105f, 2e-3f) << "a held arrow";
    platform::KeyTiltHold(platform::KEY_LEFT, false);
    EXPECT_LT(frames(40), 0.005f) << "let go";
    platform::KeyTiltReset();
}
