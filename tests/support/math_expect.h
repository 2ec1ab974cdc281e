#pragma once
#include <gtest/gtest.h>

#include "engine/g2_math.h"

// Matrix and vector checks the camera, transform and math tests all make; a failing
// entry reports its row and column so a swapped convention shows at a glance.
inline void ExpectMatNear(const TG2Mat& a, const TG2Mat& b, float eps = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "row " << r << " col " << c;
}

inline void ExpectVecNear(const TG2Vec3& a, const TG2Vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
