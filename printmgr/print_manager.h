// The print manager: asks for a printer, prints "PRINT3D.BMP" from the current
// directory scaled to the page and centred, once per copy, and quits.
#pragma once

#include "platform/win32.h"

// Where an image of imageWidth x imageHeight goes on a page of pageWidth x
// pageHeight device pixels: as large as its proportions allow, centred.
// Empty (all zero) when any side is not positive.
struct PrintPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
};
PrintPlacement FitImageToPage(int pageWidth, int pageHeight, int imageWidth, int imageHeight);

// The box shown after OK when nothing could be printed, and its texts.
extern const char kPrintManagerTitle[];
extern const char kPrintFileError[];
extern const char kPrintJobError[];

int PrintManagerMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
LRESULT CALLBACK PrintManagerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
