// A design of two visible layers and a hidden one, default settings and an
// identity camera, with builders of plain objects, walls and their doors
// and windows.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/camera.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/openings.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/walls.h"
#include "platform/win32.h"
#include "support/design_fixture.h"

// Gives each test a fresh document, settings block, layers and window. The model code finds them
// through globals, so SetUp installs the pointers and TearDown clears them. A derived fixture that
// overrides SetUp must call this one first, because the builders need the layer and the settings.
class OperationsTest : public ::testing::Test {
protected:
    DocumentContext document = {};
    // Owned by the fixture and released with free in TearDown; the document just points at it.
    DesignSettings* settings = nullptr;
    LayerRecord* layer = nullptr;   // first, current
    LayerRecord* upper = nullptr;   // second, visible
    LayerRecord* hidden = nullptr;  // third, hidden
    // Static, so that the lambda in SetUp can add to it without capturing anything. It outlives a
    // test and is therefore cleared in SetUp.
    static inline std::vector<std::string> messages;

    void SetUp() override {
        document.undoAction = UndoNone;
        // Must come before the layers: AppendLayer is given no document and links into the active
        // one.
        gActiveDocument = &document;
        settings = NewDesignSettings();
        ASSERT_NE(settings, nullptr);
        document.settings = settings;
        // Display lengths in inches at 1:72, so that they equal model units.
        settings->worldUnit = UnitInches;
        settings->drawingScale = 72.0f;
        layer = CreateLayer("Layer 1", 1, 1, nullptr);
        upper = CreateLayer("Layer 2", 1, 1, nullptr);
        hidden = CreateLayer("Hidden", 0, 1, nullptr);
        ASSERT_TRUE(layer && upper && hidden);
        AppendLayer(layer);
        AppendLayer(upper);
        AppendLayer(hidden);
        // Moves and copies to the next or previous layer start from the current layer, so tests
        // reassign this to change the target.
        document.currentLayer = layer;
        SetIdentityCamera();
        gActiveDesignView = MakeWindow();
        ASSERT_NE(gActiveDesignView, nullptr);
        messages.clear();
        gShowWallMessage = [](const char* text) { messages.push_back(text); };
    }

    void TearDown() override {
        for (LayerRecord* l = document.firstLayer; l; l = l->next) {
            for (ObjectRecord* o = l->firstObject; o; o = o->next) {
                // Opening parts and wall bodies hang on records and pointers outside the layers'
                // object lists. They are released while the objects that lead to them still exist,
                // before the layers are deleted.
                FreeOpeningPartsInTree(o);
                FreeWallBodiesInTree(o);
            }
        }
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        std::free(settings);
        gActiveDocument = nullptr;
        // TearDown also runs when an ASSERT ended SetUp early, so there may be no window yet.
        if (gActiveDesignView) DestroyWindow(gActiveDesignView);
        gActiveDesignView = nullptr;
    }

    // A plain top-level window standing in for the design view.
    static HWND MakeWindow() { return MakePlainWindow("OperationsTestView", 200, 200); }

    // Reads the settings block, so it can be used only after SetUp. Going through it ties an
    // expected value to the same conversion as the code under test.
    float Model(float display) const { return DisplayToModel(display, settings, 0); }

    static std::vector<PointRecord*> Points(const ObjectRecord* object) { return ObjectPoints(object); }

    // Top-level objects in list order. Group members and openings do not appear here; Children
    // returns those.
    static std::vector<ObjectRecord*> Objects(const LayerRecord* l) {
        std::vector<ObjectRecord*> objects;
        for (ObjectRecord* o = l->firstObject; o; o = o->next) objects.push_back(o);
        return objects;
    }

    static std::vector<ObjectRecord*> Children(const ObjectRecord* object) {
        std::vector<ObjectRecord*> children;
        for (ObjectRecord* o = object->firstChild; o; o = o->next) children.push_back(o);
        return children;
    }

    static std::vector<ObjectRecord*> Parts(const ObjectRecord* opening) {
        std::vector<ObjectRecord*> parts;
        // typeData is cast without a check of the type, so the argument must be an opening. A null
        // record gives an empty list.
        auto* record = static_cast<OpeningRecord*>(opening->typeData);
        for (ObjectRecord* o = record ? record->parts : nullptr; o; o = o->next) parts.push_back(o);
        return parts;
    }

    // An object from positions (zero tangents), linked into target.
    ObjectRecord* MakeObject(uint16_t type, uint8_t closed, std::vector<Vec3> positions,
                             uint8_t selected = 1, LayerRecord* target = nullptr) {
        return MakePlainObject(type, closed, positions, selected, target ? target : layer);
    }

    ObjectRecord* MakeWall(std::vector<Vec3> positions, uint8_t closed, uint8_t selected = 0) {
        ObjectRecord* wall = MakeObject(ObjWall, closed, positions, selected);
        // For a wall the line width is its thickness: a wall along x at z = 0 has its faces at z =
        // -3 and 3. No bodies are built here.
        wall->lineWidth = 6.0f;
        return wall;
    }

    // A door or window on the segment that starts at the wall's point
    // `start`, from fraction f0 to f1 of the segment.
    ObjectRecord* MakeOpening(ObjectRecord* wall, uint16_t type, uint16_t style, int start,
                              float f0 = 0.2f, float f1 = 0.6f) {
        std::vector<PointRecord*> points = Points(wall);
        PointRecord* a = points[start];
        // After the last point the segment closes back to the first, as in a closed wall.
        PointRecord* b = a->next ? a->next : wall->firstPoint;
        auto at = [&](float f) {
            const float position[3] = {a->position[0] + f * (b->position[0] - a->position[0]),
                                       a->position[1] + f * (b->position[1] - a->position[1]),
                                       a->position[2] + f * (b->position[2] - a->position[2])};
            return CreatePoint(PointOrdinary, 0, 0, nullptr, position, nullptr, nullptr, nullptr);
        };
        // Zero-filled, so bars, swing and parts start out empty until a test sets or builds them.
        auto* record = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
        record->openingType = type;
        record->style = style;
        record->startWallPoint = a;
        record->endWallPoint = b;
        float length = Distance(a, b);
        // Measured to the middle of the opening, not to its edge. With the default fractions on a
        // segment of 100 this gives 40, the distance to the end is 60 and the width 40.
        record->startDistance = (f0 + f1) / 2 * length;
        record->endDistance = length - record->startDistance;
        record->width = (f1 - f0) * length;
        record->height = 80.0f;
        record->sillHeight = type == ObjWindow ? 30.0f : 0.0f;
        record->frameWidth = 3.0f;
        // Three unlike values, so a test can recognise the opening's colour on the parts built
        // from it.
        const uint16_t colour[3] = {7, 8, 9};
        const float box[4] = {0, 0, 0, 0};
        ObjectRecord* opening = CreateObject(type, 0, 1, colour, colour, 1.0f, 6, 0, box, nullptr,
                                             nullptr, wall, wall->layer, record);
        // The end nearer to the segment's start comes first; tests rely on this order.
        AppendObjectPoint(at(f0), opening);
        AppendObjectPoint(at(f1), opening);
        opening->outlineCount = 1;
        // Appended as the wall's last member.
        if (!wall->firstChild) {
            wall->firstChild = opening;
        } else {
            // The opening is linked by hand in both directions, as it was created with the wall as
            // its parent but is not yet in the wall's list of children.
            ObjectRecord* last = wall->firstChild;
            while (last->next) last = last->next;
            last->next = opening;
            opening->prev = last;
        }
        return opening;
    }

    // Length on the floor plane: y is ignored, so a segment that differs just in height has length
    // 0.
    static float Distance(const PointRecord* a, const PointRecord* b) {
        double dx = b->position[0] - a->position[0];
        double dz = b->position[2] - a->position[2];
        return static_cast<float>(std::sqrt(dx * dx + dz * dz));
    }
};
