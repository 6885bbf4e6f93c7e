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
#include "support/design_fixture.h"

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
        SetIdentityCamera();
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

    static std::vector<PointRecord*> Points(const ObjectRecord* object) { return ObjectPoints(object); }

    static Vec3 Position(const PointRecord* p) {
        return {p->position[0], p->position[1], p->position[2]};
    }

    // An object of the given type from positions (all points selected, zero
    // tangents), linked into the layer.
    ObjectRecord* MakeObject(uint16_t type, uint8_t closed, std::vector<Vec3> positions,
                             uint8_t selected = 1) {
        return MakePlainObject(type, closed, positions, selected, layer);
    }

    // A plain top-level window standing in for an edit or design view.
    static HWND MakeWindow() { return MakePlainWindow("ShapesTestWindow", 50, 20); }

    static int CountObjects(const LayerRecord* l) {
        int n = 0;
        for (const ObjectRecord* o = l->firstObject; o; o = o->next) ++n;
        return n;
    }
};

inline void ExpectTriple(const float* t, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(t[0], expected.x, tolerance);
    EXPECT_NEAR(t[1], expected.y, tolerance);
    EXPECT_NEAR(t[2], expected.z, tolerance);
}
