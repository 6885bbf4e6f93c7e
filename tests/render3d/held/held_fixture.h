// The held painters against the OpenGL render of the same faces: the GL
// fixture's window and frame (origin at the client's centre), a canvas whose
// window origin puts logical (0, 0) on the same pixel, the comparison away
// from the reference's edges, and the record of message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/camera.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/internal/testing.h"
#include "platform/internal/wm.h"
#include "render3d/bsp_painter.h"
#include "render3d/fragment_drawing.h"
#include "render3d/gl/gl_fixture.h"
#include "render3d/shading.h"
#include "render3d/software_zbuffer.h"
#include "support/memory_canvas.h"

// What the boxes shown said, kept without allocating (allocation tests
// count the blocks made while a box runs).
struct ShownBox {
    char caption[128], text[256];
    bool icon;           // the box has an icon
    bool ownersEnabled;  // the test window stayed enabled while it ran
};
struct ShownBoxes {
    ShownBox boxes[8];
    size_t count = 0;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    const ShownBox& operator[](size_t i) const { return boxes[i]; }
};
inline ShownBoxes gShownBoxes;
inline HWND gBoxWatchedWindow = nullptr;

inline bool RecordShownBox(MSG* msg) {
    static HWND seen = nullptr;
    HWND top = msg->hwnd ? PlatformTopLevelOf(msg->hwnd) : nullptr;
    if (!top || top == seen || top == gBoxWatchedWindow || !GetDlgItem(top, 0xFFFF)) return false;
    if (gShownBoxes.count == 8) return false;
    seen = top;
    ShownBox& box = gShownBoxes.boxes[gShownBoxes.count++];
    GetWindowText(top, box.caption, sizeof box.caption);
    GetWindowText(GetDlgItem(top, 0xFFFF), box.text, sizeof box.text);
    box.icon = GetDlgItem(top, 0xFFFE) != nullptr;
    box.ownersEnabled = IsWindowEnabled(gBoxWatchedWindow) != 0;
    return false;
}

// Queues the Enter that answers a box the next call may show (boxes are
// recorded as they read it).
inline void QueueAnswer() {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_RETURN;
    SendInput(1, &in, sizeof in);
}
// Drops an answer that no box took.
inline void DropUnusedAnswers() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

class HeldTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        settings_->viewMode = 2;
        settings_->renderStyle = StyleShadedColors;
        settings_->zoom = 1.0f;
        UseView(0.0f, 0.0f);
        UpdateLightDirection();
        gBoxWatchedWindow = window_;
        gShownBoxes.clear();
        PlatformAddMessageFilter(RecordShownBox);
    }
    void TearDown() override {
        PlatformRemoveMessageFilter(RecordShownBox);
        FreeBspPolygonList();
        FreeRenderBuffers();
        UseView(20.0f, 330.0f);
        GlTest::TearDown();
    }

    // The camera at tilt and turn (degrees) about the origin, no perspective.
    static void UseView(float tilt, float turn) {
        gViewTilt = tilt;
        gViewTurn = turn;
        gPerspectiveOn = 0;
        gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
        SetupViewTransform(tilt, turn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                           &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
    }
    // A model point as the camera sees it (zoom 1, no perspective).
    static FaceVertex Seen(const float p[3]) {
        float x = p[0], y = p[1], z = p[2];
        ProjectPoint(&x, &y, &z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt], gViewTrig[kTrigCosTurn],
                     gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1], gViewCentre[2], 1);
        return Vertex(x, y, z);
    }

    // A canvas of the GL frame's size whose logical (0, 0) is the frame's centre pixel.
    struct CentredCanvas {
        Canvas canvas{kWidth, kHeight};
        CentredCanvas() { SetWindowOrgEx(canvas.dc(), -kWidth / 2, -kHeight / 2, nullptr); }
        HDC dc() const { return canvas.dc(); }
        // Device pixels as 0x00RRGGBB, rows top-down.
        std::vector<uint32_t> Pixels() const {
            POINT old;
            SetWindowOrgEx(canvas.dc(), 0, 0, &old);
            std::vector<uint32_t> out;
            for (COLORREF c : canvas.Pixels()) out.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
            SetWindowOrgEx(canvas.dc(), old.x, old.y, nullptr);
            return out;
        }
    };

    // Pixels of the reference farther than band pixels from a change of
    // colour (the outermost rows and columns never) must match the actual
    // ones within 1 per channel. Returns the number that do not; on a
    // difference the expected, actual and diff pictures are written.
    size_t CompareAwayFromEdges(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual,
                                int band, size_t* compared = nullptr) {
        auto at = [&](int x, int y) { return expected[size_t(y) * kWidth + x]; };
        auto close = [](uint32_t a, uint32_t b) {
            for (int shift = 0; shift <= 16; shift += 8) {
                const int d = int(a >> shift & 0xFF) - int(b >> shift & 0xFF);
                if (d > 1 || d < -1) return false;
            }
            return true;
        };
        size_t differing = 0, checked = 0;
        std::vector<uint32_t> diff(expected.size(), 0x808080);
        for (int y = band; y + band < kHeight; ++y)
            for (int x = band; x + band < kWidth; ++x) {
                bool uniform = true;
                for (int dy = -band; dy <= band; ++dy)
                    for (int dx = -band; dx <= band; ++dx) uniform = uniform && at(x + dx, y + dy) == at(x, y);
                if (!uniform) continue;
                ++checked;
                const size_t i = size_t(y) * kWidth + x;
                const bool same = close(expected[i], actual[i]);
                differing += same ? 0 : 1;
                diff[i] = same ? 0xFFFFFF : 0xFF0000;
            }
        if (compared) *compared = checked;
        if (differing) {
            WritePicture(OutputPath("expected"), expected);
            WritePicture(OutputPath("held"), actual);
            WritePicture(OutputPath("diff"), diff);
        }
        return differing;
    }

    // A pop-up window with a client of width x height.
    static HWND MakeViewWindow(int width, int height) {
        WNDCLASS wc = {};
        if (!GetClassInfo(nullptr, "HeldBufferView", &wc)) {
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "HeldBufferView";
            RegisterClass(&wc);
        }
        return CreateWindowEx(0, "HeldBufferView", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                              nullptr);
    }

    // The OpenGL render of the list in the current style, moved half a pixel
    // so that its pixel centres fall on whole window units, where GDI and the
    // scan converter sample.
    std::vector<uint32_t> RenderGL(FaceNode* list) {
        BeginFrame();
        glTranslatef(0.5f, -0.5f, 0.0f);
        ResetFragmentSmoothing();
        DrawFaceListGL(dc_, list);
        return Frame();
    }
};

// A node of one flat polygon in a grey of the given level (0..255).
inline FaceNode* GreyNode(const std::vector<FaceVertex>& vertices, uint8_t level) {
    FaceNode* node = MakeNode({MakeFragment(vertices)});
    for (int i = 0; i < 3; ++i) node->wallColor[i] = node->capColor[i] = uint16_t(level * 257);
    return node;
}
