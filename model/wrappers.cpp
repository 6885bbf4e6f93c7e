/*
 * Keeps one shared control font, described by gControlLogFont and owned through gControlFont, and
 * paints windows that need the application palette. InitControlFont fills the description that
 * ReplaceControlFont later builds from.
 */
#include "model/wrappers.h"

#include "model/globals.h"

LOGFONT gControlLogFont = {};
HFONT gControlFont = nullptr;

void InitControlFont(HWND control) {
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    // Any failure up to the font's creation leaves the previous font in place.
    if (!system || GetObject(system, sizeof gControlLogFont, &gControlLogFont) == 0) return;
    HFONT font = CreateFontIndirect(&gControlLogFont);
    if (!font) return;
    if (gControlFont) DeleteObject(static_cast<HGDIOBJ>(gControlFont));
    gControlFont = font;
    if (control) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void ReplaceControlFont(HWND control) {
    HFONT font = CreateFontIndirect(&gControlLogFont);
    if (!font) return;
    if (control) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Deleted only after the control has received the new font, so it is not left with a dead
    // handle.
    if (gControlFont) DeleteObject(static_cast<HGDIOBJ>(gControlFont));
    gControlFont = font;
}

void DeleteControlFont() {
    if (gControlFont) DeleteObject(static_cast<HGDIOBJ>(gControlFont));
    gControlFont = nullptr;
}

LRESULT CALLBACK PaletteWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    MessageBeep(0);
    PAINTSTRUCT paint;
    // BeginPaint validates the update region; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &paint);
    if (dc && gAppPalette) {
        SelectPalette(dc, gAppPalette, FALSE);
        RealizePalette(dc);
    }
    EndPaint(window, &paint);
    return 0;
}
