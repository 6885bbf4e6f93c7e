// EDIT control: single and multi-line text with selection, caret and the
// clipboard keys (a clipboard of the layer's own, inside the controls).
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each control keeps one string plus two byte offsets, anchor and caret, and the selection is
// whatever lies between them. EditProc turns window messages into calls: keys, characters and edit
// messages change the text through Replace, while MoveCaret moves the offsets. Visible lines are
// not stored but recomputed by Lines whenever painting, hit testing or a line query needs them, so
// they cannot go stale after an edit. Text changes are copied to hwnd->text as well. The state is
// created in WM_NCCREATE and freed in WM_NCDESTROY, and this clipboard string is shared by all
// edit controls.
std::string gClipboard;

// Per-window state, owned by the window through hwnd->ui. Offsets count bytes from the start of
// the text, with 0 <= anchor, caret <= text.size().
struct EditState {
    std::string text;
    // The fixed end of the selection. It may lie before or after the caret, so code that needs a
    // range takes the min and max of the two; equal values mean no selection.
    size_t anchor = 0;
    size_t caret = 0;
    // Maximum text size in bytes, applied when text is set or inserted.
    size_t limit = 30000;
    bool modified = false;
    bool dragging = false;
    // When true, format replaces the rectangle that FormatRect otherwise derives from the client
    // area.
    bool rectSet = false;
    RECT format{0, 0, 0, 0};
    // Index into the result of Lines of the topmost line drawn; used only by multi-line controls.
    int firstLine = 0;
};

EditState* StateOf(HWND hwnd) { return static_cast<EditState*>(hwnd->ui); }
bool Multi(HWND hwnd) { return (hwnd->style & ES_MULTILINE) != 0; }

// A slice of the text by offset, so it is valid only until the text next changes.
struct Line {
    size_t start;
    size_t length;  // without the line break
};

// Paragraphs of the text, split at line breaks.
std::vector<Line> Paragraphs(const std::string& t) {
    // The result has at least one entry: empty text gives {0, 0}, and text ending in a break gives
    // an empty last line. "a\r\nbc" gives {0, 1} and {3, 2}. A lone '\n' is a break, a lone '\r'
    // is ordinary text.
    std::vector<Line> out;
    size_t start = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n' || (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')) {
            out.push_back(Line{start, i - start});
            if (t[i] == '\r') ++i;
            start = i + 1;
        }
    }
    out.push_back(Line{start, t.size() - start});
    return out;
}

int Extent(HDC hdc, const std::string& s, size_t from, size_t n);
RECT FormatRect(HWND hwnd);

// The lines the control shows: a multi-line edit without ES_AUTOHSCROLL wraps
// its paragraphs at spaces to the width of its format rectangle (a word longer
// than a line is cut where it reaches the edge).
std::vector<Line> Lines(HWND hwnd) {
    const std::string& t = StateOf(hwnd)->text;
    std::vector<Line> paragraphs = Paragraphs(t);
    // Single-line and auto-scrolling controls never wrap, so their lines are the paragraphs
    // themselves.
    if (!Multi(hwnd) || (hwnd->style & ES_AUTOHSCROLL)) return paragraphs;
    RECT fr = FormatRect(hwnd);
    // LineX keeps text one pixel away from either edge, hence the 2.
    int width = fr.right - fr.left - 2;
    if (width <= 0) return paragraphs;
    HDC hdc = GetDC(hwnd);
    // Wrapping has to measure with the font Paint draws with, or breaks would not match the drawn
    // text.
    HGDIOBJ old = SelectObject(hdc, UiWindowFont(hwnd));
    std::vector<Line> out;
    for (const Line& p : paragraphs) {
        size_t pos = p.start, end = p.start + p.length;
        while (pos < end && Extent(hdc, t, pos, end - pos) > width) {
            // Starting at one character guarantees progress even when the width is smaller than a
            // single character; with zero the loop would never end.
            size_t fit = 1;
            while (pos + fit < end && Extent(hdc, t, pos, fit + 1) <= width) ++fit;
            size_t cut = fit;
            // Searches back from the last fitting character for a space and breaks after it. With
            // room for 8 equal-width characters, "hello world foo" fits "hello wo", the last space
            // is the 6th character, and the lines become {0, 6}, {6, 6} and {12, 3}.
            for (size_t k = fit; k > 0; --k)
                if (t[pos + k - 1] == ' ') {
                    cut = k;
                    break;
                }
            // Spaces at the break stay on the line they end.
            while (pos + cut < end && t[pos + cut] == ' ') ++cut;
            out.push_back(Line{pos, cut});
            pos += cut;
        }
        // The rest that fits. An empty paragraph skips the loop and still yields its one empty
        // line here.
        out.push_back(Line{pos, end - pos});
    }
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return out;
}

size_t LineOf(const std::vector<Line>& lines, size_t pos) {
    for (size_t i = lines.size(); i-- > 0;)
        if (pos >= lines[i].start) return i;
    return 0;
}

// Gives the area text is laid out in: the rectangle set by EM_SETRECT or EM_SETRECTNP, else the
// client area less one pixel on each side, which follows the window's size.
RECT FormatRect(HWND hwnd) {
    EditState* s = StateOf(hwnd);
    if (s->rectSet) return s->format;
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -1, -1);
    return rc;
}

// Width in pixels of n bytes from offset from, in the font currently selected into hdc; callers
// must select the window font first.
int Extent(HDC hdc, const std::string& s, size_t from, size_t n) {
    if (!n) return 0;
    SIZE sz{0, 0};
    GetTextExtentPoint32(hdc, s.c_str() + from, int(n), &sz);
    return sz.cx;
}

// Left edge of a line for its alignment. ES_RIGHT is tested before ES_CENTER and so wins when both
// are set. PosFromPoint and Paint both use it, which keeps clicks and drawing in step.
int LineX(HWND hwnd, HDC hdc, const EditState* s, const Line& l, const RECT& fr) {
    int w = Extent(hdc, s->text, l.start, l.length);
    if (hwnd->style & ES_RIGHT) return fr.right - w - 1;
    if (hwnd->style & ES_CENTER) return (fr.left + fr.right - w) / 2;
    return fr.left + 1;
}

// Paints at once instead of waiting for the next WM_PAINT, so the screen is current before a
// following notification. Does nothing while WM_SETREDRAW has drawing switched off.
void Redraw(HWND hwnd) {
    if (hwnd->redrawOff) return;
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// Follow-up to a user edit: EN_UPDATE goes out before the repaint and EN_CHANGE after it. The
// window is checked before the second one because a parent's handler may destroy it.
void Changed(HWND hwnd) {
    StateOf(hwnd)->modified = true;
    UiNotifyParent(hwnd, EN_UPDATE);
    Redraw(hwnd);
    if (PlatformIsWindow(hwnd)) UiNotifyParent(hwnd, EN_CHANGE);
}

// Replaces the whole text, cutting it to the limit and moving caret and scroll position to the
// start. It neither repaints nor notifies nor touches the modified flag; callers decide on those.
// Null counts as empty text.
void SetText(HWND hwnd, const char* text) {
    EditState* s = StateOf(hwnd);
    s->text = text ? text : "";
    if (s->text.size() > s->limit) s->text.resize(s->limit);
    s->anchor = s->caret = 0;
    s->firstLine = 0;
    hwnd->text = s->text;
}

// Central edit step: puts the given text in place of the selection, or at the caret if there is
// none. An empty string therefore deletes the selection. It does not test ES_READONLY, so callers
// handling user input must do so first. With notify false the modified flag stays as it was and no
// EN_UPDATE or EN_CHANGE is sent.
void Replace(HWND hwnd, const std::string& with, bool notify) {
    EditState* s = StateOf(hwnd);
    size_t a = std::min(s->anchor, s->caret), b = std::max(s->anchor, s->caret);
    std::string ins = with;
    // A single-line control must not hold line breaks, so pasted lines are joined.
    if (!Multi(hwnd)) ins.erase(std::remove_if(ins.begin(), ins.end(), [](char c) { return c == '\r' || c == '\n'; }), ins.end());
    if (hwnd->style & ES_UPPERCASE) for (char& c : ins) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (hwnd->style & ES_LOWERCASE) for (char& c : ins) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The replaced bytes count as free: with limit 10, 8 bytes of text and 3 selected, 5 remain
    // and room is 5. The comparison keeps the unsigned subtraction from wrapping when the text is
    // already longer than a limit lowered later.
    size_t room = s->limit > s->text.size() - (b - a) ? s->limit - (s->text.size() - (b - a)) : 0;
    bool truncated = ins.size() > room;
    if (truncated) ins.resize(room);
    s->text.replace(a, b - a, ins);
    s->anchor = s->caret = a + ins.size();
    hwnd->text = s->text;
    if (truncated) UiNotifyParent(hwnd, EN_MAXTEXT);
    if (notify) Changed(hwnd);
    else Redraw(hwnd);
}

// Maps a client point to the nearest caret offset. Points above, below or beside the text are
// clamped to the nearest line and line end, so dragging outside the window still gives a valid
// offset.
size_t PosFromPoint(HWND hwnd, POINT p) {
    EditState* s = StateOf(hwnd);
    std::vector<Line> lines = Lines(hwnd);
    RECT fr = FormatRect(hwnd);
    int lh = UiWindowFontHeight(hwnd);
    // A single-line control ignores the vertical position.
    int li = Multi(hwnd) ? s->firstLine + (p.y - fr.top) / lh : 0;
    li = std::max(0, std::min(li, int(lines.size()) - 1));
    const Line& l = lines[size_t(li)];
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, UiWindowFont(hwnd));
    int x0 = LineX(hwnd, hdc, s, l, fr);
    size_t best = l.start;
    for (size_t n = 0; n <= l.length; ++n) {
        int x = x0 + Extent(hdc, s->text, l.start, n);
        int next = x0 + Extent(hdc, s->text, l.start, std::min(n + 1, l.length));
        best = l.start + n;
        // The boundary between two offsets is the middle of a character. With text at x 5 and
        // characters 10 wide, x 9 gives offset 0 and x 12 gives offset 1.
        if (p.x < (x + next) / 2 || n == l.length) break;
    }
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return best;
}

void ScrollToCaret(HWND hwnd) {
    EditState* s = StateOf(hwnd);
    if (!Multi(hwnd)) return;
    std::vector<Line> lines = Lines(hwnd);
    int line = int(LineOf(lines, s->caret));
    RECT fr = FormatRect(hwnd);
    // At least one, so a format rectangle lower than a line still scrolls to the caret's line.
    int visible = std::max(1, int((fr.bottom - fr.top) / UiWindowFontHeight(hwnd)));
    if (line < s->firstLine) s->firstLine = line;
    if (line >= s->firstLine + visible) s->firstLine = line - visible + 1;
}

void Paint(HWND hwnd) {
    EditState* s = StateOf(hwnd);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HWND parent = GetParent(hwnd);
    // The parent may set text colours in the DC and return its own background brush; system
    // colours apply only if it returns none.
    HBRUSH bg = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOREDIT, WPARAM(hdc), LPARAM(hwnd))) : nullptr;
    if (!bg) {
        bg = GetSysColorBrush(COLOR_WINDOW);
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    }
    // Comes after the parent's answer so that a disabled control is grey whatever colour the
    // parent chose.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, bg);
    HGDIOBJ old = SelectObject(hdc, UiWindowFont(hwnd));
    SetBkMode(hdc, TRANSPARENT);
    std::vector<Line> lines = Lines(hwnd);
    RECT fr = FormatRect(hwnd);
    int lh = UiWindowFontHeight(hwnd);
    size_t a = std::min(s->anchor, s->caret), b = std::max(s->anchor, s->caret);
    bool focus = GetFocus() == hwnd;
    std::string shown = s->text;
    // Masking replaces bytes one for one, so the offsets of lines, selection and caret stay valid
    // for the shown string.
    if (hwnd->style & ES_PASSWORD)
        for (char& c : shown)
            if (c != '\r' && c != '\n') c = '*';
    int first = Multi(hwnd) ? s->firstLine : 0;
    for (size_t i = size_t(first); i < lines.size(); ++i) {
        int y = fr.top + int(i - size_t(first)) * lh;
        if (y >= fr.bottom) break;
        const Line& l = lines[i];
        int x = LineX(hwnd, hdc, s, l, fr);
        TextOut(hdc, x, y, shown.c_str() + l.start, int(l.length));
        // Clips the selection to this line. A selection from 2 to 8 over lines {0, 6} and {6, 6}
        // is painted as 2 to 6 and 6 to 8. The selected part is drawn again over the plain text.
        size_t sa = std::max(a, l.start), sb = std::min(b, l.start + l.length);
        if (focus && sa < sb) {
            RECT sel{x + Extent(hdc, shown, l.start, sa - l.start), y, x + Extent(hdc, shown, l.start, sb - l.start), y + lh};
            COLORREF oldText = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
            TextOut(hdc, sel.left, y, shown.c_str() + sa, int(sb - sa));
            SetTextColor(hdc, oldText);
        }
        // At a wrap boundary the caret offset touches two lines; the LineOf test picks one so that
        // the caret is not drawn twice.
        if (focus && s->caret >= l.start && s->caret <= l.start + l.length && LineOf(lines, s->caret) == i) {
            int cx = x + Extent(hdc, shown, l.start, s->caret - l.start);
            RECT caret{cx, y, cx + 1, y + lh};
            InvertRect(hdc, &caret);
        }
    }
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

// Moves the caret, clamped to the text. Without extend the anchor follows and the selection is
// dropped; with it the anchor stays and the selection grows or shrinks.
void MoveCaret(HWND hwnd, size_t to, bool extend) {
    EditState* s = StateOf(hwnd);
    s->caret = std::min(to, s->text.size());
    if (!extend) s->anchor = s->caret;
    ScrollToCaret(hwnd);
    Redraw(hwnd);
}

void KeyDown(HWND hwnd, WPARAM vk) {
    EditState* s = StateOf(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    std::vector<Line> lines = Lines(hwnd);
    size_t li = LineOf(lines, s->caret);
    const Line& l = lines[li];
    switch (vk) {
    case VK_LEFT: {
        size_t p = s->caret;
        // With a selection and no Shift, the arrow only collapses it to its left edge; VK_RIGHT
        // does the same to the right edge.
        if (!shift && s->anchor != s->caret) p = std::min(s->anchor, s->caret);
        else if (p > 0) p -= (p >= 2 && s->text[p - 1] == '\n' && s->text[p - 2] == '\r') ? 2 : 1;
        MoveCaret(hwnd, p, shift);
        break;
    }
    case VK_RIGHT: {
        size_t p = s->caret;
        if (!shift && s->anchor != s->caret) p = std::max(s->anchor, s->caret);
        else if (p < s->text.size()) p += (s->text[p] == '\r' && p + 1 < s->text.size() && s->text[p + 1] == '\n') ? 2 : 1;
        MoveCaret(hwnd, p, shift);
        break;
    }
    case VK_HOME: MoveCaret(hwnd, (GetKeyState(VK_CONTROL) < 0) ? 0 : l.start, shift); break;
    case VK_END: MoveCaret(hwnd, (GetKeyState(VK_CONTROL) < 0) ? s->text.size() : l.start + l.length, shift); break;
    case VK_UP:
    case VK_DOWN: {
        if (!Multi(hwnd)) break;
        if ((vk == VK_UP && li == 0) || (vk == VK_DOWN && li + 1 >= lines.size())) break;
        const Line& to = lines[vk == VK_UP ? li - 1 : li + 1];
        // The column is kept as a byte count, not a pixel position, and is cut to the target line:
        // column 10 becomes 4 on a line of length 4.
        MoveCaret(hwnd, to.start + std::min(s->caret - l.start, to.length), shift);
        break;
    }
    case VK_DELETE:
        if (hwnd->style & ES_READONLY) break;
        if (s->anchor == s->caret) {
            if (s->caret >= s->text.size()) break;
            // With nothing selected, the next character or line break is selected first, so that
            // Replace removes it.
            s->caret += (s->text[s->caret] == '\r' && s->caret + 1 < s->text.size() && s->text[s->caret + 1] == '\n') ? 2 : 1;
        }
        if (shift) gClipboard = s->text.substr(std::min(s->anchor, s->caret), std::max(s->anchor, s->caret) - std::min(s->anchor, s->caret));
        Replace(hwnd, "", true);
        break;
    case VK_INSERT:
        // Copying changes no text, so it is allowed in a read-only control, unlike pasting below.
        if (GetKeyState(VK_CONTROL) < 0) gClipboard = s->text.substr(std::min(s->anchor, s->caret), std::max(s->anchor, s->caret) - std::min(s->anchor, s->caret));
        else if (shift && !(hwnd->style & ES_READONLY)) Replace(hwnd, gClipboard, true);
        break;
    default: break;
    }
}

void Char(HWND hwnd, char ch) {
    EditState* s = StateOf(hwnd);
    size_t a = std::min(s->anchor, s->caret), b = std::max(s->anchor, s->caret);
    bool ro = (hwnd->style & ES_READONLY) != 0;
    switch (ch) {
    case 1:  // Ctrl+A
        s->anchor = 0;
        s->caret = s->text.size();
        Redraw(hwnd);
        return;
    case 3: gClipboard = s->text.substr(a, b - a); return;  // Ctrl+C
    case 24:  // Ctrl+X
        // In a read-only control a cut still copies but removes nothing.
        gClipboard = s->text.substr(a, b - a);
        if (!ro && a != b) Replace(hwnd, "", true);
        return;
    case 22:  // Ctrl+V
        if (!ro) Replace(hwnd, gClipboard, true);
        return;
    case '\b':
        if (ro) return;
        if (a == b) {
            if (a == 0) return;
            // Selects the character or whole "\r\n" before the caret for Replace to delete.
            s->anchor = a - ((a >= 2 && s->text[a - 1] == '\n' && s->text[a - 2] == '\r') ? 2 : 1);
        }
        Replace(hwnd, "", true);
        return;
    case '\r':
    case '\n':
        // Either code is stored as "\r\n", the form the caret keys treat as one step.
        if (!ro && Multi(hwnd)) Replace(hwnd, "\r\n", true);
        return;
    case 27: return;
    case '\t':
        if (!ro && Multi(hwnd)) Replace(hwnd, "\t", true);
        return;
    default:
        // The cast matters where char is signed: bytes from 128 up would otherwise be negative and
        // be dropped as control codes.
        if (ro || static_cast<unsigned char>(ch) < 32) return;
        if ((hwnd->style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) return;
        Replace(hwnd, std::string(1, ch), true);
        ScrollToCaret(hwnd);
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT fontResult = 0;
    if (UiFontMessage(hwnd, msg, wParam, lParam, &fontResult)) return fontResult;
    EditState* s = StateOf(hwnd);
    switch (msg) {
    case WM_NCCREATE: {
        // The state must exist before the default processing, since that may send further messages
        // to this procedure.
        hwnd->ui = s = new EditState;
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        // Comes after the default processing so that hwnd->text ends up equal to the control's
        // own, possibly shortened, text.
        SetText(hwnd, cs->lpszName);
        return r;
    }
    case WM_NCDESTROY:
        delete s;
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (Multi(hwnd) && (hwnd->style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT:
        SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        // Cleared before the notifications, so a parent that asks in its handler sees unmodified
        // text.
        s->modified = false;
        // Only a single-line control reports text set by the program; a multi-line one just
        // repaints.
        if (!Multi(hwnd)) {
            UiNotifyParent(hwnd, EN_UPDATE);
            Redraw(hwnd);
            if (PlatformIsWindow(hwnd)) UiNotifyParent(hwnd, EN_CHANGE);
        } else {
            Redraw(hwnd);
        }
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam || wParam == 0) return 0;
        // The buffer size includes the terminating NUL: for "hello" and a size of 5, four
        // characters and the NUL are written and 4 is returned.
        size_t n = std::min(s->text.size(), size_t(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), s->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(s->text.size());
    case WM_SETREDRAW:
        DefWindowProc(hwnd, msg, wParam, lParam);
        if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        Redraw(hwnd);
        UiNotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Redraw(hwnd);
        UiNotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        size_t p = PosFromPoint(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        MoveCaret(hwnd, p, GetKeyState(VK_SHIFT) < 0);
        s->dragging = true;
        // Capture keeps mouse moves coming when the pointer leaves the window during a drag.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->dragging) MoveCaret(hwnd, PosFromPoint(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP:
        if (s->dragging) {
            s->dragging = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        s->anchor = 0;
        s->caret = s->text.size();
        Redraw(hwnd);
        return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: Char(hwnd, char(wParam & 0xFF)); return 0;
    case EM_GETSEL: {
        DWORD a = DWORD(std::min(s->anchor, s->caret)), b = DWORD(std::max(s->anchor, s->caret));
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
        // The packed result has 16 bits per offset and is capped at 65535; the pointers receive
        // the full values.
        return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL: {
        long a = long(intptr_t(wParam)), b = long(lParam);
        // A start of -1 drops the selection and keeps the caret. Otherwise negative values mean
        // the end of the text, so 0 and -1 select everything.
        if (a == -1) {
            s->anchor = s->caret;
        } else {
            size_t n = s->text.size();
            size_t sa = a < 0 ? n : std::min(size_t(a), n);
            size_t sb = b < 0 ? n : std::min(size_t(b), n);
            s->anchor = sa;
            s->caret = sb;
        }
        ScrollToCaret(hwnd);
        Redraw(hwnd);
        return 0;
    }
    case EM_REPLACESEL: Replace(hwnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false); return 0;
    case EM_GETLINECOUNT: return Multi(hwnd) ? LRESULT(Lines(hwnd).size()) : 1;
    case EM_LINEINDEX: {
        std::vector<Line> lines = Lines(hwnd);
        long li = long(intptr_t(wParam));
        // A negative index asks for the line holding the caret.
        if (li < 0) li = long(LineOf(lines, s->caret));
        if (size_t(li) >= lines.size()) return -1;
        return LRESULT(lines[size_t(li)].start);
    }
    case EM_LINEFROMCHAR: {
        std::vector<Line> lines = Lines(hwnd);
        long c = long(intptr_t(wParam));
        return LRESULT(LineOf(lines, c < 0 ? s->caret : std::min(size_t(c), s->text.size())));
    }
    case EM_LINELENGTH: {
        std::vector<Line> lines = Lines(hwnd);
        long c = long(intptr_t(wParam));
        if (c < 0) return 0;
        // wParam is a character offset, not a line number; the length is that of the line
        // containing it.
        return LRESULT(lines[LineOf(lines, std::min(size_t(c), s->text.size()))].length);
    }
    case EM_GETLINE: {
        // The first word of the buffer holds its size; no terminating NUL is written.
        std::vector<Line> lines = Lines(hwnd);
        char* buf = reinterpret_cast<char*>(lParam);
        if (!buf) return 0;
        size_t li = Multi(hwnd) ? size_t(wParam) : 0;
        WORD size;
        // The size has to be read before the text is copied, because the text overwrites it.
        std::memcpy(&size, buf, sizeof size);
        if (li >= lines.size()) return 0;
        size_t n = std::min(size_t(size), lines[li].length);
        std::memcpy(buf, s->text.data() + lines[li].start, n);
        return LRESULT(n);
    }
    // Zero asks for the largest limit. Text already longer is not cut; Replace merely finds no
    // room for more.
    case EM_LIMITTEXT: s->limit = wParam ? size_t(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_SETREADONLY:
        if (wParam) hwnd->style |= ES_READONLY;
        else hwnd->style &= ~DWORD(ES_READONLY);
        return TRUE;
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (lParam) {
            s->format = *reinterpret_cast<const RECT*>(lParam);
            s->rectSet = true;
        } else {
            s->rectSet = false;
        }
        // The two messages differ only in this repaint.
        if (msg == EM_SETRECT) Redraw(hwnd);
        return 0;
    case EM_GETFIRSTVISIBLELINE: return s->firstLine;
    case EM_SCROLLCARET: ScrollToCaret(hwnd); Redraw(hwnd); return TRUE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void UiRegisterEdit() {
    // CS_DBLCLKS is needed for the select-all on double click; without it the window gets no
    // WM_LBUTTONDBLCLK.
    UiRegisterLayerClass("EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, IDC_IBEAM);
}
