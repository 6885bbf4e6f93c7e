/*
 * Turns four corner points with their tangents into a smooth surface patch that can be sampled at
 * any (s, t). Per axis, the corner data are arranged into a geometry matrix, which is multiplied
 * by the basis on both sides to give a coefficient matrix. That matrix depends only on the
 * corners, so it is built once and then evaluated for as many parameters as needed. The tangent
 * and normal functions work from the same coefficients, and the normal also depends on the current
 * view rotation.
 */
#include "model/hermite_patch.h"

#include <cstring>

#include "model/camera.h"
#include "model/records.h"

namespace {

// Each column holds the cubic that weights one geometry entry. Column 0 is 2s^3 - 3s^2 + 1, which
// is 1 at s = 0 and 0 at s = 1, so the patch passes exactly through its corners.
const float kHermiteBasis[16] = {2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0};

// One coordinate of a point's four triples.
struct Corner {
    float position, inTangent, outTangent, aux;
};

Corner CornerAxis(const PointRecord* p, int axis) {
    return {p->position[axis], p->inTangent[axis], p->outTangent[axis], p->auxVector[axis]};
}

// Rows 0 and 1 are the edges P1-P2 (s = 0) and P3-P4 (s = 1), with t running along them; rows 2
// and 3 hold the tangents in s. The outline runs P1, P2, P4, P3 and back, so it crosses P4-P3 and
// P3-P1 against the parameters, and the tangents of those two edges are negated. The four zeros
// are the mixed derivatives.
void FillPlainGeometry(float* g, const Corner& p1, const Corner& p2, const Corner& p3,
                       const Corner& p4) {
    const float rows[16] = {p1.position,    p2.position,   p1.outTangent, p2.inTangent,
                            p3.position,    p4.position,   -p3.inTangent, -p4.outTangent,
                            -p1.inTangent,  p2.outTangent, 0,             0,
                            -p3.outTangent, p4.inTangent,  0,             0};
    std::memcpy(g, rows, sizeof rows);
}

// No signs change here, unlike in the plain form: both rings run the same way, and the tangents
// between them already point from the first ring to the next. The mixed derivatives are zero in
// this form too.
void FillTwistGeometry(float* g, const Corner& p1, const Corner& p2, const Corner& p3,
                       const Corner& p4) {
    const float rows[16] = {p1.position,   p2.position,   p1.aux, p2.aux,
                            p3.position,   p4.position,   p3.aux, p4.aux,
                            p1.outTangent, p2.outTangent, 0,      0,
                            p3.inTangent,  p4.inTangent,  0,      0};
    std::memcpy(g, rows, sizeof rows);
}

template <typename Fill>
void BuildGeometry(Fill fill, float* gx, float* gy, float* gz, const PointRecord* p1,
                   const PointRecord* p2, const PointRecord* p3, const PointRecord* p4) {
    if (!gx || !gy || !gz || !p1 || !p2 || !p3 || !p4) return;
    float* g[3] = {gx, gy, gz};
    for (int axis = 0; axis < 3; ++axis) {
        fill(g[axis], CornerAxis(p1, axis), CornerAxis(p2, axis), CornerAxis(p3, axis),
             CornerAxis(p4, axis));
    }
}

// (S C) . T with u in place of S and v in place of T.
float EvaluateForm(const float* u, const float* c, const float* v) {
    PatchVector uc;
    MultiplyVectorMatrix4(u, c, uc);
    return DotProduct4(uc, v);
}

}  // namespace

void SetHermiteBasis(float* m) {
    if (!m) return;
    std::memcpy(m, kHermiteBasis, sizeof kHermiteBasis);
}

void SetHermiteBasisTransposed(float* m) {
    if (!m) return;
    for (int i = 0; i < 4; ++i) {
        // Swaps row and column while copying: m[1] takes kHermiteBasis[4], which is -3.
        for (int j = 0; j < 4; ++j) m[4 * i + j] = kHermiteBasis[4 * j + i];
    }
}

void MultiplyMatrix4(const float* a, const float* b, float* c) {
    if (!a || !b || !c) return;
    // The result is collected apart from c because c may be one of the inputs, whose elements are
    // still read for later rows.
    PatchMatrix product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum = static_cast<float>(sum + static_cast<double>(a[4 * i + k]) * b[4 * k + j]);
            }
            product[4 * i + j] = sum;
        }
    }
    std::memcpy(c, product, sizeof product);
}

void MultiplyVectorMatrix4(const float* v, const float* a, float* out) {
    if (!v || !a || !out) return;
    PatchVector product;
    for (int j = 0; j < 4; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            sum = static_cast<float>(sum + static_cast<double>(v[k]) * a[4 * k + j]);
        }
        product[j] = sum;
    }
    std::memcpy(out, product, sizeof product);
}

float DotProduct4(const float* a, const float* b) {
    if (!a || !b) return 0.0f;
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) sum = static_cast<float>(sum + static_cast<double>(a[k]) * b[k]);
    return sum;
}

// For s = 0.5, S becomes [0.125, 0.25, 0.5, 1]. The order from cubic to constant must match the
// rows of the basis.
void BuildParameterVectors(float* S, float* T, float s, float t) {
    if (!S || !T) return;
    float s2 = static_cast<float>(static_cast<double>(s) * s);
    float t2 = static_cast<float>(static_cast<double>(t) * t);
    S[0] = static_cast<float>(static_cast<double>(s2) * s);
    S[1] = s2;
    S[2] = s;
    S[3] = 1.0f;
    T[0] = static_cast<float>(static_cast<double>(t2) * t);
    T[1] = t2;
    T[2] = t;
    T[3] = 1.0f;
}

void BuildPatchGeometry(float* gx, float* gy, float* gz, const PointRecord* p1,
                        const PointRecord* p2, const PointRecord* p3, const PointRecord* p4) {
    BuildGeometry(FillPlainGeometry, gx, gy, gz, p1, p2, p3, p4);
}

void BuildPatchGeometryWithTwist(float* gx, float* gy, float* gz, const PointRecord* p1,
                                 const PointRecord* p2, const PointRecord* p3,
                                 const PointRecord* p4) {
    BuildGeometry(FillTwistGeometry, gx, gy, gz, p1, p2, p3, p4);
}

// m must be the basis and mt its transpose; neither is checked. scratch is overwritten for each
// axis and must not overlap the other matrices, since m, mt and the remaining geometry are still
// read after it is written.
void BuildPatchCoefficients(float* gx, float* gy, float* gz, const float* m, const float* mt,
                            float* scratch, float* cx, float* cy, float* cz,
                            const PointRecord* p1, const PointRecord* p2,
                            const PointRecord* p3, const PointRecord* p4, uint8_t twistForm,
                            int16_t, int16_t) {
    if (!gx || !gy || !gz || !m || !mt || !scratch || !cx || !cy || !cz || !p1 || !p2 ||
        !p3 || !p4) {
        return;
    }
    if (twistForm) {
        BuildPatchGeometryWithTwist(gx, gy, gz, p1, p2, p3, p4);
    } else {
        BuildPatchGeometry(gx, gy, gz, p1, p2, p3, p4);
    }
    const float* g[3] = {gx, gy, gz};
    float* c[3] = {cx, cy, cz};
    for (int axis = 0; axis < 3; ++axis) {
        MultiplyMatrix4(m, g[axis], scratch);
        MultiplyMatrix4(scratch, mt, c[axis]);
    }
}

// S and T are the caller's work space and hold the power vectors of (s, t) afterwards. A null
// pointer leaves the outputs unset.
void EvaluatePatchPoint(const float* cx, const float* cy, const float* cz, float* S, float* T,
                        float s, float t, float* x, float* y, float* z) {
    if (!cx || !cy || !cz || !S || !T || !x || !y || !z) return;
    BuildParameterVectors(S, T, s, t);
    *x = EvaluateForm(S, cx, T);
    *y = EvaluateForm(S, cy, T);
    *z = EvaluateForm(S, cz, T);
}

void EvaluatePatchTangents(const float* c, float s, float t, float* ds, float* dt) {
    if (!c || !ds || !dt) return;
    PatchVector S, T;
    BuildParameterVectors(S, T, s, t);
    // The derivative of [s^3 s^2 s 1] is [3s^2 2s 1 0]; S[1] already holds s^2. For s = 0.5 this
    // gives [0.75, 1, 1, 0].
    const PatchVector dS = {static_cast<float>(3.0 * S[1]), static_cast<float>(2.0 * s), 1.0f,
                            0.0f};
    const PatchVector dT = {static_cast<float>(3.0 * T[1]), static_cast<float>(2.0 * t), 1.0f,
                            0.0f};
    *ds = EvaluateForm(dS, c, T);
    *dt = EvaluateForm(S, c, dT);
}

// Takes both tangents on each axis and crosses the s direction with the t direction. The result is
// not scaled to length 1.
void EvaluatePatchNormal(const float* cx, const float* cy, const float* cz, float s, float t,
                         float* nx, float* ny, float* nz) {
    if (!cx || !cy || !cz || !nx || !ny || !nz) return;
    float sa = static_cast<float>(s + 0.01);
    float ta = static_cast<float>(t + 0.01);
    float xs, xt, ys, yt, zs, zt;
    EvaluatePatchTangents(cx, sa, ta, &xs, &xt);
    EvaluatePatchTangents(cy, sa, ta, &ys, &yt);
    EvaluatePatchTangents(cz, sa, ta, &zs, &zt);
    CrossProductToView(xs, ys, zs, xt, yt, zt, nx, ny, nz);
}

// The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1) before the
// rotation, and swapping them gives (0, 0, -1).
void CrossProductToView(float a, float b, float c, float d, float e, float f,
                        float* x, float* y, float* z) {
    if (!x || !y || !z) return;
    *x = static_cast<float>(static_cast<double>(b) * f - static_cast<double>(c) * e);
    *y = static_cast<float>(-(static_cast<double>(a) * f - static_cast<double>(c) * d));
    *z = static_cast<float>(static_cast<double>(a) * e - static_cast<double>(b) * d);
    RotateVectorToView(x, y, z);
}

// Reads gViewTrig and gViewCentre, so these must be set for the current view before the call.
void RotateVectorToView(float* x, float* y, float* z) {
    ProjectPoint(x, y, z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                 gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                 gViewCentre[1], gViewCentre[2], 0);
}
