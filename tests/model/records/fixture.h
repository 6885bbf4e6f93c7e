// A document with default settings made active for the model tests, and
// small builders of layers, objects and points.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/records.h"
#include "model/settings.h"

// Owns the document and makes it the active one through a global, so only one such document can be
// in use at a time. Derived fixtures that override SetUp must call this one first.
class DocumentTest : public ::testing::Test {
protected:
    DocumentContext document = {};

    void SetUp() override {
        document.undoAction = UndoNone;
        // AppendLayer finds its document through this global and links nothing while it is null,
        // so it is set before a test can add layers.
        gActiveDocument = &document;
        document.settings = NewDesignSettings();
        ASSERT_NE(document.settings, nullptr);
    }

    // Layers are deleted while the document is still active and its settings exist. DeleteLayer
    // moves firstLayer on to the next layer, which is what ends the loop.
    void TearDown() override {
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        std::free(document.settings);
        gActiveDocument = nullptr;
        gActiveDesignView = nullptr;
    }

    LayerRecord* AddLayer(const char* name) {
        LayerRecord* layer = CreateLayer(name, 1, 1, nullptr);
        AppendLayer(layer);
        return layer;
    }

    // An object of the given type with count points at (i, 2i, 3i), not linked.
    static ObjectRecord* MakeObject(uint16_t type, int count, uint8_t selected = 0) {
        const uint16_t colour[3] = {1, 2, 3};
        const float box[4] = {0, 0, 0, 0};
        ObjectRecord* object = CreateObject(type, 0, 1, colour, colour, 1.0f, 6, 0, box, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            // Point 2, for example, lies at (2, 4, 6), so points can be told apart by any
            // coordinate.
            const float position[3] = {float(i), float(2 * i), float(3 * i)};
            AppendObjectPoint(CreatePoint(PointOrdinary, selected, 0, nullptr, position, nullptr,
                                          nullptr, object),
                              object);
        }
        return object;
    }

    static ObjectRecord* AddObject(LayerRecord* layer, uint16_t type, int count,
                                   uint8_t selected = 0) {
        ObjectRecord* object = MakeObject(type, count, selected);
        // From here on the layer owns the object and it goes when the layer is deleted, so the
        // test must not free it.
        AddObjectToLayer(object, layer);
        return object;
    }

    // Appends child to parent's children.
    static void AddChild(ObjectRecord* parent, ObjectRecord* child) {
        // The child takes the layer its parent has at this moment, so the parent should be in its
        // layer first. Children the child already has are not updated.
        child->parent = parent;
        child->layer = parent->layer;
        if (!parent->firstChild) {
            parent->firstChild = child;
            return;
        }
        ObjectRecord* last = parent->firstChild;
        while (last->next) last = last->next;
        last->next = child;
        child->prev = last;
    }

    static PointRecord* PointAt(ObjectRecord* object, int index) {
        // Returns null when the index is past the last point; an index of 0 or below gives the
        // first point.
        PointRecord* p = object->firstPoint;
        while (p && index-- > 0) p = p->next;
        return p;
    }
};
