/*
 * Moves bytes and typed values between callers and one of two places, a file handle or a heap
 * block, picked by gStreamMemoryMode at each call. The typed functions swap the byte order and
 * hand over to WriteStreamBytes or ReadStreamBytes, which pick the place. File traffic can pass
 * through one buffer that serves a single direction at a time: it starts out for reading, and the
 * first write turns it round. Positions, sizes and the error flag are globals without locking, so
 * one transfer has to finish before another starts.
 */
#include "model/stream.h"

#include <cstdlib>
#include <cstring>

HANDLE gStreamFile = nullptr;
uint8_t gStreamMemoryMode = 0;
uint8_t* gStreamBuffer = nullptr;
uint32_t gStreamOffset = 0;
uint32_t gStreamBufferSize = 0;
uint8_t gStreamError = 0;

// File buffering: writes collect in gFileBuffer[0, gFileFill); reads take
// gFileBuffer[gFileRead, gFileFill), which was read ahead of the stream.
constexpr uint32_t kFileBufferSize = 64 * 1024;
// Non-null means buffering is on; the other buffer variables count for nothing while it is null. A
// failed allocation leaves it null, and transfers then go straight to the file.
static uint8_t* gFileBuffer = nullptr;
static uint32_t gFileFill = 0;
static uint32_t gFileRead = 0;
static bool gFileWriting = false;
// While reading: the file position of gFileBuffer[0] and the file's length.
static uint32_t gFileBase = 0;
static uint32_t gFileLength = 0;

// A write that stores fewer bytes than asked counts as a failure. The pending bytes are dropped
// either way, so a failed flush is not tried again by the next call.
static bool FlushFileWrites() {
    if (!gFileWriting || gFileFill == 0) return true;
    DWORD written = 0;
    const bool ok = gStreamFile && WriteFile(gStreamFile, gFileBuffer, gFileFill, &written, nullptr) &&
                    written == gFileFill;
    gFileFill = 0;
    if (!ok) gStreamError = 1;
    return ok;
}

void BeginStreamFileBuffering() {
    if (!gFileBuffer) gFileBuffer = static_cast<uint8_t*>(std::malloc(kFileBufferSize));
    // Whatever an existing buffer still held is forgotten here, so pending writes or read-ahead
    // must be settled by EndStreamFileBuffering first.
    gFileFill = 0;
    gFileRead = 0;
    gFileWriting = false;
    gFileBase = 0;
    gFileLength = 0;
    if (gFileBuffer && gStreamFile) {
        // Measured before the buffer counts, so the calls see the plain file.
        uint8_t* buffer = gFileBuffer;
        gFileBuffer = nullptr;
        gFileBase = GetStreamFilePos(gStreamFile);
        gFileLength = GetStreamFileLength(gStreamFile);
        gFileBuffer = buffer;
    }
}

bool EndStreamFileBuffering() {
    if (!gFileBuffer) return true;
    bool ok = true;
    // One direction at most has something to settle. After 100 bytes were taken from a full
    // 65536-byte buffer, the file pointer moves back by 65436 to where the reader stands.
    if (gFileWriting) {
        ok = FlushFileWrites();
    } else if (gFileRead < gFileFill && gStreamFile) {
        // Give back what was read ahead.
        SetFilePointer(gStreamFile, -static_cast<LONG>(gFileFill - gFileRead), nullptr, FILE_CURRENT);
    }
    std::free(gFileBuffer);
    gFileBuffer = nullptr;
    gFileFill = 0;
    gFileRead = 0;
    gFileWriting = false;
    return ok;
}

static bool WriteFileBytes(const void* data, uint32_t count) {
    if (!gFileBuffer) {
        DWORD written = 0;
        return gStreamFile && WriteFile(gStreamFile, data, count, &written, nullptr) && written == count;
    }
    // First write since buffering began: ending the read buffer moves the file pointer back to the
    // reader's place, and an empty buffer then starts there for writing.
    if (!gFileWriting) {
        EndStreamFileBuffering();
        BeginStreamFileBuffering();
        if (!gFileBuffer) return WriteFileBytes(data, count);
        gFileWriting = true;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        // A full buffer is written when the next byte needs room, not before. 70000 bytes into an
        // empty buffer copy 65536, flush them and leave 4464 pending.
        if (gFileFill == kFileBufferSize && !FlushFileWrites()) return false;
        uint32_t n = kFileBufferSize - gFileFill;
        if (n > count) n = count;
        std::memcpy(gFileBuffer + gFileFill, bytes, n);
        gFileFill += n;
        bytes += n;
        count -= n;
    }
    return true;
}

static bool ReadFileBytes(void* dest, uint32_t count) {
    if (!gFileBuffer || gFileWriting) {
        DWORD read = 0;
        return gStreamFile && ReadFile(gStreamFile, dest, count, &read, nullptr) && read == count;
    }
    uint8_t* out = static_cast<uint8_t*>(dest);
    while (count > 0) {
        if (gFileRead == gFileFill) {
            // The used-up bytes move into the base before the refill, so gFileBase + gFileRead
            // stays the stream's position even when the refill fails at the end of the file.
            gFileBase += gFileFill;
            gFileFill = 0;
            gFileRead = 0;
            DWORD read = 0;
            if (!gStreamFile || !ReadFile(gStreamFile, gFileBuffer, kFileBufferSize, &read, nullptr) ||
                read == 0) {
                return false;
            }
            gFileFill = read;
            gFileRead = 0;
        }
        uint32_t n = gFileFill - gFileRead;
        if (n > count) n = count;
        std::memcpy(out, gFileBuffer + gFileRead, n);
        gFileRead += n;
        out += n;
        count -= n;
    }
    return true;
}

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
        // Another doubling would wrap around in 32 bits and could keep the loop from ending, so
        // the exact size is taken.
        if (capacity > 0x7FFFFFFFu) {
            capacity = size;
            break;
        }
        capacity *= 2;
    }
    // A failed realloc leaves the old block valid and still owned by gStreamBuffer;
    // WriteStreamBytes then frees it.
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(gStreamBuffer, capacity));
    if (!grown) return false;
    gStreamBuffer = grown;
    gStreamCapacity = capacity;
    return true;
}

bool WriteStreamBytes(const void* data, uint32_t count) {
    if (!gStreamMemoryMode) {
        if (!WriteFileBytes(data, count)) {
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
    // A zero-byte write can come while gStreamBuffer is still null, and memcpy must not get a null
    // pointer even for 0 bytes.
    if (count) std::memcpy(gStreamBuffer + gStreamOffset, data, count);
    gStreamOffset += count;
    // The size follows the offset, so writing from an offset set back to 0 replaces the old
    // content and reuses its capacity.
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
        // count is compared with what is left, as offset + count could overflow. With offset 10,
        // size 12 and count 4 the read fails, since 4 > 2, and the offset stays at 10.
        ok = gStreamBuffer && gStreamOffset <= gStreamBufferSize &&
             count <= gStreamBufferSize - gStreamOffset;
        if (ok) {
            if (count) std::memcpy(dest, gStreamBuffer + gStreamOffset, count);
            gStreamOffset += count;
        }
    } else if (ok) {
        ok = ReadFileBytes(dest, count);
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
    const uint32_t length =
        gFileBuffer && !gFileWriting ? gFileLength : GetStreamFileLength(gStreamFile);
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
    // Read-ahead bytes are skipped first and the file pointer, which stands behind them, moves by
    // the rest: with 100 buffered, a skip of 250 drops 100 and seeks 150.
    if (gFileBuffer && !gFileWriting) {
        const uint32_t buffered = gFileFill - gFileRead;
        const uint32_t n = count < buffered ? count : buffered;
        gFileRead += n;
        count -= n;
        if (count == 0) return true;
    }
    if (gFileWriting && !FlushFileWrites()) return false;
    const DWORD pos = SetFilePointer(gStreamFile, static_cast<LONG>(count), nullptr, FILE_CURRENT);
    if (pos == INVALID_SET_FILE_POINTER) {
        gStreamError = 1;
        return false;
    }
    if (gFileBuffer && !gFileWriting) {
        // The buffer restarts empty at the new place; a leftover gFileFill would be added to
        // gFileBase at the next refill.
        gFileBase = pos;
        gFileFill = 0;
        gFileRead = 0;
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
    // The real file pointer stands after the read-ahead, so the position is computed: base 65536
    // with 10 bytes taken is 65546. While writing it lags instead, by the bytes still pending.
    if (gFileBuffer && !gFileWriting && file == gStreamFile) return gFileBase + gFileRead;
    const DWORD pos = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
    if (pos == INVALID_SET_FILE_POINTER) return 0;
    if (gFileBuffer && file == gStreamFile) return pos + gFileFill;
    return pos;
}

uint32_t GetStreamFileLength(HANDLE file) {
    if (gFileBuffer && file == gStreamFile) {
        if (!gFileWriting) return gFileLength;
        // Seeking to the end sees what is in the file, so pending bytes must go out first.
        FlushFileWrites();
    }
    const DWORD pos = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
    if (pos == INVALID_SET_FILE_POINTER) return 0;
    const DWORD end = SetFilePointer(file, 0, nullptr, FILE_END);
    SetFilePointer(file, static_cast<LONG>(pos), nullptr, FILE_BEGIN);
    return end == INVALID_SET_FILE_POINTER ? 0 : end;
}
