/*
 * Sends edit commands and keys to a frame with one new design, then checks the objects, settings
 * and globals they leave behind. EditCommands and KeyboardCommands are two names for the same
 * fixture. Rectangles go into the current layer, selected unless a test says otherwise, and
 * Positions takes a snapshot that ExpectMovedBy compares after the command. Command returns only
 * when the frame has handled the message, so keys meant for a dialog must be queued before it.
 */
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "model/arrange.h"
#include "model/clipboard.h"
#include "model/object_ops.h"
#include "model/units.h"
#include "shell/command_fixture.h"

namespace {

using EditCommands = Workbench;

// At namespace scope the array behind an initializer_list lives as long as the list itself, so the
// tests can share this one.
const std::initializer_list<Vec3> kFloorRectangle = {{0, 0, 0}, {40, 0, 0}, {40, 0, 30}, {0, 0, 30}};

// Copies the coordinates in list order, so the result stays as it was when a command later moves
// the points in place.
std::vector<Vec3> Positions(const ObjectRecord* object) {
    std::vector<Vec3> positions;
    for (const PointRecord* p = object->firstPoint; p; p = p->next)
        positions.push_back({p->position[0], p->position[1], p->position[2]});
    return positions;
}

void ExpectMovedBy(const ObjectRecord* object, const std::vector<Vec3>& from, Vec3 by) {
    const std::vector<Vec3> now = Positions(object);
    // Stops before the loop could index past the shorter list. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(now.size(), from.size());
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_NEAR(now[i].x, from[i].x + by.x, 1e-3) << i;
        EXPECT_NEAR(now[i].y, from[i].y + by.y, 1e-3) << i;
        EXPECT_NEAR(now[i].z, from[i].z + by.z, 1e-3) << i;
    }
}

// The tests look for a pasted object at the end of the layer's list. An empty layer gives null.
ObjectRecord* LastObject() {
    ObjectRecord* last = gActiveDocument->currentLayer->firstObject;
    while (last && last->next) last = last->next;
    return last;
}

TEST_F(EditCommands, CopyPastesAwayAndCutPastesInPlace) {
    ASSERT_EQ(+settings->drawingPlane, 2);  // the floor: x and z
    ObjectRecord* original = AddRectangle(kFloorRectangle);
    const std::vector<Vec3> at = Positions(original);

    Command(19);
    EXPECT_EQ(gPasteOffset, 36.0f);
    Command(20);
    ASSERT_EQ(ObjectCount(), 2);
    // Copy set the offset to 36, and paste applies it along the two axes of the current plane, so
    // y stays. The selection passes to the new object, which is why the cut below takes the copy
    // and not the original.
    ExpectMovedBy(LastObject(), at, {36, 0, 36});
    EXPECT_TRUE(IsObjectSelected(LastObject()));
    EXPECT_FALSE(IsObjectSelected(original));

    Command(18);  // cuts the pasted copy
    EXPECT_EQ(gPasteOffset, 0.0f);
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Layer()->firstObject, original);
    Command(20);
    ASSERT_EQ(ObjectCount(), 2);
    // In place means where the copy stood when it was cut, still 36 away from the original; the
    // offset of 0 adds nothing.
    ExpectMovedBy(LastObject(), at, {36, 0, 36});

    Command(5199);  // Clear takes the selection only
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Layer()->firstObject, original);
}

TEST_F(EditCommands, FlipAndMirrorTurnAroundTheSelectionCentreOfThePlane) {
    AddRectangle({{10, -40, 100}, {50, -40, 100}, {50, -10, 160}, {10, -10, 160}});
    struct Case {
        // The box spans x 10 to 50, y -40 to -10 and z 100 to 160, so its centre is (30, -25,
        // 130). Plane 1 takes x and y from it, plane 2 x and z, plane 3 z and y.
        int16_t plane;
        UINT command;
        float u, v;
    } cases[] = {
        {1, 5034, 30, -25}, {2, 5035, 30, 130}, {3, 5034, 130, -25}, {3, 5008, 130, -25}, {1, 5138, 30, -25},
    };
    for (const Case& c : cases) {
        settings->drawingPlane = c.plane;
        // Several rows expect the same centre, so the old one is wiped to show that this command
        // computed it.
        gMirrorCentre[0] = gMirrorCentre[1] = 0.0f;
        Command(c.command);
        EXPECT_FLOAT_EQ(gMirrorCentre[0], c.u) << c.plane << " " << c.command;
        EXPECT_FLOAT_EQ(gMirrorCentre[1], c.v) << c.plane << " " << c.command;
        // A flip twice and a mirror's copy leave the original box where it was.
        if (c.command == 5034 || c.command == 5035) Command(c.command);
        // Leaves only the original selected, the first in the list, so that a mirrored copy cannot
        // shift the centre of the next row.
        SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
        SetObjectSelection(Layer()->firstObject, SelSelect, 0);
    }
    EXPECT_EQ(ObjectCount(), 3);  // the two mirrored copies
}

TEST_F(EditCommands, GroupNeedsTwoObjectsAndRefusesDeepNesting) {
    ObjectRecord* a = AddRectangle(kFloorRectangle);
    // With a single object selected the command changes nothing.
    Command(5025);
    EXPECT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Layer()->firstObject, a);

    AddRectangle({{100, 0, 0}, {140, 0, 0}, {140, 0, 30}, {100, 0, 30}});
    Command(5025);
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Layer()->firstObject->type, ObjGroup);
    Command(5026);
    EXPECT_EQ(ObjectCount(), 2);

    // 25 groups in one tree may be grouped; 26 are refused.
    for (int depth : {25, 26}) {
        while (Layer()->firstObject) FreeObject(Layer()->firstObject);
        ObjectRecord* top = AddRectangle(kFloorRectangle);
        for (int i = 0; i < depth; ++i) {
            // Each pass wraps the tree built so far in one more group, so depth passes give depth
            // nested groups. gNewGroup is emptied so that no pass starts with the group of the one
            // before.
            gNewGroup = nullptr;
            top = GroupObject(top);
        }
        AddRectangle({{100, 0, 0}, {140, 0, 0}, {140, 0, 30}, {100, 0, 30}});
        ASSERT_EQ(ObjectCount(), 2);
        for (UINT id : {5025u, 5246u}) {
            SetSelectionAll(gActiveDocument->firstLayer, SelSelect, 0);
            Command(id);
            EXPECT_EQ(ObjectCount(), depth == 25 ? 1 : 2) << depth << " " << id;
            // Ungrouping brings back two top-level objects for the second command. A refused
            // grouping left both in place.
            if (ObjectCount() == 1) Command(5026);
        }
    }
}

// Typed into the chooser's focused channel fields.
void Type(const std::string& text) {
    // Tab, Return and Escape are translated; any other character is passed as its own code. That
    // works for digits, whose virtual key codes equal their ASCII codes, but not for lower-case
    // letters.
    for (char c : text) Answer({WORD(c == '\t' ? VK_TAB : c == '\r' ? VK_RETURN : c == '\x1b' ? VK_ESCAPE : c)});
}

TEST_F(EditCommands, ColourCommandsRoundTripThroughTheChooser) {
    ObjectRecord* object = AddRectangle(kFloorRectangle);
    auto set = [](uint16_t* at, uint16_t r, uint16_t g, uint16_t b) { at[0] = r, at[1] = g, at[2] = b; };
    // Channels in from c / 257, out as c * 257.
    set(settings->commonProperties.colourA, 100 * 257 + 200, 50 * 257, 255 * 257);
    // Return alone accepts the colour as offered. The first channel is 100 * 257 + 200 = 25900,
    // which divides down to 100 and comes back as 25700, so the extra 200 is lost.
    Type("\r");
    Command(5019);
    for (const uint16_t* c : {settings->colourA, settings->colourC, object->colourA, object->colourC}) {
        EXPECT_EQ(c[0], 100 * 257);
        EXPECT_EQ(c[1], 50 * 257);
        EXPECT_EQ(c[2], 255 * 257);
    }

    Type("10\t20\t30\r");
    Command(5134);
    for (const uint16_t* c : {settings->colourC, settings->commonProperties.colourC, object->colourC}) {
        EXPECT_EQ(c[0], 10 * 257);
        EXPECT_EQ(c[1], 20 * 257);
        EXPECT_EQ(c[2], 30 * 257);
    }
    EXPECT_EQ(settings->commonProperties.sameColourC, 1);
    // Command 5019 set both colours, while 5134 changes colourC and leaves colourA alone.
    EXPECT_EQ(object->colourA[0], 100 * 257);

    set(settings->backgroundColour, 1, 2, 3);
    Type("7\t8\t9\x1b");  // Cancel
    Command(5030);
    // Still exactly 1: had Cancel written the offered colour back, 1 / 257 would have made it 0.
    EXPECT_EQ(settings->backgroundColour[0], 1);
    Type("7\t8\t9\r");
    Command(5030);
    EXPECT_EQ(settings->backgroundColour[0], 7 * 257);
    EXPECT_EQ(settings->backgroundColour[2], 9 * 257);
}

TEST_F(EditCommands, ObjectSizeWithNothingSelectedExplains) {
    Answer({VK_RETURN});
    Command(5137);
    EXPECT_EQ(gAnswer.shown, 1);
    EXPECT_EQ(gAnswer.caption, gAppTitle);
    EXPECT_TRUE(Said("Nothing is selected.  Please select an object before choosing this option."));
}

TEST_F(EditCommands, SelectionModesAndDrawingOrigin) {
    // Both start away from 1, so that the reset made by entering point selection can be seen.
    settings->viewMode = 2;
    settings->renderStyle = 6;
    Command(5250);
    EXPECT_EQ(gPointSelectionMode, 1);
    EXPECT_EQ(+settings->renderStyle, 1);
    EXPECT_EQ(+settings->viewMode, 1);
    ObjectRecord* object = AddRectangle(kFloorRectangle, 0);
    object->firstPoint->selected = 1;  // one point: object selection takes the whole object
    Command(5249);
    EXPECT_EQ(gPointSelectionMode, 0);
    for (const PointRecord* p = object->firstPoint; p; p = p->next) EXPECT_TRUE(p->selected);
    Command(5018);
    EXPECT_EQ(+settings->drawFromCentre, 1);
    Command(5223);
    EXPECT_EQ(+settings->drawFromCentre, 0);
}

TEST_F(EditCommands, NudgesMoveTheSelectionByTheNudgeDistance) {
    ObjectRecord* object = AddRectangle(kFloorRectangle);
    settings->nudgeDistance = 3.0f;
    const float step = DisplayToModel(3.0f, settings, 0);
    // With a step of zero the checks below would pass without any movement.
    ASSERT_GT(step, 0.0f);
    std::vector<Vec3> at = Positions(object);
    Command(5039);  // right
    ExpectMovedBy(object, at, {step, 0, 0});
    at = Positions(object);
    Command(5036);  // up: away from the viewer on the floor
    const std::vector<Vec3> now = Positions(object);
    // Only the size of the move is checked here, not its sign.
    EXPECT_NEAR(std::fabs(now[0].z - at[0].z), step, 1e-3);
    EXPECT_EQ(now[0].x, at[0].x);
}

using KeyboardCommands = Workbench;

TEST_F(KeyboardCommands, ArrowsNudgeAndDeleteClearsWhicheverWindowHasTheFocus) {
    ObjectRecord* object = AddRectangle(kFloorRectangle);
    settings->nudgeDistance = 2.0f;
    const float step = DisplayToModel(2.0f, settings, 0);
    HWND document = GetParent(gActiveDesignView);
    float x = object->firstPoint->position[0];
    for (HWND focus : {gSymBarWnd, gFrameWnd, document, gActiveDesignView}) {
        ASSERT_NE(focus, nullptr);
        SetFocus(focus);
        Keys({VK_RIGHT});
        EXPECT_FLOAT_EQ(object->firstPoint->position[0], x + step) << focus;
        // Two presses to the left undo the step to the right and go one further: from 0 to step,
        // then to -step. Each window therefore starts from a new x, read again below.
        Keys({VK_LEFT, VK_LEFT});
        EXPECT_FLOAT_EQ(object->firstPoint->position[0], x - step) << focus;
        x = object->firstPoint->position[0];
    }
    SetFocus(gSymBarWnd);
    Keys({VK_DELETE});
    EXPECT_EQ(ObjectCount(), 0);
}

// Sets the marks directly, without a real edit, so a test can see whether a command clears them.
void PendUndo() {
    gUndoPending = 1;
    gActiveDocument->undoAction = 7;
}

// Both marks must be cleared; one of them left standing counts as not forgotten.
bool UndoForgotten() { return !gUndoPending && gActiveDocument->undoAction == UndoNone; }

TEST_F(KeyboardCommands, DeleteForgetsUndoEvenWithNothingSelectedAndArrowsKeepIt) {
    SetFocus(gActiveDesignView);
    PendUndo();
    Keys({VK_RIGHT});
    EXPECT_FALSE(UndoForgotten());
    Keys({VK_DELETE});
    EXPECT_TRUE(UndoForgotten());
    // Delete has just cleared the marks, so they are set again for Backspace.
    PendUndo();
    Keys({VK_BACK});
    EXPECT_TRUE(UndoForgotten());
}

TEST_F(EditCommands, WhichCommandsForgetUndo) {
    struct Case {
        UINT id;
        bool forgets;
    } cases[] = {{18, true}, {21, true}, {5199, true}, {5239, true}, {5240, true}, {5241, true},
                 {19, false}, {5039, false}, {5034, false}, {5006, false}};
    for (const Case& c : cases) {
        // Cut and Clear remove the selected rectangle, so each row gets a fresh one. The marks are
        // set after adding it, directly before the command under test.
        AddRectangle(kFloorRectangle);
        PendUndo();
        Command(c.id);
        EXPECT_EQ(UndoForgotten(), c.forgets) << c.id;
    }
}

}  // namespace
