// WGL over OSMesa on headless windows: pixel formats, contexts, and frames
// presented into the window's pixels.
#include "platform/win32.h"
#include "platform/internal/testing.h"
#include "support/renderer_pixel_format.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

constexpr COLORREF kFrameColour = RGB(10, 200, 30);

// A frame whose client is filled with kFrameColour, and an own-DC render child in it.
class WglWindow : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc = {};
            wc.lpfnWndProc = PlainProc;
            wc.lpszClassName = "WglTestFrame";
            wc.hbrBackground = CreateSolidBrush(kFrameColour);
            ASSERT_NE(RegisterClass(&wc), 0);
            wc.style = CS_OWNDC;
            wc.hbrBackground = nullptr;
            wc.lpszClassName = "WglTestRender";
            ASSERT_NE(RegisterClass(&wc), 0);
            registered = true;
        }
        frame = CreateWindowEx(0, "WglTestFrame", "frame", WS_POPUP | WS_VISIBLE, 40, 30, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        UpdateWindow(frame);
        render = CreateWindowEx(0, "WglTestRender", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 30, 20, 64, 48,
                                frame, nullptr, nullptr, nullptr);
        ASSERT_NE(render, nullptr);
        ValidateRect(render, nullptr);
        dc = GetDC(render);
        ASSERT_NE(dc, nullptr);
    }

    void TearDown() override {
        if (HasFailure()) WriteFrame();
        if (context) {
            wglMakeCurrent(dc, nullptr);
            wglDeleteContext(context);
        }
        if (frame) DestroyWindow(frame);
    }

    void WriteFrame() {
        const char* dir = std::getenv("CARVETTE_TEST_OUTPUT");
        std::string base = dir ? std::string(dir) + "/" : std::string();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string path = base + "wgl_" + info->name() + "_actual.png";
        if (PlatformWriteScreenPng(path.c_str())) std::printf("screen written to %s\n", path.c_str());
    }

    void MakeContext() {
        PIXELFORMATDESCRIPTOR pfd = RendererDescriptor();
        int format = ChoosePixelFormat(dc, &pfd);
        ASSERT_NE(format, 0);
        ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
        context = wglCreateContext(dc);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
    }

    // The renderer's frame set-up: viewport and an orthographic projection of
    // one unit per pixel with the origin at the client's centre.
    void BeginFrame(COLORREF clear) {
        RECT rc;
        GetClientRect(render, &rc);
        width = rc.right;
        height = rc.bottom > 0 ? rc.bottom : 1;
        glViewport(0, 0, width, height);
        glClearColor(GetRValue(clear) / 255.0f, GetGValue(clear) / 255.0f, GetBValue(clear) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-(width / 2), width / 2, -(height / 2), height / 2, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // A red right triangle filling the upper-left half of the client's top-left quadrant.
    void DrawTopLeftTriangle() {
        const float hw = width / 2, hh = height / 2;
        glColor3ub(255, 0, 0);
        glBegin(GL_TRIANGLES);
        glVertex3f(-hw, hh, 0);
        glVertex3f(0, hh, 0);
        glVertex3f(-hw, 0, 0);
        glEnd();
    }

    void Swap() {
        glFlush();
        HDC swapDC = GetDC(render);
        ASSERT_TRUE(SwapBuffers(swapDC));
        ReleaseDC(render, swapDC);
    }

    HWND frame = nullptr;
    HWND render = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    int width = 0;
    int height = 0;
};

TEST_F(WglWindow, OffersOneFormatWithDepthStencilAndAccumulation) {
    PIXELFORMATDESCRIPTOR want = RendererDescriptor();
    EXPECT_EQ(ChoosePixelFormat(dc, &want), 1);
    EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &want), 0);

    EXPECT_EQ(DescribePixelFormat(dc, 1, 0, nullptr), 1);  // the number of formats
    EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof(PIXELFORMATDESCRIPTOR), &want), 0);
    PIXELFORMATDESCRIPTOR got;
    std::memset(&got, 0xCC, sizeof got);
    ASSERT_EQ(DescribePixelFormat(dc, 1, sizeof got, &got), 1);
    EXPECT_EQ(got.nSize, 40);
    EXPECT_EQ(got.nVersion, 1);
    EXPECT_EQ(got.dwFlags & 0x25u, 0x25u);
    EXPECT_EQ(got.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(got.cColorBits, 24);
    EXPECT_GE(got.cDepthBits, 24);
    EXPECT_EQ(got.cStencilBits, 8);
    EXPECT_EQ(got.cAccumRedBits, 16);
    EXPECT_EQ(got.cAuxBuffers, 0);
    EXPECT_EQ(got.iLayerType, PFD_MAIN_PLANE);

    // A short buffer receives only its own bytes.
    unsigned char shortBuf[sizeof(PIXELFORMATDESCRIPTOR)];
    std::memset(shortBuf, 0xCC, sizeof shortBuf);
    ASSERT_EQ(DescribePixelFormat(dc, 1, 8, reinterpret_cast<PIXELFORMATDESCRIPTOR*>(shortBuf)), 1);
    EXPECT_EQ(shortBuf[8], 0xCC);
    EXPECT_EQ(shortBuf[39], 0xCC);

    // A context needs a pixel format on the window, and index 0 (a failed choice) sets none.
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_FALSE(SetPixelFormat(dc, 0, &want));
    EXPECT_EQ(wglCreateContext(dc), nullptr);
}

TEST_F(WglWindow, TriangleShowsUprightInTheWindowsPixels) {
    MakeContext();
    BeginFrame(RGB(255, 255, 255));
    DrawTopLeftTriangle();
    Swap();

    struct Probe {
        int x, y;
        COLORREF colour;
    } probes[] = {
        {3, 3, RGB(255, 0, 0)},           // inside the triangle, near the top-left corner
        {28, 20, RGB(255, 255, 255)},     // same quadrant, below the diagonal
        {3, 44, RGB(255, 255, 255)},      // bottom-left: red here means the image is upside down
        {60, 3, RGB(255, 255, 255)},      // top-right: red here means it is mirrored
        {63, 47, RGB(255, 255, 255)},     // last client pixel
    };
    HDC readDC = GetDC(render);
    for (const Probe& p : probes) {
        EXPECT_EQ(GetPixel(readDC, p.x, p.y), p.colour) << "at client (" << p.x << ", " << p.y << ")";
    }
    ReleaseDC(render, readDC);

    // Nothing outside the render window's client area was touched.
    HDC frameDC = GetDC(frame);
    for (POINT p : {POINT{29, 19}, POINT{30 + 64, 20}, POINT{30, 20 + 48}, POINT{10, 10}}) {
        EXPECT_EQ(GetPixel(frameDC, p.x, p.y), kFrameColour) << "frame pixel (" << p.x << ", " << p.y << ")";
    }
    ReleaseDC(frame, frameDC);

    // The frame stays readable after the swap, bottom row first.
    glReadBuffer(GL_BACK);
    unsigned char top[3] = {}, bottom[3] = {};
    glReadPixels(3, height - 1 - 3, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, top);
    glReadPixels(3, 3, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, bottom);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(bottom[1], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The context is made current once; the window is resized between renders.
TEST_F(WglWindow, FramesFollowTheClientSizeAfterResizes) {
    MakeContext();
    BeginFrame(RGB(255, 255, 255));
    Swap();
    struct Size {
        int w, h;
    } sizes[] = {{150, 110}, {20, 12}, {90, 70}};
    for (const Size& s : sizes) {
        MoveWindow(render, 10, 10, s.w, s.h, FALSE);
        ValidateRect(render, nullptr);
        BeginFrame(RGB(0, 0, 255));
        DrawTopLeftTriangle();
        Swap();
        HDC readDC = GetDC(render);
        EXPECT_EQ(GetPixel(readDC, 1, 1), RGB(255, 0, 0)) << s.w << "x" << s.h;
        EXPECT_EQ(GetPixel(readDC, s.w - 1, s.h - 1), RGB(0, 0, 255)) << s.w << "x" << s.h;
        EXPECT_EQ(GetPixel(readDC, 1, s.h - 1), RGB(0, 0, 255)) << s.w << "x" << s.h;
        ReleaseDC(render, readDC);
    }
}

// A window larger than the screen: its first frame may be cut off, the next is whole.
TEST_F(WglWindow, AWindowLargerThanTheScreenGetsWholeFrames) {
    MakeContext();
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int w = screenW + 60, h = screenH + 40;
    MoveWindow(frame, 0, 0, w + 20, h + 20, FALSE);
    MoveWindow(render, 0, 0, w, h, FALSE);
    ValidateRect(frame, nullptr);
    ValidateRect(render, nullptr);
    BeginFrame(RGB(0, 0, 255));
    DrawTopLeftTriangle();
    Swap();
    HDC readDC = GetDC(render);
    // The first frame shows at least its bottom-left part, which the buffer held.
    EXPECT_EQ(GetPixel(readDC, 1, h - 1), RGB(0, 0, 255));
    BeginFrame(RGB(0, 0, 255));
    DrawTopLeftTriangle();
    Swap();
    EXPECT_EQ(GetPixel(readDC, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(readDC, w - 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(readDC, w - 1, h - 1), RGB(0, 0, 255));
    ReleaseDC(render, readDC);
}

// Only the visible part of the client is written: here the render window
// lies in a smaller container and hangs over its right and bottom edges.
TEST_F(WglWindow, SwapIsClippedToWhatIsVisible) {
    HWND container = CreateWindowEx(0, "WglTestFrame", "", WS_CHILD | WS_VISIBLE, 100, 60, 50, 40, frame, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(container, nullptr);
    UpdateWindow(container);
    render = CreateWindowEx(0, "WglTestRender", "", WS_CHILD | WS_VISIBLE, 30, 25, 64, 48, container, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(render, nullptr);
    ValidateRect(render, nullptr);
    dc = GetDC(render);
    MakeContext();
    BeginFrame(RGB(255, 0, 255));
    Swap();
    HDC frameDC = GetDC(frame);
    struct Probe {
        int x, y;
        COLORREF colour;
    } probes[] = {
        {100 + 30, 60 + 25, RGB(255, 0, 255)},  // the render window's first pixel
        {100 + 49, 60 + 39, RGB(255, 0, 255)},  // the container's last pixel
        {100 + 50, 60 + 30, kFrameColour},      // right of the container, inside the render window
        {100 + 35, 60 + 40, kFrameColour},      // below the container
        {100 + 93, 60 + 72, kFrameColour},      // the render window's last pixel
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(GetPixel(frameDC, p.x, p.y), p.colour) << "frame pixel (" << p.x << ", " << p.y << ")";
    }
    ReleaseDC(frame, frameDC);
}

TEST_F(WglWindow, AccumulatingTwoPassesAveragesThem) {
    MakeContext();
    GLint accumBits = 0;
    glGetIntegerv(GL_ACCUM_RED_BITS, &accumBits);
    ASSERT_GE(accumBits, 16);

    RECT rc;
    GetClientRect(render, &rc);
    glClearAccum(0, 0, 0, 0);
    glClear(GL_ACCUM_BUFFER_BIT);
    BeginFrame(RGB(200, 100, 40));
    DrawTopLeftTriangle();                 // red in the first pass only
    glAccum(GL_ACCUM, 0.5f);
    BeginFrame(RGB(100, 50, 240));
    glAccum(GL_ACCUM, 0.5f);
    glAccum(GL_RETURN, 1.0f);
    Swap();

    // Mesa's 16-bit accumulation truncates on return: allow one step.
    auto near = [](COLORREF got, int r, int g, int b) {
        return std::abs(int(GetRValue(got)) - r) <= 1 && std::abs(int(GetGValue(got)) - g) <= 1 &&
               std::abs(int(GetBValue(got)) - b) <= 1;
    };
    HDC readDC = GetDC(render);
    COLORREF plain = GetPixel(readDC, 50, 40);
    COLORREF mixed = GetPixel(readDC, 2, 2);
    ReleaseDC(render, readDC);
    EXPECT_TRUE(near(plain, 150, 75, 140)) << std::hex << plain;
    EXPECT_TRUE(near(mixed, 177, 25, 120)) << std::hex << mixed;
}

TEST_F(WglWindow, DeletedContextPresentsNothing) {
    MakeContext();
    BeginFrame(RGB(255, 0, 0));
    Swap();
    ASSERT_TRUE(wglMakeCurrent(dc, nullptr));
    ASSERT_TRUE(wglDeleteContext(context));
    EXPECT_FALSE(wglDeleteContext(context));
    EXPECT_FALSE(wglMakeCurrent(dc, context));
    context = nullptr;
    EXPECT_FALSE(SwapBuffers(dc));
}

}  // namespace
