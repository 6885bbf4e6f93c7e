/*
 * Writes short texts on two windows, the status bar and a document's view strip, and formats the
 * zoom and scale strings. ShowStatusHelp is the way in for the bar: it filters out repeated ids,
 * finds the text, then clears the bar and draws. The last id is shared state, so frequent callers
 * such as mouse tracking cost nothing while the id stays the same. Text is drawn directly, not by
 * invalidating the window.
 */
#include "shell/status_bar.h"

#include <cstdio>
#include <cstring>

#include "model/document.h"
#include "model/globals.h"
#include "model/records.h"
#include "model/window_wrappers.h"
#include "shell/frame.h"
#include "shell/shell_state.h"

// Starting at -1 means the resting text counts as shown already, so a first request for -1 draws
// nothing; WM_PAINT is what puts it up.
int32_t gLastStatusId = -1;

namespace {

constexpr const char kRestingText[] = "Press F1 for Help";
constexpr int kStatusTextSize = 256;

HFONT gStatusFont = nullptr;
HGDIOBJ gStatusOldFont = nullptr;

// The text of a status id; empty when it has none.
void StatusText(int32_t id, char* text) {
    text[0] = '\0';
    if (id == -3)
        GetSpecialCaptionText3(id, text);
    else if (id == -4)
        GetSpecialCaptionText4(id, text);
    else if (id >= 0)
        LoadString(gInstance, UINT(id), text, kStatusTextSize);
}

}  // namespace

void ShowStatusHelp(int32_t id) {
    // Without a frame the id is not recorded, so the same request still works once the frame
    // exists.
    if (id == gLastStatusId || !gFrameWnd) return;
    // Recorded before the lookup, so an id without text is not searched for again on each call.
    gLastStatusId = id;
    if (id == -1) {
        ClearStatusBar();
        DrawStatusText(kRestingText);
        return;
    }
    char text[kStatusTextSize];
    StatusText(id, text);
    if (!text[0]) return;
    ClearStatusBar();
    DrawStatusText(text);
}

void ClearStatusBar() {
    if (!gStatusBarWnd) return;
    HDC dc = GetDC(gStatusBarWnd);
    if (!dc) return;
    RECT r;
    GetClientRect(gStatusBarWnd, &r);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // If no brush could be created, a stock one fills the bar; only the created brush is deleted.
    FillRect(dc, &r, brush ? brush : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    if (brush) DeleteObject(brush);
    ReleaseDC(gStatusBarWnd, dc);
}

void DrawStatusText(const char* text) {
    if (!gStatusBarWnd || !text) return;
    WindowMoveTo(gStatusBarWnd, 5, 10);
    DrawWindowText(gStatusBarWnd, text);
}

LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            HDC dc = GetDC(hwnd);
            gStatusFont = CreateFont(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, "Arial");
            gStatusOldFont = SelectObject(dc, gStatusFont);
            // Font, text mode and colour stay in force for later drawing because the class has its
            // own device context (CS_OWNDC). With a transparent background the old text is not
            // covered, which is why the bar is cleared before each draw.
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            ReleaseDC(hwnd, dc);
            break;
        }
        case WM_PAINT:
            if (GetUpdateRect(hwnd, nullptr, FALSE)) {
                PAINTSTRUCT ps;
                BeginPaint(hwnd, &ps);
                ClearStatusBar();
                DrawStatusText(kRestingText);
                EndPaint(hwnd, &ps);
            }
            break;
        case WM_DESTROY:
            if (gStatusFont) {
                HDC dc = GetDC(hwnd);
                // Takes the font out of the context, as a selected font cannot be deleted.
                SelectObject(dc, gStatusOldFont);
                ReleaseDC(hwnd, dc);
                DeleteObject(gStatusFont);
                gStatusFont = nullptr;
            }
            break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ShowDragDistance(float distance) {
    HWND strip = gActiveDocument ? gActiveDocument->viewStripWnd : nullptr;
    if (distance != 0.0f || !strip) return;
    RECT rect;
    GetClientRect(strip, &rect);
    InflateRect(&rect, 10, 10);
    EraseWindowRect(strip, &rect);
}

void ShowDragAngle(float) {}

void DrawStripMessage(HWND strip, const char* text) {
    if (!strip || !text) return;
    WindowMoveTo(strip, 5, 11);
    DrawWindowText(strip, text);
}

void InvertStripProgress(HWND strip, int32_t done, int32_t total) {
    // No bar for an empty or negative total, nor beyond the whole.
    if (!strip || total <= 0 || done <= 0) return;
    if (done > total) done = total;
    RECT r;
    GetClientRect(strip, &r);
    // The product is taken in 64 bits so that large counts cannot overflow. For a strip 300 wide,
    // 50 of 200 gives 300 * 50 / 200 = 75 pixels.
    r.right = r.left + int32_t(int64_t(r.right - r.left) * done / total);
    HDC dc = GetDC(strip);
    if (!dc) return;
    // Inverting the same part a second time restores it, so a caller can remove the bar by
    // repeating the call with the same values.
    InvertRect(dc, &r);
    ReleaseDC(strip, dc);
}

void FormatZoomText(float zoom, char* text, size_t size) {
    // A zoom of 0.5 becomes "50%"; snprintf cuts a text that does not fit and still ends it with a
    // null.
    if (text && size) std::snprintf(text, size, "%0.0f%%", double(zoom) * 100.0);
}

const char* UnitSign(int16_t unitCode) {
    static const char* const kSigns[] = {"\"", "'", "yd", "mi", "mm", "cm", "dm", "m"};
    return unitCode >= 1 && unitCode <= 8 ? kSigns[unitCode - 1] : "";
}

void FormatDrawingScale(const DesignSettings* settings, char* text, size_t size) {
    if (!text || !size) return;
    text[0] = '\0';
    if (!settings) return;
    // Lengths 2.5 and 1 with unit codes 6 and 8 give "2.50cm = 1.00m"; a code outside 1-8 leaves
    // the number bare.
    std::snprintf(text, size, "%0.2f%s = %0.2f%s", double(settings->screenLength), UnitSign(settings->screenUnit),
                  double(settings->worldLength), UnitSign(settings->worldUnit));
}
