/*
 * Presses pixels over small hand-built objects and checks what the hit tests write into the hit
 * record: the object, one point or a pair, and whether a box corner, vertex, edge or face was met.
 * Press builds a fresh record for each try and starts at the first layer, so the tests read hit
 * right after it. The tests draw nothing; the outcome follows from the model, the camera, the zoom
 * and view centre, and the handle size in the settings. The face test instead builds a list of
 * face fragments by hand and picks from that.
 */
#include <cstdlib>

#include "editing/face_pick.h"
#include "editing/hit_testing.h"
#include "editing/rect_selection.h"
#include "editing/selection/fixture.h"
#include "render3d/face_records.h"

namespace {

class HitTest : public SelectionTest {
protected:
    HitRecord hit{};
    bool Press(int x, int y, uint8_t selectedOnly = 0) {
        hit = PressAt(x, y);
        return HitTestObjects(layer, &hit, selectedOnly, nullptr, 0);
    }
};

TEST_F(HitTest, LaterObjectAndLaterLayerWin) {
    AddRect(-50, -50, 50, 50);
    // All three rectangles share the left edge x = -50, so only list order decides. A layer that
    // is not selectable lets the press through to the one below.
    ObjectRecord* later = AddRect(-50, -50, 30, 30);
    ASSERT_TRUE(Press(-50, 0));
    EXPECT_EQ(hit.object, later);
    EXPECT_EQ(hit.edgeHit, 1);
    LayerRecord* top = AddLayer();
    ObjectRecord* onTop = AddRect(-50, -40, 20, 40, 0, top);
    ASSERT_TRUE(Press(-50, 0));
    EXPECT_EQ(hit.object, onTop);
    top->selectable = 0;
    ASSERT_TRUE(Press(-50, 0));
    EXPECT_EQ(hit.object, later);
}

TEST_F(HitTest, CornersOfASelectedBoxReportTheirNumber) {
    ThreeDView();
    ObjectRecord* box = AddSolid(-60, -40, 60, 40, -30, 30, 1);
    // An unselected object over the corners: the selected-only pass still finds them.
    AddSolid(-60, -40, 60, 40, -30, 30, 0);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        float c[3];
        BoxCorner(box->bounds3D, n, c);
        // ProjectModelPoint works in place, so copies go in and c keeps the model corner for the
        // comparison of hitX and hitZ.
        float x = c[0], y = c[1], z = c[2];
        ProjectModelPoint(&x, &y, &z);
        ASSERT_TRUE(Press(ClampedPixel(x) + 2, ClampedPixel(y) - 2, 1));
        EXPECT_EQ(hit.boxHandleHit, 1);
        EXPECT_EQ(hit.handle, n);
        EXPECT_EQ(hit.object, box);
        EXPECT_FLOAT_EQ(hit.hitX, c[0]);
        EXPECT_FLOAT_EQ(hit.hitZ, c[2]);
    }
}

TEST_F(HitTest, ZoomedAndScrolledViewsAreHitWhereTheyAreDrawn) {
    settings->zoom = 2.0f;
    // A pixel is 2 * model - centre, so x -30 is model x 0, the middle of the edge, well away from
    // its corners.
    gViewCentre[0] = 30.0f;
    gViewCentre[1] = -50.0f;
    ObjectRecord* o = AddRect(-50, -40, 50, 40);
    // The top edge at model y -40 lies at pixel 2 * -40 + 50.
    ASSERT_TRUE(Press(-30, 2 * -40 + 50));
    EXPECT_EQ(hit.object, o);
    EXPECT_EQ(hit.edgeHit, 1);
    // -40 is the edge's model y; on the screen the edge lies 10 pixels lower, at -30.
    EXPECT_FALSE(Press(-30, -40));
}

TEST_F(HitTest, SelectedOnlyMeetsAnObjectsEdgesOnlyInPointMode) {
    AddRect(-50, -40, 50, 40, 1);
    EXPECT_FALSE(Press(0, -40, 1));
    EXPECT_TRUE(Press(0, -40, 0));
    gPointSelectionMode = 1;
    ASSERT_TRUE(Press(0, -40, 1));
    EXPECT_EQ(hit.edgeHit, 1);
    EXPECT_EQ(hit.boxHandleHit, 0);
}

TEST_F(HitTest, TextLabelAndPictureBoxesAreHitAnywhereInside) {
    const uint16_t types[] = {ObjTextFrame, ObjDimensionLabel, 301, ObjPicture, ObjType15};
    for (uint16_t type : types) {
        SCOPED_TRACE(type);
        ObjectRecord* o = AddRect(-50, -30, 50, 30);
        o->type = type;
        ASSERT_TRUE(Press(10, 5));
        // The press is far from the corners, so the vertex hit stands for the whole box and names
        // its first point.
        EXPECT_EQ(hit.vertexHit, 1);
        EXPECT_EQ(hit.point, o->firstPoint);
        EXPECT_EQ(hit.object, o);
        FreeLayerObjects(layer);
    }
    AddRect(-50, -30, 50, 30);
    EXPECT_FALSE(Press(10, 5));
}

TEST_F(HitTest, HandleSizeSetsTheSquareOfAPointAndTheGrowthOfABox) {
    struct Case {
        int16_t size;
        int low, high;  // presses accepted from point - low to point + high
    } cases[] = {{5, 5, 4}, {0, 2, 1}, {1, 2, 1}, {int16_t(0xFFFF), 2, 1}, {8, 8, 7}};
    ObjectRecord* o = AddRect(10, 10, 60, 40);
    o->type = ObjTextFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        settings->handleSize = c.size;
        // Accepted are offsets from -size up to size - 1, and the sizes 0, 1 and -1 count as 2.
        // The loop goes one step past each end.
        for (int d = -c.low - 1; d <= c.high + 1; ++d) {
            const bool inside = d >= -c.low && d <= c.high;
            HitRecord press = PressAt(10 + d, 10);
            EXPECT_EQ(HitTestPointHandle(o->firstPoint, &press, 0, 0), inside ? 1 : 0) << d;
            press = PressAt(10, 10 + d);
            EXPECT_EQ(HitTestPointHandle(o->firstPoint, &press, 0, 0), inside ? 1 : 0) << d;
        }
        // The box of a text frame grows by the size less 1.
        EXPECT_TRUE(Press(10 - (c.low - 1), 20));
        // With size 5 the left edge at 10 grows to 6, so 5 misses.
        EXPECT_FALSE(Press(10 - c.low, 20));
    }
    // The last row left a size of 8, which would accept 15, so the miss there shows that the
    // default 5 is in force.
    gActiveDocument->settings = nullptr;
    HitRecord press = PressAt(15, 10);
    EXPECT_EQ(HitTestPointHandle(o->firstPoint, &press, 0, 0), 0);  // 5 without settings: 5..14
    press = PressAt(14, 10);
    EXPECT_EQ(HitTestPointHandle(o->firstPoint, &press, 0, 0), 1);
    gActiveDocument->settings = settings;
}

TEST_F(HitTest, EndsAndEdgesFollowSelectability) {
    ObjectRecord* line = Add(ObjPolygon, 0, {{-40, 0, 0}, {40, 0, 0}});
    PointRecord* a = line->firstPoint;
    PointRecord* b = a->next;
    struct Case {
        const char* name;
        uint8_t aSelectable, bSelectable;
        int x;
        bool hits;
        PointRecord* vertex;
    } cases[] = {
        {"selectable end", 1, 0, -40, true, a},
        {"unselectable end", 1, 0, 40, false, nullptr},
        {"edge with one selectable end", 0, 1, 0, true, nullptr},
        {"edge with no selectable end", 0, 0, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->selectable = c.aSelectable;
        b->selectable = c.bSelectable;
        // Next to the unselectable end the edge is not reported either, although its other end is
        // selectable.
        EXPECT_EQ(Press(c.x, 1), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.vertexHit, c.vertex != nullptr);
        EXPECT_EQ(hit.edgeHit, c.vertex == nullptr);
        EXPECT_EQ(hit.point, c.vertex ? c.vertex : a);
        if (!c.vertex) {
            EXPECT_EQ(hit.secondPoint, b);
        }
    }
}

TEST_F(HitTest, OnlyAClosedOutlineHasItsClosingSegment) {
    for (uint8_t closed : {0, 1}) {
        SCOPED_TRACE(int(closed));
        ObjectRecord* o = AddRect(-40, -30, 40, 30);
        o->closed = closed;
        EXPECT_EQ(Press(-40, 0), closed == 1);
        if (closed) {
            // The closing segment runs from the last point back to the first, and the pair comes
            // in that order.
            EXPECT_EQ(hit.point, o->firstPoint->next->next->next);
            EXPECT_EQ(hit.secondPoint, o->firstPoint);
        }
        FreeLayerObjects(layer);
    }
    // Ovals keep an outline count of 0 and are one outline.
    ObjectRecord* oval = AddRect(-40, -30, 40, 30);
    oval->outlineCount = 0;
    EXPECT_TRUE(Press(-40, 0));
}

TEST_F(HitTest, ConnectingSegmentOfTwoOutlinesIsAnEdgeFromTheFirstRow) {
    ObjectRecord* o = Add(ObjPolygon, 1,
                          {{-80, -40, 0}, {-40, -40, 0}, {-40, 0, 0}, {-80, 0, 0},
                           {20, 20, 0}, {60, 20, 0}, {60, 60, 0}, {20, 60, 0}});
    o->outlineCount = 2;
    // A corner of the first row joins the same corner of the second. The segment from (-80, -40)
    // to (20, 20) has its middle at (-30, -10).
    ASSERT_TRUE(Press(-30, -10));
    EXPECT_EQ(hit.edgeHit, 1);
    EXPECT_EQ(hit.point, o->firstPoint);
    EXPECT_EQ(hit.secondPoint, o->firstPoint->next->next->next->next);
    // Counts the point list cannot hold end the walk at its end.
    o->pointCount = 40;
    // 40 points in 3 outlines would put the rows about 13 points apart, but the list holds 8.
    o->outlineCount = 3;
    EXPECT_FALSE(Press(-30, -10));
}

TEST_F(HitTest, ANegativeCurveStepCountStillSamplesTheSegment) {
    settings->curveSteps = -5;
    Add(ObjPolygon, 0, {{-40, 0, 0}, {40, 0, 0}});
    // Held to one step: two samples, the press in the first half.
    ASSERT_TRUE(Press(3, 1));
    // The press is at t = (3 + 40) / 80 = 0.54, just past the middle but within reach of the
    // sample there, and the range reported is the one that ends at it.
    EXPECT_FLOAT_EQ(hit.tBefore, 0.0f);
    EXPECT_FLOAT_EQ(hit.tAfter, 0.5f);
}

TEST_F(HitTest, DoorPartReportsTheDoorAndItsFirstTwoPoints) {
    ObjectRecord* door = Add(ObjDoor, 0, {{100, 90, 0}, {110, 90, 0}, {105, 95, 0}});
    ObjectRecord* part = AddRect(-30, -20, 30, 20);
    // Unlinked from the layer, the part can be reached only through the door. The door's own
    // points lie far from the press, so the hit must come from the part, though it names the
    // door's points.
    UnlinkObject(part);
    auto* opening = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
    opening->openingType = ObjDoor;
    opening->parts = part;
    door->typeData = opening;
    ASSERT_TRUE(Press(0, 20));
    EXPECT_EQ(hit.hit, 1);
    EXPECT_EQ(hit.edgeHit, 1);
    EXPECT_EQ(hit.object, door);
    EXPECT_EQ(hit.point, door->firstPoint);
    EXPECT_EQ(hit.secondPoint, door->firstPoint->next);
}

TEST_F(HitTest, PickFaceTakesTheNearestFragmentAndTheFirstOfEqualDepths) {
    ObjectRecord* first = AddRect(0, 0, 10, 10);
    ObjectRecord* second = AddRect(0, 0, 10, 10);
    ObjectRecord* third = AddRect(0, 0, 10, 10);
    FaceNode* list = nullptr;
    struct Face {
        ObjectRecord* owner;
        float depth;
        uint16_t side;
    } faces[] = {{first, 5, SideWall}, {second, 5, SideCap}, {third, 2, SideCap}};
    for (const Face& f : faces) {
        FaceNode* node = CreateFaceNode();
        ASSERT_NE(node, nullptr);
        auto* v = static_cast<FaceVertex*>(std::calloc(4, sizeof(FaceVertex)));
        const float xy[4][2] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
        for (int i = 0; i < 4; ++i) v[i].x = xy[i][0], v[i].y = xy[i][1], v[i].z = f.depth;
        AddFaceFragment(v, 4, 0, 0, 1, f.depth, node, 0, f.side, f.owner);
        list = AppendFaceNode(node, list);
    }
    uint16_t side = 99;
    hit = PressAt(3, 4);
    ASSERT_TRUE(PickFace(list, &hit, &side));
    // Greater depth is nearer: 5 beats 2, and of the two faces at 5 the one earlier in the list
    // wins.
    EXPECT_EQ(hit.faceHit, 1);
    EXPECT_EQ(hit.object, first);
    EXPECT_EQ(hit.point, first->firstPoint);
    EXPECT_EQ(side, SideWall);
    EXPECT_FLOAT_EQ(hit.hitZ, 5.0f);
    hit = PressAt(30, 4);
    EXPECT_FALSE(PickFace(list, &hit, &side));
    EXPECT_EQ(hit.object, nullptr);
    FreeFaceNodeChain(list);
}

}  // namespace
