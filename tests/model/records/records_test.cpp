/*
 * Exercises the life of object and point records: creation, linking, copying, measuring, freeing
 * and the deletion of wall segments. A test builds objects with the fixture's helpers, sets type
 * data and cross references by hand, calls one operation and then compares the links, counts and
 * owners left behind. Layers, parents and neighbours hold raw pointers to each other, so the
 * checks look at both ends of a link. Objects that stay outside the layers, or are unlinked from
 * them, are freed by the test itself. The wall tests share a fixture that builds a wall with its
 * openings and selects points by index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixture.h"

namespace {

class Records : public DocumentTest {};

TEST_F(Records, CreatedRecordsCarryTheirCreationValues) {
    const uint16_t a[3] = {0x100, 0x200, 0x300}, c[3] = {7, 8, 9};
    const float box[4] = {1, 2, 3, 4};
    // Just the address of this variable matters: it shows that the type data pointer is stored as
    // given.
    int typeData = 0;
    ObjectRecord* o = CreateObject(ObjPolygon, 1, 1, a, c, 2.5f, 6, 3, box, nullptr, nullptr,
                                   nullptr, nullptr, &typeData);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, ObjPolygon);
    EXPECT_EQ(o->colourA[2], 0x300);
    // No second colour is passed. The combined value is 0 only if all three components are 0.
    EXPECT_EQ(o->colourB[0] | o->colourB[1] | o->colourB[2], 0);
    EXPECT_EQ(o->colourC[0], 7);
    EXPECT_EQ(o->bounds2D[3], 4.0f);
    EXPECT_EQ(o->hasSurface, 1);
    EXPECT_EQ(o->texPlane, PlaneFloor);
    EXPECT_EQ(o->pointCount, 0u);
    EXPECT_EQ(o->typeData, &typeData);
    EXPECT_EQ(o->prev, nullptr);
    EXPECT_EQ(o->next, nullptr);
    // Detached first, so that FreeObject does not meet the address of a stack variable.
    o->typeData = nullptr;
    FreeObject(o);

    const float pos[3] = {1, 2, 3};
    PointRecord* p = CreatePoint(PointArc, 1, 1, nullptr, pos, nullptr, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, PointArc);
    EXPECT_EQ(p->selectable, 1);
    EXPECT_EQ(p->locked, 1);
    EXPECT_EQ(p->position[2], 3.0f);
    // Position is the one vector passed in, so the tangent comes out as zero. The two row values
    // below start at 1 instead, although no argument sets them.
    EXPECT_EQ(p->inTangent[0], 0.0f);
    EXPECT_EQ(p->rowDistance, 1.0f);
    EXPECT_EQ(p->rowLength, 1.0f);
    // The point was never joined to an object, so no owner frees it. Point records live on the C
    // heap.
    std::free(p);
}

TEST_F(Records, UnlinkMovesTheLayerHead) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* first = AddObject(layer, ObjRectangle, 4);
    ObjectRecord* second = AddObject(layer, ObjRectangle, 4);
    ObjectRecord* third = AddObject(layer, ObjRectangle, 4);
    // AddObject appends at the tail, so the list is first, second, third.
    EXPECT_EQ(third->prev, second);

    UnlinkObject(second);  // middle: neighbours joined
    EXPECT_EQ(first->next, third);
    EXPECT_EQ(third->prev, first);
    // The removed object's own links are cleared too, so it keeps no path back into the list it
    // left.
    EXPECT_EQ(second->layer, nullptr);
    EXPECT_EQ(second->prev, nullptr);
    EXPECT_EQ(second->next, nullptr);

    UnlinkObject(first);
    // Second is already gone, so the head passes from first straight to third, whose prev must
    // become null as that of a new head.
    EXPECT_EQ(layer->firstObject, third);
    EXPECT_EQ(third->prev, nullptr);
    UnlinkObject(third);
    EXPECT_EQ(layer->firstObject, nullptr);
    // No layer reaches the three objects any more, so the test has to free them.
    FreeObject(first);
    FreeObject(second);
    FreeObject(third);
}

TEST_F(Records, UnlinkOfAFirstChildMovesTheParentsHeadNotTheLayers) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    ObjectRecord* a = MakeObject(ObjRectangle, 4);
    ObjectRecord* b = MakeObject(ObjRectangle, 4);
    AddChild(group, a);
    AddChild(group, b);
    UnlinkObject(a);
    // Child a was first among the group's children, so the group's head moves on to b. The group
    // itself is first in the layer, and that head must not move.
    EXPECT_EQ(group->firstChild, b);
    EXPECT_EQ(layer->firstObject, group);
    EXPECT_EQ(a->parent, group);  // parent is left as it was
    FreeObject(a);

    // An object that is already unlinked leaves every head alone.
    ObjectRecord* loose = MakeObject(ObjRectangle, 1);
    // Parent and layer are set, but the object is in neither list. Its null prev looks like that
    // of a first element, so unlinking may move a head only if that head really is this object;
    // otherwise b or the group would be lost.
    loose->parent = group;
    loose->layer = layer;
    UnlinkObject(loose);
    EXPECT_EQ(group->firstChild, b);
    EXPECT_EQ(layer->firstObject, group);
    FreeObject(loose);
}

TEST_F(Records, PointsAppendAndInsertKeepTheCount) {
    ObjectRecord* o = MakeObject(ObjPolygon, 2);
    const float pos[3] = {9, 9, 9};
    PointRecord* head = CreatePoint(PointOrdinary, 0, 0, nullptr, pos, nullptr, nullptr, nullptr);
    // A null predecessor puts the new point at the head of the list.
    InsertObjectPoint(head, o, nullptr);
    PointRecord* middle = CreatePoint(PointOrdinary, 0, 0, nullptr, pos, nullptr, nullptr, nullptr);
    // After the first insertion index 1 is the object's old first point. The order becomes head,
    // old first, middle, old second, which puts middle at index 2.
    InsertObjectPoint(middle, o, PointAt(o, 1));
    EXPECT_EQ(o->pointCount, 4u);
    EXPECT_EQ(o->firstPoint, head);
    EXPECT_EQ(head->ownerObject, o);
    EXPECT_EQ(PointAt(o, 2), middle);
    EXPECT_EQ(middle->prev, PointAt(o, 1));
    EXPECT_EQ(PointAt(o, 3)->prev, middle);
    int walked = 0;
    // Walks the links without looking at pointCount, so a count that drifted from the list would
    // show.
    for (PointRecord* p = o->firstPoint; p; p = p->next) ++walked;
    EXPECT_EQ(walked, 4);
    FreeObjectPoints(o);
    EXPECT_EQ(o->pointCount, 0u);
    // Clears the head by hand, so that FreeObject finds no points to walk.
    o->firstPoint = nullptr;
    FreeObject(o);
}

TEST_F(Records, CopyPointsWithOffsetMovesInTheActivePlane) {
    struct Case {
        int16_t plane;
        float dx, dy, dz;
    };
    // The offset is (10, 5) in plane coordinates. The front plane maps it to x and y, the floor to
    // x and z, and the side plane to z and y. Point 1 starts at (1, 2, 3), so on the side plane it
    // must end at (1, 7, 13).
    const Case cases[] = {{PlaneFront, 10, 5, 0}, {PlaneFloor, 10, 0, 5}, {PlaneSide, 0, 5, 10}};
    for (const Case& c : cases) {
        document.settings->drawingPlane = c.plane;
        ObjectRecord* source = MakeObject(ObjPolygon, 2);
        PointRecord* p = PointAt(source, 1);
        // These values differ from what a new point gets, rowLength 3 against 1 for example, so a
        // field that was not copied shows up.
        p->locked = 1;
        p->selectable = 0;
        p->auxVector[1] = 4.0f;
        p->capTexture = 11;
        p->sideTexture = 12;
        p->planarV = 0.5f;
        p->rowLength = 3.0f;
        ObjectRecord* target = MakeObject(ObjPolygon, 0);
        const float offset[2] = {10, 5};
        CopyPointsWithOffset(source, target, offset, 1);
        SCOPED_TRACE(c.plane);
        ASSERT_EQ(target->pointCount, 2u);
        PointRecord* copy = PointAt(target, 1);
        EXPECT_EQ(copy->position[0], 1 + c.dx);
        EXPECT_EQ(copy->position[1], 2 + c.dy);
        EXPECT_EQ(copy->position[2], 3 + c.dz);
        // The source point is unselected and unselectable. Selected follows the last argument of
        // the call, and selectable comes out as 1, so neither is taken from the source, whereas
        // locked is.
        EXPECT_EQ(copy->selected, 1);
        EXPECT_EQ(copy->selectable, 1);
        EXPECT_EQ(copy->locked, 1);
        EXPECT_EQ(copy->auxVector[1], 4.0f);
        EXPECT_EQ(copy->capTexture, 11);
        EXPECT_EQ(copy->sideTexture, 12);
        EXPECT_EQ(copy->planarV, 0.5f);
        EXPECT_EQ(copy->rowLength, 3.0f);
        EXPECT_EQ(copy->ownerObject, target);
        FreeObject(source);
        FreeObject(target);
    }
    document.settings->drawingPlane = 4;  // no such plane: nothing copied
    ObjectRecord* source = MakeObject(ObjPolygon, 2);
    ObjectRecord* target = MakeObject(ObjPolygon, 0);
    const float offset[2] = {1, 1};
    CopyPointsWithOffset(source, target, offset, 0);
    EXPECT_EQ(target->pointCount, 0u);
    FreeObject(source);
    FreeObject(target);
}

TEST_F(Records, FreeingTheUndoObjectForgetsTheUndoState) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* keep = AddObject(layer, ObjRectangle, 4);
    ObjectRecord* made = AddObject(layer, ObjRectangle, 4);
    // All four pieces of undo state get values other than their cleared ones, so a reset of each
    // can be seen.
    gUndoObject = made;
    gUndoPending = 1;
    document.undoAction = UndoRectangle;
    document.undone = 1;
    // This object is still linked to the layer when it is freed. The empty layer at the end
    // therefore also requires that it left the list here.
    FreeObject(keep);  // another object leaves the undo state alone
    EXPECT_EQ(gUndoObject, made);
    EXPECT_EQ(document.undoAction, UndoRectangle);
    DeleteObject(made);
    EXPECT_EQ(gUndoObject, nullptr);
    EXPECT_EQ(gUndoPending, 0u);
    EXPECT_EQ(document.undoAction, UndoNone);
    EXPECT_EQ(document.undone, 0);
    EXPECT_EQ(layer->firstObject, nullptr);
}

TEST_F(Records, ObjectCentreIsTheMiddleOfThePointBox) {
    ObjectRecord* o = MakeObject(ObjPolygon, 3);  // (0,0,0) (1,2,3) (2,4,6)
    PointAt(o, 0)->position[0] = -4.0f;
    float x = 0, y = 0, z = 0;
    GetObjectCenter(o, &x, &y, &z);
    // The x values are -4, 1 and 2. The middle of the box is (-4 + 2) / 2 = -1, while the average
    // of the points would be about -0.33.
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    GetObjectCenter(o, &x, nullptr, &z);  // a null argument does nothing
    FreeObject(o);

    // A wall whose first body is missing still frees its second one.
    ObjectRecord* bare = MakeObject(ObjWall, 2);
    bare->secondBody = MakeObject(ObjFreeform, 2);
    FreeObject(bare);  // ASan: no leak

    // A wall is measured by its derived body.
    ObjectRecord* wall = MakeObject(ObjWall, 2);
    ObjectRecord* body = MakeObject(ObjFreeform, 2);
    PointAt(body, 1)->position[0] = 10.0f;
    wall->typeData = body;
    GetObjectCenter(wall, &x, &y, &z);
    // The wall's own points reach from 0 to 1 and would give 0.5. The body reaches from 0 to 10,
    // hence 5.
    EXPECT_EQ(x, 5.0f);
    // The body has no free of its own in this test, because the wall owns it through typeData.
    FreeObject(wall);
}

TEST_F(Records, FreeingADimensionOrItsLabelClearsTheOtherOnesReference) {
    ObjectRecord* dimension = MakeObject(ObjLinearDimension, 4);
    ObjectRecord* label = MakeObject(ObjDimensionLabel, 4);
    auto* dimensionData = static_cast<DimensionRecord*>(std::calloc(1, sizeof(DimensionRecord)));
    auto* labelData =
        static_cast<DimensionLabelRecord*>(std::calloc(1, sizeof(DimensionLabelRecord)));
    // Dimension and label point at each other, so whichever is freed first has to clear the
    // pointer in the survivor. Otherwise freeing the second one could follow a reference to freed
    // memory.
    dimensionData->label = label;
    labelData->owner = dimension;
    dimension->typeData = dimensionData;
    label->typeData = labelData;
    FreeObject(dimension);
    EXPECT_EQ(labelData->owner, nullptr);

    ObjectRecord* second = MakeObject(ObjLinearDimension, 4);
    auto* secondData = static_cast<DimensionRecord*>(std::calloc(1, sizeof(DimensionRecord)));
    // The surviving label is paired with a new dimension, to go through the same thing with the
    // label freed first.
    secondData->label = label;
    labelData->owner = second;
    second->typeData = secondData;
    FreeObject(label);
    EXPECT_EQ(secondData->label, nullptr);
    FreeObject(second);
}

// A wall of n points with openings starting at the given point indices.
class Walls : public DocumentTest {
protected:
    ObjectRecord* wall = nullptr;

    // Each start must be a valid point index of the wall. Every opening becomes a child of the
    // wall and refers to its segment by the wall's own point records, not by index.
    void Build(int n, bool closed, std::initializer_list<int> openingStarts) {
        LayerRecord* layer = AddLayer("W");
        wall = AddObject(layer, ObjWall, n);
        wall->closed = closed ? 1 : 0;
        for (int start : openingStarts) {
            ObjectRecord* door = MakeObject(ObjDoor, 2);
            auto* record = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
            record->openingType = ObjDoor;
            record->startWallPoint = PointAt(wall, start);
            // For the last point this is null, even in a closed wall, as the point list itself is
            // not circular.
            record->endWallPoint = PointAt(wall, start)->next;
            door->typeData = record;
            AddChild(wall, door);
        }
    }

    int ChildCount() const {
        int n = 0;
        for (ObjectRecord* c = wall->firstChild; c; c = c->next) ++n;
        return n;
    }

    // Adds to the selection and clears nothing, so successive calls in a test accumulate.
    void Select(std::initializer_list<int> indices) {
        for (int i : indices) PointAt(wall, i)->selected = 1;
    }
};

TEST_F(Walls, SelectedSegmentNeedsExactlyTwoPointsAndNoOpenings) {
    // The opening is on the segment from 2 to 3, so the pair 0 and 1 selected below is free. This
    // fixture has no timer to answer a message box, which a segment with an opening would raise.
    Build(4, false, {2});
    PointRecord *a = nullptr, *b = nullptr;
    EXPECT_FALSE(AreAllWallPointsSelected(wall));
    Select({0});
    EXPECT_FALSE(GetSelectedWallSegment(wall, &a, &b));
    Select({1});
    ASSERT_TRUE(GetSelectedWallSegment(wall, &a, &b));
    // The two points come back in list order, the earlier one first.
    EXPECT_EQ(a, PointAt(wall, 0));
    EXPECT_EQ(b, PointAt(wall, 1));
    Select({2});
    EXPECT_FALSE(GetSelectedWallSegment(wall, &a, &b));  // three points

    // An opening belongs to the segment at whose first point it starts. The segment from 1 to 2
    // touches point 2 as well, but merely ends there.
    EXPECT_TRUE(SegmentHasOpenings(wall, PointAt(wall, 2), PointAt(wall, 3)));
    EXPECT_FALSE(SegmentHasOpenings(wall, PointAt(wall, 1), PointAt(wall, 2)));
    // The closing segment runs from the last point: it starts at b.
    EXPECT_FALSE(SegmentHasOpenings(wall, PointAt(wall, 0), PointAt(wall, 3)));

    Select({3});
    EXPECT_TRUE(AreAllWallPointsSelected(wall));
    // A null wall gives true, so a true result does not prove that there is a wall.
    EXPECT_TRUE(AreAllWallPointsSelected(nullptr));
}

TEST_F(Walls, AWallWithEveryPointSelectedIsDeletedWithItsOpenings) {
    Build(4, false, {0});
    // With every point selected the whole wall goes, and the opening in the first segment does not
    // stop it.
    Select({0, 1, 2, 3});
    DeleteObject(wall);
    EXPECT_EQ(document.firstLayer->firstObject, nullptr);
}

TEST_F(Walls, AGroupDeletedWithAPartlySelectedWallTakesTheWallAlong) {
    Build(3, false, {0});
    LayerRecord* layer = document.firstLayer;
    // An object has one pair of sibling links, so it must leave the layer's list before it joins
    // the group's children.
    UnlinkObject(wall);
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    AddChild(group, wall);
    // Deleted by itself, a wall with two neighbouring points selected would be treated as a
    // request to remove one segment. As a member of a deleted group it must go whole.
    Select({0, 1});
    DeleteObject(group);
    EXPECT_EQ(layer->firstObject, nullptr);  // nothing left behind (ASan: no leak)
}

TEST_F(Walls, RepairKeepsOpeningsWhoseStartRemains) {
    Build(4, false, {0, 2, 3});
    // Drop the last point, as an open wall losing its last segment does.
    PointRecord* last = PointAt(wall, 3);
    // The list, the freed record and the count are brought in step by hand before the repair runs.
    last->prev->next = nullptr;
    // Two openings still hold this address. The repair may compare it with the wall's points but
    // must not read through it.
    std::free(last);
    wall->pointCount--;
    // The opening at point 2 now starts at the last point of an open wall,
    // the one at point 3 names a freed point: both go.
    RepairOpeningsAfterWallEdit(wall);
    ASSERT_EQ(ChildCount(), 1);
    auto* kept = static_cast<OpeningRecord*>(wall->firstChild->typeData);
    EXPECT_EQ(kept->startWallPoint, PointAt(wall, 0));
    EXPECT_EQ(kept->endWallPoint, PointAt(wall, 1));
}

TEST_F(Walls, RepairOfAClosedWallWrapsToTheFirstPoint) {
    Build(3, true, {2});
    auto* record = static_cast<OpeningRecord*>(wall->firstChild->typeData);
    // The opening starts at the last point, which has no next. Since the wall is closed, the
    // repair has to fill in the first point.
    record->endWallPoint = nullptr;
    ObjectRecord* bare = MakeObject(ObjDoor, 2);  // no type data: kept as it is
    AddChild(wall, bare);
    RepairOpeningsAfterWallEdit(wall);
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_EQ(record->endWallPoint, wall->firstPoint);
}


// Deleting with two selected wall points removes the segment between them.
struct WallDeleteCase {
    const char* what;
    int points;
    bool closed;
    std::vector<int> selected;
    std::vector<std::vector<int>> walls;  // x of every point, wall by wall in layer order
    // Runs parallel to walls, with one entry for each wall that remains.
    std::vector<bool> closedAfter;
};

TEST_F(Walls, DeletingASegmentFollowsTheTable) {
    // A point's x equals its original index, so the lists show which points remain and in what
    // order. An open wall cut between 1 and 2 gives two walls, 0 1 and 2 3. A closed one stays in
    // one piece but opens: it starts behind the gap at 2, passes 3 and 0 and ends at 1. At the end
    // of an open wall the point left alone is dropped.
    const WallDeleteCase cases[] = {
        {"open middle: split", 4, false, {1, 2}, {{0, 1}, {2, 3}}, {false, false}},
        {"open first segment", 4, false, {0, 1}, {{1, 2, 3}}, {false}},
        {"open last segment", 4, false, {2, 3}, {{0, 1, 2}}, {false}},
        {"closed middle: rotated open", 4, true, {1, 2}, {{2, 3, 0, 1}}, {false}},
        {"closed first segment", 4, true, {0, 1}, {{1, 2, 3, 0}}, {false}},
        {"closed last segment", 4, true, {2, 3}, {{3, 0, 1, 2}}, {false}},
        {"closing segment", 4, true, {0, 3}, {{0, 1, 2, 3}}, {false}},
        {"not neighbours, b last, open", 4, false, {1, 3}, {{0, 1, 2, 3}}, {false}},
        {"not neighbours, b last, closed", 4, true, {1, 3}, {{0, 1, 2, 3}}, {true}},
        {"not neighbours", 4, false, {0, 2}, {{0, 1, 2, 3}}, {false}},
        {"three points", 4, false, {0, 1, 2}, {{0, 1, 2, 3}}, {false}},
        {"one point", 4, true, {2}, {{0, 1, 2, 3}}, {true}},
    };
    for (const WallDeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        // The layers of the previous case are gone by now, so the first layer is the one made here
        // and holds just this case's wall.
        Build(c.points, c.closed, {});
        for (int i : c.selected) PointAt(wall, i)->selected = 1;
        DeleteObject(wall);
        std::vector<std::vector<int>> walls;
        std::vector<bool> closedAfter;
        // Reads the result from the layer and not through wall, so a second wall made by a split
        // is seen as well.
        for (ObjectRecord* o = document.firstLayer->firstObject; o; o = o->next) {
            std::vector<int> xs;
            uint32_t n = 0;
            for (PointRecord* p = o->firstPoint; p; p = p->next, ++n) {
                xs.push_back(int(p->position[0]));
                // The last point has no successor whose back link could be compared.
                if (p->next) {
                    EXPECT_EQ(p->next->prev, p);
                }
            }
            EXPECT_EQ(o->pointCount, n);
            EXPECT_EQ(o->firstPoint->prev, nullptr);
            walls.push_back(xs);
            closedAfter.push_back(o->closed != 0);
        }
        EXPECT_EQ(walls, c.walls);
        EXPECT_EQ(closedAfter, c.closedAfter);
    }
}

TEST_F(Walls, ASplitWallKeepsTheOpeningsOfItsOwnSegments) {
    // Doors stand on the first and last segment. The middle one, which is to be deleted, must be
    // free of openings or the deletion would be refused.
    Build(4, false, {0, 2});
    // Segments long enough for a door 20 wide in the middle, clear of the
    // jamb margins, so that the rebuilt walls keep them.
    for (PointRecord* p = wall->firstPoint; p; p = p->next)
        for (float& v : p->position) v *= 100.0f;
    for (ObjectRecord* door = wall->firstChild; door; door = door->next) {
        auto* record = static_cast<OpeningRecord*>(door->typeData);
        const float* a = record->startWallPoint->position;
        const float* b = record->endWallPoint->position;
        // Length in plan, from x and z alone. The points (0, 0, 0) and (100, 200, 300) are about
        // 316.2 apart, which puts the middle of the door at about 158.1.
        const float length = std::hypot(b[0] - a[0], b[2] - a[2]);
        record->startDistance = record->endDistance = length / 2;
        record->width = 20.0f;
    }
    Select({1, 2});
    DeleteObject(wall);
    // The original record keeps the first half, and the new wall follows it directly in the layer.
    ObjectRecord* second = wall->next;
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(ChildCount(), 1);
    auto* kept = static_cast<OpeningRecord*>(wall->firstChild->typeData);
    EXPECT_EQ(kept->startWallPoint, PointAt(wall, 0));
    EXPECT_EQ(kept->endWallPoint, PointAt(wall, 1));
    ASSERT_NE(second->firstChild, nullptr);
    EXPECT_EQ(second->firstChild->next, nullptr);
    auto* moved = static_cast<OpeningRecord*>(second->firstChild->typeData);
    // Points 2 and 3 of the old wall are points 0 and 1 of the new one. The opening must have
    // changed its parent and still name the points of its own segment.
    EXPECT_EQ(moved->startWallPoint, PointAt(second, 0));
    EXPECT_EQ(moved->endWallPoint, PointAt(second, 1));
}

}  // namespace
