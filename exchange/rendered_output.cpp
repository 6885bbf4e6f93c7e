/*
 * Turns what the editor shows into bitmap files. OutputRenderedImage draws the 3D scene once more
 * on white, reads it back with ReadRenderPixels and writes it to the given path or, when
 * gImageToPath is 0, to a fixed file in gWorkingDir for the print manager. ExportWireFrameBmp
 * instead copies the repainted design view through a memory DC. Both change the live design
 * settings while drawing and put the colours back afterwards, so a return added in between would
 * have to restore them too.
 */
#include "exchange/rendered_output.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange/bmp_writer.h"
#include "exchange/safe_output.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/texture_names.h"
#include "render3d/face_lists.h"
#include "render3d/render_window.h"
#include "render3d/scene_render.h"

uint8_t gImageToPath = 0;

const char kRenderMemoryError[] =
    "A memory error occurred while attempting to print the 3D Vivora image.  Please make sure enough memory is "
    "available to print the 3D Vivora image.";
const char kRenderFileError[] = "A file error occurred while attempting to create the 3D Vivora image file.";
const char kPrintManagerMissingTitle[] = "3D Print Manager Cannot Open";
const char kPrintManagerMissing[] =
    "An error occurred while attempting to print the 3D Vivora image.  Please make sure your software was "
    "properly installed and enough memory is available.";

namespace {

// About 75 pixels per inch: 2952 * 0.0254 = 74.98.
constexpr LONG kRenderedPixelsPerMetre = 2952;
constexpr WPARAM CmdStyleWireFrame = 5163;

// UpdateWindow paints at once instead of leaving it to the message loop, so the code after the
// call finds the view already redrawn.
void RepaintNow(HWND view) {
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
}

void SetColour(uint16_t* channels, uint16_t value) { channels[0] = channels[1] = channels[2] = value; }

// Renders the view once more for the image, with the settings it asks for
// put back afterwards; the image stays in the back buffer.
void RenderForImage(DesignSettings* settings, uint16_t qualityCommand) {
    const int32_t passes = gFinalQualityPasses;
    const uint8_t grid = settings->gridVisible;
    uint16_t backdrop[3];
    std::memcpy(backdrop, settings->backgroundColour, sizeof backdrop);
    settings->gridVisible = 0;
    SetColour(settings->backgroundColour, 65535);
    // The three listed commands choose 8, 15 or 24 passes and turn final quality on; another value
    // renders with the pass count and quality already in force.
    switch (qualityCommand) {
        case 5378: gFinalQualityPasses = 8, gFinalQuality = 1; break;
        case 5379: gFinalQualityPasses = 15, gFinalQuality = 1; break;
        case 5380: gFinalQualityPasses = 24, gFinalQuality = 1; break;
        default: break;
    }
    RepaintNow(gActiveDesignView);
    FitRenderWindow(gRenderWnd);
    FreeFaceLists();
    RenderScene3D(gRenderWnd, nullptr, 0);
    settings->gridVisible = grid;
    std::memcpy(settings->backgroundColour, backdrop, sizeof backdrop);
    gFinalQuality = 0;
    gFinalQualityPasses = passes;
}

// Starts the print manager beside the editor in the current directory. The
// name is quoted: a working directory with blanks must not split it.
void StartPrintManager() {
    const std::string command = std::string("\"") + gWorkingDir + "\\Papyrel.EXE\"";
    // WinExec reports success with a value above 31.
    if (WinExec(command.c_str(), SW_SHOWNORMAL) <= 31)
        MessageBox(gFrameWnd, kPrintManagerMissing, kPrintManagerMissingTitle, MB_OK);
}

}  // namespace

// Reads the back buffer into rows that run from the bottom up, the order of a bitmap with positive
// height, so no rows are flipped. On success the caller owns both blocks and releases them with
// std::free; on failure it gets null and has nothing to free.
BYTE* ReadRenderPixels(BITMAPINFOHEADER** header) {
    if (!header) return nullptr;
    *header = nullptr;
    if (!gGLContext) return nullptr;  // no viewport to read
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0) return nullptr;
    BITMAPINFOHEADER* info = static_cast<BITMAPINFOHEADER*>(std::calloc(1, sizeof(BITMAPINFOHEADER)));
    if (!info) return nullptr;
    const size_t stride = BmpRowStride(w);
    BYTE* pixels = static_cast<BYTE*>(std::calloc(stride, size_t(h)));
    if (!pixels) {
        std::free(info);
        return nullptr;
    }
    glFinish();
    // With alignment 4, glReadPixels pads a row of 5 pixels from 15 to 16 bytes, and stride has to
    // agree with that. The other pack values are set to 0 because leftovers from other drawing
    // code would shift or spread the rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    // OpenGL delivers red first while a bitmap stores blue first, so the outer bytes of each pixel
    // change places. Rows are addressed by stride, which leaves the padding alone.
    for (GLint y = 0; y < h; ++y) {
        BYTE* p = pixels + stride * size_t(y);
        for (GLint x = 0; x < w; ++x, p += 3) {
            const BYTE red = p[0];
            p[0] = p[2];
            p[2] = red;
        }
    }
    FillBmpInfoHeader(info, w, h, kRenderedPixelsPerMetre);
    *header = info;
    return pixels;
}

void OutputRenderedImage(int, int, uint16_t qualityCommand, const char* path) {
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!gRenderWnd || !gFrameWnd || !gActiveDesignView || !gWorkingDir || !settings) return;
    // Only the path mode needs a path; the print file has a fixed name.
    if (gImageToPath && (!path || !*path)) return;
    if (gGLContext) RenderForImage(settings, qualityCommand);

    BITMAPINFOHEADER* header = nullptr;
    BYTE* pixels = ReadRenderPixels(&header);
    if (!pixels || !header) {
        // Also without a context: nothing was rendered to read.
        std::free(pixels);
        std::free(header);
        MessageBox(gFrameWnd, kRenderMemoryError, gAppTitle, MB_TASKMODAL);
        return;
    }
    SetCurrentDirectory(gWorkingDir);  // the print manager inherits it
    const std::string file = gImageToPath ? std::string(path) : std::string(gWorkingDir) + "\\PRINT3D.BMP";
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const bool written = WriteBmpFile(file.c_str(), *header, pixels);
    if (!written) MessageBox(gFrameWnd, kRenderFileError, gAppTitle, MB_TASKMODAL);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    std::free(pixels);
    std::free(header);
    // The pixels are already in memory, so the window can be drawn again with the settings that
    // RenderForImage has put back.
    FreeFaceLists();
    RenderScene3D(gRenderWnd, nullptr, 1);
    // A print manager started on a missing or partial file would print
    // an older image or nothing.
    if (!gImageToPath && written) StartPrintManager();
}

void ExportWireFrameBmp(const char* path) {
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!path || !*path || !gRenderWnd || !gFrameWnd || !settings) return;
    settings->gridVisible = 0;
    uint16_t backdrop[3], objectColour[3];
    std::memcpy(backdrop, settings->backgroundColour, sizeof backdrop);
    std::memcpy(objectColour, settings->colourA, sizeof objectColour);
    // The full value in all three channels makes both colours white until the copies return at the
    // end.
    SetColour(settings->backgroundColour, 65535);
    SetColour(settings->colourA, 65535);
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
    // SendMessage returns only when the command has been handled, so the style change comes before
    // the repaint.
    SendMessage(gFrameWnd, WM_COMMAND, CmdStyleWireFrame, 0);
    HWND view = gActiveDesignView;
    if (view) {
        RepaintNow(view);
        RECT client;
        GetClientRect(view, &client);
        const int width = client.right - client.left, height = client.bottom - client.top;
        HDC viewDC = GetDC(view);
        HDC memoryDC = CreateCompatibleDC(viewDC);
        HBITMAP bitmap = CreateCompatibleBitmap(viewDC, width, height);
        HGDIOBJ previous = SelectObject(memoryDC, bitmap);
        // White ground for the copy. With a client area of 800 by 600 the copy then starts at
        // logical (-400, -300), the view's top left corner.
        PatBlt(memoryDC, 0, 0, width, height, WHITENESS);
        // The view's logical origin is the middle of its client area.
        BitBlt(memoryDC, 0, 0, width, height, viewDC, -client.right / 2, -client.bottom / 2, SRCCOPY);
        // GetDIBits requires a bitmap that is not selected into a device context, and DeleteObject
        // cannot remove one that is.
        SelectObject(memoryDC, previous);

        BITMAPINFOHEADER info;
        FillBmpInfoHeader(&info, width, height, 0);
        BYTE* bits = static_cast<BYTE*>(std::calloc(size_t(info.biSizeImage) + 100, 1));
        bool written = false;
        // GetDIBits returns the number of rows copied, 0 on failure. If it fails, or there was no
        // memory for bits, written stays false and the failure is reported.
        if (bits && GetDIBits(memoryDC, bitmap, 0, UINT(height), bits, reinterpret_cast<BITMAPINFO*>(&info),
                              DIB_RGB_COLORS) > 0) {
            FillBmpInfoHeader(&info, width, height, 0);  // as read, whatever GetDIBits wrote back
            written = WriteBmpFile(path, info, bits);
        }
        if (!written) ReportFailedExport();
        std::free(bits);
        DeleteObject(bitmap);
        DeleteDC(memoryDC);
        ReleaseDC(view, viewDC);
    }
    settings->gridVisible = 1;
    std::memcpy(settings->backgroundColour, backdrop, sizeof backdrop);
    std::memcpy(settings->colourA, objectColour, sizeof objectColour);
    // Until this repaint the window still shows the white version.
    if (gActiveDesignView) RepaintNow(gActiveDesignView);
}
