// Reads a design file into the active document, replacing its design or
// merging into the current layer, and (with the stream in memory mode) the
// internal clipboard's records for Paste.
#pragma once

#include <cstdint>

#include "model/records.h"

// Set by the caller around a read: merge into the current layer instead of
// replacing the design.
extern uint8_t gMergeOnRead;
// Magic and version of the last header read.
extern uint32_t gDesignMagic;
extern uint16_t gDesignVersion;
// Zoom of the 3D view kept while a 2D view is shown; reset by the settings
// reader.
extern float gSaved3DZoom;
// Set when a count or length read from the stream is larger than what
// remains, or when the records ended before the end tag.
extern uint8_t gDesignReadDamaged;
// Number of "File Error - Unrecognized Format" reports made so far.
extern uint32_t gDesignFormatErrors;

// True when the whole design was read and the document has a current layer.
// A wrong magic, or a file damaged inside a record, leaves the document as
// it was; a file that ends cleanly between records before its end tag keeps
// the records read. Both are reported and return false.
bool ReadDesignFile(const char* path);

bool ReadDesignHeader();
bool ReadDesignSettings();
// Reads records until the end tag; true when it was reached undamaged.
bool ReadDesignRecords();
LayerRecord* ReadDesignLayer();
ObjectRecord* ReadDesignObject(LayerRecord* layer, uint8_t link);
bool ReadDesignObjectHeader(ObjectRecord* object);
bool ReadDesignPoints(ObjectRecord* object);
bool ReadDesignTypeData(ObjectRecord* object);
bool ReadTextFrameData(ObjectRecord* object);

// Shows the error box: a task-modal message box without owner by default;
// tools and tests put their own report (or null) in its place.
extern void (*gShowFormatErrorBox)(const char* text, const char* caption);
// The reader's one error report: the box "This file has been damaged or was
// not created by Carvette." captioned "File Error - Unrecognized Format".
void ReportUnrecognizedFormat();
