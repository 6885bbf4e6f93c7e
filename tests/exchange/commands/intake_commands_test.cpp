// Import Flatwick (5251) sent to the frame: a damaged file, chosen in the
// real dialog, leaves the design as it was and shows one box saying why.
// (Place Design Item's dialog has no template, so it never opens.)
#include <gtest/gtest.h>

#include <fstream>

#include "shell/command_fixture.h"

namespace {

std::string gChosenName;
std::string gDialogTitle;
std::vector<std::string> gBoxes;  // caption and texts of each box, joined by '|'

// Answers the open dialog from a timer with gChosenName and OK, then any
// box with OK.
void AnswerFromTimer() {
    SetTimer(gFrameWnd, 78, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND window = GetActiveWindow();
        if (!window || window == gFrameWnd) return;
        if (GetDlgItem(window, edt1)) {
            char title[64] = "";
            GetWindowText(window, title, sizeof title);
            gDialogTitle = title;
            SetDlgItemText(window, edt1, gChosenName.c_str());
        } else {
            char caption[128] = "";
            GetWindowText(window, caption, sizeof caption);
            std::string seen = caption;
            EnumChildWindows(
                window,
                [](HWND child, LPARAM text) -> BOOL {
                    char part[256] = "";
                    GetWindowText(child, part, sizeof part);
                    *reinterpret_cast<std::string*>(text) += std::string("|") + part;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen));
            gBoxes.push_back(seen);
        }
        SendMessage(window, WM_COMMAND, IDOK, 0);
    });
}

class IntakeCommands : public Workbench {};

TEST_F(IntakeCommands, DamagedFilesLeaveTheDesignAndShowOneBox) {
    struct Case {
        UINT command;
        const char* file;
        const char* dialogTitle;
        const char* caption;
        const char* text;
    } cases[] = {
        {5251, "cut.QDW", "Import Flatwick...", "Import Error", "This file contains invalid data."},
    };
    AddRectangle({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 0);
    for (const Case& c : cases) {
        // A magic, a version and then nothing: no end tag.
        std::ofstream(dir + "/" + c.file, std::ios::binary) << std::string("\0\0\x27\x10\0\2", 6);
        gChosenName = c.file;
        gBoxes.clear();
        AnswerFromTimer();
        Command(c.command);
        KillTimer(gFrameWnd, 78);
        Pump();
        EXPECT_EQ(ObjectCount(), 1) << c.file;
        EXPECT_EQ(gDialogTitle, c.dialogTitle);
        ASSERT_EQ(gBoxes.size(), 1u) << c.file;
        EXPECT_EQ(gBoxes[0].substr(0, gBoxes[0].find('|')), c.caption);
        EXPECT_NE(gBoxes[0].find(std::string("|") + c.text), std::string::npos) << gBoxes[0];
    }
}

}  // namespace
