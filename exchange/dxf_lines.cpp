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
    AppendText(&out, "10");
    AppendNumber(&out, a[0]);
    AppendText(&out, "20");
    AppendNumber(&out, -a[1]);
    AppendText(&out, "30");
    if (threeD) AppendNumber(&out, a[2]); else AppendText(&out, "0.0000");
    AppendText(&out, "11");
    AppendNumber(&out, b[0]);
    AppendText(&out, "21");
    AppendNumber(&out, -b[1]);
    AppendText(&out, "31");
    if (threeD) AppendNumber(&out, b[2]); else AppendText(&out, "0.0000");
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
