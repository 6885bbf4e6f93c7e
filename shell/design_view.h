// The design view ("MainClass"): the drawing surface of a document window,
// holding the document's DocumentContext in its window long 0.
#pragma once

#include <cstdint>

#include "model/document.h"
#include "platform/win32.h"

// The last message MainWndProc received.
extern uint32_t gViewMessage;

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Frees a design with everything it owns: layers, objects, settings, path.
void FreeDocumentContext(DocumentContext* context);
