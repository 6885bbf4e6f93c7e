// Window procedures of the frame's children and the document windows, and the
// creation of the toolboxes. Each window exists as a window of its class; its
// painting and input come with the code of that window.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "shell/design_view.h"
#include "shell/document_window.h"

// Window long 0 of each toolbox (6 bytes, packed).
#pragma pack(push, 1)
struct ToolboxRecord {
    uint16_t kind;       // ToolboxKind
    uint16_t firstTool;  // ToolId of the first button
    uint16_t toolCount;
};
#pragma pack(pop)
static_assert(sizeof(ToolboxRecord) == 6, "ToolboxRecord is 6 bytes");

// Bits: 1 select, 2 design, 8 viewing, 16 readout bar, 32 arrange.
extern uint32_t gToolboxVisibility;

LRESULT CALLBACK ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ReadoutPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ViewStripWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Creates a toolbox window ("ToolClass", hidden) holding a heap ToolboxRecord
// in window long 0 and its buttons (shell/toolboxes.h), and sets its kind's
// bit in gToolboxVisibility; null when the window or its record could not be had.
HWND CreateToolbox(uint16_t kind, uint16_t firstTool, uint16_t toolCount, int x, int y, int width,
                   int height, int childId, HWND parent);
