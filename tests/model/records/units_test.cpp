/*
 * Checks the conversions between units, scales and zoomed coordinates, the in-place string
 * conversions, and the rescaling of a whole document. Functions that take a settings pointer read
 * it directly, while the zoom functions find theirs through gActiveDocument, so those tests need
 * the fixture's document to be active. A missing document or settings block makes a conversion
 * return its input unchanged. The integer zoom functions add one half and truncate toward zero,
 * which gives negative numbers a different result from ordinary rounding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "fixture.h"
#include "model/units.h"

namespace {

TEST(UnitCodes, FactorsOfEveryCodeBothWays) {
    struct Case {
        int16_t code;
        float inchesPerUnit;
    };
    const Case cases[] = {{1, 1.0f},       {2, 12.0f},     {3, 36.0f},   {4, 63360.0f},
                          {5, 0.03937f},   {6, 0.3937f},   {7, 3.937f},  {8, 39.37f},
                          {0, 1.0f},       {9, 1.0f}};  // unknown codes leave the value
    for (const Case& c : cases) {
        DesignSettings settings = {};
        // Both fields get the code, so this loop covers the factors but not which field a function
        // reads; the next test separates the two.
        settings.worldUnit = c.code;
        settings.screenUnit = c.code;
        SCOPED_TRACE(c.code);
        EXPECT_FLOAT_EQ(UnitsToInches(2.0f, &settings), 2.0f * c.inchesPerUnit);
        EXPECT_FLOAT_EQ(UnitsToInchesAlt(2.0f, &settings), 2.0f * c.inchesPerUnit);
        EXPECT_FLOAT_EQ(InchesToUnits(2.0f, &settings), 2.0f / c.inchesPerUnit);
    }
    // Without settings there is no unit to apply, and the value comes back as it went in.
    EXPECT_EQ(UnitsToInches(3.5f, nullptr), 3.5f);
    EXPECT_EQ(InchesToUnits(3.5f, nullptr), 3.5f);
}

TEST(UnitCodes, MillimetreUsesTheRoundedConstant) {
    DesignSettings settings = {};
    settings.worldUnit = UnitMillimetres;
    EXPECT_EQ(UnitsToInches(1.0f, &settings), 0.03937f);
    // The inverse divides by the rounded constant, 1 / 0.03937 = 25.40005, so a millimetre round
    // trip agrees with itself but not exactly with 25.4.
    EXPECT_NEAR(InchesToUnits(1.0f, &settings), 25.40005f, 1e-4f);
    // The Alt form reads the screen unit, not the world unit.
    settings.screenUnit = UnitFeet;
    EXPECT_EQ(UnitsToInchesAlt(1.0f, &settings), 12.0f);
}

class UnitsWithDocument : public DocumentTest {};

TEST_F(UnitsWithDocument, ModelAndDisplayUnderBothUnitSets) {
    struct Case {
        uint8_t metric;
        float model;
        float display;
    };
    // One display unit is 72 model units in both unit sets: 180 / 72 = 2.5. The metric rows show
    // that the metric defaults do not alter this factor.
    const Case cases[] = {{0, 72.0f, 1.0f}, {0, 180.0f, 2.5f}, {1, 72.0f, 1.0f}, {1, 36.0f, 0.5f}};
    for (const Case& c : cases) {
        gMetricMode = c.metric;
        // Has to follow the change of gMetricMode, which the defaults are chosen by.
        InitDesignSettings(document.settings);
        document.settings->zoom = 1.0f;
        SCOPED_TRACE(testing::Message() << "metric " << int(c.metric) << " model " << c.model);
        EXPECT_FLOAT_EQ(ModelToDisplay(c.model, document.settings, 0), c.display);
        EXPECT_FLOAT_EQ(DisplayToModel(c.display, document.settings, 0), c.model);
    }
    EXPECT_EQ(ModelToDisplay(5.0f, nullptr, 1), 5.0f);
    EXPECT_EQ(DisplayToModel(5.0f, nullptr, 1), 5.0f);
}

TEST_F(UnitsWithDocument, ZoomedFlagMultipliesByTheZoomInBothDirections) {
    document.settings->zoom = 0.5f;
    EXPECT_FLOAT_EQ(ModelToDisplay(72.0f, document.settings, 1), 0.5f);
    // The zoom multiplies here as well: 1 * 72 * 0.5 = 36. With the flag set the two functions are
    // therefore not inverses: 72 becomes 0.5, and 0.5 would become 18.
    EXPECT_FLOAT_EQ(DisplayToModel(1.0f, document.settings, 1), 36.0f);
    EXPECT_FLOAT_EQ(DisplayToModel(1.0f, document.settings, 0), 72.0f);
}

TEST_F(UnitsWithDocument, DrawingScaleFromScreenAndWorldLengths) {
    DesignSettings* s = document.settings;
    s->screenUnit = UnitInches;
    s->worldUnit = UnitFeet;
    // Half an inch on screen stands for 2 feet, or 24 inches, in the world. The minus sign
    // disappears because the scale is kept as a magnitude.
    s->screenLength = 0.5f;
    s->worldLength = -2.0f;
    UpdateDrawingScale(s);
    EXPECT_EQ(+s->drawingScale, 48.0f);  // |24 / 0.5|
    s->screenLength = 0.0f;
    UpdateDrawingScale(s);
    EXPECT_EQ(+s->drawingScale, 48.0f);  // a zero divisor keeps the scale
}

TEST_F(UnitsWithDocument, IntegerZoomRoundsHalfUpTowardZero) {
    struct Case {
        float zoom;
        int32_t in;
        int32_t scaled;
        int32_t unscaled;
    };
    // The third column multiplies by the zoom and the fourth divides by it. An exact negative
    // result still moves up by one, as the half is added before truncation.
    const Case cases[] = {
        {0.5f, -3, -1, -5},  // -1.5 + 0.5 = -1.0; -6 + 0.5 -> -5
        {0.5f, 3, 2, 6},
        {0.5f, -1, 0, -1},   // -0.5 + 0.5 = 0; -2 + 0.5 -> -1
        {1.5f, 7, 11, 5},    // 10.5 + 0.5; 4.67 + 0.5
        {1.0f, 12345, 12345, 12345},
    };
    for (const Case& c : cases) {
        document.settings->zoom = c.zoom;
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " v " << c.in);
        EXPECT_EQ(ScaleIntByZoom(c.in), c.scaled);
        EXPECT_EQ(UnscaleInt(c.in), c.unscaled);
    }
}

TEST_F(UnitsWithDocument, IntegerZoomSaturatesInsteadOfOverflowing) {
    document.settings->zoom = 3.0f;
    // Three times INT32_MAX does not fit, and converting an out-of-range floating value to int is
    // undefined in C++, so the limit is applied before the cast.
    EXPECT_EQ(ScaleIntByZoom(INT32_MAX), INT32_MAX);
    EXPECT_EQ(ScaleIntByZoom(INT32_MIN), INT32_MIN);
    document.settings->zoom = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with both limits and needs a case of its own, which yields 0.
    EXPECT_EQ(ScaleIntByZoom(10), 0);
    EXPECT_EQ(RoundHalfUpToInt(std::numeric_limits<double>::infinity()), INT32_MAX);
    EXPECT_EQ(RoundHalfUpToInt(-2.5), -2);
}

TEST_F(UnitsWithDocument, Rect16WrapsToSixteenBitsOnlyWhenZoomed) {
    // The order is left, top, right, bottom. Left does not fit in 16 bits even before scaling,
    // which is how the early exit at zoom 1 can be told from a cut.
    RECT rect = {40000, 30000, -30000, 100};
    document.settings->zoom = 1.0f;
    ScaleRect16ByZoom(&rect);
    EXPECT_EQ(rect.left, 40000);  // early exit: untouched
    document.settings->zoom = 1.5f;
    ScaleRect16ByZoom(&rect);
    EXPECT_EQ(rect.top, -20536);  // 45000 in 16 bits
    EXPECT_EQ(rect.right, 20537);  // -44999.5 truncates to -44999, in 16 bits
    EXPECT_EQ(rect.bottom, 150);
    // 40000 * 1.5 = 60000, which reads as -5536 in 16 bits.
    EXPECT_EQ(rect.left, static_cast<int16_t>(60000 & 0xFFFF));

    RECT wide = {30000, 0, 0, 0};
    ScaleRectByZoom(&wide);
    EXPECT_EQ(wide.left, 45000);  // the 32-bit form keeps the value
}

TEST_F(UnitsWithDocument, FloatZoomFunctionsAndTheirEarlyExits) {
    document.settings->zoom = 0.25f;
    EXPECT_EQ(ScaleByZoom(8.0f), 2.0f);
    EXPECT_EQ(UnscaleByZoom(2.0f), 8.0f);
    float box[4] = {4, 8, 12, 16};
    // All four values are multiplied by 0.25 in place, and the unscaling below divides them again,
    // so 8 goes to 2 and back to 8.
    ScaleRectFloat(box);
    EXPECT_EQ(box[0], 1.0f);
    EXPECT_EQ(box[3], 4.0f);
    UnscaleRectFloat(box);
    EXPECT_EQ(box[1], 8.0f);

    // Both tangents and the position have a z value or a y value of their own, so scaling the
    // wrong component would be seen.
    const float in[3] = {4, 8, 0}, pos[3] = {12, 16, 20}, out[3] = {0, -4, 8};
    PointRecord* p = CreatePoint(PointOrdinary, 0, 0, in, pos, out, nullptr, nullptr);
    ScalePointXYByZoom(p);
    EXPECT_EQ(p->inTangent[0], 1.0f);
    EXPECT_EQ(p->position[1], 4.0f);
    EXPECT_EQ(p->position[2], 20.0f);  // z is not scaled
    EXPECT_EQ(p->outTangent[0], 0.0f);
    EXPECT_EQ(p->outTangent[2], 8.0f);
    std::free(p);

    DesignSettings* settings = document.settings;
    document.settings = nullptr;  // a document without settings
    EXPECT_EQ(ScaleByZoom(8.0f), 8.0f);
    EXPECT_EQ(ScaleIntByZoom(9), 9);
    // Settings are back before the next check, so that the missing active document alone explains
    // the unchanged 8; with a document it would be 8 / 0.25 = 32.
    document.settings = settings;
    gActiveDocument = nullptr;
    EXPECT_EQ(UnscaleByZoom(8.0f), 8.0f);
    gActiveDocument = &document;
}

TEST(PascalStrings, RoundTripAndCutAt255) {
    char buffer[300];
    // The conversion works in place and needs no extra room: the length byte at the front takes
    // the space of the terminator at the end.
    std::strcpy(buffer, "Grid");
    CStrToPString(buffer);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 4);
    EXPECT_EQ(std::memcmp(buffer + 1, "Grid", 4), 0);
    PStringToCStr(buffer);
    EXPECT_STREQ(buffer, "Grid");

    std::memset(buffer, 'x', 280);
    buffer[280] = '\0';
    CStrToPString(buffer);
    // The length has to fit in one byte, so 280 characters are cut to 255. The cast matters where
    // char is signed, since 255 would read as -1.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 255);
    PStringToCStr(buffer);
    EXPECT_EQ(std::strlen(buffer), 255u);

    // A length above 127 is negative as a signed char, so it must be read as unsigned. The text
    // then moves down one place: the byte at index 200 ends up at 199.
    buffer[0] = static_cast<char>(200);
    for (int i = 1; i <= 200; ++i) buffer[i] = static_cast<char>('a' + i % 26);
    PStringToCStr(buffer);
    ASSERT_EQ(std::strlen(buffer), 200u);
    EXPECT_EQ(buffer[0], 'a' + 1);
    EXPECT_EQ(buffer[199], 'a' + 200 % 26);
}

}  // namespace

namespace {

class Rescale : public DocumentTest {
protected:
    int view = 0;
    void SetUp() override {
        DocumentTest::SetUp();
        // Set after the base SetUp so that the base cannot overwrite it. The address merely makes
        // the handle non-null; it names no real window.
        gActiveDesignView = reinterpret_cast<HWND>(&view);
    }
};

TEST_F(Rescale, EverySelectablePointScalesAboutTheOriginAndThePlaneIsKept) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    ObjectRecord* member = MakeObject(ObjPolygon, 3);  // (0,0,0) (1,2,3) (2,4,6)
    AddChild(group, member);
    ObjectRecord* pinned = AddObject(layer, ObjPolygon, 2);
    PointAt(pinned, 1)->locked = 1;
    document.settings->drawingPlane = PlaneSide;
    // The new scale comes first and the old one second, so the factor is 24 / 12 = 2 and (2,4,6)
    // becomes (4,8,12). The points of a group are reached through its children.
    RescaleAllObjects(24.0f, 12.0f);
    EXPECT_EQ(document.settings->drawingPlane, PlaneSide);
    const float* p = PointAt(member, 2)->position;
    EXPECT_FLOAT_EQ(p[0], 4.0f);
    EXPECT_FLOAT_EQ(p[1], 8.0f);
    EXPECT_FLOAT_EQ(p[2], 12.0f);
    EXPECT_FLOAT_EQ(PointAt(pinned, 1)->position[0], 1.0f);  // locked: unchanged
    // Rescaling works through the selection and leaves the points selected.
    EXPECT_EQ(PointAt(member, 0)->selected, 1);
}

TEST_F(Rescale, AZeroOldScaleChangesNothing) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* o = AddObject(layer, ObjPolygon, 2);
    RescaleAllObjects(12.0f, 0.0f);
    // A new scale of zero is refused as well; as a factor it would collapse all points onto the
    // origin. The call returns before it selects anything.
    RescaleAllObjects(0.0f, 12.0f);
    EXPECT_EQ(PointAt(o, 1)->position[1], 2.0f);
    EXPECT_EQ(PointAt(o, 1)->selected, 0);
}

}  // namespace
