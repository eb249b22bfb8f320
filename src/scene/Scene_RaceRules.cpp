// The race rules: the start countdown, the places of the race cars, the end tests of the twelve race types, the
// steps that close a race and hand it over to the race summary or the end-race screen, the followed car's
// skill-point messages and the ghost of race type 4. The car step calls the places and the end checks once a
// logic step; the frame update runs the start sequence and the end-of-race state machine.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/text/String16.h"
#include "Lib3D/text/StringManager.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "ids/RaceTypes.h"
#include "input/GamePad.h"
#include "input/TouchScreen.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

// Places the rules give.
constexpr int k_PlaceWon = 1;
constexpr int k_PlaceLost = 4;
constexpr int k_LastPodiumPlace = 3;  // race type 1 is won in places 1-3

// Loss reason texts (pack 0); 1660-1662 and 1664 are formats of formatted numbers.
constexpr int k_StrLostNormal = 1657;
constexpr int k_StrLostLastMan = 1658;
constexpr int k_StrLostDuel = 1659;
constexpr int k_StrLostDrift = 1660;      // the drift total and the target
constexpr int k_StrLostVigilante = 1661;  // the takedowns and the target
constexpr int k_StrLostCash = 1662;       // the race money and the target
constexpr int k_StrLostTime = 1663;
constexpr int k_StrLostEscape = 1664;  // the bust limit
constexpr int k_StrDriftBonus = 36;
constexpr int k_StrLapBonus = 37;

// Sounds.
constexpr int k_SampleFinish = 143;
constexpr int k_SampleWon = 193;
constexpr int k_SampleWheelSpin = 131;  // at GO when the player revs above k_WheelSpinRpm
constexpr int k_MusicWon = 3;
constexpr int k_WheelSpinRpm = 2500;

// Timings.
constexpr int32_t k_StageMs = 980;            // one countdown stage
constexpr int32_t k_EndCounterIdle = 100000;  // so that the first step after the end hands over at once
constexpr int k_EndWaitSeconds = 10;          // the end screen comes by itself after this long
constexpr int k_SkillMessageSeconds = 2;
constexpr int32_t k_NoGhostLap = 0x7FFFFFFF;

constexpr size_t k_NumberUnits = services::k_NumberTextSize;

int Fps(const Game* game) { return game != nullptr ? game->m_clock.logicalRate : k_LogicalRate; }

const str16::unit* Text(int id) {
    static const str16::unit k_Empty[] = {0};
    const str16::unit* text = GetStringShort(id, 0);
    return text != nullptr ? text : k_Empty;
}

// A number as the game shows it, in 16-bit units.
void FormatNumberText(int n, std::array<str16::unit, k_NumberUnits>& out) {
    str16::strcpy(out.data(), out.size(), Game::FormatNumber(n));
}

int RaceType(const CMap* map) { return map != nullptr ? map->m_raceType : RACE_TYPE_NORMAL; }

// The takedowns of rivals the car has scored.
int VigilanteCount(const CCar& car) {
    return car.m_eventCounters[0][POINT_EVENT_TAKEDOWN] + car.m_eventCounters[0][POINT_EVENT_TAKEDOWN_TRIPLE];
}

void StartSample(const Game* game, int id) {
    if (game != nullptr && game->m_pSoundManager != nullptr) SoundManager::SampleStart(id, false, k_EffectPriority);
}

}  // namespace

// --- The rules --------------------------------------------------------------------------------------------------

void Scene::FormatRaceText(RaceText& out, const str16::unit* format, const int* numbers, int count) {
    std::array<std::array<str16::unit, k_NumberUnits>, 2> args{};
    for (int i = 0; i < count && i < 2; ++i) FormatNumberText(numbers[i], args[static_cast<size_t>(i)]);
    str16::sprintf(out.data(), out.size(), format, args[0].data(), args[1].data());
}

void Scene::LoseRace(int& place, int textId, const int* numbers, int count) {
    place = k_PlaceLost;
    FormatRaceText(m_rules.lossReason, Text(textId), numbers, count);
}

bool Scene::isGameFinished(bool& finished, bool& won, int& place) {
    finished = false;
    won = false;
    CCar* player = GetPlayerCar();
    if (player == nullptr || m_pMap == nullptr) return false;
    place = player->m_place;
    if (m_rules.winLatch == 0) m_rules.lapCompleted = 0;
    if (m_rules.lastSeenLaps == -1) m_rules.lastSeenLaps = player->m_laps;
    if (player->m_laps != m_rules.lastSeenLaps) {
        m_rules.lastSeenLaps = player->m_laps;
        m_rules.lapCompleted = 1;
    }
    const int gameLaps = m_pGame != nullptr ? m_pGame->m_params.laps : m_pMap->m_laps;
    const bool lapsDone = player->m_laps >= gameLaps;
    const SceneInfo* info = nullptr;
    if (m_pGame != nullptr) {
        const size_t index = static_cast<size_t>(Game::GetSceneIndex(m_pGame->m_params.sceneId));
        if (index < m_pGame->m_tables.scenes.size()) info = &m_pGame->m_tables.scenes[index];
    }
    const SceneInfo none{};
    const SceneInfo& targets = info != nullptr ? *info : none;
    const auto win = [&] {
        finished = true;
        won = true;
        place = k_PlaceWon;
    };
    const auto lose = [&](int textId, int a, int b, int count) {
        finished = true;
        const int numbers[2] = {a, b};
        LoseRace(place, textId, numbers, count);
    };
    // A target race: won when the target stands at a lap's end, lost when the laps end first.
    const auto targetRace = [&](int total, int target, int textId) {
        if (m_rules.lapCompleted != 0 && total >= target) {
            win();
            m_rules.winLatch = 1;
        } else if (lapsDone) {
            lose(textId, total, target, 2);
        }
    };
    switch (RaceType(m_pMap.get())) {
        case RACE_TYPE_NORMAL:
            if (lapsDone) {
                finished = true;
                won = player->m_place >= 1 && player->m_place <= k_LastPodiumPlace;
                if (!won) FormatRaceText(m_rules.lossReason, Text(k_StrLostNormal), nullptr, 0);
            }
            break;
        case RACE_TYPE_LAST_MAN: {
            const int n = m_pMap->m_carsInRace;
            if (lapsDone && player->m_place == 1) {
                win();
            } else if (n >= 2 && n <= k_RaceCarSlots && player->m_place == n) {
                const CCar* ahead = m_raceCars[static_cast<size_t>(m_rules.placeTable[static_cast<size_t>(n - 2)])];
                if (ahead != nullptr && ahead->m_laps > player->m_laps) lose(k_StrLostLastMan, 0, 0, 0);
            }
            break;
        }
        case RACE_TYPE_DUEL:
            if (lapsDone) {
                if (player->m_place == 1) {
                    win();
                } else {
                    lose(k_StrLostDuel, 0, 0, 0);
                }
            }
            break;
        case RACE_TYPE_DRIFT:
            targetRace(m_rules.raceDriftTotal, targets.driftTarget, k_StrLostDrift);
            break;
        case RACE_TYPE_VIGILANTE:
            if (VigilanteCount(*player) >= targets.takedownTarget) {
                win();
            } else if (lapsDone || AllOpponentsHaveFinishedRace()) {
                lose(k_StrLostVigilante, VigilanteCount(*player), targets.takedownTarget, 2);
            }
            break;
        case RACE_TYPE_ESCAPE:
            if (player->m_scene.busts >= targets.bustsLimit) {
                lose(k_StrLostEscape, targets.bustsLimit, 0, 1);
            } else if (lapsDone) {
                win();
            }
            break;
        case RACE_TYPE_TIME_TRIAL:
            if (player->m_clocks.raceTime.GetTimeInMilliSeconds() / 1000 > targets.timeLimit) {
                lose(k_StrLostTime, 0, 0, 0);
            } else if (lapsDone) {
                win();
            }
            break;
        case RACE_TYPE_CASH:
            targetRace(player->m_scene.cash, targets.cashTarget, k_StrLostCash);
            break;
        case RACE_TYPE_ACADEMY:
            if (lapsDone) win();
            break;
        default:  // 3 and 4 run until the player leaves; 11 ends by the laps of the road map, not won
            break;
    }
    return finished;
}

bool Scene::isGameFinished() {
    bool finished = false;
    bool won = false;
    int place = 0;
    return isGameFinished(finished, won, place);
}

bool Scene::AllOpponentsHaveFinishedRace() const {
    const CCar* player = GetPlayerCar();
    for (int i = 0; i < m_cars.Size(); ++i) {
        const CCar* car = m_cars[i];
        if (car == nullptr || car == player) continue;
        if ((car->m_isPolice == 0 || car->IsLocalCar()) && car->m_finished == 0) return false;
    }
    return true;
}

// Unfinished cars (and every car in race type 2) by their progress, larger ahead; outside race type 2 finished
// cars first, by smaller race time. Equal keys keep their order.
void Scene::ComputeRanks() {
    if (m_pMap == nullptr) return;
    const bool byProgress = RaceType(m_pMap.get()) == RACE_TYPE_LAST_MAN;
    const int n = std::clamp(m_pMap->m_carCount, 0, k_RaceCarSlots);
    std::array<int32_t, k_RaceCarSlots> order{};
    std::array<int32_t, k_RaceCarSlots> key{};
    std::array<bool, k_RaceCarSlots> done{};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        CCar* car = m_raceCars[static_cast<size_t>(i)];
        if (car == nullptr) continue;
        done[static_cast<size_t>(i)] = !byProgress && car->m_finished != 0;
        key[static_cast<size_t>(i)] =
            done[static_cast<size_t>(i)] ? car->m_clocks.raceTime.m_frames : car->GetAbsoluteRacePosition();
        order[static_cast<size_t>(count++)] = i;
    }
    const auto before = [&](int a, int b) {  // b belongs before a
        if (done[static_cast<size_t>(a)] != done[static_cast<size_t>(b)]) return done[static_cast<size_t>(b)];
        if (done[static_cast<size_t>(a)]) return key[static_cast<size_t>(b)] < key[static_cast<size_t>(a)];
        return key[static_cast<size_t>(b)] > key[static_cast<size_t>(a)];
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int j = 0; j + 1 < count; ++j) {
            if (before(order[static_cast<size_t>(j)], order[static_cast<size_t>(j + 1)])) {
                std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(j + 1)]);
                swapped = true;
            }
        }
    }
    for (int p = 0; p < count; ++p) {
        const int index = order[static_cast<size_t>(p)];
        m_raceCars[static_cast<size_t>(index)]->m_place = p + 1;
        m_rules.placeTable[static_cast<size_t>(p)] = index;
    }
}

// --- End of the race --------------------------------------------------------------------------------------------

// Race type 2: the last car drops out when the car just ahead has completed more laps; the player's car is
// left to the rule, which loses the race.
void Scene::EliminateLastCar() {
    int& n = m_pMap->m_carsInRace;
    if (n < 2 || n > k_RaceCarSlots) return;  // the check reads place n − 1
    CCar* last = m_raceCars[static_cast<size_t>(m_rules.placeTable[static_cast<size_t>(n - 1)])];
    const CCar* ahead = m_raceCars[static_cast<size_t>(m_rules.placeTable[static_cast<size_t>(n - 2)])];
    if (last == nullptr || ahead == nullptr || last == GetPlayerCar() || ahead->m_laps <= last->m_laps) return;
    if (CarSceneObject* body =
            m_carBodies.raceCars[static_cast<size_t>(m_rules.placeTable[static_cast<size_t>(n - 1)])].get()) {
        body->RemoveSmokeEmitters();
    }
    last->CleanEmitters();
    last->m_stateFlags |= CAR_STATE_OUT_OF_RACE;
    --n;
}

void Scene::UpdateRaceEndChecks() {
    CCar* player = GetPlayerCar();
    if (player == nullptr || m_pMap == nullptr) return;
    const bool wasFinished = player->m_finished != 0;
    const int type = RaceType(m_pMap.get());
    if (type == RACE_TYPE_LAST_MAN) EliminateLastCar();
    bool over = false;
    if (type != RACE_TYPE_POINTS && type != RACE_TYPE_GHOST) {
        bool finished = false;
        bool won = false;
        isGameFinished(finished, won, player->m_place);
        player->m_finished = finished ? 1 : 0;
        const int n = std::clamp(m_pMap->m_carCount, 0, k_RaceCarSlots);
        for (int i = 0; i < n; ++i) {
            CCar* car = m_raceCars[static_cast<size_t>(i)];
            if (car != nullptr && car->m_laps >= m_pMap->m_laps) car->m_finished = 1;
        }
        if (player->m_finished != 0) {
            for (int i = 0; i < n; ++i) {
                if (m_raceCars[static_cast<size_t>(i)] != nullptr) m_raceCars[static_cast<size_t>(i)]->m_finished = 1;
            }
            over = true;
        }
    }
    if (!wasFinished && player->m_finished != 0) {
        StartSample(m_pGame, k_SampleFinish);
        for (int i = 0; i < k_RaceCarSlots; ++i) {
            CCar* car = m_raceCars[static_cast<size_t>(i)];
            if (car != nullptr && car != player) car->StopEngineSounds();
        }
    }
    if (over) CloseRace(*player);
}

void Scene::CloseRace(CCar& player) {
    if (m_pGame != nullptr && m_pGame->IsRecordingRace()) m_pGame->EndRecordRace();
    if (m_race.raceEndState != k_EndRacing) return;
    player.StopEngineSounds();
    // TODO: UpdateEngineSound2 once more with no input, once the scene sounds exist.
    if (m_pGame != nullptr) {
        m_pGame->StopAllAudio();
        m_pGame->StopMusic(true);
        if (m_pGame->GameWonByType()) {
            // The race-won track is loaded as the current music, then played once.
            m_pGame->CreateMusic(k_MusicWon);
            m_pGame->PlayMusic(false, true);
            if (m_pGame->m_pSoundManager != nullptr && SoundManager::SamplePlaying(k_SampleWon) == -1)
                StartSample(m_pGame, k_SampleWon);
        }
    }
    for (CCar* cop : m_cops) {
        if (cop != nullptr) cop->m_stateFlags |= CAR_STATE_OUT_OF_RACE;
    }
    m_rules.raceOverTrophy = 1;
    g_carRace.raceOver = 1;
    m_race.raceEndState = k_EndJustEnded;
}

void Scene::UpdateEndOfRace() {
    EndFinishedReplay();
    CCar* player = GetPlayerCar();
    switch (m_race.raceEndState) {
        case k_EndRacing:
            m_rules.endCounter = k_EndCounterIdle;
            break;
        case k_EndJustEnded: {
            if (player != nullptr) player->StopEngineSounds();
            // TODO: UpdateEngineSound2 with no input, once the scene sounds exist.
            if (m_pGame != nullptr && m_pGame->IsReplay()) {
                m_race.raceEndState = k_EndHandOverDue;
                break;
            }
            ++m_rules.endCounter;
            const GamePadManager* pad = m_pGame != nullptr ? m_pGame->m_pGamePadManager.get() : nullptr;
            const bool tapped = pad != nullptr && (pad->GetKeys() & PAD_KEY_CONTINUE) != 0;
            if (tapped || m_rules.endCounter > k_EndWaitSeconds * Fps(m_pGame)) {
                CTouchScreen::ClearEvents();
                m_rules.endCounter = 0;
                m_race.raceEndState = k_EndHandOverDue;
            }
            break;
        }
        case k_EndHandOverDue:
            HandOver();
            break;
        default:
            break;
    }
}

void Scene::HandOver() {
    if (RaceType(m_pMap.get()) == RACE_TYPE_GHOST) {
        m_ghost.recordCount = 0;
        m_ghost.playbackIndex = 0;
    }
    if (m_pSparkPool != nullptr) m_pSparkPool->Cleanup();
    if (CCar* player = GetPlayerCar(); player != nullptr) player->StopEngineSounds();
    if (m_pGame != nullptr) {
        m_pGame->StopAllAudio();
        m_pGame->StopMusic(true);
    }
    const bool career = m_pGame != nullptr && m_pGame->m_params.career != 0;
    if (RaceType(m_pMap.get()) == RACE_TYPE_ACADEMY) {
        m_rules.handOver = HAND_OVER_END_RACE_SCREEN;  // TODO: push a new GS_EndRaceScreen, once it exists
    } else if (career && m_pGame->GameWonByType()) {
        // TODO: push a new GS_RaceSummary with the player's best lap time and place, once it exists
        m_rules.handOver = HAND_OVER_RACE_SUMMARY;
    } else {
        m_rules.handOver = HAND_OVER_END_RACE_SCREEN;  // TODO: push a new GS_EndRaceScreen, once it exists
    }
    m_race.raceEndState = k_EndHandedOver;
}

void Scene::EndFinishedReplay() {
    if (m_pGame == nullptr || !m_pGame->IsReplay()) return;
    // TODO: once the race recorder exists, when Game::IsReplayEnded(): the player's engine sounds, all sounds and
    // the music stop and a new GS_EndRaceScreen is pushed.
}

// --- The start sequence -----------------------------------------------------------------------------------------

void Scene::UpdateRaceStart() {
    CCar* player = GetPlayerCar();
    const int32_t now = GetCurrentTimeMiliseconds();
    if (m_race.startStage < k_StageCountdown) {
        if (--m_race.startCountdown == 0) {
            ++m_race.startStage;
            m_race.startSoundPlayed = false;
            m_race.startCountdown = Fps(m_pGame) / 2;
            if (m_race.startStage == k_StageCountdown) {
                m_rules.stageTimeMs = now;
                if (player != nullptr) player->StartEngineSounds();
                // The countdown releases the race camera from the intro to the player's view.
                m_cameraFrame.raceStarted = true;
                if (m_pCamera != nullptr) m_pCamera->RestoreBaseView();
            }
        }
    } else {
        // TODO: UpdateStartRaceSounds(), the countdown sounds, once the scene sounds exist.
        // GO is the last stage: a start signal that comes later than a stage after it still ends the sequence.
        if (m_race.startStage != k_StageGo && now - m_rules.stageTimeMs > k_StageMs) {
            m_rules.stageTimeMs = now;
            m_race.startSoundPlayed = false;
            if (m_race.startStage >= k_StageLastCount) {
                StartGo(player);
            } else {
                ++m_race.startStage;
            }
        }
    }
    if (m_race.startCountdown == 1 && m_race.startStage == k_StageGo) {
        ResetCarClocksAtStart();
        m_race.startCountdown = 0;
        debug_out("GOOOOO!\n");
    }
    g_carRace.startCountdown = m_race.startCountdown;
    g_carRace.racePhase = m_race.startStage;
    UpdatePhysics();
    if (m_cameraUpdate != 0) UpdateCamera(false);
    UpdateCarsMatrices(0);
    UpdateTrafficCarsMatrices(0);
    UpdateBlockingCarsMatrices(0);
}

void Scene::StartGo(CCar* player) {
    m_race.startStage = k_StageGo;
    m_race.startCountdown = 0;
    // TODO: the GO sound, once the scene sounds exist.
    for (CCar* car : m_raceCars) {
        if (car != nullptr) car->StartEngineSounds();
    }
    if (player != nullptr && player->m_rpm > k_WheelSpinRpm) StartSample(m_pGame, k_SampleWheelSpin);
}

// A script's start signal within a stage of GO: every car's clocks start afresh and a car already rolling keeps
// a quarter of its working top speed.
void Scene::ResetCarClocksAtStart() {
    const auto restart = [](CCar* car) {
        if (car == nullptr) return;
        car->m_clocks.raceTime = CCarTiming{};
        car->m_clocks.currentLap = CCarTiming{};
        car->m_clocks.extra = CCarTiming{};
        if (car->m_fSpeed != 0.0f) car->m_fSpeed = static_cast<float>(car->m_maxSpeed / 4);
    };
    for (CCar* car : m_raceCars) restart(car);
    for (CCar* car : m_cops) restart(car);
}

// --- Skill-point messages ---------------------------------------------------------------------------------------

int Scene::FollowedCarIndex() const {
    const int followed = m_cameraFrame.followedCar;
    if (followed >= 0) return followed;
    return m_pMap != nullptr ? m_pMap->m_playerIndex : 0;
}

// The message's life is counted down here, a step at a time, and not by the HUD that draws it: the drift points
// wait for the message to end before they count toward the race's drift total, so a race that draws no HUD (race
// type 12, a race run headless) would otherwise never credit a drift after its first lap bonus. The HUD reads the
// life only to fade the text.
void Scene::UpdatePlayerSkillPoints() {
    if (m_rules.skillMessageFrames > 0) {
        --m_rules.skillMessageFrames;
        return;
    }
    const int index = FollowedCarIndex();
    CCar* car = index >= 0 && index < m_cars.Size() ? m_cars[index] : nullptr;
    if (car == nullptr) return;
    auto& words = car->m_skillPoints;
    if ((car->m_stateFlags & k_CarStateDrifting) == 0 && words[k_SkillDriftPending] != 0) {
        const int32_t points = words[k_SkillDriftPending];
        words[k_SkillTotal] += points;
        m_rules.raceDriftTotal += points;
        words[k_SkillDriftPending] = 0;
        str16::sprintf(m_rules.skillMessage.data(), m_rules.skillMessage.size(), "%s %d", Text(k_StrDriftBonus),
                       points);
        m_rules.skillMessageFrames = 0;  // prepared, not shown
    } else if (words[k_SkillTopSpeedPoints] != 0) {
        // the top-speed bonus waits
    } else if (words[k_SkillOvertaking] != 0) {
        words[k_SkillTotal] += words[k_SkillOvertaking];
        words[k_SkillOvertaking] = 0;
    } else if (words[k_SkillLapPoints] != 0) {
        words[k_SkillTotal] += words[k_SkillLapPoints];
        words[k_SkillLapPoints] = 0;
        std::array<str16::unit, services::k_TimeTextSize> best{};
        if (m_pGame != nullptr)
            m_pGame->FormatPrecisionTime(static_cast<unsigned>(car->m_clocks.bestLap.GetTimeInMilliSeconds()),
                                         best.data(), true);
        str16::sprintf(m_rules.skillMessage.data(), m_rules.skillMessage.size(), "%s %s", Text(k_StrLapBonus),
                       best.data());
        m_rules.skillMessageFrames = k_SkillMessageSeconds * Fps(m_pGame);
    }
    words[k_SkillTotal] = std::max(words[k_SkillTotal], 0);
}

// --- Reset and the ghost ----------------------------------------------------------------------------------------

void Scene::ResetRaceRules() {
    m_rules = SceneRaceRules{};
    g_carRace.raceOver = 0;
    g_carRace.playerControl = RaceType(m_pMap.get()) == RACE_TYPE_GHOST ? 0 : 1;
}

void Scene::InitGhost() {
    m_ghost.recordCount = 0;
    m_ghost.playbackIndex = 0;
    m_ghost.bestLapMs = k_NoGhostLap;
    std::fill(m_ghost.recordedPositions.begin(), m_ghost.recordedPositions.end(), Vector3d{});
    std::fill(m_ghost.recordedOrientations.begin(), m_ghost.recordedOrientations.end(), Quat{});
    std::fill(m_ghost.recordedTimesMs.begin(), m_ghost.recordedTimesMs.end(), 0);
    std::fill(m_ghost.playbackPositions.begin(), m_ghost.playbackPositions.end(), Vector3d{});
    std::fill(m_ghost.playbackOrientations.begin(), m_ghost.playbackOrientations.end(), Quat{});
    std::fill(m_ghost.playbackTimesMs.begin(), m_ghost.playbackTimesMs.end(), 0);
}

// The AI drives the player's car up to the first pass over section 0; from there the player drives and each step
// of the lap is recorded.
void Scene::UpdateGhostRecording() {
    if (RaceType(m_pMap.get()) != RACE_TYPE_GHOST) return;
    CCar* player = GetPlayerCar();
    CarSceneObject* body = m_carBodies.player;
    if (player == nullptr || body == nullptr) return;
    if (!m_carBodies.ghostRunStarted) {
        if (player->m_section != 0 || m_ghost.recordCount != 0) {
            g_carRace.playerControl = 0;
            return;
        }
        player->m_clocks.currentLap = CCarTiming{};
        m_carBodies.ghostRunStarted = true;
        g_carRace.playerControl = 1;
    }
    if (m_ghost.recordCount >= k_GhostRecordSteps) return;
    const auto i = static_cast<size_t>(m_ghost.recordCount++);
    body->m_worldMatrix.GetTranslation(m_ghost.recordedPositions[i]);
    body->m_worldMatrix.GetQuaternion(m_ghost.recordedOrientations[i]);
    const CCar* first = m_raceCars[0];
    m_ghost.recordedTimesMs[i] = first != nullptr ? first->m_clocks.currentLap.GetTimeInMilliSeconds() : 0;
}

void Scene::GhostLapCompleted(bool best, int lapMs) {
    if (best) {
        m_ghost.playbackPositions = m_ghost.recordedPositions;
        m_ghost.playbackOrientations = m_ghost.recordedOrientations;
        m_ghost.playbackTimesMs = m_ghost.recordedTimesMs;
        m_ghost.bestLapMs = lapMs;
        // The frame's ghost pass finds its samples by these times.
        m_render.ghostTimesMs = m_ghost.playbackTimesMs;
        m_render.ghostSamples = m_ghost.recordCount;
    }
    m_ghost.recordCount = 0;
    m_ghost.playbackIndex = 0;
}

void Scene::InterpolateGhostCar(int i, float t) {
    CarSceneObject* ghost = m_carBodies.ghost.get();
    if (ghost == nullptr || i < 0 || i + 1 >= k_GhostRecordSteps) return;
    const Quat& qa = m_ghost.playbackOrientations[static_cast<size_t>(i)];
    const Quat& qb = m_ghost.playbackOrientations[static_cast<size_t>(i + 1)];
    Quat q(qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t, qa.z + (qb.z - qa.z) * t, qa.w + (qb.w - qa.w) * t);
    const float length = q.Module();
    if (length > 0.0f) q /= length;
    const Vector3d& pa = m_ghost.playbackPositions[static_cast<size_t>(i)];
    const Vector3d& pb = m_ghost.playbackPositions[static_cast<size_t>(i + 1)];
    CMatrix& m = ghost->m_worldMatrix;
    m.LoadIdentity();
    m.SetQuaternion(q.x, q.y, q.z, q.w);
    m.SetTranslation(pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t, pa.z + (pb.z - pa.z) * t);
}

void Scene::GetNextCar() {
    const int n = m_cars.Size();
    if (n == 0) return;
    const int start = FollowedCarIndex();
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        const CCar* car = m_cars[i];
        if (car != nullptr && (car->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0) {
            m_cameraFrame.followedCar = i;
            return;
        }
    }
}

// --- Road distances ---------------------------------------------------------------------------------------------

namespace {

int32_t StraightDistance(const Vector4s& a, const Vector4s& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

// From a section's reference point to that of the next main-track section (section 0 after the last).
int Scene::ComputeSectionLength(int section) {
    if (m_pMap == nullptr) return 0;
    const RoadStruct& road = *m_pMap->GetRoad();
    if (!road.IsValidIndex(section) || road.m_mainCount <= 0) return 0;
    const int next =
        road.ConvertIndexToMainTrack(section) + 1 < road.m_mainCount ? road.ConvertIndexToMainTrack(section) + 1 : 0;
    return StraightDistance(road.GetSectionRef(section).Centre(), road.GetSectionRef(next).Centre());
}

// From a position on the section to the next section's reference point (forward) or to its own.
int Scene::ComputeSectionLengthFromCar(int section, Vector4s position, bool forward) {
    if (m_pMap == nullptr) return 0;
    const RoadStruct& road = *m_pMap->GetRoad();
    if (!road.IsValidIndex(section) || road.m_mainCount <= 0) return 0;
    int reference = section;
    if (forward) {
        const int main = road.ConvertIndexToMainTrack(section);
        reference = main + 1 < road.m_mainCount ? main + 1 : 0;
    }
    return StraightDistance(position, road.GetSectionRef(reference).Centre());
}

// Positive when b is ahead of a: whole sections between them plus the pieces from each car to the neighbouring
// reference point; on the same section and lap the straight distance.
int Scene::ComputeDistanceOnRoadBetween(CCar* a, CCar* b) {
    if (m_pMap == nullptr || a == nullptr || b == nullptr) return 0;
    const RoadStruct& road = *m_pMap->GetRoad();
    const int n = road.m_mainCount;
    if (n <= 0 || !road.IsValidIndex(a->m_section) || !road.IsValidIndex(b->m_section)) return 0;
    const int pa = a->m_laps * n + road.ConvertIndexToMainTrack(a->m_section);
    const int pb = b->m_laps * n + road.ConvertIndexToMainTrack(b->m_section);
    if (pa == pb) return StraightDistance(a->m_position, b->m_position);
    if (pb < pa) return -ComputeDistanceOnRoadBetween(b, a);
    int64_t distance = ComputeSectionLengthFromCar(a->m_section, a->m_position, true);
    for (int p = pa + 1; p < pb; ++p) distance += ComputeSectionLength(p % n);
    distance += ComputeSectionLengthFromCar(b->m_section, b->m_position, false);
    return static_cast<int>(std::min<int64_t>(distance, INT32_MAX));
}

void Scene::ComputeDistanceToCars() {
    CCar* followed = FollowedCarIndex() < m_cars.Size() ? m_cars[FollowedCarIndex()] : nullptr;
    for (int i = 0; i < k_RaceCarSlots; ++i) {
        m_rules.roadDistances[static_cast<size_t>(i)] =
            ComputeDistanceOnRoadBetween(followed, m_raceCars[static_cast<size_t>(i)]);
    }
}
