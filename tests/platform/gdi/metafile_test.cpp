// Metafile DCs: records written, bits, enumeration, playback, and an independent reader.
#include "gdi_test_util.h"
#include "support/outside_programs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

const POINT kTriangle[] = {{10, 40}, {50, 45}, {30, 10}};

// The same drawing, on any DC.
void Draw(HDC dc) {
    // Shifts the picture by two right and three down: logical (5,5) lands on pixel (7,8). The
    // origin is left set, so a caller that reads pixels afterwards has to reset it.
    SetWindowOrgEx(dc, -2, -3, nullptr);
    SetBkMode(dc, TRANSPARENT);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 90, 200));
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x34, "Arial");
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldFont = SelectObject(dc, font);
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, 70, 5);
    LineTo(dc, 70, 50);
    Polygon(dc, kTriangle, 3);
    POINT zig[] = {{60, 55}, {65, 60}, {70, 55}, {75, 60}};
    Polyline(dc, zig, 4);
    Rectangle(dc, 55, 15, 68, 30);
    // Makes the ellipse depend on what lies beneath it, so a playback that lost the mode would
    // differ in pixels. The copy mode comes back before the text and frames.
    SetROP2(dc, R2_NOTXORPEN);
    Ellipse(dc, 52, 32, 66, 46);
    SetROP2(dc, R2_COPYPEN);
    SetTextColor(dc, RGB(0, 120, 0));
    TextOut(dc, 8, 52, "Lines", 5);
    RECT frame{40, 48, 52, 60}, fill{42, 50, 50, 58};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // Inverts the area just filled, so the result depends on the order of the two calls.
    InvertRect(dc, &fill);
    // The old objects go back in first, because a pen, brush or font should not be deleted while
    // selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
}

// Entry i of both lists describes the same record.
struct Seen {
    std::vector<WORD> functions;
    std::vector<std::vector<int16_t>> params;
};

// Enumeration callback that stores each record in the Seen passed through param. Returning 1 asks
// for the next record.
int CALLBACK Collect(HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) {
    auto* seen = reinterpret_cast<Seen*>(param);
    seen->functions.push_back(r->rdFunction);
    std::vector<int16_t> p;
    // rdSize counts 16-bit words and includes three for the size and function fields. A
    // META_MOVETO record has size 5 and so yields two parameters. Adding 3 to i, rather than
    // subtracting it from the unsigned size, keeps a size below 3 from wrapping to a huge count.
    for (DWORD i = 0; i + 3 < r->rdSize; ++i) p.push_back(int16_t(r->rdParm[i]));
    seen->params.push_back(p);
    return 1;
}

// Runs Draw once on a bitmap and once into a metafile, then plays the metafile on a second bitmap
// and compares the two.
TEST(Metafiles, PlayingBackDrawsTheSamePixelsAsDrawingDirectly) {
    Canvas direct(90, 70);
    Draw(direct.dc);
    // Draw leaves the origin at (-2,-3), and Pixels reads in logical coordinates, so without this
    // reset the picture would be read shifted.
    SetWindowOrgEx(direct.dc, 0, 0, nullptr);
    HDC meta = CreateMetaFile(nullptr);
    ASSERT_NE(meta, nullptr);
    Draw(meta);
    HMETAFILE mf = CloseMetaFile(meta);
    ASSERT_NE(mf, nullptr);
    Canvas played(90, 70);
    ASSERT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(DiffText(direct.Pixels(), played.Pixels(), 90), "");
    // Equal pictures prove little if both are blank, so a minimum of drawn pixels is required.
    EXPECT_GT(played.CountNot(RGB(255, 255, 255)), 200);
    // Playing leaves the DC's own state as it was.
    POINT org;
    GetWindowOrgEx(played.dc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_EQ(GetBkMode(played.dc), OPAQUE);
    DeleteMetaFile(mf);
}

TEST(Metafiles, RecordsCarryTheDocumentedParameters) {
    HDC meta = CreateMetaFile(nullptr);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    SelectObject(meta, pen);
    MoveToEx(meta, 11, 22, nullptr);
    LineTo(meta, 33, 44);
    Rectangle(meta, 1, 2, 3, 4);
    POINT pts[] = {{5, 6}, {7, 8}, {9, 10}};
    Polygon(meta, pts, 3);
    // Recorded as the final META_DELETEOBJECT, since the pen was selected into the open metafile.
    DeleteObject(pen);
    HMETAFILE mf = CloseMetaFile(meta);
    Seen seen;
    Canvas cv(4, 4);
    ASSERT_TRUE(EnumMetaFile(cv.dc, mf, Collect, LPARAM(&seen)));
    std::vector<WORD> expect = {META_CREATEPENINDIRECT, META_SELECTOBJECT, META_MOVETO, META_LINETO,
                                META_RECTANGLE,         META_POLYGON,      META_DELETEOBJECT};
    // Has to stop the test on a mismatch, because the checks below index params by position.
    ASSERT_EQ(seen.functions, expect);
    // Style, then width as a point (1, 0), then the colour split into words: RGB(1, 2, 3) is
    // 0x00030201, low word first.
    EXPECT_EQ(seen.params[0], (std::vector<int16_t>{PS_DOT, 1, 0, 0x0201, 0x0003}));
    // Coordinates are stored in reverse of the call's argument order, y before x.
    EXPECT_EQ(seen.params[2], (std::vector<int16_t>{22, 11}));
    EXPECT_EQ(seen.params[3], (std::vector<int16_t>{44, 33}));
    // Bottom, right, top, left.
    EXPECT_EQ(seen.params[4], (std::vector<int16_t>{4, 3, 2, 1}));
    // Polygons keep x before y, after a leading point count.
    EXPECT_EQ(seen.params[5], (std::vector<int16_t>{3, 5, 6, 7, 8, 9, 10}));
    // The slot in the metafile's object table; the pen is the first object and takes slot 0.
    EXPECT_EQ(seen.params[6], (std::vector<int16_t>{0}));

    // The bits: size first, then the copy; a header of 9 words and an end record.
    UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    ASSERT_GT(size, sizeof(METAHEADER));
    std::vector<BYTE> bits(size);
    EXPECT_EQ(GetMetaFileBitsEx(mf, size, bits.data()), size);
    METAHEADER h;
    std::memcpy(&h, bits.data(), sizeof h);
    EXPECT_EQ(h.mtType, 1);
    EXPECT_EQ(h.mtHeaderSize, 9);
    EXPECT_EQ(h.mtVersion, 0x0300);
    // mtSize counts words, the API counts bytes.
    EXPECT_EQ(h.mtSize * 2, size);
    // The table needs room for one object, the pen.
    EXPECT_EQ(h.mtNoObjects, 1);
    // A size of 3 words in little-endian order, then function 0.
    const BYTE eof[6] = {3, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&bits[size - 6], eof, 6), 0);
    // Round trip: a metafile rebuilt from the bytes must list the same records.
    HMETAFILE back = SetMetaFileBitsEx(size, bits.data());
    ASSERT_NE(back, nullptr);
    Seen again;
    EnumMetaFile(cv.dc, back, Collect, LPARAM(&again));
    EXPECT_EQ(again.functions, expect);
    HMETAFILE copy = CopyMetaFile(mf, nullptr);
    EXPECT_EQ(GetMetaFileBitsEx(copy, 0, nullptr), size);
    DeleteMetaFile(copy);
    DeleteMetaFile(back);
    DeleteMetaFile(mf);
}

// Covers two kinds of damage caught at different stages: a length that contradicts the header is
// refused when the metafile is made, while a bad record size passes there and fails on
// enumeration.
TEST(Metafiles, DamagedBitsAreRefused) {
    HDC meta = CreateMetaFile(nullptr);
    MoveToEx(meta, 1, 1, nullptr);
    HMETAFILE mf = CloseMetaFile(meta);
    std::vector<BYTE> bits(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, UINT(bits.size()), bits.data());
    EXPECT_EQ(SetMetaFileBitsEx(UINT(bits.size() - 2), bits.data()), nullptr);  // shorter than its header says
    std::vector<BYTE> bad = bits;
    // The header takes 9 words, 18 bytes, so byte 18 starts the first record's size. Its low word
    // becomes 0xFFFF, or 65535 words.
    bad[18] = 0xFF;  // first record claims to run past the end
    bad[19] = 0xFF;
    HMETAFILE damaged = SetMetaFileBitsEx(UINT(bad.size()), bad.data());
    ASSERT_NE(damaged, nullptr);
    Canvas cv(4, 4);
    Seen seen;
    EXPECT_FALSE(EnumMetaFile(cv.dc, damaged, Collect, LPARAM(&seen)));
    // The size is checked before the callback gets the record.
    EXPECT_TRUE(seen.functions.empty());
    DeleteMetaFile(damaged);
    DeleteMetaFile(mf);
}

TEST(Metafiles, PixelsAreRecordedAsOneDibBlit) {
    Canvas src(6, 4, RGB(10, 20, 30));
    // Marks the bottom right corner of the source, so a flipped or shifted image would be noticed.
    SetPixel(src.dc, 5, 3, RGB(250, 0, 0));
    HDC meta = CreateMetaFile(nullptr);
    BitBlt(meta, 2, 1, 6, 4, src.dc, 0, 0, SRCCOPY);
    HMETAFILE mf = CloseMetaFile(meta);
    Canvas cv(10, 8);
    Seen seen;
    EnumMetaFile(cv.dc, mf, Collect, LPARAM(&seen));
    EXPECT_EQ(seen.functions, std::vector<WORD>{META_STRETCHDIB});
    PlayMetaFile(cv.dc, mf);
    EXPECT_EQ(GetPixel(cv.dc, 2, 1), RGB(10, 20, 30));
    // Source (5,3) plus the target offset (2,1). The next check, one pixel further right, lies
    // outside the 6 by 4 block and must stay white.
    EXPECT_EQ(GetPixel(cv.dc, 7, 4), RGB(250, 0, 0));
    EXPECT_EQ(GetPixel(cv.dc, 8, 4), RGB(255, 255, 255));
    DeleteMetaFile(mf);
}

TEST(Metafiles, AnIndependentReaderAcceptsAMetafileFile) {
    REQUIRE_PROGRAM("wmf2svg", "libwmf-bin");
    // The reader draws text with these fonts and writes nothing without them.
    REQUIRE_FILE("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", "fonts-urw-base35");
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/carvette-wmf-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string wmf = std::string(dir) + "/lines.wmf";
    // Given a file name, the metafile is written to disk.
    HDC meta = CreateMetaFile(wmf.c_str());
    SetWindowExtEx(meta, 200, 100, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(meta, pen);
    MoveToEx(meta, 10, 20, nullptr);
    LineTo(meta, 190, 20);
    MoveToEx(meta, 10, 80, nullptr);
    LineTo(meta, 190, 80);
    POINT tri[] = {{50, 30}, {150, 30}, {100, 70}};
    Polygon(meta, tri, 3);
    TextOut(meta, 20, 40, "Carvette", 8);
    DeleteObject(pen);
    HMETAFILE mf = CloseMetaFile(meta);
    ASSERT_NE(mf, nullptr);
    // Frees the handle; the file on disk stays for the reader.
    DeleteMetaFile(mf);
    // Sends the SVG to the pipe, with error messages mixed in so that a failed check shows them.
    std::string svg = Capture("wmf2svg -o /dev/stdout '" + wmf + "' 2>&1");
    EXPECT_NE(svg.find("<svg"), std::string::npos) << svg;
    EXPECT_NE(svg.find("Carvette"), std::string::npos) << svg;
    // Both lines as the reader places them (relative to the picture's bounds): 180 long, 60 apart.
    std::vector<double> ys;
    size_t at = 0;
    while ((at = svg.find("<line", at)) != std::string::npos) {
        double x1, y1, x2, y2;
        // Matches with all four coordinates present count as lines; other elements that begin with
        // the same letters are passed over.
        if (std::sscanf(svg.c_str() + at, "<line x1=\"%lf\" y1=\"%lf\" x2=\"%lf\" y2=\"%lf\"", &x1, &y1, &x2, &y2) == 4) {
            EXPECT_DOUBLE_EQ(y1, y2);
            // Both lines run from x = 10 to x = 190. Lengths and distances are compared because
            // the reader moves the picture's origin.
            EXPECT_DOUBLE_EQ(x2 - x1, 180.0);
            ys.push_back(y1);
        }
        // Steps past this match, or find would return the same position forever.
        ++at;
    }
    if (std::getenv("GDI_SHOW_SVG")) std::fputs(svg.c_str(), stdout);
    // Two entries are needed before the subtraction below, which expects 80 - 20 = 60.
    ASSERT_EQ(ys.size(), 2u) << svg;
    EXPECT_DOUBLE_EQ(ys[1] - ys[0], 60.0);
    EXPECT_NE(svg.find("<polygon"), std::string::npos) << svg;
    // The file goes first, since rmdir removes empty folders alone.
    std::remove(wmf.c_str());
    rmdir(dir);
}

}  // namespace
