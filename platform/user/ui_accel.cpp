// Accelerator tables and their translation into WM_COMMAND.
#include "platform/user/ui_private.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <set>
#include <vector>

// Keeps accelerator tables as heap objects whose addresses are the handles, and turns matching key
// messages into WM_COMMAND. Creation enters a handle in gTables and destruction removes it, so the
// other calls test membership there before they follow the pointer.
struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {
std::set<HACCEL> gTables;

bool Down(int vk) { return GetKeyState(vk) < 0; }
}  // namespace

HACCEL WINAPI CreateAcceleratorTable(LPACCEL entries, int count) {
    if (!entries || count <= 0) return nullptr;
    HACCEL t = new HACCEL__;
    t->entries.assign(entries, entries + count);
    gTables.insert(t);
    return t;
}

HACCEL WINAPI LoadAccelerators(HINSTANCE, LPCSTR name) {
    const ResourceAccelerators* res = UiFindAcceleratorResource(name);
    if (!res || !res->count) return nullptr;
    // One table per resource, as on Windows: loading twice gives the same handle.
    static std::vector<std::pair<const ResourceAccelerators*, HACCEL>> loaded;
    for (auto& l : loaded)
        if (l.first == res && gTables.count(l.second)) return l.second;
    // The cast just satisfies the parameter type; the entries are copied, not written.
    HACCEL t = CreateAcceleratorTable(const_cast<ACCEL*>(res->entries), int(res->count));
    loaded.emplace_back(res, t);
    return t;
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table) {
    // A handle that isn't registered, or was already destroyed, stops here before the delete.
    if (!gTables.erase(table)) return FALSE;
    delete table;
    return TRUE;
}

int WINAPI TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    if (!msg || !gTables.count(table) || !PlatformIsWindow(hwnd)) return 0;
    UINT m = msg->message;
    bool keyDown = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    bool charMsg = m == WM_CHAR || m == WM_SYSCHAR;
    if (!keyDown && !charMsg) return 0;
    bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL), alt = Down(VK_MENU) || m == WM_SYSKEYDOWN || m == WM_SYSCHAR;
    for (const ACCEL& a : table->entries) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        // Virtual-key entries match key-down messages and the others match character messages.
        if (virt != keyDown) continue;
        if (virt) {
            if (WPARAM(a.key) != msg->wParam) continue;
            // Modifiers must match exactly: a Ctrl+S entry doesn't fire for Ctrl+Shift+S.
            if (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != ctrl || bool(a.fVirt & FALT) != alt)
                continue;
        } else {
            if (WPARAM(a.key) != (msg->wParam & 0xFF)) continue;
            // Shift and Ctrl aren't compared here, as the character already reflects them.
            if (bool(a.fVirt & FALT) != alt) continue;
        }
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        // Leaving at once means the entries aren't read again, even if the command handler
        // destroyed the table.
        return 1;
    }
    return 0;
}
