#include "model/stream.h"

#include <cstdlib>
#include <cstring>

HANDLE gStreamFile = nullptr;
uint8_t gStreamMemoryMode = 0;
uint8_t* gStreamBuffer = nullptr;
uint32_t gStreamOffset = 0;
uint32_t gStreamBufferSize = 0;
uint8_t gStreamError = 0;

// Room reserved behind the block's logical size, so that a long Copy does
// not reallocate on every field.
static uint32_t gStreamCapacity = 0;

void ClearStreamError() { gStreamError = 0; }

void ReleaseStreamBuffer() {
    std::free(gStreamBuffer);
    gStreamBuffer = nullptr;
    gStreamBufferSize = 0;
    gStreamCapacity = 0;
}

static bool GrowStreamBuffer(uint32_t size) {
    if (size <= gStreamCapacity) return true;
    uint32_t capacity = gStreamCapacity < 256 ? 256 : gStreamCapacity;
    while (capacity < size) {
        if (capacity > 0x7FFFFFFFu) {
            capacity = size;
            break;
        }
        capacity *= 2;
    }
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(gStreamBuffer, capacity));
    if (!grown) return false;
    gStreamBuffer = grown;
    gStreamCapacity = capacity;
    return true;
}

bool WriteStreamBytes(const void* data, uint32_t count) {
    if (!gStreamMemoryMode) {
        DWORD written = 0;
        if (!gStreamFile || !WriteFile(gStreamFile, data, count, &written, nullptr) ||
            written != count) {
            gStreamError = 1;
            return false;
        }
        return true;
    }
    if (gStreamError) return false;
    // The block holds exactly the bytes written; a failed growth empties it and
    // drops the rest of this Copy's writes.
    if (count > 0xFFFFFFFFu - gStreamOffset || !GrowStreamBuffer(gStreamOffset + count)) {
        ReleaseStreamBuffer();
        gStreamError = 1;
        return false;
    }
    if (count) std::memcpy(gStreamBuffer + gStreamOffset, data, count);
    gStreamOffset += count;
    gStreamBufferSize = gStreamOffset;
    return true;
}

bool WriteStreamU8(uint8_t value) { return WriteStreamBytes(&value, 1); }

bool WriteStreamU16(uint16_t value) {
    const uint16_t swapped = SwapU16Bytes(value);
    return WriteStreamBytes(&swapped, 2);
}

bool WriteStreamU32(uint32_t value) {
    const uint32_t swapped = SwapU32Bytes(value);
    return WriteStreamBytes(&swapped, 4);
}

bool WriteStreamFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteStreamU32(bits);
}

bool ReadStreamBytes(void* dest, uint32_t count) {
    if (!dest) return false;
    bool ok = !gStreamError;
    if (ok && gStreamMemoryMode) {
        ok = gStreamBuffer && gStreamOffset <= gStreamBufferSize &&
             count <= gStreamBufferSize - gStreamOffset;
        if (ok) {
            if (count) std::memcpy(dest, gStreamBuffer + gStreamOffset, count);
            gStreamOffset += count;
        }
    } else if (ok) {
        DWORD read = 0;
        ok = gStreamFile && ReadFile(gStreamFile, dest, count, &read, nullptr) && read == count;
    }
    if (!ok) {
        std::memset(dest, 0, count);
        gStreamError = 1;
    }
    return ok;
}

bool ReadStreamU8(uint8_t* dest) { return ReadStreamBytes(dest, 1); }

bool ReadStreamU16(uint16_t* dest) {
    if (!ReadStreamBytes(dest, 2)) return false;
    *dest = SwapU16Bytes(*dest);
    return true;
}

bool ReadStreamU32(uint32_t* dest) {
    if (!ReadStreamBytes(dest, 4)) return false;
    *dest = SwapU32Bytes(*dest);
    return true;
}

// Swapped as an integer: the pattern never passes through a float register.
bool ReadStreamFloat(float* dest) {
    if (!dest) return false;
    uint32_t bits;
    const bool ok = ReadStreamU32(&bits);
    if (!ok) bits = 0;
    std::memcpy(dest, &bits, 4);
    return ok;
}

uint32_t GetStreamRemaining() {
    if (gStreamMemoryMode) {
        if (!gStreamBuffer || gStreamOffset >= gStreamBufferSize) return 0;
        return gStreamBufferSize - gStreamOffset;
    }
    if (!gStreamFile) return 0;
    const uint32_t length = GetStreamFileLength(gStreamFile);
    const uint32_t pos = GetStreamFilePos(gStreamFile);
    return pos < length ? length - pos : 0;
}

bool SkipStreamBytes(uint32_t count) {
    if (gStreamError) return false;
    if (count > GetStreamRemaining()) {
        gStreamError = 1;
        return false;
    }
    if (gStreamMemoryMode) {
        gStreamOffset += count;
        return true;
    }
    if (SetFilePointer(gStreamFile, static_cast<LONG>(count), nullptr, FILE_CURRENT) ==
        INVALID_SET_FILE_POINTER) {
        gStreamError = 1;
        return false;
    }
    return true;
}

uint16_t SwapU16Bytes(uint16_t v) { return static_cast<uint16_t>((v << 8) | (v >> 8)); }

uint32_t SwapU32Bytes(uint32_t v) {
    return (v << 24) | ((v << 8) & 0x00FF0000u) | ((v >> 8) & 0x0000FF00u) | (v >> 24);
}

// The pattern moves through an integer so that no float conversion can quiet
// or normalise it.
float SwapFloatBytes(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    bits = SwapU32Bytes(bits);
    float out;
    std::memcpy(&out, &bits, 4);
    return out;
}

uint32_t GetStreamFilePos(HANDLE file) {
    const DWORD pos = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
    return pos == INVALID_SET_FILE_POINTER ? 0 : pos;
}

uint32_t GetStreamFileLength(HANDLE file) {
    const DWORD pos = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
    if (pos == INVALID_SET_FILE_POINTER) return 0;
    const DWORD end = SetFilePointer(file, 0, nullptr, FILE_END);
    SetFilePointer(file, static_cast<LONG>(pos), nullptr, FILE_BEGIN);
    return end == INVALID_SET_FILE_POINTER ? 0 : end;
}
