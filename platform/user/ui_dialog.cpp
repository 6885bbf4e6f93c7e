// Dialogs: creation from templates in dialog units, the dialog window
// procedure, modal loops, keyboard navigation and the dialog item helpers.
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Builds dialogs from templates and runs them until they are ended. UiCreateDialog attaches a
// DialogState to the window, creates the controls and sends WM_INITDIALOG. Messages reach
// DefDlgProc, which offers them to the dialog's own procedure first and falls back on
// DefaultDialogHandling. For a modal dialog, UiRunModalDialog runs a loop that filters messages
// through IsDialogMessage; EndDialog stores the result and sets the ended flag, after which the
// window is destroyed. The state is freed in WM_NCDESTROY, so code that has sent messages must
// check that the window still exists before touching it.
const char kDialogClass[] = "#32770";

// Owned by the dialog window through hwnd->ui once UiCreateDialog has attached it.
struct DialogState {
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int defId = IDOK;
    HFONT font = nullptr;
    // True when the font was created for this dialog. The shared default font must not be deleted
    // with it.
    bool ownFont = false;
    // Pixel size of 4 horizontal and 8 vertical dialog units.
    SIZE base{6, 13};
    // Focus to restore on activation. The control may have been destroyed since, so it is checked
    // before use.
    HWND lastFocus = nullptr;
};

DialogState* StateOf(HWND hwnd) {
    // The cast below is unchecked, so the class is tested first. Callers must expect null, which
    // also comes back once WM_NCDESTROY has cleared ui.
    if (!PlatformIsWindow(hwnd) || !hwnd->cls || hwnd->cls->name != kDialogClass) return nullptr;
    return static_cast<DialogState*>(hwnd->ui);
}

bool ReturnsValueDirectly(UINT msg) {
    // For these messages the dialog procedure's return value is itself the answer, such as a brush
    // for the colour messages. For the rest a nonzero return just means handled, and the answer is
    // in DWL_MSGRESULT.
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
        return true;
    default: return false;
    }
}

// Base units of a font: average width of the alphabet and the character height.
SIZE BaseUnits(HFONT font) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SIZE s{0, 0};
    const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32(hdc, abc, 52, &s);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    // Dividing the width of 52 letters by 26 gives twice the average, and adding 1 before halving
    // rounds it: 338 pixels give 13, then 7.
    SIZE base{LONG((s.cx / 26 + 1) / 2), tm.tmHeight};
    // Fallbacks for a failed measurement, since a zero base would collapse every control to
    // nothing.
    if (base.cx <= 0) base.cx = 6;
    if (base.cy <= 0) base.cy = 13;
    return base;
}

// Controls in creation order (the tab order); the window list keeps z-order,
// newest on top.
std::vector<HWND> TabOrder(HWND dlg) { return std::vector<HWND>(dlg->children.rbegin(), dlg->children.rend()); }

bool IsTabStop(HWND h) {
    // Tests the control's own style bits, so it also works while the dialog is still hidden.
    return (h->style & WS_TABSTOP) && (h->style & WS_VISIBLE) && !(h->style & WS_DISABLED);
}

HWND FirstTabItem(HWND dlg) {
    for (HWND c : TabOrder(dlg))
        if (IsTabStop(c)) return c;
    return nullptr;
}

// Makes a push button the default (the one Enter presses) while it has the focus.
void SetDefaultLook(HWND dlg, HWND focus) {
    DialogState* s = StateOf(dlg);
    if (!s) return;
    for (HWND c : dlg->children) {
        LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        // A focused push button takes the default look. With the focus elsewhere, or null passed,
        // the look returns to the button whose id is defId, which itself stays unchanged.
        bool isDef = (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                         ? c == focus
                         : int(c->id) == s->defId;
        bool now = (code & DLGC_DEFPUSHBUTTON) != 0;
        // Buttons that already look right are skipped, which spares them a redraw.
        if (isDef != now) SendMessage(c, BM_SETSTYLE, isDef ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void FocusControl(HWND dlg, HWND c) {
    if (!c) return;
    SetFocus(c);
    // Controls that hold editable text get all of it selected, so typing replaces it.
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(c, EM_SETSEL, 0, -1);
    SetDefaultLook(dlg, c);
}

void PressDefault(HWND dlg) {
    HWND focus = GetFocus();
    // A focused push button wins over the default id. If it is disabled, Enter does nothing.
    if (focus && UiIsDescendant(dlg, focus) && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(focus)) SendMessage(dlg, WM_COMMAND, MAKEWPARAM(focus->id, BN_CLICKED), LPARAM(focus));
        return;
    }
    LRESULT r = SendMessage(dlg, DM_GETDEFID, 0, 0);
    // The dialog procedure can answer DM_GETDEFID itself, so a reply without the DC_HASDEFID mark
    // falls back to IDOK.
    int id = HIWORD(r) == DC_HASDEFID ? LOWORD(r) : IDOK;
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button)) return;
    // The command is sent even when no control has this id, with a null handle, so Enter still
    // works in a dialog without an OK button.
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
}

// The control a mnemonic names: a button with it, or the control after a static with it.
HWND MnemonicTarget(HWND dlg, char ch) {
    std::vector<HWND> kids = TabOrder(dlg);
    for (size_t i = 0; i < kids.size(); ++i) {
        HWND c = kids[i];
        if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
        // IsDialogMessage passes ch in lower case.
        if (UiMnemonic(c->text) != ch) continue;
        LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            // A label can't take the focus, so it hands over to the next tab stop after it,
            // without wrapping. If none follows, the search continues with later controls.
            for (size_t j = i + 1; j < kids.size(); ++j)
                if (IsTabStop(kids[j])) return kids[j];
            continue;
        }
        return c;
    }
    return nullptr;
}

LRESULT DefaultDialogHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive during CreateWindowEx, before the state is attached, so the
    // cases below check it.
    DialogState* s = StateOf(hwnd);
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // Sent to the dialog itself so its procedure can choose the brush; otherwise the
        // WM_CTLCOLORDLG case below answers.
        HBRUSH b = reinterpret_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLORDLG, wParam, LPARAM(hwnd)));
        FillRect(hdc, &rc, b ? b : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
        // Text background and returned brush use the same system colour, so text blends into the
        // surface.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE: {
        // Closing is turned into a Cancel command, leaving the dialog procedure to end the dialog.
        // A disabled Cancel button blocks it; a missing one doesn't.
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return 0;
    }
    case DM_GETDEFID: return s ? MAKELRESULT(s->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (s) {
            s->defId = int(wParam);
            // Passing null shows the new default at once, even while another push button has the
            // focus.
            SetDefaultLook(hwnd, nullptr);
        }
        return TRUE;
    case WM_SETFOCUS:
        if (s && s->lastFocus && PlatformIsWindow(s->lastFocus) && UiIsDescendant(hwnd, s->lastFocus)) SetFocus(s->lastFocus);
        else FocusControl(hwnd, FirstTabItem(hwnd));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remembered when the dialog loses activation, for WM_SETFOCUS and the activation
            // branch below.
            if (s && GetFocus() && UiIsDescendant(hwnd, GetFocus())) s->lastFocus = GetFocus();
            return 0;
        }
        if (s && s->lastFocus && PlatformIsWindow(s->lastFocus) && UiIsDescendant(hwnd, s->lastFocus)) SetFocus(s->lastFocus);
        else if (!GetFocus() || !UiIsDescendant(hwnd, GetFocus())) FocusControl(hwnd, FirstTabItem(hwnd));
        return 0;
    case WM_GETFONT: return s ? LRESULT(s->font) : LRESULT(hwnd->font);
    case WM_SETFONT: hwnd->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_NCDESTROY:
        if (s) {
            // This is where an attached state and its font are released. Clearing ui makes later
            // StateOf calls return null.
            if (s->ownFont) DeleteObject(s->font);
            delete s;
            hwnd->ui = nullptr;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

bool ModalPreTranslate(MSG* msg, void* context) {
    HWND dlg = static_cast<HWND>(context);
    // The context is the dialog handle given by UiRunModalDialog. It is checked each time because
    // a handler may have destroyed the dialog while the loop runs.
    return PlatformIsWindow(dlg) && IsDialogMessage(dlg, msg);
}

}  // namespace

LRESULT WINAPI DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!PlatformIsWindow(hwnd)) return 0;
    DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLong(hwnd, DWL_DLGPROC));
    if (proc) {
        // Cleared so that a procedure which sets no result doesn't return one left from an earlier
        // message.
        SetWindowLong(hwnd, DWL_MSGRESULT, 0);
        INT_PTR r = proc(hwnd, msg, wParam, lParam);
        // The procedure may have destroyed the window, after which its window data can't be read.
        // WM_INITDIALOG returns the raw value because UiCreateDialog uses it to decide the focus.
        if (!PlatformIsWindow(hwnd) || msg == WM_INITDIALOG) return r;
        if (r) return ReturnsValueDirectly(msg) ? r : GetWindowLong(hwnd, DWL_MSGRESULT);
    }
    if (msg == WM_INITDIALOG) return TRUE;
    return DefaultDialogHandling(hwnd, msg, wParam, lParam);
}

HFONT UiDefaultFont() {
    static HFONT font = nullptr;
    // Created on first use and shared from then on, so callers must not delete it. A failed
    // creation is tried again on the next call.
    if (!font) {
        LOGFONT lf{};
        lf.lfHeight = -11;  // 8 points at 96 dots per inch
        lf.lfWeight = 400;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        font = CreateFontIndirect(&lf);
    }
    return font;
}

HFONT UiWindowFont(HWND hwnd) {
    if (PlatformIsWindow(hwnd) && hwnd->font) return hwnd->font;
    return UiDefaultFont();
}

int UiWindowFontHeight(HWND hwnd) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, UiWindowFont(hwnd));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    // At least 1, even if the font reports no height.
    return std::max<int>(1, tm.tmHeight);
}

bool UiFontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Returns true when the message was handled, and only then sets *result; otherwise the
    // control's procedure carries on.
    if (msg == WM_GETFONT) {
        *result = LRESULT(hwnd->font);
        return true;
    }
    if (msg != WM_SETFONT) return false;
    hwnd->font = reinterpret_cast<HFONT>(wParam);
    // A nonzero lParam asks for an immediate repaint with the new font.
    if (lParam) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
    *result = 0;
    return true;
}

void UiNotifyParent(HWND control, int code) {
    HWND parent = PlatformIsWindow(control) ? GetParent(control) : nullptr;
    // The parent handles this before the call returns and may destroy the control, so callers
    // should check it before using it again.
    if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(control->id), WORD(code)), LPARAM(control));
}

void UiRegisterLayerClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, int wndExtra) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = wndExtra;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

void UiRegisterDialogClass() {
    // The extra window bytes hold DWL_DLGPROC and DWL_MSGRESULT, which DefDlgProc depends on.
    UiRegisterLayerClass(kDialogClass, DialogWindowProc, CS_SAVEBITS | CS_DBLCLKS, IDC_ARROW, DLGWINDOWEXTRA);
}

HWND UiCreateDialog(const ResourceDialog* t, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
    if (!t) return nullptr;
    if (owner && !PlatformIsWindow(owner)) return nullptr;
    // A control or child window passed as owner is replaced by its top-level window.
    if (owner) owner = PlatformTopLevelOf(owner);
    DialogState* s = new DialogState;
    s->modal = modal;
    if (t->fontFace || t->pointSize) {
        LOGFONT lf{};
        int pt = t->pointSize ? t->pointSize : 8;
        // Converts points to pixels at 96 dots per inch, with rounding: 8 points give -804 / 72 =
        // -11. The negative sign selects character height rather than cell height.
        lf.lfHeight = -(pt * 96 + 36) / 72;
        lf.lfWeight = 400;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t->fontFace ? t->fontFace : "MS Sans Serif");
        s->font = CreateFontIndirect(&lf);
        s->ownFont = s->font != nullptr;
    }
    // Reached without a template font or after a failed creation; ownFont stays false, so the
    // shared font survives the dialog.
    if (!s->font) s->font = UiDefaultFont();
    s->base = BaseUnits(s->font);
    // Dialog units to pixels, rounded to nearest. With a base of 6 by 13, 7 units across give 44 /
    // 4 = 11 and 14 units down give 186 / 8 = 23.
    auto px = [&](int v) { return (v * s->base.cx + 2) / 4; };
    auto py = [&](int v) { return (v * s->base.cy + 4) / 8; };

    // Visibility is held back so the dialog doesn't appear before its controls exist and
    // WM_INITDIALOG has run.
    DWORD style = (t->style & ~DWORD(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    // The template gives the client size; the frame and caption are added around it.
    RECT r{0, 0, px(t->cx), py(t->cy)};
    AdjustWindowRectEx(&r, style, FALSE, t->exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x, y;
    RECT area;
    if (owner) area = PlatformWindowScreenRect(owner);
    else area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Without an owner the template position is ignored and the dialog is centred on the screen.
    // Otherwise the position counts from the owner's client corner.
    if ((t->style & DS_CENTER) || !owner) {
        x = (area.left + area.right - w) / 2;
        y = (area.top + area.bottom - h) / 2;
    } else {
        POINT o{0, 0};
        ClientToScreen(owner, &o);
        x = o.x + px(t->x);
        y = o.y + py(t->y);
    }
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The outer max wins, so a dialog too large for the screen starts at 0 and keeps its top left
    // corner visible. Width 900 on an 800 pixel screen gives -100, then 0.
    x = std::max(0, std::min(x, sw - w));
    y = std::max(0, std::min(y, sh - h));
    HWND dlg = CreateWindowEx(t->exStyle, kDialogClass, t->caption ? t->caption : "", style, x, y, w, h, owner, nullptr,
                              nullptr, nullptr);
    if (!dlg) {
        // The window never took over the state, so it is freed here.
        if (s->ownFont) DeleteObject(s->font);
        delete s;
        return nullptr;
    }
    // From here the window owns the state. Attaching it and the procedure before the controls are
    // created lets messages those controls cause reach the dialog procedure, even before
    // WM_INITDIALOG.
    dlg->ui = s;
    SetWindowLong(dlg, DWL_DLGPROC, LONG_PTR(proc));
    SendMessage(dlg, WM_SETFONT, WPARAM(s->font), FALSE);
    for (size_t i = 0; i < t->count; ++i) {
        const ResourceDialogItem& it = t->items[i];
        DWORD cs = (it.style | WS_CHILD | WS_VISIBLE) & ~DWORD(WS_POPUP);
        HWND c = CreateWindowEx(it.exStyle, it.className, it.text ? it.text : "", cs, px(it.x), py(it.y), px(it.cx),
                                py(it.cy), dlg, reinterpret_cast<HMENU>(intptr_t(it.id)), nullptr, nullptr);
        // Creating a control can run the dialog procedure, which may destroy the dialog. The state
        // is then already freed, so s must not be used.
        if (!PlatformIsWindow(dlg)) return nullptr;
        if (c) SendMessage(c, WM_SETFONT, WPARAM(s->font), FALSE);
        // The class is compared too, because the same style bits mean other things in other
        // classes. If several items qualify, the last one wins.
        if ((it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && std::strcmp(it.className, "BUTTON") == 0) s->defId = it.id;
    }
    HWND first = FirstTabItem(dlg);
    LRESULT setFocus = SendMessage(dlg, WM_INITDIALOG, WPARAM(first), param);
    if (!PlatformIsWindow(dlg)) return nullptr;
    // A nonzero reply lets the first tab stop take the focus. Zero means the procedure placed it,
    // so just the button looks are updated.
    if (setFocus) FocusControl(dlg, first);
    else if (GetFocus()) SetDefaultLook(dlg, GetFocus());
    // A dialog ended during WM_INITDIALOG stays hidden.
    if ((t->style & WS_VISIBLE) && !s->ended) ShowWindow(dlg, SW_SHOW);
    return dlg;
}

INT_PTR UiRunModalDialog(HWND dlg, HWND owner) {
    DialogState* s = StateOf(dlg);
    if (!s) return -1;
    // If WM_INITDIALOG already ended the dialog, the loop is skipped and the stored result is
    // returned.
    if (!s->ended) {
        // Showing the window can move the focus, so the choice made during initialization is saved
        // and put back.
        HWND focus = GetFocus();
        ShowWindow(dlg, SW_SHOW);
        if (focus && UiIsDescendant(dlg, focus) && GetFocus() != focus) SetFocus(focus);
        else if (!GetFocus() || !UiIsDescendant(dlg, GetFocus())) FocusControl(dlg, FirstTabItem(dlg));
        PlatformRunModalLoop(owner, &s->ended, ModalPreTranslate, dlg);
    }
    // Fetched again because the dialog may have been destroyed in the loop; the result is then -1.
    // It must be read before DestroyWindow, which frees the state.
    s = StateOf(dlg);
    INT_PTR result = s ? s->result : -1;
    if (PlatformIsWindow(dlg)) DestroyWindow(dlg);
    if (owner && PlatformIsWindow(owner) && IsWindowEnabled(owner)) SetActiveWindow(owner);
    return result;
}

INT_PTR WINAPI DialogBoxParam(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const ResourceDialog* t = PlatformFindDialogResource(name);
    if (!t) return -1;
    // An invalid owner gives 0, while a missing template or failed creation gives -1.
    if (owner && !PlatformIsWindow(owner)) return 0;
    HWND top = owner ? PlatformTopLevelOf(owner) : nullptr;
    HWND dlg = UiCreateDialog(t, top, proc, param, true);
    if (!dlg) return -1;
    return UiRunModalDialog(dlg, top);
}

HWND WINAPI CreateDialogParam(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    // The caller's message loop must pass messages to IsDialogMessage for keyboard navigation, and
    // the caller destroys the window.
    return UiCreateDialog(PlatformFindDialogResource(name), owner, proc, param, false);
}

BOOL WINAPI EndDialog(HWND dlg, INT_PTR result) {
    DialogState* s = StateOf(dlg);
    if (!s) return FALSE;
    // The window isn't destroyed here, so this can be called from inside the dialog procedure.
    // UiRunModalDialog reads the result and destroys a modal dialog later.
    s->result = result;
    s->ended = true;
    if (s->modal) ShowWindow(dlg, SW_HIDE);
    return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
    if (!PlatformIsWindow(dlg)) return nullptr;
    const std::vector<HWND> kids = TabOrder(dlg);
    if (kids.empty()) return nullptr;
    size_t n = kids.size();
    size_t at = n;
    for (size_t i = 0; i < n; ++i)
        if (kids[i] == ctl) at = i;
    // For an unknown or null ctl, the start is placed so that the first step lands on the first
    // control going forward or the last going back.
    if (at == n) at = previous ? 0 : n - 1;
    // Running k up to n checks ctl itself last. With 4 controls, a step back from index 0 gives (0
    // + 4 - 1) % 4 = 3.
    for (size_t k = 1; k <= n; ++k) {
        size_t i = previous ? (at + n - k) % n : (at + k) % n;
        if (IsTabStop(kids[i])) return kids[i];
    }
    return ctl;
}

HWND WINAPI GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
    if (!PlatformIsWindow(dlg) || !PlatformIsWindow(ctl)) return nullptr;
    const std::vector<HWND> kids = TabOrder(dlg);
    size_t n = kids.size(), at = n;
    for (size_t i = 0; i < n; ++i)
        if (kids[i] == ctl) at = i;
    if (at == n) return nullptr;
    // The group runs from a WS_GROUP control up to the next one.
    size_t start = at;
    while (start > 0 && !(kids[start]->style & WS_GROUP)) --start;
    // The search starts after ctl, so a WS_GROUP on ctl itself marks the start of its group and
    // not the end.
    size_t end = at + 1;
    while (end < n && !(kids[end]->style & WS_GROUP)) ++end;
    size_t len = end - start;
    for (size_t k = 1; k <= len; ++k) {
        // Wraps inside the group: with start 2, length 3 and ctl at 4, the next index is 2 + (2 +
        // 1) % 3 = 2.
        size_t i = start + (previous ? (at - start + len - k) % len : (at - start + k) % len);
        HWND c = kids[i];
        if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c;
    }
    return ctl;
}

BOOL WINAPI IsDialogMessage(HWND dlg, LPMSG msg) {
    // FALSE leaves the message to the caller. After TRUE it has been consumed or dispatched here
    // and must not be dispatched again.
    if (!msg || !PlatformIsWindow(dlg) || !msg->hwnd || !UiIsDescendant(dlg, msg->hwnd)) return FALSE;
    HWND target = msg->hwnd;
    // Asks the target which keys it wants for itself. A break below then leads to normal dispatch
    // at the end.
    LRESULT code = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
                       ? SendMessage(target, WM_GETDLGCODE, msg->wParam, LPARAM(msg))
                       : 0;
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_TAB:
            if (code & (DLGC_WANTTAB)) break;
            // With the focus on the dialog itself, null makes the search start from the first or
            // last control.
            FocusControl(dlg, GetNextDlgTabItem(dlg, target == dlg ? nullptr : target, GetKeyState(VK_SHIFT) < 0));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
            if (target != dlg) {
                HWND next = GetNextDlgGroupItem(dlg, target, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                if (next && next != target) {
                    SetFocus(next);
                    // Moving onto an automatic radio button also clicks it, so the selection
                    // follows the focus.
                    LRESULT nc = SendMessage(next, WM_GETDLGCODE, 0, 0);
                    if ((nc & DLGC_RADIOBUTTON) && (next->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessage(next, BM_CLICK, 0, 0);
                    SetDefaultLook(dlg, next);
                }
            }
            return TRUE;
        case VK_RETURN:
            if (code & DLGC_WANTALLKEYS) break;
            PressDefault(dlg);
            return TRUE;
        case VK_ESCAPE: {
            HWND cancel = GetDlgItem(dlg, IDCANCEL);
            // Escape sends Cancel even without a Cancel button, but a disabled one suppresses it.
            if (!cancel || IsWindowEnabled(cancel))
                SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
            return TRUE;
        }
        default: break;
        }
    }
    // Unless the control wants all keys, the character forms of Tab, Escape and Enter are dropped,
    // so they are neither typed nor looked up as mnemonics.
    if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == 27 || msg->wParam == '\r') &&
        !(code & DLGC_WANTALLKEYS))
        return TRUE;
    // A plain letter acts as a mnemonic when the target doesn't take characters. With Alt held it
    // does so in any control.
    if ((msg->message == WM_CHAR && !(code & DLGC_WANTCHARS)) || msg->message == WM_SYSCHAR) {
        HWND c = MnemonicTarget(dlg, char(std::tolower(int(msg->wParam & 0xFF))));
        if (c) {
            LRESULT cc = SendMessage(c, WM_GETDLGCODE, 0, 0);
            if (cc & DLGC_BUTTON) {
                SetFocus(c);
                SendMessage(c, BM_CLICK, 0, 0);
            } else {
                FocusControl(dlg, c);
            }
            return TRUE;
        }
        // An unmatched Alt combination goes back to the caller instead of being dispatched here.
        if (msg->message == WM_SYSCHAR) return FALSE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dlg, int id) {
    if (!PlatformIsWindow(dlg)) return nullptr;
    // Searches direct children, newest first, so with duplicate ids the topmost one is found.
    // Comparing the low 16 bits lets an id of -1 match 65535.
    for (HWND c : dlg->children)
        if (int(c->id) == id || (c->id & 0xFFFF) == (UINT_PTR(id) & 0xFFFF)) return c;
    return nullptr;
}

BOOL WINAPI SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    HWND c = GetDlgItem(dlg, id);
    return c ? BOOL(SendMessage(c, WM_SETTEXT, 0, LPARAM(text ? text : ""))) : FALSE;
}

UINT WINAPI GetDlgItemText(HWND dlg, int id, LPSTR buffer, int cchMax) {
    HWND c = GetDlgItem(dlg, id);
    if (!buffer || cchMax <= 0) return 0;
    if (!c) {
        // A missing control still leaves a valid empty string in the buffer.
        buffer[0] = 0;
        return 0;
    }
    return UINT(SendMessage(c, WM_GETTEXT, WPARAM(cchMax), LPARAM(buffer)));
}

BOOL WINAPI SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
    char buf[16];
    if (isSigned) std::snprintf(buf, sizeof buf, "%d", int(value));
    else std::snprintf(buf, sizeof buf, "%u", value);
    return SetDlgItemText(dlg, id, buf);
}

UINT WINAPI GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
    // Failure also returns 0, so this flag is what tells a bad text from a real zero.
    if (translated) *translated = FALSE;
    char buf[64];
    if (!GetDlgItem(dlg, id)) return 0;
    GetDlgItemText(dlg, id, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ') ++p;
    bool neg = false;
    if (isSigned && *p == '-') {
        neg = true;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    unsigned long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        v = v * 10 + unsigned(*p - '0');
        // Checking after each digit keeps v from overflowing. The signed limit allows 2147483648
        // because -2147483648 is valid; the positive case is cut off below.
        if (v > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
        ++p;
    }
    while (*p == ' ') ++p;
    // Apart from trailing spaces, anything after the digits rejects the whole text, so "12a"
    // fails.
    if (*p) return 0;
    if (isSigned && !neg && v > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    // A negative value is returned as its 32-bit pattern: -5 becomes 0xFFFFFFFB.
    return neg ? UINT(-static_cast<long long>(v)) : UINT(v);
}

LRESULT WINAPI SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

BOOL WINAPI CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dlg, int id) {
    HWND c = GetDlgItem(dlg, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND dlg, int first, int last, int check) {
    if (!PlatformIsWindow(dlg)) return FALSE;
    bool found = false;
    for (int id = first; id <= last; ++id) {
        HWND c = GetDlgItem(dlg, id);
        // Gaps in the id range are skipped. The result is TRUE when check is in the range and its
        // control exists.
        if (!c) continue;
        SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == check;
    }
    return found;
}

BOOL WINAPI MapDialogRect(HWND dlg, LPRECT r) {
    DialogState* s = StateOf(dlg);
    if (!s || !r) return FALSE;
    // Same rounding as in UiCreateDialog, so mapped rectangles line up with the template's
    // controls.
    r->left = (r->left * s->base.cx + 2) / 4;
    r->right = (r->right * s->base.cx + 2) / 4;
    r->top = (r->top * s->base.cy + 4) / 8;
    r->bottom = (r->bottom * s->base.cy + 4) / 8;
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits() {
    // Measures the default font; for a dialog with its own font, MapDialogRect gives the matching
    // conversion.
    SIZE b = BaseUnits(UiDefaultFont());
    return MAKELONG(b.cx, b.cy);
}
