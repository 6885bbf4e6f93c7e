// The readout pane: its background, the three fields and the scale.
#include "library/measure_fields.h"
#include "model/units.h"
#include "shell/bars/bars_fixture.h"

namespace {

// Checks text by its pixels. A test grabs a field as the program painted it, then WithText draws
// the expected string in the same place and grabs that for comparison. WithText wipes the field,
// so the program's own output must be grabbed first.
class Readouts : public Bars {
protected:
    struct Field {
        // Both ends are inclusive columns: 25 to 94 is 70 pixels wide.
        int left, right, textX;
    };
    static constexpr Field kFields[3] = {{25, 94, 26}, {120, 189, 121}, {215, 284, 216}};
    static constexpr Field kScale = {364, 505, 365};

    static Pixels FieldPixels(const Field& f) { return Grab(gReadoutWnd, f.left, 3, f.right - f.left + 1, 12); }

    static bool Empty(const Field& f) {
        for (COLORREF c : FieldPixels(f))
            if (c != Sys(COLOR_BTNFACE)) return false;
        return true;
    }

    // The field as it looks with the text written into it by hand.
    static Pixels WithText(const Field& f, const char* text) {
        // A RECT excludes its right and bottom edges, so the added 1 and the 15 make it cover the
        // same columns and rows 3 to 14 that FieldPixels grabs.
        const RECT r = {f.left, 3, f.right + 1, 15};
        EraseWindowRect(gReadoutWnd, &r);
        WindowMoveTo(gReadoutWnd, int16_t(f.textX), 13);
        DrawWindowText(gReadoutWnd, text);
        const Pixels out = FieldPixels(f);
        // Erased again so that a later check cannot find the text drawn by hand.
        EraseWindowRect(gReadoutWnd, &r);
        return out;
    }
};

TEST_F(Readouts, ZeroLeavesAFieldEmpty) {
    // Fills all three fields first, so that the empty ones below prove that a zero erases the old
    // text.
    ShowPositionReadout(1.0f, 2.0f, 3.0f);
    for (const Field& f : kFields) EXPECT_FALSE(Empty(f));
    ShowPositionReadout(0.0f, 2.0f, 0.0f);
    EXPECT_TRUE(Empty(kFields[0]));
    // Kept in a variable because the order in which a call's arguments are evaluated is
    // unspecified, and WithText could otherwise run first.
    const Pixels second = FieldPixels(kFields[1]);
    EXPECT_EQ(second, WithText(kFields[1], "2.000"));
    EXPECT_TRUE(Empty(kFields[2]));
}

TEST_F(Readouts, ANegativeValueShowsWithoutItsSignInEveryFormat) {
    // All rows show 2.5. With no decimals it reads 2, not 3; 2.5 * 2.54 gives 6.35 cm; 2.5 * 12
    // gives 30 inches, or 2 feet 6. Format 5000 shows two decimals without a unit sign.
    const struct {
        int16_t format, unitSystem;
        const char* text;
    } cases[] = {
        {5058, 3, "2"},       {5059, 3, "2.5"},    {5060, 3, "2.50\""}, {5060, 4, "6.35 cm"},
        {5060, 1, "2.50"},    {5061, 3, "2.500"},  {5062, 3, "2.5000"}, {5063, 3, "30\""},
        {5064, 3, "2'-6\""},  {5000, 3, "2.50"},
    };
    ASSERT_EQ(settings->worldUnit, UnitFeet);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings->readoutFormat = c.format;
        settings->readoutUnitSystem = c.unitSystem;
        char text[kMeasurementTextSize];
        FormatMeasurement(2.5f, text, settings, 1);
        EXPECT_STREQ(text, c.text);
        // The formatter was given +2.5 above; the pane gets -2.5 and must show the same text.
        ShowPositionReadout(-2.5f, 0.0f, -2.5f);
        const Pixels first = FieldPixels(kFields[0]), third = FieldPixels(kFields[2]);
        EXPECT_EQ(first, WithText(kFields[0], c.text));
        EXPECT_EQ(third, WithText(kFields[2], c.text));
    }
}

TEST_F(Readouts, ScaleTextFollowsTheMetricMode) {
    const struct {
        uint8_t metric;
        const char* text;
    } cases[] = {{1, "1.00 = 1.00 dm"}, {0, "1.00\" = 1.00'"}};
    for (const auto& c : cases) {
        gMetricMode = c.metric;
        DrawScaleReadout();
        const Pixels scale = FieldPixels(kScale);
        EXPECT_EQ(scale, WithText(kScale, c.text)) << c.text;
    }
    // The mode is global, and the next test expects the text of mode 0.
    gMetricMode = 0;
}

TEST_F(Readouts, ShownAgainTheBarHasItsScaleAndEmptyFields) {
    ShowPositionReadout(1.0f, 2.0f, 3.0f);
    // The same command hides the bar and then shows it again.
    Command(5071);
    Pump();
    ASSERT_FALSE(IsWindowVisible(gReadoutBar));
    Command(5071);
    Pump();
    ASSERT_TRUE(IsWindowVisible(gReadoutBar));
    for (const Field& f : kFields) EXPECT_TRUE(Empty(f));
    const Pixels scale = FieldPixels(kScale);
    EXPECT_EQ(scale, WithText(kScale, "1.00\" = 1.00'"));
    // Left of the scale the pane shows its background picture (the bar's
    // client area holds its first 16 rows).
    ExpectPictureAt(gReadoutWnd, 600, 0, 0, 364, 16);
}

TEST(StripTexts, ZoomAndDrawingScale) {
    char text[64];
    FormatZoomText(1.5f, text, sizeof text);
    EXPECT_STREQ(text, "150%");
    // Only the two units and two lengths are filled in. Units 1 to 8 each appear once, on one side
    // of the equation; 0 and 9 give a number with no unit.
    DesignSettings settings = {};
    const struct {
        int16_t screen, world;
        const char* text;
    } cases[] = {{1, 2, "1.00\" = 2.50'"}, {3, 4, "1.00yd = 2.50mi"}, {5, 6, "1.00mm = 2.50cm"},
                 {7, 8, "1.00dm = 2.50m"}, {0, 9, "1.00 = 2.50"}};
    for (const auto& c : cases) {
        settings.screenUnit = c.screen, settings.worldUnit = c.world;
        settings.screenLength = 1.0f, settings.worldLength = 2.5f;
        FormatDrawingScale(&settings, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
