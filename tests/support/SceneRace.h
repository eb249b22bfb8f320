// A race of the sample game run in this process through the game's own frame loop, from its countdown to its end:
// the race loaded as the menus start a career event, on fixed seeds, the player's car on scripted input (the race
// buttons: full gas, steering toward the road a few sections ahead, lifting in hard bends and backing off a wall
// it grinds along; a drift race slides through the bends, a takedown race hunts the rivals), one 40-ms logic step
// a frame; a checksum of the whole scene after every step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/RaceStarter.h"

class CCar;
class Game;
class Scene;
class CProperty;
class GS_Run;

namespace z5test {

// How a race ended, as the test table names it.
enum class RaceEnd {
    None,          // still running at the step limit
    Finish,        // the laps are done
    TimeOut,       // the time trial's limit passed first
    Bust,          // the police busted the player to the escape's limit
    Elimination,   // the last-man race dropped the player
    Target,        // the drift, cash or takedown target was reached
    TargetMissed,  // the laps ended before the target
    LeftByPause,   // a race without an end, left from the pause menu's path
};
const char* RaceEndName(RaceEnd end);

struct RaceOutcome {
    RaceEnd end = RaceEnd::None;
    bool won = false;
    int place = 0;
    int steps = 0;       // logic steps from the first frame of the race state
    int raceCars = 0;    // the player and the opponents
    int policeUsed = 0;  // police cars that joined the race at some step
    int trafficCars = 0;
    int maxCrimeLevel = 0;
    int busts = 0;
    int takedowns = 0;                // of rivals and police by the player
    int roadBlocks = 0;               // the most road blocks standing at once
    std::vector<uint32_t> checksums;  // one a logic step, each chained onto the one before
};

// FNV-1a over the whole race: every car of the car list (pose, speed, sections, flags, laps, place, clocks, nitro,
// crash, crime, AI and police state, event counts and skill points), the traffic vehicles and their slots, the
// game's race clock (its game time from `gameTimeAtStart`), the start sequence, the rules, the slow motion, the
// director's race phase and the road blocks.
uint32_t SceneChecksum(const Game& game, const Scene& scene, int32_t gameTimeAtStart);

// The turn of the road from the section after the car's to the one `sections` on, as the 12-bit cosine and sine of
// its angle (a turn to the left gives a negative sine: a larger yaw turns left); false where the road has no such
// sections.
bool RoadTurnAhead(const CCar& car, int sections, int32_t& cosine, int32_t& sine);

// The race buttons for the player's car this step. A hunting driver (a takedown race) steers at the nearest rival
// ahead of it within reach instead of the road, and climbs the nitro levels to ram it.
class ScriptedDriver {
public:
    int Keys(CCar& car);
    // A drift race: the script slides through the bends.
    void Drift() { m_drifter = true; }
    // The rivals to hunt, the nitro the three levels up to a ram cost together and the first level's cost.
    void Hunt(const std::vector<CCar*>& rivals, float rammingNitro, float firstLevelNitro) {
        m_rivals = rivals;
        m_rammingNitro = rammingNitro;
        m_firstLevelNitro = firstLevelNitro;
    }

private:
    int DriftKeys(const CCar& car, int keys);

    bool m_drifter = false;
    int m_brakeTapWait = 0;  // steps before the drifter taps the brake again
    int m_wallSteps = 0;     // consecutive steps against a wall
    int m_backOffSteps = 0;  // steps still backing off it
    int m_slowSteps = 0;     // consecutive steps at a crawl
    int m_nitroTapWait = 0;  // steps before the next tap
    float m_rammingNitro = 0.0f;
    float m_firstLevelNitro = 0.0f;
    std::vector<CCar*> m_rivals;
};

class SceneRace {
public:
    static constexpr int k_StepLimit = 15000;    // ten minutes of race
    static constexpr int k_EndlessSteps = 3000;  // a race without an end is left after its first lap or two minutes

    // Switches the drawing passes off until SetDrawing(true); they are back as they were when this goes.
    explicit SceneRace(Game& game);
    ~SceneRace();
    SceneRace(const SceneRace&) = delete;
    SceneRace& operator=(const SceneRace&) = delete;

    // Loads the race through the race loader with every generator seeded and button steering, and taps to start
    // it as a player does. False, with a line on standard error, when the race does not load.
    bool Load(const RaceStart& race, uint32_t seed);
    // Frames until the race has handed over, a race without an end has seen the player's first lap (or two
    // minutes), or the step limit; the race is left through the pause path where it has no end.
    RaceOutcome Run();
    // One frame with the script's keys; false once the race state has left the stack.
    bool Frame();
    // Whether the race's frames draw the world (its drawing passes are switched off unless asked).
    void SetDrawing(bool draw);
    // Changes the script's keys each frame before they are pressed (the car, the script's keys); none keeps them.
    void SetKeyFilter(std::function<int(CCar&, int)> filter) { m_keyFilter = std::move(filter); }

    Scene& GetScene() const;
    GS_Run* RaceState() const { return m_state; }

private:
    void PressKeys(int keys);
    // A takedown race: the script goes for the rivals.
    void HuntTheRivals();
    static void Tap();

    Game& m_game;
    GS_Run* m_state = nullptr;  // owned by the state stack
    ScriptedDriver m_driver;
    int m_heldKeys = 0;
    std::vector<std::pair<CProperty*, int32_t>> m_drawSwitches;  // each drawing switch and its value before
    std::function<int(CCar&, int)> m_keyFilter;
};

}  // namespace z5test
