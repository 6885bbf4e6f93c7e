/*
 * Turns one press, drag and release into a new, lengthened, joined or closed wall. Each
 * TrackWallTool call rebuilds the segment from the shared drag anchor to the pointer, constrains
 * it and draws it in XOR. The press stores what lies under the anchor in gWallToolHits, the
 * release adds what lies under the end, and Release picks the outcome from the two, so a down
 * event must come before the other events of its drag. Walls change only on release, where free
 * ends are pulled to other walls before collinear segments are merged.
 */
#include "editing/wall_tool.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/segments.h"
#include "editing/unwired_tools.h"
#include "editing/wall_ends.h"
#include "editing/wire_frame.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/openings.h"
#include "model/selection.h"
#include "model/shapes.h"
#include "model/units.h"
#include "model/walls.h"
#include "shell/status_bar.h"

// Owns nothing: these are plain pointers into the document, valid only from one press to its
// release.
WallToolHits gWallToolHits;

namespace {

// A drag shorter than this selects the pressed wall instead of drawing.
constexpr float kShortestWall = 20.0f;

enum class Constraint { None, AlongZ, AlongX, Diagonal };  // AlongZ: x held; AlongX: z held

// The ends of a closed wall pass this test too, so callers check closed first.
bool IsEndPoint(const PointRecord* p) { return !p->prev || !p->next; }

PointRecord* LastPoint(ObjectRecord* object) {
    PointRecord* p = object->firstPoint;
    while (p && p->next) p = p->next;
    return p;
}

// The plan point at distance d from (x, z) towards (tx, tz); fallback (a
// unit direction) when the two coincide.
void Towards(float x, float z, float tx, float tz, float d, const float fallback[2], float out[2]) {
    // A negative d moves away from the target, which AnchorOnFace relies on. With equal points and
    // no fallback the direction is zero and the result is (x, z) itself.
    const double dx = double(tx) - x, dz = double(tz) - z;
    const double length = std::sqrt(dx * dx + dz * dz);
    double ux = fallback ? fallback[0] : 0.0, uz = fallback ? fallback[1] : 0.0;
    if (length > 0.0) ux = dx / length, uz = dz / length;
    out[0] = float(x + ux * d);
    out[1] = float(z + uz * d);
}

// The anchor on the pressed wall's near face for the current point.
void AnchorOnFace(const WallToolHits& h, float px, float pz) {
    // The foot follows the pointer, so the anchor slides along the wall during the drag and stays
    // on the pointer's side. With the centre line at z = 0 and thickness 20, a pointer at z = 50
    // gives d = 40 and an anchor at z = 10; at z = 4, d is -6 and the anchor is again pushed out
    // to z = 10.
    const PointRecord* a = h.startEdge[0];
    const PointRecord* b = h.startEdge[1];
    const float ax = a->position[0], az = a->position[2], bx = b->position[0], bz = b->position[2];
    // A segment without length has no line to drop onto, so its own point serves as the foot.
    float fx = ax, fz = az;
    if (ax != bx || az != bz) FootOfPerpendicular(ax, az, bx, bz, px, pz, &fx, &fz);
    // A point on the centre line goes along the segment's left normal.
    float normal[2] = {0.0f, 0.0f};
    // Here d is minus half the thickness, so the move runs against this vector. From (0, 0) to
    // (100, 0) with thickness 20, the point (30, 0) has the vector (0, 1) and d = -10, which puts
    // the anchor at (30, -10).
    const double length = std::hypot(double(bx) - ax, double(bz) - az);
    if (length > 0.0) normal[0] = float(-(double(bz) - az) / length), normal[1] = float((double(bx) - ax) / length);
    const float d = Distance2D(px, pz, fx, fz) - h.thickness / 2.0f;
    float out[2];
    Towards(px, pz, fx, fz, d, normal, out);
    // Bad numbers leave the anchor of the previous call in place.
    if (!std::isfinite(out[0]) || !std::isfinite(out[1])) return;
    gDragAnchor.anchorX = out[0];
    gDragAnchor.anchorZ = out[1];
}

// The 0, 45 and 90 degree rule on P against A; what it did.
Constraint Constrain(const float a[3], float p[3]) {
    // An axis wins when the other offset is at most half of its own. Offsets of 40 in x and 100 in
    // z hold x; 70 and 100 give a diagonal with both at 70. No movement at all counts as AlongZ.
    const float dx = std::fabs(p[0] - a[0]), dz = std::fabs(p[2] - a[2]);
    if (dx <= dz / 2.0f || dz <= dx / 2.0f) {
        if (dx <= dz) {
            p[0] = a[0];
            return Constraint::AlongZ;
        }
        p[2] = a[2];
        return Constraint::AlongX;
    }
    // The x offset sets the diagonal's size; z only keeps its side of A.
    p[2] = p[2] >= a[2] ? a[2] + dx : a[2] - dx;
    return Constraint::Diagonal;
}

PointRecord* CopyPointAt(const PointRecord* model, const float position[3], ObjectRecord* owner) {
    PointRecord* p = CreatePoint(model->kind, model->selected, model->locked, model->inTangent, position,
                                 model->outTangent, model->auxVector, owner);
    if (p) p->selectable = model->selectable;
    return p;
}

// A new point with end's kind and vectors at position, inserted at end's end
// of the wall; null when it cannot be made.
PointRecord* AddEndPoint(ObjectRecord* wall, PointRecord* end, const float position[3]) {
    PointRecord* p = CopyPointAt(end, position, wall);
    if (!p) return nullptr;
    // A null predecessor puts the point at the front, so the new point always becomes the wall's
    // new end.
    InsertObjectPoint(p, wall, end == wall->firstPoint ? nullptr : end);
    return p;
}

// Moves E along its segment to where that meets the line through S along
// the held axis.
void StraightenClosingEnd(PointRecord* s, PointRecord* e, Constraint c) {
    // A free end has one neighbour, on either side depending on which end of the wall it is.
    PointRecord* other = e->next ? e->next : e->prev;
    if (!other || (c != Constraint::AlongZ && c != Constraint::AlongX)) return;
    const float sx = s->position[0], sz = s->position[2];
    // The 100 only gives the line a direction. With S at (0, 0) and x held, an E at (10, 200)
    // whose neighbour is at (300, 200) moves to (0, 200), which keeps E's own segment on its line.
    const float tx = c == Constraint::AlongZ ? sx : sx + 100.0f, tz = c == Constraint::AlongZ ? sz + 100.0f : sz;
    float x = 0.0f, z = 0.0f;
    IntersectLines(e->position[0], e->position[2], other->position[0], other->position[2], sx, sz, tx, tz, &x, &z);
    if (!std::isfinite(x) || !std::isfinite(z)) return;
    e->position[0] = x;
    e->position[2] = z;
}

// A door or window of a wall whose points are reversed: its segment now
// runs the other way.
void ReverseOpeningSegments(ObjectRecord* wall) {
    // Points and distances are swapped together so that each distance stays with its wall point:
    // 30 from the start and 80 from the end become 80 and 30.
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        OpeningRecord* r = GetOpeningRecord(child);
        if (!r) continue;
        PointRecord* start = r->startWallPoint;
        r->startWallPoint = r->endWallPoint;
        r->endWallPoint = start;
        const float d = r->startDistance;
        r->startDistance = r->endDistance;
        r->endDistance = d;
    }
}

// V's points into W so that S and E become neighbours; V goes.
void JoinWalls(ObjectRecord* w, PointRecord* s, ObjectRecord* v, PointRecord* e) {
    // V keeps its order when a last point meets a first one. Two firsts or two lasts would put the
    // wrong end of V next to S, so V is turned round.
    const bool sFirst = s == w->firstPoint, eFirst = e == v->firstPoint;
    const bool front = sFirst;
    const bool reversed = sFirst == eFirst;
    PointRecord* points = v->firstPoint;
    // V lets go of its points first, so that freeing it below cannot reach points that belong to W
    // by then.
    v->firstPoint = nullptr;
    v->pointCount = 0;
    // This must run while the openings are still V's children; after the move it would swap W's
    // own as well.
    if (reversed) ReverseOpeningSegments(v);
    if (reversed) {
        // The chain turned round, each point's tangents swapped.
        PointRecord* head = nullptr;
        for (PointRecord* p = points; p;) {
            PointRecord* next = p->next;
            float t[3];
            std::memcpy(t, p->inTangent, sizeof t);
            std::memcpy(p->inTangent, p->outTangent, sizeof t);
            std::memcpy(p->outTangent, t, sizeof t);
            // Only next is relinked here; the insertion loop below clears both links before it
            // sets each point into W.
            p->next = head;
            head = p;
            p = next;
        }
        points = head;
    }
    // In front of W's first point or after its last, in chain order.
    PointRecord* after = front ? nullptr : LastPoint(w);
    // Each point goes after the one before it, so order is kept even at the front. With W = A B, S
    // = A, V = C D and E = D, the result is C D A B.
    for (PointRecord* p = points; p;) {
        PointRecord* next = p->next;
        p->prev = p->next = nullptr;
        InsertObjectPoint(p, w, after);
        after = p;
        p = next;
    }
    // The openings must leave V before it is freed, and W is rebuilt only once it has all its
    // points and openings.
    MoveOpeningsToWall(v, w);
    FreeObject(v);
    RebuildWallShapes(w);
    UpdateWallOpenings(w);
}

ObjectRecord* CreateWall(const DesignSettings* settings, const float a[3], const float p[3]) {
    LayerRecord* layer = gActiveDocument->currentLayer;
    if (!layer) return nullptr;
    OutlineArrays arrays(2);
    if (!arrays.ok()) return nullptr;
    std::memcpy(arrays.positions(), a, 3 * sizeof(float));
    std::memcpy(arrays.positions() + 3, p, 3 * sizeof(float));
    ObjectRecord* wall = CreateCurveShape(arrays.positions(), nullptr, arrays.in(), arrays.out(), nullptr, nullptr, 2,
                                          layer, 1);
    if (!wall) return nullptr;
    // The width stays in display units; Press and EndOnFace convert it when they need a model
    // length.
    wall->lineWidth = settings->wallThickness;
    std::memcpy(wall->colourA, settings->doorColour, sizeof wall->colourA);
    // The type is set before the rebuild so that the object is already a wall when its shapes are
    // made.
    wall->type = ObjWall;
    RebuildWallShapes(wall);
    RegisterNewToolObject(wall);
    return wall;
}

void SelectPressedWall(ObjectRecord* wall) {
    if (gResetToPointerTool) gResetToPointerTool(1);
    // Everything is deselected first, otherwise this would undo the selection of the wall.
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
    SetObjectSelection(wall, SelSelect, 1);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void RecordRelease(WallToolHits& h, int32_t x, int32_t y, float p[3]) {
    // A local record keeps the press result in gHitRecord intact.
    HitRecord hit{};
    hit.pixelX = x;
    hit.pixelY = y;
    HitTestPressRecord(&hit);
    if (!hit.hit || !hit.object) return;
    if (hit.vertexHit && hit.point && !hit.object->closed) {
        // The start point cannot also be the end, so a release on it adds no end hit.
        if (IsEndPoint(hit.point) && hit.point != h.startPoint) {
            h.endHit = hit;
            h.endPoint = hit.point;
            h.endWall = hit.object;
            p[0] = hit.point->position[0];
            p[2] = hit.point->position[2];
            // The drag length is measured to this global, so it must follow the snap to the wall
            // end.
            gDragEndPoint[0] = hit.point->position[0];
            gDragEndPoint[1] = hit.point->position[1];
            gDragEndPoint[2] = hit.point->position[2];
        }
        // A vertex of an open object never falls through to the edge test, even when it is an
        // inner point.
        return;
    }
    if (hit.edgeHit && hit.point && hit.secondPoint) {
        h.endEdgeWall = hit.object;
        h.endEdge[0] = hit.point;
        h.endEdge[1] = hit.secondPoint;
    }
}

void Press(const DesignSettings* settings) {
    WallToolHits& h = gWallToolHits;
    std::memset(&h, 0, sizeof h);
    h.thickness = DisplayToModel(settings->wallThickness, settings, 0);
    const HitRecord& hit = gHitRecord;
    if (!hit.hit || !hit.object) return;
    if (hit.vertexHit && hit.point && !hit.object->closed) {
        // A press on an inner point records nothing, so the drag draws a separate wall.
        if (!IsEndPoint(hit.point)) return;
        h.startHit = hit;
        h.startPoint = hit.point;
        h.startWall = hit.object;
        gDragAnchor.anchorX = hit.point->position[0];
        gDragAnchor.anchorY = hit.point->position[1];
        gDragAnchor.anchorZ = hit.point->position[2];
        return;
    }
    if (hit.edgeHit && hit.point && hit.secondPoint) {
        // AnchorOnFace needs half the thickness of the pressed wall, not of the one being drawn.
        h.thickness = DisplayToModel(hit.object->lineWidth, settings, 0);
        h.startEdgeWall = hit.object;
        h.startEdge[0] = hit.point;
        h.startEdge[1] = hit.secondPoint;
    }
}

// The end wall's near face on the line A -> P.
void EndOnFace(const DesignSettings* settings, WallToolHits& h, const float a[3], float p[3]) {
    // The start anchor is settled by now, so the field can take the end wall's thickness.
    h.thickness = DisplayToModel(h.endEdgeWall->lineWidth, settings, 0);
    const PointRecord* e0 = h.endEdge[0];
    const PointRecord* e1 = h.endEdge[1];
    float ix = 0.0f, iz = 0.0f;
    IntersectLines(a[0], a[2], p[0], p[2], e0->position[0], e0->position[2], e1->position[0], e1->position[2], &ix,
                   &iz);
    if (!std::isfinite(ix) || !std::isfinite(iz) || (ix == a[0] && iz == a[2])) return;
    float out[2];
    // With A at (0, 0) and the end wall's centre line at x = 200, thickness 20, a drag along x
    // ends at (190, 0).
    Towards(a[0], a[2], ix, iz, Distance2D(a[0], a[2], ix, iz) - h.thickness / 2.0f, nullptr, out);
    // A thickness that is not a number keeps P.
    if (!std::isfinite(out[0]) || !std::isfinite(out[1])) return;
    p[0] = out[0];
    p[2] = out[1];
}

// Button up after the preview: the wall that results, and whether its end
// was already extended (or walls were joined).
ObjectRecord* Release(const DesignSettings* settings, const float a[3], float p[3], Constraint c, bool* extended) {
    WallToolHits& h = gWallToolHits;
    LayerRecord* layer = gActiveDocument->currentLayer;
    *extended = false;
    // The order of the tests matters: segment to segment, then a free start, then a free end, and
    // a plain new wall for what is left.
    if (h.startEdgeWall && h.endEdgeWall) {
        EndOnFace(settings, h, a, p);
        return CreateWall(settings, a, p);
    }
    if (h.startPoint) {
        ObjectRecord* w = h.startWall;
        if (h.endPoint) {
            ObjectRecord* v = h.endWall;
            if (w == v) {
                // When both ends belong to one wall no point is added; the closed flag alone makes
                // the last segment.
                if (!(gKeyFlags & MK_SHIFT)) StraightenClosingEnd(h.startPoint, h.endPoint, c);
                w->closed = 1;
                RebuildWallShapes(w);
                UpdateWallOpenings(w);
                InvalidateDesignView();
                return w;
            }
            // No point is added here either: S and E become neighbours, and that is the new
            // segment. The end wall is gone afterwards.
            JoinWalls(w, h.startPoint, v, h.endPoint);
            InvalidateDesignView();
            *extended = true;
            return w;
        }
        // The new point takes the anchor's height, so the wall stays level. If it cannot be made,
        // the wall is rebuilt as it was.
        const float at[3] = {p[0], a[1], p[2]};
        if (PointRecord* added = AddEndPoint(w, h.startPoint, at)) ExtendWallEndToWall(w, h.startPoint, added, layer);
        RebuildWallShapes(w);
        InvalidateDesignView();
        *extended = true;
        return w;
    }
    if (h.endPoint) {
        ObjectRecord* v = h.endWall;
        // The drag ran towards the existing wall, so the new point lies where the drag began and
        // the wall's old end is the fixed one.
        const float at[3] = {a[0], a[1], a[2]};
        if (PointRecord* added = AddEndPoint(v, h.endPoint, at)) ExtendWallEndToWall(v, h.endPoint, added, layer);
        RebuildWallShapes(v);
        InvalidateDesignView();
        *extended = true;
        return v;
    }
    return CreateWall(settings, a, p);
}

}  // namespace

void TrackWallTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackWallTool");
    const DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!settings) return;
    WallToolHits& h = gWallToolHits;
    {
        // Measured from the anchor as the previous call left it, before a press or the wall face
        // moves it.
        const float distance = Distance3D(gDragAnchor.anchorX, gDragAnchor.anchorY, gDragAnchor.anchorZ, wx, wy, wz);
        ShowDragDistance(ModelToDisplay(distance, settings, 0));
    }
    if (event == EventDown) Press(settings);
    float p[3] = {wx, wy, wz};
    if (h.startEdgeWall) AnchorOnFace(h, p[0], p[2]);
    // The release hit may replace P by a wall end, so it comes before the anchor is read and the
    // segment constrained.
    if (event == EventUp) RecordRelease(h, x, y, p);
    float a[3];
    AnchorPoint(a);
    p[1] = a[1];
    // Taken before the constraint and the mirroring below, so drawing from the centre does not
    // double the length that decides between a click and a wall.
    const float raw = Distance3D(a[0], a[1], a[2], gDragEndPoint[0], gDragEndPoint[1], gDragEndPoint[2]);
    Constraint c = Constraint::None;
    if (!h.startEdgeWall) {
        if (!(gKeyFlags & MK_SHIFT)) c = Constrain(a, p);
        // The start is mirrored through the anchor after the constraint, which keeps the
        // direction: an anchor at 100 and P at 130 give a start at 70.
        if (settings->drawFromCentre)
            for (int i : {0, 2}) a[i] = a[i] - (p[i] - a[i]);
    }
    {
        ViewDC viewDC;
        DrawThickSegmentXor(viewDC.dc(), a[0], a[1], a[2], p[0], p[1], p[2], h.thickness);
    }
    if (event != EventUp) return;
    if (raw < kShortestWall) {
        if (ObjectRecord* pressed = h.startWall ? h.startWall : h.startEdgeWall) SelectPressedWall(pressed);
    } else {
        bool extended = false;
        if (ObjectRecord* wall = Release(settings, a, p, c, &extended)) {
            if (!extended && wall->firstPoint && wall->firstPoint->next) {
                // In a new two-point wall the second point is the released end.
                // ExtendWallEndToWall leaves the rebuild to its caller.
                ExtendWallEndToWall(wall, wall->firstPoint, wall->firstPoint->next, gActiveDocument->currentLayer);
                RebuildWallShapes(wall);
            }
            // Merging comes last, when the ends are final: a wall lengthened straight on goes back
            // to one segment.
            MergeCollinearWallSegments(wall);
        }
    }
    // Capture ends whether the drag drew a wall, selected one or did nothing.
    gViewCaptured = 0;
    ReleaseCapture();
    ShowDragDistance(0.0f);
}
