/*
 * Paints the toolbar from pictures and turns mouse positions into command ids through one table of
 * button ranges. A click is hit-tested, followed until the button is released, checked for an open
 * design, and then either opens help or runs its command, in most cases by sending it to the
 * frame. Mouse moves use the same hit test to set the hot button and the status text. The hot
 * window and rectangle are globals, because only one button in the program is highlighted at a
 * time. Pressed and checked looks come from the design's settings at each repaint.
 */
#include "shell/toolbar.h"

#include "library/symbol_bar.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/window_wrappers.h"
#include "render3d/render_window.h"
#include "shell/child_windows.h"
#include "shell/keyboard.h"
#include "shell/shell_state.h"
#include "shell/status_bar.h"
#include "shell/toolboxes.h"
#include "shell/view_state.h"

// Set by the toolbar's help button; nothing sets it before the toolbar exists.
uint8_t gContextHelpMode = 0;

namespace {

// A button: its CommandId, hit x range (right excluded), whether it needs a
// document, and its tooltip.
struct ToolbarButton {
    // The values are in the toolbar's logical units, the same ones the mouse handlers convert to.
    int32_t id;
    int left, right;
    bool needsDocument;
    const char* tooltip;
};

// Shared by all buttons; the bottom is excluded like the right edge, so y 3 to 28 hits.
constexpr int kHitTop = 3, kHitBottom = 29;

// In hit-test order: the planes first.
const ToolbarButton kButtons[] = {
    {5240, 404, 430, false, "Front Grid (X-Y Axis)"},
    {5239, 431, 457, false, "Floor Grid (X-Z Axis)"},
    {5241, 458, 484, false, "Side Grid (Z-Y Axis)"},
    {5325, 495, 527, true, "Toggle Seethra"},
    {5285, 528, 560, true, "Render Final Quality"},
    {5259, 2, 27, true, "Toggle 3D/2D Design Tools"},  // 5258 while the 3D tools are shown
    {5044, 572, 604, true, "Turn Grid On/Off"},
    {5045, 605, 637, true, "Toggle Snap to Grid"},
};

// Pairs a command id with its help context number. An id that is not listed, such as 5044, opens
// no help.
const struct {
    int32_t id;
    DWORD topic;
} kHelpTopics[] = {
    {2, 1831},    {3, 1832},    {5, 1833},    {9, 1834},    {18, 1835},   {19, 1836},
    {20, 1837},   {5240, 1838}, {5239, 1839}, {5241, 1840}, {5045, 1841}, {5099, 1842},
    {5242, 1843}, {5243, 1844}, {5244, 1845}, {5245, 1846}, {5214, 1847}, {5111, 1848},
};

// The plane marks: the active plane's own button, by DesignSettings +22.
const RECT kPlaneMarks[3] = {{404, 5, 430, 27}, {431, 5, 457, 27}, {458, 5, 484, 27}};

const DesignSettings* ActiveSettings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

int32_t DesignToolsId() { return gShow3DTools ? 5258 : 5259; }

// The one place where a table entry becomes a rectangle, so hit test, tooltips and hover always
// agree.
RECT HitRect(const ToolbarButton& b) { return RECT{b.left, kHitTop, b.right, kHitBottom}; }

// The bevel rectangle of a hit rectangle: right and bottom inclusive.
RECT BevelRect(const RECT& hit) { return RECT{hit.left, hit.top, hit.right - 1, hit.bottom - 1}; }

// A dark line with a light one to its right looks like a groove. LineTo leaves out its end point,
// so both run from y 4 to 27.
void DrawSeparator(HDC dc, int x) {
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, shadow);
    MoveToEx(dc, x, 4, nullptr);
    LineTo(dc, x, 28);
    SelectObject(dc, light);
    MoveToEx(dc, x + 1, 4, nullptr);
    LineTo(dc, x + 1, 28);
    // The pens must be out of the context before they are deleted.
    SelectObject(dc, old);
    DeleteObject(shadow);
    DeleteObject(light);
}

void PaintToolbar(HWND toolbar) {
    // BeginPaint would empty the update region, so it is tested first.
    if (!GetUpdateRect(toolbar, nullptr, FALSE)) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(toolbar, &ps);
    if (dc) {
        DrawPictureAt(dc, gShow3DTools ? 15001 : 15002, 2);
        DrawPictureAt(dc, 700, 400);
        // The grid, snap and render pictures show a design's state, so they and the separators are
        // drawn only when there are settings.
        if (const DesignSettings* settings = ActiveSettings()) {
            DrawPictureAt(dc, gSeeThrough ? 11053 : 11052, 495);
            DrawPictureAt(dc, 3004, 528);
            DrawPictureAt(dc, settings->gridVisible ? 15004 : 15005, 572);
            DrawPictureAt(dc, settings->snapToGrid ? 15003 : 15006, 605);
            DrawSeparator(dc, 488);
            DrawSeparator(dc, 565);
            const int plane = settings->drawingPlane;
            // Any other value marks no plane and also keeps the index inside kPlaneMarks. Plane 2,
            // for example, marks x 431 to 457, the floor grid button.
            if (plane >= 1 && plane <= 3) {
                const RECT mark = kPlaneMarks[plane - 1];
                // Inverts the picture already painted at x 400, so this has to come after it.
                InvertRect(dc, &mark);
                const RECT bevel = BevelRect(mark);
                DrawSunkenBorder(toolbar, dc, &bevel);
            }
        }
        // Drawn last so that the pictures do not cover the raised border.
        if (gHotWnd == toolbar) DrawRaisedBorder(toolbar, dc, &gHotRect);
    }
    EndPaint(toolbar, &ps);
}

void RedrawAround(HWND window, RECT r) {
    // Works on a copy of the caller's rectangle. The extra pixel on each side takes in the bevel,
    // whose right and bottom edges are inclusive.
    InflateRect(&r, 1, 1);
    RedrawWindow(window, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SendToFrame(int32_t id) {
    // SendMessage returns only after the frame has handled the command, which lets StartCameraTool
    // set its tool afterwards.
    if (gFrameWnd) SendMessage(gFrameWnd, WM_COMMAND, WPARAM(id), 0);
}

struct MenuItem {
    UINT id;
    const char* text;
    bool checked;
};

// A popup menu under the button, owned by the frame.
void RunMenu(HWND toolbar, const RECT* rect, const MenuItem* items, size_t count) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (size_t i = 0; i < count; ++i)
        AppendMenu(menu, MF_STRING | (items[i].checked ? MF_CHECKED : 0), items[i].id, items[i].text);
    // The menu opens at the button's lower left corner, or at the toolbar's origin without a
    // rectangle. TrackPopupMenu expects screen coordinates, hence the conversion.
    POINT at = {rect ? rect->left : 0, rect ? rect->bottom : 0};
    ClientToScreen(toolbar, &at);
    // The choice reaches the frame as WM_COMMAND with the item's id, so nothing is returned here
    // and the menu can be destroyed at once.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, gFrameWnd, nullptr);
    DestroyMenu(menu);
}

void RunToolboxesMenu(HWND toolbar, const RECT* rect) {
    // Each toolbox has its own bit in gToolboxVisibility, so several items can be checked
    // together: a value of 3 checks the first two.
    const MenuItem items[] = {
        {5067, "Select Toolbox", (gToolboxVisibility & 1) != 0},
        {5068, "Design Toolbox", (gToolboxVisibility & 2) != 0},
        {5070, "3D Viewing Toolbox", (gToolboxVisibility & 8) != 0},
        {5234, "Arrange Toolbox", (gToolboxVisibility & 32) != 0},
    };
    RunMenu(toolbar, rect, items, sizeof items / sizeof items[0]);
}

void RunViewsMenu(HWND toolbar, const RECT* rect) {
    const uint16_t view = GetCurrentViewCommand();
    const MenuItem items[] = {
        {5153, "2D Front View", view == 5153}, {5154, "2D Back View", view == 5154},
        {5151, "2D Left View", view == 5151},  {5152, "2D Right View", view == 5152},
        {5149, "2D Top View", view == 5149},   {5150, "2D Bottom View", view == 5150},
    };
    RunMenu(toolbar, rect, items, sizeof items / sizeof items[0]);
}

void RunStyleMenu(HWND toolbar, const RECT* rect) {
    const DesignSettings* settings = ActiveSettings();
    const int16_t style = settings ? settings->renderStyle : 0;
    const MenuItem items[] = {
        {5163, "Wire Frame", style == StyleWireFrame},
        {5165, "Shaded Gray", style == StyleShadedGray},
        {5167, "Shaded Colors", style == StyleShadedColors},
        {5224, "Textured", style == StyleTextured},
    };
    // The count cuts the list from its end, so "Textured" has to stay the last item to be the one
    // dropped without the render window.
    RunMenu(toolbar, rect, items, gRenderWindowEnabled ? 4 : 3);
}

// The top view fitted to the width, then the camera-placement tool.
void StartCameraTool() {
    // The view command returns to the pointer: the tool before it is the one kept.
    const uint16_t previous = gCurrentTool;
    SendToFrame(CmdViewTop);
    // Starting the camera tool twice must not make it its own predecessor. From tool 201 the first
    // start stores 201; the second finds 210 and keeps 201.
    if (previous != 210) gPreviousTool = previous;
    gCurrentTool = 210;
    if (gActiveDesignView && gCameraCursor)
        SetClassLong(gActiveDesignView, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(gCameraCursor));
}

}  // namespace

LRESULT CALLBACK ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN: {
            // Drops a single click and clears the flag, so the next one works as usual.
            if (gSwallowNextClick) {
                gSwallowNextClick = 0;
                return 0;
            }
            // The casts to int16_t keep the sign: a packed 0xFFFF means -1, not 65535.
            POINT p = {int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
            HDC dc = GetDC(hwnd);
            // The button table is in logical units, so the device position is converted before the
            // hit test.
            DPtoLP(dc, &p, 1);
            ReleaseDC(hwnd, dc);
            HandleToolbarClick(hwnd, p.x, p.y);
            break;
        }
        case WM_MOUSEMOVE: {
            POINT p = {int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
            HDC dc = GetDC(hwnd);
            DPtoLP(dc, &p, 1);
            ReleaseDC(hwnd, dc);
            TrackToolbarHover(hwnd, p.x, p.y);
            return 0;
        }
        case WM_PAINT: PaintToolbar(hwnd); break;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int32_t HitTestToolbar(int x, int y, RECT* rect) {
    const POINT p = {x, y};
    const bool document = ActiveSettings() != nullptr;
    for (const ToolbarButton& b : kButtons) {
        // Stopping here instead of skipping works only while every button that needs no document
        // stands before the first one that does. Keep that order when adding buttons.
        if (b.needsDocument && !document) break;
        const RECT r = HitRect(b);
        if (!PtInRect(&r, p)) continue;
        // The caller's rectangle is written only on a hit and is left as it was when -1 is
        // returned.
        if (rect) *rect = r;
        // One table entry serves two commands: the button reports 5258 while the 3D tools are
        // shown and 5259 otherwise.
        return b.id == 5259 ? DesignToolsId() : b.id;
    }
    return -1;
}

bool GetToolbarButtonRect(int32_t id, RECT* rect) {
    if (!rect) return false;
    // Undoes the swap made by HitTestToolbar, so either id finds the shared entry.
    if (id == 5258) id = 5259;
    for (const ToolbarButton& b : kButtons)
        if (b.id == id) {
            *rect = HitRect(b);
            return true;
        }
    SetRectEmpty(rect);
    return false;
}

void HandleToolbarClick(HWND toolbar, int x, int y) {
    RECT r;
    const int32_t id = HitTestToolbar(x, y, &r);
    if (id == -1) return;
    // With a document open the design tools switch acts on the press itself, without waiting for
    // the release.
    if ((id == 5258 || id == 5259) && gActiveDocument) {
        SendToFrame(id);
        return;
    }
    // Releasing outside the button cancels the click. The grid and snap buttons are not raised
    // again here, because their look follows the setting at the next repaint.
    if (!TrackPushButton(toolbar, &r, id == 5044 || id == 5045, 0) || !gFrameWnd) return;
    // Commands 2 and 3 are let through without a design; the others offer to create one and then
    // stop, whatever the answer.
    if ((!gActiveDocument || !gActiveDesignView) && id != 2 && id != 3) {
        if (MessageBox(nullptr,
                       "No design windows are open.  To use this option, you must either open an "
                       "existing design, or create a new design.  Would you like to create a new design?",
                       gAppTitle, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
            SendToFrame(2);
        return;
    }
    if (gContextHelpMode) {
        ShowToolbarHelp(id);
        // Help mode lasts for one click: the button's topic is opened instead of its command, and
        // the toolbar is repainted.
        gContextHelpMode = 0;
        InvalidateRect(toolbar, nullptr, TRUE);
        return;
    }
    RunToolbarCommand(toolbar, id, &r);
}

// Handles the commands that belong to the toolbar itself, meaning its menus, the camera tool and
// help mode, and passes the rest to the frame.
void RunToolbarCommand(HWND toolbar, int32_t id, const RECT* rect) {
    switch (id) {
        case 5242: RunToolboxesMenu(toolbar, rect); return;
        case 5243: RunViewsMenu(toolbar, rect); return;
        case 5245: RunStyleMenu(toolbar, rect); return;
        case 5244: StartCameraTool(); return;
        case 5111: gContextHelpMode = 1; return;
        default: SendToFrame(id); return;
    }
}

// Runs its own loop until the mouse button is released and returns 1 only if that happens inside
// the rectangle. The button looks sunken while the pointer is on it and raised while it is off.
int32_t TrackPushButton(HWND window, const RECT* rect, uint8_t stayDown, uint8_t) {
    if (!window || !rect) return 0;
    const RECT bevel = BevelRect(*rect);
    HDC dc = GetDC(window);
    DrawSunkenBorder(window, dc, &bevel);
    // The press began on the button and the sunken border is already drawn, so the first change to
    // draw is the pointer leaving.
    int32_t inside = 1;
    while (IsMouseButtonDown()) {
        POINT p;
        GetWindowCursorPos(window, &p);
        const int32_t now = PtInRect(rect, p) ? 1 : 0;
        // Draws only when the pointer crosses the edge, which avoids flicker while the button is
        // held.
        if (now != inside) {
            inside = now;
            if (inside)
                DrawSunkenBorder(window, dc, &bevel);
            else
                DrawRaisedBorder(window, dc, &bevel);
        }
        YieldPoll();
    }
    if (inside && !stayDown) DrawRaisedBorder(window, dc, &bevel);
    ReleaseDC(window, dc);
    return inside;
}

void TrackToolbarHover(HWND toolbar, int x, int y) {
    RECT r;
    const int32_t id = HitTestToolbar(x, y, &r);
    if (id == -1) {
        ClearHotButtons();
        ShowStatusHelp(-1);
        return;
    }
    const RECT hot = BevelRect(r);
    // Both window and rectangle are compared, so moving within one button redraws nothing, while a
    // neighbouring button or another window's hot button does cause a change.
    if (gHotWnd != toolbar || !EqualRect(&gHotRect, &hot)) {
        ClearHotButtons();  // redraws the old hot button, here or elsewhere
        gHotWnd = toolbar;
        gHotRect = hot;
        RedrawAround(toolbar, hot);
    }
    // Called on every move; ShowStatusHelp itself ignores an id it has just shown.
    ShowStatusHelp(id);
}

void AddToolbarTooltips(HWND tooltip) {
    if (!tooltip || !gToolbarWnd) return;
    for (const ToolbarButton& b : kButtons) {
        TOOLINFO ti = {};
        ti.cbSize = sizeof ti;
        // The tooltip control watches the toolbar's mouse messages by itself, so ToolbarWndProc
        // need not relay them.
        ti.uFlags = TTF_SUBCLASS;
        ti.hwnd = gToolbarWnd;
        ti.uId = 0;
        if (!GetToolbarButtonRect(b.id, &ti.rect)) continue;
        // The cast is there because TOOLINFO declares the text as non-const; the strings are
        // literals and live as long as the program.
        ti.lpszText = const_cast<char*>(b.tooltip);
        SendMessage(tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

void ShowToolbarHelp(int32_t id) {
    if (!gFrameWnd) return;
    for (const auto& entry : kHelpTopics)
        if (entry.id == id) {
            WinHelp(gFrameWnd, gHelpFilePath, HELP_CONTEXT, entry.topic);
            return;
        }
}

void DrawPictureAt(HDC dc, int id, int x) {
    // LR_LOADMAP3DCOLORS replaces the picture's standard greys with the user's 3D colours. The
    // bitmap is loaded anew on each call, so it must be deleted after drawing; a missing picture
    // draws nothing.
    HBITMAP image = static_cast<HBITMAP>(
        LoadImage(gInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (!image) return;
    DrawBitmapAt(dc, image, x, 0);
    DeleteObject(image);
}

void InvertRectInWindow(HWND window, const RECT* rect) {
    if (!window || !rect) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    // Inverting is its own reverse, so a second call with the same rectangle restores the pixels.
    InvertRect(dc, rect);
    ReleaseDC(window, dc);
}

void InvertToolbarSlot(HWND toolbar, int index) {
    if (index < 1 || index > 5) return;
    // Slots are 20 wide and 21 apart, counted from 1. Slot 3 starts at 271 + 21 * 2 = 313 and ends
    // before 333, which leaves one untouched pixel column before slot 4.
    const int x = 271 + 21 * (index - 1);
    const RECT r = {x, 5, x + 20, 23};
    InvertRectInWindow(toolbar, &r);
}
