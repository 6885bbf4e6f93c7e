// The door and window placement tools: a press on a wall segment in the
// floor plane, the opening's outline dragged along it, the new door or
// window made a member of the wall at release; a swing door then asks for
// its hinge side and swing. Tool handlers that no tool id selects; they
// take the ToolEvent fourth.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "model/records.h"

// The size of a new opening, model units.
struct OpeningSize {
    float width;
    float height;
    float sill;  // windows only
};

// Allocates the OpeningRecord of a new door or window (calloc; replaceable
// for tests).
extern void* (*gOpeningRecordAlloc)(size_t count, size_t size);

// Sizes from the design settings and the current layer; false without them.
bool ComputeDoorSize(OpeningSize* size);
bool ComputeWindowSize(OpeningSize* size);

// The three values before the event are not used.
void TrackDoorTool(int32_t unused1, int32_t unused2, int32_t unused3, int16_t event);
void TrackWindowTool(int32_t unused1, int32_t unused2, int32_t unused3, int16_t event);
// Act on EventDown only; the press is the hit record's pixel.
void PlaceDoorInWall(int32_t unused1, int32_t unused2, int32_t unused3, int16_t event, HitRecord hit,
                     int16_t keyFlags, const OpeningSize* size);
void PlaceWindowOnWall(int32_t unused1, int32_t unused2, int32_t unused3, int16_t event, HitRecord hit,
                       int16_t keyFlags, const OpeningSize* size);
// Modal until a left press: the hinge jamb nearer the pointer and the swing
// towards it; a sweep of more than 2 degrees up to half a turn makes the
// door a swing door.
void TrackDoorSwing(ObjectRecord* door);
