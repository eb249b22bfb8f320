// One logic step of the race's vehicles: the player's pad keys, tilt or on-screen wheel become the car input mask,
// every race car and police car is driven through the vehicle code (before collisions, collisions, after
// collisions), the player's input is recorded for the replay, and the race bookkeeping of the step follows. During
// a replay the same step reads the recorded input instead. Other parts of the race rely on the order of the
// phases, so it is written down here once.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/Game.h"
#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "ids/CfgKeys.h"
#include "input/GamePad.h"
#include "profile/CGameSettings.h"
#include "scene/PointSystem.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_PadRainToggle = 0x200;  // the pad key that toggles the rain

// Brakes of the player's car.
constexpr int32_t k_ReverseDelaySteps = 18;  // steps of holding brake at a standstill before it reverses
constexpr int32_t k_BrakeRecoverSteps = 30;  // steps without braking before the brake efficiency recovers
constexpr int32_t k_BrakeRecoverGain = 3;
constexpr int32_t k_BrakeReleaseLoss = 15;
constexpr int32_t k_BrakeEfficiencyMin = 30;
constexpr int32_t k_BrakeEfficiencyMax = 100;
constexpr int32_t k_ShortFirstGearPercent = 60;  // the profile's short first gear

constexpr int k_SampleSkid = 125;
constexpr int k_SampleScrape = 138;
constexpr int k_LoopSamplePriority = 4;
constexpr int32_t k_ScrapeContacts = COLLISION_WALL | COLLISION_STATIC | COLLISION_BORDER;

constexpr int32_t k_LeadAfterMs = 2000;  // lap time before first place counts as taking the lead
constexpr int32_t k_FullSteering = 4096;
constexpr int32_t k_ReplayMaskBits = 0xFF;
constexpr int32_t k_ReplaySteeringBits = 0xFFFF;

// Angles of the tilt and the on-screen wheel, radians.
constexpr float k_HalfPi = 1.5707964f;
constexpr double k_FullLockTilt = 0.41887903;  // 24°
constexpr float k_WheelTravel = 1.3089969f;    // 75°
constexpr float k_WheelMin = 0.2617994f;       // 15°
constexpr float k_WheelMax = 2.8797933f;       // 165°
constexpr float k_WheelSnap = 0.07853982f;     // 4.5°
constexpr float k_TurningHalfTurn = 3.1415f;
constexpr int32_t k_WheelMinDeflection = 100;
constexpr int32_t k_WheelMaxDeflection = 99;

bool MouseControl() { return CFG::Get(CFG_MOUSE_CONTROL) != 0.0f; }

bool Retires(CCar& car) {
    if ((car.m_stateFlags & CAR_STATE_RETIRE) == 0) return false;
    car.m_stateFlags |= CAR_STATE_OUT_OF_RACE;
    return true;
}

}  // namespace

float Scene::GetTurningCorrection(float a, float m) { return std::sin((a / m) * k_TurningHalfTurn * 0.5f) * m; }

void Scene::NoteCarStepPhase(eCAR_STEP_PHASE phase) {
    if (m_carStepObserver) m_carStepObserver(phase);
}

// --- The step -----------------------------------------------------------------------------------------------------

void Scene::UpdatePhysics() {
    UpdateAIStrategy();
    UpdateAICopsStrategy();
    if (m_pGame != nullptr && m_pGame->IsReplay()) {
        UpdateCarsReplay();
    } else {
        UpdateCars();
    }
}

void Scene::UpdateCars() {
    CCar* player = GetPlayerCar();
    const RoadStruct* road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
    NoteCarStepPhase(CAR_STEP_TRAFFIC);
    GenerateTrafficAroundPlayer(player, road);
    NoteCarStepPhase(CAR_STEP_CRASH_SLOW_MOTION);
    UpdateCrashSlowMotion();
    NoteCarStepPhase(CAR_STEP_BEFORE_COLLISIONS);
    DriveFirstPass(player, road);
    NoteCarStepPhase(CAR_STEP_COLLISIONS);
    UpdateCarCollisions();
    NoteCarStepPhase(CAR_STEP_RECORD_INPUT);
    if (player != nullptr && m_pGame != nullptr && m_pGame->IsRecordingRace()) {
        const int32_t word =
            (player->m_lastMask & k_ReplayMaskBits) | ((player->m_steerInput & k_ReplaySteeringBits) << 8);
        // TODO: Game::RecordInput(word), once the race recorder exists.
        (void)word;
    }
    NoteCarStepPhase(CAR_STEP_AFTER_COLLISIONS);
    DriveSecondPass(player, road);
    if (player != nullptr) FinishPlayerStep(*player);
    if (m_race.raceEndState != 0) return;
    NoteCarStepPhase(CAR_STEP_RANKS_AND_SOUNDS);
    ComputeRanks();
    // TODO: UpdateEngineSound2(player slot, mask), UpdateAISound() and UpdateCopsSound(mask), once the scene
    // sounds exist.
    NoteCarStepPhase(CAR_STEP_COOLDOWNS);
    if (player != nullptr) {
        if (player->m_trafficPass.cooldown != 0) --player->m_trafficPass.cooldown;
        if (player->m_nearMissCooldown != 0) --player->m_nearMissCooldown;
    }
    NoteCarStepPhase(CAR_STEP_END_CHECKS);
    UpdateRaceEndChecks();
}

// The traffic's live stretch follows the player: generated from 10 sections behind its main-track section.
void Scene::GenerateTrafficAroundPlayer(const CCar* player, const RoadStruct* road) {
    if (!m_trafficExists || player == nullptr || road == nullptr || road->m_mainCount <= 0) return;
    const int n = road->m_mainCount;
    const int at = road->ConvertIndexToMainTrack(player->m_section) - k_TrafficPlayerLead;
    TraficGenerate((at % n + n) % n, *road);
}

// Every car before the collisions: the human-driven cars' brake recovery and first gear (its loaded length, or
// 60 % of it with the profile's short first gear), the player's input, the
// AI of the rest; a car asked to retire leaves the race instead.
void Scene::DriveFirstPass(CCar* player, const RoadStruct* road) {
    const CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    for (int i = 0; i < m_cars.Size(); ++i) {
        CCar* car = m_cars[i];
        if (car == nullptr) continue;
        if (car->IsLocalCar()) {
            car->m_gears[1].length = (profile.m_bShortFirstGear != 0)
                                         ? car->m_firstGearLength * k_ShortFirstGearPercent / 100
                                         : car->m_firstGearLength;
            if (++car->m_brakeRecoverFrames > k_BrakeRecoverSteps) {
                car->m_brakeDistance =
                    std::clamp(car->m_brakeDistance + k_BrakeRecoverGain, k_BrakeEfficiencyMin, k_BrakeEfficiencyMax);
                car->m_brakeRecoverFrames = 0;
            }
        }
        if (car == player) {
            const int mask = BuildPlayerInputMask(*car);
            const bool ghostWaiting = g_carRace.raceType == k_RaceTypeGhost && g_carRace.playerControl == 0;
            if (car->m_finished != 0 || ghostWaiting) {
                car->UpdateAIBeforeCollisions(road, m_cars);
            } else {
                car->UpdateBeforeCollisions(mask, road, m_cars);
            }
            car->m_lastMask = mask;
        } else if (!Retires(*car) && car->ShouldUpdateAndRender()) {
            car->UpdateAIBeforeCollisions(road, m_cars);
        }
    }
}

void Scene::DriveSecondPass(CCar* player, const RoadStruct* road) {
    for (int i = 0; i < m_cars.Size(); ++i) {
        CCar* car = m_cars[i];
        if (car == nullptr) continue;
        if (car == player) {
            car->UpdateSkillPoints();
            UpdatePlayerSkillPoints();
            car->UpdateAfterCollisions(road, m_cars);
        } else if (!Retires(*car) && car->ShouldUpdateAndRender() && (car->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0) {
            car->UpdateSkillPoints();
            car->ApplySkillPoints();
            car->UpdateAfterCollisions(road, m_cars);
        }
    }
}

// The lead event goes out while the player's car is first, more than 2 s into its lap, and not yet credited
// with it: the car counts every event it sends, so the lead is credited once.
void Scene::FinishPlayerStep(CCar& player) {
    NoteCarStepPhase(CAR_STEP_CRIME_AND_POINTS);
    player.UpdateCrimeLevel();
    if (m_pGame != nullptr && m_pGame->m_pPointSystem) m_pGame->m_pPointSystem->UpdatePointMessage();
    NoteCarStepPhase(CAR_STEP_LEAD);
    if (player.m_place == 1 && player.m_eventCounters[0][POINT_EVENT_TOOK_LEAD] == 0 &&
        player.m_clocks.currentLap.GetTimeInMilliSeconds() > k_LeadAfterMs) {
        player.NotifyEvent(POINT_EVENT_TOOK_LEAD, 1);
    }
}

// --- The player's input -----------------------------------------------------------------------------------------

int Scene::BuildPlayerInputMask(CCar& player) {
    const GamePadManager* pad = m_pGame != nullptr ? m_pGame->m_pGamePadManager.get() : nullptr;
    const int held = pad != nullptr ? pad->GetKeys() : 0;
    const int pressed = pad != nullptr ? pad->GetKeysPressed() : 0;
    const bool braking = (held & PAD_KEY_BRAKE) != 0;
    int mask = 0;
    if ((held & k_PadRainToggle) != 0) Debug_ToggleRain();
    if ((held & PAD_KEY_GAS) != 0 && !braking) mask |= CAR_INPUT_ACCELERATE;
    if (!braking) {
        if ((pressed & PAD_KEY_NITRO) != 0) mask |= CAR_INPUT_NITRO;
        if ((held & PAD_KEY_NITRO) != 0) mask |= CAR_INPUT_ACCELERATE;
    }
    if (braking) mask |= CAR_INPUT_BRAKE;
    const int mode = CSingleton<CGameSettings>::GetInstance()->m_nControlMode;
    if (mode == CONTROL_MODE_2) {
        if ((held & PAD_KEY_STEER_LEFT) != 0) mask |= CAR_INPUT_LEFT;
        if ((held & PAD_KEY_STEER_RIGHT) != 0) mask |= CAR_INPUT_RIGHT;
    }
    // In mode 0 the analog steering comes from the on-screen wheel, which the in-race state moves each step.
    if (mode == CONTROL_MODE_1 || MouseControl()) ProcessPhoneRotationAngle();
    PlayerBrakes(player, mask);
    if (player.m_fSpeed < 0.0f) mask &= ~CAR_INPUT_BRAKE;  // rolling backwards: no brake on the reverse
    return mask;
}

// Braking while moving arms the reverse delay; at a standstill the brake turns into reverse once it runs out.
// Each release after braking costs brake efficiency, which recovers while the brake rests.
void Scene::PlayerBrakes(CCar& player, int& mask) {
    if ((mask & CAR_INPUT_BRAKE) != 0) {
        if (player.m_fSpeed > 0.0f) {
            m_carInput.reverseDelay = k_ReverseDelaySteps;
        } else if (m_carInput.reverseDelay == 0 || --m_carInput.reverseDelay == 0) {
            mask |= CAR_INPUT_REVERSE;
        }
        player.m_brakeRecoverFrames = 0;
        player.m_brakeLatch = 1;
        if (player.m_fSpeed > 0.0f) {
            if (!carsvc::IsSamplePlaying(k_SampleSkid))
                carsvc::PlaySample(k_SampleSkid, k_LoopSamplePriority, 100, true);
        } else {
            carsvc::StopSample(k_SampleSkid);
        }
        return;
    }
    m_carInput.reverseDelay = 0;
    if (player.m_brakeLatch != 0) {
        player.m_brakeDistance =
            std::clamp(player.m_brakeDistance - k_BrakeReleaseLoss, k_BrakeEfficiencyMin, k_BrakeEfficiencyMax);
    }
    carsvc::StopSample(k_SampleSkid);
    player.m_brakeLatch = 0;
}

int Scene::SteeringRange(const CCar& player) const {
    const auto l0 = static_cast<int32_t>(static_cast<float>(k_FullSteering) * m_carInput.rangeStandstill / 100.0f);
    const auto l1 = static_cast<int32_t>(static_cast<float>(k_FullSteering) * m_carInput.rangeTopSpeed / 100.0f);
    const float speedShare = player.m_topSpeed != 0 ? player.m_fSpeed / static_cast<float>(player.m_topSpeed) : 0.0f;
    return static_cast<int32_t>(static_cast<float>(l0) + static_cast<float>(l1 - l0) * speedShare);
}

// The tilt steers with a sine response that reaches full lock at 24°; the linear value of the whole tilt, two
// steps late, rolls the race camera.
void Scene::ProcessPhoneRotationAngle() {
    CCar* player = GetPlayerCar();
    if (m_pCamera != nullptr && m_pCamera->m_view == CAMERA_VIEW_INTRO) m_carInput.tilt = 0.0f;
    m_carInput.tilt *= static_cast<float>(CSingleton<CGameSettings>::GetInstance()->m_nTiltSensitivity) / 100.0f;
    const int orientation = m_pGame != nullptr ? m_pGame->m_nOrientation : k_StartOrientation;
    if (player == nullptr || orientation == -1 || (player->m_stateFlags & CAR_STATE_AIRBORNE) != 0) return;
    const int32_t v = SteeringRange(*player);
    const float tilt = m_carInput.tilt;
    const float magnitude = std::fabs(tilt);
    auto s = static_cast<int32_t>(static_cast<float>(v) * std::min(magnitude, k_HalfPi) / k_HalfPi);
    const float shaped = GetTurningCorrection(std::min(magnitude, static_cast<float>(k_FullLockTilt)),
                                              static_cast<float>(k_FullLockTilt));
    auto r = static_cast<int32_t>(static_cast<double>(v) * static_cast<double>(shaped) / k_FullLockTilt);
    if (tilt > 0.0f) {
        s = -s;
        r = -r;
    }
    if (orientation == 2 || orientation == 3) {
        s = -s;
        r = -r;
    }
    if (!MouseControl()) {
        std::copy(m_carInput.rollHistory.begin() + 1, m_carInput.rollHistory.end(), m_carInput.rollHistory.begin());
        m_carInput.rollHistory[2] = s;
        m_carInput.cameraRoll = m_carInput.rollHistory[0];
    } else {
        m_carInput.cameraRoll = 0;
    }
    player->m_steerInput = r;
    if (v != 0) m_carInput.wheelAngle = k_HalfPi + static_cast<float>(r) * k_WheelTravel / static_cast<float>(v);
}

// The on-screen wheel turns with the finger and springs back to straight ahead when let go.
void Scene::UpdateWheelPosition(int dx, int dy, bool dragging) {
    (void)dy;
    CCar* player = GetPlayerCar();
    float& angle = m_carInput.wheelAngle;
    int32_t deflection = -1;
    if (!dragging) {
        angle = (48.0f * angle + 8.0f * 3.1415927f) / 64.0f;
        if (std::fabs(angle - k_HalfPi) < k_WheelSnap) angle = k_HalfPi;
    } else {
        const float sensitivity = static_cast<float>(CSingleton<CGameSettings>::GetInstance()->m_nTiltSensitivity);
        const auto f = static_cast<int32_t>((sensitivity - 50.0f) / 100.0f * 5.0f + 3.0f);
        const int32_t push = dx * f;
        const int32_t k = std::abs(push);
        if (k != 0) {
            const float turn = k_WheelTravel * static_cast<float>(k) / 100.0f;
            angle += push > 0 ? -turn : turn;
        }
        if (angle < k_WheelMin) {
            angle = k_WheelMin;
            deflection = k_WheelMinDeflection;
        } else if (angle > k_WheelMax) {
            angle = k_WheelMax;
            deflection = k_WheelMaxDeflection;
        }
    }
    if (deflection < 0) deflection = static_cast<int32_t>(std::fabs(angle - k_HalfPi) * 100.0f / k_WheelTravel);
    if (player == nullptr) return;
    const int32_t steering = SteeringRange(*player) * deflection / 100;
    player->m_steerInput = angle < k_HalfPi ? -steering : (angle == k_HalfPi ? 0 : steering);
}

void Scene::Debug_ToggleRain() {
    // TODO: rain of weather type 1 (CWeatherManager::Enable with a duration of 9999999) when the weather is off,
    // else its fade-out over 11 × the logical rate steps, once the weather exists.
}

// --- The replay step ----------------------------------------------------------------------------------------------

void Scene::UpdateCarsReplay() {
    CCar* player = GetPlayerCar();
    const RoadStruct* road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
    for (int i = 0; i < m_cars.Size(); ++i) {
        CCar* car = m_cars[i];
        if (car == nullptr) continue;
        car->m_collisionBodyBuilt = 0;
        car->ComputeCollisionBody();
        const bool active = car->ShouldUpdateAndRender();
        if (car == player && active && car->IsPlayerCar()) {
            int mask = 0;  // TODO: Game::GetReplayInput(), the recorded input, once the race recorder exists.
            PlayerBrakes(*car, mask);
            car->UpdateSectionAndGroundY(road, true);
            car->UpdateReplayCarParameters(mask, road, m_cars);
            // TODO: UpdateEngineSound2(player slot, mask), UpdateAISound() and UpdateCopsSound(mask), once the
            // scene sounds exist.
            if ((car->m_collisionFlags & k_ScrapeContacts) != 0 && !carsvc::IsSamplePlaying(k_SampleScrape)) {
                carsvc::PlaySample(k_SampleScrape, k_LoopSamplePriority, 100, true);
            }
        } else if (active && (car->m_isPolice == 0 || car->IsLocalCar())) {
            car->UpdateReplayCarParameters(0, road, m_cars);
        }
    }
    if (m_pMap != nullptr) m_pMap->CollideCarsWithBGObjects(m_cars);
    CollideCarsWithDynamicObjects();
}
