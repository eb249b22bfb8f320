// Tyre marks: a CTrail is a ribbon laid along a wheel's path one point at a time, whose points fade out by age. The
// game owns one CTrailManager for its whole life (g_pTrailManager), set up once with 32 trails of 60 points; car
// bodies take a trail a marking wheel and give it back when the wheel stops marking. A trail given back keeps
// fading and drawing until its points have died. All memory is allocated at start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "Lib3D/math/Vector.h"
#include "ids/EffectIds.h"

constexpr int32_t k_TrailDefaultLife = 450;  // scene updates: 18 seconds at 25 a second
constexpr float k_TrailDefaultWidth = 20.0f;
constexpr int32_t k_TrailDefaultTexture = TEX_TYRE_MARK;
constexpr int32_t k_TrailDefaultShader = 18;
constexpr uint32_t k_TrailDefaultColour = 0x80808080u;
constexpr float k_TrailDrawDistance = 5000.0f;
constexpr float k_TrailUnitsPerRepeat = 100.0f;  // u grows by one every 100 world units toward the head
constexpr int32_t k_TrailStealLifeLimit = 999999;

struct TrailPoint {
    Vector3d position;
    Vector3d normal;   // the up direction of the road under the wheel
    int32_t life = 0;  // scene updates left; 0 = dead
};
static_assert(sizeof(TrailPoint) == 28, "one trail point");

// One ribbon vertex as OpenGL ES reads it: 24 bytes.
struct TrailVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t colour = 0;  // red in the lowest byte
};
static_assert(sizeof(TrailVertex) == 24, "the ribbon vertex layout");

class CTrail {
public:
    CTrail() = default;
    ~CTrail() { CleanUp(); }
    CTrail(const CTrail&) = delete;
    CTrail& operator=(const CTrail&) = delete;

    // Sizes the trail and builds its index list. False (after a line on standard error) when fewer than two
    // points are asked for or an array cannot be allocated; the trail is then empty.
    bool Init(int points, int shader, int texture, int life, float width, int texture2, int minDistance);
    // Lays a point at a wheel. True when a point was added; false when the head only moved, or while the player's
    // car is in the air.
    bool Update(const Vector3d& position, const Vector3d& normal, bool force);
    void AddPoint(const Vector3d& position, const Vector3d& normal);
    void BuildPoint(int i);
    void Update();  // ageing, once a scene logic step
    void ModifyLife(float factor);
    void Reset();
    void Render();
    void SetRenderParameters(int life, float width, int shader, int texture, int texture2);
    void CleanUp();

    int32_t HeadLife() const { return m_nPointCount > 0 ? m_points[0].life : 0; }

    int32_t m_nPointLife = k_TrailDefaultLife;
    float m_fWidth = k_TrailDefaultWidth;
    int32_t m_nPointCount = 0;
    int32_t m_nSegmentCount = 0;
    int32_t m_nTriangleCount = 0;
    int32_t m_nVertexCount = 0;
    int32_t m_nIndexCount = 0;
    std::unique_ptr<TrailPoint[]> m_points;
    std::unique_ptr<TrailVertex[]> m_vertices;  // 2i on one edge, 2i + 1 on the other
    std::unique_ptr<uint16_t[]> m_indices;
    int32_t m_nLiveCount = 0;  // leading points, from the head, that are alive
    Vector3d m_lastAdded;
    int32_t m_nTexture = k_TrailDefaultTexture;  // package 0, unit 0; −1 none
    int32_t m_nTexture2 = -1;                    // unit 1
    int32_t m_nShader = k_TrailDefaultShader;
    int32_t m_nMinDistanceSq = 0;
    uint32_t m_nColour = k_TrailDefaultColour;  // RGBA, red lowest; the car effects set it before each point
};

class CTrailManager {
public:
    CTrailManager() = default;
    ~CTrailManager() = default;
    CTrailManager(const CTrailManager&) = delete;
    CTrailManager& operator=(const CTrailManager&) = delete;

    // Makes the trails; false when the table or a trail cannot be made.
    bool Init(int trails, int points, int shader, int texture, int life, float width, int texture2, int minDistance);
    // A free trail with a dead head; with steal, else the one with the oldest head, emptied (its holder keeps it
    // too). Null when there is none.
    CTrail* AllocTrail(bool steal);
    bool AllocTrailList(CTrail** out, int count);
    void FreeTrail(CTrail* trail);
    void Update();
    void Render();
    void Reset();

    int TrailCount() const { return m_nTrailCount; }
    CTrail* Trail(int i) { return m_trails[i].get(); }
    bool IsOwned(int i) const { return m_owned[i] != 0; }

    std::unique_ptr<std::unique_ptr<CTrail>[]> m_trails;
    std::unique_ptr<uint8_t[]> m_owned;
    int32_t m_nTrailCount = 0;
    int32_t m_nMinDistance = 0;
};

// The game's trail manager (an array of one, owned by the game).
extern CTrailManager* g_pTrailManager;
