#include "editing/undo.h"

// Placeholders until undo exists: no tool records an action to undo or forget.
void UndoLastToolAction() {}
void ClearUndoState() {}
