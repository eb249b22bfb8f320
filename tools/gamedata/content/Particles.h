// The game's particle effects, objects 30800-30808 of package 0: road dust, water spray, a spark shower, the
// three levels of nitro flame, steam, the nitro speed streaks and tyre smoke. Each is one to five emitter blocks
// drawing with the particle textures 30900-30920.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"
#include "formats/ParticleSystemWriter.h"

struct ParticleEffect {
    int32_t id = 0;
    const char* name = "";
    std::vector<ParticleBlockValues> blocks;
};

// The effects in ascending id order.
const std::vector<ParticleEffect>& ParticleEffects();

// The record body (after the type code) of the effect of that id, for the object library's writer; empty for an
// id that is not an effect.
Bytes ParticleBody(uint16_t id);
