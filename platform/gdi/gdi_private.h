// Records and helpers shared by the rasteriser's files. Not for other code.
#pragma once

#include "platform/gdi.h"
#include "platform/internal/surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A region: non-overlapping rectangles in bands of equal top and bottom,
// bands sorted top-down and rectangles left to right within a band.
struct GdiRegion {
    std::vector<RECT> rects;
};

// Every GDI object behind an HGDIOBJ. The handle is the record's address.
struct GdiObject {
    int kind = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_PAL
    bool stock = false;
    int refs = 0;               // selections held by DC states (current and saved)
    bool deletePending = false;  // deleted while selected: freed when the last selection goes
    bool dead = false;           // freed, its record kept for a new object
    // Pen and brush.
    int style = 0;
    int width = 0;
    COLORREF colour = 0;
    // Pattern brush: a copy of the bitmap's pixels.
    std::vector<uint32_t> pattern;
    int patternWidth = 0;
    int patternHeight = 0;
    bool patternMono = false;
    // Font.
    LOGFONT logFont{};
    // Bitmap: 0x00RRGGBB pixels, top-down; monochrome bitmaps hold only 0 and 0xFFFFFF.
    int bitsPixel = 32;
    PlatformSurface surface{nullptr, 0, 0};
    std::vector<uint32_t> pixels;
    HDC selectedInto = nullptr;
    // Region.
    GdiRegion region;
    // Palette.
    std::vector<PALETTEENTRY> entries;
};

GdiObject* GdiObjectOf(HGDIOBJ h);  // null unless h is a live object
GdiObject* GdiObjectOf(HGDIOBJ h, int kind);
template <typename H>
H GdiHandle(GdiObject* o) {
    return reinterpret_cast<H>(o);
}
GdiObject* GdiNewObject(int kind);
GdiObject* GdiStock(int index);
void GdiRef(GdiObject* o);
void GdiUnref(GdiObject* o);
void GdiSizeBitmap(GdiObject* bitmap, int width, int height, int bitsPixel);

// Surface pixel 0x00RRGGBB from a COLORREF and back.
inline uint32_t GdiPixelOf(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF GdiColourOf(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// The monochrome pixel nearest to a surface pixel.
inline uint32_t GdiMonoOf(uint32_t p) {
    unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return (r * 30 + g * 59 + b * 11) >= 12800 ? 0xFFFFFFu : 0u;
}

uint32_t GdiRop2(int rop2, uint32_t dst, uint32_t pen);
uint32_t GdiRop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);

enum class GdiDcKind { Window, Memory, Metafile, Printer };

struct GdiState {
    GdiObject* pen = nullptr;
    GdiObject* brush = nullptr;
    GdiObject* font = nullptr;
    GdiObject* bitmap = nullptr;
    GdiObject* palette = nullptr;
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    COLORREF bkColour = 0xFFFFFF;
    COLORREF textColour = 0;
    UINT textAlign = 0;
    POINT position{0, 0};
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    bool hasClip = false;
    GdiRegion clip;  // device coordinates
};

struct GdiMetafileRecorder;
struct GdiPrintJob;

// Where one drawing call lands: resolved afresh for each call.
struct GdiTarget {
    PlatformSurface* surface = nullptr;
    POINT origin{0, 0};       // surface position of device (0, 0)
    std::vector<RECT> clip;   // in surface coordinates
    RECT bounds{0, 0, 0, 0};  // bounding box of clip
    bool mono = false;
    bool window = false;
    RECT changed{0, 0, 0, 0};
    const GdiObject* whole = nullptr;  // the bitmap whose whole this target is, as GdiBeginDraw left it
    bool Inside(int sx, int sy) const {
        if (sx < bounds.left || sx >= bounds.right || sy < bounds.top || sy >= bounds.bottom) return false;
        if (clip.size() == 1) return true;
        for (const RECT& r : clip)
            if (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom) return true;
        return false;
    }
    uint32_t& At(int sx, int sy) { return surface->pixels[size_t(sy) * size_t(surface->width) + size_t(sx)]; }
    void Touch(int sx, int sy) {
        if (changed.right <= changed.left) {
            changed = RECT{sx, sy, sx + 1, sy + 1};
            return;
        }
        if (sx < changed.left) changed.left = sx;
        if (sy < changed.top) changed.top = sy;
        if (sx >= changed.right) changed.right = sx + 1;
        if (sy >= changed.bottom) changed.bottom = sy + 1;
    }
};

struct HDC__ {
    GdiDcKind kind = GdiDcKind::Memory;
    HWND hwnd = nullptr;
    bool wholeWindow = false;
    bool ownDC = false;
    bool painting = false;  // handed out by BeginPaint
    bool hasPaintClip = false;
    RECT paintClip{0, 0, 0, 0};  // client coordinates
    GdiState state;
    std::vector<GdiState> saved;
    GdiMetafileRecorder* metafile = nullptr;  // owned; freed by GdiMetaDestroy
    GdiPrintJob* print = nullptr;              // owned; freed by GdiPrintDestroy
    GdiTarget lineTarget;  // reused by the line calls, so they allocate nothing once warm
};

// Null unless h is a live DC. The DC last found live is checked first, as
// drawing calls come in runs on one DC.
extern HDC gGdiLastLiveDC;
HDC GdiFindLiveDC(HDC h);
inline HDC GdiDcOf(HDC h) {
    return h && h == gGdiLastLiveDC ? h : GdiFindLiveDC(h);
}
HDC GdiNewDC(GdiDcKind kind);
void GdiFreeDC(HDC dc);
void GdiSelectDefaults(HDC dc);
// Fills in where the DC's drawing lands now; false when it has no pixels.
bool GdiBeginAnyDraw(HDC dc, GdiTarget* t);
inline bool GdiBeginDraw(HDC dc, GdiTarget* t) {
    GdiObject* b = dc->state.bitmap;
    if (dc->kind != GdiDcKind::Memory || dc->state.hasClip || !b || !b->surface.pixels) return GdiBeginAnyDraw(dc, t);
    // The common case: the whole of a memory DC's bitmap, often what t holds already.
    const RECT whole{0, 0, b->surface.width, b->surface.height};
    const bool mono = b->bitsPixel == 1;
    if (t->whole == b && t->bounds.right == whole.right && t->bounds.bottom == whole.bottom && t->mono == mono) return true;
    t->whole = b;
    t->surface = &b->surface;
    t->origin = POINT{0, 0};
    if (t->clip.size() == 1) t->clip[0] = whole;
    else t->clip.assign(1, whole);
    t->bounds = whole;
    t->mono = mono;
    t->window = false;
    t->changed = RECT{0, 0, 0, 0};
    return true;
}
// Windows present what changed.
inline void GdiEndDraw(HDC, GdiTarget* t) {
    if (t->window && t->changed.right > t->changed.left) PlatformMarkSurfaceChanged(t->surface, t->changed);
}
inline POINT GdiToDevice(HDC dc, int x, int y) {
    const GdiState& s = dc->state;
    return POINT{x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
}

// Spans and shape masks, in device coordinates of the target.
struct GdiPaint {
    int rop2 = R2_COPYPEN;
    uint32_t colour = 0;
    const GdiObject* pattern = nullptr;  // pattern brush
    uint32_t patternText = 0;            // colours of a monochrome pattern's 0 and 1 bits
    uint32_t patternBack = 0xFFFFFF;
    bool none = false;
    uint32_t ColourAt(int dx, int dy) const;
};
GdiPaint GdiPenPaint(HDC dc, const GdiTarget& t);
GdiPaint GdiBrushPaint(HDC dc, const GdiTarget& t, const GdiObject* brush, int rop2);
void GdiSpan(GdiTarget& t, int dy, int dx0, int dx1, const GdiPaint& paint);

// Region helpers (device coordinates).
void GdiRegionFromRect(GdiRegion* r, int l, int t, int rr, int b);
void GdiRegionFromPolygon(GdiRegion* r, const POINT* pts, int n, int mode);
void GdiRegionCombine(GdiRegion* out, const GdiRegion& a, const GdiRegion& b, int mode);
void GdiRegionOffset(GdiRegion* r, int dx, int dy);
int GdiRegionType(const GdiRegion& r);
RECT GdiRegionBox(const GdiRegion& r);

// Polygon scan conversion at pixel centres: each run as {x0, y, x1, y + 1}.
void GdiPolygonSpans(const POINT* pts, int n, int mode, std::vector<RECT>* rows);

// Text and metafiles hook into the common calls.
void GdiFontReleased(GdiObject* font);
bool GdiMetaRecord(HDC dc, WORD function, const std::vector<int16_t>& params);
bool GdiMetaSelect(HDC dc, GdiObject* o);
void GdiMetaObjectDeleted(GdiObject* o);
void GdiMetaDestroy(HDC dc);
void GdiPrintDestroy(HDC dc);
bool GdiPrintCaps(HDC dc, int index, int* value);
PlatformSurface* GdiPrintSurface(HDC dc);
// Records pixels (0x00RRGGBB, top-down) as one DIB blit of a metafile.
BOOL GdiMetaStretchDib(HDC dc, int x, int y, int w, int h, const uint32_t* px, int pw, int ph, DWORD rop);
