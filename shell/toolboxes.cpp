/*
 * Builds the toolbox windows with their buttons and handles painting, hovering, presses and
 * dragging on them. Each toolbox and each fully built button keeps a heap record in window long 0,
 * which its window procedure frees on destruction. A press runs from ToolPaneWndProc to
 * SelectTool, which changes the current tool, repaints the old and new button, prepares the design
 * view and finishes in AfterToolSwitch. Library buttons leave that path early and keep a pressed
 * tool of their own. Painting reads the shared globals for the current tool and the hot button, so
 * these must be set before a redraw is forced.
 */
#include "shell/toolboxes.h"

#include <cstdlib>

#include "editing/wire_frame.h"
#include "library/symbol_bar.h"
#include "model/camera.h"
#include "model/design_reader.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/object_copy.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "shell/design_view_paint.h"
#include "shell/document_window.h"
#include "shell/keyboard.h"
#include "shell/pointer_tool.h"
#include "shell/shell_state.h"
#include "shell/status_bar.h"
#include "shell/toolbar.h"
#include "shell/view_state.h"

// Chooses the 3D or 2D pictures of the design toolbox, and which of the two help topics tools 300
// to 309 open.
uint8_t gShow3DTools = 1;
// Null until the select toolbox has made its first button, and again once the active button is
// destroyed; SelectTool switches no tool while it is null.
HWND gActiveToolButton = nullptr;
HWND gHotToolButton = nullptr;
// Kept apart from gCurrentTool, so a library press leaves the drawing tool as it was. While hot,
// this button is drawn sunken instead of raised.
uint16_t gPressedLibraryTool = 0;
uint16_t gPreviousTool = 0;
// Nonzero from the press on the strip to the release; moves outside that span are ignored.
uint32_t gToolboxDragging = 0;
// Client coordinates of the strip at the press. The strip stays put during the drag, so every
// later position is compared with this one.
int16_t gToolboxDragStart[2] = {0, 0};
// The outline now on screen, in MDI client coordinates and one pixel larger than the toolbox on
// each side. It must stay exactly as last drawn, because drawing it again is what erases it.
RECT gToolboxDragRect = {0, 0, 0, 0};

namespace {

// Matches no row of kTools, so a button painted while this is the current tool gets its ordinary
// picture.
constexpr uint16_t kNoTool = 0xFFFF;
constexpr uint16_t kTitleStrip = 101;
constexpr uint16_t kDesignSwitch = 102;
constexpr uint16_t kCloseBox = 100;

// A tool's tooltip, help topics (3D and 2D design tools; one topic for the
// others) and, for an arrange button, the command it sends.
struct ToolInfo {
    uint16_t tool;
    // Null for an entry that gets no tooltip.
    const char* tooltip;
    uint16_t help3D, help2D;
    // Zero when the tool sends nothing; AfterToolSwitch reads it just for buttons of the arrange
    // toolbox.
    uint16_t command;
};

// Searched by id, so the order is free, but ids must stay distinct because the first match wins.
// An id without a row, such as 3000 to 3002, gets neither tooltip nor help topic.
const ToolInfo kTools[] = {
    {200, "Move/Resize", 1855, 1855, 0},
    {201, "Rotate", 1856, 1856, 0},
    {202, "Skew", 1857, 1857, 0},
    {203, "Extrude", 1858, 1858, 0},
    {204, "Pan", 1859, 1859, 0},
    {205, "Zoom", 1860, 1860, 0},
    {300, "2D/3D Rectangle", 1862, 1873, 0},
    {301, "2D/3D Oval", 1867, 1878, 0},
    {302, "2D/3D Multigon", 1863, 1874, 0},
    {303, "2D/3D Polygon", 1868, 1879, 0},
    {304, "2D/3D Closed Arc", 1864, 1875, 0},
    {305, "2D/3D Closed Circular Arc", 1869, 1880, 0},
    {306, "2D/3D Open Arc", 1865, 1876, 0},
    {307, "2D/3D Open Circular Arc", 1870, 1881, 0},
    {308, "2D/3D Line", 1866, 1877, 0},
    {309, "2D/3D Curve", 1871, 1882, 0},
    {500, "Fly-Around", 1853, 1853, 0},
    {501, "Walk Through", 1854, 1854, 0},
    {502, "Look Around", 1895, 1895, 0},
    {1000, "Group", 1884, 1884, 5025},
    {1001, "Ungroup", 1888, 1888, 5026},
    {1002, "Lock", 1885, 1885, 5021},
    {1003, "Unlock", 1889, 1889, 5022},
    {1004, "Flip Vertical", 1886, 1886, 5035},
    {1005, "Flip Horizontal", 1890, 1890, 5034},
    {1006, "Mirror Vertical", 1887, 1887, 5138},
    {1007, "Mirror Horizontal", 1891, 1891, 5008},
    {kDesignSwitch, nullptr, 1872, 1872, 0},
};

// Returns null for an id without a row, which callers must test.
const ToolInfo* FindTool(uint16_t tool) {
    for (const ToolInfo& info : kTools)
        if (info.tool == tool) return &info;
    return nullptr;
}

// Reads the parent's window long, so it is meant for children of a toolbox window. The record
// stays the property of that toolbox.
const ToolboxRecord* ToolboxOf(HWND button) {
    HWND box = button ? GetParent(button) : nullptr;
    return box ? reinterpret_cast<const ToolboxRecord*>(GetWindowLong(box, 0)) : nullptr;
}

uint16_t KindOf(HWND button) {
    const ToolboxRecord* box = ToolboxOf(button);
    return box ? box->kind : 0;
}

// Null while the button is being created, after its destruction, and for a button whose picture
// could not be loaded; callers test for it.
ToolButtonRecord* RecordOf(HWND button) {
    return reinterpret_cast<ToolButtonRecord*>(GetWindowLong(button, 0));
}

// For a child window, CreateWindow takes the control id in its menu parameter.
HMENU ChildId(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

// LR_LOADMAP3DCOLORS swaps the picture's greys for the system's 3D colours. The caller owns the
// bitmap and gets null when loading fails.
HBITMAP LoadToolBitmap(int id) {
    return static_cast<HBITMAP>(
        LoadImage(gInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}

// RDW_UPDATENOW paints before this returns, so whatever the painting reads must already hold its
// new value.
void RedrawNow(HWND window) {
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// A button window of the toolbox with its record when the bitmap (unless
// none is wanted) and the record could be had.
HWND CreateButton(HWND toolbox, HINSTANCE instance, const char* className, uint16_t tool, int x,
                  int y, int width, int height, HBITMAP bitmap, bool wantsBitmap) {
    // The bitmap belongs to this function from the call on: it ends up in the record, or is
    // deleted when the window or the record cannot be made.
    HWND button = CreateWindow(className, "", WS_CHILD | WS_VISIBLE, x, y, width, height, toolbox,
                               ChildId(tool), instance, nullptr);
    if (!button) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    // The window is still returned, but without a record it paints no picture and ignores presses.
    if (wantsBitmap && !bitmap) return button;
    auto* record = static_cast<ToolButtonRecord*>(std::malloc(sizeof(ToolButtonRecord)));
    if (!record) {
        if (bitmap) DeleteObject(bitmap);
        return button;
    }
    *record = ToolButtonRecord{tool, bitmap};
    SetWindowLong(button, 0, reinterpret_cast<LONG_PTR>(record));
    return button;
}

// Gives the bit for gToolboxVisibility. Arrange and library toolboxes yield 0, so OR-ing the
// result leaves the mask unchanged for them.
uint32_t VisibilityBit(uint16_t kind) {
    switch (kind) {
        case ToolboxSelect: return 1;
        case ToolboxDesign: return 2;
        case ToolboxViewing: return 8;
        case ToolboxReadouts: return 16;
        default: return 0;
    }
}

// Tools 501 and 502 and the arrange buttons 1000 to 1007 are left out, so hovering over them does
// not change the status text.
bool ShowsStatus(uint16_t tool) {
    return (tool >= 200 && tool <= 205) || (tool >= 300 && tool <= 309) || tool == 500 ||
           (tool >= 3000 && tool <= 3002);
}

bool Is2DView() {
    const uint16_t view = GetCurrentViewCommand();
    // A view command of 0 counts as no 2D view.
    return view && view != CmdViewPerspective && view != CmdView3D && view != CmdViewOrthographic;
}

HCURSOR StandardCursor(LPCSTR id) { return LoadCursor(nullptr, id); }

void SetViewCursor(HCURSOR cursor) {
    if (gActiveDesignView && cursor)
        SetClassLong(gActiveDesignView, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

// The y of the view centre for a 3D view: the grid origin's height, zoomed,
// raised by a quarter of the view.
void CentreOnOriginHeight(const DesignSettings* settings) {
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    // client.top is 0, so the added term is negative: a view 400 pixels high gives -100. Both
    // callers set the zoom before they come here.
    gViewCentre[1] = ScaleByZoom(settings->gridOriginY) + float((client.top - client.bottom) / 4);
}

void HideTextWindows(LayerRecord* first) {
    // Editing ends before the text windows are hidden, the same order AfterToolSwitch keeps.
    EndTextFrameEditing();
    ApplyToAllLayers(first, 0, OpHideTextWindow, nullptr);
}

void FlyAroundSetUp(DocumentContext* document, HCURSOR cursor) {
    document->viewLayer = nullptr;
    SetViewCursor(cursor);
    ActivateViewLayer(nullptr);
    const uint16_t view = GetCurrentViewCommand();
    // A view that is already 3D or orthographic keeps its angles, centre and zoom; others,
    // perspective included, start again from the standard viewpoint below.
    if (view != CmdView3D && view != CmdViewOrthographic) {
        CenterDesignInView();
        gViewCentre[0] = gViewCentre[2] = 0.0f;
        gPerspectiveScale = 1.0f;
        document->settings->zoom = gSaved3DZoom;
        // Needs to follow the zoom assignment, since the height is scaled by it.
        CentreOnOriginHeight(document->settings);
        gViewTilt = 20.0f;
        gViewTurn = 330.0f;
        gPerspectiveOn = 1;
        InvalidateDesignView();
    }
    // Runs for a kept viewpoint too, because the view layer was dropped above in either case.
    RecomputeWithFixedCamera(document->firstLayer);
    HideTextWindows(document->firstLayer);
}

void WalkSetUp(DocumentContext* document, HCURSOR cursor) {
    document->viewLayer = nullptr;
    SetViewCursor(cursor);
    ActivateViewLayer(nullptr);
    // Perspective with a scale other than 1 counts as a walking view already and keeps its
    // viewpoint. Going from tool 501 to 502 therefore does not jump back to the camera: the first
    // set the scale to 6, so this test fails for the second.
    if (!(gPerspectiveScale != 1.0f && gPerspectiveOn)) {
        gPerspectiveScale = 6.0f;
        document->settings->zoom = 1.0f;
        CentreOnOriginHeight(document->settings);
        gViewTilt = 0.0f;
        // Heading, x and z come from the placed camera; the vertical centre comes from the grid
        // origin instead.
        gViewTurn = gCameraPlacement.heading;
        gViewCentre[0] = gCameraPlacement.x;
        gViewCentre[2] = gCameraPlacement.z;
        gPerspectiveOn = 1;
        InvalidateDesignView();
    }
    RecomputeWithFixedCamera(document->firstLayer);
    SetSelectionAll(document->firstLayer, SelDeselect, 1);
    HideTextWindows(document->firstLayer);
}

// The design view's cursor and set-up for the newly chosen tool.
void SetUpNewTool(DocumentContext* document, uint16_t tool) {
    // Still null after the switch means that the tool has no cursor of its own or that its cursor
    // is not loaded; the default is then picked below.
    HCURSOR cursor = nullptr;
    switch (tool) {
        case 254: cursor = gRotateYCursor; break;
        case 253: cursor = gRotateCursor; break;
        case 255: cursor = gRotateXCursor; break;
        case 261:
            cursor = StandardCursor(IDC_IBEAM);
            SetSelectionAll(document->firstLayer, SelDeselect, 1);
            break;
        case 205: cursor = gZoomCursor; break;
        case 500:
            // Without its cursor the tool also skips the fly-around set-up and just gets the
            // cross.
            if (gChopper1Cursor) {
                FlyAroundSetUp(document, gChopper1Cursor);
                return;
            }
            break;
        case 201: cursor = gRotateCursor; break;
        case 204: cursor = gHandCursor; break;
        case 502:
        case 501:
            // Tools 501 and 502 share one set-up and differ only in the cursor.
            if (HCURSOR walk = tool == 502 ? gEyeCenterCursor : gFootCursor) {
                WalkSetUp(document, walk);
                return;
            }
            break;
        default: break;
    }
    // Tools up to 203 fall back to the arrow and higher ids to the cross: 202 gets the arrow, 300
    // the cross.
    if (!cursor) cursor = StandardCursor(tool <= 203 ? IDC_ARROW : IDC_CROSS);
    SetViewCursor(cursor);
}

// The document's view layer of its view command made the shown one.
void ActivateDocumentViewLayer(DocumentContext* document) {
    uint8_t unused = 0;
    LayerRecord* viewLayer = GetViewLayer(GetDocumentViewCommand(&unused));
    // The document's field and the activated layer are set together, as in ShowTopView, so that
    // they name the same layer.
    document->viewLayer = viewLayer;
    ActivateViewLayer(viewLayer);
}

void ShowTopView(DocumentContext* document) {
    // A design already seen from the top keeps its zoom and drawing plane.
    if (GetCurrentViewCommand() == CmdViewTop) return;
    document->settings->drawingPlane = PlaneFloor;
    gViewTilt = 90.0f;
    gViewTurn = 0.0f;
    gPerspectiveOn = 0;
    document->settings->zoom = 1.0f;
    gPerspectiveScale = 1.0f;
    LayerRecord* viewLayer = GetViewLayer(CmdViewTop);
    document->viewLayer = viewLayer;
    ActivateViewLayer(viewLayer);
    InvalidateDesignView();
}

// What a press does once the tool is current (also for the same button again).
void AfterToolSwitch(DocumentContext* document, HWND button, uint16_t tool, uint16_t previous) {
    LayerRecord* first = document->firstLayer;
    // Without a first layer nothing below runs, the arrange commands included.
    if (!first) return;
    if (tool == 261) {
        ApplyToAllLayers(first, 0, OpShowTextWindow, nullptr);
        ActivateDocumentViewLayer(document);
        DesignSettings* settings = document->settings;
        // A zoom close to 1 is left alone: 1.03 stays, while 2.0 or 0.5 becomes 1.0.
        if (settings->zoom < 0.95f || settings->zoom > 1.05f) settings->zoom = 1.0f;
        InvalidateDesignView();
        return;
    }
    EndTextFrameEditing();
    // Leaving the text windows' tool hides them and drops the selection; a press that did not come
    // from tool 261 leaves the selection alone here.
    if (previous == 261) {
        ApplyToAllLayers(first, 0, OpHideTextWindow, nullptr);
        SetSelectionAll(first, SelDeselect, 1);
    }
    if (tool == 260) ActivateDocumentViewLayer(document);
    if (tool >= 256 && tool <= 259) ShowTopView(document);
    // An arrange button is a one-shot: its command runs to the end inside SendMessage, then the
    // release is awaited and the pointer tool comes back.
    if (KindOf(button) == ToolboxArrange) {
        const ToolInfo* info = FindTool(tool);
        if (info && info->command) SendMessage(gFrameWnd, WM_COMMAND, info->command, 0);
        WaitForButtonsUp();
        ResetToPointerTool(1);
    }
}

void PressLibraryButton(HWND button, uint16_t tool) {
    RECT r;
    GetClientRect(button, &r);
    // DrawBevel paints on the right and bottom coordinates themselves, so a 28 x 26 button needs
    // 27 and 25 to keep those lines inside its window.
    r.right -= 1, r.bottom -= 1;
    HDC dc = GetWindowDC(button);
    DrawSunkenBorder(button, dc, &r);
    ReleaseDC(button, dc);
    // Forgets the hot rectangle without repainting it, unlike ClearHotButtons.
    gHotWnd = nullptr;
    SetRectEmpty(&gHotRect);
    gPressedLibraryTool = tool;
    // A second press on the same kind stops here, so the bar is not refilled.
    if (tool == gLibraryTool || !gSymBarWnd) return;
    gLibraryTool = tool;
    // Tool 3000 gives catalogue 2, 3001 gives 1 and the remaining one gives 3. Kinds count from 1,
    // hence the minus one in the index below.
    gCatalogueKind = tool == 3000 ? 2 : tool == 3001 ? 1 : 3;
    // Each catalogue remembers its own selected entry, which comes back when the user returns to
    // it.
    gSelectedSymEntry = gCatalogueSelection[gCatalogueKind - 1];
    if (gCatalogueKind == 3)
        FillSymbolBarObjects();
    else
        FillSymbolBarSwatches();
}

void PaintToolButton(HWND button) {
    PAINTSTRUCT ps;
    // The drawing goes through a window DC; BeginPaint and EndPaint are still needed to validate
    // the area, or WM_PAINT would keep coming. That is why they also run for a button without a
    // record.
    BeginPaint(button, &ps);
    const ToolButtonRecord* record = RecordOf(button);
    if (record) {
        RECT r;
        GetClientRect(button, &r);
        r.right -= 1, r.bottom -= 1;
        HDC dc = GetWindowDC(button);
        const bool library = KindOf(button) == ToolboxLibrary;
        const bool hot = gHotToolButton == button;
        if (record->tool == gCurrentTool) {
            if (library && hot) {
                const uint16_t current = gCurrentTool;
                // DrawToolButton picks the pressed picture by comparing with gCurrentTool. Hiding
                // the tool for this one call gives the plain picture, and the value must be
                // restored straight afterwards.
                gCurrentTool = kNoTool;
                DrawToolButton(dc, record, button);
                gCurrentTool = current;
                DrawRaisedBorder(button, dc, &r);
            } else {
                DrawToolButton(dc, record, button);
                DrawSunkenBorder(button, dc, &r);
            }
        } else {
            DrawToolButton(dc, record, button);
            if (hot) {
                // The last pressed library button stays sunken under the cursor, where other hot
                // buttons rise.
                if (library && record->tool == gPressedLibraryTool)
                    DrawSunkenBorder(button, dc, &r);
                else
                    DrawRaisedBorder(button, dc, &r);
            }
        }
        ReleaseDC(button, dc);
    }
    EndPaint(button, &ps);
}

void HoverToolButton(HWND button) {
    // After a command has been seen, one mouse move is skipped: it only clears gCommandSeen at the
    // end, and the next move tracks again.
    if (gAppActive && !gCommandSeen && gActiveDesignView && !gPaintingView) {
        gHoverSymEntry = -1;
        if (gHotToolButton != button) {
            ClearHotButtons();
            // Must come after ClearHotButtons, which sets it to null, and before the redraw, which
            // reads it to draw the raised border.
            gHotToolButton = button;
            RedrawNow(button);
        }
        const ToolButtonRecord* record = RecordOf(button);
        if (record && ShowsStatus(record->tool)) ShowStatusHelp(record->tool);
    }
    gCommandSeen = 0;
}

// Two lines of a bevel: highlight top and left, shadow right and bottom.
void DrawBevel(HDC dc, const RECT* rect, bool raised) {
    if (!dc || !rect) return;
    const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, l, t, nullptr);
    // LineTo leaves out its end point. With l = 0 and r = 25 a raised top line covers 0 to 24 and
    // leaves the top right corner unpainted; a sunken one covers 0 to 25.
    LineTo(dc, raised ? r : r + 1, t);
    MoveToEx(dc, l, t, nullptr);
    // Going to b + 1 paints the bottom left corner in this colour; the second pen's last line
    // stops just short of it.
    LineTo(dc, l, b + 1);
    SelectObject(dc, dark);
    MoveToEx(dc, r, t + 1, nullptr);
    LineTo(dc, r, b);
    LineTo(dc, l, b);
    // The pens must be out of the DC before they can be deleted.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

// The main part of a split button: all but its right 9 pixels.
RECT SplitMain(const RECT* rect) {
    RECT r = *rect;
    r.right -= 9;
    return r;
}

RECT SplitArrow(const RECT* rect) {
    RECT r = *rect;
    // Starts at the right edge of the main part: a rectangle from 0 to 30 splits into 0 to 21 and
    // 21 to 30, so both bevels meet on column 21.
    r.left = r.right - 9;
    return r;
}

// The inverted outline of the toolbox being dragged, on the MDI client.
void InvertDragOutline(const RECT& rect) {
    if (!gMdiClientWnd) return;
    HDC dc = GetWindowDC(gMdiClientWnd);
    // R2_NOT inverts the pixels under the pen, so drawing the same rectangle a second time
    // restores them. The null brush leaves the inside untouched.
    const int oldMode = SetROP2(dc, R2_NOT);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, oldBrush);
    SetROP2(dc, oldMode);
    ReleaseDC(gMdiClientWnd, dc);
}

}  // namespace

HWND CreateToolbox(uint16_t kind, uint16_t firstTool, uint16_t toolCount, int x, int y, int width,
                   int height, int childId, HWND parent) {
    // Allocated before the window, so a lack of memory leaves no window to undo. Returns null when
    // either cannot be made.
    auto* record = static_cast<ToolboxRecord*>(std::malloc(sizeof(ToolboxRecord)));
    if (!record) return nullptr;
    const DWORD exStyle = kind == ToolboxReadouts ? WS_EX_CLIENTEDGE : 0;
    // WS_VISIBLE is absent, so the toolbox starts hidden and must be shown by its owner.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (kind == ToolboxReadouts) style |= WS_BORDER;
    HWND box = CreateWindowEx(exStyle, "ToolClass", "", style, x, y, width, height, parent,
                              ChildId(childId), gInstance, nullptr);
    if (!box) {
        std::free(record);
        return nullptr;
    }
    *record = ToolboxRecord{kind, firstTool, toolCount};
    // From here on the window owns the record. It has to be stored before the buttons are made,
    // because they find their toolbox kind through it.
    SetWindowLong(box, 0, reinterpret_cast<LONG_PTR>(record));
    CreateToolboxButtons(box, gInstance, record);
    SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return box;
}

void CreateToolboxButtons(HWND toolbox, HINSTANCE instance, const ToolboxRecord* record) {
    if (!toolbox || !record) return;
    const char* className = "ToolPaneClass";
    int width = 26, height = 26, x = 0, y = 0, step = 26;
    bool column = false;
    RECT client;
    GetClientRect(toolbox, &client);
    switch (record->kind) {
        case ToolboxSelect:
        case ToolboxViewing: column = true; break;
        case ToolboxDesign: x = 1; break;
        case ToolboxReadouts: className = "ReadoutPaneClass", width = 648, height = 22, x = 2; break;
        case ToolboxArrange:
            // The title row ends at y 16, so the buttons below it start at 20.
            CreateToolboxTitle(toolbox, instance, client.right - client.left, record->kind);
            x = 3, y = 20;
            break;
        case ToolboxLibrary: width = 28, x = 1, step = 28; break;
        default: return;
    }
    // Reached only by the kinds handled above; others return without touching the mask.
    gToolboxVisibility |= VisibilityBit(record->kind);
    const int firstX = x;
    for (uint16_t i = 0; i < record->toolCount; ++i) {
        // The tool id doubles as the child window id and the resource id of the button's picture.
        const uint16_t tool = uint16_t(record->firstTool + i);
        // The arrange row is wider than its toolbox: it wraps to a new row.
        if (record->kind == ToolboxArrange && x + width > client.right) x = firstX, y += 26;
        HWND button = CreateButton(toolbox, instance, className, tool, x, y, width, height,
                                   LoadToolBitmap(tool), true);
        // The current tool is set to the constant 200, so the select toolbox has to begin with
        // that tool for its first button to be drawn as current.
        if (button && record->kind == ToolboxSelect && i == 0) {
            gActiveToolButton = button;
            gCurrentTool = 200;
        }
        if (column)
            y += 26, x = firstX;
        else
            x += step;
        AddToolTooltip(toolbox, button, tool);
    }
}

void AddToolTooltip(HWND, HWND button, uint16_t tool) {
    // The toolbar and the tooltip control must exist before the toolboxes are created, otherwise
    // the buttons go without tooltips.
    if (!button || !gToolbarWnd || !gTooltipWnd) return;
    const ToolInfo* info = FindTool(tool);
    if (!info || !info->tooltip) return;
    TOOLINFO ti = {};
    ti.cbSize = sizeof ti;
    // uId holds the button's window handle rather than a number, and the control subclasses that
    // window to see its mouse messages, so nobody has to relay them.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = gToolbarWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(button);
    ti.lpszText = const_cast<char*>(info->tooltip);
    SendMessage(gTooltipWnd, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CreateToolboxTitle(HWND toolbox, HINSTANCE instance, int width, uint16_t kind) {
    if (!toolbox) return;
    // The design toolbox gives the left 27 pixels to the switch and shortens the strip to match.
    // Both forms end it at the same place: for width 100, 28 + 55 and 1 + 82 both give 83.
    if (kind == ToolboxDesign)
        CreateButton(toolbox, instance, "ToolPaneClass", kDesignSwitch, 1, 1, 27, 15, nullptr, false);
    if (kind == ToolboxDesign)
        CreateButton(toolbox, instance, "ToolPaneClass", kTitleStrip, 28, 1, width - 45, 15, nullptr,
                     false);
    else
        CreateButton(toolbox, instance, "ToolPaneClass", kTitleStrip, 1, 1, width - 18, 15, nullptr,
                     false);
    // Strip and switch pass no bitmap on purpose and still get a record; the close box needs its
    // picture to get one.
    CreateButton(toolbox, instance, "ToolPaneClass", kCloseBox, width - 18, 1, 17, 15,
                 LoadToolBitmap(kCloseBox), true);
}

void CreateToolboxTitleVertical(HWND toolbox, HINSTANCE instance, int height) {
    if (!toolbox) return;
    CreateButton(toolbox, instance, "ToolPaneClass", kCloseBox, 1, 1, 15, 15,
                 LoadToolBitmap(kCloseBox), true);
    // Starts below the close box and ends one pixel above the bottom: 17 + (height - 18) is height
    // - 1.
    CreateButton(toolbox, instance, "ToolPaneClass", kTitleStrip, 1, 17, 15, height - 18, nullptr,
                 false);
}

LRESULT CALLBACK ToolWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            const auto* record = reinterpret_cast<const ToolboxRecord*>(GetWindowLong(hwnd, 0));
            RECT r;
            GetClientRect(hwnd, &r);
            // After this, right and bottom name the last pixel column and row inside the window,
            // where the separator is drawn.
            InflateRect(&r, -1, -1);
            HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            HGDIOBJ old = SelectObject(dc, shadow);
            const bool column =
                record && (record->kind == ToolboxSelect || record->kind == ToolboxViewing);
            // A shadow line beside a highlight line looks like a groove. Toolboxes stacked as a
            // column get it along the bottom, the others along the right edge.
            if (column) {
                MoveToEx(dc, r.left + 1, r.bottom - 1, nullptr);
                LineTo(dc, r.right - 1, r.bottom - 1);
                SelectObject(dc, light);
                MoveToEx(dc, r.left + 1, r.bottom, nullptr);
                LineTo(dc, r.right - 1, r.bottom);
            } else {
                MoveToEx(dc, r.right - 1, r.top, nullptr);
                LineTo(dc, r.right - 1, r.bottom - 1);
                SelectObject(dc, light);
                MoveToEx(dc, r.right, r.top, nullptr);
                LineTo(dc, r.right, r.bottom - 1);
            }
            SelectObject(dc, old);
            DeleteObject(shadow);
            DeleteObject(light);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); break;
        case WM_NCDESTROY:
            // Freed here and not in WM_DESTROY, because the buttons are destroyed in between and
            // may still look up their toolbox's record.
            std::free(reinterpret_cast<void*>(GetWindowLong(hwnd, 0)));
            SetWindowLong(hwnd, 0, 0);
            break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ToolPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDBLCLK:
            // In a library toolbox the second press of a fast pair counts as a normal press;
            // elsewhere it is dropped, so a double click does not run a tool twice.
            if (KindOf(hwnd) != ToolboxLibrary) return 0;
            msg = WM_LBUTTONDOWN;
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            // The flag swallows a single press and resets itself.
            if (gSwallowNextClick) {
                gSwallowNextClick = 0;
                return 0;
            }
            // Toolboxes can overlap, so the pressed one comes to the front, without being
            // activated.
            SetWindowPos(GetParent(hwnd), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            if (ToolButtonRecord* record = RecordOf(hwnd)) SelectTool(record, hwnd, msg, lParam);
            return 0;
        case WM_MOUSEMOVE: HoverToolButton(hwnd); return 0;
        case WM_PAINT: PaintToolButton(hwnd); return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            if (ToolButtonRecord* record = RecordOf(hwnd)) {
                if (record->bitmap) DeleteObject(record->bitmap);
                std::free(record);
            }
            // Later messages to this window then find no record, and clearing the two globals
            // below keeps ClearHotButtons and SelectTool from redrawing a dead window.
            SetWindowLong(hwnd, 0, 0);
            if (gHotToolButton == hwnd) gHotToolButton = nullptr;
            if (gActiveToolButton == hwnd) gActiveToolButton = nullptr;
            return 0;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void SelectTool(ToolButtonRecord* record, HWND button, UINT, LPARAM) {
    if (!record) return;
    const uint16_t tool = record->tool;
    // Comes before the document check, so library buttons also work with no design open.
    if (KindOf(button) == ToolboxLibrary) {
        PressLibraryButton(button, tool);
        return;
    }
    if (!gActiveDocument) {
        // The press itself is spent on the question: even after Yes the user has to press the tool
        // again.
        if (MessageBox(nullptr,
                       "No design windows are open.  To use these tools, you must either open an "
                       "existing design, or create a new design.  Would you like to create a new "
                       "design?",
                       gAppTitle, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
            SendMessage(gFrameWnd, WM_COMMAND, 2, 0);
        return;
    }
    DocumentContext* document = gActiveDocument;
    if (!document->settings) return;
    // In help mode the press opens the topic, ends the mode and leaves the current tool unchanged.
    // The toolbar is repainted because its help button shows the mode.
    if (gContextHelpMode) {
        ShowToolHelp(tool);
        gContextHelpMode = 0;
        if (gToolbarWnd) InvalidateRect(gToolbarWnd, nullptr, TRUE);
        return;
    }
    if (!GetParent(button) || !gFrameWnd) return;
    if (tool == 203 && tool != gCurrentTool && gActiveToolButton && gActiveDesignView && Is2DView()) {
        // Reset View returns to the pointer: it runs before the switch, so
        // that the extrude tool is the one left current.
        SendMessage(gFrameWnd, WM_COMMAND, 5028, 0);
    }
    // Read after the command above, which may have changed the current tool.
    const uint16_t previous = gCurrentTool;
    if (tool != gCurrentTool && gActiveToolButton) {
        gCurrentTool = tool;
        HWND old = gActiveToolButton;
        // All three globals change before either redraw, since both buttons decide from them how
        // to look. The new button counts as hot because the cursor is on it.
        gActiveToolButton = gHotToolButton = button;
        RedrawNow(old);
        RedrawNow(button);
        if (previous == 210 && document->toolbarWnd) InvalidateRect(document->toolbarWnd, nullptr, TRUE);
        if (gActiveDesignView) SetUpNewTool(document, tool);
    }
    // Also runs when the tool was already current, with previous equal to tool. Pressing the same
    // button again can thus bring the text windows or the top view back.
    AfterToolSwitch(document, button, tool, previous);
}

void DrawToolButton(HDC dc, const ToolButtonRecord* record, HWND button) {
    const ToolboxRecord* box = ToolboxOf(button);
    if (!dc || !record || !box) return;
    const bool threeD = box->kind == ToolboxDesign && gShow3DTools;
    if (record->tool == gCurrentTool || threeD) {
        // The offset encodes the state. Tool 300 in the 3D design toolbox uses picture 2200 when
        // current and 1300 otherwise; with 2D tools it uses 1200 when current and otherwise the
        // bitmap in its record.
        const int id = record->tool + (record->tool == gCurrentTool ? (threeD ? 1900 : 900) : 1000);
        if (HBITMAP image = LoadToolBitmap(id)) {
            DrawBitmapAt(dc, image, 0, 0);
            // This picture is loaded for one drawing only; the record's bitmap lives as long as
            // the button.
            DeleteObject(image);
        }
        return;
    }
    if (record->bitmap) DrawBitmapAt(dc, record->bitmap, 0, 0);
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y) {
    if (!dc || !bitmap) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    // The memory DC takes the target's mapping mode, so one logical size from DPtoLP fits both
    // sides of the BitBlt.
    SetMapMode(memory, GetMapMode(dc));
    HGDIOBJ old = SelectObject(memory, bitmap);
    BITMAP info = {};
    GetObject(bitmap, sizeof info, &info);
    POINT size = {info.bmWidth, info.bmHeight};
    DPtoLP(dc, &size, 1);
    BitBlt(dc, x, y, size.x, size.y, memory, 0, 0, SRCCOPY);
    // A bitmap still selected in a DC cannot be deleted, and callers may delete theirs right after
    // this returns.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void DrawRaisedBorder(HWND, HDC dc, const RECT* rect) { DrawBevel(dc, rect, true); }

void DrawSunkenBorder(HWND, HDC dc, const RECT* rect) { DrawBevel(dc, rect, false); }

// The main and arrow parts have separate functions, so one half can be sunken while the other is
// raised.
void DrawSplitMainRaised(HWND window, HDC dc, const RECT* rect) {
    if (!rect) return;
    const RECT r = SplitMain(rect);
    DrawRaisedBorder(window, dc, &r);
}

void DrawSplitMainSunken(HWND window, HDC dc, const RECT* rect) {
    if (!rect) return;
    const RECT r = SplitMain(rect);
    DrawSunkenBorder(window, dc, &r);
}

void DrawSplitArrowRaised(HWND window, HDC dc, const RECT* rect) {
    if (!rect) return;
    const RECT r = SplitArrow(rect);
    DrawRaisedBorder(window, dc, &r);
}

void DrawSplitArrowSunken(HWND window, HDC dc, const RECT* rect) {
    if (!rect) return;
    const RECT r = SplitArrow(rect);
    DrawSunkenBorder(window, dc, &r);
}

void ClearHotButtons() {
    if (HWND hot = gHotToolButton) {
        // Cleared before the redraw, which would otherwise paint the button as hot again.
        gHotToolButton = nullptr;
        RedrawNow(hot);
    }
    if (HWND window = gHotWnd) {
        // Copied first, because the global is emptied before the repaint that still needs the
        // area.
        RECT r = gHotRect;
        gHotWnd = nullptr;
        SetRectEmpty(&gHotRect);
        // The bevel's right and bottom lines lie on the rectangle's edge coordinates, which an
        // update region leaves out; one more pixel makes sure they are erased.
        InflateRect(&r, 1, 1);
        RedrawWindow(window, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void ShowToolHelp(uint16_t tool) {
    const ToolInfo* info = FindTool(tool);
    if (!gFrameWnd || !info) return;
    const bool design = tool >= 300 && tool <= 309;
    // Just the tools 300 to 309 follow the switch: tool 300 opens 1862 with 3D tools and 1873 with
    // 2D tools.
    WinHelp(gFrameWnd, gHelpFilePath, HELP_CONTEXT, design && !gShow3DTools ? info->help2D : info->help3D);
}

void DragToolbox(HWND strip, UINT message, LPARAM lParam) {
    HWND toolbox = strip ? GetParent(strip) : nullptr;
    if (!toolbox || !gFrameWnd || !gMdiClientWnd) return;
    // Under capture the cursor can be left of or above the strip. The signed cast turns 0xFFFF
    // into -1 instead of 65535.
    const int16_t x = int16_t(LOWORD(lParam)), y = int16_t(HIWORD(lParam));
    switch (message) {
        case WM_LBUTTONDOWN: {
            gToolboxDragStart[0] = x, gToolboxDragStart[1] = y;
            gToolboxDragging = 1;
            // Capture keeps moves and the release coming to the strip after the cursor has left
            // it.
            SetCapture(strip);
            RECT area;
            GetClientRect(gFrameWnd, &area);
            area.top += 28;
            InflateRect(&area, -3, -3);
            // ClipCursor wants screen coordinates; the count of 2 maps both corners of the
            // rectangle.
            MapWindowPoints(gFrameWnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
            ClipCursor(&area);
            GetWindowRect(toolbox, &gToolboxDragRect);
            MapWindowPoints(nullptr, gMdiClientWnd, reinterpret_cast<POINT*>(&gToolboxDragRect), 2);
            InflateRect(&gToolboxDragRect, 1, 1);
            InvertDragOutline(gToolboxDragRect);
            return;
        }
        case WM_MOUSEMOVE:
            if (!gToolboxDragging) return;
            // Erases the old outline. The new one is worked out from the toolbox's real position,
            // not from the last outline, so offsets do not add up: a press at (10, 5) and a cursor
            // at (40, 25) always give (30, 20).
            InvertDragOutline(gToolboxDragRect);
            GetWindowRect(toolbox, &gToolboxDragRect);
            MapWindowPoints(nullptr, gMdiClientWnd, reinterpret_cast<POINT*>(&gToolboxDragRect), 2);
            InflateRect(&gToolboxDragRect, 1, 1);
            OffsetRect(&gToolboxDragRect, x - gToolboxDragStart[0], y - gToolboxDragStart[1]);
            InvertDragOutline(gToolboxDragRect);
            return;
        case WM_LBUTTONUP:
            if (gToolboxDragging) {
                gToolboxDragging = 0;
                ReleaseCapture();
                InvertDragOutline(gToolboxDragRect);
                RECT r = gToolboxDragRect;
                // Takes back the extra pixel of the outline, so the toolbox keeps its size. The
                // result is mapped to the frame because MoveWindow expects the parent's client
                // coordinates.
                InflateRect(&r, -1, -1);
                MapWindowPoints(gMdiClientWnd, gFrameWnd, reinterpret_cast<POINT*>(&r), 2);
                MoveWindow(toolbox, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            }
            // Outside the test, so a release frees the cursor even when no drag was under way.
            ClipCursor(nullptr);
            return;
        default: return;
    }
}

void YieldPoll() { Sleep(1); }

// Blocks the thread without handling messages until the buttons are up, and returns at once when
// none is down.
void WaitForButtonsUp() {
    while (IsMouseButtonDown()) YieldPoll();
}
