#include "render3d/fragment_drawing.h"

#include <GL/gl.h>

#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/records.h"
#include "render3d/shading.h"
#include "render3d/textures.h"
#include "render3d/view_colors.h"

namespace {

// The smoothing memory of curved bands.
const ObjectRecord* gLastOwner = nullptr;
uint16_t gLastShade[3] = {0, 0, 0};

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

void CopyColour(const uint16_t from[3], uint16_t to[3]) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

void SendColour(const uint16_t c[3]) {
    glColor4ub(static_cast<GLubyte>(c[0] / 257), static_cast<GLubyte>(c[1] / 257),
               static_cast<GLubyte>(c[2] / 257), static_cast<GLubyte>(gFillAlpha & 0xFF));
}

// The texture state of the fragments drawn so far in one list, so that the
// next fragment changes GL state only when its texture differs.
struct TextureState {
    bool known = false;   // bound and enabled below reflect GL
    GLuint bound = 0;     // 0: texturing off
    GLuint checked = 0;   // last number found or loaded as a texture object
};

void UseTexture(TextureState& state, GLuint texture) {
    if (texture && texture != state.checked) {
        if (!glIsTexture(texture)) {
            LoadTexture(static_cast<int32_t>(texture));
            state.known = false;  // the upload bound it
        }
        state.checked = texture;
    }
    if (state.known && state.bound == texture) return;
    BindDrawingTexture(texture);
    state.known = true;
    state.bound = texture;
}

void FinishTextures(const TextureState& state) {
    if (state.known && state.bound) glDisable(GL_TEXTURE_2D);
}

void DrawFragment(TextureState& state, FaceNode* node, FaceFragment* fragment, const uint16_t colour[3]);

}  // namespace

void ResetFragmentSmoothing() {
    gLastOwner = nullptr;
    gLastShade[0] = gLastShade[1] = gLastShade[2] = 0;
}

void DrawFaceListGL(HDC dc, FaceNode* list) {
    if (!dc || !ActiveSettings() || !list || gNavigating) return;
    TextureState state;
    for (FaceNode* node = list; node; node = node->next) {
        if (!node->enabled) continue;
        const uint16_t* colour = node->kind == NodeCap ? node->capColor : node->wallColor;
        for (FaceFragment* f = node->firstFragment; f; f = f->next) {
            if (f->visible) DrawFragment(state, node, f, colour);
        }
    }
    FinishTextures(state);
}

void DrawNodeFragments(HDC dc, FaceNode* node, FaceFragment* first, const uint16_t colour[3]) {
    if (!dc || !node || !first || !colour || gNavigating) return;
    TextureState state;
    for (FaceFragment* f = first; f; f = f->next) {
        if (f->visible) DrawFragment(state, node, f, colour);
    }
    FinishTextures(state);
}

void DrawFragmentGL(HDC, FaceNode* node, FaceFragment* fragment, const uint16_t colour[3]) {
    TextureState state;
    DrawFragment(state, node, fragment, colour);
    FinishTextures(state);
}

namespace {

void DrawFragment(TextureState& state, FaceNode* node, FaceFragment* fragment, const uint16_t colour[3]) {
    const DesignSettings* settings = ActiveSettings();
    if (!node || !fragment || !colour || !settings) return;
    const int16_t style = settings->renderStyle;
    const bool cap = node->kind == NodeCap;
    GLuint texture = cap ? node->capTexture : node->wallTexture;
    float repeatU = cap ? node->capRepeatU : node->wallRepeatU;
    float repeatV = cap ? node->capRepeatV : node->wallRepeatV;
    repeatU = static_cast<float>(static_cast<double>(repeatU) * settings->drawingScale);
    repeatV = static_cast<float>(static_cast<double>(repeatV) * settings->drawingScale);
    if (style == StyleWireFrame || style == StyleOutline || style == StyleHiddenLine) texture = 0;
    const bool texturedStyle = style == StyleTextured && texture;

    uint16_t base[3];
    static const uint16_t kWhite[3] = {65535, 65535, 65535};
    if (texturedStyle) {
        CopyColour(kWhite, base);
    } else if (style == StyleHiddenLine) {
        CopyColour(gFillColor, base);
    } else if (style == StyleOutline) {
        CopyColour(gWireColor, base);
    } else {
        CopyColour(colour, base);
    }

    uint16_t shade[3];
    CopyColour(base, shade);
    if (style != StyleOutline && style != StyleHiddenLine) {
        uint16_t hsv[3];
        RgbToHsv(base, hsv);
        int32_t saturation = hsv[1], value = hsv[2];
        ComputeFaceShade(1.0f, fragment->planeA, fragment->planeB, fragment->planeC, &saturation,
                         &value, 0, texturedStyle ? 2 : 1);
        hsv[1] = static_cast<uint16_t>(saturation);
        hsv[2] = static_cast<uint16_t>(value);
        HsvToRgb(hsv, shade);
        if (texturedStyle || style == StyleShadedGray) RgbToGray(shade, shade);
    }

    UseTexture(state, texture);

    const bool edgeFlags = style == StyleWireFrame || style == StyleOutline;
    const bool blend = node->kind == NodeCurvedPatch && fragment->owner &&
                       fragment->owner == gLastOwner;
    const float d = gPerspectiveDistance;
    const int32_t count = fragment->vertices ? fragment->vertexCount : 0;
    glBegin(GL_POLYGON);
    glNormal3f(fragment->planeA, fragment->planeB, fragment->planeC);
    for (int32_t k = 0; k < count; ++k) {
        const FaceVertex& v = fragment->vertices[k];
        if (edgeFlags) {
            SendColour(base);
        } else if (style == StyleHiddenLine) {
            SendColour(gFillColor);
        } else {
            SendColour(blend && k < 2 ? gLastShade : shade);
        }
        if (texture) {
            glTexCoord2f(static_cast<float>(static_cast<double>(v.u) * repeatU),
                         static_cast<float>(static_cast<double>(v.v) * repeatV));
        }
        if (edgeFlags) glEdgeFlag(v.edgeMarker == 0 ? GL_TRUE : GL_FALSE);
        float w = 1.0f;
        if (gPerspectiveOn) {
            w = static_cast<float>(1.0 - static_cast<double>(v.z) / d);
            if (w == 0.0f) w = 0.0001f;
        }
        glVertex4f(v.x, -v.y, v.z, w);
        glEdgeFlag(GL_TRUE);
    }
    glEnd();
    CopyColour(shade, gLastShade);
    gLastOwner = fragment->owner;
}

}  // namespace
