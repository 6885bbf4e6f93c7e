/*
 * Runs a strip of four buttons whose pictures follow the active design's settings, the selection
 * mode and the open menu. Clicks and mouse moves are matched to a button by x alone, using the
 * same limits. The first button changes the settings directly, the next two send commands to the
 * frame, and the last opens a menu. Painting reads the state afresh, so a click only has to
 * invalidate the strip.
 */
#include "shell/view_strip.h"

#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "shell/design_view.h"
#include "shell/keyboard.h"
#include "shell/status_bar.h"
#include "shell/toolbar.h"

// Set when the menu is about to open and cleared by the next full paint, so the open picture is
// drawn for one paint only.
uint8_t gViewMenuOpen = 0;

namespace {

HGDIOBJ gStripFont = nullptr;  // the font the strip's DC held before its own
HFONT gStripOwnFont = nullptr;

const DesignSettings* ActiveSettings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// The pictures of the four buttons for the design's state.
int ButtonImage(int index, const DesignSettings* settings) {
    switch (index) {
        case 0: return settings->drawFromCentre ? 802 : 801;
        case 1: return IsPointSelectionMode() ? 804 : 803;
        case 2: return settings->renderStyle != StyleWireFrame ? 806 : 805;
        default: return gViewMenuOpen ? 809 : 807;
    }
}

void SendToFrame(UINT id) {
    if (gFrameWnd) SendMessage(gFrameWnd, WM_COMMAND, id, 0);
}

// The viewing-options menu, its bottom edge at the strip point (74, -2).
void RunViewMenu(HWND strip) {
    gViewMenuOpen = 1;
    // TrackPopupMenu runs its own message loop, so this paint happens while the menu is up. The
    // second invalidation, after the menu closes, brings back the normal picture.
    InvalidateRect(strip, nullptr, FALSE);
    if (HMENU menu = CreateViewOptionsMenu()) {
        POINT at = {74, -2};
        ClientToScreen(strip, &at);
        TrackPopupMenu(menu, TPM_BOTTOMALIGN, at.x, at.y, 0, gFrameWnd, nullptr);
        DestroyMenu(menu);
    }
    InvalidateRect(strip, nullptr, FALSE);
}

}  // namespace

LRESULT CALLBACK ViewStripWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            // Colours and font chosen here outlast ReleaseDC only if the window class gives the
            // strip a DC of its own.
            HDC dc = GetDC(hwnd);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            gStripOwnFont = CreateFont(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, "Arial");
            gStripFont = SelectObject(dc, gStripOwnFont);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            ReleaseDC(hwnd, dc);
            return 0;
        }
        case WM_DESTROY: {
            HDC dc = GetDC(hwnd);
            // The earlier font goes back first, because a font must not be deleted while it is
            // selected into a DC.
            SelectObject(dc, gStripFont);
            ReleaseDC(hwnd, dc);
            if (gStripOwnFont) DeleteObject(gStripOwnFont);
            gStripOwnFont = nullptr;
            return 0;
        }
        case WM_PAINT: PaintViewBar(hwnd); return 0;
        // The cast keeps the sign of x, so a point left of the strip is negative and not a large
        // number.
        case WM_MOUSEMOVE: ShowViewStripHelp(int16_t(LOWORD(lParam)), HIWORD(lParam)); return 0;
        case WM_LBUTTONDOWN: HandleViewStripClick(hwnd, int16_t(LOWORD(lParam)), HIWORD(lParam)); return 0;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void HandleViewStripClick(HWND strip, int x, int) {
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!settings) return;
    if (x < 26) {
        settings->drawFromCentre = settings->drawFromCentre == 0 ? 1 : 0;
        const RECT r = {-1, -1, 25, 25};
        InvalidateRect(strip, &r, FALSE);
    } else if (x < 52) {
        // Sends the command for the opposite state: 5249 leaves point selection and 5250 enters
        // it. The style button below works the same way.
        SendToFrame(IsPointSelectionMode() ? 5249 : 5250);
    } else if (x < 76) {
        SendToFrame(settings->renderStyle != StyleWireFrame ? 5163 : 5224);
    } else if (x < 102 && gFrameWnd) {
        RunViewMenu(strip);
    }
    // Paints at once whatever the click invalidated; with nothing invalid the call returns without
    // drawing.
    PaintViewBar(strip);
}

void PaintViewBar(HWND strip) {
    // This test must precede BeginPaint, which empties the update region. It lets the function be
    // called outside WM_PAINT too.
    if (!strip || !GetUpdateRect(strip, nullptr, FALSE)) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(strip, &ps);
    const DesignSettings* settings = ActiveSettings();
    if (settings && dc && GetWindowLong(strip, 0) == 1) {
        for (int i = 0; i < 4; ++i) DrawPictureAt(dc, ButtonImage(i, settings), 25 * i);
        gViewMenuOpen = 0;
        RECT client;
        GetClientRect(strip, &client);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        HGDIOBJ old = SelectObject(dc, face);
        // Fills the strip to the right of the buttons. The rectangle reaches 10 pixels past the
        // client on three sides to keep its outline out of sight there.
        Rectangle(dc, 99, client.top - 10, client.right + 10, client.bottom + 10);
        SelectObject(dc, old);
        DeleteObject(face);
    }
    // Reached even when nothing was drawn, so the region is validated and WM_PAINT does not keep
    // coming back.
    EndPaint(strip, &ps);
}

// The limits must match those of HandleViewStripClick, or the help would describe a different
// button from the one a click uses.
void ShowViewStripHelp(int x, int) {
    if (!ActiveSettings()) return;
    if (x < 26)
        ShowStatusHelp(7001);
    else if (x < 52)
        ShowStatusHelp(7002);
    else if (x < 76)
        ShowStatusHelp(7003);
    else if (x < 102)
        ShowStatusHelp(7004);
}
