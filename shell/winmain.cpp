// Entry of the editor: start-up, the splash, the first command and the message loop.
#include <cstring>

#include "exchange/print_defaults.h"
#include "model/document.h"
#include "model/text_frames.h"
#include "resources/editor_resources.h"
#include "shell/frame.h"
#include "shell/shell_state.h"
#include "shell/splash.h"
#include "shell/startup.h"

namespace {

// Prepares the editor's globals and window classes, creates a hidden frame and then pumps messages
// until the quit message arrives. The order in WinMain matters: the classes must be registered
// before the frame is created, and the menu loaded before CreateWindow receives it. The first
// command is sent synchronously, so the colour check after it sees whatever design view is active
// once that command has been handled.
const char kColourDepthWarning[] =
    "This software appears best when using High Color 16-bit (65,000) or more colors.  For best "
    "performance, change your Display settings to use High Color 16-bit resolution (65,000 colors).";

// Renames the File menu's exit item; the first popup, or the second when a
// maximised document has put its own items at the front of the bar.
void RewriteExitItem(HWND frame) {
    HMENU bar = GetMenu(frame);
    if (!bar) return;
    // The item count tells the two cases apart: 7 items select popup 0, 8 or more select popup 1.
    HMENU file = GetSubMenu(bar, GetMenuItemCount(bar) < 8 ? 0 : 1);
    // The item keeps command ID 1, so only its text changes. The doubled ampersand shows as one;
    // the single one makes x the access key.
    if (file) ModifyMenu(file, 1, MF_BYCOMMAND | MF_STRING, 1, "E&xit && Return to Housmere");
    DrawMenuBar(frame);
    UpdateWindow(frame);
}

void WarnAboutColourDepth() {
    if (!gActiveDesignView) return;
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(gActiveDesignView, dc);
    if (bits < 9) MessageBox(nullptr, kColourDepthWarning, gAppTitle, MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace

int RunMessageLoop() {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // A message taken by either accelerator table must not be dispatched as well, or one
        // keystroke would act twice.
        if (gMdiClientWnd && TranslateMDISysAccel(gMdiClientWnd, &msg)) continue;
        if (gAccelTable && TranslateAccelerator(gFrameWnd, gAccelTable, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    RegisterEditorResources();
    InitCommonControls();
    gRenderWindowEnabled = 1;
    ParseCommandLine(commandLine);
    gInstance = instance;
    TakeWorkingDirectory();
    std::strcpy(gAppTitle, "Carvette");
    std::strcpy(gIniFileName, "\\Z!PREFS.INI");
    LoadNamedCursors(instance);
    if (!previous && !RegisterWindowClasses(instance)) return 0;
    InitPrintDefaults();
    gAppPalette = CreateAppPalette();
    InstallTextFrameFileHooks();

    gScreenWidth = uint16_t(GetSystemMetrics(SM_CXSCREEN));
    gScreenHeight = uint16_t(GetSystemMetrics(SM_CYSCREEN));
    gMainMenu = LoadMenu(instance, MAKEINTRESOURCE(128));
    gAccelTable = LoadAccelerators(instance, "MdiAccel");

    // Leaves 70 pixels free at each side and 40 above and below: a 1024 by 768 screen gives a
    // frame of 884 by 688.
    gFrameWnd = CreateWindow("FrameClass", "Carvette", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                             70, 40, gScreenWidth - 140, gScreenHeight - 80, nullptr, gMainMenu, instance, nullptr);
    if (!gFrameWnd) return 0;
    // The dialog is modal and runs its own message loop, so the frame is not shown until it
    // closes.
    DialogBoxParam(instance, MAKEINTRESOURCE(2000), gFrameWnd, SplashDlgProc, 0);
    ShowWindow(gFrameWnd, showCommand);
    RewriteExitItem(gFrameWnd);

    SendMessage(gFrameWnd, WM_COMMAND, gCommandLinePath[0] ? 5257 : 2, 0);
    if (gSymBarWnd) {
        SendMessage(gSymBarWnd, WM_SIZE, 0, 0);
        InvalidateRect(gSymBarWnd, nullptr, TRUE);
    }
    WarnAboutColourDepth();

    int exitCode = RunMessageLoop();
    UnregisterWindowClasses(instance);
    return exitCode;
}
