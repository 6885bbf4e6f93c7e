// Fonts through fontconfig and FreeType: metrics, text output, extents and glyph outlines.
#include "platform/gdi/gdi_private.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

// Starts FreeType on first use and shares one instance among the faces. After a failure lib is
// null again, so the next call retries.
FT_Library Library() {
    static FT_Library lib = nullptr;
    if (!lib && FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
}

// One rendered character, copied out of FreeType's glyph slot, which the next load overwrites.
// left and top place the bitmap against pen and baseline, with top counted upwards, so row gy
// lands at baseline - top + gy. bearing and blackWidth are the ink extent that GetCharABCWidths
// reports.
struct GlyphImage {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    int bearing = 0, blackWidth = 0;
    std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
};

// One face at one pixel size, with the metrics GDI reports.
struct SizedFace {
    FT_Face face = nullptr;
    int em = 0;  // pixels per em
    // Horizontal over vertical em size; 1 unless lfWidth asks for another width.
    double scaleX = 1;
    TEXTMETRIC tm{};
    int underlinePos = 0, underlineThickness = 1;
    // Filled by Glyph on first use and keyed by the character byte, before CodePoint maps it.
    std::map<unsigned, GlyphImage> glyphs;
};

// Windows-1252 code points 0x80..0x9F.
const uint16_t kCp1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                              0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                              0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Only 0x80 to 0x9F go through the table; other bytes are their own code point. 0x85 takes entry
// 5, 0x2026, while 0xE9 stays 0xE9.
unsigned CodePoint(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kCp1252[c - 0x80] : c;
}

std::string FaceName(const LOGFONT& lf) {
    // Names read from files may lack their terminating NUL.
    size_t n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
    std::string name(lf.lfFaceName, n);
    std::string lower = name;
    // The cast keeps bytes from 0x80 up from reaching tolower as negative values, which it doesn't
    // accept.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // An empty name and these names are swapped before fontconfig sees them, and GetTextFace
    // reports the replacement as well.
    if (lower.empty() || lower == "ms sans serif" || lower == "system" || lower == "ms shell dlg" ||
        lower == "ms shell dlg 2")
        return "Arial";
    if (lower == "courier" || lower == "fixedsys" || lower == "terminal") return "Courier New";
    if (lower == "ms serif") return "Times New Roman";
    return name;
}

// The file and face index fontconfig picks for a name, weight and slant.
bool Resolve(const std::string& family, bool bold, bool italic, std::string* file, int* index) {
    // Failures are remembered too, as an empty path, so a lookup that found nothing isn't
    // repeated.
    static std::map<std::tuple<std::string, bool, bool>, std::pair<std::string, int>> cache;
    auto key = std::make_tuple(family, bold, italic);
    auto it = cache.find(key);
    if (it != cache.end()) {
        *file = it->second.first;
        *index = it->second.second;
        return !file->empty();
    }
    std::string path;
    int idx = 0;
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // Both substitutions have to run before FcFontMatch, which expects a pattern already
        // completed by the configuration rules and defaults.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        // fontconfig returns the closest font it has, so a family that isn't installed usually
        // still gets a file, just not its own.
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        if (match) {
            FcChar8* f = nullptr;
            // f points into match, so the path is copied before that pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) path = reinterpret_cast<char*>(f);
            FcPatternGetInteger(match, FC_INDEX, 0, &idx);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    cache[key] = {path, idx};
    *file = path;
    *index = idx;
    return !path.empty();
}

int Round(double v) {
    return int(std::lround(v));
}

// Clamping before rounding keeps a huge height from overflowing the int and a tiny one from
// becoming size zero.
int PixelSize(double v) { return Round(std::clamp(v, 1.0, 4096.0)); }

// Opens a face at its pixel size and works out the GDI metrics once. Returned pointers stay valid,
// because entries are never removed and the map holds each face through its own unique_ptr. Null
// means FreeType, the font lookup or opening the file failed, and callers must test for it.
SizedFace* Load(const LOGFONT& lf) {
    static std::map<std::string, std::unique_ptr<SizedFace>> faces;
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    std::string file;
    int index = 0;
    if (!Library() || !Resolve(FaceName(lf), bold, italic, &file, &index)) return nullptr;
    std::string key = file + "#" + std::to_string(index) + "#" + std::to_string(lf.lfHeight) + "#" + std::to_string(lf.lfWidth);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.get();
    auto sf = std::make_unique<SizedFace>();
    if (FT_New_Face(Library(), file.c_str(), index, &sf->face) != 0) return nullptr;
    FT_Face face = sf->face;
    // units_per_EM can be zero for a face without scalable outlines; 2048 then keeps the divisions
    // below defined.
    double units = face->units_per_EM ? face->units_per_EM : 2048;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double winAscent = os2 ? os2->usWinAscent : face->ascender;
    // usWinDescent is positive downwards while descender is normally negative below the baseline,
    // hence the sign.
    double winDescent = os2 ? os2->usWinDescent : -face->descender;
    // Without usable heights the em is split 80 to 20, which also gives the cell height formula a
    // divisor above zero.
    if (winAscent + winDescent <= 0) {
        winAscent = units * 0.8;
        winDescent = units * 0.2;
    }
    // Negative heights are character heights (the em), positive ones cell heights.
    // Any LONG may come from a file: sizes are kept between 1 and 4096 pixels.
    const double height = lf.lfHeight == 0 ? -12.0 : double(lf.lfHeight);
    // Height 0 counts as -12 and gives an em of 12; -16 gives 16. A cell height of 20 with 2048
    // units and ascent plus descent of 2300 gives 20 * 2048 / 2300 = 17.8, so 18.
    const int em = PixelSize(height < 0 ? -height : height * units / (winAscent + winDescent));
    sf->em = em;
    double scale = em / units;
    int emX = em;
    // lfWidth is the wanted average character width, and the horizontal em is scaled to reach it:
    // width 10 with an average of 1024 in 2048 units makes emX 20. Zero or negative widths keep
    // the font's own proportions.
    if (lf.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0) emX = PixelSize(lf.lfWidth * units / os2->xAvgCharWidth);
    sf->scaleX = double(emX) / em;
    FT_Set_Pixel_Sizes(face, FT_UInt(emX), FT_UInt(em));
    TEXTMETRIC& tm = sf->tm;
    tm.tmAscent = Round(winAscent * scale);
    tm.tmDescent = Round(winDescent * scale);
    // Summed from the rounded parts, not rounded by itself, so it equals the number of rows
    // TextOut fills behind opaque text.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight - em;
    double lineGap = hhea ? hhea->Line_Gap : 0;
    double hheaHeight = hhea ? hhea->Ascender - hhea->Descender : winAscent + winDescent;
    // Only the part of the hhea height plus gap that exceeds the Windows cell counts. 2300 + 100
    // against 2200 at a scale of 16 / 2048 leaves 200 units, 1.56 pixels, rounded to 2.
    tm.tmExternalLeading = std::max(0, Round((hheaHeight + lineGap - (winAscent + winDescent)) * scale));
    tm.tmAveCharWidth = Round((os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : units / 2) * scale * sf->scaleX);
    tm.tmMaxCharWidth = Round((face->bbox.xMax - face->bbox.xMin) * scale * sf->scaleX);
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 31;
    tm.tmBreakChar = 32;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    bool fixed = FT_IS_FIXED_WIDTH(face);
    // The pitch bit is set for variable-pitch fonts.
    tm.tmPitchAndFamily = BYTE((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | (fixed ? FF_MODERN : FF_SWISS));
    tm.tmCharSet = lf.lfCharSet;
    // FreeType counts this position upwards, negative below the baseline. The sign is turned for
    // rows counted downwards, and the minimum of 1 keeps the line below the baseline.
    sf->underlinePos = std::max(1, Round(-face->underline_position * scale));
    sf->underlineThickness = std::max(1, Round(face->underline_thickness * scale));
    SizedFace* raw = sf.get();
    faces[key] = std::move(sf);
    return raw;
}

// std::map never moves its elements, so the returned reference survives later calls that add
// glyphs. When loading fails the zeroed image is stored too, and the character then has no ink and
// takes no space.
const GlyphImage& Glyph(SizedFace* sf, unsigned char c) {
    auto it = sf->glyphs.find(c);
    if (it != sf->glyphs.end()) return it->second;
    GlyphImage g;
    FT_Face face = sf->face;
    FT_Set_Pixel_Sizes(face, FT_UInt(std::max(1, Round(sf->em * sf->scaleX))), FT_UInt(sf->em));
    // A character the font lacks yields index 0, the font's missing-glyph shape, which is loaded
    // like any other.
    FT_UInt index = FT_Get_Char_Index(face, CodePoint(c));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) == 0) {
        // Advances are in 1/64 pixel, and adding 32 rounds to the nearest: 600 gives 632 >> 6 = 9,
        // and 608 gives 10.
        g.advance = int((face->glyph->advance.x + 32) >> 6);
        g.bearing = int(std::floor(face->glyph->metrics.horiBearingX / 64.0));
        // The left ink edge is rounded down and the right one up, so the extent covers the ink. A
        // bearing of 40 and a width of 500 run from 0 to ceil(540 / 64) = 9.
        g.blackWidth = int(std::ceil((face->glyph->metrics.horiBearingX + face->glyph->metrics.width) / 64.0)) - g.bearing;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            g.left = face->glyph->bitmap_left;
            g.top = face->glyph->bitmap_top;
            g.width = int(bm.width);
            g.rows = int(bm.rows);
            g.bits.assign(size_t(g.width) * size_t(g.rows), 0);
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = bm.buffer + y * bm.pitch;
                // The bitmap packs eight pixels into a byte, leftmost in the top bit, and pitch is
                // the byte step between rows. Pixel 10 sits in byte 1 and is shifted down by 5.
                for (int x = 0; x < g.width; ++x) g.bits[size_t(y) * size_t(g.width) + size_t(x)] = (row[x / 8] >> (7 - x % 8)) & 1;
            }
        }
    }
    return sf->glyphs.emplace(c, std::move(g)).first->second;
}

SizedFace* FaceOf(HDC dc) {
    GdiObject* font = dc->state.font;
    return font ? Load(font->logFont) : nullptr;
}

// Adds the rounded advances without kerning. TextOut moves its pen by the same steps, so measured
// and drawn widths agree.
int Width(SizedFace* sf, LPCSTR s, int n) {
    int w = 0;
    for (int i = 0; i < n; ++i) w += Glyph(sf, static_cast<unsigned char>(s[i])).advance;
    return w;
}

}  // namespace

// Load keeps faces apart from the font objects, so a deleted font has nothing of its own to free
// here.
void GdiFontReleased(GdiObject*) {}

HFONT WINAPI CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    GdiObject* o = GdiNewObject(OBJ_FONT);
    // The LOGFONT is copied and no font file is opened yet, so a face that can't be loaded shows
    // up only when the font is used.
    o->logFont = *lf;
    return GdiHandle<HFONT>(o);
}

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                        DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                        DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    // lf starts zeroed and the last byte is left alone, so the name ends in a NUL even when cut.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL WINAPI GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
    HDC dc = GdiDcOf(hdc);
    SizedFace* sf = dc ? FaceOf(dc) : nullptr;
    if (!sf || !tm) return FALSE;
    *tm = sf->tm;
    return TRUE;
}

int WINAPI GetTextFace(HDC hdc, int c, LPSTR name) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !dc->state.font) return 0;
    std::string face = FaceName(dc->state.font->logFont);
    // Without a buffer the count includes the NUL, with one it doesn't: "Arial" gives 6, while a
    // buffer of 4 receives "Ari" and returns 3.
    if (!name) return int(face.size()) + 1;
    if (c <= 0) return 0;
    size_t n = std::min(face.size(), size_t(c - 1));
    std::memcpy(name, face.data(), n);
    name[n] = 0;
    return int(n);
}

BOOL WINAPI GetTextExtentPoint32(HDC hdc, LPCSTR s, int n, LPSIZE size) {
    HDC dc = GdiDcOf(hdc);
    SizedFace* sf = dc ? FaceOf(dc) : nullptr;
    if (!sf || !size || n < 0 || (n > 0 && !s)) return FALSE;
    size->cx = Width(sf, s, n);
    size->cy = sf->tm.tmHeight;
    return TRUE;
}

BOOL WINAPI GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC abc) {
    HDC dc = GdiDcOf(hdc);
    SizedFace* sf = dc ? FaceOf(dc) : nullptr;
    // Glyph takes a single byte, so codes above 255 are refused.
    if (!sf || !abc || first > last || last > 255) return FALSE;
    for (UINT c = first; c <= last; ++c) {
        const GlyphImage& g = Glyph(sf, static_cast<unsigned char>(c));
        ABC& out = abc[c - first];
        out.abcA = g.bearing;
        out.abcB = UINT(std::max(0, g.blackWidth));
        // C is whatever makes A + B + C equal the advance: advance 9, bearing 1 and ink 7 leave 1.
        // It turns negative when ink reaches past the advance.
        out.abcC = g.advance - g.bearing - int(out.abcB);
    }
    return TRUE;
}

BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR s, int n) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || n < 0 || (n > 0 && !s)) return FALSE;
    // Recording returns before the font lookup, so it needs no loadable face.
    if (dc->kind == GdiDcKind::Metafile) {
        // The record holds the count, the characters two to a word with the first in the low byte,
        // then y before x. "Hi!" becomes 3, 0x6948, 0x0021, the odd last character being padded
        // with zero.
        std::vector<int16_t> p{int16_t(n)};
        for (int i = 0; i < n; i += 2) {
            unsigned lo = static_cast<unsigned char>(s[i]), hi = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0;
            p.push_back(int16_t(lo | hi << 8));
        }
        p.push_back(int16_t(y));
        p.push_back(int16_t(x));
        return GdiMetaRecord(dc, META_TEXTOUT, p);
    }
    SizedFace* sf = FaceOf(dc);
    if (!sf) return FALSE;
    UINT align = dc->state.textAlign;
    bool updateCP = align & TA_UPDATECP;
    // In this mode the x and y arguments are ignored and the text starts at the current position.
    if (updateCP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    int width = Width(sf, s, n);
    int left = x;
    // TA_CENTER includes the TA_RIGHT bit, so it serves as the mask for the horizontal setting,
    // and the cases compare the whole masked value.
    switch (align & TA_CENTER) {
    case TA_RIGHT: left = x - width; break;
    case TA_CENTER: left = x - width / 2; break;
    default: break;
    }
    int baseline = y + sf->tm.tmAscent;
    // TA_BASELINE contains the TA_BOTTOM bit, so it has to be tested first and in full.
    if ((align & TA_BASELINE) == TA_BASELINE) baseline = y;
    else if (align & TA_BOTTOM) baseline = y - sf->tm.tmDescent;
    // Done before GdiBeginDraw, so the position advances even when there is nothing to draw on.
    // Centred text leaves it where it was.
    if (updateCP) {
        if ((align & TA_CENTER) == TA_LEFT) dc->state.position.x = x + width;
        else if ((align & TA_CENTER) == TA_RIGHT) dc->state.position.x = x - width;
    }
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    POINT o = GdiToDevice(dc, left, baseline);
    auto colour = [&](COLORREF c) {
        uint32_t p = GdiPixelOf(c);
        return t.mono ? GdiMonoOf(p) : p;
    };
    GdiPaint ink;
    ink.colour = colour(dc->state.textColour);
    if (dc->state.bkMode == OPAQUE) {
        GdiPaint back;
        back.colour = colour(dc->state.bkColour);
        // The background covers the full cell height and goes first, so the ink lands on top of
        // it.
        for (int yy = o.y - sf->tm.tmAscent; yy < o.y + sf->tm.tmDescent; ++yy) GdiSpan(t, yy, o.x, o.x + width, back);
    }
    int pen = o.x;
    // Only the start point went through GdiToDevice; from there the pen moves in device pixels.
    // Each run of ink in a bitmap row becomes one half-open GdiSpan call.
    for (int i = 0; i < n; ++i) {
        const GlyphImage& g = Glyph(sf, static_cast<unsigned char>(s[i]));
        for (int gy = 0; gy < g.rows; ++gy) {
            int dy = o.y - g.top + gy;
            int gx = 0;
            while (gx < g.width) {
                if (!g.bits[size_t(gy) * size_t(g.width) + size_t(gx)]) {
                    ++gx;
                    continue;
                }
                int start = gx;
                while (gx < g.width && g.bits[size_t(gy) * size_t(g.width) + size_t(gx)]) ++gx;
                GdiSpan(t, dy, pen + g.left + start, pen + g.left + gx, ink);
            }
        }
        pen += g.advance;
    }
    if (sf->tm.tmUnderlined)
        for (int k = 0; k < sf->underlineThickness; ++k) GdiSpan(t, o.y + sf->underlinePos + k, o.x, o.x + width, ink);
    if (sf->tm.tmStruckOut) {
        // The line sits a third of the ascent above the baseline: an ascent of 15 puts it 5 rows
        // up.
        int strike = o.y - sf->tm.tmAscent / 3;
        for (int k = 0; k < sf->underlineThickness; ++k) GdiSpan(t, strike + k, o.x, o.x + width, ink);
    }
    GdiEndDraw(dc, &t);
    return TRUE;
}

// ---- DrawText ---------------------------------------------------------------------

int WINAPI DrawText(HDC hdc, LPCSTR text, int n, LPRECT rc, UINT format) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !text || !rc) return 0;
    SizedFace* sf = FaceOf(dc);
    if (!sf) return 0;
    if (n < 0) n = int(std::strlen(text));
    std::string s;
    for (int i = 0; i < n; ++i) {
        char c = text[i];
        // A single & is dropped and && stands for one, so "A && &B" becomes "A & B".
        if (c == '&' && !(format & DT_NOPREFIX)) {
            if (i + 1 < n && text[i + 1] == '&') s += text[++i];
            continue;
        }
        s += c;
    }
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : s)
            if (c != '\r' && c != '\n') one += c;
        lines.push_back(one);
    } else {
        int limit = rc->right - rc->left;
        size_t i = 0;
        std::string line;
        // Running up to and including s.size() lets the end of the text flush the last line as a
        // newline would, so empty text still yields one empty line.
        while (i <= s.size()) {
            if (i == s.size() || s[i] == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                line.clear();
                ++i;
                continue;
            }
            line += s[i++];
            if ((format & DT_WORDBREAK) && Width(sf, line.data(), int(line.size())) > limit) {
                // The line is cut at its last space, which is dropped. With 10-pixel characters
                // and a limit of 80, "one two t" is 90 wide, so "one two" is stored and "t"
                // carried on. A word with no space before it isn't split and may run past the
                // limit.
                size_t cut = line.find_last_of(' ');
                if (cut != std::string::npos && cut > 0) {
                    std::string rest = line.substr(cut + 1);
                    lines.push_back(line.substr(0, cut));
                    line = rest;
                }
            }
        }
        // A break at a trailing space leaves an empty remainder, which doesn't count as a line.
        // The empty line after a final newline stays.
        if (lines.size() > 1 && lines.back().empty() && !s.empty() && s.back() != '\n') lines.pop_back();
    }
    int lineHeight = sf->tm.tmHeight;
    int total = lineHeight * int(lines.size());
    // Measuring ends here: only right and bottom of rc change, and nothing is drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& l : lines) widest = std::max(widest, Width(sf, l.data(), int(l.size())));
        rc->right = rc->left + widest;
        rc->bottom = rc->top + total;
        return total;
    }
    int y = rc->top;
    if (format & DT_SINGLELINE) {
        // A 16-pixel line in a 30-pixel box starts 7 below the top. The offset is negative when
        // the line is taller than the box.
        if (format & DT_VCENTER) y = rc->top + (rc->bottom - rc->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rc->bottom - lineHeight;
    }
    UINT oldAlign = dc->state.textAlign;
    // This also clears TA_UPDATECP, so TextOut uses the x and y passed below.
    dc->state.textAlign = TA_LEFT | TA_TOP;
    bool clip = !(format & DT_NOCLIP);
    // Taken after textAlign was replaced, so the alignment is restored from oldAlign and just the
    // two clip fields from this copy.
    GdiState savedClip = dc->state;
    if (clip) IntersectClipRect(dc, rc->left, rc->top, rc->right, rc->bottom);
    for (const std::string& l : lines) {
        int w = Width(sf, l.data(), int(l.size()));
        int x = rc->left;
        if (format & DT_CENTER) x = rc->left + (rc->right - rc->left - w) / 2;
        else if (format & DT_RIGHT) x = rc->right - w;
        TextOut(dc, x, y, l.data(), int(l.size()));
        y += lineHeight;
    }
    dc->state.hasClip = savedClip.hasClip;
    dc->state.clip = savedClip.clip;
    dc->state.textAlign = oldAlign;
    return total;
}

// ---- Glyph outlines ----------------------------------------------------------------

namespace {

// 96, or 1.5, becomes 0x18000: value 1, fract 0x8000. For negative numbers the whole part rounds
// down and the fraction stays positive, so -32, or -0.5, becomes value -1, fract 0x8000.
FIXED ToFixed(FT_Pos v26_6) {
    int32_t f = int32_t(v26_6) * 1024;  // 26.6 to 16.16
    FIXED out;
    out.fract = WORD(uint32_t(f) & 0xFFFF);
    out.value = SHORT(f >> 16);
    return out;
}

// Joins the halves that ToFixed splits. The shift is done unsigned so a negative value keeps its
// bit pattern: value -1 with fract 0x8000 gives -32768, which is -0.5 in 16.16.
int32_t FromFixed(FIXED f) {
    return int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract);
}

void PutPoint(std::vector<BYTE>& out, FT_Vector v) {
    POINTFX p{ToFixed(v.x), ToFixed(v.y)};
    const BYTE* b = reinterpret_cast<const BYTE*>(&p);
    out.insert(out.end(), b, b + sizeof p);
}

// Overwrites bytes already in out, so the caller must have resized it to cover them. Offsets serve
// instead of pointers because growth may move the storage, and memcpy because the position may not
// be aligned.
template <typename T>
void PutAt(std::vector<BYTE>& out, size_t at, const T& v) {
    std::memcpy(out.data() + at, &v, sizeof v);
}

// The outline as TTPOLYGONHEADER / TTPOLYCURVE records; each contour ends on its start point.
void BuildNative(const FT_Outline& ol, std::vector<BYTE>& out) {
    int start = 0;
    for (int c = 0; c < ol.n_contours; ++c) {
        // contours holds the index of each contour's last point, inclusive, so the next contour
        // starts one later, after a skipped one too.
        int end = ol.contours[c];
        int n = end - start + 1;
        if (n < 2) {
            start = end + 1;
            continue;
        }
        // Indexes wrap around the contour, so first + k may run past its last point.
        auto pt = [&](int i) { return ol.points[start + ((i % n) + n) % n]; };
        auto on = [&](int i) { return (FT_CURVE_TAG(ol.tags[start + ((i % n) + n) % n]) == FT_CURVE_TAG_ON); };
        // Start on an on-curve point, or at the midpoint of two off-curve points.
        int first = -1;
        for (int i = 0; i < n; ++i)
            if (on(i)) {
                first = i;
                break;
            }
        FT_Vector startPt;
        if (first >= 0) startPt = pt(first);
        else {
            // TrueType implies an on-curve point halfway between two neighbouring off-curve
            // points, so this midpoint lies on the outline itself.
            first = 0;
            startPt = FT_Vector{(pt(n - 1).x + pt(0).x) / 2, (pt(n - 1).y + pt(0).y) / 2};
        }
        size_t header = out.size();
        // Room for the header is reserved now and filled at the end, when cb, the size of header
        // and curves together, is known.
        out.resize(out.size() + sizeof(TTPOLYGONHEADER));
        TTPOLYGONHEADER h{};
        h.dwType = TT_POLYGON_TYPE;
        h.pfxStart = POINTFX{ToFixed(startPt.x), ToFixed(startPt.y)};
        // The points after the start, once around, ending on the start point.
        std::vector<std::pair<FT_Vector, bool>> path;
        // An on-curve start is left out here because the header carries it. An implied midpoint is
        // none of the n points, so all of them stay in the path.
        if (on(first)) {
            for (int k = 1; k < n; ++k) path.emplace_back(pt(first + k), on(first + k));
        } else {
            for (int k = 0; k < n; ++k) path.emplace_back(pt(k), false);
        }
        path.emplace_back(startPt, true);
        // State of the curve record being written: its offset, its type, 0 while none is open, and
        // its points so far. The count is stored on closing, two bytes in, behind the type.
        size_t curve = 0;
        int curveType = 0;
        WORD count = 0;
        auto close = [&]() {
            if (curveType) PutAt(out, curve + 2, count);
            curveType = 0;
        };
        // A point of the same type continues the open record; another type closes it and reserves
        // four bytes for the new type and count.
        auto open = [&](int type) {
            if (curveType == type) return;
            close();
            curve = out.size();
            out.resize(out.size() + 4);
            PutAt(out, curve, WORD(type));
            curveType = type;
            count = 0;
        };
        // Off-curve points gather in one spline record until an on-curve point ends it; further
        // on-curve points go into a line record. A square of four on-curve points makes one line
        // record of 4 points, 4 + 4 * 8 = 36 bytes, so cb is 52 with the 16-byte header.
        for (const auto& p : path) {
            if (!p.second) {
                open(TT_PRIM_QSPLINE);
                PutPoint(out, p.first);
                ++count;
            } else if (curveType == TT_PRIM_QSPLINE) {
                // An on-curve point ends the spline run.
                PutPoint(out, p.first);
                ++count;
                close();
            } else {
                open(TT_PRIM_LINE);
                PutPoint(out, p.first);
                ++count;
            }
        }
        close();
        h.cb = DWORD(out.size() - header);
        PutAt(out, header, h);
        start = end + 1;
    }
}

}  // namespace

DWORD WINAPI GetGlyphOutline(HDC hdc, UINT ch, UINT format, LPGLYPHMETRICS gm, DWORD size, LPVOID buffer,
                             const MAT2* mat) {
    HDC dc = GdiDcOf(hdc);
    SizedFace* sf = dc ? FaceOf(dc) : nullptr;
    if (!sf || !gm || !mat || (format != GGO_METRICS && format != GGO_NATIVE)) return GDI_ERROR;
    // The advance comes from the rendered glyph, loaded first: loading reuses the face's glyph slot.
    const GlyphImage& g = Glyph(sf, static_cast<unsigned char>(ch & 0xFF));
    FT_Face face = sf->face;
    FT_Set_Pixel_Sizes(face, FT_UInt(std::max(1, Round(sf->em * sf->scaleX))), FT_UInt(sf->em));
    FT_UInt index = FT_Get_Char_Index(face, CodePoint(static_cast<unsigned char>(ch & 0xFF)));
    // BuildNative needs outline points, so embedded bitmaps are ruled out. The outline is
    // unhinted, unlike the image Glyph renders.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return GDI_ERROR;
    FT_Outline& ol = face->glyph->outline;
    // FT_Matrix lists xx, xy, yx, yy, so eM21 comes second, as the share of y in the new x.
    FT_Matrix m{FromFixed(mat->eM11), FromFixed(mat->eM21), FromFixed(mat->eM12), FromFixed(mat->eM22)};
    bool identity = m.xx == 0x10000 && m.yy == 0x10000 && m.xy == 0 && m.yx == 0;
    if (!identity) FT_Outline_Transform(&ol, &m);
    FT_BBox box;
    FT_Outline_Get_CBox(&ol, &box);
    GLYPHMETRICS out{};
    if (ol.n_points > 0) {
        // The box is rounded outwards. x from 40 to 540 in 1/64 pixel gives 0 to 9 and y from -10
        // to 700 gives -1 to 11, so it is 9 by 12 with its upper left corner at (0, 11).
        int x0 = int(std::floor(box.xMin / 64.0)), x1 = int(std::ceil(box.xMax / 64.0));
        int y0 = int(std::floor(box.yMin / 64.0)), y1 = int(std::ceil(box.yMax / 64.0));
        out.gmBlackBoxX = UINT(std::max(1, x1 - x0));
        out.gmBlackBoxY = UINT(std::max(1, y1 - y0));
        out.gmptGlyphOrigin = POINT{x0, y1};
    } else {
        // A glyph without an outline, such as a space, still reports a box of 1 by 1.
        out.gmBlackBoxX = out.gmBlackBoxY = 1;
    }
    out.gmCellIncX = SHORT(g.advance);
    out.gmCellIncY = 0;
    *gm = out;
    if (format == GGO_METRICS) return 1;
    std::vector<BYTE> bytes;
    BuildNative(ol, bytes);
    // Callers can ask twice: no buffer or size 0 returns the byte count, and a second call passes
    // a buffer that large. One that is too small gives GDI_ERROR and receives nothing, though gm
    // is already filled.
    if (!buffer || size == 0) return DWORD(bytes.size());
    if (size < bytes.size()) return GDI_ERROR;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return DWORD(bytes.size());
}
