/*
 * Drives the open and save file dialogs end to end. Each dialog call is modal, so a test queues
 * its whole key sequence first, then makes the call and checks the returned path, offsets and
 * filter index. Hooks record what the dialog shows or sends into file-level variables, which the
 * test reads after the call returns. A low count of pending input at the end shows that the dialog
 * took the queued keys rather than closing early.
 */
#include "commdlg_test_util.h"
#include "platform/internal/testing.h"
#include "platform/resource_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Pairs of label and pattern, each string ended by a null, with an empty string closing the list.
const char kFilters[] = "DXF Files (*.DXF)\0*.dxf\0Carvette (*.ZOB)\0*.ZOB\0\0";

// Holds an OPENFILENAME together with the buffers it points to. The pointers lead into the object
// itself, so a copy would still refer to the original's buffers; keep it in place until the dialog
// returns.
struct Chooser {
    OPENFILENAME ofn{};
    char file[512] = "";
    char title[512] = "";
    // A copy of the caller's string, because lpstrInitialDir needs memory that outlives the
    // constructor's argument, often a temporary.
    std::string folder;
    explicit Chooser(const std::string& initialFolder, const char* proposed = "") : folder(initialFolder) {
        ofn.lStructSize = OPENFILENAME_SIZE32;
        ofn.lpstrFilter = kFilters;
        // Filter indexes count from 1, so 2 starts on the "*.ZOB" pair.
        ofn.nFilterIndex = 2;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.lpstrDefExt = "ZOB";
        // The buffer is both input and output: the proposed name goes in, the chosen path comes
        // out.
        std::snprintf(file, sizeof file, "%s", proposed);
    }
};

std::vector<std::string> gInitialFiles, gInitialFolders;

// Takes its snapshot at WM_INITDIALOG, when the lists are already filled and no queued key has
// changed them yet. Returning 0 leaves the message to the dialog's own handling.
UINT_PTR CALLBACK RecordListsHook(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        gInitialFiles = ListItems(dlg, lst1);
        gInitialFolders = ListItems(dlg, lst2);
    }
    return 0;
}

// Typing focus starts in the file name field, which is why the first Tab leads to the file list.
// Moving the filter up one entry refills that list with DXF files, so the first Down there lands
// on c.dxf.
TEST(FileDialog, ListsOnlyTheChosenFilterAndReturnsTheChosenFile) {
    ScratchFolder dir("filter");
    dir.Touch("a.zob");
    dir.Touch("B.ZOB");
    dir.Touch("c.dxf");
    dir.Touch("notes.txt");
    dir.Mkdir("sub");
    Chooser c(dir.path);
    c.ofn.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    c.ofn.lpfnHook = RecordListsHook;
    QueueKey(VK_TAB);          // file list
    QueueKey(VK_TAB);          // file types
    QueueKey(VK_UP);           // "DXF Files (*.DXF)"
    QueueShiftKey(VK_TAB);     // back to the file list
    QueueKey(VK_DOWN);         // its first file
    QueueKey(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&c.ofn));
    // Taken before the filter changed: "*.ZOB" matches both spellings, and the order ignores case.
    EXPECT_EQ(gInitialFiles, (std::vector<std::string>{"a.zob", "B.ZOB"}));
    EXPECT_EQ(gInitialFolders, (std::vector<std::string>{"[..]", "[sub]"}));
    EXPECT_EQ(std::string(c.file), dir.path + "/c.dxf");
    EXPECT_STREQ(c.title, "c.dxf");
    // Written back by the dialog: it went in as 2 and Up moved it to 1.
    EXPECT_EQ(c.ofn.nFilterIndex, 1u);
    // The name begins after the folder and one slash.
    EXPECT_EQ(c.ofn.nFileOffset, dir.path.size() + 1);
    EXPECT_STREQ(c.file + c.ofn.nFileExtension, "dxf");
    // Return closes the dialog on its press, so its release may stay queued. More than one event
    // left would mean that the dialog closed before taking the whole sequence.
    EXPECT_LE(PlatformHeadlessPendingInput(), 1u);  // at most the last key release
}

TEST(FileDialog, TypedNamesResolveAgainstTheShownFolder) {
    struct Case {
        const char* typed;
        const char* expected;  // relative to the scratch folder
    } cases[] = {
        {"new", "new.ZOB"},              // default extension added
        {"plan.dxf", "plan.dxf"},        // an extension of its own is kept
        {"sub/deep", "sub/deep.ZOB"},    // a relative folder
        {"sub/../top", "top.ZOB"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Made anew for each case, so no target file exists and the overwrite prompt never steps
        // into the key sequence.
        ScratchFolder dir("typed");
        dir.Mkdir("sub");
        Chooser c(dir.path, "Untitled.ZOB");
        c.ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        QueueTyping(k.typed);  // replaces the selected proposal
        QueueKey(VK_RETURN);
        ASSERT_TRUE(GetSaveFileName(&c.ofn));
        EXPECT_EQ(std::string(c.file), dir.path + "/" + k.expected);
        EXPECT_LE(PlatformHeadlessPendingInput(), 1u);  // at most the last key release
    }
}

// The first Return has to open the folder and keep the dialog up, with the field ready for new
// text. The result carries the spelling on disk, "Parts", not the typed "parts".
TEST(FileDialog, TypedFolderNavigatesInsteadOfReturning) {
    ScratchFolder dir("navigate");
    dir.Mkdir("Parts");
    Chooser c(dir.path);
    QueueTyping("parts");  // the folder's name in another case
    QueueKey(VK_RETURN);
    QueueTyping("gear");
    QueueKey(VK_RETURN);
    ASSERT_TRUE(GetSaveFileName(&c.ofn));
    EXPECT_EQ(std::string(c.file), dir.path + "/Parts/gear.ZOB");
    EXPECT_STREQ(c.title, "gear.ZOB");
}

// Walks up and down again through the folder list. The first Down selects "[..]" in a list that
// had no selection; after the move up, two Downs are needed because "[Parts]" comes second. Focus
// stays in the folder list through both moves, so two Shift+Tab presses lead back to the files.
TEST(FileDialog, FolderListOpensSubfoldersAndTheParent) {
    ScratchFolder dir("folders");
    dir.Mkdir("Parts");
    dir.Touch("Parts/gear.zob");
    dir.Touch("top.zob");
    Chooser c(dir.path + "/Parts");
    QueueKey(VK_TAB);
    QueueKey(VK_TAB);
    QueueKey(VK_TAB);       // folder list: "[..]"
    QueueKey(VK_DOWN);
    QueueKey(VK_RETURN);    // up to the scratch folder: "[..]", "[Parts]"
    QueueKey(VK_DOWN);
    QueueKey(VK_DOWN);
    QueueKey(VK_RETURN);    // into Parts again
    QueueShiftKey(VK_TAB);  // file types
    QueueShiftKey(VK_TAB);  // file list
    QueueKey(VK_DOWN);      // gear.zob
    QueueKey(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&c.ofn));
    EXPECT_EQ(std::string(c.file), dir.path + "/Parts/gear.zob");
    EXPECT_LE(PlatformHeadlessPendingInput(), 1u);  // at most the last key release
}

// Return is needed twice: 'N' answers the prompt but leaves the typed name in place, so the second
// Return raises the same prompt again.
TEST(FileDialog, OverwritePromptKeepsTheDialogOpenUntilConfirmed) {
    ScratchFolder dir("overwrite");
    dir.Touch("a.zob");
    Chooser c(dir.path);
    c.ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    QueueTyping("a.zob");
    QueueKey(VK_RETURN);  // prompt
    QueueKey('N');        // keep the file: the dialog stays
    QueueKey(VK_RETURN);  // prompt again
    QueueKey('Y');
    ASSERT_TRUE(GetSaveFileName(&c.ofn));
    EXPECT_EQ(std::string(c.file), dir.path + "/a.zob");
    EXPECT_LE(PlatformHeadlessPendingInput(), 1u);  // at most the last key release
}

// The three blocks share one folder and rely on "absent.zob" staying absent. Answering yes to the
// create prompt returns the path without creating the file; otherwise the last block would find it
// and succeed.
TEST(FileDialog, OpenFlagsForMissingFiles) {
    ScratchFolder dir("missing");
    {
        // Create prompt answered no, then cancel: nothing is chosen.
        Chooser c(dir.path);
        c.ofn.Flags = OFN_CREATEPROMPT | OFN_HIDEREADONLY;
        QueueTyping("absent.zob");
        QueueKey(VK_RETURN);
        QueueKey('N');
        QueueKey(VK_ESCAPE);
        EXPECT_FALSE(GetOpenFileName(&c.ofn));
        EXPECT_LE(PlatformHeadlessPendingInput(), 1u);  // at most the last key release
    }
    {
        Chooser c(dir.path);
        c.ofn.Flags = OFN_CREATEPROMPT | OFN_HIDEREADONLY;
        QueueTyping("absent.zob");
        QueueKey(VK_RETURN);
        QueueKey('Y');
        ASSERT_TRUE(GetOpenFileName(&c.ofn));
        EXPECT_EQ(std::string(c.file), dir.path + "/absent.zob");
    }
    {
        // A file that must exist: an error box, then the dialog is still there.
        Chooser c(dir.path);
        c.ofn.Flags = OFN_FILEMUSTEXIST;
        QueueTyping("absent.zob");
        QueueKey(VK_RETURN);
        QueueKey(VK_RETURN);  // closes the error box
        QueueKey(VK_ESCAPE);
        EXPECT_FALSE(GetOpenFileName(&c.ofn));
        EXPECT_LE(PlatformHeadlessPendingInput(), 1u);  // at most the last key release
    }
}

// The hook's view of the dialog, in the order the messages came.
std::vector<std::string> gEvents;
// How many more times TracingHook turns down the chosen name.
int gRefusals = 0;
// The structure whose address WM_INITDIALOG should pass in lParam.
OPENFILENAME* gExpectedOfn = nullptr;

// Writes one line of text for each message of interest, so a test can compare the whole sequence
// at once. The file-ok and selection messages have no fixed numbers: RegisterWindowMessage gives
// the same value for the same string, which is how hook and dialog agree on them, and why they are
// compared with if rather than switch.
UINT_PTR CALLBACK TracingHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    static UINT fileOk = RegisterWindowMessage(FILEOKSTRING);
    static UINT selChanged = RegisterWindowMessage(LBSELCHSTRING);
    if (msg == WM_INITDIALOG) {
        // "merged" appears when the template's control 1153 and the standard list and edit field
        // are all children of the same window.
        gEvents.push_back(std::string("init") + (lParam == LPARAM(gExpectedOfn) ? " ofn" : " ?") +
                          (GetDlgItem(dlg, 1153) && GetDlgItem(dlg, lst1) && GetDlgItem(dlg, edt1) ? " merged" : ""));
    } else if (msg == WM_COMMAND && LOWORD(wParam) == lst1 && HIWORD(wParam) == LBN_SELCHANGE) {
        gEvents.push_back("lst1 selchange");
    } else if (msg == selChanged) {
        // The control's id, then the item index and the kind of change from the two halves of
        // lParam.
        gEvents.push_back("selchanged " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) + " " +
                          std::to_string(HIWORD(lParam)));
    } else if (msg == fileOk) {
        OPENFILENAME* ofn = reinterpret_cast<OPENFILENAME*>(lParam);
        const char* name = ofn->lpstrFile + ofn->nFileOffset;
        gEvents.push_back(std::string("fileok ") + name);
        // Counts down on each file-ok message. Starting from 1, the first name is refused and the
        // second passes.
        if (gRefusals-- > 0) {
            // A dialog procedure delivers a message result through DWL_MSGRESULT, and its own
            // nonzero return says that the message was handled. Refusing a name takes both.
            SetWindowLong(dlg, DWL_MSGRESULT, 1);
            return 1;
        }
    }
    return 0;
}

const ResourceDialogItem kPreviewItems[] = {
    {"BUTTON", "Preview", 1153, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 214, 44, 50, 12},
    {"STATIC", "", 1154, SS_BLACKFRAME, 0, 214, 60, 50, 50},
};
// The 2 is the length of kPreviewItems and has to follow it when controls are added.
const ResourceDialog kPreviewTemplate[] = {{"OPENSYMBOL", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 270, 140,
                                            nullptr, nullptr, 0, kPreviewItems, 2}};
const ResourceTables kTables = [] {
    ResourceTables t;
    t.dialogs = kPreviewTemplate;
    t.dialogCount = 1;
    return t;
}();

// Down selects item 0 and Return offers one.zob, which the hook refuses; the next Down moves to
// item 1 and Return gives two.zob. The list's own notification comes before the registered message
// each time. The template is asked for in lower case although it is registered in capitals, so the
// lookup must ignore case.
TEST(FileDialog, HookSeesItsMessagesInOrderAndCanRefuseTheName) {
    ScratchFolder dir("hook");
    dir.Touch("one.zob");
    dir.Touch("two.zob");
    // Has to come before the call, which looks the template up by name.
    PlatformRegisterResources(&kTables);
    Chooser c(dir.path);
    c.ofn.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY;
    c.ofn.lpfnHook = TracingHook;
    c.ofn.lpTemplateName = "opensymbol";
    gExpectedOfn = &c.ofn;
    gRefusals = 1;
    QueueKey(VK_TAB);
    QueueKey(VK_DOWN);
    QueueKey(VK_RETURN);  // refused: the dialog stays, the path is already in the buffer
    QueueKey(VK_DOWN);
    QueueKey(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&c.ofn));
    std::string sel = "selchanged " + std::to_string(lst1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"init ofn merged", "lst1 selchange", sel + " 0 0", "fileok one.zob",
                                                 "lst1 selchange", sel + " 1 0", "fileok two.zob"}));
    EXPECT_EQ(std::string(c.file), dir.path + "/two.zob");
}

TEST(FileDialog, MissingTemplateFailsWithoutOpening) {
    ScratchFolder dir("notemplate");
    Chooser c(dir.path);
    c.ofn.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    c.ofn.lpfnHook = TracingHook;
    c.ofn.lpTemplateName = "OPENSYMBOL";
    EXPECT_FALSE(GetOpenFileName(&c.ofn));
    EXPECT_TRUE(gEvents.empty());
}

TEST(FileDialog, PathLongerThanTheBufferFailsAndReportsTheLengthNeeded) {
    ScratchFolder dir("small");
    Chooser c(dir.path);
    // Claims less room than the array really has, so the path cannot fit.
    c.ofn.nMaxFile = 8;
    QueueTyping("long.zob");
    QueueKey(VK_RETURN);
    EXPECT_FALSE(GetSaveFileName(&c.ofn));
    WORD need = 0;
    // On this failure the first two bytes of the buffer hold the size needed, terminator included.
    // With a folder path of 40 characters, "/long.zob" adds 9 and the null 1, giving 50.
    std::memcpy(&need, c.file, 2);
    EXPECT_EQ(need, dir.path.size() + std::strlen("/long.zob") + 1);
}

// No keys are queued: the size check must turn the call down before any dialog opens.
TEST(FileDialog, WrongStructureSizeFails) {
    Chooser c("/");
    c.ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&c.ofn));
}

}  // namespace
