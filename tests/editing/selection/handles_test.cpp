/*
 * Draws the selection marks of small hand-built objects into the view window and judges them by
 * the pixels that are no longer white. Marks combine with what lies under them, so drawing the
 * same mark again removes it; the tests check this and also use it to part corner squares from
 * dotted edges. Edges are counted apart, from a recorded metafile. Marks have to be removed before
 * their object is freed, as nothing repaints the window between table rows.
 */
#include <functional>
#include <string>

#include "editing/paint/fixture.h"
#include "editing/selection_handles.h"
#include "model/arrange.h"
#include "editing/selection/fixture.h"
#include "shell/view_state.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// One mark covers 7 x 7 pixels. The counts below are multiples of this, which holds only while no
// two marks overlap: a shared pixel would be inverted back.
constexpr int kSquare = 49;

class HandlesTest : public SelectionTest {
protected:
    // Marks of every layer, as the repaint draws them.
    void DrawAll() {
        RECT area = {-kHalf, -kHalf, kHalf, kHalf};
        DrawSelectionHandles(document.firstLayer, &area);
    }
    // The dotted edges DrawBoxHandleLines sends for an object's box.
    static int EdgeCount(const ObjectRecord* object) {
        // Recording the calls counts whole edges, which the dots on the screen could not give.
        return CountLines(RecordOn([&](HDC meta) { DrawBoxHandleLines(meta, object->bounds3D); }));
    }
    // Pixels the corner squares change: the box drawn, its lines drawn
    // again (removing them), the squares left.
    int SquarePixels(ObjectRecord* object) {
        // The view has to be white beforehand, as the count takes in all of it. The squares stay
        // on, so a second call takes them off.
        DrawBoxHandles(object);
        DrawBoxHandleLines(dc, object->bounds3D);
        return CountNot(kWhite);
    }
};

TEST_F(HandlesTest, EveryKindOfMarkDrawnTwiceLeavesTheViewAsItWas) {
    // Some design under the marks, so inversion meets more than white.
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(10, 120, 200));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, -100, -60, nullptr);
    LineTo(dc, 100, 70);
    SelectObject(dc, old);
    DeleteObject(pen);

    struct Kind {
        const char* name;
        std::function<void()> build;
        bool pointMode;
    };
    const Kind kinds[] = {
        {"solid box in 3D", [this] { ThreeDView(); AddSolid(-40, -30, 40, 30, -20, 20, 1); }, false},
        {"flat rectangle", [this] { AddRect(-50, -40, 30, 20, 1); }, false},
        {"locked rectangle",
         [this] {
             ObjectRecord* o = AddRect(-20, -20, 60, 50, 1);
             for (PointRecord* p = o->firstPoint; p; p = p->next) p->locked = 1;
         },
         false},
        {"text frame", [this] { AddRect(-30, -10, 30, 10, 1)->type = ObjTextFrame; }, false},
        {"line", [this] { Add(ObjLine, 0, {{-70, 0, 0}, {70, 40, 0}}, 1); }, false},
        {"points of a rectangle", [this] { AddRect(-40, -40, 40, 40, 1); }, true},
        {"door",
         [this] { Add(ObjDoor, 1, {{-60, 10, 0}, {0, 50, 0}, {60, 10, 0}}, 1); }, true},
    };
    const std::vector<COLORREF> before = Pixels();
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Each row starts from the front view because the first one leaves the 3D camera set.
        FrontView();
        gPointSelectionMode = kind.pointMode;
        kind.build();
        DrawAll();
        // Without this, marks that never appear would pass as marks that vanish.
        EXPECT_NE(Pixels(), before);
        DrawAll();
        EXPECT_EQ(Pixels(), before);
        FreeLayerObjects(layer);
    }
}

TEST_F(HandlesTest, BoxShowsTheFaceItsShapeAndViewCall) {
    struct Case {
        const char* name;
        bool threeD;
        bool top;
        bool solid;
        int squares;
        int edges;
    } cases[] = {
        {"solid box in a 3D view", true, false, true, 8, 12},
        {"flat rectangle in a 3D view", true, false, false, 4, 4},
        {"solid box in the Top view", false, true, true, 4, 4},
        {"flat rectangle in the front view", false, false, false, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.threeD) ThreeDView();
        else if (c.top) TopView();
        else FrontView();
        ObjectRecord* o = c.solid ? AddSolid(-60, -20, 50, 40, -30, 30, 1) : AddRect(-60, -40, 50, 40, 1);
        EXPECT_EQ(EdgeCount(o), c.edges);
        EXPECT_EQ(SquarePixels(o), c.squares * kSquare);
        // SquarePixels left the squares on. This call removes them and puts the edges back, and
        // the next line removes the edges.
        DrawBoxHandles(o);
        DrawBoxHandleLines(dc, o->bounds3D);
        EXPECT_EQ(CountNot(kWhite), 0);
        FreeLayerObjects(layer);
    }
}

TEST_F(HandlesTest, FlatFloorRectangleInA3DViewShowsItsXZFace) {
    ThreeDView();
    ObjectRecord* floor = Add(ObjRectangle, 1, {{-50, 0, -40}, {50, 0, -40}, {50, 0, 40}, {-50, 0, 40}}, 1);
    EXPECT_EQ(EdgeCount(floor), 4);
    EXPECT_EQ(SquarePixels(floor), 4 * kSquare);
}

TEST_F(HandlesTest, SquaresAreInvertedOrGreyPatternedWhenLocked) {
    ObjectRecord* o = AddRect(-50, -40, 50, 40, 1);
    EXPECT_EQ(SquarePixels(o), 4 * kSquare);
    // 7 x 7 from (x - 3, y - 3).
    EXPECT_EQ(At(47, 37), kBlack);
    EXPECT_EQ(At(53, 43), kBlack);
    EXPECT_EQ(At(46, 40), kWhite);
    EXPECT_EQ(At(54, 40), kWhite);
    SquarePixels(o);  // off again
    // Only the first point, at (-50, -40), is locked, yet the corner read below is (50, 40): one
    // locked point greys squares elsewhere on the box.
    o->firstPoint->locked = 1;
    EXPECT_EQ(SquarePixels(o), 4 * kSquare);
    EXPECT_EQ(At(50, 40), RGB(127, 127, 127));
}

TEST_F(HandlesTest, TextFrameShowsSquaresWithoutTheBox) {
    ObjectRecord* text = AddRect(-50, -20, 50, 20, 1);
    text->type = ObjTextFrame;
    DrawBoxHandles(text);
    EXPECT_EQ(CountNot(kWhite), 4 * kSquare);
}

TEST_F(HandlesTest, PointSquaresFollowTypeAndSelectionMode) {
    struct Case {
        const char* name;
        uint16_t type;
        uint8_t pointMode;
        int squares;
    } cases[] = {
        {"line in object mode", ObjLine, 0, 2},
        {"line in point mode", ObjLine, 1, 2},
        {"polygon in point mode", ObjPolygon, 1, 2},
        {"dimension label in point mode", ObjDimensionLabel, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPointSelectionMode = c.pointMode;
        ObjectRecord* o = Add(c.type, 0, {{-60, -30, 0}, {0, 20, 0}, {60, -30, 0}}, 0);
        // The object itself is unselected; the two marked outer points alone call for squares, and
        // the middle one gets none.
        o->firstPoint->selected = o->firstPoint->next->next->selected = 1;
        DrawAll();
        EXPECT_EQ(CountNot(kWhite), c.squares * kSquare);
        DrawAll();
        FreeLayerObjects(layer);
    }
}

TEST_F(HandlesTest, GroupShowsOneBoxInObjectModeAndItsMembersPointsInPointMode) {
    AddRect(-80, -60, -20, -10, 1);
    ObjectRecord* b = AddRect(10, 10, 70, 60, 1);
    ObjectRecord* group = GroupSelectedObjects(document.firstLayer);
    ASSERT_NE(group, nullptr);
    // The order is y, x, z for the low corner, then the same for the high one: the members span x
    // -80 to 70 and y -60 to 60.
    const float box[6] = {-60, -80, 0, 60, 70, 0};
    for (int i = 0; i < 6; ++i) group->bounds3D[i] = box[i];
    for (PointRecord* p = b->firstPoint->next; p; p = p->next) p->selected = 0;
    EXPECT_EQ(EdgeCount(group), 4);
    DrawAll();
    EXPECT_GT(CountNot(kWhite), 4 * kSquare);  // the box's squares and dotted edges
    // The square at (-80, -60) reaches from -83, -63 to -77, -57. This pixel is off both edge
    // lines, so no dot can invert it.
    EXPECT_EQ(At(-78, -58), kBlack);
    EXPECT_EQ(At(10, 10), kWhite);  // no square of the member's own
    DrawAll();
    gPointSelectionMode = 1;
    DrawAll();
    // Four points of the first rectangle plus the one point still selected in the second.
    EXPECT_EQ(CountNot(kWhite), 5 * kSquare);
}

TEST_F(HandlesTest, HiddenLayersShowNoMarks) {
    AddRect(-50, -40, 50, 40, 1);
    layer->visible = 0;
    DrawAll();
    EXPECT_EQ(CountNot(kWhite), 0);
}

}  // namespace
