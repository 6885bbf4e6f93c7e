// The symbol bar: its window, the filling of its column, the header and
// scroll strips on the frame, scrolling and the catalogue menu.
#include "library/symbol_bar.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "library/dib_file.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/texture_names.h"
#include "model/window_wrappers.h"
#include "resources/symbol_pictures.h"
#include "shell/child_windows.h"
#include "shell/keyboard.h"
#include "shell/shell_state.h"
#include "shell/status_bar.h"
#include "shell/toolboxes.h"

// Shows one catalogue at a time as a column of child windows, which is destroyed and built again
// whenever the bar changes size or a menu choice is made. ShowCatalogueMenu changes the category
// globals and calls Refill, which picks a filler by gCatalogueKind; each filler runs BeginRebuild,
// creates entries at growing y while counting gSymEntryCount, then calls SetScrollRange and
// EndRebuild. Scroll offset and selection are remembered per kind at index kind - 1. The menu goes
// by gLibraryTool but the filling by gCatalogueKind, so the two have to name the same catalogue.
// The header and strips are painted on the frame, not in the bar.
uint16_t gCatalogueKind = CatTextures;
uint16_t gLibraryTool = 3000;
uint8_t gSwallowNextClick = 0;
int32_t gTextureCategoryFirst = 850;
// Changes together with gTextureCategoryFirst. The starting pair is the Brick row of kTextureMenu,
// textures 850 to 915.
int32_t gTextureCategoryCount = 66;
int32_t gColorPaletteFirst = 0;
int32_t gObjectCategory = 1;
int32_t gSelectedSymEntry = -1;
int32_t gCatalogueSelection[3] = {-1, -1, -1};
int32_t gCatalogueScroll[3] = {0, 0, 0};
int32_t gSymBarScrollMin = 0, gSymBarScrollMax = 0, gSymBarScrollPos = 0;
int32_t gSymEntryCount = 0;
int32_t gHoverSymEntry = 0;
char gSpecialStatusText[256] = "";
char gSymbolHoverText[256] = "";

namespace {

// The id is both the menu command and the category's first texture or colour, so it must be
// nonzero in a real item: 0 is what the menu returns for no choice.
struct MenuChoice {
    const char* text;  // null: a separator
    int32_t id;
    int32_t count;  // textures of the category
};

// A row covers the texture numbers id to id + count - 1; Siding, for example, is 1300 to 1347.
const MenuChoice kTextureMenu[] = {
    {"Brick", 850, 66},       {"Siding", 1300, 48},  {"Stone", 1350, 42},     {"Stucco", 1400, 9},
    {"Block", 800, 23},       {nullptr, 0, 0},       {"Carpet", 1900, 56},    {"Tile", 2050, 102},
    {"Fabric", 1700, 135},    {nullptr, 0, 0},       {"Wall Covering", 1600, 31}, {nullptr, 0, 0},
    {"Wood", 2200, 48},       {"Wood Deck", 2300, 45}, {nullptr, 0, 0},       {"Mulch", 1100, 30},
    {"Gravel", 2000, 15},     {nullptr, 0, 0},       {"Paver Brick", 1200, 16}, {"Concrete", 950, 6},
    {nullptr, 0, 0},          {"Grass", 1150, 21},   {nullptr, 0, 0},         {"Roofing", 1250, 36},
    {nullptr, 0, 0},          {"Sky", 1550, 2},
};

// Ids are first colour indexes, except that Winter Colors uses 1 in place of 0; ShowCatalogueMenu
// maps it back. The counts are unused here because a palette is filled with a fixed 12 entries.
const MenuChoice kColourMenu[] = {
    {"Winter Colors", 1, 0}, {"Spring Colors", 12, 0}, {"Summer Colors", 24, 0}, {"Fall Colors", 36, 0},
    {nullptr, 0, 0},         {"Contemporary", 48, 0},  {"Gray Tones", 60, 0},
};

struct Category {
    const char* folder;
    const char* item;  // null: not in the menu
};

// Position is meaning: category n is row n - 1, so inserting or moving a row renumbers the ones
// after it and kObjectMenuOrder has to follow. Row 33, the decks, has no menu text and is left out
// of that order. A doubled ampersand in a text shows as a single one in a menu.
const Category kCategories[kObjectCategoryCount] = {
    {"\\Kitchen\\Appliances", "Kitchen Appliances"},
    {"\\Kitchen\\LtCabinets", "Kitchen Cabinets (Light)"},
    {"\\Kitchen\\DkCabinets", "Kitchen Cabinets (Dark)"},
    {"\\Kitchen\\Furniture", "Kitchen Furniture"},
    {"\\Bath\\Fixtures", "Bath Fixtures"},
    {"\\Bath\\Furniture", "Bath Furniture"},
    {"\\Living\\Chairs", "Living Room Chairs"},
    {"\\Living\\Sofas", "Living Room Sofas"},
    {"\\Living\\Tables", "Living Room Tables"},
    {"\\Living\\Accessories", "Living Room Accessories"},
    {"\\Dining\\Cupboards", "Dining Room Cupboards"},
    {"\\Dining\\Chairs", "Dining Room Chairs"},
    {"\\Dining\\Tables", "Dining Room Tables"},
    {"\\Dining\\Sets", "Dining Room Groups"},
    {"\\Bedroom\\Beds", "Bedroom Beds"},
    {"\\Bedroom\\Dressers", "Bedroom Dressers"},
    {"\\Bedroom\\Childrens", "Bedroom Children's Furniture"},
    {"\\Bedroom\\Accessories", "Bedroom Accessories"},
    {"\\Gameroom", "Game Room"},
    {"\\Library", "Library"},
    {"\\Office\\Equipment", "Office Equipment"},
    {"\\Office\\Furniture", "Office Furniture"},
    {"\\Office\\Accessories", "Office Accessories"},
    {"\\Fireplaces", "Fireplaces"},
    {"\\FloorRugs", "Floor Rugs"},
    {"\\Lighting\\Ceiling", "Ceiling Lighting"},
    {"\\Lighting\\Floor", "Floor Lighting"},
    {"\\Lighting\\Table", "Table Lighting"},
    {"\\Exterior\\Furniture", "Exterior Furniture"},
    {"\\Exterior\\Pools", "Exterior Pools && Hottubs"},
    {"\\Exterior\\Playground", "Exterior Playground"},
    {"\\Exterior\\Buildings", "Exterior Buildings"},
    {"\\Exterior\\Decks", nullptr},
    {"\\Exterior\\Planters", "Exterior Planters"},
    {"\\Exterior\\Accessories", "Exterior Accessories"},
};

// The object menu's order; 0 is a separator, 36 "Delete Object".
const int32_t kObjectMenuOrder[] = {1,  2,  3,  4,  0,  5,  6,  0,  7,  8,  9,  10, 0,  14, 13, 12, 11,
                                    0,  15, 16, 17, 18, 0,  19, 0,  20, 0,  22, 21, 23, 0,  24, 0,  25,
                                    0,  26, 27, 28, 0,  29, 30, 31, 32, 34, 35, 0,  36};
// One past the last category, so it cannot collide with a category's id.
constexpr int32_t kCmdDeleteObject = 36;

// Returns a reference so that AutoScrollSymbolBar can store through it. Kinds outside 1 to 3 share
// a spare variable, which keeps the index within the array.
int32_t& ScrollOfKind(uint16_t kind) {
    static int32_t none = 0;
    return kind >= CatColors && kind <= CatObjects ? gCatalogueScroll[kind - 1] : none;
}

bool HasSettings() { return gActiveDocument && gActiveDocument->settings; }

void DrawHeaderPlainOnFrame() {
    if (!gFrameWnd) return;
    HDC dc = GetDC(gFrameWnd);
    DrawSymbolBarHeader(dc, 0);
    ReleaseDC(gFrameWnd, dc);
}

// Hides the bar for a rebuild, resets its DC origin and empties the column;
// true when it was visible.
bool BeginRebuild(HWND bar) {
    // Read before hiding, because EndRebuild shows the bar again only if it was visible here.
    // IsWindowVisible also looks at the parents, so a bar under a hidden parent counts as not
    // visible.
    const bool visible = IsWindowVisible(bar) != FALSE;
    if (visible)
        SetWindowPos(bar, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    HDC own = GetDC(bar);
    SetWindowOrgEx(own, 0, 0, nullptr);
    ReleaseDC(bar, own);
    // The fillers count up from zero, and SetScrollRange takes the column's height from this
    // count.
    gSymEntryCount = 0;
    DestroyChildWindows(bar);
    return visible;
}

// Has to follow BeginRebuild on every path, early returns included, or a visible bar would stay
// hidden.
void EndRebuild(HWND bar, bool visible) {
    if (visible)
        SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The range of a column of gSymEntryCount entries and the kind's remembered offset.
void SetScrollRange(HWND bar, int32_t lowest, uint16_t kind) {
    RECT client;
    GetClientRect(bar, &client);
    gSymBarScrollMin = 0;
    // The furthest offset that still keeps the column's end in view: 66 entries in a client area
    // 400 pixels high give 66 * 52 - 400 - 1 = 3031.
    gSymBarScrollMax = gSymEntryCount * kSymEntryStep - (client.bottom - client.top) - 1;
    // A column that fits gets the caller's value, 1 for swatches and 0 for objects. Both are below
    // 2, the limit under which AutoScrollSymbolBar does not scroll.
    if (gSymBarScrollMax < 1) gSymBarScrollMax = lowest;
    gSymBarScrollPos = ScrollOfKind(kind);
    // Entries are created at their unscrolled places; ScrollWindow without a rectangle moves the
    // child windows too, so this brings the whole column to the remembered offset.
    if (gSymBarScrollPos) ScrollWindow(bar, 0, -gSymBarScrollPos, nullptr, nullptr);
}

// The terminating null comes from calloc's zero fill, since only the characters are copied. The
// caller owns the block; null means the allocation failed.
char* CopyPath(const std::string& path) {
    char* copy = static_cast<char*>(std::calloc(path.size() + 10, 1));
    if (copy) std::memcpy(copy, path.c_str(), path.size());
    return copy;
}

// The sibling with the same name and another extension: its path when it
// exists (the name compared without regard to case), else "".
std::string Sibling(const std::string& design, const char* extension) {
    if (design.size() <= 4) return std::string();
    // Swaps the last three characters, so it relies on a three-letter extension: "CHAIR.ZOB"
    // becomes "CHAIR.ZPV".
    std::string path = design.substr(0, design.size() - 3) + extension;
    const DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::string();
    return path;
}

bool ListableName(const char* name) {
    return name[0] && !std::strpbrk(name, "\\*?/");
}

void DrawPicture(HDC dc, int id, int x, int y) {
    RegisterSymbolPictures();
    // Loaded for each call and deleted below, since the bitmap is not a shared one.
    // LR_LOADMAP3DCOLORS replaces certain greys with the current system 3-D colours.
    HBITMAP picture = static_cast<HBITMAP>(
        LoadImage(gInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (!picture) return;
    DrawBitmapAt(dc, picture, x, y);
    DeleteObject(picture);
}

RECT FrameClient() {
    RECT r = {0, 0, 0, 0};
    if (gFrameWnd) GetClientRect(gFrameWnd, &r);
    return r;
}

// With this bit set the down strip sits 22 pixels higher, 52 instead of 30 above the frame's
// bottom.
bool ReadoutsShown() { return (gToolboxVisibility & 16) != 0; }

// A strip's picture at (r - 53, top - 1) and its one-pixel edge, 50 x 11 from (r - 52, top).
void DrawStrip(HDC dc, int plainId, int pressed, int top) {
    if (!dc || !gFrameWnd) return;
    const RECT r = FrameClient();
    // The pressed picture's id directly follows the plain one: 5100 and 5101 for up, 5102 and 5103
    // for down.
    DrawPicture(dc, plainId + (pressed ? 1 : 0), r.right - 53, top - 1);
    RECT edge = {r.right - 52, top, r.right - 52 + 49, top + 10};
    if (pressed)
        DrawSunkenBorder(gFrameWnd, dc, &edge);
    else
        DrawRaisedBorder(gFrameWnd, dc, &edge);
}

// Ends at the delay or as soon as the button is released. The unsigned subtraction stays right
// when the tick count wraps around to zero.
void WaitFor(DWORD delay) {
    const DWORD start = GetTickCount();
    while (IsMouseButtonDown() && GetTickCount() - start < delay) YieldPoll();
}

// The caller destroys the returned menu. At most the item whose id equals checked gets the check
// mark.
HMENU BuildMenu(const MenuChoice* items, size_t count, int32_t checked) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        if (!items[i].text) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenu(menu, MF_STRING | (items[i].id == checked ? MF_CHECKED : 0), UINT(items[i].id), items[i].text);
    }
    return menu;
}

HMENU BuildObjectMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (int32_t id : kObjectMenuOrder) {
        if (!id) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else if (id == kCmdDeleteObject) {
            AppendMenu(menu, MF_STRING, UINT(id), "Delete Object");
        } else {
            AppendMenu(menu, MF_STRING | (id == gObjectCategory ? MF_CHECKED : 0), UINT(id),
                       kCategories[id - 1].item);
        }
    }
    return menu;
}

// A kind that is neither colours, textures nor objects also goes to the swatch filler, which then
// leaves the column empty.
void Refill() {
    if (gCatalogueKind == CatObjects)
        FillSymbolBarObjects();
    else
        FillSymbolBarSwatches();
}

}  // namespace

const char* ObjectCategoryFolder(int32_t category) {
    return kCategories[category >= 1 && category <= kObjectCategoryCount ? category - 1 : 0].folder;
}

LRESULT CALLBACK SymBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            gSymbolHoverText[0] = '\0';
            gSpecialStatusText[0] = '\0';
            ResetDibPalette();
            return 0;
        // A new height changes the scroll range, so the column is rebuilt. The rebuild's own
        // SetWindowPos calls carry SWP_NOSIZE and therefore do not lead back here.
        case WM_SIZE: Refill(); return 0;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        case WM_NCMOUSEMOVE: ClearHotButtons(); break;
        case WM_MOUSEMOVE:
            // The mouse is over the bar itself, not an entry. The help is reset only when another
            // id was shown last, so that further moves do not repeat it.
            gHoverSymEntry = -1;
            if (gLastStatusId != -1) ShowStatusHelp(-1);
            break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void DestroyChildWindows(HWND window) {
    if (!window) return;
    // Asks for the first child anew each round, because destroying one changes the list. The break
    // keeps a child that cannot be destroyed from looping forever.
    while (HWND child = GetWindow(window, GW_CHILD)) {
        if (!DestroyWindow(child)) break;
    }
}

namespace {

// An entry window of the bar at y with a zeroed record of kind and ordinal
// attached; *record stays null when it cannot be allocated.
HWND CreateEntryWindow(HWND bar, int32_t y, uint32_t ordinal, uint16_t kind, SymEntryRecord** record) {
    *record = nullptr;
    // The ordinal travels in the menu argument, which for a child window is its id. At x = -1 the
    // left border falls outside the bar's client area.
    HWND entry = CreateWindow("SymEntryClass", "", WS_CHILD | WS_VISIBLE | WS_BORDER, -1, y, kSymEntrySize,
                              kSymEntrySize, bar, reinterpret_cast<HMENU>(static_cast<intptr_t>(ordinal)), gInstance,
                              nullptr);
    if (!entry) return nullptr;
    auto* r = static_cast<SymEntryRecord*>(std::calloc(1, sizeof(SymEntryRecord)));
    // The window stays in the column without a record, so code reading window word 0 has to expect
    // null.
    if (!r) return entry;
    r->kind = kind;
    r->ordinal = ordinal;
    // Attached only after CreateWindow returns; messages sent during creation find the word still
    // zero.
    SetWindowLongPtr(entry, 0, reinterpret_cast<LONG_PTR>(r));
    *record = r;
    return entry;
}

}  // namespace

HWND CreateSwatchEntry(HWND bar, uint32_t value, int32_t y, uint32_t ordinal, uint16_t kind) {
    SymEntryRecord* record;
    HWND entry = CreateEntryWindow(bar, y, ordinal, kind, &record);
    // Covers both failures: entry is null when the window could not be made, and a window without
    // data when only the record is missing.
    if (!record) return entry;
    // Any kind other than SymEntryColor is stored as a texture number; the field not used stays 0.
    if (kind == SymEntryColor)
        record->colorIndex = value;
    else
        record->textureNumber = value;
    return entry;
}

HWND CreateObjectEntry(HWND bar, const char* previewPath, const char* designPath, const char* descriptionPath,
                       int32_t y, uint32_t ordinal, uint16_t kind) {
    SymEntryRecord* record;
    HWND entry = CreateEntryWindow(bar, y, ordinal, kind, &record);
    if (!record) return entry;
    // The record gets its own copies, so the caller's strings may be temporaries. A null argument
    // becomes an empty string, and a field is null only if its allocation failed.
    record->previewPath = CopyPath(previewPath ? previewPath : "");
    record->designPath = CopyPath(designPath ? designPath : "");
    record->descriptionPath = CopyPath(descriptionPath ? descriptionPath : "");
    return entry;
}

void FillSymbolBarSwatches() {
    HWND bar = gSymBarWnd;
    if (!bar) return;
    // The header's picture depends on gCatalogueKind, which may have changed since it was last
    // drawn.
    DrawHeaderPlainOnFrame();
    const bool visible = BeginRebuild(bar);
    // Starts at -1 to put the first top border out of view. Entry n lands at -1 + (n - 1) * 52, so
    // the third is at 103.
    int32_t y = -1;
    uint32_t ordinal = 1;
    auto add = [&](uint32_t value, uint16_t kind) {
        CreateSwatchEntry(bar, value, y, ordinal, kind);
        y += kSymEntryStep;
        ++ordinal;
        // Counted even if the window could not be made, so positions, ordinals and scroll range
        // stay in step.
        ++gSymEntryCount;
    };
    if (gCatalogueKind == CatTextures) {
        for (int32_t n = gTextureCategoryFirst; n < gTextureCategoryFirst + gTextureCategoryCount; ++n)
            add(uint32_t(n), SymEntryTexture);
    } else if (gCatalogueKind == CatColors) {
        for (int32_t i = gColorPaletteFirst; i < gColorPaletteFirst + 12; ++i) add(uint32_t(i), SymEntryColor);
    }
    SetScrollRange(bar, 1, gCatalogueKind);
    EndRebuild(bar, visible);
}

void FillSymbolBarObjects() {
    if (!gWorkingDir) return;
    const std::string folder = std::string(gWorkingDir) + "\\Objects" + ObjectCategoryFolder(gObjectCategory);
    HWND bar = gSymBarWnd;
    if (!bar) return;
    const bool visible = BeginRebuild(bar);
    // The old column is already gone at this point, so without an active design and view the bar
    // is left empty.
    if (!gActiveDocument || !gActiveDesignView) {
        EndRebuild(bar, visible);
        return;
    }
    WIN32_FIND_DATA found;
    // Entries follow the order in which the search returns the files, with no sorting. An ordinal
    // is thus only a place in this column and can mean another file after a refill.
    HANDLE search = FindFirstFile((folder + "\\*.ZOB").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        int32_t y = -1;
        uint32_t ordinal = 1;
        do {
            // In a do-while loop, continue goes to the FindNextFile condition, so a skipped file
            // still advances the search.
            if (!ListableName(found.cFileName) || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            const std::string design = folder + "\\" + found.cFileName;
            CreateObjectEntry(bar, Sibling(design, "ZPV").c_str(), design.c_str(), Sibling(design, "ZOD").c_str(), y,
                              ordinal, SymEntryObject);
            y += kSymEntryStep;
            ++ordinal;
            ++gSymEntryCount;
        } while (FindNextFile(search, &found));
        FindClose(search);
    }
    SetScrollRange(bar, 0, CatObjects);
    InvalidateRect(bar, nullptr, TRUE);
    DrawHeaderPlainOnFrame();
    EndRebuild(bar, visible);
}

RECT SymbolBarHeaderHoverRect(HWND frame) {
    RECT r;
    GetClientRect(frame, &r);
    return RECT{r.right - 54, r.top + 30, r.right, r.top + 44};
}

// Same numbers as the edge drawn in DrawSymbolBarHeader; change both together or clicks and
// picture drift apart.
RECT SymbolBarHeaderRect(HWND frame) {
    RECT r;
    GetClientRect(frame, &r);
    return RECT{r.right - 53, r.top + 29, r.right - 1, r.top + 42};
}

RECT SymbolBarUpRect(HWND frame) {
    RECT r;
    GetClientRect(frame, &r);
    return RECT{r.right - 52, r.top + 44, r.right - 52 + 50, r.top + 44 + 11};
}

// Must use the same offsets as DrawSymbolBarDownArrow. With a client bottom of 600 the strip spans
// 570 to 581, or 548 to 559 while the readouts are shown.
RECT SymbolBarDownRect(HWND frame) {
    RECT r;
    GetClientRect(frame, &r);
    const int top = r.bottom - (ReadoutsShown() ? 52 : 30);
    return RECT{r.right - 52, top, r.right - 52 + 50, top + 11};
}

void DrawSymbolBarHeader(HDC dc, int state) {
    // An unknown kind gives 0, and nothing is drawn.
    const int id = gCatalogueKind == CatColors ? 6015 : gCatalogueKind == CatTextures ? 6014
                   : gCatalogueKind == CatObjects ? 6017 : 0;
    if (!dc || !id || !gFrameWnd) return;
    const RECT r = FrameClient();
    // The pressed header's picture is shifted one pixel right and down, while its edge stays in
    // place.
    if (state == 2)
        DrawPicture(dc, id, r.right - 52, r.top + 30);
    else
        DrawPicture(dc, id, r.right - 53, r.top + 29);
    RECT edge = {r.right - 53, r.top + 29, r.right - 1, r.top + 42};
    if (state == 1) DrawRaisedBorder(gFrameWnd, dc, &edge);
    if (state == 2) DrawSunkenBorder(gFrameWnd, dc, &edge);
}

void DrawSymbolBarUpArrow(HDC dc, int pressed) { DrawStrip(dc, 5100, pressed, FrameClient().top + 44); }

void DrawSymbolBarDownArrow(HDC dc, int pressed) {
    DrawStrip(dc, 5102, pressed, FrameClient().bottom - (ReadoutsShown() ? 52 : 30));
}

// Does not return until the button is up, even when there is nothing to scroll. The body runs
// before the button is tested, so a short click still moves one step.
void AutoScrollSymbolBar(int direction) {
    if (gSymBarScrollMax < 2) {
        WaitForButtonsUp();
        return;
    }
    int steps = 0;
    do {
        // Kept so that the window moves by the distance left after clamping: from 2990 with a
        // maximum of 3031, a step aims at 3042, stops at 3031 and scrolls by -41.
        const int32_t before = gSymBarScrollPos;
        if (direction == 0) {
            gSymBarScrollPos -= kSymEntryStep;
            if (gSymBarScrollPos < gSymBarScrollMin) gSymBarScrollPos = gSymBarScrollMin;
        } else {
            gSymBarScrollPos += kSymEntryStep;
            if (gSymBarScrollPos > gSymBarScrollMax) gSymBarScrollPos = gSymBarScrollMax;
        }
        if (gSymBarWnd && gSymBarScrollPos != before) {
            ScrollWindow(gSymBarWnd, 0, before - gSymBarScrollPos, nullptr, nullptr);
            // Paints the uncovered part at once instead of leaving it to a later paint message
            // while the button is held.
            UpdateWindow(gSymBarWnd);
        }
        // A longer pause after the first step, then quick repeats, so a click does not turn into
        // several steps.
        WaitFor(steps++ == 0 ? 400 : 75);
    } while (IsMouseButtonDown());
    // Remembered for the kind, so the next SetScrollRange brings the column back to this offset.
    ScrollOfKind(gCatalogueKind) = gSymBarScrollPos;
}

void ShowCatalogueMenu(HWND frame) {
    if (!HasSettings() || !frame) return;
    // Cleared on both ways out below; any new return after this line has to clear it too.
    gSwallowNextClick = 1;
    HDC dc = GetDC(frame);
    DrawSymbolBarHeader(dc, 2);
    ReleaseDC(frame, dc);

    HMENU menu = nullptr;
    if (gLibraryTool == 3000)
        menu = BuildMenu(kTextureMenu, sizeof kTextureMenu / sizeof kTextureMenu[0], gTextureCategoryFirst);
    else if (gLibraryTool == 3001)
        menu = BuildMenu(kColourMenu, sizeof kColourMenu / sizeof kColourMenu[0],
                         gColorPaletteFirst ? gColorPaletteFirst : 1);
    else
        menu = BuildObjectMenu();
    int32_t choice = 0;
    if (menu) {
        RECT r;
        GetClientRect(frame, &r);
        POINT at = {r.right - 1, r.top + 43};
        // TrackPopupMenu expects screen coordinates. The point is the menu's top right corner,
        // just below the header.
        ClientToScreen(frame, &at);
        // With TPM_RETURNCMD the chosen id is returned instead of being sent as a command; 0 means
        // the menu was dismissed or failed.
        choice = int32_t(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x,
                                        at.y, 0, frame, nullptr));
        DestroyMenu(menu);
    }
    // Also reached when no menu could be made. Only the header goes back to plain; the column is
    // not rebuilt.
    if (!choice) {
        dc = GetDC(frame);
        DrawSymbolBarHeader(dc, 0);
        ReleaseDC(frame, dc);
        gSwallowNextClick = 0;
        return;
    }
    if (gLibraryTool == 3000) {
        // Choosing the current category again keeps its scroll offset and selection, though the
        // column is still refilled.
        if (choice != gTextureCategoryFirst) {
            gTextureCategoryFirst = choice;
            // Looks up the count that belongs to the new first number; choosing Stone sets 1350
            // and 42.
            for (const MenuChoice& c : kTextureMenu)
                if (c.text && c.id == choice) gTextureCategoryCount = c.count;
            gCatalogueScroll[CatTextures - 1] = 0;
            gCatalogueSelection[CatTextures - 1] = -1;
        }
    } else if (gLibraryTool == 3001) {
        const int32_t palette = choice == 1 ? 0 : choice;
        if (palette != gColorPaletteFirst) {
            gColorPaletteFirst = palette;
            gCatalogueScroll[CatColors - 1] = 0;
            gCatalogueSelection[CatColors - 1] = -1;
        }
    } else {
        // The delete command passes through gObjectCategory as 36 during the call and is then put
        // back. Without that, Refill would list the first category's folder, as 36 is out of
        // range.
        const int32_t previous = gObjectCategory;
        if (choice != gObjectCategory) gObjectCategory = choice;
        if (choice == kCmdDeleteObject) {
            DeleteCustomObject();
            gObjectCategory = previous;
        }
        // Reset even when the category is unchanged, unlike the other two catalogues: a deletion
        // can shift the ordinals, and an old selection would point at another object.
        gCatalogueScroll[CatObjects - 1] = 0;
        gCatalogueSelection[CatObjects - 1] = -1;
    }
    gSwallowNextClick = 0;
    // A completed fill also redraws the header plain, which ends the pressed look drawn before the
    // menu opened.
    Refill();
}
