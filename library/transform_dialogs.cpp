/*
 * Runs two modal dialogs that resize or revolve the selection of the active document. Each dialog
 * procedure sets up its fields and state when it opens, records button choices in file-level
 * variables, and on OK hands over to a function that checks the fields, measures the selection's
 * box and applies one transform record to the layers. If a check fails, that function returns
 * false and the dialog stays open. Fields show display units, and lengths are converted to model
 * units before they enter a record. The state is shared, so only one instance of each dialog may
 * run at a time.
 */
#include "library/transform_dialogs.h"

#include <cstdio>

#include "editing/wire_frame.h"
#include "library/dialog_support.h"
#include "library/measure_fields.h"
#include "model/bounds.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/units.h"
#include "shell/shell_state.h"

namespace {

// The selection box: minimum y, x, z, then maximum y, x, z.
struct SelectionBox {
    // The box starts inside out, so that the first measured point can lower a minimum and raise a
    // maximum.
    float v[6] = {32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    enum { kMinY, kMinX, kMinZ, kMaxY, kMaxX, kMaxZ };
};

SelectionBox MeasureSelection(uint8_t pointsOnly) {
    SelectionBox box;
    ComputeLayers3DBounds(gActiveDocument->firstLayer, 1, box.v, pointsOnly);
    return box;
}

// The plane's horizontal and vertical ranges (minimum, maximum) of a box.
struct PlaneRanges {
    float hMin, hMax, vMin, vMax;
};

PlaneRanges RangesInPlane(const SelectionBox& box, int16_t plane) {
    using B = SelectionBox;
    // Plane 3 runs along z and y, plane 2 along x and z, and other values along x and y.
    const bool side = plane == 3;
    const bool floor = plane == 2;
    return PlaneRanges{side ? box.v[B::kMinZ] : box.v[B::kMinX], side ? box.v[B::kMaxZ] : box.v[B::kMaxX],
                       floor ? box.v[B::kMinZ] : box.v[B::kMinY], floor ? box.v[B::kMaxZ] : box.v[B::kMaxY]};
}

// ---------------------------------------------------------------------------
// Object Size: its state is reset at every opening.

enum {
    kUpperLeft = 3,
    kHorizontalField = 4,
    kVerticalField = 5,
    kHorizontalLabel = 6,
    kVerticalLabel = 7,
    kSizeMode = 8,
    kPercentMode = 9,
    kLowerLeft = 15,
    kCentre = 16,
    kUpperRight = 17,
    kLowerRight = 18,
};
const int kAnchors[] = {kUpperLeft, kLowerLeft, kCentre, kUpperRight, kLowerRight};

int gSizeMode;
int gSizeAnchor;
// Each mode keeps its own pair, horizontal first, so a switch to the other mode and back brings
// the typed numbers again.
float gSizePercent[2];
float gSizeValue[2];

void CheckAnchor(HWND dialog, int anchor) {
    // The anchor ids are 3 and 15 to 18, not one run, so CheckRadioGroup cannot treat them as a
    // group.
    for (int id : kAnchors) CheckDlgButton(dialog, id, id == anchor ? BST_CHECKED : BST_UNCHECKED);
}

// The labels and fields of a mode; lengths for sizes, plain numbers for percentages.
void ShowSizeMode(HWND dialog, const DesignSettings* s, int mode) {
    const bool size = mode == kSizeMode;
    SetDlgItemText(dialog, kHorizontalLabel, size ? "Width" : "Horizontal %");
    SetDlgItemText(dialog, kVerticalLabel, size ? "Height" : "Vertical %");
    if (size) {
        WriteMeasurementField(dialog, kHorizontalField, gSizeValue[0], s, 1, 0);
        WriteMeasurementField(dialog, kVerticalField, gSizeValue[1], s, 0, 0);
    } else {
        WriteNumberField(dialog, kHorizontalField, gSizePercent[0], s, 1);
        WriteNumberField(dialog, kVerticalField, gSizePercent[1], s, 0);
    }
}

float ReadSizeField(HWND dialog, int id) {
    return gSizeMode == kSizeMode ? ReadMeasurementField(dialog, id) : ReadNumberField(dialog, id);
}

void SwitchSizeMode(HWND dialog, const DesignSettings* s, int mode) {
    if (mode == gSizeMode) return;
    // The pair being left is the one to save: changing to sizes stores the percentages.
    float* kept = mode == kSizeMode ? gSizePercent : gSizeValue;
    // Must come before gSizeMode changes, because ReadSizeField chooses how to read a field by
    // that variable.
    kept[0] = ReadSizeField(dialog, kHorizontalField);
    kept[1] = ReadSizeField(dialog, kVerticalField);
    CheckRadioGroup(dialog, mode, kSizeMode, kPercentMode);
    gSizeMode = mode;
    ShowSizeMode(dialog, s, mode);
}

void OpenObjectSize(HWND dialog, const DesignSettings* s) {
    CenterDialog(dialog);
    gSizePercent[0] = gSizePercent[1] = 100.0f;
    gSizeMode = kPercentMode;
    gSizeAnchor = kCentre;
    CheckRadioGroup(dialog, kPercentMode, kSizeMode, kPercentMode);
    CheckAnchor(dialog, kCentre);
    ShowSizeMode(dialog, s, kPercentMode);
    // The percent fields are already on show; the measured size only fills gSizeValue for a later
    // switch of mode.
    const PlaneRanges r = RangesInPlane(MeasureSelection(1), s->drawingPlane);
    float width = r.hMax - r.hMin, height = r.vMax - r.vMin;
    // A flat selection has no size on this axis, so 72 model units are offered instead;
    // FactorToSize still leaves that axis unscaled.
    if (width == 0.0f) width = 72.0f;
    if (height == 0.0f) height = 72.0f;
    gSizeValue[0] = ModelToDisplay(width, s, 0);
    gSizeValue[1] = ModelToDisplay(height, s, 0);
}

// A field must hold a number other than 0: a zero factor flattens the selection.
bool RequireSizeField(HWND dialog, int id, int labelId) {
    char label[64];
    // The label text depends on the mode, so messages name the field as the user sees it.
    GetDlgItemText(dialog, labelId, label, sizeof label);
    if (!RequireNumber(dialog, id, label)) return false;
    if (ReadSizeField(dialog, id) != 0.0f) return true;
    char text[128];
    std::snprintf(text, sizeof text, "Please re-enter the value for %s (value may not be 0).", label);
    ShowInvalidValue(text);
    return false;
}

// The factor that takes an extent to a size; an axis of extent 0 stays unscaled.
float FactorToSize(float size, float extent, const DesignSettings* s) {
    // If the size converts to 100 model units and the extent is 50, the factor is 2. The test for
    // 0 also prevents a division by zero.
    return extent == 0.0f ? 1.0f : DisplayToModel(size, s, 0) / extent;
}

bool ResizeSelection(HWND dialog, const DesignSettings* s) {
    if (!RequireSizeField(dialog, kHorizontalField, kHorizontalLabel) ||
        !RequireSizeField(dialog, kVerticalField, kVerticalLabel))
        return false;
    // With no layers there is nothing to do, and true lets the dialog close.
    if (!gActiveDocument->firstLayer) return true;
    const PlaneRanges r = RangesInPlane(MeasureSelection(1), s->drawingPlane);
    // The middle serves kCentre, and the corner choices then replace it: a range of 10 to 50 gives
    // 30, or 10 for a left and 50 for a right anchor. The upper corners take the vertical minimum.
    float h = (r.hMax - r.hMin) / 2.0f + r.hMin, v = (r.vMax - r.vMin) / 2.0f + r.vMin;
    if (gSizeAnchor == kUpperLeft || gSizeAnchor == kLowerLeft) h = r.hMin;
    if (gSizeAnchor == kUpperRight || gSizeAnchor == kLowerRight) h = r.hMax;
    if (gSizeAnchor == kUpperLeft || gSizeAnchor == kUpperRight) v = r.vMin;
    if (gSizeAnchor == kLowerLeft || gSizeAnchor == kLowerRight) v = r.vMax;
    const float first = ReadSizeField(dialog, kHorizontalField);
    const float second = ReadSizeField(dialog, kVerticalField);
    float fh, fv;
    if (gSizeMode == kPercentMode) {
        // An entry of 150 gives a factor of 1.5.
        fh = first / 100.0f;
        fv = second / 100.0f;
    } else {
        fh = FactorToSize(first, r.hMax - r.hMin, s);
        fv = FactorToSize(second, r.vMax - r.vMin, s);
    }
    TransformRecord t = {};
    switch (s->drawingPlane) {
        case 1:
            t.scaleX = fh, t.scaleY = fv;
            t.anchorX = h, t.anchorY = v;
            break;
        case 2:
            t.scaleX = fh, t.scaleZ = fv;
            t.anchorX = h, t.anchorZ = v;
            break;
        case 3:
            // In plane 3 the horizontal field acts on z, so fh goes to scaleZ and h to anchorZ.
            t.scaleY = fv, t.scaleZ = fh;
            t.anchorY = v, t.anchorZ = h;
            break;
        default: break;
    }
    ApplyToAllLayers(gActiveDocument->firstLayer, 1, OpResize, &t);
    InvalidateDesignView();
    return true;
}

// ---------------------------------------------------------------------------
// Revolve: its state is reset at every opening.

enum {
    kAngleField = 3,
    kDegrees = 6,
    kRadians = 7,
    kRadiusField = 8,
    kFloorPlane = 11,
    kSidePlane = 13,
};
constexpr double kTwoPi = 6.283185307179586;
int gRevolveUnit;
int16_t gRevolvePlane;

void OpenRevolve(HWND dialog, const DesignSettings* s) {
    CenterDialog(dialog);
    gRevolveUnit = kDegrees;
    CheckRadioGroup(dialog, kDegrees, kDegrees, kRadians);
    WriteNumberField(dialog, kAngleField, 360.0f, s, 1);
    WriteMeasurementField(dialog, kRadiusField, 1.0f, s, 0, 0);
    CheckRadioGroup(dialog, kFloorPlane, kFloorPlane, kSidePlane);
    gRevolvePlane = 2;
}

bool RevolveSelection(HWND dialog, DesignSettings* s) {
    if (!RequireNumber(dialog, kAngleField, "Revolve Angle")) return false;
    const float angle = ReadNumberField(dialog, kAngleField);
    const double limit = gRevolveUnit == kDegrees ? 360.0 : kTwoPi;
    // Written as a negated range test so that a NaN is refused too.
    if (!(angle >= -limit && angle <= limit)) {
        ShowInvalidValue(
            "Please re-enter the Revolve Angle (value must be between -360 and +360 degrees, -6.28 and +6.28 "
            "radians).");
        return false;
    }
    if (!RequireNumber(dialog, kRadiusField, "Radius")) return false;
    const float radius = ReadMeasurementField(dialog, kRadiusField);
    // The limit applies to the number in display units, before DisplayToModel.
    if (!(radius >= -1000.0f && radius <= 1000.0f)) {
        ShowInvalidValue("Please re-enter the Revolve Radius (value must be between -1000 and +1000 units).");
        return false;
    }
    if (!gActiveDocument->firstLayer) return true;
    const int16_t drawingPlane = s->drawingPlane;
    // The revolve works under another plane than the one drawn in: 2 turns into 1, and other
    // values into 2. The setting is swapped before measuring and applying, and put back at the
    // end; the early returns come before the swap.
    const int16_t plane = drawingPlane == 2 ? 1 : 2;
    s->drawingPlane = plane;
    const SelectionBox box = MeasureSelection(0);
    RevolveRecord record = {};
    // 90 degrees become about 1.5708; radians pass unchanged.
    record.totalAngle = gRevolveUnit == kDegrees ? static_cast<float>(angle * 0.017453292519943295) : angle;
    // The centre lies one radius to the left of the selection: minimum x 100 and a radius of 72
    // model units give 28. A negative radius moves it to the right of that edge.
    record.centreX = box.v[SelectionBox::kMinX] - DisplayToModel(radius, s, 0);
    if (plane == 2) {
        record.centreY = s->gridOriginY;
        record.centreZ = box.v[SelectionBox::kMaxZ];
    } else {
        record.centreY = box.v[SelectionBox::kMaxY];
        record.centreZ = s->gridOriginZ;
    }
    ApplyToAllLayers(gActiveDocument->firstLayer, 1, OpRevolve, &record);
    InvalidateDesignView();
    s->drawingPlane = drawingPlane;
    return true;
}

}  // namespace

INT_PTR CALLBACK ObjectSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        OpenObjectSize(dialog, s);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
        case kSizeMode:
        case kPercentMode: SwitchSizeMode(dialog, s, id); break;
        case kUpperLeft:
        case kLowerLeft:
        case kCentre:
        case kUpperRight:
        case kLowerRight:
            // Only recorded here; ResizeSelection turns it into a fixed point on OK.
            gSizeAnchor = id;
            CheckAnchor(dialog, id);
            break;
        case IDOK:
            if (ResizeSelection(dialog, s)) EndDialog(dialog, 1);
            break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        default: return FALSE;
    }
    return TRUE;
}

INT_PTR CALLBACK RevolveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DesignSettings* s = ActiveDialogSettings();
    if (!s) return FALSE;
    if (message == WM_INITDIALOG) {
        OpenRevolve(dialog, s);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
        case kDegrees:
        case kRadians:
            // The angle field is not converted when the unit changes; the number typed is simply
            // read in the new unit on OK.
            gRevolveUnit = id;
            CheckRadioGroup(dialog, id, kDegrees, kRadians);
            break;
        // Button ids 11, 12 and 13 select planes 2, 1 and 3.
        case kFloorPlane:
        case kFloorPlane + 1:
        case kSidePlane:
            // Recorded only: OK revolves in the plane the drawing plane gives.
            gRevolvePlane = static_cast<int16_t>(id == kFloorPlane ? 2 : id == kSidePlane ? 3 : 1);
            CheckRadioGroup(dialog, id, kFloorPlane, kSidePlane);
            break;
        case IDOK:
            if (RevolveSelection(dialog, s)) EndDialog(dialog, 1);
            break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        default: return FALSE;
    }
    return TRUE;
}

int ShowObjectSizeDialog(uint16_t) {
    return RunSettingsDialog(502, ObjectSizeDlgProc, ActiveDialogSettings());
}

int ShowRevolveDialog(uint16_t) {
    return RunSettingsDialog(1039, RevolveDlgProc, ActiveDialogSettings());
}
