/*
 * Checks how selecting, locking and making selectable act on single points, whole objects, groups
 * and layers. The state lives in three flags on each point, and an object counts as selected
 * through its points and, for groups, its members. Object-level calls treat an object and its
 * members as one unit, while point-level calls decide point by point. A simulated press goes
 * through SelectObjectPoint, which chooses between the two by the point mode, the grouping and the
 * object type. The active view, the point mode and the current tool are globals that steer these
 * calls, so they are set afresh before each test.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/selection.h"

namespace {

class Selection : public DocumentTest {
protected:
    // Just its address is used, cast to a window handle, so that the active view is not null.
    int view = 0;
    LayerRecord* layer = nullptr;

    void SetUp() override {
        DocumentTest::SetUp();
        gActiveDesignView = reinterpret_cast<HWND>(&view);
        gPointSelectionMode = 0;
        // Any tool other than 0xFFFF will do here; with that value a press does nothing.
        gCurrentTool = 200;
        layer = AddLayer("L");
    }

    // Counts through all levels of children. The flag is added up directly, which relies on it
    // being 0 or 1.
    static int SelectedCount(const ObjectRecord* o) {
        int n = 0;
        for (const PointRecord* p = o->firstPoint; p; p = p->next) n += p->selected;
        for (const ObjectRecord* c = o->firstChild; c; c = c->next) n += SelectedCount(c);
        return n;
    }
};

TEST_F(Selection, ObjectsAreSelectedThroughTheirPointsAndMembersButWallsNotThroughDoors) {
    ObjectRecord* wall = AddObject(layer, ObjWall, 3);
    ObjectRecord* door = MakeObject(ObjDoor, 2);
    AddChild(wall, door);
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    ObjectRecord* inner = MakeObject(ObjGroup, 0);
    AddChild(group, inner);
    ObjectRecord* member = MakeObject(ObjRectangle, 4);
    AddChild(inner, member);

    EXPECT_FALSE(IsObjectSelected(wall));
    EXPECT_FALSE(IsObjectSelected(group));
    // One selected point is enough to select an object. The door's point must not reach up to the
    // wall, whereas the member's point counts for both groups above it.
    PointAt(door, 1)->selected = 1;
    PointAt(member, 3)->selected = 1;
    EXPECT_TRUE(IsObjectSelected(door));
    EXPECT_FALSE(IsObjectSelected(wall));
    EXPECT_TRUE(IsObjectSelected(group));
    EXPECT_TRUE(IsObjectSelected(inner));
    PointAt(wall, 2)->selected = 1;
    EXPECT_TRUE(IsObjectSelected(wall));
    EXPECT_FALSE(IsObjectSelected(nullptr));
}

TEST_F(Selection, ObjectLevelModes) {
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    ObjectRecord* a = MakeObject(ObjRectangle, 4);
    ObjectRecord* b = MakeObject(ObjRectangle, 4);
    AddChild(group, a);
    AddChild(group, b);

    // One unselectable point refuses the whole select.
    PointAt(b, 2)->selectable = 0;
    EXPECT_FALSE(SetObjectFlags(group, SelSelect));
    EXPECT_EQ(SelectedCount(group), 0);
    // The result reports a change of selection or lock, not of this flag: it is false although the
    // point becomes selectable.
    EXPECT_FALSE(SetObjectFlags(group, SelMakeSelectable));
    EXPECT_EQ(PointAt(b, 2)->selectable, 1);
    EXPECT_TRUE(SetObjectFlags(group, SelSelect));
    // Two rectangles of four points each.
    EXPECT_EQ(SelectedCount(group), 8);
    EXPECT_FALSE(SetObjectFlags(group, SelSelect));  // no change

    // Toggle of a partly selected object deselects every point.
    PointAt(a, 0)->selected = 0;
    // Seven of the eight points are selected at this moment. Toggling does not flip them one by
    // one, which would leave one selected.
    EXPECT_TRUE(SetObjectFlags(group, SelToggle));
    EXPECT_EQ(SelectedCount(group), 0);

    EXPECT_FALSE(SetObjectFlags(group, SelLock));  // not selected: nothing
    EXPECT_EQ(PointAt(a, 0)->locked, 0);
    SetObjectFlags(group, SelSelect);
    EXPECT_TRUE(SetObjectFlags(group, SelLock));
    EXPECT_EQ(PointAt(b, 3)->locked, 1);
    EXPECT_EQ(SelectedCount(group), 8);
    EXPECT_TRUE(SetObjectFlags(group, SelUnlock));
    EXPECT_EQ(PointAt(b, 3)->locked, 0);

    // A number that is no mode changes nothing and gives false.
    EXPECT_FALSE(SetObjectFlags(group, 6));
    EXPECT_TRUE(SetObjectFlags(group, SelMakeUnselectable));
    // Making points unselectable deselects them too, so no point stays selected that could not be
    // selected again.
    EXPECT_EQ(SelectedCount(group), 0);
    EXPECT_EQ(PointAt(a, 1)->selectable, 0);
    EXPECT_FALSE(SetObjectFlags(group, SelSelect));
}

TEST_F(Selection, PointLevelModes) {
    ObjectRecord* o = AddObject(layer, ObjPolygon, 1);
    PointRecord* p = o->firstPoint;
    // Each row holds the flags before the call, the mode, and the flags wanted afterwards. Locking
    // and making unselectable act on a selected point only: with flags 1, 1, 0 SelLock sets
    // locked, with 0, 1, 0 it leaves the point as it was.
    const struct {
        uint8_t selected, selectable, locked, mode;
        uint8_t wantSelected, wantSelectable, wantLocked;
    } cases[] = {
        {0, 1, 0, SelSelect, 1, 1, 0},
        {0, 0, 0, SelSelect, 0, 0, 0},       // not selectable: refused
        {0, 0, 0, SelToggle, 0, 0, 0},
        {1, 1, 0, SelToggle, 0, 1, 0},
        {1, 1, 0, SelDeselect, 0, 1, 0},
        {0, 0, 0, SelMakeSelectable, 0, 1, 0},
        {1, 1, 0, SelMakeUnselectable, 0, 0, 0},
        {0, 1, 0, SelMakeUnselectable, 0, 1, 0},  // only a selected point
        {1, 1, 0, SelLock, 1, 1, 1},
        {0, 1, 0, SelLock, 0, 1, 0},
        {1, 1, 1, SelUnlock, 1, 1, 0},
        {1, 1, 1, 6, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // One point serves all rows, so all three flags are written anew before each call.
        p->selected = c.selected;
        p->selectable = c.selectable;
        p->locked = c.locked;
        SetPointSelection(p, c.mode, 1);
        // The casts make the flags print as numbers; an uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " from " << int(c.selected)
                                        << int(c.selectable) << int(c.locked));
        EXPECT_EQ(p->selected, c.wantSelected);
        EXPECT_EQ(p->selectable, c.wantSelectable);
        EXPECT_EQ(p->locked, c.wantLocked);
    }
}

TEST_F(Selection, LayerWalksSkipHiddenAndUnselectableLayersAndNeedAView) {
    ObjectRecord* a = AddObject(layer, ObjRectangle, 4);
    LayerRecord* hidden = AddLayer("H");
    hidden->visible = 0;
    ObjectRecord* h = AddObject(hidden, ObjRectangle, 4);
    LayerRecord* locked = AddLayer("U");
    locked->selectable = 0;
    ObjectRecord* u = AddObject(locked, ObjRectangle, 4);

    // Without an active view even the visible, selectable layer is left alone. The same call is
    // repeated below with a view.
    gActiveDesignView = nullptr;
    SetSelectionAll(document.firstLayer, SelSelect, 1);
    EXPECT_EQ(SelectedCount(a), 0);

    gActiveDesignView = reinterpret_cast<HWND>(&view);
    SetSelectionAll(document.firstLayer, SelSelect, 1);
    EXPECT_EQ(SelectedCount(a), 4);
    EXPECT_EQ(SelectedCount(h), 0);
    EXPECT_EQ(SelectedCount(u), 0);
}

TEST_F(Selection, LinesAndPointModeSelectSinglePoints) {
    ObjectRecord* line = AddObject(layer, ObjLine, 2);
    PointAt(line, 1)->selectable = 0;
    // A group refuses the whole select when one of its points is unselectable. A line takes the
    // points that may be selected and leaves out the rest.
    SetObjectSelection(line, SelSelect, 1);  // point level: only what may be
    EXPECT_EQ(PointAt(line, 0)->selected, 1);
    EXPECT_EQ(PointAt(line, 1)->selected, 0);

    gPointSelectionMode = 1;
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    ObjectRecord* member = MakeObject(ObjRectangle, 4);
    AddChild(group, member);
    PointAt(member, 0)->selectable = 0;
    SetObjectSelection(group, SelSelect, 1);  // point level recurses
    // Three of the member's four points, as the first is unselectable.
    EXPECT_EQ(SelectedCount(member), 3);
}

TEST_F(Selection, APressSelectsTheOutermostGroupOrASinglePoint) {
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    ObjectRecord* inner = MakeObject(ObjGroup, 0);
    AddChild(group, inner);
    ObjectRecord* member = MakeObject(ObjRectangle, 4);
    AddChild(inner, member);
    ObjectRecord* other = MakeObject(ObjRectangle, 4);
    AddChild(group, other);
    ObjectRecord* lone = AddObject(layer, ObjRectangle, 4);

    // The pressed point lies two groups deep. The selection goes to the outermost group, so the
    // four points of its other member are included: 8 in all.
    SelectObjectPoint(PointAt(member, 0), member, SelSelect, 1);
    EXPECT_EQ(SelectedCount(group), 8);

    gPointSelectionMode = 1;
    // Clears the earlier selection, so that the next count of 8 comes from the press in point
    // mode.
    SetSelectionAll(document.firstLayer, SelDeselect, 1);
    SelectObjectPoint(PointAt(member, 0), member, SelSelect, 1);  // grouped: whole group
    EXPECT_EQ(SelectedCount(group), 8);
    SelectObjectPoint(PointAt(lone, 2), lone, SelSelect, 1);
    EXPECT_EQ(SelectedCount(lone), 1);
    EXPECT_EQ(PointAt(lone, 2)->selected, 1);

    ObjectRecord* text = AddObject(layer, ObjTextFrame, 4);
    SelectObjectPoint(PointAt(text, 0), text, SelSelect, 1);
    // A text frame is selected whole, even in point mode and outside a group.
    EXPECT_EQ(SelectedCount(text), 4);

    ObjectRecord* edge = AddObject(layer, ObjPolygon, 4);
    SelectObjectPointPair(PointAt(edge, 1), PointAt(edge, 2), edge, SelSelect, 1);
    EXPECT_EQ(SelectedCount(edge), 2);

    gCurrentTool = 0xFFFF;  // no tool: nothing
    SelectObjectPoint(PointAt(edge, 0), edge, SelSelect, 1);
    EXPECT_EQ(PointAt(edge, 0)->selected, 0);
}

TEST_F(Selection, TheOtherProfileFollowsAPointOfAnExtrudedObject) {
    gPointSelectionMode = 1;
    ObjectRecord* box = AddObject(layer, ObjRectangle, 8);
    // Eight points in two outlines make four per outline, so a point's counterpart is four places
    // away: 1 goes with 5, and 6 with 2.
    box->outlineCount = 2;
    SelectObjectPoint(PointAt(box, 1), box, SelSelect, 1);
    EXPECT_EQ(PointAt(box, 5)->selected, 1);
    EXPECT_EQ(SelectedCount(box), 2);
    SelectObjectPoint(PointAt(box, 6), box, SelToggle, 1);
    EXPECT_EQ(PointAt(box, 2)->selected, 1);
    SelectObjectPoint(PointAt(box, 5), box, SelToggle, 1);  // deselects both
    EXPECT_EQ(PointAt(box, 1)->selected, 0);
    // Four points were selected before this toggle. Points 5 and 1 are off now, 2 and 6 remain.
    EXPECT_EQ(SelectedCount(box), 2);

    box->outlineCount = 1;  // a single outline has no counterpart
    SelectObjectPoint(PointAt(box, 0), box, SelSelect, 1);
    EXPECT_EQ(PointAt(box, 4)->selected, 0);
}

TEST_F(Selection, TopGroupAndGroupedObjects) {
    ObjectRecord* wall = AddObject(layer, ObjWall, 2);
    ObjectRecord* door = MakeObject(ObjDoor, 2);
    AddChild(wall, door);
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    ObjectRecord* member = MakeObject(ObjRectangle, 4);
    AddChild(group, member);
    // The topmost parent is returned whatever its type, so a door yields its wall. IsGroupedObject
    // below is stricter: a wall as parent does not make its door grouped, while a group itself
    // counts as grouped.
    EXPECT_EQ(GetTopGroup(door), wall);
    EXPECT_EQ(GetTopGroup(member), group);
    EXPECT_EQ(GetTopGroup(group), group);
    EXPECT_EQ(GetTopGroup(nullptr), nullptr);
    EXPECT_FALSE(IsGroupedObject(door));
    EXPECT_FALSE(IsGroupedObject(wall));
    EXPECT_TRUE(IsGroupedObject(member));
    EXPECT_TRUE(IsGroupedObject(group));
    EXPECT_FALSE(IsGroupedObject(nullptr));
}

}  // namespace
