// The dialogs as the frame's commands open them, and what the frame does
// with their results.
#include <algorithm>
#include <cstring>

#include "dialog_driver.h"
#include "model/units.h"
#include "shell/command_fixture.h"
#include "shell/pointer_tool.h"

namespace {

// Sends the frame its command numbers and plays a script of keys and clicks into the dialog that
// opens, then checks what the command left behind in the settings, the objects and the tool. Open
// passes the frame as owner, so its own window is kept out of the snapshots. The dialog's result
// is dropped there, and the tests judge by the state of the design. Each call starts the driver
// afresh, so gDriver must be read before the next Open.
class FrameDialogs : public Workbench {
protected:
    void Open(UINT id, std::vector<Action> script) {
        RunScript(gFrameWnd, [id] { return int(Command(id)); }, std::move(script));
    }

    // Compares as raw memory, so a write to any field that changes its value shows up, without
    // naming the fields here.
    std::vector<unsigned char> Bytes() const {
        const auto* p = reinterpret_cast<const unsigned char*>(settings);
        return std::vector<unsigned char>(p, p + sizeof(DesignSettings));
    }
};

// Lies in the plane y = 0, 72 wide in x and 50 deep in z.
const Vec3 kFloorRectangle[] = {{100, 0, 0}, {172, 0, 0}, {172, 0, 50}, {100, 0, 50}};

TEST_F(FrameDialogs, EveryCommandOpensItsDialog) {
    AddRectangle({kFloorRectangle[0], kFloorRectangle[1], kFloorRectangle[2], kFloorRectangle[3]});
    ResetToPointerTool(1);
    const struct {
        UINT id;
        const char* caption;
    } commands[] = {
        {5007, "Duplicate Properties"}, {5040, "Nudge Distance"}, {5042, "Curve Tension"},
        {5009, "Custom Options"},       {5046, "Grid Spacing"},   {5002, "Grid Size"},
        {5260, "Set Zoom"},             {5214, "3D Lighting"},    {5099, "Layer Properties"},
        {5137, "Object Size"},          {6005, "Revolve"},        {5207, "Print"},
        {5029, "Scroll Step"},          {5011, "Drawing Scale"},  {5203, "3D Text"},
        {5213, "3D Text Depth"},
    };
    for (const auto& c : commands) {
        // Copied anew for each command, so a change is blamed on the command that made it.
        const std::vector<unsigned char> before = Bytes();
        Open(c.id, {kEscape});
        // No Snap is needed: the driver records the first screen before it queues the escape.
        EXPECT_NE(ShownWindow(gDriver.first, c.caption), nullptr) << c.id;
        EXPECT_EQ(Bytes(), before) << c.id << " cancelled";
        EXPECT_EQ(ObjectCount(), 1) << c.id;
    }
    EXPECT_EQ(gCurrentTool, 200) << "3D Text returns to the pointer";
}

TEST_F(FrameDialogs, DuplicatePropertiesMakesTheCopiesTyped) {
    AddRectangle({kFloorRectangle[0], kFloorRectangle[1], kFloorRectangle[2], kFloorRectangle[3]});
    Open(5007, {Field(11, "3"), kEnter});
    // The unary plus hands the macro a copy of the field instead of a reference to it.
    EXPECT_EQ(+settings->duplicateCount, 3);
    EXPECT_EQ(ObjectCount(), 4);
    // A refused count duplicates nothing.
    Open(5007, {Field(11, "0"), kEnter, Snap(), kEnter, kEscape});
    // Still the original and three copies. The script's second enter answers the message box, and
    // the escape then closes the dialog.
    EXPECT_EQ(ObjectCount(), 4);
}

// The floor profile turns in the front plane about a point one display unit
// left of it, and the drawing plane is the floor again.
TEST_F(FrameDialogs, RevolveTurnsTheProfile) {
    ObjectRecord* profile =
        AddRectangle({kFloorRectangle[0], kFloorRectangle[1], kFloorRectangle[2], kFloorRectangle[3]});
    settings->drawingPlane = 2;
    Open(6005, {kEnter});
    EXPECT_EQ(profile->outlineCount, 17);
    float low = 1e9f, high = -1e9f;
    // The start values lie far outside the shape, so the first point replaces both; an empty list
    // would fail the checks below.
    for (PointRecord* p = profile->firstPoint; p; p = p->next) {
        low = std::min(low, p->position[0]);
        high = std::max(high, p->position[0]);
    }
    const float axis = 100 - DisplayToModel(1, settings, 0);
    // Half a turn carries the far edge, 172 - axis away, to the same distance left of the axis.
    // With the axis at 100 - u, that is 28 - 2u.
    EXPECT_NEAR(low, axis - (172 - axis), 1e-3f);
    EXPECT_NEAR(high, 172, 1e-3f);
    EXPECT_EQ(+settings->drawingPlane, 2);
}

TEST_F(FrameDialogs, GridSizeRefitsTheView) {
    Open(5002, {Type("40"), Field(9, "40"), kEnter});
    EXPECT_EQ(+settings->gridWidth, 40.0f);
    // The extents run from the middle of the grid, so a size of 40 reaches 20 to each side.
    EXPECT_EQ(+settings->extentRight, DisplayToModel(20, settings, 0));
    EXPECT_EQ(+settings->extentBottom, DisplayToModel(20, settings, 0));
}

// The units dialog rescales every object by the new scale over the old.
TEST_F(FrameDialogs, ScaleUnitsRescaleTheDesign) {
    ObjectRecord* shape = AddRectangle({{0, 0, 0}, {72, 0, 0}, {72, 36, 0}, {0, 36, 0}}, 0);
    Open(5011, {Field(8, "2"), kEnter});
    EXPECT_EQ(+settings->drawingScale, 24.0f);
    // A scale of 24 in place of 12 doubles the lengths: 72 becomes 144 here, and 36 becomes 72 at
    // the next corner.
    EXPECT_NEAR(shape->firstPoint->next->position[0], 144.0f, 1e-3f);
    EXPECT_NEAR(shape->firstPoint->next->next->position[1], 72.0f, 1e-3f);
}

}  // namespace
