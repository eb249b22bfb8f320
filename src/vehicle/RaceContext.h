// What the cars read and write of the race around them: the local player's car, the start sequence, the crash
// slow motion and the few switches of the race scene's scripts. The race scene fills it when a race is set up and
// keeps it as the race runs; the vehicle code only reads it and writes the fields it owns (the slow-motion car,
// the crash-end notice, the counters). Without a scene (the garage car, the tests) it holds a race under way.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3D/math/FixedVector.h"

class CCar;
class CMap;

constexpr int32_t k_RacePhaseStart = 0;   // before the start: the local car cannot accelerate
constexpr int32_t k_RacePhaseRacing = 6;  // the race clocks run
constexpr int32_t k_RaceTypeGhost = 4;    // the race type whose player-control byte can take the car away
constexpr int32_t k_RaceTypeEscape = 8;

// The scene's shortcut rule: who but the local player may switch into and out of shortcuts.
enum eSHORTCUT_POLICY : int32_t {
    SHORTCUT_POLICY_NONE = 0,           // nobody
    SHORTCUT_POLICY_FOLLOW_PLAYER = 1,  // only into sections the player's car has been in
    SHORTCUT_POLICY_LATE_LAPS = 2,      // traffic, and cars whose completed laps reach the lap threshold
    SHORTCUT_POLICY_CLOSED = 3,         // nobody either
    SHORTCUT_POLICY_ALL = 4,            // every car (any other value too)
};

// The race camera as the road's sphere test sees it: the point it follows and whether it moves toward a road
// section. The race scene's camera fills it in; without one the sphere test keeps to the section it is given.
struct RaceCameraView {
    Vector4s trackedPosition{};
    bool (*movingTowardsSection)(int section) = nullptr;
};

struct RaceContext {
    CCar* playerCar = nullptr;  // borrowed: the car in the scene's player slot, the local car in a race
    int32_t racePhase = k_RacePhaseRacing;
    int32_t startCountdown = 0;             // above 0 during the start sequence
    int32_t crashSlowMotionCountdown = -1;  // −1 = none
    CCar* slowMotionCar = nullptr;          // borrowed: the car the crash slow motion follows
    int32_t slowMotionSteps = 0;
    uint8_t crashEndNotice = 0;  // set 6 frames before the local car's crash clip ends
    int32_t raceType = 1;
    uint8_t playerControl = 1;  // race type 4: 0 takes the car away from the player
    int32_t carCount = 1;       // race cars (opponents + 1)
    int32_t opponents = 0;
    uint8_t controlsEnabled = 1;  // 0 while a script holds the cars: no steering, brake lights or drive speed
    uint8_t rainActive = 0;       // the weather's rain is above 30 %
    uint8_t cutSceneCamera = 0;   // the race camera plays a cut-scene animation
    int32_t errorCount = 0;       // driving errors of the local car
    int32_t playerCrashCount = 0;
    int32_t crashCounter = 0;  // crashes of the player's car counted by the crash decisions of the ground step
    int32_t shortcutPolicy = SHORTCUT_POLICY_ALL;
    int32_t shortcutLapThreshold = 0;
    std::vector<uint8_t> sectionMarks{};  // per road section: the player's car has been in it (section tracking)

    // Contacts and crashes.
    const CMap* map = nullptr;   // borrowed: the race's physics map (hit sound, static bodies)
    int32_t knockedObjects = 0;  // movable objects the player's car knocked away
    uint8_t raceOver = 0;        // the race is over: no more race events
    uint8_t noOpponents = 0;     // a race without rivals (its laps send no lap event)
    RaceCameraView camera{};
};

// The race of the cars now; the scene resets it when it sets up a race.
extern RaceContext g_carRace;
