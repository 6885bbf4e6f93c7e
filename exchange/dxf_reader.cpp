/*
 * Reads a DXF text file as alternating code and value lines and creates line, oval and arc shapes
 * in the current layer. ReadDxfFile finds the sections, ReadDxfEntities picks a reader by entity
 * name, and the readers search forward for the codes they need. The position in gDxfReadFile is
 * the shared state: a function that reads too far seeks back, so that the next one starts on a
 * code line again. The searches answer 1 for found and 0 for absent, whereas for the entity
 * readers 0 means carry on; kDxfEndOfFile passes up through both.
 */
#include "exchange/dxf_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/document.h"
#include "model/shapes.h"

// HFILE_ERROR means that no file is open; ReadDxfByte, TellDxfFile and SeekDxfFile test for it
// before they use the handle.
HFILE gDxfReadFile = HFILE_ERROR;

namespace {

// ReadDxfTextLine stores up to kDxfLineLength characters and a terminator, so a smaller buffer
// would be overrun.
constexpr size_t kLineBuffer = kDxfLineLength + 2;

HANDLE ReadHandle() { return reinterpret_cast<HANDLE>(INT_PTR(gDxfReadFile)); }

// May be null. The readers still consume their entity then, and create nothing.
LayerRecord* TargetLayer() { return gActiveDocument ? gActiveDocument->currentLayer : nullptr; }

// Reads a code line and, unless it is the code wanted, its value line too.
// 1 when the code came, 0 when it did not, kDxfEndOfFile at the end.
int16_t ReadPair(const char* code, char* line) {
    if (ReadDxfTextLine(line) != 0) return kDxfEndOfFile;
    if (MatchDxfToken(line, code)) return 1;
    return ReadDxfTextLine(line) != 0 ? kDxfEndOfFile : 0;
}

// Reads point n (codes 10 + n, 20 + n, optional 30 + n) of the entity.
int16_t ReadDxfPoint(int n, double xyz[3]) {
    char codes[3][4];
    for (int axis = 0; axis < 3; ++axis) {
        // The axis gives the first digit and the point the second: n = 1 makes 11, 21 and 31. One
        // character holds n, so it must be 0 to 9.
        codes[axis][0] = char('1' + axis);
        codes[axis][1] = char('0' + n);
        codes[axis][2] = '\0';
    }
    xyz[0] = xyz[1] = xyz[2] = 0.0;
    int16_t found = FindDxfGroupInEntity(codes[0]);
    if (found != 1) return found;
    xyz[0] = ReadDxfReal();
    found = FindDxfGroupInEntity(codes[1]);
    if (found != 1) return found;
    xyz[1] = ReadDxfReal();
    // x and y are searched for, but z counts only when its code follows y directly. Any other code
    // line is given back by the seek, or the next reader would take a value for a code.
    const int32_t at = TellDxfFile();
    char line[kLineBuffer];
    if (ReadDxfTextLine(line) != 0) return 1;  // the point is whole; the end shows on the next read
    if (MatchDxfToken(line, codes[2])) xyz[2] = ReadDxfReal();
    else if (!SeekDxfFile(at, 1)) return kDxfEndOfFile;
    return 1;
}

// A value of the entity by its code; 0.0 when the entity has none.
int16_t ReadDxfValue(const char* code, double* value) {
    *value = 0.0;
    // Searches forward only, so a code that stands before the current position is not found;
    // callers ask in file order.
    const int16_t found = FindDxfGroupInEntity(code);
    if (found == 1) *value = ReadDxfReal();
    return found;
}

// DXF y runs up and model y runs down; this mirrors the negation in the DXF line writer.
float ModelY(double dxfY) { return float(-dxfY); }

}  // namespace

// Reads one byte at a time without a buffer, so the system's file pointer is the exact reading
// position that TellDxfFile and SeekDxfFile work with. A read error counts as the end of the file.
int16_t ReadDxfByte(char* byte) {
    DWORD read = 0;
    if (gDxfReadFile == HFILE_ERROR || !ReadFile(ReadHandle(), byte, 1, &read, nullptr) || read != 1)
        return kDxfEndOfFile;
    return 0;
}

int32_t TellDxfFile() {
    // SeekDxfFile refuses a negative offset from the start, so a failed tell shows up as a failed
    // seek back.
    if (gDxfReadFile == HFILE_ERROR) return -1;
    const DWORD at = SetFilePointer(ReadHandle(), 0, nullptr, FILE_CURRENT);
    return at == INVALID_SET_FILE_POINTER ? -1 : int32_t(at);
}

bool SeekDxfFile(int32_t offset, int16_t origin) {
    if (gDxfReadFile == HFILE_ERROR || (offset < 0 && origin == 1)) return false;
    // Origin 1 is the start and 2 the end; other values seek from the current position.
    const DWORD method = origin == 1 ? FILE_BEGIN : origin == 2 ? FILE_END : FILE_CURRENT;
    return SetFilePointer(ReadHandle(), offset, nullptr, method) != INVALID_SET_FILE_POINTER;
}

int16_t ReadDxfTextLine(char* line) {
    int length = 0;
    // Tells an empty line, which is a valid result, from the end of the file. A last line without
    // a line end still counts.
    bool any = false;
    char c;
    while (ReadDxfByte(&c) == 0) {
        any = true;
        if (c == '\n') break;
        if (c == '\r') {
            // CR LF is one end; a CR alone ends the line too.
            const int32_t at = TellDxfFile();
            char next;
            // A byte after a lone CR belongs to the next line and is put back; a CR as the very
            // last byte simply ends the line.
            if (ReadDxfByte(&next) == 0 && next != '\n' && !SeekDxfFile(at, 1)) return kDxfEndOfFile;
            break;
        }
        // Characters past the limit are read and dropped, so the next call starts on the next
        // line.
        if (length < kDxfLineLength) line[length++] = c;
    }
    line[length] = '\0';
    if (!any) return kDxfEndOfFile;
    TrimDxfLine(line);
    return 0;
}

void TrimDxfLine(char* line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t end = std::strlen(line);
    while (end > 0 && blank(line[end - 1])) --end;
    line[end] = '\0';
    size_t start = 0;
    while (blank(line[start])) ++start;
    // The ranges overlap, hence memmove; the + 1 carries the terminator along.
    if (start) std::memmove(line, line + start, end - start + 1);
}

bool MatchDxfToken(const char* line, const char* token) {
    for (; *line && *token; ++line, ++token)
        if (std::tolower(static_cast<unsigned char>(*line)) != std::tolower(static_cast<unsigned char>(*token)))
            return false;
    // Equal only when both end together, so "10" does not match "100".
    return *line == *token;
}

int16_t ReadDxfGroup(const char* expected, char* line) {
    // Without an expected code the next line is returned, whatever it is.
    if (!expected || !*expected) return ReadDxfTextLine(line);
    for (;;) {
        // Has to start on a code line; one line off, a value of "0" would pass for the code. On
        // success the value line is still unread.
        const int16_t found = ReadPair(expected, line);
        if (found == 1) return 0;
        if (found != 0) return kDxfEndOfFile;
    }
}

double ReadDxfReal() {
    char line[kLineBuffer];
    if (ReadDxfTextLine(line) != 0) return 0.0;
    char* end = nullptr;
    const double value = std::strtod(line, &end);
    // Text without a number, and a value such as 1e999 that overflows, become 0.0. The line is
    // consumed either way, which keeps codes and values in step.
    if (end == line || !std::isfinite(value)) return 0.0;
    return value;
}

int16_t FindDxfGroupInEntity(const char* code) {
    char line[kLineBuffer];
    for (;;) {
        const int32_t at = TellDxfFile();
        if (ReadDxfTextLine(line) != 0) return kDxfEndOfFile;
        if (MatchDxfToken(line, code)) return 1;
        // Code 0 starts the next entity, so it is put back for the caller's own search.
        if (MatchDxfToken(line, "0")) return SeekDxfFile(at, 1) ? 0 : kDxfEndOfFile;
        if (ReadDxfTextLine(line) != 0) return kDxfEndOfFile;
    }
}

// Looks ahead for up to four indices and then restores the position. The first absent code stores
// 0 and ends the loop: without 74, indices[3] is 0; without 72, indices[1] is 0 and the two after
// it keep the caller's values.
int16_t ReadDxfPolyfaceFace(int32_t indices[4]) {
    const int32_t at = TellDxfFile();
    const char* const codes[4] = {"71", "72", "73", "74"};
    int16_t result = 0;
    for (int i = 0; i < 4; ++i) {
        double value = 0.0;
        const int16_t found = ReadDxfValue(codes[i], &value);
        indices[i] = int32_t(value);
        if (found == kDxfEndOfFile) result = kDxfEndOfFile;
        if (found != 1) break;
    }
    if (!SeekDxfFile(at, 1)) return kDxfEndOfFile;
    return result;
}

int16_t ReadDxfLine() {
    double a[3], b[3];
    int16_t found = ReadDxfPoint(0, a);
    if (found != 1) return found == 0 ? 0 : found;
    found = ReadDxfPoint(1, b);
    if (found == kDxfEndOfFile) return found;
    // A line without a second point is dropped and reading goes on.
    if (found == 1 && TargetLayer())
        CreateLineShape(float(a[0]), ModelY(a[1]), float(b[0]), ModelY(b[1]), TargetLayer(), 0);
    return 0;
}

int16_t ReadDxfCircle() {
    double c[3], r = 0.0;
    int16_t found = ReadDxfPoint(0, c);
    if (found != 1) return found == 0 ? 0 : found;
    found = ReadDxfValue("40", &r);
    if (found == kDxfEndOfFile) return found;
    if (found == 1 && TargetLayer()) {
        const float x = float(c[0]), y = ModelY(c[1]), radius = float(r);
        // Passed as a bounding box: centre (10, 5) and radius 2 in the file give (8, -7) to (12,
        // -3).
        CreateOvalShape(x - radius, y - radius, x + radius, y + radius, TargetLayer(), 0);
    }
    return 0;
}

int16_t ReadDxfArc() {
    double c[3], r = 0.0, start = 0.0, end = 0.0;
    int16_t found = ReadDxfPoint(0, c);
    if (found != 1) return found == 0 ? 0 : found;
    const char* const codes[3] = {"40", "50", "51"};
    double* values[3] = {&r, &start, &end};
    // The file must hold radius, start and end angle in this order after the centre; if one is
    // absent, the arc is dropped.
    for (int i = 0; i < 3; ++i) {
        found = ReadDxfValue(codes[i], values[i]);
        if (found != 1) return found == 0 ? 0 : found;
    }
    if (!TargetLayer()) return 0;
    // With y down the angles keep their sense; the sweep runs in (0, 360].
    double sweep = std::fmod(end - start, 360.0);
    // From 350 to 10 degrees the remainder is -340 and the sweep 20; equal angles give a full 360.
    if (sweep <= 0.0) sweep += 360.0;
    const float x = float(c[0]), y = ModelY(c[1]), radius = float(r);
    CreateArcShape(x - radius, y - radius, x + radius, y + radius, float(start), float(sweep), TargetLayer(), 0);
    return 0;
}

int16_t ReadDxf3DFace() {
    for (int corner = 0; corner < 4; ++corner) {
        double p[3];
        const int16_t found = ReadDxfPoint(corner, p);
        if (found != 1) return found == 0 ? 0 : found;
    }
    return 0;
}

int16_t ReadDxfSolid() { return ReadDxf3DFace(); }

int16_t ReadDxfPolyline() {
    // Flags 1 closed, 8 3D polyline, 16 polygon mesh, 64 polyface mesh.
    const int32_t at = TellDxfFile();
    double flagValue = 0.0;
    const int16_t found = ReadDxfValue("70", &flagValue);
    // Rewinds so that the vertex loop starts from the same place whether or not the flags were
    // found.
    if (found == kDxfEndOfFile || !SeekDxfFile(at, 1)) return kDxfEndOfFile;
    const int32_t flags = int32_t(flagValue);
    char line[kLineBuffer];
    for (;;) {
        if (ReadDxfGroup("0", line) != 0 || ReadDxfTextLine(line) != 0) return kDxfEndOfFile;
        if (MatchDxfToken(line, "SEQEND")) return 0;
        // For a polygon mesh the next search for code 0 runs over the vertex's groups.
        if (!MatchDxfToken(line, "VERTEX") || (flags & 16)) continue;
        double p[3];
        int16_t point = ReadDxfPoint(0, p);
        if (point == kDxfEndOfFile) return point;
        if (flags & 64) {
            // Polyface vertices carry flag 64 or 128 (a face record).
            double vertexFlags = 0.0;
            if (ReadDxfValue("70", &vertexFlags) == kDxfEndOfFile) return kDxfEndOfFile;
        }
    }
}

int16_t ReadDxfEntities() {
    char line[kLineBuffer];
    if (ReadDxfGroup("0", line) != 0) return kDxfEndOfFile;
    for (;;) {
        if (ReadDxfTextLine(line) != 0) return kDxfEndOfFile;
        int16_t result = 0;
        if (MatchDxfToken(line, "LINE")) result = ReadDxfLine();
        else if (MatchDxfToken(line, "POLYLINE")) result = ReadDxfPolyline();
        else if (MatchDxfToken(line, "3DFACE") || MatchDxfToken(line, "TRACE")) result = ReadDxf3DFace();
        else if (MatchDxfToken(line, "SOLID")) result = ReadDxfSolid();
        else if (MatchDxfToken(line, "CIRCLE")) result = ReadDxfCircle();
        else if (MatchDxfToken(line, "ARC")) result = ReadDxfArc();
        else if (MatchDxfToken(line, "EOF")) return kDxfEndOfFile;
        // A name without a reader leaves result at 0, so its groups are passed over by the search
        // for the next code 0. ENDSEC is treated that way too; the loop ends only with a non-zero
        // result, after which ReadDxfFile stops as well.
        if (result != 0) return result;
        if (ReadDxfGroup("0", line) != 0) return kDxfEndOfFile;
    }
}

int16_t SkipDxfBlocks() {
    char line[kLineBuffer];
    for (;;) {
        if (ReadDxfGroup("0", line) != 0 || ReadDxfTextLine(line) != 0) return kDxfEndOfFile;
        // Runs to the section's end without calling an entity reader, so block definitions create
        // no shapes. It stops after a value line, which keeps ReadDxfFile in step.
        if (MatchDxfToken(line, "ENDSEC")) return 0;
    }
}

int16_t ReadDxfFile() {
    char line[kLineBuffer];
    for (;;) {
        // Section names are values; codes and values alternate.
        if (ReadDxfTextLine(line) != 0 || ReadDxfTextLine(line) != 0) return kDxfEndOfFile;
        int16_t result = 0;
        if (MatchDxfToken(line, "ENTITIES")) result = ReadDxfEntities();
        else if (MatchDxfToken(line, "BLOCKS")) result = SkipDxfBlocks();
        // The only ways out of the loop return non-zero, so kDxfEndOfFile is also the result of a
        // file read normally to its end.
        if (result != 0) return result;
    }
}
