// The file choosers on the real common dialogs: what each set-up and show
// pair puts in the shared record and the dialog it opens, the library folder,
// typed saves, the preview hook on a template registered here and the font
// chooser of 3D text.
#include "exchange/file_dialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/item_files.h"
#include "library/object_library_dialog.h"
#include "model/camera.h"
#include "model/design_reader.h"
#include "model/globals.h"
#include "platform/resource_format.h"
#include "shell/shell_state.h"
#include "support/send_input.h"

namespace {

// Press and release go into the input queue before the dialog exists. The dialog's own modal loop
// takes them out later, so a test queues its whole script of keys and then makes the blocking
// call.
void QueueKey(WORD vk) {
    SendKeyInput(vk, false);
    SendKeyInput(vk, true);
}

// Lower-case letters, digits and '.'.
void QueueTyping(const std::string& text) {
    // The virtual key codes of letters and digits equal their upper-case ASCII codes, so 'c' is
    // sent as 'C' without Shift and arrives as a lower-case letter. The full stop has a key code
    // of its own.
    for (char c : text) QueueKey(c == '.' ? WORD(VK_OEM_PERIOD) : WORD(std::toupper(static_cast<unsigned char>(c))));
}

// "label\0pattern\0...\0" as its strings.
std::vector<std::string> FilterParts(const char* filter) {
    // Steps from one terminator to the next and stops at the empty string that ends the list:
    // "A\0*.a\0\0" gives {"A", "*.a"}. A null filter gives an empty list.
    std::vector<std::string> parts;
    for (const char* p = filter; p && *p; p += std::strlen(p) + 1) parts.push_back(p);
    return parts;
}

std::string Text(HWND dlg, int id) {
    char text[kFileBufferSize] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// A fresh folder under the test output folder that is also the working
// directory, the dialogs' default folder.
class FileDialogs : public testing::Test {
protected:
    // Absolute and normalized, since it is compared as text with the folder the dialogs show and
    // the paths they return.
    std::string folder;
    std::string previousDir;
    HWND owner = nullptr;
    // The shared record points at these two buffers once a show function has run, so they belong
    // to the fixture and outlive the call.
    char file[kFileBufferSize] = "";
    char title[kFileBufferSize] = "";

    void SetUp() override {
        const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
        std::filesystem::path p = std::filesystem::path(out && *out ? out : CARVETTE_TEST_OUTPUT_DIR) /
                                  "file_dialogs" / testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would bring up a replace question that a test does not
        // expect, so the folder starts empty.
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        // Has to come before the working directory changes: a relative output folder would
        // otherwise be resolved against the wrong place.
        folder = std::filesystem::absolute(p).lexically_normal().string();
        char cwd[kFileBufferSize] = "";
        GetCurrentDirectory(sizeof cwd, cwd);
        previousDir = cwd;
        ASSERT_TRUE(SetCurrentDirectory(folder.c_str()));
        owner = CreateWindow("STATIC", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                             nullptr);
        ASSERT_NE(owner, nullptr);
        // A made-up handle. It merely has to differ from null, so that the record's hInstance
        // shows whether a set-up filled it in.
        gInstance = reinterpret_cast<HINSTANCE>(0x4000);
        gUseLibraryFolder = 0;
    }
    // Dropping the registered resources matters to the next test: some tests rely on a template
    // being absent, others register it themselves.
    void TearDown() override {
        DestroyWindow(owner);
        SetCurrentDirectory(previousDir.c_str());
        PlatformClearResources();
    }
    std::string Touch(const std::string& name) const {
        std::string path = folder + "/" + name;
        std::ofstream(path).put('x');
        return path;
    }
    // Sets the name the dialog opens with. The title is emptied so that a later match can come
    // only from the dialog.
    void Propose(const char* name) {
        std::snprintf(file, sizeof file, "%s", name);
        title[0] = '\0';
    }
};

// What a timer saw of the running dialog. It fires only inside modal loops:
// on the file dialog's first visit it records the dialog and submits
// `submit`, answers any box with No, and cancels the dialog on its return.
struct Seen {
    int visits = 0;
    std::string caption, folder, proposed;
    std::vector<std::string> filterLabels;
    bool readOnlyShown = false;
    int boxes = 0;
};
// The timer callback has no parameter for user data, so what it reads and what it reports pass
// through these globals. RunDriven resets them before each dialog.
Seen gSeen;
std::string gSubmit;
HWND gDialog = nullptr;

// Runs on the dialog's own thread, from inside its message loop. For a save over an existing file
// the visits go: submit the name, answer the replace question with No, cancel the dialog. An
// accepted name closes the dialog after the first visit.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND active = GetActiveWindow();
    if (!active) return;
    // A message box is told from the file dialog by having no edt1 field. The dialog already
    // recorded is never taken for a box.
    if (active != gDialog && !GetDlgItem(active, edt1)) {
        ++gSeen.boxes;
        PostMessage(active, WM_COMMAND, IDNO, 0);
        return;
    }
    // Timer messages are delivered after posted ones, so the IDOK posted on the first visit is
    // handled before the timer fires again. A second visit therefore means that the dialog stayed
    // open.
    if (gSeen.visits++ > 0) {
        PostMessage(active, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    gDialog = active;
    char caption[256] = "";
    GetWindowText(active, caption, sizeof caption);
    gSeen.caption = caption;
    gSeen.folder = Text(active, stc1);
    gSeen.proposed = Text(active, edt1);
    LRESULT n = SendDlgItemMessage(active, cmb1, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char label[256] = "";
        SendDlgItemMessage(active, cmb1, CB_GETLBTEXT, WPARAM(i), LPARAM(label));
        gSeen.filterLabels.push_back(label);
    }
    gSeen.readOnlyShown = IsWindowVisible(GetDlgItem(active, chx1));
    // The name has to be in the field before IDOK is handled. Posting rather than sending lets
    // this callback return before the dialog acts on it.
    SetDlgItemText(active, edt1, gSubmit.c_str());
    PostMessage(active, WM_COMMAND, IDOK, 0);
}

// Calls one show function, which blocks until DriveDialog has closed its dialog. A dialog that
// never opens leaves gSeen.visits at 0.
BOOL RunDriven(BOOL (*show)(HWND, char*, char*), HWND owner, char* file, char* title, const std::string& submit) {
    gSeen = Seen();
    gSubmit = submit;
    gDialog = nullptr;
    UINT_PTR timer = SetTimer(nullptr, 0, 1, DriveDialog);
    BOOL result = show(owner, file, title);
    // Without this the timer would fire in the next modal loop too and disturb a test that drives
    // its dialog by queued keys.
    KillTimer(nullptr, timer);
    return result;
}

TEST_F(FileDialogs, EachPairFillsTheWholeRecordAndOpensItsDialog) {
    const DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    const std::vector<std::string> kDesign{"Carvette (*.ZOB)", "*.ZOB"};
    // One row for each set-up and show pair. Filter, title and flags come twice because the show
    // function replaces some of what the set-up wrote: the DXF set-up says "DXF Files", its two
    // show functions "2D DXF Files" and "3D DXF Files".
    const struct Row {
        const char* name;
        void (*setUp)(HWND);
        BOOL (*show)(HWND, char*, char*);
        std::vector<std::string> setUpFilter, showFilter;
        const char* extension;
        const char* setUpTitle;
        const char* showTitle;  // null: the dialog's own caption
        DWORD setUpFlags, showFlags;
        bool save, programInstance, hooked;
    } rows[] = {
        {"dxf 2d", InitDxfFileDialog, ShowExportDxf2dDialog, {"DXF Files (*.DXF)", "*.dxf"},
         {"2D DXF Files (*.DXF)", "*.dxf"}, "dxf", nullptr, "Export DXF (2D)", 0, kSaveFlags, true, false, false},
        {"dxf 3d", InitDxfFileDialog, ShowExportDxf3dDialog, {"DXF Files (*.DXF)", "*.dxf"},
         {"3D DXF Files (*.DXF)", "*.dxf"}, "dxf", nullptr, "Export DXF (3D)", 0, kSaveFlags, true, false, false},
        {"open design", InitDesignFileDialog, ShowOpenDesignDialog, kDesign, kDesign, "ZOB", nullptr, nullptr, 0,
         OFN_CREATEPROMPT | OFN_HIDEREADONLY, false, false, false},
        {"save design", InitDesignFileDialog, ShowSaveDesignDialog, kDesign, kDesign, "ZOB", nullptr, nullptr, 0,
         kSaveFlags, true, false, false},
        {"bmp", InitBmpFileDialog, ShowExportBmpDialog, {"BMP Files (*.BMP)", "*.bmp"},
         {"BMP Files (*.BMP)", "*.bmp"}, "bmp", "Open Fotarix Image File", "Export BMP", 0, OFN_OVERWRITEPROMPT, true,
         false, false},
        {"wmf", InitWmfFileDialog, ShowExportWmfDialog, {"WMF Files (*.WMF)", "*.wmf"},
         {"WMF Files (*.WMF)", "*.wmf"}, "wmf", nullptr, "Export WMF", 0, OFN_OVERWRITEPROMPT, true, false, false},
        {"object", InitExportObjectDialog, ShowExportObjectDialog, kDesign, kDesign, "ZOB", nullptr,
         "Export Zarvo! 3D Object...", 0, kSaveFlags, true, true, false},
        {"object alt", InitExportObjectDialog, ShowExportObjectDialogAlt, kDesign, kDesign, "ZOB", nullptr,
         "Export Zarvo! 3D Object...", 0, kSaveFlags, true, true, false},
        {"place item", InitPlaceItemDialog, ShowPlaceItemDialog, kDesign, kDesign, "ZOB", nullptr,
         "Place Design Item...", OFN_ENABLEHOOK | OFN_ENABLETEMPLATE, OFN_ENABLEHOOK | OFN_ENABLETEMPLATE, false,
         true, true},
    };
    std::string existing = Touch("here.zob");
    char custom[8] = "junk";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Leftovers of an earlier use that a set-up must overwrite.
        std::memset(&gOpenFileName, 0x5A, sizeof gOpenFileName);
        // The other bytes are 0x5A filler. This field gets a real pointer instead, and the set-up
        // has to clear it as well.
        gOpenFileName.lpstrCustomFilter = custom;
        r.setUp(owner);
        // A reference, not a copy: the checks after the dialog read through it what the show
        // function changed.
        const OPENFILENAME& o = gOpenFileName;
        EXPECT_EQ(o.lStructSize, 76u);
        EXPECT_EQ(o.hwndOwner, owner);
        EXPECT_EQ(o.hInstance, r.programInstance ? gInstance : nullptr);
        EXPECT_EQ(FilterParts(o.lpstrFilter), r.setUpFilter);
        EXPECT_EQ(o.lpstrCustomFilter, nullptr);
        EXPECT_EQ(o.nMaxCustFilter, 0u);
        EXPECT_EQ(o.nFilterIndex, 0u);
        // The set-up gives the buffer sizes but no buffers. These come with the show call, so the
        // record cannot be used for a dialog before that.
        EXPECT_EQ(o.lpstrFile, nullptr);
        EXPECT_EQ(o.nMaxFile, kFileBufferSize);
        EXPECT_EQ(o.lpstrFileTitle, nullptr);
        EXPECT_EQ(o.nMaxFileTitle, kFileBufferSize);
        EXPECT_EQ(o.lpstrInitialDir, nullptr);
        EXPECT_STREQ(o.lpstrTitle, r.setUpTitle);
        EXPECT_EQ(o.Flags, r.setUpFlags);
        EXPECT_EQ(o.nFileOffset, 0);
        EXPECT_EQ(o.nFileExtension, 0);
        EXPECT_STREQ(o.lpstrDefExt, r.extension);
        EXPECT_EQ(o.lCustData, 0);
        EXPECT_EQ(o.lpfnHook, r.hooked ? PreviewOpenHookProc : nullptr);
        EXPECT_STREQ(o.lpTemplateName, r.hooked ? "OPENSYMBOL" : nullptr);

        // The dialog: an open dialog takes the existing file, a save dialog
        // asks before replacing it (answered No, then cancelled).
        Propose("Untitled.ZOB");
        // Every row submits the same existing file, here.zob. Open dialogs accept it; save dialogs
        // have to ask first.
        BOOL chosen = RunDriven(r.show, owner, file, title, existing);
        EXPECT_EQ(o.hwndOwner, owner);
        EXPECT_EQ(o.lpstrFile, file);
        EXPECT_EQ(o.lpstrFileTitle, title);
        EXPECT_EQ(FilterParts(o.lpstrFilter), r.showFilter);
        EXPECT_STREQ(o.lpstrTitle, r.showTitle);
        EXPECT_EQ(o.Flags, r.showFlags);
        if (r.hooked) {
            // "OPENSYMBOL" is not among the resources: the dialog never opens.
            EXPECT_FALSE(chosen);
            EXPECT_EQ(gSeen.visits, 0);
            continue;
        }
        // With no title in the record the common dialog uses its own caption, which depends on
        // whether it opens or saves.
        EXPECT_EQ(gSeen.caption, r.showTitle ? r.showTitle : r.save ? "Save As" : "Open");
        EXPECT_EQ(gSeen.filterLabels, std::vector<std::string>{r.showFilter[0]});
        EXPECT_EQ(gSeen.folder, folder);
        EXPECT_EQ(gSeen.proposed, "Untitled.ZOB");
        // The read-only box shows exactly when OFN_HIDEREADONLY is missing. Among the rows that
        // open a dialog these are "bmp" and "wmf".
        EXPECT_EQ(gSeen.readOnlyShown, !(r.showFlags & OFN_HIDEREADONLY));
        // "open design" carries OFN_CREATEPROMPT, yet no box appears, because the submitted file
        // exists.
        EXPECT_EQ(gSeen.boxes, r.save ? 1 : 0);
        EXPECT_EQ(chosen, r.save ? FALSE : TRUE);
        if (!r.save) {
            EXPECT_EQ(std::string(file), existing);
            EXPECT_STREQ(title, "here.zob");
        }
    }
}

TEST_F(FileDialogs, LibraryFolderOnlyForTheSaveItWasSetAround) {
    std::string library = folder + "/Objects/Chairs";
    std::filesystem::create_directories(library);
    // The stored folder ends in a separator, while the dialog is expected to show it without one.
    std::snprintf(gLibraryFolder, sizeof gLibraryFolder, "%s\\", library.c_str());
    // Save to Object Library: set around the set-up only.
    gUseLibraryFolder = 1;
    InitDesignFileDialog(owner);
    gUseLibraryFolder = 0;
    // Compares pointers, not text: the record refers to gLibraryFolder itself, so its contents
    // have to stay as they are until the dialog has been shown.
    EXPECT_EQ(gOpenFileName.lpstrInitialDir, gLibraryFolder);
    Propose("Design1.ZOB");
    // "stool" has no extension and gets the record's "ZOB". Nothing of that name exists in the new
    // folder, so the save succeeds without a question.
    ASSERT_TRUE(RunDriven(ShowSaveDesignDialog, owner, file, title, "stool"));
    EXPECT_EQ(gSeen.folder, library);
    EXPECT_EQ(std::string(file), library + "/stool.ZOB");
    EXPECT_STREQ(title, "stool.ZOB");
    // Save As right after it: the default folder again.
    InitDesignFileDialog(owner);
    Propose("Design2.ZOB");
    ASSERT_TRUE(RunDriven(ShowSaveDesignDialog, owner, file, title, "table"));
    EXPECT_EQ(gSeen.folder, folder);
    EXPECT_EQ(std::string(file), folder + "/table.ZOB");
}

TEST_F(FileDialogs, TypedSaveTakesTheDefaultExtensionAndAsksBeforeReplacing) {
    Touch("chair.ZOB");
    InitDesignFileDialog(owner);
    Propose("Design1.ZOB");
    // These keys stand in for RunDriven. They replace the proposed name, and Y answers the
    // question that chair.ZOB brings up.
    QueueTyping("chair");
    QueueKey(VK_RETURN);  // exists: asked
    QueueKey('Y');
    ASSERT_TRUE(ShowSaveDesignDialog(owner, file, title));
    EXPECT_EQ(std::string(file), folder + "/chair.ZOB");
    EXPECT_STREQ(title, "chair.ZOB");

    InitDxfFileDialog(owner);
    // The proposal ends in ".DXF", but the extension added to the typed name is the record's
    // lower-case "dxf".
    Propose("Untitled.DXF");
    QueueTyping("plan");
    QueueKey(VK_RETURN);
    ASSERT_TRUE(ShowExportDxf2dDialog(owner, file, title));
    EXPECT_EQ(std::string(file), folder + "/plan.dxf");
}

TEST_F(FileDialogs, PathsLongerThanTheOldBuffersComeBackWhole) {
    // Each step adds 25 characters, so the path ends between 700 and 724: far beyond MAX_PATH
    // (260), while each single folder name stays within the usual limit of 255.
    std::string deep = folder;
    while (deep.size() < 700) deep += "/folder_of_a_deep_library";
    std::filesystem::create_directories(deep);
    std::snprintf(gLibraryFolder, sizeof gLibraryFolder, "%s", deep.c_str());
    gUseLibraryFolder = 1;
    InitDesignFileDialog(owner);
    gUseLibraryFolder = 0;
    Propose("Design1.ZOB");
    ASSERT_TRUE(RunDriven(ShowSaveDesignDialog, owner, file, title, "lamp"));
    EXPECT_EQ(std::string(file), deep + "/lamp.ZOB");
    EXPECT_STREQ(title, "lamp.ZOB");
}

// The scale is the smaller of frame width over box width and frame height over box height. The
// origin is where the view's (0, 0) lands in the frame, so that the scaled box sits centred.
TEST(FitPreviewBox, ScalesUniformlyAndCentresTheOtherDirection) {
    const struct {
        // In the second case the box is 10 wide and 40 high in a 100 by 100 frame: min(10, 2.5)
        // gives 2.5. Across, (100 - 25) / 2 + 5 * 2.5 = 50; down, 0 + 20 * 2.5 = 50.
        float box[4];  // top, left, bottom, right
        RECT frame;
        float scale;
        POINT origin;
    } cases[] = {
        {{0, 0, 50, 100}, {10, 20, 110, 120}, 1.0f, {10, 45}},       // wide: fits the width, centred vertically
        {{-20, -5, 20, 5}, {0, 0, 100, 100}, 2.5f, {50, 50}},        // tall: fits the height, centred across
        {{100, 200, 110, 210}, {0, 0, 40, 40}, 4.0f, {-800, -400}},  // far from the view origin
    };
    for (const auto& c : cases) {
        float scale = 0;
        POINT origin{0, 0};
        ASSERT_TRUE(FitPreviewBox(c.box, c.frame, &scale, &origin));
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);
    }
    // Top and bottom are both 5. A box without height gives no scale, and the function has to
    // refuse it rather than divide by zero.
    float flat[4] = {5, 0, 5, 10};
    float scale = 0;
    POINT origin{0, 0};
    EXPECT_FALSE(FitPreviewBox(flat, RECT{0, 0, 10, 10}, &scale, &origin));
}

// The template the program does not ship, registered here so that the hook runs.
const ResourceDialogItem kPreviewItems[] = {
    {"BUTTON", "Preview", kPreviewCheckId, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 214, 44, 50, 12},
    {"STATIC", "", kPreviewFrameId, SS_BLACKFRAME, 0, 214, 60, 50, 50},
};
const ResourceDialog kPreviewTemplate[] = {
    {"OPENSYMBOL", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 270, 140, nullptr, nullptr, 0, kPreviewItems, 2}};
// Keeps the pointer it is given, so the template has to outlive the tables. Both are namespace
// constants here, and the template is defined first.
ResourceTables OneDialog(const ResourceDialog* dialog) {
    ResourceTables t;
    t.dialogs = dialog;
    t.dialogCount = 1;
    return t;
}
const ResourceTables kPreviewTables = OneDialog(kPreviewTemplate);

// What the dialog looked like right after each preview.
struct PreviewSeen {
    // Taken while the dialog is still up, since its pixels and check box are gone once the show
    // function returns.
    bool open;
    std::string file;
    COLORREF inside, border;
    bool checked;
};
std::vector<PreviewSeen> gPreviews;

// Wraps the real hook: that one runs first and draws, then this one looks at the result. The
// hook's return value is passed on unchanged, because it decides whether the dialog accepts the
// file.
UINT_PTR CALLBACK WatchPreview(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Registering the same string gives the same message number throughout the session, so this
    // matches the message the common dialog sends when a list selection changes.
    static UINT selChanged = RegisterWindowMessage(LBSELCHSTRING);
    UINT_PTR result = PreviewOpenHookProc(dlg, msg, wParam, lParam);
    if (msg == selChanged) {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, kPreviewFrameId), &r);
        // GetWindowRect gives screen coordinates, GetPixel on this DC needs the dialog's client
        // coordinates. The two corners are converted as two points.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        HDC dc = GetDC(dlg);
        // At this moment lpstrFile holds the path of the file being previewed. The inside is
        // sampled at the centre of the frame, the border one pixel left of the control's
        // rectangle.
        gPreviews.push_back({IsWindowVisible(dlg) != FALSE, gOpenFileName.lpstrFile,
                             GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2),
                             GetPixel(dc, r.left - 1, (r.top + r.bottom) / 2),
                             IsDlgButtonChecked(dlg, kPreviewCheckId) == BST_CHECKED});
        ReleaseDC(dlg, dc);
    }
    return result;
}

// Each test queues its keys and calls Run; WatchPreview then fills gPreviews, one entry for each
// change of selection.
class PreviewHook : public FileDialogs {
protected:
    void SetUp() override {
        FileDialogs::SetUp();
        PlatformRegisterResources(&kPreviewTables);
        gPreviews.clear();
        gPreviewEnabled = 1;
        // With "bench" before "lamp" in the list, the first Down selects bench.ZOB and the second
        // lamp.ZOB.
        Touch("bench.ZOB");
        Touch("lamp.ZOB");
        // The view of the design, which the preview must give back.
        gViewTilt = 33.0f;
        // Tilt, turn and the three centre coordinates all differ, so values restored into the
        // wrong variable would be noticed.
        gViewTurn = 44.0f;
        gViewCentre[0] = 1.0f;
        gViewCentre[1] = 2.0f;
        gViewCentre[2] = 3.0f;
        gPerspectiveOn = 1;
        // Keeps the sines and cosines in step with the angles set above. ExpectViewRestored
        // compares them with cos 33° and sin 44°.
        SetupViewTransform(33.0f, 44.0f, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                           &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 1);
        gMergeOnRead = 1;
    }
    BOOL Run() {
        InitPlaceItemDialog(owner);
        // Has to follow InitPlaceItemDialog, which writes PreviewOpenHookProc into this field.
        gOpenFileName.lpfnHook = WatchPreview;
        Propose("Untitled.ZOB");
        return ShowPlaceItemDialog(owner, file, title);
    }
    // A preview reads a design and draws it in a view of its own. Afterwards the user's view, the
    // trigonometric values and the read switches must be as SetUp left them.
    void ExpectViewRestored() {
        EXPECT_EQ(gViewTilt, 33.0f);
        EXPECT_EQ(gViewTurn, 44.0f);
        EXPECT_EQ(gViewCentre[0], 1.0f);
        EXPECT_EQ(gViewCentre[1], 2.0f);
        EXPECT_EQ(gViewCentre[2], 3.0f);
        EXPECT_EQ(gPerspectiveOn, 1);
        EXPECT_FLOAT_EQ(gViewTrig[kTrigCosTilt], std::cos(33.0f * kDegreesToRadians));
        EXPECT_FLOAT_EQ(gViewTrig[kTrigSinTurn], std::sin(44.0f * kDegreesToRadians));
        EXPECT_EQ(gPreviewLayer, nullptr);
        EXPECT_EQ(gReadIntoPreview, 0);
        EXPECT_EQ(gMergeOnRead, 1);  // Place Design Item's own read still merges
    }
};

TEST_F(PreviewHook, EachSelectionFillsTheFrameAndTheUsersOkStillChooses) {
    QueueKey(VK_TAB);     // file list
    QueueKey(VK_DOWN);    // "bench.ZOB": the hook presses OK, refuses it, previews
    QueueKey(VK_DOWN);    // "lamp.ZOB"
    QueueKey(VK_RETURN);  // the user's OK is not refused
    ASSERT_TRUE(Run());
    // Two selections, two entries: the final Return chooses the file without another preview.
    ASSERT_EQ(gPreviews.size(), 2u);
    const char* names[] = {"bench.ZOB", "lamp.ZOB"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(gPreviews[i].open);
        EXPECT_EQ(gPreviews[i].file, folder + "/" + names[i]);
        EXPECT_EQ(gPreviews[i].inside, RGB(255, 255, 255));
        EXPECT_EQ(gPreviews[i].border, RGB(0, 0, 0));
        EXPECT_TRUE(gPreviews[i].checked);
    }
    EXPECT_EQ(std::string(file), folder + "/lamp.ZOB");
    EXPECT_STREQ(title, "lamp.ZOB");
    EXPECT_TRUE(gPreviewPainted);
    ExpectViewRestored();
}

TEST_F(PreviewHook, TheCheckBoxTurnsThePreviewOffAcrossUses) {
    // Shift is held down around the Tab, which moves the focus backwards. It has to be released
    // before the later Tabs, or they would go backwards too.
    SendKeyInput(VK_SHIFT, false);
    QueueKey(VK_TAB);     // back from the file name to the preview check box
    SendKeyInput(VK_SHIFT, true);
    QueueKey(VK_SPACE);   // off
    QueueKey(VK_TAB);     // file name
    QueueKey(VK_TAB);     // file list
    QueueKey(VK_DOWN);
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(Run());
    // A selection still reaches the hook with the preview off, and the frame is then grey instead
    // of white.
    ASSERT_EQ(gPreviews.size(), 1u);
    EXPECT_EQ(gPreviewEnabled, 0);
    EXPECT_FALSE(gPreviews[0].checked);
    EXPECT_EQ(gPreviews[0].inside, RGB(192, 192, 192));  // light grey
    EXPECT_EQ(gPreviews[0].file, folder + "/bench.ZOB");
    ExpectViewRestored();

    // The next dialog starts with the box cleared.
    gPreviews.clear();
    // One Tab goes straight to the file list, so the check box is not touched. The second dialog
    // runs in the same test because SetUp would switch the preview on again.
    QueueKey(VK_TAB);
    QueueKey(VK_DOWN);
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(Run());
    ASSERT_EQ(gPreviews.size(), 1u);
    EXPECT_FALSE(gPreviews[0].checked);
}

// No "FONT3D" template is registered here, so the chooser fails. The height and styles are reset
// all the same; the face name is kept.
TEST_F(FileDialogs, TextFontChooserWithoutItsTemplateFailsAndSetsTheTextHeight) {
    std::strcpy(gTextLogFont.lfFaceName, "Arial");
    // Every value set here differs from the one expected afterwards, so an untouched field would
    // show.
    gTextLogFont.lfHeight = -30;
    gTextLogFont.lfWeight = FW_BOLD;
    gTextLogFont.lfItalic = 1;
    gTextLogFont.lfUnderline = 1;
    gTextLogFont.lfStrikeOut = 1;
    EXPECT_EQ(ChooseTextFont(owner), 0);
    EXPECT_EQ(gTextLogFont.lfHeight, -200);
    EXPECT_EQ(gTextLogFont.lfWeight, 0);
    EXPECT_EQ(gTextLogFont.lfItalic, 0);
    EXPECT_EQ(gTextLogFont.lfUnderline, 0);
    EXPECT_EQ(gTextLogFont.lfStrikeOut, 0);
    EXPECT_STREQ(gTextLogFont.lfFaceName, "Arial");
}

// The chooser needs a template of this name to be found. It has no items, as the test presses
// nothing but Return.
const ResourceDialog kFontTemplate[] = {
    {"FONT3D", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 0, 0, nullptr, nullptr, 0, nullptr, 0}};
const ResourceTables kFontTables = OneDialog(kFontTemplate);

// The counterpart of the failing case: with the template present the call returns non-zero, and
// the height is again -200.
TEST_F(FileDialogs, TextFontChooserWithATemplateChoosesAndStillSetsTheTextHeight) {
    PlatformRegisterResources(&kFontTables);
    std::strcpy(gTextLogFont.lfFaceName, "Arial");
    gTextLogFont.lfHeight = -200;
    QueueKey(VK_RETURN);
    EXPECT_NE(ChooseTextFont(owner), 0);
    EXPECT_EQ(gTextLogFont.lfHeight, -200);
    EXPECT_NE(gTextLogFont.lfFaceName[0], '\0');
}

}  // namespace
