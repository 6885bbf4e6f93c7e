// An active design with a design view, the default text font and small
// readers of objects, for the text, dimension and glyph tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/shapes/fixture.h"
#include "shell/shell_state.h"

class TextTest : public ShapesTest {
protected:
    void SetUp() override {
        ShapesTest::SetUp();
        std::memset(&gTextLogFont, 0, sizeof gTextLogFont);
        gTextLogFont.lfHeight = -200;
        gTextLogFont.lfOutPrecision = OUT_TT_PRECIS;
        std::strcpy(gTextLogFont.lfFaceName, "Arial");
        document.currentLayer = layer;
        document.firstLayer = layer;
    }

    std::vector<ObjectRecord*> LayerObjects() const {
        std::vector<ObjectRecord*> objects;
        for (ObjectRecord* o = document.firstLayer->firstObject; o; o = o->next) objects.push_back(o);
        return objects;
    }

    static int CountKind(const ObjectRecord* object, uint16_t kind, uint32_t limit = 0xFFFFFFFF) {
        int n = 0;
        uint32_t i = 0;
        for (const PointRecord* p = object->firstPoint; p && i < limit; p = p->next, ++i) {
            n += p->kind == kind;
        }
        return n;
    }
};
