// The Layer Properties dialog: a list of the design's layers edited on a
// copy, which only OK applies to the real layers.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// One row of the dialog, or a removed layer; allocated zero-filled.
struct LayerEditEntry {
    char name[256];
    uint8_t visible;
    uint8_t deleted;
    uint8_t isCurrent;
    LayerEditEntry* next;
};

// Nonzero when the dialog ended with OK; 0 on Cancel or without settings.
int ShowLayerPropertiesDialog(DesignSettings* settings);
INT_PTR CALLBACK LayerPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// One row per layer, row 0 selected; *rowCount receives the number of rows.
void FillLayerListBox(HWND dialog, int listId, const LayerRecord* firstLayer, int* rowCount);
// Appends a row: "* " before a visible layer's name, two spaces otherwise.
int AddLayerListRow(HWND list, const char* name, uint8_t visible);
// Gives the row the prefix of the flag when it has the other one.
void SetLayerRowVisibility(uint8_t visible, HWND list, int row);
// The row named by the edit field's text ("Untitled" when empty), prefix kept.
void RenameLayerRow(HWND dialog, HWND list, int row);
// The selected row's name, without its prefix, into the edit field, selected.
void CopyLayerRowNameToEdit(HWND dialog, int editId, HWND list);
// The entry a row shows: removed entries are skipped.
LayerEditEntry* FindLayerEditEntry(LayerEditEntry* head, int row);
void FreeLayerEditList(LayerEditEntry* head);
