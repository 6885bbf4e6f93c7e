#include "library/bmp_loader.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr DWORD kChunkBytes = 32768;
constexpr DWORD kCoreHeaderBytes = 12;
constexpr WORD kBitmapType = 0x4D42;  // "BM"

bool ReadExactly(HANDLE file, void* buffer, DWORD length) {
    DWORD got = 0;
    return ReadFile(file, buffer, length, &got, nullptr) && got == length;
}

// The sizes a header asks for, checked against the file that has to hold them.
struct DibLayout {
    DWORD colours = 0;
    DWORD bitsOffset = 0;  // in the block: header and colour table
    DWORD imageBytes = 0;
    SIZE_T blockBytes = 0;
};

bool PlanLayout(BITMAPINFOHEADER* header, const BITMAPFILEHEADER& fileHeader, uint64_t fileBytes, DibLayout* out) {
    if (header->biSize == kCoreHeaderBytes || header->biSize < sizeof(BITMAPINFOHEADER)) return false;
    if (header->biWidth < 0) return false;
    DWORD colours = LOWORD(header->biClrUsed);
    // Only bitmaps of up to 8 bits per pixel have a table of every colour.
    if (colours == 0 && header->biBitCount <= 8) colours = DWORD(1) << header->biBitCount;
    if (header->biClrUsed == 0) header->biClrUsed = colours;

    const uint64_t rows = header->biHeight < 0 ? uint64_t(-int64_t(header->biHeight)) : uint64_t(header->biHeight);
    const uint64_t rowBytes = (uint64_t(header->biWidth) * header->biBitCount + 31) / 32 * 4;
    const uint64_t pixelBytes = rowBytes * rows;
    if (header->biSizeImage == 0) {
        if (pixelBytes > 0xFFFFFFFFu) return false;
        header->biSizeImage = DWORD(pixelBytes);
    }
    // Uncompressed rows are drawn from the block: they must all be in it.
    const bool uncompressed = header->biCompression == BI_RGB || header->biCompression == BI_BITFIELDS;
    if (uncompressed && header->biSizeImage < pixelBytes) return false;

    const uint64_t tableEnd = sizeof(BITMAPFILEHEADER) + uint64_t(header->biSize) + uint64_t(colours) * 4;
    const uint64_t pixelStart = fileHeader.bfOffBits ? fileHeader.bfOffBits : tableEnd;
    if (tableEnd > fileBytes || pixelStart + header->biSizeImage > fileBytes) return false;

    out->colours = colours;
    out->bitsOffset = DWORD(tableEnd - sizeof(BITMAPFILEHEADER));
    out->imageBytes = header->biSizeImage;
    out->blockBytes = SIZE_T(out->bitsOffset) + out->imageBytes;
    return true;
}

}  // namespace

DWORD ReadFileChunked(HANDLE file, void* buffer, DWORD length) {
    BYTE* at = static_cast<BYTE*>(buffer);
    DWORD left = length;
    while (left > kChunkBytes) {
        if (!ReadExactly(file, at, kChunkBytes)) return 0;
        at += kChunkBytes;
        left -= kChunkBytes;
    }
    return ReadExactly(file, at, left) ? length : 0;
}

BOOL LoadDibFile(HWND, LPCSTR path, HGLOBAL* memory, DWORD* bitsOffset) {
    if (!path || !memory || !*memory || !bitsOffset) return FALSE;
    if (GlobalSize(*memory) < sizeof(BITMAPINFOHEADER)) return FALSE;
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;

    DWORD sizeHigh = 0;
    DWORD sizeLow = GetFileSize(file, &sizeHigh);
    const uint64_t fileBytes = sizeLow == INVALID_FILE_SIZE ? 0 : (uint64_t(sizeHigh) << 32 | sizeLow);
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER header;
    DibLayout layout;
    BYTE* block = static_cast<BYTE*>(GlobalLock(*memory));
    bool planned = block && ReadExactly(file, &fileHeader, sizeof fileHeader) && fileHeader.bfType == kBitmapType &&
                   ReadExactly(file, block, sizeof header);
    if (planned) {
        std::memcpy(&header, block, sizeof header);
        planned = PlanLayout(&header, fileHeader, fileBytes, &layout);
        if (planned) std::memcpy(block, &header, sizeof header);
    }
    if (block) GlobalUnlock(*memory);
    if (!planned) {
        CloseHandle(file);
        return FALSE;
    }

    HGLOBAL grown = GlobalReAlloc(*memory, layout.blockBytes, GMEM_MOVEABLE);
    if (!grown) {
        CloseHandle(file);
        return FALSE;
    }
    *memory = grown;
    block = static_cast<BYTE*>(GlobalLock(*memory));
    BOOL result = FALSE;
    if (block) {
        // The rest of a larger header, then the colour table behind it.
        const DWORD restOfHeader = header.biSize - DWORD(sizeof header);
        bool ok = ReadExactly(file, block + sizeof header, restOfHeader) &&
                  ReadExactly(file, block + header.biSize, layout.colours * 4);
        *bitsOffset = layout.bitsOffset;
        if (ok && fileHeader.bfOffBits != 0) {
            LONG high = 0;
            ok = SetFilePointer(file, LONG(fileHeader.bfOffBits), &high, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
        }
        result = ok && ReadFileChunked(file, block + layout.bitsOffset, layout.imageBytes) == layout.imageBytes;
        GlobalUnlock(*memory);
    }
    CloseHandle(file);
    return result;
}
