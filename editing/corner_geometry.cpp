/*
 * Works out in x and y how a corner of an outline becomes an arc, and which part of an outline or
 * curve lies nearest to a point. The arc routines halve the corner's angle and step out from the
 * corner along the edges and the bisector; drawing then turns their radians into compass degrees
 * and zoomed pixels. The curve routines treat two neighbouring points as a cubic span shaped by
 * their tangents. The tracking functions filter mouse events and hits before any point is passed
 * on, one acting on button-up, the other on button-down.
 */
#include "editing/corner_geometry.h"

#include <cmath>

#include "model/document.h"
#include "model/geometry.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/window_wrappers.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Start of every nearest-distance search.
constexpr float kFarAway = 32000.0f;

bool IsControlKind(uint16_t kind) { return kind == 2 || kind == 4; }

// Walks the whole list, as the object is only asked for its first point; null for an object
// without points.
PointRecord* LastPoint(const ObjectRecord* object) {
    PointRecord* p = object->firstPoint;
    while (p && p->next) p = p->next;
    return p;
}

// The neighbour of corner in one direction (wrapping round the outline),
// control points passed over; null when only control points remain.
PointRecord* Neighbour(const ObjectRecord* object, const PointRecord* corner, bool forward) {
    PointRecord* p = forward ? corner->next : corner->prev;
    // The count ends the walk even if corner is not in this object's list, where the test for
    // coming back to it would never succeed. An outline of 4 points gets at most 6 tries.
    for (uint32_t guard = 0; guard <= object->pointCount + 1; ++guard) {
        if (!p) p = forward ? object->firstPoint : LastPoint(object);
        if (!p || p == corner) return nullptr;
        if (!IsControlKind(p->kind)) return p;
        p = forward ? p->next : p->prev;
    }
    return nullptr;
}

// The direction from the first point to the second, in radians; the length is dropped.
double Angle(float x0, float y0, float x1, float y1) {
    float length = 0.0f;
    return AngleOfVector(x0, y0, x1, y1, &length);
}

// Into (-pi, pi].
double Signed(double a) {
    while (a > kPi) a -= kTwoPi;
    while (a <= -kPi) a += kTwoPi;
    return a;
}

// The directions from the corner c to a and to b, each in (-pi, pi], and
// half the turn between them (the turn brought into [-pi, pi]).
void CornerDirections(const float a[2], const float b[2], const float c[2], double* a1, double* a2, double* h) {
    *a1 = Signed(Angle(c[0], c[1], a[0], a[1]));
    *a2 = Signed(Angle(c[0], c[1], b[0], b[1]));
    // Directions on either side of the half turn need the wrap before halving. For 170 and -170
    // degrees the raw turn is -340, which becomes 20, so the bisector is 170 + 10 = 180; half of
    // -340 would point it the opposite way, at 0.
    double turn = *a2 - *a1;
    while (turn > kPi) turn -= kTwoPi;
    while (turn < -kPi) turn += kTwoPi;
    *h = turn / 2.0;
}

void Along(const float c[2], double angle, double d, float out[2]) {
    float dx = 0.0f, dy = 0.0f;
    PolarToCartesian(float(angle), float(d), &dx, &dy);
    out[0] = c[0] + dx;
    out[1] = c[1] + dy;
}

// The (x, y) at distance d from p towards q; p itself when they coincide.
void Towards(const PointRecord* p, const PointRecord* q, float d, float out[2]) {
    const double dx = double(q->position[0]) - p->position[0], dy = double(q->position[1]) - p->position[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    // The factor is not capped at 1: a distance of 10 along an edge of length 4 gives 2.5 and
    // lands beyond q.
    const double f = length > 0.0 ? d / length : 0.0;
    out[0] = float(p->position[0] + f * dx);
    out[1] = float(p->position[1] + f * dy);
}

// The vector turned by angle in the screen orientation of AngleOfVector.
void Turn(float vx, float vy, double angle, float out[3]) {
    // A quarter turn takes (1, 0) to (0, -1). Only x and y are written; out[2] keeps its value.
    const double c = std::cos(angle), s = std::sin(angle);
    out[0] = float(vx * c + vy * s);
    out[1] = float(-vx * s + vy * c);
}

// Computes one pair of handles, for the half from second to third, and turns it into place for
// both halves. This relies on second lying midway between the others, as the position of first is
// not read. With second at 90 degrees and third at 135, the sweep is 45 and the pair is turned by
// 112.5 and by 67.5, which puts first at 45. The tangents on the outer sides of first and third
// stay as they were.
void ArcTangents(float radius, const PointRecord* centre, PointRecord* first, PointRecord* second,
                 PointRecord* third) {
    if (!centre || !first || !second || !third) return;
    const float cx = centre->position[0], cy = centre->position[1];
    const double a2 = Angle(cx, cy, second->position[0], second->position[1]);
    const double a3 = Angle(cx, cy, third->position[0], third->position[1]);
    const double sweep = Signed(a3 - a2);
    float x0, tx0, tx1, x1, y0, ty0, ty1, y1;
    ComputeArcHandles(float(sweep), radius, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    const double middle = a2 + sweep / 2.0;
    Turn(tx0, ty0, middle, second->outTangent);
    Turn(tx1, ty1, middle, third->inTangent);
    Turn(tx0, ty0, middle - sweep, first->outTangent);
    Turn(tx1, ty1, middle - sweep, second->inTangent);
}

}  // namespace

void TrackCornerRounding(float x, float y, int16_t event, float, float, float, float, const HitRecord* hit,
                         uint16_t) {
    if (!hit || !hit->object || !hit->vertexHit || !hit->point || !gActiveDocument) return;
    ObjectRecord* object = hit->object;
    PointRecord* corner = hit->point;
    if (object->type == ObjLine || object->type == ObjTextFrame || object->type == ObjDimensionLabel) return;
    if (IsControlKind(corner->kind)) return;
    const float d = Distance2D(x, y, corner->position[0], corner->position[1]);
    PointRecord* previous = nullptr;
    PointRecord* next = nullptr;
    // With the pointer exactly on the corner both neighbours stay null, so button-up passes over
    // ApplyCornerRounding and goes straight to the deselection.
    if (d != 0.0f) {
        previous = Neighbour(object, corner, false);
        next = Neighbour(object, corner, true);
        if (previous && next) CornerChordLength(corner, previous, next, d);
    }
    if (event != EventUp) return;
    if (previous && next) ApplyCornerRounding(object, corner, previous, next, d);
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
}

// The straight distance between the two points that lie at the given distance from the corner on
// either edge. At a right angle a distance of 10 gives about 14.14.
float CornerChordLength(const PointRecord* corner, const PointRecord* previous, const PointRecord* next,
                        float distance) {
    if (!corner || !previous || !next) return 0.0f;
    float a[2], b[2];
    Towards(corner, previous, distance, a);
    Towards(corner, next, distance, b);
    return Distance2D(a[0], a[1], b[0], b[1]);
}

void ApplyCornerRounding(ObjectRecord*, PointRecord*, PointRecord*, PointRecord*, float) {}

void EditClosedOutlineHandle(ObjectRecord*, PointRecord*, PointRecord*) {}
void EditOpenOutlineHandle(ObjectRecord*, PointRecord*, PointRecord*) {}

void TrackEditHandle(float, float, int16_t event, float, float, float, float, const HitRecord* hit, uint16_t) {
    if (event != EventDown || !hit || !hit->object || !gActiveDocument || !gActiveDocument->settings) return;
    ObjectRecord* object = hit->object;
    if (object->type >= 100) return;
    PointRecord* p = nullptr;
    PointRecord* q = nullptr;
    if (hit->vertexHit && hit->point) {
        p = hit->point;
        // The end point of an open outline has an edge on one side only and is turned away. The
        // wrap to firstPoint below is therefore reached by closed outlines alone.
        if (!object->closed && (!p->prev || !p->next)) return;
        q = p->next ? p->next : object->firstPoint;
    } else if (hit->edgeHit) {
        p = hit->point;
        q = hit->secondPoint;
    }
    if (!p || !q) return;
    // Wider than IsControlKind: kind 3 is refused here as well, though Neighbour accepts it as a
    // corner.
    auto control = [](const PointRecord* r) { return r->kind >= 2 && r->kind <= 4; };
    if (control(p) || control(q)) return;
    if (object->closed) EditClosedOutlineHandle(object, p, q);
    else EditOpenOutlineHandle(object, p, q);
}

// Finds the circle that touches both edges. Its centre lies on the bisector at d from the corner,
// with r = d * |sin h|, and it touches the edges at d * |cos h|. The value given is either r or d,
// as valueIsRadius says. For a right angle and radius 10, h is 45 degrees, d about 14.14, the
// touching points lie 10 along each edge and middle about 4.14 from the corner.
float ComputeCornerFillet(float centre[2], const float a[2], const float b[2], const float c[2], float first[2],
                          float middle[2], float second[2], float value, uint8_t draw, uint8_t valueIsRadius) {
    if (!centre || !a || !b || !c || !first || !middle || !second) return 0.0f;
    double a1, a2, h;
    CornerDirections(a, b, c, &a1, &a2, &h);
    const double sinH = std::sin(h), cosH = std::cos(h);
    // Both edges run in the same direction, so no circle fits between them and the division below
    // would be by zero. The output points are left unwritten.
    if (sinH == 0.0) return 0.0f;
    double d, r;
    if (valueIsRadius) {
        r = value;
        d = std::fabs(r / sinH);
    } else {
        d = value;
        r = std::fabs(sinH * d);
    }
    const double t = std::fabs(cosH * d);
    const double bisector = a1 + h;
    Along(c, a1, t, first);
    Along(c, a2, t, second);
    Along(c, bisector, d, centre);
    // The point of the circle closest to the corner, where the arc crosses the bisector.
    Along(c, bisector, d - r, middle);
    if (draw) DrawSweepArc(float(r), centre[0], centre[1], first[0], first[1], second[0], second[1]);
    return float(r);
}

// Unlike the fillet, this arc is centred on the corner itself, so first, middle and second all lie
// at the radius from c. No division is involved, and edges in the same direction need no special
// case.
float ComputeCornerArc(float centre[2], const float a[2], const float b[2], const float c[2], float first[2],
                       float middle[2], float second[2], float radius, uint8_t draw) {
    if (!centre || !a || !b || !c || !first || !middle || !second) return 0.0f;
    double a1, a2, h;
    CornerDirections(a, b, c, &a1, &a2, &h);
    Along(c, a1, radius, first);
    Along(c, a2, radius, second);
    Along(c, a1 + h, radius, middle);
    centre[0] = c[0];
    centre[1] = c[1];
    if (draw) DrawSweepArc(radius, centre[0], centre[1], first[0], first[1], second[0], second[1]);
    return radius;
}

void DrawSweepArc(float radius, float cx, float cy, float x1, float y1, float x2, float y2) {
    RECT box = {RoundHalfUpToInt(double(cx) - radius), RoundHalfUpToInt(double(cy) - radius),
                RoundHalfUpToInt(double(cx) + radius), RoundHalfUpToInt(double(cy) + radius)};
    ScaleRect16ByZoom(&box);
    const double from = Angle(cx, cy, x1, y1);
    uint16_t start = 0;
    RadiansToCompassDegrees(float(from), &start);
    // Brought into -180 to 180 so that the arc takes the shorter way round: from 350 to 10 degrees
    // the difference of -340 becomes 20. An arc of more than half a turn therefore cannot be drawn
    // here.
    double sweep = (Angle(cx, cy, x2, y2) - from) * kDegreesPerRadian;
    while (sweep > 180.0) sweep -= 360.0;
    while (sweep < -180.0) sweep += 360.0;
    const int16_t degrees = int16_t(RoundHalfUpToInt(sweep));
    DrawEllipticArc(&box, int16_t(start), int16_t(-degrees));
}

// The arc's centre is a; b must be non-null but is not otherwise used.
void SetCornerArcTangents(float radius, const PointRecord* a, const PointRecord* b, PointRecord* first,
                          PointRecord* second, PointRecord* third) {
    if (!a || !b) return;
    ArcTangents(radius, a, first, second, third);
}

// The same with the roles exchanged: b is the centre and a is only checked for null.
void SetCornerArcTangentsAboutB(float radius, const PointRecord* a, const PointRecord* b, PointRecord* first,
                                PointRecord* second, PointRecord* third) {
    if (!a || !b) return;
    ArcTangents(radius, b, first, second, third);
}

// The span leaves p0 along its outTangent and reaches p1 along its inTangent, with t = 0 at p0 and
// t = 1 at p1. The slopes are derivatives by t, not unit directions, and t is not clamped.
void EvaluateSegmentAt(const PointRecord* p0, const PointRecord* p1, float t, float* x, float* y, float* slopeX,
                       float* slopeY) {
    if (!p0 || !p1 || !x || !y || !slopeX || !slopeY) return;
    const float t2 = t * t, t3 = t2 * t;
    float a, b, c, d;
    ComputeHermiteCoefficients(p0->position[0], p0->outTangent[0], p1->position[0], p1->inTangent[0], &a, &b, &c, &d);
    *x = EvaluateCubic(a, b, c, d, t, t2, t3);
    *slopeX = EvaluateCubicSlope(a, b, c, t, t2);
    // The four coefficients are reused for y, so both x results have to be taken before this call.
    ComputeHermiteCoefficients(p0->position[1], p0->outTangent[1], p1->position[1], p1->inTangent[1], &a, &b, &c, &d);
    *y = EvaluateCubic(a, b, c, d, t, t2, t3);
    *slopeY = EvaluateCubicSlope(a, b, c, t, t2);
}

// Picks the nearest point, then whichever of its two neighbours is nearer, measuring to the points
// and not to the line between them. The pair comes out in list order, wrapping at the ends; equal
// distances choose the neighbour after. If no point lies within kFarAway, p and q keep their
// values.
void FindNearestSegment(const ObjectRecord* object, float x, float y, PointRecord** p, PointRecord** q) {
    if (!object || !p || !q) return;
    PointRecord* nearest = nullptr;
    float best = kFarAway;
    for (PointRecord* r = object->firstPoint; r; r = r->next) {
        const float d = Distance2D(x, y, r->position[0], r->position[1]);
        if (d < best) best = d, nearest = r;
    }
    if (!nearest) return;
    PointRecord* before = nearest->prev ? nearest->prev : LastPoint(object);
    PointRecord* after = nearest->next ? nearest->next : object->firstPoint;
    const float db = Distance2D(x, y, before->position[0], before->position[1]);
    const float da = Distance2D(x, y, after->position[0], after->position[1]);
    if (db < da) *p = before, *q = nearest;
    else *p = nearest, *q = after;
}

void FindNearestCurvePoint(const PointRecord* p0, const PointRecord* p1, float x, float y, float a[2], float b[2]) {
    if (!p0 || !p1 || !a || !b || !gActiveDocument || !gActiveDocument->settings) return;
    int32_t steps = gActiveDocument->settings->curveSteps;
    if (steps < 1) steps = 1;
    // Five samples for each curve step: 8 steps give 40 intervals of 0.025 in t.
    const int32_t n = 5 * steps;
    const double step = 1.0 / n;
    auto sample = [&](double t, float out[2]) {
        float sx, sy;
        EvaluateSegmentAt(p0, p1, float(t), &out[0], &out[1], &sx, &sy);
    };
    double nearest = -1.0;
    float best = kFarAway;
    // The limit lies a little above 1 so that rounding in i * step cannot lose the sample at the
    // end of the span.
    for (int32_t i = 0; double(i) * step < 1.01; ++i) {
        const double t = double(i) * step;
        float s[2];
        sample(t, s);
        const float d = Distance2D(x, y, s[0], s[1]);
        if (d < best) best = d, nearest = t;
    }
    // Still -1 when no sample came within kFarAway; a and b are then left unwritten.
    if (nearest < 0.0) return;
    double earlier = nearest - step, later = nearest + step;
    // At t = 0 there is no earlier sample, so the later one stands in for it. The distances below
    // are then equal, and a tie takes the later side, giving the first interval of the span.
    if (earlier < 0.0) earlier = nearest + step;
    if (later >= 1.01) later = nearest - step;
    float e[2], l[2], m[2];
    sample(earlier, e);
    sample(later, l);
    sample(nearest, m);
    if (!(Distance2D(x, y, e[0], e[1]) < Distance2D(x, y, l[0], l[1]))) {
        a[0] = m[0], a[1] = m[1], b[0] = l[0], b[1] = l[1];
    } else {
        a[0] = e[0], a[1] = e[1], b[0] = m[0], b[1] = m[1];
    }
}
