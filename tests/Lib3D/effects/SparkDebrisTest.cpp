// Spark debris on the game clock: the ballistic arc, an aged start, the round-robin pool, and the drawn pose and
// shrinking of a piece on a stand-in mesh.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectsFixture.h"
#include "Lib3D/effects/SparkDebris.h"

namespace {

int32_t g_clockMs = 0;

class Sparks : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        g_clockMs = 1000;
        g_effectsHooks.gameTimeMs = [] { return g_clockMs; };
    }
};

// x = x0 + v t, z = z0 + v t − 98.1 t² / 2 with t in seconds.
TEST_F(Sparks, APieceFollowsItsArcOnTheGameClock) {
    CParticle3D piece;
    piece.SetPos(Vector3d(0, 0, 100));
    piece.Init(3000, static_cast<SparkMesh*>(nullptr), 0);
    piece.m_velocity.Set(10, 0, 20);
    const struct {
        int atMs;
        float x, z;
    } arc[] = {{1500, 5.0f, 97.7375f}, {2000, 10.0f, 70.95f}};
    for (const auto& a : arc) {
        g_clockMs = a.atMs;
        piece.Update(g_clockMs);
        EXPECT_NEAR(piece.m_position.x, a.x, 1e-3) << a.atMs;
        EXPECT_NEAR(piece.m_position.z, a.z, 1e-3) << a.atMs;
    }
    EXPECT_NEAR(piece.m_previous.z, 97.7375f, 1e-3);

    // At rest it falls 49.05 in its first second.
    CParticle3D still;
    still.SetPos(Vector3d(0, 0, 0));
    still.Init(3000, static_cast<SparkMesh*>(nullptr), 0);
    still.Update(g_clockMs + 1000);
    EXPECT_NEAR(still.m_position.z, -49.05f, 1e-3);
}

TEST_F(Sparks, AnAgedStartDiesSoonerAndThePoolWrapsAround) {
    CParticle3D piece;
    piece.Init(500, static_cast<SparkMesh*>(nullptr), 300);
    piece.Update(g_clockMs + 200);
    EXPECT_TRUE(piece.IsAlive());
    piece.Update(g_clockMs + 201);
    EXPECT_FALSE(piece.IsAlive());

    CParticlePool pool;
    pool.m_nCursor = 298;
    CParticle3D* a = pool.GetFreeParticle();
    EXPECT_EQ(a, &pool.m_pieces[299]);
    a->Init(1000, static_cast<SparkMesh*>(nullptr), 0);
    EXPECT_EQ(pool.GetFreeParticle(), &pool.m_pieces[0]);
    for (CParticle3D& p : pool.m_pieces) p.Init(1000, static_cast<SparkMesh*>(nullptr), 0);
    EXPECT_EQ(pool.GetFreeParticle(), nullptr);
}

// A mesh that records what the piece asked of it.
class TestMesh : public SparkMesh {
public:
    int ObjectId() const override { return 510; }
    void SetPosition(const Vector3d& p) override { placed = p; }
    CMatrix& Matrix() override { return matrix; }
    bool IsVisible() override { return ++tested > 0; }
    void Render() override { ++drawn; }
    Vector3d placed;
    CMatrix matrix;
    int tested = 0;
    int drawn = 0;
};

// Moving along +x the yaw is atan2(1, 0) = π/2, so the mesh turns by −π/2 about z: its x axis onto (0, −1, 0).
TEST_F(Sparks, ADrawnPiecePointsAlongItsMotionAndShrinks) {
    TestMesh mesh;
    CParticle3D piece;
    piece.SetPos(Vector3d(0, 0, 0));
    piece.Init(3000, &mesh, 0);
    piece.m_velocity.Set(100, 0, 0);
    piece.m_acceleration = Vector3d();
    piece.m_fScaleFactor = 0.9f;
    piece.Update(g_clockMs + 500);
    piece.Render();
    EXPECT_EQ(mesh.placed, Vector3d(0, 0, 0));  // the mesh object stands at the previous position
    EXPECT_FLOAT_EQ(mesh.matrix.m[3], 50.0f);
    EXPECT_NEAR(mesh.matrix.m[0], 0.0f, 1e-6);
    EXPECT_NEAR(mesh.matrix.m[4], -1.0f, 1e-6);
    EXPECT_EQ(mesh.tested, 1);
    EXPECT_EQ(mesh.drawn, 1);
    piece.Render();
    EXPECT_NEAR(piece.m_scale.x, 0.81f, 1e-6);

    // A piece at rest keeps yaw 0: no NaN in its matrix.
    CParticle3D rest;
    rest.Init(3000, &mesh, 0);
    rest.Render();
    EXPECT_FLOAT_EQ(mesh.matrix.m[0], 1.0f);
}

TEST_F(Sparks, ThePoolMakesItsFourMeshesThroughTheHook) {
    g_effectsHooks.makeSparkMesh = [](int id) -> std::unique_ptr<SparkMesh> {
        if (id == 513) return nullptr;
        return std::make_unique<TestMesh>();
    };
    CParticlePool pool;
    pool.Init();
    EXPECT_NE(pool.GetObj(510), nullptr);
    EXPECT_NE(pool.GetObj(512), nullptr);
    EXPECT_EQ(pool.GetObj(513), nullptr);  // said on standard error; its pieces draw nothing
    EXPECT_EQ(pool.GetObj(600), nullptr);
    g_pSparkPool = &pool;
    CParticle3D piece;
    piece.Init(100, 511, 0);
    EXPECT_EQ(piece.m_pMesh, pool.GetObj(511));
    g_pSparkPool = nullptr;
}

}  // namespace
