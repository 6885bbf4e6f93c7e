// The 10,000-object design of the view benchmarks: rectangles, extruded
// boxes and ovals scattered through the 3D camera's field, one of them
// selected, seen tilted 20 and turned 330 degrees.
#pragma once

#include <random>

#include "model/camera.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/shapes.h"

namespace views_design {

constexpr int kObjects = 10000;

inline void MoveZ(ObjectRecord* object, float z) {
    for (PointRecord* p = object->firstPoint; p; p = p->next) p->position[2] = z;
}

inline ObjectRecord* MakeBox(LayerRecord* layer, float x, float y, float z, float w, float h, float d) {
    const float front[12] = {x, y, z, x + w, y, z, x + w, y + h, z, x, y + h, z};
    float back[12];
    for (int i = 0; i < 12; ++i) back[i] = i % 3 == 2 ? front[i] + d : front[i];
    const float zero[12] = {};
    return CreateShapeFromPoints(front, back, zero, zero, zero, zero, 4, layer, 1, ObjPolygon, 1);
}

// Makes the document the active one with new settings (zoom 1, 8 curve
// steps) and one layer, which it returns.
inline LayerRecord* StartDocument(DocumentContext* document) {
    DesignSettings* settings = NewDesignSettings();
    settings->zoom = 1.0f;
    settings->curveSteps = 8;
    document->settings = settings;
    gActiveDocument = document;
    LayerRecord* layer = CreateLayer("Bench", 1, 1, nullptr);
    document->firstLayer = document->currentLayer = layer;
    return layer;
}

// Fills the layer and sets up the camera; returns the one selected object.
inline ObjectRecord* Build(LayerRecord* layer) {
    ObjectRecord* selected = nullptr;
    std::mt19937 rng(20261220);
    std::uniform_real_distribution<float> x(-450, 450), y(-300, 300), z(-250, 250), size(8, 40);
    for (int i = 0; i < kObjects; ++i) {
        const float px = x(rng), py = y(rng), pz = z(rng), w = size(rng), h = size(rng);
        ObjectRecord* object = nullptr;
        switch (i % 3) {
        case 0:
            object = CreateRectangleShape(px, py, px + w, py + h, layer, 1);
            MoveZ(object, pz);
            break;
        case 1:
            object = MakeBox(layer, px, py, pz, w, h, size(rng));
            break;
        default:
            object = CreateOvalShape(px, py, px + w, py + h, layer, 1);
            MoveZ(object, pz);
            break;
        }
        if (i == kObjects / 2) selected = object;
    }
    // The factories leave new objects selected: keep one.
    for (ObjectRecord* o = layer->firstObject; o; o = o->next)
        for (PointRecord* p = o->firstPoint; p; p = p->next) p->selected = o == selected;
    gViewTilt = 20.0f;
    gViewTurn = 330.0f;
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
    gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
    gPerspectiveOn = 0;
    return selected;
}

}  // namespace views_design
