// Shared fixture of the kernel tests: a temporary folder that is the current
// directory for the length of a test.
#pragma once

#include "platform/win32.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The current directory belongs to the whole process, so these tests cannot run on parallel
// threads. A derived SetUp has to call this one before it uses root or relative paths.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd = cwd;
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/carvette-kernel-XXXXXX";
        // The call replaces the six X in place, so it needs the string's own writable buffer.
        ASSERT_NE(mkdtemp(&templ[0]), nullptr);
        char real[4096];
        // Links are resolved so that root equals what the system reports as the current directory;
        // tests compare the two as text.
        ASSERT_NE(realpath(templ.c_str(), real), nullptr);
        root = real;
        ASSERT_EQ(chdir(root.c_str()), 0);
    }

    void TearDown() override {
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
        // FTW_DEPTH visits the contents before their folder, since remove needs an empty one.
        // FTW_PHYS does not follow links, so the target of a link is not entered.
        nftw(root.c_str(), [](const char* path, const struct stat*, int, struct FTW*) {
            return std::remove(path);
        }, 16, FTW_DEPTH | FTW_PHYS);
    }

    static void MakeFolder(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

    static void WriteText(const std::string& path, const std::string& text) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    static std::string ReadText(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        // The marker keeps a missing file apart from an empty one.
        if (!f) return "<missing>";
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
        return text;
    }

    static bool Exists(const std::string& path) {
        struct stat st;
        // A dangling link counts as existing, because lstat looks at the link itself.
        return lstat(path.c_str(), &st) == 0;
    }

    std::string root;
    std::string savedCwd;
};
