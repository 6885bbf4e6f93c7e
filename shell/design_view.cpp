/*
 * Runs the window in which a design is seen and edited: it turns mouse presses into selection
 * changes, drags, view navigation or a context menu, and frees the document when the window goes.
 * Window long 0 holds the DocumentContext pointer, and a press copies it into gActiveDocument
 * before a tool runs. For editing tools the path is hit test, selection change, measurement, then
 * a polling loop that lasts until the button is up, so a whole drag happens inside one button
 * message. The hit, the selection's boxes and the undo flags are put in globals before that loop
 * starts.
 */
#include "shell/design_view.h"

#include <cstdlib>
#include <cstring>

#include "editing/drag_protocol.h"
#include "editing/face_pick.h"
#include "editing/hit_testing.h"
#include "editing/undo.h"
#include "editing/wire_frame.h"
#include "library/symbol_bar.h"
#include "library/transform_dialogs.h"
#include "model/arrange.h"
#include "model/bounds.h"
#include "model/camera.h"
#include "model/common_properties.h"
#include "model/dispatch.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/selection.h"
#include "model/text_frames.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "render3d/face_records.h"
#include "render3d/navigation.h"
#include "shell/design_view_paint.h"
#include "shell/document_window.h"
#include "shell/keyboard.h"
#include "shell/readouts.h"
#include "shell/shell_state.h"
#include "shell/status_bar.h"
#include "shell/toolbar.h"
#include "shell/toolboxes.h"
#include "shell/view_state.h"

uint32_t gViewMessage = 0;
// Follows CaptureMouse and ReleaseMouse, so that a path which may already have given up the
// capture can call ReleaseHeldCapture again without effect.
uint32_t gMouseCaptured = 0;
// Projected bounds of the selection as they were when the last drag began: minimum in elements 0
// and 1, maximum in 2 and 3.
float gSelectionRect2D[4] = {0, 0, 0, 0};

namespace {

// With this value in gCurrentTool, TrackToolDrag leaves before it touches the selection or the
// undo state.
constexpr uint16_t kNoTool = 0xFFFF;

void CreateView(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    // The null brush leaves the inside of drawn shapes unfilled, and transparent mode keeps text
    // from painting its background. Both outlast ReleaseDC only where the window class keeps its
    // own DC.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    ReleaseDC(hwnd, dc);
    RECT client;
    GetClientRect(hwnd, &client);
    // Minus a quarter of the client height in whole pixels: a height of 400 gives -100.
    gViewCentre[1] = float(-(client.bottom / 4));
}

void DestroyView(HWND hwnd) {
    // The window owns its context, so closing it frees the document. The globals and the window
    // slot are cleared as well, because they would otherwise keep pointing at freed memory or a
    // dead window.
    auto* context = reinterpret_cast<DocumentContext*>(GetWindowLong(hwnd, 0));
    if (context) {
        FreeDocumentContext(context);
        if (gActiveDocument == context) gActiveDocument = nullptr;
    }
    if (gActiveDesignView == hwnd) gActiveDesignView = nullptr;
    SetWindowLong(hwnd, 0, 0);
}

void CaptureMouse(HWND view) {
    gMouseCaptured = 1;
    SetCapture(view);
}

void ReleaseMouse() {
    gMouseCaptured = 0;
    ReleaseCapture();
}

// Only when the drag's capture is still held.
void ReleaseHeldCapture() {
    if (gMouseCaptured) ReleaseMouse();
}

// The press lies on one of the origin markers the view shows: its 8 x 8 box.
bool OnOriginMarker(const DesignSettings* settings, int32_t x, int32_t y) {
    const uint16_t view = GetCurrentViewCommand();
    // A marker is left out in the two views named beside it, so a press at its projected place
    // there counts as an ordinary press.
    const float x0 = settings->gridOriginX, y0 = settings->gridOriginY, z0 = settings->gridOriginZ;
    const struct {
        float x, y, z;
        bool shown;
    } markers[3] = {
        {0, y0, z0, view != CmdViewFront && view != CmdViewBack},
        {x0, y0, 0, view != CmdViewLeft && view != CmdViewRight},
        {0, y0, 0, view != CmdViewTop && view != CmdViewBottom},
    };
    for (const auto& m : markers) {
        if (!m.shown) continue;
        // The projection overwrites its arguments, so it works on copies of the constant table's
        // values.
        float px = m.x, py = m.y, pz = m.z;
        ProjectModelPoint(&px, &py, &pz);
        // Adding 0.5 rounds the centre to a pixel; right and bottom are exclusive. A centre at
        // 100.2 gives 96 to 104, so x from 96 to 103 hits, eight pixels.
        const int16_t left = int16_t(px + 0.5f - 4.0f), top = int16_t(py + 0.5f - 4.0f);
        const int16_t right = int16_t(px + 0.5f + 4.0f), bottom = int16_t(py + 0.5f + 4.0f);
        if (x >= left && x < right && y >= top && y < bottom) return true;
    }
    return false;
}

// What the press hit, into the record's hit byte.
void HitTestPress(const DesignSettings* settings, LayerRecord* first, HitRecord* hit) {
    bool found;
    // Wire frame, or a missing face list, leaves only the objects to test, in two passes of which
    // the second runs only if the first finds nothing. Otherwise faces are tried first and one
    // object pass is the fallback.
    if (settings->renderStyle == StyleWireFrame || !gFaceList) {
        found = HitTestObjects(first, hit, 1, nullptr, 0) || HitTestObjects(first, hit, 0, nullptr, 0);
    } else {
        uint16_t side = 0;
        found = PickFace(gFaceList, hit, &side) || HitTestObjects(first, hit, 1, nullptr, 0);
    }
    hit->hit = found ? 1 : 0;
}

// A press that hit something changes the selection unless it hit what is
// selected already (without Shift); a change ends the press without a drag.
bool SelectWhatWasHit(LayerRecord* first, const HitRecord* hit, bool shift, uint8_t mode) {
    // Exactly one kind of hit is acted on, with face before vertex before edge. Each also needs
    // its pointers, so a flag without its object or points is passed over.
    const bool face = hit->faceHit && hit->object;
    const bool vertex = !face && hit->vertexHit && hit->point;
    const bool edge = !face && !vertex && hit->edgeHit && hit->point && hit->secondPoint;
    if (!face && !vertex && !edge) return true;  // a box handle of the selection
    // An edge counts as selected only when both of its end points are.
    const bool selected = face     ? IsObjectSelected(hit->object)
                          : vertex ? hit->point->selected != 0
                                   : hit->point->selected && hit->secondPoint->selected;
    // The old selection is dropped only for a plain press on something new. A plain press on a
    // selected item keeps everything selected, so that several objects can be dragged together;
    // with Shift the item is toggled and no drag follows.
    if (!shift && !selected) SetSelectionAll(first, SelDeselect, 1);
    if (selected && !shift) return true;
    if (face)
        SetObjectSelection(GetTopGroup(hit->object), mode, 1);
    else if (vertex)
        SelectObjectPoint(hit->point, hit->object, mode, 1);
    else
        SelectObjectPointPair(hit->point, hit->secondPoint, hit->object, mode, 1);
    return false;
}

// The first three values are minimums and the last three maximums. One axis still at its limit,
// such as a minimum of 30000, is enough to make the box empty.
bool IsEmptyBox3D(const float box[6]) {
    return box[0] >= 30000 || box[1] >= 30000 || box[2] >= 30000 || box[3] <= -30000 ||
           box[4] <= -30000 || box[5] <= -30000;
}

bool IsEmptyBox2D(const float box[4]) {
    return box[0] >= 30000 || box[1] >= 30000 || box[2] <= -30000 || box[3] <= -30000;
}

// The readouts and the projected size of the selection.
void MeasureSelection(DesignSettings* settings, LayerRecord* first, float box3[6], float box2[4]) {
    // The box is seeded first because the bounds pass widens it; if nothing is selected it stays
    // empty and the readouts become zero instead of a huge negative size. Both boxes are also
    // results, which TrackToolDrag copies into the globals for the drag.
    SeedBox3D(box3);
    ComputeLayers3DBounds(first, 1, box3, IsPointSelectionMode());
    if (IsEmptyBox3D(box3)) {
        gReadoutValues[0] = gReadoutValues[1] = gReadoutValues[2] = 0.0f;
    } else {
        // The first readout is the extent along the second axis and the second readout that along
        // the first; the 2D sizes below are swapped in the same way.
        gReadoutValues[0] = ModelToDisplay(box3[4] - box3[1], settings, 0);
        gReadoutValues[1] = ModelToDisplay(box3[3] - box3[0], settings, 0);
        gReadoutValues[2] = ModelToDisplay(box3[5] - box3[2], settings, 0);
    }
    ShowPositionReadout(gReadoutValues[0], gReadoutValues[1], gReadoutValues[2]);
    SeedBox2D(box2);
    ComputeLayersProjectedBounds(first, 1, box2, 0);
    if (IsEmptyBox2D(box2)) {
        gSelectionSize2D[0] = gSelectionSize2D[1] = 0.0f;
    } else {
        gSelectionSize2D[0] = ModelToDisplay(box2[3] - box2[1], settings, 1);
        gSelectionSize2D[1] = ModelToDisplay(box2[2] - box2[0], settings, 1);
    }
}

// The settings' common properties from the selected objects.
void RefreshCommonProperties(DesignSettings* settings, LayerRecord* first) {
    CommonPropertiesRecord record;
    InitCommonProperties(settings, &record);
    // The merge pass is handed the settings, not the local record, so the starting values must be
    // in the settings before it runs. The merged result is then copied back for the call below.
    std::memcpy(&settings->commonProperties, &record, sizeof record);
    ApplyToAllLayers(first, 1, OpMergeCommonProperties, settings);
    std::memcpy(&record, &settings->commonProperties, sizeof record);
    NotifyCommonPropertiesNop(&record);
}

void AppendItem(HMENU menu, UINT id, const char* text) { AppendMenu(menu, MF_STRING, id, text); }
void AppendSeparator(HMENU menu) { AppendMenu(menu, MF_SEPARATOR, 0, nullptr); }

// The context menu of a right press: the view options, or the edit menu
// while something is selected.
void ShowContextMenu(HWND view, LPARAM lParam) {
    // LOWORD and HIWORD are unsigned; the cast restores the sign, so 0xFFF6 becomes -10 and not
    // 65526. The caller must have checked gActiveDocument and gFrameWnd.
    POINT at = {int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
    ClientToScreen(view, &at);
    // The counting pass adds to globals, so they are zeroed before it, and again once the result
    // is taken so that no count is left behind.
    gSelectedCount = gSingleOutlineCount = 0;
    ApplyToSelectedObjects(gActiveDocument->firstLayer, OpCountSelected, nullptr);
    const bool selected = gSelectedCount > 0;
    gSelectedCount = gSingleOutlineCount = 0;
    HMENU menu = selected ? CreateSelectionMenu() : CreateViewOptionsMenu();
    if (!menu) return;
    // The frame owns the menu, so the chosen item arrives there as WM_COMMAND and not in this
    // window.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, gFrameWnd, nullptr);
    DestroyMenu(menu);
}

// EN_UPDATE of a text frame's EDIT: the frame follows its text.
bool FitTextFrameToEdit(HWND edit) {
    // False means the EDIT belongs to no text frame, and the message then goes on to default
    // handling.
    ObjectRecord* frame = FindTextFrameByEdit(edit, 0);
    if (!frame) return false;
    AutoSizeTextFrame(frame);
    return true;
}

}  // namespace

// The caller owns the returned menu and must destroy it; null means it could not be created. The
// viewing direction and the projection are ticked independently, so two items can carry a tick.
HMENU CreateViewOptionsMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendItem(menu, 5028, "Reset View");
    AppendSeparator(menu);
    AppendItem(menu, CmdViewOrthographic, "Orthographic");
    AppendItem(menu, CmdViewPerspective, "Perspective");
    AppendSeparator(menu);
    AppendItem(menu, CmdViewTop, "2D Top View");
    AppendItem(menu, CmdViewBottom, "2D Bottom View");
    AppendItem(menu, CmdViewFront, "2D Front View");
    AppendItem(menu, CmdViewBack, "2D Back View");
    AppendItem(menu, CmdViewLeft, "2D Left View");
    AppendItem(menu, CmdViewRight, "2D Right View");
    const uint16_t view = GetCurrentViewCommand();
    if (view >= CmdViewTop && view <= CmdViewBack) CheckMenuItem(menu, view, MF_BYCOMMAND | MF_CHECKED);
    CheckMenuItem(menu, gPerspectiveOn ? CmdViewPerspective : CmdViewOrthographic, MF_BYCOMMAND | MF_CHECKED);
    return menu;
}

// Ownership and the null result are as for CreateViewOptionsMenu. One of the two tool sets is
// ticked, following gShow3DTools.
HMENU CreateSelectionMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendItem(menu, 5028, "Reset View");
    AppendSeparator(menu);
    AppendItem(menu, 5258, "2D Design Tools");
    AppendItem(menu, 5259, "3D Design Tools");
    AppendSeparator(menu);
    AppendItem(menu, 18, "Cut");
    AppendItem(menu, 19, "Copy");
    AppendItem(menu, 20, "Paste");
    AppendItem(menu, 5199, "Clear");
    AppendSeparator(menu);
    AppendItem(menu, 5006, "Duplicate");
    AppendItem(menu, 5003, "Select All");
    AppendSeparator(menu);
    AppendItem(menu, 5025, "Group");
    AppendItem(menu, 5026, "Ungroup");
    CheckMenuItem(menu, gShow3DTools ? 5259 : 5258, MF_BYCOMMAND | MF_CHECKED);
    return menu;
}

// Maps the tool in use at the press to the undo action stored in the document. A tool that yields
// UndoNone, such as 203, can still drag, but TrackToolDrag clears the undo state afterwards.
int16_t GetToolUndoAction(uint16_t tool) {
    switch (tool) {
        case 200: return UndoMove;
        case 265: return UndoPointMove;
        case 264: return UndoResize;
        case 202: return UndoSkew;
        case 201: return UndoRotate;
        case 300: return UndoRectangle;
        case 301: return UndoOval;
        case 303: return UndoPolygon;
        case 302: return UndoMultigon;
        case 306: return UndoArc;
        case 308: return UndoLine;
        case 309: return UndoSpline;
        default: return UndoNone;
    }
}

void RunViewDragLoop(HDC dc, HWND view, int32_t x, int32_t y) {
    // A click released before this point starts no drag at all, so BeginViewDrag and EndViewDrag
    // are called as a pair or not at all.
    if (!dc || !view || !IsMouseButtonDown()) return;
    BeginViewDrag(x, y);
    POINT current = {x, y}, previous = current;
    while (IsMouseButtonDown()) {
        previous = current;
        GetWindowCursorPos(view, &current);
        ContinueViewDrag(current.x, current.y, previous.x, previous.y);
        YieldPoll();
    }
    // The cursor is read once more after the release, so that the drag ends at the latest position
    // and not at the last one polled.
    previous = current;
    GetWindowCursorPos(view, &current);
    EndViewDrag(current.x, current.y, previous.x, previous.y);
}

void TrackToolDrag(HDC dc, HWND view, int32_t x, int32_t y, UINT message) {
    if (!view || !dc || !gActiveDocument || gCurrentTool == kNoTool) return;
    DocumentContext* document = gActiveDocument;
    DesignSettings* settings = document->settings;
    if (!settings) {
        ReleaseHeldCapture();
        return;
    }
    // The high bit tells whether Shift is down now; the full value also goes into the hit record
    // as keyState.
    const SHORT shiftState = GetAsyncKeyState(VK_SHIFT);
    const bool shift = (shiftState & 0x8000) != 0;
    const uint8_t mode = shift ? SelToggle : SelSelect;
    const uint16_t tool = gCurrentTool;
    LayerRecord* first = document->firstLayer;
    // This has to come before the deselection below, since the pass visits only selected objects.
    if (tool == 261)
        ApplyToSelectedObjects(first, OpDeleteEmptyText, nullptr);
    else
        EndTextFrameEditing();

    auto* hit = static_cast<HitRecord*>(std::calloc(1, sizeof(HitRecord)));
    if (hit) {
        hit->pixelX = x;
        hit->pixelY = y;
        hit->keyState = uint16_t(shiftState);
    }
    // Tools outside 200 to 203 drop the selection and go straight to the drag. For the others, a
    // press on an origin marker leaves the selection alone, and a press on empty space clears it
    // unless Shift is down; both still drag.
    bool drag = true;
    if (tool < 200 || tool > 203) {
        SetSelectionAll(first, SelDeselect, 1);
    } else if (first && hit && !OnOriginMarker(settings, x, y)) {
        HitTestPress(settings, first, hit);
        if (!hit->hit) {
            if (!shift) SetSelectionAll(first, SelDeselect, 1);
        } else {
            drag = SelectWhatWasHit(first, hit, shift, mode);
        }
        // A double click on an object opens the size dialog in place of a drag, after the
        // selection has been updated for the press.
        if ((message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK) && hit->object) {
            ShowObjectSizeDialog(gCurrentTool);
            InvalidateDesignView();
            drag = false;
        }
    }
    if (!first) {
        ReleaseHeldCapture();
        std::free(hit);
        return;
    }
    float box3[6], box2[4];
    // Measured after the selection change, so the boxes describe what the drag will act on.
    MeasureSelection(settings, first, box3, box2);
    if (drag) {
        std::memcpy(gSelectionRect2D, box2, sizeof box2);
        std::memcpy(gSelectionBox, box3, sizeof box3);
        const int16_t action = GetToolUndoAction(tool);
        ClearUndoState();
        document->undoAction = action;
        document->undone = 0;
        // Zeroed before the loop so that a nonzero value afterwards means the drag recorded
        // something to undo. If it is still zero, as after a plain click, the undo state is
        // dropped again.
        gUndoPending = 0;
        gUndoObject = nullptr;
        if (hit) {
            // The record is copied because the allocated one is freed at the end. If that
            // allocation failed, the drag still runs with a record holding just the position and
            // keys.
            gHitRecord = *hit;
        } else {
            gHitRecord = HitRecord{};
            gHitRecord.pixelX = x;
            gHitRecord.pixelY = y;
            gHitRecord.keyState = uint16_t(shiftState);
        }
        RunViewDragLoop(dc, view, x, y);
        if (action == UndoNone || !gUndoPending) ClearUndoState();
    } else {
        ForgetTransformUndo();
        ReleaseHeldCapture();
    }
    RefreshCommonProperties(settings, first);
    std::free(hit);
}

void TrackPanTool(HWND view) {
    if (!view || !gActiveDocument || !gFrameWnd) return;
    POINT last;
    GetWindowCursorPos(gFrameWnd, &last);
    HWND hBar = gActiveDocument->hScrollBar, vBar = gActiveDocument->vScrollBar;
    if (!hBar || !vBar) return;
    while (IsMouseButtonDown()) {
        POINT now;
        GetWindowCursorPos(gFrameWnd, &now);
        // The bars move against the mouse, so that the drawing follows it: from x 100 to 110 the
        // horizontal bar is given -10.
        if (now.x != last.x) ScrollViewBarBuffered(hBar, view, 0, last.x - now.x, 1);
        if (now.y != last.y) ScrollViewBarBuffered(vBar, view, 1, last.y - now.y, 1);
        last = now;
        YieldPoll();
    }
}

void HandleViewMouseDown(HDC dc, HWND view, UINT message, LPARAM lParam) {
    if (!dc || !view || !gActiveDocument || !gActiveDocument->settings) return;
    // The press also ends context help mode; the toolbar is repainted to match, and the press then
    // goes on to the tool.
    if (gContextHelpMode) {
        gContextHelpMode = 0;
        if (gToolbarWnd) InvalidateRect(gToolbarWnd, nullptr, TRUE);
    }
    // Kept because controlled walking and flying start only when the press lands in the view that
    // was already active; continuous navigation has no such condition.
    HWND previous = gActiveDesignView;
    gActiveDesignView = view;
    gActiveDocument = reinterpret_cast<DocumentContext*>(GetWindowLong(view, 0));
    if (!gActiveDocument || !gActiveDocument->settings) return;
    DesignSettings* settings = gActiveDocument->settings;
    switch (gCurrentTool) {
        case 204:
            CaptureMouse(view);
            TrackPanTool(view);
            ReleaseMouse();
            InvalidateDesignView();
            return;
        case ToolZoom:
            CaptureMouse(view);
            ZoomWithMouse();
            ReleaseMouse();
            return;
        case ToolWalkThrough:
            CaptureMouse(view);
            if (settings->navigationOption == NavContinuous) WalkContinuous();
            else if (previous == view) WalkControlled();
            else gActiveDesignView = previous;
            ReleaseMouse();
            return;
        case ToolFlyAround:
        case ToolLookAround:
            CaptureMouse(view);
            if (settings->navigationOption == NavContinuous) FlyAroundContinuous();
            else if (previous == view) FlyAroundControlled();
            else gActiveDesignView = previous;
            // Copies the view angles from the globals into the document's settings once flying or
            // looking around has ended.
            settings->cameraTilt = gViewTilt;
            settings->cameraTurn = gViewTurn;
            ReleaseMouse();
            return;
        default: break;
    }
    POINT at = {int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
    // Tools work in the DC's logical units, so the client pixels are converted before the drag.
    DPtoLP(dc, &at, 1);
    CaptureMouse(view);
    TrackToolDrag(dc, view, at.x, at.y, message);
    ReleaseHeldCapture();
}

// Accepts null. It leaves gActiveDocument and the window slot alone, so the caller must clear
// those, as DestroyView does.
void FreeDocumentContext(DocumentContext* context) {
    if (!context) return;
    // Undo state that belongs to this document is cleared while its objects still exist.
    if (context == gUndoDocument) ClearUndoState();
    LayerRecord* layer = context->firstLayer;
    while (layer) {
        // The link is read before the layer that holds it is freed.
        LayerRecord* next = layer->next;
        FreeLayerObjects(layer);
        std::free(layer);
        layer = next;
    }
    std::free(context->settings);
    std::free(context->filePath);
    std::free(context);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    gViewMessage = msg;
    switch (msg) {
        case WM_CREATE: CreateView(hwnd); return 0;
        case WM_PAINT: PaintDesignViewMessage(hwnd); return 0;
        case WM_DESTROY: DestroyView(hwnd); break;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        case WM_MOUSEMOVE:
            ClearHotButtons();
            // The status help is reset only if something else is showing, which spares a redraw on
            // each mouse move.
            if (gLastStatusId != -1) ShowStatusHelp(-1);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            // The flag uses up exactly one press, double clicks included, and is then cleared.
            if (gSwallowNextClick) {
                gSwallowNextClick = 0;
                return 0;
            }
            HDC dc = GetDC(hwnd);
            HandleViewMouseDown(dc, hwnd, msg, lParam);
            ReleaseDC(hwnd, dc);
            return 0;
        }
        case WM_RBUTTONDOWN:
            if (!gActiveDocument || !gFrameWnd || !gActiveDocument->settings) break;
            ShowContextMenu(hwnd, lParam);
            return 0;
        case WM_COMMAND:
            // The high word of wParam is the notification code and lParam the EDIT's handle.
            if (HIWORD(wParam) == EN_UPDATE && FitTextFrameToEdit(reinterpret_cast<HWND>(lParam))) return 0;
            break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
