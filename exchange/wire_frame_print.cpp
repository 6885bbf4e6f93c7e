#include "exchange/wire_frame_print.h"

// Placeholders until printing exists: like a cancelled dialog.
int RunPrinterSetup(HINSTANCE, HWND) { return 1; }
void PrintWireFrame(HINSTANCE, HWND) {}
