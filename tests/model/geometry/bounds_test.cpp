/*
 * Builds small objects by hand, runs the bounding box functions over them and compares the boxes
 * with worked numbers. A box is seeded inside out before use, and the calls then widen it in
 * place, so several calls can add to one box and an untouched box can still be recognised. One
 * group of functions measures the points of an object, sampling its curves, while the other merges
 * the boxes already stored in the objects. The projected variants go through the global camera, so
 * the fixture resets it around each test.
 */
#include "model/bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixture.h"
#include "model/geometry.h"

namespace {

// The array is wrapped in a struct so that Seeded3D can return it by value.
struct Box3 {
    float v[6];
};

Box3 Seeded3D() {
    Box3 b;
    SeedBox3D(b.v);
    return b;
}

// min y, min x, min z, max y, max x, max z
void ExpectBox3(const float* box, std::initializer_list<float> expected, float tolerance = 1e-4f) {
    int i = 0;
    // i has already moved on when the message is built, hence i - 1. A tolerance of 0 demands
    // exact equality.
    for (float e : expected) EXPECT_NEAR(box[i++], e, tolerance) << "field " << i - 1;
}

// The minima start at 32000 and the maxima at -32000, an inverted box. Finding these exact values
// again means that nothing was added.
bool IsSeed3D(const float* b) {
    return b[0] == 32000 && b[1] == 32000 && b[2] == 32000 && b[3] == -32000 &&
           b[4] == -32000 && b[5] == -32000;
}

// The two minima come first, then the two maxima, where the 3D box has three of each.
bool IsSeed2D(const float* b) {
    return b[0] == 32000 && b[1] == 32000 && b[2] == -32000 && b[3] == -32000;
}

// The camera and the dimension flag are globals, so they are put back before a test, and the
// camera after it as well. The pool is a member, which gives each test its own objects.
class Bounds : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCamera();
        gDimensionInBounds = 0;
    }
    void TearDown() override { ResetCamera(); }
    ObjectPool pool;
};

TEST_F(Bounds, RectangleBoxInAxisOrder) {
    ObjectRecord* rect = pool.Make(ObjRectangle, 1,
                                   {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 5, 0}}, {{0, 5, 0}}});
    Box3 box = Seeded3D();
    // The second argument limits the walk to selected points, and the last one keeps it to the
    // points themselves without sampling curves. The result lists y before x: the maxima read 5,
    // 10, 0 for a rectangle 10 wide and 5 high.
    ComputeObject3DBounds(rect, 0, box.v, 0);
    ExpectBox3(box.v, {0, 0, 0, 5, 10, 0}, 0);
}

TEST_F(Bounds, PointAtTheSeedLeavesTheBoxEmpty) {
    Box3 box = Seeded3D();
    // A box that still holds 32000 counts as empty, so a real point at that coordinate is lost as
    // soon as the next one arrives. The z of 40000 proves the replacement: plain widening would
    // have left the minimum z at 32000.
    ExtendBox(32000, 32000, 32000, box.v);
    ExtendBox(-1, 2, 40000, box.v);  // replaces the seed-valued point
    ExpectBox3(box.v, {2, -1, 40000, 2, -1, 40000}, 0);
    // This call widens in the usual way: y falls to -7, x rises to 5 and z falls to 3, while the
    // other three fields stay.
    ExtendBox(5, -7, 3, box.v);
    ExpectBox3(box.v, {-7, -1, 3, 2, 5, 40000}, 0);

    float box2[4];
    SeedBox2D(box2);
    // The projected box follows the same rule. Without the replacement its bottom and right would
    // stay at 32000.
    AccumulateProjected2DBounds(32000, 32000, 0, box2);
    AccumulateProjected2DBounds(1, 2, 0, box2);
    EXPECT_EQ(box2[0], 2);
    EXPECT_EQ(box2[1], 1);
    EXPECT_EQ(box2[2], 2);
    EXPECT_EQ(box2[3], 1);
}

struct SampleLog {
    std::vector<float> x;
};

// The sampler hands the context pointer back untouched, and here it carries the log. x alone is
// enough to tell both ends of the segment apart, as it runs from 0 to 10.
void LogSample(float x, float, float, void* context) {
    static_cast<SampleLog*>(context)->x.push_back(x);
}

TEST_F(Bounds, CurveSampleCountsFollowTheCurveSteps) {
    PointRecord a{}, b{};
    b.position[0] = 10;
    a.outTangent[1] = 20;
    const struct {
        bool document;
        int16_t steps;
        // n steps give n + 1 samples because both ends are reported: 8 steps give 9. Without a
        // document 10 steps are used, whatever the row says. A count below 1 is treated as one
        // step, which leaves the two end points.
        int samples;
    } cases[] = {{true, 8, 9}, {true, 10, 11}, {false, 0, 11}, {true, 3, 4},
                 {true, 1, 2},  {true, 0, 2},   {true, -4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps " << c.steps << " document " << c.document);
        SampleLog log;
        int count;
        if (c.document) {
            // The design lives in this block so that its destructor has cleared the active
            // document before a row without one runs.
            ActiveDesign design;
            design.settings.curveSteps = c.steps;
            count = SampleCurveSegment(&a, &b, LogSample, &log);
        } else {
            count = SampleCurveSegment(&a, &b, LogSample, &log);
        }
        EXPECT_EQ(count, c.samples);
        ASSERT_EQ(log.x.size(), static_cast<size_t>(c.samples));
        EXPECT_EQ(log.x.front(), 0.0f);
        EXPECT_NEAR(log.x.back(), 10.0f, 1e-4);  // the last sample is b itself
    }
    // A huge count from a file is held to 1000 steps.
    ActiveDesign design;
    design.settings.curveSteps = 1000;
    SampleLog first, clamped;
    int thousand = SampleCurveSegment(&a, &b, LogSample, &first);
    design.settings.curveSteps = 32000;
    EXPECT_EQ(SampleCurveSegment(&a, &b, LogSample, &clamped), thousand);
    // The bound is loose: it holds the count near 1000 without fixing it at exactly 1001.
    EXPECT_LT(thousand, 1100);
}

// An open two-point curve bulging towards +y: y(t) = 20 t (1 - t)^2 peaks
// at t = 1/3 with 80/27; the eight-step samples reach 2.93 at t = 0.375.
TEST_F(Bounds, CurvedSegmentsAreSampled) {
    ActiveDesign design;
    ObjectRecord* curve = pool.Make(ObjCurve, 0,
                                    {{{0, 0, 0}, {0, 0, 0}, {0, 20, 0}}, {{10, 0, 0}}});
    Box3 box = Seeded3D();
    ComputeObject3DBounds(curve, 0, box.v, 0);
    PointRecord* a = curve->firstPoint;
    float x, peak, z;
    // The expected height comes from the segment evaluation itself, at the third of the eight
    // steps. Its neighbours are lower: t = 0.25 gives 2.81 and t = 0.5 gives 2.5.
    EvaluateSegmentPoint(a, a->next, 0.375f, &x, &peak, &z);
    ExpectBox3(box.v, {0, 0, 0, peak, 10, 0});
    EXPECT_GT(peak, 2.9f);

    Box3 pointsOnly = Seeded3D();
    // With the points-only flag the bulge disappears and the maximum y drops to 0, the height of
    // both end points.
    ComputeObject3DBounds(curve, 0, pointsOnly.v, 1);
    ExpectBox3(pointsOnly.v, {0, 0, 0, 0, 10, 0}, 0);

    // Types beyond 9 keep their points only, tangents or not.
    curve->type = ObjFreeform;
    // The points and flags match the first call, so the type alone accounts for the flat box.
    Box3 freeform = Seeded3D();
    ComputeObject3DBounds(curve, 0, freeform.v, 0);
    ExpectBox3(freeform.v, {0, 0, 0, 0, 10, 0}, 0);
}

TEST_F(Bounds, ClosedCurveAddsItsClosingSegment) {
    ActiveDesign design;
    // Straight edges but a curved closing segment from the last point back
    // to the first, bulging towards -x.
    ObjectRecord* shape = pool.Make(ObjPolygon, 1,
                                    {{{0, 0, 0}, {0, -20, 0}, {0, 0, 0}},
                                     {{0, 0, 10}},
                                     {{0, 10, 10}, {0, 0, 0}, {-30, 0, 0}}});
    Box3 closed = Seeded3D();
    ComputeObject3DBounds(shape, 0, closed.v, 0);
    // Field 1 is the minimum x. The closing segment leaves the last point with tangent -30, so
    // x(t) = -30 t (1 - t)^2, which is about -4.39 at the sample t = 0.375.
    EXPECT_LT(closed.v[1], -3.0f);
    shape->closed = 0;
    Box3 open = Seeded3D();
    ComputeObject3DBounds(shape, 0, open.v, 0);
    // The remaining edges have zero tangents, so the open shape is bounded by its points exactly.
    ExpectBox3(open.v, {0, 0, 0, 10, 0, 10}, 0);
    // Selected-only skips the closing segment when the first point is out.
    shape->closed = 1;
    // The two points left are (0, 0, 10) and (0, 10, 10), so the minimum z becomes 10. A negative
    // x here would mean the closing segment was still sampled.
    shape->firstPoint->selected = 0;
    Box3 selected = Seeded3D();
    ComputeObject3DBounds(shape, 1, selected.v, 0);
    ExpectBox3(selected.v, {0, 0, 10, 10, 0, 10}, 0);
}

TEST_F(Bounds, ArcCentreSegmentsAreStraightForTheProjectedBoxOnly) {
    ActiveDesign design;
    // The kind is set on the start point of the segment, which is the point that decides how the
    // segment is treated.
    for (uint16_t kind : {PointArcCentre, PointBridgeEnd}) {
        SCOPED_TRACE(kind);
        ObjectRecord* curve = pool.Make(ObjCurve, 0,
                                        {{{0, 0, 0}, {0, 0, 0}, {0, 20, 0}, kind},
                                         {{10, 0, 0}}});
        Box3 box3 = Seeded3D();
        ComputeObject3DBounds(curve, 0, box3.v, 0);
        // Field 3 is the maximum y, so the 3D box still sees the bulge for both kinds.
        EXPECT_GT(box3.v[3], 2.9f);
        float box2[4];
        SeedBox2D(box2);
        ComputeObject2DBounds(curve, 0, box2, 0, 1);
        // top, left, bottom, right: just the two end points.
        EXPECT_EQ(box2[0], 0);
        EXPECT_EQ(box2[1], 0);
        EXPECT_EQ(box2[2], 0);
        EXPECT_EQ(box2[3], 10);
    }
    // An ordinary start point samples the projected curve too.
    ObjectRecord* curve = pool.Make(ObjCurve, 0,
                                    {{{0, 0, 0}, {0, 0, 0}, {0, 20, 0}}, {{10, 0, 0}}});
    float box2[4];
    SeedBox2D(box2);
    ComputeObject2DBounds(curve, 0, box2, 0, 1);
    // The same curve with the default kind reaches below 2.9, which ties the flat boxes above to
    // the kind of the start point.
    EXPECT_GT(box2[2], 2.9f);
}

TEST_F(Bounds, ProjectedBoxFollowsTheCamera) {
    // Top view: view y is model z.
    gViewTrig[kTrigCosTilt] = 0, gViewTrig[kTrigSinTilt] = 1;
    // The centre is subtracted before the rotation, so x from 0 to 10 becomes -5 to 5. The model
    // heights 3 and 8 turn into depth and leave no trace in the box.
    gViewCentre[0] = 5;
    ObjectRecord* line = pool.Make(ObjLine, 0, {{{0, 3, -4}}, {{10, 8, 6}}});
    float box[4];
    SeedBox2D(box);
    ComputeObject2DBounds(line, 0, box, 0, 0);
    EXPECT_EQ(box[0], -4);
    EXPECT_EQ(box[1], -5);
    EXPECT_EQ(box[2], 6);
    EXPECT_EQ(box[3], 5);
    // Perspective: scale 6 about the centre, then the divide.
    gViewTrig[kTrigCosTilt] = 1, gViewTrig[kTrigSinTilt] = 0;
    gViewCentre[0] = 0;
    gPerspectiveOn = 1;
    // A scale of 1 leaves just the divide to be seen. At z 300 and distance 600, w is 1 - 300 /
    // 600 = 0.5, so (10, 20) lands on (20, 40).
    gPerspectiveScale = 1;
    float p[4];
    SeedBox2D(p);
    AccumulateProjected2DBounds(10, 20, 300, p);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[0], 40);
}

TEST_F(Bounds, WallsAreMeasuredByTheirDerivedBody) {
    ObjectRecord* body = pool.Make(ObjFreeform, 1, {{{100, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 0},
                                                     {{120, -96, 4}, {0, 0, 0}, {0, 0, 0}, 1, 0}});
    ObjectRecord* wall = pool.Make(ObjWall, 0, {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 0},
                                                 {{50, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 0}});
    // typeData links the wall to its body. The wall's own points run from x 0 to 50, so a minimum
    // x of 100 shows that they are not measured.
    wall->typeData = body;
    Box3 all = Seeded3D();
    ComputeObject3DBounds(wall, 0, all.v, 1);
    ExpectBox3(all.v, {-96, 100, 0, 0, 120, 4}, 0);
    // Selected-only: an unselected wall with no selected child adds nothing,
    // even though its body's points are not tested for selection first.
    body->firstPoint->selected = 1;
    Box3 none = Seeded3D();
    ComputeObject3DBounds(wall, 1, none.v, 1);
    EXPECT_TRUE(IsSeed3D(none.v));
    float none2D[4];
    SeedBox2D(none2D);
    ComputeObject2DBounds(wall, 1, none2D, 1, 0);
    EXPECT_TRUE(IsSeed2D(none2D));
    // Once the wall is selected, the body's selected points count.
    wall->firstPoint->selected = 1;
    Box3 some = Seeded3D();
    ComputeObject3DBounds(wall, 1, some.v, 1);
    // The second body point is still unselected, so the box shrinks to the single point (100, 0,
    // 0).
    ExpectBox3(some.v, {0, 100, 0, 0, 100, 0}, 0);
}

TEST_F(Bounds, LayersSkipInvisibleOnesAndWalkTheList) {
    ObjectRecord* a = pool.Make(ObjLine, 0, {{{0, 0, 0}}, {{1, 1, 1}}});
    ObjectRecord* b = pool.Make(ObjLine, 0, {{{50, 50, 50}}, {{60, 60, 60}}});
    ObjectRecord* c = pool.Make(ObjLine, 0, {{{-9, -9, -9}}, {{2, 2, 2}}});
    LayerRecord* first = pool.MakeLayer({a});
    LayerRecord* hidden = pool.MakeLayer({c}, 0);
    LayerRecord* third = pool.MakeLayer({b});
    // MakeLayer links the objects inside a layer but not the layers to each other, so the list is
    // joined by hand.
    first->next = hidden, hidden->prev = first, hidden->next = third, third->prev = hidden;
    Box3 box = Seeded3D();
    ComputeLayers3DBounds(first, 0, box.v, 0);
    // A counted hidden layer would pull the minima down to -9, and a walk that stopped at it would
    // miss the 60 of the third layer.
    ExpectBox3(box.v, {0, 0, 0, 60, 60, 60}, 0);
    float box2[4];
    SeedBox2D(box2);
    ComputeLayers2DBounds(first, 0, box2, 0, 0);
    EXPECT_EQ(box2[1], 0);
    EXPECT_EQ(box2[3], 60);
    Box3 one = Seeded3D();
    // The hidden layer is skipped even when it is passed directly and not reached through the
    // list.
    ComputeLayer3DBounds(hidden, 0, one.v, 0);
    EXPECT_TRUE(IsSeed3D(one.v));
}

// Writes the stored box directly, without measuring any points, so a test can give an object a box
// that its points would not produce. The order is the same y-first order as in the other 3D boxes.
void SetStoredBox(ObjectRecord* object, std::initializer_list<float> box) {
    std::copy(box.begin(), box.end(), object->bounds3D);
}

TEST_F(Bounds, BoxWalksUseStoredBoxesAndGroupsOnlyThroughMembers) {
    ObjectRecord* group = pool.Make(ObjGroup, 0, {});
    SetStoredBox(group, {-500, -500, -500, 500, 500, 500});  // ignored
    ObjectRecord* member = pool.Make(ObjPolygon, 1, {{{0, 0, 0}}});
    SetStoredBox(member, {1, 2, 3, 4, 5, 6});
    ObjectRecord* empty = pool.Make(ObjPolygon, 1, {});
    // A stored box still at its seed marks a member without extent and must be passed over:
    // projecting its corners would stretch the result to 32000.
    SeedBox3D(empty->bounds3D);
    ObjectPool::AddChild(group, member);
    ObjectPool::AddChild(group, empty);
    Box3 box = Seeded3D();
    ExtendBoxByObjectBox(group, 0, box.v);
    ExpectBox3(box.v, {1, 2, 3, 4, 5, 6}, 0);

    float box2[4];
    SeedBox2D(box2);
    AccumulateObjectProjectedBounds(group, 0, box2, 1);
    EXPECT_EQ(box2[0], 1);  // top: min y
    EXPECT_EQ(box2[1], 2);  // left: min x
    EXPECT_EQ(box2[2], 4);
    EXPECT_EQ(box2[3], 5);

    // Selected-only: the unselected member adds nothing, a selected one does.
    member->firstPoint->selected = 0;
    Box3 selected = Seeded3D();
    ExtendBoxByObjectBox(group, 1, selected.v);
    EXPECT_TRUE(IsSeed3D(selected.v));
    member->firstPoint->selected = 1;
    LayerRecord* layer = pool.MakeLayer({group});
    Box3 extents = Seeded3D();
    ComputeLayersExtents(layer, 1, extents.v);
    ExpectBox3(extents.v, {1, 2, 3, 4, 5, 6}, 0);
}

TEST_F(Bounds, ProjectedCornersOfARotatedBox) {
    // Turned 90 degrees: view x = -model z, view y = model y.
    gViewTrig[kTrigCosTurn] = 0, gViewTrig[kTrigSinTurn] = 1;
    ObjectRecord* object = pool.Make(ObjRectangle, 1, {{{0, 0, 0}}});
    // y runs from -1 to 2, x from 0 to 5 and z from 10 to 30. Because view x is -z, the largest z
    // gives the left edge, -30, and the smallest the right edge, -10. The x range turns into
    // depth.
    SetStoredBox(object, {-1, 0, 10, 2, 5, 30});
    float box[4];
    SeedBox2D(box);
    AccumulateObjectProjectedBounds(object, 0, box, 0);
    EXPECT_EQ(box[0], -1);
    EXPECT_EQ(box[1], -30);
    EXPECT_EQ(box[2], 2);
    EXPECT_EQ(box[3], -10);
}

TEST_F(Bounds, DimensionsAreFlaggedInProjectedWalks) {
    const struct {
        uint16_t type;
        uint8_t flagged;
    } cases[] = {{100, 1}, {102, 1}, {107, 1}, {108, 0}, {ObjPolygon, 0}};
    // Rows 100 and 107 are flagged and 108 is not, which fixes the upper edge of the range.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Cleared for each row, or the 1 from an earlier dimension would hide a missing or wrong
        // result.
        gDimensionInBounds = 0;
        ObjectRecord* object = pool.Make(c.type, 0, {{{0, 0, 0}}});
        SetStoredBox(object, {0, 0, 0, 1, 1, 1});
        LayerRecord* layer = pool.MakeLayer({object});
        float box[4];
        SeedBox2D(box);
        ComputeLayersProjectedBounds(layer, 0, box, 0);
        EXPECT_EQ(gDimensionInBounds, c.flagged);
        // The flag is extra information: the object widens the box in either case.
        EXPECT_FALSE(IsSeed2D(box));
    }
}

TEST_F(Bounds, WallWithoutBodyAddsNothingToBoxWalks) {
    ObjectRecord* wall = pool.Make(ObjWall, 0, {{{0, 0, 0}}});
    // The wall's own stored box must not show up in the result, with or without a body.
    SetStoredBox(wall, {0, 0, 0, 9, 9, 9});
    Box3 box = Seeded3D();
    ExtendBoxByObjectBox(wall, 0, box.v);
    EXPECT_TRUE(IsSeed3D(box.v));
    ObjectRecord* body = pool.Make(ObjFreeform, 1, {{{0, 0, 0}}});
    SetStoredBox(body, {1, 1, 1, 2, 2, 2});
    wall->typeData = body;
    // The box still holds its seed after the first call, so it can be used again without seeding.
    ExtendBoxByObjectBox(wall, 0, box.v);
    ExpectBox3(box.v, {1, 1, 1, 2, 2, 2}, 0);
}

}  // namespace
