// Input: the key and button state, routing of mouse and keyboard input to
// windows, double-click synthesis, focus, activation, capture and cursors.
#include "platform/user/wm_private.h"
#include "platform/internal/kernel.h"

#include <cstdlib>
#include <map>

// Turns back-end input events into window messages and keeps the focus, activation, capture and
// cursor state. A key or button event updates gAsync at once, then goes to WmPostInput with the
// key to apply to gSync later, so the two tables can differ while messages wait.
// WmOnMouseRetrieved does the activation and cursor work when a mouse message is retrieved.
// Sending a message can run code that destroys windows or moves the focus, so the code often
// changes its state before a send and checks handles with WmValid after it.
HCURSOR (*gPlatformLoadCursorResource)(HINSTANCE instance, LPCSTR name) = nullptr;
HICON (*gPlatformLoadIconResource)(HINSTANCE instance, LPCSTR name) = nullptr;

namespace {

BYTE gAsync[256];  // 0x80 down, 0x01 pressed since the last GetAsyncKeyState
BYTE gSync[256];   // 0x80 down, 0x01 toggled; follows the messages retrieved
POINT gCursor{0, 0};
bool gClipOn = false;
RECT gClip{0, 0, 0, 0};
HWND gFocus = nullptr;
HWND gActive = nullptr;
HWND gCapture = nullptr;
bool gAppActive = false;
HCURSOR gCursorShown = nullptr;
int gCursorCount = 0;

struct LastClick {
    bool valid = false;
    UINT message = 0;  // the down message of the button
    HWND hwnd = nullptr;
    DWORD time = 0;
    POINT pt{0, 0};
};
LastClick gLastClick;

bool Down(int vk) { return (gAsync[vk & 0xFF] & 0x80) != 0; }

// Reads gAsync, so a button event must be applied there first: a press then carries its own MK_
// flag and a release does not.
WPARAM MouseKeyFlags() {
    WPARAM f = 0;
    if (Down(VK_LBUTTON)) f |= MK_LBUTTON;
    if (Down(VK_RBUTTON)) f |= MK_RBUTTON;
    if (Down(VK_MBUTTON)) f |= MK_MBUTTON;
    if (Down(VK_SHIFT)) f |= MK_SHIFT;
    if (Down(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

// Left and right modifier keys also drive the generic one.
int GenericOf(int vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

int LeftOf(int generic) {
    switch (generic) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return 0;
    }
}

// The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
// From 0x00 a press gives 0x81, a repeat 0x81, a release 0x01 and the next press 0x80.
void SetKeyState(BYTE* table, int vk, bool down, bool toggle) {
    BYTE& s = table[vk & 0xFF];
    BYTE t = BYTE(s & 0x01);
    if (down && toggle && !(s & 0x80)) t ^= 0x01;
    s = BYTE((down ? 0x80 : 0) | t);
}

void ApplyKey(BYTE* table, int vk, bool down, bool toggle) {
    int generic = GenericOf(vk);
    if (generic != vk) {
        SetKeyState(table, vk, down, toggle);
        int left = LeftOf(generic);
        int right = left + 1;
        // The generic key stays down while either side is held: releasing left Shift, 0xA0, with
        // right Shift, 0xA1, still down leaves VK_SHIFT down. The side's own entry must be written
        // first.
        SetKeyState(table, generic, (table[left] & 0x80) || (table[right] & 0x80), toggle);
    } else {
        SetKeyState(table, vk, down, toggle);
        int left = LeftOf(vk);
        if (left) SetKeyState(table, left, down, false);
    }
}

// Clears the down bits but keeps the low bits, so toggles such as Caps Lock survive. Used when the
// program loses activation, as keys released after that may not be reported.
void ReleaseAllInput() {
    for (int vk = 0; vk < 256; ++vk) {
        gAsync[vk] = BYTE(gAsync[vk] & 0x01);
        gSync[vk] = BYTE(gSync[vk] & 0x01);
    }
    gLastClick.valid = false;
}

bool ChainEnabled(HWND hwnd) {
    for (HWND h = hwnd; h; h = h->parent)
        if (h->style & WS_DISABLED) return false;
    return true;
}

// Each coordinate is cut to 16 bits, and GET_X_LPARAM restores the sign: -5,10 packs as
// 0x000AFFFB.
LPARAM PackPoint(POINT p) { return MAKELPARAM(SHORT(p.x), SHORT(p.y)); }

// The window and hit-test code a mouse event at a screen point goes to.
HWND MouseTarget(POINT pt, LRESULT* hit) {
    // Capture skips both the hit test and the enabled check, so the capturing window gets client
    // messages wherever the pointer is.
    if (gCapture) {
        *hit = HTCLIENT;
        return gCapture;
    }
    HWND target = WmWindowAtPoint(pt, false);
    if (!target || !ChainEnabled(target)) return nullptr;
    *hit = WmSend(target, WM_NCHITTEST, 0, PackPoint(pt));
    // The hit test runs the window's own procedure, which may have destroyed it.
    return WmValid(target);
}

void PostMouse(UINT clientMsg, POINT pt, DWORD time, int syncVk, bool syncDown) {
    LRESULT hit = HTCLIENT;
    HWND target = MouseTarget(pt, &hit);
    if (!target || hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT) {
        // With no message to carry the button change, gSync is updated now; otherwise it would
        // miss this press or release.
        if (syncVk) WmApplySyncKey(syncVk, syncDown);
        return;
    }
    UINT msg = clientMsg;
    bool client = hit == HTCLIENT;
    bool isDown = clientMsg == WM_LBUTTONDOWN || clientMsg == WM_RBUTTONDOWN || clientMsg == WM_MBUTTONDOWN;
    if (isDown) {
        DWORD speed = GetProfileInt("windows", "DoubleClickSpeed", 550);
        int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The unsigned difference stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 is 32
        // ms. The position may differ by half the metric either way, so a width of 4 allows 2
        // pixels.
        bool close = gLastClick.valid && gLastClick.message == clientMsg && gLastClick.hwnd == target &&
                     DWORD(time - gLastClick.time) <= speed && std::abs(int(pt.x - gLastClick.pt.x)) <= cx &&
                     std::abs(int(pt.y - gLastClick.pt.y)) <= cy;
        // Non-client presses can become double clicks for any class, client ones only with
        // CS_DBLCLKS.
        bool wants = !client || (target->cls->style & CS_DBLCLKS);
        if (close && wants) {
            msg = clientMsg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
            // A third quick press therefore starts afresh as a single click.
            gLastClick.valid = false;
        } else {
            gLastClick = LastClick{true, clientMsg, target, time, pt};
        }
    }
    MSG m;
    m.hwnd = target;
    m.time = time;
    m.pt = pt;
    if (client) {
        POINT c = pt;
        ScreenToClient(target, &c);
        m.message = msg;
        m.wParam = MouseKeyFlags();
        m.lParam = PackPoint(c);
    } else {
        // Shifts the message into the non-client range: WM_LBUTTONDOWN, 0x201, becomes 0x201 -
        // 0x200 + 0xA0 = 0xA1. These messages keep the screen point and carry the hit code in
        // wParam.
        m.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = WPARAM(hit);
        m.lParam = PackPoint(pt);
    }
    WmPostInput(m, syncVk, syncDown, hit);
}

HWND KeyTarget() {
    if (WmValid(gFocus)) return gFocus;
    if (WmValid(gActive)) return gActive;
    return nullptr;
}

bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN ||
           m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDBLCLK;
}

// A null top drops the focus wherever it is. gFocus is cleared before the send, so a WM_KILLFOCUS
// handler already sees no focus.
void KillFocusOutside(HWND top) {
    if (gFocus && PlatformTopLevelOf(gFocus) != top) {
        HWND old = gFocus;
        gFocus = nullptr;
        WmSend(old, WM_KILLFOCUS, 0, 0);
    }
}

// Only sends the messages; gActive still names the old window during them, and the caller changes
// it afterwards.
void Deactivate(HWND newActive) {
    HWND old = WmValid(gActive);
    if (!old) return;
    WmSend(old, WM_NCACTIVATE, FALSE, 0);
    WmSend(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0), LPARAM(newActive));
}

const int kSystemCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                32644, 32645, 32646, 32648, 32649, 32650, 32651};
const int kSystemIconIds[] = {32512, 32513, 32514, 32515, 32516};

// Makes the record for an id on first use. Cursors and icons need separate tables because their
// ids overlap, as with 32512; the shared flag keeps DestroyCursor from freeing an entry.
HICON SystemImage(int id, bool icon) {
    // Shared images live as long as the program.
    static auto* cursors = new std::map<int, HICON>;
    static auto* icons = new std::map<int, HICON>;
    std::map<int, HICON>& table = icon ? *icons : *cursors;
    auto it = table.find(id);
    if (it != table.end()) return it->second;
    HICON h = new HICON__;
    h->systemId = id;
    h->width = 32;
    h->height = 32;
    h->isIcon = icon;
    h->shared = true;
    table[id] = h;
    return h;
}

}  // namespace

// ---------------------------------------------------------------------------
// State the rest of the window manager uses

POINT PlatformCursorPos() { return gCursor; }

HWND WmActive() { return WmValid(gActive); }

void WmApplySyncKey(int vk, bool down) { ApplyKey(gSync, vk, down, true); }

// Drops the references held here into the tree of a window being destroyed, so that none is left
// dangling.
void WmWindowDestroyed(HWND hwnd) {
    if (WmIsDescendant(hwnd, gCapture)) {
        HWND old = gCapture;
        gCapture = nullptr;
        WmSend(old, WM_CAPTURECHANGED, 0, 0);
        if (WmBackend()) WmBackend()->setCapture(nullptr);
    }
    if (WmIsDescendant(hwnd, gFocus)) {
        HWND parent = hwnd->parent;
        if (parent && !parent->destroying && PlatformIsShown(parent)) SetFocus(parent);
        else {
            HWND old = gFocus;
            gFocus = nullptr;
            WmSend(old, WM_KILLFOCUS, 0, 0);
        }
        // SetFocus may refuse, for example when the parent is disabled, or a handler may put the
        // focus back inside, so a leftover is cleared.
        if (WmIsDescendant(hwnd, gFocus)) gFocus = nullptr;
    }
    if (WmIsDescendant(hwnd, gLastClick.hwnd)) gLastClick.valid = false;
    if (WmIsDescendant(hwnd, gActive)) gActive = nullptr;
    for (HWND t : gTopLevels)
        if (WmIsDescendant(hwnd, t->lastActiveChild)) t->lastActiveChild = nullptr;
}

// Tells the old window first, while gActive still names it, then switches gActive and tells the
// new one. A child is mapped to its top-level window, and null leaves no window active.
void WmActivateTop(HWND top, int how) {
    top = PlatformTopLevelOf(top);
    if (top && top == WmValid(gActive) && gAppActive) {
        WmRaiseTop(top);
        return;
    }
    HWND old = WmValid(gActive);
    Deactivate(top);
    gActive = top;
    if (!top) {
        KillFocusOutside(nullptr);
        return;
    }
    WmRaiseTop(top);
    if (!gAppActive) {
        gAppActive = true;
        // A copy, because handlers may create or destroy windows and so change gTopLevels during
        // the loop.
        std::vector<HWND> tops = gTopLevels;
        for (HWND t : tops) WmSend(t, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (!WmValid(top)) return;
    WmSend(top, WM_NCACTIVATE, TRUE, 0);
    WmSend(top, WM_ACTIVATE, MAKEWPARAM(how, top->minimized ? 1 : 0), LPARAM(old));
    // Comes after WM_ACTIVATE because the default handling of that message moves the focus into
    // top; only a focus still outside is killed. The test covers a handler that activated another
    // window.
    if (WmValid(gActive) == top) KillFocusOutside(top);
}

// Returns whether the window should still get the message: false when the window is gone or its
// WM_MOUSEACTIVATE answer eats the click.
bool WmOnMouseRetrieved(const MSG& msg, LRESULT hitTest) {
    HWND hwnd = WmValid(msg.hwnd);
    if (!hwnd) return false;
    if (gCapture) return true;
    if (IsButtonDown(msg.message)) {
        HWND top = PlatformTopLevelOf(hwnd);
        if (top != WmValid(gActive) || !gAppActive) {
            LRESULT r = WmSend(hwnd, WM_MOUSEACTIVATE, WPARAM(top), MAKELPARAM(hitTest, msg.message));
            // Zero activates as well; only the two MA_NOACTIVATE answers prevent it.
            if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT) WmActivateTop(top, WA_CLICKACTIVE);
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
            if (!WmValid(hwnd)) return false;
        }
    }
    UINT mouseMsg = msg.message;
    if (mouseMsg >= WM_NCMOUSEMOVE && mouseMsg <= WM_NCRBUTTONDBLCLK) mouseMsg = mouseMsg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    WmSend(hwnd, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(hitTest, mouseMsg));
    return WmValid(hwnd) != nullptr;
}

// ---------------------------------------------------------------------------
// Input from the back end

void PlatformInputMouseMove(POINT pt, DWORD time) {
    SIZE s = WmBackend()->screenSize();
    if (pt.x < 0) pt.x = 0;
    if (pt.y < 0) pt.y = 0;
    if (pt.x >= s.cx) pt.x = s.cx - 1;
    if (pt.y >= s.cy) pt.y = s.cy - 1;
    // Applied after the screen limits so the clip has the last word. Right and bottom are
    // exclusive: a clip right of 200 holds x at 199 at most.
    if (gClipOn) {
        if (pt.x < gClip.left) pt.x = gClip.left;
        if (pt.y < gClip.top) pt.y = gClip.top;
        if (pt.x >= gClip.right) pt.x = gClip.right - 1;
        if (pt.y >= gClip.bottom) pt.y = gClip.bottom - 1;
    }
    gCursor = pt;
    PostMouse(WM_MOUSEMOVE, pt, time, 0, false);
}

void PlatformInputMouseButton(PlatformMouseButton button, bool down, POINT pt, DWORD time) {
    static const int vks[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    static const UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    int vk = vks[button];
    // A click at a new place first produces a move, which also limits gCursor to the screen and
    // clip; the click then uses gCursor, not the raw point.
    if (pt.x != gCursor.x || pt.y != gCursor.y) PlatformInputMouseMove(pt, time);
    ApplyKey(gAsync, vk, down, false);
    if (down) gAsync[vk] |= 0x01;
    PostMouse(down ? downs[button] : downs[button] + 1, gCursor, time, vk, down);
}

void PlatformInputMouseWheel(int delta, POINT pt, DWORD time) {
    HWND target = KeyTarget();
    if (!target) return;
    MSG m;
    m.hwnd = target;
    m.message = WM_MOUSEWHEEL;
    m.wParam = MAKEWPARAM(MouseKeyFlags(), SHORT(delta));
    m.lParam = PackPoint(pt);
    m.time = time;
    m.pt = pt;
    WmPostInput(m, 0, false, HTCLIENT);
}

void PlatformInputKey(WORD vk, bool down, DWORD time) {
    vk &= 0xFF;
    bool wasDown = Down(vk);
    // The low bit of the asynchronous state means "pressed since the last query".
    ApplyKey(gAsync, vk, down, false);
    if (down) gAsync[vk] |= 0x01;
    if (down) gAsync[GenericOf(vk)] |= 0x01;
    HWND target = KeyTarget();
    int generic = GenericOf(vk);
    if (!target) {
        WmApplySyncKey(vk, down);
        return;
    }
    bool alt = Down(VK_MENU);
    // Alt's own release has to be named here, since alt is already false by then. Without a focus
    // window, keys go to the active window as system keys.
    bool sys = alt || vk == VK_F10 || generic == VK_MENU || !WmValid(gFocus);
    MSG m;
    m.hwnd = target;
    m.message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The message carries the generic key, while WmPostInput gets the sided one, so gSync can tell
    // left from right.
    m.wParam = WPARAM(generic);
    // The low bits hold a repeat count of 1; bit 29 is Alt held, 30 key already down, 31 release.
    // Pressing F4 with Alt held gives 0x20000001; releasing a plain key gives 0xC0000001.
    DWORD lp = 1;
    if (alt) lp |= 1u << 29;
    if (wasDown) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    m.lParam = LPARAM(lp);
    m.time = time;
    m.pt = gCursor;
    WmPostInput(m, vk, down, 0);
}

void PlatformInputChar(char ch, DWORD time) {
    HWND target = KeyTarget();
    if (!target) return;
    MSG m;
    m.hwnd = target;
    m.message = WM_CHAR;
    m.wParam = WPARAM(static_cast<unsigned char>(ch));
    m.lParam = 1;
    m.time = time;
    m.pt = gCursor;
    WmPostInput(m, 0, false, 0);
}

void PlatformInputClose(HWND top) {
    if (WmValid(top)) SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void PlatformInputWindowRect(HWND top, const RECT& r) {
    if (!WmValid(top) || top->parent) return;
    SetWindowPos(top, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlatformInputExpose(HWND top, const RECT& rect) {
    if (WmValid(top) && !top->parent && WmBackend()) WmBackend()->present(top, rect);
}

void PlatformInputActivate(HWND top) {
    top = PlatformTopLevelOf(top);
    if (top) {
        WmActivateTop(top, WA_ACTIVE);
        return;
    }
    ReleaseAllInput();
    if (gCapture) ReleaseCapture();
    if (!gAppActive) return;
    // Must run before gActive is cleared, since it sends to that window.
    Deactivate(nullptr);
    gActive = nullptr;
    gAppActive = false;
    std::vector<HWND> tops = gTopLevels;
    for (HWND t : tops) WmSend(t, WM_ACTIVATEAPP, FALSE, 0);
    KillFocusOutside(nullptr);
}

// The button releases may not arrive once the capture is lost, so the down bits are cleared in
// both tables.
void PlatformInputLostCapture() {
    for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
        gAsync[vk] = BYTE(gAsync[vk] & 0x01);
        gSync[vk] = BYTE(gSync[vk] & 0x01);
    }
    if (gCapture) ReleaseCapture();
}

// ---------------------------------------------------------------------------
// Key state and the cursor position

SHORT WINAPI GetAsyncKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    // Pumping first lets a loop that only polls keys see new input.
    WmPumpInput(false, 0);
    BYTE s = gAsync[vk];
    // Reading uses up the low bit: a newly pressed key gives 0x8001, then 0x8000 until another
    // down event sets the bit again.
    gAsync[vk] = BYTE(s & 0x80);
    return SHORT(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

SHORT WINAPI GetKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    // No pumping here, so the answer matches the messages retrieved so far. A held key is
    // negative: 0xFF80, or 0xFF81 when toggled on.
    BYTE s = gSync[vk];
    return SHORT(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

BOOL WINAPI GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    WmPumpInput(false, 0);
    *pt = gCursor;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    WmBackend()->warpCursor(POINT{x, y});
    return TRUE;
}

BOOL WINAPI ClipCursor(const RECT* rect) {
    if (!rect) {
        gClipOn = false;
        return TRUE;
    }
    gClip = *rect;
    // An empty rectangle also turns clipping off, since no position could satisfy it.
    gClipOn = !WmRectEmpty(gClip);
    return TRUE;
}

BOOL WINAPI GetClipCursor(LPRECT rect) {
    if (!rect) return FALSE;
    if (gClipOn) {
        *rect = gClip;
    } else {
        SIZE s = WmBackend()->screenSize();
        *rect = RECT{0, 0, s.cx, s.cy};
    }
    return TRUE;
}

UINT WINAPI GetDoubleClickTime() { return GetProfileInt("windows", "DoubleClickSpeed", 550); }

UINT WINAPI SendInput(UINT count, LPINPUT inputs, int cbSize) {
    if (!inputs || cbSize != int(sizeof(INPUT))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WmBackend()->sendInput(count, inputs);
}

// ---------------------------------------------------------------------------
// Focus, activation and capture

HWND WINAPI SetFocus(HWND hwnd) {
    HWND old = WmValid(gFocus);
    if (!hwnd) {
        gFocus = nullptr;
        if (old) WmSend(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    hwnd = WmValid(hwnd);
    if (!hwnd || !ChainEnabled(hwnd)) return nullptr;
    if (hwnd == old) return old;
    HWND top = PlatformTopLevelOf(hwnd);
    if (top != WmValid(gActive)) {
        WmActivateTop(top, WA_ACTIVE);
        // Activation runs handlers, and the default WM_ACTIVATE handling may set the focus itself,
        // so both hwnd and old are looked up again.
        if (!WmValid(hwnd)) return nullptr;
        old = WmValid(gFocus);
        if (hwnd == old) return old;
    }
    gFocus = hwnd;
    top->lastActiveChild = hwnd;
    if (old) WmSend(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus or destroyed the window.
    if (gFocus == hwnd && WmValid(hwnd)) WmSend(hwnd, WM_SETFOCUS, WPARAM(old), 0);
    return old;
}

HWND WINAPI GetFocus() { return WmValid(gFocus); }

HWND WINAPI SetActiveWindow(HWND hwnd) {
    HWND old = WmValid(gActive);
    HWND top = PlatformTopLevelOf(hwnd);
    if (!top) return nullptr;
    WmActivateTop(top, WA_ACTIVE);
    return old;
}

HWND WINAPI GetActiveWindow() { return WmValid(gActive); }

// SetActiveWindow returns null when no window was active before, even if it worked, so gActive is
// checked as well.
BOOL WINAPI SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) || WmValid(gActive) ? TRUE : FALSE; }

HWND WINAPI GetForegroundWindow() { return WmValid(gActive); }

HWND WINAPI SetCapture(HWND hwnd) {
    HWND old = WmValid(gCapture);
    hwnd = WmValid(hwnd);
    if (!hwnd) return old;
    gCapture = hwnd;
    if (old && old != hwnd) WmSend(old, WM_CAPTURECHANGED, 0, LPARAM(hwnd));
    if (WmBackend()) WmBackend()->setCapture(PlatformTopLevelOf(hwnd));
    return old;
}

BOOL WINAPI ReleaseCapture() {
    HWND old = WmValid(gCapture);
    // Cleared first, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again finds nothing
    // to release and does not recurse.
    gCapture = nullptr;
    if (old) {
        WmSend(old, WM_CAPTURECHANGED, 0, 0);
        if (WmBackend()) WmBackend()->setCapture(nullptr);
    }
    return TRUE;
}

HWND WINAPI GetCapture() { return WmValid(gCapture); }

// ---------------------------------------------------------------------------
// Cursors and icons

namespace {

// A program's resource first, then the system images by number.
HICON LoadImageByName(HINSTANCE instance, LPCSTR name, HICON (*hook)(HINSTANCE, LPCSTR), const int* ids,
                      size_t idCount, bool icon) {
    if (!name) return nullptr;
    // A number with no instance skips the hook and names a system image: LoadCursor(nullptr,
    // IDC_ARROW) looks up 32512 directly.
    if (hook && (instance || !IS_INTRESOURCE(name))) {
        HICON h = hook(instance, name);
        if (h) return h;
    }
    if (IS_INTRESOURCE(name)) {
        int id = int(reinterpret_cast<uintptr_t>(name));
        for (size_t i = 0; i < idCount; ++i)
            if (ids[i] == id) return SystemImage(id, icon);
    }
    SetLastError(1813);  // ERROR_RESOURCE_TYPE_NOT_FOUND
    return nullptr;
}

}  // namespace

HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name) {
    return LoadImageByName(instance, name, gPlatformLoadCursorResource, kSystemCursorIds,
                           sizeof kSystemCursorIds / sizeof kSystemCursorIds[0], false);
}

HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name) {
    return LoadImageByName(instance, name, gPlatformLoadIconResource, kSystemIconIds,
                           sizeof kSystemIconIds / sizeof kSystemIconIds[0], true);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR old = gCursorShown;
    gCursorShown = cursor;
    // WM_SETCURSOR can set the same cursor on every mouse move, so the back end is told only of
    // changes.
    if (old != cursor && WmBackend()) WmBackend()->setCursor(cursor);
    return old;
}

HCURSOR WINAPI GetCursor() { return gCursorShown; }

BOOL WINAPI DestroyCursor(HCURSOR cursor) {
    if (!cursor) return FALSE;
    if (cursor == gCursorShown) return FALSE;  // the cursor in use stays
    // Shared images stay in SystemImage's tables for later loads; the call still reports success.
    if (!cursor->shared) delete cursor;
    return TRUE;
}

BOOL WINAPI DestroyIcon(HICON icon) { return DestroyCursor(icon); }

int WINAPI ShowCursor(BOOL show) {
    gCursorCount += show ? 1 : -1;
    return gCursorCount;
}
