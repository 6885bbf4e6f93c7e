// Feeds arbitrary bytes to the private-profile (INI) reader: every section
// and key it lists is read as a string and a number, then one entry is
// rewritten and one section removed, which parses and saves the text again.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "platform/win32.h"

namespace {

// The null-separated names of a list read into a buffer of the given size.
std::vector<std::string> Names(const char* buffer, DWORD length) {
    std::vector<std::string> names;
    for (DWORD at = 0; at < length;) {
        std::string name(buffer + at);
        if (name.empty()) break;
        at += DWORD(name.size()) + 1;
        names.push_back(name);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("profile", ".ini", data, size);
    if (path.empty()) return 0;
    const char* file = path.c_str();

    char small[8];
    GetPrivateProfileString(nullptr, nullptr, "", small, sizeof small, file);
    static char buffer[1 << 16];
    DWORD length = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, file);
    const std::vector<std::string> sections = Names(buffer, length);
    std::string lastSection, lastKey;
    for (const std::string& section : sections) {
        length = GetPrivateProfileString(section.c_str(), nullptr, "", buffer, sizeof buffer, file);
        for (const std::string& key : Names(buffer, length)) {
            GetPrivateProfileString(section.c_str(), key.c_str(), "default ", small, sizeof small, file);
            GetPrivateProfileInt(section.c_str(), key.c_str(), -1, file);
            lastKey = key;
        }
        lastSection = section;
    }
    if (!lastSection.empty()) {
        WritePrivateProfileString(lastSection.c_str(), lastKey.empty() ? "Key" : lastKey.c_str(), "1", file);
        WritePrivateProfileString(lastSection.c_str(), "Added", "2", file);
        WritePrivateProfileString(sections.front().c_str(), nullptr, nullptr, file);
    }
    WritePrivateProfileString("New", "Key", "3", file);
    std::remove(file);
    return 0;
}
