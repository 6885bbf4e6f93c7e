/*
 * Checks the functions that create shapes, from rectangles, ovals and arcs to polylines built
 * point by point and frames around a picture or window. The tests pass drag corners or point
 * arrays and then read back the type, point order, tangents, boxes and style of the result. Most
 * shapes are linked into the layer that is passed in, and a refused call returns null and must
 * leave nothing linked. CreateArcShapeEx is the exception: its arc belongs to no layer, so the
 * test frees it. Style and drawing plane come from the fixture's settings, while the pattern is a
 * global that the fixture does not reset.
 */
#include "model/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "fixture.h"
#include "platform/win32.h"

namespace {

using Factories = ShapesTest;

struct OvalCase {
    float x1, y1;
    Vec3 points[4];
    Vec3 tangents[4];
};

TEST_F(Factories, OvalPointsAndQuarterArcTangents) {
    const OvalCase cases[] = {
        {10, 10,
         {{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}},
         {{8.284f, 0, 0}, {0, 8.284f, 0}, {-8.284f, 0, 0}, {0, -8.284f, 0}}},
        {20, 10,
         {{10, 0, 0}, {20, 5, 0}, {10, 10, 0}, {0, 5, 0}},
         {{16.569f, 0, 0}, {0, 8.284f, 0}, {-16.569f, 0, 0}, {0, -8.284f, 0}}},
    };
    for (const OvalCase& c : cases) {
        SCOPED_TRACE(c.x1);
        ObjectRecord* oval = CreateOvalShape(0, 0, c.x1, c.y1, layer, 1);
        ASSERT_NE(oval, nullptr);
        EXPECT_EQ(oval->type, ObjOval);
        EXPECT_EQ(oval->closed, 1);
        // An oval counts no outlines, unlike the rectangle, whose count is 1.
        EXPECT_EQ(oval->outlineCount, 0);
        auto points = Points(oval);
        ASSERT_EQ(points.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            ExpectNear3(points[i], c.points[i]);
            ExpectTriple(points[i]->inTangent, c.tangents[i]);
            ExpectTriple(points[i]->outTangent, c.tangents[i]);
        }
        EXPECT_EQ(oval->bounds2D[0], 0);
        EXPECT_EQ(oval->bounds2D[3], c.x1);
    }
}

TEST_F(Factories, DegenerateShapesAreRefused) {
    EXPECT_EQ(CreateRectangleShape(3, 4, 3, 4, layer, 1), nullptr);
    EXPECT_EQ(CreateOvalShape(3, 4, 3, 4, layer, 1), nullptr);
    EXPECT_EQ(CreateLineShape(3, 4, 3, 4, layer, 1), nullptr);
    // A missing layer is refused just as an empty drag is. The look at the layer's list afterwards
    // shows that none of the refused calls left an object behind.
    EXPECT_EQ(CreateRectangleShape(0, 0, 10, 10, nullptr, 1), nullptr);
    EXPECT_EQ(CreateLineShape(0, 0, 10, 10, nullptr, 1), nullptr);
    EXPECT_EQ(CreateMultigonShape(0, 0, 10, 0, nullptr, 4, 1, 0), nullptr);
    EXPECT_EQ(layer->firstObject, nullptr);

    // Only both corners equal is degenerate: a flat rectangle is made.
    ObjectRecord* flat = CreateRectangleShape(0, 0, 10, 0, layer, 1);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->pointCount, 4u);
    ObjectRecord* line = CreateLineShape(0, 0, 0, 7, layer, 1);
    ASSERT_NE(line, nullptr);
    // Just the flat rectangle and the vertical line are linked, so the refused calls above add
    // nothing to the count.
    EXPECT_EQ(CountObjects(layer), 2);
}

// The points keep the drag order and the exact coordinates, even though the drag runs from right
// to left, while the 2D box is rounded and sorted.
TEST_F(Factories, RectangleCornersAndRoundedBox) {
    ObjectRecord* rect = CreateRectangleShape(10.4f, 2.6f, -2.5f, 7.5f, layer, 1);
    ASSERT_NE(rect, nullptr);
    auto points = Points(rect);
    ASSERT_EQ(points.size(), 4u);
    ExpectNear3(points[0], {10.4f, 2.6f, 0});
    ExpectNear3(points[1], {-2.5f, 2.6f, 0});
    ExpectNear3(points[2], {-2.5f, 7.5f, 0});
    ExpectNear3(points[3], {10.4f, 7.5f, 0});
    for (PointRecord* p : points) {
        EXPECT_EQ(p->selected, 1);
        EXPECT_EQ(p->kind, PointOrdinary);
    }
    // Corners rounded half up (toward zero after adding 0.5), then ordered.
    EXPECT_EQ(rect->bounds2D[0], 3);
    // The box is stored as top, left, bottom, right. Here -2.5 + 0.5 is exactly -2, and below 10.4
    // + 0.5 = 10.9 is cut to 10.
    EXPECT_EQ(rect->bounds2D[1], -2);
    EXPECT_EQ(rect->bounds2D[2], 8);
    EXPECT_EQ(rect->bounds2D[3], 10);
    EXPECT_EQ(rect->outlineCount, 1);
    EXPECT_EQ(rect->layer, layer);
    EXPECT_EQ(layer->firstObject, rect);
}

// The last argument chooses the style: 1 takes the current settings and the global pattern, 0
// takes fixed values whatever the settings hold. The settings are changed first so that the two
// objects cannot agree on width, line style or pattern by chance.
TEST_F(Factories, StyleFromSettingsOrFixed) {
    settings->lineWidth = 3;
    settings->lineStyle = 2;
    gNewObjectPattern = 7;
    ObjectRecord* styled = CreateLineShape(0, 0, 5, 5, layer, 1);
    ObjectRecord* fixed = CreateLineShape(0, 0, 5, 5, layer, 0);
    ASSERT_NE(styled, nullptr);
    ASSERT_NE(fixed, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(styled->colourA[i], settings->colourA[i]);
        EXPECT_EQ(styled->colourC[i], settings->colourC[i]);
        EXPECT_EQ(fixed->colourA[i], 0xFFFF);
        EXPECT_EQ(fixed->colourC[i], 0);
    }
    EXPECT_EQ(styled->lineWidth, 3.0f);
    EXPECT_EQ(styled->lineStyle, 2);
    EXPECT_EQ(styled->pattern, 7);
    EXPECT_EQ(fixed->lineWidth, 1.0f);
    EXPECT_EQ(fixed->lineStyle, 6);
    EXPECT_EQ(fixed->pattern, 0);
    EXPECT_EQ(styled->flag, 1);
    // This global outlives the fixture, so the test itself has to put a value back for the tests
    // that run after it in the same program.
    gNewObjectPattern = 2;
}

// The centre is (0, 0) and the drag ends at (10, 0), which sets both radius and direction. With
// four sides the step is 90 degrees, so the first vertex is (0, -10) and the drag point itself
// comes last. The final argument, 6, becomes the z of each vertex.
TEST_F(Factories, MultigonVerticesStartOneStepPastTheDrag) {
    ObjectRecord* square = CreateMultigonShape(0, 0, 10, 0, layer, 4, 1, 6.0f);
    ASSERT_NE(square, nullptr);
    auto points = Points(square);
    ASSERT_EQ(points.size(), 4u);
    const Vec3 expected[] = {{0, -10, 6}, {-10, 0, 6}, {0, 10, 6}, {10, 0, 6}};
    for (int i = 0; i < 4; ++i) ExpectNear3(points[i], expected[i]);
    // Box corners round half up: -10 + 0.5 truncates to -9.
    EXPECT_EQ(square->bounds2D[0], -9);
    EXPECT_EQ(square->bounds2D[1], -9);
    EXPECT_EQ(square->bounds2D[3], 10);

    // No sides is not an error: the call returns an object with an empty point list, so callers
    // cannot take a non-null result to mean that there is a first point.
    ObjectRecord* none = CreateMultigonShape(0, 0, 10, 0, layer, 0, 1, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->firstPoint, nullptr);
}

// One start and sweep with the angles expected on the curve. The sweep is cut into equal segments
// of at most 90 degrees, so 100 becomes two of 50 and the list holds 100, 50, 0, while 45 stays
// whole.
struct ArcPointCase {
    float start, sweep;
    std::vector<float> angles;  // program degrees, end angle first
};

TEST_F(Factories, ArcPointSequencesRunFromEndToStart) {
    const ArcPointCase cases[] = {
        {30, 180, {210, 120, 30}},
        {0, 45, {45, 0}},
        {0, 100, {100, 50, 0}},
        {90, -90, {0, 90}},
    };
    for (const ArcPointCase& c : cases) {
        SCOPED_TRACE(c.sweep);
        ObjectRecord* arc = CreateArcShape(0, 0, 20, 20, c.start, c.sweep, layer, 1);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->type, ObjArc);
        EXPECT_EQ(arc->closed, 0);
        auto points = Points(arc);
        // One point more than there are angles, because the centre of the arc is stored as the
        // last point.
        ASSERT_EQ(points.size(), c.angles.size() + 1);
        // There is one segment fewer than there are angles: for 180 degrees and three angles it is
        // 90, which makes the tangent length below 16.569 for the radius of 10.
        double seg = c.sweep / (c.angles.size() - 1);
        // Hermite tangent of a circular segment: 4 tan(seg / 4) r, along the
        // direction of decreasing angle (the arc runs backward).
        double length = 4.0 * std::tan(std::fabs(seg) * M_PI / 180.0 / 4.0) * 10.0;
        // A negative sweep lists its points by increasing angle, as in 0 then 90, so the tangents
        // turn round with it.
        double direction = seg > 0 ? 1.0 : -1.0;
        for (size_t i = 0; i < c.angles.size(); ++i) {
            double a = c.angles[i] * M_PI / 180.0;
            // The centre is (10, 10) and y grows downward, hence the minus: 90 degrees lies at
            // (10, 0), the top of the box.
            ExpectNear3(points[i], {float(10 + 10 * std::cos(a)), float(10 - 10 * std::sin(a)), 0});
            EXPECT_EQ(points[i]->kind, PointArc);
            Vec3 tangent{float(direction * length * std::sin(a)),
                         float(direction * length * std::cos(a)), 0};
            ExpectTriple(points[i]->outTangent, tangent);
            ExpectTriple(points[i]->inTangent, tangent);
        }
        EXPECT_EQ(points.back()->kind, PointArcCentre);
        ExpectNear3(points.back(), {10, 10, 0});
        EXPECT_EQ(arc->layer, layer);
    }
}

// The end angle of 90 degrees comes first, at the top centre, then the start at the right end,
// then the centre of the 20 by 10 box. The box is half as high as it is wide, so y lengths are
// half of those in a circle of radius 10.
TEST_F(Factories, ArcInAWideBoxIsElliptical) {
    ObjectRecord* arc = CreateArcShape(0, 0, 20, 10, 0, 90, layer, 1);
    ASSERT_NE(arc, nullptr);
    auto points = Points(arc);
    ASSERT_EQ(points.size(), 3u);
    ExpectNear3(points[0], {10, 0, 0});
    ExpectNear3(points[1], {20, 5, 0});
    ExpectNear3(points[2], {10, 5, 0});
    // The tangent at the top keeps its x length, the one at the right end is
    // halved in y.
    ExpectTriple(points[0]->outTangent, {16.569f, 0, 0});
    ExpectTriple(points[1]->outTangent, {0, 8.284f, 0});
}

// The plane is a shared setting, so it has to read the same after a successful arc, after a
// refused drag and after a sweep of 0. The Ex variant is given a different plane as an argument,
// and that must not stay behind in the settings either.
TEST_F(Factories, ArcRestoresTheDrawingPlaneOnEveryExit) {
    SetPlane(PlaneSide);
    EXPECT_NE(CreateArcShape(0, 0, 20, 20, 0, 90, layer, 1), nullptr);
    EXPECT_EQ(settings->drawingPlane, PlaneSide);
    EXPECT_EQ(CreateArcShape(5, 5, 5, 5, 0, 90, layer, 1), nullptr);
    EXPECT_EQ(settings->drawingPlane, PlaneSide);
    EXPECT_EQ(CreateArcShape(0, 0, 20, 20, 0, 0, layer, 1), nullptr);
    EXPECT_EQ(settings->drawingPlane, PlaneSide);
    ObjectRecord* ex = CreateArcShapeEx(0, 0, 20, 10, 0, 90, 4, PlaneFloor);
    EXPECT_EQ(settings->drawingPlane, PlaneSide);
    ASSERT_NE(ex, nullptr);
    // This arc is in no layer, so the fixture cannot reach it and it has to be freed here.
    FreeObject(ex);
    EXPECT_EQ(CountObjects(layer), 1);  // the sweep of 0 made nothing
}

// The arc is laid out in x and y at depth 4 and then turned by swapping two axes. The point (20,
// 5, 4) stays as it is on the front plane, becomes (20, 4, 5) on the floor by swapping y and z,
// and (4, 5, 20) on the side by swapping x and z.
TEST_F(Factories, ArcExIsUnlinkedWithoutCentreAndTurnedIntoItsPlane) {
    struct Case {
        int16_t plane;
        Vec3 first, second;
    } cases[] = {
        {PlaneFront, {10, 0, 4}, {20, 5, 4}},
        {PlaneFloor, {10, 4, 0}, {20, 4, 5}},
        {PlaneSide, {4, 0, 10}, {4, 5, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        ObjectRecord* arc = CreateArcShapeEx(0, 0, 20, 10, 0, 90, 4, c.plane);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->layer, nullptr);
        EXPECT_EQ(arc->colourA[0], 0xFFFF);
        auto points = Points(arc);
        ASSERT_EQ(points.size(), 2u);
        ExpectNear3(points[0], c.first);
        ExpectNear3(points[1], c.second);
        FreeObject(arc);
    }
    EXPECT_EQ(layer->firstObject, nullptr);
    // Without an active design there is no arc.
    gActiveDocument = nullptr;
    // A non-fatal check is used on purpose here: if it fails, the next line still runs and the
    // active design is restored before TearDown.
    EXPECT_EQ(CreateArcShapeEx(0, 0, 20, 10, 0, 90, 4, PlaneFront), nullptr);
    gActiveDocument = &document;
}

TEST_F(Factories, ShapeFromPointsOutlinesAndBoxes) {
    const float origin[3] = {0, 0, 0};
    ObjectRecord* empty = CreateShapeFromPoints(origin, nullptr, origin, origin, nullptr, nullptr,
                                                0, layer, 1, ObjPolygon, 1);
    // With a count of 0 the null arrays are accepted and an object without points is linked. Its
    // boxes stay inverted, with minima of 32000 and maxima of -32000, so code that reads a box
    // must be ready for the empty case.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->firstPoint, nullptr);
    EXPECT_EQ(empty->layer, layer);
    EXPECT_EQ(empty->bounds2D[0], 32000.0f);
    EXPECT_EQ(empty->bounds2D[2], -32000.0f);
    EXPECT_EQ(empty->bounds3D[0], 32000.0f);
    EXPECT_EQ(empty->bounds3D[5], -32000.0f);

    const float front[] = {0, 0, 0, 10, 0, 0, 10, 10, 0};
    const float back[] = {0, 0, 5, 10, 0, 5, 10, 10, 5};
    const float zero[9] = {};
    // The third and fourth arrays are the tangents of the first outline. With one of them missing
    // the call is refused, and the final count of 3 shows that it linked nothing.
    EXPECT_EQ(CreateShapeFromPoints(front, nullptr, nullptr, zero, nullptr, nullptr, 3, layer, 1,
                                    ObjPolygon, 1),
              nullptr);
    ObjectRecord* two =
        CreatePolygonShape(front, back, zero, zero, zero, zero, 3, layer, 1);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->type, ObjPolygon);
    // Each array holds x, y, z triples, so nine floats make three points, and the two outlines
    // together make six. The second one lies 5 deeper, which shows in the largest z.
    EXPECT_EQ(two->pointCount, 6u);
    EXPECT_EQ(two->outlineCount, 2);
    EXPECT_EQ(two->bounds3D[2], 0.0f);
    EXPECT_EQ(two->bounds3D[5], 5.0f);
    EXPECT_EQ(two->bounds3D[4], 10.0f);

    // A second outline without its tangents is left out, and so is its count.
    ObjectRecord* one = CreateCurveShape(front, back, zero, zero, nullptr, nullptr, 3, layer, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->type, ObjCurve);
    EXPECT_EQ(one->closed, 0);
    EXPECT_EQ(one->pointCount, 3u);
    EXPECT_EQ(one->outlineCount, 1);
    EXPECT_EQ(CountObjects(layer), 3);
}

// The number before the last argument selects the phase: 1 starts a line, 2 appends a point, 3
// finishes. Appending without a line, starting without a layer and an unknown phase return null
// and link nothing.
TEST_F(Factories, PolylineGrowsUnselectedUntilFinished) {
    EXPECT_EQ(BuildPolylineIncrementally(nullptr, 1, 2, 3, layer, 2, 1), nullptr);
    EXPECT_EQ(BuildPolylineIncrementally(nullptr, 1, 2, 3, nullptr, 1, 1), nullptr);
    EXPECT_EQ(BuildPolylineIncrementally(nullptr, 1, 2, 3, layer, 4, 1), nullptr);
    EXPECT_EQ(layer->firstObject, nullptr);

    ObjectRecord* line = BuildPolylineIncrementally(nullptr, 0, 0, 0, layer, 1, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, ObjCurve);
    EXPECT_EQ(layer->firstObject, line);
    EXPECT_EQ(BuildPolylineIncrementally(line, 10, 0, 0, layer, 2, 1), line);
    EXPECT_EQ(BuildPolylineIncrementally(line, 10, 10, 0, layer, 2, 1), line);
    auto points = Points(line);
    ASSERT_EQ(points.size(), 3u);
    for (PointRecord* p : points) EXPECT_EQ(p->selected, 0);
    EXPECT_EQ(line->bounds3D[4], 10.0f);
    // Finishing ignores the position passed with it: the count stays at three. It selects the
    // points in place, so the pointers collected earlier still apply.
    EXPECT_EQ(BuildPolylineIncrementally(line, 0, 0, 0, layer, 3, 1), line);
    for (PointRecord* p : points) EXPECT_EQ(p->selected, 1);
    EXPECT_EQ(line->pointCount, 3u);
    EXPECT_EQ(line->outlineCount, 1);
}

// The middle tangent is half the vector between its neighbours: from (0, 0) to (20, 10) that is
// (10, 5). Tangents are listed here as across and down, which on the side plane are z and y, so
// the stored value there is (0, 5, 10).
TEST_F(Factories, SmoothCurveSmoothsItsInnerPointsInItsPlane) {
    struct Case {
        int16_t plane;
        Vec3 b, c;        // second and third points
        Vec3 tangent;     // of the middle point
    } cases[] = {
        {PlaneFront, {10, 0, 0}, {20, 10, 0}, {10, 5, 0}},
        {PlaneSide, {0, 0, 10}, {0, 10, 20}, {10, 5, 0}},
    };
    // The active plane is the front one; the side plane is reached by the swap.
    SetPlane(PlaneFront);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        ObjectRecord* curve = BuildSmoothCurveIncrementally(nullptr, 0, 0, 0, layer, 1, 1, c.plane);
        BuildSmoothCurveIncrementally(curve, c.b.x, c.b.y, c.b.z, layer, 2, 1, c.plane);
        BuildSmoothCurveIncrementally(curve, c.c.x, c.c.y, c.c.z, layer, 2, 1, c.plane);
        ASSERT_EQ(BuildSmoothCurveIncrementally(curve, 0, 0, 0, layer, 3, 1, c.plane), curve);
        auto points = Points(curve);
        ASSERT_EQ(points.size(), 3u);
        // The curve is open, so its end points have a neighbour on one side only and their
        // tangents stay zero.
        ExpectTriple(points[0]->outTangent, {0, 0, 0});
        ExpectTriple(points[2]->inTangent, {0, 0, 0});
        // Back in its own axes after the swap.
        Vec3 expected = c.plane == PlaneSide ? Vec3{0, c.tangent.y, c.tangent.x} : c.tangent;
        ExpectTriple(points[1]->outTangent, expected);
        ExpectNear3(points[2], c.c);
    }
}

TEST_F(Factories, PictureFrameOwnsItsPicture) {
    EXPECT_EQ(CreatePictureFrameShape(0, 0, 10, 10, layer, nullptr), nullptr);
    auto* picture = static_cast<PictureObjectRecord*>(std::calloc(1, sizeof(PictureObjectRecord)));
    // A refused call leaves the picture with the caller, which is why the same record can be
    // passed again on the next line.
    EXPECT_EQ(CreatePictureFrameShape(4, 4, 4, 4, layer, picture), nullptr);
    ObjectRecord* frame = CreatePictureFrameShape(0, 0, 30, 20, layer, picture);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->type, ObjPicture);
    EXPECT_EQ(frame->typeData, picture);
    EXPECT_EQ(frame->lineWidth, 0.0f);
    EXPECT_EQ(frame->colourA[1], 0xFFFF);
    EXPECT_EQ(frame->pointCount, 4u);
    ExpectNear3(Points(frame)[2], {30, 20, 0});
    frame->typeData = nullptr;  // the picture's own release is not part of this test
    std::free(picture);
}

// The frame surrounds the rectangle at a distance of 3 on each side, so left 10 and top 20 become
// 7 and 17, and right 110 and bottom 70 become 113 and 73. Both the rectangle and the window are
// required.
TEST_F(Factories, TextFrameWrapsItsWindowInflated) {
    HWND edit = MakeWindow();  // stands in for the edit control
    ASSERT_NE(edit, nullptr);
    RECT r = {10, 20, 110, 70};
    EXPECT_EQ(CreateTextFrameShape(&r, nullptr, layer), nullptr);
    EXPECT_EQ(CreateTextFrameShape(nullptr, edit, layer), nullptr);
    ObjectRecord* frame = CreateTextFrameShape(&r, edit, layer);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->type, ObjTextFrame);
    EXPECT_EQ(frame->typeData, edit);
    EXPECT_EQ(frame->lineStyle, 6);
    EXPECT_EQ(frame->lineWidth, 0.0f);
    auto points = Points(frame);
    ASSERT_EQ(points.size(), 4u);
    ExpectNear3(points[0], {7, 17, 0});
    ExpectNear3(points[2], {113, 73, 0});
    EXPECT_EQ(frame->bounds2D[0], 17);
    EXPECT_EQ(frame->bounds2D[3], 113);
    // The frame must let go of the handle before the window is destroyed, since the frame itself
    // lives on in the layer until TearDown.
    frame->typeData = nullptr;
    DestroyWindow(edit);
}

}  // namespace
