// One logic step of the race's vehicles: the player's input mask from the pad keys (gas, nitro, brake and the
// reverse delay, brake efficiency), the tilt and the on-screen wheel, and on a loaded race the order of the
// step's phases, the brake recovery and the lead event.
#include <gtest/gtest.h>

#include <vector>

#include "BareRace.h"
#include "RaceFixture.h"
#include "config/CfgFile.h"
#include "input/GamePad.h"
#include "profile/CGameSettings.h"

namespace {

class PlayerInput : public BareRace {
protected:
    void SetUp() override {
        BareRace::SetUp();
        if (game->m_pGamePadManager == nullptr) {
            game->m_pGamePadManager.reset(GamePadManager::GetInstance());
            game->m_pGamePadManager->Init();
        }
        CFG::ResetDefaults();  // no mouse steering: the tilt rolls the camera
        game->m_nOrientation = 1;
        scene.m_pCamera->m_view = CAMERA_VIEW_CHASE_1;  // past the intro, whose camera holds the tilt at 0
        profile().m_nControlMode = CONTROL_MODE_2;
        player().m_topSpeed = 1000;
    }
    void TearDown() override {
        game->m_pGamePadManager->ResetKeys();
        BareRace::TearDown();
    }

    static CGameSettings& profile() { return *CSingleton<CGameSettings>::GetInstance(); }
    CCar& player() { return *cars[0]; }

    // One step's pad: keys going down and keys coming up since the last step.
    int Step(int down, int up = 0) {
        GamePad* pad = game->m_pGamePadManager->GetGamePad(0);
        pad->KeyboardKeyPressed(down);
        pad->KeyboardKeyReleased(up);
        game->m_pGamePadManager->Update();
        return scene.BuildPlayerInputMask(player());
    }
};

TEST_F(PlayerInput, PadKeysBecomeTheCarsInputBits) {
    player().m_fSpeed = 10.0f;
    EXPECT_EQ(Step(PAD_KEY_GAS), CAR_INPUT_ACCELERATE);
    EXPECT_EQ(Step(PAD_KEY_NITRO), CAR_INPUT_ACCELERATE | CAR_INPUT_NITRO);  // the new press fires
    EXPECT_EQ(Step(0, PAD_KEY_GAS), CAR_INPUT_ACCELERATE);                   // held nitro accelerates only
    EXPECT_EQ(Step(0, PAD_KEY_NITRO), 0);
    EXPECT_EQ(Step(PAD_KEY_NITRO | PAD_KEY_GAS | PAD_KEY_BRAKE), CAR_INPUT_BRAKE);  // the brake cancels both
    EXPECT_EQ(Step(PAD_KEY_STEER_LEFT, PAD_KEY_NITRO | PAD_KEY_GAS | PAD_KEY_BRAKE), CAR_INPUT_LEFT);
    EXPECT_EQ(Step(PAD_KEY_STEER_RIGHT, PAD_KEY_STEER_LEFT), CAR_INPUT_RIGHT);
    profile().m_nControlMode = CONTROL_MODE_1;  // the tilt steers: the steering keys do nothing
    EXPECT_EQ(Step(0), 0);
}

// Braking while moving arms 18 steps; stopped, the brake turns into reverse when they have run out, at once from a
// standstill with nothing armed, and rolling backwards it reverses without the brake bit.
TEST_F(PlayerInput, TheBrakeReversesOnlyAfterTheDelayArmedWhileMoving) {
    player().m_fSpeed = 5.0f;
    EXPECT_EQ(Step(PAD_KEY_BRAKE), CAR_INPUT_BRAKE);
    player().m_fSpeed = 0.0f;
    for (int step = 1; step < 18; ++step) EXPECT_EQ(Step(0), CAR_INPUT_BRAKE) << step;
    EXPECT_EQ(Step(0), CAR_INPUT_BRAKE | CAR_INPUT_REVERSE);
    player().m_fSpeed = -3.0f;
    EXPECT_EQ(Step(0), CAR_INPUT_REVERSE);

    player().m_fSpeed = 0.0f;
    EXPECT_EQ(Step(0, PAD_KEY_BRAKE), 0);
    EXPECT_EQ(Step(PAD_KEY_BRAKE), CAR_INPUT_BRAKE | CAR_INPUT_REVERSE);
}

TEST_F(PlayerInput, EachReleaseAfterBrakingCostsFifteenPointsDownToThirty) {
    player().m_fSpeed = 5.0f;
    player().m_brakeDistance = 100;
    std::vector<int32_t> efficiency;
    for (int press = 0; press < 6; ++press) {
        Step(PAD_KEY_BRAKE);
        EXPECT_EQ(player().m_brakeLatch, 1);
        EXPECT_EQ(player().m_brakeRecoverFrames, 0);
        Step(0, PAD_KEY_BRAKE);
        efficiency.push_back(player().m_brakeDistance);
    }
    EXPECT_EQ(efficiency, (std::vector<int32_t>{85, 70, 55, 40, 30, 30}));
    Step(0);  // no braking since the last release: no further loss
    EXPECT_EQ(player().m_brakeDistance, 30);
}

// At standstill the range is 80 % of full steering (3276): 36° of tilt is full lock and 40 % of the linear value,
// 12° gives 3276 × sin(0.5 × 3.1415 × 0.5) = 2316 and 2/15 of the linear value; beyond 90° the linear value is full.
// The linear value rolls the camera two steps late.
TEST_F(PlayerInput, TiltSteersOnASineToFullLockAt24DegreesAndRollsTheCameraTwoStepsLate) {
    struct Case {
        float tilt;
        int32_t steering;
        int32_t cameraRoll;
    };
    const Case cases[] = {
        {0.62831855f, -3276, 0},
        {0.20943951f, -2316, 0},
        {-2.0f, 3276, -1310},
        {0.0f, 0, -436},
    };
    for (const Case& c : cases) {
        scene.m_carInput.tilt = c.tilt;
        scene.ProcessPhoneRotationAngle();
        EXPECT_EQ(player().m_steerInput, c.steering) << c.tilt;
        EXPECT_EQ(scene.m_carInput.cameraRoll, c.cameraRoll) << c.tilt;
    }
    EXPECT_FLOAT_EQ(scene.m_carInput.wheelAngle, 1.5707964f);

    game->m_nOrientation = 3;     // the phone the other way up: the other way round
    player().m_fSpeed = 1000.0f;  // at top speed the range is 68 %: 2785
    scene.m_carInput.tilt = 0.62831855f;
    scene.ProcessPhoneRotationAngle();
    EXPECT_EQ(player().m_steerInput, 2785);
    EXPECT_FLOAT_EQ(scene.m_carInput.wheelAngle, 1.5707964f + 1.3089969f);

    player().m_stateFlags |= CAR_STATE_AIRBORNE;  // no steering in the air
    scene.m_carInput.tilt = -0.62831855f;
    scene.ProcessPhoneRotationAngle();
    EXPECT_EQ(player().m_steerInput, 2785);
}

// A drag of 100 at sensitivity 100 turns the wheel 5 × 75° a unit: it stops at 15° (full lock left) or 165° (99 %
// right); let go, it closes a quarter of the way each step and snaps straight on the tenth step, within 4.5°.
TEST_F(PlayerInput, TheWheelStopsAtItsEndsAndSpringsBackStraight) {
    scene.UpdateWheelPosition(100, 0, true);
    EXPECT_FLOAT_EQ(scene.m_carInput.wheelAngle, 0.2617994f);
    EXPECT_EQ(player().m_steerInput, -3276);
    scene.UpdateWheelPosition(-100, 0, true);
    EXPECT_FLOAT_EQ(scene.m_carInput.wheelAngle, 2.8797933f);
    EXPECT_EQ(player().m_steerInput, 3243);
    for (int step = 1; step < 10; ++step) {
        scene.UpdateWheelPosition(0, 0, false);
        EXPECT_GT(player().m_steerInput, 0) << step;
    }
    scene.UpdateWheelPosition(0, 0, false);
    EXPECT_EQ(scene.m_carInput.wheelAngle, 1.5707964f);
    EXPECT_EQ(player().m_steerInput, 0);
}

// --- On a loaded race -----------------------------------------------------------------------------------------

TEST_F(RaceTest, ACarStepRunsItsPhasesInOrderAndStopsAfterTheLeadOnceTheRaceEnds) {
    ASSERT_NE(LoadRace({}), nullptr);
    Scene& scene = *game->m_pScene;
    std::vector<eCAR_STEP_PHASE> phases;
    scene.m_carStepObserver = [&phases](eCAR_STEP_PHASE p) { phases.push_back(p); };
    scene.UpdatePhysics();
    const std::vector<eCAR_STEP_PHASE> all{
        CAR_STEP_TRAFFIC,          CAR_STEP_CRASH_SLOW_MOTION, CAR_STEP_BEFORE_COLLISIONS, CAR_STEP_COLLISIONS,
        CAR_STEP_RECORD_INPUT,     CAR_STEP_AFTER_COLLISIONS,  CAR_STEP_CRIME_AND_POINTS,  CAR_STEP_LEAD,
        CAR_STEP_RANKS_AND_SOUNDS, CAR_STEP_COOLDOWNS,         CAR_STEP_END_CHECKS,
    };
    EXPECT_EQ(phases, all);

    phases.clear();
    scene.m_race.raceEndState = 1;
    scene.UpdatePhysics();
    EXPECT_EQ(phases, std::vector<eCAR_STEP_PHASE>(all.begin(), all.begin() + 8));
    scene.m_carStepObserver = nullptr;
}

TEST_F(RaceTest, ThePlayersBrakesRecoverAfter31StepsAndTheLeadIsCreditedOnce) {
    ASSERT_NE(LoadRace({}), nullptr);
    Scene& scene = *game->m_pScene;
    CCar* player = scene.GetPlayerCar();
    ASSERT_NE(player, nullptr);
    player->m_brakeDistance = 50;
    player->m_brakeRecoverFrames = 0;
    player->m_place = 1;
    player->m_clocks.currentLap.SetFramesFromMilliSeconds(2040);
    for (int step = 0; step < 30; ++step) scene.UpdateCars();
    EXPECT_EQ(player->m_brakeDistance, 50);
    scene.UpdateCars();
    EXPECT_EQ(player->m_brakeDistance, 53);
    EXPECT_EQ(player->m_eventCounters[0][POINT_EVENT_TOOK_LEAD], 1);
}

// Each step gives the player's first gear back its loaded length, 60 % of it with the profile's short first gear.
TEST_F(RaceTest, TheFirstGearIsRestoredEachStepAndShortenedByTheProfile) {
    ASSERT_NE(LoadRace({}), nullptr);
    Scene& scene = *game->m_pScene;
    CCar& player = *scene.GetPlayerCar();
    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    player.m_firstGearLength = 1000;
    player.m_gears[1].length = 1;
    scene.UpdateCars();
    EXPECT_EQ(player.m_gears[1].length, 1000);
    profile.m_bShortFirstGear = 1;
    scene.UpdateCars();
    EXPECT_EQ(player.m_gears[1].length, 600);
    profile.m_bShortFirstGear = 0;
}

}  // namespace
