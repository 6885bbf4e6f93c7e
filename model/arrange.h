// Operations on whole selected top-level objects: duplicate and mirror,
// group and ungroup, deletes, and moves or copies between layers and to the
// ends of the drawing order.
#pragma once

#include <cstdint>

#include "model/records.h"

// Codes of the whole-object operations.
enum : int32_t {
    OpDelete = 21,
    OpCountSelected = 2000,
    OpCheckGroupDepth = 2001,
    CmdDuplicate = 5006,
    CmdMirrorHorizontal = 5008,
    CmdGroup = 5025,
    CmdUngroup = 5026,
    OpMoveToLastLayerEnd = 5105,
    OpMoveToFirstLayerStart = 5106,
    CmdMirrorVertical = 5138,
    OpMoveToNextLayer = 5168,
    OpMoveToPreviousLayer = 5169,
    OpCopyToNextLayer = 5170,
    OpCopyToPreviousLayer = 5171,
    CmdClear = 5199,
    OpDeleteEmptyText = 8002,
};

// Groups nested deeper than this in one selected tree are refused.
constexpr uint32_t kMaxGroupsPerTree = 25;

extern uint32_t gSelectedCount;
extern uint32_t gSingleOutlineCount;
extern uint8_t gGroupNestingExceeded;
extern ObjectRecord* gNewGroup;

// Duplicate (5006: the settings' offsets and repetitions, each copy from the
// previous one) or one mirrored copy (5008, 5138, deselected). Walls copied
// get their bodies and openings. Returns the last copy, or null.
ObjectRecord* DuplicateObject(ObjectRecord* object, int32_t code, const DesignSettings* settings);
// Moves the object into gNewGroup (keeping its own layer field).
void AddToNewGroup(ObjectRecord* object);
// The Group row: creates gNewGroup in the object's layer on the first call,
// then adds the object. Returns gNewGroup.
ObjectRecord* GroupObject(ObjectRecord* object);
// Frees the group and appends its members, deselected, to its layer.
void Ungroup(ObjectRecord* object);
// Deletes of whole objects; objects with a locked point stay.
void DeleteWholeObject(ObjectRecord* object, int32_t code);

// Heights of an object moved one layer up (5168, 5170) or down (5169, 5171).
void ShiftObjectElevation(ObjectRecord* object, int32_t code);
// To the layer after (5168, 5170) or before (5169, 5171) the current layer.
void MoveObjectToAdjacentLayer(ObjectRecord* object, int32_t code);
// A copy moved to the adjacent layer (selected there, the object
// deselected); nothing when there is no such layer. Returns the moved copy
// (or the object when no copy could be made).
ObjectRecord* CopyObjectToAdjacentLayer(ObjectRecord* object, int32_t code);
void MoveObjectToLastLayerEnd(ObjectRecord* object);
void MoveObjectToFirstLayerStart(ObjectRecord* object);

// The Group and Ungroup commands over the document's layers. Group refuses
// (with a beep) trees of more than 25 groups and does nothing for fewer than
// two selected objects; returns the new group or null.
ObjectRecord* GroupSelectedObjects(LayerRecord* firstLayer);
void UngroupSelectedObjects(LayerRecord* firstLayer);

// The n-th (1-based) selected top-level object over all layers, or null.
ObjectRecord* GetNthSelectedObject(uint32_t n);
// Fits doors and windows into the layer's height and lowers every point
// above the layer's top to it.
void ClampLayerObjectHeights(LayerRecord* layer);
void RaiseLayerObjects(LayerRecord* layer, float dy);
