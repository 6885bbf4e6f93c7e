// Resource loader: the registered resource tables, looked up by name or number.
#include "platform/resource_format.h"
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

// A custom resource handed out by FindResource.
struct HRSRC__ {
    const ResourceCustom* custom;
};

namespace {

// Searched in registration order, so when two sets hold the same name the earlier one wins. The
// tables are not copied and must outlive their registration.
std::vector<const ResourceTables*> gResourceSets;
std::string gResourceFolder;
bool gResourceFolderSet = false;

// One entry for each custom resource looked up so far. The unique_ptr keeps a handle's address
// fixed while the vector grows.
std::vector<std::unique_ptr<HRSRC__>> gResourceInfos;

// Numbered name of a resource: MAKEINTRESOURCE(n) or "#n"; -1 for a true name.
long NumberOf(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return long(reinterpret_cast<uintptr_t>(name));
    if (name[0] != '#' || !name[1]) return -1;
    char* end = nullptr;
    long v = std::strtol(name + 1, &end, 10);
    // Trailing characters or a value above 0xFFFF make it a true name: "#101" gives 101, while
    // "#12a" and "#70000" are compared as text.
    if (*end || v < 0 || v > 0xFFFF) return -1;
    return v;
}

HCURSOR LoadCursorResource(HINSTANCE, LPCSTR name);
HICON LoadIconResource(HINSTANCE, LPCSTR name);

// The cursor and icon loaders are reached through these pointers; PlatformRegisterResources sets
// them on each call, which is harmless to repeat.
void InstallHooks() {
    gPlatformLoadCursorResource = LoadCursorResource;
    gPlatformLoadIconResource = LoadIconResource;
}

// One search for all table kinds: the two member pointers pick an array and its count inside each
// ResourceTables. Returns a pointer into the registered table, or null when the name is null or
// not found.
template <typename T>
const T* Find(const T* ResourceTables::*table, size_t ResourceTables::*count, LPCSTR name) {
    if (!name) return nullptr;
    for (const ResourceTables* set : gResourceSets) {
        const T* items = set->*table;
        for (size_t i = 0; i < set->*count; ++i)
            if (UiSameResourceName(items[i].name, name)) return &items[i];
    }
    return nullptr;
}

std::string ExecutableFolder() {
    char buf[4096];
    // readlink does not terminate its result, so one byte is held back for the zero written below.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string s(buf);
    size_t slash = s.rfind('/');
    // "/opt/app/bin/tool" gives "/opt/app/bin". A failed readlink gives ".", the current
    // directory.
    return slash == std::string::npos ? "." : s.substr(0, slash);
}

// Bytes of a picture: embedded, or read from its file in the resource folder.
// File names may not leave the folder.
bool PictureBytes(const ResourcePicture& pic, std::vector<unsigned char>* out) {
    if (pic.data) {
        out->assign(pic.data, pic.data + pic.size);
        return true;
    }
    // The test is on the text alone, so a name such as "a..b.bmp" is refused too.
    if (!pic.file || !*pic.file || pic.file[0] == '/' || std::strstr(pic.file, "..")) return false;
    std::string folder = gResourceFolderSet ? gResourceFolder : ExecutableFolder() + "/resources";
    std::string path = folder + "/" + pic.file;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    out->clear();
    // A read error ends the loop just like the end of the file; a picture cut short this way is
    // then refused by the size checks in UiReadBmp.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out->insert(out->end(), buf, buf + n);
        if (out->size() > (64u << 20)) break;  // no picture of ours is this large
    }
    std::fclose(f);
    // The loop stops after the chunk that crosses the limit, so this turns an oversized file into
    // a failure instead of a truncated picture. Exactly 64 MiB still passes.
    return out->size() <= (64u << 20);
}

// Replaces the three standard greys by the current system colours and keeps the top byte. With the
// scheme GetSysColor returns here each grey maps to itself (0xDFDFDF is 223, 223, 223), so a
// difference shows only if that table changes.
uint32_t Map3D(uint32_t rgb) {
    auto sys = [](int index) {
        COLORREF c = GetSysColor(index);
        // A COLORREF has red in its low byte, while image pixels have red in bits 16 to 23, so the
        // channels are put back in image order.
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    switch (rgb & 0xFFFFFF) {
    case 0x808080: return (rgb & 0xFF000000) | sys(COLOR_3DSHADOW);
    case 0xC0C0C0: return (rgb & 0xFF000000) | sys(COLOR_3DFACE);
    case 0xDFDFDF: return (rgb & 0xFF000000) | sys(COLOR_3DLIGHT);
    default: return rgb;
    }
}

HBITMAP BitmapFromImage(const UiImage& img) {
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, img.width, img.height);
    if (bmp) {
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(mem, bmp);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = img.width;
        // The negative height declares the rows top-down, which is how UiImage stores them; a
        // positive one would turn the picture upside down.
        bi.bmiHeader.biHeight = -img.height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        std::vector<uint32_t> opaque(img.pixels.size());
        for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = img.pixels[i] & 0xFFFFFF;
        SetDIBitsToDevice(mem, 0, 0, DWORD(img.width), DWORD(img.height), 0, 0, 0, UINT(img.height),
                          opaque.data(), &bi, DIB_RGB_COLORS);
        // The bitmap is taken out of the memory DC before the DC goes, so the caller gets a bitmap
        // that is selected nowhere.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    ReleaseDC(nullptr, screen);
    return bmp;
}

// Turns rows of characters into pixels: '#' and 'x' are black, '.' is white, and other characters
// stay 0, fully transparent. A missing or short row leaves the rest of its pixels transparent.
HCURSOR LoadCursorResource(HINSTANCE, LPCSTR name) {
    const ResourceCursor* c = Find(&ResourceTables::cursors, &ResourceTables::cursorCount, name);
    if (!c || c->width <= 0 || c->height <= 0 || c->width > 256 || c->height > 256) return nullptr;
    // Owns the cursors handed out. Each successful call adds a new one, and nothing here removes
    // them, so handles last until the program ends.
    static std::vector<std::unique_ptr<HICON__>> cursors;
    auto cur = std::make_unique<HICON__>();
    cur->width = c->width;
    cur->height = c->height;
    cur->hotSpot = c->hotSpot;
    cur->pixels.assign(size_t(c->width) * size_t(c->height), 0);
    for (int y = 0; y < c->height && c->rows && c->rows[y]; ++y) {
        const char* row = c->rows[y];
        for (int x = 0; x < c->width && row[x]; ++x) {
            uint32_t& p = cur->pixels[size_t(y) * size_t(c->width) + size_t(x)];
            if (row[x] == '#' || row[x] == 'x') p = 0xFF000000;
            else if (row[x] == '.') p = 0xFFFFFFFF;
        }
    }
    cursors.push_back(std::move(cur));
    return cursors.back().get();
}

// Works like the cursor loader, but takes its pixels from a BMP with the alpha that UiReadBmp
// settled. A picture that can't be read or decoded gives null.
HICON LoadIconResource(HINSTANCE, LPCSTR name) {
    const ResourcePicture* pic = Find(&ResourceTables::icons, &ResourceTables::iconCount, name);
    if (!pic) return nullptr;
    std::vector<unsigned char> bytes;
    UiImage img;
    if (!PictureBytes(*pic, &bytes) || !UiReadBmp(bytes.data(), bytes.size(), &img)) return nullptr;
    static std::vector<std::unique_ptr<HICON__>> icons;
    auto icon = std::make_unique<HICON__>();
    icon->isIcon = true;
    icon->width = img.width;
    icon->height = img.height;
    icon->pixels = img.pixels;
    icons.push_back(std::move(icon));
    return icons.back().get();
}

uint16_t Rd16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Assembles little-endian values byte by byte, so neither the alignment of the data nor the byte
// order of the machine matters: 36 00 00 00 in hex reads as 54.
uint32_t Rd32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

bool UiSameResourceName(LPCSTR a, LPCSTR b) {
    if (!a || !b) return false;
    long na = NumberOf(a), nb = NumberOf(b);
    // "#101" and MAKEINTRESOURCE(101) match. A number never matches a true name, whose value is
    // -1.
    if (na >= 0 || nb >= 0) return na == nb;
    return strcasecmp(a, b) == 0;
}

// Decodes uncompressed BMPs of 1, 4, 8, 24 or 32 bits into top-down 0xAARRGGBB pixels. All checks
// come before the first write to out, so a false return leaves it unchanged.
bool UiReadBmp(const unsigned char* data, size_t size, UiImage* out) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed header reads
    // below stay inside the data.
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t offBits = Rd32(data + 10);
    uint32_t hdrSize = Rd32(data + 14);
    if (hdrSize < 40 || 14 + uint64_t(hdrSize) > size) return false;
    int32_t w = int32_t(Rd32(data + 18));
    int32_t h = int32_t(Rd32(data + 22));
    uint16_t bpp = Rd16(data + 28);
    uint32_t comp = Rd32(data + 30);
    uint32_t used = Rd32(data + 46);
    bool topDown = h < 0;
    if (h < 0) h = h == INT32_MIN ? 0 : -h;  // the most negative height has no positive one
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    if (comp != BI_RGB && !(comp == BI_BITFIELDS && bpp == 32)) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // A count of 0 means a full palette, 256 entries at 8 bits. Larger counts than the depth
        // can address are refused.
        uint32_t n = used ? used : (1u << bpp);
        if (n > (1u << bpp)) return false;
        size_t at = 14 + hdrSize;
        if (at + size_t(n) * 4 > size) return false;
        for (uint32_t i = 0; i < n; ++i) {
            const unsigned char* q = data + at + i * 4;
            palette.push_back(0xFF000000 | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0]);
        }
    }
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 words, so
    // 32 bytes.
    size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    // offBits is tested first, because size - offBits would wrap round if it were larger.
    if (offBits > size || stride * size_t(h) > size - offBits) return false;
    out->width = w;
    out->height = h;
    out->paletted = bpp <= 8;
    out->hasAlpha = false;
    out->pixels.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        // BMP rows normally run bottom-up, so output row 0 reads stored row h - 1; a negative
        // height in the header marks top-down storage.
        const unsigned char* row = data + offBits + stride * size_t(topDown ? y : h - 1 - y);
        uint32_t* dst = &out->pixels[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            if (bpp <= 8) {
                unsigned index;
                // Below 8 bits the leftmost pixel sits in the highest bits: at 4 bits pixel 0 is
                // the upper half of the byte, at 1 bit pixel 0 is bit 7.
                if (bpp == 8) index = row[x];
                else if (bpp == 4) index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
                else index = (row[x / 8] >> (7 - (x & 7))) & 1;
                // A palette may be shorter than the depth allows, so an index past its end becomes
                // opaque black.
                v = index < palette.size() ? palette[index] : 0xFF000000;
            } else if (bpp == 24) {
                const unsigned char* q = row + x * 3;
                v = 0xFF000000 | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
            } else {
                const unsigned char* q = row + x * 4;
                v = (uint32_t(q[3]) << 24) | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
                if (q[3]) out->hasAlpha = true;
            }
            dst[x] = v;
        }
    }
    // Many 32-bit files leave the fourth byte at zero. When no pixel has alpha the image is made
    // opaque, otherwise it would be wholly transparent.
    if (bpp == 32 && !out->hasAlpha)
        for (uint32_t& p : out->pixels) p |= 0xFF000000;
    return true;
}

void PlatformRegisterResources(const ResourceTables* tables) {
    InstallHooks();
    // Null tables only install the hooks.
    if (tables) gResourceSets.push_back(tables);
}

// Empties the search list only: hooks, resource folder and HRSRC handles stay, and those handles
// still point into the tables.
void PlatformClearResources() { gResourceSets.clear(); }

void PlatformSetResourceFolder(const char* folder) {
    // Null returns to the default, the "resources" folder beside the executable.
    gResourceFolderSet = folder != nullptr;
    gResourceFolder = folder ? folder : "";
}

const ResourceDialog* PlatformFindDialogResource(LPCSTR name) {
    return Find(&ResourceTables::dialogs, &ResourceTables::dialogCount, name);
}

const ResourceMenu* UiFindMenuResource(LPCSTR name) {
    return Find(&ResourceTables::menus, &ResourceTables::menuCount, name);
}

const ResourceAccelerators* UiFindAcceleratorResource(LPCSTR name) {
    return Find(&ResourceTables::accelerators, &ResourceTables::acceleratorCount, name);
}

int WINAPI LoadString(HINSTANCE, UINT id, LPSTR buffer, int cchMax) {
    if (!buffer || cchMax <= 0) return 0;
    for (const ResourceTables* set : gResourceSets)
        for (size_t i = 0; i < set->stringCount; ++i)
            if (set->strings[i].id == id && set->strings[i].text) {
                // Truncates to leave room for the terminator and returns the length without it:
                // "Cancel" with cchMax 4 stores "Can" and returns 3.
                size_t n = std::min(std::strlen(set->strings[i].text), size_t(cchMax - 1));
                std::memcpy(buffer, set->strings[i].text, n);
                buffer[n] = 0;
                return int(n);
            }
    // A missing string leaves the buffer as it was.
    return 0;
}

// The requested width and height are ignored, so a bitmap keeps its own size. Loading from a file
// is not supported and gives null.
HANDLE WINAPI LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags) {
    if (type == IMAGE_CURSOR) return LoadCursor(instance, name);
    if (type == IMAGE_ICON) return LoadIcon(instance, name);
    if (type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE)) return nullptr;
    const ResourcePicture* pic = Find(&ResourceTables::bitmaps, &ResourceTables::bitmapCount, name);
    if (!pic) return nullptr;
    std::vector<unsigned char> bytes;
    UiImage img;
    if (!PictureBytes(*pic, &bytes) || !UiReadBmp(bytes.data(), bytes.size(), &img)) return nullptr;
    if (flags & LR_LOADMAP3DCOLORS)
        for (uint32_t& p : img.pixels) p = Map3D(p);
    return BitmapFromImage(img);
}

HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name) {
    return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

HRSRC WINAPI FindResource(HMODULE, LPCSTR name, LPCSTR type) {
    if (!name || !type) return nullptr;
    for (const ResourceTables* set : gResourceSets)
        for (size_t i = 0; i < set->customCount; ++i) {
            const ResourceCustom& c = set->customs[i];
            if (!UiSameResourceName(c.type, type) || !UiSameResourceName(c.name, name)) continue;
            // Repeated lookups of one resource return the same handle, so the list grows only with
            // distinct resources.
            for (auto& info : gResourceInfos)
                if (info->custom == &c) return info.get();
            gResourceInfos.push_back(std::make_unique<HRSRC__>(HRSRC__{&c}));
            return gResourceInfos.back().get();
        }
    return nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC info) {
    if (!info) return nullptr;
    // The handle is the data pointer itself, which is why LockResource just returns it. The bytes
    // belong to the registered table, so callers must treat them as read-only.
    return const_cast<void*>(info->custom->data);
}

LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC info) { return info ? DWORD(info->custom->size) : 0; }

// Nothing was allocated, so there is nothing to release; FALSE is the success value of this call.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }
