/*
 * Runs eight dialogs that edit one DesignSettings record. Each Show function hands a template and
 * a procedure to RunSettingsDialog, and the procedure fetches the record through
 * ActiveDialogSettings, doing nothing without it. WM_INITDIALOG writes the record into the
 * controls; OK checks and stores them and ends the dialog with 1, while Cancel ends it with 0 and
 * stores nothing. Radio and scroll bar choices wait in file-level variables until OK, so a dialog
 * using them cannot be open twice at once. Duplicate Properties and Curve Tension also send the
 * frame a command after storing.
 */
#include "library/settings_dialogs.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "library/dialog_support.h"
#include "library/measure_fields.h"
#include "model/arrange.h"
#include "model/dispatch.h"
#include "model/globals.h"
#include "model/settings.h"
#include "model/units.h"

namespace {

// Ends a dialog on Cancel; true for IDCANCEL.
bool HandleCancel(HWND dialog, WPARAM wParam) {
    if (LOWORD(wParam) != IDCANCEL) return false;
    EndDialog(dialog, 0);
    return true;
}

// Integer field checks: a number, then the range.
bool RequireIntegerIn(HWND dialog, int id, int32_t low, int32_t high, const char* label) {
    return RequireInteger(dialog, id, label) && RequireRange(ReadIntField(dialog, id), low, high, label);
}

// ---------------------------------------------------------------------------
// Duplicate Properties

enum { kDupHorizontal = 8, kDupVertical = 9, kDupCount = 11 };

// All three fields are checked before the first is stored, so a refused one leaves the record as
// it was and the dialog open.
bool StoreDuplicateProperties(HWND dialog, DesignSettings* s) {
    if (!RequireNumber(dialog, kDupHorizontal, "Horizontal Offset") ||
        !RequireNumber(dialog, kDupVertical, "Vertical Offset") ||
        !RequireIntegerIn(dialog, kDupCount, 1, 65535, "Repetitions"))
        return false;
    s->duplicateOffsetH = ReadMeasurementField(dialog, kDupHorizontal, 1);
    // The vertical offset is stored with the opposite sign of the one shown. WM_INITDIALOG negates
    // it again, so a typed 2 is kept as -2 and comes back as 2.
    s->duplicateOffsetV = -ReadMeasurementField(dialog, kDupVertical, 1);
    // The upper limit of 65535 makes this cast lossless.
    s->duplicateCount = static_cast<uint16_t>(ReadIntField(dialog, kDupCount));
    return true;
}

// ---------------------------------------------------------------------------
// Custom Options: radio choices held while the dialog is open.

enum {
    // The radio ids themselves are what navigationOption and navigationSpeed store, so renumbering
    // the buttons changes the meaning of stored settings.
    kNavFirst = 4,
    kNavLast = 5,
    kSpeedFirst = 6,
    kSpeedLast = 8,
    kSidesField = 21,
    kSmoothnessField = 24,
    kDividersField = 27,
};
uint16_t gNavigationChoice;
uint16_t gSpeedChoice;

// 32767 is the largest int16_t, the type these three are stored in; a polygon needs at least 3
// sides. The radio choices are stored after the checks too, so a refused number holds them back as
// well.
bool StoreCustomOptions(HWND dialog, DesignSettings* s) {
    if (!RequireIntegerIn(dialog, kSidesField, 3, 32767, "Multigon Tool - # of Sides") ||
        !RequireIntegerIn(dialog, kSmoothnessField, 1, 32767, "Curve-Drawing Smoothness") ||
        !RequireIntegerIn(dialog, kDividersField, 1, 32767, "Number of Grid Dividers for Ruler"))
        return false;
    s->navigationOption = gNavigationChoice;
    s->navigationSpeed = gSpeedChoice;
    s->multigonSides = static_cast<int16_t>(ReadIntField(dialog, kSidesField));
    s->curveSteps = static_cast<int16_t>(ReadIntField(dialog, kSmoothnessField));
    s->rulerDividers = static_cast<int16_t>(ReadIntField(dialog, kDividersField));
    return true;
}

// ---------------------------------------------------------------------------
// Grid Spacing

struct SpacingField {
    int id;
    const char* label;
    float DesignSettings::*field;
    float fallback;
};
const SpacingField kSpacingFields[] = {
    {7, "Gridlines Horizontal", &DesignSettings::gridSpacingH, 1.0f},
    {8, "Gridlines Vertical", &DesignSettings::gridSpacingV, 1.0f},
    {9, "Snap Grid Horizontal", &DesignSettings::snapSpacingH, 0.25f},
    {10, "Snap Grid Vertical", &DesignSettings::snapSpacingV, 0.25f},
};

// The first loop refuses text that is not a number; the second replaces a number outside the range
// without a message. Checking all four first means that a refusal stores none of them.
bool StoreGridSpacing(HWND dialog, DesignSettings* s) {
    for (const SpacingField& f : kSpacingFields)
        if (!RequireNumber(dialog, f.id, f.label)) return false;
    for (const SpacingField& f : kSpacingFields) {
        // The default allowInchFormats of 0 has to match the 0 that GridSpacingDlgProc writes
        // these fields with.
        const float v = ReadMeasurementField(dialog, f.id);
        // Accepted above 0 and up to 500, tested after conversion to world units. A snap spacing
        // of 0 or 600 becomes 0.25, a gridline spacing 1.
        s->*f.field = v > 0.0f && v <= 500.0f ? v : f.fallback;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Grid Size

enum { kGridWidth = 8, kGridDepth = 9, kGridWidthUnit = 112, kGridDepthUnit = 113 };
// In the order of worldUnit, which counts from 1: 1 is Inches and 8 is Meters.
const char* const kUnitNames[] = {"Inches",      "Feet",        "Yards",      "Miles",
                                  "Millimeters", "Centimeters", "Decimeters", "Meters"};

void ShowWorldUnitNames(HWND dialog, const DesignSettings* s) {
    // An unknown unit leaves the labels with their template text instead of indexing outside the
    // table.
    if (s->worldUnit < 1 || s->worldUnit > 8) return;
    for (int id : {kGridWidthUnit, kGridDepthUnit})
        if (GetDlgItem(dialog, id)) SetDlgItemText(dialog, id, kUnitNames[s->worldUnit - 1]);
}

bool StoreGridSize(HWND dialog, DesignSettings* s) {
    if (!RequireNumber(dialog, kGridWidth, "Width") || !RequireNumber(dialog, kGridDepth, "Depth"))
        return false;
    const float w = ReadMeasurementField(dialog, kGridWidth);
    const float d = ReadMeasurementField(dialog, kGridDepth);
    // Both limits are included. Written as a negated "inside" test, so a NaN would be refused too.
    if (!(w >= 1.0f && w <= 500.0f && d >= 1.0f && d <= 500.0f)) {
        ShowInvalidValue(
            "Please re-enter the values for Grid Size (value must be no less than 1, and may not exceed 500).");
        return false;
    }
    // The size goes in first because ComputeDrawingExtents receives nothing but the record.
    s->gridWidth = w;
    s->gridDepth = d;
    ComputeDrawingExtents(s);
    // The origin lies half the size away, positive in X and negative in Z: a grid 40 wide and 30
    // deep passes 20 and -15 to DisplayToModel.
    s->gridOriginX = DisplayToModel(std::fabs(w / 2.0f), s, 0);
    s->gridOriginZ = DisplayToModel(-std::fabs(d / 2.0f), s, 0);
    return true;
}

// ---------------------------------------------------------------------------
// Set Zoom

enum { kZoomField = 6 };

// The field holds a percentage, the record a factor: 150 is stored as 1.5. A number out of range
// is moved to the nearer limit without a message, so 2 becomes 0.05 and 900 becomes 3.
bool StoreZoom(HWND dialog, DesignSettings* s) {
    if (!RequireInteger(dialog, kZoomField, "Zoom")) return false;
    float zoom = static_cast<float>(ReadIntField(dialog, kZoomField)) / 100.0f;
    if (zoom < 0.05f) zoom = 0.05f;
    if (zoom > 3.0f) zoom = 3.0f;
    s->zoom = zoom;
    return true;
}

// ---------------------------------------------------------------------------
// 3D Lighting: the radio and the scroll position held while open.

enum { kLightFirst = 10, kLightLast = 14, kBrightnessBar = 15 };
// Set from the record at opening and changed by clicks and scrolling; StoreLighting copies both
// back on OK.
uint16_t gLightChoice;
int gBrightnessPos;

struct LightAngles {
    float a, b;
};
// One pair per radio button, in id order from 10: button 12 takes the third pair, 90 and 30. A new
// button needs a pair here and a higher kLightLast.
const LightAngles kLightAngles[] = {{90, 150}, {30, 90}, {90, 30}, {150, 90}, {90, 90}};

// The position goes by address, so that the value StoreLighting uses follows the bar.
void MoveBrightness(HWND dialog, WPARAM wParam) {
    MoveScrollBar(GetDlgItem(dialog, kBrightnessBar), wParam, &gBrightnessPos);
}

void StoreLighting(DesignSettings* s) {
    // A record can arrive with a direction outside 10 to 14, which would index outside the table.
    // Its angles then stay, and the direction is written back unchanged.
    if (gLightChoice >= kLightFirst && gLightChoice <= kLightLast) {
        const LightAngles& angles = kLightAngles[gLightChoice - kLightFirst];
        s->lightAngles[0] = angles.a;
        s->lightAngles[1] = angles.b;
    }
    s->lightDirection = gLightChoice;
    // Maps positions 1 to 100 onto 0.52 to 2.5, so 50 gives 1.5. LightingDlgProc holds the
    // inverse, and the two have to change together.
    s->brightness = static_cast<float>(gBrightnessPos) / 100.0f * 2.0f + 0.5f;
}

}  // namespace

INT_PTR CALLBACK DuplicatePropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        // The last two arguments are focus and allowInchFormats. The latter has to equal the 1
        // that StoreDuplicateProperties reads with, or a length in inches would come back
        // unconverted.
        WriteMeasurementField(dialog, kDupHorizontal, s->duplicateOffsetH, s, 1, 1);
        WriteMeasurementField(dialog, kDupVertical, -s->duplicateOffsetV, s, 0, 1);
        WriteIntField(dialog, kDupCount, s->duplicateCount, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (HandleCancel(dialog, wParam)) return TRUE;
    if (LOWORD(wParam) == IDOK && StoreDuplicateProperties(dialog, s)) {
        // EndDialog only marks the dialog as finished. The command therefore runs inside this
        // call, with the new settings already stored and before ShowDuplicatePropertiesDialog
        // returns.
        EndDialog(dialog, 1);
        SendMessage(gFrameWnd, WM_COMMAND, CmdDuplicate, 0);
    }
    return TRUE;
}

INT_PTR CALLBACK NudgeDistanceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    constexpr int kDistance = 6;
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        WriteMeasurementField(dialog, kDistance, s->nudgeDistance, s, 1, 1);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (HandleCancel(dialog, wParam)) return TRUE;
    // No range is checked here, so zero and negative distances are stored as typed.
    if (LOWORD(wParam) == IDOK && RequireNumber(dialog, kDistance, "Distance")) {
        s->nudgeDistance = ReadMeasurementField(dialog, kDistance, 1);
        EndDialog(dialog, 1);
    }
    return TRUE;
}

INT_PTR CALLBACK CurveTensionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    constexpr int kTension = 6;
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            CenterDialog(dialog);
            WriteIntField(dialog, kTension, s->curveTension, 1);
            return TRUE;
        // The spin limits repeat the range that OK accepts, so a change to one belongs in both.
        case WM_VSCROLL: SpinIntField(dialog, kTension, LOWORD(wParam), 1, 50); return TRUE;
        case WM_COMMAND:
            if (HandleCancel(dialog, wParam)) return TRUE;
            if (LOWORD(wParam) == IDOK && RequireInteger(dialog, kTension, "Tension")) {
                // Outside 1 to 50 the previous tension stays.
                const int32_t tension = ReadIntField(dialog, kTension);
                if (tension >= 1 && tension <= 50) s->curveTension = static_cast<int16_t>(tension);
                EndDialog(dialog, 1);
                // Sent after an out-of-range entry too; the command then works with the tension
                // that was kept.
                SendMessage(gFrameWnd, WM_COMMAND, CmdSmooth, 0);
            }
            return TRUE;
        default: return FALSE;
    }
}

INT_PTR CALLBACK CustomOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        // Clicks change these copies and not the record, so Cancel has nothing to undo.
        gNavigationChoice = s->navigationOption;
        gSpeedChoice = s->navigationSpeed;
        CheckRadioGroup(dialog, gNavigationChoice, kNavFirst, kNavLast);
        CheckRadioGroup(dialog, gSpeedChoice, kSpeedFirst, kSpeedLast);
        WriteIntField(dialog, kSidesField, s->multigonSides, 0);
        WriteIntField(dialog, kSmoothnessField, s->curveSteps, 0);
        WriteIntField(dialog, kDividersField, s->rulerDividers, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id >= kNavFirst && id <= kNavLast) {
        gNavigationChoice = static_cast<uint16_t>(id);
        CheckRadioGroup(dialog, id, kNavFirst, kNavLast);
    } else if (id >= kSpeedFirst && id <= kSpeedLast) {
        gSpeedChoice = static_cast<uint16_t>(id);
        CheckRadioGroup(dialog, id, kSpeedFirst, kSpeedLast);
    } else if (id == IDOK) {
        // A refused number leaves the dialog open with the radio choices still held.
        if (StoreCustomOptions(dialog, s)) EndDialog(dialog, 1);
    } else if (!HandleCancel(dialog, wParam)) {
        return FALSE;
    }
    return TRUE;
}

INT_PTR CALLBACK GridSpacingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        for (const SpacingField& f : kSpacingFields) WriteMeasurementField(dialog, f.id, s->*f.field, s, 0, 0);
        // The loop writes all fields without focus, so the first one is focused once at the end
        // with its text selected.
        FocusField(dialog, kSpacingFields[0].id);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (HandleCancel(dialog, wParam)) return TRUE;
    if (LOWORD(wParam) == IDOK && StoreGridSpacing(dialog, s)) EndDialog(dialog, 1);
    return TRUE;
}

INT_PTR CALLBACK GridSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        // Written without inch formats, as StoreGridSize reads them.
        WriteMeasurementField(dialog, kGridWidth, s->gridWidth, s, 1, 0);
        WriteMeasurementField(dialog, kGridDepth, s->gridDepth, s, 0, 0);
        ShowWorldUnitNames(dialog, s);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (HandleCancel(dialog, wParam)) return TRUE;
    if (LOWORD(wParam) == IDOK && StoreGridSize(dialog, s)) EndDialog(dialog, 1);
    return TRUE;
}

INT_PTR CALLBACK SetZoomDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        // The field shows whole percent, so a zoom of 1.254 appears as 125 and OK on the untouched
        // dialog stores 1.25.
        WriteIntField(dialog, kZoomField, RoundHalfUpToInt(static_cast<double>(s->zoom * 100.0f)), 1);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (HandleCancel(dialog, wParam)) return TRUE;
    if (LOWORD(wParam) == IDOK && StoreZoom(dialog, s)) EndDialog(dialog, 1);
    return TRUE;
}

INT_PTR CALLBACK LightingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    switch (message) {
        case WM_INITDIALOG: {
            CenterDialog(dialog);
            // The inverse of the formula in StoreLighting: a brightness of 1.5 gives 50.
            int pos = RoundHalfUpToInt(static_cast<double>((s->brightness - 0.5f) / 2.0f * 100.0f));
            // A record may hold a brightness outside what the bar can express: 0 would give -25
            // and is shown as 1. OK then stores the limited value.
            if (pos < 1) pos = 1;
            if (pos > 100) pos = 100;
            gBrightnessPos = pos;
            HWND bar = GetDlgItem(dialog, kBrightnessBar);
            // The range is set without a redraw, since SetScrollPos draws the bar next.
            SetScrollRange(bar, SB_CTL, 1, 100, FALSE);
            SetScrollPos(bar, SB_CTL, pos, TRUE);
            gLightChoice = s->lightDirection;
            CheckRadioGroup(dialog, gLightChoice, kLightFirst, kLightLast);
            return TRUE;
        }
        case WM_HSCROLL: MoveBrightness(dialog, wParam); return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id >= kLightFirst && id <= kLightLast) {
                gLightChoice = static_cast<uint16_t>(id);
                CheckRadioGroup(dialog, id, kLightFirst, kLightLast);
            } else if (id == IDOK) {
                // Nothing here can be typed wrongly, so OK stores without a check and closes at
                // once.
                StoreLighting(s);
                EndDialog(dialog, 1);
            } else if (!HandleCancel(dialog, wParam)) {
                return FALSE;
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

// The template and the procedure in each of these functions have to belong together, because the
// procedures find controls by number and the numbers repeat: 8 is the horizontal offset here, a
// speed radio in Custom Options and the width in Grid Size.
int ShowDuplicatePropertiesDialog(DesignSettings* settings) {
    return RunSettingsDialog(1000, DuplicatePropertiesDlgProc, settings);
}
int ShowNudgeDistanceDialog(DesignSettings* settings) {
    return RunSettingsDialog(1007, NudgeDistanceDlgProc, settings);
}
int ShowCurveTensionDialog(DesignSettings* settings) {
    return RunSettingsDialog(1012, CurveTensionDlgProc, settings);
}
int ShowCustomOptionsDialog(DesignSettings* settings) {
    return RunSettingsDialog(1033, CustomOptionsDlgProc, settings);
}
int ShowGridSpacingDialog(DesignSettings* settings) {
    return RunSettingsDialog(1004, GridSpacingDlgProc, settings);
}
int ShowGridSizeDialog(DesignSettings* settings) {
    return RunSettingsDialog(1027, GridSizeDlgProc, settings);
}
int ShowSetZoomDialog(DesignSettings* settings) {
    return RunSettingsDialog(1040, SetZoomDlgProc, settings);
}
int ShowLightingDialog(DesignSettings* settings) {
    return RunSettingsDialog(1032, LightingDlgProc, settings);
}
