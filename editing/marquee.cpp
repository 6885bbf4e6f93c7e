/*
 * Runs one press-drag-release gesture, fed event by event through TrackSelectionMarquee. The down
 * event chooses between three courses: a marquee, a drag of a locked marker, or a push-button
 * press that PressMarkers follows to its end. That choice stays in gMarqueeActive and gMarkerDrag,
 * which later events read, so a down event must come first. Moves redraw the marquee or preview
 * the grid at a trial origin. The up event selects the enclosed objects and rebuilds the common
 * properties, or commits the origin held in gMarkerValue, and then releases the mouse capture.
 */
#include "editing/marquee.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/grids.h"
#include "editing/rect_selection.h"
#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/common_properties.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object_ops.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/window_wrappers.h"

uint8_t gMarqueeActive = 0;
uint8_t gMarkerDrag = 0;
int16_t gMarkerAxis = 0;
float gMarkerValue = 0.0f;
float gMarkerOriginal = 0.0f;
float gMarkerPlaneCoord = 0.0f;
int32_t gMarkerPressPixel[2] = {0, 0};
uint16_t gMarqueeView = 0;

namespace {

constexpr uint16_t kViewTop = 5149;
// These codes run opposite to Marker::coordinate: axis 1 is coordinate 2 (z) and axis 3 is
// coordinate 0 (x). Go through kMarkers to get from one to the other, and do not index a point
// with an axis code.
enum MarkerAxis : int16_t { AxisZ = 1, AxisY = 2, AxisX = 3 };

// One origin marker: the axis it moves, the views it cannot be dragged in,
// the plane the mouse is read on and the plane whose depth axis it is.
struct Marker {
    int16_t axis;
    uint16_t excluded[2];
    // This plane has to contain the axis being moved. A cursor read on ownPlane could not change
    // the value, because there the axis is the depth.
    int16_t readingPlane;
    int16_t ownPlane;
    int coordinate;  // 0 x, 1 y, 2 z
};

// In the order they are tested.
const Marker kMarkers[] = {
    {AxisZ, {5153, 5154}, PlaneFloor, PlaneFront, 2},
    {AxisX, {5151, 5152}, PlaneFloor, PlaneSide, 0},
    {AxisY, {5149, 5150}, PlaneFront, PlaneFloor, 1},
};

// Gives null for an axis that is not in the table, such as the initial 0 of gMarkerAxis. Both drag
// functions return early on that.
const Marker* MarkerOfAxis(int16_t axis) {
    for (const Marker& m : kMarkers)
        if (m.axis == axis) return &m;
    return nullptr;
}

float Origin(const DesignSettings* s, int coordinate) {
    return coordinate == 0 ? s->gridOriginX : coordinate == 1 ? s->gridOriginY : s->gridOriginZ;
}

void SetOrigin(DesignSettings* s, int coordinate, float v) {
    if (coordinate == 0) s->gridOriginX = v;
    else if (coordinate == 1) s->gridOriginY = v;
    else s->gridOriginZ = v;
}

uint8_t Lock(const DesignSettings* s, int16_t axis) {
    return axis == AxisZ ? s->originMarkerZ : axis == AxisX ? s->originMarkerX : s->originMarkerY;
}

void SetLock(DesignSettings* s, int16_t axis, uint8_t v) {
    if (axis == AxisZ) s->originMarkerZ = v;
    else if (axis == AxisX) s->originMarkerX = v;
    else s->originMarkerY = v;
}

// The marker's model point in the view, its 8 x 8 box around it.
RECT MarkerBox(const DesignSettings* s, const Marker& m) {
    // All three markers sit at the height of the grid origin: the y marker at (0, originY, 0), the
    // z marker at (0, originY, originZ) and the x marker at (originX, originY, 0).
    float p[3] = {0.0f, s->gridOriginY, 0.0f};
    if (m.axis == AxisZ) p[2] = s->gridOriginZ;
    if (m.axis == AxisX) p[0] = s->gridOriginX;
    RotatePointToView(&p[0], &p[1], &p[2], gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                      gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1],
                      gViewCentre[2]);
    if (gPerspectiveOn) ApplyPerspective(&p[0], &p[1], &p[2], gPerspectiveDistance, 0, 0, 0);
    // The 0.5 rounds the centre before the half-size of 4 is applied. A centre at x 100.3 gives
    // 96.8 and 104.8, so left is 96 and right is 104.
    return RECT{TruncateTo16(p[0] + 0.5f - 4.0f), TruncateTo16(p[1] + 0.5f - 4.0f),
                TruncateTo16(p[0] + 0.5f + 4.0f), TruncateTo16(p[1] + 0.5f + 4.0f)};
}

bool Excluded(const Marker& m, uint16_t view) { return view == m.excluded[0] || view == m.excluded[1]; }

// The marker's ellipse in a solid 0x808080 pen and a solid brush, copied.
void PaintMarker(HDC dc, const RECT& box, COLORREF fill) {
    if (!dc) return;
    const int mode = SetROP2(dc, R2_COPYPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    HBRUSH brush = CreateSolidBrush(fill);
    if (pen && brush) {
        HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
        Ellipse(dc, box.left + 1, box.top + 1, box.right, box.bottom);
        // The old objects go back in first, since GDI does not delete a pen or brush properly
        // while it is selected into a DC.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    SetROP2(dc, mode);
}

bool Inside(const RECT& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The first marker whose box holds the press takes it, so where boxes overlap the order of
// kMarkers decides. If no box is hit, the flags set by the caller stand and the press becomes a
// marquee.
void PressMarkers(DesignSettings* settings, int32_t x, int32_t y) {
    for (const Marker& m : kMarkers) {
        const RECT box = MarkerBox(settings, m);
        if (!Inside(box, x, y)) continue;
        // Only a locked marker can be dragged, and only in a view that does not exclude it. Every
        // other press on a marker is handled as a button.
        if (Lock(settings, m.axis) && !Excluded(m, gMarqueeView)) {
            gMarkerDrag = 1;
            gMarkerAxis = m.axis;
            gMarkerValue = gMarkerOriginal = Origin(settings, m.coordinate);
            // The x and z markers are read on the horizontal plane at the origin's height, the y
            // marker on the front plane at depth 0.
            gMarkerPlaneCoord = m.readingPlane == PlaneFloor ? settings->gridOriginY : 0.0f;
            ViewDC viewDC;
            PaintMarker(viewDC.dc(), box, RGB(0xC0, 0xC0, 0xC0));
        } else {
            // Cleared before the tracking loop so that neither this down event nor a later one
            // draws a marquee or selects anything. The axis is locked only when the button is
            // released inside the box.
            gMarqueeActive = 0;
            if (TrackMarkerPress(&box)) SetLock(settings, m.axis, 1);
        }
        return;
    }
}

void DrawMarquee(int32_t x, int32_t y, float wx, float wy, float wz) {
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    POINT a, b;
    // In this view both corners are projected again from model points at each call. In other views
    // they are the press pixel and the current pixel.
    if (gMarqueeView == kViewTop) {
        float x1 = gDragAnchor.anchorX, y1 = gDragAnchor.anchorY, z1 = gDragAnchor.anchorZ;
        float x2 = wx, y2 = wy, z2 = wz;
        ProjectSegment(&x1, &y1, &z1, &x2, &y2, &z2, gPerspectiveOn);
        // Written as a negated range test so that a NaN is rejected too. One coordinate out of
        // range drops the whole marquee for this call, before the conversion to integers.
        for (float v : {x1, y1, x2, y2})
            if (!(v > -30000.0f && v < 30000.0f)) return;
        a = {int32_t(x1), int32_t(y1)}, b = {int32_t(x2), int32_t(y2)};
    } else {
        a = {int16_t(gDragPressPixel[0]), int16_t(gDragPressPixel[1])}, b = {int16_t(x), int16_t(y)};
    }
    // Inverting mode: drawing the same rectangle a second time restores the pixels beneath it.
    const int mode = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
    // The four lines run end to end around the rectangle. LineTo leaves out its last pixel, so
    // each corner is inverted once; a corner inverted twice would vanish.
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, a.y);
    LineTo(dc, b.x, b.y);
    LineTo(dc, a.x, b.y);
    LineTo(dc, a.x, a.y);
    if (pen) {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    SetROP2(dc, mode);
}

// Changes the drawing plane and recomputes the shared gViewTrig values in one step. DragMarker
// uses it both to switch planes and to switch back.
void SetPlane(DesignSettings* settings, int16_t plane) {
    settings->drawingPlane = plane;
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
}

// The cursor on the plane through gMarkerPlaneCoord, as a model point.
void ReadOnPlane(DesignSettings* settings, int16_t plane, int32_t x, int32_t y, float p[3]) {
    SetPlane(settings, plane);
    // A pixel has no depth of its own, so the depth is first taken from the plane. The view steps
    // are then undone in reverse: perspective, rotation, zoom. Snapping comes last because it
    // works on model coordinates.
    float px = float(x), py = float(y), pz = ComputeGridPlaneDepth(px, py, gMarkerPlaneCoord);
    if (gPerspectiveOn) UnapplyPerspective(&px, &py, &pz, gPerspectiveDistance, 0, 0, 0);
    UnrotatePointFromView(&px, &py, &pz, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                          gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1],
                          gViewCentre[2]);
    p[0] = UnscaleByZoom(px), p[1] = UnscaleByZoom(py), p[2] = UnscaleByZoom(pz);
    if (settings->snapToGrid) SnapToGrid3D(settings, &p[0], &p[1], &p[2]);
}

// The remainder of half the span after whole grid steps: a span of 100 with spacing 30 gives 50
// mod 30 = 20. A spacing of zero or less gives 0, where fmod by zero would give NaN.
float Phase(float span, float spacing) { return spacing > 0.0f ? std::fmod(span / 2.0f, spacing) : 0.0f; }

// The grid (or the axes) of the marker's plane at the moved origin, in the
// dispatcher's inverting mode.
void DrawMovedGrid(DesignSettings* settings, const Marker& m, int16_t activePlane) {
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    const float extents[4] = {settings->extentTop, settings->extentLeft, settings->extentBottom,
                              settings->extentRight};
    const float origin[3] = {settings->gridOriginX, settings->gridOriginY, settings->gridOriginZ};
    if (!settings->gridVisible) {
        DrawOriginAxes(dc, origin, extents, 0, m.ownPlane);
        return;
    }
    const float gx = DisplayToModel(settings->gridSpacingH, settings, 0);
    const float gy = DisplayToModel(settings->gridSpacingV, settings, 0);
    const float phaseA = Phase(extents[3] - extents[1], gx), phaseB = Phase(extents[2] - extents[0], gy);
    // The grid is drawn at double spacing when the marker's plane is not the active one. The
    // active plane has to be passed in, because DragMarker has already switched
    // settings->drawingPlane to the marker's own plane.
    const float k = m.ownPlane != activePlane ? 2.0f : 1.0f;
    DrawGridPlane(dc, gx * k, gy * k, phaseA, phaseB, extents, 1, m.ownPlane, origin);
}

void DragMarker(DesignSettings* settings, int32_t x, int32_t y) {
    const Marker* m = MarkerOfAxis(gMarkerAxis);
    if (!m) return;
    // Within 4 pixels of the press on both axes the gesture still counts as a click. From a press
    // at (100, 100), (104, 97) is a click and (105, 100) is a drag. Coming back into this range
    // resets the value, so the origin will not move.
    if (std::abs(x - gMarkerPressPixel[0]) <= 4 && std::abs(y - gMarkerPressPixel[1]) <= 4) {
        gMarkerValue = gMarkerOriginal;
        return;
    }
    const int16_t activePlane = settings->drawingPlane;
    float p[3];
    ReadOnPlane(settings, m->readingPlane, x, y, p);
    SetPlane(settings, m->ownPlane);
    float value = p[m->coordinate];
    // The z and x origins are held inside the drawing extents; the y origin has no such limit
    // here.
    if (m->axis == AxisZ) value = std::fmin(std::fmax(value, settings->extentTop), settings->extentBottom);
    if (m->axis == AxisX) value = std::fmin(std::fmax(value, settings->extentLeft), settings->extentRight);
    for (int i = 0; i < 3; ++i) gReadoutValues[i] = 0.0f;
    // The readout shows the original minus the new value, so moving from 100 to 130 passes -30 to
    // the display conversion. The other two readouts stay 0.
    gReadoutValues[m->coordinate] = ModelToDisplay(gMarkerOriginal - value, settings, 0);
    if (gShowPositionReadout) gShowPositionReadout(gReadoutValues[0], gReadoutValues[1], gReadoutValues[2]);
    // The origin is changed only while the preview is drawn, then plane and origin are put back.
    // Between events the settings therefore keep their state from the press, and gMarkerValue
    // alone carries the move to EndMarkerDrag.
    SetOrigin(settings, m->coordinate, value);
    gMarkerValue = value;
    DrawMovedGrid(settings, *m, activePlane);
    SetPlane(settings, activePlane);
    SetOrigin(settings, m->coordinate, gMarkerOriginal);
}

void EndMarkerDrag(DesignSettings* settings, int32_t x, int32_t y) {
    const Marker* m = MarkerOfAxis(gMarkerAxis);
    if (!m) return;
    // DragMarker has already run for this same up event, so gMarkerValue is current. After a click
    // it equals the original and this changes nothing.
    SetOrigin(settings, m->coordinate, gMarkerValue);
    const bool click = std::abs(x - gMarkerPressPixel[0]) <= 4 && std::abs(y - gMarkerPressPixel[1]) <= 4;
    // A click unlocks the axis unless the marker's own plane is the active drawing plane, in which
    // case it stays locked.
    if (click && settings->drawingPlane != m->ownPlane) SetLock(settings, m->axis, 0);
    if (gSetViewCentreY) gSetViewCentreY();
    InvalidateDesignView();
}

void EndMarquee(DesignSettings* settings, int32_t x, int32_t y) {
    LayerRecord* first = gActiveDocument->firstLayer;
    if (!first) return;
    const uint8_t op = (gKeyFlags & MK_SHIFT) ? SelToggle : SelSelect;
    RECT rect;
    MakeRectFromPoints(gDragPressPixel[0], gDragPressPixel[1], x + 1, y + 1, &rect);
    SelectObjectsInRect(first, &rect, op, 1);
    CommonPropertiesRecord record;
    InitCommonProperties(settings, &record);
    // The merge over the layers works on the copy in the settings, so that copy is reset first and
    // read back afterwards. Without the reset, values from the previous selection would take part
    // in the merge.
    settings->commonProperties = record;
    ApplyToAllLayers(first, 1, OpMergeCommonProperties, settings);
    record = settings->commonProperties;
    NotifyCommonPropertiesNop(&record);
    ShowSelectionExtents();
}

}  // namespace

bool TrackMarkerPress(const RECT* box) {
    HWND view = gActiveDesignView;
    if (!box || !view) return false;
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    const COLORREF grey = RGB(0x80, 0x80, 0x80), white = RGB(0xFF, 0xFF, 0xFF);
    PaintMarker(dc, *box, grey);
    // Starts as true because PressMarkers calls this only for a press inside the box. The marker
    // is repainted only when the cursor crosses the edge, not at every poll.
    bool inside = true;
    POINT cursor;
    while (IsMouseButtonDown()) {
        GetWindowCursorPos(view, &cursor);
        const bool now = Inside(*box, cursor.x, cursor.y);
        if (now != inside) PaintMarker(dc, *box, now ? grey : white);
        inside = now;
        Sleep(1);
    }
    // Read again after the loop so that the result rests on the position after release. It also
    // fills cursor when the button was already up and the loop never ran.
    GetWindowCursorPos(view, &cursor);
    return Inside(*box, cursor.x, cursor.y);
}

void TrackSelectionMarquee(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event) {
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (event == EventDown) {
        gMarqueeActive = 1;
        gMarkerDrag = 0;
        gMarkerPressPixel[0] = x, gMarkerPressPixel[1] = y;
        // Taken once per gesture, so the marker exclusions and the marquee's drawing method cannot
        // change midway. Without a callback it is 0, which excludes no marker and draws the
        // marquee from pixels.
        gMarqueeView = gCurrentViewCommand ? gCurrentViewCommand() : 0;
        if (settings) PressMarkers(settings, x, y);
    }
    // The down event never drags a marker, since PressMarkers has only just recorded its starting
    // value. The up event does pass through here, before the gesture is finished below.
    if (!gMarkerDrag && gMarqueeActive) DrawMarquee(x, y, wx, wy, wz);
    else if (gMarkerDrag && event != EventDown && settings) DragMarker(settings, x, y);
    if (event != EventUp) return;
    if (settings && gMarkerDrag) EndMarkerDrag(settings, x, y);
    else if (settings && gMarqueeActive) EndMarquee(settings, x, y);
    else if (!gMarqueeActive) InvalidateDesignView();
    gViewCaptured = 0;
    ReleaseCapture();
}
