/*
 * Fills the shared wire and fill colours from the settings file, with built-in defaults for
 * missing keys, and draws single grid lines through OpenGL. The colours keep their earlier values
 * while no working folder is set.
 */
#include "render3d/view_colors.h"

#include <GL/gl.h>

#include <string>

#include "model/document.h"
#include "model/texture_names.h"
#include "shell/shell_state.h"

uint16_t gWireColor[3] = {0, 0, 0};
uint16_t gFillColor[3] = {0, 0, 0};
uint8_t gNavigating = 0;
uint8_t gDrawingToGL = 0;

namespace {

void ReadColor(const char* section, const uint16_t defaults[3], const char* file,
               uint16_t out[3]) {
    static const char* const kKeys[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        // Values outside a 16-bit channel are held to its range.
        const int64_t value = static_cast<int32_t>(GetPrivateProfileInt(section, kKeys[i], defaults[i], file));
        out[i] = static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value);
    }
}

}  // namespace

void LoadViewColors() {
    if (!gWorkingDir || !*gWorkingDir) return;
    // Joined without a separator, so one of the two parts must bring the backslash.
    const std::string file = std::string(gWorkingDir) + gIniFileName;
    static const uint16_t kWireDefault[3] = {0x0000, 0x4040, 0x8888};
    static const uint16_t kFillDefault[3] = {0xF8F8, 0xF8F8, 0xFFFF};
    ReadColor("ForegroundColor", kWireDefault, file.c_str(), gWireColor);
    ReadColor("BackgroundColor", kFillDefault, file.c_str(), gFillColor);
    // Must follow the file read, which would otherwise overwrite the design's colour.
    if (gActiveDocument && gActiveDocument->settings) {
        for (int i = 0; i < 3; ++i) gFillColor[i] = gActiveDocument->settings->backgroundColour[i];
    }
}

// Opens its own glBegin, so it must not be called between another glBegin and glEnd.
void DrawGLGridLine(HDC dc, const float* p1, const float* p2, const uint16_t*) {
    if (!dc || !p1 || !p2) return;
    glColor3f(0.6627451f, 0.6901961f, 0.78431374f);
    glBegin(GL_LINES);
    glVertex3f(p1[0], -p1[1], p1[2]);
    glVertex3f(p2[0], -p2[1], p2[2]);
    glEnd();
}
