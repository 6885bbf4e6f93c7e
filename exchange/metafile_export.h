// The design as a placeable metafile (WMF): the wire frame or the GDI face
// view as vectors at 600 units per inch, or the pixels of a rendered view at
// 72. Also the EPS writer of the vector exports and the selection written as
// a placeable metafile onto the stream; nothing selects either.
#pragma once

#include <cstdint>

#include "model/output_redirection.h"
#include "platform/win32.h"

// Set while a metafile is being drawn: the face painter and the text frames
// read it. One flag with gOutputIsMetafile.
inline uint8_t& gDrawToMetafile = gOutputIsMetafile;

// One design unit (1/72 inch) in metafile units (1/600 inch).
constexpr float kMetafileScale = 600.0f / 72.0f;

// The out record of BuildPreviewMetafile.
struct PreviewPicture {
    int32_t mappingMode;  // 1, text
    int32_t width;        // the drawn bounds + 1
    int32_t height;
    uint32_t metafile;    // 0
};
static_assert(sizeof(PreviewPicture) == 16, "PreviewPicture is 16 bytes");

// Writes the active design view as a placeable metafile at path, replacing
// the file only when everything was written.
void ExportWmfFile(const char* path);
// The checksum field: XOR of the ten words before it.
void SetPlaceableChecksum(PLACEABLEMETAHEADER* header);
// A memory metafile of the selected objects at one metafile unit per design
// unit, or null; fills the record.
HMETAFILE BuildPreviewMetafile(PreviewPicture* picture);
// The EPS header (asking for a metafile preview), one path per segment, and
// the trailer resource (missing, so nothing).
void WriteEpsHeader(HANDLE file, const char* path);
void WriteEpsSegment(float x1, float y1, float x2, float y2, HANDLE file);
void WriteEpsTrailer(HANDLE file);
// The selected objects as a placeable metafile at 72 units per inch onto the
// stream, gStreamFile set to file.
void WriteSelectionMetafile(HANDLE file);
