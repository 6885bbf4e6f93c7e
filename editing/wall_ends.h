// Where walls meet: a free wall end pulled onto the face of the wall it
// points at (or trimmed back to the first one it crosses), segments that
// continue in the same direction merged, and the upkeep of the doors and
// windows whose wall points go away or whose wall is joined to another.
// Only x and z of the points count.
#pragma once

#include "model/records.h"

// Moves end (the free end of a segment from fixed) onto the near face of
// the nearest wall of layer that the ray from fixed through end crosses
// strictly inside one of its segments, no further than 20 beyond end; at
// least 10 from fixed, snapped to fixed's x or z within 1. The wall is not
// used; the caller rebuilds it.
void ExtendWallEndToWall(ObjectRecord* wall, PointRecord* fixed, PointRecord* end, LayerRecord* layer);
// Removes each point between two segments of the same whole-degree
// direction (the closing segment of a closed wall included); its doors and
// windows follow the merged segment. Rebuilds the wall when a point went.
void MergeCollinearWallSegments(ObjectRecord* wall);
// Doors and windows of the wall starting at removed start at before
// instead; those ending at it end at after.
void RelinkOpeningAnchors(ObjectRecord* wall, PointRecord* removed, PointRecord* before, PointRecord* after);
// Appends from's doors and windows, in order, to to's members.
void MoveOpeningsToWall(ObjectRecord* from, ObjectRecord* to);
// Frees the doors and windows of the wall whose segment starts or ends at point.
void DeleteOpeningsAtPoint(ObjectRecord* wall, PointRecord* point);
// Both free ends of the wall (only the second point of a two-point wall)
// pulled to the walls of layer, then the wall rebuilt.
void ExtendWallEnds(ObjectRecord* wall, LayerRecord* layer);
// ExtendWallEnds on every object of layer from the last to the first.
void ExtendWallEndsInLayer(LayerRecord* layer, LayerRecord* search);
