/*
 * Turns the mouse events of a drag into a move, resize, rotation, skew or extrusion of the
 * selection. At each event most trackers copy the shared drag values into a block, adjust that
 * copy, and draw a preview by inversion from it and gSelectionBox. At the release they hand a
 * TransformRecord to ApplyToSelection, and the move, resize, rotate and skew tools also store
 * their values in the gLast globals. The press has to come first: it sets the wall globals of a
 * move, the start angle of a rotation and the arrays of an extrusion, which the release relies on.
 */
#include "editing/transform_tools.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/pointer.h"
#include "editing/selection_handles.h"
#include "editing/shape_tools.h"
#include "editing/undo.h"
#include "editing/wall_drag.h"
#include "editing/wire_frame.h"
#include "model/bounds.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/openings.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/vertex_transforms.h"
#include "model/walls.h"
#include "shell/status_bar.h"

// Set while a single wall point is dragged, which switches off the limits and the origin lines in
// MoveOffset. It keeps its value until the next press of the move tool.
uint8_t gWallPointDrag = 0;
uint8_t gWallEndDrag = 0;
// These three are borrowed pointers into the document, set at the press. The neighbour is null for
// a wall of one point, so users test it together with gWallEndDrag.
ObjectRecord* gWallEndWall = nullptr;
PointRecord* gWallEndPoint = nullptr;
PointRecord* gWallEndNeighbour = nullptr;
// Per axis, 1 when the handle is beyond the box's middle and -1 otherwise; the resize and skew
// tools write the two axes of the plane.
float gHandleDirection[3] = {1.0f, 1.0f, 1.0f};

namespace {

// Under this width (model units) a side of the box is not scaled.
constexpr float kNarrowHalfWidth = 4.0f;
// A dragged wall end closer than this to its neighbour keeps its plan place.
constexpr float kWallEndMinimum = 10.0f;

// The drag of one event in the plane's axes (u, v) with the normal n.
struct Plane {
    int u, v, n;
};

DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// The axes are numbered 0 to 2 and add up to 3, so axes 0 and 2 leave 1 as the normal. False means
// that the plane has no axes, and the trackers then do nothing.
bool PlaneOf(const DesignSettings* settings, Plane* plane) {
    if (!GetPlaneAxes(settings->drawingPlane, &plane->u, &plane->v)) return false;
    plane->n = 3 - plane->u - plane->v;
    return true;
}

bool ShiftHeld() { return (gKeyFlags & MK_SHIFT) != 0; }

// Index of an axis's minimum in a 3D box (min y, x, z, max y, x, z); the
// maximum is three further on.
int BoxMin(int axis) { return axis == 0 ? 1 : axis == 1 ? 0 : 2; }
int BoxMax(int axis) { return BoxMin(axis) + 3; }
float BoxMid(const float box[6], int axis) {
    return (box[BoxMax(axis)] - box[BoxMin(axis)]) / 2.0f + box[BoxMin(axis)];
}
// Both edges move together, which keeps the size of the box.
void ShiftBox(float box[6], int axis, float d) {
    box[BoxMin(axis)] += d;
    box[BoxMax(axis)] += d;
}

// The drag values as a block: start, current, centre and the two angles.
DragRecord CopyBlock() {
    // Working on a copy keeps Shift, the pushes and the computed centre out of the shared values,
    // so each event starts again from the raw drag.
    DragRecord block;
    std::memcpy(&block, gDragValues, sizeof block);
    return block;
}
// These three treat x, y and z as an array indexed by axis, which relies on the record keeping
// each triple as consecutive floats.
float* Start(DragRecord& b) { return &b.startX; }
float* Current(DragRecord& b) { return &b.currentX; }
float* Centre(DragRecord& b) { return &b.anchorX; }

// Gives write access to the shared anchor, not to a copy; ResizeEdges uses it to put the anchor on
// an edge.
float* Anchor() { return &gDragAnchor.anchorX; }

// An exact comparison: the smallest difference on one axis counts as a move.
bool DragMoved() {
    const float* anchor = Anchor();
    return gDragEndPoint[0] != anchor[0] || gDragEndPoint[1] != anchor[1] || gDragEndPoint[2] != anchor[2];
}

void EndCapture() {
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so the flag is cleared first for a
    // handler to see.
    gMouseCaptured = 0;
    ReleaseCapture();
}

// Restores the previous cursor on leaving the scope. Copying is disabled because a second object
// would restore it again, possibly over a newer cursor.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// Needs an active document; the trackers make sure of it through Settings().
void ApplyToSelection(int32_t code, TransformRecord* record) {
    WaitCursor wait;
    ApplyToAllLayers(gActiveDocument->firstLayer, 1, code, record);
}

// The projected box of the selected objects of all layers in device pixels,
// 3 more on each side, invalidated with erasing.
void InvalidateSelectionScreenBox() {
    ViewDC view;
    if (!view.view() || !gActiveDocument->firstLayer) return;
    float box[4];
    SeedBox2D(box);
    ComputeLayersProjectedBounds(gActiveDocument->firstLayer, 1, box, 0);
    // Nothing was added to the seeded box, so no object gives an area to repaint.
    if (box[0] >= 30000.0f) return;
    ZoomProjectedBox(box);
    POINT corners[2] = {{TruncateTo16(box[1] + 0.5f), TruncateTo16(box[0] + 0.5f)},
                        {TruncateTo16(box[3] + 0.5f), TruncateTo16(box[2] + 0.5f)}};
    if (view.dc()) LPtoDP(view.dc(), corners, 2);
    RECT r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // Done after the conversion, so the margin is 3 screen pixels at any zoom.
    InflateRect(&r, 3, 3);
    InvalidateRect(view.view(), &r, TRUE);
}

// The dotted box with its corner marks, inverting.
void DrawBoxPreview(const float box[6]) {
    ViewDC view;
    if (view.dc()) DrawBoxHandleLines(view.dc(), box);
}

// The selected objects as the block transforms them, inverting.
void DrawSelectionPreview(uint32_t previewBit, int16_t event, const DragRecord& block) {
    ViewDC view;
    if (!view.dc() || !gActiveDocument->firstLayer) return;
    RECT clip;
    GetClientRect(view.view(), &clip);
    // A RECT is laid out as two POINTs, top left and bottom right, so both corners convert in one
    // call.
    DPtoLP(view.dc(), reinterpret_cast<POINT*>(&clip), 2);
    uint32_t flags = DrawSelectedOnly | DrawInverted | previewBit | VertexSelectedOnly;
    if (event == EventDown) flags |= DrawBlack;
    // Shift travels as a flag because the block of a resize still holds both components of the
    // drag; LockFactors changes the tracker's own factors alone.
    if (ShiftHeld()) flags |= VertexConstrain;
    DrawLayers(view.dc(), gActiveDocument->firstLayer, &clip, flags, &block);
}

void ShowReadout(const float values[3]) {
    if (gShowPositionReadout) gShowPositionReadout(values[0], values[1], values[2]);
}

// Move --------------------------------------------------------------------

void ForgetWallDrag() {
    gWallPointDrag = gWallEndDrag = 0;
    gWallEndWall = nullptr;
    gWallEndPoint = gWallEndNeighbour = nullptr;
}

// A press on a wall's point drags that point alone; at an end of the chain
// the wall end is remembered for the extension at the release.
void BeginWallPointDrag(ObjectRecord* object) {
    const HitRecord& hit = gHitRecord;
    if ((object->type != ObjWall && object->type != ObjType13) || !hit.vertexHit || !hit.point) return;
    // Deselecting comes first, or it would also clear the point selected on the next line.
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
    hit.point->selected = 1;
    gWallPointDrag = 1;
    // A point with neighbours on both sides is inside the chain and needs no extension at the
    // release.
    if (hit.point->prev && hit.point->next) return;
    gWallEndWall = object;
    gWallEndPoint = hit.point;
    gWallEndNeighbour = hit.point->prev ? hit.point->prev : hit.point->next;
    gWallEndDrag = 1;
}

// The drawing limits of an axis; y has no upper one.
void AxisLimits(const DesignSettings* s, int axis, float* low, float* high, bool* hasHigh) {
    // The 0 given as high for y is not a limit; read high only when hasHigh is true.
    if (axis == 0) *low = s->extentLeft, *high = s->extentRight, *hasHigh = true;
    else if (axis == 2) *low = s->extentTop, *high = s->extentBottom, *hasHigh = true;
    else *low = s->extentTop, *high = 0.0f, *hasHigh = false;
}

// Pushes the moved box back inside the limits on one axis; returns the push.
float LimitPush(const DesignSettings* s, const float moved[6], int axis) {
    float low, high;
    bool hasHigh;
    AxisLimits(s, axis, &low, &high, &hasHigh);
    // At most one side is corrected. With limits 0 to 100, a box from -5 to 40 gives 5 and a box
    // from 60 to 110 gives -10. A box wider than the limits can still stick out on the other side.
    if (moved[BoxMin(axis)] < low) return low - moved[BoxMin(axis)];
    if (hasHigh && moved[BoxMax(axis)] > high) return high - moved[BoxMax(axis)];
    return 0.0f;
}

// Writes the origin even when it returns false; a nonzero marker flag is what makes the line a
// barrier.
bool OriginLocked(const DesignSettings* s, int axis, float* origin) {
    const float origins[3] = {s->gridOriginX, s->gridOriginY, s->gridOriginZ};
    const uint8_t flags[3] = {s->originMarkerX, s->originMarkerY, s->originMarkerZ};
    *origin = origins[axis];
    return flags[axis] != 0;
}

// Keeps the box on its side of a locked origin line: whole-number
// comparisons, exact pushes. Returns the total push.
float OriginPush(const DesignSettings* s, const float before[6], float moved[6], int axis) {
    float origin;
    if (!OriginLocked(s, axis, &origin)) return 0.0f;
    // With the line at 50.4, an edge moved from 60 to 50.1 still counts as on it, since both
    // truncate to 50. Moved to 49.8 it truncates to 49 and is pushed by 0.6 to exactly 50.4.
    const float o = std::trunc(origin);
    float total = 0.0f;
    const int lo = BoxMin(axis), hi = BoxMax(axis);
    // A box that already straddled the line before the drag meets neither condition and moves
    // freely.
    if (std::trunc(before[lo]) >= o && std::trunc(moved[lo]) < o) {
        const float d = origin - moved[lo];
        ShiftBox(moved, axis, d);
        total += d;
    }
    // This test sees the box as the first push left it, so the two pushes add up correctly.
    if (std::trunc(before[hi]) <= o && std::trunc(moved[hi]) > o) {
        const float d = origin - moved[hi];
        ShiftBox(moved, axis, d);
        total += d;
    }
    return total;
}

// The in-plane offset of the drag: Shift keeps the larger component (a tie
// keeps v); unless a wall point is dragged, the box is then held inside the
// limits and on its side of the origin marker, pushes added to the offset.
void MoveOffset(const DesignSettings* s, const Plane& p, DragRecord& block, float box[6], float d[3]) {
    const float* start = Start(block);
    const float* current = Current(block);
    for (int i = 0; i < 3; ++i) d[i] = current[i] - start[i];
    if (ShiftHeld()) {
        // Offsets of 8 and 3 become 8 and 0; two of 8 become 0 and 8.
        if (std::fabs(d[p.u]) <= std::fabs(d[p.v])) d[p.u] = 0.0f;
        else d[p.v] = 0.0f;
    }
    // The box is taken afresh at each event and shifted by the whole offset, so pushes of earlier
    // events do not build up.
    std::memcpy(box, gSelectionBox, 6 * sizeof(float));
    if (!gWallPointDrag) {
        float before[6];
        std::memcpy(before, box, sizeof before);
        ShiftBox(box, p.u, d[p.u]);
        ShiftBox(box, p.v, d[p.v]);
        for (int axis : {p.u, p.v}) {
            const float push = LimitPush(s, box, axis);
            ShiftBox(box, axis, push);
            // LimitPush just returns its push, so the box is shifted here, whereas OriginPush
            // shifts the box itself.
            d[axis] += push;
        }
        // The origin lines come after the limits and have the last word where the two disagree.
        for (int axis : {p.u, p.v}) d[axis] += OriginPush(s, before, box, axis);
    }
    // The corrected offset goes back into the block, so the preview and the distance readout agree
    // with what the release applies.
    Current(block)[p.u] = start[p.u] + d[p.u];
    Current(block)[p.v] = start[p.v] + d[p.v];
}

// Distance in x and z; height plays no part.
float PlanDistance(const float* a, const float* b) { return Distance2D(a[0], a[2], b[0], b[2]); }

// At the release of a wall end: the end pulled onto the wall it meets. True
// when that moved the point beyond the offset.
bool ExtendDraggedWallEnd() {
    if (!gWallEndWall || !gWallEndPoint) return false;
    // The position after the move is kept for comparison, because the extension changes the point
    // directly. The shapes and then the openings are brought up to date after it.
    float before[3];
    std::memcpy(before, gWallEndPoint->position, sizeof before);
    ExtendWallEndToWall(gWallEndWall, gWallEndNeighbour, gWallEndPoint, gActiveDocument->currentLayer);
    RebuildWallShapes(gWallEndWall);
    UpdateWallOpenings(gWallEndWall);
    InvalidateDesignView();
    return std::memcmp(before, gWallEndPoint->position, sizeof before) != 0;
}

// Applies the corrected offset once and then completes a wall end. The extension also runs after a
// press without a move, since it stands outside the first condition.
void ReleaseMove(const float d[3]) {
    if (DragMoved()) {
        float offset[3] = {d[0], d[1], d[2]};
        if (gWallEndDrag && gWallEndNeighbour) {
            const float end[3] = {gDragStart[0] + d[0], gDragStart[1] + d[1], gDragStart[2] + d[2]};
            // The end would come too close to its neighbour in plan, so x and z stay and just y
            // moves. With the neighbour at (0, 0), an end at (3, 4) is 5 away and is held, while
            // (6, 8) is exactly 10 away and moves.
            if (PlanDistance(end, gWallEndNeighbour->position) < kWallEndMinimum) offset[0] = offset[2] = 0.0f;
        }
        gUndoPending = 1;
        // Stores the offset actually applied, after Shift, pushes and the wall-end rule.
        std::memcpy(gLastMoveOffset, offset, sizeof offset);
        TransformRecord record = {};
        record.deltaX = offset[0], record.deltaY = offset[1], record.deltaZ = offset[2];
        ApplyToSelection(OpMove, &record);
        InvalidateDesignView();
    }
    EndCapture();
    // An extension that shifted the point makes the stored offset wrong for the way back, so the
    // pending undo is withdrawn.
    if (gWallEndDrag && gWallEndNeighbour && ExtendDraggedWallEnd()) gUndoPending = 0;
    ShowDragDistance(0.0f);
    gWallEndDrag = 0;
    gWallEndNeighbour = nullptr;
}

// Resize -------------------------------------------------------------------

// Moving and fixed edges on the plane's axes from the anchor: the block's
// start and the anchor go to the moving edge, its centre to the fixed one;
// a side under 8 units (u first, then v) is not scaled.
void ResizeEdges(const Plane& p, const float box[6], DragRecord& block) {
    // For a box from 0 to 100, an anchor at 90 makes 100 the moving edge and 0 the centre; an
    // anchor at 20 makes 0 the moving edge and 100 the centre. The shared anchor is moved to that
    // edge as well, so later events choose the same side.
    float* anchor = Anchor();
    for (int axis : {p.u, p.v}) {
        const float mid = BoxMid(box, axis);
        const bool max = anchor[axis] > mid;
        const float moving = max ? box[BoxMax(axis)] : box[BoxMin(axis)];
        anchor[axis] = Start(block)[axis] = moving;
        gHandleDirection[axis] = max ? 1.0f : -1.0f;
        Centre(block)[axis] = max ? box[BoxMin(axis)] : box[BoxMax(axis)];
    }
    for (int axis : {p.u, p.v}) {
        const float mid = BoxMid(box, axis);
        // A side from 0 to 6 has its middle at 3 and its edges within 4 of it, so it is held: the
        // current point is set equal to the start, which means a factor of 1. A width of exactly 8
        // is still scaled. The return means that at most one axis is held.
        if (mid - kNarrowHalfWidth < anchor[axis] && anchor[axis] < mid + kNarrowHalfWidth) {
            Centre(block)[axis] = mid;
            Current(block)[axis] = anchor[axis];
            return;
        }
    }
}

// Shift keeps the factor of the larger absolute value.
void LockFactors(float* su, float* sv) {
    // Factors of 1.5 and 0.5 become 1.5 and 1; a tie keeps the second. The sign is ignored in the
    // comparison, so -2 wins over 1.5.
    if (std::fabs(*su) <= std::fabs(*sv)) *su = 1.0f;
    else *sv = 1.0f;
}

// Scales a copy, so repeated events do not multiply the stored readout values.
void ShowScaledReadouts(const float scale[3]) {
    const float values[3] = {gReadoutValues[0] * scale[0], gReadoutValues[1] * scale[1], gReadoutValues[2] * scale[2]};
    ShowReadout(values);
}

void ReleaseResize(const Plane& p, DragRecord& block) {
    TransformRecord record = {};
    float scale[3];
    for (int i = 0; i < 3; ++i) scale[i] = ScaleRatio(Start(block)[i], Current(block)[i], Centre(block)[i]);
    if (ShiftHeld()) LockFactors(&scale[p.u], &scale[p.v]);
    // A factor of 0 would collapse the selection onto a line through the centre, and an infinite
    // or undefined one would spoil its coordinates.
    const bool usable = scale[p.u] != 0.0f && scale[p.v] != 0.0f && std::isfinite(scale[p.u]) &&
                        std::isfinite(scale[p.v]);
    if (usable) {
        gUndoPending = 1;
        record.scaleX = scale[0], record.scaleY = scale[1], record.scaleZ = scale[2];
        record.anchorX = block.anchorX, record.anchorY = block.anchorY, record.anchorZ = block.anchorZ;
        ApplyToSelection(OpResize, &record);
        std::memcpy(gLastResizeScale, scale, sizeof scale);
        // The centre is stored with the factors, since a scale can be reversed only about the same
        // point.
        std::memcpy(gLastTransformAnchor, Centre(block), sizeof gLastTransformAnchor);
    } else {
        // A flattened or undefined scale cannot be undone: nothing is applied.
        gUndoPending = 0;
        scale[0] = scale[1] = scale[2] = 1.0f;
    }
    InvalidateDesignView();
    ShowScaledReadouts(scale);
    EndCapture();
}

// Rotate and skew ------------------------------------------------------------

// The box's mids on the plane's axes into the block's centre.
void CentreOnBox(const Plane& p, const float box[6], DragRecord& block) {
    // The component along the normal stays as it came in the block.
    Centre(block)[p.u] = BoxMid(box, p.u);
    Centre(block)[p.v] = BoxMid(box, p.v);
}

// Extrude --------------------------------------------------------------------

// Front positions, front in, front out, back positions, back in, back out:
// four points each, from the press to the release.
constexpr int kExtrudePoints = 4;
float* gExtrude[6] = {};
// Indexes into gExtrude, in the order of the comment above it.
enum { kFront = 0, kFrontIn = 1, kFrontOut = 2, kBack = 3, kBackIn = 4, kBackOut = 5 };

// Clearing the pointers lets this be called again at any time and lets the release see that there
// are no arrays.
void FreeExtrudeArrays() {
    for (float*& a : gExtrude) {
        std::free(a);
        a = nullptr;
    }
}

bool AllocateExtrudeArrays() {
    // Drops arrays left by a press that had no release. If an allocation fails, those that
    // succeeded stay until the release frees them.
    FreeExtrudeArrays();
    for (float*& a : gExtrude) a = static_cast<float*>(std::calloc(3 * kExtrudePoints, sizeof(float)));
    for (float* a : gExtrude)
        if (!a) return false;
    return true;
}

}  // namespace

void ExtrudeFace(int16_t plane, const float b[6], float corners[4][3]) {
    // Each face is flat in its plane's normal: the front lies at minimum z, the floor at maximum y
    // and the side at maximum x. A plane that is neither floor nor side gets the front.
    const float minX = b[1], minY = b[0], minZ = b[2], maxX = b[4], maxY = b[3], maxZ = b[5];
    const float front[4][3] = {{minX, maxY, minZ}, {maxX, maxY, minZ}, {maxX, minY, minZ}, {minX, minY, minZ}};
    const float floor[4][3] = {{minX, maxY, minZ}, {maxX, maxY, minZ}, {maxX, maxY, maxZ}, {minX, maxY, maxZ}};
    const float side[4][3] = {{maxX, maxY, minZ}, {maxX, minY, minZ}, {maxX, minY, maxZ}, {maxX, maxY, maxZ}};
    std::memcpy(corners, plane == PlaneFloor ? floor : plane == PlaneSide ? side : front, sizeof front);
}

// Finds the box corner nearest to the point in the plane and translates its number into the order
// of ExtrudeFace. The result is the reference of the depth phase, which places the plane on which
// the cursor is read. A plane without axes gives 0.
uint32_t ExtrudeCorner(int16_t plane, const float b[6], const float point[3]) {
    Plane p;
    if (!GetPlaneAxes(plane, &p.u, &p.v)) return 0;
    // One row per plane, counted from PlaneFront. On the front plane the corner with both minimums
    // is number 0 here, and the row gives 3, which is {minX, minY, minZ} in ExtrudeFace.
    static const uint32_t kIndex[3][4] = {{3, 2, 1, 0}, {0, 1, 2, 3}, {1, 2, 3, 0}};
    const float lu = b[BoxMin(p.u)], hu = b[BoxMax(p.u)], lv = b[BoxMin(p.v)], hv = b[BoxMax(p.v)];
    const float corners[4][2] = {{lu, lv}, {hu, lv}, {hu, hv}, {lu, hv}};
    int best = 0;
    float nearest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float d = Distance2D(point[p.u], point[p.v], corners[i][0], corners[i][1]);
        // The strict comparison keeps the earlier corner on a tie.
        if (i == 0 || d < nearest) best = i, nearest = d;
    }
    return kIndex[plane - PlaneFront][best];
}

void TrackMoveSelection(float, float, float, int16_t event) {
    DesignSettings* settings = Settings();
    ObjectRecord* object = gHitRecord.object;
    Plane p;
    if (!settings || !object || !PlaneOf(settings, &p)) return;
    if (object->type == ObjDoor || object->type == ObjWindow) {
        if (event != EventDown) return;
        // The whole drag of a door or window is handled in this call at the press, so the capture
        // ends here and later events are ignored.
        DragOpeningAlongWall(gHitRecord.pixelX, gHitRecord.pixelY, event);
        EndCapture();
        return;
    }
    if (event == EventDown) {
        // The old wall state is cleared before the new press may set it, or a plain move could
        // extend the wall of the last drag.
        ForgetWallDrag();
        BeginWallPointDrag(object);
        if (object->type != ObjLine) gSelectionSize2D[0] = gSelectionSize2D[1] = 0.0f;
    }
    DragRecord block = CopyBlock();
    float box[6], d[3];
    MoveOffset(settings, p, block, box, d);
    if (gWallEndDrag && gWallEndNeighbour)
        ShowDragDistance(ModelToDisplay(PlanDistance(Current(block), gWallEndNeighbour->position), settings, 0));
    if (IsPointSelectionMode()) DrawSelectionPreview(PreviewMove, event, block);
    else DrawBoxPreview(box);
    if (event == EventUp) ReleaseMove(d);
}

// Scales the selection about the edge opposite the handle. The preview factors are computed here
// and the final ones again in ReleaseResize, from the same block, so both must treat Shift alike.
void TrackResizeHandle(float, float, int16_t event) {
    DesignSettings* settings = Settings();
    Plane p;
    if (!settings || !PlaneOf(settings, &p)) return;
    float box[6];
    std::memcpy(box, gSelectionBox, sizeof box);
    DragRecord block = CopyBlock();
    if (event == EventDown) gLastResizeScale[0] = gLastResizeScale[1] = gLastResizeScale[2] = 1.0f;
    ResizeEdges(p, box, block);
    if (gHitRecord.object) {
        if (event == EventDown && gHitRecord.object->type != ObjLine)
            gSelectionSize2D[0] = gSelectionSize2D[1] = 0.0f;
        // Must come before the transform, while the bounds still describe the place the objects
        // are leaving.
        if (event == EventUp) InvalidateSelectionScreenBox();
        // The normal axis keeps a factor of 1 in the preview.
        float scale[3] = {1.0f, 1.0f, 1.0f};
        scale[p.u] = ScaleRatio(Start(block)[p.u], Current(block)[p.u], Centre(block)[p.u]);
        scale[p.v] = ScaleRatio(Start(block)[p.v], Current(block)[p.v], Centre(block)[p.v]);
        if (ShiftHeld()) LockFactors(&scale[p.u], &scale[p.v]);
        // The box stores y before x, so its corners are reordered to be indexed by axis and put
        // back in box order below. A factor of 1.5 about a centre of 0 turns 0 to 100 into 0 to
        // 150; a negative one leaves the minimum above the maximum.
        float lo[3] = {box[1], box[0], box[2]}, hi[3] = {box[4], box[3], box[5]};
        const float* c = Centre(block);
        ScaleAboutPoint(&lo[p.u], &lo[p.v], c[p.u], c[p.v], scale[p.u], scale[p.v]);
        ScaleAboutPoint(&hi[p.u], &hi[p.v], c[p.u], c[p.v], scale[p.u], scale[p.v]);
        const float scaled[6] = {lo[1], lo[0], lo[2], hi[1], hi[0], hi[2]};
        ShowScaledReadouts(scale);
        if (IsPointSelectionMode()) DrawSelectionPreview(PreviewResize, event, block);
        else DrawBoxPreview(scaled);
    }
    if (event == EventUp) ReleaseResize(p, block);
}

void TrackRotateSelection(float wx, float wy, float wz, int16_t event) {
    DesignSettings* settings = Settings();
    Plane p;
    if (!settings || !PlaneOf(settings, &p)) return;
    if (event == EventDown && gShowPositionReadout) gShowPositionReadout(0.0f, 0.0f, 0.0f);
    float box[6];
    std::memcpy(box, gSelectionBox, sizeof box);
    DragRecord block = CopyBlock();
    // The rotation is about the middle of the box, not about the pressed point.
    CentreOnBox(p, box, block);
    const float point[3] = {wx, wy, wz};
    const float* c = Centre(block);
    float length;
    const float a = AngleOfVector(c[p.u], c[p.v], point[p.u], point[p.v], &length);
    block.currentAngle = a;
    // The block was copied before this angle existed, so the press writes it to both places.
    if (event == EventDown) gDragStartAngle = block.startAngle = a;
    const float r = AngleDifference(block.startAngle, a);
    // A click without a drag applies nothing, but the capture and the readout are still ended
    // below.
    const bool moved = event == EventUp && DragMoved();
    if (gHitRecord.object) {
        if (moved) InvalidateSelectionScreenBox();
        DrawSelectionPreview(PreviewRotate, event, block);
    }
    if (event != EventUp) return;
    if (moved) {
        gUndoPending = 1;
        TransformRecord record = {};
        record.angle = r;
        // c points into the block, so the centre applied is the one the preview used.
        record.anchorX = c[0], record.anchorY = c[1], record.anchorZ = c[2];
        gLastRotation = r;
        std::memcpy(gLastRotateCentre, c, sizeof gLastRotateCentre);
        ApplyToSelection(OpRotate, &record);
        InvalidateDesignView();
    }
    EndCapture();
    ShowDragAngle(32000.0f);
}

void TrackSkewSelection(float, float, float, int16_t event) {
    DesignSettings* settings = Settings();
    Plane p;
    if (!settings || !PlaneOf(settings, &p)) return;
    float box[6];
    std::memcpy(box, gSelectionBox, sizeof box);
    DragRecord block = CopyBlock();
    const float* anchor = Anchor();
    for (int axis : {p.u, p.v}) {
        const float mid = BoxMid(box, axis);
        Centre(block)[axis] = mid;
        gHandleDirection[axis] = anchor[axis] <= mid ? -1.0f : 1.0f;
    }
    float* s = Start(block);
    float* t = Current(block);
    // Even without Shift the skew follows one axis, the one with the larger movement, and a tie
    // keeps v. From (10, 10) to (14, 30) the target becomes (10, 30).
    if (std::fabs(t[p.v] - s[p.v]) >= std::fabs(t[p.u] - s[p.u])) t[p.u] = s[p.u];
    else t[p.v] = s[p.v];
    if (gHitRecord.object) {
        // Marks the old place before the transform; the second call at the end marks the new one.
        if (event == EventUp) InvalidateSelectionScreenBox();
        DrawSelectionPreview(PreviewSkew, event, block);
    }
    if (event != EventUp) return;
    const float* c = Centre(block);
    TransformRecord record = {};
    record.anchorX = c[0], record.anchorY = c[1], record.anchorZ = c[2];
    record.skewFromX = s[0], record.skewFromY = s[1], record.skewFromZ = s[2];
    record.skewToX = t[0], record.skewToY = t[1], record.skewToZ = t[2];
    gUndoPending = 1;
    std::memcpy(gLastSkewFrom, s, sizeof gLastSkewFrom);
    std::memcpy(gLastSkewTo, t, sizeof gLastSkewTo);
    std::memcpy(gLastTransformAnchor, c, sizeof gLastTransformAnchor);
    ApplyToSelection(OpSkew, &record);
    InvalidateSelectionScreenBox();
    EndCapture();
}

void TrackExtrudeSelection(float wx, float wy, float wz, int16_t event) {
    DesignSettings* settings = Settings();
    Plane p;
    if (!settings || !PlaneOf(settings, &p)) return;
    float box[6];
    std::memcpy(box, gSelectionBox, sizeof box);
    const int16_t plane = settings->drawingPlane;
    if (event == EventDown) {
        // Returning here leaves the set incomplete, which the release notices.
        if (!AllocateExtrudeArrays()) return;
        float corners[4][3];
        ExtrudeFace(plane, box, corners);
        // Front and back start as the same face, so a press without a move gives a depth of 0.
        std::memcpy(gExtrude[kFront], corners, sizeof corners);
        std::memcpy(gExtrude[kBack], corners, sizeof corners);
        const float point[3] = {wx, wy, wz};
        // Runs the whole drag inside the press and returns when no button is down. The back array
        // then holds the final depth and waits for the release event.
        TrackExtrudeDepth(gExtrude[kFront], gExtrude[kBack], gExtrude[kFrontIn], gExtrude[kFrontOut],
                          gExtrude[kBackIn], gExtrude[kBackOut], kExtrudePoints,
                          ExtrudeCorner(plane, box, point));
        return;
    }
    if (event != EventUp) return;
    EndCapture();
    bool complete = true;
    for (float* a : gExtrude) complete = complete && a;
    // An incomplete set means that the press failed or did not happen, so there is no depth to
    // apply.
    if (!complete) {
        FreeExtrudeArrays();
        return;
    }
    TransformRecord record = {};
    // One point is enough, since both faces are flat along the normal: front 20 and back 65 give
    // 45, and pulling the other way gives a negative depth. It has to be read before the arrays
    // are freed.
    record.depth = gExtrude[kBack][p.n] - gExtrude[kFront][p.n];
    FreeExtrudeArrays();
    ApplyToSelection(OpExtrude, &record);
}
