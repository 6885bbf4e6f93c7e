/*
 * Writes one line segment as a text record of the chosen export format. ExportLine2D and
 * ExportLine3D pick the writer by format code; the writers defined here build the whole record in
 * a string and hand it to WriteText, which points the shared stream at the file and writes it.
 */
#include "exchange/dxf_lines.h"

#include <charconv>

#include "exchange/metafile_export.h"
#include "model/stream.h"

namespace {

void WriteText(const std::string& text, HANDLE file) {
    // WriteStreamBytes takes no file, so the global is set for each record. It stays set
    // afterwards.
    gStreamFile = file;
    WriteStreamBytes(text.data(), static_cast<uint32_t>(text.size()));
}

void AppendLine(std::string* out, const char* text) {
    out->append(text);
    out->append("\r\n");
}

void AppendNumberLine(std::string* out, float value) {
    AppendFixed(out, value, 4);
    out->append("\r\n");
}

void WriteDxfLine(const float a[3], const float b[3], bool threeD, HANDLE file) {
    std::string out;
    out.reserve(160);
    AppendLine(&out, "0");
    AppendLine(&out, "LINE");
    const char* const codes[2][3] = {{"10", "20", "30"}, {"11", "21", "31"}};
    const float* ends[2] = {a, b};
    for (int end = 0; end < 2; ++end) {
        AppendLine(&out, codes[end][0]);
        AppendNumberLine(&out, ends[end][0]);
        AppendLine(&out, codes[end][1]);
        // Model y runs down and DXF y runs up: a start point (3, 4) is written as 10, 3.0000, 20,
        // -4.0000, each on its own line.
        AppendNumberLine(&out, -ends[end][1]);
        AppendLine(&out, codes[end][2]);
        if (threeD) AppendNumberLine(&out, ends[end][2]);
        else AppendLine(&out, "0.0000");
    }
    WriteText(out, file);
}

// Rounded to whole plotter units: 10 model units are 141.1 and come out as 141.
void WriteHpgl(const char* command, float x, float y, HANDLE file) {
    std::string out = command;
    AppendFixed(&out, x * 14.11, 0);
    out += ',';
    AppendFixed(&out, y * 14.11, 0);
    out += ";\n";
    WriteText(out, file);
}

}  // namespace

void AppendFixed(std::string* out, double value, int decimals) {
    // The largest double has 309 digits before the point, so with a sign, the point and 4 decimals
    // 315 characters are enough. If the number does not fit, nothing is appended.
    char digits[400];
    const std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) out->append(digits, r.ptr);
}

int32_t ExportLine2D(float x1, float y1, float x2, float y2, int16_t format, HANDLE file) {
    switch (format) {
    case kExportDxf: WriteDxfLine2D(x1, y1, x2, y2, file); break;
    // Only the end point is written, so the pen must already be at (x1, y1).
    case kExportHpgl: WriteHpglPenDown(x2, y2, file); break;
    case kExportEps: WriteEpsSegment(x1, y1, x2, y2, file); break;
    case kExportXyz: WriteXyzLine(x1, y1, x2, y2, file); break;
    case kExportIges: WriteIgesLine(x1, y1, x2, y2, file); break;
    default: return format;
    }
    // Says that a writer was called, not that the write succeeded; the writers return nothing.
    return 0;
}

int32_t ExportLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int16_t format,
                     HANDLE file) {
    if (format != kExportDxf) return ExportLine2D(x1, y1, x2, y2, format, file);
    WriteDxfLine3D(x1, y1, z1, x2, y2, z2, file);
    return 0;
}

void WriteDxfLine2D(float x1, float y1, float x2, float y2, HANDLE file) {
    const float a[3] = {x1, y1, 0.0f}, b[3] = {x2, y2, 0.0f};
    WriteDxfLine(a, b, false, file);
}

void WriteDxfLine3D(float x1, float y1, float z1, float x2, float y2, float z2, HANDLE file) {
    const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
    WriteDxfLine(a, b, true, file);
}

void WriteHpglPenDown(float x, float y, HANDLE file) { WriteHpgl("PD ", x, y, file); }

void WriteHpglPenUp(float x, float y, HANDLE file) { WriteHpgl("PU ", x, y, file); }

void WriteXyzLine(float, float, float x2, float y2, HANDLE file) {
    std::string out;
    AppendFixed(&out, x2, 4);
    out += ", ";
    AppendFixed(&out, y2, 4);
    out += ", 0.0000\n";
    WriteText(out, file);
}

void WriteIgesLine(float x1, float y1, float x2, float y2, HANDLE file) {
    std::string out = "110     ";
    const float values[4] = {x1, y1, x2, y2};
    // The separators carry the constant fields. Ends (1, 2) and (3, 4) give "1.0000, 2.0000,
    // 0.0000, 3.0000, 4.0000, 0.0000, 0, 0;" after the entity number.
    const char* const separators[4] = {", ", ", 0.0000, ", ", ", ", 0.0000, 0, 0;\n"};
    for (int i = 0; i < 4; ++i) {
        AppendFixed(&out, values[i], 4);
        out += separators[i];
    }
    WriteText(out, file);
}
