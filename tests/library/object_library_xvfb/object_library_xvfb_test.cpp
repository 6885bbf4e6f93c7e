// The object library as a user meets it: Moldrix on a private X server with
// our library objects, the dining table dragged from the symbol bar onto the
// floor, a colour dropped on its top, the design saved into the library as
// "My Table", its entry's hover text, and the entry deleted again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "support/fake_pointer.h"
#include "support/memory_canvas.h"
#include "support/outside_programs.h"
#include "support/scratch_folder.h"
#include "support/x_session.h"

namespace {

namespace fs = std::filesystem;
using xsession::FakePointer;
using xsession::Pause;
using Pixels = std::vector<unsigned long>;

const std::string kData = std::string(CARVETTE_TEST_SOURCE_DIR) + "/data";

using xsession::Area;
struct Place {
    int x, y;
};
// Screen places of the frame at 1024 x 768: the view, the bar's entries
// (client areas, 52 apart), its header, the toolbar buttons, the status bar's
// text and the object menu's item (the menu is taller than the screen and
// opens at its top).
constexpr Area kView = {102, 90, 780, 582};
constexpr int kEntryLeft = 903, kEntryTop = 117, kEntrySide = 51, kEntryStep = 52;
constexpr Place kHeader = {920, 96}, kObjectTool = {443, 73}, kColourTool = {414, 73},
                kRectangleTool = {111, 73}, kPointerTool = {85, 101}, kDiningTablesItem = {840, 247};
constexpr Area kStatusText = {72, 713, 400, 13};
// Dialog places: Save to Object Library's "Dining Tables" and Save.
constexpr Place kDiningTablesRadio = {289, 458}, kLibrarySave = {627, 527};
// Where the table is dropped, and a point of its top there.
constexpr Place kDrop = {480, 500}, kTop = {480, 395};
constexpr Area kTopArea = {450, 380, 60, 25};
constexpr Area kFloorAway = {150, 600, 40, 40};  // floor far from the table

Area EntryArea(int index) { return Area{kEntryLeft, kEntryTop + kEntryStep * index, kEntrySide, kEntrySide}; }
Area EntryInside(int index) {
    const Area a = EntryArea(index);
    return Area{a.left + 4, a.top + 4, a.width - 8, a.height - 8};
}
Place EntryCentre(int index) { return Place{kEntryLeft + 25, kEntryTop + 25 + kEntryStep * index}; }

int Red(unsigned long p) { return int(p >> 16 & 0xFF); }
int Green(unsigned long p) { return int(p >> 8 & 0xFF); }
int Blue(unsigned long p) { return int(p & 0xFF); }

// The wood of our table: brown, red above green above blue.
bool Wood(unsigned long p) { return Red(p) > Green(p) && Green(p) > Blue(p) && Red(p) > Blue(p) + 30; }
// The light blue backdrop of library previews, RGB(206, 217, 251).
bool PreviewBackdrop(unsigned long p) {
    return std::abs(Red(p) - 206) <= 2 && std::abs(Green(p) - 217) <= 2 && std::abs(Blue(p) - 251) <= 2;
}
// A new solid's dark blue and its shading.
bool SolidBlue(unsigned long p) { return Red(p) < 0x20 && Blue(p) > 0x40 && Blue(p) > Green(p) + 0x20; }
// A lit shade of colour: every channel the same fraction of the colour's.
bool ShadeOf(unsigned long p, unsigned long colour) {
    const double k = double(Red(p) + Green(p) + Blue(p)) / double(Red(colour) + Green(colour) + Blue(colour));
    if (k < 0.15 || k > 1.05) return false;
    return std::abs(Red(p) - k * Red(colour)) <= 4 && std::abs(Green(p) - k * Green(colour)) <= 4 &&
           std::abs(Blue(p) - k * Blue(colour)) <= 4;
}

// The box of every point of a design as zobdump prints it, and its objects.
struct Dump {
    int objects = 0, groups = 0, first = -1;
    float min[3] = {1e30f, 1e30f, 1e30f}, max[3] = {-1e30f, -1e30f, -1e30f};
    std::vector<float> positions;  // x, y, z of each point
};
Dump ReadDump(const std::string& json) {
    Dump dump;
    static const std::regex type(R"re(\{"type":(\d+))re");
    for (std::sregex_iterator it(json.begin(), json.end(), type), end; it != end; ++it) {
        const int t = std::stoi((*it)[1]);
        if (dump.first < 0) dump.first = t;
        ++dump.objects;
        dump.groups += t == 1000;
    }
    static const std::regex position(R"re("position":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])re");
    for (std::sregex_iterator it(json.begin(), json.end(), position), end; it != end; ++it)
        for (int axis = 0; axis < 3; ++axis) {
            const float v = std::stof((*it)[axis + 1]);
            dump.positions.push_back(v);
            dump.min[axis] = std::min(dump.min[axis], v);
            dump.max[axis] = std::max(dump.max[axis], v);
        }
    return dump;
}

// The pixels of an area that differ from its background, cropped to their box.
struct Ink {
    int width = 0, height = 0;
    Pixels pixels;
    bool operator==(const Ink& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};
Ink InkOf(const Pixels& all, int width, unsigned long background) {
    int left = width, top = std::numeric_limits<int>::max(), right = -1, bottom = -1;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] != background) {
            const int x = int(i) % width, y = int(i) / width;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    Ink ink;
    if (right < 0) return ink;
    ink.width = right - left + 1, ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) ink.pixels.push_back(all[size_t(y * width + x)]);
    return ink;
}

// text as the status bar draws it (11 px Arial in the button text colour on
// background), as 0x00RRGGBB ink.
Ink StatusTextInk(const char* text, unsigned long background) {
    const Area a = kStatusText;
    Canvas canvas(a.width, a.height);
    HBRUSH brush = CreateSolidBrush(RGB(Red(background), Green(background), Blue(background)));
    RECT all = {0, 0, a.width, a.height};
    FillRect(canvas.dc(), &all, brush);
    DeleteObject(brush);
    HFONT font = CreateFont(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, "Arial");
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), GetSysColor(COLOR_BTNTEXT));
    SetTextAlign(canvas.dc(), TA_BASELINE);
    TextOut(canvas.dc(), 5, 10, text, int(std::strlen(text)));
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    Pixels pixels;
    for (COLORREF c : canvas.Pixels()) pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    return InkOf(pixels, a.width, background);
}

std::vector<std::string> DesignsIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ObjectLibraryOnX : public ::testing::Test {
protected:
    // The scratch folder with the textures and our objects made by
    // make_objects, then Moldrix there with its new design.
    void SetUp() override {
        const std::string binary = xsession::BuildDir() + "/Moldrix";
        const std::string maker = xsession::BuildDir() + "/tools/make_objects/make_objects";
        zobdump_ = xsession::BuildDir() + "/tools/zobdump/zobdump";
        for (const std::string& program : {binary, maker, zobdump_})
            if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        if (access((kData + "/TEXTURES").c_str(), R_OK) != 0)
            GTEST_SKIP() << "data/TEXTURES is not generated (tools/make_data.py)";
        ASSERT_FALSE(folder_.path().empty());
        const fs::path folder = folder_.path();
        std::error_code error;
        fs::copy(kData + "/TEXTURES", folder / "TEXTURES", fs::copy_options::recursive, error);
        ASSERT_FALSE(error) << error.message();
        for (const char* category : {"Dining/Tables", "Dining/Chairs", "Lighting/Table", "Exterior/Planters"})
            fs::create_directories(folder / "Objects" / category);
        tables_ = folder / "Objects" / "Dining" / "Tables";
        ASSERT_EQ(std::system(("CARVETTE_BACKEND=headless '" + maker + "' '" + folder.string() + "'").c_str()), 0);
        ASSERT_EQ(DesignsIn(tables_), (std::vector<std::string>{"DiningTable.ZOB", "DiningTable.zod", "DiningTable.zpv"}));

        ASSERT_TRUE(session_.Begin(binary, {}, folder.string())) << "Xvfb or Moldrix did not start";
        frame_ = session_.WaitFor("Carvette - [");
        pointer_.Use(session_.x());
        ASSERT_TRUE(frame_ && pointer_.Ready()) << "no frame, or no XTest";
        session_.WaitUntil(EntryArea(0), [](unsigned long p) { return p != 0xC0C0C0; }, 2000);
    }
    Dump DumpOf(const fs::path& design) const {
        FILE* out = popen(("'" + zobdump_ + "' '" + design.string() + "'").c_str(), "r");
        if (!out) return Dump{};
        std::string json;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) json.append(buffer, n);
        pclose(out);
        return ReadDump(json);
    }
    // Waits up to 5 s for the table folder to hold count files.
    std::vector<std::string> WaitForFolder(size_t count) const {
        std::vector<std::string> names;
        for (int i = 0; i < 100 && (names = DesignsIn(tables_)).size() != count; ++i) Pause(50);
        return names;
    }
    void Type(const std::string& text) const {
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            xvfb::Key(session_.x(), frame_, c == ' ' ? XK_space : KeySym(upper ? c - 'A' + 'a' : c),
                      upper ? ShiftMask : 0);
        }
    }
    // The object button and the header's menu, held open and left on "Dining Room Tables".
    void ShowDiningTables(const std::string& shot) {
        pointer_.Click(kObjectTool.x, kObjectTool.y);
        Pause(400);
        pointer_.Move(kHeader.x, kHeader.y);
        pointer_.Press();
        Pause(500);
        session_.Screenshot(shot);
        pointer_.Move(kDiningTablesItem.x, kDiningTablesItem.y);
        pointer_.Release();
        Pause(500);
    }
    // The world point under a screen point of the floor: the middle of a box
    // drawn round it, saved, read back and undone.
    bool FloorPointAt(Place at, float* x, float* z) {
        pointer_.Click(kRectangleTool.x, kRectangleTool.y);
        Pause(150);
        pointer_.Drag(at.x - 50, at.y - 12, at.x + 50, at.y + 12);
        Pause(150);
        pointer_.Move(at.x + 50, at.y - 30);
        Pause(150);
        pointer_.Click(at.x + 50, at.y - 30);
        const bool drawn = session_.WaitUntil(kView, SolidBlue, 1000) >= 1000;
        session_.Screenshot("objlib-1-reference-box");
        if (!drawn) return false;
        session_.CtrlKey(frame_, XK_s);
        if (!session_.WaitFor("Save As", 5)) return false;
        Pause(300);
        Type("ref");
        session_.Key(frame_, XK_Return);
        if (!session_.WaitFor("Carvette - [ref.ZOB]", 5)) return false;
        const Dump box = DumpOf(fs::path(folder_.path()) / "ref.ZOB");
        session_.CtrlKey(frame_, XK_z);
        pointer_.Click(kPointerTool.x, kPointerTool.y);
        Pause(400);
        if (box.objects != 1 || box.positions.size() < 12) return false;
        *x = (box.min[0] + box.max[0]) / 2, *z = (box.min[2] + box.max[2]) / 2;
        return session_.Count(kView, SolidBlue) == 0;
    }
    void Quit() {
        session_.CtrlKey(frame_, XK_q);
        if (session_.WaitFor("Exit & Return to Housmere", 5)) session_.Key(frame_, XK_n);
        EXPECT_TRUE(session_.Ends()) << "Moldrix did not end cleanly";
    }

    ScratchDataFolder folder_{"carvette-objlib-xvfb"};
    fs::path tables_;
    std::string zobdump_;
    xsession::Session session_;
    FakePointer pointer_{nullptr};
    Window frame_ = 0;
};

TEST_F(ObjectLibraryOnX, TableDroppedColouredSavedAsMyTableHoveredAndDeleted) {
    float dropX = 0, dropZ = 0;
    ASSERT_TRUE(FloorPointAt(kDrop, &dropX, &dropZ)) << "the reference box was not drawn, saved or undone";

    // "Dining Room Tables": the table's preview on the light blue backdrop.
    ShowDiningTables("objlib-2-object-menu");
    const int entryPixels = kEntrySide * kEntrySide;
    EXPECT_GT(session_.WaitUntil(EntryArea(0), PreviewBackdrop, entryPixels / 3), entryPixels / 3) << "no preview";
    EXPECT_GT(session_.Count(EntryArea(0), Wood), 30) << "the preview shows no table";
    EXPECT_EQ(session_.Count(EntryArea(1), PreviewBackdrop), 0) << "one object in the category";
    session_.Screenshot("objlib-3-dining-tables");
    const Pixels tablePreview = session_.Grab(EntryInside(0));

    // The table dragged onto the floor: it stands round the drop point.
    EXPECT_EQ(session_.Count(kView, Wood), 0);
    pointer_.Drag(EntryCentre(0).x, EntryCentre(0).y, kDrop.x, kDrop.y);
    EXPECT_GT(session_.WaitUntil(kView, Wood, 10000), 10000) << "no table in the view";
    Pause(300);
    session_.Screenshot("objlib-4-table-dropped");
    int left = kView.width, right = -1, top = kView.height, bottom = -1;
    const Pixels view = session_.Grab(kView);
    for (size_t i = 0; i < view.size(); ++i)
        if (Wood(view[i])) {
            const int x = kView.left + int(i) % kView.width, y = kView.top + int(i) / kView.width;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_NEAR((left + right) / 2, kDrop.x, 40) << "across the view";
    EXPECT_LT(top, kDrop.y);
    EXPECT_GT(bottom, kDrop.y);
    EXPECT_GT(session_.Count(kTopArea, Wood), kTopArea.width * kTopArea.height * 9 / 10) << "the top's wood";

    // The first colour swatch dropped on the table's top: the top takes its shade, the floor stays.
    pointer_.Click(kColourTool.x, kColourTool.y);
    Pause(500);
    ASSERT_EQ(session_.Colours(EntryInside(0).left, EntryInside(0).top, EntryInside(0).width,
                               EntryInside(0).height),
              1);
    const unsigned long colour = session_.Grab(EntryInside(0))[0];
    const Pixels floorBefore = session_.Grab(kFloorAway);
    pointer_.Drag(EntryCentre(0).x, EntryCentre(0).y, kTop.x, kTop.y);
    const auto shade = [colour](unsigned long p) { return ShadeOf(p, colour); };
    const int topArea = kTopArea.width * kTopArea.height;
    EXPECT_GT(session_.WaitUntil(kTopArea, shade, topArea * 9 / 10), topArea * 9 / 10)
        << "the top is not a shade of " << Red(colour) << ", " << Green(colour) << ", " << Blue(colour);
    EXPECT_EQ(session_.Count(kTopArea, Wood), 0);
    EXPECT_EQ(session_.Grab(kFloorAway), floorBefore) << "the backdrop changed";
    session_.Screenshot("objlib-5-top-coloured");

    // File > Save to Object Library..., "My Table" in "Dining Tables", Save, then the file dialog's OK.
    session_.Menu(frame_, {XK_f, XK_l});
    ASSERT_TRUE(session_.WaitFor("Save to Object Library", 5));
    Pause(300);
    Type("My Table");
    pointer_.Click(kDiningTablesRadio.x, kDiningTablesRadio.y);
    Pause(200);
    session_.Screenshot("objlib-6-library-dialog");
    pointer_.Click(kLibrarySave.x, kLibrarySave.y);
    ASSERT_TRUE(session_.WaitFor("Save As", 5)) << "no file dialog";
    Pause(300);
    session_.Screenshot("objlib-7-file-dialog");
    session_.Key(frame_, XK_Return);
    const std::vector<std::string> table = {"DiningTable.ZOB", "DiningTable.zod", "DiningTable.zpv"};
    std::vector<std::string> files = WaitForFolder(6);
    std::string base;
    for (const std::string& file : files)
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ZOB") == 0 && file != table[0])
            base = file.substr(0, file.size() - 4);
    ASSERT_FALSE(base.empty()) << "no new design in the library folder";
    std::vector<std::string> expected = {base + ".ZOB", base + ".zod", base + ".zpv"};
    expected.insert(expected.end(), table.begin(), table.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected) << "the design with its description and preview";
    const fs::path saved = tables_ / (base + ".ZOB");
    char name[128] = "";
    GetPrivateProfileString("Description", "ObjectName", "", name, sizeof name, (tables_ / (base + ".zod")).c_str());
    EXPECT_STREQ(name, "My Table");

    // The saved design: the table as one group of its five parts, centred on the drop point.
    const Dump design = DumpOf(saved);
    EXPECT_EQ(design.first, 1000) << "a group first";
    EXPECT_EQ(design.groups, 1);
    EXPECT_EQ(design.objects, 6);
    const float inch = 6.0f;
    EXPECT_NEAR(design.max[0] - design.min[0], 60 * inch, 0.6f * inch);
    EXPECT_NEAR(design.max[2] - design.min[2], 36 * inch, 0.6f * inch);
    EXPECT_FLOAT_EQ(design.max[1], 0) << "standing on the floor";
    // The box's corners were snapped down to the 3 in grid.
    EXPECT_NEAR((design.min[0] + design.max[0]) / 2, dropX, 4 * inch) << "across";
    EXPECT_NEAR((design.min[2] + design.max[2]) / 2, dropZ, 4 * inch) << "in depth";

    // The bar of objects lists it beside the dining table.
    pointer_.Click(kObjectTool.x, kObjectTool.y);
    EXPECT_GT(session_.WaitUntil(EntryArea(1), PreviewBackdrop, entryPixels / 3), entryPixels / 3) << "no second entry";
    Pause(300);
    session_.Screenshot("objlib-8-listed");
    int mine = -1;
    for (int i = 0; i < 2; ++i)
        if (session_.Grab(EntryInside(i)) != tablePreview) mine = i;
    ASSERT_NE(mine, -1) << "both entries show the dining table";
    EXPECT_EQ(session_.Grab(EntryInside(1 - mine)), tablePreview);

    // Hovering each entry shows its object's name in the status bar.
    const unsigned long face =
        session_.Grab(Area{kStatusText.left + kStatusText.width - 2, kStatusText.top + 2, 1, 1})[0];
    const auto hover = [&](int entry, const char* text, const std::string& shot) {
        SCOPED_TRACE(text);
        const Ink expected = StatusTextInk(text, face);
        ASSERT_GT(expected.width, 20);
        pointer_.Move(EntryCentre(entry).x, EntryCentre(entry).y);
        pointer_.Move(EntryCentre(entry).x + 1, EntryCentre(entry).y + 1);
        Ink shown;
        for (int i = 0; i < 60 && !(shown == expected); ++i, Pause(50))
            shown = InkOf(session_.Grab(kStatusText), kStatusText.width, face);
        session_.Screenshot(shot);
        EXPECT_TRUE(shown == expected) << "the status bar shows ink " << shown.width << " x " << shown.height
                                       << ", the text is " << expected.width << " x " << expected.height;
    };
    hover(1 - mine, "Dining Table", "objlib-9-hover-dining-table");
    hover(mine, "My Table", "objlib-10-hover-my-table");

    // Right-click, "Delete Object", Yes: its three files and its entry go.
    const Place at = {EntryCentre(mine).x + 1, EntryCentre(mine).y + 1};
    pointer_.Click(at.x, at.y, 3);
    Pause(500);
    session_.Screenshot("objlib-11-delete-menu");
    pointer_.Click(at.x + 40, at.y + 11);
    ASSERT_TRUE(xvfb::WaitFor(session_.x(), "Carvette")) << "no question";
    Pause(300);
    session_.Screenshot("objlib-12-delete-question");
    session_.Key(frame_, XK_y);
    EXPECT_EQ(WaitForFolder(3), table) << "the object's files stay";
    EXPECT_TRUE(xvfb::WaitGone(session_.x(), "Carvette"));
    EXPECT_EQ(session_.WaitUntil(EntryArea(1), [](unsigned long p) { return !PreviewBackdrop(p); }, entryPixels),
              entryPixels)
        << "its entry stays";
    EXPECT_EQ(session_.Grab(EntryInside(0)), tablePreview) << "the dining table is listed";
    session_.Screenshot("objlib-13-deleted");
    Quit();
}

}  // namespace
