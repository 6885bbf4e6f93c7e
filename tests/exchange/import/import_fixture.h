// A document with a current layer and a design view, the filters' folder as
// the program folder, and a watcher that reads and answers message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/filter_import.h"
#include "model/file/file_fixture.h"
#include "model/globals.h"
#include "support/design_fixture.h"
#include "platform/internal/kernel.h"
#include "support/send_input.h"

struct ShownBox {
    std::string caption;
    std::string text;  // every child's text, joined by '|'
};

// While alive, every message box that comes up is recorded and answered
// with Enter.
class BoxWatcher {
public:
    BoxWatcher() {
        boxes_ = &shown;
        helper_ = CreateTestView();
        SetTimer(helper_, 1, 5, OnTimer);
    }
    ~BoxWatcher() {
        KillTimer(helper_, 1);
        DestroyWindow(helper_);
        boxes_ = nullptr;
    }
    std::vector<ShownBox> shown;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        HWND box = GetActiveWindow();
        if (!box || !boxes_ || box == gActiveDesignView) return;
        char buffer[512] = "";
        GetWindowText(box, buffer, sizeof buffer);
        ShownBox seen{buffer, ""};
        EnumChildWindows(
            box,
            [](HWND child, LPARAM text) -> BOOL {
                char part[512] = "";
                GetWindowText(child, part, sizeof part);
                *reinterpret_cast<std::string*>(text) += std::string(part) + "|";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen.text));
        if (!boxes_->empty() && boxes_->back().caption == seen.caption && boxes_->back().text == seen.text &&
            pressedFor_ == box)
            return;  // the Enter is on its way
        boxes_->push_back(seen);
        pressedFor_ = box;
        SendKeyInput(VK_RETURN, false);
        SendKeyInput(VK_RETURN, true);
    }
    static inline std::vector<ShownBox>* boxes_ = nullptr;
    static inline HWND pressedFor_ = nullptr;
    HWND helper_ = nullptr;
};

class ImportTest : public OneLayerDesignTest {
protected:
    void SetUp() override {
        OneLayerDesignTest::SetUp();
        std::snprintf(gAppTitle, sizeof gAppTitle, "%s", "Carvette");
        // The filters lie beside the programs, one folder above the tests.
        const std::string output = CARVETTE_TEST_OUTPUT_DIR;
        PlatformSetProgramFolder(output.substr(0, output.rfind('/')).c_str());
        gImportKind = 0;
    }

    static std::string Fixture(const char* name) {
        return std::string(CARVETTE_TEST_SOURCE_DIR) + "/tests/exchange/import/fixtures/" + name;
    }

    std::vector<ObjectRecord*> Objects() const {
        std::vector<ObjectRecord*> all;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) all.push_back(o);
        return all;
    }
};
