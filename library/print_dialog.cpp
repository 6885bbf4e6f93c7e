/*
 * Lets the user choose between two print modes and, for the rendered one, a quality. The globals
 * fill the dialog when it opens and change only on OK, so they carry the last accepted choice to
 * the next opening. Meanwhile the quality is held in gQualityChoice and the mode in the radio
 * buttons.
 */
#include "library/print_dialog.h"

#include "library/dialog_support.h"
#include "library/measure_fields.h"
#include "shell/view_state.h"

uint16_t gPrintMode = 3000;
uint16_t gPrintQuality = 4;

namespace {

// Radio ids double as the stored values. The qualities begin at 3 because 1 and 2 are IDOK and
// IDCANCEL.
enum { kDraft = 3, kFinal = 5, kWireFrame = 3000, kRendered = 3001 };

// The choices of the open dialog; OK keeps them.
uint16_t gQualityChoice;

// EnableField takes a disable flag, hence the reversed values.
void EnableQualities(HWND dialog, bool enable) {
    for (int id = kDraft; id <= kFinal; ++id) EnableField(dialog, id, enable ? 0 : 1);
}

}  // namespace

INT_PTR CALLBACK PrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (!ActiveDialogSettings()) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        const uint16_t view = GetCurrentViewCommand();
        if (view == 0 || view == CmdViewPerspective || view == CmdViewOrthographic || view == CmdView3D)
            SetDlgItemText(dialog, kWireFrame, "Print Wire-Frame");
        gQualityChoice = gPrintQuality;
        CheckRadioGroup(dialog, gQualityChoice, kDraft, kFinal);
        CheckRadioGroup(dialog, gPrintMode, kWireFrame, kRendered);
        // The qualities can be chosen only while the rendered mode is checked.
        EnableQualities(dialog, gPrintMode != kWireFrame);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
        case kWireFrame:
            CheckRadioGroup(dialog, kWireFrame, kWireFrame, kRendered);
            EnableQualities(dialog, false);
            break;
        case kRendered:
            CheckRadioGroup(dialog, kRendered, kWireFrame, kRendered);
            EnableQualities(dialog, true);
            // Shows the held quality again, which a visit to wire frame does not change.
            CheckRadioGroup(dialog, gQualityChoice, kDraft, kFinal);
            break;
        case kDraft:
        case kDraft + 1:
        case kFinal:
            gQualityChoice = static_cast<uint16_t>(id);
            CheckRadioGroup(dialog, id, kDraft, kFinal);
            break;
        case IDOK:
            gPrintQuality = gQualityChoice;
            // Anything but a checked rendered button counts as wire frame.
            gPrintMode = IsDlgButtonChecked(dialog, kRendered) ? kRendered : kWireFrame;
            EndDialog(dialog, 1);
            break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        default: return FALSE;
    }
    return TRUE;
}

int ShowPrintDialog(DesignSettings* settings) { return RunSettingsDialog(1030, PrintDlgProc, settings); }
