// Comparisons of matrices and points against values laid out by hand, row by row.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "Lib3D/math/Matrix.h"

using Rows = std::array<float, k_MatrixElements>;

inline void ExpectMatrixNear(const CMatrix& actual, const Rows& expected, float tolerance) {
    for (int i = 0; i < k_MatrixElements; ++i) {
        EXPECT_NEAR(actual.m[i], expected[i], tolerance) << "element " << i;
    }
}

inline void ExpectPointNear(const float* actual, float x, float y, float z, float tolerance) {
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}
