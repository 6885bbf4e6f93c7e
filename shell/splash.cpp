/*
 * Shows one picture in two fixed-size dialogs that differ in how they end. The splash closes
 * itself from its first WM_PAINT after a timed wait, while the About box repaints when needed and
 * stays until a mouse button is pressed in it. Both call ResetDibPalette when they open and again
 * just before they close.
 */
#include "shell/splash.h"

#include <cstring>
#include <string>

#include "library/dib_file.h"
#include "shell/shell_state.h"

namespace {

constexpr int kBoxWidth = 506;
constexpr int kBoxHeight = 356;
constexpr DWORD kSplashMs = 1000;

void CentreBox(HWND dialog) {
    // On a 1024 by 768 screen the box lands at ((1024 - 506) / 2, (768 - 356) / 2) = (259, 206).
    int x = (GetSystemMetrics(SM_CXSCREEN) - kBoxWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kBoxHeight) / 2;
    SetWindowPos(dialog, nullptr, x, y, kBoxWidth, kBoxHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ResetDibPalette();
}

std::string SplashPicturePath() {
    return std::string(gWorkingDir ? gWorkingDir : "") + "\\Z!MD.ZSI";
}

void PaintPicture(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    DrawDibFile(dialog, dc, SplashPicturePath().c_str());
    EndPaint(dialog, &ps);
}

}  // namespace

INT_PTR CALLBACK SplashDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: CentreBox(dialog); return TRUE;
        case WM_PAINT: {
            PaintPicture(dialog);
            // The picture stays for a second; no messages are handled meanwhile.
            DWORD start = GetTickCount();
            while (GetTickCount() - start < kSplashMs) Sleep(10);
            ResetDibPalette();
            EndDialog(dialog, 0);
            return TRUE;
        }
        default: return FALSE;
    }
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: CentreBox(dialog); return TRUE;
        case WM_PAINT: {
            RECT update;
            // Asked before PaintPicture, since its BeginPaint clears the update region; FALSE
            // leaves the message to the dialog manager.
            if (!GetUpdateRect(dialog, &update, FALSE)) return FALSE;
            PaintPicture(dialog);
            return TRUE;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            ResetDibPalette();
            EndDialog(dialog, 1);
            return TRUE;
        default: return FALSE;
    }
}
