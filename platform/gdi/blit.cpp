// Block transfers, stretching and device-independent bitmaps.
#include "platform/gdi/gdi_private.h"
#include "platform/internal/gdi.h"

#include <algorithm>
#include <cstring>

namespace {

// A block of source pixels, top-down, with what is needed to convert it for the destination.
struct Image {
    // px is row-major with w * h entries, each packed as red << 16 | green << 8 | blue. DrawImage
    // and SubImage index it straight from w and h, so the three members must change together.
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    bool mono = false;        // holds only 0 and 0xFFFFFF, from a monochrome source
    uint32_t sourceBack = 0;  // the source DC's background colour, for colour-to-monochrome
};

// The byte in bits 16-23 of a raster operation is a truth table over pattern, source and
// destination. The source matters only if table entries two apart differ. SRCCOPY has 0xCC: 0xCC ^
// 0x33 is 0xFF, and masking with 0x33 leaves bits set, so it needs a source. PATCOPY has 0xF0:
// 0xF0 ^ 0x3C is 0xCC, and the mask leaves nothing.
bool UsesSource(DWORD rop) {
    return ((rop >> 2) ^ rop) & 0x330000;
}
// Same test for the pattern, whose table entries lie four apart. 0xF0 ^ 0x0F leaves bits under the
// mask 0x0F, while 0xCC ^ 0x0C is 0xC0 and leaves none, so a plain copy does not look at the
// brush.
bool UsesPattern(DWORD rop) {
    return ((rop >> 4) ^ rop) & 0x0F0000;
}

// Reads a block of a DC's pixels in device coordinates; outside its surface reads white.
bool ReadBlock(HDC src, int x, int y, int w, int h, Image* img) {
    GdiTarget t;
    if (!GdiBeginDraw(src, &t)) return false;
    img->w = w;
    img->h = h;
    // w and h must not be negative here, as the casts would turn them into huge sizes. StretchBlt
    // makes them positive and returns on zero before it calls.
    img->px.assign(size_t(w) * size_t(h), 0xFFFFFFu);
    img->mono = t.mono;
    // Taken now because DrawImage sees only the destination DC, and Convert needs the source's
    // background colour.
    img->sourceBack = GdiPixelOf(src->state.bkColour);
    for (int j = 0; j < h; ++j) {
        // t.origin turns device into surface coordinates. Only the surface bounds are tested from
        // here on, not t.clip, so pixels outside the source's clip are still copied.
        int sy = y + j + t.origin.y;
        if (sy < 0 || sy >= t.surface->height) continue;
        for (int i = 0; i < w; ++i) {
            int sx = x + i + t.origin.x;
            if (sx < 0 || sx >= t.surface->width) continue;
            img->px[size_t(j) * size_t(w) + size_t(i)] = t.At(sx, sy);
        }
    }
    return true;
}

// Monochrome to colour: 0 bits take the text colour, 1 bits the background colour.
// Colour to monochrome: the source's background colour becomes 1, every other colour 0.
uint32_t Convert(const Image& img, uint32_t s, const GdiTarget& t, uint32_t text, uint32_t back) {
    if (img.mono && !t.mono) return s ? back : text;
    if (!img.mono && t.mono) return (s & 0xFFFFFFu) == img.sourceBack ? 0xFFFFFFu : 0u;
    return s;
}

// Draws img stretched over device rectangle (x, y, w, h); negative sizes mirror.
void DrawImage(HDC dc, const Image& img, int x, int y, int w, int h, DWORD rop) {
    // Zero sizes would divide by zero in the row and column mapping below.
    if (!w || !h || img.w <= 0 || img.h <= 0) return;
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return;
    bool flipX = w < 0, flipY = h < 0;
    if (flipX) {
        // A negative width runs leftwards and includes x itself: x = 10 with w = -4 covers columns
        // 7 to 10, so x becomes 10 - 4 + 1 = 7 and w becomes 4. The height works the same way.
        x += w + 1;
        w = -w;
    }
    if (flipY) {
        y += h + 1;
        h = -h;
    }
    // These are the destination DC's colours; Convert uses them when a monochrome image lands on a
    // colour surface.
    uint32_t text = GdiPixelOf(dc->state.textColour), back = GdiPixelOf(dc->state.bkColour);
    GdiPaint brush = GdiBrushPaint(dc, t, dc->state.brush, R2_COPYPEN);
    bool pattern = UsesPattern(rop);
    bool simpleCopy = rop == SRCCOPY;
    for (const RECT& c : t.clip) {
        // The clip is in surface coordinates and x, y are in device coordinates, so the origin is
        // added before the two are intersected. All ranges are half-open.
        int x0 = std::max(int(c.left), x + t.origin.x), x1 = std::min(int(c.right), x + w + t.origin.x);
        int y0 = std::max(int(c.top), y + t.origin.y), y1 = std::min(int(c.bottom), y + h + t.origin.y);
        if (x0 >= x1 || y0 >= y1) continue;
        for (int sy = y0; sy < y1; ++sy) {
            int j = sy - t.origin.y - y;
            // Nearest-neighbour mapping by truncation. Two source rows over five destination rows
            // give 0, 0, 0, 1, 1. Since j stays below h, row stays below img.h; the 64-bit product
            // keeps large sizes from overflowing.
            int row = int((int64_t(j) * img.h) / h);
            if (flipY) row = img.h - 1 - row;
            const uint32_t* src = &img.px[size_t(row) * size_t(img.w)];
            // Points at column 0 of the surface row, so dst is indexed by surface x and not by the
            // offset within the image.
            uint32_t* dst = &t.At(0, sy);
            for (int sx = x0; sx < x1; ++sx) {
                int i = sx - t.origin.x - x;
                int col = int((int64_t(i) * img.w) / w);
                if (flipX) col = img.w - 1 - col;
                uint32_t s = Convert(img, src[col], t, text, back);
                if (simpleCopy) {
                    // The copy skips GdiRop3 and stores 24 bits of colour, clearing the top byte.
                    dst[sx] = s & 0xFFFFFFu;
                    continue;
                }
                // The brush is sampled in device coordinates, so its pattern is anchored to the
                // DC's origin. Neighbouring blits therefore join without a seam.
                uint32_t p = pattern && !brush.none ? brush.ColourAt(sx - t.origin.x, sy - t.origin.y) : 0;
                dst[sx] = GdiRop3(rop, p, s, dst[sx]);
            }
        }
        // Both corners are inclusive, while x1 and y1 are one past the end.
        t.Touch(x0, y0);
        t.Touch(x1 - 1, y1 - 1);
    }
    GdiEndDraw(dc, &t);
}

// Number of colour table entries to read. At 4 bits, biClrUsed = 0 gives the full 16, 10 gives 10,
// and 300 is cut to 16. Above 8 bits the result is 0, whatever biClrUsed says, and pixels are
// decoded directly.
int ColourCount(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    const DWORD max = DWORD(1) << h.biBitCount;
    return int(h.biClrUsed ? std::min(h.biClrUsed, max) : max);
}

// The whole DIB decoded top-down, or false when its format is not one we read.
bool DecodeDib(HDC dc, const BITMAPINFO* bmi, const void* bits, UINT usage, int rows, Image* img) {
    if (!bmi || !bits) return false;
    const BITMAPINFOHEADER& hd = bmi->bmiHeader;
    int bpp = hd.biBitCount;
    if (hd.biSize < sizeof(BITMAPINFOHEADER) || hd.biWidth <= 0 || hd.biHeight == 0 || hd.biCompression != BI_RGB)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    int w = hd.biWidth;
    // rows comes from the caller and not from biHeight, because SetDIBitsToDevice may supply only
    // a band of the image. Multiplying in 64 bits keeps huge dimensions from wrapping round and
    // slipping under the limit.
    if (rows <= 0 || int64_t(w) * rows > (int64_t(1) << 28)) return false;
    std::vector<uint32_t> table(size_t(ColourCount(hd)), 0);
    // The table starts after biSize bytes, not after sizeof(BITMAPINFOHEADER), so longer headers
    // are stepped over correctly.
    const BYTE* colours = reinterpret_cast<const BYTE*>(bmi) + hd.biSize;
    for (size_t i = 0; i < table.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            // With DIB_PAL_COLORS the table holds 16-bit indices into the DC's palette instead of
            // colours. An index past the palette's end, or a missing palette, leaves the entry
            // black.
            WORD index;
            std::memcpy(&index, colours + i * 2, 2);
            GdiObject* pal = dc ? dc->state.palette : nullptr;
            if (pal && index < pal->entries.size()) {
                const PALETTEENTRY& e = pal->entries[index];
                table[i] = uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
            }
        } else {
            // Entries are four bytes in the order blue, green, red, unused.
            const BYTE* q = colours + i * 4;
            table[i] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    }
    // Scan lines are padded to a multiple of four bytes. Five pixels at 24 bits take 15 bytes, and
    // (120 + 31) / 32 * 4 gives 16.
    size_t stride = size_t(((w * bpp + 31) / 32) * 4);
    bool bottomUp = hd.biHeight > 0;
    img->w = w;
    img->h = rows;
    img->mono = false;
    img->px.assign(size_t(w) * size_t(rows), 0);
    const BYTE* base = static_cast<const BYTE*>(bits);
    for (int r = 0; r < rows; ++r) {
        const BYTE* row = base + size_t(r) * stride;
        // A positive biHeight means the first scan in memory is the bottom one: with 3 rows, scan
        // 0 goes to output row 2.
        uint32_t* out = &img->px[size_t(bottomUp ? rows - 1 - r : r) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            switch (bpp) {
            // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
            // At 4 bits the even pixel is the high nibble.
            case 1: v = (row[x / 8] >> (7 - x % 8)) & 1; break;
            case 4: v = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
            case 8: v = row[x]; break;
            case 16: {
                unsigned p = unsigned(row[x * 2]) | unsigned(row[x * 2 + 1]) << 8;
                unsigned r5 = (p >> 10) & 31, g5 = (p >> 5) & 31, b5 = p & 31;
                // Each 5-bit channel is widened by repeating its top bits at the bottom, so 31
                // becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132. A plain shift would stop at
                // 248 for white.
                out[x] = (r5 << 3 | r5 >> 2) << 16 | (g5 << 3 | g5 >> 2) << 8 | (b5 << 3 | b5 >> 2);
                continue;
            }
            case 24: out[x] = uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]; continue;
            default: out[x] = uint32_t(row[x * 4 + 2]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4]; continue;
            }
            // Reached only for 1, 4 and 8 bits, since the direct formats continue the loop inside
            // the switch. A short table may lack the index; such pixels become black.
            out[x] = v < table.size() ? table[v] : 0;
        }
    }
    return true;
}

// Copies a rectangle out of full. Parts that lie outside it are black, whereas ReadBlock gives
// white. The monochrome fields keep their defaults, which suits decoded DIBs, the images passed in
// here.
Image SubImage(const Image& full, int x, int y, int w, int h) {
    Image out;
    out.w = w;
    out.h = h;
    out.px.assign(size_t(w) * size_t(h), 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx >= 0 && sy >= 0 && sx < full.w && sy < full.h)
                out.px[size_t(j) * size_t(w) + size_t(i)] = full.px[size_t(sy) * size_t(full.w) + size_t(sx)];
        }
    return out;
}

}  // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL WINAPI StretchBlt(HDC hdc, int x, int y, int w, int h, HDC hdcSrc, int xs, int ys, int ws, int hs, DWORD rop) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    // Tested before the source handle, so operations such as PATCOPY work with a null hdcSrc.
    if (!UsesSource(rop)) return PatBlt(hdc, x, y, w, h, rop);
    HDC src = GdiDcOf(hdcSrc);
    if (!src) return FALSE;
    if (ws < 0) {
        xs += ws;
        ws = -ws;
        w = -w;
    }
    if (hs < 0) {
        ys += hs;
        hs = -hs;
        h = -h;
    }
    if (!ws || !hs) return TRUE;
    // Only the corner is mapped; the sizes pass through unscaled because SetMapMode accepts
    // nothing but MM_TEXT.
    POINT s = GdiToDevice(src, xs, ys);
    Image img;
    // An unreadable source leaves the destination as it was and still counts as success, but a
    // metafile reports failure because no record was written.
    if (!ReadBlock(src, s.x, s.y, ws, hs, &img)) return dc->kind == GdiDcKind::Metafile ? FALSE : TRUE;
    // The record takes the logical x and y, so this must come before the mapping to device
    // coordinates.
    if (dc->kind == GdiDcKind::Metafile) return GdiMetaStretchDib(dc, x, y, w, h, img.px.data(), img.w, img.h, rop);
    POINT d = GdiToDevice(dc, x, y);
    DrawImage(dc, img, d.x, d.y, w, h, rop);
    return TRUE;
}

// Decodes the supplied band of scans, lines its rows up with the source rectangle in top-down rows
// of the whole image, then draws the rows that the band covers. A caller can thus send a large
// image in several bands with the same rectangle each time.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                             UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !bmi || !bits || lines == 0 || w > 32767 || h > 32767) return 0;
    Image band;
    if (!DecodeDib(dc, bmi, bits, usage, int(lines), &band)) return 0;
    int H = std::abs(bmi->bmiHeader.biHeight);
    bool bottomUp = bmi->bmiHeader.biHeight > 0;
    // Top-down row of the whole DIB where the band starts, and where the source rectangle starts.
    int bandTop = bottomUp ? H - int(startScan) - int(lines) : int(startScan);
    // Bottom-up images count ySrc from the bottom edge. With H = 100, ySrc = 0, h = 100, startScan
    // = 0 and lines = 10, srcTop is 0 and bandTop is 90, so only destination rows 90 to 99 find
    // data.
    int srcTop = bottomUp ? H - ySrc - int(h) : ySrc;
    Image img;
    img.w = int(w);
    img.h = int(h);
    img.px.assign(size_t(w) * size_t(h), 0);
    std::vector<bool> have(size_t(h), false);
    for (int j = 0; j < int(h); ++j) {
        int row = srcTop + j - bandTop;
        if (row < 0 || row >= band.h) continue;
        have[size_t(j)] = true;
        for (int i = 0; i < int(w); ++i) {
            int col = xSrc + i;
            if (col >= 0 && col < band.w) img.px[size_t(j) * w + size_t(i)] = band.px[size_t(row) * size_t(band.w) + size_t(col)];
        }
    }
    if (dc->kind == GdiDcKind::Metafile) {
        GdiMetaStretchDib(dc, xDest, yDest, int(w), int(h), img.px.data(), img.w, img.h, SRCCOPY);
        return int(lines);
    }
    POINT d = GdiToDevice(dc, xDest, yDest);
    // Rows outside the band are left alone: draw the covered runs only.
    int j = 0;
    while (j < int(h)) {
        if (!have[size_t(j)]) {
            ++j;
            continue;
        }
        int k = j;
        while (k < int(h) && have[size_t(k)]) ++k;
        // One image row is one device row here, so the run from j to k - 1 lands j rows below the
        // corner. In the example above this is a single call with height 10.
        DrawImage(dc, SubImage(img, 0, j, int(w), k - j), d.x, d.y + j, int(w), k - j, SRCCOPY);
        j = k;
    }
    return int(lines);
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                         const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !bmi) return 0;
    int H = std::abs(bmi->bmiHeader.biHeight);
    Image full;
    if (!DecodeDib(dc, bmi, bits, usage, H, &full)) return 0;
    // Source sizes must be positive, but wDest and hDest may be negative, which makes DrawImage
    // mirror the picture.
    if (wSrc <= 0 || hSrc <= 0) return 0;
    bool bottomUp = bmi->bmiHeader.biHeight > 0;
    // For a bottom-up image, H = 100, ySrc = 10 and hSrc = 20 select top-down rows 70 to 89.
    int srcTop = bottomUp ? H - ySrc - hSrc : ySrc;
    Image img = SubImage(full, xSrc, srcTop, wSrc, hSrc);
    if (dc->kind == GdiDcKind::Metafile) {
        GdiMetaStretchDib(dc, xDest, yDest, wDest, hDest, img.px.data(), img.w, img.h, rop);
        return hSrc;
    }
    POINT d = GdiToDevice(dc, xDest, yDest);
    DrawImage(dc, img, d.x, d.y, wDest, hDest, rop);
    return hSrc;
}

// Works in two modes: with null bits it fills in header fields and returns the height; otherwise
// it copies up to lines scans starting at start and returns how many it wrote.
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT) {
    GdiObject* b = GdiObjectOf(hbm, OBJ_BITMAP);
    if (!GdiDcOf(hdc) || !b || !bmi) return 0;
    BITMAPINFOHEADER& hd = bmi->bmiHeader;
    int W = b->surface.width, H = b->surface.height;
    if (!bits) {
        // A zero biBitCount asks for a full description of the bitmap. With a depth already set,
        // only biSizeImage is computed, for that depth.
        if (hd.biBitCount == 0) {
            hd.biSize = sizeof(BITMAPINFOHEADER);
            hd.biWidth = W;
            hd.biHeight = H;
            hd.biPlanes = 1;
            hd.biBitCount = WORD(b->bitsPixel == 1 ? 1 : 32);
            hd.biCompression = BI_RGB;
            hd.biClrUsed = 0;
            hd.biClrImportant = 0;
        }
        hd.biSizeImage = DWORD(((W * hd.biBitCount + 31) / 32) * 4 * H);
        return H;
    }
    int bpp = hd.biBitCount;
    if (bpp != 1 && bpp != 24 && bpp != 32) return 0;
    // There is no scaling or cropping: the header must give the bitmap's exact size, and the sign
    // of biHeight selects the scan order.
    if (hd.biWidth != W || std::abs(hd.biHeight) != H || int(start) >= H) return 0;
    int n = std::min(int(lines), H - int(start));
    bool bottomUp = hd.biHeight > 0;
    size_t stride = size_t(((W * bpp + 31) / 32) * 4);
    auto* out = static_cast<BYTE*>(bits);
    if (bpp == 1) {
        // Writes two entries although BITMAPINFO declares one, so a caller asking for 1 bit must
        // supply room for both. Black at 0 and white at 1 match the bits set below.
        RGBQUAD* table = bmi->bmiColors;
        table[0] = RGBQUAD{0, 0, 0, 0};
        table[1] = RGBQUAD{255, 255, 255, 0};
    }
    for (int k = 0; k < n; ++k) {
        int scan = int(start) + k;
        int srcRow = bottomUp ? H - 1 - scan : scan;
        BYTE* row = out + size_t(k) * stride;
        // Clears the padding bytes, and gives the 1-bit case the zeros it ORs its bits into.
        std::memset(row, 0, stride);
        const uint32_t* src = &b->pixels[size_t(srcRow) * size_t(W)];
        for (int x = 0; x < W; ++x) {
            uint32_t p = src[x];
            if (bpp == 1) {
                if (GdiMonoOf(p)) row[x / 8] |= BYTE(0x80 >> (x % 8));
            } else {
                BYTE* q = row + size_t(x) * size_t(bpp / 8);
                q[0] = BYTE(p);
                q[1] = BYTE(p >> 8);
                q[2] = BYTE(p >> 16);
                if (bpp == 32) q[3] = 0;
            }
        }
    }
    // Size of the whole image, even if fewer scans were copied.
    hd.biSizeImage = DWORD(stride * size_t(H));
    return n;
}

// Copies the pixels into a new 32-bit bitmap. The caller must supply width * height values, as the
// loop runs over the bitmap's own size and cannot check the array; the top byte of each value is
// dropped.
HBITMAP PlatformCreateBitmapFromPixels(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || !pixels) return nullptr;
    GdiObject* o = GdiNewObject(OBJ_BITMAP);
    GdiSizeBitmap(o, width, height, 32);
    for (size_t i = 0; i < o->pixels.size(); ++i) o->pixels[i] = pixels[i] & 0xFFFFFFu;
    return GdiHandle<HBITMAP>(o);
}
