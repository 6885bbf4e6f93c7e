/*
 * Prepares what the program needs before its first window: the mode and design path, the working
 * directory, cursors, window classes and the palette. The results go into process-wide globals, so
 * the order of calls matters. The working directory must be known before the classes are
 * registered, because registration also builds the help path from it. The named cursors must be
 * loaded by then too, because each class copies its cursor handle at that moment.
 */
#include "shell/startup.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "library/symbol_bar.h"
#include "render3d/render_window.h"
#include "shell/child_windows.h"
#include "shell/frame.h"
#include "shell/shell_state.h"

HINSTANCE gInstance = nullptr;
char gCommandLinePath[kPathBufferSize] = "";
uint8_t gRenderWindowEnabled = 0;
char gIniFileName[32] = "\\Z!PREFS.INI";
char gHelpFilePath[kPathBufferSize] = "";

HCURSOR gZoomCursor, gZoomInCursor, gZoomOutCursor, gDropperCursor, gDropper2Cursor;
HCURSOR gHandCursor, gFootCursor, gFootLeftCursor, gFootRightCursor;
HCURSOR gChopper1Cursor, gChopper2Cursor;
HCURSOR gEyeCenterCursor, gEyeLeftCursor, gEyeRightCursor, gEyeBlinkCursor;
HCURSOR gRotateCursor, gRotateXCursor, gRotateYCursor;
HCURSOR gNoDragCursor, gCameraCursor, gFingerCursor, gFingerDragCursor;

COLORREF gCustomColors[16] = {};
uint16_t gScreenWidth = 0;
uint16_t gScreenHeight = 0;
HACCEL gAccelTable = nullptr;

namespace {

// Pairs a cursor resource name with the global that receives it, so that loading and destroying
// walk the same table and cannot drift apart.
struct NamedCursor {
    const char* name;
    HCURSOR* handle;
};

const NamedCursor kNamedCursors[] = {
    {"ZoomCursor", &gZoomCursor},           {"ZoomCursorIn", &gZoomInCursor},
    {"ZoomCursorOut", &gZoomOutCursor},     {"DropperCursor", &gDropperCursor},
    {"DropperCursor2", &gDropper2Cursor},   {"HandCursor", &gHandCursor},
    {"FootCursor", &gFootCursor},           {"FootCursorLeft", &gFootLeftCursor},
    {"FootCursorRight", &gFootRightCursor}, {"Chopper1", &gChopper1Cursor},
    {"Chopper2", &gChopper2Cursor},         {"EyeCenterCursor", &gEyeCenterCursor},
    {"EyeLeftCursor", &gEyeLeftCursor},     {"EyeRightCursor", &gEyeRightCursor},
    {"EyeBlinkCursor", &gEyeBlinkCursor},   {"Rotate", &gRotateCursor},
    {"RotateX", &gRotateXCursor},           {"RotateY", &gRotateYCursor},
    {"NoDrag", &gNoDragCursor},             {"Camera", &gCameraCursor},
    {"Finger", &gFingerCursor},             {"FingerDrag", &gFingerDragCursor},
};

// Cursor and background of a class: 0 arrow, else the named cursor.
struct ClassSpec {
    const char* name;
    UINT style;
    WNDPROC proc;
    HCURSOR* cursor;  // null: the arrow
    int background;   // a COLOR_ index, or -1 for the white stock brush
};

const ClassSpec kClasses[] = {
    {"FrameClass", CS_HREDRAW | CS_VREDRAW, FrameWndProc, nullptr, COLOR_BTNFACE},
    {"DocumentClass", CS_HREDRAW | CS_VREDRAW, DocumentWndProc, nullptr, -1},
    {"MainClass", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNWINDOW, MainWndProc,
     nullptr, -1},
    {"ToolbarClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, ToolbarWndProc, &gFingerCursor, COLOR_BTNFACE},
    {"ReadoutPaneClass", CS_OWNDC, ReadoutPaneWndProc, nullptr, COLOR_BTNFACE},
    {"MiscClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, ViewStripWndProc, nullptr, COLOR_BTNFACE},
    {"ToolClass", CS_DBLCLKS | CS_SAVEBITS, ToolWndProc, &gFingerCursor, COLOR_BTNFACE},
    {"ToolPaneClass", CS_DBLCLKS, ToolPaneWndProc, &gFingerCursor, COLOR_BTNFACE},
    {"RenderClass",
     CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW, RenderWndProc,
     nullptr, COLOR_BTNSHADOW},
    {"SymBarClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, SymBarWndProc, nullptr, COLOR_BTNFACE},
    {"SymEntryClass", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC, SymEntryWndProc,
     &gFingerDragCursor, COLOR_BTNFACE},
    {"StatusBarClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, StatusBarWndProc, nullptr, COLOR_BTNFACE},
};

// The names must match those in kClasses, as UnregisterClass looks a class up by name. The other
// five classes are left for Windows to remove when the process ends.
const char* const kRemovedClasses[] = {"FrameClass", "DocumentClass", "MainClass", "ToolbarClass",
                                       "MiscClass",  "ToolClass",     "ToolPaneClass"};

struct Ramp {
    int16_t light[3];
    int16_t dark[3];
};

const Ramp kRamps[16] = {
    {{249, 242, 211}, {166, 159, 128}}, {{224, 174, 100}, {125, 96, 55}},
    {{176, 124, 30}, {119, 83, 20}},    {{244, 188, 151}, {147, 113, 90}},
    {{255, 255, 162}, {140, 140, 85}},  {{137, 193, 68}, {74, 110, 36}},
    {{238, 214, 168}, {125, 112, 88}},  {{193, 255, 224}, {98, 130, 114}},
    {{0, 193, 224}, {0, 112, 130}},     {{255, 255, 255}, {128, 128, 128}},
    {{199, 155, 112}, {119, 92, 66}},   {{170, 90, 0}, {125, 66, 0}},
    {{87, 174, 162}, {48, 96, 89}},     {{117, 137, 174}, {64, 75, 96}},
    {{199, 139, 79}, {96, 67, 38}},     {{255, 211, 192}, {136, 112, 102}},
};

constexpr int kPaletteSize = 256;

// Clamps one colour channel to 0-255 before the cast, since a plain cast to BYTE would wrap a
// value such as 260 round to 4.
BYTE Shade(int light, int step, int i) {
    int v = int(double(light + i * step) + 0.5);
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return BYTE(v);
}

}  // namespace

void ParseCommandLine(const char* commandLine) {
    // Both results are reset first, so every early return leaves an empty path and imperial mode.
    gCommandLinePath[0] = '\0';
    gMetricMode = 0;
    if (!commandLine) return;
    size_t length = std::strlen(commandLine);
    if (length == 0 || length >= kPathBufferSize) return;
    std::memcpy(gCommandLinePath, commandLine, length + 1);
    // The mode is read before the character is cut off: "C:\PLAN.DATM" gives the path
    // "C:\PLAN.DAT" and metric mode. A line of one character leaves an empty path.
    if (gCommandLinePath[length - 1] == 'M') gMetricMode = 1;
    gCommandLinePath[length - 1] = '\0';
}

void TakeWorkingDirectory() {
    // gWorkingDir owns a malloc block. Freeing the old one lets this run again, and clearing the
    // pointer keeps a failed read from leaving it dangling.
    std::free(gWorkingDir);
    gWorkingDir = nullptr;
    char buffer[kPathBufferSize];
    DWORD length = GetCurrentDirectory(sizeof buffer, buffer);
    // GetCurrentDirectory returns 0 on failure and the required size when the buffer is too small,
    // so both cases end here.
    if (length == 0 || length >= sizeof buffer) return;
    // Users of the path append text that begins with a separator, so "C:\" is stored as "C:" and
    // does not give a double one.
    if (buffer[length - 1] == '\\' || buffer[length - 1] == '/') buffer[--length] = '\0';
    gWorkingDir = static_cast<char*>(std::malloc(length + 1));
    if (gWorkingDir) std::memcpy(gWorkingDir, buffer, length + 1);
}

void BuildHelpFilePath(char* buffer) {
    if (!buffer) return;
    const char* dir = gWorkingDir ? gWorkingDir : "";
    size_t length = std::strlen(dir);
    if (length + sizeof "\\Moldhlp.HLP" > kPathBufferSize) length = 0;  // cannot happen: dir fits a path buffer
    std::memcpy(buffer, dir, length);
    // The sizeof of the literal counts its terminating null, so this copy also ends the string.
    std::memcpy(buffer + length, "\\Moldhlp.HLP", sizeof "\\Moldhlp.HLP");
}

void InitTextLogFont(LOGFONT* font) {
    std::memset(font, 0, sizeof *font);
    font->lfHeight = -200;
    font->lfOutPrecision = 4;  // OUT_TT_PRECIS
    font->lfPitchAndFamily = 0x34;
    std::strcpy(font->lfFaceName, "Arial");
}

void LoadNamedCursors(HINSTANCE instance) {
    // The handles are written through the table's pointers into the globals declared above.
    for (const NamedCursor& c : kNamedCursors) *c.handle = LoadCursor(instance, c.name);
}

void DestroyNamedCursors() {
    for (const NamedCursor& c : kNamedCursors) {
        // Clearing each handle afterwards makes a second call harmless and lets the cursors be
        // loaded anew.
        if (*c.handle) DestroyCursor(*c.handle);
        *c.handle = nullptr;
    }
}

BOOL RegisterWindowClasses(HINSTANCE instance) {
    BuildHelpFilePath(gHelpFilePath);
    InitTextLogFont(&gTextLogFont);
    HICON icon = LoadIcon(instance, MAKEINTRESOURCE(1));
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    for (const ClassSpec& entry : kClasses) {
        WNDCLASS wc = {};
        wc.style = entry.style;
        wc.lpfnWndProc = entry.proc;
        // The four extra bytes hold one 32-bit value at offset 0; ReadoutPaneWndProc, for one,
        // keeps its record pointer there. The frame class reserves none.
        wc.cbWndExtra = std::strcmp(entry.name, "FrameClass") == 0 ? 0 : 4;
        wc.hInstance = instance;
        wc.hIcon = icon;
        // The handle is taken by value here, so a cursor loaded later would not reach the class; a
        // named cursor that is still null falls back to the arrow.
        wc.hCursor = entry.cursor && *entry.cursor ? *entry.cursor : arrow;
        // Each class with a system colour gets a brush of its own, which UnregisterWindowClasses
        // can therefore delete without affecting another class.
        wc.hbrBackground = entry.background < 0 ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                               : CreateSolidBrush(GetSysColor(entry.background));
        wc.lpszClassName = entry.name;
        if (!RegisterClass(&wc)) return 0;
    }
    return 1;
}

void UnregisterWindowClasses(HINSTANCE instance) {
    for (const char* name : kRemovedClasses) {
        WNDCLASS wc;
        // The class data is read first because the brush can no longer be looked up once the class
        // is gone. The brush is deleted only if unregistering succeeded, as a class that stays
        // still uses it.
        bool known = GetClassInfo(instance, name, &wc);
        // The class brushes were made for the classes; stock brushes ignore DeleteObject.
        if (UnregisterClass(name, instance) && known && wc.hbrBackground) DeleteObject(wc.hbrBackground);
    }
}

void FillPaletteRamp(int16_t lightR, int16_t lightG, int16_t lightB, int16_t darkR, int16_t darkG,
                     int16_t darkB, int first, LOGPALETTE* palette) {
    if (!palette) return;
    // Integer division drops the remainder, so the last shade can stop short of the dark colour.
    // For 249 to 166 the step is -83 / 7 = -11, and shade 7 is 249 - 77 = 172.
    int stepR = (darkR - lightR) / 7, stepG = (darkG - lightG) / 7, stepB = (darkB - lightB) / 7;
    for (int i = 0; i < 8; ++i) {
        PALETTEENTRY& e = palette->palPalEntry[first + i];
        e.peRed = Shade(lightR, stepR, i);
        e.peGreen = Shade(lightG, stepG, i);
        e.peBlue = Shade(lightB, stepB, i);
        e.peFlags = 0;
    }
}

int CopySystemPaletteEntries(LOGPALETTE* palette) {
    HDC screen = GetDC(nullptr);
    int result = -1;
    // Displays without a 256-entry palette, such as true-colour ones, take the -1 path and leave
    // the caller's entries untouched.
    if (screen && GetDeviceCaps(screen, SIZEPALETTE) == kPaletteSize) {
        // Windows keeps its reserved colours half at each end. With 20 reserved, half is 10, and
        // entries 0-9 and 246-255 are copied.
        UINT half = UINT(GetDeviceCaps(screen, NUMRESERVED)) / 2;
        // The limit of 128 keeps the two ends from overlapping or running outside the palette.
        if (half > kPaletteSize / 2) half = kPaletteSize / 2;
        GetSystemPaletteEntries(screen, 0, half, &palette->palPalEntry[0]);
        GetSystemPaletteEntries(screen, kPaletteSize - half, half, &palette->palPalEntry[kPaletteSize - half]);
        result = 0;
    }
    if (screen) ReleaseDC(nullptr, screen);
    return result;
}

HPALETTE CreateAppPalette() {
    // LOGPALETTE already contains one entry, so only 255 more are added.
    size_t bytes = sizeof(LOGPALETTE) + (kPaletteSize - 1) * sizeof(PALETTEENTRY);
    LOGPALETTE* palette = static_cast<LOGPALETTE*>(std::calloc(1, bytes));
    if (!palette) return nullptr;
    palette->palVersion = 0x300;
    palette->palNumEntries = kPaletteSize;
    // The result can be ignored: when nothing is copied, the entries outside the ramps stay black
    // from calloc.
    CopySystemPaletteEntries(palette);
    for (int i = 0; i < 16; ++i) {
        const Ramp& r = kRamps[i];
        // Ramp i starts at entry 10 + 8 * i, so the first fills 10-17 and the last 130-137. That
        // leaves the usual ten static colours at each end alone.
        FillPaletteRamp(r.light[0], r.light[1], r.light[2], r.dark[0], r.dark[1], r.dark[2], 10 + 8 * i, palette);
        gCustomColors[i] = RGB(r.light[0], r.light[1], r.light[2]);
    }
    HPALETTE result = CreatePalette(palette);
    // CreatePalette has made its own copy, so the description can go; the caller owns the returned
    // handle.
    std::free(palette);
    return result;
}
