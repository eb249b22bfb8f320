// The particle-system record: a count byte and blocks of 49 file words, laid out by hand; the loaded words' order,
// the float words, the texture marked needed, and the records that are refused or clamped.
#include <gtest/gtest.h>

#include <memory>

#include "EffectsFixture.h"
#include "Lib3D/effects/ParticleSystem.h"
#include "io/LZMAFile.h"

namespace {

class ParticleSystemLoad : public EffectsTest {
protected:
    int Load(ParticleSystem& system, const Bytes& body, int bodyLength = -1) {
        folder.Write("ps.bin", body.data());
        std::unique_ptr<LZMAFile> in(LZMAFile::Open("ps.bin"));
        const int length = bodyLength >= 0 ? bodyLength : static_cast<int>(body.size());
        return in ? system.Load(in.get(), nullptr, 0, nullptr, 0, nullptr, 0, false, length, 0) : -999;
    }
};

TEST_F(ParticleSystemLoad, TwoBlocksLoadInTheirOwnWordOrder) {
    // Block 0 by hand: the count byte 2, then words 0-49 of the file. File word 12 is the alpha middle frame,
    // 13 the end alpha, 14 the texture, 15-27 the colours.
    Bytes body;
    body.U8(2);
    for (int w = 0; w < k_ParticleWords; ++w) {
        const int32_t values[] = {7, 1, 2, 3, 4, -15, 90, 8, 9, 10, 11, 12, 5, 200, 30921, 150};
        body.I32(w < 16 ? values[w] : (w == 29 || w == 30 ? 0 : w == 31 ? 12 : 100 + w));
    }
    for (int w = 0; w < k_ParticleWords; ++w) body.I32(w == 14 ? 30900 : 0);

    ParticleSystem system;
    ASSERT_EQ(Load(system, body), 0);
    ASSERT_EQ(system.m_nBlockCount, 2);
    const ParticleParameters& b = system.m_blocks[0];
    EXPECT_EQ(b.Int(PW_SPREAD), 7);
    EXPECT_EQ(b.Int(PW_ALPHA_END), 200);
    EXPECT_EQ(b.Int(PW_ALPHA_MID_FRAME), 5);
    EXPECT_EQ(b.Int(PW_TEXTURE), 30921);
    EXPECT_EQ(b.Int(PW_COLOR_START), 150);      // file word 15
    EXPECT_EQ(b.Int(PW_COLOR_START + 1), 116);  // file word 16
    EXPECT_EQ(b.Int(PW_COLOR_MID_FRAME), 127);  // file word 27
    EXPECT_EQ(b.Int(PW_BLEND), 128);
    EXPECT_FLOAT_EQ(b.Float(PW_HEADING), -15.0f);
    EXPECT_FLOAT_EQ(b.Float(PW_ELEVATION), 90.0f);
    EXPECT_FLOAT_EQ(b.Float(PW_QUAD_OFFSET), 0.0f);
    EXPECT_FLOAT_EQ(b.Float(PW_QUAD_OFFSET + 2), 12.0f);
    EXPECT_EQ(b.Int(PW_DRIFT_STEP), 145);  // an integer word stays one
    EXPECT_EQ(system.m_blocks[1].Int(PW_TEXTURE), 30900);
    EXPECT_EQ(system.GetType(), ANIOBJ_TYPE_PARTICLES);
}

TEST_F(ParticleSystemLoad, CountsOutsideOneToFiveAndShortRecords) {
    const std::vector<int32_t> words = FileWords({{14, 30901}});
    const struct {
        int8_t count;
        int blocksWritten;
        int bodyLength;  // −1: what was written
        int result;
        int blocks;
    } cases[] = {
        {-1, 0, -1, 0, -1},  // 0xFF: an object without blocks
        {0, 0, -1, 0, 0},
        {7, 5, -1, 0, 5},                           // a larger count keeps five blocks
        {2, 1, -1, k_ParticleSystemBadRecord, 0},   // one block short
        {1, 1, 196, k_ParticleSystemBadRecord, 0},  // the count byte is not counted
    };
    for (const auto& c : cases) {
        ParticleSystem system;
        Bytes body =
            ParticleBody(c.count, std::vector<std::vector<int32_t>>(static_cast<size_t>(c.blocksWritten), words));
        EXPECT_EQ(Load(system, body, c.bodyLength), c.result) << int(c.count);
        EXPECT_EQ(system.m_nBlockCount, c.blocks) << int(c.count);
    }
}

// A record in a package: the block's texture is flagged needed in package 0 for the race loader's texture pass.
TEST_F(ParticleSystemLoad, ThroughTheLibraryTheTextureIsMarkedNeeded) {
    UsePackage({{30800, Record(1, FileWords({{14, 30921}}))}}, {30900, 30921});
    EXPECT_EQ(g_pTexLib->GetTexFlags(30921, k_TexFlagNeeded, 0), 0);
    const ParticleSystem* system = LoadParticleSystem(30800);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->m_blocks[0].Int(PW_TEXTURE), 30921);
    EXPECT_EQ(g_pTexLib->GetTexFlags(30921, k_TexFlagNeeded, 0), k_TexFlagNeeded);
    EXPECT_EQ(g_pTexLib->GetTexFlags(30900, k_TexFlagNeeded, 0), 0);
    EXPECT_EQ(LoadParticleSystem(30801), nullptr);
}

}  // namespace
