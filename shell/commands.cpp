/*
 * Carries out the frame's menu and toolbar commands. HandleFrameCommand asks for a design when the
 * command needs one, tries the id as a layer, then gives it to RunCommand, whose switch calls the
 * handlers here and leaves other ids to the view and edit commands; an id unknown to them goes to
 * the active document window. Handlers share gFrame and the two file buffers: a file command
 * prepares its dialog, proposes a name, shows the dialog and then reads or writes the chosen path.
 * Several run further commands through Send, so commands can nest.
 */
#include "shell/commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editing/wire_frame.h"
#include "exchange/filter_import.h"
#include "exchange/flatwick_import.h"
#include "exchange/item_files.h"
#include "exchange/library_files.h"
#include "exchange/metafile_export.h"
#include "exchange/object_export.h"
#include "exchange/rendered_output.h"
#include "exchange/vector_export.h"
#include "exchange/wire_frame_print.h"
#include "library/object_library_dialog.h"
#include "library/print_dialog.h"
#include "library/symbol_bar.h"
#include "model/arrange.h"
#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/object_ops.h"
#include "model/output_redirection.h"
#include "model/selection.h"
#include "model/units.h"
#include "platform/help.h"
#include "render3d/face_lists.h"
#include "render3d/view_colors.h"
#include "shell/edit_commands.h"
#include "shell/frame.h"
#include "shell/shell_state.h"
#include "shell/splash.h"
#include "shell/toolbar.h"
#include "shell/view_commands.h"
#include "shell/view_state.h"

// Carries the proposed name into a file dialog and the chosen path out of it.
char gFileNameBuffer[kFileBufferSize] = "";
char gFileTitleBuffer[kFileBufferSize] = "";
// Number in the next proposed design name, kept from 1 to 99 by WriteChosenDesign.
uint16_t gSaveAsCounter = 1;
// Cleared before Save and Save As, so a cancelled dialog leaves 0 and a written design gives 1.
uint8_t gLastSaveWritten = 0;

namespace {

constexpr const char kNoDesignQuestion[] =
    "No design windows are open.  To use this option, you must either open an existing design, or create a "
    "new design.  Would you like to create a new design?";
// The filter pair of both imports.
constexpr const char kImportFilter[] = "DXF Files (*.DXF)\0*.DXF\0";
constexpr DWORD kDocumentStyle = 0x11CF0001;
constexpr uint16_t CmdStyleWireFrame = 5163;
constexpr uint16_t CmdPrintWireFrame = 9;
constexpr uint16_t CmdExportBmpWireFrame = 5385;

HWND gFrame = nullptr;  // the frame of the command being handled

// SendMessage returns when the frame has dealt with the command, so callers can test the outcome
// at once, as CloseOpenDesign does.
LRESULT Send(uint16_t command) { return SendMessage(gFrame, WM_COMMAND, command, 0); }

bool DesignOpen() { return gActiveDocument && gActiveDesignView; }

DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

HWND DocumentWindow() { return gActiveDesignView ? GetParent(gActiveDesignView) : nullptr; }

void SetCaption(const char* caption) {
    if (HWND document = DocumentWindow()) SetWindowText(document, caption);
}

// A heap copy of path with room to spare; a beep and no path when memory runs out.
void SetFilePath(const char* path) {
    if (!gActiveDocument) return;
    // The old path is freed before path is read, so path must not point into it.
    std::free(gActiveDocument->filePath);
    const size_t length = std::strlen(path);
    // The zeros from calloc also serve as the terminator, which memcpy does not copy.
    gActiveDocument->filePath = static_cast<char*>(std::calloc(length + 10, 1));
    if (gActiveDocument->filePath) std::memcpy(gActiveDocument->filePath, path, length);
    else MessageBeep(0);
}

// A null filePath is what marks a design as untitled: SaveDesign then asks for a name.
void MakeUntitled() {
    if (!gActiveDocument) return;
    std::free(gActiveDocument->filePath);
    gActiveDocument->filePath = nullptr;
    SetCaption("");
}

void ClearFileBuffers() {
    gFileNameBuffer[0] = '\0';
    gFileTitleBuffer[0] = '\0';
}

void ProposeName(const char* name) { std::snprintf(gFileNameBuffer, sizeof gFileNameBuffer, "%s", name); }

// With the counter at 1 this gives "Design1.ZOB"; the counter itself moves on in
// WriteChosenDesign, not here.
void ProposeDesignName() {
    std::snprintf(gFileNameBuffer, sizeof gFileNameBuffer, "Design%d.ZOB", int(gSaveAsCounter));
}

// Returns the cursor it replaces; SaveActiveDesign puts that one back, the other callers go to the
// arrow.
HCURSOR WaitCursor() { return SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
void ArrowCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }

void RefillColourSwatches() {
    if (gCatalogueKind == 1) FillSymbolBarSwatches();
}

// After a read: the document toolbar and the readouts show the new design.
void RedrawBarsAfterRead() {
    const DesignSettings* settings = Settings();
    if (settings && settings->redrawToolbar && gActiveDocument->toolbarWnd)
        InvalidateRect(gActiveDocument->toolbarWnd, nullptr, TRUE);
    if (gReadoutBar) RedrawWindow(gReadoutBar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Closes the open design; false when it is still open (its save question was cancelled).
bool CloseOpenDesign() {
    if (DesignOpen()) Send(CmdFileClose);
    return !DesignOpen();
}

// Makes an empty, untitled document after closing the open one; if that one stays open, nothing is
// created.
void NewDesign() {
    if (!CloseOpenDesign()) return;
    FreeFaceLists();
    RECT client = {0, 0, 0, 0};
    if (gMdiClientWnd) GetClientRect(gMdiClientWnd, &client);
    // One pixel is left free on each side: in a client area 800 wide the window starts at 1 and is
    // 798 wide.
    MDICREATESTRUCT mcs = {"DocumentClass", "", gInstance, 1, 1, client.right - 2, client.bottom - 2,
                           kDocumentStyle, 0};
    HWND document =
        reinterpret_cast<HWND>(SendMessage(gMdiClientWnd, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // The path is dropped only when the created window's view is the active one; otherwise
    // gActiveDocument could be another document, which would lose its path.
    if (document && gActiveDocument && GetWindowLong(document, 0) == LONG_PTR(gActiveDesignView)) {
        std::free(gActiveDocument->filePath);
        gActiveDocument->filePath = nullptr;
        SetWindowText(document, "");
    }
    RefillColourSwatches();
    LoadViewColors();
}

// WM_QUERYENDSESSION is sent directly as the question whether the document may go; zero keeps it
// open. The face lists are freed in both cases.
void CloseDesign() {
    HWND document = reinterpret_cast<HWND>(SendMessage(gMdiClientWnd, WM_MDIGETACTIVE, 0, 0));
    if (document && SendMessage(document, WM_QUERYENDSESSION, 0, 0))
        SendMessage(gMdiClientWnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(document), 0);
    FreeFaceLists();
}

void CloseAll() {
    FreeFaceLists();
    if (gMdiClientWnd) EnumChildWindows(gMdiClientWnd, CloseChildEnumProc, 0);
}

// Reads the chosen design into a new document; a file that exists but was not
// read leaves the document untitled, so that no Save overwrites it.
void OpenDesign() {
    // Closing comes before the dialog, so cancelling the dialog leaves no design open.
    if (!CloseOpenDesign()) return;
    FreeFaceLists();
    InitDesignFileDialog(gFrame);
    ProposeName("Untitled.ZOB");
    if (!ShowOpenDesignDialog(gFrame, gFileNameBuffer, gFileTitleBuffer)) return;
    Send(CmdFileNew);
    if (!DesignOpen()) return;
    SetCaption(gFileTitleBuffer);
    SetFilePath(gFileNameBuffer);
    const bool exists = GetFileAttributes(gFileNameBuffer) != INVALID_FILE_ATTRIBUTES;
    // Compared after the read: a count that has moved means a format error was already noted, and
    // the message box here is left out.
    const uint32_t reports = gDesignFormatErrors;
    WaitCursor();
    if (ReadDesignFile(gFileNameBuffer)) {
        ArrowCursor();
        RedrawBarsAfterRead();
        SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
        RefillColourSwatches();
        RebuildLayersMenu();
        return;
    }
    ArrowCursor();
    // A name without a file gets only the beep and keeps its caption and path, so a later Save
    // writes there.
    if (exists) {
        if (gDesignFormatErrors == reports) {
            char text[kFileBufferSize + 64];
            std::snprintf(text, sizeof text, "The file \"%s\" could not be opened.", gFileNameBuffer);
            MessageBox(gFrame, text, gAppTitle, MB_OK | MB_ICONEXCLAMATION);
        }
        MakeUntitled();
    }
    ClearFileBuffers();
    MessageBeep(0);
}

// Writes the design after the save dialog; sets gLastSaveWritten.
void WriteChosenDesign(bool libraryFiles) {
    // Only a design without a path uses up a number, so this comes before SetFilePath; after 99
    // the count starts again at 1.
    if (!gActiveDocument->filePath) {
        if (++gSaveAsCounter > 99) gSaveAsCounter = 1;
    }
    SetCaption(gFileTitleBuffer);
    // Set before writing, so the new name stays even when the write fails.
    SetFilePath(gFileNameBuffer);
    if (!gActiveDocument->filePath) return;
    WaitCursor();
    gLastSaveWritten = WriteDesignFile(gActiveDocument->filePath) ? 1 : 0;
    if (!gLastSaveWritten) {
        MessageBeep(0);
        ArrowCursor();
        return;
    }
    if (libraryFiles) {
        SaveToObjectLibrary(gActiveDocument->filePath);
        if (gCatalogueKind == 3) {
            gLibraryTool = 3002;
            FillSymbolBarObjects();
        }
    } else {
        Send(CmdView3D);
    }
    ArrowCursor();
}

void SaveDesignAs() {
    if (!DesignOpen()) return;
    InitDesignFileDialog(gFrame);
    ProposeDesignName();
    if (!ShowSaveDesignDialog(gFrame, gFileNameBuffer, gFileTitleBuffer)) return;
    WriteChosenDesign(false);
}

// An untitled design takes the Save As way, which sets gLastSaveWritten after the write; the
// clearing here covers a cancelled dialog.
void SaveDesign() {
    gLastSaveWritten = 0;
    if (!gActiveDocument || !gActiveDocument->filePath) {
        SaveDesignAs();
        return;
    }
    std::snprintf(gFileNameBuffer, sizeof gFileNameBuffer, "%s", gActiveDocument->filePath);
    gLastSaveWritten = SaveActiveDesign() ? 1 : 0;
    Send(CmdView3D);
}

// Returns false (not handled) when the library dialog was cancelled.
bool SaveToLibrary() {
    if (!DesignOpen()) return true;
    if (!ShowSaveToObjectLibraryDialog(Settings())) return false;
    // On only while the dialog is prepared, so later file dialogs are prepared without it.
    gUseLibraryFolder = 1;
    InitDesignFileDialog(gFrame);
    gUseLibraryFolder = 0;
    ProposeDesignName();
    if (!ShowSaveDesignDialog(gFrame, gFileNameBuffer, gFileTitleBuffer)) return true;
    WriteChosenDesign(true);
    return true;
}

void OpenCommandLineDesign() {
    Send(CmdFileNew);
    if (!DesignOpen()) return;
    SetCaption("");
    SetFilePath(gAppTitle);
    WaitCursor();
    // Set just around the read; left on, it would still be set during the next OpenDesign.
    gMergeOnRead = 1;
    const bool read = ReadDesignFile(gCommandLinePath);
    gMergeOnRead = 0;
    ArrowCursor();
    if (!read) {
        ClearFileBuffers();
        MessageBeep(0);
        return;
    }
    if (!Settings()) return;
    RedrawBarsAfterRead();
    float box[4];
    SetSelectionAll(gActiveDocument->firstLayer, SelSelect, 0);
    CentreSelectedObjects(1, box);
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
    RefillColourSwatches();
}

// What comes in through a dialog and a reader into the open design.
enum class Intake { Dxf, Flatwick, Merge, PlaceItem };

bool ShowIntakeDialog(Intake kind) {
    switch (kind) {
        case Intake::Dxf:
        case Intake::Flatwick: {
            const bool dxf = kind == Intake::Dxf;
            InitImportDialog(gFrame, kImportFilter, dxf ? "DXF" : "QDW");
            ProposeName(dxf ? "*.DXF" : "*.QDW");
            return ShowImportDialog(gFrame, gFileNameBuffer, gFileTitleBuffer, kImportFilter,
                                    dxf ? "Import 2D DXF..." : "Import Flatwick...");
        }
        case Intake::Merge:
            InitDesignFileDialog(gFrame);
            ProposeName("Untitled.ZOB");
            return ShowOpenDesignDialog(gFrame, gFileNameBuffer, gFileTitleBuffer);
        case Intake::PlaceItem:
            InitPlaceItemDialog(gFrame);
            ProposeName("Untitled.ZOB");
            return ShowPlaceItemDialog(gFrame, gFileNameBuffer, gFileTitleBuffer);
    }
    return FALSE;
}

bool ReadIntake(Intake kind) {
    switch (kind) {
        case Intake::Dxf: return ImportDxfFile(gFileNameBuffer);
        case Intake::Flatwick: return ImportFlatwickFile(gFileNameBuffer);
        case Intake::Merge: return ReadDesignFile(gFileNameBuffer);
        case Intake::PlaceItem: return ReadDesignItemFile(gFileNameBuffer);
    }
    return false;
}

// The imported objects, selected, go to the middle of the extents and become one group.
void GroupIntake(bool designFile) {
    float box[4];
    CentreSelectedObjects(1, box);
    // box keeps the vertical coordinate before the horizontal one: {10, 20, 30, 40} becomes left
    // 20, top 10, right 40, bottom 30.
    RECT area = {RoundHalfUpToInt(box[1]), RoundHalfUpToInt(box[0]), RoundHalfUpToInt(box[3]),
                 RoundHalfUpToInt(box[2])};
    ScaleRect16ByZoom(&area);
    // The margin of 5 is added in logical units, before LPtoDP turns the rectangle into the pixels
    // that InvalidateRect needs.
    InflateRect(&area, 5, 5);
    if (gActiveDesignView) {
        HDC dc = GetDC(gActiveDesignView);
        // A RECT is laid out as two POINTs, top left and bottom right, so both corners are
        // converted in one call.
        LPtoDP(dc, reinterpret_cast<POINT*>(&area), 2);
        ReleaseDC(gActiveDesignView, dc);
    }
    if (designFile && gActiveDocument) {
        ApplyToLayerObjects(gActiveDocument->currentLayer, 1, OpPlanarTexCoords, nullptr);
        ApplyToLayerObjects(gActiveDocument->currentLayer, 1, OpArcLengthTexCoords, nullptr);
    }
    Send(CmdGroup);
    if (gActiveDesignView) InvalidateRect(gActiveDesignView, &area, TRUE);
    ArrowCursor();
    InvalidateDesignView();
}

void TakeIn(Intake kind) {
    const bool designFile = kind == Intake::Merge || kind == Intake::PlaceItem;
    if (!gActiveDesignView) Send(CmdFileNew);
    if (!designFile) {
        const DesignSettings* settings = Settings();
        // DXF and Flatwick input goes in with the wire frame style; the command is sent only when
        // the style is another.
        if (settings && gFrame && settings->renderStyle != 1) Send(CmdStyleWireFrame);
    }
    // Both ways on from the dialog clear the flag again, so a later Open does not run with it set.
    if (designFile) gMergeOnRead = 1;
    if (!ShowIntakeDialog(kind)) {
        gMergeOnRead = 0;
        return;
    }
    WaitCursor();
    // Whatever was selected before must not join the group that GroupIntake makes of the
    // selection.
    if (gActiveDocument) SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
    const bool read = ReadIntake(kind);
    gMergeOnRead = 0;
    if (!read) {
        ClearFileBuffers();
        MessageBeep(0);
        // The item and Flatwick readers are silent; their commands say why.
        if (kind == Intake::PlaceItem) ReportUnrecognizedFormat();
        if (kind == Intake::Flatwick)
            MessageBox(gFrame, "This file contains invalid data.", "Import Error", MB_ICONEXCLAMATION | MB_TASKMODAL);
        ArrowCursor();
        return;
    }
    GroupIntake(designFile);
}

void PrintWireFrameCommand() {
    if (!Settings()) return;
    gPrintMode = 3000;
    // The style is switched before printing and no step here switches it back; the repaint
    // afterwards is immediate, through UpdateWindow.
    Send(CmdStyleWireFrame);
    PrintWireFrame(gInstance, gFrame);
    if (gActiveDesignView) {
        InvalidateRect(gActiveDesignView, nullptr, TRUE);
        UpdateWindow(gActiveDesignView);
    }
}

// Render style 1 is the wire frame, which has its own print and export commands.
bool InWireFrameStyle() {
    const DesignSettings* settings = Settings();
    return settings && settings->renderStyle == 1;
}

void PrintRendered(uint16_t id) {
    if (!Settings()) return;
    if (InWireFrameStyle()) {
        Send(CmdPrintWireFrame);
        return;
    }
    // 0 and a null path here, 1 and a file name in ExportRenderedBmp: the flag and the argument
    // have to agree.
    gImageToPath = 0;
    OutputRenderedImage(gScreenWidth, gScreenHeight, id, nullptr);
}

bool AskForBmpFile() {
    InitBmpFileDialog(gFrame);
    ProposeName("Untitled.BMP");
    return ShowExportBmpDialog(gFrame, gFileNameBuffer, gFileTitleBuffer);
}

void ExportRenderedBmp(uint16_t id) {
    if (!Settings()) return;
    if (InWireFrameStyle()) {
        Send(CmdExportBmpWireFrame);
        return;
    }
    if (!AskForBmpFile()) return;
    const bool busy = id != 5381;  // the low quality renders quickly
    if (busy) WaitCursor();
    gImageToPath = 1;
    // The four export ids are mapped to the print ids, so OutputRenderedImage sees one set of
    // qualities: 5381 becomes 5377 and 5383 becomes 5379.
    OutputRenderedImage(gScreenWidth, gScreenHeight, uint16_t(5377 + (id - 5381)), gFileNameBuffer);
    gImageToPath = 0;
    if (busy) ArrowCursor();
}

void ExportWireFrameBmpCommand() {
    if (!Settings() || !AskForBmpFile()) return;
    gImageToPath = 1;
    ExportWireFrameBmp(gFileNameBuffer);
    gImageToPath = 0;
}

void ExportWmf() {
    if (!Settings()) return;
    InitWmfFileDialog(gFrame);
    ProposeName("Untitled.WMF");
    if (!ShowExportWmfDialog(gFrame, gFileNameBuffer, gFileTitleBuffer)) return;
    WaitCursor();
    ExportWmfFile(gFileNameBuffer);
    ArrowCursor();
}

void ExportDxf(bool threeD) {
    InitDxfFileDialog(gFrame);
    ProposeName("Untitled.DXF");
    const BOOL chosen = threeD ? ShowExportDxf3dDialog(gFrame, gFileNameBuffer, gFileTitleBuffer)
                               : ShowExportDxf2dDialog(gFrame, gFileNameBuffer, gFileTitleBuffer);
    if (!chosen) return;
    WaitCursor();
    // The 2D or 3D flag is up only during the export; both kinds make the same call, whose
    // arguments do not tell them apart.
    uint8_t& flag = threeD ? gExportDxf3D : gExportDxf2D;
    flag = 1;
    ExportDrawingToFile(kExportDxf, gFileNameBuffer);
    flag = 0;
    ArrowCursor();
    InvalidateDesignView();
}

void ExportObject(bool second) {
    InitExportObjectDialog(gFrame);
    ProposeName("Untitled.ZOB");
    const BOOL chosen = second ? ShowExportObjectDialogAlt(gFrame, gFileNameBuffer, gFileTitleBuffer)
                               : ShowExportObjectDialog(gFrame, gFileNameBuffer, gFileTitleBuffer);
    if (!chosen) return;
    WaitCursor();
    if (!ExportObjectFile(gFileNameBuffer)) MessageBeep(0);
    ArrowCursor();
}

void ShowHelpContents() {
    // A path under four characters has no room for a name and a three-letter extension, and the
    // copy below could start before the buffer.
    if (std::strlen(gHelpFilePath) < 4) {
        WinHelp(gFrame, gHelpFilePath, HELP_CONTENTS, 0);
        return;
    }
    char contents[kPathBufferSize];
    std::snprintf(contents, sizeof contents, "%s", gHelpFilePath);
    // Swaps the extension in place: in "DRAW.HLP" the copy starts at 8 - 3 = 5 and gives
    // "DRAW.CNT"; the terminator stays.
    std::memcpy(contents + std::strlen(contents) - 3, "CNT", 3);
    WinHelp(gFrame, gHelpFilePath, HELP_FINDER, reinterpret_cast<ULONG_PTR>(contents));
}

// A Layers submenu item: its layer becomes the current one; false when there is no such layer.
bool ChooseLayer(uint16_t id) {
    // Ids follow from the position in the list: the first layer has kFirstLayerMenuId, the third
    // that plus 2, so the menu must list the layers in the same order.
    uint16_t itemId = kFirstLayerMenuId;
    for (LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next, ++itemId) {
        if (itemId != id) continue;
        gActiveDocument->currentLayer = layer;
        RebuildLayersMenu();
        const DesignSettings* settings = Settings();
        if (settings && settings->captionMode == 5103) UpdateChildCaption(settings);
        return true;
    }
    return false;
}

// The handler of an id: this file's, then the view and the edit commands';
// false when the id has none (*known cleared) or its handler reports it unhandled.
bool RunCommand(uint16_t id, bool* known) {
    *known = true;
    switch (id) {
        case CmdExit: SendMessage(gFrame, WM_CLOSE, 0, 0); return true;
        case CmdFileNew: NewDesign(); return true;
        case CmdFileOpen: OpenDesign(); return true;
        case CmdFileClose: CloseDesign(); return true;
        case CmdFileSave: SaveDesign(); return true;
        case CmdFileSaveAs:
            // Cleared here because SaveDesignAs itself does not do it.
            gLastSaveWritten = 0;
            SaveDesignAs();
            return true;
        case 8:
            RunPrinterSetup(gInstance, gFrame);
            InvalidateDesignView();
            return true;
        case CmdPrintWireFrame: PrintWireFrameCommand(); return true;
        case 36:
            DeleteCustomObject();
            FillSymbolBarObjects();
            return true;
        case 5000: TakeIn(Intake::PlaceItem); return true;
        case 5097: TakeIn(Intake::Dxf); return true;
        case 5108: ExportWmf(); return true;
        case 5111: ShowHelpContents(); return true;
        case 5112: WinHelp(gFrame, "WINHELP.HLP", HELP_CONTENTS, 0); return true;
        case 5113: DialogBoxParam(gInstance, MAKEINTRESOURCE(2002), gFrame, AboutDlgProc, 0); return true;
        // The four arrange commands do their work yet return false with *known still true, so
        // HandleFrameCommand returns false without passing them to the document window.
        case 5193: SendMessage(gMdiClientWnd, WM_MDICASCADE, 0, 0); return false;
        case 5194: SendMessage(gMdiClientWnd, WM_MDITILE, MDITILE_HORIZONTAL, 0); return false;
        case 5195: SendMessage(gMdiClientWnd, WM_MDIICONARRANGE, 0, 0); return false;
        case 5196: SendMessage(gMdiClientWnd, WM_MDITILE, MDITILE_VERTICAL, 0); return false;
        case 5200: WinHelp(gFrame, gHelpFilePath, HELP_CONTEXT, 1001); return true;
        case 5207: ShowPrintDialog(Settings()); return true;
        case 5219: WinHelp(gFrame, gHelpFilePath, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>("")); return true;
        case 5251: TakeIn(Intake::Flatwick); return true;
        case 5252: TakeIn(Intake::Merge); return true;
        case 5253: ExportObject(false); return true;
        case 5254: ExportObject(true); return true;
        case 5255: ExportDxf(false); return true;
        case 5256: ExportDxf(true); return true;
        case CmdOpenCommandLineFile: OpenCommandLineDesign(); return true;
        case 5377:
        case 5378:
        case 5379:
        case 5380: PrintRendered(id); return true;
        case 5381:
        case 5382:
        case 5383:
        case 5384: ExportRenderedBmp(id); return true;
        case CmdExportBmpWireFrame: ExportWireFrameBmpCommand(); return true;
        case CmdCloseAll: CloseAll(); return true;
        case 10000: return SaveToLibrary();
        default: break;
    }
    // The view commands come first; HandleEditCommand is last because it is the one that can clear
    // *known.
    if (HandleViewCommand(gFrame, id)) return true;
    return HandleEditCommand(gFrame, id, known);
}

// These create, open or close designs themselves, or end the program, so HandleFrameCommand lets
// them through when none is open.
bool RunsWithoutDesign(uint16_t id) {
    return id == CmdExit || id == CmdFileNew || id == CmdFileOpen || id == CmdCloseAll ||
           id == CmdOpenCommandLineFile;
}

}  // namespace

bool SaveActiveDesign() {
    if (!gActiveDocument || !gActiveDocument->filePath) return false;
    HCURSOR old = WaitCursor();
    bool ok = WriteDesignFile(gActiveDocument->filePath);
    if (!ok) MessageBeep(0);
    SetCursor(old);
    return ok;
}

// False does not mean that nothing happened: it also covers the arrange commands, a cancelled
// library dialog and a command passed on to the document window.
bool HandleFrameCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (!frame) return false;
    if (gContextHelpMode) {
        gContextHelpMode = 0;
        if (gToolbarWnd) InvalidateRect(gToolbarWnd, nullptr, TRUE);
    }
    const uint16_t id = LOWORD(wParam);
    if (!DesignOpen() && !RunsWithoutDesign(id)) {
        // The original command is dropped here; a yes only posts CmdFileNew, which runs after this
        // call has returned.
        if (MessageBox(nullptr, kNoDesignQuestion, gAppTitle, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
            PostMessage(frame, WM_COMMAND, CmdFileNew, 0);
        return false;
    }
    // Saved because Send can lead back into this function while a handler runs; resetting to null
    // would take gFrame from the outer command, such as OpenDesign after its CmdFileNew.
    HWND outer = gFrame;
    gFrame = frame;
    bool known = false;
    // Ids above 10000 are tried as layers first; when no layer matches, RunCommand still gets
    // them.
    bool handled = id > 10000 && ChooseLayer(id);
    if (!handled) handled = RunCommand(id, &known);
    gFrame = outer;
    if (handled || known) return handled;
    if (id != 0 && gMdiClientWnd) {
        HWND active = reinterpret_cast<HWND>(SendMessage(gMdiClientWnd, WM_MDIGETACTIVE, 0, 0));
        // The document window gets the message unchanged, and its answer is ignored.
        if (active && IsWindow(active)) SendMessage(active, WM_COMMAND, wParam, lParam);
    }
    return false;
}
