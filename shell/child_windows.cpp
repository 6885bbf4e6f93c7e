#include "shell/child_windows.h"

#include <cstdlib>

#include "shell/shell_state.h"
#include "shell/keyboard.h"

uint32_t gToolboxVisibility = 0;

namespace {

// Frees the heap record in window long 0 when the window goes.
LRESULT FreeRecordOnDestroy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        std::free(reinterpret_cast<void*>(GetWindowLong(hwnd, 0)));
        SetWindowLong(hwnd, 0, 0);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) HandleKeyDown(wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ReadoutPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) {
        HandleKeyDown(wParam, lParam);
        return 0;
    }
    return FreeRecordOnDestroy(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ViewStripWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) HandleKeyDown(wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
