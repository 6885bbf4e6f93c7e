// The design view's drawing and editing tools as a user meets them: Moldrix
// on a private X server, the pointer moved and pressed through XTest, the
// screen read back and the saved design read with zobdump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/fake_pointer.h"
#include "support/outside_programs.h"
#include "support/scratch_folder.h"
#include "support/x_session.h"

namespace {

using xsession::FakePointer;
using xsession::Pause;

using xsession::Area;
// Left, top, width and height in screen pixels, so the view spans x 102 to 881 and y 90 to 671.
// The drags and clicks of the tests are screen places too and must stay inside it.
constexpr Area kView = {102, 90, 780, 582};
using Pixels = std::vector<unsigned long>;

// The top-level objects of a design as zobdump prints them.
struct Shape {
    // type, closed, outlines and points are the numbers as dumped. positions is filled on its own,
    // so a test checks its size (three floats a point) before indexing into it.
    int type, closed, outlines, points;
    std::vector<float> positions;  // x, y, z of each point
};

// Picks the objects out with regular expressions instead of a JSON parser, so it depends on the
// order of the keys in the dump. An object that does not match is left out without an error, which
// is why the tests check how many shapes they got.
std::vector<Shape> Shapes(const std::string& json) {
    std::vector<Shape> shapes;
    static const std::regex object(
        R"re(\{"type":(\d+),"closed":(\d+),.*?"outlineCount":(\d+),"pointCount":(\d+),.*?"points":\[(.*?)\],"children")re");
    static const std::regex position(R"re("position":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])re");
    for (std::sregex_iterator it(json.begin(), json.end(), object), end; it != end; ++it) {
        Shape shape = {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), {}};
        // A named copy, because the iterators of the inner loop point into this string and it has
        // to outlive them.
        const std::string points = (*it)[5];
        for (std::sregex_iterator p(points.begin(), points.end(), position); p != end; ++p)
            for (int i = 1; i <= 3; ++i) shape.positions.push_back(std::stof((*p)[i]));
        shapes.push_back(shape);
    }
    return shapes;
}

// Binary, so that two saves can be compared byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The colours of what the tools leave in the view.
bool SolidBlue(unsigned long p) {  // the new object's fill and its shading
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    // White fails on its red and black on its blue, while 0x000080 passes: no red, and blue 0x80
    // above both limits. Blue must lead green by more than 0x30, which keeps greys and cyans out.
    return r < 0x30 && b > 0x50 && b > g + 0x30;
}
bool Black(unsigned long p) { return p == 0; }  // handles and the dotted box
bool Fill(unsigned long p) {  // a flat shape's dark fill
    const int r = int(p >> 16 & 0xFF), b = int(p & 0xFF);
    // Looser than SolidBlue and blind to green: 0x000020 passes here, as 0x20 is above 0x18, but
    // is too dark for SolidBlue.
    return r < 0x40 && b > r + 0x18;
}
bool MenuGrey(unsigned long p) { return p == 0xC0C0C0; }

// Screen places: tool buttons, the first item of the Edit menu.
struct Place {
    int x, y;
};
// The buttons are 26 pixels apart: 163 is two steps right of 111, and 127 one step below 101. The
// sunken-edge check measures from these places, so moving one within its button breaks that check.
constexpr Place kRectangleTool = {111, 73}, kMultigonTool = {163, 73}, kPolygonTool = {189, 73},
                kPointerTool = {85, 101}, kRotateTool = {85, 127};
constexpr Area kFirstEditItem = {124, 62, 150, 16};

// The tests share one course: Start brings up the program and its frame, the pointer draws or
// selects, and the result is judged by counting coloured pixels or by SaveAs followed by Dump.
// Quit comes last and checks a clean end. Start has to come first, since the frame and the
// pointer's display are set there.
class DrawingOnX : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = xsession::BuildDir() + "/Moldrix";
        zobdump_ = xsession::BuildDir() + "/tools/zobdump/zobdump";
        // A program that has not been built skips the test instead of failing it. The macro
        // returns from SetUp, so nothing below it runs.
        if (access(binary_.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary_;
        if (access(zobdump_.c_str(), X_OK) != 0) GTEST_SKIP() << "zobdump is not built at " << zobdump_;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        folder_ = scratch_.path();
        ASSERT_FALSE(folder_.empty());
    }
    // Moldrix with its new design, the frame painted; 0 when it did not start.
    Window Start() {
        if (!session_.Begin(binary_, {}, folder_)) return 0;
        frame_ = session_.WaitFor("Carvette - [");
        // The pointer is made without a display and gets one here, once the session has begun.
        pointer_.Use(session_.x());
        if (!frame_ || !pointer_.Ready()) return 0;
        // Waits for 100000 white pixels, under a quarter of the view's 453960, so that no press
        // lands before the view is painted. The count is not checked: a slow paint shows up in the
        // tests' own expectations.
        session_.WaitUntil(kView, [](unsigned long p) { return p == 0xFFFFFF; }, 100000);
        return frame_;
    }
    // A rectangle dragged from one corner to the other, then given depth by
    // moving up by lift and clicking.
    void DrawBox(Place tool, int x0, int y0, int x1, int y1, int lift) {
        pointer_.Click(tool.x, tool.y);
        Pause(150);
        pointer_.Drag(x0, y0, x1, y1);
        Pause(150);
        // Screen y grows downwards, so the lift is subtracted: a drag ending at (320, 520) with a
        // lift of 50 is clicked at (320, 470). The button is up during this move, and the pauses
        // let the program take in each step before the next.
        pointer_.Move(x1, y1 - lift);
        Pause(150);
        pointer_.Click(x1, y1 - lift);
        Pause(300);
    }
    // The Edit menu opened, its first item read and the menu closed.
    Pixels FirstEditItem(const std::string& shot) {
        session_.Menu(frame_, {XK_e});
        session_.WaitUntil(kFirstEditItem, MenuGrey, 1000);
        session_.Screenshot(shot);
        Pixels item = session_.Grab(kFirstEditItem);
        // Two Escapes, so that neither the open menu nor the menu bar keeps the keyboard; the next
        // shortcut has to reach the frame.
        session_.Key(frame_, XK_Escape);
        session_.Key(frame_, XK_Escape);
        Pause(200);
        return item;
    }
    // Save As through its dialog with the typed name; the saved file.
    std::string SaveAs(std::initializer_list<KeySym> name, const std::string& file) {
        session_.CtrlKey(frame_, XK_s);
        if (!session_.WaitFor("Save As", 5)) return "";
        Pause(300);
        for (KeySym k : name) session_.Key(frame_, k);
        session_.Key(frame_, XK_Return);
        // The new name in the title is the sign that the save has gone through, so the file is not
        // read too early.
        session_.WaitFor("Carvette - [" + file + "]", 5);
        return folder_ + "/" + file;
    }
    // The exit status of zobdump is not looked at: a run that prints nothing usable gives an empty
    // list, which the tests' size checks catch.
    std::vector<Shape> Dump(const std::string& path) const {
        FILE* out = popen(("'" + zobdump_ + "' '" + path + "'").c_str(), "r");
        if (!out) return {};
        std::string json;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) json.append(buffer, n);
        pclose(out);
        return Shapes(json);
    }
    // The frame without a design (named just so) or a question box of that
    // name over it, within 5 s.
    bool WaitForBox(bool question) const {
        for (int i = 0; i < 100; ++i, Pause(50)) {
            Window root = DefaultRootWindow(session_.x()), parent, *children = nullptr;
            unsigned count = 0;
            bool found = false;
            XQueryTree(session_.x(), root, &root, &parent, &children, &count);
            for (unsigned c = 0; c < count && !found; ++c) {
                XWindowAttributes a;
                char* name = nullptr;
                // The name must match exactly, so a frame titled with its design does not count.
                // Both windows looked for share the name, and the width tells them apart: under
                // 884 pixels is the question box, anything wider the frame.
                found = XGetWindowAttributes(session_.x(), children[c], &a) && a.map_state == IsViewable &&
                        XFetchName(session_.x(), children[c], &name) && name && std::string(name) == "Carvette" &&
                        (a.width < 1024 - 140) == question;
                if (name) XFree(name);
            }
            if (children) XFree(children);
            if (found) return true;
        }
        return false;
    }
    void Quit() {
        session_.CtrlKey(frame_, XK_q);
        // Answers no, which drops unsaved changes. When no question comes, the wait runs out and
        // the end is checked all the same.
        if (session_.WaitFor("Exit & Return to Housmere", 5)) session_.Key(frame_, XK_n);
        EXPECT_TRUE(session_.Ends()) << "Moldrix did not end cleanly";
    }

    std::string binary_, zobdump_, folder_;
    // Declared before session_ and so destroyed after it: the folder outlasts the session working
    // in it. pointer_ comes last because it uses the session's display.
    ScratchDataFolder scratch_{"carvette-drawing-xvfb"};
    xsession::Session session_;
    FakePointer pointer_{nullptr};
    Window frame_ = 0;
};

TEST_F(DrawingOnX, RectangleDrawnGivenDepthSavedUndoneAndRedone) {
    ASSERT_NE(Start(), 0u) << "Xvfb, XTest or Moldrix did not start";
    pointer_.Click(kRectangleTool.x, kRectangleTool.y);
    Pause(200);
    // Taken after the tool is chosen and before the press, so that the band is what differs from
    // the next grab.
    const Pixels before = session_.Grab(kView);
    pointer_.Drag(400, 450, 560, 560, false);
    Pause(200);
    session_.Screenshot("rect-1-band");
    const Pixels band = session_.Grab(kView);
    int inverted = 0;
    // Inverting flips every colour bit: white becomes 0x000000 and 0xC0C0C0 becomes 0x3F3F3F. A
    // 160 x 110 frame has about 540 pixels, so 200 leaves room for gaps in the line.
    for (size_t i = 0; i < band.size(); ++i) inverted += band[i] == (before[i] ^ 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(inverted, 200) << "the band is drawn inverted over the view";
    pointer_.Release();
    Pause(200);
    pointer_.Move(560, 470);
    Pause(200);
    session_.Screenshot("rect-2-depth");
    pointer_.Click(560, 470);
    EXPECT_GT(session_.WaitUntil(kView, SolidBlue, 3000), 3000) << "the solid";
    session_.Screenshot("rect-3-solid");
    const Pixels undoItem = FirstEditItem("rect-4-edit-undo");

    const std::string saved = SaveAs({XK_b, XK_o, XK_x}, "box.ZOB");
    const std::vector<Shape> shapes = Dump(saved);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].type, 8);
    EXPECT_EQ(shapes[0].closed, 1);
    EXPECT_EQ(shapes[0].outlines, 2);
    ASSERT_EQ(shapes[0].points, 8);
    ASSERT_EQ(shapes[0].positions.size(), 24u);
    // The first four points are the base and the last four the top. At 18 units to 0.25 ft, a foot
    // is 72 units.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shapes[0].positions[i * 3 + 1], 0.0f) << "the base lies on the floor";
        for (int axis : {0, 2})
            EXPECT_EQ(std::fmod(shapes[0].positions[i * 3 + axis], 18.0f), 0.0f) << "on the 0.25 ft grid";
    }
    // Index 13 is 4 * 3 + 1, the y of the fifth point and so the first of the top outline. Up is
    // negative y.
    EXPECT_LT(shapes[0].positions[13], 0.0f) << "the top outline above the floor";

    session_.CtrlKey(frame_, XK_z);
    Pause(400);
    session_.Screenshot("rect-5-undone");
    EXPECT_EQ(session_.Count(kView, SolidBlue), 0) << "Undo removes the solid";
    const Pixels redoItem = FirstEditItem("rect-6-edit-redo");
    EXPECT_NE(redoItem, undoItem) << "the Edit menu offers Redo";
    // The same key as for Undo: with one step undone, Ctrl+Z does it again.
    session_.CtrlKey(frame_, XK_z);
    EXPECT_GT(session_.WaitUntil(kView, SolidBlue, 3000), 3000) << "Redo brings the solid back";
    session_.Screenshot("rect-7-redone");
    EXPECT_EQ(FirstEditItem("rect-8-edit-undo-again"), undoItem);
    Quit();
}

TEST_F(DrawingOnX, RotateWithoutDesignAsksThenPointerSelectsByClickAndMarquee) {
    ASSERT_NE(Start(), 0u) << "Xvfb, XTest or Moldrix did not start";
    session_.CtrlKey(frame_, XK_w);
    Pause(500);
    session_.Key(frame_, XK_n);
    ASSERT_TRUE(WaitForBox(false)) << "the frame without a design";
    session_.Screenshot("select-0-closed");
    pointer_.Click(kRotateTool.x, kRotateTool.y);
    ASSERT_TRUE(WaitForBox(true)) << "no question about a new design";
    session_.Screenshot("select-1-rotate-asks");
    session_.Key(frame_, XK_y);
    // The title begins this way only with a design open. frame_ is looked up again because every
    // key and menu call below is sent to it.
    frame_ = session_.WaitFor("Carvette - [", 5);
    ASSERT_NE(frame_, 0u) << "Yes makes a new design";
    Pause(500);

    DrawBox(kRectangleTool, 220, 450, 320, 520, 50);
    DrawBox(kRectangleTool, 620, 450, 720, 520, 50);
    pointer_.Click(kPointerTool.x, kPointerTool.y);
    pointer_.Click(480, 640);  // empty floor: nothing selected
    Pause(300);
    session_.Screenshot("select-2-pointer");
    // The current tool's button is sunken: dark on its top and left edges.
    const auto dark = [](unsigned long p) { return (p & 0xFF) < 0x90; };
    // Counts dark pixels in a 22-pixel strip along the top edge and a 20-pixel strip down the
    // left, 42 at most. A lead of more than 20 is thus about half of both edges.
    const auto edges = [&](Place tool) {
        return session_.Count({tool.x - 13, tool.y - 13, 22, 1}, dark) +
               session_.Count({tool.x - 14, tool.y - 11, 1, 20}, dark);
    };
    EXPECT_GT(edges(kPointerTool), edges(kRotateTool) + 20) << "the pointer button is sunken";
    // Each area holds one box, and they do not overlap: x 150 to 399 and x 550 to 799. Black
    // pixels in one can therefore be credited to that box alone.
    const Area left = {150, 380, 250, 200}, right = {550, 380, 250, 200};
    EXPECT_EQ(session_.Count(left, Black) + session_.Count(right, Black), 0) << "no handles";

    pointer_.Click(270, 490);
    Pause(300);
    session_.Screenshot("select-3-click");
    EXPECT_GT(session_.Count(left, Black), 60) << "the box and its corner squares";
    EXPECT_EQ(session_.Count(right, Black), 0);

    // Starts and ends outside both areas, so the marquee encloses the two boxes whole.
    pointer_.Drag(110, 340, 870, 620);
    Pause(300);
    session_.Screenshot("select-4-marquee");
    EXPECT_GT(session_.Count(left, Black), 60) << "the marquee selects both";
    EXPECT_GT(session_.Count(right, Black), 60) << "the marquee selects both";

    pointer_.Click(270, 490, 3);
    EXPECT_GT(session_.WaitUntil({270, 490, 150, 200}, MenuGrey, 10000), 10000) << "the edit menu at the pointer";
    session_.Screenshot("select-5-right-click");
    session_.Key(frame_, XK_Escape);
    Pause(200);
    Quit();
}

TEST_F(DrawingOnX, MultigonAndPolygonSaved) {
    ASSERT_NE(Start(), 0u) << "Xvfb, XTest or Moldrix did not start";
    pointer_.Click(kMultigonTool.x, kMultigonTool.y);
    Pause(150);
    pointer_.Drag(300, 470, 380, 540);
    Pause(200);
    session_.Screenshot("shapes-1-multigon");
    // Clicked where the drag ended, so the shape gets no height. It is still saved with a base and
    // a top outline, hence 12 points for six corners.
    pointer_.Click(380, 540);
    Pause(300);
    session_.Screenshot("shapes-2-multigon-done");
    pointer_.Click(kPolygonTool.x, kPolygonTool.y);
    Pause(150);
    for (Place p : {Place{520, 450}, Place{640, 450}, Place{660, 540}, Place{540, 560}}) pointer_.Click(p.x, p.y);
    // This and the two clicks after it, all on the first corner, close the outline and finish the
    // shape without height. They must add no corner: the saved polygon is expected to have 8
    // points, two outlines of four.
    pointer_.Click(520, 450);
    pointer_.Click(520, 450);
    Pause(300);
    session_.Screenshot("shapes-3-polygon");
    pointer_.Click(520, 450);
    Pause(300);
    session_.Screenshot("shapes-4-polygon-done");
    Pause(500);
    EXPECT_GT(session_.Count({130, 400, 330, 170}, Fill), 8000) << "the hexagon";
    // The four corners enclose 12200 pixels, so 8000 asks for about two thirds of them to be
    // filled; an outline alone would fall far short.
    EXPECT_GT(session_.Count({500, 440, 170, 130}, Fill), 8000) << "the closed polygon";
    const Pixels item = FirstEditItem("shapes-5-edit");
    EXPECT_GT(std::count(item.begin(), item.end(), 0ul), 100) << "Undo Polygon, enabled";
    const std::vector<Shape> shapes = Dump(SaveAs({XK_s, XK_h}, "sh.ZOB"));
    ASSERT_EQ(shapes.size(), 2u);
    struct Expected {
        int type, points;
    } expected[] = {{8, 12}, {10, 8}};  // six and four corners, each at the base and at the top
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shapes[i].type, expected[i].type) << i;
        EXPECT_EQ(shapes[i].points, expected[i].points) << i;
        EXPECT_EQ(shapes[i].closed, 1) << i;
        EXPECT_EQ(shapes[i].outlines, 2) << i;
    }
    Quit();
}

TEST_F(DrawingOnX, PointerDragMovesAndUndoPutsBack) {
    ASSERT_NE(Start(), 0u) << "Xvfb, XTest or Moldrix did not start";
    DrawBox(kRectangleTool, 400, 450, 520, 540, 60);
    const std::string saved = SaveAs({XK_m, XK_v}, "mv.ZOB");
    const std::string first = ReadAll(saved);
    const std::vector<Shape> before = Dump(saved);
    pointer_.Click(kPointerTool.x, kPointerTool.y);
    pointer_.Click(470, 500);
    // Without this wait the press that starts the drag could pair with the selecting click as a
    // double-click.
    Pause(700);  // past the double-click time
    pointer_.Drag(470, 500, 560, 520, false);
    Pause(200);
    session_.Screenshot("move-1-dragging");
    pointer_.Release();
    Pause(300);
    session_.Screenshot("move-2-moved");
    // The design has a name by now, so this writes over the same file. The title already shows
    // that name and gives no sign to wait for, hence the fixed pause.
    session_.CtrlKey(frame_, XK_s);
    Pause(800);
    const std::vector<Shape> after = Dump(saved);
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(after[0].positions.size(), before[0].positions.size());
    // The first point's shift stands for the whole object, and the loop below holds all the others
    // to it. Exact comparison works because grid steps are whole numbers, which floats of this
    // size hold exactly.
    const float dx = after[0].positions[0] - before[0].positions[0], dz = after[0].positions[2] - before[0].positions[2];
    EXPECT_TRUE(dx != 0 || dz != 0) << "the drag moved it";
    EXPECT_EQ(std::fmod(dx, 18.0f), 0.0f) << "by the snap grid";
    EXPECT_EQ(std::fmod(dz, 18.0f), 0.0f) << "by the snap grid";
    for (size_t i = 0; i < after[0].positions.size(); i += 3) {
        EXPECT_EQ(after[0].positions[i] - before[0].positions[i], dx) << "every point alike";
        // Covers the top points as well as the base, so the drag must not change the height
        // either.
        EXPECT_EQ(after[0].positions[i + 1], before[0].positions[i + 1]) << "on the floor still";
        EXPECT_EQ(after[0].positions[i + 2] - before[0].positions[i + 2], dz) << "every point alike";
    }
    session_.CtrlKey(frame_, XK_z);
    Pause(300);
    session_.Screenshot("move-3-undone");
    session_.CtrlKey(frame_, XK_s);
    Pause(800);
    // Stricter than comparing dumps: it also catches a change in parts of the file that Shapes
    // does not read.
    EXPECT_EQ(ReadAll(saved), first) << "Undo puts the coordinates back, byte for byte";
    Quit();
}

}  // namespace
