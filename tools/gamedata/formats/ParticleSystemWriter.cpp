/*
 * Turns particle blocks into the bytes of an object record. ParticleFileWords lays one block out
 * as int32 words in file order, WriteParticleSystemBody puts the count byte before the blocks, and
 * WriteParticleSystem puts the type code before that body. A single block gives a body of 1 + 49 ×
 * 4 = 197 bytes and a record of 199.
 */
#include "formats/ParticleSystemWriter.h"

#include <cstdio>

std::array<int32_t, k_ParticleFileWords> ParticleFileWords(const ParticleBlockValues& b) {
    std::array<int32_t, k_ParticleFileWords> w{};
    w[0] = b.spread;
    w[1] = b.speedMin;
    w[2] = b.speedMax;
    w[3] = b.lifeMin;
    w[4] = b.lifeMax;
    w[5] = b.heading;
    w[6] = b.elevation;
    w[7] = b.headingRange;
    w[8] = b.elevationRange;
    w[9] = b.alphaStart;
    w[10] = b.alphaMidMin;
    w[11] = b.alphaMidMax;
    w[12] = b.alphaMidFrame;
    w[13] = b.alphaEnd;
    w[14] = b.texture;
    // The order of this list is the file order, and the middle bounds come after the end colour.
    // Channel c of colour k goes to word 15 + 3k + c, so the blue of colourMidMax (k = 3, c = 2)
    // is word 26, just below the middle frame.
    const Rgb3* colours[] = {&b.colourStart, &b.colourEnd, &b.colourMidMin, &b.colourMidMax};
    for (size_t k = 0; k < 4; ++k) {
        for (size_t c = 0; c < 3; ++c) w[15 + 3 * k + c] = (*colours[k])[c];
    }
    w[27] = b.colourMidFrame;
    w[28] = b.additive;
    for (size_t c = 0; c < 3; ++c) w[29 + c] = b.quadOffset[c];
    w[32] = b.sizeStartMin;
    w[33] = b.sizeStartMax;
    w[34] = b.sizeEndMin;
    w[35] = b.sizeEndMax;
    w[36] = b.rate;
    w[37] = b.spinRange;
    w[38] = b.budget;
    w[39] = b.verticalSpread;
    w[40] = b.align;
    w[41] = b.turnTarget;
    w[42] = b.turnStartMax;
    w[43] = b.turnDurationMax;
    w[44] = b.startDelay;
    w[45] = b.driftStep;
    for (size_t c = 0; c < 3; ++c) w[46 + c] = b.direction[c];
    return w;
}

bool WriteParticleSystemBody(const std::vector<ParticleBlockValues>& blocks, Bytes& out) {
    if (blocks.empty() || blocks.size() > static_cast<size_t>(k_ParticleMaxBlocks)) {
        std::fprintf(stderr, "particle system: %zu blocks, a record holds 1 to %d\n", blocks.size(),
                     k_ParticleMaxBlocks);
        return false;
    }
    ByteWriter w;
    // The size check above keeps the count within a signed byte.
    w.I8(static_cast<int8_t>(blocks.size()));
    for (const ParticleBlockValues& block : blocks) {
        for (int32_t word : ParticleFileWords(block)) w.I32(word);
    }
    // Assigned only on success, so a refused list leaves the caller's buffer as it was.
    out = w.Take();
    return true;
}

bool WriteParticleSystem(const std::vector<ParticleBlockValues>& blocks, Bytes& out) {
    Bytes body;
    if (!WriteParticleSystemBody(blocks, body)) {
        return false;
    }
    ByteWriter w;
    w.U16(k_ParticleObjectType);
    w.Append(body);
    out = w.Take();
    return true;
}
