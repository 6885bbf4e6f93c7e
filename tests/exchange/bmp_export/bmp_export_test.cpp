// The BMP writer, the rendered image exports and prints with their hand-off to
// the print manager, and the wire-frame BMP export.
#include "exchange/bmp_export/bmp_export_fixture.h"

#include <sys/resource.h>

#include <csignal>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// A scratch folder outside any fixture.
struct Scratch {
    std::string path;
    Scratch() {
        char tmpl[] = "/tmp/carvette-bmp-XXXXXX";
        path = mkdtemp(tmpl) ? tmpl : "";
    }
    ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// Rows of 301 x 200 pixels, each (x, row, 7) as blue, green, red.
std::vector<uint8_t> PatternRows(BITMAPINFOHEADER* info) {
    FillBmpInfoHeader(info, 301, 200, 2952);
    std::vector<uint8_t> rows(info->biSizeImage, 0);
    for (int row = 0; row < 200; ++row)
        for (int x = 0; x < 301; ++x) {
            uint8_t* p = &rows[BmpRowStride(301) * size_t(row) + size_t(x) * 3];
            p[0] = uint8_t(x), p[1] = uint8_t(row), p[2] = 7;
        }
    return rows;
}

TEST(BmpWriter, LaysOutHeadersAndPaddedBottomUpRows) {
    REQUIRE_FILE("/usr/lib/python3/dist-packages/PIL/Image.py", "python3-pil");
    Scratch scratch;
    BITMAPINFOHEADER info;
    std::vector<uint8_t> rows = PatternRows(&info);
    const std::string path = scratch.path + "/image.bmp";
    ASSERT_TRUE(WriteBmpFile(path.c_str(), info, rows.data()));
    const std::vector<uint8_t> file = ReadAll(path);
    ASSERT_EQ(file.size(), 180854u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 6), 0u);  // both reserved words
    const BmpFields f = Fields(file);
    EXPECT_EQ(f.fileSize, 180854u);
    EXPECT_EQ(f.offset, 54u);
    EXPECT_EQ(f.headerSize, 40u);
    EXPECT_EQ(f.width, 301u);
    EXPECT_EQ(f.height, 200u);
    EXPECT_EQ(f.planesAndBits, 1u | 24u << 16);
    EXPECT_EQ(f.compression, 0u);
    EXPECT_EQ(f.imageSize, 180800u);  // a stride of 904
    EXPECT_EQ(f.xRes, 2952u);
    EXPECT_EQ(f.yRes, 2952u);
    EXPECT_EQ(f.colours, 0u);
    EXPECT_EQ(f.important, 0u);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), file.begin() + 54));
    // The bottom row first: the top-left pixel is row 199's first.
    EXPECT_EQ(PilReads(path, 0, 0), "BMP 301 200 7,199,0");
    EXPECT_EQ(PilReads(path, 300, 199), "BMP 301 200 7,0,44");
}

// A write that fails part way (the file size limit) keeps the old file.
TEST(BmpWriter, AFailedWriteKeepsTheOldFile) {
    Scratch scratch;
    const std::string path = scratch.path + "/image.bmp";
    { std::ofstream(path) << "old image"; }
    BITMAPINFOHEADER info;
    std::vector<uint8_t> rows = PatternRows(&info);
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteBmpFile(path.c_str(), info, rows.data());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    const std::vector<uint8_t> kept = ReadAll(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old image");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path), std::filesystem::directory_iterator()),
              1);
}

class RenderedExport : public ImageOutput {};

// The image is the view rendered on white without the grid, whatever the
// design shows, in BGR rows bottom first with zero padding.
TEST_F(RenderedExport, IsTheViewRenderedOnWhiteWithoutTheGrid) {
    SizeView(301, 200);
    AddFace(-40, -30, 60, 50);
    SetBackdrop(0, 0, 0xFFFF);
    settings->gridVisible = 0;
    Render();
    const std::vector<uint32_t> onBlue = Frame();
    SetBackdrop(0xFFFF, 0xFFFF, 0xFFFF);
    Render();
    const std::vector<uint32_t> expected = Frame();
    ASSERT_NE(onBlue, expected);

    SetBackdrop(0, 0, 0xFFFF);
    settings->gridVisible = 1;
    gFinalQualityPasses = 4;
    const std::string path = dir + "/Untitled.BMP";
    ExportImage(5377, path);
    const std::vector<uint8_t> file = ReadAll(path);
    ASSERT_EQ(file.size(), 180854u);
    const BmpFields f = Fields(file);
    EXPECT_EQ(f.width, 301u);
    EXPECT_EQ(f.height, 200u);
    EXPECT_EQ(f.imageSize, 180800u);
    EXPECT_EQ(f.xRes, 2952u);
    EXPECT_EQ(f.yRes, 2952u);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 301; ++x)
            if (FilePixel(file, x, y) != At(expected, x, y) && wrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << Hex(FilePixel(file, x, y)) << " instead of "
                              << Hex(At(expected, x, y));
        const size_t pad = 54 + 904 * size_t(y) + 903;
        EXPECT_EQ(file[pad], 0) << "row " << y;
    }
    EXPECT_EQ(wrong, 0);
    // Low quality leaves the passes alone; the design's own state comes back.
    EXPECT_EQ(gFinalQualityPasses, 4);
    EXPECT_EQ(gFinalQuality, 0);
    EXPECT_EQ(settings->gridVisible, 1);
    EXPECT_EQ(settings->backgroundColour[0], 0);
    EXPECT_EQ(settings->backgroundColour[2], 0xFFFF);
    RECT parked;
    GetWindowRect(gRenderWnd, &parked);
    MapWindowPoints(nullptr, GetParent(gRenderWnd), reinterpret_cast<POINT*>(&parked), 2);
    EXPECT_EQ(parked.left, 10000);  // the view shows the ordinary render again
}

// The three Final Quality commands average jittered passes, which blend the
// face's edges into the backdrop; the pass count is put back.
TEST_F(RenderedExport, FinalQualitiesBlendTheEdgesAndKeepThePassCount) {
    AddFace(-40.3f, -30.6f, 60.4f, 50.2f);
    const std::string path = dir + "/Untitled.BMP";
    auto colours = [&] {
        const std::vector<uint8_t> file = ReadAll(path);
        std::vector<uint32_t> seen;
        for (int y = 0; y < int(Le32(file, 22)); ++y)
            for (int x = 0; x < int(Le32(file, 18)); ++x) {
                const uint32_t p = FilePixel(file, x, y);
                if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
            }
        return seen;
    };
    gFinalQualityPasses = 4;
    ExportImage(5377, path);
    EXPECT_EQ(colours().size(), 2u);  // backdrop and face
    for (uint16_t quality : {5378, 5379, 5380}) {
        SCOPED_TRACE(quality);
        gFinalQualityPasses = 4;
        ExportImage(quality, path);
        EXPECT_GT(colours().size(), 2u);
        EXPECT_EQ(gFinalQualityPasses, 4);
        EXPECT_EQ(gFinalQuality, 0);
    }
}

// The print: "PRINT3D.BMP" in the working directory, then the print manager
// found beside the editor, started without arguments in that directory; a
// working directory named like the editor does not start the editor.
class RenderedPrint : public ImageOutput {
protected:
    std::string programs, keptProgramFolder;
    void SetUp() override {
        ImageOutput::SetUp();
        if (HasFatalFailure()) return;
        keptProgramFolder = PlatformProgramFolder();
        programs = dir + "/programs";
        mkdir(programs.c_str(), 0755);
        PlatformSetProgramFolder(programs.c_str());
        Script("Moldrix", "touch \"$HOME_DIR/editor-started\"\n");
    }
    void TearDown() override {
        PlatformSetProgramFolder(keptProgramFolder.c_str());
        ImageOutput::TearDown();
    }
    void Script(const std::string& name, const std::string& body) {
        const std::string path = programs + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nHOME_DIR='" << dir << "'\n" << body;
        ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    }
    void StubPrintManager() { Script("Papyrel", "{ pwd; echo \"$#\"; } > started.tmp\nmv started.tmp started.txt\n"); }
    // Moves the working directory to folder (relative to the fixture's).
    void WorkIn(const std::string& folder) {
        const std::string path = folder.empty() ? dir : dir + "/" + folder;
        mkdir(path.c_str(), 0755);
        ASSERT_EQ(chdir(path.c_str()), 0);
        TakeWorkingDirectory();
    }
    static std::string WaitForText(const std::string& path) {
        for (int i = 0; i < 500 && !Exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::vector<uint8_t> text = ReadAll(path);
        return std::string(text.begin(), text.end());
    }
    static void Print() {
        gImageToPath = 0;
        OutputRenderedImage(0, 0, 5377, nullptr);
        Pump();
    }
};

TEST_F(RenderedPrint, WritesPrint3dAndStartsThePrintManagerInTheWorkingDirectory) {
    StubPrintManager();
    AddFace(-40, -30, 60, 50);
    const SIZE view = ViewSize();
    const size_t fileSize = 54 + BmpRowStride(view.cx) * size_t(view.cy);
    for (const char* folder : {"", "Moldrix x"}) {
        SCOPED_TRACE(std::string("working directory '") + folder + "'");
        WorkIn(folder);
        const std::string wd = gWorkingDir;
        std::ofstream(wd + "/PRINT3D.BMP") << std::string(fileSize + 5000, 'x');  // a longer old file
        Print();
        EXPECT_EQ(WaitForText(wd + "/started.txt"), wd + "\n0\n");
        EXPECT_EQ(ReadAll(wd + "/PRINT3D.BMP").size(), fileSize);
        EXPECT_EQ(gAnswer.shown, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Exists(dir + "/editor-started"));
}

// Each failure says so in its box; the print manager starts only on a file
// written whole.
TEST_F(RenderedPrint, FailuresShowTheirBoxAndStartNoPrintManagerOnAFileNotWritten) {
    AddFace(-40, -30, 60, 50);
    struct Case {
        const char* name;
        bool printManager, folderForFile, noContext;
        const char* caption;
        const char* text;
        bool fileWritten, started;
    } cases[] = {
        {"file cannot be created", true, true, false, "Carvette", kRenderFileError, false, false},
        {"no print manager", false, false, false, kPrintManagerMissingTitle, kPrintManagerMissing, true, false},
        {"no OpenGL context", true, false, true, "Carvette", kRenderMemoryError, false, false},
    };
    std::snprintf(gAppTitle, sizeof gAppTitle, "%s", "Carvette");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf '" + dir + "/PRINT3D.BMP' '" + dir + "/started.txt' '" + programs + "/Papyrel'").c_str());
        if (c.printManager) StubPrintManager();
        if (c.folderForFile) mkdir((dir + "/PRINT3D.BMP").c_str(), 0755);
        HGLRC context = gGLContext;
        if (c.noContext) gGLContext = nullptr;
        gAnswer = BoxAnswer();
        Answer({VK_RETURN});
        Print();
        gGLContext = context;
        EXPECT_EQ(gAnswer.shown, 1);
        EXPECT_EQ(gAnswer.caption, c.caption);
        EXPECT_TRUE(Said(c.text));
        struct stat st;
        EXPECT_EQ(stat((dir + "/PRINT3D.BMP").c_str(), &st) == 0 && S_ISREG(st.st_mode), c.fileWritten);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_FALSE(Exists(dir + "/started.txt"));
    }
}

// In the wire-frame style the print commands print the wire frame instead.
TEST_F(RenderedPrint, TheWireFrameStylePrintsTheWireFrameInstead) {
    StubPrintManager();
    settings->renderStyle = 1;
    gAnswer = BoxAnswer();
    Answer({VK_ESCAPE});  // the Print dialog
    Command(5377);
    Pump();
    EXPECT_EQ(gAnswer.caption, "Print");
    EXPECT_FALSE(Exists(dir + "/PRINT3D.BMP"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Exists(dir + "/started.txt"));
}

}  // namespace
