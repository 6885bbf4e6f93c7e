#include "editing/dimension_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editing/hit_testing.h"
#include "editing/segments.h"
#include "editing/wire_frame.h"
#include "model/dimensions.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/output_redirection.h"
#include "model/units.h"
#include "model/vertex_transforms.h"
#include "model/window_wrappers.h"

namespace {

constexpr float kArrowAngle = 0.2617994f;   // 15 degrees
constexpr float kSlashAngle = 0.7853982f;   // 45 degrees
constexpr float kBackAngle = 2.3561945f;    // 135 degrees
constexpr float kArrowLength = 12.0f;
constexpr float kSlashLength = 9.0f;
constexpr float kStubLength = 36.0f;
constexpr uint32_t kLineHidden = 1u << 7;
constexpr uint32_t kFramed = 1u << 8;
constexpr uint32_t kTerminatorBits = 0x7Fu;

struct ViewPoint {
    float x, y;
};

bool Redirected() { return gDrawToOutputDC && gOutputDC; }

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

COLORREF ColourOf(const uint16_t channels[3]) {
    return RGB(channels[0] / 257, channels[1] / 257, channels[2] / 257);
}

// p + r dir(angle), dir(a) = (cos a, -sin a).
ViewPoint Step(ViewPoint p, float angle, float r) {
    float dx, dy;
    PolarToCartesian(angle, r, &dx, &dy);
    return {static_cast<float>(double(p.x) + dx), static_cast<float>(double(p.y) + dy)};
}

float AngleFrom(ViewPoint from, ViewPoint to) {
    float length;
    return AngleOfVector(from.x, from.y, to.x, to.y, &length);
}

int16_t OutputX(float x) { return ToPixel16(static_cast<float>(double(x) * gOutputScaleX)); }
int16_t OutputY(float y) { return ToPixel16(static_cast<float>(double(y) * gOutputScaleY)); }

// A view point as a pixel of the DC drawn on: rounded on screen, scaled and
// rounded on the output.
POINT Pixel(ViewPoint p) {
    if (Redirected()) return {OutputX(p.x), OutputY(p.y)};
    return {ToPixel16(p.x), ToPixel16(p.y)};
}

HDC Target(HDC dc) { return Redirected() ? gOutputDC : dc; }

void Line(HDC dc, ViewPoint a, ViewPoint b) {
    if (Redirected()) {
        SegmentInMetafile(a.x, a.y, b.x, b.y);
        return;
    }
    MoveToPoint(dc, ToPixel16(a.x), ToPixel16(a.y));
    LineTo(dc, ToPixel16(b.x), ToPixel16(b.y));
}

// Selects a brush for one fill; a created one is deleted afterwards.
class FillBrush {
public:
    FillBrush(HDC dc, HBRUSH brush, bool created) : dc_(dc), brush_(brush), created_(created) {
        if (dc_ && brush_) old_ = SelectObject(dc_, brush_);
    }
    ~FillBrush() {
        if (dc_ && brush_) SelectObject(dc_, old_);
        if (created_ && brush_) DeleteObject(brush_);
    }
    FillBrush(const FillBrush&) = delete;
    FillBrush& operator=(const FillBrush&) = delete;
    bool ok() const { return brush_ != nullptr; }

private:
    HDC dc_;
    HBRUSH brush_;
    bool created_;
    HGDIOBJ old_ = nullptr;
};

HBRUSH NearestColourBrush(HDC dc, const ObjectRecord* object) {
    return CreateSolidBrush(GetNearestColor(dc, ColourOf(object->colourC)));
}

void Triangle(HDC dc, ViewPoint e, float a, float length, HBRUSH brush, bool created) {
    HDC target = Target(dc);
    FillBrush fill(target, brush, created);
    if (!fill.ok()) return;
    const POINT points[3] = {Pixel(e), Pixel(Step(e, a + kArrowAngle, length)),
                             Pixel(Step(e, a - kArrowAngle, length))};
    Polygon(target, points, 3);
}

// A circle of radius 2 or 6 about e: zoomed on screen, unzoomed before the
// output scale.
void Circle(HDC dc, ViewPoint e, float radius, HBRUSH brush, bool created) {
    HDC target = Target(dc);
    FillBrush fill(target, brush, created);
    if (!fill.ok()) return;
    if (Redirected()) {
        const float left = e.x - radius, top = e.y - radius;
        const float right = e.x + radius + 1.0f, bottom = e.y + radius + 1.0f;
        Ellipse(target, OutputX(left), OutputY(top), OutputX(right), OutputY(bottom));
        return;
    }
    const float r = ScaleByZoom(radius);
    Ellipse(target, static_cast<int>(e.x - r), static_cast<int>(e.y - r),
            static_cast<int>(e.x + r + 1.0f), static_cast<int>(e.y + r + 1.0f));
}

int LowestTerminatorBit(uint32_t styleFlags) {
    for (int bit = 0; bit < 7; ++bit)
        if (styleFlags & (1u << bit)) return bit;
    return -1;
}

// The label's centre through the camera, as the dimension's points go.
ViewPoint LabelCentre(ObjectRecord* label) {
    float x, y, z;
    GetObjectCenter(label, &x, &y, &z);
    ProjectModelPoint(&x, &y, &z);
    return {x, y};
}

// The label font at a height; null when it cannot be made.
HFONT LabelFont(const DimensionLabelRecord* record, double height) {
    LOGFONT font = record->font;
    // The stored height times the zoom may leave the LONG range; not a number is the default size.
    const double h = std::trunc(height - 0.5);
    font.lfHeight = h == h ? static_cast<LONG>(std::clamp(h, -2147483647.0, 2147483647.0)) : 0;
    return CreateFontIndirect(&font);
}

// A DC to read text sizes on and the font measured with, given back when
// the scope ends.
class Metrics {
public:
    Metrics(HDC dc, const DimensionLabelRecord* record) {
        if (!Redirected()) {
            dc_ = dc;
            return;
        }
        // The printed text is measured with the label's font at view scale,
        // so that the box scales with the text it holds.
        view_ = gActiveDesignView;
        dc_ = GetDC(view_);
        if (!dc_) return;
        font_ = LabelFont(record, record->font.lfHeight);
        if (font_) old_ = SelectObject(dc_, font_);
    }
    ~Metrics() {
        if (!view_ || !dc_) return;
        if (font_) {
            SelectObject(dc_, old_);
            DeleteObject(font_);
        }
        ReleaseDC(view_, dc_);
    }
    Metrics(const Metrics&) = delete;
    Metrics& operator=(const Metrics&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND view_ = nullptr;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

RECT OutputRect(const float box[4]) {
    return RECT{OutputX(box[1]), OutputY(box[0]), OutputX(box[3]), OutputY(box[2])};
}

}  // namespace

void TransformDimensionPoint(PointRecord* copy, uint32_t drawFlags, const DragRecord* block) {
    if (!copy || !block) return;
    if (drawFlags & PreviewMove) MoveVertexWithControls(copy, drawFlags, block);
    else if (drawFlags & PreviewResize) ResizeVertexWithControls(copy, drawFlags, block);
    else if (drawFlags & PreviewSkew) SkewVertexWithControls(copy, drawFlags, block);
    else if (drawFlags & PreviewRotate) RotateVertexWithControls(copy, drawFlags, block);
}

void DrawDimension(HDC dc, ObjectRecord* object, uint32_t drawFlags, const DragRecord* block) {
    if (!object || !ActiveSettings() || !dc || !IsDimensionType(object->type)) return;
    const auto* record = static_cast<const DimensionRecord*>(object->typeData);
    if (!record || object->pointCount < 4) return;
    ViewPoint v[4];
    float model[4][3];
    const PointRecord* point = object->firstPoint;
    for (int i = 0; i < 4; ++i) {
        if (!point) return;
        PointRecord copy = *point;
        TransformDimensionPoint(&copy, drawFlags, block);
        std::memcpy(model[i], copy.position, sizeof model[i]);
        float x = copy.position[0], y = copy.position[1], z = copy.position[2];
        ProjectModelPoint(&x, &y, &z);
        v[i] = {x, y};
        point = point->next;
    }
    const ViewPoint a = v[0], b = v[1], c = v[2], d = v[3];
    auto extension = [dc](ViewPoint from, ViewPoint toward) {
        float length = 0;
        const float angle = AngleOfVector(from.x, from.y, toward.x, toward.y, &length);
        Line(dc, Step(from, angle, 5.0f), Step(from, angle, length + 7.0f));
    };
    extension(a, b);
    extension(d, c);
    if (!(record->styleFlags & kLineHidden)) Line(dc, c, b);
    DrawDimensionTerminator(dc, object, b.x, b.y, c.x, c.y, record->styleFlags);
    DrawDimensionTerminator(dc, object, c.x, c.y, b.x, b.y, record->styleFlags);
    DrawDimensionText(dc, record, model[1], model[2]);
}

void DrawDimensionTerminator(HDC dc, const ObjectRecord* object, float x, float y, float ox,
                             float oy, uint32_t styleFlags) {
    if (!dc || !object) return;
    const ViewPoint e = {x, y}, other = {ox, oy};
    const int kind = LowestTerminatorBit(styleFlags);
    float a = AngleFrom(e, other);
    if (styleFlags & kLineHidden) {
        a = AngleFrom(other, e);
        if (styleFlags & kTerminatorBits) Line(dc, e, Step(e, a, ScaleByZoom(kStubLength)));
    }
    const float arrow = ScaleByZoom(kArrowLength), slash = ScaleByZoom(kSlashLength);
    HDC target = Target(dc);
    switch (kind) {
        case 0: Triangle(dc, e, a, arrow, NearestColourBrush(target, object), true); break;
        case 1:
            Triangle(dc, e, a, arrow, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), false);
            break;
        case 2:
            Line(dc, e, Step(e, a + kArrowAngle, arrow));
            Line(dc, e, Step(e, a - kArrowAngle, arrow));
            break;
        case 3: Line(dc, Step(e, a + kSlashAngle, slash), Step(e, a - kBackAngle, slash)); break;
        case 4: Line(dc, Step(e, a + kBackAngle, slash), Step(e, a - kSlashAngle, slash)); break;
        case 5: Circle(dc, e, 2.0f, NearestColourBrush(target, object), true); break;
        case 6: Circle(dc, e, 6.0f, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)), false); break;
        default: break;
    }
}

void DrawDimensionText(HDC dc, const DimensionRecord* record, const float b[3], const float c[3]) {
    const DesignSettings* settings = ActiveSettings();
    if (!gActiveDesignView || !record || !settings || !dc || !record->label || !b || !c) return;
    ObjectRecord* label = record->label;
    if (label->type != ObjDimensionLabel || !label->typeData) return;
    const auto* labelRecord = static_cast<const DimensionLabelRecord*>(label->typeData);
    const bool output = Redirected();
    const float length = Distance3D(b[0], b[1], b[2], c[0], c[1], c[2]);
    const double height = output ? double(labelRecord->font.lfHeight) * gOutputScaleX
                                 : double(ScaleByZoom(float(labelRecord->font.lfHeight)));
    HFONT font = LabelFont(labelRecord, height);
    if (!font) return;
    Metrics metrics(dc, labelRecord);
    HDC target = Target(dc);
    HGDIOBJ oldFont = SelectObject(target, font);
    char text[64];
    FormatDimensionLength(length, settings, text, sizeof text);

    uint16_t tm[4];
    GetDcTextMetrics(metrics.dc(), tm);
    const float h = float(tm[0]) + float(tm[1]) + float(tm[3]);
    const float w = float(GetDcTextWidth(metrics.dc(), text));
    const float descent = tm[1];
    const ViewPoint centre = LabelCentre(label);
    const float zoom = settings->zoom;
    if (output) {
        const float box[4] = {centre.y - h / 2 - zoom, centre.x - w / 2 - zoom,
                              centre.y + h / 2 + 1.0f + zoom, centre.x + w / 2 + 1.0f + zoom};
        EraseRectInMetafile(box);
        if (record->styleFlags & kFramed) FrameRectInMetafile(box);
        // One view unit inside the box, as on screen.
        MoveToInMetafile(centre.x - w / 2 + 1.0f, centre.y + h / 2 - descent);
    } else {
        const int32_t grow = RoundHalfUpToInt(zoom);
        const int32_t left = RoundHalfUpToInt(centre.x - w / 2);
        RECT box = {left - grow, RoundHalfUpToInt(centre.y - h / 2) - grow,
                    RoundHalfUpToInt(centre.x + w / 2) + 1 + grow,
                    RoundHalfUpToInt(centre.y + h / 2) + 1 + grow};
        EraseDcRect(dc, &box);
        if (record->styleFlags & kFramed) DrawDcRectOutline(dc, &box);
        MoveToPoint(dc, static_cast<int16_t>(left + 1),
                    static_cast<int16_t>(RoundHalfUpToInt(centre.y + h / 2) - int32_t(descent)));
    }
    const COLORREF oldColour = SetTextColor(target, ColourOf(label->colourC));
    DrawDcText(dc, text);
    SetTextColor(target, oldColour);
    SelectObject(target, oldFont);
    DeleteObject(font);
}

void EraseRectInMetafile(const float box[4]) {
    if (!box || !Redirected()) return;
    COLORREF background = GetBkColor(gOutputDC);
    if (HWND view = gActiveDesignView) {
        if (HDC viewDC = GetDC(view)) {
            background = GetBkColor(viewDC);
            ReleaseDC(view, viewDC);
        }
    }
    const RECT r = OutputRect(box);
    HBRUSH brush = CreateSolidBrush(background);
    if (!brush) return;
    FillRect(gOutputDC, &r, brush);
    DeleteObject(brush);
}

void FrameRectInMetafile(const float box[4]) {
    if (!box || !Redirected()) return;
    const RECT r = OutputRect(box);
    MoveToPoint(gOutputDC, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
    LineTo(gOutputDC, r.right, r.top);
    LineTo(gOutputDC, r.right, r.bottom);
    LineTo(gOutputDC, r.left, r.bottom);
    LineTo(gOutputDC, r.left, r.top);
}

void DrawArcInMetafile(const float box[4], int16_t start, int16_t sweep) {
    if (!box || !Redirected()) return;
    const RECT r = OutputRect(box);
    DrawEllipticArc(&r, start, sweep);
}
