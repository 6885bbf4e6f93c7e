/*
 * Saves a design together with its description and preview picture, whose paths come from the
 * design's path. SaveToObjectLibrary writes the design first and stops if that fails, then the
 * description, then the preview. WriteObjectPreview works on the live document: it changes the
 * settings, renders in the real window, copies pixels from it, and puts the settings back before a
 * last render.
 */
#include "exchange/library_files.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange/bmp_writer.h"
#include "library/object_library_dialog.h"
#include "model/design_writer.h"
#include "model/document.h"
#include "model/globals.h"
#include "render3d/face_lists.h"
#include "render3d/render_window.h"
#include "render3d/scene_render.h"

namespace {

constexpr WPARAM CmdStyleTextured = 5224;
constexpr int kPreviewSide = 50;
// A row of 50 pixels is 150 bytes, padded to 152; 50 rows need 7600, which fits.
constexpr size_t kPreviewBufferBytes = 7700;
// Channels are 16-bit, the 8-bit value times 257: 206 * 257 = 52942.
constexpr uint16_t kPreviewBackdrop[3] = {52942, 55769, 64507};  // RGB(206, 217, 251)
constexpr int32_t kPreviewPasses = 4;
constexpr char kErrorTitle[] = "Error";
constexpr char kPreviewFailed[] = "Preview export failed, Try saving with a different filename.";
constexpr char kDescriptionFailed[] =
    "The object description file could not be written; the design was saved without it.";

DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

void RepaintNow(HWND view) {
    if (!view) return;
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
}

// path with its last 4 characters replaced by extension (".zod", ".zpv").
std::string SiblingPath(const std::string& path, const char* extension) {
    // Expects a path of at least 4 characters ending in a dot and three letters; the caller turns
    // shorter ones away.
    return path.substr(0, path.size() - 4) + extension;
}

bool WriteDescription(const std::string& path) {
    // Each call creates or replaces its key in place; other content stays.
    bool ok = WritePrivateProfileString("Description", "ObjectName", gLibraryObjectName, path.c_str()) != 0;
    // The call stands before ok, so this key is written even when the one above failed; the next
    // line does the same.
    ok = WritePrivateProfileString("Description", "ObjectDescription", gLibraryObjectDescription, path.c_str()) &&
         ok;
    return WritePrivateProfileString("Custom", "Option", "1", path.c_str()) && ok;
}

// Copies the 50 x 50 square at the middle of the render window into a
// 24-bit bottom-up DIB of pixels; false when it cannot be read.
bool CapturePreview(BITMAPINFOHEADER* info, BYTE* pixels) {
    HDC windowDC = GetDC(gRenderWnd);
    if (!windowDC) return false;
    RECT client;
    GetClientRect(gRenderWnd, &client);
    // The rectangle is converted as two points because BitBlt takes logical coordinates.
    DPtoLP(windowDC, reinterpret_cast<POINT*>(&client), 2);
    HDC memoryDC = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = memoryDC ? CreateCompatibleBitmap(windowDC, kPreviewSide, kPreviewSide) : nullptr;
    bool ok = false;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memoryDC, bitmap);
        PatBlt(memoryDC, 0, 0, kPreviewSide, kPreviewSide, WHITENESS);
        // Half of 50 is taken off the centre: a 640 by 480 client area is copied from (295, 215).
        BitBlt(memoryDC, 0, 0, kPreviewSide, kPreviewSide, windowDC, (client.left + client.right) / 2 - 25,
               (client.top + client.bottom) / 2 - 25, SRCCOPY);
        // GetDIBits requires that the bitmap is not selected into a device context.
        SelectObject(memoryDC, previous);
        FillBmpInfoHeader(info, kPreviewSide, kPreviewSide, 0);
        // Fewer than 50 rows counts as failure, so a partial picture is not written.
        ok = GetDIBits(memoryDC, bitmap, 0, kPreviewSide, pixels, reinterpret_cast<BITMAPINFO*>(info),
                       DIB_RGB_COLORS) == kPreviewSide;
        DeleteObject(bitmap);
    }
    if (memoryDC) DeleteDC(memoryDC);
    ReleaseDC(gRenderWnd, windowDC);
    return ok;
}

void ReportPreviewFailure() {
    MessageBeep(0);
    MessageBox(gFrameWnd, kPreviewFailed, kErrorTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void SaveToObjectLibrary(const char* designPath) {
    if (!gActiveDocument || !gActiveDesignView || !Settings() || !designPath) return;
    const std::string path = designPath;
    if (path.size() <= 4) return;
    const std::string preview = SiblingPath(path, ".zpv"), description = SiblingPath(path, ".zod");
    if (!WriteDesignFile(designPath)) {
        MessageBeep(0);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    if (!WriteDescription(description))
        MessageBox(gFrameWnd, kDescriptionFailed, kErrorTitle, MB_OK | MB_ICONEXCLAMATION);
    // Emptied even if the description failed, so the texts do not carry over to the next object
    // saved.
    gLibraryObjectName[0] = '\0';
    gLibraryObjectDescription[0] = '\0';
    WriteObjectPreview(preview.c_str());
}

void WriteObjectPreview(const char* path) {
    DesignSettings* settings = Settings();
    if (!gActiveDocument || !path || !gRenderWnd || !gFrameWnd || !settings) return;
    // SendMessage returns after the frame window has handled the command, so the settings saved
    // below are those in force after the switch to textured.
    SendMessage(gFrameWnd, WM_COMMAND, CmdStyleTextured, 0);

    // From here to the restoring lines there must be no early return, or the user's document would
    // keep the preview's backdrop, passes and hidden grid.
    uint16_t backdrop[3];
    std::memcpy(backdrop, settings->backgroundColour, sizeof backdrop);
    std::memcpy(settings->backgroundColour, kPreviewBackdrop, sizeof backdrop);
    const int32_t passes = gFinalQualityPasses;
    gFinalQualityPasses = kPreviewPasses;
    const uint8_t grid = settings->gridVisible;
    settings->gridVisible = 0;
    gRenderingPreview = 1;

    RepaintNow(gActiveDesignView);
    SendMessage(gFrameWnd, WM_COMMAND, CmdStyleTextured, 0);
    FitRenderWindow(gRenderWnd);
    // Face lists built under the earlier settings are dropped before rendering, and again before
    // the last render once the settings are back.
    FreeFaceLists();
    gFinalQuality = settings->renderStyle != StyleWireFrame ? 1 : 0;
    RenderScene3D(gRenderWnd, nullptr, 0);
    gFinalQuality = 0;

    BITMAPINFOHEADER info;
    BYTE* pixels = static_cast<BYTE*>(std::calloc(1, kPreviewBufferBytes));
    // Evaluated in order, so nothing is captured without a buffer and nothing written without a
    // capture. Whichever step fails, the file at path is deleted, including a preview from an
    // earlier save.
    if (!pixels || !CapturePreview(&info, pixels) || !WriteBmpFile(path, info, pixels)) {
        // Nothing partial stays behind to be listed.
        DeleteFile(path);
        ReportPreviewFailure();
    }
    std::free(pixels);

    // Runs after success and failure alike; the render and repaint below then show the user's own
    // settings again.
    std::memcpy(settings->backgroundColour, backdrop, sizeof backdrop);
    gFinalQualityPasses = passes;
    settings->gridVisible = grid;
    gRenderingPreview = 0;
    FreeFaceLists();
    RenderScene3D(gRenderWnd, nullptr, 1);
    RepaintNow(gActiveDesignView);
}
