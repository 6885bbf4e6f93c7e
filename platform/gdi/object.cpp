// GDI objects: pens, brushes, bitmaps, palettes, stock objects, selection and deletion.
#include "platform/gdi/gdi_private.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// The registries are never destroyed: objects still live or kept spare at
// exit stay reachable through them.
std::unordered_set<GdiObject*>& Live() {
    // Allocated once on first use and returned by reference, so a static constructor in another
    // unit can create objects before this one has been initialised.
    static auto* live = new std::unordered_set<GdiObject*>;
    return *live;
}

// Objects found live lately, by a hash of their address: pens and brushes
// are made, selected and deleted in quick runs.
GdiObject* gRecentlyLive[16] = {};
GdiObject*& RecentSlot(const GdiObject* o) {
    // The low four bits are dropped because heap alignment tends to leave them equal. Addresses
    // 0x1230 and 0x1330 both land in slot 3, so the later lookup simply replaces the earlier one.
    return gRecentlyLive[(reinterpret_cast<uintptr_t>(o) >> 4) & 15];
}

// Freed records kept, still registered but dead, for the next objects: this
// spares the allocator and the registry.
std::vector<GdiObject*>& Spare() {
    static auto* spare = new std::vector<GdiObject*>;
    return *spare;
}

// Ends an object's life; callers have already checked that it is neither stock nor selected. The
// font and metafile hooks run first, while the kind and the other fields are still intact.
void FreeObject(GdiObject* o) {
    if (o->kind == OBJ_FONT) GdiFontReleased(o);
    GdiMetaObjectDeleted(o);
    // GdiObjectOf trusts a hit in this cache without looking at the dead flag, so a slot left
    // filled would keep a freed handle valid.
    if (RecentSlot(o) == o) RecentSlot(o) = nullptr;
    // At most 32 records are kept. One that is kept stays in Live(), and only its dead flag makes
    // lookups refuse it.
    if (Spare().size() < 32) {
        *o = GdiObject{};
        // Must follow the reset above, which overwrites the flag along with every other field.
        o->dead = true;
        Spare().push_back(o);
    } else {
        Live().erase(o);
        delete o;
    }
}

// Builds one stock object and registers it. The stock flag makes DeleteObject and GdiUnref leave
// it alone, so it lasts for the whole run and can be shared by all DCs.
GdiObject* MakeStock(int index) {
    auto* o = new GdiObject;
    o->stock = true;
    auto brush = [o](int style, COLORREF c) {
        o->kind = OBJ_BRUSH;
        o->style = style;
        o->colour = c;
    };
    auto pen = [o](int style, COLORREF c) {
        o->kind = OBJ_PEN;
        o->style = style;
        o->colour = c;
    };
    auto font = [o](const char* face, int height, int weight) {
        o->kind = OBJ_FONT;
        o->logFont.lfHeight = height;
        o->logFont.lfWeight = weight;
        // Copies at most LF_FACESIZE - 1 characters, leaving the last byte of the face name for
        // the terminator.
        std::strncpy(o->logFont.lfFaceName, face, LF_FACESIZE - 1);
    };
    switch (index) {
    case WHITE_BRUSH: brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: brush(BS_NULL, 0); break;
    case WHITE_PEN: pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: pen(PS_NULL, 0); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: font("Courier New", 16, FW_NORMAL); break;
    // A positive height is a cell height and a negative one a character height, by the LOGFONT
    // convention, so 16 here and -11 below measure different things.
    case SYSTEM_FONT: font("MS Sans Serif", 16, FW_BOLD); break;
    case ANSI_VAR_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: font("MS Sans Serif", -11, FW_NORMAL); break;
    case DEFAULT_PALETTE: {
        o->kind = OBJ_PAL;
        static const BYTE colours[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (const auto& c : colours) o->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        break;
    }
    case -1:  // the 1x1 monochrome bitmap of a fresh memory DC
        o->kind = OBJ_BITMAP;
        GdiSizeBitmap(o, 1, 1, 1);
        // GdiSizeBitmap fills with zero, so the white pixel has to be written after it. Monochrome
        // pixels too are held as whole 32-bit colours.
        o->pixels[0] = 0xFFFFFF;
        break;
    // The object is not registered yet, so deleting it is enough. GdiStock then stores null and
    // tries again at the next request.
    default: delete o; return nullptr;
    }
    Live().insert(o);
    return o;
}

}  // namespace

// Turns a handle into an object, or null if it is null, unknown or freed. The pointer is not
// dereferenced until the cache or the registry has confirmed it, so stray values can be passed in.
GdiObject* GdiObjectOf(HGDIOBJ h) {
    auto* o = reinterpret_cast<GdiObject*>(h);
    if (!o) return nullptr;
    GdiObject*& recent = RecentSlot(o);
    if (recent == o) return o;
    // The order matters: dead may be read only once the registry has shown that the address is one
    // of ours.
    if (!Live().count(o) || o->dead) return nullptr;
    recent = o;
    return o;
}

GdiObject* GdiObjectOf(HGDIOBJ h, int kind) {
    GdiObject* o = GdiObjectOf(h);
    return o && o->kind == kind ? o : nullptr;
}

// Hands out an object with no references, reusing the most recently freed record first. A spare
// record was reset by FreeObject and is still registered, so it needs only its dead flag cleared;
// a new one must be inserted.
GdiObject* GdiNewObject(int kind) {
    GdiObject* o;
    if (Spare().empty()) {
        o = new GdiObject;
        Live().insert(o);
    } else {
        o = Spare().back();
        Spare().pop_back();
        o->dead = false;
    }
    o->kind = kind;
    return o;
}

GdiObject* GdiStock(int index) {
    static GdiObject* stock[DEFAULT_GUI_FONT + 2] = {};
    // The internal index -1 has no place in the array, so it takes an extra last slot: with
    // DEFAULT_GUI_FONT at 17 that is slot 18 of 19.
    int slot = index == -1 ? DEFAULT_GUI_FONT + 1 : index;
    if (slot < 0 || slot > DEFAULT_GUI_FONT + 1) return nullptr;
    if (!stock[slot]) stock[slot] = MakeStock(index);
    return stock[slot];
}

void GdiRef(GdiObject* o) {
    if (o) ++o->refs;
}

// Drops one selection. The object goes only if the count reaches zero and DeleteObject was called
// meanwhile; without that call it lives on unselected for its owner. A pen selected once and then
// deleted has refs 1 and is freed here when it is deselected.
void GdiUnref(GdiObject* o) {
    if (!o) return;
    if (--o->refs <= 0 && o->deletePending && !o->stock) FreeObject(o);
}

// Gives a bitmap its storage: one 32-bit word per pixel whatever the depth, all zero.
void GdiSizeBitmap(GdiObject* b, int width, int height, int bitsPixel) {
    b->bitsPixel = bitsPixel;
    b->pixels.assign(size_t(width) * size_t(height), bitsPixel == 1 ? 0u : 0u);
    // The surface points into the vector's storage, so anything that resizes pixels must also
    // rebuild the surface, or drawing would use a stale address.
    b->surface = PlatformSurface{b->pixels.empty() ? nullptr : b->pixels.data(), width, height};
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    GdiObject* o = GdiNewObject(OBJ_PEN);
    // The range test above admits the styles from PS_SOLID to PS_INSIDEFRAME. A negative width
    // becomes 0, and the top byte of the colour, which can carry palette flags, is cut: 0x02FF0000
    // is stored as 0x00FF0000.
    o->style = style;
    o->width = std::max(0, width);
    o->colour = colour & 0x00FFFFFF;
    return GdiHandle<HPEN>(o);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* lp) {
    // Only the x part of the width point counts; y is ignored.
    return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    GdiObject* o = GdiNewObject(OBJ_BRUSH);
    o->style = BS_SOLID;
    o->colour = colour & 0x00FFFFFF;
    return GdiHandle<HBRUSH>(o);
}

// The brush takes over the pixels, size and monochrome flag and adds no reference to the bitmap,
// so the bitmap's selection count does not change.
HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
    GdiObject* b = GdiObjectOf(hbm, OBJ_BITMAP);
    if (!b || b->surface.width <= 0 || b->surface.height <= 0) return nullptr;
    GdiObject* o = GdiNewObject(OBJ_BRUSH);
    o->style = BS_PATTERN;
    o->pattern = b->pixels;
    o->patternWidth = b->surface.width;
    o->patternHeight = b->surface.height;
    o->patternMono = b->bitsPixel == 1;
    return GdiHandle<HBRUSH>(o);
}

// A null brush is the shared stock object, so deleting the result does nothing. For a pattern,
// lbHatch carries the bitmap handle. Other styles, hatches among them, give null.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    if (lb->lbStyle == BS_SOLID) return CreateSolidBrush(lb->lbColor);
    if (lb->lbStyle == BS_NULL) return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (lb->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    return nullptr;
}

HGDIOBJ WINAPI GetStockObject(int i) {
    // Every negative index becomes -2, which GdiStock rejects, so callers cannot reach the
    // internal bitmap kept under -1.
    return reinterpret_cast<HGDIOBJ>(GdiStock(i < 0 ? -2 : i));
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
    GdiObject* o = GdiObjectOf(h);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (o->refs > 0) {
        // Still selected: open metafiles record the deletion now, and it goes
        // when the last DC lets it go.
        GdiMetaObjectDeleted(o);
        // The handle keeps working until the last GdiUnref, since GdiObjectOf refuses dead objects
        // but not pending ones.
        o->deletePending = true;
        return TRUE;
    }
    FreeObject(o);  // open metafiles record the deletion
    return TRUE;
}

// Tries the object registry first and then the DCs, as both share one handle type. A printer DC is
// reported as OBJ_DC; an unknown handle gives 0.
DWORD WINAPI GetObjectType(HGDIOBJ h) {
    if (GdiObject* o = GdiObjectOf(h)) return DWORD(o->kind);
    if (HDC dc = GdiDcOf(reinterpret_cast<HDC>(h))) {
        if (dc->kind == GdiDcKind::Metafile) return OBJ_METADC;
        return dc->kind == GdiDcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

int WINAPI GetObject(HGDIOBJ h, int c, LPVOID pv) {
    GdiObject* o = GdiObjectOf(h);
    if (!o || c < 0) return 0;
    // With no buffer the full size is returned, so callers can ask how much to allocate. Otherwise
    // the data is cut to c bytes and the number copied is returned.
    auto give = [&](const void* data, int size) {
        if (!pv) return size;
        int n = std::min(size, c);
        std::memcpy(pv, data, size_t(n));
        return n;
    };
    switch (o->kind) {
    case OBJ_PEN: {
        LOGPEN lp{UINT(o->style), POINT{o->width, 0}, o->colour};
        return give(&lp, sizeof lp);
    }
    case OBJ_BRUSH: {
        LOGBRUSH lb{UINT(o->style), o->colour, 0};
        return give(&lb, sizeof lb);
    }
    case OBJ_FONT: return give(&o->logFont, sizeof(LOGFONT));
    case OBJ_BITMAP: {
        BITMAP bm{};
        bm.bmWidth = o->surface.width;
        bm.bmHeight = o->surface.height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = WORD(o->bitsPixel);
        // Describes rows in the Windows layout, not as stored here: monochrome rows are padded to
        // 16 bits, so a width of 17 gives (17 + 15) / 16 * 2 = 4 bytes.
        bm.bmWidthBytes = o->bitsPixel == 1 ? ((o->surface.width + 15) / 16) * 2 : o->surface.width * 4;
        return give(&bm, sizeof bm);
    }
    case OBJ_PAL: {
        // For a palette the data is just its entry count, two bytes; GetPaletteEntries gives the
        // colours.
        WORD n = WORD(o->entries.size());
        return give(&n, sizeof n);
    }
    default: return 0;
    }
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    // The size cap also keeps the int arithmetic of the row stride in range: 32767 * 32 is only
    // about a million.
    if (width < 0 || height < 0 || planes != 1 || width > 32767 || height > 32767) return nullptr;
    if (bitCount != 1 && bitCount != 24 && bitCount != 32) return nullptr;
    // An empty size yields a 1x1 monochrome bitmap instead of a failure.
    if (width == 0 || height == 0) {
        width = height = 1;
        bitCount = 1;
    }
    GdiObject* o = GdiNewObject(OBJ_BITMAP);
    // 24-bit input is widened, so a stored bitmap is either 1 or 32 bits deep.
    GdiSizeBitmap(o, width, height, bitCount == 1 ? 1 : 32);
    if (bits) {
        const auto* src = static_cast<const BYTE*>(bits);
        // Device-dependent rows are padded to 16 bits.
        size_t stride = bitCount == 1 ? size_t((width + 15) / 16) * 2 : size_t(((width * int(bitCount) + 15) / 16) * 2);
        for (int y = 0; y < height; ++y) {
            // At 24 bits and width 3 the stride is (72 + 15) / 16 * 2 = 10 bytes, one more than
            // the pixels fill.
            const BYTE* row = src + size_t(y) * stride;
            for (int x = 0; x < width; ++x) {
                uint32_t p;
                // The leftmost pixel is the highest bit, so 0xA0 makes pixels 0 and 2 white.
                // Colour input has its first byte put lowest, and the fourth byte of 32-bit pixels
                // is dropped.
                if (bitCount == 1) p = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFu : 0u;
                else if (bitCount == 24) p = uint32_t(row[x * 3]) | uint32_t(row[x * 3 + 1]) << 8 | uint32_t(row[x * 3 + 2]) << 16;
                else p = uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 | uint32_t(row[x * 4 + 2]) << 16;
                o->pixels[size_t(y) * size_t(width) + size_t(x)] = p;
            }
        }
    }
    return GdiHandle<HBITMAP>(o);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return nullptr;
    // A memory DC that still holds its initial 1x1 bitmap counts as monochrome, so a colour bitmap
    // must be created against a screen DC or after a colour bitmap is selected.
    bool mono = dc->kind == GdiDcKind::Memory && dc->state.bitmap && dc->state.bitmap->bitsPixel == 1;
    return CreateBitmap(cx, cy, 1, mono ? 1 : 32, nullptr);
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
    GdiObject* o = GdiNewObject(OBJ_PAL);
    o->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return GdiHandle<HPALETTE>(o);
}

// Without a buffer the total is returned, whatever start and count say. Otherwise the range is
// clipped: from 256 entries, start 250 and count 10 copy 6, and a start past the end copies none.
UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, LPPALETTEENTRY out) {
    GdiObject* o = GdiObjectOf(hpal, OBJ_PAL);
    if (!o) return 0;
    if (!out) return UINT(o->entries.size());
    UINT n = 0;
    for (UINT i = start; i < o->entries.size() && n < count; ++i) out[n++] = o->entries[i];
    return n;
}

// The display is true colour: no system palette to report.
UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT, UINT, LPPALETTEENTRY) {
    (void)hdc;
    return 0;
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    HDC dc = GdiDcOf(hdc);
    GdiObject* o = GdiObjectOf(hpal, OBJ_PAL);
    if (!dc || !o) return nullptr;
    GdiObject* old = dc->state.palette;
    // The new palette is referenced before the old one is released. If both are the same object
    // with a deletion pending, the other order could free it while it is being selected.
    GdiRef(o);
    dc->state.palette = o;
    GdiMetaSelect(dc, o);
    HPALETTE result = GdiHandle<HPALETTE>(old);
    GdiUnref(old);
    return result;
}

// There is no system palette to map into, so the result is 0 changed entries; only a metafile DC
// has something to do, recording the call.
UINT WINAPI RealizePalette(HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return GDI_ERROR;
    if (dc->kind == GdiDcKind::Metafile) GdiMetaRecord(dc, META_REALIZEPALETTE, {});
    return 0;
}

// Puts an object in the DC slot for its kind and returns the one it replaces, which callers
// normally select back later. Null means that nothing was selected.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    HDC dc = GdiDcOf(hdc);
    GdiObject* o = GdiObjectOf(h);
    if (!dc || !o) return nullptr;
    GdiObject** slot = nullptr;
    switch (o->kind) {
    case OBJ_PEN: slot = &dc->state.pen; break;
    case OBJ_BRUSH: slot = &dc->state.brush; break;
    case OBJ_FONT: slot = &dc->state.font; break;
    case OBJ_PAL: return nullptr;  // SelectPalette selects palettes
    case OBJ_REGION: {
        // A region becomes the clip region and no slot is involved; the value returned is the
        // region type cast to a handle, not a previous object.
        int type = SelectClipRgn(hdc, reinterpret_cast<HRGN>(h));
        return reinterpret_cast<HGDIOBJ>(intptr_t(type));
    }
    case OBJ_BITMAP:
        if (dc->kind != GdiDcKind::Memory) return nullptr;
        // A bitmap can be in one memory DC at a time. Stock bitmaps are exempt because they are
        // shared, so selectedInto is not kept for them.
        if (!o->stock && o->selectedInto && o->selectedInto != dc) return nullptr;
        slot = &dc->state.bitmap;
        break;
    default: return nullptr;
    }
    GdiObject* old = *slot;
    // Selecting the current object again leaves the count unchanged and writes no metafile record.
    if (old == o) return h;
    // Recorded before the DC changes, so a failure leaves the old selection and the counts as they
    // were.
    if (dc->kind == GdiDcKind::Metafile && !GdiMetaSelect(dc, o)) return nullptr;
    GdiRef(o);
    *slot = o;
    if (o->kind == OBJ_BITMAP) {
        // Must come before GdiUnref below, which may free the old bitmap if its deletion was
        // pending.
        if (old && !old->stock) old->selectedInto = nullptr;
        if (!o->stock) o->selectedInto = dc;
    }
    HGDIOBJ result = reinterpret_cast<HGDIOBJ>(old);
    GdiUnref(old);
    return result;
}

// Reads the slot without adding a reference, so the result lasts only as long as the object
// itself. Types without a slot here, such as regions, give null.
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return reinterpret_cast<HGDIOBJ>(dc->state.pen);
    case OBJ_BRUSH: return reinterpret_cast<HGDIOBJ>(dc->state.brush);
    case OBJ_FONT: return reinterpret_cast<HGDIOBJ>(dc->state.font);
    case OBJ_BITMAP: return reinterpret_cast<HGDIOBJ>(dc->state.bitmap);
    case OBJ_PAL: return reinterpret_cast<HGDIOBJ>(dc->state.palette);
    default: return nullptr;
    }
}
