// Feeds arbitrary bytes to the design reader: once as a design file opened
// from disk, once as the clipboard's record stream read by Paste.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/scratch_file.h"
#include "model/design_reader.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/settings.h"
#include "model/stream.h"

namespace {

void ClearDocument(DocumentContext* doc) {
    while (doc->firstLayer) DeleteLayer(doc->firstLayer);
    std::free(doc->settings);
    doc->settings = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DocumentContext doc = {};
    doc.undoAction = UndoNone;
    doc.settings = NewDesignSettings();
    if (!doc.settings) return 0;
    gActiveDocument = &doc;
    gMergeOnRead = 0;
    gShowFormatErrorBox = nullptr;

    const std::string path = WriteScratchFile("design_reader", ".zob", data, size);
    if (!path.empty()) {
        ReadDesignFile(path.c_str());
        gMergeOnRead = 1;
        if (!doc.currentLayer) AppendLayer(CreateLayer("Merge", 1, 1, nullptr));
        ReadDesignFile(path.c_str());
        gMergeOnRead = 0;
    }

    // The clipboard path reads whatever lies in the memory block.
    if (size > 0 && size < 0xFFFFFFFFu) {
        ReleaseStreamBuffer();
        gStreamBuffer = static_cast<uint8_t*>(std::malloc(size));
        if (gStreamBuffer) {
            std::memcpy(gStreamBuffer, data, size);
            gStreamBufferSize = static_cast<uint32_t>(size);
            gStreamMemoryMode = 1;
            gStreamOffset = 0;
            ClearStreamError();
            if (!doc.currentLayer) AppendLayer(CreateLayer("Paste", 1, 1, nullptr));
            ReadDesignRecords();
            gStreamMemoryMode = 0;
            gStreamOffset = 0;
            ClearStreamError();
        }
        ReleaseStreamBuffer();
    }

    ClearDocument(&doc);
    gActiveDocument = nullptr;
    return 0;
}
