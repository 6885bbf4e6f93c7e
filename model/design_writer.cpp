/*
 * Serialises the active document through the shared output stream: a header, a raw settings block,
 * then tagged records closed by TagEnd. WriteDesignFile points the stream globals at a temporary
 * file, runs these three stages in order and restores the globals afterwards, while
 * WriteDesignRecords also serves the memory mode, where layers are left out and unselected objects
 * are skipped. An object goes out as its header, its points and the data special to its type,
 * followed by its members through recursion. Failures collect in gStreamError, which the loops
 * test to stop early and the writers turn into their return value.
 */
#include "model/design_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/design_file.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "model/stream.h"
#include "platform/win32.h"

// A group that has a parent gets no tags of its own, so its members run on inside the outer
// group's brackets. An empty top-level group passes this test too, but WriteDesignObject returns
// before it asks.
bool IsBracketedGroup(const ObjectRecord* object) {
    return object && object->type == ObjGroup && !object->parent &&
           !(object->firstChild && object->firstChild->type == ObjLinearDimension);
}

bool WriteDesignHeader() {
    WriteStreamU32(DesignMagic);
    WriteStreamU16(DesignFileVersion);
    return !gStreamError;
}

bool WriteDesignSettings() {
    if (!gActiveDocument || !gActiveDocument->settings) return !gStreamError;
    WriteStreamU32(DesignSettingsLength);
    // The settings go out as a memory image, so the field order and sizes of the settings
    // structure are part of the file format.
    WriteStreamBytes(gActiveDocument->settings, DesignSettingsLength);
    return !gStreamError;
}

bool WriteDesignLayer(const LayerRecord* layer) {
    WriteStreamU16(TagLayer);
    char name[256];
    std::memcpy(name, layer->name, sizeof(name));
    // The terminator is forced on a local copy, which cuts a name to 255 characters and leaves the
    // layer itself unchanged. The record takes the full 256 bytes whatever the length of the name.
    name[255] = '\0';
    WriteStreamBytes(name, sizeof(name));
    WriteStreamU8(layer->visible);
    WriteStreamU8(layer->selectable);
    WriteStreamFloat(layer->height);
    return !gStreamError;
}

static void WriteColour(const uint16_t colour[3]) {
    for (int i = 0; i < 3; ++i) WriteStreamU16(colour[i]);
}

// The order and width of these writes are the record layout, shared by plain objects, wall
// openings and dimension labels. pointCount is the object's stored field, whereas
// WriteDesignPoints counts the list itself. Line width and texture boxes are written as they are,
// without the metric scaling that WriteVector applies.
bool WriteDesignObjectHeader(const ObjectRecord* object) {
    WriteStreamU16(object->type);
    WriteStreamU8(object->closed);
    WriteStreamU8(object->flag);
    WriteColour(object->colourA);
    WriteColour(object->colourB);
    WriteColour(object->colourC);
    WriteStreamFloat(object->lineWidth);
    WriteStreamU16(object->lineStyle);
    WriteStreamU16(object->pattern);
    WriteStreamU16(object->outlineCount);
    WriteStreamU32(object->pointCount);
    WriteStreamU8(object->hasSurface);
    WriteStreamU16(static_cast<uint16_t>(object->facing));
    WriteStreamU32(static_cast<uint32_t>(object->textureMode));
    WriteStreamBytes(object->texBoxA, sizeof(object->texBoxA));
    WriteStreamBytes(object->texBoxB, sizeof(object->texBoxB));
    WriteStreamU16(object->texPlane);
    return !gStreamError;
}

static void WriteVector(const float v[3]) {
    for (int i = 0; i < 3; ++i) {
        if (gMetricMode) {
            // The product is formed in double and narrowed once, and only the written value is
            // scaled; the model in memory keeps its units.
            WriteStreamFloat(static_cast<float>(static_cast<double>(v[i]) * kMetricWriteScale));
        } else {
            WriteStreamFloat(v[i]);
        }
    }
}

bool WriteDesignPoints(const ObjectRecord* object) {
    uint32_t count = 0;
    // The count precedes the points in the stream, so the list is walked once just to count it. If
    // a write fails midway, fewer points follow than the count says, and the output counts as
    // failed through gStreamError.
    for (const PointRecord* p = object->firstPoint; p; p = p->next) ++count;
    WriteStreamU32(count);
    for (const PointRecord* p = object->firstPoint; p && !gStreamError; p = p->next) {
        WriteStreamU16(p->kind);
        WriteStreamU8(p->selected);
        WriteStreamU8(p->selectable);
        WriteStreamU8(p->locked);
        WriteVector(p->inTangent);
        WriteVector(p->position);
        WriteVector(p->outTangent);
        WriteVector(p->auxVector);
        WriteStreamU32(static_cast<uint32_t>(p->capTexture));
        WriteStreamU32(static_cast<uint32_t>(p->sideTexture));
        WriteStreamFloat(p->planarU);
        WriteStreamFloat(p->planarV);
        WriteStreamFloat(p->rowDistance);
        WriteStreamFloat(p->rowLength);
    }
    return !gStreamError;
}

// Writes the wall's members here, each with its opening record behind it, which is why
// WriteDesignObject does not descend into walls. stored[i] belongs to the i-th member, so
// WallRefsToIndices must yield one record per member in list order, and i has to advance together
// with m.
static void WriteWallOpenings(const ObjectRecord* wall) {
    // A member without a record still takes its 64 bytes (zeroed).
    std::vector<OpeningFileRecord> stored;
    WallRefsToIndices(wall, &stored);
    WriteStreamU32(static_cast<uint32_t>(stored.size()));
    size_t i = 0;
    for (const ObjectRecord* m = wall->firstChild; m && !gStreamError; m = m->next, ++i) {
        WriteStreamU16(TagOpening);
        WriteDesignObjectHeader(m);
        WriteDesignPoints(m);
        WriteStreamBytes(&stored[i], sizeof(stored[i]));
    }
}

static void WriteDimensionData(const ObjectRecord* dimension) {
    const DimensionRecord* record = static_cast<const DimensionRecord*>(dimension->typeData);
    const ObjectRecord* label = record ? record->label : nullptr;
    // The meaning of typeData depends on the object's type, so it is cast only after the type
    // check. A missing label, a label of another type and a label without a record all end as
    // TagNoLabel.
    const DimensionLabelRecord* labelRecord =
        label && label->type == ObjDimensionLabel
            ? static_cast<const DimensionLabelRecord*>(label->typeData)
            : nullptr;
    if (labelRecord) {
        WriteStreamU16(TagLabel);
        WriteDesignObjectHeader(label);
        WriteDesignPoints(label);
        WriteStreamU16(labelRecord->styleLow);
        WriteStreamU16(labelRecord->styleHigh);
        WriteStreamU8(labelRecord->option);
        WriteStreamBytes(&labelRecord->font, kLogFontSize);
    } else {
        WriteStreamU16(TagNoLabel);
    }
    // A dimension without its record is written with zero values, so that
    // the reader stays in step.
    WriteStreamU32(record ? record->styleFlags : 0);
    WriteStreamFloat(record ? record->plusValue : 0.0f);
    WriteStreamFloat(record ? record->minusValue : 0.0f);
}

static void WriteTextFrameData(const ObjectRecord* frame) {
    TextFrameContent content = {};
    // Without a content hook, or when the hook gives no text, the same fields are written with
    // zero lengths, the default alignment and the default font, so the record keeps its shape.
    if (!gTextFrameContent || !gTextFrameContent(frame, &content) || !content.text) {
        WriteStreamU32(0);
        WriteStreamU32(0);
        WriteStreamU16(TextAlignLeftStored);
        WriteStreamBytes(&gTextFrameDefaultFont, kLogFontSize);
        return;
    }
    const size_t n = std::strlen(content.text);
    // The stored length includes the terminator, so "Hello" gives 6. The limit keeps n + 1 within
    // 32 bits; a longer text sets the stream error and thereby fails the whole write.
    if (n >= 0xFFFFFFFFu) {
        gStreamError = 1;
        return;
    }
    WriteStreamU32(static_cast<uint32_t>(n + 1));
    WriteStreamBytes(content.text, static_cast<uint32_t>(n + 1));
    WriteStreamU32(0);
    WriteStreamU16(content.alignment);
    WriteStreamBytes(&content.font, kLogFontSize);
}

bool WriteDesignTypeData(const ObjectRecord* object) {
    if (object->type == ObjWall) {
        WriteWallOpenings(object);
    } else if (IsDimensionType(object->type)) {
        WriteDimensionData(object);
    } else if (object->type == ObjTextFrame) {
        WriteTextFrameData(object);
    }
    return !gStreamError;
}

bool WriteDesignObject(const ObjectRecord* object) {
    if (gStreamError) return false;
    // Skipping counts as success. An unselected object is left out together with its members,
    // because the return comes before the recursion.
    if (gStreamMemoryMode && !IsObjectSelected(object)) return true;
    // A label has already been written inside its dimension by WriteDimensionData, so meeting it
    // again as a group member must not produce a second record.
    if (object->type != ObjDimensionLabel) {
        WriteStreamU16(TagObject);
        WriteDesignObjectHeader(object);
        WriteDesignPoints(object);
        WriteDesignTypeData(object);
    }
    if (object->type == ObjWall || !object->firstChild) return !gStreamError;
    const bool bracketed = IsBracketedGroup(object);
    // The opening tag follows the group's own object record and precedes its first member.
    if (bracketed) WriteStreamU16(TagGroupBegin);
    for (const ObjectRecord* m = object->firstChild; m && !gStreamError; m = m->next) {
        WriteDesignObject(m);
    }
    if (bracketed) WriteStreamU16(TagGroupEnd);
    return !gStreamError;
}

bool WriteDesignRecords() {
    if (gActiveDocument) {
        for (const LayerRecord* layer = gActiveDocument->firstLayer; layer && !gStreamError;
             layer = layer->next) {
            // Without layer records, the objects of different layers follow one another directly
            // in memory mode.
            if (!gStreamMemoryMode) WriteDesignLayer(layer);
            for (const ObjectRecord* o = layer->firstObject; o && !gStreamError; o = o->next) {
                WriteDesignObject(o);
            }
        }
    }
    // The end tag is written even without an active document, which gives a valid but empty run of
    // records.
    WriteStreamU16(TagEnd);
    return !gStreamError;
}

// Puts the finished temporary file in the target's place in one step.
static bool ReplaceDesignFile(const char* temporary, const char* path) {
    return MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool WriteDesignFile(const char* path) {
    if (!gActiveDocument || !path || !*path) return false;
    // The temporary name only extends the path, so both files lie in the same directory and the
    // final move is a rename within one volume.
    const std::string temporary = std::string(path) + ".tmp~";
    HANDLE file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) return false;

    // The stream globals are borrowed, so a stream in use before this call finds its handle and
    // mode again afterwards.
    const HANDLE savedFile = gStreamFile;
    const uint8_t savedMode = gStreamMemoryMode;
    gStreamFile = file;
    gStreamMemoryMode = 0;
    // The error flag is sticky: one left by an earlier stream would make the header stage report
    // failure at once.
    ClearStreamError();
    BeginStreamFileBuffering();
    bool ok = WriteDesignHeader() && WriteDesignSettings() && WriteDesignRecords();
    // The call stands to the left of && so that buffering is ended even after a failed stage.
    ok = EndStreamFileBuffering() && ok;
    ClearStreamError();
    gStreamFile = savedFile;
    gStreamMemoryMode = savedMode;

    // The close must run whatever came before, and it must precede the move: the file was opened
    // without sharing, so it cannot be renamed or deleted while the handle is open.
    ok = CloseHandle(file) && ok;
    ok = ok && ReplaceDesignFile(temporary.c_str(), path);
    if (!ok) DeleteFile(temporary.c_str());
    return ok;
}
