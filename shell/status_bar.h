// The status bar's help line and the view strip's drag readouts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

struct DesignSettings;

// The status id shown last; -1 is "Press F1 for Help".
extern int32_t gLastStatusId;

// Shows the help text of a status id when it differs from the one shown
// last: -1 "Press F1 for Help", -3 gSpecialStatusText, -4 the symbol-bar
// entry under the mouse, any other id its string-table text. An id without
// text is recorded and leaves the bar as it was.
void ShowStatusHelp(int32_t id);
// Fills the status bar with the button face.
void ClearStatusBar();
// Writes a text with its baseline at (5, 10) of the status bar.
void DrawStatusText(const char* text);

LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Drag readouts of the view strip: a distance of 0 blanks the strip (the end
// of a move); other distances and the angle show nothing.
void ShowDragDistance(float distance);
void ShowDragAngle(float angle);

// Texts of the strip that no window shows: a message at (5, 11) of the
// strip, the done part of a progress bar inverted, the zoom as a percentage
// ("%0.0f" of zoom * 100 and "%") and the drawing scale ("1.00\" = 1.00'").
void DrawStripMessage(HWND strip, const char* text);
void InvertStripProgress(HWND strip, int32_t done, int32_t total);
void FormatZoomText(float zoom, char* text, size_t size);
void FormatDrawingScale(const DesignSettings* settings, char* text, size_t size);
// The sign of a UnitCode 1-8 ("\"", "'", "yd", "mi", "mm", "cm", "dm", "m"); "" for others.
const char* UnitSign(int16_t unitCode);
