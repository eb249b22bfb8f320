// CMatrix. Element (r, c) is m[4r + c]. Every sum is single precision in the order written (the build forbids
// fused multiply-adds), so a product of the same matrices holds the same bits on every machine.
#include "Lib3D/math/Matrix.h"

#include <cfloat>
#include <cmath>

#include "Lib3D/math/MathUtil.h"
#include "Lib3D/math/Vector.h"
#include "core/Debug.h"

namespace {

using Elements = std::array<float, k_MatrixElements>;

constexpr Elements k_Identity = {1, 0, 0, 0,  //
                                 0, 1, 0, 0,  //
                                 0, 0, 1, 0,  //
                                 0, 0, 0, 1};

constexpr float k_ObjectLookAtMinDistSq = 0.05f;        // a target nearer than this to the eye gives no direction
constexpr float k_PlacementMetresToUnits = 100.0f;      // placements of the body physics are in metres
constexpr double k_EulerSingular = 16.0 * FLT_EPSILON;  // below it the middle axis is at a right angle

constexpr int At(int row, int col) { return row * k_MatrixSize + col; }

// out = a × b. Each result element is b[0][j]·a[i][0] + b[1][j]·a[i][1] + b[2][j]·a[i][2] + b[3][j]·a[i][3]
// summed left to right. The right operand is copied whole and the left one a pair of rows at a time before that
// pair is written, so out may be a or b.
void Multiply(Elements& out, const Elements& a, const Elements& b) {
    // PreMult passes the same array as out and b. Each output row needs all four rows of b, so
    // without this copy the first pair of rows written would corrupt the inputs of the second
    // pair.
    const Elements right = b;
    for (int row = 0; row < k_MatrixSize; row += 2) {
        const std::array<float, 2 * k_MatrixSize> left = {a[At(row, 0)],     a[At(row, 1)],     a[At(row, 2)],
                                                          a[At(row, 3)],     a[At(row + 1, 0)], a[At(row + 1, 1)],
                                                          a[At(row + 1, 2)], a[At(row + 1, 3)]};
        for (int half = 0; half < 2; ++half) {
            const float* l = &left[half * k_MatrixSize];
            for (int col = 0; col < k_MatrixSize; ++col) {
                out[At(row + half, col)] = right[At(0, col)] * l[0] + right[At(1, col)] * l[1] +
                                           right[At(2, col)] * l[2] + right[At(3, col)] * l[3];
            }
        }
    }
}

// The axis tables of the Euler extraction: the first axis of a code, and the axis after an axis.
constexpr std::array<int, 4> k_EulerSafe = {0, 1, 2, 0};
// The fourth entry repeats the first step so that the lookups at i + odd and i + 1 - odd, which
// reach index 3 when i is 2, wrap round without a modulo.
constexpr std::array<int, 4> k_EulerNext = {1, 2, 0, 1};

}  // namespace

// --- Life --------------------------------------------------------------------------------------------------------

CMatrix::CMatrix() { Zero(); }

CMatrix::~CMatrix() = default;

// Written out because the unique_ptr member would otherwise delete the implicit copy. m_pScratch
// starts null here, so the copy allocates its own scratch matrix when it first needs one.
CMatrix::CMatrix(const CMatrix& other) : m(other.m) {}

// This matrix keeps the scratch matrix it already has, contents included, so a pointer from an
// earlier Inverse or Transpose still holds the old result after the assignment.
CMatrix& CMatrix::operator=(const CMatrix& other) {
    m = other.m;
    return *this;
}

// The scratch matrix is allocated once and lives as long as its owner, so the pointer stays the
// same from call to call. It still holds whatever the last operation left there, so a user must
// set the whole matrix before reading it. Being a CMatrix itself, it can grow a scratch matrix of
// its own.
CMatrix* CMatrix::Scratch() {
    if (!m_pScratch) {
        m_pScratch = std::make_unique<CMatrix>();
    }
    return m_pScratch.get();
}

// --- Setting -----------------------------------------------------------------------------------------------------

void CMatrix::Zero() { m = k_Identity; }

void CMatrix::LoadIdentity() { m = k_Identity; }

// Loading from this matrix's own Inverse or Transpose result works, because that result lives in
// separate storage.
void CMatrix::Load(const CMatrix* other) { m = other->m; }

void CMatrix::Load(const float* elements) {
    for (int i = 0; i < k_MatrixElements; ++i) {
        m[i] = elements[i];
    }
}

// Translation and last row keep their values, so an orientation can be replaced without moving the
// object.
void CMatrix::Load_33(const CMatrix* other) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            m[At(row, col)] = other->m[At(row, col)];
        }
    }
}

void CMatrix::LoadScaled_33(const CMatrix* other, float s) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            m[At(row, col)] = other->m[At(row, col)] * s;
        }
    }
}

// Starts a blend that AddWeighted continues. The last row is weighted too, so m[15] returns to 1
// only when the weights add up to 1: plain transforms weighted 0.25 and 0.75 give 0.25 + 0.75 = 1.
void CMatrix::SetWeighted(const CMatrix* other, float w) {
    for (int i = 0; i < k_MatrixElements; ++i) {
        m[i] = other->m[i] * w;
    }
}

void CMatrix::AddWeighted(const CMatrix* other, float w) {
    for (int i = 0; i < k_MatrixElements; ++i) {
        m[i] += other->m[i] * w;
    }
}

// Leaves the translation alone, so an object grows or shrinks about its own origin. Repeated calls
// accumulate: 2 and then 3 give a factor of 6.
void CMatrix::UniformScale(float s) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            m[At(row, col)] *= s;
        }
    }
}

void CMatrix::Init(const float* a, const float* b, const float* c) {
    m = {a[0], b[0], c[0], 0,  //
         a[1], b[1], c[1], 0,  //
         a[2], b[2], c[2], 0,  //
         0,    0,    0,    1};
}

void CMatrix::SetTranslation(float x, float y, float z) {
    m[3] = x;
    m[7] = y;
    m[11] = z;
}

void CMatrix::GetTranslation(Vector3d& out) const { out.Set(m[3], m[7], m[11]); }

// Only the position is converted to scene units; the rotation has no unit. A pos[0] of 1.5 puts
// 150 in m[3].
void CMatrix::LoadFromODE(const float* rot, const float* pos) {
    m = {rot[0], rot[1], rot[2],  pos[0] * k_PlacementMetresToUnits,  //
         rot[4], rot[5], rot[6],  pos[1] * k_PlacementMetresToUnits,  //
         rot[8], rot[9], rot[10], pos[2] * k_PlacementMetresToUnits,  //
         0,      0,      0,       1};
}

// --- Definitions -------------------------------------------------------------------------------------------------

void CMatrix::DefTranslate(float x, float y, float z) {
    m = k_Identity;
    SetTranslation(x, y, z);
}

void CMatrix::DefScale(float x, float y, float z) {
    m = k_Identity;
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

// A positive angle turns +y towards +z: at π/2 column 1 becomes (0, 1) in its y and z rows. The
// minus sign in row 1 and the plus in row 2 fix that direction, and the XPose variant swaps the
// two.
void CMatrix::DefRotateX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    m = k_Identity;
    m[5] = c;
    m[6] = -s;
    m[9] = s;
    m[10] = c;
}

// The minus sign sits in row 2 here, not in the upper row as for X and Z, because a positive turn
// about y carries +z towards +x.
void CMatrix::DefRotateY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    m = k_Identity;
    m[0] = c;
    m[2] = s;
    m[8] = -s;
    m[10] = c;
}

void CMatrix::DefRotateZ(float a) {
    const float c = std::cos(a), s = std::sin(a);
    m = k_Identity;
    m[0] = c;
    m[1] = -s;
    m[4] = s;
    m[5] = c;
}

void CMatrix::DefRotateX_XPose(float a) {
    const float c = std::cos(a), s = std::sin(a);
    m = k_Identity;
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void CMatrix::DefRotateY_XPose(float a) {
    const float c = std::cos(a), s = std::sin(a);
    m = k_Identity;
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

// The three rotations multiplied out, so the turn about x acts first and z last. GetEulerAngles
// with order code 0 gives the same three angles back while y stays within ±π/2.
void CMatrix::RotXYZ(float x, float y, float z) {
    const float sx = std::sin(x), cx = std::cos(x);
    const float sy = std::sin(y), cy = std::cos(y);
    const float sz = std::sin(z), cz = std::cos(z);
    m = {cy * cz,
         sx * sy * cz - cx * sz,
         cx * sy * cz + sx * sz,
         0,  //
         cy * sz,
         sx * sy * sz + cx * cz,
         cx * sy * sz - sx * cz,
         0,  //
         -sy,
         sx * cy,
         cx * cy,
         0,  //
         0,
         0,
         0,
         1};
}

// Rodrigues' formula with t = 1 - cos a. The diagonal relies on x² + y² + z² = 1; an axis of
// another length gives a matrix that is not a pure rotation. For axis (0, 0, 1) it reduces to
// DefRotateZ: m[0] = 1 - t = cos a, m[1] = -sin a and m[10] = 1.
void CMatrix::DefRot(const Vector3d& axis, float a) {
    const float c = std::cos(a), s = std::sin(a);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    m = {1.0f - (y * y + z * z) * t,
         x * y * t - z * s,
         x * z * t + y * s,
         0,  //
         x * y * t + z * s,
         1.0f - (x * x + z * z) * t,
         y * z * t - x * s,
         0,  //
         x * z * t - y * s,
         y * z * t + x * s,
         1.0f - (x * x + y * y) * t,
         0,  //
         0,
         0,
         0,
         1};
}

// Each term is a product of two components, so a quaternion and its negation give the same matrix.
// The length must be 1, since nothing here divides by it.
void CMatrix::SetQuaternion(float x, float y, float z, float w) {
    m = {1.0f - 2.0f * (y * y + z * z),
         2.0f * (x * y - z * w),
         2.0f * (x * z + y * w),
         0,  //
         2.0f * (x * y + z * w),
         1.0f - 2.0f * (x * x + z * z),
         2.0f * (y * z - x * w),
         0,  //
         2.0f * (x * z - y * w),
         2.0f * (y * z + x * w),
         1.0f - 2.0f * (x * x + y * y),
         0,  //
         0,
         0,
         0,
         1};
}

// The diagonal gives the size of each component and the off-diagonal differences give its sign:
// m[9] - m[6] equals 4xw, and likewise for y and z. With w taken as non-negative, that is the sign
// of x. The block must be a rotation without scale. A quarter turn about z has diagonal (0, 0, 1),
// so w = z = 0.5·√2 ≈ 0.707, and m[4] - m[1] = 2 makes z positive.
void CMatrix::GetQuaternion(Quat& out) const {
    // Rounding can carry a sum that should be 0 slightly below it; fmax keeps the square root from
    // returning NaN.
    out.w = 0.5f * std::sqrt(std::fmax(0.0f, 1.0f + m[0] + m[5] + m[10]));
    out.x = 0.5f * std::sqrt(std::fmax(0.0f, 1.0f + m[0] - m[5] - m[10]));
    out.y = 0.5f * std::sqrt(std::fmax(0.0f, 1.0f - m[0] + m[5] - m[10]));
    out.z = 0.5f * std::sqrt(std::fmax(0.0f, 1.0f - m[0] - m[5] + m[10]));
    out.x = std::copysign(out.x, m[9] - m[6]);
    out.y = std::copysign(out.y, m[2] - m[8]);
    out.z = std::copysign(out.z, m[4] - m[1]);
}

// The classic extraction by axis order code: the first axis i, the next two j and k (swapped for odd parity),
// the square root of the two elements that carry the middle angle, and a fallback to one free angle when that
// root is all but zero (the middle axis at a right angle locks the other two together).
void CMatrix::GetEulerAngles(float& x, float& y, float& z, int order) const {
    // Code 21 is binary 10101: first axis 2 (z), odd parity, no repetition, rotating frame. Then j
    // = k_EulerNext[3] = 1 and k = k_EulerNext[2] = 0, so the axes run z, y, x.
    const bool rotatingFrame = (order & 1) != 0;
    const bool repeated = ((order >> 1) & 1) != 0;
    const int odd = (order >> 2) & 1;
    const int i = k_EulerSafe[(order >> 3) & 3];
    const int j = k_EulerNext[i + odd];
    const int k = k_EulerNext[i + 1 - odd];
    auto M = [this](int row, int col) { return m[At(row, col)]; };
    auto Atan2 = [](double a, double b) { return static_cast<float>(std::atan2(a, b)); };

    float ex = 0.0f, ey = 0.0f, ez = 0.0f;
    if (repeated) {
        const double sy = std::sqrt(static_cast<double>(M(i, j) * M(i, j) + M(i, k) * M(i, k)));
        // Near a middle angle of 0 or π the first and last turns share one axis and only their
        // combination can be found. The fallback puts all of it in ex and leaves ez at 0.
        if (sy > k_EulerSingular) {
            ex = Atan2(M(i, j), M(i, k));
            ey = Atan2(sy, M(i, i));
            ez = Atan2(M(j, i), -M(k, i));
        } else {
            ex = Atan2(-M(j, k), M(j, j));
            ey = Atan2(sy, M(i, i));
        }
    } else {
        // This root is the size of the middle angle's cosine. Being non-negative, it keeps ey
        // within ±π/2, so angles beyond that come back as an equivalent triple, not as the numbers
        // they were built from.
        const double cy = std::sqrt(static_cast<double>(M(i, i) * M(i, i) + M(j, i) * M(j, i)));
        if (cy > k_EulerSingular) {
            ex = Atan2(M(k, j), M(k, k));
            ey = Atan2(-M(k, i), cy);
            ez = Atan2(M(j, i), M(i, i));
        } else {
            ex = Atan2(-M(j, k), M(j, j));
            ey = Atan2(-M(k, i), cy);
        }
    }
    // For Rx(0.1)·Ry(0.2)·Rz(0.3) and code 21 the branch above yields ex = -0.3, ey = -0.2 and ez
    // = -0.1. Odd parity negates them, and the rotating-frame swap then puts them in the order
    // 0.1, 0.2, 0.3.
    if (odd != 0) {
        ex = -ex;
        ey = -ey;
        ez = -ez;
    }
    if (rotatingFrame) {
        const float first = ex;
        ex = ez;
        ez = first;
    }
    x = ex;
    y = ey;
    z = ez;
}

// --- Products ----------------------------------------------------------------------------------------------------

void CMatrix::Mult(const CMatrix* other) { Multiply(m, m, other->m); }

// Here the destination is the right operand, while in Mult it is the left one; Multiply copes with
// both.
void CMatrix::PreMult(const CMatrix* other) { Multiply(m, other->m, m); }

void CMatrix::SetMult(const CMatrix* a, const CMatrix* b) { Multiply(m, a->m, b->m); }

// The turn happens about the matrix's own x axis and leaves the translation column unchanged. It
// overwrites the scratch matrix, so an Inverse or Transpose result still in use must be copied out
// first.
void CMatrix::RotateX(float a) {
    CMatrix* r = Scratch();
    r->DefRotateX(a);
    Mult(r);
}

void CMatrix::RotateY(float a) {
    CMatrix* r = Scratch();
    r->DefRotateY(a);
    Mult(r);
}

void CMatrix::RotateZ(float a) {
    CMatrix* r = Scratch();
    r->DefRotateZ(a);
    Mult(r);
}

void CMatrix::RotateX_XPosed(float a) {
    CMatrix* r = Scratch();
    r->DefRotateX_XPose(a);
    Mult(r);
}

// The offset runs along the matrix's own axes, scale included, because it is applied before the
// existing transform. After DefRotateZ(π/2), Translate(1, 0, 0) moves the origin by one unit
// towards +y.
void CMatrix::Translate(float x, float y, float z) {
    CMatrix* t = Scratch();
    t->DefTranslate(x, y, z);
    Mult(t);
}

// Scales columns 0 to 2 and leaves the translation as it was: after DefTranslate(5, 0, 0),
// Scale(2, 2, 2) still has 5 in m[3].
void CMatrix::Scale(float x, float y, float z) {
    CMatrix* s = Scratch();
    s->DefScale(x, y, z);
    Mult(s);
}

// --- Derived matrices --------------------------------------------------------------------------------------------

float CMatrix::DetIJ(int i, int j) const {
    // Packs the nine remaining elements by rows. Both i and j must lie in 0..3: an index outside
    // skips nothing, and more than nine elements would be written.
    std::array<float, 9> minor{};
    int n = 0;
    for (int row = 0; row < k_MatrixSize; ++row) {
        if (row == i) {
            continue;
        }
        for (int col = 0; col < k_MatrixSize; ++col) {
            if (col != j) {
                minor[n++] = m[At(row, col)];
            }
        }
    }
    // Expansion along the first row of the minor. The checkerboard sign of a cofactor is not
    // included; Inverse applies it.
    float det = minor[0] * (minor[4] * minor[8] - minor[7] * minor[5]);
    det -= minor[1] * (minor[3] * minor[8] - minor[6] * minor[5]);
    det += minor[2] * (minor[3] * minor[7] - minor[6] * minor[4]);
    return det;
}

// Writes to the scratch matrix and leaves this one unchanged. The separation is needed, because
// DetIJ reads the source elements until the last result is stored.
CMatrix* CMatrix::Inverse() {
    CMatrix* inv = Scratch();
    float det = 0.0f;
    for (int i = 0; i < k_MatrixSize; ++i) {
        const float term = m[i] * DetIJ(0, i);
        det = i % 2 == 0 ? det + term : det - term;
    }
    // Tested before dividing, and only an exact 0 counts as singular. A very small determinant
    // still goes through and gives very large elements.
    if (det == 0.0f || !std::isfinite(det)) {
        inv->LoadIdentity();
        return inv;
    }
    for (int row = 0; row < k_MatrixSize; ++row) {
        for (int col = 0; col < k_MatrixSize; ++col) {
            // Row and column are swapped on purpose: the inverse is the transposed cofactor matrix
            // over the determinant. For DefScale(2, 4, 5) the determinant is 40 and DetIJ(0, 0) is
            // 4·5·1 = 20, so element (0, 0) becomes 0.5.
            const float cofactor = DetIJ(col, row);
            inv->m[At(row, col)] = ((row + col) % 2 == 0 ? cofactor : -cofactor) / det;
        }
    }
    return inv;
}

// The full 4×4 is transposed, so a translation ends up in the bottom row. For a pure rotation the
// result equals the inverse.
CMatrix* CMatrix::Transpose() {
    CMatrix* t = Scratch();
    for (int row = 0; row < k_MatrixSize; ++row) {
        for (int col = 0; col < k_MatrixSize; ++col) {
            t->m[At(row, col)] = m[At(col, row)];
        }
    }
    return t;
}

// Transpose runs on the scratch matrix, not on this one, so its source and destination differ and
// the plain inverse is not overwritten while it is being read.
CMatrix* CMatrix::InverseXPose() { return Inverse()->Transpose(); }

void CMatrix::Make2x4() {
    for (int i = At(2, 0); i < k_MatrixElements; ++i) {
        m[i] = 0.0f;
    }
}

void CMatrix::Make3x4() {
    for (int i = At(3, 0); i < k_MatrixElements; ++i) {
        m[i] = 0.0f;
    }
}

// --- Applying to points ------------------------------------------------------------------------------------------

void CMatrix::TransformVector(float* out, const float* in) const {
    // The input is read into locals before the first write, which lets out and in be the same
    // array; the one-argument overload depends on it. The point's fourth coordinate counts as 1,
    // and there is no division by w, so projections need other handling.
    const float x = in[0], y = in[1], z = in[2];
    out[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
    out[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
    out[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
}

void CMatrix::TransformVector(float* v) const { TransformVector(v, v); }

// For directions, which must not pick up the translation. Any scale in the 3×3 block still changes
// the length.
void CMatrix::RotateVector(float* out, const float* in) const {
    const float x = in[0], y = in[1], z = in[2];
    out[0] = m[0] * x + m[1] * y + m[2] * z;
    out[1] = m[4] * x + m[5] * y + m[6] * z;
    out[2] = m[8] * x + m[9] * y + m[10] * z;
}

void CMatrix::RotateVector(float* v) const { RotateVector(v, v); }

// --- Projections and views ---------------------------------------------------------------------------------------

void CMatrix::SetPerspective(float fovY, float aspect, float zNear, float zFar) {
    // The zoom enters twice: it widens the vertical angle and also divides the horizontal factor.
    // With an extra zoom of 0.1, a fovY of 90 becomes 99 and the aspect is multiplied by 1.1. The
    // widened angle must stay below 180 degrees for the tangent to make sense.
    const float zoom = 1.0f + s_fExtraSpeedZoom;
    const float fov = fovY * zoom;
    const float f = 1.0f / std::tan(fov * 0.5f * MathUtil::k_Pi / 180.0f);
    // Cleared to zeros, not to the identity: a 1 left in m[15] would be added to the clip w, which
    // m[14] = -1 makes the distance in front of the eye.
    m = {};
    m[0] = f / (aspect * zoom);
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = 2.0f * zFar * zNear / (zNear - zFar);
    m[14] = -1.0f;
}

// The order is top, bottom, left, right, unlike glOrtho. The two ends of each range must differ,
// as each difference is a divisor. With left 0 and right 800, m[0] is 0.0025 and m[3] is -1, so x
// runs from -1 to 1.
void CMatrix::SetOrtho(float top, float bottom, float left, float right, float zNear, float zFar) {
    m = {};
    m[0] = 2.0f / (right - left);
    m[3] = -(right + left) / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[7] = -(top + bottom) / (top - bottom);
    m[10] = -1.0f / (zFar - zNear);
    m[11] = -zFar / (zFar - zNear);
    m[15] = 1.0f;
}

void CMatrix::LookAtForCamera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                              float uz) {
    // Points from target to eye because the camera looks along its own -z. Eye and target must
    // differ, and the up hint must not be parallel to the view line, or there is no side
    // direction.
    Vector3d back(ex - tx, ey - ty, ez - tz);
    back.Normalize();
    Vector3d side;
    side.CrossProduct(Vector3d(ux, uy, uz), back);
    side.Normalize();
    Vector3d up;
    // Recomputed so that the three axes are perpendicular even when the hint is tilted. It needs
    // no Normalize, being the cross product of two perpendicular unit vectors.
    up.CrossProduct(back, side);
    const Vector3d eye(ex, ey, ez);
    // The last column brings the eye to the origin. With the eye at (0, 0, 10) looking at the
    // origin, back is (0, 0, 1) and m[11] is -10, so the target lands at z = -10, in front of the
    // camera.
    m = {side.x, side.y, side.z, -eye.Dot(side),  //
         up.x,   up.y,   up.z,   -eye.Dot(up),    //
         back.x, back.y, back.z, -eye.Dot(back),  //
         0,      0,      0,      1};
}

void CMatrix::LookAtForObject(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                              float uz) {
    Vector3d front(tx - ex, ty - ey, tz - ez);
    // Leaves before anything is written, so the eye position is not stored either and the whole
    // earlier placement stands.
    if (front.LengthSq() < k_ObjectLookAtMinDistSq) {
        return;
    }
    front.Normalize();
    Vector3d side;
    side.CrossProduct(front, Vector3d(ux, uy, uz));
    side.Normalize();
    Vector3d up;
    up.CrossProduct(side, front);
    // Rows front, side and up with the eye as translation, then column 1 negated: the product with
    // diag(1, −1, 1, 1) written out.
    m = {front.x, -front.y, front.z, ex,  //
         side.x,  -side.y,  side.z,  ey,  //
         up.x,    -up.y,    up.z,    ez,  //
         0,       0,        0,       1};
}

// The third output is a constant 1, so dividing by it, as the perspective form needs, changes
// nothing here. With w = 100 and scale and offset both 0.5, x from -100 to 100 maps to 0..1.
void CMatrix::SetLightOrtho(float h, float w, float scale, float offset) {
    m = {};
    m[0] = scale / w;
    m[5] = scale / h;
    m[3] = offset;
    m[7] = offset;
    m[11] = 1.0f;
}

void CMatrix::SetLightPerspective(float fovY, float aspect, float scale, float offset) {
    const float f = 1.0f / std::tan(fovY * 0.5f * MathUtil::k_Pi / 180.0f);
    m = {};
    m[0] = f * scale / aspect;
    m[5] = f * scale;
    // The offset is multiplied by -z so that it survives the division by the third output, which
    // is also -z. With a 90 degree angle, aspect 1 and scale and offset 0.5, the point (2, 0, -2)
    // gives x = 1 + 1 = 2 over 2, which is 1, the edge of the texture.
    m[2] = -offset;
    m[6] = -offset;
    m[10] = -1.0f;
}

void CMatrix::DbgMtx() const {
    for (int row = 0; row < 3; ++row) {
        debug_out("\t\t%f, %f, %f, %f\n", static_cast<double>(m[At(row, 0)]), static_cast<double>(m[At(row, 1)]),
                  static_cast<double>(m[At(row, 2)]), static_cast<double>(m[At(row, 3)]));
    }
}
