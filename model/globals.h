// Process-wide state that the model reads or resets but that other parts of
// the program set: start-up choices, the current tool, the menu bar and the
// render options a new design resets.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// 1 when the program was started for metric designs.
extern uint8_t gMetricMode;
// The product title: the frame caption and the title of message boxes.
extern char gAppTitle[64];
// The current ToolId; 0xFFFF when no tool is current.
extern uint16_t gCurrentTool;
// The tool to return to after a camera placement. Kept by the toolboxes.
extern uint16_t gPreviousTool;
// 1 while a design view holds the mouse capture for a drag; a tool that
// releases the capture itself clears it. Kept by the design view.
extern uint32_t gMouseCaptured;
inline uint32_t& gViewCaptured = gMouseCaptured;
// The design toolbox shows its 3D tools: drawing tools then make solids.
// Kept by the toolboxes.
extern uint8_t gShow3DTools;
inline uint8_t& gShow3DDesignTools = gShow3DTools;
// The main menu bar, holding the Design menu and its Layers submenu.
extern HMENU gMainMenu;
// The frame window, and the palette selected into every drawing DC.
extern HWND gFrameWnd;
extern HPALETTE gAppPalette;
// The process-wide font of text (dimension labels, 3D text, text frames).
extern LOGFONT gTextLogFont;
// Alignment given to new text frames (40 right, 41 left, 42 centred).
extern uint16_t gNewTextAlignment;

// Render state that every new design resets.
extern int32_t gFinalQualityPasses;  // 4, 8, 15 or 24
extern uint16_t gFillAlpha;  // face alpha of the see-through style: 150, 128 once a design is set up
extern uint8_t gSeeThrough;
extern uint32_t gRenderOptions;
