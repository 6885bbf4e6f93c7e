/*
 * Checks the tool buttons in the toolboxes round the design view: where they stand, how they are
 * painted and what a click or a mouse move does. Most tests click through queued input and then
 * read the shared tool state, namely the current tool, the active and hot buttons and the view's
 * cursor. The painting test sets that state directly and compares screen pixels with the picture
 * resources. A button's tool number is also its control id, which is how the tests find it.
 */
#include "shell/toolboxes/fixture.h"

namespace {

using ToolButtons = Desk;

TEST_F(ToolButtons, StandWhereTheFrameLaysThemOut) {
    struct Case {
        HWND* toolbox;
        // The select tools form a column: button 201 stands at left 1 and top 29 + 26 = 55. The
        // design tools form a row, where 309 stands at left 28 + 9 * 26 = 262. The library buttons
        // are two pixels wider and so are spaced 28 apart.
        uint16_t first, count;
        int x, y, dx, dy, width;
    } cases[] = {
        {&gSelectToolbox, 200, 6, 1, 29, 0, 26, 26},
        {&gViewingToolbox, 500, 1, 1, 206, 0, 26, 26},
        {&gDesignToolbox, 300, 10, 28, 2, 26, 0, 26},
        {&gLibraryToolbox, 3000, 3, 303, 2, 28, 0, 28},
    };
    for (const Case& c : cases) {
        for (uint16_t i = 0; i < c.count; ++i) {
            SCOPED_TRACE(c.first + i);
            HWND button = Button(*c.toolbox, uint16_t(c.first + i));
            ASSERT_NE(button, nullptr);
            const RECT r = ChildRect(button);
            EXPECT_EQ(r.left, c.x + i * c.dx);
            EXPECT_EQ(r.top, c.y + i * c.dy);
            EXPECT_EQ(r.right - r.left, c.width);
            EXPECT_EQ(r.bottom - r.top, 26);
            // The first window long of a button holds the address of its record.
            auto* record = reinterpret_cast<ToolButtonRecord*>(GetWindowLong(button, 0));
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->tool, c.first + i);
        }
    }
    HWND pane = GetWindow(gReadoutBar, GW_CHILD);
    ASSERT_NE(pane, nullptr);
    RECT r;
    GetWindowRect(pane, &r);
    EXPECT_EQ(r.right - r.left, 648);
    EXPECT_EQ(r.bottom - r.top, 22);
    // The arrange toolbox: its buttons after the title strip; the close box has no picture.
    EXPECT_EQ(ChildRect(Button(gArrangeToolbox, 1000)).top - ChildRect(gArrangeToolbox).top, 20);
    ASSERT_NE(Button(gArrangeToolbox, 100), nullptr);
    EXPECT_EQ(GetWindowLong(Button(gArrangeToolbox, 100), 0), 0);
    // The fixture sets the current tool to 0xFFFF and the active button to null before the
    // workbench is built, so these values were set during set-up.
    EXPECT_EQ(gCurrentTool, 200);
    EXPECT_EQ(gActiveToolButton, Button(gSelectToolbox, 200));
}

TEST_F(ToolButtons, AClickMakesTheToolCurrentWithItsCursor) {
    Command(5153);  // a 2D view: the fly-around tool then sets up the 3D view
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), cross = LoadCursor(nullptr, IDC_CROSS);
    struct Case {
        HWND* toolbox;
        uint16_t tool;
        HCURSOR cursor;
    } cases[] = {
        {&gSelectToolbox, 201, gRotateCursor}, {&gSelectToolbox, 202, arrow},
        {&gSelectToolbox, 204, gHandCursor},   {&gSelectToolbox, 205, gZoomCursor},
        {&gDesignToolbox, 300, cross},         {&gDesignToolbox, 309, cross},
        {&gSelectToolbox, 200, arrow},         {&gViewingToolbox, 500, gChopper1Cursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ClickButton(*c.toolbox, c.tool);
        EXPECT_EQ(gCurrentTool, c.tool);
        EXPECT_EQ(gActiveToolButton, Button(*c.toolbox, c.tool));
        EXPECT_EQ(ViewCursor(), c.cursor);
    }
    EXPECT_FLOAT_EQ(gViewTilt, 20.0f);
    EXPECT_FLOAT_EQ(gViewTurn, 330.0f);
    EXPECT_EQ(gPerspectiveOn, 1);
}

TEST_F(ToolButtons, ExtrudeFromA2DViewResetsTheView) {
    Command(5149);
    ASSERT_EQ(GetCurrentViewCommand(), CmdViewTop);
    ClickButton(gSelectToolbox, 203);
    EXPECT_EQ(gCurrentTool, 203);
    const uint16_t view = GetCurrentViewCommand();
    // Any of the three views that are not flat is accepted.
    EXPECT_TRUE(view == CmdViewOrthographic || view == CmdViewPerspective || view == CmdView3D) << view;
}

// The button's pixels inside its bevel, and those of a picture drawn as the button draws it.
std::vector<COLORREF> Inside(HDC dc, int width) {
    std::vector<COLORREF> out;
    // Skips the outermost pixel on every side, where the bevel is drawn. For a width of 26 this
    // leaves 24 by 24 pixels. The mask keeps the three colour bytes of each value.
    for (int y = 1; y < 25; ++y)
        for (int x = 1; x < width - 1; ++x) out.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
    return out;
}

// Draws a picture resource off the screen and reads the same inner area, so that it can be
// compared directly with a button. LR_LOADMAP3DCOLORS replaces certain greys with the system's
// button colours, so the result follows the colour scheme in use.
std::vector<COLORREF> Picture(int id, int width) {
    Canvas canvas(width, 26);
    HBITMAP image = static_cast<HBITMAP>(
        LoadImage(gInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    EXPECT_NE(image, nullptr) << id;
    DrawBitmapAt(canvas.dc(), image, 0, 0);
    // Drawing has copied the pixels to the canvas, and a bitmap loaded without LR_SHARED has to be
    // deleted by its user.
    DeleteObject(image);
    return Inside(canvas.dc(), width);
}

TEST_F(ToolButtons, PaintShowsTheImageAndBevelOfEachState) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    struct Case {
        const char* name;
        HWND* toolbox;
        uint16_t tool;
        uint16_t current;
        bool hot;
        uint8_t show3D;
        int image;
        int corner;  // the top left pixel: -1 the picture's own, else the bevel colour
    } cases[] = {
        {"current", &gSelectToolbox, 201, 201, false, 1, 1101, 1},
        {"hot", &gSelectToolbox, 202, 201, true, 1, 202, 0},
        {"plain", &gSelectToolbox, 203, 201, false, 1, 203, -1},
        {"3D design tool", &gDesignToolbox, 301, 201, false, 1, 1301, -1},
        {"3D current design tool", &gDesignToolbox, 301, 301, false, 1, 2201, 1},
        {"2D design tool", &gDesignToolbox, 302, 201, false, 0, 302, -1},
        {"2D current design tool", &gDesignToolbox, 302, 302, false, 0, 1202, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = Button(*c.toolbox, c.tool);
        gCurrentTool = c.current;
        gHotToolButton = c.hot ? button : nullptr;
        gShow3DTools = c.show3D;
        // Forces the paint to finish before the call returns, so the pixels read next belong to
        // the state just set.
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(button);
        EXPECT_EQ(Inside(dc, 26), Picture(c.image, 26));
        if (c.corner >= 0) {
            // A current button looks pressed in, with the shadow along its top and left. A hot one
            // looks raised, with the two colours exchanged.
            const COLORREF topLeft = c.corner ? shadow : light;
            EXPECT_EQ(GetPixel(dc, 0, 0) & 0xFFFFFF, topLeft);
            EXPECT_EQ(GetPixel(dc, 24, 0) & 0xFFFFFF, topLeft);
            EXPECT_EQ(GetPixel(dc, 0, 25) & 0xFFFFFF, topLeft);
            EXPECT_EQ(GetPixel(dc, 25, 25) & 0xFFFFFF, c.corner ? light : shadow);
        }
        ReleaseDC(button, dc);
        EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE));  // the paint validated
    }
}

TEST_F(ToolButtons, WithoutADesignTheToolsAskForOneAndLibraryButtonsDoNot) {
    // Without this flag the close command could stop to ask about saving. It is cleared again at
    // once so that the clicks below meet a frame that is not closing.
    gFrameClosing = 1;  // closes without asking to save
    Command(9000);
    gFrameClosing = 0;
    ASSERT_EQ(gActiveDocument, nullptr);
    // The answer is queued along with the click, because the question box waits in its own message
    // loop. No leaves the pointer current and creates nothing.
    ClickButton(gSelectToolbox, 201, {'N'});
    EXPECT_EQ(gCurrentTool, 200);
    ASSERT_EQ(gAnswer.shown, 1);
    EXPECT_EQ(gAnswer.caption, gAppTitle);
    EXPECT_TRUE(Said("No design windows are open.  To use these tools, you must either open an existing "
                     "design, or create a new design.  Would you like to create a new design?"));
    EXPECT_EQ(gActiveDocument, nullptr);

    ClickButton(gLibraryToolbox, 3001);
    // The count is still 1, so the library button raised no question. It records its choice in the
    // library variables and leaves the current tool alone.
    EXPECT_EQ(gAnswer.shown, 1);
    EXPECT_EQ(gLibraryTool, 3001);
    EXPECT_EQ(gCatalogueKind, 1);
    EXPECT_EQ(gPressedLibraryTool, 3001);
    EXPECT_EQ(gCurrentTool, 200);

    ClickButton(gDesignToolbox, 300, {'Y'});
    EXPECT_EQ(gAnswer.shown, 2);
    EXPECT_NE(gActiveDocument, nullptr);  // Yes sent New
}

TEST_F(ToolButtons, ArrangeButtonsSendTheirCommandAndReturnToThePointer) {
    // The toolbox must be visible, as ClickButton checks that the button is the window found at
    // its own centre.
    ShowWindow(gArrangeToolbox, SW_SHOWNOACTIVATE);
    ObjectRecord* a = AddRectangle({{0, 0, 0}, {40, 0, 0}, {40, 0, 30}, {0, 0, 30}});
    AddRectangle({{60, 0, 0}, {90, 0, 0}, {90, 0, 30}, {60, 0, 30}});
    // Choosing another tool first makes the return to the pointer visible after the arrange
    // command.
    ClickButton(gSelectToolbox, 201);
    ClickButton(gArrangeToolbox, 1002);
    EXPECT_EQ(a->firstPoint->locked, 1);
    EXPECT_EQ(gCurrentTool, 200);
    EXPECT_EQ(gActiveToolButton, Button(gSelectToolbox, 200));
    ClickButton(gArrangeToolbox, 1000);
    // Grouping replaces the two rectangles in the layer with a single group object.
    EXPECT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Layer()->firstObject->type, ObjGroup);
    EXPECT_EQ(gCurrentTool, 200);
}

TEST_F(ToolButtons, TheFirstMoveAfterACommandShowsNoStatus) {
    gAppActive = 1;
    HWND rotate = Button(gSelectToolbox, 201);
    // With the flag set, the first move is used up without touching the status or the hot button,
    // so a command's own status text is not overwritten at once. The second move works normally.
    gCommandSeen = 1;
    gLastStatusId = -1;
    SendMessage(rotate, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(gLastStatusId, -1);
    EXPECT_EQ(gHotToolButton, nullptr);
    SendMessage(rotate, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(gLastStatusId, 201);
    EXPECT_EQ(gHotToolButton, rotate);
    char text[256] = "";
    // The tool number serves as the string id of its status text too.
    LoadString(gInstance, 201, text, sizeof text);
    EXPECT_STREQ(text, "Rotate Tool - used for rotating selected objects (click-and-drag)");
    // A move over the view clears the hot button and shows the resting text.
    SendMessage(gActiveDesignView, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(gHotToolButton, nullptr);
    EXPECT_EQ(gLastStatusId, -1);
    ShowWindow(gArrangeToolbox, SW_SHOWNOACTIVATE);
    SendMessage(Button(gArrangeToolbox, 1000), WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(gLastStatusId, -1);  // the arrange buttons have no status text
}

TEST_F(ToolButtons, PointerResetKeepsViewToolsUnlessForced) {
    ClickButton(gSelectToolbox, 201);
    // An argument of 0 keeps tool 201 but gives up 202, while 1 returns to the pointer even from
    // 205.
    ResetToPointerTool(0);
    EXPECT_EQ(gCurrentTool, 201);
    ClickButton(gSelectToolbox, 202);
    ResetToPointerTool(0);
    EXPECT_EQ(gCurrentTool, 200);
    ClickButton(gSelectToolbox, 205);
    ResetToPointerTool(1);
    EXPECT_EQ(gCurrentTool, 200);
    EXPECT_EQ(gActiveToolButton, Button(gSelectToolbox, 200));
    EXPECT_EQ(ViewCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(ToolButtons, ContextHelpModeShowsHelpInsteadOfChoosing) {
    gContextHelpMode = 1;
    // The first click only ends help mode and leaves the pointer current. The second click on the
    // same button then chooses the tool, which shows that the mode lasts for one click.
    ClickButton(gSelectToolbox, 204);
    EXPECT_EQ(gCurrentTool, 200);
    EXPECT_EQ(gContextHelpMode, 0);
    ClickButton(gSelectToolbox, 204);
    EXPECT_EQ(gCurrentTool, 204);
}

}  // namespace
