// Animation channels: one gxAnimation holds every channel (curve) of one animation of an animated object, the
// value pool their knots and control values live in, and the evaluators the instance player switches while it
// cross-fades from the previous animation (linear for plain values, shortest arc for quaternions).
//
// Channel i's values sit at offset i of one table of value offsets (the sums of the channel dimensions before it)
// that every animation of an object shares: the player saves the outgoing animation's values by it and the
// incoming one blends with them. The object owns that table; the first animation loaded builds it, a longer
// one extends it, and every animation must keep the dimensions of the channels it shares with it.
//
// The object's animation step: for each record, `load(file, &offsets)` (a result of 0 or below fails the object),
// then `CheckRoles(roles, channelCount)` with what the object reads from each channel (its pivots' positions and
// rotations, material values, morphs), so every animation also carries the bounding sphere's centre and radius
// at channels channelCount and channelCount + 1. The player sizes its saved values by offsets.Total().
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/objects/Curve.h"

class LZMAFile;

// --- Load results -------------------------------------------------------------------------------------------

// Allocation failures of gxAnimation::load.
constexpr int k_AnimErrPool = -1;
constexpr int k_AnimErrCurves = -11;
constexpr int k_AnimErrTypes = -2;
constexpr int k_AnimErrOffsets = -54;
// Bad records: each names what was wrong; the object's load fails with its own code.
constexpr int k_AnimErrFrameCount = -60;       // below 1 frame
constexpr int k_AnimErrPoolSize = -61;         // the pool is longer than the file, or the curves take more than it
constexpr int k_AnimErrChannelCount = -62;     // no channel, or more than the file holds
constexpr int k_AnimErrCurveType = -63;        // a type outside 1 to 7
constexpr int k_AnimErrDegree = -64;           // degree outside 0 to 3, or fewer than degree + 1 control points
constexpr int k_AnimErrKnots = -65;            // knots decreasing (or not numbers)
constexpr int k_AnimErrDimension = -66;        // a dimension the curve type cannot have
constexpr int k_AnimErrSharedDimension = -67;  // a channel shared with the object's table changes its dimension
constexpr int k_AnimErrLookAt = -68;           // look-at axes outside 0 to 2, or aim = up
constexpr int k_AnimErrRole = -69;             // a channel's curve does not fit what the object reads from it
constexpr int k_AnimErrTooFewChannels = -70;   // fewer than the object's channels plus centre and radius

// The largest total of channel values the shared table can address (its entries are 16-bit).
constexpr int k_MaxChannelValues = 0xFFFF;

// --- The shared offset table ----------------------------------------------------------------------------------

// offset(i) = the sum of the dimensions of channels 0 to i − 1; the last entry is the total. Owned by the object,
// borrowed by its animations.
class ChannelOffsets {
public:
    bool Empty() const { return m_offsets.empty(); }
    int ChannelCount() const { return m_offsets.empty() ? 0 : static_cast<int>(m_offsets.size()) - 1; }
    uint16_t Offset(int channel) const { return m_offsets[static_cast<size_t>(channel)]; }
    int Dimension(int channel) const { return Offset(channel + 1) - Offset(channel); }
    int Total() const { return m_offsets.empty() ? 0 : m_offsets.back(); }
    const uint16_t* Data() const { return m_offsets.data(); }  // ChannelCount() + 1 entries

    // Takes an animation's channel dimensions: builds the table from the first, extends it by the channels a
    // longer one adds. 0, k_AnimErrSharedDimension when a shared channel differs, k_AnimErrPoolSize when the
    // total passes the 16-bit range, k_AnimErrOffsets when memory runs out.
    int Merge(const std::vector<uint8_t>& dimensions);

private:
    std::vector<uint16_t> m_offsets;
};

// --- Channel roles --------------------------------------------------------------------------------------------

// What the object reads from a channel, so that a curve writing more floats than the reader's buffer holds, or a
// rotation that is no rotation, is refused at load instead of overrunning at draw time.
enum class eChannelRole : uint8_t {
    Unused,    // nothing reads it: any curve
    Vector3,   // a pivot position, a morphed position, normal, colour or second vector, the sphere's centre: 3 floats
    Rotation,  // a pivot rotation: a quaternion curve (3, 4, 7), a constant or B-spline of 4, look-at or copy
    Scalar,    // a material alpha or texture offset, the sphere's radius: 1 float
    TexCoord,  // a morphed texture coordinate: 2 floats
};

// --- Animation ------------------------------------------------------------------------------------------------

class gxAnimation {
public:
    using Evaluator = void (gxAnimation::*)(int channel, float t, float* out);

    gxAnimation() = default;
    ~gxAnimation() = default;  // frees the curves and the pool; the offset table belongs to the object
    gxAnimation(const gxAnimation&) = delete;
    gxAnimation& operator=(const gxAnimation&) = delete;

    // Reads one animation record at the file's position. offsets is the object's shared table: built by the first
    // animation, extended by a longer one, checked by every one. The channel count (1 or more), or a negative
    // k_AnimErr code.
    int load(LZMAFile* file, ChannelOffsets* offsets);

    // Refuses curves that do not fit what the object reads: roles[i] for channel i, channels beyond the roles
    // read as unused. Also needs at least objectChannels + 2 channels, the last two of those being the animated
    // sphere's centre (3 floats) and radius (1 float), which the player reads. 0 or a k_AnimErr code.
    int CheckRoles(const std::vector<eChannelRole>& roles, int objectChannels) const;

    // --- Evaluation (t normalised: 0 first frame, 1 last) ------------------------------------------------------
    void eval(int channel, float t, float* out);
    void evalSimple(int channel, float t, float* out) { (this->*m_simple)(channel, t, out); }
    void evalQuat(int channel, float t, float* out) { (this->*m_quat)(channel, t, out); }
    void evalLerp(int channel, float t, float* out);   // saved + (value − saved) × weight
    void evalSlerp(int channel, float t, float* out);  // the same along the short arc, renormalised
    // The previous animation's values (indexed by the shared offsets) and the blend weight: below 1 the blending
    // evaluators, 1 or more the plain ones.
    void setPrevValues(float* saved, float weight);

    // --- Reading -------------------------------------------------------------------------------------------------
    int32_t FrameCount() const { return m_frameCount; }
    int32_t ChannelCount() const { return m_channelCount; }
    const gxCurve* Curve(int channel) const { return m_curves[static_cast<size_t>(channel)].get(); }
    int CurveType(int channel) const;  // 0 for a channel outside the animation
    int Dimension(int channel) const;  // 0 likewise
    const ChannelOffsets* Offsets() const { return m_offsets; }
    bool IsBlending() const { return m_simple == &gxAnimation::evalLerp; }
    float BlendWeight() const { return m_weight; }

private:
    int ReadChannels(LZMAFile* file, int poolSize);
    int MakeCurve(int channel, uint8_t type, const uint8_t* header, int& poolUsed, int poolSize);

    Evaluator m_simple = &gxAnimation::eval;
    Evaluator m_quat = &gxAnimation::eval;
    int32_t m_frameCount = 0;
    std::unique_ptr<float[]> m_pool;
    std::vector<std::unique_ptr<gxCurve>> m_curves;
    int32_t m_channelCount = 0;
    ChannelOffsets* m_offsets = nullptr;  // the object's
    float* m_saved = nullptr;             // the player's
    float m_weight = 1.0f;
};
