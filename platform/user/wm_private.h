// Shared state and helpers of the window manager's own files.
#pragma once

#include "platform/internal/wm.h"
#include "platform/backend/backend.h"

#include <vector>

constexpr uint32_t kWindowMagic = 0x57494e44;  // "WIND"

// Window tree
extern std::vector<HWND> gTopLevels;  // topmost first
HWND WmValid(HWND hwnd);             // hwnd when live, else null
bool WmIsDescendant(HWND ancestor, HWND hwnd);  // hwnd == ancestor counts
// Origin of the window's top-left corner and of its client area in its
// top-level window's surface coordinates.
POINT WmWindowOriginInTop(HWND hwnd);
POINT WmClientOriginInTop(HWND hwnd);
// Screen position of the client origin.
POINT WmClientOriginOnScreen(HWND hwnd);
RECT WmClientRectLocal(HWND hwnd);   // (0, 0, width, height) of the client area
// The default client insets (left, top, right, bottom thicknesses) of a style.
RECT WmDefaultInsets(DWORD style, DWORD exStyle, bool topLevel);
void WmLayoutClient(HWND hwnd);
void WmResizeSurface(HWND top);
// Sends a message straight to the window procedure (no validation).
LRESULT WmSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
size_t WmWindowExtraSlots(const PlatformWindowClass* c);

// Rectangle lists
typedef std::vector<RECT> RectList;
void WmSubtract(RectList* list, const RECT& cut);
void WmIntersect(RectList* list, const RECT& clip);
RECT WmBounds(const RectList& list);
bool WmRectEmpty(const RECT& r);
RECT WmIntersectRect(const RECT& a, const RECT& b);
RECT WmUnionRect(const RECT& a, const RECT& b);
RECT WmOffset(RECT r, int dx, int dy);

// Painting
// Which children an invalidation or an immediate repaint reaches.
enum WmChildren { kWmNoChildren, kWmChildrenByClipRule, kWmAllChildren };
// Adds rect (client coordinates; null: whole client) to the update region.
void WmInvalidate(HWND hwnd, const RECT* rect, bool erase, bool frame, WmChildren children);
// Paints pending frames, then finds a window needing WM_PAINT within the
// subtree of root (null: all windows).
HWND WmFindPaintWindow(HWND root);
void WmPaintNow(HWND hwnd, WmChildren children);
void WmForgetPaint(HWND hwnd);

// Queue
void WmRemoveWindowMessages(HWND hwnd);
void WmPostInput(const MSG& msg, int syncVk, bool syncDown, LRESULT hitTest);

// Input, focus, activation and capture
void WmWindowDestroyed(HWND hwnd);  // focus, capture, activation and hover state
void WmActivateTop(HWND top, int how);  // how: WA_ACTIVE or WA_CLICKACTIVE
HWND WmActive();
HWND WmWindowAtPoint(POINT screen, bool enabledOnly);
// Sends WM_SETCURSOR and mouse activation for a mouse message being retrieved.
// Returns false when the message is to be eaten.
bool WmOnMouseRetrieved(const MSG& msg, LRESULT hitTest);
// Moves a top-level window to the top of the z-order, with its owned windows above it.
void WmRaiseTop(HWND top);
void WmApplySyncKey(int vk, bool down);
// The back end pumps one step of input (headless: one queued record).
bool WmPumpInput(bool wait, DWORD timeoutMs);

// The back end, started on first use.
const PlatformBackend* WmBackend();
