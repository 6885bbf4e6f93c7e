/*
 * Drives the editor's frame window with commands, queued keystrokes and scroll messages, and
 * checks the documents, files, dialogs and captions that result. Editor supplies the frame and a
 * scratch folder, and Scrolling adds an open design. Command returns only when the work is done,
 * dialogs included, so the keys that answer them are queued with Answer beforehand. Posted
 * commands and accelerator keys take effect only in Pump. gAnswer records the boxes shown, and
 * assigning a new BoxAnswer restarts that record, so box indexes count from there.
 */
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "model/camera.h"
#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/selection.h"
#include "platform/internal/kernel.h"
#include "render3d/view_colors.h"
#include "shell/commands.h"
#include "shell/design_view_paint.h"
#include "shell/document_window.h"
#include "shell/frame.h"
#include "shell/view_state.h"
#include "shell_fixture.h"
#include "support/design_fixture.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A missing file reads as an empty string, which
// the close test uses to show that no file was made.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tests for presence only; a file that cannot be opened still counts as existing.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Lower-case names typed into a file dialog (presses only, like the answers).
void Type(const std::string& text) {
    // A letter's virtual key code is its upper-case character, and with no Shift pressed it
    // arrives as lower case. Digits pass through toupper unchanged, while the period and slash
    // need codes of their own.
    for (char c : text) Answer({WORD(c == '.' ? VK_OEM_PERIOD : c == '/' ? VK_OEM_2 : std::toupper(c))});
}

HWND ActiveDocumentWindow() {
    return reinterpret_cast<HWND>(SendMessage(gMdiClientWnd, WM_MDIGETACTIVE, 0, 0));
}

// Counts every direct child of the MDI client, so it equals the number of documents as long as
// nothing else is created there.
int DocumentCount() {
    int count = 0;
    for (HWND c = GetWindow(gMdiClientWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++count;
    return count;
}

std::string Caption(HWND window) {
    char text[512] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// Looks for a whole text, not a part of one, in the box with this zero-based position since
// gAnswer was last reset. A box that never came up gives false, so a negative check also passes
// when nothing was shown.
bool BoxSaid(size_t box, const std::string& text) {
    if (box >= gAnswer.allTexts.size()) return false;
    const std::vector<std::string>& texts = gAnswer.allTexts[box];
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The editor's frame with the accelerators, in a scratch working folder.
class Editor : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        // A fatal assertion in the base only returns from the base's own SetUp, so without this
        // test the code would go on with no frame.
        if (HasFatalFailure()) return;
        gAccelTable = LoadAccelerators(gInstance, "MdiAccel");
        // These are globals that outlive a test, so each test sets them again: a counter left at 3
        // would change the proposed file name.
        gSaveAsCounter = 1;
        gCommandLinePath[0] = '\0';
        gFrameClosing = 0;
    }

    // Some tests leave the working folder elsewhere, so it is put back first. The queue is drained
    // before the designs are closed and the frame goes away, so that no left-over key or posted
    // command reaches a later step.
    void TearDown() override {
        ASSERT_EQ(chdir(dir.c_str()), 0);
        Pump();
        if (IsWindow(gFrameWnd)) CloseWithoutQuestions();
        Frame::TearDown();
    }

    // Command 9000 asks about designs unless gFrameClosing is set. The flag is cleared straight
    // afterwards, because a later close in the same test must ask again. It may be called with
    // nothing open.
    void CloseWithoutQuestions() {
        gFrameClosing = 1;
        Command(9000);
        gFrameClosing = 0;
    }

    // SendMessage runs the handler before it returns. A command that opens a dialog therefore
    // blocks here until the dialog closes, and its answers must already be in the queue.
    static LRESULT Command(UINT id) { return SendMessage(gFrameWnd, WM_COMMAND, id, 0); }

    // Dispatches what is queued, keys through the accelerators as the main loop
    // does; paints that keep asking for more do not hold the test.
    static void Pump() {
        MSG msg;
        // The count limits the loop to 500 messages, since a window that keeps invalidating itself
        // would otherwise never leave the queue empty.
        for (int n = 0; n < 500 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
            // The MDI client's own keys are tried before the frame's table. A message that either
            // one uses must not be translated and dispatched as well, or the key would act twice.
            if (TranslateMDISysAccel(gMdiClientWnd, &msg) || TranslateAccelerator(gFrameWnd, gAccelTable, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Answer sends presses only, so the releases are added here. If Control stayed down, the keys
    // queued next would be read as Control combinations. Nothing happens until Pump or a dialog
    // reads the queue.
    static void CtrlKey(WORD key) {
        Answer({VK_CONTROL, key});
        INPUT up[2] = {};
        up[0].type = up[1].type = INPUT_KEYBOARD;
        up[0].ki.wVk = key;
        up[1].ki.wVk = VK_CONTROL;
        up[0].ki.dwFlags = up[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, up, sizeof up[0]);
    }

    // A fresh untitled design holding one selected rectangle.
    ObjectRecord* NewDesignWithObject() {
        // If a design is already open, New first asks about it, so the caller has to queue that
        // answer or close the design beforehand.
        Command(2);
        // The fatal assertions return without a value and cannot be used in a function that
        // returns a pointer, hence the plain check followed by a null result that callers test.
        EXPECT_NE(gActiveDocument, nullptr);
        if (!gActiveDocument) return nullptr;
        return MakePlainObject(ObjRectangle, 1, {{0, 0, 0}, {40, 0, 0}, {40, -30, 0}, {0, -30, 0}}, 1,
                               gActiveDocument->currentLayer);
    }

    // An absolute path, which stays valid after a test changes the working folder.
    std::string Path(const std::string& name) const { return dir + "/" + name; }
};

TEST_F(Editor, NewOpensOneMaximisedUntitledDocumentLaidOutByTheTable) {
    Command(2);
    ASSERT_EQ(DocumentCount(), 1);
    HWND document = ActiveDocumentWindow();
    char cls[64] = "";
    GetClassName(document, cls, sizeof cls);
    EXPECT_STREQ(cls, "DocumentClass");
    EXPECT_TRUE(IsZoomed(document));
    EXPECT_EQ(Caption(document), "");
    ASSERT_NE(gActiveDocument, nullptr);
    // The two windows are tied together by their extra storage: the document window holds the
    // view's handle, and the view holds the document record.
    EXPECT_EQ(GetWindowLong(document, 0), LONG_PTR(gActiveDesignView));
    EXPECT_EQ(GetWindowLong(gActiveDesignView, 0), LONG_PTR(gActiveDocument));
    EXPECT_EQ(gActiveDocument->filePath, nullptr);
    EXPECT_EQ(gActiveDocument->undoAction, UndoNone);
    EXPECT_EQ(gActiveDocument->toolbarWnd, gToolbarWnd);
    ASSERT_NE(gActiveDocument->settings, nullptr);
    ASSERT_NE(gActiveDocument->firstLayer, nullptr);
    EXPECT_STREQ(gActiveDocument->firstLayer->name, "Untitled");
    EXPECT_EQ(gActiveDocument->currentLayer, gActiveDocument->firstLayer);

    // Neighbours overlap by one pixel and the outer edges lie one pixel outside the client area.
    // With an 800 by 600 client and bars 16 thick, the view runs from -1 to 786, while the
    // vertical bar starts at 785 and ends at 801. Along the bottom, the strip ends at 279 and the
    // horizontal bar starts at 278.
    RECT r;
    GetClientRect(document, &r);
    const int cxV = GetSystemMetrics(SM_CXVSCROLL), cyH = GetSystemMetrics(SM_CYHSCROLL);
    struct Child {
        int id;
        const char* cls;
        HWND handle;
        RECT at;  // x, y, width, height
    } children[] = {
        {1, "MainClass", gActiveDesignView, {-1, -1, r.right + 3 - cxV, r.bottom + 3 - cyH}},
        {3, "scrollbar", gActiveDocument->hScrollBar, {278, r.bottom - cyH + 1, r.right + 3 - cxV - 279, cyH}},
        {4, "scrollbar", gActiveDocument->vScrollBar, {r.right - cxV + 1, -1, cxV, r.bottom + 3 - cyH}},
        {5, "scrollbar", gActiveDocument->sizeBox, {r.right - cxV + 1, r.bottom - cyH + 1, cxV, cyH}},
        {6, "MiscClass", gActiveDocument->viewStripWnd, {-1, r.bottom - cyH + 1, 280, cyH}},
    };
    for (const Child& c : children) {
        SCOPED_TRACE(c.id);
        HWND child = GetDlgItem(document, c.id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child, c.handle);
        GetClassName(child, cls, sizeof cls);
        // Window class names ignore case, so the spelling that GetClassName returns may differ
        // from the table.
        EXPECT_EQ(strcasecmp(cls, c.cls), 0) << cls;
        RECT w;
        GetWindowRect(child, &w);
        // GetWindowRect gives screen coordinates, and both corners are moved to the document's
        // client area, which the table uses.
        MapWindowPoints(nullptr, document, reinterpret_cast<POINT*>(&w), 2);
        EXPECT_EQ(w.left, c.at.left);
        EXPECT_EQ(w.top, c.at.top);
        EXPECT_EQ(w.right - w.left, c.at.right);
        EXPECT_EQ(w.bottom - w.top, c.at.bottom);
    }
    EXPECT_EQ(GetWindowLong(gActiveDocument->viewStripWnd, 0), 1);

    // The Layers submenu: Design is the fourth item once the maximised child adds its own.
    HMENU layers = GetSubMenu(GetSubMenu(gMainMenu, 3), 10);
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(GetMenuItemCount(layers), 1);
    char text[64] = "";
    // Layer items are numbered from 10001 in layer order, so this is the first layer, and its
    // check mark shows that it is current.
    GetMenuString(layers, 10001, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Untitled");
    EXPECT_TRUE(GetMenuState(layers, 10001, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(Editor, WithoutADesignOnlyTheFileCommandsRunAndTheOthersOfferANewDesign) {
    const std::string question =
        "No design windows are open.  To use this option, you must either open an existing design, or create "
        "a new design.  Would you like to create a new design?";
    struct Case {
        UINT id;
        bool runs;
    } cases[] = {{9000, true}, {5257, true}, {3, true}, {4, false}, {5, false}, {6, false},
                 {9, false},   {5111, false}, {5002, false}, {10000, false}, {10001, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Every case starts with no design, including those after a command that made one.
        CloseWithoutQuestions();
        // A fresh record, so that the count of 1 below means one box for this command alone.
        gAnswer = BoxAnswer();
        if (c.id == 3) Answer({VK_ESCAPE});  // the open dialog
        // Declining keeps the document count at 0; only the commands that run may change it.
        if (!c.runs) Answer({'N'});
        Command(c.id);
        Pump();
        if (c.runs) {
            EXPECT_FALSE(BoxSaid(0, question));
        } else {
            ASSERT_EQ(gAnswer.shown, 1);
            EXPECT_EQ(gAnswer.caption, "Carvette");
            EXPECT_TRUE(Said(question.c_str()));
            EXPECT_EQ(DocumentCount(), 0);
        }
        EXPECT_EQ(DocumentCount(), c.id == 2 || c.id == 5257 ? 1 : 0);
    }
    // Yes posts New: the design appears once the queue is read.
    CloseWithoutQuestions();
    Answer({'Y'});
    // Straight after the command there is still no document, because Yes only posts New and does
    // not call it.
    Command(5);
    EXPECT_EQ(DocumentCount(), 0);
    Pump();
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(gActiveDocument->filePath, nullptr);  // Save did not run
}

TEST_F(Editor, SaveAsWritesTheDesignUnderTheProposedNameAndCountsUntitledDesigns) {
    Command(2);
    Answer({VK_RETURN});
    Command(6);
    ASSERT_EQ(gAnswer.shown, 1);
    EXPECT_EQ(gAnswer.caption, "Save As");
    EXPECT_TRUE(Said("Design1.ZOB"));
    const std::string written = ReadAll(Path("Design1.ZOB"));
    // 956 bytes is the size of a design with no objects, which the test for opening a new name
    // relies on as well.
    EXPECT_EQ(written.size(), 956u);
    // Writes the same design directly, to show that the Save As path adds and changes nothing in
    // the file.
    ASSERT_TRUE(WriteDesignFile(Path("again.zob").c_str()));
    EXPECT_EQ(written, ReadAll(Path("again.zob")));
    // The caption carries the bare file name, while the record keeps the full path.
    EXPECT_EQ(Caption(ActiveDocumentWindow()), "Design1.ZOB");
    EXPECT_STREQ(gActiveDocument->filePath, Path("Design1.ZOB").c_str());
    EXPECT_EQ(gSaveAsCounter, 2);

    // A titled design proposes the next number but does not take it.
    gAnswer = BoxAnswer();
    Answer({VK_RETURN});
    // This really writes Design2.ZOB, although the counter stays at 2. That is why the next
    // untitled design proposes a name that already exists.
    Command(6);
    EXPECT_TRUE(Said("Design2.ZOB"));
    EXPECT_EQ(gSaveAsCounter, 2);
    // The next untitled one takes it; after 99 the count starts again at 1.
    const struct {
        uint16_t counter;
        const char* name;
        uint16_t after;
    } untitled[] = {{2, "Design2.ZOB", 3}, {99, "Design99.ZOB", 1}};
    for (const auto& u : untitled) {
        SCOPED_TRACE(u.name);
        CloseWithoutQuestions();
        Command(2);
        // Set after New and before the save, so the row decides the number: 2 moves on to 3, and
        // 99 wraps to 1.
        gSaveAsCounter = u.counter;
        gAnswer = BoxAnswer();
        Answer({VK_RETURN});
        // The replace question comes up only for an existing file. A 'Y' queued without it would
        // stay behind and answer something later.
        if (Exists(Path(u.name))) Answer({'Y'});  // replace the file the titled design wrote
        Command(5);  // Save of an untitled design is Save As
        EXPECT_EQ(gAnswer.caption, "Save As");
        EXPECT_TRUE(Said(u.name));
        EXPECT_TRUE(Exists(Path(u.name)));
        EXPECT_EQ(gSaveAsCounter, u.after);
    }
}

// How the question "Save changes before closing?" is answered.
enum class Reply { YesWithPath, YesSaveAsCancelled, YesUnwritableFolder, No, Cancel };
// Where the close comes from.
enum class Route { CloseBox, New, Open, CloseAll };

TEST_F(Editor, ACloseKeepsTheDesignUnlessItWasSavedOrDiscarded) {
    // Root is not held back by permission bits, so for root the test uses /proc, where no file can
    // be created. Other users get a folder with mode 0500, which can be entered and listed but not
    // written to.
    const std::string unwritable = geteuid() == 0 ? "/proc" : Path("locked");
    if (geteuid() != 0) {
        ASSERT_EQ(mkdir(unwritable.c_str(), 0700), 0);
        ASSERT_EQ(chmod(unwritable.c_str(), 0500), 0);
    }
    const Reply replies[] = {Reply::YesWithPath, Reply::YesSaveAsCancelled, Reply::YesUnwritableFolder, Reply::No,
                             Reply::Cancel};
    const Route routes[] = {Route::CloseBox, Route::New, Route::Open, Route::CloseAll};
    // Every reply is tried with every route, 5 x 4 = 20 closes, because New, Open, the close box
    // and Close All must all respect the same answer.
    for (Reply reply : replies) {
        for (Route route : routes) {
            SCOPED_TRACE(testing::Message() << "reply " << int(reply) << " route " << int(route));
            CloseWithoutQuestions();
            // The unwritable case leaves the process in the other folder, so each round begins by
            // going back.
            ASSERT_EQ(chdir(dir.c_str()), 0);
            ASSERT_NE(NewDesignWithObject(), nullptr);
            const std::string chair = Path("Chair.ZOB");
            // Removes the file of an earlier round; otherwise the untitled cases could not show
            // that they wrote nothing.
            std::remove(chair.c_str());
            if (reply == Reply::YesWithPath || reply == Reply::No) {
                gActiveDocument->filePath = strdup(chair.c_str());
                SetWindowText(ActiveDocumentWindow(), "Chair.ZOB");
                // Saves once and then adds a second object, so the file on disk is smaller than
                // the design. Yes must make it grow, and No must leave it as it is.
                ASSERT_TRUE(SaveActiveDesign());
                MakePlainObject(ObjRectangle, 1, {{5, 5, 0}, {9, 5, 0}, {9, 9, 0}}, 0, gActiveDocument->currentLayer);
            }
            const std::string before = ReadAll(chair);
            HWND document = ActiveDocumentWindow();
            // Reset after the preparation, so that entry 0 is the first box caused by the close
            // itself.
            gAnswer = BoxAnswer();
            switch (reply) {
                case Reply::YesWithPath: Answer({'Y'}); break;
                case Reply::YesSaveAsCancelled: Answer({'Y', VK_ESCAPE}); break;
                case Reply::YesUnwritableFolder:
                    // Save As proposes a name in the working folder, so changing that folder sends
                    // the accepted name to a place where writing fails.
                    ASSERT_EQ(chdir(unwritable.c_str()), 0);
                    Answer({'Y', VK_RETURN});
                    break;
                case Reply::No: Answer({'N'}); break;
                case Reply::Cancel: Answer({VK_ESCAPE}); break;
            }
            const bool titled = reply == Reply::YesWithPath || reply == Reply::No;
            // The three remaining replies, a cancelled Save As, a failed write and a cancelled
            // question, all have to keep the window and the design.
            const bool closes = titled;  // only a titled design is saved or discarded here
            // Open goes on to its dialog only once the old design is gone. Escape then leaves no
            // document; without it the dialog would wait for input.
            if (route == Route::Open && closes) Answer({VK_ESCAPE});  // the open dialog that follows
            switch (route) {
                case Route::CloseBox: SendMessage(document, WM_CLOSE, 0, 0); break;
                case Route::New: Command(2); break;
                case Route::Open: Command(3); break;
                case Route::CloseAll: Command(9000); break;
            }
            ASSERT_GE(gAnswer.shown, 1);
            EXPECT_EQ(gAnswer.captions[0], titled ? "Chair.ZOB" : "");
            EXPECT_TRUE(BoxSaid(0, "Save changes before closing?"));
            EXPECT_EQ(IsWindow(document) != FALSE, !closes);
            // One document remains if the close was stopped, and also after New, which puts a new
            // one in its place. The other routes end with none.
            const int expected = !closes || route == Route::New ? 1 : 0;
            EXPECT_EQ(DocumentCount(), expected);
            if (route == Route::Open) {
                // The last box is the Open dialog exactly when the close went through, so a
                // refused close must also stop the command that asked for it.
                EXPECT_EQ(gAnswer.captions.back() == "Open", closes);
            }
            if (reply == Reply::YesWithPath) {
                EXPECT_NE(ReadAll(chair), before);
                EXPECT_GT(ReadAll(chair).size(), before.size());
            } else {
                EXPECT_EQ(ReadAll(chair), before);
            }
            if (reply == Reply::YesUnwritableFolder) {
                // No further box follows the failed save; the design simply stays open.
                EXPECT_EQ(gAnswer.captions.back(), "Save As");
                EXPECT_FALSE(Exists(unwritable + "/Design1.ZOB"));
            }
            if (IsWindow(document)) {
                // A refused close must not have begun to free the contents, so the rectangle is
                // still in its layer.
                EXPECT_NE(gActiveDocument->firstLayer->firstObject, nullptr);
            }
        }
    }
    ASSERT_EQ(chdir(dir.c_str()), 0);
    if (geteuid() != 0) chmod(unwritable.c_str(), 0700);
}

TEST_F(Editor, ADamagedFileOpensUntitledSoThatSaveAsksForANewName) {
    ASSERT_NE(NewDesignWithObject(), nullptr);
    ASSERT_TRUE(WriteDesignFile(Path("whole.zob").c_str()));
    const std::string whole = ReadAll(Path("whole.zob"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read back. Dropping the last 40 bytes leaves a file that begins correctly and
    // ends too early.
    std::ofstream(Path("broken.zob"), std::ios::binary) << whole.substr(0, whole.size() - 40);
    const std::string broken = ReadAll(Path("broken.zob"));

    Answer({'N'});  // the open design
    Type("broken.zob");
    Answer({VK_RETURN, VK_RETURN});  // the dialog, then the reader's report
    Command(3);
    // Three boxes in order: the question about the open design, the Open dialog and the reader's
    // report.
    ASSERT_GE(gAnswer.captions.size(), 3u);
    EXPECT_EQ(gAnswer.captions[1], "Open");
    EXPECT_EQ(gAnswer.captions[2], "File Error - Unrecognized Format");
    ASSERT_NE(gActiveDocument, nullptr);
    EXPECT_EQ(gActiveDocument->filePath, nullptr);
    EXPECT_EQ(Caption(ActiveDocumentWindow()), "");

    gAnswer = BoxAnswer();
    // The shortcut is queued before Escape, so Pump turns it into Save, and the dialog that opens
    // takes the Escape. Had the design kept the damaged file's name, Save would have overwritten
    // that file without asking.
    CtrlKey('S');
    Answer({VK_ESCAPE});
    Pump();
    EXPECT_EQ(gAnswer.caption, "Save As");
    EXPECT_TRUE(Said("Design1.ZOB"));
    EXPECT_EQ(ReadAll(Path("broken.zob")), broken);
}

TEST_F(Editor, OpenKeepsTheNameOfAFileToCreateAndNamesAFileItCannotRead) {
    Command(2);
    // A name that does not exist yet: the dialog asks to create it, Save then does.
    Answer({'N'});
    Type("fresh.zob");
    Answer({VK_RETURN, 'Y'});
    Command(3);
    ASSERT_NE(gActiveDocument, nullptr);
    EXPECT_STREQ(gActiveDocument->filePath, Path("fresh.zob").c_str());
    EXPECT_EQ(Caption(ActiveDocumentWindow()), "fresh.zob");
    Command(5);
    EXPECT_EQ(ReadAll(Path("fresh.zob")).size(), 956u);

    // A file that is there but cannot be read is named in a box, and the design stays untitled.
    const std::string socketPath = Path("socket.zob");
    // A socket bound to a path leaves an entry that exists, but opening it as a file fails, even
    // for root. Permission bits would not give that result for every user.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    gAnswer = BoxAnswer();
    Answer({'N'});
    Type("socket.zob");
    Answer({VK_RETURN, VK_RETURN});
    Command(3);
    close(fd);
    ASSERT_EQ(gAnswer.captions.size(), 3u);
    EXPECT_EQ(gAnswer.captions[2], "Carvette");
    // The box names the full path, although only the short name was typed.
    EXPECT_TRUE(BoxSaid(2, "The file \"" + socketPath + "\" could not be opened."));
    EXPECT_EQ(gActiveDocument->filePath, nullptr);
    EXPECT_EQ(Caption(ActiveDocumentWindow()), "");
    // The shared name buffer has to be emptied too, so the failed name does not live on there.
    EXPECT_STREQ(gFileNameBuffer, "");
}

TEST_F(Editor, TheCommandLineDesignIsMergedCentredAndSavedUnderTheProgramTitle) {
    ASSERT_NE(NewDesignWithObject(), nullptr);
    ASSERT_TRUE(WriteDesignFile(Path("host.zob").c_str()));
    CloseWithoutQuestions();
    // 5257 makes a new design and merges the file named in this global, so the path must be in
    // place before the command runs.
    std::snprintf(gCommandLinePath, sizeof gCommandLinePath, "%s", Path("host.zob").c_str());
    Command(5257);
    ASSERT_NE(gActiveDocument, nullptr);
    EXPECT_EQ(Caption(ActiveDocumentWindow()), "");
    EXPECT_STREQ(gActiveDocument->filePath, "Carvette");
    ObjectRecord* object = gActiveDocument->currentLayer->firstObject;
    ASSERT_NE(object, nullptr);
    // The rectangle was selected when it was written, but it arrives unselected.
    EXPECT_FALSE(IsObjectSelected(object));
    // The 40 wide rectangle now lies across the middle of the extents.
    const DesignSettings* s = gActiveDocument->settings;
    const float middle = (s->extentLeft + s->extentRight) / 2;
    // The first point is the left edge of a shape 40 wide, so it lies 20 left of the middle. With
    // extents -1080 to 1080 the middle is 0 and the point is at -20.
    EXPECT_NEAR(object->firstPoint->position[0], middle - 20, 0.01);
    Command(5);
    // Save asks for no name, since a path is set, and writes to the working folder. Only the sizes
    // are compared, because centring has changed the coordinates.
    EXPECT_EQ(ReadAll(Path("Carvette")).size(), ReadAll(Path("host.zob")).size());
}

TEST_F(Editor, NewOpenAndCloseFreeDesignsWithLockedObjectsAndHiddenLayers) {
    // Run with the leak checker: nothing of the three designs may stay allocated.
    auto populate = [&]() {
        if (gActiveDocument) Answer({'N'});  // New asks about the open design
        ObjectRecord* object = NewDesignWithObject();
        ASSERT_NE(object, nullptr);
        SetPointLockedRecursive(object, 1);
        LayerRecord* hidden = CreateLayer("Hidden", 0, 0, nullptr);
        AppendLayer(hidden);
        MakePlainObject(ObjRectangle, 1, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, 0, hidden);
    };
    populate();
    // Each design leaves by a different route: the forced close, then New, then Open with its
    // dialog cancelled, and finally the Close command.
    CloseWithoutQuestions();
    populate();
    Answer({'N'});
    Command(2);
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(gActiveDocument->firstLayer->firstObject, nullptr);
    populate();
    Answer({'N', VK_ESCAPE});
    Command(3);
    EXPECT_EQ(DocumentCount(), 0);
    populate();
    Answer({'N'});
    Command(4);
    EXPECT_EQ(DocumentCount(), 0);
    // Both globals must be cleared along with the last design, or later commands would work on
    // freed memory.
    EXPECT_EQ(gActiveDocument, nullptr);
    EXPECT_EQ(gActiveDesignView, nullptr);
}

// Commands that reach the active document window, and the layer items.
std::vector<UINT> gForwarded;
// The window's own procedure, filled in when the recorder takes its place and needed to pass each
// message on.
WNDPROC gDocumentProc = nullptr;
// Notes the id of each command and then lets the original procedure handle the message, so the
// document behaves as it did before.
LRESULT CALLBACK RecordForwarded(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) gForwarded.push_back(LOWORD(wParam));
    return CallWindowProc(gDocumentProc, hwnd, msg, wParam, lParam);
}

TEST_F(Editor, LayerItemsChooseTheCurrentLayerAndUnknownIdsGoToTheDocument) {
    Command(2);
    LayerRecord* second = CreateLayer("Second", 1, 1, nullptr);
    AppendLayer(second);
    // Installed before the first command of interest; from here on, everything the frame passes
    // down is recorded.
    gDocumentProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(ActiveDocumentWindow(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordForwarded)));
    gForwarded.clear();
    // In this mode the caption is the layer's name, so a change of layer can be seen in the window
    // as well as in the record.
    gActiveDocument->settings->captionMode = 5103;
    // The handler is called directly, so the test sees its return value. Subtracting 10000 from
    // the id gives the layer's position, counted from 1, so 10002 means the second.
    EXPECT_TRUE(HandleFrameCommand(gFrameWnd, 10002, 0));
    EXPECT_EQ(gActiveDocument->currentLayer, second);
    EXPECT_EQ(Caption(ActiveDocumentWindow()), "Second");
    EXPECT_FALSE(HandleFrameCommand(gFrameWnd, 10003, 0));  // no third layer
    EXPECT_EQ(gActiveDocument->currentLayer, second);
    EXPECT_FALSE(HandleFrameCommand(gFrameWnd, 4242, 0));
    EXPECT_FALSE(HandleFrameCommand(gFrameWnd, 0, 0));
    // The window arrangements run but leave the command to the frame's default handling.
    for (UINT id : {5193u, 5194u, 5195u, 5196u}) EXPECT_FALSE(HandleFrameCommand(gFrameWnd, id, 0)) << id;
    // Only the two ids the frame could not use reached the document. The layer choice was handled
    // by the frame, and neither id 0 nor the window arrangements were passed down.
    EXPECT_EQ(gForwarded, (std::vector<UINT>{10003, 4242}));
    // Without a frame window even New is refused.
    EXPECT_FALSE(HandleFrameCommand(nullptr, 2, 0));
}

TEST_F(Editor, HelpCommandsOpenOurPages) {
    // The environment variable must be set before the run, because building a string from a null
    // pointer is undefined.
    const std::string data = std::string(std::getenv("CARVETTE_SOURCE_DIR")) + "/data";
    ASSERT_EQ(chdir(data.c_str()), 0);  // "WINHELP.HLP" is found in the working folder
    std::snprintf(gHelpFilePath, sizeof gHelpFilePath, "%s\\Moldhlp.HLP", data.c_str());
    Command(2);
    const struct {
        UINT id;
        const char* page;
    } cases[] = {{5111, "Moldhlp/contents.html"},
                 {5219, "Moldhlp/index.html"},
                 {5200, "Moldhlp/1001.html"},
                 {5112, "WINHELP/contents.html"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(HandleFrameCommand(gFrameWnd, c.id, 0));
        // The page's folder comes from the help file's base name, and its place under data/help
        // from the folder where that file is found: an absolute path for the first three, the
        // working folder for the last.
        EXPECT_EQ(PlatformLastHelpPage(), data + "/help/" + c.page) << c.id;
    }
}

// The document window's scrolling, on a new design in its maximised window.
class Scrolling : public Editor {
protected:
    HWND document = nullptr;
    HWND hBar = nullptr;

    void SetUp() override {
        Editor::SetUp();
        if (HasFatalFailure()) return;
        Command(2);
        ASSERT_NE(gActiveDocument, nullptr);
        document = ActiveDocumentWindow();
        hBar = gActiveDocument->hScrollBar;
    }

    // The logical position at the top left of the view, which scrolling changes. It is read again
    // for every comparison, and it tells something only because the view keeps its origin from one
    // GetDC to the next.
    static POINT Origin() {
        POINT origin = {0, 0};
        HDC dc = GetDC(gActiveDesignView);
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(gActiveDesignView, dc);
        return origin;
    }

    // A client rectangle starts at 0, so its right side is the width.
    static int ViewWidth() {
        RECT client;
        GetClientRect(gActiveDesignView, &client);
        return client.right;
    }
};

TEST_F(Scrolling, StepsPagesAndThumbReleasesMoveTheViewWithinTheRange) {
    int low = 0, high = 0;
    GetScrollRange(hBar, SB_CTL, &low, &high);
    // A range of more than two views leaves room for a full page down from the middle, so that
    // step is not cut short by the end of the range.
    ASSERT_GT(high, 2 * ViewWidth());
    const int start = GetScrollPos(hBar, SB_CTL);
    struct Step {
        WPARAM wParam;
        int expected;  // the position afterwards
    } steps[] = {
        {SB_LINEDOWN, start + 40},
        {SB_LINEUP, start},
        {SB_PAGEDOWN, start + ViewWidth()},
        {SB_PAGEUP, start},
        {MAKEWPARAM(SB_THUMBTRACK, 100), start},
        {MAKEWPARAM(SB_THUMBPOSITION, 100), 100},
        {MAKEWPARAM(SB_THUMBPOSITION, high + 500), high},
        {SB_LINEDOWN, high},
        {MAKEWPARAM(SB_THUMBPOSITION, 0), 0},
        {SB_LINEUP, 0},
    };
    // Steps build on each other: each starts where the last one ended. Tracking the thumb moves
    // nothing, only its release does, and positions past either end stop there, so high + 500
    // becomes high.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << LOWORD(s.wParam) << " " << HIWORD(s.wParam));
        const int before = GetScrollPos(hBar, SB_CTL);
        const POINT origin = Origin();
        SendMessage(document, WM_HSCROLL, s.wParam, reinterpret_cast<LPARAM>(hBar));
        EXPECT_EQ(GetScrollPos(hBar, SB_CTL), s.expected);
        // The view's origin must move by the same distance as the bar, or the drawing and the
        // thumb would drift apart.
        EXPECT_EQ(Origin().x - origin.x, s.expected - before);  // the drawing keeps its model place
        EXPECT_EQ(Origin().y, origin.y);
    }
    // Without settings a line is 50 pixels.
    DesignSettings* settings = gActiveDocument->settings;
    // Taken away for one message only and put back at once, since the document still needs its
    // settings when it is closed. The bar stands at 0 after the last step, so one line ends at 50.
    gActiveDocument->settings = nullptr;
    SendMessage(document, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(hBar));
    gActiveDocument->settings = settings;
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), 50);
}

TEST_F(Scrolling, ThumbPositionsBeyondSixteenBitsAreFound) {
    gActiveDocument->settings->zoom = 40.0f;  // 2160 x 40 x 2 pixels to scroll
    // Changing the zoom field alone does not resize the range; the bars have to be recomputed
    // first.
    UpdateScrollBars(hBar, gActiveDocument->vScrollBar);
    int low = 0, high = 0;
    GetScrollRange(hBar, SB_CTL, &low, &high);
    ASSERT_GT(high, 100000);
    // The message carries the low 16 bits; the position nearest the thumb's last place has them.
    for (int target : {90000, 100000, 70000}) {
        // From 100000, the target 70000 is sent as 70000 - 65536 = 4464. The candidates are 4464,
        // 70000 and 135536, at distances 95536, 30000 and 35536, so 70000 is chosen. The order of
        // the targets matters, because each search starts from the previous position.
        SendMessage(document, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, target & 0xFFFF), reinterpret_cast<LPARAM>(hBar));
        EXPECT_EQ(GetScrollPos(hBar, SB_CTL), target);
    }
}

TEST_F(Scrolling, AViewWiderThanTwiceTheExtentsHasNothingToScroll) {
    DesignSettings* s = gActiveDocument->settings;
    s->extentLeft = s->extentTop = -50;
    s->extentRight = s->extentBottom = 50;
    UpdateScrollBars(hBar, gActiveDocument->vScrollBar);
    // Starts at -1, so the 0 checked below must have been written by the call.
    int low = 0, high = -1;
    GetScrollRange(hBar, SB_CTL, &low, &high);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), 0);
    RECT window;
    GetWindowRect(gActiveDesignView, &window);
    // The extents are centred on 0, so half the window's size to the left and above puts them in
    // the middle: a window 800 wide gives -400.
    EXPECT_EQ(Origin().x, -(window.right - window.left) / 2);
    EXPECT_EQ(Origin().y, -(window.bottom - window.top) / 2);
}

TEST_F(Scrolling, AutoScrollMovesFivePixelsTowardsAPointOutsideTheView) {
    // Moves away from the start of the range, so there is room to scroll in both directions.
    SendMessage(document, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), reinterpret_cast<LPARAM>(hBar));
    const POINT origin = Origin();
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    struct Case {
        int x, y;  // device pixels
        // The result says whether the point counts as outside, and the movement is checked
        // separately: exactly on the right edge it counts as outside but nothing moves.
        int result, moved;
    } cases[] = {{client.right - 1, 10, 0, 0},
                 {client.right + 10, 10, 1, 5},
                 {client.right, 10, 1, 0},
                 {-3, 10, 1, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int before = GetScrollPos(hBar, SB_CTL);
        const POINT at = Origin();
        // The function expects logical coordinates, so the current origin is added to the device
        // position. It is read anew for each case because the previous one may have scrolled the
        // view.
        EXPECT_EQ(AutoScrollAtEdge(gActiveDesignView, c.x + at.x, c.y + at.y), c.result);
        EXPECT_EQ(GetScrollPos(hBar, SB_CTL) - before, c.moved);
    }
    // The steps of +5 and -5 cancel out, so the view is back where the cases began.
    EXPECT_EQ(Origin().x, origin.x);
    EXPECT_EQ(AutoScrollAtEdge(nullptr, 0, 0), 0);
}

TEST_F(Scrolling, APanScrollShowsTheFloorGridDrawnOffScreen) {
    const int before = GetScrollPos(hBar, SB_CTL);
    ScrollViewBarBuffered(hBar, gActiveDesignView, 0, 30, 1);
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), before + 30);
    // The whole view is the background with the black floor grid over it.
    HDC dc = GetDC(gActiveDesignView);
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    // GetPixel takes logical coordinates, and the scrolled origin makes them differ from device
    // pixels.
    DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
    // The colour components are 16 bits wide, and their high byte is the 8-bit value: 0xFFFF
    // becomes 255.
    const COLORREF fill = RGB(gFillColor[0] >> 8, gFillColor[1] >> 8, gFillColor[2] >> 8);
    int background = 0, grid = 0, other = 0;
    // Sampling every third pixel both ways reads about one in nine, which is enough to find the
    // grid and any colour that does not belong.
    for (int y = client.top; y < client.bottom; y += 3)
        for (int x = client.left; x < client.right; x += 3) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c == fill) ++background;
            else if (c == RGB(0, 0, 0)) ++grid;
            else ++other;
        }
    ReleaseDC(gActiveDesignView, dc);
    EXPECT_GT(background, grid);
    EXPECT_GT(grid, 0);
    EXPECT_EQ(other, 0);
    // The off-screen buffer is for the scroll only and must not stay selected for later painting.
    EXPECT_EQ(gBackBufferDC, nullptr);
}

TEST_F(Scrolling, CentringPutsTheExtentsInTheMiddleOfTheView) {
    // A view 800 pixels wide on the default extents -1080 .. 1080.
    RECT window, client;
    GetWindowRect(gActiveDesignView, &window);
    GetClientRect(gActiveDesignView, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    // MoveWindow sets the outer size, so the border width measured above is added to get a client
    // area of exactly 800.
    MoveWindow(gActiveDesignView, -1, -1, 800 + frameWidth, 500, TRUE);
    ASSERT_EQ(ViewWidth(), 800);
    const DesignSettings* s = gActiveDocument->settings;
    ASSERT_EQ(s->extentLeft, -1080.0f);
    ASSERT_EQ(s->extentRight, 1080.0f);
    // Values that centring cannot leave by accident, since the middle of these extents is 0.
    gViewCentre[0] = gViewCentre[2] = 7.0f;
    CenterDesignInView();
    // The middle of the extents, 0, less half the width of 800.
    EXPECT_EQ(Origin().x, -400);
    EXPECT_EQ(gViewCentre[0], 0.0f);
    EXPECT_EQ(gViewCentre[2], 0.0f);

    SetViewCentreY();
    // Read again because the resize changed the height. With gridOriginY 0 and a height of 500,
    // the centre would be -225.
    GetClientRect(gActiveDesignView, &client);
    EXPECT_FLOAT_EQ(gViewCentre[1], float(s->gridOriginY - 0.45 * client.bottom));
}

TEST_F(Editor, TheViewCommandFollowsTheRoundedCameraAngles) {
    uint8_t byte = 9;
    // With no design open both queries give 0 instead of using an absent document.
    EXPECT_EQ(GetDocumentViewCommand(&byte), 0);
    EXPECT_EQ(GetCurrentViewCommand(), 0);
    Command(2);
    EXPECT_EQ(GetDocumentViewCommand(&byte), 5179);
    // The byte started at 9, so the 0 shows that the call fills it in.
    EXPECT_EQ(byte, 0);
    struct Case {
        float tilt, turn;
        uint8_t perspective;
        float scale;
        uint16_t command;
    } cases[] = {
        {90, 0, 0, 1, 5149},   {270, 0, 0, 1, 5150},    {0, 270, 0, 1, 5151}, {0, 90, 0, 1, 5152},
        {0, 0, 0, 1, 5153},    {0, 180, 0, 1, 5154},    {89.6f, 0.4f, 0, 1, 5149},
        {-90, 0, 0, 1, 5162},  {20, 330, 0, 1, 5162},   {90, 0, 1, 1, 5179},  {20, 330, 1, 6, 5155},
        {20, 330, 1, 2, 0},
    };
    // Flat views are matched on rounded angles, so 89.6 and 0.4 count as 90 and 0. Angles are not
    // wrapped: -90 is not taken for 270 and falls to 5162, the answer for other flat views. In
    // perspective the scale decides: 1 gives 5179, 6 gives 5155, and 2 matches nothing.
    for (const Case& c : cases) {
        gViewTilt = c.tilt;
        gViewTurn = c.turn;
        gPerspectiveOn = c.perspective;
        gPerspectiveScale = c.scale;
        EXPECT_EQ(GetCurrentViewCommand(), c.command) << c.tilt << " " << c.turn << " " << int(c.perspective);
    }
}

TEST_F(Editor, NudgesFollowTheViewShown) {
    ObjectRecord* object = NewDesignWithObject();
    ASSERT_NE(object, nullptr);
    gActiveDocument->settings->drawingPlane = 1;
    // With snapping on, a nudge would not be the single pixel expected here.
    gActiveDocument->settings->snapToGrid = 0;  // one pixel at zoom 1
    gPerspectiveOn = 0;
    gViewTilt = 0;
    const struct {
        float turn;
        float moved;
    } views[] = {{0, -1}, {180, 1}};  // front, back
    // Seen from behind, the left of the screen is the positive x direction, so the same command
    // moves the object by +1 at turn 180 and by -1 at turn 0.
    for (const auto& v : views) {
        gViewTurn = v.turn;
        // Taken again for each view, because the first nudge has already moved the object.
        const float x = object->firstPoint->position[0];
        ApplyToAllLayers(gActiveDocument->firstLayer, 1, CmdNudgeLeft, gActiveDocument->settings);
        EXPECT_FLOAT_EQ(object->firstPoint->position[0] - x, v.moved) << v.turn;
    }
}

}  // namespace
