// The frame's edit and object commands: undo, the internal clipboard,
// clear, select all, duplicate, mirror, flip, nudge, smooth, colours, lock,
// group, the selection mode, the drawing origin and the object dialogs.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Runs id when it is one of these commands (*known set); true when handled.
// Object Size with nothing selected is known but not handled.
bool HandleEditCommand(HWND frame, uint16_t id, bool* known);

// Clear (5199): deletes the selected objects, repaints and forgets the undo state.
void ClearSelectedObjects();
// Nudge 5036-5039: moves the selection by the nudge distance and repaints.
void NudgeSelection(uint16_t id);
// Invalidates the active document's view strip.
void RedrawViewStrip();
