// Windows bitmap files as 24-bit RGB images for texture upload.
#pragma once

#include <cstdint>

struct RgbImageRecord {
    int32_t width;
    int32_t height;
    uint8_t* pixels;  // width * height * 3 bytes of R, G, B; rows bottom-up, no padding
};

// A new image of an uncompressed 1, 4, 8, 24 or 32-bit BMP file (bottom-up
// or top-down), or null when the file cannot be read, is damaged or is of
// another kind. The caller frees the pixels and the record with free(), or
// with FreeRgbImage.
RgbImageRecord* LoadDibImage(const char* path);
void FreeRgbImage(RgbImageRecord* image);
