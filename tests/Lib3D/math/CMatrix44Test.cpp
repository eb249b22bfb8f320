// The fixed-point matrix. Elements are listed e0..e11: three rotation columns, then the translation.
// sin and cos of 256 (45°) are both 2896; sin(512) = 4096, cos(512) = 0; sin(1536) = −4095, cos(1536) = 0.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Lib3D/math/CMatrix44.h"

namespace {

using Elements = std::array<int32_t, k_Matrix44Elements>;

CMatrix44 Make(const Elements& e) {
    CMatrix44 m;
    m.e = e;
    return m;
}

}  // namespace

TEST(CMatrix44, DefinitionsFillEveryElement) {
    const Elements full = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    CMatrix44 m = Make(full);
    EXPECT_EQ(m.DefRotateY(1536).e, (Elements{0, 0, 4095, 0, 4096, 0, -4095, 0, 0, 0, 0, 0}));
    m = Make(full);
    EXPECT_EQ(m.DefRotateY(512).e, (Elements{0, 0, -4096, 0, 4096, 0, 4096, 0, 0, 0, 0, 0}));
    m = Make(full);
    EXPECT_EQ(m.DefRotateX(512).e, (Elements{4096, 0, 0, 0, 0, 4096, 0, -4096, 0, 0, 0, 0}));
    m = Make(full);
    EXPECT_EQ(m.DefRotateZ(512).e, (Elements{0, 4096, 0, -4096, 0, 0, 0, 0, 4096, 0, 0, 0}));
    m = Make(full);
    EXPECT_EQ(m.DefTranslate(1, -2, 3).e, (Elements{4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 1, -2, 3}));
    m = Make(full);
    EXPECT_EQ(m.DefScale(7).e, (Elements{7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0}));
    m = Make(full);
    EXPECT_EQ(m.LoadIdentity().e, (Elements{4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0}));
    const CMatrix44 source = Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(m.Load(&source).e, source.e);
}

TEST(CMatrix44, ProductsActRightToLeft) {
    // Ry(512)·Rx(512): Rx takes y to z, Ry takes z to x, so the product's second column is +x.
    CMatrix44 m;
    m.DefRotateY(512).RotateX(512);
    EXPECT_EQ(m.e, (Elements{0, 0, -4096, 4096, 0, 0, 0, -4096, 0, 0, 0, 0}));

    // Each element sums its three products before the shift: Ry(256)·Ry(256) has e6 = (2·2896²) >> 12 =
    // 16773632 >> 12 = 4095 and e2 = −16773632 >> 12 = −4096 (shifting each product first would give 4094).
    m.DefRotateY(256).RotateY(256);
    EXPECT_EQ(m.e, (Elements{0, 0, -4096, 0, 4096, 0, 4095, 0, 0, 0, 0, 0}));

    // The translation: a × b moves by a's rotation of b's translation, then a's own.
    CMatrix44 b;
    b.DefRotateZ(512).Translate(100, 0, 0);  // Rz(512)·(100, 0, 0) = (0, 100, 0)
    EXPECT_EQ(b.e, (Elements{0, 4096, 0, -4096, 0, 0, 0, 0, 4096, 0, 100, 0}));
    CMatrix44 a;
    a.DefTranslate(5, 6, 7);
    CMatrix44 product;
    product.GetProduct(&a, &b);
    EXPECT_EQ(product.e, (Elements{0, 4096, 0, -4096, 0, 0, 0, 0, 4096, 5, 106, 7}));
    CMatrix44 c = a;
    c.Mult(&b);
    EXPECT_EQ(c, product);
}

TEST(CMatrix44, TranslateSumsEachRowBeforeTheShift) {
    // Ry(256) rows: (2896, 0, 2896), (0, 4096, 0), (−2896, 0, 2896). (−1, 0, 0): x += −2896 >> 12 = −1,
    // z += 2896 >> 12 = 0. Then (1, 0, 1): x += 5792 >> 12 = 1, z += 0.
    CMatrix44 m;
    m.DefRotateY(256).Translate(-1, 0, 0);
    EXPECT_EQ(m.e[9], -1);
    EXPECT_EQ(m.e[10], 0);
    EXPECT_EQ(m.e[11], 0);
    const Vector4s v(1, 0, 1);
    m.Translate(&v);
    EXPECT_EQ(m.e[9], 0);
    EXPECT_EQ(m.e[11], 0);
    m.Translate(Vector4s(0, 9, 0));
    EXPECT_EQ(m.e[10], 9);
}

TEST(CMatrix44, MirroringAndScaling) {
    // Mirrored in x, a turn about y becomes the opposite turn and the translation's x changes sign.
    CMatrix44 turn;
    turn.DefRotateY(256).e[9] = 10;
    turn.e[10] = 20;
    turn.e[11] = 30;
    CMatrix44 m;
    m.LoadIdentity().MultFlipX(&turn);
    EXPECT_EQ(m.e, (Elements{2896, 0, 2896, 0, 4096, 0, -2896, 0, 2896, -10, 20, 30}));

    // Scale(128) is a scale of one half (2048); the translation of this matrix stays.
    m.DefTranslate(10, 20, 30).Scale(128);
    EXPECT_EQ(m.e, (Elements{2048, 0, 0, 0, 2048, 0, 0, 0, 2048, 10, 20, 30}));
    m.LoadIdentity().Scale(160);  // the minimap's 160/256 = 2560
    EXPECT_EQ(m.e[0], 2560);
    EXPECT_EQ(m.e[8], 2560);
}

TEST(CMatrix44, TransposeProjectAndInverseRotation) {
    CMatrix44 m = Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(m.Transpose().e, (Elements{1, 4, 7, 2, 5, 8, 3, 6, 9, 10, 11, 12}));
    m = Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(m.ProjectToXZ().e, (Elements{1, 0, 3, 4, 0, 6, 7, 0, 9, 10, 11, 12}));

    // Ry(512) takes +x to −z; its inverse takes (0, 0, −4096) back to +x. w is left alone.
    m.DefRotateY(512);
    const Vector4s in(0, 0, -4096);
    Vector4s out(1, 1, 1, 9);
    m.InvRotateVector(&in, &out);
    EXPECT_EQ(out.x, 4096);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.z, 0);
    EXPECT_EQ(out.w, 9);
    // No half-up rounding here: (2896·100) >> 12 = 70, where SelfRotateY gives 71.
    m.DefRotateY(256);
    const Vector4s x100(100, 0, 0);
    m.InvRotateVector(&x100, &out);
    EXPECT_EQ(out.x, 70);
    EXPECT_EQ(out.z, 70);
}

TEST(CMatrix44, EqualityAndComponent) {
    CMatrix44 a;
    CMatrix44 b;
    a.DefRotateZ(100);
    b.DefRotateZ(100);
    EXPECT_TRUE(a == b);
    b.e[11] = 1;
    EXPECT_FALSE(a == b);
    // ((4096·4096) >> 12)·0 + 4096; ((2048·2048) >> 12 = 1024)·4096 >> 12 = 1024, plus (100·4096) >> 12.
    EXPECT_EQ(Component(4096, 4096, 4096, 4096, 4096), 4096);
    EXPECT_EQ(Component(2048, 2048, 100, 0, 4096), 1124);
}
