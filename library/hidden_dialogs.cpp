/*
 * Runs a set of small modal dialogs that edit a DesignSettings record, pick a colour or build 3D
 * text shapes. On WM_INITDIALOG a dialog procedure copies the settings into its controls, and on
 * OK it validates and writes them back, staying open when a field is refused. The procedures take
 * the record from ActiveDialogSettings, not from lParam, and ignore messages while it is null.
 * Choices made between opening and OK live in file-level variables, so two instances of the same
 * dialog would overwrite each other's state. The 3D text dialog can open the depth dialog on top
 * of itself.
 */
#include "library/hidden_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editing/wire_frame.h"
#include "exchange/file_dialogs.h"
#include "library/dialog_support.h"
#include "library/measure_fields.h"
#include "model/arrange.h"
#include "model/design_extents.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/text3d.h"
#include "model/units.h"
#include "shell/shell_state.h"

char gText3DBuffer[256] = "3D";

namespace {

// Returns true only when the command was Cancel and the dialog has been ended with 0, so callers
// can treat false as "not handled yet".
bool HandleCancel(HWND dialog, WPARAM wParam) {
    if (LOWORD(wParam) != IDCANCEL) return false;
    EndDialog(dialog, 0);
    return true;
}

// Takes a list of ids because the buttons need not be numbered consecutively; when checked is not
// in the list, all of them end up cleared.
void CheckOneOf(HWND dialog, int checked, const int* ids, size_t count) {
    for (size_t i = 0; i < count; ++i)
        CheckDlgButton(dialog, ids[i], ids[i] == checked ? BST_CHECKED : BST_UNCHECKED);
}

bool IsOneOf(int id, const int* ids, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (ids[i] == id) return true;
    return false;
}

// Positions saved in the settings rely on the combo box keeping the items in the order they are
// added. A selected value of -1 leaves the box without a selection.
void FillList(HWND dialog, int id, const char* const* items, size_t count, int selected) {
    for (size_t i = 0; i < count; ++i)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Gives CB_ERR (-1) when nothing is selected. Callers that store index + 1 then save 0, which the
// next opening turns back into -1, an empty selection.
int ListSelection(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0));
}

// ---------------------------------------------------------------------------
// Scroll step

enum { kStepField = 6 };

// Stores the magnitude of the number and turns 0 into 1, so the saved step is at least 1: typing
// -5 saves 5.
bool StoreScrollStep(HWND dialog, DesignSettings* s) {
    if (!RequireInteger(dialog, kStepField, "Scroll Step")) return false;
    const int32_t step = ReadIntField(dialog, kStepField);
    // The lower limit is -32767 and not -32768, because the absolute value of -32768 would not fit
    // the int16_t it is stored in.
    if (!RequireRange(step, -32767, 32767, "Scroll Step")) return false;
    s->scrollStep = static_cast<int16_t>(step == 0 ? 1 : std::abs(step));
    return true;
}

// ---------------------------------------------------------------------------
// Page size

enum { kPaperWidth = 8, kPaperDepth = 9, kCustomFamily = 19, kUnitList = 20 };
const int kFamilies[] = {10, 11, 14, 15, kCustomFamily};
// The list at index i belongs to paperChoice[i], so this order must match the order in which
// OpenPageSize fills the lists.
const int kSizeLists[] = {12, 13, 16, 17};
const char* const kArchSizes[] = {"A:           9'' x 12''", "B:         12'' x 18''", "C:         18'' x 24''",
                                  "D:         24'' x 36''", "E:         36'' x 48''", "F:         28'' x 40''",
                                  "30/42:  30'' x 42''"};
const char* const kAnsiSizes[] = {"A:   8.5'' x 11''", "B:    11'' x 17''", "C:    17'' x 22''",
                                  "D:    22'' x 34''", "E:    34'' x 44''"};
const char* const kDinSizes[] = {"DIN A4:  210mm x 297mm", "DIN A3:  297mm x 420mm", "DIN A2:  420mm x 594mm",
                                 "DIN A1:  594mm x 841mm", "DIN A0:  841mm x 1189mm", "DIN B1:  707mm x 1000mm"};
const char* const kIsoSizes[] = {"A4:  240mm x 330mm", "A3:  330mm x 450mm", "A2:  450mm x 625mm",
                                 "A1:  625mm x 880mm", "A0:  880mm x 1230mm"};
const char* const kPaperUnits[] = {"in", "mm", "cm"};
// Control id of the checked family button. The id itself is what paperFamily stores, so
// renumbering the buttons would change the meaning of saved settings.
int gPaperFamily;

void OpenPageSize(HWND dialog, const DesignSettings* s) {
    CenterDialog(dialog);
    gPaperFamily = s->paperFamily;
    // The stored family may name no control at all, in which case the focus is left alone.
    if (HWND radio = GetDlgItem(dialog, gPaperFamily)) SetFocus(radio);
    CheckOneOf(dialog, gPaperFamily, kFamilies, 5);
    WriteMeasurementField(dialog, kPaperWidth, s->gridWidth, s, 1, 0);
    WriteMeasurementField(dialog, kPaperDepth, s->gridDepth, s, 0, 0);
    // The saved choices count from 1 and combo box positions from 0, hence the - 1; a saved 0
    // shows no selection.
    FillList(dialog, kSizeLists[0], kArchSizes, 7, s->paperChoice[0] - 1);
    FillList(dialog, kSizeLists[1], kAnsiSizes, 5, s->paperChoice[1] - 1);
    FillList(dialog, kSizeLists[2], kDinSizes, 6, s->paperChoice[2] - 1);
    FillList(dialog, kSizeLists[3], kIsoSizes, 5, s->paperChoice[3] - 1);
    FillList(dialog, kUnitList, kPaperUnits, 3, s->paperUnit - 1);
}

bool StorePageSize(HWND dialog, DesignSettings* s) {
    // All four checks come before the first assignment, so a refusal leaves the settings
    // untouched. The || stops at the first refused field, so the later ones are not tested until
    // the next OK.
    if (!RequireNumber(dialog, kPaperWidth, "Width") || !RequireNumber(dialog, kPaperDepth, "Depth")) return false;
    const float width = ReadMeasurementField(dialog, kPaperWidth);
    const float depth = ReadMeasurementField(dialog, kPaperDepth);
    if (!RequireRange(width, 1, 500, "Width") || !RequireRange(depth, 1, 500, "Depth")) return false;
    s->gridWidth = width;
    s->gridDepth = depth;
    s->paperFamily = static_cast<int16_t>(gPaperFamily);
    for (int i = 0; i < 4; ++i) s->paperChoice[i] = static_cast<int16_t>(ListSelection(dialog, kSizeLists[i]) + 1);
    s->paperUnit = static_cast<int16_t>(ListSelection(dialog, kUnitList) + 1);
    // Has to follow the new gridWidth and gridDepth, since the extents are worked out from the
    // settings record just updated.
    ComputeDrawingExtents(s);
    return true;
}

// ---------------------------------------------------------------------------
// Screen and world units

enum { kScreenField = 7, kWorldField = 8, kScreenList = 9, kWorldList = 10, kUnitsCheck = 12 };
// The fields hold plain numbers in the units their lists name.
constexpr int16_t kPlainReadout = 5062;
const char* const kScreenUnits[] = {"Inches", "Centimeters"};
const char* const kWorldUnits[] = {"Inches",      "Feet",        "Yards",      "Miles",
                                   "Millimeters", "Centimeters", "Decimeters", "Meters"};
// Follows the check box while the dialog is open and reaches unitsDialogFlag only on OK.
uint8_t gUnitsFlag;

void OpenScaleUnits(HWND dialog, DesignSettings* s) {
    CenterDialog(dialog);
    gUnitsFlag = 0;
    SetCheckBox(dialog, kUnitsCheck, 0);
    // The field helpers format numbers by readoutFormat, so it is switched to the plain format for
    // the two writes and put back at once. A return added between the switch and the restore would
    // leave the user's format changed.
    const int16_t format = s->readoutFormat;
    s->readoutFormat = kPlainReadout;
    WriteMeasurementField(dialog, kScreenField, s->screenLength, s, 1, 0);
    WriteMeasurementField(dialog, kWorldField, s->worldLength, s, 0, 0);
    s->readoutFormat = format;
    // Any screen unit other than centimetres is shown as Inches.
    FillList(dialog, kScreenList, kScreenUnits, 2, s->screenUnit == UnitCentimetres ? 1 : 0);
    FillList(dialog, kWorldList, kWorldUnits, 8, s->worldUnit - 1);
}

// A scale length must be a number within (0, 50]; a refusal focuses the field.
bool RequireScaleLength(HWND dialog, int id, const char* label, const char* rangeText) {
    if (!RequireNumber(dialog, id, label)) {
        FocusField(dialog, id);
        return false;
    }
    const float v = ReadMeasurementField(dialog, id);
    // The small lower bound stands in for "greater than 0". Written as a positive test, it also
    // refuses a NaN, since both comparisons are false for one.
    if (v >= 0.00001f && v <= 50.0f) return true;
    ShowInvalidValue(rangeText);
    FocusField(dialog, id);
    return false;
}

// Writes the two results only after both fields have passed. The fields are read with the
// readoutFormat in force, so the caller must have set the plain one first.
bool ReadScaleLengths(HWND dialog, float* screen, float* world) {
    if (!RequireScaleLength(dialog, kScreenField, "Screen Units",
                            "Please re-enter the value for Screen Units (value must be greater than 0, and may not "
                            "exceed 50).") ||
        !RequireScaleLength(dialog, kWorldField, "World Units",
                            "Please re-enter the value for World Units (value must be greater than 0, and may not "
                            "exceed 50)."))
        return false;
    *screen = ReadMeasurementField(dialog, kScreenField);
    *world = ReadMeasurementField(dialog, kWorldField);
    return true;
}

bool StoreScaleUnits(HWND dialog, DesignSettings* s) {
    const int16_t format = s->readoutFormat;
    s->readoutFormat = kPlainReadout;
    float screen = 0.0f, world = 0.0f;
    const bool valid = ReadScaleLengths(dialog, &screen, &world);
    // Restored before the result is tested, so that a refused value does not leave the plain
    // format in the settings.
    s->readoutFormat = format;
    if (!valid) return false;
    s->screenLength = screen;
    s->worldLength = world;
    s->unitsDialogFlag = gUnitsFlag;
    // Without a selection this falls back to inches, whereas the world unit below keeps its old
    // value.
    s->screenUnit = ListSelection(dialog, kScreenList) == 1 ? UnitCentimetres : UnitInches;
    const int worldIndex = ListSelection(dialog, kWorldList);
    if (worldIndex >= 0) s->worldUnit = static_cast<int16_t>(worldIndex + 1);
    // Must be read before UpdateDrawingScale recomputes drawingScale: RescaleAllObjects takes the
    // new scale first and the old one second, and needs both.
    const float oldScale = s->drawingScale;
    UpdateDrawingScale(s);
    RescaleAllObjects(s->drawingScale, oldScale);
    ComputeDrawingExtents(s);
    return true;
}

// ---------------------------------------------------------------------------
// Colour swatches

enum { kFirstSwatch = 3, kLastSwatch = 18, kOtherColour = 19 };
// Red, green and blue of the swatches, indexed by control id minus kFirstSwatch: id 3 uses row 0
// and id 18 uses row 15. The rows and the id range have to change together.
const uint8_t kSwatchColours[16][3] = {
    {249, 242, 211}, {224, 174, 100}, {176, 124, 30},  {244, 188, 151}, {255, 255, 162}, {137, 193, 68},
    {238, 214, 168}, {193, 255, 224}, {0, 193, 224},   {255, 255, 255}, {199, 155, 112}, {170, 90, 0},
    {87, 174, 162},  {117, 137, 174}, {199, 139, 79},  {255, 211, 192},
};
// Control id of the chosen swatch, kept within kFirstSwatch to kLastSwatch. It outlives the dialog
// because ShowColorSwatchDialog reads it after the dialog has closed.
int gSelectedSwatch = kFirstSwatch;

// Does not check id, which indexes the colour table directly; both callers' paths test the range
// beforehand.
void FillSwatch(HDC dc, const RECT& rect, int id) {
    const uint8_t* c = kSwatchColours[id - kFirstSwatch];
    HPALETTE oldPalette = gAppPalette ? SelectPalette(dc, gAppPalette, FALSE) : nullptr;
    if (gAppPalette) RealizePalette(dc);
    // PALETTERGB asks for the closest entry of the palette selected into the DC, so on a palette
    // display the palette must be selected and realised before the fill.
    HBRUSH brush = CreateSolidBrush(PALETTERGB(c[0], c[1], c[2]));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
}

// The rectangle is taken by value, so shrinking it here does not change the caller's copy.
void FrameSwatch(HDC dc, RECT rect) {
    InflateRect(&rect, -1, -1);
    // PS_INSIDEFRAME keeps the full 3-pixel width inside the rectangle; an ordinary wide pen would
    // straddle its edge. The null brush leaves the swatch colour visible in the middle.
    HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, oldBrush);
    // The pen has to be out of the DC before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void PaintSwatchItem(const DRAWITEMSTRUCT* item) {
    FillSwatch(item->hDC, item->rcItem, static_cast<int>(item->CtlID));
    if (static_cast<int>(item->CtlID) == gSelectedSwatch) FrameSwatch(item->hDC, item->rcItem);
}

// ---------------------------------------------------------------------------
// 3D text

enum { kTextField = 6, kGroupCheck = 9, kFontButton = 10, kDepthButton = 11, kOptionCheck = 12 };
// Nonzero sends the group command after the shapes are built.
uint8_t gText3DGroup;
uint8_t gText3DOption;
// Owned here and deleted by ReleasePreviewFont or when another font is chosen. gText3DEditFont
// below belongs to the edit control and is only borrowed.
HFONT gText3DPreviewFont;
HFONT gText3DEditFont;

// Borrows the shared gTextLogFont to make a font 28 units high for the edit field, then sets its
// height to -200, whatever it was before. Negative heights ask for character height rather than
// cell height. The caller owns the font returned.
HFONT MakePreviewFont() {
    gTextLogFont.lfHeight = -28;
    HFONT font = CreateFontIndirect(&gTextLogFont);
    gTextLogFont.lfHeight = -200;
    return font;
}

void SetPreviewFont(HWND dialog, HFONT font) {
    SendDlgItemMessage(dialog, kTextField, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void ReleasePreviewFont(HWND dialog) {
    // The control gets its own font back first, so that it is not left holding a deleted handle.
    SetPreviewFont(dialog, gText3DEditFont);
    if (gText3DPreviewFont) DeleteObject(gText3DPreviewFont);
    gText3DPreviewFont = nullptr;
}

void OpenText3D(HWND dialog) {
    CenterDialog(dialog);
    SetCheckBox(dialog, kOptionCheck, 0);
    SetCheckBox(dialog, kGroupCheck, 1);
    gText3DGroup = 1;
    gText3DOption = 0;
    gText3DPreviewFont = MakePreviewFont();
    // Must be asked for before the preview font is set, or the preview font would be remembered as
    // the control's own.
    gText3DEditFont = reinterpret_cast<HFONT>(SendDlgItemMessage(dialog, kTextField, WM_GETFONT, 0, 0));
    SetPreviewFont(dialog, gText3DPreviewFont);
    SendDlgItemMessage(dialog, kTextField, EM_LIMITTEXT, kFieldTextLimit, 0);
    SetDlgItemText(dialog, kTextField, gText3DBuffer);
    FocusField(dialog, kTextField);
}

// When the font chooser is cancelled, the current preview font stays in use.
void ChangeText3DFont(HWND dialog) {
    if (!ChooseTextFont(dialog)) return;
    HFONT old = gText3DPreviewFont;
    gText3DPreviewFont = MakePreviewFont();
    SetPreviewFont(dialog, gText3DPreviewFont);
    // Deleted only now that the edit field uses the new font.
    if (old) DeleteObject(old);
    InvalidateRect(GetDlgItem(dialog, kTextField), nullptr, TRUE);
    FocusField(dialog, kTextField);
}

void BuildText3D() {
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Clears the selection first, so objects selected earlier are not taken into the new group.
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
    BuildTextShapes(gText3DBuffer, gText3DOption);
    float bounds[4];
    ComputeDesignExtents(1, bounds);
    // Sent rather than posted, so the grouping has finished before the cursor is restored and the
    // view redrawn.
    if (gText3DGroup) SendMessage(gFrameWnd, WM_COMMAND, CmdGroup, 0);
    SetCursor(cursor);
    InvalidateDesignView();
}

// ---------------------------------------------------------------------------
// 3D text depth

enum { kDepthLabel = 3, kDepthBar = 4, kDepthPreview = 5, kLowestDepth = 3, kHighestDepth = 102 };
// Scroll bar position, from 3 to 102 once the dialog is open. The label shows this minus 2, and
// textDepth is stored as twice this minus 2.
int gDepthPos;

void ShowDepthLabel(HWND dialog) {
    char text[32];
    // Position 3 reads "1 pt." and position 102 reads "100 pts.".
    const long points = gDepthPos - 2;
    std::snprintf(text, sizeof text, points < 2 ? "%ld pt." : "%ld pts.", points);
    SetDlgItemText(dialog, kDepthLabel, text);
}

void MoveDepth(HWND dialog, WPARAM wParam) {
    int pos = gDepthPos;
    if (!MoveScrollBar(GetDlgItem(dialog, kDepthBar), wParam, &pos)) return;
    if (pos == gDepthPos) return;
    // Set before the redraw, because RDW_UPDATENOW paints the preview at once and DrawDepthPreview
    // reads gDepthPos.
    gDepthPos = pos;
    RedrawWindow(GetDlgItem(dialog, kDepthPreview), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ShowDepthLabel(dialog);
}

// A white box, a letter T 100 pixels square 5 pixels in from its lower-left
// corner, and the T's edges receding p pixels right and up in red.
void DrawDepthPreview(const DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    const int x = r.left + 5, y = r.bottom - 5;
    // Polyline does not close a figure, so the ninth point repeats the first. The loop below stops
    // at eight to avoid drawing that corner's edge twice.
    const POINT letter[9] = {{x + 35, y},       {x + 65, y},       {x + 65, y - 75}, {x + 100, y - 75},
                             {x + 100, y - 100}, {x, y - 100},     {x, y - 75},      {x + 35, y - 75},
                             {x + 35, y}};
    Polyline(dc, letter, 9);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    for (int i = 0; i < 8; ++i) {
        MoveToEx(dc, letter[i].x, letter[i].y, nullptr);
        LineTo(dc, letter[i].x + gDepthPos, letter[i].y - gDepthPos);
    }
    // Puts back the DC's original pen, which also releases the red one for deletion.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
}

// ---------------------------------------------------------------------------
// Page orientation: the extents of each paper, 72 units per inch.

enum { kFirstPaper = 3, kLastPaper = 7 };
// The order in a row is top, left, bottom, right, with the origin at the centre of the page. The
// first row spans 792 units down and 612 across, which is 11 by 8.5 inches; the second is the same
// sheet turned. Rows are indexed by button id minus kFirstPaper.
const float kPaperExtents[5][4] = {
    {-396, -306, 396, 306}, {-306, -396, 306, 396}, {-504, -306, 504, 306},
    {-306, -504, 306, 504}, {-148.5f, -342, 148.5f, 342},
};
int gPaperChoice;

}  // namespace

INT_PTR CALLBACK CountSettingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            CenterDialog(dialog);
            WriteIntField(dialog, kStepField, s->scrollStep, 1);
            return TRUE;
        // The arrows are limited to 1 to 500, while a typed number is accepted up to 32767 by
        // StoreScrollStep.
        case WM_VSCROLL: SpinIntField(dialog, kStepField, LOWORD(wParam), 1, 500); return TRUE;
        case WM_COMMAND:
            // The order of the tests matters: StoreScrollStep shows messages and writes settings,
            // so it may run only for OK. If it refuses, the dialog stays open.
            if (!HandleCancel(dialog, wParam) && LOWORD(wParam) == IDOK && StoreScrollStep(dialog, s))
                EndDialog(dialog, 1);
            return TRUE;
        default: return FALSE;
    }
}

INT_PTR CALLBACK PageSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        OpenPageSize(dialog, s);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (IsOneOf(id, kFamilies, 5)) {
        // Only remembered here; the settings change in StorePageSize, so Cancel discards it.
        gPaperFamily = id;
        CheckOneOf(dialog, id, kFamilies, 5);
    } else if (id == IDOK) {
        if (StorePageSize(dialog, s)) EndDialog(dialog, 1);
    } else if (!HandleCancel(dialog, wParam)) {
        return FALSE;
    }
    return TRUE;
}

INT_PTR CALLBACK ScaleUnitsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        OpenScaleUnits(dialog, s);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id == kUnitsCheck) {
        // Flips with a click instead of reading the control, so it has to start in step with the
        // box, which is why OpenScaleUnits clears both.
        gUnitsFlag = gUnitsFlag ? 0 : 1;
    } else if (id == IDOK) {
        if (StoreScaleUnits(dialog, s)) EndDialog(dialog, 1);
    } else if (!HandleCancel(dialog, wParam)) {
        return FALSE;
    }
    return TRUE;
}

void PaintColorSwatch(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // The range test protects the colour table lookup in FillSwatch. Filling the whole client area
    // also wipes out a selection frame drawn there before.
    if (!control || id < kFirstSwatch || id > kLastSwatch) return;
    RECT rect;
    GetClientRect(control, &rect);
    HDC dc = GetDC(control);
    FillSwatch(dc, rect, id);
    ReleaseDC(control, dc);
}

void FrameSelectedSwatch(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    RECT rect;
    GetClientRect(control, &rect);
    HDC dc = GetDC(control);
    FrameSwatch(dc, rect);
    ReleaseDC(control, dc);
}

INT_PTR CALLBACK ColorSwatchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!ActiveDialogSettings()) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            CenterDialog(dialog);
            gSelectedSwatch = kFirstSwatch;
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The empty BeginPaint and EndPaint pair marks the dialog as painted; without it
            // Windows would keep sending WM_PAINT. The swatches are then drawn straight onto their
            // controls.
            BeginPaint(dialog, &ps);
            EndPaint(dialog, &ps);
            for (int id = kFirstSwatch; id <= kLastSwatch; ++id) PaintColorSwatch(dialog, id);
            FrameSelectedSwatch(dialog, gSelectedSwatch);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (static_cast<int>(item->CtlID) < kFirstSwatch || static_cast<int>(item->CtlID) > kLastSwatch)
                return FALSE;
            PaintSwatchItem(item);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id >= kFirstSwatch && id <= kLastSwatch) {
                // Repainting the old swatch removes its frame, so this must come before
                // gSelectedSwatch changes.
                PaintColorSwatch(dialog, gSelectedSwatch);
                gSelectedSwatch = id;
                FrameSelectedSwatch(dialog, id);
            } else if (id == kOtherColour) {
                EndDialog(dialog, 2);
            } else if (id == IDOK) {
                EndDialog(dialog, 1);
            } else if (!HandleCancel(dialog, wParam)) {
                return FALSE;
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

int ShowColorSwatchDialog(DesignSettings* settings, uint16_t colour[3], HWND owner) {
    if (!settings || !colour) return 0;
    const INT_PTR result = DialogBoxParam(gInstance, MAKEINTRESOURCE(1017), owner, ColorSwatchDlgProc, 0);
    // DialogBoxParam gives -1 when the dialog cannot be created; this is reported like Cancel, and
    // colour is left alone.
    if (result < 0) return 0;
    const uint8_t* c = kSwatchColours[gSelectedSwatch - kFirstSwatch];
    // Multiplying by 257 spreads 8 bits over 16, so 255 becomes 65535 and 249 becomes 63993. The
    // colour is filled in after Cancel too, so callers must look at the result before using it.
    for (int i = 0; i < 3; ++i) colour[i] = static_cast<uint16_t>(c[i] * 257);
    return static_cast<int>(result);
}

bool ChooseSwatchColor(HWND owner, DesignSettings* settings, uint16_t colour[3]) {
    // A separate buffer, because ShowColorSwatchDialog overwrites its output whatever the result,
    // while colour must survive a Cancel and also supplies the chooser's starting colour.
    uint16_t chosen[3];
    const int result = ShowColorSwatchDialog(settings, chosen, owner);
    if (result == 1) {
        std::memcpy(colour, chosen, sizeof chosen);
        return true;
    }
    if (result != 2) return false;
    CHOOSECOLOR cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    // Dividing by 257 undoes the widening: 63993 gives 249 again.
    cc.rgbResult = RGB(colour[0] / 257, colour[1] / 257, colour[2] / 257);
    cc.lpCustColors = gCustomColors;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColor(&cc)) return false;
    colour[0] = static_cast<uint16_t>(GetRValue(cc.rgbResult) * 257);
    colour[1] = static_cast<uint16_t>(GetGValue(cc.rgbResult) * 257);
    colour[2] = static_cast<uint16_t>(GetBValue(cc.rgbResult) * 257);
    return true;
}

INT_PTR CALLBACK Text3DDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        OpenText3D(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
        case kFontButton: ChangeText3DFont(dialog); break;
        // The depth dialog stores textDepth on its own OK, and cancelling the text dialog
        // afterwards does not take that back.
        case kDepthButton: ShowTextDepthDialog(s); break;
        case kGroupCheck: gText3DGroup = gText3DGroup ? 0 : 1; break;
        case kOptionCheck: gText3DOption = gText3DOption ? 0 : 1; break;
        case IDOK:
            GetFieldText(dialog, kTextField, gText3DBuffer);
            ReleasePreviewFont(dialog);
            EndDialog(dialog, 1);
            // EndDialog only marks the dialog for closing, so the shapes are built before
            // ShowText3DDialog returns, from the text already copied out. An empty text builds
            // nothing, though the dialog still ends with 1.
            if (gText3DBuffer[0]) BuildText3D();
            break;
        case IDCANCEL:
            ReleasePreviewFont(dialog);
            EndDialog(dialog, 0);
            break;
        default: return FALSE;
    }
    return TRUE;
}

INT_PTR CALLBACK TextDepthDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    switch (message) {
        case WM_INITDIALOG: {
            CenterDialog(dialog);
            // Depths from a file may be anything: held to the bar's range.
            const float half = s->textDepth / 2.0f;
            // The negated comparison also catches NaN. Limiting the value before the cast matters
            // because converting a float outside the range of int is undefined.
            int pos = !(half > -1000.0f) ? -1000 : half > 1000.0f ? 1000 : static_cast<int>(half);
            // Undoes the formula used on OK: a depth of 36 gives 18, then position 19, and 19 * 2
            // - 2 is 36 again. A depth of 0 gives position 1, which is raised to 3 and would be
            // saved as 4.
            ++pos;
            if (pos < kLowestDepth) pos = kLowestDepth;
            if (pos > kHighestDepth) pos = kHighestDepth;
            gDepthPos = pos;
            HWND bar = GetDlgItem(dialog, kDepthBar);
            // The range goes in before the position, since a position is held to the range in
            // force when it is set.
            SetScrollRange(bar, SB_CTL, kLowestDepth, kHighestDepth, FALSE);
            SetScrollPos(bar, SB_CTL, pos, TRUE);
            ShowDepthLabel(dialog);
            return TRUE;
        }
        case WM_HSCROLL: MoveDepth(dialog, wParam); return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID != kDepthPreview) return FALSE;
            // A pure focus change does not alter the picture, so it needs no redraw.
            if (item->itemAction != ODA_FOCUS) DrawDepthPreview(item);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                s->textDepth = static_cast<float>(gDepthPos * 2 - 2);
                EndDialog(dialog, 1);
                return TRUE;
            }
            return HandleCancel(dialog, wParam);
        default: return FALSE;
    }
}

INT_PTR CALLBACK PageOrientationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        gPaperChoice = s->paperUnit;
        CheckRadioGroup(dialog, gPaperChoice, kFirstPaper, kLastPaper);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id >= kFirstPaper && id <= kLastPaper) {
        gPaperChoice = id;
        CheckRadioGroup(dialog, id, kFirstPaper, kLastPaper);
    } else if (id == IDOK) {
        // Without a paper chosen nothing changes.
        if (gPaperChoice >= kFirstPaper && gPaperChoice <= kLastPaper) {
            const float* e = kPaperExtents[gPaperChoice - kFirstPaper];
            s->paperUnit = static_cast<int16_t>(gPaperChoice);
            s->extentTop = e[0];
            s->extentLeft = e[1];
            s->extentBottom = e[2];
            s->extentRight = e[3];
        }
        // Ends with 1 even when no paper was stored, so the result does not prove that the
        // settings changed.
        EndDialog(dialog, 1);
    } else if (!HandleCancel(dialog, wParam)) {
        return FALSE;
    }
    return TRUE;
}

// The number is the id of the dialog template, whose control ids must agree with the enum used by
// the procedure beside it.
int ShowCountSettingDialog(DesignSettings* settings) {
    return RunSettingsDialog(1005, CountSettingDlgProc, settings);
}
int ShowPageSizeDialog(DesignSettings* settings) { return RunSettingsDialog(1010, PageSizeDlgProc, settings); }
int ShowScaleUnitsDialog(DesignSettings* settings) {
    return RunSettingsDialog(1011, ScaleUnitsDlgProc, settings);
}
int ShowText3DDialog(DesignSettings* settings) { return RunSettingsDialog(1029, Text3DDlgProc, settings); }
int ShowTextDepthDialog(DesignSettings* settings) {
    return RunSettingsDialog(1031, TextDepthDlgProc, settings);
}
int ShowPageOrientationDialog(DesignSettings* settings) {
    return RunSettingsDialog(1034, PageOrientationDlgProc, settings);
}
