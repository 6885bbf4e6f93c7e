/*
 * Runs the common open, save and font dialogs, the file choosers all on one shared record. A
 * set-up clears the record and stores what a kind of file needs; the matching show then adds
 * buffers, title and flags and waits for the user, so the two are called as a pair. Place Design
 * Item adds a hook: a new list selection makes it press OK itself, refuse the name, and so learn
 * the path. The file is then read into a temporary layer and drawn in the dialog with a fixed
 * view, after which the user's view is put back.
 */
#include "exchange/file_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "editing/wire_frame.h"
#include "exchange/item_files.h"
#include "library/object_library_dialog.h"
#include "model/bounds.h"
#include "model/camera.h"
#include "model/design_reader.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/output_redirection.h"
#include "shell/shell_state.h"

OPENFILENAME gOpenFileName;
uint8_t gUseLibraryFolder = 0;
uint8_t gPreviewEnabled = 1;
uint8_t gPreviewPainted = 0;

namespace {

// Filters: a label, a pattern, each ended by a zero, and a final zero (the
// literal's own).
const char kDxfFilter[] = "DXF Files (*.DXF)\0*.dxf\0";
const char kDesignFilter[] = "Carvette (*.ZOB)\0*.ZOB\0";
const char kBmpFilter[] = "BMP Files (*.BMP)\0*.bmp\0";
const char kWmfFilter[] = "WMF Files (*.WMF)\0*.wmf\0";
const char kDxf2dFilter[] = "2D DXF Files (*.DXF)\0*.dxf\0";
const char kDxf3dFilter[] = "3D DXF Files (*.DXF)\0*.dxf\0";

const char kExportObjectTitle[] = "Export Zarvo! 3D Object...";

UINT gMsgFileNameOK = 0;
UINT gMsgLBSelChanged = 0;
// Set while the hook presses OK itself: the name it brings is refused.
uint8_t gPreviewPressingOk = 0;
// Set when that refusal came, i.e. the selected path is in the file buffer.
uint8_t gPreviewGotPath = 0;

// Clearing first drops the flags, hook, template and initial folder of the previous chooser, so a
// set-up must write its extra fields after this call. Filter and extension are kept as pointers,
// not copied, and have to outlive the dialog.
void SetUpRecord(HWND owner, const char* filter, const char* extension) {
    std::memset(&gOpenFileName, 0, sizeof gOpenFileName);
    gOpenFileName.lStructSize = OPENFILENAME_SIZE32;
    gOpenFileName.hwndOwner = owner;
    gOpenFileName.lpstrFilter = filter;
    gOpenFileName.nMaxFile = kFileBufferSize;
    gOpenFileName.nMaxFileTitle = kFileBufferSize;
    gOpenFileName.lpstrDefExt = extension;
}

enum DialogKind { kOpen, kSave };
// All bits set is no usable flag combination, so it can mean "leave Flags as the set-up wrote
// them".
constexpr DWORD kKeepFlags = ~DWORD(0);

// A show routine's row: filter null keeps the set-up's.
BOOL RunDialog(DialogKind kind, HWND owner, char* fileBuffer, char* titleBuffer, const char* filter,
               const char* title, DWORD flags) {
    gOpenFileName.hwndOwner = owner;
    gOpenFileName.lpstrFile = fileBuffer;
    gOpenFileName.lpstrFileTitle = titleBuffer;
    if (filter) gOpenFileName.lpstrFilter = filter;
    // Written even when null, which gives the system's standard caption and replaces a title
    // stored by the set-up.
    gOpenFileName.lpstrTitle = title;
    if (flags != kKeepFlags) gOpenFileName.Flags = flags;
    return kind == kOpen ? GetOpenFileName(&gOpenFileName) : GetSaveFileName(&gOpenFileName);
}

// The frame control's place in client coordinates of the dialog, ready for drawing on the dialog's
// own DC; an empty rectangle when the template has no such control.
RECT FrameRectInDialog(HWND dlg) {
    RECT r{0, 0, 0, 0};
    HWND frame = GetDlgItem(dlg, kPreviewFrameId);
    if (!frame) return r;
    GetWindowRect(frame, &r);
    // A RECT is two points in memory, so both corners are mapped from screen to dialog in one
    // call.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// RDW_UPDATENOW makes the dialog paint before this returns, so an old preview is erased at once
// and not at some later idle moment.
void RepaintNow(HWND dlg) {
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
void PaintPreviewBorder(HWND dlg) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    if (!dc) return;
    RECT outside = FrameRectInDialog(dlg);
    // One pixel outside the frame, so that filling and drawing the preview, both kept to the frame
    // itself, never cover the border.
    InflateRect(&outside, 1, 1);
    FrameRect(dc, &outside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(dlg, &ps);
}

// Reads the chosen file into a temporary layer and draws its wire frame,
// fitted, into the frame rectangle. The merge request of the Place Design
// Item command is suspended for the read and then given back, so that the
// command's own read after OK still goes into the current layer.
void DrawPreviewItem(HDC dc, const RECT& frame, const char* path) {
    uint8_t merge = gMergeOnRead;
    gPreviewLayer = CreateLayer("Preview", 1, 1, nullptr);
    if (gPreviewLayer) {
        gMergeOnRead = 0;
        gReadIntoPreview = 1;
        ReadDesignItemFile(path);
        float box[4];
        SeedBox2D(box);
        ComputeLayer2DBounds(gPreviewLayer, 0, box, 0, 0);
        // A box still at its seed means that no object widened it, as with an empty layer: nothing
        // is drawn, but the layer is still freed.
        if (box[0] != kBoxSeed) {
            // A margin of 5 units on each side. It also gives a flat drawing an extent: top and
            // bottom both 10 become 5 and 15, which FitPreviewBox accepts.
            box[0] -= 5.0f;
            box[1] -= 5.0f;
            box[2] += 5.0f;
            box[3] += 5.0f;
            float scale = 1.0f;
            POINT origin{0, 0};
            if (FitPreviewBox(box, frame, &scale, &origin)) {
                // The DC covers the whole dialog, so the clip keeps the drawing off the other
                // controls. SelectClipRgn works on a copy of the region, which is why the handle
                // is still deleted here.
                HRGN clip = CreateRectRgnIndirect(&frame);
                SelectClipRgn(dc, clip);
                POINT oldOrigin;
                SetViewportOrgEx(dc, origin.x, origin.y, &oldOrigin);
                gDrawToOutputDC = 1;
                gOutputDC = dc;
                gOutputScaleX = scale;
                gOutputScaleY = scale;
                DrawLayerObjects(dc, gPreviewLayer, &frame, DrawAll, nullptr);
                // Redirection ends right after the drawing, because ShowPreview releases this DC
                // and later output must not go to it.
                gDrawToOutputDC = 0;
                gOutputDC = nullptr;
                SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
                SelectClipRgn(dc, nullptr);
                DeleteObject(clip);
            }
        }
        FreeLayerObjects(gPreviewLayer);
        std::free(gPreviewLayer);
    }
    // Reached also when no layer could be made. Clearing the pointer matters after the free above,
    // since it is a global that would otherwise dangle.
    gPreviewLayer = nullptr;
    gReadIntoPreview = 0;
    gMergeOnRead = merge;
}

// Gets the full path of the selection by making the dialog handle OK as if clicked. SendMessage
// returns only when that is done, and by then the hook has refused the name and set
// gPreviewGotPath. The pressing flag is cleared at once so that the user's own OK is accepted.
void ShowPreview(HWND dlg) {
    gPreviewGotPath = 0;
    gPreviewPressingOk = 1;
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDOK)));
    gPreviewPressingOk = 0;
    // Should the OK have closed the dialog after all, there is no window left to draw on.
    if (!IsWindow(dlg)) return;

    // The preview uses the same global view as the design windows, so the user's view is saved,
    // replaced by tilt 20, turn 315 without perspective around the origin, and restored below.
    float centre[3] = {gViewCentre[0], gViewCentre[1], gViewCentre[2]};
    float tilt = gViewTilt, turn = gViewTurn;
    uint8_t perspective = gPerspectiveOn;
    gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
    gViewTilt = 20.0f;
    gViewTurn = 315.0f;
    gPerspectiveOn = 0;
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);

    HDC dc = GetDC(dlg);
    if (dc) {
        RECT frame = FrameRectInDialog(dlg);
        // The frame is filled in every case, grey while the preview is switched off, so no drawing
        // of an earlier selection stays when there is no path.
        FillRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(gPreviewEnabled ? WHITE_BRUSH : LTGRAY_BRUSH)));
        if (gPreviewEnabled && gPreviewGotPath && gOpenFileName.lpstrFile)
            DrawPreviewItem(dc, frame, gOpenFileName.lpstrFile);
        ReleaseDC(dlg, dc);
    }

    std::copy(centre, centre + 3, gViewCentre);
    gViewTilt = tilt;
    gViewTurn = turn;
    gPerspectiveOn = perspective;
    // The sines and cosines were overwritten too; they are computed again from the restored angles
    // instead of being saved.
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
}

}  // namespace

void InitDxfFileDialog(HWND owner) { SetUpRecord(owner, kDxfFilter, "dxf"); }

void InitDesignFileDialog(HWND owner) {
    SetUpRecord(owner, kDesignFilter, "ZOB");
    if (gUseLibraryFolder) gOpenFileName.lpstrInitialDir = gLibraryFolder;
}

void InitBmpFileDialog(HWND owner) {
    SetUpRecord(owner, kBmpFilter, "bmp");
    gOpenFileName.lpstrTitle = "Open Fotarix Image File";
}

void InitWmfFileDialog(HWND owner) { SetUpRecord(owner, kWmfFilter, "wmf"); }

void InitExportObjectDialog(HWND owner) {
    SetUpRecord(owner, kDesignFilter, "ZOB");
    gOpenFileName.hInstance = gInstance;
    gPreviewPainted = 0;
}

// The flags are set here and not in the show, which passes kKeepFlags. Without OFN_EXPLORER the
// dialog is the old-style one, whose hook sees the list box commands directly.
void InitPlaceItemDialog(HWND owner) {
    SetUpRecord(owner, kDesignFilter, "ZOB");
    gOpenFileName.hInstance = gInstance;
    gOpenFileName.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    gOpenFileName.lpfnHook = PreviewOpenHookProc;
    gOpenFileName.lpTemplateName = "OPENSYMBOL";
    // Registering the same strings as the dialog library yields the same message numbers. They
    // exist only at run time, so the hook compares them after its switch, and 0 stands for a
    // failed registration.
    gMsgFileNameOK = RegisterWindowMessage(FILEOKSTRING);
    gMsgLBSelChanged = RegisterWindowMessage(LBSELCHSTRING);
    gPreviewPainted = 0;
}

// OFN_CREATEPROMPT lets the user accept a name that does not exist yet, so a nonzero result is no
// proof that the file is there.
BOOL ShowOpenDesignDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kOpen, owner, fileBuffer, titleBuffer, nullptr, nullptr, OFN_CREATEPROMPT | OFN_HIDEREADONLY);
}

BOOL ShowSaveDesignDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kSave, owner, fileBuffer, titleBuffer, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
}

BOOL ShowExportDxf2dDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kSave, owner, fileBuffer, titleBuffer, kDxf2dFilter, "Export DXF (2D)",
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
}

BOOL ShowExportDxf3dDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kSave, owner, fileBuffer, titleBuffer, kDxf3dFilter, "Export DXF (3D)",
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
}

BOOL ShowExportBmpDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kSave, owner, fileBuffer, titleBuffer, kBmpFilter, "Export BMP", OFN_OVERWRITEPROMPT);
}

BOOL ShowExportWmfDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kSave, owner, fileBuffer, titleBuffer, kWmfFilter, "Export WMF", OFN_OVERWRITEPROMPT);
}

BOOL ShowExportObjectDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kSave, owner, fileBuffer, titleBuffer, kDesignFilter, kExportObjectTitle,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
}

BOOL ShowExportObjectDialogAlt(HWND owner, char* fileBuffer, char* titleBuffer) {
    return ShowExportObjectDialog(owner, fileBuffer, titleBuffer);
}

// Works only straight after InitPlaceItemDialog: filter, flags, hook and template all come from
// that set-up.
BOOL ShowPlaceItemDialog(HWND owner, char* fileBuffer, char* titleBuffer) {
    return RunDialog(kOpen, owner, fileBuffer, titleBuffer, nullptr, "Place Design Item...", kKeepFlags);
}

UINT_PTR CALLBACK PreviewOpenHookProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        CheckDlgButton(dlg, kPreviewCheckId, gPreviewEnabled ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == lst1) {
            RepaintNow(dlg);
            return 0;  // the dialog still fills the name and reports the selection
        }
        // Repainting draws just the border, so after switching on, a drawing appears with the next
        // selection.
        if (LOWORD(wParam) == kPreviewCheckId && HIWORD(wParam) == BN_CLICKED) {
            gPreviewEnabled = !gPreviewEnabled;
            CheckDlgButton(dlg, kPreviewCheckId, gPreviewEnabled ? BST_CHECKED : BST_UNCHECKED);
            RepaintNow(dlg);
            return 1;
        }
        return 0;
    case WM_PAINT:
        gPreviewPainted = 1;
        PaintPreviewBorder(dlg);
        return 1;
    default: break;
    }
    // Refuses the name only while ShowPreview presses OK; the nonzero answer keeps the dialog
    // open. A real OK falls through to 0 and is accepted.
    if (msg != 0 && msg == gMsgFileNameOK && gPreviewPressingOk) {
        gPreviewGotPath = 1;
        SetWindowLong(dlg, DWL_MSGRESULT, 1);
        return 1;
    }
    // Selections reported before the first paint, while the dialog is still being built, are
    // ignored.
    if (msg != 0 && msg == gMsgLBSelChanged && gPreviewPainted) {
        ShowPreview(dlg);
        return 1;
    }
    return 0;
}

bool FitPreviewBox(const float box[4], const RECT& frame, float* scale, POINT* origin) {
    float extentX = box[3] - box[1], extentY = box[2] - box[0];
    float width = float(frame.right - frame.left), height = float(frame.bottom - frame.top);
    // Written as negations so that a NaN extent is refused as well as a zero or negative one.
    if (!(extentX > 0.0f) || !(extentY > 0.0f)) return false;
    float s = std::min(width / extentX, height / extentY);
    *scale = s;
    // Adding 0.5 before floor rounds to the nearest pixel on both sides of zero. Box (-50, -100,
    // 50, 100) in a 200 by 200 frame at left 10, top 20: the scale is the smaller of 1 and 2, so x
    // = 10 + 0 + 100 = 110 and y = 20 + 50 + 50 = 120.
    origin->x = LONG(std::floor(frame.left + (width - extentX * s) / 2.0f - box[1] * s + 0.5f));
    origin->y = LONG(std::floor(frame.top + (height - extentY * s) / 2.0f - box[0] * s + 0.5f));
    return true;
}

// CF_INITTOLOGFONTSTRUCT makes the dialog start from these reset values and the face name left
// from last time.
BOOL ChooseTextFont(HWND owner) {
    gTextLogFont.lfHeight = -48;
    gTextLogFont.lfWeight = 0;
    gTextLogFont.lfItalic = 0;
    gTextLogFont.lfUnderline = 0;
    gTextLogFont.lfStrikeOut = 0;
    CHOOSEFONT cf;
    std::memset(&cf, 0, sizeof cf);
    cf.lStructSize = CHOOSEFONT_SIZE32;
    cf.hwndOwner = owner;
    cf.lpLogFont = &gTextLogFont;
    cf.Flags = CF_SCREENFONTS | CF_TTONLY | CF_INITTOLOGFONTSTRUCT | CF_ENABLETEMPLATE;
    cf.lpTemplateName = "FONT3D";
    cf.hInstance = gInstance;
    BOOL chosen = ChooseFont(&cf);
    // Overwrites the size picked in the dialog, so only the chosen face and style take effect.
    gTextLogFont.lfHeight = -200;
    return chosen;
}
