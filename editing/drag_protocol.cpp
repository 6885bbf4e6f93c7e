/*
 * Carries a mouse drag from press to release and routes it to the current tool. BeginViewDrag must
 * run first: it sets the anchor, the centre and the start angle that the later calls measure
 * against. ContinueViewDrag dispatches the previous position and then the new one, EndViewDrag
 * dispatches the last polled position, and DispatchToolEvent picks the handler each time. Drawing
 * runs under R2_NOT, so a figure drawn a second time with the same input disappears again.
 * Handlers take their context from globals such as gDragAnchor, gHitRecord and gKeyFlags, which
 * therefore have to be up to date before a dispatch.
 */
#include "editing/drag_protocol.h"

#include <cstring>

#include "editing/camera_tool.h"
#include "editing/drawing_tools.h"
#include "editing/transform_tools.h"
#include "editing/hit_testing.h"
#include "editing/marquee.h"
#include "editing/shape_tools.h"
#include "editing/undo.h"
#include "model/bounds.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/selection.h"
#include "model/units.h"

float gSelectionSize2D[2] = {0.0f, 0.0f};
float gDragScale[3] = {1.0f, 1.0f, 1.0f};
uint8_t gResizeHandleDrag = 0;

int (*gAutoScrollAtEdge)(HWND view, int x, int y) = nullptr;
void (*gShowPositionReadout)(float x, float y, float z) = nullptr;
void (*gResetToPointerTool)(uint8_t force) = nullptr;
void (*gSetViewCentreY)() = nullptr;

// Indexed by tool id minus 300. Slots 4 to 7 stay null because CallDrawingTool sends ids 304 to
// 307 to TrackArcTool before it looks here; polygon (303) and curve (309) share one handler.
ToolHandler gDrawingToolHandlers[10] = {
    TrackRectangleTool, TrackEllipseTool, TrackMultigonTool, TrackPolygonCurveTool,
    nullptr,            nullptr,          nullptr,           nullptr,
    TrackLineTool,      TrackPolygonCurveTool,
};

namespace {

constexpr uint16_t kToolPointer = 200, kToolRotate = 201, kToolSkew = 202, kToolExtrude = 203;
constexpr uint16_t kToolCamera = 210, kToolResize = 264, kToolPointMove = 265;
constexpr uint16_t kToolRectangle = 300, kToolOval = 301, kToolCurve = 309;
constexpr UINT kCmdPickWalkTool = 5189;

// The design view's DC in R2_NOT for one dispatch; the mode before is put
// back when the scope ends (R2_COPYPEN when there was no DC).
class XorScope {
public:
    XorScope() : view_(gActiveDesignView), dc_(view_ ? GetDC(view_) : nullptr) {
        // R2_NOT inverts the pixels under the pen whatever its colour, so the same line drawn
        // twice leaves the view as it was.
        if (dc_) previous_ = SetROP2(dc_, R2_NOT);
    }
    ~XorScope() {
        if (!dc_) return;
        SetROP2(dc_, previous_);
        ReleaseDC(view_, dc_);
    }
    // Two owners of one DC would restore and release it twice, so the scope cannot be copied.
    XorScope(const XorScope&) = delete;
    XorScope& operator=(const XorScope&) = delete;

private:
    // Declared before dc_ because members are initialised in declaration order and the initialiser
    // of dc_ reads view_.
    HWND view_;
    HDC dc_;
    int previous_ = R2_COPYPEN;
};

const DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

bool ShiftBit() { return (gKeyFlags & MK_SHIFT) != 0; }

void ShowReadouts() {
    if (gShowPositionReadout) gShowPositionReadout(gReadoutValues[0], gReadoutValues[1], gReadoutValues[2]);
}

// A polled pixel as a world point; clamped against the anchor while nothing
// was hit.
void DragPoint(int32_t x, int32_t y, float point[3]) {
    ScreenToWorldPoint(x, y, &point[0], &point[1], &point[2], 1, &gHitRecord, 1);
    if (!gHitRecord.object) {
        const float anchor[3] = {gDragAnchor.anchorX, gDragAnchor.anchorY, gDragAnchor.anchorZ};
        ClampToViewLimits(anchor, point);
    }
}

void SetCurrentPoint(const float point[3]) {
    std::memcpy(gDragCurrent, point, 3 * sizeof(float));
    float length;
    // The angle is taken about gDragCentre, so the centre has to be set before this runs; the
    // length is not used.
    gDragAngle = AngleOfVector(gDragCentre[0], gDragCentre[1], point[0], point[1], &length);
}

// Readouts while dragging: the anchor minus the point, or with Shift only
// the larger of the two in-plane differences.
void UpdateMoveReadouts(const DesignSettings* settings, const float point[3]) {
    float d[3] = {gDragAnchor.anchorX - point[0], gDragAnchor.anchorY - point[1],
                  gDragAnchor.anchorZ - point[2]};
    // The two axes compared depend on the drawing plane: x and z on the floor, z and y on the
    // side, x and y otherwise. With differences 30 and -40 in x and y, 40 is larger in magnitude,
    // so the readouts become 0, -40, 0. A tie keeps the first axis.
    if (ShiftBit()) {
        int a = 0, b = 1;
        if (settings->drawingPlane == PlaneFloor) b = 2;
        else if (settings->drawingPlane == PlaneSide) a = 2;
        const int keep = (d[a] < 0 ? -d[a] : d[a]) >= (d[b] < 0 ? -d[b] : d[b]) ? a : b;
        for (int i = 0; i < 3; ++i)
            if (i != keep) d[i] = 0.0f;
    }
    for (int i = 0; i < 3; ++i) gReadoutValues[i] = ModelToDisplay(d[i], settings, 0);
    ShowReadouts();
}

// Size of the selection's projected box and the 3D extents of the current
// layer's selected objects, after a drag.
void UpdateSizeReadouts() {
    const DesignSettings* settings = Settings();
    if (!gActiveDocument || !settings || !gActiveDocument->firstLayer) return;
    float box2[4];
    SeedBox2D(box2);
    ComputeLayersProjectedBounds(gActiveDocument->firstLayer, 1, box2, 0);
    // A side at or beyond 30000 in magnitude means that no usable box was collected, and both
    // sizes become zero. Indexes 1 and 3 give the width, 0 and 2 the height.
    if (box2[0] < 30000.0f && box2[1] < 30000.0f && box2[2] > -30000.0f && box2[3] > -30000.0f) {
        gSelectionSize2D[0] = ModelToDisplay(box2[3] - box2[1], settings, 1);
        gSelectionSize2D[1] = ModelToDisplay(box2[2] - box2[0], settings, 1);
    } else {
        gSelectionSize2D[0] = gSelectionSize2D[1] = 0.0f;
    }
    ShowSelectionExtents();
}

bool IsSelectionTool(uint16_t tool) {
    return (tool >= kToolPointer && tool <= kToolExtrude) || tool == kToolResize || tool == kToolPointMove;
}

// Camera placed: back to the previous tool at zoom 1, then the walk tool.
void FinishCameraPlacement(DesignSettings* settings) {
    // The tool goes back before the walk command is sent, so the frame handles the command with
    // the previous tool current.
    gCurrentTool = gPreviousTool;
    if (gActiveDesignView) SetClassLong(gActiveDesignView, GCL_HCURSOR, LONG_PTR(LoadCursor(nullptr, IDC_ARROW)));
    settings->zoom = 1.0f;
    if (gFrameWnd) {
        gPerspectiveScale = 1.0f;
        // SendMessage returns after the frame has handled the command, so the toolbar is
        // invalidated once the tool change is done.
        SendMessage(gFrameWnd, WM_COMMAND, kCmdPickWalkTool, 0);
    }
    if (gActiveDocument && gActiveDocument->toolbarWnd)
        RedrawWindow(gActiveDocument->toolbarWnd, nullptr, nullptr, RDW_INVALIDATE);
}

// A drawing tool's handler, with the anchor reflected through the press
// point while shapes are drawn from their centre.
void CallDrawingTool(uint16_t tool, const DesignSettings* settings, int32_t x, int32_t y, float wx,
                     float wy, float wz, int16_t event) {
    // An oval drawn with Shift is left out and keeps the plain anchor.
    const bool reflect = settings->drawFromCentre &&
                         (tool == kToolRectangle || (tool == kToolOval && !ShiftBit()));
    const DragAnchorRecord saved = gDragAnchor;
    if (reflect) {
        // Mirrors the pointer through the press point. A press at 100 with the pointer at 130
        // gives an anchor of 70, so the shape spans 70 to 130 around 100.
        gDragAnchor.anchorX = 2.0f * saved.anchorX - wx;
        gDragAnchor.anchorY = 2.0f * saved.anchorY - wy;
        gDragAnchor.anchorZ = 2.0f * saved.anchorZ - wz;
    }
    // The caller passes ids 300 to 309 only, which keeps the index within the ten slots. A null
    // slot does nothing.
    if (tool >= 304 && tool <= 307) TrackArcTool(x, y, wx, wy, wz, event, tool);
    else if (ToolHandler handler = gDrawingToolHandlers[tool - kToolRectangle]) handler(x, y, wx, wy, wz, event);
    if (reflect) {
        // The press point has to come back after each call. Otherwise the next event would mirror
        // through an anchor that was already mirrored.
        gDragAnchor.anchorX = saved.anchorX;
        gDragAnchor.anchorY = saved.anchorY;
        gDragAnchor.anchorZ = saved.anchorZ;
    }
}

}  // namespace

void ShowSelectionExtents() {
    const DesignSettings* settings = Settings();
    if (!gActiveDocument || !settings) return;
    float box[6];
    SeedBox3D(box);
    if (gActiveDocument->currentLayer) ComputeLayerExtents(gActiveDocument->currentLayer, 1, box);
    // The box holds y, x, z minima in 0 to 2 and the maxima in 3 to 5, hence the crossed indexes
    // for x and y below. Any side out of range shows zeros.
    if (box[0] < 30000.0f && box[1] < 30000.0f && box[2] < 30000.0f && box[3] > -30000.0f &&
        box[4] > -30000.0f && box[5] > -30000.0f) {
        gReadoutValues[0] = ModelToDisplay(box[4] - box[1], settings, 0);
        gReadoutValues[1] = ModelToDisplay(box[3] - box[0], settings, 0);
        gReadoutValues[2] = ModelToDisplay(box[5] - box[2], settings, 0);
    } else {
        gReadoutValues[0] = gReadoutValues[1] = gReadoutValues[2] = 0.0f;
    }
    ShowReadouts();
}

bool IsConstrainActive() {
    // The high bit is the key's state at this moment, while gKeyFlags holds the state of the last
    // sync. A difference lets ContinueViewDrag redraw when Shift changes under a resting mouse.
    const bool down = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    return down != ShiftBit();
}

// Changes the Shift bit alone; the other key flags keep their values.
void SyncShiftFlag() {
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) gKeyFlags = uint16_t(gKeyFlags | MK_SHIFT);
    else gKeyFlags = uint16_t(gKeyFlags & ~MK_SHIFT);
}

void SetRectFromPoints(RECT* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!rect) return;
    rect->left = x1 < x2 ? x1 : x2;
    rect->right = x1 < x2 ? x2 : x1;
    rect->top = y1 < y2 ? y1 : y2;
    rect->bottom = y1 < y2 ? y2 : y1;
}

void HitTestPressRecord(HitRecord* record) {
    if (!record || !gActiveDocument) return;
    record->hit = HitTestObjects(gActiveDocument->firstLayer, record, 0, nullptr, 0) ? 1 : 0;
}

void EditPointNop(int32_t, int32_t, float, float, float, int16_t, HitRecord*, ObjectRecord*, PointRecord*,
                  uint8_t) {}

void BeginViewDrag(int32_t x, int32_t y) {
    gDragAnchor.pixelX = x;
    gDragAnchor.pixelY = y;
    gResizeHandleDrag = 0;
    gDragScale[0] = gDragScale[1] = gDragScale[2] = 1.0f;
    NoteUndoDocument();
    // Handlers read Shift from gKeyFlags, so it is synced before the press is dispatched.
    SyncShiftFlag();
    XorScope xor_;
    float point[3];
    ScreenToWorldPoint(x, y, &point[0], &point[1], &point[2], 1, &gHitRecord, 1);
    if (!gHitRecord.object) {
        // No anchor exists yet, so the point is clamped against a copy of itself; the copy is
        // needed because the clamp writes into point.
        const float reference[3] = {point[0], point[1], point[2]};
        ClampToViewLimits(reference, point);
    }
    gDragAnchor.anchorX = point[0];
    gDragAnchor.anchorY = point[1];
    gDragAnchor.anchorZ = point[2];
    std::memcpy(gDragStart, point, sizeof point);
    // The hit object's centre becomes the pivot for drag angles; with no object the pivot is the
    // origin.
    if (gHitRecord.object) GetObjectCenter(gHitRecord.object, &gDragCentre[0], &gDragCentre[1], &gDragCentre[2]);
    else gDragCentre[0] = gDragCentre[1] = gDragCentre[2] = 0.0f;
    std::memcpy(gLastRotateCentre, gDragCentre, sizeof gLastRotateCentre);
    // Has to follow the centre above, since it computes gDragAngle about it. The next line keeps
    // that angle as the start of the drag.
    SetCurrentPoint(point);
    gDragStartAngle = gDragAngle;
    gDragState[kDragStateWords - 1] = 0.0f;
    DispatchToolEvent(x, y, point[0], point[1], point[2], EventDown);
}

void ContinueViewDrag(int32_t x, int32_t y, int32_t prevX, int32_t prevY) {
    float previous[3], point[3];
    DragPoint(prevX, prevY, previous);
    DragPoint(x, y, point);
    // With neither a move nor a Shift change there is nothing to redraw.
    if (x == prevX && y == prevY && !IsConstrainActive()) return;
    {
        XorScope xor_;
        // Repeats the previous position while gKeyFlags still holds the old Shift state, so the
        // figure matches the one on screen and inverts it away. For a tool that draws on every
        // event, press A, move to B and release draws A, A, B, B.
        SetCurrentPoint(previous);
        DispatchToolEvent(prevX, prevY, previous[0], previous[1], previous[2], EventDrag);
    }
    HWND view = gActiveDesignView;
    // This scroll check sits between the two drawing scopes: the old figure is already gone, the
    // new one not yet drawn, and the scope's DC is released.
    if (view && ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) & 0x8000) && gAutoScrollAtEdge &&
        gAutoScrollAtEdge(view, x, y)) {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(view, &cursor);
        // Posting a move at the live cursor gives the view another message even when the mouse
        // rests at the edge.
        PostMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
    }
    XorScope xor_;
    // Shift is synced after the old figure was repeated and before the new one is drawn. Earlier,
    // the repeat could have a different shape and leave lines behind.
    SyncShiftFlag();
    SetCurrentPoint(point);
    DispatchToolEvent(x, y, point[0], point[1], point[2], EventDrag);
    const DesignSettings* settings = Settings();
    // Tools 200 to 205 with nothing hit skip the move readouts. gResizeHandleDrag is tested after
    // the dispatch because the dispatch is what sets it.
    const bool ownReadouts = !gHitRecord.hit && gCurrentTool >= kToolPointer && gCurrentTool <= 205;
    if (settings && !ownReadouts && !gResizeHandleDrag) UpdateMoveReadouts(settings, point);
}

void EndViewDrag(int32_t, int32_t, int32_t prevX, int32_t prevY) {
    {
        XorScope xor_;
        float point[3];
        // Uses the last polled position, not the release position, so the final dispatch repeats
        // the figure that is still on screen.
        DragPoint(prevX, prevY, point);
        // Stored before the dispatch because the drawing tools build their shapes from
        // gDragEndPoint on EventUp.
        std::memcpy(gDragEndPoint, point, sizeof point);
        gLastMoveOffset[0] = point[0] - gDragAnchor.anchorX;
        gLastMoveOffset[1] = point[1] - gDragAnchor.anchorY;
        gLastMoveOffset[2] = point[2] - gDragAnchor.anchorZ;
        SetCurrentPoint(point);
        DispatchToolEvent(prevX, prevY, point[0], point[1], point[2], EventUp);
    }
    // Runs after the EventUp handler, so the sizes are those of the finished change.
    UpdateSizeReadouts();
    gResizeHandleDrag = 0;
}

void DispatchToolEvent(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event) {
    // 0xFFFF stands for no current tool.
    if (!gActiveDocument || !gActiveDocument->settings || gCurrentTool == 0xFFFF) return;
    DesignSettings* settings = gActiveDocument->settings;
    uint16_t tool = gCurrentTool;
    const HitRecord& hit = gHitRecord;
    // A Pointer press on a box handle acts as a resize. Only the local id changes, so gCurrentTool
    // stays the Pointer and each event of the drag makes the same choice again from the hit
    // record. Lines and handle numbers of 9 and above do not qualify.
    if (!IsPointSelectionMode() && hit.object && hit.boxHandleHit && tool == kToolPointer &&
        hit.object->type != ObjLine && hit.handle < 9) {
        tool = kToolResize;
        gResizeHandleDrag = 1;
        gActiveDocument->undoAction = UndoResize;
    }
    // Selection tools with nothing hit drag a marquee instead, so the selection handlers in the
    // switch run only after a hit.
    if (IsSelectionTool(tool) && !hit.hit) {
        TrackSelectionMarquee(x, y, wx, wy, wz, event);
        return;
    }
    switch (tool) {
        case kToolPointer:
        case kToolPointMove: TrackMoveSelection(wx, wy, wz, event); return;
        case kToolRotate: TrackRotateSelection(wx, wy, wz, event); return;
        case kToolSkew: TrackSkewSelection(wx, wy, wz, event); return;
        case kToolExtrude:
            TrackExtrudeSelection(wx, wy, wz, event);
            // Extrude lasts for one drag; its release asks the shell for the Pointer tool.
            if (event == EventUp && gResetToPointerTool) gResetToPointerTool(1);
            return;
        case kToolResize: TrackResizeHandle(wx, wy, event); return;
        case kToolCamera:
            // The placement is finished only if the camera tool reports success on the release
            // itself.
            if (TrackCameraTool(x, y, wx, wy, wz, event) && event == EventUp) FinishCameraPlacement(settings);
            return;
        default: break;
    }
    if (tool >= kToolRectangle && tool <= kToolCurve) {
        CallDrawingTool(tool, settings, x, y, wx, wy, wz, event);
        return;
    }
    // Tool ids without a handler still have to give up the mouse capture at the release.
    if (event == EventUp) {
        gViewCaptured = 0;
        ReleaseCapture();
    }
}
