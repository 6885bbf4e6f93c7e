// Duplicate, mirror, group and ungroup, deletes and layer moves.
#include "fixture.h"
#include "model/arrange.h"
#include "model/dispatch.h"
#include "model/object_ops.h"
#include "model/selection.h"

namespace {

// Runs the arranging operations on small squares with known coordinates, then reads back list
// order, layer, selection and points. Squares are selected by default, so an operation can follow
// at once. Several operations deselect what they touch, so a test that runs a second one on the
// same object must select it again first.
class ArrangeTest : public OperationsTest {
protected:
    // A closed 10 by 10 square in the plane z = 0 whose first point is (x, 0, 0), so its position
    // can be read from firstPoint. A null target puts it on the first layer.
    ObjectRecord* Square(float x, LayerRecord* target = nullptr, uint8_t selected = 1) {
        return MakeObject(ObjRectangle, 1, {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}},
                          selected, target);
    }
};

TEST_F(ArrangeTest, DuplicateStepsEachCopyFromThePreviousOne) {
    settings->drawingPlane = PlaneFront;
    settings->duplicateCount = 3;
    settings->duplicateOffsetH = 10.0f;
    settings->duplicateOffsetV = -10.0f;
    // In the front plane the horizontal offset goes to x and the vertical one to y. Copy 3
    // therefore starts at (3 * dx, 3 * dy, 0), which is (30, -30, 0) when display and model
    // lengths are equal.
    float dx = Model(10.0f), dy = Model(-10.0f);
    ObjectRecord* object = Square(0);
    ApplyToSelectedObjects(document.firstLayer, CmdDuplicate, settings);
    std::vector<ObjectRecord*> objects = Objects(layer);
    // A wrong count has to end the test here, because the loop below indexes objects[1] to
    // objects[3].
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], object);
    EXPECT_TRUE(IsObjectSelected(object));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(IsObjectSelected(objects[i]));
        ExpectNear3(objects[i]->firstPoint, {i * dx, i * dy, 0});
        EXPECT_EQ(objects[i]->pointCount, 4u);
    }
}

TEST_F(ArrangeTest, DuplicateSkipsDimensionsAndLabels) {
    for (uint16_t type : {uint16_t(ObjLinearDimension), uint16_t(ObjDimensionLabel)}) {
        // Both objects are selected by default, so with a count of 2 the layer would hold six
        // objects if they were not skipped.
        MakeObject(type, 0, {{0, 0, 0}, {10, 0, 0}});
    }
    settings->duplicateCount = 2;
    ApplyToSelectedObjects(document.firstLayer, CmdDuplicate, settings);
    EXPECT_EQ(Objects(layer).size(), 2u);
}

TEST_F(ArrangeTest, MirrorAddsOneDeselectedReflectedCopy) {
    settings->drawingPlane = PlaneFront;
    ObjectRecord* object =
        MakeObject(ObjPolygon, 1, {{0, 0, 0}, {30, 0, 0}, {5, 10, 0}});  // asymmetric
    // Mirroring about x = 10 turns x into 20 - x, so 0, 30 and 5 become 20, -10 and 15. About y =
    // 0 the sign of y changes, which moves just the point at y 10.
    gMirrorCentre[0] = 10.0f;
    gMirrorCentre[1] = 0.0f;
    struct Case {
        int32_t code;
        std::vector<Vec3> expected;
    } cases[] = {
        {CmdMirrorHorizontal, {{20, 0, 0}, {-10, 0, 0}, {15, 10, 0}}},
        {CmdMirrorVertical, {{0, 0, 0}, {30, 0, 0}, {5, -10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ApplyToSelectedObjects(document.firstLayer, c.code, settings);
        std::vector<ObjectRecord*> objects = Objects(layer);
        // The newest copy is the last object of the layer. Since it is deselected, the second case
        // mirrors the original again and not the first copy, which gives three objects in the end
        // and not four.
        ObjectRecord* copy = objects.back();
        ASSERT_NE(copy, object);
        EXPECT_TRUE(IsObjectSelected(object));
        EXPECT_FALSE(IsObjectSelected(copy));
        std::vector<PointRecord*> points = Points(copy);
        ASSERT_EQ(points.size(), 3u);
        for (size_t i = 0; i < 3; ++i) ExpectNear3(points[i], c.expected[i]);
        // The copy needs points of its own. If the original's points had been reflected in place,
        // this one would read -10 after the horizontal case.
        ExpectNear3(object->firstPoint->next, {30, 0, 0});
    }
    EXPECT_EQ(Objects(layer).size(), 3u);
}

TEST_F(ArrangeTest, GroupThenUngroupRestoresTheOrder) {
    ObjectRecord* a = Square(0);
    ObjectRecord* b = Square(20);
    ObjectRecord* c = Square(40);
    ObjectRecord* group = GroupSelectedObjects(document.firstLayer);
    ASSERT_NE(group, nullptr);
    // The group takes the squares' place in the layer's list. They leave that list and become its
    // children in the same order, so the layer has one top-level object left.
    EXPECT_EQ(Objects(layer), std::vector<ObjectRecord*>{group});
    EXPECT_EQ(Children(group), (std::vector<ObjectRecord*>{a, b, c}));
    for (ObjectRecord* member : {a, b, c}) EXPECT_EQ(member->parent, group);
    // The box covers all members.
    EXPECT_FLOAT_EQ(group->bounds3D[1], 0.0f);
    // Index 1 holds the smallest x and index 4 the largest: the last square starts at 40 and is 10
    // wide.
    EXPECT_FLOAT_EQ(group->bounds3D[4], 50.0f);

    // Nothing is selected between the two calls, so the new group itself must count as selected to
    // be found here. Its members return to the layer without a parent and deselected.
    UngroupSelectedObjects(document.firstLayer);
    EXPECT_EQ(Objects(layer), (std::vector<ObjectRecord*>{a, b, c}));
    for (ObjectRecord* member : {a, b, c}) {
        EXPECT_EQ(member->parent, nullptr);
        EXPECT_EQ(member->layer, layer);
        EXPECT_FALSE(IsObjectSelected(member));
    }
}

TEST_F(ArrangeTest, GroupAcrossLayersKeepsEachMembersLayerAndCoversBoth) {
    ObjectRecord* a = Square(0, layer);
    ObjectRecord* b = Square(100, upper);
    ObjectRecord* group = GroupSelectedObjects(document.firstLayer);
    ASSERT_NE(group, nullptr);
    // The group goes to the layer of its first member. The square from the upper layer leaves that
    // layer's list, yet its own layer pointer still names it, so for a grouped object the pointer
    // and the list it hangs in can differ.
    EXPECT_EQ(group->layer, layer);
    EXPECT_EQ(Objects(upper).size(), 0u);
    EXPECT_EQ(Children(group), (std::vector<ObjectRecord*>{a, b}));
    EXPECT_EQ(b->layer, upper);
    EXPECT_FLOAT_EQ(group->bounds3D[4], 110.0f);
}

TEST_F(ArrangeTest, GroupRefusesOneObjectAndTooDeepTrees) {
    Square(0);
    // Unselected, which leaves one selected object, too few for a group. The refusal must also
    // leave the layer as it was.
    Square(20, nullptr, 0);
    EXPECT_EQ(GroupSelectedObjects(document.firstLayer), nullptr);
    EXPECT_EQ(Objects(layer).size(), 2u);

    // 26 groups in one selected tree: refused with a beep.
    for (int groups : {25, 26}) {
        SCOPED_TRACE(groups);
        while (layer->firstObject) FreeObject(layer->firstObject);
        // Each round wraps the tree and one more square in a new group.
        Square(0);
        // Round one groups two squares; later rounds group that tree with a new square, because
        // the last group is still selected. After n rounds n groups are nested. A tree of 25
        // accepts one more level, a tree of 26 does not.
        for (int i = 0; i < groups; ++i) {
            Square(40 + i);
            GroupSelectedObjects(document.firstLayer);
        }
        // A single object shows that no round was refused, as a refusal would have left its square
        // beside the tree.
        ASSERT_EQ(Objects(layer).size(), 1u);
        Square(200);
        ObjectRecord* result = GroupSelectedObjects(document.firstLayer);
        EXPECT_EQ(result == nullptr, groups > 25);
        EXPECT_EQ(gGroupNestingExceeded, groups > 25 ? 1 : 0);
    }
}

TEST_F(ArrangeTest, UngroupLeavesNestedGroupsIntact) {
    Square(0);
    Square(20);
    ObjectRecord* inner = GroupSelectedObjects(document.firstLayer);
    ObjectRecord* other = Square(40);
    ObjectRecord* outer = GroupSelectedObjects(document.firstLayer);
    ASSERT_TRUE(inner && outer);
    UngroupSelectedObjects(document.firstLayer);
    // One level is undone: the inner group comes back whole, in its old place before the square,
    // and keeps its two members.
    EXPECT_EQ(Objects(layer), (std::vector<ObjectRecord*>{inner, other}));
    EXPECT_EQ(inner->type, ObjGroup);
    EXPECT_EQ(Children(inner).size(), 2u);
    EXPECT_FALSE(IsObjectSelected(inner));
}

TEST_F(ArrangeTest, DeletesSpareObjectsWithALockedPoint) {
    for (int32_t code : {int32_t(OpDelete), int32_t(CmdClear)}) {
        SCOPED_TRACE(code);
        ObjectRecord* locked = Square(0);
        // One locked point is enough to keep the whole object, and it need not be the first.
        locked->firstPoint->next->locked = 1;
        Square(20);
        ApplyToSelectedObjects(document.firstLayer, code, nullptr);
        EXPECT_EQ(Objects(layer), std::vector<ObjectRecord*>{locked});
        // Empties the layer for the second code; otherwise this square would still be in the list
        // that is compared.
        FreeObject(locked);
    }
}

TEST_F(ArrangeTest, MovesToAdjacentLayersShiftHeights) {
    layer->height = 96.0f;
    upper->height = 120.0f;
    // Both directions shift by the height of the lower layer, 96, and not by the upper layer's
    // 120; the unequal heights tell the two apart. Up is negative y.
    float h = Model(96.0f);
    ObjectRecord* object = Square(0);
    ApplyToSelectedObjects(document.firstLayer, OpMoveToNextLayer, nullptr);
    EXPECT_EQ(Objects(layer).size(), 0u);
    ASSERT_EQ(Objects(upper), std::vector<ObjectRecord*>{object});
    EXPECT_EQ(object->layer, upper);
    EXPECT_FALSE(IsObjectSelected(object));
    ExpectNear3(object->firstPoint, {0, -h, 0});

    // Back down from the current layer's point of view: the previous layer
    // of the first layer does not exist, so nothing moves.
    SetObjectSelection(object, SelSelect, 0);
    ApplyToSelectedObjects(document.firstLayer, OpMoveToPreviousLayer, nullptr);
    EXPECT_EQ(object->layer, upper);

    // The target layer is found from the current layer, not from the object's own. With the upper
    // layer current, the previous one is the first, and y returns from -96 to 0.
    document.currentLayer = upper;
    ApplyToSelectedObjects(document.firstLayer, OpMoveToPreviousLayer, nullptr);
    EXPECT_EQ(object->layer, layer);
    ExpectNear3(object->firstPoint, {0, -h + Model(96.0f), 0});
}

TEST_F(ArrangeTest, LayerMoveFitsAnOpeningIntoTheTargetLayer) {
    upper->height = 60.0f;
    float t = Model(60.0f);
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}}, 0, 1);
    ObjectRecord* window = MakeOpening(wall, ObjWindow, 601, 0);
    auto* record = static_cast<OpeningRecord*>(window->typeData);
    // The window reaches from 30 to 110 above the floor and cannot fit under a height of 60. The
    // move lowers the sill to 0 and cuts the height to 60 - 6 = 54.
    record->sillHeight = 30.0f;
    record->height = 80.0f;
    ApplyToSelectedObjects(document.firstLayer, OpMoveToNextLayer, nullptr);
    EXPECT_EQ(wall->layer, upper);
    EXPECT_NEAR(record->sillHeight, 0.0f, 1e-4);
    EXPECT_NEAR(record->height, t - 6.0f, 1e-4);
    // MakeWall and MakeOpening create neither bodies nor parts, so both must come from the layer
    // move itself.
    EXPECT_NE(wall->secondBody, nullptr);
    EXPECT_FALSE(Parts(window).empty());
}

TEST_F(ArrangeTest, CopyToNextLayerLeavesTheOriginal) {
    ObjectRecord* object = Square(0);
    ApplyToSelectedObjects(document.firstLayer, OpCopyToNextLayer, nullptr);
    EXPECT_EQ(Objects(layer), std::vector<ObjectRecord*>{object});
    ASSERT_EQ(Objects(upper).size(), 1u);
    EXPECT_FALSE(IsObjectSelected(object));
    ExpectNear3(Objects(upper)[0]->firstPoint, {0, -Model(layer->height), 0});

    // Without a layer to go to, nothing is copied.
    document.currentLayer = hidden;
    // The first copy deselected the original. Without this line the counts below would hold simply
    // because nothing was selected.
    SetObjectSelection(object, SelSelect, 0);
    ApplyToSelectedObjects(document.firstLayer, OpCopyToNextLayer, nullptr);
    EXPECT_EQ(Objects(layer).size(), 1u);
    EXPECT_EQ(Objects(upper).size(), 1u);
}

TEST_F(ArrangeTest, MovesToTheEndsOfTheVisibleStack) {
    // Unselected, so it stays where it is and shows on which side of it the moved square is
    // inserted.
    ObjectRecord* a = Square(0, layer, 0);
    ObjectRecord* b = Square(20, upper, 1);
    ApplyToSelectedObjects(document.firstLayer, OpMoveToFirstLayerStart, nullptr);
    EXPECT_EQ(Objects(layer), (std::vector<ObjectRecord*>{b, a}));
    EXPECT_EQ(b->layer, layer);
    EXPECT_FALSE(IsObjectSelected(b));

    SetObjectSelection(b, SelSelect, 0);
    ApplyToSelectedObjects(document.firstLayer, OpMoveToLastLayerEnd, nullptr);
    EXPECT_EQ(Objects(layer), std::vector<ObjectRecord*>{a});
    EXPECT_EQ(Objects(upper), std::vector<ObjectRecord*>{b});  // the hidden layer is skipped
}

}  // namespace

namespace {

TEST_F(ArrangeTest, DuplicatedWallGetsBodiesAndItsOwnPlacedDoors) {
    settings->drawingPlane = PlaneFloor;
    settings->duplicateCount = 1;
    settings->duplicateOffsetH = 0.0f;
    // In the floor plane the vertical offset goes to z, so the copied wall runs along z = 50.
    settings->duplicateOffsetV = 50.0f;
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}}, 0, 1);
    MakeOpening(wall, ObjDoor, 500, 0);
    ApplyToSelectedObjects(document.firstLayer, CmdDuplicate, settings);
    ASSERT_EQ(Objects(layer).size(), 2u);
    ObjectRecord* copy = Objects(layer)[1];
    ASSERT_NE(copy->secondBody, nullptr);
    ASSERT_EQ(Children(copy).size(), 1u);
    ObjectRecord* door = Children(copy)[0];
    auto* record = static_cast<OpeningRecord*>(door->typeData);
    // The copied record must point at the points of the copied wall. Had it kept the original's
    // pointers, the door would be placed by the wrong wall.
    EXPECT_EQ(record->startWallPoint, copy->firstPoint);
    EXPECT_EQ(record->endWallPoint, copy->firstPoint->next);
    ExpectNear3(door->firstPoint, {20, 0, Model(50.0f)});
    ASSERT_EQ(Parts(door).size(), 1u);
    // The frame starts on the front face, half the wall's thickness of 6 before its centre line:
    // 50 - 3 = 47.
    EXPECT_NEAR(Points(Parts(door)[0])[0]->position[2], Model(50.0f) - Model(3.0f), 1e-3);
}

}  // namespace

namespace {

TEST_F(ArrangeTest, ACopiedOpeningThatCannotBePlacedIsDropped) {
    settings->duplicateCount = 1;
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}}, 0, 1);
    // Not selected, so it is not duplicated: the layer ends up with the wall, this line and the
    // copied wall.
    ObjectRecord* other = MakeObject(ObjLine, 0, {{0, 0, 0}, {1, 0, 0}}, 0);
    ObjectRecord* door = MakeOpening(wall, ObjDoor, 500, 0);
    // A reference to a point the wall does not hold has no counterpart in
    // the copy.
    static_cast<OpeningRecord*>(door->typeData)->endWallPoint = other->firstPoint;
    ApplyToSelectedObjects(document.firstLayer, CmdDuplicate, settings);
    ASSERT_EQ(Objects(layer).size(), 3u);
    ObjectRecord* copy = Objects(layer)[2];
    EXPECT_EQ(copy->type, ObjWall);
    EXPECT_TRUE(Children(copy).empty());
    EXPECT_EQ(Children(wall).size(), 1u);
}

TEST_F(ArrangeTest, EmptyTextFramesAreRemovedAndOthersKept) {
    HWND empty = MakeWindow();
    HWND full = MakeWindow();
    SetWindowText(full, "text");
    // A text frame keeps its window handle in typeData, so a square becomes one by changing its
    // type and storing the handle.
    ObjectRecord* a = Square(0);
    a->type = ObjTextFrame;
    a->typeData = empty;
    ObjectRecord* b = Square(20);
    b->type = ObjTextFrame;
    b->typeData = full;
    ApplyToSelectedObjects(document.firstLayer, OpDeleteEmptyText, nullptr);
    EXPECT_EQ(Objects(layer), std::vector<ObjectRecord*>{b});
    // Removing the frame has to destroy its window too.
    EXPECT_FALSE(IsWindow(empty));
}

}  // namespace
