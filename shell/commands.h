// The frame's command dispatcher and the file, window, help and output
// commands, with the file buffers the file dialogs fill.
#pragma once

#include <cstdint>

#include "exchange/file_dialogs.h"
#include "platform/win32.h"

// Command ids of the file commands that other windows send.
enum : uint16_t {
    CmdExit = 1,
    CmdFileNew = 2,
    CmdFileOpen = 3,
    CmdFileClose = 4,
    CmdFileSave = 5,
    CmdFileSaveAs = 6,
    CmdCloseAll = 9000,
    CmdOpenCommandLineFile = 5257,
};

// Path chosen in the last file dialog (pre-filled with the proposed name) and its file title.
extern char gFileNameBuffer[kFileBufferSize];
extern char gFileTitleBuffer[kFileBufferSize];
// Number in the proposed name "Design%d.ZOB"; 1 to 99.
extern uint16_t gSaveAsCounter;
// 1 when the last Save or Save As wrote the design; a cancelled dialog or a failed write leaves 0.
extern uint8_t gLastSaveWritten;

// WM_COMMAND of the frame; true when handled (unhandled ones have gone to the active document window).
bool HandleFrameCommand(HWND frame, WPARAM wParam, LPARAM lParam);
// Writes the active design to its file path; false (after a beep) when it could not be written.
bool SaveActiveDesign();
