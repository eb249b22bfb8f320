// A race of the sample game run in this process through the game's own frame loop, from its countdown to its end:
// the race loaded as the menus start a career event, on fixed seeds, the player's car on scripted input (the race
// buttons: full gas, steering toward the road a few sections ahead, lifting in hard bends and backing off a wall
// it grinds along), one 40-ms logic step a frame; a checksum of the whole scene after every step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/RaceStarter.h"

class CCar;
class Game;
class Scene;
class gxGameState;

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
    std::vector<uint32_t> checksums;  // one a logic step, each chained onto the one before
};

// FNV-1a over the whole race: every car of the car list (pose, speed, sections, flags, laps, place, clocks, nitro,
// crash, crime, AI and police state, event counts and skill points), the traffic vehicles and their slots, the
// game's race clock (its game time from `gameTimeAtStart`), the start sequence, the rules, the slow motion and the
// director.
uint32_t SceneChecksum(const Game& game, const Scene& scene, int32_t gameTimeAtStart);

// The race buttons for the player's car this step.
class ScriptedDriver {
public:
    int Keys(CCar& car);

private:
    int m_wallSteps = 0;     // consecutive steps against a wall
    int m_backOffSteps = 0;  // steps still backing off it
    int m_slowSteps = 0;     // consecutive steps at a crawl
};

class SceneRace {
public:
    static constexpr int k_StepLimit = 15000;    // ten minutes of race
    static constexpr int k_EndlessSteps = 3000;  // a race without an end is left after its first lap or two minutes

    explicit SceneRace(Game& game) : m_game(game) {}

    // Loads the race through the race loader with every generator seeded, then puts the race state on top with
    // button steering. False, with a line on standard error, when the race does not load.
    bool Load(const RaceStart& race, uint32_t seed);
    // Frames until the race has handed over, a race without an end has seen the player's first lap (or two
    // minutes), or the step limit; the race is left through the pause path where it has no end.
    RaceOutcome Run();
    // One frame with the script's keys; false once the race state has left the stack.
    bool Frame();
    // Whether the race state draws the race in its frames (it draws nothing unless asked).
    void SetDrawing(bool draw) { m_drawing = draw; }
    // Whether the next Load hands the race to the game's own in-race state instead: every frame draws the race
    // with the on-screen controls over it, and every step also steps the view camera, as a player's race does.
    void SetGameRaceState(bool game) { m_gameRaceState = game; }

    Scene& GetScene() const;
    gxGameState* RaceState() const { return m_state; }

private:
    void PressKeys(int keys);

    Game& m_game;
    gxGameState* m_state = nullptr;  // owned by the state stack
    ScriptedDriver m_driver;
    int m_heldKeys = 0;
    bool m_drawing = false;
    bool m_gameRaceState = false;
};

}  // namespace z5test
