// Internal view of the window manager, for the rest of the layer (controls,
// menus, dialogs, MDI, the back ends). Not for the system's code.
#pragma once

#include "platform/types.h"
#include "platform/user.h"
#include "platform/internal/surface.h"

#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Records

struct PlatformWindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;        // empty when none (or a numbered menu, see menuId)
    WORD menuId = 0;             // numbered class menu, 0 when none
    std::vector<LONG_PTR> extra; // class extra bytes, in pointer-sized slots
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    ATOM atom = 0;
    bool layerClass = false;     // registered by the layer itself (controls, dialogs)
};

// Cursors and icons. System cursors carry their IDC_ number; resource cursors
// (built by the resource loader) carry an ARGB image with its hot spot.
struct HICON__ {
    int systemId = 0;
    int width = 0;
    int height = 0;
    POINT hotSpot{0, 0};
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
    bool isIcon = false;
    bool shared = true;            // system and resource cursors are never freed
};

struct PlatformBackendWindow;  // owned by the back end

// The window record. Rectangles: `rect` is relative to the parent's client
// origin (the screen for top-level windows); `client` is the client area
// relative to the window's own top-left corner.
struct HWND__ {
    uint32_t magic = 0;
    PlatformWindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;           // null for top-level windows
    HWND owner = nullptr;            // top-level owner of a popup or overlapped window
    std::vector<HWND> children;      // z-order, topmost first
    RECT rect{0, 0, 0, 0};
    RECT client{0, 0, 0, 0};
    std::string text;
    UINT_PTR id = 0;                 // child id (the hMenu argument of a child)
    HMENU menu = nullptr;            // menu bar of a top-level window
    HINSTANCE instance = nullptr;
    std::vector<LONG_PTR> extra;     // window extra bytes, in pointer-sized slots
    LONG_PTR userData = 0;
    HFONT font = nullptr;            // WM_SETFONT of windows that keep no font themselves

    // Painting state, in client coordinates.
    bool hasUpdate = false;
    RECT update{0, 0, 0, 0};
    bool eraseNeeded = false;
    bool frameNeeded = false;        // non-client parts to repaint
    bool internalPaint = false;
    bool inPaint = false;
    bool redrawOff = false;          // WM_SETREDRAW FALSE

    // Top-level windows own a surface of their whole window rectangle.
    std::vector<uint32_t> pixels;
    PlatformSurface surface{nullptr, 0, 0};
    PlatformBackendWindow* native = nullptr;

    bool created = false;            // WM_NCCREATE/WM_CREATE returned success
    bool destroying = false;
    bool maximized = false;
    bool minimized = false;
    RECT restoreRect{0, 0, 0, 0};    // rectangle before maximising
    HWND lastActiveChild = nullptr;  // focus to restore when the top-level window activates
    void* ui = nullptr;              // private record of the UI code (MDI, dialogs, controls)
};

PlatformWindowClass* PlatformFindClass(const char* name);
// True for a live window handle.
bool PlatformIsWindow(HWND hwnd);
// Top-level windows in z-order, topmost first.
const std::vector<HWND>& PlatformTopLevelWindows();
// The top-level window containing hwnd (itself for a top-level window).
HWND PlatformTopLevelOf(HWND hwnd);
// Whole-window rectangle and client rectangle in screen coordinates.
RECT PlatformWindowScreenRect(HWND hwnd);
RECT PlatformClientScreenRect(HWND hwnd);
// Visible and not hidden by a hidden ancestor.
bool PlatformIsShown(HWND hwnd);

// ---------------------------------------------------------------------------
// Non-client hooks of the UI code (menu bar, MDI child caption and borders,
// window scroll bars). Each hook may be null.
struct PlatformNonClientHooks {
    // Height of the strip at the top of a window that a menu bar claims (0 when none),
    // given the window's whole width.
    int (*menuBarHeight)(HWND hwnd, int windowWidth) = nullptr;
    // Adjusts the default client insets of a window (left, top, right, bottom
    // thicknesses inside the window rectangle) for parts the UI code draws,
    // such as the caption of an MDI child. Return false to keep the defaults.
    bool (*clientInsets)(HWND hwnd, RECT* insets) = nullptr;
    // Paints the non-client parts on a whole-window DC (after the default border).
    void (*paint)(HWND hwnd, HDC windowDC) = nullptr;
    // Hit test of a screen point inside hwnd's window rectangle; HTNOWHERE leaves it to the default.
    LRESULT (*hitTest)(HWND hwnd, POINT screen) = nullptr;
    // A non-client mouse message the default handling passes on (menu bar clicks,
    // caption buttons, scroll bars); return true when handled.
    bool (*mouse)(HWND hwnd, UINT msg, WPARAM hitTest, POINT screen) = nullptr;
    // WM_SYSCOMMAND reaching the default handling (SC_KEYMENU for the menu bar,
    // with the character in lParam, 0 for Alt or F10 alone); return true when handled.
    bool (*sysCommand)(HWND hwnd, WPARAM command, LPARAM lParam) = nullptr;
    // A window is being freed: release what the UI code keeps for it (its system menu).
    void (*windowFreed)(HWND hwnd) = nullptr;
};
extern PlatformNonClientHooks gPlatformNonClientHooks;

// Recomputes the client area after a change of style, menu bar or scroll bars,
// sends WM_SIZE when it changed, and repaints the frame.
void PlatformRecalcNonClient(HWND hwnd);

// ---------------------------------------------------------------------------
// Message routing hooks
// A message filter sees every message GetMessage / PeekMessage(PM_REMOVE) is about
// to return (menu tracking, tooltips); returning true swallows the message.
typedef bool (*PlatformMessageFilter)(MSG* msg);
void PlatformAddMessageFilter(PlatformMessageFilter filter);
void PlatformRemoveMessageFilter(PlatformMessageFilter filter);

// Runs a nested message loop (GetMessage, preTranslate, TranslateMessage,
// DispatchMessage) until *done becomes true. The owner (when given) is disabled
// for the duration and re-enabled afterwards. preTranslate may be null; when it
// returns true the message is not dispatched (IsDialogMessage). Returns false when
// WM_QUIT ended the loop; the quit is posted again for the outer loop.
bool PlatformRunModalLoop(HWND owner, const bool* done, bool (*preTranslate)(MSG* msg, void* context),
                          void* context);

// Resource hooks of the resource loader: cursors and icons a program names.
extern HCURSOR (*gPlatformLoadCursorResource)(HINSTANCE instance, LPCSTR name);
extern HICON (*gPlatformLoadIconResource)(HINSTANCE instance, LPCSTR name);

// The name a registered message was registered with, empty for other ids.
std::string PlatformRegisteredMessageName(UINT msg);

// ---------------------------------------------------------------------------
// Input from a back end. Screen coordinates; the window manager routes each
// event (capture, hit testing, focus), keeps the key state and synthesises
// double-clicks.
enum PlatformMouseButton { kPlatformButtonLeft, kPlatformButtonRight, kPlatformButtonMiddle };
void PlatformInputMouseMove(POINT screen, DWORD time);
void PlatformInputMouseButton(PlatformMouseButton button, bool down, POINT screen, DWORD time);
void PlatformInputMouseWheel(int delta, POINT screen, DWORD time);
void PlatformInputKey(WORD vk, bool down, DWORD time);
void PlatformInputChar(char ch, DWORD time);
// The desktop asked to close a top-level window (sends WM_SYSCOMMAND SC_CLOSE).
void PlatformInputClose(HWND top);
// The desktop resized or moved a top-level window (screen rectangle of the whole window).
void PlatformInputWindowRect(HWND top, const RECT& screen);
// The desktop exposed part of a top-level window (surface coordinates).
void PlatformInputExpose(HWND top, const RECT& rect);
// The application gained or lost the keyboard focus of the desktop: top is the
// window that became active, or null when another application did. Losing it
// releases every button and key, so polling loops end.
void PlatformInputActivate(HWND top);
// The back end lost its mouse grab: buttons read up, capture is released.
void PlatformInputLostCapture();
// The current cursor position the layer believes in.
POINT PlatformCursorPos();
