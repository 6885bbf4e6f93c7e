// A scratch folder for a program started by a test: copies of the data
// files it starts with (the settings file and the splash), removed at the end.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

class ScratchDataFolder {
public:
    // A new folder under /tmp named by prefix; path() is empty when it could not be made.
    explicit ScratchDataFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (!mkdtemp(&pattern[0])) return;
        const std::string file = __FILE__;
        const std::string data = file.substr(0, file.rfind("/tests/support/")) + "/data";
        const std::string copy = "cp '" + data + "/Z!PREFS.INI' '" + data + "/Z!MD.ZSI' '" + pattern + "'";
        if (std::system(copy.c_str()) == 0) path_ = pattern;
        else std::system(("rm -rf '" + pattern + "'").c_str());
    }
    ~ScratchDataFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
