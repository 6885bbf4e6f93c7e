// The font chooser: font families listed through fontconfig, style, size and
// effects, with a sample of the choice; hooks and merged templates.
#include "platform/commdlg/commdlg_private.h"
#include "platform/internal/kernel.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// OnInit hides kEffects together with the two check boxes, so the frame needs an id of its own
// although it never sends anything the procedure handles.
const int kLabelFace = 1900, kLabelStyle = 1901, kLabelSize = 1902, kEffects = 1903;
// Ascending order matters: ChooseFont copies this list and sorts a missing size into it, so a 13
// point font adds an entry between 12 and 14.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The index is a bit code: bit 0 is italic, bit 1 is bold, so 3 is "Bold Italic". OnInit builds
// the index and ReadChoice takes it apart; reordering these strings breaks both.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const char kSampleText[] = "AaBbYyZz";

// The combo boxes lack CBS_SORT, so entries stay in the order they are added and a selection index
// is also an index into faces, kStyles or sizes. Each label stands just before its combo box,
// which is where its mnemonic sends the focus.
const ResourceDialogItem kFontItems[] = {
    {"STATIC", "&Font:", kLabelFace, SS_LEFT, 0, 6, 4, 100, 9},
    {"COMBOBOX", "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 6, 14, 100, 90},
    {"STATIC", "Font st&yle:", kLabelStyle, SS_LEFT, 0, 112, 4, 60, 9},
    {"COMBOBOX", "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 112, 14, 60, 60},
    {"STATIC", "&Size:", kLabelSize, SS_LEFT, 0, 178, 4, 36, 9},
    {"COMBOBOX", "", cmb3, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 178, 14, 36, 90},
    {"BUTTON", "Stri&keout", chx1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 12, 42, 70, 10},
    {"BUTTON", "&Underline", chx2, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 12, 54, 70, 10},
    {"STATIC", "", stc5, SS_OWNERDRAW, 0, 92, 34, 122, 36},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 108, 76, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 164, 76, 50, 14},
    // Group boxes last: they would cover the controls they frame.
    {"BUTTON", "Effects", kEffects, BS_GROUPBOX, 0, 6, 32, 80, 38},
};

// The right-hand controls end at 214 of 220 units and the buttons at 90 of 96, which leaves a
// margin of 6. The item count follows the array by itself.
const ResourceDialog kFontDialog = {nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0,
                                    220, 96, "Font", nullptr, 0, kFontItems,
                                    sizeof kFontItems / sizeof kFontItems[0]};

// State of one dialog run. It lives on ChooseFont's stack and is reached through gFont. The
// controls change only this copy, and ChooseFont writes it back to the caller after OK.
struct FontDialog {
    CHOOSEFONT* cf = nullptr;
    std::vector<std::string> faces;
    std::vector<int> sizes;
    LOGFONT chosen{};
    // Whole points, above zero before the dialog opens. The caller receives ten times this value.
    int points = 0;
    LPCFHOOKPROC hook = nullptr;
};

// Set only while CommDlgRun is running, as the procedure takes its state from here and not from
// lParam. A non-null value also makes a nested ChooseFont call fail.
FontDialog* gFont = nullptr;

// Bytes are cast to unsigned char because tolower is undefined for negative values, which the
// bytes of non-ASCII names have where char is signed.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Families with outlines (TrueType or OpenType outlines only for CF_TTONLY).
std::vector<std::string> ListFaces(bool trueTypeOnly) {
    std::vector<std::string> out;
    // An empty list is the failure result here; ChooseFont then returns FALSE without opening a
    // dialog.
    if (!FcInit()) return out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
    // fontconfig returns one pattern for each distinct family and format pair, so a family that
    // exists in two formats still comes back twice and is reduced to one below.
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    for (int i = 0; fs && i < fs->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
        if (trueTypeOnly) {
            if (FcPatternGetString(fs->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) continue;
            std::string f = reinterpret_cast<const char*>(format);
            if (f != "TrueType" && f != "CFF") continue;
        }
        std::string name = reinterpret_cast<const char*>(family);
        // LF_FACESIZE counts the terminator, so the longest accepted name has 31 bytes. A longer
        // one is dropped because a cut name would no longer identify the family.
        if (name.empty() || name.size() >= LF_FACESIZE) continue;  // must fit a LOGFONT
        out.push_back(name);
    }
    // The family and format pointers belong to this set; the names were copied into strings before
    // it goes.
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    // Sorting has to come first, since std::unique compares neighbours only.
    std::sort(out.begin(), out.end(), LessNoCase);
    out.erase(std::unique(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
                  return PlatformNamesEqual(a.c_str(), b.c_str());
              }),
              out.end());
    return out;
}

// The family fontconfig substitutes for a face name ("Arial" -> a metric-compatible face).
std::string Substitute(const char* face) {
    std::string out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(""));
    if (!pat) return out;
    // Adding the face as a property value keeps characters such as '-' and ':' in it from being
    // read as fontconfig pattern syntax.
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    // Both substitution steps must run before FcFontMatch: the first applies the configured
    // aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcChar8* family = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        out = reinterpret_cast<const char*>(family);
    // The matched name was copied into out above, because its storage goes with this pattern.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return out;
}

// The result is above zero in every case, so PointsOf can divide by it.
int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

// Points of a LOGFONT height: negative heights are character heights, positive
// ones cell heights (the internal leading taken off).
int PointsOf(const LOGFONT& lf) {
    int dpi = ScreenDpi();
    LONG h = lf.lfHeight;
    // Zero means that no height was asked for; ChooseFont turns it into 10 points.
    if (h == 0) return 0;
    if (h > 0) {
        // A cell height can be converted only by measuring the real font. With tmHeight 20 and
        // internal leading 4, h becomes -16, which is 12 points at 96 dpi.
        HFONT font = CreateFontIndirect(&lf);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        if (GetTextMetrics(dc, &tm)) h = -(tm.tmHeight - tm.tmInternalLeading);
        else h = -h;
        // The font must leave the DC before it is deleted.
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
    }
    // Adding half the divisor rounds to the nearest point: height -13 at 96 dpi gives (936 + 48) /
    // 96 = 10.
    return int((-h * 72L + dpi / 2) / dpi);
}

// CB_GETCURSEL gives -1 when nothing is selected, so callers must check for a negative index.
int SelectedIndex(HWND dlg, int id) { return int(SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0)); }

// The LOGFONT the controls describe.
void ReadChoice(HWND dlg) {
    // Only fields that have a control are overwritten. The character set, escapement and the rest
    // keep what ChooseFont put there, and an unselected face or size keeps its last value.
    FontDialog* f = gFont;
    int face = SelectedIndex(dlg, cmb1), style = SelectedIndex(dlg, cmb2), size = SelectedIndex(dlg, cmb3);
    if (face >= 0 && size_t(face) < f->faces.size())
        std::snprintf(f->chosen.lfFaceName, LF_FACESIZE, "%s", f->faces[size_t(face)].c_str());
    if (style < 0) style = 0;
    if (size >= 0 && size_t(size) < f->sizes.size()) f->points = f->sizes[size_t(size)];
    // The weight collapses to two values: an incoming 600 leaves as 700 and an incoming 500 as
    // 400, even if the user changes nothing.
    f->chosen.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
    f->chosen.lfItalic = (style & 1) ? 1 : 0;
    // Reverse of PointsOf, negative to mean character height: 10 points at 96 dpi gives (960 + 36)
    // / 72 = 13, so -13, which PointsOf reads as 10 again.
    f->chosen.lfHeight = -LONG((f->points * ScreenDpi() + 36) / 72);
    // Zero lets the font's own proportions set the width; a width kept from another size would
    // stretch the glyphs.
    f->chosen.lfWidth = 0;
    if (f->cf->Flags & CF_EFFECTS) {
        f->chosen.lfStrikeOut = IsDlgButtonChecked(dlg, chx1) == BST_CHECKED;
        f->chosen.lfUnderline = IsDlgButtonChecked(dlg, chx2) == BST_CHECKED;
    }
}

void DrawSample(const DRAWITEMSTRUCT* dis) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dis->hDC, &dis->rcItem, white);
    DeleteObject(white);
    // Works on a copy, so limiting the height for display does not change the size that is
    // returned.
    LOGFONT lf = gFont->chosen;
    int height = dis->rcItem.bottom - dis->rcItem.top;
    if (-lf.lfHeight > height) lf.lfHeight = -height;  // a large size shows what fits
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dis->hDC, font);
    SetBkMode(dis->hDC, TRANSPARENT);
    SetTextColor(dis->hDC, RGB(0, 0, 0));
    TextOut(dis->hDC, dis->rcItem.left + 2, dis->rcItem.top + 1, kSampleText, int(sizeof kSampleText - 1));
    SelectObject(dis->hDC, old);
    DeleteObject(font);
}

void OnInit(HWND dlg) {
    FontDialog* f = gFont;
    const CHOOSEFONT* cf = f->cf;
    for (const std::string& face : f->faces) SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, LPARAM(face.c_str()));
    for (const char* s : kStyles) SendDlgItemMessage(dlg, cmb2, CB_ADDSTRING, 0, LPARAM(s));
    for (int s : f->sizes) SendDlgItemMessage(dlg, cmb3, CB_ADDSTRING, 0, LPARAM(std::to_string(s).c_str()));
    size_t face = 0;
    if (cf->Flags & CF_INITTOLOGFONTSTRUCT) {
        // The caller's face name may fill all 32 bytes without a terminator, so its length is
        // bounded here.
        std::string want(cf->lpLogFont->lfFaceName, strnlen(cf->lpLogFont->lfFaceName, LF_FACESIZE));
        std::string sub = want.empty() ? std::string() : Substitute(want.c_str());
        // The substitute is looked up first and the exact name second, so an installed face of the
        // requested name wins over its replacement. If neither is listed, the first face stays
        // selected.
        for (size_t i = 0; i < f->faces.size(); ++i)
            if (PlatformNamesEqual(f->faces[i].c_str(), sub.c_str())) face = i;
        for (size_t i = 0; i < f->faces.size(); ++i)
            if (PlatformNamesEqual(f->faces[i].c_str(), want.c_str())) face = i;
    }
    SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, WPARAM(face), 0);
    int style = 0;
    if (cf->Flags & CF_INITTOLOGFONTSTRUCT)
        style = (cf->lpLogFont->lfItalic ? 1 : 0) | (cf->lpLogFont->lfWeight >= 600 ? 2 : 0);
    SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, WPARAM(style), 0);
    // ChooseFont has put points into sizes, so the search normally succeeds; index 0 is the
    // fallback.
    size_t size = std::find(f->sizes.begin(), f->sizes.end(), f->points) - f->sizes.begin();
    SendDlgItemMessage(dlg, cmb3, CB_SETCURSEL, WPARAM(size < f->sizes.size() ? size : 0), 0);
    if (cf->Flags & CF_EFFECTS) {
        CheckDlgButton(dlg, chx1, f->chosen.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, chx2, f->chosen.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    } else {
        for (int id : {kEffects, chx1, chx2}) ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first selection must be read explicitly or the
    // sample would be drawn from the caller's raw values.
    ReadChoice(dlg);
}

INT_PTR CALLBACK FontDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    FontDialog* f = gFont;
    if (msg == WM_INITDIALOG) {
        OnInit(dlg);
        // The hook runs after the controls are filled, so it can adjust them. It receives the
        // caller's CHOOSEFONT as lParam, and its result replaces TRUE.
        if (f->hook) return INT_PTR(f->hook(dlg, msg, wParam, LPARAM(f->cf)));
        return TRUE;
    }
    if (f->hook && CommDlgHookHandled(f->hook, dlg, msg, wParam, lParam)) return TRUE;
    // The hook may have destroyed the dialog while handling the message.
    if (!IsWindow(dlg)) return FALSE;
    if (msg == WM_DRAWITEM && wParam == stc5) {
        DrawSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case cmb1:
    case cmb2:
    case cmb3:
        if (code == CBN_SELCHANGE) {
            ReadChoice(dlg);
            InvalidateRect(GetDlgItem(dlg, stc5), nullptr, TRUE);
        }
        return TRUE;
    case chx1:
    case chx2:
        // An automatic check box has already switched its state when this message arrives, so the
        // new state is read.
        ReadChoice(dlg);
        InvalidateRect(GetDlgItem(dlg, stc5), nullptr, TRUE);
        return TRUE;
    case IDOK:
        // Reads the controls once more, which picks up changes that sent no notification, such as
        // a selection set by a hook.
        ReadChoice(dlg);
        EndDialog(dlg, 1);
        return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

BOOL WINAPI ChooseFont(LPCHOOSEFONT lpcf) {
    if (!lpcf || !CommDlgSizeOk(lpcf->lStructSize, CHOOSEFONT_SIZE32, sizeof(CHOOSEFONT))) return FALSE;
    if (!lpcf->lpLogFont || gFont) return FALSE;
    const ResourceDialog* custom = nullptr;
    if (lpcf->Flags & CF_ENABLETEMPLATE) {
        custom = lpcf->lpTemplateName ? PlatformFindDialogResource(lpcf->lpTemplateName) : nullptr;
        if (!custom) return FALSE;
    }
    FontDialog d;
    d.cf = lpcf;
    d.faces = ListFaces((lpcf->Flags & CF_TTONLY) != 0);
    if (d.faces.empty()) return FALSE;
    // Without initial values the LOGFONT is all zero, and a zero character set would mean
    // ANSI_CHARSET, so the default one is set explicitly.
    if (lpcf->Flags & CF_INITTOLOGFONTSTRUCT) d.chosen = *lpcf->lpLogFont;
    else d.chosen.lfCharSet = DEFAULT_CHARSET;
    d.chosen.lfFaceName[LF_FACESIZE - 1] = '\0';
    d.points = (lpcf->Flags & CF_INITTOLOGFONTSTRUCT) ? PointsOf(*lpcf->lpLogFont) : 0;
    if (d.points <= 0) d.points = 10;
    d.sizes.assign(std::begin(kSizes), std::end(kSizes));
    if (std::find(d.sizes.begin(), d.sizes.end(), d.points) == d.sizes.end()) {
        d.sizes.push_back(d.points);
        std::sort(d.sizes.begin(), d.sizes.end());
    }
    if ((lpcf->Flags & CF_ENABLEHOOK) && lpcf->lpfnHook) d.hook = lpcf->lpfnHook;
    CommDlgTemplate t;
    CommDlgMerge(kFontDialog, custom, &t);
    // Must be set before CommDlgRun, because WM_INITDIALOG arrives inside that call, and cleared
    // right after it, because d dies with this function.
    gFont = &d;
    INT_PTR r = CommDlgRun(t, lpcf->hwndOwner, FontDialogProc, 0);
    gFont = nullptr;
    // Cancel and any result other than 1 leave the caller's LOGFONT, iPointSize and nFontType as
    // they were.
    if (r != 1) return FALSE;
    *lpcf->lpLogFont = d.chosen;
    // The field counts tenths of a point: 12 points are returned as 120.
    lpcf->iPointSize = d.points * 10;
    lpcf->nFontType = WORD(SCREEN_FONTTYPE | (d.chosen.lfWeight >= 600 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                           (d.chosen.lfItalic ? ITALIC_FONTTYPE : 0));
    return TRUE;
}
