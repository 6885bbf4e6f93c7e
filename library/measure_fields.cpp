/*
 * Turns lengths and numbers into dialog text and back. On the way out FieldCode picks the format,
 * a Format routine builds a string and CopyOut fits it to the caller's buffer. On the way in
 * GetFieldText fetches the text, ParseMeasurementText reduces it to a number and
 * ReadMeasurementField undoes the unit conversion. Reading takes the active document's settings
 * while writing takes the caller's, so a round trip needs the same format in both and the same
 * allowInchFormats. No state is kept here between calls.
 */
#include "library/measure_fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/document.h"
#include "model/units.h"

namespace {

// Readout format codes.
enum : int16_t {
    kWhole = 5058,
    kOneDecimal = 5059,
    kUnitMarked = 5060,
    kThreeDecimals = 5061,
    kFourDecimals = 5062,
    kWholeInches = 5063,
    kFeetInches = 5064,
};
// Compared with readoutUnitSystem under format 5060; another value there gets neither mark nor
// conversion.
constexpr int16_t kMetricReadouts = 4;
constexpr int16_t kImperialReadouts = 3;

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// "%0.Nf" in the C locale, whatever the process locale is.
void AppendFixed(std::string* out, double value, int decimals) {
    char digits[kMeasurementTextSize];
    const std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, decimals);
    // Too many digits for the buffer: values near the float limit.
    if (r.ec != std::errc()) {
        out->append(value < 0 ? "-inf" : "inf");
        return;
    }
    out->append(digits, r.ptr);
}

// "%ld" of a value truncated or rounded to an integer, held to the i32 range.
long ToLong(double value) {
    // NaN would pass both range tests below, and casting it or an out-of-range double to an
    // integer is undefined.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647L;
    if (value <= -2147483648.0) return -2147483647L - 1;
    return static_cast<long>(value);
}

void AppendLong(std::string* out, long value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", value);
    out->append(digits);
}

// Codes not listed, including the 0 that stands for missing settings, get two decimals.
int DecimalsOf(int16_t code) {
    switch (code) {
        case kWhole: return 0;
        case kOneDecimal: return 1;
        case kThreeDecimals: return 3;
        case kFourDecimals: return 4;
        default: return 2;
    }
}

// The code a field is written in: without the inch formats, 5063 and 5064
// fall back to 5060.
int16_t FieldCode(const DesignSettings* settings, uint8_t allowInchFormats) {
    // 0 matches no case in FormatMeasurement, so the branches there that read the settings run
    // only when there are some.
    if (!settings) return 0;
    const int16_t code = settings->readoutFormat;
    if (!allowInchFormats && (code == kWholeInches || code == kFeetInches)) return kUnitMarked;
    return code;
}

void CopyOut(const std::string& s, char* text) {
    // One byte is kept for the NUL, so a longer string is cut to 255 characters.
    const size_t n = s.size() < kMeasurementTextSize - 1 ? s.size() : kMeasurementTextSize - 1;
    std::memcpy(text, s.data(), n);
    text[n] = '\0';
}

// When from_chars finds no number it leaves value alone, so "" and "-" give 0. A second point ends
// the number: "1.2.3" is 1.2.
double ParseDecimal(const std::string& digits) {
    double value = 0.0;
    const char* begin = digits.c_str();
    // from_chars takes no leading '+', and the text never has one.
    std::from_chars(begin, begin + digits.size(), value);
    return value;
}

}  // namespace

void FormatMeasurement(float value, char* text, const DesignSettings* settings,
                       uint8_t allowInchFormats) {
    if (!text) return;
    std::string out;
    const int16_t code = FieldCode(settings, allowInchFormats);
    switch (code) {
        case kUnitMarked:
            if (settings->readoutUnitSystem == kImperialReadouts) {
                AppendFixed(&out, value, 2);
                out += '"';
            } else if (settings->readoutUnitSystem == kMetricReadouts) {
                AppendFixed(&out, InchesToCentimetres(value), 2);
                out += " cm";
            } else {
                AppendFixed(&out, value, 2);
            }
            break;
        case kWholeInches: {
            const double inches = UnitsToInches(value, settings);
            AppendLong(&out, ToLong(std::round(inches)));  // halves away from zero
            out += '"';
            break;
        }
        case kFeetInches: {
            // Inches a read-back length misses by float noise count as whole,
            // so that a field written again shows the same text.
            float inches = UnitsToInches(value, settings);
            const float nearest = std::round(inches);
            // The tolerance grows with the length. Near 28 it is 0.00028, so 27.9999 becomes 28
            // and prints as 2'-4" instead of 2'-3".
            if (std::fabs(inches - nearest) <= 1e-5f * std::fmax(1.0f, std::fabs(inches))) inches = nearest;
            // The inches are what the whole feet leave: 28 is 2'-4", where the
            // fraction of the feet times 12 would give 3.999... and 2'-3".
            const long feet = ToLong(inches / 12.0f);
            // Both parts truncate toward zero: 28.7 prints as 2'-4". A negative length carries its
            // sign in both, so -28 gives -2 and -4, written -2'--4".
            const long rest = ToLong(inches - static_cast<float>(feet) * 12.0f);
            // Below one foot the feet are left out: 7 prints as 7", which has no dash and so
            // parses as plain inches.
            if (feet != 0) {
                AppendLong(&out, feet);
                out += "'-";
            }
            AppendLong(&out, rest);
            out += '"';
            break;
        }
        default: AppendFixed(&out, value, DecimalsOf(code)); break;
    }
    CopyOut(out, text);
}

// FieldCode is not needed here, since 5060, 5063 and 5064 share two decimals and no mark is
// written.
void FormatPlainNumber(float value, char* text, const DesignSettings* settings) {
    if (!text) return;
    std::string out;
    AppendFixed(&out, value, DecimalsOf(settings ? settings->readoutFormat : 0));
    CopyOut(out, text);
}

// Sorts the characters into the parts before and after the separating dash, then converts each.
// 2'-4" splits into "2" and "04" and gives 2 * 12 + 4 = 28.
float ParseMeasurementText(const char* text) {
    if (!text) return 0.0f;
    std::string first, second;
    bool secondStarted = false;
    for (size_t i = 0; text[i]; ++i) {
        const char c = text[i];
        // A dash is a sign only at index 0. The first later one starts the inches and further ones
        // are dropped, which is how the inches' own minus in -2'--4" disappears.
        if (c == '-') {
            if (i == 0) {
                first += c;
            } else if (!secondStarted) {
                secondStarted = true;
                second += '0';
            }
        } else if ((c >= '0' && c <= '9') || c == '.') {
            (secondStarted ? second : first) += c;
        }
    }
    const double feet = ParseDecimal(first);
    if (!secondStarted) return static_cast<float>(feet);
    const double inches = ParseDecimal(second);
    const double whole = feet * 12.0;
    // Inches extend the feet away from zero: -2 and 4 give -24 - 4 = -28.
    return static_cast<float>(whole >= 0.0 ? whole + inches : whole - inches);
}

bool TextHasNumber(const char* text) {
    for (; text && *text; ++text)
        if (*text >= '0' && *text <= '9') return true;
    return false;
}

// A leading point does not count: atol would read ".5" as 0.
bool TextBeginsWithNumber(const char* text) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '+' || *text == '-') ++text;
    return *text >= '0' && *text <= '9';
}

// Cleared first, so that the text is empty without a dialog. The count passed on includes the NUL.
void GetFieldText(HWND dialog, int id, char* text) {
    text[0] = '\0';
    if (dialog) GetDlgItemText(dialog, id, text, kFieldTextLimit + 1);
}

float ReadMeasurementField(HWND dialog, int id, uint8_t allowInchFormats) {
    const DesignSettings* settings = ActiveSettings();
    if (!dialog || !settings) return 0.0f;
    char text[kFieldTextLimit + 1];
    GetFieldText(dialog, id, text);
    const float value = ParseMeasurementText(text);
    // Mirrors the switch in FormatMeasurement; a format that converts there needs its inverse
    // here. Imperial 5060 adds a mark and nothing else, so its number is returned as read.
    switch (FieldCode(settings, allowInchFormats)) {
        case kUnitMarked:
            if (settings->readoutUnitSystem == kMetricReadouts) return CentimetresToInches(value);
            return value;
        case kWholeInches:
        case kFeetInches: return InchesToUnits(value, settings);
        default: return value;
    }
}

float ReadNumberField(HWND dialog, int id) {
    if (!dialog) return 0.0f;
    char text[kFieldTextLimit + 1];
    GetFieldText(dialog, id, text);
    return ParseMeasurementText(text);
}

void FocusField(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    SetFocus(control);
    SendMessage(control, EM_SETSEL, 0, -1);
}

void WriteMeasurementField(HWND dialog, int id, float value, const DesignSettings* settings,
                           uint8_t focus, uint8_t allowInchFormats) {
    if (!dialog || !settings) return;
    char text[kMeasurementTextSize];
    FormatMeasurement(value, text, settings, allowInchFormats);
    SetDlgItemText(dialog, id, text);
    // Focusing comes last so that the selection covers the text just set.
    if (focus) FocusField(dialog, id);
}

void WriteNumberField(HWND dialog, int id, float value, const DesignSettings* settings,
                      uint8_t focus) {
    if (!dialog || !settings) return;
    char text[kMeasurementTextSize];
    FormatPlainNumber(value, text, settings);
    SetDlgItemText(dialog, id, text);
    if (focus) FocusField(dialog, id);
}

// atol stops at the first character that cannot continue the number: "12.7" is 12. Text without a
// number is 0, so a caller that must tell it from a typed 0 has to check the text first.
int32_t ReadIntField(HWND dialog, int id) {
    if (!dialog) return 0;
    char text[kFieldTextLimit + 1];
    GetFieldText(dialog, id, text);
    // A 32-bit long: out-of-range numbers stop at its limits.
    const long value = std::atol(text);
    // These limits matter where long is wider than 32 bits, and keep the cast exact.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void WriteIntField(HWND dialog, int id, int32_t value, uint8_t focus) {
    if (!dialog) return;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    SetDlgItemText(dialog, id, text);
    if (focus) FocusField(dialog, id);
}

// The checked id comes first here but last in CheckRadioButton. The group's ids have to be
// consecutive.
void CheckRadioGroup(HWND dialog, int checkedId, int firstId, int lastId) {
    CheckRadioButton(dialog, firstId, lastId, checkedId);
}

void SetCheckBox(HWND dialog, int id, uint8_t on) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, on ? 1 : 0, 0);
}

void EnableField(HWND dialog, int id, uint8_t disable) {
    EnableWindow(GetDlgItem(dialog, id), disable ? FALSE : TRUE);
}
