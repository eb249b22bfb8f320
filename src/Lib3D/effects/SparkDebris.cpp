/*
 * Keeps debris pieces in a fixed pool, flies them on ballistic paths and draws them with a few
 * meshes the pool owns. A spawner takes a dead slot from GetFreeParticle, calls Init to make it
 * live, then sets place and launch values, which Init would otherwise clear. Each pool update
 * moves the live pieces or retires them by age, and each render draws them. Pieces only borrow
 * their meshes, so Cleanup drops both together.
 */
#include "Lib3D/effects/SparkDebris.h"

#include <cmath>
#include <cstdio>

#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/math/Matrix.h"

CParticlePool* g_pSparkPool = nullptr;

namespace {
constexpr float k_MsPerSecond = 1000.0f;
}

// --- CParticle3D -------------------------------------------------------------------------------------------------

void CParticle3D::Init(int lifetime, SparkMesh* mesh, int ageOffset) {
    m_pMesh = mesh;
    m_nLifetime = lifetime;
    // Back-dates the start: with an offset of 200, an update at the same clock time already sees
    // an age of 200 ms.
    m_nSpawnTime = EffectsGameTimeMs() - ageOffset;
    m_velocity = Vector3d();
    m_step = Vector3d();
    m_acceleration.Set(0.0f, 0.0f, k_SparkGravity);
    m_fScaleFactor = 1.0f;
    m_fRotX = 0.0f;
    m_fRotY = 0.0f;
    m_fRotSpeedX = 0.0f;
    m_fRotSpeedY = 0.0f;
    m_bAlive = 1;
}

void CParticle3D::Init(int lifetime, int meshId, int ageOffset) {
    Init(lifetime, g_pSparkPool != nullptr ? g_pSparkPool->GetObj(meshId) : nullptr, ageOffset);
}

void CParticle3D::SetPos(const Vector3d& p) {
    m_origin = p;
    m_position = p;
    m_previous = p;
}

void CParticle3D::Update(int gameTimeMs) {
    const int32_t age = gameTimeMs - m_nSpawnTime;
    // A piece whose age equals its lifetime still moves; the first update beyond that retires it.
    if (age > m_nLifetime) {
        m_bAlive = 0;
        return;
    }
    // Saved before the position changes, because Render takes the flight direction from the
    // difference.
    m_previous = m_position;
    m_origin += m_step;
    const float t = static_cast<float>(age) / k_MsPerSecond;
    // Computed from the origin each time, so rounding does not build up: at 500 ms with no
    // velocity or step, z is 98.1 × 0.125 = 12.26 below the origin.
    m_position = m_origin + m_velocity * t + m_acceleration * (t * t / 2.0f);
    m_fRotX += m_fRotSpeedX;
    m_fRotY += m_fRotSpeedY;
}

void CParticle3D::Render() {
    if (m_pMesh == nullptr) {
        return;
    }
    // The project's Normalize keeps a zero vector at zero, so a piece at rest points along yaw 0.
    Vector3d d = m_position - m_previous;
    d.Normalize();
    m_pMesh->SetPosition(m_previous);
    // Yaw runs from +y towards +x: (0, 1) gives 0 and (1, 0) gives π/2.
    const float yaw = std::atan2(d.x, d.y);
    CMatrix& m = m_pMesh->Matrix();
    // Pieces share meshes, so the matrix is rebuilt for every draw.
    m.LoadIdentity();
    m.Translate(m_position.x, m_position.y, m_position.z);
    m.RotateZ(-yaw);
    m.RotateX(m_fRotX);
    m.RotateY(m_fRotY);
    m.Scale(m_scale.x, m_scale.y, m_scale.z);
    m_pMesh->IsVisible();
    m_pMesh->Render();
    // Shrinks per draw, not per millisecond. Init keeps the scale, so a reused slot starts with
    // the last one unless the spawner sets it.
    m_scale.x *= m_fScaleFactor;
    m_scale.y *= m_fScaleFactor;
    m_scale.z *= m_fScaleFactor;
}

// --- CParticlePool -----------------------------------------------------------------------------------------------

void CParticlePool::Init() {
    for (int i = 0; i < k_SparkMeshes; ++i) {
        m_meshIds[static_cast<size_t>(i)] = k_SparkMeshIds[i];
    }
    Cleanup();
    for (size_t i = 0; i < m_meshes.size(); ++i) {
        if (g_effectsHooks.makeSparkMesh != nullptr) {
            m_meshes[i] = g_effectsHooks.makeSparkMesh(m_meshIds[i]);
        }
        if (!m_meshes[i]) {
            std::fprintf(stderr, "Spark debris: mesh %d of package 0 could not be made; its pieces are not drawn\n",
                         m_meshIds[i]);
        }
    }
}

void CParticlePool::Cleanup() {
    for (auto& mesh : m_meshes) {
        mesh.reset();
    }
    // The next search then starts at slot 0.
    m_nCursor = -1;
    for (CParticle3D& piece : m_pieces) {
        piece.m_bAlive = 0;
        // A piece started before the next Init has no mesh: it must not keep a freed one.
        piece.m_pMesh = nullptr;
    }
}

SparkMesh* CParticlePool::GetObj(int id) {
    for (size_t i = 0; i < m_meshes.size(); ++i) {
        if (m_meshes[i] && m_meshIds[i] == id) {
            return m_meshes[i].get();
        }
    }
    return nullptr;
}

CParticle3D* CParticlePool::GetFreeParticle() {
    // Looks at each slot at most once. The slot returned stays dead until Init, so a later search
    // may hand it out again.
    for (int tried = 0; tried < k_SparkPieces; ++tried) {
        m_nCursor = (m_nCursor + 1) % k_SparkPieces;
        CParticle3D& piece = m_pieces[static_cast<size_t>(m_nCursor)];
        if (!piece.IsAlive()) {
            return &piece;
        }
    }
    return nullptr;
}

void CParticlePool::Update() {
    const int32_t now = EffectsGameTimeMs();
    for (CParticle3D& piece : m_pieces) {
        if (piece.IsAlive()) {
            piece.Update(now);
        }
    }
}

void CParticlePool::Render() {
    for (CParticle3D& piece : m_pieces) {
        if (piece.IsAlive()) {
            piece.Render();
        }
    }
}
