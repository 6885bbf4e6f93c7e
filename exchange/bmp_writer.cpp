/*
 * Lays out the headers of a 24-bit bitmap and passes them, followed by the pixel rows, to the
 * safe-output calls. Fill the info header before calling WriteBmpFile, which takes the image size
 * from it.
 */
#include "exchange/bmp_writer.h"

#include <cstring>

#include "exchange/safe_output.h"

namespace {

// Low byte first: 0x1234 is stored as 34 12.
void Put16(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

}  // namespace

// A width of 5 needs 15 bytes; 15 + 3 = 18, and clearing the two low bits gives 16.
size_t BmpRowStride(int32_t width) { return width <= 0 ? 0 : (size_t(width) * 3 + 3) & ~size_t(3); }

void FillBmpInfoHeader(BITMAPINFOHEADER* info, int32_t width, int32_t height, LONG pixelsPerMetre) {
    std::memset(info, 0, sizeof *info);
    info->biSize = 40;
    info->biWidth = width;
    info->biHeight = height;
    info->biPlanes = 1;
    info->biBitCount = 24;
    info->biCompression = BI_RGB;
    info->biSizeImage = DWORD(BmpRowStride(width) * size_t(height < 0 ? 0 : height));
    info->biXPelsPerMeter = pixelsPerMetre;
    info->biYPelsPerMeter = pixelsPerMetre;
}

bool WriteBmpFile(const char* path, const BITMAPINFOHEADER& info, const void* bits) {
    if (!path || !*path || !bits) return false;
    // Placed by byte offset, so struct padding plays no part; bytes 6 to 9 stay 0.
    uint8_t head[54] = {};
    head[0] = 'B';
    head[1] = 'M';
    Put32(head + 2, 54 + info.biSizeImage);
    Put32(head + 10, 54);
    Put32(head + 14, 40);
    Put32(head + 18, uint32_t(info.biWidth));
    Put32(head + 22, uint32_t(info.biHeight));
    Put16(head + 26, info.biPlanes);
    Put16(head + 28, info.biBitCount);
    Put32(head + 30, info.biCompression);
    Put32(head + 34, info.biSizeImage);
    Put32(head + 38, uint32_t(info.biXPelsPerMeter));
    Put32(head + 42, uint32_t(info.biYPelsPerMeter));
    Put32(head + 46, info.biClrUsed);
    Put32(head + 50, info.biClrImportant);
    SafeOutput out;
    if (!BeginSafeOutput(&out, path)) return false;
    WriteSafeOutput(&out, head, sizeof head);
    // bits must hold at least biSizeImage bytes.
    WriteSafeOutput(&out, bits, info.biSizeImage);
    return FinishSafeOutput(&out);
}
