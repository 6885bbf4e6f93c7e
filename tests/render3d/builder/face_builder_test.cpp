// The face builder: pieces and nodes per object, walls with openings,
// upper-floor roofs, frame pieces in the GDI face view, face-node links.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "model/camera.h"
#include "model/openings.h"
#include "render3d/builder/builder_fixture.h"
#include "render3d/view_colors.h"
#include "support/view_cameras.h"

namespace {

// A square tube whose first segment bulges: its corners carry tangents
// along the profile on the edge p0 -> p1.
std::vector<Corner> BulgingSquare(float z) {
    std::vector<Corner> row = BuilderTest::Square(0, 0, z);
    // Both ends of p0 -> p1 carry a tangent, and each also belongs to a neighbouring segment. That
    // makes p3 -> p0 and p1 -> p2 curved too, leaving p2 -> p3 as the only flat one.
    row[0].out = {20, -30, 0};
    row[1].in = {20, 30, 0};
    return row;
}

// Builds one object per row and compares the tally of its face list. The box is the yardstick: 4
// sides and 2 caps make 6 pieces, an open run of 4 points has only 3 sides and no caps, and a
// PointBridgeStart corner takes one side away, leaving 5.
TEST_F(BuilderTest, PiecesAndNodesOfEachKindOfObject) {
    // make adds the object and may then spoil one field of it. Setting outlineCount to 8 on the
    // 8-point box leaves one point per profile, which gives no face at all, as does a count of 0.
    struct Case {
        const char* name;
        int16_t viewMode;
        std::function<void(BuilderTest*)> make;
        int nodes, fragments, caps, patches;
    } cases[] = {
        {"unfilled outline", 2,
         [](BuilderTest* t) { t->Add(MakeProfiles(ObjPolygon, 1, {Square(0, 0, 0)}))->hasSurface = 0; }, 0, 0, 0, 0},
        {"filled outline", 2, [](BuilderTest* t) { t->Add(MakeProfiles(ObjPolygon, 1, {Square(0, 0, 0)})); }, 1, 1,
         1, 0},
        {"closed extrusion", 2, [](BuilderTest* t) { t->Add(MakeBox()); }, 6, 6, 2, 0},
        {"closed extrusion, object node", 1, [](BuilderTest* t) { t->Add(MakeBox()); }, 1, 6, 2, 0},
        {"open extrusion", 2,
         [](BuilderTest* t) { t->Add(MakeProfiles(ObjCurve, 0, {Square(0, 0, 0), Square(0, 0, 30)})); }, 3, 3, 0, 0},
        {"kind-6 corner", 2,
         [](BuilderTest* t) { t->Add(MakeBox())->firstPoint->next->kind = PointBridgeStart; }, 5, 5, 2, 0},
        {"eight patch steps", 2,
         [](BuilderTest* t) {
             // A single segment with a tangent at both ends. With curveSteps at 8 it becomes 8
             // patch nodes of one fragment each, and the open curve adds no caps.
             Corner a{{-20, 0, 0}, {}, {20, -30, 0}}, b{{20, 0, 0}, {20, 30, 0}, {}};
             // The second profile repeats the tangents at depth 30, so the band between the two
             // curves along its whole length.
             Corner c = a, d = b;
             c.at.z = d.at.z = 30;
             t->Add(MakeProfiles(ObjCurve, 0, {{a, b}, {c, d}}));
         },
         8, 8, 0, 8},
        {"row count 0", 2, [](BuilderTest* t) { t->Add(MakeBox())->outlineCount = 0; }, 0, 0, 0, 0},
        {"one point per profile", 2, [](BuilderTest* t) { t->Add(MakeBox())->outlineCount = 8; }, 0, 0, 0, 0},
        {"outside the view", 2, [](BuilderTest* t) { t->Add(MakeBox(50000, 0)); }, 0, 0, 0, 0},
        {"group", 2,
         [](BuilderTest* t) {
             // Only the group enters the layer; its two squares hang from firstChild and are
             // linked by hand. The expected 2 nodes therefore show that the builder descends into
             // the children.
             const float box[4] = {0, 0, 0, 0};
             ObjectRecord* group = t->Add(CreateObject(ObjGroup, 0, 1, nullptr, nullptr, 1, 6, 0, box, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr));
             ObjectRecord* a = MakeProfiles(ObjPolygon, 1, {Square(0, 0, 0)});
             ObjectRecord* b = MakeProfiles(ObjPolygon, 1, {Square(50, 0, 0)});
             group->firstChild = a;
             a->next = b;
             b->prev = a;
             a->parent = b->parent = group;
         },
         2, 2, 2, 0},
        {"door on its own", 2,
         [](BuilderTest* t) { t->Add(MakeProfiles(ObjDoor, 1, {Square(0, 0, 0), Square(0, 0, 30)})); }, 0, 0, 0, 0},
        // Every face of an object mixing curved and flat bands stays: 8
        // steps on each of the three curved segments, the flat one, 2 caps.
        {"curved then flat, object node", 1,
         [](BuilderTest* t) { t->Add(MakeProfiles(ObjPolygon, 1, {BulgingSquare(0), BulgingSquare(30)})); }, 25, 27,
         2, 24},
    };
    for (const Case& c : cases) {
        // In mode 1 the flat pieces share the object's node while curved patches keep their own.
        // The mixed tube thus gives 24 patch nodes and one node with the flat side and 2 caps: 25
        // nodes, 27 fragments.
        settings_->viewMode = c.viewMode;
        c.make(this);
        Build();
        const Counts n = Count(gFaceList);
        EXPECT_EQ(n.nodes, c.nodes) << c.name;
        EXPECT_EQ(n.fragments, c.fragments) << c.name;
        EXPECT_EQ(n.caps, c.caps) << c.name;
        EXPECT_EQ(n.patches, c.patches) << c.name;
        // No node may be left under construction once a build has ended, even one that produced
        // nothing.
        EXPECT_EQ(gBuildingFaceNode, nullptr) << c.name;
        // The list is emptied before the objects are freed, and both go before the next row, so
        // its counts start from zero.
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
        while (layer_.firstObject) FreeObject(layer_.firstObject);
    }
}

// Gives the points known arc positions and checks the texture coordinates the builder derives from
// them.
TEST_F(BuilderTest, BoxQuadsAreProjectedWithTextureAlongTheProfile) {
    ObjectRecord* box = Add(MakeBox());
    float arc = 0;
    for (PointRecord* p = box->firstPoint; p; p = p->next) {
        // The square's outline is 4 sides of 40, hence 160. The arc runs 0, 40, 80, 120 over the
        // first profile and returns to 0 for the second, so matching corners share a position.
        p->rowLength = 160;
        p->rowDistance = arc;
        arc = arc == 120 ? 0 : arc + 40;
    }
    Build();
    int quads = 0;
    for (FaceNode* n = gFaceList; n; n = n->next) {
        const FaceFragment* f = n->firstFragment;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->owner, box);
        if (f->side == SideCap) continue;
        ++quads;
        ASSERT_EQ(f->vertexCount, 4);
        // v is 1 on the first profile (z 0) and 0 on the second; u runs
        // from the arc position at the segment's start over a quarter.
        const float u0 = f->vertices[0].u;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f->vertices[i].v, f->vertices[i].z == 0 ? 1.0f : 0.0f);
            EXPECT_TRUE(f->vertices[i].u == u0 || std::fabs(f->vertices[i].u - u0) == 0.25f);
        }
    }
    // Caps were skipped above, so this count makes sure the four sides were really checked.
    EXPECT_EQ(quads, 4);
}

// Puts together a wall whose shape lives in a separate body and which holds a door with a frame
// piece, then checks that the body's sides end on the projected body points and that the frame is
// built through the wall.
TEST_F(BuilderTest, WallBodyWithAnOpeningIsBuiltOnItsWireFrame) {
    // A tilted camera moves the projected points away from the model points, so vertices left in
    // model coordinates would not match.
    SetTiltCamera(30.0f, std::cos(30.0f * kDegreesToRadians), std::sin(30.0f * kDegreesToRadians));
    const float box[4] = {0, 0, 0, 0};
    // The wall has no points of its own. It reaches its body through typeData, and the body points
    // back through secondBody.
    ObjectRecord* wall =
        Add(CreateObject(ObjWall, 1, 1, nullptr, nullptr, 1, 6, 0, box, nullptr, nullptr, nullptr, nullptr, nullptr));
    ObjectRecord* body = MakeProfiles(ObjFreeform, 1, {Square(0, 0, 0), Square(0, 0, 30)});
    body->secondBody = wall;
    wall->typeData = body;
    ObjectRecord* door = MakeProfiles(ObjDoor, 1, {Square(0, 0, 0)});
    door->parent = wall;
    wall->firstChild = door;
    // Zeroed memory leaves the fields other than parts empty, so the frame is the only thing the
    // opening brings along.
    auto* opening = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
    door->typeData = opening;
    // The frame is neither in the layer nor among the wall's children; it can be found only
    // through the door's opening record.
    ObjectRecord* frame = MakeProfiles(ObjOpeningPart, 1, {Square(5, 5, 0), Square(5, 5, 10)});
    frame->parent = door;
    opening->parts = frame;

    std::vector<Vec3> projected;
    for (PointRecord* p = body->firstPoint; p; p = p->next) {
        // ProjectPoint works in place, so it gets a copy and the body keeps its model coordinates
        // for the build.
        Vec3 v{p->position[0], p->position[1], p->position[2]};
        ProjectPoint(&v.x, &v.y, &v.z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt], gViewTrig[kTrigCosTurn],
                     gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1], gViewCentre[2], 1);
        projected.push_back(v);
    }
    // The same wall is built twice. With gNavigating at 0 the frame gives the 6 nodes of a box,
    // and with 1 it gives none, while the body's plain sides stay the same.
    for (uint8_t navigating : {0, 1}) {
        gNavigating = navigating;
        Build();
        int plain = 0, frameNodes = 0;
        for (FaceNode* n = gFaceList; n; n = n->next) {
            const FaceFragment* f = n->firstFragment;
            if (f->owner == frame) ++frameNodes;
            // Pieces with an owner, the frame's among them, and caps are passed over, leaving the
            // untextured sides of the body.
            if (f->owner || f->side == SideCap) continue;
            ++plain;
            for (int i = 0; i < f->vertexCount; ++i) {
                const FaceVertex& v = f->vertices[i];
                // A vertex passes if it lies within 0.001 on all three axes of any one of the 8
                // projected points. A side cut at the opening would bring in vertices that match
                // none.
                bool onWireFrame = false;
                for (const Vec3& q : projected)
                    onWireFrame |= std::fabs(v.x - q.x) < 1e-3f && std::fabs(v.y - q.y) < 1e-3f &&
                                   std::fabs(v.z - q.z) < 1e-3f;
                EXPECT_TRUE(onWireFrame) << v.x << ", " << v.y << ", " << v.z;
                EXPECT_TRUE((v.u == 0 || v.u == 1) && (v.v == 0 || v.v == 1));
            }
        }
        EXPECT_EQ(plain, 3) << "the open bands of the body; the closing one is textured";
        EXPECT_EQ(frameNodes, navigating ? 0 : 6) << "the frame piece only through its wall";
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
}

// Builds an upper layer that has no objects of its own, so any node in the list comes from the
// floor in the layer below. That floor is a box and gives 6 nodes. The layer name must match in
// case, and the lower layer must be visible.
TEST_F(BuilderTest, UpperFloorsGetTheRoofsOfTheLayerBelow) {
    LayerRecord upper{};
    layer_.next = &upper;
    upper.prev = &layer_;
    upper.visible = 1;
    Add(MakeProfiles(ObjFloor, 1, {Square(0, 0, 0), Square(0, 0, 10)}));
    struct Case {
        const char* name;
        uint8_t belowVisible;
        int nodes;
    } cases[] = {{"Second Floor", 1, 6}, {"Third Floor", 1, 6}, {"second floor", 1, 0}, {"Second Floor", 0, 0}};
    for (const Case& c : cases) {
        std::snprintf(upper.name, sizeof upper.name, "%s", c.name);
        layer_.visible = c.belowVisible;
        // Called directly because Build is tied to layer_, and here the upper layer is the one
        // being built.
        BuildLayerFaces(canvas_.dc(), &upper, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
        EXPECT_EQ(Count(gFaceList).nodes, c.nodes) << c.name << " below visible " << int(c.belowVisible);
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
    // upper lives on this function's stack while layer_ lasts until TearDown, so the link must be
    // cut before returning.
    layer_.next = nullptr;
}

// In the one-node-per-object view, a frame piece's node and its door refer to each other: the door
// through faceCache, the node through childObjects. The test follows that link as it is made,
// cleared by a second build, made again and dropped when the list is freed.
TEST_F(BuilderTest, FramePieceNodeIsDisabledAndLinkedToItsOpening) {
    settings_->viewMode = 1;
    ObjectRecord* door = Add(MakeProfiles(ObjDoor, 1, {Square(0, 0, 0)}));
    ObjectRecord* frame = MakeProfiles(ObjOpeningPart, 1, {Square(0, 0, 0), Square(0, 0, 10)});
    ObjectRecord* single = MakeProfiles(ObjOpeningPart, 1, {Square(0, 0, 0)});
    frame->parent = single->parent = door;
    // The frame is built by itself, without going through a layer, so the first node in the list
    // is its own.
    BuildObjectFaces(canvas_.dc(), frame, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
    ASSERT_NE(gFaceList, nullptr);
    EXPECT_EQ(gFaceList->enabled, 0);
    EXPECT_EQ(door->faceCache, gFaceList);
    ASSERT_NE(gFaceList->childObjects, nullptr);
    EXPECT_EQ(gFaceList->childObjects[0], door);
    // A null entry ends childObjects, so the door is its only member.
    EXPECT_EQ(gFaceList->childObjects[1], nullptr);

    // A single outline finishes its own node: enabled, and the link cleared
    // (and the first node forgets the door).
    BuildObjectFaces(canvas_.dc(), single, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
    ASSERT_NE(gFaceList->next, nullptr);
    EXPECT_EQ(gFaceList->next->enabled, 1);
    EXPECT_EQ(door->faceCache, nullptr);
    EXPECT_EQ(gFaceList->childObjects[0], nullptr);

    // Linked again, freeing the list clears the link.
    BuildObjectFaces(canvas_.dc(), frame, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
    EXPECT_NE(door->faceCache, nullptr);
    FreeFaceNodeChain(gFaceList);
    gFaceList = nullptr;
    EXPECT_EQ(door->faceCache, nullptr);
    // Neither piece was added to the layer, so TearDown would not free them. They go now, while
    // the door they name as parent still exists.
    FreeObject(frame);
    FreeObject(single);
}

// Covers the opposite order of release from the test above: the door is freed first, while a face
// node still refers to it.
TEST_F(BuilderTest, FreeingALinkedOpeningLeavesTheListSound) {
    settings_->viewMode = 1;
    // The door is kept out of the layer because the test frees it itself; TearDown would otherwise
    // free it a second time.
    ObjectRecord* door = MakeProfiles(ObjDoor, 1, {Square(0, 0, 0)});
    ObjectRecord* frame = MakeProfiles(ObjOpeningPart, 1, {Square(0, 0, 0), Square(0, 0, 10)});
    frame->parent = door;
    BuildObjectFaces(canvas_.dc(), frame, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
    ASSERT_EQ(door->faceCache, gFaceList);
    FreeObject(door);  // the node forgets it, so freeing the list touches no freed record
    EXPECT_EQ(gFaceList->childObjects[0], nullptr);
    FreeFaceNodeChain(gFaceList);
    gFaceList = nullptr;
    // The parent pointer still names the freed door, so it is cleared before the frame is
    // released.
    frame->parent = nullptr;
    FreeObject(frame);
}

}  // namespace
