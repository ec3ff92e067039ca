#pragma once
// The material of the design, set by the material dialogs and the project
// readers. The display reads the thickness: a depth of at least
// matthick - 1e-6 cuts through.
extern double matthick;  // cm
