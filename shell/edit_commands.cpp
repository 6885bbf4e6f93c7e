/*
 * Carries out the edit, arrange, colour and text commands on the active document.
 * HandleEditCommand checks that there is one and hands the id to RunCommand, which tries the
 * selection operations first, then its own cases, and last the commands that need the document's
 * settings. Handlers reach the objects by sending an operation code through the layers, and counts
 * and flags come back in globals such as gSelectedCount, which are reset before a pass and read
 * right after it. An id that is not handled here is told apart from a declined one by known.
 */
#include "shell/edit_commands.h"

#include <cstring>

#include "editing/selection_handles.h"
#include "editing/undo.h"
#include "editing/wire_frame.h"
#include "exchange/file_dialogs.h"
#include "library/hidden_dialogs.h"
#include "library/settings_dialogs.h"
#include "library/transform_dialogs.h"
#include "model/arrange.h"
#include "model/bounds.h"
#include "model/clipboard.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object_ops.h"
#include "model/selection.h"
#include "model/units.h"
#include "shell/document_window.h"
#include "shell/pointer_tool.h"
#include "shell/readouts.h"
#include "shell/shell_state.h"
#include "shell/toolboxes.h"

namespace {

constexpr uint16_t CmdStyleWireFrame = 5163;
constexpr const char kNothingSelected[] =
    "Nothing is selected.  Please select an object before choosing this option.";

HWND gFrame = nullptr;  // the frame of the command being handled

// Needs an active document, which the public functions check before they come here; the settings
// themselves may still be null.
DesignSettings* Settings() { return gActiveDocument->settings; }
LayerRecord* FirstLayer() { return gActiveDocument->firstLayer; }

// The design view's client area in logical units: where the handles are drawn.
RECT ViewLogicalRect() {
    RECT rect = {0, 0, 0, 0};
    if (!gActiveDesignView) return rect;
    GetClientRect(gActiveDesignView, &rect);
    HDC dc = GetDC(gActiveDesignView);
    DPtoLP(dc, reinterpret_cast<POINT*>(&rect), 2);
    ReleaseDC(gActiveDesignView, dc);
    return rect;
}

// The handles are drawn by inversion: a second call erases them.
void DrawHandles(const RECT& rect) { DrawSelectionHandles(FirstLayer(), &rect); }

// An inside-out box: the first object measured replaces both ends, and a box still holding the
// seeds means that nothing was found.
void SeedBox(float box[6]) {
    for (int i = 0; i < 3; ++i) {
        box[i] = 32000.0f;
        box[i + 3] = -32000.0f;
    }
}

// Middle(10, 40) is 25. For a box still holding its seeds, it is -64000 / 2 + 32000 = 0.
float Middle(float min, float max) { return (max - min) / 2.0f + min; }

// gMirrorCentre: the middle of the selection in the axes of the drawing plane.
void FindSelectionCentre() {
    ApplyToAllLayers(FirstLayer(), 1, OpSelect, Settings());
    float box[6];  // min y, x, z, max y, x, z
    SeedBox(box);
    ComputeLayers3DBounds(FirstLayer(), 1, box, 0);
    // The box lists y before x, so x comes from entries 1 and 4 and y from 0 and 3.
    const float x = Middle(box[1], box[4]), y = Middle(box[0], box[3]), z = Middle(box[2], box[5]);
    const int16_t plane = Settings() ? Settings()->drawingPlane : 0;
    switch (plane) {
        case 1: gMirrorCentre[0] = x, gMirrorCentre[1] = y; break;
        case 2: gMirrorCentre[0] = x, gMirrorCentre[1] = z; break;
        case 3: gMirrorCentre[0] = z, gMirrorCentre[1] = y; break;
        // For any other plane, or without settings, gMirrorCentre keeps its former value.
        default: break;
    }
}

// Deletes the selected objects (21 or 5199) and forgets the undo state.
void DeleteSelection(int32_t code) {
    ApplyToSelectedObjects(FirstLayer(), code, nullptr);
    ApplyToAllLayers(FirstLayer(), 0, code, Settings());
    InvalidateDesignView();
    ClearUndoState();
}

void SelectAll() {
    SetSelectionAll(FirstLayer(), SelSelect, 1);
    float box[6];
    SeedBox(box);
    ComputeLayersExtents(FirstLayer(), 1, box);
    // The limits lie inside the seeds of 32000, so a box that no object has touched fails and the
    // readout shows zeros.
    const bool found = box[0] < 30000.0f && box[1] < 30000.0f && box[2] < 30000.0f && box[3] > -30000.0f &&
                       box[4] > -30000.0f && box[5] > -30000.0f;
    const DesignSettings* settings = Settings();
    if (!found || !settings) {
        ShowPositionReadout(0.0f, 0.0f, 0.0f);
        return;
    }
    // Extents are shown in the order x, y, z although the box starts with y: with y from 0 to 20
    // and x from 10 to 60, the first figure is 50 and the second 20.
    ShowPositionReadout(ModelToDisplay(box[4] - box[1], settings, 0), ModelToDisplay(box[3] - box[0], settings, 0),
                        ModelToDisplay(box[5] - box[2], settings, 0));
}

// Nesting within the limit and two or more selected objects.
bool SelectionGroupable() {
    gGroupNestingExceeded = 0;
    gSelectedCount = 0;
    ApplyToAllLayers(FirstLayer(), 1, OpCheckGroupDepth, nullptr);
    // Too deep a nesting is refused with a beep, fewer than two objects without one.
    if (gGroupNestingExceeded) {
        MessageBeep(0);
        return false;
    }
    gNewGroup = nullptr;
    // Reset once more, so that the count comes from the counting pass alone.
    gSelectedCount = 0;
    ApplyToSelectedObjects(FirstLayer(), OpCountSelected, nullptr);
    return gSelectedCount >= 2;
}

void Group(bool redrawHandles) {
    if (!SelectionGroupable()) return;
    const RECT rect = ViewLogicalRect();
    // Inverted marks vanish when drawn again, so the first call takes away those of the single
    // objects and the second draws those of the new group. Both use the same rectangle.
    if (redrawHandles) DrawHandles(rect);
    ApplyToSelectedObjects(FirstLayer(), CmdGroup, nullptr);
    if (redrawHandles) DrawHandles(rect);
}

// The handles stay erased until the view is painted again.
void Ungroup() {
    DrawHandles(ViewLogicalRect());
    ApplyToSelectedObjects(FirstLayer(), CmdUngroup, nullptr);
}

void SetPointSelectionMode(uint8_t on) {
    // Without this return, choosing the current mode again would repeat the steps below for
    // nothing.
    if (gPointSelectionMode == on) return;
    if (on) {
        // Point selection is used in view mode 1, so another mode is left first. SendMessage
        // returns only after the frame has handled the command, before the marks are touched.
        if (Settings() && Settings()->viewMode != 1) SendMessage(gFrame, WM_COMMAND, CmdStyleWireFrame, 0);
    } else {
        ApplyToAllLayers(FirstLayer(), 1, OpSelect, Settings());
    }
    const RECT rect = {0, 0, 100, 100};
    DrawHandles(rect);
    // The mode has to change between the two calls: the first erases the marks as the old mode
    // drew them, the second draws those of the new one.
    gPointSelectionMode = on;
    DrawHandles(rect);
    RedrawViewStrip();
}

// Object Size: false (not handled) when nothing is selected.
bool ObjectSize() {
    gSelectedCount = 0;
    ApplyToSelectedObjects(FirstLayer(), OpCountSelected, nullptr);
    // The result is kept in a local because the global count is put back to 0 before the dialog
    // can run.
    const bool selected = gSelectedCount > 0;
    gSelectedCount = 0;
    if (!selected) {
        MessageBox(nullptr, kNothingSelected, gAppTitle, MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    // Without an active tool button no dialog opens, yet the command counts as handled.
    if (gActiveToolButton) {
        ShowObjectSizeDialog(gCurrentTool);
        InvalidateDesignView();
    }
    return true;
}

// The colour chooser of the design view from a 16-bit colour; false on Cancel.
bool ChooseColour(uint16_t colour[3]) {
    CHOOSECOLOR cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = gActiveDesignView;
    // Dividing by 257 turns 16 bits into 8, and multiplying by 257 undoes it: 65535 becomes 255
    // and then 65535 again. Values between the steps are rounded down, so 1000 becomes 3 and
    // returns as 771. On Cancel the caller's colour is untouched.
    cc.rgbResult = 0x02000000 | (colour[0] / 257) | (colour[1] / 257) << 8 | (colour[2] / 257) << 16;
    cc.lpCustColors = gCustomColors;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColor(&cc)) return false;
    colour[0] = uint16_t(GetRValue(cc.rgbResult) * 257);
    colour[1] = uint16_t(GetGValue(cc.rgbResult) * 257);
    colour[2] = uint16_t(GetBValue(cc.rgbResult) * 257);
    return true;
}

void ChooseObjectColour(DesignSettings* settings) {
    uint16_t colour[3];
    std::memcpy(colour, settings->commonProperties.colourA, sizeof colour);
    if (!ChooseColour(colour)) return;
    // Each colour is stored in the settings before its pass, because the pass is given the
    // settings and not the colour. The one chosen colour goes to both colourA and colourC.
    std::memcpy(settings->colourA, colour, sizeof colour);
    ApplyToAllLayers(FirstLayer(), 1, CmdObjectColor, settings);
    std::memcpy(settings->colourC, colour, sizeof colour);
    ApplyToAllLayers(FirstLayer(), 1, CmdObjectColorAlt, settings);
    InvalidateDesignView();
}

void ChooseObjectColourC(DesignSettings* settings) {
    uint16_t colour[3];
    std::memcpy(colour, settings->commonProperties.colourC, sizeof colour);
    if (!ChooseColour(colour)) return;
    std::memcpy(settings->colourC, colour, sizeof colour);
    // The chooser opens with this copy, so it is updated too and the next call starts from the new
    // colour.
    std::memcpy(settings->commonProperties.colourC, colour, sizeof colour);
    settings->commonProperties.sameColourC = 1;
    ApplyToAllLayers(FirstLayer(), 1, CmdObjectColorAlt, settings);
    InvalidateDesignView();
}

void ChooseBackgroundColour(DesignSettings* settings) {
    uint16_t colour[3];
    std::memcpy(colour, settings->backgroundColour, sizeof colour);
    if (!ChooseColour(colour)) return;
    std::memcpy(settings->backgroundColour, colour, sizeof colour);
    InvalidateDesignView();
}

void ChooseFont() {
    if (!ChooseTextFont(gFrame)) return;
    ApplyToAllLayers(FirstLayer(), 1, OpSetFont, &gTextLogFont);
    EndTextFrameEditing();
    ApplyToAllLayers(FirstLayer(), 0, OpHideTextWindow, nullptr);
    InvalidateDesignView();
}

// Operations on the selection that repaint the view; false for other ids.
bool RunSelectionOperation(uint16_t id) {
    switch (id) {
        case CmdDuplicate:
        case CmdMirrorHorizontal:
        case CmdMirrorVertical:
            // No argument carries the centre, so gMirrorCentre must be set before the pass starts.
            FindSelectionCentre();
            ApplyToSelectedObjects(FirstLayer(), id, Settings());
            break;
        case CmdFlipHorizontal:
        case CmdFlipVertical:
            FindSelectionCentre();
            ApplyToAllLayers(FirstLayer(), 1, id, nullptr);
            break;
        case CmdSmooth:
        case CmdUnsmooth: ApplyToAllLayers(FirstLayer(), 1, id, nullptr); break;
        case 5021: SetSelectionAll(FirstLayer(), SelLock, 1); break;
        case 5022: SetSelectionAll(FirstLayer(), SelUnlock, 1); break;
        default: return false;
    }
    InvalidateDesignView();
    return true;
}

// Commands that need the settings; false for other ids.
bool RunSettingsCommand(uint16_t id, DesignSettings* settings) {
    switch (id) {
        case 5007: ShowDuplicatePropertiesDialog(settings); return true;
        case 5040: ShowNudgeDistanceDialog(settings); return true;
        case 5042: ShowCurveTensionDialog(settings); return true;
        case 5029: ShowCountSettingDialog(settings); return true;
        case 5018:
        case 5223:
            // Two ids share one flag: 5018 sets it and 5223 clears it.
            settings->drawFromCentre = id == 5018 ? 1 : 0;
            RedrawViewStrip();
            return true;
        case CmdObjectColor: ChooseObjectColour(settings); return true;
        case CmdObjectColorAlt: ChooseObjectColourC(settings); return true;
        case 5030: ChooseBackgroundColour(settings); return true;
        case 5203:
            ShowText3DDialog(settings);
            ResetToPointerTool(1);
            return true;
        case 5213:
            // Objects are changed only if the dialog reports success, but the command counts as
            // handled either way.
            if (ShowTextDepthDialog(settings)) {
                ApplyToAllLayers(FirstLayer(), 1, OpOffsetFirstMeshRow, nullptr);
                InvalidateDesignView();
            }
            return true;
        default: return false;
    }
}

// The handler of id; *known is cleared for ids that are none of these.
bool RunCommand(uint16_t id, bool* known) {
    if (RunSelectionOperation(id)) return true;
    switch (id) {
        case 16: UndoLastToolAction(); return true;
        case 18:
            // CutCommand has to run while the objects still exist, so the deletion follows it.
            CutCommand();
            DeleteSelection(OpDelete);
            gPasteOffset = 0.0f;
            return true;
        case 19: CopyCommand(); return true;
        case 20: PasteSelection(); return true;
        case 21: DeleteSelection(OpDelete); return true;
        case 30: ChooseFont(); return true;
        case 5003: SelectAll(); return true;
        case 5004: SetSelectionAll(FirstLayer(), SelMakeSelectable, 1); return true;
        case 5005: SetSelectionAll(FirstLayer(), SelMakeUnselectable, 1); return true;
        case CmdNudgeUp:
        case CmdNudgeDown:
        case CmdNudgeLeft:
        case CmdNudgeRight: NudgeSelection(id); return true;
        case CmdGroup: Group(true); return true;
        case CmdUngroup: Ungroup(); return true;
        case 5246: Group(false); return true;
        case 5137: return ObjectSize();
        case CmdClear: ClearSelectedObjects(); return true;
        case 5249: SetPointSelectionMode(0); return true;
        case 5250: SetPointSelectionMode(1); return true;
        case OpRevolve:
            ShowRevolveDialog(gCurrentTool);
            InvalidateDesignView();
            return true;
        default: break;
    }
    // Without settings the remaining ids are reported as unknown, just like ids that no handler
    // takes.
    DesignSettings* settings = Settings();
    *known = settings && RunSettingsCommand(id, settings);
    return *known;
}

}  // namespace

void ClearSelectedObjects() {
    if (!gActiveDocument) return;
    DeleteSelection(CmdClear);
}

void NudgeSelection(uint16_t id) {
    if (!gActiveDocument) return;
    ApplyToAllLayers(FirstLayer(), 1, id, Settings());
    InvalidateDesignView();
}

void RedrawViewStrip() {
    if (gActiveDocument && gActiveDocument->viewStripWnd) InvalidateRect(gActiveDocument->viewStripWnd, nullptr, TRUE);
}

bool HandleEditCommand(HWND frame, uint16_t id, bool* known) {
    *known = true;
    if (!gActiveDocument) {
        *known = false;
        return false;
    }
    // A handler can send the frame another command, as SetPointSelectionMode does, and so come
    // back here before it has finished. The outer frame is therefore saved and restored, not
    // cleared.
    HWND outer = gFrame;
    gFrame = frame;
    const bool handled = RunCommand(id, known);
    gFrame = outer;
    return handled;
}
