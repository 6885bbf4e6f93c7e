// The big-endian byte stream through which designs are stored and exchanged:
// typed values travel most significant byte first, bytes and raw blocks in
// memory order. One process-wide stream writes to and reads from either the
// open design file or a growable memory block (the internal clipboard).
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The file the design reader or writer has open; owned by whoever opened it.
extern HANDLE gStreamFile;
// 1: reads and writes use gStreamBuffer; 0: they use gStreamFile.
extern uint8_t gStreamMemoryMode;
// The memory block; null while nothing is stored.
extern uint8_t* gStreamBuffer;
// Memory mode: bytes written so far (the block's size) while writing, the
// position of the next byte while reading.
extern uint32_t gStreamOffset;
// Size of the memory block in bytes.
extern uint32_t gStreamBufferSize;
// Set by a failed write or a short read (the destination is then zeroed);
// readers stop at it and writers report failure. Cleared by
// ClearStreamError.
extern uint8_t gStreamError;

void ClearStreamError();
// Frees the memory block.
void ReleaseStreamBuffer();

bool WriteStreamBytes(const void* data, uint32_t count);
bool WriteStreamU8(uint8_t value);
bool WriteStreamU16(uint16_t value);
bool WriteStreamU32(uint32_t value);
bool WriteStreamFloat(float value);

// A null destination reads nothing. Reads after an error, or past the end of
// the memory block or the file, zero the destination and return false.
bool ReadStreamBytes(void* dest, uint32_t count);
bool ReadStreamU8(uint8_t* dest);
bool ReadStreamU16(uint16_t* dest);
bool ReadStreamU32(uint32_t* dest);
bool ReadStreamFloat(float* dest);
// Skips count bytes; false (and the error state) when fewer remain.
bool SkipStreamBytes(uint32_t count);
// Bytes left to read: to the end of the block or of gStreamFile.
uint32_t GetStreamRemaining();

uint16_t SwapU16Bytes(uint16_t v);
uint32_t SwapU32Bytes(uint32_t v);
float SwapFloatBytes(float v);

// Opt-in buffering of gStreamFile for callers that own the whole transfer
// (the design reader and writer): reads and writes then go through a 64 KiB
// buffer. End must be called before the file is closed or used otherwise;
// it writes what is pending and puts the file position where the stream
// stands. False when pending bytes could not be written.
void BeginStreamFileBuffering();
bool EndStreamFileBuffering();

// Length of an open file; the position is kept.
uint32_t GetStreamFileLength(HANDLE file);
// The stream's position when file is the buffered gStreamFile.
uint32_t GetStreamFilePos(HANDLE file);
