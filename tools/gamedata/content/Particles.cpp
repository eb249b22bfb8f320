/*
 * Builds the particle effects as lists of number blocks and turns one of them into bytes on
 * request. Each builder fills its blocks, in places by copying a finished block and overriding
 * what differs, and returns them with an id and a name. The builders run once, when the table is
 * first asked for; a lookup by id then hands the matching blocks to the body writer. The three
 * nitro levels share one builder and one base flame, so a change there reaches all of them.
 */
#include "content/Particles.h"

#include "ids/EffectIds.h"

namespace {

// Every block keeps its middle frames below its shortest life, and its rate × longest life / 10 within the
// emitter's 15 particles. The textures carry the smoke's and the dust's own colours; the vertex colours tint them,
// so they stay near white.

// Two layers of grey-white smoke rolling off a sliding rear tyre: a thick billow and lighter wisps.
ParticleEffect TyreSmoke() {
    ParticleBlockValues billow;
    billow.spread = 20;
    billow.speedMin = 1, billow.speedMax = 3;
    billow.lifeMin = 18, billow.lifeMax = 24;
    billow.headingRange = 360;
    billow.elevation = 55, billow.elevationRange = 35;
    billow.alphaStart = 0, billow.alphaMidMin = 150, billow.alphaMidMax = 190, billow.alphaEnd = 0;
    billow.alphaMidFrame = 4;
    billow.colourStart = {255, 255, 255}, billow.colourEnd = {225, 225, 232};
    billow.texture = TEX_PARTICLE_SMOKE;
    billow.sizeStartMin = 16, billow.sizeStartMax = 24, billow.sizeEndMin = 70, billow.sizeEndMax = 100;
    // Close to the limit of 15: 6 × 24 / 10 = 14.4. A rate of 7 would need a longest life of 21 or
    // less.
    billow.rate = 6;
    billow.spinRange = 180;

    // A copy of the finished billow: spread, heading, elevation, spin and the alpha of 0 at both
    // ends carry over, so changing those above changes both layers.
    ParticleBlockValues wisps = billow;
    wisps.speedMin = 2, wisps.speedMax = 4;
    wisps.lifeMin = 12, wisps.lifeMax = 18;
    wisps.alphaMidMin = 90, wisps.alphaMidMax = 120, wisps.alphaMidFrame = 3;
    wisps.colourStart = {255, 255, 255}, wisps.colourEnd = {240, 240, 245};
    wisps.texture = TEX_PARTICLE_SMOKE + 3;
    wisps.sizeStartMin = 10, wisps.sizeStartMax = 16, wisps.sizeEndMin = 40, wisps.sizeEndMax = 60;
    wisps.rate = 5;
    return {EFFECT_TYRE_SMOKE, "tyre smoke", {billow, wisps}};
}

// Ochre dust kicked up on unpaved ground (road surface 3), low and wide.
ParticleEffect RoadDust() {
    ParticleBlockValues cloud;
    cloud.spread = 40;
    cloud.speedMin = 1, cloud.speedMax = 3;
    cloud.lifeMin = 20, cloud.lifeMax = 28;
    cloud.headingRange = 360;
    cloud.elevation = 15, cloud.elevationRange = 40;
    cloud.alphaStart = 0, cloud.alphaMidMin = 110, cloud.alphaMidMax = 150, cloud.alphaEnd = 0;
    cloud.alphaMidFrame = 5;
    cloud.colourStart = {255, 240, 215}, cloud.colourEnd = {235, 220, 195};
    cloud.texture = TEX_PARTICLE_DUST;
    cloud.sizeStartMin = 20, cloud.sizeStartMax = 30, cloud.sizeEndMin = 80, cloud.sizeEndMax = 120;
    cloud.rate = 5;
    cloud.spinRange = 180;

    ParticleBlockValues grit = cloud;
    grit.speedMin = 3, grit.speedMax = 6;
    grit.lifeMin = 8, grit.lifeMax = 12;
    grit.elevation = 35, grit.elevationRange = 30;
    // Start and middle alpha are equal, so the grit is at full strength from birth instead of
    // fading in like the cloud. The middle frame has to be reset because the copy brings the
    // cloud's 5 with it.
    grit.alphaStart = 200, grit.alphaMidMin = 200, grit.alphaMidMax = 200, grit.alphaEnd = 0, grit.alphaMidFrame = 0;
    grit.colourStart = {210, 180, 140}, grit.colourEnd = {210, 180, 140};
    grit.texture = TEX_PARTICLE_DUST + 2;
    grit.sizeStartMin = 6, grit.sizeStartMax = 10, grit.sizeEndMin = 12, grit.sizeEndMax = 18;
    // Twice the cloud's rate fits only because the life was cut: 10 × 12 / 10 = 12, where the
    // cloud's longest life of 28 would give 28.
    grit.rate = 10;
    return {EFFECT_ROAD_DUST, "road dust", {cloud, grit}};
}

// A fine bluish mist off a wet road, and droplets that arc over and fall.
ParticleEffect WaterSpray() {
    ParticleBlockValues mist;
    mist.spread = 30;
    mist.speedMin = 3, mist.speedMax = 6;
    mist.lifeMin = 8, mist.lifeMax = 14;
    mist.headingRange = 360;
    mist.elevation = 30, mist.elevationRange = 30;
    mist.alphaStart = 0, mist.alphaMidMin = 120, mist.alphaMidMax = 160, mist.alphaEnd = 0, mist.alphaMidFrame = 2;
    mist.colourStart = {235, 245, 255}, mist.colourEnd = {220, 232, 250};
    mist.texture = TEX_PARTICLE_SMOKE + 5;
    mist.sizeStartMin = 8, mist.sizeStartMax = 14, mist.sizeEndMin = 30, mist.sizeEndMax = 45;
    mist.rate = 10;
    mist.spinRange = 90;

    // Starts from a fresh block, not from the mist, so the mist's spin and middle frame do not
    // reach the drops.
    ParticleBlockValues drops;
    drops.spread = 20;
    drops.speedMin = 5, drops.speedMax = 8;
    drops.lifeMin = 8, drops.lifeMax = 12;
    drops.headingRange = 360;
    drops.elevation = 45, drops.elevationRange = 30;
    // The end alpha is 40, not 0: a drop disappears while still faintly visible.
    drops.alphaStart = 220, drops.alphaMidMin = 220, drops.alphaMidMax = 220, drops.alphaEnd = 40;
    drops.colourStart = {220, 235, 255}, drops.colourEnd = {220, 235, 255};
    drops.texture = TEX_PARTICLE_SPARK;
    drops.additive = 1;
    drops.sizeStartMin = 3, drops.sizeStartMax = 5, drops.sizeEndMin = 3, drops.sizeEndMax = 5;
    drops.rate = 10;
    drops.align = 1;
    // The latest start plus the longest turn, 4 + 8 = 12, just matches the longest life; a drop
    // with a shorter life may die before its turn is complete.
    drops.turnTarget = 180, drops.turnStartMax = 4, drops.turnDurationMax = 8;  // over the top and down
    return {EFFECT_WATER_SPRAY, "water spray", {mist, drops}};
}

// Hot sparks that fly up, cool from yellow to orange and fall: a welding bay, a grinding wall.
ParticleEffect SparkShower() {
    ParticleBlockValues sparks;
    sparks.spread = 10;
    sparks.speedMin = 6, sparks.speedMax = 10;
    sparks.lifeMin = 7, sparks.lifeMax = 10;
    sparks.headingRange = 360;
    sparks.elevation = 40, sparks.elevationRange = 45;
    sparks.alphaStart = 255, sparks.alphaMidMin = 255, sparks.alphaMidMax = 255, sparks.alphaEnd = 0;
    sparks.colourStart = {255, 236, 160}, sparks.colourEnd = {255, 120, 30};
    sparks.texture = TEX_PARTICLE_SPARK + 1;
    sparks.additive = 1;
    sparks.sizeStartMin = 4, sparks.sizeStartMax = 6, sparks.sizeEndMin = 1, sparks.sizeEndMax = 2;
    // Exactly at the limit: 15 × 10 / 10 = 15. Raising either the rate or the longest life means
    // lowering the other.
    sparks.rate = 15;
    sparks.align = 1;
    sparks.turnTarget = 180, sparks.turnStartMax = 3, sparks.turnDurationMax = 8;

    // A large, short-lived flare beside the small sparks. No speed or turn is set here, so those
    // keep the block's defaults.
    ParticleBlockValues glow;
    glow.spread = 6;
    glow.lifeMin = 3, glow.lifeMax = 5;
    glow.alphaStart = 200, glow.alphaMidMin = 200, glow.alphaMidMax = 200, glow.alphaEnd = 0;
    glow.colourStart = {255, 210, 120}, glow.colourEnd = {255, 150, 60};
    glow.texture = TEX_PARTICLE_SPARK + 2;
    glow.additive = 1;
    glow.sizeStartMin = 18, glow.sizeStartMax = 26, glow.sizeEndMin = 10, glow.sizeEndMax = 14;
    glow.rate = 20;
    glow.spinRange = 180;
    return {EFFECT_SPARK_SHOWER, "spark shower", {sparks, glow}};
}

// A nitro flame out of the tail pipes: particles stream backwards along the body's +y at the drift step, a
// longer, hotter and bluer flame at each level.
ParticleBlockValues Flame(int level) {
    ParticleBlockValues flame;
    flame.spread = 4;
    // Level 1 lives 5 to 8, level 3 lives 7 to 12. At rate 12 that gives 9.6 and 14.4 particles; a
    // level 4 would reach 16.8 and break the limit of 15.
    flame.lifeMin = 4 + level, flame.lifeMax = 6 + 2 * level;
    flame.alphaStart = 255, flame.alphaMidMin = 255, flame.alphaMidMax = 255, flame.alphaEnd = 0;
    flame.colourStart = {255, 200, 90}, flame.colourEnd = {230, 70, 20};
    // Levels 1 to 3 take the flame textures at offsets 0 to 2; offset 3 belongs to the blue core
    // in Nitro.
    flame.texture = TEX_PARTICLE_FLAME + level - 1;
    flame.additive = 1;
    flame.sizeStartMin = 10 + 2 * level, flame.sizeStartMax = 14 + 2 * level;
    flame.sizeEndMin = 4, flame.sizeEndMax = 8;
    flame.rate = 12;
    flame.spinRange = 25;
    flame.driftStep = 8 + 3 * level;
    flame.direction = {0, 1, 0};
    return flame;
}

// Stacks one block per level: the flame alone at 1, a blue core added at 2, a white heat glow at
// 3. The level must be 1 to 3, as it also picks the texture, the id and the name.
ParticleEffect Nitro(int level) {
    std::vector<ParticleBlockValues> blocks = {Flame(level)};
    if (level >= 2) {
        ParticleBlockValues core = Flame(level);
        core.lifeMin = 3, core.lifeMax = 5;
        core.colourStart = {170, 210, 255}, core.colourEnd = {80, 120, 255};
        core.texture = TEX_PARTICLE_FLAME + 3;
        core.sizeStartMin = 6 + level, core.sizeStartMax = 9 + level;
        // Slower than the flame around it, 10 against 14 at level 2, and with a shorter life, so
        // the core stays nearer the pipe.
        core.driftStep = 6 + 2 * level;
        blocks.push_back(core);
    }
    if (level >= 3) {
        ParticleBlockValues heat = Flame(level);
        heat.lifeMin = 2, heat.lifeMax = 4;
        heat.colourStart = {255, 255, 255}, heat.colourEnd = {200, 220, 255};
        // Only the start is lowered; the middle alpha of 255 comes from Flame, so the glow
        // brightens briefly before it fades.
        heat.alphaStart = 220;
        heat.texture = TEX_PARTICLE_SPARK + 2;
        heat.sizeStartMin = 16, heat.sizeStartMax = 22, heat.sizeEndMin = 10, heat.sizeEndMax = 14;
        heat.driftStep = 4;
        blocks.push_back(heat);
    }
    // Slot 0 is a filler that lets the level index the table directly. The names are literals, so
    // the pointer stored in the effect stays valid after the return.
    static const char* const k_Names[] = {"", "nitro flame 1", "nitro flame 2", "nitro flame 3"};
    return {EFFECT_NITRO_BASE + level, k_Names[level], blocks};
}

// White vapour rising slowly from vents and manholes along the track.
ParticleEffect Steam() {
    ParticleBlockValues steam;
    steam.spread = 20;
    steam.speedMin = 1, steam.speedMax = 2;
    steam.lifeMin = 32, steam.lifeMax = 45;
    steam.headingRange = 360;
    steam.elevation = 85, steam.elevationRange = 10;
    steam.alphaStart = 0, steam.alphaMidMin = 150, steam.alphaMidMax = 190, steam.alphaEnd = 0;
    steam.alphaMidFrame = 8;
    steam.colourStart = {255, 255, 255}, steam.colourEnd = {245, 245, 250};
    steam.texture = TEX_PARTICLE_SMOKE + 1;
    steam.sizeStartMin = 20, steam.sizeStartMax = 30, steam.sizeEndMin = 90, steam.sizeEndMax = 130;
    // The long life forces a low rate: 3 × 45 / 10 = 13.5, while 4 would already give 18.
    steam.rate = 3;
    steam.spinRange = 180;
    return {EFFECT_STEAM, "steam", {steam}};
}

// Speed lines bursting outward from a point just ahead of the camera while the nitro burns.
ParticleEffect NitroStreaks() {
    ParticleBlockValues white;
    white.spread = 60;
    white.verticalSpread = 1;
    white.speedMin = 20, white.speedMax = 30;
    white.lifeMin = 4, white.lifeMax = 7;
    white.headingRange = 360;
    white.elevationRange = 360;
    white.alphaStart = 200, white.alphaMidMin = 200, white.alphaMidMax = 200, white.alphaEnd = 0;
    white.colourStart = {255, 255, 255}, white.colourEnd = {255, 255, 255};
    white.texture = TEX_PARTICLE_STREAK + 2;
    white.additive = 1;
    white.sizeStartMin = 2, white.sizeStartMax = 3, white.sizeEndMin = 5, white.sizeEndMax = 8;
    // The short life leaves room for a high rate: 20 × 7 / 10 = 14.
    white.rate = 20;
    white.align = 1;

    // Differs from the white lines only in texture, colour and rate; motion, life and size follow
    // any change made above.
    ParticleBlockValues blue = white;
    blue.texture = TEX_PARTICLE_STREAK;
    blue.colourStart = {150, 200, 255}, blue.colourEnd = {90, 140, 255};
    blue.rate = 15;
    return {EFFECT_NITRO_STREAKS, "nitro streaks", {white, blue}};
}

}  // namespace

// The table is a function-local static, built on the first call and kept until the program ends,
// so callers may hold on to the reference. A new effect must be listed here to be found by id.
const std::vector<ParticleEffect>& ParticleEffects() {
    static const std::vector<ParticleEffect> k_Effects = {
        RoadDust(), WaterSpray(), SparkShower(), Nitro(1), Nitro(2), Nitro(3), Steam(), NitroStreaks(), TyreSmoke(),
    };
    return k_Effects;
}

// An id that no effect has gives an empty body and no message, so the caller has to check for
// that. The loop does not stop at a match and thus relies on each id occurring once in the table.
Bytes ParticleBody(uint16_t id) {
    Bytes body;
    for (const ParticleEffect& effect : ParticleEffects()) {
        if (effect.id == id) {
            WriteParticleSystemBody(effect.blocks, body);
        }
    }
    return body;
}
