/*
 * Runs emitters that each own a fixed set of particles and draw them as camera-facing quads
 * through OpenGL ES. startSystem copies a parameter block; updateSystem then places the emitter,
 * tests its visibility and steps its particles, each live one appending a quad to the emitter's
 * vertex and index arrays. renderSystem draws those arrays, so it relies on the last updateSystem
 * for both geometry and visibility. An emitter out of view is frozen: neither its frame counter
 * nor the ages of its particles advance. One that has run out goes inactive and may restart after
 * a countdown.
 */
#include "Lib3D/effects/ParticleEmitter.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Random.h"
#include "ids/ShaderIds.h"

namespace {

constexpr double k_RandScale = 1.0 / 2147483648.0;  // rand() × 2^-31
constexpr float k_QuarterTurn = 1.5707964f;
constexpr int k_DegreesPerTurn = 360;
constexpr int k_HalfTurnDegrees = 180;
constexpr int k_TurnTargetOffset = 450;  // the turn aims at the target + 90, kept positive by a whole turn
constexpr int32_t k_JitterRange = 200;   // an oriented particle shakes by up to ±2 units a step
constexpr float k_JitterScale = 0.01f;
constexpr int32_t k_VisibilityRadiusFactor = 10;
constexpr int32_t k_SpreadX = 30;  // the horizontal spread is ±30 for every particle
constexpr float k_SpreadXWidth = 60.0f;

// At least 0 and below 1, so a range scaled by it does not reach its upper end.
double RandUnit() { return std::rand() * k_RandScale; }

// The pack entry of a texture of package 0 that exists; null otherwise.
CTextureInfo* PackageTexture(int32_t id) {
    if (g_pTexLib == nullptr || id < 0 || id > 0xFFFF) {
        return nullptr;
    }
    return g_pTexLib->GetTexture(static_cast<uint16_t>(id), 0);
}

// Interpolates in integers, as the alpha does: from + (to − from) × num / den, the division toward zero.
int32_t IntLerp(int32_t from, int32_t to, int32_t num, int32_t den) { return from + ((to - from) * num) / den; }

// The colour's form: a float factor 1 / den times an integer product.
int32_t ColourLerp(int32_t from, int32_t to, int32_t num, int32_t den) {
    // The cut to an integer happens after from is added, so falling values can differ by one from
    // IntLerp. From 200 to 100 at 1 of 3, this gives 166 (from 166.67) where IntLerp gives 200 -
    // 33 = 167.
    return static_cast<int32_t>(static_cast<float>(from) +
                                static_cast<float>(num * (to - from)) * (1.0f / static_cast<float>(den)));
}

}  // namespace

double ParticleUniform(double a, double b) { return a + (b - a) * RandUnit(); }

// Cuts toward zero, so b itself is not drawn unless a equals b: 2 and 5 give 2, 3 or 4. In a range
// around zero, 0 comes up more often, since everything between -1 and 1 becomes 0.
int32_t ParticleUniformInt(int32_t a, int32_t b) { return static_cast<int32_t>(ParticleUniform(a, b)); }

// --- ParticleOptimized -------------------------------------------------------------------------------------------

ParticleOptimized::ParticleOptimized(ParticleEmitter* emitter) { reset(emitter); }

// Marks the particle as free and drops its parameters; initParticle must run before it can be
// updated again.
void ParticleOptimized::reset(ParticleEmitter* emitter) {
    m_position = Vector3d();
    m_followOffset = Vector3d();
    m_pEmitter = emitter;
    m_pParams = nullptr;
    m_bAlive = 0;
    m_fDriftStep = 10.0f;
}

// Does nothing to a live particle. The block is kept by pointer, so it must outlive the particle,
// and it must be writable because createParticle changes its spread.
void ParticleOptimized::initParticle(ParticleParameters* block, const Vector3d* position) {
    if (m_bAlive != 0) {
        return;
    }
    m_pParams = block;
    createParticle(position);
}

// Draws all the random values of one life up front; updateParticle only interpolates between them.
// No vertices are written here, so the particle is first drawn after its next update.
void ParticleOptimized::createParticle(const Vector3d* position) {
    ParticleParameters& p = *m_pParams;
    m_fTravelled = 0.0f;
    m_bAlive = 1;
    m_nAge = 0;
    // The block's own spread places this particle; every later one of the emitter spreads by 30.
    const int32_t spread = p.Int(PW_SPREAD);
    // This writes to the emitter's own copy of the block, so it also changes the radius used by
    // isVisible. Only startSystem with a block brings the original spread back.
    p.SetInt(PW_SPREAD, k_SpawnSpread);

    const Vector3d& at = *position;
    m_spawnPosition.x = static_cast<float>(at.x + k_SpreadXWidth * RandUnit() - k_SpreadX);
    m_spawnPosition.y = static_cast<float>(at.y + ParticleUniform(-spread, spread));
    m_spawnPosition.z = at.z;
    if (p.Int(PW_VERTICAL_SPREAD) != 0) {
        m_spawnPosition.z = static_cast<float>(at.z + ParticleUniform(-spread, spread));
    }
    m_position = m_spawnPosition;

    m_nSpeed = ParticleUniformInt(p.Int(PW_SPEED_MIN), p.Int(PW_SPEED_MAX));
    m_nLifetime = ParticleUniformInt(p.Int(PW_LIFE_MIN), p.Int(PW_LIFE_MAX));
    m_nMiddleAlpha = ParticleUniformInt(p.Int(PW_ALPHA_MID_MIN), p.Int(PW_ALPHA_MID_MAX));

    // A texture not yet loaded is loaded at once, so that the particle shows on its first frame.
    m_nTextureId = p.Int(PW_TEXTURE);
    if (g_pTexLib != nullptr && m_nTextureId >= 0 && m_nTextureId <= 0xFFFF) {
        const int index = g_pTexLib->GetTexIdx(m_nTextureId, 0);
        CTextureInfo* info = PackageTexture(m_nTextureId);
        // The placeholder counts as not loaded. The range passed below covers this one texture.
        if (index >= 0 && info != nullptr &&
            (info->m_pTexture == nullptr || info->m_pTexture == g_pTexLib->GetPlaceholder())) {
            g_pTexLib->SetTexFlags(static_cast<uint16_t>(m_nTextureId), k_TexFlagNeeded, 0);
            g_pTexLib->RefreshRange(index, index + 1, 0, true);
        }
    }

    for (int c = 0; c < 3; ++c) {
        m_colour[static_cast<size_t>(c)] = p.Int(PW_COLOR_START + c);
    }
    for (int c = 0; c < 3; ++c) {
        m_middleColour[static_cast<size_t>(c)] =
            ParticleUniformInt(p.Int(PW_COLOR_MID_MIN + c), p.Int(PW_COLOR_MID_MAX + c));
    }
    for (int c = 0; c < 3; ++c) {
        m_quadOffset[static_cast<size_t>(c)] = static_cast<int32_t>(p.Float(PW_QUAD_OFFSET + c));
    }

    // The added 360 keeps the remainder from going negative for angles down to -360: a heading of
    // -90 with a random part of 30 gives 300.
    const float heading =
        static_cast<float>(static_cast<int32_t>(RandUnit() * p.Int(PW_HEADING_RANGE))) + p.Float(PW_HEADING) + 360.0f;
    m_nHeading = static_cast<int32_t>(heading) % k_DegreesPerTurn;
    const float elevation = static_cast<float>(static_cast<int32_t>(RandUnit() * p.Int(PW_ELEVATION_RANGE))) +
                            p.Float(PW_ELEVATION) + 360.0f;
    m_nElevation = static_cast<int32_t>(elevation) % k_DegreesPerTurn;

    m_nStartSize = ParticleUniformInt(p.Int(PW_SIZE_START_MIN), p.Int(PW_SIZE_START_MAX));
    m_nSize = m_nStartSize;
    m_nEndSize = ParticleUniformInt(p.Int(PW_SIZE_END_MIN), p.Int(PW_SIZE_END_MAX));

    m_nAlpha = p.Int(PW_ALPHA_START);
    m_nSpin = ParticleUniformInt(-p.Int(PW_SPIN_RANGE), p.Int(PW_SPIN_RANGE));

    m_nTurnStep = 0;
    m_nTurnDuration = 0;
    m_nTurnStart = 0;
    // A negative target means no turn; the step and duration of 0 set above then keep the
    // elevation constant.
    if (p.Int(PW_TURN_TARGET) >= 0) {
        const int32_t longest = p.Int(PW_TURN_DURATION_MAX);
        m_nTurnDuration = ParticleUniformInt(longest >> 1, longest);
        m_nTurnStart = static_cast<int32_t>(1 + (p.Int(PW_TURN_START_MAX) - 1) * RandUnit());
        // Picks the shorter way round. With target 0 and elevation 10 the difference is 440 % 360
        // = 80; with target 270 it is 710 % 360 = 350, which becomes -10.
        int32_t d = (p.Int(PW_TURN_TARGET) + k_TurnTargetOffset - m_nElevation) % k_DegreesPerTurn;
        if (d > k_HalfTurnDegrees) {
            d -= k_DegreesPerTurn;
        }
        // Whole degrees per step: 80 degrees over 30 steps gives 2. The test also avoids dividing
        // by a duration of 0.
        m_nTurnStep = m_nTurnDuration >= 1 ? d / m_nTurnDuration : 0;
    }
    m_fDriftStep = static_cast<float>(p.Int(PW_DRIFT_STEP));
}

// Ties the particle to a moving emitter in one of three ways. Without a direction only an offset
// is stored, with a drift step of 0 the particle is pinned at the tip of the direction vector, and
// otherwise it travels along the direction.
void ParticleOptimized::updatePosition(const Vector3d* emitterPosition, const Vector3d* direction) {
    if (direction == nullptr) {
        // Kept apart from m_position, which updateParticle goes on moving; updateRenderData adds
        // the two.
        m_followOffset = *emitterPosition - m_spawnPosition;
        return;
    }
    if (m_fDriftStep == 0.0f) {
        m_position = *emitterPosition + *direction;
        return;
    }
    // Recomputed from the emitter on each call, so neither the shake nor the movement added by
    // updateParticle builds up. Only m_fTravelled does: a drift step of 10 gives 0, 10, 20 times
    // the direction.
    m_position = *emitterPosition + *direction * m_fTravelled;
    m_position.x += static_cast<float>(getRand(-k_JitterRange, k_JitterRange)) * k_JitterScale;
    m_position.y += static_cast<float>(getRand(-k_JitterRange, k_JitterRange)) * k_JitterScale;
    m_position.z += static_cast<float>(getRand(-k_JitterRange, k_JitterRange)) * k_JitterScale;
    m_fTravelled += m_fDriftStep;
}

void ParticleOptimized::updateParticle() {
    const ParticleParameters& p = *m_pParams;
    ++m_nAge;
    // Besides ending the life, this protects the divisions below: past this point the age is at
    // least 1 and the lifetime is no smaller. A particle that dies here adds no quad.
    if (m_nAge > m_nLifetime) {
        m_bAlive = 0;
        return;
    }
    // Both bounds are strict, so a duration of 30 applies the step 29 times.
    if (m_nTurnStart < m_nAge && m_nAge < m_nTurnStart + m_nTurnDuration) {
        m_nElevation += m_nTurnStep;
    }

    const float elevation = static_cast<float>(m_nElevation) * k_ParticleDegToRad;
    const float heading = static_cast<float>(m_nHeading) * k_ParticleDegToRad;
    // The horizontal part is cut to a whole number before it is split into x and y: speed 5 at 60
    // degrees moves 2 units, not 2.5. The vertical part keeps its fraction.
    const auto h = static_cast<int32_t>(static_cast<float>(m_nSpeed) * std::cos(elevation));
    m_position.x += static_cast<float>(h) * std::cos(heading);
    m_position.y += static_cast<float>(h) * std::sin(heading);
    m_position.z += static_cast<float>(m_nSpeed) * std::sin(elevation);

    // Alpha. A middle frame at the lifetime ends on the end alpha instead of dividing by a zero span.
    const int32_t a0 = p.Int(PW_ALPHA_START);
    const int32_t a1 = p.Int(PW_ALPHA_END);
    const int32_t am = p.Int(PW_ALPHA_MID_FRAME);
    // With equal ends and no middle frame the alpha keeps the value set at birth. Otherwise, for
    // 0, 200, 0 with the middle at frame 10 of 30, age 5 gives 100 and age 20 gives 200 - 200 * 10
    // / 20 = 100.
    if (!(a0 == a1 && am == 0)) {
        if (am <= 0) {
            m_nAlpha = IntLerp(a0, a1, m_nAge, m_nLifetime);
        } else if (m_nAge < am) {
            m_nAlpha = IntLerp(a0, m_nMiddleAlpha, m_nAge, am);
        } else if (m_nLifetime > am) {
            m_nAlpha = IntLerp(m_nMiddleAlpha, a1, m_nAge - am, m_nLifetime - am);
        } else {
            m_nAlpha = a1;
        }
    }

    // Colour, with the same guard on its middle frame.
    const int32_t cm = p.Int(PW_COLOR_MID_FRAME);
    for (int c = 0; c < 3; ++c) {
        const auto i = static_cast<size_t>(c);
        const int32_t c0 = p.Int(PW_COLOR_START + c);
        const int32_t c1 = p.Int(PW_COLOR_END + c);
        if (cm == 0) {
            // An unchanging channel is skipped and keeps the start value from createParticle.
            if (c0 != c1) {
                m_colour[i] = ColourLerp(c0, c1, m_nAge, m_nLifetime);
            }
        } else if (m_nAge < cm) {
            m_colour[i] = ColourLerp(c0, m_middleColour[i], m_nAge, cm);
        } else if (m_nLifetime > cm) {
            m_colour[i] = ColourLerp(m_middleColour[i], c1, m_nAge - cm, m_nLifetime - cm);
        } else {
            m_colour[i] = c1;
        }
    }

    if (m_nStartSize != m_nEndSize) {
        m_nSize = ColourLerp(m_nStartSize, m_nEndSize, m_nAge, m_nLifetime);
    }
    // Last, so that the quad is built from this step's position, colour and size.
    updateRenderData();
}

// Appends one quad to the emitter's arrays at m_nVertexCount, which StepParticles sets to 0 before
// each pass. When four more vertices do not fit, the particle is left out of the drawing but lives
// on.
void ParticleOptimized::updateRenderData() {
    ParticleEmitter& e = *m_pEmitter;
    const int n = e.m_nVertexCount;
    if (n + 4 > k_EmitterVertices) {
        return;
    }

    // Camera facing: the camera-to-world rotation, stood up a quarter turn, then the quad's own spin.
    m_orientation.LoadIdentity();
    if (g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr) {
        m_orientation.Load(&g_pLib3D->GetCamera()->m_worldMtx);
    }
    // Only the camera's rotation is wanted; the position comes from centre.
    m_orientation.SetTranslation(0.0f, 0.0f, 0.0f);
    m_orientation.RotateX(k_QuarterTurn);
    int32_t spin = m_nSpin;
    // An aligned quad also follows its direction of flight: the extra turn is 90 minus the
    // elevation, so it is 0 for a particle flying straight up.
    if (m_pParams->Int(PW_ALIGN) != 0) {
        spin = m_nSpin + 90 - m_nElevation;
    }
    m_orientation.RotateY(static_cast<float>(spin) * k_ParticleDegToRad);

    const Vector3d centre = m_position +
                            Vector3d(static_cast<float>(m_quadOffset[0]), static_cast<float>(m_quadOffset[1]),
                                     static_cast<float>(m_quadOffset[2])) +
                            m_followOffset;
    const auto s = static_cast<float>(m_nSize);
    // The quad lies in the XZ plane before it is rotated, and the size is half its side: size 5
    // makes a quad 10 units wide.
    const float corners[4][3] = {{s, 0.0f, -s}, {s, 0.0f, s}, {-s, 0.0f, s}, {-s, 0.0f, -s}};
    const float uvs[4][2] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        float corner[3] = {corners[k][0], corners[k][1], corners[k][2]};
        m_orientation.RotateVector(corner);
        SetVertexData_Pos(e.m_vertices.data(), n + k, centre + Vector3d(corner[0], corner[1], corner[2]));
        SetVertexData_Tex(e.m_vertices.data(), n + k, uvs[k][0], uvs[k][1]);
        // Values outside 0 to 255 wrap: the low byte is taken.
        SetVertexData(e.m_vertices.data(), n + k, 3, static_cast<uint8_t>(m_colour[0]), 0.0f);
        SetVertexData(e.m_vertices.data(), n + k, 4, static_cast<uint8_t>(m_colour[1]), 0.0f);
        SetVertexData(e.m_vertices.data(), n + k, 5, static_cast<uint8_t>(m_colour[2]), 0.0f);
        SetVertexData(e.m_vertices.data(), n + k, 6, static_cast<uint8_t>(m_nAlpha), 0.0f);
    }
    // Each quad has four vertices and six indices, so the vertex count also finds the index slot.
    // At n = 8 the slot is 12 and the two triangles are 8, 9, 10 and 11, 8, 10.
    const auto slot = static_cast<size_t>(n / 4) * 6;
    const auto first = static_cast<uint16_t>(n);
    const uint16_t quad[6] = {
        first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3),
        first, static_cast<uint16_t>(first + 2)};
    for (size_t k = 0; k < 6; ++k) {
        e.m_indices[slot + k] = quad[k];
    }
    // Claims the four vertices; the next particle starts after them and renderSystem derives its
    // index count from this.
    e.m_nVertexCount = n + 4;
}

// Components 0 to 2, 7 and 8 take value; 3 to 6, the colour channels, take byte. The other
// argument is ignored, and so is an unknown component.
void ParticleOptimized::SetVertexData(ParticleVertex* vertices, int vertex, int component, uint8_t byte, float value) {
    ParticleVertex& v = vertices[vertex];
    switch (component) {
        case 0:
            v.x = value;
            break;
        case 1:
            v.y = value;
            break;
        case 2:
            v.z = value;
            break;
        case 3:
            v.r = byte;
            break;
        case 4:
            v.g = byte;
            break;
        case 5:
            v.b = byte;
            break;
        case 6:
            v.a = byte;
            break;
        case 7:
            v.u = value;
            break;
        case 8:
            v.v = value;
            break;
        default:
            break;
    }
}

void ParticleOptimized::SetVertexData_Pos(ParticleVertex* vertices, int vertex, const Vector3d& p) {
    SetVertexData(vertices, vertex, 0, 0, p.x);
    SetVertexData(vertices, vertex, 1, 0, p.y);
    SetVertexData(vertices, vertex, 2, 0, p.z);
}

// The channels are expected in the range 0 to 255, not 0 to 1. Converting a float that does not
// fit in a byte is undefined in C++.
void ParticleOptimized::SetVertexData_Color(ParticleVertex* vertices, int vertex, float r, float g, float b, float a) {
    SetVertexData(vertices, vertex, 3, static_cast<uint8_t>(r), 0.0f);
    SetVertexData(vertices, vertex, 4, static_cast<uint8_t>(g), 0.0f);
    SetVertexData(vertices, vertex, 5, static_cast<uint8_t>(b), 0.0f);
    SetVertexData(vertices, vertex, 6, static_cast<uint8_t>(a), 0.0f);
}

void ParticleOptimized::SetVertexData_Tex(ParticleVertex* vertices, int vertex, float u, float v) {
    SetVertexData(vertices, vertex, 7, 0, u);
    SetVertexData(vertices, vertex, 8, 0, v);
}

// --- ParticleEmitter ---------------------------------------------------------------------------------------------

ParticleEmitter::ParticleEmitter() : m_particles(new std::unique_ptr<ParticleOptimized>[k_EmitterParticles]) {
    // The particles are allocated once and reused for the emitter's whole life. Each is given a
    // pointer back to this emitter, so the emitter must stay at its address.
    for (int i = 0; i < k_EmitterParticles; ++i) {
        m_particles[i] = std::make_unique<ParticleOptimized>(this);
    }
    // Has to follow the loop, since reset also resets every particle. It leaves m_bInUse alone,
    // which is why that is set separately.
    reset();
    m_bInUse = 0;
}

ParticleEmitter::~ParticleEmitter() = default;

// Stops the emitter, detaches it from its parent and frees all its particles without drawing them
// out. The parameter block and the position are kept.
void ParticleEmitter::reset() {
    m_bActive = 0;
    m_bVisible = 0;
    m_orientation = Vector3d();
    m_nRestartCountdown = k_EmitterRestartSteps;
    m_nRestartMin = k_EmitterRestartSteps;
    m_nRestartMax = k_EmitterRestartSteps;
    m_nParticleSystemId = -1;
    m_pParent = nullptr;
    m_nPlaceholder = -1;
    m_nVertexCount = 0;
    for (int i = 0; i < k_EmitterParticles; ++i) {
        m_particles[i]->reset(this);
    }
}

// Ignored while the emitter is active or when there is no block.
void ParticleEmitter::startSystem(const ParticleParameters* block, const Vector3d& position) {
    if (m_bActive != 0 || block == nullptr) {
        return;
    }
    m_nFrameCounter = 0;
    m_nSpawned = 0;
    m_position = position;
    m_bActive = 1;
    // A copy, because createParticle changes the spread in it and the caller's block must stay as
    // it was.
    m_params = *block;
    const int32_t texture = m_params.Int(PW_TEXTURE);
    // Only reports the problem; the emitter still starts and its particles are simulated.
    if (g_pTexLib != nullptr && PackageTexture(texture) == nullptr) {
        std::fprintf(stderr, "Particle emitter: texture %d is not in package 0; its particles are not drawn\n",
                     texture);
    }
}

// Starts again with the parameters and position the emitter already holds.
void ParticleEmitter::startSystem() {
    if (m_bActive != 0) {
        return;
    }
    m_nFrameCounter = 0;
    m_nSpawned = 0;
    m_bActive = 1;
}

// The restart countdown of a finished emitter. True when the step is over (the emitter was inactive).
bool ParticleEmitter::UpdateWhileInactive() {
    if (m_bActive != 0) {
        return false;
    }
    // Without a texture number above 0 there is no restart, and a countdown below 0 stays off.
    if (m_params.Int(PW_TEXTURE) > 0 && m_nRestartCountdown >= 0) {
        --m_nRestartCountdown;
        if (m_nRestartCountdown == 0) {
            // Prepares the wait after the next run. If the maximum is 0 the countdown stays at 0,
            // the next decrement makes it -1, and the emitter does not restart again.
            if (m_nRestartMax > 0) {
                m_nRestartCountdown = ParticleUniformInt(m_nRestartMin, m_nRestartMax);
            }
            m_nFrameCounter = 0;
            m_nSpawned = 0;
            m_bActive = 1;
        }
    }
    // True even when the emitter has just been restarted, so its first simulated step is the next
    // one.
    return true;
}

// Takes the position from the parent, or from one of its placeholders when that is set and can be
// found; otherwise the parent's own matrix stands.
void ParticleEmitter::PlaceByParent() {
    const CMatrix& world = m_pParent->EmitterWorldMatrix();
    CMatrix placement(world);
    if (m_nPlaceholder >= 0) {
        CMatrix relative;
        if (m_pParent->EmitterPlaceholderMatrix(m_nPlaceholder, relative)) {
            relative.PreMult(&world);
            placement = relative;
        }
    }
    placement.GetTranslation(m_position);

    Vector3d direction;
    // A zero orientation means the emitter has no direction, and the particles then follow it by
    // offset only. The direction is turned by the parent's matrix, not the placeholder's.
    const bool oriented = !(m_orientation == Vector3d());
    if (oriented) {
        float d[3] = {m_orientation.x, m_orientation.y, m_orientation.z};
        world.RotateVector(d);
        direction.Set(d[0], d[1], d[2]);
    }
    for (int i = 0; i < k_EmitterParticles; ++i) {
        m_particles[i]->updatePosition(&m_position, oriented ? &direction : nullptr);
    }
}

// Updates the live particles and fills free places. updateSystem clears m_bActive beforehand; it
// stays 0 when the budget is limited and no particle was alive or spawned in this pass, which ends
// the run.
void ParticleEmitter::StepParticles() {
    m_nVertexCount = 0;
    const int32_t delay = m_params.Int(PW_START_DELAY);
    // The rate is in tenths of a particle per step. The test below lets the total pass the quota
    // by up to one: rate 20, one step after the delay, gives a quota of 2 and a total of 3. At a
    // quota of 0 one particle is already spawned.
    const float quota = static_cast<float>(m_params.Int(PW_RATE) * (m_nFrameCounter - delay)) / 10.0f;
    const int32_t budget = m_params.Int(PW_BUDGET);
    for (int i = 0; i < k_EmitterParticles; ++i) {
        ParticleOptimized& particle = *m_particles[i];
        if (particle.isAlive()) {
            m_bActive = 1;
            particle.updateParticle();
            // A particle that dies in this update is not replaced until the next step.
            continue;
        }
        // A budget of 0 means no limit, so such an emitter does not run out by itself.
        if (budget == 0) {
            m_bActive = 1;
        }
        if (quota >= static_cast<float>(m_nSpawned) && (budget == 0 || m_nSpawned < budget)) {
            m_bActive = 1;
            particle.initParticle(&m_params, &m_position);
            ++m_nSpawned;
        }
    }
}

// Runs one step. A position passed in takes precedence over the parent, and the particles' offsets
// are then left unchanged.
void ParticleEmitter::updateSystem(int, const Vector3d* position) {
    if (UpdateWhileInactive()) {
        return;
    }
    if (position != nullptr) {
        m_position = *position;
    } else if (m_pParent != nullptr) {
        PlaceByParent();
    } else {
        for (int i = 0; i < k_EmitterParticles; ++i) {
            m_particles[i]->updatePosition(&m_position, nullptr);
        }
    }

    // Needs the position settled above. Returning here leaves m_bActive as it was, so an emitter
    // out of view does not start its restart countdown.
    m_bVisible = isVisible() ? 1 : 0;
    if (m_bVisible == 0) {
        return;
    }
    m_bActive = 0;
    ++m_nFrameCounter;
    // With a delay of 3, steps 1 and 2 only wait and step 3 spawns. The emitter is marked active
    // meanwhile, or the next step would treat it as finished.
    if (m_nFrameCounter < m_params.Int(PW_START_DELAY)) {
        m_bActive = 1;
        return;
    }
    StepParticles();
}

bool ParticleEmitter::isVisible() const {
    if (g_pLib3D == nullptr || g_pLib3D->GetCamera() == nullptr) {
        return false;
    }
    const CCamera& camera = *g_pLib3D->GetCamera();
    const Vector3d eye = camera.GetPos();
    const float far = g_pLib3D->GetFarClip();
    // A cheap rejection on x and y alone, before any matrix work; height is not considered.
    if (std::fabs(eye.x - m_position.x) > far || std::fabs(eye.y - m_position.y) > far) {
        return false;
    }
    float p[3] = {m_position.x, m_position.y, m_position.z};
    camera.m_viewMtx.TransformVector(p);
    // The sphere is ten times the current spread, so a spread of 30 gives a radius of 300. Without
    // a camera the emitter counts as not visible, which also holds its simulation.
    const int32_t radius = k_VisibilityRadiusFactor * m_params.Int(PW_SPREAD);
    return g_pLib3D->SphereInFrustum(Vector3d(p[0], p[1], p[2]), static_cast<float>(radius)) != 0;
}

void ParticleEmitter::renderSystem() {
    if (m_bActive == 0 || m_bVisible == 0 || g_pLib3D == nullptr) {
        return;
    }
    // A texture that is not in the pack (or never loaded) is not bound: the emitter draws nothing.
    CTextureInfo* texture = PackageTexture(m_params.Int(PW_TEXTURE));
    if (texture == nullptr || texture->m_pTexture == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    lib.EnableTexMap(0, texture->m_pTexture, 0);
    int shader = m_params.Int(PW_BLEND) != 0 ? SHADER_PARTICLE_ADD : SHADER_PARTICLE_BLEND;
    // A forced shader of 0 or more overrides the choice made from the blend parameter.
    if (lib.m_settings.forcedShader >= 0) {
        shader = lib.m_settings.forcedShader;
    }
    if (lib.m_pShaderMgr) {
        lib.m_pShaderMgr->SetShader(shader);
    }
    constexpr GLsizei stride = sizeof(ParticleVertex);
    // The three arrays are interleaved in m_vertices, hence the common stride of one whole vertex.
    // Colours are passed as bytes, coordinates as floats.
    glTexCoordPointer(2, GL_FLOAT, stride, &m_vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &m_vertices[0].r);
    glVertexPointer(3, GL_FLOAT, stride, &m_vertices[0].x);
    // Six indices for every four vertices: 8 vertices, or two quads, give 12.
    const int indices = m_nVertexCount * 3 / 2;
    if (ParticleManager::_this != nullptr) {
        ParticleManager::_this->m_nIndexCounter += indices;
    }
    // With no live quad the texture and shader have still been set, but nothing is drawn.
    if (indices > 0) {
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, m_indices.data());
    }
}
