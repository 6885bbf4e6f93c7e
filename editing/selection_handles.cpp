/*
 * Marks the selection on the active design view with small squares, dotted boxes and outlines of
 * doors and windows. DrawSelectionHandles walks the visible layers and their objects, and the
 * selection mode decides between marks on the whole box and marks on single points. The marks
 * invert what lies beneath, so drawing them a second time removes them, provided that neither the
 * object, its selection nor the view has changed in between. Box marks are reduced to one face
 * when the box is flat or seen straight on.
 */
#include "editing/selection_handles.h"

#include "editing/hit_testing.h"
#include "editing/segments.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/selection.h"
#include "model/window_wrappers.h"
#include "shell/view_state.h"

namespace {

// Command 0 counts as a three-dimensional view too.
bool IsView3D(uint16_t command) {
    return command == 0 || command == CmdViewPerspective || command == CmdView3D ||
           command == CmdViewOrthographic;
}

// The box's extents after the pixel rule, as the solid and flat tests see them.
struct BoxShape {
    // Flat means that both sides round to the same pixel value, not that they are equal: 10.1 and
    // 10.3 both give 10.
    bool flatX, flatY, flatZ;
    bool Solid() const { return !flatX && !flatY && !flatZ; }
};

BoxShape ShapeOf(const float box[6]) {
    // The x test reads entries 1 and 4 and the y test 0 and 3, so the array runs y, x, z, first
    // for one corner and then for the opposite one.
    return BoxShape{ToPixel16(box[4]) == ToPixel16(box[1]), ToPixel16(box[3]) == ToPixel16(box[0]),
                    ToPixel16(box[5]) == ToPixel16(box[2])};
}

// Which face of the box the marks show.
enum class BoxFace { All, MinY, MinX, MinZ, None };

// The corner squares test x first, the lines y first.
BoxFace SquaresFace(const BoxShape& shape, uint16_t view) {
    // Only a solid box in a three-dimensional view shows all eight corners. In a straight view the
    // opposite face falls on the same pixels, and inverting both would cancel the marks.
    if (shape.Solid() && IsView3D(view)) return BoxFace::All;
    if (shape.flatX || view == CmdViewLeft || view == CmdViewRight) return BoxFace::MinX;
    if (shape.flatZ || view == CmdViewFront || view == CmdViewBack) return BoxFace::MinZ;
    if (shape.flatY || view == CmdViewTop || view == CmdViewBottom) return BoxFace::MinY;
    return BoxFace::None;
}

BoxFace LinesFace(const BoxShape& shape, uint16_t view) {
    if (shape.Solid() && IsView3D(view)) return BoxFace::All;
    // The order matters when several cases hold: a box flat in both x and y gets its lines from
    // the min-y face here, but its squares from the min-x face.
    if (shape.flatY || view == CmdViewTop || view == CmdViewBottom) return BoxFace::MinY;
    if (shape.flatX || view == CmdViewLeft || view == CmdViewRight) return BoxFace::MinX;
    if (shape.flatZ || view == CmdViewFront || view == CmdViewBack) return BoxFace::MinZ;
    return BoxFace::None;
}

// Corner numbers (1-8) of the four corners of each face, in drawing order.
constexpr int kFaceMinX[4] = {1, 4, 5, 8};
constexpr int kFaceMinZ[4] = {1, 2, 3, 4};
constexpr int kFaceMinY[4] = {1, 2, 5, 6};

// Null stands for both All and None, so callers have to test for All themselves.
const int* FaceCorners(BoxFace face) {
    switch (face) {
        case BoxFace::MinX: return kFaceMinX;
        case BoxFace::MinZ: return kFaceMinZ;
        case BoxFace::MinY: return kFaceMinY;
        default: return nullptr;
    }
}

// The corners are copied and projected in the copies, so the box stays in model coordinates for
// the next edge.
void DrawBoxEdge(HDC dc, const float box[6], int from, int to) {
    float a[3], b[3];
    BoxCorner(box, from, a);
    BoxCorner(box, to, b);
    ProjectSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], gPerspectiveOn);
    MoveToPoint(dc, ToPixel16(a[0]), ToPixel16(a[1]));
    LineTo(dc, ToPixel16(b[0]), ToPixel16(b[1]));
}

// Closed loop through four corners.
void DrawBoxLoop(HDC dc, const float box[6], const int corners[4]) {
    // The remainder closes the loop: the fourth edge runs from corners[3] back to corners[0].
    for (int i = 0; i < 4; ++i) DrawBoxEdge(dc, box, corners[i], corners[(i + 1) % 4]);
}

}  // namespace

void DrawHandleSquare(HDC dc, float x, float y, float z, uint8_t, uint16_t mode) {
    if (!dc) return;
    ProjectModelPoint(&x, &y, &z);
    const int px = ToPixel16(x), py = ToPixel16(y);
    // Right and bottom are exclusive, so the square is 7 pixels wide and centred on the point: for
    // px = 100 it covers 97 to 103.
    RECT square = {px - 3, py - 3, px + 4, py + 4};
    if (mode != kHandleLocked) {
        InvertRect(dc, &square);
        return;
    }
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    if (!grey) return;
    HGDIOBJ old = SelectObject(dc, grey);
    // Combining with mid grey flips only the top bit of each channel, so white 255 becomes 127 and
    // black 0 becomes 128. Locked marks look weaker than inverted ones, yet a second pass still
    // restores the pixels.
    PatBlt(dc, square.left, square.top, 7, 7, PATINVERT);
    SelectObject(dc, old);
    DeleteObject(grey);
}

void DrawBoxHandleLines(HDC dc, const float box[6]) {
    if (!dc || !box) return;
    // Black dots invert in this mode and white gaps change nothing, so repeating the call erases
    // the lines.
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = dotted ? SelectObject(dc, dotted) : nullptr;
    const BoxFace face = LinesFace(ShapeOf(box), GetCurrentViewCommand());
    if (face == BoxFace::All) {
        static const int kNearFace[4] = {1, 2, 3, 4}, kFarFace[4] = {5, 6, 7, 8};
        DrawBoxLoop(dc, box, kNearFace);
        DrawBoxLoop(dc, box, kFarFace);
        // Each corner of one face is joined to its partner four numbers on: 1 to 5, 2 to 6, 3 to 7
        // and 4 to 8.
        for (int i = 1; i <= 4; ++i) DrawBoxEdge(dc, box, i, i + 4);
    } else if (const int* corners = FaceCorners(face)) {
        // The min-x and min-y faces list their corners row by row.
        const int loop[4] = {corners[0], corners[1], corners[3], corners[2]};
        // Swapping the last two turns 1, 4, 5, 8 into 1, 4, 8, 5 and 1, 2, 5, 6 into 1, 2, 6, 5;
        // in list order two edges would cross the face diagonally. The min-z list already runs
        // round its face.
        DrawBoxLoop(dc, box, face == BoxFace::MinZ ? corners : loop);
    }
    if (dotted) {
        SelectObject(dc, oldPen);
        DeleteObject(dotted);
    }
    SetROP2(dc, oldMode);
}

void DrawBoxHandles(ObjectRecord* object) {
    if (!object || !gActiveDesignView) return;
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    // The lock of the first point decides the look of all the object's squares.
    const uint16_t mode = object->firstPoint && object->firstPoint->locked ? kHandleLocked : 0;
    const uint16_t view = GetCurrentViewCommand();
    const int oldMode = SetROP2(dc, R2_NOT);
    float box[6];
    for (int i = 0; i < 6; ++i) box[i] = object->bounds3D[i];
    // A text frame gets the corner squares but no dotted lines.
    if (object->type != ObjTextFrame) DrawBoxHandleLines(dc, box);
    const BoxFace face = SquaresFace(ShapeOf(box), view);
    const int* corners = FaceCorners(face);
    const int count = face == BoxFace::All ? 8 : corners ? 4 : 0;
    for (int i = 0; i < count; ++i) {
        float c[3];
        // When all corners are shown there is no list, and the loop index itself gives the numbers
        // 1 to 8.
        BoxCorner(box, corners ? corners[i] : i + 1, c);
        DrawHandleSquare(dc, c[0], c[1], c[2], 0, mode);
    }
    SetROP2(dc, oldMode);
    ReleaseDC(gActiveDesignView, dc);
}

void DrawVertexHandle(PointRecord* point, uint8_t) {
    if (!point || !gActiveDesignView) return;
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    const int oldMode = SetROP2(dc, R2_NOT);
    DrawHandleSquare(dc, point->position[0], point->position[1], point->position[2], 0,
                     point->locked ? kHandleLocked : 0);
    SetROP2(dc, oldMode);
    ReleaseDC(gActiveDesignView, dc);
}

void DrawOpeningSelectionLine(ObjectRecord* object) {
    if (!object || !gActiveDesignView) return;
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    const PointRecord* last = nullptr;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        // LineTo leaves out the end pixel, so neighbouring edges do not invert their shared corner
        // twice.
        if (p->next)
            Draw3DLine(dc, p->position[0], p->position[1], p->position[2], p->next->position[0],
                       p->next->position[1], p->next->position[2], 0);
        last = p;
    }
    const PointRecord* first = object->firstPoint;
    // The closing edge needs a last point other than the first; an object with a single point has
    // no edge to draw.
    if (object->closed && last && last != first)
        Draw3DLine(dc, last->position[0], last->position[1], last->position[2], first->position[0],
                   first->position[1], first->position[2], 0);
    SetROP2(dc, oldMode);
    if (pen) {
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    ReleaseDC(gActiveDesignView, dc);
}

void DrawObjectSelectionHandles(ObjectRecord* object, const RECT* rect) {
    if (!object || !rect) return;
    // Outside point selection an object is marked as a whole and its children are not visited.
    // Lines are the exception and take the point path in either mode.
    if (!IsPointSelectionMode() && object->type != ObjLine) {
        if (IsObjectSelected(object)) DrawBoxHandles(object);
        return;
    }
    // A dimension label shows no marks of its own, but its children are still visited below.
    if (object->type != ObjDimensionLabel) {
        for (PointRecord* p = object->firstPoint; p; p = p->next)
            if (p->selected) DrawVertexHandle(p, 0);
        // A selected door or window gets its outline in addition to the marks on its selected
        // points.
        if ((object->type == ObjDoor || object->type == ObjWindow) && IsObjectSelected(object))
            DrawOpeningSelectionLine(object);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        DrawObjectSelectionHandles(child, rect);
}

void DrawLayerSelectionHandles(LayerRecord* layer, const RECT* rect) {
    // A hidden layer is skipped with everything on it, even objects that are still selected.
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object; object = object->next)
        DrawObjectSelectionHandles(object, rect);
}

// The rectangle is handed down and tested for null, but it does not limit the drawing: marks
// outside it are drawn as well.
void DrawSelectionHandles(LayerRecord* first, const RECT* rect) {
    if (!rect) return;
    for (LayerRecord* layer = first; layer; layer = layer->next)
        DrawLayerSelectionHandles(layer, rect);
}
