// Cut, Copy and Paste within the running program: the selected objects kept
// as design-file records in the stream's memory block.
#pragma once

// Distance by which the next Paste moves the pasted objects along both axes
// of the drawing plane.
extern float gPasteOffset;

// Replaces the clipboard with the selected objects of the active document.
void CopySelection();
// Adds a copy of the clipboard to the current layer, selected, moved by
// gPasteOffset in the drawing plane; then the offset grows by 36.
void PasteSelection();

// The commands: Cut pastes back in place first, Copy 36 units off.
void CutCommand();
void CopyCommand();
