// A scene's particle emitter placements in library 10: int16 n, then n records of an int32 particle-system
// object id and its position, three floats of render space.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

struct EmitterPlacement {
    int32_t particleSystem = 0;
    std::array<float, 3> position{};
};

// False (a line on standard error) for more placements than an int16 counts.
bool WriteEmitterPlacements(const std::vector<EmitterPlacement>& emitters, Bytes& out);
