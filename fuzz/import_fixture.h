// A document with a current layer and a design view for the import readers.
#pragma once

#include <cstdlib>

#include "model/document.h"
#include "model/layers.h"
#include "model/settings.h"
#include "platform/win32.h"

struct FuzzDocument {
    DocumentContext doc = {};
    FuzzDocument() {
        doc.undoAction = UndoNone;
        doc.settings = NewDesignSettings();
        gActiveDocument = &doc;
        // AppendLayer takes no document, so gActiveDocument must be set before this call.
        AppendLayer(CreateLayer("Layer 1", 1, 1, nullptr));
        gActiveDesignView = View();
    }
    // Layers are deleted while gActiveDocument still points at doc; clearing it last leaves no
    // dangling pointer for the next run.
    ~FuzzDocument() {
        while (doc.firstLayer) DeleteLayer(doc.firstLayer);
        std::free(doc.settings);
        gActiveDocument = nullptr;
    }
    static HWND View() {
        // One window serves all fixtures of the process; after a failed creation the next call
        // tries again.
        static HWND view = nullptr;
        if (!view) {
            WNDCLASS wc = {};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "FuzzView";
            RegisterClass(&wc);
            view = CreateWindow("FuzzView", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        }
        return view;
    }
};
