// Device contexts: window, screen, memory DCs, their state, coordinates and capabilities.
#include "platform/gdi/gdi_private.h"
#include "platform/internal/gdi.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace {

// Registry of the DCs between GdiNewDC and GdiFreeDC. GdiFindLiveDC looks a handle up by its
// pointer value, so a stale or made-up one is refused without being dereferenced.
std::unordered_set<HDC>& LiveDCs() {
    static std::unordered_set<HDC> live;
    return live;
}

// The one lasting DC of each window that has its own. GetDC adds entries and GdiFreeDC removes
// them.
std::unordered_map<HWND, HDC>& OwnDCs() {
    static std::unordered_map<HWND, HDC> own;
    return own;
}

// A GdiState owns one reference to each of its five objects, but copying the struct does not count
// them. A copy that is kept needs RefState, and a state that is dropped needs UnrefState.
void RefState(GdiState& s) {
    GdiRef(s.pen);
    GdiRef(s.brush);
    GdiRef(s.font);
    GdiRef(s.bitmap);
    GdiRef(s.palette);
}

void UnrefState(GdiState& s) {
    GdiUnref(s.pen);
    GdiUnref(s.brush);
    GdiUnref(s.font);
    GdiUnref(s.bitmap);
    GdiUnref(s.palette);
}

// whole is handed to PlatformQueryDrawTarget on each draw: GetWindowDC passes true, and GetDC and
// painting pass false.
HDC NewWindowDC(HWND hwnd, bool whole) {
    HDC dc = GdiNewDC(GdiDcKind::Window);
    dc->hwnd = hwnd;
    dc->wholeWindow = whole;
    return dc;
}

}  // namespace

// The last handle GdiFindLiveDC accepted. GdiFreeDC clears it on a match, so it does not go on
// pointing at a deleted DC.
HDC gGdiLastLiveDC = nullptr;

HDC GdiFindLiveDC(HDC h) {
    if (!h || !LiveDCs().count(h)) return nullptr;
    gGdiLastLiveDC = h;
    return h;
}

// Drops the current objects and returns the state to its defaults, including colours, origins and
// clip. The stack of saved states is left alone.
void GdiSelectDefaults(HDC dc) {
    UnrefState(dc->state);
    dc->state = GdiState{};
    dc->state.pen = GdiStock(BLACK_PEN);
    dc->state.brush = GdiStock(WHITE_BRUSH);
    dc->state.font = GdiStock(SYSTEM_FONT);
    dc->state.palette = GdiStock(DEFAULT_PALETTE);
    // Only memory DCs draw into a selected bitmap; the other kinds get their surface elsewhere, so
    // their bitmap stays null.
    if (dc->kind == GdiDcKind::Memory) dc->state.bitmap = GdiStock(-1);
    RefState(dc->state);
}

HDC GdiNewDC(GdiDcKind kind) {
    HDC dc = new HDC__;
    // Set before GdiSelectDefaults, which reads the kind to decide whether a bitmap is needed.
    dc->kind = kind;
    LiveDCs().insert(dc);
    GdiSelectDefaults(dc);
    return dc;
}

// Ends a DC of any kind, own DCs included; ReleaseDC and DeleteDC are the ones that protect those.
void GdiFreeDC(HDC dc) {
    if (!GdiDcOf(dc)) return;
    GdiMetaDestroy(dc);
    GdiPrintDestroy(dc);
    // The link back from the bitmap is cut while this DC still holds its reference, since the
    // bitmap may not outlive UnrefState.
    if (dc->state.bitmap && !dc->state.bitmap->stock) dc->state.bitmap->selectedInto = nullptr;
    UnrefState(dc->state);
    // Every saved level holds references of its own, taken in SaveDC.
    for (GdiState& s : dc->saved) UnrefState(s);
    LiveDCs().erase(dc);
    if (gGdiLastLiveDC == dc) gGdiLastLiveDC = nullptr;
    // The map is keyed by window, so the DC has to be searched for. The loop must stop after the
    // erase, which invalidates the iterator.
    for (auto it = OwnDCs().begin(); it != OwnDCs().end(); ++it)
        if (it->second == dc) {
            OwnDCs().erase(it);
            break;
        }
    delete dc;
}

namespace {

// Intersects the target's clip with rectangle r (surface coordinates).
void ClipTo(GdiTarget* t, const RECT& r) {
    // Compacts the list in place. kept cannot overtake the rectangle being read, so nothing unread
    // is overwritten, and empty intersections are dropped.
    size_t kept = 0;
    for (const RECT& c : t->clip) {
        RECT i{std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right), std::min(c.bottom, r.bottom)};
        if (i.left < i.right && i.top < i.bottom) t->clip[kept++] = i;
    }
    t->clip.resize(kept);
}

}  // namespace

// Finds the surface for the DC's kind and builds the clip in surface coordinates. It returns false
// when there is nothing to draw on: a metafile, no pixels, or a clip that leaves nothing visible.
bool GdiBeginAnyDraw(HDC dc, GdiTarget* t) {
    // Everything is reset first, so a target that was used before carries nothing over.
    t->whole = nullptr;
    t->surface = nullptr;
    t->origin = POINT{0, 0};
    t->clip.clear();
    t->mono = false;
    t->window = false;
    t->changed = RECT{0, 0, 0, 0};
    PlatformSurface* surface = nullptr;
    if (dc->kind == GdiDcKind::Window) {
        PlatformDrawTarget dt;
        if (!PlatformQueryDrawTarget(dc->hwnd, dc->wholeWindow, &dt) || !dt.surface || !dt.surface->pixels) return false;
        surface = dt.surface;
        t->origin = dt.origin;
        t->window = true;
        // Visible rectangles may touch or overlap: merge them into one banded set.
        if (dt.visible.size() == 1) {
            t->clip = dt.visible;
        } else {
            // Drawing code walks the clip rectangle by rectangle, so an overlap would be drawn
            // twice, and an inverting operation would cancel itself there. A single rectangle
            // cannot overlap and skips this work.
            GdiRegion visible;
            for (const RECT& r : dt.visible) {
                GdiRegion one, merged;
                GdiRegionFromRect(&one, r.left, r.top, r.right, r.bottom);
                GdiRegionCombine(&merged, visible, one, RGN_OR);
                visible = merged;
            }
            t->clip = visible.rects;
        }
        // Pixel loops index the surface directly within the clip, so no rectangle may reach past
        // its edges.
        ClipTo(t, RECT{0, 0, surface->width, surface->height});
        // The paint clip is in the window's own coordinates and needs the origin added to match
        // the surface.
        if (dc->hasPaintClip)
            ClipTo(t, RECT{dc->paintClip.left + t->origin.x, dc->paintClip.top + t->origin.y,
                           dc->paintClip.right + t->origin.x, dc->paintClip.bottom + t->origin.y});
    } else if (dc->kind == GdiDcKind::Memory) {
        GdiObject* b = dc->state.bitmap;
        if (!b || !b->surface.pixels) return false;
        surface = &b->surface;
        t->mono = b->bitsPixel == 1;
        t->clip.push_back(RECT{0, 0, surface->width, surface->height});
    } else if (dc->kind == GdiDcKind::Printer) {
        surface = GdiPrintSurface(dc);
        if (!surface || !surface->pixels) return false;
        t->clip.push_back(RECT{0, 0, surface->width, surface->height});
    } else {
        return false;
    }
    t->surface = surface;
    // The DC's region is kept in device coordinates. A copy is shifted, leaving the stored one
    // intact: with origin (30, 50), a region from (0, 0) to (10, 10) becomes (30, 50) to (40, 60).
    if (dc->state.hasClip) {
        GdiRegion base, clip = dc->state.clip, clipped;
        base.rects = t->clip;
        GdiRegionOffset(&clip, t->origin.x, t->origin.y);
        GdiRegionCombine(&clipped, base, clip, RGN_AND);
        t->clip = clipped.rects;
    }
    // Also guards the read of clip[0], from which the bounding box is grown.
    if (t->clip.empty()) return false;
    t->bounds = t->clip[0];
    for (const RECT& r : t->clip) {
        t->bounds.left = std::min(t->bounds.left, r.left);
        t->bounds.top = std::min(t->bounds.top, r.top);
        t->bounds.right = std::max(t->bounds.right, r.right);
        t->bounds.bottom = std::max(t->bounds.bottom, r.bottom);
    }
    return true;
}

// ---- Window DCs -------------------------------------------------------------

HDC WINAPI GetDC(HWND hwnd) {
    // A window with its own DC gets the same one on every call, with its state kept. Other windows
    // get a new DC each time, which the caller must hand back to ReleaseDC.
    if (hwnd && PlatformWindowHasOwnDC(hwnd)) {
        auto it = OwnDCs().find(hwnd);
        if (it != OwnDCs().end()) return it->second;
        HDC dc = NewWindowDC(hwnd, false);
        dc->ownDC = true;
        OwnDCs()[hwnd] = dc;
        return dc;
    }
    if (hwnd) {
        // The probe's result is thrown away; it only turns down windows that have no draw target.
        // A null hwnd, meaning the screen, skips it.
        PlatformDrawTarget probe;
        if (!PlatformQueryDrawTarget(hwnd, false, &probe)) return nullptr;
    }
    return NewWindowDC(hwnd, false);
}

// Makes a fresh DC even for a window with its own, so the caller has to release this one.
HDC WINAPI GetWindowDC(HWND hwnd) {
    if (hwnd) {
        PlatformDrawTarget probe;
        if (!PlatformQueryDrawTarget(hwnd, true, &probe)) return nullptr;
    }
    return NewWindowDC(hwnd, true);
}

// The window argument is ignored. DCs of other kinds are refused and belong to DeleteDC.
int WINAPI ReleaseDC(HWND, HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || dc->kind != GdiDcKind::Window) return 0;
    if (dc->ownDC) return 1;  // own DCs keep their state until the window goes
    GdiFreeDC(dc);
    return 1;
}

// Must be paired with PlatformReleasePaintDC: an own DC is shared with GetDC, so the painting flag
// and clip set here would otherwise persist. A null clipClient adds no restriction.
HDC PlatformAcquirePaintDC(HWND hwnd, const RECT* clipClient) {
    HDC dc = PlatformWindowHasOwnDC(hwnd) ? GetDC(hwnd) : NewWindowDC(hwnd, false);
    if (!dc) return nullptr;
    dc->painting = true;
    dc->hasPaintClip = clipClient != nullptr;
    if (clipClient) dc->paintClip = *clipClient;
    return dc;
}

void PlatformReleasePaintDC(HWND, HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return;
    // The reset matters for own DCs, which live on after painting; the others are deleted just
    // below.
    dc->painting = false;
    dc->hasPaintClip = false;
    if (!dc->ownDC) GdiFreeDC(dc);
}

void PlatformForgetWindowDCs(HWND hwnd) {
    // Collected first because GdiFreeDC erases from LiveDCs, which would invalidate the loop's
    // iterator. Own DCs end here too.
    std::vector<HDC> gone;
    for (HDC dc : LiveDCs())
        if (dc->kind == GdiDcKind::Window && dc->hwnd == hwnd) gone.push_back(dc);
    for (HDC dc : gone) GdiFreeDC(dc);
}

// Null can mean an invalid handle, a DC of another kind, or a screen DC, whose hwnd is itself
// null.
HWND PlatformWindowFromDC(HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    return dc && dc->kind == GdiDcKind::Window ? dc->hwnd : nullptr;
}

// Each output pointer may be null. The clip is in surface coordinates.
bool PlatformDCTarget(HDC hdc, PlatformSurface** surface, POINT* origin, std::vector<RECT>* clip) {
    HDC dc = GdiDcOf(hdc);
    GdiTarget t;
    if (!dc || !GdiBeginDraw(dc, &t)) return false;
    if (surface) *surface = t.surface;
    if (origin) {
        // Combines the surface offset with the DC's own mapping, so the result is where logical
        // (0, 0) lands on the surface.
        POINT d = GdiToDevice(dc, 0, 0);
        *origin = POINT{t.origin.x + d.x, t.origin.y + d.y};
    }
    if (clip) *clip = t.clip;
    return true;
}

// ---- Memory DCs and state ---------------------------------------------------

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // The handle is only checked, and null is accepted. No state is copied from it; the new DC
    // starts with the defaults.
    if (hdc && !GdiDcOf(hdc)) return nullptr;
    return GdiNewDC(GdiDcKind::Memory);
}

BOOL WINAPI DeleteDC(HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    // Own DCs are refused, as OwnDCs still hands them out for their window.
    if (!dc || dc->ownDC) return FALSE;
    GdiFreeDC(dc);
    return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return 0;
    if (dc->kind == GdiDcKind::Metafile) GdiMetaRecord(dc, META_SAVEDC, {});
    dc->saved.push_back(dc->state);
    // push_back copied bare pointers, so the saved copy takes its own references. The returned
    // level is the new stack depth, counted from 1.
    RefState(dc->saved.back());
    return int(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int which) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || dc->saved.empty()) return FALSE;
    // Negative values count back from the newest level. With three saved, -1 gives level 3 and -3
    // gives level 1; 0 and anything beyond the stack are refused before the state or the metafile
    // is touched.
    int level = which < 0 ? int(dc->saved.size()) + which + 1 : which;
    if (level < 1 || level > int(dc->saved.size())) return FALSE;
    if (dc->kind == GdiDcKind::Metafile) GdiMetaRecord(dc, META_RESTOREDC, {int16_t(which)});
    GdiObject* oldBitmap = dc->state.bitmap;
    UnrefState(dc->state);
    // The saved entry's references pass to the current state, so that entry is not released. Only
    // the levels above it are: restoring level 2 of 3 releases level 3, then both leave the stack.
    dc->state = dc->saved[size_t(level - 1)];
    for (size_t i = size_t(level); i < dc->saved.size(); ++i) UnrefState(dc->saved[i]);
    dc->saved.resize(size_t(level - 1));
    if (oldBitmap != dc->state.bitmap) {
        if (oldBitmap && !oldBitmap->stock && oldBitmap->refs > 0) oldBitmap->selectedInto = nullptr;
        // The restored bitmap is marked as selected here again, because another one had taken its
        // place since the save.
        if (dc->state.bitmap && !dc->state.bitmap->stock) dc->state.bitmap->selectedInto = dc;
    }
    return TRUE;
}

namespace {

// Shared body of the attribute setters: stores the value, returns the old one, and returns failure
// for a bad handle. A metafile DC also records the change, unless metaFunction is 0.
template <typename T, typename V>
T Swap(HDC hdc, T GdiState::*field, V value, WORD metaFunction, T failure) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return failure;
    T old = dc->state.*field;
    dc->state.*field = T(value);
    if (dc->kind == GdiDcKind::Metafile && metaFunction) {
        // Metafile parameters are 16-bit words, so a colour takes two, low word first: 0x00112233
        // is written as 0x2233, 0x0011.
        if constexpr (sizeof(T) == 4 && std::is_same<T, COLORREF>::value)
            GdiMetaRecord(dc, metaFunction, {int16_t(value & 0xFFFF), int16_t(uint32_t(value) >> 16)});
        else
            GdiMetaRecord(dc, metaFunction, {int16_t(value)});
    }
    return old;
}

template <typename T>
T Read(HDC hdc, T GdiState::*field, T failure) {
    HDC dc = GdiDcOf(hdc);
    return dc ? dc->state.*field : failure;
}

}  // namespace

int WINAPI SetROP2(HDC hdc, int rop2) {
    // Refused before Swap, so a bad value reaches neither the state nor a metafile. The result 0
    // is not a valid mode and thus marks failure.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return Swap(hdc, &GdiState::rop2, rop2, META_SETROP2, 0);
}
int WINAPI GetROP2(HDC hdc) { return Read(hdc, &GdiState::rop2, 0); }
int WINAPI SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Swap(hdc, &GdiState::bkMode, mode, META_SETBKMODE, 0);
}
int WINAPI GetBkMode(HDC hdc) { return Read(hdc, &GdiState::bkMode, 0); }
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF c) {
    // The mask keeps 24 bits, so a stored colour cannot be confused with CLR_INVALID when it is
    // returned later.
    return Swap(hdc, &GdiState::bkColour, c & 0x00FFFFFF, META_SETBKCOLOR, CLR_INVALID);
}
COLORREF WINAPI GetBkColor(HDC hdc) { return Read(hdc, &GdiState::bkColour, CLR_INVALID); }
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF c) {
    return Swap(hdc, &GdiState::textColour, c & 0x00FFFFFF, META_SETTEXTCOLOR, CLR_INVALID);
}
COLORREF WINAPI GetTextColor(HDC hdc) { return Read(hdc, &GdiState::textColour, CLR_INVALID); }
UINT WINAPI SetTextAlign(HDC hdc, UINT align) { return Swap(hdc, &GdiState::textAlign, align, META_SETTEXTALIGN, GDI_ERROR); }
UINT WINAPI GetTextAlign(HDC hdc) { return Read(hdc, &GdiState::textAlign, UINT(GDI_ERROR)); }
int WINAPI SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return Swap(hdc, &GdiState::polyFillMode, mode, META_SETPOLYFILLMODE, 0);
}
int WINAPI GetPolyFillMode(HDC hdc) { return Read(hdc, &GdiState::polyFillMode, 0); }
// The 0 for the metafile function means this setting is not recorded.
int WINAPI SetStretchBltMode(HDC hdc, int mode) { return Swap(hdc, &GdiState::stretchMode, mode, 0, 0); }
// Only MM_TEXT is mapped; other modes are refused rather than drawn wrongly.
int WINAPI SetMapMode(HDC hdc, int mode) {
    if (mode != MM_TEXT) return 0;
    return Swap(hdc, &GdiState::mapMode, mode, META_SETMAPMODE, 0);
}
int WINAPI GetMapMode(HDC hdc) { return Read(hdc, &GdiState::mapMode, 0); }

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF colour) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF c = colour & 0x00FFFFFF;
    // A monochrome bitmap can hold only black or white, so the colour takes the same conversion as
    // a pixel. Elsewhere all 24 bits are kept.
    if (dc->kind == GdiDcKind::Memory && dc->state.bitmap && dc->state.bitmap->bitsPixel == 1)
        return GdiColourOf(GdiMonoOf(GdiPixelOf(c)));
    return c;
}

// ---- Coordinates ------------------------------------------------------------

namespace {

// Shared by the origin setters. The old point is written out before anything changes, and a
// relative move is resolved to an absolute point first.
BOOL SetPoint(HDC hdc, POINT GdiState::*field, int x, int y, LPPOINT old, WORD metaFunction, bool relative) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->state.*field;
    if (old) *old = p;
    if (relative) {
        x += p.x;
        y += p.y;
    }
    p = POINT{x, y};
    // Records the final point with y before x. Moving (10, 20) by (5, 5) writes 25, 15, which is
    // why OffsetWindowOrgEx can use the same record type as SetWindowOrgEx.
    if (dc->kind == GdiDcKind::Metafile && metaFunction) GdiMetaRecord(dc, metaFunction, {int16_t(y), int16_t(x)});
    return TRUE;
}

}  // namespace

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetPoint(hdc, &GdiState::windowOrg, x, y, old, META_SETWINDOWORG, false);
}
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetPoint(hdc, &GdiState::windowOrg, x, y, old, META_SETWINDOWORG, true);
}
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT p) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->state.windowOrg;
    return TRUE;
}
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    // Passing 0 keeps viewport changes out of metafiles; they affect only this DC's mapping.
    return SetPoint(hdc, &GdiState::viewportOrg, x, y, old, 0, false);
}
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT p) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->state.viewportOrg;
    return TRUE;
}
// MM_TEXT ignores extents for mapping; metafiles record them for their readers.
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->state.windowExt;
    dc->state.windowExt = SIZE{x, y};
    if (dc->kind == GdiDcKind::Metafile) GdiMetaRecord(dc, META_SETWINDOWEXT, {int16_t(y), int16_t(x)});
    return TRUE;
}
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE s) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !s) return FALSE;
    *s = dc->state.windowExt;
    return TRUE;
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int n) {
    HDC dc = GdiDcOf(hdc);
    // A null array is an error only when there are points to convert; a count of zero or less
    // succeeds and does nothing.
    if (!dc || (n > 0 && !pts)) return FALSE;
    for (int i = 0; i < n; ++i) pts[i] = GdiToDevice(dc, pts[i].x, pts[i].y);
    return TRUE;
}

// Moves from the viewport origin back to the window origin without scaling. With viewport (10, 10)
// and window (100, 0), device (15, 12) becomes (105, 2).
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int n) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || (n > 0 && !pts)) return FALSE;
    const GdiState& s = dc->state;
    for (int i = 0; i < n; ++i)
        pts[i] = POINT{pts[i].x - s.viewportOrg.x + s.windowOrg.x, pts[i].y - s.viewportOrg.y + s.windowOrg.y};
    return TRUE;
}

// ---- Capabilities -----------------------------------------------------------

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return 0;
    int value = 0;
    // A printer answers first; indexes it does not handle fall through to the screen's values.
    if (dc->kind == GdiDcKind::Printer && GdiPrintCaps(dc, index, &value)) return value;
    PlatformDrawTarget screen;
    // Stand in when the screen has no surface to measure.
    int width = 1024, height = 768;
    if (PlatformQueryDrawTarget(nullptr, false, &screen) && screen.surface) {
        width = screen.surface->width;
        height = screen.surface->height;
    }
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return dc->kind == GdiDcKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
    // Millimetres at 96 pixels per inch: 25.4 / 96 is kept in integers as 254 / 960, so a width of
    // 1024 gives 270. It must agree with the LOGPIXELSX value below.
    case HORZSIZE: return width * 254 / 960;
    case VERTSIZE: return height * 254 / 960;
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // -1 is the usual answer for devices with more than 8 bits per pixel, where the colours are
    // too many to count.
    case NUMCOLORS: return -1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    default: return 0;
    }
}
