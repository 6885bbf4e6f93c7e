// The colour chooser: basic and custom colour swatches, red, green and blue
// fields, and the caller's 16 custom colours.
#include "platform/commdlg/commdlg_private.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the colour chooser as one modal dialog and hands the result back through the caller's
// CHOOSECOLOR. ChooseColor keeps the state in a local ColorDialog, points gColor at it and runs a
// template built in code. ColorDialogProc and its helpers reach the state through gColor, so it
// must be set before the dialog starts and cleared when it ends. A swatch click goes through
// SetFields into the three edit fields, and typing there flows back into the current colour. OK
// reads the fields again for the result, while an added custom colour goes straight into the
// caller's array.
const COLORREF kBasic[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

const int kLabelRed = 1700, kLabelGreen = 1701, kLabelBlue = 1702;

// Controls shown only when the dialog is fully open.
const int kMixControls[] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE, kLabelRed, kLabelGreen, kLabelBlue, COLOR_ADD};

// Lives on ChooseColor's stack for one modal run. cc is the caller's own structure, and slot stays
// in 0..15 because it is set from a swatch id or advanced modulo 16.
struct ColorDialog {
    CHOOSECOLOR* cc = nullptr;
    COLORREF current = 0;
    int slot = 0;          // custom colour slot that "Add to Custom Colors" fills
    bool updating = false; // the fields are being set from a swatch
};

ColorDialog* gColor = nullptr;
WNDPROC gButtonProc = nullptr;

// Swatches stay owner-drawn: the dialog's default-button restyling (BM_SETSTYLE)
// would turn a focused swatch into a push button.
LRESULT CALLBACK SwatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == BM_SETSTYLE) return 0;
    return CallWindowProc(gButtonProc, hwnd, msg, wParam, lParam);
}

void KeepSwatchesOwnerDrawn(HWND dlg) {
    for (int i = 0; i < 16; ++i) {
        for (int id : {COLOR_BASIC_FIRST + i, COLOR_CUSTOM_FIRST + i}) {
            HWND b = GetDlgItem(dlg, id);
            if (!b) continue;
            LONG_PTR old = SetWindowLong(b, GWL_WNDPROC, LONG_PTR(SwatchProc));
            // One saved procedure serves all the swatches, since they are all BUTTON controls.
            if (!gButtonProc) gButtonProc = reinterpret_cast<WNDPROC>(old);
        }
    }
}

void BuildTemplate(CommDlgTemplate* t) {
    std::vector<ResourceDialogItem>& it = t->items;
    it.push_back({"STATIC", "&Basic colors:", -1, SS_LEFT, 0, 6, 4, 120, 9});
    // Eight swatches to a row: i = 10 gives column 2, row 1, so x = 6 + 32 = 38 and y = 14 + 14 =
    // 28. Only the first is a tab stop and group start, so Tab enters the set once and the arrow
    // keys move within it.
    for (int i = 0; i < 16; ++i)
        it.push_back({"BUTTON", "", COLOR_BASIC_FIRST + i, DWORD(BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0)), 0,
                      short(6 + (i % 8) * 16), short(14 + (i / 8) * 14), 14, 12});
    it.push_back({"STATIC", "&Custom colors:", -1, SS_LEFT, 0, 6, 46, 120, 9});
    for (int i = 0; i < 16; ++i)
        it.push_back({"BUTTON", "", COLOR_CUSTOM_FIRST + i, DWORD(BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0)), 0,
                      short(6 + (i % 8) * 16), short(56 + (i / 8) * 14), 14, 12});
    it.push_back({"BUTTON", "&Define Custom Colors >>", COLOR_MIX, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 6, 90,
                  126, 14});
    it.push_back({"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 6, 110, 40, 14});
    it.push_back({"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 50, 110, 40, 14});
    it.push_back({"STATIC", "", COLOR_CURRENT, SS_OWNERDRAW, 0, 146, 14, 60, 30});
    it.push_back({"STATIC", "&Red:", kLabelRed, SS_RIGHT, 0, 146, 52, 26, 9});
    it.push_back({"EDIT", "", COLOR_RED, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 176, 50, 30, 12});
    it.push_back({"STATIC", "&Green:", kLabelGreen, SS_RIGHT, 0, 146, 68, 26, 9});
    it.push_back({"EDIT", "", COLOR_GREEN, ES_NUMBER | WS_BORDER | WS_TABSTOP, 0, 176, 66, 30, 12});
    it.push_back({"STATIC", "Bl&ue:", kLabelBlue, SS_RIGHT, 0, 146, 84, 26, 9});
    it.push_back({"EDIT", "", COLOR_BLUE, ES_NUMBER | WS_BORDER | WS_TABSTOP, 0, 176, 82, 30, 12});
    it.push_back({"BUTTON", "&Add to Custom Colors", COLOR_ADD, BS_PUSHBUTTON | WS_TABSTOP, 0, 146, 100, 80, 14});
    // The item pointer is taken last, since a push_back may move the vector's storage and leave an
    // earlier pointer dangling.
    t->tmpl = ResourceDialog{nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, 232,
                             130, "Color", nullptr, 0, it.data(), it.size()};
}

void ShowMix(HWND dlg, bool show) {
    for (int id : kMixControls) ShowWindow(GetDlgItem(dlg, id), show ? SW_SHOW : SW_HIDE);
    // The button can only open the panel, so it is disabled once the panel is open, and stays so
    // when the caller forbids full opening.
    EnableWindow(GetDlgItem(dlg, COLOR_MIX), !show && !(gColor->cc->Flags & CC_PREVENTFULLOPEN));
}

// Setting a field sends EN_CHANGE to the dialog. The updating flag makes the handler ignore it, as
// it would otherwise read a mix of old and new channels: going from white to black, the first
// change would give 0, 255, 255.
void SetFields(HWND dlg, COLORREF c) {
    gColor->updating = true;
    SetDlgItemInt(dlg, COLOR_RED, GetRValue(c), FALSE);
    SetDlgItemInt(dlg, COLOR_GREEN, GetGValue(c), FALSE);
    SetDlgItemInt(dlg, COLOR_BLUE, GetBValue(c), FALSE);
    gColor->updating = false;
    gColor->current = c;
    InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, TRUE);
}

// A channel field: digits only, 0..255; false for anything else.
bool ReadChannel(HWND dlg, int id, BYTE* out) {
    std::string s = CommDlgItemText(dlg, id);
    // At most three characters keeps atoi in range; "007" gives 7, and "256" fails the check
    // below.
    if (s.empty() || s.size() > 3) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    int v = std::atoi(s.c_str());
    if (v > 255) return false;
    *out = BYTE(v);
    return true;
}

// Leaves *out untouched unless all three channels are valid, so a partial colour is not handed
// back.
bool ReadFields(HWND dlg, COLORREF* out) {
    BYTE r, g, b;
    if (!ReadChannel(dlg, COLOR_RED, &r) || !ReadChannel(dlg, COLOR_GREEN, &g) || !ReadChannel(dlg, COLOR_BLUE, &b))
        return false;
    *out = RGB(r, g, b);
    return true;
}

// Ids outside the two swatch ranges fall through to the current colour, which is how the
// COLOR_CURRENT preview is painted by the same code.
COLORREF SwatchColour(int id) {
    if (id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + 16) return kBasic[id - COLOR_BASIC_FIRST];
    if (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + 16 && gColor->cc->lpCustColors)
        return gColor->cc->lpCustColors[id - COLOR_CUSTOM_FIRST] & 0x00FFFFFF;
    return gColor->current;
}

void DrawSwatch(const DRAWITEMSTRUCT* dis) {
    COLORREF c = SwatchColour(int(dis->CtlID));
    // The slot to be filled next and the focused swatch get a two-pixel black frame, the others
    // one pixel of grey. The frame is the whole rectangle, with the colour painted over its
    // inside.
    bool framed = int(dis->CtlID) == COLOR_CUSTOM_FIRST + gColor->slot || (dis->itemState & ODS_FOCUS);
    HBRUSH frame = CreateSolidBrush(framed ? RGB(0, 0, 0) : RGB(128, 128, 128));
    FillRect(dis->hDC, &dis->rcItem, frame);
    DeleteObject(frame);
    RECT inner = dis->rcItem;
    InflateRect(&inner, framed ? -2 : -1, framed ? -2 : -1);
    HBRUSH fill = CreateSolidBrush(c);
    FillRect(dis->hDC, &inner, fill);
    DeleteObject(fill);
}

INT_PTR CALLBACK ColorDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        KeepSwatchesOwnerDrawn(dlg);
        ShowMix(dlg, (gColor->cc->Flags & CC_FULLOPEN) != 0);
        // Fills the fields even when they are hidden, because OK takes the colour from them and
        // would refuse empty ones.
        SetFields(dlg, gColor->current);
        if (gColor->cc->Flags & CC_FULLOPEN) {
            SetFocus(GetDlgItem(dlg, COLOR_RED));
            SendDlgItemMessage(dlg, COLOR_RED, EM_SETSEL, 0, -1);
            // FALSE tells the dialog manager to keep the focus just set.
            return FALSE;
        }
        return TRUE;
    case WM_DRAWITEM:
        DrawSwatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: break;
    default: return FALSE;
    }
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id >= COLOR_BASIC_FIRST && id < COLOR_CUSTOM_FIRST + 16 && code == BN_CLICKED) {
        if (id >= COLOR_CUSTOM_FIRST) {
            int old = gColor->slot;
            gColor->slot = id - COLOR_CUSTOM_FIRST;
            // Both the old and the new slot are repainted, as the black frame moves from one to
            // the other.
            InvalidateRect(GetDlgItem(dlg, COLOR_CUSTOM_FIRST + old), nullptr, TRUE);
            InvalidateRect(GetDlgItem(dlg, id), nullptr, TRUE);
        }
        SetFields(dlg, SwatchColour(id));
        return TRUE;
    }
    switch (id) {
    case COLOR_RED:
    case COLOR_GREEN:
    case COLOR_BLUE:
        if (code == EN_CHANGE && !gColor->updating) {
            COLORREF c;
            // A half-finished entry, such as an empty field, leaves the last valid colour in
            // place.
            if (ReadFields(dlg, &c)) {
                gColor->current = c;
                InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, TRUE);
            }
        }
        return TRUE;
    case COLOR_MIX:
        ShowMix(dlg, true);
        SetFocus(GetDlgItem(dlg, COLOR_RED));
        SendDlgItemMessage(dlg, COLOR_RED, EM_SETSEL, 0, -1);
        return TRUE;
    case COLOR_ADD: {
        COLORREF c;
        if (!ReadFields(dlg, &c)) {
            MessageBeep(MB_ICONEXCLAMATION);
            return TRUE;
        }
        if (gColor->cc->lpCustColors) {
            gColor->cc->lpCustColors[gColor->slot] = c;
            InvalidateRect(GetDlgItem(dlg, COLOR_CUSTOM_FIRST + gColor->slot), nullptr, TRUE);
            // The next add goes to the following slot, wrapping from 15 to 0 and overwriting what
            // is there.
            gColor->slot = (gColor->slot + 1) % 16;
            InvalidateRect(GetDlgItem(dlg, COLOR_CUSTOM_FIRST + gColor->slot), nullptr, TRUE);
        }
        return TRUE;
    }
    case IDOK: {
        COLORREF c;
        if (!ReadFields(dlg, &c)) {
            MessageBox(dlg, "Enter a value from 0 to 255 for red, green and blue.", "Color",
                       MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        gColor->current = c;
        EndDialog(dlg, 1);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

BOOL WINAPI ChooseColor(LPCHOOSECOLOR lpcc) {
    if (!lpcc || !CommDlgSizeOk(lpcc->lStructSize, CHOOSECOLOR_SIZE32, sizeof(CHOOSECOLOR))) return FALSE;
    if (!lpcc->lpCustColors) return FALSE;
    if (gColor) return FALSE;  // one colour chooser at a time
    ColorDialog d;
    d.cc = lpcc;
    // The palette-relative flag (0x02000000) and other high bits are not part of the colour.
    d.current = (lpcc->Flags & CC_RGBINIT) ? (lpcc->rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
    CommDlgTemplate t;
    BuildTemplate(&t);
    gColor = &d;
    INT_PTR r = CommDlgRun(t, lpcc->hwndOwner, ColorDialogProc, 0);
    gColor = nullptr;
    // Cancel gives 0 and a failed start -1; in both cases rgbResult is left as it was.
    if (r != 1) return FALSE;
    lpcc->rgbResult = d.current;
    return TRUE;
}
