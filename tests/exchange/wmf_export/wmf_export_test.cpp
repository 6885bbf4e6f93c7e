// The placeable metafile export: its header from what was drawn, the
// metafile read back by the layer and by wmf2svg, played back against direct
// drawing; the rendered view's pixel copy with the toolboxes back; the EPS
// writer and the selection metafile that nothing calls.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "editing/wire_frame.h"
#include "exchange/dxf_export/export_fixture.h"
#include "exchange/metafile_export.h"
#include "model/selection.h"
#include "platform/internal/testing.h"
#include "shell/child_windows.h"
#include "shell/shell_state.h"
#include "support/memory_canvas.h"

namespace {

// Splits an exported file into the placeable header and the standard metafile behind it. It owns
// the metafile handle and deletes it at the end, so an instance is built in place and not copied.
struct WmfFile {
    PLACEABLEMETAHEADER header{};
    HMETAFILE metafile = nullptr;
    WmfFile(const Bytes& bytes) {
        // A file with nothing after the header, or no file at all, leaves the header zeroed and
        // the handle null. Tests therefore assert the handle before they play or enumerate it.
        if (bytes.size() <= sizeof header) return;
        std::memcpy(&header, bytes.data(), sizeof header);
        metafile = SetMetaFileBitsEx(UINT(bytes.size() - sizeof header), bytes.data() + sizeof header);
    }
    ~WmfFile() {
        if (metafile) DeleteMetaFile(metafile);
    }
    // How often each record function occurs.
    std::multiset<WORD> Functions() const {
        std::multiset<WORD> seen;
        // The enumeration wants a DC, but the callback plays no record, so a bare memory DC will
        // do.
        HDC screen = CreateCompatibleDC(nullptr);
        EnumMetaFile(
            screen, metafile,
            [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) -> int {
                // A lambda must capture nothing to serve as the callback, so the set travels
                // through the LPARAM. The nonzero result keeps the enumeration going to the last
                // record.
                reinterpret_cast<std::multiset<WORD>*>(param)->insert(r->rdFunction);
                return 1;
            },
            LPARAM(&seen));
        DeleteDC(screen);
        return seen;
    }
};

// The header fields that depend on the drawing, gathered so that one comparison covers them and a
// failure prints them together.
struct Bounds {
    int left, top, right, bottom;
    WORD inch;
    bool operator==(const Bounds& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom && inch == o.inch;
    }
};
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ") at " << b.inch;
}
Bounds BoundsOf(const PLACEABLEMETAHEADER& h) { return {h.left, h.top, h.right, h.bottom, h.inch}; }

// Writes the pixels (COLORREF, rows top-down) as a PNG.
void WritePicture(const std::string& path, const std::vector<COLORREF>& pixels, int width, int height) {
    std::vector<uint32_t> rgb;
    // A COLORREF keeps red in the low byte and the surface wants it in the high one, so red and
    // blue change places: 0x0000FF becomes 0xFF0000.
    for (COLORREF c : pixels) rgb.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    const PlatformSurface surface{rgb.data(), width, height};
    EXPECT_TRUE(PlatformWriteSurfacePng(surface, path.c_str())) << path;
}

class WmfExportTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // A view of 400 x 300 client pixels in place of the small one.
        small_ = gActiveDesignView;
        // A popup without a border has a client area as large as the window, so the view is
        // exactly 400 x 300. It stays hidden unless a test shows it.
        gActiveDesignView = CreateWindow("ZobTestView", "", WS_POPUP, 0, 0, 400, 300, nullptr,
                                         nullptr, nullptr, nullptr);
        ASSERT_NE(gActiveDesignView, nullptr);
        // The starting state is a wire frame in an unrendered view, which exports as vectors.
        // Tests for the pixel copy switch all three values.
        document.settings->renderStyle = 1;
        document.settings->viewMode = 1;
        gRenderWindowEnabled = 0;
    }
    void TearDown() override {
        gRenderWindowEnabled = 0;
        // The large view goes first, then the saved one is put back so that the base class finds
        // its own view when it tears down.
        DestroyWindow(gActiveDesignView);
        gActiveDesignView = small_;
        ExportTest::TearDown();
    }
    void Rectangle(float left, float top, float right, float bottom) {
        MakePlainObject(ObjRectangle, 1, {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}}, 0,
                        layer);
    }
    Bytes Export(const char* name = "design.wmf") {
        // The export's own outcome is not looked at. The tests judge it by the bytes that can be
        // read back.
        ExportWmfFile(PathOf(name).c_str());
        return ReadWholeFile(PathOf(name));
    }
    HWND small_ = nullptr;
};

TEST_F(WmfExportTest, ChecksumIsTheXorOfTheTenWordsBefore) {
    struct Case {
        int16_t left, top, right, bottom;
        WORD inch, checksum;
    };
    // The key's two words give 0xCDD7 ^ 0x9AC6 = 0x5711. With 600 (0x0258) that becomes 0x5549,
    // and with 72 (0x0048) 0x5759. Zero bounds leave the value as it is.
    const Case cases[] = {{0, 0, 0, 0, 600, 0x5549}, {0, 0, 0, 0, 72, 0x5759}, {828, 412, 2505, 1255, 600, 0x5549 ^ 828 ^ 412 ^ 2505 ^ 1255}};
    for (const Case& c : cases) {
        // The checksum field starts at 0xFFFF to show that its old content does not enter the sum.
        PLACEABLEMETAHEADER h{PLACEABLE_METAFILE_KEY, 0, c.left, c.top, c.right, c.bottom, c.inch, 0, 0xFFFF};
        SetPlaceableChecksum(&h);
        EXPECT_EQ(h.checksum, c.checksum) << c.left;
    }
}

TEST_F(WmfExportTest, VectorHeaderHoldsTheScaledBoundsWithinTheView) {
    // Bounds are clipped to the view, scaled by 600 / 72 and widened by 5. A left of 100 gives 833
    // - 5 = 828 and a right of 300 gives 2500 + 5 = 2505. A right of 600 is cut to 400, giving
    // 3333 + 5 = 3338, and a left of -40 is cut to 0, giving -5.
    struct Case {
        const char* name;
        float left, top, right, bottom;
        int16_t style;
        Bounds expected;
    };
    const Case cases[] = {
        {"inside the view", 100, 50, 300, 150, 1, {828, 412, 2505, 1255, 600}},
        {"wider than the view", 100, 50, 600, 150, 1, {828, 412, 3338, 1255, 600}},
        {"above and left of it", -40, -20, 300, 150, 1, {-5, -5, 2505, 1255, 600}},
        {"faces", 100, 50, 300, 150, 2, {828, 412, 2505, 1255, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (layer->firstObject) FreeObject(layer->firstObject);
        Rectangle(c.left, c.top, c.right, c.bottom);
        document.settings->renderStyle = c.style;
        const WmfFile file(Export());
        EXPECT_EQ(file.header.key, PLACEABLE_METAFILE_KEY);
        EXPECT_EQ(BoundsOf(file.header), c.expected);
        // The checksum is worked out again on a copy, since the call overwrites the field that it
        // is compared with.
        PLACEABLEMETAHEADER check = file.header;
        SetPlaceableChecksum(&check);
        EXPECT_EQ(file.header.checksum, check.checksum);
        ASSERT_NE(file.metafile, nullptr);
        const std::multiset<WORD> functions = file.Functions();
        if (c.style == 1) {
            // One record for each side of the rectangle.
            EXPECT_EQ(functions.count(META_LINETO), 4u);
        } else {  // the face painter: the extents filled, no wire frame
            EXPECT_EQ(functions.count(META_LINETO), 0u);
            EXPECT_GT(functions.count(META_RECTANGLE), 0u);
        }
        // The view is not a rendered one here, so even the face style has to be stored as drawing
        // records and not as a bitmap.
        EXPECT_EQ(functions.count(META_STRETCHDIB), 0u);
    }
    // These globals redirect drawing to the metafile. Left set, they would send the next screen
    // drawing there too.
    EXPECT_EQ(gDrawToMetafile, 0);
    EXPECT_EQ(gDrawToOutputDC, 0);
    EXPECT_EQ(gOutputDC, nullptr);
}

TEST_F(WmfExportTest, PlayedBackItDrawsWhatTheWalkDrawsAtTheScale) {
    Rectangle(10, 10, 60, 40);
    Line({20, 35, 0}, {50, 15, 0});
    const WmfFile file(Export());
    ASSERT_NE(file.metafile, nullptr);
    // At 600 / 72 the rectangle from 10 to 60 and 10 to 40 becomes 83 to 500 and 83 to 333, and
    // the margin of 5 makes it 78, 78, 505, 338.
    ASSERT_EQ(BoundsOf(file.header), (Bounds{78, 78, 505, 338, 600}));
    const int width = 520, height = 350;
    Canvas played(width, height), direct(width, height);
    PlayMetaFile(played.dc(), file.metafile);
    // The origin is moved to the header's corner so that direct drawing lands where the played
    // metafile does, near the top left of the canvas.
    SetWindowOrgEx(direct.dc(), 78, 78, nullptr);
    SetBkMode(direct.dc(), TRANSPARENT);
    // The same globals that the export uses are set by hand, so the walk scales its output alike
    // but draws straight to the canvas. They have to be cleared again before anything else draws.
    gOutputDC = direct.dc();
    gOutputScaleX = gOutputScaleY = kMetafileScale;
    gDrawToOutputDC = gDrawToMetafile = 1;
    const RECT clip = {0, 0, 100, 100};
    DrawLayers(direct.dc(), layer, &clip, DrawAll, nullptr);
    gDrawToOutputDC = gDrawToMetafile = 0;
    gOutputDC = nullptr;
    SetWindowOrgEx(direct.dc(), 0, 0, nullptr);  // pixels are read in logical units
    const std::vector<COLORREF> a = played.Pixels(), b = direct.Pixels();
    // Two blank canvases would also be equal, so the direct drawing must hold both white and
    // marked pixels before the comparison means anything.
    EXPECT_GT(std::count(b.begin(), b.end(), RGB(255, 255, 255)), 0);
    EXPECT_LT(std::count(b.begin(), b.end(), RGB(255, 255, 255)), width * height);
    if (a != b) {
        ADD_FAILURE() << "played metafile differs from direct drawing";
        std::vector<COLORREF> diff;
        // Differing pixels turn red on white, and the three pictures are written just when the
        // comparison fails.
        for (size_t i = 0; i < a.size(); ++i) diff.push_back(a[i] == b[i] ? RGB(255, 255, 255) : RGB(255, 0, 0));
        const std::string base = std::string(CARVETTE_TEST_OUTPUT_DIR) + "/wmf_playback";
        std::filesystem::create_directories(CARVETTE_TEST_OUTPUT_DIR);
        WritePicture(base + ".actual.png", a, width, height);
        WritePicture(base + ".expected.png", b, width, height);
        WritePicture(base + ".diff.png", diff, width, height);
    }
}

TEST_F(WmfExportTest, Wmf2svgReadsTheLines) {
    REQUIRE_PROGRAM("wmf2svg", "libwmf-bin");
    Rectangle(100, 50, 300, 150);
    Export("lines.wmf");
    // Error output is merged into the text so that a failed conversion explains itself in the
    // assertion message.
    const std::string svg = CaptureOutput("wmf2svg -o /dev/stdout '" + PathOf("lines.wmf") + "' 2>&1");
    ASSERT_NE(svg.find("<svg"), std::string::npos) << svg;
    std::vector<std::pair<double, double>> spans;
    // The step moves one character past the match, without which the search would find the same
    // element for ever.
    for (size_t at = 0; (at = svg.find("<line", at)) != std::string::npos; ++at) {
        double x1, y1, x2, y2;
        if (std::sscanf(svg.c_str() + at, "<line x1=\"%lf\" y1=\"%lf\" x2=\"%lf\" y2=\"%lf\"", &x1, &y1, &x2, &y2) == 4)
            spans.push_back({std::fabs(x2 - x1), std::fabs(y2 - y1)});
    }
    ASSERT_EQ(spans.size(), 4u) << svg;
    // Two horizontal edges twice as long as the two vertical ones.
    double horizontal = 0, vertical = 0;
    // A span with hardly any height counts as horizontal. The sides are 200 and 100 units, so the
    // sums stand at 400 to 200 whatever scale the converter applies.
    for (const auto& s : spans) (s.second < 0.01 ? horizontal : vertical) += s.first + s.second;
    EXPECT_NEAR(horizontal / vertical, 2.0, 0.01) << svg;
}

TEST_F(WmfExportTest, RenderedViewIsCopiedAsPixelsAndTheToolboxesReturn) {
    Rectangle(100, 50, 300, 150);
    document.settings->viewMode = 2;
    gRenderWindowEnabled = 1;
    HWND shown = CreateTestView(), unflagged = CreateTestView();
    gSelectToolbox = shown, gDesignToolbox = unflagged;
    ShowWindow(shown, SW_SHOW);
    ShowWindow(unflagged, SW_SHOW);
    // Both toolboxes are on the screen but just the first has its flag set. The export hides them
    // and brings back those flagged, so the second one stays hidden.
    gToolboxVisibility = 1;
    SetSelectionAll(document.firstLayer, SelSelect, 0);
    struct Case {
        int16_t style;
        Bounds expected;
        size_t copies;
    };
    // A rendered view with style 2 is copied as one bitmap of the whole client area, 400 x 300 at
    // 72 to the inch without a margin. Style 1 still exports vectors from the same view.
    const Case cases[] = {{2, {0, 0, 400, 300, 72}, 1}, {1, {828, 412, 2505, 1255, 600}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        document.settings->renderStyle = c.style;
        const WmfFile file(Export());
        EXPECT_EQ(BoundsOf(file.header), c.expected);
        ASSERT_NE(file.metafile, nullptr);
        EXPECT_EQ(file.Functions().count(META_STRETCHDIB), c.copies);
        EXPECT_TRUE(IsWindowVisible(shown));
        EXPECT_FALSE(IsWindowVisible(unflagged));
        EXPECT_FALSE(IsObjectSelected(layer->firstObject));
    }
    // The globals are cleared before the windows are destroyed, so that they never name a window
    // that is gone.
    gSelectToolbox = gDesignToolbox = nullptr;
    gToolboxVisibility = 0;
    DestroyWindow(shown);
    DestroyWindow(unflagged);
}

TEST_F(WmfExportTest, PixelCopyHoldsTheViewsPicture) {
    document.settings->viewMode = 2;
    document.settings->renderStyle = 2;
    gRenderWindowEnabled = 1;
    Rectangle(100, 50, 300, 150);
    // The view's pixels, as the render left them (only a shown window has pixels).
    ShowWindow(gActiveDesignView, SW_SHOWNA);
    HDC view = GetDC(gActiveDesignView);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    // FillRect leaves out the right and bottom edges, so the mark covers x 10 to 29 and y 20 to
    // 39. It lies near the top, so an upside-down copy would miss it at (20, 30).
    const RECT all = {0, 0, 400, 300}, mark = {10, 20, 30, 40};
    FillRect(view, &all, green);
    FillRect(view, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(green);
    ReleaseDC(gActiveDesignView, view);
    const WmfFile file(Export());
    ASSERT_NE(file.metafile, nullptr);
    Canvas played(400, 300);
    PlayMetaFile(played.dc(), file.metafile);
    EXPECT_EQ(played.At(5, 5), RGB(0, 160, 0));
    EXPECT_EQ(played.At(20, 30), RGB(0, 0, 0));
    // The last pixel of the last row shows that the copy reaches the full size.
    EXPECT_EQ(played.At(399, 299), RGB(0, 160, 0));
}

TEST_F(WmfExportTest, NothingIsWrittenWithoutAViewOrAFolder) {
    Rectangle(100, 50, 300, 150);
    // The watcher records message boxes. Both failures have to pass without one.
    BoxWatcher boxes;
    ExportWmfFile(PathOf("missing/design.wmf").c_str());
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
    HWND view = gActiveDesignView;
    gActiveDesignView = nullptr;
    ExportWmfFile(PathOf("no_view.wmf").c_str());
    // The view is put back at once because TearDown destroys whatever this global holds.
    gActiveDesignView = view;
    EXPECT_FALSE(std::filesystem::exists(PathOf("no_view.wmf")));
    EXPECT_TRUE(boxes.shown.empty());
    // An old file stays when the new one cannot be put in its place.
    const std::string path = PathOf("old.wmf");
    WriteWholeFile(path, Bytes(10, 'x'));
    std::filesystem::create_directory(path + ".tmp~");  // the temporary file cannot be created
    ExportWmfFile(path.c_str());
    EXPECT_EQ(TextOf(ReadWholeFile(path)), std::string(10, 'x'));
}

TEST_F(WmfExportTest, EpsHoldsAPreviewThePathAndOnePathPerSegment) {
    Line({10, 20, 0}, {30, 40, 0});
    SetSelectionAll(document.firstLayer, SelSelect, 0);
    const std::string path = PathOf("design.eps");
    std::vector<ShownBox> shown;
    {
        BoxWatcher boxes;  // Enter answers Yes
        // The flag is global and holds for this one export, so it is cleared directly afterwards.
        gExportDxf2D = 1;
        ExportDrawingToFile(kExportEps, path.c_str());
        gExportDxf2D = 0;
        shown = boxes.shown;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Export EPS");
    EXPECT_NE(shown[0].text.find("Would you like a preview image included in the EPS file?"), std::string::npos);
    const Bytes bytes = ReadWholeFile(path);
    // The preview sits at the very start of the file, so the same reader finds its header there.
    const WmfFile preview(bytes);
    EXPECT_EQ(preview.header.key, PLACEABLE_METAFILE_KEY);
    // The line spans 10, 20 to 30, 40. The preview adds 5 units a side, while the bounding box in
    // the text below has no margin.
    EXPECT_EQ(BoundsOf(preview.header), (Bounds{5, 15, 35, 45, 72}));
    const std::string text = TextOf(bytes);
    // The preview's binary data comes first, so the text is compared from the line that ends in
    // the file's path. From there to the end it must match exactly.
    const size_t at = text.find(path + "\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + path.size() + 1),
              "%%BoundingBox: 10 20 30 40\n%%SuppressDotGainCompensation\n%%EndComments\n%%BeginProlog\n"
              "%%EndProlog\n%%BeginSetup\nuserdict/Tidelark get begin\n%%EndSetup\n"
              "newpath\n10.00 20.00 moveto\n30.00 40.00 lineto\ngsave\n"
              "0.01 setlinewidth 0 setlinecap 0 setlinejoin 3.86 setmiterlimit 0 0 0 setrgbcolor stroke\n"
              "grestore\n");
}

TEST_F(WmfExportTest, SelectionMetafileCoversTheSelectedObjects) {
    Rectangle(100, 50, 300, 150);
    Line({10, 20, 0}, {30, 40, 0});
    SetObjectSelection(layer->firstObject, SelSelect, 0);
    PreviewPicture picture{};
    HMETAFILE preview = BuildPreviewMetafile(&picture);
    ASSERT_NE(preview, nullptr);
    // The caller owns the returned metafile. The handle is not stored in the picture, whose own
    // field stays 0.
    DeleteMetaFile(preview);
    EXPECT_EQ(picture.mappingMode, 1);
    // Both end pixels count: 300 - 100 + 1 = 201 and 150 - 50 + 1 = 101.
    EXPECT_EQ(picture.width, 201);
    EXPECT_EQ(picture.height, 101);
    EXPECT_EQ(picture.metafile, 0u);

    const std::string path = PathOf("selection.wmf");
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    WriteSelectionMetafile(file);
    // The writer leaves the handle open. It was opened without sharing, so it is closed before the
    // file is read back.
    CloseHandle(file);
    const WmfFile written(ReadWholeFile(path));
    // The bounds are those of the rectangle alone, 100, 50 to 300, 150, with 5 added a side. The
    // line at 10, 20 would have pulled them further out.
    EXPECT_EQ(BoundsOf(written.header), (Bounds{95, 45, 305, 155, 72}));
    ASSERT_NE(written.metafile, nullptr);
    // Every object is drawn; only the bounds follow the selection.
    EXPECT_EQ(written.Functions().count(META_LINETO), 5u);
}

}  // namespace
