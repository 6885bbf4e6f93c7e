// Extrude and revolve: a single-outline object gains further rows of points,
// a copy moved along the drawing plane's normal or copies turned about an
// axis in the active plane. Point j of row i is the (i * N + j)-th point.
#pragma once

#include "model/records.h"

// Adds one row moved by depth along the active plane's normal (front: z,
// floor: y, side: x); outlineCount becomes 2. Objects with more than one
// outline are left alone. When a point cannot be made, the points added so
// far are freed and the object stays as it was.
void ExtrudeObject(ObjectRecord* object, float depth);
// Adds 4 * ceil(|totalAngle| / 90 degrees) rows (at least 4), row i turned by
// i steps from the first outline about (centre) in the active plane;
// outlineCount becomes steps + 1. currentAngle receives every step's angle.
// Fails as the extrude does, leaving the object as it was.
void RevolveObject(ObjectRecord* object, RevolveRecord* record);
