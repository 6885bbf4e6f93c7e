/*
 * Checks which objects and points a rectangle selects, and how zoom, layer flags, toggling and
 * point mode change the result. The tests place rectangles with AddRect, call SelectObjectsInRect
 * on the first layer or SelectPointsInRect on one object, then read the selection flags back.
 * Those flags and the mode globals are shared state, so they are reset wherever an earlier result
 * would show through.
 */
#include "editing/rect_selection.h"
#include "editing/selection/fixture.h"

namespace {

class RectSelectionTest : public SelectionTest {};

// The left and top edges may touch the grown box, but the right and bottom edges must lie beyond
// it: 8, 8 is accepted and 22, 22 is refused.
TEST_F(RectSelectionTest, TakesObjectsWhoseGrownBoxLiesInsideTheRectangle) {
    // The box (10, 10)-(20, 20) grows to (8, 8)-(22, 22).
    struct Case {
        RECT marquee;
        bool selected;
    } cases[] = {
        {{7, 7, 23, 23}, true},   {{8, 8, 23, 23}, true},   {{9, 9, 23, 23}, false},
        {{7, 7, 22, 22}, false},  {{7, 7, 23, 22}, false},  {{15, 0, 40, 40}, false},
        {{-100, -100, 100, 100}, true},
    };
    ObjectRecord* o = AddRect(10, 10, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marquee.left << "," << c.marquee.top << "-"
                                        << c.marquee.right << "," << c.marquee.bottom);
        // Without this, the selection made by the second case would still stand in the third,
        // which expects false.
        SetSelectionAll(document.firstLayer, SelDeselect, 0);
        SelectObjectsInRect(document.firstLayer, &c.marquee, SelSelect, 1);
        EXPECT_EQ(IsObjectSelected(o), c.selected);
    }
}

TEST_F(RectSelectionTest, TheRectangleIsInTheZoomedViewsPixels) {
    settings->zoom = 2.0f;
    gViewCentre[0] = 30.0f;
    ObjectRecord* o = AddRect(10, 10, 20, 20);  // drawn from (-10, 20) to (10, 40)
    // The growth of 2 applies after the zoom: (-12, 18)-(12, 42) fits in drawn with a pixel to
    // spare, while 2 model units would reach x = -14 and miss.
    const RECT old = {7, 7, 23, 23}, drawn = {-13, 17, 13, 43};
    SelectObjectsInRect(document.firstLayer, &old, SelSelect, 0);
    EXPECT_FALSE(IsObjectSelected(o));
    SelectObjectsInRect(document.firstLayer, &drawn, SelSelect, 0);
    EXPECT_TRUE(IsObjectSelected(o));
}

TEST_F(RectSelectionTest, HiddenAndUnselectableLayersKeepTheirObjects) {
    const RECT all = {-100, -100, 100, 100};
    for (int hidden : {0, 1}) {
        SCOPED_TRACE(hidden);
        ObjectRecord* o = AddRect(10, 10, 20, 20);
        // Exactly one flag is off in each pass, so either one alone must block the selection.
        layer->visible = uint8_t(hidden == 0);
        layer->selectable = uint8_t(hidden != 0);
        SelectObjectsInRect(document.firstLayer, &all, SelSelect, 1);
        EXPECT_FALSE(IsObjectSelected(o));
        FreeLayerObjects(layer);
    }
}

TEST_F(RectSelectionTest, ToggleSwapsTheStatesOfSelectedAndUnselectedObjects) {
    ObjectRecord* on = AddRect(-40, -40, -20, -20, 1);
    ObjectRecord* off = AddRect(20, 20, 40, 40, 0);
    const RECT all = {-100, -100, 100, 100};
    SelectObjectsInRect(document.firstLayer, &all, SelToggle, 1);
    EXPECT_FALSE(IsObjectSelected(on));
    EXPECT_TRUE(IsObjectSelected(off));
}

TEST_F(RectSelectionTest, PointRectangleSelectsPointsInPointModeAndWholeObjectsOtherwise) {
    ObjectRecord* o = AddRect(10, 10, 50, 50);
    const RECT left = {0, 0, 30, 60};  // holds the two points at x = 10
    gPointSelectionMode = 1;
    SelectPointsInRect(o, &left, SelSelect, 0);
    int selected = 0;
    for (PointRecord* p = o->firstPoint; p; p = p->next) selected += p->selected;
    EXPECT_EQ(selected, 2);
    SetObjectSelection(o, SelDeselect, 0);
    gPointSelectionMode = 0;
    SelectPointsInRect(o, &left, SelSelect, 0);
    for (PointRecord* p = o->firstPoint; p; p = p->next) EXPECT_EQ(p->selected, 1);
    gCurrentTool = 0xFFFF;
    // Cleared again so that a selected object at the end could only come from the next call.
    SetObjectSelection(o, SelDeselect, 0);
    EXPECT_FALSE(SelectPointIfInRect(o->firstPoint, o, &left, SelSelect, 0));
    EXPECT_FALSE(IsObjectSelected(o));
}

}  // namespace
