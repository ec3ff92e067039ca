#pragma once
// The services of other subsystems that the project commands call, each one
// call into its owner. The escape key's handler of the commands is not built
// yet: the least the project commands need of it stands in here.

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
