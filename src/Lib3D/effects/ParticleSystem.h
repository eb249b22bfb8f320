// A particle effect as an object of the object library (type 95): up to five parameter blocks, one an emitter,
// each saying how that emitter spawns, moves, colours, sizes and draws its particles. Only data: an emitter group
// reads the blocks and starts one emitter a block.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/objects/ObjectsLibrary.h"

// The words of a loaded block, by meaning. The loaded order differs from the file order in three places (see
// operator=(const int32_t*)).
enum ParticleWord : int {
    PW_SPREAD = 0,     // spread radius; the emitter's visibility radius is 10 × this; every spawn sets it to 30
    PW_SPEED_MIN = 1,  // world units a frame, [min, max)
    PW_SPEED_MAX = 2,
    PW_LIFE_MIN = 3,  // frames
    PW_LIFE_MAX = 4,
    PW_HEADING = 5,        // float: degrees in the ground plane
    PW_ELEVATION = 6,      // float: degrees
    PW_HEADING_RANGE = 7,  // degrees added, 0 to range
    PW_ELEVATION_RANGE = 8,
    PW_ALPHA_START = 9,
    PW_ALPHA_MID_MIN = 10,
    PW_ALPHA_MID_MAX = 11,
    PW_ALPHA_END = 12,
    PW_ALPHA_MID_FRAME = 13,  // the age of the middle alpha; 0 or less fades straight
    PW_COLOR_START = 14,      // 14-16 red, green, blue
    PW_COLOR_END = 17,        // 17-19
    PW_COLOR_MID_MIN = 20,    // 20-22
    PW_COLOR_MID_MAX = 23,    // 23-25
    PW_COLOR_MID_FRAME = 26,  // 0: straight from start to end colour
    PW_TEXTURE = 27,          // texture id of package 0
    PW_BLEND = 28,            // non-zero: shader 43, zero: shader 15
    PW_QUAD_OFFSET = 29,      // floats 29-31: x, y, z offset of the drawn quad
    PW_SIZE_START_MIN = 32,   // half the side of the quad
    PW_SIZE_START_MAX = 33,
    PW_SIZE_END_MIN = 34,
    PW_SIZE_END_MAX = 35,
    PW_RATE = 36,             // particles per 10 frames
    PW_SPIN_RANGE = 37,       // the quad's spin in [−range, range) degrees
    PW_BUDGET = 38,           // particles of one run; 0 = endless
    PW_VERTICAL_SPREAD = 39,  // non-zero: the start height is spread too
    PW_ALIGN = 40,            // non-zero: the quad turns by 90 − elevation on top of its spin
    PW_TURN_TARGET = 41,      // degrees; negative: no turn
    PW_TURN_START_MAX = 42,   // frames
    PW_TURN_DURATION_MAX = 43,
    PW_START_DELAY = 44,  // frames
    PW_DRIFT_STEP = 45,   // distance a frame along an oriented emitter's direction
    PW_DIRECTION = 46,    // 46-48: emission direction in the parent's frame; all zero: none
};

constexpr int k_ParticleWords = 49;
constexpr int k_ParticleBlockBytes = k_ParticleWords * 4;  // 196
constexpr int k_ParticleSystemMaxBlocks = 5;
constexpr int k_ParticleSystemBadRecord = -1;  // a record shorter than its blocks

// One parameter block: 49 words, the float ones (5, 6, 29, 30, 31) kept as floats.
class ParticleParameters {
public:
    ParticleParameters() = default;
    ParticleParameters(const ParticleParameters&) = default;
    ParticleParameters& operator=(const ParticleParameters&) = default;

    // Fills the block from 49 file words: loaded word 12 takes file word 13 and 13 takes 12, 27 takes 14, 14 to 26
    // take 15 to 27; words 5, 6, 29, 30 and 31 become floats; every other word is the file word of its number.
    ParticleParameters& operator=(const int32_t* fileWords);

    int32_t Int(int word) const { return m_words[word].i; }
    float Float(int word) const { return m_words[word].f; }
    void SetInt(int word, int32_t v) { m_words[word].i = v; }
    void SetFloat(int word, float v) { m_words[word].f = v; }
    static bool IsFloatWord(int word);

private:
    union Word {
        int32_t i;
        float f;
    };
    std::array<Word, k_ParticleWords> m_words{};
};

class ParticleSystem : public CAniObj {
public:
    ParticleSystem() = default;

    // The record body after the two type bytes: a signed count byte and count blocks of 49 int32 file words.
    // A count of 0 or less is an object without blocks; a count above 5 keeps five. 0, or
    // k_ParticleSystemBadRecord (after a line on standard error) when the body is shorter than its blocks.
    int Load(LZMAFile* file, unsigned short* unusedIds, unsigned short unusedIdCount, short* unusedA,
             short unusedACount, short* unusedB, short unusedBCount, bool unusedFlag, int bodyLength,
             unsigned short package) override;
    int GetFrmCount(int) override { return 1; }
    const float* GetBoundingCenter() override { return nullptr; }
    float GetBoundingRadius() override { return 0.0f; }
    int GetType() override { return ANIOBJ_TYPE_PARTICLES; }
    int GetMeshGroupCount(int) override { return 1; }
    int GetMeshGroupShader(int, int) override { return 0; }
    int GetMeshGroupVerts(int, int) override { return 0; }
    int GetMeshGroupFaces(int, int) override { return 0; }

    int32_t m_nBlockCount = 0;
    std::array<ParticleParameters, k_ParticleSystemMaxBlocks> m_blocks{};
};

// A new particle system without blocks, for the object library's factory of type 95 (ObjectsHooks); null when
// memory runs out. The library owns it.
CAniObj* MakeParticleSystem();
