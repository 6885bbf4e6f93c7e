#include "shell/status_bar.h"

#include "model/document.h"
#include "model/window_wrappers.h"

int32_t gLastStatusId = -1;

// Placeholder until the status bar exists: only the id shown is kept.
void ShowStatusHelp(int32_t id) { gLastStatusId = id; }

void ShowDragDistance(float distance) {
    HWND strip = gActiveDocument ? gActiveDocument->viewStripWnd : nullptr;
    if (distance != 0.0f || !strip) return;
    RECT rect;
    GetClientRect(strip, &rect);
    InflateRect(&rect, 10, 10);
    EraseWindowRect(strip, &rect);
}

void ShowDragAngle(float) {}
