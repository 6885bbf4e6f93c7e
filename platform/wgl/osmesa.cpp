// WGL over OSMesa: each rendering context is an off-screen Mesa context that
// draws into a bottom-up BGRA buffer; SwapBuffers copies the client-sized part
// of that buffer into the window's pixels on its top-level surface.
#include "platform/wgl.h"

#include "platform/internal/surface.h"
#include "platform/internal/testing.h"
#include "platform/user.h"

#include <GL/osmesa.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

struct HGLRC__ {
    OSMesaContext mesa = nullptr;
    std::vector<uint32_t> buffer;  // 0xAARRGGBB, rows bottom-up, stride width
    int width = 0;
    int height = 0;
    HWND window = nullptr;         // window of the DC it was last made current on
};

namespace {

constexpr int kPixelFormat = 1;
constexpr DWORD kFormatFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

std::set<HGLRC> gContexts;
bool gOfferAccumulation = true;
bool gRefusePixelFormats = false;
HGLRC gCurrentContext = nullptr;
std::map<HWND, int> gWindowPixelFormats;

PIXELFORMATDESCRIPTOR OfferedFormat() {
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = kFormatFlags;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cRedBits = 8;
    pfd.cRedShift = 16;
    pfd.cGreenBits = 8;
    pfd.cGreenShift = 8;
    pfd.cBlueBits = 8;
    pfd.cBlueShift = 0;
    pfd.cAccumBits = 64;
    pfd.cAccumRedBits = 16;
    pfd.cAccumGreenBits = 16;
    pfd.cAccumBlueBits = 16;
    pfd.cAccumAlphaBits = 16;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

// A window DC's window, or null for memory, metafile and printer DCs.
HWND WindowOfDC(HDC hdc) {
    if (!hdc) return nullptr;
    HWND hwnd = PlatformWindowFromDC(hdc);
    return (hwnd && IsWindow(hwnd)) ? hwnd : nullptr;
}

int PixelFormatOf(HWND hwnd) {
    auto it = gWindowPixelFormats.find(hwnd);
    return it == gWindowPixelFormats.end() ? 0 : it->second;
}

SIZE ClientSize(HWND hwnd) {
    RECT rc{0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    return SIZE{std::max<LONG>(rc.right - rc.left, 0), std::max<LONG>(rc.bottom - rc.top, 0)};
}

bool BindContext(HGLRC ctx) {
    return OSMesaMakeCurrent(ctx->mesa, ctx->buffer.data(), GL_UNSIGNED_BYTE, ctx->width, ctx->height) == GL_TRUE;
}

// The window is resized between renders while the context stays current, and
// the renderer sets its viewport to the client size before drawing. So the
// buffer covers at least the screen (and any larger client area it has seen):
// a frame drawn with viewport (0, 0, client) always fits, in the bottom-left
// corner. It only ever grows: when the context is made current, and after a
// swap that found the client larger than the buffer (a window larger than the
// screen), so the next frame fits.
void EnsureBufferCovers(HGLRC ctx, SIZE client) {
    GLint maxWidth = 4096, maxHeight = 4096;
    OSMesaGetIntegerv(OSMESA_MAX_WIDTH, &maxWidth);
    OSMesaGetIntegerv(OSMESA_MAX_HEIGHT, &maxHeight);
    int wantWidth = std::max<int>({ctx->width, client.cx, GetSystemMetrics(SM_CXSCREEN), 1});
    int wantHeight = std::max<int>({ctx->height, client.cy, GetSystemMetrics(SM_CYSCREEN), 1});
    wantWidth = std::min<int>(wantWidth, maxWidth);
    wantHeight = std::min<int>(wantHeight, maxHeight);
    if (wantWidth == ctx->width && wantHeight == ctx->height) return;
    ctx->buffer.assign(static_cast<size_t>(wantWidth) * wantHeight, 0);
    ctx->width = wantWidth;
    ctx->height = wantHeight;
}

void ReleaseCurrent() {
    if (!gCurrentContext) return;
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    gCurrentContext = nullptr;
}

// Copies the client-sized bottom-left part of the buffer, flipped to top-down,
// into the visible parts of the window's client area on its surface.
bool PresentBuffer(HGLRC ctx, HWND hwnd) {
    PlatformDrawTarget target;
    if (!PlatformQueryDrawTarget(hwnd, false, &target) || !target.surface) return false;
    SIZE client = ClientSize(hwnd);
    // Columns beyond the buffer, and rows whose GL row is beyond it (the top of
    // a client taller than the buffer), were never drawn.
    const int width = std::min<int>(client.cx, ctx->width);
    const PlatformSurface& surface = *target.surface;
    RECT area{target.origin.x, target.origin.y, target.origin.x + width, target.origin.y + client.cy};
    RECT changed{0, 0, 0, 0};
    bool any = false;
    for (const RECT& visible : target.visible) {
        RECT r{std::max({visible.left, area.left, LONG(0)}), std::max({visible.top, area.top, LONG(0)}),
               std::min({visible.right, area.right, LONG(surface.width)}),
               std::min({visible.bottom, area.bottom, LONG(surface.height)})};
        if (r.left >= r.right || r.top >= r.bottom) continue;
        for (LONG y = r.top; y < r.bottom; ++y) {
            // Client row cy is GL row client.cy - 1 - cy, counted from the bottom.
            const LONG glRow = client.cy - 1 - (y - target.origin.y);
            if (glRow < 0 || glRow >= ctx->height) continue;
            const uint32_t* src = ctx->buffer.data() + static_cast<size_t>(glRow) * ctx->width;
            uint32_t* dst = surface.pixels + static_cast<size_t>(y) * surface.width;
            for (LONG x = r.left; x < r.right; ++x) dst[x] = src[x - target.origin.x] & 0x00FFFFFFu;
        }
        if (!any) {
            changed = r;
            any = true;
        } else {
            changed = RECT{std::min(changed.left, r.left), std::min(changed.top, r.top),
                           std::max(changed.right, r.right), std::max(changed.bottom, r.bottom)};
        }
    }
    if (any) PlatformMarkSurfaceChanged(target.surface, changed);
    return true;
}

}  // namespace

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd) {
    if (!ppfd || !WindowOfDC(hdc) || gRefusePixelFormats) return 0;
    // The one format is the closest match to any RGBA request; there is no colour-index format.
    if (ppfd->iPixelType != PFD_TYPE_RGBA) return 0;
    return kPixelFormat;
}

BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
    HWND hwnd = WindowOfDC(hdc);
    if (!hwnd || format != kPixelFormat) return FALSE;
    // A window's pixel format is set once.
    int existing = PixelFormatOf(hwnd);
    if (existing && existing != format) return FALSE;
    gWindowPixelFormats[hwnd] = format;
    return TRUE;
}

int WINAPI DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd) {
    if (!WindowOfDC(hdc)) return 0;
    if (!ppfd) return kPixelFormat;
    if (iPixelFormat != kPixelFormat) return 0;
    PIXELFORMATDESCRIPTOR pfd = OfferedFormat();
    const size_t copied = std::min<size_t>(nBytes, sizeof pfd);
    pfd.nSize = static_cast<WORD>(copied);
    std::memcpy(ppfd, &pfd, copied);
    return kPixelFormat;
}

HGLRC WINAPI wglCreateContext(HDC hdc) {
    HWND hwnd = WindowOfDC(hdc);
    if (!hwnd || !PixelFormatOf(hwnd)) return nullptr;
    const int withAccum[] = {OSMESA_FORMAT, OSMESA_BGRA, OSMESA_DEPTH_BITS, 24, OSMESA_STENCIL_BITS, 8,
                             OSMESA_ACCUM_BITS, 16, OSMESA_PROFILE, OSMESA_COMPAT_PROFILE, 0};
    // Without an accumulation buffer the context still renders; GL_ACCUM_RED_BITS then reads 0.
    const int withoutAccum[] = {OSMESA_FORMAT, OSMESA_BGRA, OSMESA_DEPTH_BITS, 24, OSMESA_STENCIL_BITS, 8,
                                OSMESA_PROFILE, OSMESA_COMPAT_PROFILE, 0};
    OSMesaContext mesa = gOfferAccumulation ? OSMesaCreateContextAttribs(withAccum, nullptr) : nullptr;
    if (!mesa) mesa = OSMesaCreateContextAttribs(withoutAccum, nullptr);
    if (!mesa) return nullptr;
    HGLRC ctx = new HGLRC__;
    ctx->mesa = mesa;
    ctx->window = hwnd;
    gContexts.insert(ctx);
    return ctx;
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc) {
    if (!hglrc) {
        ReleaseCurrent();
        return TRUE;
    }
    if (!gContexts.count(hglrc)) return FALSE;
    HWND hwnd = WindowOfDC(hdc);
    if (!hwnd || !PixelFormatOf(hwnd)) return FALSE;
    EnsureBufferCovers(hglrc, ClientSize(hwnd));
    if (!BindContext(hglrc)) return FALSE;
    hglrc->window = hwnd;
    gCurrentContext = hglrc;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc) {
    if (!hglrc || !gContexts.count(hglrc)) return FALSE;
    if (gCurrentContext == hglrc) ReleaseCurrent();
    OSMesaDestroyContext(hglrc->mesa);
    gContexts.erase(hglrc);
    delete hglrc;
    return TRUE;
}

BOOL WINAPI SwapBuffers(HDC hdc) {
    HWND hwnd = WindowOfDC(hdc);
    if (!hwnd) return FALSE;
    HGLRC ctx = (gCurrentContext && gCurrentContext->window == hwnd) ? gCurrentContext : nullptr;
    if (!ctx) {
        for (HGLRC c : gContexts) {
            if (c->window == hwnd) ctx = c;
        }
    }
    if (!ctx || ctx->buffer.empty()) return FALSE;
    // OSMesa writes the frame into the buffer when it is flushed.
    if (ctx == gCurrentContext) glFinish();
    if (!PresentBuffer(ctx, hwnd)) return FALSE;
    // A frame larger than the buffer was cut off anyway; otherwise the buffer,
    // which the caller may still read back, stays as it is.
    SIZE client = ClientSize(hwnd);
    if (client.cx > ctx->width || client.cy > ctx->height) {
        EnsureBufferCovers(ctx, client);
        if (ctx == gCurrentContext && !BindContext(ctx)) return FALSE;
    }
    return TRUE;
}

void PlatformWglOfferAccumulation(bool offered) { gOfferAccumulation = offered; }
void PlatformWglRefusePixelFormats(bool refused) { gRefusePixelFormats = refused; }
