// What the scene keeps of its mission data while a race runs: the waypoint indexes built after loading (start,
// tunnels, zone messages), the checkpoints, the delayed scripts, the script message box and the values that the
// scripts hand to the picture (bloom record, respawn cut-scene). Times are logic steps unless a name says ms.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/render/LibEffects.h"
#include "ids/MissionIds.h"

struct WAYPOINT;
class CGameResource;

constexpr int k_DelayedScriptSlots = 100;
constexpr int k_CheckpointEntries = k_MaxCheckpointWaypoints + 1;  // entry 0 is the start line
constexpr int k_CheckpointNearSections = 15;  // a car this many sections before a checkpoint is heading for it
constexpr int32_t k_CheckpointShowSteps = 120;
constexpr int32_t k_CheckpointPassedSteps = 105;  // a pass is recorded only while the counter is above this
constexpr int32_t k_CheckpointMinTimeMs = 3000;   // a pass this early is no best time

struct DelayedScript {
    int32_t stepsLeft = 0;  // 0: the slot is free
    int32_t script = -1;
};

struct ScriptMessageBox {
    bool visible = false;
    int32_t time = 0;  // steps left on screen
};

struct Checkpoint {
    int32_t section = 0;  // road section
    int32_t lastTimeMs = 0;
    int32_t bestTimeMs = 0;
};

// The waypoint indexes, borrowed from the mission data.
struct MissionIndexes {
    WAYPOINT* start = nullptr;  // handed to the physics map as the start position
    std::array<WAYPOINT*, k_MaxTunnelWaypoints> tunnels{};
    uint8_t tunnelCount = 0;
    std::array<WAYPOINT*, k_MaxZoneWaypoints> zones{};  // in waypoint order
    uint8_t zoneCount = 0;
};

struct CheckpointState {
    std::array<Checkpoint, k_CheckpointEntries> entries{};
    int32_t count = 0;
    int32_t current = 0;
    int32_t shownDifferenceMs = 0;
    int32_t displayCounter = 0;
};

// The respawn cut-scene that action 515 arms: played at the player's next respawn search, then the script.
struct RespawnCutscene {
    bool armed = false;
    int32_t cutscene = -1;
    int32_t stored1 = 0;  // kept, read by nothing
    int32_t stored2 = 0;
    bool flag = false;  // handed to the cut-scene player
    int32_t script = -1;
};

struct MissionState {
    MissionIndexes indexes;
    CheckpointState checkpoints;
    std::array<DelayedScript, k_DelayedScriptSlots> delayed{};
    ScriptMessageBox messageBox;
    BloomSettings bloom;  // action 520's record; the drawing copies it into the bloom post-process each frame
    RespawnCutscene respawnCutscene;
    float fogDensity = 1.0f;                   // action 204; the drawing uses it × 0.00001
    std::array<int32_t, 8> carScriptValues{};  // action 369, per race car slot; read by nothing
};

// Checks the waypoint, car, script and material indices that each script action names against the mission
// data; an action naming nothing gets one line on standard error and becomes a no-op.
void ValidateScriptActions(CGameResource& mission);
