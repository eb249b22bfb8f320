// Drives cars over the generated road maps without a race scene: loads a city's road map and car records from
// the sample game's package, places cars on the grid, and runs logic steps in the order a live race step runs
// them (every car's drive, then the contacts of every pair, the body pass, then every car's after-collision
// step and the suspensions of a drawn frame), with input masks from a script or from a small path follower.
// A per-step checksum of every car shows the first step where two runs part.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

class Game;

class DrivingHarness {
public:
    // Input of one car for one step: the car input mask.
    using Script = std::function<int(DrivingHarness& harness, CCar& car, int step)>;

    DrivingHarness();
    ~DrivingHarness();
    DrivingHarness(const DrivingHarness&) = delete;
    DrivingHarness& operator=(const DrivingHarness&) = delete;

    // The sample game's package and tables are there (the generator has run).
    bool Ready() const { return m_ready; }

    // The road map of city c (scene c + 1); ROADMAP_OK or the loader's code. Drops the cars of a former city.
    int LoadCity(int city);
    // A car of record `record` on main section `section`, `lateral` units right of the centre line, facing
    // along the road; null (a line on standard error) when the record does not load. The local car is the
    // player's, driven as a human drives it (analog steering, the player's crash thresholds).
    CCar* AddCar(int record, int section, int lateral, bool local = false);
    // Cars on the grid: car i on the i-th grid slot behind the start line (two abreast, in the loop's last
    // sections).
    CCar* AddGridCar(int record, int slot, bool local = false);

    void SetScript(Script script) { m_script = std::move(script); }
    // The path follower's mask for a car: accelerate, steer toward a point on its line a few sections ahead,
    // lift off in tight bends.
    int FollowPath(CCar& car);

    void Step();
    // Steps until every car has done `laps` laps or `maxSteps` passed; the steps taken.
    int DriveLaps(int laps, int maxSteps);

    // The body pose a drawn frame gives a car after the step (suspensions and body rotation).
    static void DrawnFramePose(CCar& car);

    // A jump as the scene's jump objects start one: the car leaves from the top of a ramp `rampHeight` above the
    // road under it (a take-off starts from where the car last stood).
    void LaunchJump(CCar& car, float angle, int32_t rampHeight = 0) {
        car.m_lastGroundPosition.y = car.m_groundY + rampHeight;
        car.InitJump(m_map->GetRoad(), angle);
    }

    // FNV-1a over every car's position, velocity, rotation, speed, sections, gear and state flags.
    uint32_t Checksum() const;

    CMap& Map() { return *m_map; }
    const RoadStruct& Road() const { return *m_map->GetRoad(); }
    std::vector<std::unique_ptr<CCar>>& Cars() { return m_cars; }
    int StepCount() const { return m_steps; }
    // Main-loop sections driven by car i since it was placed (forward minus backward).
    int SectionsDriven(size_t i) const { return m_driven[i]; }
    int LapsDone(size_t i) const;
    int32_t m_lineOffset = 0;  // the path follower's line, units right of the centre line (per car: + 0)
    // Every car but the local one drives itself with the AI's step (UpdateAIBeforeCollisions) instead of a mask.
    bool m_aiDrives = false;
    // Called on the settings of each car AddCar makes, before the car loads (an AI car's skill, personality and
    // start place).
    std::function<void(CCarSettings&)> m_settingsHook;

private:
    CMultiArray<CCar*> CarList();

    bool m_ready = false;
    std::unique_ptr<ScopedGame> m_game;  // made only where the sample game exists
    char* m_savedPath = nullptr;
    std::string m_path;
    std::unique_ptr<CMap> m_map;
    std::vector<std::unique_ptr<CCar>> m_cars;
    std::vector<CCar*> m_list;
    std::vector<int> m_driven;
    std::vector<int> m_lastMain;
    std::vector<int32_t> m_lines;     // each car's lateral line
    std::vector<int> m_contactSteps;  // consecutive steps each car has touched a wall
    std::vector<int> m_backOffSteps;  // steps each car still backs away from a wall
    Script m_script;
    int m_steps = 0;
};
