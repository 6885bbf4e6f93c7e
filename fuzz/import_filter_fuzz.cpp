// Feeds arbitrary bytes to one import filter's ImportGr (the filter linked
// in; the target's name says which) and deletes the metafile it returns.
#include <cstdint>
#include <cstring>
#include <string>

#include "exchange/filter_interface.h"
#include "fuzz/scratch_file.h"

namespace {
std::string gTarget = "filter";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (*argc > 0) {
        const std::string self = (*argv)[0];
        gTarget = self.substr(self.rfind('/') + 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile(gTarget.c_str(), ".in", data, size);
    FilterFileSpec fileSpec = {};
    if (path.empty() || path.size() >= sizeof fileSpec.path) return 0;
    std::memcpy(fileSpec.path, path.c_str(), path.size() + 1);
    FilterPictureInfo picture = {};
    if (ImportGr(nullptr, &fileSpec, &picture, nullptr) == 0 && picture.metafile) DeleteMetaFile(picture.metafile);
    return 0;
}
