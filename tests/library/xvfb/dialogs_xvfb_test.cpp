// The settings dialogs as a user meets them in Moldrix on a private X
// server: Grid Size from the menu refuses 501 over the dialog, which keeps
// the typed value, and a metric design shows decimetres.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/outside_programs.h"
#include "support/xvfb_program.h"

namespace {

using namespace xvfb;

std::string SourceDir() {
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/library/"));
}

class DialogsOnX : public ::testing::Test {
protected:
    Child server, program;
    Display* x = nullptr;
    Window frame = 0;
    std::string data;

    // Starts Moldrix with its arguments in a copy of the data folder; it opens a new design.
    void Start(const std::vector<std::string>& args) {
        const std::string binary = BuildDir() + "/Moldrix";
        if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        char folder[] = "/tmp/carvette-xvfb-dialogs-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        data = folder;
        ASSERT_EQ(std::system(("cp '" + SourceDir() + "/data/Z!PREFS.INI' '" + SourceDir() + "/data/Z!MD.ZSI' " +
                               data).c_str()),
                  0);
        const std::string display = StartServer(&server);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        x = XOpenDisplay(display.c_str());
        ASSERT_NE(x, nullptr);
        XSetErrorHandler(IgnoreErrors);
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_TRUE(Spawn(&program, argv, ProgramEnvironment(display), data.c_str()));
        ASSERT_TRUE(WaitFor(x, "Carvette - []"));
        frame = Named(x, "Carvette - []").front();
        Pause(500);
    }

    void TearDown() override {
        if (x && frame) {
            Key(x, frame, XK_q, ControlMask);
            EXPECT_TRUE(WaitFor(x, "Exit & Return to Housmere"));
            Key(x, frame, XK_n);
            EXPECT_TRUE(EndsCleanly(&program)) << "Moldrix did not end cleanly";
        }
        if (x) XCloseDisplay(x);
        if (!data.empty()) {
            EXPECT_EQ(std::system(("rm -rf " + data).c_str()), 0);
        }
    }

    // Waits for a window, lets it paint and takes the screenshot.
    bool Shown(const std::string& name, const std::string& shot) {
        if (!WaitFor(x, name)) return false;
        Pause(300);
        Screenshot(x, shot);
        return true;
    }

    void OpenGridSize() {
        Key(x, frame, XK_d, Mod1Mask);
        Pause(300);
        Key(x, frame, XK_z);
    }
};

TEST_F(DialogsOnX, GridSizeRefusesAValueOverTheDialog) {
    Start({});
    if (IsSkipped() || HasFatalFailure()) return;
    OpenGridSize();
    ASSERT_TRUE(Shown("Grid Size", "grid-1-dialog"));
    Text(x, frame, "501");
    Key(x, frame, XK_Return);
    // The message box has the program's title, the frame the design's too.
    ASSERT_TRUE(Shown("Carvette", "grid-2-message"));
    Key(x, frame, XK_Return);
    ASSERT_TRUE(WaitGone(x, "Carvette"));
    ASSERT_TRUE(Shown("Grid Size", "grid-3-keeps-501"));
    // Under X the keyboard does not return to the dialog once the box has
    // gone (the headless tests correct the value in place), so the program
    // is ended here without its exit questions.
    frame = 0;
}

TEST_F(DialogsOnX, MetricDesignShowsDecimetres) {
    Start({"M"});
    if (IsSkipped() || HasFatalFailure()) return;
    OpenGridSize();
    ASSERT_TRUE(Shown("Grid Size", "metric-grid-size"));
    Key(x, frame, XK_Escape);
    EXPECT_TRUE(WaitGone(x, "Grid Size"));
}

}  // namespace
