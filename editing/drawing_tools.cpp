/*
 * Draws and creates multigons, lines, polygons, curves and arcs on the drawing plane. The
 * multigon, line and arc tools draw a wire figure on each event, and on EventUp they build outline
 * arrays, pass them to CreateToolShape and finish with CompleteNewShape. The polygon and curve
 * tool starts at the release and collects clicks in its own loop, and the circular arcs add a
 * similar loop for the sweep. DragOnPlane reduces the anchor and pointer to two plane coordinates,
 * u and v. The tools rely on gDragAnchor, gDragEndPoint and the Shift bit of gKeyFlags being set
 * before the event arrives.
 */
#include "editing/drawing_tools.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/drag_rects.h"
#include "editing/ellipse_points.h"
#include "editing/pointer.h"
#include "editing/segments.h"
#include "editing/shape_tools.h"
#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/shapes.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "model/window_wrappers.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr uint16_t kToolClosedArc = 304, kToolClosedCircularArc = 305, kToolOpenCircularArc = 307;
constexpr uint16_t kToolCurve = 309;

DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }
LayerRecord* CurrentLayer() { return gActiveDocument ? gActiveDocument->currentLayer : nullptr; }
bool ShiftHeld() { return (gKeyFlags & MK_SHIFT) != 0; }

// Adds 0.5 and truncates.
float Whole(float v) { return float(TruncateTo16(v + 0.5f)); }

// The anchor and an event point of a drag in plane coordinates.
struct PlaneDrag {
    int16_t plane;
    PlaneAxes axes;
    float anchor[3];
    // The anchor's u, v and depth, then the pointer's u and v. The pointer's own depth is dropped,
    // so a figure lies flat at the depth of the press.
    float au, av, aw, pu, pv;
};

PlaneDrag DragOnPlane(const DesignSettings* settings, float wx, float wy, float wz) {
    PlaneDrag d;
    d.plane = settings->drawingPlane;
    d.axes = AxesOf(d.plane);
    AnchorPoint(d.anchor);
    const float point[3] = {wx, wy, wz};
    d.au = d.anchor[d.axes.first], d.av = d.anchor[d.axes.second], d.aw = d.anchor[d.axes.depth];
    d.pu = point[d.axes.first], d.pv = point[d.axes.second];
    return d;
}

void SegmentOnPlane(HDC dc, const PlaneDrag& d, float u1, float v1, float u2, float v2) {
    float a[3], b[3];
    PlanePoint(d.axes, u1, v1, d.aw, a);
    PlanePoint(d.axes, u2, v2, d.aw, b);
    DrawModelSegment(dc, a, b);
}

void Draw3DSegment(HDC dc, const float* a, const float* b) { Draw3DLine(dc, a[0], a[1], a[2], b[0], b[1], b[2], 0); }

// Multigon.

// The regular polygon of sides vertices about the anchor, its last vertex at
// the pointer; fewer than 3 sides draw nothing.
void MultigonFigure(HDC dc, const PlaneDrag& d, int16_t sides) {
    // Also keeps the division by sides below away from zero.
    if (!dc || sides < 3) return;
    float r = 0.0f;
    const float a0 = AngleOfVector(d.au, d.av, d.pu, d.pv, &r);
    const float step = float(kTwoPi / sides);
    float first[2] = {}, previous[2] = {};
    for (int k = 1; k <= sides; ++k) {
        float du, dv;
        // The angle advances from the pointer's direction, so the last step is a full turn. Six
        // sides step by 60 degrees and end at 360, back on the pointer.
        PolarToCartesian(a0 + float(k) * step, r, &du, &dv);
        const float vertex[2] = {d.au + du, d.av + dv};
        // The first vertex has no predecessor to join. It is kept so that the segment after the
        // loop can close the figure.
        if (k == 1) std::memcpy(first, vertex, sizeof first);
        else SegmentOnPlane(dc, d, previous[0], previous[1], vertex[0], vertex[1]);
        std::memcpy(previous, vertex, sizeof previous);
    }
    SegmentOnPlane(dc, d, previous[0], previous[1], first[0], first[1]);
}

void CreateMultigon(const PlaneDrag& d, int16_t sides) {
    OutlineArrays arrays{uint32_t(sides)};
    LayerRecord* layer = CurrentLayer();
    if (!arrays.ok() || !layer) return;
    const float* last = gDragEndPoint;
    // This object only supplies vertex positions. They are copied out and it is freed before the
    // real shape is made, so nothing may point into it afterwards.
    ObjectRecord* multigon =
        CreateMultigonShape(d.au, d.av, last[d.axes.first], last[d.axes.second], layer, sides, 1, d.aw);
    if (!multigon) return;
    uint32_t n = 0;
    // The points come as u, v and depth and are turned into world axes here. The room check keeps
    // the copy inside the arrays, which were sized for the requested number of sides.
    for (const PointRecord* p = multigon->firstPoint; p && n < arrays.room(); p = p->next, ++n)
        PlanePoint(d.axes, p->position[0], p->position[1], p->position[2], arrays.positions() + 3 * n);
    FreeObject(multigon);
    if (n < 3) return;
    arrays.CopyFrontToBack(n);
    CompleteNewShape(CreateToolShape(arrays, n, true));
}

// Line.

void LineEnds(const DesignSettings* settings, const PlaneDrag& d, float start[3], float end[3]) {
    float pu = d.pu, pv = d.pv;
    // Shift drops the smaller movement. From (0, 0) to (30, 10) the end becomes (30, 0), along the
    // first axis; equal movements keep the second axis.
    if (ShiftHeld()) {
        if (std::fabs(pu - d.au) <= std::fabs(pv - d.av)) pu = d.au;
        else pv = d.av;
    }
    float su = d.au, sv = d.av;
    // Mirrors the end through the anchor: anchor 100 and end 130 start the line at 70. It uses the
    // end after the Shift step, so both halves stay on the same axis.
    if (settings->drawFromCentre) su = 2.0f * d.au - pu, sv = 2.0f * d.av - pv;
    PlanePoint(d.axes, su, sv, d.aw, start);
    PlanePoint(d.axes, pu, pv, d.aw, end);
}

// Polygon and curve.

class OutlineBuilder {
public:
    OutlineBuilder(LayerRecord* layer, int16_t plane, bool curve) : layer_(layer), plane_(plane), curve_(curve) {}
    // Stage 1 takes null and returns the new object, stage 2 adds a vertex and stage 3 ends the
    // outline. Curve and polygon differ only in the builder called.
    ObjectRecord* Stage(ObjectRecord* object, const float* p, int16_t stage) const {
        return curve_ ? BuildSmoothCurveIncrementally(object, p[0], p[1], p[2], layer_, stage, 1, plane_)
                      : BuildPolylineIncrementally(object, p[0], p[1], p[2], layer_, stage, 1);
    }

private:
    LayerRecord* layer_;
    int16_t plane_;
    bool curve_;
};

bool SamePoint(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Unlinks the last point before freeing it, so the list never refers to released memory. Removing
// the sole point leaves an empty list, and an empty list is left alone.
void RemoveLastPoint(ObjectRecord* object) {
    PointRecord* last = object->firstPoint;
    if (!last) return;
    while (last->next) last = last->next;
    if (last->prev) last->prev->next = nullptr;
    else object->firstPoint = nullptr;
    std::free(last);
    if (object->pointCount > 0) --object->pointCount;
}

// With snapping on, the limit follows the finer of the two grid spacings: a spacing that converts
// to 12 gives 13. Without snapping it is 10.
float ClosingDistance(const DesignSettings* settings) {
    if (!settings->snapToGrid) return 10.0f;
    const float spacing = settings->snapSpacingH < settings->snapSpacingV ? settings->snapSpacingH : settings->snapSpacingV;
    return DisplayToModel(spacing, settings, 0) + 1.0f;
}

// Clicks vertices until a double-click; the built outline (closed or open),
// or null when stage 1 failed.
ObjectRecord* CollectOutline(DesignSettings* settings, LayerRecord* layer, int32_t startX, int32_t startY) {
    const int16_t plane = settings->drawingPlane;
    const PlaneAxes axes = AxesOf(plane);
    const OutlineBuilder builder(layer, plane, gCurrentTool == kToolCurve);
    float previous[3], before[3], rubber[3];
    // The outline starts where the button was released. All three points begin equal, so the first
    // rubber segment has no length.
    std::memcpy(previous, gDragEndPoint, sizeof previous);
    std::memcpy(before, previous, sizeof before);
    std::memcpy(rubber, previous, sizeof rubber);
    ObjectRecord* object = builder.Stage(nullptr, previous, 1);
    if (!object) return nullptr;
    const float closing = ClosingDistance(settings);
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    HWND view = viewDC.view();
    POINT last = {0, 0};
    bool redraw = true, appended = false;
    for (;;) {
        MSG msg;
        POINT cursor;
        if (!AwaitInputOrMove(last, redraw, &cursor, &msg)) {
            float p[3];
            RubberPoint(axes, cursor, p, previous, p);
            // Draws the old rubber segment again before the new one. rubber has to hold the end
            // drawn last, or this repeat would not fall on the line already there.
            Draw3DSegment(dc, previous, rubber);
            Draw3DSegment(dc, previous, p);
            UpdateDragReadouts(previous[0], p[0], previous[1], p[1], 128);
            if (view && dc) AutoScrollTo(view, dc, cursor);
            std::memcpy(rubber, p, sizeof rubber);
            last = cursor;
            redraw = false;
            continue;
        }
        // Other messages are passed over, so the loop ends only with a double-click.
        if (msg.message != WM_LBUTTONDOWN && msg.message != WM_LBUTTONDBLCLK) continue;
        // The order matters: before takes the old vertex, then previous takes the end of the
        // rubber segment. The new vertex is thus the point last drawn, not a fresh reading of the
        // cursor.
        std::memcpy(before, previous, sizeof before);
        std::memcpy(previous, rubber, sizeof previous);
        GetViewCursorPos(&cursor);
        // Measured in view pixels from the release that started the outline, not between world
        // points.
        const float d = Distance2D(float(startX), float(startY), float(cursor.x), float(cursor.y));
        if (msg.message == WM_LBUTTONDBLCLK) {
            // The outline is taken as open first; a double-click near the start then turns it into
            // a closed polygon.
            object->closed = 0;
            object->type = ObjCurve;
            // Closing joins the outline back to its first vertex, so the extra vertex beside the
            // start has to go.
            if (d < closing) {
                // The double-click's first click placed the last point.
                if (appended) RemoveLastPoint(object);
                object->closed = 1;
                object->type = ObjPolygon;
                if (dc && view) PaintOutSegment(view, dc, before, previous);
            } else {
                Draw3DSegment(dc, before, previous);
            }
            // Runs after closed and type are set, so the builder ends the outline with its final
            // form.
            builder.Stage(object, previous, 3);
            return object;
        }
        // A press on the same point adds no vertex. appended therefore describes the latest single
        // press, and closing removes a point only when that press really added one.
        appended = !SamePoint(previous, before);
        if (!appended) continue;
        builder.Stage(object, previous, 2);
        redraw = true;
        if (dc && view) DrawOverClient(view, dc, object);
    }
}

// The final shape from the built outline, which goes when that succeeds.
// Too few points for an outline make nothing and free it.
void FinishOutline(ObjectRecord* outline) {
    const bool closed = outline->closed != 0;
    uint32_t n = 0;
    for (const PointRecord* p = outline->firstPoint; p; p = p->next) ++n;
    // Counted after a closing click may have removed a point: a closed outline left with two
    // points is discarded, while an open one with two is kept.
    if (n < (closed ? 3u : 2u)) {
        InvalidateObjectBox(outline, 3);
        FreeObject(outline);
        return;
    }
    OutlineArrays arrays(n);
    if (!arrays.ok()) return;
    arrays.CopyFrontFrom(outline);
    arrays.CopyFrontToBack(n);
    ObjectRecord* shape = CreateToolShape(arrays, n, closed);
    if (!shape) return;
    shape->type = closed ? ObjFreeform : ObjFreeformOpen;
    // The box is invalidated while the outline still exists, since the call reads it; only then is
    // the outline freed and the new shape completed.
    InvalidateObjectBox(outline, 3);
    FreeObject(outline);
    CompleteNewShape(shape);
}

// Arcs.

bool IsCircularArc(uint16_t tool) { return tool == kToolClosedCircularArc || tool == kToolOpenCircularArc; }

// The ellipse box (min v, min u, max v, max u), the start and the sweep of
// an arc in degrees.
struct ArcShape {
    float box[4];
    float start, sweep;
};

// Circular tools: the circle about the anchor through the point. Elliptical
// ones: the quarter of the ellipse about (pu, av) from the point to the anchor.
ArcShape ArcOfDrag(const PlaneDrag& d, bool circular) {
    ArcShape arc;
    if (circular) {
        const float r = Distance2D(d.au, d.av, d.pu, d.pv);
        arc.box[0] = d.av - r, arc.box[1] = d.au - r, arc.box[2] = d.av + r, arc.box[3] = d.au + r;
        // During the drag a circular arc shows as a full circle. RunSweepPhase replaces both
        // angles after the release.
        arc.start = 0.0f, arc.sweep = 360.0f;
        return arc;
    }
    int32_t rect[4];
    // Shift makes the drag box square here; neither zoom nor centring is applied.
    ConstrainedRect(int16_t(gKeyFlags), d.au, d.av, d.pu, d.pv, arc.box, rect, 0, 0);
    const bool greaterU = d.pu >= d.au, greaterV = d.pv >= d.av;
    // One start angle for each quadrant of the drag; the quarter always runs -90 degrees from it.
    arc.start = greaterU ? (greaterV ? -90.0f : -180.0f) : (greaterV ? 0.0f : 90.0f);
    arc.sweep = -90.0f;
    float &minV = arc.box[0], &minU = arc.box[1], &maxV = arc.box[2], &maxU = arc.box[3];
    // Doubles the drag box on both axes so that its centre lands on (pu, av). From (0, 0) to (40,
    // 30), u runs 0 to 80 and v -30 to 30, centred on (40, 0), with the arc going from -90 to -180
    // degrees.
    if (greaterU) maxU = 2.0f * maxU - minU;
    else minU = 2.0f * minU - maxU;
    if (greaterV) minV = 2.0f * minV - maxV;
    else maxV = 2.0f * maxV - minV;
    return arc;
}

void DrawArcFigure(const PlaneDrag& d, bool circular) {
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    const ArcShape arc = ArcOfDrag(d, circular);
    uint32_t count = 0;
    BuildEllipsePoints(dc, arc.box, arc.start, arc.sweep, d.plane, d.aw, nullptr, nullptr, nullptr, 1, &count,
                       circular ? 1 : 0);
    // The radius line marks the release point, where the sweep will begin.
    if (circular) SegmentOnPlane(dc, d, d.au, d.av, d.pu, d.pv);
}

// After the release of a circular tool at the pixel (x, y): the arc follows
// the pointer until a left press; the start angle and the sweep in degrees
// into arc.
void RunSweepPhase(const PlaneDrag& d, int32_t x, int32_t y, uint16_t tool, ArcShape* arc) {
    const float cu = Whole(d.au), cv = Whole(d.av), su = Whole(d.pu), sv = Whole(d.pv);
    float r = 0.0f;
    // The start angle and radius are fixed here for the whole phase; later pointer moves change
    // only the sweep.
    const float a = AngleOfVector(cu, cv, su, sv, &r);
    float current[2] = {su, sv};
    // The pointer is still at the start point, so this gives a sweep of -360 degrees, or 0 with
    // Shift.
    float sweep = DrawArcPreview(cu, cv, su, sv, su, sv, a, r, tool);
    HWND view = gActiveDesignView;
    POINT last = {x, y};
    for (;;) {
        POINT cursor;
        if (AwaitPressOrMove(last, &cursor, false)) break;
        float w[3];
        ScreenToWorldPoint(cursor.x, cursor.y, &w[0], &w[1], &w[2], 1, nullptr, 1);
        const float nu = Whole(w[d.axes.first]), nv = Whole(w[d.axes.second]);
        // Repeats the old arc before Shift is synced, because DrawArcPreview reads the Shift bit
        // and the repeat has to match the arc on screen.
        DrawArcPreview(cu, cv, su, sv, current[0], current[1], a, r, tool);
        AutoScrollView(view, cursor);
        SyncShiftFlag();
        sweep = DrawArcPreview(cu, cv, su, sv, nu, nv, a, r, tool);
        current[0] = nu, current[1] = nv;
        last = cursor;
    }
    // Draws the last arc once more to take it off the view. Its result is ignored, as sweep
    // already holds the value of that arc.
    DrawArcPreview(cu, cv, su, sv, current[0], current[1], a, r, tool);
    arc->start = float(double(a) * kDegreesPerRadian);
    arc->sweep = sweep;
}

void CreateArc(const PlaneDrag& d, uint16_t tool, const ArcShape& arc) {
    LayerRecord* layer = CurrentLayer();
    // A release in the same whole units as the press creates nothing.
    if (!layer || SameWholeUnits(gDragEndPoint, d.anchor)) return;
    ViewDC viewDC;
    if (!viewDC.dc()) return;
    uint32_t count = 0;
    // First pass with null arrays, to learn the count that sizes them. The second pass writes the
    // points and has to report the same count, or the arc is given up.
    BuildEllipsePoints(viewDC.dc(), arc.box, arc.start, arc.sweep, d.plane, d.aw, nullptr, nullptr, nullptr, 0,
                       &count, 0);
    if (count < 2) return;
    const bool sector = tool == kToolClosedCircularArc;
    // A sector needs room for one more point, its centre.
    OutlineArrays arrays(count + (sector ? 1 : 0));
    if (!arrays.ok()) return;
    uint32_t n = 0;
    BuildEllipsePoints(viewDC.dc(), arc.box, arc.start, arc.sweep, d.plane, d.aw, arrays.positions(), arrays.in(),
                       arrays.out(), 0, &n, 0);
    if (n < 2 || n != count) return;
    // The arc's first point has no incoming side and its last no outgoing one, so those offsets
    // are cleared. This comes before the centre is added, while n - 1 is still the last arc point.
    std::memset(arrays.in(), 0, 3 * sizeof(float));
    std::memset(arrays.out() + 3 * (n - 1), 0, 3 * sizeof(float));
    // Writes the centre at index n and then raises n, so the copy and the creation below include
    // it.
    if (sector) std::memcpy(arrays.positions() + 3 * n++, d.anchor, 3 * sizeof(float));
    arrays.CopyFrontToBack(n);
    ObjectRecord* shape = CreateToolShape(arrays, n, false);
    if (!shape) return;
    // The shape is created open and closed here, before the texture coordinates are assigned.
    // Tools 306 and 307 skip this and stay open.
    if (tool == kToolClosedArc || sector) {
        shape->closed = 1;
        shape->type = ObjPolygon;
        AssignPlanarTexCoords(shape);
        AssignArcLengthTexCoords(shape);
    }
    CompleteNewShape(shape);
}

}  // namespace

void TrackMultigonTool(int32_t, int32_t, float wx, float wy, float wz, int16_t event) {
    const DesignSettings* settings = Settings();
    if (!settings) return;
    const int16_t sides = settings->multigonSides;
    const PlaneDrag d = DragOnPlane(settings, wx, wy, wz);
    {
        // The figure is drawn on the release too, which pairs with the drawing of the last drag
        // event. The DC is let go before the shape is created.
        ViewDC viewDC;
        MultigonFigure(viewDC.dc(), d, sides);
    }
    if (event != EventUp) return;
    if (sides >= 3 && !SameWholeUnits(d.anchor, gDragEndPoint)) CreateMultigon(d, sides);
    // Reached even when the drag was too short or had too few sides, so the capture ends with each
    // release.
    EndToolCapture();
}

void TrackLineTool(int32_t, int32_t, float wx, float wy, float wz, int16_t event) {
    const DesignSettings* settings = Settings();
    if (!settings) return;
    const PlaneDrag d = DragOnPlane(settings, wx, wy, wz);
    float start[3], end[3];
    LineEnds(settings, d, start, end);
    {
        ViewDC viewDC;
        DrawModelSegment(viewDC.dc(), start, end);
    }
    if (event != EventUp) return;
    // The test compares press and release, not the line's ends, so a click without movement makes
    // no line.
    if (!SameWholeUnits(d.anchor, gDragEndPoint)) {
        OutlineArrays arrays(2);
        if (arrays.ok()) {
            std::memcpy(arrays.positions(), start, sizeof start);
            std::memcpy(arrays.positions() + 3, end, sizeof end);
            arrays.CopyFrontToBack(2);
            CompleteNewShape(CreateToolShape(arrays, 2, false));
        }
    }
    EndToolCapture();
}

void TrackPolygonCurveTool(int32_t x, int32_t y, float, float, float, int16_t event) {
    // Press and drag events are ignored; the pixel of the release becomes the point a closing
    // double-click is measured from.
    if (event != EventUp) return;
    DesignSettings* settings = Settings();
    LayerRecord* layer = CurrentLayer();
    if (settings && layer)
        if (ObjectRecord* outline = CollectOutline(settings, layer, x, y)) FinishOutline(outline);
    // Runs whether or not an outline came back, as does the end of the capture.
    SwallowDoubleClick();
    EndToolCapture();
}

void TrackArcTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event, uint16_t tool) {
    const DesignSettings* settings = Settings();
    if (!settings) return;
    const PlaneDrag d = DragOnPlane(settings, wx, wy, wz);
    const bool circular = IsCircularArc(tool);
    DrawArcFigure(d, circular);
    if (event != EventUp) return;
    ArcShape arc = ArcOfDrag(d, circular);
    // Replaces only the start and sweep; the circle's box from ArcOfDrag stays. The release pixel
    // tells the loop when the pointer first moves.
    if (circular) RunSweepPhase(d, x, y, tool, &arc);
    CreateArc(d, tool, arc);
    EndToolCapture();
}

float DrawArcPreview(float cu, float cv, float su, float sv, float pu, float pv, float a, float r, uint16_t) {
    const DesignSettings* settings = Settings();
    if (!settings) return 0.0f;
    // The anchor serves as both points because only the plane, its axes and the depth are needed
    // here.
    const PlaneDrag d = DragOnPlane(settings, gDragAnchor.anchorX, gDragAnchor.anchorY, gDragAnchor.anchorZ);
    const float box[4] = {cv - r, cu - r, cv + r, cu + r};
    float length = 0.0f;
    double b = AngleOfVector(cu, cv, pu, pv, &length);
    double start = double(a) * kDegreesPerRadian;
    if (start < 0.0) start += 360.0;
    float eu, ev;
    // Places the end of the arc on the circle in the pointer's direction, however far away the
    // pointer is.
    PolarToCartesian(float(b), r, &eu, &ev);
    eu = cu + Whole(eu), ev = cv + Whole(ev);
    double from = a;
    // Brings both angles to at most half a turn so that their difference can be wrapped once: from
    // 170 to -170 degrees gives -340, then 20.
    if (from > kPi) from -= kTwoPi;
    if (b > kPi) b -= kTwoPi;
    double sweep = (b - from) * kDegreesPerRadian;
    if (sweep < 0.0) sweep += 360.0;
    // Shift chooses the direction. From 30 to 90 degrees the sweep is 60 with Shift and -300
    // without.
    if (!ShiftHeld()) sweep -= 360.0;
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (dc) {
        uint32_t count = 0;
        BuildEllipsePoints(dc, box, float(start), float(sweep), d.plane, d.aw, nullptr, nullptr, nullptr, 1, &count,
                           0);
        // The two radii, to the moving end and to the fixed start, bound the previewed arc.
        SegmentOnPlane(dc, d, cu, cv, eu, ev);
        SegmentOnPlane(dc, d, cu, cv, su, sv);
    }
    return float(sweep);
}
