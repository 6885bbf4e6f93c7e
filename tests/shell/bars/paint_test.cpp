// The toolbar's and the view strip's pictures, separators, bevels and the
// plane mark, pixel for pixel.
#include "shell/bars/bars_fixture.h"

namespace {

using BarPaint = Bars;

// The two rows together cover both pictures of each two-state button; 3004 and the front plane's
// button look the same in both. The picture numbers follow no common order: the grid goes from
// 15005 to 15004 when switched on, the snap from 15006 to 15003.
TEST_F(BarPaint, ToolbarShowsEachPictureOfEachState) {
    struct Case {
        const char* name;
        uint8_t show3D, seeThrough, grid, snap;
        int tools, seethra, gridImage, snapImage;
    } cases[] = {
        {"3D tools, all off", 1, 0, 0, 0, 15001, 11052, 15005, 15006},
        {"2D tools, all on", 0, 1, 1, 1, 15002, 11053, 15004, 15003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gShow3DTools = c.show3D;
        gSeeThrough = c.seeThrough;
        settings->gridVisible = c.grid;
        settings->snapToGrid = c.snap;
        // The states were written straight into globals and settings, with no command sent, so the
        // toolbar is repainted before it is read.
        Repaint(gToolbarWnd);
        ExpectOnToolbar(c.tools, 2);
        ExpectOnToolbar(c.seethra, 495);
        ExpectOnToolbar(3004, 528);
        ExpectOnToolbar(c.gridImage, 572);
        ExpectOnToolbar(c.snapImage, 605);
        // The front plane's button, left of the floor's mark.
        ExpectOnToolbar(700, 400, 31, 30);
    }
    // A global outlives the design, so it is put back by hand.
    gSeeThrough = 0;
}

TEST_F(BarPaint, SeparatorsStandBetweenTheGroups) {
    Repaint(gToolbarWnd);
    for (int x : {488, 565}) {
        SCOPED_TRACE(x);
        // A separator is two columns wide, dark at x and light at x + 1. Plain face at rows 3 and
        // 28 fixes its length at the 24 rows between.
        for (int y = 4; y <= 27; ++y) {
            EXPECT_EQ(PixelAt(gToolbarWnd, x, y), Sys(COLOR_BTNSHADOW)) << y;
            EXPECT_EQ(PixelAt(gToolbarWnd, x + 1, y), Sys(COLOR_BTNHIGHLIGHT)) << y;
        }
        EXPECT_EQ(PixelAt(gToolbarWnd, x, 3), Sys(COLOR_BTNFACE));
        EXPECT_EQ(PixelAt(gToolbarWnd, x, 28), Sys(COLOR_BTNFACE));
    }
}

TEST_F(BarPaint, ANewDesignMarksTheFloorButton) {
    ASSERT_EQ(settings->drawingPlane, PlaneFloor);
    Repaint(gToolbarWnd);
    const Loaded planes = LoadMapped(700);
    // 86 is the row stride in the index sums below; with another width they would read the wrong
    // pixels. Toolbar point (432, 6) maps to 6 * 86 + 32 = 548. The mask drops the high byte that
    // ~ sets, so 0xC0C0C0 becomes 0x3F3F3F.
    ASSERT_EQ(planes.width, 86);
    // Inside the sunken bevel the floor's picture is inverted.
    for (int y = 6; y <= 25; ++y)
        for (int x = 432; x <= 455; ++x)
            ASSERT_EQ(PixelAt(gToolbarWnd, x, y), ~planes.pixels[size_t(y * 86 + x - 400)] & 0xFFFFFF) << x << ", " << y;
    EXPECT_EQ(PixelAt(gToolbarWnd, 431, 5), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(gToolbarWnd, 431, 26), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(gToolbarWnd, 456, 26), Sys(COLOR_BTNHIGHLIGHT));
    // The other two buttons as drawn.
    ExpectOnToolbar(700, 400, 31, 30);
    Command(5241);
    Pump();
    Repaint(gToolbarWnd);
    // The mark has moved to the next button, whose bevel starts at 431 + 27 = 458.
    EXPECT_EQ(PixelAt(gToolbarWnd, 458, 5), Sys(COLOR_BTNSHADOW));
    // The 27 columns the mark covered must equal columns 31 to 57 of the picture again, with no
    // inverted pixel left behind.
    const Pixels floor = Grab(gToolbarWnd, 431, 1, 27, 29);
    const Loaded whole = LoadMapped(700);
    Pixels expected;
    for (int y = 1; y < 30; ++y)
        for (int x = 31; x < 58; ++x) expected.push_back(whole.pixels[size_t(y * 86 + x)]);
    EXPECT_EQ(floor, expected);
}

TEST_F(BarPaint, WithoutADesignOnlyTheSwitchAndThePlanesShow) {
    CloseDesign();
    Repaint(gToolbarWnd);
    Pump();
    ExpectOnToolbar(15001, 2);
    ExpectOnToolbar(700, 400, 86, 30);  // no mark
    // Columns 486 to 645 take in both separators and the buttons from 495 to 605, so plain face
    // throughout means that none of them was drawn.
    const Pixels right = Grab(gToolbarWnd, 486, 1, 160, 29);
    for (COLORREF c : right) ASSERT_EQ(c, Sys(COLOR_BTNFACE));
}

TEST_F(BarPaint, HotButtonIsRaisedAndAPressedStayDownButtonSunken) {
    TrackToolbarHover(gToolbarWnd, 580, 10);
    EXPECT_EQ(gHotWnd, gToolbarWnd);
    EXPECT_EQ(gHotRect.left, 572);
    EXPECT_EQ(gHotRect.right, 603);
    EXPECT_EQ(gHotRect.bottom, 28);
    Repaint(gToolbarWnd);
    // The far corner of the bevel lies on (right, bottom) itself, so gHotRect includes its last
    // column and row, unlike a usual Win32 RECT.
    EXPECT_EQ(PixelAt(gToolbarWnd, 572, 3), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(gToolbarWnd, 603, 28), Sys(COLOR_BTNSHADOW));

    // Moving to the snap button makes it the hot one and redraws the grid button.
    TrackToolbarHover(gToolbarWnd, 610, 10);
    EXPECT_EQ(gHotRect.left, 605);
    // No Repaint comes before this check: the hover call itself must have removed the old bevel.
    ExpectOnToolbar(settings->gridVisible ? 15004 : 15005, 572);
    EXPECT_EQ(PixelAt(gToolbarWnd, 605, 3), Sys(COLOR_BTNHIGHLIGHT));

    // Released inside with no button down: a stay-down button stays sunken, another is raised again.
    RECT grid;
    // Buttons are found by command number: 5044 is the grid button, 5325 the one at x 495. The
    // third argument of TrackPushButton is 1 for a button that stays down.
    ASSERT_TRUE(GetToolbarButtonRect(5044, &grid));
    EXPECT_EQ(TrackPushButton(gToolbarWnd, &grid, 1, 0), 1);
    EXPECT_EQ(PixelAt(gToolbarWnd, 572, 3), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(gToolbarWnd, 603, 28), Sys(COLOR_BTNHIGHLIGHT));
    RECT seethra;
    ASSERT_TRUE(GetToolbarButtonRect(5325, &seethra));
    EXPECT_EQ(TrackPushButton(gToolbarWnd, &seethra, 0, 0), 1);
    EXPECT_EQ(PixelAt(gToolbarWnd, 495, 3), Sys(COLOR_BTNHIGHLIGHT));

    // Off the buttons nothing is hot and the resting text shows.
    TrackToolbarHover(gToolbarWnd, 650, 10);
    EXPECT_EQ(gHotWnd, nullptr);
    EXPECT_EQ(gLastStatusId, -1);
}

TEST_F(BarPaint, StripShowsItsFourButtonsByState) {
    RECT client;
    GetClientRect(strip, &client);
    const int rows = std::min<int>(15, client.bottom);
    struct Case {
        const char* name;
        uint8_t centre, points;
        int16_t style;
        uint8_t menuOpen;
        int images[4];
    } cases[] = {
        {"corner, objects, wire frame", 0, 0, StyleWireFrame, 0, {801, 803, 805, 807}},
        {"centre, points, textured, menu open", 1, 1, StyleTextured, 1, {802, 804, 806, 809}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->drawFromCentre = c.centre;
        gPointSelectionMode = c.points;
        settings->renderStyle = c.style;
        gViewMenuOpen = c.menuOpen;
        Repaint(strip);
        // Buttons stand 25 pixels apart. The last is compared over 24 columns only, because 75 +
        // 24 = 99 is the closing line.
        for (int i = 0; i < 4; ++i) ExpectPictureAt(strip, c.images[i], 25 * i, 0, i < 3 ? 25 : 24, rows);
        // Painting clears the menu flag, so a row that wants the open-menu picture has to set it
        // before each repaint.
        EXPECT_EQ(gViewMenuOpen, 0);
        // The line at x 99 closes the buttons; the face fills the rest.
        for (int y = 0; y < client.bottom; ++y) EXPECT_EQ(PixelAt(strip, 99, y), 0u) << y;
        for (COLORREF p : Grab(strip, 100, 0, client.right - 100, client.bottom)) ASSERT_EQ(p, Sys(COLOR_BTNFACE));
    }
    gPointSelectionMode = 0;
}

TEST_F(BarPaint, StripIsValidatedWithoutADesign) {
    DocumentContext* document = gActiveDocument;
    InvalidateRect(strip, nullptr, FALSE);
    gActiveDocument = nullptr;
    SendMessage(strip, WM_PAINT, 0, 0);
    // A window that leaves its update region standing is sent WM_PAINT again and again, so the
    // strip must validate itself even with nothing to draw.
    EXPECT_FALSE(GetUpdateRect(strip, nullptr, FALSE));
    gActiveDocument = document;
}

}  // namespace
