/*
 * Builds animation curve channels and packs them into the binary record. The channel helpers only
 * fill in fields; EncodeAnimation checks each channel while it gathers the floats into one shared
 * pool, and writes bytes only once all have passed. The record holds the frame count, the pool,
 * the channel types and then a short header for each channel that needs one. The two quaternion
 * helpers compute rotations as x, y, z, w.
 */
#include "formats/AnimationWriter.h"

#include <cmath>
#include <cstdio>

namespace {

// The types that carry knots, and so go through the degree and knot checks.
bool IsSpline(uint8_t type) {
    return type == ANIM_CURVE_BSPLINE || type == ANIM_CURVE_QUAT || type == ANIM_CURVE_QUAT_OFFSET ||
           type == ANIM_CURVE_EXP_QUAT;
}

// What the game checks of one channel, so that the generator never writes a record the game refuses.
bool ChannelFits(const CurveChannel& c, size_t index) {
    const char* fault = nullptr;
    if (c.type < ANIM_CURVE_CONST || c.type > ANIM_CURVE_EXP_QUAT) {
        fault = "has no curve type";
    } else if (c.dimension > k_AnimMaxDimension) {
        fault = "has more than four values";
    } else if (c.type == ANIM_CURVE_CONST &&
               (c.dimension < 1 || c.controls.size() != static_cast<size_t>(c.dimension))) {
        fault = "is a constant of the wrong size";
    } else if (IsSpline(c.type)) {
        const size_t d = c.dimension > 0 ? static_cast<size_t>(c.dimension) : 1;
        const size_t n = c.controls.size() / d;
        // A negative degree needs its own test: -1 cast to size_t plus 1 wraps to 0, which any
        // control count would satisfy. The remainder test refuses a partly filled last control.
        if (c.degree < 0 || c.degree > k_AnimMaxDegree || n < static_cast<size_t>(c.degree) + 1 ||
            c.controls.size() % d != 0) {
            fault = "has a degree its controls cannot carry";
        } else if (c.knots.size() != n + static_cast<size_t>(c.degree) + 1) {
            fault = "has the wrong number of knots";
        } else if (c.type == ANIM_CURVE_QUAT_OFFSET && c.offset.size() != d) {
            fault = "has no offset rotation";
        } else if (c.type != ANIM_CURVE_BSPLINE && c.dimension != 4) {
            fault = "is a rotation without four values";
        }
        // Equal neighbours are allowed, since clamped ends repeat their knots. Writing k + 1 <
        // size avoids wrapping below zero on an empty list.
        for (size_t k = 0; fault == nullptr && k + 1 < c.knots.size(); ++k) {
            if (c.knots[k + 1] < c.knots[k]) {
                fault = "has decreasing knots";
            }
        }
    }
    if (fault != nullptr) {
        std::fprintf(stderr, "animation channel %zu %s\n", index, fault);
        return false;
    }
    return true;
}

}  // namespace

// On failure `out` is left as it was, because the bytes are gathered in a local writer and handed
// over at the end.
bool EncodeAnimation(const AnimationRecord& record, Bytes& out) {
    if (record.frames < 1 || record.channels.empty()) {
        std::fprintf(stderr, "an animation needs a frame and a channel\n");
        return false;
    }
    std::vector<float> pool;
    for (size_t i = 0; i < record.channels.size(); ++i) {
        const CurveChannel& c = record.channels[i];
        if (!ChannelFits(c, i)) {
            return false;
        }
        if (c.type == ANIM_CURVE_CONST || IsSpline(c.type)) {
            // Knots, controls, then offset, channel after channel. The headers store no pool
            // positions, so this order must match what the reader expects.
            pool.insert(pool.end(), c.knots.begin(), c.knots.end());
            pool.insert(pool.end(), c.controls.begin(), c.controls.end());
            pool.insert(pool.end(), c.offset.begin(), c.offset.end());
        }
    }
    ByteWriter w;
    w.I16(record.frames);
    w.I32(static_cast<int32_t>(pool.size()));
    for (float v : pool) {
        w.F32(v);
    }
    w.I16(static_cast<int16_t>(record.channels.size()));
    for (const CurveChannel& c : record.channels) {
        w.U8(c.type);
    }
    // A look-at channel writes its four bytes and a copied rotation nothing. The others write
    // degree, dimension and control count; a constant's count is 0, as its dimension already gives
    // its size.
    for (const CurveChannel& c : record.channels) {
        if (c.type == ANIM_CURVE_LOOK_AT) {
            for (uint8_t b : c.lookAt) {
                w.U8(b);
            }
        } else if (c.type != ANIM_CURVE_COPY_ROT) {
            const int d = c.dimension > 0 ? c.dimension : 1;
            w.I8(c.degree);
            w.I8(c.dimension);
            w.U16(static_cast<uint16_t>(c.type == ANIM_CURVE_CONST ? 0 : c.controls.size() / static_cast<size_t>(d)));
        }
    }
    out = w.Take();
    return true;
}

// An empty list gives dimension 0, which EncodeAnimation refuses.
CurveChannel ConstChannel(const std::vector<float>& values) {
    CurveChannel c;
    c.type = ANIM_CURVE_CONST;
    c.dimension = static_cast<int8_t>(values.size());
    c.controls = values;
    return c;
}

// Checks nothing itself: too few controls leave a knot count that EncodeAnimation refuses. The
// offset of an ANIM_CURVE_QUAT_OFFSET channel is not set here and is left to the caller.
CurveChannel SplineChannel(uint8_t type, int degree, int dimension, const std::vector<float>& controls) {
    CurveChannel c;
    c.type = type;
    c.degree = static_cast<int8_t>(degree);
    c.dimension = static_cast<int8_t>(dimension);
    c.controls = controls;
    const int n = dimension > 0 ? static_cast<int>(controls.size()) / dimension : 0;
    // Clamped: degree + 1 equal knots at each end, the inner ones evenly between.
    const int inner = n - degree - 1;
    for (int k = 0; k <= degree; ++k) {
        c.knots.push_back(0.0f);
    }
    for (int k = 1; k <= inner; ++k) {
        c.knots.push_back(static_cast<float>(k) / static_cast<float>(inner + 1));
    }
    for (int k = 0; k <= degree; ++k) {
        c.knots.push_back(1.0f);
    }
    return c;
}

CurveChannel LookAtChannel(uint8_t flags, uint8_t aimAxis, uint8_t upAxis, uint8_t upSource) {
    CurveChannel c;
    c.type = ANIM_CURVE_LOOK_AT;
    c.dimension = 0;
    c.lookAt = {flags, aimAxis, upAxis, upSource};
    return c;
}

// The type byte is all this channel adds to the record.
CurveChannel CopyRotationChannel() {
    CurveChannel c;
    c.type = ANIM_CURVE_COPY_ROT;
    c.dimension = 0;
    return c;
}

// The axis must have length 1 for a unit quaternion. A quarter turn about z gives 0, 0, 0.7071,
// 0.7071.
std::array<float, 4> AxisAngleQuat(float ax, float ay, float az, float radians) {
    const float s = std::sin(radians * 0.5f);
    return {ax * s, ay * s, az * s, std::cos(radians * 0.5f)};
}

// Equals AxisAngleQuat for half the angle with x, y and z negated. A half turn about z gives 0, 0,
// -0.7071, 0.7071.
std::array<float, 4> MappedQuatControl(float ax, float ay, float az, float radians) {
    const float s = -std::sin(radians * 0.25f);
    return {ax * s, ay * s, az * s, std::cos(radians * 0.25f)};
}
