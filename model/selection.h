// Selection, selectability and locking: three bytes of every point. An
// object is selected when one of its points is or, except for walls, one of
// its members.
#pragma once

#include <cstdint>

#include "model/records.h"

// SelectionOp values (u8).
enum : uint8_t {
    SelSelect = 1,
    SelDeselect = 2,
    SelToggle = 3,
    SelMakeSelectable = 4,
    SelMakeUnselectable = 5,
    SelLock = 7,
    SelUnlock = 8,
};

// 1 point selection, 0 object selection.
extern uint8_t gPointSelectionMode;

bool IsObjectSelected(const ObjectRecord* object);
uint8_t IsPointSelectionMode();
// True when a point of the object or of a member is not selectable.
bool HasUnflaggedPoint(const ObjectRecord* object);

void SetSelectionAll(LayerRecord* firstLayer, uint8_t mode, uint8_t redraw);
void SetLayerSelection(LayerRecord* layer, uint8_t mode, uint8_t redraw);
void SetObjectSelection(ObjectRecord* object, uint8_t mode, uint8_t redraw);
bool SetObjectFlags(ObjectRecord* object, uint8_t mode);
void SetObjectPointsSelection(ObjectRecord* object, uint8_t mode, uint8_t redraw);
void SetPointSelection(PointRecord* point, uint8_t mode, uint8_t redraw);
void SetPointStateFlags(PointRecord* point, uint8_t mode, uint8_t redraw);
void SetPointSelectedRecursive(ObjectRecord* object, uint8_t value);
void SetPointSelectableRecursive(ObjectRecord* object, uint8_t value);
void SetPointLockedRecursive(ObjectRecord* object, uint8_t value);

void SelectObjectPoint(PointRecord* point, ObjectRecord* object, uint8_t mode, uint8_t redraw);
void SelectObjectPointPair(PointRecord* pointA, PointRecord* pointB, ObjectRecord* object,
                           uint8_t mode, uint8_t redraw);
void SelectMatchingProfilePoint(PointRecord* point, ObjectRecord* object, uint8_t mode,
                                uint8_t redraw);

// The outermost group holding the object (the object itself at top level).
ObjectRecord* GetTopGroup(ObjectRecord* object);
// True when the object has a parent that is a group.
bool IsGroupedObject(const ObjectRecord* object);
