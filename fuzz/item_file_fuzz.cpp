// Feeds arbitrary bytes to the item reader, merging into the current layer
// and into a preview layer.
#include <cstdint>
#include <string>

#include "exchange/item_files.h"
#include "fuzz/import_fixture.h"
#include "fuzz/scratch_file.h"
#include "model/design_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDocument document;
    const std::string path = WriteScratchFile("item_file", ".zob", data, size);
    if (path.empty()) return 0;
    gMergeOnRead = 1;
    ReadDesignItemFile(path.c_str());
    gMergeOnRead = 0;
    gPreviewLayer = CreateLayer("Preview", 1, 1, nullptr);
    gReadIntoPreview = 1;
    ReadDesignItemFile(path.c_str());
    gReadIntoPreview = 0;
    FreeLayerObjects(gPreviewLayer);
    std::free(gPreviewLayer);
    gPreviewLayer = nullptr;
    return 0;
}
