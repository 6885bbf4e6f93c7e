/*
 * Builds bounding boxes of objects, layers and layer lists, in 3D model coordinates or as 2D boxes
 * after projection to the view. There are two routes: one walks the points and samples curved
 * segments, the other takes the corners of the 3D boxes already stored in the objects. Both add to
 * the caller's box and never reset it, so it must be seeded first and can then collect several
 * objects or layers. Boxes store y before x, although the functions take x first. The 2D results
 * depend on the current view and perspective globals.
 */
#include "model/bounds.h"

#include "model/camera.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/selection.h"

// Raised by AccumulateObjectProjectedBounds when it meets a dimension object. Nothing here lowers
// it again, so a caller who wants the answer for one pass has to clear it beforehand.
uint8_t gDimensionInBounds = 0;

namespace {

// Stands in when GetCurveSteps returns 0, which would otherwise be a division by zero. Ten steps
// give 11 samples.
constexpr int kStepsWithoutDocument = 10;

// A box takes its first point while its minima still hold the seed; a
// point at the seed itself therefore leaves it empty.
bool IsEmpty2D(const float* box) { return box[0] == kBoxSeed && box[1] == kBoxSeed; }

bool IsEmpty3D(const float* box) {
    return box[0] == kBoxSeed && box[1] == kBoxSeed && box[2] == kBoxSeed;
}

// Tests the maxima too, unlike the emptiness tests above, because it judges a finished box stored
// in an object. A box that is still a seed has no real corners, and adding them would blow up the
// result.
bool IsSeed3D(const float* box) {
    return box[0] == kBoxSeed && box[1] == kBoxSeed && box[2] == kBoxSeed &&
           box[3] == -kBoxSeed && box[4] == -kBoxSeed && box[5] == -kBoxSeed;
}

bool HasCurvedSegments(const ObjectRecord* object) {
    return object->type >= ObjRectangle && object->type <= ObjCurve;
}

bool IsZero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// Only the tangents that shape this segment count: the one leaving a and the one arriving at b.
// When both are zero the segment is a straight line, and its end points are enough to bound it.
bool IsStraight(const PointRecord* a, const PointRecord* b) {
    return IsZero(a->outTangent) && IsZero(b->inTangent);
}

// Kinds 2 and 4 end bridge edges and carry arc centres: their segments are
// drawn straight.
bool HasStraightKind(const PointRecord* p) {
    return p->kind == PointBridgeEnd || p->kind == PointArcCentre;
}

// The screen line width of an object: every object is drawn one pixel wide,
// so widening never moves a box.
int16_t ObjectScreenLineWidth(const ObjectRecord*) { return 1; }

// Half-width offset of a line of the given width; (0, 0) below width 2.
void HalfWidthOffset(int16_t width, int16_t* dx, int16_t* dy) {
    *dx = *dy = 0;
    // The offset is negative: width 5 gives (-2, -2). AddProjected uses it with both signs, so the
    // box grows by 2 on each side.
    if (width > 1) *dx = *dy = static_cast<int16_t>(-(width / 2));
}

// Replaces the coordinates in place. Perspective comes second because it works on coordinates
// already turned into the view.
void ProjectToView(float* x, float* y, float* z) {
    RotatePointToView(x, y, z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                      gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                      gViewCentre[1], gViewCentre[2]);
    if (gPerspectiveOn) ApplyPerspective(x, y, z, gPerspectiveDistance, 0, 0, 0);
}

// Widens a 2D box by a point already in view coordinates.
void ExtendBox2D(float viewX, float viewY, float* box) {
    // The first point must set minima and maxima together. The else-if chains below change one
    // side at most, so a point that lowered a seeded minimum would leave the maximum at its seed.
    if (IsEmpty2D(box)) {
        box[0] = box[2] = viewY;
        box[1] = box[3] = viewX;
        return;
    }
    if (viewX < box[1]) {
        box[1] = viewX;
    } else if (viewX > box[3]) {
        box[3] = viewX;
    }
    if (viewY < box[0]) {
        box[0] = viewY;
    } else if (viewY > box[2]) {
        box[2] = viewY;
    }
}

// Bundles the box with its widening so that both can travel through the single context pointer of
// the curve sampler.
struct Widened2D {
    float* box;
    int16_t dx, dy;  // (0, 0): each point once
};

void AddProjected(float x, float y, float z, const Widened2D& target) {
    // The coordinates are by-value parameters, so projecting them in place leaves the caller's
    // point unchanged.
    ProjectToView(&x, &y, &z);
    if (target.dx == 0 && target.dy == 0) {
        ExtendBox2D(x, y, target.box);
        return;
    }
    ExtendBox2D(static_cast<float>(x + static_cast<double>(target.dx)),
                static_cast<float>(y + static_cast<double>(target.dy)), target.box);
    ExtendBox2D(static_cast<float>(x - static_cast<double>(target.dx)),
                static_cast<float>(y - static_cast<double>(target.dy)), target.box);
}

void VisitExtendBox(float x, float y, float z, void* context) {
    ExtendBox(x, y, z, static_cast<float*>(context));
}

void VisitAddProjected(float x, float y, float z, void* context) {
    AddProjected(x, y, z, *static_cast<const Widened2D*>(context));
}

void AddProjectedCurve(const PointRecord* a, const PointRecord* b, const Widened2D& target) {
    // The cast only satisfies the visitor's void* signature; VisitAddProjected turns the pointer
    // back into a const one and does not change the target.
    SampleCurveSegment(a, b, VisitAddProjected, const_cast<Widened2D*>(&target));
}

void AddProjectedPoint(const PointRecord* p, const Widened2D& target) {
    AddProjected(p->position[0], p->position[1], p->position[2], target);
}

const PointRecord* LastPoint(const PointRecord* p) {
    while (p->next) p = p->next;
    return p;
}

// The derived body that stands for a wall in every box.
const ObjectRecord* WallBody(const ObjectRecord* wall) {
    // May be null. The point-walking functions return on a null object, while the functions that
    // read stored boxes test for it themselves.
    return static_cast<const ObjectRecord*>(wall->typeData);
}

}  // namespace

// The seeded minima are also the mark of an empty box, so a box filled with zeros instead would
// count as already holding a point at the origin.
void SeedBox2D(float box[4]) {
    if (!box) return;
    box[0] = box[1] = kBoxSeed;
    box[2] = box[3] = -kBoxSeed;
}

void SeedBox3D(float box[6]) {
    if (!box) return;
    box[0] = box[1] = box[2] = kBoxSeed;
    box[3] = box[4] = box[5] = -kBoxSeed;
}

// Passes evenly spaced points of the Hermite curve from a to b to the visitor, both ends included,
// and returns how many it passed. Boxes built from the samples bound those points, so the curve
// may bulge slightly past them between two samples.
int SampleCurveSegment(const PointRecord* a, const PointRecord* b, CurveSampleVisitor visit,
                       void* context) {
    if (!a || !b || !visit) return 0;
    int n = GetCurveSteps();
    if (n == 0) n = kStepsWithoutDocument;
    float step = static_cast<float>(1.0 / n);
    float coefficients[3][4];
    for (int axis = 0; axis < 3; ++axis) {
        float* c = coefficients[axis];
        ComputeHermiteCoefficients(a->position[axis], a->outTangent[axis], b->position[axis],
                                   b->inTangent[axis], &c[0], &c[1], &c[2], &c[3]);
    }
    int count = 0;
    // The limit is a little above 1 because t is a sum of rounded steps. Ten steps of 0.1 can end
    // just over 1, and a strict limit would then drop the end point b.
    for (float t = 0.0f; t <= 1.01f; t = static_cast<float>(t + static_cast<double>(step))) {
        float t2 = static_cast<float>(static_cast<double>(t) * t);
        float t3 = static_cast<float>(static_cast<double>(t2) * t);
        float p[3];
        for (int axis = 0; axis < 3; ++axis) {
            const float* c = coefficients[axis];
            p[axis] = EvaluateCubic(c[0], c[1], c[2], c[3], t, t2, t3);
        }
        visit(p[0], p[1], p[2], context);
        ++count;
    }
    return count;
}

void ExtendBox(float x, float y, float z, float* box) {
    if (!box) return;
    if (IsEmpty3D(box)) {
        box[0] = box[3] = y;
        box[1] = box[4] = x;
        box[2] = box[5] = z;
        return;
    }
    // Reordered to match the box, so that the minimum at i pairs with the maximum at i + 3.
    // Starting from a seeded box, the points (x 2, y 5, z 1) and (x 4, y 3, z 1) give {3, 2, 1, 5,
    // 4, 1}.
    const float v[3] = {y, x, z};
    for (int i = 0; i < 3; ++i) {
        if (v[i] < box[i]) {
            box[i] = v[i];
        } else if (v[i] > box[i + 3]) {
            box[i + 3] = v[i];
        }
    }
}

void AccumulateProjected2DBounds(float x, float y, float z, float* box) {
    if (!box) return;
    AddProjected(x, y, z, Widened2D{box, 0, 0});
}

void AddCurveSegmentToBox(const PointRecord* a, const PointRecord* b, float* box) {
    if (!box) return;
    SampleCurveSegment(a, b, VisitExtendBox, box);
}

void AccumulateCurve2DBounds(const PointRecord* a, const PointRecord* b, float* box,
                             uint8_t widen, int16_t dx, int16_t dy) {
    if (!box) return;
    Widened2D target{box, 0, 0};
    // Without widen the offsets passed in are ignored and each sample is added once.
    if (widen) target.dx = dx, target.dy = dy;
    AddProjectedCurve(a, b, target);
}

void ExtendBoxByObjectPoints(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                             uint8_t pointsOnly) {
    if (!object || !box) return;
    bool curved = HasCurvedSegments(object) && !pointsOnly;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        if (selectedOnly && !p->selected) continue;
        // Each segment is handled at its end point, so selectedOnly asks about p alone. A selected
        // p brings in the whole curve from q, even when q is not selected. The samples include p
        // itself, so the position needs adding only for straight segments and for the first point.
        const PointRecord* q = p->prev;
        if (curved && q && !IsStraight(q, p)) {
            AddCurveSegmentToBox(q, p, box);
        } else {
            ExtendBox(p->position[0], p->position[1], p->position[2], box);
        }
    }
    const PointRecord* first = object->firstPoint;
    // The closing segment runs from the last point back to the first and is not reached through
    // prev, so it is handled here. It follows the selection of its end point, the first one. A
    // straight one adds nothing new, since first is already in the box.
    if (object->closed && curved && first && (!selectedOnly || first->selected)) {
        const PointRecord* last = LastPoint(first);
        if (!IsStraight(last, first)) AddCurveSegmentToBox(last, first, box);
    }
    for (const ObjectRecord* child = object->firstChild; child; child = child->next) {
        ExtendBoxByObjectPoints(child, selectedOnly, box, pointsOnly);
    }
}

void AccumulateObject2DBounds(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                              uint8_t pointsOnly, uint8_t widen) {
    if (!object || !box) return;
    Widened2D target{box, 0, 0};
    // With the present line width of 1 the offset stays (0, 0), so widen has no effect on the
    // result.
    if (widen) HalfWidthOffset(ObjectScreenLineWidth(object), &target.dx, &target.dy);
    bool curved = HasCurvedSegments(object) && !pointsOnly;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        if (selectedOnly && !p->selected) continue;
        const PointRecord* q = p->prev;
        // Unlike the 3D walk, this one also treats segments touching a bridge end or an arc centre
        // as straight, whatever their tangents hold, so the box follows what is drawn.
        if (curved && q && !IsStraight(q, p) && !HasStraightKind(q) && !HasStraightKind(p)) {
            AddProjectedCurve(q, p, target);
        } else {
            AddProjectedPoint(p, target);
        }
    }
    const PointRecord* first = object->firstPoint;
    if (object->closed && curved && first && (!selectedOnly || first->selected)) {
        const PointRecord* last = LastPoint(first);
        if (!IsStraight(last, first) && !HasStraightKind(last) && !HasStraightKind(first)) {
            AddProjectedCurve(last, first, target);
        }
    }
    for (const ObjectRecord* child = object->firstChild; child; child = child->next) {
        AccumulateObject2DBounds(child, selectedOnly, box, pointsOnly, widen);
    }
}

void ComputeObject3DBounds(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly) {
    if (!object || !box) return;
    // A wall's own points are not used; its derived body is measured instead. With selectedOnly
    // the wall must be selected, and the body's points are then filtered by their own flags as
    // well. A wall without a body adds nothing.
    if (object->type == ObjWall) {
        if (selectedOnly && !IsObjectSelected(object)) return;
        ExtendBoxByObjectPoints(WallBody(object), selectedOnly, box, pointsOnly);
        return;
    }
    ExtendBoxByObjectPoints(object, selectedOnly, box, pointsOnly);
}

void ComputeObject2DBounds(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly, uint8_t widen) {
    if (!object || !box) return;
    if (object->type == ObjWall) {
        if (selectedOnly && !IsObjectSelected(object)) return;
        AccumulateObject2DBounds(WallBody(object), selectedOnly, box, pointsOnly, widen);
        return;
    }
    AccumulateObject2DBounds(object, selectedOnly, box, pointsOnly, widen);
}

void ComputeLayer3DBounds(const LayerRecord* layer, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly) {
    // Hidden layers add nothing. The box is left as it was, so the loop over layers below can
    // gather them into one box.
    if (!layer || !box || !layer->visible) return;
    for (const ObjectRecord* object = layer->firstObject; object; object = object->next) {
        ComputeObject3DBounds(object, selectedOnly, box, pointsOnly);
    }
}

void ComputeLayers3DBounds(const LayerRecord* firstLayer, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly) {
    for (const LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        ComputeLayer3DBounds(layer, selectedOnly, box, pointsOnly);
    }
}

void ComputeLayer2DBounds(const LayerRecord* layer, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly, uint8_t widen) {
    if (!layer || !box || !layer->visible) return;
    for (const ObjectRecord* object = layer->firstObject; object; object = object->next) {
        ComputeObject2DBounds(object, selectedOnly, box, pointsOnly, widen);
    }
}

void ComputeLayers2DBounds(const LayerRecord* firstLayer, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly, uint8_t widen) {
    for (const LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        ComputeLayer2DBounds(layer, selectedOnly, box, pointsOnly, widen);
    }
}

namespace {

// The eight corners of a stored 3D box (min y, x, z, max y, x, z), in the
// order min z face (min x min y, max x min y, max x max y, min x max y),
// then the max z face.
template <typename Add>
void ForEachBoxCorner(const float* b, float widenX, float widenY, Add add) {
    // Widening moves the sides in x and y only; the z range is kept.
    float minX = b[1] - widenX, maxX = b[4] + widenX;
    float minY = b[0] - widenY, maxY = b[3] + widenY;
    const float zs[2] = {b[2], b[5]};
    for (float z : zs) {
        add(minX, minY, z);
        add(maxX, minY, z);
        add(maxX, maxY, z);
        add(minX, maxY, z);
    }
}

}  // namespace

// Uses the stored boxes instead of walking points, so the result is only as current as each
// object's bounds3D. A group's own box is skipped and its members are measured in its place, each
// judged by its own selection.
void ExtendBoxByObjectBox(const ObjectRecord* object, uint8_t selectedOnly, float* box) {
    if (!object || !box) return;
    const ObjectRecord* source = object;
    if (object->type != ObjGroup && (!selectedOnly || IsObjectSelected(object))) {
        if (object->type == ObjWall) {
            source = WallBody(object);
            if (!source) return;
        }
        if (!IsSeed3D(source->bounds3D)) {
            ForEachBoxCorner(source->bounds3D, 0.0f, 0.0f,
                             [box](float x, float y, float z) { ExtendBox(x, y, z, box); });
        }
    }
    // For a wall that was measured these are the children of its body. For one passed over because
    // it is not selected, source is still the wall, so its own children are walked.
    for (const ObjectRecord* child = source->firstChild; child; child = child->next) {
        ExtendBoxByObjectBox(child, selectedOnly, box);
    }
}

void ComputeLayerExtents(const LayerRecord* layer, uint8_t selectedOnly, float* box) {
    if (!layer || !box || !layer->visible) return;
    for (const ObjectRecord* object = layer->firstObject; object; object = object->next) {
        ExtendBoxByObjectBox(object, selectedOnly, box);
    }
}

void ComputeLayersExtents(const LayerRecord* firstLayer, uint8_t selectedOnly, float* box) {
    for (const LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        ComputeLayerExtents(layer, selectedOnly, box);
    }
}

void AccumulateObjectProjectedBounds(const ObjectRecord* object, uint8_t selectedOnly,
                                     float* box, uint8_t widen) {
    if (!object || !box) return;
    if (object->type == ObjWall) {
        // The body replaces the wall before the selection test, so here the test, the stored box
        // and the child walk below all refer to the body.
        object = WallBody(object);
        if (!object) return;
    }
    if (object->type != ObjGroup && (!selectedOnly || IsObjectSelected(object))) {
        // Set before the box is looked at, so a dimension whose stored box is still a seed raises
        // the flag as well.
        if (object->type >= ObjDimensionFirst && object->type <= 107) gDimensionInBounds = 1;
        if (!IsSeed3D(object->bounds3D)) {
            int16_t dx = 0, dy = 0;
            if (widen) HalfWidthOffset(ObjectScreenLineWidth(object), &dx, &dy);
            Widened2D target{box, 0, 0};
            // All eight corners are projected, since after rotation any of them can be the
            // outermost. The box may be looser than one built from the points. HalfWidthOffset
            // returns negative values, so they are negated here to grow the box: width 5 would
            // give 2. The target's own offsets stay 0 so that the widening is not applied twice.
            ForEachBoxCorner(object->bounds3D, static_cast<float>(-dx), static_cast<float>(-dy),
                             [&target](float x, float y, float z) { AddProjected(x, y, z, target); });
        }
    }
    for (const ObjectRecord* child = object->firstChild; child; child = child->next) {
        AccumulateObjectProjectedBounds(child, selectedOnly, box, widen);
    }
}

void ComputeLayerProjectedBounds(const LayerRecord* layer, uint8_t selectedOnly, float* box,
                                 uint8_t widen) {
    if (!layer || !box || !layer->visible) return;
    for (const ObjectRecord* object = layer->firstObject; object; object = object->next) {
        AccumulateObjectProjectedBounds(object, selectedOnly, box, widen);
    }
}

// Runs over the list from the given layer onward, so starting in the middle leaves out the layers
// before it.
void ComputeLayersProjectedBounds(const LayerRecord* firstLayer, uint8_t selectedOnly,
                                  float* box, uint8_t widen) {
    for (const LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        ComputeLayerProjectedBounds(layer, selectedOnly, box, widen);
    }
}
