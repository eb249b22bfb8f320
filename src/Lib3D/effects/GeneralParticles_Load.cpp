/*
 * Reads particle effect records from a compressed stream and evaluates what they describe: timing,
 * curves and spawn places. Emitter::Load drives the reading, handing the stream in turn to the
 * shape, the animations, the timings and the force fields. The stream has no field names, so every
 * read must keep its order and width or all later values shift. loadAnim checks each animation's
 * channels against the tables below, which lets later code sample them by number. During play,
 * getTick turns a frame and loop number into a time from which the curves are read.
 */
#include <cmath>
#include <cstdio>
#include <new>

#include "Lib3D/effects/GeneralParticles.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Random.h"
#include "io/LZMAFile.h"

namespace {

constexpr float k_DegToRad = 0.017453292f;
constexpr float k_PercentScale = 0.01f;
// Has to agree with the cases in EmitterShape::New: kinds 0 to 3 are accepted.
constexpr int k_ShapeKinds = 4;

// What each animation's channels must give, by role: a quaternion, a vector of three, or one value.
const std::vector<uint8_t> k_EmitterChannels = {4, 3, 1, 1, 1, 1, 3, 1};
// The row number is both the index into m_particleAnims and the place in the stream, so rows can't
// be reordered on their own. Each entry is the number of floats that channel must yield.
const std::vector<uint8_t> k_ParticleChannels[Emitter::k_ParticleAnimations] = {
    {3},              // colour: red, green, blue
    {1},              // alpha
    {1, 1, 1},        // texture id, wrap along s and t
    {1, 1, 1, 1, 1},  // scale u, scale v, rotation, offset u, offset v
    {1, 1, 1},        // spawn size: width, spread, height
    {1, 1, 1},        // size: width, spread, height
    {3, 3},           // rotation: angles, spreads
};
const std::vector<uint8_t> k_DiscChannels = {1, 1, 1, 1, 1};
const std::vector<uint8_t> k_GravityChannels = {1, 3};

// The mask drops a sign extension: byte 0xF0 gives 240, not -16.
int ReadU8(LZMAFile* file) { return file->readChar() & 0xff; }
int ReadU16(LZMAFile* file) { return static_cast<uint16_t>(file->readShort()); }

}  // namespace

// --- Timing ----------------------------------------------------------------------------------------------------

void ParticleAniParms::load(LZMAFile* file) {
    // loopCount is read signed because a negative value means the loops never run out in getTick.
    mode = static_cast<uint8_t>(ReadU8(file));
    pingPong = static_cast<uint8_t>(ReadU8(file));
    loopCount = file->readShort();
}

float ParticleAniParms::getTick(int frame, int loop, int period) const {
    // Once the loops are used up the time stays at 1, the end of the curve, even after a
    // ping-pong. With 2 loops, ping-pong and a period of 10, frame 3 gives 0.3 in loop 0, 0.7 in
    // loop 1 and 1.0 from loop 2 on. A loopCount of 0 gives 1.0 from the start.
    if (loopCount >= 0 && loop >= loopCount) {
        return 1.0f;
    }
    const float t = period > 0 ? static_cast<float>(frame) / static_cast<float>(period) : 0.0f;
    if ((loop & 1) != 0 && pingPong == 1) {
        return 1.0f - t;
    }
    return t;
}

int ParticleAniParms::Period(int frameCount, int lifetime) const {
    // Mode 0 plays at the animation's own length; other modes fit the loops into the lifetime. A
    // lifetime of 100 with 3 loops gives 33 by whole-number division. A lifetime of 2 with 5 loops
    // would give 0, so the whole lifetime is used instead.
    if (mode == 0) {
        return frameCount;
    }
    int period = 0;
    if (loopCount > 0) {
        period = lifetime / loopCount;
    }
    if (period < 1) {
        period = lifetime;
    }
    return period;
}

// --- Animations ------------------------------------------------------------------------------------------------

void ParticleAnimation::Eval(int channel, float t, float* out, int count) const {
    // The width must match exactly because eval writes straight into the caller's buffer. Anything
    // that does not fit reads as zeros, so callers need no check of their own.
    if (!animation || channel >= animation->ChannelCount() || animation->Dimension(channel) != count) {
        for (int i = 0; i < count; ++i) out[i] = 0.0f;
        return;
    }
    animation->eval(channel, t, out);
}

float ParticleAnimation::Scalar(int channel, float t) const {
    float v = 0.0f;
    Eval(channel, t, &v, 1);
    return v;
}

int loadAnim(LZMAFile* file, ParticleAnimation& out, const std::vector<uint8_t>& dimensions) {
    out.offsets = ChannelOffsets();
    out.animation.reset(new (std::nothrow) gxAnimation());
    if (!out.animation) {
        return k_AnimLoadNoMemory;
    }
    // On failure the animation is dropped, after which Eval returns zeros and no half-read curve
    // remains in use.
    if (out.animation->load(file, &out.offsets) <= 0) {
        out.animation.reset();
        return k_AnimLoadBadRecord;
    }
    // Each channel read must give exactly the floats its reader holds.
    const int channels = out.animation->ChannelCount();
    // Channels beyond the listed ones are allowed; only those that will be read are checked. For
    // gravity, {1, 3} asks for one value in channel 0 and three in channel 1.
    for (size_t c = 0; c < dimensions.size(); ++c) {
        const int channel = static_cast<int>(c);
        if (channel >= channels || out.animation->Dimension(channel) != dimensions[c]) {
            std::fprintf(stderr, "Particle effect: animation channel %d is missing or not %d values wide\n", channel,
                         dimensions[c]);
            out.animation.reset();
            return k_AnimLoadBadRecord;
        }
    }
    out.animation->setPrevValues(nullptr, 1.0f);  // plain evaluation, no cross-fade
    return 0;
}

// --- Shapes ----------------------------------------------------------------------------------------------------

void EmitterShape::SpawnParticle(float* out, int, int) {
    // The base class doubles as the point shape: every particle starts at the shape's origin.
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
}

// Null stands for both an unknown kind and a lack of memory; Emitter::Load reports either as a
// shape error.
std::unique_ptr<EmitterShape> EmitterShape::New(int kind) {
    switch (kind) {
        case EMITTER_SHAPE_POINT:
            return std::unique_ptr<EmitterShape>(new (std::nothrow) EmitterShape());
        case EMITTER_SHAPE_SPHERE:
            return std::unique_ptr<EmitterShape>(new (std::nothrow) EmitterShape_Sphere());
        case EMITTER_SHAPE_CUBE:
            return std::unique_ptr<EmitterShape>(new (std::nothrow) EmitterShape_Cube());
        case EMITTER_SHAPE_DISC:
            return std::unique_ptr<EmitterShape>(new (std::nothrow) EmitterShape_Disc());
        default:
            return nullptr;
    }
}

int EmitterShape_Disc::Load(LZMAFile* file) {
    if (loadAnim(file, m_animation, k_DiscChannels) != 0) {
        return -1;
    }
    m_bSequential = static_cast<uint8_t>(ReadU8(file));
    m_bOrdered = static_cast<uint8_t>(ReadU8(file));
    m_nCount = file->readShort();
    m_timing.load(file);
    return 0;
}

// A sequential disc replaces the requested number with its own count, the same count SpawnParticle
// divides the arc by.
int EmitterShape_Disc::GetEmissionVolume(int requested) { return m_bSequential != 0 ? m_nCount : requested; }

void EmitterShape_Disc::SpawnParticle(float* out, int frame, int loop) {
    // The curves run over the animation's own frame count, whatever mode m_timing holds.
    const float t = m_timing.getTick(frame, loop, m_animation.FrameCount());
    const float rx = m_animation.Scalar(RADIUS_X, t);
    const float rz = m_animation.Scalar(RADIUS_Z, t);
    const float inner = m_animation.Scalar(INNER_PERCENT, t) / 100.0f;
    const float start = m_animation.Scalar(START_DEG, t);
    const float end = m_animation.Scalar(END_DEG, t);
    const float r1 = getRand(0.0f, 1.0f);
    const float r2 = getRand(0.0f, 1.0f);
    // The share of the arc this particle takes; a disc of no count has one place.
    const float step = m_nCount != 0 ? static_cast<float>(m_nParticleIndex) / static_cast<float>(m_nCount) : 0.0f;
    float angle = 0.0f;
    // Ordered particles keep to the arc from start to end; unordered ones may land anywhere on the
    // circle. If ordered and sequential, an arc of 0 to 360 with a count of 4 puts index 1 at 90
    // degrees. The index is not advanced here.
    if (m_bOrdered == 0) {
        angle = 360.0f * getRand(0.0f, 1.0f);
        if (m_bSequential != 0) {
            angle += (end - start) * step;
        }
    } else if (m_bSequential != 0) {
        angle = start + (end - start) * step;
    } else {
        angle = start + (end - start) * getRand(0.0f, 1.0f);
    }
    const float a = angle * k_DegToRad;
    // The inner percentage sets the smallest radius: rx = 10 and 50 percent give 5 to 10. x and z
    // use separate random numbers, so they scale independently; at 100 percent both drop out and
    // the particle sits on the ellipse's outline. The disc lies in the plane y = 0.
    out[0] = (inner * rx + (rx - inner * rx) * r1) * std::cos(a);
    out[1] = 0.0f;
    out[2] = (inner * rz + (rz - inner * rz) * r2) * std::sin(a);
}

// --- Force fields ----------------------------------------------------------------------------------------------

std::unique_ptr<ForceField> ForceField::New(int kind) {
    if (kind == k_ForceFieldGravity) {
        return std::unique_ptr<ForceField>(new (std::nothrow) GravityField());
    }
    return nullptr;
}

int GravityField::Load(LZMAFile* file) {
    if (loadAnim(file, m_animation, k_GravityChannels) != 0) {
        return -1;
    }
    m_bLocal = static_cast<uint8_t>(ReadU8(file));
    m_bMovesPosition = static_cast<uint8_t>(ReadU8(file));
    m_timing.load(file);
    return 0;
}

// --- The emitter record ------------------------------------------------------------------------------------------

int Emitter::Load(LZMAFile* file, unsigned short* unusedIds, unsigned short unusedIdCount, short* unusedA,
                  short unusedACount, short* unusedB, short unusedBCount, bool unusedFlag, int bodyLength,
                  unsigned short) {
    // The last parameter is ignored; both overloads read the same record.
    return Load(file, unusedIds, unusedIdCount, unusedA, unusedACount, unusedB, unusedBCount, unusedFlag, bodyLength);
}

int Emitter::Load(LZMAFile* file, unsigned short*, unsigned short, short*, short, short*, short, bool, int) {
    const int kind = ReadU8(file);
    if (kind >= k_ShapeKinds) {
        std::fprintf(stderr, "Particle effect: shape kind %d is not one of 0 to 3\n", kind);
        return k_EmitterErrShapeKind;
    }
    m_shape = EmitterShape::New(kind);
    // An error returns at once and leaves what was already read in place, so an emitter whose load
    // failed is only partly filled.
    if (!m_shape || m_shape->Load(file) != 0) {
        return k_EmitterErrShape;
    }
    m_nFlags = static_cast<uint8_t>(ReadU8(file));
    // Stored in hundredths: 50 becomes 0.5, the share by which local particles follow the emitter.
    m_fFollowFactor = static_cast<float>(file->readShort()) * k_PercentScale;
    ReadU8(file);  // two fields the effect does not use
    file->readShort();
    m_bPlayOnce = static_cast<uint8_t>(ReadU8(file));
    if (loadAnim(file, m_animation, k_EmitterChannels) != 0) {
        return k_EmitterErrAnimation;
    }
    m_fRandomSpeed = file->readFloat();
    // Two bytes are consumed but only the low one is kept: 0x0132 gives 50.
    m_nVolumeSpread = static_cast<uint16_t>(file->readShort() & 0xff);
    m_transformTiming.load(file);
    m_fEmitInterval = static_cast<float>(ReadU16(file));
    m_nIntervalSpread = file->readShort();
    m_volumeTiming.load(file);
    m_nStartDelay = file->readShort();
    m_speedTiming.load(file);
    m_fLifetime = static_cast<float>(ReadU16(file));
    m_nLifetimeSpread = file->readShort();
    m_nParticleKind = static_cast<uint8_t>(ReadU8(file));
    m_nPivotX = file->readShort();
    m_nPivotY = file->readShort();
    for (int a = 0; a < k_ParticleAnimations; ++a) {
        if (loadAnim(file, m_particleAnims[static_cast<size_t>(a)], k_ParticleChannels[a]) != 0) {
            // The code tells which animation failed: the one at index 2 returns the base code
            // minus 2. The codes just below the base must therefore stay unused by other errors.
            return k_EmitterErrParticleAnimation - a;
        }
    }
    // Rotation timing comes later in the stream, after the base angles and their spreads, so this
    // loop stops short of it. That relies on ANIM_ROT being the last role.
    for (int a = 0; a < ANIM_ROT; ++a) {
        m_particleTimings[static_cast<size_t>(a)].load(file);
    }
    for (float& r : m_baseRotation) {
        r = file->readFloat() * k_DegToRad;
    }
    for (size_t i = 0; i < 3; ++i) {
        // The spread is a percentage of the base angle, already in radians: 90 degrees with 10
        // percent gives 9 degrees' worth. The base angles must be converted first, and a base of 0
        // has no spread.
        m_rotationSpread[i] = file->readFloat() * k_PercentScale * m_baseRotation[i];
    }
    m_particleTimings[ANIM_ROT].load(file);

    m_nFieldCount = static_cast<uint8_t>(ReadU8(file));
    // A count of 0 still yields a valid empty array, so null here means only that memory ran out.
    m_fields.reset(new (std::nothrow) std::unique_ptr<ForceField>[m_nFieldCount]);
    if (!m_fields) {
        m_nFieldCount = 0;
        return k_EmitterErrFieldArray;
    }
    for (int f = 0; f < m_nFieldCount; ++f) {
        std::unique_ptr<ForceField>& field = m_fields[static_cast<size_t>(f)];
        // The record holds no kind for a field, so each one is read as gravity.
        field = ForceField::New(k_ForceFieldGravity);
        if (!field) {
            return k_EmitterErrFieldMake;
        }
        if (field->Load(file) != 0) {
            return k_EmitterErrField;
        }
    }
    // Needs the texture animation, so it can't move ahead of the loads above.
    MarkNeededTextures();
    AquireVtxFmt();
    return 0;
}

int Emitter::TextureIdAt(float t) const {
    // Rounds, since a curve may give a value just beside the whole id: 6.9999 becomes 7.
    return static_cast<int>(std::lround(m_particleAnims[ANIM_TEXTURE].Scalar(0, t)));
}

void Emitter::MarkNeededTextures() const {
    if (g_pTexLib == nullptr) {
        return;
    }
    const int frames = m_particleAnims[ANIM_TEXTURE].FrameCount();
    // The end is included so that time 1 is sampled too: 4 frames give 0, 0.25, 0.5, 0.75 and 1.
    // With no frames, time 0 is sampled once.
    for (int i = 0; i <= frames; ++i) {
        const float t = frames > 0 ? static_cast<float>(i) / static_cast<float>(frames) : 0.0f;
        const int id = TextureIdAt(t);
        if (id >= 0 && id <= 0xFFFF) {
            g_pTexLib->SetTexFlags(static_cast<uint16_t>(id), k_TexFlagNeeded, 0);
        }
    }
}

void Emitter::AquireVtxFmt() {
    if (g_pLib3D == nullptr) {
        return;
    }
    GXVtxAttrFmtList list[4];
    list[0] = {GX_ATTR_POSITION, GX_COUNT_POS_XYZ, GX_TYPE_F32, 0};
    list[1] = {GX_ATTR_COLOR0, GX_COUNT_CLR_RGBA, GX_TYPE_RGBA8, 0};
    list[2] = {GX_ATTR_TEXCOORD0, GX_COUNT_TEX_ST, GX_TYPE_F32, 0};
    // The end entry closes the list, as no length is passed with it.
    list[3] = {GX_ATTR_END, 0, 0, 0};
    const int id = g_pLib3D->RegisterVtxFmt(list);
    // An id of 0 or less leaves m_nVtxFmt unchanged, and the load still succeeds.
    if (id > 0) {
        m_nVtxFmt = id;
    }
}
