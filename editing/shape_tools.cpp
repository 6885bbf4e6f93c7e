/*
 * Tracks the rectangle and the oval as an outline over the view, builds the polygon when the
 * button goes up, and runs the modal loop that gives an outline its depth. The tool handlers take
 * the press point from AnchorPoint and the release point from gDragEndPoint, and keep nothing of
 * their own between events. The two depth entry points differ in line styles, reference point and
 * ending, and pass these to one loop in a DepthPhase. That loop leaves its result in the caller's
 * back array, whose in-plane coordinates must be filled in beforehand.
 */
#include "editing/shape_tools.h"

#include <cstdlib>
#include <cstring>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/ellipse_points.h"
#include "editing/pointer.h"
#include "editing/wire_frame.h"
#include "model/bounds.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/shapes.h"
#include "model/units.h"
#include "model/window_wrappers.h"

namespace {

// Room of each outline array, in points (a full ellipse gives 4).
constexpr uint32_t kShapeArrayPoints = 8;

const DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// The closing segment is drawn apart from the loop: four points give 0-1, 1-2, 2-3 and then 3-0. A
// count of 0 has to be refused first, because count - 1 would wrap to a huge index. A single point
// gives one segment from the point to itself.
void PolylineOn(HDC dc, const float* points, uint32_t count, bool dotted) {
    if (!dc || !points || count == 0) return;
    DottedPen pen(dc, dotted);
    for (uint32_t i = 0; i + 1 < count; ++i) DrawModelSegment(dc, points + 3 * i, points + 3 * (i + 1));
    DrawModelSegment(dc, points + 3 * (count - 1), points);
}

// Creates the polygon in the current layer (a solid while the 3D tools are
// shown), makes it what Undo removes and invalidates its box.
void CreateOutlineShape(OutlineArrays& a, uint32_t count) {
    ObjectRecord* object = CreateToolShape(a, count, true);
    // Without an object the undo state stays that of the earlier operation.
    if (!object) return;
    gUndoObject = object;
    gUndoPending = 1;
    InvalidateObjectBox(object, 3);
}

// The corners start as copies of the anchor, so the band lies at the anchor's depth whatever depth
// the point has. With anchor (0, 0) and point (4, 3) in the plane's axes they run (0, 0), (0, 3),
// (4, 3), (4, 0).
void RectangleBand(HDC dc, const PlaneAxes& axes, const float* anchor, const float* point) {
    float corners[4][3];
    for (auto& c : corners) std::memcpy(c, anchor, 3 * sizeof(float));
    corners[1][axes.second] = point[axes.second];
    corners[2][axes.first] = point[axes.first];
    corners[2][axes.second] = point[axes.second];
    corners[3][axes.first] = point[axes.first];
    for (int i = 0; i < 4; ++i) DrawModelSegment(dc, corners[i], corners[(i + 1) % 4]);
}

// The oval's box (top, left, bottom, right in the plane's axes); a circle
// about the anchor while Shift is held.
void EllipseBox(const PlaneAxes& axes, const float* anchor, const float* point, float box[4]) {
    const float a1 = anchor[axes.first], a2 = anchor[axes.second];
    if (gKeyFlags & MK_SHIFT) {
        // The point sets the radius by its distance from the anchor: anchor (10, 20) and point
        // (13, 24) give r = 5 and the box 15, 5, 25, 15.
        const float r = Distance2D(a1, a2, point[axes.first], point[axes.second]);
        box[0] = a2 - r, box[1] = a1 - r, box[2] = a2 + r, box[3] = a1 + r;
        return;
    }
    // The corners are not sorted, so a drag up or to the left gives a top above the bottom value
    // or a left above the right one.
    box[0] = a2, box[1] = a1, box[2] = point[axes.second], box[3] = point[axes.first];
}

// How the depth phase draws: the front outline, the back outline and the
// side edges, each dotted or solid; the mouse state that keeps it going.
struct DepthPhase {
    const float* positions;
    // Owned by the caller; the loop overwrites its depth coordinates and they are the result.
    float* second;
    uint32_t count;
    // Index into positions, below count; its point gives the starting depth and the place of the
    // perpendicular plane.
    uint32_t reference;
    bool frontDotted, backDotted, sideDotted;
    bool untilLeftPress;  // else while a button is held
};

// A cursor pixel to a model point on the plane through the reference point
// perpendicular to the active one.
void CursorOnPerpendicularPlane(DesignSettings* settings, const POINT& cursor, const float* reference,
                                float point[3]) {
    // The floor's depth is y, which the front plane contains; the other planes take the floor,
    // which contains both x and z. The helpers below get no plane as an argument, so the setting
    // itself is swapped for the length of the computation.
    const int16_t plane = settings->drawingPlane;
    const int16_t across = plane == PlaneFloor ? PlaneFront : PlaneFloor;
    const float level = across == PlaneFront ? reference[2] : reference[1];
    settings->drawingPlane = across;
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
    float x = float(cursor.x), y = float(cursor.y), z = ComputeGridPlaneDepth(x, y, level);
    // Undoes the projection from its last step backwards: perspective, then rotation, then zoom.
    // Snapping comes after, as it works on model units.
    if (gPerspectiveOn) UnapplyPerspective(&x, &y, &z, gPerspectiveDistance, 0, 0, 0);
    UnrotatePointFromView(&x, &y, &z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt], gViewTrig[kTrigCosTurn],
                          gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1], gViewCentre[2]);
    x = UnscaleByZoom(x), y = UnscaleByZoom(y), z = UnscaleByZoom(z);
    if (settings->snapToGrid) SnapToGrid3D(settings, &x, &y, &z);
    // Plane and view transform must both be put back before returning, since the caller draws with
    // them next.
    settings->drawingPlane = plane;
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
    point[0] = x, point[1] = y, point[2] = z;
}

void SideEdges(HDC dc, const DepthPhase& phase, int depthAxis, float depth) {
    DottedPen pen(dc, phase.sideDotted);
    for (uint32_t i = 0; i < phase.count; ++i) {
        float end[3];
        std::memcpy(end, phase.positions + 3 * i, sizeof end);
        end[depthAxis] = depth;
        DrawModelSegment(dc, phase.positions + 3 * i, end);
    }
}

// Gives all back points one depth and leaves their in-plane coordinates alone, so the back face is
// flat and parallel to the drawing plane.
void SetBackDepth(const DepthPhase& phase, int depthAxis, float depth) {
    for (uint32_t i = 0; i < phase.count; ++i) phase.second[3 * i + depthAxis] = depth;
}

bool PhaseGoesOn(const DepthPhase& phase) {
    if (!phase.untilLeftPress) return IsMouseButtonDown() != 0;
    // One message a turn, so that moves queued before the press are seen.
    MSG msg;
    return !(PollUserInterruptNoDoubleClick(&msg) && msg.message == WM_LBUTTONDOWN);
}

// Draws by inversion, so each figure is removed by drawing it again with the same points and the
// same pen. The front outline stays on the view while the sides and the back follow the mouse. If
// the mouse never moves, the back array is returned as it came.
void RunDepthPhase(const DepthPhase& phase) {
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    HWND view = gActiveDesignView;
    if (!settings || !view || !phase.positions || !phase.second || phase.count == 0) return;
    if (phase.reference >= phase.count) return;
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    const int depthAxis = AxesOf(settings->drawingPlane).depth;
    const float* reference = phase.positions + 3 * phase.reference;
    float depth = reference[depthAxis];
    PolylineOn(dc, phase.positions, phase.count, phase.frontDotted);
    POINT last;
    GetWindowCursorPos(view, &last);
    bool moved = false;
    while (PhaseGoesOn(phase)) {
        POINT cursor;
        GetWindowCursorPos(view, &cursor);
        // Redrawing at an unmoved cursor would only flicker, so the loop waits instead.
        if (cursor.x == last.x && cursor.y == last.y) {
            IdleWait();
            continue;
        }
        // On the first move the front outline is removed here and put back by the "old back"
        // drawing below, which lies at the starting depth and so coincides with it. That is why
        // this one drawing takes the front's pen.
        const bool first = !moved;
        if (first) PolylineOn(dc, phase.positions, phase.count, phase.frontDotted);
        moved = true;
        float point[3];
        CursorOnPerpendicularPlane(settings, cursor, reference, point);
        const float newDepth = float(TruncateTo16(point[depthAxis]));
        // The old sides and back go before the view may scroll, while their pixels are still where
        // they were drawn.
        SideEdges(dc, phase, depthAxis, depth);
        SetBackDepth(phase, depthAxis, depth);
        PolylineOn(dc, phase.second, phase.count, first ? phase.frontDotted : phase.backDotted);
        AutoScrollTo(view, dc, cursor);
        // The readout is relative to the reference point: depth 65 from a reference at 20 shows 45
        // model units, converted for display.
        gReadoutValues[depthAxis] = ModelToDisplay(newDepth - reference[depthAxis], settings, 0);
        if (gShowPositionReadout) gShowPositionReadout(gReadoutValues[0], gReadoutValues[1], gReadoutValues[2]);
        SideEdges(dc, phase, depthAxis, newDepth);
        SetBackDepth(phase, depthAxis, newDepth);
        PolylineOn(dc, phase.second, phase.count, phase.backDotted);
        depth = newDepth;
        last = cursor;
    }
    // The last figure is not drawn away; the repaint removes it.
    InvalidateDesignView();
}

}  // namespace

// Works in place, so a box must pass through it exactly once, after the bounds walk and before
// LPtoDP.
void ZoomProjectedBox(float box[4]) {
    for (int i = 0; i < 4; ++i) box[i] = ScaleByZoom(box[i]);
}

void InvalidateObjectBox(const ObjectRecord* object, int grow) {
    HWND view = gActiveDesignView;
    if (!object || !view) return;
    float box[4];
    SeedBox2D(box);
    AccumulateObjectProjectedBounds(object, 0, box, 0);
    // A top this large means that the walk added nothing to the seeded box, so there is no area to
    // invalidate.
    if (box[0] >= 30000.0f) return;
    ZoomProjectedBox(box);
    // The box holds top before left, so x comes from entries 1 and 3 and y from 0 and 2.
    // InvalidateRect expects client pixels, hence LPtoDP; the margin is added afterwards and does
    // not depend on the mapping.
    POINT corners[2] = {{RoundPixel(box[1]), RoundPixel(box[0])}, {RoundPixel(box[3]), RoundPixel(box[2])}};
    ViewDC viewDC;
    if (viewDC.dc()) LPtoDP(viewDC.dc(), corners, 2);
    RECT r = {corners[0].x - grow, corners[0].y - grow, corners[1].x + grow, corners[1].y + grow};
    InvalidateRect(view, &r, TRUE);
}

void DrawPolylineXor(const float* points, uint32_t count, uint8_t dotted) {
    ViewDC viewDC;
    PolylineOn(viewDC.dc(), points, count, dotted != 0);
}

void TrackRectangleTool(int32_t, int32_t, float wx, float wy, float wz, int16_t event) {
    const DesignSettings* settings = Settings();
    if (!settings) return;
    const PlaneAxes axes = AxesOf(settings->drawingPlane);
    float anchor[3];
    AnchorPoint(anchor);
    const float point[3] = {wx, wy, wz};
    {
        // The inner scope ends this view DC before the shape is created, as InvalidateObjectBox
        // opens another.
        ViewDC viewDC;
        if (viewDC.dc()) RectangleBand(viewDC.dc(), axes, anchor, point);
    }
    if (event != EventUp) return;
    // A click without a drag creates nothing, yet still gives up the capture below.
    if (!SameWholeUnits(anchor, gDragEndPoint)) {
        OutlineArrays a(kShapeArrayPoints);
        if (a.ok()) {
            const float* end = gDragEndPoint;
            float* p = a.positions();
            for (int i = 0; i < 4; ++i) std::memcpy(p + 3 * i, anchor, 3 * sizeof(float));
            // Anchor (0, 0) and end (4, 3) give the points (4, 3), (4, 0), (0, 0), (0, 3); the
            // depth of all four is the anchor's.
            p[axes.first] = end[axes.first], p[axes.second] = end[axes.second];
            p[3 + axes.first] = end[axes.first];
            p[9 + axes.second] = end[axes.second];
            a.CopyFrontToBack(4);
            CreateOutlineShape(a, 4);
        }
    }
    EndToolCapture();
}

void TrackEllipseTool(int32_t, int32_t, float wx, float wy, float wz, int16_t event) {
    const DesignSettings* settings = Settings();
    if (!settings) return;
    const int16_t plane = settings->drawingPlane;
    const PlaneAxes axes = AxesOf(plane);
    float anchor[3];
    AnchorPoint(anchor);
    const float point[3] = {wx, wy, wz};
    ViewDC viewDC;
    float box[4];
    uint32_t count = 0;
    EllipseBox(axes, anchor, point, box);
    BuildEllipsePoints(viewDC.dc(), box, 0.0f, 360.0f, plane, anchor[axes.depth], nullptr, nullptr, nullptr, 1,
                       &count, 1);
    if (event != EventUp) return;
    if (!SameWholeUnits(anchor, gDragEndPoint)) {
        OutlineArrays a(kShapeArrayPoints);
        if (a.ok()) {
            // The shape is built from the stored end point, not from the point of this event, so
            // the box has to be computed anew.
            EllipseBox(axes, anchor, gDragEndPoint, box);
            BuildEllipsePoints(viewDC.dc(), box, 0.0f, 360.0f, plane, anchor[axes.depth], a.positions(), a.in(),
                               a.out(), 0, &count, 1);
            // The count must fit the arrays before it is used to copy them.
            if (count > 0 && count <= kShapeArrayPoints) {
                a.CopyFrontToBack(count);
                CreateOutlineShape(a, count);
            }
        }
    }
    EndToolCapture();
}

void TrackNewShapeDepth(const float* positions, float* secondPositions, const float* inTangents,
                        const float* outTangents, const float* secondIn, const float* secondOut,
                        uint32_t count) {
    // The tangents serve as a precondition and are not read further: the preview joins the points
    // with straight segments, even for a curved outline.
    if (!inTangents || !outTangents || !secondIn || !secondOut) return;
    RunDepthPhase({positions, secondPositions, count, 0, true, false, false, true});
}

void TrackExtrudeDepth(const float* positions, float* secondPositions, const float* inTangents,
                       const float* outTangents, const float* secondIn, const float* secondOut,
                       uint32_t count, uint32_t referenceIndex) {
    // Here the sides and the back are dotted and the front is solid, the reverse of a new shape.
    if (!inTangents || !outTangents || !secondIn || !secondOut) return;
    RunDepthPhase({positions, secondPositions, count, referenceIndex, false, true, true, false});
}
