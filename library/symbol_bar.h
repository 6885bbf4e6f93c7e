// The symbol bar at the right of the frame and its catalogue entries.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern uint16_t gCatalogueKind;    // 1 colours, 2 textures, 3 objects
extern uint16_t gLibraryTool;      // 3000 textures, 3001 colours, 3002 objects
extern uint8_t gSwallowNextClick;  // set when a catalogue popup closes
extern int32_t gSelectedSymEntry;  // ordinal of the selected entry of the column shown, -1 none
extern int32_t gCatalogueSelection[3];  // the entry selected per catalogue kind 1-3, -1 none
extern int32_t gHoverSymEntry;  // entry whose description the status bar shows, -1 none
// Status text of id -3 (cleared by the symbol bar, never written) and the
// description of the entry under the mouse (status text of id -4).
extern char gSpecialStatusText[256];
extern char gSymbolHoverText[256];

LRESULT CALLBACK SymBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SymEntryWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Refill the bar: the colour or texture entries of gCatalogueKind, or the
// library objects of the current category folder.
void FillSymbolBarSwatches();
void FillSymbolBarObjects();
// Deletes the selected user-made library object's files after a confirmation.
void DeleteCustomObject();
