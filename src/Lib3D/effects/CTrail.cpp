/*
 * Lays, ages and draws ribbons kept newest point first, so the live points form a run at the front
 * of each array. Laying a point shifts points and vertices one place back and builds only the
 * vertices at the head; ageing shortens the run from the other end. The index list is therefore
 * built once, and drawing takes a prefix of it sized by m_nLiveCount. The manager lends trails out
 * through a table of owned flags, but ages and draws them by head life, whoever holds them.
 */
#include "Lib3D/effects/CTrail.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/TexturesLibrary.h"

CTrailManager* g_pTrailManager = nullptr;

namespace {

constexpr float k_DrawDistanceSq = k_TrailDrawDistance * k_TrailDrawDistance;  // 25,000,000

// The range test lets −1, meaning no texture, fall through before the id is cut to 16 bits.
void MarkTextureNeeded(int id) {
    if (id >= 0 && id <= 0xFFFF && g_pTexLib != nullptr) {
        g_pTexLib->SetTexFlags(static_cast<uint16_t>(id), k_TexFlagNeeded, 0);
    }
}

// Binds a texture of package 0 to a unit when it is loaded; nothing otherwise.
void BindIfLoaded(Lib3D& lib, int unit, int id) {
    if (g_pTexLib == nullptr || id < 0 || id > 0xFFFF) {
        return;
    }
    CTextureInfo* info = g_pTexLib->GetTexture(static_cast<uint16_t>(id), 0);
    if (info != nullptr && info->m_pTexture != nullptr) {
        lib.EnableTexMap(unit, info->m_pTexture, 0);
    }
}

}  // namespace

// --- CTrail ------------------------------------------------------------------------------------------------------

bool CTrail::Init(int points, int shader, int texture, int life, float width, int texture2, int minDistance) {
    // Must come before the assignments, because CleanUp puts life and width back to their
    // defaults.
    CleanUp();
    m_nShader = shader;
    m_nTexture = texture;
    m_nPointLife = life;
    m_fWidth = width;
    m_nTexture2 = texture2;
    m_nMinDistanceSq = minDistance * minDistance;
    MarkTextureNeeded(m_nTexture);
    MarkTextureNeeded(m_nTexture2);
    // The 16-bit indices reach vertex 2n − 1.
    if (points < 2 || points > 0x7FFF) {
        std::fprintf(stderr, "Tyre-mark trail: %d points cannot make a ribbon\n", points);
        return false;
    }
    const auto n = static_cast<size_t>(points);
    m_points.reset(new (std::nothrow) TrailPoint[n]);
    m_vertices.reset(new (std::nothrow) TrailVertex[2 * n]);
    m_indices.reset(new (std::nothrow) uint16_t[6 * (n - 1)]);
    if (!m_points || !m_vertices || !m_indices) {
        std::fprintf(stderr, "Tyre-mark trail: out of memory for %d points\n", points);
        CleanUp();
        return false;
    }
    m_nPointCount = points;
    m_nSegmentCount = points - 1;
    m_nTriangleCount = 2 * (points - 1);
    m_nVertexCount = 2 * points;
    m_nIndexCount = 6 * (points - 1);
    // Segment k joins points k and k + 1 with two triangles: for k = 1, vertices 2, 3, 4 and 5, 4,
    // 3. Sixty points give 59 segments, 120 vertices and 354 indices.
    for (int k = 0; k < m_nSegmentCount; ++k) {
        const auto v = static_cast<uint16_t>(2 * k);
        uint16_t* six = &m_indices[6 * static_cast<size_t>(k)];
        six[0] = v;
        six[1] = static_cast<uint16_t>(v + 1);
        six[2] = static_cast<uint16_t>(v + 2);
        six[3] = static_cast<uint16_t>(v + 3);
        six[4] = static_cast<uint16_t>(v + 2);
        six[5] = static_cast<uint16_t>(v + 1);
    }
    m_nLiveCount = 0;
    return true;
}

bool CTrail::Update(const Vector3d& position, const Vector3d& normal, bool force) {
    if (EffectsPlayerCarAirborne() || m_nPointCount == 0) {
        return false;
    }
    if (m_nLiveCount < 2 || force) {
        AddPoint(position, normal);
        return true;
    }
    // Measured from where the last point was added, not from the head, which slides along with the
    // wheel. Otherwise slow movement would never add up to a new point. With a minimum of 10, a
    // wheel exactly 10 units away still only moves the head.
    if ((position - m_lastAdded).LengthSq() > static_cast<float>(m_nMinDistanceSq)) {
        AddPoint(position, normal);
        return true;
    }
    m_points[0] = TrailPoint{position, normal, m_nPointLife};
    BuildPoint(0);
    return false;
}

// Needs a trail that Init has sized, as the counts are not checked here. When the arrays are full,
// the shift drops the oldest point.
void CTrail::AddPoint(const Vector3d& position, const Vector3d& normal) {
    m_lastAdded = position;
    const auto n = static_cast<size_t>(m_nPointCount);
    std::memmove(&m_points[1], &m_points[0], (n - 1) * sizeof(TrailPoint));
    std::memmove(&m_vertices[2], &m_vertices[0], 2 * (n - 1) * sizeof(TrailVertex));
    m_points[0] = TrailPoint{position, normal, m_nPointLife};
    if (m_nLiveCount < m_nPointCount) {
        ++m_nLiveCount;
    }
    // A lone point has no direction, so its vertices wait for the second one. Point 1 is built
    // first because the head's u continues from it.
    if (m_nLiveCount == 2) {
        BuildPoint(1);
    }
    if (m_nLiveCount >= 2) {
        BuildPoint(0);
    }
}

// Sets the two edge vertices half a width either side of the point, across both the direction of
// travel and the road normal. Point 0 takes its direction from point 1, so two points must have
// been laid.
void CTrail::BuildPoint(int i) {
    const TrailPoint& p = m_points[static_cast<size_t>(i)];
    Vector3d d = i == 0 ? m_points[0].position - m_points[1].position
                        : m_points[static_cast<size_t>(i - 1)].position - p.position;
    d.Normalize();
    Vector3d side;
    side.CrossProduct(d, p.normal);
    side.Normalize();
    const Vector3d half = side * (m_fWidth / 2.0f);

    float u = 0.0f;
    TrailVertex& left = m_vertices[2 * static_cast<size_t>(i)];
    TrailVertex& right = m_vertices[2 * static_cast<size_t>(i) + 1];
    if (i == 0) {
        u = (m_points[0].position - m_points[1].position).Length() / k_TrailUnitsPerRepeat;
    }
    // Only the head adds to u; older vertices keep theirs as they shift, so the pattern stays put
    // on the road. With points 50 and then 30 units apart, u runs 0, 0.5, 0.8 toward the head.
    const float leftU = i == 0 ? u + m_vertices[2].u : 0.0f;
    const float rightU = i == 0 ? u + m_vertices[3].u : 0.0f;
    const Vector3d a = p.position - half;
    const Vector3d b = p.position + half;
    left = TrailVertex{a.x, a.y, a.z, leftU, 0.0f, m_nColour};
    right = TrailVertex{b.x, b.y, b.z, rightU, 1.0f, m_nColour};
}

// Recounts the live run while ageing it and stops at the first point that dies or is already dead.
// A life of 1 becomes 0 and is not counted.
void CTrail::Update() {
    m_nLiveCount = 0;
    for (int i = 0; i < m_nPointCount; ++i) {
        TrailPoint& p = m_points[static_cast<size_t>(i)];
        if (p.life <= 1) {
            p.life = 0;
            return;
        }
        --p.life;
        ++m_nLiveCount;
    }
}

// Scales the live run, cutting fractions: 450 by 0.5 gives 225, but 1 gives 0. Points that reach 0
// here stay in m_nLiveCount until the next ageing step.
void CTrail::ModifyLife(float factor) {
    int run = 0;
    for (; run < m_nPointCount; ++run) {
        TrailPoint& p = m_points[static_cast<size_t>(run)];
        if (p.life <= 0) {
            break;
        }
        p.life = static_cast<int32_t>(static_cast<float>(p.life) * factor);
    }
    m_nLiveCount = run;
}

// Zeroing the lives leaves the count unchanged, so the ageing step follows to find the dead head
// and bring it to 0.
void CTrail::Reset() {
    ModifyLife(0.0f);
    Update();
}

void CTrail::Render() {
    if (g_pLib3D == nullptr || m_nPointCount == 0) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    const Vector3d eye = lib.GetCamera() != nullptr ? lib.GetCamera()->GetPos() : Vector3d();
    bool near = false;
    // One live point in range is enough to draw the whole ribbon. Without a camera, distance is
    // taken from the world origin.
    for (int i = 0; i < m_nPointCount && !near; ++i) {
        const TrailPoint& p = m_points[static_cast<size_t>(i)];
        near = p.life > 0 && (p.position - eye).LengthSq() < k_DrawDistanceSq;
    }
    if (!near) {
        return;
    }

    const int shaderId = lib.m_settings.forcedShader >= 0 ? lib.m_settings.forcedShader : m_nShader;
    int units = 0;
    if (lib.m_pShaderMgr) {
        lib.m_pShaderMgr->SetShader(shaderId);
        const Shader* shader = lib.m_pShaderMgr->GetShader(shaderId);
        units = shader != nullptr ? shader->GetTexMapNum() : 0;
    }
    if (lib.m_matrices.current != nullptr) {
        lib.m_matrices.current->LoadCrtMtxInGPU();
    }
    if (m_nTexture >= 0 && units >= 1) {
        BindIfLoaded(lib, 0, m_nTexture);
    }
    if (m_nTexture2 >= 0 && units >= 2) {
        BindIfLoaded(lib, 1, m_nTexture2);
    }
    lib.SetCulling(0);
    // Two triangles for each pair of neighbouring live points: 3 live give 12 indices, 1 gives 0
    // and none gives −6.
    const int indices = 6 * m_nLiveCount - 6;
    if (indices <= 0) {
        return;
    }

    constexpr GLsizei stride = sizeof(TrailVertex);
    lib.EnableClientStateVertexArray(true);
    glVertexPointer(3, GL_FLOAT, stride, &m_vertices[0].x);
    if (m_nTexture >= 0) {
        lib.SetClientActiveTextureARB(GL_TEXTURE0);
        lib.EnableClientStateTextureCoordArray(true);
        glTexCoordPointer(2, GL_FLOAT, stride, &m_vertices[0].u);
    }
    if (m_nTexture2 >= 0) {
        lib.SetClientActiveTextureARB(GL_TEXTURE1);
        lib.EnableClientStateTextureCoordArray(true);
        glTexCoordPointer(2, GL_FLOAT, stride, &m_vertices[0].u);
    }
    lib.EnableClientStateColorArray(true);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &m_vertices[0].colour);
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, m_indices.get());
    lib.EnableClientStateVertexArray(false);
    lib.SetClientActiveTextureARB(GL_TEXTURE0);
    lib.EnableClientStateTextureCoordArray(false);
    lib.EnableClientStateColorArray(false);
}

// Shader and textures change the whole ribbon at the next Render, while life and width reach only
// points built afterwards.
void CTrail::SetRenderParameters(int life, float width, int shader, int texture, int texture2) {
    m_nPointLife = life;
    m_fWidth = width;
    m_nShader = shader;
    m_nTexture = texture;
    m_nTexture2 = texture2;
}

// The zero point count is what keeps Update, Render and HeadLife off the released arrays.
void CTrail::CleanUp() {
    m_points.reset();
    m_vertices.reset();
    m_indices.reset();
    m_nPointCount = 0;
    m_nSegmentCount = 0;
    m_nTriangleCount = 0;
    m_nVertexCount = 0;
    m_nIndexCount = 0;
    m_nLiveCount = 0;
    m_nPointLife = k_TrailDefaultLife;
    m_fWidth = k_TrailDefaultWidth;
}

// --- CTrailManager -----------------------------------------------------------------------------------------------

bool CTrailManager::Init(int trails, int points, int shader, int texture, int life, float width, int texture2,
                         int minDistance) {
    m_nMinDistance = minDistance;
    m_nTrailCount = 0;
    if (trails < 0) {
        std::fprintf(stderr, "Tyre-mark trails: %d trails asked for\n", trails);
        return false;
    }
    const auto n = static_cast<size_t>(trails);
    m_trails.reset(new (std::nothrow) std::unique_ptr<CTrail>[n]);
    m_owned.reset(new (std::nothrow) uint8_t[n]());
    if (!m_trails || !m_owned) {
        std::fprintf(stderr, "Tyre-mark trails: out of memory for the table of %d\n", trails);
        m_trails.reset();
        m_owned.reset();
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        m_trails[i].reset(new (std::nothrow) CTrail());
        if (!m_trails[i] || !m_trails[i]->Init(points, shader, texture, life, width, texture2, minDistance)) {
            return false;
        }
        // Raised only after a trail is complete, so after a failure the loops below still meet
        // only usable trails.
        m_nTrailCount = static_cast<int32_t>(i) + 1;
    }
    return true;
}

// A released trail that is still fading is passed over until its head dies, so its marks are not
// cut short.
CTrail* CTrailManager::AllocTrail(bool steal) {
    for (int i = 0; i < m_nTrailCount; ++i) {
        if (m_owned[i] == 0 && m_trails[i]->HeadLife() <= 0) {
            m_owned[i] = 1;
            return m_trails[i].get();
        }
    }
    if (!steal) {
        return nullptr;
    }
    // Owned and released trails both compete here. Head lives of 120, 40 and 300 pick the second;
    // on a tie the first wins.
    int oldest = -1;
    int32_t oldestLife = k_TrailStealLifeLimit;
    for (int i = 0; i < m_nTrailCount; ++i) {
        if (m_trails[i]->HeadLife() < oldestLife) {
            oldestLife = m_trails[i]->HeadLife();
            oldest = i;
        }
    }
    if (oldest < 0) {
        return nullptr;
    }
    m_trails[oldest]->Reset();
    return m_trails[oldest].get();
}

// All or nothing: if too few are free, those taken are given back. The out array may then still
// hold their pointers, which the caller must not use.
bool CTrailManager::AllocTrailList(CTrail** out, int count) {
    int found = 0;
    for (int i = 0; i < m_nTrailCount && found < count; ++i) {
        if (m_owned[i] == 0 && m_trails[i]->HeadLife() <= 0) {
            m_owned[i] = 1;
            out[found++] = m_trails[i].get();
        }
    }
    if (found < count) {
        for (int k = 0; k < found; ++k) {
            FreeTrail(out[k]);
        }
        return false;
    }
    return true;
}

// Clears only the flag, leaving the points to age out. A pointer that is not in the table, null
// included, changes nothing.
void CTrailManager::FreeTrail(CTrail* trail) {
    for (int i = 0; i < m_nTrailCount; ++i) {
        if (m_trails[i].get() == trail) {
            m_owned[i] = 0;
            return;
        }
    }
}

void CTrailManager::Update() {
    for (int i = 0; i < m_nTrailCount; ++i) {
        m_trails[i]->Update();
    }
}

void CTrailManager::Render() {
    for (int i = 0; i < m_nTrailCount; ++i) {
        if (m_trails[i]->HeadLife() > 0) {
            m_trails[i]->Render();
        }
    }
}

// Empties the ribbons but leaves the owned flags, so holders keep their trails.
void CTrailManager::Reset() {
    for (int i = 0; i < m_nTrailCount; ++i) {
        if (m_trails[i]->HeadLife() > 0) {
            m_trails[i]->Reset();
        }
    }
}
