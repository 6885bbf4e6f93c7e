// The tool buttons' pictures and status texts. Each picture is drawn at
// registration on a 26 x 26 (library 28 x 26) grid in the button greys
// 128, 192 and 223, which LR_LOADMAP3DCOLORS maps to the system's 3D
// colours, and kept as a 24-bit BMP file image. A current tool's picture
// (id + 900) shows the glyph pressed in on the light grey; the design tools'
// 3D pictures (id + 1000, current id + 1900) add a shadow copy of the glyph
// behind it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "resources/editor_resources.h"
#include "resources/picture.h"

namespace {

using namespace pictures;

using Glyph = void (*)(Picture&);

// A solid triangle with a straight left edge: the integer division widens it from one pixel in the
// first row to eight in the thirteenth (12 * 7 / 12 = 7 columns past x = 9). Two parallel lines
// below make a tail two pixels thick.
void Pointer(Picture& p) {
    for (int y = 0; y < 13; ++y) p.Line(9, 5 + y, 9 + y * 7 / 12, 5 + y, kBlack);
    p.Line(12, 16, 15, 22, kBlack);
    p.Line(13, 16, 16, 22, kBlack);
}
// Leaves the arc open from 330 round to 60 degrees; the corner drawn next sits by its start, near
// (17, 7).
void Rotate(Picture& p) {
    p.Arc(13, 13, 7, 7, 60, 330, kBlack);
    p.Polyline({17, 3, 17, 8, 22, 8}, false, kBlack);
}
void Skew(Picture& p) { p.Polyline({9, 6, 21, 6, 17, 19, 5, 19}, true, kBlack); }
void Extrude(Picture& p) {
    p.Box(5, 10, 15, 20, kBlack);
    p.Polyline({5, 10, 10, 5, 20, 5, 20, 15, 15, 20}, false, kBlack);
    p.Line(15, 10, 20, 5, kBlack);
}
void Pan(Picture& p) {
    p.Line(13, 4, 13, 22, kBlack);
    p.Line(4, 13, 22, 13, kBlack);
    p.Polyline({10, 7, 13, 4, 16, 7}, false, kBlack);
    p.Polyline({10, 19, 13, 22, 16, 19}, false, kBlack);
    p.Polyline({7, 10, 4, 13, 7, 16}, false, kBlack);
    p.Polyline({19, 10, 22, 13, 19, 16}, false, kBlack);
}
void Zoom(Picture& p) {
    p.Arc(11, 11, 6, 6, 0, 360, kBlack);
    p.Line(15, 15, 21, 21, kBlack);
    p.Line(16, 15, 22, 21, kBlack);
}
void Rectangle(Picture& p) { p.Box(5, 7, 20, 18, kBlack); }
void Oval(Picture& p) { p.Arc(13, 13, 8, 6, 0, 360, kBlack); }
void Multigon(Picture& p) { p.Polyline({9, 5, 17, 5, 21, 13, 17, 21, 9, 21, 5, 13}, true, kBlack); }
void Polygon(Picture& p) { p.Polyline({5, 19, 8, 6, 14, 11, 21, 5, 19, 20}, true, kBlack); }
void ClosedArc(Picture& p) {
    p.Arc(8, 18, 13, 12, 0, 90, kBlack);
    p.Polyline({8, 6, 8, 18, 21, 18}, false, kBlack);
}
// The chord at row 15 joins the arc's ends: at 15 degrees 17 - 9 * 0.26 rounds to 15 and 13 + 9 *
// 0.97 to 22.
void ClosedCircularArc(Picture& p) {
    p.Arc(13, 17, 9, 9, 15, 165, kBlack);
    p.Line(4, 15, 22, 15, kBlack);
}
void OpenArc(Picture& p) { p.Arc(8, 18, 13, 12, 0, 90, kBlack); }
void OpenCircularArc(Picture& p) { p.Arc(13, 17, 9, 9, 15, 165, kBlack); }
void LineGlyph(Picture& p) { p.Line(5, 20, 21, 6, kBlack); }
void Curve(Picture& p) {
    p.Arc(9, 13, 5, 7, 0, 180, kBlack);
    p.Arc(19, 13, 5, 7, 180, 360, kBlack);
}
// Angles may run past 360: 200 to 520 is a sweep of 320 degrees that leaves a gap at the left,
// between 160 and 200.
void FlyAround(Picture& p) {
    p.Arc(13, 13, 9, 4, 200, 520, kBlack);
    p.Polyline({6, 7, 13, 4, 20, 7}, false, kBlack);
    p.Box(11, 8, 15, 18, kBlack);
}
void Group(Picture& p) {
    p.Box(5, 5, 13, 13, kBlack);
    p.Box(12, 12, 20, 20, kBlack);
    // Dots on every second pixel, 3 to 21, along the four sides of a frame at 3 and 22.
    for (int i = 3; i <= 22; i += 2) p.Dot(i, 3, kBlack), p.Dot(i, 22, kBlack), p.Dot(3, i, kBlack), p.Dot(22, i, kBlack);
}
void Ungroup(Picture& p) {
    p.Box(4, 4, 11, 11, kBlack);
    p.Box(14, 14, 21, 21, kBlack);
}
void Lock(Picture& p) {
    p.Fill(7, 12, 18, 21, kBlack);
    p.Arc(12.5f, 12, 4, 5, 0, 180, kBlack);
}
// The body of Lock with its half ellipse four rows higher, so that it stands clear; the short line
// lengthens the left leg alone.
void Unlock(Picture& p) {
    p.Fill(7, 12, 18, 21, kBlack);
    p.Arc(12.5f, 8, 4, 5, 0, 180, kBlack);
    p.Line(8, 8, 8, 10, kBlack);
}
// (x0, y0) is the tip; the six rows grow from 1 to 11 pixels wide, downwards from it when up is
// true and upwards when it is false.
void Triangle(Picture& p, bool up, int x0, int y0) {
    for (int i = 0; i < 6; ++i) p.Line(x0 - i, y0 + (up ? i : -i), x0 + i, y0 + (up ? i : -i), kBlack);
}
void FlipVertical(Picture& p) {
    Triangle(p, true, 13, 4);
    Triangle(p, false, 13, 21);
    p.Line(4, 13, 22, 13, kShadow);
}
// Triangle grows by rows only, so the two sideways triangles are drawn here by columns, with tips
// at x = 4 and x = 21.
void FlipHorizontal(Picture& p) {
    for (int i = 0; i < 6; ++i) p.Line(4 + i, 13 - i, 4 + i, 13 + i, kBlack), p.Line(21 - i, 13 - i, 21 - i, 13 + i, kBlack);
    p.Line(13, 4, 13, 22, kShadow);
}
void MirrorVertical(Picture& p) {
    Triangle(p, true, 13, 4);
    p.Line(4, 12, 22, 12, kBlack);
    p.Polyline({8, 15, 13, 20, 18, 15}, true, kBlack);
}
void MirrorHorizontal(Picture& p) {
    for (int i = 0; i < 6; ++i) p.Line(4 + i, 13 - i, 4 + i, 13 + i, kBlack);
    p.Line(12, 4, 12, 22, kBlack);
    p.Polyline({15, 8, 20, 13, 15, 18}, true, kBlack);
}
// Colours outside the three mapped greys pass through LR_LOADMAP3DCOLORS unchanged, so the fill
// keeps its blue.
void Texture(Picture& p) {
    p.Fill(4, 5, 23, 20, 0x2850A0);
    for (int y = 5; y <= 20; y += 4) p.Line(4, y, 23, y, kLight);
    // Whole-number y / 4 alternates between odd and even, which staggers the upright joints: rows
    // 5 and 13 give 1 and 3 and start at x = 6, rows 9 and 17 give 2 and 4 and start at x = 10.
    for (int y = 5; y < 20; y += 4)
        for (int x = (y / 4) % 2 ? 6 : 10; x <= 23; x += 8) p.Line(x, y, x, y + 4, kLight);
}
// Three bands of seven columns, blue, green and red from the left; the outline comes last because
// it runs over their outer pixels.
void Colour(Picture& p) {
    p.Fill(4, 6, 10, 19, 0x0000E0);
    p.Fill(11, 6, 17, 19, 0x00C000);
    p.Fill(18, 6, 24, 19, 0xE00000);
    p.Box(4, 6, 24, 19, kBlack);
}
void Object(Picture& p) {
    p.Polyline({8, 4, 8, 21}, false, kBlack);
    p.Polyline({8, 13, 20, 13, 20, 21}, false, kBlack);
    p.Line(8, 4, 11, 4, kBlack);
    p.Line(11, 4, 11, 13, kBlack);
}

struct GlyphEntry {
    int id;
    Glyph glyph;
    bool currentImage;  // the button can be the current tool
    bool threeD;        // a design tool with the 3D pictures
    // In pixels; the height is 26 for every entry.
    int width;
};

// The derived ids share one number space with the plain ones, so a new id must keep clear of both:
// 300 yields 300, 1200, 1300 and 2200, while 1000 yields 1000 and 1900.
const GlyphEntry kGlyphs[] = {
    {200, Pointer, true, false, 26},      {201, Rotate, true, false, 26},
    {202, Skew, true, false, 26},         {203, Extrude, true, false, 26},
    {204, Pan, true, false, 26},          {205, Zoom, true, false, 26},
    {300, Rectangle, true, true, 26},     {301, Oval, true, true, 26},
    {302, Multigon, true, true, 26},      {303, Polygon, true, true, 26},
    {304, ClosedArc, true, true, 26},     {305, ClosedCircularArc, true, true, 26},
    {306, OpenArc, true, true, 26},       {307, OpenCircularArc, true, true, 26},
    {308, LineGlyph, true, true, 26},     {309, Curve, true, true, 26},
    {500, FlyAround, true, false, 26},    {1000, Group, true, false, 26},
    {1001, Ungroup, true, false, 26},     {1002, Lock, true, false, 26},
    {1003, Unlock, true, false, 26},      {1004, FlipVertical, true, false, 26},
    {1005, FlipHorizontal, true, false, 26}, {1006, MirrorVertical, true, false, 26},
    {1007, MirrorHorizontal, true, false, 26}, {3000, Texture, false, false, 28},
    {3001, Colour, false, false, 28},     {3002, Object, false, false, 28},
};

// The glyph on the face grey, or pressed in on the light grey, with the
// shadow copy of the 3D pictures behind it.
std::vector<unsigned char> Draw(const GlyphEntry& entry, bool current, bool threeD) {
    Picture p(entry.width, 26, current ? kLight : kFace);
    const int offset = current ? 1 : 0;
    if (threeD) {
        // The shadow lies two pixels right of the glyph and two above it: for a current tool it is
        // shifted by (3, -1) and the glyph by (1, 1). It is drawn first so that the glyph covers
        // it where they cross.
        p.Shift(offset + 2, offset - 2);
        p.Override(kShadow);
        entry.glyph(p);
        // Without this the glyph itself would come out in the shadow grey.
        p.NoOverride();
    }
    p.Shift(offset, offset);
    entry.glyph(p);
    p.Shift(0, 0);
    return p.Bmp();
}

// Keyed by the plain id of the button; 1000 to 1007 have pictures but no text here.
const ResourceString kStatusTexts[] = {
    {200, "Pointer Tool - used for selecting, moving, and resizing objects (click-and-drag)"},
    {201, "Rotate Tool - used for rotating selected objects (click-and-drag)"},
    {202, "Skew Tool - used for skewing selected objects (click-and-drag)"},
    {203, "Extrude Tool - used for extruding selected 2D objects into 3D (click-and-drag 2D objects)"},
    {204, "Pan Tool - used for scrolling the design window (click-and-drag)"},
    {205, "Zoom Tool - used for zooming in and out of the design window (click-and-drag up/down)"},
    {300, "2D/3D Rectangle Tool - used for drawing 2D/3D rectangles and squares (click-and-drag)"},
    {301, "2D/3D Ellipse Tool - used for drawing 2D/3D ellipses and circles (click-and-drag)"},
    {302, "2D/3D Multigon Tool - used for drawing 2D/3D multigons (click-and-drag, set number of sides in "
          "Custom Options menu command)"},
    {303, "2D/3D Polygon Tool - used for drawing 2D/3D polygons (click-and-release to set points, "
          "double-click to end)"},
    {304, "Closed 2D/3D Arc Tool - used for drawing 2D/3D closed arcs (click-and-drag)"},
    {305, "Closed 2D/3D Circular Arc Tool - used for drawing 2D/3D closed circular arcs (click-and-drag, "
          "adjust arc angle and click)"},
    {306, "Open 2D/3D Arc Tool - used for drawing 2D/3D open arcs (click-and-drag)"},
    {307, "Open 2D/3D Circular Arc Tool - used for drawing 2D/3D open circular arcs (click-and-drag, "
          "adjust arc angle and click)"},
    {308, "Line/Plane Tool - used for drawing 2D Lines and 3D planes (click-and-drag)"},
    {309, "2D/3D Curve Tool - used for drawing 2D curves and 3D curved surfaces (click-and-release to set "
          "points, double-click to end)"},
    {500, "Fly-Around Tool - used for rotating the design in 3D (click-and-drag)"},
    {3000, "Texture Tool - used for applying textures to 3D surfaces (click-and-drag textures onto 3D "
           "surfaces)"},
    {3001, "Color Tool - used for applying colors to 3D surfaces (click-and-drag colors onto 3D surfaces)"},
    {3002, "Object Tool - used for placing Objects in the design (click-and-drag objects)"},
};

// Owns the picture data it registers: files holds the bytes, pictures points into them and tables
// points to pictures. A copy would still point into the original, so the object stays where it was
// built.
struct Tables {
    std::vector<std::vector<unsigned char>> files;
    std::vector<ResourcePicture> pictures;
    ResourceTables tables;

    Tables() {
        struct Made {
            int id;
            std::vector<unsigned char> file;
        };
        // Built first so that the final count is known; the 28 entries above make 73 pictures.
        std::vector<Made> made;
        for (const GlyphEntry& g : kGlyphs) {
            made.push_back({g.id, Draw(g, false, false)});
            if (g.currentImage) made.push_back({g.id + 900, Draw(g, true, false)});
            if (g.threeD) {
                made.push_back({g.id + 1000, Draw(g, false, true)});
                made.push_back({g.id + 1900, Draw(g, true, true)});
            }
        }
        // With room for all, files does not move its elements while pictures collects addresses
        // from them.
        files.reserve(made.size());
        for (Made& m : made) {
            files.push_back(std::move(m.file));
            pictures.push_back(ResourcePicture{MAKEINTRESOURCE(m.id), files.back().data(), files.back().size(), nullptr});
        }
        // Taken after the loop, since pictures can reallocate while it grows.
        tables.bitmaps = pictures.data();
        tables.bitmapCount = pictures.size();
        tables.strings = kStatusTexts;
        tables.stringCount = sizeof kStatusTexts / sizeof kStatusTexts[0];
    }
};

}  // namespace

// The first call draws the pictures, as the static is constructed then, and hands them over;
// static storage keeps the registered pointers valid until the program ends.
void RegisterToolResources() {
    static const Tables tables;
    static bool registered = false;
    if (registered) return;
    registered = true;
    PlatformRegisterResources(&tables.tables);
}
