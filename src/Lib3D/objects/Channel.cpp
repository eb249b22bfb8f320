// Loading an animation record and evaluating its channels, plain and cross-faded.
#include "Lib3D/objects/Channel.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "io/LZMAFile.h"

namespace {

constexpr int k_ChannelHeaderBytes = 4;  // degree, dimension, control count; or the four look-at bytes
constexpr int k_MaxAxis = 2;
// A pool beyond this many floats (4 MB) is no animation of this game: refuse it before allocating.
constexpr int32_t k_MaxPoolFloats = 1 << 20;

// Reads n bytes into dst; false when the file ends first.
bool ReadBytes(LZMAFile* file, void* dst, int n) {
    // A length of zero counts as success without touching the file, which an empty pool and the
    // absent header of a copy-rotation channel rely on.
    return n <= 0 || file->read(dst, static_cast<unsigned>(n)) == static_cast<unsigned>(n);
}

bool IsQuaternionSpline(int type) {
    return type == CURVE_BSPLINE_QUAT || type == CURVE_BSPLINE_QUAT_OFFSET || type == CURVE_BSPLINE_EXP_QUAT;
}

// Whether a curve of this type and dimension can stand in a channel the object reads in this role.
bool FitsRole(int type, int dimension, eChannelRole role) {
    // The dimension has to match exactly, because evaluation writes that many floats into a buffer
    // the caller sized for the role.
    const bool plain = type == CURVE_CONST || type == CURVE_BSPLINE;
    switch (role) {
        case eChannelRole::Unused:
            return true;
        case eChannelRole::Vector3:
            return plain && dimension == 3;
        case eChannelRole::Scalar:
            return plain && dimension == 1;
        case eChannelRole::TexCoord:
            return plain && dimension == 2;
        case eChannelRole::Rotation:
            // Look-at and copy curves pass whatever their dimension, and a plain curve may serve
            // as a rotation if it carries four values.
            return IsQuaternionSpline(type) || type == CURVE_LOOK_AT || type == CURVE_COPY_ROT ||
                   (plain && dimension == k_QuatDimension);
    }
    return false;
}

}  // namespace

// --- Shared offsets -------------------------------------------------------------------------------------------

int ChannelOffsets::Merge(const std::vector<uint8_t>& dimensions) {
    // Keeps one table of running sums for all animations of an object, so values saved from one
    // can be read at the same offsets by another. That is why the channels they share must agree
    // in dimension. Offsets 0, 3, 7 merged with dimensions 3, 4, 3, 1 become 0, 3, 7, 10, 11. An
    // animation with no extra channels changes nothing.
    const int shared = ChannelCount();
    const int count = static_cast<int>(dimensions.size());
    for (int i = 0; i < shared && i < count; ++i) {
        if (Dimension(i) != dimensions[static_cast<size_t>(i)]) {
            S_Print("Animation channel %d has %d values where the object's other animations have %d", i,
                    dimensions[static_cast<size_t>(i)], Dimension(i));
            return k_AnimErrSharedDimension;
        }
    }
    if (count <= shared) {
        return 0;
    }
    int total = Total();
    for (int i = shared; i < count; ++i) {
        total += dimensions[static_cast<size_t>(i)];
    }
    if (total > k_MaxChannelValues) {
        S_Print("Animation channels hold %d values, more than %d", total, k_MaxChannelValues);
        return k_AnimErrPoolSize;
    }
    // Grown in a copy and swapped in at the end, so the shared table is never seen half extended.
    std::vector<uint16_t> grown(m_offsets);
    if (grown.empty()) {
        // The table holds one entry more than there are channels: the leading 0, then the end of
        // each channel.
        grown.push_back(0);
    }
    for (int i = shared; i < count; ++i) {
        grown.push_back(static_cast<uint16_t>(grown.back() + dimensions[static_cast<size_t>(i)]));
    }
    m_offsets.swap(grown);
    return 0;
}

// --- Loading --------------------------------------------------------------------------------------------------

int gxAnimation::load(LZMAFile* file, ChannelOffsets* offsets) {
    // Reads in file order: frame count, pool size, pool values, then the channels. Returns the
    // channel count, or a negative error code.
    m_frameCount = file->readShort();
    if (m_frameCount < 1) {
        S_Print("Animation of %d frames: an animation has at least one", m_frameCount);
        return k_AnimErrFrameCount;
    }
    const int32_t poolSize = file->readInt();
    if (poolSize < 0 || poolSize > k_MaxPoolFloats) {
        S_Print("Animation value pool of %d floats", poolSize);
        return k_AnimErrPoolSize;
    }
    // The extra float means that even an empty pool allocates something.
    m_pool.reset(new (std::nothrow) float[static_cast<size_t>(poolSize) + 1]);
    if (m_pool == nullptr) {
        return k_AnimErrPool;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(poolSize) * sizeof(float));
    if (!ReadBytes(file, bytes.data(), static_cast<int>(bytes.size()))) {
        S_Print("Animation value pool of %d floats is cut short", poolSize);
        return k_AnimErrPoolSize;
    }
    for (int32_t i = 0; i < poolSize; ++i) {
        // Decoded value by value, because the file is little-endian whatever the machine's byte
        // order.
        m_pool[static_cast<size_t>(i)] = le::LoadF32(&bytes[static_cast<size_t>(i) * sizeof(float)]);
    }
    const int result = ReadChannels(file, poolSize);
    if (result < 0) {
        return result;
    }
    std::vector<uint8_t> dimensions(static_cast<size_t>(m_channelCount));
    for (int i = 0; i < m_channelCount; ++i) {
        dimensions[static_cast<size_t>(i)] = m_curves[static_cast<size_t>(i)]->Dimension();
    }
    // Merged last, once all curves exist, so a record refused earlier leaves the object's shared
    // offsets untouched.
    if (offsets != nullptr) {
        const int merged = offsets->Merge(dimensions);
        if (merged < 0) {
            return merged;
        }
    }
    // Kept as a plain pointer, so the table must outlive the animation while it blends. With null,
    // evalLerp and evalSlerp return the unblended value.
    m_offsets = offsets;
    return m_channelCount;
}

// The type bytes of all channels come first, followed by the headers one after another. How many
// bytes a header takes depends on its type, so a wrong type would shift every header behind it.
int gxAnimation::ReadChannels(LZMAFile* file, int poolSize) {
    const int16_t count = file->readShort();
    if (count < 1) {
        S_Print("Animation with %d channels", count);
        return k_AnimErrChannelCount;
    }
    std::vector<uint8_t> types(static_cast<size_t>(count));
    std::vector<uint8_t> headers(static_cast<size_t>(count) * k_ChannelHeaderBytes);
    if (!ReadBytes(file, types.data(), count)) {
        S_Print("Animation channel types are cut short");
        return k_AnimErrChannelCount;
    }
    m_curves.clear();
    m_curves.reserve(static_cast<size_t>(count));
    int poolUsed = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t type = types[static_cast<size_t>(i)];
        uint8_t* header = &headers[static_cast<size_t>(i) * k_ChannelHeaderBytes];
        const int headerBytes = type == CURVE_COPY_ROT ? 0 : k_ChannelHeaderBytes;
        if (!ReadBytes(file, header, headerBytes)) {
            S_Print("Animation channel %d header is cut short", i);
            return k_AnimErrChannelCount;
        }
        const int made = MakeCurve(i, type, header, poolUsed, poolSize);
        if (made < 0) {
            m_curves.clear();
            return made;
        }
    }
    // Set only after the last curve is made, since CurveType, Dimension and eval use this count as
    // their bound when indexing m_curves.
    m_channelCount = count;
    return 0;
}

// Channels take their values from the pool in channel order. poolUsed marks where the next one
// starts and is advanced here, while look-at and copy curves take nothing. Every bound is checked
// before the pool is read, and a negative code means no curve was added.
int gxAnimation::MakeCurve(int channel, uint8_t type, const uint8_t* header, int& poolUsed, int poolSize) {
    if (type < k_CurveTypeFirst || type > k_CurveTypeLast) {
        S_Print("Animation channel %d has curve type %d", channel, type);
        return k_AnimErrCurveType;
    }
    std::unique_ptr<gxCurve> curve;
    if (type == CURVE_LOOK_AT) {
        const uint8_t aim = header[1];
        const uint8_t up = header[2];
        // The aim and up axes must be two different ones of 0, 1 and 2, as a single axis cannot
        // fix an orientation.
        if (aim > k_MaxAxis || up > k_MaxAxis || aim == up) {
            S_Print("Look-at channel %d aims axis %d with up axis %d", channel, aim, up);
            return k_AnimErrLookAt;
        }
        curve.reset(new (std::nothrow) gxLookAtCurve(header[0], aim, up, header[3]));
    } else if (type == CURVE_COPY_ROT) {
        curve.reset(new (std::nothrow) gxCopyRotCurve());
    } else {
        // Read as signed bytes, so 0xFF becomes -1 and is refused by the range checks below.
        const int degree = static_cast<int8_t>(header[0]);
        const int dimension = static_cast<int8_t>(header[1]);
        const int count = le::LoadU16(header + 2);
        const bool quaternion = IsQuaternionSpline(type);
        if (dimension < 1 || dimension > k_MaxCurveDimension || (quaternion && dimension != k_QuatDimension)) {
            S_Print("Animation channel %d of type %d has dimension %d", channel, type, dimension);
            return k_AnimErrDimension;
        }
        const float* base = m_pool.get() + poolUsed;
        if (type == CURVE_CONST) {
            if (poolUsed + dimension > poolSize) {
                S_Print("Animation channel %d runs past the value pool", channel);
                return k_AnimErrPoolSize;
            }
            poolUsed += dimension;
            curve.reset(new (std::nothrow) gxConst(static_cast<uint8_t>(dimension), base));
        } else {
            // A spline needs at least one control point more than its degree: a cubic needs four.
            if (degree < 0 || degree > k_MaxCurveDegree || count < degree + 1) {
                S_Print("Animation channel %d: degree %d over %d control points", channel, degree, count);
                return k_AnimErrDegree;
            }
            // The pool holds the knots, then the control points, then the offset if the type has
            // one. Degree 3 with 10 control points of 4 values takes 14 + 40 floats, plus 4 with
            // an offset, 58 in all.
            const int knots = count + degree + 1;
            const int offsetValues = type == CURVE_BSPLINE_QUAT_OFFSET ? dimension : 0;
            // Summed in 64 bits, so a large count from the file cannot overflow before it is
            // compared with the pool size.
            const int64_t needed = static_cast<int64_t>(knots) + static_cast<int64_t>(count) * dimension + offsetValues;
            if (poolUsed + needed > poolSize) {
                S_Print("Animation channel %d runs past the value pool", channel);
                return k_AnimErrPoolSize;
            }
            for (int k = 0; k + 1 < knots; ++k) {
                // Written as a negated <= so that a NaN knot is refused as well. Equal neighbours
                // are allowed.
                if (!(base[k] <= base[k + 1])) {
                    S_Print("Animation channel %d: knot %d decreases", channel, k + 1);
                    return k_AnimErrKnots;
                }
            }
            const float* controls = base + knots;
            const auto d = static_cast<uint8_t>(dimension);
            const auto p = static_cast<uint8_t>(degree);
            const auto n = static_cast<uint16_t>(count);
            poolUsed += static_cast<int>(needed);
            switch (type) {
                case CURVE_BSPLINE:
                    curve.reset(new (std::nothrow) gxBSpline(d, controls, base, p, n));
                    break;
                case CURVE_BSPLINE_QUAT:
                    curve.reset(new (std::nothrow) gxBSplineQuat(d, controls, base, p, n));
                    break;
                case CURVE_BSPLINE_QUAT_OFFSET:
                    curve.reset(new (std::nothrow) gxBSplineQuatOffset(d, controls, base, p, n, controls + count * d));
                    break;
                default:
                    // Reached by any type in the accepted range without a branch of its own, so a
                    // newly added curve type needs its own case above.
                    curve.reset(new (std::nothrow) gxBSplineExpQuat(d, controls, base, p, n));
                    break;
            }
        }
    }
    // One test for all the branches: the nothrow allocations give null instead of throwing.
    if (curve == nullptr) {
        return k_AnimErrCurves;
    }
    m_curves.push_back(std::move(curve));
    return 0;
}

// Checked once here so that evaluation need not test dimensions. With 10 object channels the
// record needs at least 12, and channels 10 and 11 must be a point and a scalar whatever the roles
// list says.
int gxAnimation::CheckRoles(const std::vector<eChannelRole>& roles, int objectChannels) const {
    if (m_channelCount < objectChannels + 2) {
        S_Print("Animation has %d channels where the object needs %d and the bounding sphere's two", m_channelCount,
                objectChannels);
        return k_AnimErrTooFewChannels;
    }
    for (int i = 0; i < m_channelCount; ++i) {
        // Channels past the roles list are accepted with any shape. The optional box corners are
        // among them, so ComputeBoundingBox checks their dimensions itself.
        eChannelRole role = i < static_cast<int>(roles.size()) ? roles[static_cast<size_t>(i)] : eChannelRole::Unused;
        if (i == objectChannels) {
            role = eChannelRole::Vector3;  // the animated sphere's centre
        } else if (i == objectChannels + 1) {
            role = eChannelRole::Scalar;  // and its radius
        }
        if (!FitsRole(CurveType(i), Dimension(i), role)) {
            S_Print("Animation channel %d (type %d, %d values) cannot serve what the object reads from it", i,
                    CurveType(i), Dimension(i));
            return k_AnimErrRole;
        }
    }
    return 0;
}

// --- Evaluation -----------------------------------------------------------------------------------------------

int gxAnimation::CurveType(int channel) const {
    return channel >= 0 && channel < m_channelCount ? m_curves[static_cast<size_t>(channel)]->GetType() : 0;
}

int gxAnimation::Dimension(int channel) const {
    // Zero for a channel that does not exist, which no valid curve has, so a comparison with an
    // expected dimension simply fails.
    return channel >= 0 && channel < m_channelCount ? m_curves[static_cast<size_t>(channel)]->Dimension() : 0;
}

// Leaves out untouched for a channel outside the record, so callers fill in a default first.
// Otherwise out must have room for the channel's dimension.
void gxAnimation::eval(int channel, float t, float* out) {
    if (channel < 0 || channel >= m_channelCount) {
        return;
    }
    m_curves[static_cast<size_t>(channel)]->eval(t, out);
}

void gxAnimation::evalLerp(int channel, float t, float* out) {
    eval(channel, t, out);
    // Without saved values, or for a channel the offsets do not cover, the plain value stands.
    if (m_saved == nullptr || m_offsets == nullptr || channel < 0 || channel >= m_offsets->ChannelCount()) {
        return;
    }
    const float* s = m_saved + m_offsets->Offset(channel);
    const int d = Dimension(channel);
    for (int i = 0; i < d; ++i) {
        // Weight 0 gives the saved value and 1 the new one: from 2 to 6 at weight 0.25 the result
        // is 3.
        out[i] = s[i] + (out[i] - s[i]) * m_weight;
    }
}

void gxAnimation::evalSlerp(int channel, float t, float* out) {
    eval(channel, t, out);
    if (m_saved == nullptr || m_offsets == nullptr || channel < 0 || channel >= m_offsets->ChannelCount() ||
        Dimension(channel) != k_QuatDimension) {
        return;
    }
    const float* s = m_saved + m_offsets->Offset(channel);
    // A quaternion and its negative are the same rotation. Bringing the new one to the saved one's
    // side first keeps the blend from taking the long way round.
    qMakeClosest(out, s);
    for (int i = 0; i < k_QuatDimension; ++i) {
        out[i] = s[i] + (out[i] - s[i]) * m_weight;
    }
    // Mixing the components shortens the quaternion, and it must have unit length again to be a
    // pure rotation.
    qFastNormalize(out);
}

// Chooses the evaluators for whoever reads the record next, until the next call. The saved array
// is not copied: it must stay alive while the weight is below 1 and be laid out by the shared
// offsets. At 1 or more the plain evaluators never read it.
void gxAnimation::setPrevValues(float* saved, float weight) {
    m_saved = saved;
    m_weight = weight;
    if (weight < 1.0f) {
        m_simple = &gxAnimation::evalLerp;
        m_quat = &gxAnimation::evalSlerp;
    } else {
        m_simple = &gxAnimation::eval;
        m_quat = &gxAnimation::eval;
    }
}
