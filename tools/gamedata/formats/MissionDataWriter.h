// The mission data of one scene (library 7, a 'be' block): the header with its block size and thirteen counts,
// then the sections 'w' 'p' (waypoints), 'c' 'a' (categories), 's' 'c' (scripts) and 'c' 's' (cut-scene
// records). The counts are worked out from the records, so the header always matches its sections; the block
// size is what the game's one-block layout of those counts takes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

struct MissionPoint {
    int16_t value = 0;
    std::array<float, 3> offset{};  // from the waypoint's position
};

struct MissionWaypoint {
    int16_t id = 0;
    int16_t script = -1;
    int16_t type = 0;
    std::array<float, 3> position{};  // render world: x, y on the ground, z up
    int16_t flags = 0;
    int16_t areaShape = 0;
    float radius = 0.0f;  // or the rectangle's half width
    float halfDepth = 0.0f;
    std::vector<int16_t> params;
    std::vector<int16_t> links;
    std::vector<MissionPoint> points;
};

struct MissionAction {
    int16_t code = 0;
    std::vector<int16_t> params;
};

struct MissionScript {
    int16_t id = 0;
    std::array<int16_t, 3> values{};
    std::vector<MissionAction> actions;
};

struct MissionCategory {
    int16_t id = 0;
    std::vector<int16_t> items;  // every category the same length
};

struct MissionCutsceneTrack {
    std::array<int16_t, 5> fields{};
    std::vector<int16_t> values;
};

struct MissionCutscene {
    std::array<int16_t, 2> fields{};
    std::vector<std::array<int16_t, 4>> steps;
    std::vector<MissionCutsceneTrack> tracks1;
    std::vector<MissionCutsceneTrack> tracks2;
};

struct MissionData {
    std::vector<MissionWaypoint> waypoints;
    std::vector<MissionCategory> categories;
    std::vector<MissionScript> scripts;
    std::vector<MissionCutscene> cutscenes;
};

// One scene's block; false (a line on standard error) when a count passes an int16, the categories differ in
// length, or a link or script names a record that is not there.
bool WriteMissionData(const MissionData& data, Bytes& out);
