/*
 * Carries out a frame command by changing the active document's settings and the shared
 * projection, toolbox and catalogue globals, then repainting the windows that show them. An id is
 * offered first to the handlers that can do without settings and then, if the active document has
 * settings, to those that work on them. Several handlers reach another command by sending its id
 * to the frame and waiting for the result. Handling therefore nests, and the order of a send and
 * the assignments around it decides which values remain at the end.
 */
#include "shell/view_commands.h"

#include <algorithm>
#include <cmath>

#include "editing/undo.h"
#include "editing/wire_frame.h"
#include "editing/zoom.h"
#include "library/hidden_dialogs.h"
#include "library/layer_dialog.h"
#include "library/settings_dialogs.h"
#include "library/symbol_bar.h"
#include "model/camera.h"
#include "model/design_reader.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/selection.h"
#include "render3d/render_window.h"
#include "render3d/scene_render.h"
#include "shell/child_windows.h"
#include "shell/document_window.h"
#include "shell/edit_commands.h"
#include "shell/frame.h"
#include "shell/menu_state.h"
#include "shell/pointer_tool.h"
#include "shell/shell_state.h"
#include "shell/toolboxes.h"
#include "shell/view_state.h"

// The 2D ids and angles here are repeated in the table of GetCurrentViewCommand. An angle changed
// in one place only would make that function report the flat view as the orthographic one.
const ViewAngle kViewAngles[6] = {
    {5149, 5225, 2, 90.0f, 0.0f},  {5150, 5226, 2, 270.0f, 0.0f}, {5151, 5227, 3, 0.0f, 270.0f},
    {5152, 5228, 3, 0.0f, 90.0f},  {5153, 5229, 1, 0.0f, 0.0f},   {5154, 5230, 1, 0.0f, 180.0f},
};

namespace {

enum : uint16_t {
    CmdResetView = 5028,
    CmdPositionReadouts = 5071,
    CmdStyleWireFrame = 5163,
    CmdStyleOutline = 5164,
    CmdStyleShadedColors = 5167,
    CmdStyleTextured = 5224,
    CmdViewModeWireFrame = 5210,
    CmdViewModeRender = 5211,
    CmdObjectSelection = 5249,
    CmdRenderFinalQuality = 5285,
    CmdRenderSeethra = 5325,
};

// Valid only while HandleViewCommand runs, which sets it and puts the outer value back afterwards.
HWND gFrame = nullptr;  // the frame of the command being handled

// SendMessage returns only after the frame has dealt with the command, so callers can rely on its
// effects, and values assigned after the call replace those the command stored.
void Send(uint16_t id) { SendMessage(gFrame, WM_COMMAND, id, 0); }

DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

void InvalidateToolbar() {
    if (gToolbarWnd) InvalidateRect(gToolbarWnd, nullptr, FALSE);
}

// UpdateWindow paints before this returns, so a global changed just for one redraw can be restored
// straight afterwards, as ShowViewAngle does.
void RedrawNow(HWND window) {
    if (!window) return;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// For toolboxes, whose buttons are child windows: they must be named in the redraw to be painted
// along with their parent.
void RedrawWithChildrenNow(HWND window) {
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void InvalidateReadoutBar() {
    if (gReadoutBar) RedrawWindow(gReadoutBar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Extents read from a file may be equal or crossed: such a zoom is not stored.
void SetZoomRatio(DesignSettings* settings, float numerator, float divisor) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // divisors. Extents of 100 and 100 give 0, and the old zoom stays.
    if (!(divisor > 0.0f)) return;
    const float zoom = numerator / divisor;
    // A very small divisor can still overflow the quotient to infinity, which must not reach the
    // settings.
    if (std::isfinite(zoom)) settings->zoom = zoom;
}

// Gives 0 by 0 when there is no design view.
SIZE ViewClientSize() {
    RECT client = {0, 0, 0, 0};
    if (gActiveDesignView) GetClientRect(gActiveDesignView, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// The origin-marker flag of a drawing plane: 24 floor, 25 front, 26 side.
uint8_t* PlaneMarker(DesignSettings* settings, int16_t plane) {
    // Planes other than 1 and 2 all fall to the X marker, so the caller gets a usable pointer for
    // any value.
    switch (plane) {
        case 1: return &settings->originMarkerZ;
        case 2: return &settings->originMarkerY;
        default: return &settings->originMarkerX;
    }
}

// Serves both commands of a row: they share the plane, zoom and angles and differ in the
// perspective flag and in what happens to the design toolbox.
void ShowViewAngle(const ViewAngle& view, bool threeD) {
    ResetToPointerTool(1);
    if (DesignSettings* settings = Settings()) {
        settings->drawingPlane = view.plane;
        *PlaneMarker(settings, view.plane) = 1;
        // The toolbar paints its 2D state for this redraw.
        const uint8_t show3DTools = gShow3DTools;
        // The flag is cleared only for the length of this synchronous redraw. An ordinary
        // invalidate would paint after the flag had been restored and show the 3D state.
        gShow3DTools = 0;
        RedrawNow(gToolbarWnd);
        gShow3DTools = show3DTools;
        // Zoom is the view's width over the width of the extents: 800 pixels over extents from 0
        // to 400 store 2.
        if (gActiveDesignView)
            SetZoomRatio(settings, float(ViewClientSize().cx), settings->extentRight - settings->extentLeft);
    }
    gViewTilt = view.tilt;
    gViewTurn = view.turn;
    gPerspectiveScale = 1.0f;
    if (threeD) {
        gPerspectiveOn = 1;
    } else {
        gPerspectiveOn = 0;
        // A 2D view also takes the design toolbox back to its 2D tools; a camera view leaves the
        // toolbox as it is.
        if (gShow3DTools && gDesignToolbox) {
            gShow3DTools = 0;
            RedrawWithChildrenNow(gDesignToolbox);
        }
    }
    // Comes after the new zoom is stored, because the vertical offset is computed from the scaled
    // grid origin. CenterDesignInView sets the other two components of the view centre.
    SetViewCentreY();
    CenterDesignInView();
}

void ForgetViewLayer() {
    if (gActiveDocument) gActiveDocument->viewLayer = nullptr;
}

// Turns the view to the camera angles kept in the settings and takes up the saved 3D zoom, or uses
// zero angles when there are no settings.
void ShowPerspective() {
    ResetToPointerTool(1);
    if (DesignSettings* settings = Settings()) {
        gViewTilt = settings->cameraTilt;
        gViewTurn = settings->cameraTurn;
        settings->zoom = gSaved3DZoom;
    } else {
        gViewTilt = gViewTurn = 0.0f;
    }
    // With this scale and perspective on, GetCurrentViewCommand answers CmdView3D, whichever of
    // the two ids led here.
    gPerspectiveScale = 1.0f;
    gPerspectiveOn = 1;
    CenterDesignInView();
    // CenterDesignInView returns early without settings or a design view, so the two components
    // are cleared here for that case too.
    gViewCentre[0] = gViewCentre[2] = 0.0f;
    ForgetViewLayer();
    SetViewCentreY();
    InvalidateDesignView();
}

void ShowOrthographic() {
    ResetToPointerTool(1);
    if (DesignSettings* settings = Settings()) settings->zoom = gSaved3DZoom;
    // Fixed angles, not the camera's. They match none of the six flat views, so
    // GetCurrentViewCommand reports CmdViewOrthographic for them.
    gViewTilt = 20.0f;
    gViewTurn = 330.0f;
    gPerspectiveScale = 1.0f;
    gPerspectiveOn = 0;
    ActivateViewLayer(nullptr);
    CenterDesignInView();
    ForgetViewLayer();
    SetViewCentreY();
    InvalidateDesignView();
}

// The saved zoom and the camera angles must be stored before the perspective command is sent,
// since ShowPerspective copies them into the current view. Sent first, it would bring back the old
// camera.
void ResetView() {
    if (DesignSettings* settings = Settings()) {
        gSaved3DZoom = 1.0f;
        settings->zoom = 1.0f;
        settings->cameraTilt = 20.0f;
        settings->cameraTurn = 330.0f;
    }
    Send(CmdViewPerspective);
    CenterDesignInView();
    InvalidateReadoutBar();
}

void ZoomToFit() {
    DesignSettings* settings = Settings();
    if (!settings || !gActiveDesignView) return;
    // The longer side of the extents is fitted to the view's height with 20 units to spare.
    // Extents of 300 by 180 in a view 640 pixels high give 640 / 320, a zoom of 2.
    const float size = std::max(settings->extentBottom - settings->extentTop,
                                settings->extentRight - settings->extentLeft);
    // The reset stores a zoom of 1, so it has to run before the fitted zoom is set.
    Send(CmdResetView);
    SetZoomRatio(settings, float(ViewClientSize().cy), size + 20.0f);
    InvalidateDesignView();
}

// The catalogue of textures has no meaning in the plain rendering styles.
void ShowColoursInsteadOfTextures() {
    if (gCatalogueKind != 2) return;
    gCatalogueKind = 1;
    RedrawNow(gSymBarWnd);
    FillSymbolBarSwatches();
}

// Brings the view mode into line with the style first: mode 1 for wire frame, mode 2 for the
// others. The mode command is sent only when the mode differs, and the style is stored after it.
void SetStyle(DesignSettings* settings, uint16_t id) {
    switch (id) {
        case CmdStyleWireFrame:
            if (settings->viewMode != 1) Send(CmdViewModeWireFrame);
            gSeeThrough = 0;
            settings->renderStyle = 1;
            break;
        case CmdStyleTextured:
            gSeeThrough = 0;
            if (settings->viewMode != 2) Send(CmdViewModeRender);
            settings->renderStyle = 6;
            break;
        default:  // 5164-5167: styles 2-5
            if (settings->viewMode != 2) Send(CmdViewModeRender);
            ShowColoursInsteadOfTextures();
            // Counts on from the outline style: 5166 - 5164 + 2 stores style 4.
            settings->renderStyle = int16_t(id - CmdStyleOutline + 2);
            break;
    }
    InvalidateToolbar();
    if (id == CmdStyleWireFrame || id == CmdStyleTextured || id == CmdStyleOutline) {
        UpdateFrameMenus();
        RedrawViewStrip();
    }
    InvalidateDesignView();
}

// Switching on sends the textured command first, because SetStyle clears gSeeThrough and stores
// style 6; the flag and style 7 must follow it to last. Switching off ends in style 6, which the
// textured command stores over the 5.
void ToggleSeeThrough(DesignSettings* settings) {
    if (gSeeThrough) {
        gSeeThrough = 0;
        settings->renderStyle = 5;
        Send(CmdStyleTextured);
    } else {
        Send(CmdStyleTextured);
        gSeeThrough = 1;
        settings->renderStyle = 7;
        // Sent again although the mode is already 2, so that the view is invalidated after style 7
        // is in place.
        Send(CmdViewModeRender);
    }
    RedrawNow(gToolbarWnd);
}

// Leaves renderStyle alone, so the sender chooses the style. The grid mode is dropped here, and
// ToggleGridMode goes back to mode 1 before it sets one.
void EnterRenderingMode(DesignSettings* settings) {
    settings->gridMode = 0;
    settings->viewMode = 2;
    RedrawNow(gSymBarWnd);
    // Point selection is not carried into rendering mode; the frame is asked to change to object
    // selection.
    if (gPointSelectionMode) Send(CmdObjectSelection);
    InvalidateDesignView();
}

// Renders twice, the second time with gFinalQuality set. The flag is cleared again at once so that
// later renderings are ordinary ones. Nothing happens in wire frame style or without a render
// window.
void RenderFinalQuality() {
    const DesignSettings* settings = Settings();
    if (!gRenderWnd || !settings || settings->renderStyle == 1) return;
    RenderScene3D(gFrame, nullptr, 0);
    gFinalQuality = 1;
    RenderScene3D(gFrame, nullptr, 1);
    gFinalQuality = 0;
}

// Switches on the marker of the new plane but leaves those of the other planes as they were. The
// undo state is discarded with the change.
void SetDrawingPlane(DesignSettings* settings, int16_t plane) {
    settings->drawingPlane = plane;
    *PlaneMarker(settings, plane) = 1;
    RedrawNow(gToolbarWnd);
    InvalidateDesignView();
    ClearUndoState();
}

// The marker of the active drawing plane stays on.
void ToggleOriginMarker(DesignSettings* settings, int16_t plane) {
    // With drawing plane 2 active, toggling plane 2 always leaves its marker at 1, while the
    // marker of plane 1 goes from 1 to 0 and back.
    uint8_t* flag = PlaneMarker(settings, plane);
    *flag = *flag && settings->drawingPlane != plane ? 0 : 1;
    InvalidateDesignView();
}

// Choosing the mode that is already set turns the grid off; choosing another one turns it on in
// that mode.
void ToggleGridMode(DesignSettings* settings, uint16_t mode) {
    if (settings->viewMode != 1) Send(CmdViewModeWireFrame);
    if (settings->gridMode == mode) {
        settings->gridVisible = 0;
        settings->gridMode = 0;
    } else {
        settings->gridVisible = 1;
        settings->gridMode = mode;
    }
    InvalidateToolbar();
    // The mode is read afresh, since the command sent above may have changed it.
    if (settings->viewMode == 1) InvalidateDesignView();
}

// The flag must belong to the active document's settings, because that document's toolbar is the
// one repainted. Snapping passes false for redrawView and leaves the view unpainted.
void ToggleGridSwitch(DesignSettings* settings, uint8_t* flag, bool redrawView) {
    *flag = *flag ? 0 : 1;
    if (redrawView) InvalidateDesignView();
    if (settings->redrawToolbar && gActiveDocument->toolbarWnd)
        InvalidateRect(gActiveDocument->toolbarWnd, nullptr, TRUE);
}

// Holds the address of the window global, not its value, so that the handle is looked up when the
// command runs. The bit is the toolbox's place in gToolboxVisibility.
struct ToolboxSwitch {
    uint16_t id;
    HWND* box;
    uint32_t bit;
};

// Two ids may name the same toolbox; both rows must then carry the same bit, or one command would
// not see what the other did.
const ToolboxSwitch kToolboxSwitches[] = {
    {5067, &gSelectToolbox, 1},  {5080, &gSelectToolbox, 1},   {5068, &gDesignToolbox, 2},
    {5081, &gDesignToolbox, 2},  {5070, &gViewingToolbox, 8},  {5083, &gViewingToolbox, 8},
    {5234, &gArrangeToolbox, 32}, {CmdPositionReadouts, &gReadoutBar, 16},
};

void SwitchToolbox(const ToolboxSwitch& entry) {
    HWND box = *entry.box;
    if (!box) return;
    // Read before the bit is flipped. With visibility 3 and bit 2 the toolbox counts as shown, the
    // mask becomes 1 and the window is hidden. A toolbox that does not exist keeps its bit.
    const bool shown = (gToolboxVisibility & entry.bit) != 0;
    gToolboxVisibility ^= entry.bit;
    ShowWindow(box, shown ? SW_HIDE : SW_SHOW);
    // Showing or hiding the readout bar changes the space left in the frame, so the work area is
    // laid out again.
    if (entry.id == CmdPositionReadouts && gFrame && gMdiClientWnd) LayOutFrameWorkArea(gFrame);
}

// The flag is set before the redraw because the buttons choose their images by it.
void ShowDesignTools(uint8_t threeD) {
    gShow3DTools = threeD;
    RedrawWithChildrenNow(gDesignToolbox);
    RedrawNow(gToolbarWnd);
}

void ShowColourCatalogue() {
    if (gCatalogueKind == 1 || !gSymBarWnd) return;
    gCatalogueKind = 1;
    RedrawNow(gSymBarWnd);
    FillSymbolBarSwatches();
}

void ShowTextureCatalogue() {
    const DesignSettings* settings = Settings();
    if (gCatalogueKind == 2 || !gSymBarWnd || !settings || !gRenderWindowEnabled) return;
    gCatalogueKind = 2;
    // Textures go with style 6, so in another style the textured command is sent in place of the
    // plain redraw. It leaves gCatalogueKind at 2, unlike the commands for styles 2 to 5.
    if (settings->renderStyle == 6) RedrawNow(gSymBarWnd);
    else Send(CmdStyleTextured);
    FillSymbolBarSwatches();
}

// Posts a press to the child reached by counting from `from` to `to` along
// the toolbox's children; nothing when they run out first.
void PressToolButton(HWND box, uint16_t from, uint16_t to) {
    if (!box) return;
    HWND button = GetWindow(box, GW_CHILD);
    // Only the difference of the two numbers counts: 198 to 200 takes two steps and ends at the
    // third child.
    for (uint16_t n = from; button && n < to; ++n) button = GetWindow(button, GW_HWNDNEXT);
    // Posted, not sent, so the button handles the press after the current command has returned.
    if (button) PostMessage(button, WM_LBUTTONDOWN, 0, 0);
}

// Grid Size: the view refitted to the new extents.
void RefitViewToExtents(DesignSettings* settings) {
    // The settings must be those of the active document, whose scroll bars are updated at the end.
    if (!gActiveDesignView) return;
    SetViewZoom(settings, 0, 0, 0);
    ScrollViewTo(gActiveDesignView, settings, 0, 0, 0);
    const SIZE size = ViewClientSize();
    HDC dc = GetDC(gActiveDesignView);
    SetViewOriginCentred(dc, settings, size.cx, size.cy);
    ReleaseDC(gActiveDesignView, dc);
    UpdateScrollBars(gActiveDocument->hScrollBar, gActiveDocument->vScrollBar);
}

// A settings dialog whose OK repaints the view.
bool RunViewDialog(uint16_t id, DesignSettings* settings) {
    int (*dialog)(DesignSettings*) = nullptr;
    switch (id) {
        case 5009: dialog = ShowCustomOptionsDialog; break;
        case 5046: dialog = ShowGridSpacingDialog; break;
        case 5099: dialog = ShowLayerPropertiesDialog; break;
        case 5214: dialog = ShowLightingDialog; break;
        case 5260: dialog = ShowSetZoomDialog; break;
        default: return false;
    }
    if (dialog(settings)) InvalidateDesignView();
    // A cancelled dialog still counts as handled; only the repaint depends on its result.
    return true;
}

bool RunDialogCommand(uint16_t id, DesignSettings* settings) {
    if (RunViewDialog(id, settings)) return true;
    switch (id) {
        case 5002:
            if (ShowGridSizeDialog(settings)) RefitViewToExtents(settings);
            return true;
        case 5011:
            // The document is looked up again once the dialog has closed, before anything that
            // shows its units is redrawn.
            if (ShowScaleUnitsDialog(settings) && gActiveDocument) {
                RedrawViewStrip();
                InvalidateDesignView();
                InvalidateReadoutBar();
            }
            return true;
        default: return false;
    }
}

// The targets depend on the order of the toolbox's child windows: 5191 presses the one seven steps
// after the first, 205 - 198. Adding or moving a button means adjusting these numbers.
bool RunToolButtonCommand(uint16_t id) {
    switch (id) {
        case 5180: PressToolButton(gSelectToolbox, 198, 200); return true;
        case 5191: PressToolButton(gSelectToolbox, 198, 205); return true;
        case 5204: PressToolButton(gSelectToolbox, 198, 253); return true;
        case 5205: PressToolButton(gSelectToolbox, 198, 254); return true;
        case 5206: PressToolButton(gSelectToolbox, 198, 255); return true;
        case 5190: PressToolButton(gSelectToolbox, 198, 500); return true;
        case 5189: PressToolButton(gViewingToolbox, 498, 501); return true;
        default: return false;
    }
}

// Commands that work on the settings; false for other ids.
bool RunSettingsCommand(uint16_t id, DesignSettings* settings) {
    switch (id) {
        case CmdStyleWireFrame:
        case CmdStyleOutline:
        case 5165:
        case 5166:
        case CmdStyleShadedColors:
        case CmdStyleTextured: SetStyle(settings, id); return true;
        case CmdViewModeWireFrame:
            // Mode and style are set together, so wire frame mode does not keep a rendering style.
            settings->viewMode = 1;
            settings->renderStyle = 1;
            InvalidateDesignView();
            return true;
        case CmdViewModeRender: EnterRenderingMode(settings); return true;
        case CmdRenderSeethra: ToggleSeeThrough(settings); return true;
        case 5291:
        case 5292:
        case 5293:
        case 5294: {
            static const int32_t kPasses[] = {4, 8, 15, 24};
            // The four ids must stay consecutive to index the table: 5293 picks entry 2, which is
            // 15 passes. The count is stored before the rendering command is sent.
            gFinalQualityPasses = kPasses[id - 5291];
            Send(CmdRenderFinalQuality);
            return true;
        }
        case 5239: SetDrawingPlane(settings, 2); return true;
        case 5240: SetDrawingPlane(settings, 1); return true;
        case 5241: SetDrawingPlane(settings, 3); return true;
        case 5220: ToggleOriginMarker(settings, 2); return true;
        case 5221: ToggleOriginMarker(settings, 1); return true;
        case 5222: ToggleOriginMarker(settings, 3); return true;
        case 5215: ToggleGridMode(settings, 2); return true;
        case 5216: ToggleGridMode(settings, 1); return true;
        case 5044: ToggleGridSwitch(settings, &settings->gridVisible, true); return true;
        case 5045: ToggleGridSwitch(settings, &settings->snapToGrid, false); return true;
        case 5100:
        case 5101:
        case 5102:
        case 5103:
            // The command id itself is stored as the mode, so renumbering these commands changes
            // the meaning of stored values.
            settings->captionMode = int16_t(id);
            UpdateChildCaption(settings);
            return true;
        case 5238:
            settings->rulerTicks = settings->rulerTicks ? 0 : 1;
            InvalidateDesignView();
            return true;
        default: return RunDialogCommand(id, settings);
    }
}

// Commands that need no settings; false for other ids.
bool RunWindowCommand(uint16_t id) {
    for (const ViewAngle& view : kViewAngles) {
        if (id == view.id2D || id == view.id3D) {
            // The id that matched decides between the flat view and the camera view: 5225 shows
            // the same angles as 5149, but in perspective.
            ShowViewAngle(view, id == view.id3D);
            return true;
        }
    }
    for (const ToolboxSwitch& entry : kToolboxSwitches) {
        if (id == entry.id) {
            SwitchToolbox(entry);
            return true;
        }
    }
    if (RunToolButtonCommand(id)) return true;
    switch (id) {
        case CmdViewPerspective:
        case CmdView3D: ShowPerspective(); return true;
        case CmdViewOrthographic: ShowOrthographic(); return true;
        case CmdResetView: ResetView(); return true;
        case 5012: ZoomToFit(); return true;
        case CmdRenderFinalQuality: RenderFinalQuality(); return true;
        case 5258: ShowDesignTools(0); return true;
        case 5259: ShowDesignTools(1); return true;
        case 5235: ShowColourCatalogue(); return true;
        case 5236: ShowTextureCatalogue(); return true;
        case 5160:
        case 5161:
            // Changes only the projection; the angles, zoom and scale stay as they are.
            gPerspectiveOn = id == 5161 ? 1 : 0;
            InvalidateToolbar();
            InvalidateDesignView();
            return true;
        case 5231:
        case 5232:
        case 5233: {
            static const float kDistances[] = {600.0f, 400.0f, 800.0f};
            // Consecutive ids index the table, so 5232 sets a distance of 400.
            gPerspectiveDistance = kDistances[id - 5231];
            InvalidateDesignView();
            return true;
        }
        case 5202:
            if (gActiveDesignView) InvalidateDesignView();
            return true;
        case 5208: InvalidateDesignView(); return true;
        case 5237: return true;
        default: return false;
    }
}

}  // namespace

bool HandleViewCommand(HWND frame, uint16_t id) {
    // A command sent from a handler can enter here again. Restoring the outer frame lets the
    // interrupted handler go on sending to its own.
    HWND outer = gFrame;
    gFrame = frame;
    // Without settings the settings commands are not taken.
    DesignSettings* settings = Settings();
    const bool handled = RunWindowCommand(id) || (settings && RunSettingsCommand(id, settings));
    gFrame = outer;
    return handled;
}
