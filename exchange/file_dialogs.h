// The file choosers: one shared open-file record that a set-up routine fills
// for a kind of file and a show routine completes and runs, the preview hook
// of Place Design Item and the font chooser of 3D text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

// File-name and file-title buffers of the callers, sized for Linux paths;
// nMaxFile and nMaxFileTitle of every set-up.
constexpr size_t kFileBufferSize = 4096 + 64;

// Reused by every chooser; valid between a set-up and the show that follows.
// lStructSize is the 32-bit interface size (76); the record itself is laid
// out with native pointers.
extern OPENFILENAME gOpenFileName;
// Set by the Save to Object Library handler around InitDesignFileDialog: the
// save dialog then opens in gLibraryFolder.
extern uint8_t gUseLibraryFolder;

// Controls of the Place Design Item template and the preview state.
constexpr int kPreviewCheckId = 1153;
constexpr int kPreviewFrameId = 1154;
extern uint8_t gPreviewEnabled;  // the check box; starts set
extern uint8_t gPreviewPainted;  // the dialog has painted since the set-up

// Set-ups: every field of gOpenFileName written anew.
void InitDxfFileDialog(HWND owner);
void InitDesignFileDialog(HWND owner);
void InitBmpFileDialog(HWND owner);
void InitWmfFileDialog(HWND owner);
void InitExportObjectDialog(HWND owner);
void InitPlaceItemDialog(HWND owner);

// Shows: nonzero when the user chose a file; the path comes back in
// fileBuffer, the name alone in titleBuffer (both kFileBufferSize bytes,
// fileBuffer holding the proposed name).
BOOL ShowOpenDesignDialog(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowSaveDesignDialog(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowExportDxf2dDialog(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowExportDxf3dDialog(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowExportBmpDialog(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowExportWmfDialog(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowExportObjectDialog(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowExportObjectDialogAlt(HWND owner, char* fileBuffer, char* titleBuffer);
BOOL ShowPlaceItemDialog(HWND owner, char* fileBuffer, char* titleBuffer);

// The hook of the Place Design Item dialog: draws the selected file's wire
// frame into the frame control.
UINT_PTR CALLBACK PreviewOpenHookProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// How the preview fits a 2D box (top, left, bottom, right) into a frame:
// one scale for both directions, the smaller of width / extent and
// height / extent, and the device position of view point (0, 0), the box
// centred in the other direction. False for an empty extent.
bool FitPreviewBox(const float box[4], const RECT& frame, float* scale, POINT* origin);

// The font chooser of 3D text on gTextLogFont; nonzero when a font was
// chosen. Its height is -200 afterwards in every case.
BOOL ChooseTextFont(HWND owner);
