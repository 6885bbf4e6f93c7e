// The single-level undo of the last tool action.
#pragma once

// Undoes, or redoes when already undone, the document's last tool action.
void UndoLastToolAction();
// Forgets the last tool action (the document's undo action becomes none).
void ClearUndoState();
