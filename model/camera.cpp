/*
 * Takes model points into view space and back, and describes the active drawing plane in view
 * coordinates so that a screen point can be given a depth. Forward, a point passes through zoom,
 * rotation about the centre, the eye clip and the perspective divide; going back, the divide is
 * undone before the rotation. The steps share the centre and perspective globals, and
 * gDrawingPlaneInView is a snapshot computed from them, so it is stale after a change until
 * SetupViewTransform runs again. The clip flags are only ever set here, so a caller clears both
 * before projecting a segment.
 */
#include "model/camera.h"

#include "model/document.h"
#include "model/records.h"
#include "model/units.h"
#include "model/maths.h"

float gViewTilt = 20.0f;
float gViewTurn = 330.0f;
// Cosines of 1 and sines of 0 make an identity rotation until the values for tilt and turn are
// stored here. Turn comes before tilt in this array but after it in the parameter lists, so pick
// elements by ViewTrigIndex.
float gViewTrig[4] = {1.0f, 1.0f, 0.0f, 0.0f};
float gViewCentre[3] = {0.0f, 0.0f, 0.0f};
uint8_t gPerspectiveOn = 0;
float gPerspectiveDistance = 600.0f;
float gPerspectiveScale = 6.0f;
float gDrawingPlaneInView[4] = {0.0f, 0.0f, 0.0f, 0.0f};
uint8_t gClipStartCut = 0;
uint8_t gClipEndCut = 0;

namespace {

constexpr float kClipLimit = 32000.0f;

// A NaN fails both comparisons and passes through unchanged.
float Clamp(float v) {
    if (v > kClipLimit) return kClipLimit;
    if (v < -kClipLimit) return -kClipLimit;
    return v;
}

// Null covers both a missing document and a document without settings, so callers need one test.
const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// Three points of the active drawing plane, every value zoomed. level
// replaces the grid origin's coordinate on the plane's fixed axis.
void DrawingPlaneCorners(const DesignSettings* settings, const float* level, float corners[3][3]) {
    float top = ScaleByZoom(settings->extentTop);
    float left = ScaleByZoom(settings->extentLeft);
    float bottom = ScaleByZoom(settings->extentBottom);
    float right = ScaleByZoom(settings->extentRight);
    // With a level, all three coordinates take its value, but each plane below reads just the one
    // on its fixed axis: PlaneFloor uses oy and ignores ox and oz.
    float ox = ScaleByZoom(level ? *level : settings->gridOriginX);
    float oy = ScaleByZoom(level ? *level : settings->gridOriginY);
    float oz = ScaleByZoom(level ? *level : settings->gridOriginZ);
    auto set = [&corners](int i, float x, float y, float z) {
        corners[i][0] = x;
        corners[i][1] = y;
        corners[i][2] = z;
    };
    switch (settings->drawingPlane) {
        case PlaneFront:
            set(0, left, top, oz), set(1, right, top, oz), set(2, right, bottom, oz);
            break;
        case PlaneFloor:
            set(0, left, oy, top), set(1, right, oy, top), set(2, right, oy, bottom);
            break;
        case PlaneSide:
            set(0, ox, top, left), set(1, ox, top, right), set(2, ox, bottom, right);
            break;
        // Any other plane value falls back to fixed points in y = 0, untouched by zoom and level,
        // so the plane equation still gets three points that are not in line.
        default:
            set(0, -100, 0, -100), set(1, 100, 0, -100), set(2, 100, 0, 100);
            break;
    }
}

// The plane through the three corners after rotating them into view space
// and, with perspective, dividing them.
void ViewPlaneOfCorners(float corners[3][3], const float trig[4], uint8_t perspective,
                        float plane[4]) {
    // The corners are overwritten in place. The divide maps planes to planes, so three transformed
    // corners describe the whole plane as seen on screen. Scaling inside the rotation follows
    // gPerspectiveOn, while the divide follows the parameter.
    for (int i = 0; i < 3; ++i) {
        float* p = corners[i];
        RotatePointToView(&p[0], &p[1], &p[2], trig[kTrigCosTilt], trig[kTrigSinTilt],
                          trig[kTrigCosTurn], trig[kTrigSinTurn], gViewCentre[0], gViewCentre[1],
                          gViewCentre[2]);
        if (perspective) ApplyPerspective(&p[0], &p[1], &p[2], gPerspectiveDistance, 0, 0, 0);
    }
    ComputePlaneEquation(corners[0][0], corners[0][1], corners[0][2], corners[1][0],
                         corners[1][1], corners[1][2], corners[2][0], corners[2][1],
                         corners[2][2], &plane[0], &plane[1], &plane[2], &plane[3]);
}

// Moves the first end of a segment onto z = e along the segment.
void CutEnd(float* x1, float* y1, float* z1, float x2, float y2, float z2, float e) {
    float dx = static_cast<float>(static_cast<double>(*x1) - x2);
    float dy = static_cast<float>(static_cast<double>(*y1) - y2);
    float dz = static_cast<float>(static_cast<double>(*z1) - z2);
    // k is the fraction of the way from the second end to the first at which z = e. With z1 = 699,
    // z2 = 499 and e = 599, dz is 200 and k = (200 - 100) / 200 = 0.5. The ends must lie on
    // different sides of e, which keeps dz from being zero.
    float k = static_cast<float>((dz - (static_cast<double>(*z1) - e)) / dz);
    *x1 = static_cast<float>(x2 + static_cast<double>(k) * dx);
    *y1 = static_cast<float>(y2 + static_cast<double>(k) * dy);
    *z1 = e;
}

}  // namespace

void SetupViewTransform(float tilt, float turn, float* cosTilt, float* sinTilt,
                        float* cosTurn, float* sinTurn, uint8_t perspective) {
    if (!cosTilt || !sinTilt || !cosTurn || !sinTurn) return;
    float tiltRad = static_cast<float>(static_cast<double>(kDegreesToRadians) * tilt);
    float turnRad = static_cast<float>(static_cast<double>(kDegreesToRadians) * turn);
    *cosTilt = CosF(tiltRad);
    *sinTilt = SinF(tiltRad);
    *cosTurn = CosF(turnRad);
    *sinTurn = SinF(turnRad);
    const DesignSettings* settings = ActiveSettings();
    // The trigonometry is already stored by now; without settings just the plane keeps its
    // previous value.
    if (!settings) return;
    float trig[4];
    trig[kTrigCosTilt] = *cosTilt;
    trig[kTrigSinTilt] = *sinTilt;
    trig[kTrigCosTurn] = *cosTurn;
    trig[kTrigSinTurn] = *sinTurn;
    float corners[3][3];
    DrawingPlaneCorners(settings, nullptr, corners);
    ViewPlaneOfCorners(corners, trig, perspective, gDrawingPlaneInView);
}

void RotatePointToView(float* x, float* y, float* z, float cosTilt, float sinTilt,
                       float cosTurn, float sinTurn, float cx, float cy, float cz) {
    if (!x || !y || !z) return;
    float px = *x, py = *y, pz = *z;
    // Point and centre are scaled together, so their distance grows by s: with s = 6, a point 10
    // from the centre ends up 60 away. Both must be in the same units on entry.
    if (gPerspectiveOn) {
        double s = gPerspectiveScale;
        px = static_cast<float>(s * px);
        py = static_cast<float>(s * py);
        pz = static_cast<float>(s * pz);
        cx = static_cast<float>(s * cx);
        cy = static_cast<float>(s * cy);
        cz = static_cast<float>(s * cz);
    }
    float qx = static_cast<float>(static_cast<double>(px) - cx);
    float qy = static_cast<float>(static_cast<double>(py) - cy);
    float qz = static_cast<float>(static_cast<double>(pz) - cz);
    // The turn comes first, mixing x and z into x1 and t; the tilt then mixes y and t. With a turn
    // of 90 degrees and no tilt, the offset (1, 0, 0) gives x1 = 0 and t = 1, so it ends at z = 1,
    // toward the eye.
    float x1 = static_cast<float>(static_cast<double>(cosTurn) * qx - static_cast<double>(sinTurn) * qz);
    float t = static_cast<float>(static_cast<double>(sinTurn) * qx + static_cast<double>(cosTurn) * qz);
    float y1 = static_cast<float>(static_cast<double>(cosTilt) * qy + static_cast<double>(sinTilt) * t);
    float z1 = static_cast<float>(-static_cast<double>(sinTilt) * qy + static_cast<double>(cosTilt) * t);
    *x = x1;
    *y = y1;
    *z = z1;
}

void UnrotatePointFromView(float* x, float* y, float* z, float cosTilt, float sinTilt,
                           float cosTurn, float sinTurn, float cx, float cy, float cz) {
    if (!x || !y || !z) return;
    double vx = *x, vy = *y, vz = *z;
    // Undoes the tilt before the turn, the reverse of the forward order; t is the same
    // intermediate value as in RotatePointToView.
    float t = static_cast<float>(cosTilt * vz + sinTilt * vy);
    float y0 = static_cast<float>(-sinTilt * vz + cosTilt * vy);
    float x0 = static_cast<float>(static_cast<double>(sinTurn) * t + cosTurn * vx);
    float z0 = static_cast<float>(static_cast<double>(cosTurn) * t - sinTurn * vx);
    // The scale has to go before the centre is added back, because cx, cy and cz are unscaled
    // here.
    if (gPerspectiveOn) {
        double s = gPerspectiveScale;
        x0 = static_cast<float>(x0 / s);
        y0 = static_cast<float>(y0 / s);
        z0 = static_cast<float>(z0 / s);
    }
    *x = static_cast<float>(static_cast<double>(x0) + cx);
    *y = static_cast<float>(static_cast<double>(y0) + cy);
    *z = static_cast<float>(static_cast<double>(z0) + cz);
}

void ApplyPerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz) {
    if (!x || !y || !z) return;
    float px = static_cast<float>(static_cast<double>(*x) + ox);
    float py = static_cast<float>(static_cast<double>(*y) + oy);
    float pz = static_cast<float>(static_cast<double>(*z) + oz);
    // With d = 600, z = 300 gives w = 0.5 and doubles x and y. Beyond the eye w is negative and
    // would mirror the point, so ProjectSegment clips before it divides.
    float w = static_cast<float>(1.0 - static_cast<double>(pz) / d);
    if (w == 0.0f) w = 0.0001f;
    *x = static_cast<float>(static_cast<double>(px) / w);
    *y = static_cast<float>(static_cast<double>(py) / w);
    *z = static_cast<float>(static_cast<double>(pz) / w);
}

void UnapplyPerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz) {
    if (!x || !y || !z) return;
    // Equals the w that ApplyPerspective divided by: with d = 600, z = 300 became 600 there, and
    // 600 / (600 + 600) = 0.5 brings it back to 300.
    float f = static_cast<float>(static_cast<double>(d) / (static_cast<double>(d) + *z));
    *x = static_cast<float>(static_cast<double>(*x) * f - ox);
    *y = static_cast<float>(static_cast<double>(*y) * f - oy);
    *z = static_cast<float>(static_cast<double>(*z) * f - oz);
}

void ClipSegmentToEye(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2) {
    if (!x1 || !y1 || !z1 || !x2 || !y2 || !z2) return;
    // Stopping one unit short of the eye keeps the later divisor above zero: with d = 600, w is
    // 1/600 at the cut.
    float e = gPerspectiveDistance - 1.0f;
    if (*z1 > e) {
        gClipStartCut = 1;
        if (*z2 > e) {
            *x1 = *y1 = *z1 = *x2 = *y2 = *z2 = 0.0f;
            gClipEndCut = 1;
        } else {
            CutEnd(x1, y1, z1, *x2, *y2, *z2, e);
        }
    } else if (*z2 > e) {
        gClipEndCut = 1;
        // The ends are passed in swapped order because CutEnd moves its first end and keeps the
        // second.
        CutEnd(x2, y2, z2, *x1, *y1, *z1, e);
    }
    *x1 = Clamp(*x1);
    *y1 = Clamp(*y1);
    *x2 = Clamp(*x2);
    *y2 = Clamp(*y2);
}

void ProjectPoint(float* x, float* y, float* z, float cosTilt, float sinTilt,
                  float cosTurn, float sinTurn, float cx, float cy, float cz, uint8_t zoom) {
    if (!x || !y || !z) return;
    // Only the point is zoomed, so the centre must arrive in zoomed units already, as gViewCentre
    // does.
    if (zoom) {
        *x = ScaleByZoom(*x);
        *y = ScaleByZoom(*y);
        *z = ScaleByZoom(*z);
    }
    RotatePointToView(x, y, z, cosTilt, sinTilt, cosTurn, sinTurn, cx, cy, cz);
}

void ProjectSegment(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2,
                    uint8_t perspective) {
    if (!x1 || !y1 || !z1 || !x2 || !y2 || !z2) return;
    const float* trig = gViewTrig;
    ProjectPoint(x1, y1, z1, trig[kTrigCosTilt], trig[kTrigSinTilt], trig[kTrigCosTurn],
                 trig[kTrigSinTurn], gViewCentre[0], gViewCentre[1], gViewCentre[2], 1);
    ProjectPoint(x2, y2, z2, trig[kTrigCosTilt], trig[kTrigSinTilt], trig[kTrigCosTurn],
                 trig[kTrigSinTurn], gViewCentre[0], gViewCentre[1], gViewCentre[2], 1);
    // Runs in parallel views too, so the depth limit and the clamp to the coordinate range apply
    // with or without perspective.
    ClipSegmentToEye(x1, y1, z1, x2, y2, z2);
    if (!perspective) return;
    ApplyPerspective(x1, y1, z1, gPerspectiveDistance, 0, 0, 0);
    ApplyPerspective(x2, y2, z2, gPerspectiveDistance, 0, 0, 0);
    // The divide can enlarge x and y far beyond the clamped range, so they are clamped again. The
    // divided z is also tested against the same limit: with d = 600, z = 300 becomes 600, above
    // 599, and that end is cut.
    ClipSegmentToEye(x1, y1, z1, x2, y2, z2);
}

void ComputePlaneEquation(float ax, float ay, float az, float bx, float by, float bz,
                          float cx, float cy, float cz, float* a, float* b, float* c, float* d) {
    if (!a || !b || !c || !d) return;
    double ux = static_cast<double>(bx) - ax, uy = static_cast<double>(by) - ay,
           uz = static_cast<double>(bz) - az;
    double vx = static_cast<double>(cx) - ax, vy = static_cast<double>(cy) - ay,
           vz = static_cast<double>(cz) - az;
    // u and v are stored as f32 like every named intermediate.
    ux = static_cast<float>(ux), uy = static_cast<float>(uy), uz = static_cast<float>(uz);
    vx = static_cast<float>(vx), vy = static_cast<float>(vy), vz = static_cast<float>(vz);
    // The normal is the cross product of u and v. For (0, 0, 5), (1, 0, 5) and (0, 1, 5) it is (0,
    // 0, 1) with d = 5; points in one line give a zero normal.
    float na = static_cast<float>(uy * vz - uz * vy);
    float nb = static_cast<float>(-(ux * vz - uz * vx));
    float nc = static_cast<float>(ux * vy - uy * vx);
    *a = na;
    *b = nb;
    *c = nc;
    *d = static_cast<float>(static_cast<double>(ax) * na + static_cast<double>(ay) * nb +
                            static_cast<double>(az) * nc);
}

float SolvePlaneZ(float x, float y, float a, float b, float c, float d) {
    float n = static_cast<float>(d - (static_cast<double>(a) * x + static_cast<double>(b) * y));
    // A plane seen edge-on has no single z under the point, so the division is skipped.
    if (c == 0.0f) return n;
    return static_cast<float>(static_cast<double>(n) / c);
}

float ComputeGridPlaneDepth(float screenX, float screenY, float level) {
    const DesignSettings* settings = ActiveSettings();
    if (!settings) return 0.0f;
    float corners[3][3];
    // Works on a local plane and leaves gDrawingPlaneInView alone. In perspective the depth
    // returned is a divided one, matching the screen coordinates, so UnapplyPerspective has to
    // come before UnrotatePointFromView.
    DrawingPlaneCorners(settings, &level, corners);
    float plane[4];
    ViewPlaneOfCorners(corners, gViewTrig, gPerspectiveOn, plane);
    return SolvePlaneZ(screenX, screenY, plane[0], plane[1], plane[2], plane[3]);
}
