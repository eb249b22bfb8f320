// The 12-bit fixed-point 3×4 matrix of the simulation side: a 3×3 rotation (and scale) with 4096 = 1.0 and a
// translation in world units. It maps a point p to (R·p) / 4096 + t. The cars build their orientation with it
// and the minimap its view; every product is summed in 32 bits and then shifted by 12.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/math/FixedVector.h"

constexpr int32_t k_Matrix44Elements = 12;
constexpr int32_t k_MatrixTranslation = 9;  // e9, e10, e11

class CMatrix44 {
public:
    // e0-e8 the rotation column by column (R[row][col] = e[3·col + row]), e9-e11 the translation. A new matrix
    // is all zero; the Def and Load operations fill every element.
    std::array<int32_t, k_Matrix44Elements> e{};

    // --- Definitions: each overwrites all twelve elements ---------------------------------------------------
    CMatrix44& LoadIdentity();
    CMatrix44& Load(const CMatrix44* m);
    CMatrix44& DefScale(int32_t s);  // s on the diagonal, every other element 0
    CMatrix44& DefTranslate(int32_t x, int32_t y, int32_t z);
    CMatrix44& DefRotateX(int32_t angle);  // columns (4096, 0, 0), (0, cos, sin), (0, −sin, cos)
    CMatrix44& DefRotateY(int32_t angle);  // columns (cos, 0, −sin), (0, 4096, 0), (sin, 0, cos)
    CMatrix44& DefRotateZ(int32_t angle);  // columns (cos, sin, 0), (−sin, cos, 0), (0, 0, 4096)

    // --- Products: this = this × m, so m acts first on a point ---------------------------------------------
    CMatrix44& Mult(const CMatrix44* m);
    CMatrix44& GetProduct(const CMatrix44* a, const CMatrix44* b);  // this = a × b
    CMatrix44& MultFlipX(const CMatrix44* m);  // this × (F·m·F), F = diag(−1, 1, 1): m mirrored in x
    CMatrix44& RotateX(int32_t angle);
    CMatrix44& RotateY(int32_t angle);
    CMatrix44& RotateZ(int32_t angle);
    CMatrix44& Scale(int32_t s);  // a uniform scale of s/256
    // t += (R·(x, y, z)) >> 12: a translation applied before this matrix.
    CMatrix44& Translate(int32_t x, int32_t y, int32_t z);
    CMatrix44& Translate(const Vector4s* v);
    CMatrix44& Translate(const Vector4s& v);

    // --- In place and queries --------------------------------------------------------------------------------
    CMatrix44& Transpose();    // the 3×3 part; the translation stays
    CMatrix44& ProjectToXZ();  // e1 = e4 = e7 = 0: no rotated point keeps a y component
    // out = (Rᵀ·in) >> 12 for x, y, z: the inverse rotation of an orthonormal matrix; out.w is left alone.
    void InvRotateVector(const Vector4s* in, Vector4s* out) const;
    bool operator==(const CMatrix44& m) const { return e == m.e; }
};

// (((a·b) >> 12)·(4096 − d) >> 12) + ((c·e) >> 12): one term of an axis-angle rotation (offered, not called).
int32_t Component(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
