#include "shell/design_view_paint.h"

void PaintDesignViewMessage(HWND view) {
    PAINTSTRUCT ps;
    BeginPaint(view, &ps);
    EndPaint(view, &ps);
}
