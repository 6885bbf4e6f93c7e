// The symbol bar at the right of the frame and its catalogue entries.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// CatalogueKind values (gCatalogueKind).
enum : uint16_t {
    CatColors = 1,
    CatTextures = 2,
    CatObjects = 3,
};

// SymEntryKind values (SymEntryRecord::kind).
enum : uint16_t {
    SymEntryObject = 2,
    SymEntryColor = 4,
    SymEntryTexture = 5,
};

// Window word 0 of an entry window; freed with its strings when the entry goes.
struct SymEntryRecord {
    uint16_t kind;
    uint32_t ordinal;  // 1-based place in the column, also the child id
    uint32_t colorIndex;  // colour entries: index into the design's colour table
    uint32_t textureNumber;  // texture entries
    char* previewPath;  // object entries: the ".ZPV", empty when there is none
    char* designPath;  // the ".ZOB"
    char* descriptionPath;  // the ".ZOD", empty when there is none
};

// Entries are 53 x 53 and overlap their neighbours' borders by one pixel.
constexpr int kSymEntrySize = 53;
constexpr int kSymEntryStep = 52;
// Highest object category; other values show the first one.
constexpr int32_t kObjectCategoryCount = 35;

extern uint16_t gCatalogueKind;    // 1 colours, 2 textures, 3 objects
extern uint16_t gLibraryTool;      // 3000 textures, 3001 colours, 3002 objects
extern uint8_t gSwallowNextClick;  // set while the catalogue menu is open
extern int32_t gTextureCategoryFirst;  // 850
extern int32_t gTextureCategoryCount;  // 66
extern int32_t gColorPaletteFirst;  // 0, 12, 24, 36, 48 or 60
extern int32_t gObjectCategory;  // 1..35
extern int32_t gSelectedSymEntry;  // ordinal of the selected entry of the column shown, -1 none
extern int32_t gCatalogueSelection[3];  // the entry selected per catalogue kind 1-3, -1 none
extern int32_t gCatalogueScroll[3];  // scroll offset in pixels per catalogue kind 1-3
extern int32_t gSymBarScrollMin, gSymBarScrollMax, gSymBarScrollPos;
extern int32_t gSymEntryCount;
extern int32_t gHoverSymEntry;  // entry whose description the status bar shows, -1 none
// Status text of id -3 (cleared by the symbol bar, never written) and the
// description of the entry under the mouse (status text of id -4).
extern char gSpecialStatusText[256];
extern char gSymbolHoverText[256];

// Drags and stamp mode of the entries.
extern POINT gSymDragCursor;  // screen position at the last handled message
extern RECT gSwatchDragRect, gStampRect, gObjectDragRect;  // outlines on the screen
extern uint8_t gSwatchOutlineShown;
extern uint8_t gSwatchDragActive;  // a right press is ignored meanwhile
extern uint8_t gObjectOutlineShown;

LRESULT CALLBACK SymBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SymEntryWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Refill the bar: the colour or texture entries of gCatalogueKind, or the
// library objects of the current category folder.
void FillSymbolBarSwatches();
void FillSymbolBarObjects();
// An entry window at (-1, y) of the bar with its record; null when the
// window could not be made (a window without a record when memory failed).
HWND CreateSwatchEntry(HWND bar, uint32_t value, int32_t y, uint32_t ordinal, uint16_t kind);
HWND CreateObjectEntry(HWND bar, const char* previewPath, const char* designPath, const char* descriptionPath,
                       int32_t y, uint32_t ordinal, uint16_t kind);
void DestroyChildWindows(HWND window);
// The category folder under "\Objects" ("\Kitchen\Appliances" for values outside 1..35).
const char* ObjectCategoryFolder(int32_t category);

// On a DC of the frame: the header (0 plain, 1 hot, 2 pressed) and the scroll strips.
void DrawSymbolBarHeader(HDC dc, int state);
void DrawSymbolBarUpArrow(HDC dc, int pressed);
void DrawSymbolBarDownArrow(HDC dc, int pressed);
// Scrolls by 52 pixels while a button is held: 0 towards the first entry, 1 towards the last.
void AutoScrollSymbolBar(int direction);
// The header's catalogue menu, owned by the frame.
void ShowCatalogueMenu(HWND frame);
// Frame client rectangles of the header (hover and click) and the two strips.
RECT SymbolBarHeaderHoverRect(HWND frame);
RECT SymbolBarHeaderRect(HWND frame);
RECT SymbolBarUpRect(HWND frame);
RECT SymbolBarDownRect(HWND frame);

// The entries' drags (value: the COLORREF or the texture number) and stamp mode.
void DragSwatchToView(uint32_t value, HWND entry, UINT message, LPARAM lParam);
void StampSwatchMode(uint32_t value, HWND entry, UINT message, LPARAM lParam);
void DragObjectToDesign(SymEntryRecord* record, HWND entry, UINT message, LPARAM lParam);
// Deletes the selected user-made library object's files after a confirmation.
void DeleteCustomObject();
