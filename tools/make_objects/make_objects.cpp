// make_objects DATA_DIR: builds the object library's own content from the
// model's shapes (extruded rectangles and ovals, revolved profiles) in a
// design on the headless back end, and writes each object as a design file
// with its description (".zod") and preview (".zpv") into DATA_DIR\Objects.
// Run with CARVETTE_BACKEND=headless, after the texture library exists.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/library_files.h"
#include "model/design_writer.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "editing/ellipse_points.h"
#include "model/design_reader.h"
#include "model/extrude.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/selection.h"
#include "model/shapes.h"
#include "model/camera.h"
#include "model/units.h"
#include "resources/editor_resources.h"
#include "shell/commands.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/view_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPreviewCentreY = -100.0f;

// Texture numbers of the library made by tools/make_data.py.
enum : int32_t { kWood = 2204, kDarkWood = 2211, kFabric = 1702, kStone = 1352, kMulch = 1103, kGrass = 1150 };

struct Colour {
    uint16_t r, g, b;
};
constexpr Colour kOak = {40000, 27000, 14000};
constexpr Colour kWalnut = {26000, 16000, 9000};
constexpr Colour kLinen = {60000, 56000, 46000};
constexpr Colour kBrass = {52000, 42000, 16000};
constexpr Colour kTerracotta = {48000, 24000, 15000};
constexpr Colour kLeaf = {12000, 38000, 14000};

// Inches of the world in model units, at the design's drawing scale.
float In(float inches) { return DisplayToModel(InchesToFeet(inches), gActiveDocument->settings, 0); }

LayerRecord* Layer() { return gActiveDocument->currentLayer; }

void SetPlane(int16_t plane) { gActiveDocument->settings->drawingPlane = plane; }

// Colours and textures of every side and cap; texture 0 leaves the colour alone.
void Paint(ObjectRecord* object, Colour colour, int32_t sideTexture, int32_t capTexture) {
    if (!object) return;
    const uint16_t c[3] = {colour.r, colour.g, colour.b};
    std::memcpy(object->colourA, c, sizeof c);
    std::memcpy(object->colourC, c, sizeof c);
    if (sideTexture) ApplyObjectCommand(object, 0, OpSetPointSideTexture, NumberArg(sideTexture));
    if (capTexture) ApplyObjectCommand(object, 0, OpSetPointCapTexture, NumberArg(capTexture));
}

// A solid standing on a floor outline of count points (x, z in model units,
// tangents for curved outlines) from height y0 up to y1 in inches, as the
// shape tools make it: the outline and its copy at the top (model y grows
// downward, so heights are negative).
ObjectRecord* Solid(std::vector<float> bottom, std::vector<float> in, std::vector<float> out, float y0, float y1) {
    SetPlane(PlaneFloor);
    std::vector<float> top = bottom;
    const size_t count = bottom.size() / 3;
    for (size_t i = 0; i < count; ++i) {
        bottom[i * 3 + 1] = -In(y0);
        top[i * 3 + 1] = -In(y1);
    }
    return CreatePolygonShape(bottom.data(), top.data(), in.data(), out.data(), in.data(), out.data(),
                              int32_t(count), Layer(), 1);
}

// A block on the floor rectangle (x0, z0)-(x1, z1) from y0 up to y1 (inches).
ObjectRecord* Block(float x0, float z0, float x1, float z1, float y0, float y1) {
    const float a = In(x0), b = In(z0), c = In(x1), d = In(z1);
    return Solid({a, 0, b, c, 0, b, c, 0, d, a, 0, d}, std::vector<float>(12, 0.0f), std::vector<float>(12, 0.0f),
                 y0, y1);
}

// An upright cylinder of radius r about (x, z) from y0 up to y1, on the
// ellipse the ellipse tool draws.
ObjectRecord* Post(float x, float z, float r, float y0, float y1) {
    const float box[4] = {In(z - r), In(x - r), In(z + r), In(x + r)};
    constexpr uint32_t kRoom = 64;
    std::vector<float> positions(kRoom * 3), in(kRoom * 3), out(kRoom * 3);
    uint32_t count = 0;
    HDC dc = GetDC(gActiveDesignView);
    BuildEllipsePoints(dc, box, 0.0f, 360.0f, PlaneFloor, 0.0f, positions.data(), in.data(), out.data(), 0, &count, 1);
    ReleaseDC(gActiveDesignView, dc);
    if (count == 0 || count > kRoom) return nullptr;
    positions.resize(count * 3);
    in.resize(count * 3);
    out.resize(count * 3);
    return Solid(positions, in, out, y0, y1);
}

// A profile of (radius, height) pairs in inches turned a full circle about
// the vertical axis through the origin.
ObjectRecord* Turned(const std::vector<std::pair<float, float>>& profile) {
    SetPlane(PlaneFloor);
    std::vector<float> positions, tangents(profile.size() * 3, 0.0f);
    for (const auto& [radius, height] : profile) {
        positions.push_back(In(radius));
        positions.push_back(-In(height));
        positions.push_back(0.0f);
    }
    ObjectRecord* turned = CreateCurveShape(positions.data(), nullptr, tangents.data(), tangents.data(), nullptr,
                                            nullptr, int32_t(profile.size()), Layer(), 1);
    if (!turned) return nullptr;
    RevolveRecord revolve{};
    revolve.totalAngle = float(2 * kPi);
    RevolveObject(turned, &revolve);
    return turned;
}

// Dining table, 60 x 36 x 30 in: a one-inch top on four legs.
void BuildTable() {
    Paint(Block(-30, -18, 30, 18, 29, 30), kOak, kWood, kWood);
    for (float x : {-27.5f, 25.0f})
        for (float z : {-15.5f, 13.0f}) Paint(Block(x, z, x + 2.5f, z + 2.5f, 0, 29), kOak, kWood, kWood);
}

// Dining chair: upholstered seat, four legs, two back posts and a back rail.
void BuildChair() {
    Paint(Block(-9, -9, 9, 9, 16, 18.5f), kLinen, kFabric, kFabric);
    for (float x : {-9.0f, 7.5f})
        for (float z : {-9.0f, 7.5f}) Paint(Block(x, z, x + 1.5f, z + 1.5f, 0, 16), kWalnut, kDarkWood, kDarkWood);
    for (float x : {-9.0f, 7.5f}) Paint(Block(x, 7.5f, x + 1.5f, 9, 18.5f, 36), kWalnut, kDarkWood, kDarkWood);
    Paint(Block(-7.5f, 7.75f, 7.5f, 8.75f, 26, 34), kWalnut, kDarkWood, kDarkWood);
}

// Table lamp: a turned base, a stem and a conical shade.
void BuildLamp() {
    Paint(Turned({{0, 0}, {3.5f, 0}, {3.5f, 0.75f}, {1.5f, 1.5f}, {0.6f, 2.0f}, {0, 2.0f}}), kBrass, 0, 0);
    Paint(Post(0, 0, 0.4f, 2.0f, 16), kBrass, 0, 0);
    Paint(Turned({{7.0f, 10}, {4.0f, 19}, {0.5f, 19.2f}}), kLinen, kFabric, kFabric);
}

// Planter: a flared stone pot, its soil and a rounded shrub.
void BuildPlanter() {
    Paint(Turned({{0, 0}, {6, 0}, {8.5f, 13}, {9, 13}, {9, 14}}), kTerracotta, kStone, kStone);
    Paint(Post(0, 0, 8.2f, 12, 12.5f), kWalnut, kMulch, kMulch);
    Paint(Turned({{0, 12.5f}, {5, 14}, {7, 19}, {5, 25}, {0, 27}}), kLeaf, kGrass, kGrass);
}

struct LibraryObject {
    const char* folder;  // under Objects
    const char* file;
    const char* name;
    const char* description;
    void (*build)();
    float zoom;  // of the 3D view the preview is taken from
};

const LibraryObject kObjects[] = {
    {"Dining\\Tables", "DiningTable", "Dining Table", "Oak dining table, 60 x 36 x 30 in", BuildTable, 1.35f},
    {"Dining\\Chairs", "DiningChair", "Dining Chair", "Walnut chair with a linen seat", BuildChair, 1.65f},
    {"Lighting\\Table", "TableLamp", "Table Lamp", "Brass table lamp with a linen shade", BuildLamp, 2.3f},
    {"Exterior\\Planters", "StonePlanter", "Stone Planter", "Flared stone planter with a shrub", BuildPlanter, 2.1f},
};

void Command(WPARAM id) { SendMessage(gFrameWnd, WM_COMMAND, id, 0); }

bool OpenFrame() {
    TakeWorkingDirectory();
    RegisterEditorResources();
    gInstance = PlatformProgramInstance();
    gRenderWindowEnabled = 1;
    LoadNamedCursors(gInstance);
    if (!RegisterWindowClasses(gInstance)) return false;
    gScreenWidth = uint16_t(GetSystemMetrics(SM_CXSCREEN));
    gScreenHeight = uint16_t(GetSystemMetrics(SM_CYSCREEN));
    gMainMenu = LoadMenu(gInstance, MAKEINTRESOURCE(128));
    gFrameWnd = CreateWindow("FrameClass", "Carvette", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 70,
                             40, gScreenWidth - 140, gScreenHeight - 80, nullptr, gMainMenu, gInstance, nullptr);
    if (!gFrameWnd) return false;
    ShowWindow(gFrameWnd, SW_SHOWNORMAL);
    return true;
}

// Builds one object in a new design and writes its three files.
bool WriteObject(const LibraryObject& object) {
    // The previous object's design closes without asking.
    if (gActiveDocument) {
        gFrameClosing = 1;
        Command(CmdFileClose);
        gFrameClosing = 0;
    }
    Command(CmdFileNew);
    if (!gActiveDocument || !gActiveDocument->settings) return false;
    object.build();
    gSaved3DZoom = object.zoom;
    Command(CmdViewPerspective);
    // The camera aims lower than the editor's default, at the middle of a
    // piece of furniture, so that the object fills the preview.
    gViewCentre[1] = kPreviewCentreY;
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
    const std::string base = std::string(gWorkingDir) + "\\Objects\\" + object.folder + "\\" + object.file;
    const std::string design = base + ".ZOB", description = base + ".zod";
    if (!WriteDesignFile(design.c_str())) return false;
    // Ours, so no "Option": Delete Object leaves them alone.
    if (!WritePrivateProfileString("Description", "ObjectName", object.name, description.c_str()) ||
        !WritePrivateProfileString("Description", "ObjectDescription", object.description, description.c_str()))
        return false;
    WriteObjectPreview((base + ".zpv").c_str());
    return GetFileAttributes((base + ".zpv").c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_objects DATA_DIR\n");
        return 2;
    }
    if (!SetCurrentDirectory(argv[1]) || !OpenFrame()) {
        std::fprintf(stderr, "make_objects: cannot open the editor in %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const LibraryObject& object : kObjects) {
        if (WriteObject(object)) continue;
        std::fprintf(stderr, "make_objects: %s was not written\n", object.file);
        ++failures;
    }
    gFrameClosing = 1;
    Command(9000);
    DestroyWindow(gFrameWnd);
    return failures ? 1 : 0;
}
