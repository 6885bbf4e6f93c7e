// The OpenGL render of the 3D view on the layer's WGL: a textured grid of
// boxes (about 100,000 faces) on an 800 x 600 view, rebuilt and drawn as the
// render window's paint does, beside a bare OSMesa context drawing the same
// triangles with the same texture; and Final Quality of 4 and 24 passes of a
// 10,000-face design beside as many single renders, so the ratios can be
// read. Run with CARVETTE_BACKEND=headless.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/records.h"
#include "platform/win32.h"
#include "render3d/face_lists.h"
#include "render3d/face_records.h"
#include "render3d/render_window.h"
#include "render3d/scene_render.h"
#include "tests/render3d/bmp_bytes.h"
#include "views_design.h"

// After the layer's types, which leave GL's APIENTRY alone.
#include <GL/osmesa.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTexture = 850;  // BRICK1
constexpr int kTextureSize = 64;

std::vector<Rgb> Checker() {
    std::vector<Rgb> pixels;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            pixels.push_back(((x / 8 + y / 8) % 2) ? Rgb{200, 60, 40} : Rgb{240, 220, 180});
    return pixels;
}

// A design view and the render window over it, the design a square grid of
// boxes (six faces each) filling the view, textured on every face.
class Scene {
public:
    explicit Scene(int boxesPerSide) {
        char pattern[] = "/tmp/carvette-render-bench-XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "";
        gWorkingDir = const_cast<char*>(dir_.c_str());
        const std::string folder = dir_ + "/TEXTURES/BRICK";
        mkdir((dir_ + "/TEXTURES").c_str(), 0755);
        mkdir(folder.c_str(), 0755);
        WriteBytes(folder + "/BRICK1.ZTX", MakeBmp(kTextureSize, kTextureSize, 24, Checker()));

        layer_ = views_design::StartDocument(&document_);
        DesignSettings* settings = document_.settings;
        settings->renderStyle = StyleTextured;
        settings->viewMode = 2;
        settings->gridVisible = 0;
        const float cell = float(kHeight) / float(boxesPerSide);
        for (int i = 0; i < boxesPerSide; ++i)
            for (int j = 0; j < boxesPerSide; ++j) {
                ObjectRecord* box = views_design::MakeBox(layer_, 100 + j * cell, i * cell, 0, cell * 0.8f,
                                                          cell * 0.8f, cell);
                for (PointRecord* p = box->firstPoint; p; p = p->next) {
                    p->selected = 0;
                    p->capTexture = p->sideTexture = kTexture;
                }
            }
        SetupViewTransform(10.0f, 15.0f, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                           &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
        gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
        gPerspectiveOn = 0;

        WNDCLASS wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchView";
        RegisterClass(&wc);
        wc.lpfnWndProc = RenderWndProc;
        wc.lpszClassName = "RenderClass";
        RegisterClass(&wc);
        view_ = CreateWindow("BenchView", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
        gActiveDesignView = view_;
        gRenderWnd = CreateWindow("RenderClass", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, view_, nullptr,
                                  nullptr, nullptr);
        window_ = gRenderWnd, dc_ = gGLDC, context_ = gGLContext;
        Render();
    }

    // This scene's design, view and render window become the active ones.
    void Activate() {
        gActiveDocument = &document_;
        gActiveDesignView = view_;
        gRenderWnd = window_, gGLDC = dc_, gGLContext = context_;
        gGLHasAccum = 1;
        wglMakeCurrent(gGLDC, gGLContext);
    }
    // What the render window's paint does.
    void Render() {
        FreeFaceLists();
        RenderScene3D(gRenderWnd, nullptr, 0);
        glFinish();
    }
    // A digest of the last render's pixels, so that runs before and after a
    // change can be seen to draw the same image.
    double ImageDigest() const {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        uint32_t hash = 2166136261u;
        for (uint8_t b : pixels) hash = (hash ^ b) * 16777619u;
        return double(hash % 1000000u);
    }
    int Faces() const {
        int faces = 0;
        for (const FaceNode* n = gFaceListFlat; n; n = n->next)
            for (const FaceFragment* f = n->firstFragment; f; f = f->next) ++faces;
        return faces;
    }
    // The triangles the last render drew: x, y, z, u, v each, in window
    // units, with the texture repeats applied.
    std::vector<float> Triangles() const {
        std::vector<float> out;
        for (const FaceNode* n = gFaceListFlat; n; n = n->next) {
            const bool cap = n->kind == NodeCap;
            const float ru = cap ? n->capRepeatU : n->wallRepeatU, rv = cap ? n->capRepeatV : n->wallRepeatV;
            for (const FaceFragment* f = n->firstFragment; f; f = f->next)
                for (int k = 1; k + 1 < f->vertexCount; ++k)
                    for (int i : {0, k, k + 1}) {
                        const FaceVertex& v = f->vertices[i];
                        out.insert(out.end(), {v.x - kWidth / 2.0f, kHeight / 2.0f - v.y, v.z, v.u * ru, v.v * rv});
                    }
        }
        return out;
    }

private:
    std::string dir_;
    DocumentContext document_{};
    LayerRecord* layer_ = nullptr;
    HWND view_ = nullptr;
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
};

Scene& LargeScene() {
    static Scene scene(129);  // 16,641 boxes: 99,846 faces
    return scene;
}
Scene& SmallScene() {
    static Scene scene(41);  // 1,681 boxes: 10,086 faces
    return scene;
}

void BM_RenderTextured(benchmark::State& state) {
    Scene& scene = LargeScene();
    scene.Activate();
    for (auto _ : state) scene.Render();
    state.counters["faces"] = scene.Faces();
    state.counters["image"] = scene.ImageDigest();
}

// A bare OSMesa context of the view's size drawing the same triangles with
// the same texture, depth-tested, immediate mode, and finishing the frame.
void BM_BareOSMesaTextured(benchmark::State& state) {
    Scene& scene = LargeScene();
    scene.Activate();
    scene.Render();
    const std::vector<float> triangles = scene.Triangles();
    std::vector<uint8_t> image(size_t(kTextureSize) * kTextureSize * 3);
    const std::vector<Rgb> checker = Checker();
    for (size_t i = 0; i < checker.size(); ++i) {
        image[i * 3] = checker[i].r, image[i * 3 + 1] = checker[i].g, image[i * 3 + 2] = checker[i].b;
    }
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 8, 0, nullptr);
    std::vector<uint32_t> buffer(size_t(kWidth) * kHeight);
    OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kWidth / 2, kWidth / 2, -kHeight / 2, kHeight / 2, -10600, 10600);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    for (auto _ : state) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3ub(200, 200, 200);
        glBegin(GL_TRIANGLES);
        for (size_t i = 0; i < triangles.size(); i += 5) {
            glTexCoord2f(triangles[i + 3], triangles[i + 4]);
            glVertex3f(triangles[i], triangles[i + 1], triangles[i + 2]);
        }
        glEnd();
        glFinish();
    }
    state.counters["faces"] = scene.Faces();
    OSMesaDestroyContext(context);
    scene.Activate();
}

void BM_FinalQuality(benchmark::State& state) {
    Scene& scene = SmallScene();
    scene.Activate();
    gFinalQualityPasses = int32_t(state.range(0));
    for (auto _ : state) {
        gFinalQuality = 1;
        scene.Render();
        gFinalQuality = 0;
    }
    state.counters["faces"] = scene.Faces();
}

// As many single renders as the passes above.
void BM_SingleRenders(benchmark::State& state) {
    Scene& scene = SmallScene();
    scene.Activate();
    for (auto _ : state)
        for (int64_t i = 0; i < state.range(0); ++i) scene.Render();
}

BENCHMARK(BM_RenderTextured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOSMesaTextured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinalQuality)->Arg(4)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleRenders)->Arg(4)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
