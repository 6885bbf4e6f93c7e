// The two dispatchers over a design of two visible layers, a hidden one and
// a group.
#include <cstring>
#include <functional>

#include "fixture.h"
#include "model/arrange.h"
#include "model/common_properties.h"
#include "model/dispatch.h"
#include "model/object_copy.h"
#include "model/object_ops.h"
#include "model/selection.h"

namespace {

// Sends operation codes through ApplyToAllLayers, the first family, which also reaches group
// members and a wall's openings, and through ApplyToSelectedObjects, the second, which works on
// top-level objects. The objects differ in selection, layer and nesting, so one call shows both
// what an operation reaches and what it must leave alone.
class DispatchTest : public OperationsTest {
protected:
    ObjectRecord* plain = nullptr;    // selected, first layer
    ObjectRecord* group = nullptr;    // selected group of two, first layer
    ObjectRecord* member = nullptr;   // its first member
    ObjectRecord* idle = nullptr;     // unselected, second layer
    ObjectRecord* unseen = nullptr;   // selected, hidden layer

    void SetUp() override {
        OperationsTest::SetUp();
        settings->drawingPlane = PlaneFront;
        plain = Square(0, layer, 1);
        member = Square(20, layer, 1);
        ObjectRecord* second = Square(40, layer, 1);
        // GroupObject collects into gNewGroup. Null makes the first call start a group, which it
        // returns, and the second call joins the same one. It is cleared again afterwards so that
        // later grouping does not add to this group.
        gNewGroup = nullptr;
        group = GroupObject(member);
        GroupObject(second);
        gNewGroup = nullptr;
        // Has to follow both GroupObject calls, so that the box covers both members, x from 20 to
        // 50.
        ComputeObjectBounds(group);
        idle = Square(60, upper, 0);
        unseen = Square(80, hidden, 1);
    }

    // Takes the place of a bare MakeObject call where the object also needs its bounds computed.
    ObjectRecord* Square(float x, LayerRecord* target, uint8_t selected) {
        ObjectRecord* object = MakeObject(
            ObjRectangle, 1, {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}}, selected,
            target);
        ComputeObjectBounds(object);
        return object;
    }

    // Everything an operation could change in the plain objects.
    static std::vector<float> State(const ObjectRecord* object) {
        // Flattens six object fields and eight values per point into one list, so a plain == finds
        // a change in any of them. A square gives 6 + 4 * 8 = 38 numbers; an added or removed
        // point changes the length. Of colours and tangents just one component is sampled.
        std::vector<float> state = {float(object->type), float(object->colourA[0]),
                                    float(object->colourC[0]), object->lineWidth,
                                    float(object->lineStyle), float(object->pattern)};
        for (const PointRecord* p = object->firstPoint; p; p = p->next) {
            state.insert(state.end(), {p->position[0], p->position[1], p->position[2],
                                       p->inTangent[0], p->outTangent[1], float(p->selected),
                                       float(p->capTexture), float(p->sideTexture)});
        }
        return state;
    }
};

TEST_F(DispatchTest, FirstFamilyCodesReachVisibleObjectsAndGroupMembers) {
    struct Case {
        const char* name;
        int32_t code;
        void* arg;  // kSettings: the current settings block
        std::function<bool(const ObjectRecord*)> changed;
    };
    // The table cannot hold the settings pointer itself, because the TearDown and SetUp in the
    // loop free the block and allocate another. The marker is compared by address and not read.
    void* const kSettings = &document;  // a marker, replaced per case
    float nudge = Model(2.0f);
    // The checks read plain through the captured this, so they see the objects of the latest
    // SetUp. The pattern argument 0x10007 must be cut to its low 16 bits, giving 7. Nudging up
    // lowers y by 2; nudging right takes the two first points from 0 and 20 to 2 and 22.
    std::vector<Case> cases = {
        {"colourA", CmdObjectColor, kSettings, [](auto* o) { return o->colourA[0] == 500; }},
        {"colourC", CmdObjectColorAlt, kSettings, [](auto* o) { return o->colourC[0] == 600; }},
        {"style", OpApplyDefaultStyle, kSettings, [](auto* o) { return o->lineStyle == 3; }},
        {"width", OpApplyDefaultWidth, kSettings, [](auto* o) { return o->lineWidth == 4.0f; }},
        {"pattern", OpSetPattern, NumberArg(0x10007), [](auto* o) { return o->pattern == 7; }},
        {"cap", OpSetPointCapTexture, NumberArg(9),
         [](auto* o) { return o->firstPoint->capTexture == 9; }},
        {"side", OpSetPointSideTexture, NumberArg(11),
         [](auto* o) { return o->firstPoint->sideTexture == 11; }},
        {"nudgeUp", CmdNudgeUp, kSettings,
         [=](auto* o) { return o->firstPoint->position[1] == -nudge; }},
        {"nudgeRight", CmdNudgeRight, kSettings,
         [=](auto* o) { return o->firstPoint->position[0] == (o == plain ? 0 : 20) + nudge; }},
        {"smooth", CmdSmooth, nullptr, [](auto* o) { return o->type == ObjPolygon; }},
        {"flip", CmdFlipHorizontal, nullptr,
         [](auto* o) { return o->firstPoint->position[0] > 1900.0f; }},
    };
    // Mirroring about 1000 sends x 0 to 2000 and 20 to 1980, so both pass the check above 1900
    // that no unflipped point could meet.
    gMirrorCentre[0] = 1000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs untouched objects, since an earlier code may have moved, recoloured or
        // retyped them. TearDown goes first because SetUp has already run once for this test, and
        // the last SetUp is matched by the usual TearDown.
        TearDown();
        SetUp();
        settings->colourA[0] = 500;
        settings->colourC[0] = 600;
        settings->lineStyle = 3;
        settings->lineWidth = 4;
        settings->snapToGrid = 1;
        settings->nudgeDistance = 2.0f;
        // The snapshots must come after SetUp, which has just replaced both objects.
        std::vector<float> idleBefore = State(idle);
        std::vector<float> unseenBefore = State(unseen);
        ApplyToAllLayers(document.firstLayer, 1, c.code, c.arg == kSettings ? settings : c.arg);
        // Both a top-level object and a group member must show the change, which proves that the
        // walk goes down into groups.
        EXPECT_TRUE(c.changed(plain));
        EXPECT_TRUE(c.changed(member));
        EXPECT_EQ(State(idle), idleBefore);      // not selected
        EXPECT_EQ(State(unseen), unseenBefore);  // hidden layer
    }
}

TEST_F(DispatchTest, MoveOfASelectedGroupMovesItsMembersAndRefreshesItsBox) {
    TransformRecord move{};
    // The member goes from x 20 to 25. The group's box has to follow its members, from 20..50 to
    // 25..55, although the box is stored on the group.
    move.deltaX = 5.0f;
    ApplyToAllLayers(document.firstLayer, 1, OpMove, &move);
    ExpectNear3(member->firstPoint, {25, 0, 0});
    ExpectNear3(plain->firstPoint, {5, 0, 0});
    EXPECT_FLOAT_EQ(group->bounds3D[1], 25.0f);
    EXPECT_FLOAT_EQ(group->bounds3D[4], 55.0f);
    ExpectNear3(unseen->firstPoint, {80, 0, 0});
    ExpectNear3(idle->firstPoint, {60, 0, 0});
}

TEST_F(DispatchTest, UnknownCodesChangeNothing) {
    std::vector<std::vector<float>> before;
    for (ObjectRecord* o : {plain, member, idle, unseen}) before.push_back(State(o));
    // Both dispatchers get the same codes with a valid settings block, so a code taken for a known
    // one would have real data to work with and show up in the snapshots.
    for (int32_t code : {0, 17, 5000, 6006, 9999}) {
        ApplyToAllLayers(document.firstLayer, 0, code, settings);
        ApplyToSelectedObjects(document.firstLayer, code, settings);
    }
    std::vector<std::vector<float>> after;
    for (ObjectRecord* o : {plain, member, idle, unseen}) after.push_back(State(o));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Objects(layer).size(), 2u);
}

TEST_F(DispatchTest, HiddenLayersAreSkippedByTheSecondFamilyToo) {
    settings->duplicateCount = 1;
    ApplyToSelectedObjects(document.firstLayer, CmdDuplicate, settings);
    EXPECT_EQ(Objects(layer).size(), 4u);  // plain, group and their copies
    EXPECT_EQ(Objects(hidden).size(), 1u);
    // The originals are still selected after duplicating and are deleted, while their deselected
    // copies stay. The square on the hidden layer survives although it is selected.
    ApplyToSelectedObjects(document.firstLayer, OpDelete, nullptr);
    EXPECT_EQ(Objects(hidden), std::vector<ObjectRecord*>{unseen});
    EXPECT_EQ(Objects(layer).size(), 2u);  // the unselected copies
}

TEST_F(DispatchTest, CountSelectedCountsTopLevelObjects) {
    // The operation adds to these counters and does not clear them, so they have to start at zero.
    gSelectedCount = gSingleOutlineCount = 0;
    ApplyToSelectedObjects(document.firstLayer, OpCountSelected, nullptr);
    // The plain square and the group make two. The group's members are not counted separately, nor
    // is the selected square on the hidden layer.
    EXPECT_EQ(gSelectedCount, 2u);
    EXPECT_EQ(gSingleOutlineCount, 1u);  // the group has no outline
}

TEST_F(DispatchTest, DeleteReachesDoorsOnlyThroughTheFirstFamily) {
    ObjectRecord* wall = MakeWall({{0, 0, 100}, {100, 0, 100}}, 0);
    ObjectRecord* door = MakeOpening(wall, ObjDoor, 500, 0);
    ObjectRecord* kept = MakeOpening(wall, ObjWindow, 601, 0, 0.65f, 0.85f);  // inside the jamb margins
    UpdateWallOpenings(wall);
    // Selecting one point marks the opening as selected while its wall stays unselected. The
    // window is selected too, but its locked point must keep it.
    door->firstPoint->selected = 1;
    kept->firstPoint->selected = 1;
    kept->firstPoint->locked = 1;
    ApplyToSelectedObjects(document.firstLayer, OpDelete, nullptr);
    // The second family looks at the wall, finds it unselected and does not go on to its openings.
    // The first family, below, does go on and deletes the door.
    EXPECT_EQ(Children(wall).size(), 2u);  // the wall is not selected
    ApplyToAllLayers(document.firstLayer, 0, OpDelete, nullptr);
    EXPECT_EQ(Children(wall), std::vector<ObjectRecord*>{kept});
    EXPECT_EQ(Objects(layer).back(), wall);
}

TEST_F(DispatchTest, ColourReachesWallBodiesAndOpeningParts) {
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 1, 1);
    ObjectRecord* door = MakeOpening(wall, ObjDoor, 500, 0);
    // The order matters: the bodies are made first, then the openings are placed and given the
    // parts that the loop below reads.
    RebuildWallShapes(wall);
    UpdateWallOpenings(wall);
    door->firstPoint->selected = 1;
    settings->colourA[1] = 4321;
    settings->colourC[1] = 1234;
    ApplyToAllLayers(document.firstLayer, 1, CmdObjectColor, settings);
    ApplyToAllLayers(document.firstLayer, 1, CmdObjectColorAlt, settings);
    // A wall keeps one body in typeData and the other in secondBody, and a door's parts hang on
    // its record. None of these is a child of the wall, so a colour change must follow those
    // pointers as well.
    for (ObjectRecord* o : {wall, static_cast<ObjectRecord*>(wall->typeData), wall->secondBody,
                            door, Parts(door)[0]}) {
        EXPECT_EQ(o->colourA[1], 4321);
        EXPECT_EQ(o->colourC[1], 1234);
    }
}

TEST_F(DispatchTest, RotateLeavesLinearDimensionsAndLabels) {
    for (ObjectRecord* o : {plain, member}) SetObjectSelection(o, SelDeselect, 0);
    ObjectRecord* dimension = MakeObject(ObjLinearDimension, 0, {{0, 0, 0}, {50, 0, 0}});
    ObjectRecord* label = MakeObject(ObjDimensionLabel, 1, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    ObjectRecord* line = MakeObject(ObjLine, 0, {{0, 0, 0}, {50, 0, 0}});
    TransformRecord rotate{};
    // A quarter turn. It should bring the line's far end from (50, 0, 0) to about 50 from y = 0;
    // fabs accepts either direction of turning.
    rotate.angle = 1.5707964f;
    ApplyToAllLayers(document.firstLayer, 1, OpRotate, &rotate);
    ExpectNear3(dimension->firstPoint->next, {50, 0, 0});
    ExpectNear3(label->firstPoint->next, {5, 0, 0});
    EXPECT_GT(std::fabs(line->firstPoint->next->position[1]), 40.0f);
}

TEST_F(DispatchTest, GroupDepthCheckRestartsForEachTopLevelObject) {
    // A second group of one group level on the next layer: counted alone.
    Square(0, upper, 1);
    Square(20, upper, 1);
    // Starting at the upper layer keeps the objects of the first layer out of the new group. The
    // idle square there is unselected and stays outside too.
    ApplyToSelectedObjects(upper, CmdGroup, nullptr);
    gNewGroup = nullptr;
    gGroupNestingExceeded = 0;
    gSelectedCount = 0;
    ApplyToAllLayers(document.firstLayer, 1, OpCheckGroupDepth, nullptr);
    // Two trees of one group level each give 1. A depth carried over from the first tree to the
    // second would give 2.
    EXPECT_EQ(gSelectedCount, 1u);
    EXPECT_EQ(gGroupNestingExceeded, 0);
}

TEST_F(DispatchTest, LabelCodesSetTheirRecordFields) {
    // Zero-filled, so a field that was not set would read 0 and fail its check.
    auto* record = static_cast<DimensionLabelRecord*>(std::calloc(1, sizeof(DimensionLabelRecord)));
    ObjectRecord* label = MakeObject(ObjDimensionLabel, 1, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    label->typeData = record;
    ApplyToAllLayers(document.firstLayer, 1, OpSetLabelStyleLow, NumberArg(0x12345));
    ApplyToAllLayers(document.firstLayer, 1, OpSetLabelStyleHigh, NumberArg(77));
    ApplyToAllLayers(document.firstLayer, 1, OpSetLabelOption, NumberArg(0x1FF));
    // The number is cut to the width of the field: 0x12345 leaves 0x2345 in 16 bits, and 0x1FF
    // leaves 0xFF in 8 bits.
    EXPECT_EQ(record->styleLow, 0x2345);
    EXPECT_EQ(record->styleHigh, 77);
    EXPECT_EQ(record->option, 0xFF);
    LOGFONT font = {};
    font.lfHeight = -42;
    std::strcpy(font.lfFaceName, "Arial");
    ApplyToAllLayers(document.firstLayer, 1, OpSetFont, &font);
    EXPECT_EQ(record->font.lfHeight, -42);
    EXPECT_STREQ(record->font.lfFaceName, "Arial");
}

}  // namespace

namespace {

TEST_F(DispatchTest, TextWindowCodesSwitchTheFramesWindow) {
    ObjectRecord* frame = MakeObject(ObjTextFrame, 1, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}});
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    frame->typeData = window;
    ApplyToAllLayers(document.firstLayer, 0, OpHideTextWindow, nullptr);
    // The check asks whether the window is enabled, not whether it is visible: hiding must also
    // keep it from taking input.
    EXPECT_FALSE(IsWindowEnabled(window));
    ApplyToAllLayers(document.firstLayer, 0, OpShowTextWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(window));
    // A hidden layer's frame is not reached.
    UnlinkObject(frame);
    // The frame has to be unlinked first, or it would hang in two layers' lists at once. The
    // window was enabled again just before, so it must still be enabled after the next call.
    AddObjectToLayer(frame, hidden);
    ApplyToAllLayers(document.firstLayer, 0, OpHideTextWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(DispatchTest, MergeCollectsWhatTheSelectedObjectsShare) {
    // Every selected object (the group too) has line style 6; the objects
    // that are not reached have another.
    idle->lineStyle = 9;
    unseen->lineStyle = 9;
    // Differs from the plain square's colour, so the merge has to report the colour as mixed while
    // the line style stays common.
    member->colourA[0] = 99;
    CommonPropertiesRecord record;
    InitCommonProperties(settings, &record);
    // The merge keeps its running record as bytes inside the settings block, so it is copied in
    // before the call and out after it.
    std::memcpy(&settings->commonProperties, &record, sizeof record);
    ApplyToAllLayers(document.firstLayer, 1, OpMergeCommonProperties, settings);
    std::memcpy(&record, &settings->commonProperties, sizeof record);
    // Cleared by the first object merged; the later ones are compared with what it left.
    EXPECT_EQ(record.first, 0);
    EXPECT_EQ(record.sameLineStyle, 1);
    EXPECT_EQ(record.lineStyle, 6);
    EXPECT_EQ(record.sameColourA, 0);
}

}  // namespace
