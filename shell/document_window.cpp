/*
 * Runs the MDI child around one design: it creates and places the child windows, scrolls the view,
 * and clears out the design when the window closes. Window long 0 of the document window holds the
 * view, and window long 0 of the view holds the DocumentContext; ViewOf and ContextOf follow that
 * chain. The scroll position is kept twice, as the window origin of the view's device context and
 * as the position of the bar. UpdateScrollBars derives the bars from the origin, while
 * MoveViewAndBar shifts both by the same amount, so neither may be changed alone.
 */
#include "shell/document_window.h"

#include <cstdlib>
#include <cstring>

#include "editing/drag_protocol.h"
#include "editing/grids.h"
#include "editing/screen_effects.h"
#include "editing/undo.h"
#include "library/symbol_bar.h"
#include "model/arrange.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/object_ops.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/text_frames.h"
#include "model/units.h"
#include "render3d/render_window.h"
#include "shell/commands.h"
#include "shell/design_view_paint.h"
#include "shell/keyboard.h"
#include "shell/pointer_tool.h"
#include "shell/readouts.h"
#include "shell/shell_state.h"
#include "shell/toolboxes.h"
#include "shell/view_state.h"

namespace {

constexpr int kStripWidth = 280;
constexpr int kEdgeScrollStep = 5;

// For a child window the menu argument of CreateWindowEx carries the child's id.
HMENU ChildId(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

HWND ViewOf(HWND document) { return reinterpret_cast<HWND>(GetWindowLong(document, 0)); }

DocumentContext* ContextOf(HWND view) {
    return view ? reinterpret_cast<DocumentContext*>(GetWindowLong(view, 0)) : nullptr;
}

// Places of the five children in a client area r (the view and the vertical
// bar are 1 pixel taller when the window is created).
struct Layout {
    // These are not ordinary rectangles: right and bottom hold a width and a height, as
    // CreateWindowEx and MoveWindow take them, so they must not go to functions such as PtInRect.
    RECT view, hBar, vBar, sizeBox, strip;
};

Layout LayoutFor(const RECT& r, bool creating) {
    const int cxV = GetSystemMetrics(SM_CXVSCROLL);
    const int cyH = GetSystemMetrics(SM_CYHSCROLL);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int tall = height + 3 - cyH + (creating ? 2 : 0);
    Layout l;
    l.view = {-1, -1, width + 3 - cxV, tall};
    // The bar ends where the view ends. In a client area 800 wide with a vertical bar of 16, the
    // view runs from -1 for 787 pixels to 786, and this bar from 278 for 508 pixels to 786. The
    // strip, from -1 for 280 pixels to 279, overlaps its first pixel, so the borders coincide.
    l.hBar = {r.left + 278, r.bottom - cyH + 1, width + 3 - cxV - 279, cyH};
    l.vBar = {r.right - cxV + 1, -1, cxV, tall};
    l.sizeBox = {r.right - cxV + 1, r.bottom - cyH + 1, cxV, cyH};
    l.strip = {-1, r.bottom - cyH + 1, kStripWidth, cyH};
    return l;  // each RECT holds x, y, width, height
}

HWND CreateChild(DWORD exStyle, const char* cls, DWORD style, const RECT& at, HWND parent, int id) {
    return CreateWindowEx(exStyle, cls, "", style, at.left, at.top, at.right, at.bottom, parent, ChildId(id),
                          gInstance, nullptr);
}

void Place(HWND child, const RECT& at) {
    if (child) MoveWindow(child, at.left, at.top, at.right, at.bottom, TRUE);
}

// Builds the children first, then the context, and links the two at the end. UpdateScrollBars
// works on the active view and document and returns at once without them, so both globals are set
// before it is called.
void CreateDocument(HWND hwnd) {
    InstallDocumentWindowHooks();
    RECT r;
    GetClientRect(hwnd, &r);
    const Layout l = LayoutFor(r, true);
    HWND view = CreateChild(WS_EX_CLIENTEDGE, "MainClass", WS_CHILD | WS_VISIBLE | WS_BORDER, l.view, hwnd, 1);
    gActiveDesignView = view;
    // ViewOf gives null until the last line stores the view, so a WM_SIZE that arrives during
    // creation is passed over by LayOutDocument.
    SetWindowLong(hwnd, 0, 0);
    HWND hBar = CreateChild(0, "scrollbar", WS_CHILD | WS_VISIBLE | SBS_HORZ, l.hBar, hwnd, 3);
    HWND vBar = CreateChild(0, "scrollbar", WS_CHILD | WS_VISIBLE | SBS_VERT, l.vBar, hwnd, 4);
    HWND sizeBox = CreateChild(0, "scrollbar", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, l.sizeBox, hwnd, 5);
    HWND strip = CreateChild(0, "MiscClass", WS_CHILD | WS_VISIBLE | WS_BORDER, l.strip, hwnd, 6);
    if (strip) SetWindowLong(strip, 0, 1);

    // Zeroed memory, so fields not set below start as 0 or null.
    auto* context = static_cast<DocumentContext*>(std::calloc(1, sizeof(DocumentContext)));
    gActiveDocument = context;
    if (context) {
        LayerRecord* layer = CreateLayer("Untitled", 1, 1, nullptr);
        if (!layer) MessageBeep(0);
        context->firstLayer = layer;
        context->currentLayer = layer;
        context->viewLayer = nullptr;
        RebuildLayersMenu();
        context->toolbarWnd = gToolbarWnd;
        context->textEditWnd = nullptr;
        context->settings = NewDesignSettings();
        context->viewStripWnd = strip;
        context->hScrollBar = hBar;
        context->vScrollBar = vBar;
        context->sizeBox = sizeBox;
        context->filePath = nullptr;
        context->undoAction = UndoNone;
        context->undone = 0;
        if (context->settings && view) {
            RECT client;
            GetClientRect(view, &client);
            HDC dc = GetDC(view);
            // Later GetDC calls read this origin back, so it must outlive ReleaseDC; that needs a
            // view class that keeps its device context, as CS_OWNDC does.
            SetViewOriginCentred(dc, context->settings, client.right, client.bottom);
            ReleaseDC(view, dc);
        }
        // The view's context must be in place before the scroll bars read it.
        if (view) SetWindowLong(view, 0, reinterpret_cast<LONG_PTR>(context));
        UpdateScrollBars(hBar, vBar);
    }
    // Also reached when the context could not be allocated; ContextOf then returns null and its
    // callers stop.
    if (view) SetWindowLong(view, 0, reinterpret_cast<LONG_PTR>(context));
    SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(view));
}

void LayOutDocument(HWND hwnd) {
    HWND view = ViewOf(hwnd);
    if (!view) return;
    RECT r;
    GetClientRect(hwnd, &r);
    const Layout l = LayoutFor(r, false);
    Place(view, l.view);
    DocumentContext* context = ContextOf(view);
    if (!context) return;
    Place(context->hScrollBar, l.hBar);
    Place(context->vScrollBar, l.vBar);
    Place(context->sizeBox, l.sizeBox);
    Place(context->viewStripWnd, l.strip);
    // The ranges depend on the size of the view, so the bars are updated after the view has its
    // new place.
    UpdateScrollBars(context->hScrollBar, context->vScrollBar);
    CenterDesignInView();
}

// Makes this window's view and document the ones that the globals name, then brings the shared
// windows over to it: the toolbar and readouts are repainted and the render window moves into the
// view.
void ActivateDocument(HWND hwnd) {
    HWND view = ViewOf(hwnd);
    gActiveDesignView = view;
    if (!view) return;
    SetFocus(view);
    DocumentContext* context = ContextOf(view);
    gActiveDocument = context;
    if (!context) return;
    if (context->settings && context->settings->redrawToolbar && context->toolbarWnd)
        InvalidateRect(context->toolbarWnd, nullptr, TRUE);
    if (gReadoutBar) RedrawWindow(gReadoutBar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The command names no document, so the globals must already point at this one when it is
    // sent.
    SendMessage(gFrameWnd, WM_COMMAND, CmdView3D, 0);
    InvalidateRect(view, nullptr, TRUE);
    if (gRenderWnd) {
        ShowWindow(gRenderWnd, SW_HIDE);
        // One render window serves all documents and becomes a child of whichever view is active.
        // It stays hidden here until RedrawDesignView shows it in view mode 2.
        SetParent(gRenderWnd, view);
        FitRenderWindow(gRenderWnd);
    }
}

void DeactivateDocument(HWND hwnd) {
    HWND view = ViewOf(hwnd);
    if (!view) return;
    HWND previous = gActiveDesignView;
    // The command below names no view either, so the view being left is made the active one while
    // it is handled; the previous value returns at the end.
    gActiveDesignView = view;
    InvalidateRect(view, nullptr, TRUE);
    SendMessage(gFrameWnd, WM_COMMAND, CmdView3D, 0);
    if (gActiveDocument) SetLayerSelection(gActiveDocument->currentLayer, SelDeselect, 1);
    gActiveDesignView = previous;
}

// The step of a scroll message, 0 for the codes that do not scroll.
int32_t ScrollStep(WPARAM wParam, HWND bar, HWND view, bool vertical) {
    const DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    const int32_t line = settings ? settings->scrollStep : 50;
    RECT client = {0, 0, 0, 0};
    if (view) GetClientRect(view, &client);
    // A page is the whole client width or height in pixels, so no strip of the old page stays in
    // sight.
    const int32_t page = vertical ? client.bottom - client.top : client.right - client.left;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: return -line;
        case SB_LINEDOWN: return line;
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        case SB_THUMBPOSITION: {
            // The message carries 16 bits of the position: take the position
            // of the bar's range that has them, nearest the current one.
            const int32_t current = GetScrollPos(bar, SB_CTL);
            int low = 0, high = 0;
            GetScrollRange(bar, SB_CTL, &low, &high);
            // In a range that fits 16 signed bits the word is the position itself, sign-extended.
            int32_t target = int16_t(HIWORD(wParam));
            if (high > 32767 || low < -32768) {
                const int32_t bits = HIWORD(wParam);
                // Takes the nearest position at or below the current one with the same low 16
                // bits, then the one above if that is closer. With a range of 0 to 100000, current
                // 70000 and a thumb at 70100, the word is 4564; the target is first 4564, which is
                // 65436 away, so 65536 is added and gives 70100.
                target = current - ((current - bits) & 0xFFFF);
                if (current - target > 0x8000) target += 0x10000;
                // The nearest candidate can lie outside the range. With a range of 0 to 70000,
                // current 60000 and the word 6000, the step above gives 71536, and this line
                // brings it back to 6000.
                if (target > high && target - 0x10000 >= low) target -= 0x10000;
                if (target < low && target + 0x10000 <= high) target += 0x10000;
            }
            return target - current;
        }
        default: return 0;
    }
}

void Scroll(HWND hwnd, UINT msg, WPARAM wParam) {
    ClearHotButtons();
    HWND view = ViewOf(hwnd);
    DocumentContext* context = ContextOf(view);
    if (!context) return;
    const bool vertical = msg == WM_VSCROLL;
    HWND bar = vertical ? context->vScrollBar : context->hScrollBar;
    const int32_t step = ScrollStep(wParam, bar, view, vertical);
    if (step) ScrollViewBar(bar, view, vertical ? 1 : 0, step, 1);
}

// WM_CLOSE and WM_QUERYENDSESSION: false keeps the window.
bool PrepareToClose(HWND hwnd) {
    // When the whole frame is closing this question is skipped, and only the clearing below is
    // done.
    if (!gFrameClosing) {
        char caption[255] = "";
        GetWindowText(hwnd, caption, sizeof caption);
        int answer = MessageBox(gFrameWnd, "Save changes before closing?", caption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return false;
        if (answer == IDYES) {
            SendMessage(gFrameWnd, WM_COMMAND, CmdFileSave, 0);
            // A design whose save did not happen stays open.
            if (!gLastSaveWritten) return false;
        }
    }
    DocumentContext* context = ContextOf(ViewOf(hwnd));
    if (context) {
        DocumentContext* active = gActiveDocument;
        // ClearUndoState takes no argument, so the closing document is made the active one around
        // these calls. Everything is selected first because the deletion reaches selected objects
        // only.
        gActiveDocument = context;
        SetSelectionAll(context->firstLayer, SelSelect, 0);
        ApplyToSelectedObjects(context->firstLayer, OpDelete, nullptr);
        ClearUndoState();
        gActiveDocument = active;
    }
    if (gToolbarWnd) InvalidateRect(gToolbarWnd, nullptr, TRUE);
    if (gRenderWnd) {
        ShowWindow(gRenderWnd, SW_HIDE);
        // Windows destroys child windows with their parent, so the shared render window has to
        // leave the view before the view goes.
        SetParent(gRenderWnd, gFrameWnd);
    }
    return true;
}

}  // namespace

// Fills function pointers through which other modules call into the shell. It runs for each new
// document window and stores the same values each time, so repeating it changes nothing.
void InstallDocumentWindowHooks() {
    gEndTextFrameEditing = EndTextFrameEditing;
    gCurrentViewCommand = GetCurrentViewCommand;
    gAutoScrollAtEdge = AutoScrollAtEdge;
    gShowPositionReadout = ShowPositionReadout;
    gResetToPointerTool = ResetToPointerTool;
    gSetViewCentreY = SetViewCentreY;
}

void SetViewOriginCentred(HDC dc, const DesignSettings* settings, int width, int height) {
    if (!dc || !settings) return;
    const float left = settings->extentLeft, right = settings->extentRight;
    const float top = settings->extentTop, bottom = settings->extentBottom;
    // Half of what does not fit goes on each side. With extents 0 to 1000 and a width of 400, the
    // origin is (1000 - 400) / 2 = 300, so the view shows 300 to 700 around the middle, 500. If
    // the client area is larger, the origin falls before the extents.
    const float x = (right - left - float(width)) / 2.0f + left;
    const float y = (bottom - top - float(height)) / 2.0f + top;
    SetWindowOrgEx(dc, int(x), int(y), nullptr);
}

LRESULT CALLBACK DocumentWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: CreateDocument(hwnd); return 0;
        // MDI needs to see WM_SIZE as well, so it goes on to DefMDIChildProc instead of returning.
        case WM_SIZE: LayOutDocument(hwnd); break;
        case WM_MDIACTIVATE:
            // Both windows of a switch get this message: lParam is the one being activated, wParam
            // the one being left.
            if (reinterpret_cast<HWND>(lParam) == hwnd) ActivateDocument(hwnd);
            else if (reinterpret_cast<HWND>(wParam) == hwnd) DeactivateDocument(hwnd);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL: Scroll(hwnd, msg, wParam); return 0;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            // 0 keeps the window open on WM_CLOSE and refuses the end of the session on
            // WM_QUERYENDSESSION; otherwise the default handling goes on.
            if (!PrepareToClose(hwnd)) return 0;
            break;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: ClearHotButtons(); break;
        case WM_DESTROY: return 0;
        default: break;
    }
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

void EndTextFrameEditing() {
    DocumentContext* context = gActiveDocument;
    if (!context || !context->textEditWnd) return;
    SendMessage(context->textEditWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    if (gActiveDesignView) SendMessage(gActiveDesignView, WM_ACTIVATE, WA_ACTIVE, 0);
    ApplyToSelectedObjects(context->firstLayer, OpDeleteEmptyText, nullptr);
    // Cleared last: the EDIT is still on record while the messages above are handled, and a second
    // call then returns at once.
    context->textEditWnd = nullptr;
}

void UpdateScrollBars(HWND hScrollBar, HWND vScrollBar) {
    if (!hScrollBar || !vScrollBar || !gActiveDocument || !gActiveDesignView) return;
    const DesignSettings* settings = gActiveDocument->settings;
    if (!settings) return;
    HDC dc = GetDC(gActiveDesignView);
    POINT origin = {0, 0};
    GetWindowOrgEx(dc, &origin);
    RECT window;
    GetWindowRect(gActiveDesignView, &window);
    const int32_t w = window.right - window.left - 2;
    const int32_t h = window.bottom - window.top - 2;
    const float left = settings->extentLeft, right = settings->extentRight;
    const float top = settings->extentTop, bottom = settings->extentBottom;
    // The scrollable area is twice the zoomed extents, and the range is what the view cannot show
    // of it. With unscaled extents of -500 to 500 and a view 600 wide, the span is 2000 and the
    // range 1400.
    const int32_t spanX = 2 * (RoundHalfUpToInt(ScaleByZoom(right)) - RoundHalfUpToInt(ScaleByZoom(left)));
    const int32_t spanY = 2 * (RoundHalfUpToInt(ScaleByZoom(bottom)) - RoundHalfUpToInt(ScaleByZoom(top)));
    const int32_t rangeX = spanX - w > 0 ? spanX - w : 0;
    const int32_t rangeY = spanY - h > 0 ? spanY - h : 0;

    // A view larger than the scrollable area puts model 0 in its middle.
    POINT corners[2] = {{window.left, window.top}, {window.right, window.bottom}};
    DPtoLP(dc, corners, 2);
    // The difference of the corners is minus the logical width, whatever the window's place on the
    // screen: a width of 900 gives an origin of -450.
    if (corners[1].x > spanX && w > spanX) origin.x = (corners[0].x - corners[1].x) / 2;
    if (corners[1].y > spanY && h > spanY) origin.y = (corners[0].y - corners[1].y) / 2;

    auto position = [](int32_t originValue, float low, int32_t range) -> int32_t {
        // With nothing to scroll the range is 0, and the division below must not be reached.
        if (!range) return 0;
        // Position 0 stands for an origin at twice the low extent. For extents of -500 to 500 and
        // a range of 1400, an origin of -300 gives -300 + 1000 = 700, the middle of the bar.
        const float fraction = (float(originValue) - ScaleByZoom(2.0f * low)) / float(range);
        return RoundHalfUpToInt(double(fraction * float(range)));
    };
    // The range is set before the position because SetScrollPos limits the position to the range;
    // only the second call redraws the bar.
    SetScrollRange(hScrollBar, SB_CTL, 0, rangeX, FALSE);
    SetScrollPos(hScrollBar, SB_CTL, position(origin.x, left, rangeX), TRUE);
    SetScrollRange(vScrollBar, SB_CTL, 0, rangeY, FALSE);
    SetScrollPos(vScrollBar, SB_CTL, position(origin.y, top, rangeY), TRUE);
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    ReleaseDC(gActiveDesignView, dc);
    if (gRenderWnd) {
        ShowWindow(gRenderWnd, SW_HIDE);
        FitRenderWindow(gRenderWnd);
    }
}

namespace {

// Steps 1-4 of both scrolls; false when nothing moved.
bool MoveViewAndBar(HWND bar, HWND view, int axis, int32_t step) {
    if (!view || !bar || !step) return false;
    const int32_t current = GetScrollPos(bar, SB_CTL);
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    // Added in 64 bits, so a large step cannot overflow before it is limited to the range.
    int64_t wanted = int64_t(current) + step;
    if (wanted < low) wanted = low;
    if (wanted > high) wanted = high;
    const int32_t next = int32_t(wanted);
    if (next == current) return false;
    // The picture moves against the scroll. At position 100 of a range up to 120, a step of 50
    // ends at 120, so shift is -20: the pixels move 20 left or up while the origin grows by 20.
    // One number serves both as pixels and as logical units, so the two must be of the same size.
    const int32_t shift = current - next;
    ScrollWindow(view, axis == 0 ? shift : 0, axis == 1 ? shift : 0, nullptr, nullptr);
    HDC dc = GetDC(view);
    OffsetWindowOrgEx(dc, axis == 0 ? -shift : 0, axis == 1 ? -shift : 0, nullptr);
    ReleaseDC(view, dc);
    SetScrollPos(bar, SB_CTL, next, TRUE);
    return true;
}

}  // namespace

void ScrollViewBar(HWND bar, HWND view, int axis, int32_t step, uint8_t update) {
    // The view moves even without update; the exposed strip then waits for the next WM_PAINT.
    if (MoveViewAndBar(bar, view, axis, step) && update) UpdateWindow(view);
}

void ScrollViewBarBuffered(HWND bar, HWND view, int axis, int32_t step, uint8_t update) {
    if (!MoveViewAndBar(bar, view, axis, step) || !update) return;
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!settings) {
        UpdateWindow(view);
        return;
    }
    // While panning the view shows only the floor grid, drawn off screen.
    HBITMAP previous = nullptr;
    gBackBufferDC = CreateViewBackBuffer(view, &previous, 1);
    if (!gBackBufferDC) return;
    HDC dc = GetDC(view);
    SetTextColor(dc, RGB(192, 192, 192));
    RECT client;
    GetClientRect(view, &client);
    DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
    FillViewBackground(gBackBufferDC, gBackBufferDC, &client);
    const float stepA = DisplayToModel(settings->gridSpacingH, settings, 0);
    const float stepB = DisplayToModel(settings->gridSpacingV, settings, 0);
    float offsetA = 0, offsetB = 0;
    GridOffsets(settings, stepA, stepB, &offsetA, &offsetB);
    const float extents[4] = {settings->extentTop, settings->extentLeft, settings->extentBottom,
                              settings->extentRight};
    const float origin[3] = {settings->gridOriginX, settings->gridOriginY, settings->gridOriginZ};
    const uint8_t gridVisible = settings->gridVisible;
    // Switched on for this one call, so the grid is drawn while panning even if the user has
    // hidden it, and put back straight after.
    settings->gridVisible = 1;
    DrawGridPlane(gBackBufferDC, stepA, stepB, offsetA, offsetB, extents, 0, 2, origin);
    settings->gridVisible = gridVisible;
    // UpdateWindow is not called on this path: the strip that ScrollWindow exposed stays invalid,
    // and a later WM_PAINT draws the design there.
    BitBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top, gBackBufferDC,
           client.left, client.top, SRCCOPY);
    ReleaseDC(view, dc);
    ReleaseViewBackBuffer(gBackBufferDC, previous);
    gBackBufferDC = nullptr;
}

int AutoScrollAtEdge(HWND view, int x, int y) {
    if (!view || !gActiveDocument) return 0;
    DocumentContext* context = ContextOf(view);
    if (!context || !context->hScrollBar || !context->vScrollBar) return 0;
    HDC dc = GetDC(view);
    if (!dc) return 0;
    POINT point = {x, y};
    // The client rectangle is in device pixels, so the point is converted before they are
    // compared.
    LPtoDP(dc, &point, 1);
    ReleaseDC(view, dc);
    RECT client;
    GetClientRect(view, &client);
    // PtInRect leaves out the right and bottom edges, so a point exactly on one gets past this
    // test, scrolls nothing along that axis and still returns 1.
    if (PtInRect(&client, point)) return 0;
    // The four tests are independent, so a point beyond a corner scrolls along both axes.
    if (point.x > client.right) ScrollViewBar(context->hScrollBar, view, 0, kEdgeScrollStep, 1);
    if (point.x < client.left) ScrollViewBar(context->hScrollBar, view, 0, -kEdgeScrollStep, 1);
    if (point.y > client.bottom) ScrollViewBar(context->vScrollBar, view, 1, kEdgeScrollStep, 1);
    if (point.y < client.top) ScrollViewBar(context->vScrollBar, view, 1, -kEdgeScrollStep, 1);
    return 1;
}
