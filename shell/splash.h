// The splash box shown at start and the About box (dialogs 2000 and 2002).
#pragma once

#include "platform/win32.h"

INT_PTR CALLBACK SplashDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
