// Spark debris: when a car scrapes a wall or another car, small meshes fly off and fall under gravity. Each piece
// is a CParticle3D drawn with one of four shared meshes; the race owns one CParticlePool of 300 pieces. Unlike the
// particle emitters, debris runs on the game clock in milliseconds, so it slows down in slow motion and stops with
// the game.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/math/Vector.h"
#include "ids/EffectIds.h"

class SparkMesh;

constexpr int k_SparkPieces = 300;
constexpr int k_SparkMeshes = k_SparkMeshCount;
constexpr float k_SparkGravity = -98.1f;  // world units a second squared, on z

class CParticle3D {
public:
    CParticle3D() = default;

    // Starts the piece: ageOffset milliseconds already gone; launch values cleared, gravity down, alive.
    // Position, origin and scale are left as they are.
    void Init(int lifetime, SparkMesh* mesh, int ageOffset);
    void Init(int lifetime, int meshId, int ageOffset);  // the mesh of that id in the race's pool
    void SetPos(const Vector3d& p);                      // origin, position and previous position
    void Update(int gameTimeMs);
    void Render();
    bool IsAlive() const { return m_bAlive != 0; }

    uint8_t m_bAlive = 0;
    Vector3d m_origin;  // start of the ballistic path; moved by the step at every update
    Vector3d m_position;
    Vector3d m_previous;
    Vector3d m_velocity;  // world units a second
    Vector3d m_scale{1.0f, 1.0f, 1.0f};
    Vector3d m_acceleration;       // world units a second squared
    Vector3d m_step;               // added to the origin at every update
    float m_fScaleFactor = 0.0f;   // the scale is multiplied by it after every draw
    int32_t m_nSpawnTime = 0;      // game time, ms
    int32_t m_nLifetime = 0;       // ms
    SparkMesh* m_pMesh = nullptr;  // borrowed from the pool; null draws nothing
    float m_fRotX = 0.0f;          // radians
    float m_fRotY = 0.0f;
    float m_fRotSpeedX = 0.0f;  // radians an update
    float m_fRotSpeedY = 0.0f;
};

class CParticlePool {
public:
    CParticlePool() = default;
    ~CParticlePool() { Cleanup(); }
    CParticlePool(const CParticlePool&) = delete;
    CParticlePool& operator=(const CParticlePool&) = delete;

    void Init();     // the four meshes, made through the game's mesh hook
    void Cleanup();  // meshes freed, every piece dead
    SparkMesh* GetObj(int id);
    // The next dead piece round-robin after the last one handed out; null when all 300 are alive.
    CParticle3D* GetFreeParticle();
    void Update();  // every live piece at the game time
    void Render();

    int32_t m_nCursor = -1;
    std::array<CParticle3D, k_SparkPieces> m_pieces{};
    std::array<int32_t, k_SparkMeshes> m_meshIds{};
    std::array<std::unique_ptr<SparkMesh>, k_SparkMeshes> m_meshes{};
};

// The race's spark pool, which CParticle3D::Init(lifetime, meshId, ...) looks meshes up in; the race scene sets it.
extern CParticlePool* g_pSparkPool;
