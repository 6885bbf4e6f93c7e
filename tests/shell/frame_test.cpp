/*
 * Exercises the editor's main frame window on the headless platform: its children and layout,
 * menus, accelerator keys, status texts, document captions and the close protocol. Frame builds a
 * new frame in a scratch folder for each test, and FrameWithDesign adds an open design whose
 * window procedure is wrapped to note its path on closing. Tests act through SendMessage or
 * simulated keys, then read window state, shell globals, recorded message boxes and broadcasts.
 * Keys that answer a box must be queued before the message that opens it, because SendMessage
 * returns only after the box is gone. Teardown demands that no queued key is left over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/layers.h"
#include "model/settings.h"
#include "platform/internal/testing.h"
#include "platform/internal/wm.h"
#include "library/symbol_bar.h"
#include "render3d/render_window.h"
#include "resources/editor_resources.h"
#include "shell/child_windows.h"
#include "shell/frame.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace {

// Writes position then size, not the far corner: a RECT of 1,29,28,195 gives "1,29,27x166".
std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

TEST_F(Frame, ChildrenInTheirClassesIdsAndOrder) {
    struct Expected {
        HWND* handle;
        const char* cls;
        int id;
        bool visible;
    };
    // Topmost first: each child goes on top when created, the toolbar, symbol
    // bar and status bar are brought up, the render window is sent down.
    const Expected order[] = {
        {&gStatusBarWnd, "StatusBarClass", 13, true}, {&gArrangeToolbox, "ToolClass", 12, false},
        {&gSymBarWnd, "SymBarClass", 10, true},       {&gLibraryToolbox, "ToolClass", 7, true},
        {&gViewingToolbox, "ToolClass", 6, true},     {&gReadoutBar, "ToolClass", 4, true},
        {&gDesignToolbox, "ToolClass", 7, true},      {&gSelectToolbox, "ToolClass", 2, true},
        {&gToolbarWnd, "ToolbarClass", 9, true},      {&gMdiClientWnd, "MDICLIENT", 1, true},
        {&gRenderWnd, "RenderClass", 11, false},
    };
    // GW_CHILD gives the topmost child and GW_HWNDNEXT steps downwards, so walking the table
    // checks the stacking order as well as the set of children.
    HWND child = GetWindow(gFrameWnd, GW_CHILD);
    for (const Expected& e : order) {
        SCOPED_TRACE(e.cls + std::string(" ") + std::to_string(e.id));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child, *e.handle);
        char cls[64] = "";
        GetClassName(child, cls, sizeof cls);
        // Window class names do not depend on case, so the spelling the system returns may differ
        // from the one in the table.
        EXPECT_EQ(strcasecmp(cls, e.cls), 0) << cls;
        EXPECT_EQ(GetDlgCtrlID(child), e.id);
        EXPECT_EQ(bool(IsWindowVisible(child)), e.visible);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // The walk must end right after the last row; a further child would mean a window the table
    // does not know.
    EXPECT_EQ(child, nullptr);
    ASSERT_NE(gTooltipWnd, nullptr);
    EXPECT_EQ(GetWindow(gTooltipWnd, GW_OWNER), gFrameWnd);  // the toolbar's top-level window

    // Each toolbox's record is reached through a pointer in the window's extra bytes at offset 0.
    const ToolboxRecord* select = reinterpret_cast<const ToolboxRecord*>(GetWindowLong(gSelectToolbox, 0));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->kind, 1);
    EXPECT_EQ(select->firstTool, 200);
    EXPECT_EQ(select->toolCount, 6);
    // Compares the whole mask, so bit 4 must be clear too. Bit 16 stands for the readout bar,
    // which the sizing test turns off.
    EXPECT_EQ(gToolboxVisibility, 1u | 2u | 8u | 16u);

    RECT frame;
    GetWindowRect(gFrameWnd, &frame);
    // The fixture creates the frame at 70,40 and takes twice those margins off the screen size,
    // which centres it.
    EXPECT_EQ(Str(frame), "70,40," + std::to_string(gScreenWidth - 140) + "x" + std::to_string(gScreenHeight - 80));
    EXPECT_EQ(Str(ChildRect(gRenderWnd)), "100,100,100x100");
    EXPECT_EQ(Str(ChildRect(gSelectToolbox)), "1,29,27x166");
    EXPECT_EQ(Str(ChildRect(gArrangeToolbox)), std::to_string(client.right - 87) + ",36,64x132");
}

// The edges have to meet. The toolbar ends at -1 + 30 = 29, where the client area begins; the
// client area ends at 29 + h - 68 = h - 39, where the readout bar begins; that bar ends at h - 39
// + 22 = h - 17, where the status bar begins. Across, the client area stops at w - 54, one pixel
// short of the symbol bar at w - 53.
TEST_F(Frame, SizingLaysOutTheBarsAndTheClientArea) {
    const int w = client.right, h = client.bottom;
    EXPECT_EQ(Str(ChildRect(gToolbarWnd)), "-1,-1," + std::to_string(w + 2) + "x30");
    EXPECT_EQ(Str(ChildRect(gReadoutBar)), "-1," + std::to_string(h - 39) + "," + std::to_string(w + 2) + "x22");
    EXPECT_EQ(Str(ChildRect(gStatusBarWnd)), "0," + std::to_string(h - 17) + "," + std::to_string(w) + "x17");
    EXPECT_EQ(Str(ChildRect(gSymBarWnd)), std::to_string(w - 53) + ",56,53x" + std::to_string(h - 108));
    EXPECT_EQ(Str(ChildRect(gMdiClientWnd)), "29,29," + std::to_string(w - 83) + "x" + std::to_string(h - 68));

    // Without the readout bar the client area and the symbol bar grow by 22.
    gToolboxVisibility &= ~16u;
    // Clearing the bit moves nothing by itself. The frame's size is unchanged, so WM_SIZE is sent
    // by hand to run the layout again.
    SendMessage(gFrameWnd, WM_SIZE, SIZE_RESTORED, MAKELONG(w, h));
    EXPECT_EQ(ChildRect(gMdiClientWnd).bottom - ChildRect(gMdiClientWnd).top, h - 46);
    EXPECT_EQ(ChildRect(gSymBarWnd).bottom - ChildRect(gSymBarWnd).top, h - 86);

    // A resize of the frame moves everything but the arrange toolbox.
    RECT arrange = ChildRect(gArrangeToolbox);
    MoveWindow(gFrameWnd, 70, 40, 700, 500, TRUE);
    RECT r;
    // The fixture's client rectangle still holds the size from before the move, so the new one is
    // read here.
    GetClientRect(gFrameWnd, &r);
    EXPECT_EQ(Str(ChildRect(gStatusBarWnd)), "0," + std::to_string(r.bottom - 17) + "," + std::to_string(r.right) + "x17");
    EXPECT_EQ(Str(ChildRect(gToolbarWnd)), "-1,-1," + std::to_string(r.right + 2) + "x30");
    // Compared with the saved rectangle, since the toolbox's left edge was worked out from the old
    // client width and must not follow the new one.
    EXPECT_EQ(Str(ChildRect(gArrangeToolbox)), Str(arrange));
}

TEST_F(Frame, MenuBarHasSixPopupsWithTheLayersSubmenuAtTen) {
    HMENU bar = GetMenu(gFrameWnd);
    ASSERT_EQ(bar, gMainMenu);
    // Six holds only while no document is maximised, because a maximised MDI child adds items of
    // its own to the bar.
    ASSERT_EQ(GetMenuItemCount(bar), 6);
    const char* titles[] = {"&File", "&Edit", "&Design", "&Options", "&View", "&Help"};
    for (int i = 0; i < 6; ++i) {
        char text[64] = "";
        GetMenuString(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
        EXPECT_NE(GetSubMenu(bar, i), nullptr);
    }
    HMENU design = GetSubMenu(bar, 2);
    // GetSubMenu returns null for an item that opens no popup, so this pins both the position and
    // the kind of the entry.
    EXPECT_NE(GetSubMenu(design, 10), nullptr);
    // By-command lookups reach nested popups.
    struct Item {
        UINT id;
        const char* text;
    };
    const Item items[] = {{1, "E&xit\tCtrl+Q"},        {9, "Print &Wire Frame...\tCtrl+P"},
                          {5325, "Re&nder Seethra"},   {5259, "3D Desi&gn Tools\tCtrl+3"},
                          {5113, "&About Carvette..."}, {5230, "B&ack"}};
    for (const Item& item : items) {
        char text[64] = "";
        // A length of 0 means the id was not found; the text after the tab is the shortcut shown
        // to the user.
        EXPECT_GT(GetMenuString(bar, item.id, text, sizeof text, MF_BYCOMMAND), 0) << item.id;
        EXPECT_STREQ(text, item.text);
    }
}

std::vector<UINT> gCommands;
// Stands in for the frame's procedure and swallows WM_COMMAND, so that a shortcut such as Ctrl+Q
// is noted without being carried out. The id is in the low word; the high word tells accelerators
// from menu picks.
LRESULT CALLBACK RecordCommands(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        gCommands.push_back(LOWORD(wParam));
        return 0;
    }
    return FrameWndProc(hwnd, msg, wParam, lParam);
}

TEST_F(Frame, AcceleratorsSendTheirCommandsToTheFrame) {
    // The fixture leaves the accelerator table unloaded, so the test loads it before translating
    // any key.
    gAccelTable = LoadAccelerators(gInstance, "MdiAccel");
    ASSERT_NE(gAccelTable, nullptr);
    SetWindowLong(gFrameWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordCommands));
    // Keyboard input goes to the window with the focus.
    SetFocus(gFrameWnd);
    struct Case {
        WORD key;
        bool ctrl;
        UINT command;
    };
    // Command 0 means that nothing may be sent: N without Ctrl and F1 with Ctrl show that the
    // modifier has to match exactly.
    const Case cases[] = {{'N', true, 2},     {VK_F1, false, 5111}, {'O', true, 3},     {'W', true, 4},
                          {'S', true, 5},     {'P', true, 9},       {'Q', true, 1},     {'Z', true, 16},
                          {'A', true, 5003},  {'D', true, 5006},    {'X', true, 18},    {'C', true, 19},
                          {'V', true, 20},    {'2', true, 5258},    {'3', true, 5259},  {'N', false, 0},
                          {VK_F1, true, 0}};
    for (const Case& c : cases) {
        gCommands.clear();
        if (c.ctrl) Answer({VK_CONTROL});
        Answer({c.key});
        // Answer queues presses only, so the releases are added here. Without them Ctrl would
        // still count as down in the next case.
        INPUT up[2] = {};
        up[0].type = up[1].type = INPUT_KEYBOARD;
        up[0].ki.wVk = c.key;
        up[1].ki.wVk = VK_CONTROL;
        up[0].ki.dwFlags = up[1].ki.dwFlags = KEYEVENTF_KEYUP;
        // The key's release comes first in the array, so a count of 1 leaves out the Ctrl release
        // when Ctrl was not pressed.
        SendInput(c.ctrl ? 2 : 1, up, sizeof up[0]);
        MSG msg;
        // Key state follows the messages as they are taken from the queue, so Ctrl still counts as
        // down when the letter is translated, although its release is already queued.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateMDISysAccel(gMdiClientWnd, &msg) || TranslateAccelerator(gFrameWnd, gAccelTable, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // Comparing the whole list also catches a command sent twice or sent again by a release.
        EXPECT_EQ(gCommands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{})
            << c.key << (c.ctrl ? " with Ctrl" : "");
    }
    // Puts the real procedure back so that teardown destroys the frame through it.
    SetWindowLong(gFrameWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FrameWndProc));
}

TEST(StatusTexts, SpecialIdsCopyTheirText) {
    std::strcpy(gSpecialStatusText, "special");
    std::strcpy(gSymbolHoverText, "Oak texture");
    char buffer[256] = "";
    // Each function answers to one id, -3 or -4, and returns the length of the text it copied: 7
    // for "special", 11 for "Oak texture".
    EXPECT_EQ(GetSpecialCaptionText3(-3, buffer), 7);
    EXPECT_STREQ(buffer, "special");
    EXPECT_EQ(GetSpecialCaptionText4(-4, buffer), 11);
    EXPECT_STREQ(buffer, "Oak texture");
    // With the other function's id or a null buffer the result is 0, and the buffer keeps what it
    // held.
    std::strcpy(buffer, "kept");
    EXPECT_EQ(GetSpecialCaptionText3(-4, buffer), 0);
    EXPECT_EQ(GetSpecialCaptionText4(-3, buffer), 0);
    EXPECT_EQ(GetSpecialCaptionText4(-4, nullptr), 0);
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(Frame, ClosingWithoutADesignTellsTheHostNoUpdateAndCloses) {
    SendMessage(gFrameWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(gAnswer.shown, 0);
    EXPECT_EQ(BroadcastNames(), std::vector<std::string>{"WORKBENCH CLOSING WITH NO UPDATE"});
    EXPECT_FALSE(IsWindow(gFrameWnd));
    EXPECT_EQ(gFrameClosing, 1);
    MSG msg;
    // The range WM_QUIT to WM_QUIT picks out the quit message alone; its wParam is the exit code.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(gZoomCursor, nullptr);  // the named cursors went with the frame
    EXPECT_EQ(gMainMenu, nullptr);
}

// The design New opens in the MDI client. The document window is watched so
// that the path the design had when it was asked to close is known.
std::string gPathAtClose;
WNDPROC gDocumentProc = nullptr;
// Notes the path before passing the message on, since handling it may destroy the document.
// "(none)" covers both no active document and a null path, and a later message overwrites the
// earlier note.
LRESULT CALLBACK WatchClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QUERYENDSESSION || msg == WM_CLOSE)
        gPathAtClose = gActiveDocument && gActiveDocument->filePath ? gActiveDocument->filePath : "(none)";
    return CallWindowProc(gDocumentProc, hwnd, msg, wParam, lParam);
}

class FrameWithDesign : public Frame {
protected:
    // Borrowed from gActiveDocument, so it must not be used once the design has been closed.
    DocumentContext* document = nullptr;
    HWND documentWnd = nullptr;

    void SetUp() override {
        Frame::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this one has to stop by
        // itself.
        if (HasFatalFailure()) return;
        // Command 2 is New, the one Ctrl+N sends.
        SendMessage(gFrameWnd, WM_COMMAND, 2, 0);
        document = gActiveDocument;
        ASSERT_NE(document, nullptr);
        ASSERT_NE(document->settings, nullptr);
        documentWnd = reinterpret_cast<HWND>(SendMessage(gMdiClientWnd, WM_MDIGETACTIVE, 0, 0));
        ASSERT_NE(documentWnd, nullptr);
        // The global outlives a test. Starting from an empty string makes "(none)" proof that the
        // window was really asked to close.
        gPathAtClose.clear();
        gDocumentProc = reinterpret_cast<WNDPROC>(
            SetWindowLong(documentWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(WatchClose)));
    }

    // The path as the program spells it, with a backslash; TempFileExists looks for the same file
    // with the slash that access needs.
    std::string TempPath() const { return dir + "\\MOLDRIX.TMP"; }
    bool TempFileExists() const { return access((dir + "/MOLDRIX.TMP").c_str(), F_OK) == 0; }
};

TEST_F(FrameWithDesign, YesWritesTheTemporaryDesignThenTellsTheHost) {
    gCommandLinePath[0] = '\0';
    Answer({'Y'});
    SendMessage(gFrameWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(gAnswer.shown, 1);
    EXPECT_EQ(gAnswer.caption, "Exit & Return to Housmere");
    EXPECT_TRUE(Said("Add Object to Housmere?"));
    // The design must already carry the temporary path when its window is asked to close, so the
    // write comes before the closing.
    EXPECT_EQ(gPathAtClose, TempPath());
    EXPECT_TRUE(TempFileExists());
    EXPECT_EQ(BroadcastNames(), std::vector<std::string>{"WORKBENCH CLOSING"});
    EXPECT_FALSE(IsWindow(documentWnd));
    EXPECT_FALSE(IsWindow(gFrameWnd));
}

TEST_F(FrameWithDesign, NoDiscardsTheDesignAndTellsTheHostNoUpdate) {
    // With a path here the question speaks of updating; the Yes test, which clears it, expects the
    // wording for adding.
    std::strcpy(gCommandLinePath, "/somewhere/Chair.ZOB");
    Answer({'N'});
    SendMessage(gFrameWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Said("Update changes to Object in Housmere?"));
    EXPECT_EQ(gAnswer.shown, 1);  // the design is not asked about
    EXPECT_FALSE(TempFileExists());
    EXPECT_EQ(gPathAtClose, "(none)");
    EXPECT_EQ(gActiveDocument, nullptr);
    EXPECT_EQ(BroadcastNames(), std::vector<std::string>{"WORKBENCH CLOSING WITH NO UPDATE"});
    EXPECT_FALSE(IsWindow(gFrameWnd));
}

TEST_F(FrameWithDesign, CancelKeepsEverythingAndRefusesTheEndOfSession) {
    // The path is heap memory that gets released with free, so a literal cannot be assigned
    // directly.
    document->filePath = strdup("/somewhere/Chair.ZOB");
    for (UINT msg : {UINT(WM_CLOSE), UINT(WM_QUERYENDSESSION)}) {
        // Cleared for each message, so that shown counts the boxes of this round alone.
        gAnswer = BoxAnswer();
        Answer({VK_ESCAPE});
        // For WM_QUERYENDSESSION a result of 0 refuses the end of the session.
        EXPECT_EQ(SendMessage(gFrameWnd, msg, 0, 0), 0) << msg;
        EXPECT_EQ(gAnswer.shown, 1);
        EXPECT_EQ(gFrameClosing, 0);
        EXPECT_TRUE(IsWindow(gFrameWnd));
        EXPECT_TRUE(IsWindow(documentWnd));
        EXPECT_STREQ(document->filePath, "/somewhere/Chair.ZOB");
    }
    EXPECT_TRUE(BroadcastNames().empty());
    EXPECT_FALSE(TempFileExists());
}

TEST_F(FrameWithDesign, AFailedWriteTellsTheUserKeepsTheDesignAndTellsTheHostNothing) {
    document->filePath = strdup("/somewhere/Chair.ZOB");
    // A folder in the way of the file makes the write fail.
    ASSERT_EQ(mkdir((dir + "/MOLDRIX.TMP").c_str(), 0700), 0);
    // Y answers the question and Return dismisses the box that reports the failure.
    Answer({'Y', VK_RETURN});
    SendMessage(gFrameWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(gAnswer.shown, 2);  // the question, then the failure
    EXPECT_TRUE(BroadcastNames().empty());
    EXPECT_TRUE(IsWindow(gFrameWnd));
    EXPECT_TRUE(IsWindow(documentWnd));
    EXPECT_EQ(gFrameClosing, 0);
    // The old path must still be in place, not the temporary one the write was aimed at.
    EXPECT_STREQ(document->filePath, "/somewhere/Chair.ZOB");
}

TEST_F(FrameWithDesign, CaptionFollowsTheViewCaptionKind) {
    document->filePath = strdup("/d/Chair.ZOB");
    struct Case {
        int16_t kind;
        const char* caption;
    };
    // 5100 shows the path, 5101 the path and the view, 5102 the view alone; 5103 and the unknown
    // 5999 both give "Untitled".
    const Case cases[] = {{5100, "/d/Chair.ZOB"}, {5101, "/d/Chair.ZOB (X-Y)"}, {5102, "X-Y"},
                          {5103, "Untitled"},     {5999, "Untitled"}};
    for (const Case& c : cases) {
        document->settings->captionMode = c.kind;
        UpdateChildCaption(document->settings);
        char text[300] = "";
        GetWindowText(documentWnd, text, sizeof text);
        EXPECT_STREQ(text, c.caption) << c.kind;
    }
    std::free(document->filePath);
    document->filePath = strdup(std::string(245, 'p').c_str());  // too long to show
    document->settings->captionMode = 5101;
    UpdateChildCaption(document->settings);
    // 245 characters plus the six of " (X-Y)" would fit in 300, so a missing path is the caption
    // code's doing and not a cut made by this buffer.
    char text[300] = "";
    GetWindowText(documentWnd, text, sizeof text);
    EXPECT_STREQ(text, " (X-Y)");
}

}  // namespace
