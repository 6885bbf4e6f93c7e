// Shared set-up of the painting tests: an active design with default
// settings (zoom 1), the front or Top camera, a white 32-bit memory canvas
// (tests/support) and the lines a drawing sends to a memory metafile, read
// back in order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "model/camera.h"
#include "model/document.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/win32.h"
#include "render3d/view_colors.h"
#include "support/memory_canvas.h"
#include "support/view_cameras.h"

// A shown window of its own class (registered on first use) with its own DC.
inline HWND MakeViewWindow(const char* className, WNDPROC proc, int extraBytes, int x, int y,
                           int width, int height) {
    WNDCLASS wc = {};
    if (!GetClassInfo(nullptr, className, &wc)) {
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = proc;
        wc.cbWndExtra = extraBytes;
        wc.lpszClassName = className;
        if (!RegisterClass(&wc)) return nullptr;
    }
    HWND window = CreateWindow(className, "", WS_OVERLAPPED, x, y, width, height, nullptr,
                               nullptr, nullptr, nullptr);
    if (window) ShowWindow(window, SW_SHOW);
    return window;
}

// One move-to or line-to of a metafile.
struct PenStep {
    bool line;
    int x, y;
    bool operator==(const PenStep& o) const { return line == o.line && x == o.x && y == o.y; }
};

inline std::ostream& operator<<(std::ostream& os, const PenStep& s) {
    return os << (s.line ? "LineTo(" : "MoveTo(") << s.x << ", " << s.y << ")";
}

inline std::vector<PenStep> ReadPenSteps(HMETAFILE metafile) {
    std::vector<PenStep> steps;
    HDC scratch = CreateCompatibleDC(nullptr);
    EnumMetaFile(
        scratch, metafile,
        [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) -> int {
            auto* out = reinterpret_cast<std::vector<PenStep>*>(param);
            // Only these two records carry the two parameters read here.
            if (r->rdFunction != META_MOVETO && r->rdFunction != META_LINETO) return 1;
            const int y = int16_t(r->rdParm[0]), x = int16_t((&r->rdParm[0])[1]);
            out->push_back({r->rdFunction == META_LINETO, x, y});
            return 1;
        },
        LPARAM(&steps));
    DeleteDC(scratch);
    return steps;
}

// The pen steps draw() records on a memory metafile DC.
inline std::vector<PenStep> RecordOn(const std::function<void(HDC)>& draw) {
    HDC meta = CreateMetaFile(nullptr);
    draw(meta);
    HMETAFILE metafile = CloseMetaFile(meta);
    std::vector<PenStep> steps = ReadPenSteps(metafile);
    DeleteMetaFile(metafile);
    return steps;
}

inline int CountLines(const std::vector<PenStep>& steps) {
    return int(std::count_if(steps.begin(), steps.end(), [](const PenStep& s) { return s.line; }));
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = NewDesignSettings();
        ASSERT_NE(settings_, nullptr);
        settings_->zoom = 1.0f;
        settings_->gridOriginX = settings_->gridOriginY = settings_->gridOriginZ = 0.0f;
        document_.settings = settings_;
        layer_.visible = layer_.selectable = 1;
        document_.firstLayer = &layer_;
        gActiveDocument = &document_;
        gWireColor[0] = 0x0000, gWireColor[1] = 0x4040, gWireColor[2] = 0x8888;
        gFillColor[0] = 0xF8F8, gFillColor[1] = 0xF8F8, gFillColor[2] = 0xFFFF;
        ResetRedirection();
        gNavigating = gDrawingToGL = 0;
        FrontView();
    }
    void TearDown() override {
        ResetRedirection();
        gNavigating = gDrawingToGL = 0;
        gActiveDocument = nullptr;
        gActiveDesignView = nullptr;
        std::free(settings_);
    }
    static void ResetRedirection() {
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        gOutputScaleX = gOutputScaleY = 1.0f;
        gExportDxf2D = gExportDxf3D = 0;
        gExportFormat = 0;
        gExportFile = nullptr;
    }
    // The pen steps draw() sends to the output DC while drawing is
    // redirected into a memory metafile.
    static std::vector<PenStep> Redirected(const std::function<void()>& draw, float scale = 1.0f) {
        return RecordOn([&](HDC meta) {
            gOutputDC = meta;
            gDrawToOutputDC = 1;
            gOutputScaleX = gOutputScaleY = scale;
            draw();
            ResetRedirection();
        });
    }

    DesignSettings* settings_ = nullptr;
    DocumentContext document_{};
    LayerRecord layer_{};
};
