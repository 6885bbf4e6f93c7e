// Metafile DCs: standard WMF records of the calls made on them, playback and enumeration.
#include "platform/gdi/gdi_private.h"
#include "platform/internal/kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

// Turns calls made on a metafile DC into a stream of WMF records and later replays that stream on
// another DC. CreateMetaFile attaches a recorder to a new DC, the GdiMeta hooks append records to
// it, and CloseMetaFile puts a header in front, frees the DC and hands out an HMETAFILE that owns
// the bytes. Playback goes from PlayMetaFile through EnumMetaFile, which checks record lengths and
// owns the handle table, to PlayMetaFileRecord, which issues the GDI calls. Objects are named by
// slot number, so recording and playback must fill and free slots by the same rule: the first
// empty one.
struct HMETAFILE__ {
    std::vector<BYTE> bits;  // METAHEADER, records, EOF record
};

// State of one recording, owned by its DC from CreateMetaFile until GdiMetaDestroy.
struct GdiMetafileRecorder {
    std::string path;  // empty for a memory metafile
    std::vector<BYTE> records;
    // The pointers only identify objects and take no reference. GdiMetaObjectDeleted must null a
    // slot when its object goes, or a new object reusing that record would pass for the old one.
    std::vector<GdiObject*> slots;  // the metafile's object table
    // In words. Starts at 3 because even a record without parameters has a two-word size and a
    // one-word function.
    DWORD maxRecord = 3;
};

namespace {

// DCs now recording, kept so that GdiMetaObjectDeleted can reach each one. CreateMetaFile adds to
// the set and GdiMetaDestroy removes.
std::unordered_set<HDC>& Recorders() {
    static std::unordered_set<HDC> live;
    return live;
}

std::unordered_set<HMETAFILE>& LiveMetafiles() {
    static std::unordered_set<HMETAFILE> live;
    return live;
}

// Looks the handle up by value and never dereferences it, so a deleted or made-up handle gives
// null here.
HMETAFILE MetafileOf(HMETAFILE h) {
    return h && LiveMetafiles().count(h) ? h : nullptr;
}

void PutWord(std::vector<BYTE>& out, WORD w) {
    out.push_back(BYTE(w));
    out.push_back(BYTE(w >> 8));
}

void PutDword(std::vector<BYTE>& out, DWORD d) {
    PutWord(out, WORD(d));
    PutWord(out, WORD(d >> 16));
}

// Adds one record: total size in words, function, parameters. The size counts its own three header
// words, so a record with two parameters has size 5 and takes 10 bytes.
void Append(GdiMetafileRecorder* r, WORD function, const std::vector<int16_t>& params) {
    DWORD words = DWORD(3 + params.size());
    PutDword(r->records, words);
    PutWord(r->records, function);
    for (int16_t p : params) PutWord(r->records, WORD(p));
    r->maxRecord = std::max(r->maxRecord, words);
}

// Low word first, which leaves the bytes in red, green, blue, zero order. 0x00563412 becomes
// 0x3412, 0x0056.
std::vector<int16_t> ColourWords(COLORREF c) {
    return {int16_t(c & 0xFFFF), int16_t(c >> 16)};
}

// The creation record of an object, in its 16-bit form.
bool CreationRecord(const GdiObject* o, WORD* function, std::vector<int16_t>* p) {
    // The word order in each case must match what PlayMetaFileRecord reads back. Kinds without a
    // case, such as bitmaps and regions, return false and leave both outputs untouched.
    switch (o->kind) {
    case OBJ_PEN:
        *function = META_CREATEPENINDIRECT;
        *p = {int16_t(o->style), int16_t(o->width), 0};
        for (int16_t w : ColourWords(o->colour)) p->push_back(w);
        return true;
    case OBJ_BRUSH: {
        *function = META_CREATEBRUSHINDIRECT;
        // Pattern brushes are kept as solid brushes of their first pixel.
        int style = o->style == BS_NULL ? BS_NULL : BS_SOLID;
        COLORREF c = o->style == BS_PATTERN && !o->pattern.empty() ? GdiColourOf(o->pattern[0]) : o->colour;
        *p = {int16_t(style)};
        for (int16_t w : ColourWords(c)) p->push_back(w);
        p->push_back(0);
        return true;
    }
    case OBJ_FONT: {
        *function = META_CREATEFONTINDIRECT;
        const LOGFONT& lf = o->logFont;
        *p = {int16_t(lf.lfHeight), int16_t(lf.lfWidth), int16_t(lf.lfEscapement), int16_t(lf.lfOrientation),
              int16_t(lf.lfWeight)};
        // Eight byte-sized fields packed in pairs, low byte first. Once written out they lie in
        // this order, and playback reads them as plain bytes.
        const BYTE bytes[8] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                               lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
        for (int i = 0; i < 8; i += 2) p->push_back(int16_t(bytes[i] | bytes[i + 1] << 8));
        // Copying one byte less than the array holds keeps the last byte zero, so the recorded
        // name is terminated even if lfFaceName is full.
        char face[LF_FACESIZE] = {};
        std::memcpy(face, lf.lfFaceName, LF_FACESIZE - 1);
        for (int i = 0; i < LF_FACESIZE; i += 2)
            p->push_back(int16_t(BYTE(face[i]) | BYTE(face[i + 1]) << 8));
        return true;
    }
    case OBJ_PAL:
        *function = META_CREATEPALETTE;
        *p = {int16_t(0x300), int16_t(o->entries.size())};
        // Two words per entry, written out as the bytes red, green, blue, flags. That is the
        // layout of PALETTEENTRY, so playback can copy the entries in one block.
        for (const PALETTEENTRY& e : o->entries) {
            p->push_back(int16_t(e.peRed | e.peGreen << 8));
            p->push_back(int16_t(e.peBlue | e.peFlags << 8));
        }
        return true;
    default: return false;
    }
}

HMETAFILE NewMetafile(std::vector<BYTE> bits) {
    auto* m = new HMETAFILE__;
    m->bits = std::move(bits);
    LiveMetafiles().insert(m);
    return m;
}

// Accepts a header of 9 words (18 bytes), either of two versions, and type 1 (memory) or 2 (disk).
// It does not compare mtSize with the length of the bits; SetMetaFileBitsEx does that.
bool ReadHeader(const std::vector<BYTE>& bits, METAHEADER* h) {
    if (bits.size() < sizeof(METAHEADER)) return false;
    std::memcpy(h, bits.data(), sizeof *h);
    return h->mtHeaderSize == 9 && (h->mtVersion == 0x0300 || h->mtVersion == 0x0100) && h->mtType >= 1 &&
           h->mtType <= 2;
}

bool WriteFileBytes(const std::string& path, const std::vector<BYTE>& bits) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bits.data(), 1, bits.size(), f) == bits.size();
    // The close comes first in the condition so that it happens even after a short write. Its
    // result counts too, as buffered data may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Parameters start 6 bytes into the record, after size and function. The result is signed so that
// negative coordinates survive; callers that build unsigned values cast back to WORD. Nothing is
// checked here: the caller must know that parameter i exists.
int16_t Param(const METARECORD* r, int i) {
    WORD w;
    std::memcpy(&w, reinterpret_cast<const BYTE*>(r) + 6 + 2 * i, 2);
    return int16_t(w);
}

// The WORD casts stop sign extension. Without them a low word of 0xFF80 would turn into 0xFFFFFF80
// and overwrite the blue byte.
COLORREF ParamColour(const METARECORD* r, int i) {
    return COLORREF(WORD(Param(r, i))) | COLORREF(WORD(Param(r, i + 1))) << 16;
}

// Takes the lowest empty slot, as GdiMetaSelect does while recording, so later select and delete
// records find the object under the number they were written with. The table owns the handle from
// here on.
void Store(LPHANDLETABLE table, UINT n, HGDIOBJ h) {
    for (UINT i = 0; i < n; ++i)
        if (!table->objectHandle[i]) {
            table->objectHandle[i] = h;
            return;
        }
    DeleteObject(h);  // no free slot in the table
}

// Reads count x, y pairs starting at parameter first. Four points from parameter 1 need a record
// of at least 3 + 1 + 8 = 12 words. A count of zero, a negative count and one that overruns the
// record all give an empty list, which callers treat as a bad record.
std::vector<POINT> Points(const METARECORD* r, int first, int count, DWORD words) {
    std::vector<POINT> pts;
    if (count < 0 || DWORD(3 + first + 2 * count) > words) return pts;
    for (int i = 0; i < count; ++i) pts.push_back(POINT{Param(r, first + 2 * i), Param(r, first + 2 * i + 1)});
    return pts;
}

}  // namespace

// ---- Recording -------------------------------------------------------------------

bool GdiMetaRecord(HDC dc, WORD function, const std::vector<int16_t>& params) {
    if (!dc->metafile) return false;
    Append(dc->metafile, function, params);
    return true;
}

// Records a selection, preceded by the object's creation record if it has no slot yet. Selecting
// the same pen twice therefore writes one creation and two selections. Returns true with nothing
// to do on a DC that isn't recording, and false, with nothing written, for an object that has no
// creation record.
bool GdiMetaSelect(HDC dc, GdiObject* o) {
    GdiMetafileRecorder* r = dc->metafile;
    if (!r) return true;
    auto it = std::find(r->slots.begin(), r->slots.end(), o);
    int slot;
    if (it != r->slots.end()) {
        slot = int(it - r->slots.begin());
    } else {
        WORD function;
        std::vector<int16_t> p;
        if (!CreationRecord(o, &function, &p)) return false;
        Append(r, function, p);
        // Slots freed by a deletion are refilled before the table grows. Playback's Store makes
        // the same choice; if the two differed, slot numbers would drift apart after the first
        // deletion.
        auto freeSlot = std::find(r->slots.begin(), r->slots.end(), nullptr);
        if (freeSlot != r->slots.end()) {
            *freeSlot = o;
            slot = int(freeSlot - r->slots.begin());
        } else {
            r->slots.push_back(o);
            slot = int(r->slots.size() - 1);
        }
    }
    Append(r, o->kind == OBJ_PAL ? META_SELECTPALETTE : META_SELECTOBJECT, {int16_t(slot)});
    return true;
}

// An object may have a slot in several recordings at once, so all of them are searched. Each one
// found gets a delete record and an empty slot; selecting a new object there later writes a fresh
// creation record.
void GdiMetaObjectDeleted(GdiObject* o) {
    for (HDC dc : Recorders()) {
        GdiMetafileRecorder* r = dc->metafile;
        for (size_t i = 0; i < r->slots.size(); ++i)
            if (r->slots[i] == o) {
                Append(r, META_DELETEOBJECT, {int16_t(i)});
                r->slots[i] = nullptr;
            }
    }
}

// The DC leaves the set before its recorder is freed, as GdiMetaObjectDeleted dereferences the
// recorder of each DC in the set.
void GdiMetaDestroy(HDC dc) {
    if (!dc->metafile) return;
    Recorders().erase(dc);
    delete dc->metafile;
    dc->metafile = nullptr;
}

// Builds a 24-bit DIB in memory and appends it to the blit's parameters. Returns FALSE without
// recording if the DC has no recorder or the image is empty.
BOOL GdiMetaStretchDib(HDC dc, int x, int y, int w, int h, const uint32_t* px, int pw, int ph, DWORD rop) {
    if (!dc->metafile || pw <= 0 || ph <= 0) return FALSE;
    GdiMetafileRecorder* r = dc->metafile;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become 16.
    size_t stride = size_t((pw * 3 + 3) / 4 * 4);
    std::vector<BYTE> dib;
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof bih;
    bih.biWidth = pw;
    bih.biHeight = ph;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = DWORD(stride * size_t(ph));
    const BYTE* hb = reinterpret_cast<const BYTE*>(&bih);
    dib.insert(dib.end(), hb, hb + sizeof bih);
    // A positive biHeight means a bottom-up DIB, so the last row of the top-down source goes
    // first. Bytes are written blue, green, red.
    for (int row = ph - 1; row >= 0; --row) {
        size_t start = dib.size();
        for (int i = 0; i < pw; ++i) {
            uint32_t p = px[size_t(row) * size_t(pw) + size_t(i)];
            dib.push_back(BYTE(p));
            dib.push_back(BYTE(p >> 8));
            dib.push_back(BYTE(p >> 16));
        }
        dib.resize(start + stride, 0);
    }
    // Reverse of the StretchDIBits argument order after the raster operation: usage, source height
    // and width, source y and x, then destination height, width, y and x. PlayMetaFileRecord reads
    // them back by these positions.
    std::vector<int16_t> p = {int16_t(rop & 0xFFFF), int16_t(rop >> 16), int16_t(DIB_RGB_COLORS), int16_t(ph),
                              int16_t(pw), 0, 0, int16_t(h), int16_t(w), int16_t(y), int16_t(x)};
    // The header is 40 bytes and each row a multiple of 4, so the length is even and pairing bytes
    // into words drops none.
    for (size_t i = 0; i + 1 < dib.size(); i += 2) p.push_back(int16_t(dib[i] | dib[i + 1] << 8));
    Append(r, META_STRETCHDIB, p);
    return TRUE;
}

// A null name makes a memory metafile. With a name, only the path is kept for now; the file is
// written by CloseMetaFile.
HDC WINAPI CreateMetaFile(LPCSTR file) {
    HDC dc = GdiNewDC(GdiDcKind::Metafile);
    dc->metafile = new GdiMetafileRecorder;
    if (file) dc->metafile->path = PlatformHostPath(file);
    Recorders().insert(dc);
    return dc;
}

// Ends the recording and consumes the DC. Null means the handle was not a recording DC or the file
// could not be written; in the second case the DC has been freed all the same.
HMETAFILE WINAPI CloseMetaFile(HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !dc->metafile) return nullptr;
    GdiMetafileRecorder* r = dc->metafile;
    Append(r, META_EOF, {});
    std::vector<BYTE> bits;
    METAHEADER h{};
    h.mtType = WORD(r->path.empty() ? 1 : 2);
    h.mtHeaderSize = 9;
    h.mtVersion = 0x0300;
    // Counted in words, header included. An empty recording is 18 + 6 bytes, so 12.
    h.mtSize = DWORD((sizeof h + r->records.size()) / 2);
    // Slots are emptied but never removed, so this is the largest number in use at one time, which
    // is the table size playback needs.
    h.mtNoObjects = WORD(r->slots.size());
    h.mtMaxRecord = r->maxRecord;
    h.mtNoParameters = 0;
    const BYTE* hb = reinterpret_cast<const BYTE*>(&h);
    bits.insert(bits.end(), hb, hb + sizeof h);
    bits.insert(bits.end(), r->records.begin(), r->records.end());
    // The recorder belongs to the DC, so whatever is still needed from it is copied out before
    // GdiFreeDC.
    std::string path = r->path;
    GdiFreeDC(dc);
    if (!path.empty() && !WriteFileBytes(path, bits)) return nullptr;
    return NewMetafile(std::move(bits));
}

BOOL WINAPI DeleteMetaFile(HMETAFILE hmf) {
    HMETAFILE m = MetafileOf(hmf);
    if (!m) return FALSE;
    LiveMetafiles().erase(m);
    delete m;
    return TRUE;
}

// Called with null data it returns the size to allocate. A buffer that is too small gets nothing
// copied and yields 0.
UINT WINAPI GetMetaFileBitsEx(HMETAFILE hmf, UINT size, LPVOID data) {
    HMETAFILE m = MetafileOf(hmf);
    if (!m) return 0;
    if (!data) return UINT(m->bits.size());
    if (size < m->bits.size()) return 0;
    std::memcpy(data, m->bits.data(), m->bits.size());
    return UINT(m->bits.size());
}

// Copies the caller's bytes after checking that the header is valid and that the size it claims
// fits in them.
HMETAFILE WINAPI SetMetaFileBitsEx(UINT size, const BYTE* data) {
    if (!data || size < sizeof(METAHEADER)) return nullptr;
    std::vector<BYTE> bits(data, data + size);
    METAHEADER h;
    if (!ReadHeader(bits, &h) || size_t(h.mtSize) * 2 > size) return nullptr;
    // Bytes beyond the size given in the header are dropped.
    bits.resize(size_t(h.mtSize) * 2);
    return NewMetafile(std::move(bits));
}

// The copy is independent of the source. Only the type, the first word of the header, is rewritten
// to match where the copy lives: 2 on disk, 1 in memory.
HMETAFILE WINAPI CopyMetaFile(HMETAFILE hmf, LPCSTR file) {
    HMETAFILE m = MetafileOf(hmf);
    if (!m) return nullptr;
    std::vector<BYTE> bits = m->bits;
    if (file) {
        WORD type = 2;
        std::memcpy(bits.data(), &type, 2);
        if (!WriteFileBytes(PlatformHostPath(file), bits)) return nullptr;
    } else {
        WORD type = 1;
        std::memcpy(bits.data(), &type, 2);
    }
    return NewMetafile(std::move(bits));
}

HMETAFILE WINAPI GetMetaFile(LPCSTR name) {
    if (!name) return nullptr;
    std::FILE* f = std::fopen(PlatformHostPath(name).c_str(), "rb");
    if (!f) return nullptr;
    std::vector<BYTE> bits;
    BYTE buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bits.insert(bits.end(), buf, buf + n);
    std::fclose(f);
    // Header checks are left to SetMetaFileBitsEx, which also turns away an empty file.
    return SetMetaFileBitsEx(UINT(bits.size()), bits.data());
}

// ---- Playback --------------------------------------------------------------------

BOOL WINAPI PlayMetaFileRecord(HDC hdc, LPHANDLETABLE table, LPMETARECORD rec, UINT nObj) {
    // Replays one record. Coordinates are stored last argument first, so Rectangle(10, 20, 110,
    // 70) is held as 70, 110, 20, 10 and read from index 3 down to 0. Simple state and drawing
    // records that are too short are skipped with TRUE; those with variable data or a new object
    // return FALSE.
    HDC dc = GdiDcOf(hdc);
    if (!dc || !rec) return FALSE;
    DWORD words = rec->rdSize;
    if (words < 3) return FALSE;
    int np = int(words - 3);
    // Tests the parameter count and must come before any Param call, which does no check of its
    // own.
    auto need = [&](int n) { return np >= n; };
    // Gives null for a missing table, a number out of range or an empty slot; the select records
    // then do nothing.
    auto slot = [&](int i) -> HGDIOBJ {
        int s = Param(rec, i);
        return table && s >= 0 && UINT(s) < nObj ? table->objectHandle[s] : nullptr;
    };
    switch (rec->rdFunction) {
    case META_EOF: return TRUE;
    case META_SETBKCOLOR: if (need(2)) SetBkColor(dc, ParamColour(rec, 0)); return TRUE;
    case META_SETTEXTCOLOR: if (need(2)) SetTextColor(dc, ParamColour(rec, 0)); return TRUE;
    case META_SETBKMODE: if (need(1)) SetBkMode(dc, Param(rec, 0)); return TRUE;
    case META_SETMAPMODE: if (need(1)) SetMapMode(dc, Param(rec, 0)); return TRUE;
    case META_SETROP2: if (need(1)) SetROP2(dc, Param(rec, 0)); return TRUE;
    case META_SETPOLYFILLMODE: if (need(1)) SetPolyFillMode(dc, Param(rec, 0)); return TRUE;
    case META_SETTEXTALIGN: if (need(1)) SetTextAlign(dc, WORD(Param(rec, 0))); return TRUE;
    case META_SETWINDOWORG: if (need(2)) SetWindowOrgEx(dc, Param(rec, 1), Param(rec, 0), nullptr); return TRUE;
    case META_SETWINDOWEXT: if (need(2)) SetWindowExtEx(dc, Param(rec, 1), Param(rec, 0), nullptr); return TRUE;
    case META_MOVETO: if (need(2)) MoveToEx(dc, Param(rec, 1), Param(rec, 0), nullptr); return TRUE;
    case META_LINETO: if (need(2)) LineTo(dc, Param(rec, 1), Param(rec, 0)); return TRUE;
    case META_SETPIXEL: if (need(4)) SetPixel(dc, Param(rec, 3), Param(rec, 2), ParamColour(rec, 0)); return TRUE;
    case META_RECTANGLE:
        if (need(4)) Rectangle(dc, Param(rec, 3), Param(rec, 2), Param(rec, 1), Param(rec, 0));
        return TRUE;
    case META_ELLIPSE:
        if (need(4)) Ellipse(dc, Param(rec, 3), Param(rec, 2), Param(rec, 1), Param(rec, 0));
        return TRUE;
    case META_ARC:
        if (need(8))
            Arc(dc, Param(rec, 7), Param(rec, 6), Param(rec, 5), Param(rec, 4), Param(rec, 3), Param(rec, 2),
                Param(rec, 1), Param(rec, 0));
        return TRUE;
    case META_POLYLINE:
    case META_POLYGON: {
        if (!need(1)) return FALSE;
        std::vector<POINT> pts = Points(rec, 1, Param(rec, 0), words);
        if (pts.empty()) return FALSE;
        if (rec->rdFunction == META_POLYLINE) Polyline(dc, pts.data(), int(pts.size()));
        else Polygon(dc, pts.data(), int(pts.size()));
        return TRUE;
    }
    case META_POLYPOLYGON: {
        if (!need(1)) return FALSE;
        int polygons = Param(rec, 0);
        if (polygons < 0 || !need(1 + polygons)) return FALSE;
        // All the point counts come first, then the points of each polygon in turn. With polygons
        // of 3 and 4 points, the points start at parameter 3 and then at 3 + 6 = 9.
        int at = 1 + polygons;
        for (int i = 0; i < polygons; ++i) {
            int count = Param(rec, 1 + i);
            std::vector<POINT> pts = Points(rec, at, count, words);
            if (pts.empty()) return FALSE;
            Polygon(dc, pts.data(), int(pts.size()));
            at += 2 * count;
        }
        return TRUE;
    }
    case META_TEXTOUT: {
        if (!need(1)) return FALSE;
        int n = Param(rec, 0);
        // Text is padded to whole words and followed by y, then x. Five characters take 3 words,
        // so y is parameter 4, x is parameter 5, and 6 parameters are needed.
        int textWords = (n + 1) / 2;
        if (n < 0 || !need(1 + textWords + 2)) return FALSE;
        // Byte 8 is just past the 6-byte record header and the length word.
        std::string s(reinterpret_cast<const char*>(rec) + 8, size_t(n));
        TextOut(dc, Param(rec, 2 + textWords), Param(rec, 1 + textWords), s.data(), n);
        return TRUE;
    }
    case META_PATBLT:
        if (need(6))
            PatBlt(dc, Param(rec, 5), Param(rec, 4), Param(rec, 3), Param(rec, 2),
                   DWORD(WORD(Param(rec, 0))) | DWORD(WORD(Param(rec, 1))) << 16);
        return TRUE;
    case META_SAVEDC: SaveDC(dc); return TRUE;
    case META_RESTOREDC: if (need(1)) RestoreDC(dc, Param(rec, 0)); return TRUE;
    case META_SELECTOBJECT: if (need(1) && slot(0)) SelectObject(dc, slot(0)); return TRUE;
    case META_SELECTPALETTE:
        if (need(1) && slot(0)) SelectPalette(dc, reinterpret_cast<HPALETTE>(slot(0)), FALSE);
        return TRUE;
    case META_REALIZEPALETTE: RealizePalette(dc); return TRUE;
    case META_DELETEOBJECT: {
        if (!need(1) || !table) return FALSE;
        int s = Param(rec, 0);
        if (s < 0 || UINT(s) >= nObj) return FALSE;
        if (table->objectHandle[s]) DeleteObject(table->objectHandle[s]);
        // Emptying the slot lets the next creation record reuse it, as happened during recording.
        table->objectHandle[s] = nullptr;
        return TRUE;
    }
    case META_CREATEPENINDIRECT:
        if (!need(5) || !table) return FALSE;
        Store(table, nObj, CreatePen(Param(rec, 0), Param(rec, 1), ParamColour(rec, 3)));
        return TRUE;
    case META_CREATEBRUSHINDIRECT: {
        if (!need(4) || !table) return FALSE;
        LOGBRUSH lb{UINT(Param(rec, 0)), ParamColour(rec, 1), 0};
        HBRUSH b = lb.lbStyle == BS_NULL ? CreateSolidBrush(0) : CreateBrushIndirect(&lb);
        // A null brush is made as a solid one whose style is then changed, so that it still fills
        // its slot.
        if (b && lb.lbStyle == BS_NULL) GdiObjectOf(b)->style = BS_NULL;
        if (b) Store(table, nObj, b);
        return TRUE;
    }
    case META_CREATEFONTINDIRECT: {
        if (!need(9) || !table) return FALSE;
        LOGFONT lf{};
        lf.lfHeight = Param(rec, 0);
        lf.lfWidth = Param(rec, 1);
        lf.lfEscapement = Param(rec, 2);
        lf.lfOrientation = Param(rec, 3);
        lf.lfWeight = Param(rec, 4);
        const BYTE* b = reinterpret_cast<const BYTE*>(rec) + 6 + 10;
        lf.lfItalic = b[0];
        lf.lfUnderline = b[1];
        lf.lfStrikeOut = b[2];
        lf.lfCharSet = b[3];
        lf.lfOutPrecision = b[4];
        lf.lfClipPrecision = b[5];
        lf.lfQuality = b[6];
        lf.lfPitchAndFamily = b[7];
        // Bytes left after the 9 fixed words, capped to leave a terminating zero in the cleared
        // LOGFONT. A full record has 25 parameters: 50 - 18 = 32 bytes, cut to 31. With exactly 9
        // the name stays empty.
        size_t faceBytes = std::min<size_t>(LF_FACESIZE - 1, size_t(np) * 2 - 18);
        std::memcpy(lf.lfFaceName, b + 8, faceBytes);
        Store(table, nObj, CreateFontIndirect(&lf));
        return TRUE;
    }
    case META_CREATEPALETTE: {
        if (!need(2) || !table) return FALSE;
        int n = Param(rec, 1);
        if (n <= 0 || !need(2 + 2 * n)) return FALSE;
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(n));
        auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = WORD(n);
        std::memcpy(lp->palPalEntry, reinterpret_cast<const BYTE*>(rec) + 10, size_t(n) * 4);
        Store(table, nObj, CreatePalette(lp));
        return TRUE;
    }
    case META_STRETCHDIB: {
        if (!need(11)) return FALSE;
        const BYTE* dib = reinterpret_cast<const BYTE*>(rec) + 6 + 22;
        // The DIB follows the 11 fixed parameters, which take 22 bytes.
        size_t dibBytes = size_t(np - 11) * 2;
        if (dibBytes < sizeof(BITMAPINFOHEADER)) return FALSE;
        std::vector<BYTE> copy(dib, dib + dibBytes);
        auto* bmi = reinterpret_cast<BITMAPINFO*>(copy.data());
        const BITMAPINFOHEADER& bh = bmi->bmiHeader;
        if (bh.biSize < sizeof bh || bh.biWidth <= 0 || bh.biHeight == 0 || bh.biBitCount == 0) return FALSE;
        // Only depths up to 8 bits count a colour table here; biClrUsed of 0 means a full one. At
        // 8 bits that is 256 entries, putting the pixels at 40 + 1024 = 1064 with a 40-byte
        // header.
        size_t colours = bh.biBitCount <= 8 ? (bh.biClrUsed ? bh.biClrUsed : (1u << bh.biBitCount)) : 0;
        size_t stride = size_t(((int64_t(bh.biWidth) * bh.biBitCount + 31) / 32) * 4);
        size_t offset = bh.biSize + colours * 4;
        // Pixel rows must lie wholly inside the record, since StretchDIBits gets a bare pointer.
        // The height is negative for a top-down DIB, hence the absolute value.
        if (offset + stride * size_t(std::abs(bh.biHeight)) > copy.size()) return FALSE;
        DWORD rop = DWORD(WORD(Param(rec, 0))) | DWORD(WORD(Param(rec, 1))) << 16;
        StretchDIBits(dc, Param(rec, 10), Param(rec, 9), Param(rec, 8), Param(rec, 7), Param(rec, 6), Param(rec, 5),
                      Param(rec, 4), Param(rec, 3), copy.data() + offset, bmi, UINT(Param(rec, 2)), rop);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Hands each record before the EOF to proc, with a handle table shared by the whole run. FALSE
// means a bad argument or header, a record of impossible length, or a stop asked for by proc
// returning 0. The record buffer is reused, so proc must not keep the pointer.
BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM param) {
    HMETAFILE m = MetafileOf(hmf);
    METAHEADER h;
    if (!m || !proc || !ReadHeader(m->bits, &h)) return FALSE;
    UINT nObj = h.mtNoObjects;
    // At least one entry, so that the table pointer is usable even when the metafile has no
    // objects.
    std::vector<HGDIOBJ> handles(std::max<size_t>(1, nObj), nullptr);
    auto* table = reinterpret_cast<HANDLETABLE*>(handles.data());
    size_t at = size_t(h.mtHeaderSize) * 2;
    BOOL result = TRUE;
    std::vector<BYTE> rec;
    while (at + 6 <= m->bits.size()) {
        DWORD words;
        std::memcpy(&words, m->bits.data() + at, 4);
        // A size below 3 can't cover the record's own header, and 0 would leave the loop on the
        // same record for ever.
        if (words < 3 || at + size_t(words) * 2 > m->bits.size()) {
            result = FALSE;
            break;
        }
        WORD function;
        std::memcpy(&function, m->bits.data() + at + 4, 2);
        if (function == META_EOF) break;
        // A copy keeps the record aligned and the metafile's bits untouched.
        rec.assign(m->bits.begin() + long(at), m->bits.begin() + long(at + size_t(words) * 2));
        // METARECORD declares one parameter, so a record without any is shorter than the struct.
        // It is padded to make the whole struct readable.
        rec.resize(std::max<size_t>(rec.size(), sizeof(METARECORD)));
        if (!proc(hdc, table, reinterpret_cast<METARECORD*>(rec.data()), int(nObj), param)) {
            result = FALSE;
            break;
        }
        at += size_t(words) * 2;
    }
    // Objects the metafile did not delete itself are released here, also after an early stop. Some
    // may still be selected into hdc; deletePending keeps those until the selection ends.
    for (UINT i = 0; i < nObj; ++i)
        if (handles[i]) DeleteObject(handles[i]);
    return result;
}

BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf) {
    if (!GdiDcOf(hdc)) return FALSE;
    // Records change colours, origins and selected objects, so the state is saved here. Restoring
    // to this exact level also drops saves the metafile left open, and it ends the selections of
    // objects EnumMetaFile has already deleted.
    int saved = SaveDC(hdc);
    BOOL ok = EnumMetaFile(
        hdc, hmf,
        [](HDC dc, HANDLETABLE* table, METARECORD* rec, int nObj, LPARAM) -> int {
            // The result is ignored so that one unknown or malformed record is skipped and the
            // rest still plays.
            PlayMetaFileRecord(dc, table, rec, UINT(nObj));
            return 1;
        },
        0);
    RestoreDC(hdc, saved);
    return ok;
}
