#pragma once
// The services of other subsystems that the project commands call. Each is
// one call into its owner; while an owner is not built yet, the least the
// project commands need stands in here, so this is the one place to change.

// Ends the running command as the escape key does, and leaves drawing mode.
void projectCancelRunningCommand();
// Repaints the whole canvas.
void projectRepaintFull();
// The routing consistency check before every save: true when it found broken
// links and repaired them by emptying the rout list (after three beeps).
bool projectIntegrityDamaged();
// True when the user unit is the inch.
bool projectUnitIsInch();
// Draws (or, with the grid off, wipes) the grid marks of the current view.
void projectDrawGrid();
