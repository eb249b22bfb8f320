/*
 * Fills the particle, trail and spark pools once in the constructor, then steps and draws all
 * three in each call of Frame. Time comes from a namespace-scope counter installed as the effects
 * hooks' game clock; Frame moves it on by a fixed amount, so a run sees the same times on any
 * machine. The counting methods just read the pools. The hook, the emitter pool and the renderer's
 * camera are shared with the rest of the program, so keep one workload alive at a time; the
 * destructor gives back the pool and the hook but leaves the camera as the constructor set it.
 */
#include "workloads/EffectsWorkload.h"

#include <cmath>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "ids/EffectIds.h"
#include "ids/ShaderIds.h"

namespace {

constexpr int k_WarmUpFrames = 60;  // long enough for the longest-lived effect to fill its emitters
constexpr int k_TrailCount = 32;
constexpr int k_TrailPoints = 60;
// At 40 ms a frame this life spans 2,500,000 frames, so the number of pieces in flight should hold
// through a run.
constexpr int32_t k_PieceLifeMs = 100000000;

int32_t g_benchClockMs = 0;
int32_t BenchClock() { return g_benchClockMs; }

// The effects the groups play, in turn, until the pool's 30 groups are taken.
constexpr int32_t k_GroupEffects[] = {EFFECT_TYRE_SMOKE,   EFFECT_ROAD_DUST,   EFFECT_NITRO_3,       EFFECT_STEAM,
                                      EFFECT_SPARK_SHOWER, EFFECT_WATER_SPRAY, EFFECT_NITRO_STREAKS, EFFECT_NITRO_1};

// Where a group sits: rows across the picture, 1,200 to 2,400 units ahead of the camera.
Vector3d GroupPosition(int g) {
    // Seven groups to a row, each row 100 units higher and 300 further off than the one before:
    // group 16 is column 2 of row 2 and sits at (-300, 0, -1800).
    const float x = -900.0f + 300.0f * static_cast<float>(g % 7);
    const float y = -200.0f + 100.0f * static_cast<float>((g / 7) % 5);
    const float z = -1200.0f - 300.0f * static_cast<float>(g / 7);
    return {x, y, z};
}

// An exhaust a nitro flame follows: its emitters need a parent for their direction to count.
class FixedExhaust final : public EmitterParent {
public:
    explicit FixedExhaust(const Vector3d& at) { m_world.SetTranslation(at.x, at.y, at.z); }
    const CMatrix& EmitterWorldMatrix() const override { return m_world; }
    bool EmitterPlaceholderMatrix(int, CMatrix&) override { return false; }

private:
    CMatrix m_world;
};

}  // namespace

// Members are destroyed in reverse order, so the exhausts go before the manager that was given raw
// pointers to them. That is why the destructor removes the emitters before it releases this
// struct.
struct EffectsWorkload::Effects {
    ParticleManager manager;
    std::unique_ptr<FixedExhaust> exhausts[k_PoolGroups];
    CTrailManager trails;
    CParticlePool sparks;
};

EffectsWorkload::EffectsWorkload(Lib3D& renderer) : m_renderer(renderer), m_fx(std::make_unique<Effects>()) {
    g_benchClockMs = 0;
    g_effectsHooks.gameTimeMs = &BenchClock;
    CCamera& camera = *renderer.GetCamera();
    // At the origin looking down −z, y up on the picture.
    camera.setPos(0.0f, 0.0f, 0.0f, k_IParamJump, 0);
    camera.m_viewMtx.LoadIdentity();
    camera.m_worldMtx.LoadIdentity();

    // The result is dropped: the call is made so that the pool exists before the groups ask for
    // emitters, and Destroy in the destructor is its counterpart.
    CParticleEmitterPool::GetInstance();
    for (int g = 0; g < k_PoolGroups; ++g) {
        // The list of 8 effects wraps over 30 groups: the first six get four groups each and the
        // last two get three.
        const int32_t effect = k_GroupEffects[g % static_cast<int>(std::size(k_GroupEffects))];
        const Vector3d at = GroupPosition(g);
        m_fx->exhausts[g] = std::make_unique<FixedExhaust>(at);
        // The test relies on the nitro ids being consecutive. Every group owns an exhaust, but
        // groups outside this range are placed by position alone and leave theirs unused.
        if (effect >= EFFECT_NITRO_1 && effect <= EFFECT_NITRO_3) {
            m_fx->manager.AddEmitter(effect, m_fx->exhausts[g].get(), -1);
        } else {
            m_fx->manager.AddEmitter(effect, at);
        }
    }
    for (int f = 0; f < k_WarmUpFrames; ++f) m_fx->manager.Update();

    m_fx->trails.Init(k_TrailCount, k_TrailPoints, SHADER_TYRE_MARKS, TEX_TYRE_MARK, k_TrailDefaultLife,
                      k_TrailDefaultWidth, -1, 15);
    const Vector3d up(0.0f, 1.0f, 0.0f);  // the picture's up: the ribbons lie flat below the horizon
    for (int t = 0; t < k_TrailCount; ++t) {
        CTrail* trail = m_fx->trails.AllocTrail(false);
        for (int p = 0; p < k_TrailPoints; ++p) {
            const float s = static_cast<float>(p);
            // Trail t starts at x = -800 + 50t, so the 32 trails span -800 to 750. Each sways 30
            // units either way as its points run from z = -400 to z = -2760.
            trail->Update(Vector3d(-800.0f + 50.0f * static_cast<float>(t) + 30.0f * std::sin(s * 0.2f), -250.0f,
                                   -400.0f - 40.0f * s),
                          up, true);
        }
    }

    for (int i = 0; i < k_SparkPieces; ++i) {
        CParticle3D* piece = m_fx->sparks.GetFreeParticle();
        piece->SetPos(GroupPosition(i % k_PoolGroups));
        piece->Init(k_PieceLifeMs, static_cast<SparkMesh*>(nullptr), 0);
        // The remainders spread the pieces without random numbers, so each run starts alike; 17
        // and 5 share no factor, so a velocity repeats only after 85 pieces.
        piece->m_velocity.Set(static_cast<float>(i % 17) * 10.0f, static_cast<float>(i % 5) * 8.0f, 150.0f);
        piece->m_fRotSpeedX = 0.3f;
    }
}

EffectsWorkload::~EffectsWorkload() {
    // The order matters: emitters leave the manager while the exhausts and the pool still exist,
    // then the effects go, then the pool. The clock hook is cleared last, so it stays valid during
    // the teardown.
    m_fx->manager.RemoveAllEmitters();
    m_fx.reset();
    CParticleEmitterPool::Destroy();
    g_effectsHooks.gameTimeMs = nullptr;
}

int EffectsWorkload::Groups() const { return m_fx->manager.GroupCount(); }

int EffectsWorkload::Emitters() const {
    int n = 0;
    for (int g = 0; g < m_fx->manager.GroupCount(); ++g) n += m_fx->manager.Group(g)->EmitterCount();
    return n;
}

int EffectsWorkload::Particles() const {
    int n = 0;
    for (int g = 0; g < m_fx->manager.GroupCount(); ++g) {
        ParticleEmitterGroup* group = m_fx->manager.Group(g);
        for (int e = 0; e < group->EmitterCount(); ++e) {
            // Walks all the slots of each emitter, dead ones included, so this costs far more than
            // the other counts and belongs outside the timed part.
            for (int p = 0; p < k_EmitterParticles; ++p) n += group->Emitter(e)->m_particles[p]->isAlive() ? 1 : 0;
        }
    }
    return n;
}

int EffectsWorkload::TrailPoints() const {
    int n = 0;
    for (int t = 0; t < m_fx->trails.TrailCount(); ++t) n += m_fx->trails.Trail(t)->m_nLiveCount;
    return n;
}

int EffectsWorkload::Pieces() const {
    int n = 0;
    for (const CParticle3D& piece : m_fx->sparks.m_pieces) n += piece.IsAlive() ? 1 : 0;
    return n;
}

void EffectsWorkload::Frame() {
    // The clock moves first, so that all three updates of this frame read the same new time.
    g_benchClockMs += 40;
    m_fx->manager.Update();
    m_fx->manager.Render();
    m_fx->trails.Update();
    m_fx->trails.Render();
    m_fx->sparks.Update();
    m_fx->sparks.Render();
}
