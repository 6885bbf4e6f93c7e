#include "shell/child_windows.h"

#include <cstdlib>

#include "shell/shell_state.h"

uint32_t gToolboxVisibility = 0;

namespace {

uint32_t VisibilityBit(uint16_t kind) {
    switch (kind) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 8;
        case 5: return 16;
        default: return 0;
    }
}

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
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ReadoutPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return FreeRecordOnDestroy(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ViewStripWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ToolWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return FreeRecordOnDestroy(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ToolPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return FreeRecordOnDestroy(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND CreateToolbox(uint16_t kind, uint16_t firstTool, uint16_t toolCount, int x, int y, int width,
                   int height, int childId, HWND parent) {
    ToolboxRecord* record = static_cast<ToolboxRecord*>(std::malloc(sizeof(ToolboxRecord)));
    if (!record) return nullptr;
    *record = ToolboxRecord{kind, firstTool, toolCount};
    HWND box = CreateWindow("ToolClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, width, height,
                            parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(childId)), gInstance, nullptr);
    if (!box) {
        std::free(record);
        return nullptr;
    }
    SetWindowLong(box, 0, reinterpret_cast<LONG_PTR>(record));
    gToolboxVisibility |= VisibilityBit(kind);
    return box;
}
