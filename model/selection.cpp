/*
 * Carries out select, deselect, toggle, lock and selectability operations by writing the bytes
 * held in the point records. A request either walks down from the layers to their objects or
 * starts at a pressed point or pair of points. gPointSelectionMode then picks the route: in object
 * mode the whole object is tested first and one value goes through its tree, while in point mode
 * each point is judged by itself. Both routes ask for a repaint when handles may look different
 * and the caller set redraw.
 */
#include "model/selection.h"

#include "model/document.h"
#include "model/globals.h"

// Handles are drawn by the view's paint from the selection bytes: a change
// made with redraw set invalidates the active design view so that the next
// paint shows the handles of the new selection.
static void RepaintSelection(uint8_t redraw) {
    // The null test matters because InvalidateRect with a null window invalidates every window on
    // the screen. Repeated calls merge into one later paint, so calling this once per changed
    // point is cheap.
    if (redraw && gActiveDesignView) InvalidateRect(gActiveDesignView, nullptr, FALSE);
}

uint8_t gPointSelectionMode = 0;

bool IsObjectSelected(const ObjectRecord* object) {
    if (!object) return false;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        if (p->selected) return true;
    }
    // Openings are children of a wall but are selected separately, so a selected door does not
    // make its wall count as selected.
    if (object->type == ObjWall) return false;
    for (const ObjectRecord* child = object->firstChild; child; child = child->next) {
        if (IsObjectSelected(child)) return true;
    }
    return false;
}

uint8_t IsPointSelectionMode() { return gPointSelectionMode; }

bool HasUnflaggedPoint(const ObjectRecord* object) {
    if (!object) return false;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        if (!p->selectable) return true;
    }
    for (const ObjectRecord* child = object->firstChild; child; child = child->next) {
        if (HasUnflaggedPoint(child)) return true;
    }
    return false;
}

// Sets one byte of every point of the object and, recursively, its children.
static void SetPointByteRecursive(ObjectRecord* object, uint8_t PointRecord::*field,
                                  uint8_t value) {
    // The field is a pointer to member, so one walk serves the selected, selectable and locked
    // bytes. It descends into a wall's children too, unlike IsObjectSelected.
    if (!object) return;
    for (PointRecord* p = object->firstPoint; p; p = p->next) p->*field = value;
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        SetPointByteRecursive(child, field, value);
    }
}

void SetPointSelectedRecursive(ObjectRecord* object, uint8_t value) {
    SetPointByteRecursive(object, &PointRecord::selected, value);
}

void SetPointSelectableRecursive(ObjectRecord* object, uint8_t value) {
    SetPointByteRecursive(object, &PointRecord::selectable, value);
}

void SetPointLockedRecursive(ObjectRecord* object, uint8_t value) {
    SetPointByteRecursive(object, &PointRecord::locked, value);
}

void SetSelectionAll(LayerRecord* firstLayer, uint8_t mode, uint8_t redraw) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        SetLayerSelection(layer, mode, redraw);
    }
}

void SetLayerSelection(LayerRecord* layer, uint8_t mode, uint8_t redraw) {
    // Hidden or unselectable layers are skipped for every mode, so a deselect of everything leaves
    // the points on them as they were.
    if (!layer || !layer->visible || !layer->selectable) return;
    ObjectRecord* object = layer->firstObject;
    while (object) {
        ObjectRecord* next = object->next;
        SetObjectSelection(object, mode, redraw);
        object = next;
    }
}

void SetObjectSelection(ObjectRecord* object, uint8_t mode, uint8_t redraw) {
    if (!object || !gActiveDesignView) return;
    // A line takes the point route even in object mode, so an unselectable end is skipped without
    // blocking the other end.
    if (gPointSelectionMode || object->type == ObjLine) {
        SetObjectPointsSelection(object, mode, redraw);
        return;
    }
    if (SetObjectFlags(object, mode)) RepaintSelection(redraw);
}

// Returns true when the caller should repaint, not whether the mode was valid. Making points
// selectable returns false because no selected or locked byte changes.
bool SetObjectFlags(ObjectRecord* object, uint8_t mode) {
    if (!object) return false;
    switch (mode) {
    case SelSelect:
    case SelDeselect:
    case SelToggle: {
        const bool selected = IsObjectSelected(object);
        // One selected point is enough to count as selected, so toggling an object with one of
        // four points selected clears it rather than selecting the other three.
        uint8_t target = mode == SelSelect ? 1 : mode == SelDeselect ? 0 : (selected ? 0 : 1);
        // Selection is all or nothing here: a single unselectable point in the object or its
        // members refuses the whole object. Deselecting is not held back by this.
        if (target == 1 && HasUnflaggedPoint(object)) return false;
        if (selected == (target == 1)) return false;
        SetPointSelectedRecursive(object, target);
        return true;
    }
    case SelMakeSelectable:
        SetPointSelectableRecursive(object, 1);
        return false;
    case SelMakeUnselectable:
        if (!IsObjectSelected(object)) return false;
        SetPointSelectedRecursive(object, 0);
        SetPointSelectableRecursive(object, 0);
        return true;
    case SelLock:
    case SelUnlock:
        if (!IsObjectSelected(object)) return false;
        SetPointLockedRecursive(object, mode == SelLock ? 1 : 0);
        return true;
    default:
        return false;
    }
}

void SetObjectPointsSelection(ObjectRecord* object, uint8_t mode, uint8_t redraw) {
    if (!object) return;
    // A dimension label's own points change without a repaint; its children still get the caller's
    // redraw.
    uint8_t pointRedraw = object->type == ObjDimensionLabel ? 0 : redraw;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        // With SelToggle each point flips from its own state, so 1, 0, 1 becomes 0, 1, 0, where
        // SetObjectFlags would clear all three.
        SetPointSelection(p, mode, pointRedraw);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        SetObjectPointsSelection(child, mode, redraw);
    }
}

void SetPointSelection(PointRecord* point, uint8_t mode, uint8_t redraw) {
    if (!point) return;
    // Relies on the numbering of SelectionOp: 1 to 3 change the selected byte, higher values go to
    // the state flags.
    if (mode > SelToggle) {
        SetPointStateFlags(point, mode, redraw);
        return;
    }
    uint8_t target = mode == SelDeselect ? 0 : mode == SelToggle ? (point->selected ? 0 : 1) : 1;
    // Blocks only the change to selected; an unselectable point can still be deselected.
    if (target == 1 && !point->selectable) return;
    if (point->selected != target) {
        point->selected = target;
        RepaintSelection(redraw);
    }
}

void SetPointStateFlags(PointRecord* point, uint8_t mode, uint8_t redraw) {
    if (!point) return;
    switch (mode) {
    case SelMakeSelectable:
        point->selectable = 1;
        break;
    case SelMakeUnselectable:
        if (point->selected) {
            point->selected = 0;
            point->selectable = 0;
            RepaintSelection(redraw);
        }
        break;
    case SelLock:
    case SelUnlock:
        if (point->selected) {
            point->locked = mode == SelLock ? 1 : 0;
            RepaintSelection(redraw);  // locked handles look different
        }
        break;
    default:
        break;
    }
}

ObjectRecord* GetTopGroup(ObjectRecord* object) {
    if (!object) return nullptr;
    while (object->parent) object = object->parent;
    return object;
}

bool IsGroupedObject(const ObjectRecord* object) {
    if (!object) return false;
    // A door or window has its wall as parent, which is not grouping, so in point mode its points
    // can be picked singly.
    if (object->parent && object->type != ObjDoor && object->type != ObjWindow) return true;
    // An object with children counts as grouped itself, again except a wall.
    return object->firstChild && object->type != ObjWall;
}

// Objects whose presses always select the whole (top-level) object.
static bool SelectsWholeObject(const ObjectRecord* object) {
    return IsGroupedObject(object) || object->type == ObjTextFrame ||
           object->type == ObjDimensionLabel || object->type == ObjPicture;
}

void SelectObjectPoint(PointRecord* point, ObjectRecord* object, uint8_t mode, uint8_t redraw) {
    if (gCurrentTool == 0xFFFF || !point || !object) return;
    if (gPointSelectionMode && !SelectsWholeObject(object)) {
        SetPointSelection(point, mode, redraw);
        SelectMatchingProfilePoint(point, object, mode, redraw);
        return;
    }
    SetObjectSelection(GetTopGroup(object), mode, redraw);
}

void SelectObjectPointPair(PointRecord* pointA, PointRecord* pointB, ObjectRecord* object,
                           uint8_t mode, uint8_t redraw) {
    if (gCurrentTool == 0xFFFF || !pointA || !pointB || !object) return;
    if (gPointSelectionMode && !SelectsWholeObject(object)) {
        // Both points are set before either is matched. If the two are each other's match and both
        // start clear, a toggle that matched after each step would select both at the first point,
        // then clear both at the second.
        SetPointSelection(pointA, mode, redraw);
        SetPointSelection(pointB, mode, redraw);
        SelectMatchingProfilePoint(pointA, object, mode, redraw);
        SelectMatchingProfilePoint(pointB, object, mode, redraw);
        return;
    }
    SetObjectSelection(GetTopGroup(object), mode, redraw);
}

// Keeps the two outlines of an object in step, pairing points by their position within each half
// of the list. With 8 points n is 4, so point 1 pairs with point 5, counting from 0. The caller's
// mode is ignored.
void SelectMatchingProfilePoint(PointRecord* point, ObjectRecord* object, uint8_t,
                                uint8_t redraw) {
    if (!point || !object || object->outlineCount != 2) return;
    const uint32_t n = object->pointCount / 2;
    PointRecord* second = object->firstPoint;
    for (uint32_t i = 0; i < n && second; ++i) second = second->next;
    PointRecord* first = object->firstPoint;
    // The partner copies the state the point has now, so this must run after the point itself was
    // set. Applying a toggle to both would keep them apart if they had started out different.
    const uint8_t mode = point->selected ? SelSelect : SelDeselect;
    for (uint32_t i = 0; i < n && first && second; ++i) {
        if (first == point) {
            SetPointSelection(second, mode, redraw);
            return;
        }
        if (second == point) {
            SetPointSelection(first, mode, redraw);
            return;
        }
        first = first->next;
        second = second->next;
    }
}
