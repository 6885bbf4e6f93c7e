/*
 * Provides the checks and control handling that settings dialogs share. The Require functions show
 * their own message when a check fails and return false, so a caller needs only to stop there.
 * SpinIntField and MoveScrollBar turn scroll codes into new values, the first by rewriting a text
 * field and the second by moving the bar and reading its position back.
 */
#include "library/dialog_support.h"

#include <charconv>
#include <string>

#include "library/measure_fields.h"
#include "model/document.h"
#include "model/globals.h"
#include "shell/shell_state.h"

namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same double, with a
// point in any locale: 0.1 stays "0.1" and 2.0 becomes "2".
std::string ShortNumber(double value) {
    char digits[64];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, r.ec == std::errc() ? r.ptr : digits);
}

}  // namespace

DesignSettings* ActiveDialogSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

bool RunSettingsDialog(int templateId, DLGPROC proc, const DesignSettings* settings) {
    if (!settings) return false;
    // -1 (no template) counts as not confirmed.
    return DialogBoxParam(gInstance, MAKEINTRESOURCE(templateId), gFrameWnd, proc, 0) > 0;
}

void CenterDialog(HWND dialog) {
    RECT box;
    GetWindowRect(dialog, &box);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (box.right - box.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void ShowInvalidValue(const char* text) {
    // With no owner window, MB_TASKMODAL is what disables the thread's other top-level windows
    // while the box is open.
    MessageBox(nullptr, text, gAppTitle, MB_TASKMODAL | MB_ICONINFORMATION);
}

namespace {

// Returns false in every case, so that the callers' || both shows the box and passes the failure
// on.
bool RefuseNonNumber(const char* label) {
    const std::string text = std::string("Please enter a number for ") + label + ".";
    ShowInvalidValue(text.c_str());
    return false;
}

}  // namespace

bool RequireNumber(HWND dialog, int id, const char* label) {
    char text[kFieldTextLimit + 1];
    GetFieldText(dialog, id, text);
    return TextHasNumber(text) || RefuseNonNumber(label);
}

bool RequireInteger(HWND dialog, int id, const char* label) {
    char text[kFieldTextLimit + 1];
    GetFieldText(dialog, id, text);
    return TextBeginsWithNumber(text) || RefuseNonNumber(label);
}

bool RequireRange(double value, double min, double max, const char* label) {
    // A NaN fails both comparisons and is therefore refused.
    if (value >= min && value <= max) return true;
    const std::string text = std::string("Please re-enter the value for ") + label +
                             " (value must be no less than " + ShortNumber(min) +
                             ", and may not exceed " + ShortNumber(max) + ").";
    ShowInvalidValue(text.c_str());
    return false;
}

void SpinIntField(HWND dialog, int id, int scrollCode, int32_t low, int32_t high) {
    if (scrollCode != SB_LINEUP && scrollCode != SB_LINEDOWN) return;
    const int32_t value = ReadIntField(dialog, id);
    int32_t next;
    // For the range 1 to 10, line-up goes from 10 or 50 to 1, and line-down from 1 or 0 to 10. The
    // strict comparisons also keep the step from overflowing at the ends of int32_t.
    if (scrollCode == SB_LINEUP) next = value >= low && value < high ? value + 1 : low;
    else next = value > low && value <= high ? value - 1 : high;
    WriteIntField(dialog, id, next, 1);
}

bool MoveScrollBar(HWND bar, WPARAM wParam, int* pos) {
    int next = *pos;
    switch (LOWORD(wParam)) {
        case SB_LINELEFT:
        case SB_PAGELEFT: --next; break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT: ++next; break;
        // The thumb position is the signed high word, so 0xFFFB means -5 and not 65531.
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: next = static_cast<int16_t>(HIWORD(wParam)); break;
        default: return false;
    }
    SetScrollPos(bar, SB_CTL, next, TRUE);
    *pos = GetScrollPos(bar, SB_CTL);
    return true;
}
