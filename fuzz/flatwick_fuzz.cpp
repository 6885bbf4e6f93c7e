// Feeds arbitrary bytes to the Flatwick import.
#include <cstdint>
#include <string>

#include "exchange/flatwick_import.h"
#include "fuzz/import_fixture.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Declared before the path so that a document with a current layer exists throughout the
    // import and is torn down last.
    FuzzDocument document;
    const std::string path = WriteScratchFile("flatwick", ".qdw", data, size);
    if (!path.empty()) ImportFlatwickFile(path.c_str());
    return 0;
}
