/*
 * Turns key presses into edit calls. Any key first clears the highlighted buttons; the rest needs
 * an active document. The arrows pass the same ids as the nudge commands, so both move the
 * selection alike.
 */
#include "shell/keyboard.h"

#include "model/document.h"
#include "model/window_wrappers.h"
#include "shell/edit_commands.h"
#include "shell/toolboxes.h"

namespace {

constexpr const char kCredit[] = "Carvette was designed and written by the Carvette team.";

// Shift+Ctrl+Space: the credit line in the view strip for five seconds.
void ShowCredit(HWND strip) {
    RECT rect;
    GetClientRect(strip, &rect);
    InflateRect(&rect, -1, -1);
    // Leaves the lowest 16 pixels of the strip untouched; the same rectangle is invalidated
    // afterwards to bring the strip back.
    rect.bottom -= 16;
    EraseWindowRect(strip, &rect);
    WindowMoveTo(strip, 5, 12);
    DrawWindowText(strip, kCredit);
    // No messages are taken meanwhile.
    Sleep(5000);
    MessageBeep(0);
    InvalidateRect(strip, &rect, TRUE);
}

}  // namespace

void HandleKeyDown(WPARAM virtualKey, LPARAM) {
    ClearHotButtons();
    if (!gActiveDocument) return;
    switch (virtualKey) {
        case VK_BACK:
        case VK_DELETE: ClearSelectedObjects(); break;
        case VK_LEFT: NudgeSelection(5038); break;
        case VK_UP: NudgeSelection(5036); break;
        case VK_RIGHT: NudgeSelection(5039); break;
        case VK_DOWN: NudgeSelection(5037); break;
        case VK_SPACE:
            // GetAsyncKeyState is negative while a key is held down, so both keys must be down at
            // this moment.
            if (GetAsyncKeyState(VK_SHIFT) < 0 && GetAsyncKeyState(VK_CONTROL) < 0 && gActiveDocument->viewStripWnd)
                ShowCredit(gActiveDocument->viewStripWnd);
            break;
        default: break;
    }
}
