/*
 * Ties text frame objects to Windows EDIT controls. An object's typeData holds the control's
 * handle; the control keeps the text, font and alignment, and the object keeps the box.
 * LoadTextFrame and GetTextFrameContent carry the content in and out through hooks installed at
 * start-up. AutoSizeTextFrame goes from control to object, measuring the lines and passing the
 * height to SetTextFrameRect, while DrawTextFrame goes the other way, moving the control over the
 * object's projected box and drawing its lines on the screen, a printer or a metafile.
 */
#include "model/text_frames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/output_redirection.h"
#include "model/bounds.h"
#include "model/camera.h"
#include "model/design_file.h"
#include "model/document.h"
#include "model/selection.h"
#include "model/stream.h"
#include "model/units.h"
#include "model/globals.h"

void (*gEndTextFrameEditing)() = nullptr;

namespace {

int32_t RoundToInt(double v) { return RoundHalfUpToInt(v); }

const DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// Window places and sizes travel as 16-bit halves of WM_MOVE and WM_SIZE; a
// frame box from file values is held to that range, so its sizes cannot overflow.
constexpr int32_t kWindowCoordinateMin = -32768;
constexpr int32_t kWindowCoordinateMax = 32767;

int32_t RoundToWindowCoordinate(float v) {
    return std::clamp(RoundToInt(v), kWindowCoordinateMin, kWindowCoordinateMax);
}

// The edit's font as a LOGFONT; false without one.
bool GetEditLogFont(HWND edit, LOGFONT* logFont) {
    // Without a font of its own the control uses the system font and WM_GETFONT returns null.
    // GetObject must fill the whole structure to count as success.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0));
    return font && GetObject(font, sizeof *logFont, logFont) == static_cast<int>(sizeof *logFont);
}

// The 2D box rounded, grown by grow (negative shrinks). Held to what a window
// can have, so sizes and centres taken from it cannot overflow.
RECT RoundedBounds2D(const ObjectRecord* object, int32_t grow) {
    // bounds2D is ordered top, left, bottom, right, whereas a RECT starts with left. A box of {10,
    // 20, 50, 90} grown by 5 becomes left 15, top 5, right 95, bottom 55.
    RECT r = {RoundToWindowCoordinate(object->bounds2D[1]), RoundToWindowCoordinate(object->bounds2D[0]),
              RoundToWindowCoordinate(object->bounds2D[3]), RoundToWindowCoordinate(object->bounds2D[2])};
    grow = std::clamp(grow, kWindowCoordinateMin, kWindowCoordinateMax);
    InflateRect(&r, grow, grow);
    return r;
}

// The object's 2D box grown by 5, in device units of the view.
RECT ScreenBox(const ObjectRecord* object) {
    RECT r = RoundedBounds2D(object, 5);
    if (gActiveDesignView) {
        HDC dc = GetDC(gActiveDesignView);
        if (dc) {
            // A RECT has the layout of two POINTs, so one call converts both corners. Without a
            // view the box stays in logical units.
            LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
            ReleaseDC(gActiveDesignView, dc);
        }
    }
    return r;
}

// A view point (zoomed view units) on the drawing plane, in model units.
void ViewToWorldPoint(float vx, float vy, float world[3]) {
    float x = vx, y = vy;
    float z = ComputeGridPlaneDepth(vx, vy, 0.0f);
    UnrotatePointFromView(&x, &y, &z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                          gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                          gViewCentre[1], gViewCentre[2]);
    world[0] = UnscaleByZoom(x);
    world[1] = UnscaleByZoom(y);
    world[2] = UnscaleByZoom(z);
}

// Plane axes (first, second) of a drawing plane.
void PlaneAxes(int16_t plane, int* s, int* t) {
    *s = plane == PlaneSide ? 2 : 0;
    *t = plane == PlaneFloor ? 2 : 1;
}

std::string gContentText;  // text handed to the writer, valid until the next call

}  // namespace

DWORD TextFrameStyleOfAlignment(uint16_t code) {
    if (code == TextAlignRight) return kTextFrameEditStyle | ES_RIGHT;
    if (code == TextAlignCentre) return kTextFrameEditStyle | ES_CENTER;
    return kTextFrameEditStyle;
}

uint16_t TextFrameAlignmentOfEdit(HWND edit) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE));
    if (style & ES_CENTER) return TextAlignCentre;
    if (style & ES_RIGHT) return TextAlignRight;
    return TextAlignLeft;
}

HFONT CopyEditFont(HWND edit) {
    LOGFONT logFont;
    return GetEditLogFont(edit, &logFont) ? CreateFontIndirect(&logFont) : nullptr;
}

HWND CreateTextFrameEdit(DWORD style, int32_t x, int32_t y, int32_t width, int32_t height,
                         HWND parent) {
    return CreateWindow("EDIT", nullptr, style, x, y, width, height, parent, nullptr, nullptr,
                        nullptr);
}

void GetTextFrameBox(const ObjectRecord* object, RECT* box) {
    if (!object || !box) return;
    const float* b = object->bounds3D;  // min y, x, z, max y, x, z
    const DesignSettings* settings = Settings();
    const int16_t plane = settings ? settings->drawingPlane : int16_t(PlaneFront);
    // Starts with x across and y down, as the front plane needs; on the floor z takes the place of
    // y, on the side that of x. On the front plane x 20 to 90 and y 10 to 50 give 23, 13, 87, 47
    // after the inset of 3.
    float left = b[1], top = b[0], right = b[4], bottom = b[3];
    if (plane == PlaneFloor) {
        top = b[2];
        bottom = b[5];
    } else if (plane == PlaneSide) {
        left = b[2];
        right = b[5];
    }
    *box = {RoundToWindowCoordinate(left), RoundToWindowCoordinate(top), RoundToWindowCoordinate(right),
            RoundToWindowCoordinate(bottom)};
    InflateRect(box, -3, -3);
}

// An EDIT control takes its alignment style at creation, so a change of alignment needs a new
// control. The returned handle has to replace the old one in the object, since typeData is not
// updated here and the old control may be gone.
HWND RecreateTextFrameEdit(HWND edit, uint16_t code, ObjectRecord* object) {
    if (!edit || GetWindowTextLength(edit) < 1 || !Settings()) return edit;
    if (gEndTextFrameEditing) gEndTextFrameEditing();
    const int length = GetWindowTextLength(edit);
    char* text = static_cast<char*>(std::calloc(size_t(length) + 1, 1));
    if (!text) return edit;
    GetWindowText(edit, text, length + 1);
    RECT box = {0, 0, 0, 0};
    if (object) GetTextFrameBox(object, &box);
    HFONT font = CopyEditFont(edit);
    HWND created = CreateTextFrameEdit(TextFrameStyleOfAlignment(code), box.left, box.top,
                                       box.right - box.left, box.bottom - box.top,
                                       gActiveDesignView);
    // The old control is still in use on this path, so the copies made for the new one are freed
    // and the old handle is returned.
    if (!created) {
        std::free(text);
        if (font) DeleteObject(static_cast<HGDIOBJ>(font));
        return edit;
    }
    DestroyWindow(edit);
    SetWindowText(created, text);
    std::free(text);
    if (font) SendMessage(created, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return created;
}

ObjectRecord* FindTextFrameByEdit(HWND edit, uint8_t selectedOnly) {
    if (!edit || !gActiveDocument) return nullptr;
    for (LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        // A frame on a hidden layer is not found, even when its control matches.
        if (!layer->visible) continue;
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            if (object->type != ObjTextFrame || object->typeData != edit) continue;
            if (selectedOnly && !IsObjectSelected(object)) continue;
            return object;
        }
    }
    return nullptr;
}

void SetTextFrameRect(ObjectRecord* object, const RECT* rect) {
    const DesignSettings* settings = Settings();
    if (!object || !rect || !gActiveDesignView || !settings || object->pointCount < 4) return;
    RECT r = {std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
              std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    InflateRect(&r, 3, 3);
    // Only the height of rect is used; left, top and right come from bounds2D. With top 100 and a
    // rect 40 high, the growth by 3 on both sides makes 46 and the bottom 146.
    const float top = object->bounds2D[0], left = object->bounds2D[1], right = object->bounds2D[3];
    const float bottom = static_cast<float>(double(top) + (r.bottom - r.top));
    float w0[3], w1[3];
    ViewToWorldPoint(left, top, w0);
    ViewToWorldPoint(right, bottom, w1);
    int s, t;
    PlaneAxes(settings->drawingPlane, &s, &t);
    // Corners run top left, top right, bottom right, bottom left, and the object's first four
    // points are taken in that order. Their coordinate off the plane is left alone.
    const float corners[4][2] = {{w0[s], w0[t]}, {w1[s], w0[t]}, {w1[s], w1[t]}, {w0[s], w1[t]}};
    int i = 0;
    for (PointRecord* p = object->firstPoint; p && i < 4; p = p->next, ++i) {
        p->position[s] = corners[i][0];
        p->position[t] = corners[i][1];
    }
    object->bounds2D[2] = bottom;
    float box[6] = {0, 0, 0, 0, 0, 0};
    // Third coordinate 0; the plane's two axes span the corners.
    auto set = [&](int axis, float a, float b) {
        // bounds3D stores y before x, so axis 0 goes to index 1 and axis 1 to index 0; the maximum
        // lies 3 further on.
        const int minIndex = axis == 0 ? 1 : axis == 1 ? 0 : 2;
        box[minIndex] = std::min(a, b);
        box[minIndex + 3] = std::max(a, b);
    };
    set(s, w0[s], w1[s]);
    set(t, w0[t], w1[t]);
    std::memcpy(object->bounds3D, box, sizeof box);
}

void AutoSizeTextFrame(ObjectRecord* object) {
    if (!object || object->type != ObjTextFrame || !object->typeData) return;
    HWND edit = static_cast<HWND>(object->typeData);
    HDC dc = GetDC(edit);
    if (!dc) return;
    const RECT a = RoundedBounds2D(object, -3);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0));
    // The device context does not take over the control's font by itself, and the line height
    // depends on it.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    int32_t lines = static_cast<int32_t>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
    int32_t h = metrics.tmHeight * lines;
    RECT r = {0, 0, 0, 0};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    if (r.bottom - r.top != h || r.right - r.left != a.right - a.left ||
        r.bottom - r.top != a.bottom - a.top) {
        // Setting the new width can wrap the text anew, so the lines are counted again before the
        // height is final. With a line height of 16, 3 lines that become 4 give 64 and a rectangle
        // 69 high with the 5 added.
        r.bottom = r.top + h;
        r.right = r.left + (a.right - a.left);
        SendMessage(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
        lines = static_cast<int32_t>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
        h = metrics.tmHeight * lines;
        r.bottom = r.top + 5 + h;
        SendMessage(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
        SendMessage(edit, EM_GETLINECOUNT, 0, 0);
    }
    if (font) SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    // ScreenBox reads bounds2D, which SetTextFrameRect changes, so the old box must be taken
    // first. When the two differ both are repainted, or the old outline would stay on the screen.
    const RECT before = ScreenBox(object);
    SetTextFrameRect(object, &r);
    const RECT after = ScreenBox(object);
    if (gActiveDesignView && !EqualRect(&before, &after)) {
        InvalidateRect(gActiveDesignView, &before, TRUE);
        InvalidateRect(gActiveDesignView, &after, TRUE);
    }
}

void DrawTextFrame(HDC hdc, HWND edit, ObjectRecord* object) {
    if (!object || !edit || !hdc) return;
    SeedBox2D(object->bounds2D);
    ComputeObject2DBounds(object, 0, object->bounds2D, 0, 0);
    const RECT box = RoundedBounds2D(object, -ScaleIntByZoom(3));
    // Three targets follow from this: the screen, a printer and a metafile. They differ in how the
    // font height is scaled, in whether the control moves and in where the text is measured.
    const bool redirected = gDrawToOutputDC && gOutputDC;
    const bool metafile = redirected && gOutputIsMetafile;
    const bool printer = redirected && !metafile;
    const double sx = gOutputScaleX, sy = gOutputScaleY;
    HDC target = redirected ? gOutputDC : hdc;
    const DesignSettings* settings = Settings();
    const double zoom = settings ? settings->zoom : 1.0;

    if (!metafile && gActiveDesignView) {
        // The EDIT lies over the box, relative to the view's client origin.
        RECT client;
        GetClientRect(gActiveDesignView, &client);
        DPtoLP(hdc, reinterpret_cast<POINT*>(&client), 2);
        const double scaleX = printer ? sx : 1.0, scaleY = printer ? sy : 1.0;
        MoveWindow(edit, RoundToInt((box.left - client.left) * scaleX),
                   RoundToInt((box.top - client.top) * scaleY),
                   RoundToInt((box.right - box.left) * scaleX),
                   RoundToInt((box.bottom - box.top) * scaleY), FALSE);
    }
    const int32_t originY = redirected ? RoundToInt(box.top * sy) : box.top;
    HFONT ownFont = reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0));
    LOGFONT logFont;
    HFONT copy = nullptr;
    HGDIOBJ previousFont = nullptr;
    bool haveLogFont = GetEditLogFont(edit, &logFont);
    if (haveLogFont) {
        if (metafile) {
            // The cast cuts towards zero, so taking off 0.5 first rounds a negative height: -13 at
            // a scale of 1.5 gives -19.5, then -20.
            logFont.lfHeight = static_cast<LONG>(logFont.lfHeight * sx - 0.5);
        } else if (printer) {
            logFont.lfHeight = RoundToInt(ScaleIntByZoom(logFont.lfHeight) * sy);
        } else {
            logFont.lfHeight = ScaleIntByZoom(logFont.lfHeight);
        }
        copy = CreateFontIndirect(&logFont);
        if (copy) {
            // On the screen the control gets the zoomed font while its lines are read, so that its
            // line breaks suit the zoomed box it was moved to. Its own font returns before the
            // copy is deleted.
            if (!redirected) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(copy), FALSE);
            previousFont = SelectObject(target, copy);
        }
    }
    const int32_t lines = static_cast<int32_t>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
    TEXTMETRIC metrics = {};
    int32_t step = 0;
    int32_t bufferLength = 0;
    if (metafile && gStreamMemoryMode) {
        HDC editDc = GetDC(edit);
        if (editDc) {
            GetTextMetrics(editDc, &metrics);
            // A font height given as a character height is negative, so subtracting it adds:
            // leading 2 and height -16 make a step of 18.
            step = metrics.tmExternalLeading - (haveLogFont ? logFont.lfHeight : 0);
            bufferLength = GetDeviceCaps(editDc, HORZRES);
            if (metrics.tmAveCharWidth) bufferLength /= metrics.tmAveCharWidth;
            ReleaseDC(edit, editDc);
        }
    } else {
        GetTextMetrics(target, &metrics);
        step = metrics.tmHeight;
        double horizontal = GetDeviceCaps(target, HORZRES);
        if (!metafile) horizontal *= zoom;
        bufferLength = static_cast<int32_t>(horizontal);
        if (metrics.tmAveCharWidth) bufferLength /= metrics.tmAveCharWidth;
    }
    // The first word of the buffer carries its length to EM_GETLINE.
    if (bufferLength < 2) bufferLength = 2;
    // The length is passed as a 16-bit word, which sets the upper limit; the lower one leaves room
    // for that word itself.
    if (bufferLength > 0xFFFF) bufferLength = 0xFFFF;
    char* buffer = static_cast<char*>(std::malloc(size_t(bufferLength) + 1));
    if (buffer) {
        const DWORD style = static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE));
        UINT align = TA_LEFT;
        double x = box.left;
        if (style & ES_CENTER) {
            align = TA_CENTER;
            // The metafile keeps the half: a box from 10 to 31 has its centre at 20.5 there and at
            // 20 elsewhere.
            x = metafile ? box.left + (box.right - box.left) / 2.0
                         : box.left + (box.right - box.left) / 2;
        } else if (style & ES_RIGHT) {
            align = TA_RIGHT;
            x = box.right;
        }
        const int32_t drawX = redirected ? RoundToInt(x * sx) : static_cast<int32_t>(x);
        const UINT previousAlign = SetTextAlign(target, align);
        // Division by 257 maps 0 to 65535 onto 0 to 255, as 255 * 257 is 65535.
        const COLORREF colour = 0x02000000u | RGB(object->colourA[0] / 257, object->colourA[1] / 257,
                                                  object->colourA[2] / 257);
        const COLORREF previousColour = SetTextColor(target, colour);
        for (int32_t i = 0; i < lines; ++i) {
            const WORD size = static_cast<WORD>(bufferLength);
            // Needed for each line, because EM_GETLINE has overwritten the word with the text of
            // the line before.
            std::memcpy(buffer, &size, sizeof size);
            LRESULT got = SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(i),
                                      reinterpret_cast<LPARAM>(buffer));
            if (got < 0) got = 0;
            if (got > bufferLength) got = bufferLength;
            // EM_GETLINE adds no terminating null, so the length goes along. An empty line draws
            // nothing yet takes up its step.
            TextOut(target, drawX, originY + i * step, buffer, static_cast<int>(got));
        }
        SetTextColor(target, previousColour);
        SetTextAlign(target, previousAlign);
        std::free(buffer);
    }
    if (copy) {
        SelectObject(target, previousFont);
        if (!redirected) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(ownFont), FALSE);
        DeleteObject(static_cast<HGDIOBJ>(copy));
    }
}

void LoadTextFrame(ObjectRecord* frame, const TextFrameContent* content) {
    if (!frame || !content) return;
    DWORD style = kTextFrameEditStyle;
    // Stored alignment codes are a set of their own; a code that is neither centre nor right loads
    // as left.
    if (content->alignment == TextAlignCentreStored) {
        style |= ES_CENTER;
    } else if (content->alignment == TextAlignRightStored) {
        style |= ES_RIGHT;
    }
    RECT box;
    GetTextFrameBox(frame, &box);
    HWND edit = CreateTextFrameEdit(style, box.left, box.top, box.right - box.left,
                                    box.bottom - box.top, gActiveDesignView);
    if (!edit) return;
    if (content->text) SetWindowText(edit, content->text);
    HFONT font = CreateFontIndirect(&content->font);
    if (font) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // typeData has other meanings in other types, for instance the character code of a 3D letter,
    // so it is taken for a window in a text frame alone.
    if (frame->type == ObjTextFrame && frame->typeData) DestroyWindow(static_cast<HWND>(frame->typeData));
    frame->typeData = edit;
}

bool GetTextFrameContent(const ObjectRecord* frame, TextFrameContent* content) {
    if (!frame || !content || !frame->typeData) return false;
    HWND edit = static_cast<HWND>(frame->typeData);
    const int length = GetWindowTextLength(edit);
    // One more character for the null that GetWindowText writes; the later resize cuts the string
    // to the text really copied, as the reported length can be larger.
    gContentText.assign(size_t(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) GetWindowText(edit, &gContentText[0], length + 1);
    gContentText.resize(std::strlen(gContentText.c_str()));
    content->text = gContentText.c_str();
    const uint16_t code = TextFrameAlignmentOfEdit(edit);
    content->alignment = code == TextAlignCentre ? TextAlignCentreStored
                         : code == TextAlignRight ? TextAlignRightStored
                                                  : TextAlignLeftStored;
    // A control without a font of its own is described by gTextLogFont, so content->font is filled
    // either way.
    if (!GetEditLogFont(edit, &content->font)) content->font = gTextLogFont;
    return true;
}

// Assigns two pointers and nothing else, so it can run again at any time. The initialiser below
// runs it once during static initialisation.
void InstallTextFrameFileHooks() {
    gTextFrameLoaded = LoadTextFrame;
    gTextFrameContent = GetTextFrameContent;
}

namespace {
// Whatever links the text frames reads and writes them with their windows;
// the editor installs the hooks again at start-up.
const bool gTextFrameHooksInstalled = (InstallTextFrameFileHooks(), true);
}  // namespace
