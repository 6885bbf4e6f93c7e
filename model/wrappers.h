// The user-interface wrappers that no command reaches: a control font made
// from the system font, and a window procedure that realises the program's
// palette when it paints.
#pragma once

#include "platform/win32.h"

// The LOGFONT of the system font and the font made from it.
extern LOGFONT gControlLogFont;
extern HFONT gControlFont;

// Gives control a copy of the system font (kept in gControlFont).
void InitControlFont(HWND control);
// Gives control a new font from gControlLogFont and deletes the old one.
void ReplaceControlFont(HWND control);
void DeleteControlFont();
// On WM_PAINT beeps and selects and realises gAppPalette in the window's DC.
LRESULT CALLBACK PaletteWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
