/*
 * Checks a bitmap file's headers, works out where its colour table and rows lie, and only then
 * resizes the caller's block and reads into it. PlanLayout is the gate: it computes in 64 bits and
 * rejects bad sizes before memory is touched, and the DibLayout it fills gives LoadDibFile its
 * seek positions and block size. A short read counts as a failure throughout, so the block's
 * contents are complete only when LoadDibFile returns TRUE.
 */
#include "library/bmp_loader.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr DWORD kChunkBytes = 32768;
constexpr DWORD kCoreHeaderBytes = 12;
constexpr DWORD kHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr int64_t kMaxSide = 32767;

bool ReadExactly(HANDLE file, void* buffer, DWORD length) {
    DWORD got = 0;
    return ReadFile(file, buffer, length, &got, nullptr) && got == length;
}

bool SeekTo(HANDLE file, uint64_t offset) {
    LONG high = LONG(offset >> 32);
    // SetFilePointer returns only the low half of the position, and 0xFFFFFFFF can be a valid one.
    // The last error, cleared first, tells that case from a failure.
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(file, LONG(DWORD(offset)), &high, FILE_BEGIN);
    return low != INVALID_SET_FILE_POINTER || GetLastError() == NO_ERROR;
}

bool KnownBitCount(WORD bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Where the parts of the bitmap lie in the file, and the block that holds them.
struct DibLayout {
    uint64_t tableAt = 0;   // the colour table in the file
    uint64_t pixelsAt = 0;  // the rows in the file
    DWORD colours = 0;      // loaded colour-table entries
    DWORD imageBytes = 0;
    SIZE_T blockBytes = 0;
};

// Checks the header against the file's length and fills in the fields the
// block keeps: header size 40, colours-used and image size.
bool PlanLayout(BITMAPINFOHEADER* header, const BITMAPFILEHEADER& fileHeader, uint64_t fileBytes, DibLayout* out) {
    if (header->biSize == kCoreHeaderBytes || header->biSize < kHeaderBytes) return false;
    if (header->biPlanes != 1 || header->biCompression != BI_RGB || !KnownBitCount(header->biBitCount)) return false;
    const int64_t width = header->biWidth;
    // Widened before negating, because -2147483648 has no positive 32-bit counterpart.
    const int64_t rows = header->biHeight < 0 ? -int64_t(header->biHeight) : int64_t(header->biHeight);
    if (width <= 0 || rows <= 0 || width > kMaxSide || rows > kMaxSide) return false;

    // Only 1, 4 and 8 bits index a colour table; deeper bitmaps may carry one
    // between header and rows, which is passed over.
    const uint64_t indexed = header->biBitCount <= 8 ? uint64_t(1) << header->biBitCount : 0;
    if (indexed && header->biClrUsed > indexed) return false;
    // For indexed bitmaps a count of 0 means the full table, so 4 bits give 16 colours; for deeper
    // ones it means no table.
    const uint64_t storedColours = indexed ? (header->biClrUsed ? header->biClrUsed : indexed) : header->biClrUsed;
    const DWORD colours = indexed ? DWORD(storedColours) : 0;

    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4, so the
    // row takes 16 bytes.
    const uint64_t rowBytes = (uint64_t(width) * header->biBitCount + 31) / 32 * 4;
    const uint64_t pixelBytes = rowBytes * uint64_t(rows);
    // A stated image size may exceed what the rows need but not fall short of it, and must fit the
    // DWORD fields below.
    const uint64_t imageBytes = header->biSizeImage ? header->biSizeImage : pixelBytes;
    if (imageBytes < pixelBytes || imageBytes > 0xFFFFFFFFu) return false;

    const uint64_t tableAt = sizeof(BITMAPFILEHEADER) + uint64_t(header->biSize);
    const uint64_t tableEnd = tableAt + storedColours * 4;
    // An offset of 0 means the rows follow the table directly; with a 40-byte header and 256
    // colours that is 14 + 40 + 1024 = 1078. Any other offset must not reach back into the table.
    if (fileHeader.bfOffBits != 0 && fileHeader.bfOffBits < tableEnd) return false;
    const uint64_t pixelsAt = fileHeader.bfOffBits ? fileHeader.bfOffBits : tableEnd;
    if (tableEnd > fileBytes || pixelsAt + imageBytes > fileBytes) return false;

    // Rewritten to match the block, where the table starts right after 40 bytes; code that finds
    // the table through biSize depends on this.
    header->biSize = kHeaderBytes;
    header->biClrUsed = colours;
    header->biSizeImage = DWORD(imageBytes);
    out->tableAt = tableAt;
    out->pixelsAt = pixelsAt;
    out->colours = colours;
    out->imageBytes = DWORD(imageBytes);
    out->blockBytes = SIZE_T(kHeaderBytes + uint64_t(colours) * 4 + imageBytes);
    return true;
}

}  // namespace

DWORD ReadFileChunked(HANDLE file, void* buffer, DWORD length) {
    BYTE* at = static_cast<BYTE*>(buffer);
    DWORD left = length;
    // The last read takes what remains, at most one full chunk: 70000 bytes are read as 32768,
    // 32768 and 4464.
    while (left > kChunkBytes) {
        if (!ReadExactly(file, at, kChunkBytes)) return 0;
        at += kChunkBytes;
        left -= kChunkBytes;
    }
    return ReadExactly(file, at, left) ? length : 0;
}

BOOL LoadDibFile(HWND, LPCSTR path, HGLOBAL* memory, DWORD* bitsOffset) {
    if (!path || !memory || !*memory || !bitsOffset) return FALSE;
    if (GlobalSize(*memory) < kHeaderBytes) return FALSE;
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;

    DWORD sizeHigh = 0;
    const DWORD sizeLow = GetFileSize(file, &sizeHigh);
    // A failed size query counts as 0 bytes, which PlanLayout rejects.
    const uint64_t fileBytes = sizeLow == INVALID_FILE_SIZE ? 0 : (uint64_t(sizeHigh) << 32 | sizeLow);
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER header;
    DibLayout layout;
    const bool planned = ReadExactly(file, &fileHeader, sizeof fileHeader) && fileHeader.bfType == kBitmapType &&
                         ReadExactly(file, &header, sizeof header) &&
                         PlanLayout(&header, fileHeader, fileBytes, &layout);
    // Kept apart from *memory so that a failed resize leaves the caller's handle valid. After a
    // successful one the handle may differ, so the caller must free *memory, whatever the result.
    HGLOBAL grown = planned ? GlobalReAlloc(*memory, layout.blockBytes, GMEM_MOVEABLE) : nullptr;
    if (!grown) {
        CloseHandle(file);
        return FALSE;
    }
    *memory = grown;
    BYTE* block = static_cast<BYTE*>(GlobalLock(*memory));
    BOOL result = FALSE;
    if (block) {
        std::memcpy(block, &header, sizeof header);
        *bitsOffset = kHeaderBytes + layout.colours * 4;
        // Both parts are sought separately because a longer header or a gap may precede them.
        // Without loaded colours the table read is 0 bytes long and succeeds.
        const bool ok = SeekTo(file, layout.tableAt) && ReadExactly(file, block + kHeaderBytes, layout.colours * 4) &&
                        SeekTo(file, layout.pixelsAt);
        result = ok && ReadFileChunked(file, block + *bitsOffset, layout.imageBytes) == layout.imageBytes;
        GlobalUnlock(*memory);
    }
    CloseHandle(file);
    return result;
}
