// Shared parts of the common dialogs.
#pragma once

#include "platform/commdlg.h"
#include "platform/resource_format.h"
#include "platform/user_ui.h"

#include <string>
#include <vector>

// A structure size the caller may give: the 32-bit size of the interface or ours.
inline bool CommDlgSizeOk(DWORD given, DWORD size32, size_t native) {
    return given == size32 || given == native;
}

// A dialog template built at run time; `items` backs `tmpl.items`.
struct CommDlgTemplate {
    ResourceDialog tmpl{};
    std::vector<ResourceDialogItem> items;
};

// The standard template with a caller's template merged in: the standard
// controls (the caller's version where it has one with the same id), then the
// caller's other controls;
// the dialog is as large as the larger of the two and takes the caller's caption
// when it has one.
void CommDlgMerge(const ResourceDialog& standard, const ResourceDialog* custom, CommDlgTemplate* out);

// Runs a modal dialog from a template; the owner may be null. -1 when the dialog
// could not be created.
INT_PTR CommDlgRun(const CommDlgTemplate& t, HWND owner, DLGPROC proc, LPARAM param);

// Calls a hook and reports whether it handled the message (its result or
// DWL_MSGRESULT nonzero).
bool CommDlgHookHandled(UINT_PTR (*hook)(HWND, UINT, WPARAM, LPARAM), HWND dlg, UINT msg, WPARAM wParam,
                        LPARAM lParam);

// Text of a dialog control.
std::string CommDlgItemText(HWND dlg, int id);
