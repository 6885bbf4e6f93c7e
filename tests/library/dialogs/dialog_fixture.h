// A design without windows (its settings and layers) and an owner window
// standing for the frame, which records the commands sent to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialog_driver.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/settings.h"
#include "resources/editor_resources.h"
#include "shell/shell_state.h"
#include "support/design_fixture.h"

// One window class for every test file: the record is shared too.
inline std::vector<WPARAM> gFrameCommands;

inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) gFrameCommands.push_back(wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

namespace {

class DialogTest : public ::testing::Test {
protected:
    DocumentContext document = {};
    DesignSettings* settings = nullptr;
    HWND owner = nullptr;

    void SetUp() override {
        RegisterEditorResources();
        gInstance = PlatformProgramInstance();
        WNDCLASS wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "DialogOwner";
        RegisterClass(&wc);
        owner = CreateWindow("DialogOwner", "Owner", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
        ASSERT_NE(owner, nullptr);
        ShowWindow(owner, SW_SHOWNORMAL);
        gFrameWnd = owner;
        gFrameCommands.clear();
        gMetricMode = 0;
        settings = NewDesignSettings();
        ASSERT_NE(settings, nullptr);
        document.settings = settings;
        gActiveDocument = &document;
        AppendLayer(CreateLayer("Untitled", 1, 1, nullptr));
    }

    void TearDown() override {
        gActiveDocument = &document;
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        gActiveDocument = nullptr;
        std::free(settings);
        DestroyWindow(owner);
        gFrameWnd = nullptr;
        gMetricMode = 0;
    }

public:
    // The defaults of a metric design.
    void UseMetric() {
        gMetricMode = 1;
        InitDesignSettings(settings);
    }

    int Run(int (*opener)(DesignSettings*), std::vector<Action> script) {
        return RunScript(owner, [&] { return opener(settings); }, std::move(script));
    }

    // The settings block, for comparing before and after.
    std::vector<unsigned char> Bytes() const {
        const auto* p = reinterpret_cast<const unsigned char*>(settings);
        return std::vector<unsigned char>(p, p + sizeof(DesignSettings));
    }

    LayerRecord* Layer() { return document.currentLayer; }
};

// The message box shown in a snapshot: its text, or "" when none is shown.
inline std::string BoxText(const Screen& screen) {
    const WindowState* box = ShownWindow(screen, "Carvette");
    if (!box) return "";
    for (const ControlState& c : box->controls)
        if (c.className == "STATIC" && !c.text.empty()) return c.text;
    return "";
}

}  // namespace
