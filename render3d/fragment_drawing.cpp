/*
 * Draws face lists through OpenGL, giving each fragment a colour shaded from its plane and the
 * texture of its node. A drawing works out one look per node and hands the fragments to
 * DrawFragment, which gathers them as triangles or sends them at once as a polygon. Gathered
 * triangles reach GL when the texture changes, when an immediate polygon intervenes, or when
 * FinishTextures closes the drawing, so that call must come last. The smoothing memory and the
 * batch storage outlive a drawing, and the GL context has to be current beforehand.
 */
#include "render3d/fragment_drawing.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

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
// Set by DrawFragment for each fragment it handles, whatever the node kind, so a blend takes place
// only between fragments of one owner that follow each other directly.
uint16_t gLastShade[3] = {0, 0, 0};

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

void CopyColour(const uint16_t from[3], uint16_t to[3]) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// A growing array of plain values, left uninitialised as it grows.
template <typename T>
class PlainBuffer {
public:
    PlainBuffer() = default;
    PlainBuffer(const PlainBuffer&) = delete;
    PlainBuffer& operator=(const PlainBuffer&) = delete;
    ~PlainBuffer() { std::free(data_); }
    // Room for more values after the last; false when memory runs out.
    bool Reserve(size_t more) {
        if (size_ + more <= capacity_) return true;
        size_t room = capacity_ ? capacity_ : 4096;
        while (room < size_ + more) room *= 2;
        // The result goes into a separate pointer because a failed realloc leaves the old block
        // alive, still owned by data_.
        auto* grown = static_cast<T*>(std::realloc(data_, room * sizeof(T)));
        if (!grown) return false;
        data_ = grown;
        capacity_ = room;
        return true;
    }
    // The next n values, reserved before.
    T* Append(size_t n) {
        // No check is made here, so Reserve must have succeeded for at least n values. The pointer
        // holds until the next Reserve, which may move the block.
        T* at = data_ + size_;
        size_ += n;
        return at;
    }
    void Clear() { size_ = 0; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    const T* Data() const { return data_; }

private:
    T* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

// Filled fragments gathered for one glDrawElements: the vertices with what
// immediate mode would have sent with each (colour as GL converts bytes),
// and the fan triangles over them.
struct FillBatch {
    PlainBuffer<GLfloat> positions;  // x, y, z, w
    PlainBuffer<GLfloat> texCoords;  // u, v
    PlainBuffer<GLfloat> colours;    // r, g, b, a
    PlainBuffer<GLfloat> normals;
    PlainBuffer<GLuint> indices;
    // One flag serves the whole batch, which works because UseTexture draws the batch before it
    // switches textures.
    bool textured = false;
    bool Reserve(size_t vertices, size_t triangles) {
        return positions.Reserve(vertices * 4) && colours.Reserve(vertices * 4) &&
               normals.Reserve(vertices * 3) && (!textured || texCoords.Reserve(vertices * 2)) &&
               indices.Reserve(triangles * 3);
    }
    void Clear() {
        positions.Clear(), texCoords.Clear(), colours.Clear(), normals.Clear(), indices.Clear();
    }
};

// Reused from drawing to drawing.
FillBatch& SharedFillBatch() {
    static FillBatch batch;
    return batch;
}

// The texture state of the fragments drawn so far in one list, so that the
// next fragment changes GL state only when its texture differs, and the
// open batch of filled triangles.
struct TextureState {
    bool known = false;   // bound and enabled below reflect GL
    GLuint bound = 0;     // 0: texturing off
    GLuint checked = 0;   // last number found or loaded as a texture object
    bool batching = false;  // fills are gathered into the batch
    FillBatch* batch = nullptr;
    GLubyte colour[4] = {0, 0, 0, 0};
    bool colourSent = false;
};

// Triangles stand in for GL_POLYGON only where they draw the same pixels:
// both faces filled, so that edge flags do not matter.
void BeginBatching(TextureState& state) {
    // GL returns the front mode and the back mode. In line mode the inner edges of a fan would
    // show up as extra lines.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    state.batching = modes[0] == GL_FILL && modes[1] == GL_FILL;
    if (state.batching) {
        state.batch = &SharedFillBatch();
        state.batch->Clear();
    }
}

// Draws the gathered triangles, then leaves the current colour, normal and
// texture coordinates as immediate mode would have.
void EndBatch(TextureState& state) {
    FillBatch* batch = state.batch;
    // The batch is null when BeginBatching was not called or found an unfilled mode. Past this
    // test there are at least three vertices, so last below cannot underflow.
    if (!batch || batch->indices.Empty()) return;
    // Saves the array pointers and enables, so that later GL code does not inherit pointers into
    // the batch memory.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, batch->positions.Data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, batch->colours.Data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, batch->normals.Data());
    if (batch->textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, batch->texCoords.Data());
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch->indices.Size()), GL_UNSIGNED_INT,
                   batch->indices.Data());
    glPopClientAttrib();
    // Drawing from arrays leaves the current colour, normal and texture coordinates undefined, so
    // those of the last gathered vertex are sent again.
    const size_t last = batch->positions.Size() / 4 - 1;
    glColor4fv(batch->colours.Data() + last * 4);
    glNormal3fv(batch->normals.Data() + last * 3);
    if (batch->textured) glTexCoord2fv(batch->texCoords.Data() + last * 2);
    batch->Clear();
}

void UseTexture(TextureState& state, GLuint texture) {
    if (texture && texture != state.checked) {
        EndBatch(state);
        if (!glIsTexture(texture)) {
            LoadTexture(static_cast<int32_t>(texture));
            state.known = false;  // the upload bound it
        }
        state.checked = texture;
    }
    if (state.known && state.bound == texture) return;
    // Has to come before the bind, or the gathered triangles would be drawn with the new texture.
    EndBatch(state);
    BindDrawingTexture(texture);
    state.known = true;
    state.bound = texture;
}

// Must end each drawing, since triangles still in the batch are otherwise not drawn. Texturing is
// switched off only if a texture was left bound; with 0 it is off already.
void FinishTextures(TextureState& state) {
    EndBatch(state);
    if (state.known && state.bound) glDisable(GL_TEXTURE_2D);
}

void SendColour(TextureState& state, const uint16_t c[3]) {
    // Dividing by 257 maps 16 bits to 8 exactly at both ends: 65535 becomes 255, 0 stays 0, and
    // 32896 becomes 128.
    const GLubyte rgba[4] = {static_cast<GLubyte>(c[0] / 257), static_cast<GLubyte>(c[1] / 257),
                             static_cast<GLubyte>(c[2] / 257), static_cast<GLubyte>(gFillAlpha & 0xFF)};
    if (state.colourSent && rgba[0] == state.colour[0] && rgba[1] == state.colour[1] &&
        rgba[2] == state.colour[2] && rgba[3] == state.colour[3])
        return;
    glColor4ubv(rgba);
    for (int i = 0; i < 4; ++i) state.colour[i] = rgba[i];
    state.colourSent = true;
}

// What a node's fragments share: texture, repeats and unshaded colour.
struct NodeLook {
    int16_t style;
    GLuint texture;
    float repeatU, repeatV;
    bool texturedStyle;
    uint16_t base[3];
};

void LookOfNode(const DesignSettings* settings, const FaceNode* node, const uint16_t colour[3],
                NodeLook* look) {
    const int16_t style = settings->renderStyle;
    const bool cap = node->kind == NodeCap;
    GLuint texture = cap ? node->capTexture : node->wallTexture;
    const float repeatU = cap ? node->capRepeatU : node->wallRepeatU;
    const float repeatV = cap ? node->capRepeatV : node->wallRepeatV;
    look->repeatU = static_cast<float>(static_cast<double>(repeatU) * settings->drawingScale);
    look->repeatV = static_cast<float>(static_cast<double>(repeatV) * settings->drawingScale);
    if (style == StyleWireFrame || style == StyleOutline || style == StyleHiddenLine) texture = 0;
    look->style = style;
    look->texture = texture;
    look->texturedStyle = style == StyleTextured && texture;
    static const uint16_t kWhite[3] = {65535, 65535, 65535};
    if (look->texturedStyle) {
        // White lets the shade carry only brightness, leaving the hue to the texture.
        CopyColour(kWhite, look->base);
    } else if (style == StyleHiddenLine) {
        CopyColour(gFillColor, look->base);
    } else if (style == StyleOutline) {
        CopyColour(gWireColor, look->base);
    } else {
        CopyColour(colour, look->base);
    }
}

// Shaded colours of recent planes and looks within one drawing: a grid of
// like objects repeats a handful of planes over and over.
class ShadeMemo {
public:
    void Shade(const NodeLook& look, const FaceFragment* fragment, uint16_t shade[3]) {
        CopyColour(look.base, shade);
        // These two styles are drawn in their flat base colour, so no shade is computed.
        if (look.style == StyleOutline || look.style == StyleHiddenLine) return;
        const float a = fragment->planeA, b = fragment->planeB, c = fragment->planeC;
        uint32_t bits[3];
        std::memcpy(&bits[0], &a, 4), std::memcpy(&bits[1], &b, 4), std::memcpy(&bits[2], &c, 4);
        // The bit patterns of the normal pick one of 32 slots. Planes that fall into the same slot
        // replace each other, which costs a new computation but not a wrong colour.
        Entry& e = entries_[((bits[0] * 31u + bits[1]) * 31u + bits[2]) % kEntries];
        if (e.known && e.a == a && e.b == b && e.c == c && e.textured == look.texturedStyle &&
            e.style == look.style && e.base[0] == look.base[0] && e.base[1] == look.base[1] &&
            e.base[2] == look.base[2]) {
            CopyColour(e.shade, shade);
            return;
        }
        uint16_t hsv[3];
        RgbToHsv(look.base, hsv);
        int32_t saturation = hsv[1], value = hsv[2];
        ComputeFaceShade(1.0f, a, b, c, &saturation, &value, 0, look.texturedStyle ? 2 : 1);
        hsv[1] = static_cast<uint16_t>(saturation);
        hsv[2] = static_cast<uint16_t>(value);
        HsvToRgb(hsv, shade);
        if (look.texturedStyle || look.style == StyleShadedGray) RgbToGray(shade, shade);
        e.known = true;
        e.a = a, e.b = b, e.c = c;
        e.textured = look.texturedStyle;
        e.style = look.style;
        CopyColour(look.base, e.base);
        CopyColour(shade, e.shade);
    }

private:
    struct Entry {
        bool known = false;
        float a = 0, b = 0, c = 0;
        bool textured = false;
        int16_t style = 0;
        uint16_t base[3] = {0, 0, 0};
        uint16_t shade[3] = {0, 0, 0};
    };
    static constexpr uint32_t kEntries = 32;
    Entry entries_[kEntries];
};

void DrawFragment(TextureState& state, const NodeLook& look, ShadeMemo& memo, const FaceNode* node,
                  const FaceFragment* fragment);

// The visible fragments from first on, under one node's look.
void DrawFragments(TextureState& state, ShadeMemo& memo, const DesignSettings* settings, const FaceNode* node,
                   const FaceFragment* first, const uint16_t colour[3]) {
    NodeLook look;
    LookOfNode(settings, node, colour, &look);
    for (const FaceFragment* f = first; f; f = f->next) {
        if (f->visible) DrawFragment(state, look, memo, node, f);
    }
}

}  // namespace

void ResetFragmentSmoothing() {
    gLastOwner = nullptr;
    gLastShade[0] = gLastShade[1] = gLastShade[2] = 0;
}

void DrawFaceListGL(HDC dc, FaceNode* list) {
    const DesignSettings* settings = ActiveSettings();
    if (!dc || !settings || !list || gNavigating) return;
    TextureState state;
    ShadeMemo memo;
    // One batch spans the whole list, so neighbouring nodes with the same texture go out in one
    // draw.
    BeginBatching(state);
    for (FaceNode* node = list; node; node = node->next) {
        if (!node->enabled || !node->firstFragment) continue;
        const uint16_t* colour = node->kind == NodeCap ? node->capColor : node->wallColor;
        DrawFragments(state, memo, settings, node, node->firstFragment, colour);
    }
    FinishTextures(state);
}

void DrawNodeFragments(HDC dc, FaceNode* node, FaceFragment* first, const uint16_t colour[3]) {
    // Unlike DrawFaceListGL this takes the colour from the caller and does not look at the node's
    // enabled flag.
    const DesignSettings* settings = ActiveSettings();
    if (!dc || !node || !first || !colour || gNavigating || !settings) return;
    TextureState state;
    ShadeMemo memo;
    BeginBatching(state);
    DrawFragments(state, memo, settings, node, first, colour);
    FinishTextures(state);
}

void DrawFragmentGL(HDC, FaceNode* node, FaceFragment* fragment, const uint16_t colour[3]) {
    const DesignSettings* settings = ActiveSettings();
    if (!node || !fragment || !colour || !settings) return;
    // Without BeginBatching the state does not gather, so DrawFragment takes its immediate path.
    // The visible flag is not consulted, and texturing is set up and switched off again for this
    // one fragment.
    TextureState state;
    ShadeMemo memo;
    NodeLook look;
    LookOfNode(settings, node, colour, &look);
    DrawFragment(state, look, memo, node, fragment);
    FinishTextures(state);
}

namespace {

void SendVertex(const NodeLook& look, const FaceVertex& v, float d) {
    if (look.texture) {
        glTexCoord2f(static_cast<float>(static_cast<double>(v.u) * look.repeatU),
                     static_cast<float>(static_cast<double>(v.v) * look.repeatV));
    }
    float w = 1.0f;
    if (gPerspectiveOn) {
        // With a distance of 1000, a vertex at z 500 gets w 0.5, and dividing by it doubles x and
        // y. At z 1000 w would be 0, so a tiny value replaces it.
        w = static_cast<float>(1.0 - static_cast<double>(v.z) / d);
        if (w == 0.0f) w = 0.0001f;
    }
    glVertex4f(v.x, -v.y, v.z, w);
}

// A polygon filled as the fan (k, k + 1, 0), k = 1 .. n - 2: the triangles
// and vertex order GL makes of GL_POLYGON with the last vertex provoking.
// False, with nothing gathered, when the batch cannot grow.
bool GatherFilledFan(TextureState& state, const NodeLook& look, const FaceFragment* fragment,
                     const uint16_t shade[3], bool blend) {
    const int32_t count = fragment->vertices ? fragment->vertexCount : 0;
    // GL draws nothing for a polygon of fewer than three vertices, so true is right: there is
    // nothing left to send.
    if (count < 3) return true;
    FillBatch& batch = *state.batch;
    batch.textured = look.texture != 0;
    const size_t n = static_cast<size_t>(count);
    // A polygon of 5 vertices needs 3 triangles, or 9 indices. All room is reserved before the
    // first Append, so the write pointers below stay valid.
    if (!batch.Reserve(n, n - 2)) return false;
    // Indices count from the start of the batch, so the offset has to be read before this
    // fragment's vertices are appended.
    const GLuint first = static_cast<GLuint>(batch.positions.Size() / 4);
    const float d = gPerspectiveDistance;
    auto colourOf = [](const uint16_t c[3], GLfloat out[4]) {
        out[0] = static_cast<GLfloat>(c[0] / 257) / 255.0F;
        out[1] = static_cast<GLfloat>(c[1] / 257) / 255.0F;
        out[2] = static_cast<GLfloat>(c[2] / 257) / 255.0F;
        out[3] = static_cast<GLfloat>(static_cast<GLubyte>(gFillAlpha & 0xFF)) / 255.0F;
    };
    GLfloat shadeColour[4], lastColour[4];
    colourOf(shade, shadeColour);
    colourOf(gLastShade, lastColour);
    GLfloat* position = batch.positions.Append(n * 4);
    GLfloat* colour = batch.colours.Append(n * 4);
    GLfloat* normal = batch.normals.Append(n * 3);
    GLfloat* tex = batch.textured ? batch.texCoords.Append(n * 2) : nullptr;
    for (int32_t k = 0; k < count; ++k) {
        const FaceVertex& v = fragment->vertices[k];
        float w = 1.0f;
        if (gPerspectiveOn) {
            w = static_cast<float>(1.0 - static_cast<double>(v.z) / d);
            if (w == 0.0f) w = 0.0001f;
        }
        position[0] = v.x, position[1] = -v.y, position[2] = v.z, position[3] = w;
        position += 4;
        if (tex) {
            tex[0] = static_cast<float>(static_cast<double>(v.u) * look.repeatU);
            tex[1] = static_cast<float>(static_cast<double>(v.v) * look.repeatV);
            tex += 2;
        }
        // The first two vertices take the shade of the preceding step and the rest their own,
        // which lets smooth shading run from one to the other.
        const GLfloat* c = blend && k < 2 ? lastColour : shadeColour;
        colour[0] = c[0], colour[1] = c[1], colour[2] = c[2], colour[3] = c[3];
        colour += 4;
        normal[0] = fragment->planeA, normal[1] = fragment->planeB, normal[2] = fragment->planeC;
        normal += 3;
    }
    GLuint* index = batch.indices.Append((n - 2) * 3);
    // With first 10 and 5 vertices this writes 11 12 10, 12 13 10 and 13 14 10. Putting vertex 0
    // last matters in flat shading, where a polygon takes the colour of its first vertex and a
    // triangle that of its last.
    for (int32_t k = 1; k + 1 < count; ++k) {
        index[0] = first + GLuint(k), index[1] = first + GLuint(k + 1), index[2] = first;
        index += 3;
    }
    state.colourSent = false;
    return true;
}

void DrawFragment(TextureState& state, const NodeLook& look, ShadeMemo& memo, const FaceNode* node,
                  const FaceFragment* fragment) {
    uint16_t shade[3];
    memo.Shade(look, fragment, shade);
    // Must precede the gathering, since it may have to draw the batch under the old texture first.
    UseTexture(state, look.texture);

    const int16_t style = look.style;
    // These styles leave out marked edges through edge flags, which the batch does not carry, so
    // they go the immediate way.
    const bool edgeFlags = style == StyleWireFrame || style == StyleOutline;
    // The owner test skips fragments without an object, since two null owners would otherwise
    // match.
    const bool blend = node->kind == NodeCurvedPatch && fragment->owner &&
                       fragment->owner == gLastOwner;
    const bool hidden = style == StyleHiddenLine;
    const bool gathered = state.batching && !edgeFlags &&
                          GatherFilledFan(state, look, fragment, hidden ? gFillColor : shade, blend && !hidden);
    if (!gathered) {
        // Draws what was gathered earlier first, keeping the fragments in list order.
        EndBatch(state);
        state.colourSent = false;
        const float d = gPerspectiveDistance;
        const int32_t count = fragment->vertices ? fragment->vertexCount : 0;
        glBegin(GL_POLYGON);
        glNormal3f(fragment->planeA, fragment->planeB, fragment->planeC);
        for (int32_t k = 0; k < count; ++k) {
            const FaceVertex& v = fragment->vertices[k];
            if (edgeFlags) {
                SendColour(state, look.base);
            } else if (style == StyleHiddenLine) {
                SendColour(state, gFillColor);
            } else {
                SendColour(state, blend && k < 2 ? gLastShade : shade);
            }
            // A nonzero marker hides the edge that starts at this vertex. The flag is set back
            // after each vertex so that it does not carry into later drawing.
            if (edgeFlags) glEdgeFlag(v.edgeMarker == 0 ? GL_TRUE : GL_FALSE);
            SendVertex(look, v, d);
            glEdgeFlag(GL_TRUE);
        }
        glEnd();
        state.colourSent = false;
    }
    // Stored only after drawing, as the blend above still needs the previous values. The
    // fragment's own shade is kept, even in wire frame, where the polygon itself was drawn in the
    // base colour.
    CopyColour(shade, gLastShade);
    gLastOwner = fragment->owner;
}

}  // namespace
