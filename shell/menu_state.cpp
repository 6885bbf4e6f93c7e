/*
 * Brings the frame's menus into line with the current state when a popup is about to open.
 * UpdateFrameMenus finds the popups by position and their items by command id, counts the
 * selection, and then sets check marks, greying and the undo text from the document's settings and
 * the shared view state. Without an active document, design view, main menu or settings it leaves
 * the menus as they are.
 */
#include "shell/menu_state.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "model/arrange.h"
#include "model/camera.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "model/window_wrappers.h"
#include "shell/child_windows.h"
#include "shell/toolboxes.h"
#include "shell/view_commands.h"
#include "shell/view_state.h"

namespace {

void EnableCommand(HMENU menu, UINT id, bool enabled) {
    if (enabled) EnableMenuCommand(menu, id);
    else GrayMenuCommand(menu, id);
}

// Checks the one id of first .. last that equals chosen (none when outside).
void CheckOneOf(HMENU menu, UINT first, UINT last, UINT chosen) {
    for (UINT id = first; id <= last; ++id) CheckMenuCommand(menu, id, id == chosen);
}

// Adds a half and cuts off the fraction, so 29.6 becomes 30. CameraCommand rounds both sides this
// way, so small float differences do not prevent a match.
int16_t RoundAngle(float degrees) { return int16_t(int32_t(degrees + 0.5f)); }

// The camera item of the current angles, whatever the projection; 0 for none.
UINT CameraCommand() {
    const int16_t tilt = RoundAngle(gViewTilt), turn = RoundAngle(gViewTurn);
    for (const ViewAngle& view : kViewAngles)
        if (RoundAngle(view.tilt) == tilt && RoundAngle(view.turn) == turn) return view.id3D;
    return 0;
}

UINT FinalQualityCommand() {
    // Any other number of passes falls to 5292, so one quality item is always checked.
    switch (gFinalQualityPasses) {
        case 4: return 5291;
        case 15: return 5293;
        case 24: return 5294;
        default: return 5292;
    }
}

// Only the wire-frame outputs in the wire-frame style, only the rendered ones otherwise.
void EnableOutputs(bool wireFrame) {
    EnableCommand(gMainMenu, 5385, wireFrame);
    EnableCommand(gMainMenu, 9, wireFrame);
    for (UINT id = 5377; id <= 5384; ++id) EnableCommand(gMainMenu, id, !wireFrame);
}

const char* UndoText(int16_t action, bool undone) {
    static const char* const kNames[] = {"Move",      "Point Move", "Resize", "Skew", "Rotate",
                                         nullptr,     "Rectangle",  "Oval",   "Polygon", "Multigon",
                                         "Arc",       "Line",       "Spline"};
    // The names are indexed by distance from UndoMove: 6 gives "Rectangle", while 5 has no name.
    // That gap and values outside the table return null.
    if (action < UndoMove || action > UndoMove + 12 || !kNames[action - UndoMove]) return nullptr;
    // Static so that the text outlives the call; the next call overwrites it.
    static char text[32];
    std::snprintf(text, sizeof text, "%s %s", undone ? "Redo" : "Undo", kNames[action - UndoMove]);
    return text;
}

void SetUndoItem(HMENU edit) {
    const char* text = gUndoPending ? UndoText(gActiveDocument->undoAction, gActiveDocument->undone != 0) : nullptr;
    // The item is replaced but keeps id 16, so it can be found again next time. Without a text it
    // becomes a greyed plain "Undo".
    ModifyMenu(edit, 16, MF_BYCOMMAND | MF_STRING | (text ? MF_ENABLED : MF_GRAYED), 16, text ? text : "Undo");
}

}  // namespace

void UpdateFrameMenus() {
    if (!gActiveDocument || !gActiveDesignView || !gMainMenu || !gActiveDocument->settings) return;
    const DesignSettings* settings = gActiveDocument->settings;
    // A maximised document window puts its own item in front.
    const int first = GetMenuItemCount(gMainMenu) < 7 ? 1 : 2;
    // With six items in the bar the edit menu is at position 1 and the view menu at 4; a seventh
    // in front moves each one further.
    HMENU edit = GetSubMenu(gMainMenu, first);
    HMENU design = GetSubMenu(gMainMenu, first + 1);
    HMENU options = GetSubMenu(gMainMenu, first + 2);
    HMENU view = GetSubMenu(gMainMenu, first + 3);

    // The counting pass reports through these two globals, so they must start at zero or an
    // earlier count would be added in.
    gSelectedCount = 0;
    gSingleOutlineCount = 0;
    ApplyToSelectedObjects(gActiveDocument->firstLayer, OpCountSelected, nullptr);
    EnableCommand(edit, 6005, gSingleOutlineCount > 0);
    for (UINT id : {18u, 19u, 5199u}) EnableCommand(edit, id, gSelectedCount > 0);

    CheckOneOf(view, 5149, 5154, GetCurrentViewCommand());
    CheckOneOf(view, 5225, 5230, CameraCommand());
    CheckMenuCommand(view, 5155, gPerspectiveOn);
    CheckMenuCommand(view, 5162, !gPerspectiveOn);

    CheckMenuCommand(design, 5045, settings->snapToGrid);
    CheckMenuCommand(design, 5044, settings->gridVisible);
    CheckMenuCommand(options, 5018, settings->drawFromCentre);
    CheckMenuCommand(options, 5223, !settings->drawFromCentre);
    CheckMenuCommand(options, 5250, gPointSelectionMode);
    CheckMenuCommand(options, 5249, !gPointSelectionMode);

    CheckMenuCommand(view, 5163, settings->renderStyle == 1);
    CheckMenuCommand(view, 5224, settings->renderStyle == 6);
    CheckMenuCommand(view, 5071, (gToolboxVisibility & 16) != 0);
    static const UINT kPlaneItems[] = {0, 5240, 5239, 5241};  // by drawing plane 1-3
    const int16_t plane = settings->drawingPlane;
    // Plane 1 checks 5240, plane 2 checks 5239 and plane 3 checks 5241. Any other value passes 0,
    // which clears all three.
    CheckOneOf(design, 5239, 5241, plane >= 1 && plane <= 3 ? kPlaneItems[plane] : 0);
    CheckMenuCommand(view, 5259, gShow3DTools);
    CheckMenuCommand(view, 5258, !gShow3DTools);
    CheckMenuCommand(view, 5325, gSeeThrough);
    CheckOneOf(view, 5291, 5294, FinalQualityCommand());

    EnableOutputs(settings->renderStyle == 1);
    SetUndoItem(edit);
    gSelectedCount = 0;
    gSingleOutlineCount = 0;
}
