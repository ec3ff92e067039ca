#pragma once
// Paints the projected point list of a scene into the window's picture: red
// background, the visible edges in the button-shadow colour, hidden-line
// tests against the top outline of each face, and the fills seeded two
// pixels off the middle of an edge.
#include <cstdint>

#include "preview3d/raster3d.h"
#include "preview3d/scene.h"

// The picture keeps its size; (scrollx, scrolly) is the main view's scroll.
// Returns the number of faces drawn whole, the blank's included.
int32_t drawplane(Raster3d& r, const Preview3dScene& scene, int32_t scrollx, int32_t scrolly);
