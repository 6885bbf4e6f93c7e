/*
 * Copies, groups, deletes and moves whole objects between layers, and fits their heights to a
 * layer. The group commands run as passes: GroupSelectedObjects sends operation codes through the
 * dispatcher, and the passes answer through the globals below, so these must be reset in the order
 * it uses. Moves between layers shift the points first, then relink the object, then refresh its
 * walls. "Adjacent" is counted from the document's current layer, not from the layer that holds
 * the object.
 */
#include "model/arrange.h"

#include "model/dispatch.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/object_copy.h"
#include "model/openings.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/walls.h"
#include "platform/win32.h"

uint32_t gSelectedCount;
uint32_t gSingleOutlineCount;
uint8_t gGroupNestingExceeded;
ObjectRecord* gNewGroup;

namespace {

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

bool IsNextLayerCode(int32_t code) {
    return code == OpMoveToNextLayer || code == OpCopyToNextLayer;
}

// The result is null at either end of the layer list as well as without a current layer, so
// callers have to test it before they relink anything.
LayerRecord* AdjacentLayer(int32_t code) {
    if (!gActiveDocument || !gActiveDocument->currentLayer) return nullptr;
    LayerRecord* current = gActiveDocument->currentLayer;
    return IsNextLayerCode(code) ? current->next : current->prev;
}

// Doors and windows get at most t - 6 of sill and height together.
void FitOpeningIntoHeight(ObjectRecord* object, double t) {
    OpeningRecord* record = GetOpeningRecord(object);
    if (!record) return;
    double room = t - 6.0;
    if (static_cast<double>(record->sillHeight) + record->height > room) {
        // The sill gives way first, and the height shrinks only when a sill of 0 is not enough.
        // With t = 96 the room is 90: sill 36 and height 80 become 10 and 80, while sill 36 and
        // height 100 become 0 and 90.
        double sill = room - record->height;
        record->sillHeight = static_cast<float>(sill < 0.0 ? 0.0 : sill);
        if (static_cast<double>(record->sillHeight) + record->height > room) {
            record->height = static_cast<float>(room - record->sillHeight);
        }
    }
}

// Works down the whole tree. Openings are fitted to the target height t at each level, and objects
// whose outline count is neither 1 nor 2 keep their points, though their children are still
// visited.
void ShiftTree(ObjectRecord* object, double offset, double h, double t) {
    FitOpeningIntoHeight(object, t);
    if (object->outlineCount == 1) {
        for (PointRecord* p = object->firstPoint; p; p = p->next) {
            p->position[1] = static_cast<float>(p->position[1] + offset);
        }
    } else if (object->outlineCount == 2) {
        for (PointRecord* p = object->firstPoint; p; p = p->next) {
            p->position[1] = static_cast<float>(p->position[1] + offset);
        }
        // The point list holds both outlines one after the other, so the second starts halfway:
        // with 8 points, point 4 pairs with point 0. Counting row down stops the walk after the
        // last pair, before first runs on into the second outline.
        uint32_t row = object->pointCount / 2;
        PointRecord* second = object->firstPoint;
        for (uint32_t i = 0; i < row && second; ++i) second = second->next;
        for (PointRecord* first = object->firstPoint; first && second && row;
             first = first->next, second = second->next, --row) {
            double difference = static_cast<double>(first->position[1]) - second->position[1];
            if (difference < 0.0) difference = -difference;
            if (difference > t) second->position[1] = static_cast<float>(second->position[1] + h - t);
        }
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        ShiftTree(child, offset, h, t);
    }
}

}  // namespace

// Dimension objects are refused. When a copy fails the loop stops and the last good copy is
// returned, so null means that not even one was made, which includes a duplicate count of 0.
ObjectRecord* DuplicateObject(ObjectRecord* object, int32_t code, const DesignSettings* settings) {
    if (!object || !settings) return nullptr;
    if ((object->type >= ObjDimensionFirst && object->type <= 107) ||
        object->type == ObjDimensionLabel) {
        return nullptr;
    }
    bool mirror = code == CmdMirrorHorizontal || code == CmdMirrorVertical;
    float offset[2] = {0.0f, 0.0f};
    uint32_t count = 1;
    if (!mirror) {
        offset[0] = DisplayToModel(settings->duplicateOffsetH, settings, 0);
        offset[1] = DisplayToModel(settings->duplicateOffsetV, settings, 0);
        count = settings->duplicateCount;
    }
    ObjectRecord* current = object;
    ObjectRecord* last = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        ObjectRecord* copy = CopyObject(current, nullptr, nullptr, offset, 1, code);
        if (!copy) break;
        ComputeSurfaceWinding(copy, 1);
        if (mirror) SetObjectSelection(copy, SelDeselect, 0);
        RefreshWallsInTree(copy);
        // The next round copies this copy, so the offsets add up along the chain: with an offset
        // of 10 and a count of 3 the copies lie at 10, 20 and 30 from the original.
        current = last = copy;
    }
    return last;
}

void AddToNewGroup(ObjectRecord* object) {
    // A group must not be added to itself: it would become its own child and walks down the tree
    // would never end.
    if (!gNewGroup || !object || gNewGroup == object) return;
    // Read before unlinking, so that the value put back below does not depend on what UnlinkObject
    // leaves in the field.
    LayerRecord* layer = object->layer;
    UnlinkObject(object);
    object->layer = layer;  // members keep their own layer
    object->next = nullptr;
    object->parent = gNewGroup;
    if (!gNewGroup->firstChild) {
        object->prev = nullptr;
        gNewGroup->firstChild = object;
        return;
    }
    ObjectRecord* last = gNewGroup->firstChild;
    while (last->next) last = last->next;
    last->next = object;
    object->prev = last;
}

ObjectRecord* GroupObject(ObjectRecord* object) {
    if (!object) return gNewGroup;
    // Only the first object of a pass gets here with no group, so its layer decides where the
    // group lives, even if later members come from other layers.
    if (!gNewGroup) {
        const uint16_t white[3] = {0xFFFF, 0xFFFF, 0xFFFF};
        const uint16_t black[3] = {0, 0, 0};
        const float box[4] = {0, 0, 0, 0};
        gNewGroup = CreateObject(ObjGroup, 0, 0, white, black, 0.0f, 6, 0, box, nullptr, nullptr,
                                 nullptr, object->layer, nullptr);
        if (!gNewGroup) return nullptr;
        AddObjectToLayer(gNewGroup, object->layer);
    }
    AddToNewGroup(object);
    return gNewGroup;
}

void Ungroup(ObjectRecord* object) {
    if (!object || object->type != ObjGroup) return;
    LayerRecord* layer = object->layer;
    ObjectRecord* member = object->firstChild;
    // The members are detached before the group is freed, so FreeObject sees a group without
    // children and the list in member stays valid. The layer was read above for the same reason.
    object->firstChild = nullptr;
    FreeObject(object);
    while (member) {
        // Saved first, because the links are cleared and AddObjectToLayer then sets them anew for
        // the member's place in the layer.
        ObjectRecord* next = member->next;
        member->prev = member->next = nullptr;
        member->parent = nullptr;
        AddObjectToLayer(member, layer);
        SetObjectSelection(member, SelDeselect, 0);
        ComputeObjectBounds(member);
        member = next;
    }
}

void DeleteWholeObject(ObjectRecord* object, int32_t code) {
    if (!object || HasFlaggedPoint(object)) return;
    if (code == CmdClear) {
        DeleteObjectOrWallSegment(object);
    } else {
        // Opening parts and wall bodies are released while the tree can still be walked; once
        // FreeObject has run, it can no longer lead to them.
        FreeOpeningPartsInTree(object);
        FreeWallBodiesInTree(object);
        FreeObject(object);
    }
}

void ShiftObjectElevation(ObjectRecord* object, int32_t code) {
    const DesignSettings* settings = ActiveSettings();
    LayerRecord* target = AdjacentLayer(code);
    if (!object || !settings || !target) return;
    double h = DisplayToModel(gActiveDocument->currentLayer->height, settings, 0);
    double t = DisplayToModel(target->height, settings, 0);
    // Going to the next layer uses the height of the layer being left, going to the previous one
    // that of the layer being entered. With a current height of 96 and a target height of 120 the
    // offsets are -96 and +120.
    double offset = IsNextLayerCode(code) ? -h : t;
    ShiftTree(object, offset, h, t);
}

void MoveObjectToAdjacentLayer(ObjectRecord* object, int32_t code) {
    if (!object || !ActiveSettings()) return;
    // ShiftObjectElevation looks up the same target and does nothing without one, so an object
    // that cannot change layers keeps its heights too.
    ShiftObjectElevation(object, code);
    LayerRecord* target = AdjacentLayer(code);
    if (!target) return;
    UnlinkObject(object);
    AddObjectToLayer(object, target);
    SetObjectSelection(object, SelDeselect, 0);
    RefreshWallsInTree(object);
}

ObjectRecord* CopyObjectToAdjacentLayer(ObjectRecord* object, int32_t code) {
    // The target is checked before copying, so no copy is left behind in the current layer when
    // there is nowhere to move it.
    if (!object || !ActiveSettings() || !AdjacentLayer(code)) return nullptr;
    const float noOffset[2] = {0.0f, 0.0f};
    ObjectRecord* copy = CopyObject(object, nullptr, nullptr, noOffset, 1, CmdDuplicate);
    if (!copy) {
        MoveObjectToAdjacentLayer(object, code);
        return object;
    }
    RefreshWallsInTree(copy);
    SetObjectSelection(object, SelDeselect, 0);
    SetObjectSelection(copy, SelSelect, 0);
    MoveObjectToAdjacentLayer(copy, code);
    return copy;
}

void MoveObjectToLastLayerEnd(ObjectRecord* object) {
    if (!object || !gActiveDocument) return;
    LayerRecord* target = nullptr;
    for (LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        // No early exit: the last visible layer in the list wins. With A and B visible and C
        // hidden, the object goes to B.
        if (layer->visible) target = layer;
    }
    if (!target) return;
    UnlinkObject(object);
    AddObjectToLayer(object, target);
    SetObjectSelection(object, SelDeselect, 1);
}

void MoveObjectToFirstLayerStart(ObjectRecord* object) {
    if (!object || !gActiveDocument) return;
    LayerRecord* target = gActiveDocument->firstLayer;
    while (target && !target->visible) target = target->next;
    if (!target) return;
    // Unlinking has to come before firstObject is read. If the object already heads this layer,
    // firstObject would otherwise be the object itself and its next link would point back to it.
    UnlinkObject(object);
    object->prev = nullptr;
    object->next = target->firstObject;
    if (target->firstObject) target->firstObject->prev = object;
    target->firstObject = object;
    object->layer = target;
    SetObjectSelection(object, SelDeselect, 1);
}

ObjectRecord* GroupSelectedObjects(LayerRecord* firstLayer) {
    gGroupNestingExceeded = 0;
    gSelectedCount = 0;
    ApplyToAllLayers(firstLayer, 1, OpCheckGroupDepth, nullptr);
    if (gGroupNestingExceeded) {
        MessageBeep(0);
        return nullptr;
    }
    // GroupObject creates a group only while this is null. A pointer left from an earlier command
    // would make the selection join that older group. The early return below also relies on it
    // having been cleared.
    gNewGroup = nullptr;
    gSelectedCount = 0;
    gSingleOutlineCount = 0;
    ApplyToSelectedObjects(firstLayer, OpCountSelected, nullptr);
    if (gSelectedCount < 2) return nullptr;
    ApplyToSelectedObjects(firstLayer, CmdGroup, nullptr);
    return gNewGroup;
}

void UngroupSelectedObjects(LayerRecord* firstLayer) {
    ApplyToSelectedObjects(firstLayer, CmdUngroup, nullptr);
}

ObjectRecord* GetNthSelectedObject(uint32_t n) {
    if (!gActiveDocument || n == 0) return nullptr;
    for (LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            // The decrement runs only for selected objects, since && stops at an unselected one.
            // For n = 2 the first selected object leaves 1 and the second reaches 0. Hidden layers
            // are counted as well.
            if (IsObjectSelected(object) && --n == 0) return object;
        }
    }
    return nullptr;
}

namespace {

void ClampTree(ObjectRecord* object, double top, double height) {
    FitOpeningIntoHeight(object, height);
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (p->position[1] > top) p->position[1] = static_cast<float>(top);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        ClampTree(child, top, height);
    }
}

void RaiseTree(ObjectRecord* object, double dy) {
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        p->position[1] = static_cast<float>(p->position[1] + dy);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) RaiseTree(child, dy);
}

}  // namespace

void ClampLayerObjectHeights(LayerRecord* layer) {
    const DesignSettings* settings = ActiveSettings();
    if (!layer || !settings) return;
    double height = DisplayToModel(layer->height, settings, 0);
    // Points are compared with the absolute top, openings with the layer's height alone. At
    // elevation 96 and height 80, points stop at 176, while sill and opening height share 80 - 6 =
    // 74.
    double top = static_cast<double>(DisplayToModel(GetLayerElevation(layer), settings, 0)) + height;
    for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
        ClampTree(object, top, height);
    }
}

// The value dy is added as it is, without conversion from display units, and a negative one lowers
// the objects. Only point positions change here; wall bodies and stored boxes are not refreshed.
void RaiseLayerObjects(LayerRecord* layer, float dy) {
    if (!layer) return;
    for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
        RaiseTree(object, dy);
    }
}
