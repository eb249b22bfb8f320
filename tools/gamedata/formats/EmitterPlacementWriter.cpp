/*
 * Writes a count, then 16 bytes for each placement in list order. The count is checked before
 * anything is written, so a refused list leaves the caller's buffer as it was.
 */
#include "formats/EmitterPlacementWriter.h"

#include <cstdio>
#include <limits>

bool WriteEmitterPlacements(const std::vector<EmitterPlacement>& emitters, Bytes& out) {
    if (emitters.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        std::fprintf(stderr, "emitter placements: %zu, more than an int16 counts\n", emitters.size());
        return false;
    }
    ByteWriter w;
    w.I16(static_cast<int16_t>(emitters.size()));
    for (const EmitterPlacement& e : emitters) {
        w.I32(e.particleSystem);
        for (const float v : e.position) w.F32(v);
    }
    out = w.Take();
    return true;
}
