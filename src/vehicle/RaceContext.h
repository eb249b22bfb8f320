// What the cars read and write of the race around them: the local player's car, the start sequence, the crash
// slow motion and the few switches of the race scene's scripts. The race scene fills it when a race is set up and
// keeps it as the race runs; the vehicle code only reads it and writes the fields it owns (the slow-motion car,
// the crash-end notice, the counters). Without a scene (the garage car, the tests) it holds a race under way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Lib3D/math/FixedVector.h"
#include "ids/PointEvents.h"

class CCar;
class CMap;
class CTrafficCar;
template <class T>
class StaticArray;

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

constexpr int32_t k_ScenePoliceSlots = 7;
constexpr int32_t k_DefaultTakedownImpact = 80;  // MINIM_IMPACT_TO_TAKEDOWN when the race has no value of its own

// The race's scoring as the cars report to it: the point system implements it. Every event the cars detect goes
// through CCar::NotifyEvent to ManageEvent; the near-pass payouts also raise and read the time-expiring
// multipliers of events 0 and 28, and a few events are sent with the score multiplier forced to 2.
class RaceEventSink {
public:
    virtual ~RaceEventSink() = default;
    virtual void ManageEvent(ePOINT_EVENT e, CCar& car, int count) = 0;
    virtual void ResetTimeExpMultipliers() = 0;                  // on any contact of the local car
    virtual void MarkTimeExpMultiplierCall(ePOINT_EVENT e) = 0;  // after a near-miss or close-overtake payout
    virtual int32_t ScoreMultiplier() const = 0;
    virtual void SetScoreMultiplier(int32_t m) = 0;
    virtual int32_t TimeExpMultiplier(ePOINT_EVENT e) const = 0;  // the count events 0 and 28 are sent with
};

// The race scene's services that the car code calls: its police director and its power-ups.
class RaceSceneServices {
public:
    virtual ~RaceSceneServices() = default;
    // The race clock's slow motion: the slow-motion factor ramps to `target` over `frames` frames (0 counts as 1).
    virtual void ChangeLogicalFPS(int target, int frames) {
        (void)target;
        (void)frames;
    }
    virtual int GetActiveCopsByType(int copType) = 0;  // police cars of the type chasing now
    // A parked police car of the type (or of type 1) put behind the chased car, its strobes lit, AI state 7.
    virtual void SpawnCopBehind(CCar* chased, int sectionsBehind, int respawnArg, int copType) = 0;
    virtual void RespawnPowerups() = 0;  // at every lap completion
    // The race camera; without one the answers are false and the requests do nothing.
    virtual bool CameraTrackedPosition(Vector4s& out) {
        (void)out;
        return false;
    }  // road coordinates
    virtual bool IsCameraMovingTowardsSection(int section) {
        (void)section;
        return false;
    }
    virtual void ShakeCamera(float amplitude, int frames) {
        (void)amplitude;
        (void)frames;
    }                                  // frames < 2: at once
    virtual void ResetRaceCamera() {}  // after a respawn: the scripted movement back, the player's view again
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
    const CMap* map = nullptr;                         // borrowed: the race's physics map (hit sound, static bodies)
    int32_t knockedObjects = 0;                        // movable objects the player's car knocked away
    uint8_t raceOver = 0;                              // the race is over: no more race events
    uint8_t noOpponents = 0;                           // a race without rivals (its laps send no lap event)
    int32_t takedownImpact = k_DefaultTakedownImpact;  // the impact that wrecks a car struck by a full-nitro ram

    // Race events and the scene's police, filled by the race scene; null: nothing scores, no police come.
    RaceEventSink* events = nullptr;                      // borrowed
    RaceSceneServices* scene = nullptr;                   // borrowed
    const CCar* followedCar = nullptr;                    // borrowed: the car the camera and the HUD follow
    std::array<CCar*, k_ScenePoliceSlots> policeSlots{};  // borrowed: the scene's police cars, null where none

    // What the AI reads of the scene: the race-driving switch of the scene's scripts (1 at every race reset: the
    // AI brakes for curves and stops after the finish only while it is set), the AI director's race phase
    // (0 start, 1 middle, 2 final) and the moving traffic.
    uint8_t raceDriving = 1;
    int32_t aiRacePhase = 0;
    uint8_t trafficRunning = 0;
    StaticArray<CTrafficCar>* traffic = nullptr;  // borrowed
    RaceCameraView camera{};
};

// The race of the cars now; the scene resets it when it sets up a race.
extern RaceContext g_carRace;

// Once the car in the player slot has finished (or the scene has ended the race) no race event is sent.
bool IsRaceOver();

// The slow-motion ramp of the race scene's clock; nothing without a race scene.
inline void ChangeRaceLogicalFPS(int target, int frames) {
    if (g_carRace.scene != nullptr) g_carRace.scene->ChangeLogicalFPS(target, frames);
}
