// The toolboxes of the frame and their tool buttons: creation and layout,
// painting (normal, current, hot, the 2D and 3D images), hover status text,
// tooltips, context help, and what choosing a tool sets up.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "shell/child_windows.h"

// Window long 0 of a tool button (and of the readout pane): its ToolId and
// normal image.
struct ToolButtonRecord {
    uint16_t tool;  // 101 the title strip of a toolbox, 102 the design switch, 100 the close box
    HBITMAP bitmap;  // null for the title strip and the switch
};

// ToolboxKind values.
enum : uint16_t {
    ToolboxSelect = 1,
    ToolboxDesign = 2,
    ToolboxViewing = 3,
    ToolboxReadouts = 5,
    ToolboxArrange = 6,
    ToolboxLibrary = 10,
};

// The design toolbox shows its 3D tools; 1 at start.
extern uint8_t gShow3DTools;
// The button of the current tool; null until the select toolbox has its buttons.
extern HWND gActiveToolButton;
// The tool button under the mouse, or null.
extern HWND gHotToolButton;
extern uint16_t gPressedLibraryTool;
// The tool to return to after the camera tool.
extern uint16_t gPreviousTool;
// A toolbox moved by its title strip.
extern uint32_t gToolboxDragging;
extern int16_t gToolboxDragStart[2];
extern RECT gToolboxDragRect;

// Creates the buttons of a toolbox by its kind (nothing for an unknown kind).
void CreateToolboxButtons(HWND toolbox, HINSTANCE instance, const ToolboxRecord* record);
// Registers the button's tooltip text with the toolbar's tooltip control.
void AddToolTooltip(HWND toolbox, HWND button, uint16_t tool);
// The title strip and the close box (and for kind 2 the switch) of a
// toolbox of the given client width.
void CreateToolboxTitle(HWND toolbox, HINSTANCE instance, int width, uint16_t kind);
// The same for a vertical title: the close box above a 15-pixel-wide strip
// of the given height.
void CreateToolboxTitleVertical(HWND toolbox, HINSTANCE instance, int height);

// A press on a tool button.
void SelectTool(ToolButtonRecord* record, HWND button, UINT message, LPARAM lParam);
// The button's image for its state: id + 900 while current, the design
// toolbox's 3D images id + 1000 (current id + 1900) while gShow3DTools is set.
void DrawToolButton(HDC dc, const ToolButtonRecord* record, HWND button);
// Copies a bitmap to a logical position of dc.
void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y);
// One-pixel bevels round rect (right and bottom inclusive).
void DrawRaisedBorder(HWND window, HDC dc, const RECT* rect);
void DrawSunkenBorder(HWND window, HDC dc, const RECT* rect);
// Bevels of a split button: the main part and its right 9 pixels.
void DrawSplitMainRaised(HWND window, HDC dc, const RECT* rect);
void DrawSplitMainSunken(HWND window, HDC dc, const RECT* rect);
void DrawSplitArrowRaised(HWND window, HDC dc, const RECT* rect);
void DrawSplitArrowSunken(HWND window, HDC dc, const RECT* rect);

// Clears the hot (hover-highlighted) toolbar and tool buttons and redraws them.
void ClearHotButtons();
// Opens the tool's help topic; nothing for tools without one.
void ShowToolHelp(uint16_t tool);
// Moves a toolbox by its title strip: press, move and release of the strip.
void DragToolbox(HWND strip, UINT message, LPARAM lParam);

// Lets the system run between two polls of a modal loop.
void YieldPoll();
// Polls, yielding, until no mouse button is down.
void WaitForButtonsUp();
