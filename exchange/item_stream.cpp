/*
 * Lends the global design stream to one file and holds the parsing steps two readers share. Open
 * saves the previous stream handle and mode, and Close puts them back, so reads must nest
 * properly. The helpers report trouble through gStreamError, which lets callers do several reads
 * and test once.
 */
#include "exchange/item_stream.h"

#include "model/stream.h"

bool ItemFileReader::Open(const char* path) {
    // Gives back an earlier stream first; otherwise the reader's own handle would be saved as the
    // previous one.
    Close();
    if (!path) return false;
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) return false;
    file_ = file;
    savedFile_ = gStreamFile;
    savedMode_ = gStreamMemoryMode;
    gStreamFile = file;
    gStreamMemoryMode = 0;
    ClearStreamError();
    BeginStreamFileBuffering();
    return true;
}

void ItemFileReader::Close() {
    // Makes a second Close harmless, as when the destructor follows an explicit call.
    if (!file_) return;
    // Buffering ends while the handle is still open and still the current stream.
    EndStreamFileBuffering();
    ClearStreamError();
    CloseHandle(file_);
    gStreamFile = savedFile_;
    gStreamMemoryMode = savedMode_;
    file_ = nullptr;
}

void ItemFileReader::RemoveAdded() {
    for (ObjectRecord* object : added_) FreeObject(object);
    added_.clear();
}

bool ItemCountFits(uint32_t count, uint32_t size) {
    // The product needs 64 bits: 100,000,000 records of 53 bytes are 5,300,000,000, which would
    // wrap to 1,005,032,704 in 32 bits.
    if (gStreamError || uint64_t(count) * size > GetStreamRemaining()) {
        gStreamError = 1;
        return false;
    }
    return true;
}

bool SkipItemBytes(uint32_t count) { return SkipStreamBytes(count); }

ObjectRecord* CreateItemObject(LayerRecord* layer) {
    static const uint16_t kWhite[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    static const uint16_t kBlack[3] = {0, 0, 0};
    static const float kNoBox[4] = {0, 0, 0, 0};
    return CreateObject(0, 0, 0, kWhite, kBlack, 1.0f, 6, 0, kNoBox, nullptr, nullptr, nullptr, layer, nullptr);
}

bool ReadItemHeaderFields(ObjectRecord* object) {
    ReadStreamU16(&object->type);
    ReadStreamU8(&object->closed);
    ReadStreamU8(&object->flag);
    for (uint16_t* colour : {object->colourA, object->colourB, object->colourC})
        for (int i = 0; i < 3; ++i) ReadStreamU16(&colour[i]);
    ReadStreamFloat(&object->lineWidth);
    ReadStreamU16(&object->lineStyle);
    ReadStreamU16(&object->pattern);
    return !gStreamError;
}

void SetItemCounts(ObjectRecord* object, uint16_t outlines) {
    uint32_t points = 0;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) ++points;
    object->pointCount = points;
    // With 2 outlines, 8 points keep the 2 but 7 points give 1. Zero outlines stay zero and are
    // tested first to avoid dividing by zero.
    object->outlineCount = outlines && points % outlines ? 1 : outlines;
}
