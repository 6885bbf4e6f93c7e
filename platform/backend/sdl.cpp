// The SDL2 display back end: one SDL window per top-level window of the layer,
// showing that window's surface; native input goes to the layer's input state.
#include "platform/backend/backend.h"
#include "platform/internal/wm.h"
#include "platform/kernel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>

// Xlib last: its macros (None, Bool, Status...) must not reach the layer's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <SDL_syswm.h>

struct PlatformBackendWindow {
    SDL_Window* window = nullptr;
    HWND top = nullptr;
    bool popup = false;  // menus and tooltips: never focused, no decoration
    // Changes not yet shown, and when the window was last brought up to date.
    bool hasPending = false;
    RECT pending{0, 0, 0, 0};
    Uint32 lastFlush = 0;
    // The X window that held the keyboard when this one was shown.
    unsigned long focusBefore = 0;
};

namespace {

std::map<Uint32, PlatformBackendWindow*> gSdlWindows;  // by SDL window id
// Native cursors by their image (loading a cursor resource twice gives two
// handles of one picture) and system cursors by number. Never freed, as the
// layer's cursors are not.
std::map<std::string, SDL_Cursor*> gSdlCursors;
bool gSdlFocusLost = false;
Display* gAnnounceDisplay = nullptr;

PlatformBackendWindow* NativeOf(Uint32 windowId) {
    auto it = gSdlWindows.find(windowId);
    return it == gSdlWindows.end() ? nullptr : it->second;
}

bool IsPopupWindow(HWND top) {
    return (top->style & WS_POPUP) && (top->style & WS_CAPTION) != WS_CAPTION;
}

bool IsClass(HWND top, const char* name) { return top->cls && strcasecmp(top->cls->name.c_str(), name) == 0; }

bool IsTooltip(HWND top) { return IsClass(top, "tooltips_class32"); }

// Menus and tooltips never take the keyboard.
bool NeverFocused(HWND top) { return IsTooltip(top) || IsClass(top, "#32768"); }

// Copies a rectangle of the layer's surface (0x00RRGGBB) to the window and shows it.
void PresentRect(PlatformBackendWindow* native, RECT rect) {
    HWND top = native->top;
    SDL_Surface* target = SDL_GetWindowSurface(native->window);
    if (!target || !top->surface.pixels) return;
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>({rect.right, top->surface.width, target->w});
    rect.bottom = std::min<LONG>({rect.bottom, top->surface.height, target->h});
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const uint32_t* src = top->surface.pixels + size_t(rect.top) * top->surface.width + rect.left;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    uint8_t* dst = static_cast<uint8_t*>(target->pixels) + size_t(rect.top) * target->pitch +
                   size_t(rect.left) * target->format->BytesPerPixel;
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, src, top->surface.width * 4, target->format->format,
                      dst, target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_Rect r{int(rect.left), int(rect.top), width, height};
    SDL_UpdateWindowSurfaceRects(native->window, &r, 1);
}

void PresentAll(PlatformBackendWindow* native) {
    native->hasPending = false;
    native->lastFlush = SDL_GetTicks();
    PresentRect(native, RECT{0, 0, native->top->surface.width, native->top->surface.height});
}

void FlushPending(PlatformBackendWindow* native) {
    if (!native->hasPending) return;
    native->hasPending = false;
    native->lastFlush = SDL_GetTicks();
    PresentRect(native, native->pending);
}

void FlushAllPending() {
    for (auto& entry : gSdlWindows) FlushPending(entry.second);
}

// A protocol error on a window that went away meanwhile (SDL's own wake-up
// events among them) is reported and survived; Xlib's default would end the
// process. A lost connection still ends it.
int ReportXError(Display* dpy, XErrorEvent* e) {
    char text[128] = "";
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d.%d, resource 0x%lx)\n", text, int(e->request_code),
                 int(e->minor_code), e->resourceid);
    return 0;
}

bool SdlStart(std::string* error) {
    // A desktop program, not a game: keep the desktop's compositor running.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing goes through WM_CLOSE; an interrupt from the terminal keeps ending the process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Window surfaces in plain memory: an OpenGL framebuffer of SDL's would
    // share Mesa's current-context dispatch with the WGL layer's OSMesa
    // contexts, and the two would draw into each other.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL could not open the display: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) XSetErrorHandler(ReportXError);
    SDL_StartTextInput();
    return true;
}

void SdlOpenWindow(HWND top, const RECT& screen) {
    const int width = std::max<int>(screen.right - screen.left, 1);
    const int height = std::max<int>(screen.bottom - screen.top, 1);
    if (PlatformBackendWindow* native = top->native) {
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(native->window, &w, &h);
        SDL_GetWindowPosition(native->window, &x, &y);
        if (w != width || h != height) SDL_SetWindowSize(native->window, width, height);
        if (x != screen.left || y != screen.top) SDL_SetWindowPosition(native->window, screen.left, screen.top);
        PresentAll(native);
        return;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    bool popup = IsPopupWindow(top);
    if (popup) flags |= IsTooltip(top) ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU;
    else if ((top->style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (top->style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(top->text.c_str(), screen.left, screen.top, width, height, flags);
    if (!window) {
        SDL_Log("SDL could not create a window: %s", SDL_GetError());
        return;
    }
    auto* native = new PlatformBackendWindow;
    native->window = window;
    native->top = top;
    native->popup = popup;
    top->native = native;
    gSdlWindows[SDL_GetWindowID(window)] = native;
    // Dialogs and message boxes stay above their owner (a transient window under X11).
    if (!popup && top->owner && top->owner->native) SDL_SetWindowModalFor(window, top->owner->native->window);
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The X connection and window behind an SDL window; false off X11.
bool XWindowOf(SDL_Window* window, Display** dpy, Window* xwin) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *dpy = info.info.x11.display;
    *xwin = info.info.x11.window;
    return true;
}

// Hands the X input focus to `to` when `from` holds it; a `to` gone or unmapped
// meanwhile is no error.
void MoveFocusAway(SDL_Window* from, Window to, int revert) {
    Display* dpy = nullptr;
    Window xwin = 0, now = 0;
    int nowRevert = 0;
    if (!XWindowOf(from, &dpy, &xwin) || to == xwin) return;
    XGetInputFocus(dpy, &now, &nowRevert);
    if (now != xwin) return;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XSetInputFocus(dpy, to, revert, CurrentTime);
    XSync(dpy, False);
    XSetErrorHandler(previous);
}

// A window is going away. Without a desktop window manager nothing would give
// the keyboard a window again: when it had it, it goes to the owner, which the
// layer activates next, as a window manager would.
// A window without an owner (a message box of no window) gives it back to the
// window of ours that had it before it was shown.
void PassFocusToOwner(HWND top) {
    Display* dpy = nullptr;
    Window ownerWin = 0;
    if (!top->native) return;
    if (top->owner && top->owner->native && XWindowOf(top->owner->native->window, &dpy, &ownerWin)) {
        MoveFocusAway(top->native->window, ownerWin, RevertToParent);
        return;
    }
    if (top->owner || !top->native->focusBefore) return;
    for (const auto& entry : gSdlWindows) {
        Window xwin = 0;
        if (entry.second != top->native && XWindowOf(entry.second->window, &dpy, &xwin) &&
            xwin == top->native->focusBefore) {
            MoveFocusAway(top->native->window, xwin, RevertToParent);
            return;
        }
    }
}

void SdlCloseWindow(HWND top) {
    PlatformBackendWindow* native = top->native;
    if (!native) return;
    PassFocusToOwner(top);
    gSdlWindows.erase(SDL_GetWindowID(native->window));
    SDL_DestroyWindow(native->window);
    delete native;
    top->native = nullptr;
}

void SdlMoveWindow(HWND top, const RECT& screen) { SdlOpenWindow(top, screen); }

void SdlShowWindow(HWND top, bool visible) {
    PlatformBackendWindow* native = top->native;
    if (!native) return;
    if (!visible) {
        PassFocusToOwner(top);
        SDL_HideWindow(native->window);
        return;
    }
    // Without a desktop window manager SDL gives the X input focus to every
    // window it maps, again when the first surface makes it remap the window.
    // A menu or tooltip keeping it would deactivate its owner: it goes back.
    Display* dpy = nullptr;
    Window xwin = 0, before = 0;
    int revert = RevertToParent;
    const bool keepFocus = NeverFocused(top) && XWindowOf(native->window, &dpy, &xwin);
    if (keepFocus) {
        XGetInputFocus(dpy, &before, &revert);
    } else if (XWindowOf(native->window, &dpy, &xwin)) {
        Window holder = 0;
        int holderRevert = 0;
        XGetInputFocus(dpy, &holder, &holderRevert);
        if (holder != xwin) native->focusBefore = holder;
    }
    SDL_ShowWindow(native->window);
    if (!native->popup) SDL_RaiseWindow(native->window);
    PresentAll(native);
    if (keepFocus) MoveFocusAway(native->window, before, revert);
}

// Every drawing call presents its rectangle, and each update of an X window
// costs a round trip. Changes arriving faster than kFlushIntervalMs apart are
// gathered and shown by the next present after the interval or the next pump
// (message loops and modal polls pump), so a frame that follows a pause, such as
// a render's first swap, still shows at once.
constexpr Uint32 kFlushIntervalMs = 10;

void SdlPresent(HWND top, const RECT& rect) {
    PlatformBackendWindow* native = top->native;
    if (!native || rect.left >= rect.right || rect.top >= rect.bottom) return;
    if (native->hasPending) {
        RECT& p = native->pending;
        p = RECT{std::min(p.left, rect.left), std::min(p.top, rect.top), std::max(p.right, rect.right),
                 std::max(p.bottom, rect.bottom)};
    } else {
        native->pending = rect;
        native->hasPending = true;
    }
    if (SDL_GetTicks() - native->lastFlush >= kFlushIntervalMs) FlushPending(native);
}

POINT ScreenPoint(PlatformBackendWindow* native, int x, int y) {
    return POINT{native->top->rect.left + x, native->top->rect.top + y};
}

WORD VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return WORD('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return WORD('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return WORD(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return WORD(VK_NUMPAD1 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_HELP: return VK_HELP;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
    }
}

bool ButtonOf(Uint8 sdlButton, PlatformMouseButton* button) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: *button = kPlatformButtonLeft; return true;
    case SDL_BUTTON_RIGHT: *button = kPlatformButtonRight; return true;
    case SDL_BUTTON_MIDDLE: *button = kPlatformButtonMiddle; return true;
    default: return false;
    }
}

// Characters that key translation (US layout) cannot give come from text input:
// the single-byte (Latin-1) ones are delivered as WM_CHAR.
bool DeliverText(const char* utf8) {
    bool any = false;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        unsigned cp = *s;
        int extra = cp < 0x80 ? 0 : (cp >> 5) == 6 ? 1 : (cp >> 4) == 14 ? 2 : (cp >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            ++s;
            continue;
        }
        cp &= extra == 0 ? 0x7F : (0x3F >> extra);
        ++s;
        for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i, ++s) cp = (cp << 6) | (*s & 0x3F);
        if (cp >= 0xA0 && cp <= 0xFF) {
            PlatformInputChar(char(cp), GetTickCount());
            any = true;
        }
    }
    return any;
}

bool HandleWindowEvent(const SDL_WindowEvent& e) {
    PlatformBackendWindow* native = NativeOf(e.windowID);
    if (!native) return false;
    HWND top = native->top;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        PlatformInputClose(top);
        return true;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // Report the whole current geometry: answering a move with the layer's
        // old size (or a resize with its old place) would undo the other half.
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(native->window, &x, &y);
        SDL_GetWindowSize(native->window, &w, &h);
        RECT now{x, y, x + w, y + h};
        const RECT& r = top->rect;
        if (r.left == now.left && r.top == now.top && r.right == now.right && r.bottom == now.bottom) return false;
        // The window manager resizes the surface and reopens the window with it.
        PlatformInputWindowRect(top, now);
        return true;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        // The surface keeps every pixel, so exposure only shows it again.
        PlatformInputExpose(top, RECT{0, 0, top->surface.width, top->surface.height});
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (native->popup) return false;
        gSdlFocusLost = false;
        PlatformInputActivate(top);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Focus moving between two of our windows arrives as lost, then gained.
        gSdlFocusLost = true;
        return false;
    default:
        return false;
    }
}

bool HandleEvent(const SDL_Event& e) {
    const DWORD now = GetTickCount();
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        PlatformBackendWindow* native = NativeOf(e.motion.windowID);
        if (!native) return false;
        POINT p = ScreenPoint(native, e.motion.x, e.motion.y);
        // Leaving the window (or ending a grab outside it), SDL reports the
        // position clamped to the window's edge; the desktop knows the real one.
        int w = 0, h = 0;
        SDL_GetWindowSize(native->window, &w, &h);
        if (!e.motion.state && (e.motion.x <= 0 || e.motion.y <= 0 || e.motion.x >= w - 1 || e.motion.y >= h - 1)) {
            int gx = 0, gy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            p = POINT{gx, gy};
        }
        PlatformInputMouseMove(p, now);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        PlatformBackendWindow* native = NativeOf(e.button.windowID);
        PlatformMouseButton button;
        if (!native || !ButtonOf(e.button.button, &button)) return false;
        POINT p = ScreenPoint(native, e.button.x, e.button.y);
        PlatformInputMouseMove(p, now);
        PlatformInputMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, p, now);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        int delta = e.wheel.y * 120;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        if (!delta) return false;
        PlatformInputMouseWheel(delta, PlatformCursorPos(), now);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WORD vk = VirtualKeyOf(e.key.keysym.sym);
        if (!vk) return false;
        PlatformInputKey(vk, e.type == SDL_KEYDOWN, now);
        return true;
    }
    case SDL_TEXTINPUT:
        return DeliverText(e.text.text);
    case SDL_WINDOWEVENT:
        return HandleWindowEvent(e.window);
    default:
        return false;
    }
}

bool SdlPump(bool wait, DWORD timeoutMs) {
    FlushAllPending();
    bool delivered = false;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        SDL_Event e;
        int got;
        if (wait && !delivered) {
            if (timeoutMs == 0xFFFFFFFFu) {
                got = SDL_WaitEvent(&e);
            } else {
                Uint32 elapsed = SDL_GetTicks() - start;
                if (elapsed >= timeoutMs) break;
                got = SDL_WaitEventTimeout(&e, int(timeoutMs - elapsed));
            }
            if (!got) {
                if (timeoutMs == 0xFFFFFFFFu) break;  // an error: do not spin
                continue;
            }
        } else {
            got = SDL_PollEvent(&e);
            if (!got) break;
        }
        delivered |= HandleEvent(e);
    }
    FlushAllPending();
    if (gSdlFocusLost && !SDL_GetKeyboardFocus()) {
        gSdlFocusLost = false;
        PlatformInputActivate(nullptr);
        delivered = true;
    }
    return delivered;
}

void SdlSetTitle(HWND top, const char* text) {
    if (top->native) SDL_SetWindowTitle(top->native->window, text ? text : "");
}

SDL_SystemCursor SystemCursorOf(int id) {
    switch (id) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

SDL_Cursor* BuildCursor(HCURSOR cursor) {
    if (cursor->systemId || cursor->pixels.empty() || cursor->width <= 0 || cursor->height <= 0 ||
        cursor->pixels.size() < size_t(cursor->width) * size_t(cursor->height))
        return SDL_CreateSystemCursor(SystemCursorOf(cursor->systemId));
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(cursor->pixels.data(), cursor->width, cursor->height, 32,
                                                            cursor->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!image) return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_Cursor* made = SDL_CreateColorCursor(image, cursor->hotSpot.x, cursor->hotSpot.y);
    SDL_FreeSurface(image);
    return made ? made : SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

void SdlSetCursor(HCURSOR cursor) {
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    std::string key;
    if (cursor->systemId || cursor->pixels.empty()) {
        key = "#" + std::to_string(cursor->systemId);
    } else {
        const int header[4] = {cursor->width, cursor->height, int(cursor->hotSpot.x), int(cursor->hotSpot.y)};
        key.assign(reinterpret_cast<const char*>(header), sizeof header);
        key.append(reinterpret_cast<const char*>(cursor->pixels.data()), cursor->pixels.size() * 4);
    }
    SDL_Cursor*& made = gSdlCursors[key];
    if (!made) made = BuildCursor(cursor);
    if (made) SDL_SetCursor(made);
    SDL_ShowCursor(SDL_ENABLE);
}

SIZE SdlScreenSize() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return SIZE{1024, 768};
    return SIZE{bounds.w, bounds.h};
}

void SdlWarpCursor(POINT screen) { SDL_WarpMouseGlobal(screen.x, screen.y); }

void SdlSetCapture(HWND top) { SDL_CaptureMouse(top ? SDL_TRUE : SDL_FALSE); }

bool HasWmState(Display* dpy, Window w, Atom wmState) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(dpy, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                                    &data);
    if (data) XFree(data);
    return status == Success && type != 0;
}

void SendClientMessage(Display* dpy, Window w, Atom type, UINT msg, WPARAM wParam, LPARAM lParam) {
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(msg);
    ev.xclient.data.l[1] = long(wParam);
    ev.xclient.data.l[2] = long(lParam);
    XSendEvent(dpy, w, False, NoEventMask, &ev);
}

// Under X11 the broadcast goes to every top-level window of the display as a
// ClientMessage whose type is the atom of the message name; under a reparenting
// window manager the client windows inside the frames get it too.
void SdlAnnounceBroadcast(const char* name, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!name || !*name) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    if (!gAnnounceDisplay) gAnnounceDisplay = XOpenDisplay(nullptr);
    Display* dpy = gAnnounceDisplay;
    if (!dpy) return;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);  // windows may vanish meanwhile
    Atom type = XInternAtom(dpy, name, False);
    Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    for (int s = 0; s < ScreenCount(dpy); ++s) {
        Window root = RootWindow(dpy, s), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) continue;
        for (unsigned i = 0; i < count; ++i) {
            SendClientMessage(dpy, children[i], type, msg, wParam, lParam);
            if (HasWmState(dpy, children[i], wmState)) continue;
            Window r = 0, p = 0, *inner = nullptr;
            unsigned innerCount = 0;
            if (!XQueryTree(dpy, children[i], &r, &p, &inner, &innerCount)) continue;
            for (unsigned j = 0; j < innerCount; ++j)
                if (HasWmState(dpy, inner[j], wmState)) SendClientMessage(dpy, inner[j], type, msg, wParam, lParam);
            if (inner) XFree(inner);
        }
        if (children) XFree(children);
    }
    XSync(dpy, False);
    XSetErrorHandler(previous);
}

// Input records go straight into the layer's input state, as the desktop's would.
UINT SdlSendInput(UINT count, const INPUT* inputs) {
    UINT taken = 0;
    for (UINT i = 0; i < count; ++i) {
        const INPUT& in = inputs[i];
        const DWORD now = GetTickCount();
        if (in.type == INPUT_MOUSE) {
            const MOUSEINPUT& mi = in.mi;
            POINT p = PlatformCursorPos();
            if (mi.dwFlags & MOUSEEVENTF_MOVE) {
                if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) p = POINT{mi.dx, mi.dy};
                else p = POINT{p.x + mi.dx, p.y + mi.dy};
                PlatformInputMouseMove(p, now);
            }
            struct {
                DWORD down, up;
                PlatformMouseButton button;
            } const buttons[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, kPlatformButtonLeft},
                                 {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, kPlatformButtonRight},
                                 {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, kPlatformButtonMiddle}};
            for (const auto& b : buttons) {
                if (mi.dwFlags & b.down) PlatformInputMouseButton(b.button, true, p, now);
                if (mi.dwFlags & b.up) PlatformInputMouseButton(b.button, false, p, now);
            }
            if (mi.dwFlags & MOUSEEVENTF_WHEEL) PlatformInputMouseWheel(int(int32_t(mi.mouseData)), p, now);
            ++taken;
        } else if (in.type == INPUT_KEYBOARD) {
            PlatformInputKey(in.ki.wVk, !(in.ki.dwFlags & KEYEVENTF_KEYUP), now);
            ++taken;
        }
    }
    return taken;
}

}  // namespace

extern const PlatformBackend gPlatformSdlBackend = {
    "sdl",           SdlStart,         SdlOpenWindow, SdlCloseWindow, SdlMoveWindow,
    SdlShowWindow,   SdlPresent,       SdlPump,       SdlSetTitle,    SdlSetCursor,
    SdlScreenSize,   SdlWarpCursor,    SdlSetCapture, SdlAnnounceBroadcast, SdlSendInput,
    FlushAllPending,
};
