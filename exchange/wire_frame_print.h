// Printer set-up and the wire-frame print of the active view.
#pragma once

#include "platform/win32.h"

// The printer set-up dialog; 1 when it was cancelled, else 0.
int RunPrinterSetup(HINSTANCE instance, HWND owner);
// Prints the active view as a wire frame.
void PrintWireFrame(HINSTANCE instance, HWND owner);
