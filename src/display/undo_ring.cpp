#include "commands/undo_push.h"
#include "display/drawobject.h"

// The push itself records "DrawObjectClass::Undo" in the call trace.
void DrawObjectClass::Undo() { pushUndoSnapshot(); }
