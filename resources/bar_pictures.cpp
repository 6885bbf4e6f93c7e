// The pictures of the toolbar, the view strip and the readout bar: the strip's
// four buttons (801-809, 26 x 15), the toolbar's buttons sized to their hits
// (15001-15006, 11052, 11053, 3004) and its three plane buttons (700, 86 x 31),
// and the readout bar's background with the frames of its fields (600,
// 513 x 17). Buttons show a raised face; a state that is on shows the glyph
// pressed in on the light grey.
#include <cstdint>
#include <vector>

#include "resources/editor_resources.h"
#include "resources/picture.h"

namespace {

using namespace pictures;

// Letters of a 5 x 7 pixel font, rows top down, bit 4 the left column.
struct Letter {
    char c;
    uint8_t rows[7];
};

const Letter kLetters[] = {
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

void Text(Picture& p, int x, int y, const char* text, uint32_t colour) {
    for (; *text; ++text, x += 6)
        for (const Letter& letter : kLetters)
            if (letter.c == *text)
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (letter.rows[row] & (0x10 >> col)) p.Dot(x + col, y + row, colour);
}

// A button face from (x0, y0) to (x1, y1): raised, or pressed in on the light grey.
void Face(Picture& p, int x0, int y0, int x1, int y1, bool pressed) {
    p.Fill(x0, y0, x1, y1, pressed ? kLight : kFace);
    const uint32_t topLeft = pressed ? kShadow : kWhite, bottomRight = pressed ? kWhite : kShadow;
    p.Line(x0, y0, x1, y0, topLeft);
    p.Line(x0, y0, x0, y1, topLeft);
    p.Line(x1, y0, x1, y1, bottomRight);
    p.Line(x0, y1, x1, y1, bottomRight);
}

// A picture of one button face over its whole size, its glyph drawn one
// pixel further right and down when pressed.
template <typename Glyph>
std::vector<unsigned char> Button(int width, int height, bool pressed, Glyph glyph) {
    Picture p(width, height, kFace);
    Face(p, 0, 0, width - 1, height - 1, pressed);
    if (pressed) p.Shift(1, 1);
    glyph(p);
    return p.Bmp();
}

// The strip's buttons (26 x 15).
void CornerRect(Picture& p) {
    p.Box(7, 3, 18, 11, kBlack);
    p.Fill(6, 2, 8, 4, kBlack);
}
void CentreRect(Picture& p) {
    p.Box(7, 3, 18, 11, kBlack);
    p.Line(11, 7, 14, 7, kBlack);
    p.Line(12, 5, 12, 9, kBlack);
    p.Line(13, 5, 13, 9, kBlack);
}
void ObjectHandles(Picture& p) {
    p.Box(8, 4, 17, 10, kShadow);
    for (int x : {7, 12, 17})
        for (int y : {3, 10}) p.Fill(x - 1, y, x + 1, y + 1, kBlack);
}
void PointHandles(Picture& p) {
    p.Polyline({7, 11, 10, 3, 18, 5, 16, 11}, true, kShadow);
    for (int xy : {7 * 100 + 11, 10 * 100 + 3, 18 * 100 + 5, 16 * 100 + 11})
        p.Fill(xy / 100 - 1, xy % 100 - 1, xy / 100 + 1, xy % 100 + 1, kBlack);
}
// A box seen from the front and a little above and to the right: its front
// face from (x0, y0) to (x1, y1), its back face d further up and right.
enum class CubeLook { Wire, Solid, SeeThrough };
void Cube(Picture& p, int x0, int y0, int x1, int y1, int d, CubeLook look) {
    if (look == CubeLook::Solid) {
        p.Fill(x0, y0, x1, y1, 0x2060C0);
        p.Fill(x1 + 1, y0 - d + 1, x1 + d - 1, y1 - 2, 0x103060);
    }
    p.Box(x0, y0, x1, y1, kBlack);
    p.Polyline({x0, y0, x0 + d, y0 - d, x1 + d, y0 - d, x1 + d, y1 - d, x1, y1}, false, kBlack);
    p.Line(x1, y0, x1 + d, y0 - d, kBlack);
    switch (look) {
        case CubeLook::Wire:  // the hidden edges drawn like the others
            p.Polyline({x0 + d, y0 - d, x0 + d, y1 - d, x1 + d, y1 - d}, false, kBlack);
            p.Line(x0, y1, x0 + d, y1 - d, kBlack);
            break;
        case CubeLook::SeeThrough:  // the hidden edges dotted
            for (int y = y0 - d; y <= y1 - d; y += 2) p.Dot(x0 + d, y, kShadow);
            for (int x = x0 + d; x <= x1 + d; x += 2) p.Dot(x, y1 - d, kShadow);
            p.Line(x0, y1, x0 + d, y1 - d, kShadow);
            break;
        case CubeLook::Solid: break;
    }
}
void WireCube(Picture& p) { Cube(p, 7, 5, 15, 12, 3, CubeLook::Wire); }
void SolidCube(Picture& p) { Cube(p, 7, 5, 15, 12, 3, CubeLook::Solid); }
void ViewMenu(Picture& p) {
    p.Box(5, 4, 14, 10, kBlack);
    p.Fill(8, 6, 11, 8, kShadow);
    for (int i = 0; i < 4; ++i) p.Line(17 + i, 9 - i, 23 - i, 9 - i, kBlack);
}

// The toolbar's buttons (hit sized, 29 high).
void ThreeD(Picture& p) { Text(p, 7, 11, "3D", kBlack); }
void TwoD(Picture& p) { Text(p, 7, 11, "2D", kBlack); }
void SeeThrough(Picture& p) { Cube(p, 9, 10, 20, 21, 4, CubeLook::SeeThrough); }
void SolidBox(Picture& p) { Cube(p, 9, 10, 20, 21, 4, CubeLook::Solid); }
void FinalQuality(Picture& p) {
    for (int r = 8; r >= 1; --r) {
        const uint32_t shade = r > 6 ? 0x2040A0 : r > 3 ? 0x4070D0 : 0xA0C0F0;
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) p.Dot(16 + x - (8 - r) / 2, 14 + y - (8 - r) / 2, shade);
    }
    p.Arc(16, 14, 8, 8, 0, 360, kBlack);
}
void Grid(Picture& p, bool on) {
    const uint32_t colour = on ? kBlack : kShadow;
    for (int i = 0; i < 4; ++i) {
        for (int t = 8; t <= 23; t += on ? 1 : 2) p.Dot(8 + i * 5, t, colour), p.Dot(t + 1, 7 + i * 5, colour);
    }
}
void Snap(Picture& p, bool on) {
    for (int y = 7; y <= 22; y += 5)
        for (int x = 9; x <= 24; x += 5) p.Dot(x, y, kBlack);
    const uint32_t colour = on ? kBlack : kShadow;
    p.Polyline({19, 12, 11, 20}, false, colour);
    p.Polyline({19, 12, 15, 12, 19, 16}, true, colour);
    if (on) p.Fill(18, 11, 20, 13, 0x0000C0);
}

// The three plane buttons (700): front X-Y, floor X-Z and side Z-Y, each
// 27 wide from x 4.
std::vector<unsigned char> PlaneButtons() {
    Picture p(86, 31, kFace);
    for (int i = 0; i < 3; ++i) {
        const int x = 4 + 27 * i;
        Face(p, x, 3, x + 26, 28, false);
        switch (i) {
            case 0:  // front: a square grid facing the viewer
                p.Box(x + 7, 8, x + 19, 20, kBlack);
                p.Line(x + 13, 8, x + 13, 20, kBlack);
                p.Line(x + 7, 14, x + 19, 14, kBlack);
                break;
            case 1:  // floor: the grid lying flat
                p.Polyline({x + 4, 21, x + 17, 21, x + 22, 10, x + 9, 10}, true, kBlack);
                p.Line(x + 10, 21, x + 15, 10, kBlack);
                p.Line(x + 7, 16, x + 20, 16, kBlack);
                break;
            default:  // side: the grid seen from the side
                p.Polyline({x + 9, 6, x + 17, 10, x + 17, 23, x + 9, 19}, true, kBlack);
                p.Line(x + 13, 8, x + 13, 21, kBlack);
                p.Line(x + 9, 12, x + 17, 16, kBlack);
                break;
        }
    }
    return p.Bmp();
}

// The readout bar's background (600): letters before the three fields,
// a ruler before the scale, and a sunken frame round each.
std::vector<unsigned char> ReadoutBackground() {
    Picture p(513, 17, kFace);
    const struct {
        int left, right;
        const char* label;
    } fields[] = {{25, 94, "X"}, {120, 189, "Y"}, {215, 284, "Z"}, {364, 505, nullptr}};
    for (const auto& f : fields) {
        p.Line(f.left - 1, 2, f.right + 1, 2, kShadow);
        p.Line(f.left - 1, 2, f.left - 1, 15, kShadow);
        p.Line(f.right + 1, 3, f.right + 1, 15, kWhite);
        p.Line(f.left, 15, f.right + 1, 15, kWhite);
        if (f.label) Text(p, f.left - 14, 5, f.label, kBlack);
    }
    p.Box(336, 5, 357, 11, kBlack);
    for (int x = 339; x < 357; x += 3) p.Line(x, 6, x, x % 2 ? 8 : 7, kBlack);
    return p.Bmp();
}

struct Tables {
    std::vector<std::vector<unsigned char>> files;
    std::vector<ResourcePicture> pictures;
    ResourceTables tables;

    std::vector<int> ids;

    void Add(int id, std::vector<unsigned char> file) {
        files.push_back(std::move(file));
        ids.push_back(id);
    }

    Tables() {
        Add(801, Button(26, 15, false, CornerRect));
        Add(802, Button(26, 15, false, CentreRect));
        Add(803, Button(26, 15, false, ObjectHandles));
        Add(804, Button(26, 15, false, PointHandles));
        Add(805, Button(26, 15, false, WireCube));
        Add(806, Button(26, 15, false, SolidCube));
        Add(807, Button(26, 15, false, ViewMenu));
        Add(809, Button(26, 15, true, ViewMenu));
        Add(15001, Button(25, 29, false, ThreeD));
        Add(15002, Button(25, 29, false, TwoD));
        Add(11052, Button(33, 29, false, SolidBox));
        Add(11053, Button(33, 29, true, SeeThrough));
        Add(3004, Button(33, 29, false, FinalQuality));
        Add(15004, Button(33, 29, true, [](Picture& p) { Grid(p, true); }));
        Add(15005, Button(33, 29, false, [](Picture& p) { Grid(p, false); }));
        Add(15003, Button(33, 29, true, [](Picture& p) { Snap(p, true); }));
        Add(15006, Button(33, 29, false, [](Picture& p) { Snap(p, false); }));
        Add(700, PlaneButtons());
        Add(600, ReadoutBackground());
        for (size_t i = 0; i < files.size(); ++i)
            pictures.push_back(
                ResourcePicture{MAKEINTRESOURCE(ids[i]), files[i].data(), files[i].size(), nullptr});
        tables.bitmaps = pictures.data();
        tables.bitmapCount = pictures.size();
    }
};

}  // namespace

void RegisterBarResources() {
    static const Tables tables;
    static bool registered = false;
    if (registered) return;
    registered = true;
    PlatformRegisterResources(&tables.tables);
}
