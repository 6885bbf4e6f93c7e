// The symbol bar's header names (6014 textures, 6015 colours, 6017 objects)
// and its scroll strips (5100 up, 5101 up pressed, 5102 down, 5103 down
// pressed), 53 x 14 each, drawn at registration in the button greys that
// LR_LOADMAP3DCOLORS maps to the system's 3D colours.
#include "resources/symbol_pictures.h"

#include <cstdint>
#include <vector>

#include "resources/picture.h"

namespace {

using namespace pictures;

constexpr int kWidth = 53;
constexpr int kHeight = 14;

// 5 x 7 letters of the three names, rows top down, bit 4 the left column.
struct Letter {
    char c;
    uint8_t rows[7];
};
const Letter kLetters[] = {
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'b', {0x10, 0x10, 0x1E, 0x11, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x10, 0x0E}}, {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}}, {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}}, {'t', {0x04, 0x04, 0x1F, 0x04, 0x04, 0x04, 0x03}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}}, {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
};

const Letter* Find(char c) {
    for (const Letter& l : kLetters)
        if (l.c == c) return &l;
    return nullptr;
}

// Used columns of a letter: first and one past the last.
void Span(const Letter& l, int* first, int* end) {
    uint8_t all = 0;
    for (uint8_t r : l.rows) all |= r;
    *first = 0, *end = 5;
    while (*first < 5 && !(all & (0x10 >> *first))) ++*first;
    while (*end > *first && !(all & (0x10 >> (*end - 1)))) --*end;
}

int TextWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p; ++p)
        if (const Letter* l = Find(*p)) {
            int first, end;
            Span(*l, &first, &end);
            width += end - first + 1;
        }
    return width - 1;
}

// Proportional text: each letter's used columns and one blank column.
void Text(Picture& picture, const char* text, int x, int y) {
    for (const char* p = text; *p; ++p) {
        const Letter* l = Find(*p);
        if (!l) continue;
        int first, end;
        Span(*l, &first, &end);
        for (int r = 0; r < 7; ++r)
            for (int c = first; c < end; ++c)
                if (l->rows[r] & (0x10 >> c)) picture.Dot(x + c - first, y + r, kBlack);
        x += end - first + 1;
    }
}

std::vector<unsigned char> Header(const char* name) {
    Picture p(kWidth, kHeight, kFace);
    Text(p, name, (kWidth - TextWidth(name)) / 2, 3);
    return p.Bmp();
}

// A filled triangle of rows 1 to 9 pixels wide, one pixel further right and down when pressed.
std::vector<unsigned char> Strip(bool up, bool pressed) {
    Picture p(kWidth, kHeight, kFace);
    const int shift = pressed ? 1 : 0, cx = 26 + shift, top = 4 + shift;
    for (int i = 0; i < 5; ++i) p.Line(cx - i, up ? top + i : top + 4 - i, cx + i, up ? top + i : top + 4 - i, kBlack);
    return p.Bmp();
}

struct Tables {
    std::vector<std::vector<unsigned char>> files;
    std::vector<ResourcePicture> pictures;
    ResourceTables tables{};

    Tables() {
        const struct {
            int id;
            std::vector<unsigned char> file;
        } made[] = {
            {6014, Header("Textures")},     {6015, Header("Colors")},     {6017, Header("Objects")},
            {5100, Strip(true, false)},     {5101, Strip(true, true)},    {5102, Strip(false, false)},
            {5103, Strip(false, true)},
        };
        files.reserve(sizeof made / sizeof made[0]);
        for (const auto& m : made) {
            files.push_back(m.file);
            pictures.push_back(ResourcePicture{MAKEINTRESOURCE(m.id), files.back().data(), files.back().size(), nullptr});
        }
        tables.bitmaps = pictures.data();
        tables.bitmapCount = pictures.size();
    }
};

}  // namespace

void RegisterSymbolPictures() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    static const Tables tables;
    PlatformRegisterResources(&tables.tables);
}
