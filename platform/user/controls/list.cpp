// LISTBOX and drop-down list COMBOBOX controls.
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

// Both controls keep their strings in one kind of state and share the item operations.
// CommonMessage handles the list messages, and the combo box reaches it by translating its CB_
// numbers with ToListMessage. User input goes through ListSelect or ComboSelect, which clamp the
// index, repaint and notify the parent, while selection set by message is not notified. An open
// combo box runs its own message loop in DropDown; its popup has no items of its own and paints
// those of the combo box.
struct ListItem {
    std::string text;
    LPARAM data = 0;
};

// Owned by the list box or combo box window through hwnd->ui, created in WM_NCCREATE and freed in
// WM_NCDESTROY. The drop-down popup uses the same pointer for something else, so StateOf must not
// be called on it.
struct ListState {
    std::vector<ListItem> items;
    // Index of the selected item, or -1 for none. Inserting and deleting adjust it so that it
    // stays on the same item.
    int sel = -1;
    // First item drawn in a list box; the combo box's popup always draws from item 0.
    int top = 0;
    bool dropped = false;  // combo box: its list is open
};

ListState* StateOf(HWND hwnd) { return static_cast<ListState*>(hwnd->ui); }

// Repaints immediately unless drawing is switched off, so the new state is visible before the
// parent is notified.
void Redraw(HWND hwnd) {
    if (hwnd->redrawOff) return;
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// Item operations shared by the two controls. Return LB_ERR / CB_ERR (-1) on a bad index.
LRESULT AddString(ListState* s, bool sorted, const char* text, long at) {
    ListItem it;
    it.text = text ? text : "";
    size_t pos;
    // Sorting applies only when no position is given; an explicit index is taken as it is.
    if (sorted && at < 0) {
        // Goes past items that compare equal, ignoring case, so duplicates stay in the order they
        // were added. Adding "b" to "a", "B", "c" gives index 2.
        pos = 0;
        while (pos < s->items.size() && strcasecmp(s->items[pos].text.c_str(), it.text.c_str()) <= 0) ++pos;
    } else if (at < 0) {
        pos = s->items.size();
    } else {
        // An index equal to the item count is valid and appends.
        if (size_t(at) > s->items.size()) return -1;
        pos = size_t(at);
    }
    s->items.insert(s->items.begin() + ptrdiff_t(pos), it);
    // Keeps the selection on its item: with item 2 selected, an insertion at 1 makes it 3. With no
    // selection, -1 is below any position and stays.
    if (s->sel >= int(pos)) ++s->sel;
    return LRESULT(pos);
}

// Searches circularly without regard to case, beginning after the given index and ending with that
// index itself. With 3 items and after = 1 the order is 2, 0, 1. Unless exact is set, matching the
// beginning of an item is enough. Returns -1 when nothing matches or text is null.
LRESULT FindString(const ListState* s, long after, const char* text, bool exact) {
    if (!text) return -1;
    size_t n = s->items.size(), len = std::strlen(text);
    for (size_t k = 1; k <= n; ++k) {
        // For a negative start, the unsigned -1 plus k wraps to k - 1, so the search begins at
        // item 0. An empty list never gets here, which avoids a division by zero.
        size_t i = (size_t(after < 0 ? -1 : after) + k) % n;
        const std::string& t = s->items[i].text;
        if (exact ? strcasecmp(t.c_str(), text) == 0 : strncasecmp(t.c_str(), text, len) == 0) return LRESULT(i);
    }
    return -1;
}

// Messages the list box and the combo box share, mapped to list box numbers.
bool CommonMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wParam, LPARAM lParam, bool sorted, LRESULT* r) {
    // A true return means the message was handled and *r holds its result, even if that result is
    // an error.
    switch (msg) {
    case LB_ADDSTRING: *r = AddString(s, sorted, reinterpret_cast<LPCSTR>(lParam), -1); Redraw(hwnd); return true;
    case LB_INSERTSTRING: {
        // Passes sorted as false, so insertion by index ignores the sort style. A negative index
        // appends.
        long at = long(intptr_t(wParam));
        *r = AddString(s, false, reinterpret_cast<LPCSTR>(lParam), at < 0 ? long(s->items.size()) : at);
        Redraw(hwnd);
        return true;
    }
    case LB_DELETESTRING:
        // wParam is unsigned, so an index of -1 arrives as a huge number and fails this one test
        // too.
        if (wParam >= s->items.size()) {
            *r = -1;
            return true;
        }
        s->items.erase(s->items.begin() + ptrdiff_t(wParam));
        // Deleting the selected item leaves nothing selected; deleting one before it moves the
        // index down to follow its item.
        if (s->sel == int(wParam)) s->sel = -1;
        else if (s->sel > int(wParam)) --s->sel;
        // Keeps the scroll position on an existing item, or at 0 once the list is empty.
        s->top = std::max(0, std::min(s->top, int(s->items.size()) - 1));
        *r = LRESULT(s->items.size());
        Redraw(hwnd);
        return true;
    case LB_RESETCONTENT:
        s->items.clear();
        s->sel = -1;
        s->top = 0;
        Redraw(hwnd);
        *r = 0;
        return true;
    case LB_GETCOUNT: *r = LRESULT(s->items.size()); return true;
    case LB_GETCURSEL: *r = s->sel; return true;
    case LB_SETCURSEL: {
        long i = long(intptr_t(wParam));
        // An invalid index clears the selection as well, but only -1, the request to clear,
        // reports success with 0.
        if (i < 0 || size_t(i) >= s->items.size()) {
            s->sel = -1;
            *r = i == -1 ? 0 : -1;
        } else {
            s->sel = int(i);
            *r = i;
        }
        Redraw(hwnd);
        return true;
    }
    case LB_GETTEXT:
        if (wParam >= s->items.size() || !lParam) {
            *r = -1;
        } else {
            const std::string& t = s->items[wParam].text;
            // Copies the terminating NUL too, so the buffer needs one byte more than LB_GETTEXTLEN
            // returns.
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
            *r = LRESULT(t.size());
        }
        return true;
    case LB_GETTEXTLEN: *r = wParam < s->items.size() ? LRESULT(s->items[wParam].text.size()) : -1; return true;
    case LB_GETITEMDATA: *r = wParam < s->items.size() ? s->items[wParam].data : -1; return true;
    case LB_SETITEMDATA:
        if (wParam < s->items.size()) {
            s->items[wParam].data = lParam;
            *r = 0;
        } else {
            *r = -1;
        }
        return true;
    case LB_FINDSTRING: *r = FindString(s, long(intptr_t(wParam)), reinterpret_cast<LPCSTR>(lParam), false); return true;
    case LB_FINDSTRINGEXACT: *r = FindString(s, long(intptr_t(wParam)), reinterpret_cast<LPCSTR>(lParam), true); return true;
    case LB_SELECTSTRING: {
        LRESULT i = FindString(s, long(intptr_t(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
        // Without a match the old selection remains. The parent is not notified.
        if (i >= 0) s->sel = int(i);
        Redraw(hwnd);
        *r = i;
        return true;
    }
    // Lets the caller go on to its own messages.
    default: return false;
    }
}

// Draws one row per item from top until the area is full. The window supplies only the font, which
// lets the popup paint with the combo box's handle and state.
void PaintItems(HWND hwnd, HDC hdc, const ListState* s, RECT area, int top, bool focus) {
    int h = UiWindowFontHeight(hwnd);
    HGDIOBJ old = SelectObject(hdc, UiWindowFont(hwnd));
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = size_t(std::max(0, top)); i < s->items.size(); ++i) {
        int y = area.top + int(i - size_t(top)) * h;
        // A last row that fits only partly is still drawn.
        if (y >= area.bottom) break;
        RECT r{area.left, y, area.right, y + h};
        bool sel = int(i) == s->sel;
        if (sel) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOut(hdc, r.left + 2, y, s->items[i].text.c_str(), int(s->items[i].text.size()));
        if (sel && focus) {
            // Dots every second pixel along the top and bottom of the row mark keyboard focus.
            for (int x = r.left; x < r.right; x += 2) {
                SetPixel(hdc, x, r.top, 0);
                SetPixel(hdc, x, r.bottom - 1, 0);
            }
        }
    }
    SelectObject(hdc, old);
}

// Selection by the user in a list box: clamps the index, scrolls it into view, repaints and then
// notifies. Thanks to the clamp, callers can pass a step or page beyond either end. An empty list
// is left alone.
void ListSelect(HWND hwnd, int index, bool notify) {
    ListState* s = StateOf(hwnd);
    if (s->items.empty()) return;
    index = std::max(0, std::min(index, int(s->items.size()) - 1));
    RECT rc;
    GetClientRect(hwnd, &rc);
    int visible = std::max(1, int((rc.bottom - rc.top) / UiWindowFontHeight(hwnd)));
    // Scrolls by the least amount needed. With 5 visible rows from row 0, selecting index 7 makes
    // top 3.
    if (index < s->top) s->top = index;
    if (index >= s->top + visible) s->top = index - visible + 1;
    // Noted before sel is overwritten. Choosing the same item again repaints, since top may have
    // moved, but sends no LBN_SELCHANGE.
    bool changed = index != s->sel;
    s->sel = index;
    Redraw(hwnd);
    if (changed && notify && (hwnd->style & LBS_NOTIFY)) UiNotifyParent(hwnd, LBN_SELCHANGE);
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT fontResult = 0;
    if (UiFontMessage(hwnd, msg, wParam, lParam, &fontResult)) return fontResult;
    ListState* s = StateOf(hwnd);
    LRESULT r = 0;
    // Messages may arrive before WM_NCCREATE has made the state, hence the null test.
    if (s && CommonMessage(hwnd, s, msg, wParam, lParam, (hwnd->style & LBS_SORT) != 0, &r)) return r;
    switch (msg) {
    case WM_NCCREATE:
        hwnd->ui = new ListState;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        delete s;
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // WM_PAINT fills the whole client area, so no separate erase is needed.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HWND parent = GetParent(hwnd);
        // The parent may supply the background brush; the window colour is used if it gives none.
        HBRUSH bg = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORLISTBOX, WPARAM(hdc), LPARAM(hwnd))) : nullptr;
        FillRect(hdc, &rc, bg ? bg : GetSysColorBrush(COLOR_WINDOW));
        PaintItems(hwnd, hdc, s, rc, s->top, GetFocus() == hwnd);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(hwnd);
        if (hwnd->style & LBS_NOTIFY) UiNotifyParent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        int i = s->top + GET_Y_LPARAM(lParam) / UiWindowFontHeight(hwnd);
        // A click below the last item takes the focus but selects nothing.
        if (i >= 0 && size_t(i) < s->items.size()) {
            ListSelect(hwnd, i, true);
            // Sent after ListSelect, so the parent finds the double-clicked item already selected.
            if (msg == WM_LBUTTONDBLCLK && (hwnd->style & LBS_NOTIFY)) UiNotifyParent(hwnd, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // A page is the number of whole rows that fit, at least one so that the paging keys still
        // move in a very low window.
        int page = std::max(1, int((rc.bottom - rc.top) / UiWindowFontHeight(hwnd)));
        int n = int(s->items.size());
        switch (wParam) {
        // With no selection, both Up and Down select item 0: Up by this test, Down because -1 + 1
        // is 0.
        case VK_UP: ListSelect(hwnd, s->sel < 0 ? 0 : s->sel - 1, true); break;
        case VK_DOWN: ListSelect(hwnd, s->sel + 1, true); break;
        case VK_HOME: ListSelect(hwnd, 0, true); break;
        case VK_END: ListSelect(hwnd, n - 1, true); break;
        case VK_PRIOR: ListSelect(hwnd, s->sel - page, true); break;
        case VK_NEXT: ListSelect(hwnd, s->sel + page, true); break;
        default: break;
        }
        return 0;
    }
    case WM_CHAR: {
        char text[2] = {char(wParam & 0xFF), 0};
        // Starts after the current item, so pressing a letter again steps through the items
        // beginning with it and wraps around: in "apple", "avocado", "banana", repeated "a"
        // alternates between the first two.
        LRESULT i = FindString(s, s->sel, text, false);
        if (i >= 0) ListSelect(hwnd, int(i), true);
        return 0;
    }
    case LB_GETTOPINDEX: return s->top;
    case LB_SETTOPINDEX:
        if (wParam >= s->items.size() && !s->items.empty()) return -1;
        s->top = int(wParam);
        Redraw(hwnd);
        return 0;
    case LB_GETITEMHEIGHT: return UiWindowFontHeight(hwnd);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------
// Combo box: a drop-down list. Its list opens as a popup window below it.

UINT ToListMessage(UINT msg) {
    // Gives the list box number of a combo box message with the same parameters, or 0 for one the
    // combo box must handle itself. A new shared message needs an entry here and a case in
    // CommonMessage.
    switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    default: return 0;
    }
}

// Used both to register the popup's class and to create it, so the two must stay the same string.
const char kDropClass[] = "ComboLBox";

// Changes the selection of a closed combo box by keyboard. Unlike ListSelect it needs no scrolling
// and no notify style, and it stops early when the clamped index is already selected, so the
// parent hears only real changes.
void ComboSelect(HWND combo, int index) {
    ListState* s = StateOf(combo);
    if (s->items.empty()) return;
    index = std::max(0, std::min(index, int(s->items.size()) - 1));
    if (index == s->sel) return;
    s->sel = index;
    Redraw(combo);
    UiNotifyParent(combo, CBN_SELCHANGE);
}

// Shows the list under the combo box and runs it until a choice or a cancel.
void DropDown(HWND combo) {
    ListState* s = StateOf(combo);
    // The nested loop dispatches messages that could ask to open the list again; this keeps a
    // second popup from appearing.
    if (s->dropped) return;
    // Sent before the items are counted, so a parent that fills the list in its handler gets a
    // popup of the right height.
    UiNotifyParent(combo, CBN_DROPDOWN);
    int h = UiWindowFontHeight(combo);
    RECT wr = PlatformWindowScreenRect(combo);
    // Between one and eight rows. The 2 added to the height below is the one-pixel border at top
    // and bottom: 5 items at 16 pixels give 82.
    int count = std::max(1, std::min(int(s->items.size()), 8));
    HWND list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kDropClass, "", WS_POPUP | WS_BORDER, wr.left, wr.bottom,
                               wr.right - wr.left, count * h + 2, PlatformTopLevelOf(combo), nullptr, nullptr, nullptr);
    if (!list) return;
    // Here ui holds the combo box's handle, not a ListState; DropListProc uses it to find what to
    // paint. It must be set before the popup is shown.
    list->ui = combo;
    s->dropped = true;
    // Moving through the open list changes sel directly, so the old value is kept for a cancel and
    // for detecting a change.
    int original = s->sel;
    // Shown without activation, so the combo box's window keeps activation and focus.
    ShowWindow(list, SW_SHOWNA);
    UpdateWindow(list);
    // With capture, clicks outside the popup also come to this loop and can close it.
    SetCapture(list);
    bool done = false, accept = false;
    MSG msg;
    // The combo box may be destroyed by a dispatched message, which also frees s, so it is checked
    // before each round.
    while (!done && PlatformIsWindow(combo)) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // WM_QUIT is posted again for the outer message loop, which would otherwise never see
            // it. The list then closes as cancelled.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        RECT lr = PlatformWindowScreenRect(list);
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            // msg.pt is in screen coordinates, like the rectangle, so no conversion is needed.
            if (PtInRect(&lr, msg.pt)) {
                // Subtracts the top border: with rows of 16, a point 40 pixels below the popup's
                // top is in row 39 / 16 = 2.
                int i = (msg.pt.y - lr.top - 1) / h;
                if (i >= 0 && size_t(i) < s->items.size() && i != s->sel) {
                    s->sel = i;
                    Redraw(list);
                }
                // Only a release inside the list accepts. The release that ends the opening click
                // falls on the box above and so leaves the list open.
                if (msg.message == WM_LBUTTONUP) done = accept = true;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // The closing click is not dispatched, so the window under it does not react.
            if (!PtInRect(&lr, msg.pt)) done = true;
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) done = true;
            else if (msg.wParam == VK_RETURN) done = accept = true;
            else if ((msg.wParam == VK_UP || msg.wParam == VK_DOWN) && !s->items.empty()) {
                // Moves the highlight within the list without notifying the parent; that waits
                // until the list is accepted.
                s->sel = std::max(0, std::min(int(s->items.size()) - 1, s->sel + (msg.wParam == VK_UP ? -1 : 1)));
                Redraw(list);
            }
            break;
        // Dropped here, as is WM_KEYDOWN above, so that the combo box's own key handling does not
        // run while the list is open.
        case WM_KEYUP:
        case WM_CHAR:
            break;
        default:
            // Painting, timers and other messages go on as usual while the list is open.
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (GetCapture() == list) ReleaseCapture();
    if (PlatformIsWindow(list)) DestroyWindow(list);
    // s belongs to the combo box and is gone with it, so nothing below may run if the window was
    // destroyed.
    if (!PlatformIsWindow(combo)) return;
    // State is settled before the first notification, so handlers that query the combo box see it
    // closed and with its final selection.
    s->dropped = false;
    if (!accept) s->sel = original;
    Redraw(combo);
    UiNotifyParent(combo, CBN_CLOSEUP);
    // Browsing that ends on the original item, or is cancelled, counts as no change.
    if (accept && s->sel != original) UiNotifyParent(combo, CBN_SELCHANGE);
    UiNotifyParent(combo, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
}

LRESULT CALLBACK DropListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // A click in the popup must not take activation from the combo box's top-level window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
        HWND combo = static_cast<HWND>(hwnd->ui);
        // Font, items and selection all come from the combo box. There is no WM_NCDESTROY case
        // because the popup owns no state.
        if (PlatformIsWindow(combo)) PaintItems(combo, hdc, StateOf(combo), rc, 0, false);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT fontResult = 0;
    if (UiFontMessage(hwnd, msg, wParam, lParam, &fontResult)) return fontResult;
    ListState* s = StateOf(hwnd);
    if (UINT lb = ToListMessage(msg)) {
        // The default of -1 is the error result should CommonMessage not know the translated
        // number.
        LRESULT r = -1;
        CommonMessage(hwnd, s, lb, wParam, lParam, (hwnd->style & CBS_SORT) != 0, &r);
        return r;
    }
    switch (msg) {
    case WM_NCCREATE:
        hwnd->ui = new ListState;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: {
        // The template height includes the dropped list; the box itself is one line high.
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // With a font height of 16 the box becomes 24 high, whatever height was asked for.
        MoveWindow(hwnd, cs->x, cs->y, cs->cx, UiWindowFontHeight(hwnd) + 8, FALSE);
        return 0;
    }
    case WM_NCDESTROY:
        delete s;
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
        DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT);
        int bw = GetSystemMetrics(SM_CXVSCROLL);
        // The button sits inside the two-pixel sunken edge, as wide as a vertical scroll bar.
        RECT button{rc.right - 2 - bw, rc.top + 2, rc.right - 2, rc.bottom - 2};
        DrawEdge(hdc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        int ax = (button.left + button.right) / 2, ay = (button.top + button.bottom) / 2 - 1;
        // Draws the down arrow as four rows of 7, 5, 3 and 1 pixels around the button's centre.
        for (int d = 0; d < 4; ++d)
            for (int k = -3 + d; k <= 3 - d; ++k) SetPixel(hdc, ax + k, ay + d, GetSysColor(COLOR_BTNTEXT));
        RECT text{rc.left + 2, rc.top + 2, button.left, rc.bottom - 2};
        bool focus = GetFocus() == hwnd;
        if (focus) FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        // With nothing selected the text field stays empty; the test also guards the index used
        // below.
        if (s->sel >= 0) {
            HGDIOBJ old = SelectObject(hdc, UiWindowFont(hwnd));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            const std::string& t = s->items[size_t(s->sel)].text;
            TextOut(hdc, text.left + 2, (text.top + text.bottom - UiWindowFontHeight(hwnd)) / 2, t.c_str(), int(t.size()));
            SelectObject(hdc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(hwnd);
        UiNotifyParent(hwnd, msg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        DropDown(hwnd);
        return 0;
    case WM_KEYDOWN:
        // ComboSelect clamps, so Up at the first item changes nothing, and with no selection it
        // picks item 0.
        if (wParam == VK_UP) ComboSelect(hwnd, s->sel - 1);
        else if (wParam == VK_DOWN && GetKeyState(VK_MENU) < 0) DropDown(hwnd);
        else if (wParam == VK_DOWN) ComboSelect(hwnd, s->sel + 1);
        else if (wParam == VK_HOME) ComboSelect(hwnd, 0);
        else if (wParam == VK_END) ComboSelect(hwnd, int(s->items.size()) - 1);
        else if (wParam == VK_F4) DropDown(hwnd);
        return 0;
    case WM_CHAR: {
        char text[2] = {char(wParam & 0xFF), 0};
        // Same stepping by first letter as in the list box, ending in ComboSelect.
        LRESULT i = FindString(s, s->sel, text, false);
        if (i >= 0) ComboSelect(hwnd, int(i));
        return 0;
    }
    case CB_SHOWDROPDOWN:
        // DropDown returns only once the list has closed, so the sender of the message waits that
        // long.
        if (wParam) DropDown(hwnd);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void UiRegisterLists() {
    // CS_DBLCLKS is what makes the list box receive the double clicks it reports as LBN_DBLCLK.
    UiRegisterLayerClass("LISTBOX", ListBoxProc, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, IDC_ARROW);
    UiRegisterLayerClass("COMBOBOX", ComboProc, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, IDC_ARROW);
    // Has to be registered before any combo box opens, or creating the popup fails and DropDown
    // returns without showing a list.
    UiRegisterLayerClass(kDropClass, DropListProc, CS_SAVEBITS, IDC_ARROW);
}
