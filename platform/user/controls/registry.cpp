/*
 * Registers the window classes of the built-in controls and connects the window manager's
 * non-client hooks to menu bars, window scroll bars and MDI captions.
 * PlatformRegisterControlClasses does both in one call. After that, a non-client paint runs three
 * painters in turn, while a mouse message goes from handler to handler until one claims it.
 */
#include "platform/internal/controls.h"
#include "platform/user/ui_private.h"
#include "platform/internal/wm.h"

void UiRegisterButtonStatic();
void UiRegisterEdit();
void UiRegisterLists();
void UiRegisterScrollBar();
void UiPaintMenuBar(HWND hwnd, HDC hdc);
void UiPaintWindowScrollBars(HWND hwnd, HDC hdc);
bool UiWindowScrollMouse(HWND hwnd, UINT msg, WPARAM hit, POINT screen);
bool UiMdiClientInsets(HWND hwnd, RECT* insets);
void UiMdiPaintCaption(HWND hwnd, HDC hdc);
LRESULT UiMdiHitTest(HWND hwnd, POINT screen);
bool UiMdiMouse(HWND hwnd, UINT msg, WPARAM hit, POINT screen);

namespace {

void PaintNonClient(HWND hwnd, HDC hdc) {
    UiPaintMenuBar(hwnd, hdc);
    UiPaintWindowScrollBars(hwnd, hdc);
    UiMdiPaintCaption(hwnd, hdc);
}

// MDI gets the first chance, then scroll bars, then the menu bar; a true result keeps the later
// handlers from seeing the message.
bool NonClientMouse(HWND hwnd, UINT msg, WPARAM hit, POINT screen) {
    if (UiMdiMouse(hwnd, msg, hit, screen)) return true;
    if (UiWindowScrollMouse(hwnd, msg, hit, screen)) return true;
    return UiMenuBarMouse(hwnd, msg, hit, screen);
}

}  // namespace

void PlatformRegisterControlClasses() {
    UiRegisterButtonStatic();
    UiRegisterEdit();
    UiRegisterLists();
    UiRegisterScrollBar();
    UiRegisterDialogClass();
    UiRegisterMdiClass();
    UiRegisterTooltipClass();
    UiRegisterMenuClass();
    UiInstallMenuHooks();
    gPlatformNonClientHooks.paint = PaintNonClient;
    gPlatformNonClientHooks.mouse = NonClientMouse;
    gPlatformNonClientHooks.clientInsets = UiMdiClientInsets;
    gPlatformNonClientHooks.hitTest = UiMdiHitTest;
}
