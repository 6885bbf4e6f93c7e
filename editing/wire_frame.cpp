/*
 * Draws the design's objects as lines on a device context, each object before its children, either
 * as they stand or as a drag preview. The flags and the drag block travel from DrawLayers down to
 * DrawObject, which chooses a pen and a way of drawing by type. Outlines end in DrawVertexEdge and
 * DrawProfileEdge, which apply the preview to copies of the two end points and draw a straight
 * line or a sampled curve. Global state for navigation and redirected output changes pen, raster
 * mode and curve detail, and an object's pen is put back before its children are drawn.
 */
#include "editing/wire_frame.h"

#include <algorithm>
#include <cmath>

#include "editing/dimension_drawing.h"
#include "editing/segments.h"
#include "editing/wall_drawing.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/output_redirection.h"
#include "model/selection.h"
#include "model/text_frames.h"
#include "model/units.h"
#include "model/vertex_transforms.h"
#include "model/window_wrappers.h"
#include "render3d/view_colors.h"
#include "shell/view_state.h"

namespace {

constexpr uint16_t kTextTool = 261;
constexpr uint16_t kObjType301 = 301;

// Text follows a move or resize preview but stays put under skew and rotate.
bool IsTextType(const ObjectRecord* object) {
    return object && (object->type == ObjTextFrame || object->type == ObjDimensionLabel);
}

// At most one preview transform on the copy, chosen by the flags.
void TransformCopy(PointRecord* copy, const ObjectRecord* object, uint32_t flags,
                   const DragRecord* block) {
    // The order decides when several flags are set: move beats resize, then skew, then rotate.
    if (flags & PreviewMove) {
        MoveVertexWithControls(copy, flags, block);
    } else if (flags & PreviewResize) {
        ResizeVertexWithControls(copy, flags, block);
    } else if ((flags & PreviewSkew) && !IsTextType(object)) {
        SkewVertexWithControls(copy, flags, block);
    } else if ((flags & PreviewRotate) && !IsTextType(object)) {
        RotateVertexWithControls(copy, flags, block);
    }
}

// The comparison is exact, so even a tiny tangent makes the edge a curve.
bool IsZero3(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// The product is formed in double and rounded to float once; Cube starts from the already rounded
// square.
float Square(float t) { return static_cast<float>(double(t) * t); }
float Cube(float t) { return static_cast<float>(double(Square(t)) * t); }

// A Hermite edge from p0 (tangent t0) to p1 (tangent t1), sampled at t = 0,
// dt, 2 dt, ... while more(step, t) holds, each piece through Draw3DLine.
template <typename More>
void DrawHermite(HDC dc, const float p0[3], const float t0[3], const float p1[3],
                 const float t1[3], float dt, More more) {
    // The coefficients are worked out once per axis, so each sample costs only a polynomial.
    float c[3][4];
    for (int axis = 0; axis < 3; ++axis)
        ComputeHermiteCoefficients(p0[axis], t0[axis], p1[axis], t1[axis], &c[axis][0],
                                   &c[axis][1], &c[axis][2], &c[axis][3]);
    float previous[3] = {0, 0, 0};
    float t = 0.0f;
    // The first sample at t = 0 only fills previous. With dt = 0.25 and a limit of 1 there are
    // five samples and four lines.
    for (int step = 0; more(step, t); ++step, t += dt) {
        float point[3];
        const float t2 = Square(t), t3 = Cube(t);
        for (int axis = 0; axis < 3; ++axis)
            point[axis] = EvaluateCubic(c[axis][0], c[axis][1], c[axis][2], c[axis][3], t, t2, t3);
        if (t > 0.0f)
            Draw3DLine(dc, previous[0], previous[1], previous[2], point[0], point[1], point[2], 0);
        for (int axis = 0; axis < 3; ++axis) previous[axis] = point[axis];
    }
}

// The ends as drawn: under a preview, transformed copies in ca and cb; the
// records themselves are never changed.
void PreviewEnds(const PointRecord*& a, const PointRecord*& b, const ObjectRecord* object,
                 uint32_t flags, const DragRecord* block, PointRecord* ca, PointRecord* cb) {
    // Without a drag block a and b keep pointing at the records. Otherwise they point into the
    // caller's ca and cb, which must live as long as a and b are used.
    if (!block) return;
    *ca = *a;
    *cb = *b;
    TransformCopy(ca, object, flags, block);
    TransformCopy(cb, object, flags, block);
    a = ca;
    b = cb;
}

void DrawTextFramePath(HDC dc, ObjectRecord* object, const RECT* clip) {
    HWND edit = static_cast<HWND>(object->typeData);
    if (!edit) return;
    // Under another tool the edit control is disabled and its own redraw switched off, and the
    // text is painted on dc instead.
    if (gCurrentTool != kTextTool) {
        EnableWindow(edit, FALSE);
        SendMessage(edit, WM_SETREDRAW, FALSE, 0);
        DrawTextFrame(dc, edit, object);
    } else if (!gDrawToOutputDC) {
        // Under the text tool the live control paints itself; UpdateWindow makes it do so at once
        // rather than at the next paint message.
        InvalidateRect(edit, clip, TRUE);
        UpdateWindow(edit);
        ValidateRect(edit, clip);
    }
}

// A label that lost its dimension shows "0.00" inside its bottom-left corner.
void DrawLabelPlaceholder(HDC dc, const ObjectRecord* object) {
    const auto* record = static_cast<const DimensionLabelRecord*>(object->typeData);
    if (record && record->owner) return;
    float box[4];
    // Scaling works in place, so it gets a copy and the object's bounds stay in model units.
    for (int i = 0; i < 4; ++i) box[i] = object->bounds2D[i];
    ScaleRectFloat(box);
    // Printed, the text goes to the output device at its scale.
    HDC target = dc;
    float sx = 1.0f, sy = 1.0f;
    if (gDrawToOutputDC) target = gOutputDC, sx = gOutputScaleX, sy = gOutputScaleY;
    if (!target) return;
    // The bounds run top, left, bottom, right. The inset of 3 pixels is added before the output
    // scale and grows with it: a left of 100 at scale 2 gives 206.
    const int32_t left = ToPixel16(box[1]) + 3, bottom = ToPixel16(box[2]) - 3;
    MoveToPoint(target, ToPixel16(static_cast<float>(double(left) * sx)),
                ToPixel16(static_cast<float>(double(bottom) * sy)));
    DrawDcText(dc, "0.00");
}

// The edges of an object of one outline, or of rows of equal length joined
// point by point by profile edges. Ovals, lines, multigons and frames keep an
// outline count of 0 and are drawn as one outline, closing edge included.
void DrawObjectEdges(HDC dc, const ObjectRecord* object, uint32_t flags,
                     const DragRecord* block) {
    const uint16_t rows = object->outlineCount;
    if (rows <= 1) {
        const PointRecord* last = nullptr;
        for (const PointRecord* a = object->firstPoint; a; a = a->next) {
            // The last point has no next, so the edge back to the first is drawn after the loop,
            // and only for a closed object.
            if (a->next) DrawVertexEdge(dc, object, a, a->next, flags, block);
            last = a;
        }
        if (object->closed && last)
            DrawVertexEdge(dc, object, last, object->firstPoint, flags, block);
        return;
    }
    // Points per row: 12 points in 3 rows give 4. The rows follow each other in one list without a
    // marker.
    const int16_t n = rows > 0 ? static_cast<int16_t>(object->pointCount / rows) : 0;
    const PointRecord* a0 = object->firstPoint;
    const PointRecord* b0 = a0;
    // Walks to the first point of the second row, so a and b run in step one row apart.
    for (int i = 0; i < n && b0; ++i) b0 = b0->next;
    if (!a0 || !b0) return;
    // ap to a is the current edge in the upper row and bp to b the matching one below; i counts
    // edges within the row and k the pairs of rows.
    const PointRecord *ap = a0, *a = a0->next, *bp = b0, *b = b0->next;
    const PointRecord *rowA = a0, *rowB = b0;
    int32_t i = 0, k = 0;
    auto advance = [&] {
        ap = a, a = a ? a->next : nullptr;
        // Reads b->next unchecked, so advance may be called only while b is set.
        bp = b, b = b->next;
    };
    while (b) {
        // The upper row is drawn for the first pair only; later it has already been drawn as the
        // lower row of the pair before.
        if (k == 0) DrawVertexEdge(dc, object, ap, a, flags, block);
        DrawVertexEdge(dc, object, bp, b, flags, block);
        DrawProfileEdge(dc, object, ap, bp, flags, block);
        // A row of 4 points has 3 edges, so the row is finished after the third.
        if (++i == n - 1) {
            if (object->closed) {
                if (k == 0) DrawVertexEdge(dc, object, a, rowA, flags, block);
                DrawVertexEdge(dc, object, b, rowB, flags, block);
                // The point after each row's last one starts the next row; it is kept for that
                // row's closing edge.
                rowA = a ? a->next : nullptr;
                rowB = b->next;
            }
            // The loop draws profile edges from ap to bp only, so the last point of the row gets
            // its own here.
            DrawProfileEdge(dc, object, a, b, flags, block);
            // This extra step skips the link from a row's last point to the next row's first. With
            // rows of 4, numbered from 0, a and b go from 3 and 7 to 4 and 8, and the advance
            // below makes them 5 and 9.
            advance();
            i = 0;
            ++k;
        }
        if (b) advance();
    }
}

// The pen and background mode an object is drawn with, chosen once; Restore
// puts back what Choose changed.
struct ObjectPen {
    // A null pen means Choose left the context's own pen in place, and Restore then does nothing.
    HDC dc = nullptr;
    HPEN pen = nullptr;
    HGDIOBJ old = nullptr;

    void Choose(HDC given, const ObjectRecord* object, uint32_t flags, uint16_t view) {
        // With the black pen this mode inverts the pixels, so drawing the same lines again removes
        // them.
        if (flags & DrawInverted) SetROP2(given, R2_NOTXORPEN);
        if (flags & (DrawInverted | DrawBlack)) {
            Select(given, CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
            return;
        }
        // While navigating, lines use whatever pen the caller selected, which saves creating one
        // per object.
        if (gNavigating) return;
        HDC target = gDrawToOutputDC ? gOutputDC : given;
        if (!target) return;
        // Dividing by 257 maps the 16-bit range onto 8 bits: 65535 becomes 255.
        const COLORREF colour =
            gDrawToOutputDC ? RGB(0, 0, 0)
                            : RGB(gWireColor[0] / 257, gWireColor[1] / 257, gWireColor[2] / 257);
        if (object->type == ObjFloor && view == CmdViewTop) {
            // GDI draws dotted pens only at a width of 1 or less; the opaque background fills the
            // gaps between the dots.
            Select(target, CreatePen(PS_DOT, 1, colour));
            SetBkMode(target, OPAQUE);
        } else {
            Select(target, CreatePen(PS_SOLID, 0, colour));
            SetBkMode(target, TRANSPARENT);
        }
    }

    void Select(HDC target, HPEN created) {
        // The context is remembered because it may be the output device rather than the one passed
        // to Choose.
        dc = target;
        pen = created;
        old = SelectObject(target, created);
    }

    void Restore() {
        if (!pen) return;
        // The old pen goes back first, since a pen must not be deleted while it is selected.
        SelectObject(dc, old);
        DeleteObject(pen);
        SetBkMode(dc, TRANSPARENT);
    }
};

}  // namespace

void DrawLayers(HDC dc, LayerRecord* first, const RECT* clip, uint32_t flags,
                const DragRecord* block) {
    // Layers are drawn in list order, so later ones lie on top.
    for (LayerRecord* layer = first; layer; layer = layer->next)
        DrawLayerObjects(dc, layer, clip, flags, block);
}

void DrawLayerObjects(HDC dc, LayerRecord* layer, const RECT* clip, uint32_t flags,
                      const DragRecord* block) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
        // Without a drag block the wall's built body is drawn here; the call below then adds
        // nothing for the wall itself but still reaches its doors and windows. During a drag the
        // wall is drawn from its own points instead.
        if (object->type == ObjWall && !block) {
            auto* body = static_cast<ObjectRecord*>(object->typeData);
            if (body) DrawObject(dc, body, clip, flags, block);
        }
        DrawObject(dc, object, clip, flags, block);
    }
}

void DrawObject(HDC dc, ObjectRecord* object, const RECT* clip, uint32_t flags,
                const DragRecord* block) {
    if (!dc) return;
    const bool navigating = gNavigating != 0;
    // The raster mode is saved and reset only for normal screen drawing; redirected output and
    // navigation keep the caller's.
    const bool keepRop = !gDrawToOutputDC && !navigating;
    const int savedRop = keepRop ? GetROP2(dc) : 0;
    if (keepRop) SetROP2(dc, R2_COPYPEN);
    bool drawable = object != nullptr;
    uint16_t view = 0;
    // While navigating the flags are not consulted: any object given is drawn, and view stays 0,
    // so the top view cases do not apply.
    if (!navigating) {
        drawable = IsObjectDrawable(object, flags);
        SetBkMode(dc, TRANSPARENT);
        view = GetCurrentViewCommand();
    }
    ObjectPen pen;
    if (drawable) {
        pen.Choose(dc, object, flags, view);
        switch (object->type) {
        case ObjDoor:
            DrawDoorSymbol(dc, object, clip, flags, block);
            break;
        case ObjWindow:
            DrawWindowSymbol(dc, object, clip, flags, block);
            break;
        case ObjTextFrame:
            DrawTextFramePath(dc, object, clip);
            break;
        case ObjDimensionLabel:
            DrawLabelPlaceholder(dc, object);
            break;
        case kObjType301:
            EmptyShape301(object, flags, block);
            break;
        case ObjPicture:
            EmptyShape302(object, flags, block);
            break;
        default:
            // Dimensions 100 to 102 draw their lines and text; 103 to 108
            // nothing. A wall without a block was drawn through its body.
            if (IsDimensionType(object->type)) {
                if (object->type <= ObjLinearDimension) DrawDimension(dc, object, flags, block);
                break;
            }
            // Leaves the switch only, so the wall's children are still drawn below.
            if (object->type == ObjWall && !block) break;
            if (!navigating && object->secondBody && object->secondBody->type == ObjWall &&
                view == CmdViewTop) {
                DrawWallBodyTopView(dc, object, object->secondBody);
                break;
            }
            DrawObjectEdges(dc, object, flags, block);
            break;
        }
    }
    if (keepRop) SetROP2(dc, savedRop);
    // Undone before the recursion, so each child chooses its pen from the same starting state.
    pen.Restore();
    SetBkMode(dc, TRANSPARENT);
    if (!object) return;
    // Children are visited even when the object itself was not drawn, so a selected door shows in
    // a pass for selected objects although its wall is not selected.
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        DrawObject(dc, child, clip, flags, block);
}

void DrawVertexEdge(HDC dc, const ObjectRecord* object, const PointRecord* a,
                    const PointRecord* b, uint32_t flags, const DragRecord* block) {
    // An edge that leaves a bridge start point is left out.
    if (!a || !b || a->kind == PointBridgeStart) return;
    PointRecord ca, cb;
    PreviewEnds(a, b, object, flags, block, &ca, &cb);
    // Tested after the preview, so the tangents are those of the transformed ends.
    if (IsZero3(a->outTangent) && IsZero3(b->inTangent)) {
        Draw3DLine(dc, a->position[0], a->position[1], a->position[2], b->position[0],
                   b->position[1], b->position[2], 0);
        return;
    }
    int steps = GetCurveSteps();
    if (steps <= 0) return;
    // Navigation halves the detail but keeps at least one piece: 8 steps become 4, and 3 become 1.
    if (gNavigating && steps != 1) steps = steps / 2 > 1 ? steps / 2 : 1;
    const float dt = 1.0f / static_cast<float>(steps);
    // Counting steps instead of comparing t makes the last piece certain, however the sum of dt
    // rounds.
    DrawHermite(dc, a->position, a->outTangent, b->position, b->inTangent, dt,
                [steps](int step, float) { return step <= steps; });
}

void DrawProfileEdge(HDC dc, const ObjectRecord* object, const PointRecord* a,
                     const PointRecord* b, uint32_t flags, const DragRecord* block) {
    if (!a || !b) return;
    PointRecord ca, cb;
    PreviewEnds(a, b, object, flags, block, &ca, &cb);
    // The auxiliary vectors serve as tangents at both ends, so two zero vectors mean a straight
    // edge.
    if (IsZero3(a->auxVector) && IsZero3(b->auxVector)) {
        Draw3DLine(dc, a->position[0], a->position[1], a->position[2], b->position[0],
                   b->position[1], b->position[2], 0);
        return;
    }
    float steps = static_cast<float>(GetCurveSteps());
    if (steps <= 0.0f) return;
    if (gNavigating) steps = std::fmax(std::floor(steps / 2.0f), 1.0f);
    // The margin over 1 still admits the last sample when the rounded steps add up to slightly
    // more than 1; with 10 steps the next one, at 1.1, is refused.
    DrawHermite(dc, a->position, a->auxVector, b->position, b->auxVector, 1.0f / steps,
                [](int, float t) { return t < 1.01f; });
}

bool IsObjectDrawable(const ObjectRecord* object, uint32_t flags) {
    if (!object) return false;
    // DrawAll wins over DrawSelectedOnly. With neither flag nothing is drawable, so callers must
    // pass one of them.
    if (flags & DrawAll) return true;
    if (flags & DrawSelectedOnly) return IsObjectSelected(object);
    return false;
}

void GetHalfWidthOffset(int16_t width, int16_t* dx, int16_t* dy) {
    // A width of 1 or less leaves dx and dy as they were, so the caller must set them beforehand.
    // Widths 4 and 5 both give -2.
    if (width <= 1 || !dx || !dy) return;
    *dx = *dy = static_cast<int16_t>(-(width / 2));
}

void InvalidateDesignView() {
    // Only marks the view for repainting with its background erased; the drawing follows with the
    // next paint message.
    if (gActiveDesignView) InvalidateRect(gActiveDesignView, nullptr, TRUE);
}

bool ObjectTouchesRect(const ObjectRecord* object, const RECT* rect) {
    // These dimension types always count as touching, whatever their bounds, even without a
    // rectangle.
    if (object && object->type >= ObjDimensionFirst && object->type <= 107) return true;
    if (gDrawToOutputDC) return true;
    if (!object || !rect) return false;
    float box[4];
    for (int i = 0; i < 4; ++i) box[i] = object->bounds2D[i];
    ScaleRectFloat(box);
    // Grown by a pixel without leaving the i32 range.
    auto grown = [](float v, int by) {
        // The sum is made in 64 bits, so adding 1 to the largest 32-bit value cannot overflow
        // before the clamp.
        const int64_t p = int64_t(RoundHalfUpToInt(v)) + by;
        return static_cast<LONG>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
    };
    // Reorders top, left, bottom, right into a RECT. The extra pixel matters for flat objects:
    // IntersectRect finds no overlap with an empty rectangle, so a level line at 50 is tested as
    // 49 to 51.
    RECT bounds = {grown(box[1], -1), grown(box[0], -1), grown(box[3], 1), grown(box[2], 1)};
    RECT meet;
    return IntersectRect(&meet, &bounds, rect) != FALSE;
}

// Both types have no lines of their own; DrawObject still goes on to their children.
void EmptyShape301(ObjectRecord*, uint32_t, const DragRecord*) {}
void EmptyShape302(ObjectRecord*, uint32_t, const DragRecord*) {}
