// The metafile walk: records made by our metafile DC, and hand-made records
// whose counts lie, turned into shapes of the current layer.
#include <cstring>
#include <functional>

#include "exchange/filter_import.h"
#include "import_fixture.h"
#include "model/selection.h"

namespace {

// Walk records drawing calls into a metafile, while FromRecords packs raw words for counts that a
// drawing call would not write. Both kinds reach the import through WalkPicture, and whoever made
// the metafile deletes it after the walk.
class WalkTest : public ImportTest {
protected:
    // Walks what draw records, at units per inch.
    void Walk(const std::function<void(HDC)>& draw, uint16_t unitsPerInch = 72) {
        HDC dc = CreateMetaFile(nullptr);
        // A failed ASSERT leaves only Walk, not the test that called it, so the tests still check
        // the shapes themselves.
        ASSERT_NE(dc, nullptr);
        draw(dc);
        FilterPictureInfo picture = {};
        picture.metafile = CloseMetaFile(dc);
        ASSERT_NE(picture.metafile, nullptr);
        picture.unitsPerInch = unitsPerInch;
        WalkPicture(picture);
        DeleteMetaFile(picture.metafile);
    }

    void WalkPicture(const FilterPictureInfo& picture) {
        // The view's DC is borrowed for the length of the import and has to be given back to the
        // same window.
        HDC viewDC = GetDC(gActiveDesignView);
        ImportMetafile(viewDC, gActiveDesignView, &picture);
        ReleaseDC(gActiveDesignView, viewDC);
    }

    // A metafile from raw records (each: size in words, function, parameters).
    HMETAFILE FromRecords(const std::vector<std::vector<uint16_t>>& records) {
        // Nine words are kept free for the METAHEADER, which can only be filled in once the total
        // length is known.
        std::vector<uint16_t> words(9, 0);
        for (const auto& r : records) {
            // The size counts its own two words as well as the function and parameters: a lone
            // META_MOVETO gives 1 + 2 = 3. The low word goes first.
            const uint32_t size = uint32_t(r.size() + 2);
            words.push_back(uint16_t(size));
            words.push_back(uint16_t(size >> 16));
            words.insert(words.end(), r.begin(), r.end());
        }
        // The closing record of a metafile: a size of 3 words and function 0.
        words.insert(words.end(), {3, 0, 0});
        METAHEADER h = {};
        h.mtType = 1;
        h.mtHeaderSize = 9;
        h.mtVersion = 0x0300;
        h.mtSize = DWORD(words.size());
        h.mtMaxRecord = 3;
        std::memcpy(words.data(), &h, sizeof h);
        // mtSize counts words, but this call wants bytes, hence the doubling.
        return SetMetaFileBitsEx(UINT(words.size() * 2), reinterpret_cast<const BYTE*>(words.data()));
    }
};

TEST_F(WalkTest, PolylineAt1440UnitsPerInchLiesOnTheFloor) {
    Walk([](HDC dc) {
        // 1440 units per inch against 72 design units divides by 20: (200, -400) becomes x 10, z
        // -20. The metafile's y goes to z and the height stays 0.
        const POINT points[2] = {{200, -400}, {400, 0}};
        Polyline(dc, points, 2);
    }, 1440);
    ASSERT_EQ(Objects().size(), 1u);
    ObjectRecord* figure = Objects()[0];
    EXPECT_EQ(figure->type, ObjCurve);
    EXPECT_FALSE(figure->closed);  // polylines of the DXF import stay open
    ExpectNear3(figure->firstPoint, {10, 0, -20});
    ExpectNear3(figure->firstPoint->next, {20, 0, 0});
    EXPECT_TRUE(IsObjectSelected(figure));
}

TEST_F(WalkTest, MoveAndLineRunsMakeFiguresOfTwoOrMorePoints) {
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        // The points of each figure in layer order; an empty list means that the run leaves no
        // object behind.
        std::vector<uint32_t> pointCounts;
    } cases[] = {
        {"LINETO without MOVETO", [](HDC dc) { LineTo(dc, 5, 5); }, {}},
        {"MOVETO LINETO LINETO MOVETO LINETO",
         [](HDC dc) {
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 10, 0);
             LineTo(dc, 10, 10);
             // The second MOVETO ends the first figure at three points and starts another, which
             // its LINETO brings to two.
             MoveToEx(dc, 20, 20, nullptr);
             LineTo(dc, 30, 20);
         },
         {3, 2}},
        {"MOVETO MOVETO",
         [](HDC dc) {
             MoveToEx(dc, 0, 0, nullptr);
             MoveToEx(dc, 5, 5, nullptr);
         },
         {}},
    };
    for (const Case& c : cases) {
        Walk(c.draw);
        std::vector<uint32_t> counts;
        for (ObjectRecord* o : Objects()) {
            counts.push_back(o->pointCount);
            EXPECT_TRUE(IsObjectSelected(o)) << c.name;
        }
        EXPECT_EQ(counts, c.pointCounts) << c.name;
        // Without this the next case would also count the figures of this one.
        FreeLayerObjects(layer);
    }
}

TEST_F(WalkTest, PenSetsTheStyleOfTheWalkAndTheSettingsComeBack) {
    DesignSettings* s = document.settings;
    // The values are copied before the walk, because s points at the very settings that the walk
    // changes for a time.
    const uint16_t colourA[3] = {s->colourA[0], s->colourA[1], s->colourA[2]};
    const int16_t width = s->lineWidth;
    const uint16_t style = s->lineStyle;
    // A start value other than the expected 11, so that the last check can only pass if the walk
    // set the pattern.
    gNewObjectPattern = 2;
    Walk([](HDC dc) {
        HPEN pen = CreatePen(PS_DOT, 0, RGB(1, 2, 3));
        HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        const POINT points[2] = {{0, 0}, {72, 0}};
        Polyline(dc, points, 2);
        DeleteObject(pen);
        DeleteObject(brush);
    });
    ASSERT_EQ(Objects().size(), 1u);
    const ObjectRecord* figure = Objects()[0];
    // The dotted pen of width 0 arrives as style 10 and line width 1.
    EXPECT_EQ(figure->lineStyle, 10);
    EXPECT_EQ(figure->lineWidth, 1.0f);
    // Neither the pen's RGB(1, 2, 3) nor the brush's RGB(4, 5, 6) reaches the figure: both of its
    // colours are this fixed one.
    const uint16_t imported[3] = {0, 0xC1C1, 0xE0E0};
    EXPECT_EQ(std::memcmp(figure->colourA, imported, sizeof imported), 0);
    EXPECT_EQ(std::memcmp(figure->colourC, imported, sizeof imported), 0);
    EXPECT_EQ(std::memcmp(s->colourA, colourA, sizeof colourA), 0);
    EXPECT_EQ(s->lineWidth, width);
    EXPECT_EQ(s->lineStyle, style);
    EXPECT_EQ(gNewObjectPattern, 11);  // the solid brush's pattern stays
}

TEST_F(WalkTest, RectangleStaysInTheFrontPlaneAndTakesNoLineTo) {
    Walk([](HDC dc) {
        Rectangle(dc, 10, 20, 30, 40);
        // No MOVETO came before, and the rectangle does not serve as a start, so this line adds
        // neither a point nor an object.
        LineTo(dc, 50, 50);
    });
    ASSERT_EQ(Objects().size(), 1u);
    const ObjectRecord* rectangle = Objects()[0];
    EXPECT_EQ(rectangle->type, ObjRectangle);
    ASSERT_EQ(rectangle->pointCount, 4u);
    // Unlike a polyline's, the y of a rectangle stays y and z is 0; at 72 units per inch the
    // numbers are unchanged.
    ExpectNear3(rectangle->firstPoint, {10, 20, 0});
    EXPECT_TRUE(IsObjectSelected(rectangle));
}

TEST_F(WalkTest, PolygonsCloseOnlyAsPolypolygonsAndLyingCountsAreSkipped) {
    FilterPictureInfo picture = {};
    picture.unitsPerInch = 72;
    // Only the first two records may leave a figure. In the polypolygon that claims 2 and 60
    // points the first polygon would fit, yet the whole record is dropped. 0xFFFF is -1 as a
    // signed 16-bit count.
    picture.metafile = FromRecords({
        {META_POLYGON, 3, 0, 0, 10, 0, 0, 0},                 // first point repeated, still open
        {META_POLYPOLYGON, 1, 4, 0, 0, 10, 0, 10, 10, 0, 0},  // closes
        {META_POLYLINE, 100, 0, 0, 5, 5},                     // 100 points claimed, 2 given
        {META_POLYPOLYGON, 2, 2, 60, 0, 0, 1, 1},             // second polygon beyond the record
        {META_POLYPOLYGON, 0x7FFF, 0, 0},                     // more counts than words
        {META_POLYPOLYGON, 1, 0xFFFF, 0, 0},                  // negative count
        {META_MOVETO},                                        // no point at all
    });
    ASSERT_NE(picture.metafile, nullptr);
    WalkPicture(picture);
    DeleteMetaFile(picture.metafile);
    const std::vector<ObjectRecord*> figures = Objects();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_FALSE(figures[0]->closed);
    EXPECT_TRUE(figures[1]->closed);
    // The repeated closing point is kept as a point of its own, so four given points remain four.
    EXPECT_EQ(figures[1]->pointCount, 4u);
}

}  // namespace
