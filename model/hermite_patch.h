// Bicubic Hermite patches: the basis, the geometry matrices taken from four
// points, the coefficient matrices C = M G M^T per axis and the evaluation
// at (s, t). Matrices are 16 f32, row-major (element (i, j) at 4 i + j);
// vectors are 4 f32. Every function does nothing when a pointer is null.
#pragma once

#include <cstdint>

struct PointRecord;

typedef float PatchMatrix[16];
typedef float PatchVector[4];

// M: rows [2 -2 1 1], [-3 3 -2 -1], [0 0 1 0], [1 0 0 0].
void SetHermiteBasis(float* m);
// M^T.
void SetHermiteBasisTransposed(float* m);
// c = a b. c may be a or b.
void MultiplyMatrix4(const float* a, const float* b, float* c);
// out = v a (row vector times matrix). out may be v.
void MultiplyVectorMatrix4(const float* v, const float* a, float* out);
// a . b; 0 when either is null.
float DotProduct4(const float* a, const float* b);
// S = [s^3 s^2 s 1], T = [t^3 t^2 t 1].
void BuildParameterVectors(float* S, float* T, float s, float t);
// Corners of one outline visited P1, P2, P4, P3 with their tangents along it.
void BuildPatchGeometry(float* gx, float* gy, float* gz, const PointRecord* p1,
                        const PointRecord* p2, const PointRecord* p3, const PointRecord* p4);
// P1, P2 on one ring and P3, P4 on the next; auxVector is the tangent along
// the ring, the outgoing / incoming tangents run from ring to ring.
void BuildPatchGeometryWithTwist(float* gx, float* gy, float* gz, const PointRecord* p1,
                                 const PointRecord* p2, const PointRecord* p3,
                                 const PointRecord* p4);
// Builds G by the form flag (set: with the fourth triple), then per axis
// scratch = M G and C = scratch M^T. The step counts are not used.
void BuildPatchCoefficients(float* gx, float* gy, float* gz, const float* m, const float* mt,
                            float* scratch, float* cx, float* cy, float* cz,
                            const PointRecord* p1, const PointRecord* p2,
                            const PointRecord* p3, const PointRecord* p4, uint8_t twistForm,
                            int16_t sSteps, int16_t tSteps);
// Builds S and T, then each coordinate as (S C) . T.
void EvaluatePatchPoint(const float* cx, const float* cy, const float* cz, float* S, float* T,
                        float s, float t, float* x, float* y, float* z);

// Normal computation that no path of the system reaches.
// The partial derivatives of S C T^T at (s, t).
void EvaluatePatchTangents(const float* c, float s, float t, float* ds, float* dt);
// Cross product of the tangents at (s + 0.01, t + 0.01), rotated into view.
void EvaluatePatchNormal(const float* cx, const float* cy, const float* cz, float s, float t,
                         float* nx, float* ny, float* nz);
// (a, b, c) x (d, e, f), then RotateVectorToView.
void CrossProductToView(float a, float b, float c, float d, float e, float f,
                        float* x, float* y, float* z);
// ProjectPoint without zoom: rotated like a point, view centre included.
void RotateVectorToView(float* x, float* y, float* z);
