// The frame window: its children, their layout, command routing and the
// hand-over to the host at exit.
#pragma once

#include "model/records.h"
#include "platform/win32.h"

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Enumeration callback of close all: restores, asks and destroys each document window.
BOOL CALLBACK CloseChildEnumProc(HWND child, LPARAM unused);
// Places the symbol bar and the MDI client by the readout bar's state (part of WM_SIZE).
void LayOutFrameWorkArea(HWND frame);
// Sets the caption of the active document window from the view-caption kind.
void UpdateChildCaption(const DesignSettings* settings);
// Status texts -3 and -4: copy the special status text or the symbol-bar
// hover text into buffer; the copied length, 0 for another id or no buffer.
int GetSpecialCaptionText3(int id, char* buffer);
int GetSpecialCaptionText4(int id, char* buffer);
