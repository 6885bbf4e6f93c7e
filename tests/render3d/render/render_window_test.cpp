// The render window on the layer's WGL: its context and error boxes, the
// paint that renders, fitting and parking, the clicks and the status line.
#include <gtest/gtest.h>

#include "platform/internal/testing.h"
#include "render3d/render/render_fixture.h"
#include "shell/status_bar.h"

namespace {

using RenderWindowTest = RenderTest;

// GetWindowRect answers in screen coordinates. MapWindowPoints takes the RECT as two points and
// maps both from the screen to the parent's client area, so the result compares directly with the
// numbers given to MoveWindow.
RECT RectInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(RenderWindowTest, ContextHasTheAskedBuffers) {
    GLint depth = 0, stencil = 0, accum = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ACCUM_RED_BITS, &accum);
    // Depth may come back deeper than 24 bits and accumulation in any size above 0, but the
    // stencil is held to exactly 8.
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_GT(accum, 0);
    EXPECT_EQ(gGLHasAccum, 1);
    EXPECT_NE(gGLDC, nullptr);
}

TEST_F(RenderWindowTest, OneRedrawIsOneRenderAndLeavesTheWindowParked) {
    AddFace(20, 20, 60, 60);
    RedrawDesignView(nullptr, 1);
    // The count was set to 0 at the end of SetUp, so the 1 is this redraw alone.
    EXPECT_EQ(gRenders, 1);
    const RECT parked = RectInParent(gRenderWnd);
    EXPECT_EQ(parked.left, 10000);
    EXPECT_EQ(parked.top, 10000);
    EXPECT_EQ(parked.right - parked.left, 100);
    EXPECT_EQ(parked.bottom - parked.top, 100);
    // An update region left in the view would bring another paint, and with it a second render.
    EXPECT_FALSE(GetUpdateRect(gActiveDesignView, nullptr, FALSE));
    // The image stays in the view's pixels.
    HDC dc = GetDC(gActiveDesignView);
    // Pixel (40, 40) lies inside the face from 20 to 60 and (80, 80) outside it. The render window
    // is parked by now, so these colours can only come from the view itself.
    EXPECT_NE(GetPixel(dc, 40, 40) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 80, 80) & 0xFFFFFF, 0xFFFFFFu);
    ReleaseDC(gActiveDesignView, dc);
    // Nothing more to paint: a paint message renders nothing.
    gLastStatusId = 5;
    // A render resets the status id to -1, so the 5 set before this message survives only if
    // nothing was rendered.
    SendMessage(gRenderWnd, WM_PAINT, 0, 0);
    EXPECT_EQ(gLastStatusId, 5);
}

TEST_F(RenderWindowTest, RightClickRendersOnlyWithAPlacedCamera) {
    struct Case {
        UINT message;
        float scale;
        int renders;
    } cases[] = {{WM_RBUTTONDOWN, 6.0f, 0}, {WM_RBUTTONDOWN, 1.0f, 1}, {WM_LBUTTONDOWN, 1.0f, 0}};
    // The table changes one thing at a time: the right button renders at scale 1 but not at the
    // fixture's 6, and the left button does not render even at scale 1.
    for (const Case& c : cases) {
        gPerspectiveScale = c.scale;
        gRenders = 0;
        EXPECT_EQ(SendMessage(gRenderWnd, c.message, 0, MAKELPARAM(5, 5)), 0);
        EXPECT_EQ(gRenders, c.renders) << c.message << " " << c.scale;
    }
}

TEST_F(RenderWindowTest, MouseMoveResetsTheStatusLineOnce) {
    gLastStatusId = 5163;
    // The first move turns 5163 into -1; the second finds -1 and must leave it there.
    SendMessage(gRenderWnd, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(gLastStatusId, -1);
    SendMessage(gRenderWnd, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(gLastStatusId, -1);
}

TEST_F(RenderWindowTest, ZeroHeightGetsAViewportOfOne) {
    MoveWindow(gRenderWnd, 0, 0, 40, 0, FALSE);
    BeginRenderFrame();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 1);
    // GL keeps an error until it is read, so this also covers the calls made inside
    // BeginRenderFrame.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderWindowTest, OddSizeKeepsOneUnitAPixel) {
    // A face from x 0 to 1 covers exactly pixel column 0, also when the
    // width is odd.
    for (int width : {41, 40}) {
        // Integer division drops the fraction, so -41 / 2 and -40 / 2 are both -20. At either
        // width the quad spans x -20 to -19, which has to land on column 0.
        MoveWindow(gRenderWnd, 0, 0, width, 31, FALSE);
        BeginRenderFrame();
        glColor3ub(0, 0, 0);
        glBegin(GL_QUADS);
        glVertex3f(-width / 2 + 0.0f, 15, 0);
        glVertex3f(-width / 2 + 1.0f, 15, 0);
        glVertex3f(-width / 2 + 1.0f, -15, 0);
        glVertex3f(-width / 2 + 0.0f, -15, 0);
        glEnd();
        glFinish();
        uint8_t row[3 * 41] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Row 15 is the middle of the 31 rows. With three bytes a pixel, row[0] is the red of
        // column 0 and row[3] the red of column 1.
        glReadPixels(0, 15, width, 1, GL_RGB, GL_UNSIGNED_BYTE, row);
        EXPECT_EQ(row[0], 0) << width;
        EXPECT_EQ(row[3], 255) << width;
    }
}

TEST_F(RenderWindowTest, FailingPixelFormatShowsItsBoxesAndRendersNothing) {
    // Creating a second render window overwrites these globals, so they are kept for the restore
    // at the end.
    HDC savedDC = gGLDC;
    HGLRC savedContext = gGLContext;
    HWND savedWindow = gRenderWnd;
    PlatformWglRefusePixelFormats(true);
    Answer({VK_RETURN, VK_RETURN});
    HWND failing = CreateWindow("RenderClass", "", WS_CHILD, 0, 0, 50, 50, gActiveDesignView, nullptr, gInstance,
                                nullptr);
    // Switched back before the first assertion, so that a failure here cannot leave later tests
    // without a pixel format.
    PlatformWglRefusePixelFormats(false);
    ASSERT_NE(failing, nullptr);
    EXPECT_EQ(gGLContext, nullptr);
    ASSERT_EQ(gAnswer.captions, (std::vector<std::string>{"OpenGL Error", "OpenGL Error"}));
    auto says = [](size_t box, const char* text) {
        const auto& texts = gAnswer.allTexts[box];
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(says(0, "ChoosePixelFormat failed"));
    EXPECT_TRUE(says(1, "OpenGL failed to create the rendering context"));

    gRenderWnd = failing;
    // The position (3, 4) is a marker: fitting or parking the window would move it.
    MoveWindow(failing, 3, 4, 50, 50, FALSE);
    gLastStatusId = 5;
    gDrawingToGL = 1;
    RenderScene3D(failing, nullptr, 1);
    const RECT kept = RectInParent(failing);
    EXPECT_EQ(kept.left, 3) << "no fit, no park";
    EXPECT_EQ(gLastStatusId, -1) << "the status line is still reset";
    EXPECT_EQ(gDrawingToGL, 0);

    // The failing window goes before the globals are restored, because destroying a render window
    // clears the window, DC and context globals.
    DestroyWindow(failing);
    gRenderWnd = savedWindow;
    gGLDC = savedDC;
    gGLContext = savedContext;
    gGLHasAccum = 1;
    wglMakeCurrent(gGLDC, gGLContext);
}

TEST_F(RenderWindowTest, DestroyDeletesTheContext) {
    HWND window = gRenderWnd;
    DestroyWindow(window);
    EXPECT_EQ(gGLContext, nullptr);
    EXPECT_EQ(gGLDC, nullptr);
    EXPECT_EQ(gRenderWnd, nullptr);
    // Nothing renders afterwards; the paint of the view still works.
    RedrawDesignView(nullptr, 1);
    EXPECT_EQ(gRenders, 0);
}

}  // namespace
