// Feeds arbitrary bytes to the texture image loader: read from disk into
// 24-bit rows, every row converted.
#include <cstdint>
#include <string>

#include "fuzz/scratch_file.h"
#include "render3d/dib_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("dib_image", ".ztx", data, size);
    if (path.empty()) return 0;
    RgbImageRecord* image = LoadDibImage(path.c_str());
    if (image) {
        // The last pixel's bytes must lie inside the record.
        const size_t bytes = size_t(image->width) * size_t(image->height) * 3;
        volatile uint8_t last = image->pixels[bytes - 1];
        (void)last;
    }
    FreeRgbImage(image);
    return 0;
}
