// Exact expectations for geometry values: every component compared with ==,
// because the float steps that produce them are exactly defined.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <quorvane/geom/types.h>

inline void expectPoint(const quorvane::Point3& got, const quorvane::Point3& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
}

inline void expectVector(const quorvane::Vector4& got, const quorvane::Vector4& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
    EXPECT_EQ(got.w, want.w) << what;
}

inline void expectMatrix(const quorvane::Matrix4& got, const quorvane::Matrix4& want, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(got.m[i][j], want.m[i][j]) << what << " [" << i << "][" << j << "]";
}
