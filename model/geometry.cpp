/*
 * Computes curve and plane geometry in single precision, with intermediate products held in
 * double. Segment points come from Hermite coefficients built per axis, while segment length goes
 * through the patch routines and adds up chords. The line functions work on slopes and intercepts,
 * with a marker value in place of a vertical slope. Projected bounds read the shared camera
 * values, and the curve step count comes from the active document, so those results change with
 * the view or the design.
 */
#include "model/geometry.h"

#include <cmath>

#include "model/camera.h"
#include "model/document.h"
#include "model/hermite_patch.h"
#include "model/maths.h"
#include "model/records.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansToDegrees = 57.29577951308232;

// Integer part of v + 0.5, saturated to the 16-bit range.
int16_t RoundToInt16(float v) {
    double r = static_cast<double>(v) + 0.5;
    if (!(r > -32768.0)) return r != r ? 0 : -32768;  // NaN gives 0
    if (r >= 32767.0) return 32767;
    // The cast drops the fraction towards zero: 2.6 becomes 3, while -2.6 becomes -2.
    return static_cast<int16_t>(r);
}

// The limit must not be negative. NaN fails both tests and passes through; RoundToInt16 then turns
// it into 0.
float ClampCoordinate(float v, float limit) {
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return v;
}

// The rectangle with the two corners in order (left <= right, top <= bottom).
void SetOrderedRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RECT* rect) {
    rect->left = x0 < x1 ? x0 : x1;
    rect->right = x0 < x1 ? x1 : x0;
    rect->top = y0 < y1 ? y0 : y1;
    rect->bottom = y0 < y1 ? y1 : y0;
}

}  // namespace

// Solves for the cubic whose value and slope are p0 and t0 at t = 0, and p1 and t1 at t = 1.
// Example: p0 = 0, p1 = 1 and both tangents 1 give a = 0, b = 0, c = 1, d = 0, the straight line x
// = t.
void ComputeHermiteCoefficients(float p0, float t0, float p1, float t1,
                                float* a, float* b, float* c, float* d) {
    if (!a || !b || !c || !d) return;
    double P0 = p0, P1 = p1, T0 = t0, T1 = t1;
    *a = static_cast<float>(2.0 * P0 - 2.0 * P1 + T0 + T1);
    *b = static_cast<float>(-3.0 * P0 + 3.0 * P1 - 2.0 * T0 - T1);
    *c = t0;
    *d = p0;
}

void ComputeHermiteCoefficients2(float p0, float p1, float t0, float t1,
                                 float* a, float* b, float* c, float* d) {
    ComputeHermiteCoefficients(p0, t0, p1, t1, a, b, c, d);
}

float EvaluateCubic(float a, float b, float c, float d, float t, float t2, float t3) {
    return static_cast<float>(static_cast<double>(a) * t3 + static_cast<double>(b) * t2 +
                              static_cast<double>(c) * t + d);
}

float EvaluateCubicSlope(float a, float b, float c, float t, float t2) {
    return static_cast<float>(3.0 * a * t2 + 2.0 * b * t + c);
}

void ScaleDifference(float a, float b, float s, float* r) {
    if (!r) return;
    *r = static_cast<float>(static_cast<double>(b) * s - static_cast<double>(a) * s);
}

void ComputeArcHandles(float angle, float r, float* x0, float* tx0, float* tx1, float* x1,
                       float* y0, float* ty0, float* ty1, float* y1) {
    if (!x0 || !tx0 || !tx1 || !x1 || !y0 || !ty0 || !ty1 || !y1) return;
    float h = static_cast<float>(angle / 2.0);
    double cosH = CosF(h);
    double sinH = SinF(h);
    double tanH = std::tan(static_cast<double>(h));
    *x0 = *x1 = static_cast<float>(r * cosH);
    *y0 = static_cast<float>(-r * sinH);
    *y1 = static_cast<float>(r * sinH);
    // These tangents put the curve's middle exactly on the circle: x at t = 0.5 is r cos h + (tx0
    // - tx1) / 8 = r. Example: a quarter arc of radius 1 has end points at x = 0.7071, along =
    // 1.1716, and 0.7071 + 2.3431 / 8 = 1.
    double along = 4.0 * (1.0 - cosH);
    *tx0 = static_cast<float>(along * r);
    *tx1 = static_cast<float>(-along * r);
    // A zero angle has no arc to follow: its tangents have no length.
    *ty0 = *ty1 = tanH == 0.0 ? 0.0f : static_cast<float>(along / tanH * r);
}

void EvaluateSegmentPoint(const PointRecord* a, const PointRecord* b, float t,
                          float* x, float* y, float* z) {
    if (!a || !b || !x || !y || !z) return;
    // The powers are formed once and shared by the three axes.
    float t2 = static_cast<float>(static_cast<double>(t) * t);
    float t3 = static_cast<float>(static_cast<double>(t2) * t);
    float* out[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        float ca, cb, cc, cd;
        ComputeHermiteCoefficients(a->position[axis], a->outTangent[axis], b->position[axis],
                                   b->inTangent[axis], &ca, &cb, &cc, &cd);
        *out[axis] = EvaluateCubic(ca, cb, cc, cd, t, t2, t3);
    }
}

void ComputeProjectedBounds(const float xs[4], const float ys[4], const float zs[4], RECT* rect) {
    if (!xs || !ys || !zs || !rect) return;
    // Control polygon: a, a + a's outgoing tangent, b - b's incoming tangent, b.
    const double sign[4] = {0.0, 1.0, -1.0, 0.0};
    // Entries 1 and 2 are offsets, not points, so each is applied to its own end point. Example:
    // xs = {0, 30, 60, 100} gives the corners 0, 30, 40 and 100. The curve itself needs a third of
    // each tangent, so before projection the full tangents enclose it with room to spare.
    const int base[4] = {0, 0, 3, 3};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        float x = xs[base[i]], y = ys[base[i]], z = zs[base[i]];
        if (i == 1 || i == 2) {
            x = static_cast<float>(x + sign[i] * xs[i]);
            y = static_cast<float>(y + sign[i] * ys[i]);
            z = static_cast<float>(z + sign[i] * zs[i]);
        }
        ProjectPoint(&x, &y, &z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                     gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                     gViewCentre[1], gViewCentre[2], 1);
        if (gPerspectiveOn) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0, 0, 0);
        // The first corner seeds all four limits; the zeros they start with must not count as a
        // point.
        if (i == 0 || x < minX) minX = x;
        if (i == 0 || x > maxX) maxX = x;
        if (i == 0 || y < minY) minY = y;
        if (i == 0 || y > maxY) maxY = y;
    }
    SetOrderedRect(RoundToInt16(ClampCoordinate(minX, 32767.0f)),
                       RoundToInt16(ClampCoordinate(minY, 32767.0f)),
                       RoundToInt16(ClampCoordinate(maxX, 32767.0f)),
                       RoundToInt16(ClampCoordinate(maxY, 32767.0f)), rect);
}

// Callers that divide by the result must test for 0 first, as ComputeCurveSegmentLength does.
int GetCurveSteps() {
    if (!gActiveDocument || !gActiveDocument->settings) return 0;
    int n = gActiveDocument->settings->curveSteps;
    if (n < 1) return 1;
    if (n > 1000) return 1000;
    return n;
}

float ComputeCurveSegmentLength(const PointRecord* a, const PointRecord* b) {
    if (!a || !b) return 0.0f;
    int n = GetCurveSteps();
    if (n == 0) return 0.0f;
    float step = static_cast<float>(1.0 / n);
    PatchMatrix m, mt, gx, gy, gz, scratch, cx, cy, cz;
    PatchVector S, T;
    SetHermiteBasis(m);
    SetHermiteBasisTransposed(mt);
    // Passing a and b twice makes a patch from a single segment, so the length can be walked along
    // s with the other parameter held at 0.
    BuildPatchCoefficients(gx, gy, gz, m, mt, scratch, cx, cy, cz, a, a, b, b, 1,
                           static_cast<int16_t>(n), static_cast<int16_t>(n));
    float total = 0.0f;
    float s = 0.0f;
    for (int i = 0; i < n; ++i) {
        float x0, y0, z0, x1, y1, z1;
        EvaluatePatchPoint(cx, cy, cz, S, T, s, 0.0f, &x0, &y0, &z0);
        // The chord's end uses the same expression that advances s below, so each chord begins
        // exactly where the last one ended. With 4 steps the chords run 0 to 0.25, 0.25 to 0.5 and
        // so on.
        EvaluatePatchPoint(cx, cy, cz, S, T, static_cast<float>(s + static_cast<double>(step)),
                           0.0f, &x1, &y1, &z1);
        total = static_cast<float>(total + static_cast<double>(Distance3D(x0, y0, z0, x1, y1, z1)));
        s = static_cast<float>(s + static_cast<double>(step));
    }
    return total;
}

float Distance2D(float x0, float y0, float x1, float y1) {
    double dx = static_cast<double>(x1) - x0;
    double dy = static_cast<double>(y1) - y0;
    return SqrtF(static_cast<float>(dx * dx + dy * dy));
}

float Distance3D(float x0, float y0, float z0, float x1, float y1, float z1) {
    double dx = static_cast<double>(x1) - x0;
    double dy = static_cast<double>(y1) - y0;
    double dz = static_cast<double>(z1) - z0;
    return SqrtF(static_cast<float>(dx * dx + dy * dy + dz * dz));
}

float AngleOfVector(float x0, float y0, float x1, float y1, float* length) {
    if (!length) return 0.0f;
    *length = Distance2D(x0, y0, x1, y1);
    // A zero vector has no direction, and dividing by its length would give NaN. The length has
    // already been stored as 0.
    if (*length == 0.0f) return 0.0f;
    double cosine = (static_cast<double>(x1) - x0) / *length;
    // The rounded length can fall just short of |dx|; acos needs [-1, 1].
    if (cosine > 1.0) cosine = 1.0;
    if (cosine < -1.0) cosine = -1.0;
    float a = AcosF(static_cast<float>(cosine));
    // The arc cosine covers just half a turn, so y picks the half. Example: (0, 0) to (0, 10) has
    // cosine 0 and a = pi/2; y grows, so the result is 3 pi/2.
    if (y1 <= y0) return a;
    return static_cast<float>(kTwoPi - a);
}

// The minus sign on y matches AngleOfVector, which recovers the angle from the origin to this
// point when r is positive.
void PolarToCartesian(float angle, float r, float* x, float* y) {
    if (!x || !y) return;
    *x = static_cast<float>(static_cast<double>(r) * CosF(angle));
    *y = static_cast<float>(-static_cast<double>(r) * SinF(angle));
}

void RadiansToCompassDegrees(float angle, uint16_t* degrees) {
    if (!degrees) return;
    float deg = static_cast<float>(angle * kRadiansToDegrees);
    if (deg < 0.0f) deg = static_cast<float>(deg + 360.0);
    // Compass degrees run the other way from a quarter turn on. Example: pi is 180 degrees, 90 -
    // 180 = -90, and adding 360 gives 270. A full turn is added once at most here, so angles
    // should lie within one turn.
    float c = static_cast<float>(90.0 - deg);
    if (c < 0.0f) c = static_cast<float>(c + 360.0);
    double r = static_cast<double>(c) + 0.5;
    if (!(r > 0.0)) r = 0.0;  // far out of range or NaN
    if (r > 65535.0) r = 65535.0;
    *degrees = static_cast<uint16_t>(r);
}

float SlopeOfSegment(float x0, float y0, float x1, float y1) {
    float dx = static_cast<float>(static_cast<double>(x1) - x0);
    // Example: x going from 10 to 10.4 counts as vertical, whatever the height. Callers compare
    // with the marker by ==, so this exact constant must be returned.
    if (dx > -0.5f && dx < 0.5f) return kVerticalSlope;
    return static_cast<float>((static_cast<double>(y1) - y0) / dx);
}

float SlopeOfSegmentExact(float x0, float y0, float x1, float y1) {
    float dx = static_cast<float>(static_cast<double>(x1) - x0);
    if (dx == 0.0f) return kVerticalSlope;
    return static_cast<float>((static_cast<double>(y1) - y0) / dx);
}

float InterceptOfLine(float x, float y, float m) {
    return static_cast<float>(y - static_cast<double>(m) * x);
}

namespace {

// Steps 3 to 5 of both intersections, once the slopes are known and the
// lines are not parallel.
void IntersectBySlopes(float m1, float m2, float delta, float x1a, float y1a, float x2a,
                       float y2a, float* x, float* y) {
    if (m1 == kVerticalSlope) {
        *x = x1a;
        *y = static_cast<float>(static_cast<double>(m2) * x1a + InterceptOfLine(x2a, y2a, m2));
    } else if (m2 == kVerticalSlope) {
        *x = x2a;
        *y = static_cast<float>(static_cast<double>(m1) * x2a + InterceptOfLine(x1a, y1a, m1));
    } else {
        float b1 = InterceptOfLine(x1a, y1a, m1);
        float b2 = InterceptOfLine(x2a, y2a, m2);
        *x = static_cast<float>((static_cast<double>(b2) - b1) / delta);
        *y = static_cast<float>(static_cast<double>(m1) * *x + b1);
    }
}

}  // namespace

void IntersectLines(float x1a, float y1a, float x1b, float y1b,
                    float x2a, float y2a, float x2b, float y2b, float* x, float* y) {
    if (!x || !y) return;
    float m1 = SlopeOfSegment(x1a, y1a, x1b, y1b);
    float m2 = SlopeOfSegment(x2a, y2a, x2b, y2b);
    float delta = static_cast<float>(static_cast<double>(m1) - m2);
    // Two vertical lines share the marker, so their delta is 0 and they leave here as well. Slopes
    // 1.00 and 1.05 also count as parallel.
    if (delta > -0.1f && delta < 0.1f) {
        *x = x1b;
        *y = y1b;
        return;
    }
    IntersectBySlopes(m1, m2, delta, x1a, y1a, x2a, y2a, x, y);
}

void IntersectLinesExact(float x1a, float y1a, float x1b, float y1b,
                         float x2a, float y2a, float x2b, float y2b, float* x, float* y) {
    if (!x || !y) return;
    float m1 = SlopeOfSegmentExact(x1a, y1a, x1b, y1b);
    float m2 = SlopeOfSegmentExact(x2a, y2a, x2b, y2b);
    // Equality also catches two vertical lines and keeps the later division by delta away from
    // zero.
    if (m1 == m2) {
        *x = kParallelLinesPoint;
        *y = kParallelLinesPoint;
        return;
    }
    float delta = static_cast<float>(static_cast<double>(m1) - m2);
    IntersectBySlopes(m1, m2, delta, x1a, y1a, x2a, y2a, x, y);
}

void FootOfPerpendicular(float x0, float y0, float x1, float y1, float px, float py,
                         float* x, float* y) {
    if (!x || !y) return;
    float m = SlopeOfSegment(x0, y0, x1, y1);
    // Both special cases come first because -1 / m needs a real, nonzero slope. If the two line
    // points coincide, the line is treated as vertical through x0.
    if (m == kVerticalSlope) {
        *x = x0;
        *y = py;
        return;
    }
    if (m == 0.0f) {
        *x = px;
        *y = y0;
        return;
    }
    // Crosses the line with its perpendicular through the point. Example: the line (0, 0)-(4, 4)
    // and point (4, 0) give m = 1, mp = -1, b1 = 0, b2 = 4, so the foot is (2, 2). The line is
    // unbounded, so the foot can lie beyond either end.
    float mp = static_cast<float>(-1.0 / m);
    float b1 = InterceptOfLine(x0, y0, m);
    float b2 = InterceptOfLine(px, py, mp);
    *x = static_cast<float>((static_cast<double>(b2) - b1) / (static_cast<double>(m) - mp));
    *y = static_cast<float>(static_cast<double>(m) * *x + b1);
}
