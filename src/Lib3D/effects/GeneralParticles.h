// A self-contained particle library beside the game's own effects: effect descriptions (Emitter) read from a
// record, running effects (EmitterInstance) owned by a manager (ParticleMgr), particles drawn from one shared
// pool of 1,000, emitter shapes that place new particles, force fields that push them, and five batching
// renderers that gather camera-facing or velocity-aligned quads into one vertex and one index buffer each. Every
// value that changes over an effect's or a particle's life is a channel of an animation read at a normalised
// time that a ParticleAniParms works out. The race and the menus do not use it.
//
// Sections follow the source files: GeneralParticles_Load.cpp (timings, shapes, fields, the emitter record),
// GeneralParticles_Run.cpp (the pool, spawning, instances), GeneralParticles_Draw.cpp (renderers, quads, the
// manager).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"
#include "Lib3D/objects/Channel.h"
#include "Lib3D/objects/ObjectsLibrary.h"

class EmitterParent;
class LZMAFile;
class Texture;
class Emitter;
class Particle;
class ParticleRenderer;

// --- Codes -----------------------------------------------------------------------------------------------------

constexpr int k_EmitterErrShapeKind = -1;          // a shape kind outside 0 to 3
constexpr int k_EmitterErrShape = -2;              // the shape's record
constexpr int k_EmitterErrAnimation = -4;          // the emitter animation
constexpr int k_EmitterErrParticleAnimation = -6;  // −6 to −12: the seven particle animations in order
constexpr int k_EmitterErrFieldArray = -121;
constexpr int k_EmitterErrFieldMake = -122;
constexpr int k_EmitterErrField = -123;
constexpr int k_AnimLoadNoMemory = -1;  // loadAnim
constexpr int k_AnimLoadBadRecord = -2;
constexpr int k_ParticleMgrErrInstances = -1;
constexpr int k_ParticleMgrErrRenderer = -3;
constexpr int k_RendererErrVertices = -1;
constexpr int k_RendererErrIndices = -5;
constexpr int k_InstanceErrQueue = -1;

constexpr int k_ParticlePoolSize = 1000;
constexpr int k_ParticleRenderers = 5;
constexpr int k_RendererVertices = 2500;     // 60,000 bytes of 24-byte vertices
constexpr int k_RendererIndices = 2500;      // 5,000 bytes
constexpr uint8_t k_EmitterFlagLocal = 0x4;  // particles stay in the emitter's frame

// --- Timing ----------------------------------------------------------------------------------------------------

// How a value's normalised time runs: over the animation's own frames (mode 0) or the particle's life cut into
// loops; odd loops backwards with ping-pong; the time stays at 1 once loopCount loops have passed (negative:
// endless).
struct ParticleAniParms {
    uint8_t mode = 0;
    uint8_t pingPong = 0;
    int16_t loopCount = -1;

    void load(LZMAFile* file);  // uint8, uint8, int16
    float getTick(int frame, int loop, int period) const;
    // The period of a counter: the frame count in mode 0, else the lifetime over the loops (the whole lifetime
    // when that is below 1).
    int Period(int frameCount, int lifetime) const;
};

// An animation with the offset table it borrows: the library's animations stand alone, not in an object.
struct ParticleAnimation {
    ChannelOffsets offsets;
    std::unique_ptr<gxAnimation> animation;

    int FrameCount() const { return animation ? animation->FrameCount() : 0; }
    // Channel `channel` at time t into out (`count` floats); zeros when the animation has no such channel.
    void Eval(int channel, float t, float* out, int count) const;
    float Scalar(int channel, float t) const;
};

// Reads an animation record: 0, k_AnimLoadNoMemory or k_AnimLoadBadRecord. dimensions[i] is the number of floats
// channel i must give (the channels read); a record whose channels are missing or of another size is refused.
int loadAnim(LZMAFile* file, ParticleAnimation& out, const std::vector<uint8_t>& dimensions);

// --- Shapes ----------------------------------------------------------------------------------------------------

enum eEmitterShapeKind : uint8_t {
    EMITTER_SHAPE_POINT = 0,
    EMITTER_SHAPE_SPHERE = 1,
    EMITTER_SHAPE_CUBE = 2,
    EMITTER_SHAPE_DISC = 3,
};

// Where new particles start, in the emitter's frame. The point places them at the origin.
class EmitterShape {
public:
    EmitterShape() = default;
    virtual ~EmitterShape() = default;
    EmitterShape(const EmitterShape&) = delete;
    EmitterShape& operator=(const EmitterShape&) = delete;

    virtual int Load(LZMAFile*) { return 0; }
    virtual int GetEmissionVolume(int requested) { return requested; }
    virtual void SetParticleCount(int) {}
    virtual void SpawnParticle(float* out, int frame, int loop);

    static std::unique_ptr<EmitterShape> New(int kind);  // null outside 0 to 3
};

// Read no record and place like the point.
class EmitterShape_Sphere : public EmitterShape {};
class EmitterShape_Cube : public EmitterShape {};
class EmitterShape_Cylinder : public EmitterShape {};
class EmitterShape_Line : public EmitterShape {};
class EmitterShape_Torus : public EmitterShape {};

// A ring between an inner and an outer ellipse in the x-z plane, between a start and an end angle; a sequential
// disc places its own count at even steps, an ordered one walks the angles in order.
class EmitterShape_Disc : public EmitterShape {
public:
    enum Channel { RADIUS_X = 0, RADIUS_Z = 1, INNER_PERCENT = 2, START_DEG = 3, END_DEG = 4 };

    int Load(LZMAFile* file) override;  // animation, sequential, ordered, count, timing
    int GetEmissionVolume(int requested) override;
    void SetParticleCount(int index) override { m_nParticleIndex = index; }
    void SpawnParticle(float* out, int frame, int loop) override;

    ParticleAnimation m_animation;
    uint8_t m_bSequential = 0;
    uint8_t m_bOrdered = 0;
    int16_t m_nCount = 0;
    ParticleAniParms m_timing;
    int32_t m_nParticleIndex = 0;
};

// --- Force fields ----------------------------------------------------------------------------------------------

constexpr int k_ForceFieldGravity = 1;

class ForceField {
public:
    ForceField() = default;
    virtual ~ForceField() = default;
    ForceField(const ForceField&) = delete;
    ForceField& operator=(const ForceField&) = delete;

    virtual int Load(LZMAFile* file) = 0;
    virtual int GetType() = 0;
    virtual void Apply(Particle* p, const CMatrix* world) = 0;

    static std::unique_ptr<ForceField> New(int kind);  // null but for gravity
};

// A pull of an animated strength along an animated direction, on the speed or straight on the position.
class GravityField : public ForceField {
public:
    enum Channel { STRENGTH = 0, DIRECTION_DEG = 1 };

    int Load(LZMAFile* file) override;  // animation, local, moves-position, timing
    int GetType() override { return k_ForceFieldGravity; }
    void Apply(Particle* p, const CMatrix* world) override;

    ParticleAnimation m_animation;
    uint8_t m_bLocal = 0;  // the direction turns with the emitter
    uint8_t m_bMovesPosition = 0;
    ParticleAniParms m_timing;
};

// --- Particles ---------------------------------------------------------------------------------------------------

enum eParticleKind : uint8_t {
    PARTICLE_KIND_BILLBOARD = 3,
    PARTICLE_KIND_DIRECTIONAL = 4,
    PARTICLE_KIND_LAST = 6,  // kinds 0-2, 5 and 6 are not drawn
};

// The six values a particle animates over its life, each with its own frame counter.
enum eParticleCounter : int {
    COUNTER_COLOR = 0,
    COUNTER_ALPHA,
    COUNTER_TEXTURE,
    COUNTER_TEXCOORDS,
    COUNTER_SIZE,
    COUNTER_ROTATION,
    k_ParticleCounters,
};

struct ParticleCounter {
    int16_t period = 0;
    int16_t frame = 0;
    int16_t loop = 0;
};

class Particle {
public:
    using DrawFunction = void (Particle::*)(const CMatrix* world);

    // The free list's head, drawn as the kind says; null when the pool is used up.
    static Particle* New(int kind);
    static int CreateParticlesBuffer();  // 0, or −1 when the pool cannot be had
    static void ReleaseParticlesBuffer();
    static void GiveBack(Particle* p);  // to the free list's tail
    static int FreeCount();

    void PrepareForLaunch();
    void Update(const CMatrix* world);
    void IncAniFr(int counter);
    float CounterTime(int counter) const;
    void Render(const CMatrix* world);
    void Render_Billboard(const CMatrix* world);
    void Render_Directional(const CMatrix* world);

    // Per-frame values.
    void GetColor(uint8_t* rgba) const;
    void GetSize(float& width, float& height) const;
    void GetRot(float* angles) const;
    void GetUVs(float& umin, float& umax, float& vmin, float& vmax) const;
    void EnableTexMaps() const;
    Vector3d DrawPosition(const CMatrix* world) const;

    // What a quad of this frame looks like: its angles, size, corner texture coordinates (first corner to
    // fourth: umin vmin, umin vmax, umax vmax, umax vmin) and colour.
    struct QuadLook {
        float angles[3] = {};
        float width = 0.0f;
        float height = 0.0f;
        float uv[4][2] = {};
        uint8_t rgba[4] = {};
    };
    QuadLook Look() const;

    DrawFunction m_draw = nullptr;
    std::array<float, 3> m_spawnOrigin{};
    Vector3d m_position;
    Vector3d m_speed;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fPivotX = 0.0f;  // fractions
    float m_fPivotY = 0.0f;
    std::array<float, 3> m_baseRotation{};
    uint16_t m_nAge = 0;
    int16_t m_nLifetime = 0;
    std::array<ParticleCounter, k_ParticleCounters> m_counters{};
    Emitter* m_pEmitter = nullptr;
    ParticleRenderer* m_pRenderer = nullptr;
    Particle* m_pNext = nullptr;

    static Particle* m_pPHead;
    static Particle* m_pPTail;
    static std::unique_ptr<Particle[]> m_pParticleBuffer;
};

// The particles of one running effect, oldest first. Particles leave it only back to the pool.
class ParticleQueue {
public:
    ParticleQueue() = default;
    ~ParticleQueue() { Clear(); }
    ParticleQueue(const ParticleQueue&) = delete;
    ParticleQueue& operator=(const ParticleQueue&) = delete;

    void Push(Particle* p);
    void RemoveExpired();  // those whose age has reached their lifetime
    void Clear();          // all back to the pool

    Particle* m_pHead = nullptr;
    Particle* m_pTail = nullptr;
    int32_t m_nCount = 0;
};

// --- The effect description --------------------------------------------------------------------------------------

class Emitter : public CAniObj {
public:
    // Channels of the emitter animation.
    enum Channel {
        ROTATION = 0,     // quaternion
        TRANSLATION = 1,  // three
        SPEED_ALL = 2,
        SPEED_HORIZONTAL = 3,
        SPEED_DIRECTED = 4,
        CONE_DEG = 5,
        DIRECTION_DEG = 6,  // three
        VOLUME = 7,
    };
    // The seven particle animations, in record order.
    enum Animation { ANIM_COLOR = 0, ANIM_ALPHA, ANIM_TEXTURE, ANIM_TEXCOORDS, ANIM_SPAWN_SIZE, ANIM_SIZE, ANIM_ROT };
    static constexpr int k_ParticleAnimations = 7;

    Emitter() = default;

    int Load(LZMAFile* file, unsigned short* unusedIds, unsigned short unusedIdCount, short* unusedA,
             short unusedACount, short* unusedB, short unusedBCount, bool unusedFlag, int bodyLength,
             unsigned short package) override;
    int GetFrmCount(int) override { return m_animation.FrameCount(); }
    const float* GetBoundingCenter() override { return nullptr; }
    float GetBoundingRadius() override { return 0.0f; }
    int GetType() override { return ANIOBJ_TYPE_PARTICLES; }
    int GetMeshGroupCount(int) override { return 1; }
    int GetMeshGroupShader(int, int) override { return 0; }
    int GetMeshGroupVerts(int, int) override { return 0; }
    int GetMeshGroupFaces(int, int) override { return 0; }
    // The record (Interfaces order); only the file is read. 0 or a k_EmitterErr code.
    virtual int Load(LZMAFile* file, unsigned short* unusedIds, unsigned short unusedIdCount, short* unusedA,
                     short unusedACount, short* unusedB, short unusedBCount, bool unusedFlag, int unusedLength);

    // Places up to n particles into the queue; the shape may ask for its own count.
    void Spawn(ParticleRenderer* renderer, ParticleQueue* queue, const CMatrix* world, int n, int frame, int loop);
    int16_t GetEmitInterval() const;
    // The transform of the emitter animation at a frame: a quarter turn about x times rotation and translation.
    void GetTMAni(int frame, int loop, CMatrix& out) const;
    float TimingTime(const ParticleAniParms& timing, int frame, int loop) const;
    int TextureIdAt(float t) const;
    void MarkNeededTextures() const;
    void AquireVtxFmt();

    std::unique_ptr<EmitterShape> m_shape;
    ParticleAnimation m_animation;
    uint8_t m_bPlayOnce = 0;
    ParticleAniParms m_transformTiming;
    uint8_t m_nFlags = 0;
    float m_fFollowFactor = 0.0f;
    uint16_t m_nVolumeSpread = 0;  // percent
    ParticleAniParms m_volumeTiming;
    float m_fEmitInterval = 0.0f;  // frames
    int16_t m_nIntervalSpread = 0;
    int16_t m_nStartDelay = 0;
    ParticleAniParms m_speedTiming;
    float m_fRandomSpeed = 0.0f;
    float m_fLifetime = 0.0f;  // updates
    int16_t m_nLifetimeSpread = 0;
    uint8_t m_nParticleKind = 0;
    int16_t m_nPivotX = 0;  // percent
    int16_t m_nPivotY = 0;
    std::array<float, 3> m_baseRotation{};  // radians
    std::array<float, 3> m_rotationSpread{};
    std::array<ParticleAnimation, k_ParticleAnimations> m_particleAnims;
    std::array<ParticleAniParms, k_ParticleAnimations> m_particleTimings{};
    uint8_t m_nFieldCount = 0;
    std::unique_ptr<std::unique_ptr<ForceField>[]> m_fields;  // m_nFieldCount of them

private:
    Vector3d SpeedAllDirections(const Vector3d& spawnPosition, float speed) const;
    static Vector3d SpeedHorizontal(float speed);
    Vector3d SpeedRandomDirection() const;
    Vector3d SpeedSpecified(float t) const;
    void GenParticleSize(float t, float& width, float& height) const;
};

// --- Running effects -------------------------------------------------------------------------------------------

class EmitterInstance {
public:
    EmitterInstance() = default;
    EmitterInstance(const EmitterInstance&) = delete;
    EmitterInstance& operator=(const EmitterInstance&) = delete;

    int Start(Emitter* emitter, EmitterParent* parent, const CMatrix* local, int shader);
    void Stop();
    bool StopOnlyIfQueueIsEmpty();
    void Update();
    void Render();  // writes its particles into its renderer

    Emitter* m_pEmitter = nullptr;  // null while the slot is free
    std::unique_ptr<ParticleQueue> m_queue;
    int32_t m_nFrame = 0;
    int32_t m_nLoop = 0;
    EmitterParent* m_pParent = nullptr;
    CMatrix m_local;
    CMatrix m_world;
    int16_t m_nStartDelay = 0;
    int16_t m_nEmitCountdown = 0;
    uint8_t m_bStopEmitting = 0;
    int32_t m_nShader = 0;
    uint8_t m_bDrawnByCaller = 0;
    ParticleRenderer* m_pRenderer = nullptr;
    float m_fEmitRemainder = 0.0f;
    float m_fEmitRate = 100.0f;  // percent
};

// One batch of quads of one texture, shader and emitter.
struct ParticleRenderVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};
static_assert(sizeof(ParticleRenderVertex) == 24, "the batch vertex layout");

class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    int Init();  // 0, k_RendererErrVertices or k_RendererErrIndices
    bool CanRender(const EmitterInstance& instance) const;
    void SetUpFor(const EmitterInstance& instance);
    void Release();        // no users, no texture, shader or emitter
    void ClearState();     // empty buffers
    bool HasRoom() const;  // a whole quad: four vertices and six indices
    // Appends a quad of four corners (position, u, v) in one colour with the indices n, n+1, n+2, n+3, n, n+2.
    void AddQuad(const Vector3d* corners, const float (*uv)[2], const uint8_t* rgba);
    void Draw();

    std::unique_ptr<ParticleRenderVertex[]> m_vertices;
    uint16_t m_nIndexCount = 0;
    ParticleRenderVertex* m_pWrite = nullptr;
    int32_t m_nVertexCount = 0;
    std::unique_ptr<uint16_t[]> m_indices;
    int32_t m_nUsers = 0;
    int32_t m_nShader = -1;
    int32_t m_nTextureId = -1;
    Emitter* m_pEmitter = nullptr;
    int32_t m_nWrapS = 0;
    int32_t m_nWrapT = 0;
    Texture* m_pTexture = nullptr;
};

class ParticleMgr {
public:
    ParticleMgr() = default;
    ~ParticleMgr() { Clean(); }
    ParticleMgr(const ParticleMgr&) = delete;
    ParticleMgr& operator=(const ParticleMgr&) = delete;

    int Init(int count);
    // Starts the effect of an object id of package 0 in the first free slot; null when no slot is free or the id
    // names no Emitter.
    EmitterInstance* Spawn(int objectId, EmitterParent* parent, const CMatrix* local, int shader, bool drawnByCaller);
    EmitterInstance* Spawn(Emitter* emitter, EmitterParent* parent, const CMatrix* local, int shader,
                           bool drawnByCaller);
    void Update();
    void ClearRenderState();
    void Render();
    void Clean();

    std::unique_ptr<EmitterInstance[]> m_instances;
    int32_t m_nInstanceCount = 0;
    std::array<ParticleRenderer, k_ParticleRenderers> m_renderers;
};
