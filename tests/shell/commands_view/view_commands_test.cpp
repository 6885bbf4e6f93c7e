/*
 * Sends view, rendering, grid, toolbox and caption commands by id to a running workbench and
 * checks what they leave in the settings record, the view globals and the windows. Tables pair an
 * id with its expected results, and a loop puts the affected state at known values, calls Command
 * and compares. Where a loop does not reset something, the state carries over to the next command,
 * so the order of rows and steps is part of the test.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "model/camera.h"
#include "model/design_reader.h"
#include "render3d/render_window.h"
#include "shell/command_fixture.h"
#include "shell/view_state.h"

namespace {

using ViewCommands = Workbench;

// Asked for after each command and never cached, so an expected zoom uses the size the view has at
// that moment.
SIZE ViewSize() {
    RECT r;
    GetClientRect(gActiveDesignView, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Each view angle also refits the zoom to the width alone: extents -500 to 300 span 800, so a view
// 1000 pixels wide must end at 1000 / 800 = 1.25.
TEST_F(ViewCommands, EachViewAngleSetsPlaneMarkerCameraAndZoom) {
    struct Case {
        UINT id;
        int16_t plane;
        size_t marker;  // offset of the plane's origin-marker flag
        float tilt, turn;
        uint8_t perspective, show3DToolsAfter;
    } cases[] = {
        {5149, 2, 24, 90, 0, 0, 0},   {5150, 2, 24, 270, 0, 0, 0},  {5151, 3, 26, 0, 270, 0, 0},
        {5152, 3, 26, 0, 90, 0, 0},   {5153, 1, 25, 0, 0, 0, 0},    {5154, 1, 25, 0, 180, 0, 0},
        {5225, 2, 24, 90, 0, 1, 1},   {5226, 2, 24, 270, 0, 1, 1},  {5227, 3, 26, 0, 270, 1, 1},
        {5228, 3, 26, 0, 90, 1, 1},   {5229, 1, 25, 0, 0, 1, 1},    {5230, 1, 25, 0, 180, 1, 1},
    };
    // Looks at the settings record as raw bytes, so one loop can check all three marker flags by
    // offset. The numbers 24 to 26 in the table therefore depend on the record's layout.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(settings);
    for (const Case& c : cases) {
        // Cleared for each case, because a marker left on by the previous plane would look like a
        // second one set by this command.
        settings->originMarkerY = settings->originMarkerZ = settings->originMarkerX = 0;
        settings->extentLeft = -500.0f;
        settings->extentRight = 300.0f;
        settings->zoom = 3.0f;
        gShow3DTools = 1;
        gPerspectiveScale = 6.0f;
        Command(c.id);
        // The unary plus hands the macro a temporary copy, so its reference does not bind to the
        // field inside the record, and a one-byte field prints as a number.
        EXPECT_EQ(+settings->drawingPlane, c.plane) << c.id;
        for (size_t offset : {24u, 25u, 26u}) EXPECT_EQ(bytes[offset], offset == c.marker ? 1 : 0) << c.id;
        EXPECT_EQ(gViewTilt, c.tilt) << c.id;
        EXPECT_EQ(gViewTurn, c.turn) << c.id;
        EXPECT_EQ(gPerspectiveOn, c.perspective) << c.id;
        EXPECT_EQ(gPerspectiveScale, 1.0f) << c.id;
        EXPECT_EQ(gShow3DTools, c.show3DToolsAfter) << c.id;
        EXPECT_FLOAT_EQ(+settings->zoom, float(ViewSize().cx) / 800.0f) << c.id;
        // Only the flat views map back to their own id; the perspective ones share their angles
        // but are not told apart by GetCurrentViewCommand.
        if (!c.perspective) {
            EXPECT_EQ(GetCurrentViewCommand(), c.id) << c.id;
        }
    }
}

// A zero or negative extent must not reach the zoom. The view angles then leave 2.5 alone, while
// 5012 has already reset the zoom to 1 before it finds that the larger extent plus 20 is not
// positive: -30 and -40 give -30 + 20 = -10.
TEST_F(ViewCommands, ZoomStaysWhenTheExtentsGiveNoUsableRatio) {
    struct Case {
        UINT id;
        float left, right, top, bottom;
        float zoom;  // Zoom to fit keeps the zoom of its reset
    } cases[] = {
        {5149, 100, 100, -50, 50, 2.5f},   // equal x extents
        {5153, 200, -200, -50, 50, 2.5f},  // crossed x extents
        {5012, 0, -20, 0, -20, 1.0f},      // size + 20 is 0
        {5012, 0, -30, 0, -40, 1.0f},      // below 0
    };
    for (const Case& c : cases) {
        settings->extentLeft = c.left;
        settings->extentRight = c.right;
        settings->extentTop = c.top;
        settings->extentBottom = c.bottom;
        settings->zoom = 2.5f;
        Command(c.id);
        EXPECT_EQ(+settings->zoom, c.zoom) << c.id << " " << c.left;
        EXPECT_TRUE(std::isfinite(gViewCentre[1])) << c.id;
    }
}

// The larger extent, 300, plus a margin of 20 is fitted to the height, so a view 640 pixels high
// gets zoom 2. The camera values set here differ from the reset ones, which shows that the reset
// really ran.
TEST_F(ViewCommands, ZoomToFitFitsTheLargerExtentToTheHeightAfterAReset) {
    settings->extentLeft = -100.0f;
    settings->extentRight = 100.0f;  // x extent 200
    settings->extentTop = -150.0f;
    settings->extentBottom = 150.0f;  // z extent 300
    settings->cameraTilt = 5.0f;
    gSaved3DZoom = 4.0f;
    Command(5012);
    EXPECT_FLOAT_EQ(+settings->zoom, float(ViewSize().cy) / 320.0f);
    EXPECT_EQ(gSaved3DZoom, 1.0f);
    EXPECT_EQ(+settings->cameraTilt, 20.0f);
    EXPECT_EQ(gViewTilt, 20.0f);
    EXPECT_EQ(gViewTurn, 330.0f);
    EXPECT_EQ(gPerspectiveOn, 1);
}

// 5155 takes its angles from the settings and its zoom from gSaved3DZoom, and drops the layer that
// the view was limited to.
TEST_F(ViewCommands, ProjectionCommands) {
    settings->cameraTilt = 12.0f;
    settings->cameraTurn = 34.0f;
    gSaved3DZoom = 1.5f;
    gActiveDocument->viewLayer = gActiveDocument->firstLayer;
    Command(5155);
    EXPECT_EQ(gViewTilt, 12.0f);
    EXPECT_EQ(gViewTurn, 34.0f);
    EXPECT_EQ(+settings->zoom, 1.5f);
    EXPECT_EQ(gPerspectiveOn, 1);
    EXPECT_EQ(gActiveDocument->viewLayer, nullptr);
    EXPECT_EQ(GetCurrentViewCommand(), 5179);

    // Moves the zoom away from the saved 1.5, so that its return proves 5162 reads gSaved3DZoom
    // again. The angles now come from the command and not from the camera settings, which still
    // hold 12 and 34.
    settings->zoom = 3.0f;
    Command(5162);
    EXPECT_EQ(gViewTilt, 20.0f);
    EXPECT_EQ(gViewTurn, 330.0f);
    EXPECT_EQ(+settings->zoom, 1.5f);
    EXPECT_EQ(gPerspectiveOn, 0);
    EXPECT_EQ(GetCurrentViewCommand(), 5162);

    Command(5161);
    EXPECT_EQ(gPerspectiveOn, 1);
    Command(5160);
    EXPECT_EQ(gPerspectiveOn, 0);
    for (auto [id, distance] : {std::pair{5232u, 400.0f}, {5233u, 800.0f}, {5231u, 600.0f}}) {
        Command(id);
        EXPECT_EQ(gPerspectiveDistance, distance) << id;
    }
}

// Starting from style 1 shows that the second press does not go back to the style in use before
// the first: it ends at 6.
TEST_F(ViewCommands, SeethraTwiceEndsTexturedWithSeeThroughOff) {
    Command(5163);
    ASSERT_EQ(+settings->renderStyle, 1);
    Command(5325);
    EXPECT_EQ(gSeeThrough, 1);
    EXPECT_EQ(+settings->renderStyle, 7);
    EXPECT_EQ(+settings->viewMode, 2);
    Command(5325);
    EXPECT_EQ(gSeeThrough, 0);
    EXPECT_EQ(+settings->renderStyle, 6);
    EXPECT_EQ(+settings->viewMode, 2);
}

TEST_F(ViewCommands, StylesSwitchModeAndTheTextureCatalogue) {
    struct Case {
        UINT id;
        int16_t style, viewMode;
        uint16_t catalogueAfter;  // from textures (2)
    } cases[] = {
        {5164, 2, 2, 1}, {5165, 3, 2, 1}, {5166, 4, 2, 1}, {5167, 5, 2, 1}, {5224, 6, 2, 2}, {5163, 1, 1, 2},
    };
    for (const Case& c : cases) {
        // Starts in the opposite mode, so a command that left the mode alone would fail.
        settings->viewMode = c.viewMode == 2 ? 1 : 2;
        settings->gridMode = 2;
        gCatalogueKind = 2;
        gSeeThrough = 1;
        Command(c.id);
        EXPECT_EQ(+settings->renderStyle, c.style) << c.id;
        EXPECT_EQ(+settings->viewMode, c.viewMode) << c.id;
        EXPECT_EQ(gCatalogueKind, c.catalogueAfter) << c.id;
        if (c.viewMode == 2) {
            EXPECT_EQ(+settings->gridMode, 0) << c.id;  // rendering mode drops the grid mode
        }
        if (c.id == 5163 || c.id == 5224) {
            EXPECT_EQ(gSeeThrough, 0) << c.id;
        }
    }
}

// Point selection belongs to mode 1, so the switch to mode 2 has to end it too.
TEST_F(ViewCommands, RenderingModeLeavesPointSelection) {
    gPointSelectionMode = 1;
    settings->viewMode = 1;
    Command(5211);
    EXPECT_EQ(+settings->viewMode, 2);
    EXPECT_EQ(gPointSelectionMode, 0);
}

TEST_F(ViewCommands, FinalQualityLevelsSetThePasses) {
    for (auto [id, passes] : {std::pair{5291u, 4}, {5292u, 8}, {5293u, 15}, {5294u, 24}}) {
        Command(id);
        EXPECT_EQ(gFinalQualityPasses, passes) << id;
    }
}

TEST_F(ViewCommands, DrawingPlanesAndTheirOriginMarkers) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(settings);
    // 5239 has to stay last: the steps after the loop need plane 2 current and its marker on.
    for (auto [id, plane, marker] : {std::tuple{5240u, 1, 25u}, {5241u, 3, 26u}, {5239u, 2, 24u}}) {
        settings->originMarkerY = settings->originMarkerZ = settings->originMarkerX = 0;
        Command(id);
        EXPECT_EQ(+settings->drawingPlane, plane) << id;
        EXPECT_EQ(bytes[marker], 1) << id;
    }
    // On the floor plane the floor's marker cannot be switched off; the front one toggles.
    for (int i = 0; i < 3; ++i) {
        Command(5220);
        EXPECT_EQ(+settings->originMarkerY, 1) << i;
    }
    settings->originMarkerZ = 0;
    Command(5221);
    EXPECT_EQ(+settings->originMarkerZ, 1);
    Command(5221);
    EXPECT_EQ(+settings->originMarkerZ, 0);
}

// Pressing the switch of the grid already shown hides it, while pressing the other one changes the
// kind and keeps the grid visible. From mode 1, 5215 gives visible 1 and mode 2; a second 5215
// would give 0 and 0.
TEST_F(ViewCommands, GridSwitchesToggle) {
    struct Step {
        UINT id;
        uint8_t visible;
        uint16_t mode;
    } steps[] = {{5215, 1, 2}, {5215, 0, 0}, {5216, 1, 1}, {5215, 1, 2}, {5216, 1, 1}, {5216, 0, 0}};
    settings->viewMode = 2;
    settings->gridVisible = 0;
    settings->gridMode = 0;
    for (const Step& s : steps) {
        Command(s.id);
        EXPECT_EQ(+settings->viewMode, 1) << s.id;
        EXPECT_EQ(+settings->gridVisible, s.visible) << s.id;
        EXPECT_EQ(+settings->gridMode, s.mode) << s.id;
    }
    // Remembers the values found, so the three toggles are checked whatever the state was. The
    // comparison with the negated value works for flags that hold 0 or 1.
    const uint8_t grid = settings->gridVisible, snap = settings->snapToGrid, ticks = settings->rulerTicks;
    Command(5044);
    Command(5045);
    Command(5238);
    EXPECT_EQ(+settings->gridVisible, !grid);
    EXPECT_EQ(+settings->snapToGrid, !snap);
    EXPECT_EQ(+settings->rulerTicks, !ticks);
}

// Two ids can drive one toolbox, as 5067 and 5080 do with bit 1. The visibility bit and the real
// window must agree after each press, and the second press gives the next row the state this one
// started with.
TEST_F(ViewCommands, ToolboxSwitchesHideAndShow) {
    struct Case {
        UINT id;
        HWND box;
        uint32_t bit;
    } cases[] = {
        {5067, gSelectToolbox, 1}, {5080, gSelectToolbox, 1}, {5068, gDesignToolbox, 2},
        {5081, gDesignToolbox, 2}, {5070, gViewingToolbox, 8}, {5083, gViewingToolbox, 8},
        {5234, gArrangeToolbox, 32},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.box, nullptr) << c.id;
        const bool shown = (gToolboxVisibility & c.bit) != 0;
        Command(c.id);
        EXPECT_EQ((gToolboxVisibility & c.bit) != 0, !shown) << c.id;
        EXPECT_EQ(IsWindowVisible(c.box) != 0, !shown) << c.id;
        Command(c.id);
        EXPECT_EQ((gToolboxVisibility & c.bit) != 0, shown) << c.id;
        EXPECT_EQ(IsWindowVisible(c.box) != 0, shown) << c.id;
    }
}

// The readouts must be showing at the start, or the first press would show them and shrink the
// windows. The client's top stays put, so the 22 pixels are gained at its bottom edge.
TEST_F(ViewCommands, HidingTheReadoutsMakesClientAndSymbolBar22PixelsTaller) {
    ASSERT_TRUE(gToolboxVisibility & 16);
    const RECT client = ChildRect(gMdiClientWnd), bar = ChildRect(gSymBarWnd);
    Command(5071);
    EXPECT_FALSE(IsWindowVisible(gReadoutBar));
    RECT r = ChildRect(gMdiClientWnd);
    EXPECT_EQ(r.bottom - r.top, client.bottom - client.top + 22);
    EXPECT_EQ(r.top, client.top);
    r = ChildRect(gSymBarWnd);
    EXPECT_EQ(r.bottom - r.top, bar.bottom - bar.top + 22);
    Command(5071);
    EXPECT_TRUE(IsWindowVisible(gReadoutBar));
    r = ChildRect(gMdiClientWnd);
    EXPECT_EQ(r.bottom - r.top, client.bottom - client.top);
    r = ChildRect(gSymBarWnd);
    EXPECT_EQ(r.bottom - r.top, bar.bottom - bar.top);
}

TEST_F(ViewCommands, DesignToolsAndCatalogues) {
    Command(5258);
    EXPECT_EQ(gShow3DTools, 0);
    Command(5259);
    EXPECT_EQ(gShow3DTools, 1);

    // Kind 3 is neither result, so both catalogue commands have to change it.
    gCatalogueKind = 3;
    Command(5235);
    EXPECT_EQ(gCatalogueKind, 1);
    Command(5163);
    Command(5236);  // textures need a rendered style: the view becomes textured
    EXPECT_EQ(gCatalogueKind, 2);
    EXPECT_EQ(+settings->renderStyle, 6);
}

// Counts direct children only, walking from the topmost one down; a box without children gives 0.
int ChildCount(HWND box) {
    int count = 0;
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++count;
    return count;
}

// The child counts are checked first because the expected tool depends on them. With six buttons
// listed newest first, the third is number 4 in order of making, and tools count from 200, which
// gives 203.
TEST_F(ViewCommands, ToolButtonWalksPressOnlyTheThirdChildOfTheSelectToolbox) {
    ASSERT_EQ(ChildCount(gSelectToolbox), 6);
    ASSERT_EQ(ChildCount(gViewingToolbox), 1);
    for (UINT id : {5191u, 5204u, 5205u, 5206u, 5190u, 5189u}) {
        Command(id);
        Pump();
        EXPECT_EQ(gCurrentTool, 200) << id;  // no button reached
    }
    // The layer lists the newest child first: the third child is the fourth button made, Extrude.
    Command(5180);
    Pump();
    EXPECT_EQ(gCurrentTool, 203);
}

// The command id itself is stored as the caption mode. The caption belongs to the view's parent
// window, and depending on the mode it is built from the file name, the plane, both, or the name
// of the current layer.
TEST_F(ViewCommands, CaptionKinds) {
    gActiveDocument->filePath = static_cast<char*>(std::calloc(32, 1));
    std::strcpy(gActiveDocument->filePath, "chair.ZOB");
    HWND document = GetParent(gActiveDesignView);
    for (auto [id, caption] : {std::pair{5101u, "chair.ZOB (X-Y)"}, {5102u, "X-Y"}, {5103u, "Untitled"},
                               {5100u, "chair.ZOB"}}) {
        Command(id);
        EXPECT_EQ(+settings->captionMode, int16_t(id));
        char text[64] = "";
        GetWindowText(document, text, sizeof text);
        EXPECT_STREQ(text, caption) << id;
    }
}

}  // namespace
