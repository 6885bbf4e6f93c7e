// Printer set-up and the wire-frame print of the active view: a 2D view to
// scale (one design unit a point) tiled over pages, any other view fitted
// onto one page; and the held progress dialog, abort procedure and test print.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern DOCINFO gPrintDocInfo;  // the print job: size 20, its name, no output
// Printer metrics kept after Printer Setup or a print.
extern int32_t gPrintPageWidthPx, gPrintPageHeightPx;  // HORZRES, VERTRES
extern uint16_t gPrintPageWidthPt, gPrintPageHeightPt;  // page size in points
extern int32_t gPrinterDpiX, gPrinterDpiY;  // LOGPIXELSX, LOGPIXELSY of the last print job

// The progress dialog (2001) and its abort flag; nothing shows them.
extern HWND gPrintProgressDlg;
extern uint8_t gPrintAborted;

// The box of a print job that failed after it started.
extern const char kWireFramePrintFailed[];

// The Print dialog; keeps the page metrics of the printer chosen. 1 when it
// was cancelled, else 0.
int RunPrinterSetup(HINSTANCE instance, HWND owner);
// Prints the active design view's wire frame on the printer chosen in the
// Print dialog, each copy all pages. 1 when nothing was printed because there
// is no active document with settings or the dialog was cancelled, else 0.
int PrintWireFrame(HINSTANCE instance, HWND owner);

// Extents and pages are top, left, bottom, right. Unset extents (top or left
// above 30000, bottom or right below -30000) become the design extents.
// Grows the extents by 5 and returns the scale that fits them on the page;
// 1.0 without an argument or an active document with settings.
float ComputeFitScale(float* extents, const float* page);
// Grows the extents by 72 and gives the pages across and down they need and
// the output scales (printer dpi / 72); nothing without an argument or an
// active document with settings.
void ComputePageTiling(float* extents, const float* page, uint16_t* across, uint16_t* down, float* scaleX,
                       float* scaleY);

INT_PTR CALLBACK PrintProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Pumps waiting messages until none is left or the print was aborted;
// FALSE once aborted.
BOOL CALLBACK PrintAbortProc(HDC dc, int code);
// One line (0, 0)-(1000, 1000) a copy on the printer chosen in the Print dialog.
void RunTestPrint(HINSTANCE instance, HWND owner);
