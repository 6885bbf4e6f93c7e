// The filters through the file-level entries: DXF drawings walked onto the
// floor, pictures kept as picture frames, and what damaged files, a filter
// without ImportGr and an over-long path give.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "editing/segments.h"
#include "exchange/dxf_lines.h"
#include "import_fixture.h"
#include "model/camera.h"
#include "model/output_redirection.h"

namespace {

constexpr const char kProgramTitle[] = "Carvette";

// The size, and the colour of the top-left pixel, of a metafile's DIB record.
struct DibRecord {
    // Left at zero when the metafile has no DIB record, so a missing picture fails the size
    // checks.
    int width = 0, height = 0;
    COLORREF topLeft = 0;
};

// Walks the metafile's records and reads the bitmap out of META_STRETCHDIB. Its layout is taken to
// be 24 bits a pixel, with no colour table between header and rows.
DibRecord FindDib(HMETAFILE metafile) {
    DibRecord found;
    // A lambda passed as a plain callback cannot capture, so the result travels through the
    // LPARAM. Returning 1 keeps the enumeration going.
    EnumMetaFile(
        nullptr, metafile,
        [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM out) -> int {
            if (r->rdFunction != META_STRETCHDIB) return 1;
            auto* dib = reinterpret_cast<DibRecord*>(out);
            // Six bytes of record header, a 4-byte size and a 2-byte function, come before the
            // parameters. Another 22 bytes, the raster operation, the usage and eight 16-bit
            // coordinates, come before the bitmap header.
            const BYTE* p = reinterpret_cast<const BYTE*>(r) + 6;
            BITMAPINFOHEADER h;
            // Copied because the header may lie at an address that is not aligned for its 32-bit
            // fields.
            std::memcpy(&h, p + 22, sizeof h);
            dib->width = h.biWidth;
            dib->height = h.biHeight;
            // Rows are padded to a multiple of four bytes. For the 6-pixel pictures 18 bytes
            // become 20, so with four rows the top one starts 3 * 20 = 60 bytes after the header.
            const size_t stride = size_t((h.biWidth * 3 + 3) / 4 * 4);
            const BYTE* top = p + 22 + sizeof h + stride * size_t(h.biHeight - 1);  // rows run bottom-up
            // The bytes of a pixel are stored blue, green, red.
            dib->topLeft = RGB(top[2], top[1], top[0]);
            return 1;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class FilterTest : public ImportTest {
protected:
    // Binary mode keeps line ends and picture bytes exactly as given. The returned path goes
    // straight to an import entry.
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(FilterTest, DxfDrawingsComeOntoTheFloorUnmirroredWhateverTheirVersionAndLineEnds) {
    for (const char* name : {"drawing_r12_lf.dxf", "drawing_r12_crlf.dxf", "drawing_r2000_lf.dxf",
                             "drawing_r2000_crlf.dxf"}) {
        // A new watcher for each drawing, so that a box is blamed on the drawing that raised it.
        BoxWatcher boxes;
        ASSERT_TRUE(ImportDxfFile(Fixture(name).c_str())) << name;
        EXPECT_TRUE(boxes.shown.empty()) << name;
        const std::vector<ObjectRecord*> figures = Objects();
        ASSERT_EQ(figures.size(), 4u) << name;  // rectangle, line, circle, arc
        const ObjectRecord* rectangle = figures[0];
        EXPECT_TRUE(rectangle->closed) << name;
        // Four corners, and the first one again at the end to close the figure.
        ASSERT_EQ(rectangle->pointCount, 5u) << name;
        // DXF (10, 30) and (50, 50): y up becomes y down, along model z.
        ExpectNear3(rectangle->firstPoint, {10, 0, -30});
        // Two points on from the first corner is the opposite one.
        ExpectNear3(rectangle->firstPoint->next->next, {50, 0, -50});
        const ObjectRecord* line = figures[1];
        EXPECT_FALSE(line->closed);
        ExpectNear3(line->firstPoint, {0, 0, 0});
        ExpectNear3(line->firstPoint->next, {20, 0, -10});  // up the top view, as drawn
        EXPECT_TRUE(figures[2]->closed);                     // the circle
        EXPECT_FALSE(figures[3]->closed);                    // the arc, 350 to 10 degrees
        // The arc has its centre at (120, 40) and radius 10. At 350 degrees x is about 129.85 and
        // y about 38.26, which becomes z = -38.26. The tolerance leaves room for the curve's
        // approximation.
        ExpectNear3(figures[3]->firstPoint, {120 + 10 * std::cos(350 * M_PI / 180), 0,
                                             -10 * float(std::sin(350 * M_PI / 180)) - 40},
                    0.05f);
        for (const ObjectRecord* f : figures)
            for (const PointRecord* p = f->firstPoint; p; p = p->next) EXPECT_EQ(p->position[1], 0.0f) << name;
        // The figures are counted from the start of the layer, so the next drawing needs it empty.
        FreeLayerObjects(layer);
    }
}

TEST_F(FilterTest, RectangleThroughTheDxfExportComesBackAsItsFourEdges) {
    // The top view: view x is model x, view y is model z.
    SetupViewTransform(90.0f, 0.0f, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt], &gViewTrig[kTrigCosTurn],
                       &gViewTrig[kTrigSinTurn], 0);
    // With the centre at the origin and perspective off, the view coordinates equal the model's.
    // The corners can then be compared with no scale or offset in between.
    gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
    gPerspectiveOn = 0;
    const std::string path = PathOf("rectangle.dxf");
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written;
    // Written by hand around the drawn lines, since Draw3DLine adds just the line entities and the
    // import needs a complete section.
    const char head[] = "0\r\nSECTION\r\n2\r\nENTITIES\r\n", tail[] = "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    WriteFile(file, head, DWORD(std::strlen(head)), &written, nullptr);
    // While these three are set, Draw3DLine writes to the file. They are cleared before the handle
    // is closed, so that no later drawing uses it.
    gExportDxf2D = 1;
    gExportFormat = 2;
    gExportFile = file;
    // 40 wide and 30 deep, from z = -8 to 22: a mirrored, swapped or shifted axis would move a
    // corner. The fifth corner repeats the first, so that i + 1 closes the outline.
    const float corners[5][3] = {{12, 0, -8}, {52, 0, -8}, {52, 0, 22}, {12, 0, 22}, {12, 0, -8}};
    HDC viewDC = GetDC(gActiveDesignView);
    for (int i = 0; i < 4; ++i)
        Draw3DLine(viewDC, corners[i][0], corners[i][1], corners[i][2], corners[i + 1][0], corners[i + 1][1],
                   corners[i + 1][2], 1);
    ReleaseDC(gActiveDesignView, viewDC);
    gExportDxf2D = 0;
    gExportFormat = 0;
    gExportFile = nullptr;
    WriteFile(file, tail, DWORD(std::strlen(tail)), &written, nullptr);
    CloseHandle(file);

    BoxWatcher boxes;
    ASSERT_TRUE(ImportDxfFile(path.c_str())) << Read(path);
    const std::vector<ObjectRecord*> edges = Objects();
    // Separate lines in the file stay separate figures of two points each, in the order drawn.
    // They are not joined into a closed rectangle.
    ASSERT_EQ(edges.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(edges[size_t(i)]->pointCount, 2u);
        ExpectNear3(edges[size_t(i)]->firstPoint, {corners[i][0], 0, corners[i][2]});
        ExpectNear3(edges[size_t(i)]->firstPoint->next, {corners[i + 1][0], 0, corners[i + 1][2]});
    }
}

TEST_F(FilterTest, PicturesBecomePictureFramesAtTheirResolution) {
    struct Case {
        const char* fixture;
        bool (*entry)(const char*);
        // The resolution expected in the picture record's flags field. It also gives the scale of
        // the frame on the page.
        uint16_t unitsPerInch;
        // Left, top, right and bottom in the picture's own units. The plot is 1016 units to the
        // inch, so it is one inch wide and reaches half an inch above its origin.
        int32_t bounds[4];
        bool dib;
    } cases[] = {
        {"picture.bmp", ImportBmpFile, 96, {0, 0, 6, 4}, true},
        {"picture.gif", ImportGifFile, 72, {0, 0, 6, 4}, true},
        {"picture.tif", ImportTiffFile, 150, {0, 0, 6, 4}, true},
        {"picture.pcx", ImportPcxFile, 200, {0, 0, 6, 4}, true},
        {"picture8.pcx", ImportPcxFile, 100, {0, 0, 6, 4}, true},
        {"picture.eps", ImportEpsFile, 300, {0, 0, 6, 4}, true},
        {"plot.hpgl", ImportHpglFile, 1016, {0, -508, 1016, 0}, false},
    };
    for (const Case& c : cases) {
        BoxWatcher boxes;
        ASSERT_TRUE(c.entry(Fixture(c.fixture).c_str())) << c.fixture;
        EXPECT_TRUE(boxes.shown.empty()) << c.fixture;
        ASSERT_EQ(Objects().size(), 1u) << c.fixture;
        const ObjectRecord* frame = Objects()[0];
        EXPECT_EQ(frame->type, ObjPicture);
        const auto* picture = static_cast<const PictureObjectRecord*>(frame->typeData);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->kind, 8);
        EXPECT_EQ(picture->flags, c.unitsPerInch) << c.fixture;
        EXPECT_EQ(std::vector<int32_t>(picture->frame, picture->frame + 4),
                  std::vector<int32_t>(c.bounds, c.bounds + 4))
            << c.fixture;
        // Converts to 72 units an inch: 0.75 for a bitmap of 96 to the inch. For the plot, -508 *
        // 72 / 1016 puts the top at -36.
        const float scale = 72.0f / float(c.unitsPerInch);
        ExpectNear3(frame->firstPoint, {float(c.bounds[0]) * scale, float(c.bounds[1]) * scale, 0});
        if (c.dib) {
            const DibRecord dib = FindDib(picture->metafile);
            EXPECT_EQ(dib.width, 6) << c.fixture;
            EXPECT_EQ(dib.height, 4) << c.fixture;
            // The corner shows that rows are not upside down and that red and blue are not
            // exchanged.
            EXPECT_EQ(dib.topLeft, RGB(255, 0, 0)) << c.fixture;
        }
        FreeLayerObjects(layer);
    }
}

TEST_F(FilterTest, DamagedFilesGiveTheFilterCodesText) {
    const std::string bmp = Read(Fixture("picture.bmp")), gif = Read(Fixture("picture.gif"));
    const std::string pcx = Read(Fixture("picture.pcx")), tif = Read(Fixture("picture.tif"));
    const std::string dxf = Read(Fixture("drawing_r12_lf.dxf"));
    // Takes the string by value, so each case changes a copy of the good file. "huge.bmp"
    // overwrites the width at offset 18 with A0 86 01 00, which read low byte first is 100000.
    auto patched = [](std::string s, size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) s[at++] = char(b);
        return s;
    };
    const char* invalid = "This file contains invalid data.";
    const char* incomplete = "This file is incomplete.";
    const char* memory = "Not enough memory to complete this import.";
    // The files are good fixtures with one thing wrong: a changed signature, an early end or
    // enormous dimensions. Picture filters report under "Import Error", the DXF import under the
    // program's title. "odd.dxf" keeps everything up to the line end after ENTITIES and then has a
    // lone 0.
    struct Case {
        const char* name;
        std::string bytes;
        bool (*entry)(const char*);
        const char* caption;
        const char* text;
    } cases[] = {
        {"bad.bmp", "XM" + bmp.substr(2), ImportBmpFile, "Import Error", invalid},
        {"short.bmp", bmp.substr(0, 60), ImportBmpFile, "Import Error", incomplete},
        {"huge.bmp", patched(bmp, 18, {0xA0, 0x86, 0x01, 0x00}), ImportBmpFile, "Import Error", memory},
        {"bad.gif", "GIX" + gif.substr(3), ImportGifFile, "Import Error", invalid},
        {"short.gif", gif.substr(0, 40), ImportGifFile, "Import Error", incomplete},
        {"huge.gif", patched(gif, 6, {0x30, 0x75, 0x30, 0x75}), ImportGifFile, "Import Error", memory},
        {"bad.pcx", patched(pcx, 0, {0x0B}), ImportPcxFile, "Import Error", invalid},
        {"short.pcx", pcx.substr(0, 140), ImportPcxFile, "Import Error", incomplete},
        {"huge.pcx", patched(pcx, 8, {0x30, 0x75, 0x30, 0x75}), ImportPcxFile, "Import Error", memory},
        {"bad.tif", "XX" + tif.substr(2), ImportTiffFile, "Import Error", invalid},
        {"short.tif", tif.substr(0, 12), ImportTiffFile, "Import Error", incomplete},
        {"text.eps", "%!PS-Adobe-3.0 EPSF-3.0\n", ImportEpsFile, "Import Error", incomplete},
        {"empty.hpgl", "IN;SP1;", ImportHpglFile, "Import Error", incomplete},
        {"bad.dxf", "X\nLINE\n", ImportDxfFile, kProgramTitle, "An error occurred while attempting to read the file."},
        {"odd.dxf", dxf.substr(0, dxf.find("ENTITIES") + 9) + "0\n", ImportDxfFile, kProgramTitle,
         "A format error occurred while attempting to import the file.  The format of this file is not recognized."},
        {"huge.dxf", "0\nLINE\n10\n1e300\n20\n0\n11\n0\n21\n0\n", ImportDxfFile, kProgramTitle,
         "An error occurred while attempting to read the file."},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        BoxWatcher boxes;
        EXPECT_FALSE(c.entry(path.c_str())) << c.name;
        // One box and no more: an error must not be reported by the filter and again by its
        // caller.
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown[0].caption, c.caption) << c.name;
        // A part of the text is enough, as the box may say more around it.
        EXPECT_NE(boxes.shown[0].text.find(c.text), std::string::npos) << c.name << ": " << boxes.shown[0].text;
        // A failed import must leave nothing half read in the layer.
        EXPECT_TRUE(Objects().empty()) << c.name;
    }
}

TEST_F(FilterTest, MissingFilesLibrariesAndEntriesAndOverlongPaths) {
    const std::string picture = Fixture("picture.bmp");
    // One watcher for the whole test, so the counts add up: none after the silent failures, one
    // after the DXF import, two after the long path.
    BoxWatcher boxes;
    // A missing file: silent.
    EXPECT_FALSE(ImportBmpFile(PathOf("none.bmp").c_str()));
    EXPECT_FALSE(ImportDxfFile(PathOf("none.dxf").c_str()));
    // No library, or one without ImportGr: silent for pictures.
    EXPECT_FALSE(ImportCdrFile(picture.c_str()));
    EXPECT_FALSE(ImportDrwFile(picture.c_str()));
    // This library does load but does not export ImportGr. For pictures that is treated like a
    // missing one.
    EXPECT_FALSE(RunGraphicsImportFilter(picture.c_str(), gActiveDesignView, 1, "NOIMPORT.FLT"));
    EXPECT_TRUE(boxes.shown.empty());
    // The DXF import says it as for a missing DXF32.FLT.
    EXPECT_FALSE(RunDxfImportFilter(picture.c_str(), gActiveDesignView, 2, "NOIMPORT.FLT"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, kProgramTitle);
    EXPECT_NE(boxes.shown[0].text.find("There is not enough memory to complete the file import."), std::string::npos);

    // A path OpenFile would cut is refused before the filter runs.
    const std::string folder = PathOf(std::string(120, 'd').c_str());
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    // Fills the path up past the next multiple of 200. A folder path of 150 characters gets 50
    // letters, and with the slash and ".bmp" the whole is 205. The file name itself stays below
    // 255.
    const std::string longPath = folder + "/" + std::string(200 - folder.size() % 200, 'p') + ".bmp";
    ASSERT_GE(longPath.size(), 200u);
    // A good picture is copied there and opened once, so the refusal below can be due to nothing
    // but the length of its path.
    std::ofstream(longPath, std::ios::binary) << Read(picture);
    ASSERT_TRUE(std::ifstream(longPath).good());
    EXPECT_FALSE(ImportBmpFile(longPath.c_str()));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[1].text.find("Can't open this file."), std::string::npos);
    EXPECT_TRUE(Objects().empty());
}

}  // namespace
