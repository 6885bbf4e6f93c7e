// The input of one fuzz run as a file, for readers that open files by name.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the bytes to a file of this process named after the target; returns
// its path, or "" when it cannot be written.
inline std::string WriteScratchFile(const char* target, const char* extension, const uint8_t* data,
                                    size_t size) {
    const std::string path = "/tmp/fuzz_" + std::string(target) + "_" + std::to_string(getpid()) + extension;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written ? path : "";
}
