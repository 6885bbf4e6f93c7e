// The program's resource tables. A program describes its menus, accelerators,
// dialog templates, strings, cursors, pictures and custom data as C++ tables and
// registers them once at start with PlatformRegisterResources; the layer then
// loads them by name or number (LoadMenu, LoadAccelerators, DialogBoxParam,
// LoadString, LoadCursor, LoadIcon, LoadBitmap / LoadImage, FindResource).
//
// Names are LPCSTR as the interface takes them: MAKEINTRESOURCE(n) for numbered
// resources, a string for named ones (compared case-insensitively).
#pragma once

#include "platform/types.h"
#include "platform/user_ui.h"

#include <cstddef>

// One menu item. Items of a popup follow their popup item with depth one more;
// a table starts at depth 0 (the items of the menu bar or top-level popup).
struct ResourceMenuItem {
    int depth;
    UINT flags;        // MF_STRING, MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_HELP...
    UINT id;           // command id (ignored for popups and separators)
    const char* text;  // "&File", "&Open...\tCtrl+O"; null for separators
};

struct ResourceMenu {
    LPCSTR name;
    const ResourceMenuItem* items;
    size_t count;
};

struct ResourceAccelerators {
    LPCSTR name;
    const ACCEL* entries;
    size_t count;
};

// A control of a dialog template. Positions and sizes are in dialog units.
struct ResourceDialogItem {
    const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR" or a registered class
    const char* text;       // caption; for SS_ICON statics the icon name ("#100" for number 100)
    int id;
    DWORD style;            // WS_CHILD | WS_VISIBLE are added
    DWORD exStyle;
    short x, y, cx, cy;
};

struct ResourceDialog {
    LPCSTR name;
    DWORD style;            // WS_POPUP | WS_CAPTION | DS_MODALFRAME ...
    DWORD exStyle;
    short x, y, cx, cy;     // client area in dialog units, relative to the owner's client area
    const char* caption;
    const char* fontFace;   // null: "MS Sans Serif"
    WORD pointSize;         // 0: 8 points
    const ResourceDialogItem* items;
    size_t count;
};

struct ResourceString {
    UINT id;
    const char* text;
};

// A cursor drawn as rows of characters: '#' black, '.' white, 'x' inverted
// (shown black), anything else transparent.
struct ResourceCursor {
    LPCSTR name;
    int width;
    int height;
    POINT hotSpot;
    const char* const* rows;
};

// A picture: a BMP file, either embedded (data / size) or a file name in the
// resource folder (see PlatformSetResourceFolder).
struct ResourcePicture {
    LPCSTR name;
    const unsigned char* data;
    size_t size;
    const char* file;
};

// Data of a custom resource type (FindResource / LoadResource / LockResource).
struct ResourceCustom {
    LPCSTR type;
    LPCSTR name;
    const void* data;
    size_t size;
};

struct ResourceTables {
    const ResourceMenu* menus = nullptr;
    size_t menuCount = 0;
    const ResourceAccelerators* accelerators = nullptr;
    size_t acceleratorCount = 0;
    const ResourceDialog* dialogs = nullptr;
    size_t dialogCount = 0;
    const ResourceString* strings = nullptr;
    size_t stringCount = 0;
    const ResourceCursor* cursors = nullptr;
    size_t cursorCount = 0;
    const ResourcePicture* bitmaps = nullptr;
    size_t bitmapCount = 0;
    const ResourcePicture* icons = nullptr;
    size_t iconCount = 0;
    const ResourceCustom* customs = nullptr;
    size_t customCount = 0;
};

// Adds a set of tables; later sets are searched after earlier ones. The tables
// must outlive the program (they are normally static).
void PlatformRegisterResources(const ResourceTables* tables);
// Removes every registered set (tests).
void PlatformClearResources();
// Folder of picture files named by ResourcePicture::file; default: the
// "resources" folder beside the executable.
void PlatformSetResourceFolder(const char* folder);

// Resource lookups for the rest of the layer.
const ResourceDialog* PlatformFindDialogResource(LPCSTR name);
