// Shared set-up of the wire-frame tests: an active design (zoom 1, 8 curve
// steps, one display unit per model unit), the front or Top camera, a white
// memory canvas, objects built from point specs, and the walk redirected
// into a memory metafile read back segment by segment.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/units.h"
#include "platform/win32.h"
#include "render3d/view_colors.h"
#include "support/memory_canvas.h"
#include "support/view_cameras.h"

constexpr COLORREF kWhite = RGB(255, 255, 255);
// These are the high bytes of the 16-bit wire colour that SetUp stores: 0x4040 gives 64 and 0x8888
// gives 136.
constexpr COLORREF kWire = RGB(0, 64, 136);

struct Vec3 {
    float x, y, z;
};

// Only the position has to be given; the defaults make an ordinary, unselected point with zero
// tangents.
struct PointSpec {
    Vec3 position;
    Vec3 inTangent{0, 0, 0};
    Vec3 outTangent{0, 0, 0};
    Vec3 aux{0, 0, 0};
    uint8_t selected = 0;
    uint16_t kind = PointOrdinary;
};

// Whether the colour appears within radius pixels of (x, y).
inline bool Near(const Canvas& canvas, int x, int y, COLORREF colour, int radius = 1) {
    // The search covers a square of 2 * radius + 1 pixels a side, so the default radius accepts a
    // match in any of 9 pixels and absorbs rounding by one.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (canvas.At(x + dx, y + dy) == colour) return true;
    return false;
}

struct Segment {
    int x1, y1, x2, y2;
    // Direction-free key.
    std::pair<std::pair<int, int>, std::pair<int, int>> Key() const {
        // The smaller end comes first, by x and then by y, so (5, 1) to (2, 3) and its reverse
        // both give ((2, 3), (5, 1)).
        auto a = std::make_pair(x1, y1), b = std::make_pair(x2, y2);
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }
};

// A line drawn twice, in either direction, appears once in the set; compare the vectors instead
// when the number of lines matters.
inline std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> Keys(
    const std::vector<Segment>& segments) {
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> keys;
    for (const Segment& s : segments) keys.insert(s.Key());
    return keys;
}

// Move-to / line-to pairs of a metafile, in order.
inline std::vector<Segment> ReadSegments(HMETAFILE metafile) {
    // The callback cannot capture, so the current position and the result reach it through the
    // LPARAM.
    struct State {
        int x = 0, y = 0;
        std::vector<Segment> segments;
    } state;
    HDC screen = CreateCompatibleDC(nullptr);
    EnumMetaFile(
        screen, metafile,
        [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) -> int {
            auto* s = reinterpret_cast<State*>(param);
            // Metafile records store y before x, as unsigned 16-bit words. The cast restores the
            // sign, so 0xFFFB reads as -5.
            const int y = int16_t(r->rdParm[0]), x = int16_t((&r->rdParm[0])[1]);
            if (r->rdFunction == META_MOVETO) {
                s->x = x, s->y = y;
            } else if (r->rdFunction == META_LINETO) {
                // A line starts where the last record ended, and its own end becomes the next
                // start, so a chain of line-to records gives joined segments.
                s->segments.push_back(Segment{s->x, s->y, x, y});
                s->x = x, s->y = y;
            }
            // Returning 0 would stop the enumeration at this record.
            return 1;
        },
        LPARAM(&state));
    DeleteDC(screen);
    return state.segments;
}

// The design and its layer are members, while the settings and objects are on the heap. SetUp
// points the globals at them and TearDown frees them, so a test can build objects without cleaning
// up after itself.
class WireFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = NewDesignSettings();
        ASSERT_NE(settings_, nullptr);
        settings_->zoom = 1.0f;
        settings_->curveSteps = 8;
        settings_->worldUnit = UnitInches;
        settings_->screenUnit = UnitInches;
        settings_->drawingScale = 72.0f;
        document_.settings = settings_;
        gActiveDocument = &document_;
        layer_.visible = 1;
        layer_.selectable = 1;
        document_.firstLayer = &layer_;
        gWireColor[0] = 0x0000, gWireColor[1] = 0x4040, gWireColor[2] = 0x8888;
        gFillColor[0] = 0xF8F8, gFillColor[1] = 0xF8F8, gFillColor[2] = 0xFFFF;
        // These globals outlive a test, so they are reset here as well as in TearDown, and no test
        // depends on the one before it.
        gNavigating = 0;
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        gOutputScaleX = gOutputScaleY = 1.0f;
        FrontView();
    }
    // The loop over the layer ends only because FreeObject unlinks what it frees. Objects are
    // released while the document is still active, and the settings only after the global no
    // longer points to it.
    void TearDown() override {
        while (layer_.firstObject) FreeObject(layer_.firstObject);
        for (ObjectRecord* object : loose_) FreeObject(object);
        gActiveDocument = nullptr;
        std::free(settings_);
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        gNavigating = 0;
        gCurrentTool = 0xFFFF;
        gActiveDesignView = nullptr;
    }

    // A plain top-level window standing in for a design view.
    static HWND MakeView(int width, int height) {
        WNDCLASS wc = {};
        // A window class stays registered for the whole process, so it is registered only by the
        // first test that needs it.
        if (!GetClassInfo(nullptr, "WireFrameTestView", &wc)) {
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "WireFrameTestView";
            RegisterClass(&wc);
        }
        return CreateWindow("WireFrameTestView", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, width,
                            height, nullptr, nullptr, nullptr, nullptr);
    }

    // An unlinked object of the given points.
    ObjectRecord* MakeLoose(uint16_t type, uint8_t closed, std::initializer_list<PointSpec> points,
                            uint16_t outlineCount = 1) {
        // The object belongs to the caller, who must hand it to Keep, a layer or a parent for it
        // to be freed.
        const uint16_t colour[3] = {0, 0, 0};
        const float box[4] = {0, 0, 0, 0};
        ObjectRecord* object = CreateObject(type, closed, 1, colour, colour, 1.0f, 6, 0, box,
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
        for (const PointSpec& p : points) {
            const float in[3] = {p.inTangent.x, p.inTangent.y, p.inTangent.z};
            const float at[3] = {p.position.x, p.position.y, p.position.z};
            const float out[3] = {p.outTangent.x, p.outTangent.y, p.outTangent.z};
            const float aux[3] = {p.aux.x, p.aux.y, p.aux.z};
            AppendObjectPoint(CreatePoint(p.kind, p.selected, 0, in, at, out, aux, object),
                              object);
        }
        // The outline count is set by hand; appending the points is not relied on for it.
        object->outlineCount = outlineCount;
        return object;
    }
    // The same, linked into the test's layer.
    ObjectRecord* Make(uint16_t type, uint8_t closed, std::initializer_list<PointSpec> points,
                       uint16_t outlineCount = 1) {
        ObjectRecord* object = MakeLoose(type, closed, points, outlineCount);
        AddObjectToLayer(object, &layer_);
        return object;
    }
    // Freed with the test when it stays outside every layer and parent.
    ObjectRecord* Keep(ObjectRecord* object) {
        // Do not pass an object from Make: it is in the layer too, and TearDown would free it
        // twice.
        loose_.push_back(object);
        return object;
    }
    static void AddChild(ObjectRecord* parent, ObjectRecord* child) {
        // Walking the address of the link lets an empty parent take the same path as one with
        // children. The child's own next is not changed, so it must not be in another list.
        ObjectRecord** link = &parent->firstChild;
        ObjectRecord* prev = nullptr;
        while (*link) prev = *link, link = &(*link)->next;
        *link = child;
        child->prev = prev;
        child->parent = parent;
    }

    // The segments that draw() sends while the walk is redirected into a
    // memory metafile at scale 1.
    static std::vector<Segment> Walk(const std::function<void(HDC)>& draw) {
        // The drawing code needs a device context, but this canvas is never read: while the
        // redirection is on, the lines go to the metafile.
        Canvas unused(4, 4);
        HDC meta = CreateMetaFile(nullptr);
        gOutputDC = meta;
        gDrawToOutputDC = 1;
        draw(unused.dc());
        // The redirection ends before the metafile is closed, so nothing can draw to a device
        // context that is gone.
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        // Closing ends the device context and yields the handle that can be enumerated, which has
        // to be deleted separately.
        HMETAFILE metafile = CloseMetaFile(meta);
        std::vector<Segment> segments = ReadSegments(metafile);
        DeleteMetaFile(metafile);
        return segments;
    }

    DesignSettings* settings_ = nullptr;
    DocumentContext document_{};
    LayerRecord layer_{};
    std::vector<ObjectRecord*> loose_;
};

inline PointSpec At(float x, float y, float z, uint8_t selected = 0) {
    PointSpec p;
    p.position = Vec3{x, y, z};
    p.selected = selected;
    return p;
}
