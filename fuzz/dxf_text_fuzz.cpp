// Feeds arbitrary bytes to the DXF text reader.
#include <cstdint>
#include <string>

#include "exchange/dxf_reader.h"
#include "fuzz/import_fixture.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The constructor sets the active document and view that the reader works on; the destructor
    // deletes the layers on each return below.
    FuzzDocument document;
    const std::string path = WriteScratchFile("dxf_text", ".dxf", data, size);
    if (path.empty()) return 0;
    OFSTRUCT opened;
    gDxfReadFile = OpenFile(path.c_str(), &opened, OF_READ);
    if (gDxfReadFile == HFILE_ERROR) return 0;
    ReadDxfFile();
    CloseHandle(reinterpret_cast<HANDLE>(INT_PTR(gDxfReadFile)));
    // The global would otherwise keep a closed handle into the next run.
    gDxfReadFile = HFILE_ERROR;
    return 0;
}
