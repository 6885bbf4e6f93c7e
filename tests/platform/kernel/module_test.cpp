/*
 * Checks that LoadLibrary loads only from the program folder and that GetProcAddress and
 * FreeLibrary refuse handles that are not loaded libraries. SetUp copies a real system library
 * into that folder, puts a second copy outside and sets the program folder, which the loads then
 * depend on. The last test checks how the program folder itself is found.
 */
#include "kernel_test_support.h"

#include "platform/internal/kernel.h"

#include <dlfcn.h>

#include <fstream>

namespace {

// A real shared library of the system, copied in as a filter library.
std::string SystemLibraryPath() {
    void* libm = dlopen("libm.so.6", RTLD_NOW);
    if (!libm) return std::string();
    Dl_info info;
    // The address of a known function lets dladdr name the file the library was loaded from. An
    // empty result tells SetUp that there is nothing to copy.
    void* cosine = dlsym(libm, "cos");
    if (!cosine || !dladdr(cosine, &info) || !info.dli_fname) return std::string();
    return info.dli_fname;
}

class LoadLibraryTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        library = SystemLibraryPath();
        ASSERT_FALSE(library.empty());
        MakeFolder("prog");
        // Must exist for the refused names: one climbs out through it, the other names the folder
        // itself.
        MakeFolder("prog/Filters");
        Copy(library, root + "/prog/BMP.FLT");
        Copy(library, root + "/outside.flt");
        // The link target is relative to prog, so it leads to root/outside.flt.
        ASSERT_EQ(symlink("../outside.flt", (root + "/prog/link.flt").c_str()), 0);
        PlatformSetProgramFolder((root + "/prog").c_str());
    }
    static void Copy(const std::string& from, const std::string& to) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary);
        out << in.rdbuf();
        ASSERT_TRUE(out.good()) << to;
    }
    std::string library;
};

TEST_F(LoadLibraryTest, LoadsFromTheProgramFolderAndFindsEntryPoints) {
    HMODULE filter = LoadLibrary("bmp.flt");
    ASSERT_NE(filter, nullptr);
    FARPROC entry = GetProcAddress(filter, "cos");
    ASSERT_NE(entry, nullptr);
    // The cast gives the entry its true signature before the call; cos(0) is exactly 1.
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(reinterpret_cast<void*>(entry))(0.0), 1.0);
    // A missing entry point is a null result, not a crash.
    EXPECT_EQ(GetProcAddress(filter, "ImportGr"), nullptr);
    EXPECT_EQ(GetProcAddress(filter, nullptr), nullptr);

    EXPECT_EQ(LoadLibrary((root + "\\PROG\\BMP.FLT").c_str()), nullptr);  // folder spelled wrongly
    HMODULE again = LoadLibrary((root + "\\prog\\Bmp.Flt").c_str());
    // A second load returns the same handle and adds a reference, so two FreeLibrary calls succeed
    // and the third fails.
    EXPECT_EQ(again, filter);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(filter));
    EXPECT_FALSE(FreeLibrary(filter));
    EXPECT_EQ(GetProcAddress(filter, "cos"), nullptr);
}

TEST_F(LoadLibraryTest, RefusesLibrariesOutsideTheProgramFolder) {
    // The copies outside are loadable libraries, so they can be refused only for where they lie.
    const std::string refused[] = {
        "..\\outside.flt",
        "Filters/../../outside.flt",
        root + "/outside.flt",
        library,
        "link.flt",  // a link that leads out of the folder
        "missing.flt",
        "Filters",
        "",
    };
    for (const std::string& name : refused) {
        EXPECT_EQ(LoadLibrary(name.c_str()), nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND)) << name;
    }
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    // Garbage is not a module handle.
    int local = 0;
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&local), "cos"), nullptr);
    EXPECT_EQ(GetProcAddress(PlatformProgramInstance(), "cos"), nullptr);
}

TEST(ProgramFolder, IsTheRunningExecutablesFolder) {
    // The argument must lose against /proc/self/exe, which the test reads for itself below.
    PlatformStartProgram("ignored-when-proc-is-readable");
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink writes no null, which is why one byte of the buffer was held back.
    exe[n] = '\0';
    std::string path(exe);
    EXPECT_EQ(PlatformProgramFolder(), path.substr(0, path.rfind('/')));
    EXPECT_NE(PlatformProgramInstance(), nullptr);
}

}  // namespace
