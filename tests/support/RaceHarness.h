// A race without the race scene: the driving harness's road map and cars, with the scene's duties toward the cars
// done here in the order of the scene's car step: the opponent director (AI states by race phase and distance to
// the player), the police director (chase roles), the car drive, the collisions with the cars and a lane of
// stand-in traffic, the after-collision step, the crime level, the finish at the last lap, the places from the
// absolute race positions and the player's two cool-downs. The police come through SpawnCopBehind and
// GetActiveCopsByType, and every race event the cars send is recorded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/DrivingHarness.h"
#include "vehicle/RaceContext.h"

// The point system's side of the race events, recorded: every event with the car that scored it and its count,
// the score multiplier it was sent with, and the time-expiring multipliers of the near passes; the local car's
// event counters count as the point system's do.
class RaceEventRecorder : public RaceEventSink {
public:
    struct Event {
        ePOINT_EVENT event = POINT_EVENT_NEAR_MISS_ONCOMING;
        int32_t car = 0;  // the car's index
        int32_t count = 0;
        int32_t scoreMultiplier = 1;
    };

    RaceEventRecorder();
    void ManageEvent(ePOINT_EVENT e, CCar& car, int count) override;
    void ResetTimeExpMultipliers() override;
    void MarkTimeExpMultiplierCall(ePOINT_EVENT e) override;
    int32_t ScoreMultiplier() const override { return m_scoreMultiplier; }
    void SetScoreMultiplier(int32_t m) override { m_scoreMultiplier = m; }
    int32_t TimeExpMultiplier(ePOINT_EVENT e) const override;

    int Count(ePOINT_EVENT e) const;  // events of that kind received
    const std::vector<Event>& Events() const { return m_events; }
    std::vector<ePOINT_EVENT> Sequence() const;

private:
    std::vector<Event> m_events;
    int32_t m_scoreMultiplier = 1;
    std::array<int32_t, k_PointEventCount> m_timeExp{};
    std::array<uint32_t, k_PointEventCount> m_timeExpStamp{};
};

// Traffic on one lane: vehicles at even spacing that drive along the road at a fixed speed each step, some of them
// oncoming, one of them a jump truck.
class StandInTraffic {
public:
    // count vehicles `lateral` units right of the centre line, from main section `first` every `spacing`
    // sections, `speed` world units a step; oncoming ones drive against the road.
    void Place(const RoadStruct& road, int count, int first, int spacing, int32_t lateral, int32_t speed,
               bool oncoming);
    void Advance();  // one step along the road
    StaticArray<CTrafficCar>& Vehicles() { return m_vehicles; }
    CTrafficCar& operator[](int i) { return m_vehicles[i]; }

    // Puts vehicle i on main section s at in-section position pos, facing along (or against) the road.
    void Put(int i, int s, int32_t pos);

private:
    const RoadStruct* m_road = nullptr;
    StaticArray<CTrafficCar> m_vehicles;
    std::vector<int32_t> m_sections;  // main-track section of each vehicle
    std::vector<int32_t> m_along;     // units driven into that section
    int32_t m_lateral = 0;
    int32_t m_speed = 0;
    bool m_oncoming = false;
};

class RaceHarness : public RaceSceneServices {
public:
    static constexpr int k_Laps = 3;
    static constexpr int k_PoliceSlots = k_ScenePoliceSlots;

    RaceHarness();
    ~RaceHarness() override;

    bool Ready() const { return m_drive.Ready(); }
    // A race on city c: the local player's car on grid slot 0, `opponents` AI cars behind it, the seven parked
    // police cars; seeded generators and the race type's crime level. ROADMAP_OK or the loader's code.
    int Setup(int city, int opponents, int raceType, uint32_t seed);
    void AddTraffic(int count, int32_t lateral, int32_t speed, bool oncoming);

    void Step();
    // Steps until every race car has finished or maxSteps passed; the steps taken.
    int RunToFinish(int maxSteps);

    // --- The scene's police ---------------------------------------------------------------------------------
    int GetActiveCopsByType(int copType) override;
    void SpawnCopBehind(CCar* chased, int sectionsBehind, int respawnArg, int copType) override;
    void RespawnPowerups() override { ++m_powerupRespawns; }

    CCar& Player() { return *m_race[0]; }
    const std::vector<CCar*>& RaceCars() const { return m_race; }
    const std::array<CCar*, k_PoliceSlots>& Police() const { return m_police; }
    RaceEventRecorder& Recorder() { return m_recorder; }
    DrivingHarness& Drive() { return m_drive; }
    StandInTraffic& Traffic() { return m_traffic; }
    const RoadStruct& Road() const { return m_drive.Road(); }
    uint32_t Checksum() const;
    int StepCount() const { return m_steps; }

    // What the run showed.
    int PlaceChanges() const { return m_placeChanges; }
    int CopsSpawned() const { return m_copsSpawned; }
    const std::vector<int>& FinishSteps() const { return m_finishSteps; }  // per race car, −1 not finished
    int m_powerupRespawns = 0;

private:
    void LaunchAtRockStep();
    void InitRaceAI();
    void UpdateAIStrategy();
    void UpdateAIGeneral();
    void UpdateAICopsStrategy();
    void DriveCars(CMultiArray<CCar*>& cars);
    void CollideCars();
    void UpdateAfterCollisions(CMultiArray<CCar*>& cars);
    void CheckFinish();
    void ComputeRanks();
    bool IsOpponent(const CCar& car) const;

    DrivingHarness m_drive;
    RaceEventRecorder m_recorder;
    StandInTraffic m_traffic;
    std::vector<CCar*> m_race;
    std::array<CCar*, k_PoliceSlots> m_police{};
    std::vector<CCar*> m_list;  // race cars, then police
    std::vector<int> m_finishSteps;
    int m_finishedCount = 0;
    int m_aiPhase = -1;
    int m_rockStep = -1;  // the main section too steep to drive, −1 none
    int m_steps = 0;
    int m_placeChanges = 0;
    int m_copsSpawned = 0;
};
