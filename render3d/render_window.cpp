#include "render3d/render_window.h"

#include "model/document.h"

HWND gRenderWnd = nullptr;

LRESULT CALLBACK RenderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY && hwnd == gRenderWnd) gRenderWnd = nullptr;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void FitRenderWindow(HWND window) {
    if (!window || !gActiveDocument || !gActiveDesignView || !gActiveDocument->settings) return;
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    MoveWindow(window, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
}
