#include "exchange/dxf_lines.h"

#include <cstdio>
#include <string>

namespace {

constexpr int16_t kFormatDxf = 2;

void AppendText(std::string* out, const char* text) {
    out->append(text);
    out->append("\r\n");
}

void AppendNumber(std::string* out, float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.4f", static_cast<double>(value));
    AppendText(out, buffer);
}

// A LINE entity; without z both ends lie at "0.0000".
void WriteDxfLine(HANDLE file, const float* a, const float* b, bool threeD) {
    if (!file) return;
    std::string out;
    AppendText(&out, "0");
    AppendText(&out, "LINE");
    const float* ends[2] = {a, b};
    for (int end = 0; end < 2; ++end) {
        const char* const codes[2][3] = {{"10", "20", "30"}, {"11", "21", "31"}};
        AppendText(&out, codes[end][0]);
        AppendNumber(&out, ends[end][0]);
        AppendText(&out, codes[end][1]);
        AppendNumber(&out, -ends[end][1]);
        AppendText(&out, codes[end][2]);
        if (threeD) AppendNumber(&out, ends[end][2]);
        else AppendText(&out, "0.0000");
    }
    DWORD written = 0;
    WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

}  // namespace

void ExportLine2D(float x1, float y1, float x2, float y2, int16_t format, HANDLE file) {
    if (format != kFormatDxf) return;
    const float a[3] = {x1, y1, 0.0f}, b[3] = {x2, y2, 0.0f};
    WriteDxfLine(file, a, b, false);
}

void ExportLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int16_t format,
                  HANDLE file) {
    if (format != kFormatDxf) return;
    const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
    WriteDxfLine(file, a, b, true);
}
