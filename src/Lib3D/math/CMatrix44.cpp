// The fixed-point matrix: definitions, products and the inverse rotation.
#include "Lib3D/math/CMatrix44.h"

#include <utility>

using namespace Lib3D_NameSpace;

namespace {

constexpr int32_t k_Scale256Shift = 8;  // Scale takes s/256

// Element of row r, column c of the rotation.
constexpr int32_t At(int32_t row, int32_t col) { return 3 * col + row; }

// (a × b) into out; out may be a or b, since it is built in a copy first.
void Multiply(const CMatrix44& a, const CMatrix44& b, CMatrix44& out) {
    CMatrix44 r;
    for (int32_t col = 0; col < 3; ++col) {
        for (int32_t row = 0; row < 3; ++row) {
            // The three products are added at full precision and shifted once, so rounding happens
            // once per element, towards minus infinity: a sum of −1 gives −1, not 0.
            const int32_t sum =
                Add32(Add32(Mul32(a.e[At(row, 0)], b.e[At(0, col)]), Mul32(a.e[At(row, 1)], b.e[At(1, col)])),
                      Mul32(a.e[At(row, 2)], b.e[At(2, col)]));
            r.e[At(row, col)] = sum >> k_FixedShift;
        }
    }
    for (int32_t row = 0; row < 3; ++row) {
        // An element of 4096 times a coordinate of 524288 is 2^31, which wraps, so coordinates
        // must stay below that.
        const int32_t sum = Add32(Add32(Mul32(a.e[At(row, 0)], b.e[k_MatrixTranslation]),
                                        Mul32(a.e[At(row, 1)], b.e[k_MatrixTranslation + 1])),
                                  Mul32(a.e[At(row, 2)], b.e[k_MatrixTranslation + 2]));
        // The translation of a is already in world units, so it is added after the shift.
        r.e[k_MatrixTranslation + row] = Add32(sum >> k_FixedShift, a.e[k_MatrixTranslation + row]);
    }
    out = r;
}

}  // namespace

CMatrix44& CMatrix44::LoadIdentity() { return DefScale(k_FixedOne); }

CMatrix44& CMatrix44::Load(const CMatrix44* m) {
    e = m->e;
    return *this;
}

CMatrix44& CMatrix44::DefScale(int32_t s) {
    e = {s, 0, 0, 0, s, 0, 0, 0, s, 0, 0, 0};
    return *this;
}

CMatrix44& CMatrix44::DefTranslate(int32_t x, int32_t y, int32_t z) {
    LoadIdentity();
    e[k_MatrixTranslation] = x;
    e[k_MatrixTranslation + 1] = y;
    e[k_MatrixTranslation + 2] = z;
    return *this;
}

CMatrix44& CMatrix44::DefRotateX(int32_t angle) {
    // Cos12(1024) reads the same table entry as Sin12(1536), −4095, so a half turn falls one unit
    // short of −1.0 and chains of products slowly lose exact unit length.
    const int32_t c = Cos12(angle);
    const int32_t s = Sin12(angle);
    e = {k_FixedOne, 0, 0, 0, c, s, 0, -s, c, 0, 0, 0};
    return *this;
}

CMatrix44& CMatrix44::DefRotateY(int32_t angle) {
    const int32_t c = Cos12(angle);
    const int32_t s = Sin12(angle);
    // A quarter turn takes +z to +x, the same sense as the headings of GetYOrient.
    e = {c, 0, -s, 0, k_FixedOne, 0, s, 0, c, 0, 0, 0};
    return *this;
}

CMatrix44& CMatrix44::DefRotateZ(int32_t angle) {
    const int32_t c = Cos12(angle);
    const int32_t s = Sin12(angle);
    // A quarter turn takes +x to +y.
    e = {c, s, 0, -s, c, 0, 0, 0, k_FixedOne, 0, 0, 0};
    return *this;
}

CMatrix44& CMatrix44::Mult(const CMatrix44* m) {
    // This matrix is both input and output, which works only because Multiply writes its result
    // last; m may be this matrix too.
    Multiply(*this, *m, *this);
    return *this;
}

CMatrix44& CMatrix44::GetProduct(const CMatrix44* a, const CMatrix44* b) {
    Multiply(*a, *b, *this);
    return *this;
}

CMatrix44& CMatrix44::MultFlipX(const CMatrix44* m) {
    // F·m·F negates the elements that mix x with y or z, and the x of the translation.
    CMatrix44 mirrored = *m;
    // The diagonal and the y-z pair keep their signs because the two flips cancel or do not touch
    // them. A pure translation of (100, 5, 0) is applied as (−100, 5, 0).
    for (const int32_t i : {At(1, 0), At(2, 0), At(0, 1), At(0, 2), k_MatrixTranslation}) {
        mirrored.e[i] = Sub32(0, mirrored.e[i]);
    }
    return Mult(&mirrored);
}

CMatrix44& CMatrix44::RotateX(int32_t angle) {
    CMatrix44 r;
    // The rotation multiplies from the right, so it turns about the matrix's own x axis and leaves
    // the translation unchanged. RotateY and RotateZ work the same way.
    return Mult(&r.DefRotateX(angle));
}

CMatrix44& CMatrix44::RotateY(int32_t angle) {
    CMatrix44 r;
    return Mult(&r.DefRotateY(angle));
}

CMatrix44& CMatrix44::RotateZ(int32_t angle) {
    CMatrix44 r;
    return Mult(&r.DefRotateZ(angle));
}

CMatrix44& CMatrix44::Scale(int32_t s) {
    CMatrix44 r;
    // 256 gives 4096 and 128 gives 2048, half size. The product wraps once s reaches 524288.
    return Mult(&r.DefScale(Mul32(s, k_FixedOne) >> k_Scale256Shift));
}

CMatrix44& CMatrix44::Translate(int32_t x, int32_t y, int32_t z) {
    // Has the effect of Mult with a DefTranslate matrix, without recomputing the rotation. The
    // rows read only rotation elements, so updating one translation element cannot disturb the
    // next.
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t sum = Add32(Add32(Mul32(e[At(row, 0)], x), Mul32(e[At(row, 1)], y)), Mul32(e[At(row, 2)], z));
        e[k_MatrixTranslation + row] = Add32(e[k_MatrixTranslation + row], sum >> k_FixedShift);
    }
    return *this;
}

CMatrix44& CMatrix44::Translate(const Vector4s* v) { return Translate(v->x, v->y, v->z); }

CMatrix44& CMatrix44::Translate(const Vector4s& v) { return Translate(v.x, v.y, v.z); }

CMatrix44& CMatrix44::Transpose() {
    // Swapping across the diagonal inverts a pure rotation, but with the translation kept the
    // whole matrix is not the inverse unless that translation is zero.
    std::swap(e[At(1, 0)], e[At(0, 1)]);
    std::swap(e[At(2, 0)], e[At(0, 2)]);
    std::swap(e[At(2, 1)], e[At(1, 2)]);
    return *this;
}

CMatrix44& CMatrix44::ProjectToXZ() {
    // Clears row 1 of the rotation but not e10, so every transformed point lands at height e10.
    // The matrix can no longer be inverted.
    e[At(1, 0)] = 0;
    e[At(1, 1)] = 0;
    e[At(1, 2)] = 0;
    return *this;
}

void CMatrix44::InvRotateVector(const Vector4s* in, Vector4s* out) const {
    // Row r of Rᵀ is column r of R: elements 3r, 3r + 1, 3r + 2.
    int32_t result[3] = {};
    for (int32_t col = 0; col < 3; ++col) {
        const int32_t sum =
            Add32(Add32(Mul32(e[At(0, col)], in->x), Mul32(e[At(1, col)], in->y)), Mul32(e[At(2, col)], in->z));
        result[col] = sum >> k_FixedShift;
    }
    // Written only after all three sums, so in and out may be the same vector. The translation
    // takes no part: to bring a point back, subtract it first.
    out->x = result[0];
    out->y = result[1];
    out->z = result[2];
}

int32_t Component(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    // Each product is shifted before the next, so the low bits are dropped at every stage. With a
    // = b = d = 2048, c = 4096 and e = 1024, the terms are 512 and 1024, giving 1536.
    return Add32(FixMul(FixMul(a, b), Sub32(k_FixedOne, d)), FixMul(c, e));
}
