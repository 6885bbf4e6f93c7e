// Process-wide state of the program's start-up, its frame window and the
// hand-over to the host at exit.
#pragma once

#include <cstdint>

#include "model/globals.h"
#include "model/texture_names.h"
#include "platform/win32.h"

// Paths built on the working directory are sized for Linux paths.
constexpr size_t kPathBufferSize = 4096 + 64;

extern HINSTANCE gInstance;
// The design path given by the host, without its trailing mode character.
extern char gCommandLinePath[kPathBufferSize];
extern uint8_t gRenderWindowEnabled;
// "\Z!PREFS.INI": readers put gWorkingDir in front.
extern char gIniFileName[32];
// gWorkingDir + "\Moldhlp.HLP".
extern char gHelpFilePath[kPathBufferSize];

extern HCURSOR gZoomCursor, gZoomInCursor, gZoomOutCursor, gDropperCursor, gDropper2Cursor;
extern HCURSOR gHandCursor, gFootCursor, gFootLeftCursor, gFootRightCursor;
extern HCURSOR gChopper1Cursor, gChopper2Cursor;
extern HCURSOR gEyeCenterCursor, gEyeLeftCursor, gEyeRightCursor, gEyeBlinkCursor;
extern HCURSOR gRotateCursor, gRotateXCursor, gRotateYCursor;
extern HCURSOR gNoDragCursor, gCameraCursor, gFingerCursor, gFingerDragCursor;

// Custom colours of every colour chooser (0x00BBGGRR): the light end of each palette ramp.
extern COLORREF gCustomColors[16];
extern uint16_t gScreenWidth;
extern uint16_t gScreenHeight;
extern HACCEL gAccelTable;

// Children of the frame.
extern HWND gMdiClientWnd;
extern HWND gToolbarWnd;
extern HWND gTooltipWnd;
extern HWND gSelectToolbox;
extern HWND gDesignToolbox;
extern HWND gReadoutBar;
extern HWND gViewingToolbox;
extern HWND gLibraryToolbox;
extern HWND gSymBarWnd;
extern HWND gArrangeToolbox;
extern HWND gStatusBarWnd;

// Exit protocol and hover highlight.
extern UINT gMsgWorkbenchClosing;
extern UINT gMsgWorkbenchClosingNoUpdate;
extern uint8_t gClosingMessagesRegistered;
extern uint8_t gFrameClosing;
extern uint8_t gCommandSeen;
extern uint8_t gAppActive;
extern HWND gHotWnd;
extern RECT gHotRect;
extern uint8_t gPaintHot;
