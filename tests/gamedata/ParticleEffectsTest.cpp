// The particle-system records: the writer's word order pinned by hand, and the effects of the sample game read
// back through the game's own loader with the rules the emitters rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

#include "Lib3D/effects/ParticleSystem.h"
#include "LittleEndian.h"
#include "app/Shell.h"
#include "content/Particles.h"
#include "formats/ParticleSystemWriter.h"
#include "ids/EffectIds.h"
#include "io/LZMAFile.h"

namespace {

// Type code 95 0, count byte, then file words: 12 the alpha middle frame, 13 the end alpha, 14 the texture,
// 15-17 the start colour, 27 the colour middle frame.
TEST(ParticleSystemWriter, LaysOutTheWordsInFileOrder) {
    ParticleBlockValues b;
    b.alphaMidFrame = 5;
    b.alphaEnd = 7;
    b.texture = 30910;
    b.colourStart = {1, 2, 3};
    b.colourMidFrame = 9;
    b.direction = {0, 1, 0};
    Bytes out;
    ASSERT_TRUE(WriteParticleSystem({b, b}, out));
    ASSERT_EQ(out.size(), 3u + 2 * 196);
    EXPECT_EQ(out[0], 95);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 2);
    const struct {
        int word;
        int32_t value;
    } words[] = {{12, 5}, {13, 7}, {14, 30910}, {15, 1}, {17, 3}, {27, 9}, {41, -1}, {46, 0}, {47, 1}};
    for (const auto& w : words) EXPECT_EQ(I32At(out, 3 + 4 * static_cast<size_t>(w.word)), w.value) << w.word;
    EXPECT_EQ(I32At(out, 3 + 196 + 4 * 14), 30910);

    EXPECT_FALSE(WriteParticleSystem({}, out));
    EXPECT_FALSE(WriteParticleSystem(std::vector<ParticleBlockValues>(6, b), out));
}

// Every effect 30800-30808 loads as the game reads it: one to five blocks, textures among the particle textures,
// middle frames below the shortest life (the alpha and colour steps divide by what is left of the life), and no
// more particles alive at the block's rate than an emitter's fifteen.
TEST(ParticleEffects, EveryEffectLoadsAndKeepsTheEmittersRules) {
    char* const savedFolder = _thePath;
    char none[] = "";
    _thePath = none;  // the reader opens the path as it is given
    const std::string path = testing::TempDir() + "z5-particle-record.bin";
    std::set<int> ids;
    for (const ParticleEffect& effect : ParticleEffects()) {
        struct {
            int id;
            Bytes record;
        } object{effect.id, {}};
        ASSERT_TRUE(WriteParticleSystem(effect.blocks, object.record));
        ids.insert(object.id);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(object.record.data(), 1, object.record.size(), f);
        std::fclose(f);
        std::unique_ptr<LZMAFile> in(LZMAFile::Open(path.c_str()));
        ASSERT_TRUE(in);
        ASSERT_EQ(in->readShort(), ANIOBJ_TYPE_PARTICLES);
        ParticleSystem system;
        ASSERT_EQ(system.Load(in.get(), nullptr, 0, nullptr, 0, nullptr, 0, false,
                              static_cast<int>(object.record.size()) - 2, 0),
                  0);
        ASSERT_GE(system.m_nBlockCount, 1) << object.id;
        ASSERT_LE(system.m_nBlockCount, 5) << object.id;
        for (int k = 0; k < system.m_nBlockCount; ++k) {
            const ParticleParameters& p = system.m_blocks[static_cast<size_t>(k)];
            const std::string what = std::to_string(object.id) + " block " + std::to_string(k);
            EXPECT_GE(p.Int(PW_TEXTURE), TEX_PARTICLE_FIRST) << what;
            EXPECT_LE(p.Int(PW_TEXTURE), TEX_PARTICLE_LAST) << what;
            EXPECT_LT(p.Int(PW_ALPHA_MID_FRAME), p.Int(PW_LIFE_MIN)) << what;
            EXPECT_LT(p.Int(PW_COLOR_MID_FRAME), p.Int(PW_LIFE_MIN)) << what;
            EXPECT_GT(p.Int(PW_LIFE_MAX), p.Int(PW_LIFE_MIN)) << what;
            EXPECT_LE(p.Int(PW_RATE) * p.Int(PW_LIFE_MAX), 150) << what;
            EXPECT_GT(p.Int(PW_RATE), 0) << what;
        }
    }
    std::remove(path.c_str());
    _thePath = savedFolder;
    EXPECT_EQ(ids, (std::set<int>{30800, 30801, 30802, 30803, 30804, 30805, 30806, 30807, 30808}));
}

}  // namespace
