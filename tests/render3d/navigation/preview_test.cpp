// The held per-floor navigation preview through its entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/records.h"
#include "model/settings.h"
#include "render3d/gdi_painter.h"
#include "render3d/navigation_preview.h"
#include "support/design_fixture.h"
#include "support/memory_canvas.h"

namespace {

// Gives each test a document with three linked, empty floors and a camera in a known state. The
// preview works through globals, so the fixture sets them up and clears the document pointer
// afterwards.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = NewDesignSettings();
        ASSERT_NE(settings_, nullptr);
        settings_->zoom = 1.0f;
        settings_->viewMode = 1;
        settings_->gridVisible = 0;
        settings_->renderStyle = StyleShadedColors;
        document_.settings = settings_;
        gActiveDocument = &document_;
        SetIdentityCamera();
        gViewTilt = 90.0f;
        // The value 1 stands for camera mode in the current floor test below, so any other value
        // keeps the remaining tests out of it.
        gPerspectiveScale = 6.0f;
        // The cull rectangle runs from -100 to 100 on both axes, which leaves room for the squares
        // used here.
        gFaceCullOrigin[0] = gFaceCullOrigin[1] = -100;
        gFaceCullSize[0] = gFaceCullSize[1] = 200;
        const char* names[3] = {"First Floor", "Second Floor", "Third Floor"};
        for (int i = 0; i < 3; ++i) {
            layers_[i] = CreateLayer(names[i], 1, 1, nullptr);
            ASSERT_NE(layers_[i], nullptr);
            // Both directions are linked, since the search for the current floor also needs the
            // layer before the last.
            if (i) layers_[i]->prev = layers_[i - 1], layers_[i - 1]->next = layers_[i];
        }
        document_.firstLayer = document_.currentLayer = layers_[0];
    }
    // The preview lists go first, while the layers they were built from still exist; then the
    // objects of a layer, then the layer itself.
    void TearDown() override {
        FreeFloorPreviewLists();
        for (LayerRecord* layer : layers_) {
            FreeLayerObjects(layer);
            std::free(layer);
        }
        gActiveDocument = nullptr;
        std::free(settings_);
        gPerspectiveOn = 0;
    }

    // A filled square of the layer (side 40 about x, y), at depth z, in the
    // full red, green or blue of channel 0, 1 or 2.
    static ObjectRecord* Square(LayerRecord* layer, float x, float y, float z, int channel) {
        // The object belongs to the layer, whose objects TearDown frees, so callers must not free
        // the result.
        ObjectRecord* o = MakePlainObject(ObjPolygon, 1,
                                          {{x - 20, y - 20, z}, {x + 20, y - 20, z},
                                           {x + 20, y + 20, z}, {x - 20, y + 20, z}},
                                          0, layer);
        // Without a surface there would be no filled face to build. Both colour sets get the same
        // value, so it does not matter which one the painter uses.
        o->hasSurface = 1;
        for (int i = 0; i < 3; ++i) o->colourA[i] = o->colourC[i] = i == channel ? 0xFFFF : 0;
        return o;
    }
    // Flattens the nodes and their fragments in list order. The pointers are borrowed and dangle
    // once the lists are freed or rebuilt.
    static std::vector<FaceFragment*> Fragments(int list) {
        std::vector<FaceFragment*> out;
        for (FaceNode* n = g_floorFaceLists[list]; n; n = n->next)
            for (FaceFragment* f = n->firstFragment; f; f = f->next) out.push_back(f);
        return out;
    }

    DesignSettings* settings_ = nullptr;
    DocumentContext document_{};
    LayerRecord* layers_[3] = {};
};

TEST(FloorOrder, ChosenByTiltAtTheBoundaries) {
    const float o = -9.0902767f;
    struct Row {
        float tilt, offset;
        FloorOrder order;
    } rows[] = {
        {9.0902767f, o, FloorsMixed},       {9.0903f, o, FloorsBottomUp},
        {170.9097f, o, FloorsBottomUp},     {170.9098f, o, FloorsMixed},
        {189.0902767f, o, FloorsMixed},     {189.0903f, o, FloorsTopDown},
        {350.9097f, o, FloorsTopDown},      {350.9098f, o, FloorsMixed},
        {0.0f, 0.0f, FloorsMixed},          {0.001f, 0.0f, FloorsBottomUp},
        {180.0f, 0.0f, FloorsBottomUp},     {180.001f, 0.0f, FloorsTopDown},
        {360.0f, 0.0f, FloorsTopDown},      {-0.5f, 0.0f, FloorsMixed},
    };
    for (const Row& r : rows) EXPECT_EQ(SelectFloorOrder(r.tilt, r.offset), r.order) << r.tilt;
}

// The index comes from the layer's name and not from its place in the list: the third layer yields
// 0 when called "First Floor", and a name that is neither of the first two yields 2.
TEST_F(Preview, MixedOrderCurrentFloorByNameAndInCameraMode) {
    struct Row {
        const char* name;
        int16_t index;
    } rows[] = {{"First Floor", 0}, {"Second Floor", 1}, {"Attic", 2}};
    for (const Row& r : rows) {
        std::strcpy(layers_[2]->name, r.name);
        document_.currentLayer = layers_[2];
        // -9 is no valid index, so a call that leaves it unset is noticed.
        int16_t index = -9;
        EXPECT_EQ(FindPreviewCurrentFloor(layers_[0], layers_[2], &index), layers_[2]);
        EXPECT_EQ(index, r.index) << r.name;
    }
    // Camera mode with a last layer that has objects: the layer before it.
    gPerspectiveScale = 1.0f;
    Square(layers_[2], 0, 0, 0, 1);
    int16_t index = -9;
    EXPECT_EQ(FindPreviewCurrentFloor(layers_[0], layers_[2], &index), layers_[1]);
    EXPECT_EQ(index, 1);
    // One layer: no layer before the last, so no current floor.
    LayerRecord lone{};
    lone.selectable = 1;
    EXPECT_EQ(FindPreviewCurrentFloor(&lone, &lone, &index), nullptr);
    // With the last layer unselectable and empty, camera mode no longer steps back from it and the
    // document's current layer is returned again.
    layers_[2]->selectable = 0;
    FreeLayerObjects(layers_[2]);
    document_.currentLayer = layers_[0];
    EXPECT_EQ(FindPreviewCurrentFloor(layers_[0], layers_[2], &index), layers_[0]);
    EXPECT_EQ(index, 0);
}

// Three overlapping squares, red, green and blue, one per floor: the floor
// drawn last covers the middle.
TEST_F(Preview, FloorsArePaintedInTheOrderOfTheTilt) {
    // All three squares lie at depth 0, so the order of painting alone decides which colour wins.
    // They share the area from -12 to 20 on both axes, whose middle is (4, 4).
    Square(layers_[0], 0, 0, 0, 0);
    Square(layers_[1], 4, 4, 0, 1);
    Square(layers_[2], 8, 8, 0, 2);
    struct Row {
        float tilt;
        uint8_t perspective;
        const char* current;
        int top;  // layer whose colour covers the middle
    } rows[] = {{90.0f, 0, "First Floor", 2}, {270.0f, 0, "First Floor", 0},
                {5.0f, 0, "First Floor", 2},  // offset 0 without perspective: bottom-up
                {5.0f, 1, "First Floor", 0},  // mixed: the current floor last
                {5.0f, 1, "Second Floor", 1}};
    for (const Row& r : rows) {
        gPerspectiveOn = r.perspective;
        gViewTilt = r.tilt;
        // At this distance perspective hardly moves a point, so (4, 4) stays inside the squares
        // for the rows with perspective on.
        gPerspectiveDistance = 1.0e6f;
        // The name is set first and then put back for "Second Floor", where the second layer
        // becomes current instead. That way no two layers share a name.
        std::strcpy(layers_[0]->name, r.current);
        document_.currentLayer = layers_[0];
        if (std::strcmp(r.current, "Second Floor") == 0) {
            std::strcpy(layers_[0]->name, "First Floor");
            document_.currentLayer = layers_[1];
        }
        BuildFloorPreviewLists(nullptr, layers_[0]);
        Canvas canvas(64, 64);
        // Puts the logical origin in the middle of the 64 by 64 canvas; the squares reach from -20
        // to 28 and fit.
        SetWindowOrgEx(canvas.dc(), -32, -32, nullptr);
        const float extents[4] = {0, 0, 0, 0}, origin[3] = {0, 0, 0};
        DrawFloorPreview(canvas.dc(), layers_[0], layers_[2], 10, 10, 0, 0, extents, 1, origin, 0);
        // The global holds the full offset after drawing for the rows without perspective too,
        // although their order is chosen with 0: tilt 5 is bottom-up there but mixed with
        // perspective on.
        EXPECT_FLOAT_EQ(gFloorOrderOffset, -9.0902767f);
        // Middle of the three: (4, 4).
        int top = -1;
        const COLORREF c = canvas.At(4, 4);
        // The winning floor is found by painting each floor alone and comparing colours, so the
        // expectation does not depend on how shading changes the object's red, green or blue.
        for (int i = 0; i < 3; ++i) {
            // The colour each floor paints when it is the only one.
            Canvas one(64, 64);
            SetWindowOrgEx(one.dc(), -32, -32, nullptr);
            FreeFloorPreviewLists();
            // BuildFloorPreviewLayer takes its target list from this global, which is set just for
            // the call and then returned to 0.
            gPreviewFloorIndex = int16_t(i);
            BuildFloorPreviewLayer(layers_[i]);
            gPreviewFloorIndex = 0;
            ProjectFloorPreviewFaces(g_floorFaceLists[i]);
            // The painter hands back the list, and that result has to replace the stored head so
            // that the next free works on the current list.
            g_floorFaceLists[i] = DrawFacesHiddenSurface(one.dc(), g_floorFaceLists[i]);
            if (one.At(4, 4) == c) top = i;
        }
        FreeFloorPreviewLists();
        EXPECT_EQ(top, r.top) << r.tilt << " " << int(r.perspective) << " " << r.current;
    }
}

TEST_F(Preview, BridgePointsHideTheirEdgesAndTheFirstOne) {
    ObjectRecord* o = Square(layers_[0], 0, 0, 0, 1);
    // This is the third corner, (20, 20). The face keeps all four vertices; the bridge point just
    // gets marker -1, as does the first vertex in any case.
    o->firstPoint->next->next->kind = PointBridgeStart;
    BuildFloorPreviewLists(nullptr, layers_[0]);
    std::vector<FaceFragment*> f = Fragments(0);
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(f[0]->sourceCount, 4);
    const int16_t markers[4] = {-1, 0, -1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f[0]->sourceVertices[i].edgeMarker, markers[i]) << i;
    EXPECT_EQ(f[0]->side, SideCap);
    ProjectFloorPreviewFaces(g_floorFaceLists[0]);
    ASSERT_TRUE(f[0]->visible);
    // Projection must carry the marker over from the source vertices, or the hidden edge would
    // reappear on screen.
    EXPECT_EQ(f[0]->vertices[0].edgeMarker, -1);
    EXPECT_EQ(f[0]->screenPoints[1].x, 20);
    EXPECT_EQ(f[0]->screenPoints[1].y, -20);
}

// The flag needs all conditions at once. A closed freeform with two rows gets it; one row, a wall
// as second body, or a floor or polygon type each clear it. The floor yields two caps, the open
// outline none, hence the lists of different length.
TEST_F(Preview, CullFlagOnlyForClosedFilledExtrusionsThatAreNotRoofsOrWallBodies) {
    struct Row {
        uint16_t type;
        uint8_t closed;
        uint16_t rows;
        bool wallBody;
        std::vector<uint8_t> culls;  // of the caps built, in order
    } rows[] = {
        {ObjFreeform, 1, 2, false, {1}},   {ObjFreeform, 1, 1, false, {0}},
        {ObjFreeform, 1, 2, true, {0}},    {ObjFloor, 1, 2, false, {0, 0}},
        {ObjPolygon, 1, 2, false, {0}},    {ObjFreeform, 0, 2, false, {}},
    };
    ObjectRecord wall{};
    wall.type = ObjWall;
    for (const Row& r : rows) {
        std::vector<Vec3> points;
        // The rows are stored one after the other, four corners each, with the second row 10
        // higher. outlineCount must match, as it tells the builder how to split the points.
        for (uint16_t k = 0; k < r.rows; ++k)
            for (Vec3 v : {Vec3{-10, -10, 0}, Vec3{10, -10, 0}, Vec3{10, 10, 0}, Vec3{-10, 10, 0}})
                points.push_back(Vec3{v.x, v.y, v.z + 10.0f * k});
        ObjectRecord* o = MakePlainObject(r.type, r.closed, points, 0, layers_[0]);
        o->outlineCount = r.rows;
        o->hasSurface = 1;
        o->secondBody = r.wallBody ? &wall : nullptr;
        BuildFloorPreviewLists(nullptr, layers_[0]);
        std::vector<uint8_t> culls;
        for (FaceFragment* f : Fragments(0)) culls.push_back(f->cullBackFace);
        EXPECT_EQ(culls, r.culls) << r.type << " rows " << r.rows;
        // The second body is a local variable, so the link is cut before the layer's objects are
        // freed.
        o->secondBody = nullptr;
        FreeLayerObjects(layers_[0]);
    }
}

// Adds a wall on the first floor and one side face held in gBuildingFaceNode, the global that the
// face builder appends to. The tests cut openings into that face directly, without building whole
// floors.
class PreviewWall : public Preview {
protected:
    // A wall along x from (0, 0, 0) to (100, 0, 0) and a side face of
    // height 50 over it: corners 1 (0, 0), 2 (0, -50), 3 (100, -50), 4 (100, 0).
    void SetUp() override {
        Preview::SetUp();
        wall_ = MakePlainObject(ObjWall, 0, {{0, 0, 0}, {100, 0, 0}}, 0, layers_[0]);
        gBuildingFaceNode = CreateFaceNode();
        const float q1[3] = {0, 0, 0}, q2[3] = {0, -50, 0}, q3[3] = {100, -50, 0}, q4[3] = {100, 0, 0};
        BuildPreviewQuadFace(q1, q2, q3, q4, 0);
        ASSERT_NE(gBuildingFaceNode->firstFragment, nullptr);
    }
    void TearDown() override {
        FreeFaceNode(gBuildingFaceNodeFreeable());
        for (OpeningRecord* r : records_) std::free(r);
        Preview::TearDown();
    }
    // Takes the node out of the global and frees two arrays of each fragment, nulling the pointers
    // so they cannot be freed twice. The caller passes the node on to FreeFaceNode. With no node
    // the loop is skipped and null is returned.
    static FaceNode* gBuildingFaceNodeFreeable() {
        FaceNode* node = gBuildingFaceNode;
        gBuildingFaceNode = nullptr;
        for (FaceFragment* f = node ? node->firstFragment : nullptr; f; f = f->next) {
            std::free(f->sourceVertices), std::free(f->screenPoints);
            f->sourceVertices = nullptr, f->screenPoints = nullptr;
        }
        return node;
    }
    // Builds an opening tied to the wall's first segment by its two end points. The distance is to
    // the centre: 30 with width 10 covers 25 to 35.
    void AddOpening(uint16_t type, float centre, float width, float height, float sill) {
        ObjectRecord* o = MakePlainObject(type, 0, {{0, 0, 0}}, 0, layers_[1]);
        // The object was created in a layer but must hang from the wall alone, not stand in two
        // lists.
        UnlinkObjectForTest(o, layers_[1]);
        auto* r = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
        r->openingType = type;
        r->startWallPoint = wall_->firstPoint;
        r->endWallPoint = wall_->firstPoint->next;
        r->startDistance = centre, r->width = width, r->height = height, r->sillHeight = sill;
        o->typeData = r;
        // Walking the links rather than the objects handles an empty child list too, and keeps the
        // openings in the order they were added.
        ObjectRecord** link = &wall_->firstChild;
        while (*link) link = &(*link)->next;
        *link = o;
        o->parent = wall_;
    }
    FaceFragment* Face() const { return gBuildingFaceNode->firstFragment; }
    // z is left out because the wall and its face lie at z = 0; the marker is added as a third
    // number so that hidden edges are compared as well.
    std::vector<std::vector<float>> Outline() const {
        std::vector<std::vector<float>> out;
        for (int32_t i = 0; i < Face()->sourceCount; ++i) {
            const FaceVertex& v = Face()->sourceVertices[i];
            out.push_back({v.x, v.y, float(v.edgeMarker)});
        }
        return out;
    }
    // Works only for the first object of the layer. That holds here because each opening is taken
    // out right after it is created, in a layer that has no others.
    static void UnlinkObjectForTest(ObjectRecord* o, LayerRecord* layer) {
        layer->firstObject = o->next;
        if (o->next) o->next->prev = nullptr;
        o->next = o->prev = nullptr;
        o->layer = nullptr;
    }

    ObjectRecord* wall_ = nullptr;
    std::vector<OpeningRecord*> records_;
};

// The door is cut as a notch from the bottom edge: 25 to 35 wide and up to -40. The window spans
// 60 to 80, from the sill at -15 to -25, and is joined to the bottom edge by a seam walked twice.
// Marker -1 sits where each pass over the seam begins, so neither is drawn. The count is 4 corners
// + 4 + 7 = 15.
TEST_F(PreviewWall, DoorAddsAFourPointNotchAndAWindowAHoleWithItsSeam) {
    AddOpening(ObjWindow, 70, 20, 10, 15);
    AddOpening(ObjDoor, 30, 10, 40, 0);
    CutPreviewWallOpenings(nullptr, wall_, wall_->firstPoint, 0, Face());
    const std::vector<std::vector<float>> expected = {
        {0, -50, 0},   {100, -50, 0}, {100, 0, 0},                                  // corners 2, 3, 4
        {25, 0, 0},    {25, -40, 0},  {35, -40, 0},  {35, 0, 0},                    // door
        {60, 0, -1},   {60, -15, 0},  {60, -25, 0},  {80, -25, 0}, {80, -15, 0},    // window
        {60, -15, -1}, {60, 0, 0},    {0, 0, 0},                                    // seam back, corner 1
    };
    EXPECT_EQ(Outline(), expected);
    EXPECT_EQ(Face()->vertexCount, 15);
    // Clipping can only double the count; the arrays keep room for it.
    gPerspectiveOn = 1;
    gPerspectiveDistance = 30.0f;
    // Turned this way, the wall's length runs in depth, so its long edges and the cuts in them
    // have to be clipped.
    gViewTrig[kTrigCosTurn] = 0.0f, gViewTrig[kTrigSinTurn] = 1.0f;  // the wall runs through the eye
    gViewCentre[2] = 0;
    ProjectFloorPreviewFaces(gBuildingFaceNode);
    EXPECT_LE(Face()->vertexCount, 30);
}

// The same door that is cut for index 0 is ignored for index 1. A null face must be accepted too,
// without touching the existing one.
TEST_F(PreviewWall, OpeningsOfOtherSegmentsAndMissingFacesChangeNothing) {
    AddOpening(ObjDoor, 30, 10, 40, 0);
    CutPreviewWallOpenings(nullptr, wall_, wall_->firstPoint, 1, Face());
    EXPECT_EQ(Face()->sourceCount, 4);
    CutPreviewWallOpenings(nullptr, wall_, wall_->firstPoint, 0, nullptr);
    EXPECT_EQ(Face()->sourceCount, 4);
}

// The cut lies one unit in front of the eye, at 100 - 1 = 99, and takes place even with
// gPerspectiveOn at 0. The function appends to the output, raises the count and moves the previous
// point on to the end of the edge, so calls can be chained.
TEST(PreviewClip, EdgesBehindTheEyeAreDroppedAndTheCapacityHolds) {
    SetIdentityCamera();
    gPerspectiveOn = 0;
    gPerspectiveDistance = 100.0f;
    FaceVertex out[4] = {};
    int32_t count = 0;
    float previous[3] = {0, 0, 0};
    const float across[3] = {10, 0, 200};  // through the eye plane at z 99
    ClipPreviewEdge(out, &count, previous, across, 4, -1);
    EXPECT_EQ(count, 1);  // end cut: the cut end only
    EXPECT_FLOAT_EQ(out[0].z, 99.0f);
    EXPECT_EQ(out[0].edgeMarker, -1);
    const float back[3] = {0, 0, 10};  // from behind the eye: the cut start, then the end
    // This works because the first call left the previous point at z = 200, behind the eye. Coming
    // back needs two vertices: the cut at 99 and the end at 10.
    ClipPreviewEdge(out, &count, previous, back, 4, 0);
    EXPECT_EQ(count, 3);
    EXPECT_FLOAT_EQ(out[1].z, 99.0f);
    EXPECT_FLOAT_EQ(out[2].z, 10.0f);
    const float far[3] = {0, 0, 300};
    float behind[3] = {0, 0, 400};
    ClipPreviewEdge(out, &count, behind, far, 4, 0);  // wholly behind
    EXPECT_EQ(count, 3);
    float from[3] = {0, 0, 500};
    const float near[3] = {0, 0, 0};
    // The edge would add a cut and an end, but with three of four places taken just one is stored.
    // The array is never written past its capacity.
    ClipPreviewEdge(out, &count, from, near, 4, 0);  // two points, room for one
    EXPECT_EQ(count, 4);
    // Both edges now lie wholly in front of the eye and would add a vertex each; the full array
    // drops them and the count stays at 4.
    for (const float* p : {near, near}) ClipPreviewEdge(out, &count, from, p, 4, 0);
    EXPECT_EQ(count, 4);
}

TEST_F(Preview, FreeingEmptiesTheListsAndFragmentsTooSmallAreNotDrawn) {
    Square(layers_[0], 0, 0, 0, 1);
    Square(layers_[1], 0, 0, 0, 1);
    // Two points enclose no area. The outline still gets a node in its list, but projection leaves
    // it disabled, so it is never painted.
    ObjectRecord* line = MakePlainObject(ObjPolygon, 1, {{0, 0, 0}, {5, 5, 0}}, 0, layers_[2]);
    line->hasSurface = 1;
    BuildFloorPreviewLists(nullptr, layers_[0]);
    for (int i = 0; i < 3; ++i) ASSERT_NE(g_floorFaceLists[i], nullptr) << i;
    ProjectFloorPreviewFaces(g_floorFaceLists[2]);
    EXPECT_FALSE(g_floorFaceLists[2]->enabled);
    // Wholly outside the cull rectangle.
    gViewCentre[0] = 1000.0f;
    ProjectFloorPreviewFaces(g_floorFaceLists[0]);
    EXPECT_FALSE(g_floorFaceLists[0]->enabled);
    FreeFloorPreviewLists();
    // The heads must be null after freeing, because later builds and a second free, such as the
    // one in TearDown, start from them.
    for (FaceNode* list : g_floorFaceLists) EXPECT_EQ(list, nullptr);
}

}  // namespace
