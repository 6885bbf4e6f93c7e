// OpenGL drawing tests on the layer's WGL: an own-DC window with a context
// set up as the render window's frame (one unit a pixel, origin at the
// client's centre, depth range +-(d + 10000)), pixels read back from the
// rendered frame, and pictures compared with references beside the tests.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "render3d/face_fixture.h"
#include "support/renderer_pixel_format.h"

#include <GL/gl.h>

// Each test gets a current OpenGL context on a small window of its own, cleared and ready to draw,
// and reads the result back as pixels. SetUp makes the window, its DC, the pixel format and the
// context in that order, because each needs the one before, and ends with BeginFrame. The test
// then draws, and PixelAt and ExpectPicture both work on the back buffer as Frame returns it.
// Pixels travel between these methods and the PNG files as words, kWidth by kHeight of them, top
// row first.
class GlTest : public FaceTest {
protected:
    static constexpr int kWidth = 96, kHeight = 72;

    void SetUp() override {
        FaceTest::SetUp();
        WNDCLASS wc = {};
        // The window class stays registered after a test ends, so a later test in the same process
        // finds it here; registering the same name twice would fail.
        if (!GetClassInfo(nullptr, "GlTestView", &wc)) {
            wc.style = CS_OWNDC;
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "GlTestView";
            ASSERT_NE(RegisterClass(&wc), 0);
        }
        window_ = CreateWindowEx(0, "GlTestView", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        dc_ = GetDC(window_);
        PIXELFORMATDESCRIPTOR pfd = RendererDescriptor();
        // The format has to be set before wglCreateContext, and a window accepts it only once.
        // ChoosePixelFormat returns 0 when it finds no match, which makes SetPixelFormat fail and
        // stops the test here.
        ASSERT_TRUE(SetPixelFormat(dc_, ChoosePixelFormat(dc_, &pfd), &pfd));
        context_ = wglCreateContext(dc_);
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(wglMakeCurrent(dc_, context_));
        gWireColor[0] = 0x0000, gWireColor[1] = 0x4040, gWireColor[2] = 0x8888;
        gFillColor[0] = 0xF8F8, gFillColor[1] = 0xF8F8, gFillColor[2] = 0xFFFF;
        BeginFrame();
    }
    void TearDown() override {
        // The picture is taken first, while the context is still current and the back buffer can
        // be read.
        if (HasFailure()) WritePicture(OutputPath("actual"), Frame());
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        wglMakeCurrent(dc_, nullptr);
        wglDeleteContext(context_);
        DestroyWindow(window_);
        FaceTest::TearDown();
    }

    void BeginFrame() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1, 1, 1, 1);
        glShadeModel(GL_SMOOTH);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The distance is read at this moment: a test that changes gPerspectiveDistance after
        // SetUp has to call BeginFrame again for the depth range to follow.
        const double depth = gPerspectiveDistance + 10000.0;
        glOrtho(-kWidth / 2, kWidth / 2, -kHeight / 2, kHeight / 2, -depth, depth);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
    }

    // The frame as 0x00RRGGBB, rows top-down.
    std::vector<uint32_t> Frame() {
        glFinish();
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // OpenGL returns the bottom row first. The top left pixel of the result, x = 0 and
                // y = 0, therefore comes from row 71, at byte 71 * 96 * 4 = 27264.
                const uint8_t* p = &rgba[(size_t(kHeight - 1 - y) * kWidth + x) * 4];
                out[size_t(y) * kWidth + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return out;
    }
    // The pixel under the view point (x, y) of a face vertex.
    uint32_t PixelAt(int x, int y) { return Frame()[size_t(y + kHeight / 2) * kWidth + (x + kWidth / 2)]; }

    // Dividing by 257 undoes the doubling of a byte: 0x8888 / 257 = 0x88 and 0xFFFF / 257 = 0xFF.
    static uint32_t Rgb8(const uint16_t c[3]) { return uint32_t(c[0] / 257) << 16 | uint32_t(c[1] / 257) << 8 | c[2] / 257; }

    std::string OutputPath(const char* kind) {
        mkdir(CARVETTE_TEST_OUTPUT_DIR, 0755);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(CARVETTE_TEST_OUTPUT_DIR) + "/" + info->test_suite_name() + "_" + info->name() + "." + kind +
               ".png";
    }
    static bool WritePicture(const std::string& path, const std::vector<uint32_t>& pixels) {
        std::vector<uint8_t> rgb;
        for (uint32_t p : pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGB;
        const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
        if (ok) std::printf("picture written to %s\n", path.c_str());
        return ok;
    }
    static bool ReadPicture(const std::string& path, std::vector<uint32_t>* pixels) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGB;
        if (image.width != kWidth || image.height != kHeight) {
            // Only this exit has to free the image itself; libpng does so when beginning or
            // finishing the read fails, and after a finished read.
            png_image_free(&image);
            return false;
        }
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
        pixels->clear();
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) pixels->push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
        return true;
    }
    // Exact comparison with the reference picture; on a difference the
    // actual picture and a diff (red where they differ) are written beside it.
    void ExpectPicture(const std::string& reference) {
        const std::vector<uint32_t> actual = Frame();
        std::vector<uint32_t> expected;
        const bool read = ReadPicture(reference, &expected);
        size_t differing = 0;
        std::vector<uint32_t> diff(actual.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            // Without a reference, expected is empty, so read is tested before the index. Every
            // pixel then counts as differing.
            const bool same = read && expected[i] == actual[i];
            differing += same ? 0 : 1;
            // Equal pixels are faded to a pale band so that red stands out: a channel of 0x00
            // becomes 0xA0 and 0xFF becomes 0xDF. The mask drops the bits shifted in from the
            // neighbouring channel.
            diff[i] = same ? (actual[i] >> 2 & 0x3F3F3F) + 0xA0A0A0 : 0xFF0000;
        }
        EXPECT_TRUE(read) << "no reference " << reference;
        EXPECT_EQ(differing, 0u) << "pixels differ from " << reference;
        if (differing) {
            // The reference name must end in a four-character extension, which is cut off here:
            // box.png gives box.actual.png and box.diff.png.
            const std::string base = reference.substr(0, reference.size() - 4);
            WritePicture(base + ".actual.png", actual);
            WritePicture(base + ".diff.png", diff);
        }
    }

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
};
