/*
 * Runs the whole program through WinMain inside the test process, then tries the splash, the About
 * box and the bitmap drawing one by one. WinMain and DialogBoxParam return only when the program
 * or dialog has ended, so input is queued beforehand and a message filter records the running
 * state in gSeen for checking afterwards. Time is virtual, which allows tight limits on the
 * splash's duration. Tests that need the data folder change the process's working directory to it
 * first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "library/dib_file.h"
#include "platform/internal/testing.h"
#include "platform/internal/wm.h"
#include "resources/editor_resources.h"
#include "shell/shell_state.h"
#include "shell/splash.h"
#include "shell/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace {

// The environment variable wins. Otherwise the folder is cut out of the compile-time path:
// /src/tests/shell/winmain_test.cpp gives /src/data. That needs a path with something before
// /tests/shell/, since without a match the whole file name is kept.
std::string DataDir() {
    if (const char* source = std::getenv("CARVETTE_SOURCE_DIR")) return std::string(source) + "/data";
    std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/shell/")) + "/data";
}

// Queues a single event, so a full key stroke takes two calls, and a modifier stays down until its
// own release is queued.
void QueueKey(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// What the running program looked like when the main loop read the first
// key of Ctrl+Q, queued before the start.
struct Seen {
    // Also the guard that lets RecordAtFirstKey fill the record once. It is not reset, so a second
    // program run in the same process would record nothing.
    bool frameShown = false;
    DWORD tick = 0;
    std::string exitText;
    std::string caption;
    RECT frame = {};
    int menuItems = 0;
    bool visible = false;
    int documents = 0;  // children of the MDI client
    // The strings describe the last child visited, so they identify the document only together
    // with a count of 1.
    std::string documentClass, documentCaption, firstLayerItem;
    bool documentMaximised = false, firstLayerChecked = false;
};
Seen gSeen;

// Returns false on every path, so the message carries on to the program and recording does not
// disturb the run. Key presses read before gFrameWnd is set are passed over.
bool RecordAtFirstKey(MSG* msg) {
    if (gSeen.frameShown || !gFrameWnd || msg->message != WM_KEYDOWN) return false;
    gSeen.frameShown = true;
    gSeen.tick = GetTickCount();
    char text[128] = "";
    GetMenuString(GetMenu(gFrameWnd), 1, text, sizeof text, MF_BYCOMMAND);
    gSeen.exitText = text;
    GetWindowText(gFrameWnd, text, sizeof text);
    gSeen.caption = text;
    GetWindowRect(gFrameWnd, &gSeen.frame);
    gSeen.menuItems = GetMenuItemCount(GetMenu(gFrameWnd));
    gSeen.visible = IsWindowVisible(gFrameWnd);
    for (HWND c = GetWindow(gMdiClientWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        ++gSeen.documents;
        GetClassName(c, text, sizeof text);
        gSeen.documentClass = text;
        GetWindowText(c, text, sizeof text);
        gSeen.documentCaption = text;
        gSeen.documentMaximised = IsZoomed(c);
    }
    HMENU layers = GetSubMenu(GetSubMenu(GetMenu(gFrameWnd), 3), 10);  // Design, after the child's own item
    GetMenuString(layers, 0, text, sizeof text, MF_BYPOSITION);
    gSeen.firstLayerItem = text;
    // Win32 reports a missing item as -1, which has the MF_CHECKED bit set, so this flag means
    // something only together with the item's text.
    gSeen.firstLayerChecked = (GetMenuState(layers, 0, MF_BYPOSITION) & MF_CHECKED) != 0;
    return false;
}

TEST(Program, StartsShowsItsFrameAfterTheSplashAndEndsOnCtrlQ) {
    ASSERT_EQ(chdir(DataDir().c_str()), 0);
    PlatformAddMessageFilter(RecordAtFirstKey);
    // The order matters: Q must go down while Ctrl is held, and N must come after the shortcut so
    // that it answers the question the shortcut raises.
    QueueKey(VK_CONTROL, false);
    QueueKey('Q', false);
    QueueKey('Q', true);
    QueueKey(VK_CONTROL, true);
    QueueKey('N', false);  // "Add Object to Housmere?"
    DWORD start = GetTickCount();
    char commandLine[] = "";
    int code = WinMain(PlatformProgramInstance(), nullptr, commandLine, SW_SHOWNORMAL);
    EXPECT_EQ(code, 0);
    // Stops here if the filter recorded nothing, as the checks that follow would only compare
    // default values.
    ASSERT_TRUE(gSeen.frameShown);
    EXPECT_GE(gSeen.tick - start, 1000u);  // the splash's second, in virtual time
    EXPECT_LT(gSeen.tick - start, 1100u);
    EXPECT_EQ(gSeen.exitText, "E&xit && Return to Housmere");
    EXPECT_EQ(gSeen.caption, "Carvette - []");  // the maximised child's empty title in brackets
    EXPECT_TRUE(gSeen.visible);
    EXPECT_EQ(gSeen.menuItems, 6 + 4);  // the maximised document's system menu and buttons
    // New opened one maximised, untitled design.
    EXPECT_EQ(gSeen.documents, 1);
    EXPECT_EQ(gSeen.documentClass, "DocumentClass");
    EXPECT_EQ(gSeen.documentCaption, "");
    EXPECT_TRUE(gSeen.documentMaximised);
    EXPECT_EQ(gSeen.firstLayerItem, "Untitled");
    EXPECT_TRUE(gSeen.firstLayerChecked);
    EXPECT_EQ(gSeen.frame.left, 70);
    EXPECT_EQ(gSeen.frame.top, 40);
    // The frame is inset by 70 at the left and right and by 40 at the top and bottom. A 1024 x 768
    // screen would give 884 x 688.
    EXPECT_EQ(gSeen.frame.right - gSeen.frame.left, GetSystemMetrics(SM_CXSCREEN) - 140);
    EXPECT_EQ(gSeen.frame.bottom - gSeen.frame.top, GetSystemMetrics(SM_CYSCREEN) - 80);
    EXPECT_STREQ(gWorkingDir, DataDir().c_str());
    // The settings file is found on the working directory.
    std::string settings = std::string(gWorkingDir) + gIniFileName;
    // The function returns an unsigned value, so the default of -1 would come back as 4294967295.
    // A missing file or key therefore cannot pass for 65535.
    EXPECT_EQ(GetPrivateProfileInt("BackgroundColor", "Blue", -1, settings.c_str()), 65535u);
    EXPECT_EQ(std::string(gHelpFilePath), DataDir() + "\\Moldhlp.HLP");

    // Ctrl+Q ran the exit protocol: No, so the host hears "no update".
    ASSERT_EQ(PlatformHeadlessBroadcasts().size(), 1u);
    EXPECT_EQ(PlatformHeadlessBroadcasts()[0].name, "WORKBENCH CLOSING WITH NO UPDATE");
    EXPECT_FALSE(IsWindow(gFrameWnd));
    WNDCLASS wc;
    // FrameClass is gone once the program has ended, while RenderClass remains registered in the
    // process.
    EXPECT_FALSE(GetClassInfo(PlatformProgramInstance(), "FrameClass", &wc));
    EXPECT_TRUE(GetClassInfo(PlatformProgramInstance(), "RenderClass", &wc));
    PlatformRemoveMessageFilter(RecordAtFirstKey);
}

// Takes one class name in advance, so the program's start-up stops before a frame exists. The exit
// code is 0 as after a normal run, so it cannot tell the two apart and the window checks have to.
TEST(Program, ARegisteredClassNameEndsTheProgramWithCodeZero) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = PlatformProgramInstance();
    wc.lpszClassName = "MiscClass";
    ASSERT_TRUE(RegisterClass(&wc));
    char commandLine[] = "";
    EXPECT_EQ(WinMain(PlatformProgramInstance(), nullptr, commandLine, SW_SHOWNORMAL), 0);
    EXPECT_EQ(gFrameWnd, nullptr);
    EXPECT_EQ(FindWindow("FrameClass", nullptr), nullptr);
}

TEST(Splash, ShowsThePictureForOneSecondOfVirtualTime) {
    ASSERT_EQ(chdir(DataDir().c_str()), 0);
    // WinMain does not run here, so the working directory and the resources are set up by hand
    // before the dialog needs them.
    TakeWorkingDirectory();
    RegisterEditorResources();
    HWND owner = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                              PlatformProgramInstance(), nullptr);
    DWORD start = GetTickCount();
    // No input is queued, so the dialog has to end by itself for this call to return.
    DialogBoxParam(PlatformProgramInstance(), MAKEINTRESOURCE(2000), owner, SplashDlgProc, 0);
    EXPECT_EQ(GetTickCount() - start, 1000u);
    DestroyWindow(owner);
}

// Keys go past the About box; the first mouse press closes it.
void QueueAboutInput() {
    QueueKey(VK_RETURN, false);
    QueueKey(VK_RETURN, true);
    QueueKey(VK_ESCAPE, false);
    QueueKey(VK_ESCAPE, true);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dx = GetSystemMetrics(SM_CXSCREEN) / 2;  // the box is centred on the screen
    in[0].mi.dy = GetSystemMetrics(SM_CYSCREEN) / 2;
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // The press carries no position and lands where the pointer is, so the move to the middle of
    // the screen must come first.
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(2, in, sizeof in[0]);
}

TEST(About, ClosesOnAMousePressOnlyCentredAtThePictureSize) {
    ASSERT_EQ(chdir(DataDir().c_str()), 0);
    TakeWorkingDirectory();
    RegisterEditorResources();
    HWND owner = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                              PlatformProgramInstance(), nullptr);
    QueueAboutInput();
    EXPECT_EQ(DialogBoxParam(PlatformProgramInstance(), MAKEINTRESOURCE(2002), owner, AboutDlgProc, 0), 1);
    // Six events were queued. Had the first Return closed the box, five would still be waiting.
    EXPECT_EQ(PlatformHeadlessPendingInput(), 0u);  // every key was read before the press closed it
    DestroyWindow(owner);
}

// Pixels of the splash picture land 1:1 at the top left of the DC.
TEST(DibFile, DrawsTheBitmapOneToOneAndRejectsDamagedFiles) {
    HWND window = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr, nullptr,
                               PlatformProgramInstance(), nullptr);
    ASSERT_NE(window, nullptr);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir = "/tmp/carvette-dib-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    // A 2 x 2, 24-bit bottom-up bitmap: bottom row red, green; top row blue, white.
    const unsigned char good[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 255, 0, 0, 0,        // bottom row (B, G, R triples, padded)
        255, 0, 0, 255, 255, 255, 0, 0,    // top row
    };
    auto write = [&](const std::string& name, const unsigned char* data, size_t size) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        return dir + "/" + name;
    };
    HDC dc = GetDC(window);
    RECT all = {0, 0, 4, 4};
    // The picture has no black pixel, so black marks what was not drawn. Pixel (2, 0) staying
    // black shows that the 2 x 2 picture was not stretched.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawDibFile(window, dc, write("good.bmp", good, sizeof good).c_str());
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 0));

    // Truncated pixel data, a huge size and a missing file draw nothing.
    unsigned char huge[sizeof good];
    std::memcpy(huge, good, sizeof good);
    // Bytes 18 to 21 hold the width, lowest byte first. FF FF 0F 00 makes 1,048,575 pixels, or
    // over 3 MB for one row, while the file holds 16 bytes of pixels.
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0x0F;
    // The first file keeps 66 of its 70 bytes, so 12 of the 16 pixel bytes its header promises are
    // there. The third stops at byte 20, inside the 54 bytes of headers.
    const std::string bad[] = {write("short.bmp", good, sizeof good - 4), write("huge.bmp", huge, sizeof huge),
                               write("header.bmp", good, 20), dir + "/missing.bmp"};
    for (const std::string& path : bad) {
        // The good picture left blue at (0, 0) and green at (1, 1). Blackening again before each
        // file makes anything that file draws show up.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DrawDibFile(window, dc, path.c_str());
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << path;
        EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0)) << path;
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
    std::string cleanup = "rm -rf " + dir;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

}  // namespace
