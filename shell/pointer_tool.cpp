/*
 * Puts the editor back on tool 200 by changing the current tool, the active toolbox button and the
 * design view's cursor together.
 */
#include "shell/pointer_tool.h"

#include "model/document.h"
#include "model/globals.h"
#include "shell/shell_state.h"
#include "shell/toolboxes.h"

void ResetToPointerTool(uint8_t force) {
    if (!gActiveToolButton) return;
    if (!force) {
        static const uint16_t kKept[] = {200, 201, 205, 256, 257, 258, 260, 261, 500, 501, 502};
        for (uint16_t tool : kKept)
            if (gCurrentTool == tool) return;
    }
    if (!gSelectToolbox) return;
    HWND pointer = GetDlgItem(gSelectToolbox, 200);
    if (!pointer) return;
    // Both globals change before the repaints, because RDW_UPDATENOW has the two buttons paint
    // themselves inside those calls.
    HWND previous = gActiveToolButton;
    gActiveToolButton = pointer;
    gCurrentTool = 200;
    RedrawWindow(previous, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RedrawWindow(pointer, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (gActiveDesignView)
        SetClassLong(gActiveDesignView, GCL_HCURSOR,
                     reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_ARROW)));
}
