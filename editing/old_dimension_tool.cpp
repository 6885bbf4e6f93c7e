/*
 * Creates a linear dimension in two stages. While the button is held, TrackOldDimensionTool draws
 * a line from the drag anchor to the cursor. On release, a long enough segment enters
 * PlaceDimensionLine, a loop of its own in which the dimension line follows the cursor until the
 * next press. The three resulting model points are reduced to coordinates on the drawing plane and
 * passed to CreateLinearDimension, and the new group is drawn at once. Previews work in whole view
 * pixels, while the dimension is built from the model points.
 */
#include "editing/old_dimension_tool.h"

#include <initializer_list>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/drag_rects.h"
#include "editing/hit_testing.h"
#include "editing/pointer.h"
#include "editing/segments.h"
#include "editing/selection_handles.h"
#include "editing/wire_frame.h"
#include "model/dimensions.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/window_wrappers.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kShortestSegment = 6.0f;

struct Pixel {
    int16_t x, y;
};

// The parameters are copies, so projecting them in place leaves the caller's point unchanged.
Pixel Project(float x, float y, float z) {
    ProjectModelPoint(&x, &y, &z);
    return {ToPixel16(x), ToPixel16(y)};
}

// A whole-pixel offset r dir(angle).
Pixel OffsetOf(float angle, float r) {
    float dx, dy;
    PolarToCartesian(angle, r, &dx, &dy);
    return {static_cast<int16_t>(dx), static_cast<int16_t>(dy)};
}

Pixel Add(Pixel a, Pixel b) { return {int16_t(a.x + b.x), int16_t(a.y + b.y)}; }

void Segment(Pixel a, Pixel b) { DrawLineOnDrawWnd(a.x, a.y, b.x, b.y, 0); }

// The plane coordinates (u, v) of a model point.
void PlaneCoordinates(int16_t plane, const float p[3], float* u, float* v) {
    switch (plane) {
        case PlaneFloor: *u = p[0], *v = p[2]; break;
        case PlaneSide: *u = p[2], *v = p[1]; break;
        default: *u = p[0], *v = p[1]; break;
    }
}

// Follows the cursor with the dimension line of the segment a-b until a
// left-button press; the model point placed last goes to placed.
void PlaceDimensionLine(DesignSettings* settings, Pixel a, Pixel b, const float release[3], float placed[3]) {
    // Starting from the release point gives a valid result even if the press comes before any
    // move.
    for (int i = 0; i < 3; ++i) placed[i] = release[i];
    Pixel at = b;
    DrawDimensionLine(a.x, a.y, b.x, b.y, at.x, at.y);
    HWND view = gActiveDesignView;
    POINT last;
    GetViewCursorPos(&last);
    for (;;) {
        POINT cursor;
        if (AwaitPressOrMove(last, &cursor)) break;
        last = cursor;
        float p[3];
        ScreenToWorldPoint(cursor.x, cursor.y, &p[0], &p[1], &p[2], 0, nullptr, 1);
        const Pixel next = Project(p[0], p[1], p[2]);
        // Repeats the previous call with the same arguments before at changes, and the call after
        // the loop does so for the last position. This pairing removes the old line only if the
        // line drawing inverts the screen, so at must not be updated earlier.
        DrawDimensionLine(a.x, a.y, b.x, b.y, at.x, at.y);
        float ru, rv, pu, pv;
        PlaneCoordinates(settings->drawingPlane, release, &ru, &rv);
        PlaneCoordinates(settings->drawingPlane, p, &pu, &pv);
        UpdateDragReadouts(ru, pu, rv, pv, 0);
        AutoScrollView(view, cursor);
        SyncShiftFlag();
        at = next;
        for (int i = 0; i < 3; ++i) placed[i] = p[i];
        DrawDimensionLine(a.x, a.y, b.x, b.y, at.x, at.y);
    }
    DrawDimensionLine(a.x, a.y, b.x, b.y, at.x, at.y);
}

// The new dimension's group over the whole client area, with its handles.
void ShowNewDimension(ObjectRecord* dimension) {
    ObjectRecord* group = dimension ? dimension->parent : nullptr;
    if (!group) return;
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    RECT client;
    GetClientRect(viewDC.view(), &client);
    // Treats the rectangle as two points, its top-left and bottom-right corners, and converts them
    // from device to logical coordinates.
    DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
    DrawObject(dc, group, &client, DrawAll, nullptr);
    DrawObjectSelectionHandles(group, &client);
}

}  // namespace

void DrawDimensionLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t px, int16_t py) {
    float length;
    const float a = AngleOfVector(x0, y0, x1, y1, &length);
    float plusX, plusY, minusX, minusY;
    PolarToCartesian(a + kHalfPi, 100.0f, &plusX, &plusY);
    PolarToCartesian(a - kHalfPi, 100.0f, &minusX, &minusY);
    // Two trial points lie 100 pixels from the start, one on each side of the segment, and the
    // nearer one shows the cursor's side. This works however far along the segment the cursor is;
    // a tie takes the minus side.
    const float dPlus = Distance2D(px, py, x0 + plusX, y0 + plusY);
    const float dMinus = Distance2D(px, py, x0 + minusX, y0 + minusY);
    const float normal = dMinus <= dPlus ? a - kHalfPi : a + kHalfPi;
    float fx = 0, fy = 0;
    FootOfPerpendicular(x0, y0, x1, y1, px, py, &fx, &fy);
    // The distance from the cursor to its foot on the segment's line sets the offset. For a
    // segment (0, 0) to (100, 0) and a cursor at (40, 30) it is 30, so the dimension line runs
    // from (0, 30) to (100, 30).
    const float d = Distance2D(px, py, fx, fy);
    const Pixel start = {x0, y0}, end = {x1, y1};
    // One truncated offset serves both ends, which keeps the dimension line parallel to the
    // segment.
    const Pixel offset = OffsetOf(normal, d);
    Segment(Add(start, offset), Add(end, offset));
    // The extension lines begin 5 pixels from the measured points and end 7 beyond the dimension
    // line: from 5 to 37 when d is 30.
    const Pixel inner = OffsetOf(normal, 5.0f), outer = OffsetOf(normal, d + 7.0f);
    for (Pixel e : {start, end}) Segment(Add(e, inner), Add(e, outer));
}

void TrackOldDimensionTool(float x, float y, float z, int16_t event) {
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!settings) return;
    const float anchor[3] = {gDragAnchor.anchorX, gDragAnchor.anchorY, gDragAnchor.anchorZ};
    const Pixel a = Project(anchor[0], anchor[1], anchor[2]);
    const Pixel b = Project(x, y, z);
    Segment(a, b);
    if (event != EventUp) return;
    // The end comes from the last point stored in gDragAnchor, not from the x, y, z of the up
    // event.
    const float end[3] = {gDragAnchor.lastX, gDragAnchor.lastY, gDragAnchor.lastZ};
    // Measured in model units, and strictly greater: a segment of exactly 6 creates nothing.
    if (Distance3D(anchor[0], anchor[1], anchor[2], end[0], end[1], end[2]) > kShortestSegment) {
        const Pixel released = Project(end[0], end[1], end[2]);
        float placed[3];
        PlaceDimensionLine(settings, a, released, end, placed);
        // The layer is looked up after placing has ended. Without a current layer no dimension is
        // made, but the capture is still released below.
        if (LayerRecord* layer = gActiveDocument->currentLayer) {
            float u0, v0, u1, v1, pu, pv;
            PlaneCoordinates(settings->drawingPlane, anchor, &u0, &v0);
            PlaneCoordinates(settings->drawingPlane, end, &u1, &v1);
            PlaneCoordinates(settings->drawingPlane, placed, &pu, &pv);
            ShowNewDimension(CreateLinearDimension(u0, v0, u1, v1, pu, pv, layer));
        }
    }
    if (gViewCaptured) {
        gViewCaptured = 0;
        ReleaseCapture();
    }
}
