// An active design with default settings, one layer and an identity camera
// for the shape tests, and small readers of an object's points.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/camera.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/win32.h"

struct Vec3 {
    float x, y, z;
};

class ShapesTest : public ::testing::Test {
protected:
    DocumentContext document = {};
    DesignSettings* settings = nullptr;
    LayerRecord* layer = nullptr;

    void SetUp() override {
        document.undoAction = UndoNone;
        gActiveDocument = &document;
        settings = NewDesignSettings();
        ASSERT_NE(settings, nullptr);
        document.settings = settings;
        layer = CreateLayer("Layer 1", 1, 1, nullptr);
        ASSERT_NE(layer, nullptr);
        AppendLayer(layer);
        // Looking straight along -z: view x and y are model x and y.
        gViewTrig[kTrigCosTilt] = gViewTrig[kTrigCosTurn] = 1.0f;
        gViewTrig[kTrigSinTilt] = gViewTrig[kTrigSinTurn] = 0.0f;
        gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
        gPerspectiveOn = 0;
        gActiveDesignView = MakeWindow();
        ASSERT_NE(gActiveDesignView, nullptr);
    }

    void TearDown() override {
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        std::free(settings);
        gActiveDocument = nullptr;
        if (gActiveDesignView) DestroyWindow(gActiveDesignView);
        gActiveDesignView = nullptr;
    }

    void SetPlane(int16_t plane) { settings->drawingPlane = plane; }

    static std::vector<PointRecord*> Points(const ObjectRecord* object) {
        std::vector<PointRecord*> points;
        for (PointRecord* p = object->firstPoint; p; p = p->next) points.push_back(p);
        return points;
    }

    static Vec3 Position(const PointRecord* p) {
        return {p->position[0], p->position[1], p->position[2]};
    }

    // An object of the given type from positions (all points selected, zero
    // tangents), linked into the layer.
    ObjectRecord* MakeObject(uint16_t type, uint8_t closed, std::vector<Vec3> positions,
                             uint8_t selected = 1) {
        const uint16_t colour[3] = {1, 2, 3};
        const float box[4] = {0, 0, 0, 0};
        ObjectRecord* object = CreateObject(type, closed, 1, colour, colour, 1.0f, 6, 0, box,
                                            nullptr, nullptr, nullptr, layer, nullptr);
        for (const Vec3& v : positions) {
            const float position[3] = {v.x, v.y, v.z};
            AppendObjectPoint(CreatePoint(PointOrdinary, selected, 0, nullptr, position, nullptr,
                                          nullptr, object),
                              object);
        }
        object->outlineCount = 1;
        AddObjectToLayer(object, layer);
        return object;
    }

    // A plain top-level window standing in for an edit or design view.
    static HWND MakeWindow() {
        static const char* kClass = "ShapesTestWindow";
        WNDCLASS wc = {};
        if (!GetClassInfo(nullptr, kClass, &wc)) {
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = kClass;
            if (!RegisterClass(&wc)) return nullptr;
        }
        return CreateWindow(kClass, "", WS_OVERLAPPED, 0, 0, 50, 20, nullptr, nullptr, nullptr,
                            nullptr);
    }

    static int CountObjects(const LayerRecord* l) {
        int n = 0;
        for (const ObjectRecord* o = l->firstObject; o; o = o->next) ++n;
        return n;
    }
};

inline void ExpectNear3(const PointRecord* p, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(p->position[0], expected.x, tolerance);
    EXPECT_NEAR(p->position[1], expected.y, tolerance);
    EXPECT_NEAR(p->position[2], expected.z, tolerance);
}

inline void ExpectTriple(const float* t, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(t[0], expected.x, tolerance);
    EXPECT_NEAR(t[1], expected.y, tolerance);
    EXPECT_NEAR(t[2], expected.z, tolerance);
}
