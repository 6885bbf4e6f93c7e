// The open and save file dialogs: filter list, folder navigation, file list and
// file-name field, with hooks and merged templates of the classic dialog.
#include "platform/commdlg/commdlg_private.h"
#include "platform/internal/kernel.h"
#include "platform/kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Lets the user pick one path for opening or saving and writes it into the caller's OPENFILENAME.
// RunFileDialog checks the structure, gathers filters, start folder and hook in a FileDialog on
// its stack, merges the template and runs it. WM_INITDIALOG enters that object in gFileDialogs
// under the window handle, where FileDialogProc finds it for later messages until WM_DESTROY
// removes it. Changes of folder, filter or typed pattern end in FillLists, which rereads the
// folder. OnOk either navigates or checks the path, stores it and closes the dialog.
const ResourceDialogItem kFileItems[] = {
    {"STATIC", "File &name:", stc3, SS_LEFT, 0, 6, 6, 90, 9},
    {"EDIT", "", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 6, 16, 96, 12},
    {"LISTBOX", "", lst1, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0, 6, 32, 96, 72},
    {"STATIC", "List files of &type:", stc2, SS_LEFT, 0, 6, 108, 96, 9},
    {"COMBOBOX", "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 6, 118, 96, 60},
    {"STATIC", "&Folders:", -1, SS_LEFT, 0, 110, 6, 96, 9},
    {"STATIC", "", stc1, SS_LEFT | SS_NOPREFIX, 0, 110, 16, 96, 12},
    {"LISTBOX", "", lst2, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0, 110, 32, 96, 72},
    {"BUTTON", "&Read only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 110, 118, 96, 12},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 214, 6, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 214, 24, 50, 14},
};

const ResourceDialog kFileDialog = {nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0,
                                    270, 138, "Open", nullptr, 0, kFileItems,
                                    sizeof kFileItems / sizeof kFileItems[0]};

// One entry of the type list. Its index in filters equals its index in the combo box, so the two
// must be filled in the same order.
struct Filter {
    std::string label;
    std::vector<std::string> patterns;
};

struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    std::vector<Filter> filters;
    std::vector<std::string> typed;  // a pattern typed into the name field replaces the filter
    std::string folder;              // host path, no trailing '/' (except the root)
    LPOFNHOOKPROC hook = nullptr;
    UINT msgFileOk = 0;
    UINT msgSelChanged = 0;
    bool failed = false;             // the chosen path did not fit the caller's buffer
};

std::map<HWND, FileDialog*> gFileDialogs;

FileDialog* DialogOf(HWND dlg) {
    auto it = gFileDialogs.find(dlg);
    return it == gFileDialogs.end() ? nullptr : it->second;
}

// Splits at ';', trims spaces and drops empty pieces: "*.c; *.h;" gives "*.c" and "*.h". After the
// last ';' the loop runs once more on an empty tail, then start passes the size and it ends.
std::vector<std::string> SplitPatterns(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(';', start);
        if (end == std::string::npos) end = s.size();
        std::string p = s.substr(start, end - start);
        while (!p.empty() && p.front() == ' ') p.erase(p.begin());
        while (!p.empty() && p.back() == ' ') p.pop_back();
        if (!p.empty()) out.push_back(p);
        start = end + 1;
    }
    return out;
}

// Reads pairs of terminated strings, a label and then its patterns, up to an empty string, which
// the caller must supply. "Text" followed by "*.txt" and an empty string gives one filter; a label
// with no pattern after it is dropped.
std::vector<Filter> ParseFilters(LPCSTR f) {
    std::vector<Filter> out;
    if (!f) return out;
    while (*f) {
        Filter flt;
        flt.label = f;
        f += std::strlen(f) + 1;
        if (!*f) break;
        flt.patterns = SplitPatterns(f);
        f += std::strlen(f) + 1;
        out.push_back(flt);
    }
    return out;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// '*' and '?' wildcards, case-insensitive; "*.*" matches names without a dot too.
bool Matches(const char* p, const char* s) {
    // The test also applies to the rest of a pattern during recursion, so "a*.*" matches "abc".
    if (std::strcmp(p, "*.*") == 0) return true;
    if (*p == '\0') return *s == '\0';
    if (*p == '*') {
        // Lets '*' take zero or more characters by trying the rest of the pattern at each
        // position, the end of the name included: for "*.txt" the rest fails at "a.TXT" and
        // succeeds at ".TXT".
        for (const char* t = s;; ++t) {
            if (Matches(p + 1, t)) return true;
            if (!*t) return false;
        }
    }
    if (!*s) return false;
    if (*p != '?' && Lower(*p) != Lower(*s)) return false;
    return Matches(p + 1, s + 1);
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == "/") return "/" + name;
    return folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Removes "." and ".." components of an absolute path.
std::string Normalise(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string c = path.substr(start, end - start);
        // At the root there is nothing to remove and ".." is ignored: "/a/../../b" becomes "/b".
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.push_back(c);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// Turns typed text into an absolute path: backslashes become slashes, a drive prefix is dropped
// and a relative name is joined to folder. Before the PlatformHostPath call, "C:\docs\..\a.txt"
// has become "/a.txt", and "C:a.txt" with folder "/home" has become "/home/a.txt".
std::string Absolute(const std::string& folder, const std::string& typed) {
    std::string host = typed;
    for (char& c : host)
        if (c == '\\') c = '/';
    if (host.size() >= 2 && host[1] == ':') host.erase(0, 2);
    if (host.empty() || host[0] != '/') host = Join(folder, host);
    return PlatformHostPath(Normalise(host).c_str());
}

bool IsFolder(const std::string& path) {
    DWORD a = GetFileAttributes(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A typed pattern wins over the chosen filter, and with neither, all names match. The returned
// reference may point into d, so it must not be used after typed or filters change.
const std::vector<std::string>& ActivePatterns(FileDialog* d, HWND dlg) {
    static const std::vector<std::string> all{"*.*"};
    if (!d->typed.empty()) return d->typed;
    LRESULT sel = SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0);
    if (sel >= 0 && size_t(sel) < d->filters.size() && !d->filters[size_t(sel)].patterns.empty())
        return d->filters[size_t(sel)].patterns;
    return all;
}

void FillLists(FileDialog* d, HWND dlg) {
    SendDlgItemMessage(dlg, lst1, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dlg, lst2, LB_RESETCONTENT, 0, 0);
    SetDlgItemText(dlg, stc1, d->folder.c_str());
    if (d->folder != "/") SendDlgItemMessage(dlg, lst2, LB_ADDSTRING, 0, LPARAM("[..]"));
    const std::vector<std::string>& patterns = ActivePatterns(d, dlg);
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(Join(d->folder, "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        // Skips "." and ".." along with other names that start with a dot; the way up is the
        // "[..]" entry added above.
        if (fd.cFileName[0] == '.') continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The brackets mark folders in the list, and OpenListedFolder strips them again.
            std::string entry = std::string("[") + fd.cFileName + "]";
            SendDlgItemMessage(dlg, lst2, LB_ADDSTRING, 0, LPARAM(entry.c_str()));
            continue;
        }
        for (const std::string& p : patterns) {
            if (Matches(p.c_str(), fd.cFileName)) {
                SendDlgItemMessage(dlg, lst1, LB_ADDSTRING, 0, LPARAM(fd.cFileName));
                // Stops at the first match, so a file that fits several patterns is listed once.
                break;
            }
        }
    } while (FindNextFile(h, &fd));
    FindClose(h);
}

std::string ListText(HWND dlg, int id, LRESULT index) {
    LRESULT n = SendDlgItemMessage(dlg, id, LB_GETTEXTLEN, WPARAM(index), 0);
    if (n < 0) return std::string();
    std::string s(size_t(n) + 1, '\0');
    SendDlgItemMessage(dlg, id, LB_GETTEXT, WPARAM(index), LPARAM(&s[0]));
    s.resize(std::strlen(s.c_str()));
    return s;
}

void ChangeFolder(FileDialog* d, HWND dlg, const std::string& folder) {
    d->folder = folder;
    FillLists(d, dlg);
}

// Writes the chosen path into the caller's buffers; false when it does not fit.
bool StorePath(FileDialog* d, const std::string& path) {
    OPENFILENAME* ofn = d->ofn;
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The terminator has to fit too, and the upper limit keeps the WORD offsets below from
    // overflowing.
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile || path.size() > 0xFFFF) {
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            // Leaves the needed size, terminator included and capped at 65535, in the first two
            // bytes, so the caller can learn how large a buffer to bring.
            WORD need = WORD(std::min<size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &need, 2);
        }
        return false;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    ofn->nFileOffset = WORD(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = name.find_last_of('.');
    // For "/docs/a.txt" the slash is at 5, so the name starts at 6; the dot is at 1 within the
    // name, so the extension starts at 6 + 1 + 1 = 8. Without a dot the offset is that of the
    // terminator.
    ofn->nFileExtension = WORD(dot == std::string::npos ? path.size() : ofn->nFileOffset + dot + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        size_t n = std::min<size_t>(name.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, name.c_str(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return true;
}

std::string DialogCaption(HWND dlg) {
    char text[256] = "";
    GetWindowText(dlg, text, sizeof text);
    return text;
}

void Complain(HWND dlg, const std::string& text) {
    MessageBox(dlg, text.c_str(), DialogCaption(dlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Opens the folder selected in the folder list; false when none is selected.
bool OpenListedFolder(FileDialog* d, HWND dlg) {
    LRESULT sel = SendDlgItemMessage(dlg, lst2, LB_GETCURSEL, 0, 0);
    std::string entry = sel >= 0 ? ListText(dlg, lst2, sel) : std::string();
    if (entry.size() < 3) return false;
    std::string name = entry.substr(1, entry.size() - 2);
    ChangeFolder(d, dlg, name == ".." ? ParentOf(d->folder) : Join(d->folder, name));
    return true;
}

// Handles OK and a double-click on a file. The text is tried as a wildcard, then as a folder, then
// as a file; the first two only navigate and leave the dialog open. A file path gets its default
// extension before the existence checks and prompts, so these see the name that will be returned.
void OnOk(FileDialog* d, HWND dlg) {
    // OK pressed in the folder list (Enter) opens the selected folder.
    if (GetFocus() == GetDlgItem(dlg, lst2) && OpenListedFolder(d, dlg)) return;
    std::string typed = CommDlgItemText(dlg, edt1);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    while (!typed.empty() && typed.front() == ' ') typed.erase(typed.begin());
    // An empty field falls back to the file selected in the list; with none selected, OK does
    // nothing.
    if (typed.empty()) {
        LRESULT sel = SendDlgItemMessage(dlg, lst1, LB_GETCURSEL, 0, 0);
        if (sel < 0) return;
        typed = ListText(dlg, lst1, sel);
    }
    std::string path = Absolute(d->folder, typed);
    if (HasWildcard(typed)) {
        size_t slash = path.find_last_of('/');
        std::string folder = ParentOf(path);
        if (IsFolder(folder)) {
            d->typed = SplitPatterns(path.substr(slash + 1));
            ChangeFolder(d, dlg, folder);
            SetDlgItemText(dlg, edt1, path.substr(slash + 1).c_str());
        }
        return;
    }
    if (IsFolder(path)) {
        ChangeFolder(d, dlg, path);
        SetDlgItemText(dlg, edt1, "");
        return;
    }
    OPENFILENAME* ofn = d->ofn;
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The extension is added only when the name has no dot and nothing by that name exists: with
    // "txt", "notes" becomes "notes.txt" unless "notes" is already there.
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && name.find('.') == std::string::npos && !Exists(path))
        path = PlatformHostPath((path + "." + ofn->lpstrDefExt).c_str());
    std::string shown = path.substr(path.find_last_of('/') + 1);
    if (!IsFolder(ParentOf(path))) {
        Complain(dlg, shown + "\nPath does not exist.\nCheck the path and try again.");
        return;
    }
    bool exists = Exists(path);
    if (!d->save && !exists) {
        if (ofn->Flags & OFN_FILEMUSTEXIST) {
            Complain(dlg, shown + "\nFile not found.\nCheck the file name and try again.");
            return;
        }
        if ((ofn->Flags & OFN_CREATEPROMPT) &&
            MessageBox(dlg, (shown + "\nThis file does not exist.\nCreate the file?").c_str(),
                       DialogCaption(dlg).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    if (d->save && exists) {
        // The added extension may have turned the name into that of a folder, which the earlier
        // folder test could not see.
        if (IsFolder(path)) return;
        if ((ofn->Flags & OFN_OVERWRITEPROMPT) &&
            MessageBox(dlg, (shown + " already exists.\nDo you want to replace it?").c_str(),
                       DialogCaption(dlg).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    if (!StorePath(d, path)) {
        d->failed = true;
        EndDialog(dlg, 0);
        return;
    }
    LRESULT filter = SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0);
    // nFilterIndex counts from 1, the combo box from 0.
    if (filter >= 0 && !d->filters.empty()) ofn->nFilterIndex = DWORD(filter + 1);
    if (ofn->Flags & OFN_HIDEREADONLY) ofn->Flags &= ~DWORD(OFN_READONLY);
    else if (IsDlgButtonChecked(dlg, chx1)) ofn->Flags |= OFN_READONLY;
    else ofn->Flags &= ~DWORD(OFN_READONLY);
    // The hook gets the finished OPENFILENAME, so the path, filter index and read-only flag must
    // be stored first. If it handles the message, the dialog is not closed here.
    if (d->hook && CommDlgHookHandled(d->hook, dlg, d->msgFileOk, 0, LPARAM(ofn))) return;
    if (IsWindow(dlg)) EndDialog(dlg, 1);
}

void OnInit(FileDialog* d, HWND dlg) {
    OPENFILENAME* ofn = d->ofn;
    for (const Filter& f : d->filters) SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, LPARAM(f.label.c_str()));
    if (!d->filters.empty()) {
        // 0 and values past the end both select the first filter; 2 selects the entry at index 1.
        size_t index = ofn->nFilterIndex ? ofn->nFilterIndex - 1 : 0;
        if (index >= d->filters.size()) index = 0;
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, WPARAM(index), 0);
    }
    if (ofn->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
    else CheckDlgButton(dlg, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    // Comes after the combo box selection, since ActivePatterns reads it to choose which files to
    // list.
    FillLists(d, dlg);
}

INT_PTR CALLBACK FileDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        FileDialog* d = reinterpret_cast<FileDialog*>(lParam);
        gFileDialogs[dlg] = d;
        OnInit(d, dlg);
        if (d->ofn->lpstrFile && d->ofn->lpstrFile[0]) {
            // strnlen stops at nMaxFile in case the buffer has no terminator. Only the part after
            // the last slash goes into the field.
            std::string given(d->ofn->lpstrFile, strnlen(d->ofn->lpstrFile, d->ofn->nMaxFile));
            size_t cut = given.find_last_of("/\\");
            SetDlgItemText(dlg, edt1, cut == std::string::npos ? given.c_str() : given.c_str() + cut + 1);
        }
        // For this message the hook gets the OPENFILENAME in place of lParam, and its result
        // decides whether the dialog manager sets the default focus.
        if (d->hook) return INT_PTR(d->hook(dlg, msg, wParam, LPARAM(d->ofn)));
        return TRUE;
    }
    FileDialog* d = DialogOf(dlg);
    if (!d) return FALSE;
    if (msg == WM_DESTROY) {
        if (d->hook) d->hook(dlg, msg, wParam, lParam);
        gFileDialogs.erase(dlg);
        return FALSE;
    }
    // The hook goes first and can keep a message, WM_COMMAND included, from the code below.
    if (d->hook && CommDlgHookHandled(d->hook, dlg, msg, wParam, lParam)) return TRUE;
    if (!IsWindow(dlg) || msg != WM_COMMAND) return FALSE;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDOK: OnOk(d, dlg); return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    case lst1:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            LRESULT sel = SendDlgItemMessage(dlg, lst1, LB_GETCURSEL, 0, 0);
            if (sel >= 0) SetDlgItemText(dlg, edt1, ListText(dlg, lst1, sel).c_str());
            if (code == LBN_SELCHANGE && d->hook)
                d->hook(dlg, d->msgSelChanged, lst1, MAKELPARAM(WORD(sel), CD_LBSELCHANGE));
            if (code == LBN_DBLCLK && sel >= 0) OnOk(d, dlg);
        }
        return TRUE;
    case lst2:
        if (code == LBN_DBLCLK) OpenListedFolder(d, dlg);
        return TRUE;
    case cmb1:
        if (code == CBN_SELCHANGE) {
            // Choosing a filter cancels a typed pattern, which would otherwise keep overriding it.
            d->typed.clear();
            FillLists(d, dlg);
        }
        return TRUE;
    default: return FALSE;
    }
}

// Tries the caller's initial folder, then the folder part of the given file name if it has one,
// then the current directory. The first two are passed over unless they are existing folders, and
// relative ones are resolved against the current directory.
std::string InitialFolder(const OPENFILENAME* ofn) {
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
        char cwd[4096] = "";
        std::string here = GetCurrentDirectory(sizeof cwd, cwd) ? PlatformHostPath(cwd) : std::string("/");
        std::string f = Absolute(Normalise(here), ofn->lpstrInitialDir);
        if (IsFolder(f)) return f;
    }
    char cwd[4096] = "";
    std::string here = GetCurrentDirectory(sizeof cwd, cwd) ? PlatformHostPath(cwd) : std::string("/");
    if (ofn->lpstrFile && ofn->lpstrFile[0]) {
        std::string given(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
        if (given.find_first_of("/\\") != std::string::npos) {
            std::string f = ParentOf(Absolute(here, given));
            if (IsFolder(f)) return f;
        }
    }
    return Normalise(here);
}

BOOL RunFileDialog(LPOPENFILENAME ofn, bool save) {
    if (!ofn || !CommDlgSizeOk(ofn->lStructSize, OPENFILENAME_SIZE32, sizeof(OPENFILENAME))) return FALSE;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    const ResourceDialog* custom = nullptr;
    if (ofn->Flags & OFN_ENABLETEMPLATE) {
        custom = ofn->lpTemplateName ? PlatformFindDialogResource(ofn->lpTemplateName) : nullptr;
        // A template that was asked for but not found fails the call instead of showing the
        // standard dialog.
        if (!custom) return FALSE;
    }
    FileDialog d;
    d.ofn = ofn;
    d.save = save;
    d.filters = ParseFilters(ofn->lpstrFilter);
    d.folder = InitialFolder(ofn);
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) {
        d.hook = ofn->lpfnHook;
        d.msgFileOk = RegisterWindowMessage(FILEOKSTRING);
        d.msgSelChanged = RegisterWindowMessage(LBSELCHSTRING);
    }
    CommDlgTemplate t;
    CommDlgMerge(kFileDialog, custom, &t);
    // The custom template's caption wins, then lpstrTitle, then a default chosen by save.
    if (!(custom && custom->caption && *custom->caption))
        t.tmpl.caption = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
    // The dialog holds a pointer to d, which works because the modal run returns only once the
    // dialog has ended.
    INT_PTR r = CommDlgRun(t, ofn->hwndOwner, FileDialogProc, LPARAM(&d));
    return r == 1 && !d.failed;
}

}  // namespace

BOOL WINAPI GetOpenFileName(LPOPENFILENAME lpofn) { return RunFileDialog(lpofn, false); }

BOOL WINAPI GetSaveFileName(LPOPENFILENAME lpofn) { return RunFileDialog(lpofn, true); }
