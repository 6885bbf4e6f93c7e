// The editor's frame holding one new design, driven by WM_COMMAND and keys
// as the menus, accelerators and windows send them.
#pragma once

#include <initializer_list>

#include "library/symbol_bar.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "shell/child_windows.h"
#include "shell/toolboxes.h"
#include "shell/shell_fixture.h"
#include "support/design_fixture.h"

namespace {

class Workbench : public Frame {
protected:
    DesignSettings* settings = nullptr;

    void SetUp() override {
        // Process-wide state that earlier tests of the same program may have changed.
        gToolboxVisibility = 0;
        gShow3DTools = 1;
        gPointSelectionMode = 0;
        gCatalogueKind = 2;
        Frame::SetUp();
        if (HasFatalFailure()) return;
        gAccelTable = LoadAccelerators(gInstance, "MdiAccel");
        gFrameClosing = 0;
        Command(2);
        ASSERT_NE(gActiveDocument, nullptr);
        ASSERT_NE(gActiveDocument->settings, nullptr);
        settings = gActiveDocument->settings;
    }

    void TearDown() override {
        Pump();
        gFrameClosing = 1;
        Command(9000);
        gFrameClosing = 0;
        Frame::TearDown();
    }

    static LRESULT Command(UINT id) { return SendMessage(gFrameWnd, WM_COMMAND, id, 0); }

    static void Pump() { PumpMessages(); }

    // Presses and releases each key in turn, then dispatches them.
    static void Keys(std::initializer_list<WORD> keys) {
        for (WORD vk : keys) {
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_KEYBOARD;
            in[0].ki.wVk = in[1].ki.wVk = vk;
            in[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, in, sizeof in[0]);
        }
        Pump();
    }

    static LayerRecord* Layer() { return gActiveDocument->currentLayer; }

    // A closed rectangle with one outline in the current layer, on the plane
    // through its four corners.
    static ObjectRecord* AddRectangle(std::initializer_list<Vec3> corners, uint8_t selected = 1) {
        return MakePlainObject(ObjRectangle, 1, corners, selected, Layer());
    }

    static int ObjectCount() {
        int count = 0;
        for (ObjectRecord* o = Layer()->firstObject; o; o = o->next) ++count;
        return count;
    }
};

}  // namespace
