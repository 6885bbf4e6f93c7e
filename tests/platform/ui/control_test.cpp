// Controls outside dialogs: edit messages, list and combo boxes, scroll bars and tooltips.
#include "ui_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One message as the parent received it, left packed because the place of the notification code
// depends on the message.
struct Note {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because the window procedure has no access to the fixture. SetUp empties it, and tests
// clear it again before a step whose messages they want alone.
std::vector<Note> gNotes;

// Records command and scroll messages, then lets default handling go on. Child windows created
// with the same class also record here, so a note does not say which window received it.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND || msg == WM_HSCROLL || msg == WM_VSCROLL) gNotes.push_back({msg, wParam, lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNotes.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ControlParent";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        // The result is not checked, since each test's SetUp registers the same class name again.
        RegisterClass(&wc);
        parent = CreateWindow("ControlParent", "P", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(parent, nullptr);
    }
    // Gives the high words of wParam in order of arrival, which is where WM_COMMAND carries its
    // notification code. Scroll messages carry theirs in the low word, so the scroll bar test
    // reads gNotes directly.
    std::vector<int> Codes(UINT msg, HWND from) {
        std::vector<int> out;
        for (const Note& n : gNotes)
            if (n.msg == msg && reinterpret_cast<HWND>(n.lParam) == from) out.push_back(HIWORD(n.wParam));
        return out;
    }
    HWND parent = nullptr;
};

TEST_F(ControlTest, MultiLineEditLinesAndNotifications) {
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_CENTER,
                             10, 10, 200, 100, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // Queued keys go to the window with the focus, so this must come before the queue is run.
    SetFocus(edit);
    QueueText("ab");
    QueuePress(VK_RETURN);
    QueueText("cde");
    RunUntilIdle();
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "ab\r\ncde");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
    // The line break counts as two characters: a=0, b=1, CR=2, LF=3, so the second line starts at
    // 4.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 4);
    // EM_LINELENGTH takes a character index, not a line number. Index 5 is the "d", so the answer
    // is the length of "cde".
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 5, 0), 3);
    // EM_GETLINE: the size in the first word, no terminating NUL.
    char line[8];
    std::memset(line, 'z', sizeof line);
    WORD size = 2;
    std::memcpy(line, &size, sizeof size);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, LPARAM(line)), 2);
    // The size word took up the first two bytes and "cd" replaced it. The third byte must still be
    // the filler, which proves that nothing was written past the given size.
    EXPECT_EQ(std::string(line, 3), "cdz");
    size = 8;
    std::memcpy(line, &size, sizeof size);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, LPARAM(line)), 3);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 5, LPARAM(line)), 0);
    // Each typed character: EN_UPDATE then EN_CHANGE.
    std::vector<int> codes;
    for (int c : Codes(WM_COMMAND, edit))
        if (c == EN_UPDATE || c == EN_CHANGE) codes.push_back(c);
    // Six inputs (a, b, Return, c, d, e) with two notifications each. Return counts once although
    // it adds two characters.
    ASSERT_EQ(codes.size(), 12u);
    for (size_t i = 0; i < codes.size(); i += 2) {
        EXPECT_EQ(codes[i], EN_UPDATE);
        EXPECT_EQ(codes[i + 1], EN_CHANGE);
    }
    SendMessage(edit, EM_SETSEL, 1, 5);
    DWORD a = 0, b = 0;
    SendMessage(edit, EM_GETSEL, WPARAM(&a), LPARAM(&b));
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 5u);
    // The range 1 to 5 covers "b", CR, LF and "c", so replacing it joins the two lines: "a" + "X"
    // + "de".
    SendMessage(edit, EM_REPLACESEL, 0, LPARAM("X"));
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "aXde");
    SendMessage(edit, EM_SETSEL, 0, -1);
    // An end of -1 selects to the end of the text, and it is read back as the real length, 4.
    SendMessage(edit, EM_GETSEL, WPARAM(&a), LPARAM(&b));
    EXPECT_EQ(b, 4u);
}

TEST_F(ControlTest, ControlsKeepTheFontTheyAreGiven) {
    HFONT font = CreateFont(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    for (const char* cls : {"EDIT", "BUTTON", "STATIC", "LISTBOX", "COMBOBOX"}) {
        HWND c = CreateWindow(cls, "x", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(c, nullptr) << cls;
        // A control that was given no font reports 0, not the handle of some default.
        EXPECT_EQ(SendMessage(c, WM_GETFONT, 0, 0), 0) << cls;
        SendMessage(c, WM_SETFONT, WPARAM(font), TRUE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(c, WM_GETFONT, 0, 0)), font) << cls;
        DestroyWindow(c);
    }
    // The controls only hold the handle and the test owns the font, so it is deleted after the
    // last control is gone.
    DeleteObject(font);
}

TEST_F(ControlTest, MultiLineEditWrapsAtSpacesUnlessItScrollsSideways) {
    const char* text = "one two three four five six seven eight nine ten";
    HWND wrap = CreateWindow("EDIT", text, WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 60, 200, parent, nullptr,
                             nullptr, nullptr);
    HWND wide = CreateWindow("EDIT", text, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 60, 200,
                             parent, nullptr, nullptr, nullptr);
    // ES_AUTOHSCROLL turns wrapping off, so the same text in the same 60-pixel width stays on one
    // line.
    EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 1);
    LRESULT count = SendMessage(wrap, EM_GETLINECOUNT, 0, 0);
    ASSERT_GT(count, 2);
    // The lines put together give the text back, and every break is after a space.
    std::string joined;
    for (LRESULT i = 0; i < count; ++i) {
        char line[64];
        WORD size = sizeof line;
        // EM_GETLINE reads its limit from the start of the buffer and then overwrites it, so the
        // size is stored anew for each line. The 64 bytes could hold even the whole 48-character
        // text.
        std::memcpy(line, &size, sizeof size);
        LRESULT n = SendMessage(wrap, EM_GETLINE, WPARAM(i), LPARAM(line));
        ASSERT_GT(n, 0);
        if (i + 1 < count) {
            EXPECT_EQ(line[n - 1], ' ');
        }
        joined.append(line, size_t(n));
        // Start plus length must equal the start of the next line, or 48 after the last one. A
        // wrapped line therefore keeps its trailing space and adds no characters to the text.
        EXPECT_EQ(SendMessage(wrap, EM_LINEINDEX, WPARAM(i), 0) + n,
                  i + 1 < count ? SendMessage(wrap, EM_LINEINDEX, WPARAM(i + 1), 0) : LRESULT(std::strlen(text)));
    }
    EXPECT_EQ(joined, text);
}

TEST_F(ControlTest, SingleLineEditLimitsAndDropsLineBreaks) {
    HWND edit = CreateWindow("EDIT", "start", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, parent,
                             reinterpret_cast<HMENU>(8), nullptr, nullptr);
    SendMessage(edit, EM_LIMITTEXT, 6, 0);
    SendMessage(edit, EM_SETSEL, 5, 5);
    SendMessage(edit, EM_REPLACESEL, 0, LPARAM("a\r\nbcd"));
    char text[32];
    GetWindowText(edit, text, sizeof text);
    // With 5 characters in place and a limit of 6 there is room for one more, so only the "a" goes
    // in. The cut must be reported by EN_MAXTEXT as the last notification.
    EXPECT_STREQ(text, "starta");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_FALSE(Codes(WM_COMMAND, edit).empty());
    EXPECT_EQ(Codes(WM_COMMAND, edit).back(), EN_MAXTEXT);
}

TEST_F(ControlTest, ListBoxStringsAndSorting) {
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 10, 10, 100, 80, parent,
                             reinterpret_cast<HMENU>(9), nullptr, nullptr);
    for (const char* s : {"pear", "Apple", "fig"}) SendMessage(list, LB_ADDSTRING, 0, LPARAM(s));
    char buf[16];
    SendMessage(list, LB_GETTEXT, 0, LPARAM(buf));
    EXPECT_STREQ(buf, "Apple");
    SendMessage(list, LB_GETTEXT, 2, LPARAM(buf));
    EXPECT_STREQ(buf, "pear");
    // LB_INSERTSTRING uses the given position even in a sorted list, which now reads Apple, kiwi,
    // fig, pear.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, LPARAM("kiwi")), 1);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), 4);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 3, 0), 3);
    // Returns the number of items left. The selected "pear" moves from index 3 to 2, and the
    // selection has to move with it.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);  // follows its item
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 7, LPARAM(buf)), LB_ERR);
    // An index out of range both fails and clears the selection, as the next check shows.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // A double-click selects and notifies.
    RECT r;
    GetWindowRect(list, &r);
    // Two pixels below the top edge lies in the first row. Nothing is selected at this point, so
    // the first click is a real change of selection, and the second at the same point completes
    // the double-click.
    QueueClick(POINT{r.left + 5, r.top + 2});
    QueueClick(POINT{r.left + 5, r.top + 2});
    RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    std::vector<int> codes = Codes(WM_COMMAND, list);
    EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_SELCHANGE), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_DBLCLK), codes.end());
}

TEST_F(ControlTest, DropDownListChoosesByClickAndKeys) {
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 100,
                              parent, reinterpret_cast<HMENU>(20), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40);  // the box is one line; the rest was the list
    for (const char* s : {"Inches", "Millimetres", "Points"}) SendMessage(combo, CB_ADDSTRING, 0, LPARAM(s));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    // The list's row height is derived from the box height. With a box 24 high a row is 16, and
    // the click below lands 1 + 32 + 8 = 41 pixels under the box, in the middle of the third row.
    int item = (r.bottom - r.top) - 8;  // one line of the list
    QueueClick(ScreenCentre(combo));                                  // opens the list below
    QueueClick(POINT{r.left + 10, r.bottom + 1 + 2 * item + item / 2});  // Points
    RunUntilIdle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    char buf[16];
    SendMessage(combo, CB_GETLBTEXT, 2, LPARAM(buf));
    EXPECT_STREQ(buf, "Points");
    std::vector<int> codes = Codes(WM_COMMAND, combo);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());

    // Keys: Up moves the choice; a list opened with F4 and left with Esc changes nothing.
    gNotes.clear();
    // Up acts on the closed list and moves from 2 to 1. Down then moves only within the open list,
    // and Esc drops that move, so the choice stays at 1 and the four keys together give a single
    // CBN_SELCHANGE.
    QueuePress(VK_UP);
    QueuePress(VK_F4);
    QueuePress(VK_DOWN);
    QueuePress(VK_ESCAPE);
    RunUntilIdle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    codes = Codes(WM_COMMAND, combo);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELENDCANCEL), codes.end());
}

TEST_F(ControlTest, ScrollBarRangesPositionsAndNotifications) {
    HWND sb = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 300, 10, 16, 200, parent,
                           reinterpret_cast<HMENU>(30), nullptr, nullptr);
    ASSERT_TRUE(SetScrollRange(sb, SB_CTL, 0, 50, FALSE));
    // The return value is the previous position, not the new one, so it is 0 even though 80 is out
    // of range.
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 80, TRUE), 0);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50);  // clamped to the range
    int lo = -1, hi = -1;
    ASSERT_TRUE(GetScrollRange(sb, SB_CTL, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
    // Puts the thumb in the middle so that there is trough above it for the third click.
    // ParentProc only records the requests and does not move the thumb, so the position is still
    // 25 at the end.
    SetScrollPos(sb, SB_CTL, 25, TRUE);
    RECT r;
    GetWindowRect(sb, &r);
    QueueClick(POINT{r.left + 8, r.top + 4});       // up arrow
    QueueClick(POINT{r.left + 8, r.bottom - 4});    // down arrow
    QueueClick(POINT{r.left + 8, r.top + 30});      // trough above the thumb
    RunUntilIdle();
    std::vector<int> low;
    for (const Note& n : gNotes)
        if (n.msg == WM_VSCROLL && reinterpret_cast<HWND>(n.lParam) == sb) low.push_back(LOWORD(n.wParam));
    // Each click gives its own request followed by SB_ENDSCROLL when the button is released.
    EXPECT_EQ(low, (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL}));
    // Window scroll bars have their own state.
    HWND view = CreateWindow("ControlParent", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL, 10, 150, 200, 100, parent,
                             nullptr, nullptr, nullptr);
    SetScrollRange(view, SB_HORZ, -10, 10, FALSE);
    SetScrollPos(view, SB_HORZ, -4, TRUE);
    EXPECT_EQ(GetScrollPos(view, SB_HORZ), -4);
    // The horizontal and vertical bars of one window keep separate positions, so the vertical one
    // is still 0.
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 25);
    // A click on a window's own scroll bar reaches the window with no control in lParam.
    gNotes.clear();
    RECT vr;
    GetWindowRect(view, &vr);
    // There is no vertical bar, so the horizontal one runs right into the corner and its arrow
    // lies 4 pixels inside it.
    QueueClick(POINT{vr.right - 4, vr.bottom - 4});  // right arrow of the horizontal bar
    RunUntilIdle();
    ASSERT_FALSE(gNotes.empty());
    EXPECT_EQ(gNotes[0].msg, UINT(WM_HSCROLL));
    EXPECT_EQ(LOWORD(gNotes[0].wParam), SB_LINERIGHT);
    EXPECT_EQ(gNotes[0].lParam, 0);
}

TEST_F(ControlTest, TooltipShowsAfterItsDelayOverASubclassedTool) {
    InitCommonControls();
    HWND tool = CreateWindow("ControlParent", "", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, parent, nullptr, nullptr,
                             nullptr);
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TOOLINFO ti{};
    ti.cbSize = 44;
    // TTF_IDISHWND makes uId a window handle instead of a number. TTF_SUBCLASS lets the tooltip
    // watch that window's mouse messages itself, so the test relays none.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = parent;
    ti.uId = UINT_PTR(tool);
    char text[] = "Rotate";
    ti.lpszText = text;
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, LPARAM(&ti)));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // The coordinates count as screen pixels here. The parent sits at 0,0 without a border, so the
    // tool covers 50 to 90 both ways and 70,70 is inside it.
    in.mi.dx = 70;
    in.mi.dy = 70;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(tip));
    // The tip must still be hidden after about 300 ms and visible after about 600 ms, so the delay
    // has to fall between the two. The queue is run after each wait so that a timer that has come
    // due can take effect.
    Sleep(300);
    RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(tip));
    Sleep(300);
    RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(tip));
    // Moves along the same row to x = 300, off the tool but still over the parent, which must hide
    // the tip without a further delay.
    in.mi.dx = 300;
    SendInput(1, &in, sizeof in);
    RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(tip));
}

}  // namespace
