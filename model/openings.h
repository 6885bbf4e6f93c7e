// Doors and windows of walls: the generated parts that show them (frame,
// glazing bars, door leaf), their placement on their wall segment, and the
// upkeep of their wall-point references when the wall changes.
#pragma once

#include <cstdint>

#include "model/records.h"

// OpeningRecord styles.
enum : uint16_t {
    StyleDoorFrame = 500,
    StyleDoorSwing = 501,
    StyleGlazed = 502,  // door or window: frame and bars of half-width 3
    StyleWindowRail = 600,
};

// The record of a door or window, or null for anything else.
OpeningRecord* GetOpeningRecord(const ObjectRecord* object);
// True when the record names both of its wall points.
bool IsOpeningPlaced(const OpeningRecord* record);

// Doors: frame (and leaf for 501; 502 is built as a window). Windows: frame,
// and glazing for 502 and 600. The old part chain is replaced; when a point
// cannot be made the old chain stays.
void BuildOpeningGeometry(ObjectRecord* opening);
void BuildDoorGeometry(ObjectRecord* door);
void BuildWindowGeometry(ObjectRecord* opening);
// Appends the open door leaf (style 501) when its sweep is on the side that
// swingFlags selects and more than 2 degrees.
void BuildDoorSwing(ObjectRecord* door, OpeningRecord* record);
// Appends the glazing bars of one face; p1..p4 (xyz) are the face's inner
// frame corners: p1 bottom and p2 top at one jamb, p3 top and p4 bottom at
// the other. A bottom rail moves p1 and p4 up by 6.
void BuildWindowPanes(ObjectRecord* opening, OpeningRecord* record, float p1[3], float p2[3],
                      float p3[3], float p4[3]);
// Appends a sill slab (type 8, two outlines of 4 points, 0.5 high) at the
// bottom of the opening across the wall, its ends one unit inside the
// jambs' inner faces. Nothing builds openings with it.
void BuildOpeningSill(ObjectRecord* opening, ObjectRecord* wall, OpeningRecord* record);
// Frees the chain of generated parts of the record.
void FreeOpeningParts(OpeningRecord* record);
// Frees the part chains of every door and window in the object's tree (the
// object itself included); call before the tree is freed.
void FreeOpeningPartsInTree(ObjectRecord* object);
// Frees a door or window with its generated parts.
void FreeOpening(ObjectRecord* opening);

// The plan point (x, z) at distance d from a towards b; a itself when they
// coincide.
void PointAlongSegment(const PointRecord* a, const PointRecord* b, float d, float out[2]);
// L - 24 for the plan distance L from start to end; the jamb margins 12 and
// L - 12 go to the limits. 0, limits untouched, when an argument is missing.
// x and y are not used (callers pass a cursor position or zeros).
float GetWallUsableLength(int32_t x, int32_t y, const PointRecord* start, const PointRecord* end,
                          float* startLimit, float* endLimit);
// Puts the door or window back at its proportional place on its segment,
// keeping its width: jambs on the segment (the first nearer the start) at
// the floor of the wall's layer, bounds and parts rebuilt. One that no
// longer lies within the jamb margins is freed. Left alone without a
// document with settings, a parent wall with a layer, or a record naming
// two points of that wall.
void RepositionOpening(ObjectRecord* opening);
// RepositionOpening on every member of a wall; nothing for other objects.
void UpdateWallOpenings(ObjectRecord* wall);
// UpdateWallOpenings on every object of a visible layer; of every layer
// from the first on.
void UpdateLayerWallOpenings(LayerRecord* layer);
void UpdateAllWallOpenings(LayerRecord* firstLayer);
// Frees the openings of the wall that lack a wall-point reference (what a
// copy onto a wall with too few points leaves behind).
void DropUnplacedOpenings(ObjectRecord* wall);
// Frees the placed openings whose start point is one of the points from
// `from` up to (not including) `to` (to null: the end of the list). Run
// before those points are freed.
void FreeOpeningsStartingIn(ObjectRecord* wall, PointRecord* from, PointRecord* to);
// After the wall's points changed: each placed opening ends at its start
// point's successor (the first point after the last of a closed wall); one
// starting at the last point of an open wall, or at a point no longer in the
// wall, is freed.
void RefitWallOpenings(ObjectRecord* wall);
