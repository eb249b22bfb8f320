/*
 * Simulates particle effects on top of one pool of particles shared by all emitters. A particle
 * sits in one list at a time, the pool's free list or an instance's queue, because both lists are
 * threaded through the same m_pNext. EmitterInstance::Update drives a step: it advances the
 * effect's clock, rebuilds the world matrix, returns expired particles to the pool, lets
 * Emitter::Spawn take new ones when a burst is due, and then updates the whole queue. The pool has
 * to be created before anything can spawn, and Start has to run before Update does any work.
 */
#include <cmath>
#include <new>

#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/GeneralParticles.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "core/Random.h"

namespace {

constexpr float k_DegToRad = 0.017453292f;
constexpr float k_TwoPi = 6.2831855f;
constexpr float k_QuarterTurn = 1.5707964f;
constexpr float k_TinySq = 1e-8f;
// Compared with a single component of a direction, while k_TinySq is compared with a squared
// length.
constexpr float k_Tiny = 1e-8f;

// A random vector of the cube [−1, 1]³ that is not at the origin.
Vector3d RandomNonZero() {
    Vector3d v;
    // Draws again until the vector is long enough, because the callers divide by its squared
    // length.
    do {
        v.SetRand(-1.0f, 1.0f);
    } while (v.LengthSq() < k_TinySq);
    return v;
}

// Only the rotation part of the matrix is applied, so directions and speeds are not shifted by its
// translation.
Vector3d Rotated(const CMatrix* m, const Vector3d& v) {
    float f[3] = {v.x, v.y, v.z};
    m->RotateVector(f);
    return {f[0], f[1], f[2]};
}

}  // namespace

// --- The pool ----------------------------------------------------------------------------------------------------

Particle* Particle::m_pPHead = nullptr;
// Head and tail are either both null (no free particle) or both set; New and GiveBack keep them in
// step.
Particle* Particle::m_pPTail = nullptr;
std::unique_ptr<Particle[]> Particle::m_pParticleBuffer;

// Returns 0, or -1 when the allocation fails, in which case the free list stays empty and New
// returns null. An existing buffer is released first, so no queue may still hold particles at that
// point.
int Particle::CreateParticlesBuffer() {
    ReleaseParticlesBuffer();
    m_pParticleBuffer.reset(new (std::nothrow) Particle[k_ParticlePoolSize]);
    if (!m_pParticleBuffer) {
        return -1;
    }
    // Links each particle to its neighbour; the bound i + 1 stops before the last one, which has
    // no successor.
    for (int i = 0; i + 1 < k_ParticlePoolSize; ++i) {
        m_pParticleBuffer[i].m_pNext = &m_pParticleBuffer[i + 1];
    }
    m_pPHead = &m_pParticleBuffer[0];
    m_pPTail = &m_pParticleBuffer[k_ParticlePoolSize - 1];
    return 0;
}

// The particles live inside this array, so pointers kept in queues dangle afterwards. Clear the
// queues first, since Clear writes to each particle through GiveBack.
void Particle::ReleaseParticlesBuffer() {
    m_pPHead = nullptr;
    m_pPTail = nullptr;
    m_pParticleBuffer.reset();
}

// Takes the head of the free list, or returns null when the pool is used up. Only the link and the
// draw function are set here; Emitter::Spawn fills in the launch values.
Particle* Particle::New(int kind) {
    Particle* p = m_pPHead;
    if (p == nullptr) {
        return nullptr;
    }
    m_pPHead = p->m_pNext;
    // When the last free particle is taken the tail must go too, or GiveBack would append to a
    // particle that is in use.
    if (m_pPHead == nullptr) {
        m_pPTail = nullptr;
    }
    p->m_pNext = nullptr;
    // Billboards and directional quads draw; the other kinds, and any kind the library does not know, do not.
    if (kind == PARTICLE_KIND_BILLBOARD) {
        p->m_draw = &Particle::Render_Billboard;
    } else if (kind == PARTICLE_KIND_DIRECTIONAL) {
        p->m_draw = &Particle::Render_Directional;
    } else {
        p->m_draw = nullptr;
    }
    return p;
}

// Appends at the tail while New takes from the head, so a returned particle is reused after those
// already waiting. The caller must have unlinked it or saved its m_pNext, which is overwritten
// here.
void Particle::GiveBack(Particle* p) {
    p->m_pNext = nullptr;
    p->m_pRenderer = nullptr;
    if (m_pPTail != nullptr) {
        m_pPTail->m_pNext = p;
    } else {
        m_pPHead = p;
    }
    m_pPTail = p;
}

int Particle::FreeCount() {
    // Walks the whole free list, so the cost grows with the number of free particles.
    int n = 0;
    for (const Particle* p = m_pPHead; p != nullptr; p = p->m_pNext) ++n;
    return n;
}

// --- Queues ------------------------------------------------------------------------------------------------------

void ParticleQueue::Push(Particle* p) {
    // The link is cleared because the new tail must end the list. The particle must not be in
    // another list.
    p->m_pNext = nullptr;
    if (m_pTail != nullptr) {
        m_pTail->m_pNext = p;
    } else {
        m_pHead = p;
    }
    m_pTail = p;
    ++m_nCount;
}

// Unlinks in one pass, with previous trailing on the last particle kept. For A, B, C with B
// expired, A is linked to C and previous stays on A, so a following expired C would also be cut
// from A.
void ParticleQueue::RemoveExpired() {
    Particle* previous = nullptr;
    Particle* p = m_pHead;
    while (p != nullptr) {
        // Read before GiveBack, which clears the link.
        Particle* next = p->m_pNext;
        if (static_cast<int>(p->m_nAge) >= p->m_nLifetime) {
            (previous != nullptr ? previous->m_pNext : m_pHead) = next;
            // If the only particle expires, previous is null and the queue ends with both head and
            // tail null.
            if (m_pTail == p) {
                m_pTail = previous;
            }
            --m_nCount;
            Particle::GiveBack(p);
        } else {
            previous = p;
        }
        p = next;
    }
}

// Hands every particle back whatever its age. The queue can be used again afterwards.
void ParticleQueue::Clear() {
    Particle* p = m_pHead;
    while (p != nullptr) {
        Particle* next = p->m_pNext;
        Particle::GiveBack(p);
        p = next;
    }
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_nCount = 0;
}

// --- A particle's life -------------------------------------------------------------------------------------------

namespace {
// The animation and timing behind each counter.
constexpr int k_CounterAnimation[k_ParticleCounters] = {Emitter::ANIM_COLOR,   Emitter::ANIM_ALPHA,
                                                        Emitter::ANIM_TEXTURE, Emitter::ANIM_TEXCOORDS,
                                                        Emitter::ANIM_SIZE,    Emitter::ANIM_ROT};
}  // namespace

// Reads the emitter and the lifetime, so Spawn must set both before calling it. Each period comes
// from the animation's frame count and this particle's own lifetime, so two particles of one
// emitter can have different periods.
void Particle::PrepareForLaunch() {
    for (int c = 0; c < k_ParticleCounters; ++c) {
        ParticleCounter& counter = m_counters[static_cast<size_t>(c)];
        const auto a = static_cast<size_t>(k_CounterAnimation[c]);
        counter.loop = 0;
        counter.period = static_cast<int16_t>(
            m_pEmitter->m_particleTimings[a].Period(m_pEmitter->m_particleAnims[a].FrameCount(), m_nLifetime));
    }
}

// Turns a counter into a time for its animation, using the timing that k_CounterAnimation pairs
// with it.
float Particle::CounterTime(int c) const {
    const ParticleCounter& counter = m_counters[static_cast<size_t>(c)];
    return m_pEmitter->m_particleTimings[static_cast<size_t>(k_CounterAnimation[c])].getTick(
        counter.frame, counter.loop, counter.period);
}

// With a period of 4, frame 3 becomes 4 and wraps to frame 0 with loop raised by one. A period of
// 0 or less never wraps.
void Particle::IncAniFr(int c) {
    ParticleCounter& counter = m_counters[static_cast<size_t>(c)];
    ++counter.frame;
    if (counter.period > 0 && counter.frame >= counter.period) {
        counter.frame = static_cast<int16_t>(counter.frame - counter.period);
        ++counter.loop;
    }
}

void Particle::Update(const CMatrix* world) {
    if (static_cast<int>(m_nAge) >= m_nLifetime) {
        return;
    }
    // The position moves before the fields act, so a change of speed shows in the next step, while
    // a field that moves the position acts in this one.
    m_position += m_speed;
    for (int f = 0; f < m_pEmitter->m_nFieldCount; ++f) {
        ForceField* field = m_pEmitter->m_fields[static_cast<size_t>(f)].get();
        if (field != nullptr) {
            field->Apply(this, world);
        }
    }
    for (int c = 0; c < k_ParticleCounters; ++c) {
        IncAniFr(c);
    }
    // Raised last, so the fields see age 0 on the first update. A lifetime of 3 gives three
    // updates, after which RemoveExpired takes the particle.
    ++m_nAge;
}

void GravityField::Apply(Particle* p, const CMatrix* world) {
    const int period = m_timing.Period(m_animation.FrameCount(), p->m_nLifetime);
    const int age = p->m_nAge;
    // The field has no clock of its own; it runs on the particle's age. With a period of 10, age
    // 25 is frame 5 of loop 2. The test for a positive period keeps the remainder and the division
    // away from zero.
    const float t = period > 0 ? m_timing.getTick(age % period, age / period, period) : 0.0f;
    const float strength = m_animation.Scalar(STRENGTH, t);
    float angles[3] = {};
    m_animation.Eval(DIRECTION_DEG, t, angles, 3);
    Vector3d direction;
    direction.InitFromRot(angles[0] * k_DegToRad, angles[1] * k_DegToRad, angles[2] * k_DegToRad);
    // A local field turns with the emitter; otherwise the direction is used as a world direction.
    if (m_bLocal != 0 && world != nullptr) {
        direction = Rotated(world, direction);
    }
    const Vector3d push = direction * strength;
    // Either shifts the particle by a fixed push in this step, or accelerates it by adding to its
    // speed.
    if (m_bMovesPosition != 0) {
        p->m_position += push;
    } else {
        p->m_speed += push;
    }
}

// --- Spawning ----------------------------------------------------------------------------------------------------

float Emitter::TimingTime(const ParticleAniParms& timing, int frame, int loop) const {
    // The period is the emitter's own frame count, unlike the particle counters, whose periods
    // depend on a lifetime.
    return timing.getTick(frame, loop, m_animation.FrameCount());
}

// The random number is a percentage of the base interval: an interval of 10 with r = 50 gives 15.
// The fraction is cut off.
int16_t Emitter::GetEmitInterval() const {
    const int r = getRand(static_cast<int>(m_nIntervalSpread), 0);
    return static_cast<int16_t>(m_fEmitInterval * (1.0f + static_cast<float>(r) / 100.0f));
}

// Builds the emitter's animated placement, starting from a fixed quarter turn about X and
// multiplying in the rotation and translation of this frame.
void Emitter::GetTMAni(int frame, int loop, CMatrix& out) const {
    const float t = TimingTime(m_transformTiming, frame, loop);
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float move[3] = {};
    m_animation.Eval(ROTATION, t, q, 4);
    m_animation.Eval(TRANSLATION, t, move, 3);
    CMatrix local;
    local.SetQuaternion(q[0], q[1], q[2], q[3]);
    local.SetTranslation(move[0], move[1], move[2]);
    out.DefRotateX(k_QuarterTurn);
    out.Mult(&local);
}

// Sends the particle away from the emitter's centre, along the line through its spawn point. A
// particle spawned at the centre has no such line, so a random direction is drawn until one is
// long enough to divide by.
Vector3d Emitter::SpeedAllDirections(const Vector3d& spawnPosition, float speed) const {
    Vector3d v = spawnPosition;
    while (v.LengthSq() < k_TinySq) {
        v.SetRand(-1.0f, 1.0f);
    }
    return v / v.LengthSq() * speed;
}

Vector3d Emitter::SpeedHorizontal(float speed) {
    // A random angle in the XZ plane; the vector's length is the given speed.
    const float a = getRand(0.0f, k_TwoPi);
    return {speed * std::cos(a), 0.0f, speed * std::sin(a)};
}

Vector3d Emitter::SpeedRandomDirection() const {
    const Vector3d v = RandomNonZero();
    return v / v.LengthSq() * m_fRandomSpeed;
}

// Gives a speed along the animated direction, tilted by a random angle of up to CONE_DEG. It works
// in the emitter's own space; Spawn rotates the result into the world.
Vector3d Emitter::SpeedSpecified(float t) const {
    const float speed = m_animation.Scalar(SPEED_DIRECTED, t);
    if (speed == 0.0f) {
        return {};
    }
    float angles[3] = {};
    m_animation.Eval(DIRECTION_DEG, t, angles, 3);
    Vector3d d;
    d.InitFromRot(angles[0] * k_DegToRad, angles[1] * k_DegToRad, angles[2] * k_DegToRad);
    d.Normalize();
    const float dv[3] = {d.x, d.y, d.z};
    // Finds the first component of d that can be divided by. For d = (0, 0, 1) that is index 2, so
    // the other two become cos φ and sin φ and the perpendicular is (cos φ, sin φ, 0).
    int solved = -1;
    for (int k = 0; k < 3 && solved < 0; ++k) {
        if (std::fabs(dv[k]) > k_Tiny) solved = k;
    }
    if (solved < 0) {
        return {};
    }
    // A unit vector at right angles to d: cos φ and sin φ in the other two components, the solved one making
    // the dot product 0.
    const float phi = getRand(0.0f, k_TwoPi);
    float p[3] = {};
    const int i = (solved + 1) % 3;
    const int j = (solved + 2) % 3;
    const int first = i < j ? i : j;
    const int second = i < j ? j : i;
    p[first] = std::cos(phi);
    p[second] = std::sin(phi);
    p[solved] = -(dv[first] * p[first] + dv[second] * p[second]) / dv[solved];
    Vector3d perpendicular(p[0], p[1], p[2]);
    perpendicular.Normalize();
    const float cone = m_animation.Scalar(CONE_DEG, t) * k_DegToRad;
    // Adding tan(angle) times a perpendicular unit vector tilts d by exactly that angle. The sum
    // is not normalized again, so tilted particles are faster: at 45 degrees the tangent is 1 and
    // the speed grows by √2.
    const float spread = std::tan(getRand(-cone, cone));
    return (d + perpendicular * spread) * speed;
}

void Emitter::GenParticleSize(float t, float& width, float& height) const {
    const ParticleAnimation& size = m_particleAnims[ANIM_SPAWN_SIZE];
    const float spread = size.Scalar(1, t) / 100.0f;
    // One draw scales both width and height, which keeps their ratio. A spread of 20 gives a
    // factor between 0.8 and 1.2.
    const float e = getRand(-spread, spread);
    width = size.Scalar(0, t) * (1.0f + e);
    height = size.Scalar(2, t) * (1.0f + e);
}

// Launches up to n particles into the queue. A shape may replace n by its own count. Positions and
// speeds are made in the emitter's space first and brought into the world afterwards.
void Emitter::Spawn(ParticleRenderer* renderer, ParticleQueue* queue, const CMatrix* world, int n, int frame,
                    int loop) {
    const float t = TimingTime(m_speedTiming, frame, loop);
    n = m_shape ? m_shape->GetEmissionVolume(n) : n;
    Vector3d origin;
    world->GetTranslation(origin);
    for (int i = 0; i < n; ++i) {
        Particle* p = Particle::New(m_nParticleKind);
        if (p == nullptr) {
            return;  // the pool is used up: the rest of the burst is dropped
        }
        float local[3] = {};
        if (m_shape) {
            m_shape->SetParticleCount(i);
            m_shape->SpawnParticle(local, frame, loop);
        }
        // Copied before local is transformed in place below, because SpeedAllDirections needs the
        // position relative to the emitter.
        const Vector3d spawnPosition(local[0], local[1], local[2]);

        Vector3d speed;
        const float all = m_animation.Scalar(SPEED_ALL, t);
        if (all != 0.0f) speed += SpeedAllDirections(spawnPosition, all);
        const float horizontal = m_animation.Scalar(SPEED_HORIZONTAL, t);
        if (horizontal != 0.0f) speed += SpeedHorizontal(horizontal);
        if (m_fRandomSpeed != 0.0f) speed += SpeedRandomDirection();
        speed += SpeedSpecified(t);

        // With the local flag the position is only rotated and stays relative to the emitter; the
        // world translation is then found only in m_spawnOrigin. Without it the position is a full
        // world position.
        if ((m_nFlags & k_EmitterFlagLocal) != 0) {
            world->RotateVector(local);
        } else {
            world->TransformVector(local);
        }
        speed = Rotated(world, speed);

        GenParticleSize(TimingTime(m_particleTimings[ANIM_SPAWN_SIZE], frame, loop), p->m_fWidth, p->m_fHeight);
        for (size_t a = 0; a < 3; ++a) {
            p->m_baseRotation[a] = m_baseRotation[a] + getRand(-m_rotationSpread[a], m_rotationSpread[a]);
        }
        p->m_position.Set(local[0], local[1], local[2]);
        p->m_spawnOrigin = {origin.x, origin.y, origin.z};
        const int r = getRand(static_cast<int>(m_nLifetimeSpread), 0);
        // The spread is a percentage: a lifetime of 30 with r = 50 gives 45 steps.
        p->m_nLifetime = static_cast<int16_t>(m_fLifetime * (1.0f + static_cast<float>(r) / 100.0f));
        p->m_nAge = 0;
        p->m_speed = speed;
        p->m_fPivotX = static_cast<float>(m_nPivotX) * 0.01f;
        p->m_fPivotY = static_cast<float>(m_nPivotY) * 0.01f;
        p->m_pEmitter = this;
        p->m_pRenderer = renderer;
        // Must follow the assignments of m_pEmitter and m_nLifetime, which it reads.
        p->PrepareForLaunch();
        queue->Push(p);
    }
}

// --- Running effects -------------------------------------------------------------------------------------------

int EmitterInstance::Start(Emitter* emitter, EmitterParent* parent, const CMatrix* local, int shader) {
    // Returns the particles of an earlier run to the pool before the old queue is replaced, and
    // gives up its renderer. Stop also sets the emit rate back to 100, so a rate or renderer for
    // the new run has to be set after Start.
    Stop();
    m_queue.reset(new (std::nothrow) ParticleQueue());
    if (!m_queue) {
        return k_InstanceErrQueue;
    }
    // Set only once the queue exists: after a failed allocation m_pEmitter is still null and
    // Update does nothing.
    m_pEmitter = emitter;
    m_pParent = parent;
    m_nFrame = 0;
    m_nLoop = 0;
    if (local != nullptr) {
        m_local = *local;
    } else {
        m_local.LoadIdentity();
    }
    m_nStartDelay = emitter->m_nStartDelay;
    m_nEmitCountdown = emitter->GetEmitInterval();
    m_nShader = shader;
    if (g_pLib3D != nullptr && g_pLib3D->m_pShaderMgr) {
        m_nShader = g_pLib3D->m_pShaderMgr->ValidateShader(shader);
    }
    m_bStopEmitting = 0;
    m_fEmitRemainder = 0.0f;
    return 0;
}

// Ends the effect at once, live particles included. It can be called repeatedly, since the
// renderer's user count drops only while a renderer is attached.
void EmitterInstance::Stop() {
    if (m_queue) {
        m_queue->Clear();
    }
    if (m_pRenderer != nullptr && m_pRenderer->m_nUsers > 0) {
        --m_pRenderer->m_nUsers;
    }
    m_pRenderer = nullptr;
    m_pEmitter = nullptr;
    m_fEmitRate = 100.0f;
}

// Lets the remaining particles finish: returns false while some are queued, and otherwise stops
// and returns true.
bool EmitterInstance::StopOnlyIfQueueIsEmpty() {
    if (m_queue && m_queue->m_nCount > 0) {
        return false;
    }
    Stop();
    return true;
}

void EmitterInstance::Update() {
    if (m_pEmitter == nullptr) {
        return;
    }
    if (m_nStartDelay != 0) {
        --m_nStartDelay;
        return;
    }
    Emitter& emitter = *m_pEmitter;
    ++m_nFrame;
    const int frames = emitter.m_animation.FrameCount();
    // Frames run from 1 to the frame count. With 10 frames, frame 11 becomes frame 1 of the next
    // loop, unless the effect plays once and ends here.
    if (m_nFrame > frames) {
        if (emitter.m_bPlayOnce != 0) {
            Stop();
            return;
        }
        m_nFrame -= frames;
        ++m_nLoop;
    }

    // Rebuilt from the parent each step, because the animated matrix is multiplied into m_world
    // below and would otherwise pile up.
    if (m_pParent != nullptr) {
        m_world.SetMult(&m_pParent->EmitterWorldMatrix(), &m_local);
    } else {
        m_world = m_local;
    }
    CMatrix animated;
    emitter.GetTMAni(m_nFrame, m_nLoop, animated);
    m_world.Mult(&animated);

    // Runs before spawning so that the particles freed here are available to this step's burst.
    m_queue->RemoveExpired();

    // The burst comes on the update after the countdown reaches 0, so an interval of 3 gives a
    // burst on every fourth update.
    if (m_nEmitCountdown != 0 || m_bStopEmitting != 0) {
        --m_nEmitCountdown;
    } else {
        m_nEmitCountdown = emitter.GetEmitInterval();
        const float t = emitter.TimingTime(emitter.m_volumeTiming, m_nFrame, m_nLoop);
        const int spread = emitter.m_nVolumeSpread;
        const int s = getRand(-spread, spread);
        const auto volume =
            static_cast<int>(emitter.m_animation.Scalar(Emitter::VOLUME, t) * (1.0f + static_cast<float>(s) / 100.0f));
        // The fraction is carried to the next burst so that low rates still add up. With a volume
        // of 3 and a rate of 50, x is 1.5 and one particle is asked for; the next burst has 2.0
        // and asks for two.
        const float x = m_fEmitRemainder + m_fEmitRate * static_cast<float>(volume) / 100.0f;
        const auto whole = static_cast<int>(x);
        m_fEmitRemainder = x - static_cast<float>(whole);
        emitter.Spawn(m_pRenderer, m_queue.get(), &m_world, whole, m_nFrame, m_nLoop);
    }

    // Includes the particles just spawned, which therefore move once in the step of their birth.
    for (Particle* p = m_queue->m_pHead; p != nullptr; p = p->m_pNext) {
        p->Update(&m_world);
    }
}
