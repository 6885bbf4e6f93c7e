/*
 * Sends real mouse and key input to the design view and checks what a press does to the selection,
 * the drag loop, the undo state, the context menus and the scroll position. The fixture switches
 * to the front view and works out the scale between pixels and model units, so tests can place
 * objects and presses in pixels from the middle of the view. Input is queued first and handled
 * when the message queue is pumped. A marker in the shared hit record tells whether a press
 * reached the drag loop.
 */
#include <cstring>
#include <string>

#include "shell/toolboxes/fixture.h"

namespace {

// Stands in gHitRecord.pixelX before a press. It lies far outside the screen, so a real press
// position cannot be mistaken for it.
constexpr int32_t kNoPress = -12345;

class ViewPress : public Desk {
protected:
    ObjectRecord* rect = nullptr;
    Vec3 centre{};   // the model point in the middle of the view
    float unit = 1;  // model units per pixel

    // A model point (z = 0) the given pixels right of and below the middle.
    Vec3 At(float dx, float dy) const { return {centre.x + dx * unit, centre.y + dy * unit, 0}; }
    POINT ScreenAt(float dx, float dy) const {
        const Vec3 p = At(dx, dy);
        return ScreenOf(p.x, p.y, p.z);
    }
    // Offsets and half sizes are in pixels, so a box keeps its size on the screen whatever the
    // zoom. The corners go round the outline in order, as an edge joins each one to the next.
    ObjectRecord* AddBoxAround(float dx, float dy, float halfWidth, float halfHeight, uint8_t selected) {
        const Vec3 a = At(dx - halfWidth, dy - halfHeight), b = At(dx + halfWidth, dy + halfHeight);
        return AddBoxed({{a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0}}, selected);
    }

    void SetUp() override {
        Desk::SetUp();
        // A fatal assertion only leaves the function it is in, so a failed base set-up has to be
        // noticed here before the view is used.
        if (HasFatalFailure()) return;
        Command(5153);  // the front view: model x and y on the screen
        ASSERT_EQ(GetCurrentViewCommand(), CmdViewFront);
        // The front view is a scaled translation: two projections give it.
        float x0 = 0, y0 = 0, z0 = 0, x1 = 1000, y1 = 1000, z1 = 0;
        // The projection writes its result over its arguments, so afterwards these variables hold
        // view coordinates instead of the model values 0 and 1000.
        ProjectModelPoint(&x0, &y0, &z0);
        ProjectModelPoint(&x1, &y1, &z1);
        // If 1000 model units span 500 units on the view, one view unit is worth 2 model units.
        unit = 1000.0f / (x1 - x0);
        // One factor serves both axes only if they are scaled alike and with the same sign, so
        // this guards all the positions derived from unit.
        ASSERT_FLOAT_EQ((y1 - y0) / (x1 - x0), 1.0f);
        RECT client;
        GetClientRect(gActiveDesignView, &client);
        POINT middle = {client.right / 2, client.bottom / 2};
        HDC dc = GetDC(gActiveDesignView);
        // The projection gives logical coordinates while the client rectangle is in device pixels,
        // so the middle is converted before the two are combined.
        DPtoLP(dc, &middle, 1);
        ReleaseDC(gActiveDesignView, dc);
        // This inverts the projection: a model value m appears at x0 + m / unit, so the middle of
        // the view corresponds to (middle.x - x0) * unit.
        centre = {(middle.x - x0) * unit, (middle.y - y0) * unit, 0};
        settings->gridOriginX = settings->gridOriginY = settings->gridOriginZ = 0.0f;
        // The rectangle spans 160 by 60 pixels and starts unselected. Its top edge lies 30 pixels
        // above the middle, where OnEdge presses, and Empty is 70 pixels below its bottom edge.
        rect = AddBoxAround(0, 0, 80, 30, 0);
    }

    // A press with the current tool; true when the drag loop ran.
    bool Press(POINT at, bool shift = false) {
        gHitRecord.pixelX = kNoPress;
        char name[64] = "";
        GetClassName(WindowFromPoint(at), name, sizeof name);
        // Input goes to whatever window is on top at the point, so a covered view would make the
        // result meaningless. The class name in the message tells which window was in the way.
        EXPECT_EQ(WindowFromPoint(at), gActiveDesignView) << name << " " << at.x << "," << at.y;
        ClickAt(at, shift);
        return gHitRecord.pixelX != kNoPress;
    }
    POINT OnEdge() { return ScreenAt(0, -30); }
    POINT Empty() { return ScreenAt(0, 100); }
};

TEST_F(ViewPress, PressRulesOfThePointerAndTheDrawingTools) {
    struct Case {
        const char* name;
        uint16_t tool;
        bool selectedBefore;
        bool shift;
        bool onEdge;
        bool selectedAfter;
        bool drags;
    } cases[] = {
        {"an unselected hit only selects", 200, false, false, true, true, false},
        {"a selected hit drags", 200, true, false, true, true, true},
        {"Shift toggles without a drag", 200, true, true, true, false, false},
        {"Shift on nothing keeps the selection and drags a marquee", 200, true, true, false, true, true},
        {"a press on nothing deselects", 200, true, false, false, false, true},
        {"rotate selects like the pointer", 201, false, false, true, true, false},
        {"a drawing tool deselects and drags", 300, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCurrentTool = c.tool;
        // The selection is set anew for every row, so the rows do not depend on their order.
        SetObjectSelection(rect, c.selectedBefore ? SelSelect : SelDeselect, 0);
        const bool dragged = Press(c.onEdge ? OnEdge() : Empty(), c.shift);
        EXPECT_EQ(IsObjectSelected(rect), c.selectedAfter);
        EXPECT_EQ(dragged, c.drags);
        if (dragged) {
            // Among the tools tried here, 200 and 201 look for an object under the press. Tool 300
            // drags with an empty hit record even when it starts on an edge.
            const bool hit = c.tool <= 203 && c.onEdge;
            EXPECT_EQ(gHitRecord.hit, hit ? 1 : 0);
            EXPECT_EQ(gHitRecord.object, hit ? rect : nullptr);
        }
        // Whichever way the press ended, both the program's own flag and the system must show the
        // mouse released, or the next input would go to the wrong window.
        EXPECT_EQ(gMouseCaptured, 0u);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(ViewPress, APressOnAnOriginMarkerChangesNoSelection) {
    gCurrentTool = 200;
    // The rectangle's edge runs through the marker at the grid origin.
    const Vec3 origin = At(-40, 60);
    settings->gridOriginX = origin.x;
    settings->gridOriginY = origin.y;
    // The box reaches from 60 to 100 pixels below the middle and from -100 to 20 across, so its
    // top edge passes through the marker at (-40, 60).
    ObjectRecord* under = AddBoxAround(-40, 80, 60, 20, 0);
    SetObjectSelection(rect, SelSelect, 0);
    // The marker wins over the edge beneath it: the drag loop runs, but without a hit object, and
    // the earlier selection stays.
    EXPECT_TRUE(Press(ScreenOf(origin.x, origin.y, 0)));
    EXPECT_FALSE(IsObjectSelected(under));
    EXPECT_TRUE(IsObjectSelected(rect));
    EXPECT_EQ(gHitRecord.hit, 0);
    // Well away from it the same edge is hit.
    EXPECT_FALSE(Press(ScreenAt(-80, 60)));
    EXPECT_TRUE(IsObjectSelected(under));
    EXPECT_FALSE(IsObjectSelected(rect));
}

TEST_F(ViewPress, ADragNotesTheToolsUndoAction) {
    struct Case {
        uint16_t tool;
        int16_t action;
    } cases[] = {
        {200, 7},  {265, 8},  {264, 9},  {202, 10}, {201, 11}, {300, 13}, {301, 14}, {303, 15},
        {302, 16}, {306, 17}, {308, 18}, {309, 19}, {304, -1}, {305, -1}, {307, -1}, {203, -1},
        {204, -1}, {205, -1}, {500, -1}, {210, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetToolUndoAction(c.tool), c.action) << c.tool;
    gCurrentTool = 201;
    // Start from an action and an undone flag that the drag must replace, so values left untouched
    // would be noticed.
    gActiveDocument->undoAction = UndoRectangle;
    gActiveDocument->undone = 1;
    SetObjectSelection(rect, SelSelect, 0);
    // The queued moves have zero distance, so the drag loop runs without turning the object.
    ASSERT_TRUE(Press(OnEdge()));
    EXPECT_EQ(gActiveDocument->undone, 0);
    EXPECT_EQ(gUndoPending, 0u);
    // A rotation by nothing leaves nothing to undo.
    EXPECT_EQ(gActiveDocument->undoAction, UndoNone);
    // A press that only selects leaves the undo state alone.
    gActiveDocument->undoAction = UndoRectangle;
    // With the rectangle unselected the press only selects it and never reaches the drag loop.
    SetObjectSelection(rect, SelDeselect, 0);
    EXPECT_FALSE(Press(OnEdge()));
    EXPECT_EQ(gActiveDocument->undoAction, UndoRectangle);
}

TEST_F(ViewPress, APressLeavesContextHelpAndASwallowedClickDoesNothing) {
    gCurrentTool = 200;
    gContextHelpMode = 1;
    // The press that ends help mode still does its normal work, so the unselected rectangle
    // becomes selected. The swallowed press further down uses up its flag and leaves the selection
    // as it was.
    EXPECT_FALSE(Press(OnEdge()));
    EXPECT_EQ(gContextHelpMode, 0);
    EXPECT_TRUE(IsObjectSelected(rect));
    gSwallowNextClick = 1;
    SetObjectSelection(rect, SelDeselect, 0);
    Press(OnEdge());
    EXPECT_EQ(gSwallowNextClick, 0);
    EXPECT_FALSE(IsObjectSelected(rect));
}

struct MenuItem {
    UINT id;  // 0 for a separator
    std::string text;
    bool checked;
    // Lets whole menus be compared as vectors, which checks order, text and check marks together.
    bool operator==(const MenuItem& o) const { return id == o.id && text == o.text && checked == o.checked; }
};

// Reads a menu into plain values and destroys it, so the caller must not use the handle again.
// Items are addressed by position because separators have no command number to look them up by.
std::vector<MenuItem> Items(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        items.push_back({state & MF_SEPARATOR ? 0 : GetMenuItemID(menu, i), text, (state & MF_CHECKED) != 0});
    }
    DestroyMenu(menu);
    return items;
}

TEST_F(ViewPress, ContextMenusHoldTheirItemsInOrderWithTheirChecks) {
    // The left view is made current so that its item is the checked one among the 2D views.
    Command(5151);
    std::vector<MenuItem> view = {
        {5028, "Reset View", false},   {0, "", false},
        {5162, "Orthographic", true},  {5155, "Perspective", false},
        {0, "", false},                {5149, "2D Top View", false},
        {5150, "2D Bottom View", false}, {5153, "2D Front View", false},
        {5154, "2D Back View", false}, {5151, "2D Left View", true},
        {5152, "2D Right View", false},
    };
    EXPECT_EQ(Items(CreateViewOptionsMenu()), view);
    gShow3DTools = 0;
    const std::vector<MenuItem> edit = {
        {5028, "Reset View", false}, {0, "", false},           {5258, "2D Design Tools", true},
        {5259, "3D Design Tools", false}, {0, "", false},      {18, "Cut", false},
        {19, "Copy", false},         {20, "Paste", false},     {5199, "Clear", false},
        {0, "", false},              {5006, "Duplicate", false}, {5003, "Select All", false},
        {0, "", false},              {5025, "Group", false},   {5026, "Ungroup", false},
    };
    EXPECT_EQ(Items(CreateSelectionMenu()), edit);
    gShow3DTools = 1;
    EXPECT_TRUE(Items(CreateSelectionMenu())[3].checked);
}

TEST_F(ViewPress, ARightPressOffersTheViewMenuOrWithASelectionTheEditMenu) {
    const POINT at = Empty();
    // Nothing selected: the fourth item down is "2D Top View".
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at.x, at.y);
    // The menu runs its own message loop until an item is chosen, so the keys must be queued
    // before Pump starts; otherwise it would wait for ever. The down key skips separators, which
    // is why only real items are counted.
    SendMouseInput(MOUSEEVENTF_RIGHTDOWN, 0, 0);
    for (WORD key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) SendKeyInput(key, false);
    SendMouseInput(MOUSEEVENTF_RIGHTUP, 0, 0);
    Pump();
    EXPECT_EQ(GetCurrentViewCommand(), CmdViewTop);
    // A selection: the ninth item down is "Select All".
    ObjectRecord* other = AddBoxAround(0, 150, 10, 10, 0);
    SetObjectSelection(rect, SelSelect, 0);
    Sleep(1000);  // not a double-click
    SendMouseInput(MOUSEEVENTF_RIGHTDOWN, 0, 0);
    for (int i = 0; i < 9; ++i) SendKeyInput(VK_DOWN, false);
    SendKeyInput(VK_RETURN, false);
    SendMouseInput(MOUSEEVENTF_RIGHTUP, 0, 0);
    Pump();
    EXPECT_TRUE(IsObjectSelected(other));
}

TEST_F(ViewPress, ThePanToolScrollsWithTheMouse) {
    ClickButton(gSelectToolbox, 204);
    ASSERT_EQ(gCurrentTool, 204);
    HWND bar = gActiveDocument->hScrollBar;
    ASSERT_NE(bar, nullptr);
    const int before = GetScrollPos(bar, SB_CTL);
    const POINT at = ScreenAt(0, 0);
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at.x, at.y);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
    // Moves of zero distance let the pan loop see the button down at the starting point before the
    // 30 pixel move arrives.
    for (int i = 0; i < 4; ++i) SendMouseInput(MOUSEEVENTF_MOVE, 0, 0);
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at.x - 30, at.y);
    for (int i = 0; i < 4; ++i) SendMouseInput(MOUSEEVENTF_MOVE, 0, 0);
    SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
    Pump();
    EXPECT_GT(GetScrollPos(bar, SB_CTL), before);  // dragging left shows more of the right
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
