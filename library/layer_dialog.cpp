/*
 * Lets the user add, rename, remove, show and hide layers on a working copy, and changes the
 * document only on OK. The copy is a linked list of LayerEditEntry items in layer order, shown as
 * rows of a list box. A removed entry loses its row but stays in the list marked deleted, so the
 * copy can still be walked side by side with the document's layers; FindLayerEditEntry translates
 * between rows and entries. The list, row count and list box handle are shared by the handlers and
 * set up on WM_INITDIALOG.
 */
#include "library/layer_dialog.h"

#include <cstdlib>
#include <cstring>

#include "library/dialog_support.h"
#include "library/measure_fields.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/object_copy.h"

namespace {

enum {
    kNewButton = 5,
    kLayerList = 6,
    kNameField = 8,
    kRenameButton = 10,
    kRemoveButton = 11,
    kShowButton = 12,
    kShowAllButton = 13,
    kHideButton = 14,
    kHideAllButton = 15,
};
// A row is a two-character prefix and a name of at most 255 characters.
constexpr int kRowTextSize = 258;
constexpr char kUntitled[] = "Untitled";

// State of the open dialog.
LayerEditEntry* gLayerEntries;
// Rows in the list box; removed entries are not counted.
int gLayerRowCount;
HWND gLayerListWnd;

// At most 255 characters and the terminating NUL.
void CopyName(char* to, const char* from) {
    // The destination must have room for 256 bytes. Longer names are cut without notice.
    const size_t n = strnlen(from, 255);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// The edit field's text cut to 254 characters, or "Untitled" when empty.
void NameFromField(HWND dialog, char* name) {
    GetFieldText(dialog, kNameField, name);
    if (!name[0]) std::strcpy(name, kUntitled);
}

void MakeRowText(char* row, const char* name, uint8_t visible) {
    row[0] = visible ? '*' : ' ';
    row[1] = ' ';
    CopyName(row + 2, name);
}

// The row's text; false (and an empty text) when the row does not exist.
bool GetRowText(HWND list, int row, char* text) {
    text[0] = '\0';
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    // LB_ERR is negative, and the longest text that fits with its NUL is 257 characters.
    if (length < 0 || length >= kRowTextSize) return false;
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return true;
}

// A list box cannot change a row's text in place, so the row is deleted and inserted again at the
// same index. This drops the selection if the row was selected, and callers that want it back must
// select it again.
void ReplaceRow(HWND list, int row, const char* text) {
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
}

int SelectedRow() { return static_cast<int>(SendMessage(gLayerListWnd, LB_GETCURSEL, 0, 0)); }

void SelectRow(int row) { SendMessage(gLayerListWnd, LB_SETCURSEL, static_cast<WPARAM>(row), 0); }

// The copy of the layer list; it ends early when memory runs out.
LayerEditEntry* CopyLayers() {
    LayerEditEntry* head = nullptr;
    LayerEditEntry** tail = &head;
    for (const LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        auto* entry = static_cast<LayerEditEntry*>(std::calloc(1, sizeof(LayerEditEntry)));
        if (!entry) break;
        CopyName(entry->name, layer->name);
        entry->visible = layer->visible;
        // Recorded so that RemoveEntry can refuse the current drawing layer.
        entry->isCurrent = layer == gActiveDocument->currentLayer;
        *tail = entry;
        tail = &entry->next;
    }
    return head;
}

void AddEntry(HWND dialog) {
    auto* entry = static_cast<LayerEditEntry*>(std::calloc(1, sizeof(LayerEditEntry)));
    if (!entry) return;
    NameFromField(dialog, entry->name);
    entry->visible = 1;
    // Appended at the very end, behind entries marked deleted too, because ApplyEntries takes
    // whatever lies past the last existing layer as new.
    LayerEditEntry** tail = &gLayerEntries;
    while (*tail) tail = &(*tail)->next;
    *tail = entry;
    SelectRow(AddLayerListRow(gLayerListWnd, entry->name, 1));
    ++gLayerRowCount;
    // Shows the name actually used, which is "Untitled" when the field was empty.
    CopyLayerRowNameToEdit(dialog, kNameField, gLayerListWnd);
}

void RenameEntry(HWND dialog) {
    const int row = SelectedRow();
    LayerEditEntry* entry = row < 0 ? nullptr : FindLayerEditEntry(gLayerEntries, row);
    if (!entry) return;
    // The name goes into both the entry and the row, which are separate copies. Names already in
    // use are accepted.
    NameFromField(dialog, entry->name);
    RenameLayerRow(dialog, gLayerListWnd, row);
    SelectRow(row);
}

void RefuseRemoval(const char* text) {
    MessageBeep(0);
    MessageBox(nullptr, text, gAppTitle, MB_TASKMODAL);
}

void RemoveEntry() {
    const int row = SelectedRow();
    LayerEditEntry* entry = row < 0 ? nullptr : FindLayerEditEntry(gLayerEntries, row);
    if (!entry) return;
    if (gLayerRowCount < 2) {
        RefuseRemoval("At least one layer must remain for drawing.");
    } else if (entry->isCurrent) {
        RefuseRemoval("This layer is the current drawing layer and cannot be removed.");
    } else {
        SendMessage(gLayerListWnd, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
        // Only marked, not unlinked: ApplyEntries pairs entries with layers by position, and a
        // missing entry would shift all the later pairs by one.
        entry->deleted = 1;
        --gLayerRowCount;
    }
}

void ShowEntry(uint8_t visible) {
    const int row = SelectedRow();
    LayerEditEntry* entry = row < 0 ? nullptr : FindLayerEditEntry(gLayerEntries, row);
    if (!entry) return;
    entry->visible = visible;
    SetLayerRowVisibility(visible, gLayerListWnd, row);
    SelectRow(row);
}

void ShowAllEntries(uint8_t visible) {
    for (LayerEditEntry* e = gLayerEntries; e; e = e->next) e->visible = visible;
    // Counts rows rather than entries, as removed entries have none.
    for (int row = 0; row < gLayerRowCount; ++row) SetLayerRowVisibility(visible, gLayerListWnd, row);
    SelectRow(0);
}

// Removed layers are freed, the others renamed and shown or hidden; entries
// past the last layer become new layers at the end.
void ApplyEntries() {
    LayerRecord* layer = gActiveDocument->firstLayer;
    LayerEditEntry* entry = gLayerEntries;
    for (; layer && entry; entry = entry->next) {
        // Fetched first, because DeleteLayer may free the layer. With layers A, B and C, B removed
        // and D added, A and C are updated, B is deleted, and D is left over for the second loop.
        LayerRecord* next = layer->next;
        if (entry->deleted && layer != gActiveDocument->currentLayer) {
            DeleteLayer(layer);
        } else {
            layer->visible = entry->visible;
            CopyName(layer->name, entry->name);
        }
        layer = next;
    }
    // Without a layer left to match, the remaining entries were added with New;
    // when the copy ended early, none is left and the other layers stay.
    for (; entry && !layer; entry = entry->next) {
        // Added and removed again in the same session, so there is no layer to create.
        if (entry->deleted) continue;
        LayerRecord* added = CreateLayer(entry->name, entry->visible, 1, nullptr);
        if (added) AppendLayer(added);
    }
    RebuildLayersMenu();
    RefreshTextWindowsVisibility();
}

void EndLayerDialog(HWND dialog, INT_PTR result) {
    FreeLayerEditList(gLayerEntries);
    // Cleared because the next opening frees whatever this still points to.
    gLayerEntries = nullptr;
    EndDialog(dialog, result);
}

}  // namespace

// Returns the index of the new row, or a negative list box error.
int AddLayerListRow(HWND list, const char* name, uint8_t visible) {
    char row[kRowTextSize];
    MakeRowText(row, name, visible);
    return static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row)));
}

void FillLayerListBox(HWND dialog, int listId, const LayerRecord* firstLayer, int* rowCount) {
    HWND list = GetDlgItem(dialog, listId);
    int rows = 0;
    for (const LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        AddLayerListRow(list, layer->name, layer->visible);
        if (rows++ == 0) SendMessage(list, LB_SETCURSEL, 0, 0);
    }
    *rowCount = rows;
}

void SetLayerRowVisibility(uint8_t visible, HWND list, int row) {
    char text[kRowTextSize];
    if (!GetRowText(list, row, text) || text[0] == '\0') return;
    // A row that already has the right mark is left alone, which also spares its selection.
    if ((text[0] == '*') == (visible != 0)) return;
    text[0] = visible ? '*' : ' ';
    ReplaceRow(list, row, text);
}

void RenameLayerRow(HWND dialog, HWND list, int row) {
    char text[kRowTextSize];
    if (!GetRowText(list, row, text) || text[0] == '\0') return;
    char name[kFieldTextLimit + 1];
    NameFromField(dialog, name);
    // The old mark is read as an argument before MakeRowText overwrites the row, so a rename keeps
    // the visibility.
    MakeRowText(text, name, text[0] == '*');
    ReplaceRow(list, row, text);
}

void CopyLayerRowNameToEdit(HWND dialog, int editId, HWND list) {
    const int row = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    char text[kRowTextSize];
    if (row < 0 || !GetRowText(list, row, text)) return;
    SetDlgItemText(dialog, editId, std::strlen(text) >= 2 ? text + 2 : "");
    // Selects the whole name, so typing replaces it.
    SendDlgItemMessage(dialog, editId, EM_SETSEL, 0, -1);
}

// Counts only entries not marked deleted: with A, a deleted B and C, row 1 finds C. A row past the
// end gives null, but a negative row would give the first entry, so callers test for that
// beforehand.
LayerEditEntry* FindLayerEditEntry(LayerEditEntry* head, int row) {
    LayerEditEntry* e = head;
    while (e && e->deleted) e = e->next;
    for (int i = 0; i < row && e; ++i) {
        e = e->next;
        while (e && e->deleted) e = e->next;
    }
    return e;
}

void FreeLayerEditList(LayerEditEntry* head) {
    while (head) {
        LayerEditEntry* next = head->next;
        std::free(head);
        head = next;
    }
}

INT_PTR CALLBACK LayerPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (!ActiveDialogSettings()) return FALSE;
    if (message == WM_INITDIALOG) {
        CenterDialog(dialog);
        SendDlgItemMessage(dialog, kNameField, EM_LIMITTEXT, kFieldTextLimit, 0);
        SetFocus(GetDlgItem(dialog, kNameField));
        gLayerListWnd = GetDlgItem(dialog, kLayerList);
        FillLayerListBox(dialog, kLayerList, gActiveDocument->firstLayer, &gLayerRowCount);
        CopyLayerRowNameToEdit(dialog, kNameField, gLayerListWnd);
        FreeLayerEditList(gLayerEntries);
        // Copied from the same layer list that filled the rows, so rows and entries start out in
        // the same order.
        gLayerEntries = CopyLayers();
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
        case kNewButton: AddEntry(dialog); break;
        case kLayerList: CopyLayerRowNameToEdit(dialog, kNameField, gLayerListWnd); break;
        case kRenameButton: RenameEntry(dialog); break;
        case kRemoveButton: RemoveEntry(); break;
        case kShowButton: ShowEntry(1); break;
        case kHideButton: ShowEntry(0); break;
        case kShowAllButton: ShowAllEntries(1); break;
        case kHideAllButton: ShowAllEntries(0); break;
        case IDOK:
            ApplyEntries();
            EndLayerDialog(dialog, 1);
            break;
        case IDCANCEL: EndLayerDialog(dialog, 0); break;
        default: return FALSE;
    }
    return TRUE;
}

int ShowLayerPropertiesDialog(DesignSettings* settings) {
    return RunSettingsDialog(1014, LayerPropertiesDlgProc, settings);
}
