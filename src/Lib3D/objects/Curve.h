// Animation curves: each animated value of an animated object (a pivot's position or rotation, a material's
// alpha or texture offset, a morphed vertex component, the animated bounding sphere) is one curve evaluated at
// the animation's normalised time t (0 at the first frame, 1 at the last). Most are B-splines over knot vectors
// stored in the object file, with quaternion variants for rotations; constants; and two rotation curves (look-at
// and copy-rotation) whose values the pivot evaluation makes itself.
//
// The curves borrow their knots and control values from the animation's value pool (Channel.h), which owns them.
// Evaluation allocates nothing: the basis values of a span go into one shared table of four floats, so degrees
// above 3 are refused at load.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/math/Vector.h"

class CMatrix;

// --- Curve type codes, as stored in the animation record ------------------------------------------------------

enum eCurveType : uint8_t {
    CURVE_CONST = 1,
    CURVE_BSPLINE = 2,
    CURVE_BSPLINE_QUAT = 3,
    CURVE_BSPLINE_QUAT_OFFSET = 4,
    CURVE_LOOK_AT = 5,
    CURVE_COPY_ROT = 6,
    CURVE_BSPLINE_EXP_QUAT = 7,
};
constexpr int k_CurveTypeFirst = CURVE_CONST;
constexpr int k_CurveTypeLast = CURVE_BSPLINE_EXP_QUAT;

constexpr int k_MaxCurveDegree = 3;     // the basis table holds degree + 1 values
constexpr int k_MaxCurveDimension = 4;  // the widest value a curve writes: a quaternion
constexpr int k_QuatDimension = 4;
constexpr int k_BasisTableSize = k_MaxCurveDegree + 1;  // g_nBSplineBase

// Look-at flags.
constexpr uint8_t k_LookAtUpIsWorldAxis = 0x1;  // the up axis is a unit axis, not a column of the reference
constexpr uint8_t k_LookAtOrthogonalise = 0x4;  // the aim loses its part along the up axis

// The basis values of the span evaluated last (p + 1 of them). Shared by every B-spline: a caller uses them at once.
extern std::array<float, k_BasisTableSize> g_nBSplineBase;

// --- Quaternion helpers: four floats x, y, z, w ---------------------------------------------------------------

void qMulAB(float* out, const float* a, const float* b);     // out = a ⊗ b (Hamilton product); out may not be a or b
void qMul(float* a, const float* b);                         // a = a ⊗ b
void qMulInvAB(float* out, const float* a, const float* b);  // out = conjugate(a) ⊗ b
void qMul(float* q, float f);                                // the four components times f
void qMakeClosest(float* a, const float* b);                 // negates a when a · b < 0 (the short arc)
// Scales q by a polynomial approximation of 1 / |q|, close near unit length and cheaper than a square root.
void qFastNormalize(float* q);
// A four-vector onto a unit quaternion: (x, y, z) × 2w / (s + w²), w = (s − w²) / (s + w²) with s = x² + y² + z²,
// then qFastNormalize. A zero vector gives the identity.
void qMap(float* q);
void qLog(float* q);  // w = ½ ln(r² + w²), (x, y, z) × atan2(r, w) / r with r = |(x, y, z)|
void qExp(float* q);  // w = e^w cos r, (x, y, z) × e^w sin r / r

// --- Curves ---------------------------------------------------------------------------------------------------

class gxCurve {
public:
    explicit gxCurve(uint8_t dimension) : m_dimension(dimension) {}
    virtual ~gxCurve() = default;
    gxCurve(const gxCurve&) = delete;
    gxCurve& operator=(const gxCurve&) = delete;

    virtual void eval(float t, float* out) const = 0;  // writes Dimension() floats
    virtual int GetType() const = 0;
    uint8_t Dimension() const { return m_dimension; }

protected:
    uint8_t m_dimension = 0;
};

// d values that hold for every t.
class gxConst : public gxCurve {
public:
    gxConst(uint8_t dimension, const float* values) : gxCurve(dimension), m_values(values) {}
    void eval(float t, float* out) const override;
    int GetType() const override { return CURVE_CONST; }

private:
    const float* m_values = nullptr;
};

// A B-spline of degree p over n control points of d floats and n + p + 1 knots (non-decreasing).
class gxBSpline : public gxCurve {
public:
    gxBSpline(uint8_t dimension, const float* controls, const float* knots, uint8_t degree, uint16_t count)
        : gxCurve(dimension), m_controls(controls), m_knots(knots), m_degree(degree), m_count(count) {}
    void eval(float t, float* out) const override;
    int GetType() const override { return CURVE_BSPLINE; }

    // The span of t: control points first to last (last − first = p).
    void getIndices(float t, int& first, int& last) const;
    // The p + 1 basis values non-zero on the span into g_nBSplineBase (Cox-de Boor); returns the table.
    virtual const float* getBases(float t, int first, int last) const;

    uint8_t Degree() const { return m_degree; }
    uint16_t ControlCount() const { return m_count; }

protected:
    const float* m_controls = nullptr;  // control point j at j × d
    const float* m_knots = nullptr;     // u[0 .. n + p]
    uint8_t m_degree = 0;
    uint16_t m_count = 0;
};

// A B-spline over four-vectors mapped onto unit quaternions (qMap).
class gxBSplineQuat : public gxBSpline {
public:
    using gxBSpline::gxBSpline;
    void eval(float t, float* out) const override;
    int GetType() const override { return CURVE_BSPLINE_QUAT; }
};

// A quaternion B-spline seen from an offset rotation: conjugate(offset) ⊗ q.
class gxBSplineQuatOffset : public gxBSpline {
public:
    gxBSplineQuatOffset(uint8_t dimension, const float* controls, const float* knots, uint8_t degree, uint16_t count,
                        const float* offset)
        : gxBSpline(dimension, controls, knots, degree, count), m_offset(offset) {}
    void eval(float t, float* out) const override;
    int GetType() const override { return CURVE_BSPLINE_QUAT_OFFSET; }

private:
    const float* m_offset = nullptr;  // four floats after the control values
};

// A quaternion spline in the exponential form: the rotations between consecutive control points are raised to
// cumulative basis weights and chained, so the result stays a rotation.
class gxBSplineExpQuat : public gxBSpline {
public:
    using gxBSpline::gxBSpline;
    void eval(float t, float* out) const override;
    int GetType() const override { return CURVE_BSPLINE_EXP_QUAT; }
    // The Cox-de Boor values turned into sums from the top: B[k] = the sum of bases k to p.
    const float* getBases(float t, int first, int last) const override;
};

// A rotation that aims one axis of the pivot at the reference (the camera) with another axis kept up.
class gxLookAtCurve : public gxCurve {
public:
    gxLookAtCurve(uint8_t flags, uint8_t aimAxis, uint8_t upAxis, uint8_t upSource)
        : gxCurve(0), m_flags(flags), m_aim(aimAxis), m_up(upAxis), m_upSource(upSource) {}
    void eval(float, float*) const override {}  // the pivot evaluation calls compute instead
    int GetType() const override { return CURVE_LOOK_AT; }

    // out = the frame at position whose aim axis points at the reference's translation.
    void compute(const CMatrix* reference, CMatrix* out, const Vector3d& position) const;

    uint8_t Flags() const { return m_flags; }
    uint8_t AimAxis() const { return m_aim; }
    uint8_t UpAxis() const { return m_up; }
    uint8_t UpSource() const { return m_upSource; }

private:
    uint8_t m_flags = 0;
    uint8_t m_aim = 0;  // 0 to 2, and different from the up axis (checked at load)
    uint8_t m_up = 1;
    uint8_t m_upSource = 0;  // 0 to 2 picks x, y or z; other values leave the up axis zero
};

// A rotation copied from the first parent pivot; the pivot evaluation does the copy.
class gxCopyRotCurve : public gxCurve {
public:
    gxCopyRotCurve() : gxCurve(0) {}
    void eval(float, float*) const override {}
    int GetType() const override { return CURVE_COPY_ROT; }
};
