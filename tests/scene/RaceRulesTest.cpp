// The race rules on hand-set cars: the places, the end tests of the race types, the end of the race with its
// hand-over, race type 2's elimination and the start sequence on the virtual clock.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "Lib3D/text/StringManager.h"
#include "ids/RaceTypes.h"
#include "platform/Platform.h"
#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

std::u16string Units(const uint16_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

class RaceRules : public ::testing::Test {
protected:
    void SetUp() override {
        game->m_pScene = std::make_unique<Scene>();
        scene = game->m_pScene.get();
        scene->m_pMap = std::make_unique<CMap>();
        game->m_params.sceneId = 1;
        game->m_tables.scenes.resize(1);
        Race(RACE_TYPE_NORMAL, 4);
    }

    // A race of the type with `cars` race cars, the first the player's, and its lap count.
    void Race(int type, int cars, int laps = 3) {
        game->m_params.raceType = type;
        game->m_params.laps = laps;
        scene->m_pMap->SetupRace(type, laps, cars - 1);
        scene->m_pMap->m_playerIndex = 0;
        scene->ResetRaceRules();
        for (int i = 0; i < cars; ++i) {
            scene->m_raceCarOwners[static_cast<size_t>(i)] = std::make_unique<CCar>(i);
            scene->m_raceCars[static_cast<size_t>(i)] = scene->m_raceCarOwners[static_cast<size_t>(i)].get();
            Car(i).m_road = nullptr;  // no track: a car's progress is the value a test sets
            Car(i).m_place = i + 1;
            scene->m_rules.placeTable[static_cast<size_t>(i)] = i;
        }
        scene->m_cars = CMultiArray<CCar*>(scene->m_raceCars.data(), cars, scene->m_cops.data(), 0);
        Car(0).m_stateFlags |= CAR_STATE_LOCAL;
    }
    CCar& Car(int i) { return *scene->m_raceCars[static_cast<size_t>(i)]; }
    SceneInfo& Targets() { return game->m_tables.scenes[0]; }

    struct Result {
        bool finished = false;
        bool won = false;
        int place = 0;
    };
    Result Evaluate() {
        Result r;
        scene->isGameFinished(r.finished, r.won, r.place);
        return r;
    }

    ScopedGame game;
    Scene* scene = nullptr;  // owned by the game
};

TEST_F(RaceRules, RanksPutFinishedCarsFirstByTimeAndTheRestByProgressKeepingTies) {
    const struct {
        int type;
        std::array<int32_t, 4> progress;
        std::array<uint8_t, 4> finished;
        std::array<int32_t, 4> frames;
        std::array<int32_t, 4> placeTable;
    } cases[] = {
        // Cars 1 and 3 share the lead's progress: car 1 was ahead and stays so.
        {RACE_TYPE_NORMAL, {100, 300, 200, 300}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 3, 2, 0}},
        // Finished cars by the smaller race time, ahead of any progress.
        {RACE_TYPE_NORMAL, {0, 500, 0, 400}, {1, 0, 1, 0}, {900, 0, 800, 0}, {2, 0, 1, 3}},
        // The last-man race ranks everyone by progress, finished or not.
        {RACE_TYPE_LAST_MAN, {100, 500, 700, 400}, {1, 0, 1, 0}, {900, 0, 800, 0}, {2, 1, 3, 0}},
    };
    for (const auto& c : cases) {
        Race(c.type, 4);
        for (int i = 0; i < 4; ++i) {
            Car(i).m_racePosition = c.progress[static_cast<size_t>(i)];
            Car(i).m_finished = c.finished[static_cast<size_t>(i)];
            Car(i).m_clocks.raceTime.m_frames = c.frames[static_cast<size_t>(i)];
        }
        scene->ComputeRanks();
        for (int p = 0; p < 4; ++p) {
            const int index = c.placeTable[static_cast<size_t>(p)];
            EXPECT_EQ(scene->m_rules.placeTable[static_cast<size_t>(p)], index) << "type " << c.type << " place " << p;
            EXPECT_EQ(Car(index).m_place, p + 1) << "type " << c.type;
        }
    }
}

TEST_F(RaceRules, EachRaceTypeEndsByItsOwnRule) {
    const struct {
        const char* what;
        int type;
        int laps;
        int place;
        int raceSeconds;
        int busts;
        int takedowns;
        Result expected;
        int lossText;  // 0 none
    } cases[] = {
        {"normal, third at the flag", RACE_TYPE_NORMAL, 3, 3, 0, 0, 0, {true, true, 3}, 0},
        {"normal, fourth at the flag", RACE_TYPE_NORMAL, 3, 4, 0, 0, 0, {true, false, 4}, 1657},
        {"normal, a lap to go", RACE_TYPE_NORMAL, 2, 1, 0, 0, 0, {false, false, 1}, 0},
        {"duel, second", RACE_TYPE_DUEL, 3, 2, 0, 0, 0, {true, false, 4}, 1659},
        {"time trial, exactly the limit", RACE_TYPE_TIME_TRIAL, 3, 1, 90, 0, 0, {true, true, 1}, 0},
        {"time trial, a second past it", RACE_TYPE_TIME_TRIAL, 1, 1, 91, 0, 0, {true, false, 4}, 1663},
        {"escape, busted to the limit", RACE_TYPE_ESCAPE, 1, 1, 0, 2, 0, {true, false, 4}, 1664},
        {"escape, laps done one bust short", RACE_TYPE_ESCAPE, 3, 1, 0, 1, 0, {true, true, 1}, 0},
        {"vigilante, target reached mid-race", RACE_TYPE_VIGILANTE, 1, 3, 0, 0, 4, {true, true, 1}, 0},
        {"vigilante, laps done first", RACE_TYPE_VIGILANTE, 3, 1, 0, 0, 3, {true, false, 4}, 1661},
        {"academy, third at the flag", RACE_TYPE_ACADEMY, 3, 3, 0, 0, 0, {true, true, 1}, 0},
        {"points, laps done", RACE_TYPE_POINTS, 3, 1, 0, 0, 0, {false, false, 1}, 0},
        {"ghost, laps done", RACE_TYPE_GHOST, 9, 1, 0, 0, 0, {false, false, 1}, 0},
        {"test drive, laps done", RACE_TYPE_TEST_DRIVE, 3, 2, 0, 0, 0, {false, false, 2}, 0},
    };
    Targets().timeLimit = 90;
    Targets().bustsLimit = 2;
    Targets().takedownTarget = 4;
    for (const auto& c : cases) {
        Race(c.type, 4);
        CCar& player = Car(0);
        player.m_laps = c.laps;
        player.m_place = c.place;
        player.m_clocks.raceTime.m_frames = c.raceSeconds * k_LogicalRate;
        player.m_scene.busts = c.busts;
        player.m_eventCounters[0][POINT_EVENT_TAKEDOWN] = c.takedowns;
        const Result r = Evaluate();
        EXPECT_EQ(r.finished, c.expected.finished) << c.what;
        EXPECT_EQ(r.won, c.expected.won) << c.what;
        EXPECT_EQ(r.place, c.expected.place) << c.what;
        const std::u16string reason = Units(scene->m_rules.lossReason.data());
        if (c.lossText == 0) {
            EXPECT_TRUE(reason.empty()) << c.what;
        } else {
            EXPECT_FALSE(reason.empty()) << c.what;
            EXPECT_EQ(reason, Units(GetStringShort(c.lossText, 0))) << c.what;
        }
    }
}

// Drift and cash races: a target reached between lap ends wins only at the next lap end, and stays won.
TEST_F(RaceRules, ATargetRaceIsWonAtTheLapEndAfterTheTargetAndLostWhenTheLapsEndFirst) {
    Targets().driftTarget = 5000;
    Race(RACE_TYPE_DRIFT, 2);
    CCar& player = Car(0);
    player.m_laps = 1;
    EXPECT_FALSE(Evaluate().finished);
    scene->m_rules.raceDriftTotal = 5000;
    EXPECT_FALSE(Evaluate().finished) << "between lap ends";
    player.m_laps = 2;
    const Result atLapEnd = Evaluate();
    EXPECT_TRUE(atLapEnd.finished && atLapEnd.won);
    EXPECT_EQ(atLapEnd.place, 1);
    const Result later = Evaluate();
    EXPECT_TRUE(later.finished && later.won) << "the win is latched";

    Targets().cashTarget = 20000;
    Race(RACE_TYPE_CASH, 2);
    Car(0).m_laps = 2;
    Car(0).m_scene.cash = 19999;
    EXPECT_FALSE(Evaluate().finished);
    Car(0).m_laps = 3;
    const Result short_ = Evaluate();
    EXPECT_TRUE(short_.finished);
    EXPECT_FALSE(short_.won);
    EXPECT_EQ(short_.place, 4);
}

// A lap bonus shows its message for two seconds of steps; the drift that ends meanwhile counts toward the race's
// drift total once the message is over, with no HUD drawn to count it down.
TEST_F(RaceRules, DriftPointsCountOnceTheLapBonusMessageEnds) {
    Race(RACE_TYPE_DRIFT, 2);
    auto& words = Car(0).m_skillPoints;
    words[k_SkillLapPoints] = 300;
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(words[k_SkillTotal], 300);
    EXPECT_EQ(scene->m_rules.skillMessageFrames, 50);
    words[k_SkillDriftPending] = 1200;
    for (int step = 0; step < 50; ++step) scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(scene->m_rules.raceDriftTotal, 0) << "still the lap bonus's message";
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(scene->m_rules.raceDriftTotal, 1200);
    EXPECT_EQ(words[k_SkillTotal], 1500);
    EXPECT_EQ(words[k_SkillDriftPending], 0);
}

TEST_F(RaceRules, ATextOfTheRaceIsCutToItsBufferAndTakesTheNumbersAsTheGameWritesThem) {
    Scene::RaceText out{};
    const std::u16string longFormat = std::u16string(200, u'a') + u"%s";
    const int numbers[] = {7, 3};
    Scene::FormatRaceText(out, reinterpret_cast<const uint16_t*>(longFormat.c_str()), numbers, 2);
    EXPECT_EQ(Units(out.data()), std::u16string(Scene::k_RaceTextSize - 1, u'a'));
    const std::u16string format = u"%s / %s";
    Scene::FormatRaceText(out, reinterpret_cast<const uint16_t*>(format.c_str()), numbers, 2);
    EXPECT_EQ(Units(out.data()), u"7 / 3");
}

TEST_F(RaceRules, AFinishClosesTheRaceAndHandsOverOneStepLater) {
    const struct {
        const char* what;
        int type;
        bool career;
        int place;
        Scene::eRACE_HAND_OVER handOver;
        int music;  // the current music once the race has closed: the race-won track (3) on a win
    } cases[] = {
        {"won career race", RACE_TYPE_NORMAL, true, 1, Scene::HAND_OVER_RACE_SUMMARY, 3},
        {"lost career race", RACE_TYPE_NORMAL, true, 4, Scene::HAND_OVER_END_RACE_SCREEN, 7},
        {"won quick race", RACE_TYPE_NORMAL, false, 1, Scene::HAND_OVER_END_RACE_SCREEN, 3},
        {"won academy", RACE_TYPE_ACADEMY, true, 1, Scene::HAND_OVER_END_RACE_SCREEN, 3},
    };
    for (const auto& c : cases) {
        game->m_params.career = c.career ? 1 : 0;
        game->m_services.currentMusic = 7;  // the race's own track
        Race(c.type, 3);
        scene->m_race.raceEndState = Scene::k_EndRacing;
        CCar& player = Car(0);
        player.m_laps = 2;
        scene->UpdateRaceEndChecks();
        scene->UpdateEndOfRace();
        EXPECT_EQ(scene->m_race.raceEndState, Scene::k_EndRacing) << c.what;
        EXPECT_EQ(scene->m_rules.endCounter, 100000) << c.what;

        player.m_laps = 3;
        player.m_place = c.place;
        Car(1).m_laps = 1;
        scene->UpdateRaceEndChecks();
        EXPECT_EQ(scene->m_race.raceEndState, Scene::k_EndJustEnded) << c.what;
        EXPECT_EQ(Car(1).m_finished, 1) << c.what << ": every race car is finished with the player";
        EXPECT_EQ(scene->m_rules.raceOverTrophy, 1) << c.what;
        EXPECT_EQ(game->m_services.currentMusic, c.music) << c.what;
        scene->UpdateEndOfRace();
        EXPECT_EQ(scene->m_race.raceEndState, Scene::k_EndHandOverDue) << c.what;
        EXPECT_EQ(scene->m_rules.handOver, Scene::HAND_OVER_NONE) << c.what;
        scene->UpdateEndOfRace();
        EXPECT_EQ(scene->m_race.raceEndState, Scene::k_EndHandedOver) << c.what;
        EXPECT_EQ(scene->m_rules.handOver, c.handOver) << c.what;
    }
}

TEST_F(RaceRules, TheLastCarDropsOutOnlyBehindACarALapAheadAndNeverWithoutOneAhead) {
    Race(RACE_TYPE_LAST_MAN, 4);
    for (int i = 0; i < 4; ++i) Car(i).m_laps = 1;
    // Place 4 (car 3) as far round as place 3 (car 2): it stays.
    scene->UpdateRaceEndChecks();
    EXPECT_EQ(scene->m_pMap->m_carsInRace, 4);
    EXPECT_EQ(Car(3).m_stateFlags & CAR_STATE_OUT_OF_RACE, 0u);
    // Car 2 completes a lap more: car 3 drops out.
    Car(2).m_laps = 2;
    scene->UpdateRaceEndChecks();
    EXPECT_EQ(scene->m_pMap->m_carsInRace, 3);
    EXPECT_NE(Car(3).m_stateFlags & CAR_STATE_OUT_OF_RACE, 0u);
    EXPECT_EQ(Car(0).m_finished, 0);
    // The player last behind a car a lap ahead loses in place 4.
    Car(0).m_place = 3;
    Car(1).m_place = 2;
    Car(2).m_place = 1;
    scene->m_rules.placeTable = {2, 1, 0, 3, 0, 0, 0, 0};
    Car(1).m_laps = 2;
    scene->UpdateRaceEndChecks();
    EXPECT_EQ(scene->m_pMap->m_carsInRace, 3) << "the player is not eliminated";
    EXPECT_EQ(Car(0).m_finished, 1);
    EXPECT_EQ(Car(0).m_place, 4);
    EXPECT_FALSE(Units(scene->m_rules.lossReason.data()).empty());

    // With one car left there is no place ahead to read: nothing happens.
    Race(RACE_TYPE_LAST_MAN, 1);
    Car(0).m_laps = 1;
    scene->UpdateRaceEndChecks();
    EXPECT_EQ(scene->m_pMap->m_carsInRace, 1);
    EXPECT_EQ(Car(0).m_finished, 0);
}

// The countdown on the virtual clock, and a script's start signal before or after the GO stage has lasted
// 980 ms: either ends the start sequence with the cars' clocks started afresh.
TEST_F(RaceRules, TheStartRunsItsStagesAndAStartSignalAfterGoAlwaysEndsIt) {
    for (const int signalMs : {500, 1500}) {
        Race(RACE_TYPE_NORMAL, 2);
        scene->m_cars = CMultiArray<CCar*>(scene->m_raceCars.data(), 0, scene->m_cops.data(), 0);
        scene->m_race.startStage = Scene::k_StageIntro;
        scene->m_race.startCountdown = StartCountdownSteps(k_LogicalRate);
        for (int i = 0; i < 68; ++i) scene->UpdateRaceStart();
        EXPECT_EQ(scene->m_race.startStage, 1);
        EXPECT_EQ(scene->m_race.startCountdown, 12);
        for (int i = 0; i < 12; ++i) scene->UpdateRaceStart();
        EXPECT_EQ(scene->m_race.startStage, 2);
        EXPECT_EQ(Car(0).GetEngineSoundsState(), 1) << "the player's engine starts with the countdown";
        EXPECT_EQ(Car(1).GetEngineSoundsState(), 0);
        platform::Delay(980);
        scene->UpdateRaceStart();
        EXPECT_EQ(scene->m_race.startStage, 2) << "980 ms is not yet more than a stage";
        platform::Delay(1);
        scene->UpdateRaceStart();
        EXPECT_EQ(scene->m_race.startStage, 3);
        platform::Delay(981);
        scene->UpdateRaceStart();
        EXPECT_EQ(scene->m_race.startStage, 4);
        platform::Delay(981);
        scene->UpdateRaceStart();
        EXPECT_EQ(scene->m_race.startStage, Scene::k_StageGo);
        EXPECT_EQ(scene->m_race.startCountdown, 0);
        EXPECT_EQ(Car(1).GetEngineSoundsState(), 1);

        for (int i = 0; i < 2; ++i) {
            Car(i).m_clocks.raceTime.m_frames = 40;
            Car(i).m_clocks.currentLap.m_frames = 40;
            Car(i).m_maxSpeed = 100;
        }
        Car(1).m_fSpeed = 60.0f;
        platform::Delay(static_cast<uint32_t>(signalMs));
        scene->m_race.startCountdown = 1;  // the script's start signal
        scene->UpdateRaceStart();
        EXPECT_EQ(scene->m_race.startCountdown, 0) << signalMs << " ms after GO";
        EXPECT_EQ(scene->m_race.startStage, Scene::k_StageGo) << signalMs;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Car(i).m_clocks.raceTime.m_frames, 0) << signalMs;
            EXPECT_EQ(Car(i).m_clocks.currentLap.m_frames, 0) << signalMs;
        }
        EXPECT_EQ(Car(0).m_fSpeed, 0.0f) << "a car at a standstill stays so";
        EXPECT_EQ(Car(1).m_fSpeed, 25.0f) << "a rolling car keeps a quarter of its working top speed";
        EXPECT_EQ(g_carRace.startCountdown, 0);
    }
}

// Race type 4: the AI brings the player's car to section 0, the lap from there is recorded, a best lap becomes
// the ghost, and the ghost is drawn between two of its samples.
TEST_F(RaceRules, TheGhostRecordsTheLapFromSectionZeroAndPlaysABestLapBack) {
    Race(RACE_TYPE_GHOST, 1);
    EXPECT_EQ(g_carRace.playerControl, 0);
    scene->m_carBodies.raceCars[0] = std::make_unique<CarSceneObject>(0, 0);
    scene->m_carBodies.player = scene->m_carBodies.raceCars[0].get();
    scene->m_carBodies.ghost = std::make_unique<CarSceneObject>(0, 0);
    CCar& player = Car(0);
    player.m_section = 7;
    player.m_clocks.currentLap.m_frames = 50;
    scene->UpdateGhostRecording();
    EXPECT_EQ(scene->m_ghost.recordCount, 0) << "the AI still drives";

    player.m_section = 0;
    scene->m_carBodies.player->m_worldMatrix.SetTranslation(10.0f, 0.0f, 20.0f);
    scene->UpdateGhostRecording();
    EXPECT_EQ(g_carRace.playerControl, 1);
    EXPECT_EQ(player.m_clocks.currentLap.m_frames, 0) << "the ghost lap's clock starts here";
    player.m_clocks.currentLap.m_frames = 25;  // 1000 ms
    scene->m_carBodies.player->m_worldMatrix.SetTranslation(30.0f, 4.0f, 20.0f);
    scene->UpdateGhostRecording();
    ASSERT_EQ(scene->m_ghost.recordCount, 2);
    EXPECT_EQ(scene->m_ghost.recordedTimesMs[1], 1000);

    scene->GhostLapCompleted(false, 41000);
    EXPECT_EQ(scene->m_ghost.bestLapMs, 0x7FFFFFFF) << "a lap that is not the best is not kept";
    EXPECT_EQ(scene->m_ghost.recordCount, 0);
    scene->m_ghost.recordCount = 2;
    scene->GhostLapCompleted(true, 40000);
    EXPECT_EQ(scene->m_ghost.bestLapMs, 40000);
    EXPECT_EQ(scene->m_ghost.recordCount, 0);
    EXPECT_EQ(scene->m_render.ghostSamples, 2);

    scene->InterpolateGhostCar(0, 0.25f);
    Vector3d at;
    scene->m_carBodies.ghost->m_worldMatrix.GetTranslation(at);
    EXPECT_FLOAT_EQ(at.x, 15.0f);
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    EXPECT_FLOAT_EQ(at.z, 20.0f);
}

// One kind of the followed car's skill points a step, in order: pending drift points once the drift is over
// (into the race's drift total, the message prepared but not shown), nothing while a top-speed bonus waits, the
// places gained, and the lap bonus shown for two seconds; a shown message holds the rest back.
TEST_F(RaceRules, TheFollowedCarsSkillPointsAreCreditedOneKindAStep) {
    CCar& car = Car(0);
    auto& points = car.m_skillPoints;
    points[k_SkillTotal] = 100;
    points[k_SkillDriftPending] = 250;
    points[k_SkillOvertaking] = 40;
    points[k_SkillLapPoints] = 60;
    car.m_stateFlags |= CAR_STATE_DRIFT_HIGH;  // still drifting: the drift points wait
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(points[k_SkillTotal], 140);
    EXPECT_EQ(points[k_SkillDriftPending], 250);

    car.m_stateFlags &= ~CAR_STATE_DRIFT_HIGH;
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(points[k_SkillTotal], 390);
    EXPECT_EQ(points[k_SkillDriftPending], 0);
    EXPECT_EQ(scene->m_rules.raceDriftTotal, 250);
    EXPECT_EQ(scene->m_rules.skillMessageFrames, 0);

    points[k_SkillTopSpeedPoints] = 5;
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(points[k_SkillLapPoints], 60) << "the top-speed bonus holds the lap bonus back";
    points[k_SkillTopSpeedPoints] = 0;
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(points[k_SkillTotal], 450);
    EXPECT_EQ(scene->m_rules.skillMessageFrames, 50);

    points[k_SkillOvertaking] = 20;
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(points[k_SkillOvertaking], 20) << "while the message shows";
    scene->m_rules.skillMessageFrames = 0;
    points[k_SkillTotal] = -30;
    scene->UpdatePlayerSkillPoints();
    EXPECT_EQ(points[k_SkillTotal], 0) << "-30 + 20 is held at 0";
}

}  // namespace
