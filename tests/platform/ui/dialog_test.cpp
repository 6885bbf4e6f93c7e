// A dialog driven by queued keys and clicks: edit, list box, radio buttons,
// check box and the default button.
#include "ui_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a dialog from an in-memory resource table and runs it both modally and modelessly under
// Google Test. The fixture registers the table, a test opens template 1005, and DialogProc fills
// the controls and later copies their contents into the shared gResult for the test to compare. A
// modal call does not return until EndDialog, so its input has to be queued beforehand or by a
// timer that fires inside the dialog's own loop. Modeless tests call the dialog functions directly
// and destroy the window themselves.
enum { kName = 10, kList = 11, kRadioA = 12, kRadioB = 13, kCheck = 14, kCount = 15 };

// Row order is the tab order. WS_GROUP on Alpha starts the radio group and WS_GROUP on Closed ends
// it, so arrow keys move between Alpha and Beta only. The four numbers at the end of a row are x,
// y, width and height in dialog units, not pixels.
const ResourceDialogItem kItems[] = {
    {"STATIC", "&Name:", -1, SS_LEFT, 0, 7, 9, 30, 8},
    {"EDIT", "", kName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 40, 7, 100, 12},
    {"LISTBOX", "", kList, WS_BORDER | WS_TABSTOP | LBS_NOTIFY | WS_VSCROLL, 0, 7, 24, 80, 40},
    {"BUTTON", "&Alpha", kRadioA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 100, 24, 50, 10},
    {"BUTTON", "&Beta", kRadioB, BS_AUTORADIOBUTTON, 0, 100, 36, 50, 10},
    {"BUTTON", "&Closed", kCheck, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, 100, 50, 50, 10},
    {"EDIT", "", kCount, WS_BORDER | WS_TABSTOP, 0, 100, 64, 40, 12},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 40, 80, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 90, 80, 40, 14},
};
// WS_VISIBLE lets CreateDialog show the window without a ShowWindow call, which the modeless tests
// rely on. The font named here sets the pixel size of a dialog unit.
const ResourceDialog kDialogs[] = {
    {MAKEINTRESOURCE(1005), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 0, 20, 20, 160, 100,
     "Object", "MS Sans Serif", 8, kItems, std::size(kItems)},
};

// The defaults are values the OK branch would not store in a good run. For example, list starts at
// -2 because LB_GETCURSEL gives -1 when nothing is selected, so -2 means the branch never ran.
struct Result {
    std::string name;
    int list = -2;
    bool beta = false;
    bool closed = false;
    int count = -1;
    BOOL countOk = FALSE;
    std::vector<int> notifications;  // LBN_ codes from the list box
    LPARAM initParam = 0;
    bool gotInit = false;
};
Result gResult;
// SetUp does not reset this one; a test that counts entries clears it first.
std::vector<DRAWITEMSTRUCT> gDrawn;

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        gResult.gotInit = true;
        gResult.initParam = lParam;
        // The list box has no LBS_SORT, so strings keep the order they are added in: Red is 0,
        // Green 1, Blue 2. The tests compare against these indices.
        SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, LPARAM("Red"));
        SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, LPARAM("Green"));
        SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, LPARAM("Blue"));
        CheckRadioButton(dlg, kRadioA, kRadioB, kRadioA);
        SetDlgItemInt(dlg, kCount, 4, FALSE);
        // TRUE asks the dialog manager to put the focus on the first tab stop, the name edit. The
        // first test types into it without clicking.
        return TRUE;
    case WM_COMMAND:
        // The control id is in the low word and the notification code in the high word. This line
        // does not return, so list box messages run on to the FALSE below.
        if (LOWORD(wParam) == kList) gResult.notifications.push_back(HIWORD(wParam));
        if (LOWORD(wParam) == IDOK) {
            char buf[64];
            GetDlgItemText(dlg, kName, buf, sizeof buf);
            gResult.name = buf;
            gResult.list = int(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0));
            gResult.beta = IsDlgButtonChecked(dlg, kRadioB) == BST_CHECKED;
            gResult.closed = IsDlgButtonChecked(dlg, kCheck) == BST_CHECKED;
            gResult.count = int(GetDlgItemInt(dlg, kCount, &gResult.countOk, FALSE));
            // The controls are read before this call. Its second argument becomes the return value
            // of DialogBoxParam: 1 for OK, 2 for Cancel.
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dlg, 2);
            return TRUE;
        }
        return FALSE;
    case WM_USER + 5:
        // A dialog procedure answers through DWL_MSGRESULT and returns TRUE.
        SetWindowLong(dlg, DWL_MSGRESULT, 1234);
        return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Stores a copy, because the structure behind lParam belongs to the sender and is good
        // only while the message is handled.
        gDrawn.push_back(*dis);
        return TRUE;
    }
    default: return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gResult = Result{};
        tables.dialogs = kDialogs;
        tables.dialogCount = std::size(kDialogs);
        PlatformRegisterResources(&tables);
    }
    void TearDown() override { PlatformClearResources(); }
    // A member rather than a local of SetUp, so the registered address stays good until TearDown
    // clears the registration.
    ResourceTables tables;
};

TEST_F(DialogTest, QueuedKeysFillTheControlsAndEnterPressesOk) {
    QueueText("cube");                  // the first tab stop has the focus
    QueuePress(VK_TAB);                 // list box
    QueuePress(VK_DOWN);                // Red
    // With nothing selected the first Down lands on index 0 and the second on index 1, hence the
    // expected list value of 1.
    QueuePress(VK_DOWN);                // Green
    QueuePress(VK_TAB);                 // the checked radio button's group
    QueuePress(VK_DOWN);                // Beta, checked by moving onto it
    QueueKeyDown(VK_MENU);
    QueuePress('C');                    // Alt+C toggles "&Closed"
    QueueKeyUp(VK_MENU);
    QueuePress(VK_TAB);                 // the count edit, its text selected
    // Typing replaces the selected "4" set by WM_INITDIALOG. If Tab did not select the text, the
    // count would not come out as 12.
    QueueText("12");
    QueuePress(VK_RETURN);
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(1005), nullptr, DialogProc, 77), 1);
    EXPECT_TRUE(gResult.gotInit);
    EXPECT_EQ(gResult.initParam, 77);
    EXPECT_EQ(gResult.name, "cube");
    EXPECT_EQ(gResult.list, 1);
    EXPECT_TRUE(gResult.beta);
    EXPECT_TRUE(gResult.closed);
    EXPECT_EQ(gResult.count, 12);
    EXPECT_TRUE(gResult.countOk);
    // Each of the two Down keys gives one LBN_SELCHANGE, framed by the focus arriving and leaving
    // with Tab.
    EXPECT_EQ(gResult.notifications, (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_KILLFOCUS}));
}

TEST_F(DialogTest, ClicksEditingKeysAndEscape) {
    // A timer looks at the dialog once it runs and queues clicks on its controls.
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        // Killed first so that the clicks are queued only once.
        KillTimer(nullptr, id);
        HWND dlg = GetActiveWindow();
        HWND list = GetDlgItem(dlg, kList);
        RECT r;
        GetWindowRect(list, &r);
        int h = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        // Aims at the middle of row 2, below a border of 2 pixels. With h = 16 the offset is 2 +
        // 32 + 8 = 42, inside the row's span of 34 to 50.
        QueueClick(POINT{r.left + 10, r.top + 2 + 2 * h + h / 2});  // Blue
        QueueClick(ScreenCentre(GetDlgItem(dlg, kRadioB)));
        QueueClick(ScreenCentre(GetDlgItem(dlg, kName)));
        QueueText("ab");
        QueuePress(VK_LEFT);
        QueueText("x");                      // axb
        // The caret stands just after the x, so selecting back to the start covers two characters
        // and leaves "b" out.
        QueueChord(VK_SHIFT, VK_HOME);       // select "ax"
        QueueChord(VK_CONTROL, 'X');         // cut: "b"
        QueuePress(VK_END);
        QueueChord(VK_CONTROL, 'V');         // "bax"
        QueuePress(VK_BACK);                 // "ba"
        QueueClick(ScreenCentre(GetDlgItem(dlg, IDOK)));
    });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(1005), nullptr, DialogProc, 0), 1);
    EXPECT_EQ(gResult.list, 2);
    EXPECT_TRUE(gResult.beta);
    EXPECT_EQ(gResult.name, "ba");
    // Nothing touched the count edit, so it still holds the starting 4.
    EXPECT_EQ(gResult.count, 4);

    QueuePress(VK_ESCAPE);
    // Escape arrives at DialogProc as IDCANCEL, which ends the dialog with 2.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(1005), nullptr, DialogProc, 0), 2);
}

TEST_F(DialogTest, MissingTemplateFailsAndModelessDialogsKeepRunning) {
    // No registered dialog has id 1011, and the failure value -1 differs from both EndDialog
    // results.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(1011), nullptr, DialogProc, 0), -1);
    HWND dlg = CreateDialog(nullptr, MAKEINTRESOURCE(1005), nullptr, DialogProc);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_TRUE(SetDlgItemText(dlg, kName, "sphere"));
    char buf[8];
    // The returned length leaves out the terminator: "sphere" is 6 characters and takes 7 of the 8
    // bytes.
    EXPECT_EQ(GetDlgItemText(dlg, kName, buf, sizeof buf), 6u);
    EXPECT_EQ(SendDlgItemMessage(dlg, kName, WM_GETTEXTLENGTH, 0, 0), 6);
    SetDlgItemText(dlg, kCount, "-3");
    // Starts as TRUE so that the FALSE expected below must have been written by the call.
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(dlg, kCount, &ok, FALSE), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(int(GetDlgItemInt(dlg, kCount, &ok, TRUE)), -3);
    EXPECT_TRUE(ok);
    SetDlgItemText(dlg, kCount, "99999999999");
    // 99999999999 is larger than the 32-bit maximum of 4294967295, so the conversion has to report
    // failure.
    GetDlgItemInt(dlg, kCount, &ok, FALSE);
    EXPECT_FALSE(ok);
    // IsDialogMessage moves the focus with Tab.
    SetFocus(GetDlgItem(dlg, kName));
    QueuePress(VK_TAB);
    MSG msg;
    // A modeless dialog has no loop of its own. IsDialogMessage must see each message first, and
    // one it handles must not be dispatched again, or the edit would also receive the Tab.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kList));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, MessageResultsOwnerDrawingAndPaintedChecks) {
    HWND dlg = CreateDialog(nullptr, MAKEINTRESOURCE(1005), nullptr, DialogProc);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(SendMessage(dlg, WM_USER + 5, 0, 0), 1234);
    // DialogProc returns FALSE for this message, so the sender gets the default result 0.
    EXPECT_EQ(SendMessage(dlg, WM_USER + 6, 0, 0), 0);

    gDrawn.clear();
    // For a child window the menu argument carries the control id, here 40, which comes back as
    // CtlID.
    HWND owner = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5, 5, 30, 20, dlg,
                              reinterpret_cast<HMENU>(40), nullptr, nullptr);
    // Paints at once without a message loop, so the single WM_DRAWITEM has arrived before the next
    // line.
    UpdateWindow(owner);
    ASSERT_EQ(gDrawn.size(), 1u);
    EXPECT_EQ(gDrawn[0].CtlType, UINT(ODT_BUTTON));
    EXPECT_EQ(gDrawn[0].CtlID, 40u);
    EXPECT_EQ(gDrawn[0].hwndItem, owner);
    // The item rectangle is in the button's own coordinates: its right edge is the width 30, not 5
    // + 30.
    EXPECT_EQ(gDrawn[0].rcItem.right, 30);

    // A check mark shows on screen once the box is checked.
    HWND box = GetDlgItem(dlg, kCheck);
    RunUntilIdle();
    RECT r;
    GetWindowRect(box, &r);
    // Reads the 13 leftmost columns of the box's rectangle row by row from the screen. Queued
    // painting must be finished first, hence RunUntilIdle before each call.
    auto snapshot = [&] {
        HDC screen = GetDC(nullptr);
        std::vector<COLORREF> px;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 13; ++x) px.push_back(GetPixel(screen, x, y));
        ReleaseDC(nullptr, screen);
        return px;
    };
    std::vector<COLORREF> before = snapshot();
    CheckDlgButton(dlg, kCheck, BST_CHECKED);
    RunUntilIdle();
    std::vector<COLORREF> after = snapshot();
    EXPECT_NE(before, after);
    CheckDlgButton(dlg, kCheck, BST_UNCHECKED);
    RunUntilIdle();
    // Unchecking must bring back exactly the first pixels, so remains of the mark would fail here.
    EXPECT_EQ(snapshot(), before);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, DialogUnitsFollowTheFont) {
    HWND dlg = CreateDialog(nullptr, MAKEINTRESOURCE(1005), nullptr, DialogProc);
    ASSERT_NE(dlg, nullptr);
    // 4 by 8 dialog units are one average character wide and one character high, so the mapped
    // size follows the font.
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &units));
    EXPECT_GT(units.right, 3);
    EXPECT_GT(units.bottom, 8);
    RECT client;
    GetClientRect(dlg, &client);
    RECT want{0, 0, 160, 100};
    MapDialogRect(dlg, &want);
    // The template's 160 by 100 describes the client area; the caption and frame come on top.
    EXPECT_EQ(client.right, want.right);
    EXPECT_EQ(client.bottom, want.bottom);
    RECT ok;
    GetWindowRect(GetDlgItem(dlg, IDOK), &ok);
    // The OK row's x 40, y 80, width 40 and height 14 written as edges: 40 + 40 = 80 and 80 + 14 =
    // 94.
    RECT okUnits{40, 80, 80, 94};
    MapDialogRect(dlg, &okUnits);
    EXPECT_EQ(ok.right - ok.left, okUnits.right - okUnits.left);
    DestroyWindow(dlg);
}

}  // namespace
