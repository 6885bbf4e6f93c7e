// Menus: the menu data model, menu bars drawn into their window's non-client
// area, popup menus as top-level popup windows, and the tracking loop that runs
// them from the mouse and the keyboard.
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>

namespace {

// Written into each live menu and set to zero before it is freed; UiValidMenu checks it.
constexpr uint32_t kMenuMagic = 0x4D454E55;
// The handles of live menus. Looking a handle up here compares pointers only, so a stale one can
// be tested without reading freed memory.
std::set<HMENU> gMenus;
const char kMenuClass[] = "#32768";
constexpr UINT kMenuAgentMsg = WM_USER + 0x7E1;  // posted to the agent window: open the bar
// A hidden window that receives the keyboard requests to open a bar, so tracking starts from a
// window procedure and not from inside the message filter.
HWND gMenuAgent = nullptr;
// True while a TrackingScope exists. TrackBar, TrackPopupMenu and MenuKeyFilter test it, so a
// second menu cannot start inside the first.
bool gTracking = false;

HMENU NewMenu(bool popup) {
    HMENU m = new HMENU__;
    m->magic = kMenuMagic;
    m->popup = popup;
    gMenus.insert(m);
    return m;
}

// Item by command (searching nested popups) or by position.
bool Locate(HMENU menu, UINT item, UINT flags, HMENU* owner, size_t* index) {
    if (!UiValidMenu(menu)) return false;
    // A position refers to this menu alone, while a command id is searched for in the nested
    // popups too. The outputs are written only on success.
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size()) return false;
        *owner = menu;
        *index = item;
        return true;
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const UiMenuItem& it = menu->items[i];
        // Popups and separators cannot be found by command; they have to be addressed by position.
        // The whole level is searched before any popup is entered, so an outer item wins over a
        // deeper one with the same id.
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            *owner = menu;
            *index = i;
            return true;
        }
    }
    for (const UiMenuItem& it : menu->items)
        if ((it.flags & MF_POPUP) && Locate(it.sub, item, flags, owner, index)) return true;
    return false;
}

// Builds an item from the arguments the menu functions share, and leaves out untouched on failure.
// For MF_POPUP, id is really a menu handle and must be valid.
bool MakeItem(UINT flags, UINT_PTR id, LPCSTR text, UiMenuItem* out) {
    UiMenuItem it;
    // These bits say how a call finds or changes an item and are no property of the item, so they
    // are not stored.
    it.flags = flags & ~UINT(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP) {
        it.sub = UiValidMenu(reinterpret_cast<HMENU>(id));
        if (!it.sub) return false;
        // A menu made with CreateMenu becomes a popup once it is nested. EnableMenuItem later
        // reads this to tell a bar from a popup.
        it.sub->popup = true;
    } else {
        it.id = id;
    }
    // For bitmap and owner-drawn items the pointer need not be a string, so it is not read as one.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) it.text = text;
    *out = it;
    return true;
}

// A menu owns the popups nested in it, so they are freed with it. The handle leaves gMenus before
// the recursion, which therefore ends even if a menu is reachable from itself. Popups that are
// already gone are skipped by the check at the top.
void DestroyMenuTree(HMENU menu) {
    if (!UiValidMenu(menu)) return;
    gMenus.erase(menu);
    for (UiMenuItem& it : menu->items)
        if (it.flags & MF_POPUP) DestroyMenuTree(it.sub);
    menu->magic = 0;
    delete menu;
}

// Redraws only if the menu is still the bar of a live window; for popups and detached bars nothing
// happens.
void BarChanged(HMENU menu) {
    if (menu && menu->owner && PlatformIsWindow(menu->owner) && menu->owner->menu == menu) DrawMenuBar(menu->owner);
}

// ---------------------------------------------------------------------------
// Geometry

constexpr int kPadX = 7;
constexpr int kSeparatorHeight = 8;
// Room at the left of each popup item for the check mark, kept free whether or not an item is
// checked.
constexpr int kCheckWidth = 18;

int ItemHeight(const UiMenuItem& it) {
    return (it.flags & MF_SEPARATOR) ? kSeparatorHeight : GetSystemMetrics(SM_CYMENU);
}

// Splits the text at the first tab. "&Close\tAlt+F4" gives "&Close" as label and "Alt+F4" as
// accelerator; without a tab the accelerator is empty.
std::string LabelPart(const std::string& text, bool accel) {
    size_t tab = text.find('\t');
    if (tab == std::string::npos) return accel ? std::string() : text;
    return accel ? text.substr(tab + 1) : text.substr(0, tab);
}

// mdiPart is 0 for ordinary items, 1 for the icon of a maximised MDI child and 2 to 4 for its
// buttons. Only ordinary items are measured by their text.
int BarItemWidth(HDC hdc, const UiMenuItem& it) {
    if (it.mdiPart == 1) return GetSystemMetrics(SM_CYMENU);
    if (it.mdiPart > 1) return GetSystemMetrics(SM_CYMENU) - 2;
    return UiTextWidth(hdc, it.text) + 2 * kPadX;
}

// Bar item rectangles in window coordinates.
std::vector<RECT> BarLayout(HWND hwnd, HMENU bar, HDC hdc) {
    // Painting, hit testing and popup placement all use this layout, so it must be measured with
    // the same font each time; the callers select UiDefaultFont into hdc first.
    std::vector<RECT> rects(bar->items.size(), RECT{0, 0, 0, 0});
    int h = GetSystemMetrics(SM_CYMENU);
    // A client or static edge lies between the bar and the client area, so the bar's bottom is
    // moved up by its thickness.
    int edge = (hwnd->exStyle & WS_EX_CLIENTEDGE) ? 2 : (hwnd->exStyle & WS_EX_STATICEDGE) ? 1 : 0;
    int bottom = hwnd->client.top - edge;
    int top = bottom - h;
    int left = std::max(0, int(hwnd->client.left - edge));
    int right = int(hwnd->rect.right - hwnd->rect.left) - left;
    int x = left;
    // From the first right-justified item or MDI button onwards, everything is pushed to the right
    // end, including ordinary items that follow it.
    size_t firstRight = bar->items.size();
    for (size_t i = 0; i < bar->items.size(); ++i)
        if ((bar->items[i].flags & MF_RIGHTJUSTIFY) || bar->items[i].mdiPart > 1) {
            firstRight = i;
            break;
        }
    for (size_t i = 0; i < firstRight; ++i) {
        int w = BarItemWidth(hdc, bar->items[i]);
        rects[i] = RECT{x, top, x + w, bottom};
        x += w;
    }
    int rx = right;
    // Runs backwards from the right border, so the last item ends up outermost and the order of
    // the items is kept. With right at 300 and widths of 16, the last item spans 284 to 300 and
    // the one before it 268 to 284.
    for (size_t i = bar->items.size(); i-- > firstRight;) {
        int w = BarItemWidth(hdc, bar->items[i]);
        rects[i] = RECT{rx - w, top, rx, bottom};
        rx -= w;
    }
    return rects;
}

// Called through the non-client hooks to find how much height the bar takes. Zero, for child
// windows and for windows without a valid menu, means no bar. Setting the owner here is what lets
// BarChanged find the window later.
int MenuBarHeight(HWND hwnd, int) {
    if (hwnd->parent || (hwnd->style & WS_CHILD) || !UiValidMenu(hwnd->menu)) return 0;
    hwnd->menu->owner = hwnd;  // a bar given to CreateWindow is this window's from now on
    return GetSystemMetrics(SM_CYMENU);
}

// MDI parts are drawn as symbols and return early; ordinary items fall through to the text at the
// end.
void DrawBarItem(HDC hdc, const UiMenuItem& it, RECT r, bool selected) {
    FillRect(hdc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (it.mdiPart == 1) {
        RECT box{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        FillRect(hdc, &box, GetSysColorBrush(COLOR_ACTIVECAPTION));
        RECT bar{box.left + 2, (box.top + box.bottom) / 2 - 1, box.right - 2, (box.top + box.bottom) / 2 + 1};
        FillRect(hdc, &bar, GetSysColorBrush(COLOR_CAPTIONTEXT));
        return;
    }
    if (it.mdiPart > 1) {
        RECT b{r.left + 1, r.top + 2, r.right - 1, r.bottom - 2};
        DrawEdge(hdc, &b, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
        int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        // The numbers match the order in UiMenuAddMdiItems: 2 is minimise, 3 restore, and the
        // remaining one close.
        if (it.mdiPart == 2) {
            RECT s{cx - 3, cy + 2, cx + 3, cy + 4};
            FillRect(hdc, &s, ink);
        } else if (it.mdiPart == 3) {
            RECT s{cx - 3, cy - 2, cx + 3, cy + 4};
            FrameRect(hdc, &s, ink);
            RECT t{cx - 3, cy - 2, cx + 3, cy - 1};
            FillRect(hdc, &t, ink);
        } else {
            for (int d = -3; d <= 3; ++d) {
                SetPixel(hdc, cx + d, cy + d, GetSysColor(COLOR_BTNTEXT));
                SetPixel(hdc, cx + d, cy - d, GetSysColor(COLOR_BTNTEXT));
            }
        }
        return;
    }
    SetBkMode(hdc, TRANSPARENT);
    // The highlight colour takes precedence over gray, so a selected gray item stays readable on
    // the highlight background.
    SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : (it.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The colour is already set above, so the text function's own grayed drawing is switched off.
    UiDrawMnemonicText(hdc, r.left + kPadX, (r.top + r.bottom - tm.tmHeight) / 2, it.text, false);
}

// The highlighted bar item, or -1, together with the window it belongs to. They are global because
// the bar is also painted by code that has no Track at hand.
int gBarSelected = -1;
HWND gBarWindow = nullptr;

// Draws in window coordinates, so hdc has to be a window DC. The strip is filled first, since the
// items do not cover the gap between the left and the right group.
void PaintMenuBar(HWND hwnd, HDC hdc) {
    HMENU bar = UiValidMenu(hwnd->menu);
    if (hwnd->parent || !bar) return;
    HGDIOBJ oldFont = SelectObject(hdc, UiDefaultFont());
    std::vector<RECT> rects = BarLayout(hwnd, bar, hdc);
    int h = GetSystemMetrics(SM_CYMENU);
    int edge = (hwnd->exStyle & WS_EX_CLIENTEDGE) ? 2 : (hwnd->exStyle & WS_EX_STATICEDGE) ? 1 : 0;
    RECT strip{0, hwnd->client.top - edge - h, hwnd->rect.right - hwnd->rect.left, hwnd->client.top - edge};
    FillRect(hdc, &strip, GetSysColorBrush(COLOR_MENU));
    for (size_t i = 0; i < rects.size(); ++i)
        DrawBarItem(hdc, bar->items[i], rects[i], gBarWindow == hwnd && int(i) == gBarSelected);
    SelectObject(hdc, oldFont);
}

// ---------------------------------------------------------------------------
// Tracking

struct Level {
    // One open popup. Track::levels holds them from the outermost to the deepest, and sel is an
    // index into the menu's items, or -1 when nothing is selected.
    HMENU menu;
    HWND wnd;
    int sel;
};

// The state of one tracking session, living on the stack of TrackBar or TrackPopupMenu. The
// handlers do not run the chosen command: they record it and set done, and DeliverChoice sends it
// after the loop.
struct Track {
    HWND owner = nullptr;       // receives WM_INITMENUPOPUP, WM_MENUSELECT and the choice
    HWND barWnd = nullptr;      // window whose menu bar is tracked, or null
    HMENU bar = nullptr;
    // In bar tracking this may be empty while just the bar is highlighted. For a popup without a
    // bar, an empty list ends the session.
    std::vector<Level> levels;
    UINT flags = 0;
    bool done = false;
    bool chosen = false;
    // A copy of the item, since the menu may be changed or destroyed before the choice is
    // delivered.
    UiMenuItem choice;
    // Decides whether the choice goes out as WM_SYSCOMMAND or as WM_COMMAND.
    bool systemChoice = false;
};
Track* gTrack = nullptr;

// Makes a menu the tracked one from its WM_INITMENU until its loop ends, so the
// popups opened before the loop starts paint their items from it.
class TrackingScope {
public:
    explicit TrackingScope(Track& t) : outer_(gTrack) {
        gTrack = &t;
        gTracking = true;
    }
    // Runs on the early returns as well, so tracking cannot stay switched on after a cancelled or
    // failed start.
    ~TrackingScope() {
        gTrack = outer_;
        gTracking = outer_ != nullptr;
    }
    // A copy would run the destructor a second time and reset the globals too early.
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;

private:
    Track* outer_;
};

struct PopupGeometry {
    std::vector<RECT> items;  // client coordinates
    SIZE size;
};

// Computed afresh for painting, hit testing and submenu placement, so it follows changes to the
// items and nothing has to be invalidated. It measures with the font that PaintPopup draws with.
PopupGeometry LayoutPopup(HMENU menu) {
    PopupGeometry g;
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
    int labelW = 0, accelW = 0;
    for (const UiMenuItem& it : menu->items) {
        labelW = std::max(labelW, UiTextWidth(hdc, LabelPart(it.text, false)));
        accelW = std::max(accelW, UiTextWidth(hdc, LabelPart(it.text, true)));
    }
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    // With a label 60 wide and an accelerator of 40, the width is 18 + 60 + 54 + 14 + 8 = 154;
    // without any accelerator in the menu it is 100.
    int width = kCheckWidth + labelW + (accelW ? accelW + 2 * kPadX : 0) + 2 * kPadX + 8;
    // Two pixels at the top, sides and bottom are left for the raised edge. OpenSubmenuOf counts
    // on this offset.
    int y = 2;
    for (const UiMenuItem& it : menu->items) {
        int h = ItemHeight(it);
        g.items.push_back(RECT{2, y, width - 2, y + h});
        y += h;
    }
    g.size = SIZE{width, y + 2};
    return g;
}

void PaintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Level* level = nullptr;
    // The window does not store its menu. It is found by looking for the window among the tracked
    // levels, and without a match only the empty panel is drawn.
    if (gTrack)
        for (Level& l : gTrack->levels)
            if (l.wnd == hwnd) level = &l;
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_MENU));
    DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT);
    if (level && UiValidMenu(level->menu)) {
        HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
        SetBkMode(hdc, TRANSPARENT);
        PopupGeometry g = LayoutPopup(level->menu);
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        for (size_t i = 0; i < level->menu->items.size(); ++i) {
            const UiMenuItem& it = level->menu->items[i];
            RECT r = g.items[i];
            if (it.flags & MF_SEPARATOR) {
                RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
                DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
                continue;
            }
            bool sel = int(i) == level->sel;
            bool gray = (it.flags & MF_GRAYED) != 0;
            if (sel) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            COLORREF ink = GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : gray ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
            SetTextColor(hdc, ink);
            int ty = (r.top + r.bottom - tm.tmHeight) / 2;
            if (it.flags & MF_CHECKED) {
                int cx = r.left + 6, cy = (r.top + r.bottom) / 2;
                // The check mark is a short stroke down of three steps, then a longer one up of
                // five, each two pixels thick.
                for (int d = 0; d < 3; ++d) {
                    for (int k = 0; k < 2; ++k) SetPixel(hdc, cx + d, cy + d - 1 + k, ink);
                }
                for (int d = 0; d < 5; ++d)
                    for (int k = 0; k < 2; ++k) SetPixel(hdc, cx + 2 + d, cy + 1 - d - 1 + k, ink);
            }
            UiDrawMnemonicText(hdc, r.left + kCheckWidth, ty, LabelPart(it.text, false), false);
            std::string accel = LabelPart(it.text, true);
            // Right-aligned, with 8 pixels beyond the padding left for the submenu arrow.
            if (!accel.empty()) TextOut(hdc, r.right - kPadX - 8 - UiTextWidth(hdc, accel), ty, accel.c_str(), int(accel.size()));
            if (it.flags & MF_POPUP) {
                int ax = r.right - 8, ay = (r.top + r.bottom) / 2;
                // Draws the arrow in columns from its tip: d 0 is one pixel at ax, and d 3 is
                // seven pixels high at ax - 3, so it points to the right.
                for (int d = 0; d < 4; ++d)
                    for (int k = -d; k <= d; ++k) SetPixel(hdc, ax - 3 + (3 - d), ay + k, ink);
            }
        }
        SelectObject(hdc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Tells the owner which item is highlighted. An index of -1 or past the end is ignored, so callers
// need not check it.
void SendSelect(Track& t, HMENU menu, int index, bool mouse) {
    if (!PlatformIsWindow(t.owner)) return;
    if (index < 0 || !UiValidMenu(menu) || size_t(index) >= menu->items.size()) return;
    const UiMenuItem& it = menu->items[size_t(index)];
    UINT f = (it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) | MF_HILITE;
    if (mouse) f |= MF_MOUSESELECT;
    if (it.mdiPart) f |= MF_SYSMENU;
    // A popup has no command id, so it is reported by its position; other items are reported by
    // id.
    WORD idOrPos = (it.flags & MF_POPUP) ? WORD(index) : WORD(it.id);
    SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(idOrPos, f), LPARAM(menu));
}

void Repaint(HWND hwnd) {
    if (!PlatformIsWindow(hwnd)) return;
    InvalidateRect(hwnd, nullptr, TRUE);
    // Paints at once instead of waiting for WM_PAINT, so the highlight is in place before the
    // owner hears of the new selection.
    UpdateWindow(hwnd);
}

// The parameter from is the number of levels to keep. The deepest popup goes first, and its window
// may already have been destroyed from elsewhere.
void CloseLevelsFrom(Track& t, size_t from) {
    while (t.levels.size() > from) {
        if (PlatformIsWindow(t.levels.back().wnd)) DestroyWindow(t.levels.back().wnd);
        t.levels.pop_back();
    }
}

// Opens a popup at a screen position (left/top edge as aligned by flags).
void OpenPopup(Track& t, HMENU menu, int pos, bool system, POINT at, UINT align, bool selectFirst) {
    if (!UiValidMenu(menu)) return;
    // The owner may enable, check, add or remove items in this message, or even destroy the menu.
    // Hence the layout comes afterwards and the handle is checked a second time.
    if (!(t.flags & TPM_NONOTIFY) && PlatformIsWindow(t.owner))
        SendMessage(t.owner, WM_INITMENUPOPUP, WPARAM(menu), MAKELPARAM(pos, system ? 1 : 0));
    if (!UiValidMenu(menu)) return;
    PopupGeometry g = LayoutPopup(menu);
    int x = at.x, y = at.y;
    if (align & TPM_RIGHTALIGN) x -= g.size.cx;
    else if (align & TPM_CENTERALIGN) x -= g.size.cx / 2;
    if (align & TPM_BOTTOMALIGN) y -= g.size.cy;
    else if (align & TPM_VCENTERALIGN) y -= g.size.cy / 2;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Keeps the popup on the screen: with a screen width of 1024 and a popup of 154, an x of 1000
    // becomes 870. The outer max makes a popup larger than the screen start at 0.
    x = std::max(0, std::min(x, sw - int(g.size.cx)));
    y = std::max(0, std::min(y, sh - int(g.size.cy)));
    HWND owner = PlatformIsWindow(t.owner) ? PlatformTopLevelOf(t.owner) : nullptr;
    HWND w = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP, x, y, g.size.cx, g.size.cy,
                            owner, nullptr, nullptr, nullptr);
    if (!w) return;
    // When opened by keyboard, the first item that is not a separator starts out selected; by
    // mouse nothing is.
    int first = -1;
    if (selectFirst)
        for (size_t i = 0; i < menu->items.size(); ++i)
            if (!(menu->items[i].flags & MF_SEPARATOR)) {
                first = int(i);
                break;
            }
    // The level must be listed before the window is shown, because PaintPopup looks up its menu
    // there.
    t.levels.push_back(Level{menu, w, first});
    ShowWindow(w, SW_SHOWNA);
    UpdateWindow(w);
    if (first >= 0) SendSelect(t, menu, first, false);
}

// The index must be valid for the bar, as it is used without a check. BarLayout works relative to
// the window, so the window's screen origin is added.
RECT BarItemScreenRect(Track& t, int index) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
    std::vector<RECT> rects = BarLayout(t.barWnd, t.bar, hdc);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    RECT wr = PlatformWindowScreenRect(t.barWnd);
    RECT r = rects[size_t(index)];
    OffsetRect(&r, wr.left, wr.top);
    return r;
}

// The globals are set before the redraw because painting reads them. An index of -1 removes the
// highlight.
void SetBarSel(Track& t, int index) {
    gBarSelected = index;
    gBarWindow = t.barWnd;
    SendMessage(t.barWnd, WM_NCPAINT, 1, 0);
    DrawMenuBar(t.barWnd);
}

// Only records the item and ends the loop; the command goes out once the popups are closed and the
// owner has been told.
void Choose(Track& t, const UiMenuItem& it) {
    t.chosen = true;
    t.choice = it;
    t.systemChoice = it.mdiPart != 0;
    t.done = true;
}

// Opens the bar item's popup (or runs a command item of the bar).
void OpenBarItem(Track& t, int index, bool selectFirst) {
    // Popups of the previously open bar item go first. An item without a popup is just highlighted
    // here; HandleMouse and HandleKey call Choose for it.
    CloseLevelsFrom(t, 0);
    SetBarSel(t, index);
    if (index < 0 || size_t(index) >= t.bar->items.size()) return;
    UiMenuItem& it = t.bar->items[size_t(index)];
    // Opening with the first item selected marks the keyboard path, so its opposite serves as the
    // mouse flag.
    SendSelect(t, t.bar, index, !selectFirst);
    if (it.flags & MF_POPUP) {
        RECT r = BarItemScreenRect(t, index);
        // The popup hangs from the item's bottom left corner. The system flag tells the owner that
        // this is the menu under an MDI child's icon.
        OpenPopup(t, it.sub, index, it.mdiPart == 1, POINT{r.left, r.bottom}, 0, selectFirst);
    }
}

void OpenSubmenuOf(Track& t, size_t levelIndex, bool selectFirst) {
    // This reference points into t.levels and must not be used after OpenPopup, which appends to
    // that vector and may move its elements.
    Level& l = t.levels[levelIndex];
    if (l.sel < 0) return;
    const UiMenuItem& it = l.menu->items[size_t(l.sel)];
    if (!(it.flags & MF_POPUP) || (it.flags & MF_GRAYED)) return;
    PopupGeometry g = LayoutPopup(l.menu);
    RECT wr = PlatformWindowScreenRect(l.wnd);
    // The submenu overlaps its parent by three pixels. It is raised by two because its own items
    // begin two pixels down, which puts its first item level with the item that opened it.
    POINT at{wr.right - 3, wr.top + g.items[size_t(l.sel)].top - 2};
    OpenPopup(t, it.sub, l.sel, (l.menu->items[size_t(l.sel)].mdiPart == 1), at, 0, selectFirst);
}

// Handles Return, a mnemonic or a mouse release on the selected item of a level: a popup opens, a
// command is chosen. Separators and gray or disabled commands leave the menu open.
void Activate(Track& t, size_t levelIndex, bool keyboard) {
    Level& l = t.levels[levelIndex];
    if (l.sel < 0) return;
    const UiMenuItem& it = l.menu->items[size_t(l.sel)];
    if (it.flags & (MF_SEPARATOR)) return;
    if (it.flags & MF_POPUP) {
        // Opens the submenu only if this level is the deepest one, so releasing the button on an
        // item whose submenu is already open does not open it twice.
        if (t.levels.size() == levelIndex + 1) OpenSubmenuOf(t, levelIndex, keyboard);
        return;
    }
    if (it.flags & (MF_GRAYED | MF_DISABLED)) return;
    Choose(t, it);
    // Items of a system menu (the one under an MDI child's bar icon) are system commands.
    if (t.bar && !t.levels.empty()) {
        // The chosen item lies in the child's system menu and does not name the child. That comes
        // from the bar item above it, so DeliverChoice can address the right window.
        const UiMenuItem& top = t.bar->items[size_t(std::max(gBarSelected, 0))];
        if (top.mdiPart == 1) {
            t.systemChoice = true;
            t.choice.mdiChild = top.mdiChild;
        }
    }
}

// Returns -2 outside the popup, -1 inside it but on no selectable item, otherwise the index.
// HandleMouse needs the difference: -2 lets it try the level below, -1 makes it stop.
int ItemAtScreen(const Level& l, POINT pt) {
    RECT wr = PlatformWindowScreenRect(l.wnd);
    if (!PtInRect(&wr, pt)) return -2;
    PopupGeometry g = LayoutPopup(l.menu);
    // The popup has no system-drawn frame, so window coordinates match the client coordinates of
    // the layout.
    POINT p{pt.x - wr.left, pt.y - wr.top};
    for (size_t i = 0; i < g.items.size(); ++i)
        if (PtInRect(&g.items[i], p)) return (l.menu->items[i].flags & MF_SEPARATOR) ? -1 : int(i);
    return -1;
}

// Returns -2 when there is no bar or the point is on none of its items.
int BarItemAtScreen(Track& t, POINT pt) {
    if (!t.bar) return -2;
    for (size_t i = 0; i < t.bar->items.size(); ++i) {
        RECT r = BarItemScreenRect(t, int(i));
        if (PtInRect(&r, pt)) return int(i);
    }
    return -2;
}

void Select(Track& t, size_t levelIndex, int index, bool mouse) {
    Level& l = t.levels[levelIndex];
    // Without this return, each mouse move over the same item would close its submenu and notify
    // the owner again.
    if (l.sel == index) return;
    // Submenus belong to the old selection, so they close before it changes. Removing levels at
    // the end leaves the reference l valid.
    CloseLevelsFrom(t, levelIndex + 1);
    l.sel = index;
    Repaint(l.wnd);
    if (index >= 0) SendSelect(t, l.menu, index, mouse);
}

// Moves within the deepest popup and wraps at both ends: with five items, going up from 0 gives (0
// - 1 + 5) % 5 = 4. With nothing selected, down starts at the first item and up at the last. Gray
// items can be selected.
void MoveSel(Track& t, int dir) {
    Level& l = t.levels.back();
    int n = int(l.menu->items.size());
    if (n == 0) return;
    int i = l.sel;
    // Bounded by the number of items, so a menu made of separators alone does not loop forever.
    for (int step = 0; step < n; ++step) {
        i = (i < 0) ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (!(l.menu->items[size_t(i)].flags & MF_SEPARATOR)) break;
    }
    Select(t, t.levels.size() - 1, i, false);
}

void HandleMouse(Track& t, const MSG& msg) {
    // The message's screen position is used, which does not depend on the window that received the
    // message.
    POINT pt = msg.pt;
    bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
                msg.message == WM_NCRBUTTONDOWN || msg.message == WM_MBUTTONDOWN;
    // The right button chooses items only when the caller of TrackPopupMenu asked for it.
    bool up = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP ||
              ((t.flags & TPM_RIGHTBUTTON) && (msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP));
    // Submenus overlap their parents, so the deepest level is asked first.
    for (size_t li = t.levels.size(); li-- > 0;) {
        int item = ItemAtScreen(t.levels[li], pt);
        if (item == -2) continue;
        // A move onto a separator or the border clears the selection, whereas a button event there
        // leaves it as it is.
        if (item >= 0 || msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            Select(t, li, item, true);
            if (item >= 0 && (t.levels[li].menu->items[size_t(item)].flags & MF_POPUP) && t.levels.size() == li + 1)
                OpenSubmenuOf(t, li, false);
        }
        // Items are chosen on release, so both press, drag, release and two separate clicks work.
        if (up && item >= 0) Activate(t, li, false);
        return;
    }
    int barItem = BarItemAtScreen(t, pt);
    if (barItem >= 0) {
        // While a popup is open, moving along the bar switches to the next one. Pressing the item
        // whose popup is open closes the menu, and pressing another opens that one.
        if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && barItem != gBarSelected &&
            !t.levels.empty())
            OpenBarItem(t, barItem, false);
        else if (down && barItem == gBarSelected && !t.levels.empty())
            t.done = true;
        else if (down)
            OpenBarItem(t, barItem, false);
        if (up && !(t.bar->items[size_t(barItem)].flags & (MF_POPUP | MF_GRAYED))) {
            Choose(t, t.bar->items[size_t(barItem)]);
        }
        return;
    }
    // Only a press outside ends the menu. A release there is ignored, so letting go after the
    // opening click does not close it again.
    if (down) t.done = true;
}

void HandleKey(Track& t, const MSG& msg) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        switch (msg.wParam) {
        case VK_ESCAPE:
            // Escape steps back one level at a time. A popup opened from a bar first returns to
            // the highlighted bar, and a second Escape ends tracking; a free popup ends with its
            // last level.
            if (t.levels.size() > 1 || (!t.bar && !t.levels.empty())) {
                CloseLevelsFrom(t, t.levels.size() - 1);
                if (t.levels.empty()) t.done = true;
            } else if (t.bar && !t.levels.empty()) {
                CloseLevelsFrom(t, 0);
            } else {
                t.done = true;
            }
            return;
        case VK_MENU:
        case VK_F10: t.done = true; return;
        case VK_UP:
        case VK_DOWN:
            // With just the bar highlighted, both arrows open the selected item's popup.
            if (t.levels.empty()) {
                if (t.bar && gBarSelected >= 0) OpenBarItem(t, gBarSelected, true);
            } else {
                MoveSel(t, msg.wParam == VK_DOWN ? 1 : -1);
            }
            return;
        case VK_RIGHT:
            // Right enters a submenu if the selected item has one; otherwise it moves along the
            // bar, wrapping at the end.
            if (!t.levels.empty() && t.levels.back().sel >= 0 &&
                (t.levels.back().menu->items[size_t(t.levels.back().sel)].flags & MF_POPUP)) {
                OpenSubmenuOf(t, t.levels.size() - 1, true);
            } else if (t.bar && !t.bar->items.empty()) {
                int n = int(t.bar->items.size());
                int next = (gBarSelected + 1) % n;
                // If no popup was open, only the highlight moves; if one was, the neighbour's
                // popup opens in its place.
                if (t.levels.empty()) SetBarSel(t, next);
                else OpenBarItem(t, next, true);
            }
            return;
        case VK_LEFT:
            // Left leaves a submenu first. On the first level it moves to the previous bar item,
            // and adding n keeps the index from going negative at item 0.
            if (t.levels.size() > 1) {
                CloseLevelsFrom(t, t.levels.size() - 1);
            } else if (t.bar && !t.bar->items.empty()) {
                int n = int(t.bar->items.size());
                int prev = (gBarSelected - 1 + n) % n;
                if (t.levels.empty()) SetBarSel(t, prev);
                else OpenBarItem(t, prev, true);
            }
            return;
        case VK_RETURN:
            if (t.levels.empty()) {
                if (t.bar && gBarSelected >= 0) {
                    const UiMenuItem& it = t.bar->items[size_t(gBarSelected)];
                    if (it.flags & MF_POPUP) OpenBarItem(t, gBarSelected, true);
                    else if (!(it.flags & MF_GRAYED)) Choose(t, it);
                }
            } else {
                Activate(t, t.levels.size() - 1, true);
            }
            return;
        default: return;
        }
    }
    // Character messages carry the mnemonics. RunTracking produces them by translating key presses
    // before it passes them here.
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        char ch = char(std::tolower(int(msg.wParam & 0xFF)));
        // Only the deepest open menu is searched, or the bar when no popup is open. The first
        // matching item wins.
        HMENU menu = t.levels.empty() ? t.bar : t.levels.back().menu;
        if (!menu) return;
        for (size_t i = 0; i < menu->items.size(); ++i) {
            if (UiMnemonic(menu->items[i].text) != ch || (menu->items[i].flags & MF_SEPARATOR)) continue;
            if (t.levels.empty()) {
                if (menu->items[i].flags & MF_POPUP) OpenBarItem(t, int(i), true);
                else if (!(menu->items[i].flags & MF_GRAYED)) Choose(t, menu->items[i]);
            } else {
                // The item is selected first because Activate works on the level's selection;
                // Activate also turns away gray items.
                Select(t, t.levels.size() - 1, int(i), false);
                Activate(t, t.levels.size() - 1, true);
            }
            return;
        }
    }
}

// Runs the loop of the tracked menu t; the choice, if any, is left in t.
void RunTracking(Track& t) {
    if (PlatformIsWindow(t.owner)) SendMessage(t.owner, WM_ENTERMENULOOP, 0, 0);
    // Capture brings mouse events from outside the menu here as well, which is how a press
    // elsewhere can close it.
    HWND captureWnd = !t.levels.empty() ? t.levels[0].wnd : t.barWnd;
    if (captureWnd) SetCapture(captureWnd);
    MSG msg;
    while (!t.done) {
        // Stops if the owner has been destroyed by a message dispatched in this loop.
        if (!PlatformIsWindow(t.owner) && t.owner) break;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message has been consumed here, so it is posted again for the program's own
            // message loop.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.message != WM_MOUSEWHEEL) ||
                     (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONDBLCLK);
        bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
        // Mouse and key messages go to the menu and are not dispatched, so the windows underneath
        // do not react. The wheel and other messages run normally, which keeps painting and timers
        // alive.
        if (mouse) {
            HandleMouse(t, msg);
        } else if (key) {
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) TranslateMessage(&msg);
            HandleKey(t, msg);
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (!t.bar && t.levels.empty()) t.done = true;
    }
    // Popups close and the highlight goes before the owner is told that the loop is over. Capture
    // is released only if it is still the one taken above.
    CloseLevelsFrom(t, 0);
    if (GetCapture() == captureWnd) ReleaseCapture();
    if (t.barWnd) {
        gBarSelected = -1;
        gBarWindow = nullptr;
        if (PlatformIsWindow(t.barWnd)) DrawMenuBar(t.barWnd);
    }
    if (PlatformIsWindow(t.owner)) {
        // Flags of 0xFFFF with a null menu are the agreed sign that the menu has closed.
        SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(t.owner, WM_EXITMENULOOP, 0, 0);
    }
}

// The command is posted, so it runs after the tracking code has returned and may itself open a
// menu or destroy the window.
void DeliverChoice(const Track& t) {
    if (!t.chosen || !PlatformIsWindow(t.owner)) return;
    if (t.systemChoice) {
        // System commands from a maximised MDI child's items go to that child as long as it
        // exists, otherwise to the owner.
        HWND target = t.choice.mdiChild && PlatformIsWindow(t.choice.mdiChild) ? t.choice.mdiChild : t.owner;
        PostMessage(target, WM_SYSCOMMAND, t.choice.id, 0);
    } else {
        PostMessage(t.owner, WM_COMMAND, MAKEWPARAM(WORD(t.choice.id), 0), 0);
    }
}

// Runs a whole bar session and returns when it is over. With keyboardOnly the item is highlighted
// without opening its popup, as F10 does; otherwise the popup opens at once.
void TrackBar(HWND hwnd, int index, bool keyboardOnly) {
    HMENU bar = UiValidMenu(hwnd->menu);
    if (!bar || gTracking) return;
    Track t;
    t.owner = hwnd;
    t.barWnd = hwnd;
    t.bar = bar;
    TrackingScope scope(t);
    SendMessage(hwnd, WM_INITMENU, WPARAM(bar), 0);
    // The owner may replace or destroy its menu while handling WM_INITMENU.
    if (!UiValidMenu(bar)) return;
    if (keyboardOnly) {
        SetBarSel(t, index);
        SendSelect(t, bar, index, false);
    } else if (index >= 0) {
        const UiMenuItem& it = bar->items[size_t(index)];
        if (!(it.flags & MF_POPUP)) {
            // A command item of the bar itself runs on the click.
            if (!(it.flags & MF_GRAYED)) {
                Choose(t, it);
                DeliverChoice(t);
            }
            return;
        }
        OpenBarItem(t, index, keyboardOnly);
    }
    RunTracking(t);
    DeliverChoice(t);
}

// Starts tracking from a press on the bar and returns only after the menu has closed. A press on
// an empty stretch of the bar also counts as handled.
bool MenuMouseHook(HWND hwnd, UINT msg, WPARAM hit, POINT screen) {
    if (msg != WM_NCLBUTTONDOWN || hit != HTMENU || hwnd->parent || !UiValidMenu(hwnd->menu)) return false;
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
    std::vector<RECT> rects = BarLayout(hwnd, hwnd->menu, hdc);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    RECT wr = PlatformWindowScreenRect(hwnd);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) {
            TrackBar(hwnd, int(i), false);
            return true;
        }
    return true;
}

// Alt+letter and F10 open the menu bar of the window that has the keyboard:
// the message becomes a request to the layer's menu agent window.
bool MenuKeyFilter(MSG* msg) {
    if (gTracking || !gMenuAgent) return false;
    if (msg->message != WM_SYSCHAR && !(msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F10)) return false;
    HWND top = msg->hwnd ? PlatformTopLevelOf(msg->hwnd) : nullptr;
    // A disabled window, such as the owner of a modal dialog, does not open its bar from the
    // keyboard.
    if (!top || !UiValidMenu(top->menu) || !IsWindowEnabled(top)) return false;
    int index = -1;
    if (msg->message == WM_SYSCHAR) {
        char ch = char(std::tolower(int(msg->wParam & 0xFF)));
        for (size_t i = 0; i < top->menu->items.size(); ++i)
            if (UiMnemonic(top->menu->items[i].text) == ch) index = int(i);
        if (index < 0) return false;
    } else if (top->menu->items.empty()) {
        return false;
    } else {
        index = 0;
    }
    // The message is rewritten in place and false is returned, so the normal dispatch delivers it
    // to the agent. The low 16 bits hold the item index and bit 16 marks F10: 0x10000 highlights
    // item 0, while plain 0 opens it.
    msg->wParam = WPARAM(index) | (msg->message == WM_SYSKEYDOWN ? 0x10000 : 0);
    msg->lParam = LPARAM(top);
    msg->hwnd = gMenuAgent;
    msg->message = kMenuAgentMsg;
    return false;
}

// Serves both the popups and the hidden agent window, which share a class; the agent message is
// accepted only by the agent itself.
LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: PaintPopup(hwnd); return 0;
    // PaintPopup fills the whole area, so erasing beforehand would only cause flicker.
    case WM_ERASEBKGND: return 1;
    // A click on a popup must not take activation away from the owner's window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case kMenuAgentMsg: {
        HWND top = reinterpret_cast<HWND>(lParam);
        if (hwnd == gMenuAgent && PlatformIsWindow(top)) TrackBar(top, int(wParam & 0xFFFF), (wParam & 0x10000) != 0);
        return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// ---------------------------------------------------------------------------

HMENU UiValidMenu(HMENU menu) {
    // The set is searched before the magic number is read, so a freed handle is not followed. The
    // handle itself is returned, which lets callers check and assign in one step.
    return menu && gMenus.count(menu) && menu->magic == kMenuMagic ? menu : nullptr;
}

bool UiMenuTracking() { return gTracking; }

// Returns the lowercase letter after the first single ampersand, or 0 if there is none. A doubled
// ampersand stands for the character itself: "Save && E&xit" gives 'x'.
char UiMnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// Measures what UiDrawMnemonicText draws: "&File" counts as "File" and "&&" as one ampersand. An
// ampersand at the very end is kept.
int UiTextWidth(HDC hdc, const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    SIZE s{0, 0};
    if (!plain.empty()) GetTextExtentPoint32(hdc, plain.c_str(), int(plain.size()), &s);
    return s.cx;
}

// Strips the markers and remembers where the first mnemonic falls in the stripped text: "E&xit"
// becomes "Exit" with underline at 1.
void UiDrawMnemonicText(HDC hdc, int x, int y, const std::string& text, bool grayed) {
    std::string plain;
    int underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && underline < 0) underline = int(plain.size());
        }
        plain += text[i];
    }
    if (grayed) {
        // A light copy one pixel down and right under the gray text gives the engraved look of
        // disabled labels.
        COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        TextOut(hdc, x + 1, y + 1, plain.c_str(), int(plain.size()));
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        TextOut(hdc, x, y, plain.c_str(), int(plain.size()));
        SetTextColor(hdc, old);
    } else {
        TextOut(hdc, x, y, plain.c_str(), int(plain.size()));
    }
    if (underline >= 0) {
        SIZE before{0, 0}, ch{0, 0};
        // The width of the text before the letter gives the start of the line; the letter's own
        // width gives its length.
        if (underline > 0) GetTextExtentPoint32(hdc, plain.c_str(), underline, &before);
        GetTextExtentPoint32(hdc, plain.c_str() + underline, 1, &ch);
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        RECT u{x + before.cx, y + tm.tmAscent + 1, x + before.cx + ch.cx, y + tm.tmAscent + 2};
        HBRUSH b = CreateSolidBrush(GetTextColor(hdc));
        FillRect(hdc, &u, b);
        DeleteObject(b);
    }
}

namespace {

// The system menus handed out, one per window, freed with their window.
std::vector<std::pair<HWND, HMENU>> gSystemMenus;

// Installed as the windowFreed hook. The program may have destroyed the menu itself, hence the
// check. GetSystemMenu keeps at most one entry per window, so the search stops at the first match.
void FreeSystemMenu(HWND hwnd) {
    for (auto it = gSystemMenus.begin(); it != gSystemMenus.end(); ++it)
        if (it->first == hwnd) {
            if (UiValidMenu(it->second)) DestroyMenuTree(it->second);
            gSystemMenus.erase(it);
            return;
        }
}

}  // namespace

void UiRegisterMenuClass() {
    UiRegisterLayerClass(kMenuClass, MenuWindowProc, CS_SAVEBITS, IDC_ARROW);
}

// The menu class must be registered first, because the agent window is created from it. The agent
// is created once and stays hidden.
void UiInstallMenuHooks() {
    gPlatformNonClientHooks.menuBarHeight = MenuBarHeight;
    gPlatformNonClientHooks.windowFreed = FreeSystemMenu;
    PlatformAddMessageFilter(MenuKeyFilter);
    if (!gMenuAgent) gMenuAgent = CreateWindowEx(0, kMenuClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

void UiPaintMenuBar(HWND hwnd, HDC hdc) { PaintMenuBar(hwnd, hdc); }

bool UiMenuBarMouse(HWND hwnd, UINT msg, WPARAM hit, POINT screen) { return MenuMouseHook(hwnd, msg, hit, screen); }

// Puts a maximised child's icon at the front of the bar and its three buttons at the end.
// Meanwhile the program's own items sit one position higher.
void UiMenuAddMdiItems(HMENU bar, HWND child) {
    bar = UiValidMenu(bar);
    if (!bar) return;
    // Removes items left from an earlier call, so repeated calls do not pile them up.
    UiMenuRemoveMdiItems(bar);
    UiMenuItem sys;
    sys.flags = MF_POPUP;
    // The system menu is only borrowed and belongs to the child. DestroyMenu and DeleteMenu check
    // mdiPart so as not to free it.
    sys.sub = GetSystemMenu(child, FALSE);
    sys.mdiPart = 1;
    sys.mdiChild = child;
    bar->items.insert(bar->items.begin(), sys);
    // The order gives mdiPart 2, 3 and 4, which DrawBarItem turns into symbols.
    const UINT ids[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
    for (int i = 0; i < 3; ++i) {
        UiMenuItem b;
        b.flags = MF_STRING | MF_RIGHTJUSTIFY;
        b.id = ids[i];
        b.mdiPart = 2 + i;
        b.mdiChild = child;
        bar->items.push_back(b);
    }
    BarChanged(bar);
}

// Drops only the items. The child's system menu stays alive, since the child still uses it after
// being restored.
void UiMenuRemoveMdiItems(HMENU bar) {
    bar = UiValidMenu(bar);
    if (!bar) return;
    bar->items.erase(std::remove_if(bar->items.begin(), bar->items.end(),
                                    [](const UiMenuItem& it) { return it.mdiPart != 0; }),
                     bar->items.end());
    BarChanged(bar);
}

HMENU WINAPI CreateMenu() { return NewMenu(false); }
HMENU WINAPI CreatePopupMenu() { return NewMenu(true); }

BOOL WINAPI IsMenu(HMENU menu) { return UiValidMenu(menu) ? TRUE : FALSE; }

// Builds the tree from a flat list with depths. stack[d] is the menu that takes items of depth d:
// a popup "File" at depth 0 makes the stack {root, File}, items at depth 1 go into File, and the
// next item at depth 0 cuts it back to {root}.
HMENU WINAPI LoadMenu(HINSTANCE, LPCSTR name) {
    const ResourceMenu* res = UiFindMenuResource(name);
    if (!res) return nullptr;
    HMENU root = CreateMenu();
    std::vector<HMENU> stack{root};
    for (size_t i = 0; i < res->count; ++i) {
        const ResourceMenuItem& r = res->items[i];
        // A negative depth counts as the top level.
        int depth = std::max(0, r.depth);
        if (size_t(depth) >= stack.size()) depth = int(stack.size()) - 1;  // a jump in depth nests under the last popup
        stack.resize(size_t(depth) + 1);
        HMENU parent = stack.back();
        if (r.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            AppendMenu(parent, (r.flags & ~UINT(MF_BYPOSITION)) | MF_POPUP, UINT_PTR(sub), r.text);
            stack.push_back(sub);
        } else {
            AppendMenu(parent, r.flags, r.id, r.text);
        }
    }
    return root;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    menu = UiValidMenu(menu);
    if (!menu) return FALSE;
    // Windows that use the menu as their bar are cleared first, so that none keeps a handle to
    // freed memory.
    for (HWND top : PlatformTopLevelWindows())
        if (top->menu == menu) top->menu = nullptr;
    // Items of a maximised MDI child refer to its system menu, which the child owns.
    for (UiMenuItem& it : menu->items)
        if (it.mdiPart == 1) it.flags &= ~UINT(MF_POPUP);
    DestroyMenuTree(menu);
    return TRUE;
}

BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    menu = UiValidMenu(menu);
    UiMenuItem it;
    if (!menu || !MakeItem(flags, id, text, &it)) return FALSE;
    // Items a maximised MDI child added at the end stay last.
    auto at = menu->items.end();
    while (at != menu->items.begin() && (at - 1)->mdiPart > 1) --at;
    menu->items.insert(at, it);
    BarChanged(menu);
    return TRUE;
}

// A position of -1, or one past the end, appends. An unknown command id fails instead. If the
// command is found in a nested popup, the new item goes into that popup, in front of it.
BOOL WINAPI InsertMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    menu = UiValidMenu(menu);
    UiMenuItem it;
    if (!menu || !MakeItem(flags, id, text, &it)) return FALSE;
    HMENU owner = menu;
    size_t index = menu->items.size();
    if (pos != UINT(-1) && !Locate(menu, pos, flags, &owner, &index)) {
        if (!(flags & MF_BYPOSITION)) return FALSE;
        index = menu->items.size();
    }
    owner->items.insert(owner->items.begin() + ptrdiff_t(index), it);
    BarChanged(owner);
    return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    HMENU owner;
    size_t index;
    UiMenuItem it;
    // Both steps must succeed before anything is changed, so a failed call leaves the old item
    // intact.
    if (!Locate(menu, pos, flags, &owner, &index) || !MakeItem(flags, id, text, &it)) return FALSE;
    UiMenuItem& old = owner->items[index];
    // The replaced popup is freed with its item, unless the new item uses the same one again.
    if ((old.flags & MF_POPUP) && old.sub != it.sub) DestroyMenuTree(old.sub);
    // MakeItem knows nothing of the MDI markers, so they are carried over; without them
    // UiMenuRemoveMdiItems would not find the item again.
    it.mdiPart = old.mdiPart;
    it.mdiChild = old.mdiChild;
    old = it;
    BarChanged(owner);
    return TRUE;
}

// Detaches the item but does not destroy its popup, which is then the caller's to reuse or free.
// DeleteMenu is the variant that frees it.
BOOL WINAPI RemoveMenu(HMENU menu, UINT pos, UINT flags) {
    HMENU owner;
    size_t index;
    if (!Locate(menu, pos, flags, &owner, &index)) return FALSE;
    owner->items.erase(owner->items.begin() + ptrdiff_t(index));
    BarChanged(owner);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT pos, UINT flags) {
    HMENU owner;
    size_t index;
    if (!Locate(menu, pos, flags, &owner, &index)) return FALSE;
    // Copied first, because erasing invalidates references into the vector and the popup is needed
    // afterwards.
    UiMenuItem it = owner->items[index];
    owner->items.erase(owner->items.begin() + ptrdiff_t(index));
    if ((it.flags & MF_POPUP) && it.mdiPart == 0) DestroyMenuTree(it.sub);
    BarChanged(owner);
    return TRUE;
}

HMENU WINAPI GetSubMenu(HMENU menu, int pos) {
    menu = UiValidMenu(menu);
    if (!menu || pos < 0 || size_t(pos) >= menu->items.size()) return nullptr;
    const UiMenuItem& it = menu->items[size_t(pos)];
    return (it.flags & MF_POPUP) ? UiValidMenu(it.sub) : nullptr;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    menu = UiValidMenu(menu);
    return menu ? int(menu->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int pos) {
    menu = UiValidMenu(menu);
    if (!menu || pos < 0 || size_t(pos) >= menu->items.size()) return UINT(-1);
    const UiMenuItem& it = menu->items[size_t(pos)];
    // A popup has no command id and gives -1, the same as an invalid position; a separator gives
    // 0.
    if (it.flags & MF_POPUP) return UINT(-1);
    if (it.flags & MF_SEPARATOR) return 0;
    return UINT(it.id);
}

UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags) {
    HMENU owner;
    size_t index;
    if (!Locate(menu, id, flags, &owner, &index)) return UINT(-1);
    const UiMenuItem& it = owner->items[index];
    UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_HILITE);
    // For a popup the low byte keeps the flags and the next one holds the number of its items: a
    // plain popup with three items gives 0x310.
    if (it.flags & MF_POPUP) state = (state & 0xFF) | (UINT(GetMenuItemCount(it.sub)) << 8);
    return state;
}

// Returns the raw text, with ampersand and tab. Without a buffer the result is the full length;
// otherwise the text is cut to fit and terminated: "Open" with cchMax 3 gives "Op" and returns 2.
int WINAPI GetMenuString(HMENU menu, UINT id, LPSTR buffer, int cchMax, UINT flags) {
    HMENU owner;
    size_t index;
    if (!Locate(menu, id, flags, &owner, &index)) return 0;
    const std::string& text = owner->items[index].text;
    if (!buffer || cchMax <= 0) return int(text.size());
    size_t n = std::min(text.size(), size_t(cchMax - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return int(n);
}

// The check argument carries both the lookup mode and the new state. The result is the previous
// state, or -1 if there is no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check) {
    HMENU owner;
    size_t index;
    if (!Locate(menu, id, check, &owner, &index)) return DWORD(-1);
    UiMenuItem& it = owner->items[index];
    DWORD old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
    return old;
}

// Returns the previous gray and disabled bits, zero for an enabled item, or -1 if the item is not
// found.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    HMENU owner;
    size_t index;
    if (!Locate(menu, id, enable, &owner, &index)) return -1;
    UiMenuItem& it = owner->items[index];
    BOOL old = BOOL(it.flags & (MF_GRAYED | MF_DISABLED));
    it.flags = (it.flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    // Only an item lying directly in a bar is visible outside tracking, so only then is a redraw
    // needed.
    if (owner == menu && !owner->popup) BarChanged(owner);
    return old;
}

HMENU WINAPI GetMenu(HWND hwnd) {
    if (!PlatformIsWindow(hwnd) || (hwnd->style & WS_CHILD)) return nullptr;
    return UiValidMenu(hwnd->menu);
}

// A null menu removes the bar. The previous menu is not destroyed and stays the caller's
// responsibility.
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    if (!PlatformIsWindow(hwnd) || (hwnd->style & WS_CHILD)) return FALSE;
    if (menu && !UiValidMenu(menu)) return FALSE;
    hwnd->menu = menu;
    if (menu) menu->owner = hwnd;
    // Gaining or losing a bar changes the size of the client area, so a redraw alone would not do.
    PlatformRecalcNonClient(hwnd);
    return TRUE;
}

// Paints directly, without waiting for a paint message. A window that is not shown counts as
// success, as there is nothing to draw yet.
BOOL WINAPI DrawMenuBar(HWND hwnd) {
    if (!PlatformIsWindow(hwnd) || (hwnd->style & WS_CHILD)) return FALSE;
    if (UiValidMenu(hwnd->menu)) hwnd->menu->owner = hwnd;
    if (!PlatformIsShown(hwnd)) return TRUE;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return FALSE;
    PaintMenuBar(hwnd, hdc);
    ReleaseDC(hwnd, hdc);
    return TRUE;
}

// Creates the menu on first request and returns the same one afterwards, so changes made by the
// program persist. With revert set it is destroyed and null is returned; the next call builds a
// fresh one.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!PlatformIsWindow(hwnd)) return nullptr;
    std::vector<std::pair<HWND, HMENU>>& menus = gSystemMenus;
    // Drops entries whose menu the program has destroyed, so that a dead handle is not handed out.
    for (auto it = menus.begin(); it != menus.end();) {
        if (!UiValidMenu(it->second)) {
            it = menus.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = menus.begin(); it != menus.end(); ++it)
        if (it->first == hwnd) {
            if (!revert) return it->second;
            DestroyMenuTree(it->second);
            menus.erase(it);
            break;
        }
    if (revert) return nullptr;
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    // The shortcut shown depends on the kind of window: child windows close with Ctrl+F4, which
    // TranslateMDISysAccel handles for MDI children.
    AppendMenu(m, MF_STRING, SC_CLOSE, (hwnd->style & WS_CHILD) ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    menus.emplace_back(hwnd, m);
    return m;
}

// Blocks until the popup is closed and fails if another menu is being tracked. The unnamed
// parameters have no effect.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
    menu = UiValidMenu(menu);
    if (!menu || !PlatformIsWindow(hwnd) || gTracking) return FALSE;
    Track t;
    t.owner = hwnd;
    t.flags = flags;
    TrackingScope scope(t);
    if (!(flags & TPM_NONOTIFY)) SendMessage(hwnd, WM_INITMENU, WPARAM(menu), 0);
    OpenPopup(t, menu, 0, false, POINT{x, y}, flags, false);
    // The popup could not be opened, for example because the owner destroyed the menu in
    // WM_INITMENU.
    if (t.levels.empty()) return FALSE;
    RunTracking(t);
    // With TPM_RETURNCMD the chosen id is the result and no command is posted; 0 means that
    // nothing was chosen.
    if (flags & TPM_RETURNCMD) return t.chosen && !t.systemChoice ? BOOL(t.choice.id) : 0;
    DeliverChoice(t);
    return TRUE;
}
