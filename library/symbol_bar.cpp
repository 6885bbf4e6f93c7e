#include "library/symbol_bar.h"

#include "shell/keyboard.h"

uint16_t gCatalogueKind = 2;
uint16_t gLibraryTool = 3000;
uint8_t gSwallowNextClick = 0;
int32_t gSelectedSymEntry = -1;
int32_t gCatalogueSelection[3] = {-1, -1, -1};
int32_t gHoverSymEntry = 0;
char gSpecialStatusText[256] = "";
char gSymbolHoverText[256] = "";

LRESULT CALLBACK SymBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) gSpecialStatusText[0] = '\0';
    if (msg == WM_KEYDOWN) HandleKeyDown(wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK SymEntryWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) HandleKeyDown(wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Placeholders until the catalogues exist: the bar stays empty.
void FillSymbolBarSwatches() {}
void FillSymbolBarObjects() {}
// Placeholder until the object catalogue exists: like a refused confirmation.
void DeleteCustomObject() {}
