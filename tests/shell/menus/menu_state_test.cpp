/*
 * Checks how the main menu's marks, gray states and texts follow the editor's state. A test
 * changes settings, globals or the document, announces a popup through OpenMenu so that the frame
 * refreshes the menu, and reads the items back by command id. Nothing is refreshed until that
 * message arrives, so each change needs its own OpenMenu before the reading. Table rows run one
 * after another on the same workbench, and what a row sets stays in force until a later row
 * changes it.
 */
#include <string>

#include "model/arrange.h"
#include "model/camera.h"
#include "shell/command_fixture.h"

namespace {

// OpenMenu always names the second popup, yet the tests read items from several popups, so one
// notification has to refresh them all.
class MenuState : public Workbench {
protected:
    // The frame hears of a popup about to open, as when the user opens one.
    static void OpenMenu() { SendMessage(gFrameWnd, WM_INITMENUPOPUP, WPARAM(GetSubMenu(gMainMenu, 1)), 1); }

    // GetMenuState returns all bits set for an id that is not in the menu, so both Checked and
    // Grayed would then be true.
    static UINT State(UINT id) { return GetMenuState(gMainMenu, id, MF_BYCOMMAND); }
    static bool Checked(UINT id) { return (State(id) & MF_CHECKED) != 0; }
    static bool Grayed(UINT id) { return (State(id) & MF_GRAYED) != 0; }
    static std::string Text(UINT id) {
        char text[64] = "";
        GetMenuString(gMainMenu, id, text, sizeof text, MF_BYCOMMAND);
        return text;
    }
    // The ids of first .. last that are checked.
    static std::vector<UINT> CheckedOf(UINT first, UINT last) {
        // Both ends are included and the ids come out in ascending order, so the result compares
        // directly with a sorted list.
        std::vector<UINT> ids;
        for (UINT id = first; id <= last; ++id)
            if (Checked(id)) ids.push_back(id);
        return ids;
    }
};

TEST_F(MenuState, SelectionEnablesCutCopyClearAndRevolve) {
    struct Case {
        const char* what;
        uint8_t selected;
        uint16_t outlines;
        bool edit, revolve;
    } cases[] = {
        {"nothing", 0, 1, false, false},
        {"one closed rectangle", 1, 1, true, true},
        {"an object of two outlines", 1, 2, true, false},
    };
    for (const Case& c : cases) {
        while (Layer()->firstObject) FreeObject(Layer()->firstObject);
        // The rectangle has a single outline; overwriting the count is enough to make it pass for
        // an object of two, which can be cut or copied but not revolved.
        AddRectangle({{0, 0, 0}, {40, 0, 0}, {40, -30, 0}, {0, -30, 0}}, c.selected)->outlineCount = c.outlines;
        OpenMenu();
        for (UINT id : {18u, 19u, 5199u}) EXPECT_EQ(Grayed(id), !c.edit) << c.what << " " << id;
        EXPECT_EQ(Grayed(6005), !c.revolve) << c.what;
        EXPECT_FALSE(Grayed(20)) << c.what;  // Paste is never grayed
        // Both counters must read zero after the refresh, even in the rows where an object is
        // selected.
        EXPECT_EQ(gSelectedCount, 0u);
        EXPECT_EQ(gSingleOutlineCount, 0u);
    }
}

// The item is enabled only with an undo pending and an action from 7 to 11 or 13 to 19. Actions 6,
// 12 and 20 lie just outside those runs and give a grayed, plain "Undo". The undone flag turns the
// word into "Redo", but not when nothing is pending, as the last row shows.
TEST_F(MenuState, UndoItemNamesTheLastToolAction) {
    struct Case {
        uint32_t pending;
        int16_t action;
        uint8_t undone;
        const char* text;
        bool enabled;
    } cases[] = {
        {1, 7, 0, "Undo Move", true},         {1, 7, 1, "Redo Move", true},
        {1, 8, 0, "Undo Point Move", true},   {1, 9, 1, "Redo Resize", true},
        {1, 10, 0, "Undo Skew", true},        {1, 11, 0, "Undo Rotate", true},
        {1, 13, 0, "Undo Rectangle", true},   {1, 13, 1, "Redo Rectangle", true},
        {1, 14, 0, "Undo Oval", true},        {1, 15, 0, "Undo Polygon", true},
        {1, 16, 0, "Undo Multigon", true},    {1, 17, 0, "Undo Arc", true},
        {1, 18, 0, "Undo Line", true},        {1, 19, 1, "Redo Spline", true},
        {1, 12, 0, "Undo", false},            {1, 6, 0, "Undo", false},
        {1, 20, 0, "Undo", false},            {1, UndoNone, 0, "Undo", false},
        {0, 13, 0, "Undo", false},            {0, 7, 1, "Undo", false},
    };
    for (const Case& c : cases) {
        gUndoPending = c.pending;
        gActiveDocument->undoAction = c.action;
        gActiveDocument->undone = c.undone;
        OpenMenu();
        // The flag is a uint8_t, which a stream would print as a character without the cast.
        EXPECT_EQ(Text(16), c.text) << c.action << " " << int(c.undone);
        EXPECT_EQ(Grayed(16), !c.enabled) << c.action << " " << int(c.undone);
    }
}

// A camera command checks itself and projection 5155. A view command checks itself, the camera 76
// ids higher (5149 + 76 = 5225) and projection 5162. The last two rows leave every view and camera
// unchecked, and 5028 runs right after 5154, so it also shows that old marks are removed.
TEST_F(MenuState, CameraAndViewChecksFollowTheAngles) {
    struct Case {
        UINT command;
        std::vector<UINT> views, cameras;
        UINT projection;
    } cases[] = {
        {5225, {}, {5225}, 5155},     {5226, {}, {5226}, 5155},     {5227, {}, {5227}, 5155},
        {5228, {}, {5228}, 5155},     {5229, {}, {5229}, 5155},     {5230, {}, {5230}, 5155},
        {5149, {5149}, {5225}, 5162}, {5150, {5150}, {5226}, 5162}, {5151, {5151}, {5227}, 5162},
        {5152, {5152}, {5228}, 5162}, {5153, {5153}, {5229}, 5162}, {5154, {5154}, {5230}, 5162},
        {5028, {}, {}, 5155},         {5162, {}, {}, 5162},
    };
    for (const Case& c : cases) {
        Command(c.command);
        OpenMenu();
        EXPECT_EQ(CheckedOf(5149, 5154), c.views) << c.command;
        EXPECT_EQ(CheckedOf(5225, 5230), c.cameras) << c.command;
        // The two projection items exclude each other, so both are tested in every row.
        EXPECT_EQ(Checked(5155), c.projection == 5155) << c.command;
        EXPECT_EQ(Checked(5162), c.projection == 5162) << c.command;
    }
}

TEST_F(MenuState, FinalQualityByPasses) {
    // Read before any OpenMenu, so this is the text the item has before this test refreshes the
    // menu.
    EXPECT_EQ(Text(5292), "&High (Moderate)");
    // 7 equals none of the other four pass counts and checks 5292, as 8 does. Coming after 24, it
    // also requires the mark to leave 5294.
    for (auto [passes, item] : {std::pair{4, 5291u}, {8, 5292u}, {15, 5293u}, {24, 5294u}, {7, 5292u}}) {
        gFinalQualityPasses = passes;
        OpenMenu();
        EXPECT_EQ(CheckedOf(5291, 5294), std::vector<UINT>{item}) << passes;
    }
}

TEST_F(MenuState, StyleChecksAndTheOutputsItOffers) {
    struct Case {
        int16_t style;
        std::vector<UINT> checked;  // of 5163 and 5224
        bool wireOutputs;
    } cases[] = {{1, {5163}, true}, {6, {5224}, false}, {3, {}, false}};
    // Style 1 offers items 9 and 5385 and grays 5377 to 5384; styles 6 and 3 do the opposite.
    // Style 3 checks neither style item but offers the same outputs as 6.
    for (const Case& c : cases) {
        settings->renderStyle = c.style;
        OpenMenu();
        std::vector<UINT> styles;
        for (UINT id : {5163u, 5224u})
            if (Checked(id)) styles.push_back(id);
        EXPECT_EQ(styles, c.checked) << c.style;
        EXPECT_EQ(Grayed(9), !c.wireOutputs) << c.style;
        EXPECT_EQ(Grayed(5385), !c.wireOutputs) << c.style;
        for (UINT id = 5377; id <= 5384; ++id) EXPECT_EQ(Grayed(id), c.wireOutputs) << c.style << " " << id;
    }
}

TEST_F(MenuState, SwitchesAndModesAreChecked) {
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; those that change
        // a global ignore the settings they are given.
        void (*set)(DesignSettings*);
        std::vector<UINT> checked, unchecked;
    } cases[] = {
        {"defaults", [](DesignSettings*) {}, {5239, 5223, 5249, 5259, 5071}, {5240, 5241, 5018, 5250, 5258, 5325}},
        {"front plane", [](DesignSettings* s) { s->drawingPlane = 1; }, {5240}, {5239, 5241}},
        {"side plane", [](DesignSettings* s) { s->drawingPlane = 3; }, {5241}, {5239, 5240}},
        {"grid and snap on", [](DesignSettings* s) { s->gridVisible = s->snapToGrid = 1; }, {5044, 5045}, {}},
        {"grid and snap off", [](DesignSettings* s) { s->gridVisible = s->snapToGrid = 0; }, {}, {5044, 5045}},
        {"from centre", [](DesignSettings* s) { s->drawFromCentre = 1; }, {5018}, {5223}},
        {"point selection", [](DesignSettings*) { gPointSelectionMode = 1; }, {5250}, {5249}},
        {"2D tools", [](DesignSettings*) { gShow3DTools = 0; }, {5258}, {5259}},
        {"see-through", [](DesignSettings*) { gSeeThrough = 1; }, {5325}, {}},
        {"no readouts", [](DesignSettings*) { gToolboxVisibility &= ~16u; }, {}, {5071}},
    };
    // The defaults row has to stay first, because nothing is reset between rows: the plane set to
    // 1 lasts until the side plane row sets it to 3. A row vouches only for the ids it lists.
    for (const Case& c : cases) {
        c.set(settings);
        OpenMenu();
        for (UINT id : c.checked) EXPECT_TRUE(Checked(id)) << c.what << " " << id;
        for (UINT id : c.unchecked) EXPECT_FALSE(Checked(id)) << c.what << " " << id;
    }
}

// A maximised document puts its own system menu at the front of the bar and shifts the editor's
// popups by one place. Finding a popup by a fixed position would then update the wrong one, so an
// item from each of four popups is tried in both layouts.
TEST_F(MenuState, PopupsAreFoundWithAndWithoutAMaximisedDocument) {
    HWND document = GetParent(gActiveDesignView);
    ObjectRecord* object = AddRectangle({{0, 0, 0}, {40, 0, 0}, {40, -30, 0}, {0, -30, 0}});
    for (bool maximised : {true, false}) {
        // The workbench starts with its document maximised, so that round runs first and the
        // second restores the window.
        if (!maximised) SendMessage(gMdiClientWnd, WM_MDIRESTORE, WPARAM(document), 0);
        // The six popups plus the system menu make at least seven items; stopping here keeps the
        // rest from passing in the wrong layout.
        ASSERT_EQ(GetMenuItemCount(gMainMenu) >= 7, maximised);
        SetObjectSelection(object, SelSelect, 0);
        OpenMenu();
        EXPECT_FALSE(Grayed(18)) << maximised;  // Edit
        settings->snapToGrid = 1;
        OpenMenu();
        EXPECT_TRUE(Checked(5045)) << maximised;  // Design
        gPointSelectionMode = 1;
        OpenMenu();
        EXPECT_TRUE(Checked(5250)) << maximised;  // Options
        settings->renderStyle = 1;
        OpenMenu();
        EXPECT_TRUE(Checked(5163)) << maximised;  // View
        // Everything is switched off and refreshed again, so each round sees the items change both
        // ways and the restored round cannot pass on marks left by the maximised one.
        SetObjectSelection(object, SelDeselect, 0);
        settings->snapToGrid = 0;
        gPointSelectionMode = 0;
        // Any style other than 1 clears 5163; 6 moves the mark to 5224.
        settings->renderStyle = 6;
        OpenMenu();
        EXPECT_TRUE(Grayed(18)) << maximised;
        EXPECT_FALSE(Checked(5045)) << maximised;
        EXPECT_FALSE(Checked(5250)) << maximised;
        EXPECT_FALSE(Checked(5163)) << maximised;
    }
}

}  // namespace
