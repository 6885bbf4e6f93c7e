// Lengths written in the readout formats and read back from a field.
#include <cmath>
#include <string>

#include "dialog_fixture.h"
#include "library/dialog_support.h"
#include "library/measure_fields.h"
#include "model/units.h"

namespace {

// Id of the edit control under test. The field functions get the parent window and this number,
// not the edit's handle.
constexpr int kField = 40;

// Adds one bare edit control to the dialog fixture, so the measurement functions can be tried
// without opening a dialog. Use() sets the format, Format() gives the text for a value, and Read()
// passes a text through the real edit control and back to a number.
class MeasureFieldTest : public DialogTest {
protected:
    HWND edit = nullptr;

    void SetUp() override {
        // The base set-up has to run first, because the edit is created as a child of owner.
        DialogTest::SetUp();
        // For a child window CreateWindow takes the control id in its menu parameter, hence the
        // cast of kField.
        edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 20, owner,
                            reinterpret_cast<HMENU>(intptr_t(kField)), nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
    }

    // Call this before Format() or Read(): both work from these settings, and a test that changes
    // the format between them would compare different notations.
    void Use(int16_t code, int16_t system, int16_t worldUnit) {
        settings->readoutFormat = code;
        settings->readoutUnitSystem = system;
        settings->worldUnit = worldUnit;
    }

    std::string Format(float value, uint8_t allowInch) {
        char text[kMeasurementTextSize];
        FormatMeasurement(value, text, settings, allowInch);
        return text;
    }

    float Read(const char* text, uint8_t allowInch = 0) {
        SetWindowText(edit, text);
        return ReadMeasurementField(owner, kField, allowInch);
    }
};

TEST_F(MeasureFieldTest, ReadsTheNumberATextHolds) {
    Use(5061, 3, UnitFeet);
    // A dash splits feet from inches: "5-6" is 5 * 12 + 6 = 66, and "5-" has no inches and gives
    // 60. A minus in front covers both parts, so "-5-6" is -66, and a second minus before the
    // inches, as in "-2'--6\"", does not flip them back. Without a dash the foot mark splits
    // nothing, and "5'6\"" reads as 56. A second decimal point ends the number.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"", 0},        {"cm", 0},   {"\"", 0},       {"12.5", 12.5f}, {"1.2.3", 1.2f},  {"5-6", 66},
        {"5-", 60},     {"-5-6", -66}, {"-2-6", -30}, {"5'6\"", 56},   {"-2'--6\"", -30}, {"12.5 ft", 12.5f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Read(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(MeasureFieldTest, WritesTheReadoutFormats) {
    // Codes 5058 to 5062 differ in decimals and marks; 5063 and 5064 write inches, and feet with
    // inches, when allowInch is set, and otherwise two decimals with a mark. In feet, 2.5 becomes
    // 2.5 * 12 = 30 inches. Format 5063 rounds 0.7 to 1, but 5064 writes 11.9 as 11. For -30 both
    // parts carry the sign. The unlisted code 7000 falls back to two plain decimals.
    const struct {
        int16_t code, system, unit;
        uint8_t allowInch;
        float value;
        const char* text;
    } cases[] = {
        {5058, 3, UnitFeet, 0, 2.4f, "2"},
        {5059, 3, UnitFeet, 0, 2.4f, "2.4"},
        {5061, 3, UnitFeet, 0, 2.4f, "2.400"},
        {5062, 3, UnitFeet, 0, 2.4f, "2.4000"},
        {5060, 3, UnitFeet, 0, 2.4f, "2.40\""},
        {5060, 4, UnitFeet, 0, 3.937f, "10.00 cm"},
        {5060, 0, UnitFeet, 0, 2.4f, "2.40"},
        {7000, 3, UnitFeet, 0, 2.4f, "2.40"},
        {5063, 3, UnitInches, 1, 0.7f, "1\""},
        {5063, 3, UnitInches, 1, -0.7f, "-1\""},
        {5063, 3, UnitInches, 1, 0.3f, "0\""},
        {5063, 3, UnitFeet, 1, 2.5f, "30\""},
        {5063, 3, UnitFeet, 0, 2.5f, "2.50\""},
        {5064, 3, UnitInches, 1, 30, "2'-6\""},
        {5064, 3, UnitInches, 1, 12, "1'-0\""},
        {5064, 3, UnitInches, 1, 11.9f, "11\""},
        {5064, 3, UnitInches, 1, 6, "6\""},
        {5064, 3, UnitInches, 1, 28, "2'-4\""},
        {5064, 3, UnitFeet, 1, 28.0f / 12.0f, "2'-4\""},
        {5064, 3, UnitInches, 1, -30, "-2'--6\""},
        {5064, 4, UnitInches, 0, 3.937f, "10.00 cm"},
    };
    for (const auto& c : cases) {
        Use(c.code, c.system, c.unit);
        EXPECT_EQ(Format(c.value, c.allowInch), c.text) << c.code << " system " << c.system << " of " << c.value;
    }
    // Format 5061 would write "2.400", so the "2.40" expected below shows that the null settings
    // argument is not replaced by the active document's format.
    settings->readoutFormat = 5061;
    char text[kMeasurementTextSize];
    FormatMeasurement(2.4f, text, nullptr, 1);
    EXPECT_STREQ(text, "2.40") << "without settings";
}

// Whatever the format, the number read back is the one written, to the
// precision shown: a dialog opened and confirmed changes nothing.
TEST_F(MeasureFieldTest, ReadsBackWhatItWrote) {
    const float values[] = {0.0f, 2.4f, 30.0f, -7.25f, 123.456f};
    for (int16_t code = 5058; code <= 5064; ++code)
        for (int16_t system : {3, 4})
            for (uint8_t allowInch : {0, 1})
                for (int16_t unit : {UnitFeet, UnitDecimetres})
                    for (float v : values) {
                        // Writing, reading and the InchesToUnits call below all depend on these
                        // settings, so they are set before any of them.
                        Use(code, system, unit);
                        const std::string text = Format(v, allowInch);
                        const float back = Read(text.c_str(), allowInch);
                        // Half the last digit shown, in world units.
                        const bool inches = allowInch && code >= 5063;
                        // Centimetres appear in system 4 for code 5060, and for 5063 and 5064 when
                        // inches are not allowed, since those then fall back to the two-decimal
                        // form.
                        const bool cm = (code == 5060 || (!allowInch && code >= 5063)) && system == 4;
                        double step = code == 5058 ? 1 : code == 5059 ? 0.1 : code == 5061 ? 0.001
                                    : code == 5062 ? 0.0001 : 0.01;
                        // The last digit shown is 0.01 cm, which is 0.01 * 0.3937 = 0.003937 in
                        // the units of the value.
                        if (cm) step *= 0.3937;
                        // Format 5064 can drop almost a whole inch, as 11.9 written as 11 shows.
                        // Its step is therefore 2 inches, so that half of it allows an error of 1;
                        // for 5063, which rounds, half an inch is enough.
                        if (inches) step = InchesToUnits(code == 5064 ? 2.0f : 1.0f, settings);
                        // The second term allows for float rounding, which grows with the value:
                        // for 123.456 it adds about 0.00012.
                        EXPECT_NEAR(back, v, step / 2 + std::fabs(v) * 1e-6)
                            << code << " system " << system << " inch " << int(allowInch) << " unit " << unit
                            << ": " << v << " as \"" << text << "\"";
                        // The value may move once by rounding, but writing it again must give the
                        // same text, or a field would drift each time its dialog is confirmed.
                        EXPECT_EQ(Format(back, allowInch), text) << "stable at the second pass";
                    }
}

TEST_F(MeasureFieldTest, PlainNumbersTakeTheDecimalsWithoutMarks) {
    const struct {
        int16_t code;
        const char* text;
    } cases[] = {{5058, "100"}, {5061, "100.000"}, {5060, "100.00"}, {5063, "100.00"}, {5064, "100.00"}};
    for (const auto& c : cases) {
        // System 4 would add " cm" to a measurement in format 5060. The expected texts have no
        // mark, so only the number of decimals follows the format.
        Use(c.code, 4, UnitFeet);
        char text[kMeasurementTextSize];
        FormatPlainNumber(100.0f, text, settings);
        EXPECT_STREQ(text, c.text) << c.code;
        // The comma expression fills the edit first and then yields owner as the argument, so the
        // text is in place before the field is read.
        EXPECT_FLOAT_EQ(ReadNumberField((SetWindowText(edit, text), owner), kField), 100.0f);
    }
}

TEST_F(MeasureFieldTest, ReadersWithoutDialogOrSettings) {
    SetWindowText(edit, "12");
    EXPECT_EQ(ReadMeasurementField(nullptr, kField), 0.0f);
    EXPECT_EQ(ReadIntField(nullptr, kField), 0);
    // The field still holds "12", so the 0 comes from the absent document. Reading 12 once it is
    // restored confirms that.
    gActiveDocument = nullptr;
    EXPECT_EQ(ReadMeasurementField(owner, kField), 0.0f);
    gActiveDocument = &document;
    EXPECT_EQ(ReadMeasurementField(owner, kField), 12.0f);
}

TEST_F(MeasureFieldTest, NumberTests) {
    // A digit anywhere makes hasNumber true, as in "x5". To begin with a number, a text may have
    // spaces and a sign before its first digit, but not a decimal point, so ".5" has a number
    // without beginning with one.
    const struct {
        const char* text;
        bool hasNumber, beginsWithNumber;
    } cases[] = {{"", false, false},     {"abc", false, false}, {"cm", false, false},   {"12abc", true, true},
                 {"  -3", true, true},   {"x5", true, false},   {"\"", false, false},   {"-", false, false},
                 {"+7", true, true},     {".5", true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextHasNumber(c.text), c.hasNumber) << c.text;
        EXPECT_EQ(TextBeginsWithNumber(c.text), c.beginsWithNumber) << c.text;
    }
}

TEST_F(MeasureFieldTest, IntegerFieldsAndTheirSpin) {
    // The last argument asks for focus and selection, which the checks below confirm.
    WriteIntField(owner, kField, -42, 1);
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "-42");
    EXPECT_EQ(GetFocus(), edit);
    // EM_GETSEL returns the start in the low word and the end in the high word; "-42" has three
    // characters, hence 0 and 3.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 3)) << "the whole text selected";
    // Line up adds 1 and line down subtracts 1, wrapping between the limits 1 and 50: 50 goes up
    // to 1, and 1 goes down to 50. A start outside the range is brought back in: -5 goes up to -4,
    // still below the range, and becomes 1. Other scroll codes, such as page up, leave the value
    // alone.
    const struct {
        int32_t from;
        int code;
        int32_t to;
    } spins[] = {{10, SB_LINEUP, 11},   {50, SB_LINEUP, 1},    {0, SB_LINEUP, 1},     {1, SB_LINEDOWN, 50},
                 {51, SB_LINEDOWN, 50}, {2, SB_LINEDOWN, 1},   {20, SB_PAGEUP, 20},   {-5, SB_LINEUP, 1}};
    for (const auto& s : spins) {
        WriteIntField(owner, kField, s.from, 0);
        SpinIntField(owner, kField, s.code, 1, 50);
        EXPECT_EQ(ReadIntField(owner, kField), s.to) << s.from << " code " << s.code;
    }
}

}  // namespace
