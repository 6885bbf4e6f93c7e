// The symbol bar's entries: painting, selection, hover texts, dragging
// colours, textures and objects into the design, stamp mode, colour
// editing and deleting a custom library object.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editing/pointer.h"
#include "editing/screen_effects.h"
#include "editing/wire_frame.h"
#include "library/bmp_loader.h"
#include "library/dib_file.h"
#include "library/symbol_bar.h"
#include "model/bounds.h"
#include "model/design_extents.h"
#include "model/design_reader.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "model/texture_names.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "render3d/render_window.h"
#include "render3d/textures.h"
#include "shell/keyboard.h"
#include "shell/pointer_tool.h"
#include "shell/shell_state.h"
#include "shell/status_bar.h"
#include "shell/toolbar.h"
#include "shell/toolboxes.h"

// Screen position of the pointer as last sampled by a drag or by stamp mode. MoveOutline,
// FlyFromEntry and ViewLogicalPoint read it instead of taking a parameter, so call GetCursorPos on
// it before using them.
POINT gSymDragCursor = {0, 0};
RECT gSwatchDragRect = {0, 0, 0, 0};
RECT gStampRect = {0, 0, 0, 0};
RECT gObjectDragRect = {0, 0, 0, 0};
uint8_t gSwatchOutlineShown = 0;
// Set from left press to release; while it is set, SymEntryWndProc does not let a right press
// start stamp mode.
uint8_t gSwatchDragActive = 0;
uint8_t gObjectOutlineShown = 0;

namespace {

constexpr COLORREF kDragInk = RGB(0, 0, 0);
constexpr COLORREF kStampInk = RGB(0, 128, 0);
constexpr int32_t kColourCount = 72;
constexpr const char kNoDesignForSwatch[] =
    "Please create a new design, or open an existing design before attempting to place a texture.";
constexpr const char kNoDesignForStamp[] =
    "Please create a new design, or open an existing design before attempting to place a color or texture.";
constexpr const char kNoDesignForObject[] =
    "Please create a new design, or open an existing design before attempting to place an object.";
constexpr const char kWireFrameRefused[] =
    "Colors and textures cannot be applied when viewing in the Wire Frame 3D Rendering Style.  Please change "
    "your 3D Rendering Style to Textured.";
constexpr const char kSeeThroughRefused[] =
    "Colors and textures cannot be applied when viewing in the Seethra Rendering Style.  Please change your 3D "
    "Rendering Style to Textured.";
constexpr const char kColourHoverText[] = "Double-click to edit color, click and drag to apply color";

DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// The record pointer sits in the window's extra bytes at offset 0. It is null after FreeRecord, so
// callers test the result.
SymEntryRecord* RecordOf(HWND entry) {
    return entry ? reinterpret_cast<SymEntryRecord*>(GetWindowLongPtr(entry, 0)) : nullptr;
}

void Inform(const char* text) { MessageBox(nullptr, text, gAppTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL); }

// The outline square and cross round a screen point, drawn so that a second
// drawing restores the screen; *kept receives its square.
void DrawOutline(POINT at, COLORREF ink, RECT* kept) {
    HDC dc = GetDC(nullptr);
    if (!dc) return;
    HPEN pen = CreatePen(PS_DOT, 0, ink);
    HGDIOBJ old = SelectObject(dc, pen);
    // NOT XOR is its own inverse: the same lines in the same ink, drawn twice, give back the old
    // pixels. Erasing with another ink or at another spot would leave marks.
    const int previous = SetROP2(dc, R2_NOTXORPEN);
    const int x = at.x, y = at.y;
    MoveToEx(dc, x + 22, y + 22, nullptr);
    LineTo(dc, x - 23, y + 22);
    LineTo(dc, x - 23, y - 23);
    LineTo(dc, x + 22, y - 23);
    LineTo(dc, x + 22, y + 22);
    MoveToEx(dc, x - 10, y, nullptr);
    LineTo(dc, x + 10, y);
    MoveToEx(dc, x, y - 10, nullptr);
    LineTo(dc, x, y + 10);
    SetROP2(dc, previous);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(nullptr, dc);
    // A centre of (100, 100) gives the square (77, 77)-(122, 122); EraseOutline takes 22 from
    // right and bottom to get (100, 100) back, so the offsets in both places must agree.
    if (kept) *kept = RECT{x - 23, y - 23, x + 22, y + 22};
}

void EraseOutline(const RECT& kept, COLORREF ink) { DrawOutline(POINT{kept.right - 22, kept.bottom - 22}, ink, nullptr); }

void MoveOutline(RECT* kept, COLORREF ink) {
    EraseOutline(*kept, ink);
    DrawOutline(gSymDragCursor, ink, kept);
}

POINT EntryCentre(HWND entry) {
    RECT r;
    GetWindowRect(entry, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void FlyFromEntry(HWND entry, const RECT& target) {
    const POINT centre = EntryCentre(entry);
    AnimateZoomRect(centre.x, centre.y, gSymDragCursor.x, gSymDragCursor.y, &target);
}

// The cursor in the design view's logical coordinates.
POINT ViewLogicalPoint(HWND view) {
    POINT p = gSymDragCursor;
    ScreenToClient(view, &p);
    HDC dc = GetDC(view);
    if (dc) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(view, dc);
    }
    return p;
}

// A colour (catalogue of colours) or texture on the face under the cursor,
// else on the view's backdrop.
void ApplySwatch(HWND view, uint32_t value, DesignSettings* settings) {
    // value is a COLORREF in the colour catalogue and a texture number otherwise. The backdrop
    // changes only when the face call returns false, which is taken to mean that no face was hit.
    const POINT p = ViewLogicalPoint(view);
    if (gCatalogueKind == CatColors) {
        if (!ApplyColorToPickedFace(view, p.x, p.y, COLORREF(value))) {
            // Multiplying by 257 stretches 8 bits over the full 16-bit range: 0 stays 0, 128
            // becomes 32896 and 255 becomes 65535.
            settings->backgroundColour[0] = uint16_t(GetRValue(value) * 257);
            settings->backgroundColour[1] = uint16_t(GetGValue(value) * 257);
            settings->backgroundColour[2] = uint16_t(GetBValue(value) * 257);
            settings->backdropTexture = 0;
        }
    } else if (!ApplyTextureToPickedFace(view, p.x, p.y, int32_t(value))) {
        settings->backdropTexture = int32_t(value);
    }
}

void ShowHover(int32_t key, const char* text) {
    gHoverSymEntry = key;
    gLastStatusId = 0;
    std::snprintf(gSymbolHoverText, sizeof gSymbolHoverText, "%s", text);
    ShowStatusHelp(-4);
}

// The "Description" value of key in a ".ZTI" or ".ZOD" file; "" when absent.
std::string DescriptionValue(const char* path, const char* key) {
    char value[251] = "";
    // "Done" is passed as the default and so marks a missing key; a stored value of exactly "Done"
    // is therefore also returned as empty.
    GetPrivateProfileString("Description", key, "Done", value, 250, path);
    return std::strcmp(value, "Done") == 0 ? std::string() : std::string(value);
}

void ShowDefaultHelp() {
    if (gLastStatusId != -1) ShowStatusHelp(-1);
}

void HoverSwatch(uint32_t value) {
    if (gCatalogueKind == CatTextures) {
        // Mouse moves arrive in quick succession, so the texture's description file is read only
        // when the texture differs from the last one shown. If no path is found, the hover text is
        // empty.
        if (int32_t(value) == gHoverSymEntry) return;
        char path[4096 + kTexturePathExtra] = "";
        std::string name;
        if (GetTextureInfoPath(int32_t(value), path, sizeof path)) name = DescriptionValue(path, "Name");
        ShowHover(int32_t(value), name.c_str());
    } else if (gCatalogueKind == CatColors) {
        if (int32_t(value) != gHoverSymEntry) ShowHover(int32_t(value), kColourHoverText);
    } else {
        ShowDefaultHelp();
    }
}

int16_t Round16(float v) { return int16_t(int32_t(v + 0.5f)); }

struct PlanePoint {
    int16_t a, b;  // in-plane values
    float c;       // along the plane's depth axis
};

// Turns a logical view point into a world point and sorts its axes by drawing plane: a and b are
// x, y in front, z, y at the side and x, z on the floor, which is also the default. c gets the
// axis left over, unrounded.
PlanePoint ToPlane(const DesignSettings* settings, POINT logical) {
    float x = 0, y = 0, z = 0;
    ScreenToWorldPoint(logical.x, logical.y, &x, &y, &z, 0, nullptr, 1);
    switch (settings->drawingPlane) {
        case PlaneFront: return PlanePoint{Round16(x), Round16(y), z};
        case PlaneSide: return PlanePoint{Round16(z), Round16(y), x};
        default: return PlanePoint{Round16(x), Round16(z), y};
    }
}

// The drop area of object drags: left and top edges in, right and bottom out.
bool InDropArea(const DesignSettings* settings, POINT logical) {
    const PlanePoint p = ToPlane(settings, logical);
    // As they stand, these limits fit the floor plane, where extentTop and extentBottom bound z.
    // The front and side planes swap in gridOriginY as the lower limit of y, and the side plane
    // takes its horizontal range from the z limits.
    int16_t left = Round16(settings->extentLeft), top = Round16(settings->extentTop);
    int16_t right = Round16(settings->extentRight), bottom = Round16(settings->extentBottom);
    if (settings->drawingPlane == PlaneFront) {
        bottom = Round16(settings->gridOriginY);
    } else if (settings->drawingPlane == PlaneSide) {
        left = Round16(settings->extentTop);
        right = Round16(settings->extentBottom);
        bottom = Round16(settings->gridOriginY);
    }
    return p.a >= left && p.a < right && p.b >= top && p.b < bottom;
}

void MoveSelection(float dx, float dy, float dz) {
    TransformRecord move{};
    move.deltaX = dx, move.deltaY = dy, move.deltaZ = dz;
    ApplyToLayerObjects(gActiveDocument->currentLayer, 1, OpMove, &move);
}

// Merges the entry's design at the cursor of the design view.
void PlaceObject(SymEntryRecord* record, HWND entry, HWND view, DesignSettings* settings) {
    // Clears earlier selections so that they are not moved along with the merged objects.
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
    // Read before the file is merged and before command 5246 is sent, so the command at the end
    // goes by the style in force at the drop.
    const int16_t style = settings->renderStyle;
    const PlanePoint p = ToPlane(settings, ViewLogicalPoint(view));
    if (record->designPath && record->designPath[0]) {
        SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
        gMergeOnRead = 1;
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        ReadDesignFile(record->designPath);
        SetCursor(gFingerCursor);
        gMergeOnRead = 0;
    }
    float bounds[4] = {0, 0, 0, 0};  // top, left, bottom, right
    ComputeDesignExtents(1, bounds);
    // bounds runs top, left, bottom, right while RECT wants left, top, right, bottom: {10, 20, 30,
    // 40} becomes {20, 10, 40, 30}.
    const RECT target = {int(std::lround(bounds[1])), int(std::lround(bounds[0])), int(std::lround(bounds[3])),
                         int(std::lround(bounds[2]))};
    FlyFromEntry(entry, target);
    if (gFrameWnd) SendMessage(gFrameWnd, WM_COMMAND, 5246, 0);
    if (gActiveDocument->currentLayer) {
        // The shift is made in two moves: the in-plane part first, then the depth part under a
        // drawing plane that contains the depth axis. In the front plane, a drop at a = 50, b =
        // 20, c = 7 moves by (50, 20, 0) and then, under the floor plane, by (0, 0, 7).
        const int16_t plane = settings->drawingPlane;
        if (plane == PlaneFront) {
            MoveSelection(p.a, p.b, 0);
            settings->drawingPlane = PlaneFloor;
            MoveSelection(0, 0, p.c);
        } else if (plane == PlaneSide) {
            MoveSelection(0, p.b, p.a);
            settings->drawingPlane = PlaneFloor;
            MoveSelection(p.c, 0, 0);
        } else {
            MoveSelection(p.a, 0, p.b);
            settings->drawingPlane = PlaneFront;
            MoveSelection(0, p.c, 0);
        }
        settings->drawingPlane = plane;
    }
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
    InvalidateDesignView();
    // Objects left selected (a hidden or locked current layer) give the readouts their box.
    float box[6];
    SeedBox3D(box);
    if (gActiveDocument->currentLayer) ComputeLayerExtents(gActiveDocument->currentLayer, 1, box);
    // box holds minimum y, x, z and then maximum y, x, z. The readouts and the tool change only if
    // the minimums are below 30000 and the maximums above -30000; otherwise both stay as they are.
    if (box[0] < 30000.0f && box[1] < 30000.0f && box[2] < 30000.0f && box[3] > -30000.0f && box[4] > -30000.0f &&
        box[5] > -30000.0f) {
        // The order here is x, y, z: a box of {0, 10, 0, 30, 50, 5} gives 40, 30 and 5 before
        // conversion to display units.
        gReadoutValues[0] = ModelToDisplay(box[4] - box[1], settings, 0);
        gReadoutValues[1] = ModelToDisplay(box[3] - box[0], settings, 0);
        gReadoutValues[2] = ModelToDisplay(box[5] - box[2], settings, 0);
        ResetToPointerTool(1);
    }
    const UINT restyle = style == StyleWireFrame ? 5163 : style == StyleTextured ? 5224 : style == StyleSeeThrough ? 5325 : 0;
    if (restyle && gFrameWnd) SendMessage(gFrameWnd, WM_COMMAND, restyle, 0);
}

void PaintEntry(HWND entry) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(entry, &ps);
    const SymEntryRecord* record = RecordOf(entry);
    const DesignSettings* settings = Settings();
    if (record && dc) {
        RECT client;
        GetClientRect(entry, &client);
        if (gCatalogueKind == CatTextures) {
            char path[4096 + kTexturePathExtra] = "";
            if (GetTexturePreviewPath(int32_t(record->textureNumber), path, sizeof path)) DrawDibFile(entry, dc, path);
        } else if (gCatalogueKind == CatColors && record->colorIndex < uint32_t(kColourCount)) {
            // This context, unlike the one from BeginPaint, is not clipped to the update region,
            // so the whole entry gets the colour.
            HDC whole = GetDC(entry);
            HBRUSH brush = CreateSolidBrush(settings->colourTable[record->colorIndex]);
            HGDIOBJ oldBrush = SelectObject(whole, brush);
            HGDIOBJ oldPen = SelectObject(whole, GetStockObject(NULL_PEN));
            // With a null pen, Rectangle stops one pixel short at the right and bottom, which the
            // + 1 makes up for.
            Rectangle(whole, client.left, client.top, client.right + 1, client.bottom + 1);
            SelectObject(whole, oldPen);
            SelectObject(whole, oldBrush);
            DeleteObject(brush);
            ReleaseDC(entry, whole);
        } else if (gCatalogueKind == CatObjects && record->previewPath && record->previewPath[0]) {
            DrawDibFileStretched(entry, dc, record->previewPath, client.right - client.left,
                                 client.bottom - client.top);
        }
        if (int32_t(record->ordinal) == gSelectedSymEntry) DrawHighlightFrame(entry, dc, nullptr);
    }
    EndPaint(entry, &ps);
}

void RedrawNow(HWND window, bool erase) {
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | (erase ? RDW_ERASE : 0));
}

void SelectEntry(HWND entry, const SymEntryRecord* record) {
    if (int32_t(record->ordinal) == gSelectedSymEntry) return;
    const int32_t previous = gSelectedSymEntry;
    // Set before both redraws, because PaintEntry compares against it to decide which entry gets
    // the frame.
    gSelectedSymEntry = int32_t(record->ordinal);
    if (gCatalogueKind >= CatColors && gCatalogueKind <= CatObjects)
        gCatalogueSelection[gCatalogueKind - 1] = gSelectedSymEntry;
    // Ordinals serve as control ids, and a selection below 1 has no entry to redraw. The old entry
    // is erased to remove its frame, while the new one is just painted over.
    if (previous >= 1) RedrawNow(GetDlgItem(GetParent(entry), previous), true);
    RedrawNow(entry, false);
}

// The colour entry's COLORREF, or false for an index outside the table.
bool EntryColour(const SymEntryRecord* record, COLORREF* colour) {
    const DesignSettings* settings = Settings();
    if (!settings || record->colorIndex >= uint32_t(kColourCount)) return false;
    *colour = settings->colourTable[record->colorIndex];
    return true;
}

void CommonMouseSteps(HWND entry, UINT msg, LPARAM lParam, bool select) {
    if (gContextHelpMode) {
        gContextHelpMode = 0;
        if (gToolbarWnd) InvalidateRect(gToolbarWnd, nullptr, TRUE);
    }
    SymEntryRecord* record = RecordOf(entry);
    if (!record) return;
    if (select) SelectEntry(entry, record);
    COLORREF colour = 0;
    // The catalogue decides what is dragged. A colour index outside the table fails EntryColour,
    // and then nothing happens.
    if (gCatalogueKind == CatTextures)
        DragSwatchToView(record->textureNumber, entry, msg, lParam);
    else if (gCatalogueKind == CatColors && EntryColour(record, &colour))
        DragSwatchToView(colour, entry, msg, lParam);
    else if (gCatalogueKind == CatObjects)
        DragObjectToDesign(record, entry, msg, lParam);
}

void EditColour(HWND entry) {
    DesignSettings* settings = Settings();
    const SymEntryRecord* record = RecordOf(entry);
    if (gCatalogueKind != CatColors || !gFrameWnd || !settings || !record || record->colorIndex >= uint32_t(kColourCount))
        return;
    CHOOSECOLOR cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = gActiveDesignView;
    cc.rgbResult = settings->colourTable[record->colorIndex];
    // ChooseColor needs sixteen COLORREFs here and writes the user's custom colours back, so they
    // remain for the next opening.
    cc.lpCustColors = gCustomColors;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColor(&cc)) return;
    settings->colourTable[record->colorIndex] = cc.rgbResult;
    RedrawNow(entry, true);
}

void OfferDeleteObject(HWND entry, LPARAM lParam) {
    SymEntryRecord* record = RecordOf(entry);
    if (!record) return;
    // Needed because DeleteCustomObject takes no entry: it acts on the selection that SelectEntry
    // records.
    SelectEntry(entry, record);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenu(menu, MF_STRING, 36, "Delete Object");
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // TrackPopupMenu takes screen coordinates, whereas lParam holds client ones. The choice is
    // sent to gFrameWnd as command 36.
    ClientToScreen(entry, &at);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, gFrameWnd, nullptr);
    DestroyMenu(menu);
}

void RightPress(HWND entry, UINT msg, LPARAM lParam) {
    SymEntryRecord* record = RecordOf(entry);
    if (!record) return;
    COLORREF colour = 0;
    // Textures and colours enter stamp mode, which, once started, lasts until a left press;
    // objects get the delete menu.
    if (gCatalogueKind == CatTextures)
        StampSwatchMode(record->textureNumber, entry, msg, lParam);
    else if (gCatalogueKind == CatColors && EntryColour(record, &colour))
        StampSwatchMode(colour, entry, msg, lParam);
    else if (gCatalogueKind == CatObjects)
        OfferDeleteObject(entry, lParam);
}

// The entry owns its record and the three path strings, which must come from malloc or its kin
// because free releases them.
void FreeRecord(HWND entry) {
    SymEntryRecord* record = RecordOf(entry);
    if (!record) return;
    std::free(record->previewPath);
    std::free(record->designPath);
    std::free(record->descriptionPath);
    std::free(record);
    // Makes RecordOf return null for later messages, so the freed memory is not used again.
    SetWindowLongPtr(entry, 0, 0);
}

// The folder part of a path, up to its last backslash.
std::string FolderOf(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    return slash ? std::string(path, size_t(slash - path)) : std::string();
}

}  // namespace

LRESULT CALLBACK SymEntryWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Comes before the document test so that the record is released even when no design is open.
    if (msg == WM_DESTROY) {
        FreeRecord(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Past this point the handlers can rely on an open document with settings.
    if (!hwnd || !Settings()) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT:
            if (GetUpdateRect(hwnd, nullptr, FALSE)) PaintEntry(hwnd);
            break;
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        case WM_LBUTTONDOWN:
            gSwallowNextClick = 0;
            ClearHotButtons();
            CommonMouseSteps(hwnd, msg, lParam, true);
            return 0;
        case WM_MOUSEMOVE:
            ClearHotButtons();
            CommonMouseSteps(hwnd, msg, lParam, false);
            return 0;
        case WM_LBUTTONUP: CommonMouseSteps(hwnd, msg, lParam, false); return 0;
        case WM_LBUTTONDBLCLK: EditColour(hwnd); return 0;
        case WM_RBUTTONDOWN:
            if (gSwatchDragActive) break;
            RightPress(hwnd, msg, lParam);
            return 0;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void DragSwatchToView(uint32_t value, HWND entry, UINT message, LPARAM) {
    // Refusals are tied to the press, so mere hovering opens no message box. After a refusal the
    // outline flag is not set, so later moves count as hovering and the release drops nothing.
    if (message == WM_LBUTTONDOWN && (!gActiveDesignView || !gRenderWnd)) {
        Inform(kNoDesignForSwatch);
        return;
    }
    DesignSettings* settings = Settings();
    if (!entry || !settings) return;
    if (message == WM_LBUTTONDOWN && settings->renderStyle == StyleWireFrame) {
        Inform(kWireFrameRefused);
        return;
    }
    if (message == WM_LBUTTONDOWN && settings->renderStyle == StyleSeeThrough) {
        Inform(kSeeThroughRefused);
        return;
    }
    GetCursorPos(&gSymDragCursor);
    if (message == WM_LBUTTONDOWN) {
        SetCursor(gFingerCursor);
        gSwatchDragActive = 1;
        gSwatchOutlineShown = 1;
        // With the mouse captured, moves and the release still reach this entry after the pointer
        // leaves it.
        SetCapture(entry);
        DrawOutline(gSymDragCursor, kDragInk, &gSwatchDragRect);
    } else if (message == WM_MOUSEMOVE) {
        if (gSwatchOutlineShown)
            MoveOutline(&gSwatchDragRect, kDragInk);
        else
            HoverSwatch(value);
    } else if (message == WM_LBUTTONUP) {
        if (gSwatchOutlineShown) {
            // The outline is removed before the view is changed; a repaint underneath would spoil
            // the second drawing and leave marks.
            EraseOutline(gSwatchDragRect, kDragInk);
            gSwatchOutlineShown = 0;
            ReleaseCapture();
            HWND view = gActiveDesignView;
            if (view && WindowFromPoint(gSymDragCursor) == view) {
                FlyFromEntry(entry, RECT{0, 0, 10, 10});
                ApplySwatch(view, value, settings);
                InvalidateRect(view, nullptr, TRUE);
            }
        }
        gSwatchDragActive = 0;
    }
}

// Runs its own message loop inside the right press that opened it: each further right press over
// the view applies the swatch, and a left press ends the mode.
void StampSwatchMode(uint32_t value, HWND entry, UINT, LPARAM) {
    if (!gActiveDesignView || !gRenderWnd) {
        Inform(kNoDesignForStamp);
        return;
    }
    if (!entry || !gFrameWnd || !gActiveDocument) return;
    SetCursor(gFingerCursor);
    DesignSettings* settings = Settings();
    if (!settings) return;
    if (settings->renderStyle == StyleWireFrame) {
        Inform(kWireFrameRefused);
        return;
    }
    GetCursorPos(&gSymDragCursor);
    gSwatchOutlineShown = 1;
    SetCapture(entry);
    DrawOutline(gSymDragCursor, kStampInk, &gStampRect);
    auto follow = [] {
        POINT now;
        GetCursorPos(&now);
        if (now.x == gSymDragCursor.x && now.y == gSymDragCursor.y) return;
        gSymDragCursor = now;
        MoveOutline(&gStampRect, kStampInk);
    };
    // Waits until the button that opened the mode is up, with the outline following meanwhile.
    while (IsMouseButtonDown()) {
        follow();
        YieldPoll();
    }
    bool stamped = false;
    for (;;) {
        MSG m;
        if (!PollUserInterrupt(&m)) {
            follow();
            YieldPoll();
            continue;
        }
        if (m.message == WM_LBUTTONDOWN) break;
        if (m.message != WM_RBUTTONDOWN) continue;
        // Only the pointer position is refreshed; gStampRect still tells where the outline was
        // drawn, so a later erase hits the right place.
        GetCursorPos(&gSymDragCursor);
        HWND view = gActiveDesignView;
        if (!view || WindowFromPoint(gSymDragCursor) != view) continue;
        const POINT p = ViewLogicalPoint(view);
        FlyFromEntry(entry, RECT{0, 0, 10, 10});
        HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        ApplySwatch(view, value, settings);
        SetCursor(previous);
        HDC dc = GetDC(view);
        if (dc) {
            // A small cross marks the spot at once. The view is invalidated only after the loop,
            // and just when something was stamped.
            MoveToEx(dc, p.x - 10, p.y, nullptr);
            LineTo(dc, p.x + 10, p.y);
            MoveToEx(dc, p.x, p.y - 10, nullptr);
            LineTo(dc, p.x, p.y + 10);
            ReleaseDC(view, dc);
        }
        stamped = true;
    }
    EraseOutline(gStampRect, kStampInk);
    gSwatchOutlineShown = 0;
    ReleaseCapture();
    if (stamped && gActiveDesignView) InvalidateRect(gActiveDesignView, nullptr, TRUE);
}

void DragObjectToDesign(SymEntryRecord* record, HWND entry, UINT message, LPARAM) {
    if (message == WM_LBUTTONDOWN && !gActiveDesignView) {
        Inform(kNoDesignForObject);
        return;
    }
    DesignSettings* settings = Settings();
    if (!entry || !record || !settings) return;
    SetCursor(gFingerCursor);
    GetCursorPos(&gSymDragCursor);
    HWND view = gActiveDesignView;
    if (message == WM_LBUTTONDOWN) {
        gObjectOutlineShown = 1;
        SetCapture(entry);
        DrawOutline(gSymDragCursor, kDragInk, &gObjectDragRect);
    } else if (message == WM_MOUSEMOVE) {
        if (gObjectOutlineShown) {
            MoveOutline(&gObjectDragRect, kDragInk);
            // Sets the cursor by whether the point lies in the drop area. The entry under the
            // pointer passes here too, but the release demands the view itself.
            HWND under = WindowFromPoint(gSymDragCursor);
            const bool inside =
                (under == view || under == entry) && view && InDropArea(settings, ViewLogicalPoint(view));
            SetCursor(inside ? gFingerCursor : gNoDragCursor);
        } else if (record->descriptionPath && record->descriptionPath[0]) {
            // Compares ordinals first, so that the description file is read only when the pointer
            // comes to another entry.
            if (int32_t(record->ordinal) != gHoverSymEntry)
                ShowHover(int32_t(record->ordinal), DescriptionValue(record->descriptionPath, "ObjectName").c_str());
        } else {
            ShowDefaultHelp();
        }
    } else if (message == WM_LBUTTONUP && gObjectOutlineShown) {
        // The outline, flag and capture are cleared before the drop is judged, so a refused drop
        // leaves no drag state behind.
        EraseOutline(gObjectDragRect, kDragInk);
        gObjectOutlineShown = 0;
        ReleaseCapture();
        SetCursor(gFingerCursor);
        if (!view || WindowFromPoint(gSymDragCursor) != view) return;
        if (!InDropArea(settings, ViewLogicalPoint(view))) return;
        PlaceObject(record, entry, view, settings);
    }
}

// Deletes files only; the entry's window and record are left as they are. It acts on the selection
// kept for the objects catalogue and does nothing without one.
void DeleteCustomObject() {
    if (!gActiveDocument || !gSymBarWnd || !gWorkingDir || gCatalogueKind != CatObjects ||
        gCatalogueSelection[CatObjects - 1] < 1)
        return;
    const SymEntryRecord* record = RecordOf(GetDlgItem(gSymBarWnd, gCatalogueSelection[CatObjects - 1]));
    if (!record) return;
    // An object counts as custom only if its description file has Option=1 under [Custom]; a
    // missing file or key reads as 0 and is refused.
    const bool custom = record->descriptionPath && record->descriptionPath[0] &&
                        GetPrivateProfileInt("Custom", "Option", 0, record->descriptionPath) == 1;
    if (!custom) {
        MessageBox(gFrameWnd, "This is not a custom object and cannot be deleted.", gAppTitle, MB_OK);
        return;
    }
    if (MessageBox(gFrameWnd,
                   "Deleting an object cannot be undone. The object will be permanently deleted from your hard "
                   "drive.  Are you sure you want to permanently delete the selected object?",
                   gAppTitle, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    // Relative paths in the record resolve against the current directory, so it is set before
    // DeleteFile.
    SetCurrentDirectory(gWorkingDir);
    struct Target {
        const char* path;
        const char* text;
        const char* title;
    } const targets[] = {
        {record->descriptionPath, "An error was detected while attempting to delete the object ZOD file.",
         "Error Deleting ZOD File"},
        {record->designPath, "An error was detected while attempting to delete the object ZOB file.",
         "Error Deleting ZOB File"},
        {record->previewPath, "An error was detected while attempting to delete the custom object ZPV file.",
         "Error Deleting ZPV File"},
    };
    // Only the entry's own files, beside its design.
    const std::string folder = record->designPath ? FolderOf(record->designPath) : std::string();
    for (const Target& t : targets) {
        // An empty path is skipped silently, but a null one falls through and is reported.
        if (t.path && !t.path[0]) continue;  // recorded as absent
        // The folders are compared as exact text. With a design at obj\chair.zob, obj\chair.zpv is
        // deleted while pics\chair.zpv is kept and reported. A design path without a backslash
        // gives an empty folder, and then nothing is deleted.
        const bool own = t.path && !folder.empty() && FolderOf(t.path) == folder;
        if (!own || !DeleteFile(t.path)) MessageBox(gFrameWnd, t.text, t.title, MB_OK);
    }
}
