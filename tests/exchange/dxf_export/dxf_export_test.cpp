// The DXF export: its templates, the LINE records of the wire frame, the file
// replaced only when written whole, numbers in any locale, and what ezdxf
// reads back; the records of the formats nothing selects and the model walker.
#include <sys/resource.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "editing/segments.h"
#include "export_fixture.h"

namespace {

// Cuts only at CR LF pairs, so a lone CR or LF stays inside its line where a test can find it.
// Empty lines are kept, but the final CR LF adds no empty entry: "a\r\nb\r\n" gives a and b.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    if (start != text.size()) lines.push_back(text.substr(start));  // unterminated rest
    return lines;
}

// Removes leading spaces only; a string of nothing but spaces becomes empty.
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first);
}

// Most expected files here are built as Header(), the LINE records, then Trailer(), compared byte
// for byte. Both ends come from the same resources the export uses, so a change in a template
// shows up in the first test, which spells out their contents, and not in the others.
class DxfExportTest : public ExportTest {
protected:
    std::string Header() const { return Resource("hdrs"); }
    std::string Trailer() const { return Resource("tlrs"); }
};

// Walks the header with the index at: each block is compared at that place and at then moves on by
// the block's size. A missing or extra line therefore shifts all later comparisons and fails them.
TEST_F(DxfExportTest, TemplatesHoldTheirGroupsInOrder) {
    const std::string header = Header();
    ASSERT_EQ(header.size(), 2946u);
    const std::vector<std::string> lines = SplitCrLf(header);
    ASSERT_EQ(lines.size(), 446u);
    ASSERT_EQ(header.substr(header.size() - 2), "\r\n");
    std::vector<std::string> trimmed;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
        trimmed.push_back(Trim(lines[i]));
        // A DXF file alternates group codes and values, so the even indexes must hold plain
        // numbers once the padding is gone.
        if (i % 2 == 0) {
            EXPECT_EQ(trimmed[i].find_first_not_of("0123456789"), std::string::npos) << lines[i];
        }
    }
    // Only numbers are padded (the tenth line type's name "     9" too).
    for (size_t i = 1; i < lines.size(); i += 2)
        if (lines[i] != trimmed[i]) {
            EXPECT_EQ(trimmed[i].find_first_not_of("0123456789.-"), std::string::npos) << lines[i];
        }

    // Cuts out as many lines as the expected block has, so that a failure prints both blocks.
    // Nothing checks the range here: at plus the block's size must stay within the file.
    auto from = [&](const std::vector<std::string>& groups, size_t at) {
        return std::vector<std::string>(trimmed.begin() + long(at), trimmed.begin() + long(at + groups.size()));
    };
    const std::vector<std::string> head = {
        "0", "SECTION", "2", "HEADER", "9", "$LTSCALE", "40", "10", "9", "$LIMMIN", "10", "0.0", "20", "0.0",
        "9", "$LIMMAX", "10", "500.00", "20", "500.00", "9", "$EXTMIN", "10", "0.0", "20", "0.0",
        "9", "$EXTMAX", "10", "500.00", "20", "500.00", "9", "$CLAYER", "8", "1", "9", "$CECOLOR", "62", "7",
        "9", "$CELTYPE", "6", "CONTINUOUS", "0", "ENDSEC", "0", "SECTION", "2", "TABLES",
        "0", "TABLE", "2", "LTYPE", "70", "10"};
    EXPECT_EQ(from(head, 0), head);
    const std::vector<std::string> tail = {
        "0", "LAYER", "2", "1", "70", "0", "6", "CONTINUOUS", "62", "1", "0", "ENDTAB",
        "0", "TABLE", "2", "STYLE", "70", "8"};
    const std::vector<std::string> end = {"0", "TABLE", "2", "VIEW", "70", "0", "0", "ENDTAB", "0", "ENDSEC",
                                          "0", "SECTION", "2", "ENTITIES"};
    // The end block is checked from the back, before the walk; the line count after the styles
    // proves that the walk meets it.
    EXPECT_EQ(from(end, trimmed.size() - end.size()), end);

    // Line types: name, flags, description, 72 65, dash count, length, dashes.
    struct LineType {
        const char* name;
        const char* flags;
        // The length is the sum of the dashes without their signs: CENTER has 1.25 + 0.25 + 0.25 +
        // 0.25 = 2.0. A negative dash is a gap and 0.0 a dot.
        const char* length;
        std::vector<std::string> dashes;
    };
    const LineType types[] = {
        {"CONTINUOUS", "64", "0.0", {}},
        {"DASHED", "0", "0.75", {"0.5", "-0.25"}},
        {"HIDDEN", "0", "0.375", {"0.25", "-0.125"}},
        {"CENTER", "0", "2.0", {"1.25", "-0.25", "0.25", "-0.25"}},
        {"PHANTOM", "0", "2.5", {"1.25", "-0.25", "0.25", "-0.25", "0.25", "-0.25"}},
        {"DOT", "0", "0.25", {"0.0", "-0.25"}},
        {"DASHDOT", "0", "1.0", {"0.5", "-0.25", "0.0", "-0.25"}},
        {"BORDER", "0", "1.75", {"0.5", "-0.25", "0.5", "-0.25", "0.0", "-0.25"}},
        {"DIVIDE", "0", "1.25", {"0.5", "-0.25", "0.0", "-0.25", "0.0", "-0.25"}},
        {"9", "0", "0.1", {"0.05", "-0.05"}},
    };
    size_t at = head.size();
    for (const LineType& t : types) {
        SCOPED_TRACE(t.name);
        // The description is copied from the file itself, at index 7 of the entry, so this
        // comparison can't fail on it. Only the first and the last description are checked, after
        // the loop.
        std::vector<std::string> entry = {"0", "LTYPE", "2", t.name, "70", t.flags, "3", trimmed[at + 7],
                                          "72", "65", "73", std::to_string(t.dashes.size()), "40", t.length};
        for (const std::string& d : t.dashes) entry.insert(entry.end(), {"49", d});
        EXPECT_EQ(from(entry, at), entry);
        at += entry.size();
    }
    EXPECT_EQ(trimmed[head.size() + 7], "Solid line");
    // The last entry has 14 lines and two dash pairs, 18 in all. Counting back from its end, 11
    // lands on index 7, the description, and 15 on index 3, the name, which is read untrimmed to
    // pin its padding.
    EXPECT_EQ(trimmed[at - 11], "close");
    EXPECT_EQ(lines[at - 15], "     9");
    const std::vector<std::string> layerTable = {"0", "ENDTAB", "0", "TABLE", "2", "LAYER", "70", "256"};
    EXPECT_EQ(from(layerTable, at), layerTable);
    at += layerTable.size();
    EXPECT_EQ(from(tail, at), tail);
    at += tail.size();
    for (const char* style : {"TXT", "COMPLEX", "ITALIC", "SIMPLEX", "MONOTXT", "SCRIPTC", "GOTHICE"}) {
        const std::vector<std::string> entry = {"0", "STYLE", "2", style, "70", "0", "40", "0.0", "41", "1.0",
                                                "50", "0.0", "71", "0", "42", "1.0", "3", style, "4", ""};
        EXPECT_EQ(from(entry, at), entry) << style;
        at += entry.size();
    }
    // The walk has covered 56 + 208 + 8 + 18 + 140 = 430 lines here. Two more lines, not compared,
    // and the 14 of the end block make 446.
    EXPECT_EQ(at + 2 + end.size(), trimmed.size());

    // The header leaves the ENTITIES section open for the records, and the trailer closes it.
    EXPECT_EQ(Trailer(), "0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

TEST_F(DxfExportTest, NothingToDrawGivesHeaderAndTrailer) {
    REQUIRE_FILE("/usr/lib/python3/dist-packages/ezdxf/__init__.py", "python3-ezdxf");
    const std::string expected = Header() + Trailer();
    struct Case {
        const char* name;
        bool noLayer, noView, hiddenLine;
    };
    // The hidden layer comes last because its line stays on the layer; an earlier place would put
    // that line into the cases after it.
    const Case cases[] = {
        {"an empty layer", false, false, false},
        {"no first layer", true, false, false},
        {"no design view", false, true, false},
        {"a hidden layer", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hiddenLine) {
            Line({10, 20, 0}, {30, 40, 0});
            layer->visible = 0;
        }
        // The two globals are put back straight after the export, so the next case starts from a
        // whole document even when the comparison fails.
        LayerRecord* first = document.firstLayer;
        HWND view = gActiveDesignView;
        if (c.noLayer) document.firstLayer = nullptr;
        if (c.noView) gActiveDesignView = nullptr;
        const std::string path = PathOf("empty.dxf");
        EXPECT_EQ(TextOf(ExportDxf(path)), expected);
        document.firstLayer = first;
        gActiveDesignView = view;
        layer->visible = 1;
        // The version, two audit counts of 0 and no entity line: a file without any drawing is
        // still a valid DXF file.
        EXPECT_EQ(ReadWithEzdxf(path), "AC1009 0 0\n");
    }
}

TEST_F(DxfExportTest, SegmentsBecomeLineRecordsInViewCoordinates) {
    REQUIRE_FILE("/usr/lib/python3/dist-packages/ezdxf/__init__.py", "python3-ezdxf");
    struct Case {
        const char* name;
        Vec3 a, b;
        bool threeD;
        std::string record;  // empty: left out
        const char* read;    // ezdxf's line
    };
    // The camera is an identity front view at zoom 1, so only the sign of y changes: (10, 20) is
    // written as 10, -20. Without the 3D flag the depth is written as zero. One end at x = 30000
    // drops the whole segment, while 29999.5 is kept. The fractions are exact in binary, so four
    // decimals show them without rounding.
    const Case cases[] = {
        {"2D", {10, 20, 0}, {30, 40, 0}, false,
         DxfLineRecord("10.0000", "-20.0000", "0.0000", "30.0000", "-40.0000", "0.0000"),
         "LINE 0 10.0000 -20.0000 0.0000 30.0000 -40.0000 0.0000"},
        {"2D drops depth", {10, 20, 5}, {30, 40, -7}, false,
         DxfLineRecord("10.0000", "-20.0000", "0.0000", "30.0000", "-40.0000", "0.0000"),
         "LINE 0 10.0000 -20.0000 0.0000 30.0000 -40.0000 0.0000"},
        {"3D depths", {10, 20, 5}, {30, 40, -7}, true,
         DxfLineRecord("10.0000", "-20.0000", "5.0000", "30.0000", "-40.0000", "-7.0000"),
         "LINE 0 10.0000 -20.0000 5.0000 30.0000 -40.0000 -7.0000"},
        {"fractions", {-0.25f, 1.125f, 0}, {2.5f, -3.0625f, 0}, false,
         DxfLineRecord("-0.2500", "-1.1250", "0.0000", "2.5000", "3.0625", "0.0000"),
         "LINE 0 -0.2500 -1.1250 0.0000 2.5000 3.0625 0.0000"},
        {"an end at x = 30000", {10, 20, 0}, {30000, 40, 0}, false, "", nullptr},
        {"an end just inside", {10, 20, 0}, {29999.5f, 40, 0}, false,
         DxfLineRecord("10.0000", "-20.0000", "0.0000", "29999.5000", "-40.0000", "0.0000"),
         "LINE 0 10.0000 -20.0000 0.0000 29999.5000 -40.0000 0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord* object = Line(c.a, c.b);
        const std::string path = PathOf("line.dxf");
        EXPECT_EQ(TextOf(ExportDxf(path, c.threeD)), Header() + c.record + Trailer());
        const std::string expectedRead = std::string("AC1009 0 0\n") + (c.read ? std::string(c.read) + "\n" : "");
        EXPECT_EQ(ReadWithEzdxf(path), expectedRead);
        // Without this the line would appear again in the next case's file.
        FreeObject(object);
    }
}

TEST_F(DxfExportTest, ReadersSeeEveryEdgeOfADesign) {
    REQUIRE_FILE("/usr/lib/python3/dist-packages/ezdxf/__init__.py", "python3-ezdxf");
    MakePlainObject(ObjRectangle, 1, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}, 0, layer);
    Line({-20, 10, 0}, {-20, 90, 0});
    const std::string path = PathOf("design.dxf");
    ExportDxf(path);
    std::istringstream read(ReadWithEzdxf(path));
    std::string first;
    std::getline(read, first);
    EXPECT_EQ(first, "AC1009 0 0");
    // A multiset keeps duplicates, so an edge written twice fails the test just as a missing one
    // does.
    std::multiset<std::string> lines;
    for (std::string line; std::getline(read, line);) lines.insert(line);
    // Direction-free: each edge by its two ends.
    std::multiset<std::string> edges;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string type, layerName, v[6];
        in >> type >> layerName >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
        // Each end is its x and y as text; the depths are left out. The smaller text goes first,
        // which is no geometric order but gives an edge the same key from either direction.
        const std::string a = v[0] + "," + v[1], b = v[3] + "," + v[4];
        edges.insert(type + " " + layerName + " " + (a < b ? a + " " + b : b + " " + a));
    }
    // The rectangle gives four edges, with the closing one from its last corner to its first.
    // Negating a y of 0 gives negative zero, hence the "-0.0000".
    const std::multiset<std::string> expected = {
        "LINE 0 0.0000,-0.0000 100.0000,-0.0000",     "LINE 0 100.0000,-0.0000 100.0000,-50.0000",
        "LINE 0 0.0000,-50.0000 100.0000,-50.0000",   "LINE 0 0.0000,-0.0000 0.0000,-50.0000",
        "LINE 0 -20.0000,-10.0000 -20.0000,-90.0000"};
    EXPECT_EQ(edges, expected);
}

TEST_F(DxfExportTest, ALongerOldFileIsReplacedWhole) {
    const std::string path = PathOf("old.dxf");
    // The old file is far longer than the export, so writing over it without cutting it would
    // leave x's after the trailer.
    WriteWholeFile(path, Bytes(100000, 'x'));
    Line({10, 20, 0}, {30, 40, 0});
    EXPECT_EQ(TextOf(ExportDxf(path)),
              Header() + DxfLineRecord("10.0000", "-20.0000", "0.0000", "30.0000", "-40.0000", "0.0000") + Trailer());
    // The temporary file beside the target must be gone after a successful export as well.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp~"));
}

TEST_F(DxfExportTest, NumbersKeepThePointInAGermanLocale) {
    REQUIRE_PROGRAM("localedef", "libc-bin");
    REQUIRE_FILE("/usr/share/i18n/locales/de_DE", "locales");
    // The locale is compiled into the scratch folder: no system locale needed.
    const std::string locales = PathOf("locales");
    std::filesystem::create_directories(locales);
    ASSERT_EQ(std::system(("localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1").c_str()), 0);
    // glibc looks for locales in the LOCPATH folder, so it has to be set before setlocale is
    // called.
    setenv("LOCPATH", locales.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // Proves that the comma is really in force; otherwise the test would pass without testing
    // anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%0.4f", 1.5);
    EXPECT_STREQ(probe, "1,5000") << "the locale should use a comma";
    Line({10.5f, 20.25f, 0}, {30, 40, 0});
    const std::string text = TextOf(ExportDxf(PathOf("de.dxf")));
    // The locale belongs to the whole process, so it is reset before the comparison and before
    // later tests print numbers.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(text,
              Header() + DxfLineRecord("10.5000", "-20.2500", "0.0000", "30.0000", "-40.0000", "0.0000") + Trailer());
}

TEST_F(DxfExportTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    const std::string path = PathOf("kept.dxf");
    WriteWholeFile(path, Bytes(10, 'x'));
    // Forty records of more than 80 bytes each bring the file above 6,100 bytes with the header.
    // The limit of 4,000 lies between the header's 2,946 and that, so the header alone would fit
    // and the whole file can't.
    for (int i = 0; i < 40; ++i) Line({float(i), 0, 0}, {float(i), 100, 0});
    // Writes beyond 4,000 bytes fail (EFBIG instead of the signal).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered. A process without privileges may raise it again up to the
    // hard limit, but could not undo a lowered hard limit.
    limited.rlim_cur = 4000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::vector<ShownBox> shown;
    // A view painted while the box is up draws its lines, not into the export.
    static int drawnUnderBox;
    // The timer callback is a plain function pointer and can't capture locals, hence the static.
    // -1 means that nothing is painted yet; from 0 on it is the count of coloured pixels, and the
    // callback then returns at once, so it paints a single time.
    drawnUnderBox = -1;
    HWND painter = CreateTestView();
    SetTimer(painter, 1, 5, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = GetActiveWindow();
        if (drawnUnderBox >= 0 || !box || box == gActiveDesignView) return;
        HDC viewDC = GetDC(gActiveDesignView);
        HDC canvas = CreateCompatibleDC(viewDC);
        HBITMAP bitmap = CreateCompatibleBitmap(viewDC, 40, 40);
        HGDIOBJ previous = SelectObject(canvas, bitmap);
        PatBlt(canvas, 0, 0, 40, 40, WHITENESS);
        // The box comes up inside ExportDrawingToFile, before the fixture sets its export flag
        // back to 0. A line drawn at that moment must still reach its canvas, here a white bitmap,
        // where row 20 is then searched for pixels that are no longer white.
        Draw3DLine(canvas, 5, 20, 0, 35, 20, 0, 0);
        drawnUnderBox = 0;
        for (int x = 0; x < 40; ++x) drawnUnderBox += GetPixel(canvas, x, 20) != RGB(255, 255, 255);
        // GDI doesn't delete a bitmap that is selected into a device context, so the previous one
        // goes back first.
        SelectObject(canvas, previous);
        DeleteObject(bitmap);
        DeleteDC(canvas);
        ReleaseDC(gActiveDesignView, viewDC);
    });
    {
        // The watcher lives only for the export, and its list is copied out before it goes.
        BoxWatcher boxes;
        ExportDxf(path);
        shown = boxes.shown;
    }
    KillTimer(painter, 1);
    DestroyWindow(painter);
    // The limit and the signal are process-wide, so they are restored before the checks, where a
    // failing ASSERT leaves the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(TextOf(ReadWholeFile(path)), std::string(10, 'x'));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp~"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_NE(shown[0].text.find("Export failed, Try saving with a different filename."), std::string::npos)
        << shown[0].text;
    EXPECT_GT(drawnUnderBox, 0) << "lines painted while the box was up";
}

// Unlike a write that fails halfway, a file that can't be created shows no box, and the missing
// folder isn't made.
TEST_F(DxfExportTest, AnUncreatableFileWritesNothing) {
    Line({10, 20, 0}, {30, 40, 0});
    BoxWatcher boxes;
    const std::string path = PathOf("missing/folder.dxf");
    ExportDxf(path);
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
    EXPECT_TRUE(boxes.shown.empty());
    // Without a path or a document nothing happens at all.
    ExportDrawingToFile(kExportDxf, "");
    gActiveDocument = nullptr;
    ExportDrawingToFile(kExportDxf, PathOf("none.dxf").c_str());
    gActiveDocument = &document;
    EXPECT_FALSE(std::filesystem::exists(PathOf("none.dxf")));
}

TEST_F(DxfExportTest, UnselectedFormatsWriteTheirOwnRecords) {
    Line({10, 20, 0}, {30, 40, 0});
    struct Case {
        uint16_t format;
        const char* text;
    };
    // HPGL and XYZ write only the segment's end, IGES both ends. HPGL scales by 14.11 and rounds:
    // 30 gives 423.3, so 423, and 40 gives 564.4, so 564. Here y keeps its sign, unlike in DXF.
    // The unknown format 7 leaves an empty file.
    const Case cases[] = {
        {kExportHpgl, "PD 423,564;\n"},
        {kExportXyz, "30.0000, 40.0000, 0.0000\n"},
        {kExportIges, "110     10.0000, 20.0000, 0.0000, 30.0000, 40.0000, 0.0000, 0, 0;\n"},
        {7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The line lies at depth 0, so the 2D and the 3D path must give the same text.
        for (bool threeD : {false, true}) {
            const std::string path = PathOf("other.out");
            uint8_t& flag = threeD ? gExportDxf3D : gExportDxf2D;
            flag = 1;
            ExportDrawingToFile(c.format, path.c_str());
            flag = 0;
            EXPECT_EQ(TextOf(ReadWholeFile(path)), c.text);
        }
        // The known formats return 0, while an unknown one gives its own number back.
        EXPECT_EQ(ExportLine2D(1, 2, 3, 4, int16_t(c.format), nullptr), c.format == 7 ? 7 : 0);
    }
}

TEST_F(DxfExportTest, ModelWalkerFollowsAnchorsInModelUnits) {
    const std::string path = PathOf("walk.plt");
    auto walk = [&](LayerRecord* first) {
        // The walker writes to an open handle, so the file is made here. CREATE_ALWAYS empties it,
        // and each walk starts from nothing.
        HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ExportAllLayersCurves(first, kExportHpgl, file);
        CloseHandle(file);
        return TextOf(ReadWholeFile(path));
    };
    // A closed triangle whose second point is a control point, a line with a
    // dimension parent's child, and a hidden layer.
    ObjectRecord* triangle = MakePlainObject(ObjPolygon, 1, {{0, 0, 9}, {5, 5, 9}, {10, 0, 9}, {0, 10, 9}}, 0, layer);
    // A point of this kind isn't an anchor: the walk goes from (0, 0) straight to (10, 0), and (5,
    // 5) appears nowhere in the output.
    triangle->firstPoint->next->kind = 2;
    ObjectRecord* dimension = MakePlainObject(ObjLinearDimension, 0, {{50, 50, 0}, {60, 60, 0}}, 0, layer);
    // Only the child is written: 1 and 2 times 14.11 round to 14 and 28. The dimension's own
    // points, from 50 to 60, don't appear, and neither does the hidden layer's line.
    AddChild(dimension, MakeObject(ObjLine, 2));  // (0, 0, 0) -> (1, 2, 3)
    LayerRecord* hidden = AddLayer("Hidden");
    hidden->visible = 0;
    Line({70, 70, 0}, {80, 80, 0}, hidden);
    // Scaled by 14.11 and rounded: 10 -> 141, 0 -> 0.
    EXPECT_EQ(walk(document.firstLayer),
              "PU 0,0;\nPD 141,0;\nPU 141,0;\nPD 0,141;\nPU 0,141;\nPD 0,0;\n"  // triangle, closed
              "PU 0,0;\nPD 14,28;\n");                                           // the dimension's child

    // A curved segment is sampled at the curve steps: a move, then N lines.
    while (document.firstLayer->firstObject) FreeObject(document.firstLayer->firstObject);
    ObjectRecord* curve = Line({0, 0, 0}, {10, 0, 0});
    // A tangent off the straight line makes the segment a curve, which is then written in steps.
    curve->firstPoint->outTangent[1] = 30.0f;
    for (int16_t steps : {int16_t(4), int16_t(0), int16_t(-3)}) {
        document.settings->curveSteps = steps;
        const std::string text = walk(document.firstLayer);
        // Fewer than one step counts as one: 4 steps give a move and four lines, 0 and -3 a move
        // and a single line.
        const int expected = steps < 1 ? 1 : steps;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), expected + 1) << steps << "\n" << text;
        // The searched text is 10 characters long, so finding it at size - 10 means that the
        // output ends with it. The curve reaches its end anchor exactly, whatever the number of
        // steps.
        EXPECT_EQ(text.rfind("PD 141,0;\n"), text.size() - 10) << text;
    }
}

}  // namespace
