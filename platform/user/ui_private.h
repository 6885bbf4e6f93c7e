// Shared internals of the layer's menus, dialogs, controls and MDI.
#pragma once

#include "platform/types.h"
#include "platform/user_ui.h"
#include "platform/resource_format.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- Resources
struct UiImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
    bool paletted = false;
    bool hasAlpha = false;
};
bool UiReadBmp(const unsigned char* data, size_t size, UiImage* out);
bool UiSameResourceName(LPCSTR a, LPCSTR b);
const ResourceMenu* UiFindMenuResource(LPCSTR name);
const ResourceAccelerators* UiFindAcceleratorResource(LPCSTR name);

// hwnd is ancestor or one of its descendants.
inline bool UiIsDescendant(HWND ancestor, HWND hwnd) {
    return ancestor && hwnd && (ancestor == hwnd || IsChild(ancestor, hwnd));
}

// ---- Menus
struct UiMenuItem {
    UINT flags = 0;        // MF_ state and kind bits (without MF_BYPOSITION)
    UINT_PTR id = 0;       // command id, or the submenu of a popup item
    std::string text;
    HMENU sub = nullptr;
    int mdiPart = 0;       // items a maximised MDI child adds: 1 system menu, 2..4 minimise, restore, close
    HWND mdiChild = nullptr;
};

struct HMENU__ {
    uint32_t magic = 0;
    bool popup = false;
    std::vector<UiMenuItem> items;
    HWND owner = nullptr;  // window whose bar this is, for DrawMenuBar
};

HMENU UiValidMenu(HMENU menu);
// The mnemonic of a menu or control text ('&x'), lower case; 0 when none.
char UiMnemonic(const std::string& text);
// Draws text with its '&' mnemonic underlined; returns the width.
void UiDrawMnemonicText(HDC hdc, int x, int y, const std::string& text, bool grayed);
int UiTextWidth(HDC hdc, const std::string& text);
// Adds or removes the four items a maximised MDI child puts into a frame's menu bar.
void UiMenuAddMdiItems(HMENU bar, HWND child);
void UiMenuRemoveMdiItems(HMENU bar);
void UiInstallMenuHooks();
void UiPaintMenuBar(HWND hwnd, HDC hdc);
bool UiMenuBarMouse(HWND hwnd, UINT msg, WPARAM hit, POINT screen);
void UiDrawIcon(HDC hdc, int x, int y, HICON icon);
// Menu tracking runs: true while a menu is open.
bool UiMenuTracking();

// ---- Controls and drawing
HFONT UiDefaultFont();
// WM_SETFONT / WM_GETFONT of the layer's controls: the font lives in the window record.
bool UiFontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
HFONT UiWindowFont(HWND hwnd);
// Height of a text line in the window's font, at least 1.
int UiWindowFontHeight(HWND hwnd);
// Registers one of the layer's own window classes.
void UiRegisterLayerClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, int wndExtra = 0);
void UiRegisterDialogClass();
void UiRegisterMdiClass();
void UiRegisterTooltipClass();
void UiRegisterMenuClass();
// Notifies the parent of a control with WM_COMMAND (id, code, control).
void UiNotifyParent(HWND control, int code);
// Scroll bar state of a window (SB_HORZ / SB_VERT) or a scroll bar control (SB_CTL).
struct UiScrollInfo {
    int minPos = 0;
    int maxPos = 100;
    int pos = 0;
};
UiScrollInfo* UiScrollState(HWND hwnd, int bar);
void UiDrawScrollBar(HDC hdc, const RECT& r, bool vertical, const UiScrollInfo& info, bool enabled);
// Mouse tracking on a scroll bar at rectangle r (in the coordinates of the
// points returned by toLocal); sends scroll messages to target.
void UiTrackScrollBar(HWND target, HWND control, UINT scrollMsg, const RECT& r, bool vertical, POINT start,
                      POINT (*toLocal)(HWND, POINT), HWND localOf);

// ---- Dialogs
HWND UiCreateDialog(const ResourceDialog* tmpl, HWND owner, DLGPROC proc, LPARAM param, bool modal);
INT_PTR UiRunModalDialog(HWND dlg, HWND owner);
// Beep counter (MessageBeep has no sound device in the layer).
int UiBeepCount();
