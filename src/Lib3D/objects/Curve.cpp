// Curve evaluation: the span search, the Cox-de Boor bases, the quaternion maps and the look-at frame.
#include "Lib3D/objects/Curve.h"

#include <cmath>
#include <cstring>

#include "Lib3D/math/Matrix.h"

// Evaluates animation curves at a time t: a constant copies its values, a B-spline finds the knot
// span of t, computes the weights of that span's control points and sums them, and the quaternion
// variants turn such a sum, or a chain of control rotations, into a rotation. Spline weights go
// through g_nBSplineBase, one global table that the next spline evaluation overwrites, so they
// must be used at once and two threads cannot evaluate splines at the same time. The look-at curve
// is different: compute builds a whole frame from a reference matrix and a position.
std::array<float, k_BasisTableSize> g_nBSplineBase{};

namespace {

// Constants of qFastNormalize: a fit of 1 / sqrt(s) around s = 1, squared and cubed further away.
constexpr float k_NormBias = 1.0214351f;
constexpr float k_NormCentre = 0.959066f;
constexpr float k_NormSlope = -0.5325156f;
constexpr float k_NormSquareBelow = 0.83042395f;
constexpr float k_NormCubeBelow = 0.30174562f;

// One term of the Cox-de Boor recursion: numerator / denominator × lower base. A zero numerator gives 0 whatever
// the denominator, and so does a zero denominator (two equal knots), which would otherwise spread infinities.
float BasisTerm(float numerator, float denominator, float lower) {
    if (numerator == 0.0f || denominator == 0.0f) {
        return 0.0f;
    }
    return numerator / denominator * lower;
}

}  // namespace

// --- Quaternions ----------------------------------------------------------------------------------------------

void qMulAB(float* out, const float* a, const float* b) {
    out[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
    out[1] = a[3] * b[1] + a[1] * b[3] + a[2] * b[0] - a[0] * b[2];
    out[2] = a[3] * b[2] + a[2] * b[3] + a[0] * b[1] - a[1] * b[0];
    out[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
}

// The product goes through r because qMulAB writes out while it still reads its inputs; writing
// straight into a would spoil a[0] before the later sums use it.
void qMul(float* a, const float* b) {
    float r[4];
    qMulAB(r, a, b);
    std::memcpy(a, r, sizeof r);
}

// The conjugate is the inverse only for a unit quaternion, so a must have length 1. out may be a,
// which is copied first, but not b.
void qMulInvAB(float* out, const float* a, const float* b) {
    const float conj[4] = {-a[0], -a[1], -a[2], a[3]};
    qMulAB(out, conj, b);
}

void qMul(float* q, float f) {
    for (int i = 0; i < k_QuatDimension; ++i) {
        q[i] *= f;
    }
}

void qMakeClosest(float* a, const float* b) {
    const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    if (dot < 0.0f) {
        qMul(a, -1.0f);
    }
}

// At s = 1 the fit gives 1.0214351 − 0.040934 × 0.5325156, about 0.9996, so even a unit quaternion
// comes out slightly shorter: the result is close to unit length, not exact.
void qFastNormalize(float* q) {
    const float s = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    // Both powers are of the linear fit itself: further from unit length the fit falls short of 1 / sqrt(s) by
    // about its square, and by about its cube further still.
    const float fit = k_NormBias + (s - k_NormCentre) * k_NormSlope;
    float f = fit;
    if (s < k_NormSquareBelow) {
        f = fit * fit;
        if (s < k_NormCubeBelow) {
            f = fit * fit * fit;
        }
    }
    qMul(q, f);
}

// Only the direction of the input counts, since a common factor cancels out. For (1, 0, 0, 1), s
// and w2 are 1, k is 0.5 and v is 1, which gives (1, 0, 0, 0), a half turn about x, before the
// final scaling.
void qMap(float* q) {
    const float s = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    const float w2 = q[3] * q[3];
    if (s + w2 == 0.0f) {  // no direction at all: the identity rather than NaNs
        q[0] = q[1] = q[2] = 0.0f;
        q[3] = 1.0f;
        return;
    }
    const float k = 1.0f / (s + w2);
    const float v = 2.0f * q[3] * k;
    q[0] *= v;
    q[1] *= v;
    q[2] *= v;
    q[3] = (s - w2) * k;
    qFastNormalize(q);
}

void qLog(float* q) {
    const float r2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    const float r = std::sqrt(r2);
    const float w = q[3];
    q[3] = 0.5f * std::log(r2 + w * w);
    // Without a vector part there is no axis and the division would be 0 / 0; x, y and z are
    // already zero and stay so.
    if (r != 0.0f) {
        const float f = std::atan2(r, w) / r;
        q[0] *= f;
        q[1] *= f;
        q[2] *= f;
    }
}

void qExp(float* q) {
    const float r = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    const float e = std::exp(q[3]);
    q[3] = e * std::cos(r);
    if (r == 0.0f) {
        q[0] = q[1] = q[2] = 0.0f;
        return;
    }
    const float f = e * std::sin(r) / r;
    q[0] *= f;
    q[1] *= f;
    q[2] *= f;
}

// --- Constant -------------------------------------------------------------------------------------------------

void gxConst::eval(float, float* out) const { std::memcpy(out, m_values, sizeof(float) * m_dimension); }

// --- B-spline -------------------------------------------------------------------------------------------------

void gxBSpline::getIndices(float t, int& first, int& last) const {
    // With p = 3, n = 5 and knots 0 0 0 0 0.5 1 1 1 1, t = 0.5 walks from 3 to 4 because u[4] <=
    // t, so control points 1 to 4 apply.
    const int p = m_degree;
    const int n = m_count;
    if (t <= 0.0f) {
        last = p;
    } else if (t >= m_knots[n]) {
        // The span test is half open, so the end of the curve needs its own case; t = 1 would
        // otherwise walk past the last control point.
        last = n - 1;
    } else {
        // Knots are non-decreasing and t < u[n], so the walk stops at n − 1 at the latest.
        last = p;
        while (m_knots[last + 1] <= t) {
            ++last;
        }
    }
    first = last - p;
}

// For degree 1 on a span from 0 to 0.5, t = 0.25 gives the two weights 0.5 and 0.5. lower must
// stay unchanged while next is filled, as each entry reads two of its neighbours.
const float* gxBSpline::getBases(float t, int, int last) const {
    // N[j] holds N(last − k + j, k) for the degree k reached; degree 0 is 1 on the span alone.
    const int p = m_degree;
    const float* u = m_knots;
    std::array<float, k_BasisTableSize> lower{1.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, k_BasisTableSize> next{};
    for (int k = 1; k <= p; ++k) {
        for (int j = 0; j <= k; ++j) {
            const int i = last - k + j;
            const float rising = j >= 1 ? BasisTerm(t - u[i], u[i + k] - u[i], lower[j - 1]) : 0.0f;
            const float falling = j <= k - 1 ? BasisTerm(u[i + k + 1] - t, u[i + k + 1] - u[i + 1], lower[j]) : 0.0f;
            next[j] = rising + falling;
        }
        lower = next;
    }
    g_nBSplineBase = lower;
    return g_nBSplineBase.data();
}

void gxBSpline::eval(float t, float* out) const {
    int first = 0;
    int last = 0;
    getIndices(t, first, last);
    // getBases is virtual, but the class that overrides it also overrides eval, so the weights
    // here are the plain ones.
    const float* base = getBases(t, first, last);
    const int d = m_dimension;
    for (int c = 0; c < d; ++c) {
        float sum = 0.0f;
        for (int k = 0; k <= m_degree; ++k) {
            sum += base[k] * m_controls[(first + k) * d + c];
        }
        out[c] = sum;
    }
}

void gxBSplineQuat::eval(float t, float* out) const {
    gxBSpline::eval(t, out);
    qMap(out);
}

void gxBSplineQuatOffset::eval(float t, float* out) const {
    // The spline writes m_dimension floats here, so the dimension must be 4. A separate buffer is
    // needed because qMulInvAB may not write over its second input.
    float q[k_QuatDimension];
    gxBSpline::eval(t, q);
    qMap(q);
    qMulInvAB(out, m_offset, q);
}

const float* gxBSplineExpQuat::getBases(float t, int first, int last) const {
    gxBSpline::getBases(t, first, last);
    // Runs downwards so that each entry adds a finished sum: 0.1, 0.4, 0.4, 0.1 becomes 1, 0.9,
    // 0.5, 0.1.
    for (int k = m_degree - 1; k >= 0; --k) {
        g_nBSplineBase[k] += g_nBSplineBase[k + 1];
    }
    return g_nBSplineBase.data();
}

// Starts at the first control rotation and multiplies in a fraction of each step to the next one.
// A weight of 1 applies the whole step and 0 none, so base[0], the full sum, is not needed.
void gxBSplineExpQuat::eval(float t, float* out) const {
    int first = 0;
    int last = 0;
    getIndices(t, first, last);
    const float* base = getBases(t, first, last);
    float q[k_QuatDimension];
    std::memcpy(q, m_controls + first * k_QuatDimension, sizeof q);
    for (int k = 1; k <= m_degree; ++k) {
        const float* from = m_controls + (first + k - 1) * k_QuatDimension;
        const float* to = m_controls + (first + k) * k_QuatDimension;
        float d[k_QuatDimension];
        qMulInvAB(d, from, to);
        qLog(d);
        qMul(d, base[k]);
        qExp(d);
        qMul(q, d);
    }
    std::memcpy(out, q, sizeof q);
}

// --- Look-at --------------------------------------------------------------------------------------------------

void gxLookAtCurve::compute(const CMatrix* reference, CMatrix* out, const Vector3d& position) const {
    Vector3d axis[3];
    const auto& r = reference->m;
    // The translation sits in elements 3, 7 and 11 of m, so column c of the reference is r[c], r[c
    // + 4], r[c + 8].
    axis[m_aim].Set(r[3] - position.x, r[7] - position.y, r[11] - position.z);
    if (m_upSource <= 2) {
        if ((m_flags & k_LookAtUpIsWorldAxis) != 0) {
            float unit[3] = {0.0f, 0.0f, 0.0f};
            unit[m_upSource] = 1.0f;
            axis[m_up].Set(unit[0], unit[1], unit[2]);
        } else {
            axis[m_up].Set(r[m_upSource], r[m_upSource + 4], r[m_upSource + 8]);
        }
    }
    if ((m_flags & k_LookAtOrthogonalise) != 0) {
        // Removes the aim's component along the up axis, which must have unit length for this; the
        // frame then turns about up only and does not tilt towards the reference.
        axis[m_aim] -= axis[m_up] * axis[m_up].Dot(axis[m_aim]);
    }
    axis[m_aim].Normalize();
    // The axis that is neither aim nor up: aim 2 and up 1 leave 0. The cyclic order of the cross
    // products keeps the frame right-handed for any pair.
    const int k = 3 - m_aim - m_up;
    axis[k].CrossProduct(axis[(k + 1) % 3], axis[(k + 2) % 3]);
    axis[k].Normalize();
    // Up is rebuilt last from the other two axes, so the aim direction is kept exactly and up
    // gives way where the two were not perpendicular.
    axis[m_up].CrossProduct(axis[(m_up + 1) % 3], axis[(m_up + 2) % 3]);
    axis[m_up].Normalize();
    const float a[3] = {axis[0].x, axis[0].y, axis[0].z};
    const float b[3] = {axis[1].x, axis[1].y, axis[1].z};
    const float c[3] = {axis[2].x, axis[2].y, axis[2].z};
    out->Init(a, b, c);
    out->SetTranslation(position.x, position.y, position.z);
}
