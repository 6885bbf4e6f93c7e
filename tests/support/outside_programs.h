// Outside programs and data files some tests use. Each check names the Debian
// package that provides what is missing; deps.sh installs all of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// What a shell command writes to its standard output; empty when it cannot be run.
inline std::string CaptureOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline bool IsExecutableFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

// "" when program is on PATH; otherwise one line naming the package.
inline std::string MissingProgram(const char* program, const char* package) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path && *path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (end > start && IsExecutableFile(std::filesystem::path(dirs.substr(start, end - start)) / program))
            return "";
        start = end + 1;
    }
    return std::string(program) + " is missing: install the Debian package " + package + " (./deps.sh)";
}

// "" when the file exists; otherwise one line naming the package.
inline std::string MissingFile(const char* file, const char* package) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) return "";
    return std::string(file) + " is missing: install the Debian package " + package + " (./deps.sh)";
}

// Fails the test (from its body or SetUp) when the program is not installed.
#define REQUIRE_PROGRAM(program, package)                                      \
    do {                                                                       \
        const std::string missing_ = MissingProgram(program, package);         \
        if (!missing_.empty()) GTEST_FAIL() << missing_;                       \
    } while (0)

#define REQUIRE_FILE(file, package)                                            \
    do {                                                                       \
        const std::string missing_ = MissingFile(file, package);               \
        if (!missing_.empty()) GTEST_FAIL() << missing_;                       \
    } while (0)
