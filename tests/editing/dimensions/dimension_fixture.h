// A linear dimension in a front-facing design view, its wire frame read back
// record by record from a memory metafile.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "editing/dimension_drawing.h"
#include "editing/drag/drag_fixture.h"
#include "editing/wire_frame.h"
#include "model/dimensions.h"
#include "model/output_redirection.h"

namespace {

// Turns the drawing of one dimension into lists that tests can compare. Record sends the output to
// a memory metafile through the output globals, then enumerates it and copies each record's
// function and parameter words into a Picture. The query methods of Picture decode those words
// anew on each call, so they depend on the parameter order of each record kind. Tests change the
// dimension, its style or the settings first and call Record afterwards, since a Picture does not
// follow later changes.
struct MetaRecord {
    UINT function;
    std::vector<int16_t> params;
};

struct Seg {
    int x1, y1, x2, y2;
    // The direction of a line does not matter: one drawn from B to C equals one drawn from C to B.
    bool operator==(const Seg& o) const {
        return (x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2) ||
               (x1 == o.x2 && y1 == o.y2 && x2 == o.x1 && y2 == o.y1);
    }
};

struct Picture {
    std::vector<MetaRecord> records;

    std::vector<Seg> Segments() const {
        std::vector<Seg> out;
        // A line record holds only its end, so the pen position is carried along from the last
        // move or line. Both kinds store y before x.
        int x = 0, y = 0;
        for (const MetaRecord& r : records) {
            if (r.function == META_MOVETO) y = r.params[0], x = r.params[1];
            if (r.function == META_LINETO) {
                out.push_back({x, y, r.params[1], r.params[0]});
                y = r.params[0], x = r.params[1];
            }
        }
        return out;
    }
    bool Has(const Seg& s) const {
        for (const Seg& t : Segments())
            if (t == s) return true;
        return false;
    }
    std::vector<std::vector<POINT>> Polygons() const {
        std::vector<std::vector<POINT>> out;
        for (const MetaRecord& r : records) {
            if (r.function != META_POLYGON) continue;
            std::vector<POINT> points;
            // Word 0 is the number of points. Unlike the other shapes, the points follow in
            // natural order, x before y.
            for (int i = 0; i < r.params[0]; ++i) points.push_back({r.params[1 + 2 * i], r.params[2 + 2 * i]});
            out.push_back(points);
        }
        return out;
    }
    // Ellipse boxes (left, top, right, bottom).
    std::vector<RECT> Ellipses() const {
        std::vector<RECT> out;
        // The box is stored backwards, as bottom, right, top, left.
        for (const MetaRecord& r : records)
            if (r.function == META_ELLIPSE) out.push_back({r.params[3], r.params[2], r.params[1], r.params[0]});
        return out;
    }
    // Filled boxes (left, top, right, bottom).
    std::vector<RECT> Fills() const {
        std::vector<RECT> out;
        // Words 0 and 1 hold the raster operation, followed by height, width, y and x; right and
        // bottom have to be added up.
        for (const MetaRecord& r : records)
            if (r.function == META_PATBLT)
                out.push_back({r.params[5], r.params[4], r.params[5] + r.params[3], r.params[4] + r.params[2]});
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const MetaRecord& r : records) {
            if (r.function != META_TEXTOUT) continue;
            std::string text;
            // Two characters share a word, the first in its low byte. The five of 2'-6" fill words
            // 1 to 3, and the count in word 0 keeps the padding byte out.
            for (int i = 0; i < r.params[0]; ++i) {
                const uint16_t word = uint16_t(r.params[1 + i / 2]);
                text += char(i % 2 ? word >> 8 : word & 0xFF);
            }
            out.push_back(text);
        }
        return out;
    }
    int Count(UINT function) const {
        int n = 0;
        for (const MetaRecord& r : records) n += r.function == function;
        return n;
    }
};

class Dimensions : public DesignView {
protected:
    ObjectRecord* dimension = nullptr;

    void SetUp() override {
        DesignView::SetUp();
        if (HasFatalFailure()) return;
        // Lengths of 10 model units per inch.
        settings->drawingScale = 7.2f;
        settings->readoutUnitSystem = 3;
        std::memset(&gTextLogFont, 0, sizeof gTextLogFont);
        gTextLogFont.lfHeight = -20;
        std::strcpy(gTextLogFont.lfFaceName, "DejaVu Sans");
        // At scale 1 the recorded coordinates equal the view's, which is why tests can name them
        // directly.
        gOutputScaleX = gOutputScaleY = 1.0f;
        // Measured 30 inches from (100, 100) to (400, 100), its line 60 below.
        dimension = CreateLinearDimension(100, 100, 400, 100, 250, 160, Layer());
        // Style below goes through the dimension's pointer, so a failed creation has to stop here.
        ASSERT_NE(dimension, nullptr);
        // Starts without terminators, frame or hidden line; each test sets the bits it needs.
        Style() = 0;
    }
    void TearDown() override {
        // These globals outlive the test, and a later drawing must not be sent to an old metafile.
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        gOutputScaleX = gOutputScaleY = 1.0f;
        DesignView::TearDown();
    }
    // Returns a reference, so assigning to it changes the record itself. It needs typeData to be
    // set.
    uint32_t& Style() { return static_cast<DimensionRecord*>(dimension->typeData)->styleFlags; }

    // The dimension (and whatever draw() adds) drawn into a memory metafile.
    Picture Record(float scale = 1.0f, uint32_t flags = DrawAll, const DragRecord* block = nullptr) {
        HDC meta = CreateMetaFile(nullptr);
        gOutputDC = meta;
        gOutputScaleX = gOutputScaleY = scale;
        gDrawToOutputDC = 1;
        HDC dc = GetDC(view);
        DrawObject(dc, dimension, nullptr, flags, block);
        ReleaseDC(view, dc);
        // The redirection ends before the metafile is closed, because closing it makes the DC
        // handle invalid.
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        gOutputScaleX = gOutputScaleY = 1.0f;
        HMETAFILE metafile = CloseMetaFile(meta);
        Picture picture;
        HDC screen = CreateCompatibleDC(nullptr);
        EnumMetaFile(
            screen, metafile,
            [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) -> int {
                MetaRecord record{r->rdFunction, {}};
                // The size counts 16-bit words and includes a header of 3, so a move record of 5
                // words has 2 parameters. The test keeps the unsigned subtraction from wrapping.
                const size_t words = r->rdSize > 3 ? r->rdSize - 3 : 0;
                // The parameter array is declared with one element but continues to the end of the
                // record, so it is read through a pointer.
                for (size_t i = 0; i < words; ++i) record.params.push_back(int16_t((&r->rdParm[0])[i]));
                reinterpret_cast<Picture*>(param)->records.push_back(record);
                // A nonzero result continues the enumeration; 0 would end it after the first
                // record.
                return 1;
            },
            LPARAM(&picture));
        DeleteDC(screen);
        DeleteMetaFile(metafile);
        return picture;
    }
};

}  // namespace
