// The cut-scene library (library 13): a wide table whose entry tags are the cut-scene ids (100 × scene + k);
// the game searches all entries but the last, so the library always ends with a dummy entry. A record: int32
// (not used), int16 frame count F, int16 action count A, int16 track mask M (bit t: track t present, 0 the
// camera, 1-6 cars), A actions of {frame, code, p1, p2}, then for each set bit of M in increasing order F
// frames of eight floats.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

constexpr int k_CutsceneTracks = 7;
constexpr int k_CutsceneFrameFloats = 8;

struct CutsceneAction {
    int16_t frame = 0;
    int16_t code = 0;
    int16_t p1 = 0;
    int16_t p2 = 0;
};

using CutsceneFrame = std::array<float, k_CutsceneFrameFloats>;

struct Cutscene {
    uint16_t id = 0;
    int16_t frames = 0;
    std::vector<CutsceneAction> actions;
    std::array<std::vector<CutsceneFrame>, k_CutsceneTracks> tracks{};  // each empty or `frames` long
};

// The library of the cut-scenes in order, then the dummy entry; false (a line on standard error) when a track
// is neither empty nor as long as its cut-scene or the table cannot hold them.
bool WriteCutsceneLibrary(const std::vector<Cutscene>& cutscenes, Bytes& out);
