// The design file (.ZOB): a header, the raw settings block and tagged records
// of layers, objects and groups up to an end tag. The internal clipboard
// holds the same object records, without header, settings and layers.
// Typed values are big-endian; names, the settings block, the texture boxes,
// the opening record and every LOGFONT are raw little-endian bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.h"
#include "platform/win32.h"

constexpr uint32_t DesignMagic = 10000;
constexpr uint16_t DesignFileVersion = 2;
constexpr uint32_t DesignSettingsLength = 680;

// DesignTag values (u16).
enum : uint16_t {
    TagLayer = 100,
    TagObject = 200,
    TagOpening = 201,     // inside a wall's type data
    TagGroupBegin = 202,  // the object just read opens a group
    TagGroupEnd = 203,
    TagLabel = 300,    // inside a dimension's type data
    TagNoLabel = 301,  // inside a dimension's type data
    TagEnd = 400,
};

// Sizes of the stored parts.
constexpr uint32_t kDesignHeaderSize = 10;
constexpr uint32_t kLayerRecordSize = 262;
constexpr uint32_t kObjectHeaderSize = 77;
constexpr uint32_t kPointRecordSize = 77;
constexpr uint32_t kOpeningRecordSize = 64;
constexpr uint32_t kLogFontSize = 60;
static_assert(sizeof(LOGFONT) == kLogFontSize, "a LOGFONT is stored whole");

// The 64 bytes of a door's or window's OpeningRecord on file: the two wall
// points as 0-based indices into the wall's point list, the part references
// cleared.
#pragma pack(push, 1)
struct OpeningFileRecord {
    uint16_t openingType;
    uint16_t style;
    uint32_t startWallIndex;
    uint32_t endWallIndex;
    float startDistance;
    float endDistance;
    float width;
    float height;
    float sillHeight;
    uint32_t partRefs[3];
    uint8_t hingeSide;
    uint8_t pad45;
    float swingAngle;
    uint16_t swingFlags;
    uint32_t verticalBars;
    uint32_t horizontalBars;
    float frameWidth;
};
#pragma pack(pop)
static_assert(sizeof(OpeningFileRecord) == 64, "an opening is 64 bytes on file");
static_assert(offsetof(OpeningFileRecord, partRefs) == 32, "layout");
static_assert(offsetof(OpeningFileRecord, hingeSide) == 44, "layout");
static_assert(offsetof(OpeningFileRecord, swingAngle) == 46, "layout");
static_assert(offsetof(OpeningFileRecord, swingFlags) == 50, "layout");
static_assert(offsetof(OpeningFileRecord, frameWidth) == 60, "layout");

// Text-frame alignment on file.
enum : uint16_t { TextAlignLeftStored = 0, TextAlignCentreStored = 1, TextAlignRightStored = 65535 };

// Metric mode stores coordinates scaled by 3937/12000 and reads them back by
// 12000/3937.
constexpr double kMetricWriteScale = 0.32808333333333334;
constexpr double kMetricReadScale = 3.048006096012192;

// The content of a text frame's record. The frame keeps it in its edit
// window, which belongs to the text-frame module.
struct TextFrameContent {
    const char* text;  // NUL-terminated; null for a frame without a window
    uint16_t alignment;  // TextAlign...Stored
    LOGFONT font;
};
// Called by the reader for every text frame read (text null when the record
// held none); the text-frame module installs it to build the frame's window.
extern void (*gTextFrameLoaded)(ObjectRecord* frame, const TextFrameContent* content);
// Asked by the writer for a frame's content; without it, or when it returns
// false, the frame is written in the windowless form.
extern bool (*gTextFrameContent)(const ObjectRecord* frame, TextFrameContent* content);

// The font written for a text frame that has no window font of its own
// (Arial, height -200, TrueType precision).
extern LOGFONT gTextFrameDefaultFont;

// An opening's two wall-point references travel as 0-based indices into its
// wall's point list.
// WallRefToIndex gives the 64 bytes of the opening's record, its references
// as indices (one that names no point of the wall becomes 0); all zero for
// an opening without a record or a wall that is not one.
void WallRefToIndex(const ObjectRecord* opening, const ObjectRecord* wall,
                    OpeningFileRecord* stored);
// WallRefToPointer fills the opening's record from its 64 bytes, each index
// replaced by the wall's point at that position (an index past the end: the
// wall's first point) and the part references cleared. Nothing for an
// opening without a record or a wall that is not one.
void WallRefToPointer(ObjectRecord* opening, const ObjectRecord* wall,
                      const OpeningFileRecord* stored);
// The same for every member of the wall, in member order: one record each.
void WallRefsToIndices(const ObjectRecord* wall, std::vector<OpeningFileRecord>* stored);
void WallRefsToPointers(ObjectRecord* wall, const std::vector<OpeningFileRecord>& stored);
