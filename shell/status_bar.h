// The status bar's help line.
#pragma once

#include <cstdint>

// The status id shown last; -1 is "Press F1 for Help".
extern int32_t gLastStatusId;

// Shows the help text of a status id in the status bar.
void ShowStatusHelp(int32_t id);

// Drag readouts of the view strip: a distance of 0 blanks the strip (the end
// of a move); other distances and the angle show nothing.
void ShowDragDistance(float distance);
void ShowDragAngle(float angle);
