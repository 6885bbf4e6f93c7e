// Message boxes: a modal dialog with the text, an icon and the MB_ buttons.
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <vector>

namespace {

// Builds a message box as an in-memory dialog template, runs it modally and returns the id of the
// button that closed it. MessageBox measures the text, lays out icon, text and buttons in dialog
// units and passes a BoxInfo to BoxProc as the dialog's creation parameter. BoxProc keeps that
// pointer in DWL_USER, focuses the default button and ends the dialog when a listed button is
// pressed. MessageBeep makes no sound and only counts its calls in gBeeps, which UiBeepCount
// reads.
int gBeeps = 0;
constexpr int kTextId = 0xFFFF;
// Links the owner-drawn static in the template to the WM_DRAWITEM check in BoxProc, so it must
// differ from the button ids.
constexpr int kIconId = 0xFFFE;

// Lives on MessageBox's stack; the dialog keeps a raw pointer to it, so the modal run must finish
// before MessageBox returns.
struct BoxInfo {
    UINT type;
    std::vector<int> buttons;
};

// The order is both the left-to-right layout and what the MB_DEFBUTTON index counts in. Unknown
// types fall back to OK, so the list is never empty and BoxProc may compute size() - 1.
std::vector<int> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
    }
}

void DrawBoxIcon(HDC hdc, int x, int y, UINT icon) {
    if (!icon) return;
    COLORREF fill = icon == MB_ICONHAND ? RGB(200, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(240, 200, 0) : RGB(0, 0, 200);
    HBRUSH b = CreateSolidBrush(fill);
    HGDIOBJ ob = SelectObject(hdc, b);
    HGDIOBJ op = SelectObject(hdc, GetStockObject(BLACK_PEN));
    if (icon == MB_ICONEXCLAMATION) {
        POINT tri[3] = {{x + 16, y + 1}, {x + 31, y + 30}, {x + 1, y + 30}};
        Polygon(hdc, tri, 3);
    } else {
        Ellipse(hdc, x + 1, y + 1, x + 31, y + 31);
    }
    // The brush has to leave the DC before DeleteObject, since GDI does not delete an object that
    // is still selected.
    SelectObject(hdc, op);
    SelectObject(hdc, ob);
    DeleteObject(b);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const char* glyph = icon == MB_ICONHAND ? "X" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONEXCLAMATION ? "!" : "i";
    SIZE s{0, 0};
    GetTextExtentPoint32(hdc, glyph, 1, &s);
    TextOut(hdc, x + 16 - s.cx / 2, y + 17 - s.cy / 2, glyph, 1);
}

INT_PTR CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    BoxInfo* info = reinterpret_cast<BoxInfo*>(GetWindowLong(hwnd, DWL_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        // Stored before the calls below, because they can send messages that come back here and
        // read DWL_USER.
        SetWindowLong(hwnd, DWL_USER, lParam);
        info = reinterpret_cast<BoxInfo*>(lParam);
        // MB_DEFBUTTON2 is 0x100 and gives index 1. The clamp covers short boxes: MB_DEFBUTTON3 on
        // a Yes/No box gives min(2, 1) = 1, the No button.
        size_t def = std::min<size_t>((info->type & MB_DEFMASK) >> 8, info->buttons.size() - 1);
        HWND b = GetDlgItem(hwnd, info->buttons[def]);
        SendMessage(hwnd, DM_SETDEFID, WPARAM(info->buttons[def]), 0);
        SetFocus(b);
        // FALSE tells the dialog code that the focus is already set and must not be moved.
        return FALSE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (!info) return FALSE;
        bool has = std::find(info->buttons.begin(), info->buttons.end(), id) != info->buttons.end();
        // Esc (IDCANCEL) answers only a box with a Cancel button, or an OK-only box with OK.
        if (id == IDCANCEL && !has) {
            if (info->buttons.size() == 1 && info->buttons[0] == IDOK) EndDialog(hwnd, IDOK);
            return TRUE;
        }
        if (has) EndDialog(hwnd, id);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (info && dis && dis->CtlID == UINT(kIconId)) DrawBoxIcon(dis->hDC, dis->rcItem.left, dis->rcItem.top, info->type & MB_ICONMASK);
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

int UiBeepCount() { return gBeeps; }

BOOL WINAPI MessageBeep(UINT) {
    ++gBeeps;
    return TRUE;
}

int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (owner && !PlatformIsWindow(owner)) owner = nullptr;
    BoxInfo info{type, ButtonsOf(type)};
    const char* body = text ? text : "";
    // Measure the text in dialog units of the default font.
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
    RECT tr{0, 0, 360, 0};
    DrawText(hdc, body, -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    LONG base = GetDialogBaseUnits();
    int bx = std::max(1, int(LOWORD(base))), by = std::max(1, int(HIWORD(base)));
    // Rounds up so the text never gets too little room: with bx = 8, 361 pixels give (1444 + 7) /
    // 8 = 181 units.
    auto dux = [&](int px) { return short((px * 4 + bx - 1) / bx); };
    auto duy = [&](int py) { return short((py * 8 + by - 1) / by); };
    bool icon = (type & MB_ICONMASK) != 0;
    short textX = icon ? 40 : 10;
    short textW = std::max<short>(dux(tr.right - tr.left) + 2, 20);
    short textH = std::max<short>(duy(tr.bottom - tr.top) + 1, icon ? 20 : 8);
    short nb = short(info.buttons.size());
    // Buttons are 50 wide with gaps of 6, so three need 3 * 50 + 2 * 6 = 162; the loop below
    // advances by the same 56.
    short buttonsW = short(nb * 50 + (nb - 1) * 6);
    short width = std::max<short>(short(textX + textW + 10), short(buttonsW + 20));
    // Top margin, text, gap, button height 14 and bottom margin 8; the last two are the 22 that
    // places the buttons at height - 22.
    short height = short(10 + textH + 10 + 14 + 8);
    std::vector<ResourceDialogItem> items;
    if (icon) items.push_back(ResourceDialogItem{"STATIC", "", kIconId, SS_OWNERDRAW, 0, 10, 10, 20, 20});
    items.push_back(ResourceDialogItem{"STATIC", body, kTextId, SS_LEFT | SS_NOPREFIX, 0, textX, short(icon ? 12 : 10),
                                       textW, textH});
    short x = short((width - buttonsW) / 2);
    for (int id : info.buttons) {
        items.push_back(ResourceDialogItem{"BUTTON", ButtonText(id), id, BS_PUSHBUTTON | WS_TABSTOP, 0, x,
                                           short(height - 22), 50, 14});
        x = short(x + 56);
    }
    ResourceDialog t{nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, width, height,
                     caption ? caption : "Error", nullptr, 0, items.data(), items.size()};

    // Without an owner a task-modal box disables every top-level window of the program.
    std::vector<HWND> disabled;
    // The windows are collected before any is disabled, because EnableWindow sends WM_ENABLE and a
    // handler may change the top-level list. Windows already disabled are left out, so they stay
    // disabled afterwards.
    if (!owner && (type & MB_TASKMODAL)) {
        for (HWND top : PlatformTopLevelWindows())
            if (IsWindowEnabled(top) && PlatformIsShown(top)) disabled.push_back(top);
        for (HWND top : disabled) EnableWindow(top, FALSE);
    }
    HWND top = owner ? PlatformTopLevelOf(owner) : nullptr;
    HWND dlg = UiCreateDialog(&t, top, BoxProc, LPARAM(&info), true);
    int result = 0;
    if (dlg) result = int(UiRunModalDialog(dlg, top));
    for (HWND w : disabled)
        if (PlatformIsWindow(w)) EnableWindow(w, TRUE);
    if (!disabled.empty() && PlatformIsWindow(disabled.front())) SetActiveWindow(disabled.front());
    return result;
}
