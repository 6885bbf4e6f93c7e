/*
 * Moves numbered texture images from disk into OpenGL objects of the same number, works out how
 * often a texture repeats over a face, and writes textures or colours dropped on a picked face
 * into the model. The repeats rest on two size caches: ForgetTextureSizes empties both, a change
 * of working folder only the one by number. The drops pick through gFaceList and change the object
 * and its points directly. The upload and binding calls need a current OpenGL context.
 */
#include "render3d/textures.h"

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editing/face_pick.h"
#include "library/measure_fields.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/records.h"
#include "model/texture_names.h"
#include "model/units.h"
#include "render3d/dib_image.h"
#include "render3d/face_records.h"
#include "shell/shell_state.h"

namespace {

bool IsTextureNumber(int32_t n) { return n >= 1 && n < kTextureNumberLimit; }

// The picked object and side under the view point, or null.
ObjectRecord* PickObject(int32_t x, int32_t y, uint16_t* side) {
    HitRecord hit{};
    hit.pixelX = x;
    hit.pixelY = y;
    *side = SideWall;
    if (!PickFace(gFaceList, &hit, side)) return nullptr;
    return hit.object;
}

// The top bit of the state means the key is down now; the low bit, which can tell of an earlier
// press, is masked off.
bool KeyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

// An unreadable image returns before the bind, so whatever object n held stays as it was. On
// success texture n is left bound.
void LoadTexture(int32_t n) {
    if (!IsTextureNumber(n) || !gWorkingDir) return;
    char name[kTextureFileNameMax];
    if (!GetTextureFileName(n, name, sizeof name)) return;
    const std::string path = std::string(gWorkingDir) + "\\TEXTURES\\" + name;
    RgbImageRecord* image = LoadDibImage(path.c_str());
    if (!image) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(n));
    // Rows come without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With OpenGL's default alignment of 4, an image 5 pixels wide would be read at 16 bytes a row
    // instead of its 15 and come out skewed. OpenGL copies the pixels here, so the image can be
    // freed below.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would count as
    // incomplete and not be drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    FreeRgbImage(image);
}

void BindDrawingTexture(uint32_t n) {
    if (!n) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, n);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The mode belongs to the texture unit, not to the texture object, so binding alone would not
    // restore it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void GetTextureRepeat(int32_t n, float extentU, float extentV, float* repeatU, float* repeatV) {
    if (!repeatU || !repeatV || !IsTextureNumber(n) || !gActiveDocument) return;
    *repeatU = *repeatV = 1.0f;
    const DesignSettings* settings = gActiveDocument->settings;
    if (!settings) return;
    int32_t width, height;
    ReadTextureSize(n, &width, &height);
    if (width == -1 && height == -1) return;
    // The sizes in model units of the last size and units asked for.
    static struct {
        bool known;
        int32_t width, height;
        int16_t unit;
        float scale;
        float mw, mh;
    } last = {};
    // Settings are compared by unit and scale, not by pointer, so another document with equal
    // values reuses the result. Any further setting that the conversion comes to depend on must
    // join this test.
    if (!last.known || last.width != width || last.height != height || last.unit != settings->worldUnit ||
        last.scale != settings->drawingScale) {
        last.known = true;
        last.width = width, last.height = height;
        last.unit = settings->worldUnit, last.scale = settings->drawingScale;
        last.mw = DisplayToModel(static_cast<float>(width), settings, 0);
        last.mh = DisplayToModel(static_cast<float>(height), settings, 0);
    }
    const float mw = last.mw, mh = last.mh;
    if (mw != 0.0f) *repeatU = static_cast<float>(static_cast<double>(extentU) / mw);
    if (mh != 0.0f) *repeatV = static_cast<float>(static_cast<double>(extentV) / -mh);
}

namespace {

// Sizes read since the last ForgetTextureSizes, by description file, and
// by number for the working folder they were found in: a number's slot
// holds a size while its generation is the current one.
std::unordered_map<std::string, std::pair<int32_t, int32_t>> gTextureSizes;
struct SizeSlot {
    uint32_t generation;
    int32_t width, height;
};
std::vector<SizeSlot> gSizesByNumber;
uint32_t gSizesGeneration = 1;
std::string gSizesFolder;

// Raising the generation outdates every slot without touching the table. When the counter wraps to
// 0 the slots are cleared and counting restarts at 1, since 0 marks a slot never filled and must
// not become current.
void ForgetSizesByNumber() {
    if (++gSizesGeneration == 0) {
        gSizesByNumber.assign(gSizesByNumber.size(), SizeSlot{0, 0, 0});
        gSizesGeneration = 1;
    }
}

}  // namespace

void ForgetTextureSizes() {
    gTextureSizes.clear();
    ForgetSizesByNumber();
}

// Tries the slot of n, then the map by path, then the file itself, and stores what it finds in the
// faster levels.
void ReadTextureSize(int32_t n, int32_t* width, int32_t* height) {
    if (n <= 0 || n >= kTextureNumberLimit || !width || !height) return;
    *width = *height = 100;
    if (!gWorkingDir) return;
    // A slot knows only its number, so it must lapse with the folder; the map can stay, being
    // keyed by path.
    if (std::strcmp(gSizesFolder.c_str(), gWorkingDir) != 0) {
        ForgetSizesByNumber();
        gSizesFolder = gWorkingDir;
    }
    if (gSizesByNumber.empty()) gSizesByNumber.assign(kTextureNumberLimit, SizeSlot{0, 0, 0});
    SizeSlot& slot = gSizesByNumber[static_cast<size_t>(n)];
    if (slot.generation == gSizesGeneration) {
        *width = slot.width;
        *height = slot.height;
        return;
    }
    std::string path(std::strlen(gWorkingDir) + kTexturePathExtra, '\0');
    // A failure here leaves the slot unfilled: the caller gets 100 x 100 and the next call tries
    // again.
    if (!GetTextureInfoPath(n, &path[0], path.size())) return;
    // Cuts the buffer at its terminator; the spare zero bytes would otherwise become part of the
    // map key.
    path.resize(std::strlen(path.c_str()));
    const auto known = gTextureSizes.find(path);
    if (known != gTextureSizes.end()) {
        *width = known->second.first;
        *height = known->second.second;
    } else {
        *width = static_cast<int32_t>(GetPrivateProfileInt("Size", "Width", 100, path.c_str()));
        *height = static_cast<int32_t>(GetPrivateProfileInt("Size", "Height", 100, path.c_str()));
        gTextureSizes[path] = {*width, *height};
    }
    slot = SizeSlot{gSizesGeneration, *width, *height};
}

uint8_t ApplyTextureToPickedFace(HWND view, int32_t x, int32_t y, int32_t n) {
    if (!view || !gFaceList || n < 0 || n >= kTextureNumberLimit) return 0;
    uint16_t side;
    ObjectRecord* object = PickObject(x, y, &side);
    if (!object) return 0;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        // Control is tested anew at each point, so the dialog can come up once per point. A typed
        // number stays in n for later points if the key has been let go. Cancel gives 0, which
        // clears that point's texture.
        if (KeyDown(VK_CONTROL)) {
            const int64_t typed = AskTextureNumber();
            // Typing -25 sets mode -1 and texture 25; 14000 or more becomes 0. In 64 bits even the
            // lowest 32-bit value can be negated without overflow.
            int64_t magnitude = typed;
            if (typed < 0) {
                object->textureMode = -1;
                magnitude = -typed;
            } else if (KeyDown(VK_SHIFT)) {
                object->textureMode = 2;
            }
            n = magnitude < kTextureNumberLimit ? static_cast<int32_t>(magnitude) : 0;
        }
        if (side == SideCap) {
            p->capTexture = n;
        } else {
            p->sideTexture = n;
        }
    }
    return 1;
}

uint8_t ApplyColorToPickedFace(HWND view, int32_t x, int32_t y, COLORREF colour) {
    if (!view || !gFaceList) return 0;
    uint16_t side;
    ObjectRecord* object = PickObject(x, y, &side);
    if (!object) return 0;
    // The factor spreads 0..255 over the whole 16-bit range: 128 becomes 32896 and 255 becomes
    // 65535.
    const uint16_t rgb16[3] = {static_cast<uint16_t>(GetRValue(colour) * 257),
                               static_cast<uint16_t>(GetGValue(colour) * 257),
                               static_cast<uint16_t>(GetBValue(colour) * 257)};
    // The colour is held once per object, so the loop below takes that side's texture off all its
    // points, not just one.
    uint16_t* target = side == SideCap ? object->colourC : object->colourA;
    for (int i = 0; i < 3; ++i) target[i] = rgb16[i];
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (side == SideCap) {
            p->capTexture = 0;
        } else {
            p->sideTexture = 0;
        }
    }
    return 1;
}

int32_t AskTextureNumber() {
    return static_cast<int32_t>(DialogBoxParam(gInstance, MAKEINTRESOURCE(kTextureNumberDialog),
                                               gFrameWnd, TextureNumberDlgProc, 0));
}

INT_PTR CALLBACK TextureNumberDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (!gActiveDocument || !gActiveDocument->settings) return FALSE;
    switch (message) {
        case WM_INITDIALOG: {
            RECT box;
            GetWindowRect(dialog, &box);
            const int x = (GetSystemMetrics(SM_CXSCREEN) - (box.right - box.left)) / 2;
            const int y = (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2;
            // A box 300 wide on a screen of 1920 lands at x 810. The zero width and height are
            // ignored because of SWP_NOSIZE.
            SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            WriteIntField(dialog, kTextureNumberField, 0, 1);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // The value given to EndDialog is what DialogBoxParam returns, and so what
                // AskTextureNumber hands on, sign included.
                EndDialog(dialog, ReadIntField(dialog, kTextureNumberField));
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}
