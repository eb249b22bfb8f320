// One emitter of a particle effect: it runs one parameter block of a particle system, owns a fixed set of 15
// particles, spawns them at the block's rate and within its budget, moves, fades, recolours and resizes them once a
// drawn frame, writes each live one as a camera-facing quad into its own vertex and index arrays and draws them in
// one call. Emitters are made once by the emitter pool and reused; nothing here allocates while a race runs.
//
// Emitters use the C library's rand(), never the game's recorded generators: effects are not part of a replay.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/effects/ParticleSystem.h"
#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"

class EmitterParent;
class ParticleEmitter;

constexpr int k_EmitterParticles = 15;
constexpr int k_EmitterVertices = 4 * k_EmitterParticles;
constexpr int k_EmitterIndices = 6 * k_EmitterParticles;
constexpr int32_t k_EmitterRestartSteps = 100;  // a finished emitter starts again this many updates later
constexpr int32_t k_SpawnSpread = 30;           // what every spawn writes into the block's spread word
constexpr float k_ParticleDegToRad = 0.017453292f;

// One vertex as OpenGL ES reads it: 24 bytes.
struct ParticleVertex {
    float u = 0.0f;
    float v = 0.0f;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
static_assert(sizeof(ParticleVertex) == 24, "the vertex layout handed to OpenGL ES");

// A value uniform in [a, b): a + (b − a) × rand() × 2^-31, in double precision.
double ParticleUniform(double a, double b);
// The same truncated toward zero.
int32_t ParticleUniformInt(int32_t a, int32_t b);

class ParticleOptimized {
public:
    explicit ParticleOptimized(ParticleEmitter* emitter);

    void reset(ParticleEmitter* emitter);
    // Spawns from the block at the emitter position when the particle is dead; a live one is left alone.
    void initParticle(ParticleParameters* block, const Vector3d* position);
    void createParticle(const Vector3d* position);
    // Follows the emitter before each step; direction null when the emitter has none.
    void updatePosition(const Vector3d* emitterPosition, const Vector3d* direction);
    void updateParticle();    // one frame of age, motion, alpha, colour and size, then the quad
    void updateRenderData();  // the quad into the emitter's next four vertices
    bool isAlive() const { return m_bAlive != 0; }

    // Component 0-2 position x, y, z (value); 3-6 red, green, blue, alpha (byte); 7, 8 texture u, v (value).
    static void SetVertexData(ParticleVertex* vertices, int vertex, int component, uint8_t byte, float value);
    static void SetVertexData_Pos(ParticleVertex* vertices, int vertex, const Vector3d& p);
    static void SetVertexData_Color(ParticleVertex* vertices, int vertex, float r, float g, float b, float a);
    static void SetVertexData_Tex(ParticleVertex* vertices, int vertex, float u, float v);

    Vector3d m_position;
    Vector3d m_spawnPosition;
    Vector3d m_followOffset;  // the emitter's current position minus the spawn position
    ParticleEmitter* m_pEmitter = nullptr;
    ParticleParameters* m_pParams = nullptr;  // the owner's copy of its block
    int32_t m_nSpeed = 0;                     // world units a frame
    int32_t m_nAge = 0;                       // frames since spawn
    int32_t m_nHeading = 0;                   // degrees, [0, 360)
    int32_t m_nElevation = 0;                 // degrees
    int32_t m_nAlpha = 0;
    int32_t m_nMiddleAlpha = 0;
    std::array<int32_t, 3> m_colour{};
    std::array<int32_t, 3> m_middleColour{};
    int32_t m_nTextureId = 0;
    int32_t m_nLifetime = 0;  // frames
    uint8_t m_bAlive = 0;
    std::array<int32_t, 3> m_quadOffset{};
    int32_t m_nSize = 0;  // half the side of the quad
    int32_t m_nStartSize = 0;
    int32_t m_nEndSize = 0;
    int32_t m_nSpin = 0;          // degrees
    int32_t m_nTurnStep = 0;      // degrees a frame
    int32_t m_nTurnDuration = 0;  // frames
    int32_t m_nTurnStart = 0;     // frame
    float m_fDriftStep = 10.0f;
    float m_fTravelled = 0.0f;
    CMatrix m_orientation;  // rebuilt for each quad
};

class ParticleEmitter {
public:
    ParticleEmitter();
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void reset();
    // Starts a run of the block at the position when inactive: counters cleared, the block copied.
    void startSystem(const ParticleParameters* block, const Vector3d& position);
    void startSystem();
    // One step. The int is not used; position null places the emitter by its parent.
    void updateSystem(int unused, const Vector3d* position);
    void renderSystem();
    bool isVisible() const;
    bool isSystemActive() const { return m_bActive != 0; }
    bool isRestartActive() const { return m_nRestartCountdown >= 0; }

    void setPosition(const Vector3d& p) { m_position = p; }
    const Vector3d& getPosition() const { return m_position; }
    void setOrientation(const Vector3d& o) { m_orientation = o; }
    void setParent(EmitterParent* parent) { m_pParent = parent; }
    EmitterParent* getParent() const { return m_pParent; }
    void setParentPlaceHolderID(int placeholder) { m_nPlaceholder = placeholder; }
    int getParentPlaceHolderID() const { return m_nPlaceholder; }
    int getParticleSystemID() const { return m_nParticleSystemId; }
    int getVerticesCount() const { return m_nVertexCount; }
    void setVerticesCount(int n) { m_nVertexCount = n; }
    void setActive(bool on) { m_bActive = on ? 1 : 0; }

    std::array<ParticleVertex, k_EmitterVertices> m_vertices{};
    int32_t m_nVertexCount = 0;  // 4 × the quads written this step
    std::array<uint16_t, k_EmitterIndices> m_indices{};
    uint8_t m_bVisible = 0;
    Vector3d m_position;
    Vector3d m_orientation;  // emission direction in the parent's frame; zero: none
    std::unique_ptr<std::unique_ptr<ParticleOptimized>[]> m_particles;
    uint8_t m_bActive = 0;
    int32_t m_nFrameCounter = 0;  // visible steps since the (re)start
    int32_t m_nSpawned = 0;       // particles since the (re)start
    int32_t m_nParticleSystemId = -1;
    int32_t m_nRestartCountdown = k_EmitterRestartSteps;
    int32_t m_nRestartMin = k_EmitterRestartSteps;
    int32_t m_nRestartMax = k_EmitterRestartSteps;
    ParticleParameters m_params;
    EmitterParent* m_pParent = nullptr;  // borrowed; null for a world-fixed emitter
    int32_t m_nPlaceholder = -1;         // −1: the parent's origin
    uint8_t m_bInUse = 0;                // owned by the emitter pool

private:
    bool UpdateWhileInactive();
    void PlaceByParent();
    void StepParticles();
};
