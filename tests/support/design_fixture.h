// Builders shared by the model test fixtures: plain objects from positions,
// a stand-in view window, an identity camera and point readers.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/camera.h"
#include "model/layers.h"
#include "model/records.h"
#include "platform/win32.h"

struct Vec3 {
    float x, y, z;
};

// Looking straight along -z: view x and y are model x and y.
inline void SetIdentityCamera() {
    gViewTrig[kTrigCosTilt] = gViewTrig[kTrigCosTurn] = 1.0f;
    gViewTrig[kTrigSinTilt] = gViewTrig[kTrigSinTurn] = 0.0f;
    gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
    gPerspectiveOn = 0;
}

// A plain top-level window of the given class and size, the class
// registered on first use.
inline HWND MakePlainWindow(const char* className, int width, int height) {
    WNDCLASS wc = {};
    if (!GetClassInfo(nullptr, className, &wc)) {
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = className;
        if (!RegisterClass(&wc)) return nullptr;
    }
    return CreateWindow(className, "", WS_OVERLAPPED, 0, 0, width, height, nullptr, nullptr,
                        nullptr, nullptr);
}

inline std::vector<PointRecord*> ObjectPoints(const ObjectRecord* object) {
    std::vector<PointRecord*> points;
    for (PointRecord* p = object->firstPoint; p; p = p->next) points.push_back(p);
    return points;
}

// An object from positions (zero tangents), linked into the layer.
inline ObjectRecord* MakePlainObject(uint16_t type, uint8_t closed,
                                     const std::vector<Vec3>& positions, uint8_t selected,
                                     LayerRecord* layer) {
    const uint16_t colour[3] = {1, 2, 3};
    const float box[4] = {0, 0, 0, 0};
    ObjectRecord* object = CreateObject(type, closed, 1, colour, colour, 1.0f, 6, 0, box, nullptr,
                                        nullptr, nullptr, layer, nullptr);
    for (const Vec3& v : positions) {
        const float position[3] = {v.x, v.y, v.z};
        AppendObjectPoint(
            CreatePoint(PointOrdinary, selected, 0, nullptr, position, nullptr, nullptr, object),
            object);
    }
    object->outlineCount = 1;
    AddObjectToLayer(object, layer);
    return object;
}

inline void ExpectNear3(const PointRecord* p, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(p->position[0], expected.x, tolerance);
    EXPECT_NEAR(p->position[1], expected.y, tolerance);
    EXPECT_NEAR(p->position[2], expected.z, tolerance);
}
