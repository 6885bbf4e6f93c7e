#include "shell/design_view.h"

#include <cstdlib>

#include "model/camera.h"
#include "model/layers.h"
#include "shell/design_view_paint.h"
#include "shell/keyboard.h"

uint32_t gViewMessage = 0;

namespace {

void CreateView(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    ReleaseDC(hwnd, dc);
    RECT client;
    GetClientRect(hwnd, &client);
    gViewCentre[1] = float(-(client.bottom / 4));
}

void DestroyView(HWND hwnd) {
    auto* context = reinterpret_cast<DocumentContext*>(GetWindowLong(hwnd, 0));
    if (context) {
        FreeDocumentContext(context);
        if (gActiveDocument == context) gActiveDocument = nullptr;
    }
    if (gActiveDesignView == hwnd) gActiveDesignView = nullptr;
    SetWindowLong(hwnd, 0, 0);
}

}  // namespace

void FreeDocumentContext(DocumentContext* context) {
    if (!context) return;
    LayerRecord* layer = context->firstLayer;
    while (layer) {
        LayerRecord* next = layer->next;
        FreeLayerObjects(layer);
        std::free(layer);
        layer = next;
    }
    std::free(context->settings);
    std::free(context->filePath);
    std::free(context);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    gViewMessage = msg;
    switch (msg) {
        case WM_CREATE: CreateView(hwnd); return 0;
        case WM_PAINT: PaintDesignViewMessage(hwnd); return 0;
        case WM_DESTROY: DestroyView(hwnd); break;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
