// An active design with one layer, shown in a 240 x 240 view window with its
// own DC (model origin in the middle), the front camera, object mode and the
// pointer tool; objects built from points with their boxes computed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "editing/paint/fixture.h"
#include "editing/selection/boxes.h"
#include "model/bounds.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/selection.h"
#include "model/settings.h"
#include "support/design_fixture.h"

class SelectionTest : public ::testing::Test {
protected:
    static constexpr int kHalf = 120;
    DesignSettings* settings = nullptr;
    DocumentContext document{};
    LayerRecord* layer = nullptr;
    HWND view = nullptr;
    HDC dc = nullptr;
    RECT client{};

    void SetUp() override {
        settings = NewDesignSettings();
        ASSERT_NE(settings, nullptr);
        settings->zoom = 1.0f;
        settings->handleSize = 5;
        settings->curveSteps = 8;
        document.settings = settings;
        layer = AddLayer();
        gActiveDocument = &document;
        view = MakeViewWindow("SelectionTestView", DefWindowProc, 0, 0, 0, 2 * kHalf, 2 * kHalf + 40);
        ASSERT_NE(view, nullptr);
        gActiveDesignView = view;
        dc = GetDC(view);
        GetClientRect(view, &client);
        PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
        SetWindowOrgEx(dc, -kHalf, -kHalf, nullptr);
        FrontView();
        gPointSelectionMode = 0;
        gCurrentTool = 200;
    }

    void TearDown() override {
        for (LayerRecord* l = document.firstLayer; l;) {
            LayerRecord* next = l->next;
            FreeLayerObjects(l);
            std::free(l);
            l = next;
        }
        SetWindowOrgEx(dc, 0, 0, nullptr);
        ReleaseDC(view, dc);
        DestroyWindow(view);
        gActiveDesignView = nullptr;
        gActiveDocument = nullptr;
        std::free(settings);
    }

    // A visible, selectable layer appended to the design.
    LayerRecord* AddLayer() {
        LayerRecord* added = CreateLayer("Layer", 1, 1, nullptr);
        if (!document.firstLayer) {
            document.firstLayer = document.currentLayer = added;
        } else {
            LayerRecord* last = document.firstLayer;
            while (last->next) last = last->next;
            last->next = added;
            added->prev = last;
        }
        return added;
    }

    ObjectRecord* Add(uint16_t type, uint8_t closed, std::initializer_list<Vec3> points,
                      uint8_t selected = 0, LayerRecord* into = nullptr) {
        ObjectRecord* object = MakePlainObject(type, closed, points, selected, into ? into : layer);
        object->pointCount = uint32_t(points.size());
        FitStoredBoxes(object);
        return object;
    }

    // A closed rectangle in the z = 0 plane.
    ObjectRecord* AddRect(float x0, float y0, float x1, float y1, uint8_t selected = 0,
                          LayerRecord* into = nullptr) {
        return Add(ObjRectangle, 1, {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, selected,
                   into);
    }

    // A box of two outline rows (front at z0, back at z1), as the extrude makes it.
    ObjectRecord* AddSolid(float x0, float y0, float x1, float y1, float z0, float z1,
                           uint8_t selected = 0) {
        ObjectRecord* object =
            Add(ObjPolygon, 1,
                {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                 {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
                selected);
        object->outlineCount = 2;
        return object;
    }

    // The client area in logical pixels, row by row.
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> out;
        for (int y = -kHalf; y < client.bottom - kHalf; ++y)
            for (int x = -kHalf; x < client.right - kHalf; ++x) out.push_back(At(x, y));
        return out;
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
    int CountNot(COLORREF colour) const {
        int n = 0;
        for (COLORREF c : Pixels()) n += c != colour;
        return n;
    }

    static HitRecord PressAt(int x, int y) {
        HitRecord hit{};
        hit.pixelX = x;
        hit.pixelY = y;
        return hit;
    }
};

// A 3D camera: tilted 20 degrees and turned 330, orthographic.
inline void ThreeDView() {
    gViewTilt = 20.0f;
    gViewTurn = 330.0f;
    gPerspectiveOn = 0;
    gPerspectiveScale = 1.0f;
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
    gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
}
