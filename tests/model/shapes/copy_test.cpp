/*
 * Copies objects in several ways and checks the new points, links and type data against the
 * source, then covers operations that reorder or turn points in place. The drawing plane decides
 * which coordinates an offset or mirror touches, so tests that copy set it first. A copy may be
 * linked into the layer behind its source or left loose; a loose copy still names the layer and is
 * freed by the test itself. Pointers inside a copy must lead to the copy's own points and members,
 * never back to the source.
 */
#include "model/object_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "failing_calloc.h"
#include "fixture.h"
#include "model/object_ops.h"

namespace {

class Copies : public ShapesTest {
protected:
    // A group of the given members, linked into the layer in their place.
    ObjectRecord* MakeGroup(std::initializer_list<ObjectRecord*> members) {
        const uint16_t colour[3] = {};
        const float box[4] = {};
        // The group has no points of its own; its shape comes from its members.
        ObjectRecord* group = CreateObject(ObjGroup, 0, 0, colour, colour, 0, 6, 0, box, nullptr,
                                           nullptr, nullptr, layer, nullptr);
        ObjectRecord* last = nullptr;
        for (ObjectRecord* member : members) {
            // Taken out of the layer first, because prev and next are then reused to chain the
            // members to each other. Otherwise the layer's list would run into the group.
            UnlinkObject(member);
            member->parent = group;
            member->layer = layer;
            member->prev = last;
            if (last) {
                last->next = member;
            } else {
                group->firstChild = member;
            }
            last = member;
        }
        // Added once the members are out, so the layer ends up listing the group in their place.
        AddObjectToLayer(group, layer);
        return group;
    }

    // Follows next from the first child, so the result shows the order of the chain.
    static std::vector<ObjectRecord*> Members(const ObjectRecord* group) {
        std::vector<ObjectRecord*> members;
        for (ObjectRecord* m = group->firstChild; m; m = m->next) members.push_back(m);
        return members;
    }
};

TEST_F(Copies, GroupCopyMovesEveryMemberAndKeepsTheirOrder) {
    SetPlane(PlaneFront);
    ObjectRecord* a = MakeObject(ObjPolygon, 1, {{0, 0, 1}, {5, 5, 1}});
    ObjectRecord* b = MakeObject(ObjLine, 0, {{10, 0, 2}, {20, 0, 2}});
    ObjectRecord* c = MakeObject(ObjOval, 1, {{30, 0, 3}});
    ObjectRecord* group = MakeGroup({a, b, c});
    const float offset[2] = {10, -10};
    // The 1 links the copy into the layer directly behind its source; the mirror test passes 0 and
    // gets a loose object. In the front plane the offset acts on x and y.
    ObjectRecord* copy = CopyObject(group, nullptr, nullptr, offset, 1, CopyCodeDuplicate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, ObjGroup);
    EXPECT_EQ(group->next, copy);
    EXPECT_EQ(copy->layer, layer);
    auto members = Members(copy);
    ASSERT_EQ(members.size(), 3u);
    const ObjectRecord* sources[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(members[i], sources[i]);
        EXPECT_EQ(members[i]->type, sources[i]->type);
        EXPECT_EQ(members[i]->parent, copy);
        EXPECT_EQ(members[i]->prev, i ? members[i - 1] : nullptr);
        auto from = Points(sources[i]);
        auto to = Points(members[i]);
        ASSERT_EQ(to.size(), from.size());
        for (size_t j = 0; j < to.size(); ++j) {
            Vec3 p = Position(from[j]);
            // A tolerance of zero is sound because small whole numbers are exact in a float. Z
            // keeps its value, as the front plane has no offset for it.
            ExpectNear3(to[j], {p.x + 10, p.y - 10, p.z}, 0);
            EXPECT_EQ(to[j]->selected, 0);  // duplicates are not selected
            EXPECT_EQ(from[j]->selected, 1);
        }
    }
    EXPECT_EQ(members[2]->next, nullptr);
    // The group's box is taken before its members exist; a refresh covers them.
    RefreshObjectBounds(copy, 0, 0);
    // Entries 1 and 4 are the smallest and largest x: the members run from 0 to 30, and the offset
    // of 10 makes that 10 to 40.
    EXPECT_EQ(copy->bounds3D[1], 10);
    EXPECT_EQ(copy->bounds3D[4], 40);
}

TEST_F(Copies, MirroredCopyIsSelectedAndReflected) {
    SetPlane(PlaneFront);
    gMirrorCentre[0] = 10;
    gMirrorCentre[1] = 0;
    ObjectRecord* source = MakeObject(ObjPolygon, 1, {{2, 3, 4}});
    // A tangent is relative to its point, so mirroring turns its sign, from 1 to -1, without
    // adding the centre.
    source->firstPoint->outTangent[0] = 1;
    const float offset[2] = {0, 0};
    ObjectRecord* mirrored =
        CopyObject(source, nullptr, nullptr, offset, 0, CopyCodeMirrorHorizontal);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->layer, layer);  // names the layer, yet is not linked into it
    EXPECT_EQ(source->next, nullptr);
    // The mirror line is x = 10, and 2 * 10 - 2 = 18. Y and z do not change.
    ExpectNear3(mirrored->firstPoint, {18, 3, 4}, 0);
    EXPECT_EQ(mirrored->firstPoint->outTangent[0], -1);
    EXPECT_EQ(mirrored->firstPoint->selected, 1);
    ExpectNear3(source->firstPoint, {2, 3, 4}, 0);
    // The layer's list does not hold this object, so the link is dropped before it is freed.
    mirrored->layer = nullptr;
    FreeObject(mirrored);
}

TEST_F(Copies, WallCopyRepointsItsOpeningsAtTheCopiedWall) {
    SetPlane(PlaneFloor);
    ObjectRecord* wall = MakeObject(ObjWall, 0, {{0, 0, 0}, {100, 0, 0}, {100, 0, 80}});
    ObjectRecord* door = MakeObject(ObjDoor, 0, {{50, 0, 0}});
    // The door becomes a child of the wall, which is how copying the wall reaches it.
    UnlinkObject(door);
    door->parent = wall;
    door->layer = layer;
    wall->firstChild = door;
    auto* opening = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
    ASSERT_NE(opening, nullptr);
    opening->openingType = ObjDoor;
    opening->style = 3;
    // These point into the wall's own list, at its second and third points. Copied as they are,
    // they would tie the new door to the old wall.
    opening->startWallPoint = wall->firstPoint->next;
    opening->endWallPoint = wall->firstPoint->next->next;
    opening->width = 30;
    opening->sillHeight = 2;
    opening->parts = wall;  // any non-null part chain
    opening->frameWidth = 4;
    door->typeData = opening;

    const float offset[2] = {5, 5};
    ObjectRecord* copy = CopyObject(wall, nullptr, nullptr, offset, 1, CopyCodeDuplicate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->typeData, nullptr);  // bodies are rebuilt by the wall code
    ObjectRecord* doorCopy = copy->firstChild;
    ASSERT_NE(doorCopy, nullptr);
    EXPECT_EQ(doorCopy->parent, copy);
    auto* copied = static_cast<OpeningRecord*>(doorCopy->typeData);
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, opening);
    // The same places in the copy's list: second and third. The pointers are translated by
    // position, so the copied wall needs its points in the same order.
    EXPECT_EQ(copied->startWallPoint, copy->firstPoint->next);
    EXPECT_EQ(copied->endWallPoint, copy->firstPoint->next->next);
    EXPECT_EQ(copied->style, 3);
    EXPECT_EQ(copied->width, 30);
    EXPECT_EQ(copied->sillHeight, 2);
    EXPECT_EQ(copied->frameWidth, 4);
    // The parts belong to the source; sharing them would give one chain two owners.
    EXPECT_EQ(copied->parts, nullptr);
    // The wall is no real part chain, so it is taken out before the door is released.
    opening->parts = nullptr;

    // Without a wall around it an opening keeps only its type and style.
    ObjectRecord* loose = CopyObject(door, nullptr, nullptr, offset, 0, CopyCodeDuplicate);
    ASSERT_NE(loose, nullptr);
    auto* bare = static_cast<OpeningRecord*>(loose->typeData);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->style, 3);
    EXPECT_EQ(bare->width, 0);
    EXPECT_EQ(bare->startWallPoint, nullptr);
    loose->layer = nullptr;
    FreeObject(loose);
}

TEST_F(Copies, FailedMemberCopyIsLeftOutAndTheRestChained) {
    SKIP_UNLESS_CALLOC_CAN_FAIL();
    SetPlane(PlaneFront);
    ObjectRecord* a = MakeObject(ObjPolygon, 1, {{1, 0, 0}});
    ObjectRecord* b = MakeObject(ObjPolygon, 1, {{2, 0, 0}});
    ObjectRecord* c = MakeObject(ObjPolygon, 1, {{3, 0, 0}});
    ObjectRecord* group = MakeGroup({a, b, c});
    const float offset[2] = {0, 0};
    ObjectRecord* copy;
    {
        // Three allocations succeed and the fourth fails, which is the second member itself. The
        // third member then succeeds again. The scope ends before the checks, so later allocations
        // are not affected.
        CallocFailure failure(3);  // group, first member and its point; the second fails
        copy = CopyObject(group, nullptr, nullptr, offset, 1, CopyCodeDuplicate);
    }
    ASSERT_NE(copy, nullptr);
    auto members = Members(copy);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->firstPoint->position[0], 1);
    EXPECT_EQ(members[1]->firstPoint->position[0], 3);
    // The chain closes over the gap: the third source's copy follows the first directly in both
    // directions.
    EXPECT_EQ(members[1]->prev, members[0]);
}

TEST_F(Copies, SurfaceWindingOfOppositeOutlines) {
    // The same 10 by 10 square in both cases, with the corners listed in opposite order.
    ObjectRecord* one = MakeObject(ObjPolygon, 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    ObjectRecord* other = MakeObject(ObjPolygon, 1, {{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}});
    uint8_t first = ComputeSurfaceWinding(one, 1);
    uint8_t second = ComputeSurfaceWinding(other, 1);
    EXPECT_NE(first, second);
    // With 1 as second argument the result is also stored in facing, as 1 or -1. Which of the two
    // orders counts as positive is left open here.
    EXPECT_EQ(one->facing, first ? 1 : -1);
    EXPECT_EQ(other->facing, second ? 1 : -1);
    ObjectRecord* negative = first ? other : one;
    negative->facing = 1;
    // With 0 the winding is reported but not stored: facing was set to contradict it and keeps the
    // 1.
    EXPECT_EQ(ComputeSurfaceWinding(negative, 0), 0);
    EXPECT_EQ(negative->facing, 1);

    ObjectRecord* two = MakeObject(ObjLine, 0, {{0, 0, 0}, {1, 1, 1}});
    two->facing = 7;
    // Two points span no surface, so the answer is 1 and facing is left alone even though storing
    // was requested.
    EXPECT_EQ(ComputeSurfaceWinding(two, 1), 1);
    EXPECT_EQ(two->facing, 7);
}

TEST_F(Copies, LockedMemberFlagsTheGroup) {
    ObjectRecord* a = MakeObject(ObjPolygon, 1, {{1, 0, 0}, {2, 0, 0}});
    ObjectRecord* b = MakeObject(ObjPolygon, 1, {{3, 0, 0}});
    ObjectRecord* inner = MakeGroup({b});
    // The locked point lies two levels down, so the search has to descend through nested groups.
    // Asking about one member does not look at its siblings.
    ObjectRecord* outer = MakeGroup({a, inner});
    EXPECT_FALSE(HasFlaggedPoint(outer));
    b->firstPoint->locked = 1;
    EXPECT_TRUE(HasFlaggedPoint(outer));
    EXPECT_FALSE(HasFlaggedPoint(a));
}

TEST_F(Copies, RowsReverseWithinEachOutline) {
    ObjectRecord* mesh = MakeObject(ObjPolygon, 1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                                    {0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    // Six points in two outlines make rows of three. Each row is turned round by itself, so the
    // rows stay in order and z remains 0 for the first and 5 for the second.
    mesh->outlineCount = 2;
    ReverseOutlineRows(mesh);
    auto points = Points(mesh);
    ASSERT_EQ(points.size(), 6u);
    const float xs[] = {2, 1, 0, 2, 1, 0};
    const float zs[] = {0, 0, 0, 5, 5, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(points[i]->position[0], xs[i]);
        EXPECT_EQ(points[i]->position[2], zs[i]);
        // The links are checked across the join too: the first point of the second row must lead
        // back to the last of the first.
        EXPECT_EQ(points[i]->prev, i ? points[i - 1] : nullptr);
    }
    ObjectRecord* rect = MakeObject(ObjRectangle, 1, {{0, 0, 0}, {1, 0, 0}});
    ReverseOutlineRows(rect);
    // A rectangle passes through unchanged, with x = 0 still first.
    EXPECT_EQ(rect->firstPoint->position[0], 0);
}

TEST_F(Copies, AxisSwapsTurnPositionsAndTangentsButNotTheAuxVector) {
    ObjectRecord* object = MakeObject(ObjPolygon, 1, {{1, 2, 3}});
    PointRecord* p = object->firstPoint;
    p->inTangent[1] = 4;
    p->outTangent[0] = 5;
    p->auxVector[0] = 6;
    // Exchanges y and z: (1,2,3) becomes (1,3,2). The x and z swap below then gives (2,3,1), with
    // no change of sign.
    SwapPointsYZ(object);
    ExpectNear3(p, {1, 3, 2}, 0);
    ExpectTriple(p->inTangent, {0, 0, 4}, 0);
    SwapPointsXZ(object);
    ExpectNear3(p, {2, 3, 1}, 0);
    ExpectTriple(p->outTangent, {0, 0, 5}, 0);
    // Had the second swap included this vector, its 6 would now be in z.
    ExpectTriple(p->auxVector, {6, 0, 0}, 0);
}

}  // namespace
