/*
 * Builds shape objects from coordinates: a record with its style, then its points, then its boxes
 * and the link into a layer. The public factories share the small helpers in the unnamed
 * namespace, with CreateObject making the record and AddPoint appending points in outline order.
 * Simple shapes hand a rounded box to the record at creation, while the others start with a zero
 * box and compute it once the points exist. Arcs and ovals begin as a circle that is stretched to
 * the box. Colours and line style come from the active document's settings, and building an arc
 * changes that document's drawing plane for a while.
 */
#include "model/shapes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/bounds.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/object_copy.h"
#include "model/object_ops.h"
#include "model/selection.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "model/vertex_transforms.h"
#include "model/window_wrappers.h"

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;
const float kZero3[3] = {0.0f, 0.0f, 0.0f};

// Null without an active document, and also when the document has no settings; callers must test
// the result.
const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// Null bounds give a zero box, meant for callers that compute the box from the points later. The
// layer is passed to CreateObject, but the factories still link the object themselves with
// AddObjectToLayer.
ObjectRecord* NewObject(uint16_t type, uint8_t closed, uint8_t useSettings, const float* bounds,
                        LayerRecord* layer) {
    uint16_t colourA[3], colourC[3], lineStyle, pattern;
    float lineWidth;
    GetNewObjectStyle(useSettings, colourA, colourC, &lineWidth, &lineStyle, &pattern);
    const float zero[4] = {0, 0, 0, 0};
    return CreateObject(type, closed, 1, colourA, colourC, lineWidth, lineStyle, pattern,
                        bounds ? bounds : zero, nullptr, nullptr, nullptr, layer, nullptr);
}

// A point that cannot be made is left out.
void AddPoint(ObjectRecord* object, uint16_t kind, uint8_t selected, const float inTangent[3],
              const float position[3], const float outTangent[3]) {
    PointRecord* p = CreatePoint(kind, selected, 0, inTangent, position, outTangent, kZero3, object);
    if (p) AppendObjectPoint(p, object);
}

// Zero tangents on both sides make a plain corner. The point is created selected, unlike those of
// BuildIncrementally.
void AddCorner(ObjectRecord* object, float x, float y, float z) {
    const float position[3] = {x, y, z};
    AddPoint(object, PointOrdinary, 1, kZero3, position, kZero3);
}

// The box of two corners: each rounded half up, then ordered; stored as
// top, left, bottom, right.
void RoundedBox(float x0, float y0, float x1, float y1, float box[4]) {
    // Corners (10.5, 4.2) and (2.4, 8.5) round to (11, 4) and (2, 9), giving the box 4, 2, 9, 11.
    // Only the box is rounded; the factories keep the exact coordinates in the points.
    RECT r;
    MakeRectFromPoints(RoundHalfUpToInt(x0), RoundHalfUpToInt(y0), RoundHalfUpToInt(x1),
                       RoundHalfUpToInt(y1), &r);
    box[0] = static_cast<float>(r.top);
    box[1] = static_cast<float>(r.left);
    box[2] = static_cast<float>(r.bottom);
    box[3] = static_cast<float>(r.right);
}

struct EllipseFrame {
    float cx, cy;  // centre
    float dx, dy;  // signed extents
    float r;       // radius before the scaling to the ellipse
};

// The extents keep their sign, so a box drawn up and to the left has negative dx, dy and r. From
// (0, 0) to (10, 4) the centre is (5, 2) and r is 5, half the larger extent.
EllipseFrame FrameOf(float x0, float y0, float x1, float y1) {
    EllipseFrame f;
    f.dx = static_cast<float>(static_cast<double>(x1) - x0);
    f.dy = static_cast<float>(static_cast<double>(y1) - y0);
    f.cx = static_cast<float>(f.dx / 2.0 + x0);
    f.cy = static_cast<float>(f.dy / 2.0 + y0);
    f.r = static_cast<float>((f.dx <= f.dy ? f.dy : f.dx) / 2.0);
    return f;
}

// Factors that stretch the circle of FrameOf into the ellipse of the box.
void EllipseScale(const EllipseFrame& f, float* sx, float* sy) {
    *sx = *sy = 1.0f;
    if (f.dx == f.dy) return;
    // The radius came from the larger extent, so only the other axis is scaled: for 10 by 4, sx
    // stays 1 and sy comes from the ratio of 4 and 10.
    if (f.dx <= f.dy) {
        *sx = ScaleRatio(f.dy, f.dx, 0.0f);
    } else {
        *sy = ScaleRatio(f.dx, f.dy, 0.0f);
    }
}

// Arc handles: start S with tangent TS, end E with tangent TE.
struct ArcHandles {
    float s[2], ts[2], te[2], e[2];
    // The handles are offsets from the centre, so they turn about the origin and the centre is
    // added afterwards. Turns add up: each call starts from where the last one left the handles.
    void Rotate(double degrees) {
        float a = static_cast<float>(degrees * kRadiansPerDegree);
        for (float* v : {s, ts, te, e}) RotatePointAbout(&v[0], &v[1], 0.0f, 0.0f, a);
    }
};

ArcHandles HandlesOf(double angleRadians, float r) {
    ArcHandles h;
    ComputeArcHandles(static_cast<float>(angleRadians), r, &h.s[0], &h.ts[0], &h.te[0], &h.e[0],
                      &h.s[1], &h.ts[1], &h.te[1], &h.e[1]);
    return h;
}

// The same tangent is used on the way in and out, so neighbouring segments join smoothly.
void AddArcPoint(ObjectRecord* object, const EllipseFrame& f, const float offset[2],
                 const float tangent[2], float z) {
    const float position[3] = {static_cast<float>(static_cast<double>(f.cx) + offset[0]),
                               static_cast<float>(static_cast<double>(f.cy) + offset[1]), z};
    const float t[3] = {tangent[0], tangent[1], 0.0f};
    AddPoint(object, PointArc, 1, t, position, t);
}

// The front plane is active while an arc is built; restored on every exit.
class FrontPlaneScope {
public:
    // The settings must outlive the scope, since the destructor writes to them.
    explicit FrontPlaneScope(DesignSettings* settings)
        : settings_(settings), saved_(settings->drawingPlane) {
        settings_->drawingPlane = PlaneFront;
    }
    ~FrontPlaneScope() { settings_->drawingPlane = saved_; }
    // A copy would write the saved plane back a second time, possibly over a later change.
    FrontPlaneScope(const FrontPlaneScope&) = delete;
    FrontPlaneScope& operator=(const FrontPlaneScope&) = delete;

private:
    DesignSettings* settings_;
    int16_t saved_;
};

// Makes one segment's handles, turns them to the end of the arc and steps them back towards the
// start, adding one new point per further segment. An arc of n segments has n + 1 points, plus the
// centre if asked for. withCentre also decides whether the object is linked to the layer.
ObjectRecord* BuildArc(float x0, float y0, float x1, float y1, float startDegrees,
                       float sweepDegrees, LayerRecord* layer, uint8_t useSettings, bool withCentre,
                       float z, int16_t plane) {
    // Has to come before the scope below, which reads through the settings pointer at once.
    if (!gActiveDocument || !gActiveDocument->settings) return nullptr;
    FrontPlaneScope front(gActiveDocument->settings);
    if (x0 == x1 && y0 == y1) return nullptr;
    // A sweep of 0 has no arc to show.
    if (sweepDegrees == 0.0f || !std::isfinite(sweepDegrees) || !std::isfinite(startDegrees))
        return nullptr;
    EllipseFrame f = FrameOf(x0, y0, x1, y1);
    // A sweep of 200 degrees gives 3 segments of about 66.7 degrees. The count ignores the sign,
    // while seg keeps it, so a negative sweep runs the other way.
    double quarters = std::ceil(std::fabs(static_cast<double>(sweepDegrees)) / 90.0);
    // More than a few turns adds nothing but points.
    if (quarters > 4096.0) return nullptr;
    int n = quarters < 1.0 ? 1 : static_cast<int>(quarters);
    double seg = static_cast<double>(sweepDegrees) / n;
    ArcHandles h = HandlesOf(seg * kRadiansPerDegree, f.r);

    ObjectRecord* object = NewObject(ObjArc, 0, useSettings, nullptr, layer);
    if (!object) return nullptr;
    // Turns the handles to the middle of the last segment. Start 0 and sweep 180 give two segments
    // of 90 and a turn of 135, so S falls on 180 and E on 90.
    h.Rotate(static_cast<double>(startDegrees) + sweepDegrees - seg / 2.0);
    AddArcPoint(object, f, h.s, h.ts, z);
    AddArcPoint(object, f, h.e, h.te, z);
    // E has already supplied the point shared with the next segment, so one extra step back is
    // taken. In the same example the loop's own step then brings S to 0, the start of the arc;
    // without this line it would repeat the point at 90.
    h.Rotate(-seg);
    for (int i = 1; i < n; ++i) {
        h.Rotate(-seg);
        AddArcPoint(object, f, h.s, h.ts, z);
    }
    if (withCentre) {
        const float centre[3] = {f.cx, f.cy, 0.0f};
        AddPoint(object, PointArcCentre, 1, kZero3, centre, kZero3);
        AddObjectToLayer(object, layer);
    }
    float sx, sy;
    EllipseScale(f, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) {
        // Scaling is anchored at the centre, so the arc stays in its box. It must precede the
        // swaps below, because sx and sy belong to the X and Y axes the arc was built in.
        TransformRecord resize{};
        resize.scaleX = sx;
        resize.scaleY = sy;
        resize.scaleZ = 1.0f;
        resize.anchorX = f.cx;
        resize.anchorY = f.cy;
        ResizeSelectedVertices(object, &resize);
    }
    // Only unlinked arcs are turned into another plane. The depth z trades places with Y for the
    // floor and with X for the side; the front plane needs no swap.
    if (!withCentre) {
        if (plane == PlaneFloor) SwapPointsYZ(object);
        if (plane == PlaneSide) SwapPointsXZ(object);
    }
    // Comes last because the record started with a zero box and the steps above moved the points.
    ComputeObjectBounds(object);
    return object;
}

// The caller keeps the returned pointer and passes it to the next stage. Stage 1 ignores the
// object argument, and stage 3 ignores x, y and z, so the final point must have been added by
// stage 2. The layer is required at every stage, although only stage 1 uses it.
ObjectRecord* BuildIncrementally(ObjectRecord* object, float x, float y, float z,
                                 LayerRecord* layer, int16_t stage, uint8_t useSettings) {
    if (!layer) return nullptr;
    const float position[3] = {x, y, z};
    switch (stage) {
    case 1:
        object = NewObject(ObjCurve, 0, useSettings, nullptr, layer);
        if (!object) return nullptr;
        // Selected is 0 here and in stage 2; stage 3 selects the finished object as a whole.
        AddPoint(object, PointOrdinary, 0, kZero3, position, kZero3);
        AddObjectToLayer(object, layer);
        object->outlineCount = 1;
        return object;
    case 2:
        if (!object) return nullptr;
        AddPoint(object, PointOrdinary, 0, kZero3, position, kZero3);
        // Recomputed after each point, so the box is up to date while the line is still growing.
        // After stage 1 it is still zero.
        ComputeObjectBounds(object);
        object->outlineCount = 1;
        return object;
    case 3:
        if (!object) return nullptr;
        ComputeObjectBounds(object);
        object->outlineCount = 1;
        SetObjectSelection(object, SelSelect, 0);
        return object;
    default:
        return nullptr;
    }
}

}  // namespace

void GetNewObjectStyle(uint8_t useSettings, uint16_t colourA[3], uint16_t colourC[3],
                       float* lineWidth, uint16_t* lineStyle, uint16_t* pattern) {
    // With useSettings 0 the fixed style below applies even when a document is active.
    const DesignSettings* settings = useSettings ? ActiveSettings() : nullptr;
    if (settings) {
        std::memcpy(colourA, settings->colourA, 3 * sizeof(uint16_t));
        std::memcpy(colourC, settings->colourC, 3 * sizeof(uint16_t));
        int16_t width = settings->lineWidth;
        *lineWidth = static_cast<float>(width);
        *lineStyle = settings->lineStyle;
        *pattern = gNewObjectPattern;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        colourA[i] = 0xFFFF;
        colourC[i] = 0;
    }
    *lineWidth = 1.0f;
    *lineStyle = 6;
    *pattern = 0;
}

// The arrays hold count triples each, and both outlines have the same number of points. They are
// stored one after the other: with a count of 4, points 0 to 3 are the first outline and 4 to 7
// the second. A count of 0 still gives a linked object, without points.
ObjectRecord* CreateShapeFromPoints(const float* positions, const float* positions2,
                                    const float* inTangents, const float* outTangents,
                                    const float* inTangents2, const float* outTangents2,
                                    int32_t count, LayerRecord* layer, uint8_t useSettings,
                                    uint16_t type, uint8_t closed) {
    if (!layer || !positions || !inTangents || !outTangents) return nullptr;
    ObjectRecord* object = NewObject(type, closed, useSettings, nullptr, layer);
    if (!object) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        AddPoint(object, PointOrdinary, 1, inTangents + 3 * i, positions + 3 * i,
                 outTangents + 3 * i);
    }
    // A second outline needs its tangents; without them the object keeps one
    // outline, so that its rows match its points.
    bool second = positions2 && inTangents2 && outTangents2;
    if (second) {
        for (int32_t i = 0; i < count; ++i) {
            AddPoint(object, PointOrdinary, 1, inTangents2 + 3 * i, positions2 + 3 * i,
                     outTangents2 + 3 * i);
        }
    }
    AddObjectToLayer(object, layer);
    object->outlineCount = second ? 2 : 1;
    ComputeObjectBounds(object);
    // Reads outlineCount, so it must follow the assignment above. Open shapes and single outlines
    // are skipped.
    if (object->closed && object->outlineCount > 1) ComputeSurfaceWinding(object, 1);
    return object;
}

ObjectRecord* CreatePolygonShape(const float* positions, const float* positions2,
                                 const float* inTangents, const float* outTangents,
                                 const float* inTangents2, const float* outTangents2,
                                 int32_t count, LayerRecord* layer, uint8_t useSettings) {
    ObjectRecord* object =
        CreateShapeFromPoints(positions, positions2, inTangents, outTangents, inTangents2,
                              outTangents2, count, layer, useSettings, ObjPolygon, 1);
    if (!object) return nullptr;
    // These steps need the finished points, so they run after CreateShapeFromPoints, which has
    // already linked the object to the layer.
    ComputeViewFacing(object);
    AssignPlanarTexCoords(object);
    AssignArcLengthTexCoords(object);
    return object;
}

ObjectRecord* CreateCurveShape(const float* positions, const float* positions2,
                               const float* inTangents, const float* outTangents,
                               const float* inTangents2, const float* outTangents2,
                               int32_t count, LayerRecord* layer, uint8_t useSettings) {
    ObjectRecord* object =
        CreateShapeFromPoints(positions, positions2, inTangents, outTangents, inTangents2,
                              outTangents2, count, layer, useSettings, ObjCurve, 0);
    if (!object) return nullptr;
    AssignArcLengthTexCoords(object);
    return object;
}

ObjectRecord* CreateRectangleShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                                   uint8_t useSettings) {
    // Only coinciding corners are refused; a box with no width but some height still makes an
    // object.
    if (!layer || (x0 == x1 && y0 == y1)) return nullptr;
    float box[4];
    RoundedBox(x0, y0, x1, y1, box);
    ObjectRecord* object = NewObject(ObjRectangle, 1, useSettings, box, layer);
    if (!object) return nullptr;
    // The corners go round the outline in order. The first one is not repeated at the end, as the
    // object is created closed.
    AddCorner(object, x0, y0, 0.0f);
    AddCorner(object, x1, y0, 0.0f);
    AddCorner(object, x1, y1, 0.0f);
    AddCorner(object, x0, y1, 0.0f);
    object->outlineCount = 1;
    AddObjectToLayer(object, layer);
    return object;
}

ObjectRecord* CreateOvalShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                              uint8_t useSettings) {
    if (!layer || (x0 == x1 && y0 == y1)) return nullptr;
    EllipseFrame f = FrameOf(x0, y0, x1, y1);
    ArcHandles h = HandlesOf(90.0 * kRadiansPerDegree, f.r);
    // Half of the quarter turn puts S on the vertical axis through the centre and E on the
    // horizontal one, which the mirrored points below rely on.
    h.Rotate(45.0);
    float sx, sy;
    EllipseScale(f, &sx, &sy);
    if (f.dx != f.dy) {
        // The offsets are scaled about the origin before the centre is added. The tangents are
        // scaled too, so that the curve between the points follows the ellipse.
        for (float* v : {h.s, h.ts, h.te, h.e}) ScaleAboutPoint(&v[0], &v[1], 0, 0, sx, sy);
    }
    float box[4];
    RoundedBox(x0, y0, x1, y1, box);
    ObjectRecord* object = NewObject(ObjOval, 1, useSettings, box, layer);
    if (!object) return nullptr;
    const float s[2] = {h.s[0], h.s[1]};
    // S and E lie on the axes, so changing the sign of one coordinate gives the opposite point.
    // Both parts of the tangent are negated, because the outline runs the opposite way there.
    const float sMirror[2] = {h.s[0], -h.s[1]};
    const float eMirror[2] = {-h.e[0], h.e[1]};
    const float tsNeg[2] = {-h.ts[0], -h.ts[1]};
    const float teNeg[2] = {-h.te[0], -h.te[1]};
    struct Quarter {
        const float* offset;
        const float* tangent;
    } quarters[4] = {{s, h.ts}, {h.e, h.te}, {sMirror, tsNeg}, {eMirror, teNeg}};
    for (const Quarter& q : quarters) {
        const float position[3] = {static_cast<float>(static_cast<double>(f.cx) + q.offset[0]),
                                   static_cast<float>(static_cast<double>(f.cy) + q.offset[1]),
                                   0.0f};
        const float t[3] = {q.tangent[0], q.tangent[1], 0.0f};
        // Added as ordinary points, which is why AddArcPoint, with its arc kind, is not used here.
        AddPoint(object, PointOrdinary, 1, t, position, t);
    }
    AddObjectToLayer(object, layer);
    return object;
}

ObjectRecord* CreateLineShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                              uint8_t useSettings) {
    if (!layer || (x0 == x1 && y0 == y1)) return nullptr;
    float box[4];
    RoundedBox(x0, y0, x1, y1, box);
    ObjectRecord* object = NewObject(ObjLine, 0, useSettings, box, layer);
    if (!object) return nullptr;
    AddCorner(object, x0, y0, 0.0f);
    AddCorner(object, x1, y1, 0.0f);
    AddObjectToLayer(object, layer);
    return object;
}

// The radius and starting angle both come from AngleOfVector. With sides of 0 or less the object
// is still made and linked, but has no points.
ObjectRecord* CreateMultigonShape(float cx, float cy, float vx, float vy, LayerRecord* layer,
                                  int16_t sides, uint8_t useSettings, float z) {
    if (!layer) return nullptr;
    float r = 0.0f;
    float a = AngleOfVector(cx, cy, vx, vy, &r);
    float box[4];
    // The box is the square around the whole circle, not around the vertices, so a triangle does
    // not fill it.
    RoundedBox(static_cast<float>(static_cast<double>(cx) - r),
               static_cast<float>(static_cast<double>(cy) - r),
               static_cast<float>(static_cast<double>(cx) + r),
               static_cast<float>(static_cast<double>(cy) + r), box);
    ObjectRecord* object = NewObject(ObjMultigon, 1, useSettings, box, layer);
    if (!object) return nullptr;
    if (sides > 0) {
        float step = static_cast<float>(6.283185307179586 / sides);
        for (int k = 1; k <= sides; ++k) {
            // The angle advances before each vertex is added, so the last one lands on the
            // starting direction. Six sides step by 60 degrees, from 60 up to 360.
            a = static_cast<float>(static_cast<double>(a) + step);
            float px, py;
            PolarToCartesian(a, r, &px, &py);
            AddCorner(object, static_cast<float>(static_cast<double>(cx) + px),
                      static_cast<float>(static_cast<double>(cy) + py), z);
        }
    }
    AddObjectToLayer(object, layer);
    return object;
}

ObjectRecord* CreateArcShape(float x0, float y0, float x1, float y1, float startDegrees,
                             float sweepDegrees, LayerRecord* layer, uint8_t useSettings) {
    if (!layer) return nullptr;
    return BuildArc(x0, y0, x1, y1, startDegrees, sweepDegrees, layer, useSettings, true, 0.0f,
                    PlaneFront);
}

// No layer is passed and nothing is linked, so the caller has to place the returned object or
// dispose of it.
ObjectRecord* CreateArcShapeEx(float x0, float y0, float x1, float y1, float startDegrees,
                               float sweepDegrees, float z, int16_t plane) {
    return BuildArc(x0, y0, x1, y1, startDegrees, sweepDegrees, nullptr, 0, false, z, plane);
}

ObjectRecord* CreateTextFrameShape(const RECT* rectangle, HWND editWindow, LayerRecord* layer) {
    const DesignSettings* settings = ActiveSettings();
    if (!rectangle || !editWindow || !layer || !settings) return nullptr;
    // Happens before the object is made, so the window is raised even if creation then fails.
    BringWindowToTop(editWindow);
    RECT r = *rectangle;
    // Works on a copy, so the caller's rectangle is unchanged. A rectangle from (10, 10) to (100,
    // 40) becomes (7, 7) to (103, 43).
    InflateRect(&r, 3, 3);
    const float zero[4] = {0, 0, 0, 0};
    uint16_t colourA[3], colourC[3];
    std::memcpy(colourA, settings->colourA, sizeof colourA);
    std::memcpy(colourC, settings->colourC, sizeof colourC);
    // The line width is 0 and the style fixed; only the colours come from the settings and the
    // pattern from the global. The edit window goes in as the last argument, where
    // CreatePictureFrameShape passes its picture.
    ObjectRecord* object = CreateObject(ObjTextFrame, 1, 1, colourA, colourC, 0.0f, 6,
                                        gNewObjectPattern, zero, nullptr, nullptr, nullptr, layer,
                                        editWindow);
    if (!object) return nullptr;
    AddCorner(object, static_cast<float>(r.left), static_cast<float>(r.top), 0.0f);
    AddCorner(object, static_cast<float>(r.right), static_cast<float>(r.top), 0.0f);
    AddCorner(object, static_cast<float>(r.right), static_cast<float>(r.bottom), 0.0f);
    AddCorner(object, static_cast<float>(r.left), static_cast<float>(r.bottom), 0.0f);
    // The record was created with a zero box, so both boxes are seeded and then computed, after
    // the four corners exist.
    SeedBox2D(object->bounds2D);
    SeedBox3D(object->bounds3D);
    ComputeObject2DBounds(object, 0, object->bounds2D, 1, 0);
    ComputeObject3DBounds(object, 0, object->bounds3D, 0);
    AddObjectToLayer(object, layer);
    return object;
}

ObjectRecord* CreatePictureFrameShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                                      PictureObjectRecord* picture) {
    if (!layer || !picture || (x0 == x1 && y0 == y1)) return nullptr;
    float box[4];
    RoundedBox(x0, y0, x1, y1, box);
    // Fixed colours, so neither the settings nor the global pattern affects a picture frame.
    const uint16_t white[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    const uint16_t black[3] = {0, 0, 0};
    ObjectRecord* object = CreateObject(ObjPicture, 1, 1, white, black, 0.0f, 6, 0, box, nullptr,
                                        nullptr, nullptr, layer, picture);
    if (!object) return nullptr;
    AddCorner(object, x0, y0, 0.0f);
    AddCorner(object, x1, y0, 0.0f);
    AddCorner(object, x1, y1, 0.0f);
    AddCorner(object, x0, y1, 0.0f);
    AddObjectToLayer(object, layer);
    return object;
}

ObjectRecord* BuildPolylineIncrementally(ObjectRecord* object, float x, float y, float z,
                                         LayerRecord* layer, int16_t stage, uint8_t useSettings) {
    return BuildIncrementally(object, x, y, z, layer, stage, useSettings);
}

ObjectRecord* BuildSmoothCurveIncrementally(ObjectRecord* object, float x, float y, float z,
                                            LayerRecord* layer, int16_t stage,
                                            uint8_t useSettings, int16_t plane) {
    object = BuildIncrementally(object, x, y, z, layer, stage, useSettings);
    // Stages 1 and 2 return the plain points; smoothing waits until the whole line is there.
    if (!object || stage != 3) return object;
    if (plane == PlaneSide) {
        // The second swap undoes the first, so the points return to the side plane after
        // smoothing. Leaving out either one would exchange the object's X and Z.
        SwapPointsXZ(object);
        SmoothObject(object);
        SwapPointsXZ(object);
    } else if (plane == PlaneFront || plane == PlaneFloor) {
        SmoothObject(object);
    }
    // Stage 3 computed the box before smoothing, so it is computed again from the smoothed object.
    ComputeObjectBounds(object);
    object->outlineCount = 1;
    return object;
}
