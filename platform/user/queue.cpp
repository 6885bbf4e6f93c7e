// The message queue: posting and sending, retrieval with its priorities
// (queued messages, WM_QUIT, WM_PAINT, WM_TIMER and new input), translation,
// dispatch, timers, registered messages, broadcasts and modal loops.
#include "platform/user/wm_private.h"
#include "platform/internal/kernel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace {

// Posted messages and input wait in one queue, while quit, paint and timer messages are made from
// state at the moment they are asked for. Retrieve is the centre: GetMessage and PeekMessage both
// run it, with different priorities between input, painting and waiting. A removed message passes
// the filters, then goes through TranslateMessage, which can put a character at the front of the
// queue, and DispatchMessage, which calls the timer or window procedure. Sent messages bypass the
// queue. The state is global and used without locks, so it relies on a single thread.
struct QueuedMsg {
    MSG msg;
    // Set for entries from WmPostInput. These update key state and undergo mouse processing when
    // removed; posted messages do not, even with the same message number.
    bool input;
    int syncVk;     // key whose state the message changes for GetKeyState (0: none)
    bool syncDown;
    LRESULT hitTest;  // of mouse input
};

// A timer is identified by the pair of hwnd and id. Setting the same pair for a window again
// changes the existing timer.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    // A tick count, which wraps around; compare it through a signed difference, never directly.
    DWORD due;
    TIMERPROC proc;
};

std::deque<QueuedMsg> gQueue;
// Quit is a flag and not a queue entry, which is how it stays behind messages posted after it.
bool gQuitPosted = false;
// Keeps polls from seeing the same quit over and over after one has removed it; GetMessage ignores
// this flag.
bool gQuitSeenByPeek = false;
int gQuitCode = 0;
std::vector<Timer> gTimers;
UINT_PTR gNextTimerId = 1;
std::vector<PlatformMessageFilter> gFilters;
// Taken from the queue entry last returned, whether removed or peeked. Generated paint, timer and
// quit messages leave it alone.
DWORD gLastTime = 0;
POINT gLastPos{0, 0};
std::map<std::string, UINT> gRegistered;  // lower-case name -> id
std::map<UINT, std::string> gRegisteredNames;
// Ids run from 0xC000 to 0xFFFF, which allows 16384 different names.
UINT gNextRegistered = 0xC000;
// Idle timer wake-ups in a row without other work; ends a headless run that
// only timers would keep alive.
int gTimerOnlyWakeups = 0;
constexpr int kMaxTimerOnlyWakeups = 100000;

// Two zeros mean no filter at all; otherwise both ends are included.
bool InRange(UINT m, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (m >= lo && m <= hi); }

// No filter matches everything, the value -1 matches messages without a window, and a window also
// matches its descendants.
bool WindowMatches(HWND msgHwnd, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(intptr_t(-1))) return msgHwnd == nullptr;
    return msgHwnd == filter || WmIsDescendant(filter, msgHwnd);
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONDBLCLK);
}

// Picks the timer that has been due longest; on a tie the earlier entry wins. The pointer refers
// into gTimers and is invalid once that vector changes.
const Timer* DueTimer(HWND filter) {
    DWORD now = GetTickCount();
    const Timer* best = nullptr;
    for (const Timer& t : gTimers) {
        if (!WindowMatches(t.hwnd, filter)) continue;
        // The signed difference survives the wrap: with now = 5 and due = 0xFFFFFFFB it is 10, so
        // the timer is 10 ms late and not far in the future.
        if (LONG(now - t.due) < 0) continue;
        if (!best || LONG(t.due - best->due) < 0) best = &t;
    }
    return best;
}

// Milliseconds until the next timer, or -1 when there is none.
long NextTimerDelay() {
    if (gTimers.empty()) return -1;
    DWORD now = GetTickCount();
    long best = -1;
    for (const Timer& t : gTimers) {
        // An overdue timer counts as 0. Subtracting directly would give a huge unsigned delay.
        long d = LONG(t.due - now) < 0 ? 0 : long(t.due - now);
        if (best < 0 || d < best) best = d;
    }
    return best;
}

MSG MakeMsg(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = m;
    msg.wParam = w;
    msg.lParam = l;
    msg.time = GetTickCount();
    msg.pt = PlatformCursorPos();
    return msg;
}

// Each pass tries the sources in order and returns the first match. Steps that only add input or
// advance the clock start another pass, so that queued messages get their turn first. With isGet
// it returns only with a message; a poll returns false when nothing matches.
bool Retrieve(LPMSG out, HWND hwnd, UINT lo, UINT hi, UINT flags, bool isGet) {
    bool remove = (flags & PM_REMOVE) != 0;
    for (;;) {
        // 1. Posted messages and input, in arrival order.
        auto it = std::find_if(gQueue.begin(), gQueue.end(), [&](const QueuedMsg& q) {
            return InRange(q.msg.message, lo, hi) && WindowMatches(q.msg.hwnd, hwnd);
        });
        if (it != gQueue.end()) {
            // A copy, since erasing invalidates the iterator and the filters may change the queue.
            QueuedMsg q = *it;
            if (remove) gQueue.erase(it);
            gTimerOnlyWakeups = 0;
            if (remove && q.input) {
                // Key state changes when the message is retrieved, not when the key moves, so
                // GetKeyState agrees with the messages handled so far. Peeking without removal
                // must not change it.
                if (q.syncVk) WmApplySyncKey(q.syncVk, q.syncDown);
                // A false result consumes the mouse message; it has already left the queue, so the
                // search starts again.
                if (IsMouseMessage(q.msg.message) && !WmOnMouseRetrieved(q.msg, q.hitTest)) continue;
            }
            if (remove) {
                bool swallowed = false;
                // A filter may add or remove filters while it runs, so the loop walks a copy.
                // Filters get a pointer to the local message, and changes they make to it reach
                // the caller.
                std::vector<PlatformMessageFilter> filters = gFilters;
                for (PlatformMessageFilter f : filters)
                    if (f(&q.msg)) {
                        swallowed = true;
                        break;
                    }
                if (swallowed) continue;
            }
            *out = q.msg;
            gLastTime = out->time;
            gLastPos = out->pt;
            return true;
        }
        // 2. WM_QUIT once nothing is queued before it. A poll that removes it
        // leaves it posted for the message loop.
        if (gQuitPosted && (isGet || !gQuitSeenByPeek)) {
            *out = MakeMsg(nullptr, WM_QUIT, WPARAM(gQuitCode), 0);
            if (remove) {
                if (isGet) gQuitPosted = false;
                else gQuitSeenByPeek = true;
            }
            return true;
        }
        // 3. A poll gives input priority over paint and timers, as a busy
        // program sees it; GetMessage, the idle wait, paints before it takes
        // the next input, as a user who waits for the screen would.
        if (!isGet && WmPumpInput(false, 0)) {
            gTimerOnlyWakeups = 0;
            continue;
        }
        // 4. WM_PAINT, generated from the update regions: retrieving it changes nothing.
        if (InRange(WM_PAINT, lo, hi)) {
            HWND p = WmFindPaintWindow(hwnd == reinterpret_cast<HWND>(intptr_t(-1)) ? nullptr : hwnd);
            // A paint message always has a window, so the filter for windowless messages never
            // yields one.
            if (p && hwnd != reinterpret_cast<HWND>(intptr_t(-1))) {
                *out = MakeMsg(p, WM_PAINT, 0, 0);
                return true;
            }
        }
        // 5. Timers that are due.
        if (InRange(WM_TIMER, lo, hi)) {
            const Timer* t = DueTimer(hwnd);
            if (t) {
                *out = MakeMsg(t->hwnd, WM_TIMER, t->id, LPARAM(t->proc));
                if (remove) {
                    Timer* mt = const_cast<Timer*>(t);
                    // The next period counts from now, not from the missed time. A 100 ms timer
                    // retrieved 350 ms late gives one message, and the next follows 100 ms later.
                    // A timer that is only peeked stays due.
                    mt->due = GetTickCount() + mt->elapse;
                }
                return true;
            }
        }
        // 6. New input from the back end.
        if (isGet && WmPumpInput(false, 0)) {
            gTimerOnlyWakeups = 0;
            continue;
        }
        if (!isGet) return false;
        // 7. GetMessage waits: for the next timer, else for input.
        long delay = NextTimerDelay();
        if (delay >= 0 && PlatformUsesVirtualClock()) {
            // Retrieving a queued message or receiving input resets this count, so the limit
            // applies to an unbroken run of timer waits.
            if (++gTimerOnlyWakeups > kMaxTimerOnlyWakeups) {
                std::fprintf(stderr, "carvette headless: waiting for input, none queued (only timers are left)\n");
                std::abort();
            }
            // Instead of sleeping, the clock jumps to the next timer: with a delay of 40 it
            // advances 40 ms and the next pass finds that timer due.
            PlatformAdvanceVirtualClock(DWORD(delay));
            continue;
        }
        // Blocks in the back end until input arrives or the next timer is near; without timers the
        // wait has no limit.
        WmPumpInput(true, delay >= 0 ? DWORD(delay) : 0xFFFFFFFFu);
    }
}

// Reports broadcasts to the back end only for registered messages, whose names have a meaning
// beyond this process. The callback is optional.
void AnnounceBroadcast(UINT msg, WPARAM w, LPARAM l) {
    auto it = gRegisteredNames.find(msg);
    if (it == gRegisteredNames.end()) return;
    const PlatformBackend* b = WmBackend();
    if (b && b->announceBroadcast) b->announceBroadcast(it->second.c_str(), msg, w, l);
}

}  // namespace

// ---------------------------------------------------------------------------

void WmRemoveWindowMessages(HWND hwnd) {
    gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(), [&](const QueuedMsg& q) { return q.msg.hwnd == hwnd; }),
                 gQueue.end());
    gTimers.erase(std::remove_if(gTimers.begin(), gTimers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  gTimers.end());
}

void WmPostInput(const MSG& msg, int syncVk, bool syncDown, LRESULT hitTest) {
    // Mouse moves coalesce: a move not yet retrieved takes the newer position.
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !gQueue.empty()) {
        // Only the newest entry can be replaced. Moves to (10,20) and (12,22) leave one entry at
        // (12,22), but a button press between two moves keeps them apart, so the press retains its
        // position.
        QueuedMsg& last = gQueue.back();
        if (last.input && last.msg.message == msg.message && last.msg.hwnd == msg.hwnd) {
            last.msg = msg;
            last.hitTest = hitTest;
            return;
        }
    }
    gQueue.push_back(QueuedMsg{msg, true, syncVk, syncDown, hitTest});
}

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Window procedures run during the loop and may create or destroy top-level windows, so it
        // walks a copy. The replies are dropped and the result is always 1.
        std::vector<HWND> tops = gTopLevels;
        for (HWND t : tops) WmSend(t, msg, wParam, lParam);
        AnnounceBroadcast(msg, wParam, lParam);
        return 1;
    }
    if (!WmValid(hwnd)) {
        SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
        return 0;
    }
    return WmSend(hwnd, msg, wParam, lParam);
}

BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Nothing is sent here, so the live list can be walked. Each top-level window gets its own
        // entry with its own handle.
        for (HWND t : gTopLevels) gQueue.push_back(QueuedMsg{MakeMsg(t, msg, wParam, lParam), false, 0, false, 0});
        AnnounceBroadcast(msg, wParam, lParam);
        return TRUE;
    }
    if (hwnd && !WmValid(hwnd)) {
        SetLastError(1400);
        return FALSE;
    }
    if (msg == WM_QUIT) {
        // Posted like PostQuitMessage: it stays behind the other messages.
        PostQuitMessage(int(wParam));
        return TRUE;
    }
    gQueue.push_back(QueuedMsg{MakeMsg(hwnd, msg, wParam, lParam), false, 0, false, 0});
    return TRUE;
}

void WINAPI PostQuitMessage(int code) {
    gQuitPosted = true;
    // A new quit must be visible to polls again, even if one has already removed the previous
    // quit.
    gQuitSeenByPeek = false;
    gQuitCode = code;
}

BOOL WINAPI GetMessage(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
    if (!msg) return -1;
    Retrieve(msg, hwnd, lo, hi, PM_REMOVE, true);
    // WM_QUIT ends the caller's loop by returning FALSE, with the exit code in wParam. A null msg
    // gives -1, which a plain truth test takes for success.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Without PM_REMOVE the message stays queued, and filters, key state and mouse processing are left
// for the call that removes it.
BOOL WINAPI PeekMessage(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT flags) {
    if (!msg) return FALSE;
    return Retrieve(msg, hwnd, lo, hi, flags, false) ? TRUE : FALSE;
}

BOOL WINAPI WaitMessage() {
    MSG m;
    while (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) WmPumpInput(true, 0xFFFFFFFFu);
    return TRUE;
}

DWORD WINAPI GetMessageTime() { return gLastTime; }

// x goes into the low word and y into the high word: (300,200) gives 200 * 65536 + 300 = 13107500.
// Negative coordinates survive only if the halves are read as signed 16-bit values.
DWORD WINAPI GetMessagePos() { return DWORD(MAKELONG(gLastPos.x, gLastPos.y)); }

BOOL WINAPI InSendMessage() { return FALSE; }

namespace {

// The character a key gives on a US keyboard, 0 when none.
int CharForKey(UINT vk) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives control codes 1 to 26, for instance Ctrl+C gives 3, regardless
        // of Shift and Caps Lock.
        if (ctrl) return int(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other: with both active the letter is lower case.
        bool upper = shift != caps;
        return upper ? int(vk) : int(vk - 'A' + 'a');
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        // The table is indexed by digit, so Shift+2 gives '@' and Shift+0 gives ')'.
        return shift ? shifted[vk - '0'] : int(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return int('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
    }
}

}  // namespace

// TRUE means that a key message was seen, not that a character was produced. Key releases and keys
// such as F1 return TRUE but queue nothing.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
        int ch = CharForKey(UINT(msg->wParam));
        if (ch) {
            // Starts from the key message, so the character keeps its window, lParam, time and
            // position.
            MSG c = *msg;
            c.message = m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
            c.wParam = WPARAM(ch);
            // The character comes next, before anything queued later.
            gQueue.push_front(QueuedMsg{c, false, 0, false, 0});
        }
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // The timer may have been killed or changed since the message was retrieved, and the
        // callback address comes out of lParam. It is called only if a timer with the same window,
        // id and procedure still exists.
        bool known = std::any_of(gTimers.begin(), gTimers.end(), [&](const Timer& t) {
            return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
        });
        if (known) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!WmValid(msg->hwnd)) return 0;
    return WmSend(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// ---------------------------------------------------------------------------
// Timers

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !WmValid(hwnd)) return 0;
    // Raises short periods to 10 ms, so a timer with period 0 cannot stay permanently due.
    elapse = std::max<UINT>(elapse, 10);
    // Timers without a window get a fresh id, and the one passed in is ignored; the caller needs
    // the return value for KillTimer.
    if (!hwnd) id = gNextTimerId++;
    for (Timer& t : gTimers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.due = GetTickCount() + elapse;
            t.proc = proc;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    gTimers.push_back(Timer{hwnd, id, elapse, GetTickCount() + elapse, proc});
    return hwnd ? (id ? id : 1) : id;
}

// Timer messages are made on demand and not stored in the queue, so removing the entry is enough
// to stop them.
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(gTimers.begin(), gTimers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == gTimers.end()) return FALSE;
    gTimers.erase(it);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Registered messages

UINT WINAPI RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key(name);
    // Names are compared without regard to case, so "Foo" and "foo" share one id. The cast is
    // needed because tolower is undefined for negative char values.
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto it = gRegistered.find(key);
    if (it != gRegistered.end()) return it->second;
    if (gNextRegistered > 0xFFFF) return 0;
    UINT id = gNextRegistered++;
    gRegistered[key] = id;
    // Keeps the spelling of the first registration, which is what broadcasts and
    // PlatformRegisteredMessageName report.
    gRegisteredNames[id] = name;
    return id;
}

std::string PlatformRegisteredMessageName(UINT msg) {
    auto it = gRegisteredNames.find(msg);
    return it == gRegisteredNames.end() ? std::string() : it->second;
}

// ---------------------------------------------------------------------------
// Filters and modal loops

void PlatformAddMessageFilter(PlatformMessageFilter filter) {
    // A null filter is ignored, and adding one twice has no effect, so a single removal is enough.
    // Filters run in the order they were added.
    if (filter && std::find(gFilters.begin(), gFilters.end(), filter) == gFilters.end()) gFilters.push_back(filter);
}

void PlatformRemoveMessageFilter(PlatformMessageFilter filter) {
    gFilters.erase(std::remove(gFilters.begin(), gFilters.end(), filter), gFilters.end());
}

// Runs a nested message loop until a handler sets *done, which is looked at between messages. The
// loop serves all windows, and disabling the owner is what blocks it meanwhile. Returns false when
// WM_QUIT ended it.
bool PlatformRunModalLoop(HWND owner, const bool* done, bool (*preTranslate)(MSG*, void*), void* context) {
    owner = WmValid(owner);
    // An owner that was already disabled, for example by an outer modal loop, is left that way at
    // the end.
    bool disabled = owner && !(owner->style & WS_DISABLED);
    if (disabled) EnableWindow(owner, FALSE);
    bool ok = true;
    MSG msg;
    while (!*done) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // GetMessage has consumed the quit, so it is posted again with the same code for the
            // enclosing loop to end as well.
            PostQuitMessage(int(msg.wParam));
            ok = false;
            break;
        }
        // A message that preTranslate handles is neither translated nor dispatched.
        if (preTranslate && preTranslate(&msg, context)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The owner may have been destroyed while the loop ran. It is enabled before the activation,
    // and activated only when no valid, shown window is active, so focus is not taken from another
    // window.
    if (disabled && WmValid(owner)) {
        EnableWindow(owner, TRUE);
        if (!WmValid(WmActive()) || !PlatformIsShown(WmActive())) WmActivateTop(owner, WA_ACTIVE);
    }
    return ok;
}
