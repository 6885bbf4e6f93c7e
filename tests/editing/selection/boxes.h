// Stored boxes of an object and its children as the factories leave them.
#pragma once

#include "model/bounds.h"
#include "model/records.h"

inline void FitStoredBoxes(ObjectRecord* object) {
    float box3[6], box2[4];
    SeedBox3D(box3);
    SeedBox2D(box2);
    ComputeObject3DBounds(object, 0, box3, 0);
    ComputeObject2DBounds(object, 0, box2, 0, 0);
    for (int i = 0; i < 6; ++i) object->bounds3D[i] = box3[i];
    for (int i = 0; i < 4; ++i) object->bounds2D[i] = box2[i];
    for (ObjectRecord* child = object->firstChild; child; child = child->next) FitStoredBoxes(child);
}
