/*
 * Runs the revolve tool, three point-editing tools and the text tool from press, move and release
 * events. The revolve drag lives in gRevolve from one event to the next, so a press must come
 * first; its release starts a loop that waits for the sweep to be chosen, then moves, turns and
 * revolves the selection. The point-editing handlers share one function that lends a copy of
 * gHitRecord to a routine. The text tool does all its work inside the press event: it follows the
 * drag itself, then creates an edit window and the object that goes with it.
 */
#include "editing/unwired_tools.h"

#include <cmath>
#include <cstring>

#include "editing/corner_geometry.h"
#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/drag_rects.h"
#include "editing/ellipse_points.h"
#include "editing/hit_testing.h"
#include "editing/pointer.h"
#include "editing/selection_handles.h"
#include "editing/shape_tools.h"
#include "editing/wire_frame.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/object_copy.h"
#include "model/shapes.h"
#include "model/text_frames.h"
#include "model/window_wrappers.h"

// A reference, not a copy: a write through either name changes both.
uint16_t& gTextAlignment = gNewTextAlignment;

// When set, each Track handler here calls it with its own name before it checks anything, so it
// also hears of events that then have no effect.
void (*gUnwiredToolEntered)(const char* handler) = nullptr;

namespace {

int ShowMessageBox(const char* text, const char* caption, UINT style) {
    return MessageBox(nullptr, text, caption, style);
}

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kRadiansPerDegree = 0.017453292519943295f;
// A sweep this near a whole turn (or none) is a whole turn.
constexpr double kFullTurnSlack = 5.0;
// The text tool's frame: the width of a click or a small drag, and the height.
constexpr int32_t kTextFrameWidth = 200, kTextFrameHeight = 25, kSmallestTextDrag = 20;

const DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// Index into bounds3D (min y, x, z, max y, x, z) of a model axis's minimum.
int BoxMin(int axis) { return axis == 0 ? 1 : axis == 1 ? 0 : 2; }

// The revolve drag: pivot, near corner, end point and the previous pointer
// in the plane's two axes; the direction and length of the box diagonal.
struct RevolveDrag {
    float pivot[2], nearCorner[2], end[2], previous[2];
    float startAngle, diagonal;
};
RevolveDrag gRevolve;

// The press anchor's coordinate on the axis that leaves the plane. Previews and the revolve centre
// use it, so they lie at the depth of the press.
float Depth(const PlaneAxes& axes) {
    float anchor[3];
    AnchorPoint(anchor);
    return anchor[axes.depth];
}

void PlaneSegment(HDC dc, const PlaneAxes& axes, float depth, float u1, float v1, float u2, float v2) {
    float a[3], b[3];
    PlanePoint(axes, u1, v1, depth, a);
    PlanePoint(axes, u2, v2, depth, b);
    DrawModelSegment(dc, a, b);
}

// An arc of radius r about centre on the plane, drawn edge by edge.
void PlaneArc(HDC dc, int16_t plane, float depth, const float centre[2], float r, float start, float sweep) {
    float bounds[4];
    int32_t rect[4];
    // The rectangle is given by the centre and the point r further along both axes.
    DragRectFromPoints(centre[0], centre[1], centre[0] + r, centre[1] + r, bounds, rect, 0, 1);
    uint32_t count = 0;
    // The last argument is 1 only for a whole turn. The preview can pass a negative sweep, which
    // leaves it 0.
    BuildEllipsePoints(dc, bounds, start, sweep, plane, depth, nullptr, nullptr, nullptr, 1, &count,
                       sweep >= 360.0f ? 1 : 0);
}

void RevolveCircles(const DesignSettings* settings) {
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    const PlaneAxes axes = AxesOf(settings->drawingPlane);
    // At the press the end point equals the pivot, so the inner radius starts at 0 and the outer
    // one at the length of the box diagonal.
    const float r = Distance2D(gRevolve.pivot[0], gRevolve.pivot[1], gRevolve.end[0], gRevolve.end[1]);
    DottedPen pen(dc);
    const float depth = Depth(axes);
    PlaneArc(dc, settings->drawingPlane, depth, gRevolve.pivot, r, 0.0f, 360.0f);
    PlaneArc(dc, settings->drawingPlane, depth, gRevolve.pivot, r + gRevolve.diagonal, 0.0f, 360.0f);
}

// Sets the pivot on the side of the selection box away from the press, for each axis by itself,
// and the near corner on the press's side. With a box from 0 to 100, a press at 30 gives pivot 100
// and near corner 0; a press at 80 gives the reverse. The exact middle counts as the low side.
// gSelectionBox must hold the selection's box by now.
void RevolvePress(const PlaneAxes& axes) {
    float anchor[3];
    AnchorPoint(anchor);
    const int planeAxes[2] = {axes.first, axes.second};
    for (int i = 0; i < 2; ++i) {
        const int k = planeAxes[i];
        const float low = gSelectionBox[BoxMin(k)], high = gSelectionBox[BoxMin(k) + 3];
        const bool pressLow = anchor[k] <= (low + high) / 2.0f;
        gRevolve.pivot[i] = pressLow ? high : low;
        gRevolve.nearCorner[i] = pressLow ? low : high;
        gRevolve.end[i] = gRevolve.pivot[i];
        gRevolve.previous[i] = anchor[k];
    }
    gRevolve.diagonal = 0.0f;
    // The call also writes the distance from pivot to near corner into the diagonal, which stays
    // fixed for the rest of the drag.
    gRevolve.startAngle = AngleOfVector(gRevolve.pivot[0], gRevolve.pivot[1], gRevolve.nearCorner[0],
                                        gRevolve.nearCorner[1], &gRevolve.diagonal);
}

void PlanePointer(const PlaneAxes& axes, const POINT& cursor, float out[2]) {
    float w[3];
    ScreenToWorldPoint(cursor.x, cursor.y, &w[0], &w[1], &w[2], 1, nullptr, 1);
    out[0] = w[axes.first];
    out[1] = w[axes.second];
}

// Rounds halves upward for negative values too: 2.5 gives 3 and -2.5 gives -2.
float Whole(float v) { return std::floor(v + 0.5f); }

// The sweep chosen after the release: frames follow the pointer until a
// left press; the last frame's sweep in degrees.
float ChooseSweep(const DesignSettings* settings, float inner, float startAngle) {
    const PlaneAxes axes = AxesOf(settings->drawingPlane);
    HWND view = gActiveDesignView;
    POINT last = {0, 0};
    GetViewCursorPos(&last);
    float pointer[2];
    PlanePointer(axes, last, pointer);
    const RevolveDrag& d = gRevolve;
    // The first frame is drawn before the loop, so that even an immediate press has a frame to
    // take away and a sweep to return.
    float sweep = DrawRevolveArcPreview(d.pivot, d.nearCorner, pointer, startAngle, d.diagonal, d.end, inner);
    for (;;) {
        POINT cursor;
        if (AwaitPressOrMove(last, &cursor)) {
            // Repeats the last frame with the same arguments to remove it. The sweep returned
            // belongs to that frame, not to the position of the press.
            DrawRevolveArcPreview(d.pivot, d.nearCorner, pointer, startAngle, d.diagonal, d.end, inner);
            return sweep;
        }
        float next[2];
        PlanePointer(axes, cursor, next);
        // The old frame is removed with its own pointer, before the view scrolls and before the
        // Shift flag is refreshed. The preview reads that flag, so refreshing it first would
        // repeat a different arc and leave the old one on screen.
        DrawRevolveArcPreview(d.pivot, d.nearCorner, pointer, startAngle, d.diagonal, d.end, inner);
        AutoScrollView(view, cursor);
        SyncShiftFlag();
        std::memcpy(pointer, next, sizeof pointer);
        sweep = DrawRevolveArcPreview(d.pivot, d.nearCorner, pointer, startAngle, d.diagonal, d.end, inner);
        last = cursor;
    }
}

// Turns the finished drag into three transforms. The angle from the press is kept aside because
// the start angle is worked out anew from the near corner, which the drag has moved.
void Revolve(const DesignSettings* settings) {
    const PlaneAxes axes = AxesOf(settings->drawingPlane);
    RevolveDrag& d = gRevolve;
    const float pressAngle = d.startAngle;
    float inner = 0.0f;
    const float toEnd = AngleOfVector(d.pivot[0], d.pivot[1], d.end[0], d.end[1], &inner);
    // This length is not used further; the preview goes on with the diagonal measured at the
    // press.
    float diagonal = 0.0f;
    const float startAngle =
        AngleOfVector(Whole(d.pivot[0]), Whole(d.pivot[1]), Whole(d.nearCorner[0]), Whole(d.nearCorner[1]), &diagonal);
    // Blocks until the user presses again, with the mouse capture still held.
    const float sweep = ChooseSweep(settings, inner, startAngle);
    const float depth = Depth(axes);
    float centre[3];
    PlanePoint(axes, d.pivot[0], d.pivot[1], depth, centre);

    TransformRecord move = {};
    float delta[3] = {0.0f, 0.0f, 0.0f};
    // Pivot to end point is the whole distance dragged, since the end point started at the pivot.
    delta[axes.first] = d.end[0] - d.pivot[0];
    delta[axes.second] = d.end[1] - d.pivot[1];
    move.deltaX = delta[0], move.deltaY = delta[1], move.deltaZ = delta[2];
    TransformRecord rotate = {};
    // The end point at the pivot names no direction: nothing turns.
    rotate.angle = inner > 0.0f ? toEnd - pressAngle : 0.0f;
    rotate.anchorX = centre[0], rotate.anchorY = centre[1], rotate.anchorZ = centre[2];
    RevolveRecord revolve;
    static_assert(sizeof revolve == sizeof gDragState, "the revolve record is the drag state's twelve words");
    // Takes all the words of the drag state first, then overwrites the centre and the two angles.
    // Fields not set below keep what the drag state held.
    std::memcpy(&revolve, gDragState, sizeof revolve);
    revolve.centreX = centre[0], revolve.centreY = centre[1], revolve.centreZ = centre[2];
    revolve.startAngle = startAngle;
    // The preview reports degrees while the record takes radians: a sweep of -90 becomes about
    // -1.571. The start angle is in radians already.
    revolve.totalAngle = sweep * kRadiansPerDegree;

    gViewCaptured = 0;
    ReleaseCapture();
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    LayerRecord* first = gActiveDocument->firstLayer;
    // The order matters: the selection is first carried to its place and turned about the pivot,
    // and only then revolved from there.
    ApplyToAllLayers(first, 1, OpMove, &move);
    ApplyToAllLayers(first, 1, OpRotate, &rotate);
    ApplyToAllLayers(first, 1, OpRevolve, &revolve);
    SetCursor(previous);
    InvalidateDesignView();
}

// The routines of the point-edit handlers.
enum class PointEdit { Nop, CornerRounding, EditHandle };

// The routine called with a copy of gHitRecord; all but the handle editing
// give the copy back and end the capture on release.
void CallPointEdit(int32_t x, int32_t y, int16_t event, PointEdit routine) {
    // The routine works on this copy, so gHitRecord takes on its changes only after it returns.
    HitRecord copy = gHitRecord;
    const float ax = gDragAnchor.anchorX, ay = gDragAnchor.anchorY;
    const float lx = gDragEndPoint[0], ly = gDragEndPoint[1];
    switch (routine) {
        case PointEdit::Nop:
            EditPointNop(x, y, ax, ay, lx, event, &copy, copy.object, copy.point, uint8_t(gKeyFlags));
            break;
        case PointEdit::CornerRounding:
            TrackCornerRounding(float(x), float(y), event, ax, ay, lx, ly, &copy, gKeyFlags);
            break;
        case PointEdit::EditHandle:
            TrackEditHandle(float(x), float(y), event, ax, ay, lx, ly, &copy, gKeyFlags);
            return;
    }
    // Done at each event, so what the routine changed at the press is what it is given at the next
    // move.
    gHitRecord = copy;
    if (event == EventUp) {
        gViewCaptured = 0;
        ReleaseCapture();
    }
}

// The frame's rectangle from the press pixel to the pointer.
RECT DragFrame(const POINT& start, const POINT& pointer) {
    RECT r;
    SetRectFromPoints(&r, int16_t(start.x), int16_t(start.y), int16_t(pointer.x), int16_t(pointer.y));
    return r;
}

// The press pixel of the text tool: the anchor projected for the view.
POINT ProjectedAnchor() {
    float p[3];
    AnchorPoint(p);
    ProjectModelPoint(&p[0], &p[1], &p[2]);
    return {ClampedPixel(p[0]), ClampedPixel(p[1])};
}

// Polls the mouse until the button is up, so the caller gets the finished frame from a single
// call. Each outline is drawn a second time to remove it before the next one appears, and nothing
// is redrawn while the rectangle stays the same.
RECT TrackTextFrameDrag() {
    const POINT start = ProjectedAnchor();
    HWND view = gActiveDesignView;
    RECT shown = DragFrame(start, start);
    DrawViewRectOutline(&shown);
    float anchor[3];
    AnchorPoint(anchor);
    while (IsMouseButtonDown()) {
        POINT cursor;
        GetViewCursorPos(&cursor);
        const RECT r = DragFrame(start, cursor);
        if (!EqualRect(&r, &shown)) {
            DrawViewRectOutline(&shown);
            // The view may scroll only between removing the old outline and drawing the new one;
            // otherwise the second drawing would miss the first.
            AutoScrollView(view, cursor);
            DrawViewRectOutline(&r);
            shown = r;
            UpdateDragReadouts(gDragAnchor.anchorX, anchor[0], gDragAnchor.anchorY, anchor[1], 0);
        }
        Sleep(1);
    }
    DrawViewRectOutline(&shown);
    // Too small in either direction is enough: a drag of 300 by 10 also gets the standard width,
    // measured from the press pixel.
    if (IsRectEmpty(&shown) || shown.right - shown.left < kSmallestTextDrag ||
        shown.bottom - shown.top < kSmallestTextDrag) {
        shown.left = start.x;
        shown.right = start.x + kTextFrameWidth;
    }
    // The height dragged is not kept: 300 by 80 gives a frame of 300 by 25.
    shown.bottom = shown.top + kTextFrameHeight;
    return shown;
}

// A frame corner as whole world units in the plane's two axes.
void FrameCorner(const PlaneAxes& axes, int32_t x, int32_t y, float out[2]) {
    float w[3];
    ScreenToWorldPoint(x, y, &w[0], &w[1], &w[2], 0, nullptr, 1);
    out[0] = Whole(w[axes.first]);
    out[1] = Whole(w[axes.second]);
}

void SwapAxes(ObjectRecord* object, int i, int j) {
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        const float t = p->position[i];
        p->position[i] = p->position[j];
        p->position[j] = t;
    }
}

// Builds the text object for an existing edit window and draws it at once. Returns null when the
// shape cannot be created, and leaves the window to the caller.
ObjectRecord* MakeTextFrame(const DesignSettings* settings, const RECT& frame, HWND edit, LayerRecord* layer) {
    const int16_t plane = settings->drawingPlane;
    const PlaneAxes axes = AxesOf(plane);
    float a[2], b[2];
    FrameCorner(axes, frame.left, frame.top, a);
    FrameCorner(axes, frame.right, frame.bottom, b);
    // The corners are whole numbers already, so the casts to LONG drop no fraction.
    const RECT world = {LONG(a[0]), LONG(a[1]), LONG(b[0]), LONG(b[1])};
    ObjectRecord* object = CreateTextFrameShape(&world, edit, layer);
    if (!object) return nullptr;
    // The shape is built from a rectangle in two coordinates, so for the other planes its points
    // are turned over: (10, 20, 0) becomes (10, 0, 20) on the floor and (0, 20, 10) on the side.
    // The bounds are computed after this, from the final positions.
    if (plane == PlaneFloor) SwapAxes(object, 1, 2);
    else if (plane == PlaneSide) SwapAxes(object, 0, 2);
    ComputeObjectBounds(object);
    std::memset(object->colourA, 0, sizeof object->colourA);
    ViewDC viewDC;
    if (HDC dc = viewDC.dc()) {
        DrawOverClient(viewDC.view(), dc, object);
        DrawBoxHandles(object);
    }
    return object;
}

}  // namespace

int (*gUnwiredToolMessage)(const char* text, const char* caption, UINT style) = ShowMessageBox;

// Makes the object the one that Undo removes and Redo restores. It sets only the object and the
// pending flag, without which Undo does nothing; the document's action code is not set here. Null
// is ignored.
void RegisterNewToolObject(ObjectRecord* object) {
    if (!object) return;
    gUndoObject = object;
    gUndoPending = 1;
    InvalidateObjectBox(object, 3);
}

// After the press, each event shifts the near corner and the end point by the step since the last
// one, while the pivot stays: from 40 to 46 both move by 6. The release adds its own step too
// before the sweep is chosen.
void TrackRevolveTool(float wx, float wy, float wz, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackRevolveTool");
    const DesignSettings* settings = Settings();
    if (!settings) return;
    const PlaneAxes axes = AxesOf(settings->drawingPlane);
    const float point[3] = {wx, wy, wz};
    const float pointer[2] = {point[axes.first], point[axes.second]};
    if (event == EventDown) {
        RevolvePress(axes);
    } else {
        for (int i = 0; i < 2; ++i) {
            const float moved = pointer[i] - gRevolve.previous[i];
            gRevolve.nearCorner[i] += moved;
            gRevolve.end[i] += moved;
        }
    }
    gRevolve.previous[0] = pointer[0];
    gRevolve.previous[1] = pointer[1];
    RevolveCircles(settings);
    if (event == EventUp) Revolve(settings);
}

// Draws the two arcs and their straight edges and returns the sweep in degrees, which is worked
// out even if there is no device context to draw on. Without settings, pivot or pointer it returns
// 0.
float DrawRevolveArcPreview(const float pivot[2], const float*, const float pointer[2], float startAngle,
                            float outer, const float*, float inner) {
    const DesignSettings* settings = Settings();
    if (!settings || !pivot || !pointer) return 0.0f;
    float length = 0.0f;
    const double a = AngleOfVector(pivot[0], pivot[1], pointer[0], pointer[1], &length) * kDegreesPerRadian;
    double s = double(startAngle) * kDegreesPerRadian;
    if (s < 0.0) s += 360.0;
    double raw = a - s;
    if (raw < 0.0) raw += 360.0;
    // Shift picks the direction. With the start at 350 and the pointer at 20, the difference of
    // -330 becomes 30; Shift gives a sweep of 30, otherwise it is -330, the other way round to the
    // same edge.
    double sweep = (gKeyFlags & MK_SHIFT) ? raw : raw - 360.0;
    // Applies in both directions: a difference of 3 or 357 gives 360 with or without Shift.
    if (raw <= kFullTurnSlack || raw >= 360.0 - kFullTurnSlack) sweep = 360.0;
    ViewDC viewDC;
    if (HDC dc = viewDC.dc()) {
        const int16_t plane = settings->drawingPlane;
        const PlaneAxes axes = AxesOf(plane);
        const float depth = Depth(axes);
        DottedPen pen(dc);
        PlaneArc(dc, plane, depth, pivot, inner, float(s), float(sweep));
        PlaneArc(dc, plane, depth, pivot, inner + outer, float(s), float(sweep));
        float du, dv;
        // PolarToCartesian takes radians, so the start angle goes in as it came, while the arcs
        // above use degrees.
        PolarToCartesian(startAngle, inner + outer, &du, &dv);
        PlaneSegment(dc, axes, depth, pivot[0], pivot[1], pivot[0] + du, pivot[1] + dv);
        // A whole turn has no second edge. The exact comparison holds because 360 is assigned
        // above, not computed.
        if (sweep != 360.0) {
            PolarToCartesian(float(a / kDegreesPerRadian), inner + outer, &du, &dv);
            PlaneSegment(dc, axes, depth, pivot[0], pivot[1], pivot[0] + du, pivot[1] + dv);
        }
    }
    return float(sweep);
}

void TrackPointEditStub(int32_t x, int32_t y, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackPointEditStub");
    CallPointEdit(x, y, event, PointEdit::Nop);
}

void TrackCornerRoundTool(int32_t x, int32_t y, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackCornerRoundTool");
    CallPointEdit(x, y, event, PointEdit::CornerRounding);
}

void TrackEditHandleTool(int32_t x, int32_t y, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackEditHandleTool");
    CallPointEdit(x, y, event, PointEdit::EditHandle);
}

// Acts on the press alone, because the drag loop lasts until the button is released; other events
// return at once. With no view layer the frame can still be dragged, but nothing is created.
void TrackTextTool(float, float, float, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackTextTool");
    if (event != EventDown) return;
    const DesignSettings* settings = Settings();
    if (!settings) return;
    const RECT frame = TrackTextFrameDrag();
    LayerRecord* layer = gActiveDocument->viewLayer;
    if (layer) {
        DWORD style = kTextFrameEditStyle;
        if (gTextAlignment == TextAlignRight) style |= ES_RIGHT;
        else if (gTextAlignment == TextAlignCentre) style |= ES_CENTER;
        HWND edit = CreateTextFrameEdit(style, frame.left, frame.top, frame.right - frame.left,
                                        frame.bottom - frame.top, gActiveDesignView);
        if (edit) {
            // Comes after the new window exists, so a failed creation leaves the earlier editing
            // alone, and before textEditWnd is overwritten with the new handle.
            if (gEndTextFrameEditing) gEndTextFrameEditing();
            SendMessage(edit, WM_ACTIVATE, WA_ACTIVE, 0);
            if (HFONT font = CreateFontIndirect(&gTextLogFont))
                SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            gActiveDocument->textEditWnd = edit;
            if (!MakeTextFrame(settings, frame, edit, layer)) {
                // The handle is cleared before the window is destroyed, so the document does not
                // point to a dead window.
                gActiveDocument->textEditWnd = nullptr;
                DestroyWindow(edit);
            }
        } else if (gUnwiredToolMessage) {
            gUnwiredToolMessage("Not enough memory to create a new Text object.", "Windows Limitation...",
                                MB_TASKMODAL);
        }
    }
    // Ends the capture on every path past the settings check, whether or not an object was made,
    // because later events do nothing here.
    gViewCaptured = 0;
    ReleaseCapture();
}
