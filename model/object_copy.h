// Object-level upkeep shared by the operations, the factories and the file
// reader: the deep copy of an object with its points, type data and members,
// the object boxes, the facing of closed surfaces, lock tests, the redraw
// switch of text-frame windows, point-axis swaps and row reversal.
#pragma once

#include <cstdint>

#include "model/records.h"

// Command codes that make a mirrored copy; any other code a plain one.
enum : int32_t {
    CopyCodeDuplicate = 5006,
    CopyCodeMirrorHorizontal = 5008,
    CopyCodeMirrorVertical = 5138,
};

// A full copy of source, its points, type data and members, moved by
// offset (the active plane's two axes). Linked behind previousSibling, else
// as parent's first member, else (linkToLayer) at the end of source's layer,
// else unlinked. Only a mirrored copy is selected. Null for a null source or
// when the object cannot be made.
ObjectRecord* CopyObject(ObjectRecord* source, ObjectRecord* parent,
                         ObjectRecord* previousSibling, const float offset[2],
                         uint8_t linkToLayer, int32_t code);
// Gives target its own copy of source's type data. Doors and windows inside
// copied walls take the target wall's points at the same positions.
void CopyObjectTypeData(ObjectRecord* source, ObjectRecord* target);

// Both boxes from all points (members included), freshly seeded.
void ComputeObjectBounds(ObjectRecord* object);
// The same with selectedOnly and pointsOnly passed to the 2D box.
void RefreshObjectBounds(ObjectRecord* object, uint8_t selectedOnly, uint8_t flag);
// RefreshObjectBounds on every top-level group of every visible layer (only
// the selected groups with selectedGroupsOnly).
void RefreshGroupBounds(LayerRecord* firstLayer, uint8_t selectedOnly, uint8_t flag,
                        uint8_t selectedGroupsOnly);

// Facing from the plane through the first three positions: 1 (facing set)
// when its third coefficient is <= 0; else 0, and facing -1 with setNegative.
// Fewer than three points: 1, nothing changed.
uint8_t ComputeSurfaceWinding(ObjectRecord* object, uint8_t setNegative);
// Facing of a closed multi-outline surface as seen through the current view;
// walls by their body; members too.
void ComputeViewFacing(ObjectRecord* object);
void ComputeLayerViewFacing(LayerRecord* layer);
// View facing of every layer under the fixed tool camera (tilt 20, turn 330,
// no perspective), then the view transform set back.
void RecomputeWithFixedCamera(LayerRecord* firstLayer);

// True when a point of the object or of a member (recursively) is locked.
bool HasFlaggedPoint(const ObjectRecord* object);

// Text-frame windows redraw only while their layer is visible.
void RefreshTextWindowsVisibility();
void SetTextWindowVisibility(ObjectRecord* object);

// Exchange two axes of every point's incoming tangent, position and outgoing
// tangent.
void SwapPointsYZ(ObjectRecord* object);
void SwapPointsXZ(ObjectRecord* object);
// Reverses the order of the points within each outline row (types 3 and 8
// to 12).
void ReverseOutlineRows(ObjectRecord* object);
