#include "render3d/render_window.h"

HWND gRenderWnd = nullptr;

LRESULT CALLBACK RenderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY && hwnd == gRenderWnd) gRenderWnd = nullptr;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
