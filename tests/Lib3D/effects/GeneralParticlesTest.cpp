// The general particle library: its timings, a disc's placements, the emitter record laid out by hand with the
// records it refuses, an instance's emission ticks, the shared pool running out, and the renderer's room.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "EffectsFixture.h"
#include "Lib3D/effects/GeneralParticles.h"
#include "Lib3D/objects/Curve.h"
#include "core/Random.h"
#include "io/LZMAFile.h"

namespace {

// An animation of constant channels: frames, the pool of all values, then per channel its type and its header
// (degree 0, dimension, count 0).
void ConstAnimation(Bytes& b, int16_t frames, const std::vector<std::vector<float>>& channels) {
    b.I16(frames);
    int pool = 0;
    for (const auto& c : channels) pool += static_cast<int>(c.size());
    b.I32(pool);
    for (const auto& c : channels) {
        for (float v : c) b.I32(std::bit_cast<int32_t>(v));
    }
    b.I16(static_cast<int32_t>(channels.size()));
    for (size_t k = 0; k < channels.size(); ++k) b.U8(CURVE_CONST);
    for (const auto& c : channels) b.U8(0).U8(static_cast<uint8_t>(c.size())).I16(0);
}

void Timing(Bytes& b, uint8_t mode = 0, uint8_t pingPong = 0, int16_t loops = -1) {
    b.U8(mode).U8(pingPong).I16(loops);
}

void F32(Bytes& b, float v) { b.I32(std::bit_cast<int32_t>(v)); }

// The parts of an emitter record a test changes; the rest is a plain point that emits `volume` billboards every
// `interval` + 1 updates, white, 10 × 10, living `lifetime` updates, with texture 30914.
struct EmitterValues {
    uint8_t shapeKind = EMITTER_SHAPE_POINT;
    int16_t followHundredths = 25;
    uint8_t playOnce = 0;
    int16_t frames = 10;
    float volume = 3.0f;
    int16_t volumeSpread = 0x1200;  // only the low byte counts: 0
    uint16_t interval = 2;
    int16_t startDelay = 0;
    uint16_t lifetime = 5;
    uint8_t kind = PARTICLE_KIND_BILLBOARD;
    std::vector<float> colour = {255, 255, 255};
    float baseRotationDeg = 90.0f;
    float rotationSpreadPercent = 10.0f;
    uint8_t fields = 0;
};

Bytes EmitterRecord(const EmitterValues& s) {
    Bytes b;
    b.U8(s.shapeKind);
    b.U8(0);  // flags
    b.I16(s.followHundredths);
    b.U8(7).I16(99);  // read and ignored
    b.U8(s.playOnce);
    ConstAnimation(b, s.frames, {{0, 0, 0, 1}, {0, 0, 0}, {0}, {0}, {0}, {0}, {0, 0, 0}, {s.volume}});
    F32(b, 0.0f);  // random-direction speed
    b.I16(s.volumeSpread);
    Timing(b);
    b.I16(static_cast<int16_t>(s.interval));
    b.I16(0);  // interval spread
    Timing(b);
    b.I16(s.startDelay);
    Timing(b);
    b.I16(static_cast<int16_t>(s.lifetime));
    b.I16(0);  // lifetime spread
    b.U8(s.kind);
    b.I16(50).I16(50);  // pivot: the quad's centre
    ConstAnimation(b, 4, {s.colour});
    ConstAnimation(b, 4, {{200}});
    ConstAnimation(b, 4, {{30914}, {1}, {1}});
    ConstAnimation(b, 4, {{1}, {1}, {0}, {0}, {0}});
    ConstAnimation(b, 4, {{10}, {0}, {10}});
    ConstAnimation(b, 4, {{1}, {0}, {1}});
    ConstAnimation(b, 4, {{0, 0, 0}, {0, 0, 0}});
    for (int k = 0; k < 6; ++k) Timing(b);
    for (int k = 0; k < 3; ++k) F32(b, s.baseRotationDeg);
    for (int k = 0; k < 3; ++k) F32(b, s.rotationSpreadPercent);
    Timing(b);
    b.U8(s.fields);
    for (int f = 0; f < s.fields; ++f) {
        ConstAnimation(b, 4, {{-2}, {0, 0, 0}});
        b.U8(0).U8(0);
        Timing(b);
    }
    return b;
}

class GeneralParticles : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        ASSERT_EQ(Particle::CreateParticlesBuffer(), 0);
        ASSERT_EQ(manager.Init(8), 0);
        setRand(1234);
    }
    void TearDown() override {
        manager.Clean();
        Particle::ReleaseParticlesBuffer();
        EffectsTest::TearDown();
    }
    int Load(Emitter& e, const Bytes& record) {
        folder.Write("em.bin", record.data());
        std::unique_ptr<LZMAFile> in(LZMAFile::Open("em.bin"));
        return in ? e.Load(in.get(), nullptr, 0, nullptr, 0, nullptr, 0, false, static_cast<int>(record.size())) : -999;
    }
    ParticleMgr manager;
};

// Loop count 2: the time runs over loops 0 and 1 and stays at 1 from the third loop; with ping-pong the odd loops
// run backwards; a negative count is endless.
TEST(ParticleTiming, TicksOverLoopsPingPongAndTheEnd) {
    const struct {
        ParticleAniParms timing;
        int frame, loop;
        float tick;
    } cases[] = {
        {{0, 0, 2}, 1, 0, 0.25f}, {{0, 0, 2}, 1, 1, 0.25f},  {{0, 0, 2}, 1, 2, 1.0f},   {{0, 0, 2}, 0, 5, 1.0f},
        {{0, 1, 2}, 1, 1, 0.75f}, {{0, 1, -1}, 1, 3, 0.75f}, {{0, 1, -1}, 1, 4, 0.25f}, {{0, 0, -1}, 3, 9, 0.75f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.timing.getTick(c.frame, c.loop, 4), c.tick) << c.frame << " loop " << c.loop;
    }
    // Periods: the frame count in mode 0, the life over the loops otherwise, the whole life below one frame.
    EXPECT_EQ((ParticleAniParms{0, 0, 3}.Period(8, 30)), 8);
    EXPECT_EQ((ParticleAniParms{1, 0, 3}.Period(8, 30)), 10);
    EXPECT_EQ((ParticleAniParms{1, 0, 0}.Period(8, 30)), 30);
    EXPECT_EQ((ParticleAniParms{1, 0, 40}.Period(8, 30)), 30);
}

// An ordered, sequential disc of count 4 from 0° to 90° with both radii 100 and the inner radius at 100 %:
// 0°, 22.5°, 45° and 67.5° on the circle, whatever the random draws.
TEST_F(GeneralParticles, AnOrderedSequentialDiscWalksItsArc) {
    Bytes b;
    ConstAnimation(b, 4, {{100}, {100}, {100}, {0}, {90}});
    b.U8(1).U8(1).I16(4);
    Timing(b);
    folder.Write("disc.bin", b.data());
    std::unique_ptr<LZMAFile> in(LZMAFile::Open("disc.bin"));
    EmitterShape_Disc disc;
    ASSERT_EQ(disc.Load(in.get()), 0);
    EXPECT_EQ(disc.GetEmissionVolume(9), 4);
    const float degrees[] = {0.0f, 22.5f, 45.0f, 67.5f};
    for (int i = 0; i < 4; ++i) {
        disc.SetParticleCount(i);
        float p[3] = {};
        disc.SpawnParticle(p, 0, 0);
        const float a = degrees[i] * 0.017453292f;
        EXPECT_NEAR(p[0], 100.0f * std::cos(a), 1e-3) << degrees[i];
        EXPECT_FLOAT_EQ(p[1], 0.0f);
        EXPECT_NEAR(p[2], 100.0f * std::sin(a), 1e-3) << degrees[i];
    }
    disc.m_bSequential = 0;
    EXPECT_EQ(disc.GetEmissionVolume(9), 9);
}

TEST_F(GeneralParticles, TheRecordLoadsInItsOrder) {
    UsePackage({}, {30914});
    Emitter e;
    ASSERT_EQ(Load(e, EmitterRecord({})), 0);
    EXPECT_FLOAT_EQ(e.m_fFollowFactor, 0.25f);
    EXPECT_EQ(e.m_nVolumeSpread, 0);
    EXPECT_FLOAT_EQ(e.m_fEmitInterval, 2.0f);
    EXPECT_FLOAT_EQ(e.m_fLifetime, 5.0f);
    EXPECT_EQ(e.m_nParticleKind, PARTICLE_KIND_BILLBOARD);
    EXPECT_NEAR(e.m_baseRotation[0], 1.5707964f, 1e-6);
    EXPECT_NEAR(e.m_rotationSpread[2], 0.15707964f, 1e-6);  // 10 % of the base
    EXPECT_EQ(e.GetFrmCount(0), 10);
    EXPECT_EQ(e.GetType(), ANIOBJ_TYPE_PARTICLES);
    EXPECT_EQ(g_pTexLib->GetTexFlags(30914, k_TexFlagNeeded, 0), k_TexFlagNeeded);
}

TEST_F(GeneralParticles, RecordsItRefuses) {
    EmitterValues badShape;
    badShape.shapeKind = 4;
    EmitterValues narrowColour;
    narrowColour.colour = {255};  // one value where the colour needs three
    EmitterValues withField;
    withField.fields = 1;
    const struct {
        const char* what;
        Bytes record;
        int result;
    } cases[] = {
        {"shape kind 4", EmitterRecord(badShape), k_EmitterErrShapeKind},
        {"a colour of one channel value", EmitterRecord(narrowColour), k_EmitterErrParticleAnimation},
        {"a gravity field", EmitterRecord(withField), 0},
    };
    for (const auto& c : cases) {
        Emitter e;
        EXPECT_EQ(Load(e, c.record), c.result) << c.what;
    }
}

// Interval 2, volume 3: the countdown starts at 2, so particles come on updates 3, 6, 9 …, three at a time; each
// lives 5 updates and leaves the queue on the update after its fifth.
TEST_F(GeneralParticles, AnInstanceEmitsOnItsTicks) {
    Emitter e;
    ASSERT_EQ(Load(e, EmitterRecord({})), 0);
    EmitterInstance* instance = manager.Spawn(&e, nullptr, nullptr, 2, false);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->m_pRenderer, nullptr);
    const int queued[] = {0, 0, 3, 3, 3, 6, 6, 3, 6, 6};
    for (int u = 0; u < 10; ++u) {
        manager.Update();
        EXPECT_EQ(instance->m_queue->m_nCount, queued[u]) << "update " << u + 1;
    }
    EXPECT_EQ(Particle::FreeCount(), k_ParticlePoolSize - 6);
    EXPECT_EQ(instance->m_nLoop, 0);
    manager.Update();  // frame 11 passes the 10 frames: the second loop
    EXPECT_EQ(instance->m_nLoop, 1);
    EXPECT_EQ(instance->m_nFrame, 1);

    // Play once: the instance stops at the end of its frames and its particles go back.
    EmitterValues once;
    once.playOnce = 1;
    once.startDelay = 2;
    Emitter single;
    ASSERT_EQ(Load(single, EmitterRecord(once)), 0);
    EmitterInstance* short_ = manager.Spawn(&single, nullptr, nullptr, 2, false);
    for (int u = 0; u < 12; ++u) short_->Update();
    EXPECT_NE(short_->m_pEmitter, nullptr);  // two updates of delay, then the ten frames
    short_->Update();
    EXPECT_EQ(short_->m_pEmitter, nullptr);
}

TEST_F(GeneralParticles, AnEmptyPoolEndsABurstAndTheInstancesRunOn) {
    EmitterValues big;
    big.volume = 600;
    big.lifetime = 100;
    Emitter e;
    ASSERT_EQ(Load(e, EmitterRecord(big)), 0);
    EmitterInstance* a = manager.Spawn(&e, nullptr, nullptr, 2, false);
    EmitterInstance* b = manager.Spawn(&e, nullptr, nullptr, 2, false);
    for (int u = 0; u < 3; ++u) manager.Update();
    EXPECT_EQ(a->m_queue->m_nCount + b->m_queue->m_nCount, k_ParticlePoolSize);
    EXPECT_EQ(Particle::New(PARTICLE_KIND_BILLBOARD), nullptr);
    for (int u = 0; u < 3; ++u) manager.Update();  // the next burst spawns nothing
    EXPECT_EQ(a->m_queue->m_nCount + b->m_queue->m_nCount, k_ParticlePoolSize);
    EXPECT_EQ(a->m_pRenderer, b->m_pRenderer);  // same texture, shader and emitter: one batch
    EXPECT_EQ(a->m_pRenderer->m_nUsers, 2);
}

TEST_F(GeneralParticles, KindsBeyondSixDrawNothing) {
    const struct {
        int kind;
        bool draws;
    } cases[] = {{PARTICLE_KIND_BILLBOARD, true}, {PARTICLE_KIND_DIRECTIONAL, true}, {5, false}, {9, false}};
    for (const auto& c : cases) {
        Particle* p = Particle::New(PARTICLE_KIND_BILLBOARD);
        Particle::GiveBack(p);
        Particle* again = nullptr;
        while ((again = Particle::New(c.kind)) != p) Particle::GiveBack(again);
        EXPECT_EQ(p->m_draw != nullptr, c.draws) << c.kind;
        Particle::GiveBack(p);
    }
}

// 2,500 indices hold 416 quads although the 2,500 vertices would hold 625.
TEST_F(GeneralParticles, TheRendererStopsWhenItsIndicesAreFull) {
    ParticleRenderer r;
    ASSERT_EQ(r.Init(), 0);
    const Vector3d corners[4] = {};
    const float uv[4][2] = {};
    const uint8_t rgba[4] = {};
    int quads = 0;
    while (r.HasRoom() && quads < 1000) {
        r.AddQuad(corners, uv, rgba);
        ++quads;
    }
    EXPECT_EQ(quads, 416);
    EXPECT_EQ(r.m_nIndexCount, 2496);
    EXPECT_EQ(r.m_nVertexCount, 1664);
}

// A particle system of the game's own effects reports type 95 too, but only an Emitter can play.
TEST_F(GeneralParticles, SpawnByIdNeedsAnEmitter) {
    UsePackage({{30800, Record(1, FileWords({{14, 30900}}))}});
    ASSERT_EQ(g_pObjLib->LoadObject(30800, 0), 0);
    EXPECT_EQ(manager.Spawn(30800, nullptr, nullptr, 2, false), nullptr);
    EXPECT_EQ(manager.Spawn(30801, nullptr, nullptr, 2, false), nullptr);
}

}  // namespace
