// Drives a modal dialog on the headless back end: a script of keys and
// clicks is queued once the dialog reads its first input, and "snapshots"
// record every shown window (captions, control texts, checks, list rows) at
// chosen points, message boxes included.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/internal/testing.h"
#include "platform/internal/wm.h"
#include "platform/win32.h"
#include "support/send_input.h"

namespace {

// A key no control handles: it starts the script and marks snapshots.
constexpr WORD kMarkerKey = 0x87;

struct ControlState {
    int id = 0;
    std::string className;
    std::string text;
    int checked = 0;
    bool enabled = true;
    std::vector<std::string> rows;  // list and combo box items
    int selection = -1;
};

struct WindowState {
    std::string caption;
    RECT rect = {};
    std::vector<ControlState> controls;

    const ControlState* Control(int id) const {
        for (const ControlState& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
    std::string Text(int id) const {
        const ControlState* c = Control(id);
        return c ? c->text : "<no control " + std::to_string(id) + ">";
    }
    int Checked(int id) const {
        const ControlState* c = Control(id);
        return c ? c->checked : -1;
    }
    // The texts of every control, for boxes whose text has no known id.
    bool Says(const std::string& text) const {
        for (const ControlState& c : controls)
            if (c.text == text) return true;
        return false;
    }
};

using Screen = std::vector<WindowState>;

// One step of a script.
struct Action {
    enum Kind { kType, kKey, kClick, kClickEnd, kClickRow, kField, kSnap } kind;
    std::string text;
    int id = 0;
    int row = 0;
    WORD vk = 0;
};

inline Action Type(std::string text) { return Action{Action::kType, std::move(text)}; }
inline Action Key(WORD vk) { return Action{Action::kKey, "", 0, 0, vk}; }
inline Action Click(int id) { return Action{Action::kClick, "", id}; }
// Clicks 3 pixels inside the start (left or top) or the end of a control:
// the arrows of a scroll bar.
inline Action ClickEnd(int id, bool end) { return Action{Action::kClickEnd, "", id, end ? 1 : 0}; }
inline Action ClickRow(int listId, int row) { return Action{Action::kClickRow, "", listId, row}; }
// Clicks the field, selects its text and types over it.
inline Action Field(int id, std::string text) { return Action{Action::kField, std::move(text), id}; }
inline Action Snap() { return Action{Action::kSnap, ""}; }
inline const Action kEnter = Key(VK_RETURN);
inline const Action kEscape = Key(VK_ESCAPE);

struct DriverState {
    std::vector<Action> script;
    bool started = false;
    HWND dialog = nullptr;
    std::vector<Screen> snaps;
    Screen first;  // every window when the dialog read its first input
    std::function<void()> onSnap;  // also run at every snapshot
};
inline DriverState gDriver;

inline void PressKey(WORD vk) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    SendInput(1, &in, sizeof in);
}

inline void ReleaseKey(WORD vk) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
}

// Characters as a US keyboard types them; presses only, as a box or a
// dialog ends on the press and a release would stay queued.
inline void TypeText(const std::string& text) {
    for (char c : text) {
        WORD vk = 0;
        bool shift = false;
        if (c >= 'a' && c <= 'z') vk = WORD(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') vk = WORD(c), shift = true;
        else if (c >= '0' && c <= '9') vk = WORD(c);
        else if (c == '.') vk = VK_OEM_PERIOD;
        else if (c == '-') vk = VK_OEM_MINUS;
        else if (c == ' ') vk = VK_SPACE;
        else if (c == '\'') vk = VK_OEM_7;
        else if (c == '"') vk = VK_OEM_7, shift = true;
        ASSERT_NE(vk, 0) << "no key for '" << c << "'";
        if (shift) PressKey(VK_SHIFT);
        PressKey(vk);
        if (shift) ReleaseKey(VK_SHIFT);
    }
}

inline void ClickAt(POINT p) {
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
    SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
}

inline POINT ControlCentre(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    EXPECT_NE(control, nullptr) << "control " << id;
    RECT r = {};
    if (control) GetWindowRect(control, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void QueueAction(const Action& a) {
    HWND dialog = gDriver.dialog;
    switch (a.kind) {
        case Action::kType: TypeText(a.text); break;
        case Action::kKey: PressKey(a.vk); break;
        case Action::kClick: ClickAt(ControlCentre(dialog, a.id)); break;
        case Action::kClickEnd: {
            RECT r = {};
            GetWindowRect(GetDlgItem(dialog, a.id), &r);
            const bool across = r.right - r.left > r.bottom - r.top;
            POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            if (across) p.x = a.row ? r.right - 4 : r.left + 3;
            else p.y = a.row ? r.bottom - 4 : r.top + 3;
            ClickAt(p);
            break;
        }
        case Action::kClickRow: {
            HWND list = GetDlgItem(dialog, a.id);
            RECT r = {};
            GetWindowRect(list, &r);
            const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
            ClickAt(POINT{(r.left + r.right) / 2, r.top + 2 + height * a.row + height / 2});
            break;
        }
        case Action::kField:
            ClickAt(ControlCentre(dialog, a.id));
            PressKey(VK_HOME);
            PressKey(VK_SHIFT);
            PressKey(VK_END);
            ReleaseKey(VK_SHIFT);
            if (a.text.empty()) PressKey(VK_DELETE);
            TypeText(a.text);
            break;
        case Action::kSnap: PressKey(kMarkerKey); break;
    }
}

inline BOOL CALLBACK CollectControl(HWND child, LPARAM param) {
    auto* window = reinterpret_cast<WindowState*>(param);
    ControlState c;
    c.id = GetDlgCtrlID(child);
    char buffer[512] = "";
    GetClassName(child, buffer, sizeof buffer);
    c.className = buffer;
    buffer[0] = '\0';
    GetWindowText(child, buffer, sizeof buffer);
    c.text = buffer;
    c.enabled = IsWindowEnabled(child) != 0;
    if (c.className == "BUTTON") c.checked = int(SendMessage(child, BM_GETCHECK, 0, 0));
    const bool list = c.className == "LISTBOX", combo = c.className == "COMBOBOX";
    if (list || combo) {
        const int n = int(SendMessage(child, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            buffer[0] = '\0';
            SendMessage(child, list ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(i), LPARAM(buffer));
            c.rows.push_back(buffer);
        }
        c.selection = int(SendMessage(child, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    }
    window->controls.push_back(c);
    return TRUE;
}

// Every shown top-level window but the given one, topmost first.
inline Screen TakeScreen(HWND except) {
    Screen screen;
    for (HWND top : PlatformTopLevelWindows()) {
        if (top == except || !PlatformIsShown(top)) continue;
        WindowState w;
        char caption[256] = "";
        GetWindowText(top, caption, sizeof caption);
        w.caption = caption;
        GetWindowRect(top, &w.rect);
        EnumChildWindows(top, CollectControl, LPARAM(&w));
        screen.push_back(w);
    }
    return screen;
}

inline HWND gDriverOwner = nullptr;

inline bool DriveDialog(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != kMarkerKey) return false;
    if (!gDriver.started) {
        gDriver.started = true;
        gDriver.dialog = msg->hwnd ? PlatformTopLevelOf(msg->hwnd) : nullptr;
        gDriver.first = TakeScreen(gDriverOwner);
        for (const Action& a : gDriver.script) QueueAction(a);
    } else {
        gDriver.snaps.push_back(TakeScreen(gDriverOwner));
        if (gDriver.onSnap) gDriver.onSnap();
    }
    return true;
}

// Runs the opener with the script queued once its dialog reads input; the
// result is the opener's.
inline int RunScript(HWND owner, const std::function<int()>& opener, std::vector<Action> script,
                     std::function<void()> onSnap = nullptr) {
    gDriver = DriverState();
    gDriver.script = std::move(script);
    gDriver.onSnap = std::move(onSnap);
    gDriverOwner = owner;
    PlatformAddMessageFilter(DriveDialog);
    PressKey(kMarkerKey);
    const int result = opener();
    PlatformRemoveMessageFilter(DriveDialog);
    EXPECT_EQ(PlatformHeadlessPendingInput(), 0u) << "input left unread: the dialog closed early";
    return result;
}

inline const WindowState* ShownWindow(const Screen& screen, const std::string& caption) {
    for (const WindowState& w : screen)
        if (w.caption == caption) return &w;
    return nullptr;
}

}  // namespace
