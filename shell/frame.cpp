/*
 * Carries out the frame window's messages. WM_CREATE builds the child windows into shared handles,
 * and WM_SIZE later places them, testing the handles first because a creation may have failed.
 * Messages that a case does not finish go on to DefFrameProc, which does the MDI part of the work.
 * The mouse and paint cases share the hot window, hot rectangle and paint flag to highlight the
 * symbol bar's header. Closing asks about the design, may write it to a temporary file, tells
 * other programs by a broadcast, and goes ahead only when the MDI client has no child left.
 */
#include "shell/frame.h"

#include <cstdlib>
#include <cstring>

#include "library/symbol_bar.h"
#include "model/document.h"
#include "render3d/render_window.h"
#include "shell/child_windows.h"
#include "shell/commands.h"
#include "shell/keyboard.h"
#include "shell/menu_state.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/toolbar.h"
#include "shell/toolboxes.h"

HWND gMdiClientWnd = nullptr;
HWND gToolbarWnd = nullptr;
HWND gTooltipWnd = nullptr;
HWND gSelectToolbox = nullptr;
HWND gDesignToolbox = nullptr;
HWND gReadoutBar = nullptr;
HWND gViewingToolbox = nullptr;
HWND gLibraryToolbox = nullptr;
HWND gSymBarWnd = nullptr;
HWND gArrangeToolbox = nullptr;
HWND gStatusBarWnd = nullptr;

// Both numbers are assigned by the system at run time, and every program that registers the same
// text gets the same number. They stay zero until the frame is created.
UINT gMsgWorkbenchClosing = 0;
UINT gMsgWorkbenchClosingNoUpdate = 0;
uint8_t gClosingMessagesRegistered = 0;
uint8_t gFrameClosing = 0;
uint8_t gCommandSeen = 0;
uint8_t gAppActive = 0;
// The highlighted window and its lit area. TrackHotHeader compares both, so moving the mouse
// within the same header causes no repaint.
HWND gHotWnd = nullptr;
RECT gHotRect = {0, 0, 0, 0};
// Nonzero only around the immediate repaint in RedrawFrameHot; a paint that runs while it is zero
// draws the header unlit.
uint8_t gPaintHot = 0;

namespace {

// The children overlap, for example the design toolbox lies on the toolbar's strip, so
// WS_CLIPSIBLINGS is needed to keep one from painting over another.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr const char kTempDesignName[] = "\\MOLDRIX.TMP";
constexpr const char kSaveForHostFailed[] =
    "The design could not be written to \"MOLDRIX.TMP\" in the working folder.  "
    "The program stays open so that the design is not lost.";

// CreateWindow takes a child's id through its menu parameter; going through intptr_t widens the
// int to pointer size before the cast.
HMENU ChildId(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

// Changes only the stacking order, not place, size or activation. Null is ignored, so the result
// of a failed creation can be passed straight in.
void ToTop(HWND hwnd) {
    if (hwnd) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Shows the toolbox without activating it and paints it at once. Returns null when creation fails.
HWND ShownToolbox(uint16_t kind, uint16_t first, uint16_t count, int x, int y, int w, int h, int id, HWND parent) {
    HWND box = CreateToolbox(kind, first, count, x, y, w, h, id, parent);
    if (box) {
        ShowWindow(box, SW_SHOWNOACTIVATE);
        UpdateWindow(box);
    }
    return box;
}

void CreateFrameChildren(HWND frame) {
    if (!gClosingMessagesRegistered) {
        gMsgWorkbenchClosing = RegisterWindowMessage("WORKBENCH CLOSING");
        gMsgWorkbenchClosingNoUpdate = RegisterWindowMessage("WORKBENCH CLOSING WITH NO UPDATE");
        gClosingMessagesRegistered = 1;
    }

    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = nullptr;
    // Document windows are numbered upwards from here, and DefFrameProc takes WM_COMMAND ids in
    // that range as requests to activate one. The frame's own command ids must therefore stay
    // below 25000.
    ccs.idFirstChild = 25000;
    // Created with no size; LayOutFrameWorkArea gives it its real place on WM_SIZE.
    gMdiClientWnd = CreateWindow("MDICLIENT", nullptr, kChildStyle | WS_BORDER, 0, 0, 0, 0, frame, ChildId(1),
                                 gInstance, &ccs);
    if (gMdiClientWnd)
        SetClassLong(gMdiClientWnd, GCL_HBRBACKGROUND,
                     reinterpret_cast<LONG_PTR>(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW))));

    RECT r;
    GetClientRect(frame, &r);

    // Starting at -1 and adding 2 to the width pushes the side edges out of sight: a client width
    // of 800 gives a bar from -1 to 801.
    gToolbarWnd = CreateWindow("ToolbarClass", "", kChildStyle, -1, -1, r.right - r.left + 2, 30, frame,
                               ChildId(9), gInstance, nullptr);
    ToTop(gToolbarWnd);
    // The toolbar owns the tooltip window, so there is none without it, and WM_MOUSEMOVE checks
    // the handle before relaying.
    if (gToolbarWnd) {
        gTooltipWnd = CreateWindow(TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 10, 10, gToolbarWnd, nullptr, gInstance, nullptr);
        AddToolbarTooltips(gTooltipWnd);
    }

    gSelectToolbox = ShownToolbox(1, 200, 6, 1, 29, 27, 166, 2, frame);
    gDesignToolbox = ShownToolbox(2, 300, 10, 27, 2, 270, 27, 7, frame);
    // A provisional place: WM_SIZE moves the bar above the status bar and stretches it to the
    // frame's width.
    gReadoutBar = ShownToolbox(5, 600, 1, 0, r.bottom - 21, 660, 22, 4, frame);
    gViewingToolbox = ShownToolbox(3, 500, 1, 1, 206, 27, 36, 6, frame);
    gLibraryToolbox = ShownToolbox(10, 3000, 3, 302, 2, 94, 27, 7, frame);

    gSymBarWnd = CreateWindow("SymbarClass", "", kChildStyle | WS_BORDER, -1, 5, 5, 5, frame, ChildId(10),
                              gInstance, nullptr);
    ToTop(gSymBarWnd);

    // The handle stays null when the render window is disabled. Otherwise the window is created
    // without WS_VISIBLE and put at the bottom, so it does not appear yet.
    gRenderWnd = nullptr;
    if (gRenderWindowEnabled) {
        gRenderWnd = CreateWindow("RenderClass", "", WS_CHILD, 100, 100, 100, 100, frame, ChildId(11), gInstance,
                                  nullptr);
        if (gRenderWnd)
            SetWindowPos(gRenderWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    // Placed from the right edge and, unlike the other toolboxes, not passed through ShownToolbox,
    // so no show call is made here.
    gArrangeToolbox = CreateToolbox(6, 1000, 8, r.right - 87, 36, 64, 132, 12, frame);

    gStatusBarWnd = CreateWindowEx(WS_EX_CLIENTEDGE, "StatusBarClass", "", kChildStyle, -1, r.bottom - 17,
                                   r.right - r.left + 2, 17, frame, ChildId(13), gInstance, nullptr);
    ToTop(gStatusBarWnd);
}

void LayoutFrameChildren(HWND frame, int width) {
    RECT r;
    if (gToolbarWnd) {
        // GetWindowRect answers in screen coordinates while MoveWindow wants the parent's client
        // coordinates. Converting the corner keeps the toolbar where it is and changes only its
        // size.
        GetWindowRect(gToolbarWnd, &r);
        POINT at = {r.left, r.top};
        ScreenToClient(frame, &at);
        MoveWindow(gToolbarWnd, at.x, at.y, width + 2, 30, TRUE);
    }
    GetClientRect(frame, &r);
    // The two bars stack without a gap: in a client area 600 high the readout bar covers 561 to
    // 583 and the status bar 583 to 600.
    if (gReadoutBar) MoveWindow(gReadoutBar, -1, r.bottom - 39, width + 2, 22, TRUE);
    if (gStatusBarWnd) MoveWindow(gStatusBarWnd, 0, r.bottom - 17, width, 17, TRUE);
    LayOutFrameWorkArea(frame);
    // Each resize puts the catalogue offsets back to zero before the bar is filled again, so a
    // scroll position does not survive it.
    for (int32_t& offset : gCatalogueScroll) offset = 0;
    if (gCatalogueKind == CatObjects)
        FillSymbolBarObjects();
    else
        FillSymbolBarSwatches();
}

// The symbol bar's header and scroll strips, painted on the frame.
void PaintSymbolBarParts(HWND frame) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(frame, &ps);
    if (dc) {
        // Header state 2 wins while gSwallowNextClick is set; otherwise 1 means highlighted and 0
        // plain.
        DrawSymbolBarHeader(dc, gSwallowNextClick ? 2 : gHotWnd == frame && gPaintHot ? 1 : 0);
        DrawSymbolBarUpArrow(dc, 0);
        DrawSymbolBarDownArrow(dc, 0);
    }
    EndPaint(frame, &ps);
}

bool DesignHasSettings() { return gActiveDocument && gActiveDocument->settings; }

// UpdateWindow paints before it returns, while gPaintHot is still 1. Without that call the paint
// would come later, with the flag already cleared, and the header would be drawn plain.
void RedrawFrameHot(HWND frame, RECT rect) {
    InflateRect(&rect, 1, 1);
    gPaintHot = 1;
    InvalidateRect(frame, &rect, TRUE);
    UpdateWindow(frame);
    gPaintHot = 0;
}

// The header is highlighted while the mouse is over it.
void TrackHotHeader(HWND frame, LPARAM lParam) {
    if (!DesignHasSettings()) return;
    const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT header = SymbolBarHeaderHoverRect(frame);
    if (!PtInRect(&header, p)) {
        ClearHotButtons();
        return;
    }
    if (gHotWnd == frame && EqualRect(&gHotRect, &header)) return;
    // The old highlight is copied before the globals are overwritten, because its window must
    // still be repainted afterwards to remove it.
    HWND previous = gHotWnd;
    RECT previousRect = gHotRect;
    ClearHotButtons();
    gHotWnd = frame;
    gHotRect = header;
    if (previous) {
        InflateRect(&previousRect, 1, 1);
        InvalidateRect(previous, &previousRect, TRUE);
        UpdateWindow(previous);
    }
    RedrawFrameHot(frame, header);
}

// A press on a scroll strip scrolls while held; on the header it opens the menu.
bool PressSymbolBarPart(HWND frame, LPARAM lParam) {
    if (!DesignHasSettings()) return false;
    const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT down = SymbolBarDownRect(frame), up = SymbolBarUpRect(frame), header = SymbolBarHeaderRect(frame);
    const bool isDown = PtInRect(&down, p) != FALSE;
    if (isDown || PtInRect(&up, p)) {
        // The same draw function shows the strip pressed with 1 before the scrolling and released
        // with 0 after it.
        void (*draw)(HDC, int) = isDown ? DrawSymbolBarDownArrow : DrawSymbolBarUpArrow;
        HDC dc = GetDC(frame);
        draw(dc, 1);
        if (gSymBarWnd) AutoScrollSymbolBar(isDown ? 1 : 0);
        draw(dc, 0);
        ReleaseDC(frame, dc);
        return true;
    }
    // False lets the click go on to DefFrameProc. A click on the header counts as handled even
    // when there is no symbol bar to open a menu for.
    if (!PtInRect(&header, p)) return false;
    if (gSymBarWnd) ShowCatalogueMenu(frame);
    return true;
}

void BroadcastClosing(UINT msg) {
    // Sent rather than posted, so the receivers have handled the news before the closing goes on.
    // The zero test keeps an unregistered message from going out.
    if (gClosingMessagesRegistered && msg) SendMessage(HWND_BROADCAST, msg, 0, 0);
}

// Points the active document at gWorkingDir + "\MOLDRIX.TMP" and writes it there.
bool SaveDesignForHost(HWND frame) {
    if (!gActiveDocument || !gWorkingDir) return false;
    size_t length = std::strlen(gWorkingDir);
    // The size of the name includes its terminator, 13 bytes in all, so the folder may be at most
    // kPathBufferSize - 13 characters long.
    if (length + sizeof kTempDesignName > kPathBufferSize) return false;
    char* path = static_cast<char*>(std::calloc(kPathBufferSize, 1));
    if (!path) return false;
    std::memcpy(path, gWorkingDir, length);
    std::memcpy(path + length, kTempDesignName, sizeof kTempDesignName);
    // The document owns its path, and the save works on the active document, so the new path must
    // be in place first. Exactly one of the two buffers survives: success frees the old one,
    // failure the new one.
    char* previous = gActiveDocument->filePath;
    gActiveDocument->filePath = path;
    (void)frame;
    if (SaveActiveDesign()) {
        std::free(previous);
        return true;
    }
    // Keep the design's own path when the file for the host could not be written.
    gActiveDocument->filePath = previous;
    std::free(path);
    return false;
}

// WM_CLOSE and WM_QUERYENDSESSION: 0 refuses, 1 lets DefFrameProc go on.
bool RunClosingProtocol(HWND frame) {
    gFrameClosing = 1;
    // With no design open there is nothing to write, so the host is told of no update without a
    // question.
    if (!gActiveDocument || !gActiveDesignView) {
        BroadcastClosing(gMsgWorkbenchClosingNoUpdate);
    } else {
        // A path from the command line means an existing object is being edited, so the wording
        // changes from adding to updating.
        const char* question =
            gCommandLinePath[0] ? "Update changes to Object in Housmere?" : "Add Object to Housmere?";
        int answer = MessageBox(frame, question, "Exit & Return to Housmere", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) {
            gFrameClosing = 0;
            return false;
        }
        if (answer == IDYES) {
            // The host hears of an update only when the file was written whole.
            if (!SaveDesignForHost(frame)) {
                MessageBox(frame, kSaveForHostFailed, gAppTitle, MB_OK | MB_ICONEXCLAMATION);
                gFrameClosing = 0;
                return false;
            }
            BroadcastClosing(gMsgWorkbenchClosing);
        } else {
            BroadcastClosing(gMsgWorkbenchClosingNoUpdate);
        }
    }
    // Sent, not posted, so the command has run before the next line looks for remaining document
    // windows. One that is still there makes the result false and keeps the frame open.
    SendMessage(frame, WM_COMMAND, 9000, 0);
    return !gMdiClientWnd || !GetWindow(gMdiClientWnd, GW_CHILD);
}

}  // namespace

void LayOutFrameWorkArea(HWND frame) {
    RECT r;
    GetClientRect(frame, &r);
    // Bit 16 marks the readout bar as shown; the view menu's item 5071 tests the same bit.
    bool readoutShown = (gToolboxVisibility & 16) != 0;
    if (gSymBarWnd)
        MoveWindow(gSymBarWnd, r.right - 53, r.top + 56, 53, r.bottom - r.top - (readoutShown ? 108 : 86), TRUE);
    // For a client area of 800 by 600 with the readout bar shown, this covers 29 to 746 across and
    // 29 to 561 down, ending where that bar begins. Without it the height grows by 22 and reaches
    // the status bar at 583.
    if (gMdiClientWnd)
        MoveWindow(gMdiClientWnd, r.left + 29, r.top + 29, r.right - r.left - 83,
                   r.bottom - r.top - (readoutShown ? 68 : 46), TRUE);
}

// Returns 1 on every path, so a document that refuses to close does not stop the enumeration from
// reaching the others.
BOOL CALLBACK CloseChildEnumProc(HWND child, LPARAM) {
    // Skips owned windows, such as the title windows that belong to minimised MDI children.
    if (GetWindow(child, GW_OWNER)) return 1;
    if (GetParent(child) != gMdiClientWnd) return 1;  // only the client's own children
    SendMessage(gMdiClientWnd, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
    if (!SendMessage(child, WM_QUERYENDSESSION, 0, 0)) return 1;
    SendMessage(gMdiClientWnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    return 1;
}

void UpdateChildCaption(const DesignSettings* settings) {
    if (!settings || !gActiveDesignView || !gActiveDocument) return;
    const char* path = gActiveDocument->filePath;
    // A path of 245 characters or more is shown as an empty name. The longest accepted one, 244,
    // plus the 6 of " (X-Y)" and the terminator needs 251 of the 264 bytes.
    const char* name = path && std::strlen(path) < 245 ? path : "";
    char caption[256 + 8];
    switch (settings->captionMode) {
        case 5100: std::strcpy(caption, name); break;
        case 5101:
            std::strcpy(caption, name);
            std::strcat(caption, " (X-Y)");
            break;
        case 5102: std::strcpy(caption, "X-Y"); break;
        case 5103:
            if (!gActiveDocument->currentLayer) return;
            std::strcpy(caption, gActiveDocument->currentLayer->name);
            break;
        default: return;
    }
    // The caption belongs to the document window, which is the design view's parent.
    SetWindowText(GetParent(gActiveDesignView), caption);
}

namespace {

// Copies the terminator too but leaves it out of the returned length; the buffer must have room
// for both.
int CopyStatusText(const char* text, char* buffer) {
    size_t length = std::strlen(text);
    std::memcpy(buffer, text, length + 1);
    return int(length);
}

}  // namespace

int GetSpecialCaptionText3(int id, char* buffer) {
    return id == -3 && buffer ? CopyStatusText(gSpecialStatusText, buffer) : 0;
}

int GetSpecialCaptionText4(int id, char* buffer) {
    return id == -4 && buffer ? CopyStatusText(gSymbolHoverText, buffer) : 0;
}

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: CreateFrameChildren(hwnd); return 0;
        // Returns without DefFrameProc, which would otherwise stretch the MDI client over the
        // whole client area, under the bars.
        case WM_SIZE: LayoutFrameChildren(hwnd, LOWORD(lParam)); return 0;
        case WM_COMMAND:
            if (HandleFrameCommand(hwnd, wParam, lParam)) {
                gCommandSeen = 1;
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            // A tooltip control expects a whole MSG, which a window procedure does not receive, so
            // one is rebuilt here with the cursor in screen coordinates.
            if (gTooltipWnd) {
                MSG relay = {hwnd, msg, wParam, lParam, GetMessageTime(), {0, 0}};
                GetCursorPos(&relay.pt);
                SendMessage(gTooltipWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
            }
            TrackHotHeader(hwnd, lParam);
            break;
        // Over the menu or border no WM_MOUSEMOVE arrives, so the highlight has to be cleared
        // here.
        case WM_NCMOUSEMOVE: ClearHotButtons(); break;
        case WM_PAINT:
            if (!GetUpdateRect(hwnd, nullptr, FALSE)) break;
            PaintSymbolBarParts(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            if (PressSymbolBarPart(hwnd, lParam)) return 0;
            break;
        case WM_INITMENUPOPUP:
            ClearHotButtons();
            UpdateFrameMenus();
            break;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        // A menu's closing sets all the flag bits, so the same test catches it. For a popup the
        // low word is a position, not a command id.
        case WM_MENUSELECT:
            // Popups, the system menu and the menu's closing show the resting text.
            if (HIWORD(wParam) & (MF_POPUP | MF_SYSMENU))
                ShowStatusHelp(-1);
            else
                ShowStatusHelp(LOWORD(wParam));
            break;
        case WM_ACTIVATEAPP:
            if (wParam) {
                gCommandSeen = 1;
                gAppActive = 1;
            } else {
                gAppActive = 0;
            }
            break;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            if (!RunClosingProtocol(hwnd)) return 0;
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            DestroyNamedCursors();
            // A window destroys the menu attached to it, so the menu is detached first and then
            // destroyed exactly once. The null handle makes UpdateFrameMenus return early
            // afterwards.
            if (gMainMenu) {
                if (GetMenu(hwnd) == gMainMenu) SetMenu(hwnd, nullptr);
                DestroyMenu(gMainMenu);
                gMainMenu = nullptr;
            }
            return 0;
        default: break;
    }
    return DefFrameProc(hwnd, gMdiClientWnd, msg, wParam, lParam);
}
