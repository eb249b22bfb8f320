// Object records of type 95, the particle systems of library 2: the uint16 type code, a signed count byte (1 to
// 5) and per block 49 int32 words. The file order of the words differs from the order the game keeps them in:
// words 12 and 13 are the alpha middle frame and the end alpha, word 14 the texture, words 15 to 27 the colours
// (start, end, middle lower and upper bounds, middle frame). No word is a float in the file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

constexpr uint16_t k_ParticleObjectType = 95;
constexpr int k_ParticleFileWords = 49;
constexpr int k_ParticleMaxBlocks = 5;

using Rgb3 = std::array<int32_t, 3>;

// One emitter's parameters by meaning. Ranges are [min, max); angles in degrees; sizes are half a quad's side;
// times in frames; distances in world units.
struct ParticleBlockValues {
    int32_t spread = 0;  // the first particle's start spread on y (and z with verticalSpread)
    int32_t speedMin = 0;
    int32_t speedMax = 0;
    int32_t lifeMin = 0;
    int32_t lifeMax = 0;
    int32_t heading = 0;  // in the ground plane
    int32_t elevation = 0;
    int32_t headingRange = 0;
    int32_t elevationRange = 0;
    int32_t alphaStart = 255;
    int32_t alphaMidMin = 255;
    int32_t alphaMidMax = 255;
    int32_t alphaEnd = 0;
    int32_t alphaMidFrame = 0;  // 0: a straight fade
    Rgb3 colourStart{255, 255, 255};
    Rgb3 colourEnd{255, 255, 255};
    Rgb3 colourMidMin{255, 255, 255};
    Rgb3 colourMidMax{255, 255, 255};
    int32_t colourMidFrame = 0;  // 0: straight from start to end
    int32_t texture = 0;         // package 0
    int32_t additive = 0;        // non-zero: the additive particle shader, else the blending one
    Rgb3 quadOffset{0, 0, 0};
    int32_t sizeStartMin = 0;
    int32_t sizeStartMax = 0;
    int32_t sizeEndMin = 0;
    int32_t sizeEndMax = 0;
    int32_t rate = 0;  // particles a 10 frames
    int32_t spinRange = 0;
    int32_t budget = 0;  // 0: endless
    int32_t verticalSpread = 0;
    int32_t align = 0;
    int32_t turnTarget = -1;  // negative: no turn
    int32_t turnStartMax = 0;
    int32_t turnDurationMax = 0;
    int32_t startDelay = 0;
    int32_t driftStep = 0;
    Rgb3 direction{0, 0, 0};  // in the parent's frame; zero: none
};

// The 49 words of a block in file order.
std::array<int32_t, k_ParticleFileWords> ParticleFileWords(const ParticleBlockValues& block);

// The record body (count and blocks) and the whole record (type code and body); false (after a line on standard
// error) for fewer than one or more than five blocks.
bool WriteParticleSystemBody(const std::vector<ParticleBlockValues>& blocks, Bytes& out);
bool WriteParticleSystem(const std::vector<ParticleBlockValues>& blocks, Bytes& out);
