/*
 * Parses the tagged stream of a design into layers, objects and points and puts the result into
 * the open document. A file is read into a staged copy of the document context, which is made
 * active meanwhile because the helpers work on gActiveDocument. Afterwards the staged layers
 * replace the open ones, have their objects moved to the current layer, or are discarded. The
 * record loop also serves the clipboard in memory mode, where it works on the active document
 * directly. Failures are sticky: gStreamError and gDesignReadDamaged stay set, so a run of field
 * reads can be checked once at its end through StreamOk.
 */
#include "model/design_reader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/arrange.h"
#include "model/camera.h"
#include "model/design_file.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/object_copy.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/stream.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "platform/win32.h"

uint8_t gMergeOnRead = 0;
uint32_t gDesignMagic = 0;
uint16_t gDesignVersion = 0;
float gSaved3DZoom = 1.0f;
uint8_t gDesignReadDamaged = 0;
uint32_t gDesignFormatErrors = 0;

// Set by ReadDesignRecords when the file ended cleanly between two records
// before its end tag.
static uint8_t gRecordsEndedEarly = 0;

static const char kUnrecognizedText[] = "This file has been damaged or was not created by Carvette.";
static const char kUnrecognizedCaption[] = "File Error - Unrecognized Format";

// Task-modal, no owner, exclamation icon.
static void ShowFormatErrorMessageBox(const char* text, const char* caption) {
    MessageBox(nullptr, text, caption, MB_TASKMODAL | MB_ICONEXCLAMATION);
}

void (*gShowFormatErrorBox)(const char* text, const char* caption) = ShowFormatErrorMessageBox;

void ReportUnrecognizedFormat() {
    ++gDesignFormatErrors;
    if (gShowFormatErrorBox) gShowFormatErrorBox(kUnrecognizedText, kUnrecognizedCaption);
}

static void MarkDamaged() { gDesignReadDamaged = 1; }

// False (and the damage mark) when count items of itemSize bytes cannot all
// lie in what remains of the stream.
static bool FitsInStream(uint32_t count, uint32_t itemSize) {
    // The division avoids the overflow that count * itemSize could have in 32 bits. With 1000
    // bytes left and 77-byte items the limit is 1000 / 77 = 12, so a count of 13 marks the read as
    // damaged before anything is allocated. An itemSize of 0 passes.
    if (itemSize && count > GetStreamRemaining() / itemSize) {
        MarkDamaged();
        return false;
    }
    return true;
}

static bool StreamOk() { return !gStreamError && !gDesignReadDamaged; }

static void SetupCurrentViewTransform() {
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
}

// Appends member as the last child of parent.
static void AppendMember(ObjectRecord* parent, ObjectRecord* member) {
    // The member must not be in a layer's list, since its prev and next are overwritten here;
    // ReadDesignRecords therefore reads the members of a group unlinked.
    member->parent = parent;
    member->layer = parent->layer;
    member->prev = nullptr;
    member->next = nullptr;
    if (!parent->firstChild) {
        parent->firstChild = member;
        return;
    }
    ObjectRecord* last = parent->firstChild;
    while (last->next) last = last->next;
    last->next = member;
    member->prev = last;
}

bool ReadDesignHeader() {
    ReadStreamU32(&gDesignMagic);
    ReadStreamU16(&gDesignVersion);
    return !gStreamError;
}

bool ReadDesignSettings() {
    DesignSettings* settings = NewDesignSettings();
    uint32_t length = 0;
    if (!ReadStreamU32(&length)) {
        std::free(settings);
        return false;
    }
    if (length > 0) {
        // A block shorter than 680 bytes leaves the rest of the settings as NewDesignSettings made
        // them. A longer one is cut: of 700 bytes, 680 are read and 20 skipped, so that the
        // records start at the right place.
        const uint32_t count = length < DesignSettingsLength ? length : DesignSettingsLength;
        if (!FitsInStream(count, 1)) {
            std::free(settings);
            return false;
        }
        uint8_t dropped[DesignSettingsLength];
        // When no settings could be allocated, the bytes go to a local buffer to keep the stream
        // in step.
        ReadStreamBytes(settings ? static_cast<void*>(settings) : dropped, count);
        if (length > DesignSettingsLength) SkipStreamBytes(length - DesignSettingsLength);
    }
    DocumentContext* doc = gActiveDocument;
    // A merge keeps the open document's settings, so the block just read is dropped without an
    // error. A failed allocation also returns true here if the stream is sound; ReadDesignRecords
    // then stops when the document has no settings.
    if (!StreamOk() || !settings || !doc || gMergeOnRead) {
        std::free(settings);
        return StreamOk();
    }
    // These fields never keep the values of the file.
    const bool metric = gMetricMode != 0;
    const float origin = metric ? 1800.0f : 576.0f;
    settings->gridOriginX = origin;
    settings->gridOriginY = 0.0f;
    settings->gridOriginZ = -origin;
    settings->extentTop = -origin;
    settings->extentLeft = -origin;
    settings->extentBottom = origin;
    settings->extentRight = origin;
    settings->gridWidth = metric ? 50.0f : 30.0f;
    settings->gridDepth = metric ? 50.0f : 30.0f;
    settings->worldUnit = metric ? 7 : 2;
    settings->zoom = metric ? 0.25f : 1.0f;
    // This zoom and the drawing scale below are not part of the staged document, so ReadDesignFile
    // has to put both back when it discards a read.
    gSaved3DZoom = settings->zoom;
    // In a replacing file read this is null, because ReadDesignFile clears staged.settings, so the
    // open document's block is not freed here.
    std::free(doc->settings);
    doc->settings = settings;
    UpdateDrawingScale(settings);
    return true;
}

LayerRecord* ReadDesignLayer() {
    LayerRecord* layer = CreateLayer("Untitled", 1, 1, nullptr);
    LayerRecord dropped = {};
    LayerRecord* into = layer ? layer : &dropped;
    ReadStreamBytes(into->name, sizeof(into->name));
    into->name[sizeof(into->name) - 1] = '\0';
    ReadStreamU8(&into->visible);
    ReadStreamU8(&into->selectable);
    ReadStreamFloat(&into->height);
    // A merge also ends here: its layer records are parsed and thrown away, and the null return
    // leaves the caller's target alone.
    if (!layer || !StreamOk() || gMergeOnRead) {
        std::free(layer);
        return nullptr;
    }
    AppendLayer(layer);
    layer->visible = 1;
    return layer;
}

static void ReadColour(uint16_t colour[3]) {
    for (int i = 0; i < 3; ++i) ReadStreamU16(&colour[i]);
}

bool ReadDesignObjectHeader(ObjectRecord* object) {
    ReadStreamU16(&object->type);
    ReadStreamU8(&object->closed);
    ReadStreamU8(&object->flag);
    ReadColour(object->colourA);
    ReadColour(object->colourB);
    ReadColour(object->colourC);
    ReadStreamFloat(&object->lineWidth);
    ReadStreamU16(&object->lineStyle);
    ReadStreamU16(&object->pattern);
    ReadStreamU16(&object->outlineCount);
    ReadStreamU32(&object->pointCount);
    ReadStreamU8(&object->hasSurface);
    uint16_t facing = 0;
    ReadStreamU16(&facing);
    // Signed fields are read as unsigned and then converted, so a stored 65535 becomes -1 here.
    object->facing = static_cast<int16_t>(facing);
    uint32_t textureMode = 0;
    ReadStreamU32(&textureMode);
    object->textureMode = static_cast<int32_t>(textureMode);
    ReadStreamBytes(object->texBoxA, sizeof(object->texBoxA));
    ReadStreamBytes(object->texBoxB, sizeof(object->texBoxB));
    ReadStreamU16(&object->texPlane);
    return !gStreamError;
}

static void ReadVector(float v[3]) {
    for (int i = 0; i < 3; ++i) {
        ReadStreamFloat(&v[i]);
        // A coordinate of 100 is stored in metric mode as about 32.808, and times 3.048006 it is
        // 100 again. The product is formed in double and rounded to float once.
        if (gMetricMode) v[i] = static_cast<float>(static_cast<double>(v[i]) * kMetricReadScale);
    }
}

bool ReadDesignPoints(ObjectRecord* object) {
    uint32_t count = 0;
    if (!ReadStreamU32(&count) || !FitsInStream(count, kPointRecordSize)) return false;
    // Points are linked behind the last one, so that long lists read in
    // linear time.
    PointRecord* last = object->firstPoint;
    while (last && last->next) last = last->next;
    for (uint32_t i = 0; i < count && StreamOk(); ++i) {
        // A point takes 2 + 3 + 4 * 12 + 2 * 4 + 4 * 4 = 77 bytes, which is kPointRecordSize. A
        // field added or removed here must change that constant too, or the check of count above
        // no longer fits the data.
        PointRecord read = {};
        ReadStreamU16(&read.kind);
        ReadStreamU8(&read.selected);
        ReadStreamU8(&read.selectable);
        ReadStreamU8(&read.locked);
        ReadVector(read.inTangent);
        ReadVector(read.position);
        ReadVector(read.outTangent);
        ReadVector(read.auxVector);
        uint32_t texture = 0;
        ReadStreamU32(&texture);
        read.capTexture = static_cast<int32_t>(texture);
        ReadStreamU32(&texture);
        read.sideTexture = static_cast<int32_t>(texture);
        ReadStreamFloat(&read.planarU);
        ReadStreamFloat(&read.planarV);
        ReadStreamFloat(&read.rowDistance);
        ReadStreamFloat(&read.rowLength);
        if (!StreamOk()) break;
        PointRecord* point = CreatePoint(read.kind, read.selected, read.locked, read.inTangent,
                                         read.position, read.outTangent, read.auxVector, object);
        if (!point) continue;  // its bytes are read; the object lacks the point
        point->selectable = read.selectable;
        point->capTexture = read.capTexture;
        point->sideTexture = read.sideTexture;
        point->planarU = read.planarU;
        point->planarV = read.planarV;
        point->rowDistance = read.rowDistance;
        point->rowLength = read.rowLength;
        InsertObjectPoint(point, object, last);
        last = point;
    }
    return StreamOk();
}

static ObjectRecord* CreateBlankObject(LayerRecord* layer) {
    const uint16_t colour[3] = {0, 0, 0};
    const float box[4] = {0, 0, 0, 0};
    return CreateObject(ObjRectangle, 0, 0, colour, colour, 0.0f, 0, 0, box, nullptr, nullptr,
                        nullptr, layer, nullptr);
}

// Header and point list; the counts end as the header gave them, except that
// the point count is the number of points actually read and a non-zero
// outline count that does not divide it becomes 1. An outline count of 0
// (points that form no rows) stays 0. Null when the object could not be
// made or the stream failed.
static ObjectRecord* ReadObjectBody(LayerRecord* layer) {
    ObjectRecord* object = CreateBlankObject(layer);
    ObjectRecord dropped = {};
    ObjectRecord* into = object ? object : &dropped;
    ReadDesignObjectHeader(into);
    const uint16_t outlines = into->outlineCount;
    // Cleared so that the point count builds up from the points inserted instead of adding to the
    // header's figure.
    into->outlineCount = 0;
    into->pointCount = 0;
    if (StreamOk()) ReadDesignPoints(into);
    into->outlineCount = outlines;
    // With 12 points, 4 outlines divide evenly and stay, while 5 leave a remainder of 2 and become
    // 1. The test also catches a list that lost a point because CreatePoint returned null: 11
    // points no longer divide by 4.
    if (outlines && into->pointCount % outlines) into->outlineCount = 1;
    if (!object) {
        // Without an object the points hang on the local record, which nothing else would release.
        FreeObjectPoints(&dropped);
        return nullptr;
    }
    if (!StreamOk()) {
        FreeObject(object);
        return nullptr;
    }
    return object;
}

static bool ReadWallOpenings(ObjectRecord* wall) {
    uint32_t count = 0;
    // Every member takes at least its tag.
    if (!ReadStreamU32(&count) || !FitsInStream(count, 2)) return false;
    // One stored record per member, in member order.
    std::vector<OpeningFileRecord> stored;
    for (uint32_t i = 0; i < count && StreamOk(); ++i) {
        uint16_t tag = 0;
        if (!ReadStreamU16(&tag) || tag != TagOpening) continue;
        ObjectRecord* opening = ReadObjectBody(wall->layer);
        OpeningFileRecord read;
        // The bytes are read before opening is tested, so a member that could not be made still
        // leaves the stream at the next tag. Member and record are kept or dropped together, so
        // stored[i] belongs to the i-th child.
        if (!ReadStreamBytes(&read, sizeof(read)) || !opening) {
            FreeObject(opening);
            continue;
        }
        if (opening->type == ObjDoor || opening->type == ObjWindow) {
            // Zeroed memory matters: WallRefToPointer runs FreeOpeningParts on this record before
            // filling it, and it must find no part references.
            opening->typeData = std::calloc(1, sizeof(OpeningRecord));
        }
        AppendMember(wall, opening);
        ComputeObjectBounds(opening);
        stored.push_back(read);
    }
    // The indices can be resolved now because ReadObjectBody has already read the wall's own
    // points.
    WallRefsToPointers(wall, stored);
    return StreamOk();
}

// Set once a dimension and its label were grouped anew during a read.
static uint8_t gDimensionsRegrouped = 0;

// Selection without redraw, as SetObjectSelection makes it. It changes only
// the points' selection bytes, so it runs on the document whether or not a
// design view is active.
static void SelectWithoutRedraw(ObjectRecord* object, uint8_t mode) {
    if (gPointSelectionMode || object->type == ObjLine) {
        SetObjectPointsSelection(object, mode, 0);
    } else {
        SetObjectFlags(object, mode);
    }
}

// Every top-level object of the visible, selectable layers, as
// SetSelectionAll walks them.
static void DeselectAllWithoutRedraw(LayerRecord* first) {
    for (LayerRecord* layer = first; layer; layer = layer->next) {
        if (!layer->visible || !layer->selectable) continue;
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            SelectWithoutRedraw(object, SelDeselect);
        }
    }
}

// A dimension read with its label forms a new group with it, as the
// dimension tool made them; everything else ends deselected.
static void GroupDimensionWithLabel(ObjectRecord* dimension, ObjectRecord* label) {
    if (!gActiveDocument) return;
    LayerRecord* first = gActiveDocument->firstLayer;
    // Grouping acts on the selection, so an object left selected would be drawn into the new
    // group. During a file read, first belongs to the staged document, so these walks do not reach
    // the open design.
    DeselectAllWithoutRedraw(first);
    SelectWithoutRedraw(dimension, SelSelect);
    SelectWithoutRedraw(label, SelSelect);
    gGroupNestingExceeded = 0;
    gSelectedCount = 0;
    ApplyToAllLayers(first, 1, OpCheckGroupDepth, nullptr);
    if (gGroupNestingExceeded) return;
    gNewGroup = nullptr;
    gSelectedCount = 0;
    ApplyToSelectedObjects(first, OpCountSelected, nullptr);
    // Both objects have to be counted; with fewer than two the dimension and its label stay as
    // they are, without a new group.
    if (gSelectedCount >= 2) {
        ApplyToSelectedObjects(first, CmdGroup, nullptr);
        gDimensionsRegrouped = 1;
    }
}

// Groups left without members: a group led by a linear dimension travels
// without group tags, so its members come back regrouped elsewhere. Only
// after such a regrouping; otherwise the design keeps what the file held.
static void FreeMemberlessGroups(LayerRecord* layer) {
    for (ObjectRecord* object = layer ? layer->firstObject : nullptr; object;) {
        ObjectRecord* next = object->next;
        if (object->type == ObjGroup && !object->firstChild) FreeObject(object);
        object = next;
    }
}

static bool ReadDimensionData(ObjectRecord* dimension) {
    DimensionRecord* record = static_cast<DimensionRecord*>(std::calloc(1, sizeof(DimensionRecord)));
    uint16_t tag = 0;
    ReadStreamU16(&tag);
    ObjectRecord* label = nullptr;
    if (StreamOk() && tag == TagLabel) {
        label = ReadObjectBody(dimension->layer);
        DimensionLabelRecord read = {};
        ReadStreamU16(&read.styleLow);
        ReadStreamU16(&read.styleHigh);
        ReadStreamU8(&read.option);
        ReadStreamBytes(&read.font, kLogFontSize);
        read.font.lfFaceName[sizeof(read.font.lfFaceName) - 1] = '\0';
        if (label && !StreamOk()) {
            FreeObject(label);
            label = nullptr;
        }
        if (label) {
            // The label part is a label whatever its header says, so that its
            // record is always released as one.
            label->type = ObjDimensionLabel;
            DimensionLabelRecord* labelRecord =
                static_cast<DimensionLabelRecord*>(std::malloc(sizeof(DimensionLabelRecord)));
            if (labelRecord) {
                *labelRecord = read;
                labelRecord->owner = dimension;
            }
            label->typeData = labelRecord;
            // The label becomes an object of the layer, not a child of the dimension; the two
            // refer to each other through record->label and labelRecord->owner.
            AddObjectToLayer(label, dimension->layer);
            ComputeObjectBounds(label);
        }
    }
    if (label) GroupDimensionWithLabel(dimension, label);
    uint32_t styleFlags = 0;
    float plus = 0.0f;
    float minus = 0.0f;
    ReadStreamU32(&styleFlags);
    ReadStreamFloat(&plus);
    ReadStreamFloat(&minus);
    if (record) {
        record->label = label;
        record->styleFlags = styleFlags;
        record->plusValue = plus;
        record->minusValue = minus;
    } else if (label && label->typeData) {
        // Without a dimension record the back reference is cleared, so the label does not name a
        // dimension that holds no reference to it.
        static_cast<DimensionLabelRecord*>(label->typeData)->owner = nullptr;
    }
    dimension->typeData = record;
    return StreamOk();
}

bool ReadTextFrameData(ObjectRecord* object) {
    uint32_t length = 0;
    if (!ReadStreamU32(&length) || !FitsInStream(length, 1)) return false;
    char* text = nullptr;
    if (length > 0) {
        text = static_cast<char*>(std::malloc(size_t(length) + 1));
        if (text) {
            ReadStreamBytes(text, length);
            text[length] = '\0';
        } else {
            // When memory is short the text is skipped, so the frame loads with null text and the
            // fields after it are read from the right place.
            SkipStreamBytes(length);
        }
    }
    uint32_t skip = 0;
    // A second length-prefixed block follows the text. Its content is not kept, but it must be
    // passed to reach the alignment and font.
    ReadStreamU32(&skip);
    if (StreamOk() && FitsInStream(skip, 1)) SkipStreamBytes(skip);
    TextFrameContent content = {};
    ReadStreamU16(&content.alignment);
    ReadStreamBytes(&content.font, kLogFontSize);
    content.font.lfFaceName[sizeof(content.font.lfFaceName) - 1] = '\0';
    content.text = text;
    // The text is freed right after this call, so the hook must copy whatever the frame is to
    // keep.
    if (StreamOk() && gTextFrameLoaded) gTextFrameLoaded(object, &content);
    std::free(text);
    return StreamOk();
}

bool ReadDesignTypeData(ObjectRecord* object) {
    if (object->type == ObjWall) return ReadWallOpenings(object);
    if (IsDimensionType(object->type)) return ReadDimensionData(object);
    if (object->type == ObjTextFrame) return ReadTextFrameData(object);
    // Other types consume nothing here, so the next tag follows their point list directly.
    return StreamOk();
}

ObjectRecord* ReadDesignObject(LayerRecord* layer, uint8_t link) {
    ObjectRecord* object = ReadObjectBody(layer);
    if (!object) return nullptr;
    // Linking comes before the type data, because GroupDimensionWithLabel reaches the dimension by
    // walking the layers.
    if (link) AddObjectToLayer(object, layer);
    ComputeObjectBounds(object);
    // The result can be ignored: a failure stays in the sticky flags, which the record loop tests
    // before its next tag.
    ReadDesignTypeData(object);
    if (gMergeOnRead) SetObjectSelection(object, SelSelect, 0);
    if (object->type != ObjGroup) {
        AssignPlanarTexCoords(object);
        AssignArcLengthTexCoords(object);
    }
    return object;
}

// The layer that objects go to when none was read before them.
static LayerRecord* DefaultTargetLayer() {
    DocumentContext* doc = gActiveDocument;
    if (doc->currentLayer) return doc->currentLayer;
    LayerRecord* layer = CreateLayer("Untitled", 1, 1, nullptr);
    if (layer) AppendLayer(layer);
    if (layer && !doc->currentLayer) doc->currentLayer = layer;
    return layer;
}

bool ReadDesignRecords() {
    DocumentContext* doc = gActiveDocument;
    gRecordsEndedEarly = 0;
    if (!doc || !doc->settings) return false;
    const bool memory = gStreamMemoryMode != 0;
    if (memory) SetupCurrentViewTransform();
    const uint32_t length = memory ? 0 : GetStreamFileLength(gStreamFile);
    LayerRecord* target = nullptr;
    ObjectRecord* last = nullptr;
    ObjectRecord* group = nullptr;
    bool ended = false;
    while (StreamOk()) {
        // Running out exactly where a tag would start is a clean end, not damage, since what was
        // read so far is whole.
        if (GetStreamRemaining() == 0) {
            gRecordsEndedEarly = 1;
            break;
        }
        uint16_t tag = 0;
        if (!ReadStreamU16(&tag)) break;
        if (tag == TagEnd) {
            ended = true;
            break;
        }
        // The same holds when the tag just read was the last two bytes. In a 1000-byte file a tag
        // at offset 998 leaves the position at 1000, so no record can follow it.
        if (!memory && GetStreamFilePos(gStreamFile) >= length) {
            gRecordsEndedEarly = 1;
            break;
        }
        if (tag == TagLayer && !memory) {
            LayerRecord* layer = ReadDesignLayer();
            if (layer) {
                target = layer;
                SetupCurrentViewTransform();
            }
        } else if (tag == TagObject) {
            // Clipboard and merged objects go to the current layer, whatever layer tags the stream
            // holds; a replacing read uses the layer read last. An object that comes before any
            // layer gets the default one, which then stays the target.
            LayerRecord* layer = memory || gMergeOnRead ? doc->currentLayer : target;
            if (!layer) layer = target = DefaultTargetLayer();
            if (!layer) break;
            ObjectRecord* object = ReadDesignObject(layer, group == nullptr);
            if (object && group) AppendMember(group, object);
            last = object;
        } else if (tag == TagGroupBegin) {
            if (last && last->type == ObjGroup) group = last;
        } else if (tag == TagGroupEnd) {
            // The group's own bounds were computed before it had members, so they are refreshed
            // once the members are attached.
            if (group) RefreshObjectBounds(group, 0, 1);
            group = nullptr;
        }
    }
    // Leaving the loop in another way, as when no layer could be made for an object, counts as
    // damage, so that ReadDesignFile does not keep the records.
    if (!ended && StreamOk() && !gRecordsEndedEarly) MarkDamaged();
    return ended && StreamOk();
}

// Moves every top-level object of from into to.
static void MoveLayerObjects(LayerRecord* from, LayerRecord* to) {
    while (ObjectRecord* object = from->firstObject) {
        UnlinkObject(object);
        SetObjectLayerRecursive(object, to);
        AddObjectToLayer(object, to);
    }
}

static void DiscardStagedLayers(DocumentContext* staged) {
    DocumentContext* saved = gActiveDocument;
    // The layers belong to staged, so it is made the active document while DeleteLayer removes
    // them.
    gActiveDocument = staged;
    while (staged->firstLayer) DeleteLayer(staged->firstLayer);
    gActiveDocument = saved;
}

bool ReadDesignFile(const char* path) {
    DocumentContext* doc = gActiveDocument;
    if (!doc || !path) return false;
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) return false;
    gStreamFile = file;
    gStreamMemoryMode = 0;
    ClearStreamError();
    BeginStreamFileBuffering();
    gDimensionsRegrouped = 0;
    // A mark left from an earlier read would make StreamOk fail at its first check.
    gDesignReadDamaged = 0;

    if (!ReadDesignHeader() || gDesignMagic != DesignMagic) {
        ReportUnrecognizedFormat();
        EndStreamFileBuffering();
        CloseHandle(file);
        gStreamFile = nullptr;
        ClearStreamError();
        return false;
    }

    // The design is read beside the document and takes its place only when
    // the file held it whole (or ended cleanly between records).
    const bool merging = gMergeOnRead != 0;
    const float saved3DZoom = gSaved3DZoom;
    DocumentContext staged = *doc;
    staged.firstLayer = nullptr;
    staged.currentLayer = nullptr;
    staged.viewLayer = nullptr;
    // The copy is shallow, so staged.settings starts as the open document's own block. A merge
    // goes on sharing it, while a replacing read clears it to receive a new one. The later
    // comparisons with doc->settings tell whether there is a separate block to free or hand over.
    if (!merging) staged.settings = nullptr;
    if (merging) {
        // One temporary layer collects the objects of a merge, since ReadDesignLayer adds none in
        // that mode.
        staged.currentLayer = staged.firstLayer = CreateLayer("Untitled", 1, 1, nullptr);
    }
    gActiveDocument = &staged;
    bool complete = false;
    if (!merging || staged.firstLayer) {
        complete = ReadDesignSettings() && ReadDesignRecords();
    }
    // A design without a layer never replaces the open one.
    const bool keep =
        (complete || (gRecordsEndedEarly && StreamOk())) && staged.currentLayer != nullptr;
    if (keep && gDimensionsRegrouped) {
        for (LayerRecord* layer = staged.firstLayer; layer; layer = layer->next) {
            FreeMemberlessGroups(layer);
        }
    }
    gActiveDocument = doc;
    EndStreamFileBuffering();
    CloseHandle(file);
    gStreamFile = nullptr;
    ClearStreamError();

    if (!keep) {
        DiscardStagedLayers(&staged);
        if (staged.settings != doc->settings) std::free(staged.settings);
        if (doc->settings) UpdateDrawingScale(doc->settings);
        gSaved3DZoom = saved3DZoom;
    } else if (merging) {
        LayerRecord* to = DefaultTargetLayer();
        if (to) MoveLayerObjects(staged.firstLayer, to);
        DiscardStagedLayers(&staged);
    } else {
        while (doc->firstLayer) DeleteLayer(doc->firstLayer);
        // The layers change hands by pointer, so the local staged must not be discarded on this
        // path. The view layer is cleared because it could still name one of the layers just
        // deleted.
        doc->firstLayer = staged.firstLayer;
        doc->currentLayer = staged.currentLayer;
        doc->viewLayer = nullptr;
        if (staged.settings != doc->settings) {
            std::free(doc->settings);
            doc->settings = staged.settings;
        }
    }
    // A file that ended early leaves here with its records in place, but without the view switch
    // and the text-window pass.
    if (!complete) {
        ReportUnrecognizedFormat();
        return false;
    }
    if (!keep || !doc->currentLayer) return false;
    // The opened design shows in the 3D view.
    constexpr WPARAM kCmdView3D = 5179;
    if (!merging && gFrameWnd) SendMessage(gFrameWnd, WM_COMMAND, kCmdView3D, 0);
    // SendMessage returns after the command has been handled, so the text windows are hidden after
    // the view switch. Merges take this step too.
    ApplyToAllLayers(doc->firstLayer, 0, OpHideTextWindow, nullptr);
    return true;
}
