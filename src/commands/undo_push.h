#pragma once
// Pushes the workspace onto the undo ring: advances `undoslot` (10 wraps to
// 1) and copies the objects, the routs, both counts, the rout links and the
// last-operation flags into that slot.
void pushUndoSnapshot();
