// The editor's frame with one new design rendered on OSMesa (a front camera,
// model (x, y) on view pixel (x, y)) and its symbol bar; helpers for the
// entries, queued mouse input and small library fixtures on disk.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "library/symbol_bar.h"
#include "model/design_writer.h"
#include "model/texture_names.h"
#include "model/window_wrappers.h"
#include "render3d/render/render_fixture.h"
#include "support/send_input.h"

namespace {

inline void MakeFolders(const std::string& path) {
    std::string cmd = "mkdir -p '" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

inline bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A 24-bit bottom-up BMP of 0x00RRGGBB pixels, rows top down.
inline void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    const uint32_t stride = uint32_t(width * 3 + 3) & ~3u, size = stride * uint32_t(height);
    std::vector<uint8_t> file(54 + size, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put(2, uint32_t(file.size()), 4), put(10, 54, 4), put(14, 40, 4), put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4), put(26, 1, 2), put(28, 24, 2), put(34, size, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixels[size_t(y * width + x)];
            uint8_t* p = &file[54 + size_t(height - 1 - y) * stride + size_t(x) * 3];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// The Linux path of a path the program builds with backslashes.
inline std::string Host(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

class SymbolBar : public RenderTest {
protected:
    void SetUp() override {
        gCatalogueKind = CatTextures;
        gLibraryTool = 3000;
        gTextureCategoryFirst = 850;
        gTextureCategoryCount = 66;
        gColorPaletteFirst = 0;
        gObjectCategory = 1;
        gSelectedSymEntry = -1;
        for (int i = 0; i < 3; ++i) gCatalogueSelection[i] = -1, gCatalogueScroll[i] = 0;
        gSwatchDragActive = gSwatchOutlineShown = gObjectOutlineShown = 0;
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(gSymBarWnd, nullptr);
        settings->renderStyle = StyleTextured;
    }

    void TearDown() override {
        // Mouse messages the queued input left for windows are not dispatched.
        MSG m;
        while (PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
        RenderTest::TearDown();
    }

    static void Show(uint16_t kind) {
        gCatalogueKind = kind;
        gLibraryTool = kind == CatTextures ? 3000 : kind == CatColors ? 3001 : 3002;
        if (kind == CatObjects)
            FillSymbolBarObjects();
        else
            FillSymbolBarSwatches();
    }

    static HWND Entry(int ordinal) { return GetDlgItem(gSymBarWnd, ordinal); }
    static const SymEntryRecord* Record(int ordinal) {
        return reinterpret_cast<const SymEntryRecord*>(GetWindowLongPtr(Entry(ordinal), 0));
    }
    // Top of an entry in the bar's client area.
    static int EntryTop(int ordinal) {
        RECT r;
        GetWindowRect(Entry(ordinal), &r);
        POINT p = {r.left, r.top};
        ScreenToClient(gSymBarWnd, &p);
        return p.y;
    }
    static POINT EntryCentre(int ordinal) {
        RECT r;
        GetWindowRect(Entry(ordinal), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static POINT ViewPoint(int x, int y) {
        POINT p = {x, y};
        ClientToScreen(gActiveDesignView, &p);
        return p;
    }
    static void Send(HWND window, UINT msg) { SendMessage(window, msg, msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, 0); }
    // A left drag from the entry to a screen point, as the entry's messages bring it.
    static void DragEntry(int ordinal, POINT to) {
        const POINT from = EntryCentre(ordinal);
        SetCursorPos(from.x, from.y);
        Send(Entry(ordinal), WM_LBUTTONDOWN);
        SetCursorPos(to.x, to.y);
        Send(Entry(ordinal), WM_MOUSEMOVE);
        Send(Entry(ordinal), WM_LBUTTONUP);
    }
    std::string ObjectsFolder(int category) const {
        return dir + "/Objects" + Host(ObjectCategoryFolder(category));
    }
    static int BarHeight() {
        RECT r;
        GetClientRect(gSymBarWnd, &r);
        return r.bottom;
    }
};

}  // namespace
