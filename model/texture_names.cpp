/*
 * Turns a texture number into a relative file name or a full path by finding its range in a fixed
 * table and appending its position in that range to the range's stem. The three public functions
 * differ only in prefix and extension and share one writer, which reports truncation and numbers
 * without a file as false. The two path functions also depend on gWorkingDir having been set
 * beforehand.
 */
#include "model/texture_names.h"

#include <cstdio>

char* gWorkingDir = nullptr;

namespace {

// Both ends are inclusive, and file numbers count from 1 at first.
struct TextureRange {
    int32_t first;
    int32_t last;
    const char* stem;  // FOLDER\STEM
};

// The ranges do not overlap, so their order does not affect the lookup. An entry reaching 14000
// would also need IsTextureNumber widened. The longest name is now 24 characters; with 10 for the
// texture folder and the NUL it exactly fills kTexturePathExtra, so a longer stem or number needs
// that constant raised.
const TextureRange kTextureRanges[] = {
    {1, 1, "SKY\\SKY"},
    {1550, 1551, "SKY\\SKY"},
    {2, 2, "GROUND\\GROUND"},
    {1150, 1170, "GROUND\\GROUND"},
    {4, 4, "WOOD\\WOOD"},
    {1500, 1519, "WOOD\\WOOD"},
    {2200, 2247, "WOOD\\WOOD"},
    {300, 326, "SHRUBS\\SHRUB"},
    {3000, 3230, "SHRUBS\\SHRUB"},
    {5000, 5681, "SHRUBS\\SHRUB"},
    {400, 425, "ANNUALS\\ANNUAL"},
    {3300, 3371, "ANNUALS\\ANNUAL"},
    {6000, 6213, "ANNUALS\\ANNUAL"},
    {500, 551, "TREES\\TREE"},
    {3400, 3550, "TREES\\TREE"},
    {7000, 7460, "TREES\\TREE"},
    {7461, 7474, "TREES\\ZARVO"},
    {800, 822, "BLOCK\\BLOCK"},
    {850, 915, "BRICK\\BRICK"},
    {950, 955, "CONCRETE\\CONCRE"},
    {1000, 1040, "FABRICS\\FABRIC"},
    {1700, 1834, "FABRICS\\FABRIC"},
    {1100, 1129, "FILLS\\FILL"},
    {1200, 1215, "PAVERS\\PAVER"},
    {1250, 1285, "ROOFING\\ROOF"},
    {1300, 1347, "SIDING\\SIDING"},
    {1350, 1391, "STONE\\STONE"},
    {1400, 1408, "STUCCO\\STUCCO"},
    {1450, 1481, "TILE\\TILE"},
    {2050, 2151, "TILE\\TILE"},
    {1525, 1542, "DECK\\DECK"},
    {2300, 2344, "DECK\\DECK"},
    {1600, 1630, "WALLCVRS\\COVER"},
    {1900, 1955, "CARPET\\CARPET"},
    {2000, 2014, "GRAVEL\\GRAVEL"},
    {3600, 3609, "BULBS\\BULB"},
    {8000, 8082, "BULBS\\BULB"},
    {3650, 3659, "CACTI\\CACTI"},
    {9000, 9085, "CACTI\\CACTI"},
    {3700, 3733, "GROUNDCOVER\\GRDCVR"},
    {3750, 3759, "HEDGES\\HEDGE"},
    {10000, 10055, "HEDGES\\HEDGE"},
    {3800, 3809, "GRASSES\\ORNAM"},
    {11000, 11098, "GRASSES\\ORNAM"},
    {3850, 3952, "PERENNIALS\\PEREN"},
    {12000, 12504, "PERENNIALS\\PEREN"},
    {4000, 4034, "TROPICALS\\TROP"},
    {4050, 4066, "WILDFLOWERS\\WILDF"},
    {13000, 13022, "EDIBLES\\EDIBLES"},
};

const TextureRange* FindTextureRange(int32_t number) {
    for (const TextureRange& range : kTextureRanges) {
        if (number >= range.first && number <= range.last) return &range;
    }
    return nullptr;
}

bool IsTextureNumber(int32_t number) { return number > 0 && number < 14000; }

// Writes dir and folder (both may be empty) followed, when the number is in
// the table, by FOLDER\STEMk and the extension. Falls back to "" when the
// text does not fit.
bool WriteTextureName(int32_t number, const char* dir, const char* folder,
                      const char* extension, char* buffer, size_t size) {
    const TextureRange* range = FindTextureRange(number);
    int written;
    if (range) {
        // Number 1502 falls in the range starting at 1500, so k is 1502 - 1500 + 1 = 3 and the
        // name is WOOD\WOOD3 plus the extension.
        written = std::snprintf(buffer, size, "%s%s%s%d%s", dir, folder, range->stem,
                                static_cast<int>(number - range->first + 1), extension);
    } else {
        // A number in a gap, such as 3, still gets the base text, but the result is false.
        written = std::snprintf(buffer, size, "%s%s", dir, folder);
    }
    // snprintf returns the length the full text needs without its NUL, so a value equal to size
    // already means the last character was cut. Clearing the buffer keeps a shortened name from
    // being used as a path. Callers have ruled out a zero size, so buffer[0] exists.
    if (written < 0 || static_cast<size_t>(written) >= size) {
        buffer[0] = '\0';
        return false;
    }
    return range != nullptr;
}

bool WriteTexturePath(int32_t number, const char* extension, char* buffer, size_t size) {
    // These checks come before any write, which is what leaves the buffer untouched on bad input.
    if (!IsTextureNumber(number) || !buffer || size == 0 || !gWorkingDir) return false;
    return WriteTextureName(number, gWorkingDir, "\\TEXTURES\\", extension, buffer, size);
}

}  // namespace

bool GetTextureFileName(int32_t number, char* buffer, size_t size) {
    // No working directory is needed here because the name is relative.
    if (!IsTextureNumber(number) || !buffer || size == 0) return false;
    return WriteTextureName(number, "", "", ".ZTX", buffer, size);
}

bool GetTextureInfoPath(int32_t number, char* buffer, size_t size) {
    return WriteTexturePath(number, ".ZTI", buffer, size);
}

bool GetTexturePreviewPath(int32_t number, char* buffer, size_t size) {
    return WriteTexturePath(number, ".ZPV", buffer, size);
}
