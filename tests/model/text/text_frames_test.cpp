/*
 * Exercises text frames, layer objects whose typeData holds an EDIT window that owns the text,
 * alignment and font. Frame() creates the EDIT inside the active view, fills it and wraps it in a
 * shape; the tests then save, re-create, look up, resize or draw it and read the result back from
 * the window, the shape's bounds or pixels. The view must exist before a frame is made. Drawing
 * tests also set the output globals, which TearDown puts back.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/output_redirection.h"
#include "model/design_file.h"
#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/selection.h"
#include "model/shapes.h"
#include "model/text/fixture.h"
#include "model/text_frames.h"

class TextFrameTest : public TextTest {
protected:
    HFONT font = nullptr;

    void SetUp() override {
        TextTest::SetUp();
        // The base fixture's view is swapped for a visible 400 by 300 window before any frame
        // exists, since Frame() makes its EDITs children of gActiveDesignView.
        DestroyWindow(gActiveDesignView);
        gActiveDesignView = CreateWindow("ShapesTestWindow", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400,
                                         300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gActiveDesignView, nullptr);
        SetPlane(PlaneFront);
        LOGFONT lf = gTextLogFont;
        // A negative lfHeight asks for a character height rather than a cell height; tests compare
        // this -16 with what an EDIT reports.
        lf.lfHeight = -16;
        font = CreateFontIndirect(&lf);
    }
    void TearDown() override {
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        gOutputIsMetafile = 0;
        gOutputScaleX = gOutputScaleY = 1.0f;
        TextTest::TearDown();
        // The font goes last because WM_SETFONT only lends the handle to an EDIT, so it has to
        // outlive the windows using it.
        if (font) DeleteObject(static_cast<HGDIOBJ>(font));
    }

    // A frame whose EDIT covers (left, top)-(right, bottom).
    ObjectRecord* Frame(const char* text, uint16_t alignment, RECT r = {20, 20, 220, 60},
                        LayerRecord* into = nullptr) {
        // Edges become a position and a size: the default {20, 20, 220, 60} gives an EDIT at (20,
        // 20) that is 200 wide and 40 high.
        HWND edit = CreateTextFrameEdit(TextFrameStyleOfAlignment(alignment), r.left, r.top,
                                        r.right - r.left, r.bottom - r.top, gActiveDesignView);
        if (!edit) return nullptr;
        SetWindowText(edit, text);
        SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return CreateTextFrameShape(&r, edit, into ? into : layer);
    }
    // A file in the test output folder (made when missing).
    static std::string ScratchPath(const char* name) {
        const char* base = std::getenv("CARVETTE_TEST_OUTPUT");
        // An unset or empty variable falls back to /tmp, and a folder that cannot be made gives an
        // empty path.
        const std::string folder = base && *base ? base : "/tmp";
        if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return "";
        return folder + "/" + name;
    }
    static HWND Edit(const ObjectRecord* frame) { return static_cast<HWND>(frame->typeData); }
    static std::string Text(HWND edit) {
        // GetWindowText also writes a NUL, so the buffer is one longer than the text and is cut
        // afterwards: "abc" needs 4 and ends as 3.
        std::string s(size_t(GetWindowTextLength(edit)) + 1, '\0');
        GetWindowText(edit, &s[0], int(s.size()));
        s.resize(s.size() - 1);
        return s;
    }
};

TEST_F(TextFrameTest, TextAlignmentAndFontSurviveTheDesignFile) {
    LOGFONT italic = gTextLogFont;
    italic.lfItalic = 1;
    italic.lfHeight = -24;
    HFONT italicFont = CreateFontIndirect(&italic);
    ObjectRecord* frame = Frame("abc\r\nsecond line", TextAlignCentre);
    ASSERT_NE(frame, nullptr);
    // Only this EDIT gets the italic font, so the file has to take the font from each window and
    // not from one shared setting.
    SendMessage(Edit(frame), WM_SETFONT, reinterpret_cast<WPARAM>(italicFont), FALSE);
    Frame("right", TextAlignRight, {20, 100, 220, 140});

    const std::string path = ScratchPath("text-frames.zob");
    ASSERT_TRUE(WriteDesignFile(path.c_str()));
    gMergeOnRead = 0;
    const bool loaded = ReadDesignFile(path.c_str());
    // This comes before the check of loaded because a failing ASSERT leaves the test at once, and
    // the fixture would then go on with the old pointer.
    settings = document.settings;  // the reader replaces the settings block
    ASSERT_TRUE(loaded);
    std::vector<ObjectRecord*> frames = LayerObjects();
    // Two frames were in memory and two in the file; a count of two shows that the loaded ones
    // replaced the others instead of joining them.
    ASSERT_EQ(frames.size(), 2u);
    HWND edit = Edit(frames[0]);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Text(edit), "abc\r\nsecond line");
    EXPECT_EQ(TextFrameAlignmentOfEdit(edit), TextAlignCentre);
    EXPECT_EQ(GetParent(edit), gActiveDesignView);
    LOGFONT read = {};
    ASSERT_EQ(GetObject(reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0)), sizeof read, &read),
              int(sizeof read));
    EXPECT_EQ(read.lfItalic, 1);
    EXPECT_EQ(read.lfHeight, -24);
    EXPECT_STREQ(read.lfFaceName, "Arial");
    EXPECT_EQ(Text(Edit(frames[1])), "right");
    EXPECT_EQ(TextFrameAlignmentOfEdit(Edit(frames[1])), TextAlignRight);
    DeleteObject(static_cast<HGDIOBJ>(italicFont));
}

TEST_F(TextFrameTest, FrameOfAbcIsStoredAsItsTextAlignmentAndWindowFont) {
    LOGFONT lf = {};
    GetObject(font, sizeof lf, &lf);
    ASSERT_NE(Frame("abc", TextAlignCentre), nullptr);
    const std::string path = ScratchPath("abc-frame.zob");
    ASSERT_TRUE(WriteDesignFile(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Length 4 with the NUL, "abc", nothing to skip, alignment 1 (centred), the LOGFONT.
    std::vector<uint8_t> expected = {0, 0, 0, 4, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 1};
    // The LOGFONT follows the 14 bytes above exactly as it lies in memory, while the numbers
    // before it are stored high byte first.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&lf);
    expected.insert(expected.end(), raw, raw + sizeof lf);
    // The frame's record sits somewhere among other data, so the sequence is searched for rather
    // than expected at a fixed offset.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());
}

TEST_F(TextFrameTest, RecreationKeepsTextAndFontAndChangesOnlyTheAlignment) {
    struct Case {
        uint16_t code;
        uint16_t alignment;
    };
    ObjectRecord* frame = Frame("Hello", TextAlignLeft);
    ASSERT_NE(frame, nullptr);
    // Code 7 is none of the three alignments and has to come out as left. Right and centre come
    // first, so that each round really changes the alignment the previous one left.
    for (Case c : {Case{TextAlignRight, TextAlignRight}, Case{TextAlignCentre, TextAlignCentre},
                   Case{TextAlignLeft, TextAlignLeft}, Case{7, TextAlignLeft}}) {
        HWND old = Edit(frame);
        HWND edit = RecreateTextFrameEdit(old, c.code, frame);
        ASSERT_NE(edit, nullptr);
        EXPECT_NE(edit, old);
        EXPECT_FALSE(IsWindow(old));
        // The old window is destroyed by now, and the next round starts from Edit(frame), so the
        // frame must take the new handle.
        frame->typeData = edit;
        EXPECT_EQ(TextFrameAlignmentOfEdit(edit), c.alignment) << c.code;
        EXPECT_EQ(Text(edit), "Hello");
        LOGFONT lf = {};
        GetObject(reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, -16);
        // Placed on the frame box: the 3D box shrunk by 3 (the EDIT's own rectangle).
        RECT r;
        GetWindowRect(edit, &r);
        EXPECT_EQ(r.right - r.left, 200);
        EXPECT_EQ(r.bottom - r.top, 40);
    }
    // An empty frame is never re-created.
    SetWindowText(Edit(frame), "");
    // The same handle comes back, and the alignment is still left, as the loop's last case set it.
    EXPECT_EQ(RecreateTextFrameEdit(Edit(frame), TextAlignRight, frame), Edit(frame));
    EXPECT_EQ(TextFrameAlignmentOfEdit(Edit(frame)), TextAlignLeft);
}

TEST_F(TextFrameTest, BoxesFromFileValuesAreHeldToWhatAWindowCanHave) {
    struct Case {
        float left, top, right, bottom;
        RECT box;
    };
    const float inf = HUGE_VALF;
    // Each bound is first held to -32768..32767, with NaN taken as 0, and then moved in by 3. So
    // -3e9 on the left gives -32768 + 3 = -32765, and 3e9 on the right gives 32767 - 3 = 32764. In
    // the third case left and right are both 32767, which gives the crossed pair 32770 and 32764.
    const Case cases[] = {
        {20, 20, 220, 60, {23, 23, 217, 57}},
        {-3e9f, -3e9f, 3e9f, 3e9f, {-32765, -32765, 32764, 32764}},
        {3e9f, -3e9f, 3e9f, -3e9f, {32770, -32765, 32764, -32771}},
        {-inf, -inf, inf, inf, {-32765, -32765, 32764, 32764}},
        {NAN, 0, NAN, 0, {3, 3, -3, -3}},
    };
    ObjectRecord* frame = Frame("Hello", TextAlignLeft);
    ASSERT_NE(frame, nullptr);
    for (const Case& c : cases) {
        float* b = frame->bounds3D;  // min y, x, z, max y, x, z
        // The vertical value comes first in bounds3D, so top and bottom go to 0 and 3, left and
        // right to 1 and 4.
        b[0] = c.top, b[1] = c.left, b[3] = c.bottom, b[4] = c.right;
        RECT box;
        GetTextFrameBox(frame, &box);
        EXPECT_TRUE(EqualRect(&box, &c.box)) << c.left << " " << c.top << " -> " << box.left << " " << box.top
                                             << " " << box.right << " " << box.bottom;
        HWND edit = RecreateTextFrameEdit(Edit(frame), TextAlignCentre, frame);
        ASSERT_NE(edit, nullptr);
        frame->typeData = edit;
        RECT r;
        GetWindowRect(edit, &r);
        // A crossed box gives a window of size 0: 32764 - 32770 is -6, which counts as 0. The
        // widest case is 32764 + 32765 = 65529.
        EXPECT_EQ(r.right - r.left, std::max(0, int(c.box.right - c.box.left)));
        EXPECT_EQ(r.bottom - r.top, std::max(0, int(c.box.bottom - c.box.top)));
    }
}

TEST_F(TextFrameTest, FoundOnlyAtTopLevelOfVisibleLayers) {
    ObjectRecord* frame = Frame("a", TextAlignLeft);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FindTextFrameByEdit(Edit(frame), 0), frame);
    EXPECT_EQ(FindTextFrameByEdit(Edit(frame), 1), frame);
    // A second argument of 1 limits the search to selected frames. The new frame was found both
    // ways, so it starts out selected; once deselected, only a search with 0 finds it.
    SetObjectSelection(frame, SelDeselect, 0);
    EXPECT_EQ(FindTextFrameByEdit(Edit(frame), 1), nullptr);
    EXPECT_EQ(FindTextFrameByEdit(Edit(frame), 0), frame);
    layer->visible = 0;
    EXPECT_EQ(FindTextFrameByEdit(Edit(frame), 0), nullptr);
    layer->visible = 1;
    // Inside a group it is not found.
    ObjectRecord* group = MakeObject(ObjGroup, 0, {});
    UnlinkObject(frame);
    group->firstChild = frame;
    frame->parent = group;
    // The frame still names the visible layer, so its place under the group is the only thing that
    // can hide it.
    frame->layer = layer;
    EXPECT_EQ(FindTextFrameByEdit(Edit(frame), 0), nullptr);
}

TEST_F(TextFrameTest, AutoSizeFitsTheFrameToItsLines) {
    ObjectRecord* frame = Frame("one\r\ntwo\r\nthree", TextAlignLeft);
    ASSERT_NE(frame, nullptr);
    HWND edit = Edit(frame);
    HDC dc = GetDC(edit);
    // A window's DC does not start with the font set by WM_SETFONT, so that font is selected
    // before measuring and the former one put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm = {};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    ASSERT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    const float top = frame->bounds2D[0];
    AutoSizeTextFrame(frame);
    RECT r;
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // Three lines of tmHeight plus 5 make the text rectangle, and the frame adds 3 on each side.
    // With a tmHeight of 18 that is 59 for the text and 65 for the frame.
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight * 3 + 5);
    EXPECT_FLOAT_EQ(frame->bounds2D[0], top);
    EXPECT_FLOAT_EQ(frame->bounds2D[2] - frame->bounds2D[0], float(tm.tmHeight * 3 + 5 + 6));
    // The corners follow in plane order (s0, t0), (s1, t0), (s1, t1), (s0, t1).
    const std::vector<PointRecord*> p = Points(frame);
    // Across, the frame keeps the EDIT's 20..220 widened by 3 on each side, 17 to 223; only the
    // bottom edge moves.
    ExpectNear3(p[0], {17, top, 0});
    ExpectNear3(p[1], {223, top, 0});
    ExpectNear3(p[2], {223, top + tm.tmHeight * 3 + 11, 0});
    ExpectNear3(p[3], {17, top + tm.tmHeight * 3 + 11, 0});
    EXPECT_FLOAT_EQ(frame->bounds3D[3] - frame->bounds3D[0], float(tm.tmHeight * 3 + 11));
}

// Adds a white 4000 by 400 bitmap in a memory DC, so that a test can draw a frame into it and
// judge the result by which pixels are no longer white.
class TextFrameDrawTest : public TextFrameTest {
protected:
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    static constexpr int kWidth = 4000;

    void SetUp() override {
        TextFrameTest::SetUp();
        HDC screen = GetDC(gActiveDesignView);
        memory = CreateCompatibleDC(screen);
        // The bitmap is made to match the window's DC, because a new memory DC holds a one-pixel
        // monochrome bitmap and matching that would lose the colours.
        bitmap = CreateCompatibleBitmap(screen, kWidth, 400);
        ReleaseDC(gActiveDesignView, screen);
        oldBitmap = SelectObject(memory, bitmap);
        RECT all = {0, 0, kWidth, 400};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back
        // in first.
        SelectObject(memory, oldBitmap);
        DeleteObject(static_cast<HGDIOBJ>(bitmap));
        DeleteDC(memory);
        TextFrameTest::TearDown();
    }
    // Columns [x0, x1) holding ink in rows [y0, y1).
    int InkedColumns(int x0, int x1, int y0, int y1) {
        // The inner loop stops at the first pixel that is not white, so a column counts once
        // however much ink it holds.
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                if (GetPixel(memory, x, y) != RGB(255, 255, 255)) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
};

TEST_F(TextFrameDrawTest, LinesAreAlignedAsTheEditOnEveryOutput) {
    struct Case {
        uint16_t alignment;
        uint8_t metafile;
        float scale;
        int inkFrom, inkTo;  // where the ink must lie (output units)
        int blankFrom, blankTo;  // and where none may be
    };
    // Box: 23..217 across; the text "ii" is narrow.
    const Case cases[] = {
        {TextAlignLeft, 0, 1, 23, 60, 120, 217},
        {TextAlignRight, 0, 1, 180, 218, 23, 150},
        {TextAlignCentre, 0, 1, 100, 140, 23, 90},
        {TextAlignRight, 1, 2, 380, 436, 46, 330},
        {TextAlignLeft, 1, 2, 46, 110, 200, 436},
    };
    // The metafile cases use scale 2, so their columns are about double: left-aligned ink is
    // looked for from 23 at scale 1 and from 46 at scale 2. The bitmap is wiped each round so that
    // ink from the last case cannot fill a range that must be blank.
    for (const Case& c : cases) {
        RECT all = {0, 0, 800, 400};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ObjectRecord* frame = Frame("ii", c.alignment);
        ASSERT_NE(frame, nullptr);
        gDrawToOutputDC = 1;
        gOutputDC = memory;
        gOutputIsMetafile = c.metafile;
        gOutputScaleX = gOutputScaleY = c.scale;
        DrawTextFrame(memory, Edit(frame), frame);
        // 100 rows reach below the frame's bottom at 60, and scaling them keeps that true at scale
        // 2.
        const int rows = int(100 * c.scale);
        EXPECT_GT(InkedColumns(c.inkFrom, c.inkTo, 0, rows), 0) << c.alignment << " " << int(c.metafile);
        EXPECT_EQ(InkedColumns(c.blankFrom, c.blankTo, 0, rows), 0) << c.alignment << " " << int(c.metafile);
        FreeObject(frame);
    }
}

TEST_F(TextFrameDrawTest, FarPointsFromAFileGiveTheEditASizeAWindowCanHave) {
    ObjectRecord* frame = Frame("far", TextAlignCentre);
    ASSERT_NE(frame, nullptr);
    const float far[4][2] = {{-3e9f, -3e9f}, {3e9f, -3e9f}, {3e9f, 3e9f}, {-3e9f, 3e9f}};
    int i = 0;
    // The array follows the order in which Points() gives the corners, so i pairs each point with
    // its own corner.
    for (PointRecord* p : Points(frame)) {
        p->position[0] = far[i][0];
        p->position[1] = far[i][1];
        ++i;
    }
    DrawTextFrame(memory, Edit(frame), frame);
    RECT r;
    GetWindowRect(Edit(frame), &r);
    // 65535 is the span from -32768 to 32767, the widest that 16-bit window coordinates allow.
    EXPECT_LE(r.right - r.left, 65535);
    EXPECT_LE(r.bottom - r.top, 65535);
    AutoSizeTextFrame(frame);
    SendMessage(Edit(frame), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_LE(r.right - r.left, 65535);
    FreeObject(frame);
}

TEST_F(TextFrameDrawTest, ZoomedDrawingBorrowsAScaledFontAndGivesTheEditItsOwnBack) {
    ObjectRecord* frame = Frame("MMMM\r\nMMMM", TextAlignLeft, {10, 10, 190, 60});
    ASSERT_NE(frame, nullptr);
    // Lines one line step apart, a taller step at zoom 2 (positions in view units).
    auto inkedRows = [&]() {
        // Both stay -1 when nothing was drawn, which gives a span of 0, and the later check for
        // more than 10 catches that.
        int first = -1, last = -1;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (GetPixel(memory, x, y) != RGB(255, 255, 255)) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
            }
        }
        return last - first;
    };
    DrawTextFrame(memory, Edit(frame), frame);
    const int plain = inkedRows();
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(Edit(frame), WM_GETFONT, 0, 0)), font);
    RECT all = {0, 0, 800, 400};
    // The first drawing is wiped, or its rows would be measured together with the zoomed ones.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    settings->zoom = 2.0f;
    DrawTextFrame(memory, Edit(frame), frame);
    const int zoomed = inkedRows();
    EXPECT_GT(plain, 10);
    // The span is one line step plus the height of an M. Both grow with the font, so zoom 2
    // doubles it; the 4 rows of tolerance allow for rounding in the font's metrics.
    EXPECT_NEAR(zoomed, 2 * plain, 4);
    // Drawing at zoom 2 needs a larger font, but afterwards the EDIT must report the very handle
    // it had before.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(Edit(frame), WM_GETFONT, 0, 0)), font);
}

TEST_F(TextFrameDrawTest, ALineLongerThanTheBufferIsDrawnOnlyAsFarAsItWasRead) {
    // The buffer holds HORZRES / tmAveCharWidth characters; EM_GETLINE
    // returns at most that many and only those are drawn.
    const std::string longLine(1500, 'M');
    ObjectRecord* frame = Frame(longLine.c_str(), TextAlignLeft, {0, 0, kWidth - 10, 40});
    ASSERT_NE(frame, nullptr);
    HGDIOBJ old = SelectObject(memory, font);
    TEXTMETRIC tm = {};
    GetTextMetrics(memory, &tm);
    SIZE one = {};
    GetTextExtentPoint32(memory, "M", 1, &one);
    SelectObject(memory, old);
    const int characters = GetDeviceCaps(memory, HORZRES) / tm.tmAveCharWidth;
    // Without this margin the bitmap's edge could cut the line, and the test could not tell that
    // from the buffer's limit. The next check makes sure that the line is longer than the buffer.
    ASSERT_LT(characters * one.cx, kWidth - 10);  // the whole read part fits the bitmap
    ASSERT_LT(characters, 1500);
    gDrawToOutputDC = 1;
    gOutputDC = memory;
    gOutputIsMetafile = 1;
    DrawTextFrame(memory, Edit(frame), frame);
    int right = -1;
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < 40; ++y) {
            if (GetPixel(memory, x, y) != RGB(255, 255, 255)) {
                right = x;
                break;
            }
        }
    }
    // The last ink has to fall within the last character read. With 100 characters of width 13
    // that means beyond 1287 and no further than 1303.
    EXPECT_GT(right, (characters - 1) * one.cx);
    EXPECT_LE(right, characters * one.cx + 3);
}
