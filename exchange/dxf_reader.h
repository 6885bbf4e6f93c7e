// A direct reader of DXF text: LINE, CIRCLE and ARC entities become line,
// oval and arc objects in the current layer (front plane, model y = -DXF y);
// 3DFACE, TRACE, SOLID and POLYLINE are read and make nothing; BLOCKS is
// skipped. Group codes and values alternate, so a code is only ever
// matched on a code line. Nothing calls it.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The file every read of the reader uses.
extern HFILE gDxfReadFile;

// End of file, or a failed read or seek.
constexpr int16_t kDxfEndOfFile = -39;
// Longest line kept; the rest of a longer line is dropped.
constexpr int kDxfLineLength = 254;

int16_t ReadDxfFile();
int16_t ReadDxfEntities();
int16_t SkipDxfBlocks();

// Reads pairs until the code expected (the value is read next); with an
// empty expected text, exactly one line. 0 or kDxfEndOfFile.
int16_t ReadDxfGroup(const char* expected, char* line);
// The next line as a number; 0.0 for an unreadable or non-finite value.
double ReadDxfReal();

int16_t ReadDxfTextLine(char* line);
int16_t ReadDxfByte(char* byte);
void TrimDxfLine(char* line);
bool MatchDxfToken(const char* line, const char* token);
// origin 1 start, 2 end, 3 current; false when the seek fails.
bool SeekDxfFile(int32_t offset, int16_t origin);
int32_t TellDxfFile();

// Looks for code within the current entity: 1 found (its value is read
// next), 0 when the next entity begins (the position is left at its "0"),
// kDxfEndOfFile at the end.
int16_t FindDxfGroupInEntity(const char* code);
// The four vertex indices (71 to 74) of a polyface face; the position is kept.
int16_t ReadDxfPolyfaceFace(int32_t indices[4]);

int16_t ReadDxfLine();
int16_t ReadDxfCircle();
int16_t ReadDxfArc();
int16_t ReadDxf3DFace();
int16_t ReadDxfSolid();
int16_t ReadDxfPolyline();
