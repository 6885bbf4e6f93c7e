// Template merging, modal running and hook calls shared by the common dialogs.
#include "platform/commdlg/commdlg_private.h"
#include "platform/user/ui_private.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <cstring>

// Merges dialog templates, runs them modally and wraps the hook and text calls the dialogs share.
// CommDlgMerge copies the items into the output's own vector and points tmpl at it, so the result
// must outlive the CommDlgRun call and its items must not change in between.
void CommDlgMerge(const ResourceDialog& standard, const ResourceDialog* custom, CommDlgTemplate* out) {
    out->tmpl = standard;
    out->items.clear();
    auto inCustom = [&](int id) -> const ResourceDialogItem* {
        // Id -1 is shared by several labels, so it never counts as a match.
        if (!custom || id == -1) return nullptr;
        for (size_t i = 0; i < custom->count; ++i)
            if (custom->items[i].id == id) return &custom->items[i];
        return nullptr;
    };
    for (size_t i = 0; i < standard.count; ++i) {
        const ResourceDialogItem* c = inCustom(standard.items[i].id);
        out->items.push_back(c ? *c : standard.items[i]);
    }
    if (custom) {
        for (size_t i = 0; i < custom->count; ++i) {
            const ResourceDialogItem& c = custom->items[i];
            bool standardId = c.id != -1 && std::any_of(standard.items, standard.items + standard.count,
                                                        [&](const ResourceDialogItem& s) { return s.id == c.id; });
            if (!standardId) out->items.push_back(c);
        }
        out->tmpl.cx = std::max(standard.cx, custom->cx);
        out->tmpl.cy = std::max(standard.cy, custom->cy);
        if (custom->caption && *custom->caption) out->tmpl.caption = custom->caption;
    }
    out->tmpl.items = out->items.data();
    out->tmpl.count = out->items.size();
}

INT_PTR CommDlgRun(const CommDlgTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    // An owner handle that is no longer a window gives the same -1 as a failed creation.
    if (owner && !IsWindow(owner)) return -1;
    HWND top = owner ? PlatformTopLevelOf(owner) : nullptr;
    HWND dlg = UiCreateDialog(&t.tmpl, top, proc, param, true);
    if (!dlg) return -1;
    return UiRunModalDialog(dlg, top);
}

bool CommDlgHookHandled(UINT_PTR (*hook)(HWND, UINT, WPARAM, LPARAM), HWND dlg, UINT msg, WPARAM wParam,
                        LPARAM lParam) {
    if (!hook) return false;
    // Cleared so that a value left by an earlier message is not taken as this hook's answer.
    SetWindowLong(dlg, DWL_MSGRESULT, 0);
    UINT_PTR r = hook(dlg, msg, wParam, lParam);
    // The hook may have destroyed the dialog; reporting the message as handled keeps callers from
    // using the dead handle.
    if (!IsWindow(dlg)) return true;
    return r != 0 || GetWindowLong(dlg, DWL_MSGRESULT) != 0;
}

std::string CommDlgItemText(HWND dlg, int id) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return std::string();
    int n = GetWindowTextLength(c);
    std::string s(size_t(n) + 1, '\0');
    GetWindowText(c, &s[0], n + 1);
    // Cuts off the room kept for the terminator.
    s.resize(std::strlen(s.c_str()));
    return s;
}
