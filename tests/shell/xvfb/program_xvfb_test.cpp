// Moldrix itself on a private X server: started from data/, it shows its
// splash and then its frame with the menu bar, and ends cleanly on Ctrl+Q.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "model/design_writer.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "platform/internal/testing.h"
#include "support/design_fixture.h"
#include "support/outside_programs.h"
#include "support/xvfb_program.h"

namespace {

using xvfb::BuildDir;
using xvfb::Child;
using xvfb::Clock;
using xvfb::EndsCleanly;
using xvfb::IgnoreErrors;
using xvfb::NameOf;
using xvfb::ProgramEnvironment;
using xvfb::Screenshot;
using xvfb::SendKey;
using xvfb::Spawn;
using xvfb::StartServer;

// A mapped top-level client window with the given name (a final '*' matches
// any ending), 0 when none.
Window FindWindow(Display* x, const char* name, XWindowAttributes* attributes) {
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
        const std::string actual = NameOf(x, children[i]);
        const size_t length = std::strlen(name);
        const bool prefix = length && name[length - 1] == '*';
        if (prefix ? actual.compare(0, length - 1, name, length - 1) == 0 : actual == name) {
            found = children[i];
            *attributes = a;
        }
    }
    if (children) XFree(children);
    return found;
}

// Distinct colours in a strip of the window.
int DistinctColours(Display* x, Window w, int y0, int height, int width) {
    XImage* image = XGetImage(x, w, 0, y0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return 0;
    std::vector<unsigned long> seen;
    for (int y = 0; y < height; ++y)
        for (int px = 0; px < width; ++px) {
            unsigned long p = XGetPixel(image, px, y);
            if (seen.size() < 64 && std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        }
    XDestroyImage(image);
    return int(seen.size());
}

void Key(Display* x, Window w, KeySym sym) {
    SendKey(x, w, sym, 0, true);
    SendKey(x, w, sym, 0, false);
}

void CtrlKey(Display* x, Window w, KeySym sym) {
    SendKey(x, w, XK_Control_L, 0, true);
    SendKey(x, w, sym, ControlMask, true);
    SendKey(x, w, sym, ControlMask, false);
    SendKey(x, w, XK_Control_L, ControlMask, false);
}

// Waits up to 10 s for a mapped top-level window of that name to appear (or go).
bool WaitForName(Display* x, const char* name, bool shown) {
    XWindowAttributes a;
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
        if ((FindWindow(x, name, &a) != 0) == shown) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string SourceDir() {
    std::string file = __FILE__;
    const char* sourceEnv = std::getenv("CARVETTE_SOURCE_DIR");
    return sourceEnv ? sourceEnv : file.substr(0, file.rfind("/tests/shell/"));
}

TEST(ProgramOnX, ShowsSplashThenFrameAndExitsOnCtrlQ) {
    const std::string binary = BuildDir() + "/Moldrix";
    const std::string sourceDir = SourceDir();
    const char* source = sourceDir.c_str();
    if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
    REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");

    Child server;
    std::string display = StartServer(&server);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(display.c_str());
    ASSERT_NE(x, nullptr);
    XSetErrorHandler(IgnoreErrors);

    Child program;
    ASSERT_TRUE(Spawn(&program, {binary}, ProgramEnvironment(display), (std::string(source) + "/data").c_str()));

    // The splash (506 x 356, the picture) comes first, then the frame.
    bool splashSeen = false;
    Window frame = 0;
    XWindowAttributes attributes = {};
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end && !frame;) {
        Window root = DefaultRootWindow(x), parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x, root, &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && a.width == 506 &&
                a.height == 356 && DistinctColours(x, children[i], 20, 200, 380) > 8)
                splashSeen = true;
        }
        if (children) XFree(children);
        frame = FindWindow(x, "Carvette*", &attributes);
        if (!frame) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(splashSeen);
    ASSERT_NE(frame, 0u) << "no frame window named Carvette";
    EXPECT_EQ(attributes.width, 1024 - 140);
    // The menu bar draws its titles across the top of the frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(DistinctColours(x, frame, 0, 18, 300), 1);

    CtrlKey(x, frame, XK_q);
    // New opened a design at the start, so the host is asked about it.
    ASSERT_TRUE(WaitForName(x, "Exit & Return to Housmere", true));
    Key(x, frame, XK_n);

    EXPECT_TRUE(EndsCleanly(&program)) << "Moldrix did not end cleanly after Ctrl+Q";
    XCloseDisplay(x);
}

// Waits for the window of that name, lets it paint and takes the screenshot.
bool ShownAs(Display* x, const char* name, const std::string& shot) {
    if (!WaitForName(x, name, true)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot(x, shot);
    return true;
}

// A scratch copy of the data folder's settings file and splash picture; empty on failure.
std::string MakeDataCopy() {
    char folder[] = "/tmp/carvette-xvfb-data-XXXXXX";
    if (!mkdtemp(folder)) return "";
    const std::string data = folder;
    const std::string copy = "cp '" + SourceDir() + "/data/Z!PREFS.INI' '" + SourceDir() + "/data/Z!MD.ZSI' " + data;
    return std::system(copy.c_str()) == 0 ? data : "";
}

// A private X server, a connection to it and Moldrix started in a folder;
// the program goes first when the session ends.
struct Session {
    Child server;
    Display* x = nullptr;
    Child program;
    ~Session() {
        if (x) XCloseDisplay(x);
    }
};

bool StartSession(Session* session, const std::string& binary, const std::string& folder) {
    const std::string display = StartServer(&session->server);
    if (display.empty()) return false;
    session->x = XOpenDisplay(display.c_str());
    if (!session->x) return false;
    XSetErrorHandler(IgnoreErrors);
    return Spawn(&session->program, {binary}, ProgramEnvironment(display), folder.c_str());
}

// The file commands as a user meets them, in a copy of the data folder.
TEST(ProgramOnX, SavesClosesAndReopensADesign) {
    const std::string binary = BuildDir() + "/Moldrix";
    const std::string zobdump = BuildDir() + "/tools/zobdump/zobdump";
    if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
    REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
    const std::string data = MakeDataCopy();
    ASSERT_FALSE(data.empty());
    Session session;
    ASSERT_TRUE(StartSession(&session, binary, data)) << "Xvfb or Moldrix did not start";
    Display* x = session.x;
    Child& program = session.program;

    // An empty, untitled design in the frame.
    XWindowAttributes a;
    ASSERT_TRUE(ShownAs(x, "Carvette - []", "1-empty-design"));
    Window frame = FindWindow(x, "Carvette - []", &a);

    CtrlKey(x, frame, XK_s);
    ASSERT_TRUE(ShownAs(x, "Save As", "2-save-as"));
    Key(x, frame, XK_Return);
    ASSERT_TRUE(ShownAs(x, "Carvette - [Design1.ZOB]", "3-saved"));
    const std::string saved = data + "/Design1.ZOB";
    ASSERT_EQ(access(saved.c_str(), R_OK), 0);
    if (access(zobdump.c_str(), X_OK) == 0) {
        EXPECT_EQ(std::system(("'" + zobdump + "' '" + saved + "' >/dev/null").c_str()), 0);
    }

    // Close asks, titled with the design's caption; No leaves no design.
    CtrlKey(x, frame, XK_w);
    ASSERT_TRUE(ShownAs(x, "Design1.ZOB", "4-close-question"));
    Key(x, frame, XK_n);
    ASSERT_TRUE(ShownAs(x, "Carvette", "5-no-design"));
    // A design command now offers a new design.
    CtrlKey(x, frame, XK_a);
    ASSERT_TRUE(WaitForName(x, "Carvette", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Window question = 0;
    for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end && !question;) {
        Window root = DefaultRootWindow(x), parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x, root, &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i)  // the box has the frame's name but not its size
            if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
                NameOf(x, children[i]) == "Carvette" && a.width < 1024 - 140)
                question = children[i];
        if (children) XFree(children);
    }
    ASSERT_NE(question, 0u) << "no question about a new design";
    Screenshot(x, "6-new-design-question");
    Key(x, frame, XK_n);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // Open lists the saved design: the file list, its first file, Enter.
    CtrlKey(x, frame, XK_o);
    ASSERT_TRUE(WaitForName(x, "Open", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (KeySym key : {XK_Tab, XK_Down}) {
        Key(x, frame, key);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    Screenshot(x, "7-open");
    Key(x, frame, XK_Return);
    EXPECT_TRUE(ShownAs(x, "Carvette - [Design1.ZOB]", "8-reopened"));

    CtrlKey(x, frame, XK_q);
    ASSERT_TRUE(WaitForName(x, "Exit & Return to Housmere", true));
    Key(x, frame, XK_n);
    EXPECT_TRUE(EndsCleanly(&program)) << "Moldrix did not end cleanly";
    EXPECT_EQ(std::system(("rm -rf " + data).c_str()), 0);
}

}  // namespace

void AltKey(Display* x, Window w, KeySym sym) {
    SendKey(x, w, XK_Alt_L, 0, true);
    SendKey(x, w, sym, Mod1Mask, true);
    SendKey(x, w, sym, Mod1Mask, false);
    SendKey(x, w, XK_Alt_L, Mod1Mask, false);
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The x of the first point of the design file, as zobdump prints it.
float FirstPointX(const std::string& zobdump, const std::string& path) {
    FILE* out = popen(("'" + zobdump + "' '" + path + "'").c_str(), "r");
    if (!out) return NAN;
    std::string json;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) json.append(buffer, n);
    pclose(out);
    const size_t at = json.find("\"position\":[");
    return at == std::string::npos ? NAN : std::strtof(json.c_str() + at + 12, nullptr);
}

// A design of one closed rectangle on the floor, written by the model.
bool WriteRectangleDesign(const std::string& path) {
    DocumentContext document = {};
    document.settings = NewDesignSettings();
    document.firstLayer = document.currentLayer = CreateLayer("Untitled", 1, 1, nullptr);
    if (!document.settings || !document.firstLayer) return false;
    gActiveDocument = &document;
    MakePlainObject(ObjRectangle, 1, {{0, 0, 0}, {40, 0, 0}, {40, 0, 30}, {0, 0, 30}}, 0, document.firstLayer);
    const bool written = WriteDesignFile(path.c_str());
    gActiveDocument = nullptr;
    return written;
}

// The edit and view commands as a user meets them: select, look at the Edit
// menu, nudge, save, switch to the top view and look at the View menu.
TEST(ProgramOnX, SelectsNudgesAndSwitchesTheView) {
    const std::string binary = BuildDir() + "/Moldrix";
    const std::string zobdump = BuildDir() + "/tools/zobdump/zobdump";
    if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
    if (access(zobdump.c_str(), X_OK) != 0) GTEST_SKIP() << "zobdump is not built at " << zobdump;
    REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
    const std::string data = MakeDataCopy();
    ASSERT_FALSE(data.empty());
    const std::string design = data + "/Chair.ZOB";
    ASSERT_TRUE(WriteRectangleDesign(design));
    const float x0 = FirstPointX(zobdump, design);
    ASSERT_EQ(x0, 0.0f);

    Session session;
    ASSERT_TRUE(StartSession(&session, binary, data)) << "Xvfb or Moldrix did not start";
    Display* x = session.x;
    Child& program = session.program;
    XWindowAttributes a;
    ASSERT_TRUE(ShownAs(x, "Carvette - []", "edit-0-started"));
    Window frame = FindWindow(x, "Carvette - []", &a);

    // Open closes the empty design first, which asks to save it: No.
    CtrlKey(x, frame, XK_o);
    Pause(500);
    Screenshot(x, "edit-0-save-question");
    Key(x, frame, XK_n);
    ASSERT_TRUE(WaitForName(x, "Open", true));
    Pause(300);
    for (KeySym key : {XK_Tab, XK_Down}) {
        Key(x, frame, key);
        Pause(150);
    }
    Key(x, frame, XK_Return);
    ASSERT_TRUE(ShownAs(x, "Carvette - [Chair.ZOB]", "edit-1-opened"));

    // Everything selected: Cut, Copy, Clear and Revolve are offered.
    CtrlKey(x, frame, XK_a);
    Pause(200);
    AltKey(x, frame, XK_e);
    Pause(400);
    Screenshot(x, "edit-2-edit-menu");
    Key(x, frame, XK_Escape);
    Key(x, frame, XK_Escape);
    Pause(200);

    // Right arrow nudges the selection; Save writes it.
    Key(x, frame, XK_Right);
    Pause(200);
    CtrlKey(x, frame, XK_s);
    Pause(800);
    const float step = DisplayToModel(1.0f, NewDesignSettings(), 0);
    EXPECT_NEAR(std::fabs(FirstPointX(zobdump, design) - x0), step, 1e-3) << "moved by the nudge distance";

    // View > 2D View > Top, then the View menu with its checks.
    AltKey(x, frame, XK_v);
    Pause(300);
    Key(x, frame, XK_2);
    Pause(300);
    Key(x, frame, XK_t);
    Pause(500);
    Screenshot(x, "edit-3-top-view");
    AltKey(x, frame, XK_v);
    Pause(300);
    Key(x, frame, XK_2);
    Pause(400);
    Screenshot(x, "edit-4-view-menu-top-checked");
    Key(x, frame, XK_Escape);
    Pause(200);
    Key(x, frame, XK_q);  // 3D Final &Quality
    Pause(400);
    Screenshot(x, "edit-5-final-quality-menu");
    for (int i = 0; i < 3; ++i) {  // the submenu, the popup, the menu bar
        Key(x, frame, XK_Escape);
        Pause(150);
    }

    // A key the menus took while they were still closing leaves one open: leave
    // it and ask again.
    bool asked = false;
    for (int attempt = 0; attempt < 5 && !asked; ++attempt) {
        if (attempt) {
            Key(x, frame, XK_Escape);
            Pause(300);
        }
        CtrlKey(x, frame, XK_q);
        asked = WaitForName(x, "Exit & Return to Housmere", true);
    }
    ASSERT_TRUE(asked);
    Key(x, frame, XK_n);
    EXPECT_TRUE(EndsCleanly(&program)) << "Moldrix did not end cleanly";
    EXPECT_EQ(std::system(("rm -rf " + data).c_str()), 0);
}
