// The single-level undo of the last tool action: Edit > Undo reverses it,
// the same command repeats it, and any other change forgets it.
#pragma once

#include <cstdint>

struct DocumentContext;

// Set while a line's far end is deselected during the undo of a move.
extern uint8_t gUndoHeldPoint;
// The document whose drag made the undo state (null: the active one). Undo
// acts only in that document.
extern DocumentContext* gUndoDocument;
// Left for Undo by the tools: the offset a move really applied (by default
// the drag's end point minus its anchor) and the centre a rotation turned
// about (by default the hit object's centre at the press).
extern float gLastMoveOffset[3];
extern float gLastRotateCentre[3];

// Undoes, or redoes when already undone, the document's last tool action.
void UndoLastToolAction();
// Forgets the last tool action (the document's undo action becomes none),
// freeing a created object that is undone.
void ClearUndoState();
// At the start of a drag: the undo state belongs to the active document from
// now on; a previous owner forgets its action.
void NoteUndoDocument();
// A press that changed the selection without a drag: a pending move,
// resize, skew or rotate would act on other objects, so it is forgotten.
void ForgetTransformUndo();
