// Papyrel itself on a private X server: started in a folder holding
// PRINT3D.BMP, it shows only the print dialog, and OK on the PDF printer gives
// a one-page PDF of the picture, fitted and centred.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "printmgr/bmp_files.h"
#include "printmgr/pdf_files.h"
#include "support/outside_programs.h"
#include "support/xvfb_program.h"

namespace {

using xvfb::Clock;

// Viewable top-level windows: the one named name, and whether one is 220 x 220.
Window FindViewable(Display* x, const char* name, bool* small) {
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width == 220 && a.height == 220) *small = true;
        char* text = nullptr;
        if (XFetchName(x, children[i], &text) && text && std::string(text) == name) found = children[i];
        if (text) XFree(text);
    }
    if (children) XFree(children);
    return found;
}

void SendKey(Display* x, Window w, KeySym sym) {
    for (bool press : {true, false}) xvfb::SendKey(x, w, sym, 0, press);
}

TEST(PapyrelOnX, PrintsThePictureToAPdfFromItsPrintDialog) {
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    // The program sits in the build folder, two above this test program.
    char self[4096] = "";
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string binary(self, size_t(n));
    binary = binary.substr(0, binary.rfind('/'));
    binary = binary.substr(0, binary.rfind('/')) + "/Papyrel";
    ASSERT_EQ(access(binary.c_str(), X_OK), 0) << "Papyrel is not built at " << binary;

    xvfb::Child server;
    const std::string display = xvfb::StartServer(&server);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    bmp::ScratchFolder dir("xvfb");
    bmp::WriteFile(dir.File("PRINT3D.BMP"), bmp::TwoToneFile(400, 300, {0, 0, 255}, {255, 0, 0}));

    std::vector<std::string> env = xvfb::ProgramEnvironment(display);
    env.push_back("LC_ALL=en_US.UTF-8");
    xvfb::Child program;
    ASSERT_TRUE(xvfb::Spawn(&program, {binary}, env, dir.path.c_str()));

    Display* x = XOpenDisplay(display.c_str());
    ASSERT_NE(x, nullptr);
    XSetErrorHandler(xvfb::IgnoreErrors);
    Window dialog = 0;
    bool smallShown = false;
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end && !dialog;) {
        dialog = FindViewable(x, "Print", &smallShown);
        if (!dialog) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(dialog, 0u) << "no print dialog appeared";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    FindViewable(x, "Print", &smallShown);
    EXPECT_FALSE(smallShown) << "the program's own window was shown";

    // The PDF printer is the last entry; its file is Print.pdf in the current folder.
    for (int i = 0; i < 24; ++i) SendKey(x, dialog, XK_Down);
    SendKey(x, dialog, XK_Return);
    int status = -1;
    pid_t done = 0;
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end && done == 0;) {
        done = waitpid(program.pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(x);
    ASSERT_EQ(done, program.pid) << "Papyrel did not end after OK";
    program.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string file = dir.File("Print.pdf");
    EXPECT_EQ(pdf::PdfInfoField(file, "Title"), "3D View");
    EXPECT_EQ(pdf::PdfInfoField(file, "Pages"), "1");

    // At 30 dpi the Letter page is 255 x 330; the picture spans it from row 69 to 260.
    pdf::Picture page = pdf::RenderPage(file, 1, 30);
    ASSERT_EQ(page.width, 255);
    ASSERT_EQ(page.height, 330);
    struct Probe {
        int y;
        bmp::Rgb colour;
    } probes[] = {{40, {255, 255, 255}}, {100, {0, 0, 255}}, {230, {255, 0, 0}}, {290, {255, 255, 255}}};
    for (const Probe& p : probes) {
        // Downscaled by the renderer: within a few steps of the colour.
        bmp::Rgb got = page.At(127, p.y);
        EXPECT_NEAR(got.r, p.colour.r, 8) << "row " << p.y;
        EXPECT_NEAR(got.g, p.colour.g, 8) << "row " << p.y;
        EXPECT_NEAR(got.b, p.colour.b, 8) << "row " << p.y;
    }
}

}  // namespace
