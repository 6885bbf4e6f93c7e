/*
 * Turns a string into extruded letter objects of the active document. BuildTextShapes asks GDI for
 * each character's outline and chains the results in gGlyphList; BuildGlyphShapes then walks that
 * list together with the same string, flattens each outline into ContourArrays, makes polygons
 * from the contours and passes them to FinishLetter. A pen position carries the advance from glyph
 * to glyph. The list outlives the build and is freed by the next one or by FreeGlyphList. Running
 * out of memory for the outlines ends the build, and letters already made stay.
 */
#include "model/text3d.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "model/document.h"
#include "model/dispatch.h"
#include "model/glyph_contours.h"
#include "model/globals.h"
#include "model/texture_coords.h"
#include "model/walls.h"

GlyphRecord* gGlyphList = nullptr;

namespace {

void ShowTextMessageBox(const char* text) {
    MessageBox(nullptr, text, gAppTitle, MB_ICONINFORMATION | MB_TASKMODAL);
}

// Font units to model units.
constexpr float kGlyphScale = 0.5f;

// Flattened points and per-contour counts of one glyph, grown one entry at
// a time; a failed growth marks the arrays failed.
struct ContourArrays {
    GlyphPoint* points = nullptr;
    uint32_t pointCount = 0;
    uint32_t pointCapacity = 0;
    uint16_t* counts = nullptr;
    uint32_t contourCount = 0;
    uint32_t countCapacity = 0;
    // Stays set once an allocation fails: later appends do nothing, and the loops that fill the
    // arrays test it to stop early.
    bool failed = false;

    ~ContourArrays() {
        std::free(points);
        std::free(counts);
    }
    template <typename T>
    bool Grow(T** array, uint32_t used, uint32_t* capacity) {
        if (used < *capacity) return true;
        // Doubling keeps reallocations rare: 64 entries, then 128, then 256. After a failed
        // realloc the old array is still owned here and freed by the destructor.
        const uint32_t wanted = *capacity ? *capacity * 2 : 64;
        void* grown = std::realloc(*array, size_t(wanted) * sizeof(T));
        if (!grown) return false;
        *array = static_cast<T*>(grown);
        *capacity = wanted;
        return true;
    }
    void Append(float x, float y, uint16_t flag, float pen) {
        if (failed || !Grow(&points, pointCount, &pointCapacity)) {
            failed = true;
            return;
        }
        TransformGlyphPoint(&points[pointCount++], x, y, flag, kGlyphScale, pen);
    }
    // Appends an already transformed point.
    void AppendRaw(const GlyphPoint& p) {
        if (failed || !Grow(&points, pointCount, &pointCapacity)) {
            failed = true;
            return;
        }
        points[pointCount++] = p;
    }
    void EndContour(uint32_t first) {
        if (failed || !Grow(&counts, contourCount, &countCapacity)) {
            failed = true;
            return;
        }
        const uint32_t n = pointCount - first;
        counts[contourCount++] = static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
    }
};

GlyphFloatPoint ReadPoint(const uint8_t* at) {
    GlyphFloatPoint p;
    // Copied because a position in the byte buffer need not be aligned for floats.
    std::memcpy(&p, at, sizeof p);
    return p;
}

// Flattens every contour of a converted outline into arrays.
void FlattenOutline(const GlyphRecord* glyph, float pen, int16_t steps, ContourArrays* out) {
    const uint8_t* base = static_cast<const uint8_t*>(glyph->outline);
    const uint32_t size = glyph->outlineSize;
    uint32_t at = 0;
    while (!out->failed && at + sizeof(TTPOLYGONHEADER) <= size) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, base + at, sizeof header);
        // cb is the contour's whole length, header included. A smaller value, such as 0, would
        // keep at from advancing; one larger than the bytes left would read past the buffer.
        // Contours already ended remain in out.
        if (header.cb < sizeof header || header.cb > size - at) return;
        const uint32_t first = out->pointCount;
        const GlyphFloatPoint start = ReadPoint(base + at + offsetof(TTPOLYGONHEADER, pfxStart));
        out->Append(start.x, start.y, 0, pen);
        const uint32_t end = at + header.cb;
        uint32_t curve = at + sizeof header;
        while (!out->failed && curve + 4 <= end) {
            uint16_t type, count;
            std::memcpy(&type, base + curve, sizeof type);
            std::memcpy(&count, base + curve + 2, sizeof count);
            // Type and count take 4 bytes and each point 8, so a record of 3 points is 28 bytes
            // long.
            const uint32_t bytes = 4 + 8u * count;
            if (bytes > end - curve) return;
            const uint8_t* pts = base + curve + 4;
            // All points but the last are control points, and the arcs meet halfway between
            // neighbouring controls. With count 3, arc 0 runs to the midpoint of points 0 and 1
            // with point 0 as control; arc 1 runs from there to point 2 with point 1 as control.
            if (type == TT_PRIM_QSPLINE && count >= 2) {
                for (uint32_t i = 0; i + 1 < count && !out->failed; ++i) {
                    // The arc starts at the point appended last. It is copied because AppendRaw
                    // may move the array.
                    const GlyphPoint a = out->points[out->pointCount - 1];
                    GlyphPoint b, c;
                    const GlyphFloatPoint pb = ReadPoint(pts + 8 * i);
                    const GlyphFloatPoint pn = ReadPoint(pts + 8 * (i + 1));
                    TransformGlyphPoint(&b, pb.x, pb.y, 0, kGlyphScale, pen);
                    if (i + 2 == count) {
                        TransformGlyphPoint(&c, pn.x, pn.y, 0, kGlyphScale, pen);
                    } else {
                        TransformGlyphPoint(&c, static_cast<float>((double(pb.x) + pn.x) / 2.0),
                                            static_cast<float>((double(pb.y) + pn.y) / 2.0), 0,
                                            kGlyphScale, pen);
                    }
                    const float dt = 1.0f / static_cast<float>(steps);
                    // The start point is in the array already, so sampling begins at dt. The limit
                    // lies a little above 1 because the summed t can overshoot, and the end of the
                    // arc must not be lost: 4 steps give 0.25, 0.5, 0.75 and 1.
                    for (float t = dt; t <= 1.01f; t += dt) {
                        GlyphPoint s = {0, 0, kGlyphCurveSample};
                        QuadraticSplinePoint(a.x, a.y, b.x, b.y, c.x, c.y, t, &s.x, &s.y);
                        out->AppendRaw(s);
                    }
                }
            } else {
                for (uint32_t i = 0; i < count; ++i) {
                    const GlyphFloatPoint p = ReadPoint(pts + 8 * i);
                    out->Append(p.x, p.y, 0, pen);
                }
            }
            curve += bytes;
        }
        // After a failed append there may be no point at first, so this test has to come before
        // the closing point is read.
        if (out->failed) return;
        const GlyphPoint closing = out->points[first];
        out->AppendRaw(closing);
        out->EndContour(first);
        at = end;
    }
}

// Extrudes a letter, joins or frees its companion, and gives it its
// texture coordinates, character code and depth.
void FinishLetter(ObjectRecord* letter, ObjectRecord* companion, uint8_t offsetOption,
                  float depth, uint16_t code) {
    TransformRecord extrusion = {};
    extrusion.depth = depth;
    ApplyObjectCommand(letter, 0, OpExtrude, &extrusion);
    if (companion) {
        // Joining comes before the texture coordinates below, so that these are assigned to the
        // letter with the companion in it.
        if (!offsetOption || !AppendContourMesh(companion, letter)) FreeObject(companion);
    }
    AssignPlanarTexCoords(letter);
    AssignArcLengthTexCoords(letter);
    // The field holds the character code itself, not an address, so it must not be dereferenced or
    // freed.
    letter->typeData = reinterpret_cast<void*>(static_cast<uintptr_t>(code));
    letter->lineWidth = depth;
}

}  // namespace

void (*gShowTextMessage)(const char* text) = ShowTextMessageBox;

void FreeGlyphList() {
    GlyphRecord* glyph = gGlyphList;
    while (glyph) {
        // Read before the record is freed. The outline of a space can be null, which free accepts.
        GlyphRecord* next = glyph->next;
        std::free(glyph->outline);
        std::free(glyph);
        glyph = next;
    }
    gGlyphList = nullptr;
}

bool ReadGlyphOutline(HDC dc, uint16_t character, GlyphRecord* glyph) {
    if (!dc || !glyph) return false;
    const MAT2 identity = MakeIdentityMatrix();
    GLYPHMETRICS metrics = {};
    const DWORD size = GetGlyphOutline(dc, character, GGO_NATIVE, &metrics, 0, nullptr, &identity);
    if (size != GDI_ERROR && size >= 1) {
        void* buffer = std::malloc(size);
        if (!buffer) return false;
        if (GetGlyphOutline(dc, character, GGO_NATIVE, &metrics, size, buffer, &identity) ==
            GDI_ERROR) {
            std::free(buffer);
            return false;
        }
        ABC abc = {};
        GetCharABCWidths(dc, character, character, &abc);
        glyph->aWidth = static_cast<int16_t>(abc.abcA);
        glyph->character = character;
        glyph->outline = buffer;
        glyph->outlineSize = size;
        glyph->cellIncX = metrics.gmCellIncX;
        ConvertGlyphOutline(buffer, size);
        return true;
    }
    // An empty outline is accepted for a space alone. For other characters the record stays as
    // BuildTextShapes zeroed it, and BuildGlyphShapes then neither builds a letter for it nor
    // moves the pen.
    if (character != ' ') return false;
    if (size == GDI_ERROR) GetGlyphOutline(dc, character, GGO_METRICS, &metrics, 0, nullptr, &identity);
    ABC abc = {};
    GetCharABCWidths(dc, character, character, &abc);
    glyph->aWidth = static_cast<int16_t>(abc.abcA);
    glyph->character = character;
    glyph->cellIncX = metrics.gmCellIncX;
    return true;
}

void BuildTextShapes(const char* text, uint8_t offsetOption) {
    if (gGlyphList && gActiveDesignView) FreeGlyphList();
    if (!text || !gActiveDesignView) return;
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    HFONT font = CreateFontIndirect(&gTextLogFont);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    GlyphRecord* last = nullptr;
    bool stopped = false;
    for (const char* c = text; *c; ++c) {
        auto* glyph = static_cast<GlyphRecord*>(std::calloc(1, sizeof(GlyphRecord)));
        if (!glyph) {
            stopped = true;
            break;
        }
        glyph->prev = last;
        if (last) {
            last->next = glyph;
        } else {
            gGlyphList = glyph;
        }
        last = glyph;
        // The cast stops a byte above 127 from being sign-extended where char is signed: 0xE9
        // would otherwise arrive as 0xFFE9. A failed character shows the message and the loop goes
        // on.
        if (!ReadGlyphOutline(dc, static_cast<uint8_t>(*c), glyph) && gShowTextMessage) {
            gShowTextMessage(kFontParseErrorText);
        }
    }
    if (font) {
        SelectObject(dc, previous);
        DeleteObject(static_cast<HGDIOBJ>(font));
    }
    ReleaseDC(gActiveDesignView, dc);
    // A list cut short by lack of memory is kept but not built.
    if (!stopped && gGlyphList) BuildGlyphShapes(gActiveDesignView, gGlyphList, text, offsetOption);
}

void BuildGlyphShapes(HWND view, GlyphRecord* glyphs, const char* text, uint8_t offsetOption) {
    if (!view || !glyphs || !text || !gActiveDocument || !gActiveDocument->settings) return;
    const DesignSettings& settings = *gActiveDocument->settings;
    const size_t length = std::strlen(text);
    size_t index = 0;
    while (index < length && text[index] == ' ') ++index;
    // FlattenOutline divides by this, so it is at least 1.
    const int16_t steps = settings.curveSteps > 0 ? settings.curveSteps : 1;
    const float depth = settings.textDepth;
    const float offsetDistance = settings.textScale352;
    ObjectRecord* lastLetter = nullptr;
    float pen = 0.0f;
    // Hands out the next character of text that is not a space, or 0 once the text is used up.
    // Spaces after it are skipped at once: "A B" yields 65, then 66.
    auto takeCode = [&]() -> uint16_t {
        const uint16_t code = index < length ? static_cast<uint8_t>(text[index]) : 0;
        if (index < length) ++index;
        while (index < length && text[index] == ' ') ++index;
        return code;
    };
    for (GlyphRecord* glyph = glyphs; glyph; glyph = glyph->next) {
        if (glyph->character == ' ' && !glyph->outline) {
            pen += static_cast<float>(glyph->cellIncX);
            continue;
        }
        // Half the A width goes before the glyph and half the cell increment, rounded, after it:
        // an A width of 4 and an increment of 21 add 2 and then 11.
        pen += 0.5f * glyph->aWidth;
        if (glyph->outline) {
            ContourArrays arrays;
            FlattenOutline(glyph, pen, steps, &arrays);
            if (arrays.failed) break;  // the rest of the text is abandoned
            const uint32_t n = arrays.contourCount;
            if (n == 1) {
                ObjectRecord* letter = CreatePolygonFromPoints(arrays.points, arrays.counts[0]);
                ObjectRecord* companion = nullptr;
                if (letter && offsetOption) {
                    ObjectRecord* first = nullptr;
                    // The letter may be replaced by first. A companion equal to the letter is
                    // dropped, or FinishLetter would join or free the letter itself.
                    OffsetOutlinePair(letter, offsetDistance, &first, &companion);
                    if (first) letter = first;
                    if (companion == letter) companion = nullptr;
                }
                if (letter) {
                    FinishLetter(letter, companion, offsetOption, depth, takeCode());
                    lastLetter = letter;
                }
            } else if (n >= 2) {
                ObjectRecord** outer = static_cast<ObjectRecord**>(std::calloc(n, sizeof(ObjectRecord*)));
                ObjectRecord** companions =
                    static_cast<ObjectRecord**>(std::calloc(n, sizeof(ObjectRecord*)));
                if (!outer || !companions) {
                    std::free(outer);
                    std::free(companions);
                    break;
                }
                uint32_t start = 0;
                for (uint32_t i = 0; i < n; ++i) {
                    outer[i] = CreatePolygonFromPoints(arrays.points + start, arrays.counts[i]);
                    companions[i] = CreatePolygonFromPoints(arrays.points + start, arrays.counts[i]);
                    start += arrays.counts[i];
                }
                CutGlyphHoles(outer, companions, arrays.points, arrays.counts,
                              static_cast<int32_t>(n), offsetOption);
                for (uint32_t i = 0; i < n; ++i) {
                    // No letter remains for this contour, so no character code is taken and its
                    // companion is freed.
                    if (!outer[i]) {
                        FreeObject(companions[i]);
                        continue;
                    }
                    FinishLetter(outer[i], companions[i], offsetOption, depth, takeCode());
                    lastLetter = outer[i];
                }
                std::free(outer);
                std::free(companions);
            }
        }
        pen += static_cast<float>(static_cast<int32_t>(glyph->cellIncX * 0.5f + 0.5f));
    }
    // Undo removes the last letter kept, never a freed companion or hole.
    if (lastLetter) {
        gUndoObject = lastLetter;
        gUndoPending = 1;
    }
}
