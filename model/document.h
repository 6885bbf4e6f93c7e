// The record of one open design, kept by its document window, and the
// process-wide pointers to the active document and its design view.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

struct DocumentContext {
    LayerRecord* firstLayer;  // head of the layer list
    LayerRecord* currentLayer;  // receives new objects
    LayerRecord* viewLayer;  // layer of the current 2D view command, or null
    HWND toolbarWnd;
    HWND textEditWnd;
    DesignSettings* settings;
    HWND viewStripWnd;
    HWND hScrollBar;
    HWND vScrollBar;
    HWND sizeBox;
    char* filePath;  // heap copy, null while untitled
    int16_t undoAction;  // UndoAction, UndoNone for none
    uint8_t undone;  // 1 while that action is undone
};

extern DocumentContext* gActiveDocument;
extern HWND gActiveDesignView;
