// CMatrix: rotations and products, the inverse, Euler angles, quaternions, projections and look-ats.
#include <gtest/gtest.h>

#include <cmath>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"
#include "MatrixExpect.h"

namespace {

// The nearest float to π/2 lies slightly above it, so its cosine comes out near −4e-8 instead of
// 0. The checks on quarter turns therefore allow k_Tol rather than asking for exact zeros.
constexpr float k_HalfPi = 1.57079633f;
constexpr float k_Tol = 1e-6f;

// A matrix with a non-trivial 3×3 block and a translation; its inverse is worked out below.
const Rows k_Affine = {1, 2, 0, 5,  //
                       3, 4, 0, 6,  //
                       0, 0, 2, 7,  //
                       0, 0, 0, 1};

// The rows go in as they are written: element r * 4 + c holds row r, column c, which puts a
// translation in elements 3, 7 and 11. The tests also start from this matrix to fill it with stale
// values that a setter has to overwrite.
CMatrix Made(const Rows& rows) {
    CMatrix mtx;
    mtx.Load(rows.data());
    return mtx;
}

}  // namespace

TEST(Matrix, ZeroGivesTheIdentity) {
    // A default-constructed CMatrix is already the identity, so Zero is called on a matrix that is
    // not; otherwise the check would pass even if Zero did nothing.
    CMatrix mtx = Made(k_Affine);
    mtx.Zero();
    ExpectMatrixNear(mtx, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f);
}

TEST(Matrix, RotationsTurnTheAxesRightHanded) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive all five setters. The transposed ones turn the
        // other way, because the transpose of a rotation is its inverse: +y goes to −z instead of
        // +z.
        void (CMatrix::*def)(float);
        float angle;
        float in[3];
        float out[3];
    };
    const Case cases[] = {
        {"X", &CMatrix::DefRotateX, k_HalfPi, {0, 1, 0}, {0, 0, 1}},
        {"Y", &CMatrix::DefRotateY, k_HalfPi, {0, 0, 1}, {1, 0, 0}},
        {"Z", &CMatrix::DefRotateZ, k_HalfPi, {1, 0, 0}, {0, 1, 0}},
        {"X transposed", &CMatrix::DefRotateX_XPose, k_HalfPi, {0, 1, 0}, {0, 0, -1}},
        {"Y transposed", &CMatrix::DefRotateY_XPose, k_HalfPi, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from k_Affine leaves 5 in element 3, so the zero expected there below shows
        // that the setter cleared the old translation.
        CMatrix mtx = Made(k_Affine);
        (mtx.*c.def)(c.angle);
        float p[3] = {};
        mtx.TransformVector(p, c.in);
        ExpectPointNear(p, c.out[0], c.out[1], c.out[2], k_Tol);
        EXPECT_EQ(mtx.m[3], 0.0f);  // a Def* sets the whole matrix
        EXPECT_EQ(mtx.m[15], 1.0f);
    }
}

// Both cases are chosen so that the order shows. In the first, turning about y before x would
// leave +y alone and then take it to +z, giving (0, 0, 1) instead of (1, 0, 0).
TEST(Matrix, RotXYZTurnsAboutXThenYThenZ) {
    const struct {
        float x, y, z;
        float in[3];
        float out[3];
    } cases[] = {
        {k_HalfPi, k_HalfPi, 0, {0, 1, 0}, {1, 0, 0}},  // Rx: +y → +z; Ry: +z → +x
        {0, k_HalfPi, k_HalfPi, {0, 0, 1}, {0, 1, 0}},  // Ry: +z → +x; Rz: +x → +y
    };
    for (const auto& c : cases) {
        CMatrix mtx;
        mtx.RotXYZ(c.x, c.y, c.z);
        float p[3] = {};
        mtx.TransformVector(p, c.in);
        ExpectPointNear(p, c.out[0], c.out[1], c.out[2], k_Tol);
    }
}

TEST(Matrix, DefRotTurnsAboutAnAxis) {
    // A third of a turn about the diagonal cycles the axes: x → y → z.
    const float third = 1.0f / std::sqrt(3.0f);
    CMatrix mtx;
    // The axis is passed at unit length, 1/√3 in each component, and the angle is 2π/3. A turn in
    // the opposite sense would take x to z, so the first vector checks the direction and the
    // second the wrap from z back to x.
    mtx.DefRot(Vector3d(third, third, third), 2.09439510f);
    float p[3] = {1, 0, 0};
    // RotateVector works in place, while TransformVector in the other tests writes to a separate
    // output and leaves its input as it was.
    mtx.RotateVector(p);
    ExpectPointNear(p, 0, 1, 0, 1e-6f);
    float q[3] = {0, 0, 1};
    mtx.RotateVector(q);
    ExpectPointNear(q, 1, 0, 0, 1e-6f);
}

TEST(Matrix, PostMultiplyingActsFirst) {
    CMatrix translateThenRotate;
    translateThenRotate.DefTranslate(10, 0, 0);
    translateThenRotate.RotateZ(k_HalfPi);  // T × Rz: (1, 0, 0) → (0, 1, 0) → (10, 1, 0)
    const float in[3] = {1, 0, 0};
    float p[3] = {};
    translateThenRotate.TransformVector(p, in);
    // The tolerance is wider than k_Tol because neighbouring floats near 10 are already about 1e-6
    // apart.
    ExpectPointNear(p, 10, 1, 0, 1e-5f);

    CMatrix rotateThenTranslate;
    rotateThenTranslate.DefRotateZ(k_HalfPi);
    rotateThenTranslate.Translate(10, 0, 0);  // Rz × T: (1, 0, 0) → (11, 0, 0) → (0, 11, 0)
    rotateThenTranslate.TransformVector(p, in);
    ExpectPointNear(p, 0, 11, 0, 1e-5f);

    CMatrix pre;
    pre.DefRotateZ(k_HalfPi);
    CMatrix shift;
    shift.DefTranslate(10, 0, 0);
    // PreMult puts its argument on the left, shift × this, so the rotation still acts first and
    // the point ends at (10, 1, 0) as in the first part. Mult would give (0, 11, 0).
    pre.PreMult(&shift);  // T × Rz again
    pre.TransformVector(p, in);
    ExpectPointNear(p, 10, 1, 0, 1e-5f);

    CMatrix scaled;
    scaled.DefTranslate(1, 2, 3);
    scaled.Scale(2, 3, 4);  // T × S: the translation stays, the axes scale
    ExpectMatrixNear(scaled, {2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 0, 0, 0, 1}, 0.0f);
}

TEST(Matrix, ProductsTakeThisMatrixAsTheirOwnOperand) {
    // Row 0 by column 0 gives 1·1 + 2·3 = 7, and the translation in x is 1·5 + 2·6 + 5 = 22. Small
    // whole numbers are exact in float, hence the zero tolerance.
    const Rows squared = {7,  10, 0, 22,  //
                          15, 22, 0, 45,  //
                          0,  0,  4, 21,  //
                          0,  0,  0, 1};
    CMatrix mult = Made(k_Affine);
    // The operand is also the destination, so the product must not read elements it has already
    // replaced. Writing 7 into element 0 too early would turn the next one, 1·2 + 2·4 = 10, into
    // 7·2 + 2·4 = 22.
    mult.Mult(&mult);
    ExpectMatrixNear(mult, squared, 0.0f);

    CMatrix pre = Made(k_Affine);
    pre.PreMult(&pre);
    ExpectMatrixNear(pre, squared, 0.0f);

    CMatrix set = Made(k_Affine);
    set.SetMult(&set, &set);
    ExpectMatrixNear(set, squared, 0.0f);
}

TEST(Matrix, InverseByCofactors) {
    // The determinant is (1·4 − 2·3)·2 = −4, a power of two, so dividing by it is exact and the
    // tolerance can be zero. The inverse's translation is the negated product of its 3×3 block
    // with (5, 6, 7); for x that is −(−2·5 + 1·6) = 4.
    CMatrix mtx = Made(k_Affine);
    const Rows inverse = {-2,   1,     0,    4,      //
                          1.5f, -0.5f, 0,    -4.5f,  //
                          0,    0,     0.5f, -3.5f,  //
                          0,    0,     0,    1};
    ExpectMatrixNear(*mtx.Inverse(), inverse, 0.0f);
    ExpectMatrixNear(mtx, k_Affine, 0.0f);  // the matrix itself is unchanged

    const Rows transposed = {-2, 1.5f,  0,     0,  //
                             1,  -0.5f, 0,     0,  //
                             0,  0,     0.5f,  0,  //
                             4,  -4.5f, -3.5f, 1};
    // Transposing moves the translation of the inverse from the last column to the bottom row.
    ExpectMatrixNear(*mtx.InverseXPose(), transposed, 0.0f);
}

TEST(Matrix, InverseOfASingularMatrixIsTheIdentity) {
    const Rows flat = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};      // scale 0 along y
    const Rows twinRows = {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1};  // two equal rows
    const Rows zero = {};
    // An infinite determinant differs from zero, so a comparison with zero alone would let it
    // through, and dividing by it could fill the result with NaN.
    const Rows infinite = {INFINITY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // determinant not finite
    const Rows identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const Rows* rows : {&flat, &twinRows, &zero, &infinite}) {
        CMatrix mtx = Made(*rows);
        ExpectMatrixNear(*mtx.Inverse(), identity, 0.0f);
        ExpectMatrixNear(*mtx.InverseXPose(), identity, 0.0f);
    }
}

TEST(Matrix, DerivedResultsShareTheScratchStorage) {
    CMatrix mtx = Made(k_Affine);
    // This pointer refers to storage inside the matrix's own scratch, not to a lasting result. A
    // caller has to use or copy the elements before asking the same matrix for another derived
    // result or multiplying a rotation into it.
    const CMatrix* inverse = mtx.Inverse();
    EXPECT_EQ(mtx.Transpose(), inverse);
    mtx.RotateY(0.5f);  // builds Ry(0.5) where the inverse was
    EXPECT_EQ(inverse->m[0], std::cos(0.5f));
    EXPECT_EQ(inverse->m[2], std::sin(0.5f));
    EXPECT_EQ(inverse->m[3], 0.0f);

    // A copy takes the elements only and makes its own scratch matrix.
    CMatrix copy(mtx);
    EXPECT_NE(copy.Transpose(), mtx.Transpose());
    CMatrix assigned;
    // The address is taken before the assignment to show that assigning replaces the elements but
    // keeps the target's own scratch matrix. Sharing it would let one matrix overwrite results
    // still being read from the other.
    const CMatrix* own = assigned.Transpose();
    assigned = mtx;
    EXPECT_EQ(assigned.Transpose(), own);
    EXPECT_EQ(assigned.m, mtx.m);
}

TEST(Matrix, EulerAnglesOfTheirOrderCode) {
    // The triple (x + π, π − y, z + π) describes the same rotation as (x, y, z). Keeping the
    // middle angle within a right angle of zero lets the angles that went in be the ones that come
    // back.
    const float a = 0.3f, b = -0.4f, c = 1.2f;
    struct Case {
        const char* name;
        int order;
        CMatrix mtx;
        float x, y, z;
    };
    CMatrix rx, ry, rz;
    rx.DefRotateX(a);
    ry.DefRotateY(b);
    rz.DefRotateZ(c);

    Case rotating{"Rx·Ry·Rz, code 21", k_EulerOrderXYZRotating, {}, a, b, c};
    // SetMult forms rx × ry and Mult appends rz on the right, so a column vector is turned about z
    // first and x last.
    rotating.mtx.SetMult(&rx, &ry);
    rotating.mtx.Mult(&rz);

    Case fixed{"Rz·Ry·Rx, code 0", 0, {}, a, b, c};
    fixed.mtx.RotXYZ(a, b, c);

    // Locked: with the middle angle at a right angle only the sum of the outer two is seen; it goes to z.
    Case locked{"Rx·Ry(π/2)·Rz, code 21", k_EulerOrderXYZRotating, {}, 0, k_HalfPi, a + 0.5f};
    CMatrix quarter, rz2;
    quarter.DefRotateY(k_HalfPi);
    rz2.DefRotateZ(0.5f);
    // Rx(a)·Ry(π/2) equals Ry(π/2)·Rz(a), so the outer turns merge into one about z: 0.3 + 0.5 =
    // 0.8, with x reported as 0.
    locked.mtx.SetMult(&rx, &quarter);
    locked.mtx.Mult(&rz2);

    // Repeated axis x-y-x, fixed frame: Rx(0.5)·Ry(0.7)·Rx(0.2) gives the first turn, 0.2, as x.
    Case repeated{"Rx·Ry·Rx, code 2", 2, {}, 0.2f, 0.7f, 0.5f};
    CMatrix r1, r2, r3;
    r1.DefRotateX(0.5f);
    r2.DefRotateY(0.7f);
    r3.DefRotateX(0.2f);
    repeated.mtx.SetMult(&r1, &r2);
    repeated.mtx.Mult(&r3);

    for (const Case* cs : {&rotating, &fixed, &locked, &repeated}) {
        SCOPED_TRACE(cs->name);
        // 9 lies outside the range of any expected angle, so an output that GetEulerAngles leaves
        // unwritten fails the check.
        float x = 9, y = 9, z = 9;
        cs->mtx.GetEulerAngles(x, y, z, cs->order);
        EXPECT_NEAR(x, cs->x, 1e-5f);
        EXPECT_NEAR(y, cs->y, 1e-5f);
        EXPECT_NEAR(z, cs->z, 1e-5f);
    }
}

TEST(Matrix, QuaternionsBothWays) {
    const float half = 0.70710678f;
    const struct {
        void (CMatrix::*def)(float);
        float angle;
        // The vector part is the axis times sin(angle/2) and w is cos(angle/2), so −π/2 about x
        // gives (−0.7071, 0, 0, 0.7071). The sign matters here: −q is the same turn but would fail
        // the comparison by component.
        Quat q;
        Rows rows;
    } cases[] = {
        {&CMatrix::DefRotateZ, k_HalfPi, {0, 0, half, half}, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {&CMatrix::DefRotateX, -k_HalfPi, {-half, 0, 0, half}, {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
        {&CMatrix::DefRotateY, k_HalfPi, {0, half, 0, half}, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        CMatrix rotation;
        (rotation.*c.def)(c.angle);
        Quat q;
        rotation.GetQuaternion(q);
        EXPECT_NEAR(q.x, c.q.x, k_Tol);
        EXPECT_NEAR(q.y, c.q.y, k_Tol);
        EXPECT_NEAR(q.z, c.q.z, k_Tol);
        EXPECT_NEAR(q.w, c.q.w, k_Tol);

        CMatrix back = Made(k_Affine);  // translation and last row are set too
        // The table's quaternion is used rather than the one just read, so errors in the two
        // conversions cannot cancel each other.
        back.SetQuaternion(c.q.x, c.q.y, c.q.z, c.q.w);
        ExpectMatrixNear(back, c.rows, 1e-6f);
    }
}

TEST(Matrix, OrthoMapsTheScreenCorners) {
    CMatrix ortho;
    // The first pair spans the vertical axis and the second the horizontal one: x becomes 2x/320 −
    // 1 and y becomes 1 − 2y/480, so y grows downwards. Depth becomes −0.5z − 0.5, which covers −1
    // to 0 rather than −1 to 1.
    ortho.SetOrtho(0, 480, 0, 320, -1, 1);
    const struct {
        float in[3];
        float out[3];
    } cases[] = {
        {{0, 0, 0}, {-1, 1, -0.5f}},    {{320, 480, 0}, {1, -1, -0.5f}},
        {{160, 240, 0}, {0, 0, -0.5f}}, {{0, 0, 1}, {-1, 1, -1}},  // eye distance 1 (z = −near) → −1
        {{0, 0, -1}, {-1, 1, 0}},                                  // eye distance −1 (z = −far) → 0
    };
    for (const auto& c : cases) {
        float p[3] = {};
        ortho.TransformVector(p, c.in);
        ExpectPointNear(p, c.out[0], c.out[1], c.out[2], k_Tol);
    }
    EXPECT_EQ(ortho.m[15], 1.0f);
}

TEST(Matrix, PerspectiveIsTheOpenGLOne) {
    CMatrix proj;
    // The arguments are the vertical field of view in degrees, the aspect ratio, near and far.
    // Element 0 is √3/2, and the depth row is (3 + 1)/(1 − 3) = −2 and 2·3·1/(1 − 3) = −3, which
    // takes z = −1 to −1 and z = −3 to 1 after the division by w.
    proj.SetPerspective(60, 2, 1, 3);  // f = 1 / tan 30° = √3
    ExpectMatrixNear(proj,
                     {0.8660254f, 0, 0, 0,  //
                      0, 1.7320508f, 0, 0,  //
                      0, 0, -2, -3,         //
                      0, 0, -1, 0},
                     1e-6f);
}

TEST(Matrix, LookAtForCamera) {
    // From (0, −10, 0) toward the origin with z up: the camera's x is world x, its y world z, and it looks
    // down its −z, along world +y.
    CMatrix view;
    view.LookAtForCamera(0, -10, 0, 0, 0, 0, 0, 0, 1);
    ExpectMatrixNear(view,
                     {1, 0, 0, 0,     //
                      0, 0, 1, 0,     //
                      0, -1, 0, -10,  //
                      0, 0, 0, 1},
                     0.0f);
}

TEST(Matrix, LookAtForObject) {
    CMatrix obj;
    obj.LookAtForObject(1, 2, 3, 1, 12, 3, 0, 0, 1);
    // Rows front (0, 1, 0), side (1, 0, 0) and up (0, 0, 1), the eye as translation, column 1 negated.
    ExpectMatrixNear(obj,
                     {0, -1, 0, 1,  //
                      1, 0, 0, 2,   //
                      0, 0, 1, 3,   //
                      0, 0, 0, 1},
                     0.0f);

    CMatrix near;
    // The scale of 2 tells a matrix left untouched from one reset to the identity. With the target
    // this close to the eye, LookAtForObject must change nothing, not even the translation.
    near.DefScale(2, 2, 2);
    near.LookAtForObject(1, 2, 3, 1.1f, 2.1f, 3.1f, 0, 0, 1);  // 0.03 from the eye, squared
    ExpectMatrixNear(near, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}, 0.0f);
}

TEST(Matrix, BlocksAndWeights) {
    CMatrix mtx = Made(k_Affine);
    mtx.UniformScale(2);
    ExpectMatrixNear(mtx, {2, 4, 0, 5, 6, 8, 0, 6, 0, 0, 4, 7, 0, 0, 0, 1}, 0.0f);

    CMatrix mix = Made(k_Affine);
    CMatrix id;
    // The weight applies to all sixteen elements, so element 15 becomes 1 + 0.5 = 1.5. It keeps
    // the sum of the weights, and a blend is affine again only when they add up to 1.
    mix.AddWeighted(&id, 0.5f);
    ExpectMatrixNear(mix, {1.5f, 2, 0, 5, 3, 4.5f, 0, 6, 0, 0, 2.5f, 7, 0, 0, 0, 1.5f}, 0.0f);

    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
    CMatrix cols = Made(k_Affine);
    // The three vectors become columns, and the old translation 5, 6, 7 is cleared.
    cols.Init(a, b, c);
    ExpectMatrixNear(cols, {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1}, 0.0f);

    // The source has rows of four whose last entry is padding; 99 marks it so that a wrong stride
    // or a copied pad shows up. The position is multiplied by 100, so 0.5 becomes 50, while the
    // rotation is taken as it is.
    const float rot[12] = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99};
    const float pos[3] = {0.5f, -1, 2};
    CMatrix ode;
    ode.LoadFromODE(rot, pos);
    ExpectMatrixNear(ode, {1, 2, 3, 50, 4, 5, 6, -100, 7, 8, 9, 200, 0, 0, 0, 1}, 0.0f);
}
