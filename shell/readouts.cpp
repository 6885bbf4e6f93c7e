/*
 * Runs the readout pane and writes its text fields straight to the window, outside its paint
 * cycle. WM_CREATE stores the window in gReadoutWnd and prepares font and colours; each later
 * write goes through that global and does nothing while it is null. Showing a value also needs an
 * active document, whose settings choose the format. A repaint draws the pane's own picture first
 * and then puts the scale text on top.
 */
#include "shell/readouts.h"

#include <cmath>
#include <cstdlib>

#include "library/measure_fields.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/window_wrappers.h"
#include "shell/keyboard.h"
#include "shell/toolboxes.h"

HWND gReadoutWnd = nullptr;

namespace {

HGDIOBJ gReadoutOldFont = nullptr;
HFONT gReadoutFont = nullptr;

// A field of the pane: erased from left to right over y 3-14, its text
// written from textX with the baseline at y 13.
struct Field {
    int left, right, textX;
};
constexpr Field kValueFields[3] = {{25, 94, 26}, {120, 189, 121}, {215, 284, 216}};
constexpr Field kScaleField = {364, 505, 365};

void EraseField(const Field& field) {
    // Field edges are inclusive and RECT edges are not, hence the added one: the first value
    // field, 25 to 94, is erased as 25 to 95, which covers 70 pixels.
    const RECT r = {field.left, 3, field.right + 1, 15};
    EraseWindowRect(gReadoutWnd, &r);
}

void WriteField(const Field& field, const char* text) {
    // The old text has to go first, or a shorter new one would leave the tail of the longer one
    // visible.
    EraseField(field);
    WindowMoveTo(gReadoutWnd, int16_t(field.textX), 13);
    DrawWindowText(gReadoutWnd, text);
}

const DesignSettings* ActiveSettings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

void PaintPane(HWND pane) {
    // The update region must be tested before BeginPaint, which empties it.
    if (!GetUpdateRect(pane, nullptr, FALSE)) return;
    PAINTSTRUCT ps;
    BeginPaint(pane, &ps);
    const auto* record = reinterpret_cast<const ToolButtonRecord*>(GetWindowLong(pane, 0));
    HDC dc = GetWindowDC(pane);
    if (dc && record) DrawToolButton(dc, record, pane);
    if (dc) ReleaseDC(pane, dc);
    EndPaint(pane, &ps);
    AfterReadoutRepaint();
    DrawScaleReadout();
}

}  // namespace

LRESULT CALLBACK ReadoutPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            gReadoutWnd = hwnd;
            HDC dc = GetDC(hwnd);
            // These settings outlast ReleaseDC because the class is registered with CS_OWNDC, so
            // every later GetDC of the pane returns the same prepared context.
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            gReadoutFont = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, "Arial");
            gReadoutOldFont = SelectObject(dc, gReadoutFont);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            ReleaseDC(hwnd, dc);
            return 0;
        }
        case WM_PAINT: PaintPane(hwnd); return 0;
        case WM_DESTROY: {
            PostQuitMessage(0);
            HDC dc = GetDC(hwnd);
            // A font cannot be deleted while it is selected into a device context, so the earlier
            // one goes back in first.
            SelectObject(dc, gReadoutOldFont);
            ReleaseDC(hwnd, dc);
            if (gReadoutFont) DeleteObject(gReadoutFont);
            gReadoutFont = nullptr;
            if (gReadoutWnd == hwnd) gReadoutWnd = nullptr;
            return 0;
        }
        // This is the last message a window gets, so no paint can still need the record. The pane
        // owns both the record and its bitmap, and the record must come from malloc or calloc.
        case WM_NCDESTROY: {
            auto* record = reinterpret_cast<ToolButtonRecord*>(GetWindowLong(hwnd, 0));
            if (record && record->bitmap) DeleteObject(record->bitmap);
            std::free(record);
            SetWindowLong(hwnd, 0, 0);
            break;
        }
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); return 0;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ShowPositionReadout(float x, float y, float z) {
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !gReadoutWnd) return;
    // Signs are dropped here, so -2.5 is shown like 2.5 and a negative zero counts as 0.
    const float values[3] = {std::fabs(x), std::fabs(y), std::fabs(z)};
    for (int i = 0; i < 3; ++i) {
        if (values[i] == 0.0f) {
            EraseField(kValueFields[i]);
            continue;
        }
        char text[kMeasurementTextSize];
        FormatMeasurement(values[i], text, settings, 1);
        WriteField(kValueFields[i], text);
    }
}

void DrawScaleReadout() {
    if (!ActiveSettings() || !gReadoutWnd) return;
    WriteField(kScaleField, gMetricMode ? "1.00 = 1.00 dm" : "1.00\" = 1.00'");
}

void ShowDragPositionReadout(float, float) {}
void ShowDragSizeReadout(float, float) {}
void ShowDragAngleReadout(float) {}
void ShowFirstRadiusReadout(float) {}
void ShowSecondRadiusReadout(float) {}
void AfterReadoutRepaint() {}
