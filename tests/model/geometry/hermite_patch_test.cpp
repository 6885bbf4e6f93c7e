/*
 * Checks bicubic Hermite patches from the matrix helpers up to points, tangents and normals on the
 * surface. Four corner points are turned into one coefficient matrix per axis, and the evaluators
 * then read those matrices at (s, t). The fixture therefore fills the two basis matrices before a
 * test calls Build, and Build has to come before At. Parameter t runs from P1 to P2 and s from P1
 * to P3. Normals also depend on the global view rotation, which is reset at the start of the tests
 * that use it.
 */
#include "model/hermite_patch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "model/geometry.h"

namespace {

// Compares exactly, which works because the matrices checked here hold small whole numbers that a
// float represents without rounding.
void ExpectMatrix(const float* actual, const float (&expected)[16]) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual[i], expected[i]) << "element " << i;
}

TEST(PatchMatrices, BasisProducts) {
    PatchMatrix m, mt, product;
    SetHermiteBasis(m);
    SetHermiteBasisTransposed(mt);
    ExpectMatrix(m, {2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0});
    ExpectMatrix(mt, {2, -3, 0, 1, -2, 3, 0, 0, 1, -2, 1, 0, 1, -1, 0, 0});
    // Matrices are stored row by row. The first element is row 0 of the basis times itself: 4 + 4
    // + 1 + 1 = 10.
    MultiplyMatrix4(m, mt, product);
    ExpectMatrix(product, {10, -15, 1, 2, -15, 23, -2, -3, 1, -2, 1, 0, 2, -3, 0, 1});
    const PatchMatrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MultiplyMatrix4(m, identity, product);
    ExpectMatrix(product, {2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0});
    // In place: m = m * mt.
    MultiplyMatrix4(m, mt, m);
    // Destination and left operand are the same matrix here, so the product has to be formed
    // without overwriting elements that are still to be read.
    ExpectMatrix(m, {10, -15, 1, 2, -15, 23, -2, -3, 1, -2, 1, 0, 2, -3, 0, 1});
}

TEST(PatchMatrices, VectorsAndDotProduct) {
    PatchVector S, T;
    // Each vector holds the cube, the square, the parameter itself and 1. The product below is
    // 0.125*8 + 0.25*4 + 0.5*2 + 1 = 4.
    BuildParameterVectors(S, T, 0.5f, 2.0f);
    EXPECT_EQ(S[0], 0.125f);
    EXPECT_EQ(S[1], 0.25f);
    EXPECT_EQ(S[2], 0.5f);
    EXPECT_EQ(S[3], 1.0f);
    EXPECT_EQ(T[0], 8.0f);
    EXPECT_EQ(T[1], 4.0f);
    EXPECT_EQ(DotProduct4(S, T), 4.0f);
    EXPECT_EQ(DotProduct4(S, nullptr), 0.0f);
    PatchMatrix m;
    SetHermiteBasis(m);
    PatchVector row;
    const PatchVector e4 = {0, 0, 0, 1};
    // The vector stands on the left, so this picks the last row of the basis, 1 0 0 0. Multiplied
    // from the right it would pick the last column, 1 -1 0 0, and the check on row[1] would fail.
    MultiplyVectorMatrix4(e4, m, row);
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[1], 0);
}

// The record is zeroed first, so fields other than the four vectors are zero. The two pointer
// arrays are matched by index and must keep the same order.
PointRecord MakePoint(Vec3 position, Vec3 in, Vec3 out, Vec3 aux = {0, 0, 0}) {
    PointRecord p{};
    const Vec3* sources[4] = {&position, &in, &out, &aux};
    float* targets[4] = {p.position, p.inTangent, p.outTangent, p.auxVector};
    for (int i = 0; i < 4; ++i) {
        targets[i][0] = sources[i]->x;
        targets[i][1] = sources[i]->y;
        targets[i][2] = sources[i]->z;
    }
    return p;
}

class Patch : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCamera();
        SetHermiteBasis(m);
        SetHermiteBasisTransposed(mt);
    }
    void Build(const PointRecord& p1, const PointRecord& p2, const PointRecord& p3,
               const PointRecord& p4, uint8_t twist) {
        BuildPatchCoefficients(gx, gy, gz, m, mt, scratch, cx, cy, cz, &p1, &p2, &p3, &p4, twist,
                               0, 0);
    }
    Vec3 At(float s, float t) {
        Vec3 v{};
        EvaluatePatchPoint(cx, cy, cz, S, T, s, t, &v.x, &v.y, &v.z);
        return v;
    }
    PatchMatrix m, mt, gx, gy, gz, scratch, cx, cy, cz;
    PatchVector S, T;
    // A curved patch with every tangent different.
    PointRecord p1 = MakePoint({0, 0, 0}, {1, 2, 3}, {4, 5, 6});
    PointRecord p2 = MakePoint({10, 1, 0}, {-2, 1, 0}, {3, 0, -1});
    PointRecord p3 = MakePoint({0, 2, 10}, {0, 1, 5}, {2, 2, 2});
    PointRecord p4 = MakePoint({10, 3, 10}, {1, -1, 1}, {-3, 0, 4});
};

void ExpectPosition(const Vec3& v, const PointRecord& p) {
    EXPECT_FLOAT_EQ(v.x, p.position[0]);
    EXPECT_FLOAT_EQ(v.y, p.position[1]);
    EXPECT_FLOAT_EQ(v.z, p.position[2]);
}

TEST_F(Patch, PlainFormHitsItsFourCornersAndEdgeTangents) {
    Build(p1, p2, p3, p4, 0);
    ExpectPosition(At(0, 0), p1);
    ExpectPosition(At(0, 1), p2);
    ExpectPosition(At(1, 0), p3);
    ExpectPosition(At(1, 1), p4);
    // Edge t from P1 leaves along P1's outgoing tangent; edge s from P2
    // along P2's outgoing tangent.
    float ds, dt;
    // At (0, 0) dt is the x part of P1's tangent, 4; at (0, 1) ds is the z part of P2's, -1. A
    // call takes one coefficient matrix and so answers for a single axis.
    EvaluatePatchTangents(cx, 0, 0, &ds, &dt);
    EXPECT_FLOAT_EQ(dt, p1.outTangent[0]);
    EvaluatePatchTangents(cz, 0, 1, &ds, &dt);
    EXPECT_FLOAT_EQ(ds, p2.outTangent[2]);
}

TEST_F(Patch, TwistFormOfADegeneratePatchIsTheSegment) {
    PointRecord a = MakePoint({1, 2, 3}, {9, 9, 9}, {30, -10, 5}, {7, 7, 7});
    PointRecord b = MakePoint({20, -4, 8}, {0, 25, -5}, {9, 9, 9}, {7, 7, 7});
    // Each end serves as two corners, so t has no extent and s runs from a to b. The 9s and 7s
    // fill vectors that play no part in the segment from a to b; if the edge picked them up, its
    // points would leave the segment.
    Build(a, a, b, b, 1);
    ExpectPosition(At(0, 0), a);
    ExpectPosition(At(1, 0), b);
    for (float s : {0.2f, 0.5f, 0.9f}) {
        Vec3 expected;
        EvaluateSegmentPoint(&a, &b, s, &expected.x, &expected.y, &expected.z);
        Vec3 actual = At(s, 0);
        EXPECT_NEAR(actual.x, expected.x, 1e-4) << s;
        EXPECT_NEAR(actual.y, expected.y, 1e-4) << s;
        EXPECT_NEAR(actual.z, expected.z, 1e-4) << s;
    }
}

TEST_F(Patch, TangentsMatchFiniteDifferences) {
    Build(p1, p2, p3, p4, 0);
    // Dividing by 2h = 0.002 magnifies the float rounding of y by 500. A much smaller h would
    // drown the slope in noise, and the tolerance of 0.02 leaves room for it.
    const float h = 1e-3f, s = 0.3f, t = 0.6f;
    float ds, dt;
    EvaluatePatchTangents(cy, s, t, &ds, &dt);
    EXPECT_NEAR(ds, (At(s + h, t).y - At(s - h, t).y) / (2 * h), 0.02);
    EXPECT_NEAR(dt, (At(s, t + h).y - At(s, t - h).y) / (2 * h), 0.02);
}

TEST_F(Patch, NormalOfAFlatPatchIsVertical) {
    // A flat square in y = 0 (no tangents): the normal points along y.
    PointRecord f1 = MakePoint({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    PointRecord f2 = MakePoint({10, 0, 0}, {0, 0, 0}, {0, 0, 0});
    PointRecord f3 = MakePoint({0, 0, 10}, {0, 0, 0}, {0, 0, 0});
    PointRecord f4 = MakePoint({10, 0, 10}, {0, 0, 0}, {0, 0, 0});
    Build(f1, f2, f3, f4, 0);
    float nx, ny, nz;
    // With zero tangents the slope along each parameter is proportional to 6t(1 - t), which is 0
    // at the corners, so the normal must be sampled inside the patch. The check for more than 1
    // shows that the result is not scaled to unit length.
    EvaluatePatchNormal(cx, cy, cz, 0.4f, 0.4f, &nx, &ny, &nz);
    EXPECT_NEAR(nx, 0, 1e-4);
    EXPECT_NEAR(nz, 0, 1e-4);
    EXPECT_GT(std::fabs(ny), 1.0f);
    // Rotated into the top view the vertical normal lies along view z.
    gViewTrig[kTrigCosTilt] = 0, gViewTrig[kTrigSinTilt] = 1;
    float vx, vy, vz;
    // Patch and parameters are unchanged and the view alone differs, so the y part has to move to
    // view z with its sign reversed.
    EvaluatePatchNormal(cx, cy, cz, 0.4f, 0.4f, &vx, &vy, &vz);
    EXPECT_NEAR(vy, 0, 1e-4);
    EXPECT_FLOAT_EQ(vz, -ny);
}

TEST(PatchCross, CrossProduct) {
    // A plain TEST has no SetUp, and the tilt set by the flat patch test stays in the global, so
    // the camera has to be reset here.
    ResetCamera();
    float x, y, z;
    CrossProductToView(1, 0, 0, 0, 1, 0, &x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 1);
    // 3*7 - 4*6 = -3, 4*5 - 2*7 = 6 and 2*6 - 3*5 = -3.
    CrossProductToView(2, 3, 4, 5, 6, 7, &x, &y, &z);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(z, -3);
}

}  // namespace
