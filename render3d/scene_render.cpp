/*
 * Draws the active design with OpenGL. RenderScene3D fits the render window, begins the frame and
 * then runs DrawScene once, or repeatedly through RenderFinalQuality, which averages the shifted
 * passes. DrawScene ends in DrawSceneGL, which builds the face lists when gFaceList is null and
 * otherwise draws those kept from before. The matrices are shared state: the backdrop replaces
 * both, a projection step must reload them, and the view's placement is then multiplied on.
 */
#include "render3d/scene_render.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editing/grids.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/units.h"
#include "render3d/face_builder.h"
#include "render3d/face_lists.h"
#include "render3d/face_records.h"
#include "render3d/fragment_drawing.h"
#include "render3d/render_window.h"
#include "render3d/shading.h"
#include "render3d/tessellation.h"
#include "render3d/textures.h"
#include "render3d/view_colors.h"
#include "shell/design_view_paint.h"
#include "shell/status_bar.h"

uint8_t gFinalQuality = 0;
uint8_t gRenderingPreview = 0;

namespace {

// The accumulation-buffer anti-aliasing tables published with the OpenGL
// Programming Guide, in pixels.
const JitterPoint kJitter4[4] = {
    {-0.208147f, 0.353730f}, {0.203849f, -0.353780f}, {-0.292626f, -0.149945f}, {0.296924f, 0.149994f}};
const JitterPoint kJitter8[8] = {
    {-0.334818f, 0.435331f}, {0.286438f, -0.393495f}, {0.459462f, 0.141540f}, {-0.414498f, -0.192829f},
    {-0.183790f, 0.082102f}, {-0.079263f, -0.317383f}, {0.102254f, 0.299133f}, {0.164216f, -0.054399f}};
const JitterPoint kJitter15[15] = {
    {0.285561f, 0.188437f},   {0.360176f, -0.065688f},  {-0.111751f, 0.275019f},
    {-0.055918f, -0.215197f}, {-0.080231f, -0.470965f}, {0.138721f, 0.409168f},
    {0.384120f, 0.458500f},   {-0.454968f, 0.134088f},  {0.179271f, -0.331196f},
    {-0.307049f, -0.364927f}, {0.105354f, -0.010099f},  {-0.154180f, 0.021794f},
    {-0.370135f, -0.116425f}, {0.451636f, -0.300013f},  {-0.370610f, 0.387504f}};
const JitterPoint kJitter24[24] = {
    {0.030245f, 0.136384f},   {0.018865f, -0.348867f},  {-0.350114f, -0.472309f},
    {0.222181f, 0.149524f},   {-0.393670f, -0.266873f}, {0.404568f, 0.230436f},
    {0.098381f, 0.465337f},   {0.462671f, 0.442116f},   {0.400373f, -0.212720f},
    {-0.409988f, 0.263345f},  {-0.115878f, -0.001981f}, {0.348425f, -0.009237f},
    {-0.464016f, 0.066467f},  {-0.138674f, -0.468006f}, {0.144932f, -0.022780f},
    {-0.250195f, 0.150161f},  {-0.181400f, -0.264219f}, {0.196097f, -0.234139f},
    {-0.311082f, -0.078815f}, {0.268379f, 0.366778f},   {-0.040601f, 0.327109f},
    {-0.234392f, 0.354659f},  {-0.003102f, -0.154402f}, {0.297997f, -0.417965f}};

DesignSettings* ActiveSettings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// A null window gives 0 x 0, so callers that divide by a side must guard against zero.
SIZE ClientSize(HWND window) {
    RECT client = {0, 0, 0, 0};
    if (window) GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// Blending around the scene while Render Seethra is on.
void BeginSeeThroughBlend() {
    // gSeeThrough is a switch apart from the StyleSeeThrough render style. It must not change
    // between this call and EndSeeThroughBlend, or blending would be left on.
    if (!gSeeThrough) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
void EndSeeThroughBlend() {
    if (gSeeThrough) glDisable(GL_BLEND);
}

// Lines in the outline style, then fills in the hidden-line style pushed
// back so that they cover the lines behind them; both from one build.
void DrawSeeThroughPair(DesignSettings* settings, LayerRecord* firstLayer) {
    // The design's own renderStyle is lent to the two halves and put back at the end, so an early
    // return added here would leave the wrong style in the settings.
    settings->renderStyle = StyleOutline;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    DrawSceneGL(gGLDC, firstLayer, 0, 1);
    settings->renderStyle = StyleHiddenLine;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Positive factors move the fills' depth away from the eye, so a line lying on its own face
    // stays in front of it.
    glPolygonOffset(1.0f, 1.0f);
    // The last argument is 0 because the first call has already multiplied the view's placement
    // on; doing it again would shift the scene twice.
    DrawSceneGL(gGLDC, firstLayer, 0, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    settings->renderStyle = StyleSeeThrough;
}

// The scene of one frame or pass.
void DrawScene(DesignSettings* settings, LayerRecord* firstLayer, bool rebuild) {
    BeginSeeThroughBlend();
    if (settings->renderStyle == StyleSeeThrough) {
        DrawSeeThroughPair(settings, firstLayer);
    } else {
        // With the lists gone, DrawSceneGL below has to build them anew. The see-through pair does
        // not look at rebuild and takes the lists as they are.
        if (rebuild) FreeFaceLists();
        DrawSceneGL(gGLDC, firstLayer, 0, 1);
    }
    EndSeeThroughBlend();
}

// Sums of the passes' pixels where the context has no accumulation buffer.
class SoftwareAccumulator {
public:
    // Three channels a pixel. The extra element keeps the request above zero bytes for an empty
    // viewport, where an allocator may return null and ok() would report a failure. The sums start
    // at zero through calloc.
    SoftwareAccumulator(int width, int height)
        : width_(std::max(width, 0)), height_(std::max(height, 0)),
          sums_(static_cast<uint32_t*>(std::calloc(size_t(width_) * height_ * 3 + 1, sizeof(uint32_t)))),
          pixels_(static_cast<uint8_t*>(std::malloc(size_t(width_) * height_ * 3 + 1))) {}
    ~SoftwareAccumulator() {
        std::free(sums_);
        std::free(pixels_);
    }
    bool ok() const { return sums_ && pixels_; }

    void Add() {
        // Rows are packed without padding, as the index arithmetic expects: a row of 3 pixels
        // takes 9 bytes, where the default alignment of 4 would make it 12.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reads the back buffer, the default for a double-buffered context, so it must run before
        // the pass is swapped away.
        glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels_);
        const size_t n = size_t(width_) * height_ * 3;
        for (size_t i = 0; i < n; ++i) sums_[i] += pixels_[i];
    }
    // Draws the average of count passes over the whole viewport.
    void Return(int32_t count) {
        const size_t n = size_t(width_) * height_ * 3;
        // Whole-number division drops the fraction: seven white passes and one black give 1785 / 8
        // = 223.
        for (size_t i = 0; i < n; ++i) pixels_[i] = static_cast<uint8_t>(sums_[i] / uint32_t(count));
        // Pixels drawn by glDrawPixels go through texturing, blending and the depth test like
        // other fragments, so these are switched off to put the averages down unchanged.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit a pixel with the origin at the bottom left, the corner where glReadPixels
        // began. The raster position is transformed by these matrices, so they must be loaded
        // before it is set.
        glOrtho(0, width_, 0, height_, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRasterPos2i(0, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDrawPixels(width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels_);
        glEnable(GL_DEPTH_TEST);
    }

private:
    // The sizes must stay declared before the buffers: members are initialised in this order, and
    // the allocations use the sizes.
    int width_, height_;
    uint32_t* sums_;
    uint8_t* pixels_;
};

void RenderFinalQuality(DesignSettings* settings, LayerRecord* firstLayer) {
    SetSelectionAll(firstLayer, SelDeselect, 0);
    // The default is written back to the global because DrawRenderBackground looks up its jitter
    // with the global count; both lookups must use the same table.
    if (gFinalQualityPasses == 0) gFinalQualityPasses = 8;
    const int32_t passes = gFinalQualityPasses;
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double aspect = viewport[3] ? double(viewport[2]) / viewport[3] : 1.0;
    glClear(GL_ACCUM_BUFFER_BIT);
    // With an accumulation buffer the sizes are 0 and the object is a placeholder that is not
    // used.
    SoftwareAccumulator software(gGLHasAccum ? 0 : viewport[2], gGLHasAccum ? 0 : viewport[3]);
    const bool inSoftware = !gGLHasAccum && software.ok();
    for (int32_t i = 0; i < passes; ++i) {
        // Each pass is a complete picture, so colour, depth and stencil start afresh; the sums
        // live elsewhere and are not touched.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClear(GL_STENCIL_BUFFER_BIT);
        DrawBackdropAsHiddenLine(1, i);
        const JitterPoint jitter = GetJitterPoint(passes, i);
        // Comes after the backdrop, whose matrices it replaces, and before DrawScene, which
        // multiplies the view's placement onto the shifted model-view matrix.
        SetOrthoProjection(60.0, aspect, 1.0, 40000.0, jitter.x, jitter.y, 0.0, 0.0, 1.0);
        DrawScene(settings, firstLayer, true);
        if (inSoftware) {
            software.Add();
        } else {
            // The weights add up to 1, for example eight times 0.125, so GL_RETURN needs no
            // further scaling. The software path sums whole values and divides at the end.
            glAccum(GL_ACCUM, 1.0f / float(passes));
        }
        // Shows the first pass as an early picture while the others are worked out. It must follow
        // the accumulation, as a swap leaves the back buffer undefined; the next pass clears it
        // anyway.
        if (i == 0) SwapRenderBuffers();
    }
    if (inSoftware) {
        software.Return(passes);
    } else {
        glAccum(GL_RETURN, 1.0f);
    }
    SwapRenderBuffers();
}

}  // namespace

JitterPoint GetJitterPoint(int32_t passes, int32_t pass) {
    // A negative pass would give a negative remainder and index before the table. Passes beyond
    // the count wrap: pass 9 of 10 takes entry 1 of the 8-pass table.
    if (pass < 0) pass = 0;
    switch (passes) {
        case 4: return kJitter4[pass % 4];
        case 15: return kJitter15[pass % 15];
        case 24: return kJitter24[pass % 24];
        default: return kJitter8[pass % 8];
    }
}

void RenderScene3D(HWND owner, const RECT*, uint8_t park) {
    DesignSettings* settings = ActiveSettings();
    if (!settings) return;
    HCURSOR previous = nullptr;
    // If a handle is missing nothing is rendered, but the flag and the status line below are still
    // reset.
    if (owner && gRenderWnd && gGLContext && gGLDC && gActiveDesignView) {
        previous = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
        ForgetTextureSizes();
        // The fit comes first because the viewport and projection are taken from the window's
        // client size.
        FitRenderWindow(gRenderWnd);
        gDrawingToGL = 1;
        BeginRenderFrame();
        LayerRecord* firstLayer = gActiveDocument->firstLayer;
        if (gFinalQuality) {
            RenderFinalQuality(settings, firstLayer);
        } else {
            // No rebuild is asked for, so lists that still exist are drawn again; a caller that
            // changed the design must free them first, as WM_PAINT does.
            DrawScene(settings, firstLayer, false);
            SwapRenderBuffers();
        }
        gDrawingToGL = 0;
        if (park) ParkRenderWindow();
    }
    gDrawingToGL = 0;
    gLastStatusId = 0;
    ShowStatusHelp(-1);
    // Null when the render was skipped or no cursor was set before; there is then nothing to put
    // back.
    if (previous) SetCursor(previous);
}

void DrawSceneGL(HDC dc, LayerRecord* firstLayer, int32_t, uint8_t placeModelView) {
    const DesignSettings* settings = ActiveSettings();
    if (!dc || !gActiveDesignView || !settings) return;
    ResetFragmentSmoothing();
    HCURSOR previous = nullptr;
    if (!gNavigating) previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Multiplies onto the current model-view matrix, so the caller must have loaded a fresh one
    // for this frame or pass.
    if (placeModelView) SetupRenderModelView();
    // gFaceList is both the list under construction and the sign that the lists exist. The layers
    // are built twice: first with perspective off for gFaceListFlat, then with the user's setting
    // for gFaceList.
    if (!gFaceList) {
        const uint8_t perspective = gPerspectiveOn;
        gPerspectiveOn = 0;
        gRoofSeen = 0;
        for (LayerRecord* layer = firstLayer; layer; layer = layer->next)
            BuildLayerFaces(dc, layer, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
        TessellateFaceList(gFaceList, 0);
        // Restored before the second build, which is meant to follow the user's perspective
        // setting.
        gPerspectiveOn = perspective;
        // The old flat chain is freed before its pointer is overwritten. The new one then changes
        // owner, and gFaceList is emptied so that the second build does not add to the same chain.
        FreeFaceNodeChain(gFaceListFlat);
        gFaceListFlat = gFaceList;
        gFaceList = nullptr;
        for (LayerRecord* layer = firstLayer; layer; layer = layer->next)
            BuildLayerFaces(dc, layer, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
        TessellateFaceList(gFaceList, 0);
        gRoofSeen = 0;
    }
    // The flat list is the one drawn, whether the lists are new or kept.
    DrawFaceListGL(dc, gFaceListFlat);
    if (!gDrawToOutputDC && settings->gridVisible) {
        const float g1 = DisplayToModel(settings->gridSpacingH, settings, 0);
        const float g2 = DisplayToModel(settings->gridSpacingV, settings, 0);
        const float s1 = DisplayToModel(settings->snapSpacingH, settings, 0);
        const float s2 = DisplayToModel(settings->snapSpacingV, settings, 0);
        const float extents[4] = {settings->extentTop, settings->extentLeft, settings->extentBottom,
                                  settings->extentRight};
        const float origin[3] = {settings->gridOriginX, settings->gridOriginY, settings->gridOriginZ};
        static const int16_t kPlanes[3] = {PlaneFloor, PlaneFront, PlaneSide};
        for (int16_t plane : kPlanes) {
            const bool active = plane == settings->drawingPlane;
            // The plane being drawn on shows the snap spacing, the other two the grid spacing. The
            // offsets depend on the spacing and are worked out again for each plane.
            const float su = active ? s1 : g1, sv = active ? s2 : g2;
            float ou, ov;
            GridOffsets(settings, su, sv, &ou, &ov);
            DrawGridPlane(dc, su, sv, ou, ov, extents, 1, plane, origin);
        }
    }
    if (previous) SetCursor(previous);
}

void SetupRenderModelView() {
    const DesignSettings* settings = ActiveSettings();
    HDC viewDC = gActiveDesignView ? GetDC(gActiveDesignView) : nullptr;
    if (!viewDC) return;
    // Together with the size of 20000 set below, the cull window spans -10000 to 10000 both ways.
    gFaceCullOrigin[0] = gFaceCullOrigin[1] = -10000;
    POINT org = {0, 0};
    GetWindowOrgEx(viewDC, &org);
    const SIZE size = ClientSize(gRenderWnd);
    const int hw = size.cx / 2, hh = size.cy / 2;
    // Puts the view's scroll origin at the window's top left. With origin (100, 50) and a client
    // of 800 x 600 the shift is (-500, 350), so a vertex at (100, -50) lands on (-400, 300), the
    // top-left corner of the projection. The y sign turns because GL counts upwards.
    const float tx = float(-org.x - hw), ty = float(-org.y - hh);
    if (gRenderingPreview && settings) {
        // Held to at least 1 so that an empty client does not divide by zero.
        const int longer = std::max<int>(std::max<int>(size.cx, size.cy), 1);
        const float k = static_cast<float>(50.0 / longer * settings->zoom * 0.75);
        // The shift is scaled too, because it is applied after the scale: x becomes k * (x + tx),
        // which shrinks the scene about the window centre. A longer side of 400 and zoom 2 give k
        // = 0.1875.
        glTranslatef(tx * k, -ty * k, 0.0f);
        glScalef(k, k, k);
    } else {
        glTranslatef(tx, -ty, 0.0f);
    }
    gFaceCullSize[0] = gFaceCullSize[1] = 20000;
    ReleaseDC(gActiveDesignView, viewDC);
}

void SetOrthoProjection(double, double, double, double, double jitterX, double jitterY, double,
                        double, double) {
    LoadRenderProjection();
    // LoadRenderProjection leaves the projection matrix current. The jitter goes on the model-view
    // matrix, where one unit is one pixel, so it needs no conversion.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glTranslatef(static_cast<float>(-jitterX), static_cast<float>(-jitterY), 0.0f);
}

void DrawRenderBackground(uint8_t jittered, int32_t pass) {
    const DesignSettings* settings = ActiveSettings();
    if (!gRenderWnd || !settings) return;
    const SIZE size = ClientSize(gRenderWnd);
    const float w = float(size.cx ? size.cx : 1), h = float(size.cy ? size.cy : 1);
    float qx = 100.0f, qy = 100.0f;
    // The projection below spans 200 units both ways whatever the window's shape, so the quad is
    // lengthened along the shorter side to stay square in pixels. At 800 x 400 qy is 200: the quad
    // is 800 pixels each way and its top and bottom quarters are cut off.
    if (size.cx > size.cy) qy = 100.0f * w / h;
    if (size.cx < size.cy) qx = 100.0f * h / w;

    const int16_t style = settings->renderStyle;
    const bool plainStyle = style == StyleWireFrame || style == StyleOutline || style == StyleHiddenLine;
    const int32_t backdrop = settings->backdropTexture;
    // The backdrop number serves directly as the GL texture name; 0 stands for no texture, as do
    // the plain styles and numbers out of range.
    const GLuint texture = !plainStyle && backdrop > 0 && backdrop < kTextureNumberLimit ? GLuint(backdrop) : 0;
    float ru = 1.0f, rv = 1.0f;
    if (texture) {
        // Loaded on first use, when GL does not know the name yet.
        if (!glIsTexture(texture)) LoadTexture(backdrop);
        const SIZE view = ClientSize(gActiveDesignView);
        GetTextureRepeat(backdrop, float(view.cx) * 18.0f, float(view.cy) * 18.0f, &ru, &rv);
    }
    BindDrawingTexture(texture);

    uint16_t upper[3], lower[3];
    if (texture && !gRenderingPreview) {
        for (int i = 0; i < 3; ++i) upper[i] = lower[i] = 65535;
    } else {
        for (int i = 0; i < 3; ++i) upper[i] = lower[i] = settings->backgroundColour[i];
        if (!texture && !plainStyle) {
            // A gradient of factor 0: the colour through HSV and back.
            uint16_t hsv[3];
            // HsvToRgb works in whole degrees of hue, so lower can differ slightly from upper by
            // rounding.
            RgbToHsv(upper, hsv);
            HsvToRgb(hsv, lower);
        }
    }

    // With the test off no depth is written either, so the scene drawn later covers the backdrop
    // whatever its depth.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (jittered) {
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const JitterPoint jitter = GetJitterPoint(gFinalQualityPasses, pass);
        // Turns pixels into this projection's units, 200 across the viewport: 0.25 pixel at a
        // width of 800 is 0.0625 units.
        glTranslatef(jitter.x * 200.0f / float(viewport[2] ? viewport[2] : 1),
                     jitter.y * 200.0f / float(viewport[3] ? viewport[3] : 1), 0.0f);
    }
    auto colour = [](const uint16_t c[3]) {
        // 257 is 65535 / 255, so the full 16-bit channel becomes exactly 255.
        glColor3ub(GLubyte(c[0] / 257), GLubyte(c[1] / 257), GLubyte(c[2] / 257));
    };
    glBegin(GL_POLYGON);
    colour(upper);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-qx, qy, 0.0f);
    glTexCoord2f(ru, 0.0f);
    glVertex3f(qx, qy, 0.0f);
    colour(lower);
    glTexCoord2f(ru, rv);
    glVertex3f(qx, -qy, 0.0f);
    glTexCoord2f(0.0f, rv);
    glVertex3f(-qx, -qy, 0.0f);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    if (texture) glDisable(GL_TEXTURE_2D);
}

void DrawBackdropAsHiddenLine(uint8_t jittered, int32_t pass) {
    DesignSettings* settings = ActiveSettings();
    if (!settings) return;
    const int16_t style = settings->renderStyle;
    // Hidden line counts as a plain style, so see-through gets the bare background colour without
    // texture. The saved style is put back afterwards.
    if (style == StyleSeeThrough) settings->renderStyle = StyleHiddenLine;
    DrawRenderBackground(jittered, pass);
    settings->renderStyle = style;
}
