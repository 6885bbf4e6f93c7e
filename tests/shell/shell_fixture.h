// The editor's frame on the headless back end, in a scratch working folder,
// and the record of the boxes and dialogs it shows.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal/testing.h"
#include "platform/internal/wm.h"
#include "resources/editor_resources.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace {

// The message boxes the close protocol shows: what they said, and the keys
// queued to answer them ('Y' and 'N' press their buttons, Esc cancels).
// Boxes and dialogs are recorded when they read their first message.
struct BoxAnswer {
    int shown = 0;
    std::string caption;
    std::vector<std::string> texts;  // texts of the first box's controls
    std::vector<std::string> captions;  // of every box, in order
    std::vector<std::vector<std::string>> allTexts;
};
BoxAnswer gAnswer;

inline BOOL CALLBACK CollectText(HWND child, LPARAM) {
    char text[512] = "";
    GetWindowText(child, text, sizeof text);
    gAnswer.allTexts.back().push_back(text);
    return TRUE;
}

inline bool RecordBoxes(MSG* msg) {
    HWND top = msg->hwnd ? PlatformTopLevelOf(msg->hwnd) : nullptr;
    static HWND seen = nullptr;
    if (!top || top == gFrameWnd || top == seen) return false;
    seen = top;
    char caption[256] = "";
    GetWindowText(top, caption, sizeof caption);
    gAnswer.captions.push_back(caption);
    gAnswer.allTexts.emplace_back();
    EnumChildWindows(top, CollectText, 0);
    if (++gAnswer.shown == 1) {
        gAnswer.caption = caption;
        gAnswer.texts = gAnswer.allTexts.back();
    }
    return false;
}

inline void Answer(std::initializer_list<WORD> keys) {
    // Presses only: a box ends on the press, so a release would stay queued.
    for (WORD vk : keys) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        SendInput(1, &in, sizeof in);
    }
}

inline bool Said(const char* text) {
    return std::find(gAnswer.texts.begin(), gAnswer.texts.end(), text) != gAnswer.texts.end();
}

inline std::vector<std::string> BroadcastNames() {
    std::vector<std::string> names;
    for (const PlatformRecordedBroadcast& b : PlatformHeadlessBroadcasts()) names.push_back(b.name);
    return names;
}

// Dispatches what is queued as the main loop does: MDI keys, accelerators, then the window.
inline void PumpMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (TranslateMDISysAccel(gMdiClientWnd, &msg) || TranslateAccelerator(gFrameWnd, gAccelTable, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class Frame : public ::testing::Test {
protected:
    std::string dir;
    RECT client = {};

    void SetUp() override {
        char tmpl[] = "/tmp/carvette-frame-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        TakeWorkingDirectory();
        RegisterEditorResources();
        gInstance = PlatformProgramInstance();
        gRenderWindowEnabled = 1;
        LoadNamedCursors(gInstance);
        ASSERT_TRUE(RegisterWindowClasses(gInstance));
        gScreenWidth = uint16_t(GetSystemMetrics(SM_CXSCREEN));
        gScreenHeight = uint16_t(GetSystemMetrics(SM_CYSCREEN));
        gMainMenu = LoadMenu(gInstance, MAKEINTRESOURCE(128));
        gFrameWnd = CreateWindow("FrameClass", "Carvette", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 70, 40, gScreenWidth - 140, gScreenHeight - 80, nullptr, gMainMenu, gInstance,
                                 nullptr);
        ASSERT_NE(gFrameWnd, nullptr);
        ShowWindow(gFrameWnd, SW_SHOWNORMAL);
        GetClientRect(gFrameWnd, &client);
        PlatformAddMessageFilter(RecordBoxes);
        gAnswer = BoxAnswer();
    }

    void TearDown() override {
        PlatformRemoveMessageFilter(RecordBoxes);
        EXPECT_EQ(PlatformHeadlessPendingInput(), 0u);  // every answer was read
        if (IsWindow(gFrameWnd)) DestroyWindow(gFrameWnd);
        std::string cleanup = "rm -rf " + dir;
        EXPECT_EQ(std::system(cleanup.c_str()), 0);
    }

    static RECT ChildRect(HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, gFrameWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

}  // namespace
