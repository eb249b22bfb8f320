// CMatrix: the 4 × 4 float matrix that places every drawn object, camera and projection. It is stored by rows
// (row r holds m[4r] to m[4r + 3]) and maps column vectors, so the translation sits in m[3], m[7] and m[11] and a
// plain transform has the last row (0, 0, 0, 1). "Post-multiply by M" means this = this × M: M acts first.
//
// Each matrix may own a scratch matrix, made as an identity on first use by Inverse, Transpose, InverseXPose and
// the in-place Rotate/Translate/Scale. Inverse, Transpose and InverseXPose answer a pointer into it, valid until
// the next of those operations on the same matrix: copy it out with Load at once. A copy of a matrix takes the
// sixteen elements only and never shares the scratch matrix.
#pragma once

#include <array>
#include <memory>

class Vector3d;
class Quat;

constexpr int k_MatrixSize = 4;
constexpr int k_MatrixElements = k_MatrixSize * k_MatrixSize;

// Order code of GetEulerAngles asked for by the game: first axis z, odd parity, no repetition, rotating frame.
// Of Rx(a)·Ry(b)·Rz(c) it gives back (a, b, c).
constexpr int k_EulerOrderXYZRotating = 21;

class CMatrix {
public:
    CMatrix();  // the identity, no scratch matrix
    ~CMatrix();
    CMatrix(const CMatrix& other);
    CMatrix& operator=(const CMatrix& other);

    // --- Setting -------------------------------------------------------------------------------------------------
    void Zero();  // the identity, as LoadIdentity: callers use both names
    void LoadIdentity();
    void Load(const CMatrix* other);
    void Load(const float* elements);  // sixteen floats, by rows
    void Load_33(const CMatrix* other);
    void LoadScaled_33(const CMatrix* other, float s);
    void SetWeighted(const CMatrix* other, float w);  // every element other·w
    void AddWeighted(const CMatrix* other, float w);  // every element += other·w
    void UniformScale(float s);                       // the 3×3 block times s
    // a, b and c (three floats each) become columns 0, 1 and 2; no translation, last row (0, 0, 0, 1).
    void Init(const float* a, const float* b, const float* c);
    void SetTranslation(float x, float y, float z);
    void GetTranslation(Vector3d& out) const;
    // The 3×3 block from a 3×4 row-major rotation (the fourth float of each row is skipped) and the
    // translation from pos in metres (× 100), last row (0, 0, 0, 1).
    void LoadFromODE(const float* rot, const float* pos);

    // --- Definitions: the whole matrix is set --------------------------------------------------------------------
    void DefTranslate(float x, float y, float z);
    void DefScale(float x, float y, float z);
    void DefRotateX(float a);  // right-handed, radians
    void DefRotateY(float a);
    void DefRotateZ(float a);
    void DefRotateX_XPose(float a);  // the transposes: rotations by −a
    void DefRotateY_XPose(float a);
    void RotXYZ(float x, float y, float z);                  // Rz(z)·Ry(y)·Rx(x)
    void DefRot(const Vector3d& axis, float a);              // about a unit axis
    void SetQuaternion(float x, float y, float z, float w);  // of a unit quaternion
    void GetQuaternion(Quat& out) const;
    // The rotation of the 3×3 block as three angles in radians for an axis order code: bits 3-4 the first axis
    // (0 x, 1 y, 2 z), bit 2 odd parity, bit 1 repetition, bit 0 a rotating frame.
    void GetEulerAngles(float& x, float& y, float& z, int order) const;

    // --- Products ------------------------------------------------------------------------------------------------
    // Accumulated column by column in a fixed order in single precision; an operand may be this matrix.
    void Mult(const CMatrix* other);                   // this = this × other
    void PreMult(const CMatrix* other);                // this = other × this
    void SetMult(const CMatrix* a, const CMatrix* b);  // this = a × b
    void RotateX(float a);                             // this × Rx(a), built in the scratch matrix
    void RotateY(float a);
    void RotateZ(float a);
    void RotateX_XPosed(float a);
    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);

    // --- Derived matrices in the scratch storage -----------------------------------------------------------------
    // The inverse by cofactors along row 0. A singular matrix (determinant 0 or not finite) gives the identity,
    // so one degenerate placement cannot fill the picture with infinities.
    CMatrix* Inverse();
    CMatrix* Transpose();
    CMatrix* InverseXPose();          // the transpose of the inverse, in the scratch matrix's own scratch matrix
    float DetIJ(int i, int j) const;  // the 3×3 minor without row i and column j

    void Make2x4();  // rows 2 and 3 cleared
    void Make3x4();  // row 3 cleared, m[15] too

    // --- Applying to points --------------------------------------------------------------------------------------
    void TransformVector(float* out, const float* in) const;  // the 3×4 part: rotation and translation
    void TransformVector(float* v) const;
    void RotateVector(float* out, const float* in) const;  // the 3×3 part only
    void RotateVector(float* v) const;

    // --- Projections and views -----------------------------------------------------------------------------------
    // The OpenGL perspective matrix; fovY in degrees, widened with the aspect by 1 + s_fExtraSpeedZoom.
    void SetPerspective(float fovY, float aspect, float zNear, float zFar);
    // Depth maps the eye-space distances near to −1 and far to 0.
    void SetOrtho(float top, float bottom, float left, float right, float zNear, float zFar);
    // The view matrix of an eye at e looking at t: rows x, y, z of the camera frame, z pointing back at the eye.
    void LookAtForCamera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz);
    // The placement of an object at e facing t; unchanged when t lies within √0.05 of e.
    void LookAtForObject(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz);
    // Texture projections of the lights.
    void SetLightOrtho(float h, float w, float scale, float offset);
    void SetLightPerspective(float fovY, float aspect, float scale, float offset);

    void DbgMtx() const;  // the first three rows through the debug trace

    std::array<float, k_MatrixElements> m{};

    // Extra zoom of the speed effects for SetPerspective, eased by whoever sets it; 0 leaves projections plain.
    // Only the lens-flare pass would set it.
    static inline float s_fExtraSpeedZoom = 0.0f;

private:
    CMatrix* Scratch();  // made on first use

    std::unique_ptr<CMatrix> m_pScratch;
};
